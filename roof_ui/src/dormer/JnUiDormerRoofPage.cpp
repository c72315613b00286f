/// \file The roof page of the dormer property sheet.
#include "ZevaRoofUi/JnUiDormerRoofPage.h"

#include "DormerDialogSupport.h"

using zeva::roofui::dlg::kEnterKey;
using zeva::roofui::dlg::kSettingsSection;

JnUiDormerRoofPage::JnUiDormerRoofPage(const CString& moduleName, UINT pageId, UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, pageId, 0, resizeLayoutId) {
    addProperty(new JnUiDormerRoofGrid(kGridId));
}

JnUiDormerRoofPage::~JnUiDormerRoofPage() = default;

JnUiDormerRoofGrid* JnUiDormerRoofPage::grid() const {
    return dynamic_cast<JnUiDormerRoofGrid*>(getProperty(kGridId));
}

BOOL JnUiDormerRoofPage::OnInitDialog() {
    (void)QzUiPropertyPage::OnInitDialog();
    return TRUE;
}

BOOL JnUiDormerRoofPage::OnKillActive() {
    JnUiDormerRoofGrid* g = grid();
    if (g != nullptr && g->GetSafeHwnd() && g->isEditControlCreated()) {
        // A value still in the editor is taken (or refused) before the page is left.
        if (!g->endInPlaceEdit(g->currentCell(), kEnterKey)) return FALSE;
    }
    return QzUiPropertyPage::OnKillActive();
}

void JnUiDormerRoofPage::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer())
        sheet->childWasChanged(this, child != nullptr ? child->getId() : 0);
}

bool JnUiDormerRoofPage::saveDialogSettings() {
    JnUiDormerRoofGrid* g = grid();
    if (g == nullptr) return true;
    g->saveColumnSizesToReg(kGridId, kSettingsSection);
    if (g->allowSorting()) g->saveSortOrderToReg(kGridId, kSettingsSection);
    return true;
}

bool JnUiDormerRoofPage::restoreDialogSettings() {
    JnUiDormerRoofGrid* g = grid();
    if (g == nullptr) return true;
    g->restoreColumnSizesFromReg(kGridId, kSettingsSection);
    if (g->allowSorting()) g->restoreSortOrderFromReg(kGridId, kSettingsSection);
    return true;
}
