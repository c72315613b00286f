/// \file The room bill as nested sections: the bill, room groups, rooms, room parts and
/// sub-areas, with the room, group and bill totals.
#include <cmath>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvdb/KvDbObject.h"
#include "kvrx/KvRxDictionary.h"

namespace {

KvRxClass* gaebBillAreaRoomClass() {
    KvRxDictionary* classes = kvrxClassDictionary();
    return classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(L"ZevaDbAreaRoom")) : nullptr;
}

// The sub-rooms of a room group that are area rooms and not erased; false when the group
// cannot be opened.
bool gaebBillSubRooms(ZevaIfAreas* areas, const KvDbObjectId& groupId, KvDbObjectIdArray& rooms) {
    rooms.setLogicalLength(0);
    KvDbObject* group = nullptr;
    if (areas == nullptr || groupId.isNull() || kvdbOpenObject(group, groupId, KvDb::kForRead) != Korv::eOk)
        return false;
    KvDbObjectIdArray ids;
    // An object that is no room group has no sub-rooms: its section lists none.
    (void)areas->getSubRoomIds(group, ids);
    group->close();
    KvRxClass* roomClass = gaebBillAreaRoomClass();
    for (int i = 0; i < ids.length(); ++i) {
        KvRxClass* cls = QzDbUtils::getClass(ids[i]);
        if (cls != nullptr && roomClass != nullptr && cls->isDerivedFrom(roomClass) && !ids[i].isErased())
            rooms.append(ids[i]);
    }
    return true;
}

bool gaebBillContains(const KvDbObjectIdArray& ids, const KvDbObjectId& id) {
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i] == id) return true;
    return false;
}

// Number and description of a room or room group (without the story prefix).
bool gaebBillNumberAndDescription(ZevaIfAreas* areas, const KvDbObjectId& id, CString& number, CString& description) {
    KvDbObject* object = nullptr;
    if (areas == nullptr || id.isNull() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    // What the room does not hold stays empty in the section's title.
    (void)areas->getNumber(object, number, false);
    (void)areas->getDescription(object, description, false);
    object->close();
    return true;
}

// The storey a room stands on in a drawing of several storeys outside a project: its story
// when that is one of the storeys the drawing's rooms give; empty otherwise.
std::wstring gaebBillRoomStorey(const KvDbObjectId& roomId,
                                const std::vector<JnDbAreaStoryManager::RoomStorey>& storeys) {
    KvDbObject* room = nullptr;
    if (storeys.size() < 2 || kvdbOpenObject(room, roomId, KvDb::kForRead) != Korv::eOk) return std::wstring();
    std::wstring story;
    // A room without a story name matches none of the storeys: no storey is named.
    (void)JnDbAreaStoryManager::instance().getEntityStoryName(room, story);
    room->close();
    for (const JnDbAreaStoryManager::RoomStorey& s : storeys)
        if (s.story == story) return story;
    return std::wstring();
}

} // namespace

void JnUiGaebBillOutput::writeRoomGroups(JnDbQntRoomCalculationData& rooms) {
    enterSection(1, kindNumber++, zeva::gaebui::text(5230), CString(), false);
    KvDbObjectIdArray remaining;
    for (INT_PTR i = 0; i < rooms.rooms().GetSize(); ++i) remaining.append(rooms.rooms()[i].room.getId());
    KvDbObjectIdArray groups;
    for (INT_PTR s = 0; s < rooms.selection().GetSize(); ++s) {
        const auto& entry = rooms.selection()[s];
        KvDbObjectIdArray members;
        if (entry.number != 1 || !gaebBillSubRooms(mAreas, entry.id.getId(), members)) continue;
        bool took = false;
        for (int m = 0; m < members.length(); ++m) {
            for (int r = remaining.length() - 1; r >= 0; --r) {
                if (remaining[r] == members[m] && remaining[r].database() == members[m].database()) {
                    remaining.removeAt(r);
                    took = true;
                }
            }
        }
        if (took) groups.append(entry.id.getId());
    }
    // The rooms of no selected group: in a drawing of several storeys outside a project, a
    // group per storey from the lowest (rooms of no storey after them); else one group.
    std::vector<JnDbAreaStoryManager::RoomStorey> storeys;
    if (remaining.length() > 0 && (mAreas == nullptr || !mAreas->getUseVmrStory()))
        storeys = JnDbAreaStoryManager::instance().roomStoreys();
    std::vector<std::wstring> storeyGroups;
    bool withoutStorey = false;
    for (const JnDbAreaStoryManager::RoomStorey& s : storeys) {
        bool used = false;
        for (int r = 0; r < remaining.length() && !used; ++r)
            used = gaebBillRoomStorey(remaining[r], storeys) == s.story;
        if (used) storeyGroups.push_back(s.story);
    }
    for (int r = 0; r < remaining.length() && !withoutStorey; ++r)
        withoutStorey = gaebBillRoomStorey(remaining[r], storeys).empty();
    storyNumber = 1;
    const std::wstring noStorey;
    const auto writeGroup = [&](const KvDbObjectId& groupId, const std::wstring* storey) {
        roomGroupTotal = std::make_unique<JnUiGaebRoomTotals>();
        writeRoomGroupLevel(rooms, groupId, storey);
        roomTotal->add(*roomGroupTotal);
        roomGroupTotal.reset();
    };
    for (int g = 0; g < groups.length(); ++g) writeGroup(groups[g], nullptr);
    if (storeyGroups.empty()) {
        if (remaining.length() > 0) writeGroup(KvDbObjectId(), nullptr);
    } else {
        for (const std::wstring& storey : storeyGroups) writeGroup(KvDbObjectId(), &storey);
        if (withoutStorey) writeGroup(KvDbObjectId(), &noStorey);
    }
    writeRoomTotalSection(roomTotal.get(), zeva::gaebui::text(5262) + zeva::gaebui::text(5254));
    leaveSection(1, false);
}

