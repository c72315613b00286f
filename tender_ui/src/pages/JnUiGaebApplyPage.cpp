/// \file The apply page of the tender sheet (least form).
#include "ZevaGaebExportUi/JnUiGaebApplyPage.h"

JnUiGaebApplyPage::JnUiGaebApplyPage(const CString& moduleName, UINT templateId)
    : QzUiPropertyPage(moduleName, templateId) {}
