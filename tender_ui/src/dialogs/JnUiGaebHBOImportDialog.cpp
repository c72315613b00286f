/// \file The import choice before a catalogue group comes from the product-catalogue program.
#include "ZevaGaebExportUi/JnUiGaebHBOImportDialog.h"

#include "ZevaBaseUi/QzUiButton.h"

JnUiGaebHBOImportDialog::JnUiGaebHBOImportDialog(CWnd* parent) : QzUiDialog(L"ZevaGaebExportUi", kTemplate, parent) {
    addProperty(new QzUiButton(kImportGroup, false));
    addProperty(new QzUiButton(kImportPosition, false));
}

BOOL JnUiGaebHBOImportDialog::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    loadQZIcon();
    EnableSaveRestore(L"Gaeb_Export\\Dialog", L"HBOImport Dialog Position");
    UpdateData(FALSE);
    return TRUE;
}

void JnUiGaebHBOImportDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (child == nullptr) return;
    if (child->getId() == kImportGroup || child->getId() == kImportPosition) {
        mChoice = child->getId() == kImportGroup ? 0 : 1;
        QzUiDialog::OnOK();
        return;
    }
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}
