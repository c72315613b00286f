// Named room calculations in the drawing: the selection list of room groups and rooms,
// the range a calculation without one reads, storing rooms with their surfaces, the
// user's renamed surface kept through a save, a reopen and a new run, the rooms the
// refurbishment settings leave out of the selection, a calculation falling back to the
// standard range, a wall of a stored room erased since; and room groups marking and
// testing their rooms.
#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "RoomCalcTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include <string>
#include <vector>

namespace {

using Selection = JnDbQntRoomCalculationData::QzQntRoomSelectionData;

struct StoredRoomTest : RoomCalcTest {
    RoomManagerUnderTest manager;
    // Three walled boxes 4 x 4 at x = 0, 20 and 40; their rooms around (2, 2), (22, 2), (42, 2).
    void buildBoxes() {
        std::string scene = "units metres\n";
        for (int x : {0, 20, 40}) {
            const std::string a = std::to_string(x), b = std::to_string(x + 4);
            scene += "wall " + a + " 0 " + b + " 0 0.2 2.5\n" + "wall " + b + " 0 " + b + " 4 0.2 2.5\n" + "wall " + b +
                     " 4 " + a + " 4 0.2 2.5\n" + "wall " + a + " 4 " + a + " 0 0.2 2.5\n";
        }
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    }
    void buildTakeOffHouse() {
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(db.get(), qnttest::sceneText("house-takeoff.scene"), result), Korv::eOk)
            << result.error;
    }
    KvDbObjectId group(const wchar_t* number, std::initializer_list<KvDbObjectId> rooms) {
        auto* g = new ZevaDbRoomGroup();
        g->setRoomGroupNumber(number);
        QzArray<JnDbAreaRoomGroupData::SubRoom> members;
        for (const KvDbObjectId& room : rooms) {
            JnDbAreaRoomGroupData::SubRoom member;
            member.roomId = room;
            member.handle = room.handle();
            members.Add(member);
        }
        g->setSubRooms(members);
        return add(g);
    }
    // A new calculation data record named `name` of a range that measures the walls, with
    // the one room; the range id is handed out.
    JnDbQntRoomCalculationData wallCalculation(const wchar_t* name, const QzQntRoomData& room, KvDbObjectId& rangeId) {
        JnDbQntRoomCalculationData data;
        EXPECT_EQ(manager.getRoomCalculationData(KvDbObjectId(), data), Korv::eOk);
        data.setSelection(data.selection());
        data.setName(name);
        auto* range = new ZevaDbRoomRange();
        range->setRange(0x1);
        EXPECT_EQ(ZevaDictRoomRange(db.get()).addNewRecord(L"Waende", range, rangeId), Korv::eOk);
        data.setRangeId(rangeId);
        QzArray<QzQntRoomData> rooms;
        rooms.Add(room);
        data.setRooms(rooms);
        return data;
    }
    void classify(const KvDbObjectId& room, ZevaDbAreaRoom::RefurbishClassification value) {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, room, KvDb::kForWrite), Korv::eOk);
        r->setRefurbishClassification(value);
        r->close();
    }
};

TEST_F(StoredRoomTest, SelectionListOfANewCalculation) {
    buildBoxes();
    const KvDbObjectId r1 = addRoom(2, 2, L"2"), r2 = addRoom(22, 2, L"10"), r3 = addRoom(42, 2, L"1");
    group(L"G2", {r1});
    group(L"G1", {r2, r3});
    JnDbQntRoomCalculationData data;
    ASSERT_EQ(manager.getRoomCalculationData(KvDbObjectId(), data), Korv::eOk);
    const QzArray<Selection>& list = data.selection();
    ASSERT_EQ(list.GetSize(), 5);
    const wchar_t* order[5] = {L"G1", L"G2", L"1", L"10", L"2"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list[i].text1, CString(order[i])) << i;
        EXPECT_EQ(list[i].number, i < 2 ? 1 : 0);
        EXPECT_TRUE(list[i].selected);
    }
    EXPECT_EQ(data.state(), 0u);
    bool all = true;
    EXPECT_EQ(manager.getAllRoomsSelected(KvDbObjectId(), all), Korv::eBadInput);
    EXPECT_FALSE(all);
}

