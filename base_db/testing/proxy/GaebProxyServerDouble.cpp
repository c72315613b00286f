// An in-process double of the catalogue proxy server, registered by tests as the proxy
// class's InprocServer32 (GaebProxyServerDouble.dll). It stands in for the proxy and the
// DBD catalogue library behind it: the replies come from files of the folder named by
// KORVEX_FAKE_DBD, and every request document is appended to "requests.log" there.
//   ProductList.xml  the product list (GetBTProductList)
//   Edit.xml         the reply to "Edit" (second result; "<Edit/>" without the file)
//   BTOut.xml        the reply to "BTOut" (second result)
//   GAEBOut.xml      the reply to "GAEBOut" (third result)
//   clear.fail       present: "Clear" answers 1
//   reset.fail       present: ResetActiveConnections answers -1
// The library path handed to LoadApiLibrary must name an existing file.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ZevaGaebProxyServer/IGaebProxyServer.h"
#include "fakes/DbdScript.h"
#include "kvbase/export.h"
#include "kvbase/strings.h"
#include "kvwin/files.h"

namespace {

// The status with all 32 bits set.
const HRESULT kFailed = KV_HR(0xFFFFFFFF);

class ProxyDouble : public IGaebProxyServer, private kvcom::RefCount {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IGaebProxyServer) return E_NOINTERFACE;
        *object = static_cast<IGaebProxyServer*>(this);
        addRef();
        return S_OK;
    }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPWSTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

    HRESULT ProcessXML(VARIANT*, VARIANT* request, VARIANT*, VARIANT* result2, VARIANT* result3) override {
        if (!mLoaded) return S_OK;
        const std::wstring text = request && request->vt == VT_BSTR && request->bstrVal ? request->bstrVal : L"";
        std::ofstream(fakedbd::scriptFolder() + "/requests.log", std::ios::app) << kv::toUtf8(text) << "\n";
        if (text.find(L"<Clear/>") != std::wstring::npos) {
            return fakedbd::scripted("clear.fail") ? S_FALSE : S_OK;
        } else if (text.find(L"<Edit/>") != std::wstring::npos) {
            fakedbd::setText(result2, fakedbd::scriptText("Edit.xml", L"<Edit/>"));
        } else if (text.find(L"<BTOut/>") != std::wstring::npos) {
            fakedbd::setText(result2, fakedbd::scriptText("BTOut.xml"));
        } else if (text.find(L"<GAEBOut/>") != std::wstring::npos) {
            fakedbd::setText(result3, fakedbd::scriptText("GAEBOut.xml"));
        }
        return S_OK;
    }
    HRESULT ResetActiveConnections() override { return mLoaded && fakedbd::scripted("reset.fail") ? kFailed : S_OK; }
    HRESULT GetBTProductList(VARIANT* list) override {
        fakedbd::setText(list, fakedbd::scriptText("ProductList.xml"));
        return S_OK;
    }
    HRESULT LoadApiLibrary(BSTR path) override {
        mLoaded = path != nullptr && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
        return mLoaded ? S_OK : kFailed;
    }
    HRESULT FreeApiLibrary() override {
        (void)ResetActiveConnections();
        const HRESULT hr = mLoaded ? S_OK : kFailed;
        mLoaded = false;
        return hr;
    }

private:
    ~ProxyDouble() override = default;
    bool mLoaded = false;
};

class Factory : public IClassFactory, private kvcom::RefCount {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        addRef();
        return S_OK;
    }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        auto* proxy = new ProxyDouble;
        const HRESULT hr = proxy->QueryInterface(riid, object);
        proxy->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    ~Factory() override = default;
};

} // namespace

extern "C" KV_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_GaebProxyServer) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new Factory;
    const HRESULT hr = factory->QueryInterface(riid, object);
    factory->Release();
    return hr;
}
