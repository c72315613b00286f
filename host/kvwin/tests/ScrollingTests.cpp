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
#include "kvwin/nonclient.h"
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
    gBefore = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingSubclassProc)));
    RECT before{}, after{};
    GetClientRect(window, &before);
    ASSERT_TRUE(ShowScrollBar(window, SB_BOTH, TRUE));
    GetClientRect(window, &after);
    EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(seen, std::vector<UINT>{WM_SIZE});
    ASSERT_TRUE(ShowScrollBar(window, SB_BOTH, TRUE)); // no change, no message
    EXPECT_EQ(seen.size(), 1u);
    ASSERT_TRUE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH));
    EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL, 0) << "disabled, not hidden";
    EXPECT_FALSE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH)) << "the arrows already are so";
    EXPECT_EQ(seen.size(), 1u);

    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100000, 10, 70000, 0};
    SetScrollInfo(window, SB_HORZ, &info, TRUE);
    SCROLLINFO read{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(window, SB_HORZ, &read));
    EXPECT_EQ(read.nPos, 70000); // 32-bit positions

    seen.clear();
    DefWindowProcW(window, WM_KEYUP, 0x5D, 0);
    EXPECT_EQ(seen, std::vector<UINT>{WM_CONTEXTMENU});
    gSeen = nullptr;
    DestroyWindow(window);
}

namespace {
std::vector<std::pair<UINT, int>> gScrolls; // (message, request) as the scrolled window got them
std::vector<std::pair<int, int>> gThumb;    // (request, position in the high word) of the thumb's requests
// A child that scrolls as a grid does: a line is 10 px, a page its client width or height, never
// past the range less a page; a held thumb's position is its tracking position.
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
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        gThumb.emplace_back(code, HIWORD(w));
        pos = si.nTrackPos;
    }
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
// scroll, or the one `greyArrows` names: ESB_DISABLE_LTUP / _RTDN) and the raised thumb at
// [thumbFrom, thumbTo) along it.
void drawBar(HDC dc, const RECT& r, bool horz, bool active, int thumbFrom, int thumbTo, UINT greyArrows = 0) {
    HBRUSH track = CreateSolidBrush(RGB(250, 250, 250));
    FillRect(dc, &r, track);
    DeleteObject(track);
    const UINT grey = static_cast<UINT>(DFCS_INACTIVE);
    const UINT lowOff = !active || (greyArrows & ESB_DISABLE_LTUP) ? grey : 0u;
    const UINT highOff = !active || (greyArrows & ESB_DISABLE_RTDN) ? grey : 0u;
    RECT low = horz ? RECT{r.left, r.top, r.left + 17, r.bottom} : RECT{r.left, r.top, r.right, r.top + 17};
    RECT high = horz ? RECT{r.right - 17, r.top, r.right, r.bottom} : RECT{r.left, r.bottom - 17, r.right, r.bottom};
    DrawFrameControl(dc, &low, DFC_SCROLL, (horz ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) | lowOff);
    DrawFrameControl(dc, &high, DFC_SCROLL, (horz ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) | highOff);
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
bool hasBar(HWND hwnd, int bar) {
    return (GetWindowLongW(hwnd, GWL_STYLE) & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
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
    press(190); // the right arrow
    EXPECT_EQ(position(), 10);
    EXPECT_EQ(gScrolls, (std::vector<std::pair<UINT, int>>{{WM_HSCROLL, SB_LINEDOWN}, {WM_HSCROLL, SB_ENDSCROLL}}));
    EXPECT_EQ(barShows(true, 22, 103), 0);
    press(150); // the track right of the thumb: a page, as far as the end
    EXPECT_EQ(position(), 202);
    EXPECT_EQ(barShows(true, 101, 182), 0);
    gScrolls.clear();
    press(120); // on the thumb: taken and let go where it is
    EXPECT_EQ(gScrolls, (std::vector<std::pair<UINT, int>>{
                            {WM_HSCROLL, SB_THUMBTRACK}, {WM_HSCROLL, SB_THUMBPOSITION}, {WM_HSCROLL, SB_ENDSCROLL}}));
    EXPECT_EQ(position(), 202);
    press(50); // left of it: a page back
    EXPECT_EQ(position(), 4);
    press(5); // the left arrow
    EXPECT_EQ(position(), 0);

    // New information with redraw has the bar painted again; without, it waits for a paint.
    ValidateRect(child, nullptr);
    SetScrollInfo(child, SB_HORZ, &si, FALSE);
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    // A page that holds the whole range leaves nothing to scroll; kept by SIF_DISABLENOSCROLL the
    // bar shows grey arrows and no thumb, and a press asks nothing.
    si.nPage = 400;
    si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(child, SB_HORZ, &si, TRUE);
    EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE));
    EXPECT_EQ(barShows(false, 0, 0), 0);
    gScrolls.clear();
    press(190);
    EXPECT_TRUE(gScrolls.empty());

    // Without the bar the child's client area takes its room again.
    ShowScrollBar(child, SB_HORZ, FALSE);
    EXPECT_EQ(differing(top, RECT{11, 102, 209, 118},
                        [](HDC dc) {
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
                        [](HDC dc) {
                            drawBar(dc, RECT{0, 0, 17, 101}, false, true, 17, 39);
                        }),
              0);
    EXPECT_EQ(differing(top, RECT{20 + 102, 20 + 102, 20 + 119, 20 + 119},
                        [](HDC dc) {
                            RECT all{0, 0, 17, 17};
                            FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
                        }),
              0);
    gScrolls.clear();
    POINT down{110, 95}; // the down arrow: window x 111, y 96 (y 85 ... 102)
    kvwin::postClick(child, &down);
    kvwin::pumpMessages();
    ASSERT_FALSE(gScrolls.empty());
    EXPECT_EQ(gScrolls.front(), (std::pair<UINT, int>{WM_VSCROLL, SB_LINEDOWN}));
    DestroyWindow(top);
}

namespace {
std::vector<SIZE>* gSizes = nullptr; // the client sizes WM_SIZE told the plain window
WNDPROC gPlainBefore = nullptr;
LRESULT sizeRecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (gSizes && m == WM_SIZE) gSizes->push_back(SIZE{LOWORD(l), HIWORD(l)});
    return CallWindowProcW(gPlainBefore, h, m, w, l);
}
} // namespace

