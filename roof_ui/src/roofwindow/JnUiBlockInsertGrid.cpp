/// \file The custom block's placement grid of the roof-window Others page.
#include "ZevaRoofUi/JnUiBlockInsertGrid.h"

#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"

namespace {
// The alignment values' texts, by value.
constexpr unsigned kAlignmentTexts[] = {2009, 2011, 2010, 1914, 1915, 1918, 1917, 1916};
// The base module's check texts: the grid's own check-box editing turns "No" into "Yes"
// with the image one up, so a set flag is "Yes" with image 1.
constexpr unsigned kFlagSet = 10535, kFlagNotSet = 10536;
constexpr int kAlignmentRow = 1, kOffsetRow = 2, kFlagRow = 3;

QzDispCompCustomOpeningBlockData* blockRecord(const QzDispCompEntDataPtr& value) {
    return dynamic_cast<QzDispCompCustomOpeningBlockData*>(value.get());
}
} // namespace

JnUiBlockInsertGrid::JnUiBlockInsertGrid(unsigned id)
    : QzUiGridProperty<QzDispCompEntDataPtr>(L"ZevaRoofUi", id, 1, 4, 1, 0, CString(), true) {
    const unsigned headers[] = {1909, 1906, 1907, 1908};
    for (int c = 0; c < 4; ++c) (void)setItemText(QzCellID(0, c), zeva::roofui::text(headers[c]));
}

JnUiBlockInsertGrid::~JnUiBlockInsertGrid() = default;

CString JnUiBlockInsertGrid::alignmentText(int alignment) {
    if (alignment < 0 || alignment > 7) return CString();
    return zeva::roofui::text(kAlignmentTexts[alignment]);
}

int JnUiBlockInsertGrid::alignmentOf(const CString& text) {
    for (int value = 0; value < 8; ++value)
        if (text == zeva::roofui::text(kAlignmentTexts[value])) return value;
    return 0;
}

void JnUiBlockInsertGrid::getComboBoxItems(CStringArray& items) const {
    const QzCellID cell = currentCell();
    if (cell.row != kAlignmentRow) return;
    static const unsigned kByAxis[3][3] = {{2009, 2010, 2011}, {1914, 2010, 1915}, {1916, 1917, 1918}};
    if (cell.col < 1 || cell.col > 3) return;
    for (const unsigned id : kByAxis[cell.col - 1]) items.Add(zeva::roofui::text(id));
}

void JnUiBlockInsertGrid::updateGridFromValue() {
    const QzDispCompCustomOpeningBlockData* block = blockRecord(getVal());
    if (block == nullptr) return;
    if (block->block.isNull()) {
        setRowCount(1, true);
        return;
    }
    setRowCount(4, true);
    const unsigned labels[] = {1903, 1904, 1905};
    for (int row = 1; row <= 3; ++row) {
        (void)setItemText(QzCellID(row, 0), zeva::roofui::text(labels[row - 1]));
        (void)setItemFormat(QzCellID(row, 0), 0);
        (void)setItemEditType(QzCellID(row, 0), editNone);
    }
    for (int axis = 0; axis < 3; ++axis) {
        const int col = axis + 1;
        const QzCellID alignment(kAlignmentRow, col), offset(kOffsetRow, col), flag(kFlagRow, col);
        (void)setItemText(alignment, alignmentText(block->values[axis]));
        (void)setItemEditType(alignment, editComboBox);
        (void)setItemDistValue(offset, block->vector[axis]);
        (void)setItemEditType(offset, editText);
        const bool set = block->flags[axis];
        (void)setItemText(flag, zeva::ui::text(set ? kFlagSet : kFlagNotSet));
        (void)setItemImage(flag, set ? 1 : 0);
        (void)setItemEditType(flag, editCheckBox);
        for (const QzCellID& cell : {alignment, offset, flag}) (void)setItemFormat(cell, 0);
    }
}

void JnUiBlockInsertGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    QzDispCompCustomOpeningBlockData* block = blockRecord(getVal());
    if (cell.row < 1 || cell.col < 1 || block == nullptr) return;
    if (cell.row > kFlagRow || cell.col > 3) return;
    const int axis = cell.col - 1;
    QzCellData read;
    read.cell = cell;
    read.mask = cell.row == kOffsetRow ? maskDistValue : maskText;
    if (!getItemData(&read)) {
        invalidFormatMessage(pDX);
        if (pDX != nullptr) pDX->Fail();
        return;
    }
    if (cell.row == kAlignmentRow) block->values[axis] = alignmentOf(itemText(cell));
    else if (cell.row == kOffsetRow) block->vector[axis] = read.doubleValue;
    else block->flags[axis] = itemText(cell) == zeva::ui::text(kFlagSet);
}
