#pragma once
/// \file One story, layer or refurbishment class of the criteria of a selection tree.
#include "ZevaGaebExportDb/JnDbSelectionDataType.h"
#include "ZevaGaebExportDb/JnDbTreeItem.h"
#include "mfcx/CString.h"

class ZEVA_GAEBDB_API JnDbSelectionDataString : public JnDbTreeItem {
public:
    JnDbSelectionDataString() = default;
    JnDbSelectionDataString(const JnDbSelectionDataString&) = default;
    JnDbSelectionDataString& operator=(const JnDbSelectionDataString&) = default;
    ~JnDbSelectionDataString() override = default;

    bool operator==(const JnDbSelectionDataString& o) const;
    bool operator!=(const JnDbSelectionDataString& o) const { return !(*this == o); }

    const CString& getName() const { return mName; }
    void setName(const wchar_t* name);
    int getRefurbishClassification() const { return mRefurbishClassification; }
    void setRefurbishClassification(int value) { mRefurbishClassification = value; }

    using JnDbTreeItem::setStatus;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

private:
    CString mName;
    int mRefurbishClassification = kRefurbishNone;
};
