// GDI over pixel buffers: objects, device contexts, drawing, text with the
// text font, blits, and painting of windows into their root's buffer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "kvbase/WinPath.h"
#include "gdimirror.h"
#include "user_internal.h"
#include "textfont.h"
#include "kvwin/nonclient.h"

namespace kvwin::detail {
namespace {

enum class Kind { Pen, Brush, Font, Bitmap, Region, Dc, Metafile, Palette };

struct GdiObject {
    Kind kind;
    bool stock = false;
    COLORREF color = 0;
    int style = 0;
    int width = 1;
    LOGFONTW font{};
    std::shared_ptr<Surface> surface;
    RECT rect{};
    std::vector<PALETTEENTRY> entries; // palettes
    std::vector<RECT> parts;           // a complex region: disjoint rectangles; rect is their bounding box
    virtual ~GdiObject() = default;
};

struct DcState {
    GdiObject* pen = nullptr;
    GdiObject* brush = nullptr;
    GdiObject* font = nullptr;
    GdiObject* bitmap = nullptr;
    GdiObject* palette = nullptr;
    COLORREF text = RGB(0, 0, 0), bk = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT pos{0, 0};
    POINT viewport{0, 0};
    bool hasClip = false;
    RECT clip{};                                  // device coordinates (within the surface)
    std::shared_ptr<std::vector<RECT>> clipParts; // a complex clip: its parts (clip is their bounding box)
    int rop2 = R2_COPYPEN;
    int fillMode = ALTERNATE;
    UINT align = TA_LEFT | TA_TOP;
    COLORREF dcBrush = RGB(255, 255, 255), dcPen = RGB(0, 0, 0);
    // Text justification: `breakExtra` pixels spread over the next `breakCount`
    // spaces; `breaksUsed` counts the spaces drawn since it was set.
    int breakExtra = 0, breakCount = 0, breaksUsed = 0;
};

struct Metafile;

struct Dc : GdiObject {
    std::shared_ptr<Surface> surface; // window DCs; memory DCs use the selected bitmap's
    POINT origin{0, 0};               // device offset of logical (0, 0) before the viewport
    RECT bounds{};                    // what the DC may touch (surface coordinates)
    bool memory = false;
    DcState s;
    std::vector<DcState> saved;
    Metafile* recording = nullptr;
    HWND window = nullptr;
};

// Never destroyed: the objects still alive at exit stay known (and reachable).
std::set<GdiObject*>& objects() {
    static auto* o = new std::set<GdiObject*>();
    return *o;
}

GdiObject* obj(HGDIOBJ h) {
    auto* p = reinterpret_cast<GdiObject*>(h);
    return p && objects().count(p) ? p : nullptr;
}

Dc* dcOf(HDC h) {
    GdiObject* o = obj(h);
    return o && o->kind == Kind::Dc ? static_cast<Dc*>(o) : nullptr;
}

template <typename T = GdiObject>
HGDIOBJ add(T* o) {
    objects().insert(o);
    return reinterpret_cast<HGDIOBJ>(static_cast<GdiObject*>(o));
}

GdiObject* makeStock(Kind k, COLORREF c, int style) {
    auto* o = new GdiObject;
    o->kind = k;
    o->color = c;
    o->style = style;
    o->stock = true;
    add(o);
    return o;
}

GdiObject* stock(int index) {
    static GdiObject* table[20] = {};
    if (index < 0 || index >= 20) return nullptr;
    if (!table[index]) {
        switch (index) {
        case WHITE_BRUSH: table[index] = makeStock(Kind::Brush, RGB(255, 255, 255), BS_SOLID); break;
        case LTGRAY_BRUSH: table[index] = makeStock(Kind::Brush, RGB(192, 192, 192), BS_SOLID); break;
        case GRAY_BRUSH: table[index] = makeStock(Kind::Brush, RGB(128, 128, 128), BS_SOLID); break;
        case DKGRAY_BRUSH: table[index] = makeStock(Kind::Brush, RGB(64, 64, 64), BS_SOLID); break;
        case BLACK_BRUSH: table[index] = makeStock(Kind::Brush, RGB(0, 0, 0), BS_SOLID); break;
        case NULL_BRUSH: table[index] = makeStock(Kind::Brush, 0, BS_NULL); break;
        case WHITE_PEN: table[index] = makeStock(Kind::Pen, RGB(255, 255, 255), PS_SOLID); break;
        case BLACK_PEN: table[index] = makeStock(Kind::Pen, RGB(0, 0, 0), PS_SOLID); break;
        case NULL_PEN: table[index] = makeStock(Kind::Pen, 0, PS_NULL); break;
        case SYSTEM_FONT:
        case DEFAULT_GUI_FONT: {
            GdiObject* f = makeStock(Kind::Font, 0, 0);
            f->font.lfHeight = 13;
            f->font.lfWeight = FW_NORMAL;
            std::wcscpy(f->font.lfFaceName, L"MS Shell Dlg");
            table[index] = f;
            break;
        }
        case DC_BRUSH: table[index] = makeStock(Kind::Brush, RGB(255, 255, 255), BS_SOLID); break;
        case DC_PEN: table[index] = makeStock(Kind::Pen, RGB(0, 0, 0), PS_SOLID); break;
        case DEFAULT_PALETTE: {
            // The twenty static colours of the classic system palette.
            static const BYTE rgb[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                            {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                            {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                            {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                            {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
            GdiObject* p = makeStock(Kind::Palette, 0, 0);
            for (const auto& c : rgb) p->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
            table[index] = p;
            break;
        }
        default: return nullptr;
        }
    }
    return table[index];
}

GdiObject* stockBitmap() {
    static GdiObject* b = nullptr;
    if (!b) {
        b = makeStock(Kind::Bitmap, 0, 0);
        b->surface = std::make_shared<Surface>();
        b->surface->width = b->surface->height = 1;
        b->surface->pixels.assign(1, 0u);
    }
    return b;
}

void initState(DcState& s) {
    s.pen = stock(BLACK_PEN);
    s.brush = stock(WHITE_BRUSH);
    s.font = stock(SYSTEM_FONT);
    s.palette = stock(DEFAULT_PALETTE);
}

Surface* surfaceOf(Dc* dc) {
    if (dc->memory) return dc->s.bitmap ? dc->s.bitmap->surface.get() : nullptr;
    return dc->surface.get();
}

// The device rectangle a DC may write to.
RECT writable(Dc* dc) {
    Surface* sf = surfaceOf(dc);
    RECT r{0, 0, sf ? sf->width : 0, sf ? sf->height : 0};
    if (!dc->memory) IntersectRect(&r, &r, &dc->bounds);
    if (dc->s.hasClip) IntersectRect(&r, &r, &dc->s.clip);
    return r;
}

POINT toDevice(Dc* dc, int x, int y) {
    return POINT{x + dc->s.viewport.x + dc->origin.x, y + dc->s.viewport.y + dc->origin.y};
}

// Pixels GDI writes carry colour only: their alpha byte is 0, as on a real device, so
// only pictures whose maker set alpha (32-bit DIBs, PNGs, alpha blends) have any.
constexpr uint32_t kColourBits = 0x00FFFFFFu;
constexpr uint32_t kWhitePixel = 0x00FFFFFFu;
constexpr uint32_t kBlackPixel = 0u;

// Monochrome surfaces hold black and white only: a colour is white when it is nearer white.
uint32_t monoPixel(uint32_t p) {
    const unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum >= 384 ? kWhitePixel : kBlackPixel;
}

// 1-bpp rows as CreateBitmap takes them: most significant bit first, rows padded to 16 bits, 1 is white.
void unpackMonoRows(Surface& sf, const unsigned char* bits) {
    const int stride = (sf.width + 15) / 16 * 2;
    for (int y = 0; y < sf.height; ++y)
        for (int x = 0; x < sf.width; ++x) {
            const bool white = (bits[static_cast<size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1;
            sf.row(y)[x] = white ? kWhitePixel : kBlackPixel;
        }
}

// A writer of device pixels with the DC's clip.
struct Painter {
    Surface* sf = nullptr;
    RECT clip{};
    int rop2 = R2_COPYPEN;
    const std::vector<RECT>* parts = nullptr;
    explicit Painter(Dc* dc)
        : sf(surfaceOf(dc)), clip(writable(dc)), rop2(dc->s.rop2),
          parts(dc->s.hasClip && dc->s.clipParts ? dc->s.clipParts.get() : nullptr) {}
    bool inParts(int x, int y) const {
        if (!parts) return true;
        for (const RECT& r : *parts)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        return false;
    }
    void put(int x, int y, uint32_t p) {
        if (!sf || x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom || !inParts(x, y)) return;
        uint32_t& d = sf->row(y)[x];
        if (sf->mono) p = monoPixel(p);
        if (rop2 == R2_NOT) d = ~d & kColourBits;
        else if (rop2 == R2_XORPEN) d = (d ^ p) & kColourBits;
        else d = p;
    }
    void span(int y, int x0, int x1, uint32_t p) { // x0 inclusive, x1 exclusive
        if (!sf || y < clip.top || y >= clip.bottom) return;
        x0 = std::max<int>(x0, clip.left);
        x1 = std::min<int>(x1, clip.right);
        for (int x = x0; x < x1; ++x) put(x, y, p);
    }
};

bool penVisible(Dc* dc) { return dc->s.pen && dc->s.pen->style != PS_NULL; }
bool brushVisible(Dc* dc) { return dc->s.brush && dc->s.brush->style != BS_NULL; }
uint32_t penPixel(Dc* dc) { return pixelOf(dc->s.pen == stock(DC_PEN) ? dc->s.dcPen : dc->s.pen->color); }
uint32_t brushPixel(Dc* dc, GdiObject* brush) {
    return pixelOf(brush == stock(DC_BRUSH) ? dc->s.dcBrush : brush->color);
}

// Deterministic Bresenham; the last point is not drawn (as LineTo).
// Cuts the segment a–b to the box (Liang–Barsky); false when nothing of it lies inside.
bool clipSegment(double box[4], double& ax, double& ay, double& bx, double& by) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - box[0], box[2] - ax, ay - box[1], box[3] - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double x0 = ax + t0 * dx, y0 = ay + t0 * dy;
    bx = ax + t1 * dx;
    by = ay + t1 * dy;
    ax = x0;
    ay = y0;
    return true;
}

// Fills the part on the device of the convex polygon pts (in order, either way round): each
// device row through its pixel centres, so that its cost is the device's, however far the
// polygon reaches.
void fillConvexOnDevice(Painter& p, const std::vector<std::pair<double, double>>& pts, uint32_t c) {
    const size_t n = pts.size();
    for (long y = p.clip.top; y < p.clip.bottom; ++y) {
        const double yc = static_cast<double>(y) + 0.5;
        double left = HUGE_VAL, right = -HUGE_VAL;
        for (size_t i = 0; i < n; ++i) {
            const auto& [ax, ay] = pts[i];
            const auto& [bx, by] = pts[(i + 1) % n];
            if ((yc < ay && yc < by) || (yc >= ay && yc >= by)) continue;
            const double x = ax + (yc - ay) * (bx - ax) / (by - ay);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (!(left < right)) continue;
        const double from = std::max(std::ceil(left - 0.5), static_cast<double>(p.clip.left));
        const double to = std::min(std::ceil(right - 0.5), static_cast<double>(p.clip.right));
        if (from < to) p.span(static_cast<int>(y), static_cast<int>(from), static_cast<int>(to), c);
    }
}

void line(Dc* dc, POINT a, POINT b, bool last = false) {
    if (!penVisible(dc)) return;
    Painter p(dc);
    if (!p.sf) return;
    uint32_t c = penPixel(dc);
    int w = std::max(1, dc->s.pen->width);
    // A pen wider than the device is across (only a damaged metafile asks for one) paints what its
    // square sweeps along the segment, filled row by row on the device, instead of a square per
    // step of a line that may be millions of steps long.
    if (static_cast<long long>(w) > static_cast<long long>(p.clip.right - p.clip.left) + (p.clip.bottom - p.clip.top)) {
        const double lo = -static_cast<double>(w / 2), hi = static_cast<double>(w - w / 2);
        std::vector<std::pair<double, double>> corners;
        for (const POINT& q : {a, b})
            for (const auto& [dx, dy] : {std::pair{lo, lo}, std::pair{hi, lo}, std::pair{hi, hi}, std::pair{lo, hi}})
                corners.emplace_back(q.x + dx, q.y + dy);
        // The sweep is the convex hull of the two squares (monotone chain).
        std::sort(corners.begin(), corners.end());
        std::vector<std::pair<double, double>> hull;
        const auto turn = [](const auto& o, const auto& u, const auto& v) {
            return (u.first - o.first) * (v.second - o.second) - (u.second - o.second) * (v.first - o.first);
        };
        for (int pass = 0; pass < 2; ++pass) {
            const size_t start = hull.size();
            for (const auto& q : corners) {
                while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), q) <= 0) hull.pop_back();
                hull.push_back(q);
            }
            hull.pop_back();
            std::reverse(corners.begin(), corners.end());
        }
        fillConvexOnDevice(p, hull, c);
        return;
    }
    // A segment that reaches far beyond the device is cut to it first (with a margin), so that
    // its steps stay as many as the device has pixels; within the margin it is drawn as given.
    const long far = 32768L + w;
    const auto outside = [&](const POINT& q) {
        return q.x < p.clip.left - far || q.x > p.clip.right + far || q.y < p.clip.top - far ||
               q.y > p.clip.bottom + far;
    };
    if (outside(a) || outside(b)) {
        double box[4] = {static_cast<double>(p.clip.left - w - 2), static_cast<double>(p.clip.top - w - 2),
                         static_cast<double>(p.clip.right + w + 2), static_cast<double>(p.clip.bottom + w + 2)};
        double ax = a.x, ay = a.y, bx = b.x, by = b.y;
        if (!clipSegment(box, ax, ay, bx, by)) return;
        const bool endKept = bx == b.x && by == b.y;
        a = POINT{static_cast<LONG>(std::lround(ax)), static_cast<LONG>(std::lround(ay))};
        b = POINT{static_cast<LONG>(std::lround(bx)), static_cast<LONG>(std::lround(by))};
        last = last || !endKept; // a cut end is no end point LineTo leaves out
    }
    int x0 = a.x, y0 = a.y;
    const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int step = 0;
    auto dot = [&](int x, int y) {
        bool on = true;
        if (dc->s.pen->style == PS_DASH) on = (step % 9) < 6;
        else if (dc->s.pen->style == PS_DOT) on = (step % 2) == 0;
        else if (dc->s.pen->style == PS_DASHDOT) on = (step % 12) < 6 || (step % 12) == 9;
        ++step;
        if (!on) return;
        if (w == 1) {
            p.put(x, y, c);
            return;
        }
        // Only the part of the pen's square on the device: a wide pen costs no more than the
        // pixels it can reach.
        const long top = std::max<long>(static_cast<long>(y) - w / 2, p.clip.top);
        const long bottom = std::min<long>(static_cast<long>(y) + (w - w / 2), p.clip.bottom);
        const long left = std::max<long>(static_cast<long>(x) - w / 2, p.clip.left);
        const long right = std::min<long>(static_cast<long>(x) + (w - w / 2), p.clip.right);
        for (long yy = top; yy < bottom; ++yy)
            for (long xx = left; xx < right; ++xx) p.put(static_cast<int>(xx), static_cast<int>(yy), c);
    };
    while (true) {
        if (x0 == b.x && y0 == b.y) {
            if (last) dot(x0, y0);
            break;
        }
        dot(x0, y0);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Scan-line fill of polygons in device coordinates (pixel centres).
void fillPolygons(Dc* dc, const std::vector<std::vector<POINT>>& polys, uint32_t color, int mode) {
    Painter p(dc);
    int ymin = INT32_MAX, ymax = INT32_MIN;
    for (auto& poly : polys)
        for (auto& pt : poly) {
            ymin = std::min<int>(ymin, pt.y);
            ymax = std::max<int>(ymax, pt.y);
        }
    // Only the rows the device has: a polygon reaching millions of rows beyond it (a damaged
    // metafile) costs no more than one that fits.
    ymin = std::max<int>(ymin, p.clip.top);
    ymax = std::min<int>(ymax, p.clip.bottom);
    for (int y = ymin; y < ymax; ++y) {
        double yc = y + 0.5;
        std::vector<std::pair<double, int>> xs;
        for (auto& poly : polys) {
            size_t n = poly.size();
            for (size_t i = 0; i < n; ++i) {
                POINT a = poly[i], b = poly[(i + 1) % n];
                if (a.y == b.y) continue;
                int dir = a.y < b.y ? 1 : -1;
                if (a.y > b.y) std::swap(a, b);
                if (yc < a.y || yc >= b.y) continue;
                double x = a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
                xs.push_back({x, dir});
            }
        }
        std::sort(xs.begin(), xs.end());
        int wind = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            wind += xs[i].second;
            bool inside = mode == WINDING ? wind != 0 : (i % 2) == 0;
            if (!inside) continue;
            int x0 = static_cast<int>(std::ceil(xs[i].first - 0.5));
            int x1 = static_cast<int>(std::ceil(xs[i + 1].first - 0.5));
            p.span(y, x0, x1, color);
        }
    }
}

void fillRectDevice(Dc* dc, RECT r, uint32_t color) {
    Painter p(dc);
    const int top = std::max<int>(r.top, p.clip.top), bottom = std::min<int>(r.bottom, p.clip.bottom);
    for (int y = top; y < bottom; ++y) p.span(y, r.left, r.right, color);
}

RECT toDeviceRect(Dc* dc, const RECT& r) {
    POINT a = toDevice(dc, r.left, r.top), b = toDevice(dc, r.right, r.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int fontHeight(Dc* dc) {
    GdiObject* f = dc && dc->s.font ? dc->s.font : stock(SYSTEM_FONT);
    int h = std::abs(static_cast<int>(f->font.lfHeight));
    return h == 0 ? 13 : h;
}

// Metafile recording: every drawing call of a metafile DC is kept as a record.
struct Record {
    int op;
    std::vector<int> v;
    std::wstring text;
};
enum Op {
    OpMoveTo = 1,
    OpLineTo,
    OpRect,
    OpEllipse,
    OpPolyline,
    OpPolygon,
    OpFillRect,
    OpText,
    OpPen,
    OpBrush,
    OpTextColor,
    OpFont,
    OpBkMode,
    OpPolyPolygon
};

struct Metafile : GdiObject {
    RECT frame{};
    std::vector<Record> records;
};

} // namespace

HDC createSurfaceDC(const std::shared_ptr<Surface>& surface, POINT origin, const RECT& clip) {
    auto* d = new Dc;
    d->kind = Kind::Dc;
    d->surface = surface;
    d->origin = origin;
    d->bounds = clip;
    initState(d->s);
    return reinterpret_cast<HDC>(add(d));
}

} // namespace kvwin::detail

using namespace kvwin::detail;

// ---------------------------------------------------------------- objects

HGDIOBJ GetStockObject(int index) { return reinterpret_cast<HGDIOBJ>(stock(index)); }

HPEN CreatePen(int style, int width, COLORREF color) {
    auto* o = new GdiObject;
    o->kind = Kind::Pen;
    o->style = style;
    o->width = std::max(1, width);
    o->color = color;
    return add(o);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto* o = new GdiObject;
    o->kind = Kind::Brush;
    o->style = BS_SOLID;
    o->color = color;
    return add(o);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* b) {
    if (!b) return nullptr;
    HBRUSH h = CreateSolidBrush(b->lbColor);
    obj(h)->style = static_cast<int>(b->lbStyle == BS_NULL ? BS_NULL : BS_SOLID);
    return h;
}

HBRUSH CreateHatchBrush(int, COLORREF color) { return CreateSolidBrush(color); }

HBRUSH GetSysColorBrush(int index) {
    // The system's brushes live for the process, as on Windows.
    static auto& brushes = *new std::map<int, HBRUSH>();
    auto it = brushes.find(index);
    if (it != brushes.end()) return it->second;
    HBRUSH b = CreateSolidBrush(GetSysColor(index));
    obj(b)->stock = true;
    brushes[index] = b;
    return b;
}

HFONT CreateFontIndirectW(const LOGFONTW* f) {
    if (!f) return nullptr;
    auto* o = new GdiObject;
    o->kind = Kind::Font;
    o->font = *f;
    return add(o);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName) {
    LOGFONTW f{};
    f.lfHeight = height;
    f.lfWidth = width;
    f.lfEscapement = escapement;
    f.lfOrientation = orientation;
    f.lfWeight = weight;
    f.lfItalic = static_cast<BYTE>(italic);
    f.lfUnderline = static_cast<BYTE>(underline);
    f.lfStrikeOut = static_cast<BYTE>(strikeOut);
    f.lfCharSet = static_cast<BYTE>(charSet);
    f.lfOutPrecision = static_cast<BYTE>(outPrecision);
    f.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    f.lfQuality = static_cast<BYTE>(quality);
    f.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) wcsncpy(f.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&f);
}

BOOL DeleteObject(HGDIOBJ h) {
    GdiObject* o = obj(h);
    if (!o || o->stock || o->kind == Kind::Dc) return FALSE;
    for (GdiObject* x : objects()) {
        if (x->kind != Kind::Dc) continue;
        auto* d = static_cast<Dc*>(x);
        if (d->s.pen == o || d->s.brush == o || d->s.font == o || d->s.bitmap == o || d->s.palette == o) return FALSE;
    }
    objects().erase(o);
    delete o;
    return TRUE;
}

namespace {
HBITMAP newBitmap(int width, int height, bool bottomUp) {
    auto* o = new GdiObject;
    o->kind = Kind::Bitmap;
    o->surface = std::make_shared<Surface>();
    o->surface->width = std::max(0, width);
    o->surface->height = std::max(0, height);
    o->surface->bottomUp = bottomUp;
    o->surface->pixels.assign(static_cast<size_t>(o->surface->width) * o->surface->height, kBlackPixel);
    return add(o);
}
} // namespace

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > (1 << 28)) return nullptr;
    HBITMAP b = newBitmap(width, height, false);
    // A memory DC holding a monochrome bitmap makes monochrome bitmaps.
    Dc* d = dcOf(dc);
    if (b && d && d->memory && d->s.bitmap && d->s.bitmap->surface && d->s.bitmap->surface->mono)
        obj(b)->surface->mono = true;
    return b;
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
    HBITMAP b = CreateCompatibleBitmap(nullptr, width, height);
    if (b && bitsPerPixel == 1) {
        Surface& sf = *obj(b)->surface;
        sf.mono = true;
        if (bits) unpackMonoRows(sf, static_cast<const unsigned char*>(bits));
    }
    if (b && bits && bitsPerPixel == 32)
        std::memcpy(obj(b)->surface->pixels.data(), bits, obj(b)->surface->pixels.size() * 4);
    return b;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
    if (!info || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0)
        return nullptr;
    int h = std::abs(info->bmiHeader.biHeight);
    if (static_cast<int64_t>(info->bmiHeader.biWidth) * h > (1 << 28)) return nullptr;
    HBITMAP b = newBitmap(info->bmiHeader.biWidth, h, info->bmiHeader.biHeight > 0);
    std::fill(obj(b)->surface->pixels.begin(), obj(b)->surface->pixels.end(), 0u);
    if (bits) *bits = obj(b)->surface->pixels.data();
    return b;
}

int GetObjectW(HGDIOBJ h, int size, LPVOID out) {
    GdiObject* o = obj(h);
    if (!o) return 0;
    switch (o->kind) {
    case Kind::Bitmap: {
        if (!out) return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        const bool mono = o->surface->mono;
        BITMAP b{0,
                 o->surface->width,
                 o->surface->height,
                 mono ? (o->surface->width + 15) / 16 * 2 : o->surface->width * 4,
                 1,
                 static_cast<WORD>(mono ? 1 : 32),
                 o->surface->pixels.empty() ? nullptr : o->surface->pixels.data()};
        std::memcpy(out, &b, sizeof b);
        return sizeof(BITMAP);
    }
    case Kind::Font:
        if (!out) return sizeof(LOGFONTW);
        if (size < static_cast<int>(sizeof(LOGFONTW))) return 0;
        std::memcpy(out, &o->font, sizeof(LOGFONTW));
        return sizeof(LOGFONTW);
    case Kind::Pen: {
        if (!out) return sizeof(LOGPEN);
        if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
        LOGPEN p{static_cast<UINT>(o->style), POINT{o->width, 0}, o->color};
        std::memcpy(out, &p, sizeof p);
        return sizeof(LOGPEN);
    }
    case Kind::Palette: {
        // The number of entries, as a WORD.
        if (!out) return sizeof(WORD);
        if (size < static_cast<int>(sizeof(WORD))) return 0;
        WORD n = static_cast<WORD>(o->entries.size());
        std::memcpy(out, &n, sizeof n);
        return sizeof(WORD);
    }
    case Kind::Brush: {
        if (!out) return sizeof(LOGBRUSH);
        if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
        LOGBRUSH b{static_cast<UINT>(o->style), o->color, 0};
        std::memcpy(out, &b, sizeof b);
        return sizeof(LOGBRUSH);
    }
    default: return 0;
    }
}

// ---------------------------------------------------------------- DCs

HDC CreateCompatibleDC(HDC) {
    auto* d = new Dc;
    d->kind = Kind::Dc;
    d->memory = true;
    initState(d->s);
    d->s.bitmap = stockBitmap();
    return reinterpret_cast<HDC>(add(d));
}

BOOL DeleteDC(HDC h) {
    Dc* d = dcOf(h);
    if (!d) return FALSE;
    objects().erase(d);
    delete d;
    return TRUE;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ o) {
    Dc* d = dcOf(h);
    GdiObject* g = obj(o);
    if (!d || !g) return nullptr;
    GdiObject* old = nullptr;
    switch (g->kind) {
    case Kind::Pen:
        old = d->s.pen;
        d->s.pen = g;
        break;
    case Kind::Brush:
        old = d->s.brush;
        d->s.brush = g;
        break;
    case Kind::Font:
        old = d->s.font;
        d->s.font = g;
        break;
    case Kind::Bitmap:
        if (!d->memory) return nullptr;
        old = d->s.bitmap;
        d->s.bitmap = g;
        break;
    case Kind::Region: {
        SelectClipRgn(h, o);
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SIMPLEREGION));
    }
    default: return nullptr;
    }
    if (Metafile* m = d->recording) {
        if (g->kind == Kind::Pen) m->records.push_back({OpPen, {g->style, g->width, static_cast<int>(g->color)}, {}});
        if (g->kind == Kind::Brush) m->records.push_back({OpBrush, {g->style, static_cast<int>(g->color)}, {}});
        if (g->kind == Kind::Font)
            m->records.push_back({OpFont, {static_cast<int>(g->font.lfHeight)}, std::wstring(g->font.lfFaceName)});
    }
    return reinterpret_cast<HGDIOBJ>(old);
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
    Dc* d = dcOf(h);
    if (!d) return nullptr;
    switch (type) {
    case OBJ_PEN: return reinterpret_cast<HGDIOBJ>(d->s.pen);
    case OBJ_BRUSH: return reinterpret_cast<HGDIOBJ>(d->s.brush);
    case OBJ_FONT: return reinterpret_cast<HGDIOBJ>(d->s.font);
    case OBJ_BITMAP: return reinterpret_cast<HGDIOBJ>(d->s.bitmap);
    default: return nullptr;
    }
}

int SaveDC(HDC h) {
    Dc* d = dcOf(h);
    if (!d) return 0;
    d->saved.push_back(d->s);
    return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC h, int saved) {
    Dc* d = dcOf(h);
    if (!d || d->saved.empty()) return FALSE;
    size_t idx = saved < 0 ? d->saved.size() + static_cast<size_t>(saved) : static_cast<size_t>(saved - 1);
    if (idx >= d->saved.size()) return FALSE;
    d->s = d->saved[idx];
    d->saved.resize(idx);
    return TRUE;
}

int GetDeviceCaps(HDC h, int index) {
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT;
    case SIZEPALETTE: return 0;
    case HORZSIZE: return 508;
    case VERTSIZE: return 286;
    case COLORRES: return 24;
    case HORZRES: return 1920;
    case VERTRES: return 1080;
    default: return 0;
    }
}

#define KV_DC_SETTER(Name, Field, Type, Fail, Op)                                                                      \
    Type Name(HDC h, Type v) {                                                                                         \
        Dc* d = dcOf(h);                                                                                               \
        if (!d) return Fail;                                                                                           \
        Type old = static_cast<Type>(d->s.Field);                                                                      \
        d->s.Field = v;                                                                                                \
        if (d->recording && (Op) != 0) d->recording->records.push_back({Op, {static_cast<int>(v)}, {}});               \
        return old;                                                                                                    \
    }
KV_DC_SETTER(SetTextColor, text, COLORREF, CLR_INVALID, OpTextColor)
KV_DC_SETTER(SetBkColor, bk, COLORREF, CLR_INVALID, 0)
KV_DC_SETTER(SetBkMode, bkMode, int, 0, OpBkMode)
KV_DC_SETTER(SetDCBrushColor, dcBrush, COLORREF, CLR_INVALID, 0)
KV_DC_SETTER(SetDCPenColor, dcPen, COLORREF, CLR_INVALID, 0)
KV_DC_SETTER(SetTextAlign, align, UINT, 0, 0)
KV_DC_SETTER(SetROP2, rop2, int, 0, 0)
KV_DC_SETTER(SetPolyFillMode, fillMode, int, 0, 0)
#undef KV_DC_SETTER

COLORREF GetTextColor(HDC h) { return dcOf(h) ? dcOf(h)->s.text : CLR_INVALID; }
COLORREF GetBkColor(HDC h) { return dcOf(h) ? dcOf(h)->s.bk : CLR_INVALID; }
int GetBkMode(HDC h) { return dcOf(h) ? dcOf(h)->s.bkMode : 0; }
int SetStretchBltMode(HDC, int) { return COLORONCOLOR; }

BOOL SetViewportOrgEx(HDC h, int x, int y, LPPOINT old) {
    Dc* d = dcOf(h);
    if (!d) return FALSE;
    if (old) *old = d->s.viewport;
    d->s.viewport = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC h, LPPOINT origin) {
    Dc* d = dcOf(h);
    if (!d || !origin) return FALSE;
    *origin = d->s.viewport;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, LPPOINT old) {
    Dc* d = dcOf(h);
    if (!d) return FALSE;
    if (old) *old = d->s.viewport;
    d->s.viewport.x += dx;
    d->s.viewport.y += dy;
    return TRUE;
}

BOOL SetWindowOrgEx(HDC h, int x, int y, LPPOINT old) {
    Dc* d = dcOf(h);
    if (!d) return FALSE;
    if (old) *old = POINT{-d->s.viewport.x, -d->s.viewport.y};
    d->s.viewport = POINT{-x, -y};
    return TRUE;
}

BOOL SetViewportExtEx(HDC h, int, int, LPSIZE old) {
    if (!dcOf(h)) return FALSE;
    if (old) *old = SIZE{1, 1};
    return TRUE;
}

BOOL GetViewportExtEx(HDC h, LPSIZE extent) {
    if (!dcOf(h) || !extent) return FALSE;
    *extent = SIZE{1, 1};
    return TRUE;
}

// ---------------------------------------------------------------- palettes

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0) return nullptr;
    auto* o = new GdiObject;
    o->kind = Kind::Palette;
    o->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return add(o);
}

