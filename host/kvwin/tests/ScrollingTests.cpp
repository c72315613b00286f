// Window scroll bars, the confined cursor and the context-menu key.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "kvwin/controls.h"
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

namespace {
std::vector<std::pair<UINT, int>> gScrolls;  // (message, request) as the scrolled window got them
// A child that scrolls as a grid does: a line is 10 px, a page its client width or height, never
// past the range less a page.
LRESULT scrolledProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_HSCROLL && m != WM_VSCROLL) return DefWindowProcW(h, m, w, l);
    const int bar = m == WM_HSCROLL ? SB_HORZ : SB_VERT, code = LOWORD(w);
    gScrolls.emplace_back(m, code);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(h, bar, &si);
    int pos = si.nPos;
    if (code == SB_LINEUP) pos -= 10;
    if (code == SB_LINEDOWN) pos += 10;
    if (code == SB_PAGEUP) pos -= static_cast<int>(si.nPage);
    if (code == SB_PAGEDOWN) pos += static_cast<int>(si.nPage);
    si.fMask = SIF_POS;
    si.nPos = std::clamp(pos, si.nMin, si.nMax - static_cast<int>(si.nPage) + 1);
    SetScrollInfo(h, bar, &si, TRUE);
    return 0;
}
HWND scrolledChild(HWND parent, DWORD bars, int x, int y, int width, int height) {
    registerTestClass(L"KvTestScrolled", scrolledProc, COLOR_WINDOW);
    return CreateWindowExW(0, L"KvTestScrolled", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | bars, x, y, width, height,
                           parent, nullptr, nullptr, nullptr);
}
// The bar as the system draws it: the track, the two arrows (grey when there is nothing to
// scroll) and the raised thumb at [thumbFrom, thumbTo) along it.
void drawBar(HDC dc, const RECT& r, bool horz, bool active, int thumbFrom, int thumbTo) {
    HBRUSH track = CreateSolidBrush(RGB(250, 250, 250));
    FillRect(dc, &r, track);
    DeleteObject(track);
    const UINT off = active ? 0u : static_cast<UINT>(DFCS_INACTIVE);
    RECT low = horz ? RECT{r.left, r.top, r.left + 17, r.bottom} : RECT{r.left, r.top, r.right, r.top + 17};
    RECT high = horz ? RECT{r.right - 17, r.top, r.right, r.bottom} : RECT{r.left, r.bottom - 17, r.right, r.bottom};
    DrawFrameControl(dc, &low, DFC_SCROLL, (horz ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) | off);
    DrawFrameControl(dc, &high, DFC_SCROLL, (horz ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) | off);
    if (thumbTo <= thumbFrom) return;
    RECT thumb = horz ? RECT{thumbFrom, r.top, thumbTo, r.bottom} : RECT{r.left, thumbFrom, r.right, thumbTo};
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}
// The pixels of the top window's picture in `place` that differ from the same rectangle drawn
// by `draw` (in the rectangle's own coordinates).
int differing(HWND top, const RECT& place, const std::function<void(HDC)>& draw) {
    const int w = place.right - place.left, h = place.bottom - place.top;
    MemDc ref(w, h);
    draw(ref.dc);
    const kvwin::Image shot = kvwin::snapshot(top);
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shot.colorAt(place.left + x, place.top + y) != GetPixel(ref.dc, x, y)) ++differ;
    return differ;
}
} // namespace

