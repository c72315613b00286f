// Complex regions, gradient fills, frame controls, icons and images with their
// colour mapping, built on the basic GDI of gdi.cpp.
#include "kvwin/gdiextra.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "kvwin/headless.h"
#include "user_internal.h"

using namespace kvwin::detail;

// ---------------------------------------------------------------- regions

namespace {

bool inParts(const std::vector<RECT>& parts, LONG x, LONG y) {
    for (const RECT& r : parts)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

// The cells between all edges of both operands, kept where the operation holds,
// joined to runs along each band of rows.
std::vector<RECT> combineParts(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode) {
    std::vector<LONG> xs, ys;
    for (const auto* list : {&a, &b})
        for (const RECT& r : *list) {
            xs.insert(xs.end(), {r.left, r.right});
            ys.insert(ys.end(), {r.top, r.bottom});
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<RECT> out;
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        RECT run{};
        bool open = false;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const bool inA = inParts(a, xs[i], ys[j]), inB = inParts(b, xs[i], ys[j]);
            bool keep = false;
            switch (mode) {
            case RGN_AND: keep = inA && inB; break;
            case RGN_OR: keep = inA || inB; break;
            case RGN_XOR: keep = inA != inB; break;
            case RGN_DIFF: keep = inA && !inB; break;
            default: keep = inA; break;
            }
            if (keep && open && run.right == xs[i]) {
                run.right = xs[i + 1];
            } else if (keep) {
                if (open) out.push_back(run);
                run = RECT{xs[i], ys[j], xs[i + 1], ys[j + 1]};
                open = true;
            }
        }
        if (open) out.push_back(run);
    }
    // Bands with the same runs become one.
    std::vector<RECT> merged;
    for (const RECT& r : out) {
        auto same = std::find_if(merged.begin(), merged.end(), [&](const RECT& m) {
            return m.left == r.left && m.right == r.right && m.bottom == r.top;
        });
        if (same != merged.end()) same->bottom = r.bottom;
        else merged.push_back(r);
    }
    return merged;
}

int regionKind(const std::vector<RECT>& parts) {
    return parts.empty() ? NULLREGION : parts.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    std::vector<RECT> a, b;
    if (!regionParts(destination, b) || !regionParts(source1, a)) return ERROR_REGION;
    b.clear();
    if (mode != RGN_COPY && !regionParts(source2, b)) return ERROR_REGION;
    if (mode < RGN_AND || mode > RGN_COPY) return ERROR_REGION;
    std::vector<RECT> result = combineParts(a, b, mode);
    if (!setRegionParts(destination, result)) return ERROR_REGION;
    return regionKind(result);
}

int OffsetRgn(HRGN region, int dx, int dy) {
    std::vector<RECT> parts;
    if (!regionParts(region, parts)) return ERROR_REGION;
    for (RECT& r : parts) OffsetRect(&r, dx, dy);
    (void)setRegionParts(region, parts);
    return regionKind(parts);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    std::vector<RECT> pa, pb;
    if (!regionParts(a, pa) || !regionParts(b, pb)) return ERROR_REGION;
    return combineParts(pa, pb, RGN_XOR).empty() ? TRUE : FALSE;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    std::vector<RECT> parts;
    if (!IsRectEmpty(&r)) parts.push_back(r);
    return setRegionParts(region, parts) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    std::vector<RECT> parts;
    if (!rect || !regionParts(region, parts)) return FALSE;
    for (const RECT& r : parts) {
        RECT cut{};
        if (IntersectRect(&cut, &r, rect)) return TRUE;
    }
    return FALSE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    std::vector<RECT> parts;
    if (!regionParts(region, parts)) return FALSE;
    for (const RECT& r : parts) FillRect(dc, &r, brush);
    return TRUE;
}

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
    if (mode == RGN_COPY) {
        if (!region) return SelectClipRgn(dc, nullptr);
        return SelectClipRgn(dc, region);
    }
    std::vector<RECT> current, other;
    POINT origin{};
    if (!deviceClipParts(dc, current, origin) || !regionParts(region, other)) return ERROR_REGION;
    for (RECT& r : other) OffsetRect(&r, origin.x, origin.y);
    std::vector<RECT> result = combineParts(current, other, mode);
    if (!setDeviceClipParts(dc, result)) return ERROR_REGION;
    return regionKind(result);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    std::vector<RECT> current;
    POINT origin{}, viewport{};
    if (!deviceClipParts(dc, current, origin) || !GetViewportOrgEx(dc, &viewport)) return ERROR_REGION;
    RECT cut{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    OffsetRect(&cut, viewport.x + origin.x, viewport.y + origin.y);
    std::vector<RECT> result = combineParts(current, {cut}, RGN_DIFF);
    if (!setDeviceClipParts(dc, result)) return ERROR_REGION;
    return regionKind(result);
}

int GetClipRgn(HDC dc, HRGN region) {
    std::vector<RECT> parts;
    POINT origin{};
    bool clipped = false;
    if (!deviceClipParts(dc, parts, origin, &clipped)) return -1;
    if (!clipped) return 0;
    for (RECT& r : parts) OffsetRect(&r, -origin.x, -origin.y);
    return setRegionParts(region, parts) ? 1 : -1;
}

namespace {
std::map<HWND, std::vector<RECT>>& windowRegions() {
    static auto* regions = new std::map<HWND, std::vector<RECT>>();
    return *regions;
}
} // namespace

int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
    if (!IsWindow(window)) return 0;
    // Regions of windows that are gone are dropped on the way.
    auto& all = windowRegions();
    for (auto it = all.begin(); it != all.end();) it = IsWindow(it->first) ? std::next(it) : all.erase(it);
    if (!region) {
        all.erase(window);
    } else {
        std::vector<RECT> parts;
        if (!regionParts(region, parts)) return 0;
        all[window] = parts;
        DeleteObject(region);
    }
    if (redraw) InvalidateRect(window, nullptr, TRUE);
    return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
    auto it = windowRegions().find(window);
    if (!IsWindow(window) || it == windowRegions().end()) return ERROR_REGION;
    if (!setRegionParts(region, it->second)) return ERROR_REGION;
    return regionKind(it->second);
}

