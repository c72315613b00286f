/// \file Which side of a wall lies on the building's exterior contour, which of its
/// ends lie open on it, and the small geometric tests behind both; the order of a
/// record's quantity numbers.
#include <cmath>
#include <memory>

#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeFaceting.h"
#include "qelprofile/QelGeRing.h"

namespace {

constexpr double kSideTolerance = 1e-6;  // points and directions of the side tests
constexpr double kEndTolerance = 0.0001; // points of the end tests


KvGeTol tolerance(double point) {
    KvGeTol t;
    t.setEqualPoint(point);
    t.setEqualVector(kSideTolerance);
    return t;
}

// The side curves of a wall in plan: A (the adapter's first side) and B.
struct SideCurves {
    bool curved = false;
    KvGeLineSeg2d lineA, lineB;
    KvGeCircArc2d arcA, arcB;
    KvGePoint2d a0, a1, b0, b1; // start and end of each side
};

// A plan arc through the same centre, radius and end points as the 3D arc (taken
// counter-clockwise from whichever end that makes it).
KvGeCircArc2d planArc(const KvGeCircArc3d& arc) {
    const KvGePoint2d c = arc.center().convert2d(), s = arc.startPoint().convert2d(), e = arc.endPoint().convert2d();
    KvGePoint2d from = s, to = e;
    if (arc.normal().z < 0) std::swap(from, to);
    const double a0 = std::atan2(from.y - c.y, from.x - c.x);
    double a1 = std::atan2(to.y - c.y, to.x - c.x);
    while (a1 <= a0) a1 += 2.0 * M_PI;
    return KvGeCircArc2d(c, arc.radius(), a0, a1);
}

Korv::ErrorStatus sideCurves(ZevaIfWall* adapter, QelDbWall* wall, SideCurves& out) {
    adapter->setObject(wall);
    out.curved = wall->baselineKind() == 2;
    if (out.curved) {
        KvGeCircArc3d a, b;
        Korv::ErrorStatus es = adapter->getWallCurve(true, a);
        if (es == Korv::eOk) es = adapter->getWallCurve(false, b);
        if (es != Korv::eOk) return es;
        out.arcA = planArc(a);
        out.arcB = planArc(b);
        out.a0 = a.startPoint().convert2d(), out.a1 = a.endPoint().convert2d();
        out.b0 = b.startPoint().convert2d(), out.b1 = b.endPoint().convert2d();
    } else {
        KvGeLineSeg3d a, b;
        Korv::ErrorStatus es = adapter->getWallCurve(true, a);
        if (es == Korv::eOk) es = adapter->getWallCurve(false, b);
        if (es != Korv::eOk) return es;
        out.a0 = a.startPoint().convert2d(), out.a1 = a.endPoint().convert2d();
        out.b0 = b.startPoint().convert2d(), out.b1 = b.endPoint().convert2d();
        out.lineA.set(out.a0, out.a1);
        out.lineB.set(out.b0, out.b1);
    }
    return Korv::eOk;
}

// The middle of a ring segment: of its end points for a line, of its parameter
// interval for an arc.
KvGePoint2d middleOf(const QelGeSegment2d& seg) {
    if (const KvGeCircArc2d* arc = seg.arc()) return arc->evalPoint(0.5 * (arc->startAng() + arc->endAng()));
    const KvGePoint2d s = seg.startPoint(), e = seg.endPoint();
    return KvGePoint2d(0.5 * (s.x + e.x), 0.5 * (s.y + e.y));
}

// The side segment lies along the ring segment: same or reverse direction and each has
// an end on the other.
bool overlaps(const KvGeLineSeg2d& side, const KvGeLineSeg2d& ring, const KvGeTol& tol) {
    const KvGeVector2d d1 = side.direction(), d2 = ring.direction();
    if (!d1.isEqualTo(d2, tol) && !d1.isEqualTo(-d2, tol)) return false;
    const bool sideOnRing = ring.isOn(side.startPoint(), tol) || ring.isOn(side.endPoint(), tol);
    const bool ringOnSide = side.isOn(ring.startPoint(), tol) || side.isOn(ring.endPoint(), tol);
    return sideOnRing && ringOnSide;
}

} // namespace

