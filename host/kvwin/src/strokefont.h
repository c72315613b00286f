#pragma once
// The built-in stroke font: each glyph is a few strokes on a 4 x 6 grid
// (x 0..4, y 0 = cap and ascender line, 2 = x-height, 6 = base line,
// 8 = descender). Accented Latin-1 letters draw their base letter; other
// characters a box.
// Every character advances 0.6 x the cell height.
#include <cmath>
#include <string>

#include "kvwin/headless.h"

namespace kvwin::detail {

inline const char* strokeGlyph(wchar_t c) {
    switch (c) {
    case L'A': return "0620 2046 1434";
    case L'B': return "0600 0030 3041 4142 4233 3303 3344 4445 4536 3606";
    case L'C': return "4131 3010 1001 0105 0516 1636 3645";
    case L'D': return "0600 0030 3041 4145 4536 3606";
    case L'E': return "4000 0006 0646 0333";
    case L'F': return "4000 0006 0333";
    case L'G': return "4131 3010 1001 0105 0516 1636 3645 4543 4323";
    case L'H': return "0006 4046 0343";
    case L'I': return "1030 2026 1636";
    case L'J': return "4045 4536 3616 1605";
    case L'K': return "0006 0340 0346";
    case L'L': return "0006 0646";
    case L'M': return "0600 0023 2340 4046";
    case L'N': return "0600 0046 4640";
    case L'O': return "1030 3041 4145 4536 3616 1605 0501 0110";
    case L'P': return "0600 0030 3041 4142 4233 3303";
    case L'Q': return "1030 3041 4145 4536 3616 1605 0501 0110 2446";
    case L'R': return "0600 0030 3041 4142 4233 3303 2346";
    case L'S': return "4131 3010 1001 0102 0213 1333 3344 4445 4536 3616 1605";
    case L'T': return "0040 2026";
    case L'U': return "0005 0516 1636 3645 4540";
    case L'V': return "0026 2640";
    case L'W': return "0016 1623 2336 3640";
    case L'X': return "0046 4006";
    case L'Y': return "0023 2340 2326";
    case L'Z': return "0040 4006 0646";
    case L'a': return "1232 3236 3414 1405 0516 1636";
    case L'b': return "0006 0636 3645 4543 4332 3202";
    case L'c': return "4232 3212 1203 0305 0516 1646";
    case L'd': return "4046 4616 1605 0503 0312 1242";
    case L'e': return "0444 4443 4332 3212 1203 0305 0516 1646";
    case L'f': return "3020 2011 1116 0232";
    case L'g': return "4212 1203 0304 0415 1545 4247 4738 3818";
    case L'h': return "0006 0332 3243 4346";
    case L'i': return "2226 2021";
    case L'j': return "3031 3237 3726 2615";
    case L'k': return "0006 0442 0446";
    case L'l': return "1015 1526";
    case L'm': return "0206 0312 1222 2226 2232 3243 4346";
    case L'n': return "0206 0312 1232 3243 4346";
    case L'o': return "1232 3243 4345 4536 3616 1605 0503 0312";
    case L'p': return "0208 0332 3243 4345 4536 3606";
    case L'q': return "4248 4212 1203 0305 0516 1646";
    case L'r': return "0206 0312 1232 3243";
    case L's': return "4212 1203 0314 1434 3445 4506";
    case L't': return "1015 1526 2636 0232";
    case L'u': return "0205 0516 1636 3645 4246";
    case L'v': return "0226 2642";
    case L'w': return "0216 1623 2336 3642";
    case L'x': return "0246 4206";
    case L'y': return "0224 4218";
    case L'z': return "0242 4206 0646";
    case L'0': return "1030 3041 4145 4536 3616 1605 0501 0110 0541";
    case L'1': return "1120 2026 1636";
    case L'2': return "0110 1030 3041 4142 4206 0646";
    case L'3': return "0110 1030 3041 4142 4233 3313 3344 4445 4536 3616 1605";
    case L'4': return "3004 0444 3036";
    case L'5': return "4000 0003 0333 3344 4445 4536 3606";
    case L'6': return "3110 1001 0105 0516 1636 3645 4544 4433 3303";
    case L'7': return "0040 4016";
    case L'8': return "1030 3041 4142 4233 3313 1302 0201 0110 1304 0405 0516 1636 3645 4544 4433";
    case L'9': return "4303 0302 0201 0110 1030 3041 4145 4536 3616";
    case L'.': return "2526 2526";
    case L',': return "2527 2717";
    case L':': return "2222 2525";
    case L';': return "2222 2527";
    case L'-': return "1333";
    case L'+': return "1333 2224";
    case L'_': return "0646";
    case L'/': return "0640";
    case L'\\': return "0046";
    case L'(': return "3012 1214 1436";
    case L')': return "1032 3234 3416";
    case L'=': return "1232 1434";
    case L'!': return "2024 2626";
    case L'?': return "0110 1030 3041 4142 4223 2324 2626";
    case L'%': return "0640 0011 3546";
    case L'*': return "2224 1335 1533";
    case L'"': return "1011 3031";
    case L'\'': return "2021";
    case L'<': return "3013 1336";
    case L'>': return "1033 3316";
    case L'[': return "3010 1016 1636";
    case L']': return "1030 3036 3616";
    case L'#': return "1016 3036 0242 0444";
    case L'&': return "4616 1605 0504 0431 3120 2010 1001 0146";
    case L'@': return "3323 2324 2434 3442 4231 3111 1102 0205 0516 1646";
    case L'|': return "2026";
    case L'\u00DF': return "0601 0110 1030 3041 4142 4223 2344 4445 4536 3626";
    case L'\u00B0': return "1020 2021 2111 1110";
    case L'\u20AC': return "4131 3010 1001 0105 0516 1636 3645 0232 0434";
    default: return nullptr;
    }
}

// Calls stroke(x0, y0, x1, y1) in pixels relative to the text origin (top left).
template <typename Stroke>
void drawStrokeText(const std::wstring& text, int height, Stroke stroke) {
    height = std::abs(height);
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L' ' || c == L'\t') continue;
        int x0 = kvwin::textWidth(text.substr(0, i), height);
        int x1 = kvwin::textWidth(text.substr(0, i + 1), height);
        double left = x0 + 0.1 * (x1 - x0), width = 0.7 * (x1 - x0);
        double top = 0.1 * height, capH = 0.65 * height;  // the descender (8) ends inside the cell
        // Accented letters of Latin-1 without a glyph of their own take their base letter.
        static const wchar_t* accented = L"AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";
        wchar_t g = c;
        if (!strokeGlyph(c) && c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) g = accented[c - 0xC0];
        auto X = [&](int gx) { return static_cast<int>(std::lround(left + gx * width / 4.0)); };
        auto Y = [&](int gy) { return static_cast<int>(std::lround(top + gy * capH / 6.0)); };
        const char* s = strokeGlyph(g);
        if (!s) {
            stroke(X(0), Y(0), X(4), Y(0));
            stroke(X(4), Y(0), X(4), Y(6));
            stroke(X(4), Y(6), X(0), Y(6));
            stroke(X(0), Y(6), X(0), Y(0));
            continue;
        }
        for (const char* p = s; p[0] && p[1] && p[2] && p[3];) {
            stroke(X(p[0] - '0'), Y(p[1] - '0'), X(p[2] - '0'), Y(p[3] - '0'));
            p += 4;
            if (*p == ' ') ++p;
        }
    }
}

} // namespace kvwin::detail
