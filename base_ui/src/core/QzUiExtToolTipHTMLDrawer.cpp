/// \file The rich-tooltip drawer: vocabularies, markup and style parsing, and
/// the line layout of text, rules, breaks and tabs.
#include "ZevaBaseUi/QzUiExtToolTipHTMLDrawer.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "kvwin/user.h"

namespace {

const wchar_t* const kStyleSheet = L"body {font-size: 10pt; color:black; font-family:Verdana}\r\n"
                                   L"p {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
                                   L"h1 {font-size: 14pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
                                   L"h2 {font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
                                   L"h3 {font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold}\r\n"
                                   L"h4 {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
                                   L"h5 {font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
                                   L"h6 {font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal}\r\n"
                                   L"pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}\r\n"
                                   L"code {color:#990000; font-family:Arial}\r\n"
                                   L"sub {font-size:65%; vertical-align:bottom}\r\n"
                                   L"sup {font-size:65%; vertical-align:top}\r\n"
                                   L"big {font-size:125%}\r\n"
                                   L"small {font-size:75%}\r\n"
                                   L".cpp-comment {color:green; font-style:italic}\r\n";

bool isNameStart(wchar_t c) { return std::iswalnum(c) != 0 || c == L'.'; }

std::wstring lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

int countSpaces(const std::wstring& s) { return static_cast<int>(std::count(s.begin(), s.end(), L' ')); }

// Skips to the next letter, digit or "." and reads a name up to one of `stops`
// (empty at the end of the text).
std::wstring readName(const std::wstring& t, size_t& i, const wchar_t* stops) {
    while (i < t.size() && !isNameStart(t[i])) ++i;
    const size_t start = i;
    while (i < t.size() && std::wcschr(stops, t[i]) == nullptr) ++i;
    return t.substr(start, i - start);
}

// A value starting at `i`: one that starts with a character of `quotes` runs to
// the same quote (quotes removed), any other up to `end` (or the end).
std::wstring readValue(const std::wstring& t, size_t& i, const wchar_t* quotes, wchar_t end) {
    const size_t n = t.size();
    if (i < n && std::wcschr(quotes, t[i]) != nullptr) {
        const size_t close = t.find(t[i], i + 1);
        std::wstring v = t.substr(i + 1, close == std::wstring::npos ? std::wstring::npos : close - i - 1);
        i = close == std::wstring::npos ? n : close + 1;
        return v;
    }
    const size_t stop = t.find(end, i);
    std::wstring v = t.substr(i, stop == std::wstring::npos ? std::wstring::npos : stop - i);
    i = stop == std::wstring::npos ? n : stop;
    return v;
}

// The position of the closing tag that ends the element opened at `open`, nested
// tables skipped; the end of the text when there is none.
// The first `needle` in [from, limit) of the text; npos when there is none.
size_t findBefore(const std::wstring& t, const std::wstring& needle, size_t from, size_t limit) {
    limit = std::min(limit, t.size());
    if (from >= limit) return std::wstring::npos;
    const auto it = std::search(t.begin() + static_cast<std::ptrdiff_t>(from),
                                t.begin() + static_cast<std::ptrdiff_t>(limit), needle.begin(), needle.end());
    return it == t.begin() + static_cast<std::ptrdiff_t>(limit) ? std::wstring::npos
                                                                : static_cast<size_t>(it - t.begin());
}

size_t matchingClose(const std::wstring& t, size_t open, const wchar_t* closeTag) {
    const std::wstring close = closeTag;
    const std::wstring table = L"<table";
    const size_t npos = std::wstring::npos;
    if (close == L"</table>") { // nested tables are counted
        int depth = 0;
        size_t p = open;
        while (p < t.size()) {
            const size_t c = t.find(close, p);
            if (c == npos) return t.size();
            const size_t o = findBefore(t, table, p, c);
            if (o != npos) {
                ++depth;
                p = o + table.size();
                continue;
            }
            if (--depth <= 0) return c;
            p = c + close.size();
        }
        return t.size();
    }
    size_t p = open + 1; // another element: its closing tag outside nested tables
    while (p < t.size()) {
        const size_t c = t.find(close, p);
        if (c == npos) return t.size();
        const size_t o = findBefore(t, table, p, c);
        if (o != npos) {
            const size_t e = matchingClose(t, o, L"</table>");
            p = e >= t.size() ? t.size() : e + 8;
            continue;
        }
        return c;
    }
    return t.size();
}

// The next top-level "<tag" (not inside a nested table) from `from`; npos when none.
size_t findTopLevel(const std::wstring& t, const wchar_t* tag, size_t from) {
    const std::wstring open = tag;
    size_t p = from;
    while (p < t.size()) {
        const size_t next = t.find(open, p);
        if (next == std::wstring::npos) return std::wstring::npos;
        const size_t table = open == L"<table" ? std::wstring::npos : findBefore(t, L"<table", p, next);
        if (table != std::wstring::npos) {
            p = matchingClose(t, table, L"</table>") + 8;
            continue;
        }
        return next;
    }
    return std::wstring::npos;
}

// The attribute string of the tag that starts at `at` ("<td colspan=2>" gives "colspan=2").
std::wstring tagAttributes(const std::wstring& t, size_t at, size_t nameLength, size_t& contentStart) {
    const size_t gt = t.find(L'>', at);
    contentStart = gt == std::wstring::npos ? t.size() : gt + 1;
    if (gt == std::wstring::npos || gt <= at + nameLength) return std::wstring();
    return t.substr(at + nameLength, gt - at - nameLength);
}

// name[=value] pairs of a tag's attribute string.
std::vector<std::pair<std::wstring, std::wstring>> parseAttributes(const std::wstring& text) {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        std::wstring name = readName(text, i, L" =");
        if (name.empty()) break;
        std::wstring value;
        size_t j = i;
        while (j < n && text[j] == L' ') ++j;
        if (j < n && text[j] == L'=') {
            while (j < n && (text[j] == L' ' || text[j] == L'=')) ++j;
            i = j;
            value = readValue(text, i, L"\"'", L' ');
        }
        out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

int weightOf(const std::wstring& v, int current) {
    (void)current;
    if (v.empty() || v == L"normal") return 400;
    if (v == L"bold") return 700;
    if (v == L"bolder") return 900;
    if (v == L"lighter") return 100;
    return static_cast<int>(std::wcstol(v.c_str(), nullptr, 10));
}

// The pixels of a bitmap, 32 bits top-down; false when it is no readable bitmap.
bool tooltipBitmapPixels(HDC dc, HBITMAP source, int& width, int& height, std::vector<uint32_t>& pixels) {
    BITMAP bm{};
    if (source == nullptr || GetObjectW(source, sizeof(bm), &bm) != static_cast<int>(sizeof(bm)) || bm.bmWidth <= 0 ||
        bm.bmHeight == 0)
        return false;
    width = bm.bmWidth;
    height = std::abs(bm.bmHeight);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height; // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    return GetDIBits(dc, source, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS) != 0;
}

// The grey (1) and lighter (4) effects on one colour.
COLORREF tooltipImageEffects(int r, int g, int b, int effects) {
    if (effects & 1) r = g = b = static_cast<int>(0.299 * r + 0.587 * g + 0.114 * b);
    if (effects & 4) {
        r = std::min(255, static_cast<int>(r * 1.25));
        g = std::min(255, static_cast<int>(g * 1.25));
        b = std::min(255, static_cast<int>(b * 1.25));
    }
    return RGB(r, g, b);
}

} // namespace

QzUiExtToolTipHTMLDrawer::QzUiExtToolTipHTMLDrawer() {
    const struct {
        const wchar_t* name;
        int code;
        const wchar_t* pairing;
    } tags[] = {{L"b", 1, L"bold"},
                {L"i", 2, L"italic"},
                {L"em", 2, L"italic"},
                {L"u", 3, L"underline"},
                {L"s", 4, L"strikeout"},
                {L"strike", 4, L"strikeout"},
                {L"font", 5, L"font"},
                {L"hr", 6, L""},
                {L"br", 7, L""},
                {L"t", 8, L""},
                {L"left", 9, L"left"},
                {L"center", 10, L"center"},
                {L"right", 11, L"right"},
                {L"justify", 12, L"justify"},
                {L"baseline", 13, L"baseline"},
                {L"top", 14, L"top"},
                {L"vcenter", 15, L"vcenter"},
                {L"middle", 15, L"vcenter"},
                {L"bottom", 16, L"bottom"},
                {L"bmp", 17, L""},
                {L"icon", 18, L""},
                {L"ilst", 19, L""},
                {L"string", 20, L""},
                {L"span", 22, L"span"}};
    for (const auto& t : tags) mTags[t.name] = Tag{t.code, t.pairing};
    for (const wchar_t* n :
         {L"body", L"h1", L"h2", L"h3", L"h4", L"h5", L"h6", L"code", L"pre", L"big", L"small", L"sub", L"sup"})
        mTags[n] = Tag{21, n};
    mEntities = {{L"&amp;", L"&"},       {L"&bull;", L"\u2022"},   {L"&copy;", L"\u00A9"}, {L"&euro;", L"\u20AC"},
                 {L"&gt;", L">"},        {L"&iquest;", L"\u00BF"}, {L"&lt;", L"<<"},       {L"&nbsp;", L" "},
                 {L"&para;", L"\u00B6"}, {L"&pound;", L"\u00A3"},  {L"&quot;", L"\""},     {L"&reg;", L"\u00AE"},
                 {L"&trade;", L"\u2122"}};
    mColors = {{L"aqua", RGB(0, 255, 255)},     {L"black", RGB(0, 0, 0)},        {L"blue", RGB(0, 0, 255)},
               {L"brown", RGB(165, 42, 42)},    {L"cyan", RGB(0, 255, 255)},     {L"gold", RGB(255, 215, 0)},
               {L"gray", RGB(128, 128, 128)},   {L"green", RGB(0, 128, 0)},      {L"magenta", RGB(255, 0, 255)},
               {L"maroon", RGB(128, 0, 0)},     {L"navy", RGB(0, 0, 128)},       {L"olive", RGB(128, 128, 0)},
               {L"orange", RGB(255, 165, 0)},   {L"pink", RGB(255, 192, 203)},   {L"purple", RGB(128, 0, 128)},
               {L"red", RGB(255, 0, 0)},        {L"silver", RGB(192, 192, 192)}, {L"snow", RGB(255, 250, 250)},
               {L"violet", RGB(238, 130, 238)}, {L"white", RGB(255, 255, 255)},  {L"yellow", RGB(255, 255, 0)}};
    const struct {
        const wchar_t* name;
        int index;
    } system[] = {{L"activeborder", COLOR_ACTIVEBORDER},
                  {L"activecaption", COLOR_ACTIVECAPTION},
                  {L"appworkspace", COLOR_APPWORKSPACE},
                  {L"background", COLOR_BACKGROUND},
                  {L"buttonface", COLOR_BTNFACE},
                  {L"buttonhighlight", COLOR_BTNHIGHLIGHT},
                  {L"buttonshadow", COLOR_BTNSHADOW},
                  {L"buttontext", COLOR_BTNTEXT},
                  {L"captiontext", COLOR_CAPTIONTEXT},
                  {L"graytext", COLOR_GRAYTEXT},
                  {L"highlight", COLOR_HIGHLIGHT},
                  {L"highlighttext", COLOR_HIGHLIGHTTEXT},
                  {L"inactiveborder", COLOR_INACTIVEBORDER},
                  {L"inactivecaption", COLOR_INACTIVECAPTION},
                  {L"inactivecaptiontext", COLOR_INACTIVECAPTIONTEXT},
                  {L"infobackground", COLOR_INFOBK},
                  {L"infotext", COLOR_INFOTEXT},
                  {L"menu", COLOR_MENU},
                  {L"menutext", COLOR_MENUTEXT},
                  {L"scrollbar", COLOR_SCROLLBAR},
                  {L"threeddarkshadow", COLOR_3DDKSHADOW},
                  {L"threedface", COLOR_BTNFACE},
                  {L"threedhighlight", COLOR_BTNHIGHLIGHT},
                  {L"threedlightshadow", COLOR_3DLIGHT},
                  {L"threedshadow", COLOR_BTNSHADOW},
                  {L"window", COLOR_WINDOW},
                  {L"windowframe", COLOR_WINDOWFRAME},
                  {L"windowtext", COLOR_WINDOWTEXT}};
    for (const auto& s : system) mColors[s.name] = GetSysColor(s.index);
    loadStyleSheet(kStyleSheet);
}

QzUiExtToolTipHTMLDrawer::~QzUiExtToolTipHTMLDrawer() {
    if (mFont != nullptr) DeleteObject(mFont);
}

// ---- style sheet, values ----

void QzUiExtToolTipHTMLDrawer::loadStyleSheet(const std::wstring& sheet) {
    mRules.clear();
    size_t i = 0;
    const size_t n = sheet.size();
    while (i < n) {
        const std::wstring selector = readName(sheet, i, L" {");
        if (i >= n) break;
        const size_t open = sheet.find(L'{', i);
        if (open == std::wstring::npos) break;
        const size_t close = sheet.find(L'}', open + 1);
        const std::wstring declarations =
            sheet.substr(open + 1, close == std::wstring::npos ? std::wstring::npos : close - open - 1);
        i = close == std::wstring::npos ? n : close + 1;
        if (selector.empty() || declarations.empty()) continue;
        mRules[lower(selector)] = declarations;
    }
}

void QzUiExtToolTipHTMLDrawer::applyRule(const std::wstring& name, QzUiExtToolTipStyle& style) const {
    auto it = mRules.find(lower(name));
    if (it != mRules.end()) applyDeclarations(it->second, style);
}

void QzUiExtToolTipHTMLDrawer::applyDeclarations(std::wstring text, QzUiExtToolTipStyle& st) const {
    text = lower(text);
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const std::wstring prop = readName(text, i, L" :");
        if (prop.empty()) break;
        while (i < n && text[i] == L' ') ++i;
        std::wstring value;
        if (i < n && text[i] == L':') {
            ++i;
            while (i < n && (text[i] == L' ' || text[i] == L';')) ++i;
            value = readValue(text, i, L"\"", L';');
        }
        if (prop == L"font-size") {
            st.fontSize = lengthOf(value, st.fontSize, true);
        } else if (prop == L"font-family") {
            if (!value.empty()) st.fontFace = value;
        } else if (prop == L"font-style") {
            if (value.empty() || value == L"normal") st.italic = false;
            else if (value == L"italic" || value == L"oblique") st.italic = true;
        } else if (prop == L"font-weight") {
            st.fontWeight = weightOf(value, st.fontWeight);
        } else if (prop == L"text-align") {
            if (value.empty() || value == L"left") st.hAlign = 0;
            else if (value == L"center") st.hAlign = 1;
            else if (value == L"right") st.hAlign = 2;
        } else if (prop == L"color") {
            st.textColor = colorOf(value, st.textColor);
        } else if (prop == L"background-color") {
            if (value.empty() || value == L"transparent") {
                st.backMode = TRANSPARENT;
            } else {
                st.backMode = OPAQUE;
                st.backColor = colorOf(value, st.backColor);
            }
        } else if (prop == L"text-decoration") {
            std::wstring words = value.empty() ? L"none" : value;
            std::replace(words.begin(), words.end(), L',', L' ');
            size_t p = 0;
            while (p < words.size()) {
                while (p < words.size() && words[p] == L' ') ++p;
                const size_t e = std::min(words.find(L' ', p), words.size());
                const std::wstring w = words.substr(p, e - p);
                if (w == L"none") st.underline = st.strikeOut = st.overline = false;
                else if (w == L"underline") st.underline = true;
                else if (w == L"line-through") st.strikeOut = true;
                else if (w == L"overline") st.overline = true;
                p = e;
            }
        } else if (prop == L"vertical-align") {
            if (value.empty() || value == L"baseline") st.vAlign = 3;
            else if (value == L"middle" || value == L"vcenter") st.vAlign = 1;
            else if (value == L"top") st.vAlign = 0;
            else if (value == L"bottom") st.vAlign = 2;
        } else if (prop == L"border-color") {
            st.borderColorLight = st.borderColorDark = colorOf(value, st.borderColorLight);
        } else if (prop == L"border-width" || prop == L"size") {
            if (value == L"thin") st.borderWidth = (st.borderWidth * 75 + 50) / 100;
            else if (value == L"thick") st.borderWidth = (st.borderWidth * 125 + 50) / 100;
            else if (value != L"medium") st.borderWidth = lengthOf(value, st.borderWidth, false);
            if (st.borderWidth == 0) st.borderStyle = 0;
            else if (st.borderStyle == 0) st.borderStyle = 1;
        } else if (prop == L"border-style") {
            if (value.empty() || value == L"none") st.borderStyle = 0;
            else if (value == L"solid") st.borderStyle = 1;
            else if (value == L"dashed") st.borderStyle = 2;
            else if (value == L"dotted") st.borderStyle = 3;
            else if (value == L"double") st.borderStyle = 6;
            if (st.borderStyle != 0 && st.borderWidth == 0) st.borderWidth = 1;
        } else if (prop == L"margin") {
            st.cellPadding = lengthOf(value, st.cellPadding, false);
        } else if (prop == L"padding") {
            st.cellSpacing = lengthOf(value, st.cellSpacing, false);
        }
    }
}

