#pragma once
/// \file The precisions page of the calculation-options sheet: the decimals of
/// lengths, areas and volumes; leaving it hands them to the other pages at once.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiCalcOptMainPage : public QzUiPropertyPage {
public:
    JnUiCalcOptMainPage(const CString& moduleName, UINT templateId, UINT hostResourceId, UINT resizeLayoutId);
    ~JnUiCalcOptMainPage() override;
    unsigned getHelpId() override { return 21067; }
    BOOL OnKillActive() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};
