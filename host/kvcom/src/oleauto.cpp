#include "kvcom/oleauto.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "kvwin/locale.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace kvcom {

bool guidFromString(const wchar_t* text, GUID& out) {
    if (!text) return false;
    std::wstring s(text);
    if (s.size() == 38 && s.front() == L'{' && s.back() == L'}') s = s.substr(1, 36);
    if (s.size() != 36) return false;
    // Dashes stand at the four places of the form and nowhere else: 32 hex digits remain.
    std::wstring hex;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != L'-' : !std::iswxdigit(s[i])) return false;
        if (!dash) hex += s[i];
    }
    auto part = [&](size_t at, size_t n) { return std::wcstoull(hex.substr(at, n).c_str(), nullptr, 16); };
    GUID g{};
    g.Data1 = static_cast<uint32_t>(part(0, 8));
    g.Data2 = static_cast<uint16_t>(part(8, 4));
    g.Data3 = static_cast<uint16_t>(part(12, 4));
    for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(part(16 + 2 * i, 2));
    out = g;
    return true;
}

} // namespace kvcom

// ---- BSTR ---------------------------------------------------------------------
// Layout: [size_t length][characters][0]; the BSTR points at the characters.

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    auto* block = static_cast<char*>(std::malloc(sizeof(size_t) + (length + 1) * sizeof(wchar_t)));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = length;
    auto* chars = reinterpret_cast<wchar_t*>(block + sizeof(size_t));
    if (text) std::wmemcpy(chars, text, length);
    else std::wmemset(chars, 0, length);
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

void SysFreeString(BSTR text) {
    if (text) std::free(reinterpret_cast<char*>(text) - sizeof(size_t));
}

UINT SysStringLen(BSTR text) {
    return text ? static_cast<UINT>(*reinterpret_cast<size_t*>(reinterpret_cast<char*>(text) - sizeof(size_t))) : 0;
}

BOOL SysReAllocString(BSTR* target, const OLECHAR* text) {
    if (!target) return FALSE;
    BSTR fresh = SysAllocString(text ? text : L"");
    if (!fresh) return FALSE;
    SysFreeString(*target);
    *target = fresh;
    return TRUE;
}

// ---- VARIANT --------------------------------------------------------------------