int QzUiExtToolTipHTMLDrawer::lengthOf(const std::wstring& value, int current, bool fontSizeMode) const {
    if (value.empty()) return current;
    if (value.back() == L'%') {
        const long n = std::wcstol(value.c_str(), nullptr, 10);
        return static_cast<int>(std::lround(static_cast<double>(current) * n / 100.0));
    }
    std::wstring v = value;
    if (v[0] == L'+' || v[0] == L'-') v.erase(0, 1); // the sign is recognised and dropped
    const int dpi = mDC != nullptr ? GetDeviceCaps(mDC, LOGPIXELSY) : 96;
    if (v.size() >= 2) {
        const std::wstring unit = v.substr(v.size() - 2);
        const long n = std::wcstol(v.c_str(), nullptr, 10);
        if (unit == L"px") return static_cast<int>(n);
        if (unit == L"ex") {
            SIZE x{0, 0};
            if (mDC != nullptr) GetTextExtentPoint32W(mDC, L"x", 1, &x);
            return static_cast<int>(n * x.cy);
        }
        if (unit == L"em") return static_cast<int>(n * mMetrics.tmHeight);
        if (unit == L"in") return static_cast<int>(n * dpi);
        if (unit == L"cm") return static_cast<int>(n * dpi / 2.54);
        if (unit == L"mm") return static_cast<int>(n * dpi / 25.4);
        if (unit == L"pt") return static_cast<int>(n * dpi / 72);
        if (unit == L"pc") return static_cast<int>(n * dpi / 6);
    }
    const unsigned long n = std::wcstoul(v.c_str(), nullptr, 0);
    if (fontSizeMode && n >= 1 && n <= 7) {
        static const int kHtmlSizes[7] = {8, 10, 12, 14, 18, 24, 36};
        return kHtmlSizes[n - 1];
    }
    return static_cast<int>(n);
}

