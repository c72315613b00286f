/// \file Caption buttons: attaching a manager to an owner, the replacement
/// window procedure (hit tests, hot and pressed states, clicks), the caption
/// layout, tooltips and the child-control mode of a button window.
#include "ZevaBaseUi/QzUiCaptionBitmapButton.h"

#include <iterator>
#include <map>

#include "mfcx/module.h"

namespace {

#ifndef CS_VREDRAW
constexpr UINT kClassStyle = 0x0001 | 0x0002 | 0x0008; // CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS
#else
constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
#endif
// Never passed on to the owner's procedure.
constexpr UINT kSwallowedMessage = 0x00AE;
constexpr int kButtonGap = 2;

// Owner window → its manager; one entry per attached owner.
std::map<HWND, QzUiCaptionBitmapButton*>& captionManagerRegistry() {
    static auto* registry = new std::map<HWND, QzUiCaptionBitmapButton*>();
    return *registry;
}

QzUiCaptionBitmapButton* managerOf(HWND owner) {
    auto it = captionManagerRegistry().find(owner);
    return it == captionManagerRegistry().end() ? nullptr : it->second;
}

TOOLINFOW toolInfo(HWND toolWindow, UINT id, const RECT& rect, const wchar_t* text) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = toolWindow;
    ti.uId = id;
    ti.rect = rect;
    ti.lpszText = const_cast<LPWSTR>(text);
    return ti;
}

} // namespace

BEGIN_MESSAGE_MAP(QzUiCaptionBitmapButton, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
KV_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_MESSAGE(WM_THEMECHANGED, OnThemeChanged)
END_MESSAGE_MAP()

// ---------------------------------------------------------------- life

QzUiCaptionBitmapButton::QzUiCaptionBitmapButton() { registerWindowClass(); }

QzUiCaptionBitmapButton::~QzUiCaptionBitmapButton() {
    // A manager that goes while still attached would leave its owner calling a destroyed
    // object: it gives the owner its procedure back first.
    if (m_oldWndProc && !detachFromWindow()) {
        // The owner's window is gone already: only the entry and the button objects remain.
        auto& registry = captionManagerRegistry();
        for (auto it = registry.begin(); it != registry.end();)
            it = it->second == this ? registry.erase(it) : std::next(it);
        for (QzUiCaptionBitmapButton* button : m_buttons) delete button;
        m_buttons.clear();
    }
    if (m_frameStrip) ::DeleteObject(m_frameStrip);
    if (m_glyph) ::DeleteObject(m_glyph);
}

void QzUiCaptionBitmapButton::registerWindowClass() {
    WNDCLASSEXW existing{};
    if (::GetClassInfoExW(AfxGetInstanceHandle(), kWindowClass, &existing)) return;
    WNDCLASSW wc{};
    wc.style = kClassStyle;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_3DFACE + 1));
    wc.lpszClassName = kWindowClass;
    if (!::RegisterClassW(&wc)) throw new QzUiResourceException;
}

QzUiCaptionBitmapButton* QzUiCaptionBitmapButton::buttonAt(int index) const {
    return index >= 0 && index < buttonCount() ? m_buttons[static_cast<size_t>(index)] : nullptr;
}

bool QzUiCaptionBitmapButton::isCaptionButton() const {
    return m_hWnd && (::GetWindowLongW(m_hWnd, GWL_STYLE) & CBBS_CAPTION);
}

// ---------------------------------------------------------------- attaching

bool QzUiCaptionBitmapButton::attachToWindow(CWnd* owner, int iconId) {
    if (m_hWnd || !owner || !owner->m_hWnd || m_oldWndProc) return false;
    if (!(owner->GetStyle() & (WS_BORDER | WS_DLGFRAME))) return false;
    if (captionManagerRegistry().count(owner->m_hWnd)) return false;
    auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(owner->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&captionWindowProc)));
    if (!old) return false;
    m_oldWndProc = old;
    captionManagerRegistry()[owner->m_hWnd] = this;
    m_owner = owner;
    m_iconId = iconId;
    for (int i = kCloseIndex; i <= kHelpIndex; ++i) {
        if (!addButton(CRect(0, 0, 0, 0), 0, i == kCloseIndex ? kCloseLook : kStandardLook, 0)) {
            (void)detachFromWindow();
            return false;
        }
    }
    reopenTheme();
    return true;
}