void JnUiGaebBillOutput::writeRoomGroupLevel(JnDbQntRoomCalculationData& rooms, const KvDbObjectId& groupId,
                                             const std::wstring* storey) {
    CString caption = storey != nullptr && !storey->empty() ? CString(storey->c_str()) : zeva::gaebui::text(5327);
    CString extra, number, description;
    if (gaebBillNumberAndDescription(mAreas, groupId, number, description)) {
        caption = number;
        extra = L"\n" + zeva::gaebui::text(5019) + L": " + description;
    }
    enterSection(2, storyNumber++, caption, extra, false);
    styleNumber = 1;
    KvDbObjectIdArray members;
    if (!gaebBillSubRooms(mAreas, groupId, members)) {
        // The rooms of no selected group, in the calculation's order.
        KvDbObjectIdArray grouped, some;
        for (INT_PTR s = 0; s < rooms.selection().GetSize(); ++s) {
            const auto& entry = rooms.selection()[s];
            if (entry.number == 1 && gaebBillSubRooms(mAreas, entry.id.getId(), some)) grouped.append(some);
        }
        const std::vector<JnDbAreaStoryManager::RoomStorey> storeys =
            storey != nullptr ? JnDbAreaStoryManager::instance().roomStoreys()
                              : std::vector<JnDbAreaStoryManager::RoomStorey>();
        for (INT_PTR r = 0; r < rooms.rooms().GetSize(); ++r) {
            const KvDbObjectId id = rooms.rooms()[r].room.getId();
            if (gaebBillContains(grouped, id)) continue;
            if (storey != nullptr && gaebBillRoomStorey(id, storeys) != *storey) continue;
            writeRoom(rooms.rooms()[r]);
        }
    } else {
        for (int m = 0; m < members.length(); ++m) {
            for (INT_PTR r = 0; r < rooms.rooms().GetSize(); ++r) {
                if (rooms.rooms()[r].room.getId() != members[m]) continue;
                writeRoom(rooms.rooms()[r]);
                break;
            }
        }
    }
    writeRoomTotalSection(roomGroupTotal.get(), zeva::gaebui::text(5262) + caption);
    leaveSection(2, false);
}

void JnUiGaebBillOutput::writeRoom(const QzQntRoomData& room) {
    if (!measuring()) JnUiGaebOutputManager::instance()->stepProgress();
    currentRoomTotal = std::make_unique<JnUiGaebRoomTotals>();
    currentRoom = &room;
    writeRoomLevel();
    currentRoom = nullptr;
    if (roomGroupTotal) roomGroupTotal->add(*currentRoomTotal);
    currentRoomTotal.reset();
}

