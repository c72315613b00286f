#include "kvbase/codepage.h"

#include "kvbase/strings.h"

namespace kv {

namespace {

// 0x80..0x9F of code page 1252. The five unassigned bytes decode to the C1
// control of the same number, as the Windows conversion does.
const char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// 0x80..0xFF of code page 850.
const char16_t k850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

wchar_t decodeByte(unsigned cp, unsigned char b) {
    if (b < 0x80) return b;
    switch (cp) {
    case kCodePageAnsi: return b < 0xA0 ? static_cast<wchar_t>(k1252High[b - 0x80]) : b;
    case kCodePageOem: return static_cast<wchar_t>(k850High[b - 0x80]);
    default: return b; // 28591
    }
}

} // namespace

bool isKnownCodePage(unsigned cp) {
    return cp == kCodePageAnsi || cp == kCodePageLatin1 || cp == kCodePageUtf8 || cp == kCodePageOem;
}

int encodeCharSingleByte(unsigned cp, wchar_t c) {
    if (c >= 0 && c < 0x80) return static_cast<int>(c);
    switch (cp) {
    case kCodePageAnsi:
        if (c >= 0xA0 && c <= 0xFF) return static_cast<int>(c);
        for (int i = 0; i < 32; ++i)
            if (k1252High[i] == static_cast<char16_t>(c) && c < 0x10000) return 0x80 + i;
        return -1;
    case kCodePageOem:
        for (int i = 0; i < 128; ++i)
            if (k850High[i] == static_cast<char16_t>(c) && c < 0x10000) return 0x80 + i;
        return -1;
    case kCodePageLatin1: return c <= 0xFF ? static_cast<int>(c) : -1;
    default: return -1;
    }
}

std::wstring decodeCodePage(unsigned cp, const std::string& bytes) {
    if (cp == kCodePageUtf8) return fromUtf8(bytes);
    std::wstring out;
    out.reserve(bytes.size());
    for (char ch : bytes) out += decodeByte(cp, static_cast<unsigned char>(ch));
    return out;
}

std::string encodeCodePage(unsigned cp, const std::wstring& text, char replacement, bool* usedReplacement) {
    if (usedReplacement) *usedReplacement = false;
    if (cp == kCodePageUtf8) return toUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        int b = encodeCharSingleByte(cp, c);
        if (b < 0) {
            out += replacement;
            if (usedReplacement) *usedReplacement = true;
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

} // namespace kv
