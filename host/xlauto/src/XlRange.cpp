// Ranges of a sheet with their values, formulas, formats, borders and sizes.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <functional>

#include "XlDispIds.h"
#include "XlDispatch.h"
#include "kvcom/dispatch.h"

namespace xlauto {

namespace {


// Shift directions and search constants.
constexpr long kShiftDown = -4121;
constexpr long kShiftToRight = -4161;
constexpr long kShiftUp = -4162;
constexpr long kShiftToLeft = -4159;
constexpr long kWhole = 1;
constexpr long kByColumns = 2;
constexpr long kPrevious = 2;
constexpr long kLookInValues = -4163;

bool wholeRows(const Rect& r) { return r.c1 == 1 && r.c2 == kMaxColumns; }
bool wholeColumns(const Rect& r) { return r.r1 == 1 && r.r2 == kMaxRows; }

void checkAlive(const Sheet& s) {
    if (s.deleted) raise(L"The sheet of this range has been deleted.");
}

// Each cell of the range that exists (for reads) in row-major order.
template <typename F>
void eachExisting(Sheet& s, const Rect& r, F f) {
    auto it = s.cells.lower_bound({r.r1, 0});
    for (; it != s.cells.end() && it->first.first <= r.r2; ++it)
        if (it->first.second >= r.c1 && it->first.second <= r.c2) f(it->first.first, it->first.second, it->second);
}

// Each cell of the range, created when missing (for writes). Whole rows and
// columns touch only the cells that exist.
template <typename F>
void eachCell(Sheet& s, const Rect& r, F f) {
    const long long area = static_cast<long long>(r.r2 - r.r1 + 1) * (r.c2 - r.c1 + 1);
    if (area > 1000000) {
        eachExisting(s, r, [&](int row, int col, Cell& c) { f(row, col, c); });
        return;
    }
    for (int row = r.r1; row <= r.r2; ++row)
        for (int col = r.c1; col <= r.c2; ++col) f(row, col, s.at(row, col));
}

// The value of a text put into a cell: a leading "=" makes a formula; text
// that reads as a number in the call's locale is a number, unless the cell is
// formatted as text.
void putText(Cell& cell, const std::wstring& text, const CallLocale& loc) {
    cell.formula.clear();
    if (!text.empty() && text[0] == L'=' && cell.format != L"@") {
        cell.formula = formulaToInvariant(text, loc.decimal, loc.list);
        cell.value = CellValue();
        return;
    }
    if (text.empty()) {
        cell.value = CellValue();
        return;
    }
    if (cell.format != L"@") {
        std::wstring t = text;
        for (wchar_t& ch : t)
            if (ch == loc.decimal) ch = L'.';
            else if (ch == L'.') ch = L'#'; // a "." of another locale makes no number
        size_t i = 0;
        if (i < t.size() && (t[i] == L'+' || t[i] == L'-')) ++i;
        bool digits = false;
        while (i < t.size() && std::iswdigit(t[i])) ++i, digits = true;
        if (i < t.size() && t[i] == L'.') {
            ++i;
            while (i < t.size() && std::iswdigit(t[i])) ++i, digits = true;
        }
        if (digits && i < t.size() && (t[i] == L'E' || t[i] == L'e')) {
            size_t k = i + 1;
            if (k < t.size() && (t[k] == L'+' || t[k] == L'-')) ++k;
            bool exp = false;
            while (k < t.size() && std::iswdigit(t[k])) ++k, exp = true;
            if (exp) i = k;
        }
        if (digits && i == t.size()) {
            const double v = std::wcstod(t.c_str(), nullptr);
            if (std::isfinite(v)) {
                cell.value = CellValue::num(v);
                return;
            }
        }
    }
    cell.value = CellValue::str(text);
}

void putVariant(Cell& cell, const VARIANT& v, const CallLocale& loc) {
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
        cell.formula.clear();
        cell.value = CellValue();
        return;
    case VT_BSTR: putText(cell, v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L"", loc); return;
    case VT_BOOL: {
        cell.formula.clear();
        CellValue b;
        b.kind = CellValue::Bool;
        b.number = v.boolVal != VARIANT_FALSE ? 1.0 : 0.0;
        cell.value = b;
        return;
    }
    default: {
        _variant_t d;
        if (FAILED(VariantChangeType(&d, &v, 0, VT_R8)))
            raise(L"The value has a type a cell cannot hold.", DISP_E_TYPEMISMATCH);
        cell.formula.clear();
        cell.value = CellValue::num(d.dblVal);
        return;
    }
    }
}

// An empty value or text only clears: cells that do not exist stay away.
bool clears(const VARIANT& v) {
    return v.vt == VT_EMPTY || v.vt == VT_NULL || (v.vt == VT_BSTR && SysStringLen(v.bstrVal) == 0);
}

// Sets one edge of a cell and the facing edge of its neighbour.
void setEdge(Sheet& s, int r, int c, EdgeIndex e, const std::function<void(Edge&)>& change) {
    change(s.at(r, c).edges[e]);
    int nr = r, nc = c;
    EdgeIndex facing = e;
    switch (e) {
    case kLeft: nc = c - 1, facing = kRight; break;
    case kRight: nc = c + 1, facing = kLeft; break;
    case kTop: nr = r - 1, facing = kBottom; break;
    case kBottom: nr = r + 1, facing = kTop; break;
    }
    if (nr >= 1 && nc >= 1 && nr <= kMaxRows && nc <= kMaxColumns) change(s.at(nr, nc).edges[facing]);
}

// The cell edges that a border index of a range means.
struct EdgeRef {
    int r, c;
    EdgeIndex e;
};
std::vector<EdgeRef> edgesOf(const Rect& r, long index) {
    std::vector<EdgeRef> out;
    const long long area = static_cast<long long>(r.r2 - r.r1 + 1) * (r.c2 - r.c1 + 1);
    if (area > 100000) raise(L"Borders of so large a range are not supported.");
    switch (index) {
    case 7:
        for (int row = r.r1; row <= r.r2; ++row) out.push_back({row, r.c1, kLeft});
        break;
    case 8:
        for (int col = r.c1; col <= r.c2; ++col) out.push_back({r.r1, col, kTop});
        break;
    case 9:
        for (int col = r.c1; col <= r.c2; ++col) out.push_back({r.r2, col, kBottom});
        break;
    case 10:
        for (int row = r.r1; row <= r.r2; ++row) out.push_back({row, r.c2, kRight});
        break;
    case 11:
        for (int row = r.r1; row <= r.r2; ++row)
            for (int col = r.c1; col < r.c2; ++col) out.push_back({row, col, kRight});
        break;
    case 12:
        for (int row = r.r1; row < r.r2; ++row)
            for (int col = r.c1; col <= r.c2; ++col) out.push_back({row, col, kBottom});
        break;
    case 5:
    case 6: break; // diagonals are not kept
    default: raise(L"There is no border with the index " + std::to_wstring(index) + L".", DISP_E_BADINDEX);
    }
    return out;
}

void checkBorderIndex(long index) { (void)edgesOf(Rect{1, 1, 1, 1}, index); }

short checkedLineStyle(long v) {
    switch (v) {
    case 1:
    case -4115:
    case -4118:
    case -4119:
    case 4:
    case 5:
    case 13:
    case -4142: return static_cast<short>(v);
    default: raise(L"The line style " + std::to_wstring(v) + L" is not valid.");
    }
}

short checkedWeight(long v) {
    switch (v) {
    case kWeightHairline:
    case kWeightThin:
    case kWeightMedium:
    case kWeightThick: return static_cast<short>(v);
    default: raise(L"The border weight " + std::to_wstring(v) + L" is not valid.");
    }
}

// ---- Border and Borders -----------------------------------------------------------

class BorderObject : public XlObject {
public:
    // index 0: the whole collection (items 7 to 12).
    BorderObject(std::shared_ptr<Sheet> sheet, Rect rect, long index)
        : mSheet(std::move(sheet)), mRect(rect), mIndex(index) {}

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> item = {
            {L"LineStyle", disp::LineStyle}, {L"Weight", disp::Weight}, {L"Value", disp::Value}};
        static const std::vector<Member> all = {{L"LineStyle", disp::LineStyle}, {L"Weight", disp::Weight},
                                                {L"Value", disp::Value},         {L"Item", disp::Item},
                                                {L"Count", disp::Count},         {L"_Default", disp::Default}};
        return mIndex == 0 ? all : item;
    }

