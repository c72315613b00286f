#pragma once
/// \file The floor-areas sheet: the gross, construction and net floor areas of
/// one floor area after DIN 277, each a list of floor plans or computed from
/// the other two (GFA = CFA + NFA), with the lists of other drawings kept in
/// step on all three pages. It edits a copy of the floor data record.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiFloorAreasPropertySheet : public QzUiPropertySheet {
public:
    JnUiFloorAreasPropertySheet(CWnd* parent, UINT selectPage, UINT bindingId);
    ~JnUiFloorAreasPropertySheet() override;

    /// Fills the pages from `data`; false when a control it fills is missing.
    /// A record with more than one computed area keeps the first computed (in
    /// the order GFA, CFA, NFA) and shows the others as lists.
    bool setData(const JnDbAreaFloorData& data);
    /// Writes the pages into `data`; false when a control it reads is missing.
    bool getData(JnDbAreaFloorData& data);

    /// One area from the current drawing's lists: the list's sum in the list
    /// mode, else the difference rule from the other two, which must then be
    /// lists. False when a control is missing or the rule has no lists to use.
    bool computeGFA(double& value);
    bool computeCFA(double& value);
    bool computeNFA(double& value);

    int collectionType() const { return mCollectionType; }
    /// The floor-areas sheet that holds `child` (through its composites), or null.
    static JnUiFloorAreasPropertySheet* sheetOf(const QzUiAbstractProperty* child);

    BOOL OnInitDialog() override;
    bool initialize() override { return true; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    bool checkSingleComputed(unsigned int computedRadio);
    void setComputedMode(unsigned int computedRadio);
    void setListMode(unsigned int listRadio);
    void setNFAMode(unsigned int radio);
    void refreshComputedRows();
    void syncExternalFloorPlans(unsigned int gridId);
    void enablePickButtons(bool enable, unsigned int radio);
    void enableNFAButtons(bool enable);

private:
    enum class Area { kGross, kConstruction, kNet };
    bool listSum(Area area, double& value);
    bool isListMode(Area area);
    bool computeArea(Area area, double& value);
    int radio(unsigned id) const;
    void setRadio(unsigned id, int value);
    bool askDiscardRows();
    void updateCurrentTotals(unsigned compositeId);
    void updateNFATotals();
    JnDbFloorPlanAreaDwgDataNFA computedNFARow(double value) const;

    int mCollectionType = 0;
};
