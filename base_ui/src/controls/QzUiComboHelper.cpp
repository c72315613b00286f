/// \file The shared tooltip of cut combo texts: one tooltip window, two fonts
/// and the edit and list windows taken over from their combo boxes.
#include "ZevaBaseUi/QzUiComboHelper.h"

#include "kvwin/gdi.h"
#include "kvwin/nonclient.h"

namespace {

// The helper the mouse is over or whose list is open (module-wide, not a member).
QzUiComboHelper* s_activeComboHelper = nullptr;

constexpr UINT kMeasureFlags = 0xC25; // single line, centred both ways, no prefix, calculate
constexpr UINT kPaintFlags = 0x825;   // the same without calculating
constexpr const wchar_t* kTipClass = L"QzUiComboHelperTip";

} // namespace

HWND QzUiComboHelper::m_tipWnd = nullptr;
HFONT QzUiComboHelper::m_ToolTipFont = nullptr;
HFONT QzUiComboHelper::m_ToolTipFontBold = nullptr;
bool QzUiComboHelper::m_BoldFont = true;
int QzUiComboHelper::m_OriginalSel = -1;
int QzUiComboHelper::m_isMouseOver = 0;
std::map<HWND, QzUiComboHelper*> QzUiComboHelper::m_mapCombo;
std::map<HWND, WNDPROC> QzUiComboHelper::m_mapWndProc;

QzUiComboHelper::QzUiComboHelper(CComboBox* combo) : mCombo(combo) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = 500;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &metrics, 0)) {
        metrics.cbSize = sizeof(metrics);
        (void)::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    }
    if (!m_ToolTipFont) m_ToolTipFont = ::CreateFontIndirectW(&metrics.lfStatusFont);
    if (!m_ToolTipFontBold) {
        LOGFONTW bold = metrics.lfStatusFont;
        bold.lfWeight = 700;
        m_ToolTipFontBold = ::CreateFontIndirectW(&bold);
    }
    CreateTooltipWnd();
    s_activeComboHelper = nullptr;
}

QzUiComboHelper::QzUiComboHelper(const QzUiComboHelper& other)
    : mCombo(other.mCombo), mButtonRect(other.mButtonRect), mInfo(other.mInfo) {}

QzUiComboHelper& QzUiComboHelper::operator=(const QzUiComboHelper& other) {
    mCombo = other.mCombo;
    mButtonRect = other.mButtonRect;
    mInfo = other.mInfo;
    return *this;
}

QzUiComboHelper::~QzUiComboHelper() {
    // The windows outliving their helper get their own procedures back, so that
    // they do not lose their messages to a hook that no longer knows them.
    unhook(mInfo.hwndList);
    unhook(mInfo.hwndItem);
    if (s_activeComboHelper == this) {
        hideTip();
        s_activeComboHelper = nullptr;
    }
    DestroyTooltipWnd();
}

void QzUiComboHelper::unhook(HWND window) {
    if (!window) return;
    auto owner = m_mapCombo.find(window);
    if (owner == m_mapCombo.end() || owner->second != this) return;
    m_mapCombo.erase(owner);
    auto previous = m_mapWndProc.find(window);
    if (previous == m_mapWndProc.end()) return;
    if (::IsWindow(window)) ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous->second));
    m_mapWndProc.erase(previous);
}

QzUiComboHelper* QzUiComboHelper::activeHelper() { return s_activeComboHelper; }

CString QzUiComboHelper::GetItemText(int index) {
    CString text;
    if (!mCombo || !mCombo->GetSafeHwnd() || index < 0 || index >= mCombo->GetCount()) return text;
    mCombo->GetLBText(index, text);
    return text;
}

int QzUiComboHelper::GetListItemSpacer(int) { return 2; }

CString QzUiComboHelper::GetEditText() {
    CString text;
    if (mCombo && mCombo->GetSafeHwnd()) mCombo->GetWindowText(text);
    return text;
}

bool QzUiComboHelper::isItemBold(int) { return false; }

LRESULT QzUiComboHelper::ListBoxWndProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

void QzUiComboHelper::HandleOnDropDown() {
    s_activeComboHelper = this;
    hideTip();
}

void QzUiComboHelper::HandleOnCloseUp() { hideTip(); }

