/// \file The gross-volume grids of the area evaluation.
#include "ZevaAreasUi/JnUiAreaEvalGRVGrid.h"

#include <string>

#include "JnUiAreaEvalGridSupport.h"

namespace evalgrid = zeva::areas::evalgrid;

JnUiAreaEvalGRVGrid::JnUiAreaEvalGRVGrid(unsigned int id)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, 4, 1, 1, CString(), true) {
    lastSelectedRow = 0;
    const int columns = id == 1351 ? 5 : 4;
    setColumnCount(columns, false);
    static const unsigned headers[] = {1850, 1880, 1881, 1882, 1883};
    evalgrid::setHeaders(*this, headers, columns);
    setAllowAddRows(true);
}

JnUiAreaEvalGRVGrid::~JnUiAreaEvalGRVGrid() = default;

void JnUiAreaEvalGRVGrid::valueToGrid() {
    const QzArray<VolumeEvalData>& list = getVal();
    setRowCount(static_cast<int>(list.GetSize()) + 1, false);
    for (int i = 0; i < list.GetSize(); ++i) {
        const VolumeEvalData& e = list.GetAt(i);
        const int row = i + 1;
        evalgrid::setTextCell(*this, row, 0, CString(std::to_wstring(row).c_str()));
        evalgrid::setCheckCell(*this, row, e.selected);
        evalgrid::setTextCell(*this, row, 2, e.description);
        evalgrid::setTextCell(*this, row, 3, CString(e.story.GetString()));
        if (getId() == 1351) evalgrid::setTextCell(*this, row, 4, e.xrefName);
    }
}

void JnUiAreaEvalGRVGrid::gridToValue() { evalgrid::readCheckMark(*this, getVal()); }

bool JnUiAreaEvalGRVGrid::afterInsertRowCol(const QzCellID& cell) {
    (void)QzUiGridProperty::afterInsertRowCol(cell);
    return true;
}

bool JnUiAreaEvalGRVGrid::afterDeleteRowCol(const QzCellID& cell) {
    if (evalgrid::removeDeletedEntry(*this, cell, getVal())) (void)QzUiGridProperty::afterDeleteRowCol(cell);
    return true;
}

void JnUiAreaEvalGRVGrid::getCheckBoxData(CString&, int& image) const { evalgrid::toggleCheck(image); }
