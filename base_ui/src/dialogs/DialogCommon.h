#pragma once
// What the dialog base and the property sheet share: the placement text of the
// settings, context help, showing a dialog in place of the host window, and
// the removed window icons.
#include "ZevaBaseDb/QzArray.h"
#include "mfcx/CString.h"
#include "mfcx/CWnd.h"

namespace zeva::ui::detail {

// The seven integers of a stored placement: normal rectangle, show command,
// placement flags and the dialog font's height.
struct StoredPlacement {
    RECT rect{};
    int showCmd = 0;
    int flags = 0;
    int fontHeight = 0;
};

// False unless the text holds all seven integers.
bool parsePlacement(const CString& text, StoredPlacement& placement);
// The text of the window's current placement; empty when it cannot be read.
CString placementText(HWND window, LONG fontHeight);
// The height of the window's dialog font (0 without a font).
LONG dialogFontHeight(const CWnd& window);
// Opens the HTML help file (help folder + `fileName`) at `contextId`; true when a help window opened.
bool openHelp(HWND owner, const CString& fileName, unsigned long contextId);
// Shows the dialog with the host window disabled, or hides it and gives the host window back.
void displayInsteadOfHost(CWnd& dialog, bool show);
// The framework's dialogs carry no window icon.
void removeWindowIcons(CWnd& dialog);

// The widest of the texts in the window's font plus `averageChars` average
// character widths: the horizontal extent a list needs to show them whole.
int textExtentWithMargin(CWnd& window, const QzArray<CString>& texts, int averageChars);

// After the children's first exchange: the dialog's own settings, then its
// initialize(); only when that succeeds is the tree marked and exchanged once
// more, so that a failed initialize() is tried again at the next exchange.
template <class Dialog>
void finishFirstExchange(Dialog& dialog, CDataExchange* pDX) {
    if (dialog.isInit()) return;
    (void)dialog.restoreDialogSettings();
    if (dialog.initialize()) {
        dialog.setInit();
        dialog.exchangeData(pDX);
    }
}

} // namespace zeva::ui::detail
