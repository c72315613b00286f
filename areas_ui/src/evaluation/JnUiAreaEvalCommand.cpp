/// \file "ZEVA_AREA_EVAL": the evaluation sheet on the drawing's evaluation
/// lists, whose choices are kept in the drawing when it is left with OK.
#include "../core/JnUiAreasCommands.h"
#include "ZevaAreasUi/JnUiAreaEvalPropSheet.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"

bool JnUiAreasDialogManager::editAreaEvaluation() {
    QzArray<AreaEvalData> groups, rooms;
    QzArray<VolumeEvalData> own, files;
    int groupCount = 0;
    JnDbAreaRoomGroupManager& groupManager = JnDbAreaRoomGroupManager::instance();
    (void)groupManager.getAreaEvaluation(groups, groupCount); // what was found is shown
    for (INT_PTR i = groupCount; i < groups.GetSize(); ++i) rooms.Add(groups[i]);
    if (groups.GetSize() > groupCount) groups.SetSize(groupCount);
    JnDbVolumeRoomManager* volumes = JnDbVolumeRoomManager::instance();
    // Every group is listed, one whose record cannot be read without a name, for the user to see.
    if (volumes != nullptr) (void)volumes->getVolumeEvaluation(own, files, 0);

    // The user learns of rooms of another edition before the sheet shows their areas.
    (void)checkCollectionTypeConflict();
    JnUiAreaEvalPropSheet sheet(nullptr);
    (void)sheet.setEvaluationLists(rooms, groups, own, files);
    if (sheet.DoModal() != IDOK) return false;
    if (sheet.getEvaluationLists(rooms, groups, own, files)) {
        (void)groupManager.saveRoomsForAreaEval(rooms);
        (void)groupManager.saveGroupsForAreaEval(groups);
        if (volumes != nullptr) (void)volumes->saveVolumesForAreaEval(files, own);
    }
    return true;
}

namespace zeva::areas::cmd {

void areaEval() {
    if (!JnUiCmdAreas::editGuard()) return;
    ZevaDbAppQuantities::readPrefixFromReg();
    (void)JnUiAreasDialogManager::instance().editAreaEvaluation();
}

} // namespace zeva::areas::cmd
