#include "qelbase/QelApp.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#include "qelbase/QelAppClassList.h"
#include "qelbase/QelHostHooks.h"
#include "qelbase/QelResMgr.h"

KV_DEFINE_MEMBERS(QelAppMox, KvRxService)
KV_DEFINE_MEMBERS(QelAppCrx, QelAppMox)
KV_DEFINE_MEMBERS(QelAppPvx, QelAppCrx)

namespace {

std::vector<QelAppMox*>& constructedApps() {
    static auto* apps = new std::vector<QelAppMox*>();
    return *apps;
}

std::map<std::wstring, QelAppMox*>& registeredApps() {
    static auto* apps = new std::map<std::wstring, QelAppMox*>();
    return *apps;
}

// The dynamic linker asks the application object of a freshly loaded module for
// its required modules before it starts the module.
std::vector<std::wstring> requiredModulesOf(HMODULE module) {
    std::vector<std::wstring> out;
    QelAppMox* app = QelAppMox::findApp(module);
    if (app == nullptr) return out;
    QelRmCStringArray names;
    app->getRequiredModules(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) out.emplace_back(names[i].GetString());
    return out;
}

} // namespace

void qel::initFramework() {
    kvrxSysRegistry();
    QelAppMox::rxInit();
    QelAppCrx::rxInit();
    QelAppPvx::rxInit();
    KvRxDynamicLinker::setRequiredModulesQuery(&requiredModulesOf);
    QelResMgr::installLoadStringHook();
}

namespace {

const wchar_t* kSettingsRoot = L"Software\\Korvex\\R24\\Qel\\";

} // namespace

// ---- language and system tools ------------------------------------------------

QelLanguage QelSystemTools::createLanguage(const wchar_t* defaultTag) {
    if (const char* env = std::getenv("KORVEX_LANGUAGE"); env && *env) return QelLanguage(kv::fromUtf8(env).c_str());
    return QelLanguage(defaultTag);
}

bool QelSystemTools::findResourceModule(const wchar_t* moduleName, const wchar_t* folder, const wchar_t* baseName,
                                        const QelLanguage& language, CString* path) {
    if (moduleName == nullptr || *moduleName == 0) return false;
    std::wstring dir = folder ? folder : L"";
    if (!dir.empty() && dir.back() != L'\\' && dir.back() != L'/') dir += L'\\';
    std::wstring file = dir + language.tag() + L"\\" + moduleName + L".kvr";
    // Resource modules live in the product's language folders, which the
    // resource manager reads; the Windows-form folder only names the place.
    std::string native =
        QelResMgr::resourceRoot() + "/" + kv::toUtf8(language.tag()) + "/" + kv::toUtf8(moduleName) + ".kvr";
    std::error_code ec;
    bool exists = std::filesystem::exists(native, ec);
    if (!exists && baseName && *baseName && std::wcscmp(baseName, moduleName) != 0)
        QelResMgr::addAlias(moduleName, baseName);
    if (exists && path) *path = file.c_str();
    return exists;
}

// ---- settings store -----------------------------------------------------------

QelAppSettings::QelAppSettings(const wchar_t* group, const wchar_t* moduleName)
    : mKeyPath(std::wstring(kSettingsRoot) + (group ? group : L"") + L"\\" + (moduleName ? moduleName : L"")) {}

bool QelAppSettings::writeString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    if (key == nullptr || value == nullptr) return false;
    std::wstring path = mKeyPath + (section && *section ? std::wstring(L"\\") + section : std::wstring());
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return false;
    DWORD bytes = static_cast<DWORD>((std::wcslen(value) + 1) * sizeof(wchar_t));
    LSTATUS st = RegSetValueExW(hKey, key, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes);
    RegCloseKey(hKey);
    return st == ERROR_SUCCESS;
}

