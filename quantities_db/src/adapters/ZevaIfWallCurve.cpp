// The wall adapter's plan geometry: component edge points, the wall's outer edge curve,
// the outward directions at the ends of an arc, and the reference plane of a face.
#include "ZevaQuantitiesDb/ZevaIfWall.h"

#include "WallAdapterSupport.h"

#include <cmath>

#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGeVector3d.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGePolyline2d.h"
#include "qelprofile/QelGeSegment2d.h"
#include "volumod/Body.h"

using wallsupport::StyleRead;

Korv::ErrorStatus ZevaIfWall::getComponentPoints(QelDbWall* wall, const int& index, const bool& leftSide,
                                                 KvGePoint2d& start, KvGePoint2d& end) {
    start = end = KvGePoint2d(0, 0);
    if (wall == nullptr) return Korv::eNothingThere;
    const JnCacheData key(wall->objectId(), CString(L"getComponentPoints"));
    if (mCurveCacheActive) {
        const auto it = mCurveCache.find(key);
        if (it != mCurveCache.end() && it->second.points != nullptr && index >= 0 &&
            index < it->second.points->GetSize()) {
            const JnWallPoints& p = (*it->second.points)[index];
            start = leftSide ? p.leftStart : p.rightStart;
            end = leftSide ? p.leftEnd : p.rightEnd;
            return Korv::eOk;
        }
    }
    StyleRead style(wall);
    if (style.status() != Korv::eOk) return style.status();
    const double h = wall->baseHeight() / 2.0;
    if (auto edge = wallsupport::componentEdge(wall, index, leftSide, h)) {
        (void)edge->hasStartPoint(start);
        (void)edge->hasEndPoint(end);
    }
    if (mCurveCacheActive && mCurveCache.find(key) == mCurveCache.end()) {
        auto table = std::make_unique<QzArray<JnWallPoints>>();
        for (int i = 0; i < wallsupport::componentCount(wall); ++i) {
            JnWallPoints p;
            if (auto l = wallsupport::componentEdge(wall, i, true, h)) {
                (void)l->hasStartPoint(p.leftStart);
                (void)l->hasEndPoint(p.leftEnd);
            }
            if (auto r = wallsupport::componentEdge(wall, i, false, h)) {
                (void)r->hasStartPoint(p.rightStart);
                (void)r->hasEndPoint(p.rightEnd);
            }
            table->Add(p);
        }
        JnCurveEntry entry;
        entry.points = std::move(table);
        mCurveCache.emplace(key, std::move(entry));
    }
    return Korv::eOk;
}

namespace {
// Copies the result into the caller's curve when that is of the same kind.
template <class Curve>
bool assignTo(KvGeCurve3d& target, const Curve& result) {
    auto* same = dynamic_cast<Curve*>(&target);
    if (same == nullptr) return false;
    *same = result;
    return true;
}

bool assignCached(KvGeCurve3d& target, const KvGeCurve3d& cached) {
    if (const auto* line = dynamic_cast<const KvGeLineSeg3d*>(&cached)) return assignTo(target, *line);
    if (const auto* arc = dynamic_cast<const KvGeCircArc3d*>(&cached)) return assignTo(target, *arc);
    return false;
}
} // namespace

Korv::ErrorStatus ZevaIfWall::getWallCurve(bool leftSide, KvGeCurve3d& curve) {
    if (mObject == nullptr) return Korv::eDataMissing;
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr) return Korv::eWrongClass;
    const JnCacheData key(wall->objectId(), leftSide ? CString(L"getWallCurve_l") : CString(L"getWallCurve"));
    if (mCurveCacheActive) {
        const auto it = mCurveCache.find(key);
        if (it != mCurveCache.end() && it->second.curve != nullptr)
            return assignCached(curve, *it->second.curve) ? Korv::eOk : Korv::eWrongClass;
    }
    const double h = wall->baseHeight();
    const int kind = wall->baselineKind();
    const KvGeMatrix3d ecs = wall->getEcs();
    std::unique_ptr<KvGeCurve2d> edge;
    {
        StyleRead style(wall);
        if (style.status() != Korv::eOk) return style.status();
        int right = -1, left = -1;
        (void)wall->outermostComponents(h, right, left);
        edge = wallsupport::componentEdge(wall, leftSide ? left : right, leftSide, h);
    }
    if (edge == nullptr) return Korv::eNothingThere;
    KvGePoint2d s2, e2;
    (void)edge->hasStartPoint(s2);
    (void)edge->hasEndPoint(e2);
    KvGePoint3d s(s2.x, s2.y, 0.0);
    s.transformBy(ecs);
    std::unique_ptr<KvGeCurve3d> result;
    if (kind == 1) {
        KvGePoint3d e(e2.x, e2.y, 0.0);
        e.transformBy(ecs);
        result = std::make_unique<KvGeLineSeg3d>(s, e);
    } else if (kind == 2) {
        std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(false));
        if (arc == nullptr) return Korv::eNothingThere;
        const KvGePoint3d c = arc->center();
        const KvGeVector3d u = (arc->startPoint() - c).normal(), v = (arc->endPoint() - c).normal();
        const KvGeVector3d z(0, 0, 1);
        const double alpha = u.angleTo(v, z);
        KvGePoint3d e = s, m = s;
        e.rotateBy(alpha, z, c);
        m.rotateBy(alpha / 2.0, z, c);
        if (c.distanceTo(m) < m.distanceTo(wall->midPoint())) m.rotateBy(4.0 * std::atan(1.0), z, c);
        result = std::make_unique<KvGeCircArc3d>(s, m, e);
    } else {
        return Korv::eOk;
    }
    if (!assignCached(curve, *result)) return Korv::eWrongClass;
    if (mCurveCacheActive) {
        JnCurveEntry entry;
        entry.curve = std::move(result);
        mCurveCache.emplace(key, std::move(entry));
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getDirection(const KvGeCircArc3d& arc, KvGeVector3d& startDirection,
                                           KvGeVector3d& endDirection) {
    constexpr int kSamples = 111;
    KvArray<KvGePoint3d> p;
    arc.getSamplePoints(kSamples, p);
    if (p.length() != kSamples) return Korv::eDataMissing;
    startDirection = (p[0] - p[1]).normal();
    endDirection = (p[kSamples - 1] - p[kSamples - 2]).normal();
    return Korv::eOk;
}

void ZevaIfWall::intoKvGeCurves(QelGePolyline2d* polyline, QzArray<KvGeLineSeg3d>& lines,
                                QzArray<KvGeCircArc3d>& arcs) {
    lines.RemoveAll();
    arcs.RemoveAll();
    if (polyline == nullptr) return;
    auto lift = [](const KvGePoint2d& p) { return KvGePoint3d(p.x, p.y, 0.0); };
    for (int i = 0; i < polyline->numSegments(); ++i) {
        const QelGeSegment2d* seg = polyline->segmentAt(i);
        if (seg == nullptr) continue;
        if (seg->isArc())
            arcs.Add(KvGeCircArc3d(lift(seg->startPoint()), lift(seg->midPoint()), lift(seg->endPoint())));
        else if (seg->isLine()) lines.Add(KvGeLineSeg3d(lift(seg->startPoint()), lift(seg->endPoint())));
    }
}