// A plain window's bar comes with a range that leaves something to scroll and goes when the page
// covers the range or the range is one position, unless SIF_DISABLENOSCROLL keeps it (inactive);
// the client area gives the bar its room and takes it back, told by WM_SIZE. The window: 300 x 200
// without a frame at (100, 100); a bar is 17 px: client 283 wide with the vertical one, 183 high
// with the horizontal one. The position alone shows and hides nothing.
TEST(KvwinScrolling, APlainWindowsBarComesAndGoesWithWhatItHasToScroll) {
    HWND window = plainWindow(300, 200);
    std::vector<SIZE> sizes;
    gSizes = &sizes;
    gPlainBefore = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sizeRecordingProc)));
    auto info = [](UINT mask, int min, int max, UINT page, int pos = 0) {
        return SCROLLINFO{sizeof(SCROLLINFO), mask, min, max, page, pos, 0};
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool vert, horz; // shown afterwards
        std::vector<SIZE> told;
    };
    const std::vector<Step> steps = {
        {"range 0 ... 99, page 50",
         [&] {
             auto si = info(SIF_RANGE | SIF_PAGE, 0, 99, 50);
             SetScrollInfo(window, SB_VERT, &si, TRUE);
         },
         true,
         false,
         {{283, 200}}},
        {"page 100 covers the range",
         [&] {
             auto si = info(SIF_PAGE, 0, 0, 100);
             SetScrollInfo(window, SB_VERT, &si, TRUE);
         },
         false,
         false,
         {{300, 200}}},
        {"kept by SIF_DISABLENOSCROLL",
         [&] {
             auto si = info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 99, 100);
             SetScrollInfo(window, SB_VERT, &si, TRUE);
         },
         true,
         false,
         {{283, 200}}},
        {"the position alone",
         [&] {
             auto si = info(SIF_POS, 0, 0, 0, 10);
             SetScrollInfo(window, SB_VERT, &si, TRUE);
         },
         true,
         false,
         {}},
        {"SetScrollRange 0 ... 0", [&] { SetScrollRange(window, SB_VERT, 0, 0, TRUE); }, false, false, {{300, 200}}},
        {"no page, still one position",
         [&] {
             auto si = info(SIF_PAGE, 0, 0, 0);
             SetScrollInfo(window, SB_VERT, &si, TRUE);
         },
         false,
         false,
         {}},
        {"SetScrollRange 0 ... 10", [&] { SetScrollRange(window, SB_VERT, 0, 10, TRUE); }, true, false, {{283, 200}}},
        {"SetScrollRange 5 ... 5 of the hidden bar",
         [&] { SetScrollRange(window, SB_HORZ, 5, 5, TRUE); },
         true,
         false,
         {}},
        {"range 0 ... 299, page 283 sideways",
         [&] {
             auto si = info(SIF_RANGE | SIF_PAGE, 0, 299, 283);
             SetScrollInfo(window, SB_HORZ, &si, TRUE);
         },
         true,
         true,
         {{283, 183}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        sizes.clear();
        s.act();
        EXPECT_EQ(hasBar(window, SB_VERT), s.vert);
        EXPECT_EQ(hasBar(window, SB_HORZ), s.horz);
        ASSERT_EQ(sizes.size(), s.told.size());
        for (size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(sizes[i].cx, s.told[i].cx);
            EXPECT_EQ(sizes[i].cy, s.told[i].cy);
        }
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, s.vert ? 283 : 300);
        EXPECT_EQ(client.bottom, s.horz ? 183 : 200);
    }
    gSizes = nullptr;
    DestroyWindow(window);
}

