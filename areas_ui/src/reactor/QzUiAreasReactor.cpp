/// \file The areas reactor around host commands.
#include "ZevaAreasUi/QzUiAreasReactor.h"

#include <cwchar>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbEntityUpdateManager.h"
#include "ZevaQuantitiesDb/JnDbReferenceKeeper.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"

namespace {

// The size of the external-reference map at the previous command start.
int gLastXRefMapSize = 0;

bool isOneOf(const wchar_t* name, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* n : names)
        if (std::wcscmp(name, n) == 0) return true;
    return false;
}

} // namespace

QzUiAreasReactor::~QzUiAreasReactor() = default;

void QzUiAreasReactor::commandWillStart(const wchar_t* name) {
    if (name == nullptr) return;
    if (std::wcscmp(name, L"OPEN") == 0) JnDbEntityUpdateManager::setActive();
    mKeeper.commandWillStart(name);
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
        app->setCommand(true);
        app->pushCommand(CString(name));
        app->setNeedUpdateBeforeDraw(true);
        gLastXRefMapSize = static_cast<int>(ZevaDbApp::getXRefsMap().GetSize());
    }
}

void QzUiAreasReactor::commandEnded(const wchar_t* name) {
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    if (app == nullptr || name == nullptr) return;
    if (isOneOf(name, {L"External References", L"-XREF", L"XATTACH", L"REFCLOSE", L"UNDO", L"_UNDO", L"U",
                       L"_U", L"ERASE", L"COPY", L"MIRROR", L"QSAVE", L"SAVEAS", L"SAVE"})) {
        if (isOneOf(name, {L"External References", L"-XREF"})) mKeeper.purgeUnloadedOrRemoved();
        if (std::wcscmp(name, L"XATTACH") != 0) ZevaDbApp::updateXRefsData();
        if (std::wcscmp(name, L"ERASE") == 0) mKeeper.purgeErased();
        if (isOneOf(name, {L"External References", L"-XREF", L"XATTACH", L"REFCLOSE"})) app->updateXRefIds();
    }
    if (isOneOf(name, {L"ZEVA_BPQUANTITIES", L"ZEVA_ROOMQUANTITIES", L"ZEVA_XML_OUTPUT"}))
        app->saveXRefQntIds();
    (void)app->updateAreas();
    app->popCommand();
    app->setNeedUpdateBeforeDraw(true);
}

// A cancelled or failed command recalculates nothing.
void QzUiAreasReactor::stopCommand() {
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
        app->setCommand(false);
        app->popCommand();
        app->setNeedUpdateBeforeDraw(true);
    }
}

void QzUiAreasReactor::commandCancelled(const wchar_t*) { stopCommand(); }
void QzUiAreasReactor::commandFailed(const wchar_t*) { stopCommand(); }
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
    KvArray<KvDbObjectId> detached;
    detached.append(blockId);
    JnDbReferenceKeeper::purgeBlocks(detached);
    ZevaDbApp::updateXRefsData();
}

void QzUiAreasReactor::documentBecameCurrent(KvApDocument*) {
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp())
        (void)app->updateFreeAttrIndexesLists(false);
    JnDbAreaRoomGroupManager::instance().updateAllRoomGroups(false);
}
