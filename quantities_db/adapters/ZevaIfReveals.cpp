// The reveal adapter object: singleton, owner wall and the state of its body operations.
#include "ZevaQuantitiesDb/ZevaIfReveals.h"

#include <algorithm>
#include <cmath>

#include "ZevaBaseDb/QzTolerance.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

QzAutoPtr<ZevaIfReveals> ZevaIfReveals::mInstance;
ZevaIfReveals::ZevaIfReveals() = default;
ZevaIfReveals::~ZevaIfReveals() = default;

ZevaIfReveals* ZevaIfReveals::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfReveals());
    return mInstance.get();
}

namespace {
const KvGeTol kRevealTol(1e-5, 1e-6);

double snap(double v) { return std::fabs(v) < 1e-5 ? 0.0 : v; }

// The extents' corners: tl (smallest x, largest y) and br (largest x, smallest y), snapped.
void corners(const QelGeProfile& p, KvGePoint2d& tl, KvGePoint2d& br) {
    KvGePoint2d lo, hi;
    p.getExtents(lo, hi);
    tl = KvGePoint2d(snap(lo.x), snap(hi.y));
    br = KvGePoint2d(snap(hi.x), snap(lo.y));
}

QelGeRing* rectangle(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(x0, y0));
    pts.append(KvGePoint2d(x1, y0));
    pts.append(KvGePoint2d(x1, y1));
    pts.append(KvGePoint2d(x0, y1));
    auto* ring = new QelGeRing(pts);
    ring->setOrientation(true);
    return ring;
}

// Mirrors about the Y axis and makes every ring counter-clockwise.
void mirrorAboutY(QelGeProfile& p) {
    p.scaleBy(-1.0, 1.0);
    for (int i = 0; i < p.numRings(); ++i) p.ringAt(i)->setOrientation(true);
}
} // namespace

bool ZevaIfReveals::getSweepPath(const QelGeProfile& outline, KvArray<KvGePoint3d>& verts) const {
    verts.removeAll();
    if (outline.numRings() == 0 || outline.ringAt(0)->numSegments() == 0) return false;
    QelGeRing ring(*outline.ringAt(0));
    auto at = [](const KvGePoint2d& p) { return KvGePoint3d(p.x, p.y, 0.0); };
    const int n = ring.numSegments();
    if (mEndcapMode == 1) {
        for (int i = 1; i < n; ++i) verts.append(at(ring.segmentAt(i)->startPoint()));
        verts.append(at(ring.segmentAt(n - 1)->endPoint()));
    } else if (mEndcapMode == 2) {
        const KvGePoint2d a = ring.segmentAt(0)->startPoint(), b = ring.segmentAt(0)->endPoint();
        verts.append(at(KvGePoint2d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0)));
        for (int i = 1; i < n; ++i) verts.append(at(ring.segmentAt(i)->startPoint()));
        verts.append(at(a));
    } else {
        return false;
    }
    if (verts.length() < 2) {
        verts.removeAll();
        return false;
    }
    return true;
}

void ZevaIfReveals::moveRingsToOrigin(const QelGeProfile& source, QelGeProfile& result) const {
    result.removeAllRings();
    if (source.numRings() == 0) return;
    result = source;
    const bool together = mShape == 14 || mShape == 1 || mShape == 4 || mShape == 11 || mShape == 12;
    KvGePoint2d tl, br;
    corners(result, tl, br);
    for (int i = 0; i < result.numRings(); ++i) {
        QelGeRing* ring = result.ringAt(i);
        KvGePoint2d ref = together ? KvGePoint2d(tl.x, br.y) : ring->startPoint();
        ref = KvGePoint2d(snap(ref.x), snap(ref.y));
        QelGeProfile one;
        (void)one.appendRing(*ring);
        one.translateBy(KvGeVector2d(-ref.x, -ref.y));
        *ring = *one.ringAt(0);
    }
}

