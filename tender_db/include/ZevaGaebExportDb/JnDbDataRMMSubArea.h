#pragma once
/// \file One sub-area of an object that faces a room, with the materials assigned to it.
#include "ZevaBaseDb/QzRoomQntData.h"
#include "kvbase/ErrorStatus.h"
#include "ZevaGaebExportDb/JnDbMatToEquivalentMatsPair.h"
#include "ZevaBaseDb/QzArray.h"
#include "mfcx/CString.h"
#include "ZevaGaebExportDb/JnDbDataParameters.h"
#include "ZevaGaebExportDb/JnDbDataRMMItem.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "kvdb/KvDbObjectId.h"

class JnDbDataCacheObject;

class ZEVA_GAEBDB_API JnDbDataRMMSubArea : public JnDbDataRMMItem {
public:
    JnDbDataRMMSubArea();
    JnDbDataRMMSubArea(const JnDbDataRMMSubArea&) = default;
    JnDbDataRMMSubArea& operator=(const JnDbDataRMMSubArea&) = default;

    bool operator==(const JnDbDataRMMSubArea& o) const;
    bool operator!=(const JnDbDataRMMSubArea& o) const { return !(*this == o); }

    /// No materials (growing by 128 from now on), null id, automatic, sub-area id 0.
    void reset();
    /// The object that carries the sub-area.
    const KvDbObjectId& getId() const { return mId; }
    void setId(const KvDbObjectId& id) { mId = id; }
    bool getAutomatic() const { return mAutomatic; }
    void setAutomatic(bool automatic) { mAutomatic = automatic; }
    /// The quantity id of the sub-area in the room calculation.
    unsigned getSubAreaID() const { return mSubAreaId; }
    void setSubAreaID(unsigned id) { mSubAreaId = id; }
    JnDbDataRMMSubArea* getParent(const JnDbExtCatalogData* material);

    /// Takes the record's fields and the materials `object` carries for this place of
    /// the room (added to the list); nothing with a null entry.
    void init(const JnDbDataCacheObject* object, const QzRoomQntSubAreaData& record);
    [[nodiscard]] Korv::ErrorStatus assign(const QzArray<JnDbExtCatalogData>& materials,
                                           JnDbMatToEquivalentMatsPairs& pairs,
                                           const QzArray<JnDbExtCatalogData*>& styleMaterials);
    /// Writes the materials onto the object of `type`'s entry: 0 another drawing, 15 no
    /// cache entry, else the first failing property-set call (0 when all worked).
    [[nodiscard]] Korv::ErrorStatus apply(int type);
    void checkIfEdited(const JnDbDataRMMSubArea& before);
    void setOverride(int state);
    bool checkAndSetOverride(int state);
    void colectParams(JnDbDataParameters& into) const;
    void setParamValues(const JnDbDataParameters& values);
    void convertCurrencyTo(const CString& currency, int state);
    bool hasDifferentCurrency(const CString& currency) const;
    /// Whether the carrier counts (see the levels above).
    void getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material);
    void getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials);
    /// Codes this list holds become changed (or added again when removed) and pairs at the
    /// front; the others are appended as added copies keeping the source's key.
    void assignFrom(const JnDbDataRMMSubArea& source, JnDbMatToEquivalentMatsPairs& pairs);
    void removeFound(const JnDbDataRMMSubArea& other);
    using JnDbTreeItem::setStatus;
    using JnDbDataRMMItem::calculateSelectedChildNumber;
    /// Every bit but 16; handed to the materials when recursive.
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool prune) override;
    int calculateSelectedChildNumber(bool setBit) override;
    void sort() override;

    QzArray<JnDbExtCatalogData> materialArray;

private:
    KvDbObjectId mId;
    bool mAutomatic = true;
    unsigned mSubAreaId = 0;
};
