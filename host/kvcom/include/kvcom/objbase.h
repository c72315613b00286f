#pragma once
// COM activation: apartments counted per thread, and object creation by class
// identifier, first from the classes built into the host (the XML documents), then
// from an in-process server registered under HKCR\CLSID\{...}\InprocServer32 (the
// library is loaded and asked for its class factory through DllGetClassObject).
#include <string>

#include "kvcom/unknwn.h"

enum CLSCTX : DWORD {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
    CLSCTX_SERVER = 0x15,
    CLSCTX_ALL = 0x17,
};
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_MULTITHREADED 0x0
#define REGDB_E_CLASSNOTREG KV_HR(0x80040154)
#define CLASS_E_NOAGGREGATION KV_HR(0x80040110)
#define CLASS_E_CLASSNOTAVAILABLE KV_HR(0x80040111)
#define CO_E_NOTINITIALIZED KV_HR(0x800401F0)
#define CO_E_ERRORINDLL KV_HR(0x800401F9)

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};
KV_EXPORT extern const IID IID_IClassFactory;

/// S_OK for the first initialisation of the calling thread, S_FALSE for a nested one.
KV_EXPORT HRESULT CoInitialize(void* reserved);
KV_EXPORT HRESULT CoInitializeEx(void* reserved, DWORD coInit);
/// Ends one initialisation of the calling thread; one without a matching
/// initialisation is ignored with a warning on the host's command line.
KV_EXPORT void CoUninitialize();
/// Creates an object. In-process contexts are tried first (built-in classes, then
/// InprocServer32); REGDB_E_CLASSNOTREG when no context can serve the class.
KV_EXPORT HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object);
/// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
KV_EXPORT int StringFromGUID2(REFGUID guid, LPWSTR buffer, int size);

/// The signature of an in-process server's DllGetClassObject export.
typedef HRESULT (*KvDllGetClassObject)(REFCLSID clsid, REFIID riid, void** object);

namespace kvcom {
/// Makes an object of a class built into the host for the interface asked for.
using BuiltInMaker = HRESULT (*)(REFIID riid, void** object);
/// Registers (or, with a null maker, removes) a class built into the host.
KV_EXPORT void registerBuiltInClass(const CLSID& clsid, BuiltInMaker maker);
/// How often the calling thread initialised COM without ending it.
KV_EXPORT int apartmentDepth();
KV_EXPORT std::wstring guidToString(const GUID& guid);
} // namespace kvcom

// ---- programmatic identifiers, running objects ----------------------------------
#define CO_E_CLASSSTRING KV_HR(0x800401F3)
#define MK_E_UNAVAILABLE KV_HR(0x800401E3)
#define ACTIVEOBJECT_STRONG 0x0
#define ACTIVEOBJECT_WEAK 0x1
/// The class identifier registered for a programmatic identifier (default value of
/// HKCR\<progId>\CLSID); a text in braces is read as a class identifier itself.
/// CO_E_CLASSSTRING when none is registered or it does not read.
KV_EXPORT HRESULT CLSIDFromProgID(const wchar_t* progId, CLSID* clsid);
/// The object registered as the running one of its class (AddRef'ed);
/// MK_E_UNAVAILABLE when none runs.
KV_EXPORT HRESULT GetActiveObject(REFCLSID clsid, void* reserved, IUnknown** object);
/// Registers an object as the running one of its class (a later registration of
/// the same class takes over); a strong registration holds a reference.
KV_EXPORT HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* registration);
KV_EXPORT HRESULT RevokeActiveObject(DWORD registration, void* reserved);
/// Puts an object created in a server context into its running state: objects of
/// this host run once created, so S_OK for any object; E_INVALIDARG for null.
KV_EXPORT HRESULT OleRun(IUnknown* object);

// Invoke flags and the named argument of a property put.
#ifndef DISPATCH_METHOD
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8
#define DISPID_PROPERTYPUT (-3)
#endif
