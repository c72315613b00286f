#pragma once
/// \file The root of the room-material model: the rooms grouped by their description.
#include "ZevaBaseDb/QzArray.h"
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
