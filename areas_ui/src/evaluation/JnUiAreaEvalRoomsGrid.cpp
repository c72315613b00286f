/// \file The rooms and room-groups grids of the area evaluation.
#include "ZevaAreasUi/JnUiAreaEvalRoomsGrid.h"

#include <algorithm>
#include <string>
#include <vector>

#include "JnUiAreaEvalGridSupport.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"

namespace evalgrid = zeva::areas::evalgrid;

namespace {
CString lowerText(const CString& text) {
    CString lower = text;
    lower.MakeLower();
    return lower;
}

// The sort key of an entry in a column; columns without a key keep the order.
int compareEntries(const AreaEvalData& a, const AreaEvalData& b, int column, int lastColumn, bool groups) {
    auto cmp = [](const CString& x, const CString& y) { return x.Compare(y.GetString()); };
    if (column == 1) return static_cast<int>(a.selected) - static_cast<int>(b.selected);
    if (column == 2) return cmp(lowerText(a.number), lowerText(b.number));
    if (column == 3) return cmp(lowerText(a.description), lowerText(b.description));
    if (column == 4) return cmp(a.level, b.level);
    if (column == lastColumn) return cmp(a.xrefName, b.xrefName);
    if (column == 5 && groups) return static_cast<int>(a.floorFinish) - static_cast<int>(b.floorFinish);
    return 0;
}
} // namespace

JnUiAreaEvalRoomsGrid::JnUiAreaEvalRoomsGrid(unsigned int id)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, 6, 1, 1, CString(), true) {
    lastSelectedRow = 0;
    const bool groups = id == 1164;
    setColumnCount(groups ? 7 : 6, false);
    static const unsigned roomHeaders[] = {1850, 1879, 1836, 1837, 1839, 1835};
    static const unsigned groupHeaders[] = {1850, 1879, 1862, 1837, 1839, 1870, 1835};
    evalgrid::setHeaders(*this, groups ? groupHeaders : roomHeaders, groups ? 7 : 6);
    setAllowAddRows(true);
    setAllowSorting(true);
}

JnUiAreaEvalRoomsGrid::~JnUiAreaEvalRoomsGrid() = default;

void JnUiAreaEvalRoomsGrid::valueToGrid() {
    QzArray<AreaEvalData>& list = getVal();
    const bool groups = isGroupsGrid();
    const int lastColumn = groups ? 6 : 5;
    const int column = getSortingColumn(), direction = getSortingDirection();
    if (allowSorting() && column > 0 && column <= lastColumn && direction != 0) {
        std::vector<AreaEvalData> entries(list.GetData(), list.GetData() + list.GetSize());
        std::stable_sort(entries.begin(), entries.end(), [&](const AreaEvalData& a, const AreaEvalData& b) {
            const int c = compareEntries(a, b, column, lastColumn, groups);
            return direction == 2 ? c > 0 : c < 0;
        });
        for (int i = 0; i < list.GetSize(); ++i) list[i] = entries[static_cast<size_t>(i)];
    }
    setRowCount(static_cast<int>(list.GetSize()) + 1, false);
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    for (int i = 0; i < list.GetSize(); ++i) {
        const AreaEvalData& e = list.GetAt(i);
        const int row = i + 1;
        bool toName = false, toNumber = false;
        if (!e.objectId.isNull()) (void)manager.getStoryNamingOfObject(e.objectId, toName, toNumber);
        const CString storyPrefix = e.level + L"-";
        evalgrid::setTextCell(*this, row, 0, CString(std::to_wstring(row).c_str()));
        evalgrid::setCheckCell(*this, row, e.selected);
        evalgrid::setTextCell(*this, row, 2, toNumber ? storyPrefix + e.number : e.number);
        if (!e.xrefName.IsEmpty() && e.xrefMissing) {
            QzCellData cell;
            cell.cell = QzCellID(row, 3);
            cell.mask = QzUiGridCtrl::maskText | QzUiGridCtrl::maskEditType | QzUiGridCtrl::maskBkColour |
                        QzUiGridCtrl::maskFgColour;
            cell.item.text = zeva::areas::text(5059);
            cell.item.editType = QzUiGridCtrl::editNone;
            cell.item.bkColour = RGB(150, 0, 0);
            cell.item.fgColour = RGB(255, 255, 255);
            (void)setItemData(&cell);
        } else {
            evalgrid::setTextCell(*this, row, 3, toName ? storyPrefix + e.description : e.description);
        }
        evalgrid::setTextCell(*this, row, 4, e.level);
        if (groups) evalgrid::setTextCell(*this, row, 5, e.floorFinish ? zeva::areas::text(1871) : CString());
        evalgrid::setTextCell(*this, row, lastColumn, e.xrefName);
    }
}

void JnUiAreaEvalRoomsGrid::gridToValue() { evalgrid::readCheckMark(*this, getVal()); }

bool JnUiAreaEvalRoomsGrid::afterInsertRowCol(const QzCellID& cell) {
    (void)QzUiGridProperty::afterInsertRowCol(cell);
    return true;
}

bool JnUiAreaEvalRoomsGrid::afterDeleteRowCol(const QzCellID& cell) {
    if (evalgrid::removeDeletedEntry(*this, cell, getVal())) (void)QzUiGridProperty::afterDeleteRowCol(cell);
    return true;
}

void JnUiAreaEvalRoomsGrid::getCheckBoxData(CString&, int& image) const { evalgrid::toggleCheck(image); }
