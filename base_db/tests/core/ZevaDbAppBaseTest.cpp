// The framework module loaded through the host's dynamic linker, so that its
// real DllMain and entry point run.
#include "ZevaBaseDb/ZevaDbAppBase.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#include "testkit/HostFixture.h"

namespace {

const wchar_t* kTableKey = L"Software\\Korvex\\R24\\Korvex\\RedirectedAppnames\\ZevaBaseDb";

std::wstring readString(HKEY hive, const wchar_t* keyPath, const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return L"<no key>";
    wchar_t buf[1024] = {0};
    DWORD type = 0, bytes = sizeof(buf) - sizeof(wchar_t);
    LSTATUS st = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buf), &bytes);
    RegCloseKey(key);
    return st == ERROR_SUCCESS && type == REG_SZ ? std::wstring(buf) : L"<no value>";
}

DWORD valueCount(HKEY hive, const wchar_t* keyPath) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    DWORD values = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    return values;
}

void setString(HKEY hive, const wchar_t* keyPath, const wchar_t* name, const wchar_t* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(hive, keyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>((std::wcslen(value) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

class ZevaDbAppBaseTest : public testkit::HostFixture {};


TEST_F(ZevaDbAppBaseTest, StartRegistersPrintsAndWritesTheClassTableOnce) {
    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    ASSERT_NE(ZevaDbAppBase::getApp(), nullptr);
    EXPECT_TRUE(linker()->isModuleRegistered(L"ZevaBaseDb")) << "initApp registers with the linker";
    EXPECT_NE(transcript().find(L"101"), std::wstring::npos) << kv::toUtf8(transcript());
    EXPECT_NE(kvrxFindKvRxClass(L"ZevaDbAppBase"), nullptr);
    EXPECT_EQ(ZevaDbAppBase::getApp()->isA(), kvrxFindKvRxClass(L"ZevaDbAppBase"));

    // Demand-load registration with load reasons 9 and the module's file name.
    KorvAppInfo info(L"ZevaBaseDb", nullptr);
    ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(info.loadReason(), 9);
    EXPECT_NE(std::wstring(info.moduleName()).find(L"ZevaBaseDb.mox"), std::wstring::npos);
    EXPECT_STREQ(info.appDesc(), L"ZevaBaseDb");

    // Settings store of the application.
    const wchar_t* general = L"Software\\Korvex\\R24\\Qel\\Trelvo Extensions\\ZevaBaseDb\\General";
    EXPECT_EQ(readString(HKEY_CURRENT_USER, general, L"Version"), L"2020");
    EXPECT_EQ(readString(HKEY_CURRENT_USER, general, L"Build"), L"101");

    // The migrator was loaded by name and registered its classes.
    EXPECT_NE(GetModuleHandleW(L"ZevaMigratorDb.mox"), nullptr);
    EXPECT_NE(kvrxFindKvRxClass(L"ZevaDbVars"), nullptr);

    // Class-defining modules: 55 values in 8 groups.
    EXPECT_EQ(valueCount(HKEY_LOCAL_MACHINE, kTableKey), 55u);
    struct Probe {
        const wchar_t* cls;
        const wchar_t* module;
    };
    const Probe probes[] = {
        {L"ZevaDbDetailMarker", L"ZevaUtilDb"},          {L"ZevaDbExtMatSelection", L"ZevaGaebExportDb"},
        {L"ZevaDbPlanesManager", L"ZevaPlanesDb"},       {L"ZevaDbDispRepWindowPlan", L"ZevaPrioritiesDb"},
        {L"ZevaDbSurfaceIdRecord", L"ZevaQuantitiesDb"}, {L"ZevaDbDispRepRoofWindowSection", L"ZevaRoofDb"},
        {L"ZevaDbShadowStyle", L"ZevaShadowDb"},         {L"ZevaDbMessageManager", L"ZevaMigratorDb"}};
    for (const Probe& p : probes) EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kTableKey, p.cls), p.module);

    // An administrator's change stays, a removed value comes back, nothing is doubled.
    setString(HKEY_LOCAL_MACHINE, kTableKey, L"ZevaDbAreaRoom", L"OtherModule");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kTableKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegDeleteValueW(key, L"ZevaDbVB");
    RegCloseKey(key);
    ASSERT_TRUE(unloadModule(L"ZevaBaseDb"));
    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kTableKey, L"ZevaDbAreaRoom"), L"OtherModule");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kTableKey, L"ZevaDbVB"), L"ZevaQuantitiesDb");
    EXPECT_EQ(valueCount(HKEY_LOCAL_MACHINE, kTableKey), 55u);
}

