// The wall adapter's sorting of solid faces by wall side: against a component's edges,
// or by direction alone (also for components reshaped by sweeps or body modifiers).
#include "ZevaQuantitiesDb/ZevaIfWall.h"

#include "WallAdapterSupport.h"

#include <cmath>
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
    const double d = face->plane().dist(p);
    // A centre within 2e-6 of the plane is taken as it is.
    if (std::fabs(std::fabs(d) - 1e-6) > 1e-6) p = face->plane().project(p);
    return KvGePlane(KvGePoint3d(p), KvGeVector3d(face->plane().normal()));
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

void facesOnEdge(const Volumod::Body& body, const KvGeLineSeg3d& edge, const KvGeVector3d& normal,
                 const KvGeTol& tol, QzArray<Volumod::Face*>& list) {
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
                    if (w.isEqualTo(n, tol) && wallsupport::liesOn(left, plane, tol))
                        first.Add(face);
                    else if (w.isEqualTo(-n, tol) && wallsupport::liesOn(right, plane, tol))
                        second.Add(face);
                    continue;
                }
                // Reshaped components: facing the side and nearer to its edge.
                const KvGePoint3d c = plane.pointOnPlane();
                const double toLeft = left.distanceTo(c), toRight = right.distanceTo(c);
                if (std::fabs(w.angleTo(n) + 1e-10) < Volumod::kHalfPi && toLeft < toRight)
                    first.Add(face);
                else if (std::fabs(w.angleTo(-n) + 1e-10) < Volumod::kHalfPi && toRight < toLeft)
                    second.Add(face);
            }
        } catch (...) {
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
        if (std::fabs(a + 1e-10) < Volumod::kHalfPi)
            first.Add(face);
        else if (std::fabs(a - 1e-10) > Volumod::kHalfPi)
            second.Add(face);
    }
    body->transform(toWall.inverse());
    return true;
}
