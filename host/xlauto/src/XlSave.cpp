// Saving a workbook as .xlsx (libxlsxwriter) and its canonical text dump.
#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "XlDispatch.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbAtomicFile.h"

namespace xlauto {

namespace {

uint8_t borderStyle(const Edge& e) {
    if (e.style == kLineNone) return LXW_BORDER_NONE;
    if (e.style == -4119) return LXW_BORDER_DOUBLE;
    if (e.style == -4115) return e.weight == kWeightMedium ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    if (e.style == -4118) return LXW_BORDER_DOTTED;
    switch (e.weight) {
    case kWeightHairline: return LXW_BORDER_HAIR;
    case kWeightMedium: return LXW_BORDER_MEDIUM;
    case kWeightThick: return LXW_BORDER_THICK;
    default: return LXW_BORDER_THIN;
    }
}

// One format object per distinct look of a cell.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : mBook(book) {}
    lxw_format* of(const Cell& c) {
        const bool wrap = wrapsText(c);
        const auto key =
            std::make_tuple(c.format, c.bold, c.align, borderStyle(c.edges[kLeft]), borderStyle(c.edges[kTop]),
                            borderStyle(c.edges[kBottom]), borderStyle(c.edges[kRight]), wrap);
        if (std::get<0>(key).empty() && !c.bold && c.align == kAlignGeneral && std::get<3>(key) == 0 &&
            std::get<4>(key) == 0 && std::get<5>(key) == 0 && std::get<6>(key) == 0 && !wrap)
            return nullptr;
        auto it = mFormats.find(key);
        if (it != mFormats.end()) return it->second;
        lxw_format* f = workbook_add_format(mBook);
        if (!c.format.empty()) format_set_num_format(f, kv::toUtf8(c.format).c_str());
        if (c.bold) format_set_bold(f);
        if (c.align == kAlignLeft) format_set_align(f, LXW_ALIGN_LEFT);
        else if (c.align == kAlignRight) format_set_align(f, LXW_ALIGN_RIGHT);
        else if (c.align == kAlignCenter) format_set_align(f, LXW_ALIGN_CENTER);
        format_set_left(f, std::get<3>(key));
        format_set_top(f, std::get<4>(key));
        format_set_bottom(f, std::get<5>(key));
        format_set_right(f, std::get<6>(key));
        if (wrap) {
            format_set_text_wrap(f);
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        }
        mFormats[key] = f;
        return f;
    }

private:
    lxw_workbook* mBook;
    std::map<std::tuple<std::wstring, bool, short, uint8_t, uint8_t, uint8_t, uint8_t, bool>, lxw_format*> mFormats;
};

// The lines a wrapped text takes in a column of `width` characters, broken as AutoFit breaks it,
// a character counted one and a half digits wide, so that the lines a spreadsheet program breaks
// the text into, in any of the fonts it may print with, fit the height the row gets.
int wrappedLines(const std::wstring& text, double width) {
    const double room = std::max(1.0, width / 1.5);
    return wrappedLineCount(text,
                            [room](const std::wstring& line) { return static_cast<double>(line.size()) <= room; });
}

// The height of each row without one of its own that holds a wrapped text longer than its
// column: as many lines of the default height as the text takes.
std::map<int, double> wrappedRowHeights(const Sheet& s) {
    std::map<int, double> heights;
    for (const auto& [key, c] : s.cells) {
        if (!wrapsText(c) || c.value.kind != CellValue::Text || s.rowHeights.find(key.first) != s.rowHeights.end())
            continue;
        double width = 0.0;
        int last = key.second;
        for (const Rect& m : s.merges)
            if (m.r1 == key.first && m.c1 == key.second) last = m.c2;
        for (int col = key.second; col <= last; ++col) {
            const auto w = s.columnWidths.find(col);
            width += w != s.columnWidths.end() ? w->second : kDefaultColumnWidth;
        }
        const int lines = wrappedLines(c.value.text, width);
        if (lines > 1) heights[key.first] = std::max(heights[key.first], lines * kDefaultRowHeight);
    }
    return heights;
}

void check(lxw_error e, const std::wstring& what) {
    if (e != LXW_NO_ERROR) raise(what + L": " + kv::fromUtf8(lxw_strerror(e)));
}

// The pixel position of a point offset, as a cell and the offset inside it.
void anchor(const Sheet& s, double leftPt, double topPt, int& row, int& col, int& dx, int& dy) {
    double x = leftPt / 0.75;
    col = 1;
    while (col < kMaxColumns && s.columnPoints(col) / 0.75 <= x) x -= s.columnPoints(col) / 0.75, ++col;
    // The row from the running sums of the heights, not by walking the rows above it; a
    // picture at the top of a row lies in that row.
    double y = 0.0;
    s.rowHeights.rowAt(topPt, row, y);
    y /= 0.75;
    dx = static_cast<int>(std::lround(x));
    dy = static_cast<int>(std::lround(y));
}

// A number cell is written with the 15 significant digits the spreadsheet keeps
// of a number: the last bits of a computed double (29.25999999999999 for 29.26)
// would otherwise reach every program that reads the file.
double written(double v) {
    if (!std::isfinite(v) || v == 0.0) return v;
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v);
    return std::strtod(text, nullptr);
}

