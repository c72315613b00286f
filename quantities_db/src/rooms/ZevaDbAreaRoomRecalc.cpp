/// \file Recalculating an area room whose bounding objects changed: the story
/// name, the outline of an automatic room searched again among its story's (or
/// the drawing's) bounding objects with the lists, edge reductions, layout and
/// refurbishment class that depend on it, every sub-area's class and outline,
/// and last the dormer-wall sub-areas. Temporary copies of objects seen through
/// external references and the engine's switches are undone on every path.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "JnDbAreaRoomSearch.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "core/ZevaQntSupportFiles.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/QzDbSpatialIndex.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelGeTol.h"
#include "qelprofile/QelGeRing.h"

using SubAreaData = JnDbAreaRoomData::SubAreaData;

namespace {

// What one recalculation reads once: the refurbishment service with its two
// switches and the reduction every new edge gets.
struct RecalcSettings {
    ZevaIfRefurbish* refurbish = nullptr;
    bool considerRfb = false;
    bool ignoreDemolished = false;
    double newEdgeReduction = 0.0;
};

RecalcSettings readSettings(const ZevaDbAreaRoom* room) {
    RecalcSettings s;
    s.refurbish = ::queryIfRefurbish();
    if (s.refurbish != nullptr) {
        if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
            s.considerRfb = vars->considerRFBToContour();
            s.ignoreDemolished = vars->ignoreDemolishedToContour();
            vars->close();
        }
    }
    s.newEdgeReduction = room->fixedReduction();
    (void)QzDbUtils::round(3, room->fixedReduction(), s.newEdgeReduction);
    return s;
}

int refurbishStateOf(ZevaIfRefurbish* service, const KvDbObjectId& id, bool& known) {
    KvDbObject* object = nullptr;
    known = kvdbOpenObject(object, id, KvDb::kForRead) == Korv::eOk;
    if (!known) return 0;
    const int state = static_cast<short>(service->getRefurbishState(object));
    object->close();
    return state;
}

// The room's class: 1 when some bounding object answers 0 (existing) and none
// 2, 2 when some answers 2 and none 0, 0 otherwise.
ZevaDbAreaRoom::RefurbishClassification roomClass(const RecalcSettings& s, const KvArray<KvDbObjectId>& walls) {
    if (s.refurbish == nullptr || !s.considerRfb) return ZevaDbAreaRoom::kUnclassified;
    int zeros = 0, twos = 0;
    for (int i = 0; i < walls.length(); ++i) {
        bool known = false;
        const int state = refurbishStateOf(s.refurbish, walls[i], known);
        if (!known) continue;
        if (state == 0) ++zeros;
        else if (state == 2) ++twos;
    }
    if (zeros > 0 && twos == 0) return ZevaDbAreaRoom::kRefurbishClass1;
    if (twos > 0 && zeros == 0) return ZevaDbAreaRoom::kRefurbishClass2;
    return ZevaDbAreaRoom::kUnclassified;
}

// A sub-area's class: from the first object answering neither 1 nor -1.
int subAreaClass(const RecalcSettings& s, const KvArray<KvDbObjectId>& ids) {
    if (s.refurbish == nullptr) return 0;
    for (int i = 0; i < ids.length(); ++i) {
        bool known = false;
        const int state = refurbishStateOf(s.refurbish, ids[i], known);
        if (!known || state == 1 || state == -1) continue;
        if (!s.considerRfb) return 0;
        return state == 0 ? 1 : 2;
    }
    return 0;
}

QzArray<KvRxClass*> boundingClasses(bool skipColumns) {
    QzArray<KvRxClass*> classes;
    classes.Add(QelDbWall::desc());
    classes.Add(QelDbCurtainWallLayout::desc());
    classes.Add(QelDbCurtainWallUnit::desc());
    classes.Add(QelDbWindowAssembly::desc());
    if (!skipColumns) classes.Add(QelsDbMember::desc());
    classes.Add(ZevaDbVB::desc());
    return classes;
}

