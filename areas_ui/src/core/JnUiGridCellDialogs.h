#pragma once
// The button cells of the plug-in's display grids: the cell's colour chosen in
// the host colour dialog, a hatch pattern in the hatch dialog. The in-place
// window shows the choice as its only item.
#include "ZevaBaseUi/QzUiGridCtrl.h"

class CWnd;

namespace zeva::areas {

// The in-place window's text: its only item when its list holds exactly one,
// else its window text.
CString gridEditorText(CWnd* editor);
// The colour dialog on the cell's colour (the colour of the default layer as
// the layer colour, meta colours allowed, all tabs); on OK the window shows the
// chosen colour's name and the cell takes the colour. True on OK.
bool chooseGridCellColor(QzUiGridCtrl& grid, const QzCellID& cell, CWnd* editor);
// The hatch dialog, owned by the grid's parent, on the window's text; on OK the
// window shows the chosen pattern, on cancel its previous text again.
bool chooseGridCellPattern(QzUiGridCtrl& grid, CWnd* editor);

} // namespace zeva::areas
