// The rich-tooltip drawer: tags and their style effects, entities, lengths and
// colours, breaks, tabs, rules, wrapping and justification.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ZevaBaseUi/QzUiExtToolTipHTMLDrawer.h"
#include "kvwin/user.h"

namespace {

struct DrawnPiece {
    std::wstring text;
    int x, y, end;
    QzUiExtToolTipStyle style;
};

class RecordingHtmlDrawer : public QzUiExtToolTipHTMLDrawer {
public:
    std::vector<DrawnPiece> drawn;
    HDC dc = nullptr;

protected:
    void drawText(int x, int y, const std::wstring& piece) override {
        SIZE s{0, 0};
        GetTextExtentPoint32W(dc, piece.c_str(), static_cast<int>(piece.size()), &s);
        drawn.push_back({piece, x, y, x + s.cx, style()});
        QzUiExtToolTipHTMLDrawer::drawText(x, y, piece);
    }
};

class HtmlDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 400, 300);
        old = SelectObject(dc, bitmap);
        drawer.dc = dc;
    }
    void TearDown() override {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Measures and paints; the pieces drawn.
    SIZE render(const wchar_t* text, int maxWidth = 0) {
        drawer.drawn.clear();
        drawer.SetMaxWidth(maxWidth);
        SIZE size{0, 0};
        drawer.PrepareOutput(dc, text, size);
        drawer.DrawPreparedOutput(dc, RECT{0, 0, size.cx, size.cy});
        return size;
    }
    // Measures and paints; the width of the first line.
    int widthOf(const std::wstring& text) {
        render(text.c_str());
        return drawer.lines().empty() ? 0 : drawer.lines()[0].lineWidth;
    }
    std::wstring shown() const {
        std::wstring all;
        for (const DrawnPiece& d : drawer.drawn) all += d.text;
        return all;
    }
    const DrawnPiece& piece(const std::wstring& text) {
        for (const DrawnPiece& d : drawer.drawn)
            if (d.text == text) return d;
        ADD_FAILURE() << "not drawn";
        static DrawnPiece none{};
        return none;
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    RecordingHtmlDrawer drawer;
};

TEST_F(HtmlDrawerTest, StyleTagsSwitchAndCloseOnlyWhatTheyOpened) {
    struct Case {
        const wchar_t* text;
        const wchar_t* piece;
        int weight;
        bool italic;
    } cases[] = {
        {L"<b>x</b>", L"x", 800, false},        {L"<b><b>x</b></b>", L"x", 900, false},
        {L"<i><i>x</i></i>", L"x", 400, false}, {L"<B>x", L"x", 400, false},
        {L"<b>x</i>y", L"y", 800, false},       {L"<em>x</em>", L"x", 400, true},
        {L"<i>x</i>y", L"y", 400, false},
    };
    for (const Case& c : cases) {
        render(c.text);
        const DrawnPiece& d = piece(c.piece);
        EXPECT_EQ(d.style.fontWeight, c.weight) << c.text;
        EXPECT_EQ(d.style.italic, c.italic) << c.text;
    }
    render(L"a</b>c");
    EXPECT_EQ(shown(), L"ac");
}

TEST_F(HtmlDrawerTest, FontSizesColoursAndStyleSheetRules) {
    struct Case {
        const wchar_t* text;
        int size;
        COLORREF color;
    } cases[] = {
        {L"<font size=7>x", 36, 0},
        {L"<font size=10pt>x", 13, 0},
        {L"<font size=200%>x", 26, 0},
        {L"<font color=#ff0000>x", 13, RGB(255, 0, 0)},
        {L"<font color=red>x", 13, RGB(255, 0, 0)},
        {L"<font color=255>x", 13, RGB(255, 0, 0)},
        {L"<font color=#f00>x", 13, 0},
        {L"<font color=nocolour>x", 13, 0},
        {L"<font size=+1>x", 8, 0},
    };
    for (const Case& c : cases) {
        render(c.text);
        const DrawnPiece& d = piece(L"x");
        EXPECT_EQ(d.style.fontSize, c.size) << c.text;
        EXPECT_EQ(d.style.textColor, c.color) << c.text;
    }
    render(L"<h2>x</h2>y");
    EXPECT_EQ(piece(L"x").style.fontSize, 17);
    EXPECT_EQ(piece(L"x").style.fontWeight, 700);
    EXPECT_EQ(piece(L"x").style.textColor, RGB(0xff, 0x99, 0x00));
    EXPECT_EQ(piece(L"y").style.fontWeight, 400) << "the heading's style ends with it";
    render(L"<span class=cpp-comment>x</span>");
    EXPECT_EQ(piece(L"x").style.textColor, RGB(0, 128, 0));
    EXPECT_TRUE(piece(L"x").style.italic);
    render(L"<font bkgnd=yellow>x</font><font bkgnd=>y");
    EXPECT_EQ(piece(L"x").style.backMode, OPAQUE);
    EXPECT_EQ(piece(L"y").style.backMode, TRANSPARENT);
    render(L"<font style=bi-u>x");
    EXPECT_EQ(piece(L"x").style.fontWeight, 700);
    EXPECT_TRUE(piece(L"x").style.italic);
}

TEST_F(HtmlDrawerTest, EntitiesBreaksTabsAndRules) {
    render(L"1 &lt; 2");
    EXPECT_EQ(shown(), L"1 < 2");
    render(L"&amp;lt; a << b <>");
    EXPECT_EQ(shown(), L"< a < b >");
    render(L"ab<t>c");
    EXPECT_EQ(piece(L"c").x, 32);
    render(L"a\nb<br=2>c");
    EXPECT_EQ(piece(L"c").y - piece(L"b").y, 2 * (piece(L"b").y - piece(L"a").y)) << "two lines down";
    render(L"a<hr>");
    ASSERT_FALSE(drawer.lines().empty());
    EXPECT_GE(drawer.lines()[0].lineHeight, 9);
    EXPECT_EQ(drawer.lines()[0].percentWidth, 100);
    SIZE empty = render(L"");
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, 0);
    EXPECT_TRUE(drawer.drawn.empty());
    SIZE one = render(L"Wand");
    SIZE plain{0, 0};
    // the body rule's 13-pixel font
    LOGFONTW lf{};
    lf.lfHeight = 13;
    HFONT f = CreateFontIndirectW(&lf);
    HGDIOBJ previous = SelectObject(dc, f);
    GetTextExtentPoint32W(dc, L"Wand", 4, &plain);
    SelectObject(dc, previous);
    DeleteObject(f);
    EXPECT_EQ(one.cx, plain.cx + 1);
}

