#pragma once
/// \file One component of a selection entry: the whole object (index 0) or one ply of
/// its style, with the materials assigned to it.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/JnDbSelectionDataType.h"

class ZEVA_GAEBDB_API JnDbSelectionDataComponent : public JnDbTreeItem {
public:
    JnDbSelectionDataComponent();
    JnDbSelectionDataComponent(const JnDbSelectionDataComponent&) = default;
    JnDbSelectionDataComponent& operator=(const JnDbSelectionDataComponent&) = default;
    ~JnDbSelectionDataComponent() override = default;

    /// Materials (order-free), name, index and tree-item part; not the selection data type.
    bool operator==(const JnDbSelectionDataComponent& o) const;
    bool operator!=(const JnDbSelectionDataComponent& o) const { return !(*this == o); }

    /// No materials (growing by 128), empty name, index -1.
    void reset();
    /// This component when it holds exactly `material`; else null.
    JnDbSelectionDataComponent* getParrent(const JnDbExtCatalogData* material);
    /// The materials in work-position order.
    void sort();

    const CString& getName() const { return mName; }
    void setName(const wchar_t* name);
    int getIndex() const { return mIndex; }
    void setIndex(int index) { mIndex = index; }
    int getSelectionDataType() const { return mSelectionDataType; }
    void setSelectionDataType(int type) { mSelectionDataType = type; }

    using JnDbTreeItem::setStatus;
    /// Any bit but 16; passed to the materials when recursive.
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

    QzArray<JnDbExtCatalogData> materialArray;

private:
    CString mName;
    int mIndex = -1;
    int mSelectionDataType = kSelectionObjects;
};
