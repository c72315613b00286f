/// \file The relation engine's priorities and umbrella flags, its message queue with the
/// notification hook, the class relations with their watched classes and the cutter query.
#include <algorithm>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbUtilsUsage.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelObjRelGraph.h"

namespace {

const wchar_t* const kPriorityKey = L"PRIORITY";
const wchar_t* const kUmbrellaKey = L"UMBRELLA";

// The classes whose objects keep their values on their style (exact class).
bool keepsValuesOnStyle(const KvRxClass* cls) {
    return cls == QelDbWall::desc() || cls == QelsDbMember::desc() || cls == QelDbMassElem::desc() ||
           cls == QelDbSlab::desc() || cls == QelDbStair::desc() || cls == QelDbRoofSlab::desc();
}

struct ClassDefault {
    KvRxClass* cls;
    unsigned short priority;
    bool umbrella;
};

// The defaults by the exact class of the object that holds the values.
ClassDefault defaultsOf(const KvRxClass* cls) {
    const ClassDefault table[] = {
        {QelDbWallStyle::desc(), 500, false},    {QelDbMassElemStyle::desc(), 50, false},
        {QelsDbMemberStyle::desc(), 100, false}, {QelDbSlabStyle::desc(), 80, false},
        {QelDbStairStyle::desc(), 600, false},   {QelDbRoof::desc(), 50, true},
        {QelDbRoofSlabStyle::desc(), 50, true},
    };
    for (const ClassDefault& d : table)
        if (cls != nullptr && d.cls == cls) return d;
    return {nullptr, 65535, false};
}

unsigned short storedPriority(const KvDbObject* object) {
    if (object == nullptr) return 65535;
    short value = 0;
    resbuf* chain = object->xData(QzDbUtils::qzAppName());
    const bool found = chain != nullptr && QzDbXdata::readInt16(chain, kPriorityKey, value);
    QzDbXdata::killChain(chain);
    return found ? static_cast<unsigned short>(value) : defaultsOf(object->isA()).priority;
}

bool storedUmbrella(const KvDbObject* object) {
    if (object == nullptr) return false;
    short value = 0;
    resbuf* chain = object->xData(QzDbUtils::qzAppName());
    const bool found = chain != nullptr && QzDbXdata::readInt16(chain, kUmbrellaKey, value);
    QzDbXdata::killChain(chain);
    return found ? value == 1 : defaultsOf(object->isA()).umbrella;
}

// Writes one 16-bit value into the object's chain (made when missing); 100 without a write open.
Korv::ErrorStatus storeValue(KvDbObject* object, const wchar_t* key, short value) {
    if (!object->isWriteEnabled()) return Korv::eNotFound;
    if (object->database() != nullptr) (void)QzDbUtils::registerQZApp(object->database());
    resbuf* chain = object->xData(QzDbUtils::qzAppName());
    if (chain == nullptr) chain = QzDbXdata::createQzChain();
    (void)QzDbXdata::writeInt16(chain, key, value);
    const Korv::ErrorStatus es = object->setXData(chain);
    QzDbXdata::killChain(chain);
    return es;
}

// Reads at the priority location: the object itself or its style opened for read.
template <class Read, class Value>
Value readAtLocation(const KvDbObject* object, Read read, Value nullValue, Value unopenable) {
    if (object == nullptr) return nullValue;
    const KvDbObjectId location = ZevaDbRelManager::priorityLocation(object);
    if (location == object->objectId() && !location.isNull()) return read(object);
    if (!keepsValuesOnStyle(object->isA()) && location.isNull()) return read(object);
    KvDbObject* holder = nullptr;
    if (kvdbOpenObject(holder, location, KvDb::kForRead) != Korv::eOk) return unopenable;
    const Value value = read(holder);
    holder->close();
    return value;
}

// Writes at the priority location under the working drawing's document lock.
Korv::ErrorStatus writeAtLocation(KvDbObject* object, const wchar_t* key, short value) {
    const KvDbObjectId location = ZevaDbRelManager::priorityLocation(object);
    const KvAxDocLock lock(zp::workingDrawing());
    if (lock.lockStatus() != Korv::eOk) return Korv::eInvalidContext;
    const bool itself = !keepsValuesOnStyle(object->isA());
    if (itself) {
        if (!object->isWriteEnabled() && object->upgradeOpen() != Korv::eOk) return Korv::eNotFound;
        return storeValue(object, key, value);
    }
    KvDbObject* holder = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(holder, location, KvDb::kForWrite); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = storeValue(holder, key, value);
    holder->close();
    return es;
}

template <class Call>
Korv::ErrorStatus withObject(const KvDbObjectId& id, Call call) {
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, id, KvDb::kForRead); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = call(object);
    object->close();
    return es;
}