TEST_F(HtmlDrawerTest, WrappedJustifiedLinesFillTheWidth) {
    const SIZE size = render(L"<justify>eins zwei drei vier fuenf sechs sieben acht neun zehn</justify>", 120);
    EXPECT_LE(size.cx, 121);
    ASSERT_GT(drawer.lines().size(), 2u);
    // The pieces by line: every line but the last ends at the right edge.
    std::map<int, int> ends;
    for (const DrawnPiece& d : drawer.drawn) ends[d.y] = std::max(ends[d.y], d.end);
    ASSERT_GT(ends.size(), 2u);
    size_t n = 0;
    for (const auto& e : ends) {
        if (++n == ends.size()) {
            EXPECT_LT(e.second, size.cx) << "the last line is not stretched";
            break;
        }
        EXPECT_EQ(e.second, size.cx) << "line at y " << e.first;
    }
    // A long word on an empty line is cut between characters.
    render(L"Donaudampfschifffahrtsgesellschaft", 60);
    EXPECT_GT(drawer.lines().size(), 1u);
    EXPECT_EQ(shown(), L"Donaudampfschifffahrtsgesellschaft");
}

TEST_F(HtmlDrawerTest, TablesSpaceSpanAndWidenTheirCells) {
    render(L"<table cellspacing=4 border=1><tr><td>a</td><td>b</td></tr></table>after");
    ASSERT_EQ(drawer.paintedCells().size(), 2u);
    const RECT a = drawer.paintedCells()[0], b = drawer.paintedCells()[1];
    EXPECT_EQ(b.left - a.right, 5) << "cells are the spacing plus one pixel apart";
    EXPECT_EQ(a.left, 1 + 4) << "the outer cell lies the spacing inside the one-pixel frame";
    EXPECT_EQ(a.top, 1 + 4);
    EXPECT_EQ(shown(), L"abafter");

    // Columns of 20 and 30 under a spanning cell of outer width 61: 25 and 36.
    render(L"<table><tr><td colspan=2 width=57>x</td></tr><tr><td width=16>a</td><td width=26>b</td></tr></table>");
    ASSERT_EQ(drawer.tables().size(), 1u);
    EXPECT_EQ(drawer.tables()[0].columnWidths, (std::vector<int>{25, 36}));
    EXPECT_EQ(drawer.tables()[0].cells[0][1].colSpan, -1) << "covered by the span";

    // A huge span is capped: no huge grid.
    render(L"<table><tr><td colspan=100000>x</td></tr></table>");
    ASSERT_EQ(drawer.tables().size(), 1u);
    EXPECT_EQ(drawer.tables()[0].columnWidths.size(), static_cast<size_t>(QzUiExtToolTipHTMLDrawer::kMaxSpan));

    // A nested table and unclosed tags.
    render(L"<table><tr><td>in<table><tr><td>deep</td></tr></table>out</td></tr></table>end");
    EXPECT_EQ(shown(), L"indeepoutend");
    EXPECT_EQ(drawer.tables().size(), 2u);
    render(L"<table><tr><td>offen");
    EXPECT_EQ(shown(), L"offen");
}

