// The non-client area (rectangles from the styles, the system's parameters, hit
// testing, painting, non-client mouse messages, tracking, sizing by an edge) and
// the GDI beyond basic drawing (regions, gradients, frame controls, monochrome
// bitmaps, icons, images with mapped colours).
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "kvwin/dialogs.h"
#include "kvwin/nonclient.h"
#include "kvwin/placement.h"
#include "kvbase/strings.h"
#include "testkit/TempDir.h"

using namespace kvwintest;

namespace {

std::vector<MSG>& received() {
    static std::vector<MSG> r;
    return r;
}

LRESULT recordingFramedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCLBUTTONDOWN || m == WM_NCMOUSEMOVE || m == WM_NCMOUSELEAVE || m == WM_MOUSELEAVE ||
        m == WM_LBUTTONDOWN || m == WM_HELP || m == WM_SIZING || m == WM_CLOSE)
        received().push_back(MSG{h, m, w, l, 0, {}});
    if (m == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = POINT{200, 150};
    return DefWindowProcW(h, m, w, l);
}

HWND framedWindow(DWORD style, DWORD exStyle = 0, RECT r = RECT{100, 100, 500, 400}) {
    kvwintest::registerTestClass(L"KvTestFramed", recordingFramedProc);
    received().clear();
    return CreateWindowExW(exStyle, L"KvTestFramed", L"Framed", style | WS_VISIBLE, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
}

void pump() {
    MSG m{};
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

bool got(UINT message, WPARAM wParam) {
    for (const MSG& m : received())
        if (m.message == message && m.wParam == wParam) return true;
    return false;
}

COLORREF windowPixel(HWND h, int x, int y) {
    HDC dc = GetWindowDC(h);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
}

} // namespace

TEST(NonClient, ClientRectangleFollowsCaptionFrameAndToolWindowStyles) {
    struct Case {
        DWORD style, exStyle;
        int border, caption;
    } cases[] = {
        {WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, 4, 22},
        {WS_POPUP | WS_CAPTION, 0, 3, 22},
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 3, 18},
        {WS_POPUP | WS_BORDER, 0, 1, 0},
        {WS_POPUP, WS_EX_DLGMODALFRAME, 3, 0},
    };
    for (const Case& c : cases) {
        HWND h = framedWindow(c.style, c.exStyle);
        RECT cr{};
        GetClientRect(h, &cr);
        EXPECT_EQ(cr.right, 400 - 2 * c.border) << std::hex << c.style;
        EXPECT_EQ(cr.bottom, 300 - 2 * c.border - c.caption) << std::hex << c.style;
        RECT adjusted{0, 0, cr.right, cr.bottom};
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
        EXPECT_EQ(adjusted.right - adjusted.left, 400);
        EXPECT_EQ(adjusted.bottom - adjusted.top, 300);
        DestroyWindow(h);
    }
}

TEST(NonClient, DialogTemplateWithModalFrameGetsADialogFrame) {
    MemoryResources res;
    res.sections[L"|dialog 10"] = {L"caption = x", L"size = 100, 50", L"style = WS_POPUP | DS_MODALFRAME"};
    HWND dlg = CreateDialogParamW(
        nullptr, MAKEINTRESOURCEW(10), nullptr,
        [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR { return m == WM_INITDIALOG; }, 0);
    ASSERT_TRUE(dlg);
    RECT wr{}, cr{};
    GetWindowRect(dlg, &wr);
    GetClientRect(dlg, &cr);
    EXPECT_EQ((wr.right - wr.left) - cr.right, 2 * GetSystemMetrics(SM_CXDLGFRAME));
    DestroyWindow(dlg);
}

TEST(NonClient, NonClientMetricsTakeTheClassicAndTheFullSizeOnly) {
    NONCLIENTMETRICSW m{};
    m.cbSize = KV_NONCLIENTMETRICS_CLASSIC_SIZE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &m, 0));
    EXPECT_EQ(m.iCaptionHeight, GetSystemMetrics(SM_CYSIZE));
    EXPECT_EQ(m.lfCaptionFont.lfWeight, FW_BOLD);
    EXPECT_EQ(m.iPaddedBorderWidth, 0);
    m.cbSize = sizeof m;
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &m, 0));
    m.cbSize = KV_NONCLIENTMETRICS_CLASSIC_SIZE - 4;
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &m, 0));

    BOOL gradient = FALSE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0));
    EXPECT_TRUE(gradient);
    SystemParametersInfoW(SPI_SETGRADIENTCAPTIONS, 0, nullptr, 0);
    SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    EXPECT_FALSE(gradient);
    SystemParametersInfoW(SPI_SETGRADIENTCAPTIONS, 0, reinterpret_cast<void*>(1), 0);
}

