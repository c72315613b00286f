/// \file The net floor area's room grid of the current drawing.
#include "ZevaAreasUi/JnUiNFACurrentFloorPlanGrid.h"

#include "../core/JnUiGridCells.h"
#include "../rooms/JnUiAreaCellText.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFloorAreasPropertySheet.h"
#include "ZevaAreasUi/JnUiFloorPlanPage.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

// The grid's number format of an area rounding type of the settings.
UINT roundingMask(short roundingType) {
    switch (roundingType) {
    case 1: return QzUiGridCtrl::maskTruncated;
    case 2: return QzUiGridCtrl::maskRoundedUp;
    case 3: return QzUiGridCtrl::maskRoundedNearest;
    default: return QzUiGridCtrl::maskRoundedValue;
    }
}

// "k: value" for each value, k from 1, ", " between them and "; " after the last.
void appendEdgeValues(CString& text, const QzArray<double>& values, double factor, double decimals) {
    for (INT_PTR k = 0; k < values.GetSize(); ++k) {
        CString number;
        number.Format(L"%d: ", static_cast<int>(k) + 1);
        CString value;
        (void)QzDbUtils::round(decimals, values[k] * factor, value, false);
        text += number + value + (k + 1 < values.GetSize() ? L", " : L"; ");
    }
}

// The fixed-reduction text of a room reduced by edges: the main area's values,
// then each sub-area's under its name.
CString edgeReductionText(const JnDbFloorPlanAreaDwgDataNFA& room, double factor, double decimals) {
    CString text = zeva::areas::text(5049) + L": ";
    appendEdgeValues(text, room.fixedReductionByEdges, factor, decimals);
    for (INT_PTR i = 0; i < room.subAreas.GetSize(); ++i) {
        text += room.subAreas[i].name + L": ";
        appendEdgeValues(text, room.subAreas[i].edgeValues, factor, decimals);
    }
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(JnUiNFACurrentFloorPlanGrid, QzUiGridCtrl)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

JnUiNFACurrentFloorPlanGrid::JnUiNFACurrentFloorPlanGrid(unsigned int id, int columns)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, columns, 1, 1, CString(), false),
      mCollectionType(static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType())) {
    JnUiAreasDialogManager::instance().getPrecisions(mLengthPrecision, mAreaPrecision, mVolumePrecision,
                                                     &mRoundingType);
    using zeva::areas::text;
    const bool din2016 = this->din2016();
    const CString headers[] = {text(1850),
                               text(1836),
                               text(1837),
                               text(din2016 ? 1894 : 1833) + L" " + zeva::areas::areaUnitText(),
                               din2016 ? CString(L"(R) (S)") : CString(L"a b c"),
                               text(5041),
                               text(din2016 ? 5117 : 5042),
                               text(1821),
                               text(5043),
                               text(5044) + L" " + zeva::areas::lengthUnitText()};
    int col = 0;
    for (int k = 0; k < 10 && col < this->columns(); ++k) {
        // The NFA division belongs to the older editions only.
        if (k == 7 && din2016) continue;
        zeva::areas::setGridTextCell(*this, 0, col++, headers[k]);
    }
    setEditable(true);
    // The page reads "offers new rows" as "the room list is in force".
    setAllowAddRows(true);
    setAllowAddColumns(false);
}

JnUiNFACurrentFloorPlanGrid::~JnUiNFACurrentFloorPlanGrid() = default;

void JnUiNFACurrentFloorPlanGrid::setNumberCell(int row, int col, double value, double precision, UINT numberMask) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = maskFormat | maskEditType | numberMask;
    cell.item.format = 0;
    cell.item.editType = editNone;
    cell.doubleValue = value;
    cell.precision = precision;
    fillItemData(&cell);
}

void JnUiNFACurrentFloorPlanGrid::fillRow(int row, const JnDbFloorPlanAreaDwgDataNFA& room, double factor,
                                          bool convert) {
    using zeva::areas::setGridTextCell;
    CString rowNumber;
    rowNumber.Format(L"%d", row);
    setGridTextCell(*this, row, 0, rowNumber);
    CString number = room.roomNumber, description = room.description;
    zeva::areas::storyNamedTexts(room.roomId, room.level, number, description);
    setGridTextCell(*this, row, 1, number);
    setGridTextCell(*this, row, 2, description);

    const double area = convert ? room.area * factor * factor : room.area;
    setNumberCell(row, 3, area, mAreaPrecision, roundingMask(mRoundingType));
    if (mRoundingType > 0) {
        CString rounded;
        if (JnDbAreaRoomManager::instance().formatRoundedValue(mRoundingType, mAreaPrecision, area, rounded) ==
            Korv::eOk)
            (void)setItemText(QzCellID(row, 3), rounded);
    }

    setGridTextCell(*this, row, 4, room.sector != L'\0' ? CString(room.sector) : CString());
    setGridTextCell(*this, row, 5, room.usageType);
    setGridTextCell(*this, row, 6, room.detailedUsage);
    int col = 7;
    if (!din2016()) setGridTextCell(*this, row, col++, room.NFADivision);
    setNumberCell(row, col++, room.propReduction, mLengthPrecision, maskRoundedValue);
    const double lengthFactor = convert ? factor : 1.0;
    if (room.isGlobalFixedReduction)
        setNumberCell(row, col, room.fixedReduction * lengthFactor, mLengthPrecision, maskRoundedValue);
    else setGridTextCell(*this, row, col, edgeReductionText(room, lengthFactor, mLengthPrecision));
}

void JnUiNFACurrentFloorPlanGrid::updateGridFromValue() {
    const QzArray<JnDbFloorPlanAreaDwgDataNFA> list = getVal();
    setRowCount(static_cast<int>(list.GetSize()) + 1, false);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const double factor = QelUnit::lengthFactor(db, 2, 0, 0);
    const bool convert = QelUnit::unitMode(db) == 1;
    if (JnUiFloorAreasPropertySheet::sheetOf(this) == nullptr) return;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) fillRow(static_cast<int>(i) + 1, list[i], factor, convert);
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
