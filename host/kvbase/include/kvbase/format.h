#pragma once
// printf-style formatting with Windows semantics: in a wide format "%s" takes
// a wide string (as MSVC's swprintf does, unlike glibc). Numbers always use "."
// as the decimal separator, whatever the user locale says.
#include <string>
#include <type_traits>

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include "kvbase/export.h"
#include "kvbase/strings.h"

namespace kv {

// Rewrites MSVC-only conversion specifiers (%S, %I64d, %I32d, %ls, %hs ...) into
// the forms fmt understands. Narrow string arguments are widened by the caller.
KV_EXPORT std::wstring translateFormat(const wchar_t* fmt);

namespace detail {
template <typename T>
decltype(auto) widenArg(T&& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_array_v<std::remove_reference_t<T>>) {
        // string literals and character arrays: never null
        if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) return fromUtf8(std::string(v));
        else return static_cast<const std::remove_extent_t<std::remove_reference_t<T>>*>(v);
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return fromUtf8(v ? v : "");
    } else if constexpr (std::is_same_v<D, std::string>) {
        return fromUtf8(v);
    } else if constexpr (std::is_same_v<D, wchar_t*> || std::is_same_v<D, const wchar_t*>) {
        return static_cast<const wchar_t*>(v ? v : L"(null)");
    } else if constexpr (std::is_enum_v<D>) {
        return static_cast<std::underlying_type_t<D>>(v);
    } else {
        return std::forward<T>(v);
    }
}
} // namespace detail

template <typename... Args>
std::wstring format(const wchar_t* fmtText, Args&&... args) {
    if (!fmtText) return std::wstring();
    std::wstring f = translateFormat(fmtText);
    try {
        return fmt::sprintf(f, detail::widenArg(std::forward<Args>(args))...);
    } catch (const fmt::format_error&) {
        // A format that does not match its arguments yields the raw format text
        // instead of undefined behaviour.
        return f;
    }
}

template <typename... Args>
std::string formatUtf8(const wchar_t* fmtText, Args&&... args) {
    return toUtf8(format(fmtText, std::forward<Args>(args)...));
}

} // namespace kv
