#pragma once
/// \file One object kind that bounds a room in the room-material model.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbDataRMMStyle.h"

class ZEVA_GAEBDB_API JnDbDataRMMObjectType : public JnDbDataRMMItem {
public:
    JnDbDataRMMObjectType() = default;
    JnDbDataRMMObjectType(const JnDbDataRMMObjectType&) = default;
    JnDbDataRMMObjectType& operator=(const JnDbDataRMMObjectType&) = default;

    /// Same children in any order, the level's fields and the item part.
    bool operator==(const JnDbDataRMMObjectType& o) const;
    bool operator!=(const JnDbDataRMMObjectType& o) const { return !(*this == o); }

    int getType() const { return mType; }
    void setType(int kind) { mType = kind; }
    bool getHasStyle() const { return mHasStyle; }
    void setHasStyle(bool hasStyle) { mHasStyle = hasStyle; }
    /// The sub-area whose material list holds exactly `material`; null when none.
    JnDbDataRMMSubArea* getParent(const JnDbExtCatalogData* material);

    using JnDbTreeItem::setStatus;
    using JnDbDataRMMItem::calculateSelectedChildNumber;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool prune) override;
    int calculateSelectedChildNumber(bool setBit) override;
    void sort() override;

    QzArray<JnDbDataRMMStyle> children;

private:
    int mType = -1;
    bool mHasStyle = false;
};
