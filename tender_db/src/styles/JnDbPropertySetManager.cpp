/// \file The property-set manager and the object-identifier manager of the tender
/// export: what the module start-up and the catalogue sessions ask of them.
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "kvdb/KvDbDatabase.h"
#include "core/ZevaGaebExportDbModule.h"

JnDbPropertySetManager& JnDbPropertySetManager::instance() {
    static JnDbPropertySetManager manager;
    return manager;
}

Korv::ErrorStatus JnDbPropertySetManager::initMaterialDefinitionCache(bool force) {
    if (zg::workingDrawing() == nullptr) return Korv::eNothingThere;
    if (force || !mCacheBuilt) mCacheBuilt = true;
    return Korv::eOk;
}

void JnDbPropertySetManager::cleanMaterialDefinitionCache() { mCacheBuilt = false; }

Korv::ErrorStatus JnDbPropertySetManager::updateMaterialWPSource() {
    return zg::workingDrawing() == nullptr ? Korv::eNothingThere : Korv::eOk;
}

Korv::ErrorStatus JnDbPropertySetManager::getDataFromXRecord(QelDbPropertySetDef* definition, JnDbExtCatalogData&) {
    // The work-position xrecord is written by the property-set definitions of the tender
    // export; a definition without one holds no catalogue entry.
    return definition == nullptr ? Korv::eNothingThere : Korv::eKeyAbsent;
}

// ---- object identifiers ----

QzDbObjectIdManager& QzDbObjectIdManager::instance() {
    static QzDbObjectIdManager manager;
    return manager;
}

void QzDbObjectIdManager::resetIds() {
    for (int k = 0; k < kKinds; ++k) {
        mIds[k].removeAll();
        mCollected[k] = false;
    }
}

void QzDbObjectIdManager::collect(int kind) {
    mIds[kind].removeAll();
    mCollected[kind] = true;
    KvDbDatabase* db = zg::workingDrawing();
    if (db == nullptr) return;
    const KvDbObjectIdArray all = db->allObjectIds();
    const QzDbDefinesManager& kinds = QzDbDefinesManager::instance();
    for (int i = 0; i < all.length(); ++i)
        if (static_cast<int>(kinds.objectFromKvDbObject(all[i], true)) == kind) mIds[kind].append(all[i]);
}

void QzDbObjectIdManager::initObjectIds(const KvDbObjectIdArray* list) {
    resetIds();
    const QzDbDefinesManager& kinds = QzDbDefinesManager::instance();
    if (list == nullptr) {
        KvDbDatabase* db = zg::workingDrawing();
        const KvDbObjectIdArray all = db != nullptr ? db->allObjectIds() : KvDbObjectIdArray();
        for (int i = 0; i < all.length(); ++i) {
            const int kind = static_cast<int>(kinds.objectFromKvDbObject(all[i], true));
            if (kind >= 0 && kind < kKinds) mIds[kind].append(all[i]);
        }
        for (bool& collected : mCollected) collected = true;
        return;
    }
    for (int i = 0; i < list->length(); ++i) {
        const int kind = static_cast<int>(kinds.objectFromKvDbObject((*list)[i], true));
        if (kind >= 0 && kind < kKinds) mIds[kind].append((*list)[i]);
    }
}

Korv::ErrorStatus QzDbObjectIdManager::getObjectIds(int kind, const KvDbObjectIdArray*& list) {
    list = nullptr;
    if (kind < 0 || kind >= kKinds) return Korv::eBadInput;
    if (!mCollected[kind]) collect(kind);
    list = &mIds[kind];
    return Korv::eOk;
}
