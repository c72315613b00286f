#pragma once
/// \file The sub-areas grid of one building part: bound to a copy of the
/// part's entity record, it shows the sub-areas (for walls, slabs and roof
/// slabs those of one ply) in the layout of the element kind, adds and deletes
/// the user's own sub-areas and writes an edited cell back into the copy.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KV_EXPORT JnUiBPQSubAreasGrid : public QzUiGridProperty<QzQntEntityData> {
public:
    /// Element kinds by the text id of their names.
    enum Kind : int {
        kNone = 0,
        kWalls = 5007,
        kColumns = 5011,
        kBeams = 5012,
        kSlabs = 5013,
        kRoofs = 5014,
        kRoofSlabs = 5192
    };

    JnUiBPQSubAreasGrid(unsigned id, int ply);
    ~JnUiBPQSubAreasGrid() override;

    /// The kind whose name equals `name` exactly; an unknown name keeps the kind.
    void setElementKindFromName(const CString& name);
    int elementKind() const { return mKind; }
    int ply() const { return mPly; }

    /// The position in the record's sub-area list of data row `row` (0 = the
    /// first row below the header) of a walls, slabs or roof-slabs grid; the
    /// list's length when fewer sub-areas are shown.
    int subAreaIndexOfRow(int row) const;
    /// Whether the grid shows the sub-area for its ply.
    bool isShown(const QzQntSubAreaData& subArea) const;
    static CString formatIdList(const QzArray<unsigned int>& ids);
    static CString subAreaTypeText(int type);

    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;
    void getComboBoxItems(CStringArray& items) const override;
    /// Writes the current cell's text into the sub-area its row shows.
    void updateValueFromGrid(CDataExchange* pDX) override;
    /// Rebuilds the grid from the bound record in the layout of the element kind.
    void updateGridFromValue() override;

    double lengthPrecision() const { return mLengthPrecision; }

private:
    bool followsPly() const { return mKind == kWalls || mKind == kSlabs || mKind == kRoofSlabs; }
    int positionOfRow(int row) const { return followsPly() ? subAreaIndexOfRow(row) : row; }
    void writeCell(int column, const CString& text, QzQntSubAreaData& subArea);

    int mKind = kNone;
    int mPly;
    double mLengthPrecision = 0.01, mAreaPrecision = 0.01, mVolumePrecision = 0.01;
};
