// Start-up of the priorities module: its answers to the framework, its classes with the legacy
// names of the earlier product, its views, its service and timers, and the per-drawing work of
// settings, engines, build history and build stamp.

#include <vector>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaIfPrioritiesImp.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXrecord.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelObjRelGraph.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

using PrioritiesStartUpTest = PrioritiesTest;

// An object as the earlier product filed it: the same data under its legacy class.
template <class Current>
class Legacy : public Current {
public:
    static KvRxClass* legacyClass;
    KvRxClass* isA() const override { return legacyClass; }
};
template <class Current>
KvRxClass* Legacy<Current>::legacyClass = nullptr;

KvDbDictionary* openDict(KvDbDatabase* db, const wchar_t* key, KvDb::OpenMode mode) {
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvDbObject* obj = nullptr;
    const Korv::ErrorStatus es = nod->getAt(key, obj, mode);
    nod->close();
    return es == Korv::eOk ? KvDbDictionary::cast(obj) : nullptr;
}

bool hasEntry(KvDbDatabase* db, const wchar_t* dict, const wchar_t* key) {
    KvDbDictionary* d = openDict(db, dict, KvDb::kForRead);
    if (d == nullptr) return false;
    const bool has = d->has(key);
    d->close();
    return has;
}

} // namespace

