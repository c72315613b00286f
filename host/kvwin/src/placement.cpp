// Window placement of the stand-in: the window rectangle is the normal rectangle.
#include "kvwin/placement.h"

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
    if (!placement || placement->length != sizeof(WINDOWPLACEMENT) || !IsWindow(window)) return FALSE;
    RECT rect{};
    GetWindowRect(window, &rect);
    HWND parent = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    placement->flags = 0;
    // The state bits tell a minimized or maximized window (the stand-in never sets them itself).
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    placement->showCmd = (style & WS_MINIMIZE) ? 2u : (style & WS_MAXIMIZE) ? 3u : static_cast<UINT>(SW_SHOWNORMAL);
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition = rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
    if (!placement || placement->length != sizeof(WINDOWPLACEMENT) || !IsWindow(window)) return FALSE;
    const RECT& r = placement->rcNormalPosition;
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (placement->showCmd != 0) ShowWindow(window, static_cast<int>(placement->showCmd));
    return TRUE;
}
