/// \file The roof-line collector: the closed cut lines and arc heights a roof
/// draws into it, and the zone around a point that they bound.
#include "ZevaAreasUi/ZevaUiRoofLinesCollector.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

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

// Each segment of the region's rings starts where the one before it ends. A boolean's corners
// beside the origin may differ in their last digit; moved out to a site's coordinates, that is
// a gap of a unit in the last place there (about 1e-9 at 5,300 km), wider than the drawing's
// tolerance, and the ring no longer closes for whoever checks it.
void joinCorners(QelGeProfile& region) {
    for (int r = 0; r < region.numRings(); ++r) {
        QelGeRing* ring = region.ringAt(r);
        const int n = ring != nullptr ? ring->numSegments() : 0;
        for (int k = 0; k < n; ++k) {
            QelGeSegment2d* segment = ring->segmentAt(k);
            const QelGeSegment2d* before = ring->segmentAt((k + n - 1) % n);
            if (segment == nullptr || before == nullptr) continue;
            const KvGePoint2d end = before->endPoint();
            if (segment->startPoint().isEqualTo(end, zoneTolerance())) segment->setStartPoint(end);
        }
    }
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

bool ZevaUiRoofLinesCollector::takeOutline(const KvDbEntity* entity) {
    QelGeProfile work;
    if (const QelDbRoof* roof = QelDbRoof::cast(entity)) {
        mFreeform = false;
        // The roof's edge loop, through the roof's coordinate system.
        const KvGeMatrix3d ecs = roof->getEcs();
        KvArray<KvGePoint2d> loop;
        for (const KvGePoint2d& p : roof->outline()) {
            const KvGePoint3d w = ecs * KvGePoint3d(p.x, p.y, 0.0);
            loop.append(KvGePoint2d(w.x, w.y));
        }
        if (loop.length() >= 3) work.takeRing(QelGeRing(loop));
        if (ZevaIfRoof* adapter = ZevaIfRoof::instance()) {
            adapter->setObject(const_cast<QelDbRoof*>(roof));
            short shape = 0;
            if (adapter->getShape(const_cast<QelDbRoof*>(roof), shape) == Korv::eOk) mGable = shape == 2;
        }
    } else if (const QelDbMassElem* element = QelDbMassElem::cast(entity)) {
        mFreeform = true;
        ZevaIfFreeform* adapter = ZevaIfFreeform::instance();
        if (adapter == nullptr) return false;
        adapter->setObject(const_cast<QelDbMassElem*>(element));
        bool gable = false;
        if (adapter->isGableRoof(gable) != Korv::eOk) return false;
        mGable = gable;
        // A freeform roof has no outline of its own: the room being worked on gives it.
        if (const ZevaDbAreaRoom* room = JnUiAreasDialogManager::instance().editedRoom()) room->getProfile(work, true);
    } else if (const QelDbRoofSlab* slab = QelDbRoofSlab::cast(entity)) {
        mFreeform = false;
        if (slab->outline().numRings() > 0 && slab->outline().ringAt(0) != nullptr) {
            QelGeProfile first;
            first.takeRing(*slab->outline().ringAt(0));
            first.transformBy(slab->getEcs());
            work = first;
        }
    }
    mOutline = work;
    for (int i = 0; i < mOutline.numRings(); ++i)
        if (QelGeRing* ring = mOutline.ringAt(i); ring != nullptr && ring->area() < 0.0) ring->reverse();
    return true;
}

void ZevaUiRoofLinesCollector::stream(const KvDbEntity* entity, bool pushEntProps) {
    if (entity == nullptr || !isRoofLike(entity)) return;
    mFirst.removeAllRings();
    mSecond.removeAllRings();
    mOutline.removeAllRings();
    mNextIsFirst = true;
    mGable = false;
    mHome = KvGeVector2d();
    mHomed = false;
    if (!takeOutline(entity)) return;
    if (!mOutline.isEmpty()) {
        KvGePoint2d lo, hi;
        mOutline.getExtents(lo, hi);
        setHome(lo);
        mOutline.translateBy(mHome);
    }
    QelStreamKorv::stream(entity, pushEntProps);
    if (ZevaIfDormex* dormers = ::queryIfDormex()) {
        double* heights[4] = {&mFirstHeight, &mSecondHeight, &mFirstHeight, &mSecondHeight};
        for (int k = 0; k < 4; ++k) {
            QzArray<QelGeProfile*> sections;
            dormers->getDormerSectionsAtHeight(entity, *heights[k], sections, k >= 2);
            // Each roof's sections replace those of the roof streamed before.
            for (int i = 0; i < mSections[k].length(); ++i) delete mSections[k][i];
            mSections[k].setLogicalLength(0);
            for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
                if (sections[i] != nullptr) sections[i]->translateBy(mHome);
                mSections[k].append(sections[i]);
            }
        }
    }
}

