// The building-part adapters' frame: singletons, the body caches with their on/off/clear
// switch, the refurbishment component filter, a wall's style texts and a face set's height.
#include <gtest/gtest.h>

#include <set>

#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/ZevaIfMvBlock.h"
#include "ZevaQuantitiesDb/ZevaIfRailing.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "ZevaQuantitiesDb/ZevaIfStair.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelRmCString.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {

Volumod::Body* box(double height) {
    return new Volumod::Body(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, height)));
}

void deleteAll(QzArray<Volumod::Body*>& bodies) {
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) delete bodies[i];
    bodies.RemoveAll();
}

} // namespace

TEST(AdapterFrame, EverySingletonIsMadeOnceAndKeptUntilUnload) {
    EXPECT_EQ(ZevaIfWall::instance(), ZevaIfWall::instance());
    EXPECT_EQ(ZevaIfRoof::instance(), ZevaIfRoof::instance());
    EXPECT_EQ(ZevaIfSlab::instance(), ZevaIfSlab::instance());
    EXPECT_EQ(ZevaIfStructure::instance(), ZevaIfStructure::instance());
    EXPECT_EQ(ZevaIfStair::instance(), ZevaIfStair::instance());
    EXPECT_EQ(ZevaIfRailing::instance(), ZevaIfRailing::instance());
    EXPECT_EQ(ZevaIfMvBlock::instance(), ZevaIfMvBlock::instance());
    EXPECT_NE(ZevaIfWall::instance(), nullptr);
    EXPECT_TRUE(ZevaIfWall::instance()->calcFromOwner()) << "a new wall adapter measures from the wall itself";
}

TEST(AdapterFrame, BodyCacheHandsOutCopiesAndKeepsEntriesWhileSwitchedOffWithoutClearing) {
    QzAdapterBodyCache cache;
    const JnCacheData key(KvDbObjectId(), CString(L"components_r"));
    QzArray<Volumod::Body*> in;
    in.Add(box(2.0));
    in.Add(nullptr);
    KvArray<int> numbers;
    numbers.append(0);
    numbers.append(1);

    cache.store(key, in, numbers);
    EXPECT_TRUE(cache.empty()) << "nothing is stored while the cache is off";
    cache.setActive(true, true);
    cache.store(key, in, numbers);
    deleteAll(in);

    QzArray<Volumod::Body*> out;
    KvArray<int> outNumbers;
    ASSERT_TRUE(cache.lookup(key, out, outNumbers));
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_NEAR(out[0]->volume(), 2.0, 1e-9);
    EXPECT_TRUE(out[1]->isNull()) << "an absent body comes back empty";
    EXPECT_EQ(outNumbers.length(), 2);
    EXPECT_FALSE(cache.lookup(JnCacheData(KvDbObjectId(), CString(L"components")), out, outNumbers))
        << "each switch combination is its own entry";
    deleteAll(out); // the caller's copies: the cache keeps its own

    cache.setActive(false, false);
    EXPECT_FALSE(cache.lookup(key, out, outNumbers)) << "an off cache answers nothing";
    cache.setActive(true, false);
    outNumbers.removeAll();
    ASSERT_TRUE(cache.lookup(key, out, outNumbers)) << "switching on again uses the kept entries";
    EXPECT_NEAR(out[0]->volume(), 2.0, 1e-9);
    deleteAll(out);

    QzArray<Volumod::Body*> other;
    other.Add(box(3.0));
    cache.store(key, other, KvArray<int>());
    deleteAll(other);
    ASSERT_TRUE(cache.lookup(key, out, outNumbers));
    ASSERT_EQ(out.GetSize(), 1) << "a new result replaces the older entry";
    EXPECT_NEAR(out[0]->volume(), 3.0, 1e-9);
    deleteAll(out);

    cache.setActive(true, true);
    EXPECT_TRUE(cache.empty());
}

