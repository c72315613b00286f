// The room context: the room's heights and planes, its walls, the slabs, roofs and
// beams around it, and the hand-over of column segments to walls.
#include <cmath>
#include <map>
#include <memory>

#include "../roomcalc/JnDbQntRoomContext.h"
#include "../roomcalc/JnDbQntRoomTolerance.h"
#include "ContourTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "volumod/Body.h"

namespace {

// Body records built from the host objects' world bodies (slab planes horizontal).
struct HostBodies : qntroom::RoomBodies {
    struct Record {
        qntroom::BoundingBody view;
        Volumod::Body body;
    };
    std::map<QzDbObjectId, std::unique_ptr<Record>> records;
    int built = 0;
    const qntroom::BoundingBody* find(const QzDbObjectId& id) override {
        auto it = records.find(id);
        if (it != records.end()) return it->second ? &it->second->view : nullptr;
        std::unique_ptr<Record> record;
        QelDbGeo* object = nullptr;
        if (kvdbOpenObject(object, id.getId(), KvDb::kForRead) == Korv::eOk) {
            record = std::make_unique<Record>();
            ++built;
            if (object->bodyWorld(record->body) != Korv::eOk) record->body.init(true);
            record->view.cls = object->isA();
            record->view.body = &record->body;
            if (!record->body.isNull()) {
                const Volumod::Interval3d box = record->body.interval();
                record->view.lower.set(box.lower().x, box.lower().y, box.lower().z);
                record->view.upper.set(box.upper().x, box.upper().y, box.upper().z);
            }
            const Volumod::Vector3d up(0, 0, 1);
            record->view.topPlane = Volumod::Plane(Volumod::Point3d(0, 0, record->view.upper.z), up);
            record->view.bottomPlane = Volumod::Plane(Volumod::Point3d(0, 0, record->view.lower.z), up);
            object->close();
        }
        const qntroom::BoundingBody* view = record ? &record->view : nullptr;
        records[id] = std::move(record);
        return view;
    }
};

struct RoomContextTest : StoryTest {
    HostBodies bodies;
    qntroom::RoomContext context;
    std::vector<qntroom::SlabArea> slabAreas;
    qntroom::RoomContextBuilder builder{context, bodies, slabAreas};

