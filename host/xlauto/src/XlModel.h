#pragma once
// The spreadsheet application's data: workbooks, sheets, cells with value,
// formula and cached result, formats, borders, comments, merges, sizes and
// pictures. Everything is stored invariantly ("." decimals, "," separators);
// the automation layer converts from and to the caller's locale.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kvcom/oleauto.h"

namespace xlauto {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr double kDefaultColumnWidth = 8.43; // characters
constexpr double kDefaultRowHeight = 15.0;   // points

// Spreadsheet constants.
constexpr short kLineNone = -4142;
constexpr short kLineContinuous = 1;
constexpr short kWeightHairline = 1;
constexpr short kWeightThin = 2;
constexpr short kWeightMedium = -4138;
constexpr short kWeightThick = 4;
constexpr short kAlignGeneral = 1;
constexpr short kAlignLeft = -4131;
constexpr short kAlignCenter = -4108;
constexpr short kAlignRight = -4152;

// A failure raised to the caller as an automation error.
struct XlError {
    HRESULT code;
    std::wstring description;
};
// The code the application raises for nearly every failed member.
#define XL_E_FAILED KV_HR(0x800A03EC)
[[noreturn]] void raise(const std::wstring& description, HRESULT code = XL_E_FAILED);
std::wstring lowered(const std::wstring& s);
bool sameText(const std::wstring& a, const std::wstring& b); // ignoring case

struct CellValue {
    enum Kind { Empty, Number, Text, Bool, Error } kind = Empty;
    double number = 0.0;
    std::wstring text; // Text; for Error the error's text ("#REF!")
    static CellValue num(double v) {
        CellValue c;
        c.kind = Number;
        c.number = v;
        return c;
    }
    static CellValue str(std::wstring t) {
        CellValue c;
        c.kind = Text;
        c.text = std::move(t);
        return c;
    }
    static CellValue err(std::wstring t) {
        CellValue c;
        c.kind = Error;
        c.text = std::move(t);
        return c;
    }
    bool operator==(const CellValue& o) const { return kind == o.kind && number == o.number && text == o.text; }
};

struct Edge {
    short style = kLineNone;
    short weight = kWeightThin;
    bool operator==(const Edge& o) const { return style == o.style && (style == kLineNone || weight == o.weight); }
};
enum EdgeIndex { kLeft = 0, kTop = 1, kBottom = 2, kRight = 3 };

struct Cell {
    CellValue value;      // the constant, or the cached result of the formula
    std::wstring formula; // invariant, with its leading "="; empty for a constant
    std::wstring format;  // invariant number format; empty is "General"
    short align = kAlignGeneral;
    bool bold = false;
    Edge edges[4];
    std::wstring comment;
    // The formatting members without a field of their own ("Font.Italic",
    // "Interior.Color", "Range.ShrinkToFit" ...); absent means the default.
    std::map<std::wstring, CellValue> styles;
    bool blank() const; // no content and no formatting at all
};

// The style key of a cell whose text wraps within its column's width.
inline const std::wstring kWrapTextStyle = L"Range.WrapText";
inline bool wrapsText(const Cell& c) {
    const auto it = c.styles.find(kWrapTextStyle);
    return it != c.styles.end() && it->second.number != 0.0;
}

// Inclusive, 1-based.
struct Rect {
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
    bool contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
    bool single() const { return r1 == r2 && c1 == c2; }
    bool operator==(const Rect& o) const { return r1 == o.r1 && c1 == o.c1 && r2 == o.r2 && c2 == o.c2; }
};

struct Picture {
    std::wstring name;
    std::vector<unsigned char> png; // the picture as PNG
    int pixelWidth = 0, pixelHeight = 0;
    double left = 0, top = 0, width = 0, height = 0; // points
};

// Row heights in points by row (a row of the default height needs none), with the running sums
// of the heights' differences from the default kept beside them. Any
// change, or a non-const access that could make one, lets go of the sums; the next question
// about a row's top makes them again, once, for all rows.
class RowHeights {
public:
    using Map = std::map<int, double>;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    double& operator[](int r) { return edit()[r]; }
    const_iterator find(int r) const { return map_.find(r); }
    const_iterator lower_bound(int r) const { return map_.lower_bound(r); }
    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }
    iterator begin() { return edit().begin(); }
    iterator end() { return edit().end(); }
    size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }
    size_t erase(int r) { return edit().erase(r); }
    void clear() { edit().clear(); }
    void swap(RowHeights& other) { edit().swap(other.edit()); }

    // Points above row r beyond r − 1 rows of the default height.
    double extraAbove(int r) const;
    // The row that holds the point offset y from the top (the last row whose top is at most y,
    // rows of no height skipped, at most the last row) and how far into it y lies.
    void rowAt(double y, int& row, double& rest) const;

private:
    Map& edit() {
        stale_ = true;
        return map_;
    }
    void sum() const;
    Map map_;
    mutable bool stale_ = false;
    mutable std::vector<int> rows_;      // the rows with a height of their own, in order
    mutable std::vector<double> points_; // points above rows_[k] beyond the default heights
};

