// Drawing into pixel buffers, text metrics of the text font, owner drawing
// and the image files.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "UiTestSupport.h"
#include "kvwin/modules.h"
#include "testkit/TempDir.h"

using namespace kvwintest;

namespace {

// A memory device context on white paper, whose pixels a test reads back.
struct PaperDc : MemDc {
    PaperDc(int w, int h) : MemDc(w, h) {
        RECT r{0, 0, w, h};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    kvwin::Image image() const {
        kvwin::Image i;
        EXPECT_TRUE(kvwin::imageOfBitmap(bmp, i));
        return i;
    }
};

HFONT fontOfHeight(int h) { return CreateFontW(h, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial"); }

INT_PTR ownerDrawProc(HWND h, UINT m, WPARAM, LPARAM l) {
    if (m == WM_INITDIALOG) return TRUE;
    if (m == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        HBRUSH blue = CreateSolidBrush(RGB(0, 128, 255));
        FillRect(d->hDC, &d->rcItem, blue);
        FrameRect(d->hDC, &d->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DeleteObject(blue);
        return TRUE;
    }
    return FALSE;
}

} // namespace

TEST(KvwinGdi, TextFontMeasuresSixTenthsOfTheHeight) {
    PaperDc m(100, 50);
    HFONT f = fontOfHeight(10);
    HGDIOBJ old = SelectObject(m.dc, f);
    SIZE s{};
    ASSERT_TRUE(GetTextExtentPoint32W(m.dc, L"Wand", 4, &s));
    EXPECT_EQ(s.cx, 24);
    EXPECT_EQ(s.cy, 10);
    RECT r{0, 0, 30, 0};
    int height = DrawTextW(m.dc, L"Wand Decke", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 20) << "two lines";
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 20);
    TEXTMETRICW tm{};
    GetTextMetricsW(m.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 10);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    // Text really draws: some pixels take the text colour inside its box only.
    SetTextColor(m.dc, RGB(255, 0, 0));
    SetBkMode(m.dc, TRANSPARENT);
    TextOutW(m.dc, 10, 10, L"Wand", 4);
    kvwin::Image img = m.image();
    EXPECT_GT(img.countColor(RECT{10, 10, 34, 20}, RGB(255, 0, 0)), 10);
    EXPECT_EQ(img.countColor(RECT{0, 0, 100, 50}, RGB(255, 0, 0)),
              img.countColor(RECT{10, 10, 34, 20}, RGB(255, 0, 0)));
    SelectObject(m.dc, old);
    DeleteObject(f);
}

TEST(KvwinGdi, EveryLatin1GlyphStaysInsideItsCell) {
    PaperDc m(60, 60);
    HFONT f = fontOfHeight(20);
    HGDIOBJ old = SelectObject(m.dc, f);
    SetTextColor(m.dc, RGB(255, 0, 0));
    SetBkMode(m.dc, TRANSPARENT);
    RECT all{0, 0, 60, 60};
    for (wchar_t c = 0x21; c <= 0xFF; ++c) {
        if (c >= 0x7F && c < 0xA1) continue;
        FillRect(m.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        TextOutW(m.dc, 20, 20, &c, 1);
        kvwin::Image img = m.image();
        int inside = img.countColor(RECT{20, 20, 32, 40}, RGB(255, 0, 0));
        EXPECT_GT(inside, 0) << "character " << static_cast<int>(c);
        EXPECT_EQ(img.countColor(all, RGB(255, 0, 0)), inside) << "character " << static_cast<int>(c);
    }
    SelectObject(m.dc, old);
    DeleteObject(f);
}

TEST(KvwinGdi, ShapesFillAndFrameDeterministically) {
    PaperDc m(40, 40);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ op = SelectObject(m.dc, pen), ob = SelectObject(m.dc, red);
    Rectangle(m.dc, 0, 0, 10, 10);
    kvwin::Image img = m.image();
    EXPECT_EQ(img.countColor(RECT{0, 0, 10, 10}, RGB(0, 0, 0)), 36);
    EXPECT_EQ(img.countColor(RECT{0, 0, 10, 10}, RGB(255, 0, 0)), 64);
    EXPECT_EQ(img.colorAt(10, 10), RGB(255, 255, 255)) << "right and bottom are exclusive";
    // A triangle in alternate fill; an ellipse stays inside its box.
    POINT tri[3] = {{20, 0}, {39, 0}, {20, 19}};
    Polygon(m.dc, tri, 3);
    Ellipse(m.dc, 0, 20, 20, 40);
    img = m.image();
    EXPECT_EQ(img.colorAt(22, 2), RGB(255, 0, 0));
    EXPECT_EQ(img.colorAt(38, 18), RGB(255, 255, 255));
    EXPECT_EQ(img.colorAt(10, 30), RGB(255, 0, 0));
    EXPECT_EQ(img.colorAt(0, 20), RGB(255, 255, 255)) << "the corner is outside the ellipse";
    // Clipping keeps drawing inside the clip rectangle.
    IntersectClipRect(m.dc, 0, 0, 5, 40);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, 40, 40};
    FillRect(m.dc, &all, green);
    EXPECT_EQ(m.image().countColor(all, RGB(0, 255, 0)), 5 * 40);
    SelectObject(m.dc, op);
    SelectObject(m.dc, ob);
    DeleteObject(pen);
    DeleteObject(red);
    DeleteObject(green);
}

TEST(KvwinGdi, OwnerDrawnButtonPaintsIntoAPngThatReadsBackEqual) {
    MemoryResources res;
    res.sections[L"|dialog 100"] = {L"size = 100, 60", L"control = 1007, Button, BS_OWNERDRAW, 0, 0, 27, 13, \"\""};
    kvwin::DialogTemplate t;
    ASSERT_TRUE(kvwin::findDialogTemplate(L"", 100, t));
    // 27 x 13 dialog units: 40.5 -> 41? No: MulDiv(27, 6, 4) = 41; use pixels directly instead.
    HWND dlg = kvwin::createDialogFromTemplate(t, nullptr, nullptr, ownerDrawProc, 0);
    ASSERT_TRUE(dlg);
    HWND b = GetDlgItem(dlg, 1007);
    MoveWindow(b, 5, 5, 40, 20, FALSE);
    kvwin::Image img = kvwin::snapshot(b);
    ASSERT_EQ(img.width, 40);
    ASSERT_EQ(img.height, 20);
    RECT all{0, 0, 40, 20};
    EXPECT_EQ(img.countColor(all, RGB(0, 128, 255)), 684);
    EXPECT_EQ(img.countColor(all, RGB(0, 0, 0)), 116);
    EXPECT_EQ(img.colorAt(20, 10), RGB(0, 128, 255));
    EXPECT_EQ(img.colorAt(0, 0), RGB(0, 0, 0));
    testkit::TempDir dir("kvwin-png");
    ASSERT_EQ(kvwin::savePng(img, dir.native("button.png")), kvwin::ImageStatus::Ok);
    kvwin::Image back;
    ASSERT_EQ(kvwin::loadPng(dir.native("button.png"), back), kvwin::ImageStatus::Ok);
    EXPECT_TRUE(back == img);
    ASSERT_EQ(kvwin::saveBmp(img, dir.native("button.bmp")), kvwin::ImageStatus::Ok);
    ASSERT_EQ(kvwin::loadBmp(dir.native("button.bmp"), back), kvwin::ImageStatus::Ok);
    EXPECT_TRUE(back == img);
    // The dialog snapshot holds the button at its place.
    kvwin::Image whole = kvwin::snapshot(dlg);
    EXPECT_EQ(whole.colorAt(25, 15), RGB(0, 128, 255));
    EXPECT_EQ(whole.colorAt(2, 2), GetSysColor(COLOR_BTNFACE));
    DestroyWindow(dlg);
}

TEST(KvwinGdi, AClipSiblingsChildNeverPaintsOverTheSiblingsOnIt) {
    // Two tab controls made first (at the top), each with an owner-drawn button made later on
    // its body; only the first tab clips its siblings.
    MemoryResources res;
    res.sections[L"|dialog 100"] = {L"size = 200, 60",
                                    L"control = 1001, SysTabControl32, WS_CLIPSIBLINGS, 0, 0, 60, 40, \"\"",
                                    L"control = 1002, SysTabControl32, 0, 100, 0, 60, 40, \"\"",
                                    L"control = 1007, Button, BS_OWNERDRAW, 10, 20, 20, 10, \"\"",
                                    L"control = 1008, Button, BS_OWNERDRAW, 110, 20, 20, 10, \"\""};
    kvwin::DialogTemplate t;
    ASSERT_TRUE(kvwin::findDialogTemplate(L"", 100, t));
    HWND dlg = kvwin::createDialogFromTemplate(t, nullptr, nullptr, ownerDrawProc, 0);
    ASSERT_TRUE(dlg);
    auto centre = [&](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, id), &r);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(dlg, &p);
        return p;
    };
    POINT on = centre(1007), under = centre(1008);
    kvwin::Image whole = kvwin::snapshot(dlg);
    EXPECT_EQ(whole.colorAt(on.x, on.y), RGB(0, 128, 255));
    EXPECT_EQ(whole.colorAt(under.x, under.y), GetSysColor(COLOR_BTNFACE)); // the plain tab covers it
    // The clipping tab repainted alone (a new current tab): the button on it paints again.
    ShowWindow(dlg, SW_SHOW);
    UpdateWindow(dlg);
    InvalidateRect(GetDlgItem(dlg, 1001), nullptr, TRUE);
    UpdateWindow(dlg);
    HDC dc = GetDC(dlg);
    EXPECT_EQ(GetPixel(dc, on.x, on.y), RGB(0, 128, 255));
    ReleaseDC(dlg, dc);
    DestroyWindow(dlg);
}

TEST(KvwinGdi, AGroupBoxDrawsItsFrameAndCaptionAndLeavesWhatItGroupsShowing) {
    // The group box comes first in the template (the top of the z-order, painted last), an
    // owner-drawn button inside it after; their places in pixels are read from the windows.
    MemoryResources res;
    res.sections[L"|dialog 100"] = {L"size = 120, 60", L"control = 1001, Button, BS_GROUPBOX, 0, 0, 100, 50, \"Form\"",
                                    L"control = 1007, Button, BS_OWNERDRAW, 10, 15, 20, 10, \"\""};
    kvwin::DialogTemplate t;
    ASSERT_TRUE(kvwin::findDialogTemplate(L"", 100, t));
    HWND dlg = kvwin::createDialogFromTemplate(t, nullptr, nullptr, ownerDrawProc, 0);
    ASSERT_TRUE(dlg);
    ASSERT_EQ(GetWindow(dlg, GW_CHILD), GetDlgItem(dlg, 1001)) << "template order is z-order";
    RECT group{}, button{};
    GetWindowRect(GetDlgItem(dlg, 1001), &group);
    GetWindowRect(GetDlgItem(dlg, 1007), &button);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&group), 2);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&button), 2);
    const kvwin::Image whole = kvwin::snapshot(dlg);
    // The button shows in the middle of its place, the group's inside keeps the dialog's face.
    EXPECT_EQ(whole.colorAt((button.left + button.right) / 2, (button.top + button.bottom) / 2), RGB(0, 128, 255));
    EXPECT_EQ(whole.colorAt(group.right - 10, group.bottom - 10), GetSysColor(COLOR_BTNFACE));
    // The etched frame: its left line 6 px below the top (under the caption's middle), the
    // bottom line; the caption's text is dark.
    EXPECT_NE(whole.colorAt(group.left, group.top + 30), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(whole.colorAt(group.left + 40, group.bottom - 2), GetSysColor(COLOR_BTNFACE));
    RECT caption{group.left + 8, group.top, group.left + 60, group.top + 13};
    EXPECT_GT(whole.countColor(caption, GetSysColor(COLOR_BTNTEXT)), 0);
    DestroyWindow(dlg);
}

