/// \file The 2D contour engine: the object pass, the module-wide results, the choice of
/// the ring around a point and the queries on rings.
#include "ZevaQuantitiesDb/QzGeContour2dEng.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "QzGeContourTols.h"
#include "QzGeRingSearch.h"
#include "QzGeContour2dGraph.h"
#include "QzGeTolScope.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeInterval.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGePlanGrid.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

using qz2d::sTree;

bool QzGeContour2dEng::mDirty = true;
bool QzGeContour2dEng::mConsiderBSflag = false;
int QzGeContour2dEng::mProfileResolution = 24;
QelGeProfile* QzGeContour2dEng::mContoursProfile = nullptr;
std::vector<QelGeProfile*> QzGeContour2dEng::mContoursProfileObjects;
std::set<KvDbObjectId> QzGeContour2dEng::mIds;

namespace {

constexpr double kGraphTol = 1e-10;
constexpr double kRingTol = 1e-6;
constexpr double kMinOverlapArea = 0.00001;
constexpr double kProbeDistance = 0.001;

struct Box {
    KvGePoint2d lo, hi;
    bool overlaps(const Box& o, double t) const {
        return !(o.lo.x - t > hi.x || lo.x > o.hi.x + t || o.lo.y - t > hi.y || lo.y > o.hi.y + t);
    }
};
// Extents of the cached object profiles of the running computation (a prefilter), and
// an index of them by their positions in the list.
std::vector<Box> gObjectBoxes;
KvGePlanGrid gObjectGrid;

KvGePlanGrid::Box planGridBox(const Box& b) { return {b.lo.x, b.lo.y, b.hi.x, b.hi.y}; }

// The positions whose boxes the index finds near the box, in ascending order.
std::vector<std::uint64_t> nearInOrder(const KvGePlanGrid& grid, const Box& b, double t) {
    std::vector<std::uint64_t> found = grid.query(planGridBox(b).grownBy(t));
    std::sort(found.begin(), found.end());
    return found;
}

bool sameBox(const Box& a, const Box& b, double t) {
    return std::fabs(a.lo.x - b.lo.x) <= t && std::fabs(a.lo.y - b.lo.y) <= t && std::fabs(a.hi.x - b.hi.x) <= t &&
           std::fabs(a.hi.y - b.hi.y) <= t;
}

Box boxOf(const QelGeProfile& p) {
    Box b;
    p.getExtents(b.lo, b.hi);
    return b;
}
Box boxOf(const QelGeRing& r) {
    Box b;
    r.getExtents(b.lo, b.hi);
    return b;
}

void readProfileResolution() {
    resbuf rb;
    if (kvedGetVar(L"SURFTAB2", &rb) == RTNORM && rb.restype == RTSHORT)
        QzGeContour2dEng::setProfileResolution(rb.resval.rint);
}

bool isVertical(const KvGeVector3d& v) { return v.isParallelTo(KvGeVector3d(0, 0, 1)); }

KvGeVector3d ecsNormal(const QelDbGeo* geo) {
    const KvGeMatrix3d m = geo->getEcs();
    return KvGeVector3d(m(0, 2), m(1, 2), m(2, 2));
}

// The plane normal of the 2D elements the engine handles; other curves answer the X
// axis, so that they count as not lying in plan.
KvGeVector3d curveNormal(const KvDbCurve* c) {
    const KvRxClass* cls = c->isA();
    if (cls == KvDbPolyline::desc()) return static_cast<const KvDbPolyline*>(c)->normal();
    if (cls == KvDbLine::desc()) return static_cast<const KvDbLine*>(c)->normal();
    if (cls == KvDbCircle::desc()) return static_cast<const KvDbCircle*>(c)->normal();
    if (cls == KvDbArc::desc()) return static_cast<const KvDbArc*>(c)->normal();
    if (cls == KvDbEllipse::desc()) return static_cast<const KvDbEllipse*>(c)->normal();
    return KvGeVector3d(1, 0, 0);
}

bool hasUsableRing(const QelGeProfile& p) { return p.numRings() > 0 && p.ringAt(0)->numSegments() > 0; }

double minSegmentLength() {
    double len = qzcontour::kMinSegmentMetres;
    QzDbUtils::transfFromMetersInDWGUnit(len);
    return len;
}

// Short segments and rings without area go; unlike a collinear merge this keeps the
// segments of different objects apart.
void cleanResult(QelGeProfile& profile) {
    const double tol = KvGeContext::gTol.equalPoint();
    for (int i = profile.numRings() - 1; i >= 0; --i) {
        QelGeRing* r = profile.ringAt(i);
        r->removeShortSegments(tol);
        if (r->numSegments() < 2 || std::fabs(r->area()) <= tol * tol) (void)profile.removeRingAt(i);
    }
    QzDbGeometryUtils::killZeroLengthSegments(profile, minSegmentLength());
}

} // namespace

