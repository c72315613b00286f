// The sets and configurations in force, the representations of a class, the
// defaults dictionary, and same-named records of another drawing.
#include <gtest/gtest.h>

#include <memory>

#include "TestLayers.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

struct DisplayViewsTest : ::testing::Test {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    void SetUp() override {
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    KvDbObjectId set(const wchar_t* name) const { return QelDispRepManager::getDisplaySet(db.get(), name); }
};

KvDbObjectId idAndClose(QelDbDispRepSet* s) {
    if (s == nullptr) return KvDbObjectId();
    const KvDbObjectId id = s->objectId();
    s->close();
    return id;
}


TEST_F(DisplayViewsTest, AModelSetScopeKeepsEachDrawingsSetUntilItEnds) {
    const KvDbObjectId plan = QelDispRepManager::getConfiguration(db.get(), L"Plan");
    ASSERT_FALSE(plan.isNull());
    std::unique_ptr<KvDbDatabase> other{new KvDbDatabase()};
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(other.get()), Korv::eOk);
    const KvDbObjectId otherModel = QelDispRepManager::getDisplaySet(other.get(), L"Model");
    {
        QzDbEntityUtils::ModelSetScope scope;
        EXPECT_EQ(idAndClose(QzDbEntityUtils::getCurrentModelSet(KvDb::kForRead)), set(L"Model"));
        ASSERT_EQ(QelDispRepManager::setCurrentConfiguration(db.get(), plan), Korv::eOk);
        { QzDbEntityUtils::ModelSetScope inner; }
        // Found once per drawing while the outer scope lives, each drawing its own.
        EXPECT_EQ(idAndClose(QzDbEntityUtils::getCurrentModelSet(KvDb::kForRead)), set(L"Model"));
        EXPECT_EQ(idAndClose(QzDbEntityUtils::getCurrentModelSet(KvDb::kForRead, other.get())), otherModel);
    }
    EXPECT_EQ(idAndClose(QzDbEntityUtils::getCurrentModelSet(KvDb::kForRead)), set(L"Plan"));
}

TEST_F(DisplayViewsTest, SetsOfTheCurrentConfigurationByDirection) {
    EXPECT_EQ(idAndClose(QzDbEntityUtils::getCurrentPlanSet(KvDb::kForRead, db.get())), set(L"Plan"));
    EXPECT_EQ(idAndClose(QzDbEntityUtils::getCurrentModelSet(KvDb::kForRead)), set(L"Model"));
    EXPECT_EQ(idAndClose(QzDbEntityUtils::getViewSetByDirection(KvGeVector3d(0, 0, 1), KvDb::kForRead)), set(L"Plan"));
    EXPECT_EQ(QzDbEntityUtils::getCurrentPlanSet(KvDb::kForRead, nullptr), nullptr);
    EXPECT_EQ(QzDbEntityUtils::getViewConfigurationCurrentName(), CString(L"Standard"));
    EXPECT_EQ(QzDbEntityUtils::getViewConfigurations().GetSize(), 3);
    KvArray<KvGeVector3d> dirs;
    KvArray<KvDbObjectId> sets;
    ASSERT_EQ(QzDbEntityUtils::getViewDirDependentForDispRepConfig(L"Standard", dirs, sets), Korv::eOk);
    EXPECT_EQ(dirs.length(), 6);
    EXPECT_EQ(QzDbEntityUtils::getViewDirDependentForDispRepConfig(L"Plan", dirs, sets), Korv::eNotApplicable);
    EXPECT_EQ(dirs.length(), 0) << "a configuration with one set";
    EXPECT_EQ(QzDbEntityUtils::getViewDirDependentForDispRepConfig(L"Nope", dirs, sets), Korv::eNothingThere);
    KvDbObjectId def;
    QelRmCString name;
    ASSERT_EQ(QzDbEntityUtils::getDefaultDispRepSet(L"Standard", def, name), Korv::eOk);
    EXPECT_EQ(name, QelRmCString(L"Model"));
    EXPECT_EQ(QzDbEntityUtils::getDefaultDispRepSet(L"Plan", def, name), Korv::eNotApplicable);
    EXPECT_EQ(QzDbEntityUtils::getDefaultDispRepSet(L"Nope", def, name), Korv::eNullId);
    EXPECT_DOUBLE_EQ(QzDbEntityUtils::getConfigCutPlaneElevation(), 1.0);
}

