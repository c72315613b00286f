// The room context: the room's heights and planes, its walls, the slabs, roofs and
// beams around it, and the hand-over of column segments to walls.
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "RoomCalcTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "volumod/Body.h"

namespace {

// The room manager with its slab list and body map in reach of the tests.
struct ContextManager : RoomManagerUnderTest {
    using JnDbQntRoomCalculationManager::mBodyMap;
    using JnDbQntRoomCalculationManager::mSlabAreas;
};

struct RoomContextTest : RoomCalcTest {
    std::unique_ptr<ContextManager> made;
    void SetUp() override {
        RoomCalcTest::SetUp();
        made = std::make_unique<ContextManager>();
    }
    void TearDown() override {
        made.reset();
        RoomCalcTest::TearDown();
    }
    ContextManager& manager() { return *made; }
    const JnDbQntRoomCalculationManager::JnRoomContext& context() { return made->roomContext(); }
    const QzArray<JnDbQntRoomCalculationManager::JnSlabArea>& slabAreas() { return made->mSlabAreas; }

    struct OpenRoomForRead {
        explicit OpenRoomForRead(const KvDbObjectId& id) {
            EXPECT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForRead), Korv::eOk);
        }
        ~OpenRoomForRead() {
            if (room != nullptr) room->close();
        }
        ZevaDbAreaRoom* room = nullptr;
    };
    static QzDbObjectId qz(const KvDbObjectId& id) { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }
    // A slab over the rectangle from z to z + thickness.
    KvDbObjectId slab(double x0, double y0, double x1, double y1, double z, double thickness) {
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(qnttest::rectRing(x0, y0, x1, y1)), Korv::eOk);
        auto* s = new QelDbSlab;
        EXPECT_EQ(s->setOutline(outline), Korv::eOk);
        EXPECT_EQ(s->setThickness(thickness), Korv::eOk);
        EXPECT_EQ(s->setLocation(KvGePoint3d(0, 0, z)), Korv::eOk);
        return add(s);
    }
    KvDbObjectId hipRoof(double x0, double y0, double x1, double y1, double plate) {
        std::vector<KvGePoint2d> pts{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        std::vector<QelRoofEdge> edges(4);
        for (QelRoofEdge& e : edges) e.slope = M_PI / 6.0;
        auto* r = new QelDbRoof;
        EXPECT_EQ(r->set(pts, edges, plate), Korv::eOk);
        return add(r);
    }
    KvDbObjectId member(double x0, double y0, double z0, double x1, double y1, double z1, int type) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(KvGePoint3d(x0, y0, z0), KvGePoint3d(x1, y1, z1), type), Korv::eOk);
        EXPECT_EQ(m->setSection(0.2, 0.2), Korv::eOk);
        return add(m);
    }
    // Four walls 0.30 thick and `height` high on the 10 x 8 centre lines.
    KvArray<KvDbObjectId> house(double height = 2.5) {
        KvArray<KvDbObjectId> ids;
        ids.append(wall(0, 0, 10, 0, 0.3, 0.0, height));
        ids.append(wall(10, 0, 10, 8, 0.3, 0.0, height));
        ids.append(wall(10, 8, 0, 8, 0.3, 0.0, height));
        ids.append(wall(0, 8, 0, 0, 0.3, 0.0, height));
        return ids;
    }
    static bool lists(const QzArray<QzDbObjectId>& list, const KvDbObjectId& id) {
        for (int i = 0; i < list.GetSize(); ++i)
            if (list[i].getId() == id) return true;
        return false;
    }
    static double planeZ(const Volumod::Plane& p) { return -p.d() / p.normal().z; }
};

