// The wall adapter's simple bodies: the wall alone without openings and clean-up, and the
// room calculation's bodies with openings of an unwanted refurbishment state left out.
// Both change the drawing only for the time of the host query: a dump of the drawing is
// the same before and after, also when the host query throws half-way.
#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdump/KvDump.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {

// Opens the protected query to the tests.
struct WallBodiesProbe : ZevaIfWall {
    using ZevaIfWall::getSimpleBodies;
};

constexpr double kLength = 4.0, kWidth = 0.24, kHeight = 2.5;

struct WallSimpleBodiesTest : QntTest {
    KvDbObjectId wallId;
    KvDbObjectId openingId[2];

    // A wall with a 1.0 x 2.0 opening and a 0.5 x 1.0 opening, in a metre drawing.
    void makeWall() {
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(kLength, 0, 0), kWidth, kHeight), Korv::eOk);
        wallId = add(w);
        const double sizes[2][3] = {{1.0, 2.0, 0.5}, {0.5, 1.0, 2.5}}; // width, height, offset
        for (int i = 0; i < 2; ++i) {
            auto* op = new QelDbOpening;
            ASSERT_EQ(op->setSize(sizes[i][0], sizes[i][1]), Korv::eOk);
            openingId[i] = add(op);
            QelDbWall* wall = nullptr;
            ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(kvdbOpenObject(op, openingId[i], KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(op->anchorTo(wall, sizes[i][2], 0.2), Korv::eOk);
            op->close();
            wall->close();
        }
    }
};

double totalVolume(const KvArray<void*>& bodies) {
    double v = 0;
    for (int i = 0; i < bodies.length(); ++i)
        if (bodies[i] != nullptr) v += static_cast<Volumod::Body*>(bodies[i])->volume();
    return v;
}

void freeAll(KvArray<void*>& bodies) {
    for (int i = 0; i < bodies.length(); ++i) delete static_cast<Volumod::Body*>(bodies[i]);
    bodies.removeAll();
}

TEST_F(WallSimpleBodiesTest, SimpleBodiesIgnoreOpeningsAndLeaveTheDrawingAsItWas) {
    makeWall();
    ASSERT_FALSE(QzDbCacheManager::instance().isActive()) << "the drawing itself is changed and restored";
    WallBodiesProbe probe;
    KvArray<void*> bodies;
    EXPECT_EQ(probe.getSimpleBodies(nullptr, bodies), Korv::eBadInput);

    const std::wstring before = kvdump::dumpDatabase(db.get());
    // 0: the host query succeeds; 1: it throws half-way, after the openings were erased.
    for (int fail : {0, 1}) {
        SCOPED_TRACE(fail);
        QelDbWall* wall = nullptr;
        ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
        qelarch::testing::failNthBodyQuery(fail);
        EXPECT_EQ(probe.getSimpleBodies(wall, bodies), Korv::eOk) << "a failed query is no failure";
        qelarch::testing::failNthBodyQuery(0);
        if (fail == 0) {
            EXPECT_NEAR(totalVolume(bodies), kLength * kWidth * kHeight, 1e-6) << "no opening is cut";
        } else {
            EXPECT_EQ(bodies.length(), 0);
        }
        EXPECT_FALSE(wall->isWriteEnabled()) << "the caller's read open is kept";
        EXPECT_EQ(wall->openings().size(), 2u);
        EXPECT_FALSE(wall->isCleanupOff());
        wall->close();
        freeAll(bodies);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before) << "openings and clean-up restored";
    }
    for (const KvDbObjectId& id : openingId) {
        KvDbObject* op = nullptr;
        EXPECT_EQ(kvdbOpenObject(op, id, KvDb::kForRead), Korv::eOk) << "the opening is not erased";
        if (op != nullptr) op->close();
    }
}