namespace {

// The ring's segment nearest to the point (by its chord).
int nearestSegment(const QelGeRing& ring, const KvGePoint2d& p) {
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        if (s == nullptr) continue;
        const KvGeVector2d along = s->endPoint() - s->startPoint();
        const double length2 = along.dotProduct(along);
        const double t = length2 > 0.0 ? std::clamp((p - s->startPoint()).dotProduct(along) / length2, 0.0, 1.0) : 0.0;
        const double distance = (s->startPoint() + along * t - p).length();
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The vertices of the ring, its first one repeated at the end.
std::vector<KvGePoint2d> closedVertices(const QelGeRing& ring) {
    std::vector<KvGePoint2d> out;
    for (int i = 0; i < ring.numSegments(); ++i)
        if (const QelGeSegment2d* s = ring.segmentAt(i)) out.push_back(s->startPoint());
    if (!out.empty()) out.push_back(out.front());
    return out;
}

} // namespace

bool ZevaUiRoofLinesCollector::closeAgainstOutline(const KvArray<KvGePoint2d>& line, bool fallback,
                                                   QelGeRing& result) const {
    const QelGeRing* first = mOutline.numRings() > 0 ? mOutline.ringAt(0) : nullptr;
    if (first == nullptr || line.length() < 2) return false;
    QelGeRing outline(*first);
    outline.setOrientation(true);
    // C, the closing segment, runs from the line's last point back to its first.
    const KvGePoint2d cStart = line.last(), cEnd = line.first();
    const int s1 = nearestSegment(outline, cStart), s2 = nearestSegment(outline, cEnd);
    if (s1 < 0 || s2 < 0) return false;
    const KvGePoint2d s1Start = outline.segmentAt(s1)->startPoint(), s2End = outline.segmentAt(s2)->endPoint();
    double d = 0.1;
    QzDbUtils::transfFromMetersInDWGUnit(d);

    // The line with its closing segment moved by d; else (second attempt) a strip
    // of width d on the left of the closing segment.
    QelGeRing t;
    bool made = false;
    QelGeProfile x;
    if (x.appendRing(QelGeRing(line)) == Korv::eOk && x.ringAt(0) != nullptr) {
        QzArray<double> distances;
        const int n = x.ringAt(0)->numSegments();
        for (int i = 0; i < n; ++i) distances.Add(i + 1 == n ? -d : 0.0);
        std::unique_ptr<QelGeProfile> offset(QzDbProfileUtils::offsetNonuniform(&x, distances, false));
        if (offset != nullptr && offset->numRings() > 0 && offset->ringAt(0) != nullptr) {
            t = *offset->ringAt(0);
            made = true;
        }
    }
    if (!made && fallback) {
        const KvGeVector2d c = cEnd - cStart;
        if (c.length() <= 0.0) return false;
        const KvGeVector2d v = KvGeVector2d(-c.y, c.x).normal() * d;
        KvArray<KvGePoint2d> strip(line);
        strip.append(cStart + v);
        strip.append(cEnd + v);
        t = QelGeRing(strip);
        made = true;
    }
    if (!made || t.numSegments() < 3) return false;
    const QelGeSegment2d* m = t.segmentAt(t.numSegments() - 2);
    if (m == nullptr) return false;
    KvGePoint2d a = m->startPoint(), b = m->endPoint();
    if ((a - cStart).length() - d > 1e-6) std::swap(a, b);
    std::vector<KvGePoint2d> vertices = closedVertices(t);
    const size_t n = vertices.size();
    KvGePoint2d& v1 = vertices[n - 2];
    KvGePoint2d& v2 = vertices[n - 3];
    if ((v1 - a).length() < (v1 - b).length()) {
        v1 += s1Start - a;
        v2 += s2End - b;
    } else {
        v1 += s2End - b;
        v2 += s1Start - a;
    }
    KvArray<KvGePoint2d> points;
    for (size_t i = 0; i + 1 < n; ++i) points.append(vertices[i]);
    result = QelGeRing(points);
    return true;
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
        if (!mHomed) setHome(KvGePoint2d(p.x, p.y));
        plan.append(KvGePoint2d(p.x + mHome.x, p.y + mHome.y));
    }
    QelGeRing ring(plan);
    // A freeform roof's line drawn closed bounds, as every roof's does, the region where the roof
    // lies above the height; only a line closed here along the outline bounds the part below it.
    bool closedAlong = false;
    if (mFreeform && !isPolygonRing(ring)) {
        closedAlong = true;
        // A freeform roof's line may end at its outline: it is closed along the outline.
        QelGeRing along;
        if (closeAgainstOutline(plan, false, along)) ring = along;
        if (!isPolygonRing(ring)) {
            // Else the largest gap between its points becomes the closing segment.
            const int n = plan.length();
            int after = 0;
            double largest = (plan[0] - plan[n - 1]).length();
            for (int i = 0; i + 1 < n; ++i)
                if (const double gap = (plan[i + 1] - plan[i]).length(); gap > largest) {
                    largest = gap;
                    after = i + 1;
                }
            KvArray<KvGePoint2d> rotated;
            for (int i = 0; i < n; ++i) rotated.append(plan[(after + i) % n]);
            if (closeAgainstOutline(rotated, true, along)) ring = along;
        }
    }
    if (!isPolygonRing(ring)) return;
    ring.setOrientation(true);
    QelGeProfile& target = mNextIsFirst ? mFirst : mSecond;
    if (mFreeform && closedAlong && !mOutline.isEmpty()) {
        target.removeAllRings();
        target.takeRing(ring);
        takeResult(target, mOutline.subtract(target, zoneTolerance()));
    } else if (mFreeform) {
        target.removeAllRings();
        target.takeRing(ring);
    } else {
        target.takeRing(ring);
    }
    mNextIsFirst = !mNextIsFirst;
}

