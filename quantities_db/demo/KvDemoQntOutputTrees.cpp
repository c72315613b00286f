// The main job's sample command QNTOUTPUTTREES (module KvDemoPartRecords): the quantity
// output tree of every building-part type that the take-off of the working drawing (by
// the standard selection) yields, in the order of the type codes, and the room-surface
// trees of kinds 1 (wall surfaces), 2 (floor surfaces) and 3 (slab surfaces). The trees
// are fed stand-in surfaces, not the room take-off's: each area room gets a floor and a
// ceiling of its area and a wall surface of its perimeter times a storey height of 2.50 m,
// so that the transcript shows the tree writers' layout on figures that stay put. The room
// take-off's own surfaces are what ROOMSURFACES prints (KvDemoRoomSurfaces.cpp). Every
// node and cell prints as one line: key, VARIANT type and value, indented by depth.
#include "KvDemoPartRecords.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelGeTol.h"

namespace {

/// The building-part type codes that have a writer, in code order.
constexpr QzQntEntityType kTypeCodes[] = {QzQntEntityType::kWall,
                                          QzQntEntityType::kColumn,
                                          QzQntEntityType::kBeam,
                                          QzQntEntityType::kSlab,
                                          QzQntEntityType::kRoof,
                                          QzQntEntityType::kMassElement,
                                          QzQntEntityType::kWindow,
                                          QzQntEntityType::kDoor,
                                          QzQntEntityType::kOpening,
                                          QzQntEntityType::kMvBlock,
                                          QzQntEntityType::kBlock,
                                          QzQntEntityType::kMassGroup,
                                          QzQntEntityType::kCurtainWall,
                                          QzQntEntityType::kCurtainWallUnit,
                                          QzQntEntityType::kWindowAssembly,
                                          QzQntEntityType::k2dElement,
                                          QzQntEntityType::kRoofSlab,
                                          QzQntEntityType::kRailing,
                                          QzQntEntityType::kStair,
                                          QzQntEntityType::kNewBreakThrough,
                                          QzQntEntityType::kClosedBreakThrough};

/// A room surface of one kind whose only part (sub-area 0, of kind 1) is `record`.
QzQntSubEntityData surfaceOf(short kind, QzQntEntityType type, const wchar_t* description, int code,
                             const QzQuantitiesData& record) {
    QzQntSubAreaData part;
    part.setName(description);
    part.setType(1);
    part.setSubEntity(code);
    part.setSurface(L"Putz");
    part.setQuantities(&record);
    QzQntSubEntityData surface;
    surface.setType(type);
    surface.setRoomObjType(kind);
    surface.setDescription(description);
    surface.setSurface(L"Putz");
    surface.setQuantities(&record);
    surface.addSubArea(part);
    return surface;
}

/// Each area room of the model space with a wall, a floor and a ceiling surface.
void collectRoomSurfaces(KvDbDatabase* db, const KvDbObjectIdArray& ids, JnDbQntRoomCalculationData& data) {
    int mode = 0;
    double toMetres = 1.0;
    (void)QelUnit::conversionToMeters(db, mode, toMetres);
    const double storey = 2.5 / toMetres;
    QzArray<QzQntRoomData> rooms;
    unsigned int number = 2000;
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const double area = room->area(), perimeter = room->perimeter();
        room->close();
        QzQntFilingData wall;
        wall.mainIds.Add(++number);
        wall.width = perimeter;
        wall.height = storey;
        wall.area = perimeter * storey;
        QzQntPLineData outline;
        outline.mainIds.Add(++number);
        outline.area = area;
        outline.length = perimeter;
        QzQntRoomData r;
        r.room = QzDbObjectId(ids[i], KvDbHandle(), QzArray<KvDbHandle>());
        r.faces.Add(surfaceOf(zeva::kRoomWalls, QzQntEntityType::kWall, L"Wandfläche", zeva::kSubAreaDoor, wall));
        r.faces.Add(surfaceOf(zeva::kRoomFloorSide, QzQntEntityType::kSlab, L"Boden", zeva::kSubAreaPolyline, outline));
        r.faces.Add(
            surfaceOf(zeva::kRoomCeilingSide, QzQntEntityType::kSlab, L"Decke", zeva::kSubAreaPolyline, outline));
        rooms.Add(r);
    }
    data.setRooms(rooms);
}

void quantityOutputTrees() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"QNTOUTPUTTREES: no drawing\n");
        return;
    }
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    JnDbQntCalculationManager& service = JnDbQntCalculationManager::instance();
    QzArray<QzQntEntityData> records;
    const Korv::ErrorStatus taken = service.collectEntitiesByStandardSelection(records);
    kvutPrintf(L"QNTOUTPUTTREES take-off: %d, %d record(s)\n", static_cast<int>(taken),
               static_cast<int>(records.GetSize()));
    for (QzQntEntityType code : kTypeCodes) {
        bool present = false;
        for (const QzQntEntityData& r : records) present = present || r.type() == code;
        if (!present) continue;
        QzAttrNode node;
        bool wpWritten = false;
        const Korv::ErrorStatus es = service.outputEntityQuantities(records, &code, &node, &wpWritten);
        kvutPrintf(L"QNTOUTPUTTREES type %d: %d\n", zq::filedNumber(code), static_cast<int>(es));
        kvdemoparts::printAttrTree(node, 1);
    }
    JnDbQntRoomCalculationData rooms;
    collectRoomSurfaces(db, ids, rooms);
    for (int kind : {1, 3, 2}) {
        QzAttrNode node;
        const Korv::ErrorStatus es = service.outputRoomObject(rooms, kind, &node);
        kvutPrintf(L"QNTOUTPUTTREES room kind %d: %d\n", kind, static_cast<int>(es));
        kvdemoparts::printAttrTree(node, 1);
    }
}

} // namespace

namespace kvdemoparts {
bool registerQuantityOutputTrees() {
    return KvEdCommandStack::instance().addCommand(L"KVDEMOPARTS", L"QNTOUTPUTTREES", L"QNTOUTPUTTREES", KvEd::kModal,
                                                   &quantityOutputTrees) == Korv::eOk;
}
} // namespace kvdemoparts
