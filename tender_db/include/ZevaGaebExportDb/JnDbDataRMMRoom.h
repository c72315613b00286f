#pragma once
/// \file One room of the room-material model, split into its room quantity types.
#include "ZevaBaseDb/QzRoomQntData.h"
#include "kvbase/ErrorStatus.h"
#include "ZevaGaebExportDb/JnDbMatToEquivalentMatsPair.h"
#include "ZevaBaseDb/QzArray.h"
#include "mfcx/CString.h"
#include "ZevaGaebExportDb/JnDbDataParameters.h"
#include "ZevaGaebExportDb/JnDbDataRMMQuantityType.h"
#include "ZevaGaebExportDb/JnDbMatId.h"
#include "kvdb/KvDbObjectId.h"

class ZEVA_GAEBDB_API JnDbDataRMMRoom : public JnDbDataRMMItem {
public:
    JnDbDataRMMRoom();
    JnDbDataRMMRoom(const JnDbDataRMMRoom&) = default;
    JnDbDataRMMRoom& operator=(const JnDbDataRMMRoom&) = default;

    /// Same children in any order, the level's fields and the item part.
    bool operator==(const JnDbDataRMMRoom& o) const;
    bool operator!=(const JnDbDataRMMRoom& o) const { return !(*this == o); }

    void reset();
    const KvDbObjectId& getId() const { return mId; }
    void setId(const KvDbObjectId& id) { mId = id; }
    /// The running material key of the model while it is built or given materials.
    static JnDbMatId mContextMaterialId;
    /// The sub-area whose material list holds exactly `material`; null when none.
    JnDbDataRMMSubArea* getParent(const JnDbExtCatalogData* material);

    /// Rebuilds the room from the record; without a number the rooms cache supplies the
    /// number and quantity types (copied into `record`), else the areas service the number.
    void init(QzRoomQntData& record);
    /// A selected room without quantity types takes its record from the rooms cache
    /// (computed for it when missing); without a record the room stays as it is.
    void detectObjects();
    [[nodiscard]] Korv::ErrorStatus assign(const QzArray<JnDbExtCatalogData>& materials,
                                           JnDbMatToEquivalentMatsPairs& pairs);
    /// Nothing for a room of another drawing than the working one (0).
    [[nodiscard]] Korv::ErrorStatus apply(CString* failedObject = nullptr);
    /// Marks as changed each material that differs from the same place of `before`
    /// (branches whose numbers of children differ are skipped).
    void checkIfEdited(const JnDbDataRMMRoom& before);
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

    QzArray<JnDbDataRMMQuantityType> children;

private:
    KvDbObjectId mId;
};
