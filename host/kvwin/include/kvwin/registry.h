#pragma once
// The Windows registry over hive files: HKCU.reg and HKLM.reg in the registry
// folder (KORVEX_REGISTRY_DIR, default $KORVEX_HOME/registry). Hives load at
// first use, every change is written back at once (temp file + rename, under
// an advisory lock) and a hive changed by another process is re-read.
// REG_SZ sizes count sizeof(wchar_t) bytes per character (4 here, 2 on Windows).
#include <string>

#include "kvwin/types.h"

struct KvRegKey;
typedef KvRegKey* HKEY;
typedef HKEY* PHKEY;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003u)))

// Access rights.
#define DELETE 0x00010000L
#define READ_CONTROL 0x00020000L
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_EXECUTE KEY_READ
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define REG_OPTION_NON_VOLATILE 0x0
#define REG_OPTION_VOLATILE 0x1
#define REG_CREATED_NEW_KEY 1L
#define REG_OPENED_EXISTING_KEY 2L

KV_EXPORT LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
KV_EXPORT LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                                  REGSAM samDesired, const SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult,
                                  LPDWORD lpdwDisposition);
KV_EXPORT LSTATUS RegCloseKey(HKEY hKey);
KV_EXPORT LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                   LPDWORD lpcbData);
KV_EXPORT LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                                 DWORD cbData);
// Fails with ERROR_ACCESS_DENIED when the key has sub-keys, as on Windows.
KV_EXPORT LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
KV_EXPORT LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
KV_EXPORT LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                                LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
KV_EXPORT LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                                LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
KV_EXPORT LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                   LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                   LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                                   LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime);

namespace kvwin {

// Points the registry at another folder (native path) at run time, dropping
// the hives held in memory; an empty text goes back to the environment's folder.
KV_EXPORT void registrySetFolder(const std::string& nativeFolder);
// The folder in use (native path).
KV_EXPORT std::string registryFolder();
// Writes what a batch holds (RegistryBatch.h); re-reads hives changed elsewhere.
KV_EXPORT void registryFlush();
// Test switch: HKEY_LOCAL_MACHINE refuses every change with ERROR_ACCESS_DENIED.
KV_EXPORT void registrySetMachineReadOnly(bool readOnly);
// Test hook: the next n hive writes fail after writing part of the temp file.
KV_EXPORT void registryFailWrites(int count);
// The last problem with a hive file (malformed hive set aside, failed write);
// empty when none. Cleared by registrySetFolder.
KV_EXPORT std::wstring registryLastProblem();

} // namespace kvwin
