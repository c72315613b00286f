// Edge picking and points on bodies.
#include <cmath>

#include "../body/BodyUtilsInternal.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvge/KvGeLine3d.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

using QzBodyInternal::toKv;
using QzBodyInternal::toVm;

// The point where two lines meet; false when they are parallel or pass each
// other farther apart than tol.
bool lineLineIntersection(const Volumod::Line3d& a, const Volumod::Line3d& b, Volumod::Point3d& p, double tol) {
    Volumod::Vector3d u = a.direction(), v = b.direction(), w = a.point() - b.point();
    double uu = u.dot(u), uv = u.dot(v), vv = v.dot(v), uw = u.dot(w), vw = v.dot(w);
    double den = uu * vv - uv * uv;
    if (std::fabs(den) <= 1e-12 * uu * vv || uu == 0 || vv == 0) return false;
    double s = (uv * vw - vv * uw) / den, t = (uu * vw - uv * uw) / den;
    Volumod::Point3d pa = a.pointAt(s), pb = b.pointAt(t);
    if (pa.dist(pb) > tol) return false;
    p = pa;
    return true;
}

bool planeRayIntersection(const Volumod::Plane& plane, const Volumod::Line3d& ray, Volumod::Point3d& p) {
    double den = plane.normal().dot(ray.direction());
    if (std::fabs(den) < 1e-15) return false;
    p = ray.pointAt(-plane.dist(ray.point()) / den);
    return true;
}

// 2D segments ab and cd touch or cross.
bool segmentsMeet(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c, const KvGePoint3d& d) {
    auto cross = [](double x1, double y1, double x2, double y2) { return x1 * y2 - y1 * x2; };
    const double eps = 1e-12;
    double d1 = cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
    double d2 = cross(b.x - a.x, b.y - a.y, d.x - a.x, d.y - a.y);
    double d3 = cross(d.x - c.x, d.y - c.y, a.x - c.x, a.y - c.y);
    double d4 = cross(d.x - c.x, d.y - c.y, b.x - c.x, b.y - c.y);
    if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
        return true;
    auto onSeg = [eps](const KvGePoint3d& p, const KvGePoint3d& q, const KvGePoint3d& r, double side) {
        return std::fabs(side) <= eps && r.x >= std::min(p.x, q.x) - eps && r.x <= std::max(p.x, q.x) + eps &&
               r.y >= std::min(p.y, q.y) - eps && r.y <= std::max(p.y, q.y) + eps;
    };
    return onSeg(a, b, c, d1) || onSeg(a, b, d, d2) || onSeg(c, d, a, d3) || onSeg(c, d, b, d4);
}

void clean(KvGePoint3d& p) { QzDbGeometryUtils::checkEps(p, 1e-5); }

[[nodiscard]] Korv::ErrorStatus pickedEdgeOfFace(const KvGePoint3d& pick, const KvGeMatrix3d& view, double size,
                                                 const Volumod::Face* face, short& edgeIndex, KvGePoint3d& start,
                                                 KvGePoint3d& end) {
    if (face == nullptr) return Korv::eBadInput;
    QzTolerance scope(nullptr, 1e-5, 1e-6, 1e-5);
    edgeIndex = -1;
    std::vector<KvGePoint3d> W, V;
    Volumod::Edge* e = face->edgeLoop();
    for (int k = 0; k < face->edgeCount() && e; ++k, e = e->next()) {
        W.push_back(toKv(e->point()));
        W.push_back(toKv(e->next()->point()));
    }
    for (const KvGePoint3d& w : W) {
        KvGePoint3d v = view * w;
        clean(v);
        v.z = 0;
        V.push_back(v);
    }
    KvGeVector3d x(view(0, 0), view(0, 1), view(0, 2)), z(view(2, 0), view(2, 1), view(2, 2));
    auto turn = [&]() {
        x.rotateBy(Volumod::kHalfPi, z);
        QzDbGeometryUtils::checkEps(x, 1e-6);
    };
    KvGePoint3d c[5];
    c[0] = pick + x * (size / 2);
    clean(c[0]);
    turn();
    c[1] = c[0] + x * (size / 2);
    clean(c[1]);
    for (int i = 2; i <= 4; ++i) {
        turn();
        c[i] = c[i - 1] + x * size;
        clean(c[i]);
    }
    KvGePoint3d box[4];
    for (int i = 0; i < 4; ++i) {
        box[i] = view * c[i + 1];
        clean(box[i]);
        box[i].z = 0;
    }
    KvGePoint3d pv = view * pick;
    pv.z = 0;
    for (size_t k = 0; k * 2 + 1 < V.size(); ++k) {
        bool hit = false;
        for (int i = 0; i < 4 && !hit; ++i) hit = segmentsMeet(box[i], box[(i + 1) % 4], V[2 * k], V[2 * k + 1]);
        if (!hit) continue;
        if (pv.distanceTo(V[2 * k + 1]) > pv.distanceTo(V[2 * k])) {
            start = W[2 * k];
            end = W[2 * k + 1];
        } else {
            start = W[2 * k + 1];
            end = W[2 * k];
        }
        edgeIndex = static_cast<short>(k);
        return Korv::eOk;
    }
    return Korv::eBadInput;
}

} // namespace

