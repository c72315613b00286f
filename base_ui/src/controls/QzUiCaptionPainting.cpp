/// \file Painting of a caption that carries caption buttons (classic and with
/// the visual style), and the look of the buttons: a background frame from the
/// visual style's own caption-button images stretched in nine pieces, and a
/// monochrome glyph in colours found by counting the style's glyph pixels.
#include <algorithm>
#include <string>

#include "ZevaBaseUi/QzUiCaptionBitmapButton.h"
#include "mfcx/module.h"

namespace {

// Visual-style parts, states and properties of the "WINDOW" class that the caption uses.
constexpr int kPartCaption = 1;
constexpr int kPartFrameLeft = 7, kPartFrameRight = 8, kPartFrameBottom = 9;
constexpr int kPartSmallFrameLeft = 10, kPartSmallFrameRight = 11, kPartSmallFrameBottom = 12;
constexpr int kPartMinButton = 15, kPartMdiMinButton = 16, kPartMaxButton = 17, kPartCloseButton = 18;
constexpr int kPartRestoreButton = 21, kPartHelpButton = 23;
constexpr int kPropImageCount = 2401;
constexpr int kPropImageFile = 3001;
constexpr int kPropImageFile1 = 3002;
constexpr int kPropGlyphImageFile = 3008;
constexpr int kPropTextShadowOffset = 3402;
constexpr int kPropSizingMargins = 3601;
constexpr int kPropTransparentColor = 3809;
constexpr int kPropTextShadowColor = 3818;
constexpr int kPropGlyphTransparentColor = 3820;
constexpr int kPropBackgroundType = 4001;
constexpr int kPropImageLayout = 4011;
constexpr int kPropGlyphType = 4012;
constexpr int kPropCaptionText = 1610;
constexpr UINT kTitleFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kMaxTitle = 512;

struct LookOfKind {
    int part;
    int frames;
    int glyphProperty;
};
const LookOfKind kLooks[] = {
    {kPartMaxButton, 8, kPropImageFile1},
    {kPartCloseButton, 8, kPropImageFile1},
    {kPartMdiMinButton, 4, kPropGlyphImageFile},
};

// The record of one glyph colour scan.
struct GlyphScanState {
    HDC dc = nullptr;
    COLORREF background = 0;
    int width = 0;
    int height = 0;
    COLORREF slotColour[4] = {};
    unsigned slotCount[4] = {};
};

void resetSlots(GlyphScanState& s) {
    for (int i = 0; i < 4; ++i) {
        s.slotColour[i] = s.background;
        s.slotCount[i] = 0;
    }
}

void countPixel(GlyphScanState& s, COLORREF c) {
    if (c == s.background) return;
    for (int i = 0; i < 4; ++i)
        if (s.slotCount[i] > 0 && s.slotColour[i] == c) {
            ++s.slotCount[i];
            return;
        }
    for (int i = 0; i < 4; ++i)
        if (s.slotCount[i] == 0) {
            s.slotColour[i] = c;
            s.slotCount[i] = 1;
            return;
        }
}

void scanGlyphColumn(GlyphScanState& s, int x) {
    for (int y = 0; y < s.height; ++y) countPixel(s, ::GetPixel(s.dc, x, y));
}

void scanGlyphRow(GlyphScanState& s, int y) {
    for (int x = 0; x < s.width; ++x) countPixel(s, ::GetPixel(s.dc, x, y));
}

// The frame's glyph colour; false when the frame has no glyph pixel.
bool frameColour(GlyphScanState& s, int first, int last, bool horizontal, COLORREF& out) {
    resetSlots(s);
    for (int line = first; line < last; ++line) horizontal ? scanGlyphColumn(s, line) : scanGlyphRow(s, line);
    if (s.slotCount[0] == 0) return false;
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (s.slotCount[i] > s.slotCount[best]) best = i;
    out = s.slotColour[best];
    return true;
}

SIZE bitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// (Re)creates `cache` at the size when it has no bitmap or one of another size.
bool ensureCache(CBitmap& cache, HDC compatible, int width, int height) {
    const SIZE have = bitmapSize(static_cast<HBITMAP>(cache.m_hObject));
    if (cache.m_hObject && have.cx == width && have.cy == height) return true;
    cache.DeleteObject();
    return width > 0 && height > 0 && cache.Attach(::CreateCompatibleBitmap(compatible, width, height));
}

void solidFill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

std::wstring windowText(HWND window, int limit) {
    std::wstring text(static_cast<size_t>(limit) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), limit + 1)));
    return text;
}

