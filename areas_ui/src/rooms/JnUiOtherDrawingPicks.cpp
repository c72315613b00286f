/// \file Rooms, room groups and volume rooms picked in another drawing file: the
/// file is attached for the pick as the external reference "XRef" with every
/// layer of the current drawing off, and detached again afterwards.
#include <algorithm>
#include <functional>
#include <vector>

#include "JnUiSubAreaWork.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/JnDbDwgManager.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbMassElem.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Body.h"

using zeva::areas::subareas::Highlights;

namespace {

// The texts of one kind of pick.
struct PickTexts {
    unsigned unreadable, notice, noCandidates, prompt, nothingHit, takenAlready, listedAlready;
};
const PickTexts kRoomTexts = {4014, 4016, 4015, 1022, 4006, 4008, 4008};
const PickTexts kEvaluationTexts = {4014, 4016, 4015, 1022, 4006, 4008, 4028};
// Text 1041 places room groups here, so the volume prompt is 1044.
const PickTexts kVolumeTexts = {4022, 4029, 4023, 1044, 4024, 4025, 4025};

void messageBox(const CString& text) {
    if (JnDbDwgManager* manager = ZevaDbApp::getDwgManager())
        (void)manager->messageBox(text, zeva::areas::text(5040), MB_OK);
}

// The database of a drawing file among the open documents and the resolved
// external references of the current drawing; null when none holds it.
KvDbDatabase* openDrawing(const CString& path) {
    if (KvApDocManager* docs = kvDocManager())
        for (KvApDocument* doc : docs->documents())
            if (doc != nullptr && doc->database() != nullptr &&
                CString(doc->database()->originalFileName().c_str()).CompareNoCase(path) == 0)
                return doc->database();
    const QzArray<xref>& references = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < references.GetSize(); ++i) {
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, references[i].defId, KvDb::kForRead) != Korv::eOk) continue;
        KvDbDatabase* found =
            CString(block->pathName().c_str()).CompareNoCase(path) == 0 ? block->xrefDatabase() : nullptr;
        block->close();
        if (found != nullptr) return found;
    }
    return nullptr;
}

// Whether the object of an entry is `candidate`: the handle resolved in the
// file's database.
bool sameObject(KvDbDatabase* file, const KvDbHandle& handle, const KvDbObjectId& candidate) {
    KvDbObjectId id;
    return file != nullptr && file->getKvDbObjectId(id, false, handle) == Korv::eOk && id == candidate;
}

// Whether `list` has an entry of the file `path` whose handle names `id` there.
template <class Entry>
bool listedIn(const QzArray<Entry>& list, const CString& path, KvDbDatabase* file, const KvDbObjectId& id) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].xrefName == path && sameObject(file, list[i].handle, id)) return true;
    return false;
}

// One pick in another drawing: what differs between rooms, groups and volumes.
struct OtherDrawingPick {
    PickTexts texts;
    bool holdsGroup = false;
    std::function<void(KvDbDatabase*, KvDbObjectIdArray&)> collect;
    // 1 hit, 0 missed, -1 the candidate does not open.
    std::function<int(const KvDbObjectId&, const KvGePoint3d&)> hits;
    std::function<bool(KvDbDatabase*, const KvDbObjectId&)> listed;
    // False when a chosen object does not open.
    std::function<bool(const KvDbObjectId&)> addEntry;
};

