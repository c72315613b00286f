// Device-independent pixels, palettes, window contexts, bitmaps on the
// clipboard, global memory and the delete-refusal hook.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "UiTestSupport.h"
#include "kvwin/files.h"
#include "testkit/TempDir.h"

using namespace kvwintest;

namespace {

// A memory context with a bitmap of its own; the bitmap is deselected and
// deleted with it.
struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp;
    HGDIOBJ old;
    Canvas(int w, int h) : bmp(CreateCompatibleBitmap(dc, w, h)) { old = SelectObject(dc, bmp); }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
};

BITMAPINFO header32(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    return bi;
}

} // namespace

TEST(KvwinDib, GetDIBitsHandsOutRowsBottomUpOrTopDownAndRefusesOtherFormats) {
    Canvas c(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(c.dc, x, y, RGB(10 * x, 100 + y, 7));
    SelectObject(c.dc, c.old); // as callers do: the bitmap leaves its context first

    BITMAPINFO query{};
    query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_EQ(GetDIBits(c.dc, c.bmp, 0, 3, nullptr, &query, DIB_RGB_COLORS), 3);
    EXPECT_EQ(query.bmiHeader.biWidth, 4);
    EXPECT_EQ(query.bmiHeader.biHeight, 3);
    EXPECT_EQ(query.bmiHeader.biBitCount, 32);
    EXPECT_EQ(query.bmiHeader.biSizeImage, 48u);

    BITMAPINFO bi = header32(4, 3);
    std::vector<uint32_t> bits(12, 0);
    ASSERT_EQ(GetDIBits(c.dc, c.bmp, 0, 3, bits.data(), &bi, DIB_RGB_COLORS), 3);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 4; ++x) {
            const int y = 2 - row; // the first row is the bottom one
            EXPECT_EQ(bits[row * 4 + x] & 0x00FFFFFFu,
                      (static_cast<uint32_t>(10 * x) << 16) | (static_cast<uint32_t>(100 + y) << 8) | 7u)
                << x << "," << y;
        }
    bi.bmiHeader.biHeight = -3;
    ASSERT_EQ(GetDIBits(c.dc, c.bmp, 0, 3, bits.data(), &bi, DIB_RGB_COLORS), 3);
    EXPECT_EQ(bits[0] & 0xFFu, 7u);
    EXPECT_EQ((bits[0] >> 8) & 0xFFu, 100u) << "top-down: the first row is the top one";

    // Formats the stand-in does not write are refused before anything is written.
    std::vector<uint32_t> guard(12, 0xABABABABu);
    for (auto [bpp, compression] : {std::pair<WORD, DWORD>{24, BI_RGB}, {32, BI_BITFIELDS}, {8, 1}}) {
        BITMAPINFO other = header32(4, 3);
        other.bmiHeader.biBitCount = bpp;
        other.bmiHeader.biCompression = compression;
        EXPECT_EQ(GetDIBits(c.dc, c.bmp, 0, 3, guard.data(), &other, DIB_RGB_COLORS), 0) << bpp;
        EXPECT_EQ(GetDIBits(c.dc, c.bmp, 0, 3, nullptr, &other, DIB_RGB_COLORS), 0) << bpp;
    }
    EXPECT_EQ(guard[0], 0xABABABABu);
    c.old = SelectObject(c.dc, c.bmp);
}

