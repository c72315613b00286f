/// \file The room calculation run of a stored room calculation: the stored rooms read
/// back, the selected rooms recalculated (walls the calculation stored for a room are
/// still measured), new rooms measured, and per room the sub-entity records of its
/// walls, floor and ceiling side and its own floor.
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"

#include <cmath>

#include "JnDbQntRoomBoundary.h"
#include "core/ZevaQntSupportFiles.h"
#include "RoomRunGuards.h"
#include "adapters/MissingMeasures.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

using roomcalc::RoomCachesScope;
using roomcalc::FacetSegmentsScope;
using roomcalc::RunSwitchScope;
using roomcalc::RoomMeter;

namespace {

constexpr unsigned kFloorDescriptionText = 2005;
constexpr unsigned kNoMaterialText = 5044;
constexpr int kStepsPerRoom = 20;

} // namespace

Korv::ErrorStatus JnDbQntRoomCalculationManager::collectRoomsOfCalculation(const KvDbObjectId& calculationId,
                                                                           JnDbQntRoomCalculationData& records) {
    mRefusedRoom = QzDbObjectId();
    if (Korv::ErrorStatus es = readRoomSettings(); es != Korv::eOk) return es;
    // A measure the modeler could not make is named when the run ends, not passed as a 0.
    const qzadapters::MissingMeasures::Run missing;
    // Caches, facet deviation and run switch come back on every way out.
    RoomCachesScope caches(*this);
    if (mRunningNumbers.GetSize() == 0) {
        for (int i = 0; i < 10; ++i) mRunningNumbers.Add(1);
    } else {
        mRunningNumbers[1] = 1;
        if (mRunningNumbers.GetSize() > 2) mRunningNumbers[2] = 1;
    }
    if (Korv::ErrorStatus es = getRoomCalculationData(calculationId, records); es != Korv::eOk) return es;

    // Without a stored calculation (a null id) nothing is stored to read back: every room the
    // selection holds (all of them, selected) is measured as a new one, so that a file or bill
    // written before any calculation was stored lists the rooms of its groups.
    ZevaDbQntRoomCalculation* calculation = nullptr;
    if (!calculationId.isNull()) {
        ZevaDictRoomCalculation dictionary(kvdbHostApplicationServices()->workingDatabase());
        KvDbObjectId dictionaryId;
        if (!dictionary.isUsable() || dictionary.dictionaryId(dictionaryId) != Korv::eOk) return Korv::eBadInput;
        // A calculation that does not open ends the run like a missing dictionary.
        if (ZevaDbQntRoomCalculation::open(calculation, calculationId, KvDb::kForRead) != Korv::eOk)
            return Korv::eBadInput;
    }
    roomcalc::ClosedOnExit closeCalculation(calculation);

    mSubEntityNumbers.clear();
    mSubAreaNumbers.clear();
    FacetSegmentsScope facets(*this, 20000);
    readMaterialNames();

    QzArray<QzQntRoomData> stored;
    if (calculation != nullptr) readStoredRooms(calculation, stored);
    RunSwitchScope runSwitch;

    // The stored and the new rooms of this run read the drawing only: one room run.
    const RoomRun run(*this);
    QzArray<QzQntRoomData> recalculated;
    Korv::ErrorStatus status =
        calculation != nullptr ? recalculateStoredRooms(calculation, stored, recalculated) : Korv::eOk;
    for (INT_PTR s = stored.GetSize() - 1; s >= 0; --s) {
        if (!stored[s].room.isValid()) continue;
        for (INT_PTR r = 0; r < recalculated.GetSize(); ++r) {
            if (!(recalculated[r].room == stored[s].room)) continue;
            if (Korv::ErrorStatus es = mergeStoredRoom(stored[s], recalculated[r]); es != Korv::eOk) status = es;
            break;
        }
    }

    QzArray<QzDbObjectId> newRooms;
    const QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData>& selection = records.selection();
    for (INT_PTR i = 0; i < selection.GetSize(); ++i) {
        if (!selection[i].selected) continue;
        bool known = false;
        for (INT_PTR r = 0; r < recalculated.GetSize() && !known; ++r) known = recalculated[r].room == selection[i].id;
        if (!known) newRooms.Add(selection[i].id);
    }
    QzArray<QzQntRoomData> added;
    calculateNewRooms(newRooms, added);
    for (INT_PTR i = 0; i < added.GetSize(); ++i) recalculated.Add(added[i]);
    records.setRooms(recalculated);
    return status;
}

void JnDbQntRoomCalculationManager::readStoredRooms(const ZevaDbQntRoomCalculation* calculation,
                                                    QzArray<QzQntRoomData>& out) {
    out.RemoveAll();
    const QzArray<ZevaQntRoom>& rooms = calculation->roomsArray();
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i) {
        QzQntRoomData room;
        readStoredRoom(rooms[i], room);
        out.Add(room);
    }
}

