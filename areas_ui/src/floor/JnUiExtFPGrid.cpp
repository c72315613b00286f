/// \file The grid of floor-area totals of other drawings.
#include "ZevaAreasUi/JnUiExtFPGrid.h"

#include <string>

#include "JnUiFloorTotalsSupport.h"

#include "../core/JnUiGridCells.h"
#include "../rooms/JnUiAreaCellText.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFloorAreasPropertySheet.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "mfcx/controls.h"

namespace {
CString extFloorAreaText(double value, double precision) {
    const int decimals = static_cast<int>(precision < 0 ? 0 : precision > 8 ? 8 : precision);
    CString text;
    if (QzDbUtils::shownText(decimals, value, text, false) != Korv::eOk) text.Empty();
    return text;
}

// The stored areas behind the area columns 2 and up: the sum, then R and S,
// or a, b and c.
int areaCount(bool din2016) { return din2016 ? 3 : 4; }
double storedArea(const JnDbFloorPlanAreaExtData& e, bool din2016, int k) {
    if (din2016) {
        const double values[3] = {e.areaR + e.areaS, e.areaR, e.areaS};
        return values[k];
    }
    const double values[4] = {e.areaA + e.areaB + e.areaC, e.areaA, e.areaB, e.areaC};
    return values[k];
}
double* storedField(JnDbFloorPlanAreaExtData& e, bool din2016, int k) {
    if (k == 0) return nullptr;
    if (din2016) return k == 1 ? &e.areaR : &e.areaS;
    return k == 1 ? &e.areaA : k == 2 ? &e.areaB : &e.areaC;
}
} // namespace

JnUiExtFPGrid::JnUiExtFPGrid(unsigned int id, int columns)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, columns, 1, 1, CString(), false) {
    double length = 0.01, volume = 0.01;
    JnUiAreasDialogManager::instance().getPrecisions(length, mAreaValue, volume, &mRoundingType);
    const bool din2016 = columns < 6;
    const CString unit = zeva::areas::areaUnitText();
    zeva::areas::setGridTextCell(*this, 0, 0, zeva::areas::text(1850));
    zeva::areas::setGridTextCell(*this, 0, 1, zeva::areas::text(1857));
    zeva::areas::setGridTextCell(*this, 0, 2, zeva::areas::text(1860) + L" " + unit);
    zeva::areas::setGridTextCell(*this, 0, 3, (din2016 ? L"(R) " : L"a ") + unit);
    zeva::areas::setGridTextCell(*this, 0, 4, (din2016 ? L"(S) " : L"b ") + unit);
    if (!din2016 && columns > 5) zeva::areas::setGridTextCell(*this, 0, 5, L"c " + unit);
    setEditable(true);
    // Drawings are added and removed as rows; their areas come from the files.
    setAllowAddRows(true);
    setAllowAddColumns(false);
    setAllowCopyPaste(true);
}

JnUiExtFPGrid::~JnUiExtFPGrid() = default;

CString JnUiExtFPGrid::areaText(double stored, double factor) const {
    double value = stored * factor, precision = mAreaValue;
    if (mRoundingType > 0) {
        double rounded = value;
        JnUiAreasDialogManager::instance().roundArea(mRoundingType, mAreaValue, value, rounded, &precision);
        value = rounded;
    }
    return extFloorAreaText(value, precision);
}

void JnUiExtFPGrid::updateGridFromValue() {
    if (JnUiFloorAreasPropertySheet::sheetOf(this) == nullptr) return;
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
        for (int k = 0; k < areaCount(din2016) && k + 2 < columns(); ++k)
            setItemText(QzCellID(row, k + 2), readable ? areaText(storedArea(e, din2016, k), factor) : CString(L"?"));
    }
    setEditable(false);
}

void JnUiExtFPGrid::updateValueFromGrid(CDataExchange*) {
    const QzCellID cell = currentCell();
    QzArray<JnDbFloorPlanAreaExtData> entries = getVal();
    const INT_PTR index = cell.row - 1;
    if (JnUiFloorAreasPropertySheet::sheetOf(this) == nullptr || rows() <= 1 || cell.row < 1 || cell.col < 1 ||
        index >= entries.GetSize())
        return;
    JnDbFloorPlanAreaExtData& e = entries[index];
    const CString text = itemText(cell);
    const bool din2016 = columns() < 6;
    if (cell.col == 1) {
        e.path = text;
    } else {
        double* field = storedField(e, din2016, cell.col - 2);
        if (field == nullptr || cell.col - 2 >= areaCount(din2016)) return;
        // The cell shows the area converted for the other drawing's units and
        // rounded: an unchanged cell keeps the stored value, and a typed one is
        // taken back into the stored unit.
        double factor = 1.0;
        if (!zeva::areas::floor::drawingAreaFactor(e.path, factor) || factor == 0.0) factor = 1.0;
        if (text == areaText(*field, factor)) return;
        double value = 0.0;
        if (!QzUiUtils::stringToDist(text, value)) return;
        *field = value / factor;
    }
    setVal(entries);
}

bool JnUiExtFPGrid::afterInsertRowCol(const QzCellID& cell) {
    CWnd* parent = GetParent();
    if (parent == nullptr) return false;
    CString path;
    if (zeva::areas::askDrawingFile(parent, path)) {
        Invalidate(TRUE);
        JnDbFloorPlanAreaExtData entry;
        entry.path = path;
        // The user hears of rooms of another edition in the added drawing.
        (void)JnUiAreasDialogManager::instance().checkXRefCollectionTypeConflict(nullptr, path);
        const areaType type = getId() == 1120 ? kCFA : getId() == 1121 ? kNFA : kGFA;
        const Korv::ErrorStatus es = entry.initData(type);
        if (es == Korv::eOk) getVal().Add(entry);
        else if (es == 335) // a drawing without a floor area; any other failure adds nothing silently
            MessageBoxW(parent->GetSafeHwnd(), zeva::areas::text(5048).GetString(), zeva::areas::text(5036).GetString(),
                        MB_OK);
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
