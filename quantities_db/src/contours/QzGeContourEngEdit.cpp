/// \file Editing existing contours: taking one object's segments out of a room outline and
/// closing the gaps, splicing two touching rings, and comparing profiles.
#include <cmath>
#include <memory>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "core/ZevaQntTolerances.h"
#include "core/ZevaQntDrawing.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelbase/QelGeTol.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

constexpr double kNearlyParallel = 3.14159265358979323846 / 36.0; // 5 degrees

KvDbObjectId creator(const QelGeSegment2d* seg) {
    const auto* z = dynamic_cast<const ZevaGeSegment2d*>(seg);
    return z != nullptr ? z->crtId() : KvDbObjectId();
}

// 1 when p lies left of the directed line a -> b, -1 right of it, 0 on it.
int sideOfLine(const KvGePoint2d& p, const KvGePoint2d& a, const KvGePoint2d& b, const KvGeTol& tol) {
    const KvGeVector2d d = b - a;
    const double len = d.length();
    if (len <= 0) return 0;
    const double dist = d.crossProduct(p - a) / len;
    return dist > tol.equalPoint() ? 1 : (dist < -tol.equalPoint() ? -1 : 0);
}

double angleApart(const KvGeVector2d& u, const KvGeVector2d& v) {
    return std::fabs(std::atan2(u.crossProduct(v), u.dotProduct(v)));
}

struct Replacement {
    KvDbObjectId id;
    KvDbHandle xrefHandle;
    QzArray<KvDbHandle> path;
};

// A line from a to b that names the object of the gap's neighbours when they share one,
// else the replacement.
ZevaGeSegment2d* bridge(const QelGeSegment2d* before, const QelGeSegment2d* after, const Replacement& r) {
    auto* seg = new ZevaGeSegment2d(0.0, KvDbObjectId());
    seg->setCurve(new KvGeLineSeg2d(before->endPoint(), after->startPoint()));
    const auto* from = dynamic_cast<const ZevaGeSegment2d*>(before);
    if (creator(before) == creator(after)) {
        if (from != nullptr) {
            seg->setCrtId(from->crtId());
            seg->setXRefId(from->xRefId());
            seg->setHandle(from->handle());
            seg->setXRefHandle(from->xRefHandle());
            seg->setRefPath(from->refPath());
        }
        return seg;
    }
    seg->setCrtId(r.id);
    seg->setXRefId(ZevaDbApp::getXRefIdFor(r.id, r.xrefHandle, r.path));
    seg->setHandle(r.id.handle());
    seg->setXRefHandle(r.xrefHandle);
    seg->setRefPath(r.path);
    return seg;
}

// A piece of the segment from a to b (points on it, in its direction): an arc stays an arc.
QelGeSegment2d* piece(const QelGeSegment2d& seg, const KvGePoint2d& a, const KvGePoint2d& b) {
    QelGeSegment2d* out =
        dynamic_cast<const ZevaGeSegment2d*>(&seg) != nullptr ? seg.clone() : new ZevaGeSegment2d(0.0, KvDbObjectId());
    if (const KvGeCircArc2d* arc = seg.arc()) {
        const double mid = (arc->paramOf(a) + arc->paramOf(b)) / 2.0;
        out->setCurve(new KvGeCircArc2d(a, arc->evalPoint(mid), b));
    } else {
        out->setCurve(new KvGeLineSeg2d(a, b));
    }
    return out;
}

} // namespace

