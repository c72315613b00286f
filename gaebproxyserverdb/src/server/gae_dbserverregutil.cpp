// Registration and removal of the proxy server, and the error record.
#include "ZevaGaebProxyServer/gae_dbserverregutil.h"

#include "ZevaGaebProxyServer/IGaebProxyServer.h"
#include "kvbase/WinPath.h"
#include "kvbase/compat.h"
#include "kvwin/registry.h"

namespace gaebproxy {

const wchar_t* const kRegistrationUnit = L"gaebproxyserverdb\\src\\server\\gae_dbserverregutil.cpp";

namespace {

const wchar_t* const kDescription = L"GaebProxyServer object";
const wchar_t* const kProgId = L"GaebProxyServer.object.1";
const wchar_t* const kIndependentProgId = L"GaebProxyServer.object";

// One step: create or open the key under the classes root and set its default
// value when one is given. The registry call's own code, 0 on success.
LSTATUS writeKey(const std::wstring& key, const std::wstring* value) {
    HKEY h = nullptr;
    LSTATUS rc = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                 nullptr, &h, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    if (value != nullptr)
        rc = RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                            static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return rc;
}

LSTATUS setNamedValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY h = nullptr;
    LSTATUS rc = RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_ALL_ACCESS, &h);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return rc;
}

// Deletes a key and everything below it, first sub-key first; the first failing
// call's code ends it.
LSTATUS deleteTree(HKEY parent, const std::wstring& name) {
    HKEY h = nullptr;
    LSTATUS rc = RegOpenKeyExW(parent, name.c_str(), 0, KEY_ALL_ACCESS, &h);
    if (rc != ERROR_SUCCESS) return rc;
    wchar_t sub[256];
    for (;;) {
        DWORD size = 256;
        if (RegEnumKeyExW(h, 0, sub, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        rc = deleteTree(h, sub);
        if (rc != ERROR_SUCCESS) {
            RegCloseKey(h);
            return rc;
        }
    }
    RegCloseKey(h);
    return RegDeleteKeyW(parent, name.c_str());
}

bool endsWithExe(const std::wstring& path) {
    return path.size() >= 3 && _wcsicmp(path.c_str() + path.size() - 3, L"exe") == 0;
}

// The type library from the program itself, else from the ".tlb" beside it.
ITypeLib* loadLibraryOf(const std::wstring& programPath, std::wstring& loadedFrom) {
    ITypeLib* lib = nullptr;
    if (SUCCEEDED(LoadTypeLib(programPath.c_str(), &lib))) {
        loadedFrom = programPath;
        return lib;
    }
    std::wstring tlb = programPath;
    const size_t dot = tlb.find_last_of(L".\\");
    if (dot != std::wstring::npos && tlb[dot] == L'.') tlb.erase(dot);
    tlb += L".tlb";
    if (SUCCEEDED(LoadTypeLib(tlb.c_str(), &lib))) {
        loadedFrom = tlb;
        return lib;
    }
    return nullptr;
}

} // namespace

// Each step in order; the first that fails is recorded with its line.
#define KV_REG_STEP(call)                                                                                              \
    if (rc == ERROR_SUCCESS) {                                                                                         \
        rc = (call);                                                                                                   \
        line = __LINE__;                                                                                               \
    }

void writeErrorRecord(DWORD code, DWORD line, const wchar_t* location) {
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\GaebProxyServer", 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return;
    (void)RegSetValueExW(h, L"Error Code", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&code), sizeof code);
    (void)RegSetValueExW(h, L"Line number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&line), sizeof line);
    if (location != nullptr)
        (void)RegSetValueExW(h, L"Location", 0, REG_SZ, reinterpret_cast<const BYTE*>(location),
                             static_cast<DWORD>((wcslen(location) + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
}

void registerServer(const std::wstring& programPath) {
    writeErrorRecord(0, 0, L"");
    const std::wstring path = programPath;
    const std::wstring classId = kvcom::guidToString(CLSID_GaebProxyServer);
    const std::wstring libraryId = kvcom::guidToString(LIBID_GaebProxyServer);
    const std::wstring classKey = L"CLSID\\" + classId;
    const std::wstring libraryKey = L"TypeLib\\" + libraryId;
    const std::wstring description = kDescription, progId = kProgId, independent = kIndependentProgId;
    const std::wstring version = libraryKey + L"\\1.0";
    const bool localServer = endsWithExe(path);
    const std::wstring serverKey = classKey + (localServer ? L"\\LocalServer32" : L"\\InprocServer32");
    LSTATUS rc = ERROR_SUCCESS;
    DWORD line = 0;
    KV_REG_STEP(writeKey(classKey, &description))
    KV_REG_STEP(writeKey(serverKey, &path))
    if (!localServer) KV_REG_STEP(setNamedValue(serverKey, L"ThreadingModel", L"Both"))
    KV_REG_STEP(writeKey(classKey + L"\\ProgID", &progId))
    KV_REG_STEP(writeKey(classKey + L"\\VersionIndependentProgID", &independent))
    KV_REG_STEP(writeKey(classKey + L"\\TypeLib", &libraryId))
    KV_REG_STEP(writeKey(independent, &description))
    KV_REG_STEP(writeKey(independent + L"\\CLSID", &classId))
    KV_REG_STEP(writeKey(independent + L"\\CurVer", &progId))
    KV_REG_STEP(writeKey(progId, &description))
    KV_REG_STEP(writeKey(progId + L"\\CLSID", &classId))
    KV_REG_STEP(writeKey(libraryKey, nullptr))
    KV_REG_STEP(writeKey(version, &description))
    KV_REG_STEP(writeKey(version + L"\\0", nullptr))
    KV_REG_STEP(writeKey(version + L"\\0\\win32", &path))
    if (rc != ERROR_SUCCESS) {
        writeErrorRecord(static_cast<DWORD>(rc), line, kRegistrationUnit);
        return;
    }
    // The system's registration replaces the "win32" path by the file actually
    // loaded and enters the interface for the marshaller; its failure is not recorded.
    std::wstring loadedFrom;
    if (ITypeLib* lib = loadLibraryOf(path, loadedFrom)) {
        std::wstring folder = kv::WinPath::folderOf(loadedFrom);
        if (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
        (void)RegisterTypeLib(lib, loadedFrom.c_str(), folder.c_str());
        lib->Release();
    }
}

void unregisterServer(const std::wstring& programPath) {
    LSTATUS rc = ERROR_SUCCESS;
    DWORD line = 0;
    KV_REG_STEP(deleteTree(HKEY_CLASSES_ROOT, L"CLSID\\" + kvcom::guidToString(CLSID_GaebProxyServer)))
    KV_REG_STEP(deleteTree(HKEY_CLASSES_ROOT, kIndependentProgId))
    KV_REG_STEP(deleteTree(HKEY_CLASSES_ROOT, kProgId))
    KV_REG_STEP(deleteTree(HKEY_CLASSES_ROOT, L"TypeLib\\" + kvcom::guidToString(LIBID_GaebProxyServer)))
    if (rc != ERROR_SUCCESS) {
        writeErrorRecord(static_cast<DWORD>(rc), line, kRegistrationUnit);
        return;
    }
    std::wstring loadedFrom;
    if (ITypeLib* lib = loadLibraryOf(programPath, loadedFrom)) {
        TLIBATTR* attr = nullptr;
        if (SUCCEEDED(lib->GetLibAttr(&attr)) && attr != nullptr) {
            (void)UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind);
            lib->ReleaseTLibAttr(attr);
        }
        lib->Release();
    }
}

#undef KV_REG_STEP

} // namespace gaebproxy
