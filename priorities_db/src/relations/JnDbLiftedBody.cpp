/// \file Lifted bodies of roofs, roof slabs, slabs and mass elements, the dormer-roof
/// constructions and the body union on a worker thread with a time-out.
#include "ZevaPrioritiesDb/JnDbLiftedBody.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "kvwin/threads.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"

using Volumod::Body;
using Volumod::Edge;
using Volumod::Face;

namespace {

const Volumod::Vector3d kDown(0, 0, -1);

KvArray<KvGePoint2d> projected(const std::vector<Volumod::Point3d>& points) {
    KvArray<KvGePoint2d> out;
    for (const Volumod::Point3d& p : points) out.append(KvGePoint2d(p.x, p.y));
    return out;
}

// The rings of a face's edge loop, split at bridge edges: the start points of each piece,
// projected onto the XY plane; pieces of two points or fewer are dropped.
std::vector<QelGeRing> edgeLoopRings(const Face* face) {
    std::vector<QelGeRing> rings;
    std::vector<Volumod::Point3d> current;
    Edge* edge = face->edgeLoop();
    const int steps = face->edgeCount() + 1;
    for (int step = 0; step < steps && edge != nullptr; ++step, edge = edge->next()) {
        if (edge->isBridge() || step == steps - 1) {
            if (current.size() > 2) rings.emplace_back(projected(current));
            current.clear();
            continue;
        }
        current.push_back(edge->point());
    }
    return rings;
}

// Segment rings (ordinary mass elements, the fallback) come reversed, point rings (dormer roofs)
// counter-clockwise.
QelGeProfile ringsOf(const Face* face, bool counterClockwise) {
    QelGeProfile profile;
    for (QelGeRing& ring : edgeLoopRings(face)) {
        if (counterClockwise ? ring.isClockwise() : true) ring.reverse();
        profile.takeRing(ring);
    }
    return profile;
}

// The prism of the profile from z 0 up by `height`, lifted to `base`; empty on failure.
Body prismOf(const QelGeProfile& profile, double height, double base) {
    Body prism;
    if (qelprofile::extrudeProfile(profile, height, prism, -1.0, 128) != Korv::eOk) return Body();
    if (base != 0.0) prism.translate(Volumod::Vector3d(0, 0, base));
    return prism;
}

bool facesDownByThreshold(const Face* face) {
    const Volumod::Vector3d& n = face->plane().normal();
    return n.length() > 0 && n.dot(kDown) / n.length() >= 1e-5;
}

bool facesDownByAngle(const Face* face) {
    return face->plane().normal().angle(Volumod::Vector3d(0, 0, 1)) >= 2 * std::atan(1.0) + 1e-5;
}

// Looked up at every use: a kept service would outlive a roof module that unloads.
ZevaIfDormex* dormex() { return queryIfDormex(); }

// ---- the three routes ----

void roofRoute(const QelDbRoof* roof, Body& body) {
    for (const QelRoofFaceGeometry& face : roof->roofFaces()) {
        const QelRoofSection* section = face.section(0);
        if (!face.isValid() || section == nullptr) continue;
        std::vector<Volumod::Point3d> corners(section->vertexLoop().begin(), section->vertexLoop().end());
        QelGeProfile profile;
        QelGeRing ring(projected(corners));
        if (ring.isClockwise()) ring.reverse();
        if (profile.appendRing(ring) != Korv::eOk) continue;
        Body prism = prismOf(profile, JnDbLiftedBody::kLiftHeight, 0.0);
        if (prism.isNull()) continue;
        try {
            prism.section(-section->plane());
        } catch (...) {
            continue; // an uncut prism would cut everything from the ground up
        }
        try {
            body += prism;
        } catch (...) {
            // a face whose union fails is left out
        }
    }
    body.transform(Volumod::Transf3d(roof->getEcs()));
}

void massElementRoute(const QelDbMassElem* element, Body& body) {
    Body local;
    if (element->bodyLocal(local) != Korv::eOk || local.isNull()) return;
    const double zmin = local.interval().low().z;
    Body accumulator;
    for (Face* face = local.faceList(); face != nullptr; face = face->next()) {
        if (!facesDownByThreshold(face)) continue;
        try {
            Body prism = prismOf(ringsOf(face, false), JnDbLiftedBody::kLiftHeight, zmin);
            if (prism.isNull()) continue;
            prism.section(face->plane());
            accumulator += prism;
            body = accumulator.copy();
        } catch (...) {
            accumulator = body.copy();
        }
    }
    body.transform(Volumod::Transf3d(element->getEcs()));
}

void slabRoute(const QelDbSlabBase* slab, Body& body) {
    Body world;
    if (qelarch::bodyWithoutOpenings(*slab, world, true) != Korv::eOk || world.isNull()) return;
    const Volumod::Plane plane = -Volumod::Plane(slab->plane());
    const Face* bottom = nullptr;
    for (const Face* face = world.faceList(); face != nullptr && bottom == nullptr; face = face->next())
        if (face->plane().isEqual(plane)) bottom = face;
    if (bottom == nullptr) return;
    std::vector<std::vector<Edge*>> loops;
    (void)bottom->extractAllLoops(loops);
    QelGeProfile profile;
    for (const std::vector<Edge*>& loop : loops) {
        std::vector<Volumod::Point3d> points;
        for (const Edge* e : loop) points.push_back(e->point());
        QelGeRing ring(projected(points));
        ring.reverse();
        profile.takeRing(ring);
    }
    body = prismOf(profile, JnDbLiftedBody::kLiftHeight, 0.0);
    if (body.isNull()) return;
    const double drop = world.interval().low().z - body.interval().low().z;
    if (drop < -1e-6) body.translate(Volumod::Vector3d(0, 0, drop));
    if (!body.isValid()) return;
    try {
        body.section(plane);
    } catch (...) {
        body.init(true); // the uncut prism would cut everything from its base up
    }
}

// ---- the union worker ----

// What the caller and the worker share: the worker's own copies of both bodies and the
// status; freed by whichever of the two lets go last.
struct UniteBodiesTask {
    Body target;
    Body other;
    int status = 0;
    std::atomic<int> holders{2};
    void release() {
        if (holders.fetch_sub(1) == 1) delete this;
    }
};

DWORD uniteBodiesThreadProc(LPVOID parameter) {
    auto* task = static_cast<UniteBodiesTask*>(parameter);
    if (task == nullptr) return 0;
    try {
        task->target += task->other;
    } catch (...) {
        task->status = Korv::eInvalidFormat; // 150: the modeller threw
    }
    task->release();
    return 0;
}

} // namespace

