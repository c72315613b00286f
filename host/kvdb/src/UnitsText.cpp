/// \file Distances and angles as text in the working drawing's units.
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbUnitsText.h"
#include "kvdb/resbuf.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxPrecision = 8;

KvDbDatabase* working() {
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

int headerInt(const wchar_t* name, int fallback) {
    KvDbDatabase* db = working();
    std::wstring text;
    if (!db || db->getHeaderVar(name, text) != Korv::eOk || text.empty()) return fallback;
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    return end && *end == L'\0' ? static_cast<int>(value) : fallback;
}

int linearUnit(int unit) {
    if (unit != -1) return unit;
    KvDbDatabase* db = working();
    return db ? db->lunits() : 2;
}
int linearPrecision(int precision) {
    if (precision != -1) return precision;
    KvDbDatabase* db = working();
    return db ? db->luprec() : 4;
}

std::wstring fixed(double value, int precision) {
    wchar_t buffer[400];
    const int n = std::swprintf(buffer, 400, L"%.*f", precision, value);
    return n > 0 ? std::wstring(buffer, static_cast<size_t>(n)) : std::wstring();
}

// Whole inches and a fraction of denominator 2^precision, reduced.
std::wstring fraction(double inches, int precision, bool spaceBeforeFraction) {
    const long denominator = 1L << precision;
    long ticks = std::lround(inches * static_cast<double>(denominator));
    long whole = ticks / denominator;
    long numerator = ticks % denominator;
    long d = denominator;
    while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        d /= 2;
    }
    std::wstring text = std::to_wstring(whole);
    if (numerator != 0) {
        text += spaceBeforeFraction ? L" " : L"";
        text += std::to_wstring(numerator) + L"/" + std::to_wstring(d);
    }
    return text;
}

std::wstring feetAndInches(double magnitude, int unit, int precision) {
    double feet = std::floor(magnitude / 12.0);
    double inches = magnitude - feet * 12.0;
    std::wstring inchText;
    if (unit == 3) {
        inchText = fixed(inches, precision);
        if (std::wcstod(inchText.c_str(), nullptr) >= 12.0) {
            feet += 1.0;
            inchText = fixed(0.0, precision);
        }
    } else {
        const long denominator = 1L << precision;
        if (std::lround(inches * static_cast<double>(denominator)) >= 12 * denominator) {
            feet += 1.0;
            inches = 0.0;
        }
        inchText = fraction(inches, precision, true);
    }
    return fixed(feet, 0) + L"'-" + inchText + L"\"";
}

bool copyOut(const std::wstring& text, wchar_t* out, size_t size) {
    if (!out || size == 0) return false;
    if (text.size() + 1 > size) {
        out[0] = L'\0';
        return false;
    }
    std::wmemcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// A plain number using the whole text.
bool wholeNumber(const std::wstring& s, double& value) {
    if (s.empty()) return false;
    wchar_t* end = nullptr;
    const double v = std::wcstod(s.c_str(), &end);
    if (!end || *end != L'\0' || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Unsigned decimal number at position `i`; advances past it.
bool readNumber(const std::wstring& s, size_t& i, double& value) {
    const size_t start = i;
    while (i < s.size() && (std::iswdigit(static_cast<wint_t>(s[i])) || s[i] == L'.')) ++i;
    if (i == start) return false;
    std::wstring part = s.substr(start, i - start);
    return wholeNumber(part, value);
}

// Inches: "6", "6.5", "6 1/2", "1/2", each with an optional closing quote.
bool readInches(const std::wstring& s, size_t& i, double& inches) {
    double first = 0.0;
    if (!readNumber(s, i, first)) return false;
    inches = first;
    if (i < s.size() && s[i] == L'/') {
        ++i;
        double d = 0.0;
        if (!readNumber(s, i, d) || d == 0.0) return false;
        inches = first / d;
    } else if (i + 1 < s.size() && s[i] == L' ') {
        size_t j = i + 1;
        double n = 0.0, d = 0.0;
        if (readNumber(s, j, n) && j < s.size() && s[j] == L'/') {
            ++j;
            if (!readNumber(s, j, d) || d == 0.0) return false;
            inches += n / d;
            i = j;
        }
    }
    if (i < s.size() && s[i] == L'"') ++i;
    return true;
}

// Feet and inches ("1'-6 1/2\"", "1'", "6\"", "3 1/2") in inches.
bool feetInchText(const std::wstring& s, double& value) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && s[i] == L'-') {
        negative = true;
        ++i;
    }
    double feet = 0.0, inches = 0.0;
    const size_t quote = s.find(L'\'');
    if (quote != std::wstring::npos) {
        if (!readNumber(s, i, feet) || i != quote) return false;
        ++i;
        if (i < s.size() && s[i] == L'-') ++i;
        if (i < s.size() && !readInches(s, i, inches)) return false;
    } else if (!readInches(s, i, inches)) {
        return false;
    }
    if (i != s.size()) return false;
    value = (negative ? -1.0 : 1.0) * (feet * 12.0 + inches);
    return true;
}

double normalisedAngle(double radians) {
    double a = std::fmod(radians, 2.0 * kPi);
    if (a < 0) a += 2.0 * kPi;
    return a;
}

std::wstring dms(double degrees, int precision) {
    // Precision 0 whole degrees, 1-2 minutes, 3-4 seconds, above that decimals of seconds.
    const int secondDecimals = precision > 4 ? precision - 4 : 0;
    const double scale = std::pow(10.0, secondDecimals);
    const double step = precision == 0 ? 3600.0 : precision <= 2 ? 60.0 : 1.0 / scale;
    double total = std::round(degrees * 3600.0 / step) * step;
    const long d = static_cast<long>(std::floor(total / 3600.0 + 1e-9));
    total -= static_cast<double>(d) * 3600.0;
    const long m = static_cast<long>(std::floor(total / 60.0 + 1e-9));
    const double sec = std::max(0.0, total - static_cast<double>(m) * 60.0);
    std::wstring text = std::to_wstring(d) + L"d";
    if (precision == 0) return text;
    text += std::to_wstring(m) + L"'";
    if (precision <= 2) return text;
    return text + fixed(sec, secondDecimals) + L"\"";
}

bool dmsText(const std::wstring& s, double& degrees) {
    size_t i = 0;
    double d = 0.0, m = 0.0, sec = 0.0;
    if (!readNumber(s, i, d)) return false;
    if (i == s.size()) {
        degrees = d;
        return true;
    }
    if (s[i] != L'd' && s[i] != L'D') return false;
    ++i;
    if (i < s.size()) {
        if (!readNumber(s, i, m) || i >= s.size() || s[i] != L'\'') return false;
        ++i;
    }
    if (i < s.size()) {
        if (!readNumber(s, i, sec) || i >= s.size() || s[i] != L'"') return false;
        ++i;
    }
    if (i != s.size()) return false;
    degrees = d + m / 60.0 + sec / 3600.0;
    return true;
}

} // namespace

