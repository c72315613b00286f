// Scroll bars of windows, content scrolling and the confined cursor.
#include "kvwin/scrolling.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "kvwin/controls.h"
#include "user_internal.h"

namespace {
std::optional<RECT>& clipped() {
    static std::optional<RECT> rect;
    return rect;
}
} // namespace

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
    if (bits == 0) return FALSE;
    showWindowBars(hwnd, bits, show != FALSE);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    Window* w = win(hwnd);
    if (!w || bar > SB_BOTH || (arrows & ~static_cast<UINT>(ESB_DISABLE_BOTH)) != 0) return FALSE;
    // The control's own information sits where a horizontal bar's does.
    bool changed = false;
    for (int b : {SB_HORZ, SB_VERT}) {
        const bool asked = bar == SB_BOTH || static_cast<int>(bar) == b || (bar == SB_CTL && b == SB_HORZ);
        UINT& off = w->scrollOff[b == SB_VERT ? 1 : 0];
        if (!asked || off == arrows) continue;
        off = arrows;
        changed = true;
    }
    if (changed) w->needsPaint = true;
    return changed ? TRUE : FALSE;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
    if (!IsWindow(hwnd)) return FALSE;
    RECT area{};
    if (rect) area = *rect;
    else GetClientRect(hwnd, &area);
    if (clip) IntersectRect(&area, &area, clip);
    // No pixels are kept between paints: the moved part is painted again
    // along with the uncovered strip.
    (void)dx;
    (void)dy;
    InvalidateRect(hwnd, &area, TRUE);
    return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
    if (rect) clipped() = *rect;
    else clipped().reset();
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
    if (!rect) return FALSE;
    if (clipped()) *rect = *clipped();
    else SetRect(rect, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return TRUE;
}

namespace kvwin::detail {

bool showWindowBars(HWND hwnd, DWORD bits, bool show) {
    // The windows being told their new client size: a bar they show or hide meanwhile (a grid
    // that sets its bars again on WM_SIZE) changes the style only, and the size it leaves is told
    // once that WM_SIZE returns, until the size stays.
    static std::vector<HWND> telling;
    Window* w = win(hwnd);
    if (!w) return false;
    const DWORD wanted = show ? (w->style | bits) : (w->style & ~bits);
    if (wanted == w->style) return false;
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    if ((w = win(hwnd)) != nullptr) w->needsPaint = true;
    if (std::find(telling.begin(), telling.end(), hwnd) != telling.end()) return true;
    telling.push_back(hwnd);
    RECT told{-1, -1, -1, -1};
    for (int round = 0; round < 8 && IsWindow(hwnd); ++round) {
        RECT client{};
        GetClientRect(hwnd, &client);
        if (EqualRect(&client, &told)) break;
        told = client;
        SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    }
    telling.erase(std::find(telling.begin(), telling.end(), hwnd));
    return true;
}

void fitScrollBars(HWND hwnd, BarContent vert, BarContent horz, const MeasureContent& measure) {
    // The WM_SIZE a fit sends is not answered by another fit of the same window.
    static std::vector<HWND> fitting;
    Window* w = win(hwnd);
    if (!w || std::find(fitting.begin(), fitting.end(), hwnd) != fitting.end()) return;
    const DWORD bars = WS_HSCROLL | WS_VSCROLL;
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    const RECT in = nonClientInsets(w->style & ~bars, w->exStyle);
    const int width = std::max(0, static_cast<int>(wr.right - wr.left - in.left - in.right));
    const int height = std::max(0, static_cast<int>(wr.bottom - wr.top - in.top - in.bottom));
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    auto needs = [](const BarContent& b) { return b.shown == BarShown::WhenNeeded && b.range > b.page; };
    // A bar only takes room, so the other one can only come to be needed: start without the bars
    // that are not always there and add what the content asks for until nothing more is asked.
    bool v = vert.shown == BarShown::Always, h = horz.shown == BarShown::Always;
    BarContent mv, mh;
    for (;;) {
        mv = vert;
        mh = horz;
        measure(std::max(0, width - (v ? cx : 0)), std::max(0, height - (h ? cy : 0)), mv, mh);
        const bool nv = v || needs(mv), nh = h || needs(mh);
        if (nv == v && nh == h) break;
        v = nv;
        h = nh;
    }
    const DWORD style =
        (w->style & ~bars) | (v ? static_cast<DWORD>(WS_VSCROLL) : 0u) | (h ? static_cast<DWORD>(WS_HSCROLL) : 0u);
    if (style != w->style) {
        w->style = style;
        w->needsPaint = true;
        fitting.push_back(hwnd);
        RECT client{};
        GetClientRect(hwnd, &client);
        SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
        fitting.erase(std::find(fitting.begin(), fitting.end(), hwnd));
        if (!win(hwnd)) return;
        // What the control did on its new size (columns sized to it …) is measured again.
        mv = vert;
        mh = horz;
        measure(std::max(0, width - (v ? cx : 0)), std::max(0, height - (h ? cy : 0)), mv, mh);
    }
    auto apply = [&](int bar, const BarContent& b) {
        const int page = std::max(0, b.page);
        int first = 0;
        if (b.first) first = *b.first = std::clamp(*b.first, 0, std::max(0, b.range - std::max(1, page)));
        SCROLLINFO old{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, bar, &old);
        SCROLLINFO si{sizeof(SCROLLINFO),
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      std::max(0, b.range - 1),
                      static_cast<UINT>(page),
                      first,
                      0};
        const bool changed = old.nMin != si.nMin || old.nMax != si.nMax || old.nPage != si.nPage || old.nPos != si.nPos;
        storeScrollInfo(hwnd, bar, &si, changed ? TRUE : FALSE);
    };
    apply(SB_VERT, mv);
    apply(SB_HORZ, mh);
}

int scrollTarget(HWND hwnd, int bar, WPARAM request, int line) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hwnd, bar, &si)) return 0;
    const int page = std::max(1, static_cast<int>(si.nPage));
    const int last = std::max(si.nMin, si.nMax - page + 1);
    int pos = si.nPos;
    switch (LOWORD(request)) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = last; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // A held thumb gives its full position; a request sent by a program carries it.
        if (!thumbTracked(hwnd, bar, &pos)) pos = static_cast<int>(HIWORD(request));
        break;
    default: break;
    }
    return std::clamp(pos, si.nMin, last);
}

} // namespace kvwin::detail
