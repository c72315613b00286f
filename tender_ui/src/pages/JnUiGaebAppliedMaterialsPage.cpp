/// \file The applied-materials page of the tender sheet (least form).
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPage.h"

#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"

JnUiGaebAppliedMaterialsPage::JnUiGaebAppliedMaterialsPage(const CString& moduleName, UINT templateId,
                                                           UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, templateId, 0, resizeLayoutId) {}

JnUiGaebAppliedMaterialsPage::~JnUiGaebAppliedMaterialsPage() {
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    dialogs->setData(nullptr);
    dialogs->setMode(JnUiGaebDialogManager::kNone);
}
