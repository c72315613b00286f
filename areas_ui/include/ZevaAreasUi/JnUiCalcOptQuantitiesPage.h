#pragma once
/// \file The quantities page of the calculation-options sheet: the thresholds of
/// wall and floor-slab quantities, each enabled by its switch.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiCalcOptQuantitiesPage : public QzUiPropertyPage {
public:
    JnUiCalcOptQuantitiesPage(const CString& moduleName, UINT templateId, UINT hostResourceId, UINT resizeLayoutId);
    ~JnUiCalcOptQuantitiesPage() override;
    unsigned getHelpId() override { return 21059; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    void applyRule(unsigned switchId);
};