TEST(NonClient, HitTestNamesCaptionButtonsBordersAndSizingEdges) {
    HWND h = framedWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    auto hit = [&](int x, int y) { return SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(100 + x, 100 + y)); };
    // Close: the rightmost button, 2 pixels in from the strip's end, 19 x 17 from 2 below the strip's top.
    EXPECT_EQ(hit(400 - 4 - 2 - 10, 4 + 2 + 8), HTCLOSE);
    EXPECT_EQ(hit(400 - 4 - 2 - 19 - 2 - 10, 10), HTMAXBUTTON);
    EXPECT_EQ(hit(400 - 4 - 2 - 19 - 2 - 19 - 10, 10), HTMINBUTTON);
    EXPECT_EQ(hit(100, 10), HTCAPTION);
    EXPECT_EQ(hit(200, 150), HTCLIENT);
    EXPECT_EQ(hit(1, 150), HTLEFT);
    EXPECT_EQ(hit(399, 299), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(-5, 10), HTNOWHERE);
    DestroyWindow(h);

    h = framedWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CONTEXTHELP);
    EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(100 + 400 - 3 - 2 - 19 - 2 - 10, 110)), HTHELP);
    EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(101, 200)), HTBORDER);
    DestroyWindow(h);
}

TEST(NonClient, MouseOverTheFrameArrivesAsNonClientMessagesAndTheCloseBoxCloses) {
    HWND h = framedWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    const POINT close{100 + 400 - 3 - 2 - 10, 100 + 3 + 10};
    kvwin::postMouseAt(WM_LBUTTONDOWN, POINT{250, 250});
    kvwin::postMouseAt(WM_MOUSEMOVE, POINT{200, 110});
    pump();
    EXPECT_TRUE(got(WM_LBUTTONDOWN, MK_LBUTTON));
    EXPECT_TRUE(got(WM_NCMOUSEMOVE, HTCAPTION));
    kvwin::postMouseAt(WM_LBUTTONDOWN, close);
    pump();
    EXPECT_TRUE(got(WM_NCLBUTTONDOWN, HTCLOSE));
    EXPECT_TRUE(got(WM_CLOSE, 0));
    EXPECT_FALSE(IsWindow(h));
}

TEST(NonClient, TrackingPostsOneLeaveWhenTheMouseLeavesTheTrackedArea) {
    HWND h = framedWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE | TME_NONCLIENT, h, 0};
    ASSERT_TRUE(TrackMouseEvent(&t));
    TRACKMOUSEEVENT q{sizeof q, TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&q));
    EXPECT_EQ(q.hwndTrack, h);
    kvwin::postMouseAt(WM_MOUSEMOVE, POINT{200, 110}); // still over the caption
    pump();
    EXPECT_FALSE(got(WM_NCMOUSELEAVE, 0));
    kvwin::postMouseAt(WM_MOUSEMOVE, POINT{250, 250}); // into the client area
    kvwin::postMouseAt(WM_MOUSEMOVE, POINT{260, 250});
    pump();
    int leaves = 0;
    for (const MSG& m : received()) leaves += m.message == WM_NCMOUSELEAVE;
    EXPECT_EQ(leaves, 1);

    t.dwFlags = TME_LEAVE;
    TrackMouseEvent(&t);
    kvwin::postMouseAt(WM_MOUSEMOVE, POINT{1500, 900}); // over nothing
    pump();
    EXPECT_TRUE(got(WM_MOUSELEAVE, 0));
    DestroyWindow(h);
}