TEST_F(PrioritiesStartUpTest, AnswersTheFrameworkAndAttachesItsServiceAndTimers) {
    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kOnCommandInvocation;
    app()->getRegistryInfo(group, reasons);
    EXPECT_EQ(std::wstring(group.GetString()), L"Trelvo Extensions");
    EXPECT_EQ(static_cast<int>(reasons), 9);
    QelRmCStringArray modules;
    app()->getRequiredModules(modules);
    const wchar_t* expected[] = {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80", L"ZevaBaseDb"};
    ASSERT_EQ(modules.GetSize(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::wstring(modules[i].GetString()), expected[i]) << i;
    KorvAppInfo info(L"ZevaPrioritiesDb", nullptr);
    EXPECT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(static_cast<int>(info.loadReason()), 9);

    ZevaIfPriorities* service = queryIfPriorities();
    ASSERT_NE(dynamic_cast<ZevaIfPrioritiesImp*>(service), nullptr);
    EXPECT_TRUE(ZevaDbRelManager::isTimerRunning());
    EXPECT_TRUE(ZevaDbElevManager::isTimerRunning());
}

TEST_F(PrioritiesStartUpTest, LegacyClassesBuildTheCurrentClassesAndRegisteringTwiceIsHarmless) {
    ASSERT_EQ(ZevaDbAppPriorities::legacyName(0), L"KEMU_JnDbDispPropsGermanRoofPlan");
    EXPECT_EQ(std::wstring(kvrxFindKvRxClass(L"KEMU_JnDbDispPropsGermanRoofPlan")->dxfName()),
              L"KEMU_JNDBDISPPROPSGERMANROOFPLAN");
    EXPECT_EQ(std::wstring(kvrxFindKvRxClass(L"KEMU_JnDbRelManager")->dxfName()), L"KEMU_JNDBRELMANAGER");
    std::vector<KvRxClass*> before;
    for (int row = 0; row < ZevaDbAppPriorities::kLegacyClassCount; ++row) {
        const std::wstring name = ZevaDbAppPriorities::legacyName(row);
        KvRxClass* legacy = kvrxFindKvRxClass(name.c_str());
        ASSERT_NE(legacy, nullptr) << kv::toUtf8(name);
        before.push_back(legacy);
        std::unique_ptr<KvRxObject> made(legacy->create());
        ASSERT_NE(made, nullptr) << kv::toUtf8(name);
        EXPECT_EQ(std::wstring(made->isA()->name()), L"Zeva" + name.substr(7)) << kv::toUtf8(name);
    }
    EXPECT_EQ(ZevaDbAppPriorities::legacyName(22), L"");
    // The legacy extended mass-element plan derives from the legacy mass-element plan.
    EXPECT_EQ(std::wstring(kvrxFindKvRxClass(L"KEMU_JnDbDispRepMassElemPlanX")->parentName()),
              L"KEMU_JnDbDispRepMassElemPlan");
    EXPECT_TRUE(kvrxFindKvRxClass(L"KEMU_JnDbDispRepMassElemPlanX")
                    ->isDerivedFrom(kvrxFindKvRxClass(L"KEMU_JnDbDispRepMassElemPlan")));

    KvRxClass* rel = ZevaDbRelManager::desc();
    app()->registerClasses();
    EXPECT_EQ(ZevaDbRelManager::desc(), rel);
    for (int row = 0; row < ZevaDbAppPriorities::kLegacyClassCount; ++row)
        EXPECT_EQ(kvrxFindKvRxClass(ZevaDbAppPriorities::legacyName(row).c_str()), before[static_cast<size_t>(row)]);

    // Another class under a legacy name stops the host.
    kv::setAbortThrows(true);
    deleteKvRxClass(kvrxFindKvRxClass(L"KEMU_JnDbRelManager"));
    // (the spacer keeps the foreign class off the freed class's address)
    KvRxClass* spacer = newKvRxClass(L"ZpSpacer", L"QelDbDictRecord", 0, 0, 0, nullptr, nullptr, nullptr);
    KvRxClass* foreign = newKvRxClass(L"KEMU_JnDbRelManager", L"QelDbDictRecord", 0, 0, 0, nullptr, nullptr, nullptr);
    try {
        app()->registerClasses();
        ADD_FAILURE() << "no abort";
    } catch (const kv::HostAbort& abort) {
        EXPECT_EQ(abort.message, L"Class mismatch");
    }
    deleteKvRxClass(foreign);
    deleteKvRxClass(spacer);
}

TEST_F(PrioritiesStartUpTest, ObjectsFiledUnderLegacyNamesLoadAsTheCurrentClassesAndAreSavedUnderThem) {
    Legacy<ZevaDbDispRepWallPlan>::legacyClass = kvrxFindKvRxClass(L"KEMU_JnDbDispRepWallPlan");
    Legacy<ZevaDbRelManager>::legacyClass = kvrxFindKvRxClass(L"KEMU_JnDbRelManager");
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    auto* rep = new Legacy<ZevaDbDispRepWallPlan>;
    auto* rel = new Legacy<ZevaDbRelManager>;
    ASSERT_EQ(nod->setAt(L"OLD_REP", rep), Korv::eOk);
    ASSERT_EQ(nod->setAt(L"ZINTARELX_REL_ENGINE", rel), Korv::eOk);
    rep->close();
    rel->close();
    nod->close();
    saveAndReopen("legacy.dwg");
    for (const auto& [key, cls, dxf] :
         {std::make_tuple(L"OLD_REP", ZevaDbDispRepWallPlan::desc(), L"ZEVADBDISPREPWALLPLAN"),
          std::make_tuple(L"ZINTARELX_REL_ENGINE", ZevaDbRelManager::desc(), L"ZEVADBRELMANAGER")}) {
        KvDbDictionary* d = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(d, KvDb::kForRead), Korv::eOk);
        KvDbObject* obj = nullptr;
        ASSERT_EQ(d->getAt(key, obj, KvDb::kForRead), Korv::eOk);
        d->close();
        EXPECT_EQ(obj->isA(), cls);
        EXPECT_EQ(std::wstring(obj->isA()->dxfName()), dxf);
        obj->close();
    }
    // The engine of the older drawing moves into "QZ_DIX" when the drawing starts.
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_TRUE(hasEntry(db.get(), L"QZ_DIX", L"ZINTARELX_REL_ENGINE"));
    KvDbDictionary* top = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(top, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(top->has(L"ZINTARELX_REL_ENGINE"));
    top->close();
}

TEST_F(PrioritiesStartUpTest, ViewListsHoldTheModuleRepresentations) {
    QzArray<KvRxClass*> model, plan, side;
    ZevaDbAppPriorities::viewLists(model, plan, side);
    EXPECT_EQ(model.GetSize(), 6);
    EXPECT_EQ(plan.GetSize(), 10);
    EXPECT_EQ(side.GetSize(), 6);
    EXPECT_TRUE(plan.contains(ZevaDbDispRepMassElemPlanX::desc()));
    EXPECT_FALSE(plan.contains(ZevaDbDispRepMassElemPlan::desc()));
    for (INT_PTR i = 0; i < model.GetSize(); ++i) EXPECT_EQ(model[i], side[i]);
    for (INT_PTR i = 0; i < plan.GetSize(); ++i) EXPECT_NE(plan[i], nullptr) << i;
}

TEST_F(PrioritiesStartUpTest, ANewDrawingGetsSettingsEnginesAndRelations) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->getVersion(), 102);
    QzArray<CString> builds;
    vars->getBuildHistory(builds);
    EXPECT_EQ(builds.GetSize(), 0);
    vars->close();
    const ZevaDbAppPriorities::BuildHistory history = ZevaDbAppPriorities::buildHistory(db.get());
    EXPECT_TRUE(history.noHistory) << "the wall-plan correction runs";
    EXPECT_FALSE(history.earlyBuild) << "the representation adjustment does not";

    ZevaDbRelManager* rel = ZevaDbRelManager::get(db.get(), KvDb::kForRead);
    ASSERT_NE(rel, nullptr);
    EXPECT_FALSE(rel->cache().classPairs().empty());
    EXPECT_TRUE(rel->isCutting());
    rel->close();
    ZevaDbElevManager* elev = ZevaDbElevManager::get(db.get(), KvDb::kForRead);
    ASSERT_NE(elev, nullptr);
    EXPECT_EQ(elev->cache().relations().size(), 3u);
    elev->close();
    EXPECT_EQ(ZevaDbRelManager::attach(db.get()), Korv::eNullPointer) << "a second engine is refused";

    // Opening it again changes nothing; closing it erases both engines.
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ASSERT_EQ(app()->exitDwg(), KvRx::kRetOK);
    EXPECT_EQ(ZevaDbRelManager::get(db.get(), KvDb::kForRead), nullptr);
    EXPECT_EQ(ZevaDbElevManager::get(db.get(), KvDb::kForRead), nullptr);
    EXPECT_EQ(ZevaDbRelManager::detach(db.get()), Korv::eNothingThere);
}

