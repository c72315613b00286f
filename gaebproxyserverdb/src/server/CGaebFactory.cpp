// The class factory of the proxy object.
#include "ZevaGaebProxyServer/CGaebFactory.h"

#include <new>

#include "ZevaGaebProxyServer/CoGaebProxyServer.h"
#include "ZevaGaebProxyServer/GaebProxyServerProcess.h"

HRESULT CGaebFactory::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

ULONG CGaebFactory::AddRef() { return static_cast<ULONG>(++mRefs); }

ULONG CGaebFactory::Release() { return static_cast<ULONG>(--mRefs); }

HRESULT CGaebFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* proxy = new (std::nothrow) CoGaebProxyServer;
    if (proxy == nullptr) return E_OUTOFMEMORY;
    const HRESULT hr = proxy->QueryInterface(riid, object);
    proxy->Release();
    return hr;
}

HRESULT CGaebFactory::LockServer(BOOL lock) {
    if (lock) ++gaebproxy::lockCount();
    else --gaebproxy::lockCount();
    return S_OK;
}
