// The plug-in loaded through the dynamic linker: what it registers, which modules it
// needs, what it hands to the tender database and what it takes back at the end.
#include <algorithm>

#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaGaebExportDb/ZevaIfGaebExportImp.h"
#include "ZevaGaebExportUi/JnUiCmdGaebExport.h"
#include "ZevaGaebExportUi/JnUiOPMExternalMaterials.h"
#include "ZevaGaebExportUi/QzUiGaebExportReactor.h"
#include "ZevaGaebExportUi/ZevaIfUiGaeDbUiInterface.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxService.h"

namespace {

class TenderPluginTest : public gaebuitest::TenderHostTest {
protected:
    JnUiCmdGaebExport* cmd() {
        ZevaUiAppGaebExport* app = ZevaUiAppGaebExport::getApp();
        if (app == nullptr || app->cmdObjects().empty()) return nullptr;
        return dynamic_cast<JnUiCmdGaebExport*>(app->cmdObjects().front());
    }
};

TEST_F(TenderPluginTest, RegistersBothCommandsInOrderAndForDemandLoading) {
    ZevaUiAppGaebExport* app = ZevaUiAppGaebExport::getApp();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(cmd(), nullptr);
    const auto& entries = cmd()->commandEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->globalName, L"ZEVA_GAEB_OUTPUT");
    EXPECT_EQ(entries[0]->id, 1005);
    EXPECT_EQ(entries[1]->globalName, L"ZEVA_GAEB_EXTERNAL_CATALOGS");
    EXPECT_EQ(entries[1]->id, 1004);
    for (const auto& e : entries) {
        EXPECT_EQ(e->localName, gaebuitest::moduleText(L"ZevaGaebExportUi", static_cast<unsigned>(e->id)));
        EXPECT_EQ(e->flags, 0);
    }

    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kLoadDisabled;
    app->getRegistryInfo(group, reasons);
    EXPECT_STREQ(group.GetString(), L"Trelvo Extensions");
    EXPECT_EQ(reasons, 14);
    KorvAppInfo info(L"ZevaGaebExportUi", nullptr);
    ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(info.loadReason(), 14) << "6 registered, widened by the database framework";
    ASSERT_GE(info.commands().size(), 2u);
    EXPECT_EQ(info.commands()[0].first, L"ZEVA_GAEB_OUTPUT");
    EXPECT_EQ(info.commands()[1].first, L"ZEVA_GAEB_EXTERNAL_CATALOGS");

    const auto& listed = ZevaUiAppBase::getApp()->editorReactor()->reactors();
    EXPECT_NE(std::find(listed.begin(), listed.end(), app->reactor()), listed.end());
}

TEST_F(TenderPluginTest, RequiredModulesWithAndWithoutTheGuiService) {
    ZevaUiAppGaebExport* app = ZevaUiAppGaebExport::getApp();
    ASSERT_NE(app, nullptr);
    const wchar_t* seven[] = {L"ZevaBaseDb", L"QelBase80",        L"QelCore80",   L"ZevaGaebExportDb",
                              L"ZevaBaseUi", L"ZevaPrioritiesUi", L"ZevaPlanesUi"};
    const bool hadService = KvRxService::cast(kvrxServiceDictionary()->at(L"QelGuiBase80")) != nullptr;
    if (hadService) {
        ASSERT_TRUE(kvrxUnregisterService(L"QelGuiBase80"));
    }
    QelRmCStringArray without;
    app->getRequiredModules(without);
    ASSERT_EQ(without.GetSize(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(without[i].GetString(), seven[i]);

    ASSERT_NE(kvrxRegisterService(L"QelGuiBase80"), nullptr);
    QelRmCStringArray with;
    app->getRequiredModules(with);
    ASSERT_EQ(with.GetSize(), 8);
    EXPECT_STREQ(with[3].GetString(), L"QelGuiBase80");
    EXPECT_STREQ(with[4].GetString(), L"ZevaGaebExportDb");
    if (!hadService) (void)kvrxUnregisterService(L"QelGuiBase80");
}

TEST_F(TenderPluginTest, HandsItsServicesToTheTenderDatabaseAndTakesThemBack) {
    ASSERT_TRUE(loadModule(L"ZevaGaebExportDb")); // stays loaded when the plug-in goes
    auto* service = dynamic_cast<ZevaIfGaebExportImp*>(zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"));
    ASSERT_NE(service, nullptr);
    EXPECT_NE(dynamic_cast<ZevaIfUiGaeDbUiInterface*>(service->uiInterface()), nullptr);
    ASSERT_TRUE(unloadModule(L"ZevaGaebExportUi"));
    EXPECT_EQ(service->uiInterface(), nullptr);
}

TEST_F(TenderPluginTest, StartsWithoutTheTenderServiceAndStillRegistersPaletteAndReactor) {
    ASSERT_TRUE(loadModule(L"ZevaGaebExportDb")); // stays loaded when the plug-in goes
    ASSERT_TRUE(unloadModule(L"ZevaGaebExportUi"));
    KvRxDictionary* classes = kvrxClassDictionary();
    auto* settings = dynamic_cast<KvRxClass*>(classes->at(L"ZevaDbVarsGaebExport"));
    ASSERT_NE(settings, nullptr);
    KvRxObject* service = settings->delX(ZevaIfGaebExport::desc());
    ASSERT_NE(service, nullptr);
    const bool loaded = loadModule(L"ZevaGaebExportUi");
    EXPECT_TRUE(loaded);
    if (loaded) {
        EXPECT_NE(JnUiOPMExternalMaterials::entry(), nullptr);
        ASSERT_NE(ZevaUiAppGaebExport::getApp(), nullptr);
        EXPECT_NE(ZevaUiAppGaebExport::getApp()->reactor(), nullptr);
        EXPECT_TRUE(unloadModule(L"ZevaGaebExportUi")) << "and stops without it";
    }
    (void)settings->addX(ZevaIfGaebExport::desc(), service);
    EXPECT_EQ(dynamic_cast<ZevaIfGaebExportImp*>(service)->uiInterface(), nullptr) << "nothing was handed over";
}

} // namespace
