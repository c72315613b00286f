#pragma once
/// \file The grid of the room sub-areas dialog (1137): the surface in the first
/// row, then its sub-areas (calculated, picked or typed) with name, surface
/// material, sign, measures in the display unit, VOB mark, room identifier,
/// quantity identifiers and type; 14 columns for a wall surface, 12 otherwise.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/export.h"

class QzQuantitiesData;

class KV_EXPORT JnUiRoomQntSubAreasGrid : public QzUiGridProperty<QzArray<QzQntSubAreaData>> {
public:
    using Base = QzUiGridProperty<QzArray<QzQntSubAreaData>>;
    JnUiRoomQntSubAreasGrid(unsigned id, bool wallMode, QzQntEntityType surfaceEntityType);
    ~JnUiRoomQntSubAreasGrid() override;

    QzArray<QzQntSubAreaData>& records() { return getVal(); }
    /// Appends a record; it shows as a new row.
    void append(const QzQntSubAreaData& record);

    void fillGrid();
    /// The edited cell back into its record.
    void readCell(const QzCellID& cell);
    void updateGridFromValue() override { fillGrid(); }
    void updateValueFromGrid(CDataExchange*) override {}
    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override;
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;
    void getComboBoxItems(CStringArray& items) const override;
    void callButtonDialog(CWnd* editor) override;

    /// Measure 0 pieces, 4 length or width, 5 height, 6 rise, 7 area of the record by sub-area kind.
    static double subAreaValue(const QzQuantitiesData* record, int measure, int subAreaKind);
    static CString subAreaTypeText(int type);
    /// The manual sub-area the grid appends for a new row (before its quantity identifier).
    QzQntSubAreaData newManualSubArea() const;

    bool wallMode() const { return mWallMode; }
    QzQntEntityType surfaceEntityType() const { return mSurfaceEntityType; }
    int vobColumn() const { return mWallMode ? 10 : 9; }
    const QzArray<CString>& materials() const { return mMaterials; }
    /// Height taken off the surface row (drawing units), set by the room grid before the dialog runs.
    double heightOffset = 0.01;

private:
    bool mWallMode;
    QzQntEntityType mSurfaceEntityType;
    QzArray<CString> mMaterials;
    double mLengthPrecision = 0.01, mAreaPrecision = 0.01;
};