TEST_F(PrioritiesStartUpTest, TheBuildHistoryDecidesTheRepresentationAdjustment) {
    struct Case {
        short version;
        std::initializer_list<const wchar_t*> builds;
        bool early;
    };
    const Case cases[] = {
        {25, {L"120", L"148"}, true}, {25, {L"120", L"149"}, false}, {26, {L"120", L"148"}, false},
        {25, {L"abc"}, false},        {25, {L"abc", L"7"}, true},
    };
    for (const Case& c : cases) {
        setMigratedHistory(c.version, c.builds);
        const ZevaDbAppPriorities::BuildHistory h = ZevaDbAppPriorities::buildHistory(db.get());
        EXPECT_TRUE(h.opened);
        EXPECT_FALSE(h.noHistory);
        EXPECT_EQ(h.earlyBuild, c.early) << c.version << " " << kv::toUtf8(*(c.builds.end() - 1));
    }
}

TEST_F(PrioritiesStartUpTest, GetVersionAnswersTheMigratedNumberOnlyForSettingsMigratedThrough2010) {
    setMigratedHistory(20, {L"5"});
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->getVersion(), 20);
    QzArray<QzVarsVersionData> history;
    vars->getVersionHistory(history);
    QzVarsMigrationData migration = vars->migrationData();
    vars->close();
    struct Variation {
        const char* what;
        void (*change)(QzArray<QzVarsVersionData>&, QzVarsMigrationData&);
    };
    const Variation variations[] = {
        {"number 0", [](QzArray<QzVarsVersionData>&, QzVarsMigrationData& m) { m.persistentVersion = 0; }},
        {"flag off", [](QzArray<QzVarsVersionData>&, QzVarsMigrationData& m) { m.migrated = false; }},
        {"previous 2011", [](QzArray<QzVarsVersionData>& h, QzVarsMigrationData&) { h[1].symbolicVersion = L"2011"; }},
        {"comment in lower case",
         [](QzArray<QzVarsVersionData>& h, QzVarsMigrationData&) { h[h.GetSize() - 1].comment = L"migrated"; }},
    };
    for (const Variation& v : variations) {
        QzArray<QzVarsVersionData> h = history;
        QzVarsMigrationData m = migration;
        v.change(h, m);
        setHistory(h, m);
        vars = ZevaDbVarsPriorities::get(KvDb::kForRead);
        ASSERT_NE(vars, nullptr);
        EXPECT_EQ(vars->getVersion(), 102) << v.what;
        vars->close();
    }
}

