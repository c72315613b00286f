// The title tip of grid cells and the popup behaviour it shares with the
// extended tooltip.
#include "ZevaBaseUi/QzUiGridTitleTip.h"

#include <algorithm>
#include <map>

#include "QzUiGridInternal.h"
#include "ZevaBaseUi/QzUiExtTooltip.h"

namespace {
constexpr const wchar_t* kTitleTipClass = L"QzTitleTipV";
constexpr const wchar_t* kExtTipClass = L"QzExtTitleTip";

// The text and font a tip shows, painted in WM_PAINT.
struct TipText {
    CString text;
    LOGFONTW font{};
    bool hasFont = false;
};
std::map<HWND, TipText>& tipTexts() {
    static std::map<HWND, TipText> texts;
    return texts;
}

LRESULT paintTip(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
    FillRect(dc, &client, background);
    DeleteObject(background);
    const auto it = tipTexts().find(hwnd);
    if (it != tipTexts().end()) {
        HFONT font = it->second.hasFont ? CreateFontIndirectW(&it->second.font) : nullptr;
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 0, 0, it->second.text, it->second.text.GetLength());
        if (font) {
            SelectObject(dc, old);
            DeleteObject(font);
        }
    }
    EndPaint(hwnd, &ps);
    return 0;
}
} // namespace

BEGIN_MESSAGE_MAP(QzUiTipWindow, CWnd)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

QzUiTipWindow::~QzUiTipWindow() {
    if (m_hWnd) {
        tipTexts().erase(m_hWnd);
        DestroyWindow();
    }
}

void QzUiTipWindow::registerTipClass(const wchar_t* className, UINT style, int backgroundColour) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(nullptr, className, &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = &paintTip;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(backgroundColour + 1));
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
}

BOOL QzUiTipWindow::createTip(CWnd* owner, const wchar_t* className) {
    mOwner = owner;
    if (m_hWnd) return TRUE;
    const RECT rect{0, 0, 0, 0};
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, className, L"", WS_POPUP | WS_BORDER, rect, nullptr, 0);
}

void QzUiTipWindow::setHover(const RECT& ownerRect) {
    // Kept in screen coordinates: the tip moves after the rectangle is taken.
    mHoverRect = ownerRect;
    if (mOwner && mOwner->m_hWnd) mOwner->ClientToScreen(&mHoverRect);
}

void QzUiTipWindow::showAt(const CRect& ownerRect, const CString& text, const LOGFONTW* font) {
    CRect screen = ownerRect;
    if (mOwner && mOwner->m_hWnd) mOwner->ClientToScreen(&screen);
    TipText& shown = tipTexts()[m_hWnd];
    shown.text = text;
    shown.hasFont = font != nullptr;
    if (font) shown.font = *font;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, screen.left, screen.top, screen.Width(), screen.Height(),
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
    SetCapture();
}

void QzUiTipWindow::Hide() {
    if (!m_hWnd) return;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    ShowWindow(SW_HIDE);
}

CWnd* QzUiTipWindow::targetAt(CPoint& screenPoint) const {
    HWND target = ::WindowFromPoint(screenPoint);
    if (!target || target == m_hWnd) target = mOwner ? mOwner->m_hWnd : nullptr;
    return CWnd::FromHandle(target);
}

void QzUiTipWindow::OnMouseMove(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    if (mHoverRect.PtInRect(screen)) return;
    Hide();
    CWnd* target = targetAt(screen);
    if (!target) return;
    const LRESULT hit = target->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit == HTCLIENT) {
        CPoint client = screen;
        target->ScreenToClient(&client);
        target->PostMessage(WM_MOUSEMOVE, flags, MAKELPARAM(client.x, client.y));
    } else {
        target->PostMessage(WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    }
}

BOOL QzUiTipWindow::PreTranslateMessage(MSG* msg) {
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Hide();
        if (mOwner) mOwner->PostMessage(msg->message, msg->wParam, msg->lParam);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        CPoint screen(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        ClientToScreen(&screen);
        CWnd* target = targetAt(screen);
        UINT message = msg->message;
        WPARAM wParam = msg->wParam;
        LPARAM lParam = 0;
        if (target) {
            const LRESULT hit = target->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
            if (hit == HTCLIENT) {
                CPoint client = screen;
                target->ScreenToClient(&client);
                lParam = MAKELPARAM(client.x, client.y);
            } else {
                message = message == WM_LBUTTONDOWN   ? WM_NCLBUTTONDOWN
                          : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                                      : WM_NCMBUTTONDOWN;
                wParam = static_cast<WPARAM>(hit);
                lParam = MAKELPARAM(screen.x, screen.y);
            }
        }
        Hide();
        if (target) target->PostMessage(message, wParam, lParam);
        return TRUE;
    }
    default:
        if (::GetFocus()) return CWnd::PreTranslateMessage(msg);
        Hide();
        return TRUE;
    }
}

// ---- title tip

QzUiGridTitleTip::QzUiGridTitleTip() { registerTipClass(kTitleTipClass, CS_SAVEBITS, COLOR_INFOBK); }

BOOL QzUiGridTitleTip::Create(CWnd* grid) { return createTip(grid, kTitleTipClass); }