COLORREF QzUiExtToolTipHTMLDrawer::colorOf(const std::wstring& value, COLORREF current) const {
    if (value.empty()) return current;
    if (value[0] == L'#') {
        if (value.size() != 7) return current;
        const unsigned long v = std::wcstoul(value.c_str() + 1, nullptr, 16);
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    if (std::iswdigit(value[0])) return static_cast<COLORREF>(std::wcstoul(value.c_str(), nullptr, 0));
    auto it = mColors.find(value);
    return it != mColors.end() ? it->second : current;
}

// ---- passes ----

void QzUiExtToolTipHTMLDrawer::preprocess(const wchar_t* text) {
    mText = text != nullptr ? text : L"";
    for (const auto& e : mEntities) {
        size_t p = 0;
        while ((p = mText.find(e.first, p)) != std::wstring::npos) {
            mText.replace(p, e.first.size(), e.second);
            p += e.second.size();
        }
    }
    std::wstring out;
    out.reserve(mText.size());
    for (wchar_t c : mText) {
        if (c == L'\r') continue;
        if (c == L'\n') out += L"<br>";
        else if (c == L'\t') out += L"<t>";
        else out += c;
    }
    mText.swap(out);
}

void QzUiExtToolTipHTMLDrawer::PrepareOutput(HDC dc, const wchar_t* text, SIZE& size) {
    mDC = dc;
    resetJustification();
    preprocess(text);
    size = SIZE{0, 0};
    if (mText.empty() || dc == nullptr) return;
    SIZE s = runPass(true, RECT{0, 0, mMaxWidth, 0});
    if (s.cx == 0 && s.cy == 0) {
        mText.clear();
        return;
    }
    if (mMaxWidth != 0 && s.cx > mMaxWidth) s.cx = mMaxWidth;
    size = SIZE{s.cx + 1, s.cy + 1};
}

void QzUiExtToolTipHTMLDrawer::DrawPreparedOutput(HDC dc, const RECT& rect) {
    if (mText.empty() || dc == nullptr) return;
    mDC = dc;
    (void)runPass(false, rect);
}

void QzUiExtToolTipHTMLDrawer::resetJustification() {
    if (mDC != nullptr) SetTextJustification(mDC, 0, 0);
}

int QzUiExtToolTipHTMLDrawer::textWidth(const std::wstring& text) const {
    SIZE s{0, 0};
    if (!text.empty()) GetTextExtentPoint32W(mDC, text.c_str(), static_cast<int>(text.size()), &s);
    return s.cx;
}

void QzUiExtToolTipHTMLDrawer::updateFont() {
    LOGFONTW lf{};
    lf.lfHeight = mStyle.fontSize;
    lf.lfWeight = mStyle.fontWeight;
    lf.lfItalic = mStyle.italic ? 1 : 0;
    lf.lfUnderline = mStyle.underline ? 1 : 0;
    lf.lfStrikeOut = mStyle.strikeOut ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, mStyle.fontFace.c_str(), 31);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ previous = SelectObject(mDC, font);
    if (mFont != nullptr) DeleteObject(mFont);
    else mOldFont = previous;
    mFont = font;
    GetTextMetricsW(mDC, &mMetrics);
    SetBkMode(mDC, mStyle.backMode);
    SetTextColor(mDC, mStyle.textColor);
    SetBkColor(mDC, mStyle.backColor);
}

SIZE QzUiExtToolTipHTMLDrawer::runPass(bool measuring, const RECT& area) {
    mMeasuring = measuring;
    if (measuring) {
        mLines.clear();
        mTables.clear();
    }
    mPaintedCells.clear();
    mTableIndex = -1;
    mLineIndex = 0;
    mStack.clear();
    mStyle = QzUiExtToolTipStyle();
    applyRule(L"body", mStyle);
    mOldBkMode = GetBkMode(mDC);
    mOldText = GetTextColor(mDC);
    mOldBk = GetBkColor(mDC);
    updateFont();
    SIZE result{0, 0};
    size_t pos = 0;
    RECT blockArea = area;
    while (pos < mText.size()) {
        size_t table = pos;
        for (;;) {
            table = mText.find(L"<table", table);
            if (table == std::wstring::npos || table == 0 || mText[table - 1] != L'<') break;
            table += 6; // an escaped "<<table" is text
        }
        const size_t textEnd = table == std::wstring::npos ? mText.size() : table;
        if (textEnd > pos) {
            const SIZE s = textBlock(mText.substr(pos, textEnd - pos), blockArea);
            result.cx = std::max(result.cx, s.cx);
            result.cy += s.cy;
            blockArea.top += s.cy;
        }
        if (table == std::wstring::npos) break;
        const size_t end = matchingClose(mText, table, L"</table>");
        const SIZE s = tableBlock(mText.substr(table, end - table), blockArea);
        result.cx = std::max(result.cx, s.cx);
        result.cy += s.cy;
        blockArea.top += s.cy;
        pos = end; // the closing tag is read with the following text (an unknown tag)
    }
    resetJustification();
    if (mOldFont != nullptr) SelectObject(mDC, mOldFont);
    SetBkMode(mDC, mOldBkMode);
    SetTextColor(mDC, mOldText);
    SetBkColor(mDC, mOldBk);
    mStack.clear();
    if (mFont != nullptr) DeleteObject(mFont);
    mFont = nullptr;
    mOldFont = nullptr;
    return result;
}

