/// \file The relation and elevation engine objects: attachment to a drawing under "QZ_DIX",
/// filing of their version, their timers and the relation engine's cutting switch.
#include "ZevaPrioritiesDb/ZevaDbEngines.h"

#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntity.h"
#include "kvwin/user.h"

KV_DEFINE_MEMBERS(ZevaDbEngineBase, QelDbDictRecord)
ZevaDbEngineBase::ZevaDbEngineBase() = default;
ZevaDbEngineBase::~ZevaDbEngineBase() = default;

Korv::ErrorStatus ZevaDbEngineBase::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbEngineBase::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0;
    if (Korv::ErrorStatus es = zeva::readFrameworkVersion(filer, framework); es != Korv::eOk) return es;
    setQelVersion(framework);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbEngineBase::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbDictRecord::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbEngineBase::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbDictRecord::dxfOutFields(filer); });
}

Korv::ErrorStatus ZevaDbEngineBase::audit(KvDbAuditInfo* info) { return kvdbAuditObject(this, info); }

namespace {

// The named-objects dictionary of the drawing opened in `mode` (null when it cannot be had).
KvDbDictionary* namedObjects(KvDbDatabase* db, KvDb::OpenMode mode) {
    KvDbDictionary* nod = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(nod, mode) != Korv::eOk) return nullptr;
    return nod;
}

// "QZ_DIX" opened in `mode`; made when missing and `create` is set.
KvDbDictionary* engineDictionary(KvDbDatabase* db, KvDb::OpenMode mode, bool create) {
    KvDbDictionary* nod = namedObjects(db, KvDb::kForRead);
    if (nod == nullptr) return nullptr;
    KvDbObject* obj = nullptr;
    if (nod->getAt(ZevaDbEngineBase::dictionaryKey(), obj, mode) == Korv::eOk) {
        nod->close();
        auto* dict = KvDbDictionary::cast(obj);
        if (dict == nullptr) obj->close();
        return dict;
    }
    if (!create || nod->upgradeOpen() != Korv::eOk) {
        nod->close();
        return nullptr;
    }
    auto* dict = new KvDbDictionary;
    if (nod->setAt(ZevaDbEngineBase::dictionaryKey(), dict) != Korv::eOk) {
        delete dict;
        nod->close();
        return nullptr;
    }
    nod->close();
    if (mode == KvDb::kForRead) dict->downgradeOpen();
    return dict;
}

} // namespace

Korv::ErrorStatus ZevaDbEngineBase::attachEngine(KvDbDatabase* db, const wchar_t* key, KvRxClass* cls,
                                                 ZevaDbEngineBase* (*make)()) {
    if (db == nullptr) return Korv::eNothingThere;
    KvDbDictionary* dix = engineDictionary(db, KvDb::kForWrite, true);
    if (dix == nullptr) return Korv::eNothingThere;
    if (dix->has(key)) {
        dix->close();
        return Korv::eNullPointer; // 26: the drawing has its engine already
    }
    // An engine of an older drawing stands directly in the named-objects dictionary.
    KvDbDictionary* nod = namedObjects(db, KvDb::kForWrite);
    KvDbObject* old = nullptr;
    if (nod != nullptr && nod->getAt(key, old, KvDb::kForWrite) == Korv::eOk) {
        if (old->isKindOf(cls) && nod->remove(key) == Korv::eOk) {
            const Korv::ErrorStatus es = dix->setAt(key, old);
            old->close();
            nod->close();
            dix->close();
            return es;
        }
        old->close();
    }
    if (nod != nullptr) nod->close();
    ZevaDbEngineBase* engine = make();
    if (engine == nullptr) {
        dix->close();
        return Korv::eOutOfMemory;
    }
    const Korv::ErrorStatus es = dix->setAt(key, engine);
    if (es == Korv::eOk) engine->close();
    else delete engine;
    dix->close();
    return es;
}