    static QzDbObjectId qz(const KvDbObjectId& id) { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }
    KvDbObjectId room(double x, double y) {
        JnDbAreaRoomData data;
        data.setPropReduction(0.0);
        ZevaDbAreaRoom* made = nullptr;
        EXPECT_EQ(JnDbAreaRoomManager::instance().createAreaRoom(data, made, KvGePoint3d(x, y, 0), KvDbObjectId(), false),
                  Korv::eOk);
        return made != nullptr ? add(made) : KvDbObjectId();
    }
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

TEST(RoomTolerance, ComparisonsWithinOneMillionth) {
    using namespace qntroom;
    struct Case {
        double a, b;
        bool eq, gt, lt, ge, le;
    } cases[] = {
        {1.0, 1.0 + 5e-7, true, false, false, true, true},
        {1.0, 1.0 + 2e-6, false, false, true, false, true},
        {1.0 + 2e-6, 1.0, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isEqualTol(c.a, c.b), c.eq) << c.a << " " << c.b;
        EXPECT_EQ(isGreaterTol(c.a, c.b), c.gt) << c.a << " " << c.b;
        EXPECT_EQ(isLessTol(c.a, c.b), c.lt) << c.a << " " << c.b;
        EXPECT_EQ(isGreaterOrEqualTol(c.a, c.b), c.ge) << c.a << " " << c.b;
        EXPECT_EQ(isLessOrEqualTol(c.a, c.b), c.le) << c.a << " " << c.b;
    }
    EXPECT_EQ(maxTol(1.0, 1.0 + 5e-7), 1.0 + 5e-7) << "within the tolerance the second wins";
    EXPECT_EQ(minTol(1.0, 1.0 + 5e-7), 1.0 + 5e-7);
    EXPECT_EQ(maxTol(2.0, 1.0), 2.0);
    EXPECT_EQ(minTol(1.0, 2.0), 1.0);
}

TEST_F(RoomContextTest, TheHouseRoomStandsOnItsFloorSlabUnderItsRoof) {
    const KvArray<KvDbObjectId> walls = house();
    const KvDbObjectId floor = slab(-0.15, -0.15, 10.15, 8.15, -0.2, 0.2);
    const KvDbObjectId roof = hipRoof(-0.15, -0.15, 10.15, 8.15, 2.5);
    const KvDbObjectId r = room(5, 4);
    ASSERT_FALSE(r.isNull());
    ASSERT_EQ(builder.prepare(qz(r)), Korv::eOk);

    EXPECT_EQ(context.room, qz(r));
    EXPECT_NEAR(context.baseElevation, 0.0, 1e-9);
    EXPECT_NEAR(context.lowestWallTop, 2.5, 1e-9);
    EXPECT_NEAR(context.highestWallTop, 2.5, 1e-9);
    EXPECT_NEAR(context.topElevation, 2.5, 1e-9);
    EXPECT_NEAR(planeZ(context.topPlane), 2.5, 1e-9);
    EXPECT_NEAR(planeZ(context.bottomPlane), 0.0, 1e-9);
    ASSERT_EQ(context.walls.GetSize(), 4);
    for (int i = 0; i < walls.length(); ++i) EXPECT_TRUE(lists(context.walls, walls[i])) << i;
    EXPECT_TRUE(lists(context.floorSlabs, floor));
    EXPECT_EQ(context.floorSlabs.GetSize(), 1);
    EXPECT_TRUE(context.ceilingSlabs.IsEmpty());
    EXPECT_TRUE(lists(context.roofs, roof));
    ASSERT_EQ(slabAreas.size(), 1u);
    EXPECT_FALSE(slabAreas[0].ceiling);
    EXPECT_FALSE(context.storedWallAreaChanged);
    EXPECT_NEAR(std::fabs(context.roomOutline.ringAt(0)->area()), 9.7 * 7.7, 1e-6);

    // A second preparation reads the records already built.
    const int built = bodies.built;
    ASSERT_EQ(builder.prepare(qz(r)), Korv::eOk);
    EXPECT_EQ(bodies.built, built);
}

TEST_F(RoomContextTest, CeilingSlabsLowerTheTopAndTheLowestUndersideWins) {
    house(3.0);
    const KvDbObjectId high = slab(-0.15, -0.15, 10.15, 8.15, 2.8, 0.2);
    const KvDbObjectId low = slab(2, 2, 4, 4, 2.6, 0.4);  // hangs from the high slab, touches no wall
    const KvDbObjectId sameHeight = slab(-0.15, -0.15, 3, 8.15, 2.8 + 5e-7, 0.2);
    const KvDbObjectId floor = slab(-0.15, -0.15, 10.15, 8.15, -0.2, 0.2);
    const KvDbObjectId r = room(5, 4);
    ASSERT_EQ(builder.prepare(qz(r)), Korv::eOk);
    // The top follows the underside of the slabs that touch the walls between base and top.
    EXPECT_NEAR(context.topElevation, 2.8, 1e-6);
    EXPECT_NEAR(planeZ(context.topPlane), 2.8, 1e-6);
    // Ceiling slabs: the touching ones with the lowest underside, within 1e-6 of each other.
    EXPECT_TRUE(lists(context.ceilingSlabs, high));
    EXPECT_TRUE(lists(context.ceilingSlabs, sameHeight));
    EXPECT_FALSE(lists(context.ceilingSlabs, low)) << "touches no wall, and there are no roofs";
    EXPECT_TRUE(lists(context.floorSlabs, floor));
    int ceilings = 0;
    for (const qntroom::SlabArea& s : slabAreas) ceilings += s.ceiling ? 1 : 0;
    EXPECT_EQ(ceilings, 3);
    EXPECT_EQ(slabAreas.size(), 4u);
}

TEST_F(RoomContextTest, SlabsHalfwayAreCeilingsAndFloorsRaiseTheBottom) {
    house(2.0);
    // Its middle at 1.0, halfway between the base and the lowest wall top: a ceiling
    // candidate; a raised floor inside the walls lifts the bottom.
    const KvDbObjectId halfway = slab(2, 2, 4, 4, 0.9, 0.2);
    const KvDbObjectId raised = slab(0.15, 0.15, 9.85, 7.85, 0.0, 0.1);
    const KvDbObjectId r = room(5, 4);
    ASSERT_EQ(builder.prepare(qz(r)), Korv::eOk);
    bool halfwayIsCeiling = false;
    for (const qntroom::SlabArea& s : slabAreas)
        if (s.slab.getId() == halfway) halfwayIsCeiling = s.ceiling;
    EXPECT_TRUE(halfwayIsCeiling);
    EXPECT_NEAR(context.bottomElevation, 0.1, 1e-6);
    EXPECT_NEAR(planeZ(context.bottomPlane), 0.1, 1e-6);
    EXPECT_TRUE(lists(context.floorSlabs, raised));
}

TEST_F(RoomContextTest, BeamsUnderTheCeilingAndColumnsAreNotMembersOfTheRoom) {
    house();
    slab(-0.15, -0.15, 10.15, 8.15, 2.5, 0.2);
    const KvDbObjectId below = member(1, 2, 2.0, 9, 2, 2.0, QelsDbMember::kBeam);   // 1.9 to 2.1
    const KvDbObjectId into = member(1, 4, 2.45, 9, 4, 2.45, QelsDbMember::kBeam);  // 2.35 to 2.55
    const KvDbObjectId column = member(5, 6, 0.0, 5, 6, 2.5, QelsDbMember::kColumn);
    const KvDbObjectId far = member(20, 2, 2.45, 29, 2, 2.45, QelsDbMember::kBeam);
    const KvDbObjectId r = room(5, 3);
    ASSERT_EQ(builder.prepare(qz(r)), Korv::eOk);
    ASSERT_FALSE(context.ceilingSlabs.IsEmpty());
    EXPECT_FALSE(lists(context.members, below));
    EXPECT_TRUE(lists(context.members, into));
    EXPECT_FALSE(lists(context.members, column));
    EXPECT_FALSE(lists(context.members, far)) << "its plan misses the room";
    QzArray<QzDbObjectId> columns;
    ASSERT_EQ(builder.collectColumnsAtRoom(qz(r), columns, true), Korv::eOk);
    EXPECT_TRUE(lists(columns, column));
    EXPECT_EQ(builder.collectColumnsAtRoom(QzDbObjectId(), columns, true), Korv::eNothingThere);
    EXPECT_TRUE(lists(columns, column)) << "left as it was";
    EXPECT_EQ(builder.collectObjectsAtRoom(nullptr, columns, false), Korv::eNothingThere);
}

TEST_F(RoomContextTest, ARoomWithoutBoundingObjectsHasItsTopFarBelowItsBase) {
    house();
    slab(-0.15, -0.15, 10.15, 8.15, -0.2, 0.2);
    hipRoof(-0.15, -0.15, 10.15, 8.15, 2.5);
    const KvDbObjectId r = room(5, 4);
    {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, r, KvDb::kForWrite), Korv::eOk);
        room->makeMeManual();
        room->close();
    }
    ASSERT_EQ(builder.prepare(qz(r)), Korv::eOk);
    EXPECT_TRUE(context.walls.IsEmpty());
    EXPECT_EQ(context.topElevation, -qntroom::kNoWallTop);
    EXPECT_TRUE(context.roofs.IsEmpty()) << "out of height";
    EXPECT_TRUE(context.floorSlabs.IsEmpty()) << "no wall to touch";
    EXPECT_TRUE(context.ceilingSlabs.IsEmpty());
}

