// Fitting columns and rows to their texts. Texts are measured with DejaVu Sans (bold for a bold
// cell) at the cell's font size, which is wider than the fonts the written workbooks name, so a
// text fitted here is whole wherever the workbook is opened. A character DejaVu Sans lacks is
// measured in the font the system's font configuration puts in its place.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>
#include <mutex>

#include "XlDispatch.h"

namespace xlauto {

namespace {

// The pieces of a word a line may end after, as spreadsheet programs break a word: after a hyphen
// that follows a character and comes before one that is no digit ("Planstein-KS" breaks there,
// "-20" and "771-2" do not).
std::vector<std::wstring> breakPieces(const std::wstring& word) {
    std::vector<std::wstring> pieces;
    size_t from = 0;
    for (size_t i = 1; i + 1 < word.size(); ++i)
        if (word[i] == L'-' && !std::iswdigit(word[i + 1])) {
            pieces.push_back(word.substr(from, i + 1 - from));
            from = i + 1;
        }
    pieces.push_back(word.substr(from));
    return pieces;
}

} // namespace

int wrappedLineCount(const std::wstring& text, const std::function<bool(const std::wstring&)>& fits) {
    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring paragraph = text.substr(start, end - start);
        std::wstring line;
        int count = 1;
        size_t p = 0;
        while (p <= paragraph.size()) {
            size_t q = paragraph.find(L' ', p);
            if (q == std::wstring::npos) q = paragraph.size();
            bool first = true;
            for (const std::wstring& piece : breakPieces(paragraph.substr(p, q - p))) {
                const std::wstring candidate = line.empty() ? piece : line + (first ? L" " : L"") + piece;
                if (!line.empty() && !fits(candidate)) {
                    ++count;
                    line = piece;
                } else {
                    line = candidate;
                }
                // A piece wider than a line goes on where it reaches the edge.
                while (line.size() > 1 && !fits(line)) {
                    size_t cut = line.size();
                    while (cut > 1 && !fits(line.substr(0, cut))) --cut;
                    line = line.substr(cut);
                    ++count;
                }
                first = false;
            }
            p = q + 1;
        }
        lines += count;
        start = end + 1;
    }
    return std::max(lines, 1);
}