void QzUiGridTitleTip::Show(CRect titleRect, const CString& text, int offset, const RECT* hoverRect,
                            const LOGFONTW* font, int xShift) {
    if (titleRect.IsRectEmpty() || !m_hWnd) return;
    mXShift = xShift;
    setHover(hoverRect ? *hoverRect : static_cast<const RECT&>(titleRect));
    if (IsWindowVisible() || !::GetFocus()) return;

    const CString shown = CString(L" ") + text + L" ";
    CClientDC dc(this);
    CFont made;
    LOGFONTW used{};
    if (font) {
        used = *font;
    } else if (mOwner) {
        auto handle = reinterpret_cast<HGDIOBJ>(mOwner->SendMessage(WM_GETFONT));
        if (handle) ::GetObjectW(handle, sizeof(used), &used);
    }
    made.CreateFontIndirect(&used);
    CFont* old = dc.SelectObject(&made);
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    CSize size = dc.GetTextExtent(shown);
    size.cx += tm.tmOverhang;
    CRect display = titleRect;
    display.left += offset;
    display.right = display.left + size.cx + offset;
    // The title rectangle includes its right edge: a text as wide as the
    // rectangle fits.
    if (display.right + mXShift > titleRect.right + 1 - offset) {
        display.OffsetRect(mXShift, 0);
        showAt(display, shown, &used);
    }
    dc.SelectObject(old);
}

// ---- extended tooltip

QzUiExtTooltip::QzUiExtTooltip() { registerTipClass(kExtTipClass, CS_SAVEBITS, COLOR_INFOBK); }

BOOL QzUiExtTooltip::Create(CWnd* owner) { return createTip(owner, kExtTipClass); }

void QzUiExtTooltip::Show(CRect rect, const CString& text, int, const RECT* hoverRect, const LOGFONTW*,
                          int widthReserve) {
    if (rect.IsRectEmpty() || !m_hWnd) return;
    setHover(hoverRect ? *hoverRect : static_cast<const RECT&>(rect));
    if (IsWindowVisible() || !::GetFocus()) return;
    mTitleRect = CRect(0, 0, rect.Width(), rect.Height());
    PAINTSTRUCT ps{};
    ::BeginPaint(m_hWnd, &ps); // whatever was pending is painted by this call
    HDC windowDc = ::GetDC(m_hWnd);
    HDC memoryDc = ::CreateCompatibleDC(windowDc);
    CString shown = text;
    SIZE size{0, 0};
    mDrawer.SetMaxWidth(0);
    mDrawer.PrepareOutput(windowDc, shown.GetString(), size);
    CRect title = rect;
    if (mOwner && mOwner->m_hWnd) mOwner->ClientToScreen(&title);
    CRect window(title.left, title.bottom, title.left + size.cx, title.bottom + size.cy);
    RECT desk{};
    if (!::GetWindowRect(::GetDesktopWindow(), &desk) || desk.right <= desk.left) // the primary display
        desk = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const int deskWidth = desk.right - desk.left, deskHeight = desk.bottom - desk.top;
    int cx = size.cx, cy = size.cy;
    bool moved = false;
    if (window.right > desk.right) {
        int left = title.left - window.Width();
        if (left < 0) {
            int available = 0;
            if (deskWidth - title.left < title.left) {
                available = title.left;
                left = 0;
            } else {
                available = deskWidth - title.left;
                left = title.left;
            }
            // A reserve as wide as the room would leave the cells no width: keep one pixel.
            CString fixed;
            fixed.Format(L"<td width=%d", std::max(1, available - widthReserve));
            shown.Replace(L"<td width=auto", fixed.GetString());
            mDrawer.SetMaxWidth(available);
            mDrawer.PrepareOutput(windowDc, shown.GetString(), size);
            cx = size.cx;
            cy = size.cy;
            if (cx < available && left == 0) left = title.left - cx;
        }
        window.OffsetRect(left - window.left, 0);
        moved = true;
    }
    if (window.bottom > desk.bottom) {
        int top = 0;
        if (deskHeight - title.top < title.top) {
            if (title.top < window.Height()) {
                top = 0;
                cy = title.top;
            } else {
                top = title.top - window.Height();
            }
        } else {
            top = title.bottom;
            cy = deskHeight - title.bottom;
        }
        window.OffsetRect(0, top - window.top);
        moved = true;
    }
    if (moved) window = CRect(window.left, window.top, window.left + cx, window.top + cy);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, window.left, window.top, window.Width(), window.Height(),
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    HBITMAP bitmap = ::CreateCompatibleBitmap(windowDc, std::max(window.Width(), 1), std::max(window.Height(), 1));
    HGDIOBJ old = ::SelectObject(memoryDc, bitmap);
    mDrawer.DrawPreparedOutput(memoryDc, RECT{0, 0, window.Width(), window.Height()});
    ::BitBlt(windowDc, 0, 0, window.Width(), window.Height(), memoryDc, 0, 0, SRCCOPY);
    SetCapture();
    ::SelectObject(memoryDc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memoryDc);
    ::ReleaseDC(m_hWnd, windowDc);
    ::EndPaint(m_hWnd, &ps);
    ::ValidateRect(m_hWnd, nullptr); // painted once: no later paint covers it
}
