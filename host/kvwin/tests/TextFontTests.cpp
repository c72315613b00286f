// What dialog pictures show of text and pictures: each letter as the text font
// draws it (checked against FreeType's own rendering of the glyph), picture
// buttons with their bitmaps or captions, and list-view columns that show a
// text whole or end in "..." after whole words.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "UiTestSupport.h"

using namespace kvwintest;

namespace {

// The ink of a region: rows of '#' (the colour) and '.', cut to the ink's bounding box.
using Ink = std::vector<std::string>;

Ink cropped(const std::vector<std::string>& rows) {
    int top = -1, bottom = -1, left = 1 << 30, right = -1;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        const size_t first = rows[static_cast<size_t>(y)].find('#');
        if (first == std::string::npos) continue;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, static_cast<int>(first));
        right = std::max(right, static_cast<int>(rows[static_cast<size_t>(y)].rfind('#')));
    }
    Ink out;
    for (int y = top; top >= 0 && y <= bottom; ++y)
        out.push_back(
            rows[static_cast<size_t>(y)].substr(static_cast<size_t>(left), static_cast<size_t>(right - left + 1)));
    return out;
}

Ink inkOf(const kvwin::Image& img, const RECT& r, COLORREF colour) {
    std::vector<std::string> rows;
    for (int y = r.top; y < r.bottom; ++y) {
        std::string row;
        for (int x = r.left; x < r.right; ++x) row += img.colorAt(x, y) == colour ? '#' : '.';
        rows.push_back(row);
    }
    return cropped(rows);
}

std::string shown(const Ink& ink) {
    std::string s = "\n";
    for (const auto& r : ink) s += r + "\n";
    return s;
}

// The glyph as FreeType renders it for a cell of `height`, at the host's size
// for that cell, one bit per pixel.
Ink freetypeGlyph(wchar_t c, int height) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    Ink ink;
    if (FT_Init_FreeType(&lib) != 0) return ink;
    if (FT_New_Face(lib, kvwin::kTextFontFile, 0, &face) == 0) {
        const auto em = static_cast<FT_UInt>(kvwin::textFontEmPixels(height));
        if (FT_Set_Pixel_Sizes(face, 0, em) == 0 &&
            FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
            const FT_Bitmap& b = face->glyph->bitmap;
            std::vector<std::string> rows;
            for (unsigned y = 0; y < b.rows; ++y) {
                std::string row;
                for (unsigned x = 0; x < b.width; ++x)
                    row += (b.buffer[static_cast<int>(y) * b.pitch + static_cast<int>(x >> 3)] & (0x80 >> (x & 7)))
                               ? '#'
                               : '.';
                rows.push_back(row);
            }
            ink = cropped(rows);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return ink;
}

// The cell height of the font a control draws with (its WM_SETFONT font).
int textHeightOf(HWND w) {
    HDC dc = GetDC(w);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(w, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    return tm.tmHeight;
}

// A reference picture of one text drawn at (0, 0) in the colour on the background.
kvwin::Image referenceText(const wchar_t* text, HFONT font, COLORREF colour, int background) {
    MemDc ref(400, 40);
    RECT all{0, 0, 400, 40};
    FillRect(ref.dc, &all, GetSysColorBrush(background));
    HGDIOBJ old = SelectObject(ref.dc, font);
    SetTextColor(ref.dc, colour);
    SetBkMode(ref.dc, TRANSPARENT);
    TextOutW(ref.dc, 0, 0, text, static_cast<int>(std::wcslen(text)));
    SelectObject(ref.dc, old);
    kvwin::Image out;
    EXPECT_TRUE(kvwin::imageOfBitmap(ref.bmp, out));
    return out;
}

HFONT fontOf(HWND w) { return reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)); }

POINT placeIn(HWND dlg, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    POINT p{r.left, r.top};
    ScreenToClient(dlg, &p);
    return p;
}

INT_PTR quietProc(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG ? TRUE : FALSE; }

} // namespace