void QzGeContourEng::extractEntitySegments(QelGeProfile& profile, KvDbObjectId id, const KvDbHandle& xrefHandle,
                                           const QzArray<KvDbHandle>& path, KvDbObjectId replacementId,
                                           const KvDbHandle& replacementXrefHandle,
                                           const QzArray<KvDbHandle>& replacementPath, bool keepGaps) const {
    if (profile.numRings() == 0) return;
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    const QelGeTol tol(zq::kEqualPoint, zq::kEqualVector, db);
    const Replacement replacement{replacementId, replacementXrefHandle, replacementPath};
    QelGeRing* ring = profile.ringAt(0);
    for (int i = ring->numSegments() - 1; i >= 0; --i) {
        const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
        if (seg != nullptr && seg->crtId() == id && seg->xRefHandle() == xrefHandle &&
            zq::samePath(seg->refPath(), path))
            (void)ring->removeSegmentAt(i);
    }
    int n = ring->numSegments();
    for (int i = 0; i < n && n >= 2;) {
        const int next = (i + 1) % n;
        QelGeSegment2d* s1 = ring->segmentAt(i);
        QelGeSegment2d* s2 = ring->segmentAt(next);
        if (s1->endPoint().isEqualTo(s2->startPoint(), tol)) {
            ++i;
            continue;
        }
        const bool arc = std::fabs(s1->bulge()) > tol.equalPoint() || std::fabs(s2->bulge()) > tol.equalPoint();
        if (arc) { // a gap next to an arc stays
            ++i;
            continue;
        }
        const KvGeLineSeg2d l1(s1->startPoint(), s1->endPoint()), l2(s2->startPoint(), s2->endPoint());
        const bool collinear = l1.isColinearTo(l2, tol);
        const KvGeVector2d d1 = l1.startPoint() - l1.endPoint(), d2 = l2.startPoint() - l2.endPoint();
        const bool parallel =
            l1.isParallelTo(l2, tol) || angleApart(d1, d2) < kNearlyParallel || angleApart(d1, -d2) < kNearlyParallel;
        const bool side = sideOfLine(l2.startPoint(), l1.startPoint(), l1.endPoint(), tol) == 1;
        const bool nearer = l1.distanceTo(l2.endPoint()) < l1.distanceTo(l2.startPoint());
        const bool needsBridge = keepGaps || (!collinear && parallel) || (!parallel && nearer) ||
                                 (!side && !collinear) || (collinear && creator(s1) != creator(s2));
        if (needsBridge) {
            if (ring->insertSegmentAt(i + 1, bridge(s1, s2, replacement)) != Korv::eOk) return;
            ++n;
            i += 2;
            continue;
        }
        if (collinear) {
            // One object's segments continue each other: the next one reaches back.
            s2->setStartPoint(s1->startPoint());
            (void)ring->removeSegmentAt(i);
            --n;
            ++i;
            continue;
        }
        // Trimmed or extended to the corner of the two lines.
        const KvGeLine2d a(l1.startPoint(), l1.endPoint()), b(l2.startPoint(), l2.endPoint());
        KvGePoint2d corner;
        if (a.intersectWith(b, corner)) {
            s1->setEndPoint(corner);
            s2->setStartPoint(corner);
        }
        ++i;
    }
}

void QzGeContourEng::joinIntersectingRings(QelGeProfile& profile) const {
    if (profile.numRings() < 2) return;
    QelGeRing* r0 = profile.ringAt(0);
    const QelGeRing* r1 = profile.ringAt(1);
    const int m = r1->numSegments();
    int at = -1, j = -1;
    for (int i = 0; i < r0->numSegments() && at < 0; ++i)
        for (int k = 0; k < m; ++k)
            if (r0->segmentAt(i)->isOn(r1->segmentAt(k)->startPoint())) {
                at = i;
                j = k;
                break;
            }
    if (at < 0) return;
    const KvGePoint2d p = r1->segmentAt(j)->startPoint();
    const QelGeSegment2d* seg = r0->segmentAt(at);
    int insertAt = at + 1;
    if (p.isEqualTo(seg->startPoint())) {
        insertAt = at; // the spliced loop starts and ends where this segment starts
    } else if (!p.isEqualTo(seg->endPoint())) {
        QelGeSegment2d* first = piece(*seg, seg->startPoint(), p);
        QelGeSegment2d* second = piece(*seg, p, seg->endPoint());
        (void)r0->removeSegmentAt(at);
        (void)r0->insertSegmentAt(at, second);
        (void)r0->insertSegmentAt(at, first);
    }
    for (int k = 0; k < m; ++k) (void)r0->insertSegmentAt(insertAt + k, r1->segmentAt((j + k) % m)->clone());
    (void)profile.removeRingAt(1);
}

bool QzGeContourEng::equalProfiles(const QelGeProfile& a, const QelGeProfile& b, const QelGeTol& /*tol*/) {
    if (a.numRings() != b.numRings()) return false;
    const double g = KvGeContext::gTol.equalPoint();
    if (!(std::fabs(a.area() - b.area()) < g)) return false;
    for (int i = 0; i < a.numRings(); ++i) {
        const QelGeRing::Relation rel = a.ringAt(i)->relationTo(b);
        if (rel != QelGeRing::kRelCoincident && rel != QelGeRing::kRelCoincidentReversed) return false;
    }
    return true;
}
