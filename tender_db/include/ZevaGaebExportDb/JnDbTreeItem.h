#pragma once
/// \file The status record of a tree item and the abstract item of the catalogue,
/// selection and room-material trees.
#include "ZevaGaebExportDb/JnDbData.h"

/// Status bits of a tree item; the mask of all bits is 63.
class ZEVA_GAEBDB_API JnDbExtCatalogDataStatus : public JnDbData {
public:
    enum Status { kNone = 0, kSelected = 1, kApplied = 2, kRemove = 4, kOverridden = 8, kBit16 = 16, kBit32 = 32 };
    JnDbExtCatalogDataStatus() { setAllModified(63); }
};

class ZEVA_GAEBDB_API JnDbTreeItem {
public:
    using Status = JnDbExtCatalogDataStatus::Status;

    JnDbTreeItem() = default;
    JnDbTreeItem(const JnDbTreeItem&) = default;
    JnDbTreeItem& operator=(const JnDbTreeItem&) = default;
    virtual void setStatus(Status status, bool on, bool recurse) = 0;
    virtual void switchStatus(Status from, Status to, bool recurse) = 0;
    virtual int calculateChildNumber(bool flag) = 0;
    virtual int calculateSelectedChildNumber(bool prune, bool updateSelf) = 0;
    virtual ~JnDbTreeItem() = default;

    const JnDbExtCatalogDataStatus& getStatus() const { return mStatus; }
    JnDbExtCatalogDataStatus& getStatus() { return mStatus; }
    void setStatus(const JnDbExtCatalogDataStatus& status) { mStatus = status; }
    int getChildNumber() const { return mChildNumber; }
    void setChildNumber(int n) { mChildNumber = n; }
    int getSelectedChildNumber() const { return mSelectedChildNumber; }
    void setSelectedChildNumber(int n) { mSelectedChildNumber = n; }

    bool operator==(const JnDbTreeItem& o) const {
        return mStatus == o.mStatus && mChildNumber == o.mChildNumber && mSelectedChildNumber == o.mSelectedChildNumber;
    }

protected:
    JnDbExtCatalogDataStatus mStatus;
    int mChildNumber = 0;
    int mSelectedChildNumber = 0;
};
