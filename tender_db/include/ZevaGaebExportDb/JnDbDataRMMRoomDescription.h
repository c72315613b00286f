#pragma once
/// \file The rooms of one description in the room-material model.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbDataRMMRoom.h"

class ZEVA_GAEBDB_API JnDbDataRMMRoomDescription : public JnDbDataRMMItem {
public:
    JnDbDataRMMRoomDescription();
    JnDbDataRMMRoomDescription(const JnDbDataRMMRoomDescription&) = default;
    JnDbDataRMMRoomDescription& operator=(const JnDbDataRMMRoomDescription&) = default;

    /// Same children in any order, the level's fields and the item part.
    bool operator==(const JnDbDataRMMRoomDescription& o) const;
    bool operator!=(const JnDbDataRMMRoomDescription& o) const { return !(*this == o); }

    void reset();
    /// The sub-area whose material list holds exactly `material`; null when none.
    JnDbDataRMMSubArea* getParent(const JnDbExtCatalogData* material);

    using JnDbTreeItem::setStatus;
    using JnDbDataRMMItem::calculateSelectedChildNumber;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool prune) override;
    int calculateSelectedChildNumber(bool setBit) override;
    void sort() override;

    QzArray<JnDbDataRMMRoom> children;

private:
};
