#pragma once
/// \file The material dialog of the room result grid (template 1403): a check
/// list (1028) of material names of which at most five are checked at a time.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRoomQntMaterialDialog : public QzUiDialog {
public:
    static constexpr int kMaxChecked = 5;

    JnUiRoomQntMaterialDialog(QzArray<CString> names, QzArray<bool> checks, CWnd* parent);
    ~JnUiRoomQntMaterialDialog() override;

    BOOL OnInitDialog() override;
    unsigned getHelpId() override { return getId() + 20000; }
    QelRmCString getHelpFileName() override;
    /// Fills the list and makes it scroll as far as its widest entry.
    bool initialize() override;
    /// Keeps at most five checks: newly checked entries beyond them are unchecked.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    void getSelection(QzArray<bool>& checks) const { checks = mChecked; }
    int checkedCount() const { return mCheckedCount; }
    /// The limit applied to new checks against the previous ones (the list's rule, without the list).
    static QzArray<bool> limitChecks(const QzArray<bool>& now, const QzArray<bool>& before, int& count);

private:
    QzArray<CString> mMaterialNames;
    QzArray<bool> mChecked, mPreviousChecked;
    int mCheckedCount = 0;
};