void QzUiComboHelper::CreateTooltipWnd() {
    if (m_tipWnd && ::IsWindow(m_tipWnd)) return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kTipClass;
    (void)::RegisterClassW(&wc); // a second registration fails harmlessly
    m_tipWnd =
        ::CreateWindowExW(WS_EX_TOOLWINDOW, kTipClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!m_tipWnd) return;
    auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(m_tipWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&QzUiComboHelper::HookTipWndProc)));
    m_mapWndProc.emplace(m_tipWnd, previous);
}

void QzUiComboHelper::DestroyTooltipWnd() {
    if (m_mapWndProc.size() != 1 || m_mapWndProc.begin()->first != m_tipWnd) return;
    if (::IsWindow(m_tipWnd)) ::DestroyWindow(m_tipWnd);
    m_tipWnd = nullptr;
    m_mapWndProc.clear();
    m_mapCombo.clear();
}

int QzUiComboHelper::ShowWindow(UINT showCommand) {
    if (!m_tipWnd || !::IsWindow(m_tipWnd)) return 0;
    return ::ShowWindow(m_tipWnd, static_cast<int>(showCommand));
}

int QzUiComboHelper::isWindowVisible() { return m_tipWnd && ::IsWindowVisible(m_tipWnd) ? 1 : 0; }
HDC QzUiComboHelper::getToolTipDC() { return m_tipWnd ? ::GetDC(m_tipWnd) : nullptr; }
HWND QzUiComboHelper::getToolTipHWND() { return m_tipWnd; }
HFONT QzUiComboHelper::getCurrentFont() { return m_BoldFont ? m_ToolTipFontBold : m_ToolTipFont; }

void QzUiComboHelper::hideTip() { (void)ShowWindow(SW_HIDE); }

LRESULT QzUiComboHelper::callPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto previous = m_mapWndProc.find(window);
    if (previous == m_mapWndProc.end() || !previous->second) return 0;
    return ::CallWindowProcW(previous->second, window, message, wParam, lParam);
}

RECT QzUiComboHelper::measure(const CString& text, RECT rect, HFONT font) {
    HDC dc = getToolTipDC();
    if (!dc) return rect;
    HGDIOBJ old = ::SelectObject(dc, font);
    RECT measured = rect;
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &measured, kMeasureFlags);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_tipWnd, dc);
    // The left and top edges stay; the text gives width and height.
    return RECT{rect.left, rect.top, rect.left + (measured.right - measured.left),
                rect.top + (measured.bottom - measured.top)};
}

void QzUiComboHelper::showTipAt(RECT r, const CString& text) {
    ::SetWindowTextW(m_tipWnd, text.GetString());
    ::SetWindowPos(m_tipWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ::InvalidateRect(m_tipWnd, nullptr, TRUE);
}

void QzUiComboHelper::InstallHookForListboxAndEditbox() {
    if (!mCombo || !mCombo->GetSafeHwnd()) return;
    mInfo = COMBOBOXINFO{};
    mInfo.cbSize = sizeof(COMBOBOXINFO);
    if (!::GetComboBoxInfo(mCombo->GetSafeHwnd(), &mInfo)) return;
    mButtonRect = mInfo.rcButton;
    const auto hook = [this](HWND window, WNDPROC procedure) {
        if (!window || m_mapCombo.count(window)) return;
        auto previous =
            reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
        m_mapWndProc.emplace(window, previous);
        m_mapCombo.emplace(window, this);
    };
    hook(mInfo.hwndList, &QzUiComboHelper::HookListboxWndProc);
    hook(mInfo.hwndItem, &QzUiComboHelper::HookEditboxWndProc);
}

BOOL QzUiComboHelper::OnTrackMouseEvent(HWND window, DWORD flags) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = flags;
    track.hwndTrack = window;
    track.dwHoverTime = 0xFFFFFFFF; // the system's default hover time
    return ::TrackMouseEvent(&track);
}

LRESULT QzUiComboHelper::HookEditboxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE: {
        RECT client{};
        ::GetClientRect(window, &client);
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!::PtInRect(&client, p)) {
            ::SendMessageW(window, WM_MOUSELEAVE, wParam, lParam);
            m_OriginalSel = -1;
            m_isMouseOver = 0;
            hideTip();
            s_activeComboHelper = nullptr;
        }
        (void)OnTrackMouseEvent(window, TME_HOVER | TME_LEAVE);
        m_isMouseOver = 1;
        break;
    }
    case WM_MOUSEHOVER: HandleEditboxMouseOver(window, true); break;
    case WM_MOUSELEAVE:
        m_OriginalSel = -1;
        m_isMouseOver = 0;
        hideTip();
        s_activeComboHelper = nullptr;
        break;
    case WM_SHOWWINDOW:
        if (!wParam) hideTip();
        break;
    default: break;
    }
    return callPrevious(window, message, wParam, lParam);
}

