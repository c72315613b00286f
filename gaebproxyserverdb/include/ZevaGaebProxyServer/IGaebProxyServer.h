#pragma once
/// \file The interface of the catalogue proxy object: a dual interface whose own
/// operations follow the seven of IDispatch. The proxy keeps at most one loaded
/// catalogue library and forwards XML requests to it. Every operation answers its
/// status as the HRESULT (−1 is the value with all 32 bits set).
///
/// The dispatch table below is the one description of the interface: the type
/// library is generated from it, and the client-side proxy that a process gets
/// from COM for a server in another process maps each operation to its entry.
#include <atomic>

#include "kvcom/com.h"
#include "kvcom/localserver.h"
#include "kvcom/typelib.h"

/// {BCCE5BEC-1FA7-443D-96AF-B137114D2635}: the proxy object, creatable for any server context.
inline constexpr CLSID CLSID_GaebProxyServer = {
    0xBCCE5BEC, 0x1FA7, 0x443D, {0x96, 0xAF, 0xB1, 0x37, 0x11, 0x4D, 0x26, 0x35}};
/// {80EA463A-CAB1-4AF8-AC80-9A3ACC3E1126}
inline constexpr IID IID_IGaebProxyServer = {
    0x80EA463A, 0xCAB1, 0x4AF8, {0xAC, 0x80, 0x9A, 0x3A, 0xCC, 0x3E, 0x11, 0x26}};
/// {114D465A-F0C3-4ADC-9CC8-9522286BCABC}, version 1.0, locale 0: the type library.
inline constexpr GUID LIBID_GaebProxyServer = {
    0x114D465A, 0xF0C3, 0x4ADC, {0x9C, 0xC8, 0x95, 0x22, 0x28, 0x6B, 0xCA, 0xBC}};

class IGaebProxyServer : public IDispatch {
public:
    /// Catalogue identifier (in), request (in) and three results (carried back);
    /// S_OK without a library or without its "ProcessXML", else the library's
    /// 16-bit status widened with its sign.
    virtual HRESULT ProcessXML(VARIANT* catalogId, VARIANT* request, VARIANT* result1, VARIANT* result2,
                               VARIANT* result3) = 0;
    /// S_OK without a library, −1 without its "ResetActiveConnections", else its status.
    virtual HRESULT ResetActiveConnections() = 0;
    /// The library's product list as a text in `list`; S_OK, or −1 without the entry point.
    virtual HRESULT GetBTProductList(VARIANT* list) = 0;
    /// Loads the catalogue library of that full path: S_OK, or −1 on failure.
    virtual HRESULT LoadApiLibrary(BSTR path) = 0;
    /// Resets the connections and frees the library: S_OK when it was freed, else −1.
    virtual HRESULT FreeApiLibrary() = 0;

protected:
    ~IGaebProxyServer() = default;
};

