// The display-properties manager: reading a class and overrides from a drawing,
// the working copy of a page (sources, views, merge), and the look-ups of
// representations, configurations and sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DisplayPropsTestSupport.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbGeo.h"
#include "qelarch/QelArchDispReps.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qeldisplay/QelDispRepRegistration.h"

struct DispPropsManagerTest : ::testing::Test {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    KvRxClass* wall = QelDbWall::desc();
    void SetUp() override {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        manager().createDisplayPropsTree();
    }
    void TearDown() override {
        manager().createDisplayPropsTree();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    void readWalls() {
        QzDbTree* node = nullptr;
        ASSERT_EQ(manager().readClassFromDwg(wall, node, false), Korv::eOk);
        ASSERT_NE(node, nullptr);
    }
    KvDbObjectId wallRep(const wchar_t* cls) { return QelDispRepManager::getDispRep(db.get(), cls); }
    QzDbTree* workView(const CString& name) {
        int64_t index = -1;
        return manager().findCurrentView(name, index);
    }
};

TEST_F(DispPropsManagerTest, AFreshTreeAndAnEmptyWorkingCopy) {
    QzArray<CString> names;
    QzArray<bool> active;
    EXPECT_EQ(manager().getViewNames(wall, names, active), Korv::eNothingThere);
    QzDbAbstractTree* work = manager().getCurrentContent(wall, true);
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(manager().saveCurrentContent());
    EXPECT_EQ(manager().getViewNames(wall, names, active), Korv::eOk);
    EXPECT_EQ(names.GetSize(), 0);
    QzArray<QzDbTree*> nodes;
    EXPECT_EQ(manager().getViewNodes(KvDbLayerTableRecord::desc(), nullptr, nodes, false), -1);
}

// A second read refreshes; it adds no views.
TEST_F(DispPropsManagerTest, ReadingAClassTwiceMakesNoDuplicates) {
    readWalls();
    QzArray<CString> names;
    QzArray<bool> active;
    ASSERT_EQ(manager().getViewNames(wall, names, active), Korv::eOk);
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_TRUE(names.contains(kPlan));
    readWalls();
    QzArray<CString> again;
    ASSERT_EQ(manager().getViewNames(wall, again, active), Korv::eOk);
    EXPECT_EQ(again.GetSize(), 2);
    QzDbTree* none = nullptr;
    EXPECT_EQ(manager().readClassFromDwg(nullptr, none, false), Korv::eNothingThere);
    EXPECT_EQ(manager().readClassFromDwg(KvDbLine::desc(), none, false), Korv::eOk);
    int64_t index = -1;
    EXPECT_EQ(manager().findClassNode(KvDbLine::desc(), index), nullptr) << "a class without representations";
}

TEST_F(DispPropsManagerTest, AUserDefinedRepresentationIsNamedByItsUserName) {
    {
        KvDbObjectPointer<QelDbDispRep> rep(wallRep(L"QelDbDispRepWallModel"), KvDb::kForWrite);
        ASSERT_EQ(rep->setIsUserDefined(true), Korv::eOk);
        ASSERT_EQ(rep->setUserName(L"Meine Ansicht"), Korv::eOk);
    }
    readWalls();
    QzArray<CString> names;
    QzArray<bool> active;
    ASSERT_EQ(manager().getViewNames(wall, names, active), Korv::eOk);
    EXPECT_TRUE(names.contains(CString(L"Meine Ansicht")));
    manager().getCurrentContent(wall, true);
    EXPECT_TRUE(manager().isUserView(L"Meine Ansicht"));
    EXPECT_FALSE(manager().isUserView(kPlan));
    KvDbObjectId id;
    ASSERT_EQ(manager().findDispRepId(L"Meine Ansicht", wall, id), Korv::eOk);
    EXPECT_EQ(id, wallRep(L"QelDbDispRepWallModel"));
}

// A new object level starts as a copy of the system defaults.
TEST_F(DispPropsManagerTest, SourcesOfAView) {
    readWalls();
    ASSERT_NE(manager().getCurrentContent(wall, true), nullptr);
    QzDbPropsData* sys = nullptr;
    manager().getSourceDispProps(kPlan, QzDispPropSourceData::kSysDef, sys, true);
    ASSERT_NE(sys, nullptr);
    QzDbPropsData* ent = nullptr;
    manager().getSourceDispProps(kPlan, QzDispPropSourceData::kEntity, ent, true);
    ASSERT_NE(ent, nullptr);
    EXPECT_EQ(ent->source(), QzDispPropSourceData::kEntity);
    EXPECT_EQ(ent->numComponents(), sys->numComponents());
    EXPECT_EQ(manager().getCurrentSource(kPlan, true), QzDispPropSourceData::kEntity);
    ASSERT_TRUE(manager().changeSource(kPlan, QzDispPropSourceData::kSysDef));
    EXPECT_EQ(manager().getCurrentSource(kPlan, true), QzDispPropSourceData::kSysDef);
    EXPECT_NE(workView(kPlan)->child(L"kEntity"), nullptr) << "levels stay";
    EXPECT_FALSE(manager().changeSource(L"NoSuchView", QzDispPropSourceData::kStyle));
}

TEST_F(DispPropsManagerTest, CopyRenameDeleteAndMerge) {
    readWalls();
    ASSERT_NE(manager().getCurrentContent(wall, true), nullptr);
    EXPECT_EQ(manager().copyView(wall, kPlan, kModel), ZevaDb::eViewNameTaken);
    EXPECT_EQ(manager().copyView(wall, L"Nothing", L"X"), ZevaDb::eViewToCopyMissing);
    EXPECT_EQ(manager().copyView(nullptr, kPlan, L"X"), Korv::eBadInput);
    ASSERT_EQ(manager().copyView(wall, kPlan, L"Kopie"), Korv::eOk);
    ASSERT_EQ(manager().copyView(wall, kPlan, L"Weg"), Korv::eOk);
    EXPECT_TRUE(manager().isUserView(L"Kopie"));
    EXPECT_EQ(manager().renameView(wall, L"Kopie", L"Weg"), ZevaDb::eViewNameTaken);
    EXPECT_EQ(manager().renameView(wall, kPlan, L"Neu"), ZevaDb::eViewNotRenamable);
    EXPECT_EQ(manager().renameView(wall, L"Nothing", L"Neu"), ZevaDb::eViewToRenameMissing);
    EXPECT_EQ(manager().deleteView(wall, kPlan), ZevaDb::eViewNotDeletable);
    EXPECT_EQ(manager().deleteView(wall, L"Nothing"), Korv::eOk);
    ASSERT_EQ(manager().deleteView(wall, L"Weg"), Korv::eOk);
    ASSERT_TRUE(manager().saveCurrentContent());
    QzArray<CString> names;
    QzArray<bool> active;
    ASSERT_EQ(manager().getViewNames(wall, names, active), Korv::eOk);
    EXPECT_TRUE(names.contains(CString(L"Kopie")));
    EXPECT_FALSE(names.contains(CString(L"Weg")));
    EXPECT_EQ(names.GetSize(), 3);
    // Restoring right after saving gives the merged content back.
    ASSERT_TRUE(manager().restoreContent());
    QzArray<CString> current;
    ASSERT_TRUE(manager().getCurrentViewNames(current));
    EXPECT_EQ(current.GetSize(), 3);
}

TEST_F(DispPropsManagerTest, ObjectOverridesFillTheObjectLevel) {
    auto* w = new QelDbWall();
    ASSERT_EQ(w->set({0, 0, 0}, {4, 0, 0}, 0.3, 2.5), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId wallId;
    ASSERT_EQ(ms->appendKvDbEntity(wallId, w), Korv::eOk);
    ms->close();
    readWalls();
    EXPECT_EQ(manager().readEntityOverrides(w, false), Korv::eCannotAdd) << "no overrides";
    QelDbDispProps props;
    ASSERT_EQ(props.appendComponent(new QelDispCompEnt(L"Eigen", 4)), Korv::eOk);
    ASSERT_EQ(w->upgradeOpen(), Korv::eOk);
    ASSERT_EQ(qeldisplay::setOverride(w, wallRep(L"QelDbDispRepWallPlan"), props), Korv::eOk);
    ASSERT_EQ(manager().readEntityOverrides(w, false), Korv::eOk);
    w->close();
    EXPECT_EQ(manager().getCurrentSource(kPlan, false), QzDispPropSourceData::kEntity);
    EXPECT_EQ(manager().getCurrentSource(kModel, false), QzDispPropSourceData::kSysDef);
    QzDbPropsData* ent = nullptr;
    manager().getCurrentDispProps(kPlan, ent, false);
    ASSERT_NE(ent, nullptr);
    std::unique_ptr<QzDispCompData> own(ent->data(L"Eigen", 0));
    EXPECT_NE(own, nullptr);
    EXPECT_EQ(manager().readEntityOverrides(nullptr, false), Korv::eNothingThere);
}

TEST_F(DispPropsManagerTest, ConfigurationsAndSets) {
    KvDbObjectId config;
    QelRmCString name;
    ASSERT_EQ(manager().getSystemDefaultDispConfig(KvDbObjectId(), config, name, nullptr), Korv::eOk);
    EXPECT_EQ(name, CString(L"Standard"));
    KvDbObjectId set;
    QelRmCString setName;
    EXPECT_EQ(manager().getDispRepSetOfConfig(L"Plan", set, setName), Korv::eNotApplicable);
    ASSERT_EQ(manager().getDispRepSetOfConfig(L"Standard", set, setName), Korv::eOk);
    EXPECT_TRUE(manager().getDispRepSetId(L"NoSuchSet").isNull());
    KvDbObjectId plan = manager().getDispRepSetId(L"Plan");
    ASSERT_FALSE(plan.isNull());
    EXPECT_FALSE(manager().isOwnDispRepSet(plan));
    {
        KvDbObjectPointer<QelDbDispRepSet> s(plan, KvDb::kForWrite);
        ASSERT_EQ(s->setName(L"_1Qz Plan"), Korv::eOk);
    }
    EXPECT_TRUE(manager().isOwnDispRepSet(plan)) << "leading non-letters skipped, case ignored";
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(manager().openDispRep(nullptr, wall, QelDbDispRepWallPlan::desc(), kPlan, rep, KvDb::kForRead),
              Korv::eOk);
    rep->close();
}

// A feature module's classes as its class table registers them: an object class with its model
// representation, and a plan representation it gives the host's walls.
class DpModuleGeo : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(DpModuleGeo);
};
KV_DEFINE_MEMBERS_CREATABLE(DpModuleGeo, QelDbGeo, 0, 0, 0, nullptr, nullptr)
class DpModuleRep : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(DpModuleRep);
};
KV_DEFINE_MEMBERS_CREATABLE(DpModuleRep, QelDbDispRep, 0, 0, 0, nullptr, nullptr)
class DpModuleWallRep : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(DpModuleWallRep);
};
KV_DEFINE_MEMBERS_CREATABLE(DpModuleWallRep, QelDbDispRep, 0, 0, 0, nullptr, nullptr)