// EnableScrollBar greys a bar's arrows and neither shows nor hides it: a grey arrow answers no
// press, a bar with both arrows grey has no thumb and answers none. The child: 200 x 100 at
// (10, 20) with WS_BORDER and WS_VSCROLL, client 181 x 98; its bar at window x 182 ... 199,
// y 1 ... 99 (x 192 ... 209, y 21 ... 119 in the top window), client x 181 ... 198; the arrows at
// client y 0 ... 17 and 81 ... 98. Range 0 ... 195, page 98: the track is 98 - 34 = 64 px, the
// thumb 64 x 98 / 196 = 32 px at 17 ... 49 for position 0, moving 32 px over the positions
// 0 ... 98: position 10 puts it 32 x 10 / 98 = 3 px down, at 20 ... 52.
TEST(KvwinScrolling, GreyArrowsAnswerNoPressAndTheBarStays) {
    HWND top = plainWindow(300, 200);
    HWND child = scrolledChild(top, WS_VSCROLL, 10, 20, 200, 100);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 195, 98, 10, 0};
    SetScrollInfo(child, SB_VERT, &si, TRUE);
    const RECT bar{192, 21, 209, 119};
    auto press = [&](int clientY) {
        gScrolls.clear();
        POINT at{189, clientY};
        kvwin::postClick(child, &at);
        kvwin::pumpMessages();
        return gScrolls.empty() ? -1 : gScrolls.front().second;
    };
    struct Case {
        const char* what;
        UINT arrows;
        int thumbFrom, thumbTo; // equal: no thumb
        int up, down;           // the request a press on the arrow sends, -1 none
    };
    const std::vector<Case> cases = {
        {"the down arrow grey", ESB_DISABLE_RTDN, 20, 52, SB_LINEUP, -1},
        {"the up arrow grey", ESB_DISABLE_LTUP, 20, 52, -1, SB_LINEDOWN},
        {"both grey", ESB_DISABLE_BOTH, 0, 0, -1, -1},
        {"both enabled again", ESB_ENABLE_BOTH, 20, 52, SB_LINEUP, SB_LINEDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(EnableScrollBar(child, SB_VERT, c.arrows));
        EXPECT_TRUE(hasBar(child, SB_VERT));
        const bool active = c.thumbTo > c.thumbFrom;
        EXPECT_EQ(differing(top, bar,
                            [&](HDC dc) {
                                drawBar(dc, RECT{0, 0, 17, 98}, false, active, c.thumbFrom, c.thumbTo, c.arrows);
                            }),
                  0);
        EXPECT_EQ(press(8), c.up);
        SetScrollPos(child, SB_VERT, 10, TRUE);
        EXPECT_EQ(press(90), c.down);
        SetScrollPos(child, SB_VERT, 10, TRUE);
    }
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
                        [](HDC dc) {
                            drawBar(dc, RECT{0, 0, 17, 64}, false, true, 20, 32);
                        }),
              0);
    EXPECT_EQ(press(40), 5) << "the track below the thumb: a page of four";
    // The thumb now 18 x 5 / 6 = 15 px down, y 33 ... 45: below it, a page again.
    EXPECT_EQ(press(46), 6) << "no further than the last four rows";
    EXPECT_EQ(press(5), 5) << "the up arrow";

    // Rows that all fit take the bar away: the rows have its room (client 118 px wide).
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const wchar_t* t : {L"a", L"b", L"c"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 118);
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_EQ(differing(top, RECT{112, 11 + 48, 129, 75}, // below the three rows
                        [](HDC dc) {
                            RECT all{0, 0, 17, 16};
                            FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
                        }),
              0);
    EXPECT_EQ(press(60), 0);
    // A fourth row still fits (four of 16 px in 64), a fifth brings the bar back.
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"d"));
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL, 0);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"e"));
    EXPECT_NE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL, 0);
    DestroyWindow(top);
}

namespace {
int gColumnClicked = -1; // the column of the last LVN_COLUMNCLICK the top window got
LRESULT notifiedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == LVN_COLUMNCLICK)
        gColumnClicked = reinterpret_cast<NMLISTVIEW*>(l)->iSubItem;
    return DefWindowProcW(h, m, w, l);
}
// A top window at (100, 100), 320 x 240, that hears its controls' notifications.
HWND controlsTop() {
    registerTestClass(L"KvTestNotified", notifiedProc, COLOR_BTNFACE);
    return CreateWindowExW(0, L"KvTestNotified", L"top", WS_POPUP | WS_VISIBLE, 100, 100, 320, 240, nullptr, nullptr,
                           nullptr, nullptr);
}
HWND control(HWND top, const wchar_t* cls, DWORD style, int width, int height) {
    return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, width, height, top, nullptr,
                           nullptr, nullptr);
}
HWND listBox(HWND top, DWORD style, int rows) {
    HWND list = control(top, WC_LISTBOXW, style, 120, 162);
    for (int i = 0; i < rows; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(i).c_str()));
    return list;
}
HWND listView(HWND top, int width, int height, const std::vector<int>& columns, int items) {
    HWND list = control(top, WC_LISTVIEWW, LVS_REPORT, width, height);
    for (size_t k = 0; k < columns.size(); ++k) {
        LVCOLUMNW c{};
        c.mask = LVCF_WIDTH | LVCF_TEXT;
        c.cx = columns[k];
        std::wstring t = L"Spalte " + std::to_wstring(k);
        c.pszText = t.data();
        SendMessageW(list, LVM_INSERTCOLUMNW, k, reinterpret_cast<LPARAM>(&c));
    }
    for (int i = 0; i < items; ++i) {
        std::wstring t = L"Zeile " + std::to_wstring(i);
        LVITEMW it{};
        it.mask = LVIF_TEXT;
        it.iItem = i;
        it.pszText = t.data();
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    }
    return list;
}
HTREEITEM treeItem(HWND tree, HTREEITEM parent, const std::wstring& text) {
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    std::wstring t = text;
    ins.item.pszText = t.data();
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}
// Five roots "Wurzel 0" ... "Wurzel 4", the first with twenty children "Kind 0" ... "Kind 19".
HWND tree(HWND top, bool expanded, std::vector<HTREEITEM>* children = nullptr) {
    HWND t = control(top, WC_TREEVIEWW, TVS_HASBUTTONS, 120, 162);
    HTREEITEM first = nullptr;
    for (int i = 0; i < 5; ++i) {
        HTREEITEM root = treeItem(t, TVI_ROOT, L"Wurzel " + std::to_wstring(i));
        if (!first) first = root;
    }
    for (int i = 0; i < 20; ++i) {
        HTREEITEM kid = treeItem(t, first, L"Kind " + std::to_wstring(i));
        if (children) children->push_back(kid);
    }
    if (expanded) SendMessageW(t, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(first));
    return t;
}
HWND edit(HWND top, int lines) {
    HWND e = control(top, WC_EDITW, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 120, 100);
    std::wstring text;
    for (int i = 1; i <= lines; ++i) text += (i > 1 ? L"\r\n" : L"") + std::to_wstring(i);
    SetWindowTextW(e, text.c_str());
    return e;
}
SCROLLINFO infoOf(HWND hwnd, int bar) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &si);
    return si;
}
// The pixels of the control's bar (placed at `bar` in the top window) that differ from the bar drawn
// with its thumb at [from, to) along it (none when equal: the bar is inactive).
int barDiffers(HWND top, const RECT& bar, bool horz, int from, int to) {
    return differing(top, bar, [&](HDC dc) {
        drawBar(dc, RECT{0, 0, bar.right - bar.left, bar.bottom - bar.top}, horz, to > from, from, to);
    });
}
} // namespace

