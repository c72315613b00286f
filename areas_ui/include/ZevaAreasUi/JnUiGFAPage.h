#pragma once
/// \file The gross floor-area page of the floor-areas sheet: the floor plans
/// of the current drawing with their totals, those of other drawings, and the
/// choice between the list and the area computed from the other two.
#include "ZevaAreasUi/JnUiFloorPlanPage.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGFAPage : public JnUiFloorPlanPage {
public:
    JnUiGFAPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT captionId = 0);
    ~JnUiGFAPage() override;

protected:
    /// The pick button appends the gross floor plans picked in the drawing.
    void onChildChanged(unsigned int id) override;
};