TEST(KvwinTextFont, ADialogPictureShowsEveryLetterAsTheFontDrawsIt) {
    // Umlauts, ß, €, %, typographic quotes and the dotted i, each in its cell of the
    // static's line, are FreeType's glyphs of those characters, not base letters or boxes.
    const std::wstring text = L"Flächen Räume Übernehmen Öl ß € % „i“ é";
    MemoryResources res;
    res.sections[L"|dialog 100"] = {L"size = 340, 30",
                                    L"control = 1001, Static, SS_LEFT, 4, 4, 230, 12, \"" + text + L"\""};
    kvwin::DialogTemplate t;
    ASSERT_TRUE(kvwin::findDialogTemplate(L"", 100, t));
    HWND dlg = kvwin::createDialogFromTemplate(t, nullptr, nullptr, quietProc, 0);
    ASSERT_TRUE(dlg);
    HWND label = GetDlgItem(dlg, 1001);
    MoveWindow(label, 6, 6, 480, 24, FALSE);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // The dialog's own font, then larger ones given to the static.
    HFONT larger[2] = {CreateFontW(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial"),
                       CreateFontW(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial")};
    int checked = 0;
    for (int pass = 0; pass < 3; ++pass) {
        if (pass > 0) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(larger[pass - 1]), FALSE);
        const int h = textHeightOf(label);
        ASSERT_GT(h, 0);
        ASSERT_LE(kvwin::textWidth(text, h), 480) << "the text stands on one line";
        const kvwin::Image picture = kvwin::snapshot(dlg);
        const POINT at = placeIn(dlg, label);
        for (size_t k = 0; k < text.size(); ++k) {
            if (text[k] == L' ') continue;
            const RECT cell{at.x + kvwin::textWidth(text.substr(0, k), h), at.y,
                            at.x + kvwin::textWidth(text.substr(0, k + 1), h), at.y + h};
            const Ink expected = freetypeGlyph(text[k], h);
            ASSERT_FALSE(expected.empty()) << "FreeType has no glyph for " << static_cast<int>(text[k]);
            const Ink got = inkOf(picture, cell, ink);
            EXPECT_EQ(got, expected) << "height " << h << ", character " << static_cast<int>(text[k]) << " shows"
                                     << shown(got) << "instead of" << shown(expected);
            ++checked;
        }
        // An umlaut is more than its base letter: its dots are drawn.
        EXPECT_NE(freetypeGlyph(L'ä', h), freetypeGlyph(L'a', h));
        EXPECT_GE(kvwin::textFontEmPixels(h), h * 3 / 4) << "the face fills most of the cell";
    }
    EXPECT_EQ(checked, 3 * 31);
    DestroyWindow(dlg);
    for (HFONT f : larger) DeleteObject(f);
}

TEST(KvwinTextFont, PictureButtonsShowTheirBitmapOrElseTheirCaption) {
    MemoryResources res;
    res.sections[L"|dialog 100"] = {L"size = 100, 40",
                                    L"control = 1001, Button, BS_PUSHBUTTON | BS_BITMAP, 0, 0, 30, 16, \"Bild\"",
                                    L"control = 1002, Button, BS_PUSHBUTTON | BS_BITMAP, 40, 0, 30, 16, \"Wählen\""};
    kvwin::DialogTemplate t;
    ASSERT_TRUE(kvwin::findDialogTemplate(L"", 100, t));
    HWND dlg = kvwin::createDialogFromTemplate(t, nullptr, nullptr, quietProc, 0);
    ASSERT_TRUE(dlg);
    HWND pictured = GetDlgItem(dlg, 1001), plain = GetDlgItem(dlg, 1002);
    MoveWindow(pictured, 0, 0, 40, 24, FALSE);
    MoveWindow(plain, 50, 0, 60, 24, FALSE);
    // A 12 x 10 picture: red with a blue first column.
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 12, 10);
    {
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, bmp);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
        RECT all{0, 0, 12, 10}, first{0, 0, 1, 10};
        FillRect(mem, &all, red);
        FillRect(mem, &first, blue);
        SelectObject(mem, old);
        DeleteObject(red);
        DeleteObject(blue);
        DeleteDC(mem);
    }
    SendMessageW(pictured, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp));
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageW(pictured, BM_GETIMAGE, IMAGE_BITMAP, 0)), bmp);
    const kvwin::Image picture = kvwin::snapshot(dlg);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // The bitmap whole, in the middle of the face, and no caption over it.
    EXPECT_EQ(picture.countColor(RECT{0, 0, 40, 24}, RGB(255, 0, 0)), 11 * 10);
    EXPECT_EQ(picture.countColor(RECT{14, 7, 15, 17}, RGB(0, 0, 255)), 10) << "the picture's left column";
    EXPECT_EQ(picture.countColor(RECT{2, 2, 38, 22}, text), 0);
    // Without a bitmap: the caption, as the text font draws it.
    const kvwin::Image expected = referenceText(L"Wählen", fontOf(plain), text, COLOR_BTNFACE);
    EXPECT_EQ(inkOf(picture, RECT{52, 2, 108, 22}, text), inkOf(expected, RECT{0, 0, 400, 40}, text));
    DestroyWindow(dlg);
    DeleteObject(bmp);
}