TEST_F(RoomContextTest, TheHouseRoomStandsOnItsFloorSlabUnderItsRoof) {
    buildHouse();
    const KvDbObjectId r = addRoom(5, 4);
    const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
    const KvDbObjectId floor = objectsOf(QelDbSlab::desc())[0];
    const KvDbObjectId roof = objectsOf(QelDbRoof::desc())[0];
    ASSERT_FALSE(r.isNull());
    ASSERT_EQ(manager().prepareRoomContext(qz(r)), Korv::eOk);

    EXPECT_EQ(context().room, qz(r));
    EXPECT_NEAR(context().baseElevation, 0.0, 1e-9);
    EXPECT_NEAR(context().lowestWallTop, 2.5, 1e-9);
    EXPECT_NEAR(context().highestWallTop, 2.5, 1e-9);
    EXPECT_NEAR(context().topElevation, 2.5, 1e-9);
    EXPECT_NEAR(planeZ(context().topPlane), 2.5, 1e-9);
    EXPECT_NEAR(planeZ(context().bottomPlane), 0.0, 1e-9);
    ASSERT_EQ(context().walls.GetSize(), 4);
    for (int i = 0; i < walls.length(); ++i) EXPECT_TRUE(lists(context().walls, walls[i])) << i;
    EXPECT_TRUE(lists(context().floorSlabs, floor));
    EXPECT_EQ(context().floorSlabs.GetSize(), 1);
    EXPECT_TRUE(context().ceilingSlabs.IsEmpty());
    EXPECT_TRUE(lists(context().roofs, roof));
    ASSERT_EQ(slabAreas().GetSize(), 1);
    EXPECT_FALSE(slabAreas()[0].ceiling);
    EXPECT_FALSE(context().storedWallAreaChanged);
    EXPECT_NEAR(std::fabs(context().roomOutline.ringAt(0)->area()), 9.7 * 7.7, 1e-6);

    // A second preparation reads the records already built.
    const size_t built = manager().mBodyMap.size();
    ASSERT_EQ(manager().prepareRoomContext(qz(r)), Korv::eOk);
    EXPECT_EQ(manager().mBodyMap.size(), built);
}

TEST_F(RoomContextTest, CeilingSlabsLowerTheTopAndTheLowestUndersideWins) {
    house(3.0);
    const KvDbObjectId high = slab(-0.15, -0.15, 10.15, 8.15, 2.8, 0.2);
    const KvDbObjectId low = slab(2, 2, 4, 4, 2.6, 0.4); // hangs from the high slab, touches no wall
    const KvDbObjectId sameHeight = slab(-0.15, -0.15, 3, 8.15, 2.8 + 5e-7, 0.2);
    const KvDbObjectId floor = slab(-0.15, -0.15, 10.15, 8.15, -0.2, 0.2);
    const KvDbObjectId r = addRoom(5, 4);
    ASSERT_EQ(manager().prepareRoomContext(qz(r)), Korv::eOk);
    // The top follows the underside of the slabs that touch the walls between base and top.
    EXPECT_NEAR(context().topElevation, 2.8, 1e-6);
    EXPECT_NEAR(planeZ(context().topPlane), 2.8, 1e-6);
    // Ceiling slabs: the touching ones with the lowest underside, within 1e-6 of each other.
    EXPECT_TRUE(lists(context().ceilingSlabs, high));
    EXPECT_TRUE(lists(context().ceilingSlabs, sameHeight));
    EXPECT_FALSE(lists(context().ceilingSlabs, low)) << "touches no wall, and there are no roofs";
    EXPECT_TRUE(lists(context().floorSlabs, floor));
    int ceilings = 0;
    for (int k = 0; k < slabAreas().GetSize(); ++k) ceilings += slabAreas()[k].ceiling ? 1 : 0;
    EXPECT_EQ(ceilings, 3);
    EXPECT_EQ(slabAreas().GetSize(), 4);
}

