// Type libraries: the text format, loading, registration and the standard dispatch.
#include "kvcom/typelib.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/compat.h"
#include "kvbase/format.h"
#include "kvbase/strings.h"
#include "kvcom/objbase.h"
#include "kvwin/registry.h"

namespace {

const char* const kMagic = "KVTYPELIB 1";
// The automation marshaller's proxy class, entered for every dual interface.
const wchar_t* const kMarshaller = L"{00020424-0000-0000-C000-000000000046}";

struct ParamInfo {
    std::wstring name;
    VARTYPE vt = VT_EMPTY;
    USHORT flags = 0;
};
struct MethodInfo {
    DISPID id = 0;
    UINT slot = 0;
    std::wstring name;
    std::vector<ParamInfo> params;
};

// The reference count and IUnknown of the library objects.
template <class Interface>
class Counted : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown) return E_NOINTERFACE;
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++mRefs; }
    ULONG Release() override {
        const ULONG r = --mRefs;
        if (r == 0) delete this;
        return r;
    }

protected:
    virtual ~Counted() = default;

private:
    std::atomic<ULONG> mRefs{1};
};

class TypeInfoImpl : public Counted<ITypeInfo> {
public:
    IID iid{};
    std::wstring name;
    std::vector<MethodInfo> methods;

    HRESULT GetIDsOfNames(LPWSTR* names, UINT count, MEMBERID* ids) override;
    HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                   UINT* argErr) override;
    HRESULT GetGuid(GUID* guid) override {
        if (guid == nullptr) return E_POINTER;
        *guid = iid;
        return S_OK;
    }
    HRESULT GetName(BSTR* out) override {
        if (out == nullptr) return E_POINTER;
        *out = SysAllocString(name.c_str());
        return S_OK;
    }

private:
    ~TypeInfoImpl() override = default;
};

class TypeLibImpl : public Counted<ITypeLib> {
public:
    TLIBATTR attr{};
    std::wstring name, description;
    std::vector<TypeInfoImpl*> infos;
    CLSID coclass{};
    std::wstring coclassName;

