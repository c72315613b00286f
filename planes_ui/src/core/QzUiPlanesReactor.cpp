/// \file The planes plug-in's reactor: the command frame of the planes manager and the
/// write-block carry-over.
#include "ZevaPlanesUi/QzUiPlanesReactor.h"

#include <cwchar>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "ZevaPlanesUi/JnUiOPMManager.h"
#include "ZevaPlanesUi/ZevaUiAppPlanes.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "qelbase/QelDbGeo.h"

namespace {
// The working drawing's planes manager opened for read, or null.
ZevaDbPlanesManager* openManager(KvDbDatabase* db = nullptr) {
    if (db == nullptr) db = kvdbHostApplicationServices()->workingDatabase();
    ZevaDbPlanesManager* manager = nullptr;
    if (ZevaDbPlanesManager::open(manager, KvDb::kForRead, db) != Korv::eOk) return nullptr;
    return manager;
}

bool isCommand(const wchar_t* name, const wchar_t* command) {
    return name != nullptr && std::wcscmp(name, command) == 0;
}

void updateCurrentPane() {
    if (KvApDocument* doc = KvApDocManager::instance().curDocument()) JnUiOPMManager::instance()->updatePane(doc);
}
} // namespace

QzUiPlanesReactor::~QzUiPlanesReactor() = default;

bool QzUiPlanesReactor::addsMembers(const wchar_t* name) {
    return isCommand(name, L"QELSBEAMADD") || isCommand(name, L"QELSBRACEADD");
}

void QzUiPlanesReactor::commandStart(const wchar_t* name) {
    if (ZevaDbPlanesManager* manager = openManager()) {
        manager->reset();
        manager->close();
    }
    if (addsMembers(name))
        if (ZevaUiAppPlanes* app = ZevaUiAppPlanes::getApp()) app->attachPointMonitor();
}

void QzUiPlanesReactor::commandEnd(const wchar_t* name) {
    if (addsMembers(name))
        if (ZevaUiAppPlanes* app = ZevaUiAppPlanes::getApp()) app->detachPointMonitor();
    if (ZevaDbPlanesManager* manager = openManager()) {
        manager->flush();
        manager->close();
    }
    updateCurrentPane();
}

void QzUiPlanesReactor::commandWillStart(const wchar_t* name) { commandStart(name); }

void QzUiPlanesReactor::commandEnded(const wchar_t* name) { commandEnd(name); }

void QzUiPlanesReactor::commandCancelled(const wchar_t* name) {
    if (isCommand(name, L"COPY") || isCommand(name, L"_COPY")) commandEnd(name);
    else commandStart(name);
}

void QzUiPlanesReactor::commandFailed(const wchar_t* name) { commandStart(name); }

void QzUiPlanesReactor::beginDeepCloneXlation(KvDbIdMapping& idMap, Korv::ErrorStatus* status) {
    if (status != nullptr) *status = Korv::eOk;
    if (idMap.deepCloneContext() != KvDb::kDcWblock) return;
    bool carriesArchitecture = false;
    for (const auto& pair : idMap.pairs()) {
        KvRxClass* cls = QzDbUtils::getClass(pair.second.key());
        if (cls != nullptr && (cls->isDerivedFrom(QelDbGeo::desc()) || cls->isDerivedFrom(QelDbObject::desc()))) {
            carriesArchitecture = true;
            break;
        }
    }
    if (!carriesArchitecture) return;
    KvDbDatabase* dest = nullptr;
    KvDbDatabase* orig = nullptr;
    (void)idMap.destDb(dest);
    (void)idMap.origDb(orig);
    if (mObjectsWblock) {
        ZevaDbPlanesManager* target = openManager(dest);
        ZevaDbPlanesManager* source = openManager(orig);
        const bool destHasOwn = target != nullptr && target != source;
        if (destHasOwn && target->upgradeOpen() == Korv::eOk) target->setWasClonedFlag(true);
        if (target != nullptr) target->close();
        if (source != nullptr && source != target) source->close();
        if (destHasOwn) return;
    }
    if (!mObjectsWblock && !mWholeWblock) return;
    // The destination gets the origin's manager, its records following the copied objects.
    if (ZevaDbPlanesManager* source = openManager(orig)) {
        (void)source->wblockCloneInto(dest, idMap);
        source->close();
    }
}

void QzUiPlanesReactor::beginWblock(KvDbDatabase*, KvDbDatabase*, const KvGePoint3d*&) { mObjectsWblock = true; }

void QzUiPlanesReactor::beginWblock(KvDbDatabase*, KvDbDatabase*) { mWholeWblock = true; }

void QzUiPlanesReactor::abortWblock(KvDbDatabase*) { mObjectsWblock = mWholeWblock = false; }

void QzUiPlanesReactor::endWblock(KvDbDatabase*) { mObjectsWblock = mWholeWblock = false; }

void QzUiPlanesReactor::documentCreated(KvApDocument* doc) { JnUiOPMManager::instance()->addPane(doc); }

void QzUiPlanesReactor::documentToBeDestroyed(KvApDocument* doc) { JnUiOPMManager::instance()->removePane(doc); }