TEST(KvwinDib, PalettesAreKeptAndSelectedButNoDeviceHasASystemPalette) {
    Canvas c(2, 2);
    EXPECT_EQ(GetDeviceCaps(c.dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(c.dc, SIZEPALETTE), 0);
    PALETTEENTRY system[4]{};
    EXPECT_EQ(GetSystemPaletteEntries(c.dc, 0, 4, system), 0u);

    std::vector<unsigned char> buf(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    lp->palPalEntry[0] = PALETTEENTRY{255, 0, 0, 0};
    lp->palPalEntry[1] = PALETTEENTRY{0, 255, 0, 0};
    lp->palPalEntry[2] = PALETTEENTRY{0, 0, 255, 0};
    HPALETTE pal = CreatePalette(lp);
    ASSERT_TRUE(pal);
    WORD count = 0;
    EXPECT_EQ(GetObjectW(pal, sizeof count, &count), static_cast<int>(sizeof(WORD)));
    EXPECT_EQ(count, 3);
    PALETTEENTRY back[3]{};
    EXPECT_EQ(GetPaletteEntries(pal, 1, 5, back), 2u);
    EXPECT_EQ(back[1].peBlue, 255);

    HPALETTE old = SelectPalette(c.dc, pal, FALSE);
    EXPECT_EQ(old, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    EXPECT_EQ(RealizePalette(c.dc), 0u);
    EXPECT_FALSE(DeleteObject(pal)) << "selected into a context";
    EXPECT_EQ(SelectPalette(c.dc, old, FALSE), pal);
    EXPECT_TRUE(DeleteObject(pal));
    EXPECT_FALSE(CreatePalette(nullptr));
}

TEST(KvwinDib, ViewportExtentsChangeNothingInTheTextMappingMode) {
    Canvas plain(20, 20), extended(20, 20);
    SIZE old{};
    ASSERT_TRUE(SetViewportExtEx(extended.dc, 300, 200, &old));
    EXPECT_EQ(old.cx, 1);
    SIZE now{};
    ASSERT_TRUE(GetViewportExtEx(extended.dc, &now));
    EXPECT_EQ(now.cx, 1);
    EXPECT_EQ(now.cy, 1);
    for (HDC dc : {plain.dc, extended.dc}) {
        MoveToEx(dc, 2, 3, nullptr);
        LineTo(dc, 17, 11);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(GetPixel(plain.dc, x, y), GetPixel(extended.dc, x, y)) << x << "," << y;
}

// A line that reaches far beyond the bitmap is cut to it before it is stepped: a horizontal line
// from x = -2e9 to 2e9 on row 3 of a 20 × 8 bitmap sets the 20 pixels of row 3 and no other (and
// takes as long as a short one); a steep one from (5, -2e9) to (5, 2e9) sets column 5. A line
// within reach keeps its pixels: (2, 1) to (9, 1) sets x 2 … 8 (LineTo leaves the end out).
TEST(KvwinDib, ALineFarBeyondTheBitmapIsCutToIt) {
    const struct {
        POINT from, to;
        RECT set; // the pixels expected black
    } cases[] = {
        {{-2000000000, 3}, {2000000000, 3}, {0, 3, 20, 4}},
        {{5, -2000000000}, {5, 2000000000}, {5, 0, 6, 8}},
        {{2, 1}, {9, 1}, {2, 1, 9, 2}},
    };
    for (const auto& c : cases) {
        Canvas canvas(20, 8);
        RECT all{0, 0, 20, 8};
        FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
        LineTo(canvas.dc, c.to.x, c.to.y);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= c.set.left && x < c.set.right && y >= c.set.top && y < c.set.bottom;
                ASSERT_EQ(GetPixel(canvas.dc, x, y), inside ? RGB(0, 0, 0) : RGB(255, 255, 255))
                    << c.from.x << "," << c.from.y << " at " << x << "," << y;
            }
    }
}

// A pen wider than the bitmap is across paints what its square sweeps along the segment. Pen
// 1000 px wide (square from -500 to +500 about each point of the line) on a 20 x 8 bitmap:
// - (-2e9, 3) to (2e9, 3): rows -497 ... 502 across, so every pixel;
// - (515, -2e9) to (515, 2e9): columns 15 ... 1014, so 15 ... 19 of every row;
// - (-495, 0) to (-495, 1): columns -995 ... 4, so 0 ... 4 of every row.
TEST(KvwinDib, APenWiderThanTheBitmapPaintsWhatItsSquareSweeps) {
    const struct {
        POINT from, to;
        RECT set;
    } cases[] = {
        {{-2000000000, 3}, {2000000000, 3}, {0, 0, 20, 8}},
        {{515, -2000000000}, {515, 2000000000}, {15, 0, 20, 8}},
        {{-495, 0}, {-495, 1}, {0, 0, 5, 8}},
    };
    for (const auto& c : cases) {
        Canvas canvas(20, 8);
        RECT all{0, 0, 20, 8};
        FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HPEN pen = CreatePen(PS_SOLID, 1000, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(canvas.dc, pen);
        MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
        LineTo(canvas.dc, c.to.x, c.to.y);
        SelectObject(canvas.dc, old);
        DeleteObject(pen);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= c.set.left && x < c.set.right && y >= c.set.top && y < c.set.bottom;
                ASSERT_EQ(GetPixel(canvas.dc, x, y), inside ? RGB(0, 0, 0) : RGB(255, 255, 255))
                    << c.from.x << "," << c.from.y << " at " << x << "," << y;
            }
    }
}

// Fills that reach far beyond the bitmap paint the pixels on it and take as long as ones that
// fit (only the bitmap's rows are scanned). On a 20 x 8 bitmap, with a black brush and no pen:
// - the polygon (2, 2) (6, 2) (6, 2e9) (2, 2e9) is the columns 2 ... 5 of rows 2 ... 7;
// - the rectangle (-2e9, 4) ... (2e9, 2e9) is rows 4 ... 7 across;
// - the ellipse (-2e9, -2e9) ... (2e9, 2e9) covers the whole bitmap (its centre is on it, its
//   radius 2e9 reaches every pixel);
// - a small ellipse (2, 1) ... (8, 7) keeps its pixels: the rows 1 ... 6, the middle row 4
//   spanning x 2 ... 7 (centre 4.5, half axis 2.5: 4.5 -/+ 2.5 * sqrt(1 - (0.5/2.5)^2) = 2.05,
//   6.95, rounded 2 and 7).
TEST(KvwinDib, AFillFarBeyondTheBitmapPaintsWhatLiesOnIt) {
    enum Shape { Poly, Rect, Ell };
    const struct {
        Shape shape;
        LONG l, t, r, b;
        RECT set; // expected black; for the small ellipse only row 4 is checked whole
        int row;  // -1: every pixel is checked against set
    } cases[] = {
        {Poly, 2, 2, 6, 2000000000, {2, 2, 6, 8}, -1},
        {Rect, -2000000000, 4, 2000000000, 2000000000, {0, 4, 20, 8}, -1},
        {Ell, -2000000000, -2000000000, 2000000000, 2000000000, {0, 0, 20, 8}, -1},
        {Ell, 2, 1, 8, 7, {2, 4, 8, 5}, 4},
    };
    for (const auto& c : cases) {
        Canvas canvas(20, 8);
        RECT all{0, 0, 20, 8};
        FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
        SelectObject(canvas.dc, GetStockObject(NULL_PEN));
        if (c.shape == Poly) {
            const POINT pts[4] = {{c.l, c.t}, {c.r, c.t}, {c.r, c.b}, {c.l, c.b}};
            Polygon(canvas.dc, pts, 4);
        } else if (c.shape == Rect) {
            Rectangle(canvas.dc, c.l, c.t, c.r, c.b);
        } else {
            Ellipse(canvas.dc, c.l, c.t, c.r, c.b);
        }
        for (int y = 0; y < 8; ++y) {
            if (c.row >= 0 && y != c.row) continue;
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= c.set.left && x < c.set.right && y >= c.set.top && y < c.set.bottom;
                ASSERT_EQ(GetPixel(canvas.dc, x, y), inside ? RGB(0, 0, 0) : RGB(255, 255, 255))
                    << "shape " << c.shape << " at " << x << "," << y;
            }
        }
    }
}

// An ellipse that leaves the bitmap paints on it what it paints there on a larger one: the
// ellipse (2, -5) … (18, 13), black outline and red fill, on a 20 × 8 bitmap (its top and bottom
// rows off it, its sides on it) gives the same pixels as the same ellipse moved by (10, 10) on a
// 40 × 28 one gives in the window (10, 10) … (30, 18). One reaching far beyond it, (-1e9, -1e9) … (1e9, 1e9), covers
// all of a 20 × 8 bitmap near its centre with its fill (its outline lies a billion pixels away), and takes as long as a
// small one; so do a rectangle filled and inverted from -2e9 to 2e9.
TEST(KvwinDib, AnEllipseBeyondTheBitmapPaintsOnlyWhatLiesOnIt) {
    const auto paint = [](HDC dc, int w, int h, RECT e) {
        RECT all{0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ oldBrush = SelectObject(dc, red);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        Ellipse(dc, e.left, e.top, e.right, e.bottom);
        SelectObject(dc, oldBrush);
        DeleteObject(red);
    };
    Canvas small(20, 8), large(40, 28);
    paint(small.dc, 20, 8, RECT{2, -5, 18, 13});
    paint(large.dc, 40, 28, RECT{12, 5, 28, 23});
    int outline = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(GetPixel(small.dc, x, y), GetPixel(large.dc, x + 10, y + 10)) << x << "," << y;
            outline += GetPixel(small.dc, x, y) == RGB(0, 0, 0);
        }
    EXPECT_GT(outline, 0) << "the outline crosses the bitmap";

    Canvas far(20, 8);
    paint(far.dc, 20, 8, RECT{-1000000000, -1000000000, 1000000000, 1000000000});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(GetPixel(far.dc, x, y), RGB(255, 0, 0)) << x << "," << y;

    // A rectangle filled and inverted far beyond the bitmap: every pixel red, then cyan.
    RECT huge{-2000000000, -2000000000, 2000000000, 2000000000};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(far.dc, &huge, red);
    DeleteObject(red);
    ASSERT_EQ(GetPixel(far.dc, 0, 0), RGB(255, 0, 0));
    InvertRect(far.dc, &huge);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(GetPixel(far.dc, x, y), RGB(0, 255, 255)) << x << "," << y;
}

TEST(KvwinDib, AWindowContextStartsAtTheFrameAndAClientContextInsideIt) {
    HWND top = plainWindow(200, 120);
    HWND child = CreateWindowExW(0, L"KvTestPlain", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 50, 40, top,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(child);
    HDC window = GetWindowDC(child);
    HDC client = GetDC(child);
    ASSERT_TRUE(window && client);
    SetPixel(window, 0, 0, RGB(1, 2, 3)); // the frame's corner
    SetPixel(window, 49, 39, RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(client, -1, -1), CLR_INVALID) << "the client context ends at its own rectangle";
    HDC parent = GetDC(top);
    EXPECT_EQ(GetPixel(parent, 10, 20), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(parent, 59, 59), RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(client, 0, 0), GetPixel(window, 1, 1));
    ReleaseDC(top, parent);
    ReleaseDC(child, client);
    ReleaseDC(child, window);
    DestroyWindow(top);
}

TEST(KvwinDib, TheClipboardOwnsABitmapAndDeletesItWhenEmptied) {
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 3, 2);
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bmp), bmp);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto* onClip = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(onClip, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetObjectW(bmp, sizeof bm, &bm), 0) << "deleted with the clipboard's content";
    CloseClipboard();
}