// Structural members that are columns standing upright.
void appendUprightColumns(KvDbObjectIdArray& candidates) {
    KvDbObjectIdArray members;
    QzDbCacheManager::instance().getObjectsOfType(QelsDbMember::desc(), true, true, true, false, false, members);
    const KvGeTol tol(1e-5, 1e-6);
    for (int i = 0; i < members.length(); ++i) {
        QelsDbMember* member = nullptr;
        if (kvdbOpenObject(member, members[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvGeVector3d axis = member->endPoint() - member->startPoint();
        const bool upright =
            member->memberType() == 1 && axis.length() > 0 && axis.normal().isEqualTo(KvGeVector3d(0, 0, 1), tol);
        member->close();
        if (upright) candidates.append(members[i]);
    }
}

int gPassDepth = 0;
bool gPassEngineFresh = false;

// The engine's cached room results name the objects they came from, not their
// state: a recalculation runs the engine afresh, since its objects have changed,
// except where a pass already ran it after the changes.
class FreshEngineRun {
public:
    FreshEngineRun() : mWasDirty(QzGeContourEng::isDirty()) {
        if (gPassDepth == 0 || !gPassEngineFresh) QzGeContourEng::setDirty(true);
    }
    ~FreshEngineRun() {
        if (gPassDepth > 0) {
            gPassEngineFresh = true;
            QzGeContourEng::setDirty(false);
        } else {
            QzGeContourEng::setDirty(mWasDirty);
        }
    }
    FreshEngineRun(const FreshEngineRun&) = delete;
    FreshEngineRun& operator=(const FreshEngineRun&) = delete;

private:
    bool mWasDirty;
};

// The copies of one erase: the module's map is emptied, every copy erased, on every path.
class CopiesEraser {
public:
    CopiesEraser(JnDbAreaRoomManager& manager, const JnDbTempCopyMap& copies) : mManager(manager), mCopies(copies) {}
    ~CopiesEraser() { eraseNow(); }
    void eraseNow() {
        mManager.eraseObjects(mCopies);
        mCopies.clear();
        mManager.eraseObjects(ZevaDbApp::getIdToTempIdMap());
    }
    JnDbTempCopyMap& copies() { return mCopies; }
    CopiesEraser(const CopiesEraser&) = delete;
    CopiesEraser& operator=(const CopiesEraser&) = delete;

private:
    JnDbAreaRoomManager& mManager;
    JnDbTempCopyMap mCopies;
};

QzGeContourEng::Error searchAt(const QzGeContourEng& engine, const KvGePoint2d& point, QelGeProfile& found) {
    found.removeAllRings();
    const QzGeContourEng::Error result =
        engine.getInsideRoomContour(found, KvGePoint3d(point.x, point.y, 0), ZevaGeSegment2d::desc());
    if (result == QzGeContourEng::kContourOk && found.numRings() == 0) return QzGeContourEng::kNoContour;
    return result;
}

double ringLength(const QelGeRing& ring) {
    double sum = 0;
    for (int i = 0; i < ring.numSegments(); ++i) sum += ring.segmentAt(i)->length();
    return sum;
}

// The search of an automatic room: at the insertion point when it lies in the
// outline (or when asked to search there alone), else at the outline's
// centroid, else at the segment starts of the outline offset inwards by d, 2d
// and 3d, d being the outline's area over twice its length. A point found apart
// from the insertion point becomes the insertion point.
bool searchContour(ZevaDbAreaRoom* room, const QzGeContourEng& engine, bool fromInsertPointOnly, QelGeProfile& found) {
    if (engine.isValid() != QzGeContourEng::kContourOk) return false;
    const QelGeRing* first = room->profile().ringAt(0);
    if (first == nullptr)
        return fromInsertPointOnly && searchAt(engine, room->insertPoint(), found) == QzGeContourEng::kContourOk;
    if ((fromInsertPointOnly || first->pointLocation(room->insertPoint()) == QelGeRing::kInside) &&
        searchAt(engine, room->insertPoint(), found) == QzGeContourEng::kContourOk)
        return true;
    if (fromInsertPointOnly) return false;
    const KvGePoint2d centroid = QzDbProfileUtils::centroid(*first);
    if (first->pointLocation(centroid) == QelGeRing::kInside &&
        searchAt(engine, centroid, found) == QzGeContourEng::kContourOk) {
        room->setInsertPoint(centroid);
        return true;
    }
    const double length = ringLength(*first);
    if (length <= 0) return false; // a degenerate outline has no inward offsets
    const double d = first->area() / (2.0 * length);
    if (!(d > 0)) return false;
    for (int j = 1; j <= 3; ++j) {
        KvArray<QelGeRing*> rings;
        (void)first->offset(j * d, rings);
        std::vector<std::unique_ptr<QelGeRing>> owned;
        for (int r = 0; r < rings.length(); ++r) owned.emplace_back(rings[r]);
        for (const auto& ring : owned)
            for (int s = 0; s < ring->numSegments(); ++s) {
                const KvGePoint2d start = ring->segmentAt(s)->startPoint();
                if (searchAt(engine, start, found) != QzGeContourEng::kContourOk) continue;
                room->setInsertPoint(start);
                return true;
            }
    }
    return false;
}

const ZevaGeSegment2d* contourSegment(const QelGeSegment2d* seg) {
    const auto* z = dynamic_cast<const ZevaGeSegment2d*>(seg);
    return z != nullptr && !z->crtId().isNull() ? z : nullptr;
}

bool collinearOverlap(const QelGeSegment2d& a, const QelGeSegment2d& b) {
    if (!a.isLine() || !b.isLine()) return false;
    const KvGeTol tol(1e-6, 1e-6);
    const KvGeVector2d dir = a.endPoint() - a.startPoint();
    const double len = dir.length();
    if (len <= tol.equalPoint()) return false;
    const KvGeVector2d u = dir / len;
    auto offLine = [&](const KvGePoint2d& p) {
        return std::fabs(u.x * (p.y - a.startPoint().y) - u.y * (p.x - a.startPoint().x));
    };
    if (offLine(b.startPoint()) > tol.equalPoint() || offLine(b.endPoint()) > tol.equalPoint()) return false;
    auto along = [&](const KvGePoint2d& p) { return u.x * (p.x - a.startPoint().x) + u.y * (p.y - a.startPoint().y); };
    const double lo = std::min(along(b.startPoint()), along(b.endPoint()));
    const double hi = std::max(along(b.startPoint()), along(b.endPoint()));
    return hi > tol.equalPoint() && lo < len - tol.equalPoint();
}
} // namespace

namespace JnDbRoomSearch {
// The per-edge reductions of a ring that replaced `oldRing`: an edge of an object
// that bounded the old ring takes that edge's value (every piece of it when the
// object now gives several edges); an edge of an object that did not takes the
// value of the old edge it lies along (a wall split off another), else
// `newEdge`.
QzArray<double> remapEdgeReductions(QzArray<double> e, const QelGeRing& oldRing, const QelGeRing& newRing,
                                    double newEdge) {
    const QzArray<double> original = e;
    std::map<int, int> pairs; // old position -> new index
    int i = 0;
    for (int s = 0; s < oldRing.numSegments(); ++s) {
        const ZevaGeSegment2d* o = contourSegment(oldRing.segmentAt(s));
        if (o == nullptr) {
            ++i; // a plain old edge keeps its place
            continue;
        }
        QzArray<int> matches;
        for (int n = 0; n < newRing.numSegments(); ++n)
            if (const ZevaGeSegment2d* c = contourSegment(newRing.segmentAt(n));
                c != nullptr && c->crtId() == o->crtId())
                matches.Add(n);
        if (matches.GetSize() == 0) {
            if (i < e.GetSize()) e.RemoveAt(i);
            continue;
        }
        const double v = i < e.GetSize() ? e[i] : (e.GetSize() > 0 ? e[e.GetSize() - 1] : newEdge);
        for (INT_PTR k = 1; k < matches.GetSize(); ++k) e.InsertAt(std::min<INT_PTR>(i, e.GetSize()), v);
        for (INT_PTR k = 0; k < matches.GetSize(); ++k) pairs[i + static_cast<int>(k)] = matches[k];
        i += static_cast<int>(matches.GetSize());
    }
    const QzArray<double> oldE = e;
    // Edges of objects that did not bound the old ring.
    std::map<int, double> inherited; // new index -> value of the old edge it lies along
    for (int j = 0; j < newRing.numSegments(); ++j) {
        const QelGeSegment2d* seg = newRing.segmentAt(j);
        const ZevaGeSegment2d* c = contourSegment(seg);
        bool matched = false;
        for (int s = 0; c != nullptr && s < oldRing.numSegments() && !matched; ++s)
            if (const ZevaGeSegment2d* o = contourSegment(oldRing.segmentAt(s));
                o != nullptr && o->crtId() == c->crtId())
                matched = true;
        if (matched) continue;
        if (j < e.GetSize()) e.InsertAt(j, newEdge);
        else e.Add(newEdge);
        // A piece of an old edge (a wall split off the old edge's wall) keeps that edge's value.
        for (int s = 0; s < oldRing.numSegments() && s < static_cast<int>(original.GetSize()); ++s)
            if (collinearOverlap(*oldRing.segmentAt(s), *seg)) {
                inherited[j] = original[s];
                break;
            }
    }
    QzArray<double> newE = e;
    for (const auto& [a, b] : pairs)
        if (b < newE.GetSize() && a < oldE.GetSize()) newE[b] = oldE[a];
    for (const auto& [j, v] : inherited)
        if (j < newE.GetSize()) newE[j] = v;
    return newE;
}
QelGeProfile clippedTo(const QelGeProfile& own, const QelGeProfile& room, const KvGeTol& tol) {
    std::unique_ptr<QelGeProfile> beyond(own.subtract(room, tol));
    std::unique_ptr<QelGeProfile> inside;
    if (beyond != nullptr && beyond->numRings() > 0) inside.reset(own.subtract(*beyond, tol));
    return inside != nullptr && inside->numRings() > 0 ? *inside : own;
}
} // namespace JnDbRoomSearch

namespace {
// Resets the label positions of a dissection group to the origin.
void resetLabelPositions(ZevaDbAreaRoom* room, int group) {
    QzArray<KvArray<KvGePoint3d>> pos = room->disPosArray();
    QzArray<KvArray<KvGePoint3d>> rpos = room->disRPosArray();
    if (group < pos.GetSize())
        for (int k = 0; k < pos[group].length(); ++k) pos[group][k] = KvGePoint3d();
    if (group < rpos.GetSize())
        for (int k = 0; k < rpos[group].length(); ++k) rpos[group][k] = KvGePoint3d();
    room->setDisPosArray(pos);
    room->setDisRPosArray(rpos);
}

// Every dimension line back to (0, 0) and every label matrix to the identity.
void resetDimensionLines(ZevaDbAreaRoom* room) {
    QzArray<KvArray<KvGePoint2d>> start = room->disStartArray(), end = room->disEndArray();
    QzArray<QzArray<KvGeMatrix3d>> mats = room->disLabelMatArray();
    for (INT_PTR g = 0; g < start.GetSize(); ++g)
        for (int k = 0; k < start[g].length(); ++k) {
            start[g][k] = KvGePoint2d();
            if (g < end.GetSize() && k < end[g].length()) end[g][k] = KvGePoint2d();
            if (g < mats.GetSize() && k < mats[g].GetSize()) mats[g][k] = KvGeMatrix3d();
        }
    room->setDisStartArray(start);
    room->setDisEndArray(end);
    room->setDisLabelMatArray(mats);
}

bool sameProfile(const QelGeProfile& a, const QelGeProfile& b) { return QzDbGeometryUtils::equalProfiles(a, b); }

// The automatic room's candidates: the objects of its story (with temporary
// copies of objects seen through references, recorded in `copies`), or, on no
// story, every bounding object of the drawing.
bool collectCandidates(ZevaDbAreaRoom* room, const RecalcSettings& s, JnDbAreaRoomManager& manager,
                       KvDbObjectIdArray& candidates, JnDbTempCopyMap& copies) {
    QzArray<KvRxClass*> classes = boundingClasses(room->skipColumns());
    bool collectConnected = true;
    if (!room->creationLevel().IsEmpty()) {
        JnDbAreaRoomData connection;
        connection.setConnected(true);
        (void)connection.applyStoryConnectionData(room, KvDbObjectId());
        manager.setTempCopyMap(JnDbTempCopyMap());
        (void)JnDbRoomSearch::collect(manager, classes, room->creationElevation(), room->considerBoundSpaces(),
                                      candidates);
        copies = manager.tempCopyMap();
        manager.setTempCopyMap(JnDbTempCopyMap());
        collectConnected = false;
    } else {
        for (INT_PTR i = classes.GetSize() - 1; i >= 0; --i)
            if (classes[i] == QelsDbMember::desc()) classes.RemoveAt(i);
        QzDbCacheManager::instance().getObjectsOfType(classes, true, true, true, false, false, candidates);
        if (!room->skipColumns()) appendUprightColumns(candidates);
        if (s.considerRfb)
            (void)JnDbQntCalculationManager::instance().filterHostIdsByRefurbishState(s.ignoreDemolished, candidates);
        if (room->considerBoundSpaces())
            for (int i = candidates.length() - 1; i >= 0; --i)
                if (!QzGeContourEng::canBoundSpaces(candidates[i])) candidates.removeAt(i);
    }
    return collectConnected;
}

// The two rings run through the same vertices with the same bulges, one maybe starting
// at another vertex.
bool sameCycle(const QelGeRing& a, const QelGeRing& b) {
    const int n = a.numSegments();
    if (n == 0 || n != b.numSegments()) return false;
    const KvGeTol tol(1e-9, 1e-9);
    for (int shift = 0; shift < n; ++shift) {
        if (!a.segmentAt(shift)->startPoint().isEqualTo(b.segmentAt(0)->startPoint(), tol)) continue;
        bool same = true;
        for (int k = 0; k < n && same; ++k) {
            const QelGeSegment2d* x = a.segmentAt((shift + k) % n);
            const QelGeSegment2d* y = b.segmentAt(k);
            same = x->startPoint().isEqualTo(y->startPoint(), tol) && x->endPoint().isEqualTo(y->endPoint(), tol) &&
                   std::fabs(x->bulge() - y->bulge()) <= 1e-9;
        }
        return same;
    }
    return false;
}

// The contour around a room's insert point (or centroid) among the bounding objects near
// its outline only, for a room that would search among every bounding object of the drawing. The
// region searched holds the outline and the insert point with half the outline's size
// around them; the ring found there is the one a search among all objects finds when it
// lies well inside the region: objects outside the region cannot touch the face around
// the point, and a ring of theirs around the point would be larger. False (nothing
// decided) where that does not hold, where the filters of refurbishment, bounding spaces
// or dormers leave out an object near the room, or where the drawing holds bounding
// objects the plan index does not keep (columns, curtain walls, window assemblies): then
// all objects are searched.
bool searchNearOutline(ZevaDbAreaRoom* room, const RecalcSettings& s, JnDbAreaRoomManager& manager,
                       bool fromInsertPointOnly, QelGeProfile& found) {
    // The first point the search among all would try: the insert point, else the
    // outline's centroid (which then becomes the insert point). Only a success there can
    // be decided here.
    const QelGeRing* first = room->profile().ringAt(0);
    if (first == nullptr) return false;
    KvGePoint2d at = room->insertPoint();
    bool atCentroid = false;
    if (!fromInsertPointOnly && first->pointLocation(at) != QelGeRing::kInside) {
        at = QzDbProfileUtils::centroid(*first);
        if (first->pointLocation(at) != QelGeRing::kInside) return false;
        atCentroid = true;
    }
    KvDbDatabase* db = room->database();
    QzDbSpatialIndex* index = QzDbSpatialIndex::of(db);
    if (index == nullptr || index->countedObjects() > 0) return false;

    QelGeProfile outline = room->profile();
    outline.transformBy(room->getEcs());
    KvGePoint2d lo, hi;
    outline.getExtents(lo, hi);
    QzDbSpatialIndex::Box region{std::min(lo.x, at.x), std::min(lo.y, at.y), std::max(hi.x, at.x),
                                 std::max(hi.y, at.y)};
    const double size = std::max(region.x1 - region.x0, region.y1 - region.y0);
    if (!(size > 0) || !std::isfinite(size)) return false;
    region = region.grownBy(size / 2);

    // The candidates a search among all would take, near the region: the drawing's walls
    // and virtual boundaries of model space, layouts and ordinary blocks.
    KvDbObjectIdArray candidates;
    std::map<KvDbObjectId, bool> plainOwners;
    for (const KvDbObjectId& id : index->objectsNear(region)) {
        KvDbEntity* ent = nullptr;
        if (kvdbOpenObject(ent, id, KvDb::kForRead) != Korv::eOk) {
            candidates.append(id); // the engine skips what it cannot open, as among all
            continue;
        }
        const KvDbObjectId owner = ent->ownerId();
        ent->close();
        auto known = plainOwners.find(owner);
        if (known == plainOwners.end()) {
            bool plain = false;
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, owner, KvDb::kForRead) == Korv::eOk) {
                plain = owner == db->modelSpaceId() ||
                        (!block->isFromExternalReference() && !block->isDependent() && !block->isAnonymous());
                block->close();
            }
            known = plainOwners.emplace(owner, plain).first;
        }
        if (known->second) candidates.append(id);
    }
    // The filters of the search among all, applied to these. An object one of them leaves
    // out may come back into that search as connected to the objects taken: then it is
    // not known here whether it takes part, and all objects are searched.
    const int nearCount = candidates.length();
    if (s.considerRfb)
        (void)JnDbQntCalculationManager::instance().filterHostIdsByRefurbishState(s.ignoreDemolished, candidates);
    if (room->considerBoundSpaces())
        for (int i = candidates.length() - 1; i >= 0; --i)
            if (!QzGeContourEng::canBoundSpaces(candidates[i])) candidates.removeAt(i);
    manager.removeRoofObjects(candidates);
    if (candidates.length() != nearCount) return false;
    std::unique_ptr<QzGeContourEng> engine;
    {
        const FreshEngineRun fresh;
        const JnDbRoomSearch::ConsiderBoundSpacesScope scope(&QzGeContourEng::setConsiderBSflag,
                                                             room->considerBoundSpaces());
        engine = std::make_unique<QzGeContourEng>(candidates, false, true, true, false, false, false, true);
    }
    if (engine->isValid() != QzGeContourEng::kContourOk || searchAt(*engine, at, found) != QzGeContourEng::kContourOk)
        return false;
    KvGePoint2d flo, fhi;
    found.getExtents(flo, fhi);
    const double margin = size * 1e-3;
    if (flo.x > region.x0 + margin && flo.y > region.y0 + margin && fhi.x < region.x1 - margin &&
        fhi.y < region.y1 - margin) {
        if (atCentroid) room->setInsertPoint(at);
        // Which vertex a ring of the union starts at depends on every object united; an
        // outline found unchanged keeps its first vertex.
        QelGeRing* ring = found.ringAt(0);
        ring->setOrientation(true);
        QelGeRing before(*outline.ringAt(0));
        before.setOrientation(true);
        if (sameCycle(*ring, before)) (void)ring->restartAt(before.segmentAt(0)->startPoint(), KvGeTol(1e-9, 1e-9));
        return true;
    }
    found.removeAllRings();
    return false;
}

// Steps of an automatic room; 335 when its contour is lost.
Korv::ErrorStatus recalculateOutline(ZevaDbAreaRoom* room, const RecalcSettings& s, bool ignoreOldWalls,
                                     bool eraseIfLost, bool fromInsertPointOnly) {
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    CopiesEraser eraser(manager, JnDbTempCopyMap());
    JnDbTempCopyMap copies;
    QelGeProfile found;
    // A room on no story that would search among every bounding object of the drawing
    // first searches among those near its outline.
    const bool wholeDrawing = room->creationLevel().IsEmpty() && (!room->level().empty() || ignoreOldWalls);
    if (!wholeDrawing || !searchNearOutline(room, s, manager, fromInsertPointOnly, found)) {
        KvDbObjectIdArray candidates;
        const bool collectConnected = collectCandidates(room, s, manager, candidates, eraser.copies());
        copies = eraser.copies();
        if (room->level().empty() && !ignoreOldWalls) {
            KvArray<KvDbObjectId> old;
            room->getRoomWalls(old);
            for (int i = candidates.length() - 1; i >= 0; --i) {
                const auto copy = copies.find(candidates[i]);
                const KvDbObjectId source = copy != copies.end() ? copy->second.id : candidates[i];
                if (!old.contains(source)) candidates.removeAt(i);
            }
        }
        manager.removeRoofObjects(candidates);
        manager.removeRoofObjectsByMap(candidates, copies);
        std::unique_ptr<QzGeContourEng> engine;
        {
            const FreshEngineRun fresh;
            const JnDbRoomSearch::ConsiderBoundSpacesScope scope(&QzGeContourEng::setConsiderBSflag,
                                                                 room->considerBoundSpaces());
            engine =
                std::make_unique<QzGeContourEng>(candidates, collectConnected, true, true, false, false, false, true);
        }
        eraser.eraseNow();

        if (!searchContour(room, *engine, fromInsertPointOnly, found)) {
            if (eraseIfLost) {
                (void)room->erase(true); // open for write here: an erased room stays erased
                room->setRefurbishClassification(roomClass(s, KvArray<KvDbObjectId>()));
            } else {
                room->setIsAutomatic(false);
            }
            return Korv::eDataMissing;
        }
    }

    found.ringAt(0)->setOrientation(true);
    for (int r = 0; r < found.numRings(); ++r) JnDbRoomSearch::nameByOutlines(*found.ringAt(r));
    JnDbRoomSearch::BoundingLists lists;
    for (int r = 0; r < found.numRings(); ++r) {
        QelGeRing* ring = found.ringAt(r);
        for (int i = 0; i < ring->numSegments(); ++i)
            if (auto* seg = dynamic_cast<ZevaGeSegment2d*>(ring->segmentAt(i)))
                JnDbRoomSearch::traceToSource(*seg, copies, nullptr, lists);
    }
    if (lists.walls.length() == 0) return Korv::eOk; // nothing names its objects: the outline stays
    lists.storeIn(room);

    const QelGeProfile oldOutline = room->profile();
    found.transformBy(room->getEcs().inverse());
    room->setProfile(found);
    const QelGeRing* newFirst = room->profile().ringAt(0);
    const QelGeRing* oldFirst = oldOutline.ringAt(0);
    const QzArray<double> reductions = room->fixedReductionByEdgesArray();
    if (newFirst != nullptr && reductions.GetSize() != newFirst->numSegments()) {
        QzArray<double> remapped =
            oldFirst != nullptr
                ? JnDbRoomSearch::remapEdgeReductions(reductions, *oldFirst, *newFirst, s.newEdgeReduction)
                : QzArray<double>();
        // Whatever the old list held, the room keeps one value per edge.
        while (remapped.GetSize() < newFirst->numSegments()) remapped.Add(s.newEdgeReduction);
        while (remapped.GetSize() > newFirst->numSegments()) remapped.RemoveAt(remapped.GetSize() - 1);
        room->setFixedReductionByEdgesArray(remapped);
    }
    // An outline found unchanged keeps the start point as filed.
    if (!sameProfile(oldOutline, room->profile())) {
        resetLabelPositions(room, 0);
        room->followOutline(oldOutline);
    }
    resetDimensionLines(room);
    room->setRefurbishClassification(roomClass(s, lists.walls));
    return Korv::eOk;
}

// A sub-area's per-edge reductions for a new outline: edges that kept their
// place keep their value, new edges take the rounded fixed reduction.
QzArray<double> subAreaReductions(const SubAreaData& sub, const QelGeProfile& outline, double newEdge) {
    QzArray<double> result;
    const QelGeRing* oldRing = sub.profile.ringAt(0);
    const QelGeRing* newRing = outline.ringAt(0);
    if (newRing == nullptr) return result;
    const KvGeTol tol(1e-6, 1e-6);
    for (int j = 0; j < newRing->numSegments(); ++j) {
        double v = newEdge;
        const QelGeSegment2d* seg = newRing->segmentAt(j);
        for (int s = 0;
             oldRing != nullptr && s < oldRing->numSegments() && s < sub.fixedReductionByEdgesArray.GetSize(); ++s) {
            const QelGeSegment2d* old = oldRing->segmentAt(s);
            if (old->startPoint().isEqualTo(seg->startPoint(), tol) &&
                old->endPoint().isEqualTo(seg->endPoint(), tol)) {
                v = sub.fixedReductionByEdgesArray[s];
                break;
            }
        }
        result.Add(v);
    }
    return result;
}

// The outline a sub-area bounded by one roof or one column takes; false keeps its own.
bool singleObjectOutline(ZevaDbAreaRoom* room, const SubAreaData& sub, const KvDbObjectId& id, QelGeProfile& outline) {
    QelGeProfile roofCut;
    for (const auto& entry : room->roofCuttingLines())
        if (entry.first.isEqualTo(sub.insPoint)) {
            roofCut = entry.second;
            break;
        }
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    bool taken = false;
    if (QelDbRoof::cast(object) != nullptr) {
        taken = roofCut.numRings() > 0;
        if (taken) outline = roofCut;
    } else if (object->isA() == QelsDbMember::desc()) {
        ZevaIfStructure* adapter = ZevaIfStructure::instance();
        QelGeProfile* memberOutline = nullptr;
        if (adapter != nullptr) {
            adapter->setObject(object);
            (void)adapter->getProfile(QelsDbMember::cast(object),
                                      memberOutline); // no profile: the member cuts nothing from the room
        }
        std::unique_ptr<QelGeProfile> owned(memberOutline);
        if (owned != nullptr && owned->numRings() > 0) {
            owned->transformBy(room->getEcs().inverse());
            std::unique_ptr<QelGeRing> ring;
            if (owned->numRings() > 1) {
                const QzGeContourEng engine(id, true, true, false, false, false, KvDbObjectId());
                QelGeProfile exterior;
                if (engine.getExtContourForProfile(*owned, exterior, nullptr) == QzGeContourEng::kContourOk &&
                    exterior.numRings() > 0)
                    ring.reset(exterior.ringAt(0)->clone());
                JnDbAreaRoomManager::instance().eraseObjects(ZevaDbApp::getIdToTempIdMap());
            } else {
                ring.reset(owned->ringAt(0)->clone());
            }
            QelGeProfile single;
            if (ring != nullptr && single.appendRing(*ring) == Korv::eOk) {
                outline = single;
                taken = true;
            }
        }
    }
    object->close();
    return taken;
}

// Every sub-area, from the last to the first: its class, and its outline where
// its bounding objects allow.
void recalculateSubAreas(ZevaDbAreaRoom* room, const RecalcSettings& s) {
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    const CString dormerName(qnt::moduleText(JnDbRoomSearch::kDormerSubAreaName).c_str());
    const KvGeTol clipTol(1e-6, 1e-6);
    QzArray<SubAreaData> subs = room->subAreas();
    QzArray<int> changedGroups;
    for (INT_PTR i = subs.GetSize() - 1; i >= 0; --i) {
        SubAreaData& sub = subs[i];
        KvArray<KvDbObjectId> a = sub.ids;
        sub.refurbishClassification = subAreaClass(s, a);
        CopiesEraser eraser(manager, JnDbTempCopyMap());
        for (int c = 0; c < sub.xRefIds.length() && c < sub.ids.length(); ++c) {
            if (sub.xRefIds[c].isNull()) continue;
            int p = -1;
            if (!a.find(sub.ids[c], p)) continue;
            const KvDbHandle handle = c < sub.xRefHandles.GetSize() ? sub.xRefHandles[c] : KvDbHandle();
            const QzArray<KvDbHandle> path =
                c < sub.refPathArray.GetSize() ? sub.refPathArray[c] : QzArray<KvDbHandle>();
            const xrefIds origin{sub.ids[c], ZevaDbApp::getXRefIdFor(sub.ids[c], handle, path), path};
            KvDbObjectId copy;
            manager.createTemporaryXRefCopy(sub.ids[c], ZevaDbApp::getMatFor(sub.ids[c], handle, path), copy);
            if (copy.isNull()) continue;
            eraser.copies()[copy] = origin;
            a[p] = copy;
        }
        QelGeProfile outline;
        bool taken = false;
        if (a.length() > 1) {
            const QzGeContourEng engine(a, false, true, true, false, false, false, false);
            QelGeProfile contour;
            if (engine.isValid() == QzGeContourEng::kContourOk &&
                engine.getExteriorContour(contour, nullptr) == QzGeContourEng::kContourOk && contour.numRings() > 0) {
                contour.ringAt(0)->setOrientation(true);
                outline = !dormerName.IsEmpty() && sub.name.Find(dormerName.GetString()) == 0
                              ? JnDbRoomSearch::clippedTo(contour, room->profile(), clipTol)
                              : contour;
                taken = true;
            }
        } else if (a.length() == 1) {
            taken = singleObjectOutline(room, sub, a[0], outline);
        }
        if (!taken || outline.numRings() == 0) continue;
        if (!sameProfile(sub.profile, outline)) changedGroups.Add(static_cast<int>(i) + 1);
        if (sub.fixedReductionByEdgesArray.GetSize() != outline.ringAt(0)->numSegments())
            sub.fixedReductionByEdgesArray = subAreaReductions(sub, outline, s.newEdgeReduction);
        sub.profile = outline;
    }
    room->setSubAreas(subs);
    for (INT_PTR k = 0; k < changedGroups.GetSize(); ++k) resetLabelPositions(room, changedGroups[k]);
}
} // namespace

