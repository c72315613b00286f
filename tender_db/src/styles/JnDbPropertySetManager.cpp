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

