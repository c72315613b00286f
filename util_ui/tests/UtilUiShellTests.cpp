// The drawing-utilities plug-in loaded through the dynamic linker: its support files, the
// linetypes of every drawing, the required modules, the 35 commands and their demand loading,
// the detail marker's menu, the palette properties, the field texts' provider, the point
// reactor and the progress meter.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilDb/ZevaDbMText.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilUi/JnUIOPMSymLine.h"
#include "ZevaUtilUi/JnUiCmdD2utilities.h"
#include "ZevaUtilUi/ZevaUiAppD2utilities.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxService.h"
#include "kvwin/user.h"
#include "qelbase/QelDynamicPropertyRegistry.h"
#include "qelbase/QelResMgr.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

void setText(const wchar_t* name, const std::wstring& value) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(value.c_str());
    ASSERT_EQ(kvedSetVar(name, &rb), RTNORM);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class UtilUiShellTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        support = tempDir() + "/support";
        ASSERT_EQ(::mkdir(support.c_str(), 0755), 0);
        // The first folder of the search path ends with a backslash: the paths hold two in a row.
        setText(L"KORVPREFIX", windows(support) + L"\\;Z:\\elsewhere");
        ASSERT_TRUE(loadModule(L"ZevaUtilUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
    }
    static std::wstring windows(const std::string& native) {
        std::wstring w = L"Z:" + kv::fromUtf8(native);
        for (wchar_t& c : w)
            if (c == L'/') c = L'\\';
        return w;
    }
    JnUiCmdD2utilities* cmd() {
        ZevaUiAppD2utilities* app = ZevaUiAppD2utilities::getApp();
        if (app == nullptr || app->cmdObjects().empty()) return nullptr;
        return dynamic_cast<JnUiCmdD2utilities*>(app->cmdObjects().front());
    }
    std::string lin() const { return support + "/TrelvoLines.lin"; }
    std::string pat() const { return support + "/TrelvoInsulation.pat"; }

    std::string support;
    KvDbDatabase* db = nullptr;
};

TEST_F(UtilUiShellTest, SupportFilesAreWrittenWholeAndKeptWhileTheirFirstLineCarriesTheVersion) {
    const std::string linetypes = readAll(lin()), patterns = readAll(pat());
    EXPECT_EQ(linetypes.size(), 249u);
    EXPECT_EQ(patterns.size(), 228u);
    EXPECT_EQ(linetypes.rfind("; v2.0\r\n; Linetype definition file used by Zeva\r\n", 0), 0u);
    EXPECT_NE(linetypes.find("\r\n*BARRIER,Barrier = = = = = = =\r\nA,.5,-.5\r\n"), std::string::npos);
    EXPECT_EQ(patterns.rfind("; v1.0\r\n; Hatch pattern file used by Zeva\r\n", 0), 0u);

    struct Case {
        const char* linFirst; // the linetype file's contents before the start
        bool linKept;
        const char* patFirst;
        bool patKept;
    };
    for (const Case& c : {Case{"; v2.0\r\nmine\r\n", true, "; v1.9\r\n", false},
                          Case{"our v2.0 lines\r\n", true, "; v1.0 mine\r\n", true},
                          Case{"; v1.0\r\n; v2.0\r\n", false, "", false}, Case{"", false, "x\r\n; v1.0\r\n", false}}) {
        std::ofstream(lin(), std::ios::binary) << c.linFirst;
        std::ofstream(pat(), std::ios::binary) << c.patFirst;
        ZevaUiAppD2utilities::writeSupportFiles();
        EXPECT_EQ(readAll(lin()) == c.linFirst, c.linKept) << c.linFirst;
        EXPECT_EQ(readAll(lin()) == linetypes, !c.linKept) << c.linFirst;
        EXPECT_EQ(readAll(pat()) == c.patFirst, c.patKept) << c.patFirst;
        EXPECT_EQ(readAll(pat()) == patterns, !c.patKept) << c.patFirst;
    }
}

