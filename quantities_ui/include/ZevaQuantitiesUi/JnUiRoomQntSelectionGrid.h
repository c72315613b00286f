#pragma once
/// \file The rooms grid of the room selection page (1095): one row per
/// selection entry with its check box, number and description. The room-group
/// grid (1096) is the same grid over the group entries.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRoomQntSelectionGrid
    : public QzUiGridProperty<QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData>> {
public:
    using Entry = JnDbQntRoomCalculationData::QzQntRoomSelectionData;
    using Base = QzUiGridProperty<QzArray<Entry>>;
    /// The column of the check boxes.
    static constexpr int kCheckColumn = 1;

    explicit JnUiRoomQntSelectionGrid(unsigned id);
    ~JnUiRoomQntSelectionGrid() override;

    /// One row per entry below the header: row number, check box, number, description.
    virtual void fillGrid();
    /// The check box of the edited cell into its entry's selected flag.
    virtual void readCell(const QzCellID& cell);
    void updateGridFromValue() override { fillGrid(); }
    void updateValueFromGrid(CDataExchange* dx) override;
    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override;
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;
    /// A click turns state 0 into 1 and 1 into 0; the text stays.
    void getCheckBoxData(CString& text, int& state) const override;

    int selectedCount() const;
    bool isRoomsGrid() const { return mIsRoomsGrid; }

private:
    bool mIsRoomsGrid;
};