TEST(AdapterFrame, WallSwitchesBodyAndCurveCachesTogether) {
    ZevaIfWall* wall = ZevaIfWall::instance();
    wall->setBodyCacheActive(true, true);
    EXPECT_TRUE(wall->bodyCache().isActive());
    EXPECT_TRUE(wall->isCurveCacheActive());
    wall->setBodyCacheActive(false, true);
    EXPECT_FALSE(wall->bodyCache().isActive());
    EXPECT_FALSE(wall->isCurveCacheActive());
    ZevaIfSlab::instance()->setBodyCacheActive(true, false);
    EXPECT_TRUE(ZevaIfSlab::instance()->bodyCache().isActive());
    ZevaIfSlab::instance()->setBodyCacheActive(false, true);
}

TEST(AdapterFrame, MaximumHeightSpansTheDistinctVerticesOfTheFaces) {
    double height = -1;
    EXPECT_EQ(ZevaIfWall::getMaximumHeight(QzArray<Volumod::Face*>(), height), Korv::eBadInput);
    EXPECT_EQ(height, 0.0);

    std::unique_ptr<Volumod::Body> body(box(2.5));
    QzArray<Volumod::Face*> all;
    QzArray<Volumod::Face*> top;
    for (Volumod::Face* f = body->faceList(); f != nullptr; f = f->next()) {
        all.Add(f);
        if (f->plane().normal().z > 0.5) top.Add(f);
    }
    all.Add(nullptr);
    ASSERT_EQ(top.GetSize(), 1);
    EXPECT_EQ(ZevaIfWall::getMaximumHeight(all, height), Korv::eOk);
    EXPECT_NEAR(height, 2.5, 1e-9);
    EXPECT_EQ(ZevaIfWall::getMaximumHeight(top, height), Korv::eOk);
    EXPECT_EQ(height, 0.0) << "faces at one height";
}

struct AdapterFrameTest : QntTest {};

TEST_F(AdapterFrameTest, RefurbishmentFilterKeepsComponentsByListAndAskedStates) {
    testkit::RefurbishDouble refurbish;
    const KvDbObjectId styleId = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    const KvDbObjectId objectId = add(new KvDbLine(KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0)));
    refurbish.componentLists[styleId] = {1, 3};
    KvDbObject* style = nullptr;
    KvDbObject* object = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(object, objectId, KvDb::kForRead), Korv::eOk);

    struct Case {
        bool noFilter;
        bool withService;
        int mode;
        std::vector<uint16_t> states;
        std::set<int> kept; // of components 0..3
    };
    const Case cases[] = {
        {false, true, 1, {2}, {1, 3}},          {false, true, 1, {0}, {0, 2}},
        {false, true, 1, {0, 2}, {0, 1, 2, 3}}, {false, true, 1, {5}, {}},
        {false, true, 0, {2}, {0, 1, 2, 3}}, // the filter only applies in mode 1
        {true, true, 1, {2}, {0, 1, 2, 3}},     {false, false, 1, {2}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        refurbish.modes[objectId] = c.mode;
        QzArray<uint16_t> states;
        for (uint16_t s : c.states) states.Add(s);
        const QzRefurbishFilter filter(c.noFilter, c.withService ? &refurbish : nullptr, style, object, states);
        std::set<int> kept;
        for (int k = 0; k < 4; ++k)
            if (filter.keeps(k)) kept.insert(k);
        EXPECT_EQ(kept, c.kept) << "mode " << c.mode << " noFilter " << c.noFilter << " service " << c.withService;
    }
    style->close();
    object->close();
}

TEST_F(AdapterFrameTest, WallStyleTextsComeFromTheWallsStyle) {
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Brick 24", styleId), Korv::eOk);
    QelDbWallStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(style->setDescription(L"Solid brick"), Korv::eOk);
    style->close();

    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.24, 2.5), Korv::eOk);
    const KvDbObjectId wallId = add(w);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(wall->applyStyle(style), Korv::eOk);
    style->close();
    ASSERT_EQ(wall->downgradeOpen(), Korv::eOk);

    ZevaIfWall* adapter = ZevaIfWall::instance();
    QelRmCString name;
    QelRmCString description = L"stale";
    EXPECT_EQ(adapter->getStyleName(wall, name), Korv::eOk);
    EXPECT_EQ(adapter->getStyleDescription(wall, description), Korv::eOk);
    EXPECT_STREQ(static_cast<const wchar_t*>(name), L"Brick 24");
    EXPECT_STREQ(static_cast<const wchar_t*>(description), L"Solid brick");
    wall->close();

    const KvDbObjectId lineId = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    KvDbObject* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, lineId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(adapter->getStyleName(nullptr, name), Korv::eBadInput);
    EXPECT_EQ(adapter->getStyleName(line, name), Korv::eWrongClass);
    EXPECT_EQ(adapter->getStyleDescription(line, description), Korv::eWrongClass);
    EXPECT_TRUE(description.IsEmpty()) << "the description is reset before the kind is checked";
    line->close();
}

