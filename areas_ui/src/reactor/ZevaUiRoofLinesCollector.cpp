/// \file The roof-line collector: the closed cut lines and arc heights a roof
/// draws into it, and the zone around a point that they bound.
#include "ZevaAreasUi/ZevaUiRoofLinesCollector.h"

#include <memory>

#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxObject.h"

KV_DEFINE_MEMBERS(ZevaUiRoofLinesCollector, QelStreamKorv)

namespace {

bool isRoofLike(const KvDbEntity* entity) {
    for (const wchar_t* name : {L"QelDbRoof", L"QelDbRoofSlab", L"QelDbMassElem"}) {
        KvRxClass* cls = kvrxFindKvRxClass(name);
        if (cls != nullptr && entity->isKindOf(cls)) return true;
    }
    return false;
}

// Replaces `region` by the result of a boolean when there is one.
void takeResult(QelGeProfile& region, QelGeProfile* result) {
    if (result == nullptr) return;
    region = *result;
    delete result;
}

const KvGeTol& zoneTolerance() {
    static KvGeTol tol(1e-6, 1e-6);
    return tol;
}

} // namespace

ZevaUiRoofLinesCollector::ZevaUiRoofLinesCollector() = default;

ZevaUiRoofLinesCollector::~ZevaUiRoofLinesCollector() { clearSections(); }

void ZevaUiRoofLinesCollector::clearSections() {
    for (KvArray<QelGeProfile*>& list : mSections) {
        for (int i = 0; i < list.length(); ++i) delete list[i];
        list.setLogicalLength(0);
    }
}

void ZevaUiRoofLinesCollector::stream(const KvDbEntity* entity) {
    if (entity == nullptr || !isRoofLike(entity)) return;
    mFirst.removeAllRings();
    mSecond.removeAllRings();
    mOutline.removeAllRings();
    mNextIsFirst = true;
    mGable = false;
    KvRxClass* mass = kvrxFindKvRxClass(L"QelDbMassElem");
    mFreeform = mass != nullptr && entity->isKindOf(mass);
    QelStreamKorv::stream(entity);
}

void ZevaUiRoofLinesCollector::streamPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) {
    // A roof marks a cut line it does not reach with a line of fewer than two points.
    if (points.length() < 2) {
        mNextIsFirst = !mNextIsFirst;
        return;
    }
    if (!closed || kind != 0) return;
    KvArray<KvGePoint2d> plan;
    for (int i = 0; i < points.length(); ++i) {
        const KvGePoint3d p = currentTransform() * points[i];
        plan.append(KvGePoint2d(p.x, p.y));
    }
    QelGeRing ring(plan);
    if (ring.numSegments() < 2 || !ring.isValid() || !ring.isClosed() || ring.isSelfIntersecting()) return;
    ring.setOrientation(true);
    QelGeProfile& target = mNextIsFirst ? mFirst : mSecond;
    if (mFreeform && !mOutline.isEmpty()) {
        target.removeAllRings();
        (void)target.appendRing(ring);
        takeResult(target, mOutline.subtract(target, zoneTolerance()));
    } else {
        (void)target.appendRing(ring);
    }
    mNextIsFirst = !mNextIsFirst;
}

void ZevaUiRoofLinesCollector::streamArc(const KvGePoint3d& centre, double, const KvGeVector3d&, double,
                                         double) {
    (mArcToggle ? mFirstHeight : mSecondHeight) = (currentTransform() * centre).z;
    mArcToggle = !mArcToggle;
}

void ZevaUiRoofLinesCollector::streamWcs(const KvGePoint3d&, const KvGePoint3d&) {}

void ZevaUiRoofLinesCollector::getRoofZone(const KvGePoint2d& point, QelGeProfile& region) {
    region.removeAllRings();
    if (mFirst.isEmpty() && mSecond.isEmpty()) return;
    const KvGeTol& tol = zoneTolerance();
    using Loc = QelGeProfile::PointLocation;
    const Loc posA = mFirst.isEmpty() ? QelGeProfile::kOutside : mFirst.pointLocation(point, tol);
    const Loc posB = mSecond.isEmpty() ? QelGeProfile::kOutside : mSecond.pointLocation(point, tol);
    if (mFirst.isEmpty()) {
        if (posB == QelGeProfile::kInside)
            region = mSecond;
        else if (posB == QelGeProfile::kOutside)
            takeResult(region, mOutline.subtract(mSecond, tol));
    } else if (mSecond.isEmpty()) {
        if (posA == QelGeProfile::kInside)
            region = mFirst;
        else if (posA == QelGeProfile::kOutside)
            takeResult(region, mOutline.subtract(mFirst, tol));
    } else if (posA == QelGeProfile::kInside && posB != QelGeProfile::kOnBoundary) {
        takeResult(region, mFirst.intersect(mOutline, tol));
    } else if (posA == QelGeProfile::kOutside && posB == QelGeProfile::kInside) {
        region = mSecond;
        takeResult(region, region.subtract(mFirst, tol));
    } else if (posA == QelGeProfile::kOutside && posB == QelGeProfile::kOutside) {
        takeResult(region, mOutline.subtract(mSecond, tol));
    }
    if (mGable) {
        for (int i = region.numRings() - 1; i >= 0; --i) {
            const QelGeRing* ring = region.ringAt(i);
            const auto where = ring->pointLocation(point, tol);
            const bool kept = where == QelGeRing::kInside || where == QelGeRing::kOnVertex ||
                              where == QelGeRing::kOnSegment;
            if (!kept) (void)region.removeRingAt(i);
        }
    }
    clearSections();
}

bool ZevaUiRoofLinesCollector::snapMode() const {
    resbuf rb = {};
    if (kvedGetVar(L"OSMODE", &rb) != RTNORM || rb.restype != RTSHORT) return true;
    return (static_cast<unsigned short>(rb.resval.rint) & 0x4000) == 0;
}
