// The framework's command object: its commands run in a host with the framework
// module loaded, the object context menu, the modify dispatch, the drawing
// manager and the reactor fan-out.
#include "ZevaBaseUi/JnUiCmdBase.h"

#include <string>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseUi/JnUiDwgManager.h"
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "kvbase/strings.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbDictionary.h"
#include "mfcx/CWnd.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvwin/dialogs.h"
#include "kvwin/headless.h"
#include "kvwin/registry.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUnit.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

std::wstring uiText(unsigned id) { return QelResMgr::getString(L"ZevaBaseUi", id); }

bool hasValue(const std::wstring& keyPath, const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    const bool found = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

bool hasKey(const std::wstring& keyPath) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

void setValue(const std::wstring& keyPath, const wchar_t* name) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const wchar_t text[] = L"x";
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
    RegCloseKey(key);
}

// A window plug-in's command object that records what the modify dispatch hands it.
class WindowCmd : public QelUiCmd {
public:
    bool modifyObjects(KvRxClass* cls, const KvDbObjectIdArray& ids, bool flag, int& result) override {
        modified.push_back(ids.length());
        objectClass = cls;
        lastFlag = flag;
        result = 0;
        return true;
    }
    std::vector<int> modified;
    KvRxClass* objectClass = nullptr;
    bool lastFlag = true;
};

int gWindowTag = 0;
class WindowApp : public QelAppPvx {
public:
    WindowApp() : QelAppPvx(L"ZevaWindowUi", reinterpret_cast<HINSTANCE>(&gWindowTag), nullptr, L"de-DE") {
        cmd = new WindowCmd();
        (void)registerCmdObject(cmd);
    }
    WindowCmd* cmd;
};

class RecordingReactor : public QzUiReactor {
public:
    RecordingReactor(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
    void commandEnded(const wchar_t*) override { mLog.push_back(mName + ":ended"); }
    void documentActivated(KvApDocument*) override { mLog.push_back(mName + ":activated"); }
    void documentBecameCurrent(KvApDocument*) override {
        mLog.push_back(mName + ":current suppressed=" + (ZevaDbApp::isNotificationSuppressed() ? "yes" : "no"));
    }

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

class JnUiCmdBaseTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
        ASSERT_EQ(KvApDocManager::instance().newDocument(mDoc), Korv::eOk);
        db = kvdbHostApplicationServices()->workingDatabase();
    }
    JnUiCmdBase* cmd() {
        ZevaUiAppBase* app = ZevaUiAppBase::getApp();
        return app && !app->cmdObjects().empty() ? dynamic_cast<JnUiCmdBase*>(app->cmdObjects().front()) : nullptr;
    }
    Korv::ErrorStatus run(const wchar_t* name) { return KvEdCommandStack::instance().runCommand(name); }
    KvApDocument* mDoc = nullptr;
    KvDbDatabase* db = nullptr;
};

TEST_F(JnUiCmdBaseTest, RegistryResetKeepsAnswersAndUnitFilesOnly) {
    const std::wstring product = QzRegistry_::get_key_QZ_OPTRA_PATH();
    HKEY probe = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, product.c_str(), 0, KEY_READ, &probe) == ERROR_SUCCESS) RegCloseKey(probe);
    else EXPECT_EQ(run(L"ZEVA_REGISTRY"), Korv::eOk) << "a product key that does not open: nothing to reset";
    setValue(product, L"ProductValue");
    setValue(product + L"General", L"Own");
    setValue(product + L"General\\TaskDialogs", L"Frage");
    setValue(product + L"General\\UNIT_MM", L"Materials file");
    setValue(product + L"General\\UNIT_MM", L"Room parameters file old 1987");
    setValue(product + L"General\\UNIT_MM", L"Precision");
    setValue(product + L"Areas\\Dialog", L"Position");
    setValue(product + L"Zzz\\Deep\\Deeper", L"v");
    ASSERT_EQ(run(L"ZEVA_REGISTRY"), Korv::eOk);
    EXPECT_TRUE(hasValue(product, L"ProductValue"));
    EXPECT_TRUE(hasValue(product + L"General\\TaskDialogs", L"Frage"));
    EXPECT_FALSE(hasValue(product + L"General\\UNIT_MM", L"Materials file"));
    EXPECT_FALSE(hasValue(product + L"General\\UNIT_MM", L"Room parameters file old 1987"));
    EXPECT_TRUE(hasValue(product + L"General\\UNIT_MM", L"Precision"));
    EXPECT_TRUE(hasValue(product + L"General", L"Own")) << "a key with kept sub-keys stays with its values";
    EXPECT_FALSE(hasKey(product + L"Areas\\Dialog"));
    EXPECT_FALSE(hasKey(product + L"Areas"));
    EXPECT_FALSE(hasKey(product + L"Zzz")) << "keys after a kept one are visited too";
}

