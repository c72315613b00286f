/// \file The areas reactor around host commands.
#include "ZevaAreasUi/QzUiAreasReactor.h"

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbReferenceKeeper.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"

QzUiAreasReactor::~QzUiAreasReactor() = default;

void QzUiAreasReactor::commandWillStart(const wchar_t* name) { mKeeper.commandWillStart(name); }
void QzUiAreasReactor::commandEnded(const wchar_t* name) { mKeeper.commandEnded(name); }
// A cancelled or failed command recalculates nothing.
void QzUiAreasReactor::commandCancelled(const wchar_t*) { JnDbReferenceKeeper::commandStopped(); }
void QzUiAreasReactor::commandFailed(const wchar_t*) { JnDbReferenceKeeper::commandStopped(); }
void QzUiAreasReactor::modelessOperationWillStart(const wchar_t* context) { commandWillStart(context); }
void QzUiAreasReactor::modelessOperationEnded(const wchar_t* context) { commandEnded(context); }

void QzUiAreasReactor::endDeepClone(KvDbIdMapping& idMap) { JnDbReferenceKeeper::retargetCopies(idMap); }

void QzUiAreasReactor::xrefSubcommandAttachItem(KvDbDatabase*, int activity, const wchar_t*) {
    if (activity == 4) ZevaDbApp::updateXRefsData();
}

void QzUiAreasReactor::xrefSubcommandOverlayItem(KvDbDatabase*, int activity, const wchar_t*) {
    if (activity == 4) ZevaDbApp::updateXRefsData();
}

void QzUiAreasReactor::xrefSubcommandDetachItem(KvDbDatabase*, int activity, KvDbObjectId blockId) {
    if (activity != 3) return;
    JnDbReferenceKeeper::referenceDetached(blockId);
}

void QzUiAreasReactor::documentBecameCurrent(KvApDocument*) {
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) (void)app->updateFreeAttrIndexesLists(false);
    JnDbAreaRoomGroupManager::instance().updateAllRoomGroups(false);
}
