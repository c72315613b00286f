// Start-up of the window module: its classes, its answers to the framework and the window
// service while it is loaded.
#include "WindowTestUtil.h"
#include "ZevaBaseDb/ZevaIfWindow.h"
#include "ZevaWindowDb/ZevaDbVarsWindow.h"
#include "ZevaWindowDb/ZevaIfWindowImp.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxObject.h"

namespace {
using WindowStartUpTest = WindowTest;
ZevaIfWindow* queryIfWindow() { return zevaQueryService<ZevaIfWindow>(L"ZevaDbVarsWindow"); }
} // namespace

TEST_F(WindowStartUpTest, ClassesRegisterWithTheirKindsNamesAndParents) {
    struct Row {
        const wchar_t* name;
        const wchar_t* parent;
        int proxyFlags;
        const wchar_t* dxf;
    };
    for (const Row& r : {Row{L"ZevaDbVarsWindow", L"QelDbVars", 895, L"ZEVADBVARSWINDOW"},
                         Row{L"ZevaIfWindow", L"KvRxObject", 0, L""}, Row{L"ZevaDbAppWindow", L"QelAppMox", 0, L""}}) {
        KvRxClass* cls = kvrxFindKvRxClass(r.name);
        ASSERT_NE(cls, nullptr) << kv::toUtf8(r.name);
        EXPECT_EQ(std::wstring(cls->parentName()), r.parent) << kv::toUtf8(r.name);
        EXPECT_EQ(cls->proxyFlags(), r.proxyFlags) << kv::toUtf8(r.name);
        EXPECT_EQ(std::wstring(cls->dxfName() ? cls->dxfName() : L""), r.dxf) << kv::toUtf8(r.name);
        if (r.proxyFlags == 895) {
            int dwg = 0, maint = -1;
            ASSERT_EQ(cls->getClassVersion(dwg, maint), Korv::eOk);
            EXPECT_EQ(dwg, 33);
            EXPECT_EQ(maint, 0);
            EXPECT_EQ(std::wstring(cls->appName()).rfind(L"ZevaWindowDb|Product Desc: ", 0), 0u);
        }
    }
    std::unique_ptr<KvRxObject> made(ZevaDbVarsWindow::desc()->create());
    ASSERT_NE(ZevaDbVarsWindow::cast(made.get()), nullptr);
    EXPECT_EQ(ZevaDbAppWindow::className(), std::wstring(L"ZevaDbAppWindow"));
}

TEST_F(WindowStartUpTest, RegisteringTwiceIsSilentAndAForeignClassOfTheSameNameAborts) {
    KvRxClass* vars = ZevaDbVarsWindow::desc();
    KvRxClass* appClass = ZevaDbAppWindow::desc();
    ZevaDbAppWindow::rxInit();
    app()->registerClasses();
    EXPECT_EQ(ZevaDbVarsWindow::desc(), vars);
    EXPECT_EQ(ZevaDbAppWindow::desc(), appClass);

    kv::setAbortThrows(true);
    struct Case {
        const wchar_t* name;
        const wchar_t* parent;
        void (*rxInit)();
        void (*rxUninit)();
    };
    for (const Case& c :
         {Case{L"ZevaDbAppWindow", L"QelAppMox", &ZevaDbAppWindow::rxInit, &ZevaDbAppWindow::rxUninit},
          Case{L"ZevaDbVarsWindow", L"QelDbVars", [] { ZevaDbVarsWindow::rxInit(); }, &ZevaDbVarsWindow::rxUninit}}) {
        c.rxUninit();
        KvRxClass* foreign = newKvRxClass(c.name, c.parent, 0, 0, 0, nullptr, nullptr, nullptr);
        try {
            c.rxInit();
            ADD_FAILURE() << "no abort for " << kv::toUtf8(c.name);
        } catch (const kv::HostAbort& abort) {
            EXPECT_EQ(abort.message, L"Class mismatch");
        }
        deleteKvRxClass(foreign);
        c.rxInit();
        EXPECT_NE(kvrxFindKvRxClass(c.name), nullptr);
    }
    kvrxBuildClassHierarchy();
}

TEST_F(WindowStartUpTest, ServiceOnlyBetweenInitAndExitAndTheFrameworkAnswers) {
    ZevaIfWindow* service = queryIfWindow();
    ASSERT_NE(service, nullptr);
    EXPECT_NE(dynamic_cast<ZevaIfWindowImp*>(service), nullptr);
    EXPECT_EQ(app()->exitApp(), KvRx::kRetOK);
    EXPECT_EQ(queryIfWindow(), nullptr);
    EXPECT_EQ(app()->initApp(), KvRx::kRetOK);
    EXPECT_NE(queryIfWindow(), nullptr);

    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kOnCommandInvocation;
    app()->getRegistryInfo(group, reasons);
    EXPECT_EQ(std::wstring(group.GetString()), L"Trelvo Extensions");
    EXPECT_EQ(static_cast<int>(reasons), 9);
    QelRmCStringArray modules;
    app()->getRequiredModules(modules);
    const wchar_t* expected[] = {L"QelBase80",  L"QelBaseEx80",      L"QelArchBase80", L"QelSchedule80",
                                 L"ZevaBaseDb", L"ZevaPrioritiesDb", L"ZevaPlanesDb"};
    ASSERT_EQ(modules.GetSize(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(std::wstring(modules[i].GetString()), expected[i]) << i;
    KorvAppInfo info(L"ZevaWindowDb", nullptr);
    EXPECT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(static_cast<int>(info.loadReason()), 9);

    ASSERT_TRUE(unloadModule(L"ZevaWindowDb"));
    EXPECT_EQ(queryIfWindow(), nullptr);
    for (const wchar_t* name : {L"ZevaDbVarsWindow", L"ZevaIfWindow", L"ZevaDbAppWindow"})
        EXPECT_EQ(kvrxFindKvRxClass(name), nullptr) << kv::toUtf8(name);
}
