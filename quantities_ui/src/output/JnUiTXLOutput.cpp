// The worksheet sink of a report table. Every operation reaches the
// worksheet through its Range with an A1 reference; an automation error ends
// the operation at the failing call and makes it answer false.
#include "ZevaQuantitiesUi/JnUiTXLOutput.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzShownTol.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/QzQntDimensions.h"
#include "kvcom/dispatch.h"
#include "kvcom/oleauto.h"
#include "kvwin/files.h"
#include "qelbase/QelRmCString.h"

namespace {

// Pictures go through the shapes collection from this application version on.
constexpr int kShapesVersion = 14;
constexpr double kPictureColumnWidth = 18.2;
constexpr double kPictureEdge = 95.0;
constexpr long kPictureInset = 2;
constexpr double kPictureRowMargin = 4.0;

// The 23 formatting properties a sub-column head takes over from the cell above:
// (owner: 0 range, 1 interior, 2 font; member name).
struct TxlCopiedFormat {
    int owner;
    const wchar_t* name;
};
constexpr TxlCopiedFormat kTxlCopiedFormats[] = {{0, L"ShrinkToFit"},
                                                 {0, L"Orientation"},
                                                 {0, L"UseStandardWidth"},
                                                 {0, L"HorizontalAlignment"},
                                                 {0, L"VerticalAlignment"},
                                                 {1, L"ColorIndex"},
                                                 {1, L"PatternColorIndex"},
                                                 {1, L"Color"},
                                                 {1, L"PatternColor"},
                                                 {1, L"Pattern"},
                                                 {2, L"Bold"},
                                                 {2, L"Color"},
                                                 {2, L"Italic"},
                                                 {2, L"Shadow"},
                                                 {2, L"Size"},
                                                 {2, L"Strikethrough"},
                                                 {2, L"Underline"},
                                                 {2, L"Name"},
                                                 {2, L"FontStyle"},
                                                 {2, L"Superscript"},
                                                 {2, L"Subscript"},
                                                 {2, L"Background"},
                                                 {2, L"OutlineFont"}};

// Holds one reference and releases it.
class TxlRef {
public:
    TxlRef() = default;
    explicit TxlRef(IDispatch* d) : mPtr(d) {}
    TxlRef(const TxlRef&) = delete;
    TxlRef& operator=(const TxlRef&) = delete;
    ~TxlRef() {
        if (mPtr != nullptr) mPtr->Release();
    }
    IDispatch* get() const { return mPtr; }

private:
    IDispatch* mPtr = nullptr;
};

_variant_t txlMissing() {
    _variant_t v;
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

// A property get or method that answers an object; the reference passes to the caller.
IDispatch* txlObject(IDispatch* target, const wchar_t* name, WORD flags, const std::vector<_variant_t>& args = {}) {
    if (target == nullptr) throw _com_error(E_POINTER);
    _variant_t r = kvcom::invokeByName(target, name, flags, args);
    if (r.vt != VT_DISPATCH || r.pdispVal == nullptr) throw _com_error(E_UNEXPECTED);
    IDispatch* d = r.pdispVal;
    d->AddRef();
    return d;
}

_variant_t txlGet(IDispatch* target, const wchar_t* name) {
    if (target == nullptr) throw _com_error(E_POINTER);
    return kvcom::invokeByName(target, name, DISPATCH_PROPERTYGET);
}

void txlPut(IDispatch* target, const wchar_t* name, const _variant_t& value) {
    if (target == nullptr) throw _com_error(E_POINTER);
    kvcom::invokeByName(target, name, DISPATCH_PROPERTYPUT, {value});
}

IDispatch* txlRange(IDispatch* sheet, const CString& reference) {
    // A position below row or column 1 leaves a reference without its row or
    // its letters ("5:5", "c:c"), which would address whole lines: refused.
    const int colon = reference.Find(L':');
    for (const CString& end :
         {colon < 0 ? reference : reference.Left(colon), colon < 0 ? reference : reference.Mid(colon + 1)}) {
        if (end.IsEmpty() || !iswalpha(end[0]) || !iswdigit(end[end.GetLength() - 1])) throw _com_error(E_INVALIDARG);
    }
    return txlObject(sheet, L"Range", DISPATCH_PROPERTYGET, {_variant_t(reference.GetString()), txlMissing()});
}

void txlBorderAround(IDispatch* range) {
    _variant_t lineStyle;
    lineStyle.vt = VT_I2;
    lineStyle.iVal = 1; // continuous
    kvcom::invokeByName(range, L"BorderAround", DISPATCH_METHOD,
                        {lineStyle, _variant_t(2L), _variant_t(-4105L), txlMissing()});
}

// The value as text, by the automation coercion, without carriage returns.
CString txlText(const VARIANT& value) {
    _variant_t text;
    if (value.vt == VT_EMPTY) return CString();
    if (FAILED(VariantChangeType(&text, &value, VARIANT_ALPHABOOL, VT_BSTR))) throw _com_error(DISP_E_TYPEMISMATCH);
    CString s(text.bstrVal != nullptr ? std::wstring(text.bstrVal, SysStringLen(text.bstrVal)).c_str() : L"");
    s.Remove(L'\r');
    return s;
}

// The decimals a number cell shows: the precision's, or the value's own when it has up to three
// more, so that a dimension reads as drawn and the figures shown add up to the sums below them.
double txlShownDecimals(double value, double precision) { return qntDrawnDecimals(value, precision); }

// The numbers of a list "%u, %u, ..." (false for any other text).
bool txlNumberList(const CString& text, std::vector<unsigned long long>& numbers) {
    const wchar_t* p = text.GetString();
    const wchar_t* const end = p + text.GetLength();
    while (p < end) {
        if (!iswdigit(*p)) return false;
        unsigned long long n = 0;
        for (; p < end && iswdigit(*p); ++p) {
            n = n * 10 + static_cast<unsigned long long>(*p - L'0');
            if (n > 0xffffffffULL) return false;
        }
        numbers.push_back(n);
        if (p == end) break;
        if (end - p < 3 || p[0] != L',' || p[1] != L' ') return false;
        p += 2;
    }
    return !numbers.empty();
}

CString txlModuleText(unsigned id) {
    QelRmCString s;
    s.loadString(L"ZevaQuantitiesUi", id);
    return CString(s.GetString());
}

} // namespace

bool JnUiTXLOutput::fitCellText(CString& text, CString& note) {
    note.Empty();
    if (text.GetLength() <= kCellTextLimit) return false;
    std::vector<unsigned long long> numbers;
    if (!txlNumberList(text, numbers)) {
        // Any other text keeps its beginning; the note says it was cut.
        text = text.Left(kCellTextLimit - 2) + L" \u2026";
        note = txlModuleText(8598);
        return true;
    }
    // A list of numbers (the identifiers of merged identical objects) is written with each
    // run of three or more consecutive numbers as "first-last"; what still does not fit is
    // cut after its last whole item, marked by "...", and the note says how many are shown.
    std::vector<CString> items;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (j - i >= 2) {
            CString run;
            run.Format(L"%llu-%llu", numbers[i], numbers[j]);
            items.push_back(run);
            i = j + 1;
        } else {
            CString one;
            one.Format(L"%llu", numbers[i]);
            items.push_back(one);
            ++i;
        }
    }
    const CString marker = L", \u2026";
    CString out;
    std::size_t kept = 0;
    for (; kept < items.size(); ++kept) {
        const int more = (kept == 0 ? 0 : 2) + items[kept].GetLength();
        const int reserve = kept + 1 < items.size() ? marker.GetLength() : 0;
        if (out.GetLength() + more + reserve > kCellTextLimit) break;
        if (kept != 0) out += L", ";
        out += items[kept];
    }
    if (kept < items.size()) {
        out += marker;
        // The numbers the shown items stand for.
        std::size_t shown = 0;
        for (std::size_t k = 0, i = 0; k < kept; ++k) {
            std::size_t j = i;
            while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
            const std::size_t taken = j - i >= 2 ? j - i + 1 : 1;
            shown += taken;
            i += taken;
        }
        note.Format(txlModuleText(8597).GetString(), static_cast<unsigned>(shown),
                    static_cast<unsigned>(numbers.size()));
    }
    text = out;
    return true;
}