bool QzUiCaptionBitmapButton::addButton(const RECT& rect, UINT id, int kind, int fixedWidth) {
    if (!m_oldWndProc) return false;
    auto* button = new QzUiCaptionBitmapButton;
    button->m_buttonRect = rect;
    button->m_kind = (kind < kStandardLook || kind > kSmallLook) ? kStandardLook : kind;
    const DWORD style = WS_CHILD | CBBS_CAPTION | (fixedWidth ? CBBS_FIXEDWIDTH : 0);
    if (!button->CreateEx(0, kWindowClass, L"", style, rect, m_owner, id)) {
        delete button;
        return false;
    }
    button->m_owner = m_owner;
    m_buttons.push_back(button);
    if (buttonCount() - 1 >= kFirstCustom) {
        // The frame is laid out and painted again.
        CRect window;
        m_owner->GetWindowRect(&window);
        m_owner->MoveWindow(window.left, window.top, window.Width(), window.Height(), TRUE);
    }
    return true;
}

bool QzUiCaptionBitmapButton::detachFromWindow() {
    if (!m_oldWndProc || !m_owner) return false;
    if (!::SetWindowLongPtrW(m_owner->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldWndProc))) return false;
    captionManagerRegistry().erase(m_owner->m_hWnd);
    m_oldWndProc = nullptr;
    m_owner = nullptr;
    for (QzUiCaptionBitmapButton* button : m_buttons) {
        if (button->m_hWnd) button->DestroyWindow();
        delete button;
    }
    m_buttons.clear();
    if (m_toolTip.m_hWnd) m_toolTip.DestroyWindow();
    m_theme.closeThemeData();
    return true;
}

QzUiCaptionBitmapButton* QzUiCaptionBitmapButton::buttonById(UINT id) const {
    if (!m_oldWndProc) return nullptr;
    for (int i = kFirstCustom; i < buttonCount(); ++i)
        if (m_buttons[static_cast<size_t>(i)]->m_hWnd &&
            static_cast<UINT>(::GetDlgCtrlID(m_buttons[static_cast<size_t>(i)]->m_hWnd)) == id)
            return m_buttons[static_cast<size_t>(i)];
    return nullptr;
}

void QzUiCaptionBitmapButton::reopenTheme() {
    m_theme.closeThemeData();
    if (m_owner) (void)m_theme.openThemeData(m_owner->m_hWnd, L"WINDOW");
}

// ---------------------------------------------------------------- glyph and tooltips

