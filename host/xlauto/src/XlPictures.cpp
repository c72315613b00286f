// Pictures of a sheet: the Shapes and Pictures collections, and picture files
// (BMP, PNG, Windows metafiles) turned into PNG for the workbook.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "XlDispIds.h"
#include "XlDispatch.h"
#include "kvbase/strings.h"
#include "kvbase/WinPath.h"
#include "kvcom/dispatch.h"
#include "kvwin/gdi.h"

namespace xlauto {

namespace {


// ---- images ----------------------------------------------------------------------

struct Rgba {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels; // RGBA, top-down
};

uint16_t le16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                 (static_cast<uint32_t>(b[at + 3]) << 24));
}

std::vector<unsigned char> encodePng(const Rgba& img) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        raise(L"The picture could not be converted.");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        raise(L"The picture could not be converted.");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* sink = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            sink->insert(sink->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y)
        png_write_row(png, const_cast<png_bytep>(img.pixels.data() + static_cast<size_t>(y) * img.width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool pngSize(const std::vector<unsigned char>& b, int& w, int& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() < 24 || std::memcmp(b.data(), sig, 8) != 0) return false;
    w = static_cast<int>((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19]);
    h = static_cast<int>((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]);
    return w > 0 && h > 0;
}

// An uncompressed device-independent bitmap of 8, 24 or 32 bits.
Rgba decodeBmp(const std::vector<unsigned char>& b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') raise(L"The picture file is no bitmap.");
    const uint32_t offset = le32(b, 10);
    const uint32_t header = le32(b, 14);
    const int32_t width = static_cast<int32_t>(le32(b, 18));
    const int32_t rawHeight = static_cast<int32_t>(le32(b, 22));
    const uint16_t bits = le16(b, 28);
    const uint32_t compression = le32(b, 30);
    if (width <= 0 || rawHeight == 0 || width > 20000 || std::abs(rawHeight) > 20000 ||
        (compression != 0 && compression != 3) || (bits != 8 && bits != 24 && bits != 32))
        raise(L"The bitmap has a form that cannot be read.");
    const bool bottomUp = rawHeight > 0;
    const int height = std::abs(rawHeight);
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    if (offset + stride * static_cast<size_t>(height) > b.size()) raise(L"The bitmap file is cut short.");
    const size_t palette = 14 + header;
    Rgba img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const size_t row = offset + stride * static_cast<size_t>(bottomUp ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            unsigned char* out = &img.pixels[(static_cast<size_t>(y) * width + x) * 4];
            if (bits == 8) {
                const size_t entry = palette + 4 * static_cast<size_t>(b[row + x]);
                if (entry + 3 > b.size()) raise(L"The bitmap's palette is cut short.");
                out[0] = b[entry + 2], out[1] = b[entry + 1], out[2] = b[entry];
            } else {
                const size_t p = row + static_cast<size_t>(x) * (bits / 8);
                out[0] = b[p + 2], out[1] = b[p + 1], out[2] = b[p];
            }
            out[3] = 255;
        }
    }
    return img;
}

