// Number formats: their locale forms and the text a value shows under one.
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "XlModel.h"

namespace xlauto {

namespace {

// Swaps two characters outside quoted literals, escapes and [..] sections.
std::wstring swapInFormat(const std::wstring& text, wchar_t a, wchar_t toA, wchar_t b, wchar_t toB) {
    std::wstring out = text;
    bool quoted = false, bracket = false;
    for (size_t i = 0; i < out.size(); ++i) {
        wchar_t& c = out[i];
        if (quoted) {
            if (c == L'"') quoted = false;
            continue;
        }
        if (bracket) {
            if (c == L']') bracket = false;
            continue;
        }
        if (c == L'"') quoted = true;
        else if (c == L'[') bracket = true;
        else if (c == L'\\') ++i;
        else if (c == a) c = toA;
        else if (c == b) c = toB;
    }
    return out;
}

} // namespace

std::wstring formatToInvariant(const std::wstring& text, wchar_t decimal, wchar_t thousands) {
    if (decimal == L'.' || decimal == 0) return text;
    return swapInFormat(text, decimal, L'.', thousands, L',');
}

std::wstring formatToLocale(const std::wstring& text, wchar_t decimal, wchar_t thousands) {
    if (decimal == L'.' || decimal == 0) return text;
    return swapInFormat(text, L'.', decimal, L',', thousands);
}

std::wstring numberText(double v) {
    if (v == 0.0) return L"0";
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.15G", v);
    return buffer;
}

std::wstring displayText(const CellValue& v, const std::wstring& format) {
    switch (v.kind) {
    case CellValue::Empty: return std::wstring();
    case CellValue::Text:
    case CellValue::Error: return v.text;
    case CellValue::Bool: return v.number != 0.0 ? L"TRUE" : L"FALSE";
    case CellValue::Number: break;
    }
    std::wstring section = format.substr(0, format.find(L';'));
    if (section.empty() || sameText(section, L"General") || section == L"@") return numberText(v.number);
    // Literal text around the digit placeholders, the decimals, grouping and percent.
    std::wstring prefix, suffix;
    int decimals = 0;
    bool grouping = false, percent = false, seenDigit = false, afterPoint = false;
    bool quoted = false;
    for (size_t i = 0; i < section.size(); ++i) {
        const wchar_t c = section[i];
        std::wstring literal;
        if (quoted) {
            if (c == L'"') quoted = false;
            else literal = std::wstring(1, c);
        } else if (c == L'"') {
            quoted = true;
        } else if (c == L'\\' && i + 1 < section.size()) {
            literal = std::wstring(1, section[++i]);
        } else if (c == L'[') {
            const size_t end = section.find(L']', i);
            i = end == std::wstring::npos ? section.size() : end;
        } else if (c == L'0' || c == L'#' || c == L'?') {
            seenDigit = true;
            if (afterPoint) ++decimals;
        } else if (c == L'.' && !afterPoint) {
            afterPoint = true;
        } else if (c == L',' && seenDigit && !afterPoint) {
            grouping = true;
        } else if (c == L'%') {
            percent = true;
            literal = L"%";
        } else if (c == L'_' || c == L'*') {
            ++i; // spacing and fill characters take the next one
        } else {
            literal = std::wstring(1, c);
        }
        if (!literal.empty()) (seenDigit ? suffix : prefix) += literal;
    }
    if (!seenDigit) return prefix + suffix;
    double x = percent ? v.number * 100.0 : v.number;
    const double p = std::pow(10.0, decimals);
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.15g", std::fabs(x) * p);
    double scaled = std::round(std::wcstod(buffer, nullptr));
    std::swprintf(buffer, 64, L"%.*f", decimals, scaled / p);
    std::wstring digits = buffer;
    if (grouping) {
        const size_t point = digits.find(L'.');
        size_t end = point == std::wstring::npos ? digits.size() : point;
        for (size_t pos = end; pos > 3; pos -= 3) digits.insert(pos - 3, L",");
    }
    const bool negative = x < 0 && scaled != 0.0;
    return (negative ? L"-" : L"") + prefix + digits + suffix;
}

} // namespace xlauto
