// The wall adapter's areas: per component its left, middle and right area and height
// (against its edges, or by face direction for swept components), the component table
// with the front areas, one side of the whole wall, and the wall's middle area.
#include "ZevaQuantitiesDb/ZevaIfWall.h"

#include "core/ZevaQntLists.h"
#include "AdapterHostQuery.h"
#include "RoofSupport.h"
#include "WallAdapterSupport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

using wallsupport::StyleRead;

namespace {

double facesArea(const QzArray<Volumod::Face*>& faces) {
    double a = 0.0;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) a += faces[i]->area();
    return a;
}

// The faces of a curved wall's side on its arc: each on its own radius, or all on `radius`.
double facesAreaOnArc(const QzArray<Volumod::Face*>& faces, const KvGePoint3d& centre, double radius = 0.0) {
    double a = 0.0;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) a += wallsupport::onArc(faces[i], centre, radius).area;
    return a;
}

// Areas and heights of the three face sets of a component measure.
void measureSets(const QzArray<Volumod::Face*>& left, const QzArray<Volumod::Face*>& middle,
                 const QzArray<Volumod::Face*>& right, double& leftArea, double& middleArea, double& rightArea,
                 double& leftHeight, double& middleHeight, double& rightHeight) {
    const QzArray<Volumod::Face*>* sets[3] = {&left, &middle, &right};
    double* areas[3] = {&leftArea, &middleArea, &rightArea};
    double* heights[3] = {&leftHeight, &middleHeight, &rightHeight};
    for (int i = 0; i < 3; ++i) {
        *areas[i] = facesArea(*sets[i]);
        (void)ZevaIfWall::getMaximumHeight(*sets[i], *heights[i]); // no faces: height 0 with area 0
    }
}

// Whether the vector faces the direction: |angle + eps| below a right angle.
bool faces(const Volumod::Vector3d& v, const Volumod::Vector3d& direction, double eps = 1e-10) {
    return std::fabs(v.angle(direction) + eps) < Volumod::kHalfPi;
}

// The bounding box of a body with ten times the modeler's epsilon.
Volumod::Interval3d box(const Volumod::Body& body) { return body.interval(10.0 * Volumod::gEpsAbs); }

double heightOf(const Volumod::Body& body) {
    const Volumod::Interval3d b = box(body);
    return body.isNull() || b.isEmpty() ? 0.0 : b.upper().z - b.lower().z;
}

// The sweep measures' start: the body in wall coordinates and its height; 3 without wall
// or body, 2 for a wall of another segment kind.
Korv::ErrorStatus sweepCopy(const QelDbWall* wall, const Volumod::Body* body, int kind, Volumod::Body& local,
                            double& height) {
    if (wall == nullptr || body == nullptr) return Korv::eBadInput;
    if (wall->baselineKind() != kind) return Korv::eNotApplicable;
    local = *body;
    local.transform(Volumod::Transf3d(wall->worldToWall()));
    height = heightOf(local);
    return Korv::eOk;
}

bool anySwept(const QelDbWall* wall) { return !wallsupport::sweptComponents(wall).empty(); }

} // namespace

bool ZevaIfWall::middleFaces(const Volumod::Body& body, const KvGePoint3d& at, const KvGeVector3d& n,
                             Volumod::Body& cut, QzArray<Volumod::Face*>& list) {
    const KvGeTol tol(1e-6, 1e-6);
    cut = body;
    // Cut beside the origin, moved by whole metres: far from it (site coordinates) the cut
    // through a wall ending on a curved wall's fine chords failed and the middle was lost.
    const Volumod::Point3d corner = cut.interval().lower();
    const KvGeVector3d shift = QzDbBodyUtils::homeShift(KvGePoint3d(corner.x, corner.y, corner.z));
    const Volumod::Vector3d home(shift.x, shift.y, shift.z);
    cut.translate(home);
    if (!sectionBody(cut, Volumod::Plane(Volumod::Point3d(at) + home, Volumod::Vector3d(n)))) {
        cut.init(true);
        return false;
    }
    cut.translate(-home);
    for (Volumod::Face* f = cut.faceList(); f != nullptr; f = f->next())
        if (KvGeVector3d(f->plane().normal()).isEqualTo(n, tol)) list.Add(f);
    return true;
}

