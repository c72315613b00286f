// The extent stream: building objects count with their bodies and the body parts whose codes
// add to the solid; other objects with the host's extents; nothing for what is not geometric.

#include <vector>

#include "PrioritiesTestUtil.h"
#include "ZevaPrioritiesDb/JnDbElevationCache.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

struct Part {
    int list;
    int code;
    double top; // the part is a box over x 1..2, y -0.1..0.1 (own coordinates) from z 0 up to here
};

Volumod::Body partBody(double top) { return Volumod::Body::box({1, -0.1, 0}, {1, 0.2, top}); }

void expectExtents(const KvDbExtents& e, KvGePoint3d lo, KvGePoint3d hi) {
    ASSERT_FALSE(e.isEmpty());
    EXPECT_TRUE(e.minPoint().isEqualTo(lo, KvGeTol(1e-9, 1e-9)))
        << e.minPoint().x << " " << e.minPoint().y << " " << e.minPoint().z;
    EXPECT_TRUE(e.maxPoint().isEqualTo(hi, KvGeTol(1e-9, 1e-9)))
        << e.maxPoint().x << " " << e.maxPoint().y << " " << e.maxPoint().z;
}

} // namespace

struct ExtentStreamTest : PrioritiesTest {
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    }
    KvDbObjectId wall(const std::vector<Part>& parts) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.30, 2.50), Korv::eOk);
        for (const Part& p : parts) EXPECT_EQ(w->addBodyPart(p.list, p.code, partBody(p.top)), Korv::eOk);
        return add(w);
    }
    KvDbExtents extentsOf(KvDbObjectId id) {
        KvDbObjectPointer<KvDbEntity> entity(id, KvDb::kForRead);
        EXPECT_EQ(entity.openStatus(), Korv::eOk);
        ZevaDbStreamExtent stream(db.get());
        stream.stream(entity.object(), true);
        return stream.extents();
    }
    // The set the elevation engine draws other objects with.
    KvDbObjectId sideViewSet() {
        KvDbObjectPointer<QelDbDispRepConfig> config(QelDispRepManager::currentConfiguration(db.get()), KvDb::kForRead);
        EXPECT_EQ(config.openStatus(), Korv::eOk);
        KvDbObjectId set;
        EXPECT_EQ(config->getDisplayRepSet(KvGeVector3d(0, -1, 0), KvGeVector3d(0, -1, 0), set), Korv::eOk);
        return set;
    }
};

