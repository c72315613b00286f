#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"

#include <string>
#include <vector>

#include "kvrx/KvRxDictionary.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#include "qelbase/QelApp.h"
#include "kvbase/transcript.h"
#include "qelbase/QelAppClassList.h"
#include "qelbase/QelDisplayViews.h"
#include "qelbase/QelHostHooks.h"
#include "testkit/TempDir.h"

namespace {

std::vector<std::string> gLog;
HINSTANCE gTestInstance = nullptr;
int gInstanceTag = 0;

class TestAppThing : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(TestAppThing);
};
KV_DEFINE_MEMBERS(TestAppThing, KvRxObject)

const QelAppClassRegistrar gThingRecord(typeid(TestAppThing), typeid(KvRxObject), &TestAppThing::rxInit,
                                        &TestAppThing::desc, &gTestInstance, 17, -1);

class TestCmd : public QelUiCmd {
public:
    void registerCommands() override { gLog.push_back("registerCommands"); }
    void unRegisterCommands() override { gLog.push_back("unRegisterCommands"); }
};

class TestApp : public QelAppPvx {
public:
    TestApp() : QelAppPvx(L"QelTestApp", gTestInstance, nullptr, L"de-DE") {}
    bool failInit = false;
    KvRx::AppRetCode initApp() override {
        gLog.push_back(std::string("initApp classes=") + (kvrxFindKvRxClass(L"TestAppThing") ? "yes" : "no"));
        return failInit ? KvRx::kRetError : QelAppPvx::initApp();
    }
    KvRx::AppRetCode exitApp() override {
        gLog.push_back(std::string("exitApp classes=") + (kvrxFindKvRxClass(L"TestAppThing") ? "yes" : "no"));
        return QelAppPvx::exitApp();
    }
    KvRx::AppRetCode initDwg() override {
        gLog.push_back("initDwg");
        return KvRx::kRetOK;
    }
    KvRx::AppRetCode exitDwg() override {
        gLog.push_back("exitDwg");
        return KvRx::kRetOK;
    }
    KvRx::AppRetCode saveDwg() override {
        gLog.push_back("saveDwg");
        return KvRx::kRetOK;
    }
    void registerClasses() override {
        gLog.push_back("registerClasses");
        QelAppPvx::registerClasses();
    }
    void unRegisterClasses() override {
        gLog.push_back("unRegisterClasses");
        QelAppPvx::unRegisterClasses();
    }
    Korv::ErrorStatus registerServices() override {
        gLog.push_back("registerServices");
        return QelAppPvx::registerServices();
    }
    void unRegisterServices() override {
        gLog.push_back("unRegisterServices");
        QelAppPvx::unRegisterServices();
    }
    void registerViews() override { gLog.push_back("registerViews"); }
    void unRegisterViews() override { gLog.push_back("unRegisterViews"); }
    Korv::ErrorStatus createCmdObject() override {
        gLog.push_back("createCmdObject");
        return registerCmdObject(new TestCmd());
    }
    void getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) override {
        group = L"Test Group";
        reasons = KorvApp::kOnLoadRequest;
    }
};

} // namespace

class QelAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        gTestInstance = reinterpret_cast<HINSTANCE>(&gInstanceTag);
        gLog.clear();
        kvwin::registrySetFolder(reg.path);
    }
    void TearDown() override {
        qel::setForEachDocument(nullptr);
        qel::setCurrentDocumentLock(nullptr);
        kvwin::registrySetFolder(std::string());
    }
    testkit::TempDir reg{"qelapp-reg"};
};