// The bars of list boxes, list views, trees and multi-line edits follow their content: the range is
// the rows (lines, or the pixels of the columns), the page what the client area shows, and the bar
// is there only when something needs scrolling; a list box with LBS_DISABLENOSCROLL and an edit with
// a scroll style keep theirs, inactive while the content fits. Every control stands at (10, 10) of
// the top window with WS_BORDER (1 px); a bar is 17 px thick with 17-px arrows, and its thumb is
// track x page / (range) long, at the track's start for position 0 (bar coordinates 17 ...):
// - list box 120 x 162, 50 rows of 16 px: client 118 x 160 holds 10 rows -> the bar (client
//   101 x 160), range 0 ... 49, page 10; bar at window x 102 ... 119, y 1 ... 161 (top window
//   112 ... 129, 11 ... 171), track 160 - 34 = 126, thumb 126 x 10 / 50 = 25 px: 17 ... 42.
// - the same with 3 rows: no bar, client 118 x 160; with LBS_DISABLENOSCROLL the bar stays inactive.
// - list view 200 x 182, header 20, columns 80 + 80: client 198 x 180 holds (180 - 20) / 16 = 10
//   rows; 50 items -> the bar (client 181 x 180; the columns' 160 px fit), at window x 182 ... 199,
//   y 1 ... 181, track 180 - 34 = 146, thumb 146 x 10 / 50 = 29 px: 17 ... 46. 8 items: no bar.
// - list view 200 x 100, columns 3 x 100 = 300 px in 198: the horizontal bar (client 198 x 81, its
//   (81 - 20) / 16 = 3 rows hold the 3 items), range 0 ... 299, page 198, at window x 1 ... 199,
//   y 82 ... 99, track 198 - 34 = 164, thumb 164 x 198 / 300 = 108 px: 17 ... 125.
// - tree 120 x 162 (10 rows), five roots: no bar; the first expanded with its 20 children: 25 rows,
//   range 0 ... 24, page 10, thumb 126 x 10 / 25 = 50 px: 17 ... 67 (its widest row, "Kind 19" one
//   indent of 19 px in, is 19 + 2 + 55 + 4 = 80 px: no horizontal bar).
// - edit 120 x 100 with WS_VSCROLL, lines of 13 px: client 101 x 98 shows (98 - 1) / 13 = 7 lines;
//   3 lines: the bar inactive, range 0 ... 2; 20 lines: range 0 ... 19, page 7, track 98 - 34 = 64,
//   thumb 64 x 7 / 20 = 22 px: 17 ... 39.
// Sideways (the horizontal bar along the bottom, window y 144 ... 161 of a 162-px control, y 82 ... 99
// of a 100-px one; client 118 px wide, track 118 - 34 = 84):
// - list box with WS_HSCROLL and an extent of 300 px: range 0 ... 299, page 118, thumb
//   84 x 118 / 300 = 33 px: 17 ... 50.
// - tree whose one row "Ein sehr langer Eintrag im Baum" is 2 + 31 x 7.8 (242) + 4 = 248 px wide:
//   range 0 ... 247, thumb 84 x 118 / 248 = 39 px: 17 ... 56.
// - edit with WS_HSCROLL (no line breaking) whose longest line has 40 characters, 312 px, and the
//   margins 4: range 0 ... 315, thumb 84 x 118 / 316 = 31 px: 17 ... 48.
TEST(KvwinScrolling, TheBarsOfListsTreesAndEditsFollowTheirContent) {
    struct Case {
        const char* what;
        std::function<HWND(HWND)> make;
        int bar;
        bool shown;
        int max, page;
        SIZE client;
        RECT place;   // the bar in the top window
        int from, to; // the thumb along the bar; equal: inactive
    };
    const RECT listBar{112, 11, 129, 171};
    const std::vector<Case> cases = {
        {"list box, 50 rows",
         [](HWND t) { return listBox(t, WS_VSCROLL, 50); },
         SB_VERT,
         true,
         49,
         10,
         {101, 160},
         listBar,
         17,
         42},
        {"list box, 3 rows",
         [](HWND t) { return listBox(t, WS_VSCROLL, 3); },
         SB_VERT,
         false,
         2,
         10,
         {118, 160},
         {},
         0,
         0},
        {"list box kept",
         [](HWND t) { return listBox(t, WS_VSCROLL | LBS_DISABLENOSCROLL, 3); },
         SB_VERT,
         true,
         2,
         10,
         {101, 160},
         listBar,
         0,
         0},
        {"list view, 50 items",
         [](HWND t) {
             return listView(t, 200, 182, {80, 80}, 50);
         },
         SB_VERT,
         true,
         49,
         10,
         {181, 180},
         {192, 11, 209, 191},
         17,
         46},
        {"list view, 8 items",
         [](HWND t) {
             return listView(t, 200, 182, {80, 80}, 8);
         },
         SB_VERT,
         false,
         7,
         10,
         {198, 180},
         {},
         0,
         0},
        {"list view, wide columns",
         [](HWND t) {
             return listView(t, 200, 100, {100, 100, 100}, 3);
         },
         SB_HORZ,
         true,
         299,
         198,
         {198, 81},
         {11, 92, 209, 109},
         17,
         125},
        {"tree, collapsed", [](HWND t) { return tree(t, false); }, SB_VERT, false, 4, 10, {118, 160}, {}, 0, 0},
        {"tree, expanded", [](HWND t) { return tree(t, true); }, SB_VERT, true, 24, 10, {101, 160}, listBar, 17, 67},
        {"edit, 3 lines", [](HWND t) { return edit(t, 3); }, SB_VERT, true, 2, 7, {101, 98}, {112, 11, 129, 109}, 0, 0},
        {"edit, 20 lines",
         [](HWND t) { return edit(t, 20); },
         SB_VERT,
         true,
         19,
         7,
         {101, 98},
         {112, 11, 129, 109},
         17,
         39},
        {"list box, wide items",
         [](HWND t) {
             HWND list = listBox(t, WS_HSCROLL, 3);
             SendMessageW(list, LB_SETHORIZONTALEXTENT, 300, 0);
             return list;
         },
         SB_HORZ,
         true,
         299,
         118,
         {118, 143},
         {11, 154, 129, 171},
         17,
         50},
        {"tree, a long row",
         [](HWND t) {
             HWND tr = control(t, WC_TREEVIEWW, 0, 120, 162);
             treeItem(tr, TVI_ROOT, L"Ein sehr langer Eintrag im Baum");
             return tr;
         },
         SB_HORZ,
         true,
         247,
         118,
         {118, 143},
         {11, 154, 129, 171},
         17,
         56},
        {"edit, a long line",
         [](HWND t) {
             HWND e = control(t, WC_EDITW, ES_MULTILINE | WS_HSCROLL, 120, 100);
             SetWindowTextW(e, (L"kurz\r\n" + std::wstring(40, L'x')).c_str());
             return e;
         },
         SB_HORZ,
         true,
         315,
         118,
         {118, 81},
         {11, 92, 129, 109},
         17,
         48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND top = controlsTop();
        HWND ctl = c.make(top);
        ASSERT_NE(ctl, nullptr);
        EXPECT_EQ(hasBar(ctl, c.bar), c.shown);
        EXPECT_FALSE(hasBar(ctl, c.bar == SB_VERT ? SB_HORZ : SB_VERT));
        RECT client{};
        GetClientRect(ctl, &client);
        EXPECT_EQ(client.right, c.client.cx);
        EXPECT_EQ(client.bottom, c.client.cy);
        const SCROLLINFO si = infoOf(ctl, c.bar);
        EXPECT_EQ(si.nMin, 0);
        EXPECT_EQ(si.nMax, c.max);
        EXPECT_EQ(static_cast<int>(si.nPage), c.page);
        EXPECT_EQ(si.nPos, 0);
        if (c.shown) {
            EXPECT_EQ(barDiffers(top, c.place, c.bar == SB_HORZ, c.from, c.to), 0);
        }
        DestroyWindow(top);
    }
}

namespace {
// The top window's screen point of a control's window point (top at (100, 100), control at (10, 10)).
POINT screenOf(int windowX, int windowY) { return POINT{110 + windowX, 110 + windowY}; }
void pressAt(int windowX, int windowY) {
    kvwin::postMouseAt(WM_LBUTTONDOWN, screenOf(windowX, windowY));
    kvwin::postMouseAt(WM_LBUTTONUP, screenOf(windowX, windowY));
    kvwin::pumpMessages();
}
void wheel(HWND hwnd, int delta) {
    PostMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    kvwin::pumpMessages();
}
int listViewTop(HWND list) {
    LVHITTESTINFO h{POINT{20, 20 + 8}, 0, -1, 0}; // the first row below the 20-px header
    return static_cast<int>(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&h)));
}
} // namespace

