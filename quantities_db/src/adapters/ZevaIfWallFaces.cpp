// The wall adapter's sorting of solid faces by wall side: against a component's edges,
// or by direction alone (also for components reshaped by sweeps or body modifiers).
#include "ZevaQuantitiesDb/ZevaIfWall.h"

#include "WallAdapterSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>

#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

using wallsupport::StyleRead;

namespace wallsupport {

KvGePlane facePlane(Volumod::Face* face) {
    Volumod::Point3d p = face->interval().mid();
    const Volumod::Vector3d& n = face->plane().normal();
    // The centre's distance from a corner of the face, not from the plane's constant: far from
    // the origin (site coordinates) the constant is off by the normal's last digits times the
    // distance, some micrometres at a million metres, and the centre was moved off the face (a
    // wall's side then lay on no face and its length came out 0).
    const Volumod::Edge* corner = face->edgeLoop();
    const double d = corner != nullptr ? n.dot(p - corner->point()) : face->plane().dist(p);
    // A centre within 2e-6 of the plane is taken as it is.
    if (std::fabs(std::fabs(d) - 1e-6) > 1e-6) p = p - n * d;
    return KvGePlane(KvGePoint3d(p), KvGeVector3d(n));
}

bool liesOn(const KvGeLineSeg3d& edge, const KvGePlane& plane, const KvGeTol& tol) {
    KvGePoint3d s, e;
    return edge.hasStartPoint(s) && edge.hasEndPoint(e) && plane.isOn(s, tol) && plane.isOn(e, tol);
}

bool isVertical(const KvGeVector3d& normal) { return std::fabs(std::fabs(normal.z) - 1e-6) <= 1e-6; }

int radialSide(Volumod::Face* face, const KvGePoint3d& centre, bool convexRelaxed, bool concaveRelaxed,
               const KvGeTol& tol) {
    const KvGePlane plane = facePlane(face);
    const KvGeVector3d n = plane.normal().normal(tol);
    if (!isVertical(n)) return 0;
    const KvGePoint3d c = plane.pointOnPlane();
    const KvGeVector3d r = KvGeVector3d(c.x - centre.x, c.y - centre.y, 0.0).normal(tol);
    if (n.isEqualTo(r, tol) || (convexRelaxed && r.angleTo(n) < wallsupport::kFacetAngle)) return 1;
    if (n.isEqualTo(-r, tol) || (concaveRelaxed && r.angleTo(-n) < wallsupport::kFacetAngle)) return 2;
    return 0;
}

void facesOnEdge(const Volumod::Body& body, const KvGeLineSeg3d& edge, const KvGeVector3d& normal, const KvGeTol& tol,
                 QzArray<Volumod::Face*>& list) {
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const KvGePlane plane = facePlane(f);
        if (!plane.normal().isEqualTo(normal, tol) || !liesOn(edge, plane, tol)) continue;
        bool known = false;
        for (INT_PTR i = 0; i < list.GetSize() && !known; ++i) known = list[i] == f;
        if (!known) list.Add(f);
    }
}

KvGeLineSeg3d edgeMovedOntoBody(const Volumod::Body& body, const KvGeLineSeg3d& edge, const KvGeVector3d& normal) {
    const double reach = body.interval(10.0 * Volumod::gEpsAbs).length();
    KvGeLineSeg3d moved(edge);
    moved.translateBy(normal * reach);
    KvGePoint3d s;
    (void)moved.hasStartPoint(s);
    const KvGePoint3d onBody(body.closestPointOnBody(Volumod::Point3d(s)));
    moved.translateBy(onBody - s);
    return moved;
}

KvGePoint3d midpoint(const KvGeLineSeg3d& edge) { return edge.evalPoint(0.5); }

double faceRadius(const Volumod::Face* face, const KvGePoint3d& centre) {
    double r = 0.0;
    std::vector<std::vector<Volumod::Edge*>> loops;
    if (face != nullptr) face->extractAllLoops(loops);
    for (const auto& loop : loops)
        for (const Volumod::Edge* e : loop)
            r = std::max(r, std::hypot(e->point().x - centre.x, e->point().y - centre.y));
    return r;
}

