/// \file The dialog manager's run of the floor-areas sheet.
#include <algorithm>
#include <cwchar>

#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFloorAreasPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

bool JnUiAreasDialogManager::editFloorArea(int mode, JnDbAreaFloorData& data) {
    editMode = mode;
    setMode(mode);
    // The user learns of rooms of another edition before the sheet shows their areas.
    (void)checkCollectionTypeConflict();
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
    (void)sheet.getData(data); // a control the sheet lacks leaves the record's value
    return true;
}