TEST_F(JnUiCmdBaseTest, VersionPrintAddsTheDrawingsHistory) {
    ASSERT_EQ(run(L"ZEVA_BNO"), Korv::eOk);
    EXPECT_NE(transcript().find(L"\n 2020 22.0.101.00 VTRN"), std::wstring::npos);
    EXPECT_EQ(transcript().find(QelResMgr::getString(L"ZevaBaseDb", 1008)), std::wstring::npos)
        << "without the priorities service only the version lines";

    testkit::PrioritiesDouble priorities;
    priorities.version = 1; // the drawing has priorities settings
    QzVarsVersionData full;
    full.symbolicVersion = L"2019";
    full.majorVersion = L"9";
    full.minorVersion = L"1";
    full.buildNumber = L"77";
    full.patchNumber = L"3";
    full.comment = L"Test";
    QzVarsVersionData bare;
    bare.buildNumber = L"77";
    bare.comment = L"Test";
    priorities.history.Add(full);
    priorities.history.Add(bare);
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
    ASSERT_EQ(run(L"ZEVA_BNO"), Korv::eOk);
    const std::wstring t = transcript();
    EXPECT_NE(t.find(L"\n 2019  9.1.77.3 Test"), std::wstring::npos)
        << kv::toUtf8(t.substr(t.size() > 400 ? t.size() - 400 : 0));
    EXPECT_NE(t.find(L"\n 77 Test\n"), std::wstring::npos);
}

TEST_F(JnUiCmdBaseTest, HelpOpensTheStartPageOrTheInterruptedCommandsKeyword) {
    const std::wstring helpFile = std::wstring(ZevaDbApp::helpPath().GetString()) + uiText(10674);
    auto& help = kvcore::displayRecord().helpCalls;
    help.clear();
    kvwin::clearHelpCalls();
    ASSERT_EQ(run(L"ZEVA_HELP"), Korv::eOk);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0], helpFile + L"||0");

    // Transparently during a command the host knows: a keyword look-up of its local name.
    ASSERT_EQ(KvEdCommandStack::instance().addCommand(L"T", L"ASKING", L"FRAGEN", 0,
                                                      [] {
                                                          wchar_t text[512];
                                                          (void)kvedGetString(0, L"Text: ", text);
                                                      }),
              Korv::eOk);
    type(L"'ZEVA_HELP");
    type(L"fertig");
    ASSERT_EQ(run(L"ASKING"), Korv::eOk);
    const auto calls = kvwin::helpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HH_KEYWORD_LOOKUP));
    EXPECT_EQ(calls[0].keyword, L"FRAGEN");
    EXPECT_EQ(calls[0].file, helpFile);
    EXPECT_EQ(KvEdCommandStack::instance().removeGroup(L"T"), Korv::eOk);

    // A command the host's command stack does not know: no help at all.
    help.clear();
    kvwin::clearHelpCalls();
    {
        KvEdCommandStack::Scope unknown(L"NOT_REGISTERED");
        JnUiCmdBase::help();
    }
    EXPECT_TRUE(help.empty());
    EXPECT_TRUE(kvwin::helpCalls().empty());
}

TEST_F(JnUiCmdBaseTest, UtilitiesRestoreUnitAndMeasurementUnlessConfirmed) {
    auto unitAndMeasurement = [&] {
        QelDbVarsDwgSetup* setup = nullptr;
        EXPECT_EQ(QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead), Korv::eOk);
        auto r = std::make_pair(setup->linearUnit(), setup->measurement());
        setup->close();
        return r;
    };
    const auto before = unitAndMeasurement();
    // A page of the sheet changes the unit, then the user cancels.
    ui().expectDialogOfClass(L"#32770", [&](kvui::DialogDriver& d) {
        QelDbVarsDwgSetup* setup = nullptr;
        EXPECT_EQ(QelDbVarsDwgSetup::open(db, setup, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(setup->setLinearUnit(QelUnit::kInch), Korv::eOk);
        EXPECT_EQ(setup->setMeasurement(KvDb::kEnglish), Korv::eOk);
        setup->close();
        d.cancel();
    });
    ASSERT_EQ(run(L"ZEVA_UTILITIES"), Korv::eOk);
    EXPECT_EQ(unitAndMeasurement(), before);

    std::vector<std::string> log;
    RecordingReactor regen(log, "cmd");
    ZevaUiApp::registerEditorReactor(&regen);
    ui().expectDialogOfClass(L"#32770", [](kvui::DialogDriver& d) { d.ok(); });
    ASSERT_EQ(run(L"ZEVA_UTILITIES"), Korv::eOk);
    ZevaUiApp::unregisterEditorReactor(&regen);
    EXPECT_EQ(log, (std::vector<std::string>{"cmd:ended", "cmd:ended"})) << "REGENALL inside ZEVA_UTILITIES";
}

TEST_F(JnUiCmdBaseTest, ModifyDispatchesParametricAssembliesAndRefusesMixedClasses) {
    WindowApp window;
    ZevaUiApp::addUiApplicationInstance(&window, L"ZevaWindowUi");
    EXPECT_TRUE(cmd()->modifyCommandRequested());
    ASSERT_TRUE(KvEdCommandStack::instance().lookupCmd(L"ZEVA_MODIFY"));

    // A style with the parametric data, and three assemblies of it.
    auto* style = new QelDbWindowAssemblyStyle();
    KvDbObjectId styleId;
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(nod->setAt(L"TEST_ASSEMBLY_STYLE", style, styleId), Korv::eOk);
    nod->close();
    style->close();
    resbuf* chain = kvutBuildList(70, 1, 0);
    ASSERT_EQ(QzVoDRecordManager::instance().setXRecord(styleId, chain, L"QZ_DB_ASSEMBLY_PARAMETRIC_STYLE"), Korv::eOk);
    kvutRelRb(chain);
    std::vector<KvDbObjectId> assemblies;
    for (int i = 0; i < 3; ++i) {
        auto* a = new QelDbWindowAssembly();
        EXPECT_EQ(a->setStyleId(styleId), Korv::eOk);
        assemblies.push_back(testkit::addEntity(db, a));
    }
    kvcore::InputQueue::instance().select(assemblies);
    ASSERT_EQ(run(L"ZEVA_MODIFY"), Korv::eOk);
    EXPECT_EQ(window.cmd->modified, std::vector<int>{3});
    EXPECT_EQ(window.cmd->objectClass, QelDbWindowAssembly::desc());
    EXPECT_FALSE(window.cmd->lastFlag);

    // Two classes: message 10424 and no dispatch.
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    const KvDbObjectId lineId = testkit::addEntity(db, line);
    kvcore::InputQueue::instance().select({assemblies[0], lineId});
    ASSERT_EQ(run(L"ZEVA_MODIFY"), Korv::eOk);
    EXPECT_NE(transcript().find(uiText(10424)), std::wstring::npos);
    EXPECT_EQ(window.cmd->modified.size(), 1u);

    // The context menu: offered for assemblies, not with the line; its item runs the command.
    KvDbObjectIdArray both;
    both.append(assemblies[0]);
    both.append(lineId);
    EXPECT_EQ(cmd()->getContextMenu(QelUiCmd::objectContextKey(), both), nullptr);
    KvDbObjectIdArray only;
    for (const auto& id : assemblies) only.append(id);
    EXPECT_EQ(cmd()->getContextMenu(L"OTHER", only), nullptr);
    HMENU menu = cmd()->getContextMenu(QelUiCmd::objectContextKey(), only);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 1) << "the item at position 1 is removed";
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(menu, JnUiCmdBase::kModifyMenuItem, FALSE, &info));
    EXPECT_EQ(info.dwItemData, 255u);
    DestroyMenu(menu);
    EXPECT_EQ(cmd()->getMenuCommand(12008), nullptr);
    ASSERT_NE(cmd()->getMenuCommand(JnUiCmdBase::kModifyMenuItem), nullptr);
    ui().expectMenu(JnUiCmdBase::kModifyMenuItem);
    EXPECT_EQ(qel::runObjectContextMenu(only), static_cast<UINT>(JnUiCmdBase::kModifyMenuItem));
    EXPECT_EQ(window.cmd->modified, (std::vector<int>{3, 3})) << "the right-clicked objects are the pick-first set";
    ZevaUiApp::removeUiApplicationInstance(&window);
}

