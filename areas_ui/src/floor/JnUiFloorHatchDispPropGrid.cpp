/// \file The floor-area hatch display grid.
#include "ZevaAreasUi/JnUiFloorHatchDispPropGrid.h"

#include <cwchar>
#include <memory>

#include "../core/JnUiGridCellDialogs.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseUi/QzUiUtils.h"

namespace {
constexpr int kVisibleImage = 3, kHiddenImage = 2;

void hatchHeader(QzUiGridCtrl& grid, int col, const CString& text) {
    QzCellData cell;
    cell.cell = QzCellID(0, col);
    cell.mask = QzUiGridCtrl::maskText | QzUiGridCtrl::maskFormat;
    cell.item.text = text;
    cell.item.format = 0x11;
    grid.fillItemData(&cell);
}

void hatchCell(QzUiGridCtrl& grid, int row, int col, const CString& text, UINT editType) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = QzUiGridCtrl::maskText | QzUiGridCtrl::maskEditType;
    cell.item.text = text;
    cell.item.editType = editType;
    grid.fillItemData(&cell);
}

// A copy of the hatch data of a component; null when it is none.
std::unique_ptr<QzDispCompHatchData> hatchAt(const QzDbPropsData* data, int64_t index) {
    QzDispCompData* copy = nullptr;
    if (data == nullptr || !data->getDataAt(index, copy) || copy == nullptr) return nullptr;
    std::unique_ptr<QzDispCompData> owned(copy);
    auto* hatch = dynamic_cast<QzDispCompHatchData*>(owned.get());
    if (hatch == nullptr) return nullptr;
    owned.release();
    return std::unique_ptr<QzDispCompHatchData>(hatch);
}
} // namespace

JnUiFloorHatchDispPropGrid::JnUiFloorHatchDispPropGrid(unsigned int id)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, 7, 1, 1, CString(), false) {
    const unsigned headers[7] = {1801, 1802, 1804, 1805, 1810, 1811, 1812};
    for (int c = 0; c < 7; ++c) hatchHeader(*this, c, zeva::areas::text(headers[c]));
    setRowResize(false);
    setFixedColumn3D(false);
    setEditable(true);
}

JnUiFloorHatchDispPropGrid::~JnUiFloorHatchDispPropGrid() = default;

int JnUiFloorHatchDispPropGrid::componentOfRow(int row) const {
    int k = -1;
    if (row >= 1 && row <= 3) k = row - 1;
    else if (row >= 5 && row <= 10) k = row - 2;
    else if (row >= 12) k = row - 3;
    return k >= 0 && k < mUsed.GetSize() ? k : -1;
}

void JnUiFloorHatchDispPropGrid::fillRow(int row) {
    if (row == 4 || row == 11) {
        for (int c = 0; c < columns(); ++c) {
            const QzCellID cell(row, c);
            (void)setItemText(cell, CString());
            (void)setItemBkColour(cell, bkColor());
            (void)setItemFgColour(cell, bkColor());
        }
        return;
    }
    const int k = componentOfRow(row);
    if (k < 0) return;
    const std::unique_ptr<QzDispCompHatchData> hatch = hatchAt(getVal().get(), mUsed[k].index);
    if (hatch == nullptr) return;
    hatchCell(*this, row, 0, mUsed[k].name, editNone);
    hatchCell(*this, row, 1, CString(), editCheckBox);
    (void)setItemImage(QzCellID(row, 1), hatch->visible ? kVisibleImage : kHiddenImage);
    CString layer;
    // A null or erased layer shows an empty cell, for the layer to be chosen anew.
    (void)QzDbLayerManager_::instance().getLayerName(hatch->layer, layer);
    hatchCell(*this, row, 2, layer, editComboBox);
    hatchCell(*this, row, 3, CString(hatch->color.colorNameForDisplay().c_str()), editButton);
    (void)setItemColor(QzCellID(row, 3), hatch->color);
    hatchCell(*this, row, 4, hatch->patternName.GetString(), editButton);
    hatchCell(*this, row, 5, CString(), editText);
    (void)setItemDistValue(QzCellID(row, 5), hatch->scale, 2);
    hatchCell(*this, row, 6, CString(), editText);
    (void)setItemAngValue(QzCellID(row, 6), hatch->angle);
}

void JnUiFloorHatchDispPropGrid::updateGridFromValue() {
    const int rowsWanted = static_cast<int>(mUsed.GetSize()) + 3;
    if (rows() != rowsWanted) setRowCount(rowsWanted, false);
    for (int r = 1; r < rowsWanted; ++r) fillRow(r);
}

bool JnUiFloorHatchDispPropGrid::storeCell(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    const int k = componentOfRow(cell.row);
    QzDbPropsData* data = getVal().get();
    if (k < 0 || data == nullptr) return true;
    std::unique_ptr<QzDispCompHatchData> hatch = hatchAt(data, mUsed[k].index);
    if (hatch == nullptr) return true;
    const CString text = itemText(cell);
    switch (cell.col) {
    case 1: hatch->visible = itemImage(cell) == kVisibleImage; break;
    case 2: {
        KvDbObjectId layer;
        if (QzDbLayerManager_::instance().getLayerKeyStyleId(layer, text.GetString()) == Korv::eOk)
            hatch->layer = layer;
        break;
    }
    case 3: hatch->color = itemColor(cell); break;
    case 4:
        hatch->patternName = text.GetString();
        // A named pattern is no solid fill any more; a solid fill stays as it is.
        if (text != L"SOLIDFILL" && hatch->patternType == 3) hatch->patternType = 1;
        break;
    case 5: {
        CString number = text;
        number.Trim();
        number.Replace(L',', L'.');
        wchar_t* end = nullptr;
        const double value = std::wcstod(number.GetString(), &end);
        if (number.IsEmpty() || end == nullptr || *end != L'\0') {
            invalidFormatMessage(pDX);
            return false;
        }
        if (value < 0) {
            noNegativeMessage(pDX);
            return false;
        }
        if (QzUiUtils::fuzzeq(value, 0.0)) {
            noNullMessage(pDX);
            return false;
        }
        hatch->scale = value;
        break;
    }
    case 6: {
        double angle = 0;
        if (!QzUiUtils::stringToAng(text, angle)) {
            invalidFormatMessage(pDX);
            return false;
        }
        hatch->angle = angle;
        break;
    }
    default: return true;
    }
    // False only for an index outside the record; the index comes from the record itself.
    (void)data->setDataAt(mUsed[k].index, hatch.get());
    return true;
}

void JnUiFloorHatchDispPropGrid::updateValueFromGrid(CDataExchange* pDX) {
    if (!storeCell(pDX) && pDX != nullptr) pDX->Fail();
}

void JnUiFloorHatchDispPropGrid::getCheckBoxData(CString&, int& image) const {
    if (image == kVisibleImage) image = kHiddenImage;
    else if (image == kHiddenImage) image = kVisibleImage;
}

void JnUiFloorHatchDispPropGrid::getComboBoxItems(CStringArray& items) const {
    if (currentCell().col != 2) return;
    QzArray<CString> names;
    if (QzDbLayerManager_::instance().getLayerNames(names, true) != Korv::eOk) return;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) items.Add(names[i]);
}

void JnUiFloorHatchDispPropGrid::callButtonDialog(CWnd* editor) {
    const QzCellID cell = currentCell();
    if (cell.col == 3) (void)zeva::areas::chooseGridCellColor(*this, cell, editor);
    else if (cell.col == 4) (void)zeva::areas::chooseGridCellPattern(*this, editor);
}
