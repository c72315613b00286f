#pragma once
// What the dormer dialogs share: texts of the framework, the failure of a data
// exchange, the warning box of a refused value and the two-column grid header.
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "ZevaRoofUi/JnUiDormerPropertySheet.h"
#include "kvwin/windows.h"
#include "mfcx/CDialog.h"
#include "mfcx/CString.h"
#include "qelbase/QelRmCString.h"

namespace zeva::roofui::dlg {

// The settings section of the dormer dialogs' column widths and placements.
inline const wchar_t* const kSettingsSection = L"Dormer\\Dialog";
constexpr UINT kEditNone = 0, kEditBox = 1, kEditCombo = 5;
constexpr UINT kEnterKey = 13;
// The insertion heights a dormer may have without a master roof to limit them.
constexpr double kHeightLimit = 1000000.0;

inline CString baseUiText(unsigned id) {
    QelRmCString s;
    s.loadString(L"ZevaBaseUi", id);
    return CString(s.GetString());
}

// Ends the data exchange as refused; the caller has shown its message.
[[noreturn]] inline void failExchange(CDataExchange* pDX) {
    if (pDX != nullptr) pDX->Fail();
    throw CUserException();
}

// A warning box with the framework's caption over the exchanging dialog.
inline void warn(CDataExchange* pDX, const CString& text) {
    HWND owner = pDX != nullptr && pDX->m_pDlgWnd != nullptr ? pDX->m_pDlgWnd->GetSafeHwnd() : nullptr;
    ::MessageBoxW(owner, text.GetString(), baseUiText(10503).GetString(), MB_OK | MB_ICONWARNING);
}

// The header row of a label/value grid: texts 10529 and 10530 of the framework, centred.
inline void setTwoColumnHeader(QzUiGridCtrl& grid) {
    for (int column = 0; column < 2; ++column) {
        CString header;
        header.Format(baseUiText(column == 0 ? 10529 : 10530).GetString(), column);
        (void)grid.setItemText(QzCellID(0, column), header);
        (void)grid.setItemFormat(QzCellID(0, column), DT_CENTER | DT_WORDBREAK);
    }
}

// The dormer sheet that holds the property, however deep; null outside one.
inline JnUiDormerPropertySheet* sheetOf(const QzUiAbstractProperty* property) {
    for (const QzUiAbstractProperty* p = property; p != nullptr; p = p->getContainer())
        if (auto* sheet = dynamic_cast<JnUiDormerPropertySheet*>(p->getContainer())) return sheet;
    return nullptr;
}

// Ends an open in-place edit of the grid as the Return key would; false when the grid keeps
// it because its value does not pass the checks.
inline bool endGridEdit(QzUiGridCtrl* grid) {
    if (grid == nullptr || !grid->GetSafeHwnd() || !grid->isEditControlCreated()) return true;
    return grid->endInPlaceEdit(grid->currentCell(), kEnterKey);
}

// A grid's column widths (and sort order where it sorts) under the dormer dialogs' section,
// named by the grid's control id.
inline void saveGridLayout(QzUiGridCtrl* grid, UINT id) {
    if (grid == nullptr) return;
    grid->saveColumnSizesToReg(id, kSettingsSection);
    if (grid->allowSorting()) grid->saveSortOrderToReg(id, kSettingsSection);
}
inline void restoreGridLayout(QzUiGridCtrl* grid, UINT id) {
    if (grid == nullptr) return;
    grid->restoreColumnSizesFromReg(id, kSettingsSection);
    if (grid->allowSorting()) grid->restoreSortOrderFromReg(id, kSettingsSection);
}

} // namespace zeva::roofui::dlg