// The controls scroll their content when their bar is pressed, the wheel turned or an item brought
// into view, and the bar keeps in step. The list view of 50 items above (bar at window x 182 ... 199,
// y 1 ... 181; track 146, thumb 29, so the thumb moves 117 px over the positions 0 ... 40 and stands
// at 17 + 117 x top / 40 (rounded down)):
//   down arrow (y 164 ... 181)     -> top 1,  thumb 17 + 2 = 19 ... 48
//   the track below it (y 120)     -> a page: top 11, thumb 17 + 32 = 49 ... 78
//   a notch of the wheel towards the user (3 rows a notch) -> top 14, thumb 17 + 40 = 57 ... 86
//   LVM_ENSUREVISIBLE 49           -> top 49 - 10 + 1 = 40, thumb 134 ... 163 (against the arrow)
//   LVM_ENSUREVISIBLE 5            -> top 5, thumb 17 + 14 = 31 ... 60
// Its 42 last items deleted, the 8 left fit: the bar goes and the first row shows item 0.
TEST(KvwinScrolling, AListViewScrollsItsRowsByTheBarTheWheelAndEnsureVisible) {
    HWND top = controlsTop();
    HWND list = listView(top, 200, 182, {80, 80}, 50);
    const RECT bar{192, 11, 209, 191};
    (void)kvwin::snapshot(top);
    struct Step {
        const char* what;
        std::function<void()> act;
        int top, thumbFrom;
    };
    const std::vector<Step> steps = {
        {"down arrow", [] { pressAt(190, 170); }, 1, 19},
        {"track below the thumb", [] { pressAt(190, 120); }, 11, 49},
        {"wheel", [&] { wheel(list, -WHEEL_DELTA); }, 14, 57},
        {"item 49 into view", [&] { SendMessageW(list, LVM_ENSUREVISIBLE, 49, FALSE); }, 40, 134},
        {"item 5 into view", [&] { SendMessageW(list, LVM_ENSUREVISIBLE, 5, FALSE); }, 5, 31},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(listViewTop(list), s.top);
        EXPECT_EQ(infoOf(list, SB_VERT).nPos, s.top);
        EXPECT_EQ(barDiffers(top, bar, false, s.thumbFrom, s.thumbFrom + 29), 0);
    }
    for (int i = 49; i >= 8; --i) SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(i), 0);
    EXPECT_FALSE(hasBar(list, SB_VERT));
    EXPECT_EQ(listViewTop(list), 0);
    DestroyWindow(top);
}