// A bitmap of the given size, filled column band by column band with `colours`.
HBITMAP bandedBitmap(HDC dc, int width, int height, const std::vector<COLORREF>& colours) {
    HBITMAP b = CreateCompatibleBitmap(dc, width, height);
    HDC m = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(m, b);
    const int band = width / static_cast<int>(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        RECT r{static_cast<int>(i) * band, 0, static_cast<int>(i + 1) * band, height};
        HBRUSH brush = CreateSolidBrush(colours[i]);
        FillRect(m, &r, brush);
        DeleteObject(brush);
    }
    SelectObject(m, old);
    DeleteDC(m);
    return b;
}

TEST_F(HtmlDrawerTest, ImagesTakeTheirRoomAndDrawOnlyLiveBitmaps) {
    HBITMAP picture = bandedBitmap(dc, 40, 30, {RGB(255, 0, 255), RGB(0, 0, 255)});
    const std::wstring h = std::to_wstring(reinterpret_cast<uintptr_t>(picture));
    EXPECT_EQ(widthOf(L"<bmp handle=" + h + L" width=50%>"), 20);
    EXPECT_EQ(drawer.lines()[0].lineHeight, 30);
    EXPECT_EQ(widthOf(L"<bmp handle=" + h + L" width=50% style=s>"), 24);
    EXPECT_EQ(drawer.lines()[0].lineHeight, 34);
    EXPECT_EQ(drawer.shadowColor(), RGB(128, 128, 128));
    // Numbers that are no live bitmap: nothing drawn, no room.
    EXPECT_EQ(widthOf(L"a<bmp handle=12345>"), widthOf(L"a"));
    EXPECT_EQ(widthOf(L"a<bmp handle=0>"), widthOf(L"a"));

    // Magenta is transparent with a mask: the background stays there.
    RECT all{0, 0, 400, 300};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    render((L"<bmp handle=" + h + L" mask=#ff00ff>").c_str());
    EXPECT_FALSE(drawer.drawManager().hasAlpha) << "a picture drawn by GDI has no alpha";
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 30, 5), RGB(0, 0, 255));
    FillRect(dc, &all, white);
    render((L"<bmp handle=" + h + L">").c_str());
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 255)) << "without a mask every pixel is drawn";

    // The fourth 16 x 16 image of a strip.
    HBITMAP strip = bandedBitmap(dc, 64, 16, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)});
    FillRect(dc, &all, white);
    render((L"<ilst handle=" + std::to_wstring(reinterpret_cast<uintptr_t>(strip)) + L" index=3 cx=16>").c_str());
    EXPECT_EQ(drawer.lines()[0].lineWidth, 16);
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(255, 255, 0));
    EXPECT_EQ(widthOf(L"a<ilst handle=" + std::to_wstring(reinterpret_cast<uintptr_t>(strip)) + L" index=4 cx=16>"),
              widthOf(L"a"))
        << "an index outside the strip";
    DeleteObject(white);
    DeleteObject(strip);
    DeleteObject(picture);
}