void runOtherDrawingPick(const CString& path, const OtherDrawingPick& kind) {
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    KvDbObjectId heldGroup;
    if (kind.holdsGroup && manager.editedRoomGroup() != nullptr) {
        heldGroup = manager.editedRoomGroup()->objectId();
        manager.editedRoomGroup()->close();
        manager.setEditedRoomGroup(nullptr);
    }
    auto holdGroupAgain = [&] {
        if (heldGroup.isNull()) return;
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, heldGroup, KvDb::kForWrite) != Korv::eOk) return;
        manager.setEditedRoomGroup(group);
        JnDbAreaRoomGroupManager::instance().setCurrentRoomGroup(group);
    };
    KvDbDatabase* file = openDrawing(path);
    if (file == nullptr) {
        // Read once to learn why it cannot be used.
        KvDbDatabase scratch(false, true);
        const Korv::ErrorStatus es = scratch.readDwgFile(path.GetString(), KvDb::kForReadAndAllShare);
        if (es != Korv::eOk) {
            if (es == Korv::eAlreadyWriteOpen) messageBox(zeva::areas::text(kind.texts.unreadable));
            holdGroupAgain();
            return;
        }
    }
    CString notice;
    notice.Format(zeva::areas::text(kind.texts.notice).GetString(), path.GetString());
    messageBox(notice);

    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    manager.switchAllLayersOff(true);
    JnDbAreaRoomManager::instance().setFieldLayerVisibility(false);
    KvDbObjectId block;
    if (db != nullptr && kvdbAttachXref(db, path.GetString(), L"XRef", block) == Korv::eOk) {
        KvDbBlockTableRecord* space = nullptr;
        if (kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite) == Korv::eOk) {
            auto* insert = new KvDbBlockReference(KvGePoint3d(0, 0, 0), block);
            KvDbObjectId insertId;
            if (space->appendKvDbEntity(insertId, insert) == Korv::eOk) insert->close();
            else delete insert;
            space->close();
        }
    }
    ZevaDbApp::updateXRefsData();
    if (file == nullptr && !block.isNull()) {
        // The attached copy is the file's database for the pick.
        KvDbBlockTableRecord* record = nullptr;
        if (kvdbOpenObject(record, block, KvDb::kForRead) == Korv::eOk) {
            file = record->xrefDatabase();
            record->close();
        }
    }
    {
        Highlights highlights;
        KvDbObjectIdArray candidates;
        if (file != nullptr) kind.collect(file, candidates);
        if (file != nullptr && candidates.isEmpty()) messageBox(zeva::areas::text(kind.texts.noCandidates));
        std::vector<KvDbObjectId> chosen;
        const CString prompt = L"\n" + zeva::areas::text(kind.texts.prompt) + L": ";
        // A pick that takes nothing (or Enter before anything was taken) is asked again: a
        // script's answer ends the run at its line.
        for (bool ended = file == nullptr || candidates.isEmpty(); !ended;) {
            kvcore::NestedPick pick;
            const int rc = kvcore::getNestedEntity(prompt.GetString(), pick);
            if (rc == RTCAN) break;
            if (rc == RTNONE) {
                if (chosen.empty()) {
                    zeva::areas::refuseAnswer(kind.texts.nothingHit);
                    continue;
                }
                for (const KvDbObjectId& id : chosen)
                    if (!kind.addEntry(id)) break;
                break;
            }
            if (rc != RTNORM) continue;
            KvDbObjectId hit;
            for (int i = 0; i < candidates.length() && hit.isNull() && !ended; ++i) {
                const int result = kind.hits(candidates[i], pick.point);
                if (result < 0) ended = true;
                if (result > 0) hit = candidates[i];
            }
            if (ended) break;
            if (hit.isNull()) {
                zeva::areas::refuseAnswer(kind.texts.nothingHit);
                continue;
            }
            if (std::find(chosen.begin(), chosen.end(), hit) != chosen.end()) {
                zeva::areas::refuseAnswer(kind.texts.takenAlready);
                continue;
            }
            if (kind.listed(file, hit)) {
                zeva::areas::refuseAnswer(kind.texts.listedAlready);
                continue;
            }
            chosen.push_back(hit);
            highlights.add(pick.id, pick.containers);
        }
    }
    if (db != nullptr && !block.isNull()) (void)kvdbDetachXref(db, block);
    ZevaDbApp::updateXRefsData();
    manager.switchAllLayersOff(false);
    JnDbAreaRoomManager::instance().setFieldLayerVisibility(true);
    holdGroupAgain();
}

