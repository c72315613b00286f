/// \file The opening steps of the areas commands whose own flows are not part of
/// the plug-in yet: the edit guard and the refresh of the label prefixes and
/// reference maps each of them starts with.
#include "JnUiAreasCommands.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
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
    (void)ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType();
    prefixes();
}

void areaGrv() {
    if (!JnUiCmdAreas::editGuard()) return;
    prefixes();
    xrefMaps();
}

void areaResetLabelGrips() { (void)JnUiCmdAreas::editGuard(); }

} // namespace zeva::areas::cmd