bool QelAppSettings::readString(const wchar_t* section, const wchar_t* key, CString& value) const {
    std::wstring path = mKeyPath + (section && *section ? std::wstring(L"\\") + section : std::wstring());
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
    DWORD type = 0, bytes = 0;
    LSTATUS st = RegQueryValueExW(hKey, key, nullptr, &type, nullptr, &bytes);
    bool ok = false;
    if (st == ERROR_SUCCESS && type == REG_SZ) {
        std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, 0);
        if (RegQueryValueExW(hKey, key, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &bytes) ==
            ERROR_SUCCESS) {
            value = buf.data();
            ok = true;
        }
    }
    RegCloseKey(hKey);
    return ok;
}

bool QelAppSettings::writeInt(const wchar_t* section, const wchar_t* key, int value) {
    std::wstring path = mKeyPath + (section && *section ? std::wstring(L"\\") + section : std::wstring());
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return false;
    DWORD v = static_cast<DWORD>(value);
    LSTATUS st = RegSetValueExW(hKey, key, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v));
    RegCloseKey(hKey);
    return st == ERROR_SUCCESS;
}

bool QelAppSettings::readInt(const wchar_t* section, const wchar_t* key, int& value) const {
    std::wstring path = mKeyPath + (section && *section ? std::wstring(L"\\") + section : std::wstring());
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
    DWORD type = 0, v = 0, bytes = sizeof(v);
    LSTATUS st = RegQueryValueExW(hKey, key, nullptr, &type, reinterpret_cast<LPBYTE>(&v), &bytes);
    RegCloseKey(hKey);
    if (st != ERROR_SUCCESS || type != REG_DWORD) return false;
    value = static_cast<int>(v);
    return true;
}

// ---- QelAppMox -------------------------------------------------------------------

QelAppMox::QelAppMox(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule,
                     const QelLanguage& language) {
    construct(moduleName, instance, extensionModule, moduleName, language.tag());
}

QelAppMox::QelAppMox(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule,
                     const wchar_t* resourceModule) {
    construct(moduleName, instance, extensionModule, resourceModule && *resourceModule ? resourceModule : moduleName,
              QelResMgr::language().c_str());
}

void QelAppMox::construct(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule,
                          const wchar_t* resourceModule, const wchar_t* language) {
    qel::initFramework();
    mModuleName = moduleName ? moduleName : L"";
    mResourceModule = resourceModule ? resourceModule : mModuleName;
    mLanguage = language ? language : L"de-DE";
    mInstance = instance;
    mExtensionModule = extensionModule;
    constructedApps().push_back(this);
    QelResMgr::addToChain(mResourceModule.c_str());
}

QelAppMox::~QelAppMox() {
    unRegisterAppServices();
    auto& apps = constructedApps();
    apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
    QelResMgr::removeFromChain(mResourceModule.c_str());
}

std::wstring QelAppMox::appFolder() const {
    if (mInstance == nullptr) return std::wstring();
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        const DWORD length = GetModuleFileNameW(mInstance, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) break;
        buffer.resize(buffer.size() * 2); // cut: read again with room for the whole path
    }
    const std::wstring path(buffer.data());
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

KvRx::AppRetCode QelAppMox::initApp() { return KvRx::kRetOK; }
KvRx::AppRetCode QelAppMox::exitApp() { return KvRx::kRetOK; }
KvRx::AppRetCode QelAppMox::initDwg() { return KvRx::kRetOK; }
KvRx::AppRetCode QelAppMox::exitDwg() { return KvRx::kRetOK; }
KvRx::AppRetCode QelAppMox::saveDwg() { return KvRx::kRetOK; }

void QelAppMox::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = mModuleName.c_str();
    reasons = KorvApp::kOnLoadRequest;
}

void QelAppMox::getRequiredModules(QelRmCStringArray&) {}

void QelAppMox::registerClasses() {
    for (const QelAppClassRecord& r : qel::appClassRecords(mInstance))
        if (r.rxInit) r.rxInit();
    kvrxBuildClassHierarchy();
}