TEST_F(ExtentStreamTest, AWallReachesAsHighAsThePartsThatAddToItsSolid) {
    struct Case {
        const char* name;
        std::vector<Part> parts;
        double top;
    };
    const Case cases[] = {
        {"no parts", {}, 2.50},
        {"first list, added", {{0, QelBodyModifier::kAdd, 3.20}}, 3.20},
        {"first list, subtracted", {{0, QelBodyModifier::kSubtract, 3.20}}, 2.50},
        {"first list, replacing", {{0, QelBodyModifier::kReplace, 3.40}}, 3.40},
        {"second list, code 1", {{1, 1, 3.10}}, 3.10},
        {"second list, code 2 taken away", {{1, 2, 3.10}}, 2.50},
        {"both lists", {{0, 1, 4.0}, {1, 0, 2.80}, {1, 2, 5.0}, {0, 0, 2.60}}, 2.80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectExtents(extentsOf(wall(c.parts)), KvGePoint3d(0, -0.15, 0), KvGePoint3d(5, 0.15, c.top));
    }
}

TEST_F(ExtentStreamTest, PartsFollowTheObjectIntoTheWorldAndASecondObjectAdds) {
    auto* turned = new QelDbWall;
    ASSERT_EQ(turned->set(KvGePoint3d(10, 0, 1), KvGePoint3d(10, 4, 1), 0.30, 2.50), Korv::eOk);
    // Sticks out of the wall's left face: own y -0.1..2 is world x 8..10.1.
    ASSERT_EQ(turned->addBodyPart(1, 0, Volumod::Body::box({1, -0.1, 0}, {1, 2.1, 0.5})), Korv::eOk);
    const KvDbObjectId turnedId = add(turned);
    expectExtents(extentsOf(turnedId), KvGePoint3d(8, 0, 1), KvGePoint3d(10.15, 4, 3.5));

    ZevaDbStreamExtent stream(db.get());
    for (KvDbObjectId id : {turnedId, wall({})}) {
        KvDbObjectPointer<KvDbEntity> entity(id, KvDb::kForRead);
        stream.stream(entity.object(), true);
    }
    expectExtents(stream.extents(), KvGePoint3d(0, -0.15, 0), KvGePoint3d(10.15, 4, 3.5));
}

TEST_F(ExtentStreamTest, SlabsMembersAndStairsLeaveOutTheirRemovingParts) {
    auto* slab = new QelDbSlab;
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(5, 0), KvGePoint2d(5, 4), KvGePoint2d(0, 4)})
        corners.append(p);
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(new QelGeRing(corners)), Korv::eOk);
    ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
    ASSERT_EQ(slab->setThickness(0.20), Korv::eOk);
    Volumod::Body plain;
    ASSERT_EQ(slab->bodyWorld(plain), Korv::eOk);
    const Volumod::Interval3d box = plain.interval();
    const double top = box.high().z;
    // Both lists leave code 1 out; a part removed still reaches below the slab.
    ASSERT_EQ(slab->addBodyPart(0, 1, Volumod::Body::box({1, 1, top}, {1, 1, 3})), Korv::eOk);
    ASSERT_EQ(slab->addBodyPart(1, 1, Volumod::Body::box({1, 1, top - 5}, {1, 1, 1})), Korv::eOk);
    ASSERT_EQ(slab->addBodyPart(1, 2, Volumod::Body::box({4, 3, top}, {2, 2, 0.5})), Korv::eOk);
    expectExtents(extentsOf(add(slab)), KvGePoint3d(0, 0, box.low().z), KvGePoint3d(6, 5, top + 0.5));

    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set(KvGePoint3d(2, 2, 0), KvGePoint3d(2, 2, 3), QelsDbMember::kColumn), Korv::eOk);
    ASSERT_EQ(column->setSection(0.3, 0.3), Korv::eOk);
    Volumod::Body columnBody;
    ASSERT_EQ(column->bodyWorld(columnBody), Korv::eOk);
    const Volumod::Interval3d columnBox = columnBody.interval();
    // Own z is the axis: the parts lengthen the column upwards unless they take something away.
    ASSERT_EQ(column->addBodyPart(0, 1, Volumod::Body::box({0, 0, 3}, {0.1, 0.1, 2})), Korv::eOk);
    ASSERT_EQ(column->addBodyPart(1, 2, Volumod::Body::box({0, 0, 3}, {0.1, 0.1, 3})), Korv::eOk);
    ASSERT_EQ(column->addBodyPart(1, 1, Volumod::Body::box({0, 0, 3}, {0.1, 0.1, 0.5})), Korv::eOk);
    expectExtents(extentsOf(add(column)), KvGePoint3d(columnBox.low().x, columnBox.low().y, 0),
                  KvGePoint3d(columnBox.high().x, columnBox.high().y, 3.5));

    // A stair's six lists of own bodies count whatever their code; list 6 leaves 1 out, 7 leaves 2.
    auto* stair = new QelDbStair;
    ASSERT_EQ(stair->setStraight(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 1.0, 16, 0.175), Korv::eOk);
    for (int list = 0; list < 6; ++list)
        ASSERT_EQ(stair->addBodyPart(list, list % 3, Volumod::Body::box({0, 0, 0}, {1.0 + list, 1, 1})), Korv::eOk);
    ASSERT_EQ(stair->addBodyPart(6, 1, Volumod::Body::box({0, 0, 0}, {1, 1, 9})), Korv::eOk);
    ASSERT_EQ(stair->addBodyPart(6, 2, Volumod::Body::box({0, 0, 0}, {1, 1, 2})), Korv::eOk);
    ASSERT_EQ(stair->addBodyPart(7, 2, Volumod::Body::box({0, 0, 0}, {1, 9, 1})), Korv::eOk);
    ASSERT_EQ(stair->addBodyPart(7, 1, Volumod::Body::box({0, 0, 0}, {1, 3, 1})), Korv::eOk);
    expectExtents(extentsOf(add(stair)), KvGePoint3d(0, 0, 0), KvGePoint3d(6, 3, 2));
}

