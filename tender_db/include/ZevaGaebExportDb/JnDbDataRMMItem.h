#pragma once
/// \file The base of the items of the room-material model: name and context beside the
/// tree-item part.
#include "ZevaGaebExportDb/JnDbTreeItem.h"
#include "mfcx/CString.h"

class JnDbExtCatalogData;
class JnDbDataRMMSubArea;

class ZEVA_GAEBDB_API JnDbDataRMMItem : public JnDbTreeItem {
public:
    /// -1 no context set (a new item); the user interface sets 0 on the root before building.
    using Context = int;

    JnDbDataRMMItem() = default;
    JnDbDataRMMItem(const JnDbDataRMMItem&) = default;
    JnDbDataRMMItem& operator=(const JnDbDataRMMItem&) = default;

    const CString& getName() const { return mName; }
    void setName(const wchar_t* name) {
        if (name != nullptr) mName = name;
    }
    Context getContext() const { return mContext; }
    void setContext(Context context) { mContext = context; }
    /// Empties the name; status, numbers and context stay.
    void reset() { mName.Empty(); }

    /// Name, context and tree-item part.
    bool sameItem(const JnDbDataRMMItem& o) const {
        return mName == o.mName && mContext == o.mContext && JnDbTreeItem::operator==(o);
    }

    /// The model does not use the two-flag form: -1.
    int calculateSelectedChildNumber(bool, bool) override { return -1; }
    /// Counts the children with a selected child; with `setBit` the item is ticked when
    /// all are (also when there are none).
    virtual int calculateSelectedChildNumber(bool setBit) = 0;
    virtual void sort() = 0;

private:
    CString mName;
    Context mContext = -1;
};