double JnUiTXLOutput::shownNumber(double value, double precision, bool rounded) {
    if (precision < 0.0 || !std::isfinite(value)) return value;
    const double decimals = rounded ? precision : txlShownDecimals(value, precision);
    return QzDbUtils::shownValue(value, static_cast<int>(decimals));
}

JnUiTXLOutput::JnUiTXLOutput(IDispatch* worksheet) : mSheet(worksheet) {
    if (mSheet != nullptr) mSheet->AddRef();
}

JnUiTXLOutput::~JnUiTXLOutput() {
    if (mSheet != nullptr) mSheet->Release();
}

CString JnUiTXLOutput::columnLetters(long long column) {
    std::wstring letters;
    while (column > 0) {
        --column;
        letters.insert(letters.begin(), static_cast<wchar_t>(L'a' + column % 26));
        column /= 26;
    }
    return CString(letters.c_str());
}

CString JnUiTXLOutput::rowText(long long row) {
    if (row < 1) return CString();
    return CString(std::to_wstring(row).c_str());
}

CString JnUiTXLOutput::reference(const QzUiTPosition& position) {
    return columnLetters(position.getx()) + rowText(position.gety());
}

bool JnUiTXLOutput::writeCell(const QzUiTPosition& topLeft, const QzUiTPosition& bottomRight, QzUiTCell& cell) {
    cell.setTopLeft(reference(topLeft));
    const double precision = cell.getStyle().getPrecision();
    double shown = precision;
    _variant_t value = cell.getValue();
    if (precision != -1.0 && value.vt != VT_BSTR) {
        // A value that is neither text nor a number raises the conversion error to the flush's caller.
        _variant_t number;
        if (value.vt == VT_EMPTY) number = _variant_t(0.0);
        else if (FAILED(VariantChangeType(&number, &value, 0, VT_R8))) throw _com_error(DISP_E_TYPEMISMATCH);
        // The cell holds the number as it shows it, which is what the sums below add: the
        // spreadsheet's own sum of a column then is the sum row (4.375 + 7 + 4.375 = 15.75,
        // 3.33 + 3.33 = 6.66 for two thirds of 10 at two decimals).
        if (precision >= 0) {
            const bool rounded = cell.getStyle().getRounded();
            shown = rounded ? precision : txlShownDecimals(number.dblVal, precision);
            value = _variant_t(shownNumber(number.dblVal, precision, rounded));
            cell.setValue(value);
        }
    }
    // A number at -99 is written as at -1: it is no sub-column head the table passes.
    const double written = precision == -99.0 && value.vt != VT_BSTR ? -1.0 : shown;
    writeValue(topLeft, bottomRight, value.Detach(), written, cell.getStyle().getBorder(), cell.getStyle().getBold());
    return true;
}