Korv::ErrorStatus ZevaIfWall::getLinearAreaSweep(QelDbWall* wall, Volumod::Body* body, double& leftArea,
                                                 double& middleArea, double& rightArea, double& height) {
    Volumod::Body local;
    if (Korv::ErrorStatus es = sweepCopy(wall, body, 1, local, height); es != Korv::eOk) return es;
    leftArea = middleArea = rightArea = 0.0;
    const Volumod::Vector3d y = Volumod::Vector3d::kYDir;
    for (Volumod::Face* f = local.faceList(); f != nullptr; f = f->next()) {
        if (faces(f->plane().normal(), y, 1e-6)) leftArea += f->area();
        else if (faces(f->plane().normal(), -y, 1e-6)) rightArea += f->area();
    }
    const Volumod::Plane half(box(local).mid(), y);
    try {
        local.section(half, Volumod::keepInputBodiesWhenBooleanOperationsFail());
    } catch (...) {
        // Without the middle cut there is no middle area: the sides stay, the take-off names the rest.
        return Korv::eModelerFailed;
    }
    for (Volumod::Face* f = local.faceList(); f != nullptr; f = f->next())
        if (f->plane().isEqual(half)) middleArea += f->area();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getLinearArea(QelDbWall* wall, Volumod::Body* body, const KvGeLineSeg3d& leftEdge,
                                            const KvGeLineSeg3d& rightEdge, double& leftArea, double& middleArea,
                                            double& rightArea, double& leftHeight, double& middleHeight,
                                            double& rightHeight) {
    leftArea = middleArea = rightArea = 0.0;
    if (wall == nullptr || body == nullptr) return Korv::eBadInput;
    if (wall->baselineKind() != 1) return Korv::eNotApplicable;
    const KvGeTol tol(1e-6, 1e-6);
    const KvGeVector3d nL = leftEdge.direction().perpVector().normal(), nR = -nL;
    QzArray<Volumod::Face*> left, middle, right;
    wallsupport::facesOnEdge(*body, leftEdge, nL, tol, left);
    wallsupport::facesOnEdge(*body, rightEdge, nR, tol, right);
    KvGePoint3d mL = wallsupport::midpoint(leftEdge), mR = wallsupport::midpoint(rightEdge);
    // What reaches beyond an edge line counts for that side. A body with no vertex beyond
    // the line would be cut away whole: the cut is not made. A cut the modeler refuses leaves
    // that side without what lies beyond, which the status says.
    Volumod::Body beyondRight, beyondLeft;
    bool beyondCut = true;
    auto beyond = [&](const KvGePoint3d& at, const KvGeVector3d& normal, const KvGeVector3d& side, Volumod::Body& part,
                      QzArray<Volumod::Face*>& list) {
        const Volumod::Plane plane{Volumod::Point3d(at), Volumod::Vector3d(normal)};
        bool reaches = false;
        for (const Volumod::Vertex* v = body->vertexList(); v != nullptr && !reaches; v = v->next())
            reaches = plane.dist(v->point()) < -Volumod::gEpsAbs;
        part = *body;
        if (!reaches) return;
        if (!sectionBody(part, plane)) {
            beyondCut = false;
            return;
        }
        for (Volumod::Face* f = part.faceList(); f != nullptr; f = f->next())
            if (faces(f->plane().normal(), Volumod::Vector3d(side))) zq::addOnce(list, f);
    };
    beyond(mR, nL, nR, beyondRight, right);
    beyond(mL, nR, nL, beyondLeft, left);
    // A side cut back from its edge line is looked for from outside, on the body.
    if (left.GetSize() == 0) {
        const KvGeLineSeg3d moved = wallsupport::edgeMovedOntoBody(*body, leftEdge, nL);
        wallsupport::facesOnEdge(*body, moved, nL, tol, left);
        mL = wallsupport::midpoint(moved);
    }
    if (right.GetSize() == 0) {
        const KvGeLineSeg3d moved = wallsupport::edgeMovedOntoBody(*body, rightEdge, nR);
        wallsupport::facesOnEdge(*body, moved, nR, tol, right);
        mR = wallsupport::midpoint(moved);
    }
    if (left.GetSize() == 0 || right.GetSize() == 0) {
        // Measured by face direction alone. Wall and body are there and the wall is straight, so
        // the sweep's only failure is a middle cut the modeler refused: the sides it measured stay
        // and the failure is passed on, as a refused cut here is.
        double h = 0.0;
        const Korv::ErrorStatus swept = getLinearAreaSweep(wall, body, leftArea, middleArea, rightArea, h);
        leftHeight = middleHeight = rightHeight = h;
        return beyondCut && swept == Korv::eOk ? Korv::eOk : Korv::eModelerFailed;
    }
    Volumod::Body half;
    const bool cut =
        middleFaces(*body, KvGePoint3d((mL.x + mR.x) / 2, (mL.y + mR.y) / 2, (mL.z + mR.z) / 2), nL, half, middle);
    measureSets(left, middle, right, leftArea, middleArea, rightArea, leftHeight, middleHeight, rightHeight);
    // Without the middle cut the middle area is 0: the sides are kept and the failure named.
    return cut && beyondCut ? Korv::eOk : Korv::eModelerFailed;
}

void ZevaIfWall::arcMiddleFaces(Volumod::Body& body, const QzArray<Volumod::Face*>& convex, const KvGePoint3d& centre,
                                double width, QzArray<Volumod::Face*>& middle) {
    const KvGeTol tol(1e-6, 1e-6);
    // Each convex face's plane moved half the width towards the centre cuts.
    for (INT_PTR i = 0; i < convex.GetSize(); ++i) {
        const KvGePoint3d c = wallsupport::facePlane(convex[i]).pointOnPlane();
        const KvGeVector3d u = KvGeVector3d(centre.x - c.x, centre.y - c.y, 0.0).normal(tol);
        (void)sectionBody(body, Volumod::Plane(Volumod::Point3d(c + u * (width / 2.0)), Volumod::Vector3d(-u)));
    }
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const KvGePlane plane = wallsupport::facePlane(f);
        const KvGeVector3d n = plane.normal().normal(tol);
        if (!wallsupport::isVertical(n)) continue;
        const KvGePoint3d c = plane.pointOnPlane();
        const KvGeVector3d out = KvGeVector3d(c.x - centre.x, c.y - centre.y, 0.0).normal(tol);
        if (n.isEqualTo(out, tol) || n.angleTo(out) < wallsupport::kFacetAngle) middle.Add(f);
    }
}