struct BorderSize {
    int width, height;
};
BorderSize borderOf(DWORD style) {
    const bool thick = (style & WS_THICKFRAME) != 0;
    return {::GetSystemMetrics(thick ? SM_CXFRAME : SM_CXDLGFRAME),
            ::GetSystemMetrics(thick ? SM_CYFRAME : SM_CYDLGFRAME)};
}

// The small icon of the caption, or null.
HICON captionIcon(int iconId) {
    if (!iconId) return nullptr;
    return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId));
}

} // namespace

// ---------------------------------------------------------------- caption painters

void QzUiCaptionBitmapButton::drawCaptionButtons(
    QzUiCaptionBitmapButton* manager, HDC dc, HWND owner,
    const std::function<void(QzUiCaptionBitmapButton&, int, bool)>& drawSystem) {
    for (int i = 0; i < manager->buttonCount(); ++i) {
        QzUiCaptionBitmapButton* b = manager->m_buttons[static_cast<size_t>(i)];
        if (b->m_buttonRect.IsRectEmpty()) continue;
        if (i >= kFirstCustom) {
            b->drawButton(CDC::FromHandle(dc));
            continue;
        }
        const bool restore = (i == kMaximizeIndex && ::IsZoomed(owner)) || (i == kMinimizeIndex && ::IsIconic(owner));
        drawSystem(*b, i, restore);
    }
}