SIZE QzUiExtToolTipHTMLDrawer::textBlock(const std::wstring& text, const RECT& area) {
    const std::wstring t = L"<body>" + text + L"</body>";
    mArea = area;
    mX = area.left;
    mY = area.top;
    mBlockWidth = 0;
    const size_t firstLine = mLineIndex;
    lineStart();
    std::wstring run;
    size_t i = 0;
    while (i < t.size()) {
        const wchar_t c = t[i];
        if (c != L'<') {
            run += c;
            ++i;
            continue;
        }
        if (i + 1 >= t.size() || t[i + 1] == L'<') { // a literal "<"
            run += L'<';
            i += 2;
            continue;
        }
        const size_t gt = t.find(L'>', i + 1);
        if (gt == std::wstring::npos || gt == i + 1) { // no tag: the "<" is dropped
            ++i;
            continue;
        }
        placeRun(run);
        run.clear();
        handleTag(t.substr(i + 1, gt - i - 1));
        i = gt + 1;
    }
    placeRun(run);
    if (mX != mLineStartX) lineBreak(1, false);
    resetJustification();
    SIZE s{0, mY - area.top};
    int width = 0;
    for (size_t l = firstLine; l < mLineIndex && l < mLines.size(); ++l) width = std::max(width, mLines[l].lineWidth);
    const int base = width;
    for (size_t l = firstLine; l < mLineIndex && l < mLines.size(); ++l)
        if (mLines[l].percentWidth != 0)
            width = std::max(width, mLines[l].lineWidth + base * mLines[l].percentWidth / 100);
    s.cx = std::max(width, mBlockWidth);
    return s;
}

int QzUiExtToolTipHTMLDrawer::textYFor(int cy) {
    if (mMeasuring) {
        mLine.maxDescent = std::max<int>(mLine.maxDescent, cy - mMetrics.tmAscent);
        mLine.lineHeight = std::max<int>(mLine.lineHeight, mMetrics.tmAscent);
        return mY;
    }
    switch (mStyle.vAlign) {
    case 0: return mY;
    case 1: return mY + (mLine.lineHeight - mMetrics.tmHeight) / 2;
    case 2: return mY + mLine.lineHeight - mMetrics.tmAscent;
    default: return mY + mLine.lineHeight - mLine.maxDescent - mMetrics.tmAscent;
    }
}

void QzUiExtToolTipHTMLDrawer::wrap(const std::wstring& run, int room, std::wstring& piece, std::wstring& rest) {
    static const std::wstring kBreaks = L" -.,!:;)}]?";
    const int W = mArea.right - mArea.left;
    size_t cut = std::wstring::npos;
    for (size_t p = 1; p < run.size(); ++p) {
        if (kBreaks.find(run[p]) == std::wstring::npos) continue;
        if (textWidth(run.substr(0, p)) > room) break;
        cut = p;
    }
    if (cut != std::wstring::npos) {
        piece = run.substr(0, cut + 1);
        while (!piece.empty() && piece.back() == L' ') piece.pop_back();
        rest = run.substr(cut + 1);
        const size_t first = rest.find_first_not_of(L' ');
        rest = first == std::wstring::npos ? std::wstring() : rest.substr(first);
        return;
    }
    if (room == W) { // nothing on the line yet: cut between characters
        size_t n = 1;
        while (n < run.size() && textWidth(run.substr(0, n + 1)) <= room) ++n;
        piece = run.substr(0, n);
        rest = run.substr(n);
        return;
    }
    piece.clear(); // the run moves to the next line
    rest = run;
}

void QzUiExtToolTipHTMLDrawer::placeRun(std::wstring run) {
    const int W = mArea.right - mArea.left;
    while (!run.empty()) {
        resetJustification();
        SIZE ext{0, 0};
        GetTextExtentPoint32W(mDC, run.c_str(), static_cast<int>(run.size()), &ext);
        int cx = ext.cx;
        const int yText = textYFor(ext.cy);
        const int room = mArea.left + W - mX;
        std::wstring piece;
        if (mMaxWidth != 0 && W != 0 && cx > room) {
            std::wstring rest;
            wrap(run, room, piece, rest);
            cx = textWidth(piece);
            run = rest;
        } else {
            piece = run;
            run.clear();
        }
        if (mMeasuring) {
            mLine.hAlign = mStyle.hAlign;
            mLine.breakCount += countSpaces(piece);
        } else if (cx != 0) {
            if (cx == mFree && !piece.empty() && piece.back() == L' ') {
                std::wstring trimmed = piece;
                while (!trimmed.empty() && trimmed.back() == L' ') trimmed.pop_back();
                mSpacesToCome = countSpaces(trimmed);
                mFree -= cx - textWidth(trimmed);
                piece = trimmed;
            }
            const int plain = textWidth(piece);
            if (mLine.hAlign == 3 && mLine.justifiable && mSpacesToCome > 0)
                SetTextJustification(mDC, room - mFree, mSpacesToCome);
            cx = textWidth(piece);
            drawText(mX, yText, piece);
            mSpacesToCome -= countSpaces(piece);
            mFree -= plain;
            if (mStyle.overline) {
                HPEN pen = CreatePen(PS_SOLID, mStyle.fontWeight < 700 ? 1 : 2, mStyle.textColor);
                HGDIOBJ old = SelectObject(mDC, pen);
                MoveToEx(mDC, mX, yText, nullptr);
                LineTo(mDC, mX + cx, yText);
                SelectObject(mDC, old);
                DeleteObject(pen);
            }
        }
        mX += cx;
        if (!run.empty()) lineBreak(1, true);
    }
}

void QzUiExtToolTipHTMLDrawer::drawText(int x, int y, const std::wstring& piece) {
    TextOutW(mDC, x, y, piece.c_str(), static_cast<int>(piece.size()));
}

void QzUiExtToolTipHTMLDrawer::lineBreak(int count, bool justifiable) {
    if (mMeasuring) {
        if (mLine.lineHeight == 0) mLine.lineHeight = mMetrics.tmHeight;
        mBlockWidth = std::max(mBlockWidth, mX - mArea.left);
        mLine.lineWidth = mX - mArea.left;
        mLine.lineHeight += mLine.maxDescent;
        mLine.justifiable = justifiable ? 1 : 0;
        if (mLineIndex < mLines.size()) mLines[mLineIndex] = mLine;
    }
    ++mLineIndex;
    mY += std::max(count, 1) * mLine.lineHeight;
    lineStart();
}

void QzUiExtToolTipHTMLDrawer::lineStart() {
    const int W = mArea.right - mArea.left;
    mLine = QzUiExtToolTipLine();
    mX = mArea.left;
    if (mMeasuring) {
        mLine.hAlign = mStyle.hAlign;
        if (mLineIndex < mLines.size())
            mLines[mLineIndex] = mLine; // a line started but left empty by the previous block
        else mLines.push_back(mLine);
    } else if (mLineIndex < mLines.size()) {
        mLine = mLines[mLineIndex];
        if (mLine.percentWidth != 0) mLine.lineWidth += W * mLine.percentWidth / 100;
        if (mLine.hAlign == 3 && mLine.justifiable && mLine.breakCount > 0)
            SetTextJustification(mDC, W - mLine.lineWidth, mLine.breakCount);
        else resetJustification();
        if (mLine.hAlign == 1) mX = mArea.left + (W - mLine.lineWidth) / 2;
        else if (mLine.hAlign == 2) mX = mArea.left + W - mLine.lineWidth;
        mFree = mLine.lineWidth;
        mSpacesToCome = mLine.breakCount;
    }
    mLineStartX = mX;
}

// ---- tags ----

