// Small plan-geometry helpers of the roof-plan operations.
#include "JnRoofPlanGeometry.h"

#include <cmath>
#include <utility>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelStreamKorv.h"

namespace jnroof {

QelGeRing* ringThrough(const KvArray<KvGePoint2d>& points) {
    KvArray<KvGePoint2d> kept;
    for (int i = 0; i < points.length(); ++i)
        if (kept.isEmpty() || !kept.last().isEqualTo(points[i])) kept.append(points[i]);
    while (kept.length() > 1 && kept.last().isEqualTo(kept.first())) kept.removeLast();
    if (kept.length() < 3) return nullptr;
    return new QelGeRing(kept);
}

QelGeProfile single(const QelGeRing& ring) {
    QelGeProfile one;
    one.takeRing(ring);
    return one;
}

bool takeResult(QelGeProfile& target, QelGeProfile* result) {
    if (result == nullptr) return false;
    target = *result;
    delete result;
    return true;
}

std::vector<QelGeProfile> islands(const QelGeProfile& profile, std::vector<int>* heads) {
    std::vector<QelGeProfile> out;
    if (heads != nullptr) heads->clear();
    std::vector<int> owner(profile.numRings(), -1);
    for (int i = 0; i < profile.numRings(); ++i) {
        const QelGeRing* hole = profile.ringAt(i);
        if (!hole->isClockwise()) continue;
        for (int k = 0; k < profile.numRings() && owner[i] < 0; ++k) {
            const QelGeRing* area = profile.ringAt(k);
            if (k != i && !area->isClockwise() &&
                area->pointLocation(hole->segmentAt(0)->midPoint()) != QelGeRing::kOutside)
                owner[i] = k;
        }
    }
    std::vector<int> piece(profile.numRings(), -1);
    for (int i = 0; i < profile.numRings(); ++i) {
        if (owner[i] >= 0) continue;
        piece[i] = static_cast<int>(out.size());
        out.push_back(single(*profile.ringAt(i)));
        if (heads != nullptr) heads->push_back(i);
    }
    for (int i = 0; i < profile.numRings(); ++i)
        if (owner[i] >= 0) out[piece[owner[i]]].takeRing(*profile.ringAt(i));
    return out;
}

void keepLargestRing(QelGeProfile& profile) {
    int best = -1;
    for (int i = 0; i < profile.numRings(); ++i)
        if (best < 0 || profile.ringAt(i)->area() > profile.ringAt(best)->area()) best = i;
    for (int i = profile.numRings() - 1; i >= 0; --i)
        if (i != best) (void)profile.removeRingAt(i);
}

double distanceToSegment(const KvGeLineSeg2d& seg, const KvGePoint2d& p) { return p.distanceTo(seg.closestPointTo(p)); }

bool lineMeet(const KvGeLineSeg2d& a, const KvGeLineSeg2d& b, KvGePoint2d& p) {
    const KvGeVector2d d1 = a.endPoint() - a.startPoint(), d2 = b.endPoint() - b.startPoint();
    const double den = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(den) <= 1e-12 * (d1.length() * d2.length() + 1e-300)) return false;
    const KvGeVector2d w = b.startPoint() - a.startPoint();
    const double t = (w.x * d2.y - w.y * d2.x) / den;
    p = a.startPoint() + d1 * t;
    return true;
}

double roofSlabOverhang(const KvDbObject* slab) {
    double overhang = 0.0;
    resbuf* chain = slab->xData(QzDbUtils::qzAppName());
    // Only a real number counts; the value under another code is not an overhang.
    if (chain == nullptr || !QzDbXdata::readDouble(chain, L"OVERHANG", overhang)) overhang = 0.0;
    QzDbXdata::killChain(chain);
    return overhang;
}

QelGeProfile extentsProfile(const KvDbEntity* entity) {
    QelGeProfile out;
    KvDbExtents extents;
    if (entity == nullptr || kvdbGetGeomExtents(entity, extents) != Korv::eOk) return out;
    KvArray<KvGePoint2d> corners;
    corners.append(KvGePoint2d(extents.minPoint().x, extents.minPoint().y));
    corners.append(KvGePoint2d(extents.maxPoint().x, extents.minPoint().y));
    corners.append(KvGePoint2d(extents.maxPoint().x, extents.maxPoint().y));
    corners.append(KvGePoint2d(extents.minPoint().x, extents.maxPoint().y));
    if (QelGeRing* r = ringThrough(corners)) {
        r->setOrientation(true);
        out.takeRing(r);
    }
    return out;
}

void startRingAt(QelGeRing& ring, int k) {
    for (int i = 0; i < k && ring.numSegments() > 0; ++i) (void)ring.appendSegment(ring.detachSegmentAt(0));
}

void drawSegment(QelStreamKorv* stream, const QelGeSegment2d& seg, double z) {
    if (const KvGeCircArc2d* arc = seg.arc()) {
        const KvGePoint2d c = arc->center();
        const KvGeVector2d a = seg.startPoint() - c, b = seg.endPoint() - c;
        double start = std::atan2(a.y, a.x), end = std::atan2(b.y, b.x);
        if (seg.bulge() < 0.0) std::swap(start, end);
        stream->streamArc(KvGePoint3d(c.x, c.y, z), arc->radius(), KvGeVector3d::kZAxis, start, end);
        return;
    }
    stream->stream(KvGePoint3d(seg.startPoint().x, seg.startPoint().y, z),
                   KvGePoint3d(seg.endPoint().x, seg.endPoint().y, z));
}

} // namespace jnroof