// The room's or group's reference point and whether the pick hits it.
int hitsRoomOrGroup(const KvDbObjectId& candidate, const KvGePoint3d& point, bool insideOutline) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, candidate, KvDb::kForRead) != Korv::eOk) return -1;
    const KvGePoint2d pick(point.x, point.y);
    KvGePoint2d reference;
    bool inside = false;
    if (auto* room = ZevaDbAreaRoom::cast(object)) {
        reference = room->startPoint() + room->positionOffset();
        inside = insideOutline && room->profile().numRings() > 0 &&
                 room->profile().pointLocation(pick) == QelGeProfile::kInside;
    } else if (auto* group = ZevaDbRoomGroup::cast(object)) {
        reference = group->startPoint();
    }
    object->close();
    if (inside) return 1;
    return JnDbAreaRoomGroupManager::instance().hasGroupingAtPoint(pick, reference) ? 1 : 0;
}

// A volume room is hit when a ray through the point along the view direction
// meets its body.
int hitsVolume(const KvDbObjectId& candidate, const KvGePoint3d& point) {
    KvDbEntity* object = nullptr;
    if (kvdbOpenObject(object, candidate, KvDb::kForRead) != Korv::eOk) return -1;
    object->close();
    Volumod::Body body;
    if (!QzDbBodyUtils::getBody(candidate, body, false) || body.isNull()) return 0;
    KvGeVector3d view = QelDispRepManager::currentViewDirection();
    if (view.isZeroLength()) return 0;
    view.normalize();
    const Volumod::Point3d from(point.x, point.y, point.z);
    for (const double length : {10000.0, -10000.0}) {
        const Volumod::Line3d ray(from, Volumod::Vector3d(view.x * length, view.y * length, view.z * length));
        Volumod::Entity* met = nullptr;
        if (body.rayIntersection(ray, 0.0001, met) != Volumod::kRayMisses) return 1;
    }
    return 0;
}

} // namespace

void JnUiAreasDialogManager::switchAllLayersOff(bool off) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbLayerTable* table = nullptr;
    if (db == nullptr || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbSymbolTableIterator* it = nullptr;
    const bool iterating = table->newIterator(it) == Korv::eOk;
    table->close();
    if (!iterating) return;
    size_t index = 0;
    for (; !it->done(); it->step()) {
        KvDbSymbolTableRecord* record = nullptr;
        if (it->getRecord(record, KvDb::kForWrite) != Korv::eOk) continue;
        if (auto* layer = KvDbLayerTableRecord::cast(record)) {
            if (off) {
                layerStates.Add(!layer->isOff());
                layer->setIsOff(true);
            } else if (index < static_cast<size_t>(layerStates.GetSize())) {
                if (layerStates[static_cast<INT_PTR>(index)]) layer->setIsOff(false);
            }
            ++index;
        }
        record->close();
    }
    delete it;
    if (!off) layerStates.RemoveAll();
}

