// Sample module of the main job for the priorities plug-in (it needs only the priorities
// database, so the plug-in can be unloaded beside it). PRIOUIROOF prints the roof's stored
// "PRIORITY" and "UMBRELLA" values. PRIOUISTYLE opens the host's sheet of the first wall's style
// and then prints the priority of every wall of that style. PRIOUITIMERS prints whether the
// relation and elevation engines' timers run. PRIOUILASTWALL prints the justification of the
// newest wall, so that a script shows what Insert did while the wall was being added.
// PRIOUICONFIG makes the display configuration of the typed name current, as a pick in the host's
// configuration list does, and prints it with the plan set it draws the top view with.
#include <string>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxApp.h"
#include "kvui/HostSheets.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qeldisplay/QelDisplayCommands.h"

namespace {

KvDbObjectIdArray modelSpace(KvDbDatabase* db) {
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk)
        return KvDbObjectIdArray();
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    return ids;
}

std::wstring storedValue(const KvDbObject* object, const wchar_t* key) {
    short value = 0;
    resbuf* chain = object->xData(QzDbUtils::qzAppName());
    const bool found = chain != nullptr && QzDbXdata::readInt16(chain, key, value);
    QzDbXdata::killChain(chain);
    return found ? std::to_wstring(value) : std::wstring(L"none");
}

void roofValues() {
    for (const KvDbObjectId& id : modelSpace(kvdbHostApplicationServices()->workingDatabase())) {
        KvDbObjectPointer<QelDbRoof> roof(id, KvDb::kForRead);
        if (roof.openStatus() != Korv::eOk) continue;
        kvutPrintf(L"Roof h:%ls: PRIORITY %ls, UMBRELLA %ls\n", id.handle().ascii().c_str(),
                   storedValue(roof.object(), L"PRIORITY").c_str(), storedValue(roof.object(), L"UMBRELLA").c_str());
    }
}

void wallStyle() {
    const KvDbObjectIdArray ids = modelSpace(kvdbHostApplicationServices()->workingDatabase());
    KvDbObjectId style;
    for (const KvDbObjectId& id : ids) {
        KvDbObjectPointer<QelDbWall> wall(id, KvDb::kForRead);
        if (wall.openStatus() == Korv::eOk) {
            style = wall->styleId();
            break;
        }
    }
    if (style.isNull()) {
        kvutPrintf(L"PRIOUISTYLE: no wall style.\n");
        return;
    }
    (void)kvui::StyleManager::editStyle(style);
    for (const KvDbObjectId& id : ids) {
        KvDbObjectPointer<QelDbWall> wall(id, KvDb::kForRead);
        if (wall.openStatus() != Korv::eOk || wall->styleId() != style) continue;
        kvutPrintf(L"Wall h:%ls: priority %u\n", id.handle().ascii().c_str(),
                   static_cast<unsigned>(ZevaDbRelManager::objPriority(wall.object())));
    }
}

void timers() {
    kvutPrintf(L"Relation engine timer: %ls, elevation engine timer: %ls\n",
               ZevaDbRelManager::isTimerRunning() ? L"running" : L"stopped",
               ZevaDbElevManager::isTimerRunning() ? L"running" : L"stopped");
}

void lastWall() {
    KvDbObjectId last;
    for (const KvDbObjectId& id : modelSpace(kvdbHostApplicationServices()->workingDatabase())) {
        KvDbObjectPointer<QelDbWall> wall(id, KvDb::kForRead);
        if (wall.openStatus() == Korv::eOk) last = id;
    }
    KvDbObjectPointer<QelDbWall> wall(last, KvDb::kForRead);
    if (wall.openStatus() != Korv::eOk) {
        kvutPrintf(L"PRIOUILASTWALL: no wall.\n");
        return;
    }
    kvutPrintf(L"Newest wall: justification %d\n", wall->justification());
}

void displayConfiguration() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    wchar_t typed[256] = {0};
    if (db == nullptr || kvedGetString(1, L"\nDisplay configuration: ", typed, 256) != RTNORM) return;
    const KvDbObjectId config = QelDispRepManager::getConfiguration(db, typed);
    if (config.isNull() || QelDispRepManager::setCurrentConfiguration(db, config) != Korv::eOk) {
        kvutPrintf(L"PRIOUICONFIG: the drawing has no display configuration \"%ls\".\n", typed);
        return;
    }
    kvutPrintf(L"Display configuration %ls, plan set %ls\n", qeldisplay::recordName(config).c_str(),
               qeldisplay::recordName(QelDispRepManager::displaySetFor(db, KvGeVector3d(0, 0, 1))).c_str());
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        KvEdCommandStack& stack = KvEdCommandStack::instance();
        if (stack.addCommand(L"KVDEMOPRIORITIESUI", L"PRIOUIROOF", L"PRIOUIROOF", KvEd::kModal, &roofValues) !=
                Korv::eOk ||
            stack.addCommand(L"KVDEMOPRIORITIESUI", L"PRIOUISTYLE", L"PRIOUISTYLE", KvEd::kModal, &wallStyle) !=
                Korv::eOk ||
            stack.addCommand(L"KVDEMOPRIORITIESUI", L"PRIOUITIMERS", L"PRIOUITIMERS", KvEd::kModal, &timers) !=
                Korv::eOk ||
            stack.addCommand(L"KVDEMOPRIORITIESUI", L"PRIOUILASTWALL", L"PRIOUILASTWALL", KvEd::kModal, &lastWall) !=
                Korv::eOk ||
            stack.addCommand(L"KVDEMOPRIORITIESUI", L"PRIOUICONFIG", L"PRIOUICONFIG", KvEd::kModal,
                             &displayConfiguration) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOPRIORITIESUI"); // a group gone is as good as removed
    }
    return KvRx::kRetOK;
}
