#pragma once
/// \file The result grid of the building-part sheet: the records of one element
/// type at a time with that type's column set (one row per ply for walls, slabs
/// and roof slabs), description edits that reach every record of the same
/// quantity id, the sub-areas dialog of a record, the element of a selected row
/// for the show button, and column widths kept per header text.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiBPQQuantitiesGrid : public QzUiGridProperty<QzArray<QzQntEntityData>> {
public:
    static constexpr int kTypeLists = 22;

    explicit JnUiBPQQuantitiesGrid(unsigned id);
    ~JnUiBPQQuantitiesGrid() override;

    /// Chooses the element type by its display text (the last match wins; no match changes nothing).
    void setElementType(const CString& text);
    int elementType() const { return mType; }

    void updateGridFromValue() override { fillGrid(); }
    void updateValueFromGrid(CDataExchange*) override { readGrid(); }
    void fillGrid();
    void readGrid();
    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override;
    void saveColumnSizesToReg(UINT id, const CString& section) override;
    void restoreColumnSizesFromReg(UINT id, const CString& section) override;

    /// For walls, slabs and roof slabs: the record and ply of a body row.
    void rowToEntityPly(int row, int& entity, int& ply) const;
    /// The record shown in a body row; null when there is none.
    const QzQntEntityData* recordOfRow(int row) const;
    /// What a click on the grid selects: a whole row enables the page's show
    /// button and hands it the row's element, anything else disables it.
    void rowClicked();

    double lengthPrecision() const { return mLengthPrecision; }
    double areaPrecision() const { return mAreaPrecision; }
    double volumePrecision() const { return mVolumePrecision; }

protected:
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    QzArray<QzQntEntityData>& listOf(int type);
    const QzArray<QzQntEntityData>& listOf(int type) const;
    void setDescriptionOfRow(int row, const CString& text);

    int mType = 5007, mPreviousType = 5011, mTypeBeforePrevious = 5011;
    double mLengthPrecision = 0.01, mAreaPrecision = 0.01, mVolumePrecision = 0.01;
    CString mKey;
    QzArray<QzQntEntityData> mLists[kTypeLists];
};