TEST(KvwinGdi, AWindowGivenANewParentComesToTheTopOfItsChildren) {
    // A black frame static in the dialog, an owner-drawn button made on another window and then
    // moved onto the dialog over the frame: it is the dialog's first child and shows over it.
    MemoryResources res;
    res.sections[L"|dialog 100"] = {L"size = 120, 60", L"control = 1001, Static, SS_BLACKRECT, 0, 0, 60, 40, \"\"",
                                    L"control = 1002, Static, SS_BLACKRECT, 70, 0, 10, 10, \"\""};
    res.sections[L"|dialog 101"] = {L"size = 60, 40", L"control = 1007, Button, BS_OWNERDRAW, 0, 0, 20, 10, \"\""};
    kvwin::DialogTemplate t, u;
    ASSERT_TRUE(kvwin::findDialogTemplate(L"", 100, t));
    ASSERT_TRUE(kvwin::findDialogTemplate(L"", 101, u));
    HWND dlg = kvwin::createDialogFromTemplate(t, nullptr, nullptr, ownerDrawProc, 0);
    HWND other = kvwin::createDialogFromTemplate(u, nullptr, nullptr, ownerDrawProc, 0);
    ASSERT_TRUE(dlg && other);
    HWND b = GetDlgItem(other, 1007);
    EXPECT_EQ(SetParent(b, dlg), other);
    EXPECT_EQ(GetWindow(dlg, GW_CHILD), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), GetDlgItem(dlg, 1001)) << "the others keep their order below it";
    EXPECT_EQ(GetDlgItem(dlg, 1007), b);
    MoveWindow(b, 10, 10, 30, 20, FALSE);
    const kvwin::Image whole = kvwin::snapshot(dlg);
    EXPECT_EQ(whole.colorAt(25, 20), RGB(0, 128, 255)); // over the frame
    EXPECT_EQ(whole.colorAt(5, 5), RGB(0, 0, 0));       // the frame round it
    DestroyWindow(other);
    DestroyWindow(dlg);
}

