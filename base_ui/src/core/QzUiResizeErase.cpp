/// \file The resize manager's background work: filling the client area around
/// the managed controls, or clipping the controls out of the device context,
/// so that erasing a resized dialog does not paint over its controls.
#include "ZevaBaseUi/QzUiResizeManager.h"

#include "kvwin/gdiextra.h"
#include "mfcx/gdi.h"

namespace {

// The window class's background brush, or the dialog face.
HBRUSH backgroundBrush(HWND window) {
    wchar_t name[256] = {};
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    HBRUSH brush = nullptr;
    if (::GetClassNameW(window, name, 256) &&
        ::GetClassInfoExW(reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window, GWLP_HINSTANCE)), name, &info))
        brush = info.hbrBackground;
    // Small values name a system colour plus one.
    const auto value = reinterpret_cast<uintptr_t>(brush);
    if (value > 0 && value <= 64) return ::GetSysColorBrush(static_cast<int>(value) - 1);
    return brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE);
}

} // namespace

int QzUiResizeManager::RM_OnEraseBkgnd(CDC* dc, CtrlType type) {
    if (!mWindow || !mWindow->GetSafeHwnd()) return 1;
    HWND window = mWindow->GetSafeHwnd();
    if (::GetWindowLongW(window, GWL_STYLE) & WS_CLIPCHILDREN) return 1;
    if (!dc || !dc->m_hDC) return 0;
    switch (type) {
    case kEraseBackground: {
        ::SelectClipRgn(dc->m_hDC, nullptr);
        CRect client;
        ::GetClientRect(window, &client);
        HRGN region = ::CreateRectRgnIndirect(&client);
        for (const QzUiResizeItemData& entry : mEntries) {
            HWND control = ::GetDlgItem(window, static_cast<int>(entry.id));
            if (!control || (::GetWindowLongW(control, GWL_STYLE) & 0x7)) continue;
            const CRect r = controlRect(control);
            HRGN cut = ::CreateRectRgnIndirect(&r);
            ::CombineRgn(region, region, cut, RGN_DIFF);
            ::DeleteObject(cut);
        }
        ::FillRgn(dc->m_hDC, region, backgroundBrush(window));
        ::DeleteObject(region);
        return 1;
    }
    case kClipControls: {
        POINT viewport{0, 0};
        ::GetViewportOrgEx(dc->m_hDC, &viewport);
        for (const QzUiResizeItemData& entry : mEntries) {
            HWND control = ::GetDlgItem(window, static_cast<int>(entry.id));
            if (!control || !::IsWindowVisible(control)) continue;
            CRect r = controlRect(control);
            r.OffsetRect(viewport.x, viewport.y);
            HRGN region = ::CreateRectRgn(0, 0, 0, 0);
            if (::GetWindowRgn(control, region) == COMPLEXREGION) ::OffsetRgn(region, r.left, r.top);
            else ::SetRectRgn(region, r.left, r.top, r.right, r.bottom);
            if (LikesClipping(control)) ::ExtSelectClipRgn(dc->m_hDC, region, RGN_DIFF);
            ::DeleteObject(region);
        }
        return 1;
    }
    default: return 0;
    }
}
