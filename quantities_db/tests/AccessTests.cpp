// Field access of area rooms, their record and the quantity records.
#include <functional>
#include <typeinfo>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {
using AccessTest = QntTest;
}

TEST_F(AccessTest, UsageTypeAndDivisionRememberThePreviousValueOnce) {
    ZevaDbAreaRoom room;
    room.setUsageType(L"A");
    room.setUsageType(L"B");
    EXPECT_EQ(std::wstring(room.lastUsageType().GetString()), L"A");
    EXPECT_EQ(std::wstring(room.lastUsageType().GetString()), L"B");
    EXPECT_EQ(std::wstring(room.lastUsageType().GetString()), L"B");
    room.setNFADivision(L"NF 1");
    EXPECT_EQ(std::wstring(room.lastNFADivision().GetString()), L"");
    EXPECT_EQ(std::wstring(room.lastNFADivision().GetString()), L"NF 1");

    ASSERT_EQ(room.setLevel(L"OG"), Korv::eOk);
    EXPECT_EQ(room.level(), L"OG") << "a given text is kept without asking";
    KvArray<KvDbObjectId> walls;
    walls.append(db->modelSpaceId());
    QzArray<KvDbHandle> handles;
    handles.Add(KvDbHandle(0x33));
    QzArray<QzArray<KvDbHandle>> paths;
    paths.Add(QzArray<KvDbHandle>());
    room.setRoomWalls(walls, handles, paths);
    room.setRoomWallsHandles();
    ASSERT_EQ(room.getRoomWallsHandles().GetSize(), 1);
    EXPECT_EQ(room.getRoomWallsHandles()[0], db->modelSpaceId().handle());
    QzArray<QzDbObjectId> full;
    ASSERT_EQ(room.getRoomWalls(full).GetSize(), 1);
    EXPECT_TRUE(full[0] == QzDbObjectId(db->modelSpaceId(), KvDbHandle(0x33), QzArray<KvDbHandle>()));
}

TEST_F(AccessTest, RecordSettersAlwaysMarkTheirBitAndSomeFieldsHaveNone) {
    JnDbAreaRoomData data;
    struct Case {
        std::function<void(JnDbAreaRoomData&)> set;
        uint64_t bit;
    };
    const Case cases[] = {
        {[](JnDbAreaRoomData& d) { d.setRoomNo(L""); }, 0x1},
        {[](JnDbAreaRoomData& d) { d.setUsageType(L"x"); }, 0x20},
        {[](JnDbAreaRoomData& d) { d.setStyleId(KvDbObjectId()); }, 0x40000},
        {[](JnDbAreaRoomData& d) { d.setLevel(L"EG"); }, 0x100000},
        {[](JnDbAreaRoomData& d) { d.setConsiderBoundSpaces(false); }, 0x8000000},
        {[](JnDbAreaRoomData& d) { d.setFreeAttributes(QzArray<JnDbAreaRoomData::FreeAttr>()); }, 0x10000},
        {[](JnDbAreaRoomData& d) { d.setArea(12.5); }, 0},
        {[](JnDbAreaRoomData& d) { d.setLivingArea(10); }, 0},
        {[](JnDbAreaRoomData& d) { d.setStoryIndex(2); }, 0},
    };
    for (const Case& c : cases) {
        data.resetModifiedFlag();
        c.set(data);
        EXPECT_EQ(data.state(), c.bit);
        c.set(data);
        EXPECT_EQ(data.state(), c.bit) << "the same value again still marks";
    }
}

TEST_F(AccessTest, SubAreaFlagsSettersAndComparison) {
    QzQntSubAreaData sub;
    EXPECT_EQ(sub.vobAreaArray().GetSize(), 1);
    EXPECT_FALSE(sub.vobArea(5)) << "entry 0 for an invalid index";
    sub.setVobArea(true, 0);
    EXPECT_EQ(sub.state(), 0x4u);
    sub.resetModifiedFlag();
    sub.setVobArea(true, 0);
    sub.setVobArea(true, 1);
    EXPECT_EQ(sub.state(), 0u);
    EXPECT_FALSE(sub.setVobAreaLength(0));
    EXPECT_EQ(sub.state(), 0u);
    EXPECT_TRUE(sub.setVobAreaLength(3));
    EXPECT_EQ(sub.vobAreaArray().GetSize(), 3);
    EXPECT_EQ(sub.state(), 0x4u);
    sub.resetModifiedFlag();
    sub.setSurface(L"Wand");
    sub.resetModifiedFlag();
    sub.setSurface(L"Wand");
    EXPECT_EQ(sub.state(), 0u);
    sub.setSurface(L"WAND");
    EXPECT_EQ(sub.state(), 0x40u);

    QzQntSubAreaData a, b;
    EXPECT_TRUE(a == b) << "neither has quantities";
    a.setName(L"one");
    b.setName(L"two");
    EXPECT_TRUE(a == b) << "names are not compared";
    ASSERT_EQ(a.init(5), Korv::eOk);
    EXPECT_FALSE(a == b) << "one has quantities, the other not";
    EXPECT_FALSE(b == a);
    ASSERT_EQ(b.init(4), Korv::eOk);
    EXPECT_EQ(b.quantities(), nullptr);
    EXPECT_EQ(b.type(), 3);
    EXPECT_EQ(b.state(), 0u);
    ASSERT_EQ(b.init(1), Korv::eOk);
    EXPECT_TRUE(a == b);
}

