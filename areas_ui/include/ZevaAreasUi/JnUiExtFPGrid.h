#pragma once
/// \file The grid of floor-area totals read from other drawings: row number,
/// drawing, total area, R area and S area. It reports every edit to its
/// container with its own id.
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
    /// Removes the entry of the deleted row before the container hears of it.
    bool afterDeleteRowCol(const QzCellID& cell) override;
    /// List index of the row deleted last; -1 until a row is deleted.
    int lastDeletedRow() const { return mLastDeletedRow; }

private:
    int mLastDeletedRow = -1;
};