QzGeContour2dEng::QzGeContour2dEng(const KvArray<KvDbObjectId>& ids, bool roomContours) {
    if (ids.length() == 0) return;
    std::set<KvDbObjectId> set;
    for (int i = 0; i < ids.length(); ++i) set.insert(ids[i]);
    if (!mDirty && set == mIds) return;
    readProfileResolution();
    if (mContoursProfile != nullptr) mContoursProfile->removeAllRings();
    for (QelGeProfile* p : mContoursProfileObjects) delete p;
    mContoursProfileObjects.clear();
    mIds = set;
    mStatus = processContours(set, roomContours);
}

QzGeContour2dEng::~QzGeContour2dEng() = default;

void QzGeContour2dEng::initContour2dEng(bool start) {
    delete mContoursProfile;
    mContoursProfile = start ? new QelGeProfile() : nullptr;
    for (QelGeProfile* p : mContoursProfileObjects) delete p;
    mContoursProfileObjects.clear();
    mIds.clear();
}

void QzGeContour2dEng::setProfileResolution(int chords) {
    if (chords > 0) mProfileResolution = chords;
}

QzGeContourEng::Error QzGeContour2dEng::processContours(std::set<KvDbObjectId>& ids, bool roomContours) {
    using E = QzGeContourEng;
    if (mContoursProfile == nullptr) return E::kInternalError;
    qz2d::TreeList list;
    sTree* root = list.root;
    sTree*& last = list.last;

    QelGeProfile profile;
    while (!ids.empty()) {
        const KvDbObjectId id = *ids.begin();
        ids.erase(ids.begin());
        KvDbEntity* ent = nullptr;
        if (id.isNull() || kvdbOpenObject(ent, id, KvDb::kForRead) != Korv::eOk) continue;
        profile.removeAllRings();
        E::Error s = E::kContourOk;
        if (auto* wall = QelDbWall::cast(ent)) {
            if (!isVertical(ecsNormal(wall))) {
                s = E::kNotInPlanView;
            } else {
                s = getWallBaseContour(wall, profile);
                if (s == E::kContourOk && !hasUsableRing(profile)) s = E::kEmptyContour;
                else if (s == E::kContourOk) splitSelfIntersectingRing(profile);
            }
        } else if (auto* assembly = QelDbGridAssembly::cast(ent)) {
            s = isVertical(ecsNormal(assembly)) ? getAssemblyBaseContour(assembly, profile) : E::kNotInPlanView;
            if (s == E::kContourOk && !hasUsableRing(profile)) s = E::kEmptyContour;
        } else if (auto* member = QelsDbMember::cast(ent)) {
            const KvGeVector3d axis = (member->endPoint() - member->startPoint()).normal();
            if (!isVertical(axis) || member->memberType() != QelsDbMember::kColumn) {
                s = E::kNotInPlanView;
            } else {
                s = getStructuralMemberBaseContour(member, profile);
                if (s == E::kContourOk && !hasUsableRing(profile)) s = E::kEmptyContour;
            }
        } else if (ent->isA() == ZevaDbVB::desc()) {
            const auto* vb = static_cast<const ZevaDbVB*>(ent);
            const KvGePoint3d a = vb->location(), b = vb->endPoint();
            const KvGePoint2d a2(a.x, a.y), b2(b.x, b.y);
            if (a2.isEqualTo(b2)) {
                s = E::kDegenerateGeometry;
            } else {
                auto* seg = new ZevaGeSegment2d(0.0, id);
                seg->setCurve(new KvGeLineSeg2d(a2, b2));
                qz2d::appendTreeNode(last, seg);
            }
        } else if (QelDbEntity::cast(ent) != nullptr) {
            s = E::kUnsupportedObject;
        } else if (auto* curve = KvDbCurve::cast(ent)) {
            if (!isVertical(curveNormal(curve))) {
                s = E::kNotInPlanView;
            } else {
                if (curve->isClosed()) {
                    s = getClosed2dElementBaseContour(curve, profile);
                    if (s == E::kContourOk && !hasUsableRing(profile)) s = E::kEmptyContour;
                    // A polyline outline that crosses itself takes part as open segments.
                    if (s == E::kContourOk && curve->isA() == KvDbPolyline::desc() &&
                        profile.ringAt(0)->isSelfIntersecting())
                        profile.removeAllRings();
                }
                if (s == E::kContourOk && profile.numRings() == 0) {
                    std::vector<ZevaGeSegment2d*> segs;
                    s = getNonClosed2dElementSegments(curve, segs);
                    for (ZevaGeSegment2d* seg : segs) qz2d::appendTreeNode(last, seg);
                }
            }
        } else {
            s = E::kUnsupportedObject;
        }
        if (s == E::kContourOk && profile.numRings() > 0) {
            if (QelDbEntity::cast(ent) == nullptr && KvDbCurve::cast(ent) != nullptr) {
                mContoursProfile->appendRings(profile);
            } else if (QelDbWall::cast(ent) != nullptr && profile.numRings() > 1) {
                for (int r = profile.numRings() - 1; r >= 0; --r) {
                    auto* own = new QelGeProfile();
                    if (own->appendRing(profile.detachRingAt(r)) != Korv::eOk) {
                        delete own;
                        continue;
                    }
                    mContoursProfileObjects.push_back(own);
                }
            } else {
                mContoursProfileObjects.push_back(new QelGeProfile(profile));
            }
        }
        ent->close();
    }

    const int closed2d = mContoursProfile->numRings();
    std::vector<Box> closedBoxes;
    KvGePlanGrid closedGrid;
    for (int i = 0; i < closed2d; ++i) {
        closedBoxes.push_back(boxOf(*mContoursProfile->ringAt(i)));
        closedGrid.insert(static_cast<std::uint64_t>(i), planGridBox(closedBoxes.back()));
    }
    {
        QzGeTolScope graphTol(kGraphTol);
        QelGeProfile working;
        for (const QelGeProfile* p : mContoursProfileObjects) working.appendRings(*p);
        working.appendRings(*mContoursProfile);
        qz2d::buildSegmentTree(&working, root, last);
        qz2d::connectTreeNodes(root);
        while (qz2d::removeOpenTreeNodes(root)) {}
        qz2d::chooseTreeNeighbours(root);
    }

    gObjectBoxes.clear();
    gObjectGrid.clear();
    for (const QelGeProfile* p : mContoursProfileObjects) {
        gObjectGrid.insert(gObjectBoxes.size(), planGridBox(boxOf(*p)));
        gObjectBoxes.push_back(boxOf(*p));
    }
    qz2d::traceFaces(root, true, [&](QelGeRing* ring) {
        std::unique_ptr<QelGeRing> owned(ring);
        bool accepted = false;
        {
            QzGeTolScope ringTol(kRingTol);
            accepted = roomContours ? ring->isClockwise() && !inObjectsContour(*ring) : !ring->isClockwise();
            // The face inside a closed 2D element repeats the element's own contour.
            const Box faceBox = boxOf(*ring);
            if (accepted && roomContours)
                for (const std::uint64_t i : nearInOrder(closedGrid, faceBox, kRingTol)) {
                    if (!sameBox(closedBoxes[i], faceBox, kRingTol)) continue;
                    const QelGeRing::Relation rel = ring->relationTo(*mContoursProfile->ringAt(static_cast<int>(i)));
                    accepted = rel != QelGeRing::kRelCoincident && rel != QelGeRing::kRelCoincidentReversed;
                    if (!accepted) break;
                }
        }
        if (accepted && mContoursProfile->appendRing(owned.get()) == Korv::eOk) (void)owned.release();
    });
    gObjectBoxes.clear();
    gObjectGrid.clear();

    cleanResult(*mContoursProfile);
    return mContoursProfile->numRings() == 0 ? E::kInvalidContour : E::kContourOk;
}

