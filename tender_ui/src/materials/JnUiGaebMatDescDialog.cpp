/// \file The material description dialog.
#include "ZevaGaebExportUi/JnUiGaebMatDescDialog.h"

JnUiGaebMatDescDialog::JnUiGaebMatDescDialog(CWnd* parent)
    : QzUiDialog(L"ZevaGaebExportUi", kTemplate, parent, 3, false, false, 0, 0, false, kResizeLayout) {}

void JnUiGaebMatDescDialog::DoDataExchange(CDataExchange* pDX) {
    QzUiDialog::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kEdit), mDescription);
}

BOOL JnUiGaebMatDescDialog::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Gaeb_Export\\Dialog", L"MaterialDescriptionDialog Position");
    if (CWnd* edit = GetDlgItem(static_cast<int>(kEdit))) edit->SendMessage(EM_SETREADONLY, mReadOnly ? TRUE : FALSE);
    return TRUE;
}