LRESULT QzUiComboHelper::HookListboxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto owner = m_mapCombo.find(window);
    // A list whose helper has gone still reaches its own procedure.
    if (owner == m_mapCombo.end()) return callPrevious(window, message, wParam, lParam);
    QzUiComboHelper* helper = owner->second;
    const LRESULT pre = helper->ListBoxWndProc(window, message, wParam, lParam);
    if (pre == -2) return 0;
    if (pre != -1) {
        switch (message) {
        case WM_MOUSEMOVE: {
            RECT client{};
            ::GetClientRect(window, &client);
            const CPoint p(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            if (::PtInRect(&client, p)) HandleListboxMouseMove(window, static_cast<UINT>(wParam), p);
            else ::SendMessageW(window, WM_MOUSELEAVE, wParam, lParam);
            if (m_isMouseOver == 0) {
                (void)OnTrackMouseEvent(window, TME_HOVER | TME_LEAVE);
                m_isMouseOver = 1;
            }
            break;
        }
        case WM_MOUSELEAVE:
            m_OriginalSel = -1;
            m_isMouseOver = 0;
            hideTip();
            break;
        case WM_CAPTURECHANGED: return 1;
        case WM_SHOWWINDOW:
            if (wParam == 1) helper->AlignListBoxWithCombo();
            break;
        default: break;
        }
    }
    return callPrevious(window, message, wParam, lParam);
}

LRESULT QzUiComboHelper::HookTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: HandleToolTipOnPaint(); break;
    case WM_TIMER: HandleOnTimer(static_cast<UINT_PTR>(wParam)); break;
    case WM_SHOWWINDOW:
        if (!wParam) ::ReleaseCapture();
        break;
    default: break;
    }
    return callPrevious(window, message, wParam, lParam);
}

void QzUiComboHelper::HandleOnMouseMove(UINT, CPoint point) {
    if (!mCombo || !mCombo->GetSafeHwnd()) return;
    RECT client{};
    ::GetClientRect(mCombo->GetSafeHwnd(), &client);
    if (::PtInRect(&client, point)) {
        s_activeComboHelper = this;
    } else {
        ::SendMessageW(mCombo->GetSafeHwnd(), WM_MOUSELEAVE, 0, 0);
        s_activeComboHelper = nullptr;
        hideTip();
    }
    if (m_isMouseOver == 0) {
        (void)OnTrackMouseEvent(mCombo->GetSafeHwnd(), TME_HOVER | TME_LEAVE);
        m_isMouseOver = 1;
    }
}

LRESULT QzUiComboHelper::HandleOnMouseOver(WPARAM, LPARAM) {
    if (!mCombo || !mCombo->GetSafeHwnd()) return 0;
    s_activeComboHelper = this;
    if (mInfo.hwndItem && ::IsWindow(mInfo.hwndItem)) {
        HandleEditboxMouseOver(mCombo->GetSafeHwnd(), false);
        return -1;
    }
    RECT available{};
    ::GetClientRect(mCombo->GetSafeHwnd(), &available);
    ::InflateRect(&available, -2, -2);
    available.right -= mButtonRect.right - mButtonRect.left;
    const CString text = GetItemText(mCombo->GetCurSel());
    RECT measured = measure(text, available, getCurrentFont());
    if (measured.right > available.right && !text.IsEmpty()) {
        measured.bottom = available.bottom;
        ::InflateRect(&measured, 2, 2);
        POINT corners[2] = {{measured.left, measured.top}, {measured.right, measured.bottom}};
        ::ClientToScreen(mCombo->GetSafeHwnd(), &corners[0]);
        ::ClientToScreen(mCombo->GetSafeHwnd(), &corners[1]);
        ::SetWindowTextW(m_tipWnd, text.GetString());
        hideTip();
        ::SetCapture(mCombo->GetSafeHwnd());
        showTipAt(RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y}, text);
        ::SetTimer(m_tipWnd, kTimerId, kTimerMs, nullptr);
        return 0;
    }
    hideTip();
    return -1;
}