void JnUiAreasDialogManager::collectRoomsAndGroups(KvDbDatabase* database, KvDbObjectIdArray& ids) {
    ids.setLogicalLength(0);
    KvDbBlockTableRecord* space = nullptr;
    if (database == nullptr || kvdbOpenObject(space, database->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    const KvDbObjectIdArray entities = space->entityIds();
    space->close();
    for (int i = 0; i < entities.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, entities[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool kind = entity->isA() == ZevaDbAreaRoom::desc() || entity->isA() == ZevaDbRoomGroup::desc();
        const KvDbObjectId layer = entity->layerId();
        entity->close();
        if (kind && QzDbUtils::isLayerVisible(database, layer)) ids.append(entities[i]);
    }
}

void JnUiAreasDialogManager::selectSubRoomsFromDrawing(const CString& path,
                                                       QzArray<JnDbAreaRoomGroupData::SubRoom>& subRooms,
                                                       const double& number) {
    OtherDrawingPick kind;
    kind.texts = kRoomTexts;
    kind.holdsGroup = true;
    kind.collect = [this](KvDbDatabase* file, KvDbObjectIdArray& ids) { collectRoomsAndGroups(file, ids); };
    kind.hits = [](const KvDbObjectId& id, const KvGePoint3d& p) { return hitsRoomOrGroup(id, p, true); };
    kind.listed = [&](KvDbDatabase* file, const KvDbObjectId& id) { return listedIn(subRooms, path, file, id); };
    kind.addEntry = [&](const KvDbObjectId& id) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
        object->close();
        JnDbAreaRoomGroupData::SubRoom entry;
        entry.handle = id.handle();
        entry.xrefName = path;
        entry.initData(number);
        subRooms.Add(entry);
        return true;
    };
    runOtherDrawingPick(path, kind);
}

void JnUiAreasDialogManager::selectEvalObjectsFromDrawing(const CString& path, QzArray<AreaEvalData>& rooms,
                                                          QzArray<AreaEvalData>& groups, const double& number) {
    const int collection = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    OtherDrawingPick kind;
    kind.texts = kEvaluationTexts;
    kind.holdsGroup = true;
    kind.collect = [this, collection](KvDbDatabase* file, KvDbObjectIdArray& ids) {
        collectRoomsAndGroups(file, ids);
        // Rooms of another collection type are not offered.
        for (int i = ids.length() - 1; i >= 0; --i) {
            ZevaDbAreaRoom* room = nullptr;
            if (ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            const bool other = static_cast<int>(room->collectionType()) != collection;
            room->close();
            if (other) ids.removeAt(i);
        }
    };
    kind.hits = [](const KvDbObjectId& id, const KvGePoint3d& p) { return hitsRoomOrGroup(id, p, false); };
    kind.listed = [&](KvDbDatabase* file, const KvDbObjectId& id) {
        return listedIn(QzDbUtils::getClass(id) == ZevaDbAreaRoom::desc() ? rooms : groups, path, file, id);
    };
    kind.addEntry = [&](const KvDbObjectId& id) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
        const auto* room = ZevaDbAreaRoom::cast(object);
        const bool isRoom = room != nullptr;
        const bool sameType = isRoom && static_cast<int>(room->collectionType()) == collection;
        object->close();
        if (isRoom && !sameType) return true;
        AreaEvalData entry;
        entry.xrefName = path;
        entry.handle = id.handle();
        entry.initData(number);
        (isRoom ? rooms : groups).Add(entry);
        return true;
    };
    runOtherDrawingPick(path, kind);
}

void JnUiAreasDialogManager::selectVolumesFromDrawing(const CString& path, QzArray<VolumeEvalData>& volumes) {
    OtherDrawingPick kind;
    kind.texts = kVolumeTexts;
    kind.collect = [](KvDbDatabase* file, KvDbObjectIdArray& ids) {
        JnDbVolumeRoomManager::instance()->getVolumeRooms(file, ids);
    };
    kind.hits = [](const KvDbObjectId& id, const KvGePoint3d& p) { return hitsVolume(id, p); };
    kind.listed = [&](KvDbDatabase* file, const KvDbObjectId& id) { return listedIn(volumes, path, file, id); };
    kind.addEntry = [&](const KvDbObjectId& id) {
        QelDbMassGroup* group = nullptr;
        if (kvdbOpenObject(group, id, KvDb::kForRead) != Korv::eOk) return false;
        JnDbVolumeRoomData data;
        // A group whose record cannot be read is listed without a name, as the evaluation lists it.
        (void)JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, data);
        group->close();
        VolumeEvalData entry;
        entry.description = data.description().GetString();
        entry.story = data.story();
        entry.xrefName = path;
        entry.objectId = id;
        entry.handle = id.handle();
        volumes.Add(entry);
        return true;
    };
    runOtherDrawingPick(path, kind);
}
