// The non-client area: the system's parameters, the default frame and caption
// (layout, hit test, painting), the routing of mouse messages over the frame,
// mouse tracking and sizing by an edge.
#include "kvwin/nonclient.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "kvwin/registry.h"
#include "kvwin/scrolling.h"
#include "user_internal.h"

using namespace kvwin::detail;

// ---------------------------------------------------------------- parameters

namespace {

struct Parameters {
    bool gradientCaptions = true;
};

Parameters& parameters() {
    static Parameters p;
    return p;
}

LOGFONTW systemFont(LONG height, LONG weight) {
    LOGFONTW f{};
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfCharSet = DEFAULT_CHARSET;
    std::wcscpy(f.lfFaceName, L"Segoe UI");
    return f;
}

void fillNonClientMetrics(NONCLIENTMETRICSW& m, UINT size) {
    NONCLIENTMETRICSW full{};
    full.cbSize = size;
    full.iBorderWidth = 1;
    full.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    full.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    full.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
    full.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
    full.lfCaptionFont = systemFont(-12, FW_BOLD);
    full.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
    full.iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
    full.lfSmCaptionFont = systemFont(-11, FW_NORMAL);
    full.iMenuWidth = 19;
    full.iMenuHeight = 19;
    full.lfMenuFont = systemFont(-12, FW_NORMAL);
    full.lfStatusFont = systemFont(-12, FW_NORMAL);
    full.lfMessageFont = systemFont(-12, FW_NORMAL);
    full.iPaddedBorderWidth = 0;
    std::memcpy(&m, &full, size);
}

// The lines a notch of the wheel scrolls: the profile's "WheelScrollLines" (text), 3 without it;
// -1 is a page a notch.
UINT wheelScrollLines() {
    constexpr UINT kDefault = 3;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return kDefault;
    wchar_t text[32] = {};
    DWORD type = 0, size = sizeof(text) - sizeof(wchar_t);
    const LSTATUS status =
        RegQueryValueExW(key, L"WheelScrollLines", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return kDefault;
    wchar_t* end = nullptr;
    const long lines = std::wcstol(text, &end, 10);
    if (end == text) return kDefault;
    return lines < 0 ? WHEEL_PAGESCROLL : static_cast<UINT>(lines);
}

} // namespace

BOOL SystemParametersInfoW(UINT action, UINT, void* pvParam, UINT) {
    switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
        auto* m = static_cast<NONCLIENTMETRICSW*>(pvParam);
        if (!m || (m->cbSize != sizeof(NONCLIENTMETRICSW) && m->cbSize != KV_NONCLIENTMETRICS_CLASSIC_SIZE)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        fillNonClientMetrics(*m, m->cbSize);
        return TRUE;
    }
    case SPI_GETGRADIENTCAPTIONS:
        if (!pvParam) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *static_cast<BOOL*>(pvParam) = parameters().gradientCaptions ? TRUE : FALSE;
        return TRUE;
    case SPI_SETGRADIENTCAPTIONS: parameters().gradientCaptions = pvParam != nullptr; return TRUE;
    case SPI_GETWHEELSCROLLLINES:
        if (!pvParam) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *static_cast<UINT*>(pvParam) = wheelScrollLines();
        return TRUE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}

BOOL IsIconic(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }
BOOL IsZoomed(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }

// ---------------------------------------------------------------- default frame and caption

namespace {

// The frame and caption of a window in window coordinates.
struct FrameLayout {
    int border = 0;
    bool caption = false;
    RECT strip{};      // the caption bar
    RECT buttons[4]{}; // close, maximize, minimize, help; empty when absent
    bool maxDisabled = false, minDisabled = false;
};

FrameLayout frameLayout(HWND hwnd) {
    FrameLayout l;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    const int width = wr.right - wr.left;
    const RECT insets = nonClientInsets(style, exStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE));
    l.border = insets.left;
    l.caption = (style & WS_CAPTION) == WS_CAPTION;
    if (!l.caption) return l;
    const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    const int height = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
    l.strip = RECT{l.border, l.border, width - l.border, l.border + height - 1};
    if (!(style & WS_SYSMENU)) return l;
    const int bw = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
    const int bh = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
    int extent = 0;
    auto place = [&](RECT& r, int gap) {
        extent += bw + gap;
        const int left = l.strip.right - extent;
        r = RECT{left, l.strip.top + 2, left + bw, l.strip.top + 2 + bh};
    };
    place(l.buttons[0], 2);
    if (!tool && (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
        place(l.buttons[1], 0);
        place(l.buttons[2], 2);
        l.maxDisabled = !(style & WS_MAXIMIZEBOX);
        l.minDisabled = !(style & WS_MINIMIZEBOX);
    } else if (exStyle & WS_EX_CONTEXTHELP) {
        place(l.buttons[3], 2);
    }
    return l;
}

// The thumb held by the mouse: its window and bar, where along the thumb it was taken (pixels
// from its start) and the position it stands at.
struct ThumbDrag {
    HWND window = nullptr;
    int bar = SB_HORZ;
    int grab = 0;
    int position = 0;
};

ThumbDrag& thumbDrag() {
    static ThumbDrag d;
    return d;
}

// A window's scroll bars in window coordinates: inside the frame, the horizontal one along the
// bottom, the vertical one along the right, each 17 px thick; empty when the style has none.
struct ScrollBarLayout {
    RECT horz{}, vert{}, corner{};
};

ScrollBarLayout scrollBarLayout(HWND hwnd) {
    ScrollBarLayout l;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    if (!(style & (WS_HSCROLL | WS_VSCROLL))) return l;
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    const RECT in = nonClientInsets(style & ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL), exStyle);
    const int right = wr.right - wr.left - in.right, bottom = wr.bottom - wr.top - in.bottom;
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    const int hRight = (style & WS_VSCROLL) ? right - cx : right;
    const int vBottom = (style & WS_HSCROLL) ? bottom - cy : bottom;
    if (style & WS_HSCROLL) l.horz = RECT{in.left, bottom - cy, hRight, bottom};
    if (style & WS_VSCROLL) l.vert = RECT{right - cx, in.top, right, vBottom};
    if ((style & WS_HSCROLL) && (style & WS_VSCROLL)) l.corner = RECT{right - cx, bottom - cy, right, bottom};
    return l;
}

// The parts of one bar along its length: the two arrows, the track between and the thumb in it
// (none when there is nothing to scroll: the range is empty or a page holds it all, or when
// EnableScrollBar disabled both arrows). A thumb being dragged stands where it is held.
struct ScrollBarParts {
    RECT lowArrow{}, highArrow{}, thumb{};
    bool active = false;
    bool lowOff = true, highOff = true;             // an arrow that is grey and answers no press
    int trackStart = 0, track = 0, thumbLength = 0; // along the bar, in window coordinates
    long long span = 0;                             // the positions the thumb moves over
    int min = 0;
};

ScrollBarParts scrollBarParts(HWND hwnd, int bar, const RECT& r) {
    ScrollBarParts p;
    const bool horz = bar == SB_HORZ;
    const int length = horz ? r.right - r.left : r.bottom - r.top;
    const int arrow = std::min(GetSystemMetrics(SM_CXVSCROLL), length / 2); // square arrows
    if (horz) {
        p.lowArrow = RECT{r.left, r.top, r.left + arrow, r.bottom};
        p.highArrow = RECT{r.right - arrow, r.top, r.right, r.bottom};
    } else {
        p.lowArrow = RECT{r.left, r.top, r.right, r.top + arrow};
        p.highArrow = RECT{r.left, r.bottom - arrow, r.right, r.bottom};
    }
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    const Window* w = win(hwnd);
    if (!w || !GetScrollInfo(hwnd, bar, &si)) return p;
    const UINT off = w->scrollOff[bar == SB_VERT ? 1 : 0];
    if (!scrollBarNeeded(si) || off == ESB_DISABLE_BOTH) return p;
    const long long range = static_cast<long long>(si.nMax) - si.nMin + 1;
    p.active = true;
    p.lowOff = (off & ESB_DISABLE_LTUP) != 0;
    p.highOff = (off & ESB_DISABLE_RTDN) != 0;
    const int track = length - 2 * arrow;
    if (track <= 0) return p;
    // The thumb stands for a page (an arrow's size without one, at least 8 px) and moves over
    // the track as the position over the range less a page.
    int thumb = si.nPage > 0 ? static_cast<int>(track * static_cast<long long>(si.nPage) / range) : arrow;
    thumb = std::min(track, std::max(thumb, 8));
    const long long span = range - std::max<long long>(1, si.nPage);
    const long long at =
        std::clamp<long long>(static_cast<long long>(si.nTrackPos) - si.nMin, 0, std::max<long long>(span, 0));
    const int offset = span > 0 ? static_cast<int>((track - thumb) * at / span) : 0;
    p.trackStart = (horz ? r.left : r.top) + arrow;
    p.track = track;
    p.thumbLength = thumb;
    p.span = std::max<long long>(span, 0);
    p.min = si.nMin;
    const int start = p.trackStart + offset;
    p.thumb = horz ? RECT{start, r.top, start + thumb, r.bottom} : RECT{r.left, start, r.right, start + thumb};
    return p;
}

void drawScrollBar(HDC dc, HWND hwnd, int bar, const RECT& r) {
    if (IsRectEmpty(&r)) return;
    const ScrollBarParts p = scrollBarParts(hwnd, bar, r);
    // The track a shade lighter than the button face, as classic bars show it.
    HBRUSH track = CreateSolidBrush(RGB(250, 250, 250));
    FillRect(dc, &r, track);
    DeleteObject(track);
    const UINT grey = static_cast<UINT>(DFCS_INACTIVE);
    RECT low = p.lowArrow, high = p.highArrow, thumb = p.thumb;
    DrawFrameControl(dc, &low, DFC_SCROLL, (bar == SB_HORZ ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) | (p.lowOff ? grey : 0u));
    DrawFrameControl(dc, &high, DFC_SCROLL,
                     (bar == SB_HORZ ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) | (p.highOff ? grey : 0u));
    if (!IsRectEmpty(&thumb)) {
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
}

} // namespace

namespace kvwin::detail {

LRESULT defaultNonClientHitTest(HWND hwnd, POINT screen) {
    RECT wr{};
    if (!GetWindowRect(hwnd, &wr) || !PtInRect(&wr, screen)) return HTNOWHERE;
    POINT client = screen;
    ScreenToClient(hwnd, &client);
    RECT cr{};
    GetClientRect(hwnd, &cr);
    if (PtInRect(&cr, client)) return HTCLIENT;
    const POINT p{screen.x - wr.left, screen.y - wr.top};
    const FrameLayout l = frameLayout(hwnd);
    static const LRESULT buttonCodes[4] = {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP};
    for (int i = 0; i < 4; ++i)
        if (PtInRect(&l.buttons[i], p)) return buttonCodes[i];
    if (l.caption && PtInRect(&l.strip, p)) return HTCAPTION;
    const ScrollBarLayout bars = scrollBarLayout(hwnd);
    if (PtInRect(&bars.horz, p)) return HTHSCROLL;
    if (PtInRect(&bars.vert, p)) return HTVSCROLL;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    if (!(style & WS_THICKFRAME)) return HTBORDER;
    // Sizing edges; the corners reach as far as a caption button is wide.
    const int width = wr.right - wr.left, height = wr.bottom - wr.top, corner = GetSystemMetrics(SM_CXSIZE);
    const bool left = p.x < l.border, right = p.x >= width - l.border;
    const bool top = p.y < l.border, bottom = p.y >= height - l.border;
    const bool nearLeft = p.x < corner, nearRight = p.x >= width - corner;
    const bool nearTop = p.y < corner, nearBottom = p.y >= height - corner;
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    return HTBORDER;
}

void defaultNonClientPaint(HWND hwnd, HRGN region) {
    RECT wr{};
    if (!GetWindowRect(hwnd, &wr)) return;
    const int width = wr.right - wr.left, height = wr.bottom - wr.top;
    if (width <= 0 || height <= 0) return;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    const RECT insets = nonClientInsets(style, exStyle);
    if (insets.left == 0 && insets.top == 0 && insets.right == 0 && insets.bottom == 0) return; // no frame
    const FrameLayout l = frameLayout(hwnd);

    // Drawn off-screen, then copied to the window where the region allows and outside the client area.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &all, face);
    DeleteObject(face);
    if (l.border > 1 || (style & WS_THICKFRAME)) {
        DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
    } else if (l.border == 1) {
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(dc, &all, frame);
        DeleteObject(frame);
    }
    if (l.caption) {
        const bool active = GetActiveWindow() == hwnd;
        const COLORREF c1 = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        const COLORREF c2 = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
        BOOL gradient = FALSE;
        (void)SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
        if (gradient) {
            TRIVERTEX v[2] = {{l.strip.left, l.strip.top, static_cast<COLOR16>(GetRValue(c1) << 8),
                               static_cast<COLOR16>(GetGValue(c1) << 8), static_cast<COLOR16>(GetBValue(c1) << 8), 0},
                              {l.strip.right, l.strip.bottom, static_cast<COLOR16>(GetRValue(c2) << 8),
                               static_cast<COLOR16>(GetGValue(c2) << 8), static_cast<COLOR16>(GetBValue(c2) << 8), 0}};
            GRADIENT_RECT mesh{0, 1};
            GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
        } else {
            HBRUSH b = CreateSolidBrush(c1);
            FillRect(dc, &l.strip, b);
            DeleteObject(b);
        }
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        (void)SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0);
        HFONT font =
            CreateFontIndirectW((exStyle & WS_EX_TOOLWINDOW) ? &metrics.lfSmCaptionFont : &metrics.lfCaptionFont);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        LONG textRight = l.strip.right - 2;
        for (const RECT& b : l.buttons)
            if (!IsRectEmpty(&b)) textRight = std::min(textRight, b.left - 2);
        RECT text{l.strip.left + 4, l.strip.top, textRight, l.strip.bottom};
        std::wstring title(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
        title.resize(static_cast<size_t>(GetWindowTextW(hwnd, title.data(), static_cast<int>(title.size()))));
        DrawTextW(dc, title.c_str(), -1, &text,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX |
                      ((exStyle & WS_EX_RIGHT) ? DT_RIGHT : 0));
        SelectObject(dc, oldFont);
        DeleteObject(font);
        static const UINT parts[4] = {DFCS_CAPTIONCLOSE, DFCS_CAPTIONMAX, DFCS_CAPTIONMIN, DFCS_CAPTIONHELP};
        for (int i = 0; i < 4; ++i) {
            RECT b = l.buttons[i];
            if (IsRectEmpty(&b)) continue;
            UINT part = parts[i];
            if (i == 1 && IsZoomed(hwnd)) part = DFCS_CAPTIONRESTORE;
            if (i == 2 && IsIconic(hwnd)) part = DFCS_CAPTIONRESTORE;
            const bool disabled = (i == 1 && l.maxDisabled) || (i == 2 && l.minDisabled);
            DrawFrameControl(dc, &b, DFC_CAPTION, part | (disabled ? DFCS_INACTIVE : 0));
        }
    }
    const ScrollBarLayout bars = scrollBarLayout(hwnd);
    drawScrollBar(dc, hwnd, SB_HORZ, bars.horz);
    drawScrollBar(dc, hwnd, SB_VERT, bars.vert);
    if (!IsRectEmpty(&bars.corner)) FillRect(dc, &bars.corner, GetSysColorBrush(COLOR_BTNFACE));
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);

