#include "kvcom/comdef.h"

#include <cstdio>

#include "kvbase/strings.h"
#include "kvwin/kernel.h"

// ---- _com_error ------------------------------------------------------------------

_com_error::_com_error(HRESULT hr, std::wstring description, std::wstring source)
    : mHr(hr), mDescription(std::move(description)), mSource(std::move(source)) {}

std::wstring _com_error::ErrorMessage() const {
    wchar_t buf[512] = {};
    if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(mHr), 0,
                       buf, 512, nullptr) > 0) {
        std::wstring text = buf;
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
        return text;
    }
    char hex[48];
    const uint32_t code = static_cast<uint32_t>(mHr);
    // Codes of the dispatch-exception range carry their number, as servers raise them.
    if (code >= 0x80040200u && code <= 0x8004FFFFu)
        std::snprintf(hex, sizeof hex, "IDispatch error #%u", static_cast<unsigned>(code - 0x80040200u));
    else std::snprintf(hex, sizeof hex, "Unknown error 0x%0X", static_cast<unsigned>(code));
    return kv::fromUtf8(hex);
}

// ---- _bstr_t -----------------------------------------------------------------------

_bstr_t::Data::~Data() { SysFreeString(text); }

_bstr_t::_bstr_t(const wchar_t* text) {
    if (text) {
        mData = std::make_shared<Data>();
        mData->text = SysAllocString(text);
    }
}

_bstr_t::_bstr_t(const char* text) : _bstr_t(text ? kv::fromUtf8(text).c_str() : nullptr) {}

_bstr_t::_bstr_t(BSTR text, bool copy) {
    if (!text) return;
    mData = std::make_shared<Data>();
    mData->text = copy ? SysAllocStringLen(text, SysStringLen(text)) : text;
}

_bstr_t::_bstr_t(const _variant_t& v) {
    _variant_t t;
    t.ChangeType(VT_BSTR, &v);
    *this = _bstr_t(t.bstrVal, true);
}

_bstr_t::operator const wchar_t*() const { return GetBSTR(); }
_bstr_t::operator wchar_t*() const { return GetBSTR(); }

BSTR _bstr_t::copy(bool fromNull) const {
    BSTR b = GetBSTR();
    if (!b) return fromNull ? nullptr : SysAllocString(L"");
    return SysAllocStringLen(b, SysStringLen(b));
}

void _bstr_t::Attach(BSTR text) {
    mData = std::make_shared<Data>();
    mData->text = text;
}

BSTR _bstr_t::Detach() {
    if (!mData) return nullptr;
    BSTR b = mData->text;
    if (mData.use_count() == 1) {
        mData->text = nullptr;
    } else {
        b = SysAllocStringLen(b, SysStringLen(b));
    }
    mData.reset();
    return b;
}

UINT _bstr_t::length() const { return SysStringLen(GetBSTR()); }

_bstr_t& _bstr_t::operator+=(const _bstr_t& other) {
    std::wstring joined;
    if (GetBSTR()) joined.assign(GetBSTR(), length());
    if (other.GetBSTR()) joined.append(other.GetBSTR(), other.length());
    auto d = std::make_shared<Data>();
    d->text = SysAllocStringLen(joined.data(), static_cast<UINT>(joined.size()));
    mData = d;
    return *this;
}

_bstr_t _bstr_t::operator+(const _bstr_t& other) const {
    _bstr_t r = *this;
    r += other;
    return r;
}

bool _bstr_t::operator==(const _bstr_t& other) const {
    if (length() != other.length()) return false;
    return length() == 0 || std::wmemcmp(GetBSTR(), other.GetBSTR(), length()) == 0;
}

// ---- _variant_t --------------------------------------------------------------------