bool ZevaIfReveals::getCutBodyModelingProfiles(QelGeProfile& profile, const double& w,
                                               const KvArray<double>& thicknesses, const KvArray<double>& offsets,
                                               std::unique_ptr<QelGeProfile>& cut,
                                               std::unique_ptr<QelGeProfile>& add) const {
    if (profile.numRings() == 0) return false;
    cut.reset();
    add.reset();
    KvGePoint2d tl, br;
    corners(profile, tl, br);
    if (std::fabs(br.x - tl.x) < 1e-5) return false;
    profile.translateBy(KvGeVector2d(-br.x, -br.y));
    const bool cutFlag = mEndcapOffset < -1e-5;
    if (cutFlag) profile.translateBy(KvGeVector2d(std::fabs(mEndcapOffset), 0.0));
    corners(profile, tl, br);
    const bool addFlag = tl.x < -1e-5;
    if (!cutFlag && !addFlag) return false;
    QelGeProfile cutRect, addRect;
    if (cutFlag) (void)cutRect.appendRing(rectangle(0.0, br.y, br.x, br.y + w));
    if (addFlag) (void)addRect.appendRing(rectangle(tl.x, 0.0, 0.0, w));
    const int shifted = std::min(thicknesses.length(), profile.numRings());
    for (int i = 0; i < shifted; ++i) {
        QelGeProfile one;
        (void)one.appendRing(*profile.ringAt(i));
        one.translateBy(KvGeVector2d(0.0, offsets.length() > i ? offsets[i] : 0.0));
        *profile.ringAt(i) = *one.ringAt(0);
    }
    corners(profile, tl, br);
    profile.translateBy(KvGeVector2d(0.0, -br.y));
    if (cutFlag) cut.reset(profile.intersect(cutRect, kRevealTol));
    if (addFlag) add.reset(addRect.subtract(profile, kRevealTol));
    // A component made of one vertical segment on the left edge adds the strip to x = 0.
    for (int i = 0; i < profile.numRings(); ++i) {
        const QelGeRing* ring = profile.ringAt(i);
        if (ring->numSegments() != 1) continue;
        const KvGePoint2d s = ring->segmentAt(0)->startPoint(), e = ring->segmentAt(0)->endPoint();
        if (std::fabs(e.x - s.x) >= 1e-5 || std::fabs(tl.x - s.x) >= 1e-5) continue;
        if (add == nullptr) add = std::make_unique<QelGeProfile>();
        (void)add->appendRing(rectangle(std::min(s.x, 0.0), std::min(s.y, e.y), std::max(s.x, 0.0), std::max(s.y, e.y)));
    }
    if (cut != nullptr) mirrorAboutY(*cut);
    if (add != nullptr) mirrorAboutY(*add);
    return true;
}

bool ZevaIfReveals::getEndcapProfiles(const KvDbObject* opening, const double& /*w*/, const KvArray<double>& thicknesses,
                                      const KvArray<double>& offsets, QelGeProfile& first, QelGeProfile& second) {
    const QelDbOpeningBase* o = QelDbOpeningBase::cast(opening);
    if (o == nullptr) return false;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    QelDbAnchorOpeningToWall* anchor = nullptr;
    if (o->anchorId().isNull() || kvdbOpenObject(anchor, o->anchorId(), KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId startingId = anchor->startEndcapStyle(), endingId = anchor->endEndcapStyle();
    mAnchorFlipped = anchor->flipY();
    anchor->close();
    first.removeAllRings();
    second.removeAllRings();
    // One style's rings: the capped components' chains, closed and lifted by their offsets.
    auto read = [&](KvDbObjectId id, QelGeProfile& into) {
        QelDbEndcapStyle* style = nullptr;
        if (kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk) return false;
        bool offsetTaken = false;
        for (int i = 0; i < thicknesses.length(); ++i) {
            if (!style->hasEndcap(i)) continue;
            const QelGePolyline2d* chain = style->componentProfile(i);
            if (chain == nullptr) {
                style->close();
                return false;
            }
            if (!offsetTaken) {
                mEndcapOffset = style->componentOffset(i);
                offsetTaken = true;
            }
            auto* ring = new QelGeRing();
            for (int k = 0; k < chain->numSegments(); ++k) (void)ring->appendSegment(*chain->segmentAt(k));
            if (!ring->isClosed()) (void)ring->appendSegment(new QelGeSegment2d(ring->endPoint(), ring->startPoint()));
            QelGeProfile one;
            (void)one.appendRing(ring);
            one.translateBy(KvGeVector2d(0.0, offsets.length() > i ? offsets[i] : 0.0));
            into.appendRings(one);
        }
        style->close();
        return true;
    };
    int n = 0;
    if (!startingId.isNull() && startingId.isValid()) {
        if (!read(startingId, first)) return false;
        ++n;
        if (endingId == startingId) {
            second = first;
            ++n;
        }
    }
    if (n < 2 && !endingId.isNull() && endingId.isValid()) {
        if (!read(endingId, second)) return false;
        ++n;
    }
    mEndcapMode = 1;
    return n > 0;
}
