/// \file The roof page of the dormer property sheet.
#include "ZevaRoofUi/JnUiDormerRoofPage.h"

#include "DormerDialogSupport.h"

JnUiDormerRoofPage::JnUiDormerRoofPage(const CString& moduleName, UINT pageId, UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, pageId, 0, resizeLayoutId) {
    addProperty(new JnUiDormerRoofGrid(kGridId));
}

JnUiDormerRoofPage::~JnUiDormerRoofPage() = default;

JnUiDormerRoofGrid* JnUiDormerRoofPage::grid() const { return dynamic_cast<JnUiDormerRoofGrid*>(getProperty(kGridId)); }

BOOL JnUiDormerRoofPage::OnInitDialog() {
    (void)QzUiPropertyPage::OnInitDialog();
    return TRUE;
}

BOOL JnUiDormerRoofPage::OnKillActive() {
    // A value still in the editor is taken (or refused) before the page is left.
    if (!zeva::roofui::dlg::endGridEdit(grid())) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

void JnUiDormerRoofPage::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer())
        sheet->childWasChanged(this, child != nullptr ? child->getId() : 0);
}

bool JnUiDormerRoofPage::saveDialogSettings() {
    zeva::roofui::dlg::saveGridLayout(grid(), kGridId);
    return true;
}

bool JnUiDormerRoofPage::restoreDialogSettings() {
    zeva::roofui::dlg::restoreGridLayout(grid(), kGridId);
    return true;
}
