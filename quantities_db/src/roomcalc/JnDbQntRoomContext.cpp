// Preparation of the room context: outline, heights and planes of the room and the
// objects around it (walls, ceiling and floor slabs, roofs, roof slabs, beams).
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <cmath>
#include <set>
#include <vector>

#include "JnDbQntRoomBoundary.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Contact.h"
#include "volumod/Epsilon.h"

namespace {

constexpr int kCeilings = 4;
// Start values of the lowest and highest wall top (2^32 - 1): a room without walls
// keeps them, so its top lies that far below its base.
constexpr double kNoWallTop = 4294967295.0;

// Drops null ids and every repeat of an id met before; first occurrences keep their order.
void removeNullsAndRepeats(QzArray<QzDbObjectId>& ids) {
    std::set<QzDbObjectId> seen;
    QzArray<QzDbObjectId> kept;
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (ids[i].isNull() || !seen.insert(ids[i]).second) continue;
        kept.Add(ids[i]);
    }
    ids.Copy(kept);
}

// The room calculation's tolerances for one operation.
struct RoomTolerance {
    QzTolerance scope{nullptr, 1e-5, 1e-6, 1e-5};
};

// "Interferes": touching or overlapping (the modeler's interference answer 1 or 2, asked
// without measuring the common volume); a failing test counts as touching.
bool interferes(const Volumod::Body& a, const Volumod::Body& b) {
    try {
        return Volumod::meets(a, b);
    } catch (const Volumod::ErrorCode&) {
        return true;
    }
}

// Bodies that stand for their union in the "interferes" test: a body touches or overlaps
// the union exactly when it touches or overlaps one of them, so the union is never built
// (and a union the modeler refuses loses no part). The bodies stay the body map's; the
// caller's touch test answers each pair.
template <typename TouchTest>
class BodyUnion {
public:
    explicit BodyUnion(const TouchTest& touch) : mTouch(touch) {}
    void add(const QzDbObjectId& id, const Volumod::Body& body) {
        if (!body.isNull()) mParts.emplace_back(id, &body);
    }
    bool interferesWith(const QzDbObjectId& id, const Volumod::Body& body) const {
        for (const auto& part : mParts)
            if (mTouch(id, body, part.first, *part.second)) return true;
        return false;
    }

private:
    const TouchTest& mTouch;
    std::vector<std::pair<QzDbObjectId, const Volumod::Body*>> mParts;
};

bool ringsMeet(const QelGeRing& object, const QelGeRing& room) {
    KvArray<KvGePoint2d> points;
    for (int i = 0; i < object.numSegments(); ++i)
        if (room.crossings(*object.segmentAt(i), points) > 0) return true;
    // The boundaries do not meet: a vertex of one ring strictly inside the other puts that
    // whole ring inside (the usual case of a slab under the room, told without a ring boolean).
    auto firstPointInside = [](const QelGeRing& ring, const QelGeRing& region) {
        return ring.numSegments() > 0 && region.pointLocation(ring.segmentAt(0)->startPoint()) == QelGeRing::kInside;
    };
    if (firstPointInside(room, object) || firstPointInside(object, room)) return true;
    return object.isInside(room) || room.isInside(object);
}

bool plansMeet(const QelGeProfile& object, const QelGeProfile& room) {
    for (int i = 0; i < object.numRings(); ++i)
        for (int k = 0; k < room.numRings(); ++k)
            if (ringsMeet(*object.ringAt(i), *room.ringAt(k))) return true;
    return false;
}

// Whether two plans that meet share an area: a slab that ends on the room's edge (the
// ceiling of the next room ending on the face of their common wall) only touches it and is
// neither its floor nor its ceiling. When the booleans fail, meeting counts.
bool plansShareArea(const QelGeProfile& object, const QelGeProfile& room) {
    double metre = 1.0;
    QzDbUtils::transfFromMetersInDWGUnit(metre);
    const double least = 1e-6 * metre * metre;
    std::unique_ptr<QelGeProfile> common(object.intersect(room));
    if (common) return std::fabs(common->area()) > least;
    // Plans that only touch can fail the intersection: what the object takes from the room.
    std::unique_ptr<QelGeProfile> rest(room.subtract(object));
    return !rest || std::fabs(room.area()) - std::fabs(rest->area()) > least;
}

bool isWallKind(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool wall = object->isKindOf(QelDbWall::desc());
    object->close();
    return wall;
}

// The wall a column segment's neighbour names, when that neighbour is a contour
// segment of a wall.
bool wallOfSegment(const QelGeSegment2d* seg, QzDbObjectId& wall) {
    auto* own = dynamic_cast<const ZevaGeSegment2d*>(seg);
    if (own == nullptr || !isWallKind(own->crtId())) return false;
    wall = QzDbObjectId(own->crtId(), own->xRefHandle(), own->refPath());
    return true;
}


