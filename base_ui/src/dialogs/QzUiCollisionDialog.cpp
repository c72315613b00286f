/// \file The name collision dialog of style import and export.
#include "ZevaBaseUi/QzUiCollisionDialog.h"

#include "ZevaBaseUi/QzUiResources.h"

QzUiCollisionDialog::QzUiCollisionDialog(const QzArray<CString>& names, CWnd* parent)
    : QzUiDialog(zeva::ui::kResourceModule, kTemplate, parent, 3, false, false, 0, 0, false, 12041), mNames(names) {}

QzUiCollisionDialog::~QzUiCollisionDialog() = default;

int QzUiCollisionDialog::getChoice() const { return mChoice == 1 || mChoice == 2 ? mChoice : 0; }

bool QzUiCollisionDialog::initialize() {
    for (INT_PTR i = 0; i < mNames.GetSize(); ++i) mNameList.AddString(mNames[i].GetString());
    mChoice = 0;
    return true;
}

BOOL QzUiCollisionDialog::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"General\\Dialog", L"CollisionDialog Position");
    return TRUE;
}

void QzUiCollisionDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, static_cast<int>(kNameList), mNameList);
    QzUiDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, static_cast<int>(kFirstChoice), mChoice);
}
