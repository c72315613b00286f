// The reveal adapter object: singleton, owner wall and the state of its body operations.
#include "ZevaQuantitiesDb/ZevaIfReveals.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "volumod/Body.h"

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

bool ZevaIfReveals::getSweepPath(const QelGeProfile& outline, KvArray<KvGePoint3d>& verts,
                                 QzArray<Volumod::PolygonVertexData*>& vertData, int& numVerts) const {
    verts.removeAll();
    vertData.RemoveAll();
    numVerts = 0;
    if (outline.numRings() == 0 || outline.ringAt(0)->numSegments() == 0) return false;
    QelGeRing ring(*outline.ringAt(0));
    KvGePoint3d last;
    if (mEndcapMode == 1) {
        // Every side but the first, from the first side's end round to its start.
        (void)ring.removeSegmentAt(0);
        QzDbGeometryUtils::ringToVertexData(ring, verts, vertData, numVerts, last, 20);
        verts.append(last);
        vertData.Add(nullptr);
        ++numVerts;
    } else if (mEndcapMode == 2) {
        // Closed, starting in the middle of the first side.
        // The split hands out two new halves and leaves the segment it was given to us.
        std::unique_ptr<QelGeSegment2d> whole(ring.segmentAt(0)->clone());
        QelGeSegment2d* first = whole.get();
        QelGeSegment2d* second = nullptr;
        QzDbGeometryUtils::splitSegment(0.5, first, second);
        if (first == whole.get()) whole.release(); // not split: `first` still owns it
        if (first != nullptr && second != nullptr) {
            (void)ring.removeSegmentAt(0);
            (void)ring.insertSegmentAt(0, second);
            (void)ring.appendSegment(first);
        } else {
            delete first;
            delete second;
        }
        QzDbGeometryUtils::ringToVertexData(ring, verts, vertData, numVerts, last, 20);
    } else {
        return false;
    }
    if (verts.length() < 2) {
        QzDbGeometryUtils::cleanUpVertexDataPtrArray(vertData);
        vertData.RemoveAll();
        verts.removeAll();
        numVerts = 0;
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
        one.takeRing(*ring);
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
    if (cutFlag) cutRect.takeRing(rectangle(0.0, br.y, br.x, br.y + w));
    if (addFlag) addRect.takeRing(rectangle(tl.x, 0.0, 0.0, w));
    const int shifted = std::min(thicknesses.length(), profile.numRings());
    for (int i = 0; i < shifted; ++i) {
        QelGeProfile one;
        one.takeRing(*profile.ringAt(i));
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
        add->takeRing(rectangle(std::min(s.x, 0.0), std::min(s.y, e.y), std::max(s.x, 0.0), std::max(s.y, e.y)));
    }
    if (cut != nullptr) mirrorAboutY(*cut);
    if (add != nullptr) mirrorAboutY(*add);
    return true;
}

bool ZevaIfReveals::getEndcapProfiles(const KvDbObject* opening, const double& /*w*/,
                                      const KvArray<double>& thicknesses, const KvArray<double>& offsets,
                                      QelGeProfile& first, QelGeProfile& second) {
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
            one.takeRing(ring);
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

namespace {
// Drops the ring's last segment (last true) or its first.
void removeEndSegment(QelGeRing& ring, bool last) {
    if (ring.numSegments() == 0) return;
    (void)ring.removeSegmentAt(last ? ring.numSegments() - 1 : 0);
}

// The ring's own extents' corners, snapped.
void ringCorners(const QelGeRing& ring, KvGePoint2d& tl, KvGePoint2d& br) {
    QelGeProfile one;
    one.takeRing(ring);
    corners(one, tl, br);
}

// The ring's points with every arc taken as chords (approximation 20 per turn at least 2).
void ringPoints(const QelGeRing& ring, std::vector<KvGePoint2d>& pts) {
    pts.clear();
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* seg = ring.segmentAt(i);
        pts.push_back(seg->startPoint());
        const double b = seg->bulge();
        if (b == 0.0) continue;
        // The arc by its bulge: sweep 4 atan(b) (positive counter-clockwise) about its centre.
        const KvGePoint2d S = seg->startPoint(), E = seg->endPoint();
        const KvGeVector2d c = E - S;
        const double L = c.length();
        if (L <= 0.0) continue;
        const double sweep = 4.0 * std::atan(b);
        const KvGeVector2d left(-c.y / L, c.x / L);
        const KvGePoint2d mid(S.x + c.x / 2.0, S.y + c.y / 2.0);
        const double d = (L / 2.0) * (1.0 - b * b) / (2.0 * b);
        const KvGePoint2d C(mid.x + left.x * d, mid.y + left.y * d);
        const double r = std::hypot(S.x - C.x, S.y - C.y);
        const double phi0 = std::atan2(S.y - C.y, S.x - C.x);
        const int chords = std::max(2, static_cast<int>(std::ceil(20.0 * std::fabs(sweep) / (2.0 * M_PI))));
        for (int k = 1; k < chords; ++k) {
            const double phi = phi0 + sweep * k / chords;
            pts.push_back(KvGePoint2d(C.x + r * std::cos(phi), C.y + r * std::sin(phi)));
        }
    }
}
} // namespace

void ZevaIfReveals::getAddingBodyProfile(const QelGeProfile& source, QelGeProfile& result, KvArray<int>& ringIndexes,
                                         KvArray<double>& heightRatios, bool close) const {
    result.removeAllRings();
    ringIndexes.removeAll();
    heightRatios.removeAll();
    KvGePoint2d tl, br;
    corners(source, tl, br);
    const double width = br.x - tl.x;
    if (std::fabs(width) < 1e-5) return;
    QelGeProfile work(source);
    work.translateBy(KvGeVector2d(-br.x, -br.y));
    if (mEndcapOffset < -1e-5) work.translateBy(KvGeVector2d(std::fabs(mEndcapOffset), 0.0));
    corners(work, tl, br);
    const double h = tl.y - br.y;
    if (std::fabs(h) < 1e-5) return;
    for (int i = 0; i < work.numRings(); ++i) {
        QelGeRing ring(*work.ringAt(i));
        ring.setOrientation(true);
        if (::isClosed(ring)) removeEndSegment(ring, true);
        if (ring.numSegments() == 0) continue;
        QelGeProfile ringProf;
        ringProf.takeRing(ring);
        const KvGePoint2d s = ringStartPoint(ring);
        const KvGePoint2d e =
            ::isClosed(ring) ? ring.segmentAt(ring.numSegments() - 1)->startPoint() : ringEndPoint(ring);
        const double dy = e.y - s.y;
        QelGeProfile band;
        KvArray<KvGePoint2d> pts;
        pts.append(KvGePoint2d(tl.x, s.y));
        pts.append(KvGePoint2d(tl.x + width, s.y));
        pts.append(KvGePoint2d(tl.x + width, s.y + dy));
        pts.append(KvGePoint2d(tl.x, s.y + dy));
        if (close) pts.append(KvGePoint2d(tl.x, s.y));
        band.takeRing(new QelGeRing(pts));
        std::unique_ptr<QelGeProfile> res(ringProf.subtract(band, kRevealTol));
        if (res == nullptr) continue;
        for (int k = 0; k < res->numRings(); ++k) {
            KvGePoint2d rtl, rbr;
            ringCorners(*res->ringAt(k), rtl, rbr);
            ringIndexes.append(i);
            heightRatios.append(std::fabs((rtl.y - rbr.y) / h));
        }
        result.appendRings(*res);
    }
    if (result.numRings() > 0) mirrorAboutY(result);
}

bool ZevaIfReveals::getExtrusionRing(const QelGeRing& ring, const double& w, const double& /*ignored*/,
                                     const KvGePoint3d& start, const KvGeVector3d& direction,
                                     Volumod::Body& out) const {
    out.init(true);
    if (direction.isZeroLength()) return false;
    KvGePoint2d tl, br;
    ringCorners(ring, tl, br);
    if (std::fabs(br.x - tl.x) < 1e-5) return false;
    const KvGeVector3d vx = direction.normal();
    const KvGeVector3d vy = vx.perpVector();
    const KvGeVector3d vz = vx.crossProduct(vy);
    KvGeMatrix3d tMat;
    tMat.setToAlignCoordSys(KvGePoint3d(0.0, w / 2.0, 0.0), KvGeVector3d::kXAxis, KvGeVector3d::kYAxis,
                            KvGeVector3d::kZAxis, start, -vy, -vz, vx);
    QzDbGeometryUtils::checkEps(tMat, 1e-6);
    if (!isPolygonRing(ring) || std::fabs(ring.area()) < 1e-5) return false;
    std::vector<KvGePoint2d> flat;
    ringPoints(ring, flat);
    std::vector<Volumod::Point3d> pts;
    for (const KvGePoint2d& p : flat) {
        KvGePoint3d q = tMat * KvGePoint3d(p.x, p.y, 0.0);
        QzDbGeometryUtils::checkEps(q, 1e-5);
        pts.emplace_back(q.x, q.y, q.z);
    }
    try {
        auto* face = new Volumod::Face(pts.data(), static_cast<int>(pts.size()), 0, true, &out);
        const Volumod::Vector3d n = face->plane().normal();
        if (!KvGeVector3d(n.x, n.y, n.z).isCodirectionalTo(vx)) face->negate();
    } catch (const Volumod::ErrorCode&) {
        out.init(true);
    }
    return !out.isNull();
}

bool ZevaIfReveals::outline(const QelDbOpeningBase* opening, QelGeProfile& profile) const {
    profile.removeAllRings();
    if (mShapeObject != nullptr && mShapeObject->profile(profile) == Korv::eOk && profile.numRings() > 0 &&
        profile.ringAt(0)->isValid())
        return true;
    profile.removeAllRings();
    if (opening == nullptr) return false;
    return QzDbProfileUtils::getCustomProfile(mProfileId, opening->width(), opening->height(), profile) &&
           profile.numRings() > 0;
}

bool ZevaIfReveals::getExtrusionData(const QelDbOpeningBase* opening, const QelGeProfile* P, const double& w,
                                     const KvArray<double>& thicknesses, const KvArray<double>& offsets,
                                     KvArray<void*>& cutBodyCut, KvArray<void*>& cutBodyAdd,
                                     KvArray<void*>& revealBodyAdd, KvArray<int>& ringIndexes,
                                     KvArray<KvGePoint3d>& verts, QzArray<Volumod::PolygonVertexData*>& vertData,
                                     int& numVerts) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    if (P == nullptr || P->numRings() == 0) return false;
    QelGeProfile path;
    if (!outline(opening, path)) return false;
    // The outline's lower-left extent corner at the origin, where the body's outline lies.
    KvGePoint2d lo, hi;
    path.getExtents(lo, hi);
    path.translateBy(KvGeVector2d(-lo.x, -lo.y));
    if (!getSweepPath(path, verts, vertData, numVerts)) return false;
    const KvGeVector3d vx = verts[1] - verts[0];

    QelGeProfile revealProf;
    moveRingsToOrigin(*P, revealProf);
    std::unique_ptr<QelGeProfile> cut, add;
    (void)getCutBodyModelingProfiles(revealProf, w, KvArray<double>(thicknesses), KvArray<double>(offsets), cut,
                                     add); // none: the plain cut
    QelGeProfile addBodyProf;
    KvArray<double> heightRatios;
    getAddingBodyProfile(revealProf, addBodyProf, ringIndexes, heightRatios, true);
    // One face body per cross-section ring; a ring that gives no face is skipped.
    auto faces = [&](const QelGeProfile* from, KvArray<void*>& into) {
        if (from == nullptr) return;
        for (int i = 0; i < from->numRings(); ++i) {
            Volumod::Body tmp;
            bool made = false;
            try {
                made = getExtrusionRing(*from->ringAt(i), w, 0.0, verts[0], vx, tmp);
            } catch (...) {
                made = false;
            }
            if (made) into.append(new Volumod::Body(tmp));
        }
    };
    faces(cut.get(), cutBodyCut);
    faces(add.get(), cutBodyAdd);
    faces(&addBodyProf, revealBodyAdd);
    return true;
}
