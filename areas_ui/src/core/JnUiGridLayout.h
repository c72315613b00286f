#pragma once
// A grid's column widths, and its sort order when it sorts, stored in or
// restored from a registry section under the grid's id.
#include "ZevaBaseUi/QzUiGridCtrl.h"

namespace zeva::areas {

inline void storeGridLayout(QzUiGridCtrl* grid, unsigned id, const wchar_t* section, bool save) {
    if (grid == nullptr) return;
    if (save) {
        grid->saveColumnSizesToReg(id, section);
        if (grid->allowSorting()) grid->saveSortOrderToReg(id, section);
    } else {
        grid->restoreColumnSizesFromReg(id, section);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(id, section);
    }
}

} // namespace zeva::areas