TEST(KvwinGdi, SetWindowPosPutsAChildWhereItIsAskedInItsSiblingsOrder) {
    // Three controls in template order (1001 at the top); a button made on the dialog afterwards
    // comes below them all. Moved just below 1001, to the top, to the bottom, and with
    // SWP_NOZORDER left where it is; a black frame over the button hides it until it is raised.
    MemoryResources res;
    res.sections[L"|dialog 102"] = {L"size = 120, 60", L"control = 1001, Static, SS_BLACKRECT, 0, 0, 60, 40, \"\"",
                                    L"control = 1002, Static, SS_BLACKRECT, 70, 0, 10, 10, \"\"",
                                    L"control = 1003, Static, SS_BLACKRECT, 90, 0, 10, 10, \"\""};
    kvwin::DialogTemplate t;
    ASSERT_TRUE(kvwin::findDialogTemplate(L"", 102, t));
    HWND dlg = kvwin::createDialogFromTemplate(t, nullptr, nullptr, ownerDrawProc, 0);
    ASSERT_TRUE(dlg);
    HWND b = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 30, 20, dlg,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1007)), nullptr, nullptr);
    ASSERT_TRUE(b);
    HWND s1 = GetDlgItem(dlg, 1001), s2 = GetDlgItem(dlg, 1002), s3 = GetDlgItem(dlg, 1003);
    const auto order = [&] {
        std::vector<HWND> out;
        for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
        return out;
    };
    EXPECT_EQ(order(), (std::vector<HWND>{s1, s2, s3, b})) << "made last: at the bottom";
    EXPECT_EQ(kvwin::snapshot(dlg).colorAt(25, 20), RGB(0, 0, 0)) << "under the frame";
    SetWindowPos(b, s1, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{s1, b, s2, s3})) << "just below the sibling named";
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, s1, s2, s3}));
    EXPECT_EQ(kvwin::snapshot(dlg).colorAt(25, 20), RGB(0, 128, 255)) << "over the frame";
    SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{s1, s2, s3, b}));
    SetWindowPos(b, HWND_TOP, 20, 10, 30, 20, SWP_NOZORDER);
    EXPECT_EQ(order(), (std::vector<HWND>{s1, s2, s3, b})) << "SWP_NOZORDER keeps the order";
    DestroyWindow(dlg);
}

