// User locale and code-page conversions.
#include "kvwin/locale.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kvbase/codepage.h"

namespace {

struct LocaleData {
    const char* name;
    LANGID langId;
    const wchar_t* sname;
    const wchar_t* language; // localized
    const wchar_t* englishLanguage;
    const wchar_t* nativeLanguage;
    const wchar_t* abbrevLang;
    const wchar_t* country;
    const wchar_t* englishCountry;
    const wchar_t* abbrevCountry;
    const wchar_t* iso639;
    const wchar_t* iso3166;
    const wchar_t* list;
    const wchar_t* measure; // 0 metric, 1 US
    const wchar_t* decimal;
    const wchar_t* thousand;
    const wchar_t* grouping;
    const wchar_t* digits;
    const wchar_t* leadingZero;
    const wchar_t* negNumber;
    const wchar_t* currency;
    const wchar_t* intlSymbol;
    const wchar_t* monDecimal;
    const wchar_t* monThousand;
    const wchar_t* monGrouping;
    const wchar_t* currDigits;
    const wchar_t* iCurrency;
    const wchar_t* negCurr;
    const wchar_t* date;
    const wchar_t* time;
    const wchar_t* shortDate;
    const wchar_t* longDate;
    const wchar_t* timeFormat;
};

const LocaleData kLocales[] = {
    {"de-DE",    0x0407,     L"de-DE",      L"Deutsch (Deutschland)",
     L"German",  L"Deutsch", L"DEU",        L"Deutschland",
     L"Germany", L"DEU",     L"de",         L"DE",
     L";",       L"0",       L",",          L".",
     L"3;0",     L"2",       L"1",          L"1",
     L"\x20AC",  L"EUR",     L",",          L".",
     L"3;0",     L"2",       L"3",          L"8",
     L".",       L":",       L"dd.MM.yyyy", L"dddd, d. MMMM yyyy",
     L"HH:mm:ss"},
    {"en-US",
     0x0409,
     L"en-US",
     L"English (United States)",
     L"English",
     L"English",
     L"ENU",
     L"United States",
     L"United States",
     L"USA",
     L"en",
     L"US",
     L",",
     L"1",
     L".",
     L",",
     L"3;0",
     L"2",
     L"1",
     L"1",
     L"$",
     L"USD",
     L".",
     L",",
     L"3;0",
     L"2",
     L"0",
     L"0",
     L"/",
     L":",
     L"M/d/yyyy",
     L"dddd, MMMM d, yyyy",
     L"h:mm:ss tt"},
};

// KORVEX_LOCALE, read at every call; an unknown name counts as de-DE.
const LocaleData& userLocale() {
    const char* v = std::getenv("KORVEX_LOCALE");
    if (v)
        for (const auto& l : kLocales)
            if (strcasecmp(v, l.name) == 0) return l;
    return kLocales[0];
}

const LocaleData& localeOf(LCID lcid) {
    LANGID lang = static_cast<LANGID>(lcid & 0xFFFF);
    if (lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT || lcid == 0) return userLocale();
    for (const auto& l : kLocales)
        if (l.langId == lang) return l;
    if (PRIMARYLANGID(lang) == LANG_ENGLISH || lcid == LOCALE_INVARIANT) return kLocales[1];
    return kLocales[0];
}

const wchar_t* field(const LocaleData& l, LCTYPE type) {
    switch (type) {
    case LOCALE_SLANGUAGE: return l.language;
    case LOCALE_SENGLANGUAGE: return l.englishLanguage;
    case LOCALE_SNATIVELANGNAME: return l.nativeLanguage;
    case LOCALE_SABBREVLANGNAME: return l.abbrevLang;
    case LOCALE_SCOUNTRY: return l.country;
    case LOCALE_SENGCOUNTRY: return l.englishCountry;
    case LOCALE_SABBREVCTRYNAME: return l.abbrevCountry;
    case LOCALE_SISO639LANGNAME: return l.iso639;
    case LOCALE_SISO3166CTRYNAME: return l.iso3166;
    case LOCALE_SNAME: return l.sname;
    case LOCALE_SLIST: return l.list;
    case LOCALE_IMEASURE: return l.measure;
    case LOCALE_SDECIMAL: return l.decimal;
    case LOCALE_STHOUSAND: return l.thousand;
    case LOCALE_SGROUPING: return l.grouping;
    case LOCALE_IDIGITS: return l.digits;
    case LOCALE_ILZERO: return l.leadingZero;
    case LOCALE_INEGNUMBER: return l.negNumber;
    case LOCALE_SCURRENCY: return l.currency;
    case LOCALE_SINTLSYMBOL: return l.intlSymbol;
    case LOCALE_SMONDECIMALSEP: return l.monDecimal;
    case LOCALE_SMONTHOUSANDSEP: return l.monThousand;
    case LOCALE_SMONGROUPING: return l.monGrouping;
    case LOCALE_ICURRDIGITS: return l.currDigits;
    case LOCALE_ICURRENCY: return l.iCurrency;
    case LOCALE_INEGCURR: return l.negCurr;
    case LOCALE_SDATE: return l.date;
    case LOCALE_STIME: return l.time;
    case LOCALE_SSHORTDATE: return l.shortDate;
    case LOCALE_SLONGDATE: return l.longDate;
    case LOCALE_STIMEFORMAT: return l.timeFormat;
    case LOCALE_SPOSITIVESIGN: return L"";
    case LOCALE_SNEGATIVESIGN: return L"-";
    case LOCALE_IDEFAULTANSICODEPAGE: return L"1252";
    default: return nullptr;
    }
}

unsigned codePageOf(UINT cp) {
    switch (cp) {
    case CP_ACP:
    case CP_THREAD_ACP: return kv::kCodePageAnsi;
    case CP_OEMCP: return kv::kCodePageOem;
    default: return cp;
    }
}

} // namespace

int GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData) {
    const LocaleData& l = localeOf(Locale);
    LCTYPE type = LCType & ~static_cast<LCTYPE>(LOCALE_NOUSEROVERRIDE | LOCALE_RETURN_NUMBER);
    std::wstring value;
    if (type == LOCALE_ILANGUAGE) {
        wchar_t b[8];
        std::swprintf(b, 8, L"%04x", l.langId);
        value = b;
    } else {
        const wchar_t* f = field(l, type);
        if (!f) {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
        value = f;
    }
    if (LCType & LOCALE_RETURN_NUMBER) {
        // The number as a DWORD in the buffer (two wide characters on Windows; one here).
        DWORD n = type == LOCALE_ILANGUAGE ? l.langId : static_cast<DWORD>(std::wcstoul(value.c_str(), nullptr, 10));
        int need = static_cast<int>((sizeof(DWORD) + sizeof(wchar_t) - 1) / sizeof(wchar_t));
        if (cchData == 0) return need;
        if (!lpLCData || cchData < need) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(lpLCData, &n, sizeof n);
        return need;
    }
    int need = static_cast<int>(value.size() + 1);
    if (cchData == 0) return need;
    if (!lpLCData || cchData < need) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(lpLCData, value.c_str(), value.size() + 1);
    return need;
}

LANGID GetUserDefaultLangID() { return userLocale().langId; }
LANGID GetSystemDefaultLangID() { return userLocale().langId; }
LCID GetUserDefaultLCID() { return userLocale().langId; }
LCID GetSystemDefaultLCID() { return userLocale().langId; }
LCID GetThreadLocale() { return userLocale().langId; }
UINT GetACP() { return kv::kCodePageAnsi; }
UINT GetOEMCP() { return kv::kCodePageOem; }

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
    unsigned cp = codePageOf(CodePage);
    if (!lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0 || !kv::isKnownCodePage(cp)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = cbMultiByte < 0 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    std::wstring w = kv::decodeCodePage(cp, std::string(lpMultiByteStr, n));
    if (cp == kv::kCodePageUtf8 && (dwFlags & MB_ERR_INVALID_CHARS) && w.find(L'\xFFFD') != std::wstring::npos &&
        std::string(lpMultiByteStr, n).find("\xEF\xBF\xBD") == std::string::npos) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    if (cchWideChar == 0) return static_cast<int>(w.size());
    if (!lpWideCharStr || static_cast<size_t>(cchWideChar) < w.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(lpWideCharStr, w.data(), w.size());
    return static_cast<int>(w.size());
}

int WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
    unsigned cp = codePageOf(CodePage);
    if (!lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0 || !kv::isKnownCodePage(cp)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (cp == kv::kCodePageUtf8 && (lpDefaultChar || lpUsedDefaultChar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = cchWideChar < 0 ? std::wcslen(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
    bool used = false;
    std::string b = kv::encodeCodePage(cp, std::wstring(lpWideCharStr, n), lpDefaultChar ? *lpDefaultChar : '?', &used);
    if (lpUsedDefaultChar) *lpUsedDefaultChar = used ? TRUE : FALSE;
    if (cbMultiByte == 0) return static_cast<int>(b.size());
    if (!lpMultiByteStr || static_cast<size_t>(cbMultiByte) < b.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpMultiByteStr, b.data(), b.size());
    return static_cast<int>(b.size());
}

namespace {

// Digits of a number text rounded to `decimals`; false for a malformed text.
bool splitNumber(const wchar_t* text, UINT decimals, bool& negative, std::wstring& whole, std::wstring& fraction) {
    if (!text) return false;
    const wchar_t* p = text;
    negative = false;
    if (*p == L'-') {
        negative = true;
        ++p;
    }
    std::wstring w, f;
    while (*p >= L'0' && *p <= L'9') w += *p++;
    if (*p == L'.') {
        ++p;
        while (*p >= L'0' && *p <= L'9') f += *p++;
    }
    if (*p || (w.empty() && f.empty())) return false;
    if (f.size() > decimals) {
        bool up = f[decimals] >= L'5';
        f.resize(decimals);
        if (up) {
            // carry through the fraction into the whole part
            std::wstring all = w + f;
            int i = static_cast<int>(all.size()) - 1;
            while (i >= 0 && all[static_cast<size_t>(i)] == L'9') all[static_cast<size_t>(i--)] = L'0';
            if (i < 0) all.insert(all.begin(), L'1');
            else ++all[static_cast<size_t>(i)];
            w = all.substr(0, all.size() - f.size());
            f = all.substr(all.size() - f.size());
        }
    }
    while (f.size() < decimals) f += L'0';
    size_t nz = w.find_first_not_of(L'0');
    w = nz == std::wstring::npos ? std::wstring() : w.substr(nz);
    if (w.empty() && f.find_first_not_of(L'0') == std::wstring::npos) negative = false; // no "-0"
    whole = w;
    fraction = f;
    return true;
}

std::wstring grouped(const std::wstring& whole, UINT grouping, const wchar_t* sep) {
    if (grouping == 0 || whole.size() <= grouping) return whole;
    std::wstring out;
    size_t first = whole.size() % grouping;
    if (first == 0) first = grouping;
    out = whole.substr(0, first);
    for (size_t i = first; i < whole.size(); i += grouping)
        out += std::wstring(sep ? sep : L"") + whole.substr(i, grouping);
    return out;
}

std::wstring body(const std::wstring& whole, const std::wstring& fraction, UINT leadingZero, UINT grouping,
                  const wchar_t* thousand, const wchar_t* decimal) {
    std::wstring w = whole.empty() ? (leadingZero ? L"0" : L"") : grouped(whole, grouping, thousand);
    if (!fraction.empty()) w += std::wstring(decimal ? decimal : L".") + fraction;
    return w;
}

int deliver(const std::wstring& s, LPWSTR out, int cch) {
    int need = static_cast<int>(s.size() + 1);
    if (cch == 0) return need;
    if (!out || cch < need) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(out, s.c_str(), s.size() + 1);
    return need;
}

UINT groupingOf(const wchar_t* g) { return static_cast<UINT>(std::wcstoul(g, nullptr, 10)); }

} // namespace

int GetNumberFormatW(LCID Locale, DWORD dwFlags, LPCWSTR lpValue, const NUMBERFMTW* lpFormat, LPWSTR lpNumberStr,
                     int cchNumber) {
    if (lpFormat && (dwFlags & ~static_cast<DWORD>(LOCALE_NOUSEROVERRIDE))) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (cchNumber < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const LocaleData& l = localeOf(Locale);
    NUMBERFMTW f;
    if (lpFormat) {
        f = *lpFormat;
    } else {
        f = NUMBERFMTW{static_cast<UINT>(std::wcstoul(l.digits, nullptr, 10)),
                       static_cast<UINT>(std::wcstoul(l.leadingZero, nullptr, 10)),
                       groupingOf(l.grouping),
                       const_cast<LPWSTR>(l.decimal),
                       const_cast<LPWSTR>(l.thousand),
                       static_cast<UINT>(std::wcstoul(l.negNumber, nullptr, 10))};
    }
    bool neg;
    std::wstring whole, fraction;
    if (!splitNumber(lpValue, f.NumDigits, neg, whole, fraction) || f.NegativeOrder > 4) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring b = body(whole, fraction, f.LeadingZero, f.Grouping, f.lpThousandSep, f.lpDecimalSep);
    if (neg) {
        static const wchar_t* const forms[] = {L"(#)", L"-#", L"- #", L"#-", L"# -"};
        std::wstring form = forms[f.NegativeOrder];
        b = form.replace(form.find(L'#'), 1, b);
    }
    return deliver(b, lpNumberStr, cchNumber);
}

int GetCurrencyFormatW(LCID Locale, DWORD dwFlags, LPCWSTR lpValue, const CURRENCYFMTW* lpFormat, LPWSTR lpCurrencyStr,
                       int cchCurrency) {
    if (lpFormat && (dwFlags & ~static_cast<DWORD>(LOCALE_NOUSEROVERRIDE))) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (cchCurrency < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const LocaleData& l = localeOf(Locale);
    CURRENCYFMTW f;
    if (lpFormat) {
        f = *lpFormat;
    } else {
        f = CURRENCYFMTW{static_cast<UINT>(std::wcstoul(l.currDigits, nullptr, 10)),
                         static_cast<UINT>(std::wcstoul(l.leadingZero, nullptr, 10)),
                         groupingOf(l.monGrouping),
                         const_cast<LPWSTR>(l.monDecimal),
                         const_cast<LPWSTR>(l.monThousand),
                         static_cast<UINT>(std::wcstoul(l.negCurr, nullptr, 10)),
                         static_cast<UINT>(std::wcstoul(l.iCurrency, nullptr, 10)),
                         const_cast<LPWSTR>(l.currency)};
    }
    bool neg;
    std::wstring whole, fraction;
    if (!splitNumber(lpValue, f.NumDigits, neg, whole, fraction) || f.PositiveOrder > 3 || f.NegativeOrder > 15) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring num = body(whole, fraction, f.LeadingZero, f.Grouping, f.lpThousandSep, f.lpDecimalSep);
    std::wstring sym = f.lpCurrencySymbol ? f.lpCurrencySymbol : L"";
    static const wchar_t* const positive[] = {L"$#", L"#$", L"$ #", L"# $"};
    static const wchar_t* const negative[] = {L"($#)", L"-$#",  L"$-#",  L"$#-",  L"(#$)", L"-#$",  L"#-$",   L"#$-",
                                              L"-# $", L"-$ #", L"# $-", L"$ #-", L"$ -#", L"#- $", L"($ #)", L"(# $)"};
    std::wstring form = neg ? negative[f.NegativeOrder] : positive[f.PositiveOrder];
    if (sym.empty()) {
        // no symbol: no space to separate it either
        size_t p;
        while ((p = form.find(L"$ ")) != std::wstring::npos) form.erase(p + 1, 1);
        while ((p = form.find(L" $")) != std::wstring::npos) form.erase(p, 1);
    }
    std::wstring out;
    for (wchar_t c : form) {
        if (c == L'$') out += sym;
        else if (c == L'#') out += num;
        else out += c;
    }
    return deliver(out, lpCurrencyStr, cchCurrency);
}