// A list view's columns wider than it scroll sideways, the header with them. The list view of three
// 100-px columns above (client 198 px wide, range 0 ... 299, page 198): a press on the track right
// of the thumb scrolls a page, as far as 300 - 198 = 102 px, which puts the thumb against the right
// arrow (track 164, thumb 108: 17 + 56 = 73 ... 181). A click at client x 10 of the header is then
// at x 112 of the columns: the second column.
TEST(KvwinScrolling, AListViewsColumnsAndHeaderScrollSideways) {
    HWND top = controlsTop();
    HWND list = listView(top, 200, 100, {100, 100, 100}, 3);
    (void)kvwin::snapshot(top);
    pressAt(150, 90);
    EXPECT_EQ(infoOf(list, SB_HORZ).nPos, 102);
    EXPECT_EQ(barDiffers(top, RECT{11, 92, 209, 109}, true, 73, 181), 0);
    gColumnClicked = -1;
    POINT header{10, 5};
    kvwin::postClick(list, &header);
    kvwin::pumpMessages();
    EXPECT_EQ(gColumnClicked, 1);
    DestroyWindow(top);
}

// A tree's bar follows the rows its expanded items show. The tree of five roots above with the
// first expanded (25 rows, 10 shown; track 126, thumb 50, so the thumb moves 76 px over 0 ... 15):
// bringing "Kind 19" (row 20) into view scrolls to top 11 (rows 11 ... 20), the thumb at
// 17 + 76 x 11 / 15 = 17 + 55 = 72 ... 122, and the first row shows "Kind 10"; a notch away from
// the user scrolls back 3 rows. Collapsed, the five roots fit: the bar goes and the rows start at
// the top; "Kind 19" brought into view again expands its root and scrolls to it once more.
// Collapsed again and "Kind 12" (row 13) selected, the root is expanded and the rows scroll from
// the top to 13 - 10 + 1 = 4.
TEST(KvwinScrolling, ATreesBarFollowsItsExpandedRows) {
    HWND top = controlsTop();
    std::vector<HTREEITEM> kids;
    HWND t = tree(top, true, &kids);
    auto firstRow = [&] {
        TVHITTESTINFO h{POINT{40, 8}, 0, nullptr};
        return reinterpret_cast<HTREEITEM>(SendMessageW(t, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&h)));
    };
    ASSERT_EQ(kids.size(), 20u);
    ASSERT_TRUE(SendMessageW(t, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(kids[19])));
    EXPECT_EQ(infoOf(t, SB_VERT).nPos, 11);
    EXPECT_EQ(firstRow(), kids[10]);
    EXPECT_EQ(barDiffers(top, RECT{112, 11, 129, 171}, false, 72, 122), 0);
    wheel(t, WHEEL_DELTA);
    EXPECT_EQ(infoOf(t, SB_VERT).nPos, 8);
    EXPECT_EQ(firstRow(), kids[7]);

    HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessageW(t, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    SendMessageW(t, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root));
    EXPECT_FALSE(hasBar(t, SB_VERT));
    EXPECT_EQ(infoOf(t, SB_VERT).nPos, 0);
    EXPECT_EQ(firstRow(), root);
    ASSERT_TRUE(SendMessageW(t, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(kids[19])));
    EXPECT_TRUE(hasBar(t, SB_VERT));
    EXPECT_EQ(firstRow(), kids[10]);
    // Selected by a program, "Kind 12" is revealed too, and the rows scroll back as far as it takes.
    SendMessageW(t, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root));
    ASSERT_TRUE(SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(kids[12])));
    EXPECT_TRUE(hasBar(t, SB_VERT));
    EXPECT_EQ(infoOf(t, SB_VERT).nPos, 4) << "row 13 the last of rows 4 ... 13";
    EXPECT_EQ(firstRow(), kids[3]);
    DestroyWindow(top);
}

// A multi-line edit scrolls by lines. The edit of 20 lines above (7 shown; track 64, thumb 22, so
// the thumb moves 42 px over 0 ... 13): a notch of the wheel scrolls 3 lines, the thumb at
// 17 + 42 x 3 / 13 = 17 + 9 = 26 ... 48; typed at the end of the text, the caret's line 19 is
// brought into view: first line 19 - 7 + 1 = 13, the thumb against the down arrow, 59 ... 81.
TEST(KvwinScrolling, AMultiLineEditScrollsByLinesAndFollowsTheCaret) {
    HWND top = controlsTop();
    HWND e = edit(top, 20);
    const RECT bar{112, 11, 129, 109};
    (void)kvwin::snapshot(top);
    wheel(e, -WHEEL_DELTA);
    EXPECT_EQ(infoOf(e, SB_VERT).nPos, 3);
    EXPECT_EQ(barDiffers(top, bar, false, 26, 48), 0);
    SetFocus(e);
    const int length = GetWindowTextLengthW(e);
    SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(length), length);
    kvwin::postChars(L"x");
    kvwin::pumpMessages();
    EXPECT_EQ(infoOf(e, SB_VERT).nPos, 13);
    EXPECT_EQ(barDiffers(top, bar, false, 59, 81), 0);
    DestroyWindow(top);
}