// ---- queries ----

int QzGeContour2dEng::inRoomContour(const KvGePoint3d& point) {
    const KvGePoint2d p(point.x, point.y);
    for (const QelGeProfile* obj : mContoursProfileObjects) {
        for (int i = 0; i < obj->numRings(); ++i) {
            const QelGeRing* r = obj->ringAt(i);
            if (r->isClockwise() || r->pointLocation(p) != QelGeRing::kInside) continue;
            bool inHole = false;
            for (int k = 0; k < obj->numRings() && !inHole; ++k)
                inHole = obj->ringAt(k)->isClockwise() && obj->ringAt(k)->pointLocation(p) == QelGeRing::kInside;
            if (!inHole) return -1; // in the body of a bounding object
        }
    }
    if (mContoursProfile == nullptr) return -1;
    return zq::smallestRingHolding(*mContoursProfile, p, nullptr);
}

QzGeContourEng::Error QzGeContour2dEng::getRoomContour(int index, QelGeProfile& profile,
                                                       const KvRxClass* segmentClass) const {
    if (mContoursProfile == nullptr || mContoursProfile->ringAt(index) == nullptr)
        return QzGeContourEng::kInternalError;
    const QelGeRing* src = mContoursProfile->ringAt(index);
    auto ring = std::make_unique<QelGeRing>();
    for (int i = 0; i < src->numSegments(); ++i) {
        KvRxObject* obj = segmentClass != nullptr ? segmentClass->create() : nullptr;
        auto* seg = dynamic_cast<QelGeSegment2d*>(obj);
        if (seg == nullptr) {
            delete obj;
            return QzGeContourEng::kInternalError;
        }
        seg->copyFrom(*src->segmentAt(i));
        if (ring->appendSegment(seg) != Korv::eOk) return QzGeContourEng::kInternalError;
    }
    if (profile.appendRing(ring.release()) != Korv::eOk) return QzGeContourEng::kInternalError;
    return QzGeContourEng::kContourOk;
}

