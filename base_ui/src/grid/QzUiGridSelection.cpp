// The current cell, selected ranges, multi-row selections and the column
// widths and sort order kept in the registry.
#include <algorithm>
#include <cwchar>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"

QzCellID QzUiGridCtrl::setCurrentCell(const QzCellID& cell) {
    if (cell == mCurrentCell) return mCurrentCell;
    const QzCellID old = mCurrentCell;
    mCurrentCell = cell;
    if (isValid(old)) {
        sendMessageToParent(old, static_cast<int>(LVN_ITEMCHANGING));
        setItemState(old, itemState(old) & ~cellFocused);
        redrawCell(old);
        if (old.col != cell.col)
            for (int row = 0; row < mFixedRowCount; ++row) redrawCell(QzCellID(row, old.col));
        if (old.row != cell.row)
            for (int col = 0; col < mFixedColumnCount; ++col) redrawCell(QzCellID(old.row, col));
    }
    if (isValid(cell)) {
        setItemState(cell, itemState(cell) | cellFocused);
        redrawCell(cell);
        if (old.col != cell.col)
            for (int row = 0; row < mFixedRowCount; ++row) redrawCell(QzCellID(row, cell.col));
        if (old.row != cell.row)
            for (int col = 0; col < mFixedColumnCount; ++col) redrawCell(QzCellID(cell.row, col));
        sendMessageToParent(cell, static_cast<int>(LVN_ITEMCHANGED));
    }
    return old;
}

void QzUiGridCtrl::setSelectedRange(const QzCellRange& range, bool forceRedraw) {
    setSelectedRange(range.minRow, range.minCol, range.maxRow, range.maxCol, forceRedraw);
}

void QzUiGridCtrl::setSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool) {
    if (!mSelectable) return;
    const QzCellRange range(minRow, minCol, maxRow, maxCol);
    const bool valid = isValid(range);
    for (auto it = mSelectedCells.begin(); it != mSelectedCells.end();) {
        const QzCellID cell = it->second;
        ++it; // the entry goes with the state change below
        if (!isValid(cell)) continue;
        setItemState(cell, itemState(cell) & ~(cellFocused | cellSelected));
        if (!valid || !range.contains(cell.row, cell.col)) redrawCell(cell);
    }
    if (!valid) return;
    for (int row = minRow; row <= maxRow; ++row) {
        for (int col = minCol; col <= maxCol; ++col) {
            const QzCellID cell(row, col);
            if (itemState(cell) & cellSelected) continue;
            setItemState(cell, itemState(cell) | cellSelected);
            redrawCell(cell);
        }
    }
}

void QzUiGridCtrl::resetSelectedRange() {
    setSelectedRange(-1, -1, -1, -1, false);
    setCurrentCell(QzCellID());
}

QzCellRange QzUiGridCtrl::selectedCellRange() const {
    QzCellRange range(mRowCount, mColumnCount, -1, -1);
    for (const auto& entry : mSelectedCells) {
        const QzCellID& cell = entry.second;
        range.minRow = std::min(range.minRow, cell.row);
        range.minCol = std::min(range.minCol, cell.col);
        range.maxRow = std::max(range.maxRow, cell.row);
        range.maxCol = std::max(range.maxCol, cell.col);
    }
    return range;
}

void QzUiGridCtrl::unselectMultiCells(const QzMultiCellRange& rows, const bool&) {
    for (auto it = mSelectedCells.begin(); it != mSelectedCells.end();) {
        const QzCellID cell = it->second;
        ++it;
        if (!isValid(cell)) continue;
        setItemState(cell, itemState(cell) & ~(cellFocused | cellSelected));
        if (!rows.containsRow(cell.row)) redrawCell(cell);
    }
}

void QzUiGridCtrl::setSelectedMultiCellRange(const QzMultiCellRange& rows, bool forceRedraw) {
    if (!mSelectable || !mCanMultiCellRange) return;
    mMultiCellRows.Copy(rows);
    unselectMultiCells(rows, forceRedraw);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        for (int col = 0; col < mColumnCount; ++col) {
            const QzCellID cell(rows[i], col);
            if (!cellItem(cell) || (itemState(cell) & cellSelected)) continue;
            setItemState(cell, itemState(cell) | cellSelected);
            redrawCell(cell);
        }
    }
}

void QzUiGridCtrl::setSelectedMultiCellRange(int firstRow, int lastRow, bool forceRedraw) {
    if (!mSelectable || !mCanMultiCellRange) return;
    QzMultiCellRange rows;
    for (int row = firstRow; row <= lastRow; ++row) rows.Add(row);
    setSelectedMultiCellRange(rows, forceRedraw);
}

QzMultiCellRange QzUiGridCtrl::selectedMultiCellRange() const {
    QzMultiCellRange copy;
    copy.Copy(mMultiCellRows);
    return copy;
}

