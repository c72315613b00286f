/// \file Static UI functions: locale numbers, drawing-unit texts, names,
/// ordering, help and the status bar.
#include "ZevaBaseUi/QzUiUtils.h"
#include "LocaleText.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbLimits.h"
#include "kvdb/KvDbUnitsText.h"
#include "kvdb/resbuf.h"
#include "kvwin/dialogs.h"
#include "kvwin/locale.h"
#include "kvwin/msgbox.h"
#include "kvwin/registry.h"
#include "kvwin/user.h"
#include "mfcx/CWnd.h"

namespace {

constexpr int kHostBufferSize = 500;

using zeva::ui::detail::localeText;

UINT localeNumber(LCTYPE type) { return static_cast<UINT>(_wtoi(localeText(type).GetString())); }

// "3;0" gives 3, "3;2;0" gives 32: the digits 1 to 9 in order, everything else skipped.
UINT grouping(LCTYPE type) {
    const CString text = localeText(type);
    UINT value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c >= L'1' && c <= L'9') value = value * 10 + static_cast<UINT>(c - L'0');
    }
    return value;
}

// The value with twenty decimals and without trailing zeros, as the format
// functions take it.
CString plainNumber(double value) {
    const int length = std::snprintf(nullptr, 0, "%.20f", value);
    if (length <= 0) return CString();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.20f", value);
    text.resize(static_cast<size_t>(length));
    while (!text.empty() && text.back() == '0') text.pop_back();
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

template <class Format>
CString formatWith(int (*call)(LCID, DWORD, LPCWSTR, const Format*, LPWSTR, int), const CString& number,
                   const Format& format) {
    const int size = call(LOCALE_USER_DEFAULT, 0, number.GetString(), &format, nullptr, 0);
    if (size <= 0) return CString();
    std::vector<wchar_t> buffer(static_cast<size_t>(size) + 1, L'\0');
    if (call(LOCALE_USER_DEFAULT, 0, number.GetString(), &format, buffer.data(), size) <= 0) return CString();
    return CString(buffer.data());
}

void removeAll(CString& text, const CString& part) {
    if (!part.IsEmpty()) text.Replace(part.GetString(), L"");
}

bool onlyDigits(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::iswdigit(static_cast<wint_t>(text[i]))) return false;
    return true;
}

// Name check: the thirteen characters no name may hold, in the order the message lists them.
constexpr const wchar_t* kForbiddenNameCharacters = L"/\\|:`\";,*=?<>";

struct NaturalParts {
    CString prefix, suffix;
    int number = 0;
};

NaturalParts splitAtLastNumber(const CString& text) {
    NaturalParts parts;
    int end = text.GetLength();
    while (end > 0 && !(text[end - 1] >= L'0' && text[end - 1] <= L'9')) --end;
    if (end == 0) {
        parts.suffix = text;
        return parts;
    }
    int start = end;
    while (start > 0 && text[start - 1] >= L'0' && text[start - 1] <= L'9') --start;
    parts.prefix = text.Left(start);
    parts.number = _wtoi(text.Mid(start, end - start).GetString());
    parts.suffix = text.Mid(end);
    return parts;
}

struct StatusBarTable {
    std::vector<CString> keys, texts;
};

StatusBarTable& statusBar() {
    static StatusBarTable table;
    return table;
}

void setShortVar(const wchar_t* name, short value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    (void)kvedSetVar(name, &rb);
}

} // namespace

bool QzUiUtils::distToString(const double& value, CString& text, int precision, int unit) {
    wchar_t buffer[kHostBufferSize] = {};
    if (kvdbRToS(value, unit, precision, buffer, kHostBufferSize) != RTNORM) return false;
    text = buffer;
    return true;
}

bool QzUiUtils::angToString(const double& value, CString& text) {
    wchar_t buffer[kHostBufferSize] = {};
    if (kvdbAngToS(value, -1, -1, buffer, kHostBufferSize) != RTNORM) return false;
    text = buffer;
    return true;
}

bool QzUiUtils::stringToDist(const CString& text, double& value, int unit) {
    double result = 0.0;
    if (kvdbDisToF(text.GetString(), unit, &result) != RTNORM) return false;
    value = result;
    return true;
}

bool QzUiUtils::stringToHeight(const CString& text, double& value, int unit) {
    double height = 0.0;
    if (!stringToDist(text, height, unit) || !kvdb::isDrawingCoordinate(height)) return false;
    value = height;
    return true;
}

bool QzUiUtils::stringToAng(const CString& text, double& value) {
    double result = 0.0;
    if (kvdbAngToF(text.GetString(), -1, &result) != RTNORM) return false;
    value = result;
    return true;
}