TEST_F(ExtentStreamTest, ARoofCountsWithTheSolidOfEachFace) {
    auto* roof = new QelDbRoof;
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& e : edges) e.slope = 0.5;
    ASSERT_EQ(roof->set({{0, 0}, {10, 0}, {10, 8}, {0, 8}}, edges, 2.5), Korv::eOk);
    ASSERT_EQ(roof->setLocation(KvGePoint3d(3, 1, 0)), Korv::eOk);
    std::vector<Volumod::Body> pieces;
    KvArray<int> indices;
    ASSERT_EQ(roof->getPieceBodies(pieces, indices), Korv::eOk);
    KvDbExtents expected;
    for (const Volumod::Body& piece : pieces)
        for (Volumod::Vertex* v = piece.vertexList(); v != nullptr; v = v->next())
            expected.addPoint(KvGePoint3d(v->point().x, v->point().y, v->point().z));
    expectExtents(extentsOf(add(roof)), expected.minPoint(), expected.maxPoint());
    EXPECT_NEAR(expected.minPoint().x, 3.0, 1e-9) << "the pieces are in the world";
}

TEST_F(ExtentStreamTest, OtherObjectsTakeTheHostsExtentsAndNothingElseCounts) {
    // A window stands in for every other geometric class: what the host's stream collects.
    auto* window = new QelDbWindow;
    ASSERT_EQ(window->setSize(1.2, 1.4), Korv::eOk);
    ASSERT_EQ(window->setLocation(KvGePoint3d(2, 3, 0.8)), Korv::eOk);
    const KvDbObjectId windowId = add(window);
    KvDbObjectPointer<KvDbEntity> entity(windowId, KvDb::kForRead);
    QelStreamExtent host;
    host.pushDisplaySet(sideViewSet());
    host.stream(entity.object(), true);
    ASSERT_FALSE(host.isEmpty());
    ZevaDbStreamExtent stream(db.get());
    {
        KvDbObjectPointer<QelDbDispRepConfig> config(QelDispRepManager::currentConfiguration(db.get()), KvDb::kForRead);
        stream.pushDisplayConfiguration(config.object());
        stream.stream(entity.object(), true);
        stream.popDisplayConfiguration();
    }
    EXPECT_EQ(stream.stackDepth(), 0);
    expectExtents(stream.extents(), host.minPoint(), host.maxPoint());

    ZevaDbStreamExtent empty(db.get());
    EXPECT_TRUE(empty.extents().isEmpty());
    empty.stream(nullptr, true);
    KvDbLine line(KvGePoint3d(0, 0, 0), KvGePoint3d(7, 7, 7));
    empty.stream(&line, true);
    EXPECT_TRUE(empty.extents().isEmpty()) << "a line is no geometric framework object";
    // A stair without bodies leaves it to the host, which has nothing for it either.
    const KvDbObjectId bare = add(new QelDbStair);
    EXPECT_TRUE(extentsOf(bare).isEmpty());
}