bool QzUiCaptionBitmapButton::setGlyph(HBITMAP glyph) {
    if (m_oldWndProc) return false;
    if (isCaptionButton() && !m_owner) return false;
    if (m_glyph) ::DeleteObject(m_glyph);
    m_glyph = nullptr;
    if (glyph) {
        BITMAP info{};
        if (!::GetObjectW(glyph, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return false;
        // A monochrome copy: the source's white stays white, every other colour becomes black.
        HBITMAP mono = ::CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
        HDC src = ::CreateCompatibleDC(nullptr), dst = ::CreateCompatibleDC(nullptr);
        if (!mono || !src || !dst) {
            if (mono) ::DeleteObject(mono);
            if (src) ::DeleteDC(src);
            if (dst) ::DeleteDC(dst);
            return false;
        }
        HGDIOBJ oldSrc = ::SelectObject(src, glyph), oldDst = ::SelectObject(dst, mono);
        ::SetBkColor(src, RGB(255, 255, 255));
        const BOOL copied = ::BitBlt(dst, 0, 0, info.bmWidth, info.bmHeight, src, 0, 0, SRCCOPY);
        ::SelectObject(src, oldSrc);
        ::SelectObject(dst, oldDst);
        ::DeleteDC(src);
        ::DeleteDC(dst);
        if (!copied) {
            ::DeleteObject(mono);
            return false;
        }
        m_glyph = mono;
    }
    redrawButton();
    return true;
}

bool QzUiCaptionBitmapButton::setToolTipText(const CString& text) {
    if (m_oldWndProc) return false;
    const bool caption = isCaptionButton();
    if (caption ? !m_owner : !m_hWnd) return false;
    QzUiCaptionBitmapButton* manager = caption ? managerOf(m_owner->m_hWnd) : this;
    if (!manager) return false;
    CWnd* toolWindow = caption ? m_owner : this;
    CRect rect(0, 0, 0, 0);
    if (!caption) GetClientRect(&rect);
    if (!manager->m_toolTip.m_hWnd) {
        if (!manager->m_toolTip.Create(toolWindow, 0)) return false;
        manager->m_toolTip.Activate(TRUE);
    }
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
    TOOLINFOW ti = toolInfo(toolWindow->m_hWnd, id, rect, text.GetString());
    manager->m_toolTip.SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    manager->m_toolTip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    return true;
}

void QzUiCaptionBitmapButton::updateToolRects() {
    if (!m_toolTip.m_hWnd || !m_owner) return;
    CRect window;
    m_owner->GetWindowRect(&window);
    POINT clientOrigin{0, 0};
    m_owner->ClientToScreen(&clientOrigin);
    for (int i = kFirstCustom; i < buttonCount(); ++i) {
        QzUiCaptionBitmapButton* b = m_buttons[static_cast<size_t>(i)];
        CRect r = b->m_buttonRect;
        if (r.IsRectEmpty() || b->m_state == kDisabled) r.SetRectEmpty();
        else r.OffsetRect(window.left - clientOrigin.x, window.top - clientOrigin.y);
        TOOLINFOW ti = toolInfo(m_owner->m_hWnd, static_cast<UINT>(::GetDlgCtrlID(b->m_hWnd)), r, nullptr);
        m_toolTip.SendMessage(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

BOOL QzUiCaptionBitmapButton::PreTranslateMessage(MSG* msg) {
    if (m_toolTip.m_hWnd && msg &&
        (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP || msg->message == WM_MOUSEMOVE))
        m_toolTip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- the owner's procedure

POINT QzUiCaptionBitmapButton::windowPointOfScreen(POINT screen) const {
    CRect window;
    m_owner->GetWindowRect(&window);
    return POINT{screen.x - window.left, screen.y - window.top};
}

int QzUiCaptionBitmapButton::hitTest(POINT p) const {
    for (int i = 0; i < buttonCount(); ++i)
        if (m_buttons[static_cast<size_t>(i)]->m_buttonRect.PtInRect(p)) return i;
    return -1;
}

void QzUiCaptionBitmapButton::redrawButton() {
    if (!isCaptionButton()) {
        if (m_hWnd) InvalidateRect(nullptr, TRUE);
        return;
    }
    if (m_owner && m_owner->m_hWnd) ::RedrawWindow(m_owner->m_hWnd, &m_buttonRect, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void QzUiCaptionBitmapButton::redrawFrame() {
    CRect window;
    m_owner->GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    ::RedrawWindow(m_owner->m_hWnd, &window, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void QzUiCaptionBitmapButton::relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_toolTip.m_hWnd) return;
    MSG m{window, message, wParam, lParam, 0, {}};
    m_toolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

void QzUiCaptionBitmapButton::setActive(bool active) {
    m_active = active ? 1 : 0;
    for (QzUiCaptionBitmapButton* b : m_buttons) b->m_active = m_active;
}

LRESULT QzUiCaptionBitmapButton::passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSwallowedMessage) return 0;
    return ::CallWindowProcW(m_oldWndProc, window, message, wParam, lParam);
}

void QzUiCaptionBitmapButton::trackHot(POINT p) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, m_owner->m_hWnd, 0};
    (void)::TrackMouseEvent(&track);
    const int hit = hitTest(p);
    if (hit >= 0) {
        QzUiCaptionBitmapButton* b = m_buttons[static_cast<size_t>(hit)];
        if (b->m_state != kDisabled) b->m_state = kHot;
        b->redrawButton();
    }
    if (m_hotIndex >= 0 && m_hotIndex != hit && m_hotIndex < buttonCount()) {
        QzUiCaptionBitmapButton* old = m_buttons[static_cast<size_t>(m_hotIndex)];
        if (old->m_state != kDisabled) old->m_state = kNormal;
        old->redrawButton();
    }
    m_hotIndex = hit;
}

LRESULT QzUiCaptionBitmapButton::press(POINT p, unsigned char mode, bool activate, bool* hit) {
    const int index = hitTest(p);
    *hit = index >= 0;
    if (index < 0) return 0;
    if (activate && !m_active) ::SetActiveWindow(m_owner->m_hWnd);
    QzUiCaptionBitmapButton* b = m_buttons[static_cast<size_t>(index)];
    if (b->m_state == kDisabled) return 0;
    ::SetCapture(m_owner->m_hWnd);
    b->m_state = kPressed;
    m_pressedIndex = index;
    m_pressMode = mode;
    b->redrawButton();
    return 0;
}

void QzUiCaptionBitmapButton::notifyOwner(QzUiCaptionBitmapButton* button, UINT code) {
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(button->m_hWnd));
    NMHDR header{button->m_hWnd, id, code};
    ::SendMessageW(m_owner->m_hWnd, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}

LRESULT QzUiCaptionBitmapButton::release(POINT p, POINT screen, LPARAM upLParam) {
    const int index = m_pressedIndex;
    const unsigned char mode = m_pressMode;
    if (index >= 0 && index < buttonCount()) {
        QzUiCaptionBitmapButton* b = m_buttons[static_cast<size_t>(index)];
        if (b->m_buttonRect.PtInRect(p) && b->m_state != kDisabled) {
            HWND owner = m_owner->m_hWnd;
            if (mode == kRightPress || mode == kRightDoublePress) {
                notifyOwner(b, mode == kRightPress ? static_cast<UINT>(NM_RCLICK) : static_cast<UINT>(NM_RDBLCLK));
            } else if (index >= kFirstCustom) {
                notifyOwner(b, mode == kLeftPress ? static_cast<UINT>(NM_CLICK) : static_cast<UINT>(NM_DBLCLK));
            } else if (mode == kLeftPress) {
                WPARAM command = SC_CONTEXTHELP;
                if (index == kCloseIndex) command = SC_CLOSE;
                else if (index == kMaximizeIndex) command = ::IsZoomed(owner) ? SC_RESTORE : SC_MAXIMIZE;
                else if (index == kMinimizeIndex) command = ::IsIconic(owner) ? SC_RESTORE : SC_MINIMIZE;
                ::PostMessageW(owner, WM_SYSCOMMAND, command, upLParam);
            }
        }
    }
    // The handlers above may have detached the manager (a dialog that closes).
    if (!m_owner) return 0;
    // The press ends: the button is normal until the posted move finds it hot again
    // (without this a release outside after no move would leave it drawn pressed).
    if (index >= 0 && index < buttonCount() && m_buttons[static_cast<size_t>(index)]->m_state == kPressed) {
        m_buttons[static_cast<size_t>(index)]->m_state = kNormal;
        m_buttons[static_cast<size_t>(index)]->redrawButton();
    }
    m_pressedIndex = -1;
    m_pressMode = kNoPress;
    ::ReleaseCapture();
    ::PostMessageW(m_owner->m_hWnd, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    return 0;
}

LRESULT QzUiCaptionBitmapButton::captionWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    QzUiCaptionBitmapButton* self = managerOf(window);
    if (!self) return 0;
    const POINT ncScreen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    auto clientScreen = [&]() {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(window, &p);
        return p;
    };
    bool hit = false;
    switch (message) {
    case WM_ACTIVATE:
        self->setActive(LOWORD(wParam) != 0);
        self->redrawFrame();
        return 0;
    case WM_SETTEXT: self->redrawFrame(); break;
    case WM_GETMINMAXINFO: {
        int height = 0, part = 0, extent = 0;
        CFont font;
        const int width = layoutCaption(self, self->m_owner, &height, &part, &font, &extent);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        if (width >= 0 && info && width > info->ptMinTrackSize.x) info->ptMinTrackSize.x = width;
        break;
    }
    case WM_NCHITTEST: {
        static const LRESULT codes[kFirstCustom] = {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP};
        const int index = self->hitTest(self->windowPointOfScreen(ncScreen));
        if (index >= 0) return index < kFirstCustom ? codes[index] : HTCAPTION;
        break;
    }
    case WM_NCPAINT:
        if (self->m_theme.isThemeOpen() && self->m_theme.isThemeActive()) paintCaptionThemed(self, self->m_owner);
        else paintCaptionClassic(self, self->m_owner);
        self->updateToolRects();
        return 0;
    case WM_NCACTIVATE:
        // The stand-in has no MDI child windows whose activation the caption would follow.
        return 1;
    case WM_NCMOUSEMOVE:
        self->trackHot(self->windowPointOfScreen(ncScreen));
        self->relay(window, message, wParam, lParam);
        if (::IsIconic(window)) return 0;
        break;
    case WM_NCMOUSELEAVE:
        if (self->m_hotIndex >= 0 && self->m_pressedIndex < 0 && self->m_hotIndex < self->buttonCount()) {
            QzUiCaptionBitmapButton* b = self->m_buttons[static_cast<size_t>(self->m_hotIndex)];
            if (b->m_state != kDisabled) {
                b->m_state = kNormal;
                b->redrawButton();
            }
            self->m_hotIndex = -1;
        }
        break;
    case WM_NCLBUTTONDOWN:
        self->relay(window, message, wParam, lParam);
        self->press(self->windowPointOfScreen(ncScreen), kLeftPress, true, &hit);
        if (hit) return 0;
        break;
    case WM_NCLBUTTONDBLCLK:
        self->press(self->windowPointOfScreen(ncScreen), kLeftDoublePress, false, &hit);
        if (hit) return 0;
        break;
    case WM_NCRBUTTONDOWN:
        self->press(self->windowPointOfScreen(ncScreen), kRightPress, true, &hit);
        if (hit) return 0;
        break;
    case WM_NCRBUTTONDBLCLK:
        self->press(self->windowPointOfScreen(ncScreen), kRightDoublePress, false, &hit);
        if (hit) return 0;
        break;
    case WM_MOUSEMOVE:
        if (self->m_pressedIndex >= 0 && self->m_pressedIndex < self->buttonCount()) {
            QzUiCaptionBitmapButton* b = self->m_buttons[static_cast<size_t>(self->m_pressedIndex)];
            if (b->m_state != kDisabled) {
                b->m_state = b->m_buttonRect.PtInRect(self->windowPointOfScreen(clientScreen())) ? kPressed : kNormal;
                b->redrawButton();
            }
        }
        break;
    case WM_LBUTTONUP:
        self->relay(window, message, wParam, lParam);
        if (self->m_pressMode == kLeftPress || self->m_pressMode == kLeftDoublePress) {
            const POINT screen = clientScreen();
            return self->release(self->windowPointOfScreen(screen), screen, lParam);
        }
        break;
    case WM_RBUTTONUP:
        if (self->m_pressMode == kRightPress || self->m_pressMode == kRightDoublePress) {
            const POINT screen = clientScreen();
            return self->release(self->windowPointOfScreen(screen), screen, lParam);
        }
        break;
    case WM_THEMECHANGED: self->reopenTheme(); break;
    default: break;
    }
    return self->passOn(window, message, wParam, lParam);
}

// ---------------------------------------------------------------- layout

int QzUiCaptionBitmapButton::layoutCaption(QzUiCaptionBitmapButton* manager, CWnd* owner, int* captionHeight,
                                           int* captionPart, CFont* font, int* extent) {
    if (!manager || !owner || !owner->m_hWnd || !font) return -1;
    const DWORD style = owner->GetStyle(), exStyle = owner->GetExStyle();
    CRect window;
    owner->GetWindowRect(&window);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = static_cast<UINT>(KV_NONCLIENTMETRICS_CLASSIC_SIZE); // the classic record
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0)) return -1;
    const int iconWidth = ::GetSystemMetrics(SM_CXSMICON);
    const bool thick = (style & WS_THICKFRAME) != 0;
    const int borderWidth = ::GetSystemMetrics(thick ? SM_CXFRAME : SM_CXDLGFRAME);
    const int borderHeight = ::GetSystemMetrics(thick ? SM_CYFRAME : SM_CYDLGFRAME);
    const bool themed = manager->m_theme.isThemeOpen() && manager->m_theme.isThemeActive();
    const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    if (!font->CreateFontIndirect(tool ? &metrics.lfSmCaptionFont : &metrics.lfCaptionFont)) return -1;
    const int height = ::GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (captionHeight) *captionHeight = height;
    if (captionPart) *captionPart = tool ? 2 : 1;
    const int buttonWidth = ::GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - (themed ? 4 : 2);
    const int buttonHeight = ::GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
    const CRect strip = themed
                            ? CRect(0, 0, window.Width(), height + borderHeight)
                            : CRect(borderWidth, borderHeight, window.Width() - borderWidth, height + borderHeight - 1);
    int used = themed ? borderWidth : 0;
    const int top = themed ? borderHeight + 2 : 2;
    auto place = [&](QzUiCaptionBitmapButton* b, int width, int gap) {
        b->m_buttonRect.SetRect(0, 0, width, buttonHeight);
        used += width + gap;
        b->m_buttonRect.OffsetRect(strip.Width() - used, top);
    };
    auto empty = [&](int index) { manager->m_buttons[static_cast<size_t>(index)]->m_buttonRect.SetRectEmpty(); };
    auto enable = [&](int index, bool on) {
        QzUiCaptionBitmapButton* b = manager->m_buttons[static_cast<size_t>(index)];
        if (!on) b->m_state = kDisabled;
        else if (b->m_state == kDisabled) b->m_state = kNormal;
    };
    if (manager->buttonCount() >= kFirstCustom) {
        if (style & WS_SYSMENU) {
            place(manager->m_buttons[kCloseIndex], buttonWidth, kButtonGap);
            if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
                place(manager->m_buttons[kMaximizeIndex], buttonWidth, kButtonGap);
                enable(kMaximizeIndex, (style & WS_MAXIMIZEBOX) != 0);
                // In the classic look the minimize button touches the maximize button.
                place(manager->m_buttons[kMinimizeIndex], buttonWidth, themed ? kButtonGap : 0);
                enable(kMinimizeIndex, (style & WS_MINIMIZEBOX) != 0);
                empty(kHelpIndex);
            } else if (exStyle & WS_EX_CONTEXTHELP) {
                empty(kMaximizeIndex);
                empty(kMinimizeIndex);
                place(manager->m_buttons[kHelpIndex], buttonWidth, kButtonGap);
            } else {
                empty(kMaximizeIndex);
                empty(kMinimizeIndex);
                empty(kHelpIndex);
            }
        } else {
            for (int i = kCloseIndex; i <= kHelpIndex; ++i) empty(i);
        }
    }
    const bool minimized = ::IsIconic(owner->m_hWnd) != 0;
    for (int i = kFirstCustom; i < manager->buttonCount(); ++i) {
        QzUiCaptionBitmapButton* b = manager->m_buttons[static_cast<size_t>(i)];
        if (minimized) {
            b->m_buttonRect.top = b->m_buttonRect.bottom = 0;
            continue;
        }
        const bool fixed = b->m_hWnd && (::GetWindowLongW(b->m_hWnd, GWL_STYLE) & CBBS_FIXEDWIDTH);
        place(b, fixed ? b->m_buttonRect.Width() : buttonWidth, kButtonGap);
    }
    if (extent) *extent = used;
    // Room for the icon, "W..." and every placed button.
    HDC dc = ::GetWindowDC(owner->m_hWnd);
    HGDIOBJ oldFont = ::SelectObject(dc, static_cast<HFONT>(*font));
    RECT text{0, 0, 0, 0};
    ::DrawTextW(dc, L"W...", -1, &text, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(owner->m_hWnd, dc);
    return (text.right - text.left) + ((style & WS_SYSMENU) ? iconWidth + 6 : 4) + borderWidth + used;
}

// ---------------------------------------------------------------- child-control mode

BOOL QzUiCaptionBitmapButton::OnEraseBkgnd(CDC*) { return TRUE; }

void QzUiCaptionBitmapButton::OnPaint() {
    CPaintDC dc(this);
    drawButton(&dc);
}

void QzUiCaptionBitmapButton::childPress(CPoint point, unsigned char mode) {
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        SetCapture();
        m_state = kPressed;
        m_pressMode = mode;
        InvalidateRect(nullptr, FALSE);
    }
    Default();
}

void QzUiCaptionBitmapButton::childRelease(CPoint point, bool right) {
    const bool mine = right ? (m_pressMode == kRightPress || m_pressMode == kRightDoublePress)
                            : (m_pressMode == kLeftPress || m_pressMode == kLeftDoublePress);
    if (mine) {
        CRect client;
        GetClientRect(&client);
        if (client.PtInRect(point)) {
            static const UINT codes[] = {0, static_cast<UINT>(NM_CLICK), static_cast<UINT>(NM_DBLCLK),
                                         static_cast<UINT>(NM_RCLICK), static_cast<UINT>(NM_RDBLCLK)};
            const UINT id = static_cast<UINT>(GetDlgCtrlID());
            NMHDR header{m_hWnd, id, codes[m_pressMode]};
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
            if (m_hWnd) {
                POINT cursor{};
                ::GetCursorPos(&cursor);
                ScreenToClient(&cursor);
                m_state = client.PtInRect(cursor) ? kHot : kNormal;
            }
        }
        m_pressMode = kNoPress;
        ::ReleaseCapture();
        if (m_hWnd) InvalidateRect(nullptr, FALSE);
    }
    if (m_hWnd) Default();
}

void QzUiCaptionBitmapButton::OnLButtonDown(UINT, CPoint point) { childPress(point, kLeftPress); }
void QzUiCaptionBitmapButton::OnLButtonDblClk(UINT, CPoint point) { childPress(point, kLeftDoublePress); }
void QzUiCaptionBitmapButton::OnRButtonDown(UINT, CPoint point) { childPress(point, kRightPress); }
void QzUiCaptionBitmapButton::OnRButtonDblClk(UINT, CPoint point) { childPress(point, kRightDoublePress); }
void QzUiCaptionBitmapButton::OnLButtonUp(UINT, CPoint point) { childRelease(point, false); }
void QzUiCaptionBitmapButton::OnRButtonUp(UINT, CPoint point) { childRelease(point, true); }

void QzUiCaptionBitmapButton::OnMouseMove(UINT, CPoint point) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
    (void)::TrackMouseEvent(&track);
    CRect client;
    GetClientRect(&client);
    if (::GetCapture() == m_hWnd) m_state = client.PtInRect(point) ? kPressed : kNormal;
    else m_state = kHot;
    InvalidateRect(nullptr, FALSE);
    Default();
}

LRESULT QzUiCaptionBitmapButton::OnMouseLeave(WPARAM, LPARAM) {
    m_state = kNormal;
    InvalidateRect(nullptr, FALSE);
    return 0;
}

LRESULT QzUiCaptionBitmapButton::OnThemeChanged(WPARAM, LPARAM) {
    loadThemeImages();
    return 0;
}

void QzUiCaptionBitmapButton::PreSubclassWindow() {
    loadThemeImages();
    CWnd::PreSubclassWindow();
}