void QzUiGridCtrl::select(const QzCellID& cell) {
    if (!mSelectable || !isValid(cell)) return;
    const QzCellID& s = mSelectionStartCell;
    const int lo = std::min(s.row, cell.row), hi = std::max(s.row, cell.row);
    const int left = std::min(s.col, cell.col), right = std::max(s.col, cell.col);
    const bool headingRow = cell.row < mFixedRowCount;
    const bool headingColumn = cell.col < mFixedColumnCount;
    if (mCanMultiCellRange) {
        if (mMouseMode == 7 && !headingRow) setSelectedMultiCellRange(lo, hi, false);
        if (mMouseMode == 9 && !headingRow && !headingColumn && !mMultiCellRows.containsRow(cell.row))
            setSelectedMultiCellRange(lo, hi, false);
        return;
    }
    if (mMouseMode == 7 && !headingRow) setSelectedRange(lo, mFixedColumnCount, hi, mColumnCount - 1, false);
    if (mMouseMode == 8 && !headingColumn) setSelectedRange(mFixedRowCount, left, mRowCount - 1, right, false);
    if (mMouseMode == 9 && !headingRow && !headingColumn) setSelectedRange(lo, left, hi, right, false);
}

// ---- registry

namespace {
CString valueName(UINT id, const wchar_t* suffix) {
    CString name;
    name.Format(L"%d%s", static_cast<int>(id), suffix);
    return name;
}
} // namespace

void QzUiGridCtrl::saveColumnSizesToReg(UINT id, const CString& section) {
    QzRegistry_ registry(section, KvDb::kForWrite, CString(), false);
    KvArray<int> widths;
    for (int col = 0; col < mColumnCount; ++col) widths.append(columnWidth(col));
    // Refused (nothing written) when the text would reach 512 characters.
    zeva::remembered(registry.setIntArray(valueName(id, L"").GetString(), widths));
}

namespace {
// The pieces of a list between the separators; the text after the last
// separator is the last piece.
std::vector<CString> splitList(const CString& list, const wchar_t* separators) {
    std::vector<CString> pieces;
    int start = 0;
    for (;;) {
        int end = start;
        while (end < list.GetLength() && std::wcschr(separators, list[end]) == nullptr) ++end;
        pieces.push_back(list.Mid(start, end - start));
        if (end >= list.GetLength()) return pieces;
        start = end + 1;
    }
}

// A width of the stored list: digits only.
bool readWidth(const CString& piece, int& width) {
    if (piece.IsEmpty() || piece.GetLength() > 6) return false;
    for (int i = 0; i < piece.GetLength(); ++i)
        if (piece[i] < L'0' || piece[i] > L'9') return false;
    width = static_cast<int>(std::wcstol(piece, nullptr, 10));
    return true;
}
} // namespace

void QzUiGridCtrl::restoreColumnSizesFromReg(UINT id, const CString& section) {
    autoSize(false);
    QzRegistry_ registry(section, KvDb::kForRead, CString(), false);
    CString stored;
    std::vector<int> widths;
    bool haveStored = registry.getString(valueName(id, L"").GetString(), stored);
    if (haveStored) {
        // A list that is not all widths (written by something else) counts as none.
        for (const CString& piece : splitList(stored, L"$")) {
            int width = 0;
            if (!readWidth(piece, width)) {
                haveStored = false;
                break;
            }
            widths.push_back(width);
        }
    }
    if (haveStored) {
        for (int col = 0; col < std::min(static_cast<int>(widths.size()), mColumnCount); ++col)
            setColumnWidth(col, widths[static_cast<size_t>(col)]);
    } else if (!mDefaultColumnWidths.IsEmpty()) {
        int col = 0;
        for (const CString& token : splitList(mDefaultColumnWidths, L"$,")) {
            if (col >= mColumnCount) break;
            const long width = std::wcstol(token, nullptr, 10);
            if (width >= 0 && width <= 0x7FFFFFFF) setColumnWidth(col, static_cast<int>(width));
            ++col;
        }
    }
    updateScrollBars();
}

void QzUiGridCtrl::saveSortOrderToReg(UINT id, const CString& section) {
    QzRegistry_ registry(section, KvDb::kForWrite, CString(), false);
    CString text;
    text.Format(L"%d %d", mSortingColumn, mSortingDirection);
    zeva::remembered(registry.setString(valueName(id, L"_sort").GetString(), text));
}

void QzUiGridCtrl::restoreSortOrderFromReg(UINT id, const CString& section) {
    QzRegistry_ registry(section, KvDb::kForRead, CString(), false);
    CString text;
    if (!registry.getString(valueName(id, L"_sort").GetString(), text)) return;
    int column = 0, direction = 0;
    if (std::swscanf(text.GetString(), L"%d %d", &column, &direction) != 2) return;
    setSortingColumn(column);
    setSortingDirection(direction);
}