    bool call(DISPID id, Call& c, _variant_t& result) override {
        checkAlive(*mSheet);
        if (mIndex == 0 && (id == disp::Item || (id == disp::Default && c.count() > 0))) {
            const long index = c.integer(0);
            checkBorderIndex(index);
            result = object(new BorderObject(mSheet, mRect, index));
            return true;
        }
        if (mIndex == 0 && id == disp::Count) {
            result = _variant_t(6L);
            return true;
        }
        if (id != disp::LineStyle && id != disp::Weight && id != disp::Value) return false;
        const bool style = id != disp::Weight;
        std::vector<EdgeRef> edges;
        for (long index : indexes()) {
            auto e = edgesOf(mRect, index);
            edges.insert(edges.end(), e.begin(), e.end());
        }
        if (c.put()) {
            short v;
            if (style) {
                const VARIANT& value = c.value();
                // Value true draws a continuous line, false removes it.
                if (value.vt == VT_BOOL) v = value.boolVal != VARIANT_FALSE ? kLineContinuous : kLineNone;
                else v = checkedLineStyle(c.integerValue());
            } else {
                v = checkedWeight(c.integerValue());
            }
            for (const EdgeRef& e : edges)
                setEdge(*mSheet, e.r, e.c, e.e, [&](Edge& x) {
                    if (style) x.style = v;
                    else {
                        x.weight = v;
                        if (x.style == kLineNone) x.style = kLineContinuous;
                    }
                });
            return true;
        }
        // A read of edges that differ is Null.
        bool first = true, mixed = false;
        short seen = 0;
        for (const EdgeRef& e : edges) {
            const Cell* cell = mSheet->find(e.r, e.c);
            const Edge x = cell ? cell->edges[e.e] : Edge();
            const short v = style ? x.style : (x.style == kLineNone ? kWeightThin : x.weight);
            if (first) seen = v, first = false;
            else if (v != seen) mixed = true;
        }
        if (mixed) result = nullVariant();
        else result = _variant_t(static_cast<long>(first ? (style ? kLineNone : kWeightThin) : seen));
        return true;
    }

private:
    std::vector<long> indexes() const {
        if (mIndex != 0) return {mIndex};
        return {7, 8, 9, 10, 11, 12};
    }
    std::shared_ptr<Sheet> mSheet;
    Rect mRect;
    long mIndex;
};