// A sheet part with every number of a number cell (no type, or type "n") as the
// shortest text that reads back as the same double: the library prints 16 digits,
// so that 85.49 reached the file as 85.48999999999999. Texts, shared-string
// indexes, booleans and formula strings stay as they are.
std::string shortestNumbers(const std::string& xml) {
    std::string out;
    out.reserve(xml.size());
    size_t at = 0;
    for (size_t c = xml.find("<c ", at); c != std::string::npos; c = xml.find("<c ", at)) {
        const size_t tagEnd = xml.find('>', c);
        if (tagEnd == std::string::npos) break;
        out.append(xml, at, tagEnd + 1 - at);
        at = tagEnd + 1;
        if (xml[tagEnd - 1] == '/') continue;
        const std::string tag = xml.substr(c, tagEnd - c);
        const size_t type = tag.find(" t=\"");
        if (type != std::string::npos && tag.compare(type, 7, " t=\"n\"") != 0) continue;
        const size_t close = xml.find("</c>", at);
        const size_t v = xml.find("<v>", at);
        if (close == std::string::npos || v == std::string::npos || v > close) continue;
        const size_t vEnd = xml.find("</v>", v);
        if (vEnd == std::string::npos || vEnd > close) continue;
        const char* first = xml.data() + v + 3;
        const char* last = xml.data() + vEnd;
        double d = 0.0;
        const auto parsed = std::from_chars(first, last, d);
        out.append(xml, at, v + 3 - at);
        char text[32];
        const auto printed = std::to_chars(text, text + sizeof text, d);
        if (parsed.ec == std::errc() && parsed.ptr == last && std::isfinite(d) && printed.ec == std::errc())
            out.append(text, printed.ptr);
        else out.append(first, last);
        at = vEnd;
    }
    out.append(xml, at, std::string::npos);
    return out;
}