TEST_F(JnUiCmdBaseTest, ModifyAsksAgainWhenEverySelectedObjectIsLocked) {
    // A locked layer with a line on it; the pick-first selection holds only that line.
    KvDbLayerTableRecord* layer = new KvDbLayerTableRecord();
    ASSERT_EQ(layer->setName(L"Gesperrt"), Korv::eOk);
    layer->setIsLocked(true);
    KvDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId layerId;
    ASSERT_EQ(table->add(layerId, layer), Korv::eOk);
    table->close();
    layer->close();
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(line->setLayer(layerId), Korv::eOk);
    const KvDbObjectId locked = testkit::addEntity(db, line);
    kvcore::setPickFirst({locked});
    kvcore::InputQueue::instance().escape(); // the repeated selection asks the user, who cancels
    JnUiCmdBase::modify();
    EXPECT_NE(transcript().find(L"\n1 " + uiText(10437) + uiText(10435)), std::wstring::npos);
    EXPECT_TRUE(kvcore::InputQueue::instance().empty()) << "the second selection asked and read the Escape";

    // A script's selection of locked objects only is refused: the run ends at its line with the
    // message (before, the message counted as taking it and the next line answered the selection).
    // (The command is registered only beside a plug-in whose objects it modifies: here by hand.)
    kvcore::setPickFirst({});
    ASSERT_EQ(KvEdCommandStack::instance().addCommand(L"TEST_MODIFY", L"ZEVA_MODIFY", nullptr, KvEd::kUsePickSet,
                                                      [] { JnUiCmdBase::modify(); }),
              Korv::eOk);
    std::wstring said;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_MODIFY\n@select class:KvDbLine\n@select class:KvDbLine\n", 2, L"ZEVA_MODIFY",
                                 L"1 " + uiText(10437) + uiText(10435), &said))
        << kv::toUtf8(said);
    (void)KvEdCommandStack::instance().removeGroup(L"TEST_MODIFY");
}