bool ZevaIfWall::arcMiddle(const Volumod::Body& body, const KvGePoint3d& worldCentre, double width, double meanRadius,
                           double& area, double& length) {
    area = length = 0.0;
    if (body.isNull()) return false;
    // Beside the origin, moved by whole metres, as the component measure cuts.
    Volumod::Body home(body);
    const Volumod::Point3d corner = home.interval().lower();
    const KvGeVector3d shift = QzDbBodyUtils::homeShift(KvGePoint3d(corner.x, corner.y, corner.z));
    home.translate(Volumod::Vector3d(shift.x, shift.y, shift.z));
    const KvGePoint3d centre = worldCentre + shift;
    QzArray<Volumod::Face*> convex, middle;
    for (Volumod::Face* f = home.faceList(); f != nullptr; f = f->next())
        if (wallsupport::radialSide(f, centre, true, false, KvGeTol(1e-6, 1e-6)) == 1) convex.Add(f);
    arcMiddleFaces(home, convex, centre, width, middle);
    for (INT_PTR i = 0; i < middle.GetSize(); ++i) {
        const wallsupport::ArcFace on = wallsupport::onArc(middle[i], centre, meanRadius);
        area += on.area;
        length += on.length;
    }
    return middle.GetSize() > 0;
}

void ZevaIfWall::arcRadii(QelDbWall* wall, int left, int right, double& meanRadius, double& width) {
    meanRadius = width = 0.0;
    std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(false));
    if (arc == nullptr) return;
    KvGePoint3d local = arc->center();
    local.transformBy(wall->worldToWall());
    const KvGePoint2d centre(local.x, local.y);
    KvGePoint2d ls, le, rs, re;
    if (getComponentPoints(wall, left, true, ls, le) != Korv::eOk) return;
    if (getComponentPoints(wall, right, false, rs, re) != Korv::eOk) return;
    meanRadius = (centre.distanceTo(ls) + centre.distanceTo(rs)) / 2.0;
    width = std::fabs(centre.distanceTo(ls) - centre.distanceTo(rs));
}

