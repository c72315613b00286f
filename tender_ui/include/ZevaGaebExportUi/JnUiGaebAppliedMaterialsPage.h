#pragma once
/// \file The applied-materials page of the tender sheet (the materials applied to objects).
/// Least form until the material pages are built: the page, its view text, and the reset
/// of the tender user interface's mode when it goes.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebAppliedMaterialsPage : public QzUiPropertyPage {
public:
    JnUiGaebAppliedMaterialsPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId);
    /// Sets the dialog manager's mode back to "no tender dialog" and forgets the handed-in data.
    ~JnUiGaebAppliedMaterialsPage() override;

    unsigned getHelpId() override { return 30000 + getId(); }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}

    const CString& getObjectFilter() const { return mObjectFilter; }
    void setObjectFilter(const CString& filter) { mObjectFilter = filter; }

private:
    CString mObjectFilter;
};
