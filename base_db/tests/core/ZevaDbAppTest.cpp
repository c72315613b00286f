// The service hub's members for modules, versions and display views.
#include "ZevaBaseDb/ZevaDbApp.h"

#include "ZevaBaseDb/ZevaDbAppBase.h"
#include "kvbase/strings.h"
#include "kvrx/KorvAppInfo.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#include "qelbase/QelDisplayViews.h"
#include "qelbase/QelHostHooks.h"
#include "testkit/HostFixture.h"

namespace {

class ZevaDbAppTest : public testkit::HostFixture {};

QzArray<CString> names(std::initializer_list<const wchar_t*> list) {
    QzArray<CString> a;
    for (const wchar_t* n : list) a.Add(CString(n));
    return a;
}


TEST_F(ZevaDbAppTest, LoadedUiModuleTestsCompareWholeNamesExactly) {
    using Test = bool (*)();
    struct Case {
        Test test;
        const wchar_t* name;
    };
    const Case cases[] = {{&ZevaDbApp::isLoadedAreasUi, L"ZevaAreasUi"},
                          {&ZevaDbApp::isLoadedD2UtilitiesUi, L"ZevaUtilUi"},
                          {&ZevaDbApp::isLoadedGaebExportUi, L"ZevaGaebExportUi"},
                          {&ZevaDbApp::isLoadedPlanesUi, L"ZevaPlanesUi"},
                          {&ZevaDbApp::isLoadedPrioritiesUi, L"ZevaPrioritiesUi"},
                          {&ZevaDbApp::isLoadedQuantitiesUi, L"ZevaQuantitiesUi"},
                          {&ZevaDbApp::isLoadedDormexUi, L"ZevaRoofUi"},
                          {&ZevaDbApp::isLoadedShadowUi, L"ZevaShadowUi"},
                          {&ZevaDbApp::isLoadedWindowUi, L"ZevaWindowUi"}};
    for (const Case& c : cases) {
        ZevaDbApp::setLoadedUiModules(names({L"Other", c.name}));
        EXPECT_TRUE(c.test()) << kv::toUtf8(c.name);
        for (const Case& o : cases) {
            if (o.test != c.test) {
                EXPECT_FALSE(o.test()) << kv::toUtf8(o.name) << " with " << kv::toUtf8(c.name);
            }
        }
    }
    ZevaDbApp::setLoadedUiModules(names({L"zevaareasui", L"ZevaAreasUi.pvx", L" ZevaAreasUi"}));
    EXPECT_FALSE(ZevaDbApp::isLoadedAreasUi());
    ZevaDbApp::setLoadedUiModules(names({}));
    for (const Case& c : cases) EXPECT_FALSE(c.test());
}

TEST_F(ZevaDbAppTest, RegisterAppLoaderAddsLoadOnRequest) {
    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    struct Case {
        int given, stored;
    };
    const Case cases[] = {{1, 9}, {6, 14}, {8, 8}};
    for (const Case& c : cases) {
        ZevaDbApp::registerAppLoader(zevaBaseDbInstance(), L"ZevaRoofDb", static_cast<KorvApp::LoadReasons>(c.given));
        KorvAppInfo info(L"ZevaRoofDb", nullptr);
        ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
        EXPECT_EQ(info.loadReason(), c.stored) << "given " << c.given;
        EXPECT_STREQ(info.appDesc(), L"ZevaRoofDb");
    }
    // Without a module file name the registration has no loader value.
    ASSERT_EQ(KorvAppInfo(L"ZevaNoFile", nullptr).delFromRegistry(), KorvAppInfo::eNotFound);
    ZevaDbApp::registerAppLoader(reinterpret_cast<HINSTANCE>(0x10), L"ZevaNoFile", KorvApp::kOnProxyDetection);
    KorvAppInfo info(L"ZevaNoFile", nullptr);
    ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_STREQ(info.moduleName(), L"");
}

TEST_F(ZevaDbAppTest, RegisterViewsAddsHostClassesOnceAndRegistersThem) {
    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    // Host classes of the display system (from the host's class catalogue when it has them).
    std::vector<KvRxClass*> made;
    auto hostClass = [&](const wchar_t* name) {
        if (KvRxClass* c = kvrxFindKvRxClass(name)) return c;
        made.push_back(newKvRxClass(name, L"KvRxObject"));
        return made.back();
    };
    KvRxClass* door = hostClass(L"QelDbDispRepDoorModel");
    KvRxClass* door50 = hostClass(L"QelDbDispRepDoorPlan50");
    KvRxClass* own = newKvRxClass(L"ZevaTestDispRep", L"KvRxObject");
    auto count = [](const QzArray<KvRxClass*>& list, KvRxClass* c) {
        int n = 0;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) n += list.GetAt(i) == c;
        return n;
    };

