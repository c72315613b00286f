// The proxy object.
#include "ZevaGaebProxyServer/CoGaebProxyServer.h"

#include <cstdint>

#include "ZevaGaebProxyServer/GaebProxyServerProcess.h"

namespace {

// The status with all 32 bits set.
const HRESULT kFailed = KV_HR(0xFFFFFFFF);

// The library's entry points, called with the arguments in the method's order.
using ProcessXMLProc = int16_t (*)(VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*);
using ResetProc = int16_t (*)();
using ProductListProc = VARIANT (*)();

template <class Proc>
Proc entryPoint(HMODULE library, const char* name) {
    if (library == nullptr) return nullptr;
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// A 16-bit status widened with its sign.
HRESULT widened(int16_t status) { return static_cast<HRESULT>(status); }

} // namespace

CoGaebProxyServer::CoGaebProxyServer() {
    ++gaebproxy::objectCount();
    ITypeLib* lib = nullptr;
    if (SUCCEEDED(LoadRegTypeLib(LIBID_GaebProxyServer, 1, 0, 0, &lib)) && lib != nullptr) {
        if (FAILED(lib->GetTypeInfoOfGuid(IID_IGaebProxyServer, &mTypeInfo))) mTypeInfo = nullptr;
        lib->Release();
    }
}

CoGaebProxyServer::~CoGaebProxyServer() {
    if (mLibrary != nullptr) (void)FreeApiLibrary();
    if (mTypeInfo != nullptr) mTypeInfo->Release();
    --gaebproxy::objectCount();
    gaebproxy::exitRule();
}

HRESULT CoGaebProxyServer::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IGaebProxyServer && riid != IID_IDispatch) return E_NOINTERFACE;
    *object = static_cast<IGaebProxyServer*>(this);
    AddRef();
    return S_OK;
}

ULONG CoGaebProxyServer::AddRef() { return static_cast<ULONG>(++mRefs); }

ULONG CoGaebProxyServer::Release() {
    const LONG r = --mRefs;
    if (r == 0) delete this;
    return static_cast<ULONG>(r);
}

HRESULT CoGaebProxyServer::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
}

// Without type information (the library was not registered) nothing can be
// dispatched; the three dispatch operations say so.
HRESULT CoGaebProxyServer::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    if (mTypeInfo == nullptr) return TYPE_E_CANTLOADLIBRARY;
    mTypeInfo->AddRef();
    *info = mTypeInfo;
    return S_OK;
}

HRESULT CoGaebProxyServer::GetIDsOfNames(REFIID, LPWSTR* names, UINT count, LCID, DISPID* ids) {
    if (mTypeInfo == nullptr) return TYPE_E_CANTLOADLIBRARY;
    return DispGetIDsOfNames(mTypeInfo, names, count, ids);
}

HRESULT CoGaebProxyServer::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO* excepInfo, UINT* argErr) {
    if (mTypeInfo == nullptr) return TYPE_E_CANTLOADLIBRARY;
    return DispInvoke(static_cast<IGaebProxyServer*>(this), mTypeInfo, id, flags, params, result, excepInfo, argErr);
}

HRESULT CoGaebProxyServer::ProcessXML(VARIANT* catalogId, VARIANT* request, VARIANT* result1, VARIANT* result2,
                                      VARIANT* result3) {
    // Looked up at every call: nothing of the library is kept but its handle.
    auto process = entryPoint<ProcessXMLProc>(mLibrary, "ProcessXML");
    if (process == nullptr) return S_OK;
    return widened(process(catalogId, request, result1, result2, result3));
}

HRESULT CoGaebProxyServer::ResetActiveConnections() {
    if (mLibrary == nullptr) return S_OK;
    auto reset = entryPoint<ResetProc>(mLibrary, "ResetActiveConnections");
    if (reset == nullptr) return kFailed;
    return widened(reset());
}

HRESULT CoGaebProxyServer::GetBTProductList(VARIANT* list) {
    auto productList = entryPoint<ProductListProc>(mLibrary, "GetBTProductList");
    if (productList == nullptr) return kFailed;
    if (list == nullptr) return E_POINTER;
    VARIANT answer = productList();
    VariantClear(list);
    if (answer.vt == VT_BSTR) {
        // The text passes to the caller as it is.
        *list = answer;
        return S_OK;
    }
    // Any other answer is turned into its text, so that what the caller reads as
    // a text is one; what has no text form gives the empty text.
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeType(&text, &answer, 0, VT_BSTR)) || text.vt != VT_BSTR) {
        VariantClear(&text);
        text.vt = VT_BSTR;
        text.bstrVal = SysAllocString(L"");
    }
    VariantClear(&answer);
    *list = text;
    return S_OK;
}

HRESULT CoGaebProxyServer::LoadApiLibrary(BSTR path) {
    // A second library replaces the first, which is reset and freed as usual.
    if (mLibrary != nullptr) (void)FreeApiLibrary();
    mLibrary = path != nullptr ? LoadLibraryW(path) : nullptr;
    return mLibrary != nullptr ? S_OK : kFailed;
}

HRESULT CoGaebProxyServer::FreeApiLibrary() {
    (void)ResetActiveConnections();
    const BOOL freed = mLibrary != nullptr ? FreeLibrary(mLibrary) : FALSE;
    mLibrary = nullptr;
    return freed == 1 ? S_OK : kFailed;
}
