#pragma once
/// \file One style of an object kind in the room-material model.
#include "ZevaBaseDb/QzRoomQntData.h"
#include "kvbase/ErrorStatus.h"
#include "ZevaGaebExportDb/JnDbMatToEquivalentMatsPair.h"
#include "ZevaBaseDb/QzArray.h"
#include "mfcx/CString.h"
#include "kvdb/KvDbObjectId.h"
#include "ZevaGaebExportDb/JnDbDataParameters.h"
#include "ZevaGaebExportDb/JnDbDataRMMObject.h"

class ZEVA_GAEBDB_API JnDbDataRMMStyle : public JnDbDataRMMItem {
public:
    JnDbDataRMMStyle();
    JnDbDataRMMStyle(const JnDbDataRMMStyle&) = default;
    JnDbDataRMMStyle& operator=(const JnDbDataRMMStyle&) = default;

    /// Same children in any order, the level's fields and the item part.
    bool operator==(const JnDbDataRMMStyle& o) const;
    bool operator!=(const JnDbDataRMMStyle& o) const { return !(*this == o); }

    void reset();
    bool getIsValid() const { return mIsValid; }
    void setIsValid(bool valid) { mIsValid = valid; }
    /// The sub-area whose material list holds exactly `material`; null when none.
    JnDbDataRMMSubArea* getParent(const JnDbExtCatalogData* material);

    /// A style entry (for a style object, not in quantity type 5), then one object per index.
    void init(const QzRoomQntTypeData& record, const QzArray<long>& indexes);
    /// The style entry receives the new materials first; the objects after it receive the
    /// style entry's material of the same code instead.
    [[nodiscard]] Korv::ErrorStatus assign(const QzArray<JnDbExtCatalogData>& materials,
                                           JnDbMatToEquivalentMatsPairs& pairs);
    [[nodiscard]] Korv::ErrorStatus apply(CString* failedObject = nullptr);
    /// Marks as changed each material that differs from the same place of `before`
    /// (branches whose numbers of children differ are skipped).
    void checkIfEdited(const JnDbDataRMMStyle& before);
    /// Hands the override state of each object's place down to its materials.
    void setOverride();
    /// Whether a material below is overridden for its place; every level's bit follows.
    bool checkAndSetOverride();
    void colectParams(JnDbDataParameters& into) const;
    void setParamValues(const JnDbDataParameters& values);
    void convertCurrencyTo(const CString& currency);
    bool hasDifferentCurrency(const CString& currency) const;
    /// Adds (once) the objects that carry `material`, or whose style does when they carry none.
    void getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material);
    /// Adds (once) the drawing objects without materials (with `withoutMaterials`), else
    /// those with materials, their style's counting for them.
    void getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials);
    using JnDbTreeItem::setStatus;
    using JnDbDataRMMItem::calculateSelectedChildNumber;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool prune) override;
    int calculateSelectedChildNumber(bool setBit) override;
    void sort() override;

    QzArray<JnDbDataRMMObject> children;

private:
    bool mIsValid = false;
};