void ZevaUiRoofLinesCollector::streamArc(const KvGePoint3d& centre, double, const KvGeVector3d&, double, double) {
    (mArcToggle ? mFirstHeight : mSecondHeight) = (currentTransform() * centre).z;
    mArcToggle = !mArcToggle;
}

void ZevaUiRoofLinesCollector::streamWcs(const KvGePoint3d&, const KvGePoint3d&) {}

void ZevaUiRoofLinesCollector::setHome(const KvGePoint2d& corner) {
    const KvGeVector3d home = QzDbBodyUtils::homeShift(KvGePoint3d(corner.x, corner.y, 0.0));
    mHome = KvGeVector2d(home.x, home.y);
    mHomed = true;
}

void ZevaUiRoofLinesCollector::getRoofZone(const KvGePoint2d& world, QelGeProfile& region) {
    region.removeAllRings();
    if (mFirst.isEmpty() && mSecond.isEmpty()) return;
    // The zone is worked out where the lines were kept, beside the origin.
    const KvGePoint2d point = world + mHome;
    zoneAround(point, region);
    region.translateBy(-mHome);
    joinCorners(region);
}

void ZevaUiRoofLinesCollector::zoneAround(const KvGePoint2d& point, QelGeProfile& region) {
    const KvGeTol& tol = zoneTolerance();
    using Loc = QelGeProfile::PointLocation;
    const Loc posA = mFirst.isEmpty() ? QelGeProfile::kOutside : mFirst.pointLocation(point, tol);
    const Loc posB = mSecond.isEmpty() ? QelGeProfile::kOutside : mSecond.pointLocation(point, tol);
    if (mFirst.isEmpty()) {
        if (posB == QelGeProfile::kInside) region = mSecond;
        else if (posB == QelGeProfile::kOutside) takeResult(region, mOutline.subtract(mSecond, tol));
    } else if (mSecond.isEmpty()) {
        if (posA == QelGeProfile::kInside) region = mFirst;
        else if (posA == QelGeProfile::kOutside) takeResult(region, mOutline.subtract(mFirst, tol));
    } else if (posA == QelGeProfile::kInside && posB != QelGeProfile::kOnBoundary) {
        takeResult(region, mFirst.intersect(mOutline, tol));
    } else if (posA == QelGeProfile::kOutside && posB == QelGeProfile::kInside) {
        // Bounded by the room (where there is one) as the other zones are: a line closed along
        // a gable runs out to the roof's edge, beyond the room's walls.
        region = mSecond;
        if (!mOutline.isEmpty()) takeResult(region, region.intersect(mOutline, tol));
        takeResult(region, region.subtract(mFirst, tol));
    } else if (posA == QelGeProfile::kOutside && posB == QelGeProfile::kOutside) {
        takeResult(region, mOutline.subtract(mSecond, tol));
    }
    // A freeform roof whose zone falls apart around the centre of its first part
    // is treated as a gable roof: only the part around the point counts.
    if (mFreeform && region.numRings() > 0) {
        const KvGePoint2d centre = region.ringAt(0)->centroid();
        for (int i = 1; i < region.numRings(); ++i)
            if (region.ringAt(i)->pointLocation(centre, tol) != QelGeRing::kInside) mGable = true;
    }
    if (mGable) {
        for (int i = region.numRings() - 1; i >= 0; --i) {
            const QelGeRing* ring = region.ringAt(i);
            const auto where = ring->pointLocation(point, tol);
            const bool kept =
                where == QelGeRing::kInside || where == QelGeRing::kOnVertex || where == QelGeRing::kOnSegment;
            if (!kept) (void)region.removeRingAt(i);
        }
    }
    correctForDormers(region, posA, posB);
    clearSections();
}

