/// \file Named room calculations kept in the drawing (read into a data record, written back
/// field by field as the record's mask says, made when new) and the room groups of the
/// room selection: marking a group's rooms and testing their refurbishment classification.
#include <algorithm>

#include "core/ZevaQntSideDrawing.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntFiledObjects.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"

using SelectionEntry = JnDbQntRoomCalculationData::QzQntRoomSelectionData;

// ---- reading -----------------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::getRoomCalculationData(const KvDbObjectId& id,
                                                                        JnDbQntRoomCalculationData& data) {
    ZevaDbQntRoomCalculation* calculation = nullptr;
    if (!id.isNull() && id.isValid()) {
        ZevaDictRoomCalculation dictionary(id.database());
        KvDbObjectId dictionaryId;
        if (!dictionary.isUsable() || dictionary.dictionaryId(dictionaryId) != Korv::eOk) return Korv::eBadInput;
        if (ZevaDbQntRoomCalculation::open(calculation, id, KvDb::kForRead) != Korv::eOk) return Korv::eKeyAbsent;
        data.setOutput(calculation->outputFile());
        KvDbObjectId rangeId = calculation->rangeId();
        if (!rangeId.isValid()) {
            // Without a range of its own the calculation takes the standard room range.
            rangeId = ZevaDictRoomRange::getStandardStyle(id.database());
            if (rangeId.isNull()) {
                calculation->close();
                return Korv::eBadInput;
            }
        }
        data.setRangeId(rangeId);
        data.setAllSelected(calculation->allRoomsSelected());
    }
    QzArray<SelectionEntry> selection;
    getRoomSelectionList(calculation, selection);
    data.setSelection(selection);
    if (calculation != nullptr) calculation->close();
    data.resetModifiedFlag();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::getAllRoomsSelected(const KvDbObjectId& id, bool& all) {
    all = false;
    if (id.isNull() || !id.isValid()) return Korv::eBadInput;
    ZevaDictRoomCalculation dictionary(id.database());
    KvDbObjectId dictionaryId;
    if (!dictionary.isUsable() || dictionary.dictionaryId(dictionaryId) != Korv::eOk) return Korv::eBadInput;
    ZevaDbQntRoomCalculation* calculation = nullptr;
    if (ZevaDbQntRoomCalculation::open(calculation, id, KvDb::kForRead) != Korv::eOk) return Korv::eKeyAbsent;
    all = calculation->allRoomsSelected();
    calculation->close();
    return Korv::eOk;
}

void JnDbQntRoomCalculationManager::sortSelectionByNumber(QzArray<SelectionEntry>& entries) {
    std::stable_sort(entries.GetData(), entries.GetData() + entries.GetSize(),
                     [](const SelectionEntry& a, const SelectionEntry& b) { return a.text1.Compare(b.text1) < 0; });
}

void JnDbQntRoomCalculationManager::getRoomSelectionList(const ZevaDbQntRoomCalculation* calculation,
                                                         QzArray<SelectionEntry>& out) {
    out.RemoveAll();
    if (refurbishService != nullptr) {
        mConsiderRFBToRMM = mIgnoreDemolishedToRMM = true;
        if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
            mConsiderRFBToRMM = vars->considerRFBToRMM();
            mIgnoreDemolishedToRMM = vars->ignoreDemolishedToRMM();
            vars->close();
        }
    }
    const bool filter = mConsiderRFBToRMM && refurbishService != nullptr;

    QzArray<SelectionEntry> groups;
    QzArray<QzDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, true, false, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, ids[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        // A group whose rooms all carry the classification the take-off leaves out is dropped.
        const bool left = filter && roomGroupMatchesRefurbishClassification(group, mIgnoreDemolishedToRMM, CString());
        if (!left) {
            SelectionEntry entry;
            entry.id = ids[i];
            entry.number = 1;
            entry.text1 = group->roomGroupNumber().GetString();
            entry.text2 = group->description().GetString();
            entry.selected = calculation == nullptr;
            groups.Add(entry);
        }
        group->close();
    }
    sortSelectionByNumber(groups);

    QzArray<SelectionEntry> rooms;
    ids.RemoveAll();
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, true, false, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, ids[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        // A room of the classification the take-off leaves out is not offered.
        if (!(filter && matchesRefurbishClassification(room, mIgnoreDemolishedToRMM))) {
            SelectionEntry entry;
            entry.id = ids[i];
            entry.number = 0;
            CString number = room->roomNumber().GetString(), description = room->description().GetString();
            bool toName = false, toNumber = false;
            if (JnDbAreaRoomManager::instance().getStoryNaming(room, toName, toNumber) == Korv::eOk) {
                const CString level(room->level().c_str());
                if (toNumber) number = level + L"-" + number;
                if (toName) description = level + L"-" + description;
            }
            entry.text1 = number;
            entry.text2 = description;
            entry.selected = calculation == nullptr || calculation->allRoomsSelected();
            rooms.Add(entry);
        }
        room->close();
    }
    sortSelectionByNumber(rooms);
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) out.Add(groups[i]);
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i) out.Add(rooms[i]);

    if (calculation == nullptr) return;
    const QzArray<ZevaQntRoomSelection>& stored = calculation->selectionArray();
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        for (INT_PTR s = 0; s < stored.GetSize(); ++s)
            if (stored[s].entityId() == out[i].id.getId() &&
                stored[s].entityXRefHandle() == out[i].id.getXRefHandle() &&
                stored[s].entityXRefPath() == out[i].id.getRefPath()) {
                out[i].selected = stored[s].selected();
                break;
            }
}

