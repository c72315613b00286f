// Writing the display-properties tree back: an edited object level becomes an
// override of the wall (updated, not duplicated), survives save and reopen,
// and goes again when the view falls back to the system default; system
// defaults reach the representations, a view without one gets a copy of a
// sibling, and user-defined representations are found by their user name.
#include <gtest/gtest.h>

#include <memory>

#include "DisplayPropsTestSupport.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/TempDir.h"

namespace {

KvDbObjectId addWall(KvDbDatabase* db) {
    auto* w = new QelDbWall();
    EXPECT_EQ(w->set({0, 0, 0}, {6, 0, 0}, 0.24, 2.75), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(ms->appendKvDbEntity(id, w), Korv::eOk);
    w->close();
    ms->close();
    return id;
}

KvDbObjectId firstWall(KvDbDatabase* db) {
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    EXPECT_EQ(ms->newIterator(it), Korv::eOk);
    KvDbObjectId found;
    for (; !it->done() && found.isNull(); it->step()) {
        KvDbEntity* e = nullptr;
        if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
        if (QelDbWall::cast(e)) found = e->objectId();
        e->close();
    }
    delete it;
    ms->close();
    return found;
}

// The line weight of the first component of the object's plan override; -100 without one.
int overrideWeight(KvDbObject* object, KvDbDatabase* db) {
    KvDbObjectId props;
    if (qeldisplay::getOverride(object, QelDispRepManager::getDispRep(db, L"QelDbDispRepWallPlan"), props) != Korv::eOk)
        return -100;
    QelDbDispProps* p = nullptr;
    EXPECT_EQ(kvdbOpenObject(p, props, KvDb::kForRead), Korv::eOk);
    const int w = p->componentAt(0)->lineWeight();
    p->close();
    return w;
}

struct WriteBackTest : ::testing::Test {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    void use(KvDbDatabase* d) {
        kvdbHostApplicationServices()->setWorkingDatabase(d);
        manager().createDisplayPropsTree();
        QzDbTree* node = nullptr;
        ASSERT_EQ(manager().readClassFromDwg(QelDbWall::desc(), node, false), Korv::eOk);
        ASSERT_NE(manager().getCurrentContent(QelDbWall::desc(), true), nullptr);
    }
    void SetUp() override {
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        use(db.get());
    }
    void TearDown() override {
        manager().createDisplayPropsTree();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    // Sets the object level of the plan view to the line weight and merges it.
    void editEntityLevel(int weight) {
        QzDbPropsData* ent = nullptr;
        manager().getSourceDispProps(kPlan, QzDispPropSourceData::kEntity, ent, true);
        ASSERT_NE(ent, nullptr);
        QzDispCompData* comp = nullptr;
        ASSERT_TRUE(ent->getDataAt(0, comp));
        std::unique_ptr<QzDispCompData> owned(comp);
        auto* entComp = dynamic_cast<QzDispCompEntData*>(comp);
        ASSERT_NE(entComp, nullptr);
        entComp->lineweight = weight;
        ASSERT_TRUE(ent->setDataAt(0, comp));
        ASSERT_TRUE(manager().saveCurrentContent());
    }
    Korv::ErrorStatus apply(KvDbObjectId wallId, KvDbObject*& w) {
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
        return manager().applyToEntity(w, false);
    }
};


TEST_F(WriteBackTest, AnObjectLevelBecomesAnOverrideAndGoesAgainAlsoAfterSaveAndReopen) {
    const KvDbObjectId wallId = addWall(db.get());
    editEntityLevel(35);
    KvDbObject* w = nullptr;
    ASSERT_EQ(apply(wallId, w), Korv::eOk);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(w), 1);
    EXPECT_EQ(overrideWeight(w, db.get()), 35);
    w->close();
    // Again with another value: updated, not duplicated.
    editEntityLevel(50);
    ASSERT_EQ(apply(wallId, w), Korv::eOk);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(w), 1);
    EXPECT_EQ(overrideWeight(w, db.get()), 50);
    w->close();

    testkit::TempDir dir("writeback");
    const std::wstring path = dir.file("wall.dwg");
    ASSERT_EQ(db->saveAs(path.c_str()), Korv::eOk);
    auto again = std::make_unique<KvDbDatabase>(false, true);
    ASSERT_EQ(again->readDwgFile(path.c_str()), Korv::eOk);
    use(again.get());
    const KvDbObjectId reopened = firstWall(again.get());
    ASSERT_FALSE(reopened.isNull());
    ASSERT_EQ(kvdbOpenObject(w, reopened, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(w), 1);
    EXPECT_EQ(overrideWeight(w, again.get()), 50);
    ASSERT_EQ(manager().readEntityOverrides(w, true), Korv::eOk);
    w->close();

    // Back to the system default: the override and its properties go.
    ASSERT_TRUE(manager().changeSource(kPlan, QzDispPropSourceData::kSysDef));
    ASSERT_TRUE(manager().saveCurrentContent());
    ASSERT_EQ(apply(reopened, w), Korv::eOk);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(w), 0);
    KvDbDictionary* dict = nullptr;
    ASSERT_EQ(manager().getOverridesDictionary(w, dict, KvDb::kForRead), Korv::eOk) << "emptied, not yet dropped";
    dict->close();
    ASSERT_EQ(manager().applyToEntity(w, false), Korv::eOk);
    EXPECT_NE(manager().getOverridesDictionary(w, dict, KvDb::kForRead), Korv::eOk) << "the empty dictionary goes";
    w->close();
    manager().createDisplayPropsTree();
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(WriteBackTest, OverridesOfUserDefinedRepresentationsAreFoundByTheirViewName) {
    const KvDbObjectId wallId = addWall(db.get());
    // A user-defined copy of the plan representation: display name and user name differ.
    KvDbObjectId copy, copyProps;
    ASSERT_EQ(QelDispRepManager::copyDispRep(db.get(), QelDispRepManager::getDispRep(db.get(), L"QelDbDispRepWallPlan"),
                                             L"Eigen", copy, copyProps),
              Korv::eOk);
    use(db.get());
    QzDbPropsData* ent = nullptr;
    manager().getSourceDispProps(L"Eigen", QzDispPropSourceData::kEntity, ent, true);
    ASSERT_NE(ent, nullptr);
    ASSERT_TRUE(manager().saveCurrentContent());
    KvDbObject* w = nullptr;
    ASSERT_EQ(apply(wallId, w), Korv::eOk);
    ASSERT_EQ(qeldisplay::numDispPropsOverrides(w), 1);
    EXPECT_EQ(qeldisplay::dispPropsOverrideAt(w, 0)->dispRepId(), copy);
    w->close();
    ASSERT_TRUE(manager().changeSource(L"Eigen", QzDispPropSourceData::kSysDef));
    ASSERT_TRUE(manager().saveCurrentContent());
    ASSERT_EQ(apply(wallId, w), Korv::eOk);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(w), 0) << "matched by the user name the reader gave the view";
    w->close();
    // Bad input: a null object, an object open for read, a class without a node.
    KvDbObject* none = nullptr;
    EXPECT_EQ(manager().applyToEntity(none, false), Korv::eBadInput);
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(manager().applyToEntity(w, false), Korv::eBadInput);
    w->close();
}

TEST_F(WriteBackTest, SystemDefaultsReachRepresentationsAndMissingViewsGetACopy) {
    // The working copy gets a user view "Kopie" that the drawing does not have.
    ASSERT_EQ(manager().copyView(QelDbWall::desc(), kPlan, L"Kopie"), Korv::eOk);
    QzDbPropsData* sys = nullptr;
    manager().getSourceDispProps(kPlan, QzDispPropSourceData::kSysDef, sys, true);
    ASSERT_NE(sys, nullptr);
    QzDispCompData* comp = nullptr;
    ASSERT_TRUE(sys->getDataAt(0, comp));
    std::unique_ptr<QzDispCompData> owned(comp);
    dynamic_cast<QzDispCompEntData*>(comp)->lineweight = 70;
    ASSERT_TRUE(sys->setDataAt(0, comp));
    ASSERT_TRUE(manager().saveCurrentContent());
    ASSERT_EQ(manager().applySystemDefaults(false), Korv::eOk);
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(kvdbOpenObject(rep, QelDispRepManager::getDispRep(db.get(), L"QelDbDispRepWallPlan"), KvDb::kForRead),
              Korv::eOk);
    QelDbDispProps* p = nullptr;
    ASSERT_EQ(kvdbOpenObject(p, rep->defaultDispPropsId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(p->componentAt(0)->lineWeight(), 70);
    p->close();
    rep->close();
    KvDbObjectId copy;
    ASSERT_EQ(manager().findDispRepId(L"Kopie", QelDbWall::desc(), copy), Korv::eOk) << "a copy under the view's name";
    // A second write-back finds the copy again and makes no second one.
    ASSERT_EQ(manager().applySystemDefaults(false), Korv::eOk);
    KvDbObjectIdArray reps;
    ASSERT_EQ(QelDispRepManager::getDispReps(db.get(), QelDbWall::desc(), reps), Korv::eOk);
    EXPECT_EQ(reps.length(), 3);
    // A representation without view survives unless deletion is allowed.
    manager().createDisplayPropsTree();
    QzDbTree* node = nullptr;
    ASSERT_EQ(manager().readClassFromDwg(QelDbWall::desc(), node, false), Korv::eOk);
    ASSERT_NE(manager().getCurrentContent(QelDbWall::desc(), true), nullptr);
    ASSERT_EQ(manager().deleteView(QelDbWall::desc(), L"Kopie"), Korv::eOk);
    ASSERT_TRUE(manager().saveCurrentContent());
    ASSERT_EQ(manager().applySystemDefaults(false), Korv::eOk);
    EXPECT_FALSE(copy.isErased());
    QzDbDispPropsManager::instance().setAllowDispRepDeletion(true);
    EXPECT_EQ(manager().applySystemDefaults(false), Korv::eOk);
    QzDbDispPropsManager::instance().setAllowDispRepDeletion(false);
    EXPECT_TRUE(copy.isErased());
}

TEST_F(WriteBackTest, OverrideAndDefaultsPrimitives) {
    const KvDbObjectId wallId = addWall(db.get());
    const KvDbObjectId plan = QelDispRepManager::getDispRep(db.get(), L"QelDbDispRepWallPlan");
    KvDbObject* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(kvdbOpenObject(rep, plan, KvDb::kForRead), Korv::eOk);
    QelDbDispProps* props = rep->createDefaultDispProps();
    std::unique_ptr<QelDbDispProps> second(rep->createDefaultDispProps());
    rep->close();
    ASSERT_EQ(manager().addOverride(w, props, plan), Korv::eOk);
    ASSERT_NE(props, nullptr);
    EXPECT_TRUE(props->isReadEnabled()) << "handed back reopened for read";
    const KvDbObjectId stored = props->objectId();
    props->close();
    QelDbDispProps* again = second.get();
    EXPECT_EQ(manager().addOverride(w, again, plan), Korv::eNullPointer);
    EXPECT_EQ(again, second.get()) << "refused: still the caller's";
    int index = -1;
    ASSERT_EQ(manager().findOverrideIndex(w, stored, index), Korv::eOk);
    EXPECT_EQ(index, 0);
    QelDbDispProps* opened = nullptr;
    ASSERT_EQ(manager().openOverrideDispProps(w, QelDbDispRepWallPlan::desc(), kPlan, opened, KvDb::kForRead),
              Korv::eOk);
    EXPECT_EQ(opened->objectId(), stored);
    opened->close();
    // Removing the last override also drops the emptied dictionary.
    ASSERT_EQ(manager().removeOverride(QelDbDispRepWallPlan::desc(), kPlan, w), Korv::eOk);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(w), 0);
    EXPECT_TRUE(stored.isErased());
    KvDbDictionary* dict = nullptr;
    EXPECT_NE(manager().getOverridesDictionary(w, dict, KvDb::kForRead), Korv::eOk);
    w->close();
    EXPECT_EQ(manager().removeOverride(QelDbDispRepWallPlan::desc(), kPlan, w), Korv::eNotFound)
        << "not open for write";

    // Defaults: adding what the dictionary holds adds nothing; by source 2 a style that does not open is 292.
    QelDbDispProps* defaults = nullptr;
    ASSERT_EQ(manager().openDefaultDispProps(QelDbDispRepWallPlan::desc(), kPlan, defaults, KvDb::kForRead), Korv::eOk)
        << "the representation's defaults are bound to it";
    defaults->close();
    ASSERT_EQ(manager().addDefaultDispProps(defaults, db.get()), Korv::eOk);
    KvDbDictionary* defaultsDict = nullptr;
    KvDbObjectId defaultsId;
    ASSERT_EQ(QzDbEntityUtils::createDefaultDispPropDictionary(defaultsId, db.get()), Korv::eNullPointer);
    ASSERT_EQ(kvdbOpenObject(defaultsDict, defaultsId, KvDb::kForRead), Korv::eOk);
    const uint32_t entries = defaultsDict->numEntries();
    CString key;
    ASSERT_EQ(manager().getDefaultDispPropsKey(defaultsDict, QelDbDispRepWallPlan::desc(), kPlan, key), Korv::eOk);
    EXPECT_FALSE(key.IsEmpty());
    defaultsDict->close();
    ASSERT_EQ(manager().addDefaultDispProps(defaults, db.get()), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(defaultsDict, defaultsId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(defaultsDict->numEntries(), entries);
    defaultsDict->close();
    QelDbDispProps* none = nullptr;
    EXPECT_EQ(manager().openDispProps(QzDispPropSourceData::kStyle, KvDb::kForRead, plan, QelDbDispRepWallPlan::desc(),
                                      kPlan, none, nullptr),
              Korv::eCannotAdd)
        << "a representation opens as a style but has no override";
    EXPECT_EQ(manager().openDispProps(QzDispPropSourceData::kStyle, KvDb::kForRead, KvDbObjectId(),
                                      QelDbDispRepWallPlan::desc(), kPlan, none, nullptr),
              Korv::eBadInput);
}

} // namespace