namespace {

// Whether two profiles share area or a boundary: a vertex of either lies in or on the other.
bool meets(const QelGeProfile& a, const QelGeProfile& b, const KvGeTol& tol) {
    for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        for (int r = 0; r < from->numRings(); ++r) {
            const QelGeRing* ring = from->ringAt(r);
            for (int i = 0; ring != nullptr && i < ring->numSegments(); ++i)
                if (const QelGeSegment2d* s = ring->segmentAt(i);
                    s != nullptr && to->pointLocation(s->startPoint(), tol) != QelGeProfile::kOutside)
                    return true;
        }
    }
    return false;
}

} // namespace

// A dormer's section at a cut height is the plan of its own space that reaches at least that
// high where the main roof stays below it. So the dormer lifts its floor out of the zone below
// that height into the zone above: the part of its section at the 1 m line leaves the zone
// under 1 m and joins the 1 m to 2 m zone, the part at the 2 m line leaves that zone and joins
// the zone over 2 m. A section joins only a zone it meets: a dormer on one slope of a gable roof
// adds nothing to the zone of the other slope.
void ZevaUiRoofLinesCollector::correctForDormers(QelGeProfile& region, int posA, int posB) const {
    const KvGeTol& tol = zoneTolerance();
    auto subtract = [&](const KvArray<QelGeProfile*>& list) {
        for (int i = 0; i < list.length(); ++i)
            if (list[i] != nullptr) takeResult(region, region.subtract(*list[i], tol));
    };
    auto unite = [&](const KvArray<QelGeProfile*>& list) {
        for (int i = 0; i < list.length(); ++i)
            if (list[i] != nullptr && meets(region, *list[i], tol)) takeResult(region, region.unite(*list[i], tol));
    };
    // mSections: 0 and 2 at the first (higher) cut height, 1 and 3 at the second; 2 and 3 the
    // bodies that reach forward to an eave the dormer interrupts.
    const int inside = QelGeProfile::kInside, outside = QelGeProfile::kOutside;
    if (posA == inside) {
        unite(mSections[0]);
        unite(mSections[2]);
    } else if (posA == outside && posB == inside) {
        unite(mSections[1]);
        unite(mSections[3]);
        subtract(mSections[0]);
        subtract(mSections[2]);
    } else if (posA == outside && posB == outside) {
        subtract(mSections[1]);
        subtract(mSections[3]);
    }
}

bool ZevaUiRoofLinesCollector::snapMode() const {
    resbuf rb = {};
    if (kvedGetVar(L"OSMODE", &rb) != RTNORM || rb.restype != RTSHORT) return true;
    return (static_cast<unsigned short>(rb.resval.rint) & 0x4000) == 0;
}
