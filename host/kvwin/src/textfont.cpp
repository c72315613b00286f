// The text font through FreeType: one face for the process, glyphs rendered
// once per pixel size and kept (up to 64 MB of ink).
#include "textfont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "kvwin/headless.h"

namespace kvwin::detail {
namespace {

// Text cells up to this height keep their glyphs once rendered; taller ones render each glyph
// as it is drawn (and cells taller than kMaxTextCell are not drawn).
constexpr int kCachedCell = 128;

// A glyph's ink, one byte a pixel, placed by its offset from the pen on the base line.
struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<unsigned char> ink;
};

class TextFont {
public:
    static TextFont& instance() {
        static TextFont font;
        return font;
    }
    bool ready() const { return mFace != nullptr; }
    // The pixels per em for a cell of `height`: the face's ascent and descent
    // fill the cell, less where hinting lifts an accent above the ascent, so that
    // every Latin-1 letter, the euro sign and the quotes keep inside the cell.
    int emPixels(int height) {
        auto known = mEmOf.find(height);
        if (known != mEmOf.end()) return known->second;
        // Above the cached sizes the fit is scaled from the largest cached one: checking every
        // letter at such a size would render (and keep) hundreds of glyphs of megabytes each.
        if (height > kCachedCell) {
            const int em = std::max(
                1, static_cast<int>(std::lround(emPixels(kCachedCell) * static_cast<double>(height) / kCachedCell)));
            mEmOf[height] = em;
            return em;
        }
        const double span = static_cast<double>(mFace->ascender - mFace->descender);
        int em = std::max(1, static_cast<int>(std::lround(height * mFace->units_per_EM / span)));
        const int baseline = (height * 8 + 5) / 10;
        while (em > 1 && !fitsCell(em, height, baseline)) --em;
        mEmOf[height] = em;
        return em;
    }
    // Whether glyphs of `em` are kept once rendered (those of cells up to kCachedCell).
    bool cached(int em) { return em <= emPixels(kCachedCell); }
    const Glyph& glyph(int em, wchar_t c) {
        auto key = std::make_pair(em, static_cast<unsigned long>(c));
        auto it = mGlyphs.find(key);
        if (it != mGlyphs.end()) return it->second;
        Glyph g = render(em, c);
        // The kept glyphs stay within a budget: past it they are let go and rendered again when
        // asked (a caller uses a glyph before it asks for the next), so that text of many sizes
        // (a metafile's fonts) does not grow the process without end.
        if (mInkBytes + g.ink.size() > kKeptInkBytes) {
            mGlyphs.clear();
            mInkBytes = 0;
        }
        mInkBytes += g.ink.size();
        return mGlyphs.emplace(key, std::move(g)).first->second;
    }
    Glyph render(int em, wchar_t c) {
        Glyph g;
        if (FT_Set_Pixel_Sizes(mFace, 0, static_cast<FT_UInt>(em)) == 0 &&
            FT_Load_Char(mFace, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
            const FT_GlyphSlot slot = mFace->glyph;
            const FT_Bitmap& b = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(b.width);
            g.rows = static_cast<int>(b.rows);
            g.advance = static_cast<int>(slot->advance.x >> 6);
            g.ink.assign(static_cast<size_t>(g.width) * g.rows, 0);
            for (int y = 0; y < g.rows; ++y) {
                const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
                for (int x = 0; x < g.width; ++x) {
                    const bool on =
                        b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) != 0 : row[x] >= 128;
                    g.ink[static_cast<size_t>(y) * g.width + x] = on ? 1 : 0;
                }
            }
        }
        return g;
    }
    std::mutex& mutex() { return mMutex; }

private:
    bool fitsCell(int em, int height, int baseline) {
        static const std::wstring kept = L"\u20AC\u201A\u201E\u2018\u2019\u201C\u201D";
        auto fits = [&](wchar_t c) {
            const Glyph& g = glyph(em, c);
            return g.rows == 0 || (baseline - g.top >= 0 && baseline - g.top + g.rows <= height);
        };
        for (wchar_t c = 0x21; c <= 0xFF; ++c)
            if ((c < 0x7F || c > 0xA0) && !fits(c)) return false;
        for (wchar_t c : kept)
            if (!fits(c)) return false;
        return true;
    }

    TextFont() {
        if (FT_Init_FreeType(&mLibrary) != 0) {
            std::fprintf(stderr, "kvwin: FreeType could not start: text is not drawn\n");
            mLibrary = nullptr;
            return;
        }
        if (FT_New_Face(mLibrary, kTextFontFile, 0, &mFace) != 0) {
            std::fprintf(stderr,
                         "kvwin: the text font %s is missing or unreadable (Debian package fonts-dejavu-core): "
                         "text is not drawn\n",
                         kTextFontFile);
            mFace = nullptr;
        }
    }
    ~TextFont() {
        if (mFace) FT_Done_Face(mFace);
        if (mLibrary) FT_Done_FreeType(mLibrary);
    }
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
    static constexpr size_t kKeptInkBytes = size_t{64} << 20;
    std::map<std::pair<int, unsigned long>, Glyph> mGlyphs;
    size_t mInkBytes = 0; // the ink of the kept glyphs
    std::map<int, int> mEmOf;
    std::mutex mMutex;
};

} // namespace

bool drawFontText(const std::wstring& text, int height, const std::function<void(int, int)>& dot) {
    height = std::abs(height);
    TextFont& font = TextFont::instance();
    if (!font.ready()) return false;
    // No picture holds text taller than this; a damaged metafile asking for more draws none
    // rather than rendering glyphs of hundreds of megabytes.
    if (height == 0 || height > kMaxTextCell) return true;
    std::lock_guard<std::mutex> lock(font.mutex());
    const int em = font.emPixels(height);
    const bool keep = font.cached(em);
    const int baseline = (height * 8 + 5) / 10;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L' ' || c == L'\t') continue;
        const int x0 = kvwin::textWidth(text.substr(0, i), height);
        const int x1 = kvwin::textWidth(text.substr(0, i + 1), height);
        Glyph once;
        const Glyph& g = keep ? font.glyph(em, c) : (once = font.render(em, c));
        const int penX = x0 + (x1 - x0 - g.advance) / 2;
        for (int y = 0; y < g.rows; ++y) {
            const int py = baseline - g.top + y;
            if (py < 0 || py >= height) continue;
            for (int x = 0; x < g.width; ++x) {
                const int px = penX + g.left + x;
                if (px < x0 || px >= x1 || !g.ink[static_cast<size_t>(y) * g.width + x]) continue;
                dot(px, py);
            }
        }
    }
    return true;
}

} // namespace kvwin::detail

namespace kvwin {

int textFontEmPixels(int height) {
    height = std::abs(height);
    detail::TextFont& font = detail::TextFont::instance();
    if (!font.ready() || height == 0) return 0;
    std::lock_guard<std::mutex> lock(font.mutex());
    return font.emPixels(height);
}

} // namespace kvwin