namespace {

const char* const kRegularFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr double kDefaultFontSize = 11.0; // points
// Pixels a cell keeps free beside its text, and what a width read back from a file may lose
// (files keep whole pixels, the model hundredths of a character).
constexpr int kTextMargin = 3 + 2;
constexpr double kLineFactor = 1.2; // a text line is its font size and a fifth tall
constexpr double kRowPadding = 2.0; // points

// An estimate, in ems, for a character no font of the machine draws: nothing for the marks that
// sit on the letter before them and for the invisible format characters; a whole em for the wide
// characters of the East Asian scripts (ideographs, kana, hangul, full-width forms, and the
// emoji drawn like them), whose glyphs fill the em square; 0.8 for any other, the width of the
// wider letters of the alphabets DejaVu Sans does not draw (Indic, Thai, Ethiopic ...), so that
// such a text is rather too wide than cut.
double estimatedEms(unsigned long ch) {
    const auto in = [ch](unsigned long lo, unsigned long hi) { return ch >= lo && ch <= hi; };
    if (ch < 0x20 || in(0x7f, 0x9f) || in(0x300, 0x36f) || in(0x1ab0, 0x1aff) || in(0x1dc0, 0x1dff) ||
        in(0x200b, 0x200f) || in(0x2028, 0x202e) || in(0x2060, 0x2064) || in(0x20d0, 0x20ff) || in(0xfe00, 0xfe0f) ||
        in(0xfe20, 0xfe2f) || ch == 0xfeff || in(0xe0100, 0xe01ef))
        return 0.0;
    if (in(0x1100, 0x115f) || in(0x2e80, 0x303e) || in(0x3041, 0x33ff) || in(0x3400, 0x4dbf) || in(0x4e00, 0x9fff) ||
        in(0xa000, 0xa4cf) || in(0xac00, 0xd7a3) || in(0xf900, 0xfaff) || in(0xfe30, 0xfe4f) || in(0xff00, 0xff60) ||
        in(0xffe0, 0xffe6) || in(0x1f300, 0x1f64f) || in(0x1f900, 0x1f9ff) || in(0x20000, 0x3fffd))
        return 1.0;
    return 0.8;
}

class Faces {
public:
    // The advance of the text in pixels at `size` points and 96 dpi, unhinted (hinting may round a
    // glyph below its design width), rounded up; a font that cannot be read
    // answers an estimate of 0.62 of the font's pixel size a character.
    double width(const std::wstring& text, double size, bool bold) {
        std::lock_guard<std::mutex> lock(mMutex);
        const int pixels = std::max(1, static_cast<int>(std::lround(size * 96.0 / 72.0)));
        FT_Face face = this->face(bold);
        if (face == nullptr) return 0.62 * pixels * static_cast<double>(text.size());
        long advance = 0;
        for (wchar_t ch : text) {
            const auto key = std::make_tuple(bold, pixels, static_cast<unsigned long>(ch));
            auto it = mAdvances.find(key);
            if (it == mAdvances.end()) {
                long a = 0;
                if (!measure(face, static_cast<unsigned long>(ch), pixels, a))
                    a = fallbackAdvance(static_cast<unsigned long>(ch), bold, pixels);
                it = mAdvances.emplace(key, a).first;
            }
            advance += it->second;
        }
        return std::ceil(static_cast<double>(advance) / 64.0);
    }
    ~Faces() {
        for (FT_Face f : mFaces)
            if (f) FT_Done_Face(f);
        for (auto& [file, f] : mOthers)
            if (f) FT_Done_Face(f);
        for (FcFontSet* set : mFallbacks)
            if (set) FcFontSetDestroy(set);
        if (mLibrary) FT_Done_FreeType(mLibrary);
    }

private:
    FT_Face face(bool bold) {
        if (!mTried) {
            mTried = true;
            if (FT_Init_FreeType(&mLibrary) != 0) mLibrary = nullptr;
            for (int i = 0; i < 2 && mLibrary; ++i)
                if (FT_New_Face(mLibrary, i ? kBoldFace : kRegularFace, 0, &mFaces[i]) != 0) mFaces[i] = nullptr;
        }
        return mFaces[bold ? 1 : 0] ? mFaces[bold ? 1 : 0] : mFaces[0];
    }
    // The unhinted advance (1/64 pixel) of a character the face draws; false when it has none.
    static bool measure(FT_Face face, unsigned long ch, int pixels, long& advance) {
        if (FT_Get_Char_Index(face, static_cast<FT_ULong>(ch)) == 0) return false;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0 ||
            FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_NO_HINTING) != 0)
            return false;
        advance = face->glyph->advance.x;
        return true;
    }
    // A character DejaVu Sans lacks: its advance in the first font the font configuration's order
    // of substitutes for DejaVu Sans (of the cell's weight) offers with it, as a spreadsheet drawing
    // the text takes; with none, the estimate for its class.
    long fallbackAdvance(unsigned long ch, bool bold, int pixels) {
        for (FcPattern* font : fallbacks(bold)) {
            FcCharSet* charset = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch ||
                !FcCharSetHasChar(charset, static_cast<FcChar32>(ch)) ||
                FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
                continue;
            (void)FcPatternGetInteger(font, FC_INDEX, 0, &index);
            FT_Face other = open(reinterpret_cast<const char*>(file), index);
            long advance = 0;
            if (other != nullptr && measure(other, ch, pixels, advance)) return advance;
        }
        return std::lround(estimatedEms(ch) * pixels * 64.0);
    }
    std::vector<FcPattern*> fallbacks(bool bold) {
        FcFontSet*& set = mFallbacks[bold ? 1 : 0];
        if (set == nullptr && !mSorted[bold ? 1 : 0]) {
            mSorted[bold ? 1 : 0] = true;
            FcPattern* wanted = FcPatternCreate();
            (void)FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
            (void)FcPatternAddInteger(wanted, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            (void)FcPatternAddInteger(wanted, FC_SLANT, FC_SLANT_ROMAN);
            FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
            FcDefaultSubstitute(wanted);
            FcResult result = FcResultNoMatch;
            set = FcFontSort(nullptr, wanted, FcTrue, nullptr, &result);
            FcPatternDestroy(wanted);
        }
        std::vector<FcPattern*> fonts;
        for (int i = 0; set != nullptr && i < set->nfont; ++i) fonts.push_back(set->fonts[i]);
        return fonts;
    }
    FT_Face open(const std::string& file, int index) {
        const auto key = file + "#" + std::to_string(index);
        auto it = mOthers.find(key);
        if (it == mOthers.end()) {
            FT_Face f = nullptr;
            if (mLibrary == nullptr || FT_New_Face(mLibrary, file.c_str(), index, &f) != 0) f = nullptr;
            it = mOthers.emplace(key, f).first;
        }
        return it->second;
    }
    std::mutex mMutex;
    bool mTried = false;
    FT_Library mLibrary = nullptr;
    FT_Face mFaces[2] = {nullptr, nullptr};
    std::map<std::string, FT_Face> mOthers; // substitutes by file and face index
    FcFontSet* mFallbacks[2] = {nullptr, nullptr};
    bool mSorted[2] = {false, false};
    std::map<std::tuple<bool, int, unsigned long>, long> mAdvances;
};