TEST(KvwinDib, GlobalMemoryGrowsInPlaceAndRefusesImpossibleSizes) {
    HGLOBAL m = GlobalAlloc(GMEM_FIXED, 4);
    ASSERT_TRUE(m);
    std::memcpy(GlobalLock(m), "abcd", 4);
    ASSERT_EQ(GlobalReAlloc(m, 8, GMEM_MOVEABLE), m);
    EXPECT_EQ(GlobalSize(m), 8u);
    const char* p = static_cast<const char*>(GlobalLock(m));
    EXPECT_EQ(std::string(p, 4), "abcd");
    EXPECT_EQ(p[7], 0);
    EXPECT_FALSE(GlobalReAlloc(m, static_cast<SIZE_T>(-1), GMEM_MOVEABLE));
    EXPECT_EQ(GlobalSize(m), 8u) << "a refused size leaves the block";
    GlobalFree(m);
    EXPECT_FALSE(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(-1)));
}

TEST(KvwinDib, TheDeleteHookRefusesLikeAFileHeldByAnotherProgram) {
    testkit::TempDir dir("kvwin-del");
    std::ofstream(dir.native("held.tmp")) << "x";
    std::ofstream(dir.native("free.tmp")) << "x";
    kvwin::setDeleteRefusal([](const std::wstring& path) { return path.find(L"held") != std::wstring::npos; });
    EXPECT_FALSE(DeleteFileW(dir.file("held.tmp").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_NE(GetFileAttributesW(dir.file("held.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(DeleteFileW(dir.file("free.tmp").c_str()));
    kvwin::setDeleteRefusal(nullptr);
    EXPECT_TRUE(DeleteFileW(dir.file("held.tmp").c_str()));
}

namespace {

// The 32-bit values of a bitmap, top-down, alpha byte included.
std::vector<uint32_t> rawPixels(HBITMAP bitmap, int w, int h) {
    BITMAPINFO bi = header32(w, -h);
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h, 0xABABABABu);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, static_cast<UINT>(h), bits.data(), &bi, DIB_RGB_COLORS), h);
    DeleteDC(dc);
    return bits;
}

} // namespace

TEST(KvwinDib, DrawingWritesColourWithoutAlphaAndOnlyPicturesWithAlphaKeepIt) {
    // What GDI draws carries no alpha: fills, pixels, lines, text, raster operations.
    Canvas c(8, 4);
    HBRUSH red = CreateSolidBrush(RGB(200, 10, 20));
    RECT all{0, 0, 8, 4};
    FillRect(c.dc, &all, red);
    DeleteObject(red);
    SetPixel(c.dc, 1, 1, RGB(1, 2, 3));
    MoveToEx(c.dc, 0, 3, nullptr);
    LineTo(c.dc, 8, 3);
    // A picture whose program set alpha: half-transparent green.
    std::vector<uint32_t> picture(8, 0x8000FF00u);
    HBITMAP withAlpha = CreateBitmap(4, 2, 1, 32, picture.data());
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = SelectObject(src, withAlpha);
    BitBlt(c.dc, 4, 0, 2, 1, src, 0, 0, SRCCOPY);  // a plain copy moves alpha along
    BitBlt(c.dc, 6, 0, 2, 1, src, 0, 0, SRCPAINT); // a raster operation writes none
    BitBlt(c.dc, 4, 1, 2, 1, src, 0, 0, SRCAND);
    BitBlt(c.dc, 6, 1, 2, 1, src, 0, 0, NOTSRCCOPY);
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(c.dc, 0, 2, 2, 1, src, 0, 0, 2, 1, perPixel);
    BLENDFUNCTION constant{AC_SRC_OVER, 0, 128, 0};
    SelectObject(c.dc, c.old);
    HBITMAP plain = CreateCompatibleBitmap(c.dc, 2, 1); // colour only
    SelectObject(src, plain);
    c.old = SelectObject(c.dc, c.bmp);
    AlphaBlend(c.dc, 2, 2, 2, 1, src, 0, 0, 2, 1, constant);
    SelectObject(src, oldSrc);
    DeleteDC(src);
    SelectObject(c.dc, c.old);

    const std::vector<uint32_t> px = rawPixels(c.bmp, 8, 4);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 8 + x]; };
    EXPECT_EQ(at(0, 1), 0x00C80A14u) << "a fill";
    EXPECT_EQ(at(1, 1), 0x00010203u) << "a pixel";
    for (int x = 0; x < 8; ++x) EXPECT_EQ(at(x, 3) >> 24, 0u) << "line at " << x;
    EXPECT_EQ(at(4, 0), 0x8000FF00u) << "copy";
    EXPECT_EQ(at(6, 0), 0x0000FF00u | (0x00C80A14u & 0x00FFFFFFu)) << "SRCPAINT";
    EXPECT_EQ(at(4, 1), 0x00000A00u) << "SRCAND";
    EXPECT_EQ(at(6, 1), 0x00FF00FFu) << "NOTSRCCOPY";
    // Premultiplied green at alpha 0x80 over the red fill: the alpha byte blends as well.
    EXPECT_EQ(at(0, 2) >> 24, 0x80u);
    EXPECT_EQ(at(0, 2) & 0x00FFFFFFu,
              (static_cast<uint32_t>(200 * 127 / 255) << 16) | 0xFF00u | static_cast<uint32_t>(20 * 127 / 255));
    EXPECT_EQ(at(2, 2) >> 24, 0u) << "constant alpha of a picture without alpha";
    c.old = SelectObject(c.dc, c.bmp);

    Canvas text(8, 13);
    TextOutW(text.dc, 0, 0, L"x", 1); // its background and its strokes
    SelectObject(text.dc, text.old);
    for (uint32_t p : rawPixels(text.bmp, 8, 13)) EXPECT_EQ(p >> 24, 0u);
    text.old = SelectObject(text.dc, text.bmp);

    // Fresh bitmaps: compatible ones are black without alpha, DIB sections all zero.
    for (uint32_t p : rawPixels(plain, 2, 1)) EXPECT_EQ(p, 0u);
    EXPECT_EQ(rawPixels(withAlpha, 4, 2)[0], 0x8000FF00u) << "the program's alpha stays";
    DeleteObject(plain);
    DeleteObject(withAlpha);
}

