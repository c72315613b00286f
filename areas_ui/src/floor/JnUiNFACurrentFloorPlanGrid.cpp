/// \file The net floor area's room grid of the current drawing.
#include "ZevaAreasUi/JnUiNFACurrentFloorPlanGrid.h"

#include <iomanip>
#include <sstream>
#include <string>

#include "ZevaAreasUi/JnUiFloorPlanPage.h"

namespace {
CString nfaAreaText(double value) {
    std::wostringstream out;
    out << std::fixed << std::setprecision(2) << value;
    return CString(out.str().c_str());
}
} // namespace

BEGIN_MESSAGE_MAP(JnUiNFACurrentFloorPlanGrid, QzUiGridCtrl)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

JnUiNFACurrentFloorPlanGrid::JnUiNFACurrentFloorPlanGrid(unsigned int id, int columns)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, columns, 1, 1, CString(), false) {
    // The page reads "offers new rows" as "the room list is in force".
    setAllowAddRows(true);
}

JnUiNFACurrentFloorPlanGrid::~JnUiNFACurrentFloorPlanGrid() = default;

void JnUiNFACurrentFloorPlanGrid::updateGridFromValue() {
    const QzArray<JnDbFloorPlanAreaDwgDataNFA>& entries = getVal();
    setRowCount(static_cast<int>(entries.GetSize()) + 1, false);
    for (int i = 0; i < entries.GetSize(); ++i) {
        const JnDbFloorPlanAreaDwgDataNFA& e = entries.GetAt(i);
        const int row = i + 1;
        const CString cells[] = {CString(std::to_wstring(row).c_str()), e.roomNumber, e.description,
                                 CString(std::wstring(1, e.sector).c_str()), nfaAreaText(e.area)};
        for (int col = 0; col < columns() && col < 5; ++col) setItemText(QzCellID(row, col), cells[col]);
    }
}

// Rooms are taken over or computed, never typed: no cell edits the list.
void JnUiNFACurrentFloorPlanGrid::updateValueFromGrid(CDataExchange*) {}

bool JnUiNFACurrentFloorPlanGrid::afterDeleteRowCol(const QzCellID& cell) {
    QzArray<JnDbFloorPlanAreaDwgDataNFA> list = getVal();
    const INT_PTR index = cell.row - 1;
    if (index >= 0 && index < list.GetSize()) {
        list.RemoveAt(index);
        setVal(list);
    }
    if (list.IsEmpty()) {
        JnUiFloorPlanPage* page = JnUiFloorPlanPage::pageOf(this);
        if (page == nullptr) return false;
        page->enableShowButton(false, cell.row - 1);
    }
    (void)QzUiGridProperty::afterDeleteRowCol(cell);
    return true;
}

void JnUiNFACurrentFloorPlanGrid::OnLButtonUp(UINT flags, CPoint point) {
    QzUiGridCtrl::OnLButtonUp(flags, point);
    const QzCellRange range = selectedCellRange();
    if (JnUiFloorPlanPage* page = JnUiFloorPlanPage::pageOf(this))
        page->gridSelectionChanged(range.minRow, range.maxRow, range.minCol, range.maxCol, true);
}
