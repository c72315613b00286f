#pragma once
/// \file Whether a child window shows in its dialog's picture as the user sees it.
#include <string>
#include <vector>

#include "kvwin/controls.h"
#include "kvwin/headless.h"
#include "kvwin/user.h"

namespace testkit {

/// The pixels of `child`'s client area that its top window's snapshot shows otherwise than the
/// child paints them on its own: 0 when nothing covers the child.
inline int coveredPixels(HWND top, HWND child) {
    const kvwin::Image own = kvwin::snapshot(child);
    const kvwin::Image whole = kvwin::snapshot(top);
    POINT origin{0, 0};
    ::ClientToScreen(child, &origin);
    ::ScreenToClient(top, &origin);
    int covered = 0;
    for (int y = 0; y < own.height; ++y)
        for (int x = 0; x < own.width; ++x) {
            const int wx = origin.x + x, wy = origin.y + y;
            if (wx < 0 || wy < 0 || wx >= whole.width || wy >= whole.height ||
                whole.colorAt(wx, wy) != own.colorAt(x, y))
                ++covered;
        }
    return covered;
}

/// The width in pixels of the window's text in the font it draws with.
inline int textExtent(HWND window) {
    wchar_t text[512] = {0};
    const int length = ::GetWindowTextW(window, text, 512);
    HDC dc = ::GetDC(window);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE extent{0, 0};
    (void)::GetTextExtentPoint32W(dc, text, length, &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return static_cast<int>(extent.cx);
}

/// The visible child windows of `parent`, other than group boxes, that lie inside one of its
/// visible group boxes.
inline std::vector<HWND> groupedControls(HWND parent) {
    auto isGroupBox = [](HWND c) {
        wchar_t cls[64] = {0};
        ::GetClassNameW(c, cls, 64);
        return std::wstring(cls) == L"Button" && (::GetWindowLongPtrW(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    };
    std::vector<RECT> groups;
    std::vector<HWND> all;
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) all.push_back(c);
    for (HWND c : all) {
        if (isGroupBox(c) && ::IsWindowVisible(c)) {
            RECT r{};
            ::GetWindowRect(c, &r);
            groups.push_back(r);
        }
    }
    std::vector<HWND> inside;
    for (HWND c : all) {
        if (!::IsWindowVisible(c) || isGroupBox(c)) continue;
        RECT r{};
        ::GetWindowRect(c, &r);
        for (const RECT& g : groups)
            if (r.left > g.left && r.right < g.right && r.top > g.top && r.bottom < g.bottom) {
                inside.push_back(c);
                break;
            }
    }
    return inside;
}

} // namespace testkit