// ---- writing ---------------------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::createRoomCalculation(JnDbQntRoomCalculationData& data,
                                                                       ZevaDbQntRoomCalculation*& calculation) {
    calculation = new ZevaDbQntRoomCalculation();
    return applyRoomCalculationData(calculation, data);
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::applyRoomCalculationData(ZevaDbQntRoomCalculation* calculation,
                                                                          JnDbQntRoomCalculationData& data) {
    if (calculation == nullptr) return Korv::eNothingThere;
    uint64_t mask = data.state();
    data.resetModifiedFlag();
    auto done = [&mask](uint64_t bit) {
        mask &= ~bit;
        return mask == 0;
    };
    bool rangeChanged = false;
    if (mask & JnDbQntCalculationData::kRangeId) {
        // A record without a range yet (a new one) holds no rooms of an old range.
        rangeChanged = !calculation->rangeId().isNull() && calculation->rangeId() != data.rangeId();
        calculation->setRangeId(data.rangeId());
        if (done(JnDbQntCalculationData::kRangeId)) return Korv::eOk;
    }
    if (mask & JnDbQntCalculationData::kOutput) {
        calculation->setOutputFile(data.output());
        if (done(JnDbQntCalculationData::kOutput)) return Korv::eOk;
    }
    if (mask & JnDbQntCalculationData::kDescription) {
        (void)calculation->setDescription(data.description().GetString());
        if (done(JnDbQntCalculationData::kDescription)) return Korv::eOk;
    }
    if (mask & JnDbQntRoomCalculationData::kSelection) {
        QzArray<ZevaQntRoomSelection> selection;
        for (INT_PTR i = 0; i < data.selection().GetSize(); ++i) {
            const SelectionEntry& entry = data.selection()[i];
            ZevaQntRoomSelection stored;
            stored.setEntityId(entry.id.getId());
            stored.setEntityHandle(entry.id.getId().handle());
            stored.setEntityXRefId(ZevaDbApp::getXRefDefIdFor(entry.id));
            stored.setEntityXRefHandle(entry.id.getXRefHandle());
            stored.setEntityXRefPath(entry.id.getRefPath());
            stored.setSelected(entry.selected);
            selection.Add(stored);
        }
        calculation->setSelectionArray(selection);
        if (done(JnDbQntRoomCalculationData::kSelection)) return Korv::eOk;
    }
    if (mask & JnDbQntRoomCalculationData::kAllSelected) {
        calculation->setAllRoomsSelected(data.allSelected());
        if (done(JnDbQntRoomCalculationData::kAllSelected)) return Korv::eOk;
    }
    if (mask & JnDbQntRoomCalculationData::kRooms) {
        QzArray<ZevaQntRoom> rooms;
        // Rooms measured under another range are measured again by the next collection.
        if (!rangeChanged)
            for (INT_PTR i = 0; i < data.rooms().GetSize(); ++i) {
                ZevaQntRoom stored;
                if (writeStoredRoom(stored, data.rooms()[i]) == Korv::eOk) rooms.Add(stored);
            }
        calculation->setRoomsArray(rooms);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::writeStoredRoom(ZevaQntRoom& stored, const QzQntRoomData& room) {
    stored.setReduction(room.reduction);
    stored.setRoomId(room.room.getId());
    stored.setRoomHandle(room.room.getId().handle());
    stored.setRoomXRefId(ZevaDbApp::getXRefDefIdFor(room.room));
    stored.setRoomXRefHandle(room.room.getXRefHandle());
    stored.setRoomXRefPath(room.room.getRefPath());
    stored.setWallAreaChanged(room.wallAreaChanged);
    stored.setSlabAreaChanged(room.slabAreaChanged);
    QzArray<QzQntSubEntityData> split;
    splitSubEntitiesByQuantityNumber(room.faces, split);
    QzArray<ZevaQntSubEntity> subEntities;
    for (INT_PTR i = 0; i < split.GetSize(); ++i) {
        split[i].markAllModified();
        ZevaQntSubEntity sub;
        if (writeStoredSubEntity(sub, split[i]) == Korv::eOk) subEntities.Add(sub);
    }
    stored.setSubEntityArray(subEntities);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::writeStoredSubEntity(ZevaQntSubEntity& stored,
                                                                      const QzQntSubEntityData& record) {
    const QzDbObjectId& id = record.entityId();
    stored.entityId(id.getId());
    const QzQuantitiesData* q = record.quantities();
    if (q != nullptr && q->mainIds.GetSize() > 0) stored.setSingleMainId(q->mainIds[0]);
    if (q != nullptr) stored.setIntQntId(q->intQntId);
    stored.entityHandle(id.getId().handle());
    stored.entityXRefId(ZevaDbApp::getXRefDefIdFor(id));
    stored.entityXRefHandle(id.getXRefHandle());
    stored.entityXRefPath(id.getRefPath());
    stored.setEntityType(record.type());
    stored.setRoomObjType(record.roomObjType());
    stored.surface(record.surface());
    stored.subtract(record.subtract());
    stored.type(record.calculationType());
    stored.setName(record.description());
    stored.setDescriptionState(record.descriptionState());
    stored.setRefType(record.refType());
    QzArray<QzQntSubAreaData> split;
    splitSubAreasByQuantityNumber(record.subAreaArray(), split);
    QzArray<ZevaQntSubArea> subAreas;
    for (INT_PTR i = 0; i < split.GetSize(); ++i) {
        // The whole-surface sub-area is the entity itself.
        if (i == 0 && q != nullptr && q->mainIds.GetSize() > 0 && split[0].quantities() != nullptr &&
            split[0].quantities()->mainIds.GetSize() > 0 && split[0].quantities()->mainIds[0] == q->mainIds[0])
            continue;
        QzQntSubAreaData copy(split[i]);
        copy.markAllModified();
        ZevaQntSubArea sub;
        if (writeStoredSubArea(sub, copy) == Korv::eOk) subAreas.Add(sub);
    }
    stored.setSubAreaArray(subAreas);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::writeStoredSubArea(ZevaQntSubArea& stored,
                                                                    const QzQntSubAreaData& record) {
    const QzDbObjectId& id = record.entityId();
    stored.setEntityId(id.getId());
    const QzQuantitiesData* q = record.quantities();
    if (q != nullptr && q->mainIds.GetSize() > 0) stored.setSingleMainId(q->mainIds[0]);
    if (q != nullptr) stored.setIntQntId(q->intQntId);
    stored.setEntityXRefHandle(id.getXRefHandle());
    stored.setEntityXRefPath(id.getRefPath());
    stored.setEntityXRefId(ZevaDbApp::getXRefDefIdFor(id));
    stored.setEntityHandle(id.getId().handle());
    if (record.type() == 3)
        if (const auto* pline = dynamic_cast<const QzQntPLineData*>(q)) {
            QzArray<double> values;
            values.Add(pline->area);
            values.Add(pline->length);
            stored.setValues(values);
        }
    stored.setSubtract(record.subtract());
    stored.setVobArea(record.vobAreaArray());
    stored.setVobAreaUC(record.vobAreaUCArray());
    stored.setFlags(record.vobVolumeArray());
    stored.setType(record.type());
    stored.setSurface(record.surface());
    stored.setName(record.name());
    stored.setPly(record.ply());
    stored.setRefType(record.refType());
    return Korv::eOk;
}

void JnDbQntRoomCalculationManager::splitSubEntitiesByQuantityNumber(const QzArray<QzQntSubEntityData>& in,
                                                                     QzArray<QzQntSubEntityData>& out) {
    out.RemoveAll();
    for (INT_PTR i = 0; i < in.GetSize(); ++i) {
        const QzQntSubEntityData& record = in[i];
        const QzQuantitiesData* q = record.quantities();
        if (q == nullptr) continue;
        const QzQntEntityType type = record.type();
        // Only the types whose number list stands for several objects are split; any
        // other record is kept once as it is, else a reopened calculation counts it
        // once per number for every number.
        const bool splits = type == QzQntEntityType::kWall || type == QzQntEntityType::kMvBlock ||
                            type == QzQntEntityType::kBlock || type == QzQntEntityType::kPolyline;
        if (q->mainIds.GetSize() <= 1 || !splits) {
            out.Add(record);
            continue;
        }
        const QzArray<unsigned int> numbers = q->mainIds;
        for (INT_PTR n = 0; n < numbers.GetSize(); ++n) {
            QzQntSubEntityData copy(record);
            (void)addQuantityId(numbers[n], copy, true);
            const auto found = mSubEntityNumbers.find(numbers[n]);
            if (found != mSubEntityNumbers.end())
                copy.setEntityId(
                    QzDbObjectId(found->second, record.entityId().getXRefHandle(), record.entityId().getRefPath()));
            out.Add(copy);
        }
    }
}

void JnDbQntRoomCalculationManager::splitSubAreasByQuantityNumber(const QzArray<QzQntSubAreaData>& in,
                                                                  QzArray<QzQntSubAreaData>& out) {
    out.RemoveAll();
    for (INT_PTR i = 0; i < in.GetSize(); ++i) {
        const QzQntSubAreaData& sub = in[i];
        const QzQuantitiesData* q = sub.quantities();
        if (q == nullptr) continue;
        if (q->mainIds.GetSize() <= 1) {
            out.Add(sub);
            continue;
        }
        const QzArray<unsigned int> numbers = q->mainIds;
        for (INT_PTR n = 0; n < numbers.GetSize(); ++n) {
            QzQntSubAreaData copy(sub);
            (void)addSubAreaQuantityNumber(numbers[n], copy, true);
            const auto found = mSubAreaNumbers.find(numbers[n]);
            if (found != mSubAreaNumbers.end())
                copy.setEntityId(
                    QzDbObjectId(found->second, sub.entityId().getXRefHandle(), sub.entityId().getRefPath()));
            out.Add(copy);
        }
    }
}

bool JnDbQntRoomCalculationManager::saveRoomCalculation(JnDbQntRoomCalculationData& data) {
    if (data.name().IsEmpty()) return false;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    ZevaDictRoomCalculation dictionary(db);
    KvDbObjectId dictionaryId;
    if (db == nullptr || dictionary.dictionaryId(dictionaryId, true) != Korv::eOk) return false;
    const KvDbObjectId existing = dictionary.getAt(data.name().GetString());
    if (!existing.isNull()) {
        ZevaDbQntRoomCalculation* calculation = nullptr;
        if (ZevaDbQntRoomCalculation::open(calculation, existing, KvDb::kForWrite) != Korv::eOk) return false;
        (void)applyRoomCalculationData(calculation, data);
        calculation->close();
        return true;
    }
    ZevaDbQntRoomCalculation* calculation = nullptr;
    (void)static_cast<JnDbQntRoomCalculationManager&>(JnDbQntCalculationManager::instance())
        .createRoomCalculation(data, calculation);
    if (calculation == nullptr) return false;
    // The drawing's default: its standard room range, unless the data names one.
    if (calculation->rangeId().isNull()) calculation->setRangeId(ZevaDictRoomRange::getStandardStyle(db));
    KvDbObjectId id;
    if (dictionary.addNewRecord(data.name().GetString(), calculation, id) != Korv::eOk) {
        delete calculation;
        return false;
    }
    return true;
}

// ---- room groups --------------------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::markRoomsOfRoomGroup(const KvDbObjectId& groupId,
                                                                      QzArray<JnRoomEntry>& entries, bool flag) {
    ZevaDbRoomGroup* group = nullptr;
    if (ZevaDbRoomGroup::open(group, groupId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const QzArray<JnDbAreaRoomGroupData::SubRoom>& members = group->subRooms();
    for (INT_PTR m = 0; m < members.GetSize(); ++m)
        for (INT_PTR e = 0; e < entries.GetSize(); ++e) {
            const QzDbObjectId& room = entries[e].room;
            if (room.getId() == members[m].roomId && room.getXRefHandle() == members[m].xrefHandle &&
                room.getRefPath() == members[m].refPath) {
                entries[e].selected = flag;
                break;
            }
        }
    group->close();
    return Korv::eOk;
}

namespace {
// Whether the object is a group whose members all match, or a room of the wanted class.
bool memberMatches(JnDbQntRoomCalculationManager& manager, const KvDbObjectId& id, bool newRooms, const CString& path) {
    ZevaDbRoomGroup* nested = nullptr;
    if (ZevaDbRoomGroup::open(nested, id, KvDb::kForRead) == Korv::eOk) {
        const bool matches = manager.roomGroupMatchesRefurbishClassification(nested, newRooms, path);
        nested->close();
        return matches;
    }
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) return false;
    const int wanted = newRooms ? ZevaDbAreaRoom::kRefurbishClass1 : ZevaDbAreaRoom::kRefurbishClass2;
    const bool matches = room->refurbishClassification() == wanted;
    room->close();
    return matches;
}
} // namespace

bool JnDbQntRoomCalculationManager::roomGroupMatchesRefurbishClassification(const ZevaDbRoomGroup* group, bool newRooms,
                                                                            CString path) {
    if (group == nullptr) return false;
    const QzArray<JnDbAreaRoomGroupData::SubRoom>& members = group->subRooms();
    INT_PTR count = 0;
    for (INT_PTR m = 0; m < members.GetSize(); ++m) {
        const JnDbAreaRoomGroupData::SubRoom& member = members[m];
        const bool seenThroughReference = !member.xrefId.isNull();
        if (!member.xrefName.IsEmpty() || !path.IsEmpty()) {
            const CString file = !member.xrefName.IsEmpty() ? member.xrefName : path;
            if (member.xrefName.IsEmpty() && seenThroughReference) {
                if (xrefRoomMatchesRefurbishClassification(member, newRooms)) ++count;
                continue;
            }
            // A drawing that cannot be read counts as matching.
            zq::SideDrawing side(file.GetString());
            if (side.status() != Korv::eOk) {
                ++count;
                continue;
            }
            if (memberMatches(*this, side.idOf(member.handle), newRooms, file)) ++count;
            continue;
        }
        if (seenThroughReference) {
            if (xrefRoomMatchesRefurbishClassification(member, newRooms)) ++count;
            continue;
        }
        if (memberMatches(*this, member.roomId, newRooms, CString())) ++count;
    }
    return count == members.GetSize();
}

bool JnDbQntRoomCalculationManager::xrefRoomMatchesRefurbishClassification(const JnDbAreaRoomGroupData::SubRoom& member,
                                                                           bool newRooms) {
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, member.xrefId, KvDb::kForRead) != Korv::eOk) return false;
    KvDbDatabase* external = block->xrefDatabase();
    if (external == nullptr) {
        (void)kvdbResolveCurrentXRefs(block->database(), true);
        external = block->xrefDatabase();
    }
    block->close();
    if (external == nullptr) return true;
    std::wstring fullPath;
    if (kvdbOriginalXrefFullPathFor(external, fullPath) != Korv::eOk) return true;
    zq::SideDrawing side(fullPath.c_str());
    if (side.status() != Korv::eOk) return true;
    return memberMatches(*this, side.idOf(member.handle), newRooms, CString(fullPath.c_str()));
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::selectRoomsOfGroup(
    const QzDbObjectId& group, QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData>& rooms, bool select) {
    ZevaDbRoomGroup* opened = nullptr;
    if (group.getId().isNull() || ZevaDbRoomGroup::open(opened, group.getId(), KvDb::kForRead) != Korv::eOk)
        return Korv::ErrorStatus(15);
    const QzArray<JnDbAreaRoomGroupData::SubRoom> members = opened->subRooms();
    opened->close();
    for (INT_PTR m = 0; m < members.GetSize(); ++m) {
        const JnDbAreaRoomGroupData::SubRoom& member = members[m];
        if (member.roomId.isNull()) continue;
        // A member of the group's own drawing is seen through the group's reference.
        const QzDbObjectId id = member.xrefHandle.isNull()
                                    ? QzDbObjectId(member.roomId, group.getXRefHandle(), group.getRefPath())
                                    : QzDbObjectId(member.roomId, member.xrefHandle, member.refPath);
        for (INT_PTR r = 0; r < rooms.GetSize(); ++r)
            if (rooms[r].id == id) rooms[r].selected = select;
    }
    return Korv::eOk;
}

// ---- floor finishes of room groups -----------------------------------------------------------

namespace {

// Appends the floor finish of the room `id`, or of every member room of the group `id`;
// `path` is the drawing the members of an unnamed drawing lie in (empty: the current one).
// Nested groups deeper than `depth` allows are not followed (a group that holds itself).
void appendFloorFinishes(const KvDbObjectId& id, const CString& path, int depth, QzArray<CString>& finishes) {
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) == Korv::eOk) {
        finishes.Add(CString(room->floorFinish().GetString()));
        room->close();
        return;
    }
    ZevaDbRoomGroup* group = nullptr;
    if (depth <= 0 || ZevaDbRoomGroup::open(group, id, KvDb::kForRead) != Korv::eOk) {
        finishes.Add(CString());
        return;
    }
    const QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
    group->close();
    for (INT_PTR m = 0; m < members.GetSize(); ++m) {
        const JnDbAreaRoomGroupData::SubRoom& member = members[m];
        const CString file = !member.xrefName.IsEmpty() ? member.xrefName : path;
        if (file.IsEmpty()) {
            appendFloorFinishes(member.roomId, CString(), depth - 1, finishes);
            continue;
        }
        // A member of another drawing is read from that drawing; one that cannot be read
        // keeps its place with an empty entry.
        zq::SideDrawing side(file.GetString());
        if (side.status() != Korv::eOk) {
            finishes.Add(CString());
            continue;
        }
        appendFloorFinishes(side.idOf(member.handle), file, depth - 1, finishes);
    }
}

} // namespace

Korv::ErrorStatus JnDbQntRoomCalculationManager::getRoomGroupFloorFinishes(const KvDbObjectId& groupId,
                                                                           QzArray<CString>& finishes) {
    finishes.RemoveAll();
    if (groupId.isNull()) return Korv::eBadInput;
    ZevaDbRoomGroup* group = nullptr;
    if (ZevaDbRoomGroup::open(group, groupId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    group->close();
    constexpr int kNestingLimit = 16;
    appendFloorFinishes(groupId, CString(), kNestingLimit, finishes);
    return Korv::eOk;
}

bool JnDbQntRoomCalculationManager::getRoomSurfacesForFloorFinish(const KvDbObject* object, bool ignoreDemolished,
                                                                  const CString& drawingName) {
    if (const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(object))
        return matchesRefurbishClassification(room, ignoreDemolished);
    // A group stands for the floor finishes of its rooms: it is left out when all of
    // them would be; a group without rooms is kept.
    if (const ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(object))
        return group->subRooms().GetSize() > 0 &&
               roomGroupMatchesRefurbishClassification(group, ignoreDemolished, drawingName);
    return false;
}
