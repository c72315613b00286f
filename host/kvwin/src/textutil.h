#pragma once
// Text helpers the file, profile, module and dialog parts share.
#include <cwctype>
#include <string>

namespace kvwin::detail {

// The text without blanks, tabs and carriage returns at either end: how the
// line-based files (profiles, dialog templates) are read.
inline std::wstring trim(const std::wstring& s) {
    size_t a = s.find_first_not_of(L" \t\r");
    if (a == std::wstring::npos) return std::wstring();
    size_t b = s.find_last_not_of(L" \t\r");
    return s.substr(a, b - a + 1);
}

inline std::wstring lowerW(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}

} // namespace kvwin::detail