Korv::ErrorStatus QzDbBodyUtils::intersect(Volumod::Line3d& ray, Volumod::Body& body, Volumod::Point3d& hit,
                                           Volumod::Entity*& entity, Volumod::Face*& face) {
    entity = nullptr;
    face = nullptr;
    Volumod::RayBodyIntersection kind = Volumod::kRayMisses;
    Volumod::Point3d rayHit = hit;
    try {
        kind = body.rayIntersection(ray, 1e-6, entity, &rayHit);
    } catch (...) {
        entity = nullptr;
        return Korv::eBadInput;
    }
    if (entity == nullptr) return Korv::eNothingThere;
    Volumod::Edge* edge = dynamic_cast<Volumod::Edge*>(entity);
    switch (kind) {
    case Volumod::kRayEntersThroughEdge:
    case Volumod::kRayLeavesThroughEdge:
        if (edge == nullptr) return Korv::eNothingThere;
        face = edge->face();
        return lineLineIntersection(edge->line(), ray, hit, 1e-6) ? Korv::eOk : Korv::eNotApplicable;
    case Volumod::kRayEntersThroughFace:
    case Volumod::kRayLeavesThroughFace:
        face = dynamic_cast<Volumod::Face*>(entity);
        if (face != nullptr && !planeRayIntersection(face->plane(), ray, hit)) hit = rayHit;
        return Korv::eOk;
    case Volumod::kRayEntersAtVertex:
    case Volumod::kRayLeavesAtVertex:
        if (edge == nullptr) return Korv::eNothingThere;
        face = edge->face();
        hit = edge->point();
        return Korv::eOk;
    default: return Korv::eOk;
    }
}

Korv::ErrorStatus QzDbBodyUtils::getPointOnEntity(Volumod::Body* body, const KvGePoint3d& pick, KvGePoint3d& point,
                                                  Volumod::Face*& face, KvGeVector3d direction) {
    if (body == nullptr || body->isNull() || !body->isValid(-1)) return Korv::eBadInput;
    if (direction.x == 0 && direction.y == 0 && direction.z == 0) {
        direction = QelDispRepManager::currentViewDirection();
        direction.normalize();
    }
    // A modeler failure on the way is reported like an unusable body.
    try {
        Volumod::Entity* ent = nullptr;
        Volumod::PointInBodyLocation loc = body->contains(toVm(pick), ent);
        if (loc != Volumod::kPointOutside && loc != Volumod::kPointInside) {
            point = pick;
            if (loc == Volumod::kPointAtVertex || loc == Volumod::kPointOnEdge) {
                Volumod::Edge* edge = dynamic_cast<Volumod::Edge*>(ent);
                if (edge == nullptr) return Korv::eNothingThere;
                Volumod::Point3d centre = body->interval(10 * Volumod::gEpsAbs).mid();
                Volumod::Vector3d toCentre = centre - toVm(pick);
                Volumod::Point3d from = toVm(pick);
                if (toCentre.length() > 0) from = from + toCentre * (1e-4 / toCentre.length());
                Volumod::Line3d ray(from, Volumod::Vector3d(0, 0, 1));
                Volumod::Point3d hit;
                Volumod::Entity* hitEnt = nullptr;
                Volumod::Face* hitFace = nullptr;
                // No hit leaves hitFace null, and the edge's own face serves.
                (void)intersect(ray, *body, hit, hitEnt, hitFace);
                face = hitFace ? hitFace : edge->face();
            } else {
                face = dynamic_cast<Volumod::Face*>(ent);
                if (face == nullptr) return Korv::eNothingThere;
            }
            return Korv::eOk;
        }
        // Off the boundary: the extremes of the body along the line through the pick.
        KvGeLine3d line(pick, direction);
        KvGePoint3d A, B;
        int n = 0;
        int count = body->vertexCount();
        for (Volumod::Vertex* v = body->vertexList(); v && n < count; v = v->next(), ++n) {
            KvGePoint3d x = line.closestPointTo(toKv(v->point()));
            if (n == 0) A = x;
            else if (n == 1) B = x;
            else {
                double ax = A.distanceTo(x), bx = B.distanceTo(x), ab = A.distanceTo(B);
                if (ax + bx - ab > 1e-6) {
                    if (ax - bx > 1e-6) B = x;
                    else A = x;
                }
            }
        }
        if (n < 2 || A.isEqualTo(B)) return ZevaDb::eSinglePoint;
        KvGeVector3d ab = A - B;
        if (!ab.normalize().isEqualTo(direction)) std::swap(A, B);
        Volumod::Line3d ray(toVm(A), (toVm(B) - toVm(A)).normal());
        Volumod::Point3d hit;
        Volumod::Entity* hitEnt = nullptr;
        Volumod::Face* hitFace = nullptr;
        Korv::ErrorStatus es = intersect(ray, *body, hit, hitEnt, hitFace);
        if (hitEnt == nullptr) {
            Volumod::Point3d closest = body->closestPointOnBody(toVm(A));
            Volumod::Entity* where = nullptr;
            body->contains(closest, where);
            if (where == nullptr) return Korv::eNothingThere;
            Volumod::Line3d aimed(toVm(A), closest - toVm(A));
            es = intersect(aimed, *body, hit, hitEnt, hitFace);
            if (hitEnt == nullptr) return Korv::eNothingThere;
        }
        if (es != Korv::eOk) return es;
        point = toKv(hit);
        face = hitFace;
        return Korv::eOk;
    } catch (...) {
        return Korv::eBadInput;
    }
}

