// The colour and pattern dialogs of grid button cells.
#include "JnUiGridCellDialogs.h"

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseUi/QzUiHatchDialog.h"
#include "kvcore/KvEdFrame.h"
#include "mfcx/controls.h"

namespace zeva::areas {

namespace {

CComboBox* editorList(CWnd* editor) {
    auto* combo = dynamic_cast<CComboBox*>(editor);
    return combo != nullptr && combo->GetSafeHwnd() != nullptr ? combo : nullptr;
}

// The window's list becomes the one item, selected; a window without a list shows it as its text.
void showOnly(CWnd* editor, const CString& text) {
    if (CComboBox* combo = editorList(editor)) {
        combo->ResetContent();
        (void)combo->AddString(text);
        int at = combo->FindStringExact(-1, text);
        if (at < 0) at = combo->SelectString(-1, text);
        if (at >= 0) combo->SetCurSel(at);
        else combo->SetWindowText(text);
    } else if (editor != nullptr && editor->GetSafeHwnd() != nullptr) {
        editor->SetWindowText(text);
    }
}

} // namespace

CString gridEditorText(CWnd* editor) {
    CString text;
    if (CComboBox* combo = editorList(editor); combo != nullptr && combo->GetCount() == 1) combo->GetLBText(0, text);
    else if (editor != nullptr && editor->GetSafeHwnd() != nullptr) editor->GetWindowText(text);
    return text;
}

bool chooseGridCellColor(QzUiGridCtrl& grid, const QzCellID& cell, CWnd* editor) {
    KvCmColor color = grid.itemColor(cell);
    short layerColor = 7;
    CString unused;
    // Without a current layer the colour dialog offers white (7).
    (void)QzDbLayerManager_::instance().getLayerColorIndex(layerColor, unused);
    if (!kvedSetColorDialogTrueColor(color, true, layerColor, 7)) return false;
    showOnly(editor, CString(color.colorNameForDisplay().c_str()));
    (void)grid.setItemColor(cell, color);
    return true;
}

bool chooseGridCellPattern(QzUiGridCtrl& grid, CWnd* editor) {
    const CString current = gridEditorText(editor);
    CString pattern = current;
    QzUiHatchDialog dialog(pattern, grid.GetParent());
    if (dialog.DoModal() == IDOK) {
        if (CComboBox* combo = editorList(editor)) {
            combo->ResetContent();
            combo->SetCurSel(combo->AddString(dialog.patternName));
        } else if (editor != nullptr && editor->GetSafeHwnd() != nullptr) {
            editor->SetWindowText(dialog.patternName);
        }
        return true;
    }
    if (CComboBox* combo = editorList(editor)) (void)combo->SelectString(-1, current);
    return false;
}

} // namespace zeva::areas
