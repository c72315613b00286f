/// \file The owner-address grid of the tender settings dialog.
#include "ZevaGaebExportUi/JnUiGaebOptionsGrid.h"

#include "materials/GaebMaterialDialogs.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"

namespace {
constexpr unsigned kFirstOwnerLabel = 5281;
// The longest text of each owner field, in the order of the record.
constexpr int kOwnerFieldLengths[JnUiGaebOutputSettingsData::kOwnerFieldCount] = {40, 40, 40, 40, 40, 20,
                                                                                  40, 40, 40, 20, 20, 256};

void setOptionsCell(JnUiGaebOptionsGrid& grid, int row, int col, const CString& text, UINT editType) {
    QzCellData cell;
    cell.cell = QzCellID{row, col};
    cell.mask = 0x4 | 0x100;
    cell.item.text = text;
    cell.item.editType = editType;
    grid.fillItemData(&cell);
}
} // namespace

JnUiGaebOptionsGrid::JnUiGaebOptionsGrid(unsigned id)
    : QzUiGridProperty<JnUiGaebOutputSettingsData>(L"ZevaGaebExportUi", id, 13, 2, 1, 0, CString(), true) {
    zeva::gaebui::setEditableFixedGrid(*this);
    (void)setItemText(QzCellID{0, 0}, zeva::gaebui::text(5293));
    (void)setItemText(QzCellID{0, 1}, zeva::gaebui::text(5294));
}

int JnUiGaebOptionsGrid::maxLength(int row) {
    return row >= 1 && row <= JnUiGaebOutputSettingsData::kOwnerFieldCount ? kOwnerFieldLengths[row - 1] : 0;
}

void JnUiGaebOptionsGrid::fillGrid() {
    const JnUiGaebOutputSettingsData& value = getVal();
    for (int row = 1; row <= JnUiGaebOutputSettingsData::kOwnerFieldCount; ++row) {
        setOptionsCell(*this, row, 0, zeva::gaebui::text(kFirstOwnerLabel + static_cast<unsigned>(row) - 1), 0);
        setOptionsCell(*this, row, 1, value.ownerField(row - 1), 1);
    }
}

void JnUiGaebOptionsGrid::readGrid() {
    const QzCellID cell = currentCell();
    if (cell.row < 1 || cell.row > JnUiGaebOutputSettingsData::kOwnerFieldCount || cell.col != 1) return;
    getVal().ownerField(cell.row - 1) = itemText(cell).Left(maxLength(cell.row));
    fillGrid();
}
