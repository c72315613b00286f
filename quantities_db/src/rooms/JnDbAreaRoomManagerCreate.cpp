/// \file Creating an area room from a record: the contour around a picked
/// point among the objects of the current story (also those seen through
/// external references, as temporary copies), the closed contour of one
/// object, or a ready ring; with the bounding-object lists, the edge
/// reductions, the story and the refurbishment class.
#include <cmath>
#include <memory>

#include "core/ZevaQntDrawing.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "JnDbAreaRoomSearch.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/QzGeContour2dEng.h"
#include "ZevaQuantitiesDb/QzDbSpatialIndex.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelprofile/QelGeRing.h"

namespace {
QzArray<KvRxClass*> buildingClasses(bool skipColumns) {
    QzArray<KvRxClass*> classes;
    classes.Add(QelDbWall::desc());
    classes.Add(ZevaDbVB::desc());
    classes.Add(QelDbCurtainWallLayout::desc());
    classes.Add(QelDbWindowAssembly::desc());
    classes.Add(QelDbCurtainWallUnit::desc());
    if (!skipColumns) classes.Add(QelsDbMember::desc());
    return classes;
}

QzArray<KvRxClass*> planClasses() {
    QzArray<KvRxClass*> classes;
    classes.Add(KvDbPolyline::desc());
    classes.Add(KvDbLine::desc());
    classes.Add(KvDbCircle::desc());
    classes.Add(KvDbArc::desc());
    classes.Add(KvDbEllipse::desc());
    return classes;
}

// Whether the point lies on the boundary of the wall's plan outline.
bool onWallOutline(const KvDbObjectId& id, const KvGePoint2d& p, double tol) {
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) return false;
    QelGeProfile outline;
    const bool made = QzGeContourEng::getWallBaseContour(wall, outline, false) == QzGeContourEng::kContourOk;
    wall->close();
    for (int i = 0; made && i < outline.numRings(); ++i)
        if (outline.ringAt(i)->distanceTo(p) <= tol) return true;
    return false;
}

bool isListedClass(const KvRxClass* cls, const QzArray<KvRxClass*>& classes) {
    for (INT_PTR i = 0; i < classes.GetSize(); ++i)
        if (classes[i] == cls) return true;
    return false;
}

// Every object of the isListedClass classes seen through an external reference, once
// per occurrence, as a temporary copy recorded in the manager's map.
void addXRefCopies(JnDbAreaRoomManager& manager, const QzArray<KvRxClass*>& classes, KvDbObjectIdArray& ids) {
    const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
    if (seen == nullptr || seen->empty()) return;
    JnDbTempCopyMap copies = manager.tempCopyMap();
    for (const auto& entry : *seen) {
        KvDbObject* source = nullptr;
        if (kvdbOpenObject(source, entry.first, KvDb::kForRead) != Korv::eOk) continue;
        const bool wanted = isListedClass(source->isA(), classes);
        source->close();
        if (!wanted) continue;
        for (INT_PTR k = 0; k < entry.second.GetSize(); ++k) {
            const xref* occurrence = entry.second.GetAt(k);
            if (occurrence == nullptr) continue;
            KvDbObjectId copy;
            manager.createTemporaryXRefCopy(entry.first, occurrence->mat, copy);
            if (copy.isNull()) continue;
            ids.append(copy);
            copies[copy] = xrefIds{entry.first, occurrence->refId, occurrence->path};
        }
    }
    manager.setTempCopyMap(copies);
}

} // namespace

