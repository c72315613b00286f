/// \file Per-drawing work of the application object: settings, engines and relations when a
/// drawing starts, the redraw of area objects seen through external references, the build
/// history that decides the display corrections, the engines' detachment and the build stamp.
#include <algorithm>
#include <cwchar>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaPrioritiesDb/ZevaIfPrioritiesImp.h"
#include "core/ZevaPrioritiesDbModule.h"
#include "kvdb/KvDbEntity.h"
#include "kvrx/KvRxDictionary.h"

namespace {

// The priorities service, kept once found.
ZevaIfPriorities* gService = nullptr;

// The integer value of a build text (0 for a text that is no number).
int buildNumber(const CString& text) {
    const wchar_t* s = text.GetString();
    wchar_t* end = nullptr;
    const long value = std::wcstol(s, &end, 10);
    return end == s || *end != L'\0' ? 0 : static_cast<int>(value);
}

} // namespace

void zp::forgetService() { gService = nullptr; }

ZevaDbAppPriorities::BuildHistory ZevaDbAppPriorities::buildHistory(KvDbDatabase* db) {
    BuildHistory h;
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForRead, db);
    if (vars == nullptr) return h;
    h.opened = true;
    QzArray<CString> builds;
    if (vars->getVersion() <= 25) vars->getBuildHistory(builds);
    int largest = 0;
    for (INT_PTR i = 0; i < builds.GetSize(); ++i) largest = std::max(largest, buildNumber(builds[i]));
    h.earlyBuild = largest >= 1 && largest <= 148;
    vars->getBuildHistory(builds);
    h.noHistory = builds.GetSize() == 0;
    vars->close();
    return h;
}

namespace {

// Area rooms and room groups seen through external references are drawn again through each
// insertion they are seen through, once per insertion.
void redrawAreaObjectsOfXRefs() {
    KvRxClass* room = kvrxFindKvRxClass(L"ZevaDbAreaRoom");
    KvRxClass* group = kvrxFindKvRxClass(L"ZevaDbRoomGroup");
    if (room == nullptr && group == nullptr) return;
    KvDbObjectIdArray insertions;
    for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap()) {
        KvRxClass* cls = QzDbUtils::getClass(entry.first);
        if (cls == nullptr || (cls != room && cls != group)) continue;
        for (INT_PTR i = 0; i < entry.second.GetSize(); ++i) {
            const xref* record = entry.second[i];
            if (record != nullptr && !insertions.contains(record->refId)) insertions.append(record->refId);
        }
    }
    for (int i = 0; i < insertions.length(); ++i) {
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, insertions[i], KvDb::kForWrite) != Korv::eOk) continue;
        ref->recordGraphicsModified(true);
        ref->close();
    }
}

} // namespace

KvRx::AppRetCode ZevaDbAppPriorities::initDwg() {
    KvDbDatabase* db = zp::workingDrawing();
    if (ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForRead)) vars->close();
    ZevaDbVarsPriorities::migrateFromOldVars(db);
    // A drawing of a newer build, or whose settings are a proxy, is left as it is.
    if (ZevaDbVarsPriorities::getIsAProxy()) return QelAppMox::initDwg();
    ZevaDbApp::updateXRefsData();
    (void)ZevaDbRelManager::attach(db);
    (void)ZevaDbElevManager::attach(db);
    if (gService == nullptr) gService = queryIfPriorities();
    if (gService != nullptr) gService->updateRelations();
    redrawAreaObjectsOfXRefs();
    const BuildHistory history = buildHistory(db);
    renameDictEntries(db);
    {
        const zp::GraphSuspension suspension(db);
        if (history.opened && history.noHistory) updateWallPlanDispProps();
        if (history.opened && history.earlyBuild) adjustRepsAndProps();
    }
    correctKorvMaterialsFileNames();
    checkStyles();
    ZevaDbApp::fillViewSets(db);
    updateDisplaySystem();
    return QelAppMox::initDwg();
}

KvRx::AppRetCode ZevaDbAppPriorities::exitDwg() {
    KvDbDatabase* db = zp::workingDrawing();
    if (!ZevaDbVarsPriorities::getIsAProxy()) {
        (void)ZevaDbRelManager::detach(db);
        (void)ZevaDbElevManager::detach(db);
    }
    // A drawing that goes is forgotten, so that a new drawing at the same address is migrated again.
    if (ZevaDbVarsPriorities::lastMigratedSerial() == zeva::serialOf(db)) ZevaDbVarsPriorities::migrateVars(nullptr);
    return QelAppMox::exitDwg();
}

KvRx::AppRetCode ZevaDbAppPriorities::saveDwg() {
    zeva::stampBuild<ZevaDbVarsPriorities>(zp::workingDrawing());
    return QelAppMox::saveDwg();
}
