// The common dispatch interface of the spreadsheet objects.
#include "XlDispatch.h"

#include "kvwin/locale.h"

namespace xlauto {

namespace {
const wchar_t* const kErrorSource = L"Spreadsheet";

bool isMissing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }

const VARIANT& deref(const VARIANT& v) {
    if (v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal != nullptr) return *v.pvarVal;
    return v;
}

_variant_t converted(const VARIANT& v, VARTYPE type) {
    _variant_t out;
    const HRESULT hr = VariantChangeType(&out, &deref(v), 0, type);
    if (FAILED(hr)) raise(L"The argument has the wrong type.", DISP_E_TYPEMISMATCH);
    return out;
}
} // namespace

std::shared_ptr<Workbook> AppModel::activeBook() const {
    if (active < 0 || active >= static_cast<int>(workbooks.size())) return nullptr;
    return workbooks[active];
}

std::shared_ptr<Sheet> AppModel::activeSheet() const {
    auto book = activeBook();
    if (!book || book->sheets.empty()) return nullptr;
    return book->sheets[std::min<size_t>(book->active, book->sheets.size() - 1)];
}

std::wstring AppModel::nextBookName(const std::wstring& base) {
    return base + std::to_wstring(++newNames[lowered(base)]);
}

CallLocale callLocale(LCID lcid) {
    const LCID l = (lcid == 0 || lcid == LOCALE_SYSTEM_DEFAULT) ? LOCALE_USER_DEFAULT : lcid;
    CallLocale out;
    wchar_t buffer[8] = {};
    if (GetLocaleInfoW(l, LOCALE_SDECIMAL, buffer, 8) > 0 && buffer[0]) out.decimal = buffer[0];
    if (GetLocaleInfoW(l, LOCALE_STHOUSAND, buffer, 8) > 0 && buffer[0]) out.thousands = buffer[0];
    if (GetLocaleInfoW(l, LOCALE_SLIST, buffer, 8) > 0 && buffer[0]) out.list = buffer[0];
    // A list separator equal to the decimal one could not separate arguments.
    if (out.list == out.decimal) out.list = out.decimal == L',' ? L';' : L',';
    return out;
}

Call::Call(WORD f, LCID lcid, DISPPARAMS* params) : flags(f), locale(callLocale(lcid)) {
    if (params == nullptr) return;
    UINT positional = params->cArgs;
    for (UINT n = 0; n < params->cNamedArgs && n < params->cArgs; ++n)
        if (params->rgdispidNamedArgs != nullptr && params->rgdispidNamedArgs[n] == DISPID_PROPERTYPUT) {
            mValue = &params->rgvarg[n];
            --positional;
        }
    // The caller passes the arguments in reverse order, named ones first.
    for (UINT i = 0; i < positional; ++i) mArgs.push_back(&params->rgvarg[params->cArgs - 1 - i]);
    if (put() && mValue == nullptr && !mArgs.empty()) {
        mValue = mArgs.back();
        mArgs.pop_back();
    }
}

bool Call::has(size_t i) const { return i < mArgs.size() && !isMissing(deref(*mArgs[i])); }

const VARIANT& Call::arg(size_t i) const {
    if (!has(i)) raise(L"A required argument is missing.", DISP_E_PARAMNOTFOUND);
    return deref(*mArgs[i]);
}

const VARIANT& Call::value() const {
    if (mValue == nullptr) raise(L"The property needs a value.", DISP_E_PARAMNOTFOUND);
    return deref(*mValue);
}

long Call::integer(size_t i) const { return converted(arg(i), VT_I4).lVal; }
double Call::real(size_t i) const { return converted(arg(i), VT_R8).dblVal; }
bool Call::boolean(size_t i) const { return converted(arg(i), VT_BOOL).boolVal != VARIANT_FALSE; }
std::wstring Call::text(size_t i) const {
    _variant_t t = converted(arg(i), VT_BSTR);
    return t.bstrVal ? std::wstring(t.bstrVal, SysStringLen(t.bstrVal)) : std::wstring();
}
long Call::integerValue() const { return converted(value(), VT_I4).lVal; }
double Call::realValue() const { return converted(value(), VT_R8).dblVal; }
bool Call::booleanValue() const { return converted(value(), VT_BOOL).boolVal != VARIANT_FALSE; }
std::wstring Call::textValue() const {
    _variant_t t = converted(value(), VT_BSTR);
    return t.bstrVal ? std::wstring(t.bstrVal, SysStringLen(t.bstrVal)) : std::wstring();
}
void Call::needPut() const {
    if (!put()) raise(L"The member cannot be called this way.", DISP_E_MEMBERNOTFOUND);
}

HRESULT XlObject::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT XlObject::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}

HRESULT XlObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT XlObject::GetIDsOfNames(REFIID, LPWSTR* names, UINT count, LCID, DISPID* ids) {
    if (names == nullptr || ids == nullptr) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = -1; // DISPID_UNKNOWN
        if (i > 0) {
            hr = DISP_E_UNKNOWNNAME; // named arguments are not offered
            continue;
        }
        bool found = false;
        for (const Member& m : members())
            if (names[i] && sameText(m.name, names[i])) {
                ids[i] = m.id;
                found = true;
                break;
            }
        if (!found) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT XlObject::Invoke(DISPID id, REFIID, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* excepInfo, UINT*) {
    // Hold this object while it answers: a member may drop the last other reference.
    AddRef();
    HRESULT hr = S_OK;
    try {
        Call c(flags, lcid, params);
        _variant_t r;
        if (!call(id, c, r)) {
            hr = DISP_E_MEMBERNOTFOUND;
        } else if (result != nullptr) {
            VariantClear(result);
            *result = r.Detach();
        }
    } catch (const XlError& e) {
        if (excepInfo != nullptr) {
            *excepInfo = EXCEPINFO{};
            excepInfo->scode = e.code;
            excepInfo->bstrSource = SysAllocString(kErrorSource);
            excepInfo->bstrDescription = SysAllocString(e.description.c_str());
        }
        hr = DISP_E_EXCEPTION;
    } catch (const _com_error& e) {
        if (excepInfo != nullptr) {
            *excepInfo = EXCEPINFO{};
            excepInfo->scode = e.Error();
            excepInfo->bstrSource = SysAllocString(kErrorSource);
            excepInfo->bstrDescription = SysAllocString(e.ErrorMessage().c_str());
        }
        hr = DISP_E_EXCEPTION;
    }
    Release();
    return hr;
}

_variant_t object(IDispatch* d) { return _variant_t(d, false); }

_variant_t nullVariant() {
    _variant_t v;
    v.vt = VT_NULL;
    return v;
}

_variant_t cellVariant(const CellValue& v) {
    switch (v.kind) {
    case CellValue::Empty: return _variant_t();
    case CellValue::Number: return _variant_t(v.number);
    case CellValue::Text: return _variant_t(v.text.c_str());
    case CellValue::Bool: return _variant_t(v.number != 0.0);
    case CellValue::Error: {
        // The cell errors travel as VT_ERROR with the application's codes.
        _variant_t e;
        e.vt = VT_ERROR;
        long code = 2015; // #VALUE!
        if (v.text == L"#DIV/0!") code = 2007;
        else if (v.text == L"#REF!") code = 2023;
        else if (v.text == L"#NAME?") code = 2029;
        e.scode = static_cast<SCODE>(0x800A0000u | static_cast<uint32_t>(code));
        return e;
    }
    }
    return _variant_t();
}

} // namespace xlauto
