#pragma once
/// \file The applied-materials page for rooms, embedded in a room quantities sheet. Least
/// form until the material pages are built.
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPage.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebAppliedMaterialsPageRMM : public JnUiGaebAppliedMaterialsPage {
public:
    JnUiGaebAppliedMaterialsPageRMM(const CString& moduleName, UINT templateId, UINT resizeLayoutId)
        : JnUiGaebAppliedMaterialsPage(moduleName, templateId, resizeLayoutId) {}
};