ZevaDbAreaRoom::RecalculationPass::RecalculationPass() {
    if (gPassDepth++ == 0) gPassEngineFresh = false;
}

ZevaDbAreaRoom::RecalculationPass::~RecalculationPass() {
    if (--gPassDepth > 0) return;
    gPassEngineFresh = false;
    // What the pass cached must not outlive it: the next search runs afresh.
    QzGeContourEng::setDirty(true);
}

Korv::ErrorStatus ZevaDbAreaRoom::updateDirtyAreaRoom(bool ignoreOldWalls, bool eraseIfLost, bool fromInsertPointOnly) {
    assertWriteEnabled();
    if (throwOnNextUpdate) {
        throwOnNextUpdate = false;
        throw std::runtime_error("room recalculation failed");
    }
    ++recalculations;
    KvDbDatabase* db = database();
    if (db != nullptr && db->transactionManager() != nullptr && db->transactionManager()->numActiveTransactions() > 0)
        ++recalculationsInTransaction;
    if (db == nullptr || db != kvdbHostApplicationServices()->workingDatabase()) return Korv::eNotApplicable;

    const RecalcSettings settings = readSettings(this);
    std::wstring story;
    if (JnDbAreaStoryManager::instance().getEntityStoryName(this, story) == Korv::eOk) (void)setLevel(story.c_str());

    if (!getIsAutomatic()) {
        if (mF.walls.length() > 0) resetContourObjects();
    } else if (Korv::ErrorStatus es =
                   recalculateOutline(this, settings, ignoreOldWalls, eraseIfLost, fromInsertPointOnly);
               es != Korv::eOk) {
        return es;
    }
    recalculateSubAreas(this, settings);
    updateDormerWallsSubArea();
    recordGraphicsModified(true);
    return Korv::eOk;
}