namespace gaebproxy {

enum DispatchId : DISPID {
    kProcessXML = 1,
    kResetActiveConnections = 2,
    kGetBTProductList = 3,
    kLoadApiLibrary = 4,
    kFreeApiLibrary = 5,
};

inline constexpr USHORT kIn = PARAMFLAG_FIN;
inline constexpr USHORT kInOut = PARAMFLAG_FIN | PARAMFLAG_FOUT;
inline constexpr VARTYPE kVariantRef = VT_VARIANT | VT_BYREF;

inline constexpr kvcom::DispatchParam kProcessXMLParams[] = {
    {L"catalogId", kVariantRef, kIn},  {L"request", kVariantRef, kIn},    {L"result1", kVariantRef, kInOut},
    {L"result2", kVariantRef, kInOut}, {L"result3", kVariantRef, kInOut},
};
inline constexpr kvcom::DispatchParam kGetBTProductListParams[] = {{L"list", kVariantRef, kInOut}};
inline constexpr kvcom::DispatchParam kLoadApiLibraryParams[] = {{L"path", VT_BSTR, kIn}};

/// Dispatch identifier, name, virtual-table slot (after the seven of IDispatch) and parameters.
inline constexpr kvcom::DispatchMethod kMethods[] = {
    {kProcessXML, L"ProcessXML", 7, 5, kProcessXMLParams},
    {kResetActiveConnections, L"ResetActiveConnections", 8, 0, nullptr},
    {kGetBTProductList, L"GetBTProductList", 9, 1, kGetBTProductListParams},
    {kLoadApiLibrary, L"LoadApiLibrary", 10, 1, kLoadApiLibraryParams},
    {kFreeApiLibrary, L"FreeApiLibrary", 11, 0, nullptr},
};
inline constexpr kvcom::DispatchInterface kInterface = {IID_IGaebProxyServer, L"IGaebProxyServer", 5, kMethods};
inline constexpr kvcom::TypeLibDescription kTypeLib = {LIBID_GaebProxyServer,
                                                       1,
                                                       0,
                                                       0,
                                                       L"GaebProxyServerLib",
                                                       L"GaebProxyServer object",
                                                       &kInterface,
                                                       CLSID_GaebProxyServer,
                                                       L"GaebProxyServer"};

/// The client side of an object in the server's process: each operation is one
/// Invoke with the arguments by reference, so that the results come back.
class Client final : public IGaebProxyServer {
public:
    explicit Client(IDispatch* remote) : mRemote(remote) { mRemote->AddRef(); }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IGaebProxyServer) return E_NOINTERFACE;
        *object = static_cast<IGaebProxyServer*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++mRefs; }
    ULONG Release() override {
        const ULONG r = --mRefs;
        if (r == 0) {
            mRemote->Release();
            delete this;
        }
        return r;
    }
    HRESULT GetTypeInfoCount(UINT* count) override { return mRemote->GetTypeInfoCount(count); }
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return mRemote->GetTypeInfo(index, lcid, info);
    }
    HRESULT GetIDsOfNames(REFIID riid, LPWSTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return mRemote->GetIDsOfNames(riid, names, count, lcid, ids);
    }
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override {
        return mRemote->Invoke(id, riid, lcid, flags, params, result, excepInfo, argErr);
    }
    HRESULT ProcessXML(VARIANT* catalogId, VARIANT* request, VARIANT* result1, VARIANT* result2,
                       VARIANT* result3) override {
        VARIANT args[5];
        VARIANT* given[5] = {catalogId, request, result1, result2, result3};
        for (int i = 0; i < 5; ++i) {
            if (given[i] == nullptr) return E_POINTER;
            // Last argument first.
            args[4 - i].vt = kVariantRef;
            args[4 - i].pvarVal = given[i];
        }
        return call(kProcessXML, args, 5);
    }
    HRESULT ResetActiveConnections() override { return call(kResetActiveConnections, nullptr, 0); }
    HRESULT GetBTProductList(VARIANT* list) override {
        if (list == nullptr) return E_POINTER;
        VARIANT arg;
        arg.vt = kVariantRef;
        arg.pvarVal = list;
        return call(kGetBTProductList, &arg, 1);
    }
    HRESULT LoadApiLibrary(BSTR path) override {
        VARIANT arg;
        arg.vt = VT_BSTR;
        arg.bstrVal = path;
        return call(kLoadApiLibrary, &arg, 1);
    }
    HRESULT FreeApiLibrary() override { return call(kFreeApiLibrary, nullptr, 0); }

    static IUnknown* make(IDispatch* remote) { return static_cast<IGaebProxyServer*>(new Client(remote)); }

private:
    ~Client() = default;
    // A failed status travels as the exception code of the dispatch.
    HRESULT call(DISPID id, VARIANT* args, UINT count) {
        DISPPARAMS params{args, nullptr, count, 0};
        EXCEPINFO e{};
        HRESULT hr = mRemote->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &e, nullptr);
        if (hr == DISP_E_EXCEPTION) hr = e.scode;
        SysFreeString(e.bstrSource);
        SysFreeString(e.bstrDescription);
        SysFreeString(e.bstrHelpFile);
        return hr;
    }
    IDispatch* mRemote;
    std::atomic<ULONG> mRefs{1};
};

/// Every module that includes this header can reach the proxy in its server process.
inline const bool kClientRegistered = (kvcom::registerInterfaceProxy(IID_IGaebProxyServer, &Client::make), true);

} // namespace gaebproxy
