/// \file The room output: room groups and rooms of a room take-off, the
/// circumference parts and furnishing objects of each room with their prices.
#include "ZevaQuantitiesDb/JnDbQntOutputRoomCalcManagerImp.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/ZevaQntSupportFiles.h"
#include "core/ZevaQntDrawing.h"
#include "OutputCells.h"
#include "OutputServices.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

bool sameRoom(const QzDbObjectId& a, const QzDbObjectId& b) {
    return a.getId() == b.getId() && a.getXRefHandle() == b.getXRefHandle() &&
           zq::samePath(a.getRefPath(), b.getRefPath());
}

/// Counts one more like part in `entry` (walls, blocks and polylines keep the identifier).
void addQuantityId(unsigned int id, QzQntSubEntityData& entry) {
    const QzQntEntityType t = entry.type();
    if ((t == QzQntEntityType::kWall || t == QzQntEntityType::kMvBlock || t == QzQntEntityType::kBlock ||
         t == QzQntEntityType::kPolyline) &&
        entry.quantities() != nullptr)
        entry.quantities()->mainIds.Add(id);
}

} // namespace

JnDbQntOutputRoomCalcManagerImp::JnDbQntOutputRoomCalcManagerImp() = default;
JnDbQntOutputRoomCalcManagerImp::~JnDbQntOutputRoomCalcManagerImp() = default;

Korv::ErrorStatus JnDbQntOutputRoomCalcManagerImp::outputRoomObject(const JnDbQntRoomCalculationData& data, int kind,
                                                                    QzAttrNode* node) {
    if (node == nullptr) return qntout::kNoWriter;
    lookUpServices();
    (void)collectRoomGroups(data, kind);
    // A writer that could not make a cell says so: the caller must not bill the rest.
    switch (kind) {
    case kWallSurfaces: return outputWallSurfaces(data, node);
    case kFloorSurfaces:
    case kSlabSurfaces: return outputFloorSurfaces(data, kind, node);
    case kCircumference: return outputCircumference(data, node);
    case kFurnishing: return outputFurnishingObjects(data, node);
    default: return qntout::kDone;
    }
}

// ---- groups and rooms ----------------------------------------------------------------------

Korv::ErrorStatus JnDbQntOutputRoomCalcManagerImp::collectRoomGroups(const JnDbQntRoomCalculationData& data, int kind) {
    mGroups.RemoveAll();
    QzArray<QzDbObjectId> groupIds;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, true, false, groupIds);
    const MemberIndex members = indexRoomGroups(groupIds);
    for (const QzQntRoomData& R : data.rooms()) {
        if (kind != kFurnishing && !hasSubEntityOfKind(R.faces, kind)) continue;
        QelRmCString groupNumber, groupName, roomNumber, roomName;
        QzDbObjectId group;
        (void)findRoomGroupOfRoom(members, R.room, groupNumber, groupName, group);
        // 15 for a room that cannot be opened: its row keeps an empty number and name.
        (void)getRoomNumberAndName(R.room.getId(), roomNumber, roomName);
        INT_PTR at = -1;
        for (INT_PTR g = 0; g < mGroups.GetSize() && at < 0; ++g)
            if (mGroups[g].number == groupNumber && mGroups[g].name == groupName && sameRoom(mGroups[g].id, group))
                at = g;
        if (at < 0) {
            JnGroupData entry;
            entry.id = group;
            entry.number = groupNumber;
            entry.name = groupName;
            at = mGroups.Add(entry);
        }
        addRoomToGroup(mGroups[at], R.room, roomNumber, roomName);
    }
    return Korv::eOk;
}

JnDbQntOutputRoomCalcManagerImp::MemberIndex
JnDbQntOutputRoomCalcManagerImp::indexRoomGroups(const QzArray<QzDbObjectId>& groupIds) {
    MemberIndex index;
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    for (const QzDbObjectId& gid : groupIds) {
        ZevaDbRoomGroup* g = nullptr;
        if (ZevaDbRoomGroup::open(g, gid.getId(), KvDb::kForRead) != Korv::eOk) continue;
        const GroupOfMember hit{QzDbObjectId(g->objectId(), gid.getXRefHandle(), gid.getRefPath()),
                                g->roomGroupNumber(), g->description()};
        for (const JnDbAreaRoomGroupData::SubRoom& m : g->subRooms()) {
            // A member kept by handle only is found again in the working drawing.
            KvDbObjectId id = m.roomId;
            if (id.isNull() && working != nullptr && !m.handle.isNull())
                // A handle the drawing lacks leaves the id null: the entry is filed under it and matches no room.
                (void)working->getKvDbObjectId(id, false, m.handle);
            index.emplace(QzDbObjectId(id, m.xrefHandle, m.refPath), hit);
        }
        g->close();
    }
    return index;
}

