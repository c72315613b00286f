// The plug-in loaded through the dynamic linker: what it registers, which
// modules it needs, the guard of its commands and what it leaves at unload.
#include <algorithm>

#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/QzUiQuantitiesReactor.h"
#include "ZevaQuantitiesUi/ZevaUiAppQuantities.h"
#include "kvbase/strings.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdSysVars.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxService.h"
#include "qelbase/QelCore.h"

namespace {

void setQuantitiesVar(const wchar_t* name, const wchar_t* text) {
    resbuf rb = {};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(text);
    ASSERT_EQ(kvedSetVar(name, &rb), RTNORM);
}

class QuantitiesUiLoadingTest : public qntuitest::QuantitiesHostTest {
protected:
    void TearDown() override {
        setQuantitiesVar(L"REFEDITNAME", L"");
        setDrawingComparison(false);
        QuantitiesHostTest::TearDown();
    }
    static void setDrawingComparison(bool on) {
        if (QelDwgCompareState* state =
                QelCore::dwgCompareService()->stateFor(KvApDocManager::instance().curDocument()))
            state->setActive(on);
    }
    JnUiCmdQuantities* cmd() {
        ZevaUiAppQuantities* app = ZevaUiAppQuantities::getApp();
        if (app == nullptr || app->cmdObjects().empty()) return nullptr;
        return dynamic_cast<JnUiCmdQuantities*>(app->cmdObjects().front());
    }
};

TEST_F(QuantitiesUiLoadingTest, RegistersItsCommandsUnderBothNames) {
    ZevaUiAppQuantities* app = ZevaUiAppQuantities::getApp();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(cmd(), nullptr);
    ASSERT_EQ(cmd()->commandEntries().size(), 3u);
    const wchar_t* names[] = {L"ZEVA_BPQUANTITIES", L"ZEVA_ROOMQUANTITIES", L"ZEVA_QUANTITYID"};
    for (int i = 0; i < 3; ++i) {
        const QelCmdEntry* entry = cmd()->commandEntry(7001 + i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->globalName, names[i]);
        EXPECT_EQ(entry->localName, qntuitest::moduleText(L"ZevaQuantitiesUi", 7001 + i));
        EXPECT_EQ(entry->flags, 0);
    }
    EXPECT_TRUE(ZevaDbApp::isLoadedQuantitiesUi());

    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kLoadDisabled;
    app->getRegistryInfo(group, reasons);
    EXPECT_STREQ(group.GetString(), L"Trelvo Extensions");
    EXPECT_EQ(reasons, 14);
    KorvAppInfo info(L"ZevaQuantitiesUi", nullptr);
    ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(info.loadReason(), 14);
    EXPECT_FALSE(info.commands().empty()) << "the command names for demand loading";

    const auto& listed = ZevaUiAppBase::getApp()->editorReactor()->reactors();
    EXPECT_NE(std::find(listed.begin(), listed.end(), app->reactor()), listed.end());
}

TEST_F(QuantitiesUiLoadingTest, RequiredModulesWithAndWithoutTheGuiService) {
    ZevaUiAppQuantities* app = ZevaUiAppQuantities::getApp();
    ASSERT_NE(app, nullptr);
    const wchar_t* seven[] = {L"ZevaBaseDb", L"QelBase80",        L"QelCore80",   L"ZevaQuantitiesDb",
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
    if (!hadService) (void)kvrxUnregisterService(L"QelGuiBase80");
}

TEST_F(QuantitiesUiLoadingTest, GuardPrintsTheReferenceEditOrComparisonMessage) {
    const std::wstring refedit = qntuitest::moduleText(L"ZevaBaseUi", 10620);
    const std::wstring compare = qntuitest::moduleText(L"ZevaBaseUi", 10665);
    ASSERT_FALSE(refedit.empty());
    ASSERT_FALSE(compare.empty());
    setQuantitiesVar(L"REFEDITNAME", L"Haus");
    // Each fails: a script ends at its line with the message.
    for (const wchar_t* command : {L"ZEVA_BPQUANTITIES", L"ZEVA_ROOMQUANTITIES", L"ZEVA_QUANTITYID"})
        EXPECT_TRUE(runFailingCommand(kv::toUtf8(command) + "\n", 1, command, refedit)) << kv::toUtf8(command);
    EXPECT_EQ(count(refedit), 3);
    setQuantitiesVar(L"REFEDITNAME", L"");
    setDrawingComparison(true);
    EXPECT_TRUE(runFailingCommand("ZEVA_QUANTITYID\n", 1, L"ZEVA_QUANTITYID", compare));
    EXPECT_EQ(count(compare), 1);
    EXPECT_EQ(count(refedit), 3);
}

} // namespace