TEST(NonClient, DefaultPaintDrawsFrameAndCaptionOnlyInsideTheRegion) {
    HWND h = framedWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    SetActiveWindow(h);
    SendMessageW(h, WM_NCPAINT, 1, 0);
    EXPECT_EQ(windowPixel(h, 3, 10), GetSysColor(COLOR_ACTIVECAPTION)); // gradient start
    EXPECT_EQ(windowPixel(h, 0, 0), GetSysColor(COLOR_3DLIGHT));        // raised frame

    SystemParametersInfoW(SPI_SETGRADIENTCAPTIONS, 0, nullptr, 0);
    // Only the left half of the window is in the region: the caption's right half keeps its pixels.
    HDC dc = GetWindowDC(h);
    RECT right{200, 0, 400, 300};
    FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(h, dc);
    HRGN region = CreateRectRgn(100, 100, 300, 400);
    SendMessageW(h, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    DeleteObject(region);
    EXPECT_EQ(windowPixel(h, 150, 10), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(windowPixel(h, 250, 10), RGB(0, 0, 0));
    SystemParametersInfoW(SPI_SETGRADIENTCAPTIONS, 0, reinterpret_cast<void*>(1), 0);
    DestroyWindow(h);
}

TEST(NonClient, ContextHelpCommandAsksForHelpOnTheWindow) {
    HWND h = framedWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CONTEXTHELP);
    SendMessageW(h, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    EXPECT_TRUE(got(WM_HELP, 0));
    EXPECT_EQ(ID_HELP, 57670);
    WINDOWPLACEMENT p{};
    EXPECT_EQ(sizeof p, 44u);
    p.length = sizeof p;
    SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) | WS_MINIMIZE);
    ASSERT_TRUE(GetWindowPlacement(h, &p));
    EXPECT_EQ(p.showCmd, 2u); // SW_SHOWMINIMIZED, as IsIconic says
    EXPECT_TRUE(IsIconic(h));
    DestroyWindow(h);
}

TEST(NonClient, SizingByAnEdgeAsksTheWindowAndKeepsTheMinimumTrackSize) {
    HWND h = framedWindow(WS_POPUP | WS_CAPTION | WS_THICKFRAME);
    ASSERT_TRUE(kvwin::sizeByEdge(h, WMSZ_LEFT, RECT{450, 100, 500, 400}));
    EXPECT_TRUE(got(WM_SIZING, WMSZ_LEFT));
    RECT wr{};
    GetWindowRect(h, &wr);
    EXPECT_EQ(wr.right, 500); // the dragged left edge gives way
    EXPECT_EQ(wr.left, 300);
    EXPECT_FALSE(kvwin::sizeByEdge(h, 0, wr));
    DestroyWindow(h);
}

TEST(Regions, CombiningGivesComplexRegionsThatKnowTheirParts) {
    HRGN a = CreateRectRgn(0, 0, 100, 100), b = CreateRectRgn(10, 10, 90, 30), r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(r, a, b, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(r, 50, 20));
    EXPECT_TRUE(PtInRegion(r, 50, 50));
    EXPECT_TRUE(PtInRegion(r, 5, 20));
    RECT box{};
    EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 100);
    HRGN back = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(back, r, b, RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(back, a));
    EXPECT_EQ(CombineRgn(back, b, a, RGN_DIFF), NULLREGION);
    OffsetRgn(r, 1000, 0);
    EXPECT_TRUE(PtInRegion(r, 1005, 20));
    RECT probe{1040, 15, 1060, 25};
    EXPECT_FALSE(RectInRegion(r, &probe));
    for (HRGN g : {a, b, r, back}) DeleteObject(g);
}

