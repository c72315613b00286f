// Window scroll bars, the confined cursor and the context-menu key.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "kvwin/gdiextra.h"
#include "kvwin/headless.h"
#include "kvwin/scrolling.h"

using namespace kvwintest;

namespace {
std::vector<UINT>* gSeen = nullptr;
WNDPROC gBefore = nullptr;
LRESULT recordingSubclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (gSeen && (m == WM_SIZE || m == WM_CONTEXTMENU)) gSeen->push_back(m);
    return CallWindowProcW(gBefore, h, m, w, l);
}
} // namespace

TEST(KvwinScrolling, ShowingABarTakesItsRoomFromTheClientArea) {
    HWND window = plainWindow(300, 200);
    std::vector<UINT> seen;
    gSeen = &seen;
    gBefore = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingSubclassProc)));
    RECT before{}, after{};
    GetClientRect(window, &before);
    ASSERT_TRUE(ShowScrollBar(window, SB_BOTH, TRUE));
    GetClientRect(window, &after);
    EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(seen, std::vector<UINT>{WM_SIZE});
    ASSERT_TRUE(ShowScrollBar(window, SB_BOTH, TRUE));  // no change, no message
    EXPECT_EQ(seen.size(), 1u);
    ASSERT_TRUE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH));
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL, 0);

    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100000, 10, 70000, 0};
    SetScrollInfo(window, SB_HORZ, &info, TRUE);
    SCROLLINFO read{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(window, SB_HORZ, &read));
    EXPECT_EQ(read.nPos, 70000);  // 32-bit positions

    seen.clear();
    DefWindowProcW(window, WM_KEYUP, 0x5D, 0);
    EXPECT_EQ(seen, std::vector<UINT>{WM_CONTEXTMENU});
    gSeen = nullptr;
    DestroyWindow(window);
}

TEST(KvwinScrolling, TheConfinedCursorIsRemembered) {
    const RECT box{10, 20, 110, 220};
    ASSERT_TRUE(ClipCursor(&box));
    RECT got{};
    ASSERT_TRUE(GetClipCursor(&got));
    EXPECT_TRUE(EqualRect(&got, &box));
    ASSERT_TRUE(ClipCursor(nullptr));
    ASSERT_TRUE(GetClipCursor(&got));
    EXPECT_EQ(got.right, GetSystemMetrics(SM_CXSCREEN));
}

TEST(KvwinScrolling, ScrollArrowsPointWhereAsked) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF arrow = GetSysColor(COLOR_BTNTEXT);
    auto arrowRows = [&](UINT direction) {
        RECT box{0, 0, 16, 16};
        EXPECT_TRUE(DrawFrameControl(dc, &box, DFC_SCROLL, DFCS_FLAT | direction));
        kvwin::Image image;
        EXPECT_TRUE(kvwin::imageOfBitmap(bitmap, image));
        std::vector<int> widths;
        for (int y = 0; y < 16; ++y) {
            int count = 0;
            for (int x = 0; x < 16; ++x) count += image.colorAt(x, y) == arrow ? 1 : 0;
            if (count > 0) widths.push_back(count);
        }
        return widths;
    };
    const std::vector<int> down = arrowRows(DFCS_SCROLLDOWN);
    ASSERT_GE(down.size(), 2u);
    EXPECT_GT(down.front(), down.back());  // wide at the top, the point below
    const std::vector<int> up = arrowRows(DFCS_SCROLLUP);
    ASSERT_GE(up.size(), 2u);
    EXPECT_LT(up.front(), up.back());
    RECT box{0, 0, 16, 16};
    EXPECT_FALSE(DrawFrameControl(dc, &box, DFC_SCROLL, 9));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(KvwinScrolling, NegativeExtentsMirrorTheImage) {
    kvwin::Image picture;
    picture.width = 4;
    picture.height = 2;
    picture.pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u,
                      0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    HDC source = CreateCompatibleDC(nullptr);
    HBITMAP from = kvwin::bitmapOfImage(picture);
    HGDIOBJ oldFrom = SelectObject(source, from);
    HDC target = CreateCompatibleDC(nullptr);
    HBITMAP to = CreateCompatibleBitmap(target, 4, 2);
    HGDIOBJ oldTo = SelectObject(target, to);

    ASSERT_TRUE(StretchBlt(target, 3, 0, -4, 2, source, 0, 0, 4, 2, SRCCOPY));
    kvwin::Image mirrored;
    ASSERT_TRUE(kvwin::imageOfBitmap(to, mirrored));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(mirrored.colorAt(x, y), picture.colorAt(3 - x, y)) << x << "," << y;

    ASSERT_TRUE(StretchBlt(target, 0, 1, 4, -2, source, 0, 0, 4, 2, SRCCOPY));  // upside down
    ASSERT_TRUE(kvwin::imageOfBitmap(to, mirrored));
    EXPECT_EQ(mirrored.colorAt(0, 0), picture.colorAt(0, 1));
    EXPECT_EQ(mirrored.colorAt(0, 1), picture.colorAt(0, 0));

    SelectObject(target, oldTo);
    SelectObject(source, oldFrom);
    DeleteObject(to);
    DeleteObject(from);
    DeleteDC(target);
    DeleteDC(source);
}

TEST(KvwinScrolling, TheScreenReportsItsSizeAndColours) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 508);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 286);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1920);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, COLORRES), 24);
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
    DeleteDC(dc);
}
