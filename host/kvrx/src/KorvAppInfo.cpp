#include "kvrx/KorvAppInfo.h"

#include <algorithm>
#include <cwchar>

#include "kvwin/registry.h"

const wchar_t* kvrxProductRegistryRootKey() { return L"Software\\Korvex\\R24\\Korvex"; }

namespace {
// Demand-load registrations of the release (all products of release R24).
const wchar_t* const kApplicationsKey = L"Software\\Korvex\\R24\\Applications";
} // namespace

namespace {

LSTATUS setString(HKEY key, const wchar_t* name, const std::wstring& value) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

bool getString(HKEY key, const wchar_t* name, std::wstring& value) {
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ) return false;
    std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, 0);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &bytes) != ERROR_SUCCESS)
        return false;
    value = buf.data();
    return true;
}

bool deleteTree(HKEY parent, const std::wstring& sub) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, sub.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    for (;;) {
        wchar_t name[256];
        DWORD len = 256;
        if (RegEnumKeyExW(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (!deleteTree(key, name)) break;
    }
    RegCloseKey(key);
    return RegDeleteKeyW(parent, sub.c_str()) == ERROR_SUCCESS;
}

} // namespace

KorvAppInfo::KorvAppInfo() = default;

KorvAppInfo::KorvAppInfo(const wchar_t* appName, const wchar_t* moduleName) {
    setAppName(appName);
    setModuleName(moduleName);
}

void KorvAppInfo::addCommand(const wchar_t* group, const wchar_t* globalName, const wchar_t* localName) {
    if (globalName == nullptr || *globalName == 0) return;
    if (group && *group && std::find(mGroups.begin(), mGroups.end(), group) == mGroups.end())
        mGroups.emplace_back(group);
    mCommands.emplace_back(globalName, localName && *localName ? localName : globalName);
}

const wchar_t* KorvAppInfo::applicationsKey() { return kApplicationsKey; }

std::wstring KorvAppInfo::registryKey(const wchar_t* appName) {
    return std::wstring(kApplicationsKey) + L"\\" + (appName ? appName : L"");
}

KorvAppInfo::Status KorvAppInfo::writeToRegistry() const {
    if (mAppName.empty()) return eBadInput;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, registryKey(mAppName.c_str()).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return eRegistryError;
    Status st = eOk;
    if (setString(key, L"DESCRIPTION", mDesc) != ERROR_SUCCESS) st = eRegistryError;
    if (!mModuleName.empty() && setString(key, L"LOADER", mModuleName) != ERROR_SUCCESS) st = eRegistryError;
    DWORD reasons = static_cast<DWORD>(mReasons);
    if (RegSetValueExW(key, L"LOADCTRLS", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&reasons), sizeof(reasons)) !=
        ERROR_SUCCESS)
        st = eRegistryError;
    auto writeList = [&](const wchar_t* sub, const std::vector<std::pair<std::wstring, std::wstring>>& items) {
        if (items.empty()) return;
        HKEY subKey = nullptr;
        if (RegCreateKeyExW(key, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &subKey, nullptr) != ERROR_SUCCESS) {
            st = eRegistryError;
            return;
        }
        for (const auto& it : items)
            if (setString(subKey, it.first.c_str(), it.second) != ERROR_SUCCESS) st = eRegistryError;
        RegCloseKey(subKey);
    };
    writeList(L"Commands", mCommands);
    std::vector<std::pair<std::wstring, std::wstring>> groups;
    for (const auto& g : mGroups) groups.emplace_back(g, g);
    writeList(L"Groups", groups);
    RegCloseKey(key);
    return st;
}

KorvAppInfo::Status KorvAppInfo::writeCommandNameToRegistry(const wchar_t* globalName, const wchar_t* localName) const {
    if (mAppName.empty() || globalName == nullptr || *globalName == 0) return eBadInput;
    const std::wstring commandsKey = registryKey(mAppName.c_str()) + L"\\Commands";
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, commandsKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return eRegistryError;
    const LSTATUS st = setString(key, globalName, localName && *localName ? localName : globalName);
    RegCloseKey(key);
    return st == ERROR_SUCCESS ? eOk : eRegistryError;
}

KorvAppInfo::Status KorvAppInfo::readFromRegistry() {
    if (mAppName.empty()) return eBadInput;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, registryKey(mAppName.c_str()).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return eNotFound;
    getString(key, L"DESCRIPTION", mDesc);
    getString(key, L"LOADER", mModuleName);
    DWORD type = 0, reasons = 0, bytes = sizeof(reasons);
    if (RegQueryValueExW(key, L"LOADCTRLS", nullptr, &type, reinterpret_cast<LPBYTE>(&reasons), &bytes) ==
            ERROR_SUCCESS &&
        type == REG_DWORD)
        mReasons = static_cast<KorvApp::LoadReasons>(reasons);
    mCommands.clear();
    mGroups.clear();
    HKEY cmds = nullptr;
    if (RegOpenKeyExW(key, L"Commands", 0, KEY_READ, &cmds) == ERROR_SUCCESS) {
        for (DWORD i = 0;; ++i) {
            wchar_t name[512];
            DWORD len = 512, vtype = 0, vbytes = 0;
            if (RegEnumValueW(cmds, i, name, &len, nullptr, &vtype, nullptr, &vbytes) != ERROR_SUCCESS) break;
            std::wstring local;
            getString(cmds, name, local);
            mCommands.emplace_back(name, local);
        }
        RegCloseKey(cmds);
    }
    RegCloseKey(key);
    return eOk;
}

KorvAppInfo::Status KorvAppInfo::delFromRegistry() const {
    if (mAppName.empty()) return eBadInput;
    return deleteTree(HKEY_CURRENT_USER, registryKey(mAppName.c_str())) ? eOk : eNotFound;
}

std::vector<std::wstring> KorvAppInfo::registeredApplications() {
    std::vector<std::wstring> out;
    HKEY key = nullptr;
    std::wstring root = kApplicationsKey;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, root.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD len = 512;
        if (RegEnumKeyExW(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        out.emplace_back(name);
    }
    RegCloseKey(key);
    return out;
}
