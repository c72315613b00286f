/// \file The dormer side of the roof command group: dormer error texts and the
/// default reveals shared with the dormer dialog and jig, and the dormer commands.
#include "SheetWrites.h"

#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/JnDormerErrorStatus.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "ZevaRoofUi/QzUiJigPromptDormer.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbHostApplicationServices.h"

CString zeva::roofui::getDormerErrorText(int status) { return JnDormerErrorStatus::errorMessageDormer(status); }

void zeva::roofui::readDefaultReveals(JnDbRevealsData& reveals) {
    QzRegistry_ section(L"Window\\Reveals", KvDb::kForRead, L"WINDOW_REVEALS", true);
    (void)reveals.init();
    // The kinds are none and the finish the first: only the dimensions are defaults.
    reveals.side = JnDbRevealsData::kSide0;
    reveals.bevel = JnDbRevealsData::kBevel0;
    reveals.quoin = JnDbRevealsData::kQuoin0;
    reveals.finish = JnDbRevealsData::kFinish1;
    (void)readRegistryDouble(section, "Reveal_param_A", reveals.distance1, L"50");
    (void)readRegistryDouble(section, "Reveal_param_B", reveals.distance2, L"65");
    (void)readRegistryDouble(section, "Reveal_param_C", reveals.distance3, L"115");
    (void)readRegistryDouble(section, "Reveal_param_D", reveals.distance4, L"65");
    (void)readRegistryDouble(section, "Reveal_param_E", reveals.distance5, L"115");
    (void)readRegistryDouble(section, "Reveal_param_F", reveals.distance6, L"10");
    section.setMeasurementDep(false);
    (void)readRegistryDouble(section, "Reveal_angle", reveals.angle, L"45");
}

void JnUiCmdDormex::dormer() {
    ZevaIfDormex* service = queryIfDormex();
    if (service != nullptr) service->setBodyCacheDisabled(true);
    // A run that places no dormer (given up at the pick or in the drag, or with its dormers taken
    // back) leaves the drawing as it found it, with what its preview and palette wrote; a run
    // that places one keeps all it wrote, as the one undo step it is.
    zeva::roofui::SheetWrites writes(kvdbHostApplicationServices()->workingDatabase());
    bool placed = false;
    {
        QzUiJigPromptDormer prompt;
        (void)prompt.doPrompt();
        placed = !prompt.createdIds().isEmpty();
    }
    writes.finish(placed);
    if (service != nullptr) service->setBodyCacheDisabled(false);
}

void JnUiCmdDormex::dormerRec() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForWrite, db);
    if (vars == nullptr) return;
    const bool shown = vars->showDormerRectangle();
    kvutPrintf(L"\n%s", zeva::roofui::text(shown ? 1023 : 1022).GetString());
    vars->setShowDormerRectangle(!shown);
    vars->close();
    ZevaDbVarsRoof::migrateToOldVars(db);
    zeva::roofui::regenAll();
}

void zeva::roofui::regenAll() {
    resbuf* tokens = kvutBuildList(RTSTR, L"REGENALL", 0);
    if (tokens == nullptr) return;
    resbuf result = {};
    result.restype = RTSTR;
    (void)kvedCmdS(tokens, false, &result); // a regeneration has nothing to report
    kvutRelRb(tokens);
}
