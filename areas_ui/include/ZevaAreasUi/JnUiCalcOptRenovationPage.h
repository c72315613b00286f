#pragma once
/// \file The refurbishment page of the calculation-options sheet: whether room
/// contours and room quantities consider refurbishment, and then whether they
/// ignore or keep demolished parts.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiCalcOptRenovationPage : public QzUiPropertyPage {
public:
    JnUiCalcOptRenovationPage(const CString& moduleName, UINT templateId, UINT hostResourceId, UINT resizeLayoutId);
    ~JnUiCalcOptRenovationPage() override;
    unsigned getHelpId() override { return 21060; }
    bool initialize() override;
    BOOL OnKillActive() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    void applyRules();
};