double segmentVolume(const Volumod::Body& part, const Volumod::Body& whole, const KvGePoint3d& centre) {
    const KvGeTol tol(1e-6, 1e-6);
    double v = 0.0;
    for (Volumod::Face* f = part.faceList(); f != nullptr; f = f->next()) {
        if (radialSide(f, centre, true, true, tol) == 0) continue;
        double r = 0.0;
        for (const Volumod::Face* w = whole.faceList(); w != nullptr; w = w->next())
            if (w->plane().isEqual(f->plane(), 1e-6, 1e-6)) r = std::max(r, faceRadius(w, centre));
        v += onArc(f, centre, r).segmentVolume;
    }
    return v;
}

KvGePoint2d pointOnArc(const Volumod::Point3d& p, const Volumod::Edge* before, const Volumod::Edge* after,
                       const KvGePoint3d& centre, double r) {
    // Where an upright edge of the face meets a face across the wall (a jamb, a joint's cut),
    // the arc's point lies in that face's plane, not straight out from the axis: the edge's
    // points are moved along that plane onto the cylinder. Other points (and those between
    // two facets of the side, which turn less than 10 degrees off radial) go out radially.
    auto uprightNeighbour = [&](const Volumod::Edge* e, Volumod::Vector3d& m) {
        if (e == nullptr) return false;
        const Volumod::Point3d a = e->point(), b = e->endPoint();
        if (std::hypot(b.x - a.x, b.y - a.y) > 1e-9 * std::max(1.0, r) || e->partner() == nullptr ||
            e->partner()->face() == nullptr)
            return false;
        m = e->partner()->face()->plane().normal();
        const double mh = std::hypot(m.x, m.y), ah = std::hypot(a.x - centre.x, a.y - centre.y);
        if (mh < 1e-9 || ah < 1e-9 || std::fabs(m.z) > 1e-6 * mh) return false;
        m = Volumod::Vector3d(m.x / mh, m.y / mh, 0.0);
        const double radial = std::fabs(m.x * (a.x - centre.x) + m.y * (a.y - centre.y)) / ah;
        return radial < std::cos(kFacetAngle);
    };
    double qx = p.x - centre.x, qy = p.y - centre.y;
    Volumod::Vector3d m;
    if (uprightNeighbour(after, m) || uprightNeighbour(before, m)) {
        const double ux = -m.y, uy = m.x, qu = qx * ux + qy * uy;
        const double disc = qu * qu - (qx * qx + qy * qy - r * r);
        if (disc >= 0.0) {
            const double l1 = -qu + std::sqrt(disc), l2 = -qu - std::sqrt(disc);
            const double l = std::fabs(l1) < std::fabs(l2) ? l1 : l2;
            qx += l * ux;
            qy += l * uy;
        }
    }
    return KvGePoint2d(centre.x + qx, centre.y + qy);
}

