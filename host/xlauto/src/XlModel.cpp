// Sheets, workbooks and addresses of the spreadsheet application.
#include "XlModel.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "kvbase/strings.h"

namespace xlauto {

void raise(const std::wstring& description, HRESULT code) { throw XlError{code, description}; }

namespace {
// Lower case without the process locale (which may be "C"): Latin, Latin-1,
// Latin Extended-A, Greek and Cyrillic capitals.
wchar_t lowerChar(wchar_t c) {
    const unsigned u = static_cast<unsigned>(c);
    if (u < 128) return (u >= 'A' && u <= 'Z') ? static_cast<wchar_t>(u + 32) : c;
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<wchar_t>(u + 32);
    if (u == 0x178) return static_cast<wchar_t>(0xFF);
    if (u >= 0x100 && u <= 0x17F && u != 0x130 && u != 0x138 && u != 0x149) {
        const bool oddUpper = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
        if (oddUpper ? (u % 2 == 1) : (u % 2 == 0)) return static_cast<wchar_t>(u + 1);
        return c;
    }
    if (u >= 0x391 && u <= 0x3AB && u != 0x3A2) return static_cast<wchar_t>(u + 32);
    if (u >= 0x410 && u <= 0x42F) return static_cast<wchar_t>(u + 32);
    if (u >= 0x400 && u <= 0x40F) return static_cast<wchar_t>(u + 80);
    return static_cast<wchar_t>(std::towlower(c));
}
} // namespace

std::wstring lowered(const std::wstring& s) {
    std::wstring r = s;
    for (wchar_t& ch : r) ch = lowerChar(ch);
    return r;
}

bool sameText(const std::wstring& a, const std::wstring& b) { return a.size() == b.size() && lowered(a) == lowered(b); }

bool Cell::blank() const {
    if (value.kind != CellValue::Empty || !formula.empty() || !format.empty() || align != kAlignGeneral || bold ||
        !comment.empty() || !styles.empty())
        return false;
    for (const Edge& e : edges)
        if (e.style != kLineNone) return false;
    return true;
}

const Cell* Sheet::find(int r, int c) const {
    auto it = cells.find({r, c});
    return it == cells.end() ? nullptr : &it->second;
}

Cell& Sheet::at(int r, int c) { return cells[{r, c}]; }

double Sheet::columnWidth(int c) const {
    auto it = columnWidths.find(c);
    return it == columnWidths.end() ? kDefaultColumnWidth : it->second;
}

double Sheet::rowHeight(int r) const {
    auto it = rowHeights.find(r);
    return it == rowHeights.end() ? kDefaultRowHeight : it->second;
}

double Sheet::columnPoints(int c) const {
    const double w = columnWidth(c);
    return w <= 0 ? 0.0 : std::floor(w * 7.0 + 5.0 + 0.5) * 0.75;
}

double Sheet::leftOf(int c) const {
    double x = 0;
    for (int i = 1; i < c; ++i) x += columnPoints(i);
    return x;
}

double Sheet::topOf(int r) const {
    // Rows of default height are counted in one step, the others by the running sum.
    return (r - 1) * kDefaultRowHeight + rowHeights.extraAbove(r);
}

void RowHeights::sum() const {
    if (!stale_ && points_.size() == map_.size() + 1) return;
    rows_.clear();
    points_.clear();
    double points = 0.0;
    for (const auto& [row, h] : map_) {
        rows_.push_back(row);
        points_.push_back(points);
        points += h - kDefaultRowHeight;
    }
    points_.push_back(points);
    stale_ = false;
}

double RowHeights::extraAbove(int r) const {
    sum();
    const size_t k = static_cast<size_t>(std::lower_bound(rows_.begin(), rows_.end(), r) - rows_.begin());
    return points_[k];
}

void RowHeights::rowAt(double y, int& row, double& rest) const {
    sum();
    // The top of row r in points, k the number of rows of their own height above it.
    const auto top = [&](int r, size_t k) { return (r - 1) * kDefaultRowHeight + points_[k]; };
    // The last row of a height of its own whose top is at most y (rows of no height and the
    // rows after them share a top: the last of them is taken).
    size_t lo = 0, hi = rows_.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (top(rows_[mid], mid) <= y) lo = mid + 1;
        else hi = mid;
    }
    // Each row's top is compared as topOf gives it, so that a place at the top of a row lies in
    // that row whatever the rounding of the sums.
    int first = 1; // the first row of the stretch of default rows y falls in
    if (lo > 0) {
        const size_t k = lo - 1;
        if (rows_[k] >= kMaxRows || y < top(rows_[k] + 1, k + 1)) {
            row = std::min(rows_[k], kMaxRows);
            rest = y - top(row, k);
            return;
        }
        first = rows_[k] + 1;
    }
    const double base = top(first, lo);
    const double whole = y > base ? std::floor((y - base) / kDefaultRowHeight) : 0.0;
    // Rows of default height up to the one before the next row of a height of its own, at most
    // the last row.
    const int last = lo < rows_.size() ? std::min(rows_[lo] - 1, kMaxRows) : kMaxRows;
    row = first + static_cast<int>(std::max(0.0, std::min(whole, static_cast<double>(last - first))));
    row = std::min(std::max(row, first), std::max(first, last));
    while (row < last && top(row + 1, lo) <= y) ++row;
    while (row > first && top(row, lo) > y) --row;
    rest = y - top(row, lo);
}

