// Lifted bodies of slabs, roof slabs, roofs and mass elements, dormers taken out of a roof's,
// failing sections, and the union on a worker thread with its time-out.
#include <cmath>
#include <thread>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaPrioritiesDb/JnDbLiftedBody.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

namespace {

QelGeProfile rectangle(double a, double b) {
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(0, 0));
    pts.append(KvGePoint2d(a, 0));
    pts.append(KvGePoint2d(a, b));
    pts.append(KvGePoint2d(0, b));
    QelGeProfile outline;
    EXPECT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
    return outline;
}

Volumod::Body box(double x, double y, double z, double a, double b, double c) {
    return Volumod::Body::box(Volumod::Point3d(x, y, z), Volumod::Vector3d(a, b, c));
}

} // namespace

struct LiftedBodyTest : PrioritiesTest {
    void TearDown() override {
        Volumod::testing::releaseBooleans();
        Volumod::testing::failNextSections(0);
        PrioritiesTest::TearDown();
    }
    template <class Slab>
    KvDbObjectId flatSlab(double a, double b, double z) {
        auto* s = new Slab;
        EXPECT_EQ(s->setOutline(rectangle(a, b)), Korv::eOk);
        EXPECT_EQ(s->setThickness(0.2), Korv::eOk);
        EXPECT_EQ(s->setLocation(KvGePoint3d(0, 0, z)), Korv::eOk);
        return add(s);
    }
    /// Builds the lifted body of the object; `built` gets the answer.
    Volumod::Body lifted(const KvDbObjectId& id, bool& built) {
        KvDbObject* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
        Volumod::Body body;
        built = o != nullptr && JnDbLiftedBody::buildLiftedBody(o, body);
        if (o != nullptr) o->close();
        return body;
    }
};

TEST_F(LiftedBodyTest, AFlatSlabLiftsFromItsPlaneAndASlabBelowZeroFromItsLowestPoint) {
    struct Case {
        const char* what;
        bool roofSlab;
        double z;
    };
    for (const Case& c :
         {Case{"roof slab at 3", true, 3.0}, Case{"slab at 3", false, 3.0}, Case{"slab at -1", false, -1.0}}) {
        const KvDbObjectId id = c.roofSlab ? flatSlab<QelDbRoofSlab>(6, 4, c.z) : flatSlab<QelDbSlab>(6, 4, c.z);
        bool built = false;
        const Volumod::Body body = lifted(id, built);
        ASSERT_TRUE(built) << c.what;
        const Volumod::Interval3d range = body.interval();
        EXPECT_NEAR(range.low().z, c.z, 1e-9) << c.what;
        const double top = c.z >= 0 ? JnDbLiftedBody::kLiftHeight : JnDbLiftedBody::kLiftHeight + c.z;
        EXPECT_NEAR(range.high().z, top, 1e-6) << c.what;
        const double expected = 24.0 * (top - c.z);
        EXPECT_NEAR(body.volume() / expected, 1.0, 1e-9) << c.what;
    }
    // 24 x (65535 - 3) for the roof slab at 3.
    EXPECT_DOUBLE_EQ(24.0 * (65535.0 - 3.0), 1572768.0);
}

TEST_F(LiftedBodyTest, AMassElementLiftsFromItsUndersideAndObjectsWithoutOneGetNone) {
    auto* element = new QelDbMassElem;
    ASSERT_EQ(element->setBox(2, 3, 4), Korv::eOk);
    ASSERT_EQ(element->setLocation(KvGePoint3d(1, 1, 0.5)), Korv::eOk);
    const KvDbObjectId id = add(element);
    bool built = false;
    const Volumod::Body body = lifted(id, built);
    ASSERT_TRUE(built);
    EXPECT_NEAR(body.interval().low().z, 0.5, 1e-9);
    EXPECT_NEAR(body.volume() / (6.0 * 65535.0), 1.0, 1e-9);

    // A wall takes no lifted body.
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(6, 0, 0), 0.24, 4.0), Korv::eOk);
    (void)lifted(add(w), built);
    EXPECT_FALSE(built);
    Volumod::Body none;
    EXPECT_FALSE(JnDbLiftedBody::buildLiftedBody(nullptr, none));
}

TEST_F(LiftedBodyTest, AFailingSectionGivesNoLiftedBodyRatherThanTheUncutPrism) {
    const KvDbObjectId slabId = flatSlab<QelDbSlab>(6, 4, 3.0);
    Volumod::testing::failNextSections(1);
    bool built = true;
    const Volumod::Body body = lifted(slabId, built);
    EXPECT_FALSE(built);
    EXPECT_TRUE(body.isNull());

    // A roof whose first face's section fails leaves that face out instead of lifting it from z 0.
    auto* roof = new QelDbRoof;
    const QelRoofEdge sloped{0.5, false};
    ASSERT_EQ(roof->set({{0, 0}, {10, 0}, {10, 8}, {0, 8}}, {sloped, sloped, sloped, sloped}, 3.0), Korv::eOk);
    const KvDbObjectId roofId = add(roof);
    const Volumod::Body whole = lifted(roofId, built);
    ASSERT_TRUE(built);
    Volumod::testing::failNextSections(1);
    const Volumod::Body partial = lifted(roofId, built);
    ASSERT_TRUE(built);
    EXPECT_LT(partial.volume(), whole.volume());
    EXPECT_GE(partial.interval().low().z, 3.0 - 1e-6) << "nothing reaches below the roof";
}