TEST_F(RoomContextTest, SlabsHalfwayAreCeilingsAndFloorsRaiseTheBottom) {
    house(2.0);
    // Its middle at 1.0, halfway between the base and the lowest wall top: a ceiling
    // candidate; a raised floor inside the walls lifts the bottom.
    const KvDbObjectId halfway = slab(2, 2, 4, 4, 0.9, 0.2);
    const KvDbObjectId raised = slab(0.15, 0.15, 9.85, 7.85, 0.0, 0.1);
    const KvDbObjectId r = addRoom(5, 4);
    ASSERT_EQ(manager().prepareRoomContext(qz(r)), Korv::eOk);
    bool halfwayIsCeiling = false;
    for (int k = 0; k < slabAreas().GetSize(); ++k)
        if (slabAreas()[k].slab.getId() == halfway) halfwayIsCeiling = slabAreas()[k].ceiling;
    EXPECT_TRUE(halfwayIsCeiling);
    EXPECT_NEAR(context().bottomElevation, 0.1, 1e-6);
    EXPECT_NEAR(planeZ(context().bottomPlane), 0.1, 1e-6);
    EXPECT_TRUE(lists(context().floorSlabs, raised));
}

TEST_F(RoomContextTest, BeamsUnderTheCeilingAndColumnsAreNotMembersOfTheRoom) {
    house();
    slab(-0.15, -0.15, 10.15, 8.15, 2.5, 0.2);
    const KvDbObjectId below = member(1, 2, 2.0, 9, 2, 2.0, QelsDbMember::kBeam);  // 1.9 to 2.1
    const KvDbObjectId into = member(1, 4, 2.45, 9, 4, 2.45, QelsDbMember::kBeam); // 2.35 to 2.55
    const KvDbObjectId column = member(5, 6, 0.0, 5, 6, 2.5, QelsDbMember::kColumn);
    const KvDbObjectId far = member(20, 2, 2.45, 29, 2, 2.45, QelsDbMember::kBeam);
    // Members take their bodies from the model display, which a bare test drawing lacks:
    // their records hold the members' own solids.
    for (const KvDbObjectId& id : {below, into, column, far}) {
        JnDbQntRoomCalculationManager::JnBodyRecord record;
        QelDbGeo* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        record.objectClass = object->isA();
        ASSERT_EQ(object->bodyWorld(record.body), Korv::eOk);
        object->close();
        ASSERT_EQ(manager().getBodyExtents(record.body, record.lowerCorner, record.upperCorner), Korv::eOk);
        manager().mBodyMap[qz(id)] = record;
    }
    const KvDbObjectId r = addRoom(5, 3);
    ASSERT_EQ(manager().prepareRoomContext(qz(r)), Korv::eOk);
    ASSERT_FALSE(context().ceilingSlabs.IsEmpty());
    EXPECT_FALSE(lists(context().members, below));
    EXPECT_TRUE(lists(context().members, into));
    EXPECT_FALSE(lists(context().members, column));
    EXPECT_FALSE(lists(context().members, far)) << "its plan misses the room";
    QzArray<QzDbObjectId> columns;
    ASSERT_EQ(manager().collectColumnsAtRoom(OpenRoomForRead(r).room, columns, true, false), Korv::eOk);
    EXPECT_TRUE(lists(columns, column));
    EXPECT_EQ(manager().collectColumnsAtRoom(nullptr, columns, true, false), Korv::eNothingThere);
    EXPECT_TRUE(lists(columns, column)) << "left as it was";
    EXPECT_EQ(manager().collectObjectsAtRoom(nullptr, columns, 0, false), Korv::eNothingThere);
}

TEST_F(RoomContextTest, ARoomWithoutBoundingObjectsHasItsTopFarBelowItsBase) {
    house();
    slab(-0.15, -0.15, 10.15, 8.15, -0.2, 0.2);
    hipRoof(-0.15, -0.15, 10.15, 8.15, 2.5);
    const KvDbObjectId r = addRoom(5, 4);
    {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, r, KvDb::kForWrite), Korv::eOk);
        room->makeMeManual();
        room->close();
    }
    ASSERT_EQ(manager().prepareRoomContext(qz(r)), Korv::eOk);
    EXPECT_TRUE(context().walls.IsEmpty());
    EXPECT_EQ(context().topElevation, -4294967295.0);
    EXPECT_TRUE(context().roofs.IsEmpty()) << "out of height";
    EXPECT_TRUE(context().floorSlabs.IsEmpty()) << "no wall to touch";
    EXPECT_TRUE(context().ceilingSlabs.IsEmpty());
}