QzProgressMeter* gProgress = nullptr;
bool gTimerBusy = false;

// Whether a command is in progress in the editor.
bool commandActive() {
    std::wstring name;
    return kvcore::runningCommandName(name) == Korv::eOk && !name.empty();
}

// Services are looked up at every use: a kept one would outlive a module that unloads.
ZevaIfPlanes* lookUpPlanes() { return zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes"); }

} // namespace

// ---- priorities and umbrella flags ----

KvDbObjectId ZevaDbRelManager::priorityLocation(const KvDbObject* object) {
    if (object == nullptr) return KvDbObjectId();
    if (keepsValuesOnStyle(object->isA())) return static_cast<const QelDbGeo*>(object)->styleId();
    return object->objectId();
}

KvRxClass* ZevaDbRelManager::getStyleOf(const KvRxClass* cls) {
    if (cls == nullptr) return nullptr;
    if (cls == QelDbWall::desc()) return QelDbWallStyle::desc();
    if (cls == QelsDbMember::desc()) return QelsDbMemberStyle::desc();
    if (cls == QelDbMassElem::desc()) return QelDbMassElemStyle::desc();
    if (cls == QelDbSlab::desc()) return QelDbSlabStyle::desc();
    if (cls == QelDbRoofSlab::desc()) return QelDbRoofSlabStyle::desc();
    if (cls == QelDbStair::desc()) return QelDbStairStyle::desc();
    return nullptr;
}

unsigned short ZevaDbRelManager::objPriority(const KvDbObject* object) {
    return readAtLocation(object, &storedPriority, static_cast<unsigned short>(65535), static_cast<unsigned short>(0));
}

unsigned short ZevaDbRelManager::objPriority(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return 65535;
    const unsigned short priority = objPriority(object);
    object->close();
    return priority;
}

bool ZevaDbRelManager::hasUmbrella(const KvDbObject* object) {
    return readAtLocation(object, &storedUmbrella, false, false);
}

bool ZevaDbRelManager::hasUmbrella(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool umbrella = hasUmbrella(object);
    object->close();
    return umbrella;
}

Korv::ErrorStatus ZevaDbRelManager::setObjPriority(KvDbObject* object, unsigned short priority) {
    if (object == nullptr) return Korv::eNothingThere;
    if (objPriority(object) == priority) return Korv::eOk;
    return writeAtLocation(object, kPriorityKey, static_cast<short>(priority));
}

Korv::ErrorStatus ZevaDbRelManager::setObjPriority(const KvDbObjectId& id, unsigned short priority) {
    return withObject(id, [priority](KvDbObject* o) { return setObjPriority(o, priority); });
}

Korv::ErrorStatus ZevaDbRelManager::setHasUmbrella(KvDbObject* object, bool umbrella) {
    if (object == nullptr) return Korv::eNothingThere;
    if (hasUmbrella(object) == umbrella) return Korv::eOk;
    return writeAtLocation(object, kUmbrellaKey, umbrella ? 1 : 0);
}

Korv::ErrorStatus ZevaDbRelManager::setHasUmbrella(const KvDbObjectId& id, bool umbrella) {
    return withObject(id, [umbrella](KvDbObject* o) { return setHasUmbrella(o, umbrella); });
}

// ---- cutters ----

void ZevaDbRelManager::getEntitiesThatCutMe(const KvDbObjectId& id, KvDbObjectIdArray& ids, std::vector<bool>* flags) {
    ids.setLogicalLength(0);
    if (!isCutting()) return;
    QelDbGeo* geo = nullptr;
    if (kvdbOpenObject(geo, id, KvDb::kForRead) != Korv::eOk) return;
    mCache->collectCuttersByPriority(geo, ids, 1, flags, false);
    geo->close();
}

void ZevaDbRelManager::getEntitiesThatCutMe(const QelDbGeo* geo, KvDbObjectIdArray& ids, std::vector<bool>* flags) {
    ids.setLogicalLength(0);
    if (!isCutting()) return;
    mCache->collectCuttersByPriority(geo, ids, 1, flags, false);
    if (ids.isEmpty() || geo == nullptr || geo->isA() != QelDbWall::desc() || geo->anchorId().isNull()) return;
    ZevaIfDormex* roofService = queryIfDormex();
    if (roofService == nullptr) return;
    // Removes the entries (from the last to the first) the test picks, with their flags.
    auto removeWhere = [&ids, flags](auto picks) {
        for (int i = ids.length() - 1; i >= 0; --i) {
            if (!picks(ids[i])) continue;
            ids.removeAt(i);
            if (flags != nullptr && i < static_cast<int>(flags->size())) flags->erase(flags->begin() + i);
        }
    };
    // A dormer's walls are never cut by the roof that carries the dormer ...
    KvDbObjectId masterRoof;
    if (roofService->getMasterRoofOfElement(geo, masterRoof) && !masterRoof.isNull())
        removeWhere([&masterRoof](const KvDbObjectId& cutter) { return cutter == masterRoof; });
    // ... and while a dormer is dragged, by the dormer's own roof alone.
    KvDbObjectId dormerRoof;
    if (roofService->isDormerInPreview() && roofService->getDormerRoofIdOfWallAnchor(geo->anchorId(), dormerRoof) &&
        !dormerRoof.isNull())
        removeWhere([&dormerRoof](const KvDbObjectId& cutter) { return cutter != dormerRoof; });
}

