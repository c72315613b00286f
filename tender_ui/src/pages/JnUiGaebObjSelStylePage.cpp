/// \file The object-selection-style page of the tender sheet (stub).
#include "ZevaGaebExportUi/JnUiGaebObjSelStylePage.h"

JnUiGaebObjSelStylePage::JnUiGaebObjSelStylePage(const CString& moduleName, UINT templateId, UINT)
    : QzUiPropertyPage(moduleName, templateId) {}
