// Pixel images: PNG through libpng, BMP (32-bit, packed header fields) by
// hand. Files are written to a temporary name and renamed into place.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "user_internal.h"

namespace kvwin {

COLORREF Image::colorAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    return detail::colorOf(at(x, y));
}

int Image::countColor(const RECT& rect, COLORREF color) const {
    uint32_t want = detail::pixelOf(color) & 0x00FFFFFFu;
    int n = 0;
    for (int y = std::max<int>(0, rect.top); y < std::min<int>(height, rect.bottom); ++y)
        for (int x = std::max<int>(0, rect.left); x < std::min<int>(width, rect.right); ++x)
            if ((at(x, y) & 0x00FFFFFFu) == want) ++n;
    return n;
}

bool Image::operator==(const Image& o) const {
    if (width != o.width || height != o.height || pixels.size() != o.pixels.size()) return false;
    for (size_t i = 0; i < pixels.size(); ++i)
        if ((pixels[i] & 0x00FFFFFFu) != (o.pixels[i] & 0x00FFFFFFu)) return false;
    return true;
}

const wchar_t* imageStatusText(ImageStatus s) {
    switch (s) {
    case ImageStatus::Ok: return L"ok";
    case ImageStatus::CannotOpen: return L"the file cannot be opened";
    case ImageStatus::CannotWrite: return L"the file cannot be written";
    case ImageStatus::BadFormat: return L"the file is not a readable image";
    }
    return L"unknown";
}

namespace {

// Writes through a temporary file; the target appears only when complete.
template <typename Writer>
ImageStatus writeAtomically(const std::string& path, Writer write) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return ImageStatus::CannotWrite;
    bool ok = write(f);
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return ImageStatus::CannotWrite;
    }
    return ImageStatus::Ok;
}

void put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
uint32_t get32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
unsigned get16(const unsigned char* p) { return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8); }

// libpng reports through these: errors end the read or write, warnings are dropped.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

} // namespace

ImageStatus savePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        return ImageStatus::BadFormat;
    return writeAtomically(path, [&](FILE* f) {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
        if (!png) return false;
        png_infop info = png_create_info_struct(png);
        if (!info) {
            png_destroy_write_struct(&png, nullptr);
            return false;
        }
        std::vector<unsigned char> row(static_cast<size_t>(image.width) * 3);
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                uint32_t p = image.at(x, y);
                row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>((p >> 16) & 0xFF);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>((p >> 8) & 0xFF);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(p & 0xFF);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return true;
    });
}

ImageStatus loadPng(const std::string& path, Image& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return ImageStatus::CannotOpen;
    unsigned char sig[8] = {};
    if (std::fread(sig, 1, 8, f) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        std::fclose(f);
        return ImageStatus::BadFormat;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return ImageStatus::BadFormat;
    }
    // What the reading fills lives behind a pointer made before setjmp: a libpng error jumps
    // back past the reading code, and only objects it does not change are sound after the jump
    // (the pointer is; what it points to is freed with it).
    struct Buffers {
        Image img;
        std::vector<unsigned char> row;
    };
    const std::unique_ptr<Buffers> buffers = std::make_unique<Buffers>();
    Image& img = buffers->img;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return ImageStatus::BadFormat;
    }
    png_init_io(png, f);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || static_cast<uint64_t>(w) * h > (1u << 28)) png_error(png, "size");
    // Everything becomes 8-bit RGBA; a file without alpha (no alpha channel, no
    // transparency chunk) keeps alpha 0, as a picture without alpha does.
    const bool fileHasAlpha =
        (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    std::vector<unsigned char>& row = buffers->row;
    row.resize(static_cast<size_t>(w) * 4);
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    img.pixels.resize(static_cast<size_t>(w) * h);
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (png_uint_32 x = 0; x < w; ++x) {
            const unsigned char* p = &row[static_cast<size_t>(x) * 4];
            img.pixels[static_cast<size_t>(y) * w + x] = (fileHasAlpha ? static_cast<uint32_t>(p[3]) << 24 : 0u) |
                                                         (static_cast<uint32_t>(p[0]) << 16) |
                                                         (static_cast<uint32_t>(p[1]) << 8) | p[2];
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    out = std::move(img);
    return ImageStatus::Ok;
}

ImageStatus saveBmp(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        return ImageStatus::BadFormat;
    std::vector<unsigned char> b;
    uint32_t dataSize = static_cast<uint32_t>(image.width) * static_cast<uint32_t>(image.height) * 4;
    b.push_back('B');
    b.push_back('M');
    put32(b, 54 + dataSize);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(image.width));
    put32(b, static_cast<uint32_t>(image.height)); // bottom-up rows
    put16(b, 1);
    put16(b, 32);
    put32(b, BI_RGB);
    put32(b, dataSize);
    put32(b, 3780);
    put32(b, 3780);
    put32(b, 0);
    put32(b, 0);
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x)
            put32(b, image.at(x, y) | 0xFF000000u); // the files stay as they were: opaque
    return writeAtomically(path, [&](FILE* f) { return std::fwrite(b.data(), 1, b.size(), f) == b.size(); });
}

ImageStatus loadBmp(const std::string& path, Image& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return ImageStatus::CannotOpen;
    std::vector<unsigned char> b;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
    std::fclose(f);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return ImageStatus::BadFormat;
    uint32_t offset = get32(&b[10]);
    int32_t w = static_cast<int32_t>(get32(&b[18])), h = static_cast<int32_t>(get32(&b[22]));
    unsigned bits = get16(&b[28]);
    uint32_t compression = get32(&b[30]);
    if (w <= 0 || h == 0 || (bits != 32 && bits != 24) || (compression != BI_RGB && compression != BI_BITFIELDS))
        return ImageStatus::BadFormat;
    int64_t ah = h < 0 ? -static_cast<int64_t>(h) : h;
    if (static_cast<int64_t>(w) * ah > (1 << 28)) return ImageStatus::BadFormat;
    size_t stride =
        bits == 32 ? static_cast<size_t>(w) * 4 : (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
    if (offset > b.size() || b.size() - offset < stride * static_cast<size_t>(ah)) return ImageStatus::BadFormat;
    Image img;
    img.width = w;
    img.height = static_cast<int>(ah);
    img.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(ah));
    for (int64_t y = 0; y < ah; ++y) {
        int64_t row = h < 0 ? y : ah - 1 - y;
        const unsigned char* p = &b[offset + static_cast<size_t>(row) * stride];
        for (int x = 0; x < w; ++x) {
            const unsigned char* q = p + static_cast<size_t>(x) * (bits / 8);
            // A 24-bit file has no alpha (0); a 32-bit one keeps the alpha byte it stores.
            const uint32_t alpha = bits == 32 ? static_cast<uint32_t>(q[3]) << 24 : 0u;
            img.pixels[static_cast<size_t>(y) * w + x] =
                alpha | (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
        }
    }
    out = std::move(img);
    return ImageStatus::Ok;
}

} // namespace kvwin