// A room's height and volume as LIST states them. Each case a house of four walls 0.30 thick and
// 2.50 high on 10 x 8 centre lines, 20 apart; the room 9.70 x 7.70 = 74.69 between the faces.
//   Under a 30-degree hip roof with its plate 2.50 on the outer faces (10.30 x 8.30): the underside
//   2.50 + s tan 30, s the distance to the nearest eave line; the room lies 0.30 in from it. The
//   integral of s over the room is the sum over s of the room's part farther than s from every
//   eave: 74.69 up to 0.30, then (10.30 - 2s)(8.30 - 2s) up to 4.15: 0.30 x 74.69 + [85.49 s -
//   18.6 s^2 + 4/3 s^3] from 0.30 to 4.15 = 22.407 + 129.742833 - 24.009 = 128.140833; the volume
//   74.69 x 2.50 + 0.577350 x 128.140833 = 186.725 + 73.982144 = 260.707144, the height the walls'.
//   A floor slab 0.00..0.10 inside the walls raises the room under that roof: 2.40, 260.707144 -
//   74.69 x 0.10 = 253.238144. A ceiling slab 2.30..2.50 inside the walls closes the room under the
//   same roof: 2.30, 74.69 x 2.30 = 171.787. A roof over the west half only leaves the room open above: 2.50, 186.725,
//   as without a roof.
TEST_F(RoomContextTest, ARoomsSpaceReachesUpToTheRoofThatClosesIt) {
    struct Case {
        const char* name;
        double roofEast; // the roof's east eave (0: no roof)
        bool raised, ceiling;
        double height, volume;
    };
    const Case cases[] = {
        {"under a hip roof", 10.15, false, false, 2.5, 260.707144},
        {"on a raised floor under the roof", 10.15, true, false, 2.4, 253.238144},
        {"a ceiling slab under the roof", 10.15, false, true, 2.3, 171.787},
        {"a roof over half of it", 5.0, false, false, 2.5, 186.725},
        {"no roof", 0.0, false, false, 2.5, 186.725},
    };
    std::vector<KvDbObjectId> rooms;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const double x = 20.0 * static_cast<double>(i);
        wall(x, 0, x + 10, 0, 0.3, 0.0, 2.5);
        wall(x + 10, 0, x + 10, 8, 0.3, 0.0, 2.5);
        wall(x + 10, 8, x, 8, 0.3, 0.0, 2.5);
        wall(x, 8, x, 0, 0.3, 0.0, 2.5);
        if (cases[i].roofEast > 0.0) hipRoof(x - 0.15, -0.15, x + cases[i].roofEast, 8.15, 2.5);
        if (cases[i].raised) slab(x + 0.15, 0.15, x + 9.85, 7.85, 0.0, 0.1);
        if (cases[i].ceiling) slab(x + 0.15, 0.15, x + 9.85, 7.85, 2.3, 0.2);
        rooms.push_back(addRoom(x + 5, 4));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        double height = 0.0, volume = 0.0;
        ASSERT_TRUE(manager().measureRoomSpace(rooms[i], 74.69, height, volume)) << cases[i].name;
        EXPECT_NEAR(height, cases[i].height, 1e-6) << cases[i].name;
        EXPECT_NEAR(volume, cases[i].volume, 1e-4) << cases[i].name;
    }
    // A room that lists no wall has no height of its own.
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, rooms[4], KvDb::kForWrite), Korv::eOk);
    room->makeMeManual();
    room->close();
    double height = 0.0, volume = 0.0;
    EXPECT_FALSE(manager().measureRoomSpace(rooms[4], 74.69, height, volume));
}