void VariantInit(VARIANT* v) {
    if (!v) return;
    v->vt = VT_EMPTY;
    v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
    v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_INVALIDARG;
    if (!(v->vt & VT_BYREF)) {
        if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
        if ((v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) && v->punkVal) v->punkVal->Release();
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
    if (!dest || !src) return E_INVALIDARG;
    if (dest == src) return S_OK;
    VARIANT copy = *src;
    if (!(src->vt & VT_BYREF)) {
        if (src->vt == VT_BSTR && src->bstrVal) {
            copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
            if (!copy.bstrVal) return E_OUTOFMEMORY;
        }
        if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal) src->punkVal->AddRef();
    }
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

namespace {

std::wstring localeText(LCID lcid, LCTYPE what, const wchar_t* fallback) {
    wchar_t buf[16] = {};
    if (GetLocaleInfoW(lcid, what, buf, 16) <= 0 || !buf[0]) return fallback;
    return buf;
}

bool isNumeric(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
    case VT_DATE: return true;
    default: return false;
    }
}

bool isIntegral(VARTYPE vt) { return isNumeric(vt) && vt != VT_R4 && vt != VT_R8 && vt != VT_DATE; }

// The value of a numeric variant, exactly for integers.
bool numberOf(const VARIANT& v, long double& out) {
    switch (v.vt) {
    case VT_EMPTY: out = 0; return true;
    case VT_I1: out = v.cVal; return true;
    case VT_UI1: out = v.bVal; return true;
    case VT_I2: out = v.iVal; return true;
    case VT_UI2: out = v.uiVal; return true;
    case VT_I4: out = v.lVal; return true;
    case VT_UI4: out = v.ulVal; return true;
    case VT_INT: out = v.intVal; return true;
    case VT_UINT: out = v.uintVal; return true;
    case VT_I8: out = static_cast<long double>(v.llVal); return true;
    case VT_UI8: out = static_cast<long double>(v.ullVal); return true;
    case VT_R4: out = v.fltVal; return true;
    case VT_R8: out = v.dblVal; return true;
    case VT_DATE: out = v.date; return true;
    case VT_BOOL: out = v.boolVal ? -1 : 0; return true;
    default: return false;
    }
}

// Parses a number written in the locale: blanks, sign, digits with group
// separators, decimal separator, digits, exponent. Nothing else may follow.
bool parseNumber(const std::wstring& text, LCID lcid, long double& out) {
    const std::wstring dec = localeText(lcid, LOCALE_SDECIMAL, L".");
    const std::wstring grp = localeText(lcid, LOCALE_STHOUSAND, L",");
    std::string plain;
    size_t i = 0, n = text.size();
    while (i < n && std::iswspace(text[i])) ++i;
    if (i < n && (text[i] == L'+' || text[i] == L'-')) plain += static_cast<char>(text[i++]);
    bool digits = false, fraction = false;
    while (i < n) {
        if (std::iswdigit(text[i])) {
            plain += static_cast<char>(text[i++]);
            digits = true;
        } else if (!fraction && digits && !grp.empty() && text.compare(i, grp.size(), grp) == 0 && i + grp.size() < n &&
                   std::iswdigit(text[i + grp.size()]) && dec != grp) {
            i += grp.size();
        } else if (!fraction && !dec.empty() && text.compare(i, dec.size(), dec) == 0) {
            plain += '.';
            i += dec.size();
            fraction = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < n && (text[i] == L'e' || text[i] == L'E')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < n && (text[j] == L'+' || text[j] == L'-')) exp += static_cast<char>(text[j++]);
        bool expDigits = false;
        while (j < n && std::iswdigit(text[j])) {
            exp += static_cast<char>(text[j++]);
            expDigits = true;
        }
        if (!expDigits) return false;
        plain += exp;
        i = j;
    }
    while (i < n && std::iswspace(text[i])) ++i;
    if (i != n) return false;
    char* end = nullptr;
    out = std::strtold(plain.c_str(), &end);
    return end && *end == 0;
}

std::wstring formatNumber(const VARIANT& v, LCID lcid, USHORT flags) {
    switch (v.vt) {
    case VT_BOOL:
        if (flags & VARIANT_ALPHABOOL) return v.boolVal ? L"True" : L"False";
        return v.boolVal ? L"-1" : L"0";
    case VT_R4:
    case VT_R8:
    case VT_DATE: {
        double d = v.vt == VT_R4 ? static_cast<double>(v.fltVal) : v.vt == VT_R8 ? v.dblVal : v.date;
        char buf[64];
        std::snprintf(buf, sizeof buf, v.vt == VT_R4 ? "%.7G" : "%.15G", d);
        std::wstring s;
        const std::wstring dec = localeText(lcid, LOCALE_SDECIMAL, L".");
        for (const char* p = buf; *p; ++p) {
            if (*p == '.') s += dec;
            else s += static_cast<wchar_t>(*p);
        }
        if (s == L"-0") s = L"0";
        return s;
    }
    case VT_I8: return std::to_wstring(v.llVal);
    case VT_UI8: return std::to_wstring(v.ullVal);
    default: {
        long double n = 0;
        numberOf(v, n);
        return std::to_wstring(static_cast<long long>(n));
    }
    }
}

// Stores a number into a variant of the given type; rounds half to even into integers.
HRESULT storeNumber(long double n, VARTYPE vt, VARIANT& out) {
    if (std::isnan(static_cast<double>(n)) && vt != VT_R8 && vt != VT_R4) return DISP_E_OVERFLOW;
    long double r = n;
    if (isIntegral(vt) && vt != VT_BOOL) {
        int mode = std::fegetround();
        std::fesetround(FE_TONEAREST);
        r = std::nearbyintl(n);
        std::fesetround(mode);
    }
    auto inRange = [&](long double lo, long double hi) { return r >= lo && r <= hi; };
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    switch (vt) {
    case VT_I1:
        if (!inRange(-128, 127)) return DISP_E_OVERFLOW;
        v.cVal = static_cast<char>(r);
        break;
    case VT_UI1:
        if (!inRange(0, 255)) return DISP_E_OVERFLOW;
        v.bVal = static_cast<BYTE>(r);
        break;
    case VT_I2:
        if (!inRange(-32768, 32767)) return DISP_E_OVERFLOW;
        v.iVal = static_cast<SHORT>(r);
        break;
    case VT_UI2:
        if (!inRange(0, 65535)) return DISP_E_OVERFLOW;
        v.uiVal = static_cast<USHORT>(r);
        break;
    case VT_I4:
    case VT_INT:
        if (!inRange(-2147483648.0L, 2147483647.0L)) return DISP_E_OVERFLOW;
        v.lVal = static_cast<LONG>(r);
        break;
    case VT_UI4:
    case VT_UINT:
        if (!inRange(0, 4294967295.0L)) return DISP_E_OVERFLOW;
        v.ulVal = static_cast<ULONG>(r);
        break;
    case VT_I8:
        if (!inRange(-9223372036854775808.0L, 9223372036854775807.0L)) return DISP_E_OVERFLOW;
        v.llVal = static_cast<LONGLONG>(r);
        break;
    case VT_UI8:
        if (!inRange(0, 18446744073709551615.0L)) return DISP_E_OVERFLOW;
        v.ullVal = static_cast<ULONGLONG>(r);
        break;
    case VT_R4:
        if (std::fabs(static_cast<double>(r)) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
        v.fltVal = static_cast<float>(r);
        break;
    case VT_R8: v.dblVal = static_cast<double>(r); break;
    case VT_DATE: v.date = static_cast<double>(r); break;
    case VT_BOOL: v.boolVal = r != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    default: return DISP_E_TYPEMISMATCH;
    }
    out = v;
    return S_OK;
}

} // namespace

HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* src, LCID lcid, USHORT flags, VARTYPE vt) {
    if (!dest || !src) return E_INVALIDARG;
    const VARIANT* from = src;
    if (from->vt == (VT_BYREF | VT_VARIANT)) {
        if (!from->pvarVal) return E_INVALIDARG;
        from = from->pvarVal;
    }
    if (from->vt == vt) return VariantCopy(dest, from);
    VARIANT result;
    VariantInit(&result);
    if (vt == VT_EMPTY) {
        // Clearing is always possible.
    } else if (vt == VT_NULL) {
        if (from->vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
        result.vt = VT_NULL;
    } else if (vt == VT_BSTR) {
        std::wstring text;
        if (from->vt == VT_EMPTY) text.clear();
        else if (isNumeric(from->vt)) text = formatNumber(*from, lcid, flags);
        else return DISP_E_TYPEMISMATCH;
        result.vt = VT_BSTR;
        result.bstrVal = SysAllocString(text.c_str());
    } else if (isNumeric(vt)) {
        long double n = 0;
        if (from->vt == VT_BSTR) {
            std::wstring text = from->bstrVal ? from->bstrVal : L"";
            if (vt == VT_BOOL && (_wcsicmp(text.c_str(), L"True") == 0 || _wcsicmp(text.c_str(), L"False") == 0))
                n = _wcsicmp(text.c_str(), L"True") == 0 ? -1 : 0;
            else if (!parseNumber(text, lcid, n)) return DISP_E_TYPEMISMATCH;
        } else if (!numberOf(*from, n)) {
            return DISP_E_TYPEMISMATCH;
        }
        HRESULT hr = storeNumber(n, vt, result);
        if (FAILED(hr)) return hr;
    } else if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
        if (from->vt == VT_EMPTY) {
            result.vt = vt;
            result.punkVal = nullptr;
        } else if (from->vt == VT_DISPATCH && vt == VT_UNKNOWN) {
            result.vt = VT_UNKNOWN;
            result.punkVal = from->pdispVal;
            if (result.punkVal) result.punkVal->AddRef();
        } else if (from->vt == VT_UNKNOWN && vt == VT_DISPATCH && from->punkVal) {
            void* p = nullptr;
            if (FAILED(from->punkVal->QueryInterface(IID_IDispatch, &p))) return DISP_E_TYPEMISMATCH;
            result.vt = VT_DISPATCH;
            result.pdispVal = static_cast<IDispatch*>(p);
        } else {
            return DISP_E_TYPEMISMATCH;
        }
    } else {
        return DISP_E_BADVARTYPE;
    }
    VariantClear(dest); // after the conversion: dest may be src
    *dest = result;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt) {
    return VariantChangeTypeEx(dest, src, LOCALE_USER_DEFAULT, flags, vt);
}