namespace {
const zeva::ClassRow kModuleClasses[] = {ZEVA_CLASS_ROW(DpModuleGeo), ZEVA_CLASS_ROW(DpModuleRep),
                                         ZEVA_CLASS_ROW(DpModuleWallRep)};

// The module loads: its classes, their representations in the drawing, and the trees a page of
// the module reads (its class, the walls with its representation, its class's working copy).
void loadModuleAndRead(KvDbDatabase* db) {
    zeva::registerClassRows(kModuleClasses);
    kvrxBuildClassHierarchy();
    qeldisplay::registerDispRepClass(DpModuleRep::desc(), DpModuleGeo::desc(), qeldisplay::kModelView);
    qeldisplay::registerDispRepClass(DpModuleWallRep::desc(), QelDbWall::desc(), qeldisplay::kPlanView);
    ASSERT_EQ(QelDispRepManager::addRegisteredDispReps(db), Korv::eOk);
    QzDbTree* node = nullptr;
    ASSERT_EQ(manager().readClassFromDwg(QelDbWall::desc(), node, false), Korv::eOk);
    ASSERT_EQ(manager().readClassFromDwg(DpModuleGeo::desc(), node, false), Korv::eOk);
    ASSERT_NE(manager().getCurrentContent(DpModuleGeo::desc(), true), nullptr);
}

void unloadModule() {
    qeldisplay::unregisterDispRepClass(DpModuleWallRep::desc());
    qeldisplay::unregisterDispRepClass(DpModuleRep::desc());
    zeva::unregisterClassRows(kModuleClasses);
}

// The classes of the tree's class nodes, and the representation classes of a class's views, in
// the tree's order.
std::vector<const KvRxClass*> classNodes() {
    std::vector<const KvRxClass*> out;
    for (QzDbObjForData* d : manager().getObjForData(false)) out.push_back(d->object());
    return out;
}
// By class name: a view read in later comes last.
std::vector<std::wstring> viewClasses(const KvRxClass* cls) {
    std::vector<std::wstring> out;
    int64_t index = -1;
    for (QzDbViewData* d : manager().getViewData(manager().findClassNode(cls, index)))
        out.emplace_back(d->viewClass() ? d->viewClass()->name() : L"");
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

// The tree outlives a module: when the module removes its classes, their class node and the
// views of its representations leave the tree and the working copy, so that nothing reads the
// deleted classes; the module loaded again reads its classes afresh, once.
TEST_F(DispPropsManagerTest, AModulesClassesLeaveTheTreeWhenItUnregistersThem) {
    const std::vector<std::wstring> hostWall = {L"QelDbDispRepWallModel", L"QelDbDispRepWallPlan"};
    const std::vector<std::wstring> withModule = {L"DpModuleWallRep", L"QelDbDispRepWallModel",
                                                  L"QelDbDispRepWallPlan"};
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        loadModuleAndRead(db.get());
        EXPECT_EQ(classNodes(), (std::vector<const KvRxClass*>{QelDbWall::desc(), DpModuleGeo::desc()}));
        EXPECT_EQ(viewClasses(DpModuleGeo::desc()), std::vector<std::wstring>{L"DpModuleRep"});
        EXPECT_EQ(viewClasses(QelDbWall::desc()), withModule);
        unloadModule();
        EXPECT_EQ(classNodes(), std::vector<const KvRxClass*>{QelDbWall::desc()});
        EXPECT_EQ(viewClasses(QelDbWall::desc()), hostWall) << "the host's own views stay";
        EXPECT_TRUE(manager().getObjForData(true).IsEmpty()) << "the module class's working copy is gone";
    }
}