QzGeContourEng::Error QzGeContour2dEng::getInsideRoomContour(QelGeProfile& profile, const KvGePoint3d& point,
                                                             const KvRxClass* segmentClass) const {
    if (mContoursProfile == nullptr) return QzGeContourEng::kInternalError;
    const int i = inRoomContour(point);
    if (i < 0) return QzGeContourEng::kNoContour;
    return getRoomContour(i, profile, segmentClass);
}

bool QzGeContour2dEng::inObjectsContour(const QelGeRing& ring) {
    if (mContoursProfileObjects.empty()) return false;
    QelGeRing ccw(ring);
    ccw.setOrientation(true);
    // A ring too small to overlap an object by the minimum area never lies in one.
    const bool canOverlap = std::fabs(ring.area()) > kMinOverlapArea;
    const Box rb = boxOf(ring);
    const double t = KvGeContext::gTol.equalPoint();
    std::vector<KvGePoint2d> mids;
    for (int i = 0; i < ring.numSegments(); ++i) mids.push_back(qz2d::segmentMidPoint(*ring.segmentAt(i)));
    // During a computation the index names the objects near the ring; otherwise every
    // object is looked at.
    std::vector<std::uint64_t> candidates;
    if (gObjectBoxes.size() == mContoursProfileObjects.size()) {
        candidates = nearInOrder(gObjectGrid, rb, t);
    } else {
        for (size_t k = 0; k < mContoursProfileObjects.size(); ++k) candidates.push_back(k);
    }
    for (const std::uint64_t k : candidates) {
        if (k < gObjectBoxes.size() && !gObjectBoxes[k].overlaps(rb, t)) continue;
        const QelGeProfile& P = *mContoursProfileObjects[k];
        bool onBoundary = false;
        for (const KvGePoint2d& m : mids) {
            const QelGeProfile::PointLocation loc = P.pointLocation(m);
            if (loc == QelGeProfile::kInside) return true;
            if (loc == QelGeProfile::kOnBoundary) onBoundary = true;
        }
        if (!onBoundary || !canOverlap) continue;
        // Where the ring runs along the object's boundary, the ring's inside next to that
        // stretch tells whether the two overlap. (A profile intersection would say the
        // same, but fails where arcs of the two lie on one circle.)
        for (int i = 0; i < ccw.numSegments(); ++i) {
            const QelGeSegment2d& seg = *ccw.segmentAt(i);
            const KvGeCurve2d* c = seg.curve();
            if (c == nullptr || P.pointLocation(qz2d::segmentMidPoint(seg)) != QelGeProfile::kOnBoundary) continue;
            KvGeInterval range;
            c->getInterval(range);
            const double lo = range.lowerBound(), hi = range.upperBound();
            const KvGePoint2d a = c->evalPoint(lo + 0.499 * (hi - lo)), b = c->evalPoint(lo + 0.501 * (hi - lo));
            const KvGeVector2d along = b - a;
            if (along.length() <= 0) continue;
            const double d = std::min(kProbeDistance, seg.length() * 1e-3);
            const KvGeVector2d inward = KvGeVector2d(-along.y, along.x) / along.length();
            const KvGePoint2d probe = qz2d::segmentMidPoint(seg) + inward * d;
            if (P.pointLocation(probe) == QelGeProfile::kInside) return true;
        }
    }
    return false;
}

