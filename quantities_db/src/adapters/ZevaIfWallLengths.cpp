// The wall adapter's lengths: per component along its sides and its middle, the plan
// lengths of the wall's outer edges, and the length along the baseline.
#include "ZevaQuantitiesDb/ZevaIfWall.h"

#include "WallAdapterSupport.h"

#include <algorithm>
#include <cmath>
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

// The distinct plan points of the first edge loop of every face, in face and loop order.
std::vector<KvGePoint2d> planPoints(const QzArray<Volumod::Face*>& faces, double tol) {
    std::vector<KvGePoint2d> points;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
        if (faces[i] == nullptr) continue;
        const Volumod::Edge* first = faces[i]->edgeLoop();
        for (const Volumod::Edge* e = first; e != nullptr;) {
            const Volumod::Point3d p = e->point();
            const KvGePoint2d q(p.x, p.y);
            bool known = false;
            for (const KvGePoint2d& k : points) known = known || k.distanceTo(q) <= tol;
            if (!known) points.push_back(q);
            e = e->next();
            if (e == first) break;
        }
    }
    return points;
}

// Positions of the points nearest to start and to end (the first of equals wins).
void nearest(const std::vector<KvGePoint2d>& points, const KvGePoint2d& start, const KvGePoint2d& end, size_t& a,
             size_t& b, bool stopWhenOn) {
    double da = 1e111, db = 1e111;
    for (size_t i = 0; i < points.size(); ++i) {
        const double ds = points[i].distanceTo(start), de = points[i].distanceTo(end);
        if (ds < da) {
            da = ds;
            a = i;
        }
        if (de < db) {
            db = de;
            b = i;
        }
        if (stopWhenOn && std::fabs(da - 1e-6) <= 1e-6 && std::fabs(db - 1e-6) <= 1e-6) break;
    }
}

// The extent of the body along the X axis of `toLocal` (the body itself is not changed).
double extentAlongX(const Volumod::Body& body, const KvGeMatrix3d& toLocal) {
    Volumod::Body local(body);
    local.transform(Volumod::Transf3d(toLocal));
    const Volumod::Interval3d box = local.interval(10.0 * Volumod::gEpsAbs);
    return box.isEmpty() ? 0.0 : box.upper().x - box.lower().x;
}

KvGePoint2d plan(const KvGePoint3d& p) { return KvGePoint2d(p.x, p.y); }

} // namespace

