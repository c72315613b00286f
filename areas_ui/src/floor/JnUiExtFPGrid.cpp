/// \file The grid of floor-area totals of other drawings.
#include "ZevaAreasUi/JnUiExtFPGrid.h"

#include <iomanip>
#include <sstream>
#include <string>

namespace {
CString extFloorAreaText(double value) {
    std::wostringstream out;
    out << std::fixed << std::setprecision(2) << value;
    return CString(out.str().c_str());
}
} // namespace

JnUiExtFPGrid::JnUiExtFPGrid(unsigned int id, int columns)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, columns, 1, 1, CString(), false) {}

JnUiExtFPGrid::~JnUiExtFPGrid() = default;

void JnUiExtFPGrid::updateGridFromValue() {
    const QzArray<JnDbFloorPlanAreaExtData>& entries = getVal();
    setRowCount(static_cast<int>(entries.GetSize()) + 1, false);
    for (int i = 0; i < entries.GetSize(); ++i) {
        const JnDbFloorPlanAreaExtData& e = entries.GetAt(i);
        const int row = i + 1;
        const CString cells[] = {CString(std::to_wstring(row).c_str()), e.path, extFloorAreaText(e.areaR + e.areaS),
                                 extFloorAreaText(e.areaR), extFloorAreaText(e.areaS)};
        for (int col = 0; col < columns() && col < 5; ++col) setItemText(QzCellID(row, col), cells[col]);
    }
}

// The entries change through the page's own actions; no cell edits the list.
void JnUiExtFPGrid::updateValueFromGrid(CDataExchange*) {}

bool JnUiExtFPGrid::afterDeleteRowCol(const QzCellID& cell) {
    mLastDeletedRow = cell.row - 1;
    QzArray<JnDbFloorPlanAreaExtData>& entries = getVal();
    if (mLastDeletedRow >= 0 && mLastDeletedRow < entries.GetSize()) entries.RemoveAt(mLastDeletedRow);
    return QzUiGridProperty::afterDeleteRowCol(cell);
}
