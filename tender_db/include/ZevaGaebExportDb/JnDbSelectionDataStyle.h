#pragma once
/// \file One style of an object kind in a selection tree, with its entries.
#include "ZevaGaebExportDb/JnDbSelectionDataObject.h"

class ZEVA_GAEBDB_API JnDbSelectionDataStyle : public JnDbTreeItem {
public:
    JnDbSelectionDataStyle();
    JnDbSelectionDataStyle(const JnDbSelectionDataStyle&) = default;
    JnDbSelectionDataStyle& operator=(const JnDbSelectionDataStyle&) = default;
    ~JnDbSelectionDataStyle() override = default;

    bool operator==(const JnDbSelectionDataStyle& o) const;
    bool operator!=(const JnDbSelectionDataStyle& o) const { return !(*this == o); }

    void reset();
    JnDbSelectionDataComponent* getParrent(const JnDbExtCatalogData* material);
    void sort();

    const CString& getName() const { return mName; }
    void setName(const wchar_t* name);
    int getSelectionDataType() const { return mSelectionDataType; }
    void setSelectionDataType(int type) { mSelectionDataType = type; }
    /// The style is a style object of the drawing and its first entry stands for it.
    bool getIsValid() const { return mIsValid; }
    void setIsValid(bool valid) { mIsValid = valid; }

    using JnDbTreeItem::setStatus;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    /// Entries without materials go when `drop` is set or when the first entry is an
    /// object entry or has none itself: entries under a style entry with materials
    /// inherit them and stay.
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

    QzArray<JnDbSelectionDataObject> objectArray;

private:
    CString mName;
    int mSelectionDataType = kSelectionObjects;
    bool mIsValid = false;
};
