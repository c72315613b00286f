#pragma once
/// \file The small dialog in which the description of one catalogue material is read or
/// edited; read-only descriptions stay selectable.
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebMatDescDialog : public QzUiDialog {
public:
    enum : unsigned { kTemplate = 10004, kEdit = 10003, kResizeLayout = 1063 };

    explicit JnUiGaebMatDescDialog(CWnd* parent = nullptr);

    void setDescription(const CString& text, bool readOnly) {
        mDescription = text;
        mReadOnly = readOnly;
    }
    /// The edited text after OK; the text given otherwise.
    CString getDescription() const { return mDescription; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
    unsigned getHelpId() override { return kTemplate + 30000; }

private:
    CString mDescription;
    bool mReadOnly = false;
};