TEST_F(AdapterFrameTest, HostBodyQueriesAreCachedPerSwitchSetAndRetriedOnce) {
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.25, 2.0), Korv::eOk);
    const KvDbObjectId wallId = add(w);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
    ZevaIfWall* adapter = ZevaIfWall::instance();
    adapter->setBodyCacheActive(true, true);
    auto freeAll = [](KvArray<void*>& list) {
        for (int i = 0; i < list.length(); ++i) delete static_cast<Volumod::Body*>(list[i]);
        list.removeAll();
    };

    KvArray<void*> bodies;
    const double eps = Volumod::gEpsAbs;
    qelarch::testing::failNthBodyQuery(1);
    EXPECT_EQ(adapter->getIfComponentBodies(wall, bodies, false, true, false, false, false, true, true), Korv::eOk)
        << "a throwing host query is retried once";
    qelarch::testing::failNthBodyQuery(0);
    EXPECT_EQ(Volumod::gEpsAbs, eps) << "the retry's epsilon is put back";
    ASSERT_EQ(bodies.length(), 1);
    EXPECT_NEAR(static_cast<Volumod::Body*>(bodies[0])->volume(), 4 * 0.25 * 2.0, 1e-6);
    freeAll(bodies);

    const long long before = qelarch::testing::bodyQueryCount();
    EXPECT_EQ(adapter->getIfComponentBodies(wall, bodies, false, true, false, false, false, true, true), Korv::eOk);
    EXPECT_EQ(qelarch::testing::bodyQueryCount(), before) << "the same switches come from the cache";
    ASSERT_EQ(bodies.length(), 1);
    EXPECT_NEAR(static_cast<Volumod::Body*>(bodies[0])->volume(), 2.0, 1e-6);
    freeAll(bodies);
    EXPECT_EQ(adapter->getIfComponentBodies(wall, bodies, true, true, false, false, false, true, true), Korv::eOk);
    EXPECT_GT(qelarch::testing::bodyQueryCount(), before) << "another switch set asks the host";
    freeAll(bodies);

    Volumod::Body shrink;
    EXPECT_EQ(adapter->getIfShrinkWrapBody(wall, shrink, false, false, false, false, false), Korv::eOk);
    const long long afterShrink = qelarch::testing::bodyQueryCount();
    Volumod::Body again;
    EXPECT_EQ(adapter->getIfShrinkWrapBody(wall, again, false, false, false, false, false), Korv::eOk);
    EXPECT_EQ(qelarch::testing::bodyQueryCount(), afterShrink);
    EXPECT_NEAR(again.volume(), shrink.volume(), 1e-9);
    EXPECT_NEAR(again.volume(), 2.0, 1e-6);
    wall->close();
    adapter->setBodyCacheActive(false, true);

    EXPECT_EQ(adapter->getIfComponentBodies(nullptr, bodies, false, false, false, false, false, false, false),
              Korv::eNothingThere);
    EXPECT_EQ(adapter->getIfShrinkWrapBody(nullptr, again, false, false, false, false, false), Korv::eNothingThere);
    EXPECT_TRUE(again.isNull());
}

TEST(AdapterFrame, SectionKeepsThePartOppositeTheNormalAndRestoresTheEpsilon) {
    const double eps = Volumod::gEpsAbs;
    std::unique_ptr<Volumod::Body> body(box(3.0));
    EXPECT_TRUE(ZevaIfWall::instance()->sectionBody(
        *body, Volumod::Plane(Volumod::Point3d(0, 0, 1.0), Volumod::Vector3d(0, 0, 1))));
    EXPECT_NEAR(body->volume(), 1.0, 1e-9);
    EXPECT_EQ(Volumod::gEpsAbs, eps);
}