TEST_F(LiftedBodyTest, ADormerIsTakenOutOfItsRoofsLiftedBody) {
    auto* roof = new QelDbRoof;
    const QelRoofEdge sloped{0.5, false};
    ASSERT_EQ(roof->set({{0, 0}, {10, 0}, {10, 8}, {0, 8}}, {sloped, sloped, sloped, sloped}, 3.0), Korv::eOk);
    const KvDbObjectId roofId = add(roof);
    bool built = false;
    const Volumod::Body plain = lifted(roofId, built);
    ASSERT_TRUE(built);
    const Volumod::Point3d insideDormer(4.5, 3.5, 5.5); // above the roof's underside there
    ASSERT_NE(plain.contains(insideDormer), Volumod::kPointOutside);

    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roofService);
    const KvDbObjectId dormer = add(new QelDbMassElem);
    roofService.dormersOfRoof[roofId] = {dormer};
    roofService.cutBodies[dormer] = box(4, 3, 2.5, 1, 1, 3.5); // through the roof
    const Volumod::Body withDormer = lifted(roofId, built);
    ASSERT_TRUE(built);
    EXPECT_LT(withDormer.volume(), plain.volume());
    EXPECT_EQ(withDormer.contains(insideDormer), Volumod::kPointOutside);
}

TEST_F(LiftedBodyTest, ADormersRoofRisesByTheDormerLiftHeightAndAnOrdinaryMassElementToTheTop) {
    auto* element = new QelDbMassElem;
    ASSERT_EQ(element->setBox(2, 3, 4), Korv::eOk);
    const KvDbObjectId id = add(element);
    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roofService);
    bool built = false;
    const Volumod::Body ordinary = lifted(id, built);
    ASSERT_TRUE(built) << "an ordinary mass element with the roof module loaded";
    EXPECT_NEAR(ordinary.interval().high().z, 65535.0, 1e-6);

    // As a dormer's roof it rises from its faces by the dormer-roof lift height only.
    roofService.dormerRoofs.insert(id);
    const Volumod::Body dormerRoof = lifted(id, built);
    ASSERT_TRUE(built);
    EXPECT_LE(dormerRoof.interval().high().z, 255.0 + 4.0 + 1e-6);
    EXPECT_GT(dormerRoof.interval().high().z, 255.0 - 1e-6);
}

TEST_F(LiftedBodyTest, AHeldUnionTimesOutAndLeavesTheTargetWhileTheWorkerFinishesOnItsOwnCopies) {
    Volumod::Body target = box(0, 0, 0, 1, 1, 1);
    const Volumod::Body other = box(0.5, 0, 0, 1, 1, 1);
    Volumod::testing::holdBooleans();
    unsigned timeout = 50;
    {
        auto* gone = new Volumod::Body(other); // the caller's body goes at once after the time-out
        EXPECT_EQ(JnDbLiftedBody::uniteBodiesWithTimeout(&target, gone, timeout), Korv::eModelerFailed);
        delete gone;
    }
    EXPECT_NEAR(target.volume(), 1.0, 1e-9) << "unchanged";
    while (Volumod::testing::booleansWaitingAtLatch() == 0) std::this_thread::yield();
    Volumod::testing::releaseBooleans(); // the worker ends on its own copies
    while (Volumod::testing::booleansWaitingAtLatch() != 0) std::this_thread::yield();

    timeout = 5000;
    EXPECT_EQ(JnDbLiftedBody::uniteBodiesWithTimeout(&target, &other, timeout), 0);
    EXPECT_NEAR(target.volume(), 1.5, 1e-9);
    EXPECT_EQ(JnDbLiftedBody::uniteBodiesWithTimeout(nullptr, &other, timeout), Korv::eBadInput);
    EXPECT_EQ(JnDbLiftedBody::uniteBodiesWithTimeout(&target, nullptr, timeout), Korv::eBadInput);
    Volumod::testing::failNextBooleans(1);
    EXPECT_EQ(JnDbLiftedBody::uniteBodiesWithTimeout(&target, &other, timeout), Korv::eInvalidFormat);
    EXPECT_NEAR(target.volume(), 1.5, 1e-9);
}

TEST_F(LiftedBodyTest, TheRelationCacheKeepsTheLiftedBodyOfAnUmbrellaObject) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbRoofSlabStyle::desc(), L"Dach", styleId), Korv::eOk);
    auto* rs = new QelDbRoofSlab;
    ASSERT_EQ(rs->setOutline(rectangle(6, 4)), Korv::eOk);
    ASSERT_EQ(rs->setThickness(0.2), Korv::eOk);
    ASSERT_EQ(rs->setLocation(KvGePoint3d(0, 0, 3)), Korv::eOk);
    ASSERT_EQ(rs->setStyleId(styleId), Korv::eOk);
    const KvDbObjectId id = add(rs);
    ZevaDbRelManager* rel = ZevaDbRelManager::get(db.get(), KvDb::kForRead);
    ASSERT_NE(rel, nullptr);
    rel->processMessages(false);
    Volumod::Body* cached = nullptr;
    ASSERT_TRUE(rel->getCachedLiftedBody(id, cached));
    ASSERT_NE(cached, nullptr);
    EXPECT_NEAR(cached->volume() / 1572768.0, 1.0, 1e-9);
    Volumod::Body* again = nullptr;
    ASSERT_TRUE(rel->getCachedLiftedBody(id, again));
    EXPECT_EQ(again, cached) << "the cache's own body until the cache is emptied";
    rel->clearCache();
    EXPECT_FALSE(rel->getCachedLiftedBody(id, again));
    rel->close();
}
