// Programmatic identifiers and the table of running objects.
#include <map>
#include <mutex>
#include <string>

#include "kvcom/objbase.h"
#include "kvwin/registry.h"

namespace {

struct RunningEntry {
    CLSID clsid;
    IUnknown* object;
    bool strong;
};

std::mutex& runningLock() {
    static std::mutex m;
    return m;
}
std::map<DWORD, RunningEntry>& running() {
    static std::map<DWORD, RunningEntry> table;
    return table;
}
DWORD gNextRegistration = 1;

} // namespace

HRESULT CLSIDFromProgID(const wchar_t* progId, CLSID* clsid) {
    if (progId == nullptr || clsid == nullptr || *progId == 0) return E_INVALIDARG;
    // A text in braces is a class identifier itself.
    if (*progId == L'{') {
        GUID g{};
        if (!kvcom::guidFromString(progId, g)) return CO_E_CLASSSTRING;
        *clsid = g;
        return S_OK;
    }
    HKEY key = nullptr;
    const std::wstring path = std::wstring(progId) + L"\\CLSID";
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return CO_E_CLASSSTRING;
    wchar_t text[64] = {};
    DWORD size = sizeof(text) - sizeof(wchar_t), type = 0;
    const LSTATUS st = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
    RegCloseKey(key);
    GUID g{};
    if (st != ERROR_SUCCESS || type != REG_SZ || !kvcom::guidFromString(text, g)) return CO_E_CLASSSTRING;
    *clsid = g;
    return S_OK;
}

HRESULT GetActiveObject(REFCLSID clsid, void*, IUnknown** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    std::lock_guard<std::mutex> g(runningLock());
    // The latest registration of the class answers.
    for (auto it = running().rbegin(); it != running().rend(); ++it)
        if (it->second.clsid == clsid) {
            *object = it->second.object;
            (*object)->AddRef();
            return S_OK;
        }
    return MK_E_UNAVAILABLE;
}

HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* registration) {
    if (object == nullptr || registration == nullptr) return E_INVALIDARG;
    const bool strong = (flags & ACTIVEOBJECT_WEAK) == 0;
    if (strong) object->AddRef();
    std::lock_guard<std::mutex> g(runningLock());
    *registration = gNextRegistration++;
    running()[*registration] = RunningEntry{clsid, object, strong};
    return S_OK;
}

HRESULT RevokeActiveObject(DWORD registration, void*) {
    RunningEntry e{};
    {
        std::lock_guard<std::mutex> g(runningLock());
        auto it = running().find(registration);
        if (it == running().end()) return E_INVALIDARG;
        e = it->second;
        running().erase(it);
    }
    if (e.strong) e.object->Release();
    return S_OK;
}

HRESULT OleRun(IUnknown* object) { return object == nullptr ? E_INVALIDARG : S_OK; }