Korv::ErrorStatus JnDbQntOutputRoomCalcManagerImp::findRoomGroupOfRoom(const MemberIndex& groups,
                                                                       const QzDbObjectId& room, QelRmCString& number,
                                                                       QelRmCString& name, QzDbObjectId& group) {
    const auto found = groups.find(room);
    if (found == groups.end()) return Korv::eKeyAbsent;
    group = found->second.group;
    number = found->second.number;
    name = found->second.name;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntOutputRoomCalcManagerImp::getRoomNumberAndName(const KvDbObjectId& id, QelRmCString& number,
                                                                        QelRmCString& name) const {
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    bool toName = false, toNumber = false;
    // A style that cannot be read gives no story in front, as a style that adds none.
    (void)JnDbAreaRoomManager::instance().getStoryNaming(room, toName, toNumber);
    const CString level(room->level().c_str());
    number = toNumber ? QelRmCString(level + L"-" + room->roomNumber()) : room->roomNumber();
    name = toName ? QelRmCString(level + L"-" + room->description()) : room->description();
    room->close();
    return Korv::eOk;
}

void JnDbQntOutputRoomCalcManagerImp::addRoomToGroup(JnGroupData& group, const QzDbObjectId& room,
                                                     const QelRmCString& number, const QelRmCString& name) {
    for (const JnRoomData& r : group.rooms)
        if (sameRoom(r.id, room)) return;
    JnRoomData entry;
    entry.id = room;
    entry.number = number;
    entry.name = name;
    group.rooms.Add(entry);
}

bool JnDbQntOutputRoomCalcManagerImp::hasSubEntityOfKind(const QzArray<QzQntSubEntityData>& subEntities, int kind) {
    for (const QzQntSubEntityData& s : subEntities)
        if (s.roomObjType() == static_cast<short>(kind)) return true;
    return false;
}

Korv::ErrorStatus JnDbQntOutputRoomCalcManagerImp::collectRoomSubEntities(const JnRoomData& room,
                                                                          const JnDbQntRoomCalculationData& data,
                                                                          int kind, QzArray<QzQntSubEntityData>& list,
                                                                          double& reduction) {
    list.RemoveAll();
    reduction = 0.0;
    for (const QzQntRoomData& R : data.rooms()) {
        if (!sameRoom(R.room, room.id)) continue;
        for (const QzQntSubEntityData& S : R.faces) {
            if (S.roomObjType() != kind) continue;
            reduction = R.reduction;
            QzQntSubEntityData C(S);
            if (C.heldRecords() != S.heldRecords()) return qntout::kNoMemory;
            bool merged = false;
            if (kind != kFloorSurfaces && kind != kSlabSurfaces && C.quantities() != nullptr) {
                for (INT_PTR e = 0; e < list.GetSize() && !merged; ++e) {
                    if (!isSameQntSubEntityGroup(list[e], C)) continue;
                    const QzArray<unsigned int>& ids = C.quantities()->mainIds;
                    ::addQuantityId(ids.GetSize() != 0 ? ids[0] : 0u, list[e]);
                    list[e].setNumber(static_cast<short>(list[e].number() + 1));
                    merged = true;
                }
            }
            // Equal sub-areas of the copy stand as one, listing the numbers of all of them.
            if (mergeEqualSubAreas(C) != Korv::eOk) return qntout::kNoMemory;
            if (merged) continue;
            list.Add(C);
            if (list[list.GetSize() - 1].heldRecords() != C.heldRecords()) return qntout::kNoMemory;
        }
    }
    return Korv::eOk;
}

double JnDbQntOutputRoomCalcManagerImp::totalPriceCumulated(const QzQntRoomData* calcRoom,
                                                            const QzQntSubEntityData& subEntity,
                                                            const QzQntSubAreaData* subArea) const {
    // Asked for afresh: the tender-export module may have gone since the last call,
    // and without it there are no prices.
    ZevaIfGaebExport* gaeb = queryIfGaebExport();
    if (gaeb == nullptr) return 0.0;
    QzArray<QzPropSetData> sets;
    if (gaeb->getRoomSurfacePropSets(calcRoom, subEntity, subArea, sets) != Korv::eOk) return 0.0;
    const CString priceName = qnt::moduleCString(1031);
    double sum = 0.0;
    for (const QzPropSetData& set : sets)
        for (INT_PTR j = 0; j < set.propNames.GetSize(); ++j) {
            if (set.propNames[j] != priceName) continue;
            if (j < set.propValues.GetSize()) sum += std::wcstod(set.propValues[j].GetString(), nullptr);
            break;
        }
    return sum;
}

// ---- writers -------------------------------------------------------------------------------

void JnDbQntOutputRoomCalcManagerImp::writeRoomTree(qntout::FirstFailure& cells, const JnDbQntRoomCalculationData& data,
                                                    QzAttrNode* node, const RoomItems& items) {
    for (const JnGroupData& group : mGroups) {
        QzAttrNode* groupNode = qntout::newTextNode(L"_RoomGroup", group.name);
        if (groupNode == nullptr) {
            cells << qntout::kNoMemory;
            continue;
        }
        cells << addTextLeaf(L"_RoomGroupNumber", group.number, groupNode);
        for (const JnRoomData& room : group.rooms) {
            QzAttrNode* roomNode = qntout::newTextNode(L"_Room", room.name, &room.id);
            if (roomNode == nullptr) {
                cells << qntout::kNoMemory;
                continue;
            }
            cells << addTextLeaf(L"_RoomNumber", room.number, roomNode);
            const QzQntRoomData* calcRoom = nullptr;
            for (const QzQntRoomData& R : data.rooms())
                if (R.room.getId() == room.id.getId()) {
                    calcRoom = &R;
                    break;
                }
            items(room, calcRoom, roomNode);
            groupNode->addChild(roomNode);
        }
        node->addChild(groupNode);
    }
}

Korv::ErrorStatus JnDbQntOutputRoomCalcManagerImp::outputCircumference(const JnDbQntRoomCalculationData& data,
                                                                       QzAttrNode* node) {
    initUnitFactors();
    const double L = mLengthFactor;
    qntout::setTypeKey(*node, L"_Circumference");
    qntout::FirstFailure cells;
    writeRoomTree(cells, data, node, [&](const JnRoomData& room, const QzQntRoomData* calcRoom, QzAttrNode* roomNode) {
        QzArray<QzQntSubEntityData> list;
        double reduction = 0.0;
        cells << collectRoomSubEntities(room, data, kCircumference, list, reduction);
        for (const QzQntSubEntityData& S : list) {
            const auto* P = dynamic_cast<const QzQntPLineData*>(S.quantities());
            if (P == nullptr) continue;
            QzAttrNode* item = qntout::newTextNode(L"_SubLength", S.description());
            if (item == nullptr) {
                cells << qntout::kNoMemory;
                continue;
            }
            // The room's own floor has no quantity number: it stands for one perimeter.
            const INT_PTR count = std::max<INT_PTR>(1, P->mainIds.GetSize());
            cells << addShortLeaf(L"_Number", static_cast<short>(count), item);
            cells << addIdListLeaf(L"_ID", P->mainIds, item);
            cells << addTextLeaf(L"_Material", S.surface(), item);
            cells << addBoolLeaf(L"_Operator", S.subtract(), item);
            cells << addBoolLeaf(L"_VOBLength", true, item);
            cells << addRealLeaf(L"_TotalPriceCumulated", totalPriceCumulated(calcRoom, S, nullptr), item);
            cells << addRealLeaf(L"_Length", P->length * L * static_cast<double>(count), item);
            roomNode->addChild(item);
        }
    });
    return cells.status();
}

Korv::ErrorStatus JnDbQntOutputRoomCalcManagerImp::outputFurnishingObjects(const JnDbQntRoomCalculationData& data,
                                                                           QzAttrNode* node) {
    qntout::setTypeKey(*node, L"_FurnishingObjects");
    qntout::FirstFailure cells;
    writeRoomTree(cells, data, node, [&](const JnRoomData& room, const QzQntRoomData* calcRoom, QzAttrNode* roomNode) {
        QzArray<QzQntSubEntityData> list;
        double reduction = 0.0;
        cells << collectRoomSubEntities(room, data, kFurnishing, list, reduction);
        const QzQuantitiesData none;
        for (const QzQntSubEntityData& S : list) {
            // A furnishing object without record is written with an empty one.
            const QzQuantitiesData& Q = S.quantities() != nullptr ? *S.quantities() : none;
            const CString& description = S.description();
            const int cut = description.Find(L'_');
            QzAttrNode* item = qntout::newTextNode(L"_Name", cut >= 0 ? description.Mid(cut + 1) : description);
            if (item == nullptr) {
                cells << qntout::kNoMemory;
                continue;
            }
            cells << addShortLeaf(L"_Number", static_cast<short>(Q.mainIds.GetSize()), item);
            cells << addIdListLeaf(L"_ID", Q.mainIds, item);
            cells << addTextLeaf(L"_Notes", S.notes(), item);
            cells << addTextLeaf(L"_Description", Q.description, item);
            cells << addRealLeaf(L"_TotalPriceCumulated", totalPriceCumulated(calcRoom, S, nullptr), item);
            roomNode->addChild(item);
        }
    });
    return cells.status();
}

namespace {
// The deepest class of the calculation chain: the service object when the module loads.
[[maybe_unused]] const bool gRoomOutputChainInstalled = [] {
    JnDbQntCalculationManager::installChainFactory(
        3, [] { return std::unique_ptr<JnDbQntCalculationManager>(new JnDbQntOutputRoomCalcManagerImp); });
    return true;
}();
} // namespace
