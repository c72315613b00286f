#pragma once
/// \file The object-selection-style page of the tender sheet. Stub until the page itself is
/// built: the page (template 1024) and its rescan, which answers success.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebObjSelStylePage : public QzUiPropertyPage {
public:
    JnUiGaebObjSelStylePage(const CString& moduleName, UINT templateId, UINT captionId);

    unsigned getHelpId() override { return 30000 + getId(); }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
    bool rescanStyles() { return true; }
};