int kvdbRToS(double value, int unit, int precision, wchar_t* text, size_t size) {
    if (!text || size == 0) return RTERROR;
    unit = linearUnit(unit);
    precision = linearPrecision(precision);
    if (precision < 0 || precision > kMaxPrecision || unit < 1 || unit > 5 || !std::isfinite(value)) {
        text[0] = L'\0';
        return RTERROR;
    }
    std::wstring result;
    if (unit == 1) {
        wchar_t buffer[64];
        const int n = std::swprintf(buffer, 64, L"%.*E", precision, value);
        result.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    } else if (unit == 2) {
        result = fixed(value, precision);
    } else {
        const bool negative = value < 0;
        const double magnitude = std::fabs(value);
        result = unit == 5 ? fraction(magnitude, precision, true) : feetAndInches(magnitude, unit, precision);
        if (negative && result.find_first_not_of(L"0'-\" ") != std::wstring::npos) result = L"-" + result;
    }
    return copyOut(result, text, size) ? RTNORM : RTERROR;
}

int kvdbDisToF(const wchar_t* text, int unit, double* value) {
    if (!text || !value) return RTERROR;
    unit = linearUnit(unit);
    if (unit < 1 || unit > 5) return RTERROR;
    const std::wstring s = kv::trimmed(text);
    double result = 0.0;
    if (wholeNumber(s, result) || feetInchText(s, result)) {
        *value = result;
        return RTNORM;
    }
    return RTERROR;
}

int kvdbAngToS(double value, int unit, int precision, wchar_t* text, size_t size) {
    if (!text || size == 0) return RTERROR;
    if (unit == -1) unit = headerInt(L"AUNITS", 0);
    if (precision == -1) precision = headerInt(L"AUPREC", 0);
    if (precision < 0 || precision > kMaxPrecision || unit < 0 || unit > 3 || !std::isfinite(value)) {
        text[0] = L'\0';
        return RTERROR;
    }
    const double radians = normalisedAngle(value);
    const double degrees = radians * 180.0 / kPi;
    std::wstring result;
    switch (unit) {
    case 0: result = fixed(degrees, precision); break;
    case 1: result = dms(degrees, precision); break;
    case 2: result = fixed(radians * 200.0 / kPi, precision) + L"g"; break;
    default: result = fixed(radians, precision) + L"r"; break;
    }
    return copyOut(result, text, size) ? RTNORM : RTERROR;
}

int kvdbAngToF(const wchar_t* text, int unit, double* value) {
    if (!text || !value) return RTERROR;
    if (unit == -1) unit = headerInt(L"AUNITS", 0);
    if (unit < 0 || unit > 3) return RTERROR;
    std::wstring s = kv::trimmed(text);
    bool negative = false;
    if (!s.empty() && s[0] == L'-') {
        negative = true;
        s.erase(0, 1);
    }
    if (s.empty()) return RTERROR;
    double result = 0.0;
    const wchar_t last = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(s.back())));
    double number = 0.0;
    if (last == L'g' && wholeNumber(s.substr(0, s.size() - 1), number)) {
        result = number * kPi / 200.0;
    } else if (last == L'r' && wholeNumber(s.substr(0, s.size() - 1), number)) {
        result = number;
    } else if (wholeNumber(s, number)) {
        result = unit == 2 ? number * kPi / 200.0 : unit == 3 ? number : number * kPi / 180.0;
    } else if (dmsText(s, number)) {
        result = number * kPi / 180.0;
    } else {
        return RTERROR;
    }
    *value = negative ? -result : result;
    return RTNORM;
}
