#pragma once
/// \file The material-style manager of the tender export: the drawing currency and its
/// conversion, unique internal codes, the formula parameters of a position and the
/// queues of objects whose material plies need an update.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnDbExtCatalogData;
class KvDbDatabase;

class ZEVA_GAEBDB_API JnDbExtMaterialStyleManager {
public:
    static JnDbExtMaterialStyleManager& instance();
    JnDbExtMaterialStyleManager(const JnDbExtMaterialStyleManager&) = delete;
    JnDbExtMaterialStyleManager& operator=(const JnDbExtMaterialStyleManager&) = delete;

    /// The third GAEB-info value of the working drawing's settings; empty without one.
    CString getDrawingCurrency() const;
    /// Whether catalogue prices are converted to the drawing currency (not when the
    /// sixth GAEB-info value is "1").
    bool getAutoConvertCurrency() const;
    /// Converts `price` from one currency to the other with the rates of the defaults;
    /// false (price unchanged) when a rate is missing; true when converted or equal.
    bool convertCurrency(const wchar_t* from, const wchar_t* to, double& price) const;
    /// The rate of a currency (the first three characters); 0 when unknown.
    double currencyRate(const wchar_t* currency) const;
    /// The counter and the local time ("%.6d.%s%.2d%.2d%.2d%.2d%.2d%.3d"); empty for
    /// another type than 0..2 or without working drawing.
    CString generateUniqueId(int catalogType);
    /// Derives the node's formula parameters from the names its formula uses.
    void getUnknownParams(JnDbExtCatalogData* node, bool keepExisting) const;
    [[nodiscard]] Korv::ErrorStatus addForUpdateEntityMaterialPlies(const KvDbObjectId& id, bool second);
    [[nodiscard]] Korv::ErrorStatus updateEntitiesMaterialPlies(bool second);
    const KvDbObjectIdArray& updateList(bool second) const { return second ? mSecond : mFirst; }
    /// The drawing of the outside-materials catalogue held open; null when none.
    KvDbDatabase* getExternalMaterialsCatalog() const { return mCatalog; }

private:
    JnDbExtMaterialStyleManager() = default;
    KvDbObjectIdArray mFirst;
    KvDbObjectIdArray mSecond;
    KvDbDatabase* mCatalog = nullptr;
};
