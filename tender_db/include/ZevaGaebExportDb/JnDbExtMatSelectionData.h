#pragma once
/// \file The selection tree of one selection style: the criteria branch and the
/// style/object branch. Plain data: it holds object ids but no open objects, and a copy
/// is deep.
#include "ZevaGaebExportDb/JnDbSelectionDataObjects.h"
#include "ZevaGaebExportDb/JnDbSelectionData_.h"

class ZEVA_GAEBDB_API JnDbExtMatSelectionData : public JnDbTreeItem {
public:
    JnDbExtMatSelectionData() = default;
    JnDbExtMatSelectionData(const JnDbExtMatSelectionData&) = default;
    JnDbExtMatSelectionData& operator=(const JnDbExtMatSelectionData&) = default;
    ~JnDbExtMatSelectionData() override = default;

    /// Name, description and both branches; not the root's own tree-item part.
    bool operator==(const JnDbExtMatSelectionData& o) const;
    bool operator!=(const JnDbExtMatSelectionData& o) const { return !(*this == o); }

    const CString& getStyleName() const { return mStyleName; }
    void setStyleName(const wchar_t* name);
    const CString& getDescription() const { return mDescription; }
    void setDescription(const wchar_t* text);
    const JnDbSelectionDataObjects& getObjectSelection() const { return mObjectSelection; }
    JnDbSelectionDataObjects& getObjectSelection() { return mObjectSelection; }
    void setObjectSelection(const JnDbSelectionDataObjects& branch) { mObjectSelection = branch; }
    const JnDbSelectionData_& getStyleSelection() const { return mStyleSelection; }
    JnDbSelectionData_& getStyleSelection() { return mStyleSelection; }
    void setStyleSelection(const JnDbSelectionData_& branch) { mStyleSelection = branch; }

    /// Builds the whole tree from the working drawing: every kind and style (no
    /// entries), the criteria; the root and both branches unticked.
    void init();
    /// Takes the ticks of a stored tree (style branch first); the criteria branch's status.
    [[nodiscard]] Korv::ErrorStatus markForSelection(const JnDbExtMatSelectionData& stored);

    using JnDbTreeItem::setStatus;
    /// Bits 1, 2, 4 and 8, set on the root and directly on the two branch items only.
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

private:
    CString mStyleName;
    CString mDescription;
    JnDbSelectionDataObjects mObjectSelection;
    JnDbSelectionData_ mStyleSelection;
};
