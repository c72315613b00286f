#pragma once
/// \file The building-part property criteria of a selection tree, one entry per kind.
#include "ZevaGaebExportDb/JnDbSelectionDataBPProps.h"

class ZEVA_GAEBDB_API JnDbSelectionDataBP : public JnDbTreeItem {
public:
    JnDbSelectionDataBP() = default;
    JnDbSelectionDataBP(const JnDbSelectionDataBP&) = default;
    JnDbSelectionDataBP& operator=(const JnDbSelectionDataBP&) = default;
    ~JnDbSelectionDataBP() override = default;

    bool operator==(const JnDbSelectionDataBP& o) const;
    bool operator!=(const JnDbSelectionDataBP& o) const { return !(*this == o); }

    /// One entry per building-part kind with the properties it offers; 15 without the list of kinds.
    [[nodiscard]] Korv::ErrorStatus init();
    /// Ticks the kinds the stored criteria hold and takes over their criteria's values.
    [[nodiscard]] Korv::ErrorStatus markForSelection(const JnDbSelectionDataBP& stored);

    using JnDbTreeItem::setStatus;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

    QzArray<JnDbSelectionDataBPProps> propsArray;
};