// A child window with WS_HSCROLL shows its bar in the non-client area, and a press on the bar
// asks the window to scroll: the arrows a line, the track beside the thumb a page.
// The child: 200 x 100 at (10, 20) of a frameless top window, WS_BORDER (1 px) and WS_HSCROLL:
// client 198 x 81; the bar lies inside the border along the bottom, window x 1 ... 199,
// y 82 ... 99, i.e. x 11 ... 209, y 102 ... 119 in the top window. Arrows 17 px square at both
// ends; the track between is 198 - 2 x 17 = 164 px. Range 0 ... 399, page 198: the thumb is
// 164 x 198 / 400 = 81 px and moves over 164 - 81 = 83 px while the position runs over
// 400 - 198 = 202:
//   position 0: thumb 18 ... 99 (window x), position 10 (a line): offset 830 / 202 = 4 -> 22 ... 103,
//   position 202 (the end): offset 83 -> 101 ... 182, against the right arrow.
TEST(KvwinScrolling, AChildsScrollBarIsPaintedAndScrollsItWhenPressed) {
    HWND top = plainWindow(300, 200);
    HWND child = scrolledChild(top, WS_HSCROLL, 10, 20, 200, 100);
    RECT client{};
    GetClientRect(child, &client);
    ASSERT_EQ(client.right, 198);
    ASSERT_EQ(client.bottom, 81);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 399, 198, 0, 0};
    SetScrollInfo(child, SB_HORZ, &si, TRUE);
    const RECT bar{11, 102, 209, 119};
    auto barShows = [&](bool active, int thumbFrom, int thumbTo) {
        // Window x of the thumb -> the bar's own x (the bar starts at window x 1).
        return differing(top, bar, [&](HDC dc) {
            drawBar(dc, RECT{0, 0, 198, 17}, true, active, thumbFrom - 1, thumbTo - 1);
        });
    };
    auto position = [&] {
        SCROLLINFO read{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(child, SB_HORZ, &read);
        return read.nPos;
    };
    // Client points of the bar's parts: below the client area, y 81 + 8.
    auto press = [&](int windowX) {
        POINT at{windowX - 1, 89};
        kvwin::postClick(child, &at);
        kvwin::pumpMessages();
    };
    EXPECT_EQ(barShows(true, 18, 99), 0);
    const kvwin::Image shot = kvwin::snapshot(top);
    EXPECT_EQ(shot.colorAt(10, 20), GetSysColor(COLOR_BTNFACE)) << "the border keeps the parent's pixels";
    EXPECT_EQ(shot.colorAt(10 + 1 + 100, 20 + 1 + 40), GetSysColor(COLOR_WINDOW)) << "the client area is the child's";

    gScrolls.clear();
    press(190);  // the right arrow
    EXPECT_EQ(position(), 10);
    EXPECT_EQ(gScrolls, (std::vector<std::pair<UINT, int>>{{WM_HSCROLL, SB_LINEDOWN}, {WM_HSCROLL, SB_ENDSCROLL}}));
    EXPECT_EQ(barShows(true, 22, 103), 0);
    press(150);  // the track right of the thumb: a page, as far as the end
    EXPECT_EQ(position(), 202);
    EXPECT_EQ(barShows(true, 101, 182), 0);
    gScrolls.clear();
    press(120);  // on the thumb: nothing without a drag
    EXPECT_TRUE(gScrolls.empty());
    press(50);  // left of it: a page back
    EXPECT_EQ(position(), 4);
    press(5);   // the left arrow
    EXPECT_EQ(position(), 0);

    // New information with redraw has the bar painted again; without, it waits for a paint.
    ValidateRect(child, nullptr);
    SetScrollInfo(child, SB_HORZ, &si, FALSE);
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    // A page that holds the whole range leaves nothing to scroll: grey arrows, no thumb, and a
    // press asks nothing.
    si.nPage = 400;
    SetScrollInfo(child, SB_HORZ, &si, TRUE);
    EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE));
    EXPECT_EQ(barShows(false, 0, 0), 0);
    gScrolls.clear();
    press(190);
    EXPECT_TRUE(gScrolls.empty());

    // Without the bar the child's client area takes its room again.
    ShowScrollBar(child, SB_HORZ, FALSE);
    EXPECT_EQ(differing(top, RECT{11, 102, 209, 118}, [](HDC dc) {
                  RECT all{0, 0, 198, 16};
                  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
              }),
              0);
    DestroyWindow(top);
}