void QzUiComboHelper::HandleOnLButtonDown(UINT, CPoint) {}

void QzUiComboHelper::HandleEditboxMouseOver(HWND window, bool editFlag) {
    if (!s_activeComboHelper) {
        hideTip();
        return;
    }
    RECT client{};
    ::GetClientRect(window, &client);
    const CString text = s_activeComboHelper->GetEditText();
    RECT measured = measure(text, client, m_ToolTipFont);
    TEXTMETRICW metrics{};
    if (HDC dc = getToolTipDC()) {
        HGDIOBJ old = ::SelectObject(dc, m_ToolTipFont);
        ::GetTextMetricsW(dc, &metrics);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_tipWnd, dc);
    }
    const LONG availableRight = client.right - (metrics.tmExternalLeading + 10);
    measured.right += 4;
    m_BoldFont = false;
    if (measured.right <= availableRight || text.IsEmpty()) {
        hideTip();
        return;
    }
    measured.bottom = client.bottom;
    ::InflateRect(&measured, 3, editFlag ? 3 : 0);
    POINT corners[2] = {{measured.left, measured.top}, {measured.right, measured.bottom}};
    ::ClientToScreen(window, &corners[0]);
    ::ClientToScreen(window, &corners[1]);
    ::SetCapture(window);
    showTipAt(RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y}, text);
    ::SetTimer(m_tipWnd, kTimerId, kTimerMs, nullptr);
}

void QzUiComboHelper::HandleListboxMouseMove(HWND list, UINT, CPoint point) {
    if (!s_activeComboHelper) return;
    const LRESULT hit = ::SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    const int index = static_cast<int>(LOWORD(hit));
    const bool outside = HIWORD(hit) != 0;
    const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    if (outside || index < 0 || index >= count || index == m_OriginalSel) return;
    const bool bold = s_activeComboHelper->isItemBold(index);
    m_OriginalSel = index;
    const CString text = s_activeComboHelper->GetItemText(index);
    RECT item{};
    ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    RECT start = item;
    start.left += s_activeComboHelper->GetListItemSpacer(index);
    RECT measured = measure(text, start, bold ? m_ToolTipFontBold : m_ToolTipFont);
    if (measured.right >= item.right && !text.IsEmpty()) {
        ::InflateRect(&measured, 2, 2);
        POINT corners[2] = {{measured.left, measured.top}, {measured.right, measured.bottom}};
        ::ClientToScreen(list, &corners[0]);
        ::ClientToScreen(list, &corners[1]);
        ::SetWindowTextW(m_tipWnd, text.GetString());
        hideTip();
        if (::GetCapture() != list) ::SetCapture(list);
        m_BoldFont = bold;
        showTipAt(RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y}, text);
        return;
    }
    hideTip();
}

void QzUiComboHelper::HandleOnTimer(UINT_PTR id) {
    if (id != kTimerId) return;
    const bool comboGone =
        s_activeComboHelper && s_activeComboHelper->mCombo &&
        !(s_activeComboHelper->mCombo->GetSafeHwnd() && ::IsWindowVisible(s_activeComboHelper->mCombo->GetSafeHwnd()));
    if (!s_activeComboHelper || comboGone) {
        ::KillTimer(m_tipWnd, kTimerId);
        hideTip();
    }
}

void QzUiComboHelper::HandleToolTipOnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_tipWnd, &ps);
    if (!dc) return;
    RECT client{};
    ::GetClientRect(m_tipWnd, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_INFOBK));
    ::FrameRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    wchar_t text[512] = {};
    ::GetWindowTextW(m_tipWnd, text, 512);
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(dc, m_BoldFont ? m_ToolTipFontBold : m_ToolTipFont);
    ::DrawTextW(dc, text, -1, &client, kPaintFlags);
    ::SelectObject(dc, old);
    ::EndPaint(m_tipWnd, &ps);
}

void QzUiComboHelper::AlignListBoxWithCombo() {
    // The list's top-left corner goes to the screen position of its own client
    // origin, at the top of the z-order and with its size kept.
    HWND list = mInfo.hwndList;
    if (!list || !::IsWindow(list)) return;
    POINT origin{0, 0};
    ::ClientToScreen(list, &origin);
    HWND parent = ::GetParent(list);
    if (parent) ::ScreenToClient(parent, &origin);
    ::SetWindowPos(list, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}
