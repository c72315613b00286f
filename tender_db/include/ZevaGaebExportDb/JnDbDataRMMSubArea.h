#pragma once
/// \file One sub-area of an object that faces a room, with the materials assigned to it.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbDataRMMItem.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "kvdb/KvDbObjectId.h"

class ZEVA_GAEBDB_API JnDbDataRMMSubArea : public JnDbDataRMMItem {
public:
    JnDbDataRMMSubArea();
    JnDbDataRMMSubArea(const JnDbDataRMMSubArea&) = default;
    JnDbDataRMMSubArea& operator=(const JnDbDataRMMSubArea&) = default;

    bool operator==(const JnDbDataRMMSubArea& o) const;
    bool operator!=(const JnDbDataRMMSubArea& o) const { return !(*this == o); }

    /// No materials (growing by 128 from now on), null id, automatic, sub-area id 0.
    void reset();
    /// The object that carries the sub-area.
    const KvDbObjectId& getId() const { return mId; }
    void setId(const KvDbObjectId& id) { mId = id; }
    bool getAutomatic() const { return mAutomatic; }
    void setAutomatic(bool automatic) { mAutomatic = automatic; }
    /// The quantity id of the sub-area in the room calculation.
    unsigned getSubAreaID() const { return mSubAreaId; }
    void setSubAreaID(unsigned id) { mSubAreaId = id; }
    JnDbDataRMMSubArea* getParent(const JnDbExtCatalogData* material);

    using JnDbTreeItem::setStatus;
    using JnDbDataRMMItem::calculateSelectedChildNumber;
    /// Every bit but 16; handed to the materials when recursive.
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool prune) override;
    int calculateSelectedChildNumber(bool setBit) override;
    void sort() override;

    QzArray<JnDbExtCatalogData> materialArray;

private:
    KvDbObjectId mId;
    bool mAutomatic = true;
    unsigned mSubAreaId = 0;
};
