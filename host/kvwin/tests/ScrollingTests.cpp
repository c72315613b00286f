// Window scroll bars, the confined cursor and the context-menu key.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "kvwin/scrolling.h"

using namespace kvwintest;

namespace {
std::vector<UINT>* gSeen = nullptr;
WNDPROC gBefore = nullptr;
LRESULT recordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (gSeen && (m == WM_SIZE || m == WM_CONTEXTMENU)) gSeen->push_back(m);
    return CallWindowProcW(gBefore, h, m, w, l);
}
} // namespace

TEST(KvwinScrolling, ShowingABarTakesItsRoomFromTheClientArea) {
    HWND window = plainWindow(300, 200);
    std::vector<UINT> seen;
    gSeen = &seen;
    gBefore = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingProc)));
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