TEST_F(QelAppTest, DispatcherRunsTheStartAndStopOrder) {
    int documents = 2;
    qel::setForEachDocument([&](const std::function<void(void*)>& fn) {
        for (int i = 0; i < documents; ++i) fn(nullptr);
    });
    TestApp app;
    EXPECT_EQ(QelAppMox::findApp(gTestInstance), &app);
    ASSERT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kInitAppMsg, &gInstanceTag), KvRx::kRetOK);
    EXPECT_EQ(app.appPacket(), &gInstanceTag);
    const std::vector<std::string> start = {
        "registerClasses", "initApp classes=yes", "registerServices", "registerViews",
        "createCmdObject", "registerCommands",    "initDwg",          "initDwg"};
    EXPECT_EQ(gLog, start);
    EXPECT_EQ(kvrxServiceDictionary()->at(L"QelTestApp"), &app);
    EXPECT_EQ(QelAppMox::findApp(L"QelTestApp"), &app);
    ASSERT_NE(app.settings(), nullptr);
    EXPECT_EQ(app.settings()->keyPath(), L"Software\\Korvex\\R24\\Qel\\Test Group\\QelTestApp");

    gLog.clear();
    EXPECT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kLoadDwgMsg, nullptr), KvRx::kRetOK);
    EXPECT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kSaveMsg, nullptr), KvRx::kRetOK);
    EXPECT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kUnloadDwgMsg, nullptr), KvRx::kRetOK);
    EXPECT_EQ(gLog, (std::vector<std::string>{"initDwg", "saveDwg", "exitDwg"}));

    gLog.clear();
    documents = 1;
    ASSERT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kUnloadAppMsg, nullptr), KvRx::kRetOK);
    const std::vector<std::string> stop = {
        "exitDwg",         "unRegisterCommands", "unRegisterServices", "exitApp classes=yes",
        "unRegisterViews", "unRegisterClasses"};
    EXPECT_EQ(gLog, stop);
    EXPECT_EQ(kvrxFindKvRxClass(L"TestAppThing"), nullptr) << "classes of the module are gone again";
    EXPECT_EQ(kvrxServiceDictionary()->at(L"QelTestApp"), nullptr);
    EXPECT_EQ(QelAppMox::findApp(L"QelTestApp"), nullptr);
    EXPECT_TRUE(app.cmdObjects().empty());
    EXPECT_EQ(QelAppMox::entryDispatcher(nullptr, KvRx::kInitAppMsg, nullptr), KvRx::kRetError);
}

TEST_F(QelAppTest, ADrawingStartsWithItsDocumentLocked) {
    qel::setForEachDocument([](const std::function<void(void*)>& fn) { fn(nullptr); });
    qel::setCurrentDocumentLock([] {
        gLog.push_back("lock");
        return std::function<void()>([] { gLog.push_back("unlock"); });
    });
    TestApp app;
    ASSERT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kInitAppMsg, &gInstanceTag), KvRx::kRetOK);
    const std::vector<std::string> tail(gLog.end() - 3, gLog.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"lock", "initDwg", "unlock"}));
    gLog.clear();
    EXPECT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kLoadDwgMsg, nullptr), KvRx::kRetOK);
    EXPECT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kSaveMsg, nullptr), KvRx::kRetOK);
    EXPECT_EQ(gLog, (std::vector<std::string>{"lock", "initDwg", "unlock", "saveDwg"})) << "saving takes no lock";
    // A lock that could not be taken has nothing to release.
    qel::setCurrentDocumentLock([] { return std::function<void()>(); });
    gLog.clear();
    EXPECT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kLoadDwgMsg, nullptr), KvRx::kRetOK);
    EXPECT_EQ(gLog, (std::vector<std::string>{"initDwg"}));
    ASSERT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kUnloadAppMsg, nullptr), KvRx::kRetOK);
}

TEST_F(QelAppTest, FailedInitAppIsUndone) {
    TestApp app;
    app.failInit = true;
    EXPECT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kInitAppMsg, nullptr), KvRx::kRetError);
    EXPECT_FALSE(app.isStarted());
    EXPECT_EQ(kvrxFindKvRxClass(L"TestAppThing"), nullptr);
    EXPECT_EQ(kvrxServiceDictionary()->at(L"QelTestApp"), nullptr);
    gLog.clear();
    EXPECT_EQ(QelAppMox::entryDispatcher(&app, KvRx::kUnloadAppMsg, nullptr), KvRx::kRetOK);
    EXPECT_TRUE(gLog.empty()) << "a module that never started is not stopped";
}