// ---- formatting members kept per cell --------------------------------------------
// The members of ranges, interiors and fonts that only store what is put and
// read back the top-left cell's setting (the default when never set).
enum StyleOwner { kRangeStyle = 0, kInteriorStyle = 1, kFontStyle = 2 };
struct StyleMember {
    StyleOwner owner;
    const wchar_t* name;
    DISPID id;
    CellValue::Kind kind; // Bool, Number (whole when `whole`) or Text
    bool whole;
    double number;
    const wchar_t* text;
};
const std::vector<StyleMember>& styleMembers() {
    static const std::vector<StyleMember> m = {
        {kRangeStyle, L"ShrinkToFit", disp::ShrinkToFit, CellValue::Bool, false, 0, L""},
        {kRangeStyle, L"Orientation", disp::Orientation, CellValue::Number, true, -4128, L""},
        {kRangeStyle, L"UseStandardWidth", disp::UseStandardWidth, CellValue::Bool, false, 1, L""},
        {kRangeStyle, L"VerticalAlignment", disp::VerticalAlignment, CellValue::Number, true, -4107, L""},
        {kRangeStyle, L"WrapText", disp::WrapText, CellValue::Bool, false, 0, L""},
        {kInteriorStyle, L"ColorIndex", disp::ColorIndex, CellValue::Number, true, -4142, L""},
        {kInteriorStyle, L"PatternColorIndex", disp::PatternColorIndex, CellValue::Number, true, -4105, L""},
        {kInteriorStyle, L"Color", disp::Color, CellValue::Number, false, 16777215, L""},
        {kInteriorStyle, L"PatternColor", disp::PatternColor, CellValue::Number, false, 0, L""},
        {kInteriorStyle, L"Pattern", disp::Pattern, CellValue::Number, true, -4142, L""},
        {kFontStyle, L"Color", disp::Color, CellValue::Number, false, 0, L""},
        {kFontStyle, L"Italic", disp::Italic, CellValue::Bool, false, 0, L""},
        {kFontStyle, L"Shadow", disp::Shadow, CellValue::Bool, false, 0, L""},
        {kFontStyle, L"Size", disp::Size, CellValue::Number, false, 11, L""},
        {kFontStyle, L"Strikethrough", disp::Strikethrough, CellValue::Bool, false, 0, L""},
        {kFontStyle, L"Underline", disp::Underline, CellValue::Number, true, -4142, L""},
        {kFontStyle, L"Name", disp::Name, CellValue::Text, false, 0, L"Arial"},
        {kFontStyle, L"FontStyle", disp::FontStyle, CellValue::Text, false, 0, L"Standard"},
        {kFontStyle, L"Superscript", disp::Superscript, CellValue::Bool, false, 0, L""},
        {kFontStyle, L"Subscript", disp::Subscript, CellValue::Bool, false, 0, L""},
        {kFontStyle, L"Background", disp::Background, CellValue::Number, true, -4105, L""},
        {kFontStyle, L"OutlineFont", disp::OutlineFont, CellValue::Bool, false, 0, L""}};
    return m;
}
std::vector<Member> styleMemberNames(StyleOwner owner) {
    std::vector<Member> out;
    for (const StyleMember& m : styleMembers())
        if (m.owner == owner) out.push_back({m.name, m.id});
    return out;
}
// False when the member is none of the owner's stored ones.
bool styleCall(Sheet& s, const Rect& r, StyleOwner owner, DISPID id, Call& c, _variant_t& result) {
    const StyleMember* member = nullptr;
    for (const StyleMember& m : styleMembers())
        if (m.owner == owner && m.id == id) member = &m;
    if (member == nullptr) return false;
    static const wchar_t* const prefixes[] = {L"Range.", L"Interior.", L"Font."};
    const std::wstring key = std::wstring(prefixes[owner]) + member->name;
    if (c.put()) {
        CellValue v;
        if (member->kind == CellValue::Bool) {
            v.kind = CellValue::Bool;
            v.number = c.booleanValue() ? 1 : 0;
        } else if (member->kind == CellValue::Text) {
            v = CellValue::str(c.textValue());
        } else {
            v = CellValue::num(member->whole ? static_cast<double>(c.integerValue()) : c.realValue());
        }
        const long long area = static_cast<long long>(r.r2 - r.r1 + 1) * (r.c2 - r.c1 + 1);
        if (area > 100000) raise(L"Formatting so large a range is not supported.");
        eachCell(s, r, [&](int, int, Cell& x) { x.styles[key] = v; });
        return true;
    }
    CellValue v;
    if (member->kind == CellValue::Text) v = CellValue::str(member->text);
    else v = CellValue::num(member->number);
    if (const Cell* x = s.find(r.r1, r.c1)) {
        auto it = x->styles.find(key);
        if (it != x->styles.end()) v = it->second;
    }
    if (member->kind == CellValue::Bool) result = _variant_t(v.number != 0);
    else if (member->kind == CellValue::Text) result = _variant_t(v.text.c_str());
    else if (member->whole) result = _variant_t(static_cast<long>(v.number));
    else result = _variant_t(v.number);
    return true;
}