// Replays a Windows metafile (the records the host's metafile writer makes)
// into a white bitmap of the window extent's size, at most 1024 pixels.
Rgba rasterWmf(const std::vector<unsigned char>& b) {
    size_t at = 0;
    if (b.size() >= 22 && le32(b, 0) == 0x9AC6CDD7u) at = 22; // placeable header
    if (b.size() < at + 18 || le16(b, at) > 2 || le16(b, at + 2) != 9) raise(L"The picture file is no metafile.");
    at += 18;
    struct Record {
        uint16_t function;
        std::vector<int16_t> p;
    };
    std::vector<Record> records;
    int orgX = 0, orgY = 0, extX = 0, extY = 0;
    while (at + 6 <= b.size()) {
        const uint32_t size = le32(b, at);
        const uint16_t function = le16(b, at + 4);
        if (size < 3 || at + size * 2 > b.size()) raise(L"The metafile is damaged.");
        Record r{function, {}};
        for (size_t i = at + 6; i < at + size * 2; i += 2) r.p.push_back(static_cast<int16_t>(le16(b, i)));
        at += size * 2;
        if (function == 0) break;
        if (function == 0x020B && r.p.size() >= 2) orgY = r.p[0], orgX = r.p[1];
        if (function == 0x020C && r.p.size() >= 2) extY = r.p[0], extX = r.p[1];
        records.push_back(std::move(r));
    }
    if (extX == 0 || extY == 0) raise(L"The metafile has no extent.");
    const double scale = std::min(1.0, 1024.0 / std::max(std::abs(extX), std::abs(extY)));
    const int width = std::max(1, static_cast<int>(std::lround(std::abs(extX) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(std::abs(extY) * scale)));

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc == nullptr || bitmap == nullptr || bits == nullptr) {
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        raise(L"The metafile could not be drawn.");
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    std::memset(bits, 0xFF, static_cast<size_t>(width) * height * 4);
    auto X = [&](int x) { return static_cast<int>(std::lround((x - orgX) * static_cast<double>(width) / extX)); };
    auto Y = [&](int y) { return static_cast<int>(std::lround((y - orgY) * static_cast<double>(height) / extY)); };
    std::vector<HGDIOBJ> table;
    std::vector<HGDIOBJ> retired;
    const int saved = SaveDC(dc);
    auto color = [](const std::vector<int16_t>& p, size_t i) {
        const uint32_t v = static_cast<uint16_t>(p[i]) | (static_cast<uint32_t>(static_cast<uint16_t>(p[i + 1])) << 16);
        return static_cast<COLORREF>(v & 0xFFFFFF);
    };
    auto addObject = [&](HGDIOBJ o) {
        auto free = std::find(table.begin(), table.end(), nullptr);
        if (free != table.end()) *free = o;
        else table.push_back(o);
    };
    auto points = [&](const std::vector<int16_t>& p, size_t from, size_t count) {
        std::vector<POINT> pts;
        for (size_t i = 0; i < count && from + 2 * i + 1 < p.size(); ++i)
            pts.push_back(POINT{X(p[from + 2 * i]), Y(p[from + 2 * i + 1])});
        return pts;
    };
    for (const Record& r : records) {
        const auto& p = r.p;
        switch (r.function) {
        case 0x02FA: // CreatePenIndirect
            if (p.size() >= 5)
                addObject(CreatePen(p[0], std::max(1, static_cast<int>(std::lround(p[1] * scale))), color(p, 3)));
            break;
        case 0x02FC: // CreateBrushIndirect
            if (p.size() >= 3) {
                LOGBRUSH lb{static_cast<UINT>(p[0]), color(p, 1), 0};
                addObject(p[0] == BS_NULL ? GetStockObject(NULL_BRUSH) : CreateBrushIndirect(&lb));
            }
            break;
        case 0x02FB: // CreateFontIndirect
            if (!p.empty())
                addObject(CreateFontW(static_cast<int>(std::lround(p[0] * scale)), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0,
                                      0, 0, L"Arial"));
            break;
        case 0x012D: // SelectObject
            if (!p.empty() && static_cast<size_t>(p[0]) < table.size() && table[p[0]] != nullptr)
                SelectObject(dc, table[p[0]]);
            break;
        case 0x01F0: // DeleteObject
            // Selected objects are freed at the end, when the context lets them go.
            if (!p.empty() && static_cast<size_t>(p[0]) < table.size() && table[p[0]] != nullptr) {
                retired.push_back(table[p[0]]);
                table[p[0]] = nullptr;
            }
            break;
        case 0x0214:
            if (p.size() >= 2) MoveToEx(dc, X(p[1]), Y(p[0]), nullptr);
            break;
        case 0x0213:
            if (p.size() >= 2) LineTo(dc, X(p[1]), Y(p[0]));
            break;
        case 0x041B:
            if (p.size() >= 4) Rectangle(dc, X(p[3]), Y(p[2]), X(p[1]), Y(p[0]));
            break;
        case 0x0418:
            if (p.size() >= 4) Ellipse(dc, X(p[3]), Y(p[2]), X(p[1]), Y(p[0]));
            break;
        case 0x0324:
        case 0x0325:
            if (!p.empty()) {
                std::vector<POINT> pts = points(p, 1, static_cast<size_t>(std::max<int16_t>(0, p[0])));
                if (r.function == 0x0324) Polygon(dc, pts.data(), static_cast<int>(pts.size()));
                else Polyline(dc, pts.data(), static_cast<int>(pts.size()));
            }
            break;
        case 0x0538:
            if (!p.empty() && p[0] > 0 && p.size() >= static_cast<size_t>(1 + p[0])) {
                std::vector<int> counts;
                size_t total = 0;
                for (int i = 1; i <= p[0]; ++i) counts.push_back(std::max<int16_t>(0, p[i])), total += counts.back();
                std::vector<POINT> pts = points(p, 1 + static_cast<size_t>(p[0]), total);
                if (pts.size() == total) PolyPolygon(dc, pts.data(), counts.data(), static_cast<int>(counts.size()));
            }
            break;
        case 0x0521:
            if (!p.empty()) {
                const size_t n = static_cast<size_t>(std::max<int16_t>(0, p[0]));
                const size_t words = (n + 1) / 2;
                if (p.size() >= 1 + words + 2) {
                    std::wstring text;
                    for (size_t i = 0; i < n; ++i) {
                        const uint16_t w = static_cast<uint16_t>(p[1 + i / 2]);
                        text += static_cast<wchar_t>(i % 2 == 0 ? (w & 0xFF) : (w >> 8));
                    }
                    TextOutW(dc, X(p[1 + words + 1]), Y(p[1 + words]), text.c_str(), static_cast<int>(text.size()));
                }
            }
            break;
        case 0x0209:
            if (p.size() >= 2) SetTextColor(dc, color(p, 0));
            break;
        case 0x0102:
            if (!p.empty()) SetBkMode(dc, p[0]);
            break;
        default: break;
        }
    }
    Rgba img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<size_t>(width) * height * 4);
    const auto* src = static_cast<const unsigned char*>(bits);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        img.pixels[i * 4] = src[i * 4 + 2];
        img.pixels[i * 4 + 1] = src[i * 4 + 1];
        img.pixels[i * 4 + 2] = src[i * 4];
        img.pixels[i * 4 + 3] = 255;
    }
    RestoreDC(dc, saved);
    for (HGDIOBJ o : table)
        if (o) DeleteObject(o);
    for (HGDIOBJ o : retired) DeleteObject(o);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return img;
}