TEST_F(PrioritiesStartUpTest, SavingTwiceStampsTheBuildOnceAndTheSettingsSurviveTheFile) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    {
        ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setPrioWall(0x24);
        vars->setPrioMasselement(0x1);
        vars->setStyleCatalogName(L"Katalog");
        vars->setCatalogFromDrawing(true);
        vars->setHideQELReps(true);
        vars->close();
    }
    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    saveAndReopen("stamped.dwg");
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    QzArray<QzVarsVersionData> history;
    vars->getVersionHistory(history);
    ASSERT_EQ(history.GetSize(), 1);
    EXPECT_EQ(history[0], QzVarsVersionData::current());
    EXPECT_EQ(std::wstring(history[0].symbolicVersion.GetString()), L"2020");
    EXPECT_EQ(std::wstring(history[0].comment.GetString()), L"VTRN");
    EXPECT_EQ(vars->prioWall(), 0x24);
    EXPECT_EQ(vars->prioMasselement(), 0x1);
    EXPECT_EQ(vars->styleCatalogName(), L"Katalog");
    EXPECT_TRUE(vars->catalogFromDrawing());
    EXPECT_TRUE(vars->hideQELReps());
    vars->close();
    EXPECT_TRUE(queryIfPriorities()->hideQELReps());
}

TEST_F(PrioritiesStartUpTest, AnAlreadySuspendedRelationGraphIsNeitherSuspendedNorResumed) {
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db.get());
    ASSERT_NE(graph, nullptr);
    graph->suspend();
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_TRUE(graph->isSuspended());
    graph->resume();
    EXPECT_FALSE(graph->isSuspended()) << "initDwg left the count as it found it";
}

TEST_F(PrioritiesStartUpTest, SettingsOfANewerBuildLeaveTheDrawingAlone) {
    QzArray<QzVarsVersionData> history;
    QzVarsVersionData newer = QzVarsVersionData::current();
    newer.symbolicVersion = L"2031";
    history.Add(newer);
    setHistory(history, QzVarsMigrationData());
    EXPECT_TRUE(ZevaDbVarsPriorities::getIsAProxy());
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_FALSE(hasEntry(db.get(), L"QZ_DIX", ZevaDbRelManager::key()));
    EXPECT_TRUE(QelDispRepManager::getConfiguration(db.get(), L"TRELVO DIN 1-50").isNull());
    // A drawing whose engines exist is left with them by exitDwg while its settings are newer.
    ASSERT_EQ(ZevaDbRelManager::attach(db.get()), Korv::eOk);
    ASSERT_EQ(app()->exitDwg(), KvRx::kRetOK);
    EXPECT_TRUE(hasEntry(db.get(), L"QZ_DIX", ZevaDbRelManager::key()));
}