    kvwin::Image drawn;
    const bool ok = kvwin::imageOfBitmap(bitmap, drawn);
    DeleteObject(bitmap);
    if (!ok) return;
    RECT client{}, visible{};
    auto surface = windowSurface(hwnd, client, visible);
    if (!surface) return;
    RECT rootRect{};
    GetWindowRect(rootOf(hwnd), &rootRect);
    const int ox = wr.left - rootRect.left, oy = wr.top - rootRect.top;
    std::vector<RECT> parts;
    const bool clipped = region && regionParts(region, parts);
    // A child window draws only its scroll bars (its border keeps the parent's pixels; a floating
    // one draws its frame too), and only where its parent's client area shows it.
    const bool child = (style & WS_CHILD) != 0;
    const Window* self = win(hwnd);
    const bool barsOnly = child && !(self && self->floating);
    RECT shown{0, 0, surface->width, surface->height};
    if (child && GetParent(hwnd)) shown = childArea(hwnd);
    auto isBar = [&](int x, int y) {
        const POINT at{x, y};
        return PtInRect(&bars.horz, at) || PtInRect(&bars.vert, at) || PtInRect(&bars.corner, at);
    };
    for (int y = 0; y < height; ++y) {
        const int sy = oy + y;
        if (sy < 0 || sy >= surface->height) continue;
        const bool clientRow = sy >= client.top && sy < client.bottom;
        for (int x = 0; x < width; ++x) {
            const int sx = ox + x;
            // Rows through the client area only have their frame columns to do.
            if (clientRow && sx >= client.left && sx < client.right) {
                x = client.right - ox - 1;
                continue;
            }
            if (sx < 0 || sx >= surface->width) continue;
            if (child && ((barsOnly && !isBar(x, y)) || sx < shown.left || sx >= shown.right || sy < shown.top ||
                          sy >= shown.bottom))
                continue;
            if (clipped) {
                const POINT at{wr.left + x, wr.top + y};
                if (std::none_of(parts.begin(), parts.end(), [&](const RECT& r) { return PtInRect(&r, at) != 0; }))
                    continue;
            }
            surface->row(sy)[sx] = drawn.pixels[static_cast<size_t>(y) * width + x];
        }
    }
}

// A press on a window's scroll bar (its hit-test code and the screen point): the arrows ask
// for a line, the track either side of the thumb for a page, each followed by SB_ENDSCROLL as when
// the button is let go. A press on the thumb takes hold of it: SB_THUMBTRACK now and while the mouse
// drags it, SB_THUMBPOSITION and SB_ENDSCROLL when the button is let go (thumbDragTakes).
void scrollBarPressed(HWND hwnd, WPARAM hit, POINT screen) {
    if (hit != HTHSCROLL && hit != HTVSCROLL) return;
    const int bar = hit == HTHSCROLL ? SB_HORZ : SB_VERT;
    const ScrollBarLayout l = scrollBarLayout(hwnd);
    const RECT& r = bar == SB_HORZ ? l.horz : l.vert;
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    const POINT p{screen.x - wr.left, screen.y - wr.top};
    if (!PtInRect(&r, p)) return;
    const ScrollBarParts parts = scrollBarParts(hwnd, bar, r);
    if (!parts.active) return;
    const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    if (!IsRectEmpty(&parts.thumb) && PtInRect(&parts.thumb, p)) {
        SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, bar, &si);
        ThumbDrag& d = thumbDrag();
        d = ThumbDrag{hwnd, bar, (bar == SB_HORZ ? p.x - parts.thumb.left : p.y - parts.thumb.top), si.nPos};
        SetCapture(hwnd);
        SendMessageW(hwnd, message, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(d.position)), 0);
        return;
    }
    int code = -1;
    if (PtInRect(&parts.lowArrow, p)) code = parts.lowOff ? -1 : SB_LINEUP;
    else if (PtInRect(&parts.highArrow, p)) code = parts.highOff ? -1 : SB_LINEDOWN;
    else if (!IsRectEmpty(&parts.thumb))
        code = (bar == SB_HORZ ? p.x < parts.thumb.left : p.y < parts.thumb.top) ? SB_PAGEUP : SB_PAGEDOWN;
    if (code < 0) return;
    SendMessageW(hwnd, message, MAKEWPARAM(code, 0), 0);
    if (IsWindow(hwnd)) SendMessageW(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

bool thumbDragActive() {
    // A drag whose window is gone has ended.
    if (thumbDrag().window && !IsWindow(thumbDrag().window)) thumbDrag() = ThumbDrag{};
    return thumbDrag().window != nullptr;
}

bool thumbTracked(HWND hwnd, int bar, int* position) {
    const ThumbDrag& d = thumbDrag();
    if (!d.window || d.window != hwnd || d.bar != bar) return false;
    if (position) *position = d.position;
    return true;
}

// Mouse input while a thumb is held: a move puts the thumb's grabbed point under the mouse (along
// the bar, within the track) and, when that is another position, sends SB_THUMBTRACK; the
// release sends SB_THUMBPOSITION and SB_ENDSCROLL and lets the mouse go. Other mouse input is taken
// with it, as the system's own loop takes it while the thumb is dragged.
bool thumbDragTakes(const MSG& m) {
    ThumbDrag& d = thumbDrag();
    if (!d.window) return false;
    const HWND hwnd = d.window;
    if (!IsWindow(hwnd)) {
        d = ThumbDrag{};
        return false;
    }
    const int bar = d.bar;
    const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    const bool move = m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE;
    const bool release = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
    if (move || release) {
        const ScrollBarLayout l = scrollBarLayout(hwnd);
        const ScrollBarParts parts = scrollBarParts(hwnd, bar, bar == SB_HORZ ? l.horz : l.vert);
        RECT wr{};
        GetWindowRect(hwnd, &wr);
        const int along = bar == SB_HORZ ? m.pt.x - wr.left : m.pt.y - wr.top;
        const int room = parts.track - parts.thumbLength;
        const int offset = std::clamp(along - d.grab - parts.trackStart, 0, std::max(0, room));
        // The nearest position whose thumb stands there (the thumb is placed by rounding down).
        const int position = parts.min + (room > 0 ? static_cast<int>((offset * parts.span + room / 2) / room) : 0);
        if (parts.active && position != d.position) {
            d.position = position;
            if (Window* w = win(hwnd)) w->needsPaint = true;
            if (move) SendMessageW(hwnd, message, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(position)), 0);
        }
    }
    if (!release) return true;
    if (IsWindow(hwnd))
        SendMessageW(hwnd, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(thumbDrag().position)), 0);
    thumbDrag() = ThumbDrag{};
    if (GetCapture() == hwnd) ReleaseCapture();
    if (IsWindow(hwnd)) {
        if (Window* w = win(hwnd)) w->needsPaint = true;
        SendMessageW(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    }
    return true;
}

} // namespace kvwin::detail