HPALETTE SelectPalette(HDC h, HPALETTE palette, BOOL) {
    Dc* d = dcOf(h);
    GdiObject* p = obj(palette);
    if (!d || !p || p->kind != Kind::Palette) return nullptr;
    GdiObject* old = d->s.palette;
    d->s.palette = p;
    return reinterpret_cast<HPALETTE>(old);
}

UINT RealizePalette(HDC h) { return dcOf(h) ? 0 : GDI_ERROR; }

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries) {
    GdiObject* p = obj(palette);
    if (!p || p->kind != Kind::Palette) return 0;
    UINT n = static_cast<UINT>(p->entries.size());
    if (!entries) return n;
    if (start >= n) return 0;
    UINT copied = std::min(count, n - start);
    std::copy_n(p->entries.begin() + start, copied, entries);
    return copied;
}

UINT GetSystemPaletteEntries(HDC, UINT, UINT, LPPALETTEENTRY) { return 0; }

// ---------------------------------------------------------------- regions

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto* o = new GdiObject;
    o->kind = Kind::Region;
    o->rect = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return add(o);
}

HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }

int SelectClipRgn(HDC h, HRGN region) {
    Dc* d = dcOf(h);
    if (!d) return ERROR_REGION;
    GdiObject* r = obj(region);
    d->s.clipParts.reset();
    if (!r) {
        d->s.hasClip = false;
        return SIMPLEREGION;
    }
    // Region coordinates are device coordinates of the DC.
    d->s.clip = r->rect;
    OffsetRect(&d->s.clip, d->origin.x, d->origin.y);
    d->s.hasClip = true;
    if (r->parts.size() > 1) {
        auto parts = std::make_shared<std::vector<RECT>>(r->parts);
        for (RECT& part : *parts) OffsetRect(&part, d->origin.x, d->origin.y);
        d->s.clipParts = parts;
        return COMPLEXREGION;
    }
    return IsRectEmpty(&r->rect) ? NULLREGION : SIMPLEREGION;
}

