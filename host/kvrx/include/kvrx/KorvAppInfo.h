#pragma once
// Demand-load registration of an application. The record writes itself under
// the host's product key:
//   HKCU\Software\Korvex\R24\Applications\<application name>
//     DESCRIPTION  REG_SZ     description
//     LOADER       REG_SZ     module file name (only when known)
//     LOADCTRLS    REG_DWORD  load reasons (KorvApp::LoadReasons bits)
//     Commands\    REG_SZ     one value per command: global name = local name
//     Groups\      REG_SZ     one value per command group: group = group
#include <string>
#include <utility>
#include <vector>

#include "kvbase/export.h"
#include "kvrx/KvRxApp.h"

// The host's product root key (a key path without hive), used under
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE alike.
KV_EXPORT const wchar_t* kvrxProductRegistryRootKey();

class KV_EXPORT KorvAppInfo {
public:
    enum Status { eOk = 0, eBadInput = 1, eRegistryError = 2, eNotFound = 3 };

    KorvAppInfo();
    KorvAppInfo(const wchar_t* appName, const wchar_t* moduleName);

    void setAppName(const wchar_t* name) { mAppName = name ? name : L""; }
    const wchar_t* appName() const { return mAppName.c_str(); }
    void setModuleName(const wchar_t* name) { mModuleName = name ? name : L""; }
    const wchar_t* moduleName() const { return mModuleName.c_str(); }
    void setAppDesc(const wchar_t* desc) { mDesc = desc ? desc : L""; }
    const wchar_t* appDesc() const { return mDesc.c_str(); }
    void setLoadReason(KorvApp::LoadReasons reasons) { mReasons = reasons; }
    KorvApp::LoadReasons loadReason() const { return mReasons; }
    void addCommand(const wchar_t* group, const wchar_t* globalName, const wchar_t* localName);
    const std::vector<std::pair<std::wstring, std::wstring>>& commands() const { return mCommands; }

    // The key of an application name below HKEY_CURRENT_USER.
    static std::wstring registryKey(const wchar_t* appName);
    // The key that holds every application (below HKEY_CURRENT_USER).
    static const wchar_t* applicationsKey();

    // Writes the record; eBadInput without an application name, eRegistryError
    // when a key or value cannot be written. Values the record does not hold
    // (an empty module name) are left as they are.
    [[nodiscard]] Status writeToRegistry() const;
    // Adds one command (global name = local name; an empty local name takes the
    // global one) to the record's "Commands" key in the registry, creating the
    // keys on demand; eBadInput without an application or command name,
    // eRegistryError when a key or value cannot be written.
    [[nodiscard]] Status writeCommandNameToRegistry(const wchar_t* globalName, const wchar_t* localName) const;
    // Reads the record of appName(); eNotFound when it is not registered.
    [[nodiscard]] Status readFromRegistry();
    // Deletes the record with its sub-keys; eNotFound when there is none.
    [[nodiscard]] Status delFromRegistry() const;
    // Names of every registered application.
    static std::vector<std::wstring> registeredApplications();

private:
    std::wstring mAppName, mModuleName, mDesc;
    KorvApp::LoadReasons mReasons = KorvApp::kOnLoadRequest;
    std::vector<std::wstring> mGroups;
    std::vector<std::pair<std::wstring, std::wstring>> mCommands;
};
