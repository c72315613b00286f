#pragma once
// Text conversions. wchar_t is 32-bit here; UTF-16 exists only at file and wire
// boundaries, where these functions convert explicitly.
#include <string>

#include "kvbase/export.h"

namespace kv {

KV_EXPORT std::string toUtf8(const std::wstring& s);
KV_EXPORT std::string toUtf8(const wchar_t* s);
// Invalid UTF-8 sequences become U+FFFD.
KV_EXPORT std::wstring fromUtf8(const std::string& s);
KV_EXPORT std::u16string toUtf16(const std::wstring& s);
KV_EXPORT std::wstring fromUtf16(const std::u16string& s);
// The text without the white space (iswspace) at either end.
KV_EXPORT std::wstring trimmed(const std::wstring& s);

} // namespace kv
