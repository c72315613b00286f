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

    /// Fills the rows below the header row (inside a floor-areas sheet only);
    /// cells are no longer edited in place afterwards.
    void updateGridFromValue() override;
    /// The current cell read back (inside a floor-areas sheet only): the path,
    /// or an area typed or pasted in the unit the cell shows, stored in the
    /// other drawing's unit. An unchanged cell and text that does not parse
    /// change nothing; the total column is never read.
    void updateValueFromGrid(CDataExchange* pDX) override;
    /// Asks for a drawing file, warns of rooms of another DIN 277 edition in it
    /// and appends its floor-area totals; a drawing without a floor area gets
    /// message 5048, one that cannot be read is not added.
    bool afterInsertRowCol(const QzCellID& cell) override;
    /// Removes the entry of the deleted row before the container hears of it.
    bool afterDeleteRowCol(const QzCellID& cell) override;
    /// List index of the row deleted last; -1 until a row is deleted.
    int lastDeletedRow() const { return mLastDeletedRow; }

private:
    /// A stored area as a cell shows it: times the drawing's area factor, rounded.
    CString areaText(double stored, double factor) const;
    int mLastDeletedRow = -1;
    double mAreaValue = 0.01;
    short mRoundingType = 0;
};
