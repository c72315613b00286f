/// \file The rooms and room-group grids of the room selection page.
#include "ZevaQuantitiesUi/JnUiRoomQntSelectionGrid.h"

#include "JnUiRoomQntControlIds.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiRoomGroupQntSelectionGrid.h"

namespace room = zeva::quantities::room;

JnUiRoomQntSelectionGrid::JnUiRoomQntSelectionGrid(unsigned id)
    : Base(L"ZevaQuantitiesUi", id, 1, 4, 1, 1, CString(), true), mIsRoomsGrid(id == room::kRoomGrid) {
    const unsigned headers[] = {1801, 1870, mIsRoomsGrid ? 1802u : 1803u, 1804};
    for (int col = 0; col < 4; ++col) (void)setItemText(QzCellID(0, col), zeva::quantities::text(headers[col]));
    setEditable(true);
    setAllowAddRows(false);
    setAllowAddColumns(false);
}

JnUiRoomQntSelectionGrid::~JnUiRoomQntSelectionGrid() = default;

void JnUiRoomQntSelectionGrid::fillGrid() {
    const QzArray<Entry>& entries = getVal();
    setRowCount(static_cast<int>(entries.GetSize()) + 1, false);
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const int row = static_cast<int>(i) + 1;
        CString number;
        number.Format(L"%d", row);
        auto put = [this, row](int col, const CString& text, UINT editor) {
            (void)setItemText(QzCellID(row, col), text);
            (void)setItemEditType(QzCellID(row, col), editor);
        };
        put(0, number, editNone);
        put(kCheckColumn, CString(), editCheckBox);
        (void)setItemImage(QzCellID(row, kCheckColumn), entries[i].selected ? 1 : 0);
        put(2, entries[i].text1, editNone);
        put(3, entries[i].text2, editNone);
    }
    if (GetSafeHwnd()) Invalidate(TRUE);
}

void JnUiRoomQntSelectionGrid::readCell(const QzCellID& cell) {
    QzArray<Entry>& entries = getVal();
    if (rows() <= 1 || cell.col != kCheckColumn || cell.row < 1 || cell.row > entries.GetSize()) return;
    entries[cell.row - 1].selected = itemImage(cell) == 1;
}

void JnUiRoomQntSelectionGrid::updateValueFromGrid(CDataExchange*) {}

bool JnUiRoomQntSelectionGrid::afterEndInPlaceEdit(const QzCellID& cell, UINT key) {
    readCell(cell);
    return Base::afterEndInPlaceEdit(cell, key);
}

void JnUiRoomQntSelectionGrid::getCheckBoxData(CString&, int& state) const { state = state == 0 ? 1 : 0; }

bool JnUiRoomQntSelectionGrid::afterInsertRowCol(const QzCellID& cell) {
    Entry entry;
    entry.number = mIsRoomsGrid ? 0 : 1;
    entry.selected = true;
    getVal().Add(entry);
    return Base::afterInsertRowCol(cell);
}

bool JnUiRoomQntSelectionGrid::afterDeleteRowCol(const QzCellID& cell) {
    QzArray<Entry>& entries = getVal();
    if (cell.row >= 1 && cell.row <= entries.GetSize()) entries.RemoveAt(cell.row - 1);
    return Base::afterDeleteRowCol(cell);
}

int JnUiRoomQntSelectionGrid::selectedCount() const {
    const QzArray<Entry> entries = Base::getVal();
    int n = 0;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) n += entries[i].selected ? 1 : 0;
    return n;
}

JnUiRoomGroupQntSelectionGrid::JnUiRoomGroupQntSelectionGrid(unsigned id) : JnUiRoomQntSelectionGrid(id) {}

JnUiRoomGroupQntSelectionGrid::~JnUiRoomGroupQntSelectionGrid() = default;

void JnUiRoomGroupQntSelectionGrid::readCell(const QzCellID& cell) {
    JnUiRoomQntSelectionGrid::readCell(cell);
    if (rows() > 1 && cell.col == kCheckColumn && cell.row >= 1 && cell.row <= getVal().GetSize())
        lastToggledRow = cell.row - 1;
}