bool JnUiTXLOutput::writeValue(const QzUiTPosition& topLeft, const QzUiTPosition& bottomRight, VARIANT value,
                               double precision, bool border, bool bold) {
    _variant_t owned;
    owned.Attach(value);
    try {
        const CString rangeRef = reference(topLeft) + L":" + reference(bottomRight);
        if (mFirstRow == 0 || topLeft.gety() < mFirstRow) mFirstRow = topLeft.gety();
        mLastRow = std::max<long long>(mLastRow, bottomRight.gety());
        mLastColumn = std::max<long long>(mLastColumn, bottomRight.getx());
        CString text = txlText(owned);
        if (mSketchPaths != nullptr && text.Find(L".bmp") >= 0 && mSketchPaths->count(text) != 0) {
            // A sketch that could not be drawn (reported then) has no file: its cell stays empty.
            if (GetFileAttributesW(text.GetString()) == INVALID_FILE_ATTRIBUTES) return true;
            if (!placePicture(text, topLeft.getx(), topLeft.gety())) return false;
            if (!DeleteFileW(text.GetString())) mUndeleted = text;
            return true;
        }
        // A text over the cell's limit would cost the whole workbook at its save: it is fitted
        // here, and a cut one gets a note on its cell.
        CString note;
        (void)fitCellText(text, note);
        TxlRef range(txlRange(mSheet, rangeRef));
        kvcom::invokeByName(range.get(), L"Merge", DISPATCH_METHOD, {txlMissing()});
        if (precision == -99.0) copyFormatFromAbove(topLeft);
        if (border) txlBorderAround(range.get());
        if (bold) {
            TxlRef font(txlObject(range.get(), L"Font", DISPATCH_PROPERTYGET));
            txlPut(font.get(), L"Bold", _variant_t(true));
        }
        if (precision >= 0) {
            CString pattern;
            if (QzUiUtils::formatPattern(precision, pattern) != Korv::eOk) pattern = L"0";
            txlPut(range.get(), L"NumberFormat", _variant_t(pattern.GetString()));
            _variant_t source(text.GetString());
            _variant_t number;
            if (SUCCEEDED(VariantChangeType(&number, &source, 0, VT_R8)))
                txlPut(range.get(), L"Value", _variant_t(QzUiUtils::storedNumber(number.dblVal)));
            else txlPut(range.get(), L"Value", source);
        } else {
            if (text.GetLength() < 255) txlPut(range.get(), L"NumberFormat", _variant_t(L"@"));
            txlPut(range.get(), L"Value", _variant_t(text.GetString()));
        }
        if (!note.IsEmpty()) {
            const CString first = reference(topLeft);
            TxlRef cell(txlRange(mSheet, first + L":" + first));
            kvcom::invokeByName(cell.get(), L"AddComment", DISPATCH_METHOD, {_variant_t(note.GetString())});
        }
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

bool JnUiTXLOutput::fitColumnsToTexts() {
    if (mFirstRow < 1 || mLastColumn < 1) return true;
    try {
        bool wraps = false;
        for (long long column = 1; column <= mLastColumn; ++column) {
            const CString letters = columnLetters(column);
            TxlRef lines(txlRange(mSheet, letters + rowText(mFirstRow) + L":" + letters + rowText(mLastRow)));
            _variant_t before = txlGet(lines.get(), L"ColumnWidth");
            _variant_t own;
            if (FAILED(VariantChangeType(&own, &before, 0, VT_R8))) continue;
            kvcom::invokeByName(lines.get(), L"AutoFit", DISPATCH_METHOD);
            _variant_t after = txlGet(lines.get(), L"ColumnWidth");
            _variant_t fitted;
            if (FAILED(VariantChangeType(&fitted, &after, 0, VT_R8))) fitted = own;
            const double width = std::max(own.dblVal, std::min(fitted.dblVal, kFittedColumnLimit));
            txlPut(lines.get(), L"ColumnWidth", _variant_t(width));
            if (fitted.dblVal > width) {
                txlPut(lines.get(), L"WrapText", _variant_t(true));
                wraps = true;
            }
        }
        if (wraps) {
            TxlRef rows(txlRange(mSheet, L"a" + rowText(mFirstRow) + L":a" + rowText(mLastRow)));
            TxlRef whole(txlObject(rows.get(), L"EntireRow", DISPATCH_PROPERTYGET));
            kvcom::invokeByName(whole.get(), L"AutoFit", DISPATCH_METHOD);
        }
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

bool JnUiTXLOutput::writeBorderAround(const QzUiTPosition& topLeft, const QzUiTPosition& bottomRight) {
    try {
        TxlRef range(txlRange(mSheet, reference(topLeft) + L":" + reference(bottomRight)));
        txlBorderAround(range.get());
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

void JnUiTXLOutput::copyFormatFromAbove(const QzUiTPosition& topLeft) {
    try {
        QzUiTPosition above;
        above.set(topLeft.getx(), topLeft.gety() - 1);
        const CString aboveRef = reference(above);
        TxlRef source(txlRange(mSheet, aboveRef + L":" + aboveRef));
        TxlRef cellRef(txlRange(mSheet, reference(topLeft) + L":" + reference(topLeft)));
        TxlRef sourceInterior(txlObject(source.get(), L"Interior", DISPATCH_PROPERTYGET));
        TxlRef sourceFont(txlObject(source.get(), L"Font", DISPATCH_PROPERTYGET));
        TxlRef targetInterior(txlObject(cellRef.get(), L"Interior", DISPATCH_PROPERTYGET));
        TxlRef targetFont(txlObject(cellRef.get(), L"Font", DISPATCH_PROPERTYGET));
        IDispatch* const from[3] = {source.get(), sourceInterior.get(), sourceFont.get()};
        IDispatch* const to[3] = {cellRef.get(), targetInterior.get(), targetFont.get()};
        for (const TxlCopiedFormat& f : kTxlCopiedFormats) txlPut(to[f.owner], f.name, txlGet(from[f.owner], f.name));
    } catch (const _com_error&) {
        // A head in the first row has no cell above; the head is written all the same.
    }
}

bool JnUiTXLOutput::placePicture(const CString& path, long long column, long long row) {
    long left = 0;
    long top = 0;
    auto measure = [&](const CString& ref, const wchar_t* member) -> long {
        try {
            TxlRef range(txlRange(mSheet, ref));
            _variant_t v = txlGet(range.get(), member);
            _variant_t n;
            if (FAILED(VariantChangeType(&n, &v, 0, VT_I4))) return 0;
            return n.lVal;
        } catch (const _com_error&) {
            return 0; // an offset that cannot be measured counts as 0
        }
    };
    CString upperColumn = columnLetters(column);
    upperColumn.MakeUpper();
    const CString cellRef = upperColumn + rowText(row);
    if (column > 1) {
        CString leftColumn = columnLetters(column - 1);
        leftColumn.MakeUpper();
        left = measure(L"A1:" + leftColumn + rowText(row), L"Width");
    }
    if (row > 1) top = measure(L"A1:A" + rowText(row - 1), L"Height");
    try {
        TxlRef app(txlObject(mSheet, L"Application", DISPATCH_PROPERTYGET));
        const CString version = txlText(txlGet(app.get(), L"Version"));
        const int major = static_cast<int>(std::wcstol(version.GetString(), nullptr, 10));
        TxlRef cell(txlRange(mSheet, cellRef));
        double pictureHeight = 0.0;
        if (major >= kShapesVersion) {
            TxlRef shapes(txlObject(mSheet, L"Shapes", DISPATCH_PROPERTYGET));
            _variant_t added =
                kvcom::invokeByName(shapes.get(), L"AddPicture", DISPATCH_METHOD,
                                    {_variant_t(path.GetString()), _variant_t(false), _variant_t(true),
                                     _variant_t(double(left + kPictureInset)), _variant_t(double(top + kPictureInset)),
                                     _variant_t(kPictureEdge), _variant_t(kPictureEdge)});
            if (added.vt != VT_DISPATCH || added.pdispVal == nullptr) return true;
            IDispatch* shape = added.pdispVal;
            kvcom::invokeByName(shape, L"ScaleHeight", DISPATCH_METHOD,
                                {_variant_t(1.0), _variant_t(true), _variant_t(0L)});
            kvcom::invokeByName(shape, L"ScaleWidth", DISPATCH_METHOD,
                                {_variant_t(1.0), _variant_t(true), _variant_t(0L)});
            _variant_t h = txlGet(shape, L"Height");
            _variant_t hd;
            if (FAILED(VariantChangeType(&hd, &h, 0, VT_R8))) throw _com_error(DISP_E_TYPEMISMATCH);
            pictureHeight = hd.dblVal;
            txlPut(cell.get(), L"ColumnWidth", _variant_t(kPictureColumnWidth));
            txlPut(cell.get(), L"RowHeight", _variant_t(static_cast<float>(pictureHeight + kPictureRowMargin)));
        } else {
            TxlRef pictures(txlObject(mSheet, L"Pictures", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {txlMissing()}));
            TxlRef picture(
                txlObject(pictures.get(), L"Insert", DISPATCH_METHOD, {_variant_t(path.GetString()), txlMissing()}));
            txlPut(picture.get(), L"Left", _variant_t(double(left + kPictureInset)));
            txlPut(picture.get(), L"Top", _variant_t(double(top + kPictureInset)));
            _variant_t h = txlGet(picture.get(), L"Height");
            _variant_t hd;
            if (FAILED(VariantChangeType(&hd, &h, 0, VT_R8))) throw _com_error(DISP_E_TYPEMISMATCH);
            pictureHeight = hd.dblVal;
            txlPut(cell.get(), L"ColumnWidth", _variant_t(kPictureColumnWidth));
            txlPut(cell.get(), L"RowHeight", _variant_t(pictureHeight + kPictureRowMargin));
        }
        TxlRef borders(txlObject(cell.get(), L"Borders", DISPATCH_PROPERTYGET));
        txlPut(borders.get(), L"Value", _variant_t(true));
        return true;
    } catch (const _com_error&) {
        return false;
    }
}
