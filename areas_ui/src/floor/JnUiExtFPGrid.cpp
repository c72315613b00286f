/// \file The grid of floor-area totals of other drawings.
#include "ZevaAreasUi/JnUiExtFPGrid.h"

#include <string>

#include "JnUiFloorTotalsSupport.h"

#include "ZevaAreasUi/JnUiAreasText.h"
#include "mfcx/controls.h"

namespace {
CString extFloorAreaText(double value, double precision) {
    CString text;
    text.Format(L"%.*f", static_cast<int>(precision < 0 ? 0 : precision > 8 ? 8 : precision), value);
    return text;
}
} // namespace

JnUiExtFPGrid::JnUiExtFPGrid(unsigned int id, int columns)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, columns, 1, 1, CString(), false) {
    double length = 0.01, volume = 0.01;
    JnUiAreasDialogManager::instance().getPrecisions(length, mAreaValue, volume, &mRoundingType);
    // Drawings are added and removed as rows; their areas come from the files.
    setAllowAddRows(true);
    setAllowCopyPaste(true);
}

JnUiExtFPGrid::~JnUiExtFPGrid() = default;

void JnUiExtFPGrid::updateGridFromValue() {
    const QzArray<JnDbFloorPlanAreaExtData> entries = getVal();
    const bool din2016 = columns() < 6;
    setRowCount(static_cast<int>(entries.GetSize()) + 1, false);
    for (int i = 0; i < entries.GetSize(); ++i) {
        const JnDbFloorPlanAreaExtData& e = entries.GetAt(i);
        const int row = i + 1;
        double factor = 1.0;
        const bool readable = zeva::areas::floor::drawingAreaFactor(e.path, factor);
        setItemText(QzCellID(row, 0), CString(std::to_wstring(row).c_str()));
        setItemText(QzCellID(row, 1), e.path);
        // A drawing that moved away stays listed, marked, and shows no areas.
        setItemBkColour(QzCellID(row, 1), readable ? CLR_DEFAULT : RGB(150, 0, 0));
        setItemFgColour(QzCellID(row, 1), readable ? CLR_DEFAULT : RGB(255, 255, 255));
        double values[4] = {e.areaR + e.areaS, e.areaR, e.areaS, 0};
        if (!din2016) {
            values[0] = e.areaA + e.areaB + e.areaC;
            values[1] = e.areaA;
            values[2] = e.areaB;
            values[3] = e.areaC;
        }
        for (int k = 0; k < (din2016 ? 3 : 4) && k + 2 < columns(); ++k) {
            if (!readable) {
                setItemText(QzCellID(row, k + 2), L"?");
                continue;
            }
            double value = values[k] * factor, precision = mAreaValue;
            if (mRoundingType > 0) {
                double rounded = value;
                JnUiAreasDialogManager::instance().roundArea(mRoundingType, mAreaValue, value, rounded,
                                                             &precision);
                value = rounded;
            }
            setItemText(QzCellID(row, k + 2), extFloorAreaText(value, precision));
        }
    }
    setEditable(false);
}

// The area cells show the files' areas converted for display; nothing typed
// or pasted into the grid is taken back, so a stored area can never be
// replaced by its displayed (converted and rounded) form.
void JnUiExtFPGrid::updateValueFromGrid(CDataExchange*) {}

bool JnUiExtFPGrid::afterInsertRowCol(const QzCellID& cell) {
    CWnd* parent = GetParent();
    if (parent == nullptr) return false;
    CString path;
    if (zeva::areas::askDrawingFile(parent, path)) {
        Invalidate(TRUE);
        JnDbFloorPlanAreaExtData entry;
        entry.path = path;
        const areaType type = getId() == 1120 ? kCFA : getId() == 1121 ? kNFA : kGFA;
        if (entry.initData(type) == Korv::eOk)
            getVal().Add(entry);
        else // no floor area in it, or not readable at all: nothing is added
            MessageBoxW(parent->GetSafeHwnd(), zeva::areas::text(5048).GetString(),
                        zeva::areas::text(5036).GetString(), MB_OK);
    }
    (void)QzUiGridProperty::afterInsertRowCol(cell);
    return true;
}

bool JnUiExtFPGrid::afterDeleteRowCol(const QzCellID& cell) {
    mLastDeletedRow = cell.row - 1;
    QzArray<JnDbFloorPlanAreaExtData>& entries = getVal();
    if (mLastDeletedRow >= 0 && mLastDeletedRow < entries.GetSize()) entries.RemoveAt(mLastDeletedRow);
    return QzUiGridProperty::afterDeleteRowCol(cell);
}
