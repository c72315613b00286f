#pragma once
/// \file The areas page of the calculation-options sheet: collection and
/// calculation type, negligible areas, automatic updates, the host's stories and
/// area rounding, with the controls that depend on a switch enabled by it.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiCalcOptAreasPage : public QzUiPropertyPage {
public:
    JnUiCalcOptAreasPage(const CString& moduleName, UINT templateId, UINT hostResourceId, UINT resizeLayoutId);
    ~JnUiCalcOptAreasPage() override;
    unsigned getHelpId() override { return 21044; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    void enableRounding();
    /// Appends `text` to the rounding values unless an item matches it exactly.
    void addRoundingValue(const CString& text);
};