// ---- message queue ----

void ZevaDbRelManager::markModified(const KvDbObjectId& id) {
    auto at = std::lower_bound(mMessageQueue.begin(), mMessageQueue.end(), id);
    if (at == mMessageQueue.end() || *at != id) mMessageQueue.insert(at, id);
}

void ZevaDbRelManager::registerProgressMeter(QzProgressMeter* meter) { gProgress = meter; }

QzProgressMeter* ZevaDbRelManager::unregisterProgressMeter() {
    QzProgressMeter* previous = gProgress;
    gProgress = nullptr;
    return previous;
}

void ZevaDbRelManager::message(const KvDbObject* object) {
    if (object == nullptr) return;
    if (const QelDbEntity* entity = QelDbEntity::cast(object)) {
        KvDbBlockTableRecord* owner = nullptr;
        if (kvdbOpenObject(owner, entity->ownerId(), KvDb::kForRead, true) == Korv::eOk) {
            const bool inBlockDefinition = !owner->isLayout();
            owner->close();
            if (inBlockDefinition) return;
        }
    }
    if (object->isA() == QelDbMassElem::desc()) {
        ZevaIfRefurbish* refurbish = queryIfRefurbish();
        if (QzDbDefinesManager::isBreakThrough(object) ||
            (refurbish != nullptr && refurbish->isExcludedElement(object)) ||
            QzDbUtils::isDepotviewData(object->ownerId()))
            return;
    }
    if (QelDbEntity::cast(object) != nullptr) {
        markModified(object->objectId());
    } else if (QelDbDictRecord::cast(object) != nullptr) {
        // A style: every object that keeps its values on it, where the drawing shows it.
        KvDbObjectIdArray entities;
        zp::layoutAndReferenceEntities(object->database(), true, entities);
        for (int i = 0; i < entities.length(); ++i) {
            KvDbObject* user = nullptr;
            if (kvdbOpenObject(user, entities[i], KvDb::kForRead) != Korv::eOk) continue;
            if (keepsValuesOnStyle(user->isA()) && priorityLocation(user) == object->objectId())
                markModified(entities[i]);
            user->close();
        }
    } else {
        return;
    }
    if (commandActive()) return; // the end of the command or the timer drains the queue
    // An object still open for write (just appended) cannot be read yet: it waits for the next
    // message, tick or command end.
    if (object->isWriteEnabled()) return;
    const std::vector<KvDbObjectId> selection = kvcore::pickFirst();
    if (selection.size() > 1 && selection.back() != object->objectId()) return;
    processMessages(true);
}

void ZevaDbRelManager::processMessages(bool progress) {
    if (mMessageQueue.empty()) return;
    QzProgressMeter* meter = progress ? gProgress : nullptr;
    if (meter != nullptr) meter->start(CString(zp::moduleText(5036).c_str()), 0, 100);
    KvDbDatabase* db = zp::workingDrawing();
    const bool undo = db != nullptr && db->undoRecording();
    if (undo) db->disableUndoRecording(true);
    mCache->clearRedrawSet();
    const std::vector<KvDbObjectId> queue = mMessageQueue;
    const size_t n = queue.size();
    for (size_t i = 0; i < n; ++i) {
        mCache->updateObject(queue[i], false);
        if (meter != nullptr) (void)meter->setPosition(n == 1 ? 100 : static_cast<int>(i * 100 / (n - 1)));
    }
    mCache->redrawChanged();
    mCache->clearRedrawSet();
    if (undo) db->disableUndoRecording(false);
    if (meter != nullptr) meter->stop();
    resetModified();
}

void ZevaDbRelManager::onTimerTick() {
    if (gTimerBusy || zp::workingDrawing() == nullptr) return;
    gTimerBusy = true;
    if (!commandActive()) {
        if (ZevaDbRelManager* rel = get(nullptr, KvDb::kForRead)) {
            rel->processMessages(true);
            rel->close();
        }
    }
    gTimerBusy = false;
}