// How a sheet prints: the range printed (none: the used range), the paper's
// orientation and the pages it is scaled to (0 pages tall: as many as the rows need).
struct PageSetup {
    bool hasPrintArea = false;
    Rect printArea;
    bool landscape = false;
    bool fitToPages = false; // false: printed at 100 %
    int pagesWide = 1, pagesTall = 1;
    int paperSize = 0; // the spreadsheet's paper code (9 A4, 1 Letter); 0: the printer's default
    // The rows printed at the top of every page (the form's header); 0: none.
    int titleRow1 = 0, titleRow2 = 0;
    bool operator==(const PageSetup& o) const {
        return hasPrintArea == o.hasPrintArea && (!hasPrintArea || printArea == o.printArea) &&
               titleRow1 == o.titleRow1 && titleRow2 == o.titleRow2 && landscape == o.landscape &&
               fitToPages == o.fitToPages && paperSize == o.paperSize &&
               (!fitToPages || (pagesWide == o.pagesWide && pagesTall == o.pagesTall));
    }
};

class Sheet {
public:
    explicit Sheet(std::wstring name) : name(std::move(name)) {}
    std::wstring name;
    bool visible = true;
    bool deleted = false;
    std::map<std::pair<int, int>, Cell> cells; // (row, column), row-major order
    std::map<int, double> columnWidths;        // characters
    RowHeights rowHeights;                     // points
    std::vector<Rect> merges;
    std::vector<Picture> pictures;
    int pictureCounter = 0;
    PageSetup page;

    const Cell* find(int r, int c) const;
    Cell& at(int r, int c);
    double columnWidth(int c) const;
    double rowHeight(int r) const;
    // Sizes in points from the fixed metrics: a column of w characters is
    // round(7w + 5) pixels of 0.75 points.
    double columnPoints(int c) const;
    double leftOf(int c) const; // points from the sheet's left edge to column c
    double topOf(int r) const;  // points from the top to row r

    // Moves cells, sizes, merges and formula references for rows or columns
    // inserted before `at` (count > 0) or removed from `at` on (count < 0).
    // `band` limits a shift of cells to those columns (rows); null for whole lines.
    void shiftRows(int at, int count, const std::pair<int, int>* band = nullptr);
    void shiftColumns(int at, int count, const std::pair<int, int>* band = nullptr);

private:
    void shiftLines(bool rows, int at, int count, const std::pair<int, int>* band);
};

class Workbook {
public:
    std::wstring name; // "Book1", or the file name
    std::wstring path; // native path of the file it was opened from or saved to; empty when new
    std::vector<std::shared_ptr<Sheet>> sheets;
    int active = 0;
    bool closed = false;

    int visibleCount() const;
    int indexOf(const Sheet* s) const;
    std::shared_ptr<Sheet> byName(const std::wstring& name) const; // ignoring case
    // Raises when the name is empty, longer than 31 characters, has a forbidden
    // character or an apostrophe at an edge, or is taken by another sheet.
    void checkName(const std::wstring& name, const Sheet* self) const;
    std::wstring freeSheetName() const; // "Sheet<n>"
};

// ---- addresses ------------------------------------------------------------------
// "A1", "$B$2", "c3:a1" (normalised), whole columns "A:C" and rows "2:5".
// Raises for anything else, row 0 and addresses outside the sheet.
Rect parseAddress(const std::wstring& text);
std::wstring columnName(int c);
std::wstring cellName(int r, int c);
std::wstring rectName(const Rect& r);

// ---- formulas (invariant text with its "=") ---------------------------------------
// Evaluates the small formula subset: numbers, texts, references and ranges,
// + - * / with unary signs and parentheses, SUM and ROUND. Anything else gives
// the error "#NAME?"; a circular reference "#REF!".
CellValue evaluate(const Sheet& sheet, const std::wstring& formula);
// Recomputes the cached result of every formula of the sheet.
void recalculate(Sheet& sheet);
// Rewrites the references of a formula for rows (columns) inserted or removed.
std::wstring shiftFormula(const std::wstring& formula, bool rows, int at, int count, const std::pair<int, int>* band);
// Converts between the caller's locale and the invariant form outside texts:
// the decimal separator and the list separator.
std::wstring formulaToInvariant(const std::wstring& text, wchar_t decimal, wchar_t list);
std::wstring formulaToLocale(const std::wstring& text, wchar_t decimal, wchar_t list);

// ---- number formats -------------------------------------------------------------
std::wstring formatToInvariant(const std::wstring& text, wchar_t decimal, wchar_t thousands);
std::wstring formatToLocale(const std::wstring& text, wchar_t decimal, wchar_t thousands);
// The shown text of a value under an invariant format ("0.00", "#,##0", "0%",
// "@", General), with "." decimals.
std::wstring displayText(const CellValue& v, const std::wstring& format);
// The shortest text of a number ("12.5", "0.1", "1E+20").
std::wstring numberText(double v);

} // namespace xlauto
