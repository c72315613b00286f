#pragma once
// What the two evaluation grids share: header cells, check marks read back,
// and the deletion rule (entries of the current drawing stay).
#include <string>

#include "../core/JnUiGridCells.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "kvbase/transcript.h"

namespace zeva::areas::evalgrid {

/// The header text with its column index put in for a "%d" (a text without one
/// shows unchanged; no other conversion is interpreted).
inline CString headerText(unsigned textId, int column) {
    std::wstring text = zeva::areas::text(textId).GetString();
    const size_t at = text.find(L"%d");
    if (at != std::wstring::npos) text.replace(at, 2, std::to_wstring(column));
    return CString(text.c_str());
}

inline void setHeaders(QzUiGridCtrl& grid, const unsigned* ids, int count) {
    for (int c = 0; c < count; ++c) {
        QzCellData cell;
        cell.cell = QzCellID(0, c);
        cell.mask = QzUiGridCtrl::maskFormat | QzUiGridCtrl::maskText | QzUiGridCtrl::maskEditType;
        cell.item.format = DT_WORDBREAK;
        cell.item.editType = QzUiGridCtrl::editNone;
        cell.item.text = headerText(ids[c], c);
        grid.fillItemData(&cell);
    }
}

inline void setTextCell(QzUiGridCtrl& grid, int row, int col, const CString& text) {
    zeva::areas::setGridTextCell(grid, row, col, text);
}

inline void setCheckCell(QzUiGridCtrl& grid, int row, bool checked) {
    QzCellData cell;
    cell.cell = QzCellID(row, 1);
    cell.mask = QzUiGridCtrl::maskImage | QzUiGridCtrl::maskEditType;
    cell.item.image = checked ? 1 : 0;
    cell.item.editType = QzUiGridCtrl::editCheckBox;
    grid.fillItemData(&cell);
}

/// The check mark of the current cell into the selected flag of its entry; the
/// current row must stand for an entry of the list.
template <class List>
void readCheckMark(const QzUiGridCtrl& grid, List& list) {
    const QzCellID current = grid.currentCell();
    const int index = current.row - 1;
    if (grid.rows() <= 0 || current.col != 1 || index < 0 || index >= static_cast<int>(list.GetSize())) return;
    QzCellData cell;
    cell.cell = current;
    cell.mask = QzUiGridCtrl::maskImage;
    if (!grid.getItemData(&cell)) return;
    list[index].selected = cell.item.image != 0;
}

/// Whether the deleted row's entry may go: entries of the current drawing (no
/// path) stay, with message 1043, and the row comes back; rows that stand for
/// no entry (the placeholder row) change nothing.
template <class List>
bool removeDeletedEntry(QzUiGridCtrl& grid, const QzCellID& cell, List& list) {
    const int index = cell.row - 1;
    if (index < 0 || index >= static_cast<int>(list.GetSize())) return false;
    if (list[index].xrefName.IsEmpty()) {
        kvutPrintf(L"\n%s", zeva::areas::text(1043).GetString());
        grid.OnInsertRowAbove();
        return false;
    }
    list.RemoveAt(index);
    return true;
}

inline void toggleCheck(int& image) {
    if (image == 0) image = 1;
    else if (image == 1) image = 0;
}

} // namespace zeva::areas::evalgrid
