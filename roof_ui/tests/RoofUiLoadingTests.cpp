// The roof plug-in loaded through the dynamic linker: its commands, the context
// menu of composite roofs, what it registers, which modules it needs, what a
// drawing start sets and what it leaves at unload.
#include <algorithm>

#include "RoofUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiOPMRidgeHeight.h"
#include "ZevaRoofUi/QzUiDormexReactor.h"
#include "ZevaRoofUi/ZevaUiAppDormex.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbProxy.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxService.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelDynamicPropertyRegistry.h"
#include "qelbase/QelGrip.h"
#include "testkit/ModelSpace.h"

namespace {

using testkit::moduleText;

using RoofUiLoadingTest = roofuitest::RoofUiHostTest;
using roofuitest::setSurftab;
using roofuitest::surftab;

TEST_F(RoofUiLoadingTest, RegistersTheNineCommandsInOrderWithFlagsAndLocalNames) {
    ASSERT_NE(cmd(), nullptr);
    struct Row {
        const wchar_t* name;
        int id;
        int flags;
    };
    const Row rows[] = {
        {L"ZEVA_DORMER", 7002, 0},      {L"ZEVA_DORMERREC", 7009, 0}, {L"ZEVA_ROOFREP", 7007, 0},
        {L"ZEVA_UNDOROOFREP", 7010, 0}, {L"ZEVA_COMPROOF", 7003, 0},  {L"ZEVA_COMPROOF_CONVERT", 7006, 2},
        {L"ZEVA_ROOFWINDOW", 7008, 0},  {L"ZEVA_MWA", 7004, 2},       {L"ZEVA_MSA", 7005, 2}};
    const auto& entries = cmd()->commandEntries();
    ASSERT_EQ(entries.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(entries[i]->globalName, rows[i].name) << i;
        EXPECT_EQ(entries[i]->id, rows[i].id) << i;
        EXPECT_EQ(entries[i]->flags, rows[i].flags) << i;
        const std::wstring local = moduleText(L"ZevaRoofUi", static_cast<unsigned>(rows[i].id));
        EXPECT_FALSE(local.empty()) << rows[i].id;
        EXPECT_EQ(entries[i]->localName, local) << i;
    }

    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kLoadDisabled;
    app()->getRegistryInfo(group, reasons);
    EXPECT_STREQ(group.GetString(), L"Trelvo Extensions");
    EXPECT_EQ(reasons, 14);
    KorvAppInfo info(L"ZevaRoofUi", nullptr);
    ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(info.loadReason(), 14);
    EXPECT_EQ(info.commands().size(), 9u) << "every command recorded for demand loading";
}

TEST_F(RoofUiLoadingTest, RequiredModulesWithAndWithoutTheGuiService) {
    ASSERT_NE(app(), nullptr);
    const wchar_t* seven[] = {L"ZevaBaseDb", L"QelBase80",        L"QelCore80",   L"ZevaRoofDb",
                              L"ZevaBaseUi", L"ZevaPrioritiesUi", L"ZevaPlanesUi"};
    const bool hadService = KvRxService::cast(kvrxServiceDictionary()->at(L"QelGuiBase80")) != nullptr;
    if (hadService) {
        ASSERT_TRUE(kvrxUnregisterService(L"QelGuiBase80"));
    }
    QelRmCStringArray without;
    app()->getRequiredModules(without);
    ASSERT_EQ(without.GetSize(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(without[i].GetString(), seven[i]);

    ASSERT_NE(kvrxRegisterService(L"QelGuiBase80"), nullptr);
    QelRmCStringArray with;
    app()->getRequiredModules(with);
    ASSERT_EQ(with.GetSize(), 8);
    EXPECT_STREQ(with[3].GetString(), L"QelGuiBase80");
    for (int i = 4; i < 8; ++i) EXPECT_STREQ(with[i].GetString(), seven[i - 1]);
    if (!hadService) (void)kvrxUnregisterService(L"QelGuiBase80");
}

TEST_F(RoofUiLoadingTest, ADrawingStartSetsTheSurfaceTabulationAndResetsTheServiceCaches) {
    ASSERT_NE(app(), nullptr);
    attachCountingService();
    // Nothing stored: the defaults.
    setSurftab(L"surftab1", 6);
    setSurftab(L"surftab2", 6);
    EXPECT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(surftab(L"surftab1"), 18);
    EXPECT_EQ(surftab(L"surftab2"), 24);
    EXPECT_EQ(mCounting.disabled, std::vector<bool>{false}) << "caching on, then emptied";
    EXPECT_EQ(mCounting.clears, 1);
    EXPECT_EQ(app()->exitDwg(), KvRx::kRetOK);
    EXPECT_EQ(mCounting.clears, 2) << "emptied again when the drawing closes";

    // Stored values are taken when they fit the 16-bit variables, else the defaults.
    struct Case {
        long path, profile;
        short surftab1, surftab2;
    };
    for (const Case& c :
         {Case{30, 40, 30, 40}, Case{2, 32767, 2, 32767}, Case{1, 32768, 18, 24}, Case{-5, 70000, 18, 24}}) {
        {
            QzRegistry_ section(L"Freeform\\MSA", KvDb::kForWrite, L"FREEFORM_MSA", false);
            ASSERT_TRUE(section.setLong(L"PathResolution", c.path));
            ASSERT_TRUE(section.setLong(L"ProfileResolution", c.profile));
        }
        EXPECT_EQ(app()->initDwg(), KvRx::kRetOK);
        EXPECT_EQ(surftab(L"surftab1"), c.surftab1) << c.path;
        EXPECT_EQ(surftab(L"surftab2"), c.surftab2) << c.profile;
    }
}

TEST_F(RoofUiLoadingTest, AProxyRoofSettingsObjectLeavesTheVariablesAndTheServiceAlone) {
    ASSERT_NE(app(), nullptr);
    // The roof settings as a newer release left them: a proxy under their key.
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbDictionary* vars = nullptr;
    KvDbObject* entry = nullptr;
    if (nod->getAt(L"QEL_VARS", entry, KvDb::kForWrite) == Korv::eOk) {
        vars = KvDbDictionary::cast(entry);
    } else {
        vars = new KvDbDictionary();
        ASSERT_EQ(nod->setAt(L"QEL_VARS", vars), Korv::eOk);
    }
    nod->close();
    ASSERT_NE(vars, nullptr);
    auto* proxy = new KvDbProxyObject();
    ASSERT_EQ(vars->setAt(ZevaDbVarsRoof::key(), proxy), Korv::eOk);
    proxy->close();
    vars->close();
    ASSERT_TRUE(ZevaDbVarsRoof::getIsAProxy());

    attachCountingService();
    setSurftab(L"surftab1", 6);
    setSurftab(L"surftab2", 7);
    EXPECT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(app()->exitDwg(), KvRx::kRetOK);
    EXPECT_EQ(surftab(L"surftab1"), 6);
    EXPECT_EQ(surftab(L"surftab2"), 7);
    EXPECT_EQ(mCounting.clears, 0);
    EXPECT_TRUE(mCounting.disabled.empty());
}

TEST_F(RoofUiLoadingTest, WithoutTheRoofServiceADrawingStartStillSetsTheSurfaceTabulation) {
    KvRxClass* vars = ZevaDbVarsRoof::desc();
    ASSERT_NE(vars, nullptr);
    KvRxObject* saved = vars->delX(ZevaIfDormex::desc());
    ASSERT_EQ(queryIfDormex(), nullptr);
    setSurftab(L"surftab1", 6);
    EXPECT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(app()->exitDwg(), KvRx::kRetOK);
    EXPECT_EQ(surftab(L"surftab1"), 18);
    if (saved != nullptr) (void)vars->addX(ZevaIfDormex::desc(), saved);
    EXPECT_NE(queryIfDormex(), nullptr) << "looked up again once it is back";
}

TEST_F(RoofUiLoadingTest, OnlyMassElementsGetTheMenuWhoseItemConvertsThem) {
    ASSERT_NE(cmd(), nullptr);
    const KvDbObjectId mass = testkit::appendToModelSpace(*db, new QelDbMassElem());
    KvDbObjectIdArray masses;
    masses.append(mass);
    HMENU menu = cmd()->getContextMenu(QelUiCmd::objectContextKey(), masses);
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(GetMenuItemCount(menu), 1);
    DestroyMenu(menu);

    KvDbObjectIdArray mixed = masses;
    mixed.append(db->layerTableId());
    EXPECT_EQ(cmd()->getContextMenu(QelUiCmd::objectContextKey(), mixed), nullptr) << "not a mass element";
    EXPECT_EQ(cmd()->getContextMenu(QelUiCmd::objectContextKey(), KvDbObjectIdArray()), nullptr);
    EXPECT_EQ(cmd()->getContextMenu(L"another context", masses), nullptr);

    const QelCmdEntry* entry = cmd()->getMenuCommand(1018);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->globalName, L"ZEVA_COMPROOF_CONVERT");
    EXPECT_EQ(cmd()->getMenuCommand(1017), nullptr);
}

TEST_F(RoofUiLoadingTest, PalettePropertyGripsAndReactorAreRegisteredAndGoneAfterUnloading) {
    ASSERT_NE(app(), nullptr);
    QelDynamicPropertyRegistry* properties = QelDynamicPropertyRegistry::get(false);
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->flagsOf(L"QelDbRoof", JnUiOPMRidgeHeight::kDispId), 5);
    QelGripFactoryRegistry* grips = QelGripFactoryRegistry::get(false);
    ASSERT_NE(grips, nullptr);
    EXPECT_EQ(grips->factoryCount(L"ZevaRoofUi"), 1);
    for (const wchar_t* name :
         {L"ZevaUiRwGripLocation", L"ZevaUiRwGripTrigger", L"ZevaUiRwGripStrechWidth", L"ZevaUiRwGripStrechHeight"}) {
        KvRxClass* c = kvrxFindKvRxClass(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(c->isDerivedFrom(QelGrip::desc())) << name;
    }
    QzUiReactor* reactor = app()->reactor();
    ASSERT_NE(reactor, nullptr);
    const auto& listed = ZevaUiAppBase::getApp()->editorReactor()->reactors();
    EXPECT_NE(std::find(listed.begin(), listed.end(), reactor), listed.end());

    ASSERT_TRUE(unloadModule(L"ZevaRoofUi"));
    // The framework may have gone with its last plug-in; while it stays, it lists the reactor no more.
    ZevaUiAppBase* framework = ZevaUiAppBase::getApp();
    if (framework != nullptr && framework->editorReactor() != nullptr) {
        const auto& after = framework->editorReactor()->reactors();
        EXPECT_EQ(std::find(after.begin(), after.end(), reactor), after.end()) << "no command end reaches it";
    }
    run("REGENALL\n");
    EXPECT_EQ(properties->flagsOf(L"QelDbRoof", JnUiOPMRidgeHeight::kDispId), -1);
    EXPECT_EQ(grips->factoryCount(L"ZevaRoofUi"), 0);
    EXPECT_EQ(kvrxFindKvRxClass(L"ZevaUiRwGripLocation"), nullptr);
    ASSERT_TRUE(loadModule(L"ZevaRoofUi"));
    EXPECT_EQ(grips->factoryCount(L"ZevaRoofUi"), 1) << "a second load registers once";
}

TEST_F(RoofUiLoadingTest, TheReactorUpdatesDormersOnlyAfterTheCommandsThatMoveThem) {
    for (const wchar_t* name : {L"MOVE", L"_MOVE", L"COPY", L"MIRROR", L"SCALE", L"DROPGEOM", L"GRIP_STRETCH"})
        EXPECT_TRUE(QzUiDormexReactor::updatesDormers(name)) << name;
    for (const wchar_t* name :
         {L"LINE", L"__MOVE", L"MOVEX", L"copy", L"_GRIP_STRETCH", L"", static_cast<const wchar_t*>(nullptr)})
        EXPECT_FALSE(QzUiDormexReactor::updatesDormers(name));
    attachCountingService();
    run("REGENALL\n");
    EXPECT_GE(mCounting.clears, 1) << "every command end empties the caches";
}

} // namespace