ArcFace onArc(const Volumod::Face* face, const KvGePoint3d& centre, double radius) {
    ArcFace result;
    if (face == nullptr) return result;
    result.area = face->area();
    const Volumod::Vector3d& n = face->plane().normal();
    const double horizontal = std::hypot(n.x, n.y);
    if (horizontal < 1e-9 || std::fabs(n.z) > 1e-6 * horizontal) return result;
    // The plane's frame: the foot of the axis at distance d along the normal, t along the
    // plane's horizontal, z up.
    const double nx = n.x / horizontal, ny = n.y / horizontal;
    std::vector<std::vector<Volumod::Edge*>> loops;
    face->extractAllLoops(loops);
    if (loops.empty()) return result;
    const Volumod::Point3d anyPoint = loops.front().front()->point();
    const double d = nx * (anyPoint.x - centre.x) + ny * (anyPoint.y - centre.y);
    const double distance = std::fabs(d);
    const double r = radius > 0.0 ? radius : faceRadius(face, centre);
    // A face through the axis, or one whose cylinder it does not cut, is no chord of it.
    if (distance < 1e-9 || r <= distance * (1.0 + 1e-12)) return result;
    auto along = [&](const Volumod::Point3d& p) { return -ny * (p.x - centre.x) + nx * (p.y - centre.y); };
    // The segment's width across the chord at t, integrated from the foot (Green's theorem
    // turns the depth over the face into this along its boundary).
    auto segment = [&](double t) {
        const double c = std::clamp(t, -r, r);
        return 0.5 * (c * std::sqrt(std::max(0.0, r * r - c * c)) + r * r * std::asin(c / r)) - distance * c;
    };
    auto angleOf = [&](const Volumod::Point3d& p, const Volumod::Edge* before, const Volumod::Edge* after) {
        const KvGePoint2d q = pointOnArc(p, before, after, centre, r);
        const double qx = q.x - centre.x, qy = q.y - centre.y;
        const double across = (nx * qx + ny * qy) * (d > 0.0 ? 1.0 : -1.0);
        return std::atan2(-ny * qx + nx * qy, across);
    };
    double area = 0.0, volume = 0.0;
    for (size_t k = 0; k < loops.size(); ++k) {
        double flat = 0.0, unrolled = 0.0, depth = 0.0;
        const std::vector<Volumod::Edge*>& loop = loops[k];
        const size_t count = loop.size();
        std::vector<double> arcAt(count);
        for (size_t i = 0; i < count; ++i)
            arcAt[i] = r * angleOf(loop[i]->point(), loop[(i + count - 1) % count], loop[i]);
        if (k == 0 && count > 0)
            result.length =
                *std::max_element(arcAt.begin(), arcAt.end()) - *std::min_element(arcAt.begin(), arcAt.end());
        for (size_t i = 0; i < count; ++i) {
            const Volumod::Edge* e = loop[i];
            const Volumod::Point3d a = e->point(), b = e->endPoint();
            const double ta = along(a), tb = along(b);
            const double sa = arcAt[i], sb = arcAt[(i + 1) % count];
            flat += ta * b.z - tb * a.z;
            unrolled += sa * b.z - sb * a.z;
            // Simpson's rule along a sloping edge; exact on the upright ones.
            depth += (b.z - a.z) * (segment(ta) + 4.0 * segment((ta + tb) / 2.0) + segment(tb)) / 6.0;
        }
        // The outer loop counts, the holes are taken off, however the loops run.
        const double sign = (flat < 0.0 ? -1.0 : 1.0) * (k == 0 ? 1.0 : -1.0);
        area += sign * unrolled / 2.0;
        volume += sign * depth;
    }
    result.area = area;
    result.segmentVolume = d > 0.0 ? volume : -volume;
    return result;
}

} // namespace wallsupport

