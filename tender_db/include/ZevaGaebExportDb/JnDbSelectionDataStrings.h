#pragma once
/// \file The stories, layers or refurbishment classes of the criteria of a selection tree.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbSelectionDataString.h"

class ZEVA_GAEBDB_API JnDbSelectionDataStrings : public JnDbTreeItem {
public:
    JnDbSelectionDataStrings() = default;
    JnDbSelectionDataStrings(const JnDbSelectionDataStrings&) = default;
    JnDbSelectionDataStrings& operator=(const JnDbSelectionDataStrings&) = default;
    ~JnDbSelectionDataStrings() override = default;

    /// Entry by entry in order, then the tree-item part.
    bool operator==(const JnDbSelectionDataStrings& o) const;
    bool operator!=(const JnDbSelectionDataStrings& o) const { return !(*this == o); }

    /// The first entry named exactly `name`; -1 for null or none.
    int containsString(const wchar_t* name) const;
    /// The first entry of that class; -1 when none (-1 finds the first story or layer).
    int containsRefurbishClasification(int classification) const;

    /// Ticks the entries the stored list holds (by name, or by class for a list of
    /// classes); 3 for an empty list.
    [[nodiscard]] Korv::ErrorStatus markForSelection(const JnDbSelectionDataStrings& stored);

    using JnDbTreeItem::setStatus;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

    QzArray<JnDbSelectionDataString> stringArray;
};