// Both bars: the vertical one along the right edge above the corner, which is the button face.
// The child 120 x 120 at (20, 20) with WS_BORDER: window x 1 ... 119 less 17 for the vertical
// bar (x 102 ... 119, y 1 ... 102), the horizontal one y 102 ... 119 (x 1 ... 102), the corner
// x 102 ... 119, y 102 ... 119; client 101 x 101. Range 0 ... 299, page 101: the vertical track
// is 101 - 34 = 67 px, the thumb 67 x 101 / 300 = 22 px at y 18 ... 40.
TEST(KvwinScrolling, BothBarsMeetAtTheCorner) {
    HWND top = plainWindow(300, 200);
    HWND child = scrolledChild(top, WS_HSCROLL | WS_VSCROLL, 20, 20, 120, 120);
    RECT client{};
    GetClientRect(child, &client);
    ASSERT_EQ(client.right, 101);
    ASSERT_EQ(client.bottom, 101);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 299, 101, 0, 0};
    SetScrollInfo(child, SB_VERT, &si, TRUE);
    SetScrollInfo(child, SB_HORZ, &si, TRUE);
    EXPECT_EQ(differing(top, RECT{20 + 102, 20 + 1, 20 + 119, 20 + 102},
                        [](HDC dc) { drawBar(dc, RECT{0, 0, 17, 101}, false, true, 17, 39); }),
              0);
    EXPECT_EQ(differing(top, RECT{20 + 102, 20 + 102, 20 + 119, 20 + 119},
                        [](HDC dc) {
                            RECT all{0, 0, 17, 17};
                            FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
                        }),
              0);
    gScrolls.clear();
    POINT down{110, 95};  // the down arrow: window x 111, y 96 (y 85 ... 102)
    kvwin::postClick(child, &down);
    kvwin::pumpMessages();
    ASSERT_FALSE(gScrolls.empty());
    EXPECT_EQ(gScrolls.front(), (std::pair<UINT, int>{WM_VSCROLL, SB_LINEDOWN}));
    DestroyWindow(top);
}

// A list box's vertical bar shows its rows and scrolls them. The list box: 120 x 66 at (10, 10),
// WS_BORDER | WS_VSCROLL: client 101 x 64, four 16-px rows; the bar at window x 102 ... 119,
// y 1 ... 65 (x 112 ... 129, y 11 ... 75 in the top window). Ten items: range 0 ... 9, page 4;
// the track is 64 - 34 = 30 px, the thumb 30 x 4 / 10 = 12 px, moving 18 px over 10 - 4 = 6
// positions: top item 1 puts it 18 x 1 / 6 = 3 px down, at y 21 ... 33 (window).
TEST(KvwinScrolling, AListBoxsBarShowsAndScrollsItsRows) {
    HWND top = plainWindow(300, 200);
    HWND list = CreateWindowExW(0, WC_LISTBOXW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 10, 10, 120, 66,
                                top, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 10; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(i).c_str()));
    auto press = [&](int windowY) {
        POINT at{110 - 1, windowY - 1};
        kvwin::postClick(list, &at);
        kvwin::pumpMessages();
        return static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    };
    (void)kvwin::snapshot(top);
    EXPECT_EQ(press(60), 1) << "the down arrow (y 48 ... 65)";
    EXPECT_EQ(differing(top, RECT{112, 11, 129, 75},
                        [](HDC dc) { drawBar(dc, RECT{0, 0, 17, 64}, false, true, 20, 32); }),
              0);
    EXPECT_EQ(press(40), 5) << "the track below the thumb: a page of four";
    // The thumb now 18 x 5 / 6 = 15 px down, y 33 ... 45: below it, a page again.
    EXPECT_EQ(press(46), 6) << "no further than the last four rows";
    EXPECT_EQ(press(5), 5) << "the up arrow";

    // Rows that all fit leave the bar inactive.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const wchar_t* t : {L"a", L"b", L"c"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    EXPECT_EQ(differing(top, RECT{112, 11, 129, 75},
                        [](HDC dc) { drawBar(dc, RECT{0, 0, 17, 64}, false, false, 0, 0); }),
              0);
    EXPECT_EQ(press(60), 0);
    DestroyWindow(top);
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
