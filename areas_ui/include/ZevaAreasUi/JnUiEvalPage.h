#pragma once
/// \file The base of the area-evaluation sheet's pages: a property page whose
/// help topic and reaction to changed controls its subclasses supply.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiEvalPage : public QzUiPropertyPage {
public:
    JnUiEvalPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId);
    ~JnUiEvalPage() override;

    unsigned getHelpId() override = 0;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override = 0;
    bool initialize() override { return true; }
};
