/// \file The grid of the room sub-areas dialog.
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreasGrid.h"

JnUiRoomQntSubAreasGrid::JnUiRoomQntSubAreasGrid(unsigned id)
    : QzUiGridProperty<QzArray<QzQntSubAreaData>>(L"ZevaQuantitiesUi", id, 1, 1, 1, 0, CString(), true) {}

JnUiRoomQntSubAreasGrid::~JnUiRoomQntSubAreasGrid() = default;

void JnUiRoomQntSubAreasGrid::append(const QzQntSubAreaData& record) {
    getVal().Add(record);
    updateGridFromValue();
}

void JnUiRoomQntSubAreasGrid::updateGridFromValue() {
    const QzArray<QzQntSubAreaData>& records = getVal();
    setColumnCount(1, true);
    setRowCount(static_cast<int>(records.GetSize()) + 1, true);
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        (void)setItemText(QzCellID(static_cast<int>(i) + 1, 0), records[i].name());
}