Korv::ErrorStatus QzDbBodyUtils::getPickedEdge(const KvGePoint3d& pick, const KvGeMatrix3d& view, const double& size,
                                               const Volumod::Face* face, short& edgeIndex, KvGePoint3d& start,
                                               KvGePoint3d& end) {
    try {
        return pickedEdgeOfFace(pick, view, size, face, edgeIndex, start, end);
    } catch (...) {
        return Korv::eBadInput;
    }
}

Korv::ErrorStatus QzDbBodyUtils::getPickedEdge(const KvGePoint3d& pick, const KvGeMatrix3d& view, const double& size,
                                               const Volumod::Body& body, short& bodyIndex, short& faceIndex,
                                               short& edgeIndex, KvGePoint3d& start, KvGePoint3d& end) {
    if (body.isNull()) return Korv::eBadInput;
    short bi = 0;
    for (const Volumod::Body* b = &body; b; b = b->next(), ++bi) {
        short fi = 0;
        for (Volumod::Face* f = b->faceList(); f; f = f->next(), ++fi) {
            if (getPickedEdge(pick, view, size, f, edgeIndex, start, end) == Korv::eOk) {
                bodyIndex = bi;
                faceIndex = fi;
                return Korv::eOk;
            }
        }
    }
    return Korv::eBadInput;
}

Korv::ErrorStatus QzDbBodyUtils::setEdgeInvisible(const KvGePoint3d& pick, const KvGeMatrix3d& view, const double& size,
                                                  Volumod::Body& body, short& bodyIndex, short& faceIndex,
                                                  short& edgeIndex, int& oldColour, KvGePoint3d& start,
                                                  KvGePoint3d& end) {
    if (body.isNull()) return Korv::eBadInput;
    bodyIndex = faceIndex = edgeIndex = -1;
    Korv::ErrorStatus es = getPickedEdge(pick, view, size, body, bodyIndex, faceIndex, edgeIndex, start, end);
    if (es != Korv::eOk) return es;
    Volumod::Body* b = &body;
    for (int i = 0; i < bodyIndex && b; ++i) b = b->next();
    Volumod::Face* f = b ? b->faceList() : nullptr;
    for (int i = 0; i < faceIndex && f; ++i) f = f->next();
    Volumod::Edge* e = f ? f->edgeLoop() : nullptr;
    for (int i = 0; i < edgeIndex && e; ++i) e = e->next();
    if (e == nullptr) return Korv::eBadInput;
    oldColour = e->color();
    Volumod::Edge* partner = e->partner();
    if (e->color() != -1) e->setColor(-1, false);
    if (partner != nullptr && partner->color() != -1) partner->setColor(-1, false);
    return Korv::eOk;
}
