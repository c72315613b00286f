#pragma once
/// \file Lists the styles that exist on both sides of an import or export and
/// asks how to treat all of them: keep (0), replace (1) or copy renamed (2).
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "mfcx/controls.h"

class KV_EXPORT QzUiCollisionDialog : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 10011;
    static constexpr UINT kNameList = 12142;
    static constexpr UINT kFirstChoice = 12146;

    QzUiCollisionDialog(const QzArray<CString>& names, CWnd* parent);
    ~QzUiCollisionDialog() override;

    // 1 replace, 2 copy renamed, 0 otherwise (keep, or no choice).
    int getChoice() const;

    unsigned getHelpId() override { return kTemplate + 12000; }
    bool initialize() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    QzArray<CString> mNames;
    CListBox mNameList;
    int mChoice = -1;
};
