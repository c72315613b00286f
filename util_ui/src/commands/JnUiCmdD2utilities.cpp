/// \file The drawing-utilities command group: its table of 35 commands, their registration for
/// demand loading, the detail marker's context menu, and the field texts' system-variable
/// provider, the point-prompt reactor and the progress meter its handlers use.
#include "ZevaUtilUi/JnUiCmdD2utilities.h"
#include "ZevaBaseUi/ZevaUiCommandTable.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "commands/JnUiCmdHandlers.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/resbuf.h"

namespace h = zeva::utilui::handlers;

namespace {

const JnUiCmdD2utilities::Command kCommands[] = {
    {L"ZEVA_2D_SET_LAYER_ZERO", 7002, 0, &h::setLayerZero},
    {L"ZEVA_2D_ALL_LAYERS_ON", 7003, 1, &h::allLayersOn},
    {L"ZEVA_2D_ALL_LAYERS_OFF", 7004, 1, &h::allLayersOff},
    {L"ZEVA_2D_SET_LAYER_CURRENT", 7005, 2, &h::setLayerCurrent},
    {L"ZEVA_2D_SEL_LAYER_OFF", 7006, 2, &h::selectedLayersOff},
    {L"ZEVA_2D_FREEZ_SEL_LAYERS", 7009, 2, &h::freezeSelectedLayers},
    {L"ZEVA_2D_FREEZ_OFF_LAYERS", 7007, 0, &h::freezeOffLayers},
    {L"ZEVA_2D_CHANGE_LAYERS", 7010, 0, &h::changeLayers},
    {L"ZEVA_2DLOCK_LAYER", 7011, 2, &h::lockLayer},
    {L"ZEVA_2D_UNLOCK_LAYER", 7012, 2, &h::unlockLayer},
    {L"ZEVA_2D_SWAP_LAYERS", 7008, 2, &h::swapLayers},
    {L"ZEVA_2D_LAYER_OFF_CURRENT_VPORT", 7044, 2, &h::layerOffCurrentViewport},
    {L"ZEVA_2D_HEAL_LINES", 7013, 0, &h::healLines},
    {L"ZEVA_2D_BREAK_LINES", 7014, 0, &h::breakLines},
    {L"ZEVA_2D_TRIM_LINES", 7015, 0, &h::trimLines},
    {L"ZEVA_2D_EXPAND_LINES", 7016, 0, &h::expandLines},
    {L"ZEVA_2D_SWITCH_OFF", 7017, 2, &h::switchOff},
    {L"ZEVA_2D_SWITCH_ON", 7018, 0, &h::switchOn},
    {L"ZEVA_2D_SWITCH_ALL_ON", 7019, 0, &h::switchAllOn},
    {L"ZEVA_2D_INSULATION", 7025, 0, &h::insulation},
    {L"ZEVA_2D_BARRIER", 7026, 0, &h::barrier},
    {L"ZEVA_2D_PLT", 7027, 0, &h::planText},
    {L"ZEVA_2D_MPL", 7028, 0, &h::modifyPlanTexts},
    {L"ZEVA_2D_SLINE", 7035, 0, &h::symbolLine},
    {L"ZEVA_2D_DETACH", 7039, 0, &h::detailDetach},
    {L"ZEVA_SHOW_DETAIL", 7031, 2, &h::showDetail},
    {L"ZEVA_COPY_ROTATE", 7040, 2, &h::copyRotate},
    {L"ZEVA_MOVE_ROTATE", 7041, 2, &h::moveRotate},
    {L"ZEVA_IMPORTALIENDWG", 7042, 2, &h::importAlienDwg},
    {L"ZEVA_SNAPSHOTS", 7032, 2, &h::snapshots},
    {L"ZEVA_SELDIMOBJ", 7046, 0, &h::selectDimensionObjects},
    {L"ZEVA_DBLOBJECT", 7043, 0, &h::doubledObjects},
    {L"ZEVA_DETACH", 7037, 0, &h::detachJig},
    {L"ZEVA_2DCONVERSIONS", 7038, 0, &h::conversions},
    {L"ZEVA_DUMMY", 7047, 0, &h::dummy},
};

// The host's prompt status of a prompt that returned nothing.
const int kPromptNone = 5000;

} // namespace

JnUiCmdD2utilities::JnUiCmdD2utilities() {
    auto* provider = new JnUiSystemVariable;
    if (!ZevaDbMText::setSVInstance(provider)) delete provider;
}

JnUiCmdD2utilities::~JnUiCmdD2utilities() = default;

const JnUiCmdD2utilities::Command* JnUiCmdD2utilities::commandTable(int& count) {
    count = static_cast<int>(sizeof kCommands / sizeof kCommands[0]);
    return kCommands;
}

void JnUiCmdD2utilities::registerCommands() {
    // The host gives registerCommands no status to return: the first refused row stays with the
    // table (zeva::ui::registeredCommandTables), where the plug-in's tests look for it.
    (void)zeva::ui::registerCommandRows(*this, zeva::utilui::kModuleName, kCommands, &zeva::utilui::text);
}

void JnUiCmdD2utilities::unRegisterCommands() {
    removeCommands();
    zeva::ui::forgetCommandRows(zeva::utilui::kModuleName);
}

void JnUiCmdD2utilities::getContexts(CStringArray& contexts) { contexts.Add(objectContextKey()); }

HMENU JnUiCmdD2utilities::getContextMenu(const CString& context, const KvDbObjectIdArray& selection) {
    if (context != objectContextKey() || selection.length() != 1) return nullptr;
    if (QzDbUtils::getClass(selection[0]) != ZevaDbDetailMarker::desc()) return nullptr;
    return qel::loadResourceMenu(zeva::utilui::kModuleName, kDetailMarkerMenu);
}

const QelCmdEntry* JnUiCmdD2utilities::getMenuCommand(UINT menuItem) {
    return menuItem == kShowDetailItem ? commandEntry(kShowDetailId) : nullptr;
}

void JnUiSystemVariable::getVariable(const wchar_t* name, CString& value) {
    value.Empty();
    resbuf rb{};
    if (kvedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR || rb.resval.rstring == nullptr) return;
    value = rb.resval.rstring;
    kvutDelString(rb.resval.rstring);
}

void JnContextReactor::endGetPoint(int returnStatus, const KvGePoint3d& pointOut, const wchar_t*&) {
    if (returnStatus != kPromptNone) mLastPoint = pointOut;
}

void JnAiProgressMeter::start(const CString& text, int lower, int upper) {
    QzProgressMeter::start(text, lower, upper);
    mTotal = upper;
    mCurrent = 0;
    mLastPercent = 0;
    (void)kvedSetStatusBarProgressMeter(text.GetString(), 0, 100);
    (void)setPosition(0);
}

int JnAiProgressMeter::setPosition(int) { return 0; }

void JnAiProgressMeter::step(int delta) {
    mCurrent += delta;
    if (mTotal == 0) return;
    const int percent = static_cast<int>(static_cast<long long>(mCurrent) * 100 / mTotal);
    if (percent == mLastPercent) return;
    (void)kvedSetStatusBarProgressMeterPos(percent);
    mLastPercent = percent;
}

void JnAiProgressMeter::stop() {
    QzProgressMeter::stop();
    kvedRestoreStatusBar();
}
