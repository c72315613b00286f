#pragma once
/// \file The sub-volumes grid of the gross-volume sheet: row 1 the main volume,
/// then the sub-volumes that are not deleted, with name, sign and height. Its
/// value is the whole volume-room record, the sheet's working copy.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGRVSubVolumesGrid : public QzUiGridProperty<JnDbVolumeRoomData> {
public:
    explicit JnUiGRVSubVolumesGrid(unsigned int id);
    ~JnUiGRVSubVolumesGrid() override;

    /// The list index of the sub-volume shown in grid row `row` (row 2 is the
    /// first visible one); -1 for the main volume's row and past the list.
    static INT_PTR subVolumeIndex(const JnDbVolumeRoomData& record, int row);
    /// The value, with the current volume room's body, id and location.
    JnDbVolumeRoomData currentRecord() const;
    void fillGrid();
    /// Stores the current cell; false (with its message) for a refused value.
    bool storeCell(CDataExchange* pDX);
    /// New sub-volumes picked in the drawing, the sheet hidden meanwhile.
    void addSubVolumes();

    void updateGridFromValue() override { fillGrid(); }
    void updateValueFromGrid(CDataExchange* pDX) override;
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool beforeDeleteRowCol(const QzCellID& cell) override;
    /// The page's show button follows the selected row: enabled for a sub-volume already in the drawing.
    bool afterNewSelection(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;
    void getComboBoxItems(CStringArray& items) const override;

private:
    double mLengthPrecision = 0.01, mAreaPrecision = 0.01, mVolumePrecision = 0.01;
};