// A thumb pressed and moved along its bar follows the mouse: SB_THUMBTRACK when it is taken and at
// every new position, SB_THUMBPOSITION and SB_ENDSCROLL when it is let go; GetScrollInfo's tracking
// position is where it is held. The horizontal bar of the first test (window x 1 ... 199 of the child
// at (10, 20); range 0 ... 399, page 198: track 164, thumb 81 at 18 ... 99 for position 0, moving
// 83 px over the positions 0 ... 202). Taken at window x 50 (32 px into the thumb) and moved to
// x 91, the thumb starts 41 px into the track: position 41 x 202 / 83 = 99.8 -> 100 (the nearest,
// whose thumb, 83 x 100 / 202 = 41 px in, is where the mouse put it); moved past the bar's end to
// x 280 it stops against the right arrow at 202; back at x 91 it is 100 again, and let go there.
TEST(KvwinScrolling, AThumbDraggedAlongItsBarTracksAndEndsWhereItIsLetGo) {
    HWND top = plainWindow(300, 200);
    HWND child = scrolledChild(top, WS_HSCROLL, 10, 20, 200, 100);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 399, 198, 0, 0};
    SetScrollInfo(child, SB_HORZ, &si, TRUE);
    auto at = [](int windowX) { return POINT{100 + 10 + windowX, 100 + 20 + 90}; };
    gScrolls.clear();
    gThumb.clear();
    kvwin::postMouseAt(WM_LBUTTONDOWN, at(50));
    kvwin::postMouseAt(WM_MOUSEMOVE, at(91));
    kvwin::pumpMessages();
    EXPECT_EQ(GetCapture(), child);
    SCROLLINFO tracked{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(child, SB_HORZ, &tracked);
    EXPECT_EQ(tracked.nTrackPos, 100);
    // The thumb is drawn where it is held: 41 px into the track, x 59 ... 140 (bar x 58 ... 139).
    EXPECT_EQ(differing(top, RECT{11, 102, 209, 119},
                        [](HDC dc) {
                            drawBar(dc, RECT{0, 0, 198, 17}, true, true, 58, 139);
                        }),
              0);
    kvwin::postMouseAt(WM_MOUSEMOVE, at(280));
    kvwin::postMouseAt(WM_MOUSEMOVE, at(91));
    kvwin::postMouseAt(WM_LBUTTONUP, at(91));
    kvwin::pumpMessages();
    EXPECT_EQ(gThumb, (std::vector<std::pair<int, int>>{{SB_THUMBTRACK, 0},
                                                        {SB_THUMBTRACK, 100},
                                                        {SB_THUMBTRACK, 202},
                                                        {SB_THUMBTRACK, 100},
                                                        {SB_THUMBPOSITION, 100}}));
    ASSERT_FALSE(gScrolls.empty());
    EXPECT_EQ(gScrolls.back(), (std::pair<UINT, int>{WM_HSCROLL, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(child, SB_HORZ), 100);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(top);
}

// A list view follows a dragged thumb. The list view of 50 items above, item 14 brought into view
// (top 14 - 10 + 1 = 5, the thumb at window y 32 ... 61): taken at y 40 (8 px into it) and moved to y 98, the thumb
// starts 98 - 8 - 18 = 72 px into the track: position (72 x 40 + 58) / 117 = 25 (the nearest of 72 x 40 / 117 = 24.6),
// and the first row shows item 25 while the thumb is held and after it is let go.
TEST(KvwinScrolling, AListViewFollowsItsDraggedThumb) {
    HWND top = controlsTop();
    HWND list = listView(top, 200, 182, {80, 80}, 50);
    SendMessageW(list, LVM_ENSUREVISIBLE, 14, FALSE);
    ASSERT_EQ(listViewTop(list), 5);
    std::vector<std::pair<int, int>> seen;
    kvwin::setMessageObserver([&](HWND h, UINT m, WPARAM w, LPARAM) {
        if (h == list && m == WM_VSCROLL) seen.emplace_back(LOWORD(w), HIWORD(w));
    });
    kvwin::postMouseAt(WM_LBUTTONDOWN, screenOf(190, 40));
    kvwin::postMouseAt(WM_MOUSEMOVE, screenOf(190, 98));
    kvwin::pumpMessages();
    EXPECT_EQ(listViewTop(list), 25) << "the rows follow the held thumb";
    kvwin::postMouseAt(WM_LBUTTONUP, screenOf(190, 98));
    kvwin::pumpMessages();
    kvwin::setMessageObserver(nullptr);
    EXPECT_EQ(listViewTop(list), 25);
    EXPECT_EQ(infoOf(list, SB_VERT).nPos, 25);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                        {SB_THUMBTRACK, 5}, {SB_THUMBTRACK, 25}, {SB_THUMBPOSITION, 25}, {SB_ENDSCROLL, 0}}));
    DestroyWindow(top);
}

namespace {
// A combo box at (10, 10) of the top window, 120 wide, whose 103-px height gives its dropped list
// 103 - 21 = 82 px below the 21-px field, with "Eintrag 0" ... the items.
HWND comboWithItems(HWND top, DWORD style, int items) {
    HWND cb = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 103, top,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(1050)), nullptr, nullptr);
    for (int i = 0; i < items; ++i)
        SendMessageW(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((L"Eintrag " + std::to_wstring(i)).c_str()));
    return cb;
}
} // namespace