TEST_F(JnUiCmdBaseTest, DrawingManagerReadsSavesAndAsks) {
    JnUiDwgManager manager;
    KvDbDatabase* side = reinterpret_cast<KvDbDatabase*>(&manager);
    EXPECT_FALSE(manager.readDrawing(L"C:\\fehlt\\nichts.dwg", side, 1));
    EXPECT_EQ(side, nullptr);
    EXPECT_FALSE(manager.saveDrawingAs(L"C:\\out\\x.dwg", nullptr));
    ASSERT_TRUE(manager.saveDrawingAs(L"C:\\side.dwg", db));
    ASSERT_TRUE(manager.readDrawing(L"C:\\side.dwg", side, 3));
    ASSERT_NE(side, nullptr);
    delete side;

    // A remembered answer comes back without a dialog.
    {
        QzRegistry_ registry(L"General\\TaskDialogs", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(registry.setString(L"Gemerkt", L"7"));
    }
    EXPECT_EQ(manager.taskDialog(nullptr, L"T", L"A", L"B", L"Gemerkt", L"", 0, 0, true), 7u);

    // Message boxes belong to the main frame.
    HWND owner = reinterpret_cast<HWND>(1);
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
        owner = box.owner;
        return IDOK;
    });
    EXPECT_EQ(manager.messageBox(L"Text", L"Titel", MB_OK), IDOK);
    EXPECT_EQ(owner, kvedGetKorvFrame()->m_hWnd);
}

TEST_F(JnUiCmdBaseTest, ReactorsHearEventsInRegistrationOrder) {
    std::vector<std::string> log;
    RecordingReactor a(log, "a"), b(log, "b");
    ZevaUiApp::registerEditorReactor(&a);
    ZevaUiApp::registerEditorReactor(&b);
    ZevaUiApp::registerDocumentReactor(&a);
    ZevaUiApp::registerEditorReactor(nullptr);
    ASSERT_EQ(KvEdCommandStack::instance().addCommand(L"T", L"NOTHING", L"NICHTS", 0, [] {}), Korv::eOk);
    ASSERT_EQ(run(L"NOTHING"), Korv::eOk);
    EXPECT_EQ(log, (std::vector<std::string>{"a:ended", "b:ended"}));

    // documentBecameCurrent empties the suppression stack before the first reactor hears it.
    log.clear();
    ZevaDbApp::pushSuppressNotification(true);
    ZevaUiAppBase::getApp()->docMgrReactor()->documentBecameCurrent(mDoc);
    ZevaUiAppBase::getApp()->docMgrReactor()->documentActivated(mDoc);
    EXPECT_EQ(log, (std::vector<std::string>{"a:current suppressed=no", "a:activated"}));

    ZevaUiApp::unregisterEditorReactor(&a);
    ZevaUiApp::unregisterEditorReactor(&b);
    ZevaUiApp::unregisterDocumentReactor(&a);

    // A reactor that takes itself out and adds another while it hears an event
    // does not break the walk; the one it took out hears nothing more.
    class SelfRemoving : public QzUiReactor {
    public:
        SelfRemoving(std::vector<std::string>& log, QzUiReactor* next, QzUiReactor* gone)
            : mLog(log), mNext(next), mGone(gone) {}
        void commandEnded(const wchar_t*) override {
            mLog.push_back("self:ended");
            ZevaUiApp::unregisterEditorReactor(this);
            ZevaUiApp::unregisterEditorReactor(mGone);
            ZevaUiApp::registerEditorReactor(mNext);
        }

    private:
        std::vector<std::string>& mLog;
        QzUiReactor* mNext;
        QzUiReactor* mGone;
    };
    SelfRemoving self(log, &b, &a);
    log.clear();
    ZevaUiApp::registerEditorReactor(&self);
    ZevaUiApp::registerEditorReactor(&a);
    ASSERT_EQ(run(L"NOTHING"), Korv::eOk);
    EXPECT_EQ(log, std::vector<std::string>{"self:ended"});
    log.clear();
    ASSERT_EQ(run(L"NOTHING"), Korv::eOk);
    EXPECT_EQ(log, std::vector<std::string>{"b:ended"});
    ZevaUiApp::unregisterEditorReactor(&b);
    log.clear();
    ASSERT_EQ(run(L"NOTHING"), Korv::eOk);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(KvEdCommandStack::instance().removeGroup(L"T"), Korv::eOk);
}

} // namespace
