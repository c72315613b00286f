// What dialog pictures show of text and pictures: each letter as the text font
// draws it (checked against FreeType's own rendering of the glyph), picture
// buttons with their bitmaps or captions, and list-view columns that show a
// text whole or end in "..." after whole words.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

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
        out.push_back(rows[static_cast<size_t>(y)].substr(static_cast<size_t>(left), static_cast<size_t>(right - left + 1)));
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

// The glyph as FreeType renders it for a cell of `height`: the face sized so
// that its ascent and descent fill the cell, one bit per pixel.
Ink freetypeGlyph(wchar_t c, int height) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    Ink ink;
    if (FT_Init_FreeType(&lib) != 0) return ink;
    if (FT_New_Face(lib, kvwin::kTextFontFile, 0, &face) == 0) {
        const double span = static_cast<double>(face->ascender - face->descender);
        const auto em = static_cast<FT_UInt>(std::lround(height * face->units_per_EM / span));
        if (FT_Set_Pixel_Sizes(face, 0, em) == 0 &&
            FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
            const FT_Bitmap& b = face->glyph->bitmap;
            std::vector<std::string> rows;
            for (unsigned y = 0; y < b.rows; ++y) {
                std::string row;
                for (unsigned x = 0; x < b.width; ++x)
                    row += (b.buffer[static_cast<int>(y) * b.pitch + static_cast<int>(x >> 3)] & (0x80 >> (x & 7))) ? '#'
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

int textHeightOf(HWND w) {
    HDC dc = GetDC(w);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    ReleaseDC(w, dc);
    return tm.tmHeight;
}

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
    res.sections[L"|dialog 100"] = {L"size = 240, 30",
                                    L"control = 1001, Static, SS_LEFT, 4, 4, 230, 12, \"" + text + L"\""};
    kvwin::DialogTemplate t;
    ASSERT_TRUE(kvwin::findDialogTemplate(L"", 100, t));
    HWND dlg = kvwin::createDialogFromTemplate(t, nullptr, nullptr, quietProc, 0);
    ASSERT_TRUE(dlg);
    HWND label = GetDlgItem(dlg, 1001);
    const int h = textHeightOf(label);
    ASSERT_GT(h, 0);
    ASSERT_LE(kvwin::textWidth(text, h), 230 * 3 / 2) << "the text stands on one line";
    const kvwin::Image picture = kvwin::snapshot(dlg);
    const POINT at = placeIn(dlg, label);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    int checked = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == L' ') continue;
        const RECT cell{at.x + kvwin::textWidth(text.substr(0, k), h), at.y,
                        at.x + kvwin::textWidth(text.substr(0, k + 1), h), at.y + h};
        const Ink expected = freetypeGlyph(text[k], h);
        ASSERT_FALSE(expected.empty()) << "FreeType has no glyph for " << static_cast<int>(text[k]);
        const Ink got = inkOf(picture, cell, ink);
        EXPECT_EQ(got, expected) << "character " << static_cast<int>(text[k]) << " shows" << shown(got)
                                 << "instead of" << shown(expected);
        ++checked;
    }
    EXPECT_EQ(checked, 31);
    // An umlaut is more than its base letter: its dots are drawn.
    EXPECT_NE(freetypeGlyph(L'ä', h), freetypeGlyph(L'a', h));
    DestroyWindow(dlg);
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
    const int h = textHeightOf(plain);
    MemDc ref(60, 24);
    RECT all{0, 0, 60, 24};
    FillRect(ref.dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SetTextColor(ref.dc, text);
    SetBkMode(ref.dc, TRANSPARENT);
    TextOutW(ref.dc, 0, 0, L"Wählen", 6);
    kvwin::Image expected;
    ASSERT_TRUE(kvwin::imageOfBitmap(ref.bmp, expected));
    EXPECT_EQ(inkOf(picture, RECT{52, 2, 108, 22}, text), inkOf(expected, RECT{0, 0, 60, h}, text));
    DestroyWindow(dlg);
    DeleteObject(bmp);
}

TEST(KvwinTextFont, AListViewColumnShowsItsTextWholeOrEndsInAnEllipsisOnWholeWords) {
    MemoryResources res;
    res.sections[L"|dialog 100"] = {L"size = 300, 80", L"control = 1001, SysListView32, LVS_REPORT, 0, 0, 290, 70, \"\""};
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
        int room;  // the pixels the column leaves for its text
        const wchar_t* shows;
    } cases[] = {
        {L"Außenwand Nord", kvwin::textWidth(L"Außenwand Nord", h), L"Außenwand Nord"},            // just wide enough
        {L"Innenwand Treppenhaus", kvwin::textWidth(L"Innenwand Trepp...", h), L"Innenwand..."},  // whole words only
        {L"Treppenhauswand", kvwin::textWidth(L"Treppen...", h), L"Treppen..."},  // a first word too long alone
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
        MemDc ref(300, h);
        RECT all{0, 0, 300, h};
        FillRect(ref.dc, &all, GetSysColorBrush(COLOR_WINDOW));
        SetTextColor(ref.dc, text);
        SetBkMode(ref.dc, TRANSPARENT);
        TextOutW(ref.dc, 0, 0, cases[k].shows, static_cast<int>(std::wcslen(cases[k].shows)));
        kvwin::Image expected;
        ASSERT_TRUE(kvwin::imageOfBitmap(ref.bmp, expected));
        const RECT cell{starts[static_cast<size_t>(k)], row.top, starts[static_cast<size_t>(k)] + cases[k].room + 6,
                        row.bottom};
        EXPECT_EQ(inkOf(picture, cell, text), inkOf(expected, all, text)) << "column " << k;
    }
    DestroyWindow(dlg);
}