// ---- Shape and collections ---------------------------------------------------------

class ShapeObject : public XlObject {
public:
    ShapeObject(std::shared_ptr<Sheet> sheet, std::wstring name) : mSheet(std::move(sheet)), mName(std::move(name)) {}

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> m = {{L"Left", disp::Left},
                                              {L"Top", disp::Top},
                                              {L"Width", disp::Width},
                                              {L"Height", disp::Height},
                                              {L"Name", disp::Name},
                                              {L"Delete", disp::Delete},
                                              {L"ScaleHeight", disp::ScaleHeight},
                                              {L"ScaleWidth", disp::ScaleWidth}};
        return m;
    }
    bool call(DISPID id, Call& c, _variant_t& result) override {
        auto it = std::find_if(mSheet->pictures.begin(), mSheet->pictures.end(),
                               [&](const Picture& p) { return p.name == mName; });
        if (it == mSheet->pictures.end() || mSheet->deleted) raise(L"The picture has been deleted.");
        Picture& p = *it;
        double* field = nullptr;
        switch (id) {
        case disp::Left: field = &p.left; break;
        case disp::Top: field = &p.top; break;
        case disp::Width: field = &p.width; break;
        case disp::Height: field = &p.height; break;
        case disp::Name:
            if (c.put()) {
                const std::wstring name = c.textValue();
                if (name.empty()) raise(L"A picture needs a name.");
                for (const Picture& other : mSheet->pictures)
                    if (&other != &p && sameText(other.name, name)) raise(L"The picture name is taken: " + name);
                p.name = mName = name;
            } else {
                result = _variant_t(p.name.c_str());
            }
            return true;
        case disp::Delete: mSheet->pictures.erase(it); return true;
        case disp::ScaleHeight:
        case disp::ScaleWidth: {
            // Factor, relative to the unscaled picture (else to the present size),
            // and the corner kept: 0 top-left, 1 middle, 2 bottom-right.
            const double factor = c.real(0);
            if (factor < 0) raise(L"A scale factor cannot be negative.");
            const bool original = c.has(1) && c.boolean(1);
            const long from = c.has(2) ? c.integer(2) : 0;
            if (from < 0 || from > 2) raise(L"The corner " + std::to_wstring(from) + L" is not valid.");
            const bool height = id == disp::ScaleHeight;
            double& size = height ? p.height : p.width;
            double& edge = height ? p.top : p.left;
            const double before = size;
            size = (original ? (height ? p.pixelHeight : p.pixelWidth) * 0.75 : size) * factor;
            edge -= (size - before) * from / 2.0;
            return true;
        }
        default: return false;
        }
        if (c.put()) {
            const double v = c.realValue();
            if ((id == disp::Width || id == disp::Height) && v < 0) raise(L"A picture's size cannot be negative.");
            *field = v;
        } else {
            result = _variant_t(*field);
        }
        return true;
    }

