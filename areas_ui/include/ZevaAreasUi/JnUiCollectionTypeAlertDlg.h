#pragma once
/// \file The notice that rooms were found whose collection type differs from
/// the current drawing's; OK closes it.
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiCollectionTypeAlertDlg : public QzUiDialog {
public:
    explicit JnUiCollectionTypeAlertDlg(CWnd* parent = nullptr);
    ~JnUiCollectionTypeAlertDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    unsigned getHelpId() override { return 11513; }
    QelRmCString getHelpFileName() override;
};
