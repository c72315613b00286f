/// \file The standard-sizes dialog of window styles and its grid.
#include "ZevaRoofUi/JnUiSizesDlg.h"

#include "RWSheetSupport.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include <cmath>

#include "kvge/KvGeTol.h"

namespace {
constexpr int kSizeHeightColumn = 1, kSizeWidthColumn = 2, kSizeRiseColumn = 3;
constexpr UINT kSizeHeaderFormat = 17, kSizeValueFormat = 0;

bool shapeHasRise(int shape) { return shape == 5 || shape == 6 || shape == 7 || shape == 10; }
} // namespace

JnUiSizesGrid::JnUiSizesGrid(unsigned id)
    : QzUiGridProperty<QzDbFillingStyleData>(L"ZevaRoofUi", id, 1, 3, 1, 1, CString(), true) {
    setupColumns();
    setAllowAddRows(true);
}

JnUiSizesGrid::~JnUiSizesGrid() = default;

void JnUiSizesGrid::setupColumns() {
    const QzDbFillingStyleData& style = getVal();
    if (style.profileId.isNull() && shapeHasRise(style.shape)) mFlags |= kRiseColumnShown;
    else mFlags &= ~kRiseColumnShown;
    setColumnCount(riseColumnShown() ? 4 : 3, false);
    const unsigned headers[] = {0, 1865, 1866, 1867};
    for (int c = 0; c < columns(); ++c) {
        const QzCellID cell(0, c);
        (void)setItemText(cell, c == 0 ? CString(L" ") : zeva::roofui::text(headers[c]));
        (void)setItemFormat(cell, kSizeHeaderFormat);
    }
}

void JnUiSizesGrid::setRow(int row, const QzSizeData& size) {
    CString number;
    number.Format(L"%d", row);
    const QzCellID first(row, 0);
    (void)setItemText(first, number);
    (void)setItemFormat(first, kSizeHeaderFormat);
    (void)setItemEditType(first, editNone);
    const double values[] = {0.0, size.height, size.width, size.rise};
    for (int c = kSizeHeightColumn; c < columns(); ++c) {
        const QzCellID cell(row, c);
        (void)setItemDistValue(cell, values[c]);
        (void)setItemFormat(cell, kSizeValueFormat);
        (void)setItemEditType(cell, editText);
    }
}

void JnUiSizesGrid::updateGridFromValue() {
    const QzArray<QzSizeData> sizes = getVal().standardSizes;
    if (rows() - 1 != sizes.GetSize()) setRowCount(static_cast<int>(sizes.GetSize()) + 1, false);
    setupColumns();
    for (INT_PTR i = 0; i < sizes.GetSize(); ++i) setRow(static_cast<int>(i) + 1, sizes[i]);
}

void JnUiSizesGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    QzArray<QzSizeData>& sizes = getVal().standardSizes;
    if (cell.row < 1 || cell.row - 1 >= sizes.GetSize()) return;
    if (cell.col < kSizeHeightColumn || cell.col >= columns()) return;
    QzCellData read;
    read.cell = cell;
    read.mask = maskDistValue;
    const auto refuse = [pDX] {
        if (pDX != nullptr) pDX->Fail();
    };
    if (!getItemData(&read)) {
        invalidFormatMessage(pDX);
        return refuse();
    }
    const double value = read.doubleValue;
    if (value < 0.0) {
        noNegativeMessage(pDX);
        return refuse();
    }
    QzSizeData& size = sizes[cell.row - 1];
    if (cell.col == kSizeRiseColumn) {
        if (riseColumnShown()) size.rise = value;
        return;
    }
    if (std::fabs(value) <= KvGeContext::gTol.equalPoint()) {
        noNullMessage(pDX);
        return refuse();
    }
    (cell.col == kSizeHeightColumn ? size.height : size.width) = value;
}

bool JnUiSizesGrid::afterInsertRowCol(const QzCellID& cell) {
    QzArray<QzSizeData>& sizes = getVal().standardSizes;
    QzSizeData size;
    if (sizes.GetSize() > 0) {
        size = sizes[sizes.GetSize() - 1];
    } else {
        zeva::roofui::rw::readLastUsedSize(size, L"0", L"0", L"0");
    }
    sizes.Add(size);
    if (cell.row >= 1 && cell.row < rows()) setRow(cell.row, size);
    return QzUiGridProperty<QzDbFillingStyleData>::afterInsertRowCol(cell);
}

// The deleted size leaves the list first: refilling an emptied grid from a list that still
// held it would bring the row straight back.
bool JnUiSizesGrid::afterDeleteRowCol(const QzCellID& cell) {
    QzArray<QzSizeData>& sizes = getVal().standardSizes;
    if (cell.row >= 1 && cell.row - 1 < sizes.GetSize()) sizes.RemoveAt(cell.row - 1);
    if (rows() <= 1) {
        updateGridFromValue();
        return true;
    }
    return QzUiGridProperty<QzDbFillingStyleData>::afterDeleteRowCol(cell);
}

JnUiSizesDlg::JnUiSizesDlg(UINT templateId, UINT resizeLayoutId, CWnd* parent)
    : QzUiDialog(L"ZevaRoofUi", templateId, parent, 3, false, false, 0, 0, false, resizeLayoutId),
      mTemplateId(templateId) {
    addProperty(new JnUiSizesGrid(kGrid));
}

JnUiSizesDlg::~JnUiSizesDlg() = default;

JnUiSizesGrid* JnUiSizesDlg::grid() { return dynamic_cast<JnUiSizesGrid*>(getProperty(kGrid)); }

bool JnUiSizesDlg::setStyleData(const QzDbFillingStyleData& styleData) {
    if (JnUiSizesGrid* g = grid()) g->setVal(styleData);
    return true;
}

bool JnUiSizesDlg::getSizes(QzDbFillingStyleData& styleData) {
    if (JnUiSizesGrid* g = grid()) styleData.standardSizes = g->getVal().standardSizes;
    return true;
}

BOOL JnUiSizesDlg::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(zeva::roofui::rw::kDialogSection, L"SizesDlg Position");
    return TRUE;
}

QelRmCString JnUiSizesDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameRoof(); }

bool JnUiSizesDlg::saveDialogSettings() {
    zeva::roofui::rw::saveGridLayout(grid(), kGrid);
    return true;
}

bool JnUiSizesDlg::restoreDialogSettings() {
    zeva::roofui::rw::restoreGridLayout(grid(), kGrid);
    return true;
}

void JnUiSizesDlg::childWasChanged(QzUiAbstractProperty*, unsigned int) {
    if (GetSafeHwnd()) (void)UpdateData(FALSE);
}
