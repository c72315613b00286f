/// \file The quantities reactor around host commands.
#include "ZevaQuantitiesUi/QzUiQuantitiesReactor.h"

#include <cwchar>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbEntityUpdateManager.h"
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
    if (std::wcscmp(name, L"OPEN") == 0) JnDbEntityUpdateManager::setActive();
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
        app->setCommand(true);
        app->pushCommand(CString(name));
        app->setNeedUpdateBeforeDraw(true);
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
    mKeeper.commandWillStart(name);
}

void QzUiQuantitiesReactor::commandEnded(const wchar_t* name) {
    if (areasPluginLoaded() || name == nullptr) return;
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    if (app == nullptr) return;
    if (quantitiesNameIs(name, {L"External References", L"-XREF", L"XATTACH", L"REFCLOSE", L"UNDO", L"_UNDO", L"U",
                                L"_U", L"ERASE", L"COPY", L"MIRROR", L"QSAVE", L"SAVEAS", L"SAVE"})) {
        if (quantitiesNameIs(name, {L"External References", L"-XREF"})) mKeeper.purgeUnloadedOrRemoved();
        if (std::wcscmp(name, L"XATTACH") != 0) ZevaDbApp::updateXRefsData();
        if (std::wcscmp(name, L"ERASE") == 0) mKeeper.purgeErased();
        if (quantitiesNameIs(name, {L"External References", L"-XREF", L"XATTACH", L"REFCLOSE"})) app->updateXRefIds();
    }
    if (quantitiesNameIs(name, {L"ZEVA_BPQUANTITIES", L"ZEVA_ROOMQUANTITIES", L"ZEVA_XML_OUTPUT"}))
        app->saveXRefQntIds();
    (void)app->updateAreas();
    app->popCommand();
    app->setNeedUpdateBeforeDraw(true);
}

// A cancelled or failed command recalculates nothing.
void QzUiQuantitiesReactor::stopCommand() {
    if (areasPluginLoaded()) return;
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
        app->setCommand(false);
        app->popCommand();
        app->setNeedUpdateBeforeDraw(true);
    }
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
    KvArray<KvDbObjectId> detached;
    detached.append(blockId);
    JnDbReferenceKeeper::purgeBlocks(detached);
    ZevaDbApp::updateXRefsData();
}

void QzUiQuantitiesReactor::documentBecameCurrent(KvApDocument*) {
    if (areasPluginLoaded()) return;
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) (void)app->updateFreeAttrIndexesLists(false);
    JnDbAreaRoomGroupManager::instance().updateAllRoomGroups(false);
}
