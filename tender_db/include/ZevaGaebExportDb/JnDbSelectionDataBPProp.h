#pragma once
/// \file One building-part property criterion of an object kind in a selection tree.
#include "ZevaGaebExportDb/JnDbSelectionCriterion.h"
#include "ZevaGaebExportDb/JnDbTreeItem.h"

class ZEVA_GAEBDB_API JnDbSelectionDataBPProp : public JnDbSelectionCriterion, public JnDbTreeItem {
public:
    JnDbSelectionDataBPProp() = default;
    JnDbSelectionDataBPProp(const JnDbSelectionDataBPProp&) = default;
    JnDbSelectionDataBPProp& operator=(const JnDbSelectionDataBPProp&) = default;
    ~JnDbSelectionDataBPProp() override = default;

    bool operator==(const JnDbSelectionDataBPProp& o) const;
    bool operator!=(const JnDbSelectionDataBPProp& o) const { return !(*this == o); }

    const CString& getName() const { return mName; }
    void setName(const wchar_t* name);
    /// The text list offered as values; -1 free input.
    int getValueList() const { return mValueList; }
    void setValueList(int list) { mValueList = list; }
    /// The text list of the operators offered (28, 29 or 30).
    int getOperatorList() const { return mOperatorList; }
    void setOperatorList(int list) { mOperatorList = list; }

    using JnDbTreeItem::setStatus;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

private:
    CString mName;
    int mValueList = -1;
    int mOperatorList = 28;
};