TEST_F(RoomContextTest, AnUnopenableRoomLeavesTheContextAsItWas) {
    house();
    const KvDbObjectId r = room(5, 4);
    ASSERT_EQ(builder.prepare(qz(r)), Korv::eOk);
    const KvDbObjectId notARoom = wall(20, 0, 24, 0);
    EXPECT_EQ(builder.prepare(qz(notARoom)), Korv::eWrongClass);
    EXPECT_EQ(builder.prepare(QzDbObjectId()), Korv::eNullId);
    EXPECT_EQ(context.room, qz(r));
    EXPECT_EQ(context.walls.GetSize(), 4);
}

TEST_F(RoomContextTest, RepeatsAndNullsLeaveTheWallListAndColumnSegmentsGoToTheirWall) {
    const KvDbObjectId a = wall(0, 0, 4, 0), b = wall(4, 0, 4, 4);
    QzArray<QzDbObjectId> ids;
    for (const KvDbObjectId& id : {a, KvDbObjectId(), b, a, b}) ids.Add(qz(id));
    qntroom::removeNullsAndRepeats(ids);
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[0].getId(), a);
    EXPECT_EQ(ids[1].getId(), b);

    const KvDbObjectId column = member(2, 0.3, 0, 2, 0.3, 2.5, QelsDbMember::kColumn);
    EXPECT_TRUE(qntroom::isColumnId(column));
    EXPECT_FALSE(qntroom::isColumnId(a));
    EXPECT_FALSE(qntroom::isColumnId(KvDbObjectId()));
    QelGeProfile outline;
    auto* ring = new QelGeRing;
    for (const KvDbObjectId& id : {a, column, a, b}) {
        auto* seg = new ZevaGeSegment2d(0.0, id);
        seg->setCurve(new KvGeLineSeg2d(KvGePoint2d(0, 0), KvGePoint2d(1, 0)));
        ASSERT_EQ(ring->appendSegment(seg), Korv::eOk);
    }
    ASSERT_EQ(outline.appendRing(ring), Korv::eOk);
    qntroom::giveColumnSegmentsToWall(outline, column, KvDbHandle(), QzArray<KvDbHandle>(), qz(b));
    auto* given = static_cast<const ZevaGeSegment2d*>(outline.ringAt(0)->segmentAt(1));
    EXPECT_EQ(given->crtId(), b);
    EXPECT_EQ(given->handle(), b.handle());
    EXPECT_EQ(ContourTest::creatorOf(outline.ringAt(0)->segmentAt(0)), a) << "other segments keep their object";
}

TEST_F(RoomContextTest, AColumnInAWallLineGivesItsSegmentsToTheWallInTheWorkingOutlineOnly) {
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    const KvDbObjectId column = member(2.0, 0.22, 0, 2.0, 0.22, 2.5, QelsDbMember::kColumn);
    const KvDbObjectId r = room(1.0, 1.5);
    ASSERT_EQ(builder.prepare(qz(r)), Korv::eOk);
    ASSERT_EQ(context.columnWalls.size(), 1u);
    EXPECT_EQ(context.columnWalls.begin()->first.getId(), column);
    EXPECT_EQ(context.columnWalls.begin()->second.getId(), walls[0]);
    EXPECT_TRUE(ContourTest::creators(context.roomOutline).count(column) == 1);
    EXPECT_TRUE(ContourTest::creators(context.workingOutline).count(column) == 0);
    EXPECT_TRUE(ContourTest::creators(context.outlineWithColumns).count(column) == 0);
}

} // namespace
