#pragma once
/// \file The style/object branch of a selection tree: object kinds, their styles, the
/// entries of each style, their components and the materials on them.
#include "ZevaGaebExportDb/JnDbSelectionDataObjectType.h"

class ZEVA_GAEBDB_API JnDbSelectionData_ : public JnDbTreeItem {
public:
    JnDbSelectionData_();
    JnDbSelectionData_(const JnDbSelectionData_&) = default;
    JnDbSelectionData_& operator=(const JnDbSelectionData_&) = default;
    ~JnDbSelectionData_() override = default;

    bool operator==(const JnDbSelectionData_& o) const;
    bool operator!=(const JnDbSelectionData_& o) const { return !(*this == o); }

    /// Empties the object kinds; the selection data type and status stay.
    void reset();
    JnDbSelectionDataComponent* getParrent(const JnDbExtCatalogData* material);
    void sort();
    /// Every ticked material becomes marked for removal, every container loses its bits; 0.
    [[nodiscard]] Korv::ErrorStatus markForDelete();

    int getSelectionDataType() const { return mSelectionDataType; }
    void setSelectionDataType(int type) { mSelectionDataType = type; }

    using JnDbTreeItem::setStatus;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

    QzArray<JnDbSelectionDataObjectType> objectTypeArray;

private:
    int mSelectionDataType = kSelectionObjects;
};