_variant_t::_variant_t() { VariantInit(this); }
_variant_t::_variant_t(const VARIANT& v) {
    VariantInit(this);
    kvcomCheck(VariantCopy(this, &v));
}
_variant_t::_variant_t(const _variant_t& v) : _variant_t(static_cast<const VARIANT&>(v)) {}
_variant_t::_variant_t(_variant_t&& v) noexcept {
    *static_cast<VARIANT*>(this) = static_cast<VARIANT&>(v);
    VariantInit(&v);
}
_variant_t::_variant_t(VARIANT& v, bool copy) {
    VariantInit(this);
    if (copy) {
        kvcomCheck(VariantCopy(this, &v));
    } else {
        *static_cast<VARIANT*>(this) = v;
        VariantInit(&v);
    }
}
_variant_t::_variant_t(short v, VARTYPE vt) : _variant_t(static_cast<double>(v), vt) {}
_variant_t::_variant_t(int v, VARTYPE vt) : _variant_t(static_cast<double>(v), vt) {}
_variant_t::_variant_t(long v, VARTYPE vt) : _variant_t(static_cast<double>(v), vt) {}
_variant_t::_variant_t(bool v) {
    VariantInit(this);
    vt = VT_BOOL;
    boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
}
_variant_t::_variant_t(double v, VARTYPE type) {
    VariantInit(this);
    VARIANT d;
    VariantInit(&d);
    d.vt = VT_R8;
    d.dblVal = v;
    kvcomCheck(VariantChangeType(this, &d, 0, type));
}
_variant_t::_variant_t(float v) {
    VariantInit(this);
    vt = VT_R4;
    fltVal = v;
}
_variant_t::_variant_t(const wchar_t* text) {
    VariantInit(this);
    bstrVal = SysAllocString(text ? text : L"");
    if (bstrVal == nullptr) throw _com_error(E_OUTOFMEMORY);
    vt = VT_BSTR;
}
_variant_t::_variant_t(const char* text) : _variant_t(kv::fromUtf8(text ? text : "").c_str()) {}
_variant_t::_variant_t(const _bstr_t& text) {
    VariantInit(this);
    vt = VT_BSTR;
    bstrVal = text.copy(false);
}
_variant_t::_variant_t(IDispatch* p, bool addRef) {
    VariantInit(this);
    vt = VT_DISPATCH;
    pdispVal = p;
    if (p && addRef) p->AddRef();
}
_variant_t::_variant_t(IUnknown* p, bool addRef) {
    VariantInit(this);
    vt = VT_UNKNOWN;
    punkVal = p;
    if (p && addRef) p->AddRef();
}
_variant_t::~_variant_t() { VariantClear(this); }

_variant_t& _variant_t::operator=(const _variant_t& v) {
    if (this != &v) kvcomCheck(VariantCopy(this, &v));
    return *this;
}
_variant_t& _variant_t::operator=(_variant_t&& v) noexcept {
    if (this != &v) {
        VariantClear(this);
        *static_cast<VARIANT*>(this) = static_cast<VARIANT&>(v);
        VariantInit(&v);
    }
    return *this;
}
_variant_t& _variant_t::operator=(const VARIANT& v) {
    kvcomCheck(VariantCopy(this, &v));
    return *this;
}

double _variant_t::number() const {
    const VARIANT* v = this;
    if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
    if (v->vt == VT_BSTR || v->vt == VT_NULL || v->vt == VT_ERROR) throw _com_error(DISP_E_TYPEMISMATCH);
    VARIANT r;
    VariantInit(&r);
    kvcomCheck(VariantChangeType(&r, v, 0, VT_R8));
    return r.dblVal;
}

namespace {
template <typename T>
T convertTo(const _variant_t& v, VARTYPE type, double value) {
    VARIANT d, r;
    VariantInit(&d);
    VariantInit(&r);
    d.vt = VT_R8;
    d.dblVal = value;
    kvcomCheck(VariantChangeType(&r, &d, 0, type));
    switch (type) {
    case VT_I2: return static_cast<T>(r.iVal);
    case VT_I4: return static_cast<T>(r.lVal);
    default: return static_cast<T>(r.dblVal);
    }
}
} // namespace

_variant_t::operator short() const { return convertTo<short>(*this, VT_I2, number()); }
_variant_t::operator int() const { return convertTo<int>(*this, VT_I4, number()); }
_variant_t::operator long() const { return convertTo<long>(*this, VT_I4, number()); }
_variant_t::operator double() const { return number(); }
_variant_t::operator float() const { return static_cast<float>(number()); }
_variant_t::operator bool() const { return number() != 0; }
_variant_t::operator _bstr_t() const { return _bstr_t(*this); }

void _variant_t::Clear() { VariantClear(this); }

void _variant_t::ChangeType(VARTYPE type, const _variant_t* src) {
    kvcomCheck(VariantChangeType(this, src ? src : this, 0, type));
}

void _variant_t::Attach(VARIANT& v) {
    VariantClear(this);
    *static_cast<VARIANT*>(this) = v;
    VariantInit(&v);
}

VARIANT _variant_t::Detach() {
    VARIANT v = *this;
    VariantInit(this);
    return v;
}

VARIANT* _variant_t::GetAddress() {
    VariantClear(this);
    return this;
}

bool _variant_t::operator==(const VARIANT& v) const {
    if (vt != v.vt) return false;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_BSTR: return _bstr_t(bstrVal, true) == _bstr_t(v.bstrVal, true);
    case VT_R4: return fltVal == v.fltVal;
    case VT_R8:
    case VT_DATE: return dblVal == v.dblVal;
    case VT_BOOL: return boolVal == v.boolVal;
    case VT_I2: return iVal == v.iVal;
    case VT_UI1: return bVal == v.bVal;
    case VT_DISPATCH:
    case VT_UNKNOWN: return punkVal == v.punkVal;
    case VT_I8:
    case VT_UI8: return llVal == v.llVal;
    default: return lVal == v.lVal;
    }
}
