// The non-client area: the system's parameters, the default frame and caption
// (layout, hit test, painting), the routing of mouse messages over the frame,
// mouse tracking and sizing by an edge.
#include "kvwin/nonclient.h"

#include <algorithm>
#include <cstring>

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
    case SPI_SETGRADIENTCAPTIONS:
        parameters().gradientCaptions = pvParam != nullptr;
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
    RECT strip{};        // the caption bar
    RECT buttons[4]{};   // close, maximize, minimize, help; empty when absent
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
    if (insets.left == 0 && insets.top == 0 && insets.right == 0 && insets.bottom == 0) return;  // no frame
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
        HFONT font = CreateFontIndirectW((exStyle & WS_EX_TOOLWINDOW) ? &metrics.lfSmCaptionFont : &metrics.lfCaptionFont);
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
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | ((exStyle & WS_EX_RIGHT) ? DT_RIGHT : 0));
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
            if (clipped) {
                const POINT at{wr.left + x, wr.top + y};
                if (std::none_of(parts.begin(), parts.end(), [&](const RECT& r) { return PtInRect(&r, at) != 0; }))
                    continue;
            }
            surface->row(sy)[sx] = drawn.pixels[static_cast<size_t>(y) * width + x];
        }
    }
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
        *track = TRACKMOUSEEVENT{sizeof(TRACKMOUSEEVENT), t.window ? static_cast<DWORD>(TME_LEAVE | (t.nonClient ? TME_NONCLIENT : 0)) : 0u,
                                 t.window, 0};
        return TRUE;
    }
    if (!IsWindow(track->hwndTrack)) {
        SetLastError(1400);  // ERROR_INVALID_WINDOW_HANDLE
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