TEST(KvwinGdi, BadImageFilesFailCleanly) {
    testkit::TempDir dir("kvwin-img");
    {
        std::ofstream f(dir.native("junk.png"), std::ios::binary);
        f << "\x89PNG\r\n\x1a\n garbage";
    }
    {
        std::ofstream f(dir.native("junk.bmp"), std::ios::binary);
        f << "BM short";
    }
    kvwin::Image img;
    EXPECT_EQ(kvwin::loadPng(dir.native("junk.png"), img), kvwin::ImageStatus::BadFormat);
    EXPECT_EQ(kvwin::loadBmp(dir.native("junk.bmp"), img), kvwin::ImageStatus::BadFormat);
    EXPECT_EQ(kvwin::loadPng(dir.native("none.png"), img), kvwin::ImageStatus::CannotOpen);
    EXPECT_EQ(kvwin::savePng(kvwin::Image{}, dir.native("empty.png")), kvwin::ImageStatus::BadFormat);
    EXPECT_EQ(kvwin::savePng(kvwin::Image{1, 1, {0}}, dir.native("no/such/dir.png")), kvwin::ImageStatus::CannotWrite);
}

TEST(KvwinGdi, BlitsAndMetafilesReproduceDrawing) {
    PaperDc src(10, 10), dst(20, 20);
    RECT r{2, 2, 6, 6};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(src.dc, &r, blue);
    ASSERT_TRUE(BitBlt(dst.dc, 5, 5, 10, 10, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.image().colorAt(7, 7), RGB(0, 0, 255));
    EXPECT_EQ(dst.image().countColor(RECT{0, 0, 20, 20}, RGB(0, 0, 255)), 16);
    // TransparentBlt skips the white of the source.
    PaperDc dst2(10, 10);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, 10, 10};
    FillRect(dst2.dc, &all, green);
    // Through msimg32.dll, as the modules call it.
    HMODULE msimg = LoadLibraryW(L"msimg32.dll");
    ASSERT_TRUE(msimg);
    auto transparentBlt = reinterpret_cast<decltype(&TransparentBlt)>(
        reinterpret_cast<void (*)()>(GetProcAddress(msimg, "TransparentBlt")));
    ASSERT_TRUE(transparentBlt);
    EXPECT_TRUE(GetProcAddress(msimg, "AlphaBlend"));
    transparentBlt(dst2.dc, 0, 0, 10, 10, src.dc, 0, 0, 10, 10, RGB(255, 255, 255));
    EXPECT_EQ(dst2.image().countColor(all, RGB(0, 255, 0)), 84);

    testkit::TempDir dir("kvwin-emf");
    std::wstring file = dir.file("shape.kvemf");
    RECT frame{0, 0, 10, 10};
    HDC rec = CreateEnhMetaFileW(nullptr, file.c_str(), &frame, nullptr);
    FillRect(rec, &r, blue);
    HENHMETAFILE mf = CloseEnhMetaFile(rec);
    ASSERT_TRUE(mf);
    DeleteEnhMetaFile(mf);
    HENHMETAFILE back = GetEnhMetaFileW(file.c_str());
    ASSERT_TRUE(back);
    PaperDc play(20, 20);
    RECT target{0, 0, 20, 20};
    ASSERT_TRUE(PlayEnhMetaFile(play.dc, back, &target));
    EXPECT_EQ(play.image().countColor(target, RGB(0, 0, 255)), 64) << "scaled by two";
    DeleteEnhMetaFile(back);
    DeleteObject(blue);
    DeleteObject(green);
}