CString QzUiUtils::doubleToString(const double& value) { return doubleToString(plainNumber(value)); }

namespace {

// The plain number in the locale's number format with `digits` decimals.
CString localeNumberText(const CString& number, UINT digits) {
    CString decimal = localeText(LOCALE_SDECIMAL);
    CString thousand = localeText(LOCALE_STHOUSAND);
    NUMBERFMTW format{};
    format.NumDigits = digits;
    format.LeadingZero = localeNumber(LOCALE_ILZERO);
    format.Grouping = grouping(LOCALE_SGROUPING);
    format.lpDecimalSep = decimal.GetBuffer();
    format.lpThousandSep = thousand.GetBuffer();
    format.NegativeOrder = localeNumber(LOCALE_INEGNUMBER);
    CString result = formatWith(&::GetNumberFormatW, number, format);
    decimal.ReleaseBuffer();
    thousand.ReleaseBuffer();
    return result;
}

} // namespace

CString QzUiUtils::doubleToString(const CString& number) {
    return localeNumberText(number, localeNumber(LOCALE_IDIGITS));
}

CString QzUiUtils::currencyToString(const double& value, bool withSymbol) {
    return currencyToString(plainNumber(value), withSymbol);
}

CString QzUiUtils::currencyToString(const CString& number, bool withSymbol) {
    CString decimal = localeText(LOCALE_SMONDECIMALSEP);
    CString thousand = localeText(LOCALE_SMONTHOUSANDSEP);
    CString symbol = withSymbol ? localeText(LOCALE_SCURRENCY) : CString();
    CURRENCYFMTW format{};
    format.NumDigits = localeNumber(LOCALE_ICURRDIGITS);
    format.LeadingZero = localeNumber(LOCALE_ILZERO);
    format.Grouping = grouping(LOCALE_SMONGROUPING);
    format.lpDecimalSep = decimal.GetBuffer();
    format.lpThousandSep = thousand.GetBuffer();
    format.NegativeOrder = localeNumber(LOCALE_INEGCURR);
    format.PositiveOrder = localeNumber(LOCALE_ICURRENCY);
    format.lpCurrencySymbol = symbol.GetBuffer();
    CString result = formatWith(&::GetCurrencyFormatW, number, format);
    decimal.ReleaseBuffer();
    thousand.ReleaseBuffer();
    symbol.ReleaseBuffer();
    return result;
}

double QzUiUtils::stringToDouble(const CString& text) {
    CString number = text;
    removeAll(number, localeText(LOCALE_STHOUSAND));
    // A German "2,75" must not read as 2.
    const CString decimal = localeText(LOCALE_SDECIMAL);
    if (!decimal.IsEmpty() && decimal != L".") number.Replace(decimal.GetString(), L".");
    return _wtof(number.GetString());
}

double QzUiUtils::currencyToDouble(const CString& text) {
    CString number = text;
    removeAll(number, localeText(LOCALE_SCURRENCY));
    removeAll(number, localeText(LOCALE_SMONTHOUSANDSEP));
    const CString decimal = localeText(LOCALE_SMONDECIMALSEP);
    if (!decimal.IsEmpty()) number.Replace(decimal.GetString(), L".");
    return _wtof(number.GetString());
}

bool QzUiUtils::isDoubleForLocale(const CString& text) {
    CString number = text;
    removeAll(number, localeText(LOCALE_STHOUSAND));
    removeAll(number, localeText(LOCALE_SDECIMAL));
    return onlyDigits(number);
}

CString QzUiUtils::fixedToString(const double& value, int decimals) {
    CString plain;
    (void)round(decimals, value, plain, false); // cannot fail
    const CString result = localeNumberText(plain, static_cast<UINT>(decimals > 0 ? decimals : 0));
    return result.IsEmpty() ? plain : result;
}

namespace {

bool allDigits(const std::wstring& text) {
    if (text.empty()) return false;
    for (const wchar_t c : text)
        if (c < L'0' || c > L'9') return false;
    return true;
}

// The digits of a whole part, either plain or grouped by `separator` in threes after a
// leading group of one to three; empty for anything else.
std::wstring wholeDigits(const std::wstring& text, const std::wstring& separator) {
    if (separator.empty() || text.find(separator) == std::wstring::npos) return allDigits(text) ? text : L"";
    std::wstring digits;
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t end = text.find(separator, start);
        const std::wstring group = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!allDigits(group) || group.size() > 3 || (!first && group.size() != 3)) return L"";
        digits += group;
        if (end == std::wstring::npos) return digits;
        start = end + separator.size();
    }
}

} // namespace