// ---------------------------------------------------------------- gradients

BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
    if (!dc || !vertices || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) return FALSE;
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG m = 0; m < meshCount; ++m) {
        if (rects[m].UpperLeft >= vertexCount || rects[m].LowerRight >= vertexCount) return FALSE;
        const TRIVERTEX& a = vertices[rects[m].UpperLeft];
        const TRIVERTEX& b = vertices[rects[m].LowerRight];
        const LONG left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        const LONG top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        const bool horizontal = mode == GRADIENT_FILL_RECT_H;
        const LONG steps = horizontal ? right - left : bottom - top;
        // The first vertex's colour at its edge, the second's reached at the last line.
        const TRIVERTEX& from = horizontal ? (a.x <= b.x ? a : b) : (a.y <= b.y ? a : b);
        const TRIVERTEX& to = &from == &a ? b : a;
        for (LONG i = 0; i < steps; ++i) {
            auto channel = [&](COLOR16 c0, COLOR16 c1) {
                const long v0 = c0 >> 8, v1 = c1 >> 8;
                return static_cast<BYTE>(steps > 1 ? v0 + (v1 - v0) * i / (steps - 1) : v0);
            };
            HBRUSH brush = CreateSolidBrush(
                RGB(channel(from.Red, to.Red), channel(from.Green, to.Green), channel(from.Blue, to.Blue)));
            RECT line =
                horizontal ? RECT{left + i, top, left + i + 1, bottom} : RECT{left, top + i, right, top + i + 1};
            FillRect(dc, &line, brush);
            DeleteObject(brush);
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------- frame controls

namespace {

void solidRect(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void pixelLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A window symbol: a square of side s with a thick top edge.
void windowBox(HDC dc, int x, int y, int s, COLORREF colour) {
    solidRect(dc, RECT{x, y, x + s, y + 2}, colour);
    solidRect(dc, RECT{x, y, x + 1, y + s}, colour);
    solidRect(dc, RECT{x + s - 1, y, x + s, y + s}, colour);
    solidRect(dc, RECT{x, y + s - 1, x + s, y + s}, colour);
}

// The glyph of a caption button, in a square of side s at (x, y).
void captionGlyph(HDC dc, UINT part, int x, int y, int s, COLORREF colour) {
    switch (part) {
    case DFCS_CAPTIONCLOSE:
        for (int k = 0; k < 2; ++k) {
            pixelLine(dc, x + k, y, x + s + k, y + s, colour);
            pixelLine(dc, x + k, y + s - 1, x + s + k, y - 1, colour);
        }
        break;
    case DFCS_CAPTIONMIN: solidRect(dc, RECT{x, y + s - 2, x + s - 2, y + s}, colour); break;
    case DFCS_CAPTIONMAX: windowBox(dc, x, y, s, colour); break;
    case DFCS_CAPTIONRESTORE: {
        const int t = s * 2 / 3;
        windowBox(dc, x + s - t, y, t, colour);
        windowBox(dc, x, y + s - t, t, colour);
        break;
    }
    case DFCS_CAPTIONHELP: {
        const int cx = x + s / 2;
        pixelLine(dc, cx - 2, y + 1, cx, y, colour);
        pixelLine(dc, cx, y, cx + 2, y + 2, colour);
        pixelLine(dc, cx + 2, y + 2, cx, y + s / 2 + 1, colour);
        solidRect(dc, RECT{cx, y + s / 2 + 1, cx + 1, y + s - 2}, colour);
        solidRect(dc, RECT{cx, y + s - 1, cx + 1, y + s}, colour);
        break;
    }
    default: break;
    }
}

// The raised (or pushed) face of a button.
void buttonFace(HDC dc, RECT r, UINT state) {
    solidRect(dc, r, GetSysColor(COLOR_BTNFACE));
    if (state & DFCS_FLAT) return;
    DrawEdge(dc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

} // namespace

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
    if (!dc || !rect || IsRectEmpty(rect)) return FALSE;
    const RECT r = *rect;
    const bool inactive = (state & DFCS_INACTIVE) != 0;
    switch (type) {
    case DFC_CAPTION: {
        const UINT part = state & 0xFF;
        if (part > DFCS_CAPTIONHELP) return FALSE;
        buttonFace(dc, r, state);
        const int side = std::max(3, std::min(r.right - r.left, r.bottom - r.top) * 5 / 9);
        int x = r.left + (r.right - r.left - side) / 2, y = r.top + (r.bottom - r.top - side) / 2;
        if (state & DFCS_PUSHED) ++x, ++y;
        // A disabled glyph is engraved: highlight below and right, grey on top.
        if (inactive) captionGlyph(dc, part, x + 1, y + 1, side, GetSysColor(COLOR_BTNHIGHLIGHT));
        captionGlyph(dc, part, x, y, side, GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        return TRUE;
    }
    case DFC_SCROLL: {
        // A button face with a filled arrow of half the smaller side.
        const UINT direction = state & 0xFF;
        if (direction > DFCS_SCROLLRIGHT) return FALSE;
        buttonFace(dc, r, state);
        const int w = r.right - r.left, h = r.bottom - r.top;
        const int half = std::max(1, std::min(w, h) / 4);
        const int cx = r.left + w / 2 + ((state & DFCS_PUSHED) ? 1 : 0);
        const int cy = r.top + h / 2 + ((state & DFCS_PUSHED) ? 1 : 0);
        const COLORREF colour = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
        for (int i = 0; i < half; ++i) {
            // Row (or column) i of the arrow, from its point outwards.
            switch (direction) {
            case DFCS_SCROLLUP:
                solidRect(dc, RECT{cx - i, cy - half / 2 + i, cx + i + 1, cy - half / 2 + i + 1}, colour);
                break;
            case DFCS_SCROLLDOWN:
                solidRect(dc, RECT{cx - i, cy + half / 2 - i, cx + i + 1, cy + half / 2 - i + 1}, colour);
                break;
            case DFCS_SCROLLLEFT:
                solidRect(dc, RECT{cx - half / 2 + i, cy - i, cx - half / 2 + i + 1, cy + i + 1}, colour);
                break;
            default: solidRect(dc, RECT{cx + half / 2 - i, cy - i, cx + half / 2 - i + 1, cy + i + 1}, colour); break;
            }
        }
        return TRUE;
    }
    case DFC_BUTTON: {
        if (state & DFCS_BUTTONPUSH) {
            buttonFace(dc, r, state);
            return TRUE;
        }
        // Check boxes and radio buttons: a sunken white box with the mark.
        RECT box = r;
        solidRect(dc, box, GetSysColor(inactive ? COLOR_BTNFACE : COLOR_WINDOW));
        DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
        if (state & DFCS_CHECKED) {
            const COLORREF mark = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
            const int w = r.right - r.left, h = r.bottom - r.top;
            if ((state & 0x0F) == DFCS_BUTTONRADIO) {
                solidRect(dc, RECT{r.left + w / 3, r.top + h / 3, r.right - w / 3, r.bottom - h / 3}, mark);
            } else {
                pixelLine(dc, r.left + w / 4, r.top + h / 2, r.left + w / 2 - 1, r.bottom - h / 4, mark);
                pixelLine(dc, r.left + w / 2 - 1, r.bottom - h / 4, r.right - w / 4, r.top + h / 4, mark);
            }
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

// ---------------------------------------------------------------- icons

namespace {

struct IconPixels {
    kvwin::Image colour;
    kvwin::Image mask; // white: transparent
};

std::map<HICON, std::unique_ptr<IconPixels>>& madeIcons() {
    static auto* icons = new std::map<HICON, std::unique_ptr<IconPixels>>();
    return *icons;
}

// The stock icons as coloured signs: stop red, question blue, warning yellow, information blue, others grey.
COLORREF stockIconColour(HICON icon) {
    struct Stock {
        LPCWSTR id;
        COLORREF colour;
    };
    static const Stock stocks[] = {{IDI_HAND, RGB(200, 30, 30)},          {IDI_QUESTION, RGB(40, 90, 200)},
                                   {IDI_EXCLAMATION, RGB(240, 200, 0)},   {IDI_ASTERISK, RGB(40, 90, 200)},
                                   {IDI_APPLICATION, RGB(128, 128, 128)}, {IDI_WINLOGO, RGB(128, 128, 128)}};
    for (const Stock& s : stocks)
        if (LoadIconW(nullptr, s.id) == icon) return s.colour;
    return RGB(128, 128, 128);
}

} // namespace

HICON CreateIconIndirect(ICONINFO* info) {
    if (!info || !info->hbmColor) return nullptr;
    auto pixels = std::make_unique<IconPixels>();
    if (!kvwin::imageOfBitmap(info->hbmColor, pixels->colour)) return nullptr;
    if (info->hbmMask && !kvwin::imageOfBitmap(info->hbmMask, pixels->mask)) return nullptr;
    // The handle is the record's own address; it is never a pseudo handle of LoadIconW.
    auto handle = reinterpret_cast<HICON>(pixels.get());
    madeIcons()[handle] = std::move(pixels);
    return handle;
}

bool kvwin::detail::destroyMadeIcon(HICON icon) { return madeIcons().erase(icon) > 0; }

// The hot spot of an icon is its centre. A loaded icon has no pixels here (it
// draws as a sign) and the system's icon size; any other handle is no icon.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    if (!icon || !info) return FALSE;
    auto it = madeIcons().find(icon);
    if (it == madeIcons().end()) {
        if (!kvwin::detail::isLoadedIcon(icon)) return FALSE;
        *info = ICONINFO{TRUE, static_cast<DWORD>(GetSystemMetrics(SM_CXICON) / 2),
                         static_cast<DWORD>(GetSystemMetrics(SM_CYICON) / 2), nullptr, nullptr};
        return TRUE;
    }
    *info = ICONINFO{TRUE, static_cast<DWORD>(it->second->colour.width / 2),
                     static_cast<DWORD>(it->second->colour.height / 2), nullptr, nullptr};
    info->hbmColor = kvwin::bitmapOfImage(it->second->colour);
    if (!it->second->mask.pixels.empty()) info->hbmMask = kvwin::bitmapOfImage(it->second->mask);
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
    if (!dc || !icon) return FALSE;
    auto it = madeIcons().find(icon);
    const bool own = it != madeIcons().end();
    if (width == 0) width = own ? it->second->colour.width : GetSystemMetrics(SM_CXICON);
    if (height == 0) height = own ? it->second->colour.height : GetSystemMetrics(SM_CYICON);
    if (!own) {
        // A stock or resource icon: a framed coloured square.
        solidRect(dc, RECT{x, y, x + width, y + height}, stockIconColour(icon));
        HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
        RECT r{x, y, x + width, y + height};
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
        return TRUE;
    }
    const IconPixels& p = *it->second;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const int sx = i * p.colour.width / width, sy = j * p.colour.height / height;
            const size_t at = static_cast<size_t>(sy) * p.colour.width + sx;
            const bool transparent = (flags & DI_MASK) && !p.mask.pixels.empty() && at < p.mask.pixels.size() &&
                                     (p.mask.pixels[at] & 0x00FFFFFFu) != 0;
            if (transparent || !(flags & DI_IMAGE)) continue;
            const uint32_t c = p.colour.pixels[at];
            SetPixel(dc, x + i, y + j, colorOf(c));
        }
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

// ---------------------------------------------------------------- images

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
    if (type == IMAGE_ICON || type == IMAGE_CURSOR)
        return type == IMAGE_ICON ? reinterpret_cast<HANDLE>(LoadIconW(instance, name))
                                  : reinterpret_cast<HANDLE>(LoadCursorW(instance, name));
    if (type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE)) return nullptr;
    HBITMAP loaded = LoadBitmapW(instance, name);
    kvwin::Image img;
    if (!loaded || !kvwin::imageOfBitmap(loaded, img)) {
        if (loaded) DeleteObject(loaded);
        return nullptr;
    }
    DeleteObject(loaded);
    const bool map3d = (flags & LR_LOADMAP3DCOLORS) != 0;
    const uint32_t corner = img.pixels.empty() ? 0 : img.pixels.front() & 0x00FFFFFFu;
    for (uint32_t& px : img.pixels) {
        const uint32_t rgb = px & 0x00FFFFFFu;
        if ((flags & LR_LOADTRANSPARENT) && rgb == corner) {
            px = pixelOf(GetSysColor(map3d ? COLOR_3DFACE : COLOR_WINDOW));
            continue;
        }
        if (!map3d) continue;
        if (rgb == 0x808080u) px = pixelOf(GetSysColor(COLOR_3DSHADOW));
        else if (rgb == 0xC0C0C0u) px = pixelOf(GetSysColor(COLOR_3DFACE));
        else if (rgb == 0xDFDFDFu) px = pixelOf(GetSysColor(COLOR_3DLIGHT));
    }
    if ((width > 0 && width != img.width) || (height > 0 && height != img.height)) {
        kvwin::Image scaled;
        scaled.width = width > 0 ? width : img.width;
        scaled.height = height > 0 ? height : img.height;
        scaled.pixels.resize(static_cast<size_t>(scaled.width) * scaled.height);
        for (int y = 0; y < scaled.height; ++y)
            for (int x = 0; x < scaled.width; ++x)
                scaled.pixels[static_cast<size_t>(y) * scaled.width + x] =
                    img.pixels[static_cast<size_t>(y * img.height / scaled.height) * img.width +
                               x * img.width / scaled.width];
        img = std::move(scaled);
    }
    HBITMAP result = kvwin::bitmapOfImage(img);
    if (result && (flags & LR_MONOCHROME)) {
        // Through a monochrome memory DC: the background colour (white) stays white, all else turns black.
        HBITMAP mono = CreateBitmap(img.width, img.height, 1, 1, nullptr);
        HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
        HGDIOBJ oldSrc = SelectObject(src, result), oldDst = SelectObject(dst, mono);
        SetBkColor(src, RGB(255, 255, 255));
        BitBlt(dst, 0, 0, img.width, img.height, src, 0, 0, SRCCOPY);
        SelectObject(src, oldSrc);
        SelectObject(dst, oldDst);
        DeleteDC(src);
        DeleteDC(dst);
        DeleteObject(result);
        result = mono;
    }
    return result;
}