namespace {

// New position of line `p` after `count` lines at `at` (count < 0: removed);
// 0 when the line itself is removed.
int movedLine(int p, int at, int count) {
    if (p < at) return p;
    if (count >= 0) return p + count;
    if (p < at - count) return 0;
    return p + count;
}

template <typename Map>
void shiftSizes(Map& sizes, int at, int count) {
    Map moved;
    for (const auto& [line, size] : sizes) {
        const int p = movedLine(line, at, count);
        if (p > 0) moved[p] = size;
    }
    sizes.swap(moved);
}

} // namespace

void Sheet::shiftRows(int at, int count, const std::pair<int, int>* band) { shiftLines(true, at, count, band); }

void Sheet::shiftColumns(int at, int count, const std::pair<int, int>* band) { shiftLines(false, at, count, band); }

void Sheet::shiftLines(bool rows, int at, int count, const std::pair<int, int>* band) {
    auto along = [rows](const std::pair<int, int>& key) -> int { return rows ? key.first : key.second; };
    auto across = [rows](const std::pair<int, int>& key) -> int { return rows ? key.second : key.first; };
    auto inBand = [band](int a) { return band == nullptr || (a >= band->first && a <= band->second); };
    // Only the cells from line `at` on move: they are taken out and put back
    // under their new keys (rows before `at` keep their place in the map).
    std::vector<decltype(cells)::node_type> moving;
    for (auto it = rows ? cells.lower_bound({at, 0}) : cells.begin(); it != cells.end();) {
        auto next = std::next(it);
        if (along(it->first) >= at && inBand(across(it->first))) moving.push_back(cells.extract(it));
        it = next;
    }
    for (auto& node : moving) {
        const int p = movedLine(along(node.key()), at, count);
        if (p <= 0 || p > (rows ? kMaxRows : kMaxColumns)) continue;
        (rows ? node.key().first : node.key().second) = p;
        cells.insert(std::move(node));
    }
    for (auto& [key, cell] : cells)
        if (!cell.formula.empty()) cell.formula = shiftFormula(cell.formula, rows, at, count, band);
    if (band == nullptr) {
        // Pictures beyond move with their lines; one in removed lines goes to their place.
        auto offset = [&](int line) { return rows ? topOf(line) : leftOf(line); };
        const double start = offset(at);
        const double removed = count < 0 ? offset(at - count) - start : 0.0;
        const double added =
            count > 0 ? count * (rows ? kDefaultRowHeight : std::floor(kDefaultColumnWidth * 7.0 + 5.5) * 0.75) : 0.0;
        for (Picture& picture : pictures) {
            double& edge = rows ? picture.top : picture.left;
            if (edge < start) continue;
            if (count > 0) edge += added;
            else edge = edge < start + removed ? start : edge - removed;
        }
        if (rows) shiftSizes(rowHeights, at, count);
        else shiftSizes(columnWidths, at, count);
    }
    std::vector<Rect> kept;
    for (Rect m : merges) {
        const int a1 = rows ? m.c1 : m.r1, a2 = rows ? m.c2 : m.r2;
        if (band != nullptr && (a1 < band->first || a2 > band->second)) {
            kept.push_back(m);
            continue;
        }
        int& first = rows ? m.r1 : m.c1;
        int& last = rows ? m.r2 : m.c2;
        const int a = movedLine(first, at, count), b = movedLine(last, at, count);
        if (a == 0 || b == 0) continue; // a merge cut by the removal goes
        first = a;
        last = b;
        kept.push_back(m);
    }
    merges.swap(kept);
}