TEST_F(WallSimpleBodiesTest, RoomBodiesLeaveOutTheOpeningsOfTheUnwantedRefurbishmentState) {
    makeWall();
    testkit::RefurbishDouble refurbish;
    refurbish.states[openingId[0]] = 2;
    refurbish.states[openingId[1]] = 0;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    const double gross = kLength * kWidth * kHeight;
    const double big = 1.0 * 2.0 * kWidth, small = 0.5 * 1.0 * kWidth;

    struct Case {
        bool consider, ignoreDemolished;
        int failQuery; // fault hook: the n-th host body query throws (retried once)
        double volume;
    };
    const Case cases[] = {
        {false, false, 0, gross - big - small}, // nothing erased: both openings cut
        {true, false, 0, gross - small},        // state 2 left out
        {true, true, 0, gross - big},           // state 0 left out
        {true, false, 1, gross - small},        // the query throws while an opening is erased
    };
    ZevaIfWall* adapter = ZevaIfWall::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.consider << c.ignoreDemolished << c.failQuery);
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setConsiderRFBToRMM(c.consider);
        vars->setIgnoreDemolishedToRMM(c.ignoreDemolished);
        vars->close();
        const std::wstring before = kvdump::dumpDatabase(db.get());

        QelDbWall* wall = nullptr;
        ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
        adapter->setObject(wall);
        QzArray<Volumod::Body*> bodies;
        KvArray<int> numbers;
        qelarch::testing::failNthBodyQuery(c.failQuery);
        EXPECT_TRUE(adapter->simpleBody(bodies, numbers, false, false));
        qelarch::testing::failNthBodyQuery(0);
        double volume = 0;
        for (INT_PTR i = 0; i < bodies.GetSize(); ++i) volume += bodies[i]->volume();
        EXPECT_NEAR(volume, c.volume, 1e-6);
        ASSERT_EQ(numbers.length(), 1);
        EXPECT_EQ(numbers[0], 0);
        for (INT_PTR i = 0; i < bodies.GetSize(); ++i) delete bodies[i];
        wall->close();
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before) << "the erased opening is back";
    }

    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
    adapter->setObject(wall);
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    EXPECT_FALSE(adapter->simpleBody(bodies, numbers, true, true)) << "a wall open for write is refused";
    EXPECT_EQ(bodies.GetSize(), 0);
    wall->close();
    adapter->setObject(nullptr);
    EXPECT_FALSE(adapter->simpleBody(bodies, numbers, false, false));
}

TEST_F(WallSimpleBodiesTest, RoofCutTakesDormerPlanesOnlyForAnAnchoredWallAndKeepsTheEpsilon) {
    makeWall();
    testkit::RoofDouble roof;
    roof.wallCuttingPlanes[wallId] = {KvGePlane(KvGePoint3d(0, 0, 1.5), KvGeVector3d(0, 0, 1))};
    testkit::AttachedService<ZevaIfDormex> withRoof(L"ZevaDbVarsRoof", &roof);
    const double eps = Volumod::gEpsAbs;
    ZevaIfWall* adapter = ZevaIfWall::instance();
    // false: a free wall is not cut; true: anchored, as dormer walls are, it keeps what lies below the plane.
    for (bool anchored : {false, true}) {
        SCOPED_TRACE(anchored);
        QelDbWall* wall = nullptr;
        ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
        if (anchored) {
            ASSERT_EQ(wall->setAnchorId(openingId[0]), Korv::eOk);
        }
        QzArray<Volumod::Body*> bodies;
        bodies.Add(new Volumod::Body(
            Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(kLength, kWidth, kHeight))));
        bodies.Add(nullptr);
        adapter->updateDisplayedGeometryWithRoofs(wall, bodies);
        ASSERT_EQ(bodies.GetSize(), 2) << "the list keeps its length and order";
        EXPECT_EQ(bodies[1], nullptr);
        EXPECT_NEAR(bodies[0]->volume(), kLength * kWidth * (anchored ? 1.5 : kHeight), 1e-6);
        EXPECT_EQ(Volumod::gEpsAbs, eps);
        delete bodies[0];
        if (anchored) {
            ASSERT_EQ(wall->setAnchorId(KvDbObjectId()), Korv::eOk);
        }
        wall->close();
    }
}

} // namespace
