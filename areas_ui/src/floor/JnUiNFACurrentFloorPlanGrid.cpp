/// \file The net floor area's room grid of the current drawing.
#include "ZevaAreasUi/JnUiNFACurrentFloorPlanGrid.h"

#include <iomanip>
#include <sstream>
#include <string>

namespace {
CString nfaAreaText(double value) {
    std::wostringstream out;
    out << std::fixed << std::setprecision(2) << value;
    return CString(out.str().c_str());
}
} // namespace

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
