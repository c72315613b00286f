#pragma once
// COM basics: result codes, GUIDs and the IUnknown/IDispatch interfaces. Every
// party of the stand-in is ours, so the interfaces are plain C++ abstract classes
// and not binary compatible with anything else.
#include <cstring>

#include "kvwin/types.h"

typedef LONG SCODE;
typedef int16_t VARIANT_BOOL;
typedef uint16_t VARTYPE;
typedef LONG DISPID;
typedef double DATE;

#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define KV_HR(x) static_cast<HRESULT>(static_cast<uint32_t>(x))

#define S_OK KV_HR(0x00000000)
#define S_FALSE KV_HR(0x00000001)
#define E_NOTIMPL KV_HR(0x80004001)
#define E_NOINTERFACE KV_HR(0x80004002)
#define E_POINTER KV_HR(0x80004003)
#define E_ABORT KV_HR(0x80004004)
#define E_FAIL KV_HR(0x80004005)
#define E_UNEXPECTED KV_HR(0x8000FFFF)
#define E_ACCESSDENIED KV_HR(0x80070005)
#define E_OUTOFMEMORY KV_HR(0x8007000E)
#define E_INVALIDARG KV_HR(0x80070057)
#define DISP_E_UNKNOWNINTERFACE KV_HR(0x80020001)
#define DISP_E_MEMBERNOTFOUND KV_HR(0x80020003)
#define DISP_E_PARAMNOTFOUND KV_HR(0x80020004)
#define DISP_E_TYPEMISMATCH KV_HR(0x80020005)
#define DISP_E_UNKNOWNNAME KV_HR(0x80020006)
#define DISP_E_BADVARTYPE KV_HR(0x80020008)
#define DISP_E_EXCEPTION KV_HR(0x80020009)
#define DISP_E_OVERFLOW KV_HR(0x8002000A)
#define DISP_E_BADINDEX KV_HR(0x8002000B)
#define DISP_E_BADPARAMCOUNT KV_HR(0x8002000E)

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)

namespace kvcom {
// The reference count of a COM object made with new: one reference for its
// maker, deleted when the last one goes.
class RefCount {
protected:
    virtual ~RefCount() = default;
    ULONG addRef() { return ++mRefs; }
    ULONG release() {
        ULONG r = --mRefs;
        if (r == 0) delete this;
        return r;
    }

private:
    ULONG mRefs = 1;
};

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional); false on bad text.
KV_EXPORT bool guidFromString(const wchar_t* text, GUID& out);
} // namespace kvcom

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

struct VARIANT;
struct DISPPARAMS;
struct EXCEPINFO;
class ITypeInfo;

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPWSTR* names, UINT count, LCID lcid, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excepInfo, UINT* argErr) = 0;

protected:
    ~IDispatch() = default;
};

KV_EXPORT extern const IID IID_IUnknown;
KV_EXPORT extern const IID IID_IDispatch;
KV_EXPORT extern const IID IID_NULL;
