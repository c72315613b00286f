/// \file The dialog manager's run of the floor-areas sheet.
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiFloorAreasPropertySheet.h"

bool JnUiAreasDialogManager::editFloorArea(int mode, JnDbAreaFloorData& data) {
    editMode = mode;
    if (mode == 0) {
        data.getGFA().byDifference = 0;
        data.getCFA().byDifference = 0;
        data.getNFA().byDifference = 0;
    }
    // Null: the host main frame owns the sheet.
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    (void)sheet.setData(data);
    sheet.enableMruAndPreview(false);
    if (sheet.DoModal() != IDOK) return false;
    (void)sheet.getData(data);
    return true;
}
