#pragma once
/// \file The construction floor-area page of the floor-areas sheet: the floor plans
/// of the current drawing with their totals, those of other drawings, and the
/// choice between the list and the area computed from the other two.
#include "ZevaAreasUi/JnUiFloorPlanPage.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiCFAPage : public JnUiFloorPlanPage {
public:
    JnUiCFAPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT captionId = 0);
    ~JnUiCFAPage() override;

protected:
    /// The pick buttons: closed polylines (1080) or contours (1310) become rows of the grid.
    void onChildChanged(unsigned int id) override;
};
