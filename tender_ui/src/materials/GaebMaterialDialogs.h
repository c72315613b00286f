#pragma once
// Shared by the material dialogs: typed lookup of a bound child and the grid layout
// (column widths, sort order) kept under the tender dialogs' registry section; and by every
// grid of the tender dialogs: the switches they are made with.
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "ZevaBaseUi/QzUiProperty.h"

namespace zeva::gaebui {

constexpr const wchar_t* kDialogSection = L"Gaeb_Export\\Dialog";

/// The bound child `id` when it is a `Control`, else null.
template <class Control>
Control* childControl(QzUiCompositeProperty& dialog, unsigned id) {
    return dynamic_cast<Control*>(dialog.getProperty(id));
}

/// A tender dialog's grid: drawn double-buffered and edited in place; the user resizes its rows
/// and columns but adds none.
inline void setEditableFixedGrid(QzUiGridCtrl& grid) {
    grid.setDoubleBuffering(true);
    grid.setEditable(true);
    grid.setAllowAddRows(false);
    grid.setAllowAddColumns(false);
    grid.setRowResize(true);
    grid.setColumnResize(true);
}

/// Stores (or, with `restore`, re-applies) the column widths of grid `id`, and its sort
/// order when it sorts; nothing for a missing grid.
inline void keepGridLayout(QzUiGridCtrl* grid, unsigned id, bool restore) {
    if (grid == nullptr) return;
    if (restore) {
        grid->restoreColumnSizesFromReg(id, kDialogSection);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(id, kDialogSection);
    } else {
        grid->saveColumnSizesToReg(id, kDialogSection);
        if (grid->allowSorting()) grid->saveSortOrderToReg(id, kDialogSection);
    }
}

} // namespace zeva::gaebui