// Lowest and highest top of the bounding walls and grid assemblies (relative to their
// own location); other objects and objects that do not open are passed over.
void readWallTops(JnDbQntRoomCalculationManager::JnRoomContext& c) {
    for (int i = 0; i < c.walls.GetSize(); ++i) {
        QelDbGeo* object = nullptr;
        if (kvdbOpenObject(object, c.walls[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        bool measured = true;
        double top = 0.0;
        if (object->isA() == QelDbWall::desc()) {
            const auto* wall = static_cast<QelDbWall*>(object);
            top = wall->baseHeight();
            // A wall whose top follows a roof line reaches as high as its body does.
            double bottom = 0.0, bodyTop = 0.0;
            if (wall->roofLine() != nullptr && wall->getBottomAndTopElevation(bottom, bodyTop) == Korv::eOk)
                top = bodyTop;
        } else if (object->isKindOf(QelDbGridAssembly::desc()) && ZevaIfAssembly::instance() != nullptr) {
            if (ZevaIfAssembly::instance()->getHeight(object, top) != Korv::eOk) top = 0.0;
        } else {
            measured = false;
        }
        object->close();
        if (!measured) continue;
        c.lowestWallTop = JnDbQntRoomCalculationManager::minTol(c.lowestWallTop, top);
        c.highestWallTop = JnDbQntRoomCalculationManager::maxTol(c.highestWallTop, top);
    }
}

// The walls are taken, and their faces numbered, round the room in one order wherever its outline
// starts: from the outline's lowest corner (the leftmost of the lowest), anticlockwise seen from
// above. A wall's place is that of the first piece of the outline it made; walls that made none
// follow in their own order.
void orderWallsRoundTheRoom(const QelGeProfile& outline, QzArray<QzDbObjectId>& walls) {
    const QelGeRing* ring = outline.ringAt(0);
    if (ring == nullptr || ring->numSegments() < 2 || walls.GetSize() < 2) return;
    const std::vector<int> round = qntroom::segmentsRoundTheRoom(*ring);
    const int n = static_cast<int>(round.size());
    std::map<KvDbObjectId, int> place;
    for (int s = 0; s < n; ++s)
        if (const auto* segment = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(round[static_cast<size_t>(s)])))
            place.emplace(segment->crtId(), s);
    std::vector<QzDbObjectId> ordered;
    for (INT_PTR i = 0; i < walls.GetSize(); ++i) ordered.push_back(walls[i]);
    std::stable_sort(ordered.begin(), ordered.end(), [&](const QzDbObjectId& a, const QzDbObjectId& b) {
        const auto pa = place.find(a.getId()), pb = place.find(b.getId());
        return (pa != place.end() ? pa->second : n) < (pb != place.end() ? pb->second : n);
    });
    for (INT_PTR i = 0; i < walls.GetSize(); ++i) walls[i] = ordered[static_cast<size_t>(i)];
}

// Columns standing in a wall line: in the working outline their segments go to the
// wall before them, else to the wall after them; a column met before keeps its wall.
void giveColumnsToWalls(JnDbQntRoomCalculationManager& manager, JnDbQntRoomCalculationManager::JnRoomContext& c) {
    const QelGeRing* ring = c.roomOutline.ringAt(0);
    if (ring == nullptr) return;
    const int n = ring->numSegments();
    for (int i = 0; i < n; ++i) {
        auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
        if (seg == nullptr || !manager.isColumnId(seg->crtId())) continue;
        QzDbObjectId wall;
        if (!wallOfSegment(ring->segmentAt(i == 0 ? n - 1 : i - 1), wall) &&
            !wallOfSegment(ring->segmentAt((i + 1) % n), wall))
            continue;
        const QzDbObjectId column(seg->crtId(), seg->xRefHandle(), seg->refPath());
        if (!c.columnWalls.insert({column, wall}).second) continue;
        manager.giveColumnSegmentsToWall(c.workingOutline, column.getId(), column.getXRefHandle(), column.getRefPath(),
                                         wall);
    }
}

} // namespace

bool JnDbQntRoomCalculationManager::isColumnId(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool column = isColumnMember(object);
    object->close();
    return column;
}

JnDbQntRoomCalculationManager::JnBodyRecord*
JnDbQntRoomCalculationManager::getBoundingBodyRecord(const QzDbObjectId& object, bool build) {
    auto it = mBodyMap.find(object);
    if (it == mBodyMap.end() && build) {
        auto spare = mRunSpareRecords.find(object);
        if (spare != mRunSpareRecords.end()) {
            it = mBodyMap.emplace(object, std::move(spare->second)).first;
            mRunSpareRecords.erase(spare);
            return &it->second;
        }
        createBoundingBodyRecord(object);
        it = mBodyMap.find(object);
    }
    return it == mBodyMap.end() ? nullptr : &it->second;
}

void JnDbQntRoomCalculationManager::giveColumnSegmentsToWall(QelGeProfile& outline, const KvDbObjectId& column,
                                                             const KvDbHandle& columnXRefHandle,
                                                             const QzArray<KvDbHandle>& columnRefPath,
                                                             const QzDbObjectId& wall) {
    QelGeRing* ring = outline.ringAt(0);
    if (ring == nullptr) return;
    for (int i = 0; i < ring->numSegments(); ++i) {
        if (!qntroom::isSegmentOf(ring->segmentAt(i), column, columnXRefHandle, columnRefPath)) continue;
        auto* seg = static_cast<ZevaGeSegment2d*>(ring->segmentAt(i));
        seg->setCrtId(wall.getId());
        seg->setXRefId(ZevaDbApp::getXRefDefIdFor(wall));
        seg->setXRefHandle(wall.getXRefHandle());
        seg->setRefPath(wall.getRefPath());
        seg->setHandle(wall.handle());
    }
}

void qntroom::addDormerWalls(const ZevaDbAreaRoom& areaRoom, const QzDbObjectId& room, QzArray<QzDbObjectId>& walls) {
    const QzArray<JnDbAreaRoomData::SubAreaData>& subAreas = areaRoom.subAreas();
    for (INT_PTR s = 0; s < subAreas.GetSize(); ++s) {
        if (!subAreas[s].isDormerSubArea) continue;
        const KvArray<KvDbObjectId>& ids = subAreas[s].ids;
        for (int i = 0; i < ids.length(); ++i) {
            QzDbObjectId wall(ids[i], i < subAreas[s].xRefHandles.GetSize() ? subAreas[s].xRefHandles[i] : KvDbHandle(),
                              i < subAreas[s].refPathArray.GetSize() ? subAreas[s].refPathArray[i]
                                                                     : QzArray<KvDbHandle>());
            if (ids[i].isNull()) continue;
            qntroom::makeAbsolute(wall, room);
            if (!walls.contains(wall)) walls.Add(wall);
        }
    }
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::prepareRoomContext(const QzDbObjectId& room) {
    RoomTolerance tolerance;
    ZevaDbAreaRoom* areaRoom = nullptr;
    if (Korv::ErrorStatus es = ZevaDbAreaRoom::open(areaRoom, room.getId(), KvDb::kForRead); es != Korv::eOk) return es;
    JnRoomContext& c = mContext;
    for (QzArray<QzDbObjectId>* list : {&c.walls, &c.ceilingSlabs, &c.floorSlabs, &c.roofs, &c.roofSlabs, &c.members})
        list->RemoveAll();
    c.storedWallAreaChanged = false;
    c.storedSlabAreaChanged = false;
    c.room = room;
    c.roomMatrix = areaRoom->getEcs();

    areaRoom->getRoomWalls(c.walls);
    removeNullsAndRepeats(c.walls);
    if (mConsiderRFBToRMM) (void)filterIdsByRefurbishState(mIgnoreDemolishedToRMM, c.walls); // always 0
    for (int i = 0; i < c.walls.GetSize(); ++i) qntroom::makeAbsolute(c.walls[i], room);

    const KvGeMatrix3d& x = ZevaDbApp::getMatFor(room);
    c.roomOutline.removeAllRings();
    areaRoom->getProfile(c.roomOutline, false);
    qntroom::rotateRingToObjectBoundary(c.roomOutline);
    c.roomOutline.transformBy(x);
    qntroom::makeSegmentsAbsolute(c.roomOutline, room);
    orderWallsRoundTheRoom(c.roomOutline, c.walls);
    (void)getRoomBoundarySegments(room, &c.outlineWithColumns); // the room opened above: 0

    KvGePoint3d location = areaRoom->location();
    location.transformBy(x);
    const KvGeMatrix3d ecs = areaRoom->getEcs();
    KvGeVector3d normal(ecs(0, 2), ecs(1, 2), ecs(2, 2));
    normal.transformBy(x);
    normal.normalize();
    c.baseElevation = location.z;
    c.lowestWallTop = kNoWallTop;
    c.highestWallTop = -kNoWallTop;
    readWallTops(c);
    c.topElevation = c.baseElevation + c.highestWallTop;
    c.bottomElevation = c.baseElevation;
    const Volumod::Point3d p(location.x, location.y, location.z);
    const Volumod::Vector3d n(normal.x, normal.y, normal.z);
    c.topPlane = Volumod::Plane(p + n * c.highestWallTop, n);
    c.bottomPlane = Volumod::Plane(p, n);

    c.columnWalls.clear();
    c.workingOutline = c.roomOutline;
    giveColumnsToWalls(*this, c);

    QzArray<QzDbObjectId> massRoofs;
    (void)collectObjectsAtRoom(QelDbRoof::desc(), c.roofs, 0, false);      // a class is given: 0
    (void)collectObjectsAtRoom(QelDbMassElem::desc(), massRoofs, 0, true); // a class is given: 0
    for (int i = 0; i < massRoofs.GetSize(); ++i) c.roofs.Add(massRoofs[i]);

    (void)classifySlabs();        // always 0
    (void)selectBoundingSlabs(4); // always 0
    (void)selectBoundingSlabs(2); // always 0

    (void)collectObjectsAtRoom(QelsDbMember::desc(), c.members, 0, false); // a class is given: 0
    for (int i = c.members.GetSize() - 1; i >= 0; --i) {
        QelsDbMember* member = nullptr;
        bool keep = false;
        if (kvdbOpenObject(member, c.members[i].getId(), KvDb::kForRead) == Korv::eOk) {
            keep = member->memberType() == QelsDbMember::kBeam || member->memberType() == QelsDbMember::kBrace;
            member->close();
        }
        if (!keep) c.members.RemoveAt(i);
    }
    // The dormer walls standing inside the room's outline (its dormer-wall floor sub-areas) bound
    // the room too: each is a wall of the room by its face towards the dormer's space. They join
    // the list after the slabs and roofs were chosen, which they take no part in.
    qntroom::addDormerWalls(*areaRoom, room, c.walls);
    areaRoom->close();
    return Korv::eOk;
}

void JnDbQntRoomCalculationManager::setRunMemoActive(bool active) {
    mRunMemoActive = active;
    mRunCandidates.clear();
    mRunTouches.clear();
    mRunMissed.clear();
    mRunSpareRecords.clear();
    mRunClassObjects.clear();
    mRunPlanIndex.clear();
    mRunRoomsAlongWalls.reset();
}

const JnRoomOpeningHelper::RoomsAlongWalls* JnDbQntRoomCalculationManager::runRoomsAlongWalls() {
    if (!mRunMemoActive) return nullptr;
    if (!mRunRoomsAlongWalls) {
        mRunRoomsAlongWalls = std::make_unique<JnRoomOpeningHelper::RoomsAlongWalls>();
        mRunRoomsAlongWalls->build();
    }
    return mRunRoomsAlongWalls.get();
}

void JnDbQntRoomCalculationManager::objectsOfClass(KvRxClass* cls, QzArray<QzDbObjectId>& ids) {
    QzDbCacheManager& cache = QzDbCacheManager::instance();
    if (mRunMemoActive && mRunClassObjects.empty()) {
        QzArray<KvRxClass*> classes;
        for (KvRxClass* c :
             {QelDbRoof::desc(), QelDbMassElem::desc(), QelsDbMember::desc(), QelDbSlab::desc(), QelDbRoofSlab::desc()})
            if (c != nullptr) classes.Add(c);
        QzArray<QzArray<QzDbObjectId>*> lists;
        for (INT_PTR i = 0; i < classes.GetSize(); ++i) lists.Add(&mRunClassObjects[classes[i]]);
        cache.getObjectsOfType(classes, true, false, false, true, false, lists);
    }
    auto known = mRunMemoActive ? mRunClassObjects.find(cls) : mRunClassObjects.end();
    if (known != mRunClassObjects.end()) ids = known->second;
    else cache.getObjectsOfType(cls, true, false, false, true, false, ids);
}

bool JnDbQntRoomCalculationManager::recordsTouch(const QzDbObjectId& a, const Volumod::Body& bodyA,
                                                 const QzDbObjectId& b, const Volumod::Body& bodyB) {
    if (!mRunMemoActive) return interferes(bodyA, bodyB);
    const auto key = std::make_pair(a, b);
    auto known = mRunTouches.find(key);
    if (known == mRunTouches.end()) known = mRunTouches.emplace(key, interferes(bodyA, bodyB)).first;
    return known->second;
}

std::vector<JnDbQntRoomCalculationManager::JnRoomCandidate>&
JnDbQntRoomCalculationManager::roomCandidates(KvRxClass* cls, bool roofLikeOnly) {
    const std::pair<KvRxClass*, bool> key(cls, roofLikeOnly);
    if (mRunMemoActive) {
        auto known = mRunCandidates.find(key);
        if (known != mRunCandidates.end()) return known->second;
    } else {
        mRunCandidates.erase(key);
    }
    std::vector<JnRoomCandidate>& candidates = mRunCandidates[key];
    QzArray<QzDbObjectId> ids;
    objectsOfClass(cls, ids);
    if (mConsiderRFBToRMM) (void)filterIdsByRefurbishState(mIgnoreDemolishedToRMM, ids); // always 0
    for (int i = 0; i < ids.GetSize(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, ids[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        bool drop = object->isA() != cls;
        if (!drop && roofLikeOnly) drop = !qntroom::isRoofLikeMassElement(object);
        const bool beam = QelsDbMember::cast(object) != nullptr && !isColumnMember(object);
        object->close();
        if (drop) continue;
        JnRoomCandidate candidate;
        candidate.id = ids[i];
        candidate.beam = beam;
        candidates.push_back(candidate);
    }
    return candidates;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::collectObjectsAtRoom(KvRxClass* cls, QzArray<QzDbObjectId>& out, int,
                                                                      bool roofLikeOnly) {
    if (cls == nullptr) return Korv::eNothingThere;
    JnRoomContext& c = mContext;
    out.RemoveAll();
    const double lower = c.baseElevation;
    const double upper = c.baseElevation + c.highestWallTop;
    const bool slabKind = cls == QelDbSlab::desc() || cls == QelDbRoofSlab::desc();
    const KvGePlane plan(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1));
    // An object whose plan extents miss the outline's cannot meet it: such objects (all but
    // the room's neighbours in a large drawing) are dropped before their footprint is made,
    // and within one run before their body record is built again.
    KvGePoint2d roomLow, roomHigh;
    c.outlineWithColumns.getExtents(roomLow, roomHigh);
    const bool roomHasExtents = c.outlineWithColumns.numRings() > 0;
    constexpr double kMargin = 1e-3;
    auto missesRoom = [&](const std::array<double, 4>& box) {
        return roomHasExtents && (box[0] > roomHigh.x + kMargin || box[2] < roomLow.x - kMargin ||
                                  box[1] > roomHigh.y + kMargin || box[3] < roomLow.y - kMargin);
    };
    std::vector<JnRoomCandidate>& candidates = roomCandidates(cls, roofLikeOnly);
    // The candidates to look at, walked from the last, as the kept objects are reported in
    // the drawing's order. Within a run, those whose known extents lie beside the room's in
    // x are not even visited.
    std::vector<size_t> visit;
    JnPlanIndex* index = mRunMemoActive ? &mRunPlanIndex[{cls, roofLikeOnly}] : nullptr;
    if (index != nullptr && roomHasExtents) {
        if (index->stale) {
            index->byLowX.clear();
            index->unknown.clear();
            index->widest = 0.0;
            for (size_t i = 0; i < candidates.size(); ++i) {
                if (!candidates[i].planKnown) {
                    index->unknown.push_back(i);
                    continue;
                }
                index->byLowX.emplace_back(candidates[i].plan[0], i);
                index->widest = std::max(index->widest, candidates[i].plan[2] - candidates[i].plan[0]);
            }
            std::sort(index->byLowX.begin(), index->byLowX.end());
            index->stale = false;
        }
        visit = index->unknown;
        const double from = roomLow.x - 2.0 * kMargin - index->widest;
        auto first = std::lower_bound(index->byLowX.begin(), index->byLowX.end(), std::make_pair(from, size_t{0}));
        for (auto it = first; it != index->byLowX.end() && it->first <= roomHigh.x + kMargin; ++it)
            visit.push_back(it->second);
        std::sort(visit.begin(), visit.end(), std::greater<size_t>());
    } else {
        for (size_t i = candidates.size(); i-- > 0;) visit.push_back(i);
    }
    std::vector<QzDbObjectId> kept;
    for (size_t at : visit) {
        JnRoomCandidate* it = &candidates[at];
        const QzDbObjectId& id = it->id;
        if (it->planKnown && missesRoom(it->plan)) continue;
        const JnBodyRecord* record = getBoundingBodyRecord(id, true);
        if (record == nullptr) {
            kept.push_back(id);
            continue;
        }
        if (!record->body.isNull()) {
            it->plan = {record->lowerCorner.x, record->lowerCorner.y, record->upperCorner.x, record->upperCorner.y};
            if (!it->planKnown && index != nullptr) index->stale = true;
            it->planKnown = mRunMemoActive;
            if (missesRoom(it->plan)) {
                if (mRunMemoActive) mRunMissed.insert(id);
                continue;
            }
        }
        bool outOfHeight =
            !slabKind && (record->lowerCorner.z - upper > kRoomTol || lower - record->upperCorner.z > kRoomTol);
        if (!outOfHeight && it->beam && !c.ceilingSlabs.IsEmpty()) {
            // A beam under ceiling slabs counts only when it reaches into the ceiling.
            Volumod::Body above = record->body.copy();
            try {
                above.section(-c.topPlane);
                outOfHeight = above.vertexCount() == 0;
            } catch (const Volumod::ErrorCode&) {
                outOfHeight = true;
            }
        }
        if (outOfHeight) continue;
        QelGeProfile footprint;
        if (QzDbBodyUtils::getBodyProjection(record->body, footprint, plan) &&
            plansMeet(footprint, c.outlineWithColumns) &&
            (!slabKind || plansShareArea(footprint, c.outlineWithColumns)))
            kept.push_back(id);
    }
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) out.Add(*it);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::collectColumnsAtRoom(const ZevaDbAreaRoom* room,
                                                                      QzArray<QzDbObjectId>& out, bool freeStandingOnly,
                                                                      bool) {
    if (room == nullptr) return Korv::eNothingThere;
    (void)collectObjectsAtRoom(QelsDbMember::desc(), out, 0, false); // a class is given: 0
    for (int i = out.GetSize() - 1; i >= 0; --i)
        if (!isColumnId(out[i].getId())) out.RemoveAt(i);
    if (!freeStandingOnly) return Korv::eOk;
    QzArray<QzDbObjectId> own;
    room->getRoomWalls(own);
    removeNullsAndRepeats(own);
    const std::set<QzDbObjectId> bounding(own.GetData(), own.GetData() + own.GetSize());
    for (int i = out.GetSize() - 1; i >= 0; --i)
        if (bounding.count(out[i]) != 0) out.RemoveAt(i);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::classifySlabs() {
    RoomTolerance tolerance;
    JnRoomContext& c = mContext;
    c.ceilingSlabs.RemoveAll();
    c.floorSlabs.RemoveAll();
    c.roofSlabs.RemoveAll();
    mSlabAreas.RemoveAll();
    QzArray<QzDbObjectId> slabs;
    (void)collectObjectsAtRoom(QelDbSlab::desc(), slabs, 0, false);           // a class is given: 0
    (void)collectObjectsAtRoom(QelDbRoofSlab::desc(), c.roofSlabs, 0, false); // a class is given: 0

    for (int i = slabs.GetSize() - 1; i >= 0; --i) {
        QelDbSlab* slab = nullptr;
        if (kvdbOpenObject(slab, slabs[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        slab->close();
        const JnBodyRecord* record = getBoundingBodyRecord(slabs[i], true);
        if (record == nullptr) continue;
        const Volumod::Interval3d extent = record->body.interval(10.0 * Volumod::gEpsAbs);
        const double z = 0.5 * (extent.lower().z + extent.upper().z);
        const bool floor = std::fabs(c.baseElevation + c.lowestWallTop - z) - std::fabs(c.baseElevation - z) > kRoomTol;
        (floor ? c.floorSlabs : c.ceilingSlabs).Add(slabs[i]);
        JnSlabArea area;
        area.slab = slabs[i];
        area.ceiling = !floor;
        mSlabAreas.Add(area);
    }

    // G: the walls and grid assemblies of the room united.
    auto touch = [this](const QzDbObjectId& a, const Volumod::Body& bodyA, const QzDbObjectId& b,
                        const Volumod::Body& bodyB) { return recordsTouch(a, bodyA, b, bodyB); };
    BodyUnion g(touch);
    for (int i = 0; i < c.walls.GetSize(); ++i) {
        const JnBodyRecord* record = getBoundingBodyRecord(c.walls[i], true);
        if (record == nullptr || record->objectClass == nullptr) continue;
        if (record->objectClass != QelDbWall::desc() && !record->objectClass->isDerivedFrom(QelDbGridAssembly::desc()))
            continue;
        g.add(c.walls[i], record->body);
    }
    // J: the roof slabs touching the walls, directly or through a chain of roof slabs.
    BodyUnion j(touch);
    QzArray<QzDbObjectId> waiting;
    for (int i = c.roofSlabs.GetSize() - 1; i >= 0; --i) {
        const JnBodyRecord* record = getBoundingBodyRecord(c.roofSlabs[i], true);
        if (record == nullptr) continue;
        if (!g.interferesWith(c.roofSlabs[i], record->body)) {
            waiting.Add(c.roofSlabs[i]);
            c.roofSlabs.RemoveAt(i);
        } else {
            j.add(c.roofSlabs[i], record->body);
        }
    }
    for (bool moved = true; moved;) {
        moved = false;
        for (int i = 0; i < waiting.GetSize(); ++i) {
            const JnBodyRecord* record = getBoundingBodyRecord(waiting[i], true);
            if (record == nullptr || !j.interferesWith(waiting[i], record->body)) continue;
            c.roofSlabs.Add(waiting[i]);
            j.add(waiting[i], record->body);
            waiting.RemoveAt(i--);
            moved = true;
        }
    }

    // Ceilings lower the top, floors raise the bottom.
    for (int i = 0; i < c.ceilingSlabs.GetSize(); ++i) {
        const JnBodyRecord* record = getBoundingBodyRecord(c.ceilingSlabs[i], true);
        if (record == nullptr) continue;
        const bool touchesWalls = g.interferesWith(c.ceilingSlabs[i], record->body);
        const bool hangs = !touchesWalls && j.interferesWith(c.ceilingSlabs[i], record->body);
        const double v = record->lowerCorner.z;
        if ((touchesWalls && v > c.baseElevation + kRoomTol && v < c.topElevation - kRoomTol) ||
            (hangs && v > c.baseElevation + c.lowestWallTop + kRoomTol)) {
            c.topElevation = v;
            c.topPlane = record->bottomPlane;
        }
    }
    for (int i = 0; i < c.floorSlabs.GetSize(); ++i) {
        const JnBodyRecord* record = getBoundingBodyRecord(c.floorSlabs[i], true);
        if (record == nullptr || !g.interferesWith(c.floorSlabs[i], record->body)) continue;
        const double v = record->upperCorner.z;
        if (v > c.baseElevation + kRoomTol && v < c.baseElevation + c.lowestWallTop - kRoomTol &&
            v > c.bottomElevation + kRoomTol) {
            c.bottomElevation = v;
            c.bottomPlane = record->topPlane;
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::selectBoundingSlabs(int kind) {
    RoomTolerance tolerance;
    JnRoomContext& c = mContext;
    const bool ceilings = kind == kCeilings;
    QzArray<QzDbObjectId>& list = ceilings ? c.ceilingSlabs : c.floorSlabs;
    auto touchesAny = [&](const QzDbObjectId& id, const Volumod::Body& body, const QzArray<QzDbObjectId>& others) {
        for (int k = 0; k < others.GetSize(); ++k) {
            const JnBodyRecord* other = getBoundingBodyRecord(others[k], true);
            if (other != nullptr && recordsTouch(id, body, others[k], other->body)) return true;
        }
        return false;
    };
    double best = ceilings ? kNoWallTop : -kNoWallTop;
    QzArray<QzDbObjectId> kept;
    for (int i = list.GetSize() - 1; i >= 0; --i) {
        const JnBodyRecord* record = getBoundingBodyRecord(list[i], true);
        if (record == nullptr) continue;
        bool touches = touchesAny(list[i], record->body, c.walls);
        if (!touches && ceilings) {
            if (!c.roofs.IsEmpty()) touches = touchesAny(list[i], record->body, c.roofs);
            else if (!c.roofSlabs.IsEmpty()) touches = touchesAny(list[i], record->body, c.roofSlabs);
        }
        if (!touches) continue;
        const double v = ceilings ? record->lowerCorner.z : record->upperCorner.z;
        if (!isGreaterOrEqualTol(v, c.baseElevation)) continue;
        if (ceilings ? !isLessOrEqualTol(v, best) : !isGreaterOrEqualTol(v, best)) continue;
        if (ceilings ? isLessTol(v, best) : isGreaterTol(v, best)) kept.RemoveAll();
        kept.Add(list[i]);
        best = v;
    }
    list.Copy(kept);
    return Korv::eOk;
}

namespace {

// The part of the room's prism that stands on its floor under the roofs: the prism reaches
// above every roof, the roofs are taken out of it, and what is left standing on the floor is
// the room's space when it no longer reaches the prism's top (the roofs close the room over its
// whole outline). 0 with `closed` false otherwise.
//
// A dormer opens its roof: the space it cuts out of the roof (its inside, up to its own roof's
// underside) closes that opening as a cutter, so the space under the roof stays closed, and
// what it shares with the room's outline less the dormer's walls is the room's too
// (`dormerSpace`, whole cubic metres, not scaled to the room's area).
double spaceUnderRoofs(const JnDbQntRoomCalculationManager::JnRoomContext& c,
                       const std::vector<const Volumod::Body*>& roofs, const std::vector<Volumod::Body>& dormers,
                       const QelGeProfile& dormerWalls, double& footprint, bool& closed, double& dormerSpace) {
    closed = false;
    footprint = 0.0;
    dormerSpace = 0.0;
    const QelGeRing* ring = c.workingOutline.ringAt(0);
    if (ring == nullptr || roofs.empty()) return 0.0;
    double highest = c.baseElevation;
    for (const Volumod::Body* roof : roofs) highest = std::max(highest, roof->interval().upper().z);
    const double reach = highest - c.baseElevation + 1.0;
    Volumod::Body prism;
    if (qntroom::extrudeRoomRing(*ring, KvGeVector3d::kZAxis, reach, prism) != Korv::eOk || prism.isNull()) return 0.0;
    prism.transform(Volumod::Transf3d(c.roomMatrix));
    // A floor slab that raises the room's bottom takes its part of the space, as of its height.
    prism.section(-c.bottomPlane);
    // Far from the origin the modeler's tolerances hold only after a move home; volumes and
    // heights measured from the floor do not change with it.
    const Volumod::Vector3d home = prism.homeShift();
    prism.translate(home);
    const double floor = c.bottomElevation + home.z, top = c.baseElevation + home.z + reach;
    footprint = prism.volume() / (top - floor);
    Volumod::Body whole = dormers.empty() ? Volumod::Body() : prism.copy();
    try {
        for (const Volumod::Body* roof : roofs) {
            Volumod::Body cutter = roof->copy();
            cutter.translate(home);
            prism = prism.boolOper(cutter, Volumod::kBoolOperSubtract);
        }
        for (const Volumod::Body& dormer : dormers) {
            Volumod::Body cutter = dormer.copy();
            cutter.translate(home);
            prism = prism.boolOper(cutter, Volumod::kBoolOperSubtract);
        }
    } catch (const Volumod::ErrorCode&) {
        return 0.0;
    }
    double space = 0.0;
    bool open = false;
    for (Volumod::Body* piece : prism.decomposeIntoLumps()) {
        const std::unique_ptr<Volumod::Body> lump(piece);
        const Volumod::Interval3d box = lump->interval();
        if (std::fabs(box.lower().z - floor) > 1e-4) continue;
        if (box.upper().z > top - 1e-4) open = true;
        space += lump->volume();
    }
    closed = !open && space > 0.0;
    if (!closed || dormers.empty()) return closed ? space : 0.0;
    try {
        for (const Volumod::Body& dormer : dormers) {
            Volumod::Body inside = dormer.copy();
            inside.translate(home);
            Volumod::Body room = whole.copy();
            inside = room.boolOper(inside, Volumod::kBoolOperIntersect);
            for (int w = 0; w < dormerWalls.numRings() && !inside.isNull(); ++w) {
                Volumod::Body wall;
                if (qntroom::extrudeRoomRing(*dormerWalls.ringAt(w), KvGeVector3d::kZAxis, top - floor + 2.0, wall) !=
                        Korv::eOk ||
                    wall.isNull())
                    continue;
                wall.translate(home + Volumod::Vector3d(0.0, 0.0, c.bottomElevation - 1.0));
                inside = inside.boolOper(wall, Volumod::kBoolOperSubtract);
            }
            for (const Volumod::Body* roof : roofs) {
                if (inside.isNull()) break;
                Volumod::Body cutter = roof->copy();
                cutter.translate(home);
                inside = inside.boolOper(cutter, Volumod::kBoolOperSubtract);
            }
            if (!inside.isNull()) dormerSpace += inside.volume();
        }
    } catch (const Volumod::ErrorCode&) {
        // A dormer's inside the modeler cannot cut leaves the room's space unmeasured.
        closed = false;
        dormerSpace = 0.0;
        return 0.0;
    }
    return space;
}

// The spaces the dormers of the room's roofs cut out of them (world coordinates), and the plan
// outline of their walls, which stand in the room.
void collectDormerSpaces(const QzArray<QzDbObjectId>& roofs, std::vector<Volumod::Body>& spaces, QelGeProfile& walls) {
    ZevaIfDormex* service = queryIfDormex();
    if (service == nullptr) return;
    for (INT_PTR r = 0; r < roofs.GetSize(); ++r) {
        KvDbObject* roof = nullptr;
        if (kvdbOpenObject(roof, roofs[r].getId(), KvDb::kForRead) != Korv::eOk) continue;
        KvDbObjectIdArray dormers;
        QzArray<Volumod::Body> bodies;
        QzArray<bool> interrupts;
        if (roof->isA() == QelDbRoof::desc() &&
            service->getDormersOfRoof(roof, dormers, false, true, false, false, QzArray<unsigned short>()) &&
            dormers.length() > 0 &&
            service->getDormerBodiesForObject(roof, dormers, bodies, interrupts, true, true, true)) {
            const KvGeMatrix3d t = ZevaDbApp::getMatFor(roofs[r]);
            for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
                if (bodies[i].isNull()) continue;
                Volumod::Body space = bodies[i].copy();
                space.transform(Volumod::Transf3d(t));
                spaces.push_back(std::move(space));
            }
            for (int i = 0; i < dormers.length(); ++i) {
                QelGeProfile outline;
                if (!service->getDormerWallsOutline(dormers[i], outline, true) || outline.numRings() == 0) continue;
                outline.transformBy(t);
                if (walls.numRings() == 0) {
                    walls = outline;
                } else if (std::unique_ptr<QelGeProfile> both(walls.unite(outline, KvGeTol(1e-6, 1e-6)));
                           both != nullptr) {
                    walls = *both;
                }
            }
        }
        roof->close();
    }
}

} // namespace

bool JnDbQntRoomCalculationManager::measureRoomSpace(const KvDbObjectId& roomId, double area, double& height,
                                                     double& volume) {
    const QzDbObjectId room(roomId, KvDbHandle(), QzArray<KvDbHandle>());
    clearBodyMapUnlessCached();
    if (prepareRoomContext(room) != Korv::eOk) return false;
    const JnRoomContext& c = mContext;
    const double h = c.topElevation - c.bottomElevation;
    // A room without a wall keeps the start value far below its floor: it has no height.
    if (!(c.highestWallTop > -kNoWallTop + 1.0) || !(h > kRoomTol)) {
        clearBodyMapUnlessCached();
        return false;
    }
    height = h;
    volume = area * h;
    // The roofs (and roof slabs) are the room's ceiling where no ceiling slab closes it first.
    if (c.ceilingSlabs.GetSize() == 0) {
        std::vector<const Volumod::Body*> roofs;
        for (const QzArray<QzDbObjectId>* list : {&c.roofs, &c.roofSlabs})
            for (INT_PTR i = 0; i < list->GetSize(); ++i) {
                const JnBodyRecord* record = getBoundingBodyRecord((*list)[i], true);
                if (record != nullptr && !record->body.isNull()) roofs.push_back(&record->body);
            }
        std::vector<Volumod::Body> dormers;
        QelGeProfile dormerWalls;
        collectDormerSpaces(c.roofs, dormers, dormerWalls);
        double footprint = 0.0, dormerSpace = 0.0;
        bool closed = false;
        const double space = spaceUnderRoofs(c, roofs, dormers, dormerWalls, footprint, closed, dormerSpace);
        if (closed && footprint > kRoomTol) volume = area * space / footprint + dormerSpace;
    }
    clearBodyMapUnlessCached();
    return true;
}