// Writes the package again with its sheet parts' numbers in their shortest form;
// false when it cannot be read or written whole.
bool writeShortestNumbers(const std::string& nativePath) {
    std::vector<PackageMember> members;
    if (!readPackage(nativePath, members)) return false;
    zipFile zip = zipOpen64(nativePath.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool ok = true;
    for (PackageMember& m : members) {
        if (m.name.rfind("xl/worksheets/sheet", 0) == 0) m.bytes = shortestNumbers(m.bytes);
        zip_fileinfo info{};
        info.dosDate = m.dosDate;
        ok = zipOpenNewFileInZip64(zip, m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
             zipWriteInFileInZip(zip, m.bytes.data(), static_cast<unsigned>(m.bytes.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok) break;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace

void writeXlsx(Workbook& book, const std::string& nativePath) {
    // Written beside the path under a name of this save and put in place only
    // when the whole package reads back: the library does not report every
    // failed write of its own temporary files (a full temporary folder cuts a
    // sheet), so the package is checked, not trusted.
    kvdb::FileReplacement replacement(nativePath);
    // The reason is the one the replacement's first step recorded (missing folder, no right ...).
    if (replacement.begin() != Korv::eOk)
        raise(L"The workbook cannot be written: " + kv::fromUtf8(nativePath) + L": " +
              kv::writeFailureReason(kv::lastWriteError()));
    const std::string temporary = replacement.temporaryPath();
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(temporary.c_str(), &options);
    if (wb == nullptr) raise(L"The workbook cannot be written: " + kv::fromUtf8(nativePath));
    Formats formats(wb);
    try {
        for (auto& sheetPtr : book.sheets) {
            Sheet& s = *sheetPtr;
            recalculate(s);
            lxw_worksheet* ws = workbook_add_worksheet(wb, kv::toUtf8(s.name).c_str());
            if (ws == nullptr) raise(L"The sheet cannot be written: " + s.name);
            if (!s.visible) worksheet_hide(ws);
            for (const auto& [c, w] : s.columnWidths)
                check(
                    worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1), w, nullptr),
                    L"column width");
            for (const auto& [r, h] : s.rowHeights)
                check(worksheet_set_row(ws, static_cast<lxw_row_t>(r - 1), h, nullptr), L"row height");
            for (const auto& [r, h] : wrappedRowHeights(s))
                check(worksheet_set_row(ws, static_cast<lxw_row_t>(r - 1), h, nullptr), L"row height");
            for (const Rect& m : s.merges) {
                const Cell* first = s.find(m.r1, m.c1);
                check(worksheet_merge_range(ws, static_cast<lxw_row_t>(m.r1 - 1), static_cast<lxw_col_t>(m.c1 - 1),
                                            static_cast<lxw_row_t>(m.r2 - 1), static_cast<lxw_col_t>(m.c2 - 1), "",
                                            first ? formats.of(*first) : nullptr),
                      L"merge");
            }
            for (const auto& [key, c] : s.cells) {
                const lxw_row_t r = static_cast<lxw_row_t>(key.first - 1);
                const lxw_col_t col = static_cast<lxw_col_t>(key.second - 1);
                lxw_format* f = formats.of(c);
                lxw_error e = LXW_NO_ERROR;
                if (!c.formula.empty()) {
                    const std::string formula = kv::toUtf8(c.formula.substr(1));
                    if (c.value.kind == CellValue::Number)
                        e = worksheet_write_formula_num(ws, r, col, formula.c_str(), f, written(c.value.number));
                    else if (c.value.kind == CellValue::Text || c.value.kind == CellValue::Error)
                        e = worksheet_write_formula_str(ws, r, col, formula.c_str(), f,
                                                        kv::toUtf8(c.value.text).c_str());
                    else e = worksheet_write_formula(ws, r, col, formula.c_str(), f);
                } else {
                    switch (c.value.kind) {
                    case CellValue::Number: e = worksheet_write_number(ws, r, col, written(c.value.number), f); break;
                    case CellValue::Text:
                        e = worksheet_write_string(ws, r, col, kv::toUtf8(c.value.text).c_str(), f);
                        break;
                    case CellValue::Bool: e = worksheet_write_boolean(ws, r, col, c.value.number != 0.0, f); break;
                    case CellValue::Error:
                        e = worksheet_write_string(ws, r, col, kv::toUtf8(c.value.text).c_str(), f);
                        break;
                    case CellValue::Empty:
                        if (f) e = worksheet_write_blank(ws, r, col, f);
                        break;
                    }
                }
                check(e, L"cell " + cellName(key.first, key.second));
                if (!c.comment.empty())
                    check(worksheet_write_comment(ws, r, col, kv::toUtf8(c.comment).c_str()), L"comment");
            }
            for (const Picture& p : s.pictures) {
                int row, col, dx, dy;
                anchor(s, p.left, p.top, row, col, dx, dy);
                lxw_image_options io{};
                io.x_offset = dx;
                io.y_offset = dy;
                io.x_scale = p.pixelWidth > 0 ? p.width / 0.75 / p.pixelWidth : 1.0;
                io.y_scale = p.pixelHeight > 0 ? p.height / 0.75 / p.pixelHeight : 1.0;
                check(worksheet_insert_image_buffer_opt(ws, static_cast<lxw_row_t>(row - 1),
                                                        static_cast<lxw_col_t>(col - 1), p.png.data(), p.png.size(),
                                                        &io),
                      L"picture");
            }
            const PageSetup& page = s.page;
            if (page.hasPrintArea)
                check(worksheet_print_area(ws, static_cast<lxw_row_t>(page.printArea.r1 - 1),
                                           static_cast<lxw_col_t>(page.printArea.c1 - 1),
                                           static_cast<lxw_row_t>(page.printArea.r2 - 1),
                                           static_cast<lxw_col_t>(page.printArea.c2 - 1)),
                      L"print area");
            if (page.titleRow1 > 0)
                check(worksheet_repeat_rows(ws, static_cast<lxw_row_t>(page.titleRow1 - 1),
                                            static_cast<lxw_row_t>(page.titleRow2 - 1)),
                      L"print titles");
            if (page.landscape) worksheet_set_landscape(ws);
            if (page.paperSize > 0) worksheet_set_paper(ws, static_cast<uint8_t>(page.paperSize));
            if (page.fitToPages)
                worksheet_fit_to_pages(ws, static_cast<uint16_t>(page.pagesWide),
                                       static_cast<uint16_t>(page.pagesTall));
        }
    } catch (...) {
        // Close without a file: nothing half-written remains (the replacement
        // removes its temporary file).
        workbook_close(wb);
        throw;
    }
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR)
        raise(L"The workbook cannot be written: " + kv::fromUtf8(nativePath) + L": " + kv::fromUtf8(lxw_strerror(e)));
    if (!writeShortestNumbers(temporary) || !packageIsWhole(temporary))
        raise(L"The workbook cannot be written: " + kv::fromUtf8(nativePath) + L": the written file is incomplete");
    if (replacement.commit() != Korv::eOk) raise(L"The workbook cannot be written: " + kv::fromUtf8(nativePath));
}

namespace {

std::wstring size(double v) {
    wchar_t b[32];
    std::swprintf(b, 32, L"%g", v);
    return b;
}

std::wstring alignText(short a) {
    switch (a) {
    case kAlignLeft: return L" left";
    case kAlignRight: return L" right";
    case kAlignCenter: return L" center";
    default: return std::wstring();
    }
}

std::wstring edgeText(const Edge& e) { return std::to_wstring(e.style) + L"/" + std::to_wstring(e.weight); }

std::wstring quoted(const std::wstring& s) {
    std::wstring out = L"\"";
    for (wchar_t c : s) {
        if (c == L'"' || c == L'\\') out += L'\\';
        if (c == L'\n') {
            out += L"\\n";
            continue;
        }
        out += c;
    }
    return out + L"\"";
}

} // namespace

std::wstring dumpWorkbook(Workbook& book) {
    std::wstring out = L"workbook " + book.name + L"\n";
    for (auto& sheetPtr : book.sheets) {
        Sheet& s = *sheetPtr;
        recalculate(s);
        out += L"sheet " + s.name + (s.visible ? L"" : L" hidden") + L"\n";
        for (const auto& [c, w] : s.columnWidths) out += s.name + L"!" + columnName(c) + L" width " + size(w) + L"\n";
        for (const auto& [r, h] : s.rowHeights)
            out += s.name + L"!" + std::to_wstring(r) + L" height " + size(h) + L"\n";
        for (const Rect& m : s.merges) out += s.name + L"!" + rectName(m) + L" merged\n";
        for (const auto& [key, c] : s.cells) {
            if (c.blank()) continue;
            std::wstring line = s.name + L"!" + cellName(key.first, key.second) + L" =";
            if (c.value.kind == CellValue::Text) line += L" " + quoted(c.value.text);
            else if (c.value.kind != CellValue::Empty) line += L" " + displayText(c.value, c.format);
            if (!c.formula.empty()) line += L" {" + c.formula + L"}";
            if (!c.format.empty()) line += L" [" + c.format + L"]";
            if (c.bold) line += L" bold";
            line += alignText(c.align);
            static const wchar_t* const sides[4] = {L"L", L"T", L"B", L"R"};
            for (int i = 0; i < 4; ++i)
                if (c.edges[i].style != kLineNone) line += L" " + std::wstring(sides[i]) + edgeText(c.edges[i]);
            if (!c.comment.empty()) line += L" note " + quoted(c.comment);
            out += line + L"\n";
        }
        for (const Picture& p : s.pictures) {
            int row, col, dx, dy;
            anchor(s, p.left, p.top, row, col, dx, dy);
            out += s.name + L"!" + cellName(row, col) + L" picture " + quoted(p.name) + L" at " + size(p.left) + L"," +
                   size(p.top) + L" size " + size(p.width) + L"x" + size(p.height) + L" (" +
                   std::to_wstring(p.pixelWidth) + L"x" + std::to_wstring(p.pixelHeight) + L" px) offset " +
                   std::to_wstring(dx) + L"," + std::to_wstring(dy) + L" px\n";
        }
    }
    return out;
}

} // namespace xlauto
