// Scroll bars of windows, content scrolling and the confined cursor.
#include "kvwin/scrolling.h"

#include <optional>

#include "kvwin/controls.h"

namespace {
std::optional<RECT>& clipped() {
    static std::optional<RECT> rect;
    return rect;
}
} // namespace

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd)) return FALSE;
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
    if (bits == 0) return FALSE;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const DWORD wanted = show ? (style | bits) : (style & ~bits);
    if (wanted == style) return TRUE;
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    RECT client{};
    GetClientRect(hwnd, &client);
    SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    return ShowScrollBar(hwnd, static_cast<int>(bar), arrows != ESB_DISABLE_BOTH);
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
    if (!IsWindow(hwnd)) return FALSE;
    RECT area{};
    if (rect)
        area = *rect;
    else
        GetClientRect(hwnd, &area);
    if (clip) IntersectRect(&area, &area, clip);
    // No pixels are kept between paints: the moved part is painted again
    // along with the uncovered strip.
    (void)dx;
    (void)dy;
    InvalidateRect(hwnd, &area, TRUE);
    return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
    if (rect)
        clipped() = *rect;
    else
        clipped().reset();
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
    if (!rect) return FALSE;
    if (clipped())
        *rect = *clipped();
    else
        SetRect(rect, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return TRUE;
}