class InteriorObject : public XlObject {
public:
    InteriorObject(std::shared_ptr<Sheet> sheet, Rect rect) : mSheet(std::move(sheet)), mRect(rect) {}

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> m = styleMemberNames(kInteriorStyle);
        return m;
    }
    bool call(DISPID id, Call& c, _variant_t& result) override {
        checkAlive(*mSheet);
        return styleCall(*mSheet, mRect, kInteriorStyle, id, c, result);
    }

private:
    std::shared_ptr<Sheet> mSheet;
    Rect mRect;
};

// ---- Font -------------------------------------------------------------------------

class FontObject : public XlObject {
public:
    FontObject(std::shared_ptr<Sheet> sheet, Rect rect) : mSheet(std::move(sheet)), mRect(rect) {}

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> m = [] {
            std::vector<Member> all = {{L"Bold", disp::Bold}};
            for (const Member& x : styleMemberNames(kFontStyle)) all.push_back(x);
            return all;
        }();
        return m;
    }
    bool call(DISPID id, Call& c, _variant_t& result) override {
        checkAlive(*mSheet);
        if (id != disp::Bold) return styleCall(*mSheet, mRect, kFontStyle, id, c, result);
        if (c.put()) {
            const bool bold = c.booleanValue();
            eachCell(*mSheet, mRect, [&](int, int, Cell& x) { x.bold = bold; });
            return true;
        }
        bool first = true, seen = false, mixed = false;
        for (int r = mRect.r1; r <= mRect.r2 && !mixed; ++r)
            for (int col = mRect.c1; col <= mRect.c2; ++col) {
                const Cell* x = mSheet->find(r, col);
                const bool b = x && x->bold;
                if (first) seen = b, first = false;
                else if (b != seen) {
                    mixed = true;
                    break;
                }
                if (static_cast<long long>(mRect.r2 - mRect.r1 + 1) * (mRect.c2 - mRect.c1 + 1) > 100000) break;
            }
        result = mixed ? nullVariant() : _variant_t(seen);
        return true;
    }

private:
    std::shared_ptr<Sheet> mSheet;
    Rect mRect;
};

// ---- Range ------------------------------------------------------------------------

