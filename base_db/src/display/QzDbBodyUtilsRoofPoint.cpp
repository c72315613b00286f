// Height point search on sloped bodies (roofs).
#include <cmath>

#include "../body/BodyUtilsInternal.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvge/KvGePlane.h"

namespace {

using Volumod::Point3d;
using Volumod::Vector3d;

using QzBodyInternal::toKv;
using QzBodyInternal::toVm;

bool sameReal(double a, double b) { return QzDbGeometryUtils::compareDouble(a, b, 0) == 0; }

// The point where the unbounded line p + t v meets the segment a-b; false when
// parallel or apart by more than tol.
bool lineMeetsSegment(const Point3d& p, const Vector3d& v, const Point3d& a, const Point3d& b, double tol, Point3d& x) {
    Vector3d u = b - a, w = p - a;
    double vv = v.dot(v), uu = u.dot(u), vu = v.dot(u), vw = v.dot(w), uw = u.dot(w);
    double den = vv * uu - vu * vu;
    if (uu == 0 || vv == 0 || std::fabs(den) <= 1e-12 * vv * uu) return false;
    double t = (vu * uw - uu * vw) / den, s = (vv * uw - vu * vw) / den;
    double su = tol / std::sqrt(uu);
    if (s < -su || s > 1 + su) return false;
    s = std::min(1.0, std::max(0.0, s));
    Point3d onLine = p + v * t, onSeg = a + u * s;
    if (onLine.dist(onSeg) > tol) return false;
    x = onSeg;
    return true;
}

// The plane spanned by two directions through the origin; false when they are parallel or null.
bool spannedPlane(const Vector3d& a, const Vector3d& b, KvGePlane& plane) {
    Vector3d n = a.cross(b);
    if (n.length() < 1e-12) return false;
    plane = KvGePlane(KvGePoint3d::kOrigin, toKv(n.normal()));
    return true;
}

[[nodiscard]] Korv::ErrorStatus shoot(Volumod::Body& body, const Point3d& from, const Vector3d& dir, Point3d& hit,
                                      Volumod::Face*& face, Volumod::Entity*& entity) {
    Volumod::Line3d ray(from, dir);
    return QzDbBodyUtils::intersect(ray, body, hit, entity, face);
}

} // namespace

