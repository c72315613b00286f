/// \file The rooms and room-groups grids of the area evaluation.
#include "ZevaAreasUi/JnUiAreaEvalRoomsGrid.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../rooms/JnUiAreaCellText.h"
#include "JnUiAreaEvalGridSupport.h"

namespace evalgrid = zeva::areas::evalgrid;

namespace {
CString lowerText(const CString& text) {
    CString lower = text;
    lower.MakeLower();
    return lower;
}

// An entry with the number and description as its row shows them: with the
// story in front where the room's style adds it.
struct ShownEntry {
    AreaEvalData entry;
    CString number, description;
};

ShownEntry shownEntry(const AreaEvalData& e) {
    ShownEntry shown{e, e.number, e.description};
    zeva::areas::storyNamedTexts(e.objectId, e.level, shown.number, shown.description);
    return shown;
}

// The sort key of an entry in a column; columns without a key keep the order.
int compareEntries(const ShownEntry& a, const ShownEntry& b, int column, int lastColumn, bool groups) {
    auto cmp = [](const CString& x, const CString& y) { return x.Compare(y.GetString()); };
    if (column == 1) return static_cast<int>(a.entry.selected) - static_cast<int>(b.entry.selected);
    if (column == 2) return cmp(lowerText(a.number), lowerText(b.number));
    if (column == 3) return cmp(lowerText(a.description), lowerText(b.description));
    if (column == 4) return cmp(a.entry.level, b.entry.level);
    if (column == lastColumn) return cmp(a.entry.xrefName, b.entry.xrefName);
    if (column == 5 && groups) return static_cast<int>(a.entry.floorFinish) - static_cast<int>(b.entry.floorFinish);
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
    std::vector<ShownEntry> shown;
    shown.reserve(static_cast<size_t>(list.GetSize()));
    for (int i = 0; i < list.GetSize(); ++i) shown.push_back(shownEntry(list.GetAt(i)));
    const int column = getSortingColumn(), direction = getSortingDirection();
    if (allowSorting() && column > 0 && column <= lastColumn && direction != 0) {
        std::stable_sort(shown.begin(), shown.end(), [&](const ShownEntry& a, const ShownEntry& b) {
            const int c = compareEntries(a, b, column, lastColumn, groups);
            return direction == 2 ? c > 0 : c < 0;
        });
        for (int i = 0; i < list.GetSize(); ++i) list[i] = shown[static_cast<size_t>(i)].entry;
    }
    setRowCount(static_cast<int>(list.GetSize()) + 1, false);
    for (int i = 0; i < list.GetSize(); ++i) {
        const AreaEvalData& e = list.GetAt(i);
        const ShownEntry& s = shown[static_cast<size_t>(i)];
        const int row = i + 1;
        const bool missing = !e.xrefName.IsEmpty() && e.xrefMissing;
        evalgrid::setTextCell(*this, row, 0, CString(std::to_wstring(row).c_str()));
        evalgrid::setCheckCell(*this, row, e.selected);
        evalgrid::setTextCell(*this, row, 2, s.number);
        evalgrid::setTextCell(*this, row, 3, missing ? zeva::areas::text(5059) : s.description);
        evalgrid::setTextCell(*this, row, 4, e.level);
        if (groups) evalgrid::setTextCell(*this, row, 5, e.floorFinish ? zeva::areas::text(1871) : CString());
        evalgrid::setTextCell(*this, row, lastColumn, e.xrefName);
        // A drawing that could not be read: white on dark red from the number on.
        // Rows are set every time, as sorting moves entries between rows.
        for (int c = 2; c <= lastColumn; ++c) {
            QzCellData cell;
            cell.cell = QzCellID(row, c);
            cell.mask = QzUiGridCtrl::maskBkColour | QzUiGridCtrl::maskFgColour;
            cell.item.bkColour = missing ? RGB(150, 0, 0) : CLR_DEFAULT;
            cell.item.fgColour = missing ? RGB(255, 255, 255) : CLR_DEFAULT;
            fillItemData(&cell);
        }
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
