#pragma once
/// \file Column widths kept in the registry by column title rather than by
/// column index, for grids whose shown columns depend on a mask. The value
/// named by the decimal id holds title, width, title, width, ...
#include "ZevaBaseUi/QzUiGridCtrl.h"

namespace zeva::ui {

// Merges the grid's current widths into the stored list: a known title gets
// its width replaced (or appended when the list was cut right after it), an
// unknown one is appended with its width.
void saveWidthsByTitle(const QzUiGridCtrl& grid, UINT id, const CString& key);

// Applies the stored widths to the columns whose titles match; when nothing
// is stored and `storeWhenAbsent`, the grid's own save runs first (so the
// content-sized widths become the stored ones). Scroll bars follow.
void restoreWidthsByTitle(QzUiGridCtrl& grid, UINT id, const CString& key, bool storeWhenAbsent);

} // namespace zeva::ui
