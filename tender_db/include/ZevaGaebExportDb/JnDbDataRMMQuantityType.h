#pragma once
/// \file One room quantity type (1..5) of a room in the room-material model.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbDataRMMObjectType.h"

class ZEVA_GAEBDB_API JnDbDataRMMQuantityType : public JnDbDataRMMItem {
public:
    JnDbDataRMMQuantityType();
    JnDbDataRMMQuantityType(const JnDbDataRMMQuantityType&) = default;
    JnDbDataRMMQuantityType& operator=(const JnDbDataRMMQuantityType&) = default;

    /// Same children in any order, the level's fields and the item part.
    bool operator==(const JnDbDataRMMQuantityType& o) const;
    bool operator!=(const JnDbDataRMMQuantityType& o) const { return !(*this == o); }

    void reset();
    int getRoomQuantityType() const { return mRoomQuantityType; }
    void setRoomQuantityType(int type) { mRoomQuantityType = type; }
    /// The sub-area whose material list holds exactly `material`; null when none.
    JnDbDataRMMSubArea* getParent(const JnDbExtCatalogData* material);

    using JnDbTreeItem::setStatus;
    using JnDbDataRMMItem::calculateSelectedChildNumber;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool prune) override;
    int calculateSelectedChildNumber(bool setBit) override;
    void sort() override;

    QzArray<JnDbDataRMMObjectType> children;

private:
    int mRoomQuantityType = 0;
};
