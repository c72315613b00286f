// Guarded booleans and sections, body lists and chains.
#include "BodyUtilsInternal.h"

#include <cmath>
#include <utility>

using Volumod::Body;

namespace {

Volumod::Plane modelerPlane(const KvGePoint3d& origin, const KvGeVector3d& normal) {
    return Volumod::Plane(Volumod::Point3d(origin.x, origin.y, origin.z),
                          Volumod::Vector3d(normal.x, normal.y, normal.z));
}

} // namespace

namespace {
bool uniteRange(const std::vector<Body>& bodies, size_t first, size_t last, Body& out) {
    if (last - first == 1) {
        out = bodies[first].copy();
        return true;
    }
    const size_t middle = first + (last - first) / 2;
    Body lower, upper;
    if (!uniteRange(bodies, first, middle, lower) || !uniteRange(bodies, middle, last, upper)) return false;
    try {
        lower += upper;
    } catch (...) {
        return false;
    }
    out = std::move(lower);
    return true;
}
} // namespace

bool QzDbBodyUtils::uniteHalves(const std::vector<Body>& bodies, Body& out) {
    return !bodies.empty() && uniteRange(bodies, 0, bodies.size(), out);
}

bool QzDbBodyUtils::safeBodyBoolOperation(Body& body, Body& tool, Volumod::BoolOperType kind) {
    Body saved = body.copy();
    Body toolCopy = tool.copy();
    try {
        body = body.boolOper(toolCopy, kind, true, nullptr, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        if (kind == Volumod::kBoolOperSubtract) {
            double v0 = saved.volume();
            double v1 = body.volume();
            // A subtraction that removed nothing leaves the very same faces and edges.
            if (std::fabs(std::fabs(v0) - std::fabs(v1)) < 1e-5) body = saved;
        }
        return true;
    } catch (...) {
        // Tried once more below on fresh copies of the input.
    }
    try {
        Body first = saved.copy();
        Body toolAgain = tool.copy();
        body = first.boolOper(toolAgain, kind, true, nullptr, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        return true;
    } catch (...) {
        // Both tries failed: the body is put back and false tells the caller.
    }
    body = saved;
    return false;
}

Body* QzDbBodyUtils::safeBodyBoolOperation1(Body& first, Body& tool, Volumod::BoolOperType kind) {
    Body* result = new Body();
    result->init(true);
    Body saved = first.copy();
    Body toolCopy = tool.copy();
    try {
        *result = first.boolOper(toolCopy, kind, true, nullptr, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        return result;
    } catch (...) {
        // Tried once more below on a fresh copy of the input.
    }
    try {
        Body again = saved.copy();
        Body r = again.boolOper(toolCopy, kind, true, nullptr, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        *result = r.copy();
        return result;
    } catch (...) {
        // Both tries failed: the empty result tells the caller.
    }
    result->init(true);
    return result;
}

void QzDbBodyUtils::sectionBodyExterior(Body* body, KvGePoint3d origin1, KvGeVector3d normal1, KvGePoint3d origin2,
                                        KvGeVector3d normal2, bool both) {
    if (!body) return;
    if (both) {
        // A failing cut must not escape to the caller nor leave a half-cut body.
        Body saved = body->copy();
        try {
            body->section(modelerPlane(origin1, normal1), Volumod::keepInputBodiesWhenBooleanOperationsFail());
            body->section(modelerPlane(origin2, normal2), Volumod::keepInputBodiesWhenBooleanOperationsFail());
        } catch (...) {
            Body* next = body->next();
            *body = saved;
            body->setNext(next);
        }
        return;
    }
    try {
        Volumod::Plane p1 = modelerPlane(origin1, normal1);
        Volumod::Plane p1r = modelerPlane(origin1, -normal1);
        Volumod::Plane p2 = modelerPlane(origin2, normal2);
        Body a = body->copy();
        bool aCut = false;
        if (a.planeIntersectsBody(p1)) {
            a.section(p1, Volumod::keepInputBodiesWhenBooleanOperationsFail());
            aCut = true;
        }
        Body b = body->copy();
        if (b.planeIntersectsBody(p1r)) b.section(p1r, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        if (b.planeIntersectsBody(p2)) b.section(p2, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        // The cut is made before the body is touched, so a modeler failure leaves it whole.
        Body cut = aCut ? a + b : b;
        Body* next = body->next();
        body->init(true);
        body->setNext(next);
        *body = std::move(cut);
    } catch (...) {
        // A failing cut leaves the body as it was (see above), as the two-plane cut does.
    }
}

void QzDbBodyUtils::makeBody(const KvArray<KvGePoint3d>& bottom, const KvArray<KvGePoint3d>& top, Body& body) {
    body.init(true);
    int n = bottom.length();
    if (n < 3 || top.length() < n) return;
    std::vector<Volumod::Point3d> pts;
    for (int i = n - 1; i >= 0; --i) pts.emplace_back(bottom[i]);
    new Volumod::Face(pts.data(), n, 0, true, &body, nullptr);
    for (int i = 0; i < n; ++i) {
        Volumod::Point3d side[4] = {bottom[i], bottom[(i + 1) % n], top[(i + 1) % n], top[i]};
        new Volumod::Face(side, 4, 0, true, &body, nullptr);
    }
    pts.clear();
    for (int i = 0; i < n; ++i) pts.emplace_back(top[i]);
    new Volumod::Face(pts.data(), n, 0, true, &body, nullptr);
    body.stitchFaces(false, false, false);
}

void QzDbBodyUtils::killBodyArray(QzArray<Body*>& list) {
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
        Body* b = list.GetAt(i);
        while (b) {
            Body* next = b->next();
            b->init(true);
            delete b;
            b = next;
        }
        list.RemoveAt(i);
    }
}

Body* QzDbBodyUtils::lastBody(const Body& body) {
    const Body* b = &body;
    while (b->next()) b = b->next();
    return const_cast<Body*>(b);
}

void QzDbBodyUtils::transformBy(QzArray<Body*>& list, const KvGeMatrix3d& m) {
    Volumod::Transf3d t(m);
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (Body* b = list.GetAt(i)) b->transform(t);
}

void QzDbBodyUtils::translateBy(Body*& chain, const KvGeVector3d& v) {
    for (Body* b = chain; b; b = b->next()) b->translate(Volumod::Vector3d(v));
}

void QzDbBodyUtils::translateBy(KvArray<void*>& list, const KvGeVector3d& v) {
    for (int i = 0; i < list.length(); ++i) {
        Body* b = static_cast<Body*>(list[i]);
        if (b) translateBy(b, v);
    }
}

KvGeVector3d QzDbBodyUtils::homeShift(const KvGePoint3d& corner) {
    const Volumod::Vector3d shift = Body::homeShift(Volumod::Point3d(corner.x, corner.y, corner.z));
    return KvGeVector3d(shift.x, shift.y, shift.z);
}

Volumod::Vector3d QzDbBodyUtils::homeShift(const Body& body) { return body.homeShift(); }

// ---------------------------------------------------------------- chains

short QzDbBodyUtils::countBodies(const Body& first) {
    short n = 0;
    for (const Body* b = &first; b; b = b->next()) ++n;
    return n;
}

Body* QzDbBodyUtils::getBodyAt(Body* first, const int& position) {
    int i = 1;
    Body* b = first;
    while (b && i < position) {
        b = b->next();
        ++i;
    }
    return (b && i == position) ? b : nullptr;
}

short QzDbBodyUtils::deleteBodies(Body* first) {
    short n = 0;
    Body* b = first;
    while (b) {
        Body* next = b->next();
        b->init(true);
        delete b;
        ++n;
        b = next;
    }
    return n;
}

void QzDbBodyUtils::cleanupComponents(QzArray<Body*>& list) {
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) deleteBodies(list.GetAt(i));
    list.RemoveAll();
}

static short copyChain(int limit, const Body& source, Body& destination) {
    QzDbBodyUtils::deleteBodies(destination.next());
    destination.init(true);
    destination = source.copy();
    if (source.isNull()) return 0;
    short n = 1;
    Body* last = &destination;
    for (const Body* s = source.next(); s && n < limit; s = s->next()) {
        Body* c = new Body(s->copy());
        last->setNext(c);
        last = c;
        ++n;
    }
    return n;
}

unsigned short QzDbBodyUtils::copyBody(const Body& source, Body& destination) {
    return static_cast<unsigned short>(copyChain(1 << 30, source, destination));
}

short QzDbBodyUtils::copyNumBodies(const short& count, const Body& source, Body& destination) {
    if (count <= 0 || source.isNull()) return 0;
    return copyChain(count, source, destination);
}
