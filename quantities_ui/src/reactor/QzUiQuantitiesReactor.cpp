/// \file The quantities reactor around host commands.
#include "ZevaQuantitiesUi/QzUiQuantitiesReactor.h"

#include <cwchar>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"

namespace {

// The priorities service, looked up until it is there; whether the external
// references changed since the relations were rebuilt; the map's size at the
// previous command start.
ZevaIfPriorities* gQuantitiesPriorities = nullptr;
bool gQuantitiesXRefsChanged = false;
INT_PTR gQuantitiesLastMapSize = 0;

bool quantitiesNameIs(const wchar_t* name, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* n : names)
        if (std::wcscmp(name, n) == 0) return true;
    return false;
}

// The areas plug-in has a reactor of its own for all of this.
bool areasPluginLoaded() { return ZevaDbApp::isLoadedAreasUi(); }

} // namespace

QzUiQuantitiesReactor::~QzUiQuantitiesReactor() = default;

void QzUiQuantitiesReactor::commandWillStart(const wchar_t* name) {
    if (areasPluginLoaded() || name == nullptr) return;
    if (gQuantitiesPriorities == nullptr) gQuantitiesPriorities = queryIfPriorities();
    mKeeper.commandWillStart(name);
    if (ZevaDbAppQuantities::getApp() == nullptr) return;
    // The priorities service rebuilds its relations before a regeneration when
    // external references are seen or changed since.
    const INT_PTR size = ZevaDbApp::getXRefsMap().GetSize();
    gQuantitiesXRefsChanged = gQuantitiesXRefsChanged || size != gQuantitiesLastMapSize;
    if (gQuantitiesPriorities != nullptr && quantitiesNameIs(name, {L"QELOBJRELUPDATE", L"REGENALL", L"REGEN"}) &&
        ((size > 0 && !ZevaDbApp::getObjFromXRefsMap()->empty()) || gQuantitiesXRefsChanged)) {
        ZevaDbApp::updateXRefsData();
        gQuantitiesPriorities->updateRelations();
        gQuantitiesXRefsChanged = false;
    }
    gQuantitiesLastMapSize = ZevaDbApp::getXRefsMap().GetSize();
}

void QzUiQuantitiesReactor::commandEnded(const wchar_t* name) {
    if (!areasPluginLoaded()) mKeeper.commandEnded(name);
}

// A cancelled or failed command recalculates nothing.
void QzUiQuantitiesReactor::stopCommand() {
    if (!areasPluginLoaded()) JnDbReferenceKeeper::commandStopped();
}

void QzUiQuantitiesReactor::commandCancelled(const wchar_t*) { stopCommand(); }
void QzUiQuantitiesReactor::commandFailed(const wchar_t*) { stopCommand(); }
void QzUiQuantitiesReactor::modelessOperationWillStart(const wchar_t* context) { commandWillStart(context); }
void QzUiQuantitiesReactor::modelessOperationEnded(const wchar_t* context) { commandEnded(context); }

void QzUiQuantitiesReactor::endDeepClone(KvDbIdMapping& idMap) {
    if (areasPluginLoaded()) return;
    JnDbReferenceKeeper::retargetCopies(idMap);
}

void QzUiQuantitiesReactor::xrefSubcommandAttachItem(KvDbDatabase*, int activity, const wchar_t*) {
    if (!areasPluginLoaded() && activity == 4) ZevaDbApp::updateXRefsData();
}

void QzUiQuantitiesReactor::xrefSubcommandOverlayItem(KvDbDatabase*, int activity, const wchar_t*) {
    if (!areasPluginLoaded() && activity == 4) ZevaDbApp::updateXRefsData();
}

void QzUiQuantitiesReactor::xrefSubcommandDetachItem(KvDbDatabase*, int activity, KvDbObjectId blockId) {
    if (areasPluginLoaded() || activity != 3) return;
    JnDbReferenceKeeper::referenceDetached(blockId);
}

void QzUiQuantitiesReactor::documentBecameCurrent(KvApDocument*) {
    if (areasPluginLoaded()) return;
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) (void)app->updateFreeAttrIndexesLists(false);
    JnDbAreaRoomGroupManager::instance().updateAllRoomGroups(false);
}