void QzUiExtToolTipHTMLDrawer::handleTag(const std::wstring& tag) {
    const size_t split = tag.find_first_of(L" =");
    std::wstring name = tag.substr(0, split);
    std::wstring attributes;
    if (split != std::wstring::npos) {
        attributes = tag.substr(split); // "<br=3>": the attribute string is "=3"
        const size_t first = attributes.find_first_not_of(L' ');
        attributes = first == std::wstring::npos ? std::wstring() : attributes.substr(first);
    }
    const bool closing = !name.empty() && name[0] == L'/';
    if (closing) name.erase(0, 1);
    mStyle.name.clear();
    auto it = mTags.find(name);
    if (it == mTags.end()) return; // unknown tags are ignored
    const Tag& t = it->second;
    mStyle.name = t.pairing;
    if (t.pairing.empty()) {
        switch (t.code) {
        case 6: horizontalRule(attributes); break;
        case 7:
        case 8: {
            int count = 1;
            if (!attributes.empty()) count = lengthOf(attributes.substr(1), 1, false);
            if (t.code == 7) {
                lineBreak(count, false);
                break;
            }
            const int offset = mX - mArea.left;
            if (count > 0 && offset % mTabSize != 0) {
                mX = mArea.left + (offset / mTabSize + 1) * mTabSize;
                --count;
            }
            if (count > 0) mX += count * mTabSize;
            break;
        }
        case 17:
        case 18:
        case 19: placeImage(t.code, attributes); break;
        default: (void)parseAttributes(attributes); break; // string: read, nothing drawn
        }
        return;
    }
    if (!closing) {
        mStack.push_back(mStyle);
        applyTagEffect(name, t, attributes);
        updateFont();
        return;
    }
    if (!mStack.empty() && mStack.back().name == t.pairing) {
        mStyle = mStack.back();
        mStack.pop_back();
        updateFont();
    }
}

void QzUiExtToolTipHTMLDrawer::applyTagEffect(const std::wstring& name, const Tag& tag,
                                              const std::wstring& attributes) {
    QzUiExtToolTipStyle& st = mStyle;
    switch (tag.code) {
    case 1: st.fontWeight = std::min(900, st.fontWeight * 2); break;
    case 2: st.italic = !st.italic; break;
    case 3: st.underline = !st.underline; break;
    case 4: st.strikeOut = !st.strikeOut; break;
    case 9: st.hAlign = 0; break;
    case 10: st.hAlign = 1; break;
    case 11: st.hAlign = 2; break;
    case 12: st.hAlign = 3; break;
    case 13: st.vAlign = 3; break;
    case 14: st.vAlign = 0; break;
    case 15: st.vAlign = 1; break;
    case 16: st.vAlign = 2; break;
    case 21: applyRule(name, st); break;
    case 22:
        for (const auto& a : parseAttributes(attributes))
            if (a.first == L"class") applyRule(L"." + a.second, st);
        break;
    case 5:
        for (const auto& a : parseAttributes(attributes)) {
            const std::wstring& v = a.second;
            if (a.first == L"face") {
                if (!v.empty()) st.fontFace = v;
            } else if (a.first == L"size") {
                st.fontSize = lengthOf(v, st.fontSize, true);
            } else if (a.first == L"color") {
                st.textColor = colorOf(v, st.textColor);
            } else if (a.first == L"style") {
                bool on = true;
                for (wchar_t c : v) {
                    if (c == L'-') {
                        on = false;
                        continue;
                    }
                    if (c == L'+') {
                        on = true;
                        continue;
                    }
                    if (c == L'b') st.fontWeight = on ? 700 : 400;
                    else if (c == L'i') st.italic = on;
                    else if (c == L'u') st.underline = on;
                    else if (c == L's') st.strikeOut = on;
                    else if (c == L'o') st.overline = on;
                    else continue;
                    on = true;
                }
            } else if (a.first == L"weight") {
                st.fontWeight = weightOf(v, st.fontWeight);
            } else if (a.first == L"bkgnd") {
                if (v.empty() || v == L"transparent") {
                    st.backMode = TRANSPARENT;
                } else {
                    st.backMode = OPAQUE;
                    st.backColor = colorOf(v, st.backColor);
                }
            }
        }
        break;
    default: break;
    }
}

void QzUiExtToolTipHTMLDrawer::horizontalRule(const std::wstring& attributes) {
    QzUiExtToolTipStyle rule = mStyle;
    rule.borderWidth = 1;
    applyRule(L"hr", rule);
    int percent = 100;
    int pixels = 0;
    int thickness = rule.borderWidth;
    for (const auto& a : parseAttributes(attributes)) {
        if (a.first == L"width") {
            if (!a.second.empty() && a.second.back() == L'%') {
                percent = static_cast<int>(std::wcstol(a.second.c_str(), nullptr, 10));
            } else {
                percent = 0;
                pixels = lengthOf(a.second, 100, false);
            }
        } else if (a.first == L"size") {
            thickness = lengthOf(a.second, thickness, false);
        } else if (a.first == L"color") {
            rule.textColor = colorOf(a.second, mStyle.textColor);
        }
    }
    const int W = mArea.right - mArea.left;
    int width = 0;
    if (mMeasuring) {
        if (percent != 0) mLine.percentWidth += percent;
        width = percent != 0 ? 1 : pixels;
        mLine.lineHeight = std::max(mLine.lineHeight, thickness + 8);
        mLine.hAlign = mStyle.hAlign;
    } else {
        width = percent != 0 ? W * percent / 100 : pixels;
        HPEN pen = CreatePen(PS_SOLID, std::max(thickness, 1), rule.textColor);
        HGDIOBJ old = SelectObject(mDC, pen);
        MoveToEx(mDC, mX, mY + mLine.lineHeight / 2, nullptr);
        LineTo(mDC, mX + width, mY + mLine.lineHeight / 2);
        SelectObject(mDC, old);
        DeleteObject(pen);
    }
    mX += width;
}

// ---- images ----

void QzUiExtToolTipHTMLDrawer::placeImage(int code, const std::wstring& attributes) {
    unsigned long long handle = 0;
    int index = 0, cellWidth = 0, cellHeight = 0;
    std::wstring widthText = L"100%", heightText = L"100%";
    int effects = 0, hotEffects = 0;
    bool masked = false;
    COLORREF maskColor = RGB(255, 0, 255);
    auto letters = [this](const std::wstring& v) {
        int flags = 0;
        for (wchar_t c : v) {
            if (c == L'g') flags |= 1;
            else if (c == L'd') flags |= 2;
            else if (c == L'l') flags |= 4;
            else if (c == L's' && (shadowOffset().cx != 0 || shadowOffset().cy != 0)) flags |= 0x200; // soft shadow
        }
        return flags;
    };
    for (const auto& a : parseAttributes(attributes)) {
        if (a.first == L"index") index = lengthOf(a.second, 0, false);
        else if (a.first == L"handle") handle = std::wcstoull(a.second.c_str(), nullptr, 10);
        else if (a.first == L"cx") cellWidth = lengthOf(a.second, 0, false);
        else if (a.first == L"cy") cellHeight = lengthOf(a.second, 0, false);
        else if (a.first == L"width") widthText = a.second;
        else if (a.first == L"height") heightText = a.second;
        else if (a.first == L"style") effects = hotEffects = letters(a.second);
        else if (a.first == L"hotstyle") hotEffects = letters(a.second);
        else if (a.first == L"mask") {
            masked = true;
            maskColor = colorOf(a.second, maskColor);
        }
    }
    if (code == 18) {
        placeIcon(reinterpret_cast<HICON>(static_cast<uintptr_t>(handle)), effects, hotEffects);
        return;
    }
    // Only a bitmap the process holds now is used: a number in the text that is
    // no live bitmap draws nothing and takes no room.
    auto* bitmap = reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle));
    BITMAP info{};
    if (handle == 0 || GetObjectW(bitmap, sizeof(info), &info) != static_cast<int>(sizeof(info)) || info.bmWidth <= 0 ||
        info.bmHeight <= 0)
        return;
    int naturalWidth = info.bmWidth, naturalHeight = std::abs(info.bmHeight);
    RECT part{0, 0, naturalWidth, naturalHeight};
    if (code == 19) {
        if (cellWidth == 0 && cellHeight == 0) cellWidth = cellHeight = std::min(naturalWidth, naturalHeight);
        else if (cellWidth == 0) cellWidth = cellHeight;
        else if (cellHeight == 0) cellHeight = cellWidth;
        if (cellWidth <= 0 || cellHeight <= 0) return;
        const int across = naturalWidth / cellWidth, down = naturalHeight / cellHeight;
        if (across == 0 || down == 0 || index < 0 || index >= across * down) return;
        part = RECT{(index % across) * cellWidth, (index / across) * cellHeight, 0, 0};
        part.right = part.left + cellWidth;
        part.bottom = part.top + cellHeight;
        naturalWidth = cellWidth;
        naturalHeight = cellHeight;
    }
    auto sizeOf = [this](const std::wstring& v, int natural) {
        if (!v.empty() && v.back() == L'%')
            return static_cast<int>(static_cast<long long>(natural) * std::wcstol(v.c_str(), nullptr, 10) / 100);
        return lengthOf(v, natural, false);
    };
    const int width = sizeOf(widthText, naturalWidth), height = sizeOf(heightText, naturalHeight);
    const bool shadow = ((effects | hotEffects) & 0x300) != 0;
    SIZE box{width, height};
    if (shadow && width != 0 && height != 0) {
        box.cx += shadowOffset().cx;
        box.cy += shadowOffset().cy;
    }
    const int W = mArea.right - mArea.left;
    if (mMaxWidth != 0 && W != 0 && box.cx > mArea.left + W - mX) lineBreak(1, true);
    if (mMeasuring) {
        mLine.hAlign = mStyle.hAlign;
        mLine.lineHeight = std::max<int>(mLine.lineHeight, box.cy);
    } else if (width > 0 && height > 0) {
        // The shadow darkens nothing (its darkening leaves pixels as they are) but keeps its room.
        mDrawManager.DrawBitmap(mDC, mX, imageTop(box.cy), width, height, bitmap, part, masked, maskColor, effects);
    }
    mX += box.cx;
}

