#pragma once
/// \file One style of an object kind in the room-material model.
#include "ZevaBaseDb/QzArray.h"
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