TEST(KvwinTextFont, AListViewColumnShowsItsTextWholeOrEndsInAnEllipsisOnWholeWords) {
    MemoryResources res;
    res.sections[L"|dialog 100"] = {L"size = 300, 80",
                                    L"control = 1001, SysListView32, LVS_REPORT, 0, 0, 290, 70, \"\""};
    kvwin::DialogTemplate t;
    ASSERT_TRUE(kvwin::findDialogTemplate(L"", 100, t));
    HWND dlg = kvwin::createDialogFromTemplate(t, nullptr, nullptr, quietProc, 0);
    ASSERT_TRUE(dlg);
    HWND lv = GetDlgItem(dlg, 1001);
    MoveWindow(lv, 0, 0, 440, 100, FALSE);
    const int h = textHeightOf(lv);
    // A cell's text has 4 pixels before it and 2 after it.
    const struct {
        const wchar_t* text;
        int room; // the pixels the column leaves for its text
        const wchar_t* shows;
    } cases[] = {
        {L"Außenwand Nord", kvwin::textWidth(L"Außenwand Nord", h), L"Außenwand Nord"},          // just wide enough
        {L"Innenwand Treppenhaus", kvwin::textWidth(L"Innenwand Trepp...", h), L"Innenwand..."}, // whole words only
        {L"Treppenhauswand", kvwin::textWidth(L"Treppen...", h), L"Treppen..."}, // a first word too long alone
    };
    int x = 0;
    std::vector<int> starts;
    for (int k = 0; k < 3; ++k) {
        LVCOLUMNW col{LVCF_WIDTH, 0, cases[k].room + 6, nullptr, 0, k};
        SendMessageW(lv, LVM_INSERTCOLUMNW, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&col));
        starts.push_back(x);
        x += cases[k].room + 6;
    }
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<LPWSTR>(cases[0].text);
    SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    for (int k = 1; k < 3; ++k) {
        LVITEMW sub{};
        sub.iSubItem = k;
        sub.pszText = const_cast<LPWSTR>(cases[k].text);
        SendMessageW(lv, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&sub));
    }
    RECT row{};
    ASSERT_TRUE(kvwin::listItemRect(lv, 0, row));
    const kvwin::Image picture = kvwin::snapshot(lv);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    for (int k = 0; k < 3; ++k) {
        const kvwin::Image expected = referenceText(cases[k].shows, fontOf(lv), text, COLOR_WINDOW);
        const RECT cell{starts[static_cast<size_t>(k)], row.top, starts[static_cast<size_t>(k)] + cases[k].room + 6,
                        row.bottom};
        EXPECT_EQ(inkOf(picture, cell, text), inkOf(expected, RECT{0, 0, 400, 40}, text)) << "column " << k;
    }
    DestroyWindow(dlg);
}

// Text taller than the cached sizes: a 300 px cell takes the 128 px cell's em scaled by the
// height (round(em(128) x 300 / 128)) and its "H" is FreeType's rendering at that em; a cell of
// 2000 px, taller than any picture shows, draws nothing (a damaged metafile asked for 17677 px and
// rendered gigabytes of glyphs).
TEST(KvwinTextFont, ATallTextIsDrawnAsFreeTypeRendersItAndOneTallerThanAnyPictureIsNot) {
    const int scaled = static_cast<int>(std::lround(kvwin::textFontEmPixels(128) * 300.0 / 128.0));
    EXPECT_EQ(kvwin::textFontEmPixels(300), scaled);
    for (const int height : {300, 2000}) {
        SCOPED_TRACE(height);
        MemDc dc(400, 400);
        RECT all{0, 0, 400, 400};
        FillRect(dc.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
        HGDIOBJ old = SelectObject(dc.dc, font);
        SetTextColor(dc.dc, RGB(0, 0, 0));
        SetBkMode(dc.dc, TRANSPARENT);
        TextOutW(dc.dc, 0, 0, L"H", 1);
        SelectObject(dc.dc, old);
        DeleteObject(font);
        kvwin::Image image;
        ASSERT_TRUE(kvwin::imageOfBitmap(dc.bmp, image));
        const Ink ink = inkOf(image, all, RGB(0, 0, 0));
        if (height == 300) {
            ASSERT_FALSE(ink.empty());
            EXPECT_EQ(shown(ink), shown(freetypeGlyph(L'H', 300)));
        } else {
            EXPECT_TRUE(ink.empty()) << shown(ink).substr(0, 200);
        }
    }
}
