/// \file The scale question after a change of the drawing unit.
#include "ZevaBaseUi/QzUiUnitsScaleDlg.h"

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiResources.h"

QzUiUnitsScaleDlg::QzUiUnitsScaleDlg(CWnd* parent) : QzUiDialog(zeva::ui::kResourceModule, kTemplate, parent) {
    addProperty(new QzUiButton(kScaleCheck, false));
}

QzUiUnitsScaleDlg::~QzUiUnitsScaleDlg() = default;

BOOL QzUiUnitsScaleDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Utilities\\Dialog", L"UnitsScaleDlg Position");
    if (auto* box = dynamic_cast<QzUiButton*>(getProperty(kScaleCheck))) box->setVal(scaleObjects);
    UpdateData(FALSE);
    return TRUE;
}

void QzUiUnitsScaleDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, 0);
}

void QzUiUnitsScaleDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (auto* box = dynamic_cast<QzUiButton*>(getProperty(kScaleCheck))) scaleObjects = box->getVal();
    QzUiDialog::OnOK();
}