int IntersectClipRect(HDC h, int left, int top, int right, int bottom) {
    Dc* d = dcOf(h);
    if (!d) return ERROR_REGION;
    RECT r = toDeviceRect(d, RECT{left, top, right, bottom});
    if (d->s.hasClip) IntersectRect(&r, &r, &d->s.clip);
    if (d->s.clipParts) {
        auto parts = std::make_shared<std::vector<RECT>>();
        for (const RECT& part : *d->s.clipParts) {
            RECT cut{};
            if (IntersectRect(&cut, &part, &r)) parts->push_back(cut);
        }
        d->s.clipParts = parts->size() > 1 ? parts : nullptr;
        if (parts->size() == 1) r = parts->front();
    }
    d->s.clip = r;
    d->s.hasClip = true;
    return IsRectEmpty(&r) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC h, LPRECT rect) {
    Dc* d = dcOf(h);
    if (!d || !rect) return ERROR_REGION;
    RECT r = writable(d);
    POINT o = toDevice(d, 0, 0);
    OffsetRect(&r, -o.x, -o.y);
    *rect = r;
    return IsRectEmpty(&r) ? NULLREGION : SIMPLEREGION;
}

int GetRgnBox(HRGN region, LPRECT rect) {
    GdiObject* r = obj(region);
    if (!r || !rect) return ERROR_REGION;
    *rect = r->rect;
    return IsRectEmpty(&r->rect) ? NULLREGION : r->parts.size() > 1 ? COMPLEXREGION : SIMPLEREGION;
}

BOOL PtInRegion(HRGN region, int x, int y) {
    GdiObject* r = obj(region);
    if (!r || !PtInRect(&r->rect, POINT{x, y})) return FALSE;
    if (r->parts.empty()) return TRUE;
    for (const RECT& part : r->parts)
        if (PtInRect(&part, POINT{x, y})) return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------- drawing

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
    Dc* d = dcOf(h);
    if (!d) return CLR_INVALID;
    POINT p = toDevice(d, x, y);
    Painter(d).put(p.x, p.y, pixelOf(color));
    return color;
}

