#pragma once
/// \file One object (or style entry) bounding a room in the room-material model.
#include "ZevaBaseDb/QzRoomQntData.h"
#include "kvbase/ErrorStatus.h"
#include "ZevaGaebExportDb/JnDbMatToEquivalentMatsPair.h"
#include "ZevaBaseDb/QzArray.h"
#include "mfcx/CString.h"
#include "ZevaGaebExportDb/JnDbDataParameters.h"
#include "ZevaGaebExportDb/JnDbDataRMMSubArea.h"
#include "kvdb/KvDbObjectId.h"

class ZEVA_GAEBDB_API JnDbDataRMMObject : public JnDbDataRMMItem {
public:
    JnDbDataRMMObject();
    JnDbDataRMMObject(const JnDbDataRMMObject&) = default;
    JnDbDataRMMObject& operator=(const JnDbDataRMMObject&) = default;

    /// Same children in any order, the level's fields and the item part.
    bool operator==(const JnDbDataRMMObject& o) const;
    bool operator!=(const JnDbDataRMMObject& o) const { return !(*this == o); }

    void reset();
    const KvDbObjectId& getId() const { return mId; }
    void setId(const KvDbObjectId& id) { mId = id; }
    /// 0 a style entry (its materials stand for the style), 1 a drawing object, -1 new.
    int getType() const { return mType; }
    void setType(int type) { mType = type; }
    /// The sub-area whose material list holds exactly `material`; null when none.
    JnDbDataRMMSubArea* getParent(const JnDbExtCatalogData* material);

    /// Takes the entity's id, name and sub-areas (with the materials stored for them).
    void init(const QzRoomQntEntityData& record);
    [[nodiscard]] Korv::ErrorStatus assign(const QzArray<JnDbExtCatalogData>& materials,
                                           JnDbMatToEquivalentMatsPairs& pairs,
                                           const QzArray<JnDbExtCatalogData*>& styleMaterials);
    /// Nothing for an object of another drawing than the working one (0). On a failure the
    /// object's name goes to `failedObject` when that is given and still empty.
    [[nodiscard]] Korv::ErrorStatus apply(CString* failedObject = nullptr);
    /// Marks as changed each material that differs from the same place of `before`
    /// (branches whose numbers of children differ are skipped).
    void checkIfEdited(const JnDbDataRMMObject& before);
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
    /// Takes over the source's materials, sub-area by sub-area (same number of sub-areas only).
    void assignFrom(const JnDbDataRMMObject& source, JnDbMatToEquivalentMatsPairs& pairs);
    /// Marks for removal the materials whose code the other's sub-area at the same place holds.
    void removeFound(const JnDbDataRMMObject& other);
    /// 3 for a style entry, 4 for an object entry, -1 otherwise.
    int overrideState() const;
    using JnDbTreeItem::setStatus;
    using JnDbDataRMMItem::calculateSelectedChildNumber;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool prune) override;
    int calculateSelectedChildNumber(bool setBit) override;
    void sort() override;

    QzArray<JnDbDataRMMSubArea> children;

private:
    KvDbObjectId mId;
    int mType = -1;
};