ZevaDbEngineBase* ZevaDbEngineBase::getEngine(KvDbDatabase* db, const wchar_t* key, KvRxClass* cls,
                                              KvDb::OpenMode mode) {
    KvDbDictionary* dix = engineDictionary(db, KvDb::kForRead, false);
    if (dix == nullptr) return nullptr;
    KvDbObject* obj = nullptr;
    const Korv::ErrorStatus es = dix->getAt(key, obj, mode);
    dix->close();
    if (es != Korv::eOk) return nullptr;
    if (!obj->isKindOf(cls)) {
        obj->close();
        return nullptr;
    }
    return static_cast<ZevaDbEngineBase*>(obj);
}

Korv::ErrorStatus ZevaDbEngineBase::detachEngine(KvDbDatabase* db, const wchar_t* key, KvRxClass* cls) {
    ZevaDbEngineBase* engine = getEngine(db, key, cls, KvDb::kForWrite);
    if (engine == nullptr) return Korv::eNothingThere;
    engine->dropAllRelations();
    const Korv::ErrorStatus es = engine->erase();
    engine->close();
    return es;
}

// ---- timers ----

namespace {
struct EngineTimer {
    UINT_PTR id = 0;
    void start(TIMERPROC proc) {
        if (id == 0) id = SetTimer(nullptr, 0, 500, proc);
    }
    void stop() {
        if (id != 0) (void)KillTimer(nullptr, id);
        id = 0;
    }
};
EngineTimer gRelTimer, gElevTimer;
// Each tick works off the engine's queued messages (outside commands; see onTimerTick).
void CALLBACK relTick(HWND, UINT, UINT_PTR, DWORD) { ZevaDbRelManager::onTimerTick(); }
void CALLBACK elevTick(HWND, UINT, UINT_PTR, DWORD) { ZevaDbElevManager::onTimerTick(); }

ZevaDbEngineBase* makeRel() { return new ZevaDbRelManager; }
ZevaDbEngineBase* makeElev() { return new ZevaDbElevManager; }
} // namespace

// ---- relation engine ----

ZP_DEFINE_DB(ZevaDbRelManager, L"QelDbDictRecord")
ZevaDbRelManager::ZevaDbRelManager() : mCache(new JnDbRelCache) {}
ZevaDbRelManager::~ZevaDbRelManager() = default;

Korv::ErrorStatus ZevaDbRelManager::attach(KvDbDatabase* db) { return attachEngine(db, key(), desc(), &makeRel); }
Korv::ErrorStatus ZevaDbRelManager::detach(KvDbDatabase* db) { return detachEngine(db, key(), desc()); }
ZevaDbRelManager* ZevaDbRelManager::get(KvDbDatabase* db, KvDb::OpenMode mode) {
    return static_cast<ZevaDbRelManager*>(getEngine(db != nullptr ? db : zp::workingDrawing(), key(), desc(), mode));
}
void ZevaDbRelManager::startTimer() { gRelTimer.start(&relTick); }
void ZevaDbRelManager::stopTimer() { gRelTimer.stop(); }
bool ZevaDbRelManager::isTimerRunning() { return gRelTimer.id != 0; }

// ---- elevation engine ----

ZP_DEFINE_DB(ZevaDbElevManager, L"QelDbDictRecord")
ZevaDbElevManager::ZevaDbElevManager() : mCache(new JnDbElevationCache) {}
ZevaDbElevManager::~ZevaDbElevManager() = default;

Korv::ErrorStatus ZevaDbElevManager::attach(KvDbDatabase* db) { return attachEngine(db, key(), desc(), &makeElev); }
Korv::ErrorStatus ZevaDbElevManager::detach(KvDbDatabase* db) { return detachEngine(db, key(), desc()); }
ZevaDbElevManager* ZevaDbElevManager::get(KvDbDatabase* db, KvDb::OpenMode mode) {
    return static_cast<ZevaDbElevManager*>(getEngine(db != nullptr ? db : zp::workingDrawing(), key(), desc(), mode));
}
void ZevaDbElevManager::startTimer() { gElevTimer.start(&elevTick); }
void ZevaDbElevManager::stopTimer() { gElevTimer.stop(); }
bool ZevaDbElevManager::isTimerRunning() { return gElevTimer.id != 0; }