void QzUiExtToolTipHTMLDrawer::placeIcon(HICON icon, int effects, int hotEffects) {
    // Only an icon the process holds now is used; its natural size is twice its hot spot.
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return;
    const int width = static_cast<int>(info.xHotspot) * 2, height = static_cast<int>(info.yHotspot) * 2;
    const bool shadow = ((effects | hotEffects) & 0x300) != 0;
    SIZE box{width, height};
    if (shadow && width != 0 && height != 0) {
        box.cx += shadowOffset().cx;
        box.cy += shadowOffset().cy;
    }
    if (width > 0 && height > 0) {
        const int W = mArea.right - mArea.left;
        if (mMaxWidth != 0 && W != 0 && box.cx > mArea.left + W - mX) lineBreak(1, true);
        if (mMeasuring) {
            mLine.hAlign = mStyle.hAlign;
            mLine.lineHeight = std::max<int>(mLine.lineHeight, box.cy);
        } else {
            mDrawManager.DrawIcon(mDC, mX, imageTop(box.cy), width, height, icon, info, effects);
        }
        mX += box.cx;
    }
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
}

int QzUiExtToolTipHTMLDrawer::imageTop(int boxHeight) const {
    switch (mStyle.vAlign) {
    case 0: return mY;
    case 1: return mY + (mLine.lineHeight - boxHeight) / 2;
    case 2: return mY + mLine.lineHeight - boxHeight;
    default: return mY + mLine.lineHeight - mLine.maxDescent - boxHeight;
    }
}

namespace {

bool tooltipAnyAlpha(const std::vector<uint32_t>& pixels) {
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; });
}

// picture × a + destination × (1 − a) per component, a = alpha / 255 (the picture not
// premultiplied); a destination outside the context's pixels is left alone.
void tooltipBlendPixel(HDC dc, int x, int y, COLORREF picture, unsigned alpha) {
    const COLORREF under = GetPixel(dc, x, y);
    if (under == CLR_INVALID) return;
    auto mix = [alpha](unsigned p, unsigned d) {
        return static_cast<BYTE>((p * alpha + d * (255 - alpha) + 127) / 255);
    };
    SetPixel(dc, x, y,
             RGB(mix(GetRValue(picture), GetRValue(under)), mix(GetGValue(picture), GetGValue(under)),
                 mix(GetBValue(picture), GetBValue(under))));
}

} // namespace

void QzUiExtToolTipDrawManager::DrawIcon(HDC dc, int x, int y, int width, int height, HICON icon, const ICONINFO& info,
                                         int effects) {
    hasAlpha = false;
    if (info.hbmColor == nullptr) {
        // An icon without pixels of its own (a loaded one): the system draws it.
        (void)DrawIconEx(dc, x, y, icon, width, height, 0, nullptr, DI_NORMAL);
        return;
    }
    if (width <= 0 || height <= 0) return;
    int cw = 0, ch = 0, mw = 0, mh = 0;
    std::vector<uint32_t> colour, mask;
    if (!tooltipBitmapPixels(dc, info.hbmColor, cw, ch, colour)) return;
    const bool hasMask = tooltipBitmapPixels(dc, info.hbmMask, mw, mh, mask);
    // The picture at the drawn size; its alpha decides how it is laid on.
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            picture[static_cast<size_t>(j) * width + i] =
                colour[static_cast<size_t>(j * ch / height) * cw + i * cw / width];
    hasAlpha = tooltipAnyAlpha(picture);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const uint32_t raw = picture[static_cast<size_t>(j) * width + i];
            const uint32_t p = raw & 0xFFFFFFu;
            // Black is the icon's own mask colour and stays black; the others take the effects.
            COLORREF out =
                p == 0 ? RGB(0, 0, 0) : tooltipImageEffects((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, effects);
            if (hasAlpha) {
                tooltipBlendPixel(dc, x + i, y + j, out, raw >> 24);
                continue;
            }
            const int mx = hasMask ? i * mw / width : 0, my = hasMask ? j * mh / height : 0;
            if (hasMask && (mask[static_cast<size_t>(my) * mw + mx] & 0xFFFFFFu) != 0) {
                // The mask keeps the background there; the picture is laid over it (AND, then OR).
                if (p == 0) continue;
                out |= GetPixel(dc, x + i, y + j);
            }
            SetPixel(dc, x + i, y + j, out);
        }
    }
}

void QzUiExtToolTipDrawManager::DrawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap,
                                           const RECT& part, bool masked, COLORREF maskColor, int effects) {
    hasAlpha = false;
    int sw = 0, sh = 0;
    std::vector<uint32_t> pixels;
    if (width <= 0 || height <= 0 || !tooltipBitmapPixels(dc, bitmap, sw, sh, pixels)) return;
    const int pw = part.right - part.left, ph = part.bottom - part.top;
    // The picture at the drawn size, stretched by nearest pixel when the drawn size differs
    // from the source part; pixels outside the source are not drawn.
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height, 0);
    std::vector<bool> inside(picture.size(), false);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const int sx = part.left + i * pw / width, sy = part.top + j * ph / height;
            if (sx < 0 || sy < 0 || sx >= sw || sy >= sh) continue;
            picture[static_cast<size_t>(j) * width + i] = pixels[static_cast<size_t>(sy) * sw + sx];
            inside[static_cast<size_t>(j) * width + i] = true;
        }
    hasAlpha = tooltipAnyAlpha(picture);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            if (!inside[static_cast<size_t>(j) * width + i]) continue;
            const uint32_t p = picture[static_cast<size_t>(j) * width + i];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Transparent: the background stays, with alpha as well (a pixel of the mask
            // colour is never drawn, whatever its alpha).
            if (masked && RGB(r, g, b) == maskColor) continue;
            const COLORREF out = tooltipImageEffects(r, g, b, effects);
            if (hasAlpha) tooltipBlendPixel(dc, x + i, y + j, out, p >> 24);
            else SetPixel(dc, x + i, y + j, out);
        }
    }
}

// ---- tables ----

void QzUiExtToolTipHTMLDrawer::openStyle(const wchar_t* name) {
    mStyle.name = name;
    mStack.push_back(mStyle);
    applyRule(name, mStyle);
}

void QzUiExtToolTipHTMLDrawer::closeStyle(const wchar_t* name) {
    mStyle.name = name;
    if (!mStack.empty() && mStack.back().name == name) {
        mStyle = mStack.back();
        mStack.pop_back();
    }
    updateFont();
}