Korv::ErrorStatus ZevaIfWall::getPlane(Volumod::Face* face, KvGePlane& plane) {
    if (face == nullptr) return Korv::eBadInput;
    plane = wallsupport::facePlane(face);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getFaces(const QzArray<Volumod::Face*>& faces, const int& index,
                                       QzArray<Volumod::Face*>& first, QzArray<Volumod::Face*>& second) {
    const KvGeTol tol(1e-6, 1e-6);
    first.RemoveAll();
    second.RemoveAll();
    if (faces.GetSize() == 0) return Korv::eOk;
    if (mObject == nullptr) return Korv::eDataMissing;
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr) return Korv::eWrongClass;
    const int kind = wall->baselineKind();
    if (kind == 1) {
        StyleRead style(wall);
        if (style.status() != Korv::eOk) return style.status();
        const KvGeMatrix3d ecs = wall->getEcs();
        if (index < 0 || index >= wallsupport::componentCount(wall)) return Korv::eBadInput;
        KvGePoint2d s, e;
        if (Korv::ErrorStatus es = getComponentPoints(wall, index, true, s, e); es != Korv::eOk) return es;
        const KvGeLineSeg3d left = wallsupport::edgeLine(s, e, ecs);
        if (Korv::ErrorStatus es = getComponentPoints(wall, index, false, s, e); es != Korv::eOk) return es;
        const KvGeLineSeg3d right = wallsupport::edgeLine(s, e, ecs);
        const KvGeVector3d n = left.direction().perpVector();
        const bool plain = wall->numSweepModifiers() < 1 && wall->numBodyModifiers() < 1;
        try {
            for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
                Volumod::Face* face = faces[i];
                if (face == nullptr) continue;
                const KvGePlane plane = wallsupport::facePlane(face);
                const KvGeVector3d w = plane.normal();
                if (plain) {
                    if (w.isEqualTo(n, tol) && wallsupport::liesOn(left, plane, tol)) first.Add(face);
                    else if (w.isEqualTo(-n, tol) && wallsupport::liesOn(right, plane, tol)) second.Add(face);
                    continue;
                }
                // Reshaped components: facing the side and nearer to its edge.
                const KvGePoint3d c = plane.pointOnPlane();
                const double toLeft = left.distanceTo(c), toRight = right.distanceTo(c);
                if (std::fabs(w.angleTo(n) + 1e-10) < Volumod::kHalfPi && toLeft < toRight) first.Add(face);
                else if (std::fabs(w.angleTo(-n) + 1e-10) < Volumod::kHalfPi && toRight < toLeft) second.Add(face);
            }
        } catch (...) {
            // The faces sorted so far stay; the caller learns that the sides are incomplete.
            return Korv::eModelerFailed;
        }
        return Korv::eOk;
    }
    if (kind != 2) return Korv::eNotApplicable;
    std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(false));
    if (arc == nullptr) return Korv::eDataMissing;
    const KvGePoint3d centre = arc->center();
    int rightmost = -1, leftmost = -1, count = 0;
    {
        StyleRead style(wall);
        if (style.status() != Korv::eOk) return style.status();
        (void)wall->outermostComponents(0.0, rightmost, leftmost);
        count = wallsupport::componentCount(wall);
    }
    const bool firstRelaxed = count == 1 || index == rightmost;
    const bool lastRelaxed = count == 1 || index == leftmost;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
        if (faces[i] == nullptr) continue;
        const int side = wallsupport::radialSide(faces[i], centre, firstRelaxed, lastRelaxed, tol);
        if (side == 1) first.Add(faces[i]);
        if (side == 2) second.Add(faces[i]);
    }
    return Korv::eOk;
}

bool ZevaIfWall::getFacesSweeps(Volumod::Body* body, const int& index, QzArray<Volumod::Face*>& first,
                                QzArray<Volumod::Face*>& second, bool sweptOnly) {
    first.RemoveAll();
    second.RemoveAll();
    if (body == nullptr || body->isNull() || index < 0) return false;
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr) return false;
    if (sweptOnly) {
        StyleRead style(wall);
        if (style.status() != Korv::eOk) return false;
        bool swept = false;
        for (int k : wallsupport::sweptComponents(wall)) swept = swept || k == index;
        if (!swept) return false;
    }
    const Volumod::Transf3d toWall(wall->worldToWall());
    body->transform(toWall);
    const int kind = wall->baselineKind();
    Volumod::Point3d centre;
    if (kind == 2) {
        std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(true));
        if (arc != nullptr) centre = Volumod::Point3d(arc->center());
    }
    for (Volumod::Face* face = body->faceList(); face != nullptr && (kind == 1 || kind == 2); face = face->next()) {
        Volumod::Vector3d towards = Volumod::Vector3d::kYDir;
        if (kind == 2) {
            towards = face->plane().project(centre) - centre;
            towards.z = 0.0;
            if (towards.length() < 1e-6) continue;
        }
        const double a = face->plane().normal().angle(towards);
        if (std::fabs(a + 1e-10) < Volumod::kHalfPi) first.Add(face);
        else if (std::fabs(a - 1e-10) > Volumod::kHalfPi) second.Add(face);
    }
    body->transform(toWall.inverse());
    return true;
}