// The kinds are filed with every sub-area: each name keeps its filed number, and a fresh
// sub-area of a kind holds the quantities record of that kind. Kind 1 is the door of a wall
// everywhere else, but a fresh sub-area of kind 1 holds a wall record, as the wall itself does.
TEST_F(AccessTest, EachSubAreaKindKeepsItsFiledNumberAndItsRecordClass) {
    struct Row {
        zeva::SubAreaKind kind;
        int filed;
        const std::type_info* record; // nullptr: the kind has no record of its own
    };
    const Row rows[] = {
        {zeva::kSubAreaNone, 0, nullptr},
        {zeva::kSubAreaDoor, 1, &typeid(QzQntWallData)},
        {zeva::kSubAreaOpening, 2, &typeid(QzQntOpeningData)},
        {zeva::kSubAreaWindow, 3, &typeid(QzQntWindowData)},
        {zeva::kSubAreaPolyline, 4, nullptr},
        {zeva::kSubAreaWall, 5, &typeid(QzQntWallData)},
        {zeva::kSubAreaBeam, 6, &typeid(QzQntBeamData)},
        {zeva::kSubAreaColumn, 7, &typeid(QzQntColumnData)},
        {zeva::kSubAreaSlab, 8, &typeid(QzQntSlabData)},
        {zeva::kSubAreaRoof, 9, &typeid(QzQntRoofData)},
        {zeva::kSubAreaWindowAssembly, 10, nullptr},
        {zeva::kSubAreaMassElement, 11, nullptr},
        {zeva::kSubAreaRoom, 12, nullptr},
        {zeva::kSubAreaRoofSlab, 15, &typeid(QzQntRoofSlabData)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.filed);
        EXPECT_EQ(static_cast<int>(row.kind), row.filed);
        QzQntSubAreaData sub;
        ASSERT_EQ(sub.init(row.kind), Korv::eOk);
        EXPECT_EQ(sub.subEntity(), zeva::kSubAreaNone) << "a fresh sub-area has no kind until it is set";
        if (row.record == nullptr) {
            EXPECT_EQ(sub.quantities(), nullptr);
        } else {
            ASSERT_NE(sub.quantities(), nullptr);
            EXPECT_TRUE(typeid(*sub.quantities()) == *row.record) << typeid(*sub.quantities()).name();
        }
    }
}

TEST_F(AccessTest, QuantityRecordsOwnDeepCopiesOfTheirQuantities) {
    QzQntEntityData entity;
    QzQntWallData wall;
    wall.intQntId = 3;
    entity.setQuantities(&wall);
    EXPECT_NE(entity.quantities(), &wall) << "a clone is stored";
    EXPECT_EQ(entity.state(), 0x2u);
    entity.resetModifiedFlag();
    entity.setQuantities(nullptr);
    EXPECT_EQ(entity.quantities(), nullptr);
    EXPECT_EQ(entity.state(), 0u);
    entity.setIntQntId(7);
    ASSERT_NE(entity.quantities(), nullptr);
    const QzQuantitiesData* made = entity.quantities();
    entity.setIntQntId(7);
    EXPECT_EQ(entity.quantities(), made);
    entity.setIntQntId(8);
    EXPECT_EQ(entity.quantities()->intQntId, 8u);

    QzQntEntityData copy(entity);
    ASSERT_NE(copy.quantities(), entity.quantities());
    copy.quantities()->intQntId = 99;
    EXPECT_EQ(entity.quantities()->intQntId, 8u);

    // Main identifiers go to the first sub-area's quantities of walls only; no sub-area is no fault.
    entity.setType(QzQntEntityType::kWall);
    entity.addMainId(5);
    QzQntSubAreaData sub;
    ASSERT_EQ(sub.init(1), Korv::eOk);
    entity.addSubArea(sub);
    entity.addMainId(5);
    ASSERT_NE(entity.subAreaArray()[0].quantities(), nullptr);
    EXPECT_EQ(entity.subAreaArray()[0].quantities()->mainIds.GetSize(), 1);
    entity.setType(QzQntEntityType::kWindow);
    entity.addMainId(6);
    EXPECT_EQ(entity.subAreaArray()[0].quantities()->mainIds.GetSize(), 1);

    QzQntSubAreaData typeTwo;
    typeTwo.setType(2);
    QzArray<QzQntSubAreaData> list;
    list.Add(typeTwo);
    entity.setSubAreaArray(list);
    entity.resetModifiedFlag();
    entity.removeAt(0);
    EXPECT_EQ(entity.subAreaArray().GetSize(), 1);
    EXPECT_EQ(entity.state(), 0u);
    entity.setSubAreaArray(QzArray<QzQntSubAreaData>());
    entity.addSubArea(sub);
    entity.resetModifiedFlag();
    entity.removeAt(0);
    EXPECT_EQ(entity.subAreaArray().GetSize(), 0);
    EXPECT_EQ(entity.state(), 0x4u);

    QzQntSubEntityData face;
    face.setNumber(1);
    EXPECT_EQ(face.state(), 0u) << "the same value sets nothing";
    face.setNumber(2);
    face.setCalculationType(2);
    EXPECT_EQ(face.state(), 0x8000u | 0x2000u);
}

TEST_F(AccessTest, RoomsOnACategoryAreAppendedAndAskingForAnotherKeyChangesNothing) {
    auto* floor = new ZevaDbFloorArea;
    KvArray<KvDbObjectId> rooms;
    rooms.append(db->modelSpaceId());
    floor->setRoomsOnCategory(L"NUF 1", rooms);
    KvDbObjectId id = add(floor);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
    auto* area = ZevaDbFloorArea::cast(obj);
    KvArray<KvDbObjectId> out;
    area->getRoomsOnCategory(L"NUF 1", out);
    EXPECT_EQ(out.length(), 1);
    area->getRoomsOnCategory(L"VF", out);
    EXPECT_EQ(out.length(), 1) << "appended to, never cleared";
    EXPECT_EQ(area->categoryCount(), 1) << "a floor area opened for read is not changed";
    obj->close();
}
