#pragma once
// Type libraries in the host's own text format, and the standard dispatch over
// them. A library describes dual interfaces by their dispatch table: each method
// with its dispatch identifier, its slot in the interface's virtual table and
// its parameters. DispInvoke calls a method through that slot, so an object
// whose interface follows the table needs no Invoke of its own.
//
// Every method of a described interface returns HRESULT and takes at most five
// parameters, each a BSTR, a VARIANT* or a 32-bit integer (passed in registers).
#include <string>

#include "kvcom/oleauto.h"

typedef DISPID MEMBERID;

enum SYSKIND { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 };

#define PARAMFLAG_NONE 0x0
#define PARAMFLAG_FIN 0x1
#define PARAMFLAG_FOUT 0x2

#define TYPE_E_LIBNOTREGISTERED KV_HR(0x8002801D)
#define TYPE_E_ELEMENTNOTFOUND KV_HR(0x8002802B)
#define TYPE_E_REGISTRYACCESS KV_HR(0x8002801C)
#define TYPE_E_CANTLOADLIBRARY KV_HR(0x80029C4A)
#define DISP_E_NONAMEDARGS KV_HR(0x80020007)

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};

class ITypeInfo : public IUnknown {
public:
    /// The dispatch identifiers of a member name (case-blind); only the member
    /// name is looked up, parameter names give DISPID_UNKNOWN.
    virtual HRESULT GetIDsOfNames(LPWSTR* names, UINT count, MEMBERID* ids) = 0;
    /// Calls the member on `instance` (a pointer to the described interface).
    virtual HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excepInfo, UINT* argErr) = 0;
    /// The interface's identifier and name.
    virtual HRESULT GetGuid(GUID* guid) = 0;
    virtual HRESULT GetName(BSTR* name) = 0;

protected:
    ~ITypeInfo() = default;
};

class ITypeLib : public IUnknown {
public:
    virtual UINT GetTypeInfoCount() = 0;
    /// The type information of an interface or class by its identifier.
    virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) = 0;
    virtual HRESULT GetLibAttr(TLIBATTR** attr) = 0;
    virtual void ReleaseTLibAttr(TLIBATTR* attr) = 0;
    /// Index -1: the library's own name and description.
    virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile) = 0;

protected:
    ~ITypeLib() = default;
};

/// Loads a type library file (Windows-form path); TYPE_E_CANTLOADLIBRARY when
/// the file is missing or not a type library of this format.
KV_EXPORT HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** lib);
/// Loads the library registered under HKCR\TypeLib\{guid}\<major>.<minor>\<lcid>\win32;
/// TYPE_E_LIBNOTREGISTERED when no such entry exists.
KV_EXPORT HRESULT LoadRegTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, ITypeLib** lib);
/// Registers the library: its version key with the description, "FLAGS", "HELPDIR",
/// the "win32" path, and for every dual interface HKCR\Interface\{iid} with the
/// automation marshaller as its proxy and the library.
KV_EXPORT HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir);
/// Removes the version key (and the library key when nothing else is left under
/// it) and the interface keys that name this library.
KV_EXPORT HRESULT UnRegisterTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, SYSKIND syskind);
/// The standard dispatch of IDispatch::GetIDsOfNames and ::Invoke over type information.
KV_EXPORT HRESULT DispGetIDsOfNames(ITypeInfo* info, LPWSTR* names, UINT count, DISPID* ids);
/// A failed HRESULT of the method gives DISP_E_EXCEPTION with the code in excepInfo->scode.
KV_EXPORT HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID id, WORD flags, DISPPARAMS* params,
                             VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);

#ifndef DISPID_UNKNOWN
#define DISPID_UNKNOWN (-1)
#endif

namespace kvcom {

/// One parameter of a described method: VT_BSTR, VT_I4 or VT_VARIANT | VT_BYREF.
struct DispatchParam {
    const wchar_t* name;
    VARTYPE vt;
    USHORT flags; // PARAMFLAG_FIN / PARAMFLAG_FOUT
};
/// One method of a dual interface: its dispatch identifier and its virtual-table slot.
struct DispatchMethod {
    DISPID id;
    const wchar_t* name;
    UINT slot;
    UINT paramCount;
    const DispatchParam* params;
};
struct DispatchInterface {
    IID iid;
    const wchar_t* name;
    UINT methodCount;
    const DispatchMethod* methods;
};
struct TypeLibDescription {
    GUID libid;
    WORD major;
    WORD minor;
    LCID lcid;
    const wchar_t* name;                        // the library's name
    const wchar_t* description;                 // its help string (the registered description)
    const DispatchInterface* dispatchInterface; // the one dual interface
    CLSID coclass;                              // the class the library describes
    const wchar_t* coclassName;
};

/// Writes a type library file (native path), through a temporary file; false
/// with a message when it cannot be written.
KV_EXPORT bool writeTypeLib(const TypeLibDescription& description, const std::string& nativePath,
                            std::wstring* error = nullptr);

} // namespace kvcom
