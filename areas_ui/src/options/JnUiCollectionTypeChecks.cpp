/// \file The collection-type checks: area rooms of another DIN 277 edition than
/// the current drawing's, in the current drawing, in the drawings its room
/// groups, floor area and evaluation reach, or in another drawing, are told
/// once per check while the user keeps the notice switched on.
#include <memory>

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiCollectionTypeAlertDlg.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

bool noticeWanted() {
    QzRegistry_ reg(CString(L"General"), KvDb::kForRead, CString(), false);
    bool on = true;
    if (!reg.getBool(L"Display DIN 277 conflict", on, CString(L"1"))) on = true;
    return on;
}

// The drawing file `path` read for a look into it; null when it cannot be read.
std::unique_ptr<KvDbDatabase> readSide(const CString& path) {
    if (path.IsEmpty()) return nullptr;
    auto side = std::make_unique<KvDbDatabase>(false, true);
    if (side->readDwgFile(path.GetString()) != Korv::eOk) return nullptr;
    return side;
}

KvDbObjectId idIn(KvDbDatabase* db, const KvDbHandle& handle) {
    KvDbObjectId id;
    if (db == nullptr || handle.isNull() || db->getKvDbObjectId(id, false, handle) != Korv::eOk) return KvDbObjectId();
    return id;
}

// Whether `id` is an area room of another collection type; objects that do
// not open or are no area rooms are not.
bool isOtherRoom(const KvDbObjectId& id, int current) {
    ZevaDbAreaRoom* room = nullptr;
    if (id.isNull() || ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool other = static_cast<int>(room->collectionType()) != current;
    room->close();
    return other;
}

// The room with `handle` in the drawing file `path`.
bool isOtherRoomIn(const CString& path, const KvDbHandle& handle, int current) {
    const std::unique_ptr<KvDbDatabase> side = readSide(path);
    return side != nullptr && isOtherRoom(idIn(side.get(), handle), current);
}

// The members of a room group that lie in other drawing files.
bool groupReachesOther(const KvDbObjectId& id, int current) {
    ZevaDbRoomGroup* group = nullptr;
    if (ZevaDbRoomGroup::open(group, id, KvDb::kForRead) != Korv::eOk) return false;
    const QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
    group->close();
    for (INT_PTR i = 0; i < members.GetSize(); ++i)
        if (!members[i].xrefName.IsEmpty() && isOtherRoomIn(members[i].xrefName, members[i].handle, current))
            return true;
    return false;
}

// The rooms of the net floor areas of other drawings that a floor area names.
bool floorAreaReachesOther(const KvDbObjectId& id, int current) {
    ZevaDbFloorArea* floor = nullptr;
    if (kvdbOpenObject(floor, id, KvDb::kForRead) != Korv::eOk) return false;
    const QzArray<JnDbFloorPlanAreaExtData> entries = floor->getNFA().extData;
    floor->close();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const std::unique_ptr<KvDbDatabase> side = readSide(entries[i].path);
        if (side == nullptr) continue;
        ZevaDbFloorArea* there = nullptr;
        if (kvdbOpenObject(there, idIn(side.get(), entries[i].floorAreaHandle), KvDb::kForRead) != Korv::eOk) continue;
        const QzArray<JnDbFloorPlanAreaDwgDataNFA> rooms = there->getNFA().dwgData;
        there->close();
        for (INT_PTR r = 0; r < rooms.GetSize(); ++r)
            if (isOtherRoom(idIn(side.get(), rooms[r].roomHandle), current)) return true;
    }
    return false;
}

// Every entity of every block of `db`: an area room of another collection type
// is a conflict; with `reach`, so are the rooms of other drawings that a room
// group names, and those of the last floor area met (`lastFloorArea`).
bool blocksHoldOther(KvDbDatabase* db, int current, bool reach, KvDbObjectId* lastFloorArea) {
    KvDbBlockTable* blocks = nullptr;
    if (db == nullptr || db->getBlockTable(blocks, KvDb::kForRead) != Korv::eOk) return false;
    KvDbSymbolTableIterator* it = nullptr;
    KvDbObjectIdArray records;
    if (blocks->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId record;
            if (it->getRecordId(record) == Korv::eOk) records.append(record);
        }
        delete it;
    }
    blocks->close();
    for (int b = 0; b < records.length(); ++b) {
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, records[b], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectIdArray ids = block->entityIds();
        block->close();
        for (int i = 0; i < ids.length(); ++i) {
            if (isOtherRoom(ids[i], current)) return true;
            if (!reach) continue;
            KvDbObject* object = nullptr;
            if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            const bool isGroup = ZevaDbRoomGroup::cast(object) != nullptr;
            const bool isFloor = ZevaDbFloorArea::cast(object) != nullptr;
            object->close();
            if (isGroup && groupReachesOther(ids[i], current)) return true;
            if (isFloor && lastFloorArea != nullptr) *lastFloorArea = ids[i];
        }
    }
    return false;
}

bool showNotice() {
    JnUiCollectionTypeAlertDlg notice(nullptr);
    (void)notice.DoModal();
    return true;
}

} // namespace

bool JnUiAreasDialogManager::checkXRefCollectionTypeConflict(KvDbDatabase* database, const CString& path) {
    if (!noticeWanted()) return false;
    std::unique_ptr<KvDbDatabase> read;
    if (database == nullptr) {
        read = readSide(path);
        if (read == nullptr) return false;
        database = read.get();
    }
    const int current = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    return blocksHoldOther(database, current, false, nullptr) && showNotice();
}

bool JnUiAreasDialogManager::checkCollectionTypeConflict() {
    if (!noticeWanted()) return false;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) return false;
    const int current = static_cast<int>(vars->collectionType());
    const QzArray<ZevaDbVarsAreasQuantities::areaEval> evaluated = vars->extRoomsForAreaEval();
    vars->close();
    KvDbObjectId floorArea;
    bool conflict = blocksHoldOther(kvdbHostApplicationServices()->workingDatabase(), current, true, &floorArea);
    if (!conflict && !floorArea.isNull()) conflict = floorAreaReachesOther(floorArea, current);
    for (INT_PTR i = 0; !conflict && i < evaluated.GetSize(); ++i)
        conflict = isOtherRoomIn(evaluated[i].xrefName, evaluated[i].handle, current);
    return conflict && showNotice();
}