void QelAppMox::unRegisterClasses() {
    auto records = qel::appClassRecords(mInstance);
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->desc == nullptr) continue;
        KvRxClass* cls = it->desc();
        // Only a class that is still the registered one under its name is ours to delete.
        if (cls != nullptr && kvrxFindKvRxClass(cls->name()) == cls) deleteKvRxClass(cls);
    }
}

Korv::ErrorStatus QelAppMox::registerServices() {
    KvRxDictionary* services = kvrxServiceDictionary();
    KvRxObject* existing = services->at(mModuleName.c_str());
    if (existing == this) return Korv::eOk;
    if (existing != nullptr) return Korv::eDuplicateKey;
    services->atPut(mModuleName.c_str(), this);
    return Korv::eOk;
}

void QelAppMox::unRegisterServices() {
    KvRxDictionary* services = kvrxServiceDictionary();
    if (services->at(mModuleName.c_str()) == this) services->remove(mModuleName.c_str());
}

void QelAppMox::registerViews() {}
void QelAppMox::unRegisterViews() {}

Korv::ErrorStatus QelAppMox::registerAppServices() {
    auto& apps = registeredApps();
    auto it = apps.find(mModuleName);
    if (it != apps.end()) return it->second == this ? Korv::eOk : Korv::eDuplicateKey;
    apps.emplace(mModuleName, this);
    mServicesRegistered = true;
    return Korv::eOk;
}

void QelAppMox::unRegisterAppServices() {
    if (!mServicesRegistered) return;
    auto& apps = registeredApps();
    auto it = apps.find(mModuleName);
    if (it != apps.end() && it->second == this) apps.erase(it);
    mServicesRegistered = false;
}

QelAppMox* QelAppMox::findApp(HINSTANCE instance) {
    if (instance == nullptr) return nullptr;
    for (QelAppMox* a : constructedApps())
        if (a->mInstance == instance) return a;
    return nullptr;
}

std::vector<QelAppMox*> QelAppMox::allApps() { return constructedApps(); }

QelAppMox* QelAppMox::findApp(const wchar_t* moduleName) {
    if (moduleName == nullptr) return nullptr;
    auto it = registeredApps().find(moduleName);
    return it == registeredApps().end() ? nullptr : it->second;
}

KvRx::AppRetCode QelAppMox::startApp(void* pkt) {
    mPacket = pkt;
    registerClasses();
    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kOnLoadRequest;
    getRegistryInfo(group, reasons);
    mSettings = std::make_unique<QelAppSettings>(group.GetString(), mModuleName.c_str());
    if (initApp() != KvRx::kRetOK) {
        unRegisterClasses();
        mSettings.reset();
        mPacket = nullptr;
        return KvRx::kRetError;
    }
    if (registerServices() != Korv::eOk) {
        (void)exitApp(); // undoing a failed start: the failure is what we report
        unRegisterClasses();
        mSettings.reset();
        mPacket = nullptr;
        return KvRx::kRetError;
    }
    registerViews();
    return KvRx::kRetOK;
}

KvRx::AppRetCode QelAppMox::stopApp() {
    unRegisterServices();
    KvRx::AppRetCode rc = exitApp();
    unRegisterViews();
    unRegisterClasses();
    mSettings.reset();
    mPacket = nullptr;
    return rc;
}

namespace {
// A drawing's start runs with its document locked, also when it throws.
KvRx::AppRetCode initDwgLocked(QelAppMox* app) {
    struct Unlock {
        std::function<void()> release;
        ~Unlock() {
            if (release) release();
        }
    } unlock{qel::lockCurrentDocument()};
    return app->initDwg();
}
} // namespace