void JnDbQntRoomCalculationManager::readStoredRoom(const ZevaQntRoom& stored, QzQntRoomData& out) {
    out.room = QzDbObjectId(stored.roomId(), stored.roomXRefHandle(), stored.roomXRefPath());
    out.reduction = stored.reduction();
    out.wallAreaChanged = stored.wallAreaChanged();
    out.slabAreaChanged = stored.slabAreaChanged();
    out.faces.RemoveAll();
    const QzArray<ZevaQntSubEntity>& subEntities = stored.subEntityArray();
    for (INT_PTR i = 0; i < subEntities.GetSize(); ++i) {
        QzQntSubEntityData record;
        if (readSubEntityData(subEntities[i], record) == Korv::eOk) out.faces.Add(record);
    }
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::recalculateStoredRooms(const ZevaDbQntRoomCalculation* calculation,
                                                                        const QzArray<QzQntRoomData>& stored,
                                                                        QzArray<QzQntRoomData>& out) {
    out.RemoveAll();
    // As for new rooms: each size of framed opening body is made once while the rooms are
    // recalculated.
    const QelFramedBodyMemo framedBodies;
    ZevaDbRoomRange* range = nullptr;
    if (kvdbOpenObject(range, calculation->rangeId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const unsigned short word = range->range();
    range->close();

    const QzArray<ZevaQntRoomSelection>& selection = calculation->selectionArray();
    int selected = 0;
    for (INT_PTR i = 0; i < selection.GetSize(); ++i)
        if (selection[i].selected()) ++selected;
    RoomMeter meter(currentProgressMeter(), selected * kStepsPerRoom);
    roomcalc::FlagScope recalculating(mRecalculating, true);

    for (INT_PTR i = 0; i < selection.GetSize(); ++i) {
        if (!selection[i].selected()) continue;
        const QzDbObjectId room(selection[i].entityId(), selection[i].entityXRefHandle(),
                                selection[i].entityXRefPath());
        clearBodyMapUnlessCached();
        if (prepareRoomContext(room) != Korv::eOk) continue;
        for (INT_PTR s = 0; s < stored.GetSize(); ++s) {
            if (!(stored[s].room.getId() == room.getId())) continue;
            mContext.storedReduction = stored[s].reduction;
            mContext.storedWallAreaChanged = stored[s].wallAreaChanged;
            mContext.storedSlabAreaChanged = stored[s].slabAreaChanged;
            for (INT_PTR f = 0; f < stored[s].faces.GetSize(); ++f) {
                const QzQntSubEntityData& face = stored[s].faces[f];
                if (face.roomObjType() == zeva::kRoomWalls && !mContext.walls.contains(face.entityId()))
                    mContext.walls.Add(face.entityId());
            }
            if (mConsiderRFBToRMM) (void)filterIdsByRefurbishState(mIgnoreDemolishedToRMM, mContext.walls);
            break;
        }
        QzArray<QzQntSubEntityData> faces;
        const Korv::ErrorStatus es = collectRoomSubEntities(room, word, faces);
        clearBodyMapUnlessCached();
        if (es != Korv::eOk) continue;
        QzQntRoomData data;
        data.room = room;
        data.reduction = 0.0;
        data.faces = faces;
        data.wallAreaChanged = (word & 0x1) == 0;
        data.slabAreaChanged = (word & 0x2) == 0 || (word & 0x4) == 0;
        out.Add(data);
    }
    meter.finish();
    return Korv::eOk;
}

void JnDbQntRoomCalculationManager::calculateNewRooms(const QzArray<QzDbObjectId>& rooms, QzArray<QzQntRoomData>& out) {
    out.RemoveAll();
    if (rooms.GetSize() == 0) return;
    // Each size of framed opening body (a room's openings are placed by their bodies' middles) is
    // made once for the whole run.
    const QelFramedBodyMemo framedBodies;
    RoomMeter meter(currentProgressMeter(), static_cast<int>(rooms.GetSize()) * kStepsPerRoom);
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i) {
        clearBodyMapUnlessCached();
        if (prepareRoomContext(rooms[i]) != Korv::eOk) continue;
        mContext.storedReduction = 0.0;
        mContext.storedWallAreaChanged = true;
        mContext.storedSlabAreaChanged = true;
        QzArray<QzQntSubEntityData> faces;
        const Korv::ErrorStatus es = collectRoomSubEntities(rooms[i], 0xFFFF, faces);
        clearBodyMapUnlessCached();
        if (es != Korv::eOk) continue;
        QzQntRoomData data;
        data.room = rooms[i];
        data.faces = faces;
        data.wallAreaChanged = data.slabAreaChanged = false;
        out.Add(data);
    }
    meter.finish();
}

// The modeler's error goes on to the command, which names the room it could not measure.
Korv::ErrorStatus JnDbQntRoomCalculationManager::collectRoomSubEntities(const QzDbObjectId& roomId, unsigned short word,
                                                                        QzArray<QzQntSubEntityData>& out) {
    try {
        return measureRoomSubEntities(roomId, word, out);
    } catch (const Volumod::ErrorCode&) {
        mRefusedRoom = roomId;
        throw;
    }
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::measureRoomSubEntities(const QzDbObjectId& roomId, unsigned short word,
                                                                        QzArray<QzQntSubEntityData>& out) {
    out.RemoveAll();
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, roomId.getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    QzArray<QzDbObjectId> roomWalls, found;
    room->getRoomWalls(found);
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        if (!roomWalls.contains(found[i])) roomWalls.Add(found[i]);
    // A stored calculation measures again the walls the room names and the dormer walls standing
    // inside it, so that every output of the room states the same wall faces.
    qntroom::addDormerWalls(*room, roomId, roomWalls);

    QzArray<QzDbObjectId> candidates, floorList, ceilingList;
    if (word & 0x1)
        for (INT_PTR i = 0; i < mContext.walls.GetSize(); ++i) candidates.Add(mContext.walls[i]);
    if (word & 0x2)
        for (INT_PTR i = 0; i < mContext.floorSlabs.GetSize(); ++i) {
            candidates.Add(mContext.floorSlabs[i]);
            floorList.Add(mContext.floorSlabs[i]);
        }
    if (word & 0x4) {
        const QzArray<QzDbObjectId>& above =
            mContext.ceilingSlabs.GetSize() > 0 ? mContext.ceilingSlabs : mContext.roofs;
        for (INT_PTR i = 0; i < above.GetSize(); ++i) {
            candidates.Add(above[i]);
            ceilingList.Add(above[i]);
        }
        for (INT_PTR i = 0; i < mContext.roofSlabs.GetSize(); ++i) {
            candidates.Add(mContext.roofSlabs[i]);
            ceilingList.Add(mContext.roofSlabs[i]);
        }
    }
    room->close();

    const INT_PTR n = candidates.GetSize();
    double done = 0.0;
    for (INT_PTR i = 0; i < n; ++i) {
        QzQntSubEntityData record;
        record.setEntityId(candidates[i]);
        bool wallSide = false;
        if (ceilingList.contains(candidates[i])) {
            record.setType(QzQntEntityType::kSlab);
            record.setRoomObjType(zeva::kRoomCeilingSide);
        } else if (floorList.contains(candidates[i])) {
            record.setType(QzQntEntityType::kFloorSlab);
            record.setRoomObjType(zeva::kRoomFloorSide);
        } else {
            wallSide = true;
        }
        const bool measured = !mRecalculating || !wallSide || roomWalls.contains(candidates[i]);
        Korv::ErrorStatus es;
        if (measured) {
            es = calculateBoundingObject(record, mContext.roomOutline, roomId, wallSide);
        } else {
            es = calculateBoundingObject(record, QelGeProfile(), roomId, false);
            record.setCalculationType(2);
        }
        if (es == Korv::eOk) out.Add(record);
        const double reached = static_cast<double>(i + 1) * kStepsPerRoom / static_cast<double>(n);
        if (static_cast<int>(reached - done) > 0) {
            RoomMeter::step(currentProgressMeter(), static_cast<int>(reached - done));
            done = reached;
        }
    }
    if (n == 0) RoomMeter::step(currentProgressMeter(), kStepsPerRoom);
    if (word & 0x8) addRoomFloorSubEntity(out);

    // Surface texts from the room's material style.
    CString texts[4];
    bool found4 = false;
    if (ZevaDbAreaRoom::open(room, roomId.getId(), KvDb::kForRead) == Korv::eOk) {
        const CString style = room->surfMaterialStyle();
        room->close();
        found4 = JnDbAreaRoomManager::instance().getMaterial(style, texts[0], texts[1], texts[2], texts[3]);
    }
    CString surface = qnt::moduleText(kNoMaterialText).c_str();
    for (INT_PTR i = 0; i < out.GetSize(); ++i) {
        const short kind = out[i].roomObjType();
        if (found4 && kind >= zeva::kRoomWalls && kind <= zeva::kRoomOutline) surface = texts[kind - zeva::kRoomWalls];
        out[i].setSurface(surface);
        QzArray<QzQntSubAreaData> subAreas = out[i].subAreaArray();
        for (INT_PTR s = 0; s < subAreas.GetSize(); ++s) subAreas[s].setSurface(surface);
        out[i].setSubAreaArray(subAreas);
    }
    QzArray<int> counters;
    (void)numberRoomEntityDescriptions(out, counters, false);
    return Korv::eOk;
}

void JnDbQntRoomCalculationManager::addRoomFloorSubEntity(QzArray<QzQntSubEntityData>& out) {
    QzQntSubEntityData record;
    record.setType(QzQntEntityType::kPolyline);
    record.setRoomObjType(zeva::kRoomOutline);
    record.setEntityId(mContext.room);
    setSubEntityDefaults(record);
    record.setDescription(qnt::moduleText(kFloorDescriptionText).c_str());
    QzQntPLineData quantities;
    // The floor's length is the room's perimeter: every perimeter figure of the outputs
    // (room bills, workbooks, exchange files, skirting positions) reads it from here.
    if (const QelGeRing* ring = mContext.roomOutline.ringAt(0)) {
        quantities.area = std::fabs(ring->area());
        quantities.length = ring->length();
    }
    record.setQuantities(&quantities);
    out.Add(record);
}