TEST_F(StoredRoomTest, RangeAndRoomsOfAStoredCalculation) {
    buildTakeOffHouse();
    const QzDbObjectId room(addRoom(5, 4), KvDbHandle(), QzArray<KvDbHandle>());
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    ASSERT_EQ(manager.prepareRoomContext(room), Korv::eOk);
    QzQntRoomData measured;
    measured.room = room;
    ASSERT_EQ(manager.collectRoomSubEntities(room, 0x1, measured.faces), Korv::eOk);
    ASSERT_EQ(measured.faces.GetSize(), 4);
    measured.faces[1].setDescription(L"Eigene Wand");
    measured.faces[1].setDescriptionState(1);

    KvDbObjectId rangeId;
    JnDbQntRoomCalculationData data = wallCalculation(L"EG", measured, rangeId);
    ASSERT_EQ(data.selection().GetSize(), 1);
    const QzArray<QzQntRoomData> rooms = data.rooms();
    ASSERT_TRUE(manager.saveRoomCalculation(data));
    ZevaDictRoomCalculation dictionary(db.get());
    KvDbObjectId id = dictionary.getAt(L"EG");
    ASSERT_FALSE(id.isNull());

    JnDbQntRoomCalculationData read;
    ASSERT_EQ(manager.getRoomCalculationData(id, read), Korv::eOk);
    EXPECT_EQ(read.rangeId(), rangeId);

    saveAndReopen();
    RoomManagerUnderTest again;
    id = ZevaDictRoomCalculation(db.get()).getAt(L"EG");
    ZevaDbQntRoomCalculation* stored = nullptr;
    ASSERT_EQ(ZevaDbQntRoomCalculation::open(stored, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(stored->roomsArray().GetSize(), 1);
    const QzArray<ZevaQntSubEntity>& subs = stored->roomsArray()[0].subEntityArray();
    ASSERT_EQ(subs.GetSize(), 4);
    // The walls run round the room from its south-west corner: south, east, north, west; each
    // holds its whole surface and its openings (the south opening, the east window, the north
    // door, the west wall's two windows, each stored).
    const int subAreas[4] = {2, 2, 2, 3};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(subs[k].subAreaArray().GetSize(), subAreas[k]) << k;
    stored->close();

    // A new run keeps the renamed surface.
    JnDbQntRoomCalculationData result;
    ASSERT_EQ(again.collectRoomsOfCalculation(id, result), Korv::eOk);
    ASSERT_EQ(result.rooms().GetSize(), 1);
    bool kept = false;
    for (INT_PTR i = 0; i < result.rooms()[0].faces.GetSize(); ++i)
        kept = kept || result.rooms()[0].faces[i].description() == CString(L"Eigene Wand");
    EXPECT_TRUE(kept);

    // Changing the range and the rooms in one save stores no rooms.
    JnDbQntRoomCalculationData change;
    ASSERT_EQ(again.getRoomCalculationData(id, change), Korv::eOk);
    change.setName(L"EG");
    change.setRangeId(KvDbObjectId());
    change.setRooms(rooms);
    ASSERT_TRUE(again.saveRoomCalculation(change));
    ASSERT_EQ(ZevaDbQntRoomCalculation::open(stored, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(stored->roomsArray().GetSize(), 0);
    stored->close();
    // A calculation without a range reads the standard room range.
    JnDbQntRoomCalculationData without;
    ASSERT_EQ(again.getRoomCalculationData(id, without), Korv::eOk);
    EXPECT_EQ(without.rangeId(), ZevaDictRoomRange::getStandardStyle(db.get()));
}

// A room surface whose record lists three quantity numbers (three equal windows merged, say)
// is filed as three surfaces, one number each and otherwise alike, and reads back so from the
// saved drawing; a curtain wall listing three numbers stands for one object and stays one.
TEST_F(StoredRoomTest, ASurfaceListingThreeNumbersIsStoredAsThree) {
    buildBoxes();
    const QzDbObjectId room(addRoom(2, 2), KvDbHandle(), QzArray<KvDbHandle>());
    auto surface = [](QzQntEntityType type, const wchar_t* name) {
        QzQntWallData q;
        q.area = 2.0;
        for (unsigned n : {3u, 5u, 8u}) q.mainIds.Add(n);
        QzQntSubEntityData record;
        record.setType(type);
        record.setDescription(name);
        record.setQuantities(&q);
        return record;
    };
    QzQntRoomData measured;
    measured.room = room;
    measured.faces.Add(surface(QzQntEntityType::kWall, L"Wand"));
    measured.faces.Add(surface(QzQntEntityType::kCurtainWall, L"Fassade"));
    KvDbObjectId rangeId;
    JnDbQntRoomCalculationData data = wallCalculation(L"OG", measured, rangeId);
    ASSERT_TRUE(manager.saveRoomCalculation(data));

    saveAndReopen("three-numbers.dwg");
    const KvDbObjectId id = ZevaDictRoomCalculation(db.get()).getAt(L"OG");
    ZevaDbQntRoomCalculation* stored = nullptr;
    ASSERT_EQ(ZevaDbQntRoomCalculation::open(stored, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(stored->roomsArray().GetSize(), 1);
    const QzArray<ZevaQntSubEntity> subs = stored->roomsArray()[0].subEntityArray();
    stored->close();
    ASSERT_EQ(subs.GetSize(), 4);
    const unsigned numbers[] = {3, 5, 8};
    for (INT_PTR i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(subs[i].entityType(), QzQntEntityType::kWall);
        EXPECT_EQ(subs[i].name(), CString(L"Wand"));
        ASSERT_EQ(subs[i].mainIds().GetSize(), 1);
        EXPECT_EQ(subs[i].mainIds()[0], numbers[i]);
    }
    EXPECT_EQ(subs[3].entityType(), QzQntEntityType::kCurtainWall);
    EXPECT_EQ(subs[3].name(), CString(L"Fassade"));
}

TEST_F(StoredRoomTest, RoomGroupsMarkAndTestTheirRooms) {
    buildBoxes();
    const KvDbObjectId r1 = addRoom(2, 2, L"1"), r2 = addRoom(22, 2, L"2"), other = addRoom(42, 2, L"3");
    classify(r1, ZevaDbAreaRoom::kRefurbishClass1);
    classify(r2, ZevaDbAreaRoom::kRefurbishClass1);
    const KvDbObjectId inner = group(L"G1", {r1, r2});
    const KvDbObjectId outer = group(L"G2", {inner});
    for (const KvDbObjectId& g : {inner, outer}) {
        ZevaDbRoomGroup* open = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(open, g, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(manager.roomGroupMatchesRefurbishClassification(open, true, CString()));
        EXPECT_FALSE(manager.roomGroupMatchesRefurbishClassification(open, false, CString()));
        open->close();
    }
    // A member in a drawing that cannot be found counts as matching.
    auto* lost = new ZevaDbRoomGroup();
    JnDbAreaRoomGroupData::SubRoom away;
    away.xrefName = L"C:\\nowhere\\lost.dwg";
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    members.Add(away);
    lost->setSubRooms(members);
    const KvDbObjectId lostId = add(lost);
    ZevaDbRoomGroup* open = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(open, lostId, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(manager.roomGroupMatchesRefurbishClassification(open, false, CString()));
    open->close();

    QzArray<RoomCalcManager::JnRoomEntry> entries;
    for (const KvDbObjectId& r : {r1, other}) {
        RoomCalcManager::JnRoomEntry entry;
        entry.room = QzDbObjectId(r, KvDbHandle(), QzArray<KvDbHandle>());
        entries.Add(entry);
    }
    EXPECT_EQ(manager.markRoomsOfRoomGroup(inner, entries, true), Korv::eOk);
    EXPECT_TRUE(entries[0].selected);
    EXPECT_FALSE(entries[1].selected);
    QzArray<RoomCalcManager::JnRoomEntry> strangers;
    strangers.Add(entries[1]);
    EXPECT_EQ(manager.markRoomsOfRoomGroup(inner, strangers, true), Korv::eOk);
    EXPECT_FALSE(strangers[0].selected);
    EXPECT_EQ(manager.markRoomsOfRoomGroup(KvDbObjectId(), strangers, true), Korv::eNothingThere);
}

TEST_F(StoredRoomTest, TheServiceAnswersTheFloorFinishesOfAGroupsRooms) {
    buildBoxes();
    const KvDbObjectId r1 = addRoom(2, 2, L"1"), r2 = addRoom(22, 2, L"2"), r3 = addRoom(42, 2, L"3");
    const wchar_t* finishes[] = {L"Parkett", L"Fliesen", L""};
    int i = 0;
    for (const KvDbObjectId& r : {r1, r2, r3}) {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, r, KvDb::kForWrite), Korv::eOk);
        room->setFloorFinish(finishes[i++]);
        room->close();
    }
    const KvDbObjectId inner = group(L"G1", {r2, r3});
    const KvDbObjectId outer = group(L"G2", {r1, inner});
    JnDbQntCalculationManager& service = manager;
    QzArray<CString> got;
    got.Add(L"left over");
    ASSERT_EQ(service.getRoomGroupFloorFinishes(outer, got), Korv::eOk);
    ASSERT_EQ(got.GetSize(), 3) << "the nested group's rooms in its place";
    EXPECT_EQ(got[0], CString(L"Parkett"));
    EXPECT_EQ(got[1], CString(L"Fliesen"));
    EXPECT_EQ(got[2], CString());
    // A member in a drawing that cannot be read keeps its place.
    auto* far = new ZevaDbRoomGroup();
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    JnDbAreaRoomGroupData::SubRoom away;
    away.xrefName = L"C:\\nowhere\\lost.dwg";
    members.Add(away);
    JnDbAreaRoomGroupData::SubRoom here;
    here.roomId = r1;
    here.handle = r1.handle();
    members.Add(here);
    far->setSubRooms(members);
    ASSERT_EQ(service.getRoomGroupFloorFinishes(add(far), got), Korv::eOk);
    ASSERT_EQ(got.GetSize(), 2);
    EXPECT_EQ(got[0], CString());
    EXPECT_EQ(got[1], CString(L"Parkett"));
    EXPECT_EQ(service.getRoomGroupFloorFinishes(KvDbObjectId(), got), Korv::eBadInput);
    EXPECT_EQ(got.GetSize(), 0);
    EXPECT_EQ(service.getRoomGroupFloorFinishes(r1, got), Korv::eNothingThere) << "a room is no group";
}

TEST_F(StoredRoomTest, TheFloorFinishTestLeavesOutRoomsAndGroupsByRefurbishment) {
    buildBoxes();
    const KvDbObjectId fresh1 = addRoom(2, 2, L"1"), fresh2 = addRoom(22, 2, L"2"), kept = addRoom(42, 2, L"3");
    classify(fresh1, ZevaDbAreaRoom::kRefurbishClass1);
    classify(fresh2, ZevaDbAreaRoom::kRefurbishClass1);
    classify(kept, ZevaDbAreaRoom::kRefurbishClass2);
    const KvDbObjectId allNew = group(L"G1", {fresh1, fresh2}), nested = group(L"G2", {allNew});
    const KvDbObjectId mixed = group(L"G3", {fresh1, kept}), empty = group(L"G4", {});
    JnDbQntCalculationManager& service = manager;
    struct Case {
        const char* name;
        KvDbObjectId object;
        bool ignoreDemolished, leftOut;
    } cases[] = {
        {"room of class 1, ignoring", fresh1, true, true},
        {"room of class 1", fresh1, false, false},
        {"room of class 2", kept, false, true},
        {"room of class 2, ignoring", kept, true, false},
        {"group of class-1 rooms, ignoring", allNew, true, true},
        {"the same group", allNew, false, false},
        {"a group holding that group", nested, true, true},
        {"mixed group, ignoring", mixed, true, false},
        {"mixed group", mixed, false, false},
        {"group without rooms", empty, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvDbObject* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, c.object, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(service.getRoomSurfacesForFloorFinish(object, c.ignoreDemolished, CString()), c.leftOut);
        object->close();
    }
    EXPECT_FALSE(service.getRoomSurfacesForFloorFinish(nullptr, true, CString()));
}

TEST_F(StoredRoomTest, ASecondRunAfterTheRoomsWereStoredGivesTheSameAreas) {
    // The walls carry no quantity number here, the floor slab and the roof do.
    buildTakeOffHouse();
    addRoom(5, 4);
    JnDbQntRoomCalculationData data;
    ASSERT_EQ(manager.getRoomCalculationData(KvDbObjectId(), data), Korv::eOk);
    data.setName(L"EG");
    data.setSelection(data.selection());
    auto* range = new ZevaDbRoomRange();
    range->setRange(0xF);
    KvDbObjectId rangeId;
    ASSERT_EQ(ZevaDictRoomRange(db.get()).addNewRecord(L"Alles", range, rangeId), Korv::eOk);
    data.setRangeId(rangeId);
    ASSERT_TRUE(manager.saveRoomCalculation(data));
    const KvDbObjectId id = ZevaDictRoomCalculation(db.get()).getAt(L"EG");
    auto areaOf = [](const QzQntSubEntityData& face) {
        if (const auto* wall = dynamic_cast<const QzQntWallData*>(face.quantities())) return wall->area;
        if (const auto* slab = dynamic_cast<const QzQntSlabData*>(face.quantities())) return slab->area;
        if (const auto* pline = dynamic_cast<const QzQntPLineData*>(face.quantities())) return pline->area;
        return -1.0;
    };
    auto wholeSurfaces = [](const QzQntSubEntityData& face) {
        int n = 0;
        for (INT_PTR k = 0; k < face.subAreaArray().GetSize(); ++k)
            if (face.subAreaArray()[k].name() == roomtest::moduleText(2004)) ++n;
        return n;
    };

    JnDbQntRoomCalculationData first;
    ASSERT_EQ(manager.collectRoomsOfCalculation(id, first), Korv::eOk);
    ASSERT_EQ(first.rooms().GetSize(), 1);
    const QzArray<QzQntSubEntityData>& measured = first.rooms()[0].faces;
    ASSERT_EQ(measured.GetSize(), 7) << "four walls, slab, roof, the room's floor";
    for (INT_PTR f = 0; f < 4; ++f) ASSERT_EQ(measured[f].quantities()->mainIds.GetSize(), 0) << f;
    // Each run's rooms stored, then calculated again: the same surfaces, each wall's whole
    // surface once.
    QzArray<QzQntRoomData> rooms = first.rooms();
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        JnDbQntRoomCalculationData save;
        ASSERT_EQ(manager.getRoomCalculationData(id, save), Korv::eOk);
        save.setName(L"EG");
        save.setRooms(rooms);
        ASSERT_TRUE(manager.saveRoomCalculation(save));
        JnDbQntRoomCalculationData again;
        ASSERT_EQ(manager.collectRoomsOfCalculation(id, again), Korv::eOk);
        ASSERT_EQ(again.rooms().GetSize(), 1);
        const QzArray<QzQntSubEntityData>& faces = again.rooms()[0].faces;
        ASSERT_EQ(faces.GetSize(), measured.GetSize());
        for (INT_PTR f = 0; f < faces.GetSize(); ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(faces[f].entityId(), measured[f].entityId());
            EXPECT_NEAR(areaOf(faces[f]), areaOf(measured[f]), 1e-9);
            if (faces[f].type() == QzQntEntityType::kWall) {
                EXPECT_EQ(wholeSurfaces(faces[f]), 1);
            }
        }
        rooms = again.rooms();
    }
}

TEST_F(StoredRoomTest, TheSelectionLeavesOutTheRoomsTheRefurbishmentSettingsDrop) {
    buildBoxes();
    const KvDbObjectId first = addRoom(2, 2, L"1"), second = addRoom(22, 2, L"2");
    classify(first, ZevaDbAreaRoom::kRefurbishClass1);
    classify(second, ZevaDbAreaRoom::kRefurbishClass2);
    group(L"G1", {first});
    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    const struct {
        bool consider, ignoreDemolished;
        std::vector<std::wstring> numbers;
    } cases[] = {
        {true, true, {L"2"}},               // class 1 is dropped, and the group of it alone
        {true, false, {L"G1", L"1"}},       // class 2 is dropped
        {false, true, {L"G1", L"1", L"2"}}, // refurbishment not considered: everything
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.consider) + std::to_string(c.ignoreDemolished));
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setConsiderRFBToRMM(c.consider);
        vars->setIgnoreDemolishedToRMM(c.ignoreDemolished);
        vars->close();
        JnDbQntRoomCalculationData data;
        ASSERT_EQ(manager.getRoomCalculationData(KvDbObjectId(), data), Korv::eOk);
        std::vector<std::wstring> numbers;
        for (INT_PTR i = 0; i < data.selection().GetSize(); ++i)
            numbers.push_back(data.selection()[i].text1.GetString());
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(StoredRoomTest, ACalculationWithoutARangeMeasuresTheStandardRangesSurfaces) {
    buildTakeOffHouse();
    addRoom(5, 4);
    JnDbQntRoomCalculationData data;
    ASSERT_EQ(manager.getRoomCalculationData(KvDbObjectId(), data), Korv::eOk);
    data.setName(L"EG");
    data.setSelection(data.selection());
    ASSERT_TRUE(manager.saveRoomCalculation(data));
    const KvDbObjectId id = ZevaDictRoomCalculation(db.get()).getAt(L"EG");
    {
        ZevaDbQntRoomCalculation* stored = nullptr;
        ASSERT_EQ(ZevaDbQntRoomCalculation::open(stored, id, KvDb::kForRead), Korv::eOk);
        ZevaDbRoomRange* range = nullptr;
        ASSERT_EQ(ZevaDbRoomRange::open(range, stored->rangeId(), KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(range->range(), 0x3F) << "the standard range retains every group";
        range->close();
        stored->close();
    }
    JnDbQntRoomCalculationData first;
    ASSERT_EQ(manager.collectRoomsOfCalculation(id, first), Korv::eOk);
    ASSERT_EQ(first.rooms().GetSize(), 1);
    const INT_PTR measured = first.rooms()[0].faces.GetSize();
    ASSERT_EQ(measured, 7) << "four walls, slab, roof, the room's floor";
    // The stored room is measured again under the standard range: every surface comes back.
    JnDbQntRoomCalculationData save;
    ASSERT_EQ(manager.getRoomCalculationData(id, save), Korv::eOk);
    save.setName(L"EG");
    save.setRooms(first.rooms());
    ASSERT_TRUE(manager.saveRoomCalculation(save));
    JnDbQntRoomCalculationData again;
    ASSERT_EQ(manager.collectRoomsOfCalculation(id, again), Korv::eOk);
    ASSERT_EQ(again.rooms().GetSize(), 1);
    EXPECT_EQ(again.rooms()[0].faces.GetSize(), measured);

    // A wall of the stored room erased since: the run measures the rest and leaves the
    // drawing as it is.
    const KvDbObjectId erased = first.rooms()[0].faces[0].entityId().getId();
    {
        KvDbObjectPointer<KvDbObject> wall(erased, KvDb::kForWrite);
        ASSERT_EQ(wall.openStatus(), Korv::eOk);
        ASSERT_EQ(wall->erase(), Korv::eOk);
    }
    const int entities = entityCount();
    JnDbQntRoomCalculationData afterErase;
    EXPECT_EQ(manager.collectRoomsOfCalculation(id, afterErase), Korv::eOk);
    ASSERT_EQ(afterErase.rooms().GetSize(), 1);
    for (INT_PTR f = 0; f < afterErase.rooms()[0].faces.GetSize(); ++f)
        EXPECT_NE(afterErase.rooms()[0].faces[f].entityId().getId(), erased) << f;
    EXPECT_EQ(entityCount(), entities);
}

} // namespace
