#pragma once
/// \file One object (or style entry) bounding a room in the room-material model.
#include "ZevaBaseDb/QzArray.h"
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