Korv::ErrorStatus QzDbBodyUtils::getBodyPoint(Volumod::Face* face, Volumod::Body& body, const KvGePoint3d& startIn,
                                              double h, KvGePoint3d& result, QzArray<Volumod::Face*>& visited,
                                              bool addOnlyNew, bool crossRidges, bool seenAgain) {
    const KvGePoint3d start = startIn; // the result may be the start point itself
    QzTolerance scope(nullptr, 1e-5, 1e-6, 1e-5);
    double step = 1e-5;
    QzDbUtils::transfFromMetersInDWGUnit(step);
    const double tol = KvGeContext::gTol.equalPoint();
    const double rightAngle = M_PI / 2 + 1e-5;

    Volumod::Face* cur = face;
    if (cur == nullptr) {
        Point3d hit;
        Volumod::Entity* ent = nullptr;
        Korv::ErrorStatus es = shoot(body, toVm(start), Vector3d(0, 0, 1), hit, cur, ent);
        if (es != Korv::eOk) return es;
        Volumod::Entity* where = nullptr;
        if (body.contains(hit, where) == Volumod::kPointOnEdge) {
            Point3d centre = body.interval(10 * Volumod::gEpsAbs).mid();
            Vector3d toCentre = centre - hit;
            Point3d moved = toCentre.length() > 0 ? hit + toCentre * (1e-4 / toCentre.length()) : hit;
            es = shoot(body, moved, Vector3d(0, 0, 1), hit, cur, ent);
            if (es != Korv::eOk) return es;
        }
    }

    Point3d P = toVm(start);
    Vector3d F(0, 0, 0);
    bool stoppedNoPlanePoint = false;
    int passes = body.faceCount();
    for (int k = 0; k < passes; ++k) {
        if (cur == nullptr) return Korv::eInvalidDrawing; // 20: no face to start from
        // Visited list.
        bool add = !addOnlyNew || !visited.contains(cur);
        if (crossRidges && visited.GetSize() > 0) {
            Vector3d R = visited[0]->plane().normal(), N = cur->plane().normal();
            KvGePlane withF, withN;
            bool coincide = spannedPlane(R, F, withF) && spannedPlane(R, N, withN) && withF.isCoplanarTo(withN);
            add = coincide;
            if (coincide && R.angle(N) > rightAngle) {
                add = false;
                Volumod::Face* first = visited[0];
                Volumod::Edge* e = first->edgeLoop();
                for (int i = 0; i < first->edgeCount() && e; ++i, e = e->next()) {
                    Volumod::Edge* partner = e->partner();
                    if (partner == nullptr || partner->face() == nullptr) continue;
                    if ((partner->face()->plane().normal() + N).lengthSqrd() > Volumod::gEpsNorSqrd) continue;
                    visited.Add(partner->face());
                    P = e->line().project(P);
                    cur = partner->face();
                    break;
                }
            }
        }
        if (add) visited.Add(cur);

        // Fall direction on the face.
        const Volumod::Plane& plane = cur->plane();
        Vector3d n = plane.normal();
        Vector3d q(n.x, n.y, 0);
        q.normalize();
        if (std::fabs(n.z) < 1e-12) {
            stoppedNoPlanePoint = true;
            break;
        }
        Point3d B = P + q * step;
        B.z = P.z - (n.x * (B.x - P.x) + n.y * (B.y - P.y)) / n.z;
        Vector3d v = (B - P).normal();

        // Crossings of the fall line with the face's boundary.
        int crossings = 0;
        Point3d L, H, X;
        Volumod::Edge* e = cur->edgeLoop();
        for (int i = 0; i < cur->edgeCount() && e; ++i, e = e->next()) {
            if (!lineMeetsSegment(P, v, e->point(), e->next()->point(), tol, X)) continue;
            ++crossings;
            if (crossings == 1) {
                L = H = X;
            } else if (crossings == 2) {
                if (X.z < L.z) L = X;
                else H = X;
            } else if (X.z < L.z) {
                L = X;
            } else if (X.z > H.z) {
                H = X;
            }
        }
        if (crossings < 2) return Korv::eBadInput;
        v = (H - L).normal();
        if (k == 0) F = v;

        Vector3d R = visited.GetSize() > 0 ? visited[0]->plane().normal() : n;
        if (L.z > h) {
            B = P - v * (P.dist(L) + step);
        } else if (h > H.z) {
            B = P + v * (P.dist(H) + step);
        } else if (visited.GetSize() == 0 || R.angle(n) < rightAngle) {
            if (std::fabs(H.z - L.z) < 1e-12) return Korv::eBadInput;
            Point3d atH = L + (H - L) * ((h - L.z) / (H.z - L.z));
            result = toKv(atH);
            if (body.contains(atH) == Volumod::kPointOutside) return ZevaDb::ePointOutsideBody;
            return Korv::eOk;
        } else if (sameReal(L.z, h)) {
            B = P - v * (P.dist(L) + step);
        } else if (sameReal(H.z, h)) {
            B = P + v * (P.dist(H) + step);
        } else {
            B = X;
        }

        // The next face: against the current face's normal from B.
        Point3d hit;
        Volumod::Face* next = nullptr;
        Volumod::Entity* ent = nullptr;
        Korv::ErrorStatus es = shoot(body, B, -n, hit, next, ent);
        if (es != Korv::eOk || next == nullptr) {
            Vector3d across(-n.x, -n.y, 0);
            if (across.length() < 1e-12) return Korv::eBadInput;
            es = shoot(body, B, across, hit, next, ent);
            if (es != Korv::eOk || next == nullptr) return Korv::eBadInput;
            result = toKv(L.z > h ? L : H);
            return ZevaDb::eStoppedAtSteepFace;
        }
        if (next == cur) {
            if (seenAgain) return Korv::eDataMissing;
            seenAgain = true;
        }
        cur = next;
        if (visited.contains(cur)) return Korv::eBadInput;
        if (!seenAgain && sameReal(cur->plane().normal().z, 0.0)) {
            result = toKv(L.z > h ? L : H);
            return ZevaDb::eStoppedAtSteepFace;
        }
        Volumod::Line3d ray(B, -n);
        double den = cur->plane().normal().dot(ray.direction());
        P = std::fabs(den) > 1e-15 ? ray.pointAt(-cur->plane().dist(B) / den) : hit;
    }
    if (stoppedNoPlanePoint) return ZevaDb::eSinglePoint;
    // The walk ran out of faces without reaching the height: no result.
    return Korv::eBadInput;
}