int JnDbLiftedBody::uniteBodiesWithTimeout(Body* target, const Body* other, unsigned& timeout) {
    if (target == nullptr || other == nullptr) return Korv::eBadInput;
    auto* task = new (std::nothrow) UniteBodiesTask;
    if (task == nullptr) return Korv::eNotCreated;
    try {
        task->target = target->copy();
        task->other = other->copy();
    } catch (...) {
        delete task;
        return Korv::eNotCreated;
    }
    HANDLE worker = CreateThread(nullptr, 0, &uniteBodiesThreadProc, task, 0, nullptr);
    if (worker == nullptr) {
        delete task;
        return Korv::eNotCreated;
    }
    const DWORD waited = WaitForSingleObject(worker, timeout);
    (void)CloseHandle(worker);
    if (waited != WAIT_OBJECT_0) {
        task->release(); // the worker goes on with its own copies and frees them
        return Korv::eModelerFailed;
    }
    const int status = task->status;
    if (status == 0) {
        target->init(true);
        *target = std::move(task->target);
    }
    task->release();
    return status;
}

bool JnDbLiftedBody::computeLiftedBody(const KvDbObject* object, Body& body) {
    body.init(true);
    const QelDbMassElem* element = QelDbMassElem::cast(object);
    if (element == nullptr) return false;
    Body local;
    if (element->bodyLocal(local) != Korv::eOk) return false;
    const double base = local.isNull() ? 0.0 : local.interval().low().z;
    KvArray<void*> exterior, interior;
    if (QzDbBodyUtils::getExteriorFaces(local, exterior, false) != Korv::eOk ||
        QzDbBodyUtils::getInteriorFaces(local, exterior, interior) != Korv::eOk)
        return false;
    try {
        for (int i = 0; i < interior.length(); ++i) {
            const auto* face = static_cast<const Face*>(interior[i]);
            Body prism = prismOf(ringsOf(face, true), kDormerRoofLiftHeight, base);
            if (!prism.isNull()) prism.section(face->plane());
            if (body.isNull()) {
                body = prism.copy();
                continue;
            }
            Body united = body.copy();
            unsigned timeout = kUnionTimeout;
            if (uniteBodiesWithTimeout(&united, &prism, timeout) != 0) {
                body.init(true);
                return false;
            }
            body = std::move(united);
        }
    } catch (...) {
        body.init(true);
        return false;
    }
    return true;
}