TEST_F(ZevaDbAppBaseTest, WithoutTheRedirectedAppnamesKeyNothingIsWritten) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Korvex\\R24\\Korvex", 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyW(key, L"RedirectedAppnames"), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    EXPECT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Korvex\\R24\\Korvex\\RedirectedAppnames", 0, KEY_READ, &key),
        ERROR_FILE_NOT_FOUND);
}

TEST_F(ZevaDbAppBaseTest, UnloadRestoresClassesAndServices) {
    const size_t classesBefore = kvrxAllClasses().size();
    const uint32_t servicesBefore = kvrxServiceDictionary()->numEntries();
    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    EXPECT_EQ(kvrxServiceDictionary()->at(L"ZevaBaseDb"), ZevaDbAppBase::getApp());
    EXPECT_EQ(QelAppMox::findApp(L"ZevaBaseDb"), ZevaDbAppBase::getApp());
    linker()->unloadAll();
    EXPECT_EQ(kvrxServiceDictionary()->numEntries(), servicesBefore);
    EXPECT_EQ(kvrxAllClasses().size(), classesBefore) << "the migrator's classes went with it";
    EXPECT_EQ(QelAppMox::findApp(L"ZevaBaseDb"), nullptr);
}

TEST_F(ZevaDbAppBaseTest, SecondClassUnderTheApplicationClassNameAborts) {
    KvRxClass* intruder = newKvRxClass(L"ZevaDbAppBase", L"QelAppMox");
    EXPECT_THROW(linker()->loadModule(L"ZevaBaseDb", false), kv::HostAbort);
    EXPECT_FALSE(linker()->isModuleLoaded(L"ZevaBaseDb")) << "nothing of the attempt stays loaded";
    deleteKvRxClass(intruder);
    ASSERT_TRUE(loadModule(L"ZevaBaseDb")) << "loads once the name is free again";
}

TEST_F(ZevaDbAppBaseTest, RequiredModulesAndRegistryInfo) {
    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    QelRmCStringArray names;
    ZevaDbAppBase::getApp()->getRequiredModules(names);
    ASSERT_EQ(names.GetSize(), 4);
    const wchar_t* expected[] = {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(names[i].GetString(), expected[i]);
    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kLoadDisabled;
    ZevaDbAppBase::getApp()->getRegistryInfo(group, reasons);
    EXPECT_STREQ(group.GetString(), L"Trelvo Extensions");
    EXPECT_EQ(reasons, 9);
}

TEST_F(ZevaDbAppBaseTest, MigratorInTheProcessIsNotLoadedAgain) {
    // Mapped without the linker: initApp finds it by name and leaves it alone.
    HMODULE migrator = LoadLibraryW(L"ZevaMigratorDb.mox");
    ASSERT_NE(migrator, nullptr);
    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    EXPECT_FALSE(linker()->isModuleLoaded(L"ZevaMigratorDb"));
    ASSERT_TRUE(unloadModule(L"ZevaBaseDb"));
    FreeLibrary(migrator);

    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    EXPECT_TRUE(linker()->isModuleLoaded(L"ZevaMigratorDb")) << "otherwise the linker loads it";
}

TEST_F(ZevaDbAppBaseTest, DbApplicationInstancesGrowInParallel) {
    ASSERT_TRUE(loadModule(L"ZevaBaseDb"));
    ZevaDbAppBase* app = ZevaDbAppBase::getApp();
    const INT_PTR before = app->dbApplications().GetSize();
    ZevaDbApp::addDbApplicationInstance(app, CString(L"ZevaTestDb"));
    ASSERT_EQ(app->dbApplications().GetSize(), before + 1);
    ASSERT_EQ(app->dbModuleNames().GetSize(), before + 1);
    EXPECT_STREQ(app->dbModuleNames().GetAt(before).GetString(), L"ZevaTestDb");
}

} // namespace