Korv::ErrorStatus ZevaIfWall::getLinearLength(const QzArray<Volumod::Face*>& faces, const KvGePoint2d& start,
                                              const KvGePoint2d& end, double& length) {
    length = 0.0;
    if (faces.GetSize() == 0) return Korv::eBadInput;
    const std::vector<KvGePoint2d> points = planPoints(faces, KvGeContext::gTol.equalPoint());
    if (points.empty()) return Korv::eBadInput;
    size_t a = 0, b = 0;
    nearest(points, start, end, a, b, false);
    length = points[a].distanceTo(points[b]);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getArcLength(const QzArray<Volumod::Face*>& faces, const KvGePoint2d& start,
                                           const KvGePoint2d& end, double& length) {
    length = 0.0;
    if (faces.GetSize() == 0) return Korv::eBadInput;
    const KvGeTol tol(1e-6, 1e-6);
    const std::vector<KvGePoint2d> points = planPoints(faces, KvGeContext::gTol.equalPoint());
    if (points.empty()) return Korv::eBadInput;
    size_t a = 0, b = 0;
    nearest(points, start, end, a, b, true);
    for (const KvGePoint2d& p : points) {
        if (p.distanceTo(points[a]) <= tol.equalPoint() || p.distanceTo(points[b]) <= tol.equalPoint()) continue;
        // A circle through fewer than three distinct points measures nothing.
        KvGeCircArc3d arc;
        if (arc.set(KvGePoint3d(points[a].x, points[a].y, 0), KvGePoint3d(p.x, p.y, 0),
                    KvGePoint3d(points[b].x, points[b].y, 0)))
            length = arc.length();
        break;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getLinearLength(QelDbWall* wall, Volumod::Body* body, const KvGeLineSeg3d& leftEdge,
                                              const KvGeLineSeg3d& rightEdge, double& left, double& middle,
                                              double& right) {
    left = right = 0.0;
    if (wall == nullptr || body == nullptr) return Korv::eBadInput;
    if (wall->baselineKind() != 1) return Korv::eNotApplicable;
    const KvGeTol tol(1e-6, 1e-6);
    const KvGeVector3d n = leftEdge.direction().perpVector().normal();
    QzArray<Volumod::Face*> leftFaces, rightFaces, middleList;
    KvGeLineSeg3d l(leftEdge), r(rightEdge);
    wallsupport::facesOnEdge(*body, l, n, tol, leftFaces);
    wallsupport::facesOnEdge(*body, r, -n, tol, rightFaces);
    // A side cut back from the style's edge is looked for from outside, on the body.
    if (leftFaces.GetSize() == 0) {
        l = wallsupport::edgeMovedOntoBody(*body, leftEdge, n);
        wallsupport::facesOnEdge(*body, l, n, tol, leftFaces);
    }
    if (rightFaces.GetSize() == 0) {
        r = wallsupport::edgeMovedOntoBody(*body, rightEdge, -n);
        wallsupport::facesOnEdge(*body, r, -n, tol, rightFaces);
    }
    // The middle: the cap of a cut half-way between the two edges.
    const KvGePoint3d lm = wallsupport::midpoint(l), rm = wallsupport::midpoint(r);
    Volumod::Body half;
    const bool cut =
        middleFaces(*body, KvGePoint3d((lm.x + rm.x) / 2, (lm.y + rm.y) / 2, (lm.z + rm.z) / 2), n, half, middleList);

    KvGePoint2d start = plan(wall->startPoint()), end = plan(wall->endPoint());
    if (wall->numSweepModifiers() > 0 || wall->numBodyModifiers() > 0) {
        // Reshaped components may reach beyond the baseline's ends.
        Volumod::Body wrap;
        if (getIfShrinkWrapBody(wall, wrap, false, false, false, false, false) == Korv::eOk && !wrap.isNull()) {
            const Volumod::Interval3d box = wrap.interval(10.0 * Volumod::gEpsAbs);
            KvGePoint3d s(box.lower().x, 0, 0), e(box.upper().x, 0, 0);
            s.transformBy(wall->getEcs());
            e.transformBy(wall->getEcs());
            start = plan(s);
            end = plan(e);
        }
    }
    (void)getLinearLength(leftFaces, start, end, left);    // no faces on a side: its length is 0
    (void)getLinearLength(rightFaces, start, end, right);  // no faces on a side: its length is 0
    (void)getLinearLength(middleList, start, end, middle); // no faces on a side: its length is 0
    // Without the middle cut the middle length is 0: the sides are kept and the failure named.
    return cut ? Korv::eOk : Korv::eModelerFailed;
}

Korv::ErrorStatus ZevaIfWall::getArcLength(QelDbWall* wall, Volumod::Body* body, const KvGePoint3d& centre,
                                           const double& width, double& convex, double& middle, double& concave,
                                           bool outermostRight, bool outermostLeft) {
    convex = concave = 0.0;
    if (wall == nullptr || body == nullptr) return Korv::eBadInput;
    if (wall->baselineKind() != 2) return Korv::eNotApplicable;
    (void)width;
    const KvGeTol tol(1e-6, 1e-6);
    QzArray<Volumod::Face*> outer, inner;
    for (Volumod::Face* f = body->faceList(); f != nullptr; f = f->next()) {
        const int side = wallsupport::radialSide(f, centre, outermostRight, outermostLeft, tol);
        if (side == 1) outer.Add(f);
        if (side == 2) inner.Add(f);
    }
    // Each side along its arc: its faces unrolled, the ends where a cut across the wall meets the
    // arc (a circle through the corners put a plane cut's corner, on a chord, onto the arc).
    for (INT_PTR i = 0; i < outer.GetSize(); ++i) convex += wallsupport::onArc(outer[i], centre).length;
    for (INT_PTR i = 0; i < inner.GetSize(); ++i) concave += wallsupport::onArc(inner[i], centre).length;
    // The middle of an annular component: concentric arcs grow with the radius, so the
    // arc half-way through the width is the mean of the two sides.
    middle = (convex + concave) / 2.0;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getLength(KvDbObject* object, double* left, double* middle, double* right, bool flagR) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    wallsupport::OwnedBodies owned;
    QzArray<Volumod::Body*>& bodies = owned.list;
    const KvArray<int>& numbers = owned.numbers;
    if (Korv::ErrorStatus es = trimmedBodiesOf(object, BodyVariant::kWithoutOpenings, flagR, owned.list, owned.numbers);
        es != Korv::eOk)
        return es;
    auto* wall = QelDbWall::cast(object);
    // Each result goes to its component's entry; components beyond the tables are not measured.
    auto component = [&](INT_PTR k) { return k < numbers.length() ? numbers[static_cast<int>(k)] : -1; };
    auto inTable = [](int c) { return c >= 0 && c < kMaxComponents; };
    Korv::ErrorStatus result = Korv::eOk;
    const int kind = wall->baselineKind();
    if (kind == 1) {
        StyleRead style(wall);
        if (style.status() != Korv::eOk) return style.status();
        const KvGeMatrix3d ecs = wall->getEcs();
        const std::vector<int> swept = wallsupport::sweptComponents(wall);
        try {
            for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
                const int c = component(k);
                if (!inTable(c)) continue;
                if (std::find(swept.begin(), swept.end(), c) != swept.end()) {
                    middle[c] = extentAlongX(*bodies[k], wall->worldToWall());
                    left[c] = right[c] = middle[c];
                    continue;
                }
                KvGePoint2d s, e;
                (void)getComponentPoints(wall, c, true, s, e); // c is one of the wall's components
                const KvGeLineSeg3d l = wallsupport::edgeLine(s, e, ecs);
                (void)getComponentPoints(wall, c, false, s, e); // c is one of the wall's components
                const KvGeLineSeg3d r = wallsupport::edgeLine(s, e, ecs);
                zeva::keepFirstFailure(result, getLinearLength(wall, bodies[k], l, r, left[c], middle[c], right[c]));
            }
        } catch (...) {
            // The components not yet measured keep 0: the take-off names the wall's length as missing.
            zeva::keepFirstFailure(result, Korv::eModelerFailed);
        }
        return result;
    }
    if (kind != 2) return Korv::eNotApplicable;
    std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(false));
    if (arc == nullptr) return Korv::eDataMissing;
    const KvGePoint3d centre = arc->center();
    StyleRead style(wall);
    if (style.status() != Korv::eOk) return style.status();
    int rightmost = -1, leftmost = -1;
    (void)wall->outermostComponents(0.0, rightmost, leftmost);
    const std::vector<int> sweeps = wallsupport::sweptComponents(wall, true, false);
    const std::vector<int> replaced = wallsupport::sweptComponents(wall, false, true);
    const bool single = bodies.GetSize() == 1, joint = runsIntoCurvedJoint(wall);
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
        const int c = component(k);
        if (!inTable(c)) continue;
        if (std::find(sweeps.begin(), sweeps.end(), c) != sweeps.end()) {
            middle[c] = wall->length();
            left[c] = right[c] = middle[c];
            continue;
        }
        if (std::find(replaced.begin(), replaced.end(), c) != replaced.end()) {
            middle[c] = extentAlongX(*bodies[k], KvGeMatrix3d::kIdentity);
            left[c] = right[c] = middle[c];
            continue;
        }
        double width = 0.0;
        (void)getPlyWidth(wall, style.style(), c, width, false); // c is one of the wall's components
        zeva::keepFirstFailure(result, getArcLength(wall, bodies[k], centre, width, left[c], middle[c], right[c],
                                                    single || c == rightmost, single || c == leftmost));
        // Cut at a T the sides' mean is not the middle: along the ply's middle surface.
        double meanRadius = 0, plyWidth = 0, area = 0, along = 0;
        if (joint) arcRadii(wall, c, c, meanRadius, plyWidth);
        if (joint && meanRadius > 0.0 && arcMiddle(*bodies[k], centre, plyWidth, meanRadius, area, along))
            middle[c] = along;
    }
    return result;
}

