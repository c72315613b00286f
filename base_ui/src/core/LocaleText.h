#pragma once
// A setting of the user's locale as text, read at each call (the user may
// change it while the host runs).
#include <vector>

#include "kvwin/locale.h"
#include "mfcx/CString.h"

namespace zeva::ui::detail {

/// The locale setting `type` of the user's default locale; empty when it cannot be read.
inline CString localeText(LCTYPE type) {
    const int size = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, nullptr, 0);
    if (size <= 0) return CString();
    std::vector<wchar_t> buffer(static_cast<size_t>(size) + 1, L'\0');
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer.data(), size) <= 0) return CString();
    return CString(buffer.data());
}

} // namespace zeva::ui::detail
