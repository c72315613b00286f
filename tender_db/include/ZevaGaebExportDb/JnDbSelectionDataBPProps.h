#pragma once
/// \file The property criteria of one object kind in a selection tree. The kind's tick
/// and its criteria's ticks are kept in step through the status the kind had before
/// its last change.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbSelectionDataBPProp.h"

class ZEVA_GAEBDB_API JnDbSelectionDataBPProps : public JnDbTreeItem {
public:
    JnDbSelectionDataBPProps() = default;
    JnDbSelectionDataBPProps(const JnDbSelectionDataBPProps&) = default;
    JnDbSelectionDataBPProps& operator=(const JnDbSelectionDataBPProps&) = default;
    ~JnDbSelectionDataBPProps() override = default;

    /// Name, kind, the criteria in order and the tree-item part; not the previous status.
    bool operator==(const JnDbSelectionDataBPProps& o) const;
    bool operator!=(const JnDbSelectionDataBPProps& o) const { return !(*this == o); }

    int getType() const { return mType; }
    void setType(int kind) { mType = kind; }
    const CString& getName() const { return mName; }
    void setName(const wchar_t* name);
    const JnDbExtCatalogDataStatus& getPreviousStatus() const { return mPreviousStatus; }

    using JnDbTreeItem::setStatus;
    /// Keeps the status it had as the previous status, then changes it; never passed on.
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

    QzArray<JnDbSelectionDataBPProp> propArray;

private:
    int mType = -1;
    CString mName;
    JnDbExtCatalogDataStatus mPreviousStatus;
};