// ---- workbook -----------------------------------------------------------------------

int Workbook::visibleCount() const {
    int n = 0;
    for (const auto& s : sheets)
        if (s->visible) ++n;
    return n;
}

int Workbook::indexOf(const Sheet* s) const {
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].get() == s) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<Sheet> Workbook::byName(const std::wstring& name) const {
    for (const auto& s : sheets)
        if (sameText(s->name, name)) return s;
    return nullptr;
}

void Workbook::checkName(const std::wstring& name, const Sheet* self) const {
    if (name.empty()) raise(L"A sheet name cannot be empty.");
    if (name.size() > 31) raise(L"A sheet name cannot have more than 31 characters: " + name);
    if (name.find_first_of(L"*:?/\\[]") != std::wstring::npos)
        raise(L"A sheet name cannot contain any of * : ? / \\ [ ]: " + name);
    if (name.front() == L'\'' || name.back() == L'\'')
        raise(L"A sheet name cannot begin or end with an apostrophe: " + name);
    auto other = byName(name);
    if (other && other.get() != self) raise(L"The sheet name is already taken: " + name);
}

std::wstring Workbook::freeSheetName() const {
    for (int n = static_cast<int>(sheets.size()) + 1;; ++n) {
        std::wstring candidate = L"Sheet" + std::to_wstring(n);
        if (!byName(candidate)) return candidate;
    }
}

// ---- addresses --------------------------------------------------------------------

std::wstring columnName(int c) {
    std::wstring s;
    while (c > 0) {
        const int d = (c - 1) % 26;
        s.insert(s.begin(), static_cast<wchar_t>(L'A' + d));
        c = (c - 1) / 26;
    }
    return s;
}

std::wstring cellName(int r, int c) { return columnName(c) + std::to_wstring(r); }

std::wstring rectName(const Rect& r) {
    if (r.single()) return cellName(r.r1, r.c1);
    return cellName(r.r1, r.c1) + L":" + cellName(r.r2, r.c2);
}

namespace {

// One end of an address: column letters and/or row digits, each with an optional "$".
bool parseEnd(const std::wstring& t, int& row, int& col) {
    size_t i = 0;
    row = col = 0;
    if (i < t.size() && t[i] == L'$') ++i;
    size_t letters = 0;
    while (i < t.size() && std::iswalpha(t[i]) && t[i] < 128) {
        col = col * 26 + (std::towupper(t[i]) - L'A' + 1);
        if (col > kMaxColumns) return false;
        ++i;
        ++letters;
    }
    if (i < t.size() && t[i] == L'$') {
        if (letters == 0) return false;
        ++i;
    }
    size_t digits = 0;
    bool zeroRow = false;
    while (i < t.size() && std::iswdigit(t[i])) {
        row = row * 10 + (t[i] - L'0');
        if (row > kMaxRows) return false;
        ++i;
        ++digits;
    }
    if (digits > 0 && row == 0) zeroRow = true;
    if (i != t.size() || zeroRow || (letters == 0 && digits == 0)) return false;
    if (letters == 0) col = 0; // a whole row
    if (digits == 0) row = 0;  // a whole column
    return true;
}

} // namespace

Rect parseAddress(const std::wstring& raw) {
    std::wstring text = kv::trimmed(raw);
    const size_t colon = text.find(L':');
    const std::wstring a = colon == std::wstring::npos ? text : text.substr(0, colon);
    const std::wstring b = colon == std::wstring::npos ? text : text.substr(colon + 1);
    int r1, c1, r2, c2;
    if (text.empty() || !parseEnd(a, r1, c1) || !parseEnd(b, r2, c2) ||
        (colon == std::wstring::npos && (r1 == 0 || c1 == 0)))
        raise(L"The address is not valid: " + raw);
    // Whole rows and columns: both ends must be of the same kind.
    if ((r1 == 0) != (r2 == 0) || (c1 == 0) != (c2 == 0)) raise(L"The address is not valid: " + raw);
    Rect r;
    r.r1 = r1 == 0 ? 1 : std::min(r1, r2);
    r.r2 = r1 == 0 ? kMaxRows : std::max(r1, r2);
    r.c1 = c1 == 0 ? 1 : std::min(c1, c2);
    r.c2 = c1 == 0 ? kMaxColumns : std::max(c1, c2);
    return r;
}

} // namespace xlauto
