#pragma once
/// \file The display-properties page of the floor-areas sheet: the floor-area
/// style, its display components named by the DIN 277 edition and the area
/// unit, and the hatch components edited in their own dialog (button 1148).
#include "ZevaAreasUi/JnUiAreaRoomDispProps.h"
#include "ZevaAreasUi/JnUi_FA_DispPropsHatch.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiFA_DispPropPage : public JnUiAreaRoomDispProps {
public:
    /// The index of the first hatch component in the floor-area display properties.
    static constexpr int kFirstHatch = JnUi_FA_DispPropsHatch::kFirstUsageComponent;

    JnUiFA_DispPropPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId);
    ~JnUiFA_DispPropPage() override;

    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return getId() + 10000; }

    /// Writes the name and description of the style shown (the old ones while
    /// another style is being chosen) into the floor-area style of that name.
    CString storeStyleData() override;
    /// 16 names (13 under DIN 277 (2016)): areas with the area unit, their
    /// percentages, the areas by category, last the frame.
    bool getComponentNames(QzArray<JnUiAreaDispPropsGridUsedComp>& names) override;
    /// The hatch components of `data` in the hatch dialog; true when the dialog
    /// was left with OK and changed something (then they are taken over).
    bool editHatches(QzDbPropsData* data) override;
};