KvRx::AppRetCode QelAppMox::entryDispatcher(QelAppMox* app, KvRx::AppMsgCode msg, void* pkt) {
    if (app == nullptr) return KvRx::kRetError;
    switch (msg) {
    case KvRx::kInitAppMsg: {
        if (app->mStarted) return KvRx::kRetOK;
        if (app->startApp(pkt) != KvRx::kRetOK) return KvRx::kRetError;
        app->mStarted = true;
        qel::forEachDocument(
            [app](void*) { (void)initDwgLocked(app); }); // one drawing's refusal does not stop the start
        return KvRx::kRetOK;
    }
    case KvRx::kUnloadAppMsg: {
        if (!app->mStarted) return KvRx::kRetOK;
        qel::forEachDocument([app](void*) { (void)app->exitDwg(); }); // the stop goes on for every drawing
        app->mStarted = false;
        return app->stopApp();
    }
    case KvRx::kLoadDwgMsg: return app->mStarted ? initDwgLocked(app) : KvRx::kRetOK;
    case KvRx::kSaveMsg: return app->mStarted ? app->saveDwg() : KvRx::kRetOK;
    case KvRx::kUnloadDwgMsg: return app->mStarted ? app->exitDwg() : KvRx::kRetOK;
    default: return KvRx::kRetOK;
    }
}

// ---- QelAppCrx -----------------------------------------------------------------

QelAppCrx::~QelAppCrx() { removeCmdObjects(); }

Korv::ErrorStatus QelAppCrx::createCmdObject() { return Korv::eOk; }

Korv::ErrorStatus QelAppCrx::registerCmdObject(QelUiCmd* cmd) {
    if (cmd == nullptr) return Korv::eBadInput;
    mCmdObjects.push_back(cmd);
    cmd->setOwner(moduleName(), resourceModuleName());
    cmd->registerCommands();
    return Korv::eOk;
}

void QelAppCrx::removeCmdObjects() {
    while (!mCmdObjects.empty()) {
        QelUiCmd* cmd = mCmdObjects.back();
        mCmdObjects.pop_back();
        cmd->unRegisterCommands();
        cmd->removeCommands();
        delete cmd;
    }
}

KvRx::AppRetCode QelAppCrx::startApp(void* pkt) {
    if (QelAppMox::startApp(pkt) != KvRx::kRetOK) return KvRx::kRetError;
    if (createCmdObject() != Korv::eOk) {
        removeCmdObjects();
        (void)QelAppMox::stopApp(); // undoing a failed start: the failure is what we report
        return KvRx::kRetError;
    }
    return KvRx::kRetOK;
}

KvRx::AppRetCode QelAppCrx::stopApp() {
    removeCmdObjects();
    return QelAppMox::stopApp();
}

// ---- QelAppPvx -------------------------------------------------------------------

QelAppPvx::QelAppPvx(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule,
                     const wchar_t* language, const wchar_t* resourceModule)
    : QelAppCrx(moduleName, instance, extensionModule,
                resourceModule && *resourceModule ? resourceModule : moduleName) {
    (void)language; // the resource manager's language decides; the default is de-DE either way
}

QelAppPvx::~QelAppPvx() = default;

Korv::ErrorStatus QelAppPvx::registerServices() {
    Korv::ErrorStatus es = QelAppMox::registerServices();
    if (es != Korv::eOk) return es;
    return registerAppServices();
}

void QelAppPvx::BeginWaitCursor() {
    if (mWaitDepth++ > 0) return;
    mCursorBeforeWait = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    kv::Transcript::instance().write(L"[wait cursor on]\n");
}

void QelAppPvx::EndWaitCursor() {
    if (mWaitDepth == 0) return;
    if (--mWaitDepth > 0) return;
    SetCursor(mCursorBeforeWait);
    mCursorBeforeWait = nullptr;
    kv::Transcript::instance().write(L"[wait cursor off]\n");
}

void QelAppPvx::unRegisterServices() {
    unRegisterAppServices();
    QelAppMox::unRegisterServices();
}
