#pragma once
// The column scheme of the gross-floor-area output and the cell operations its
// two halves share.
#include "ZevaAreasUi/JnOutputGFADIN277Template.h"
#include "ZevaAreasUi/JnUiExcelAutomation.h"

namespace gfa {

// Area kinds in column order.
constexpr int kNfa = 0, kCfa = 1, kGfa = 2;

// Border indexes and line styles.
constexpr int kLeft = 7, kTop = 8, kBottom = 9, kRight = 10;

struct Scheme {
    bool abc = true;
    int categories() const { return abc ? 3 : 2; }
    int group() const { return categories() + 1; }
    int values() const { return 3 * group(); }
    /// Sheet 1: the column of value index c (D + c), of a kind's category and total.
    static wchar_t column1(int c) { return static_cast<wchar_t>(L'D' + c); }
    int index(int kind, int category) const { return kind * group() + category; }
    int totalIndex(int kind) const { return kind * group() + categories(); }
    wchar_t last1() const { return column1(values() - 1); }
    /// Sheet 2: value and label columns of value index c.
    static wchar_t value2(int c) { return static_cast<wchar_t>(L'B' + 2 * c); }
    static wchar_t label2(int c) { return static_cast<wchar_t>(L'C' + 2 * c); }
    wchar_t last2() const { return label2(values() - 1); }
    /// The category of a letter of the scheme: a, b, c (or R, S in the 2016 scheme)
    /// give 0, 1, 2; any other letter -1, it has no column of its own.
    int categoryOf(wchar_t letter) const {
        const wchar_t* letters = abc ? L"abc" : L"RS";
        for (int c = 0; letters[c] != 0; ++c)
            if (letters[c] == letter) return c;
        return -1;
    }
};

struct Numbers {
    double length = 2.0, area = 2.0, volume = 2.0;
    short rounding = 0;
    CString percentPattern;
};
Numbers numbers();

using Xl = JnUiExcelAutomation;
inline CString at(wchar_t column, int row) { return Xl::cell(column, row); }
inline CString span(wchar_t c1, int r1, wchar_t c2, int r2) { return Xl::range(c1, r1, c2, r2); }
void align(IDispatch* sheet, const CString& address, short alignment);
void edge(IDispatch* sheet, const CString& address, int border, short style);
void writeArea(IDispatch* sheet, const CString& address, double value, const Numbers& n);
/// An area as `writeArea` prints it: the form's sums add these.
double shownArea(double value, const Numbers& n);

} // namespace gfa