COLORREF GetPixel(HDC h, int x, int y) {
    Dc* d = dcOf(h);
    if (!d) return CLR_INVALID;
    POINT p = toDevice(d, x, y);
    RECT r = writable(d);
    if (!PtInRect(&r, p)) return CLR_INVALID;
    return colorOf(surfaceOf(d)->row(p.y)[p.x]);
}

BOOL MoveToEx(HDC h, int x, int y, LPPOINT old) {
    Dc* d = dcOf(h);
    if (!d) return FALSE;
    if (old) *old = d->s.pos;
    d->s.pos = POINT{x, y};
    if (Metafile* m = d->recording) m->records.push_back({OpMoveTo, {x, y}, {}});
    return TRUE;
}

BOOL LineTo(HDC h, int x, int y) {
    Dc* d = dcOf(h);
    if (!d) return FALSE;
    if (Metafile* m = d->recording) m->records.push_back({OpLineTo, {x, y}, {}});
    line(d, toDevice(d, d->s.pos.x, d->s.pos.y), toDevice(d, x, y));
    d->s.pos = POINT{x, y};
    return TRUE;
}

namespace {
std::vector<int> flatten(const POINT* pts, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(pts[i].x);
        v.push_back(pts[i].y);
    }
    return v;
}
} // namespace

BOOL Polyline(HDC h, const POINT* pts, int n) {
    Dc* d = dcOf(h);
    if (!d || !pts || n < 2) return FALSE;
    if (Metafile* m = d->recording) m->records.push_back({OpPolyline, flatten(pts, n), {}});
    for (int i = 0; i + 1 < n; ++i) line(d, toDevice(d, pts[i].x, pts[i].y), toDevice(d, pts[i + 1].x, pts[i + 1].y));
    return TRUE;
}

BOOL PolyPolygon(HDC h, const POINT* pts, const int* counts, int polygons) {
    Dc* d = dcOf(h);
    if (!d || !pts || !counts || polygons <= 0) return FALSE;
    std::vector<std::vector<POINT>> polys;
    const POINT* p = pts;
    int total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2) return FALSE;
        std::vector<POINT> poly;
        for (int j = 0; j < counts[i]; ++j) poly.push_back(toDevice(d, p[j].x, p[j].y));
        p += counts[i];
        total += counts[i];
        polys.push_back(std::move(poly));
    }
    if (Metafile* m = d->recording) {
        // One polygon stays a polygon record; several keep their grouping (holes).
        if (polygons == 1) {
            m->records.push_back({OpPolygon, flatten(pts, counts[0]), {}});
        } else {
            std::vector<int> v{polygons};
            v.insert(v.end(), counts, counts + polygons);
            std::vector<int> flat = flatten(pts, total);
            v.insert(v.end(), flat.begin(), flat.end());
            m->records.push_back({OpPolyPolygon, std::move(v), {}});
        }
    }
    if (brushVisible(d)) fillPolygons(d, polys, brushPixel(d, d->s.brush), d->s.fillMode);
    for (auto& poly : polys)
        for (size_t i = 0; i < poly.size(); ++i) line(d, poly[i], poly[(i + 1) % poly.size()]);
    return TRUE;
}

BOOL Polygon(HDC h, const POINT* pts, int n) { return PolyPolygon(h, pts, &n, 1); }

BOOL Rectangle(HDC h, int left, int top, int right, int bottom) {
    Dc* d = dcOf(h);
    if (!d) return FALSE;
    if (Metafile* m = d->recording) m->records.push_back({OpRect, {left, top, right, bottom}, {}});
    RECT r = toDeviceRect(d, RECT{left, top, right, bottom});
    if (IsRectEmpty(&r)) return TRUE;
    bool pen = penVisible(d);
    if (brushVisible(d)) {
        RECT in = r;
        if (pen) InflateRect(&in, -1, -1);
        fillRectDevice(d, in, brushPixel(d, d->s.brush));
    }
    if (pen) {
        POINT c[5] = {{r.left, r.top},
                      {r.right - 1, r.top},
                      {r.right - 1, r.bottom - 1},
                      {r.left, r.bottom - 1},
                      {r.left, r.top}};
        for (int i = 0; i < 4; ++i) line(d, c[i], c[i + 1]);
    }
    return TRUE;
}

BOOL RoundRect(HDC h, int left, int top, int right, int bottom, int, int) {
    return Rectangle(h, left, top, right, bottom);
}

namespace {
// The left and right extent, on row y, of the ellipse inscribed in the device rectangle
// (x0..x1-1, y0..y1-1).
std::pair<int, int> ellipseSpan(const RECT& r, int y) {
    const double a = (static_cast<double>(r.right) - r.left - 1) / 2.0,
                 b = (static_cast<double>(r.bottom) - r.top - 1) / 2.0;
    const double cx = r.left + a, cy = r.top + b;
    const double dy = b > 0 ? (y - cy) / b : 0;
    const double t = 1 - dy * dy;
    const double dx = t > 0 ? a * std::sqrt(t) : 0;
    return {static_cast<int>(std::lround(cx - dx)), static_cast<int>(std::lround(cx + dx))};
}
} // namespace

BOOL Ellipse(HDC h, int left, int top, int right, int bottom) {
    Dc* d = dcOf(h);
    if (!d) return FALSE;
    if (Metafile* m = d->recording) m->records.push_back({OpEllipse, {left, top, right, bottom}, {}});
    RECT r = toDeviceRect(d, RECT{left, top, right, bottom});
    if (IsRectEmpty(&r)) return TRUE;
    Painter p(d);
    // Only the rows and columns the device has: an ellipse millions of pixels across (a damaged
    // metafile) costs no more than one that fits.
    const int rowFrom = std::max<int>(r.top, p.clip.top), rowTo = std::min<int>(r.bottom, p.clip.bottom);
    if (brushVisible(d)) {
        uint32_t c = brushPixel(d, d->s.brush);
        for (int y = rowFrom; y < rowTo; ++y) {
            const auto span = ellipseSpan(r, y);
            p.span(y, span.first, span.second + 1, c);
        }
    }
    if (penVisible(d)) {
        uint32_t c = penPixel(d);
        for (int y = rowFrom; y < rowTo; ++y) {
            // Connect to the neighbouring rows so that the outline is closed.
            const auto [l0, r0] = ellipseSpan(r, y);
            const bool first = y == r.top, last = y + 1 == r.bottom;
            const auto prev = first ? std::make_pair(l0, r0) : ellipseSpan(r, y - 1);
            const auto next = last ? std::make_pair(l0, r0) : ellipseSpan(r, y + 1);
            int lEnd = std::max(l0, std::min(prev.first, next.first) - 1);
            int rBeg = std::min(r0, std::max(prev.second, next.second) + 1);
            if (first || last) {
                lEnd = r0;
                rBeg = l0;
            }
            const int from = std::max<int>(l0, p.clip.left), to = std::min<int>(r0, p.clip.right - 1);
            for (int x = from; x <= std::min(lEnd, to); ++x) p.put(x, y, c);
            for (int x = std::max(rBeg, from); x <= to; ++x) p.put(x, y, c);
        }
    }
    return TRUE;
}

BOOL Arc(HDC h, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    Dc* d = dcOf(h);
    if (!d || !penVisible(d)) return d ? TRUE : FALSE;
    double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
    double t0 = std::atan2(-(ys - cy), xs - cx), t1 = std::atan2(-(ye - cy), xe - cx);
    if (t1 <= t0) t1 += 2 * M_PI; // counter-clockwise
    // About a step per pixel of the arc's length, and no more than 2^20 (an arc of a radius
    // beyond 160,000 pixels, from a damaged metafile, in chords of a few pixels; a step count
    // beyond what an int holds was undefined).
    int steps = static_cast<int>(std::clamp((t1 - t0) * std::max(a, b), 8.0, 1048576.0));
    POINT prev = toDevice(d, static_cast<int>(std::lround(cx + a * std::cos(t0))),
                          static_cast<int>(std::lround(cy - b * std::sin(t0))));
    for (int i = 1; i <= steps; ++i) {
        double t = t0 + (t1 - t0) * i / steps;
        POINT p = toDevice(d, static_cast<int>(std::lround(cx + a * std::cos(t))),
                           static_cast<int>(std::lround(cy - b * std::sin(t))));
        line(d, prev, p, i == steps);
        prev = p;
    }
    return TRUE;
}

int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
    Dc* d = dcOf(h);
    GdiObject* b = obj(brush);
    if (!b && reinterpret_cast<uintptr_t>(brush) > 0 && reinterpret_cast<uintptr_t>(brush) <= 31)
        b = obj(GetSysColorBrush(static_cast<int>(reinterpret_cast<uintptr_t>(brush)) - 1));
    if (!d || !rect || !b) return 0;
    if (Metafile* m = d->recording)
        m->records.push_back(
            {OpFillRect, {rect->left, rect->top, rect->right, rect->bottom, static_cast<int>(b->color)}, {}});
    if (b->style == BS_NULL) return 1;
    fillRectDevice(d, toDeviceRect(d, *rect), brushPixel(d, b));
    return 1;
}

int FrameRect(HDC h, const RECT* rect, HBRUSH brush) {
    if (!rect || IsRectEmpty(rect)) return 0;
    RECT t{rect->left, rect->top, rect->right, rect->top + 1};
    RECT bo{rect->left, rect->bottom - 1, rect->right, rect->bottom};
    RECT l{rect->left, rect->top, rect->left + 1, rect->bottom};
    RECT r{rect->right - 1, rect->top, rect->right, rect->bottom};
    return FillRect(h, &t, brush) && FillRect(h, &bo, brush) && FillRect(h, &l, brush) && FillRect(h, &r, brush);
}

BOOL InvertRect(HDC h, const RECT* rect) {
    Dc* d = dcOf(h);
    if (!d || !rect) return FALSE;
    RECT r = toDeviceRect(d, *rect);
    Painter p(d);
    p.rop2 = R2_NOT;
    const int top = std::max<int>(r.top, p.clip.top), bottom = std::min<int>(r.bottom, p.clip.bottom);
    for (int y = top; y < bottom; ++y) p.span(y, r.left, r.right, 0);
    return TRUE;
}

BOOL DrawFocusRect(HDC h, const RECT* rect) {
    Dc* d = dcOf(h);
    if (!d || !rect) return FALSE;
    RECT r = toDeviceRect(d, *rect);
    Painter p(d);
    p.rop2 = R2_NOT;
    for (int x = r.left; x < r.right; x += 2) {
        p.put(x, r.top, 0);
        p.put(x, r.bottom - 1, 0);
    }
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        p.put(r.left, y, 0);
        p.put(r.right - 1, y, 0);
    }
    return TRUE;
}

BOOL DrawEdge(HDC h, LPRECT rect, UINT edge, UINT flags) {
    if (!rect) return FALSE;
    auto side = [&](const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
        HBRUSH tl = CreateSolidBrush(topLeft), br = CreateSolidBrush(bottomRight);
        RECT t{r.left, r.top, r.right, r.top + 1}, l{r.left, r.top, r.left + 1, r.bottom};
        RECT b{r.left, r.bottom - 1, r.right, r.bottom}, ri{r.right - 1, r.top, r.right, r.bottom};
        if (flags & BF_TOP) FillRect(h, &t, tl);
        if (flags & BF_LEFT) FillRect(h, &l, tl);
        if (flags & BF_BOTTOM) FillRect(h, &b, br);
        if (flags & BF_RIGHT) FillRect(h, &ri, br);
        DeleteObject(tl);
        DeleteObject(br);
    };
    RECT r = *rect;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        bool raised = edge & BDR_RAISEDOUTER;
        side(r, raised ? GetSysColor(COLOR_3DLIGHT) : GetSysColor(COLOR_BTNSHADOW),
             raised ? GetSysColor(COLOR_3DDKSHADOW) : GetSysColor(COLOR_BTNHIGHLIGHT));
        InflateRect(&r, -1, -1);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        bool raised = edge & BDR_RAISEDINNER;
        side(r, raised ? GetSysColor(COLOR_BTNHIGHLIGHT) : GetSysColor(COLOR_3DDKSHADOW),
             raised ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_3DLIGHT));
        InflateRect(&r, -1, -1);
    }
    return TRUE;
}