namespace JnDbRoomSearch {
double searchElevation(double pickedZ) {
    if (pickedZ != 0.0 && std::isfinite(pickedZ)) return pickedZ;
    const KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    return db != nullptr ? db->elevation() : 0.0;
}

Korv::ErrorStatus collect(JnDbAreaRoomManager& manager, const QzArray<KvRxClass*>& classes, double elevation,
                          bool considerBoundSpaces, KvDbObjectIdArray& ids) {
    const Korv::ErrorStatus es = JnDbAreaStoryManager::instance().getObjectsForStory(ids, classes, KvDbObjectId(),
                                                                                     elevation, considerBoundSpaces);
    addXRefCopies(manager, classes, ids);
    return es;
}

Korv::ErrorStatus collect(JnDbAreaRoomManager& manager, const QzArray<KvRxClass*>& classes, double elevation,
                          bool considerBoundSpaces, KvDbObjectIdArray& ids, const KvDbObjectIdArray*& kept,
                          std::uint64_t& serial) {
    const Korv::ErrorStatus es = JnDbAreaStoryManager::instance().getObjectsForStory(
        ids, classes, KvDbObjectId(), elevation, considerBoundSpaces, &serial, &kept);
    const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
    if (kept != nullptr && seen != nullptr && !seen->empty()) {
        // Making the copies changes the drawing, and with it the kept list.
        ids = *kept;
        kept = nullptr;
    }
    const int found = ids.length();
    addXRefCopies(manager, classes, ids);
    if (ids.length() != found) serial = 0;
    return es;
}

void nameByOutlines(QelGeRing& ring) {
    QzDbSpatialIndex* index = QzDbSpatialIndex::of(zq::workingDrawing());
    if (index == nullptr) return;
    for (int i = 0; i < ring.numSegments(); ++i) {
        auto* seg = dynamic_cast<ZevaGeSegment2d*>(ring.segmentAt(i));
        if (seg == nullptr) continue;
        if (!seg->crtId().isNull()) {
            KvDbEntity* named = nullptr;
            if (kvdbOpenObject(named, seg->crtId(), KvDb::kForRead) != Korv::eOk) continue;
            const bool isWall = named->isA() == QelDbWall::desc();
            named->close();
            if (!isWall) continue;
        }
        const KvGePoint2d mid = seg->midPoint();
        const double tol = 1e-6 + (std::fabs(mid.x) + std::fabs(mid.y)) * 1e-9;
        if (!seg->crtId().isNull() && onWallOutline(seg->crtId(), mid, tol)) continue;
        for (const KvDbObjectId& id : index->objectsNear(QzDbSpatialIndex::Box{mid.x, mid.y, mid.x, mid.y})) {
            if (id == seg->crtId()) continue;
            KvDbEntity* other = nullptr;
            if (kvdbOpenObject(other, id, KvDb::kForRead) != Korv::eOk) continue;
            const bool wall = other->isA() == QelDbWall::desc();
            const KvDbHandle handle = other->handle();
            other->close();
            if (!wall || !onWallOutline(id, mid, tol)) continue;
            seg->setCrtId(id);
            seg->setHandle(handle);
            break;
        }
    }
}

// A segment found on a temporary copy names the copied object and the
// reference it is seen through.
void traceToSource(ZevaGeSegment2d& seg, const JnDbTempCopyMap& copies, const JnDbTempCopyMap* remembered,
                   BoundingLists& lists) {
    KvDbObjectId c = seg.crtId();
    auto found = copies.find(c);
    bool isCopy = found != copies.end();
    if (!isCopy && remembered != nullptr) {
        found = remembered->find(c);
        isCopy = found != remembered->end();
    }
    if (isCopy) {
        const xrefIds origin = found->second;
        c = origin.id;
        seg.setCrtId(c);
        seg.setXRefId(KvDbObjectId());
        seg.setXRefHandle(KvDbHandle());
        seg.setRefPath(QzArray<KvDbHandle>());
        const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
        const auto entry = seen != nullptr ? seen->find(c) : QzXRefObjMap::const_iterator();
        if (seen != nullptr && entry != seen->end()) {
            for (INT_PTR k = 0; k < entry->second.GetSize(); ++k) {
                const xref* x = entry->second.GetAt(k);
                if (x == nullptr || x->refId != origin.xrefId || !(x->path == origin.path)) continue;
                seg.setXRefId(x->defId);
                seg.setXRefHandle(x->refHandle);
                seg.setRefPath(x->path);
                break;
            }
        }
        seg.setHandle(c.handle());
        if (!c.isNull()) lists.add(c, seg.xRefId(), seg.xRefHandle(), seg.refPath());
    } else if (!c.isNull()) {
        lists.add(c, KvDbObjectId(), KvDbHandle(), QzArray<KvDbHandle>());
    }
}

} // namespace JnDbRoomSearch