private:
    std::shared_ptr<Sheet> mSheet;
    std::wstring mName;
};

class ShapesObject : public XlObject {
public:
    ShapesObject(std::shared_ptr<AppModel> app, std::shared_ptr<Sheet> sheet, bool pictures)
        : mApp(std::move(app)), mSheet(std::move(sheet)), mPictures(pictures) {}

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> shapes = {
            {L"AddPicture", disp::AddPicture}, {L"Count", disp::Count}, {L"Item", disp::Item}};
        static const std::vector<Member> pictures = {
            {L"Insert", disp::Insert}, {L"Count", disp::Count}, {L"Item", disp::Item}};
        return mPictures ? pictures : shapes;
    }
    bool call(DISPID id, Call& c, _variant_t& result) override {
        if (mSheet->deleted) raise(L"The sheet has been deleted.");
        switch (id) {
        case disp::Count: result = _variant_t(static_cast<long>(mSheet->pictures.size())); return true;
        case disp::Item: {
            const VARIANT& which = c.arg(0);
            if (which.vt == VT_BSTR) {
                const std::wstring name = c.text(0);
                for (const Picture& p : mSheet->pictures)
                    if (sameText(p.name, name)) {
                        result = object(new ShapeObject(mSheet, p.name));
                        return true;
                    }
                raise(L"There is no picture named " + name + L".", DISP_E_BADINDEX);
            }
            const long n = c.integer(0);
            if (n < 1 || n > static_cast<long>(mSheet->pictures.size()))
                raise(L"There is no such picture.", DISP_E_BADINDEX);
            result = object(new ShapeObject(mSheet, mSheet->pictures[n - 1].name));
            return true;
        }
        case disp::AddPicture:
            if (mPictures) return false;
            add(c, 0, c.has(3) ? c.real(3) : 0.0, c.has(4) ? c.real(4) : 0.0, c.has(5) ? c.real(5) : -1.0,
                c.has(6) ? c.real(6) : -1.0, result);
            return true;
        case disp::Insert:
            if (!mPictures) return false;
            add(c, 0, 0.0, 0.0, -1.0, -1.0, result);
            return true;
        default: return false;
        }
    }

private:
    void add(const Call& c, size_t fileArg, double left, double top, double width, double height, _variant_t& result) {
        Picture p;
        loadPicture(kv::WinPath::toNative(c.text(fileArg)), p);
        p.name = L"Picture " + std::to_wstring(++mSheet->pictureCounter);
        p.left = left;
        p.top = top;
        // A size of -1 keeps the picture's own (pixels at 96 per inch).
        p.width = width < 0 ? p.pixelWidth * 0.75 : width;
        p.height = height < 0 ? p.pixelHeight * 0.75 : height;
        mSheet->pictures.push_back(p);
        result = object(new ShapeObject(mSheet, p.name));
    }
    std::shared_ptr<AppModel> mApp;
    std::shared_ptr<Sheet> mSheet;
    bool mPictures;
};

} // namespace

void loadPicture(const std::string& nativePath, Picture& out) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) raise(L"The picture file cannot be read: " + kv::fromUtf8(nativePath));
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    if (pngSize(bytes, w, h)) {
        out.png = std::move(bytes);
        out.pixelWidth = w;
        out.pixelHeight = h;
        return;
    }
    Rgba img;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') img = decodeBmp(bytes);
    else img = rasterWmf(bytes);
    out.png = encodePng(img);
    out.pixelWidth = img.width;
    out.pixelHeight = img.height;
}

IDispatch* newShapes(const std::shared_ptr<AppModel>& app, const std::shared_ptr<Sheet>& sheet, bool pictures) {
    return new ShapesObject(app, sheet, pictures);
}

} // namespace xlauto