Korv::ErrorStatus ZevaIfWall::getArcArea(QelDbWall* wall, Volumod::Body* body, const KvGePoint3d& worldCentre,
                                         const double& width, const double& meanRadius, double& leftArea,
                                         double& middleArea, double& rightArea, double& leftHeight,
                                         double& middleHeight, double& rightHeight, bool rightEdge, bool leftEdge) {
    leftArea = middleArea = rightArea = 0.0;
    if (wall == nullptr || body == nullptr) return Korv::eBadInput;
    if (wall->baselineKind() != 2) return Korv::eNotApplicable;
    const KvGeTol tol(1e-6, 1e-6);
    // Measured beside the origin, moved by whole metres: far from it (site coordinates) the cuts
    // that find the middle surface left the body whole and its convex side was taken for the
    // middle (31.50 for 31.45 on a wall 2.84 high at (3500000, 5400000)).
    Volumod::Body home(*body);
    const Volumod::Point3d corner = home.interval().lower();
    const KvGeVector3d shift = QzDbBodyUtils::homeShift(KvGePoint3d(corner.x, corner.y, corner.z));
    home.translate(Volumod::Vector3d(shift.x, shift.y, shift.z));
    body = &home;
    const KvGePoint3d centre = worldCentre + shift;
    QzArray<Volumod::Face*> left, middle, right;
    auto radial = [&](const KvGePoint3d& c) { return KvGeVector3d(c.x - centre.x, c.y - centre.y, 0.0).normal(tol); };
    for (Volumod::Face* f = body->faceList(); f != nullptr; f = f->next()) {
        const KvGePlane plane = wallsupport::facePlane(f);
        const KvGeVector3d b = plane.normal().normal(tol);
        if (!wallsupport::isVertical(b)) continue;
        const KvGePoint3d c = plane.pointOnPlane();
        const KvGeVector3d a = radial(c);
        const double phi = a.angleTo(b), distance = centre.distanceTo(c);
        if (b.isEqualTo(a, tol) || (rightEdge && phi < wallsupport::kFacetAngle)) left.Add(f);
        else if ((-b).isEqualTo(a, tol) || (leftEdge && a.angleTo(-b) < wallsupport::kFacetAngle)) right.Add(f);
        // An end face stands square to the radius. Its normal, taken from corners at site
        // coordinates, strays from the right angle by some 1e-9, so the margin is 1e-6: with
        // 1e-10 the ends of a turned wall far out fell to its convex side, and their cuts took
        // two facets off the middle (22.03 for 22.15).
        else if (b.angleTo(a) > Volumod::kHalfPi + 1e-6 && distance < meanRadius) right.Add(f);
        else if (b.angleTo(a) < Volumod::kHalfPi - 1e-6 && distance > meanRadius) left.Add(f);
    }
    Volumod::Body inner(*body);
    arcMiddleFaces(inner, left, centre, width, middle);
    measureSets(left, middle, right, leftArea, middleArea, rightArea, leftHeight, middleHeight, rightHeight);
    // The sides on their arcs, the middle on the ply's middle radius (its cut facets stand
    // inside that arc, at the angles of the convex side's corners).
    leftArea = facesAreaOnArc(left, centre);
    rightArea = facesAreaOnArc(right, centre);
    middleArea = facesAreaOnArc(middle, centre, meanRadius);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getArcAreaSweep(QelDbWall* wall, Volumod::Body* body, double& leftArea,
                                              double& middleArea, double& rightArea, double& height) {
    Volumod::Body local;
    if (Korv::ErrorStatus es = sweepCopy(wall, body, 2, local, height); es != Korv::eOk) return es;
    Volumod::Point3d s;
    if (std::unique_ptr<KvGeCircArc3d> arc{wall->getArc(true)}) s = Volumod::Point3d(arc->center());
    leftArea = middleArea = rightArea = 0.0;
    for (Volumod::Face* f = local.faceList(); f != nullptr; f = f->next()) {
        Volumod::Vector3d v = f->plane().project(s) - s;
        v.z = 0.0;
        if (v.length() < 1e-6) continue;
        const double a = f->plane().normal().angle(v);
        if (std::fabs(a + 1e-10) < Volumod::kHalfPi) leftArea += wallsupport::onArc(f, KvGePoint3d(s.x, s.y, s.z)).area;
        else if (std::fabs(a - 1e-10) > Volumod::kHalfPi)
            rightArea += wallsupport::onArc(f, KvGePoint3d(s.x, s.y, s.z)).area;
    }
    // The middle radius: half-way between the body's nearest and farthest points.
    const Volumod::Interval3d b = box(local);
    if (local.isNull() || b.isEmpty()) return Korv::eOk;
    s.z = b.mid().z;
    const Volumod::Point3d p1 = local.closestPointOnBody(s);
    Volumod::Vector3d u = p1 - s;
    u.z = 0.0;
    u.normalize();
    const Volumod::Point3d p2 = local.closestPointOnBody(s + u * (10.0 * b.length()));
    Volumod::Point3d m((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0.0);
    s.z = 0.0;
    u = u * s.dist(m);
    // Fifty cuts leave the part inside a regular 50-gon drawn around the middle radius.
    std::vector<Volumod::Plane> planes;
    bool everyCut = true;
    const Volumod::Transf3d turn =
        Volumod::Transf3d::rotation(Volumod::Line3d(s, Volumod::Vector3d::kZDir), Volumod::kPi / 25.0);
    for (int i = 0; i < 50; ++i) {
        u = turn * u;
        const Volumod::Plane plane(s + u, u);
        try {
            const double before = local.volume();
            local.section(plane, Volumod::keepInputBodiesWhenBooleanOperationsFail());
            if (std::fabs(local.volume() - before) >= 1e-6) planes.push_back(plane);
        } catch (...) {
            // A lost cut leaves its face out of the middle area: the area found is kept and named.
            everyCut = false;
        }
    }
    // The cut faces touch the middle circle: each counts on it.
    for (Volumod::Face* f = local.faceList(); f != nullptr; f = f->next())
        for (const Volumod::Plane& p : planes)
            if (f->plane().isEqual(p)) middleArea += wallsupport::onArc(f, KvGePoint3d(s.x, s.y, s.z), u.length()).area;
    return everyCut ? Korv::eOk : Korv::eModelerFailed;
}

Korv::ErrorStatus ZevaIfWall::getFrontArea(const Volumod::Plane& startPlane, const Volumod::Plane& endPlane,
                                           Volumod::Body* body, double& startArea, double& endArea) {
    startArea = endArea = 0.0;
    if (body == nullptr) return Korv::eBadInput;
    // A face is on an end's plane by its corners and its normal within 1e-8, not by the plane
    // constants: far from the origin (site coordinates) a face's normal is off in its last digits,
    // its constant by that times the distance, and the ends came out 0.
    auto on = [](const Volumod::Face& f, const Volumod::Plane& p) {
        return f.plane().normal().dot(p.normal()) > 0.0 && qzroof::onSectionPlane(f, p, 1e-8);
    };
    for (Volumod::Face* f = body->faceList(); f != nullptr; f = f->next()) {
        if (on(*f, startPlane)) startArea += f->area();
        else if (on(*f, endPlane)) endArea += f->area();
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getArea(double& area, double& height, bool side, bool flagR) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    area = height = 0.0;
    if (mObject == nullptr) return Korv::eDataMissing;
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr) return Korv::eWrongClass;
    int rightmost = -1, leftmost = -1;
    {
        StyleRead style(wall);
        if (style.status() != Korv::eOk) return style.status();
        (void)wall->outermostComponents(0.0, rightmost, leftmost);
    }
    const int kind = wall->baselineKind();
    std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(false));
    if (kind == 2 && arc == nullptr) return Korv::eBadInput;
    const KvGeVector3d n = wall->normal();
    // A curved wall's first side is the one its arc's reversed tangent turns to (its right as the
    // host runs arcs along the wall: the convex side of a wall turning left, the concave one of a
    // wall turning right); it is the outer face of the component on that edge of the wall.
    bool firstIsLeft = true, firstConvex = true;
    if (kind == 2) {
        const KvGePoint3d s = wall->startPoint(), m = wall->midPoint(), e = wall->endPoint();
        const bool leftConvex = n.dotProduct((m - s).crossProduct(e - m)) < 0.0;
        const double mid = (arc->startAng() + arc->endAng()) / 2.0;
        firstConvex = n.crossProduct(-arc->tangentAt(mid)).dotProduct(arc->evalPoint(mid) - arc->center()) > 0.0;
        firstIsLeft = firstConvex == leftConvex;
    }
    const int chosen = side == firstIsLeft ? leftmost : rightmost;
    wallsupport::OwnedBodies owned;
    QzArray<Volumod::Body*>& bodies = owned.list;
    const KvArray<int>& numbers = owned.numbers;
    if (!componentsWithoutOpenings(owned.list, owned.numbers, flagR, true, true)) return Korv::eBadInput;
    // The host's clean-up has cut the T's between straight walls; those with a curved wall are cut
    // here, as for the plies, so that the wall's side and its plies agree.
    std::vector<Volumod::Body> tools;
    (void)cutByWallsRunInto(wall, owned.list, false, &tools); // a refused cut leaves that body whole
    Volumod::Body all;
    try {
        if (anySwept(wall)) wallsupport::uniteInto(all, bodies);
        else wallsupport::uniteInto(all, bodies, &numbers, chosen);
    } catch (...) {
        return Korv::eModelerFailed;
    }
    QzDbBodyUtils::killBodyArray(bodies);
    if (anySwept(wall)) {
        // Reshaped components: the whole wall by face direction.
        double l = 0, m = 0, r = 0;
        const Korv::ErrorStatus es =
            kind == 2 ? getArcAreaSweep(wall, &all, l, m, r, height) : getLinearAreaSweep(wall, &all, l, m, r, height);
        area = side ? l : r;
        return es;
    }
    const KvGeTol& tol = KvGeContext::gTol;
    const KvGeTol radialTol(1e-6, 1e-6);
    QzArray<Volumod::Face*> sides[2]; // left, right
    double sideArea[2] = {0, 0}, sideHeight[2] = {0, 0};
    for (Volumod::Face* f = all.faceList(); f != nullptr; f = f->next()) {
        int s = -1;
        if (kind == 2) {
            // Sorted about the centre as the plies are: a facet cut short at a T keeps its plane
            // but not its middle, so the tangent where its box is no longer runs square to it.
            const int radial = wallsupport::radialSide(f, arc->center(), true, true, radialTol);
            if (radial != 0) s = (radial == 1) == firstConvex ? 0 : 1;
        } else {
            const KvGeVector3d d = n.crossProduct(wall->endPoint() - wall->startPoint()).normal();
            const KvGeVector3d normal(f->plane().normal());
            s = normal.isCodirectionalTo(d, tol) ? 0 : (normal.isParallelTo(d, tol) ? 1 : -1);
        }
        if (s < 0) continue;
        sides[s].Add(f);
        sideArea[s] += kind == 2 ? wallsupport::onArc(f, arc->center()).area : f->area();
        const Volumod::Interval3d fb = f->interval();
        sideHeight[s] = std::max(sideHeight[s], fb.upper().z - fb.lower().z);
    }
    // Faces next to a side's faces that touch no face of the other side belong to it too
    // (recesses and projections); tops, bottoms, ends and through reveals to neither.
    QzArray<Volumod::Face*> neighbours[2];
    for (int s = 0; s < 2; ++s)
        for (INT_PTR i = 0; i < sides[s].GetSize(); ++i) {
            const Volumod::Edge* first = sides[s][i]->edgeLoop();
            for (const Volumod::Edge* e = first; e != nullptr;) {
                Volumod::Face* other = e->partner() != nullptr ? e->partner()->face() : nullptr;
                bool own = false;
                for (INT_PTR k = 0; k < sides[s].GetSize() && !own; ++k) own = sides[s][k] == other;
                if (other != nullptr && !own) zq::addOnce(neighbours[s], other);
                e = e->next();
                if (e == first) break;
            }
        }
    // A face the cut by a wall run into left is the wall's end there, however many facets it
    // has (the face of a curved wall is cut on fine chords): it counts for neither side. The
    // faces share their corners, so each corner is put to each tool once; a corner more than
    // 1e-5 outside a tool's box is more than 1e-6 off the tool without asking the modeler.
    std::vector<Volumod::Interval3d> toolBoxes;
    for (const Volumod::Body& tool : tools) toolBoxes.push_back(tool.interval(1e-5));
    std::vector<std::map<const Volumod::Vertex*, bool>> cornerOnTool(tools.size());
    auto onTool = [&](size_t t, const Volumod::Edge* e) {
        const auto [at, fresh] = cornerOnTool[t].emplace(e->vertex(), false);
        if (fresh) {
            const Volumod::Point3d p = e->point();
            const bool near = toolBoxes[t].isEmpty() || toolBoxes[t].contains(p, 0.0);
            at->second = near && tools[t].closestPointOnBody(p).dist(p) <= 1e-6;
        }
        return at->second;
    };
    auto endOfJoint = [&](const Volumod::Face* f) {
        for (size_t t = 0; t < tools.size(); ++t) {
            bool on = true;
            const Volumod::Edge* first = f->edgeLoop();
            for (const Volumod::Edge* e = first; e != nullptr && on;) {
                on = onTool(t, e);
                e = e->next();
                if (e == first) break;
            }
            if (on) return true;
        }
        return false;
    };
    for (int s = 0; s < 2; ++s)
        for (INT_PTR i = 0; i < neighbours[s].GetSize(); ++i) {
            bool both = false;
            for (INT_PTR k = 0; k < neighbours[1 - s].GetSize() && !both; ++k)
                both = neighbours[1 - s][k] == neighbours[s][i];
            if (!both && !endOfJoint(neighbours[s][i])) sideArea[s] += neighbours[s][i]->area();
        }
    area = side ? sideArea[0] : sideArea[1];
    height = side ? sideHeight[0] : sideHeight[1];
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getArea(KvDbObject* object, double* const leftArea, double* const middleArea,
                                      double* const rightArea, double* const startFront, double* const endFront,
                                      double* const leftHeight, double* const middleHeight, double* const rightHeight,
                                      bool flagR) {
    wallsupport::OwnedBodies owned;
    QzArray<Volumod::Body*>& bodies = owned.list;
    const KvArray<int>& numbers = owned.numbers;
    if (Korv::ErrorStatus es =
            trimmedBodiesOf(object, BodyVariant::kWithoutOpenings2, flagR, owned.list, owned.numbers);
        es != Korv::eOk)
        return es;
    auto* wall = QelDbWall::cast(object);
    // Each result goes to its component's entry; components beyond the tables are not measured.
    auto component = [&](INT_PTR k) {
        const int c = k < numbers.length() ? numbers[static_cast<int>(k)] : -1;
        return c >= 0 && c < kMaxComponents ? c : -1;
    };
    const int kind = wall->baselineKind();
    if (kind != 1 && kind != 2) return Korv::eNotApplicable;
    const std::vector<int> swept = wallsupport::sweptComponents(wall);
    auto isSwept = [&](int c) { return std::find(swept.begin(), swept.end(), c) != swept.end(); };
    Korv::ErrorStatus result = Korv::eOk;
    std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(false));
    if (kind == 2 && arc == nullptr) return Korv::eDataMissing;
    {
        StyleRead style(wall);
        if (style.status() != Korv::eOk) return style.status();
        const KvGeMatrix3d ecs = wall->getEcs();
        int rightmost = -1, leftmost = -1;
        (void)wall->outermostComponents(0.0, rightmost, leftmost);
        const bool single = bodies.GetSize() == 1;
        try {
            for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
                const int c = component(k);
                if (c < 0) continue;
                if (isSwept(c)) {
                    zeva::keepFirstFailure(result, kind == 1
                                                       ? getLinearAreaSweep(wall, bodies[k], leftArea[c], middleArea[c],
                                                                            rightArea[c], middleHeight[c])
                                                       : getArcAreaSweep(wall, bodies[k], leftArea[c], middleArea[c],
                                                                         rightArea[c], middleHeight[c]));
                    leftHeight[c] = rightHeight[c] = middleHeight[c];
                    continue;
                }
                KvGePoint2d ls, le, rs, re;
                (void)getComponentPoints(wall, c, true, ls, le);  // c is one of the wall's components
                (void)getComponentPoints(wall, c, false, rs, re); // c is one of the wall's components
                if (kind == 1) {
                    zeva::keepFirstFailure(result,
                                           getLinearArea(wall, bodies[k], wallsupport::edgeLine(ls, le, ecs),
                                                         wallsupport::edgeLine(rs, re, ecs), leftArea[c], middleArea[c],
                                                         rightArea[c], leftHeight[c], middleHeight[c], rightHeight[c]));
                    continue;
                }
                KvGePoint3d local = arc->center();
                local.transformBy(wall->worldToWall());
                const KvGePoint2d centre2(local.x, local.y);
                const double meanRadius = (centre2.distanceTo(ls) + centre2.distanceTo(rs)) / 2.0;
                double width = 0.0;
                (void)getPlyWidth(wall, style.style(), c, width, false); // c is one of the wall's components
                zeva::keepFirstFailure(result,
                                       getArcArea(wall, bodies[k], arc->center(), width, meanRadius, leftArea[c],
                                                  middleArea[c], rightArea[c], leftHeight[c], middleHeight[c],
                                                  rightHeight[c], single || c == rightmost, single || c == leftmost));
            }
        } catch (...) {
            // The components not yet measured keep 0: the take-off names the wall's area as missing.
            zeva::keepFirstFailure(result, Korv::eModelerFailed);
        }
    }
    // The front faces: in the planes through the wall's ends, facing out of the wall.
    Volumod::Plane startPlane, endPlane;
    if (kind == 1) {
        const Volumod::Vector3d dir(wall->direction());
        startPlane = Volumod::Plane(Volumod::Point3d(wall->startPoint()), -dir);
        endPlane = Volumod::Plane(Volumod::Point3d(wall->endPoint()), dir);
    } else {
        // The exact tangents at the ends: directions sampled from the arc lie half a
        // sample step off and would match no end face.
        const KvGePoint3d centre = arc->center(), inside = wall->midPoint();
        auto outward = [&](const KvGePoint3d& end) {
            KvGeVector3d t = KvGeVector3d(0, 0, 1).crossProduct(end - centre).normal();
            return t.dotProduct(inside - end) > 0.0 ? -t : t;
        };
        startPlane =
            Volumod::Plane(Volumod::Point3d(wall->startPoint()), Volumod::Vector3d(outward(wall->startPoint())));
        endPlane = Volumod::Plane(Volumod::Point3d(wall->endPoint()), Volumod::Vector3d(outward(wall->endPoint())));
    }
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
        const int c = component(k);
        if (c >= 0)
            (void)getFrontArea(startPlane, endPlane, bodies[k], startFront[c],
                               endFront[c]); // a body without end faces has no front area
    }
    return result;
}

