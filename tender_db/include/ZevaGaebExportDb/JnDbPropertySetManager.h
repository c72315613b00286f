#pragma once
/// \file The property-set manager of the tender export: the cache of material
/// property-set definitions of the working drawing.
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class JnDbExtCatalogData;
class QelDbPropertySetDef;

class ZEVA_GAEBDB_API JnDbPropertySetManager {
public:
    static JnDbPropertySetManager& instance();
    JnDbPropertySetManager(const JnDbPropertySetManager&) = delete;
    JnDbPropertySetManager& operator=(const JnDbPropertySetManager&) = delete;

    /// 15 without working drawing; else rebuilds (with `force`) and answers 0.
    [[nodiscard]] Korv::ErrorStatus initMaterialDefinitionCache(bool force);
    void cleanMaterialDefinitionCache();
    [[nodiscard]] Korv::ErrorStatus updateMaterialWPSource();
    /// 15 for a null definition; else the entry of its "QZ_WORK_POSITION" xrecord.
    [[nodiscard]] Korv::ErrorStatus getDataFromXRecord(QelDbPropertySetDef* definition, JnDbExtCatalogData& entry);
    bool hasCache() const { return mCacheBuilt; }

private:
    JnDbPropertySetManager() = default;
    bool mCacheBuilt = false;
};
