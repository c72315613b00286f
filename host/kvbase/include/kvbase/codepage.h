#pragma once
// Single-byte code pages and UTF-8 between bytes and 32-bit wide text.
// The ANSI code page of the stand-in is 1252 (GetACP), the OEM code page 850.
#include <string>

#include "kvbase/export.h"

namespace kv {

enum : unsigned {
    kCodePageAnsi = 1252,    // Western European (Windows)
    kCodePageLatin1 = 28591, // ISO 8859-1
    kCodePageUtf8 = 65001,
    kCodePageOem = 850, // Western European (DOS)
};

// True for the code pages the stand-in knows: 1252, 28591, 65001, 850.
KV_EXPORT bool isKnownCodePage(unsigned codePage);

// Bytes to wide text. Every byte of a single-byte page decodes to a character;
// invalid UTF-8 becomes U+FFFD.
KV_EXPORT std::wstring decodeCodePage(unsigned codePage, const std::string& bytes);

// Wide text to bytes. A character the page cannot represent becomes `replacement`
// ('?' unless the caller passes another); *usedReplacement tells whether that happened.
KV_EXPORT std::string encodeCodePage(unsigned codePage, const std::wstring& text, char replacement = '?',
                                     bool* usedReplacement = nullptr);

// One character of a single-byte page; -1 when it has no byte there.
KV_EXPORT int encodeCharSingleByte(unsigned codePage, wchar_t c);

} // namespace kv