Korv::ErrorStatus ZevaIfWall::jointMiddle(QelDbWall* wall, bool flagR, double& area, double& length) {
    area = length = 0.0;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    int rightmost = -1, leftmost = -1;
    {
        StyleRead style(wall);
        if (style.status() != Korv::eOk) return style.status();
        (void)wall->outermostComponents(0.0, rightmost, leftmost);
    }
    std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(false));
    if (arc == nullptr) return Korv::eDataMissing;
    double meanRadius = 0, width = 0;
    arcRadii(wall, leftmost, rightmost, meanRadius, width);
    // The record asks for the middle's area and then for its length: while the cache is on the
    // second finds the bodies trimmed at the joint and united by the first.
    const JnCacheData key(wall->objectId(), wallsupport::cacheText(L"jointMiddle", {{flagR, L"_r"}}));
    Volumod::Body united;
    if (!qzadapters::lookupBody(mBodyCache, key, united)) {
        wallsupport::OwnedBodies owned;
        if (Korv::ErrorStatus es =
                trimmedBodiesOf(wall, BodyVariant::kWithoutOpenings, flagR, owned.list, owned.numbers);
            es != Korv::eOk)
            return es;
        try {
            wallsupport::uniteInto(united, owned.list);
        } catch (...) {
            return Korv::eModelerFailed;
        }
        qzadapters::storeBody(mBodyCache, key, united);
    }
    try {
        (void)arcMiddle(united, arc->center(), width, meanRadius, area, length); // none: 0
    } catch (...) {
        area = length = 0.0;
        return Korv::eModelerFailed;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getMiddleArea(const KvDbObject* object, double& area, bool flagR, bool flagS) {
    if (object == nullptr) return Korv::eBadInput;
    const auto* wall = QelDbWall::cast(object);
    if (wall == nullptr) return Korv::eWrongClass;
    MeasuredObject measured(*this, object);
    if (wall->baselineKind() == 2 && runsIntoCurvedJoint(wall)) {
        // Cut at a T the sides' mean is not the middle: the middle surface itself is measured.
        double length = 0;
        return jointMiddle(const_cast<QelDbWall*>(wall), flagR, area,
                           length); // no middle surface: 0, the record takes its largest ply then
    }
    if (wall->baselineKind() == 2) {
        double left = 0, right = 0, h = 0;
        (void)getArea(left, h, true, flagR);   // the larger side is taken; each side's failure is taken at the record
        (void)getArea(right, h, false, flagR); // as above
        area = (left + right) / 2.0;
        return Korv::eOk;
    }
    area = 0.0;
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    QzTolerance tolerance(working, 1e-5, 1e-6, 1e-5);
    wallsupport::OwnedBodies owned;
    QzArray<Volumod::Body*>& bodies = owned.list;
    if (!componentsWithoutOpenings2(bodies, owned.numbers, flagR, flagS, true, true)) return Korv::eModelerFailed;
    // The T's with a curved wall, which the host's clean-up leaves whole, as the sides have them.
    (void)cutByWallsRunInto(const_cast<QelDbWall*>(wall), bodies, false); // a refused cut leaves that body whole
    QzTolerance fine(working, 1e-6, 1e-6, 1e-10);
    Volumod::Body all;
    try {
        wallsupport::uniteInto(all, bodies);
    } catch (...) {
        return Korv::eModelerFailed;
    }
    QzDbBodyUtils::killBodyArray(bodies);
    Volumod::Body wrap;
    if (getIfShrinkWrapBody(const_cast<QelDbWall*>(wall), wrap, false, false, false, false, false) != Korv::eOk)
        return Korv::eOk;
    const Volumod::Point3d m = Volumod::Transf3d(wall->getEcs()) * box(wrap).mid();
    const KvGeVector3d y = wall->yAxis();
    // A wall cut at a T with a curved wall is cut beside the origin, moved by whole metres: far
    // from it (site coordinates) the section through the fine chords of its end found no cap.
    const Volumod::Vector3d home = runsIntoCurvedJoint(wall) ? QzDbBodyUtils::homeShift(all) : Volumod::Vector3d();
    all.translate(home);
    if (!sectionBody(all, Volumod::Plane(m + home, Volumod::Vector3d(y)))) return Korv::eOk;
    for (Volumod::Face* f = all.faceList(); f != nullptr; f = f->next())
        if (KvGeVector3d(f->plane().normal()).isCodirectionalTo(y, KvGeContext::gTol)) area += f->area();
    return Korv::eOk;
}