void JnUiGaebBillOutput::writeRoomLevel() {
    CString number, description;
    if (!gaebBillNumberAndDescription(mAreas, currentRoom->room.getId(), number, description)) return;
    description.Replace(L"|", L" ");
    enterSection(3, styleNumber++, number, L"\n" + zeva::gaebui::text(5019) + L": " + description, false);
    objectNumber = 1;
    const QzArray<QzQntSubEntityData>& parts = currentRoom->faces;
    const unsigned short flags = roomRangeFlags;
    // Walls, floors and ceilings, each kind in list order, with their totals.
    const struct {
        int kind;
        unsigned short bit;
    } surfaces[] = {{1, 1}, {2, 2}, {3, 4}};
    for (const auto& surface : surfaces) {
        if ((flags & surface.bit) == 0) continue;
        for (subEntityIndex = 0; subEntityIndex < parts.GetSize(); ++subEntityIndex) {
            const QzQntSubEntityData& part = parts[subEntityIndex];
            if (part.roomObjType() != surface.kind) continue;
            // The room's sums add the area positions the part's sub-areas print (the item
            // writers count them), so that each sum is the sum of the positions under it.
            writeRoomPartLevel(part);
        }
    }
    subEntityIndex = 0;
    // The perimeter parts and the furnishing parts each merge into one part.
    for (int kind = 4; kind <= 5; ++kind) {
        if ((flags & (kind == 4 ? 8 : 16)) == 0) continue;
        QzQntSubEntityData merged;
        merged.setRoomObjType(static_cast<short>(kind));
        QzArray<QzQntSubAreaData> list;
        for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
            const QzQntSubEntityData& part = parts[i];
            if (part.roomObjType() != kind) continue;
            QzQntSubAreaData subArea;
            subArea.setEntityId(part.entityId());
            subArea.setQuantities(part.quantities());
            subArea.setName(part.description());
            if (kind == 4 && part.entityId().getId() == currentRoom->room.getId()) subArea.setType(1);
            list.Add(subArea);
            const QzQuantitiesData* record = part.quantities();
            if (!currentRoomTotal || record == nullptr) continue;
            // The perimeter sum adds the length positions the item writer prints, with their signs.
            if (kind == 5) currentRoomTotal->furnishingCount += static_cast<int>(record->mainIds.GetSize());
        }
        if (list.GetSize() == 0) continue;
        merged.setSubAreaArray(list);
        writeRoomPartLevel(merged);
    }
    writeRoomTotalSection(currentRoomTotal.get(), zeva::gaebui::text(5262) + number);
    leaveSection(3, false);
}

void JnUiGaebBillOutput::writeRoomPartLevel(const QzQntSubEntityData& part) {
    const int kind = part.roomObjType();
    enterSection(4, objectNumber++,
                 kind == zeva::kRoomOutline      ? zeva::gaebui::text(5033)
                 : kind == zeva::kRoomFurnishing ? zeva::gaebui::text(5067)
                                                 : part.description(),
                 CString(), false);
    partDepth = 4;
    const QzArray<QzQntSubAreaData> list = part.subAreaArray();
    subAreaNumber = 1;
    const KvDbObjectId partId = part.entityId().getId();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const QzQntSubAreaData& subArea = list[i];
        writeRoomSubAreaSection(subArea, kind);
        if (i == 0 && kind >= zeva::kRoomWalls && kind <= zeva::kRoomCeilingSide) {
            const unsigned int id = part.quantities() != nullptr ? part.quantities()->intQntId : 0u;
            if (findRoomCataloguePositions(partId, partId, kind, part.calculationType() == 1, id))
                writeRoomCataloguePositions(subAreaNumber, subArea.name(), part.quantities(), &part);
            continue;
        }
        const KvDbObjectId own = subArea.entityId().getId();
        const KvDbObjectId a = partId.isNull() ? own : partId;
        const KvDbObjectId b = own.isNull() ? partId : own;
        const unsigned int id = subArea.quantities() != nullptr ? subArea.quantities()->intQntId : 0u;
        if (findRoomCataloguePositions(a, b, kind, subArea.type() == 1, id))
            writeRoomCataloguePositions(subAreaNumber, subArea.name(), subArea.quantities(), nullptr);
    }
    leaveSection(4, false);
}

void JnUiGaebBillOutput::writeRoomSubAreaSection(const QzQntSubAreaData& subArea, int kind) {
    const int number = subAreaNumber++;
    openItemSection(5, number, subArea.name(), describeRoomSubArea(subArea, kind));
    positionNumber = 1;
    switch (kind) {
    case zeva::kRoomWalls: writeRoomWallItems(subArea); break;
    case zeva::kRoomFloorSide: writeRoomFloorItems(subArea); break;
    case zeva::kRoomCeilingSide: writeRoomCeilingItems(subArea); break;
    case zeva::kRoomOutline: writeRoomPerimeterItems(subArea); break;
    case zeva::kRoomFurnishing: writeRoomFurnishingItems(subArea); break;
    default: break;
    }
    if (!closeItemSection(5)) subAreaNumber = number;
}

