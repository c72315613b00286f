// The room calculation runs: the recalculation of a stored room calculation (what it
// switches comes back on every path) and the room take-off for the areas service, read
// from a stored calculation or measured with the entries of the last used one carried over.
#include <cmath>

#include "RoomCalcTestUtil.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelDrawingState.h"

namespace {

/// A room manager whose later steps answer from the test: the stored calculation's data
/// record is read (status `dataStatus`), the room context holds the room's own walls,
/// the floor slabs and roofs the test names, and measuring a bounding object records
/// the call and succeeds (kind 1 for wall-side objects).
class RunManager : public RoomManagerUnderTest {
public:
    Korv::ErrorStatus dataStatus = Korv::eOk;
    QzArray<QzDbObjectId> floorSlabs, roofs;
    struct Measured {
        QzDbObjectId object;
        bool withOutline;
    };
    std::vector<Measured> measured;
    /// The working drawing's facet deviation while objects are measured.
    double deviationSeen = -1.0;
    /// Walls the context lists beyond the room's own.
    QzArray<QzDbObjectId> extraWalls;

    Korv::ErrorStatus getRoomCalculationData(const KvDbObjectId&, JnDbQntRoomCalculationData&) override {
        return dataStatus;
    }
    Korv::ErrorStatus prepareRoomContext(const QzDbObjectId& roomId) override {
        ZevaDbAreaRoom* room = nullptr;
        if (Korv::ErrorStatus es = ZevaDbAreaRoom::open(room, roomId.getId(), KvDb::kForRead); es != Korv::eOk)
            return es;
        JnRoomContext& c = roomContext();
        c.room = roomId;
        c.walls.RemoveAll();
        room->getRoomWalls(c.walls);
        for (INT_PTR i = 0; i < extraWalls.GetSize(); ++i) c.walls.Add(extraWalls[i]);
        room->getProfile(c.roomOutline, false);
        room->close();
        c.floorSlabs = floorSlabs;
        c.ceilingSlabs.RemoveAll();
        c.roofs = roofs;
        c.roofSlabs.RemoveAll();
        return Korv::eOk;
    }
    Korv::ErrorStatus calculateBoundingObject(QzQntSubEntityData& record, const QelGeProfile& outline,
                                              const QzDbObjectId&, bool wallSide) override {
        if (wallSide) record.setRoomObjType(zeva::kRoomWalls);
        short maxSegments = 0;
        (void)qelbase::facetingOf(kvdbHostApplicationServices()->workingDatabase(), deviationSeen, maxSegments);
        measured.push_back({record.entityId(), outline.numRings() > 0});
        return Korv::eOk;
    }
    bool measuredNothing() const { return measured.empty(); }
    /// Merging takes the stored reduction over.
    Korv::ErrorStatus mergeStoredRoom(const QzQntRoomData& stored, QzQntRoomData& recalculated) override {
        recalculated.reduction = stored.reduction;
        return Korv::eOk;
    }
    /// Stored sub-entities come back with their object, kind and type.
    Korv::ErrorStatus readSubEntityData(const ZevaQntSubEntity& stored, QzQntSubEntityData& record) override {
        record.setEntityId(QzDbObjectId(stored.entityId(), stored.entityXRefHandle(), stored.entityXRefPath()));
        record.setRoomObjType(stored.roomObjType());
        record.setType(zq::entityTypeOfFiled(stored.type()));
        return Korv::eOk;
    }
};

QzDbObjectId own(const KvDbObjectId& id) { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }

ZevaQntSubEntity storedSubEntity(const KvDbObjectId& object, short kind, int type, const wchar_t* name) {
    ZevaQntSubEntity sub;
    sub.entityId(object);
    sub.entityHandle(object.handle());
    sub.setRoomObjType(kind);
    sub.type(type);
    sub.setName(name);
    return sub;
}

ZevaQntRoom storedRoom(const KvDbObjectId& room, const QzArray<ZevaQntSubEntity>& subEntities) {
    ZevaQntRoom stored;
    stored.setRoomId(room);
    stored.setRoomHandle(room.handle());
    stored.setSubEntityArray(subEntities);
    return stored;
}

ZevaQntRoomSelection choice(const KvDbObjectId& room, bool selected) {
    ZevaQntRoomSelection entry;
    entry.setEntityId(room);
    entry.setEntityHandle(room.handle());
    entry.setSelected(selected);
    return entry;
}

struct RoomRunTest : RoomCalcTest {
    KvDbObjectId room1, slab, roof;
    void SetUp() override {
        RoomCalcTest::SetUp();
        buildHouse();
        room1 = addRoom(5, 4, L"0.01", L"Wohnen");
        slab = objectsOf(QelDbSlab::desc())[0];
        roof = objectsOf(QelDbRoof::desc())[0];
        QelDrawingState::clearRunSwitchHistory();
    }
    /// Walls 0.3 thick on the 4 x 3 centre-line rectangle from (x, 0).
    void box4(double x) {
        wall(x, 0, x + 4, 0, 0.3);
        wall(x + 4, 0, x + 4, 3, 0.3);
        wall(x + 4, 3, x, 3, 0.3);
        wall(x, 3, x, 0, 0.3);
    }
    void useHouse(RunManager& manager) const {
        manager.floorSlabs.RemoveAll();
        manager.floorSlabs.Add(own(slab));
        manager.roofs.RemoveAll();
        manager.roofs.Add(own(roof));
    }
    /// A stored room calculation named `name` with the range word, its rooms and choices.
    KvDbObjectId storeCalculation(const wchar_t* name, unsigned short word, const QzArray<ZevaQntRoom>& rooms,
                                  const QzArray<ZevaQntRoomSelection>& choices) {
        auto* range = new ZevaDbRoomRange;
        range->setRange(word);
        KvDbObjectId rangeId, id;
        EXPECT_EQ(ZevaDictRoomRange(db.get()).addNewRecord(name, range, rangeId), Korv::eOk);
        auto* calculation = new ZevaDbQntRoomCalculation;
        calculation->setRangeId(rangeId);
        calculation->setRoomsArray(rooms);
        calculation->setSelectionArray(choices);
        EXPECT_EQ(ZevaDictRoomCalculation(db.get()).addNewRecord(name, calculation, id), Korv::eOk);
        return id;
    }
};

TEST_F(RoomRunTest, StoredCalculationRunPutsEverythingBackOnEveryPath) {
    const KvDbObjectId stored = storeCalculation(L"Aufmass", 0xF, {}, {});
    struct Case {
        const char* name;
        bool drawing;
        Korv::ErrorStatus dataStatus;
        KvDbObjectId calculation;
        Korv::ErrorStatus expected;
    } cases[] = {
        {"no settings object", false, Korv::eOk, stored, Korv::eNothingThere},
        {"stored data unreadable", true, Korv::eKeyAbsent, stored, Korv::eKeyAbsent},
        {"calculation does not open", true, Korv::eOk, room1, Korv::eBadInput},
        // Nothing stored to read: the selection is measured (here the data gives none).
        {"null calculation", true, Korv::eOk, KvDbObjectId(), Korv::eOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunManager manager;
        manager.dataStatus = c.dataStatus;
        roomtest::FacetDeviation before;
        if (!c.drawing) kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        JnDbQntRoomCalculationData records;
        EXPECT_EQ(manager.collectRoomsOfCalculation(c.calculation, records), c.expected);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        EXPECT_FALSE(manager.roomCachesActive()) << "switched back off";
        EXPECT_TRUE(before.unchanged()) << "facet deviation restored";
        EXPECT_FALSE(QelDrawingState::runSwitch());
        EXPECT_EQ(records.rooms().GetSize(), 0);
    }
}

// Without a stored calculation (a null id: the area XML output or a bill before any calculation
// was stored) every selected room is measured as a new one, none left out; one not selected
// gives no room. The house's room between the wall faces 9.70 x 7.70 = 74.69, the room in the
// 4 x 3 centre-line box of 0.30 walls 3.70 x 2.70 = 9.99.
TEST_F(RoomRunTest, WithoutAStoredCalculationEverySelectedRoomIsMeasured) {
    box4(20);
    box4(30);
    const KvDbObjectId room2 = addRoom(22, 1.5, L"0.02", L"Bad");
    const KvDbObjectId room3 = addRoom(32, 1.5, L"0.03", L"Flur");
    RunManager manager;
    useHouse(manager);
    JnDbQntRoomCalculationData records;
    QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> selection;
    for (const KvDbObjectId& id : {room1, room2, room3}) {
        JnDbQntRoomCalculationData::QzQntRoomSelectionData entry;
        entry.id = own(id);
        entry.selected = id != room3;
        selection.Add(entry);
    }
    records.setSelection(selection);
    ASSERT_EQ(manager.collectRoomsOfCalculation(KvDbObjectId(), records), Korv::eOk);
    ASSERT_EQ(records.rooms().GetSize(), 2);
    const double floors[] = {9.7 * 7.7, 3.7 * 2.7};
    for (INT_PTR r = 0; r < 2; ++r) {
        const JnDbQntRoomCalculationData::QzQntRoomData& room = records.rooms()[r];
        EXPECT_EQ(room.room, own(r == 0 ? room1 : room2));
        ASSERT_GT(room.faces.GetSize(), 0);
        const QzQntSubEntityData& floor = room.faces[room.faces.GetSize() - 1];
        EXPECT_EQ(floor.roomObjType(), zeva::kRoomOutline);
        ASSERT_NE(floor.quantities(), nullptr);
        EXPECT_NEAR(static_cast<const QzQntPLineData*>(floor.quantities())->area, floors[r], 1e-6);
    }
    EXPECT_FALSE(manager.roomCachesActive()) << "switched back off";
    EXPECT_FALSE(QelDrawingState::runSwitch());
}

TEST_F(RoomRunTest, StoredCalculationRunRecalculatesSelectedRoomsAndAddsNewOnes) {
    // A second and a third room east of the house.
    box4(20);
    box4(30);
    const KvDbObjectId room2 = addRoom(22, 1.5, L"0.02", L"Bad");
    const KvDbObjectId room3 = addRoom(32, 1.5, L"0.03", L"Flur");
    // A wall the calculation stored for the first room that no longer bounds it.
    const KvDbObjectId gone = wall(50, 0, 54, 0);
    QzArray<ZevaQntSubEntity> subEntities;
    subEntities.Add(storedSubEntity(gone, 1, 1, L"Wand1_alt"));
    QzArray<ZevaQntRoom> rooms;
    rooms.Add(storedRoom(room1, subEntities));
    QzArray<ZevaQntRoomSelection> choices;
    choices.Add(choice(room1, true));
    choices.Add(choice(room2, false));
    const KvDbObjectId stored = storeCalculation(L"Aufmass", 0xF, rooms, choices);

    RunManager manager;
    useHouse(manager);
    QzProgressMeter meter;
    manager.setProgressMeter(&meter);
    roomtest::FacetDeviation before;
    JnDbQntRoomCalculationData records;
    QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> selection;
    for (const KvDbObjectId& id : {room1, room2, room3}) {
        JnDbQntRoomCalculationData::QzQntRoomSelectionData entry;
        entry.id = own(id);
        entry.selected = id != room3;
        selection.Add(entry);
    }
    records.setSelection(selection);
    ASSERT_EQ(manager.collectRoomsOfCalculation(stored, records), Korv::eOk);

    ASSERT_EQ(records.rooms().GetSize(), 2) << "the stored room and the newly selected one";
    const JnDbQntRoomCalculationData::QzQntRoomData& first = records.rooms()[0];
    const JnDbQntRoomCalculationData::QzQntRoomData& second = records.rooms()[1];
    EXPECT_EQ(first.room, own(room1));
    EXPECT_EQ(second.room, own(room2));
    EXPECT_FALSE(first.wallAreaChanged) << "range word with all bits";
    EXPECT_FALSE(first.slabAreaChanged);
    // Four walls, the stored wall, the slab, the roof and the room's floor.
    ASSERT_EQ(first.faces.GetSize(), 8);
    int typeTwo = 0;
    for (INT_PTR i = 0; i < first.faces.GetSize(); ++i) {
        const QzQntSubEntityData& face = first.faces[i];
        if (face.entityId() == own(gone)) {
            EXPECT_EQ(face.calculationType(), 2) << "no longer bounding: measured against nothing";
            ++typeTwo;
        }
    }
    EXPECT_EQ(typeTwo, 1);
    const QzQntSubEntityData& floor = first.faces[first.faces.GetSize() - 1];
    EXPECT_EQ(floor.type(), QzQntEntityType::kPolyline);
    EXPECT_EQ(floor.roomObjType(), zeva::kRoomOutline);
    EXPECT_EQ(floor.description(), roomtest::moduleText(2005));
    ASSERT_NE(floor.quantities(), nullptr);
    EXPECT_NEAR(static_cast<const QzQntPLineData*>(floor.quantities())->area, 9.7 * 7.7, 1e-6);
    EXPECT_EQ(floor.surface(), roomtest::moduleText(5044)) << "no materials file";
    // The kinds of the faces: slab floor side, roof ceiling side.
    for (INT_PTR i = 0; i < first.faces.GetSize(); ++i) {
        if (first.faces[i].entityId() == own(slab)) {
            EXPECT_EQ(first.faces[i].roomObjType(), zeva::kRoomFloorSide);
        }
        if (first.faces[i].entityId() == own(roof)) {
            EXPECT_EQ(first.faces[i].roomObjType(), zeva::kRoomCeilingSide);
        }
    }
    EXPECT_EQ(second.faces.GetSize(), 4 + 1 + 1 + 1);

    EXPECT_FALSE(manager.roomCachesActive());
    EXPECT_FALSE(manager.recalculating());
    EXPECT_NEAR(manager.deviationSeen, 1.0 - std::cos(M_PI / 20000), 1e-15) << "raised for the run";
    EXPECT_TRUE(before.unchanged()) << "and put back";
    EXPECT_EQ(QelDrawingState::runSwitchHistory(), (std::vector<bool>{true, false}));
    ASSERT_EQ(manager.runningNumbers().GetSize(), 10);
    EXPECT_FALSE(meter.isRunning());
    EXPECT_EQ(meter.upper(), 20) << "the new room's run is the last";
    EXPECT_EQ(meter.position(), meter.upper());
}

TEST_F(RoomRunTest, RoomTakeOffMeasuresKindsTextsAndNames) {
    RunManager manager;
    useHouse(manager);
    KvDbObjectIdArray rooms;
    rooms.append(room1);
    QzArray<QzRoomQntData> out;
    ASSERT_EQ(manager.calculateRooms(rooms, out, CString()), Korv::eOk);
    ASSERT_EQ(out.GetSize(), 1);
    const QzRoomQntData& room = out[0];
    EXPECT_EQ(room.room, room1);
    EXPECT_EQ(room.roomNumber, CString(L"0.01"));
    ASSERT_EQ(room.kinds.GetSize(), 4);
    const QzRoomQntTypeData* walls = roomtest::kindIn(room, 1);
    ASSERT_NE(walls, nullptr);
    ASSERT_EQ(walls->objects.GetSize(), 4);
    for (INT_PTR i = 0; i < 4; ++i) {
        const QzRoomQntEntityData& w = walls->objects[i];
        ASSERT_EQ(w.surfaces.GetSize(), 1);
        EXPECT_EQ(w.surfaces[0].text, roomtest::moduleText(5375));
        EXPECT_TRUE(w.surfaces[0].wholeObject);
        EXPECT_EQ(w.surfaces[0].number, 0);
        CString name;
        name.Format(L"%s%d_", roomtest::moduleText(8054).GetString(), static_cast<int>(i + 1));
        EXPECT_EQ(w.name.Left(name.GetLength()), name) << "running numbers per class";
    }
    const QzRoomQntTypeData* floorSide = roomtest::kindIn(room, 2);
    ASSERT_NE(floorSide, nullptr);
    ASSERT_EQ(floorSide->objects.GetSize(), 1);
    EXPECT_EQ(floorSide->objects[0].object, slab);
    EXPECT_EQ(floorSide->objects[0].surfaces[0].text, roomtest::moduleText(5374));
    const QzRoomQntTypeData* ceilingSide = roomtest::kindIn(room, 3);
    ASSERT_NE(ceilingSide, nullptr);
    ASSERT_EQ(ceilingSide->objects.GetSize(), 1);
    EXPECT_EQ(ceilingSide->objects[0].object, roof);
    EXPECT_EQ(ceilingSide->objects[0].name.Left(roomtest::moduleText(8058).GetLength() + 1),
              roomtest::moduleText(8058) + L"1");
    const QzRoomQntTypeData* own4 = roomtest::kindIn(room, 4);
    ASSERT_NE(own4, nullptr);
    ASSERT_EQ(own4->objects.GetSize(), 1);
    EXPECT_EQ(own4->objects[0].object, room1);
    EXPECT_EQ(own4->objects[0].name, CString(L"0.01"));
    EXPECT_EQ(own4->objects[0].surfaces[0].text, roomtest::moduleText(5376));
    EXPECT_EQ(roomtest::kindIn(room, 5), nullptr) << "empty kinds are dropped";

    // Without rooms in the list every area room of the drawing is taken; a drawing
    // without rooms gives none.
    QzArray<QzRoomQntData> all;
    ASSERT_EQ(manager.calculateRooms(KvDbObjectIdArray(), all, CString()), Korv::eOk);
    EXPECT_EQ(all.GetSize(), 1);
    KvDbDatabase empty;
    kvdbHostApplicationServices()->setWorkingDatabase(&empty);
    ASSERT_EQ(manager.calculateRooms(KvDbObjectIdArray(), all, CString()), Korv::eOk);
    EXPECT_EQ(all.GetSize(), 0);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(RoomRunTest, RoomTakeOffCarriesTheLastUsedCalculationOver) {
    const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
    QzArray<ZevaQntSubEntity> subEntities;
    ZevaQntSubEntity south = storedSubEntity(walls[0], 1, 1, L"Giebelwand");
    ZevaQntSubArea counted, subtracted;
    counted.setType(2);
    counted.setName(L"Nische");
    counted.setEntityId(walls[0]);
    counted.setSingleMainId(7);
    QzArray<bool> vobOn;
    vobOn.Add(true);
    counted.setVobArea(vobOn);
    subtracted = counted;
    subtracted.setSubtract(true);
    QzArray<ZevaQntSubArea> subAreas;
    subAreas.Add(counted);
    subAreas.Add(subtracted);
    south.setSubAreaArray(subAreas);
    subEntities.Add(south);
    QzArray<ZevaQntRoom> rooms;
    rooms.Add(storedRoom(room1, subEntities));
    storeCalculation(L"Zuletzt", 0xF, rooms, {});
    {
        QzRegistry_ registry(L"QUANTITIES", KvDb::kForWrite, L"QUANTITIES", false);
        ASSERT_TRUE(registry.setString(L"Room_Calculation", L"Zuletzt"));
    }

    RunManager manager;
    useHouse(manager);
    KvDbObjectIdArray ids;
    ids.append(room1);
    QzArray<QzRoomQntData> out;
    ASSERT_EQ(manager.calculateRooms(ids, out, CString()), Korv::eOk);
    ASSERT_EQ(out.GetSize(), 1);
    const QzRoomQntTypeData* kind1 = roomtest::kindIn(out[0], 1);
    ASSERT_NE(kind1, nullptr);
    ASSERT_EQ(kind1->objects.GetSize(), 4) << "the stored wall is not listed twice";
    const QzRoomQntEntityData& carried = kind1->objects[0];
    EXPECT_EQ(carried.object, walls[0]);
    EXPECT_EQ(carried.name, CString(L"Giebelwand"));
    ASSERT_EQ(carried.surfaces.GetSize(), 2) << "the subtracted sub-area is left out";
    EXPECT_EQ(carried.surfaces[1].number, 7);
    EXPECT_FALSE(carried.surfaces[1].wholeObject);
    CString second;
    second.Format(L"%s2_", roomtest::moduleText(8054).GetString());
    EXPECT_EQ(kind1->objects[1].name.Left(second.GetLength()), second) << "numbering goes on after the stored wall";
}

TEST_F(RoomRunTest, RoomTakeOffReadFromAStoredCalculationKeepsTheRangesKinds) {
    const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
    QzArray<ZevaQntSubEntity> subEntities;
    subEntities.Add(storedSubEntity(walls[0], 1, 1, L"Wand1"));
    subEntities.Add(storedSubEntity(walls[0], 1, 1, L"Wand1")); // a repeat is listed once
    subEntities.Add(storedSubEntity(slab, 2, 1, L"Decke1"));
    subEntities.Add(storedSubEntity(roof, 3, 1, L"Dach1"));
    subEntities.Add(storedSubEntity(room1, 4, 14, L"Boden"));
    QzArray<ZevaQntRoom> rooms;
    rooms.Add(storedRoom(room1, subEntities));
    rooms.Add(storedRoom(KvDbObjectId(), {})); // a room that does not open is left out
    storeCalculation(L"Wandflaechen", 0x1 | 0x4, rooms, {});

    RunManager manager;
    QzArray<QzRoomQntData> out;
    ASSERT_EQ(manager.calculateRooms(KvDbObjectIdArray(), out, CString(L"Wandflaechen")), Korv::eOk);
    ASSERT_EQ(out.GetSize(), 1);
    ASSERT_EQ(out[0].kinds.GetSize(), 2) << "kinds 2 and 4 are not in the range";
    EXPECT_EQ(out[0].kinds[0].kind, 1);
    EXPECT_EQ(out[0].kinds[0].objects.GetSize(), 1);
    EXPECT_EQ(out[0].kinds[1].kind, 3);
    EXPECT_EQ(out[0].kinds[1].objects[0].name, CString(L"Dach1"));
    EXPECT_TRUE(manager.measuredNothing());

    QzArray<QzRoomQntData> none;
    ASSERT_EQ(manager.calculateRooms(KvDbObjectIdArray(), none, CString(L"Gibt es nicht")), Korv::eOk);
    EXPECT_EQ(none.GetSize(), 0);
}

} // namespace