void ZevaDbRelManager::cacheAll() { mCache->cacheAll(); }

// ---- class relations ----

bool ZevaDbRelManager::registerClassRelation(KvRxClass* a, KvRxClass* b) {
    if (a == nullptr || b == nullptr || !mCache->addClassPair(a, b)) return false;
    for (KvRxClass* cls : {a, b, getStyleOf(a), getStyleOf(b)})
        if (cls != nullptr) watch(cls, 1);
    return true;
}

bool ZevaDbRelManager::unregisterClassRelation(KvRxClass* a, KvRxClass* b) {
    const bool existed = mCache->removeClassPair(a, b);
    std::vector<KvRxClass*> remaining;
    mCache->getClasses(remaining);
    for (KvRxClass* cls : {a, b}) {
        if (cls == nullptr || std::find(remaining.begin(), remaining.end(), cls) != remaining.end()) continue;
        unwatch(cls, 1);
        if (KvRxClass* style = getStyleOf(cls)) unwatch(style, 1);
    }
    return existed;
}

void ZevaDbRelManager::unregisterAllRelations() {
    std::vector<KvRxClass*> classes;
    mCache->getClasses(classes);
    for (KvRxClass* cls : classes) {
        unwatch(cls, 1);
        if (KvRxClass* style = getStyleOf(cls)) unwatch(style, 1);
    }
    mCache->removeAllClassPairs();
}

const std::vector<KvRxClass*>& ZevaDbRelManager::watchedClasses(int client) const {
    static const std::vector<KvRxClass*> none;
    return client >= 1 && client <= 3 ? mClients[client - 1] : none;
}

namespace {
bool watchedByAny(const std::vector<KvRxClass*> (&clients)[3], const KvRxClass* cls) {
    for (const std::vector<KvRxClass*>& list : clients)
        if (std::find(list.begin(), list.end(), cls) != list.end()) return true;
    return false;
}
} // namespace

void ZevaDbRelManager::watch(KvRxClass* cls, int client) {
    if (cls == nullptr || client < 1 || client > 3) return;
    std::vector<KvRxClass*>& list = mClients[client - 1];
    if (std::find(list.begin(), list.end(), cls) != list.end()) return;
    const bool watched = watchedByAny(mClients, cls);
    list.push_back(cls);
    if (watched) return;
    if (QelObjRelGraph* graph = QelObjRelGraph::graphOf(database())) {
        QelObjRelGraph::setWatchMessage(desc(), &ZevaDbRelManager::onWatchMessage);
        (void)graph->watchClass(cls, desc());
    }
}

void ZevaDbRelManager::unwatch(KvRxClass* cls, int client) {
    if (cls == nullptr || client < 1 || client > 3) return;
    std::vector<KvRxClass*>& list = mClients[client - 1];
    if (std::find(list.begin(), list.end(), cls) == list.end()) return;
    list.erase(std::remove(list.begin(), list.end(), cls), list.end());
    if (watchedByAny(mClients, cls)) return;
    if (QelObjRelGraph* graph = QelObjRelGraph::graphOf(database())) (void)graph->unwatchClass(cls, desc());
}

void ZevaDbRelManager::registerClassRelation(KvRxClass* cls, int client) {
    if (ZevaDbRelManager* engine = get(nullptr, KvDb::kForRead)) {
        engine->watch(cls, client);
        engine->close();
    }
}

void ZevaDbRelManager::unRegisterClassRelation(KvRxClass* cls, int client) {
    if (ZevaDbRelManager* engine = get(nullptr, KvDb::kForRead)) {
        engine->unwatch(cls, client);
        engine->close();
    }
}

void ZevaDbRelManager::onWatchMessage(const KvDbObject* changed, int, int, int& result) {
    if (changed == nullptr || ZevaDbApp::isNotificationSuppressed()) return;
    result = -1;
    ZevaDbRelManager* engine = get(changed->database(), KvDb::kForRead);
    if (engine == nullptr) return;
    KvRxClass* cls = changed->isA();
    auto in = [&](int client) {
        const std::vector<KvRxClass*>& list = engine->mClients[client - 1];
        return std::find(list.begin(), list.end(), cls) != list.end();
    };
    const bool relations = in(1) || in(3);
    const bool planes = in(2);
    if (relations) {
        // Both engines hear of the change: this one queues it, the elevation engine too.
        if (in(1)) engine->message(changed);
        if (ZevaDbElevManager* elev = in(3) ? ZevaDbElevManager::get(changed->database(), KvDb::kForRead) : nullptr) {
            elev->message(changed);
            elev->close();
        }
    }
    engine->close();
    if (planes) {
        if (ZevaIfPlanes* service = lookUpPlanes()) service->notifyObjectChanged(changed);
    }
}
