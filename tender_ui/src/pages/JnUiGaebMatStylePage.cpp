/// \file The material-style page of the tender sheet (least form).
#include "ZevaGaebExportUi/JnUiGaebMatStylePage.h"

JnUiGaebMatStylePage::JnUiGaebMatStylePage(const CString& moduleName, UINT templateId)
    : QzUiPropertyPage(moduleName, templateId) {}

bool JnUiGaebMatStylePage::rescanStyles() {
    ++mRescans;
    return true;
}

void JnUiGaebMatStylePage::loadStyle(const CString& name, bool) { mLoadedStyle = name; }
