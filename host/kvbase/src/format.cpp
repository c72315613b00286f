#include "kvbase/format.h"

namespace kv {

std::wstring translateFormat(const wchar_t* f) {
    std::wstring out;
    for (const wchar_t* p = f; *p; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        out += *p++;
        if (*p == L'%') {
            out += *p;
            continue;
        }
        // flags, width, precision
        while (*p && std::wcschr(L"-+ #0123456789.*", *p)) out += *p++;
        // length modifiers: drop the ones fmt does not need
        for (;;) {
            if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
                p += 3;
                continue;
            }
            if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
                p += 3;
                continue;
            }
            if (*p == L'I' || *p == L'l' || *p == L'h' || *p == L'L' || *p == L'z' || *p == L'j' || *p == L't') {
                ++p;
                continue;
            }
            break;
        }
        if (!*p) break;
        wchar_t conv = *p;
        if (conv == L'S') conv = L's'; // narrow string in a wide format: widened beforehand
        if (conv == L'C') conv = L'c';
        out += conv;
    }
    return out;
}

} // namespace kv