TEST_F(HtmlDrawerTest, IconsTakeTheirNaturalSizeAndDrawThroughTheirMask) {
    // A 12 x 8 icon, dark red left and dark blue right; its top-left 2 x 2 pixels are
    // transparent (white in the mask, black in the picture).
    HBITMAP colour = bandedBitmap(dc, 12, 8, {RGB(200, 0, 0), RGB(0, 0, 100)});
    HBITMAP mask = bandedBitmap(dc, 12, 8, {RGB(0, 0, 0)});
    HDC m = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(m, colour);
    for (int i = 0; i < 4; ++i) SetPixel(m, i % 2, i / 2, RGB(0, 0, 0));
    SelectObject(m, mask);
    for (int i = 0; i < 4; ++i) SetPixel(m, i % 2, i / 2, RGB(255, 255, 255));
    SelectObject(m, previous);
    DeleteDC(m);
    ICONINFO made{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&made);
    ASSERT_NE(icon, nullptr);
    const std::wstring h = std::to_wstring(reinterpret_cast<uintptr_t>(icon));
    EXPECT_EQ(widthOf(L"<icon handle=" + h + L">"), 12);
    EXPECT_EQ(drawer.lines()[0].lineHeight, 8);
    EXPECT_EQ(widthOf(L"<icon handle=" + h + L" width=50%>"), 12) << "drawn at its natural size";
    EXPECT_EQ(widthOf(L"<icon handle=" + h + L" style=s>"), 16);
    EXPECT_EQ(drawer.lines()[0].lineHeight, 12);

    RECT all{0, 0, 400, 300};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    struct Case {
        const wchar_t* style;
        COLORREF left, right;
    };
    const Case cases[] = {{L"", RGB(200, 0, 0), RGB(0, 0, 100)},
                          {L" style=g", RGB(59, 59, 59), RGB(11, 11, 11)},
                          {L" style=l", RGB(250, 0, 0), RGB(0, 0, 125)}};
    for (const Case& c : cases) {
        FillRect(dc, &all, white);
        render((L"<icon handle=" + h + c.style + L">").c_str());
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "transparent under the mask" << c.style;
        EXPECT_EQ(GetPixel(dc, 3, 4), c.left);
        EXPECT_EQ(GetPixel(dc, 9, 4), c.right);
        EXPECT_EQ(GetPixel(dc, 12, 4), RGB(255, 255, 255)) << "nothing beyond the icon";
    }

    // A loaded icon has the system's icon size and draws as the system's sign.
    const std::wstring warning = std::to_wstring(reinterpret_cast<uintptr_t>(LoadIconW(nullptr, IDI_WARNING)));
    FillRect(dc, &all, white);
    EXPECT_EQ(widthOf(L"<icon handle=" + warning + L">"), GetSystemMetrics(SM_CXICON));
    EXPECT_NE(GetPixel(dc, GetSystemMetrics(SM_CXICON) / 2, 4), RGB(255, 255, 255));

    // Numbers that are no live icon: nothing drawn, no room.
    const std::wstring bitmapHandle = std::to_wstring(reinterpret_cast<uintptr_t>(colour));
    EXPECT_EQ(widthOf(L"a<icon handle=12345>"), widthOf(L"a"));
    EXPECT_EQ(widthOf(L"a<icon handle=0>"), widthOf(L"a"));
    EXPECT_EQ(widthOf(L"a<icon handle=" + bitmapHandle + L">"), widthOf(L"a"));
    ASSERT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(widthOf(L"a<icon handle=" + h + L">"), widthOf(L"a")) << "a destroyed icon";
    DeleteObject(white);
    DeleteObject(colour);
    DeleteObject(mask);
}