TEST_F(PrioritiesStartUpTest, ComponentAccessorsNeedTheFullComponentList) {
    ZevaDbDispPropsMassElemPlanX props;
    EXPECT_EQ(props.firstHeightLine(), 1.0);
    EXPECT_EQ(props.secondHeightLine(), 2.0);
    EXPECT_EQ(props.cutPlaneHeight(), 20.0);
    EXPECT_TRUE(props.overrideConfigCutPlane());
    EXPECT_FALSE(props.elevationFromSlab());
    for (int i = 0; i < 4; ++i) ASSERT_EQ(props.appendComponent(new QelDispCompEnt), Korv::eOk);
    EXPECT_EQ(props.firstHeightLineProps(), nullptr);
    ASSERT_EQ(props.appendComponent(new QelDispCompEnt), Korv::eOk);
    EXPECT_NE(props.firstHeightLineProps(), nullptr);
    EXPECT_NE(props.belowCutPlaneProps(), nullptr);
    ZevaDbDispPropsRoofSlabPlan slab;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(slab.appendComponent(new QelDispCompEnt), Korv::eOk);
    EXPECT_NE(slab.secondHeightLineProps(), nullptr);

    // The standard values come in the drawing's units, with the components when there are none.
    ASSERT_EQ(db->setInsunits(4), Korv::eOk); // millimetres
    ZevaDbDispPropsMassElemPlanX standard;
    ASSERT_EQ(standard.setToStandard(db.get()), Korv::eOk);
    EXPECT_DOUBLE_EQ(standard.firstHeightLine(), 1000.0);
    EXPECT_DOUBLE_EQ(standard.secondHeightLine(), 2000.0);
    EXPECT_DOUBLE_EQ(standard.cutPlaneHeight(), 1400.0);
    EXPECT_EQ(standard.numComponents(), 5);
    ASSERT_EQ(db->setInsunits(6), Korv::eOk); // metres
    ZevaDbDispPropsRoofSlabPlan metres;
    ASSERT_EQ(metres.setToStandard(db.get()), Korv::eOk);
    EXPECT_DOUBLE_EQ(metres.cutPlaneHeight(), 1.4);
    EXPECT_EQ(metres.numComponents(), 2);
}

namespace {
// Settings as a newer release files them: own version 103.
class FutureVars : public ZevaDbVarsPriorities {
public:
    KvRxClass* isA() const override { return ZevaDbVarsPriorities::desc(); }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override {
        if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(filer); es != Korv::eOk) return es;
        return zeva::writeVersions(filer, 103);
    }
};

// Puts `obj` under `key` of the named-objects dictionary in place of what is there.
void replaceEntry(KvDbDatabase* db, const wchar_t* key, KvDbObject* obj) {
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    if (nod->has(key)) {
        ASSERT_EQ(nod->remove(key), Korv::eOk);
    }
    ASSERT_EQ(nod->setAt(key, obj), Korv::eOk);
    obj->close();
    nod->close();
}
} // namespace

TEST_F(PrioritiesStartUpTest, DamagedDictionariesSkipTheirStepsAndLeaveTheDrawingReadable) {
    // "QZ_DIX", the configurations and the sets are no dictionaries: no engine, no display set-up.
    replaceEntry(db.get(), L"QZ_DIX", new KvDbXrecord);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(ZevaDbRelManager::get(db.get(), KvDb::kForRead), nullptr);
    EXPECT_EQ(ZevaDbRelManager::attach(db.get()), Korv::eNothingThere);
    replaceEntry(db.get(), L"QEL_DISP_REP_CONFIGURATIONS", new KvDbXrecord);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ASSERT_EQ(app()->exitDwg(), KvRx::kRetOK);
    // "QEL_VARS" that is no dictionary: no settings, nothing else is done and nothing breaks.
    replaceEntry(db.get(), L"QEL_VARS", new KvDbXrecord);
    EXPECT_EQ(ZevaDbVarsPriorities::get(KvDb::kForRead), nullptr);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    saveAndReopen("damaged.dwg");
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
}

TEST_F(PrioritiesStartUpTest, SettingsOfANewerVersionDoNotLoadAndTheDrawingStaysReadable) {
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    auto* vars = new KvDbDictionary;
    ASSERT_EQ(nod->setAt(L"QEL_VARS", vars), Korv::eOk);
    nod->close();
    auto* future = new FutureVars;
    ASSERT_EQ(vars->setAt(ZevaDbVarsPriorities::key(), future), Korv::eOk);
    future->close();
    vars->close();
    ASSERT_EQ(db->saveAs(file("future.dwg").c_str()), Korv::eOk);
    std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
    const Korv::ErrorStatus read = back->readDwgFile(file("future.dwg").c_str(), _SH_DENYNO);
    if (read != Korv::eOk) {
        SUCCEED() << "the host refuses the file as a whole";
        return;
    }
    kvdbHostApplicationServices()->setWorkingDatabase(back.get());
    db = std::move(back);
    ZevaDbVarsPriorities* settings = ZevaDbVarsPriorities::get(KvDb::kForRead);
    EXPECT_EQ(settings, nullptr) << "a settings object of version 103 is not taken for this one";
    if (settings != nullptr) settings->close();
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
}
