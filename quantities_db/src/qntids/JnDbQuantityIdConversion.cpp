/// \file Numbers of older drawings: the old record names, the counter raised
/// above every old number, and the single-number label xrecords of old builds.
#include <algorithm>
#include <cwchar>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"

namespace {

const wchar_t* const kOldQuantityName = L"QUANTITYID";
const wchar_t* const kOldSurfaceName = L"SURFACEID";

// Raises the counter above `highest` unless it is above already: at equality
// the next number handed out would repeat the highest old one.
// False when the settings cannot be written.
bool raiseCounter(KvDbDatabase* db, unsigned counter, unsigned highest, unsigned maxNumber) {
    if (counter > highest) return true;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, db);
    if (vars == nullptr) return false;
    vars->setQuantityId(highest >= maxNumber ? 1u : highest + 1);
    vars->close();
    ZevaDbVarsAreasQuantities::migrateToOldVars(db);
    return true;
}

bool readCounter(KvDbDatabase* db, unsigned& counter) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, db);
    if (vars == nullptr) return false;
    counter = vars->quantityId();
    vars->close();
    return true;
}

void markModified(KvDbEntity* entity) {
    if (entity->isWriteEnabled()) entity->recordGraphicsModified(true);
}

} // namespace

void JnDbQuantityIdManagerImp::convertOldQuantityIds() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    unsigned counter = 0, highest = 0;
    if (db == nullptr || !readCounter(db, counter)) return;
    KvArray<KvDbObjectId> labels;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbQuantityId::desc(), true, false, false, true, false, labels);
    for (int i = 0; i < labels.length(); ++i) {
        ZevaDbQuantityId* label = nullptr;
        if (ZevaDbQuantityId::open(label, labels[i], KvDb::kForWrite) != Korv::eOk) continue;
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, label->entityId(), KvDb::kForRead) != Korv::eOk) {
            label->close();
            continue;
        }
        unsigned number = 0;
        const QzDbObjectId identity(label->entityId(), label->xrefHandle(), label->refPath());
        if (readQuantityIdXRecord(object, identity, number, CString(kOldQuantityName)) != Korv::eOk) {
            object->close();
            label->close();
            continue;
        }
        highest = std::max(highest, number);
        const KvDbObjectId dictId = object->extensionDictionary();
        object->close();
        KvDbDictionary* dict = nullptr;
        if (kvdbOpenObject(dict, dictId, KvDb::kForRead) == Korv::eOk) {
            if (!dict->has(quantityIdStyleName()) && dict->upgradeOpen() == Korv::eOk &&
                dict->setName(kOldQuantityName, quantityIdStyleName()) == Korv::eOk)
                markModified(label);
            dict->close();
        }
        label->close();
    }
    (void)raiseCounter(db, counter, highest, maxQuantityId());
}

void JnDbQuantityIdManagerImp::convertOldSurfaceIds() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    unsigned counter = 0, highest = 0;
    if (db == nullptr || !readCounter(db, counter)) return;
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, true, false, rooms);
    for (int i = 0; i < rooms.length(); ++i) {
        KvDbObject* room = nullptr;
        if (kvdbOpenObject(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId dictId = room->extensionDictionary();
        room->close();
        KvDbDictionary* dict = nullptr;
        if (dictId.isNull() || kvdbOpenObject(dict, dictId, KvDb::kForRead) != Korv::eOk) continue;
        if (dict->has(surfaceIdStyleName()) || dict->upgradeOpen() != Korv::eOk) {
            dict->close();
            continue;
        }
        KvDbObject* entry = nullptr;
        if (dict->getAt(kOldSurfaceName, entry, KvDb::kForRead) == Korv::eOk) {
            QzDbSurfIdData data;
            const ZevaDbSurfaceIdRecord* record = ZevaDbSurfaceIdRecord::cast(entry);
            const bool found = record != nullptr && record->getSurfaceIdRec(data, KvDbHandle(), QzArray<KvDbHandle>());
            entry->close();
            if (record != nullptr) (void)dict->setName(kOldSurfaceName, surfaceIdStyleName());
            for (INT_PTR k = 0; found && k < data.idArray.GetSize(); ++k) highest = std::max(highest, data.idArray[k]);
        }
        dict->close();
    }
    if (!raiseCounter(db, counter, highest, maxQuantityId())) return;
    KvArray<KvDbObjectId> labels;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbSurfaceId::desc(), true, false, false, true, false, labels);
    for (int i = 0; i < labels.length(); ++i) {
        ZevaDbSurfaceId* label = nullptr;
        if (ZevaDbSurfaceId::open(label, labels[i], KvDb::kForWrite) != Korv::eOk) continue;
        markModified(label);
        label->close();
    }
}

void JnDbQuantityIdManagerImp::repairQuantityIdsOfOldBuilds() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    bool repair = true;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, db)) {
        if (vars->getVersion() >= 31) {
            QzArray<CString> history;
            vars->getBuildHistory(history);
            long largest = 0;
            for (INT_PTR i = 0; i < history.GetSize(); ++i)
                largest = std::max(largest, std::wcstol(history[i].GetString(), nullptr, 10));
            repair = largest < 119;
        }
        vars->close();
    }
    if (!repair) return;
    KvArray<KvDbObjectId> labels;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbQuantityId::desc(), true, false, false, true, false, labels);
    QzVoDRecordManager& records = QzVoDRecordManager::instance();
    for (int i = 0; i < labels.length(); ++i) {
        ZevaDbQuantityId* label = nullptr;
        if (ZevaDbQuantityId::open(label, labels[i], KvDb::kForWrite) != Korv::eOk) continue;
        KvDbObject* object = label;
        resbuf* chain = nullptr;
        if (records.getXRecord(object, 0, chain, quantityIdStyleName()) == Korv::eOk && chain != nullptr &&
            chain->rbnext == nullptr && chain->restype == 90) {
            resbuf* entry = kvutBuildList(90, chain->resval.rlong, 1000, KvDbHandle().ascii().c_str(), 70, 0, 0);
            (void)records.setXRecordAt(object, 0, entry, quantityIdStyleName());
            kvutRelRb(entry);
        }
        if (chain != nullptr) kvutRelRb(chain);
        markModified(label);
        label->close();
    }
}
