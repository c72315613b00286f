/// \file The free-attribute grids of rooms and room groups.
#include "ZevaAreasUi/JnUiFreeAttributesGrid.h"

#include <algorithm>
#include <string>

#include "../evaluation/JnUiAreaEvalGridSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"

namespace {
constexpr unsigned kRoomKindTexts[3] = {1877, 1878, 1888};
constexpr unsigned kGroupKindTexts[3] = {1884, 1885, 1889};

void setEditableCell(QzUiGridCtrl& grid, int row, int col, const CString& text, UINT editType) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = QzUiGridCtrl::maskText | QzUiGridCtrl::maskEditType;
    cell.item.text = text;
    cell.item.editType = editType;
    grid.fillItemData(&cell);
}
} // namespace

JnUiFreeAttribGridBase::JnUiFreeAttribGridBase(unsigned int id, bool rooms, const unsigned (&kindTexts)[3])
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, 4, 1, 1, CString(), false), mRooms(rooms) {
    for (int k = 0; k < 3; ++k) mKindTexts[k] = zeva::areas::text(kindTexts[k]);
    static const unsigned headers[] = {1850, 1852, 1851, 1876};
    zeva::areas::evalgrid::setHeaders(*this, headers, 4);
    setAllowAddRows(true);
}

JnUiFreeAttribGridBase::~JnUiFreeAttribGridBase() = default;

void JnUiFreeAttribGridBase::valueToGrid() {
    const QzArray<JnDbAreaRoomData::FreeAttr>& list = getVal();
    setRowCount(static_cast<int>(list.GetSize()) + 1, false);
    for (int i = 0; i < list.GetSize(); ++i) {
        const JnDbAreaRoomData::FreeAttr& a = list.GetAt(i);
        const int row = i + 1;
        zeva::areas::evalgrid::setTextCell(*this, row, 0, CString(std::to_wstring(row).c_str()));
        setEditableCell(*this, row, 1, a.name, editText);
        setEditableCell(*this, row, 2, a.value, editText);
        setEditableCell(*this, row, 3, a.kind >= 0 && a.kind <= 2 ? mKindTexts[a.kind] : CString(), editComboBox);
    }
}

void JnUiFreeAttribGridBase::gridToValue() {
    QzArray<JnDbAreaRoomData::FreeAttr>& list = getVal();
    const QzCellID cell = currentCell();
    const int index = cell.row - 1;
    // Header, number column and rows that stand for no attribute change nothing.
    if (list.GetSize() == 0 || cell.row <= 0 || cell.col <= 0 || index >= static_cast<int>(list.GetSize())) return;
    const CString text = itemText(cell);
    JnDbAreaRoomData::FreeAttr& a = list[index];
    if (cell.col == 1) a.name = text.GetString();
    else if (cell.col == 2) a.value = text.GetString();
    else if (cell.col == 3)
        for (int k = 0; k < 3; ++k)
            if (text == mKindTexts[k]) a.kind = k;
}

bool JnUiFreeAttribGridBase::afterInsertRowCol(const QzCellID& cell) {
    QzArray<JnDbAreaRoomData::FreeAttr>& list = getVal();
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    if (list.GetSize() < kMaxAttributes && app != nullptr) {
        JnDbAreaRoomData::FreeAttr a;
        if (app->generateFreeAttrIndex(a.index, mRooms) == Korv::eOk) {
            list.Add(a);
            mAdded.push_back(a.index);
        }
    }
    return QzUiGridProperty::afterInsertRowCol(cell);
}

bool JnUiFreeAttribGridBase::afterDeleteRowCol(const QzCellID& cell) {
    QzArray<JnDbAreaRoomData::FreeAttr>& list = getVal();
    const int index = cell.row - 1;
    if (index < 0 || index >= static_cast<int>(list.GetSize())) return true;
    const int freed = list[index].index;
    auto added = std::find(mAdded.begin(), mAdded.end(), freed);
    // An attribute added and deleted in this sheet gives its index back at once.
    if (added != mAdded.end()) {
        mAdded.erase(added);
        if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) (void)app->removeFreeAttrIndex(freed, mRooms);
    } else {
        mRemoved.push_back(freed);
    }
    list.RemoveAt(index);
    return QzUiGridProperty::afterDeleteRowCol(cell);
}

void JnUiFreeAttribGridBase::getComboBoxItems(CStringArray& items) const {
    for (const CString& text : mKindTexts) items.Add(text);
}

void JnUiFreeAttribGridBase::commitIndexes() {
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp())
        for (int index : mRemoved) (void)app->removeFreeAttrIndex(index, mRooms); // 24: not recorded, nothing to do
    mRemoved.clear();
    mAdded.clear();
}

void JnUiFreeAttribGridBase::rollbackIndexes() {
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp())
        for (int index : mAdded) (void)app->removeFreeAttrIndex(index, mRooms);
    mAdded.clear();
    mRemoved.clear();
}

JnUiFreeAttributesGrid::JnUiFreeAttributesGrid(unsigned int id) : JnUiFreeAttribGridBase(id, true, kRoomKindTexts) {}

JnUiRGFreeAtribGrid::JnUiRGFreeAtribGrid(unsigned int id) : JnUiFreeAttribGridBase(id, false, kGroupKindTexts) {}