// ---------------------------------------------------------------- mouse routing and tracking

namespace {

struct Tracking {
    HWND window = nullptr;
    bool nonClient = false;
};

Tracking& tracking() {
    static Tracking t;
    return t;
}

} // namespace

namespace kvwin::detail {

bool nonClientForm(MSG& m) {
    if (m.message < WM_MOUSEMOVE || m.message > WM_RBUTTONDBLCLK || !m.hwnd) return false;
    const LRESULT hit = SendMessageW(m.hwnd, WM_NCHITTEST, 0, MAKELPARAM(m.pt.x, m.pt.y));
    if (hit == HTCLIENT || hit == HTNOWHERE || hit == HTTRANSPARENT || hit == HTERROR) return false;
    m.message = m.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    m.wParam = static_cast<WPARAM>(hit);
    m.lParam = MAKELPARAM(m.pt.x, m.pt.y);
    return true;
}

void mouseRouted(HWND target, bool nonClient) {
    Tracking& t = tracking();
    if (!t.window) return;
    if (t.window == target && t.nonClient == nonClient) return;
    HWND left = t.window;
    const bool wasNonClient = t.nonClient;
    t = Tracking{};
    if (IsWindow(left)) PostMessageW(left, wasNonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

} // namespace kvwin::detail

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Tracking& t = tracking();
    if (track->dwFlags & TME_QUERY) {
        *track = TRACKMOUSEEVENT{sizeof(TRACKMOUSEEVENT),
                                 t.window ? static_cast<DWORD>(TME_LEAVE | (t.nonClient ? TME_NONCLIENT : 0)) : 0u,
                                 t.window, 0};
        return TRUE;
    }
    if (!IsWindow(track->hwndTrack)) {
        SetLastError(1400); // ERROR_INVALID_WINDOW_HANDLE
        return FALSE;
    }
    const bool nonClient = (track->dwFlags & TME_NONCLIENT) != 0;
    if (track->dwFlags & TME_CANCEL) {
        if (t.window == track->hwndTrack && t.nonClient == nonClient) t = Tracking{};
        return TRUE;
    }
    if (track->dwFlags & TME_LEAVE) t = Tracking{track->hwndTrack, nonClient};
    return TRUE;
}

namespace kvwin {

void postMouseAt(UINT message, POINT screen) {
    HWND target = GetCapture();
    if (!target) target = WindowFromPoint(screen);
    if (!target) {
        mouseRouted(nullptr, false);
        SetCursorPos(screen.x, screen.y);
        return;
    }
    POINT client = screen;
    ScreenToClient(target, &client);
    WPARAM keys = 0;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) keys = MK_LBUTTON;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) keys = MK_RBUTTON;
    postRouted(target, message, keys, MAKELPARAM(client.x, client.y), true, screen);
}

BOOL sizeByEdge(HWND window, UINT edge, RECT proposed) {
    if (!IsWindow(window) || edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT) return FALSE;
    SendMessageW(window, WM_SIZING, edge, reinterpret_cast<LPARAM>(&proposed));
    MINMAXINFO info{};
    info.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXSCREEN) + 12, GetSystemMetrics(SM_CYSCREEN) + 12};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const LONG width = std::clamp<LONG>(proposed.right - proposed.left, info.ptMinTrackSize.x,
                                        std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    const LONG height = std::clamp<LONG>(proposed.bottom - proposed.top, info.ptMinTrackSize.y,
                                         std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
    // The dragged edges give way; the opposite ones stay.
    const bool movesLeft = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    const bool movesTop = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    if (movesLeft) proposed.left = proposed.right - width;
    else proposed.right = proposed.left + width;
    if (movesTop) proposed.top = proposed.bottom - height;
    else proposed.bottom = proposed.top + height;
    return SetWindowPos(window, nullptr, proposed.left, proposed.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace kvwin
