#pragma once
/// \file One room of the room-material model, split into its room quantity types.
#include "ZevaBaseDb/QzArray.h"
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