TEST(KvwinGdi, TextJustificationSpreadsTheExtraOverTheSpaces) {
    PaperDc m(200, 30);
    HFONT f = fontOfHeight(10);
    HGDIOBJ old = SelectObject(m.dc, f);
    SIZE plain{}, wide{};
    ASSERT_TRUE(GetTextExtentPoint32W(m.dc, L"a b c", 5, &plain));
    ASSERT_TRUE(SetTextJustification(m.dc, 7, 2));
    ASSERT_TRUE(GetTextExtentPoint32W(m.dc, L"a b c", 5, &wide));
    EXPECT_EQ(wide.cx, plain.cx + 7) << "all seven pixels over the two spaces";
    ASSERT_TRUE(TextOutW(m.dc, 0, 0, L"a b c", 5));
    // The last letter ends further right than without justification.
    const kvwin::Image img = m.image();
    int rightmost = -1;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 30; ++y)
            if (img.colorAt(x, y) != RGB(255, 255, 255)) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, plain.cx);
    ASSERT_TRUE(SetTextJustification(m.dc, 0, 0));
    ASSERT_TRUE(GetTextExtentPoint32W(m.dc, L"a b c", 5, &wide));
    EXPECT_EQ(wide.cx, plain.cx);
    SelectObject(m.dc, old);
    DeleteObject(f);
}