    QzArray<KvRxClass*> model, plan, elevation;
    model.Add(own);
    model.Add(door); // added by the module itself: not added twice
    ZevaDbApp::registerViews(model, plan, elevation);
    EXPECT_EQ(model.GetAt(0), own) << "the module's own classes stay first";
    EXPECT_EQ(count(model, door), 1);
    EXPECT_EQ(count(plan, door50), 1);
    EXPECT_EQ(count(elevation, door), 1);
    EXPECT_EQ(count(plan, door), 0) << "the plan view takes the 1:50 representations";
    EXPECT_LE(model.GetSize(), 31);
    EXPECT_LE(plan.GetSize(), 40);
    EXPECT_LE(elevation.GetSize(), 30);
    for (INT_PTR i = 0; i < model.GetSize(); ++i) EXPECT_EQ(count(model, model.GetAt(i)), 1);

    QzArray<KvRxClass*> model2, plan2, elevation2;
    ZevaDbApp::registerViews(model2, plan2, elevation2);
    EXPECT_EQ(model2.GetSize(), model.GetSize() - 1) << "a second module gets the host classes in its own lists";
    EXPECT_EQ(plan2.GetSize(), plan.GetSize());

    const std::wstring modelView = QelRmCString(L"ZevaBaseDb", 8238).GetString();
    ASSERT_FALSE(modelView.empty());
    auto registered = qel::viewClasses(modelView.c_str());
    EXPECT_NE(std::find(registered.begin(), registered.end(), own), registered.end());
    EXPECT_NE(std::find(registered.begin(), registered.end(), door), registered.end());

    QzArray<KvRxClass*> ownModel, none1, none2;
    ownModel.Add(own);
    ZevaDbApp::unRegisterViews(ownModel, none1, none2);
    registered = qel::viewClasses(modelView.c_str());
    EXPECT_EQ(std::find(registered.begin(), registered.end(), own), registered.end());
    ZevaDbApp::unRegisterViews(model2, plan2, elevation2);
    deleteKvRxClass(own);
    for (KvRxClass* c : made) deleteKvRxClass(c);
}

TEST_F(ZevaDbAppTest, HelpPathIsBesideTheModuleFolder) {
    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    wchar_t file[1024] = {0};
    GetModuleFileNameW(GetModuleHandleW(L"ZevaBaseDb.mox"), file, 1024);
    std::wstring module = file; // ...\product\Bin\ZevaBaseDb.mox
    std::wstring bin = module.substr(0, module.rfind(L'\\'));
    std::wstring product = bin.substr(0, bin.rfind(L'\\') + 1);
    EXPECT_STREQ(ZevaDbApp::helpPath().GetString(), (product + L"Help\\").c_str());
    EXPECT_EQ(&ZevaDbApp::helpPath(), &ZevaDbApp::helpPath()) << "computed once and kept";
}

TEST_F(ZevaDbAppTest, VersionsFutureDrawingAndResourceModule) {
    EXPECT_EQ(ZevaDbApp::get_QZ_PRODUCT_VERSION(), 2020);
    EXPECT_EQ(ZevaDbApp::get_QZ_MAJOR_VERSION(), 22);
    EXPECT_EQ(ZevaDbApp::get_QZ_MINOR_VERSION(), 0);
    EXPECT_EQ(ZevaDbApp::get_QZ_PATCH_NUMBER(), 0);
    EXPECT_STREQ(ZevaDbApp::get_QZ_BUILD_NUMBER(), L"101");
    EXPECT_STREQ(ZevaDbApp::get_QZ_VERSION(), L"");
    EXPECT_FALSE(ZevaDbApp::isFutureDrawing(nullptr));
    qel::setFutureDrawingTest([](KvDbDatabase*) { return true; });
    EXPECT_FALSE(ZevaDbApp::isFutureDrawing(nullptr));
    EXPECT_TRUE(ZevaDbApp::isFutureDrawing(reinterpret_cast<KvDbDatabase*>(0x10)));
    qel::setFutureDrawingTest(nullptr);

    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    EXPECT_STREQ(ZevaDbApp::resourceDllName(L"ZevaPlanesDb", zevaBaseDbInstance()), L"ZevaBaseDb");
    EXPECT_EQ(QelRmCString(L"ZevaPlanesDb", 8238), QelRmCString(L"ZevaBaseDb", 8238)) << "texts through the alias";
}

TEST_F(ZevaDbAppTest, ScheduleServiceExclusionsBecomeEmptySubKeys) {
    ZevaDbApp::unregisterFromScheduleServices(names({L"ZevaDbAreaRoom", L"ZevaDbRoomGroup"}));
    ZevaDbApp::unregisterFromScheduleServices(names({L"ZevaDbAreaRoom"})); // present: opened, not doubled
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                      L"Software\\Korvex\\R24\\Korvex\\QEL\\8.2\\QelBase80\\Unwanted Class Filter\\ZevaDbRoomGroup", 0,
                      KEY_READ, &key),
        ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                            L"Software\\Korvex\\R24\\Korvex\\QEL\\8.2\\QelBase80\\Unwanted Class Filter", 0, KEY_READ,
                            &key),
              ERROR_SUCCESS);
    DWORD subKeys = 0, values = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    EXPECT_EQ(subKeys, 2u);
    EXPECT_EQ(values, 0u);
}

} // namespace