TEST(KvwinDib, LoadedPicturesHaveAlphaOnlyWhenTheirFileStoresIt) {
    testkit::TempDir dir("kvwin-alpha");
    // A 2 x 1 BMP of the given depth; pixel bytes B G R (A).
    auto bmp = [&](const char* name, int bits, const std::vector<unsigned char>& row) {
        std::vector<unsigned char> b(54, 0);
        const uint32_t stride = static_cast<uint32_t>((row.size() + 3) & ~size_t{3});
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
        };
        b[0] = 'B';
        b[1] = 'M';
        put32(2, 54 + stride);
        put32(10, 54);
        put32(14, 40);
        put32(18, 2);
        put32(22, 1);
        b[26] = 1;
        b[28] = static_cast<unsigned char>(bits);
        put32(34, stride);
        b.insert(b.end(), row.begin(), row.end());
        b.resize(54 + stride, 0);
        std::ofstream(dir.native(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return dir.native(name);
    };
    kvwin::Image img;
    ASSERT_EQ(kvwin::loadBmp(bmp("rgb.bmp", 24, {3, 2, 1, 6, 5, 4}), img), kvwin::ImageStatus::Ok);
    EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0x00010203u, 0x00040506u}));
    ASSERT_EQ(kvwin::loadBmp(bmp("argb.bmp", 32, {3, 2, 1, 0x80, 6, 5, 4, 0}), img), kvwin::ImageStatus::Ok);
    EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0x80010203u, 0x00040506u}));

    // The writers still write opaque files; a PNG without alpha reads back without it.
    img.pixels = {0x00010203u, 0x00040506u};
    ASSERT_EQ(kvwin::saveBmp(img, dir.native("out.bmp")), kvwin::ImageStatus::Ok);
    std::ifstream in(dir.native("out.bmp"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 62u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[57]), 0xFFu);
    EXPECT_EQ(static_cast<unsigned char>(bytes[61]), 0xFFu);
    ASSERT_EQ(kvwin::savePng(img, dir.native("out.png")), kvwin::ImageStatus::Ok);
    kvwin::Image back;
    ASSERT_EQ(kvwin::loadPng(dir.native("out.png"), back), kvwin::ImageStatus::Ok);
    EXPECT_EQ(back.pixels, img.pixels);
}
