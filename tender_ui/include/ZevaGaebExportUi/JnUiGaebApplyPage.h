#pragma once
/// \file The apply page of the tender sheet (assigns materials to selected objects). Least
/// form until the material pages are built: the page and its view text.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebApplyPage : public QzUiPropertyPage {
public:
    JnUiGaebApplyPage(const CString& moduleName, UINT templateId);

    unsigned getHelpId() override { return 30000 + getId(); }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}

    const CString& getObjectFilter() const { return mObjectFilter; }
    void setObjectFilter(const CString& filter) { mObjectFilter = filter; }

private:
    CString mObjectFilter;
};