// ---------------------------------------------------------------- text

BOOL GetTextMetricsW(HDC h, LPTEXTMETRICW tm) {
    if (!tm) return FALSE;
    int height = fontHeight(dcOf(h));
    *tm = TEXTMETRICW{};
    tm->tmHeight = height;
    tm->tmAscent = (height * 8 + 5) / 10;
    tm->tmDescent = height - tm->tmAscent;
    tm->tmAveCharWidth = (height * 6 + 5) / 10;
    tm->tmMaxCharWidth = tm->tmAveCharWidth;
    GdiObject* f = dcOf(h) && dcOf(h)->s.font ? dcOf(h)->s.font : nullptr;
    tm->tmWeight = f && f->font.lfWeight ? f->font.lfWeight : FW_NORMAL;
    tm->tmItalic = f ? f->font.lfItalic : 0;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = L'?';
    tm->tmBreakChar = L' ';
    return TRUE;
}

namespace {
// The extra pixels of the space with index `k` since the justification was set.
int justifyExtra(const DcState& s, int k) {
    if (s.breakCount <= 0 || s.breakExtra == 0) return 0;
    const long long e = s.breakExtra, c = s.breakCount;
    return static_cast<int>((k + 1) * e / c - k * e / c);
}
int justifyExtraOf(const DcState& s, const std::wstring& text) {
    int extra = 0, k = s.breaksUsed;
    for (wchar_t ch : text)
        if (ch == L' ') extra += justifyExtra(s, k++);
    return extra;
}
} // namespace

BOOL SetTextJustification(HDC h, int breakExtra, int breakCount) {
    Dc* d = dcOf(h);
    if (!d) return FALSE;
    d->s.breakExtra = breakCount > 0 ? breakExtra : 0;
    d->s.breakCount = std::max(0, breakCount);
    d->s.breaksUsed = 0;
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC h, LPCWSTR text, int count, LPSIZE size) {
    if (!size || (!text && count > 0)) return FALSE;
    Dc* d = dcOf(h);
    int height = fontHeight(d);
    std::wstring t = text ? std::wstring(text, static_cast<size_t>(std::max(0, count))) : L"";
    size->cx = kvwin::textWidth(t, height) + (d ? justifyExtraOf(d->s, t) : 0);
    size->cy = height;
    return TRUE;
}

BOOL GetCharWidth32W(HDC h, UINT first, UINT last, int* widths) {
    if (!widths || last < first) return FALSE;
    int height = fontHeight(dcOf(h));
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = kvwin::textWidth(std::wstring(1, static_cast<wchar_t>(c)), height);
    return TRUE;
}

namespace {
bool drawString(Dc* d, int x, int y, const std::wstring& text) {
    int height = fontHeight(d);
    int width = kvwin::textWidth(text, height);
    UINT a = d->s.align;
    if ((a & TA_CENTER) == TA_CENTER) x -= width / 2;
    else if (a & TA_RIGHT) x -= width;
    if ((a & TA_BASELINE) == TA_BASELINE) y -= (height * 8 + 5) / 10;
    else if (a & TA_BOTTOM) y -= height;
    if (d->s.bkMode == OPAQUE) fillRectDevice(d, toDeviceRect(d, RECT{x, y, x + width, y + height}), pixelOf(d->s.bk));
    Painter p(d);
    uint32_t c = pixelOf(d->s.text);
    POINT o = toDevice(d, x, y);
    return drawFontText(text, height, [&](int px, int py) { p.put(o.x + px, o.y + py, c); });
}

// Breaks text into lines: at "\n" always, at spaces when the next word does
// not fit the width (DT_WORDBREAK).
std::vector<std::wstring> breakLines(const std::wstring& text, int width, int height, bool wordBreak, bool single) {
    std::vector<std::wstring> out;
    std::vector<std::wstring> paragraphs;
    if (single) {
        std::wstring t = text;
        for (auto& c : t)
            if (c == L'\n' || c == L'\r') c = L' ';
        paragraphs.push_back(t);
    } else {
        std::wstring cur;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'\r') continue;
            if (text[i] == L'\n') {
                paragraphs.push_back(cur);
                cur.clear();
            } else {
                cur += text[i];
            }
        }
        paragraphs.push_back(cur);
    }
    for (const auto& para : paragraphs) {
        if (!wordBreak || single) {
            out.push_back(para);
            continue;
        }
        std::wstring line;
        size_t i = 0;
        while (i < para.size()) {
            size_t j = para.find(L' ', i);
            std::wstring word = para.substr(i, j == std::wstring::npos ? std::wstring::npos : j - i);
            std::wstring candidate = line.empty() ? word : line + L" " + word;
            if (!line.empty() && kvwin::textWidth(candidate, height) > width) {
                out.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            if (j == std::wstring::npos) break;
            i = j + 1;
        }
        out.push_back(line);
    }
    return out;
}

// A line too wide for `width` ends in "...": after the whole words that fit with
// it (words), else after as many characters as fit.
std::wstring ellipsized(const std::wstring& line, int width, int height, bool words) {
    if (kvwin::textWidth(line, height) <= width) return line;
    const std::wstring dots = L"...";
    if (words) {
        for (size_t space = line.rfind(L' '); space != std::wstring::npos && space > 0;
             space = line.rfind(L' ', space - 1)) {
            size_t end = line.find_last_not_of(L' ', space);
            if (end == std::wstring::npos) break;
            std::wstring kept = line.substr(0, end + 1);
            if (kvwin::textWidth(kept + dots, height) <= width) return kept + dots;
        }
    }
    std::wstring kept = line;
    while (!kept.empty() && kvwin::textWidth(kept + dots, height) > width) kept.pop_back();
    return kept + dots;
}

std::wstring stripPrefix(const std::wstring& s) {
    std::wstring r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'&' && i + 1 < s.size()) {
            ++i;
        }
        r += s[i];
    }
    return r;
}
} // namespace

BOOL TextOutW(HDC h, int x, int y, LPCWSTR text, int count) {
    Dc* d = dcOf(h);
    if (!d || (!text && count > 0)) return FALSE;
    std::wstring t(text ? text : L"", static_cast<size_t>(std::max(0, count)));
    if (Metafile* m = d->recording) m->records.push_back({OpText, {x, y}, t});
    if (d->s.breakCount <= 0 || d->s.breakExtra == 0 || t.find(L' ') == std::wstring::npos)
        return drawString(d, x, y, t) ? TRUE : FALSE;
    // Justified: each space carries its share of the extra width.
    const int height = fontHeight(d);
    size_t start = 0;
    while (start < t.size()) {
        size_t space = t.find(L' ', start);
        const size_t end = space == std::wstring::npos ? t.size() : space + 1;
        const std::wstring part = t.substr(start, end - start);
        if (!drawString(d, x, y, part)) return FALSE;
        x += kvwin::textWidth(part, height);
        if (space != std::wstring::npos) x += justifyExtra(d->s, d->s.breaksUsed++);
        start = end;
    }
    return TRUE;
}

BOOL ExtTextOutW(HDC h, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int*) {
    Dc* d = dcOf(h);
    if (!d) return FALSE;
    if ((options & ETO_OPAQUE) && rect) fillRectDevice(d, toDeviceRect(d, *rect), pixelOf(d->s.bk));
    int saved = 0;
    if ((options & ETO_CLIPPED) && rect) {
        saved = SaveDC(h);
        IntersectClipRect(h, rect->left, rect->top, rect->right, rect->bottom);
    }
    int mode = SetBkMode(h, TRANSPARENT);
    BOOL ok = text ? TextOutW(h, x, y, text, static_cast<int>(count)) : TRUE;
    SetBkMode(h, mode);
    if (saved) RestoreDC(h, saved);
    return ok;
}

int DrawTextW(HDC h, LPCWSTR text, int count, LPRECT rect, UINT format) {
    Dc* d = dcOf(h);
    if (!d || !rect || !text) return 0;
    std::wstring t = count < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(count));
    if (!(format & DT_NOPREFIX)) t = stripPrefix(t);
    int height = fontHeight(d);
    int width = rect->right - rect->left;
    auto lines = breakLines(t, width, height, (format & DT_WORDBREAK) != 0, (format & DT_SINGLELINE) != 0);
    if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) && (format & DT_SINGLELINE) && !lines.empty())
        lines[0] = ellipsized(lines[0], width, height, (format & DT_WORD_ELLIPSIS) != 0);
    int total = static_cast<int>(lines.size()) * height;
    if (format & DT_CALCRECT) {
        int maxW = 0;
        for (auto& l : lines) maxW = std::max(maxW, kvwin::textWidth(l, height));
        rect->right = rect->left + maxW;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - height) / 2;
        else if (format & DT_BOTTOM) y = rect->bottom - height;
    }
    int saved = 0;
    if (!(format & DT_NOCLIP)) {
        saved = SaveDC(h);
        IntersectClipRect(h, rect->left, rect->top, rect->right, rect->bottom);
    }
    UINT align = SetTextAlign(h, TA_LEFT | TA_TOP);
    for (auto& l : lines) {
        int w = kvwin::textWidth(l, height);
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (width - w) / 2;
        else if (format & DT_RIGHT) x = rect->right - w;
        TextOutW(h, x, y, l.c_str(), static_cast<int>(l.size()));
        y += height;
    }
    SetTextAlign(h, align);
    if (saved) RestoreDC(h, saved);
    return total;
}

// ---------------------------------------------------------------- blits

namespace {
uint32_t rop(uint32_t src, uint32_t dst, DWORD op) {
    switch (op) {
    // Raster operations combine colours and write no alpha; a plain copy moves the
    // source pixel whole, so a picture with alpha keeps it.
    case SRCPAINT: return (src | dst) & kColourBits;
    case SRCAND: return (src & dst) & kColourBits;
    case SRCINVERT: return (src ^ dst) & kColourBits;
    case NOTSRCCOPY: return ~src & kColourBits;
    case 0x00220326: return (dst & ~src) & kColourBits; // destination AND NOT source
    default: return src;
    }
}

BOOL blit(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD op,
          const uint32_t* transparent, const BLENDFUNCTION* blend) {
    Dc* d = dcOf(dst);
    if (!d || w < 0 || h < 0) return FALSE;
    if (op == PATCOPY || op == BLACKNESS || op == WHITENESS || op == DSTINVERT) {
        RECT r = toDeviceRect(d, RECT{x, y, x + w, y + h});
        if (op == DSTINVERT) return InvertRect(dst, &r) ? TRUE : FALSE;
        uint32_t c = op == BLACKNESS   ? kBlackPixel
                     : op == WHITENESS ? kWhitePixel
                     : brushVisible(d) ? brushPixel(d, d->s.brush)
                                       : 0;
        if (op == PATCOPY && !brushVisible(d)) return TRUE;
        fillRectDevice(d, r, c);
        return TRUE;
    }
    Dc* s = dcOf(src);
    if (!s) return FALSE;
    Surface* ss = surfaceOf(s);
    if (!ss) return FALSE;
    RECT sr = writable(s);
    Painter p(d);
    POINT o = toDevice(d, x, y);
    POINT so = toDevice(s, xs, ys);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            int sx = so.x + (ws == w ? i : static_cast<int>(static_cast<int64_t>(i) * ws / std::max(1, w)));
            int sy = so.y + (hs == h ? j : static_cast<int>(static_cast<int64_t>(j) * hs / std::max(1, h)));
            if (sx < sr.left || sx >= sr.right || sy < sr.top || sy >= sr.bottom) continue; // clipped source
            uint32_t sp = ss->row(sy)[sx];
            // Monochrome to colour: black takes the text colour, white the background colour;
            // colour to monochrome: the source's background colour becomes white, all else black.
            if (ss->mono && !p.sf->mono) sp = pixelOf((sp & kColourBits) ? d->s.bk : d->s.text);
            else if (!ss->mono && p.sf->mono)
                sp = (sp & kColourBits) == (pixelOf(s->s.bk) & kColourBits) ? kWhitePixel : kBlackPixel;
            int dx = o.x + i, dy = o.y + j;
            if (dx < p.clip.left || dx >= p.clip.right || dy < p.clip.top || dy >= p.clip.bottom) continue;
            if (!p.inParts(dx, dy)) continue;
            uint32_t& dp = p.sf->row(dy)[dx];
            if (transparent && (sp & kColourBits) == (*transparent & kColourBits)) continue;
            if (blend) {
                uint32_t raw = ss->row(sy)[sx];
                int ca = blend->SourceConstantAlpha;
                int sa = (blend->AlphaFormat & AC_SRC_ALPHA) ? static_cast<int>(raw >> 24) : 255;
                int a = sa * ca / 255;
                auto mix = [&](int shift) {
                    int sc = (raw >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                    // Premultiplied sources (AC_SRC_ALPHA) add; constant alpha scales both.
                    int v = (blend->AlphaFormat & AC_SRC_ALPHA) ? sc * ca / 255 + dc * (255 - a) / 255
                                                                : (sc * a + dc * (255 - a)) / 255;
                    return static_cast<uint32_t>(std::min(255, v)) << shift;
                };
                // The alpha byte blends like the colours: a source without alpha over a
                // destination without it leaves none.
                dp = mix(24) | mix(16) | mix(8) | mix(0);
                continue;
            }
            dp = rop(sp, dp, op);
        }
    }
    return TRUE;
}
} // namespace

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD op) {
    return blit(dst, x, y, w, h, src, xs, ys, w, h, op, nullptr, nullptr);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD op) {
    if (w < 0 || h < 0 || ws < 0 || hs < 0)
        return kvwin::detail::mirroredStretchBlt(dst, x, y, w, h, src, xs, ys, ws, hs, op);
    return blit(dst, x, y, w, h, src, xs, ys, ws, hs, op, nullptr, nullptr);
}

BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD op) {
    return blit(dc, x, y, w, h, nullptr, 0, 0, w, h, op, nullptr, nullptr);
}

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, UINT transparent) {
    uint32_t t = pixelOf(transparent);
    return blit(dst, x, y, w, h, src, xs, ys, ws, hs, SRCCOPY, &t, nullptr);
}

BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, BLENDFUNCTION blend) {
    return blit(dst, x, y, w, h, src, xs, ys, ws, hs, SRCCOPY, nullptr, &blend);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT) {
    GdiObject* b = obj(bitmap);
    if (!b || b->kind != Kind::Bitmap || !info) return 0;
    Surface& s = *b->surface;
    BITMAPINFOHEADER& hd = info->bmiHeader;
    const DWORD imageSize = static_cast<DWORD>(s.width * s.height * 4);
    if (!bits) {
        if (hd.biBitCount == 0) {
            hd.biWidth = s.width;
            hd.biHeight = s.height;
            hd.biPlanes = 1;
            hd.biBitCount = 32;
            hd.biCompression = BI_RGB;
        } else if (hd.biBitCount != 32 || hd.biCompression != BI_RGB) {
            return 0;
        }
        hd.biSizeImage = imageSize;
        return static_cast<int>(s.height);
    }
    if (hd.biBitCount != 32 || hd.biCompression != BI_RGB) return 0;
    bool topDown = hd.biHeight < 0;
    auto* out = static_cast<uint32_t*>(bits);
    int n = 0;
    for (UINT l = start; l < start + lines && static_cast<int>(l) < s.height; ++l, ++n) {
        int y = topDown ? static_cast<int>(l) : s.height - 1 - static_cast<int>(l);
        std::memcpy(out + static_cast<size_t>(n) * s.width, s.row(y), static_cast<size_t>(s.width) * 4);
    }
    return n;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT) {
    Dc* d = dcOf(dc);
    if (!d || !bits || !info || info->bmiHeader.biBitCount != 32) return 0;
    int bw = info->bmiHeader.biWidth, bh = std::abs(info->bmiHeader.biHeight);
    bool topDown = info->bmiHeader.biHeight < 0;
    const auto* in = static_cast<const uint32_t*>(bits);
    Painter p(d);
    for (DWORD j = 0; j < height; ++j) {
        int sy = ySrc + static_cast<int>(j);
        if (sy < 0 || sy >= bh) continue;
        int row = topDown ? sy : bh - 1 - sy;
        for (DWORD i = 0; i < width; ++i) {
            int sx = xSrc + static_cast<int>(i);
            if (sx < 0 || sx >= bw) continue;
            POINT o = toDevice(d, x + static_cast<int>(i), y + static_cast<int>(j));
            p.put(o.x, o.y, in[static_cast<size_t>(row) * bw + sx]); // the program's alpha byte stays
        }
    }
    return static_cast<int>(lines ? lines : height);
}

// ---------------------------------------------------------------- metafiles

HDC CreateEnhMetaFileW(HDC, LPCWSTR fileName, const RECT* frame, LPCWSTR) {
    auto* m = new Metafile;
    m->kind = Kind::Metafile;
    if (frame) m->frame = *frame;
    add(m);
    // A recording DC draws into its scratch bitmap as well, so reads stay valid;
    // the target file (if any) rides in a first record of op 0.
    if (fileName) m->records.push_back({0, {}, fileName});
    HDC dc = CreateCompatibleDC(nullptr);
    dcOf(dc)->recording = m;
    return dc;
}

namespace {
std::string metafileText(const Metafile& m) {
    std::string out = "KVEMF 1\n";
    out += "frame " + std::to_string(m.frame.left) + " " + std::to_string(m.frame.top) + " " +
           std::to_string(m.frame.right) + " " + std::to_string(m.frame.bottom) + "\n";
    for (const auto& r : m.records) {
        if (r.op == 0) continue;
        out += std::to_string(r.op);
        for (int v : r.v) out += " " + std::to_string(v);
        if (r.op == OpText || !r.text.empty()) {
            out += " |";
            for (wchar_t c : r.text) out += " " + std::to_string(static_cast<int>(c));
        }
        out += "\n";
    }
    return out;
}

bool parseMetafile(const std::string& text, Metafile& m) {
    size_t pos = 0;
    auto nextLine = [&](std::string& line) {
        if (pos >= text.size()) return false;
        size_t e = text.find('\n', pos);
        line = text.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
        pos = e == std::string::npos ? text.size() : e + 1;
        return true;
    };
    std::string line;
    if (!nextLine(line) || line != "KVEMF 1") return false;
    if (!nextLine(line) || std::sscanf(line.c_str(), "frame %d %d %d %d", &m.frame.left, &m.frame.top, &m.frame.right,
                                       &m.frame.bottom) != 4)
        return false;
    while (nextLine(line)) {
        if (line.empty()) continue;
        Record r{};
        size_t bar = line.find('|');
        std::string nums = line.substr(0, bar);
        char* p = nums.data();
        char* end = nullptr;
        r.op = static_cast<int>(std::strtol(p, &end, 10));
        if (end == p || r.op < OpMoveTo || r.op > OpPolyPolygon) return false;
        p = end;
        while (true) {
            long v = std::strtol(p, &end, 10);
            if (end == p) break;
            r.v.push_back(static_cast<int>(v));
            p = end;
        }
        if (bar != std::string::npos) {
            std::string chars = line.substr(bar + 1);
            char* q = chars.data();
            while (true) {
                long v = std::strtol(q, &end, 10);
                if (end == q) break;
                r.text += static_cast<wchar_t>(v);
                q = end;
            }
        }
        m.records.push_back(std::move(r));
    }
    return true;
}
} // namespace

HENHMETAFILE CloseEnhMetaFile(HDC dc) {
    Dc* d = dcOf(dc);
    if (!d || !d->recording) return nullptr;
    Metafile* m = d->recording;
    d->recording = nullptr;
    DeleteDC(dc);
    if (!m->records.empty() && m->records.front().op == 0) {
        std::string path = kv::WinPath::toNative(m->records.front().text);
        std::string tmp = path + ".tmp";
        FILE* f = std::fopen(tmp.c_str(), "wb");
        std::string t = metafileText(*m);
        bool ok = f && std::fwrite(t.data(), 1, t.size(), f) == t.size();
        if (f) ok = (std::fclose(f) == 0) && ok;
        if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
            std::remove(tmp.c_str());
            objects().erase(m);
            delete m;
            return nullptr;
        }
    }
    return reinterpret_cast<HENHMETAFILE>(static_cast<GdiObject*>(m));
}

HENHMETAFILE GetEnhMetaFileW(LPCWSTR fileName) {
    if (!fileName) return nullptr;
    FILE* f = std::fopen(kv::WinPath::toNative(fileName).c_str(), "rb");
    if (!f) return nullptr;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    auto* m = new Metafile;
    m->kind = Kind::Metafile;
    if (!parseMetafile(text, *m)) {
        delete m;
        return nullptr;
    }
    add(m);
    return reinterpret_cast<HENHMETAFILE>(static_cast<GdiObject*>(m));
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE mf, const RECT* rect) {
    GdiObject* o = obj(mf);
    Dc* d = dcOf(dc);
    if (!o || o->kind != Kind::Metafile || !d || !rect) return FALSE;
    auto* m = static_cast<Metafile*>(o);
    int fw = std::max<LONG>(1, m->frame.right - m->frame.left), fh = std::max<LONG>(1, m->frame.bottom - m->frame.top);
    int rw = rect->right - rect->left, rh = rect->bottom - rect->top;
    auto X = [&](int x) { return rect->left + MulDiv(x - m->frame.left, rw, fw); };
    auto Y = [&](int y) { return rect->top + MulDiv(y - m->frame.top, rh, fh); };
    int saved = SaveDC(dc);
    std::vector<HGDIOBJ> made;
    for (const auto& r : m->records) {
        const auto& v = r.v;
        auto pts = [&]() {
            std::vector<POINT> p;
            for (size_t i = 0; i + 1 < v.size(); i += 2) p.push_back(POINT{X(v[i]), Y(v[i + 1])});
            return p;
        };
        switch (r.op) {
        case OpMoveTo:
            if (v.size() >= 2) MoveToEx(dc, X(v[0]), Y(v[1]), nullptr);
            break;
        case OpLineTo:
            if (v.size() >= 2) LineTo(dc, X(v[0]), Y(v[1]));
            break;
        case OpRect:
            if (v.size() >= 4) Rectangle(dc, X(v[0]), Y(v[1]), X(v[2]), Y(v[3]));
            break;
        case OpEllipse:
            if (v.size() >= 4) Ellipse(dc, X(v[0]), Y(v[1]), X(v[2]), Y(v[3]));
            break;
        case OpPolyline: {
            auto p = pts();
            Polyline(dc, p.data(), static_cast<int>(p.size()));
            break;
        }
        case OpPolygon: {
            auto p = pts();
            Polygon(dc, p.data(), static_cast<int>(p.size()));
            break;
        }
        case OpFillRect:
            if (v.size() >= 5) {
                RECT rr{X(v[0]), Y(v[1]), X(v[2]), Y(v[3])};
                HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(v[4]));
                FillRect(dc, &rr, b);
                DeleteObject(b);
            }
            break;
        case OpText:
            if (v.size() >= 2) TextOutW(dc, X(v[0]), Y(v[1]), r.text.c_str(), static_cast<int>(r.text.size()));
            break;
        case OpPen:
            if (v.size() >= 3) {
                made.push_back(CreatePen(v[0], v[1], static_cast<COLORREF>(v[2])));
                SelectObject(dc, made.back());
            }
            break;
        case OpBrush:
            if (v.size() >= 2) {
                LOGBRUSH lb{static_cast<UINT>(v[0]), static_cast<COLORREF>(v[1]), 0};
                made.push_back(CreateBrushIndirect(&lb));
                SelectObject(dc, made.back());
            }
            break;
        case OpPolyPolygon:
            if (!v.empty() && v[0] > 0 && v.size() >= static_cast<size_t>(1 + v[0])) {
                std::vector<int> counts(v.begin() + 1, v.begin() + 1 + v[0]);
                std::vector<POINT> p;
                for (size_t i = 1 + static_cast<size_t>(v[0]); i + 1 < v.size(); i += 2)
                    p.push_back(POINT{X(v[i]), Y(v[i + 1])});
                size_t need = 0;
                for (int c : counts) need += static_cast<size_t>(std::max(0, c));
                if (need == p.size()) PolyPolygon(dc, p.data(), counts.data(), v[0]);
            }
            break;
        case OpFont:
            if (!v.empty()) {
                made.push_back(
                    CreateFontW(MulDiv(v[0], rh, fh), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, r.text.c_str()));
                SelectObject(dc, made.back());
            }
            break;
        case OpTextColor:
            if (!v.empty()) SetTextColor(dc, static_cast<COLORREF>(v[0]));
            break;
        case OpBkMode:
            if (!v.empty()) SetBkMode(dc, v[0]);
            break;
        default: break;
        }
    }
    RestoreDC(dc, saved);
    for (HGDIOBJ g : made) DeleteObject(g);
    return TRUE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE mf) {
    GdiObject* o = obj(mf);
    if (!o || o->kind != Kind::Metafile) return FALSE;
    objects().erase(o);
    delete o;
    return TRUE;
}

