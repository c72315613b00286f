#pragma once
/// \file The grid of floor-area totals read from other drawings: row number,
/// drawing, total area and the areas by category (R and S with five columns,
/// a, b and c with six). A drawing that cannot be read shows "?" and its path
/// on dark red. It reports every edit to its container with its own id.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiExtFPGrid : public QzUiGridProperty<QzArray<JnDbFloorPlanAreaExtData>> {
public:
    JnUiExtFPGrid(unsigned int id, int columns);
    ~JnUiExtFPGrid() override;

    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
    /// Asks for a drawing file and appends its floor-area totals; a drawing
    /// without a floor area, or one that cannot be read, gets message 5048.
    bool afterInsertRowCol(const QzCellID& cell) override;
    /// Removes the entry of the deleted row before the container hears of it.
    bool afterDeleteRowCol(const QzCellID& cell) override;
    /// List index of the row deleted last; -1 until a row is deleted.
    int lastDeletedRow() const { return mLastDeletedRow; }

private:
    int mLastDeletedRow = -1;
    double mAreaValue = 0.01;
    short mRoundingType = 0;
};
