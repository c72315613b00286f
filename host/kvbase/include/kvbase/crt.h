#pragma once
// MSVC run-time functions beyond compat.h: secure wide printf with Windows
// semantics ("%s" wide, "%S" narrow; CString arguments pass their text) and
// number-to-text conversions.
#include <cstddef>
#include <cstdint>

#include "kvbase/export.h"
#include "kvbase/vararg.h"

#ifndef _TRUNCATE
#define _TRUNCATE (static_cast<size_t>(-1))
#endif

// Returns the characters written; -1 and an empty buffer when they do not fit.
KV_EXPORT int kvSwprintfS(wchar_t* buffer, size_t size, const wchar_t* format, ...);
// count _TRUNCATE: cut to the buffer and return -1 when cut; otherwise at most
// count characters, -1 and an empty buffer when those do not fit.
KV_EXPORT int kvSnwprintfS(wchar_t* buffer, size_t size, size_t count, const wchar_t* format, ...);

template <typename... Args>
inline int swprintf_s(wchar_t* buffer, size_t size, const wchar_t* format, const Args&... args) {
    return kvSwprintfS(buffer, size, format, kvVarArgPass(args)...);
}
template <size_t N, typename... Args>
inline int swprintf_s(wchar_t (&buffer)[N], const wchar_t* format, const Args&... args) {
    return kvSwprintfS(buffer, N, format, kvVarArgPass(args)...);
}
template <typename... Args>
inline int _snwprintf_s(wchar_t* buffer, size_t size, size_t count, const wchar_t* format, const Args&... args) {
    return kvSnwprintfS(buffer, size, count, format, kvVarArgPass(args)...);
}
template <size_t N, typename... Args>
inline int _snwprintf_s(wchar_t (&buffer)[N], size_t count, const wchar_t* format, const Args&... args) {
    return kvSnwprintfS(buffer, N, count, format, kvVarArgPass(args)...);
}

// Number to text in radix 2..36 (lower-case letters, as MSVC); returns buffer.
KV_EXPORT wchar_t* _itow(int value, wchar_t* buffer, int radix);
KV_EXPORT wchar_t* _ltow(long value, wchar_t* buffer, int radix);
KV_EXPORT wchar_t* _i64tow(int64_t value, wchar_t* buffer, int radix);
KV_EXPORT wchar_t* _ui64tow(uint64_t value, wchar_t* buffer, int radix);
KV_EXPORT int _itow_s(int value, wchar_t* buffer, size_t size, int radix);