bool QzGeContour2dEng::has2dElements(QelGeRing* ring, KvArray<KvDbObjectId>* ids) {
    if (ring == nullptr) return false;
    KvArray<KvDbObjectId> found;
    bool element = false;
    for (int i = 0; i < ring->numSegments() && !element; ++i) {
        auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
        if (seg == nullptr) continue;
        if (seg->crtId().isNull()) element = true;
        else found.append(seg->crtId());
    }
    if (element) {
        for (int i = 0; i < ring->numSegments(); ++i)
            if (auto* seg = dynamic_cast<ZevaGeSegment2d*>(ring->segmentAt(i))) seg->setCrtId(KvDbObjectId());
        return true;
    }
    if (ids != nullptr) ids->append(found);
    return false;
}

QzGeContourEng::Error QzGeContour2dEng::get2dElementClosedContour(KvDbObjectId id, QelGeProfile& profile) const {
    readProfileResolution();
    KvDbEntity* ent = nullptr;
    if (kvdbOpenObject(ent, id, KvDb::kForRead) == Korv::eOk) {
        const KvDbCurve* curve = KvDbCurve::cast(ent);
        if (curve != nullptr && QelDbEntity::cast(ent) == nullptr && isVertical(curveNormal(curve))) {
            if (curve->isClosed()) {
                // A contour that cannot be made adds no ring: an empty profile answers kInvalidContour below.
                (void)getClosed2dElementBaseContour(curve, profile);
            } else {
                std::vector<ZevaGeSegment2d*> segs;
                // No segments are checked just below; an empty profile answers kInvalidContour.
                (void)getNonClosed2dElementSegments(curve, segs);
                if (!segs.empty()) {
                    auto* ring = new QelGeRing();
                    for (ZevaGeSegment2d* s : segs) (void)ring->appendSegment(s);
                    auto* closing = new ZevaGeSegment2d(0.0, KvDbObjectId());
                    closing->setCurve(new KvGeLineSeg2d(segs.back()->endPoint(), segs.front()->startPoint()));
                    (void)ring->appendSegment(closing);
                    if (profile.appendRing(ring) != Korv::eOk) delete ring;
                }
            }
        }
        ent->close();
    }
    profile.mergeCollinear();
    cleanResult(profile);
    return profile.numRings() == 0 ? QzGeContourEng::kInvalidContour : QzGeContourEng::kContourOk;
}
