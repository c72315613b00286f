#pragma once
/// \file The root of the room-material model: the rooms grouped by their description.
#include "kvdb/KvDbObjectId.h"
#include "ZevaGaebExportDb/JnDbMatToEquivalentMatsPair.h"
#include "ZevaBaseDb/QzArray.h"
#include "mfcx/CString.h"
#include "ZevaGaebExportDb/JnDbDataParameters.h"
#include "ZevaGaebExportDb/JnDbDataRMMRoomDescription.h"
#include "kvbase/ErrorStatus.h"

class ZEVA_GAEBDB_API JnDbDataRMM : public JnDbDataRMMItem {
public:
    JnDbDataRMM();
    JnDbDataRMM(const JnDbDataRMM&) = default;
    JnDbDataRMM& operator=(const JnDbDataRMM&) = default;

    /// Same children in any order, the level's fields and the item part.
    bool operator==(const JnDbDataRMM& o) const;
    bool operator!=(const JnDbDataRMM& o) const { return !(*this == o); }

    void reset();
    /// Every ticked material becomes marked for removal, the items above lose their bits; 0.
    [[nodiscard]] Korv::ErrorStatus markForDelete();
    /// The sub-area whose material list holds exactly `material`; null when none.
    JnDbDataRMMSubArea* getParent(const JnDbExtCatalogData* material);

    /// Builds or rebuilds the tree from the rooms, grouped by their description; nothing
    /// while the context is -1. Descriptions, rooms and quantity types keep their bits.
    void init(const KvDbObjectIdArray& rooms);
    /// Completes the selected rooms that have no quantity types from the rooms cache.
    void detectObjects();
    /// Marks every new material for the room mode and adds it to every selected sub-area; 0.
    [[nodiscard]] Korv::ErrorStatus assign(QzArray<JnDbExtCatalogData>& materials, JnDbMatToEquivalentMatsPairs& pairs);
    /// Writes every sub-area's materials onto its object; the first failure below, else 0.
    /// `failedObject`, when given and still empty, takes the name of the first object whose
    /// write failed, for the message that names it.
    [[nodiscard]] Korv::ErrorStatus apply(CString* failedObject = nullptr);
    /// Marks as changed each material that differs from the same place of `before`
    /// (branches whose numbers of children differ are skipped).
    void checkIfEdited(const JnDbDataRMM& before);
    /// Hands the override state of each object's place down to its materials.
    void setOverride();
    /// Whether a material below is overridden for its place; every level's bit follows.
    bool checkAndSetOverride();
    void colectParams(JnDbDataParameters& into) const;
    void setParamValues(const JnDbDataParameters& values);
    void convertCurrencyTo(const CString& currency);
    bool hasDifferentCurrency(const CString& currency) const;
    /// Adds (once) the objects that carry `material`, or whose style does when they carry none.
    [[nodiscard]] Korv::ErrorStatus getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material);
    /// Adds (once) the drawing objects without materials (with `withoutMaterials`), else
    /// those with materials, their style's counting for them.
    [[nodiscard]] Korv::ErrorStatus getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials);
    using JnDbTreeItem::setStatus;
    using JnDbDataRMMItem::calculateSelectedChildNumber;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool prune) override;
    int calculateSelectedChildNumber(bool setBit) override;
    void sort() override;

    QzArray<JnDbDataRMMRoomDescription> children;

private:
};