namespace {
JnDbTempCopyMap gRememberedCopies;

bool notAffecting(ZevaIfRefurbish* service, const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return true;
    const int state = static_cast<short>(service->getRefurbishState(object));
    object->close();
    return state == 1 || state == -1;
}

void setRefurbishClass(ZevaDbAreaRoom* room, const KvDbObjectId& objectId) {
    ZevaIfRefurbish* const refurbish = ::queryIfRefurbish();
    bool considerRfb = false, ignoreDemolished = false;
    if (refurbish != nullptr) {
        if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
            considerRfb = vars->considerRFBToContour();
            ignoreDemolished = vars->ignoreDemolishedToContour();
            vars->close();
        }
    }
    bool unclassified = false;
    if (!objectId.isNull()) {
        unclassified = refurbish != nullptr && notAffecting(refurbish, objectId);
    } else {
        KvArray<KvDbObjectId> walls;
        room->getRoomWalls(walls);
        unclassified = walls.length() == 0;
        if (!unclassified && refurbish != nullptr) {
            unclassified = true;
            for (int i = 0; i < walls.length() && unclassified; ++i) unclassified = notAffecting(refurbish, walls[i]);
        }
    }
    ZevaDbAreaRoom::RefurbishClassification cls = ZevaDbAreaRoom::kUnclassified;
    if (!unclassified && considerRfb)
        cls = ignoreDemolished ? ZevaDbAreaRoom::kRefurbishClass2 : ZevaDbAreaRoom::kRefurbishClass1;
    room->setRefurbishClassification(cls);
}

// The room stamp stands by the start point, the outline's reference point; a room made from a
// ring, without a picked point, is inserted there too (`insertion` null).
void complete(ZevaDbAreaRoom* room, const JnDbAreaRoomData& data, const KvGePoint2d* insertion,
              const KvDbObjectId& objectId, double elevation) {
    double rounded = data.fixedReduction();
    (void)QzDbUtils::round(3, data.fixedReduction(), rounded);
    QzArray<double> reductions;
    const QelGeRing* first = room->profile().ringAt(0);
    for (int i = 0; first != nullptr && i < first->numSegments(); ++i) reductions.Add(rounded);
    room->setFixedReductionByEdgesArray(reductions);
    const KvGePoint2d reference = ZevaDbAreaRoom::referencePointOf(room->profile());
    room->setStartPoint(reference);
    room->setInsertPoint(insertion != nullptr ? *insertion : reference);
    room->setCreationLevel(data.level());
    room->setCreationLevelId(KvDbObjectId());
    room->setCreationElevation(elevation);
    // A new room stands on the storey it was searched on: its height is taken from there.
    if (room->objectId().isNull()) {
        KvGePoint3d at = room->location();
        at.z = elevation;
        (void)room->setLocation(at);
    }
    setRefurbishClass(room, objectId);
}
} // namespace