TEST_F(RoomContextTest, AnUnopenableRoomLeavesTheContextAsItWas) {
    house();
    const KvDbObjectId r = addRoom(5, 4);
    ASSERT_EQ(manager().prepareRoomContext(qz(r)), Korv::eOk);
    const KvDbObjectId notARoom = wall(20, 0, 24, 0);
    EXPECT_EQ(manager().prepareRoomContext(qz(notARoom)), Korv::eWrongClass);
    EXPECT_EQ(manager().prepareRoomContext(QzDbObjectId()), Korv::eNullId);
    EXPECT_EQ(context().room, qz(r));
    EXPECT_EQ(context().walls.GetSize(), 4);
}

TEST_F(RoomContextTest, RepeatsAndNullsLeaveTheWallListAndColumnSegmentsGoToTheirWall) {
    // The room lists its south wall once more and a null id: the context keeps the
    // first occurrences in their order.
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    const KvDbObjectId r = addRoom(1.0, 1.5);
    appendOwnWall(r, walls[0]);
    appendOwnWall(r, KvDbObjectId());
    ASSERT_EQ(manager().prepareRoomContext(qz(r)), Korv::eOk);
    ASSERT_EQ(context().walls.GetSize(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(lists(context().walls, walls[i])) << i;

    const KvDbObjectId a = walls[0], b = walls[1];

    const KvDbObjectId column = member(2, 0.3, 0, 2, 0.3, 2.5, QelsDbMember::kColumn);
    EXPECT_TRUE(manager().isColumnId(column));
    EXPECT_FALSE(manager().isColumnId(a));
    EXPECT_FALSE(manager().isColumnId(KvDbObjectId()));
    QelGeProfile outline;
    auto* ring = new QelGeRing;
    for (const KvDbObjectId& id : {a, column, a, b}) {
        auto* seg = new ZevaGeSegment2d(0.0, id);
        seg->setCurve(new KvGeLineSeg2d(KvGePoint2d(0, 0), KvGePoint2d(1, 0)));
        ASSERT_EQ(ring->appendSegment(seg), Korv::eOk);
    }
    ASSERT_EQ(outline.appendRing(ring), Korv::eOk);
    manager().giveColumnSegmentsToWall(outline, column, KvDbHandle(), QzArray<KvDbHandle>(), qz(b));
    auto* given = static_cast<const ZevaGeSegment2d*>(outline.ringAt(0)->segmentAt(1));
    EXPECT_EQ(given->crtId(), b);
    EXPECT_EQ(given->handle(), b.handle());
    EXPECT_EQ(ContourTest::creatorOf(outline.ringAt(0)->segmentAt(0)), a) << "other segments keep their object";
}

TEST_F(RoomContextTest, AColumnInAWallLineGivesItsSegmentsToTheWallInTheWorkingOutlineOnly) {
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    const KvDbObjectId column = member(2.0, 0.22, 0, 2.0, 0.22, 2.5, QelsDbMember::kColumn);
    const KvDbObjectId r = addRoom(1.0, 1.5);
    ASSERT_EQ(manager().prepareRoomContext(qz(r)), Korv::eOk);
    ASSERT_EQ(context().columnWalls.size(), 1u);
    EXPECT_EQ(context().columnWalls.begin()->first.getId(), column);
    EXPECT_EQ(context().columnWalls.begin()->second.getId(), walls[0]);
    EXPECT_TRUE(ContourTest::creators(context().roomOutline).count(column) == 1);
    EXPECT_TRUE(ContourTest::creators(context().workingOutline).count(column) == 0);
    EXPECT_TRUE(ContourTest::creators(context().outlineWithColumns).count(column) == 0);
}

} // namespace