Faces& faces() {
    static Faces f;
    return f;
}

double fontSize(const Cell& c) {
    const auto it = c.styles.find(L"Font.Size");
    return it != c.styles.end() && it->second.number > 0 ? it->second.number : kDefaultFontSize;
}

// Whether the cell lies in a merge over several columns (rows): its text has their width (height).
// The cells of `r` inside a merge across columns (for widths) or down rows (for heights), found
// once a fit: a long table holds a merge or more on each of its rows, and searching them all for
// every cell made the fit grow with the square of the table.
std::set<std::pair<int, int>> mergedCells(const Sheet& s, const Rect& r, bool rows) {
    std::set<std::pair<int, int>> cells;
    for (const Rect& m : s.merges) {
        if (rows ? m.r1 == m.r2 : m.c1 == m.c2) continue;
        if (m.r2 < r.r1 || m.r1 > r.r2 || m.c2 < r.c1 || m.c1 > r.c2) continue;
        for (int row = std::max(m.r1, r.r1); row <= std::min(m.r2, r.r2); ++row)
            for (int col = std::max(m.c1, r.c1); col <= std::min(m.c2, r.c2); ++col) cells.emplace(row, col);
    }
    return cells;
}

// Lines of `text` broken at blanks and after hyphens; a piece wider than the width goes on where it
// reaches the edge.
int lineCount(const std::wstring& text, double width, double size, bool bold) {
    Faces& f = faces();
    return wrappedLineCount(text,
                            [&](const std::wstring& line) { return f.width(line, size, bold) + kTextMargin <= width; });
}

} // namespace

void autoFit(Sheet& s, const Rect& r) {
    const bool rows = r.c1 == 1 && r.c2 == kMaxColumns;
    std::map<int, double> need; // pixels by column, or points by row
    const std::set<std::pair<int, int>> merged = mergedCells(s, r, rows);
    for (auto it = s.cells.lower_bound({r.r1, 0}); it != s.cells.end() && it->first.first <= r.r2; ++it) {
        const auto [row, col] = it->first;
        if (col < r.c1 || col > r.c2 || merged.count({row, col}) != 0) continue;
        const Cell& cell = it->second;
        const std::wstring text = displayText(currentValue(s, row, col), cell.format);
        if (text.empty()) continue;
        const double size = fontSize(cell);
        const bool wraps = wrapsText(cell);
        if (rows) {
            if (!wraps) continue;
            const double width = std::round(s.columnWidth(col) * 7.0 + 5.0);
            const double points = lineCount(text, width, size, cell.bold) * size * kLineFactor + kRowPadding;
            need[row] = std::max(need[row], points);
        } else if (!wraps) {
            need[col] = std::max(need[col], faces().width(text, size, cell.bold) + kTextMargin);
        }
    }
    for (const auto& [line, size] : need) {
        if (rows) {
            s.rowHeights[line] = std::min(409.0, std::max(s.rowHeight(line), std::ceil(size * 4.0) / 4.0));
        } else {
            // A column of w characters is round(7w + 5) pixels; hundredths rounded up.
            const double chars = std::ceil((size - 5.0) / 7.0 * 100.0) / 100.0;
            s.columnWidths[line] = std::clamp(chars, 0.0, 255.0);
        }
    }
}

} // namespace xlauto