void QzUiExtToolTipHTMLDrawer::readCellAttributes(const std::wstring& attributes, bool table, int* colSpan,
                                                  int* rowSpan) {
    if (colSpan) *colSpan = 1;
    if (rowSpan) *rowSpan = 1;
    if (attributes.find_first_not_of(L' ') == std::wstring::npos) return;
    QzUiExtToolTipStyle& st = mStyle;
    for (const auto& a : parseAttributes(attributes)) {
        const std::wstring& n = a.first;
        const std::wstring& v = a.second;
        if (table && n == L"cellpadding") st.cellPadding = lengthOf(v, st.cellPadding, false);
        else if (table && n == L"cellspacing") st.cellSpacing = lengthOf(v, st.cellSpacing, false);
        else if (table && n == L"background") st.backgroundImage = v;
        else if (n == L"colspan" && colSpan) *colSpan = std::clamp(lengthOf(v, 1, false), 1, kMaxSpan);
        else if (n == L"rowspan" && rowSpan) *rowSpan = std::clamp(lengthOf(v, 1, false), 1, kMaxSpan);
        else if (n == L"border") {
            st.borderWidth = lengthOf(v, st.borderWidth, false);
            if (st.borderWidth == 0) st.borderStyle = 0;
            else if (st.borderStyle == 0) st.borderStyle = 1;
        } else if (n == L"borderstyle") {
            applyDeclarations(L"border-style:" + v, st);
        } else if (n == L"bordercolor") {
            st.borderColorLight = st.borderColorDark = colorOf(v, st.borderColorLight);
        } else if (n == L"bordercolorlight") {
            st.borderColorLight = colorOf(v, st.borderColorLight);
        } else if (n == L"bordercolordark") {
            st.borderColorDark = colorOf(v, st.borderColorDark);
        } else if (n == L"bgcolor") {
            st.backColor = colorOf(v, st.backColor);
        } else if (n == L"align") {
            applyDeclarations(L"text-align:" + v, st);
        } else if (n == L"valign") {
            applyDeclarations(L"vertical-align:" + v, st);
        } else if (n == L"width") {
            st.width = lengthOf(v, st.width, false);
        } else if (n == L"height") {
            st.height = lengthOf(v, st.height, false);
        }
    }
    if (st.borderStyle == 0 || st.borderWidth == 0) {
        st.borderStyle = 0;
        st.borderWidth = 0;
    } else if (st.borderStyle != 1) {
        st.borderWidth = 1;
    }
    if (!table && st.borderWidth != 0) st.borderWidth = 1;
}

void QzUiExtToolTipHTMLDrawer::drawFrame(const RECT& r, COLORREF c1, COLORREF c2, int style, int w) {
    if (style == 0 || w <= 0) return;
    const int penStyle = style == 2 ? PS_DASH : style == 3 ? PS_DOT : PS_SOLID;
    const int x1 = r.left + w / 2, y1 = r.top + w / 2, x2 = r.right - w / 2, y2 = r.bottom - w / 2;
    const bool twice = style == 6;
    const int d = 2 * w;
    HPEN pen1 = CreatePen(penStyle, w, c1);
    HPEN pen2 = c1 == c2 ? pen1 : CreatePen(penStyle, w, c2);
    HGDIOBJ old = SelectObject(mDC, pen1);
    auto poly = [this](int ax, int ay, int bx, int by, int cx, int cy) {
        MoveToEx(mDC, ax, ay, nullptr);
        LineTo(mDC, bx, by);
        LineTo(mDC, cx, cy);
    };
    poly(x1, y2, x1, y1, x2, y1);
    if (twice) poly(x1 + d, y2 - d, x1 + d, y1 + d, x2 - d, y1 + d);
    SelectObject(mDC, pen2);
    poly(x2, y1, x2, y2, x1, y2);
    if (twice) poly(x2 - d, y1 + d, x2 - d, y2 - d, x1 + d, y2 - d);
    SelectObject(mDC, old);
    DeleteObject(pen1);
    if (pen2 != pen1) DeleteObject(pen2);
}

SIZE QzUiExtToolTipHTMLDrawer::tableBlock(const std::wstring& text, const RECT& area) {
    ++mTableIndex;
    size_t bodyStart = 0;
    const std::wstring tableAttributes = tagAttributes(text, 0, 6, bodyStart);
    if (mMeasuring) {
        // The grid: the top-level rows and the widest row's columns.
        QzUiExtToolTipTable record;
        int columns = 0, rows = 0;
        for (size_t p = findTopLevel(text, L"<tr", bodyStart); p != std::wstring::npos;
             p = findTopLevel(text, L"<tr", p + 3)) {
            ++rows;
            size_t rowContent = 0;
            (void)tagAttributes(text, p, 3, rowContent);
            const size_t rowEnd = matchingClose(text, p, L"</tr>");
            int count = 0;
            for (size_t c = findTopLevel(text, L"<td", rowContent); c != std::wstring::npos && c < rowEnd;
                 c = findTopLevel(text, L"<td", matchingClose(text, c, L"</td>"))) {
                size_t cellContent = 0;
                const std::wstring cellAttributes = tagAttributes(text, c, 3, cellContent);
                int span = 1;
                for (const auto& a : parseAttributes(cellAttributes))
                    if (a.first == L"colspan") span = std::clamp(lengthOf(a.second, 1, false), 1, kMaxSpan);
                count += span;
            }
            columns = std::max(columns, count);
            if (rowEnd >= text.size()) break;
        }
        record.cells.assign(
            static_cast<size_t>(rows),
            std::vector<QzUiExtToolTipCell>(static_cast<size_t>(columns), QzUiExtToolTipCell{0, 0, 0, 0, 0, 0, 0}));
        record.columnWidths.assign(static_cast<size_t>(columns), 0);
        record.rowHeights.assign(static_cast<size_t>(rows), 0);
        record.columnFixed.assign(static_cast<size_t>(columns), 0);
        mTables.push_back(std::move(record));
    }
    if (mTableIndex < 0 || static_cast<size_t>(mTableIndex) >= mTables.size()) return SIZE{0, 0};
    QzUiExtToolTipTable& T = mTables[static_cast<size_t>(mTableIndex)];
    openStyle(L"table");
    readCellAttributes(tableAttributes, true, nullptr, nullptr);
    updateFont();
    const int columns = static_cast<int>(T.columnWidths.size());
    const int rows = static_cast<int>(T.rowHeights.size());
    const bool doubleBorder = mStyle.borderStyle == 6;
    const int border = doubleBorder ? 6 : 2 * mStyle.borderWidth;
    const int spacing = mStyle.cellSpacing;
    std::vector<int> widths = T.columnWidths, heights = T.rowHeights;
    auto sum = [](const std::vector<int>& v) {
        long long s = 0;
        for (int x : v) s += x;
        return static_cast<int>(s);
    };
    RECT tableRect{area.left, area.top, area.left, area.top};
    if (!mMeasuring) {
        int width = sum(widths) + (columns + 1) * spacing + std::max(columns - 1, 0) + border;
        const int height = sum(heights) + (rows + 1) * spacing + std::max(rows - 1, 0) + border;
        const int areaWidth = area.right - area.left;
        if (width < areaWidth) {
            int loose = 0;
            for (int f : T.columnFixed) loose += f == 0 ? 1 : 0;
            int difference = areaWidth - width;
            for (int c = 0; c < columns && loose > 0; ++c) {
                if (T.columnFixed[static_cast<size_t>(c)] != 0) continue;
                const int share = difference / loose--;
                widths[static_cast<size_t>(c)] += share;
                difference -= share;
                width += share;
            }
        }
        int left = area.left;
        if (width < areaWidth) {
            if (mStyle.hAlign == 2) left = area.right - width;
            else if (mStyle.hAlign == 1) left = area.left + (areaWidth - width) / 2;
        }
        tableRect = RECT{left, area.top, left + width, area.top + height};
        if (mStyle.backgroundImage.empty()) {
            HBRUSH brush = CreateSolidBrush(mStyle.backColor);
            FillRect(mDC, &tableRect, brush);
            DeleteObject(brush);
        }
        if (mStyle.borderWidth > 0)
            drawFrame(tableRect, mStyle.borderColorLight, mStyle.borderColorDark, mStyle.borderStyle,
                      mStyle.borderWidth);
    }
    const int inset = doubleBorder ? 3 : mStyle.borderWidth;
    const RECT content{tableRect.left + inset, tableRect.top + inset, tableRect.right - inset,
                       tableRect.bottom - inset};
    size_t p = bodyStart;
    for (int r = 0; r < rows; ++r) {
        const size_t row = findTopLevel(text, L"<tr", p);
        if (row == std::wstring::npos) break;
        size_t rowContent = 0;
        const std::wstring rowAttributes = tagAttributes(text, row, 3, rowContent);
        const size_t rowEnd = matchingClose(text, row, L"</tr>");
        rowLayout(rowAttributes, text.substr(rowContent, rowEnd > rowContent ? rowEnd - rowContent : 0), content, T, r,
                  widths, heights);
        p = rowEnd;
    }
    SIZE result{0, 0};
    if (mMeasuring) {
        std::vector<int>& cw = T.columnWidths;
        std::vector<int>& rh = T.rowHeights;
        // Spans in increasing order; only spans that occur need a round.
        int widestSpan = 0, tallestSpan = 0;
        for (const auto& cells : T.cells)
            for (const QzUiExtToolTipCell& cell : cells) {
                widestSpan = std::max(widestSpan, cell.colSpan);
                tallestSpan = std::max(tallestSpan, cell.rowSpan);
            }
        for (int span = 1; span <= std::min(columns, widestSpan); ++span)
            for (auto& cells : T.cells)
                for (int c = 0; c < columns; ++c) {
                    const QzUiExtToolTipCell& cell = cells[static_cast<size_t>(c)];
                    if (cell.colSpan != span) continue;
                    const int last = std::min(columns, c + span) - 1;
                    int have = 0;
                    for (int k = c; k <= last; ++k) {
                        if (cell.fixedWidth) T.columnFixed[static_cast<size_t>(k)] = 1;
                        have += cw[static_cast<size_t>(k)];
                    }
                    if (have < cell.outerWidth) {
                        const int n = last - c + 1;
                        const int diff = cell.outerWidth - have;
                        for (int k = c; k <= last; ++k) cw[static_cast<size_t>(k)] += diff / n;
                        cw[static_cast<size_t>(last)] += diff % n;
                    }
                }
        for (int span = 1; span <= std::min(rows, tallestSpan); ++span)
            for (int r = 0; r < rows; ++r)
                for (const QzUiExtToolTipCell& cell : T.cells[static_cast<size_t>(r)]) {
                    if (cell.rowSpan != span) continue;
                    const int last = std::min(rows, r + span) - 1;
                    int have = 0;
                    for (int k = r; k <= last; ++k) have += rh[static_cast<size_t>(k)];
                    if (have < cell.outerHeight) {
                        const int n = last - r + 1;
                        const int diff = cell.outerHeight - have;
                        for (int k = r; k <= last; ++k) rh[static_cast<size_t>(k)] += diff / n;
                        rh[static_cast<size_t>(r)] += diff % n;
                    }
                }
        result = SIZE{sum(cw) + (columns + 1) * spacing + std::max(columns - 1, 0) + border,
                      sum(rh) + (rows + 1) * spacing + std::max(rows - 1, 0) + border};
    } else {
        result = SIZE{tableRect.right - tableRect.left, tableRect.bottom - tableRect.top};
    }
    closeStyle(L"table");
    return result;
}