void QzUiCaptionBitmapButton::paintCaptionClassic(QzUiCaptionBitmapButton* manager, CWnd* owner) {
    if (!manager || !owner || !owner->m_hWnd) return;
    HWND window = owner->m_hWnd;
    const DWORD style = owner->GetStyle(), exStyle = owner->GetExStyle();
    CRect windowRect;
    owner->GetWindowRect(&windowRect);
    const int iconWidth = ::GetSystemMetrics(SM_CXSMICON), iconHeight = ::GetSystemMetrics(SM_CYSMICON);
    const BorderSize border = borderOf(style);
    int captionHeight = 0, captionPart = 0, extent = 0;
    CFont font;
    if (layoutCaption(manager, owner, &captionHeight, &captionPart, &font, &extent) < 0) return;
    const CRect strip(border.width, border.height, windowRect.Width() - border.width,
                      captionHeight + border.height - 1);

    // The system paints everything but the strip.
    HRGN rest = ::CreateRectRgnIndirect(&windowRect);
    CRect stripOnScreen = strip;
    stripOnScreen.OffsetRect(windowRect.left, windowRect.top);
    HRGN stripRegion = ::CreateRectRgnIndirect(&stripOnScreen);
    ::CombineRgn(rest, rest, stripRegion, RGN_DIFF);
    ::DefWindowProcW(window, WM_NCPAINT, reinterpret_cast<WPARAM>(rest), 0);
    ::DeleteObject(stripRegion);
    ::DeleteObject(rest);

    HDC windowDc = ::GetWindowDC(window);
    HDC dc = ::CreateCompatibleDC(windowDc);
    if (!ensureCache(manager->m_captionCache, windowDc, strip.Width(), strip.Height())) {
        ::DeleteDC(dc);
        ::ReleaseDC(window, windowDc);
        return;
    }
    HGDIOBJ oldBitmap = ::SelectObject(dc, manager->m_captionCache.m_hObject);
    const CRect all(0, 0, strip.Width(), strip.Height());
    const bool active = manager->m_active != 0;
    const COLORREF colour1 = ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF colour2 = ::GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    BOOL gradient = FALSE;
    (void)::SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    if (gradient) {
        TRIVERTEX v[2] = {
            {0, 0, static_cast<COLOR16>(GetRValue(colour1) << 8), static_cast<COLOR16>(GetGValue(colour1) << 8),
             static_cast<COLOR16>(GetBValue(colour1) << 8), 0},
            {all.Width() - extent, all.Height(), static_cast<COLOR16>(GetRValue(colour2) << 8),
             static_cast<COLOR16>(GetGValue(colour2) << 8), static_cast<COLOR16>(GetBValue(colour2) << 8), 0}};
        GRADIENT_RECT mesh{0, 1};
        (void)manager->m_theme.gradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
        solidFill(dc, CRect(all.Width() - extent, 0, all.Width(), all.Height()), colour2);
    } else {
        solidFill(dc, all, colour1);
    }
    if (style & WS_SYSMENU) {
        if (HICON icon = captionIcon(manager->m_iconId))
            ::DrawIconEx(dc, 2, (all.Height() - iconHeight) / 2, icon, iconWidth, iconHeight, 0, nullptr, DI_NORMAL);
    }
    static const UINT kParts[kFirstCustom] = {DFCS_CAPTIONCLOSE, DFCS_CAPTIONMAX, DFCS_CAPTIONMIN, DFCS_CAPTIONHELP};
    drawCaptionButtons(manager, dc, window, [&](QzUiCaptionBitmapButton& b, int i, bool restore) {
        const UINT flags = b.m_state == kDisabled ? DFCS_INACTIVE : b.m_state == kPressed ? DFCS_PUSHED : 0;
        RECT r = b.m_buttonRect;
        ::DrawFrameControl(dc, &r, DFC_CAPTION, (restore ? DFCS_CAPTIONRESTORE : kParts[i]) | flags);
    });
    HGDIOBJ oldFont = ::SelectObject(dc, static_cast<HFONT>(font));
    const COLORREF oldColour =
        ::SetTextColor(dc, ::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    RECT title{4 + ((style & WS_SYSMENU) ? iconWidth : 0), 0, all.Width() - extent - 2, all.Height()};
    const std::wstring text = windowText(window, kMaxTitle);
    ::DrawTextW(dc, text.c_str(), -1, &title, kTitleFormat | ((exStyle & WS_EX_RIGHT) ? DT_RIGHT : 0));
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColour);
    ::SelectObject(dc, oldFont);
    ::BitBlt(windowDc, strip.left, strip.top, strip.Width(), strip.Height(), dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(window, windowDc);
    // Window coordinates again, for hit testing.
    for (QzUiCaptionBitmapButton* b : manager->m_buttons)
        if (!b->m_buttonRect.IsRectEmpty()) b->m_buttonRect.OffsetRect(border.width, border.height);
}

void QzUiCaptionBitmapButton::paintCaptionThemed(QzUiCaptionBitmapButton* manager, CWnd* owner) {
    if (!manager || !owner || !owner->m_hWnd) return;
    HWND window = owner->m_hWnd;
    const DWORD style = owner->GetStyle(), exStyle = owner->GetExStyle();
    CRect windowRect;
    owner->GetWindowRect(&windowRect);
    const int iconWidth = ::GetSystemMetrics(SM_CXSMICON), iconHeight = ::GetSystemMetrics(SM_CYSMICON);
    const BorderSize border = borderOf(style);
    int captionHeight = 0, captionPart = kPartCaption, extent = 0;
    CFont font;
    if (layoutCaption(manager, owner, &captionHeight, &captionPart, &font, &extent) < 0) return;
    const int state = manager->m_active ? 1 : 2;
    const int width = windowRect.Width(), height = windowRect.Height();
    const CRect strip(0, 0, width, border.height + captionHeight);

    // The system paints what lies inside the frame.
    HRGN inside = ::CreateRectRgn(windowRect.left + border.width, windowRect.top + strip.Height(),
                                  windowRect.right - border.width, windowRect.bottom - border.height);
    ::DefWindowProcW(window, WM_NCPAINT, reinterpret_cast<WPARAM>(inside), 0);
    ::DeleteObject(inside);

    HDC windowDc = ::GetWindowDC(window);
    const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    const RECT left{0, strip.Height(), border.width, height};
    const RECT right{width - border.width, strip.Height(), width, height};
    const RECT bottom{0, height - border.height, width, height};
    (void)manager->m_theme.drawThemeBackground(windowDc, tool ? kPartSmallFrameLeft : kPartFrameLeft, state, &left);
    (void)manager->m_theme.drawThemeBackground(windowDc, tool ? kPartSmallFrameRight : kPartFrameRight, state, &right);
    (void)manager->m_theme.drawThemeBackground(windowDc, tool ? kPartSmallFrameBottom : kPartFrameBottom, state,
                                               &bottom);
    HDC dc = ::CreateCompatibleDC(windowDc);
    if (!ensureCache(manager->m_captionCache, windowDc, strip.Width(), strip.Height())) {
        ::DeleteDC(dc);
        ::ReleaseDC(window, windowDc);
        return;
    }
    HGDIOBJ oldBitmap = ::SelectObject(dc, manager->m_captionCache.m_hObject);
    (void)manager->m_theme.drawThemeBackground(dc, captionPart, state, &strip);
    if (style & WS_SYSMENU) {
        if (HICON icon = captionIcon(manager->m_iconId))
            ::DrawIconEx(dc, border.width + 2, border.height + (strip.Height() - iconHeight - border.height) / 2 - 1,
                         icon, iconWidth, iconHeight, 0, nullptr, DI_NORMAL);
    }
    static const int kButtonParts[kFirstCustom] = {kPartCloseButton, kPartMaxButton, kPartMinButton, kPartHelpButton};
    drawCaptionButtons(manager, dc, window, [&](QzUiCaptionBitmapButton& b, int i, bool restore) {
        RECT r = b.m_buttonRect;
        (void)manager->m_theme.drawThemeBackground(dc, restore ? kPartRestoreButton : kButtonParts[i],
                                                   b.m_state + (b.m_active ? 0 : 4), &r);
    });
    POINT shadow{0, 0};
    if (!manager->m_theme.getThemePosition(captionPart, state, kPropTextShadowOffset, &shadow)) shadow = POINT{0, 0};
    // Without a shadow colour of the style the shadow is black.
    COLORREF shadowColour = RGB(0, 0, 0);
    // A style without the property keeps the default set just above.
    (void)manager->m_theme.getThemeColor(captionPart, state, kPropTextShadowColor, &shadowColour);
    COLORREF textColour = ::GetSysColor(manager->m_active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    // A style without the property keeps the default set just above.
    (void)manager->m_theme.getThemeColor(captionPart, state, kPropCaptionText, &textColour);
    const int textLeft = border.width + ((style & WS_SYSMENU) ? iconWidth + 6 : 4);
    RECT title{textLeft + shadow.x, border.height + shadow.y, strip.Width() - extent - 2, strip.Height() + shadow.y};
    const UINT format = kTitleFormat | ((exStyle & WS_EX_RIGHT) ? DT_RIGHT : 0);
    const std::wstring text = windowText(window, kMaxTitle);
    HGDIOBJ oldFont = ::SelectObject(dc, static_cast<HFONT>(font));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    if (shadow.x != 0 || shadow.y != 0) {
        const COLORREF old = ::SetTextColor(dc, shadowColour);
        ::DrawTextW(dc, text.c_str(), -1, &title, format);
        ::SetTextColor(dc, old);
    }
    ::OffsetRect(&title, -shadow.x, -shadow.y);
    const COLORREF oldColour = ::SetTextColor(dc, textColour);
    ::DrawTextW(dc, text.c_str(), -1, &title, format);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    ::BitBlt(windowDc, 0, 0, strip.Width(), strip.Height(), dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(window, windowDc);
}

// ---------------------------------------------------------------- one button

void QzUiCaptionBitmapButton::drawButton(CDC* target) {
    if (!target || !target->m_hDC) return;
    if (!m_frameStrip) {
        for (int i = 0; i < 8; ++i)
            m_glyphColors[i] = ::GetSysColor((i == 3 || i == 7) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    }
    CRect rect;
    POINT origin{0, 0};
    if (isCaptionButton()) {
        rect = m_buttonRect;
        origin = POINT{rect.left, rect.top};
        rect.OffsetRect(-rect.left, -rect.top);
    } else if (m_hWnd) {
        GetClientRect(&rect);
    } else {
        return;
    }
    if (!ensureCache(m_buttonCache, target->m_hDC, rect.Width(), rect.Height())) return;
    HDC dc = ::CreateCompatibleDC(target->m_hDC);
    HGDIOBJ oldBitmap = ::SelectObject(dc, m_buttonCache.m_hObject);
    UINT flags = 0;
    if (!m_hWnd || ::IsWindowEnabled(m_hWnd)) {
        if (m_state == kDisabled) m_state = kNormal;
        flags = m_state == kPressed ? DFCS_PUSHED : 0;
    } else {
        flags = DFCS_INACTIVE;
        m_state = kDisabled;
    }
    const int inactiveOffset = (m_kind == kStandardLook || m_kind == kCloseLook) && !m_active ? 4 : 0;
    if (m_frameStrip) {
        drawStretchedFrame(CDC::FromHandle(dc), rect, inactiveOffset + m_state - 1 + m_frameBase);
    } else {
        RECT r = rect;
        ::DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | flags);
    }
    drawGlyph(CDC::FromHandle(dc), rect, inactiveOffset + m_state - 1);
    if (m_frameStrip && m_stripTransparent)
        (void)m_theme.transparentBlt(target->m_hDC, origin.x, origin.y, rect.Width(), rect.Height(), dc, 0, 0,
                                     rect.Width(), rect.Height(), m_transparentColor);
    else ::BitBlt(target->m_hDC, origin.x, origin.y, rect.Width(), rect.Height(), dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);
}

void QzUiCaptionBitmapButton::drawStretchedFrame(CDC* target, const CRect& rect, int frame) {
    if (!target || !m_frameStrip || m_frameCount <= 0) return;
    int l = m_sizingMargins.cxLeftWidth, r = m_sizingMargins.cxRightWidth;
    int t = m_sizingMargins.cyTopHeight, b = m_sizingMargins.cyBottomHeight;
    const int width = rect.Width(), height = rect.Height();
    if (width < l + r || height < t + b) return;
    if (width < 2 * (l + r)) {
        const int d = width - (l + r);
        l += d / 2;
        r += d - d / 2;
    }
    if (height < 2 * (t + b)) {
        const int d = height - (t + b);
        t += d / 2;
        b += d - d / 2;
    }
    HDC dst = target->m_hDC;
    HDC src = ::CreateCompatibleDC(dst);
    HGDIOBJ old = ::SelectObject(src, m_frameStrip);
    const SIZE size = bitmapSize(m_frameStrip);
    const int n = m_frameCount;
    const bool horizontal = m_horizontalStrip != 0;
    // The source frame: its left/top edge, its right/bottom edge and the middle pieces' size.
    const int fx0 = horizontal ? frame * size.cx / n : 0;
    const int fx1 = horizontal ? (frame + 1) * size.cx / n : size.cx;
    const int fy0 = horizontal ? 0 : frame * size.cy / n;
    const int fy1 = horizontal ? size.cy : (frame + 1) * size.cy / n;
    const int midW = (horizontal ? size.cx / n : size.cx) - l - r;
    const int midH = (horizontal ? size.cy : size.cy / n) - t - b;
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const int innerW = width - l - r, innerH = height - t - b;
    ::BitBlt(dst, L, T, l, t, src, fx0, fy0, SRCCOPY);
    ::BitBlt(dst, R - r, T, r, t, src, fx1 - r, fy0, SRCCOPY);
    ::BitBlt(dst, L, B - b, l, b, src, fx0, fy1 - b, SRCCOPY);
    ::BitBlt(dst, R - r, B - b, r, b, src, fx1 - r, fy1 - b, SRCCOPY);
    ::StretchBlt(dst, L + l, T, innerW, t, src, fx0 + l, fy0, midW, t, SRCCOPY);
    ::StretchBlt(dst, L + l, B - b, innerW, b, src, fx0 + l, fy1 - b, midW, b, SRCCOPY);
    ::StretchBlt(dst, L, T + t, l, innerH, src, fx0, fy0 + t, l, midH, SRCCOPY);
    ::StretchBlt(dst, R - r, T + t, r, innerH, src, fx1 - r, fy0 + t, r, midH, SRCCOPY);
    ::StretchBlt(dst, L + l, T + t, innerW, innerH, src, fx0 + l, fy0 + t, midW, midH, SRCCOPY);
    ::SelectObject(src, old);
    ::DeleteDC(src);
}

void QzUiCaptionBitmapButton::drawGlyph(CDC* target, const CRect& rect, int colourIndex) {
    if (!target || !m_glyph) return;
    const SIZE size = bitmapSize(m_glyph);
    const int x = rect.left + (rect.Width() - size.cx) / 2, y = rect.top + (rect.Height() - size.cy) / 2;
    HDC dst = target->m_hDC;
    HDC a = ::CreateCompatibleDC(dst), b = ::CreateCompatibleDC(dst);
    HBITMAP colour = ::CreateCompatibleBitmap(dst, size.cx, size.cy);
    if (!a || !b || !colour) {
        if (colour) ::DeleteObject(colour);
        if (a) ::DeleteDC(a);
        if (b) ::DeleteDC(b);
        return;
    }
    HGDIOBJ oldA = ::SelectObject(a, colour), oldB = ::SelectObject(b, m_glyph);
    // The glyph's black pixels take the glyph colour, its white pixels A's background (white).
    ::SetTextColor(a, m_glyphColors[colourIndex & 7]);
    ::SetBkColor(a, RGB(255, 255, 255));
    ::BitBlt(a, 0, 0, size.cx, size.cy, b, 0, 0, SRCCOPY);
    const COLORREF oldBk = ::SetBkColor(dst, RGB(255, 255, 255));
    const COLORREF oldText = ::SetTextColor(dst, RGB(0, 0, 0));
    ::BitBlt(dst, x, y, size.cx, size.cy, a, 0, 0, SRCINVERT);
    ::BitBlt(dst, x, y, size.cx, size.cy, b, 0, 0, SRCAND);
    ::BitBlt(dst, x, y, size.cx, size.cy, a, 0, 0, SRCINVERT);
    ::SetBkColor(dst, oldBk);
    ::SetTextColor(dst, oldText);
    ::SelectObject(a, oldA);
    ::SelectObject(b, oldB);
    ::DeleteObject(colour);
    ::DeleteDC(a);
    ::DeleteDC(b);
}

// ---------------------------------------------------------------- the look from the visual style

void QzUiCaptionBitmapButton::loadThemeImages() {
    if (m_frameStrip) ::DeleteObject(m_frameStrip);
    m_frameStrip = nullptr;
    m_theme.closeThemeData();
    const LookOfKind& look = kLooks[(m_kind < kStandardLook || m_kind > kSmallLook) ? 0 : m_kind];
    m_frameCount = look.frames;
    m_frameBase = 0;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HBITMAP glyphImage = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    const int part = look.part;
    auto load = [&]() -> bool {
        if (!m_hWnd || !m_theme.openThemeData(m_hWnd, L"WINDOW")) return false;
        int value = 0;
        if (!m_theme.getThemeEnumValue(part, 0, kPropBackgroundType, &value) || value != 0) return false;
        if (!m_theme.getThemeInt(part, 0, kPropImageCount, &value) || value != m_frameCount) return false;
        wchar_t name[260] = {};
        if (!m_theme.getThemeFilename(part, 0, kPropImageFile, name, 260)) return false;
        m_frameStrip = m_theme.loadThemeBitmap(name);
        if (!m_frameStrip) return false;
        const int transparent = m_theme.isThemeBackgroundPartiallyTransparent(part, 0);
        if (transparent == -1) return false;
        m_stripTransparent = transparent;
        if (transparent) {
            m_transparentColor = kMagenta;
            // A style without the property keeps the default set just above.
            (void)m_theme.getThemeColor(part, 0, kPropTransparentColor, &m_transparentColor);
        }
        // A style without the property keeps the value it had: a vertical strip.
        (void)m_theme.getThemeEnumValue(part, 0, kPropImageLayout, &value);
        m_horizontalStrip = value != 0;
        // A style without the property keeps no sizing margins.
        (void)m_theme.getThemeMargins(part, 0, kPropSizingMargins, &m_sizingMargins);
        if (!m_theme.getThemeEnumValue(part, 0, kPropGlyphType, &value) || value != 1) return false;
        COLORREF glyphBackground = kMagenta;
        // A style without the property keeps the default set just above.
        (void)m_theme.getThemeColor(part, 0, kPropGlyphTransparentColor, &glyphBackground);
        name[0] = 0;
        if (!m_theme.getThemeFilename(part, 0, look.glyphProperty, name, 260)) return false;
        glyphImage = m_theme.loadThemeBitmap(name);
        if (!glyphImage) return false;
        oldBitmap = ::SelectObject(dc, glyphImage);
        const SIZE size = bitmapSize(glyphImage);
        for (COLORREF& c : m_glyphColors) c = glyphBackground;
        GlyphScanState scan;
        scan.dc = dc;
        scan.background = glyphBackground;
        scan.width = size.cx;
        scan.height = size.cy;
        const bool horizontal = m_horizontalStrip != 0;
        const int extent = horizontal ? size.cx : size.cy;
        if (m_kind == kSmallLook) {
            const int frameWidth = extent / m_frameCount;
            for (int k = 0; k < 4; ++k) {
                const int first = frameWidth * (m_frameBase + k);
                if (!frameColour(scan, first, first + frameWidth, horizontal, m_glyphColors[k])) return false;
            }
        } else {
            for (int k = 0; k < 8; ++k)
                if (!frameColour(scan, k * extent / 8, (k + 1) * extent / 8, horizontal, m_glyphColors[k]))
                    return false;
        }
        return true;
    };
    const bool loaded = load();
    if (glyphImage) {
        if (oldBitmap) ::SelectObject(dc, oldBitmap);
        ::DeleteObject(glyphImage);
    }
    if (!loaded && m_frameStrip) {
        ::DeleteObject(m_frameStrip);
        m_frameStrip = nullptr;
    }
    ::DeleteDC(dc);
    if (!isCaptionButton()) m_theme.closeThemeData();
}
