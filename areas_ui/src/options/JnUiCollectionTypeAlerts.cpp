/// \file The two collection-type dialogs: the confirmation of a new collection
/// type and the notice of rooms collected under another one.
#include "ZevaAreasUi/JnUiCollectionTypeAlertDlg.h"
#include "ZevaAreasUi/JnUiDIN277AlertDlg.h"
#include "ZevaBaseUi/QzUiUtils.h"

BEGIN_MESSAGE_MAP(JnUiDIN277AlertDlg, QzUiDialog)
ON_BN_CLICKED(IDYES, OnYes)
ON_BN_CLICKED(IDNO, OnNo)
END_MESSAGE_MAP()

JnUiDIN277AlertDlg::JnUiDIN277AlertDlg(CWnd* parent) : QzUiDialog(L"ZevaAreasUi", 11074, parent, 0) {}

JnUiDIN277AlertDlg::~JnUiDIN277AlertDlg() = default;

BOOL JnUiDIN277AlertDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"DIN277AlertDlg Position");
    return TRUE;
}

void JnUiDIN277AlertDlg::OnCancel() { CDialog::OnCancel(); }

QelRmCString JnUiDIN277AlertDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

void JnUiDIN277AlertDlg::OnYes() {
    mAnswer = 1;
    CDialog::OnOK();
}

void JnUiDIN277AlertDlg::OnNo() {
    mAnswer = 0;
    CDialog::OnOK();
}

JnUiCollectionTypeAlertDlg::JnUiCollectionTypeAlertDlg(CWnd* parent) : QzUiDialog(L"ZevaAreasUi", 1513, parent, 0) {}

JnUiCollectionTypeAlertDlg::~JnUiCollectionTypeAlertDlg() = default;

BOOL JnUiCollectionTypeAlertDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"CollectionTypeAlertDlg Position");
    return TRUE;
}

void JnUiCollectionTypeAlertDlg::OnOK() { CDialog::OnOK(); }

QelRmCString JnUiCollectionTypeAlertDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }
