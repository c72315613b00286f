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
    /// The deleted row's room leaves the list; the last one gone disables the
    /// page's show button (false without the page).
    bool afterDeleteRowCol(const QzCellID& cell) override;
    /// After a click: the page's show button follows the selection of one whole row.
    void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
