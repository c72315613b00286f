#pragma once
/// \file The sub-volumes page of the gross-volume sheet: the finishing
/// allowance and the grid of the main volume and its sub-volumes.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGRVSubVolumesPage : public QzUiPropertyPage {
public:
    JnUiGRVSubVolumesPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT hostResourceId);
    ~JnUiGRVSubVolumesPage() override;
    unsigned getHelpId() override { return 11503; }
    BOOL OnKillActive() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    void setShowButton(bool enabled, int row);
    int selectedRow() const { return mSelectedRow; }

private:
    int mSelectedRow = 0;
};