bool QzUiUtils::readFixed(const CString& text, double& value) {
    CString trimmed = text;
    trimmed.Trim();
    const std::wstring typed(trimmed.GetString());
    const std::wstring decimal(localeText(LOCALE_SDECIMAL).GetString());
    const std::wstring thousand(localeText(LOCALE_STHOUSAND).GetString());
    std::wstring whole = typed, fraction;
    bool hasFraction = false;
    size_t point = decimal.empty() ? std::wstring::npos : typed.find(decimal);
    size_t pointLength = decimal.size();
    if (point == std::wstring::npos && decimal != L"." && wholeDigits(typed, thousand).empty()) {
        point = typed.find(L'.');
        pointLength = 1;
    }
    if (point != std::wstring::npos) {
        whole = typed.substr(0, point);
        fraction = typed.substr(point + pointLength);
        hasFraction = true;
    }
    std::wstring digits = whole.empty() && hasFraction ? L"0" : wholeDigits(whole, thousand);
    if (digits.empty() || (hasFraction && !allDigits(fraction))) return false;
    if (hasFraction) digits += L"." + fraction;
    value = std::wcstod(digits.c_str(), nullptr);
    return true;
}

bool QzUiUtils::isIntForLocale(const CString& text) {
    CString number = text;
    removeAll(number, localeText(LOCALE_STHOUSAND));
    return onlyDigits(number);
}

double QzUiUtils::storedNumber(double value) { return QzDbUtils::shownValue(value, 9); }

Korv::ErrorStatus QzUiUtils::formatPattern(const double& decimals, CString& pattern) {
    pattern = L"0";
    if (decimals > 0) {
        pattern += localeText(LOCALE_SDECIMAL);
        for (int count = 0; count < decimals; ++count) pattern += L"0";
    }
    return Korv::eOk;
}

int QzUiUtils::countDecimals(double value) {
    char text[512];
    const int length = std::snprintf(text, sizeof text, "%f", value);
    if (length <= 0 || length >= static_cast<int>(sizeof text)) return 0;
    std::string s(text, static_cast<size_t>(length));
    const size_t point = s.find('.');
    if (point == std::string::npos) return 0;
    std::string decimals = s.substr(point + 1);
    const size_t zeros = decimals.find("000000");
    if (zeros != std::string::npos) {
        decimals.resize(zeros);
    } else {
        while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    }
    return static_cast<int>(decimals.size());
}

bool QzUiUtils::round(const double& decimals, const double& value, CString& text, bool localized) {
    const int n = static_cast<int>(decimals);
    const double factor = std::pow(10.0, n + 1);
    double product = value * factor;
    product = product < 1e18 ? std::trunc(product) : std::floor(product);
    const double quotient = product / factor;
    const int length = std::snprintf(nullptr, 0, "%.*f", n, quotient);
    std::string formatted(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0) std::snprintf(formatted.data(), formatted.size(), "%.*f", n, quotient);
    formatted.resize(length > 0 ? static_cast<size_t>(length) : 0);
    CString result(std::wstring(formatted.begin(), formatted.end()).c_str());
    result.Replace(L',', L'.');
    if (localized) {
        const CString decimal = localeText(LOCALE_SDECIMAL);
        if (!decimal.IsEmpty()) {
            result.Replace(L'.', decimal[0]);
            result.Replace(L',', decimal[0]);
        }
    }
    text = result;
    return true;
}

bool QzUiUtils::round(const double& decimals, const double& value, QelRmCString& text, bool localized) {
    text.Empty();
    CString result;
    const bool done = round(decimals, value, result, localized);
    text = result;
    return done;
}

bool QzUiUtils::fuzzeq(double a, double b) { return std::fabs(a - b) <= 1e-6; }

bool QzUiUtils::checkValidName(CWnd* parent, CString& name, bool showMessage) {
    const CString passed = name;
    name.Trim();
    CString message;
    if (name.FindOneOf(kForbiddenNameCharacters) >= 0) {
        message = zeva::ui::text(10650) + kForbiddenNameCharacters;
    } else if (passed.IsEmpty()) {
        message = zeva::ui::text(10651);
    } else if (passed != name) {
        message = zeva::ui::text(10452);
    } else {
        return true;
    }
    if (showMessage) {
        HWND owner = parent ? parent->GetSafeHwnd() : nullptr;
        ::MessageBoxW(owner, message.GetString(), zeva::ui::text(zeva::ui::kTextCaption).GetString(),
                      MB_OK | MB_ICONWARNING);
    }
    return false;
}

QelRmCString QzUiUtils::createAllrightId(CString base, int number) {
    if (number <= 0) return QelRmCString();
    CString digits;
    digits.Format(L"%010d", number);
    return QelRmCString(CString(L"0000") + base + digits);
}

