#pragma once
/// \file The proxy object: it loads the outside catalogue library into this
/// process and forwards each call to the library's entry point of the same role.
/// It reads nothing of what it forwards.
#include <atomic>

#include "ZevaGaebProxyServer/IGaebProxyServer.h"
#include "kvwin/modules.h"

class CoGaebProxyServer final : public IGaebProxyServer {
public:
    /// Reference count 1; the process's object count rises; the type information
    /// comes from the registered type library (empty when it cannot be loaded).
    CoGaebProxyServer();

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPWSTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;

    HRESULT ProcessXML(VARIANT* catalogId, VARIANT* request, VARIANT* result1, VARIANT* result2,
                       VARIANT* result3) override;
    HRESULT ResetActiveConnections() override;
    HRESULT GetBTProductList(VARIANT* list) override;
    HRESULT LoadApiLibrary(BSTR path) override;
    HRESULT FreeApiLibrary() override;

private:
    /// Frees a library still loaded, lowers the object count and runs the exit rule.
    ~CoGaebProxyServer();

    std::atomic<LONG> mRefs{1};
    ITypeInfo* mTypeInfo = nullptr;
    HMODULE mLibrary = nullptr;
};
