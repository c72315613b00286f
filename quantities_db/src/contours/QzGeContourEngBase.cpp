/// \file Base contours: the plan outline of each kind of bounding object as rings of
/// contour segments that name the object.
#include <algorithm>
#include <cmath>
#include <memory>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "QzGeContourTols.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelGeTol.h"
#include "qelarch/QelWallSection.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

constexpr double kSectionTol = 0.00001;
constexpr double kVectorTol = 0.000001;
constexpr double kStripHalfWidthMetres = 0.00001;

// Walls that may not bound rooms are erased inside a transaction while the section is
// made; the transaction is aborted (bringing them back) on every path.
class TemporaryErase {
public:
    TemporaryErase(KvDbDatabase* db, const KvDbObjectIdArray& ids) {
        if (db == nullptr || ids.length() == 0 || db->transactionManager() == nullptr) return;
        mTm = db->transactionManager();
        mTm->startTransaction();
        KvDbDatabase* working =
            kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
        mSuppressed = db == working;
        if (mSuppressed) ZevaDbApp::pushSuppressNotification(true);
        for (int i = 0; i < ids.length(); ++i) {
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
            (void)obj->erase(true);
            obj->close();
        }
    }
    ~TemporaryErase() {
        if (mTm != nullptr) (void)mTm->abortTransaction();
        if (mSuppressed) ZevaDbApp::popSuppressNotification();
    }
    TemporaryErase(const TemporaryErase&) = delete;
    TemporaryErase& operator=(const TemporaryErase&) = delete;

private:
    KvDbTransactionManager* mTm = nullptr;
    bool mSuppressed = false;
};

void moveFirstRing(QelGeProfile& from, QelGeProfile& to) {
    if (from.numRings() > 0 && to.appendRing(*from.ringAt(0)) == Korv::eOk) (void)from.removeRingAt(0);
}

KvGeMatrix2d planMatrix(const KvGeMatrix3d& m) {
    KvGeMatrix2d out;
    out.setCoordSystem(KvGePoint2d(m(0, 3), m(1, 3)), KvGeVector2d(m(0, 0), m(1, 0)), KvGeVector2d(m(0, 1), m(1, 1)));
    return out;
}

} // namespace

double QzGeContourEng::getWallMaxHeight(const QelDbWall* wall) {
    if (wall == nullptr) return 0.0;
    // The base plus the height, raised by the largest rise of the wall's roof line above that
    // height (the line's heights stand above the base line; a line wholly below adds nothing).
    double rise = 0.0;
    if (const QelWallCutLine* line = wall->roofLine())
        for (int i = 0; i < line->numEvaluatedPoints(); ++i) {
            double d = 0.0, h = 0.0;
            if (line->evaluatedPoint(i, d, h) == Korv::eOk) rise = std::max(rise, h - wall->baseHeight());
        }
    return (wall->startPoint().z + wall->endPoint().z) / 2.0 + wall->baseHeight() + rise;
}

QzGeContourEng::Error QzGeContourEng::getWallBaseContour(const QelDbWall* wall, QelGeProfile& out,
                                                         bool considerBoundSpaces) {
    if (wall == nullptr) return kEmptyContour;
    const QelGeTol tol(kSectionTol, kVectorTol, wall->database());
    const KvGeTol fine(qzcontour::kFineTol, qzcontour::kFineTol);
    QelWallSection section;
    Korv::ErrorStatus es = Korv::eOk;
    {
        KvDbObjectIdArray hidden;
        if (considerBoundSpaces) {
            KvDbObjectIdArray connected;
            if (qelWallConnections(wall, connected) == Korv::eOk)
                for (int i = 0; i < connected.length(); ++i)
                    if (!canBoundSpaces(connected[i])) hidden.append(connected[i]);
        }
        TemporaryErase erase(wall->database(), hidden);
        es = qelWallPlanSection(wall, section);
    }
    if (es != Korv::eOk) return kEmptyContour;

    QelGeProfile p;
    for (QelWallSectionComponent& comp : section.components) {
        QelGeProfile copy(comp.profile);
        while (copy.numRings() > 0) {
            QelGeProfile t;
            if (t.appendRing(*copy.ringAt(0)) != Korv::eOk) return kInternalError;
            (void)copy.removeRingAt(0);
            if (p.numRings() == 0) {
                p = t;
                continue;
            }
            std::unique_ptr<QelGeProfile> u(p.unite(t, tol));
            if (!u) u.reset(p.unite(t, fine));
            if (!u) return kInternalError;
            p = *u;
        }
    }
    out.removeAllRings();
    p.mergeCollinear();
    const KvGeMatrix2d m = planMatrix(wall->getEcs());
    const double h = getWallMaxHeight(wall);
    for (int r = 0; r < p.numRings(); ++r) {
        const QelGeRing* src = p.ringAt(r);
        auto ring = std::make_unique<QelGeRing>();
        for (int i = 0; i < src->numSegments(); ++i) {
            auto* seg = new ZevaGeSegment2d(h, wall->objectId());
            seg->QelGeSegment2d::copyFrom(*src->segmentAt(i));
            seg->transformBy(m);
            if (ring->numSegments() > 0) seg->setStartPoint(ring->segmentAt(ring->numSegments() - 1)->endPoint());
            if (ring->appendSegment(seg) != Korv::eOk) return kInternalError;
        }
        // Outlines run counter-clockwise and holes clockwise, as in the section, also when
        // the wall's coordinate system mirrors; a hole is never turned into an outline.
        if ((ring->area() < 0) != (src->area() < 0)) ring->reverse();
        if (out.appendRing(ring.release()) != Korv::eOk) return kInternalError;
    }
    return kContourOk;
}