// A combo box's dropped list has the vertical bar the combo box was made with (WS_VSCROLL), shown
// while its items are more than it shows, always (inactive) with CBS_DISABLENOSCROLL. The list:
// 120 x 82 with a 1-px border, client 118 x 80, five rows of 16 px; with the bar 101 x 80.
TEST(KvwinScrolling, ADroppedComboListHasTheBarItsComboBoxWasMadeWith) {
    struct Case {
        const char* what;
        DWORD style;
        int items;
        bool shown;
        int clientWidth, max;
    };
    const std::vector<Case> cases = {
        {"drop-down list, 20 items", CBS_DROPDOWNLIST | WS_VSCROLL, 20, true, 101, 19},
        {"drop-down, 20 items", CBS_DROPDOWN | WS_VSCROLL, 20, true, 101, 19},
        {"5 items fit", CBS_DROPDOWNLIST | WS_VSCROLL, 5, false, 118, 4},
        {"kept with 3 items", CBS_DROPDOWNLIST | WS_VSCROLL | CBS_DISABLENOSCROLL, 3, true, 101, 2},
        {"made without the bar", CBS_DROPDOWNLIST, 20, false, 118, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND top = controlsTop();
        HWND cb = comboWithItems(top, c.style, c.items);
        ASSERT_TRUE(SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0));
        HWND list = GetDlgItem(cb, 1000);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(hasBar(list, SB_VERT), c.shown);
        EXPECT_FALSE(hasBar(cb, SB_VERT)) << "the field has no bar";
        RECT client{};
        GetClientRect(list, &client);
        EXPECT_EQ(client.right, c.clientWidth);
        EXPECT_EQ(client.bottom, 80);
        const SCROLLINFO si = infoOf(list, SB_VERT);
        EXPECT_EQ(si.nMax, c.max);
        EXPECT_EQ(static_cast<int>(si.nPage), 5);
        DestroyWindow(top);
    }
}

// The dropped list lies over the window below its field, and its bar scrolls it by the arrow, the
// track, the thumb and the wheel; the arrow keys keep the selection in view, and the list drops
// with its selection in view. The list of 20 items above: at (10, 31) of the top window, its bar
// at list x 102 ... 119, y 1 ... 81 (top window x 112 ... 129, y 32 ... 112). Range 0 ... 19,
// page 5: the track is 80 - 34 = 46 px, the thumb 46 x 5 / 20 = 11 px, moving 35 px over the
// positions 0 ... 15; first row t puts it at 17 + 35 x t / 15 (rounded down) along the bar:
//   dropped with item 2 selected      -> first row 0,  thumb 17 ... 28
//   the down arrow (list y 64 ... 81) -> 1,  thumb 19 ... 30
//   the track below the thumb (y 50)  -> a page: 6, thumb 31 ... 42
//   a notch of the wheel (3 rows)     -> 9,  thumb 38 ... 49
//   the thumb (list y 39 ... 50) taken at y 44 and pulled past the end -> 15, thumb 52 ... 63
//   the up arrow key: item 1 selected -> 1 (the selection in view), thumb 19 ... 30
//   two notches (6 rows)              -> 7,  thumb 17 + 16 = 33 ... 44
//   closed and dropped again          -> 1, the selection in view again
// A row of the dropped list (the second, item 2, at list y 17 ... 33; right of its text: top window
// (106, 56)) is the list's own window colour, the dialog's again once the list is closed.
TEST(KvwinScrolling, ADroppedComboListScrollsByItsBarTheWheelAndTheKeys) {
    HWND top = controlsTop();
    HWND cb = comboWithItems(top, CBS_DROPDOWNLIST | WS_VSCROLL, 20);
    HWND list = GetDlgItem(cb, 1000);
    ASSERT_NE(list, nullptr);
    SendMessageW(cb, CB_SETCURSEL, 2, 0);
    const RECT bar{112, 32, 129, 112};
    auto screen = [](int listX, int listY) { return POINT{100 + 10 + listX, 100 + 31 + listY}; };
    auto press = [&](int listX, int listY) {
        kvwin::postMouseAt(WM_LBUTTONDOWN, screen(listX, listY));
        kvwin::postMouseAt(WM_LBUTTONUP, screen(listX, listY));
        kvwin::pumpMessages();
    };
    auto drop = [&] {
        kvwin::postClick(cb);
        kvwin::pumpMessages();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int top, thumbFrom;
    };
    const std::vector<Step> steps = {
        {"dropped", drop, 0, 17},
        {"down arrow", [&] { press(110, 72); }, 1, 19},
        {"track below the thumb", [&] { press(110, 50); }, 6, 31},
        {"wheel", [&] { wheel(cb, -WHEEL_DELTA); }, 9, 38},
        {"thumb pulled past the end",
         [&] {
             kvwin::postMouseAt(WM_LBUTTONDOWN, screen(110, 44));
             kvwin::postMouseAt(WM_MOUSEMOVE, screen(110, 200));
             kvwin::postMouseAt(WM_LBUTTONUP, screen(110, 200));
             kvwin::pumpMessages();
         },
         15, 52},
        {"up arrow key",
         [] {
             kvwin::postKey(VK_UP);
             kvwin::pumpMessages();
         },
         1, 19},
        {"two notches", [&] { wheel(cb, -2 * WHEEL_DELTA); }, 7, 33},
        {"closed and dropped again",
         [&] {
             SendMessageW(cb, CB_SHOWDROPDOWN, FALSE, 0);
             drop();
         },
         1, 19},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0)) << "still dropped";
        EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), s.top);
        EXPECT_EQ(infoOf(list, SB_VERT).nPos, s.top);
        EXPECT_EQ(barDiffers(top, bar, false, s.thumbFrom, s.thumbFrom + 11), 0);
    }
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(WindowFromPoint(screen(110, 40)), list) << "the bar over the window below the field";
    EXPECT_EQ(kvwin::snapshot(top).colorAt(106, 56), GetSysColor(COLOR_WINDOW));
    SendMessageW(cb, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(kvwin::snapshot(top).colorAt(106, 56), GetSysColor(COLOR_BTNFACE));
    // Picked as a user picks it: dropped (rows 1 ... 5), scrolled to rows 14 ... 18 and clicked.
    ASSERT_TRUE(kvwin::postSelect(cb, 18));
    kvwin::pumpMessages();
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 18);
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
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
    EXPECT_GT(down.front(), down.back()); // wide at the top, the point below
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

    ASSERT_TRUE(StretchBlt(target, 0, 1, 4, -2, source, 0, 0, 4, 2, SRCCOPY)); // upside down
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