TEST_F(UtilUiShellTest, AFileOrFolderThatCannotBeWrittenStaysAsItIsAndStartingGoesOn) {
    // A linetype "file" that is a folder can be neither read nor written; the pattern file is
    // still tested and written on its own.
    ASSERT_EQ(std::remove(lin().c_str()), 0);
    ASSERT_EQ(std::remove(pat().c_str()), 0);
    ASSERT_EQ(::mkdir(lin().c_str(), 0755), 0);
    ZevaUiAppD2utilities::writeSupportFiles();
    struct stat info {};
    ASSERT_EQ(::stat(lin().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(readAll(pat()).size(), 228u);

    // A support folder below a file cannot be written into at all.
    std::ofstream(tempDir() + "/plain") << "x";
    setText(L"KORVPREFIX", windows(tempDir() + "/plain/support"));
    ASSERT_TRUE(unloadModule(L"ZevaUtilUi"));
    EXPECT_TRUE(loadModule(L"ZevaUtilUi"));
    EXPECT_NE(::stat((tempDir() + "/plain/support").c_str(), &info), 0);
}

TEST_F(UtilUiShellTest, EveryDrawingGetsInsulationAndBarrierElseTheStartOfTheDrawingFails) {
    KvDbLinetypeTable* table = nullptr;
    ASSERT_EQ(db->getLinetypeTable(table, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(table->has(L"INSULATION"));
    EXPECT_TRUE(table->has(L"BARRIER"));
    table->close();
    ZevaUiAppD2utilities* app = ZevaUiAppD2utilities::getApp();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->initDwg(), KvRx::kRetOK) << "a drawing that holds both already";

    KvDbDatabase other;
    kvdbHostApplicationServices()->setWorkingDatabase(&other);
    setText(L"KORVPREFIX", L"Z:\\nowhere");
    EXPECT_EQ(app->initDwg(), KvRx::kRetError) << "the linetype file is not found";
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(app->initDwg(), KvRx::kRetError) << "no working drawing";
    kvdbHostApplicationServices()->setWorkingDatabase(db);
}

TEST_F(UtilUiShellTest, RequiredModulesWithAndWithoutTheGuiService) {
    ZevaUiAppD2utilities* app = ZevaUiAppD2utilities::getApp();
    ASSERT_NE(app, nullptr);
    const std::vector<std::wstring> seven = {L"ZevaBaseDb", L"QelBase80",        L"QelCore80",   L"ZevaUtilDb",
                                             L"ZevaBaseUi", L"ZevaPrioritiesUi", L"ZevaPlanesUi"};
    auto required = [app] {
        QelRmCStringArray names;
        app->getRequiredModules(names);
        std::vector<std::wstring> out;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) out.push_back(names[i].GetString());
        return out;
    };
    const bool hadService = KvRxService::cast(kvrxServiceDictionary()->at(L"QelGuiBase80")) != nullptr;
    if (hadService) {
        ASSERT_TRUE(kvrxUnregisterService(L"QelGuiBase80"));
    }
    EXPECT_EQ(required(), seven);
    ASSERT_NE(kvrxRegisterService(L"QelGuiBase80"), nullptr);
    std::vector<std::wstring> eight = seven;
    eight.insert(eight.begin() + 3, L"QelGuiBase80");
    EXPECT_EQ(required(), eight);
    if (!hadService) (void)kvrxUnregisterService(L"QelGuiBase80");

    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kLoadDisabled;
    app->getRegistryInfo(group, reasons);
    EXPECT_STREQ(group.GetString(), L"Trelvo Extensions");
    EXPECT_EQ(reasons, 14);
}

TEST_F(UtilUiShellTest, All35CommandsRegisterInTableOrderAndDemandLoadUnderBothNames) {
    ASSERT_NE(cmd(), nullptr);
    int count = 0;
    const JnUiCmdD2utilities::Command* table = JnUiCmdD2utilities::commandTable(count);
    ASSERT_EQ(count, 35);
    const auto& entries = cmd()->commandEntries();
    ASSERT_EQ(entries.size(), 35u);
    KorvAppInfo info(L"ZevaUtilUi", nullptr);
    ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(info.loadReason(), 14);
    ASSERT_EQ(info.commands().size(), 35u);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        const std::wstring local = QelResMgr::getString(L"ZevaUtilUi", static_cast<unsigned>(table[i].id));
        EXPECT_FALSE(local.empty()) << table[i].id;
        EXPECT_EQ(entries[i]->globalName, table[i].globalName);
        EXPECT_EQ(entries[i]->id, table[i].id);
        EXPECT_EQ(entries[i]->flags, table[i].flags);
        EXPECT_EQ(info.commands()[i], std::make_pair(std::wstring(table[i].globalName), local));
        EXPECT_TRUE(KvEdCommandStack::instance().lookupCmd(table[i].globalName)) << kv::toUtf8(table[i].globalName);
        ids.push_back(table[i].id);
    }
    // Identifiers 7002 to 7047, each once; the last row is "ZEVA_DUMMY".
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids.front(), 7002);
    EXPECT_EQ(ids.back(), 7047);
    EXPECT_STREQ(table[34].globalName, L"ZEVA_DUMMY");
}