namespace {

// The screen's context (GetDC(NULL)), the reference of metafile conversions:
// the desktop's measures, no window behind it, and memory contexts made from it.
TEST(KvwinGdi, TheScreenContextReportsTheDesktop) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const struct {
        int index, value;
    } caps[] = {{HORZRES, 1920}, {VERTRES, 1080}, {LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {BITSPIXEL, 32}, {PLANES, 1}};
    for (const auto& c : caps) EXPECT_EQ(GetDeviceCaps(screen, c.index), c.value) << c.index;
    EXPECT_EQ(WindowFromDC(screen), nullptr);
    HDC mem = CreateCompatibleDC(screen);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(GetDeviceCaps(mem, LOGPIXELSX), 96);
    DeleteDC(mem);
    HDC second = GetDC(nullptr);
    EXPECT_NE(second, screen) << "each call gives a context of its own";
    EXPECT_EQ(ReleaseDC(nullptr, second), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

struct FontSeen {
    std::vector<std::wstring> faces;
    std::vector<DWORD> types;
    int stopAfter = -1;
};

int collectFace(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM lParam) {
    auto* seen = reinterpret_cast<FontSeen*>(lParam);
    const auto* elf = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    EXPECT_EQ(std::wstring(elf->elfFullName).rfind(font->lfFaceName, 0), 0u) << "the full name begins with the face";
    EXPECT_GT(metrics->tmHeight, 0);
    seen->faces.push_back(font->lfFaceName);
    seen->types.push_back(type);
    return static_cast<int>(seen->faces.size()) == seen->stopAfter ? 0 : 1;
}

struct FontFamiliesRestored {
    ~FontFamiliesRestored() { kvwin::resetFontFamilies(); }
};

TEST(KvwinGdi, FontFamiliesAreEnumeratedInTheirFixedOrder) {
    FontFamiliesRestored restore;
    MemDc mem(8, 8);
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    FontSeen seen;
    EXPECT_EQ(EnumFontFamiliesExW(mem.dc, &all, collectFace, reinterpret_cast<LPARAM>(&seen), 0), 1);
    const auto& families = kvwin::defaultFontFamilies();
    ASSERT_EQ(seen.faces.size(), families.size());
    std::vector<std::wstring> trueType;
    for (size_t i = 0; i < families.size(); ++i) {
        EXPECT_EQ(seen.faces[i], families[i].name);
        EXPECT_EQ(seen.types[i], families[i].type);
        if (seen.types[i] == TRUETYPE_FONTTYPE) trueType.push_back(seen.faces[i]);
    }
    EXPECT_EQ(trueType.front(), L"Arial");
    EXPECT_GE(trueType.size(), 5u);
    EXPECT_LT(trueType.size(), families.size()) << "some families are not TrueType";

    // One family by name (any case), a character set, a stop, and bad arguments.
    LOGFONTW one = all;
    wcscpy(one.lfFaceName, L"courier new");
    FontSeen named;
    EnumFontFamiliesExW(mem.dc, &one, collectFace, reinterpret_cast<LPARAM>(&named), 0);
    EXPECT_EQ(named.faces, std::vector<std::wstring>{L"Courier New"});
    LOGFONTW symbols{};
    symbols.lfCharSet = SYMBOL_CHARSET;
    FontSeen sym;
    EnumFontFamiliesExW(mem.dc, &symbols, collectFace, reinterpret_cast<LPARAM>(&sym), 0);
    EXPECT_EQ(sym.faces, std::vector<std::wstring>{L"Symbol"});
    FontSeen stopped;
    stopped.stopAfter = 2;
    EXPECT_EQ(EnumFontFamiliesExW(mem.dc, &all, collectFace, reinterpret_cast<LPARAM>(&stopped), 0), 0);
    EXPECT_EQ(stopped.faces.size(), 2u);
    EXPECT_EQ(EnumFontFamiliesExW(nullptr, &all, collectFace, 0, 0), 0);
    EXPECT_EQ(EnumFontFamiliesExW(mem.dc, nullptr, collectFace, 0, 0), 0);

    // A configured list replaces the host's; long names are cut to the face size.
    std::vector<kvwin::FontFamily> many;
    for (int i = 0; i < 600; ++i) many.push_back({L"Face " + std::to_wstring(i), TRUETYPE_FONTTYPE, ANSI_CHARSET});
    many.push_back({std::wstring(40, L'x'), TRUETYPE_FONTTYPE, ANSI_CHARSET});
    kvwin::setFontFamilies(many);
    FontSeen big;
    EnumFontFamiliesExW(mem.dc, &all, collectFace, reinterpret_cast<LPARAM>(&big), 0);
    ASSERT_EQ(big.faces.size(), 601u);
    EXPECT_EQ(big.faces[599], L"Face 599");
    EXPECT_EQ(big.faces[600], std::wstring(LF_FACESIZE - 1, L'x'));
    kvwin::setFontFamilies({});
    FontSeen none;
    EXPECT_EQ(EnumFontFamiliesExW(mem.dc, &all, collectFace, reinterpret_cast<LPARAM>(&none), 0), 1);
    EXPECT_TRUE(none.faces.empty());
}

} // namespace

// Text of a cell up to 1024 pixels is drawn; a taller one, as a damaged metafile may ask for
// (a font 16 million pixels high), draws nothing instead of rendering glyphs of gigabytes.
TEST(KvwinGdi, TextTallerThanAnyDeviceShowsIsNotRasterised) {
    for (const auto& [height, drawn] : {std::pair{1024, true}, std::pair{1025, false}, std::pair{16777215, false}}) {
        PaperDc m(400, 400);
        HFONT font = fontOfHeight(height);
        HGDIOBJ old = SelectObject(m.dc, font);
        SetBkMode(m.dc, TRANSPARENT);
        // The letter's top left on the paper: its stroke crosses the 400 pixels below the cell's top.
        TextOutW(m.dc, -100, -200, L"I", 1);
        SelectObject(m.dc, old);
        DeleteObject(font);
        EXPECT_EQ(m.image().countColor(RECT{0, 0, 400, 400}, RGB(0, 0, 0)) > 0, drawn) << height;
    }
}