namespace {
// Conversion of the recorded drawing calls into the 16-bit Windows metafile
// format: a standard header, records of 32-bit size in words plus function
// number, and the end record.
class WmfWriter {
public:
    std::vector<uint16_t> words;
    bool ok = true;
    uint32_t maxRecord = 3;
    int maxObjects = 0;

    static uint16_t s16(int v, bool& ok) {
        if (v < -32768 || v > 32767) ok = false;
        return static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
    }
    uint16_t c(int v) { return s16(v, ok); }
    void record(uint16_t function, const std::vector<uint16_t>& params) {
        const uint32_t size = static_cast<uint32_t>(3 + params.size());
        maxRecord = std::max(maxRecord, size);
        words.push_back(static_cast<uint16_t>(size & 0xFFFF));
        words.push_back(static_cast<uint16_t>(size >> 16));
        words.push_back(function);
        words.insert(words.end(), params.begin(), params.end());
    }
    static void color(std::vector<uint16_t>& p, int colorref) {
        const auto v = static_cast<uint32_t>(colorref);
        p.push_back(static_cast<uint16_t>(v & 0xFFFF));
        p.push_back(static_cast<uint16_t>(v >> 16));
    }
    // Objects take the lowest free slot of the table, as the format's player
    // assigns them; a replaced pen, brush or font is deleted after the new one
    // is selected, so the table never holds more than one of each.
    void replaceObject(int kind, uint16_t function, const std::vector<uint16_t>& params) {
        int slot = 0;
        while (std::find(used.begin(), used.end(), slot) != used.end()) ++slot;
        used.push_back(slot);
        maxObjects = std::max(maxObjects, static_cast<int>(used.size()));
        record(function, params);
        record(0x012D, {static_cast<uint16_t>(slot)}); // SelectObject
        int& current = selected[kind];
        if (current >= 0) {
            record(0x01F0, {static_cast<uint16_t>(current)}); // DeleteObject
            used.erase(std::find(used.begin(), used.end(), current));
        }
        current = slot;
    }
    std::vector<uint16_t> points(const std::vector<int>& v, size_t from) {
        std::vector<uint16_t> p;
        for (size_t i = from; i + 1 < v.size(); i += 2) {
            p.push_back(c(v[i]));
            p.push_back(c(v[i + 1]));
        }
        return p;
    }

private:
    std::vector<int> used;
    int selected[3] = {-1, -1, -1};
};

bool convertToWmf(const Metafile& m, int mapMode, std::vector<uint16_t>& out) {
    WmfWriter w;
    RECT frame = m.frame;
    if (frame.right <= frame.left || frame.bottom <= frame.top) {
        // No frame given: the bounds of what was drawn.
        bool any = false;
        for (const Record& r : m.records) {
            if (r.op == OpPen || r.op == OpBrush || r.op == OpFont || r.op == OpTextColor || r.op == OpBkMode ||
                r.op == 0)
                continue;
            size_t from = r.op == OpPolyPolygon && !r.v.empty() ? 1 + static_cast<size_t>(std::max(0, r.v[0])) : 0;
            size_t to = r.op == OpFillRect ? 4 : r.v.size();
            for (size_t i = from; i + 1 < to && i + 1 < r.v.size(); i += 2) {
                if (!any) frame = RECT{r.v[i], r.v[i + 1], r.v[i], r.v[i + 1]};
                frame.left = std::min<LONG>(frame.left, r.v[i]);
                frame.top = std::min<LONG>(frame.top, r.v[i + 1]);
                frame.right = std::max<LONG>(frame.right, r.v[i]);
                frame.bottom = std::max<LONG>(frame.bottom, r.v[i + 1]);
                any = true;
            }
        }
        if (frame.right <= frame.left) frame.right = frame.left + 1;
        if (frame.bottom <= frame.top) frame.bottom = frame.top + 1;
    }
    w.record(0x0103, {static_cast<uint16_t>(mapMode)});                               // SetMapMode
    w.record(0x020B, {w.c(frame.top), w.c(frame.left)});                              // SetWindowOrg
    w.record(0x020C, {w.c(frame.bottom - frame.top), w.c(frame.right - frame.left)}); // SetWindowExt
    for (const Record& r : m.records) {
        const std::vector<int>& v = r.v;
        switch (r.op) {
        case OpMoveTo:
            if (v.size() >= 2) w.record(0x0214, {w.c(v[1]), w.c(v[0])});
            break;
        case OpLineTo:
            if (v.size() >= 2) w.record(0x0213, {w.c(v[1]), w.c(v[0])});
            break;
        case OpRect:
            if (v.size() >= 4) w.record(0x041B, {w.c(v[3]), w.c(v[2]), w.c(v[1]), w.c(v[0])});
            break;
        case OpEllipse:
            if (v.size() >= 4) w.record(0x0418, {w.c(v[3]), w.c(v[2]), w.c(v[1]), w.c(v[0])});
            break;
        case OpPolyline:
        case OpPolygon: {
            std::vector<uint16_t> p{static_cast<uint16_t>(v.size() / 2)};
            std::vector<uint16_t> pts = w.points(v, 0);
            p.insert(p.end(), pts.begin(), pts.end());
            w.record(r.op == OpPolyline ? 0x0325 : 0x0324, p);
            break;
        }
        case OpPolyPolygon: {
            if (v.empty() || v[0] <= 0 || v.size() < static_cast<size_t>(1 + v[0])) break;
            std::vector<uint16_t> p{static_cast<uint16_t>(v[0])};
            for (int i = 1; i <= v[0]; ++i) p.push_back(static_cast<uint16_t>(v[static_cast<size_t>(i)]));
            std::vector<uint16_t> pts = w.points(v, 1 + static_cast<size_t>(v[0]));
            p.insert(p.end(), pts.begin(), pts.end());
            w.record(0x0538, p);
            break;
        }
        case OpFillRect:
            // No fill record in the format: a null pen and the brush around a rectangle.
            if (v.size() >= 5) {
                std::vector<uint16_t> brush{BS_SOLID};
                WmfWriter::color(brush, v[4]);
                brush.push_back(0);
                w.replaceObject(1, 0x02FC, brush);
                std::vector<uint16_t> pen{PS_NULL, 0, 0};
                WmfWriter::color(pen, 0);
                w.replaceObject(0, 0x02FA, pen);
                w.record(0x041B, {w.c(v[3]), w.c(v[2]), w.c(v[1]), w.c(v[0])});
            }
            break;
        case OpText: {
            if (v.size() < 2) break;
            std::vector<uint16_t> p{static_cast<uint16_t>(r.text.size())};
            for (size_t i = 0; i < r.text.size(); i += 2) {
                auto byte = [&](size_t k) -> uint16_t {
                    if (k >= r.text.size()) return 0;
                    wchar_t ch = r.text[k];
                    return static_cast<uint16_t>(ch < 256 ? ch : L'?');
                };
                p.push_back(static_cast<uint16_t>(byte(i) | (byte(i + 1) << 8)));
            }
            p.push_back(w.c(v[1]));
            p.push_back(w.c(v[0]));
            w.record(0x0521, p);
            break;
        }
        case OpPen:
            if (v.size() >= 3) {
                std::vector<uint16_t> pen{static_cast<uint16_t>(v[0]), w.c(v[1]), 0};
                WmfWriter::color(pen, v[2]);
                w.replaceObject(0, 0x02FA, pen);
            }
            break;
        case OpBrush:
            if (v.size() >= 2) {
                std::vector<uint16_t> brush{static_cast<uint16_t>(v[0])};
                WmfWriter::color(brush, v[1]);
                brush.push_back(0);
                w.replaceObject(1, 0x02FC, brush);
            }
            break;
        case OpFont:
            if (!v.empty()) {
                // 16-bit LOGFONT: height, width, escapement, orientation, weight,
                // four byte pairs of flags, then the face (32 bytes).
                std::vector<uint16_t> font{w.c(v[0]), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0};
                std::string face;
                for (wchar_t ch : r.text) face += static_cast<char>(ch < 128 ? ch : '?');
                face.resize(32, '\0');
                face[31] = '\0';
                for (size_t i = 0; i < 32; i += 2)
                    font.push_back(static_cast<uint16_t>(static_cast<unsigned char>(face[i]) |
                                                         (static_cast<unsigned char>(face[i + 1]) << 8)));
                w.replaceObject(2, 0x02FB, font);
            }
            break;
        case OpTextColor:
            if (!v.empty()) {
                std::vector<uint16_t> p;
                WmfWriter::color(p, v[0]);
                w.record(0x0209, p);
            }
            break;
        case OpBkMode:
            if (!v.empty()) w.record(0x0102, {static_cast<uint16_t>(v[0]), 0});
            break;
        default: break;
        }
    }
    w.record(0x0000, {}); // end of file
    if (!w.ok) return false;
    const uint32_t total = static_cast<uint32_t>(9 + w.words.size());
    out = {1,
           9,
           0x0300,
           static_cast<uint16_t>(total & 0xFFFF),
           static_cast<uint16_t>(total >> 16),
           static_cast<uint16_t>(w.maxObjects),
           static_cast<uint16_t>(w.maxRecord & 0xFFFF),
           static_cast<uint16_t>(w.maxRecord >> 16),
           0};
    out.insert(out.end(), w.words.begin(), w.words.end());
    return true;
}
} // namespace

UINT GetWinMetaFileBits(HENHMETAFILE mf, UINT size, LPBYTE buffer, INT mapMode, HDC) {
    GdiObject* o = obj(mf);
    if (!o || o->kind != Kind::Metafile) return 0;
    std::vector<uint16_t> words;
    if (!convertToWmf(*static_cast<Metafile*>(o), mapMode, words)) return 0;
    const auto bytes = static_cast<UINT>(words.size() * 2);
    if (!buffer) return bytes;
    if (size < bytes) return 0;
    for (size_t i = 0; i < words.size(); ++i) {
        buffer[2 * i] = static_cast<BYTE>(words[i] & 0xFF);
        buffer[2 * i + 1] = static_cast<BYTE>(words[i] >> 8);
    }
    return bytes;
}

// ---------------------------------------------------------------- window painting