// One colour component of a picture pixel blended over the background at that alpha.
int blended(int picture, int background, int alpha) {
    return (picture * alpha + background * (255 - alpha) + 127) / 255;
}

TEST_F(HtmlDrawerTest, PicturesWithAlphaBlendOntoTheBackground) {
    RECT all{0, 0, 400, 300};
    HBRUSH teal = CreateSolidBrush(RGB(0, 120, 200));
    const COLORREF background = RGB(0, 120, 200);
    // A 4 x 2 bitmap whose program set alpha: the top row orange at alpha 0x80 (half),
    // the bottom row orange at 0xC0 but for a fully transparent pixel and a magenta one.
    std::vector<uint32_t> bits(8, 0x80FF6400u);
    for (int i = 4; i < 8; ++i) bits[i] = 0xC0FF6400u;
    bits[4] = 0x00FF6400u;
    bits[5] = 0xFFFF00FFu;
    HBITMAP picture = CreateBitmap(4, 2, 1, 32, bits.data());
    const std::wstring h = std::to_wstring(reinterpret_cast<uintptr_t>(picture));
    auto expectBlend = [&](int x, int y, int alpha, const char* what) {
        EXPECT_EQ(GetPixel(dc, x, y), RGB(blended(255, 0, alpha), blended(100, 120, alpha), blended(0, 200, alpha)))
            << what;
    };
    FillRect(dc, &all, teal);
    render((L"<bmp handle=" + h + L">").c_str());
    EXPECT_TRUE(drawer.drawManager().hasAlpha);
    expectBlend(1, 0, 0x80, "half alpha");
    expectBlend(3, 1, 0xC0, "three quarters");
    EXPECT_EQ(GetPixel(dc, 0, 1), background) << "alpha 0 keeps the background";
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 255)) << "opaque magenta without a mask";
    EXPECT_EQ(GetPixel(dc, 4, 0), background) << "nothing beyond the picture";
    // Stretched, the alpha comes along; a masked pixel stays transparent whatever its alpha.
    FillRect(dc, &all, teal);
    render((L"<bmp handle=" + h + L" width=200% height=200% mask=#ff00ff>").c_str());
    expectBlend(7, 0, 0x80, "stretched");
    EXPECT_EQ(GetPixel(dc, 2, 2), background) << "masked";
    EXPECT_EQ(GetPixel(dc, 3, 3), background) << "masked";

    // An icon with alpha is blended and its mask is not used: the mask here would hide
    // every pixel. Black takes no effect but is blended like any colour.
    std::vector<uint32_t> iconBits(4 * 4, 0x4000C800u);
    iconBits[0] = 0x80000000u;
    HBITMAP colour = CreateBitmap(4, 4, 1, 32, iconBits.data());
    HBITMAP mask = CreateCompatibleBitmap(dc, 4, 4);
    HDC m = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(m, mask);
    RECT maskAll{0, 0, 4, 4};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(m, &maskAll, white);
    SelectObject(m, previous);
    DeleteDC(m);
    ICONINFO made{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&made);
    ASSERT_NE(icon, nullptr);
    FillRect(dc, &all, teal);
    render((L"<icon handle=" + std::to_wstring(reinterpret_cast<uintptr_t>(icon)) + L" style=l>").c_str());
    EXPECT_TRUE(drawer.drawManager().hasAlpha);
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, blended(250, 120, 0x40), blended(0, 200, 0x40))) << "lighter, then blended";
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, blended(0, 120, 0x80), blended(0, 200, 0x80))) << "black at half alpha";

    // The flag is per picture: a picture without alpha after one with it.
    HBITMAP plain = CreateCompatibleBitmap(dc, 2, 2);
    render((L"<bmp handle=" + std::to_wstring(reinterpret_cast<uintptr_t>(plain)) + L">").c_str());
    EXPECT_FALSE(drawer.drawManager().hasAlpha);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0)) << "drawn opaque";

    ASSERT_TRUE(DestroyIcon(icon));
    DeleteObject(plain);
    DeleteObject(white);
    DeleteObject(colour);
    DeleteObject(mask);
    DeleteObject(teal);
    DeleteObject(picture);
}

} // namespace
