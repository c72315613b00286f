// COM activation: per-thread apartments and object creation by class identifier.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>

#include "kvbase/format.h"
#include "kvbase/transcript.h"
#include "kvcom/objbase.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#include "localserver_internal.h"

const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

thread_local int tApartment = 0;

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};
std::mutex& builtInGuard() {
    static std::mutex m;
    return m;
}
std::map<GUID, kvcom::BuiltInMaker, GuidLess>& builtIns() {
    static std::map<GUID, kvcom::BuiltInMaker, GuidLess> table;
    return table;
}

} // namespace

namespace kvcom::detail {

// The default value of HKCR\CLSID\{clsid}\<server>; empty when not registered.
std::wstring serverPath(REFCLSID clsid, const wchar_t* server) {
    const std::wstring key = L"CLSID\\" + kvcom::guidToString(clsid) + L"\\" + server;
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return std::wstring();
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    const LSTATUS rc = RegQueryValueExW(h, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(h);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::wstring();
    return buffer;
}

} // namespace kvcom::detail

namespace kvcom {

void registerBuiltInClass(const CLSID& clsid, BuiltInMaker maker) {
    std::lock_guard<std::mutex> lock(builtInGuard());
    if (maker) builtIns()[clsid] = maker;
    else builtIns().erase(clsid);
}

int apartmentDepth() { return tApartment; }

std::wstring guidToString(const GUID& g) {
    return kv::format(L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3, g.Data4[0],
                      g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
}

} // namespace kvcom

HRESULT CoInitialize(void*) { return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(void*, DWORD) { return tApartment++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
    if (tApartment == 0) {
        kv::Transcript::instance().write(L"Warning: CoUninitialize without CoInitialize ignored.\n");
        return;
    }
    --tApartment;
}

int StringFromGUID2(REFGUID guid, LPWSTR buffer, int size) {
    const std::wstring text = kvcom::guidToString(guid);
    if (buffer == nullptr || size < static_cast<int>(text.size()) + 1) return 0;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size()) + 1;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (tApartment == 0) return CO_E_NOTINITIALIZED;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    if (context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)) {
        kvcom::BuiltInMaker maker = nullptr;
        {
            std::lock_guard<std::mutex> lock(builtInGuard());
            auto it = builtIns().find(clsid);
            if (it != builtIns().end()) maker = it->second;
        }
        if (maker) return maker(riid, object);
        const std::wstring path = kvcom::detail::serverPath(clsid, L"InprocServer32");
        if (!path.empty()) {
            HMODULE module = LoadLibraryW(path.c_str());
            if (module == nullptr) return CO_E_ERRORINDLL;
            auto get = reinterpret_cast<KvDllGetClassObject>(
                reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
            if (get == nullptr) return CO_E_ERRORINDLL;
            IClassFactory* factory = nullptr;
            HRESULT hr = get(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
            if (FAILED(hr) || factory == nullptr) return FAILED(hr) ? hr : CLASS_E_CLASSNOTAVAILABLE;
            hr = factory->CreateInstance(nullptr, riid, object);
            factory->Release();
            // The library stays loaded for the life of the process, as its objects may.
            return hr;
        }
    }
    if (context & CLSCTX_LOCAL_SERVER) {
        const std::wstring line = kvcom::detail::serverPath(clsid, L"LocalServer32");
        if (!line.empty()) return kvcom::detail::createLocalServerObject(clsid, line, riid, object);
    }
    return REGDB_E_CLASSNOTREG;
}