Korv::ErrorStatus ZevaIfWall::cutEdgeLengths(QelDbWall* wall, int leftmost, int rightmost, double& rightEdge,
                                             double& leftEdge) {
    rightEdge = leftEdge = 0.0;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    wallsupport::OwnedBodies owned;
    if (Korv::ErrorStatus es = trimmedBodiesOf(wall, BodyVariant::kWithoutOpenings, false, owned.list, owned.numbers);
        es != Korv::eOk)
        return es;
    const KvGeTol tol(1e-6, 1e-6);
    std::unique_ptr<KvGeCircArc3d> arc(wall->baselineKind() == 2 ? wall->getArc(false) : nullptr);
    // A curved wall's left side is its convex one where it turns to its right.
    const KvGePoint3d s = wall->startPoint(), m = wall->midPoint(), e = wall->endPoint();
    const bool leftConvex = wall->normal().dotProduct((m - s).crossProduct(e - m)) < 0.0;
    const KvGeMatrix3d ecs = wall->getEcs();
    for (INT_PTR k = 0; k < owned.list.GetSize() && k < owned.numbers.length(); ++k) {
        const int c = owned.numbers[static_cast<int>(k)];
        if (c != leftmost && c != rightmost) continue;
        Volumod::Body* body = owned.list[k];
        if (arc != nullptr) {
            // Each outer side along its arc to where the joint's cut meets it.
            for (Volumod::Face* f = body->faceList(); f != nullptr; f = f->next()) {
                const int side = wallsupport::radialSide(f, arc->center(), true, true, tol);
                if (side == 0) continue;
                const bool left = (side == 1) == leftConvex;
                if (left && c == leftmost) leftEdge += wallsupport::onArc(f, arc->center()).length;
                if (!left && c == rightmost) rightEdge += wallsupport::onArc(f, arc->center()).length;
            }
            continue;
        }
        KvGePoint2d ls, le, rs, re;
        (void)getComponentPoints(wall, c, true, ls, le);  // c is one of the wall's components
        (void)getComponentPoints(wall, c, false, rs, re); // c is one of the wall's components
        double left = 0, middle = 0, right = 0;
        (void)getLinearLength(wall, body, wallsupport::edgeLine(ls, le, ecs), wallsupport::edgeLine(rs, re, ecs), left,
                              middle, right); // a side without faces is 0 long; the middle is not used
        if (c == leftmost) leftEdge = left;
        if (c == rightmost) rightEdge = right;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getLength(KvDbObject* object, double& rightEdge, double& leftEdge) {
    rightEdge = leftEdge = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    auto* wall = QelDbWall::cast(object);
    if (wall == nullptr) return Korv::eWrongClass;
    StyleRead style(wall);
    if (style.status() != Korv::eOk) return style.status();
    int rightmost = -1, leftmost = -1;
    (void)wall->outermostComponents(wall->width() / 2.0, rightmost, leftmost);
    // At a T with a curved wall the style's edges run on through the joint (the host's clean-up
    // leaves it whole): the outer sides are measured on the bodies cut there, as the plies are.
    if (runsIntoCurvedJoint(wall)) return cutEdgeLengths(wall, leftmost, rightmost, rightEdge, leftEdge);
    if (wall->baselineKind() == 2) {
        const double h = wall->baseHeight() / 2.0;
        auto l = wallsupport::componentEdge(wall, leftmost, true, h);
        auto r = wallsupport::componentEdge(wall, rightmost, false, h);
        if (l == nullptr || r == nullptr) return Korv::eDataMissing;
        leftEdge = l->length();
        rightEdge = r->length();
        return Korv::eOk;
    }
    KvGePoint2d s, e;
    if (Korv::ErrorStatus es = getComponentPoints(wall, leftmost, true, s, e); es != Korv::eOk) return es;
    leftEdge = s.distanceTo(e);
    if (Korv::ErrorStatus es = getComponentPoints(wall, rightmost, false, s, e); es != Korv::eOk) return es;
    rightEdge = s.distanceTo(e);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getMiddleLength(const KvDbObject* object, double& length, bool flagR, bool flagS) {
    if (object == nullptr) return Korv::eBadInput;
    const auto* wall = QelDbWall::cast(object);
    if (wall == nullptr) return Korv::eWrongClass;
    if (wall->baselineKind() == 2 && runsIntoCurvedJoint(wall)) {
        // Cut at a T the sides' mean is not the middle: along the middle surface to the joint.
        double area = 0;
        return jointMiddle(const_cast<QelDbWall*>(wall), flagR, area, length); // no middle surface: 0
    }
    if (wall->baselineKind() == 2) {
        double right = 0.0, left = 0.0;
        (void)getLength(const_cast<KvDbObject*>(object), right,
                        left); // the larger side is taken; a failure is taken at the record
        length = (right + left) * 0.5;
        return Korv::eOk;
    }
    length = 0.0;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    wallsupport::OwnedBodies owned;
    QzArray<Volumod::Body*>& bodies = owned.list;
    if (!bodiesOf(object, BodyVariant::kComponents, flagR, flagS, owned.list, owned.numbers)) return Korv::eDataMissing;
    // The T's with a curved wall, which the host's clean-up leaves whole, as the sides have them.
    (void)cutByWallsRunInto(const_cast<QelDbWall*>(wall), bodies, false); // a refused cut leaves that body whole
    try {
        QzTolerance fine(kvdbHostApplicationServices()->workingDatabase(), 1e-6, 1e-6, 1e-10);
        Volumod::Body all;
        wallsupport::uniteInto(all, bodies);
        QzDbBodyUtils::killBodyArray(bodies);
        // Cut beside the origin, moved by whole metres: far from it (site coordinates) the cut
        // through the wall's start found no cap on some walls turned off the axes and their length
        // came out 0. The wall's frame goes along, so the cap is measured in the same x.
        const Volumod::Vector3d home = QzDbBodyUtils::homeShift(all);
        all.translate(home);
        if (!sectionBody(all,
                         Volumod::Plane(Volumod::Point3d(wall->startPoint()) + home, Volumod::Vector3d(wall->yAxis()))))
            return Korv::eOk;
        const KvGeMatrix3d toWall =
            wall->worldToWall() * KvGeMatrix3d::translation(KvGeVector3d(-home.x, -home.y, -home.z));
        all.transform(Volumod::Transf3d(toWall));
        const Volumod::Interval3d box = all.interval(10.0 * Volumod::gEpsAbs);
        if (box.isEmpty()) return Korv::eOk;
        double lo = box.mid().x, hi = lo;
        const KvGeTol tol;
        for (Volumod::Face* f = all.faceList(); f != nullptr; f = f->next()) {
            if (!KvGeVector3d(f->plane().normal()).isCodirectionalTo(KvGeVector3d(0, 1, 0), tol)) continue;
            const Volumod::Edge* first = f->edgeLoop();
            for (const Volumod::Edge* e = first; e != nullptr;) {
                lo = std::min(lo, e->point().x);
                hi = std::max(hi, e->point().x);
                e = e->next();
                if (e == first) break;
            }
        }
        length = hi - lo;
        return Korv::eOk;
    } catch (...) {
        length = 0.0;
        return Korv::eModelerFailed;
    }
}
