#pragma once
/// \file The grid of the rooms that make up the net floor area of the current
/// drawing: row number, room number and description (with the story in front
/// where the room's style adds it), area, sector, usage type, detailed usage,
/// the NFA division (not under DIN 277 (2016)), proportional and fixed
/// reduction. Areas and fixed reductions are shown in the drawing setup's
/// units. Its entries change through the page's actions and row deletions only;
/// no cell is read back.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiNFACurrentFloorPlanGrid : public QzUiGridProperty<QzArray<JnDbFloorPlanAreaDwgDataNFA>> {
public:
    /// `columns`: 9 under DIN 277 (2016), 10 otherwise.
    JnUiNFACurrentFloorPlanGrid(unsigned int id, int columns);
    ~JnUiNFACurrentFloorPlanGrid() override;

    /// The rows of the list; without the floor-areas sheet above the page only
    /// the header and empty rows.
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
    /// The deleted row's room leaves the list; the last one gone disables the
    /// page's show button (false without the page).
    bool afterDeleteRowCol(const QzCellID& cell) override;
    /// After a click: the page's show button follows the selection of one whole row.
    void OnLButtonUp(UINT flags, CPoint point);

private:
    bool din2016() const { return mCollectionType == 2; }
    void fillRow(int row, const JnDbFloorPlanAreaDwgDataNFA& room, double factor, bool convert);
    void setNumberCell(int row, int col, double value, double precision, UINT numberMask);

    int mCollectionType = 0;
    double mLengthPrecision = 0.01, mAreaPrecision = 0.01, mVolumePrecision = 0.01;
    short mRoundingType = 0;

    DECLARE_MESSAGE_MAP()
};