TEST_F(ExtentStreamTest, AFailingBodyQueryLeavesItToTheHostAndTheElevationCacheSeesTheParts) {
    const KvDbObjectId id = wall({{0, QelBodyModifier::kAdd, 3.20}});
    qelarch::testing::failNthBodyQuery(1);
    KvDbExtents failed;
    EXPECT_NO_THROW(failed = extentsOf(id));
    qelarch::testing::failNthBodyQuery(0);
    // Nothing was collected before the failure: the wall takes what the host's stream draws.
    {
        KvDbObjectPointer<KvDbEntity> entity(id, KvDb::kForRead);
        QelStreamExtent host;
        host.stream(entity.object(), true);
        ASSERT_FALSE(host.isEmpty());
        expectExtents(failed, host.minPoint(), host.maxPoint());
    }

    KvDbObjectPointer<QelDbWall> w(id, KvDb::kForRead);
    KvDbExtents extents;
    ASSERT_TRUE(JnDbElevationCache::objectExtents(w.object(), extents));
    expectExtents(extents, KvGePoint3d(0, -0.15, 0), KvGePoint3d(5, 0.15, 3.20));
}

// A wall's extents come from its components without uniting them, and are the extents of the
// united solid, on straight and curved walls of one to three components anywhere. Worked
// figures for the first case: a wall from (2, 1) along x for 4 m, 2.50 m high, components of
// 0.10 at edge offsets -0.20 and 0.05 (y from -0.20 to 0.15 off the baseline): x 2..6,
// y 0.80..1.15, z 0..2.50. The others are compared with the united body's extents.
TEST_F(ExtentStreamTest, AWallsExtentsAreThoseOfItsUnitedComponents) {
    struct Case {
        KvGePoint3d start, end;
        double height, bulge;
        std::vector<std::pair<double, double>> components; // edge offset, width
    };
    const Case cases[] = {
        {{2, 1, 0}, {6, 1, 0}, 2.5, 0.0, {{-0.20, 0.10}, {0.05, 0.10}}},
        {{0, 0, 0}, {5, 3, 0}, 2.8, 0.0, {{-0.15, 0.30}}},
        {{-3, 4, 1.2}, {-3, -2, 1.2}, 3.1, 0.0, {{-0.25, 0.05}, {-0.20, 0.20}, {0.0, 0.12}}},
        {{0, 0, 0}, {6, 0, 0}, 2.5, 0.4, {{-0.12, 0.24}}},
        {{10, 2, 0}, {4, 7, 0}, 2.7, -0.25, {{-0.30, 0.10}, {-0.15, 0.15}, {0.05, 0.25}}},
    };
    for (size_t k = 0; k < sizeof(cases) / sizeof(cases[0]); ++k) {
        const Case& c = cases[k];
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(c.start, c.end, 0.30, c.height, c.bulge), Korv::eOk);
        std::vector<QelWallComponent> comps;
        for (const auto& [offset, width] : c.components) {
            QelWallComponent comp;
            comp.edgeOffset = offset;
            comp.width = width;
            comps.push_back(comp);
        }
        ASSERT_EQ(w->setComponents(comps), Korv::eOk);
        const KvDbObjectId id = add(w);
        KvDbExtents united;
        {
            KvDbObjectPointer<QelDbWall> wall(id, KvDb::kForRead);
            Volumod::Body body;
            ASSERT_EQ(wall->getShrinkWrapBody(body, false, false, false, false, false), Korv::eOk);
            body.transform(Volumod::Transf3d(wall->getEcs()));
            for (Volumod::Vertex* v = body.vertexList(); v != nullptr; v = v->next())
                united.addPoint(KvGePoint3d(v->point().x, v->point().y, v->point().z));
        }
        SCOPED_TRACE("case " + std::to_string(k));
        expectExtents(extentsOf(id), united.minPoint(), united.maxPoint());
        if (k == 0) expectExtents(united, KvGePoint3d(2, 0.80, 0), KvGePoint3d(6, 1.15, 2.50));
    }
}
