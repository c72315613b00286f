#pragma once
/// \file The confirmation of a new collection type in the calculation-options
/// sheet: Yes stores it, No keeps the drawing's, Cancel returns to the sheet.
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiDIN277AlertDlg : public QzUiDialog {
public:
    explicit JnUiDIN277AlertDlg(CWnd* parent = nullptr);
    ~JnUiDIN277AlertDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    unsigned getHelpId() override { return 21044; }
    QelRmCString getHelpFileName() override;

    /// 1 after Yes, 0 after No or before an answer.
    unsigned char answer() const { return mAnswer; }

protected:
    void OnYes();
    void OnNo();
    DECLARE_MESSAGE_MAP()

private:
    unsigned char mAnswer = 0;
};