class RangeObject : public XlObject {
public:
    RangeObject(std::shared_ptr<AppModel> app, std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> sheet, Rect rect)
        : mApp(std::move(app)), mBook(std::move(book)), mSheet(std::move(sheet)), mRect(rect) {}

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> m = {{L"Value", disp::Value},
                                              {L"_Default", disp::Default},
                                              {L"Formula", disp::Formula},
                                              {L"NumberFormat", disp::NumberFormat},
                                              {L"HorizontalAlignment", disp::HorizontalAlignment},
                                              {L"Font", disp::Font},
                                              {L"Borders", disp::Borders},
                                              {L"Find", disp::Find},
                                              {L"Row", disp::Row},
                                              {L"Column", disp::Column},
                                              {L"EntireRow", disp::EntireRow},
                                              {L"EntireColumn", disp::EntireColumn},
                                              {L"Insert", disp::Insert},
                                              {L"Delete", disp::Delete},
                                              {L"Clear", disp::Clear},
                                              {L"ClearContents", disp::ClearContents},
                                              {L"ClearNotes", disp::ClearNotes},
                                              {L"ClearComments", disp::ClearComments},
                                              {L"ClearOutline", disp::ClearOutline},
                                              {L"AddComment", disp::AddComment},
                                              {L"Merge", disp::Merge},
                                              {L"MergeCells", disp::MergeCells},
                                              {L"ColumnWidth", disp::ColumnWidth},
                                              {L"RowHeight", disp::RowHeight},
                                              {L"Width", disp::Width},
                                              {L"Height", disp::Height},
                                              {L"Left", disp::Left},
                                              {L"Top", disp::Top},
                                              {L"Text", disp::Text},
                                              {L"Address", disp::Address},
                                              {L"Count", disp::Count},
                                              {L"Cells", disp::Cells},
                                              {L"Item", disp::Item},
                                              {L"Activate", disp::Activate},
                                              {L"Application", disp::Application},
                                              {L"Worksheet", disp::Worksheet},
                                              {L"Interior", disp::Interior},
                                              {L"BorderAround", disp::BorderAround},
                                              {L"ShrinkToFit", disp::ShrinkToFit},
                                              {L"Orientation", disp::Orientation},
                                              {L"UseStandardWidth", disp::UseStandardWidth},
                                              {L"VerticalAlignment", disp::VerticalAlignment},
                                              {L"WrapText", disp::WrapText},
                                              {L"AutoFit", disp::AutoFit}};
        return m;
    }

    bool call(DISPID id, Call& c, _variant_t& result) override {
        Sheet& s = *mSheet;
        if (id != disp::Application) checkAlive(s);
        const Rect& r = mRect;
        switch (id) {
        case disp::Default:
            if (c.count() > 0 && !c.put()) return call(disp::Item, c, result);
            [[fallthrough]];
        case disp::Value:
            if (c.put()) {
                const VARIANT& v = c.value();
                if (clears(v)) eachExisting(s, r, [&](int, int, Cell& x) { putVariant(x, v, c.locale); });
                else eachCell(s, r, [&](int, int, Cell& x) { putVariant(x, v, c.locale); });
            } else {
                result = cellVariant(currentValue(s, r.r1, r.c1));
            }
            return true;
        case disp::Formula:
            if (c.put()) {
                const VARIANT& v = c.value();
                if (clears(v)) eachExisting(s, r, [&](int, int, Cell& x) { putVariant(x, v, c.locale); });
                else eachCell(s, r, [&](int, int, Cell& x) { putVariant(x, v, c.locale); });
            } else {
                const Cell* x = s.find(r.r1, r.c1);
                std::wstring text;
                if (x && !x->formula.empty()) text = formulaToLocale(x->formula, c.locale.decimal, c.locale.list);
                else if (x && x->value.kind == CellValue::Number) {
                    text = numberText(x->value.number);
                    std::replace(text.begin(), text.end(), L'.', c.locale.decimal);
                } else if (x) text = displayText(x->value, L"");
                result = _variant_t(text.c_str());
            }
            return true;
        case disp::Text: {
            const Cell* x = s.find(r.r1, r.c1);
            std::wstring text = x ? displayText(currentValue(s, r.r1, r.c1), x->format) : std::wstring();
            // Numbers show the call's separators.
            if (x && x->value.kind == CellValue::Number) {
                for (wchar_t& ch : text) {
                    if (ch == L'.') ch = c.locale.decimal;
                    else if (ch == L',') ch = c.locale.thousands;
                }
            }
            result = _variant_t(text.c_str());
            return true;
        }
        case disp::NumberFormat:
            if (c.put()) {
                std::wstring f = formatToInvariant(c.textValue(), c.locale.decimal, c.locale.thousands);
                if (sameText(f, L"General")) f.clear();
                eachCell(s, r, [&](int, int, Cell& x) { x.format = f; });
            } else {
                bool first = true, mixed = false;
                std::wstring seen;
                readEach([&](const Cell* x) {
                    const std::wstring f = x ? x->format : std::wstring();
                    if (first) seen = f, first = false;
                    else if (f != seen) mixed = true;
                });
                result = mixed ? nullVariant()
                               : _variant_t(seen.empty()
                                                ? L"General"
                                                : formatToLocale(seen, c.locale.decimal, c.locale.thousands).c_str());
            }
            return true;
        case disp::HorizontalAlignment:
            if (c.put()) {
                const long a = c.integerValue();
                if (a != kAlignGeneral && a != kAlignLeft && a != kAlignRight && a != kAlignCenter && a != 5 &&
                    a != 7 && a != -4130)
                    raise(L"The alignment " + std::to_wstring(a) + L" is not valid.");
                eachCell(s, r, [&](int, int, Cell& x) { x.align = static_cast<short>(a); });
            } else {
                bool first = true, mixed = false;
                short seen = kAlignGeneral;
                readEach([&](const Cell* x) {
                    const short a = x ? x->align : kAlignGeneral;
                    if (first) seen = a, first = false;
                    else if (a != seen) mixed = true;
                });
                result = mixed ? nullVariant() : _variant_t(static_cast<long>(seen));
            }
            return true;
        case disp::AutoFit:
            autoFit(s, r);
            result = _variant_t(true);
            return true;
        case disp::Font: result = object(new FontObject(mSheet, r)); return true;
        case disp::Interior: result = object(new InteriorObject(mSheet, r)); return true;
        case disp::ShrinkToFit:
        case disp::Orientation:
        case disp::UseStandardWidth:
        case disp::VerticalAlignment:
        case disp::WrapText: return styleCall(s, r, kRangeStyle, id, c, result);
        case disp::BorderAround: {
            // LineStyle, Weight, ColorIndex, Color: the outer edges of the range;
            // the colour is not kept.
            const short style = c.has(0) ? checkedLineStyle(c.integer(0)) : kLineContinuous;
            const short weight = c.has(1) ? checkedWeight(c.integer(1)) : kWeightThin;
            for (long index : {7L, 8L, 9L, 10L})
                for (const EdgeRef& e : edgesOf(r, index))
                    setEdge(s, e.r, e.c, e.e, [&](Edge& x) {
                        x.style = style;
                        x.weight = weight;
                    });
            result = _variant_t(true);
            return true;
        }
        case disp::Borders:
            if (c.count() > 0 && c.has(0)) {
                const long index = c.integer(0);
                checkBorderIndex(index);
                result = object(new BorderObject(mSheet, r, index));
            } else {
                result = object(new BorderObject(mSheet, r, 0));
            }
            return true;
        case disp::Row: result = _variant_t(static_cast<long>(r.r1)); return true;
        case disp::Column: result = _variant_t(static_cast<long>(r.c1)); return true;
        case disp::Count:
            result = _variant_t(static_cast<double>(static_cast<long long>(r.r2 - r.r1 + 1) * (r.c2 - r.c1 + 1)));
            return true;
        case disp::Address: {
            std::wstring a = L"$" + columnName(r.c1) + L"$" + std::to_wstring(r.r1);
            if (!r.single()) a += L":$" + columnName(r.c2) + L"$" + std::to_wstring(r.r2);
            result = _variant_t(a.c_str());
            return true;
        }
        case disp::EntireRow:
            result = object(newRange(mApp, mBook, mSheet, Rect{r.r1, 1, r.r2, kMaxColumns}));
            return true;
        case disp::EntireColumn:
            result = object(newRange(mApp, mBook, mSheet, Rect{1, r.c1, kMaxRows, r.c2}));
            return true;
        case disp::Cells:
        case disp::Item: {
            if (!c.has(0)) {
                result = object(newRange(mApp, mBook, mSheet, r));
                return true;
            }
            const long row = c.integer(0);
            const long col = c.has(1) ? c.integer(1) : 1;
            const long rr = r.r1 + row - 1, cc = r.c1 + col - 1;
            if (rr < 1 || cc < 1 || rr > kMaxRows || cc > kMaxColumns) raise(L"The cell lies outside the sheet.");
            result = object(
                newRange(mApp, mBook, mSheet,
                         Rect{static_cast<int>(rr), static_cast<int>(cc), static_cast<int>(rr), static_cast<int>(cc)}));
            return true;
        }
        case disp::Insert:
            insert(c);
            result = _variant_t(true);
            return true;
        case disp::Delete:
            remove(c);
            result = _variant_t(true);
            return true;
        case disp::ClearContents:
            eachExisting(s, r, [](int, int, Cell& x) {
                x.formula.clear();
                x.value = CellValue();
            });
            return true;
        case disp::Clear:
            eachExisting(s, r, [](int, int, Cell& x) { x = Cell(); });
            s.merges.erase(std::remove_if(s.merges.begin(), s.merges.end(),
                                          [&](const Rect& m) {
                                              return m.r1 >= r.r1 && m.r2 <= r.r2 && m.c1 >= r.c1 && m.c2 <= r.c2;
                                          }),
                           s.merges.end());
            return true;
        case disp::ClearNotes:
        case disp::ClearComments: eachExisting(s, r, [](int, int, Cell& x) { x.comment.clear(); }); return true;
        case disp::ClearOutline: return true; // the model keeps no outline grouping
        case disp::AddComment: {
            Cell& x = s.at(r.r1, r.c1);
            if (!x.comment.empty()) raise(L"The cell already has a comment.");
            x.comment = c.has(0) ? c.text(0) : std::wstring();
            return true;
        }
        case disp::Merge:
            if (!r.single()) {
                s.merges.erase(std::remove_if(s.merges.begin(), s.merges.end(),
                                              [&](const Rect& m) {
                                                  return !(m.r2 < r.r1 || m.r1 > r.r2 || m.c2 < r.c1 || m.c1 > r.c2);
                                              }),
                               s.merges.end());
                s.merges.push_back(r);
            }
            return true;
        case disp::MergeCells: {
            if (c.put()) {
                if (c.booleanValue()) return call(disp::Merge, c, result);
                s.merges.erase(std::remove_if(s.merges.begin(), s.merges.end(),
                                              [&](const Rect& m) {
                                                  return !(m.r2 < r.r1 || m.r1 > r.r2 || m.c2 < r.c1 || m.c1 > r.c2);
                                              }),
                               s.merges.end());
                return true;
            }
            bool merged = false;
            for (const Rect& m : s.merges)
                if (m.contains(r.r1, r.c1)) merged = true;
            result = _variant_t(merged);
            return true;
        }
        case disp::ColumnWidth:
            if (c.put()) {
                const double w = c.realValue();
                if (w < 0 || w > 255) raise(L"A column width lies between 0 and 255.");
                for (int col = r.c1; col <= r.c2; ++col) s.columnWidths[col] = w;
            } else {
                const double w = s.columnWidth(r.c1);
                bool mixed = false;
                for (int col = r.c1 + 1; col <= r.c2 && col <= r.c1 + 16384; ++col)
                    if (s.columnWidth(col) != w) mixed = true;
                result = mixed ? nullVariant() : _variant_t(w);
            }
            return true;
        case disp::RowHeight:
            if (c.put()) {
                const double h = c.realValue();
                if (h < 0 || h > 409) raise(L"A row height lies between 0 and 409 points.");
                if (wholeColumns(r)) raise(L"The height of every row cannot be set here.");
                for (int row = r.r1; row <= r.r2; ++row) s.rowHeights[row] = h;
            } else {
                const double h = s.rowHeight(r.r1);
                bool mixed = false;
                // Only the rows of the range are looked at, not every row with a height.
                const RowHeights& heights = s.rowHeights;
                for (auto it = heights.lower_bound(r.r1 + 1); it != heights.end() && it->first <= r.r2; ++it)
                    if (it->second != h) mixed = true;
                // Rows without a height of their own have the default one.
                if (!mixed && h != kDefaultRowHeight) {
                    int own = 0;
                    for (auto it = heights.lower_bound(r.r1); it != heights.end() && it->first <= r.r2; ++it) ++own;
                    if (own != r.r2 - r.r1 + 1) mixed = true;
                }
                result = mixed ? nullVariant() : _variant_t(h);
            }
            return true;
        case disp::Width: {
            double w = 0;
            for (int col = r.c1; col <= r.c2; ++col) w += s.columnPoints(col);
            result = _variant_t(w);
            return true;
        }
        case disp::Height: result = _variant_t(s.topOf(r.r2 + 1) - s.topOf(r.r1)); return true;
        case disp::Left: result = _variant_t(s.leftOf(r.c1)); return true;
        case disp::Top: result = _variant_t(s.topOf(r.r1)); return true;
        case disp::Find: find(c, result); return true;
        case disp::Activate: {
            const int index = mBook->indexOf(mSheet.get());
            if (index >= 0) mBook->active = index;
            return true;
        }
        case disp::Application: result = object(newApplication(mApp)); return true;
        case disp::Worksheet: result = object(newWorksheet(mApp, mBook, mSheet)); return true;
        default: return false;
        }
    }

