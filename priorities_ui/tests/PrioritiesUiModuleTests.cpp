// The priorities plug-in loaded through the dynamic linker: which modules it needs, what it
// installs at start-up and what it leaves at unload.
#include <algorithm>

#include "PrioritiesUiTestSupport.h"
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "ZevaPrioritiesUi/QzUiPrioritiesReactor.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxService.h"
#include "qelbase/QelDynamicPropertyRegistry.h"

namespace {

using PrioritiesUiModuleTest = prioritiesuitest::PrioritiesUiHostTest;

struct Attachment {
    const wchar_t* className;
    DISPID id;
    long flags;
};
const Attachment kAttachments[] = {
    {L"QelDbRoof", 53, 7}, {L"QelDbRoof", 54, 7}, {L"QelDbOpeningBase", 58, 7}, {L"QelDbWindowAssembly", 58, 7},
    {L"QelDbGeo", 54, 7},  {L"QelDbGeo", 53, 7},  {L"QelDbGeo", 55, 2},         {L"QelDbGeo", 56, 5},
    {L"QelDbGeo", 57, 5}};

bool reactorListed(QzUiReactor* reactor) {
    ZevaUiAppBase* framework = ZevaUiAppBase::getApp();
    if (framework == nullptr || framework->editorReactor() == nullptr) return false;
    const auto listed = framework->editorReactor()->reactors();
    return std::find(listed.begin(), listed.end(), reactor) != listed.end();
}

void expectStarted() {
    QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(false);
    ASSERT_NE(registry, nullptr);
    for (const Attachment& a : kAttachments)
        EXPECT_EQ(registry->flagsOf(a.className, a.id), a.flags) << a.className << " " << a.id;
    ASSERT_NE(ZevaUiAppPriorities::getApp(), nullptr);
    EXPECT_NE(ZevaUiApp::getDtlCompManager(), nullptr);
    EXPECT_NE(ZevaUiApp::getRcpManager(), nullptr);
    EXPECT_NE(zeva::priorities::hookEntry(), nullptr);
    EXPECT_TRUE(reactorListed(ZevaUiAppPriorities::getApp()->reactor()));
    EXPECT_FALSE(ZevaDbRelManager::isTimerRunning());
    EXPECT_FALSE(ZevaDbElevManager::isTimerRunning());
}

TEST_F(PrioritiesUiModuleTest, RequiredModulesWithAndWithoutTheGuiServiceAndTheRegistryInfo) {
    ASSERT_NE(app(), nullptr);
    const bool hadService = KvRxService::cast(kvrxServiceDictionary()->at(L"QelGuiBase80")) != nullptr;
    if (hadService) {
        ASSERT_TRUE(kvrxUnregisterService(L"QelGuiBase80"));
    }
    const wchar_t* five[] = {L"ZevaBaseDb", L"QelBase80", L"QelCore80", L"ZevaPrioritiesDb", L"ZevaBaseUi"};
    QelRmCStringArray without;
    app()->getRequiredModules(without);
    ASSERT_EQ(without.GetSize(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(without[i].GetString(), five[i]);

    ASSERT_NE(kvrxRegisterService(L"QelGuiBase80"), nullptr);
    QelRmCStringArray with;
    app()->getRequiredModules(with);
    ASSERT_EQ(with.GetSize(), 6);
    EXPECT_STREQ(with[3].GetString(), L"QelGuiBase80");
    EXPECT_STREQ(with[4].GetString(), L"ZevaPrioritiesDb");
    if (!hadService) {
        EXPECT_TRUE(kvrxUnregisterService(L"QelGuiBase80"));
    }

    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kLoadDisabled;
    app()->getRegistryInfo(group, reasons);
    EXPECT_STREQ(group.GetString(), L"Trelvo Extensions");
    EXPECT_EQ(reasons, 14);
    KorvAppInfo info(L"ZevaPrioritiesUi", nullptr);
    ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(info.loadReason(), 14);
    EXPECT_TRUE(info.commands().empty()) << "the plug-in has no commands";
}

TEST_F(PrioritiesUiModuleTest, StartUpAttachesTheEntriesFillsBothSlotsListsTheReactorAndStopsTheTimers) {
    expectStarted();
    EXPECT_EQ(zeva::priorities::paletteControlId(L"DlgLaunch"), CString(L"QelX.QelPeCtrlDlgLaunch.8.2"));
    EXPECT_EQ(zeva::priorities::paletteControlId(L"Layer"), CString(L"QelX.QelPeCtrlLayer.8.2"));
    EXPECT_TRUE(zeva::priorities::paletteControlId(L"Unknown").IsEmpty());
}

TEST_F(PrioritiesUiModuleTest, UnloadLeavesNothingBehindAndASecondCycleDoesTheSame) {
    // The database stays loaded on its own, so its timers outlive the plug-in.
    ASSERT_TRUE(loadModule(L"ZevaPrioritiesDb"));
    for (int cycle = 0; cycle < 2; ++cycle) {
        expectStarted();
        QzUiReactor* reactor = app()->reactor();
        ASSERT_TRUE(unloadModule(L"ZevaPrioritiesUi")) << cycle;
        QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(false);
        if (registry != nullptr) {
            for (const Attachment& a : kAttachments)
                EXPECT_EQ(registry->flagsOf(a.className, a.id), -1) << a.className << " " << a.id;
        }
        EXPECT_EQ(ZevaUiApp::getDtlCompManager(), nullptr);
        EXPECT_EQ(ZevaUiApp::getRcpManager(), nullptr);
        EXPECT_FALSE(reactorListed(reactor));
        EXPECT_TRUE(ZevaDbRelManager::isTimerRunning()) << cycle;
        EXPECT_TRUE(ZevaDbElevManager::isTimerRunning()) << cycle;
        run("REGENALL\n");
        ASSERT_TRUE(loadModule(L"ZevaPrioritiesUi")) << cycle;
    }
}

} // namespace