TEST(GdiExtras, GradientFillRunsFromTheFirstToTheSecondColour) {
    MemDc m(50, 4);
    TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {50, 4, 0, 0, 0xFF00, 0}};
    GRADIENT_RECT mesh{0, 1};
    ASSERT_TRUE(GradientFill(m.dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(GetPixel(m.dc, 0, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 49, 2), RGB(0, 0, 255));
    EXPECT_FALSE(GradientFill(m.dc, v, 2, &mesh, 1, GRADIENT_FILL_TRIANGLE));
    GRADIENT_RECT bad{0, 5};
    EXPECT_FALSE(GradientFill(m.dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_V));
}

TEST(GdiExtras, FrameControlsDrawFaceAndGlyphInTheStateColours) {
    MemDc m(20, 20);
    RECT r{0, 0, 20, 20};
    ASSERT_TRUE(DrawFrameControl(m.dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE));
    EXPECT_EQ(GetPixel(m.dc, 0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(GetPixel(m.dc, 10, 10), GetSysColor(COLOR_BTNTEXT)); // the cross's centre
    EXPECT_EQ(GetPixel(m.dc, 3, 10), GetSysColor(COLOR_BTNFACE));
    ASSERT_TRUE(DrawFrameControl(m.dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_INACTIVE | DFCS_PUSHED));
    EXPECT_EQ(GetPixel(m.dc, 11, 11), GetSysColor(COLOR_GRAYTEXT));
    EXPECT_NE(GetPixel(m.dc, 0, 0), GetSysColor(COLOR_3DLIGHT)); // sunken
    EXPECT_TRUE(DrawFrameControl(m.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_FALSE(DrawFrameControl(m.dc, &r, DFC_CAPTION, 7));
}

TEST(GdiExtras, MonochromeBitmapsFollowTheColourRules) {
    // 1 bpp rows padded to 16 bits: 0xF0 gives four white and four black pixels.
    const unsigned char bits[] = {0xF0, 0x00};
    HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
    BITMAP info{};
    GetObjectW(mono, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, mono);
    MemDc colour(8, 1);
    SetTextColor(colour.dc, RGB(10, 20, 30));
    SetBkColor(colour.dc, RGB(200, 100, 50));
    BitBlt(colour.dc, 0, 0, 8, 1, src, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(200, 100, 50)); // white takes the background colour
    EXPECT_EQ(GetPixel(colour.dc, 7, 0), RGB(10, 20, 30));   // black takes the text colour

    // Colour to mono: the source's background colour becomes white, everything else black.
    HBITMAP compatible = CreateCompatibleBitmap(src, 8, 1);
    GetObjectW(compatible, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    SelectObject(src, compatible);
    SetBkColor(colour.dc, RGB(10, 20, 30));
    BitBlt(src, 0, 0, 8, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(src, 7, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(src, 0, 0), RGB(0, 0, 0));
    HBRUSH grey = CreateSolidBrush(RGB(200, 200, 200));
    RECT r{0, 0, 8, 1};
    FillRect(src, &r, grey); // drawing on mono keeps black and white only
    EXPECT_EQ(GetPixel(src, 3, 0), RGB(255, 255, 255));
    DeleteObject(grey);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(mono);
    DeleteObject(compatible);
}

TEST(GdiExtras, IconsDrawThroughTheirMaskAndStockIconsDrawAsSigns) {
    MemDc colourBits(2, 1), maskBits(2, 1);
    SetPixel(colourBits.dc, 0, 0, RGB(1, 2, 3));
    SetPixel(colourBits.dc, 1, 0, RGB(4, 5, 6));
    SetPixel(maskBits.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(maskBits.dc, 1, 0, RGB(255, 255, 255)); // transparent
    SelectObject(colourBits.dc, colourBits.old);
    SelectObject(maskBits.dc, maskBits.old);
    ICONINFO ii{TRUE, 0, 0, maskBits.bmp, colourBits.bmp};
    HICON icon = CreateIconIndirect(&ii);
    SelectObject(colourBits.dc, colourBits.bmp);
    SelectObject(maskBits.dc, maskBits.bmp);
    ASSERT_TRUE(icon);
    MemDc target(4, 4);
    RECT all{0, 0, 4, 4};
    FillRect(target.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(DrawIconEx(target.dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(target.dc, 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(target.dc, 2, 1), RGB(255, 255, 255));
    ASSERT_TRUE(DrawIconEx(target.dc, 0, 0, LoadIconW(nullptr, IDI_ERROR), 4, 4, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(target.dc, 2, 2), RGB(200, 30, 30));

    // The hot spot is the centre; a loaded icon has the system's size and no pixels;
    // a destroyed icon, a bitmap or any other number is no icon.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_EQ(info.xHotspot, 1u);
    EXPECT_EQ(info.yHotspot, 0u);
    ASSERT_NE(info.hbmColor, nullptr);
    DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    ASSERT_TRUE(GetIconInfo(LoadIconW(nullptr, IDI_WARNING), &info));
    EXPECT_EQ(static_cast<int>(info.xHotspot), GetSystemMetrics(SM_CXICON) / 2);
    EXPECT_EQ(info.hbmColor, nullptr);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(GetIconInfo(icon, &info));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(GetIconInfo(reinterpret_cast<HICON>(colourBits.bmp), &info));
    EXPECT_FALSE(GetIconInfo(reinterpret_cast<HICON>(static_cast<uintptr_t>(12345)), &info));
    EXPECT_TRUE(DestroyIcon(LoadIconW(nullptr, IDI_WARNING))) << "a loaded icon is shared and stays";
    EXPECT_TRUE(GetIconInfo(LoadIconW(nullptr, IDI_WARNING), &info));
}

TEST(GdiExtras, LoadImageMapsTheThreeDGreysAndTheTransparentCorner) {
    testkit::TempDir dir;
    kvwin::Image img;
    img.width = 4;
    img.height = 1;
    img.pixels = {0xFFFF00FFu, 0xFF808080u, 0xFFC0C0C0u, 0xFFDFDFDFu};
    ASSERT_EQ(kvwin::saveBmp(img, dir.native("grey.bmp")), kvwin::ImageStatus::Ok);
    kvwin::setResourceFinder([&](const std::wstring&, const std::wstring& section, kvwin::ResourceSection& out) {
        if (section != L"bitmap GREY") return false;
        out.file = kv::fromUtf8(dir.native("x.kvr"));
        out.lines = {L"file = grey.bmp"};
        return true;
    });
    auto bitmap =
        static_cast<HBITMAP>(LoadImageW(nullptr, L"GREY", IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT));
    ASSERT_TRUE(bitmap);
    kvwin::Image out;
    ASSERT_TRUE(kvwin::imageOfBitmap(bitmap, out));
    EXPECT_EQ(out.pixels[0] & 0xFFFFFFu,
              0xFFFFFFu & (0xFF000000u | (GetRValue(GetSysColor(COLOR_3DFACE)) << 16) |
                           (GetGValue(GetSysColor(COLOR_3DFACE)) << 8) | GetBValue(GetSysColor(COLOR_3DFACE))));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 1, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(GetPixel(dc, 3, 0), GetSysColor(COLOR_3DLIGHT));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    auto mono = static_cast<HBITMAP>(LoadImageW(nullptr, L"GREY", IMAGE_BITMAP, 8, 2, LR_MONOCHROME));
    BITMAP info{};
    GetObjectW(mono, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidth, 8);
    DeleteObject(mono);
    EXPECT_FALSE(LoadImageW(nullptr, L"MISSING", IMAGE_BITMAP, 0, 0, 0));
    kvwin::setResourceFinder(nullptr);
}

TEST(Regions, ComplexClippingLeavesTheExcludedPartsAndWindowsKeepTheirRegion) {
    MemDc m(10, 10);
    RECT all{0, 0, 10, 10};
    FillRect(m.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(ExcludeClipRect(m.dc, 2, 2, 5, 5), COMPLEXREGION);
    HRGN hole = CreateRectRgn(6, 6, 8, 8);
    EXPECT_EQ(ExtSelectClipRgn(m.dc, hole, RGN_DIFF), COMPLEXREGION);
    FillRect(m.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(m.dc, 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(m.dc, 7, 7), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(m.dc, 5, 3), RGB(0, 0, 0));
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(m.dc, clip), 1);
    EXPECT_FALSE(PtInRegion(clip, 3, 3));
    SelectClipRgn(m.dc, nullptr);
    EXPECT_EQ(GetClipRgn(m.dc, clip), 0);

    HWND h = framedWindow(WS_POPUP);
    EXPECT_EQ(GetWindowRgn(h, clip), ERROR_REGION);
    ASSERT_TRUE(SetWindowRgn(h, hole, FALSE)); // the window owns it now
    EXPECT_EQ(GetWindowRgn(h, clip), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(clip, 6, 6));
    DestroyWindow(h);
    DeleteObject(clip);
}

namespace {
LRESULT thickeningProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCCREATE) SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) | WS_THICKFRAME);
    return DefWindowProcW(h, m, w, l);
}
} // namespace

TEST(NonClient, StyleChangesDuringNonClientCreationShapeTheFrame) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = thickeningProc;
    wc.lpszClassName = L"KvTestThickening";
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, L"KvTestThickening", L"", WS_POPUP | WS_CAPTION, 0, 0, 200, 100, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_TRUE(h);
    EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_THICKFRAME);
    RECT cr{};
    GetClientRect(h, &cr);
    EXPECT_EQ(cr.right, 200 - 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(1, 50)), HTLEFT);
    DestroyWindow(h);
}