    UINT GetTypeInfoCount() override { return static_cast<UINT>(infos.size()); }
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override {
        if (info == nullptr) return E_POINTER;
        *info = nullptr;
        for (TypeInfoImpl* t : infos)
            if (t->iid == guid) {
                t->AddRef();
                *info = t;
                return S_OK;
            }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT GetLibAttr(TLIBATTR** out) override {
        if (out == nullptr) return E_POINTER;
        *out = new TLIBATTR(attr);
        return S_OK;
    }
    void ReleaseTLibAttr(TLIBATTR* a) override { delete a; }
    HRESULT GetDocumentation(INT index, BSTR* outName, BSTR* docString, DWORD* helpContext, BSTR* helpFile) override {
        if (index != -1 && (index < 0 || index >= static_cast<INT>(infos.size()))) return TYPE_E_ELEMENTNOTFOUND;
        if (outName) *outName = SysAllocString(index == -1 ? name.c_str() : infos[index]->name.c_str());
        if (docString) *docString = SysAllocString(index == -1 ? description.c_str() : L"");
        if (helpContext) *helpContext = 0;
        if (helpFile) *helpFile = nullptr;
        return S_OK;
    }

private:
    ~TypeLibImpl() override {
        for (TypeInfoImpl* t : infos) t->Release();
    }
};

HRESULT TypeInfoImpl::GetIDsOfNames(LPWSTR* names, UINT count, MEMBERID* ids) {
    if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    for (const MethodInfo& m : methods) {
        if (names[0] == nullptr || _wcsicmp(m.name.c_str(), names[0]) != 0) continue;
        ids[0] = m.id;
        bool all = true;
        for (UINT i = 1; i < count; ++i) {
            for (size_t p = 0; p < m.params.size(); ++p)
                if (names[i] != nullptr && _wcsicmp(m.params[p].name.c_str(), names[i]) == 0)
                    ids[i] = static_cast<DISPID>(p);
            all = all && ids[i] != DISPID_UNKNOWN;
        }
        return all ? S_OK : DISP_E_UNKNOWNNAME;
    }
    return DISP_E_UNKNOWNNAME;
}

// A virtual call through the slot: on this platform a virtual member taking
// pointer-sized arguments is called like a function taking `this` first.
HRESULT callSlot(void* instance, UINT slot, const std::vector<uintptr_t>& a) {
    void* fn = (*reinterpret_cast<void***>(instance))[slot];
    switch (a.size()) {
    case 0: return reinterpret_cast<HRESULT (*)(void*)>(fn)(instance);
    case 1: return reinterpret_cast<HRESULT (*)(void*, uintptr_t)>(fn)(instance, a[0]);
    case 2: return reinterpret_cast<HRESULT (*)(void*, uintptr_t, uintptr_t)>(fn)(instance, a[0], a[1]);
    case 3:
        return reinterpret_cast<HRESULT (*)(void*, uintptr_t, uintptr_t, uintptr_t)>(fn)(instance, a[0], a[1], a[2]);
    case 4:
        return reinterpret_cast<HRESULT (*)(void*, uintptr_t, uintptr_t, uintptr_t, uintptr_t)>(fn)(instance, a[0],
                                                                                                    a[1], a[2], a[3]);
    case 5:
        return reinterpret_cast<HRESULT (*)(void*, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t)>(fn)(
            instance, a[0], a[1], a[2], a[3], a[4]);
    default: return DISP_E_BADPARAMCOUNT;
    }
}

HRESULT TypeInfoImpl::Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* excepInfo, UINT* argErr) {
    if (instance == nullptr) return E_INVALIDARG;
    const MethodInfo* method = nullptr;
    for (const MethodInfo& m : methods)
        if (m.id == id) method = &m;
    if (method == nullptr || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    const UINT given = params ? params->cArgs : 0;
    if (params && params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    if (given != method->params.size()) return DISP_E_BADPARAMCOUNT;
    std::vector<uintptr_t> args;
    std::vector<VARIANT> converted(given);
    for (VARIANT& v : converted) VariantInit(&v);
    HRESULT hr = S_OK;
    for (UINT i = 0; i < given && SUCCEEDED(hr); ++i) {
        // Arguments arrive last first.
        VARIANT* arg = &params->rgvarg[given - 1 - i];
        const ParamInfo& p = method->params[i];
        if (p.vt == (VT_VARIANT | VT_BYREF)) {
            args.push_back(reinterpret_cast<uintptr_t>(arg->vt == (VT_VARIANT | VT_BYREF) ? arg->pvarVal : arg));
            continue;
        }
        const VARIANT* source = arg;
        if (arg->vt == (VT_VARIANT | VT_BYREF) && arg->pvarVal != nullptr) source = arg->pvarVal;
        if (FAILED(VariantChangeType(&converted[i], source, 0, p.vt))) {
            hr = DISP_E_TYPEMISMATCH;
            if (argErr) *argErr = given - 1 - i;
            break;
        }
        args.push_back(p.vt == VT_BSTR ? reinterpret_cast<uintptr_t>(converted[i].bstrVal)
                                       : static_cast<uintptr_t>(static_cast<uint32_t>(converted[i].lVal)));
    }
    if (SUCCEEDED(hr)) {
        if (result) VariantInit(result);
        hr = callSlot(instance, method->slot, args);
        if (FAILED(hr)) {
            if (excepInfo) {
                *excepInfo = EXCEPINFO{};
                excepInfo->scode = hr;
            }
            hr = DISP_E_EXCEPTION;
        }
    }
    for (VARIANT& v : converted) VariantClear(&v);
    return hr;
}

std::wstring rest(std::istringstream& in) {
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return kv::fromUtf8(text);
}

bool parseGuid(const std::string& text, GUID& out) { return kvcom::guidFromString(kv::fromUtf8(text).c_str(), out); }

// Reads a library; null when the file is not one (only its first line is read then).
TypeLibImpl* readLibrary(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return nullptr;
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return nullptr;
    auto* lib = new TypeLibImpl;
    bool ok = true, haveLibrary = false;
    TypeInfoImpl* current = nullptr;
    MethodInfo* method = nullptr;
    while (ok && std::getline(in, line)) {
        std::istringstream row(line);
        std::string word;
        if (!(row >> word)) continue;
        if (word == "library") {
            std::string guid;
            unsigned major = 0, minor = 0, lcid = 0;
            ok = static_cast<bool>(row >> guid >> major >> minor >> lcid) && parseGuid(guid, lib->attr.guid);
            lib->attr.wMajorVerNum = static_cast<WORD>(major);
            lib->attr.wMinorVerNum = static_cast<WORD>(minor);
            lib->attr.lcid = lcid;
            lib->attr.syskind = SYS_WIN32;
            haveLibrary = ok;
        } else if (word == "name") {
            lib->name = rest(row);
        } else if (word == "description") {
            lib->description = rest(row);
        } else if (word == "interface") {
            std::string guid, name;
            current = new TypeInfoImpl;
            lib->infos.push_back(current);
            method = nullptr;
            ok = static_cast<bool>(row >> guid >> name) && parseGuid(guid, current->iid);
            current->name = kv::fromUtf8(name);
        } else if (word == "method" && current != nullptr) {
            MethodInfo m;
            std::string name;
            ok = static_cast<bool>(row >> m.id >> m.slot >> name) && m.slot >= 7 && m.slot < 64;
            m.name = kv::fromUtf8(name);
            current->methods.push_back(m);
            method = &current->methods.back();
        } else if (word == "param" && method != nullptr) {
            ParamInfo p;
            unsigned vt = 0, flags = 0;
            std::string name;
            ok = static_cast<bool>(row >> vt >> flags >> name) && method->params.size() < 5 &&
                 (vt == VT_BSTR || vt == VT_I4 || vt == (VT_VARIANT | VT_BYREF));
            p.vt = static_cast<VARTYPE>(vt);
            p.flags = static_cast<USHORT>(flags);
            p.name = kv::fromUtf8(name);
            method->params.push_back(p);
        } else if (word == "coclass") {
            std::string guid, name;
            ok = static_cast<bool>(row >> guid >> name) && parseGuid(guid, lib->coclass);
            lib->coclassName = kv::fromUtf8(name);
        } else {
            ok = false;
        }
    }
    if (!ok || !haveLibrary) {
        lib->Release();
        return nullptr;
    }
    return lib;
}

std::wstring versionKey(REFGUID guid, WORD major, WORD minor) {
    return L"TypeLib\\" + kvcom::guidToString(guid) + kv::format(L"\\%u.%u", major, minor);
}

LSTATUS setDefault(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY h = nullptr;
    LSTATUS rc = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                 nullptr, &h, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return rc;
}

// Deletes a key of the classes root with everything below it.
LSTATUS deleteTree(const std::wstring& key) {
    HKEY h = nullptr;
    LSTATUS rc = RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_ALL_ACCESS, &h);
    if (rc != ERROR_SUCCESS) return rc;
    wchar_t name[256];
    for (;;) {
        DWORD size = 256;
        if (RegEnumKeyExW(h, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        rc = deleteTree(key + L"\\" + name);
        if (rc != ERROR_SUCCESS) break;
    }
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str()) : rc;
}

std::wstring readDefault(const std::wstring& key, const wchar_t* name = nullptr) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return std::wstring();
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer) - sizeof(wchar_t), type = 0;
    const LSTATUS rc = RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS && type == REG_SZ ? std::wstring(buffer) : std::wstring();
}

} // namespace

HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** lib) {
    if (lib == nullptr) return E_POINTER;
    *lib = nullptr;
    if (file == nullptr || *file == 0) return E_INVALIDARG;
    TypeLibImpl* loaded = readLibrary(kv::WinPath::toNative(file));
    if (loaded == nullptr) return TYPE_E_CANTLOADLIBRARY;
    *lib = loaded;
    return S_OK;
}

HRESULT LoadRegTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, ITypeLib** lib) {
    if (lib == nullptr) return E_POINTER;
    *lib = nullptr;
    const std::wstring path = readDefault(versionKey(guid, major, minor) + kv::format(L"\\%x\\win32", lcid));
    if (path.empty()) return TYPE_E_LIBNOTREGISTERED;
    return LoadTypeLib(path.c_str(), lib);
}

HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir) {
    if (lib == nullptr || fullPath == nullptr) return E_INVALIDARG;
    auto* impl = static_cast<TypeLibImpl*>(lib);
    const TLIBATTR& a = impl->attr;
    const std::wstring version = versionKey(a.guid, a.wMajorVerNum, a.wMinorVerNum);
    bool ok = setDefault(version, nullptr, impl->description) == ERROR_SUCCESS &&
              setDefault(version + L"\\FLAGS", nullptr, L"0") == ERROR_SUCCESS &&
              setDefault(version + L"\\HELPDIR", nullptr, helpDir ? helpDir : L"") == ERROR_SUCCESS &&
              setDefault(version + kv::format(L"\\%x\\win32", a.lcid), nullptr, fullPath) == ERROR_SUCCESS;
    for (const TypeInfoImpl* t : impl->infos) {
        const std::wstring key = L"Interface\\" + kvcom::guidToString(t->iid);
        ok = ok && setDefault(key, nullptr, t->name) == ERROR_SUCCESS &&
             setDefault(key + L"\\ProxyStubClsid32", nullptr, kMarshaller) == ERROR_SUCCESS &&
             setDefault(key + L"\\TypeLib", nullptr, kvcom::guidToString(a.guid)) == ERROR_SUCCESS &&
             setDefault(key + L"\\TypeLib", L"Version", kv::format(L"%u.%u", a.wMajorVerNum, a.wMinorVerNum)) ==
                 ERROR_SUCCESS;
    }
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT UnRegisterTypeLib(REFGUID guid, WORD major, WORD minor, LCID, SYSKIND) {
    const std::wstring library = kvcom::guidToString(guid);
    // The interfaces that name this library go, whether or not its key is still there.
    std::vector<std::wstring> interfaces;
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"Interface", 0, KEY_READ, &h) == ERROR_SUCCESS) {
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            DWORD size = 256;
            if (RegEnumKeyExW(h, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            const std::wstring key = std::wstring(L"Interface\\") + name;
            if (_wcsicmp(readDefault(key + L"\\TypeLib").c_str(), library.c_str()) == 0) interfaces.push_back(key);
        }
        RegCloseKey(h);
    }
    for (const std::wstring& key : interfaces) (void)deleteTree(key);
    const LSTATUS rc = deleteTree(versionKey(guid, major, minor));
    // The library key goes with its last version.
    HKEY lib = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"TypeLib\\" + library).c_str(), 0, KEY_READ, &lib) == ERROR_SUCCESS) {
        DWORD subKeys = 0;
        RegQueryInfoKeyW(lib, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
        RegCloseKey(lib);
        if (subKeys == 0) RegDeleteKeyW(HKEY_CLASSES_ROOT, (L"TypeLib\\" + library).c_str());
    }
    return rc == ERROR_SUCCESS || !interfaces.empty() ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT DispGetIDsOfNames(ITypeInfo* info, LPWSTR* names, UINT count, DISPID* ids) {
    if (info == nullptr) return E_INVALIDARG;
    return info->GetIDsOfNames(names, count, ids);
}

HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) {
    if (info == nullptr) return E_INVALIDARG;
    return info->Invoke(instance, id, flags, params, result, excepInfo, argErr);
}