Korv::ErrorStatus JnDbQntCalculationManagerImp::findOuterWallSide(KvDbEntity* entity, const QelGeProfile& profile,
                                                                  bool& outerSide) {
    QelDbWall* wall = QelDbWall::cast(entity);
    if (wall == nullptr) return Korv::eBadInput;
    if (wallAdapter == nullptr || profile.numRings() == 0 || profile.ringAt(0) == nullptr) return Korv::eDataMissing;
    SideCurves sides;
    if (sideCurves(wallAdapter, wall, sides) != Korv::eOk) return Korv::eDataMissing;
    const KvGeTol tol = tolerance(kSideTolerance);
    const QelGeRing& ring = *profile.ringAt(0);
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* seg = ring.segmentAt(i);
        if (seg == nullptr) continue;
        const KvGePoint2d m = middleOf(*seg);
        if (sides.curved) {
            // One arc of the contour may run along several walls drawn on one circle: its middle
            // then lies on one of them only, so a side whose own middle lies on the arc counts too.
            const auto along = [&](const KvGeCircArc2d& side) {
                return isPointOnArc(side, m) ||
                       (seg->isArc() && seg->isOn(side.evalPoint(0.5 * (side.startAng() + side.endAng())), tol));
            };
            if (along(sides.arcA)) {
                outerSide = true;
                return Korv::eOk;
            }
            if (along(sides.arcB)) {
                outerSide = false;
                return Korv::eOk;
            }
            continue;
        }
        const KvGeLineSeg2d* line = seg->line();
        if (line == nullptr) continue; // arcs of the ring say nothing about a straight wall
        if (sides.lineA.isOn(m, tol) || overlaps(sides.lineA, *line, tol)) {
            outerSide = true;
            return Korv::eOk;
        }
        if (sides.lineB.isOn(m, tol) || overlaps(sides.lineB, *line, tol)) {
            outerSide = false;
            return Korv::eOk;
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::findOpenWallEnds(KvDbEntity* entity, const QelGeProfile& profile,
                                                                 bool& startOpen, bool& endOpen) {
    startOpen = endOpen = false;
    QelDbWall* wall = QelDbWall::cast(entity);
    if (wall == nullptr) return Korv::eBadInput;
    // An end is joined when a connected wall touches it with its own start or end.
    const KvGeTol pointTol = tolerance(kSideTolerance);
    bool joined[2] = {false, false};
    for (const QelWallConnection& c : wall->connections()) {
        if (joined[0] && joined[1]) break;
        if ((c.position != QelWallConnection::kStart && c.position != QelWallConnection::kEnd) ||
            (c.otherPosition != QelWallConnection::kStart && c.otherPosition != QelWallConnection::kEnd))
            continue;
        QelDbWall* other = nullptr;
        if (kvdbOpenObject(other, c.other, KvDb::kForRead) != Korv::eOk) continue;
        const KvGePoint3d theirs =
            c.otherPosition == QelWallConnection::kStart ? other->startPoint() : other->endPoint();
        other->close();
        const bool atStart = c.position == QelWallConnection::kStart;
        const KvGePoint3d ours = atStart ? wall->startPoint() : wall->endPoint();
        joined[atStart ? 0 : 1] = ours.isEqualTo(theirs, pointTol);
    }
    if (joined[0] && joined[1]) return Korv::eOk;
    if (wallAdapter == nullptr || profile.numRings() == 0 || profile.ringAt(0) == nullptr) return Korv::eDataMissing;
    SideCurves sides;
    if (sideCurves(wallAdapter, wall, sides) != Korv::eOk) return Korv::eDataMissing;
    const QelGeRing& ring = *profile.ringAt(0);
    KvArray<KvGePoint2d> vertexList;
    qelprofile::ringVertices(ring, 1e-6, vertexList);
    QzArray<KvGePoint2d> vertices;
    for (int i = 0; i < vertexList.length(); ++i) vertices.Add(vertexList[i]);
    auto isOpen = [&](const KvGePoint2d& a, const KvGePoint2d& b) {
        const bool vA = containsPoint2d(vertices, a, kEndTolerance);
        const bool vB = containsPoint2d(vertices, b, kEndTolerance);
        const bool onA = !vA && isPointNearRing(ring, a, kEndTolerance);
        const bool onB = !vB && isPointNearRing(ring, b, kEndTolerance);
        return (vA && onB) || (vB && onA) || (vA && vB);
    };
    if (!joined[0]) startOpen = isOpen(sides.a0, sides.b0);
    if (!joined[1]) endOpen = isOpen(sides.a1, sides.b1);
    return Korv::eOk;
}

bool JnDbQntCalculationManagerImp::isPointOnArc(const KvGeCircArc2d& arc, const KvGePoint2d& point) const {
    // On the arc: at the radius and at an angle within its sweep. A test by the chord alone
    // holds on the far side of the circle too, and misses an arc of more than half a turn.
    return arc.isOn(point, tolerance(kSideTolerance));
}

bool JnDbQntCalculationManagerImp::isPointNearRing(const QelGeRing& ring, const KvGePoint2d& point,
                                                   double tolerance) const {
    double smallest = 1000000.0;
    if (ring.numSegments() > 0) smallest = std::min(smallest, ring.distanceTo(point));
    return std::fabs(smallest - tolerance) <= tolerance;
}

bool JnDbQntCalculationManagerImp::containsPoint2d(const QzArray<KvGePoint2d>& points, const KvGePoint2d& point,
                                                   double tolerance) const {
    const KvGeTol tol = ::tolerance(tolerance);
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
        if (points[i].isEqualTo(point, tol)) return true;
    return false;
}

void JnDbQntCalculationManagerImp::sortQuantityIds(QzQuantitiesData* record) const {
    if (record == nullptr) return;
    QzArray<unsigned int>& ids = record->mainIds;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        for (INT_PTR j = i + 1; j < ids.GetSize(); ++j)
            if (ids[j] < ids[i]) std::swap(ids[i], ids[j]);
}
