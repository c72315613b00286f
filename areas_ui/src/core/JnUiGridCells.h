#pragma once
// A text cell of one of the plug-in's grids: the text, no format, and how the
// user may edit it (not at all by default).
#include "ZevaBaseUi/QzUiGridCtrl.h"

namespace zeva::areas {

inline void setGridTextCell(QzUiGridCtrl& grid, int row, int col, const CString& text,
                            UINT editType = QzUiGridCtrl::editNone) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = QzUiGridCtrl::maskText | QzUiGridCtrl::maskFormat | QzUiGridCtrl::maskEditType;
    cell.item.text = text;
    cell.item.format = 0;
    cell.item.editType = editType;
    grid.fillItemData(&cell);
}

} // namespace zeva::areas
