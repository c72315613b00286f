#pragma once
/// \file The interface of the catalogue proxy object: a dual interface whose own
/// operations follow the seven of IDispatch. The proxy keeps at most one loaded
/// catalogue library and forwards XML requests to it.
#include "kvcom/com.h"

/// {BCCE5BEC-1FA7-443D-96AF-B137114D2635}: the proxy object, creatable for any server context.
inline constexpr CLSID CLSID_GaebProxyServer = {
    0xBCCE5BEC, 0x1FA7, 0x443D, {0x96, 0xAF, 0xB1, 0x37, 0x11, 0x4D, 0x26, 0x35}};
/// {80EA463A-CAB1-4AF8-AC80-9A3ACC3E1126}
inline constexpr IID IID_IGaebProxyServer = {
    0x80EA463A, 0xCAB1, 0x4AF8, {0xAC, 0x80, 0x9A, 0x3A, 0xCC, 0x3E, 0x11, 0x26}};

class IGaebProxyServer : public IDispatch {
public:
    /// Session identifier, request and three results, all by reference; the library's
    /// 16-bit result widened to 32 bits (0 without a library or without the export).
    virtual HRESULT ProcessXML(VARIANT* session, VARIANT* request, VARIANT* result1, VARIANT* result2,
                               VARIANT* result3, long* result) = 0;
    /// 0 without a library, -1 without the export, else its result.
    virtual HRESULT ResetActiveConnections(long* result) = 0;
    /// The library's product list as a text in `list`; 0, or -1 without the export.
    virtual HRESULT GetBTProductList(VARIANT* list, long* result) = 0;
    /// Loads the catalogue library of that full path: 0, or -1 on failure.
    virtual HRESULT LoadLibrary(BSTR path, long* result) = 0;
    /// Resets the connections and frees the library: 0 when it was freed, else -1.
    virtual HRESULT FreeLibrary(long* result) = 0;

protected:
    ~IGaebProxyServer() = default;
};