TEST_F(QelAppTest, SettingsStoreWritesUnderTheApplicationKey) {
    QelAppSettings store(L"Trelvo Extensions", L"ModX");
    ASSERT_TRUE(store.writeString(L"General", L"Version", L"2020"));
    ASSERT_TRUE(store.writeInt(L"General", L"Count", 7));
    CString v;
    ASSERT_TRUE(store.readString(L"General", L"Version", v));
    EXPECT_STREQ(v.GetString(), L"2020");
    int n = 0;
    ASSERT_TRUE(store.readInt(L"General", L"Count", n));
    EXPECT_EQ(n, 7);
    EXPECT_FALSE(store.readString(L"General", L"Missing", v));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Korvex\\R24\\Qel\\Trelvo Extensions\\ModX\\General", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(QelDisplayViews, RegisterOnceAndRemove) {
    KvRxClass* a = KvRxObject::desc();
    EXPECT_EQ(qel::registerViewClass(L"TestView", a), Korv::eOk);
    EXPECT_EQ(qel::registerViewClass(L"TestView", a), Korv::eOk);
    EXPECT_EQ(qel::viewClasses(L"TestView").size(), 1u);
    EXPECT_EQ(qel::registerViewClass(L"", a), Korv::eBadInput);
    EXPECT_EQ(qel::registerViewClass(L"TestView", nullptr), Korv::eBadInput);
    EXPECT_EQ(qel::unregisterViewClass(L"TestView", a), Korv::eOk);
    EXPECT_EQ(qel::unregisterViewClass(L"TestView", a), Korv::eKeyAbsent);
    EXPECT_TRUE(qel::viewClasses(L"TestView").empty());
}

TEST(QelHostHooks, FutureDrawingAsksTheDrawingUnlessATestIsInstalled) {
    KvDbDatabase drawing(true, true);
    KvDbDatabase* db = &drawing;
    EXPECT_FALSE(qel::isFutureDrawing(db)) << "a new drawing is of the current version";
    qel::setFutureDrawingTest([](KvDbDatabase*) { return true; });
    EXPECT_TRUE(qel::isFutureDrawing(db));
    EXPECT_FALSE(qel::isFutureDrawing(nullptr));
    qel::setFutureDrawingTest(nullptr);
}

TEST(QelAppFolder, TheModulesFolderEndingInABackslash) {
    const HMODULE module = kvwin::registerPseudoModule(L"QelFolderProbe.dll");
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(kvwin::setModuleFileName(module, L"C:\\Korvex\\Zeva\\QelFolderProbe.dll"));
    QelAppMox app(L"QelFolderProbe", module, nullptr, L"");
    EXPECT_EQ(app.appFolder(), L"C:\\Korvex\\Zeva\\");
    // A path longer than a first guess of the buffer is read whole.
    const std::wstring deep = L"C:\\" + std::wstring(1500, L'd') + L"\\";
    ASSERT_TRUE(kvwin::setModuleFileName(module, (deep + L"QelFolderProbe.dll").c_str()));
    EXPECT_EQ(app.appFolder(), deep);
    QelAppMox loose(L"QelFolderLoose", nullptr, nullptr, L"");
    EXPECT_EQ(loose.appFolder(), L"") << "no module instance";
}

TEST(QelAppWaitCursor, NestedPairsShowItOnceAndRestoreTheCursor) {
    TestApp app;
    HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    kv::Transcript::instance().clear();
    app.EndWaitCursor(); // without a begin: ignored
    app.BeginWaitCursor();
    app.BeginWaitCursor();
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    app.EndWaitCursor();
    EXPECT_TRUE(app.isWaitCursorShown());
    app.EndWaitCursor();
    EXPECT_FALSE(app.isWaitCursorShown());
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(kv::Transcript::instance().text(), L"[wait cursor on]\n[wait cursor off]\n");
    SetCursor(before);
}