TEST_F(DisplayViewsTest, RepresentationsOfAClassAndTheDefaultsDictionary) {
    KvDbObjectId plan;
    ASSERT_EQ(QzDbEntityUtils::getPlanDispRep(QelDbWall::desc(), set(L"Plan"), plan), Korv::eOk);
    EXPECT_EQ(plan, QelDispRepManager::getDispRep(db.get(), L"QelDbDispRepWallPlan"));
    EXPECT_EQ(QzDbEntityUtils::getPlanDispRep(KvDbLine::desc(), set(L"Plan"), plan), Korv::eDataMissing);
    EXPECT_EQ(QzDbEntityUtils::getPlanDispRep(QelDbWall::desc(), KvDbObjectId(), plan), Korv::eBadInput);
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(QzDbEntityUtils::getView(QelDbWall::desc(), rep, L"Model"), Korv::eOk);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->objectId(), QelDispRepManager::getDispRep(db.get(), L"QelDbDispRepWallModel"));
    rep->close();
    ASSERT_EQ(QzDbEntityUtils::getView(QelDbGeo::desc(), rep, L"Model"), Korv::eOk);
    EXPECT_EQ(rep, nullptr) << "a representation of a derived class does not match";
    KvArray<KvDbObjectId> ids;
    QzArray<CString> names;
    ASSERT_EQ(QzDbEntityUtils::getViewsForEnt(QelDbWall::desc(), ids, names, true, true), Korv::eOk);
    EXPECT_EQ(ids.length(), 2);
    ASSERT_EQ(QzDbEntityUtils::getViewsForEnt(QelDbWall::desc(), ids, names, true, false), Korv::eOk);
    EXPECT_EQ(names.GetSize(), 6) << "without clearing the ids already there are named again";
    KvDbObjectId defaults;
    EXPECT_TRUE(QzDbEntityUtils::getDispProps(QelDbWall::desc(), nullptr, defaults));
    KvDbObjectId dict, again;
    ASSERT_EQ(QzDbEntityUtils::createDefaultDispPropDictionary(dict), Korv::eNullPointer) << "the system made it";
    KvDbDatabase fresh;
    EXPECT_EQ(QzDbEntityUtils::createDefaultDispPropDictionary(dict, &fresh), Korv::eOk);
    EXPECT_EQ(QzDbEntityUtils::createDefaultDispPropDictionary(again, &fresh), Korv::eNullPointer);
    EXPECT_EQ(again, dict);
}

TEST_F(DisplayViewsTest, SameNamedRecordsOfAnotherDrawing) {
    KvDbDatabase other;
    const KvDbObjectId here = testLayer(db.get(), L"Waende"), there = testLayer(&other, L"Waende");
    const KvDbObjectId only = testLayer(&other, L"NurDort");
    EXPECT_EQ(QzDbEntityUtils::getEquivalentSymRecord(db.get(), KvDbLayerTable::desc(), there), here);
    EXPECT_EQ(QzDbEntityUtils::getEquivalentSymRecord(db.get(), KvDbLayerTable::desc(), here), here) << "same drawing";
    EXPECT_TRUE(QzDbEntityUtils::getEquivalentSymRecord(db.get(), KvDbLayerTable::desc(), only).isNull());
    EXPECT_TRUE(QzDbEntityUtils::getEquivalentDictRecord(db.get(), L"", there, false).isNull());
    // Properties from the other drawing: a layer found by name, one that is not becomes layer "0".
    QelDbDispProps props;
    auto* a = new QelDispCompEnt(L"A");
    auto* b = new QelDispCompEnt(L"B");
    ASSERT_EQ(a->setLayerId(there), Korv::eOk);
    ASSERT_EQ(b->setLayerId(only), Korv::eOk);
    ASSERT_EQ(props.appendComponent(a), Korv::eOk);
    ASSERT_EQ(props.appendComponent(b), Korv::eOk);
    ASSERT_EQ(QzDbEntityUtils::resolveEquivalentDispProps(db.get(), &props), Korv::eOk);
    EXPECT_EQ(a->layerId(), here);
    EXPECT_EQ(b->layerId(), testLayer(db.get(), L"0"));
    EXPECT_EQ(QzDbEntityUtils::resolveEquivalentDispProps(nullptr, &props), Korv::eNothingThere);
}

TEST_F(DisplayViewsTest, SetsHoldingTheRepresentationOfAView) {
    QzDbDispPropsManager& manager = QzDbDispPropsManager::instance();
    manager.createDisplayPropsTree();
    QzDbTree* node = nullptr;
    ASSERT_EQ(manager.readClassFromDwg(QelDbWall::desc(), node, false), Korv::eOk);
    ASSERT_NE(manager.getCurrentContent(QelDbWall::desc(), true), nullptr);
    QzArray<CString> names;
    KvArray<KvDbObjectId> ids;
    EXPECT_EQ(QzDbEntityUtils::getDispRepSetsFor(L"Plan", names, db.get(), &ids, false), 1);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], CString(L"Plan"));
    EXPECT_EQ(ids[0], set(L"Plan"));
    EXPECT_EQ(QzDbEntityUtils::getDispRepSetsFor(L"Plan", names, db.get(), nullptr, true), 0)
        << "the drawing's sets are not the system's own";
    EXPECT_EQ(QzDbEntityUtils::getDispRepSetsFor(L"NoSuchView", names, db.get(), &ids, false), 0);
    EXPECT_EQ(ids.length(), 0);
    manager.createDisplayPropsTree();
}

} // namespace