namespace kvcom {

bool writeTypeLib(const TypeLibDescription& d, const std::string& nativePath, std::wstring* error) {
    std::ostringstream out;
    out << kMagic << "\n";
    out << "library " << kv::toUtf8(guidToString(d.libid)) << " " << d.major << " " << d.minor << " " << d.lcid << "\n";
    out << "name " << kv::toUtf8(d.name ? d.name : L"") << "\n";
    out << "description " << kv::toUtf8(d.description ? d.description : L"") << "\n";
    if (const DispatchInterface* i = d.dispatchInterface) {
        out << "interface " << kv::toUtf8(guidToString(i->iid)) << " " << kv::toUtf8(i->name) << "\n";
        for (UINT m = 0; m < i->methodCount; ++m) {
            const DispatchMethod& method = i->methods[m];
            out << "method " << method.id << " " << method.slot << " " << kv::toUtf8(method.name) << "\n";
            for (UINT p = 0; p < method.paramCount; ++p)
                out << "param " << method.params[p].vt << " " << method.params[p].flags << " "
                    << kv::toUtf8(method.params[p].name) << "\n";
        }
    }
    out << "coclass " << kv::toUtf8(guidToString(d.coclass)) << " " << kv::toUtf8(d.coclassName ? d.coclassName : L"")
        << "\n";
    const std::string temp = nativePath + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) {
            if (error) *error = L"cannot write " + kv::fromUtf8(temp);
            return false;
        }
    }
    if (std::rename(temp.c_str(), nativePath.c_str()) != 0) {
        ::unlink(temp.c_str());
        if (error) *error = L"cannot write " + kv::fromUtf8(nativePath);
        return false;
    }
    return true;
}

} // namespace kvcom
