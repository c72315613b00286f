// The room branches of the quantity output: room groups and rooms, the
// circumference parts (kind 4) and furnishing objects (kind 5) with their prices.
#include <gtest/gtest.h>

#include "OutputTestUtil.h"
#include "RoomPricesDouble.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"

// The shared helpers are used unqualified within this file only.
namespace outputroomtest {
using namespace outtest;

namespace {

using Room = JnDbQntRoomCalculationData::QzQntRoomData;

QzQntSubEntityData skirting(unsigned id, double length) {
    QzQntPLineData q;
    q.mainIds.Add(id);
    q.length = length;
    QzQntSubEntityData s;
    s.setType(QzQntEntityType::kPolyline);
    s.setRoomObjType(zeva::kRoomOutline);
    s.setDescription(L"Sockelleiste");
    s.setSurface(L"Eiche");
    s.setQuantities(&q);
    return s;
}

QzQntSubEntityData furnishing(unsigned id, const wchar_t* description) {
    QzQntBlockData q;
    q.mainIds.Add(id);
    q.description = L"Polstermöbel";
    QzQntSubEntityData s;
    s.setType(QzQntEntityType::kBlock);
    s.setRoomObjType(zeva::kRoomFurnishing);
    s.setDescription(description);
    s.setQuantities(&q);
    return s;
}

struct OutputRoomTest : OutputTest {
    KvDbObjectId living, kitchen, hall;
    void SetUp() override {
        OutputTest::SetUp();
        living = room(L"1.01", L"Wohnen");
        kitchen = room(L"1.02", L"Küche");
        hall = room(L"0.01", L"Flur");
        auto* g = new ZevaDbRoomGroup;
        g->setDescription(L"Wohnung 1");
        g->setRoomGroupNumber(L"1");
        QzArray<JnDbAreaRoomGroupData::SubRoom> members;
        for (const KvDbObjectId& id : {living, kitchen}) {
            JnDbAreaRoomGroupData::SubRoom m;
            m.roomId = id;
            m.handle = id.handle();
            members.Add(m);
        }
        g->setSubRooms(members);
        add(g);
    }
    KvDbObjectId room(const wchar_t* number, const wchar_t* name) {
        auto* r = new ZevaDbAreaRoom;
        r->setRoomNumber(number);
        r->setDescription(name);
        EXPECT_EQ(r->setLevel(L"EG"), Korv::eOk);
        return add(r);
    }
    static Room calcRoom(const KvDbObjectId& id, std::initializer_list<QzQntSubEntityData> faces = {}) {
        Room r;
        r.room = QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>());
        for (const QzQntSubEntityData& f : faces) r.faces.Add(f);
        return r;
    }
    /// The living room with a sofa and two equal skirting parts of 3200, the
    /// kitchen and the hall without anything.
    JnDbQntRoomCalculationData takeOff() {
        JnDbQntRoomCalculationData data;
        QzArray<Room> rooms;
        rooms.Add(calcRoom(living, {furnishing(101, L"2_Sofa"), skirting(201, 3200), skirting(202, 3200)}));
        rooms.Add(calcRoom(kitchen));
        rooms.Add(calcRoom(hall));
        data.setRooms(rooms);
        return data;
    }
};

TEST_F(OutputRoomTest, FurnishingListsEveryRoomByGroupWithTheUngroupedLast) {
    setStoryNaming(living, false, true);
    QzAttrNode node;
    ASSERT_EQ(out->outputRoomObject(takeOff(), 5, &node), Korv::eOk);
    EXPECT_EQ(key(&node), L"_FurnishingObjects");
    const auto groups = all(&node, L"_RoomGroup");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(str(groups[0]), L"Wohnung 1");
    EXPECT_EQ(str(at(groups[0], L"_RoomGroupNumber")), L"1");
    EXPECT_EQ(str(groups[1]), L"");
    EXPECT_EQ(str(at(groups[1], L"_RoomGroupNumber")), L"");
    const auto rooms = all(groups[0], L"_Room");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(str(rooms[0]), L"Wohnen") << "the story goes to the number only";
    EXPECT_EQ(str(at(rooms[0], L"_RoomNumber")), L"EG-1.01");
    EXPECT_EQ(rooms[0]->id().getId(), living);
    EXPECT_EQ(str(rooms[1]), L"Küche");
    EXPECT_EQ(keys(rooms[1]), L"_RoomNumber") << "a room without furnishing keeps its node";
    const auto hallRooms = all(groups[1], L"_Room");
    ASSERT_EQ(hallRooms.size(), 1u);
    EXPECT_EQ(str(hallRooms[0]), L"Flur");

    const QzAttrLeaf* sofa = at(rooms[0], L"_Name");
    EXPECT_EQ(str(sofa), L"Sofa");
    EXPECT_EQ(keys(sofa), L"_Number _ID _Notes _Description _TotalPriceCumulated");
    EXPECT_EQ(at(sofa, L"_Number")->value().iVal, 1);
    EXPECT_EQ(str(at(sofa, L"_ID")), L"101");
    EXPECT_EQ(str(at(sofa, L"_Description")), L"Polstermöbel");
    EXPECT_EQ(real(at(sofa, L"_TotalPriceCumulated")), 0.0) << "no tender export: no price";
}

TEST_F(OutputRoomTest, CircumferenceMergesEqualPartsOfRoomsThatHaveThem) {
    QzAttrNode node;
    ASSERT_EQ(out->outputRoomObject(takeOff(), 4, &node), Korv::eOk);
    EXPECT_EQ(key(&node), L"_Circumference");
    const auto groups = all(&node, L"_RoomGroup");
    ASSERT_EQ(groups.size(), 1u) << "only the living room has circumference parts";
    const auto rooms = all(groups[0], L"_Room");
    ASSERT_EQ(rooms.size(), 1u);
    const auto parts = all(rooms[0], L"_SubLength");
    ASSERT_EQ(parts.size(), 1u) << "two equal skirting parts, one row";
    const QzAttrLeaf* p = parts[0];
    EXPECT_EQ(str(p), L"Sockelleiste");
    EXPECT_EQ(keys(p), L"_Number _ID _Material _Operator _VOBLength _TotalPriceCumulated _Length");
    EXPECT_EQ(at(p, L"_Number")->value().iVal, 2);
    EXPECT_EQ(str(at(p, L"_ID")), L"201, 202");
    EXPECT_EQ(str(at(p, L"_Material")), L"Eiche");
    EXPECT_EQ(at(p, L"_VOBLength")->value().boolVal, -1);
    EXPECT_DOUBLE_EQ(real(at(p, L"_Length")), 6.4);
}

TEST_F(OutputRoomTest, PricesComeFromTheTenderExportPresentAtEachCall) {
    // The service object was made before the tender export came: it still sees it.
    testkit::RoomPricesDouble prices;
    const std::wstring price = text(1031);
    prices.surfaceSets.Add(testkit::RoomPricesDouble::set(L"Parkett", price.c_str(), L"12.50"));
    prices.surfaceSets.Add(testkit::RoomPricesDouble::set(L"Leiste", price.c_str(), L"7.5"));
    prices.surfaceSets.Add(testkit::RoomPricesDouble::set(L"Text", L"Preis", L"99"));
    const JnDbQntRoomCalculationData data = takeOff();
    {
        testkit::AttachedService<ZevaIfGaebExport> attached(L"ZevaDbVarsGaebExport", &prices);
        QzAttrNode node;
        ASSERT_EQ(out->outputRoomObject(data, 4, &node), Korv::eOk);
        const QzAttrLeaf* part = at(at(at(&node, L"_RoomGroup"), L"_Room"), L"_SubLength");
        EXPECT_DOUBLE_EQ(real(at(part, L"_TotalPriceCumulated")), 20.0);
        EXPECT_GT(prices.surfaceCalls, 0);
        EXPECT_DOUBLE_EQ(out->totalPriceCumulated(nullptr, data.rooms()[0].faces[0], nullptr), 0.0)
            << "no room, no sets";
    }
    // The module went away: no dangling service, no price.
    QzAttrNode node;
    ASSERT_EQ(out->outputRoomObject(data, 4, &node), Korv::eOk);
    const QzAttrLeaf* part = at(at(at(&node, L"_RoomGroup"), L"_Room"), L"_SubLength");
    EXPECT_EQ(real(at(part, L"_TotalPriceCumulated")), 0.0);
}

TEST_F(OutputRoomTest, RoomsThatCannotBeOpenedOrRepeatAreListedOnce) {
    JnDbQntRoomCalculationData data;
    QzArray<Room> rooms;
    rooms.Add(calcRoom(hall));
    rooms.Add(calcRoom(hall));
    rooms.Add(calcRoom(KvDbObjectId()));
    rooms.Add(calcRoom(db->modelSpaceId())); // not an area room
    data.setRooms(rooms);
    QzAttrNode node;
    ASSERT_EQ(out->outputRoomObject(data, 5, &node), Korv::eOk);
    const auto groups = all(&node, L"_RoomGroup");
    ASSERT_EQ(groups.size(), 1u);
    const auto listed = all(groups[0], L"_Room");
    ASSERT_EQ(listed.size(), 3u) << "the hall once, then the two that do not open";
    EXPECT_EQ(str(listed[0]), L"Flur");
    EXPECT_EQ(str(listed[1]), L"");
    EXPECT_EQ(str(at(listed[2], L"_RoomNumber")), L"");

    EXPECT_EQ(out->outputRoomObject(data, 5, nullptr), Korv::eBadInput);
    for (int kind : {0, 6}) {
        QzAttrNode untouched;
        EXPECT_EQ(out->outputRoomObject(takeOff(), kind, &untouched), Korv::eOk) << kind;
        EXPECT_EQ(key(&untouched), L"") << kind;
        EXPECT_EQ(untouched.childCount(), 0) << kind;
    }
}

// The room's records as the writers collect them.
struct CollectingOutput : Output {
    using Output::collectRoomSubEntities;
};

TEST_F(OutputRoomTest, EqualWindowsOfACopiedWallSurfaceStandAsOneSubArea) {
    const auto window = [](unsigned id) {
        QzQntWindowData q;
        q.mainIds.Add(id);
        q.area = 2.56;
        q.width = q.height = 1.6;
        QzQntSubAreaData sub;
        sub.setType(1);
        sub.setSubEntity(zeva::kSubAreaWindow);
        sub.setSubtract(true);
        sub.setQuantities(&q);
        return sub;
    };
    QzQntWallData wall;
    wall.mainIds.Add(301);
    wall.area = 14.13;
    QzQntSubEntityData surface;
    surface.setType(QzQntEntityType::kWall);
    surface.setRoomObjType(zeva::kRoomWalls);
    surface.setQuantities(&wall);
    QzArray<QzQntSubAreaData> subs;
    subs.Add(window(11));
    subs.Add(window(12));
    surface.setSubAreaArray(subs);
    JnDbQntRoomCalculationData data;
    QzArray<Room> rooms;
    rooms.Add(calcRoom(living, {surface}));
    data.setRooms(rooms);

    CollectingOutput output;
    JnDbQntOutputRoomCalcManagerImp::JnRoomData room;
    room.id = QzDbObjectId(living, KvDbHandle(), QzArray<KvDbHandle>());
    QzArray<QzQntSubEntityData> list;
    double reduction = -1.0;
    ASSERT_EQ(output.collectRoomSubEntities(room, data, 1, list, reduction), Korv::eOk);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(reduction, 0.0);
    ASSERT_EQ(list[0].subAreaArray().GetSize(), 1) << "one sub-area for the two equal windows";
    const QzArray<unsigned int>& ids = list[0].subAreaArray()[0].quantities()->mainIds;
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[0], 11u);
    EXPECT_EQ(ids[1], 12u);
    EXPECT_EQ(data.rooms()[0].faces[0].subAreaArray().GetSize(), 2) << "the calculation's own record is left alone";
}

TEST_F(OutputRoomTest, EveryNodeOrCellARoomWriterLosesIsTold) {
    // The circumference and furnishing branches of the take-off: two groups, a room
    // with a sofa and skirting parts, two without.
    const JnDbQntRoomCalculationData data = takeOff();
    for (int kind : {4, 5})
        EXPECT_GT(expectEveryLostCellTold(kind == 4 ? "circumference" : "furnishing",
                                          [&](QzAttrNode& n) { return out->outputRoomObject(data, kind, &n); }),
                  10)
            << kind;
}

} // namespace

} // namespace outputroomtest
