/// \file The opening steps of the areas commands whose own flows are not part of
/// the plug-in yet: the edit guard and the refresh of the label prefixes and
/// reference maps each of them starts with.
#include "JnUiAreasCommands.h"
#include "JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiCalcOptPropSheet.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/JnUiGRVPrompt.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomDisplayManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"

namespace {
void prefixes() { ZevaDbAppQuantities::readPrefixFromReg(); }
void xrefMaps() { ZevaDbApp::updateXRefsData(); }
} // namespace

namespace zeva::areas::cmd {

void areaOptions() {
    if (!JnUiCmdAreas::editGuard()) return;
    prefixes();
    (void)JnUiCalcOptPropSheet::editOptions();
}

void areaGrv() {
    if (!JnUiCmdAreas::editGuard()) return;
    xrefMaps();
    zeva::areas::runPromptCommand(
        [] {
            JnUiGRVPrompt prompt;
            (void)prompt.doPrompt();
        },
        JnDbVolumeRoomDisplayManager::baseInstance());
}

void areaResetLabelGrips() { (void)JnUiCmdAreas::editGuard(); }

} // namespace zeva::areas::cmd