CString JnUiGaebBillOutput::describeRoomSubArea(const QzQntSubAreaData& subArea, int kind) const {
    const QzQuantitiesData* record = subArea.quantities();
    CString text = L"\n";
    if (record != nullptr && record->mainIds.GetSize() > 0 && subArea.subEntity() != zeva::kSubAreaPolyline) {
        // Identifiers are unsigned: large ones must not come out negative.
        CString list;
        for (INT_PTR i = 0; i < record->mainIds.GetSize(); ++i) {
            CString number;
            number.Format(i == 0 ? L"%u" : L", %u", record->mainIds[i]);
            list += number;
        }
        text += zeva::gaebui::text(5323) + L": " + list + L"\n";
    }
    if (kind >= zeva::kRoomWalls && kind <= zeva::kRoomOutline)
        text += zeva::gaebui::text(5256 + static_cast<unsigned>(kind)) + L": ";
    const bool wholeSurface = subArea.type() == 1 && subArea.subEntity() == zeva::kSubAreaDoor;
    if (wholeSurface && currentRoom != nullptr && subEntityIndex >= 0 && subEntityIndex < currentRoom->faces.GetSize())
        text += currentRoom->faces[subEntityIndex].surface();
    else text += subArea.surface();
    text += L"\n";
    const int code = subArea.subEntity();
    if (kind == zeva::kRoomWalls &&
        (code == zeva::kSubAreaWindow || code == zeva::kSubAreaDoor || code == zeva::kSubAreaWindowAssembly)) {
        if (const auto* filing = dynamic_cast<const QzQntFilingData*>(record)) {
            if (filing->roomQntId != 0) {
                CString line;
                line.Format(L"%s: %d\n", zeva::gaebui::text(5261).GetString(), filing->roomQntId);
                text += line;
            }
        }
    }
    if (kind == zeva::kRoomFurnishing && record != nullptr) {
        text += zeva::gaebui::text(5019) + L": " + record->description + L"\n";
        text += zeva::gaebui::text(5020) + L": " + furnishingName(*record) + L"\n";
    }
    return text == L"\n" ? CString() : text;
}

void JnUiGaebBillOutput::writeRoomTotalSection(JnUiGaebRoomTotals* totals, CString caption) {
    if (totals == nullptr) return;
    // Each totals section is the last child of its level's section.
    int depth = 2, number = 0;
    if (totals == currentRoomTotal.get()) {
        depth = 4;
        number = objectNumber++;
    } else if (totals == roomGroupTotal.get()) {
        depth = 3;
        number = styleNumber++;
    } else {
        number = storyNumber++;
    }
    // The sums are figures of the level, not work to price: they stand in the text of a
    // category of their own, which holds no positions (a reader would import each as one).
    const unsigned short flags = roomRangeFlags;
    const struct {
        unsigned short bit;
        unsigned shortText, unit;
        double value;
        bool ifAny;
    } sums[] = {{1, 5313, 5330, totals->wallArea, false},
                {1, 5023, 5330, totals->revealArea, true},
                {2, 5314, 5330, totals->floorArea, false},
                {2, 5068, 5330, totals->thresholdArea, true},
                {4, 5315, 5330, totals->ceilingArea, false},
                {8, 5316, 5329, totals->perimeterLength, false},
                {16, 5317, 5332, static_cast<double>(totals->furnishingCount), false}};
    CString text;
    for (const auto& sum : sums) {
        if ((flags & sum.bit) == 0 || (sum.bit != 16 && sum.value <= -1e-6)) continue;
        // The reveal and threshold positions are summed under their own names, where they hold any.
        if (sum.ifAny && std::fabs(sum.value * JnUiGaebRoomTotals::areaFactor()) < 5e-4) continue;
        const JnDbGAEBxmlItemData item(zeva::gaebui::text(sum.shortText), sum.value, zeva::gaebui::text(sum.unit),
                                       CString(), 0.0, 0.0);
        text += (text.IsEmpty() ? CString() : CString(L"\n")) + quantityLine(item, sum.bit != 16);
    }
    enterSection(depth, number, caption, text, false);
    leaveSection(depth, false);
}