CString QzUiUtils::formatStr4QelUiPr(CString text) {
    text.Remove(L' ');
    text.Remove(L'_');
    return text;
}

int QzUiUtils::stringCmp(CString left, CString right) {
    const NaturalParts l = splitAtLastNumber(left);
    const NaturalParts r = splitAtLastNumber(right);
    if (l.prefix != r.prefix) return l.prefix.Compare(r.prefix.GetString());
    if (l.suffix != r.suffix) return l.suffix.Compare(r.suffix.GetString());
    if (l.number < r.number) return -1;
    return l.number == r.number ? 0 : 1;
}

void QzUiUtils::order(QzArray<CString>& list) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (INT_PTR i = 0; i + 1 < list.GetSize(); ++i) {
            if (list[i].CompareNoCase(list[i + 1].GetString()) > 0) {
                const CString first = list[i];
                list[i] = list[i + 1];
                list[i + 1] = first;
                swapped = true;
            }
        }
    }
}

CString& QzUiUtils::getMultipleSelectionString() {
    static CString text;
    if (text.IsEmpty()) text = zeva::ui::text(10571);
    return text;
}

QelRmCString QzUiUtils::getHelpFileNameBase() { return QelRmCString(zeva::ui::text(10674)); }
QelRmCString QzUiUtils::getHelpFileNameUtilities() { return QelRmCString(zeva::ui::text(10675)); }
QelRmCString QzUiUtils::getHelpFileNameAreasQuantitiesGaeb() { return QelRmCString(zeva::ui::text(10676)); }
QelRmCString QzUiUtils::getHelpFileNameWorkingPlans() { return QelRmCString(zeva::ui::text(10678)); }
QelRmCString QzUiUtils::getHelpFileNameRoof() { return QelRmCString(zeva::ui::text(10679)); }

bool QzUiUtils::doHelp(const CString& /*topic*/, unsigned long contextId, HWND window) {
    const CString path = ZevaDbApp::helpPath() + getHelpFileNameBase();
    return ::HtmlHelpW(window, path.GetString(), 15 /* HH_HELP_CONTEXT */, contextId) != nullptr;
}

void QzUiUtils::useKorvHelp(unsigned long value) {
    HKEY profile = QzRegistry_::openCurrentProfileRegistryKey(KEY_READ | KEY_WRITE);
    if (!profile) return;
    HKEY general = nullptr;
    if (::RegOpenKeyExW(profile, L"General", 0, KEY_WRITE, &general) == ERROR_SUCCESS) {
        const DWORD data = static_cast<DWORD>(value);
        ::RegSetValueExW(general, L"UseKorvHelpFile", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
        ::RegCloseKey(general);
    }
    ::RegCloseKey(profile);
}

void QzUiUtils::initCommand() {
    setShortVar(L"CMDECHO", 0);
    setShortVar(L"MENUECHO", 3);
}

bool QzUiUtils::setStatusBarString(const CString& key, const CString& text) {
    StatusBarTable& table = statusBar();
    size_t index = 0;
    while (index < table.keys.size() && table.keys[index] != key) ++index;
    if (index == table.keys.size()) {
        table.keys.push_back(key);
        table.texts.push_back(text);
    }
    table.texts[index] = text;
    refreshStatusBar();
    return true;
}

void QzUiUtils::refreshStatusBar() {
    const StatusBarTable& table = statusBar();
    CString joined;
    for (size_t i = 0; i < table.texts.size(); ++i) {
        if (i > 0) joined += L" - ";
        joined += table.texts[i];
    }
    resbuf current{};
    CString shown;
    if (kvedGetVar(L"MODEMACRO", &current) == RTNORM && current.restype == RTSTR && current.resval.rstring) {
        shown = current.resval.rstring;
        kvutDelString(current.resval.rstring);
    }
    if (shown == joined) return;
    resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<wchar_t*>(joined.GetString());
    (void)kvedSetVar(L"MODEMACRO", &value);
}

void QzUiUtils::bringControlOnTop(CWnd*, int, int) {}
void QzUiUtils::bringControlOnTopOfControl(CWnd*, int, int) {}

unsigned QzUiUtils::getMouseWheelScrollLines() {
    constexpr unsigned kDefaultLines = 3;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return kDefaultLines;
    wchar_t buffer[32] = {};
    DWORD type = 0;
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    const LSTATUS status =
        RegQueryValueExW(key, L"WheelScrollLines", nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return kDefaultLines;
    wchar_t* end = nullptr;
    const long value = std::wcstol(buffer, &end, 10);
    if (end == buffer) return kDefaultLines;
    // "-1" is the one-screen-per-notch setting, which arrives as 0xFFFFFFFF.
    return static_cast<unsigned>(value);
}
