/// \file The current drawing's floor-area grid.
#include "ZevaAreasUi/JnUiFloorAreaGrid.h"

#include <iomanip>
#include <sstream>
#include <string>

namespace {
CString floorAreaText(double value) {
    std::wostringstream out;
    out << std::fixed << std::setprecision(2) << value;
    return CString(out.str().c_str());
}
} // namespace

JnUiFloorAreaGrid::JnUiFloorAreaGrid(unsigned int id, int signColumn)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, signColumn != 0 ? 7 : 6, 1, 1, CString(), false),
      mSignColumn(signColumn) {
    // In the list mode a new row is how the user asks for more floor plans.
    setAllowAddRows(true);
}

JnUiFloorAreaGrid::~JnUiFloorAreaGrid() = default;

void JnUiFloorAreaGrid::updateGridFromValue() {
    const QzArray<JnDbFloorPlanAreaDwgData>& entries = getVal();
    setRowCount(static_cast<int>(entries.GetSize()) + 1, false);
    for (int i = 0; i < entries.GetSize(); ++i) {
        const JnDbFloorPlanAreaDwgData& e = entries.GetAt(i);
        const int row = i + 1;
        int col = 0;
        setItemText(QzCellID(row, col++), CString(std::to_wstring(row).c_str()));
        if (hasSignColumn()) setItemText(QzCellID(row, col++), CString(std::wstring(1, e.sign == '-' ? L'-' : L'+').c_str()));
        setItemText(QzCellID(row, col++), e.name);
        setItemText(QzCellID(row, col++), CString(std::wstring(1, e.areaClass).c_str()));
        setItemText(QzCellID(row, col++), floorAreaText(e.area));
        setItemText(QzCellID(row, col++), e.story);
        if (col < columns()) setItemText(QzCellID(row, col), e.remark);
    }
}

// The entries change through the page's own actions (add, remove, recalculate);
// no cell edits the list.
void JnUiFloorAreaGrid::updateValueFromGrid(CDataExchange*) {}
