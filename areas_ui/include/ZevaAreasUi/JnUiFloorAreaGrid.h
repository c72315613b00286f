#pragma once
/// \file The grid of the current drawing's floor-area entries on the floor-area
/// pages: row number, the sign column when asked for, name, area class, area,
/// story and remark. It reports every edit to its container with its own id.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiFloorAreaGrid : public QzUiGridProperty<QzArray<JnDbFloorPlanAreaDwgData>> {
public:
    JnUiFloorAreaGrid(unsigned int id, int signColumn);
    ~JnUiFloorAreaGrid() override;

    bool hasSignColumn() const { return mSignColumn != 0; }
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;

private:
    int mSignColumn;
};