void QzUiExtToolTipHTMLDrawer::rowLayout(const std::wstring& rowAttributes, const std::wstring& text,
                                         const RECT& content, QzUiExtToolTipTable& T, int r,
                                         const std::vector<int>& widths, const std::vector<int>& heights) {
    openStyle(L"tr");
    readCellAttributes(rowAttributes, false, nullptr, nullptr);
    updateFont();
    const int columns = static_cast<int>(widths.size());
    const int rows = static_cast<int>(heights.size());
    auto& gridRow = T.cells[static_cast<size_t>(r)];
    int c = 0;
    for (size_t p = findTopLevel(text, L"<td", 0); p != std::wstring::npos;) {
        const size_t end = matchingClose(text, p, L"</td>");
        size_t cellContent = 0;
        const std::wstring cellAttributes = tagAttributes(text, p, 3, cellContent);
        while (c < columns && gridRow[static_cast<size_t>(c)].colSpan < 0) ++c;
        if (c >= columns) break; // beyond the grid: not placed
        QzUiExtToolTipCell& record = gridRow[static_cast<size_t>(c)];
        RECT cell{0, 0, 0, 0};
        if (!mMeasuring) {
            const int spacing = mStyle.cellSpacing;
            const int colSpan = std::max(record.colSpan, 1), rowSpan = std::max(record.rowSpan, 1);
            int left = content.left + spacing, top = content.top + spacing;
            for (int k = 0; k < c; ++k) left += widths[static_cast<size_t>(k)] + spacing + 1;
            for (int k = 0; k < r; ++k) top += heights[static_cast<size_t>(k)] + spacing + 1;
            int width = (colSpan - 1) * (spacing + 1), height = (rowSpan - 1) * (spacing + 1);
            for (int k = c; k < std::min(columns, c + colSpan); ++k) width += widths[static_cast<size_t>(k)];
            for (int k = r; k < std::min(rows, r + rowSpan); ++k) height += heights[static_cast<size_t>(k)];
            cell = RECT{left, top, left + width, top + height};
            mPaintedCells.push_back(cell);
        }
        cellLayout(cellAttributes, text.substr(cellContent, end > cellContent ? end - cellContent : 0), cell, record);
        const int colSpan = std::max(record.colSpan, 1);
        if (mMeasuring) {
            for (int rr = r; rr < std::min(rows, r + std::max(record.rowSpan, 1)); ++rr)
                for (int cc = c; cc < std::min(columns, c + colSpan); ++cc)
                    if (rr != r || cc != c) {
                        T.cells[static_cast<size_t>(rr)][static_cast<size_t>(cc)].colSpan = -1;
                        T.cells[static_cast<size_t>(rr)][static_cast<size_t>(cc)].rowSpan = -1;
                    }
        }
        c += colSpan;
        if (end >= text.size()) break;
        p = findTopLevel(text, L"<td", end);
    }
    closeStyle(L"tr");
}

void QzUiExtToolTipHTMLDrawer::cellLayout(const std::wstring& cellAttributes, const std::wstring& text,
                                          const RECT& cell, QzUiExtToolTipCell& record) {
    openStyle(L"td");
    mStyle.width = mStyle.height = 0;
    int colSpan = 1, rowSpan = 1;
    readCellAttributes(cellAttributes, false, &colSpan, &rowSpan);
    updateFont();
    const int pad = mStyle.cellPadding + mStyle.borderWidth;
    RECT area{0, 0, mStyle.width, 0};
    if (mMeasuring) {
        record.colSpan = colSpan;
        record.rowSpan = rowSpan;
        record.contentWidth = mStyle.width;
        record.contentHeight = 0;
        record.fixedWidth = mStyle.width > 0 ? 1 : 0;
    } else {
        HBRUSH brush = CreateSolidBrush(mStyle.backColor);
        FillRect(mDC, &cell, brush);
        DeleteObject(brush);
        drawFrame(cell, mStyle.borderColorDark, mStyle.borderColorLight, mStyle.borderStyle, 1);
        area = RECT{cell.left + pad, cell.top + pad, cell.right - pad, cell.bottom - pad};
        const int room = area.bottom - area.top;
        if (mStyle.vAlign == 2) area.top = area.bottom - record.contentHeight;
        else if (mStyle.vAlign == 1) area.top += (room - record.contentHeight) / 2;
    }
    size_t p = 0;
    while (p < text.size()) {
        const size_t table = findTopLevel(text, L"<table", p);
        const size_t textEnd = table == std::wstring::npos ? text.size() : table;
        SIZE part{0, 0};
        if (textEnd > p) {
            part = textBlock(text.substr(p, textEnd - p), area);
        } else {
            const size_t end = matchingClose(text, table, L"</table>");
            part = tableBlock(text.substr(table, end - table), area);
            p = std::min(text.size(), end + 8);
            area.top += part.cy;
            if (mMeasuring) {
                record.contentWidth = std::max<int>(record.contentWidth, part.cx);
                record.contentHeight += part.cy;
            }
            continue;
        }
        p = textEnd;
        area.top += part.cy;
        if (mMeasuring) {
            record.contentWidth = std::max<int>(record.contentWidth, part.cx);
            record.contentHeight += part.cy;
        }
    }
    if (mMeasuring) {
        record.outerWidth = std::max(record.contentWidth, mStyle.width) + 2 * pad;
        record.outerHeight = std::max(record.contentHeight, mStyle.height) + 2 * pad;
    }
    closeStyle(L"td");
}