QzGeContourEng::Error QzGeContourEng::getPolylineBaseContour(const KvDbPolyline* pline, QelGeProfile& out,
                                                             bool closePolylines, bool counterClockwise) const {
    if (pline == nullptr || pline->numVerts() < 2) return kDegenerateGeometry;
    const double e = pline->elevation();
    const unsigned n = pline->isClosed() ? pline->numVerts() : pline->numVerts() - 1;
    auto ring = std::make_unique<QelGeRing>();
    for (unsigned i = 0; i < n; ++i) {
        KvGePoint2d a, b;
        double bulge = 0;
        if (pline->getPointAt(i, a) != Korv::eOk || pline->getPointAt((i + 1) % pline->numVerts(), b) != Korv::eOk ||
            pline->getBulgeAt(i, bulge) != Korv::eOk)
            return kInternalError;
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
            !std::isfinite(bulge))
            return kDegenerateGeometry;
        if (a.isEqualTo(b)) continue; // coincident vertices give no segment
        QelGeSegment2d shape(a, b, bulge);
        auto* seg = new ZevaGeSegment2d(e, KvDbObjectId());
        seg->setCurve(shape.releaseCurve());
        if (ring->appendSegment(seg) != Korv::eOk) return kInternalError;
    }
    if (ring->numSegments() < 2) return kDegenerateGeometry;
    if (!pline->isClosed()) {
        if (!closePolylines) return kContourOk;
        const KvGePoint2d last = ring->segmentAt(ring->numSegments() - 1)->endPoint();
        const KvGePoint2d first = ring->segmentAt(0)->startPoint();
        if (last.distanceTo(first) > 0.000001) {
            auto* seg = new ZevaGeSegment2d(e, KvDbObjectId());
            seg->setCurve(new KvGeLineSeg2d(last, first));
            if (ring->appendSegment(seg) != Korv::eOk) return kInternalError;
        }
    }
    if (counterClockwise == ring->isClockwise()) ring->reverse();
    if (out.appendRing(ring.release()) != Korv::eOk) return kInternalError;
    return kContourOk;
}

QzGeContourEng::Error QzGeContourEng::getBoundaryContour(const ZevaDbVB* vb, QelGeProfile& out) const {
    if (vb == nullptr) return kEmptyContour;
    const KvGePoint3d s = vb->location(), e = vb->endPoint();
    KvGeVector3d d = (e - s).crossProduct(KvGeVector3d(0, 0, 1));
    if (d.length() <= KvGeContext::gTol.equalVector()) return kDegenerateGeometry;
    d = d.normal();
    double w = kStripHalfWidthMetres;
    QzDbUtils::transfFromMetersInDWGUnit(w);
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint3d& p : {s + d * w, e + d * w, e - d * w, s - d * w}) pts.append(KvGePoint2d(p.x, p.y));
    QelGeProfile strip;
    if (strip.appendRing(new QelGeRing(pts)) != Korv::eOk) return kInternalError;
    const Error err = convertToQzSegments(strip, vb->objectId());
    if (err == kContourOk) moveFirstRing(strip, out);
    return err;
}

QzGeContourEng::Error QzGeContourEng::convertToQzSegments(QelGeProfile& profile, KvDbObjectId id) {
    if (profile.numRings() == 0) return kEmptyContour;
    for (int r = 0; r < profile.numRings(); ++r) {
        QelGeRing* ring = profile.ringAt(r);
        QelGeRing converted;
        for (int i = 0; i < ring->numSegments(); ++i) {
            const QelGeSegment2d* src = ring->segmentAt(i);
            auto* seg = new ZevaGeSegment2d(0.0, id);
            if (std::fabs(src->bulge()) < qzcontour::kMinBulge)
                seg->setCurve(new KvGeLineSeg2d(src->startPoint(), src->endPoint()));
            else seg->QelGeSegment2d::copyFrom(*src);
            if (converted.appendSegment(seg) != Korv::eOk) return kInternalError;
        }
        converted.setId(ring->id());
        *ring = converted;
    }
    return profile.ringAt(0)->numSegments() > 0 ? kContourOk : kEmptyContour;
}