TEST_F(UtilUiShellTest, OneDetailMarkerOffersMenu1028WhoseItemStartsShowDetail) {
    ASSERT_NE(cmd(), nullptr);
    auto menuFor = [this](const std::vector<KvDbObjectId>& ids) {
        KvDbObjectIdArray selection;
        for (const KvDbObjectId& id : ids) selection.append(id);
        HMENU menu = cmd()->getContextMenu(QelUiCmd::objectContextKey(), selection);
        if (menu == nullptr) return std::vector<UINT>{0};
        std::vector<UINT> items;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) items.push_back(GetMenuItemID(menu, i));
        DestroyMenu(menu);
        return items;
    };
    const KvDbObjectId marker = testkit::addEntity(db, new ZevaDbDetailMarker);
    const KvDbObjectId marker2 = testkit::addEntity(db, new ZevaDbDetailMarker);
    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    EXPECT_EQ(menuFor({marker}), std::vector<UINT>{1078});
    EXPECT_EQ(menuFor({marker, marker2}), std::vector<UINT>{0});
    EXPECT_EQ(menuFor({line}), std::vector<UINT>{0});
    KvDbObjectIdArray one;
    one.append(marker);
    EXPECT_EQ(cmd()->getContextMenu(L"OTHER", one), nullptr);

    const QelCmdEntry* show = cmd()->getMenuCommand(1078);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->id, 7031);
    EXPECT_EQ(show->globalName, L"ZEVA_SHOW_DETAIL");
    EXPECT_EQ(cmd()->getMenuCommand(1079), nullptr);
}

TEST_F(UtilUiShellTest, TheSymbolLinePropertiesAreOnThePaletteWhileThePluginRuns) {
    QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(false);
    ASSERT_NE(registry, nullptr);
    for (DISPID id : {JnUIOPMTurn::kDispId, JnUIOPMAdjust::kDispId, JnUIOPMFactor::kDispId})
        EXPECT_EQ(registry->flagsOf(ZevaDbSymLine::className(), id), 5) << id;
    EXPECT_EQ(JnUIOPMTurn::kDispId, 67);
    EXPECT_EQ(JnUIOPMFactor::kDispId, 69);
    ASSERT_TRUE(unloadModule(L"ZevaUtilUi"));
    for (DISPID id : {JnUIOPMTurn::kDispId, JnUIOPMAdjust::kDispId, JnUIOPMFactor::kDispId})
        EXPECT_EQ(registry->flagsOf(ZevaDbSymLine::className(), id), -1) << id;
}

TEST_F(UtilUiShellTest, TheFieldTextsReadHostVariablesThroughTheFirstProviderOnly) {
    JnDbSystemVariable* installed = ZevaDbMText::svInstance();
    ASSERT_NE(dynamic_cast<JnUiSystemVariable*>(installed), nullptr);
    { JnUiCmdD2utilities second; }
    EXPECT_EQ(ZevaDbMText::svInstance(), installed) << "a second group keeps the first provider";

    CString value = L"old";
    setText(L"MODEMACRO", L"plan A");
    installed->getVariable(L"MODEMACRO", value);
    EXPECT_STREQ(value.GetString(), L"plan A");
    value = L"old";
    installed->getVariable(L"LUPREC", value);
    EXPECT_TRUE(value.IsEmpty()) << "not a text";
    value = L"old";
    installed->getVariable(L"NOSUCHVARIABLE", value);
    EXPECT_TRUE(value.IsEmpty());

    ASSERT_TRUE(unloadModule(L"ZevaUtilUi"));
    EXPECT_EQ(ZevaDbMText::svInstance(), nullptr) << "the unloaded plug-in's provider is gone";
}

TEST(UtilUiHelpers, TheReactorKeepsEveryPointButThoseOfPromptsThatReturnedNothing) {
    JnContextReactor reactor;
    EXPECT_TRUE(reactor.lastPoint().isEqualTo(KvGePoint3d(0, 0, 0)));
    const wchar_t* keyword = nullptr;
    reactor.endGetPoint(RTNORM, KvGePoint3d(1, 2, 3), keyword);
    EXPECT_TRUE(reactor.lastPoint().isEqualTo(KvGePoint3d(1, 2, 3)));
    reactor.endGetPoint(RTCAN, KvGePoint3d(4, 5, 6), keyword);
    EXPECT_TRUE(reactor.lastPoint().isEqualTo(KvGePoint3d(4, 5, 6))) << "a cancelled prompt still hands a point";
    reactor.endGetPoint(5000, KvGePoint3d(7, 8, 9), keyword);
    EXPECT_TRUE(reactor.lastPoint().isEqualTo(KvGePoint3d(4, 5, 6)));
}

TEST(UtilUiHelpers, TheMeterShowsWholePercentsOfItsTotalAndNothingForATotalOfZero) {
    kvcore::DisplayRecord& shown = kvcore::displayRecord();
    JnAiProgressMeter meter;
    meter.start(L"Joining", 5, 3);
    EXPECT_TRUE(shown.meterShown);
    EXPECT_EQ(shown.meterMin, 0);
    EXPECT_EQ(shown.meterMax, 100);
    std::vector<int> positions;
    for (int i = 0; i < 3; ++i) {
        meter.step(1);
        positions.push_back(shown.meterPos);
    }
    EXPECT_EQ(positions, (std::vector<int>{33, 66, 100}));
    meter.stop();
    EXPECT_FALSE(shown.meterShown);

    JnAiProgressMeter empty;
    empty.start(L"Nothing", 0, 0);
    empty.step(4);
    EXPECT_EQ(shown.meterPos, 0);
    EXPECT_EQ(empty.lastPercent(), 0);
    empty.stop();
}

} // namespace
