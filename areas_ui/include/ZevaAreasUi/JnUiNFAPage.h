#pragma once
/// \file The net floor-area page of the floor-areas sheet: the rooms of the
/// current drawing with their totals by sector, the floor plans of other
/// drawings, and the choice between the room list and the area computed from
/// the gross and construction floor areas.
#include "ZevaAreasUi/JnUiFloorPlanPage.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiNFAPage : public JnUiFloorPlanPage {
public:
    JnUiNFAPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT captionId = 0);
    ~JnUiNFAPage() override;

    bool initialize() override;
    /// The show button is offered only in the list mode.
    void enableShowButton(bool enable, int row) override;
    /// Sums the room list into the total and the per-sector counters ('+'
    /// always: rooms carry no sign), rounded like the other floor-area totals.
    void updateTotals();

protected:
    void onChildChanged(unsigned int id) override;

private:
    bool mDin2016 = false;
    double mAreaValue = 0.01;
    short mRoundingType = 0;
};