private:
    // Each cell of the range for a read, also the missing ones (as null).
    template <typename F>
    void readEach(F f) const {
        const Rect& r = mRect;
        const long long area = static_cast<long long>(r.r2 - r.r1 + 1) * (r.c2 - r.c1 + 1);
        if (area > 100000) {
            size_t seen = 0;
            eachExisting(*mSheet, r, [&](int, int, Cell& x) {
                f(&x);
                ++seen;
            });
            if (static_cast<long long>(seen) < area) f(nullptr);
            return;
        }
        for (int row = r.r1; row <= r.r2; ++row)
            for (int col = r.c1; col <= r.c2; ++col) f(mSheet->find(row, col));
    }

    void insert(const Call& c) {
        const Rect& r = mRect;
        long shift = c.has(0) ? c.integer(0) : 0;
        if (wholeRows(r)) shift = kShiftDown;
        else if (wholeColumns(r)) shift = kShiftToRight;
        else if (shift == 0) shift = (r.c2 - r.c1) > (r.r2 - r.r1) ? kShiftDown : kShiftToRight;
        if (shift == kShiftDown) {
            const std::pair<int, int> band{r.c1, r.c2};
            mSheet->shiftRows(r.r1, r.r2 - r.r1 + 1, wholeRows(r) ? nullptr : &band);
        } else if (shift == kShiftToRight) {
            const std::pair<int, int> band{r.r1, r.r2};
            mSheet->shiftColumns(r.c1, r.c2 - r.c1 + 1, wholeColumns(r) ? nullptr : &band);
        } else {
            raise(L"The shift direction " + std::to_wstring(shift) + L" is not valid.");
        }
    }

    void remove(const Call& c) {
        const Rect& r = mRect;
        long shift = c.has(0) ? c.integer(0) : 0;
        if (wholeRows(r)) shift = kShiftUp;
        else if (wholeColumns(r)) shift = kShiftToLeft;
        else if (shift == 0) shift = kShiftUp; // the default shift moves the cells below up
        if (shift == kShiftUp) {
            const std::pair<int, int> band{r.c1, r.c2};
            mSheet->shiftRows(r.r1, -(r.r2 - r.r1 + 1), wholeRows(r) ? nullptr : &band);
        } else if (shift == kShiftToLeft) {
            const std::pair<int, int> band{r.r1, r.r2};
            mSheet->shiftColumns(r.c1, -(r.c2 - r.c1 + 1), wholeColumns(r) ? nullptr : &band);
        } else {
            raise(L"The shift direction " + std::to_wstring(shift) + L" is not valid.");
        }
    }

    // Find: from the cell after the start (the first cell of the range when
    // After is omitted), wrapping, part of a cell ignoring case unless told
    // otherwise; the empty text finds the first empty cell.
    void find(const Call& c, _variant_t& result) {
        Sheet& s = *mSheet;
        const Rect& r = mRect;
        const std::wstring what = c.has(0) ? c.text(0) : std::wstring();
        int startRow = r.r1, startCol = r.c1;
        if (c.has(1)) {
            const VARIANT& after = c.arg(1);
            if (after.vt != VT_DISPATCH || after.pdispVal == nullptr) raise(L"After must be a cell of the range.");
            _variant_t row = kvcom::invoke(after.pdispVal, disp::Row, DISPATCH_PROPERTYGET);
            _variant_t col = kvcom::invoke(after.pdispVal, disp::Column, DISPATCH_PROPERTYGET);
            startRow = static_cast<long>(row);
            startCol = static_cast<long>(col);
            if (!r.contains(startRow, startCol)) raise(L"After must be a cell of the range.");
        }
        const bool values = c.has(2) && c.integer(2) == kLookInValues;
        const bool whole = c.has(3) && c.integer(3) == kWhole;
        const bool byColumns = c.has(4) && c.integer(4) == kByColumns;
        const bool previous = c.has(5) && c.integer(5) == kPrevious;
        const bool matchCase = c.has(6) && c.boolean(6);
        const std::wstring needle = matchCase ? what : lowered(what);

        const long long rows = r.r2 - r.r1 + 1, cols = r.c2 - r.c1 + 1, area = rows * cols;
        // Linear position of a cell in the search order.
        auto position = [&](int row, int col) -> long long {
            return byColumns ? (col - r.c1) * rows + (row - r.r1) : (row - r.r1) * cols + (col - r.c1);
        };
        auto cellAt = [&](long long p, int& row, int& col) {
            if (byColumns) col = static_cast<int>(r.c1 + p / rows), row = static_cast<int>(r.r1 + p % rows);
            else row = static_cast<int>(r.r1 + p / cols), col = static_cast<int>(r.c1 + p % cols);
        };
        const long long start = position(startRow, startCol);
        // Distance from the start in the search direction; the start itself comes last.
        auto distance = [&](long long p) {
            long long d = previous ? start - p : p - start;
            d = ((d % area) + area) % area;
            return d == 0 ? area : d;
        };
        long long best = -1, bestDistance = area + 1;
        if (what.empty()) {
            for (long long step = 1; step <= area; ++step) {
                long long p = previous ? start - step : start + step;
                p = ((p % area) + area) % area;
                int row, col;
                cellAt(p, row, col);
                const Cell* x = s.find(row, col);
                if (x == nullptr || (x->formula.empty() && x->value.kind == CellValue::Empty)) {
                    best = p;
                    break;
                }
                if (step > static_cast<long long>(s.cells.size()) + 1) break;
            }
        } else {
            eachExisting(s, r, [&](int row, int col, Cell& x) {
                std::wstring text;
                if (!values && !x.formula.empty()) text = x.formula;
                else text = displayText(currentValue(s, row, col), x.format);
                if (text.empty()) return;
                if (!matchCase) text = lowered(text);
                const bool hit = whole ? text == needle : text.find(needle) != std::wstring::npos;
                if (!hit) return;
                const long long p = position(row, col);
                const long long d = distance(p);
                if (d < bestDistance) bestDistance = d, best = p;
            });
        }
        if (best < 0) {
            result = object(nullptr);
            return;
        }
        int row, col;
        cellAt(best, row, col);
        result = object(newRange(mApp, mBook, mSheet, Rect{row, col, row, col}));
    }

    std::shared_ptr<AppModel> mApp;
    std::shared_ptr<Workbook> mBook;
    std::shared_ptr<Sheet> mSheet;
    Rect mRect;
};

} // namespace

CellValue currentValue(Sheet& sheet, int r, int c) {
    const Cell* x = sheet.find(r, c);
    if (x == nullptr) return CellValue();
    if (x->formula.empty()) return x->value;
    CellValue v = evaluate(sheet, x->formula);
    sheet.at(r, c).value = v; // the cached result
    return v;
}

IDispatch* newRange(const std::shared_ptr<AppModel>& app, const std::shared_ptr<Workbook>& book,
                    const std::shared_ptr<Sheet>& sheet, const Rect& rect) {
    return new RangeObject(app, book, sheet, rect);
}

} // namespace xlauto