namespace kvwin::detail {

bool regionParts(HRGN region, std::vector<RECT>& parts) {
    GdiObject* r = obj(region);
    if (!r || r->kind != Kind::Region) return false;
    if (!r->parts.empty()) parts = r->parts;
    else if (IsRectEmpty(&r->rect)) parts.clear();
    else parts.assign(1, r->rect);
    return true;
}

bool deviceClipParts(HDC dc, std::vector<RECT>& parts, POINT& origin, bool* clipped) {
    Dc* d = dcOf(dc);
    if (!d) return false;
    origin = d->origin;
    if (clipped) *clipped = d->s.hasClip;
    parts.clear();
    const RECT area = writable(d);
    if (d->s.hasClip && d->s.clipParts) {
        for (const RECT& part : *d->s.clipParts) {
            RECT cut{};
            if (IntersectRect(&cut, &part, &area)) parts.push_back(cut);
        }
    } else if (!IsRectEmpty(&area)) {
        parts.push_back(area);
    }
    return true;
}

bool setDeviceClipParts(HDC dc, const std::vector<RECT>& parts) {
    Dc* d = dcOf(dc);
    if (!d) return false;
    RECT box{};
    for (const RECT& part : parts) UnionRect(&box, &box, &part);
    d->s.hasClip = true;
    d->s.clip = box;
    if (parts.size() > 1) d->s.clipParts = std::make_shared<std::vector<RECT>>(parts);
    else d->s.clipParts.reset();
    return true;
}

bool setRegionParts(HRGN region, const std::vector<RECT>& parts) {
    GdiObject* r = obj(region);
    if (!r || r->kind != Kind::Region) return false;
    RECT box{};
    for (const RECT& part : parts) UnionRect(&box, &box, &part);
    r->rect = box;
    if (parts.size() > 1) r->parts = parts;
    else r->parts.clear();
    return true;
}

std::shared_ptr<Surface> windowSurface(HWND hwnd, RECT& clientInSurface, RECT& visibleInSurface) {
    static std::map<HWND, std::shared_ptr<Surface>> buffers;
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (!IsWindow(it->first)) it = buffers.erase(it);
        else ++it;
    }
    HWND root = rootOf(hwnd);
    if (!root) return nullptr;
    // The buffer covers the root's whole window, frame and caption included.
    RECT rw{};
    GetWindowRect(root, &rw);
    const LONG width = rw.right - rw.left, height = rw.bottom - rw.top;
    auto& buf = buffers[root];
    if (!buf || buf->width != width || buf->height != height) {
        auto nb = std::make_shared<Surface>();
        nb->width = width;
        nb->height = height;
        nb->pixels.assign(static_cast<size_t>(nb->width) * nb->height, pixelOf(GetSysColor(COLOR_BTNFACE)));
        buf = nb;
    }
    POINT ro{rw.left, rw.top}, o = clientOrigin(hwnd);
    RECT c{};
    GetClientRect(hwnd, &c);
    OffsetRect(&c, o.x - ro.x, o.y - ro.y);
    clientInSurface = c;
    // Visible part: clipped by every ancestor's client area (but a floating child's parent's).
    RECT vis = c;
    if (hwnd != root && GetParent(hwnd)) {
        const RECT area = childArea(hwnd);
        IntersectRect(&vis, &vis, &area);
    }
    visibleInSurface = vis;
    return buf;
}

RECT childArea(HWND child) {
    HWND root = rootOf(child);
    HWND parent = GetParent(child);
    RECT rw{};
    GetWindowRect(root, &rw);
    if (!parent || child == root) return RECT{0, 0, rw.right - rw.left, rw.bottom - rw.top};
    const Window* w = win(child);
    if (w && w->floating) return childArea(parent);
    RECT pc{};
    GetClientRect(parent, &pc);
    const POINT po = clientOrigin(parent);
    OffsetRect(&pc, po.x - rw.left, po.y - rw.top);
    if (parent == root) return pc;
    const RECT above = childArea(parent);
    IntersectRect(&pc, &pc, &above);
    return pc;
}

} // namespace kvwin::detail

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        static std::shared_ptr<Surface> screen;
        if (!screen) {
            screen = std::make_shared<Surface>();
            screen->width = 1;
            screen->height = 1;
            screen->pixels.assign(1, kWhitePixel);
        }
        return createSurfaceDC(screen, POINT{0, 0}, RECT{0, 0, 1, 1});
    }
    RECT c{}, vis{};
    auto sf = windowSurface(hwnd, c, vis);
    if (!sf) return nullptr;
    HDC dc = createSurfaceDC(sf, POINT{c.left, c.top}, vis);
    dcOf(dc)->window = hwnd;
    Window* w = win(hwnd);
    if (w && w->font) SelectObject(dc, reinterpret_cast<HGDIOBJ>(w->font));
    return dc;
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(hwnd);
    RECT c{}, vis{};
    auto sf = windowSurface(hwnd, c, vis);
    if (!sf) return nullptr;
    // The window rectangle within the root's buffer, clipped like the client area by the ancestors.
    RECT wr{}, rootRect{};
    GetWindowRect(hwnd, &wr);
    GetWindowRect(rootOf(hwnd), &rootRect);
    OffsetRect(&wr, -rootRect.left, -rootRect.top);
    RECT bounds = wr;
    if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) && GetParent(hwnd)) {
        const RECT area = childArea(hwnd);
        IntersectRect(&bounds, &wr, &area);
    }
    HDC dc = createSurfaceDC(sf, POINT{wr.left, wr.top}, bounds);
    dcOf(dc)->window = hwnd;
    return dc;
}

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }

HWND WindowFromDC(HDC dc) {
    Dc* d = dc ? dcOf(dc) : nullptr;
    return d ? d->window : nullptr;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    HDC dc = GetDC(hwnd);
    if (!dc) return nullptr;
    if (Window* w = win(hwnd)) w->needsPaint = false;
    if (ps) {
        *ps = PAINTSTRUCT{};
        ps->hdc = dc;
        GetClientRect(hwnd, &ps->rcPaint);
        ps->fErase = TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    Window* w = win(hwnd);
    if (!w) return hwnd ? FALSE : TRUE;
    w->needsPaint = true;
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
    Window* w = win(hwnd);
    if (!w) return FALSE;
    w->needsPaint = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = win(hwnd);
    if (!w) return FALSE;
    if (rect) {
        if (w->needsPaint) GetClientRect(hwnd, rect);
        else SetRectEmpty(rect);
    }
    return w->needsPaint ? TRUE : FALSE;
}

namespace {
// Paints the window and its children; floating children are left out and gathered in
// `floating`, `painted` tells whether any window painted.
void paintSubtree(HWND hwnd, bool force, std::vector<HWND>& floating, bool& painted) {
    Window* w = win(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return;
    if (force || w->needsPaint) {
        painted = true;
        // Top-level windows draw their frame and caption first; children keep the parent's
        // pixels there but draw their scroll bars (a floating one its frame too).
        if (!(w->style & WS_CHILD) || (w->style & (WS_HSCROLL | WS_VSCROLL)) || w->floating) {
            SendMessageW(hwnd, WM_NCPAINT, 1, 0);
            if (!(w = win(hwnd))) return;
        }
        HDC dc = GetDC(hwnd);
        SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hwnd, dc);
        if (win(hwnd)) SendMessageW(hwnd, WM_PAINT, 0, 0);
        if ((w = win(hwnd))) w->needsPaint = false;
    }
    w = win(hwnd);
    if (!w) return;
    // The last child is at the bottom: paint bottom first, top last. A child with
    // WS_CLIPSIBLINGS never covers the siblings that lie on it (a sheet's tab control and the
    // page on it): such children paint first, and a sibling overlapping one that painted paints
    // again over it. One that no sibling lies on (a preview over its frame) keeps its place.
    auto holdsASibling = [&](HWND h) {
        const Window* k = win(h);
        for (HWND o : w->children) {
            const Window* s = win(o);
            if (o == h || !s || !(s->style & WS_VISIBLE)) continue;
            if (s->rect.left >= k->rect.left && s->rect.right <= k->rect.right && s->rect.top >= k->rect.top &&
                s->rect.bottom <= k->rect.bottom && s->rect.right > s->rect.left && s->rect.bottom > s->rect.top)
                return true;
        }
        return false;
    };
    std::vector<HWND> order;
    std::vector<HWND> others;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* k = win(*it);
        if (k && (k->style & WS_CLIPSIBLINGS) && holdsASibling(*it)) order.push_back(*it);
        else others.push_back(*it);
    }
    order.insert(order.end(), others.begin(), others.end());
    std::vector<RECT> clipped; // places of clip-siblings children that painted, in the parent's client
    for (HWND kid : order) {
        Window* k = win(kid);
        if (!k) continue;
        if (k->floating) {
            if (k->style & WS_VISIBLE) floating.push_back(kid);
            continue;
        }
        bool visible = (k->style & WS_VISIBLE) != 0;
        bool clips = std::find(others.begin(), others.end(), kid) == others.end();
        bool paints = visible && (force || k->needsPaint);
        bool over = false;
        RECT place = k->rect, common{};
        for (const RECT& c : clipped)
            if (!clips && IntersectRect(&common, &place, &c)) over = true;
        paintSubtree(kid, force || (over && visible), floating, painted);
        if (clips && paints) clipped.push_back(place);
    }
}

// Floating windows paint after everything else, over what painted under them.
void paintTree(HWND hwnd, bool force) {
    std::vector<HWND> floating;
    bool painted = false;
    paintSubtree(hwnd, force, floating, painted);
    for (size_t i = 0; i < floating.size(); ++i) {
        bool again = false;
        paintSubtree(floating[i], force || painted, floating, again);
    }
}
} // namespace

BOOL UpdateWindow(HWND hwnd) {
    if (!win(hwnd)) return FALSE;
    paintTree(hwnd, false);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT*, HRGN, UINT flags) {
    if (!win(hwnd)) return FALSE;
    if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, nullptr, TRUE);
    if (flags & RDW_UPDATENOW) paintTree(hwnd, (flags & RDW_ALLCHILDREN) != 0);
    return TRUE;
}

namespace kvwin::detail {

std::map<std::string, FARPROC> msimg32Exports() {
    // Through void (*)(), the generic function type, as GetProcAddress callers do back.
    return {{"AlphaBlend", reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&AlphaBlend))},
            {"TransparentBlt", reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&TransparentBlt))},
            {"GradientFill", reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GradientFill))}};
}

} // namespace kvwin::detail

namespace kvwin {

Image snapshot(HWND window) {
    Image img;
    if (!IsWindow(window)) return img;
    // A window that was never shown is painted as if it were visible.
    Window* w = win(window);
    bool hidden = !(w->style & WS_VISIBLE);
    if (hidden) w->style |= WS_VISIBLE;
    paintTree(window, true);
    if ((w = win(window)) && hidden) w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    RECT c{}, vis{};
    auto sf = windowSurface(window, c, vis);
    if (!sf) return img;
    img.width = c.right - c.left;
    img.height = c.bottom - c.top;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0u);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int sx = c.left + x, sy = c.top + y;
            if (sx >= 0 && sy >= 0 && sx < sf->width && sy < sf->height)
                img.pixels[static_cast<size_t>(y) * img.width + x] = sf->row(sy)[sx];
        }
    return img;
}

bool imageOfBitmap(HBITMAP bitmap, Image& out) {
    GdiObject* b = obj(bitmap);
    if (!b || b->kind != Kind::Bitmap || !b->surface) return false;
    Surface& s = *b->surface;
    out.width = s.width;
    out.height = s.height;
    out.pixels.resize(static_cast<size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * s.width, s.row(y), static_cast<size_t>(s.width) * 4);
    return true;
}

HBITMAP bitmapOfImage(const Image& image) {
    HBITMAP b = CreateCompatibleBitmap(nullptr, image.width, image.height);
    if (b && !image.pixels.empty()) obj(b)->surface->pixels = image.pixels;
    return b;
}

int textWidth(const std::wstring& text, int height) {
    // 0.6 x height per character, rounded over the run.
    int64_t tenths = static_cast<int64_t>(6) * std::abs(height) * static_cast<int64_t>(text.size());
    return static_cast<int>((tenths + 5) / 10);
}

} // namespace kvwin