// Shared start: a new room when none is given, and every field of the record
// (with its style's free attributes) written into it.
static Korv::ErrorStatus startRoom(JnDbAreaRoomManager& manager, const JnDbAreaRoomData& data, ZevaDbAreaRoom*& room) {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return Korv::eNothingThere;
    if (room == nullptr) {
        room = new ZevaDbAreaRoom;
        room->setDatabaseDefaults(kvdbHostApplicationServices()->workingDatabase());
    }
    JnDbAreaRoomData copy(data);
    QzArray<JnDbAreaRoomData::FreeAttr> styleAttributes;
    (void)manager.applyStyleFreeAttributes(copy, styleAttributes);
    copy.markAllModified();
    (void)manager.writeRoomData(room, copy);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::createAreaRoom(const JnDbAreaRoomData& data, ZevaDbAreaRoom*& room,
                                                             const KvGePoint3d& pickPoint, const KvDbObjectId& objectId,
                                                             bool rememberCopies) {
    if (Korv::ErrorStatus es = startRoom(*this, data, room); es != Korv::eOk) return es;
    QelGeProfile profile;
    QzGeContourEng::Error result = QzGeContourEng::kContourOk;
    {
        const JnDbRoomSearch::TempCopiesEraser eraser(*this);
        if (!objectId.isNull()) {
            const QzGeContour2dEng engine(KvDbObjectIdArray(), true);
            result = engine.get2dElementClosedContour(objectId, profile);
            if (result == QzGeContourEng::kContourOk && profile.numRings() > 0) profile.ringAt(0)->setOrientation(true);
        } else {
            const JnDbAreaRoomData::BoundarySet set = data.boundarySet();
            const bool withBuilding = set != JnDbAreaRoomData::k2dObjects;
            const bool with2d = set != JnDbAreaRoomData::kBuildingObjects;
            const double elevation = JnDbRoomSearch::searchElevation(pickPoint.z);
            setTempCopyMap(JnDbTempCopyMap());
            KvDbObjectIdArray building, plan;
            // While the kept story list is the one the engine's clean room results were made
            // from, the picks of one command need neither its copy nor a comparison with it.
            std::uint64_t buildingSerial = 0;
            if (withBuilding) {
                const KvDbObjectIdArray* kept = nullptr;
                (void)JnDbRoomSearch::collect(*this, buildingClasses(data.skipColumns()), elevation,
                                              data.considerBoundSpaces(), building, kept, buildingSerial);
                if (kept != nullptr && (with2d || !QzGeContourEng::holdsRoomList(buildingSerial) ||
                                        JnDbRoomSearch::holdsRoofObjects(*kept)))
                    building = *kept;
            }
            if (with2d) {
                (void)JnDbRoomSearch::collect(*this, planClasses(), elevation, data.considerBoundSpaces(), plan);
                plan.append(building);
            }
            const JnDbTempCopyMap copies = tempCopyMap();
            if (rememberCopies) gRememberedCopies = copies;
            const int beforeRoofs = building.length();
            removeRoofObjects(building);
            removeRoofObjectsByMap(building, copies);
            if (building.length() != beforeRoofs) buildingSerial = 0;
            std::unique_ptr<QzGeContour2dEng> engine2d;
            std::unique_ptr<QzGeContourEng> engine;
            if (with2d) {
                const JnDbRoomSearch::ConsiderBoundSpacesScope scope(&QzGeContour2dEng::setConsiderBSflag,
                                                                     data.considerBoundSpaces());
                engine2d = std::make_unique<QzGeContour2dEng>(plan, true);
            }
            if (withBuilding) {
                const JnDbRoomSearch::ConsiderBoundSpacesScope scope(&QzGeContourEng::setConsiderBSflag,
                                                                     data.considerBoundSpaces());
                engine = std::make_unique<QzGeContourEng>(building, false, true, true, false, false, false, true,
                                                          buildingSerial);
            }
            bool searchBuilding = !with2d;
            if (with2d) {
                result = engine2d->getInsideRoomContour(profile, pickPoint, ZevaGeSegment2d::desc());
                if (result == QzGeContourEng::kContourOk && profile.numRings() > 0) {
                    profile.ringAt(0)->setOrientation(true);
                    KvArray<KvDbObjectId> ids;
                    searchBuilding = withBuilding && !QzGeContour2dEng::has2dElements(profile.ringAt(0), &ids);
                }
            }
            if (searchBuilding) {
                profile.removeAllRings();
                result = engine->isValid();
                if (result == QzGeContourEng::kContourOk)
                    result = engine->getInsideRoomContour(profile, pickPoint, ZevaGeSegment2d::desc());
                if (result == QzGeContourEng::kContourOk && profile.numRings() == 0)
                    result = QzGeContourEng::kNoContour;
                if (result == QzGeContourEng::kContourOk) {
                    profile.ringAt(0)->setOrientation(true);
                    for (int r = 0; r < profile.numRings(); ++r) JnDbRoomSearch::nameByOutlines(*profile.ringAt(r));
                    JnDbRoomSearch::BoundingLists lists;
                    for (int r = 0; r < profile.numRings(); ++r) {
                        QelGeRing* ring = profile.ringAt(r);
                        for (int i = 0; i < ring->numSegments(); ++i)
                            if (auto* seg = dynamic_cast<ZevaGeSegment2d*>(ring->segmentAt(i)))
                                JnDbRoomSearch::traceToSource(*seg, copies,
                                                              rememberCopies ? nullptr : &gRememberedCopies, lists);
                    }
                    room->setIsAutomatic(true);
                    lists.storeIn(room);
                }
            }
        }
    }
    if (result != QzGeContourEng::kContourOk || profile.numRings() == 0) return Korv::eBadInput;
    room->setProfile(profile);
    const KvGePoint2d picked(pickPoint.x, pickPoint.y);
    complete(room, data, &picked, objectId, JnDbRoomSearch::searchElevation(pickPoint.z));
    return Korv::eOk;
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::createAreaRoomFromObject(const JnDbAreaRoomData& data,
                                                                       ZevaDbAreaRoom*& room, const QelGeRing& ring) {
    if (Korv::ErrorStatus es = startRoom(*this, data, room); es != Korv::eOk) return es;
    JnDbRoomSearch::BoundingLists lists;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring.segmentAt(i));
        if (seg != nullptr && !seg->crtId().isNull())
            lists.add(seg->crtId(), seg->xRefId(), seg->xRefHandle(), seg->refPath());
    }
    room->setIsAutomatic(lists.walls.length() > 0);
    room->setConsiderBoundSpaces(data.considerBoundSpaces());
    lists.storeIn(room);
    QelGeProfile outline;
    auto copy = std::make_unique<QelGeRing>(ring);
    copy->setOrientation(true);
    outline.takeRing(copy.release());
    room->setProfile(outline);
    complete(room, data, nullptr, KvDbObjectId(), JnDbRoomSearch::searchElevation());
    return Korv::eOk;
}
