#pragma once
/// \file The grid of the rooms that make up the net floor area of the current
/// drawing: row number, room number, description and sector area. Its entries
/// change through the page's actions only.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiNFACurrentFloorPlanGrid : public QzUiGridProperty<QzArray<JnDbFloorPlanAreaDwgDataNFA>> {
public:
    JnUiNFACurrentFloorPlanGrid(unsigned int id, int columns);
    ~JnUiNFACurrentFloorPlanGrid() override;

    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
};
