// The main job's sample command QNTOUTPUT (module KvDemoPartRecords): the quantity
// output trees of the drawing. The building parts' records come from the take-off of
// every part of the drawing; while the calculation cannot deliver them, walls and
// curtain walls get theirs from the adapters, as PARTRECORDS asks them (each wall with
// its main area only). They are written as the "_Walls" and "_CurtainWalls" branches; each area room gets its
// outline as one circumference part and is written as the room branches of kinds 4
// (circumference) and 5 (furnishing objects). Every node and cell prints as one line:
// key, VARIANT type and value, indented by depth.
#include <memory>

#include "KvDemoPartRecords.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"

namespace {

const wchar_t* typeName(VARTYPE vt) {
    switch (vt) {
    case VT_EMPTY: return L"VT_EMPTY";
    case VT_BSTR: return L"VT_BSTR";
    case VT_I2: return L"VT_I2";
    case VT_I4: return L"VT_I4";
    case VT_R8: return L"VT_R8";
    case VT_BOOL: return L"VT_BOOL";
    case VT_UI8: return L"VT_UI8";
    default: return L"VT_?";
    }
}

} // namespace

void kvdemoparts::printAttrTree(const QzAttrLeaf& leaf, int depth) {
    const VARIANT& v = leaf.value();
    kvutPrintf(L"%*s%s %s", depth * 2, L"", leaf.key().GetString(), typeName(v.vt));
    switch (v.vt) {
    case VT_BSTR: kvutPrintf(L" \"%s\"", v.bstrVal ? v.bstrVal : L""); break;
    case VT_I2: kvutPrintf(L" %d", static_cast<int>(v.iVal)); break;
    case VT_I4: kvutPrintf(L" %d", static_cast<int>(v.lVal)); break;
    case VT_R8: kvutPrintf(L" %.6f", v.dblVal); break;
    case VT_BOOL: kvutPrintf(L" %d", static_cast<int>(v.boolVal)); break;
    case VT_UI8: kvutPrintf(L" %llu", static_cast<unsigned long long>(v.ullVal)); break;
    default: break;
    }
    kvutPrintf(L"\n");
    if (const QzAttrNode* node = leaf.getNode())
        for (int i = 0; i < node->childCount(); ++i) printAttrTree(*node->child(i), depth + 1);
}

namespace {

/// The building-part records of the model space: walls (type 1) and curtain walls (16),
/// numbered from 1 in drawing order.
void collectParts(const KvDbObjectIdArray& ids, QzArray<QzQntEntityData>& records) {
    unsigned int number = 0;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        std::unique_ptr<QzQuantitiesData> owned;
        QzQntEntityType type = QzQntEntityType::kNone;
        if (entity->isKindOf(QelDbWall::desc())) {
            const QzQntWallData* wall = nullptr;
            owned = kvdemoparts::askRecord(ZevaIfWall::instance(), entity, wall);
            type = wall != nullptr ? QzQntEntityType::kWall : QzQntEntityType::kNone;
        } else if (entity->isKindOf(QelDbGridAssembly::desc())) {
            const QzQntCurtainWallData* curtain = nullptr;
            owned = kvdemoparts::askRecordWith(ZevaIfAssembly::instance(), entity, curtain);
            type = curtain != nullptr ? QzQntEntityType::kCurtainWall : QzQntEntityType::kNone;
        }
        entity->close();
        if (type == QzQntEntityType::kNone) continue;
        owned->mainIds.RemoveAll();
        owned->mainIds.Add(++number);
        owned->objectId = ids[i];
        QzQntEntityData record;
        record.setType(type);
        record.setEntityId(QzDbObjectId(ids[i], KvDbHandle(), QzArray<KvDbHandle>()));
        record.setQuantities(owned.get());
        if (type == QzQntEntityType::kWall) {
            QzQntSubAreaData main;
            main.setName(L"Wandfläche");
            main.setQuantities(owned.get());
            record.addSubArea(main);
        }
        records.Add(record);
    }
}

/// Each area room with its outline as one circumference part.
void collectRooms(const KvDbObjectIdArray& ids, JnDbQntRoomCalculationData& data) {
    QzArray<QzQntRoomData> rooms;
    unsigned int number = 1000;
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        QzQntPLineData outline;
        outline.mainIds.Add(++number);
        outline.length = room->perimeter();
        room->close();
        QzQntSubEntityData part;
        part.setType(QzQntEntityType::kPolyline);
        part.setRoomObjType(zeva::kRoomOutline);
        part.setDescription(L"Umfang");
        part.setQuantities(&outline);
        QzQntRoomData r;
        r.room = QzDbObjectId(ids[i], KvDbHandle(), QzArray<KvDbHandle>());
        r.faces.Add(part);
        rooms.Add(r);
    }
    data.setRooms(rooms);
}

void quantityOutput() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"QNTOUTPUT: no drawing\n");
        return;
    }
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    JnDbQntCalculationManager& service = JnDbQntCalculationManager::instance();
    // The take-off's records when the calculation delivers them, else the adapters'.
    QzArray<QzQntEntityData> records;
    const bool takenOff = service.collectEntitiesByStandardSelection(records) == Korv::eOk;
    if (!takenOff) collectParts(ids, records);
    kvutPrintf(L"QNTOUTPUT records of the %s: %d\n", takenOff ? L"take-off" : L"adapters",
               static_cast<int>(records.GetSize()));
    for (QzQntEntityType code : {QzQntEntityType::kWall, QzQntEntityType::kCurtainWall}) {
        QzAttrNode node;
        bool wpWritten = false;
        const Korv::ErrorStatus es = service.outputEntityQuantities(records, &code, &node, &wpWritten);
        kvutPrintf(L"QNTOUTPUT type %d: %d\n", zq::filedNumber(code), static_cast<int>(es));
        kvdemoparts::printAttrTree(node, 1);
    }
    JnDbQntRoomCalculationData rooms;
    collectRooms(ids, rooms);
    for (int kind : {4, 5}) {
        QzAttrNode node;
        const Korv::ErrorStatus es = service.outputRoomObject(rooms, kind, &node);
        kvutPrintf(L"QNTOUTPUT room kind %d: %d\n", kind, static_cast<int>(es));
        kvdemoparts::printAttrTree(node, 1);
    }
}

} // namespace

namespace kvdemoparts {
bool registerQuantityOutput() {
    return KvEdCommandStack::instance().addCommand(L"KVDEMOPARTS", L"QNTOUTPUT", L"QNTOUTPUT", KvEd::kModal,
                                                   &quantityOutput) == Korv::eOk;
}
} // namespace kvdemoparts