void JnDbLiftedBody::computeLiftedBodyFallback(const KvDbObject* object, Body& body) {
    const QelDbMassElem* element = QelDbMassElem::cast(object);
    Body local;
    if (element == nullptr || element->bodyLocal(local) != Korv::eOk || local.isNull()) return;
    std::vector<Face*> down;
    for (Face* f = local.faceList(); f != nullptr; f = f->next())
        if (facesDownByAngle(f)) down.push_back(f);
    auto in = [](const std::vector<Face*>& list, const Face* f) {
        return std::find(list.begin(), list.end(), f) != list.end();
    };
    auto neighbours = [](const Face* f, auto accept) {
        bool any = false;
        Edge* e = f->edgeLoop();
        for (int k = 0; k < f->edgeCount() && e != nullptr; ++k, e = e->next())
            if (e->partner() != nullptr && e->partner()->face() != f && accept(e->partner()->face())) any = true;
        return any;
    };
    std::vector<Face*> joined;
    for (Face* f : down)
        if (neighbours(f, [&](const Face* g) { return in(down, g); })) joined.push_back(f);
    std::vector<Face*> small;
    for (Face* f : joined)
        if (f->edgeCount() < 5 && !in(small, f) && neighbours(f, [&](const Face* g) { return !facesDownByAngle(g); }))
            small.push_back(f);
    for (size_t i = 0; i < small.size(); ++i) {
        Edge* e = small[i]->edgeLoop();
        for (int k = 0; k < small[i]->edgeCount() && e != nullptr; ++k, e = e->next()) {
            Face* g = e->partner() != nullptr ? e->partner()->face() : nullptr;
            if (g != nullptr && in(joined, g) && !in(small, g) && g->edgeCount() < 5) small.push_back(g);
        }
    }
    const double base = local.interval().low().z;
    for (Face* f : small) {
        try {
            Body prism = prismOf(ringsOf(f, false), kDormerRoofLiftHeight, base);
            if (prism.isNull()) continue;
            prism.section(f->plane());
            (void)QzDbBodyUtils::safeBodyBoolOperation(body, prism, Volumod::kBoolOperUnite);
        } catch (...) {
            // a failing face is left out
        }
    }
    body.transform(Volumod::Transf3d(element->getEcs()));
}

bool JnDbLiftedBody::buildLiftedBody(const KvDbObject* object, Body& body) {
    if (object == nullptr) return false;
    const QzTolerance tolerance;
    ZevaIfDormex* roofService = dormex();
    QzArray<Volumod::Body> dormerBodies;
    if (roofService != nullptr) {
        KvDbObjectIdArray dormers;
        if (!roofService->getDormersOfRoof(object, dormers, 0, false, false, false, QzArray<unsigned short>()))
            return false;
        QzArray<bool> flags;
        if (!dormers.isEmpty())
            roofService->getDormerBodiesForObject(object, dormers, dormerBodies, flags, false, false, false);
    }
    const KvRxClass* cls = object->isA();
    if (cls == QelDbRoof::desc()) roofRoute(static_cast<const QelDbRoof*>(object), body);
    else if (cls == QelDbMassElem::desc()) {
        const auto* element = static_cast<const QelDbMassElem*>(object);
        // A dormer's roof rises from its interior faces; the fallback places its own body.
        if (roofService == nullptr || !roofService->isDormerRoof(object)) massElementRoute(element, body);
        else if (computeLiftedBody(object, body)) body.transform(Volumod::Transf3d(element->getEcs()));
        else computeLiftedBodyFallback(object, body);
    } else if (cls == QelDbRoofSlab::desc() || cls == QelDbSlab::desc())
        slabRoute(static_cast<const QelDbSlabBase*>(object), body);

    if (!body.isNull() && body.isValid()) {
        for (int i = 0; i < dormerBodies.GetSize(); ++i) {
            if (dormerBodies[i].isNull()) continue;
            const QzTolerance dormerTolerance;
            try {
                Body cut = body.copy();
                cut -= dormerBodies[i];
                body = std::move(cut);
            } catch (...) {
                // the body stays as it was
            }
        }
    }
    return !body.isNull() && body.isValid();
}
