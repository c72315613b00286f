// The framework module loaded through the host's dynamic linker, so that its
// real DllMain and entry point run; then the hub the plug-ins call.
#include "ZevaBaseUi/ZevaUiAppBase.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "ZevaBaseDb/JnDbDwgManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/JnUiCmdBase.h"
#include "ZevaBaseUi/JnUiDwgManager.h"
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdDisplay.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvwin/msgbox.h"
#include "kvwin/RegistryBatch.h"
#include "kvwin/registry.h"
#include "qelbase/QelRmCString.h"
#include "testkit/HostFixture.h"

namespace {

std::wstring readString(const wchar_t* keyPath, const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return L"<no key>";
    wchar_t buf[1024] = {0};
    DWORD type = 0, bytes = sizeof(buf) - sizeof(wchar_t);
    LSTATUS st = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buf), &bytes);
    RegCloseKey(key);
    return st == ERROR_SUCCESS && type == REG_SZ ? std::wstring(buf) : L"<no value>";
}

// Every key and value below a key, one line each, in enumeration order.
void dumpKey(HKEY key, const std::wstring& path, std::wstring& out) {
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD len = 512, type = 0, bytes = 0;
        if (RegEnumValueW(key, i, name, &len, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) break;
        std::vector<BYTE> data(bytes);
        DWORD got = bytes;
        len = 512;
        (void)RegEnumValueW(key, i, name, &len, nullptr, &type, data.data(), &got);
        out +=
            path + L"|" + name + L"|" + std::to_wstring(type) + L"|" + std::wstring(data.begin(), data.end()) + L"\n";
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD len = 512;
        if (RegEnumKeyExW(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        out += path + L"\\" + name + L"\n";
        dumpKey(sub, path + L"\\" + name, out);
        RegCloseKey(sub);
    }
}

std::wstring dumpRegistry() {
    std::wstring out;
    dumpKey(HKEY_CURRENT_USER, L"HKCU", out);
    dumpKey(HKEY_LOCAL_MACHINE, L"HKLM", out);
    return out;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::wstring text(unsigned id) {
    QelRmCString s;
    s.loadString(L"ZevaBaseUi", id);
    return s.GetString();
}

// A drawing manager some other module installed.
class ForeignDwgManager : public JnDbDwgManager {
public:
    CString getCurDwgPathAndName() override { return L"foreign"; }
    bool readDrawing(const CString, KvDbDatabase*& database, int) override {
        database = nullptr;
        return false;
    }
    bool saveDrawingAs(const CString, KvDbDatabase*) override { return false; }
    int messageBox(const CString, const CString, UINT) override { return 0; }
    unsigned taskDialog(CWnd*, const CString, const CString, const CString, const CString, const CString, unsigned,
                        unsigned, bool) override {
        return 0;
    }
};

class ZevaUiAppBaseTest : public testkit::HostFixture {
protected:
    JnUiCmdBase* cmd() {
        ZevaUiAppBase* app = ZevaUiAppBase::getApp();
        if (app == nullptr || app->cmdObjects().empty()) return nullptr;
        return dynamic_cast<JnUiCmdBase*>(app->cmdObjects().front());
    }
};


TEST_F(ZevaUiAppBaseTest, StartPrintsRegistersAndInstallsServices) {
    ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
    ZevaUiAppBase* app = ZevaUiAppBase::getApp();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->isA(), kvrxFindKvRxClass(L"ZevaUiAppBase"));
    EXPECT_TRUE(linker()->isModuleRegistered(L"ZevaBaseUi"));

    // Banner: text 10102 with the version "" and the build "101".
    const std::wstring format = text(10102);
    ASSERT_FALSE(format.empty());
    CString banner;
    banner.Format(format.c_str(), L"", L"101");
    std::wstring expected = banner.GetString();
    while (!expected.empty() && expected.back() == L'\n') expected.pop_back();
    EXPECT_NE(transcript().find(expected), std::wstring::npos) << kv::toUtf8(transcript());

    const wchar_t* general = L"Software\\Korvex\\R24\\Qel\\Trelvo Extensions\\ZevaBaseUi\\General";
    EXPECT_EQ(readString(general, L"Version"), L"2020");
    EXPECT_EQ(readString(general, L"Build"), L"101");

    KorvAppInfo info(L"ZevaBaseUi", nullptr);
    ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(info.loadReason(), 14);
    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kLoadDisabled;
    app->getRegistryInfo(group, reasons);
    EXPECT_STREQ(group.GetString(), L"Trelvo Extensions");
    EXPECT_EQ(reasons, 14);

    // Help: the help folder followed by the file name of text 10674.
    std::wstring helpFile = std::wstring(ZevaDbApp::helpPath().GetString()) + text(10674);
    EXPECT_EQ(std::wstring(app->helpFile()), helpFile);
    const auto& funHelp = kvcore::displayRecord().funHelp;
    EXPECT_NE(std::find(funHelp.begin(), funHelp.end(), L"ZevaHelp|" + helpFile + L"||0"), funHelp.end());

    QelRmCStringArray names;
    app->getRequiredModules(names);
    const bool guiService = KvRxService::cast(kvrxServiceDictionary()->at(L"QelGuiBase80")) != nullptr;
    ASSERT_EQ(names.GetSize(), guiService ? 4 : 3);
    const wchar_t* required[] = {L"ZevaBaseDb", L"QelBase80", L"QelCore80"};
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(names[i].GetString(), required[i]);

    EXPECT_NE(app->editorReactor(), nullptr);
    EXPECT_NE(app->docMgrReactor(), nullptr);
    EXPECT_NE(cmd(), nullptr) << "the command object is held by the framework";
    EXPECT_NE(dynamic_cast<JnUiDwgManager*>(ZevaDbApp::getDwgManager()), nullptr);

    // The three layer settings exist after the first drawing: read with the
    // default "0" they answer the "1" the drawing set-up wrote.
    EXPECT_EQ(app->initDwg(), KvRx::kRetOK);
    QzRegistry_ reg(CString(L"General"), KvDb::kForRead, CString(L"GENERAL"), false);
    for (const wchar_t* name : {L"Layer ImportQZStyle", L"Layer ImportQZKeysToDefStyle", L"Layer SetQZStyleCurrent"}) {
        bool value = false;
        reg.getBool(name, value, CString(L"0"));
        EXPECT_TRUE(value) << kv::toUtf8(name);
    }

    ASSERT_TRUE(unloadModule(L"ZevaBaseUi"));
    EXPECT_EQ(ZevaDbApp::getDwgManager(), nullptr) << "its own manager goes with it";
}

TEST_F(ZevaUiAppBaseTest, AnInstalledDrawingManagerIsKeptAndNotDeleted) {
    ForeignDwgManager foreign;
    ZevaDbApp::setDwgManager(&foreign);
    ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
    EXPECT_EQ(ZevaDbApp::getDwgManager(), &foreign);
    ASSERT_TRUE(unloadModule(L"ZevaBaseUi"));
    EXPECT_EQ(ZevaDbApp::getDwgManager(), &foreign) << "another module's manager is not the framework's to remove";
    ZevaDbApp::setDwgManager(nullptr);
}

TEST_F(ZevaUiAppBaseTest, AnnouncementsFeedLoadedModulesAndRequestModifyOnce) {
    ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
    ZevaUiAppBase* app = ZevaUiAppBase::getApp();
    ASSERT_NE(cmd(), nullptr);

    ZevaUiApp::addUiApplicationInstance(app, CString(L"ZevaQuantitiesUi"));
    EXPECT_FALSE(cmd()->modifyCommandRequested()) << "the quantities plug-in alone never asks for it";
    ZevaUiApp::addUiApplicationInstance(app, CString(L"ZevaAreasUi"));
    EXPECT_TRUE(cmd()->modifyCommandRequested());
    EXPECT_TRUE(ZevaDbApp::isLoadedAreasUi());
    EXPECT_FALSE(cmd()->registerModifyCommandOnce()) << "a later announcement (the roof plug-in) does not ask again";
    ZevaUiApp::addUiApplicationInstance(app, CString(L"ZevaRoofUi"));

    const QzArray<CString>& loaded = ZevaDbApp::loadedUiModules();
    ASSERT_EQ(loaded.GetSize(), 3);
    EXPECT_STREQ(loaded[0].GetString(), L"ZevaQuantitiesUi");
    EXPECT_STREQ(loaded[2].GetString(), L"ZevaRoofUi");
    EXPECT_EQ(app->uiApplications().GetSize(), app->uiModuleNames().GetSize());

    // A plug-in that stops takes itself out; the database side sees it at once.
    ZevaUiApp::removeUiApplicationInstance(app);
    EXPECT_EQ(app->uiApplications().GetSize(), 0);
    EXPECT_EQ(ZevaDbApp::loadedUiModules().GetSize(), 0);
    EXPECT_FALSE(ZevaDbApp::isLoadedAreasUi());
}

TEST_F(ZevaUiAppBaseTest, RegisterCommandKeepsTheModuleRegistration) {
    ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
    KorvAppInfo before(L"ZevaBaseUi", nullptr);
    ASSERT_EQ(before.readFromRegistry(), KorvAppInfo::eOk);
    ZevaUiApp::registerCommand(L"ZevaBaseUi", L"ZEVATEST", L"ZEVAPRUEF");
    ZevaUiApp::registerCommand(L"ZevaUnregisteredUi", L"ZEVAOTHER", L"ZEVAANDERS");

    KorvAppInfo after(L"ZevaBaseUi", nullptr);
    ASSERT_EQ(after.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_STREQ(after.moduleName(), before.moduleName());
    EXPECT_NE(std::wstring(after.moduleName()).find(L"ZevaBaseUi"), std::wstring::npos);
    EXPECT_EQ(after.loadReason(), 14);
    // The framework's own commands were registered at start; the new one comes after them.
    ASSERT_EQ(after.commands().size(), before.commands().size() + 1);
    EXPECT_EQ(after.commands().back(), std::make_pair(std::wstring(L"ZEVATEST"), std::wstring(L"ZEVAPRUEF")));

    KorvAppInfo fresh(L"ZevaUnregisteredUi", nullptr);
    ASSERT_EQ(fresh.readFromRegistry(), KorvAppInfo::eOk) << "a module without registration gets one";
    ASSERT_EQ(fresh.commands().size(), 1u);
    EXPECT_EQ(fresh.commands()[0].first, L"ZEVAOTHER");
}

// Loading the framework writes its demand-load record, its commands and its settings: each
// hive that changed is written once for the whole load, another process reads every value of
// both hives back, and loading it again, with nothing new to write, writes no hive at all.
TEST_F(ZevaUiAppBaseTest, AModuleLoadWritesEachHiveOnceAndAnotherProcessReadsItBack) {
    const std::string hkcu = registryDir() + "/HKCU.reg", hklm = registryDir() + "/HKLM.reg";
    const std::string userBefore = fileText(hkcu), machineBefore = fileText(hklm);
    const long long before = kvwin::registryHiveWrites();
    ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
    const int changed = (fileText(hkcu) != userBefore ? 1 : 0) + (fileText(hklm) != machineBefore ? 1 : 0);
    EXPECT_GE(changed, 1);
    EXPECT_EQ(kvwin::registryHiveWrites() - before, changed);

    KorvAppInfo info(L"ZevaBaseUi", nullptr);
    ASSERT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(info.commands().size(), 4u) << "the framework's four commands";
    EXPECT_EQ(info.loadReason(), 14);

    const std::wstring here = dumpRegistry();
    pid_t pid = ::fork();
    if (pid == 0) {
        kvwin::registrySetFolder(registryDir()); // nothing in memory: the files only
        ::_exit(dumpRegistry() == here ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process reads every value back";

    ASSERT_TRUE(unloadModule(L"ZevaBaseUi"));
    const long long again = kvwin::registryHiveWrites();
    ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
    EXPECT_EQ(kvwin::registryHiveWrites(), again) << "unchanged values write no hive";
    EXPECT_EQ(dumpRegistry(), here);
    // A command of a plug-in registered after its load still reaches the file at once.
    ZevaUiApp::registerCommand(L"ZevaBaseUi", L"ZEVALATER", L"ZEVASPAETER");
    EXPECT_NE(fileText(hkcu).find("\"ZEVALATER\"=\"ZEVASPAETER\""), std::string::npos);
}

TEST_F(ZevaUiAppBaseTest, ReactorsAndManagersCanBeTakenBackByTheirPlugIn) {
    QzUiReactor early;
    ZevaUiApp::registerEditorReactor(&early); // before the framework started: dropped
    ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
    ZevaUiAppBase* app = ZevaUiAppBase::getApp();
    EXPECT_TRUE(app->editorReactor()->reactors().empty());

    QzUiReactor a, b;
    ZevaUiApp::registerEditorReactor(&a);
    ZevaUiApp::registerEditorReactor(nullptr);
    ZevaUiApp::registerDocumentReactor(&b);
    ZevaUiApp::registerDocumentReactor(&a);
    EXPECT_EQ(app->editorReactor()->reactors(), std::vector<QzUiReactor*>{&a});
    ASSERT_EQ(app->docMgrReactor()->reactors().size(), 2u);

    ZevaUiApp::unregisterEditorReactor(&a);
    ZevaUiApp::unregisterDocumentReactor(&a);
    EXPECT_TRUE(app->editorReactor()->reactors().empty());
    EXPECT_EQ(app->docMgrReactor()->reactors(), std::vector<QzUiReactor*>{&b});

    EXPECT_EQ(ZevaUiApp::getRcpManager(), nullptr);
    auto* rcp = reinterpret_cast<JnUiRcpManager*>(&b);
    ZevaUiApp::setRcpManager(rcp);
    EXPECT_EQ(ZevaUiApp::getRcpManager(), rcp);
    ZevaUiApp::setRcpManager(nullptr);
    EXPECT_EQ(ZevaUiApp::getRcpManager(), nullptr) << "the setting plug-in clears it when it stops";
}

TEST(JnUiDwgManager, AMissingFileAndANullDrawingReportNotDone) {
    JnUiDwgManager manager;
    KvDbDatabase* db = reinterpret_cast<KvDbDatabase*>(&manager);
    EXPECT_FALSE(manager.readDrawing(CString(L"x.dwg"), db, 3));
    EXPECT_EQ(db, nullptr);
    EXPECT_FALSE(manager.saveDrawingAs(CString(L"x.dwg"), nullptr));
}

} // namespace
