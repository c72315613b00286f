/// \file The sub-volumes page of the gross-volume sheet and its grid: the main
/// volume and the visible sub-volumes, edits of name, sign and height, new
/// sub-volumes picked in the drawing, deleted ones kept in the record as such.
#include <cwchar>

#include "../core/JnUiGridCells.h"
#include "../rooms/JnUiAreaCellText.h"
#include "JnUiGRVIds.h"

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiGRVPropertySheet.h"
#include "ZevaAreasUi/JnUiGRVSubVolumesGrid.h"
#include "ZevaAreasUi/JnUiGRVSubVolumesPage.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMassElem.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "qelbase/QelGeTol.h"

namespace {

using Sub = JnDbVolumeRoomData::SubVolumeData;

using namespace grvid;

bool metric() { return QelUnit::unitMode(kvdbHostApplicationServices()->workingDatabase()) == 1; }

double heightFactor(int direction) {
    return metric() ? QelUnit::lengthFactor(kvdbHostApplicationServices()->workingDatabase(), 2, 0, direction) : 1.0;
}

QzUiPropertySheet* sheetAbove(const CWnd* window) {
    for (CWnd* w = window != nullptr ? window->GetParent() : nullptr; w != nullptr; w = w->GetParent())
        if (auto* sheet = dynamic_cast<QzUiPropertySheet*>(w)) return sheet;
    return nullptr;
}

} // namespace

// ---- grid ------------------------------------------------------------------------

JnUiGRVSubVolumesGrid::JnUiGRVSubVolumesGrid(unsigned int id)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, 4, 1, 1, CString(), false) {
    double length = 0.01, area = 0.01, volume = 0.01;
    JnUiAreasDialogManager::instance().getPrecisions(length, area, volume);
    mLengthPrecision = length;
    mAreaPrecision = area;
    mVolumePrecision = volume;
    const CString unit = zeva::areas::lengthUnitText();
    const CString headers[4] = {zeva::areas::text(8037), zeva::areas::text(8038), zeva::areas::text(8039),
                                zeva::areas::text(8040) + L" " + unit};
    for (int c = 0; c < 4; ++c) zeva::areas::setGridTextCell(*this, 0, c, headers[c], editNone);
    setEditable(true);
    setAllowAddRows(true);
    setAllowAddColumns(false);
    setRowResize(true);
}

JnUiGRVSubVolumesGrid::~JnUiGRVSubVolumesGrid() = default;

INT_PTR JnUiGRVSubVolumesGrid::subVolumeIndex(const JnDbVolumeRoomData& record, int row) {
    if (row < 2) return -1;
    int visible = 0;
    const QzArray<Sub>& subs = record.subVolumes();
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        if (subs[i].state == Sub::kDelete) continue;
        if (++visible == row - 1) return i;
    }
    return -1;
}

JnDbVolumeRoomData JnUiGRVSubVolumesGrid::currentRecord() const {
    JnDbVolumeRoomData record = getVal();
    KvDbEntity* current = JnUiAreasDialogManager::instance().currentVolumeRoom();
    auto* group = dynamic_cast<QelDbMassGroup*>(current);
    if (group == nullptr) return record;
    // The edited room is remembered, not necessarily open: it is read open.
    QelDbMassGroup* opened = nullptr;
    if (!group->isReadEnabled()) {
        if (kvdbOpenObject(opened, group->objectId(), KvDb::kForRead) != Korv::eOk) return record;
        group = opened;
    }
    JnDbVolumeRoomData drawn;
    if (JnDbVolumeRoomManager::instance() != nullptr &&
        JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, drawn) == Korv::eOk)
        record.setBody(drawn.body());
    record.setCurrentSelectedId(group->objectId());
    record.setLocation(group->location());
    if (opened != nullptr) opened->close();
    return record;
}

void JnUiGRVSubVolumesGrid::fillGrid() {
    const JnDbVolumeRoomData& record = getVal();
    const QzArray<Sub>& subs = record.subVolumes();
    int visible = 0;
    for (INT_PTR i = 0; i < subs.GetSize(); ++i)
        if (subs[i].state != Sub::kDelete) ++visible;
    setRowCount(visible + 2, false);
    const double f = heightFactor(0);
    const auto heightText = [&](double h) {
        CString t;
        t.Format(L"%.*f", static_cast<int>(mAreaPrecision), h * f);
        return t;
    };
    zeva::areas::setGridTextCell(*this, 1, 0, L"1", editNone);
    zeva::areas::setGridTextCell(*this, 1, 1, record.mainVolName().GetString(), editText);
    zeva::areas::setGridTextCell(*this, 1, 2, L"+", editNone);
    zeva::areas::setGridTextCell(*this, 1, 3, heightText(record.height()), editNone);
    int row = 2;
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        const Sub& s = subs[i];
        if (s.state == Sub::kDelete) continue;
        CString number, sign;
        number.Format(L"%d", row);
        sign.Format(L"%c", static_cast<wchar_t>(s.operation));
        zeva::areas::setGridTextCell(*this, row, 0, number, editNone);
        zeva::areas::setGridTextCell(*this, row, 1, s.name.GetString(), editText);
        zeva::areas::setGridTextCell(*this, row, 2, sign, editComboBox);
        zeva::areas::setGridTextCell(*this, row, 3, heightText(s.height), editText);
        ++row;
    }
}

bool JnUiGRVSubVolumesGrid::storeCell(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (rows() <= 1 || cell.row < 1 || cell.col < 1) return true;
    JnDbVolumeRoomData record = getVal();
    QzArray<Sub> subs = record.subVolumes();
    const INT_PTR index = subVolumeIndex(record, cell.row);
    if (cell.row >= 2 && index < 0) return true;
    CString text = itemText(cell);
    switch (cell.col) {
    case 1:
        if (cell.row == 1) record.setMainVolName(text.GetString());
        else subs[index].name = text.GetString();
        break;
    case 2:
        if (cell.row == 1) break;
        if (text.IsEmpty() || (text[0] != L'+' && text[0] != L'-')) {
            invalidValueMessage(pDX, text); // refused, and said: the cell kept its operation without a word
            return false;
        }
        subs[index].operation = static_cast<char>(text[0]);
        break;
    case 3: {
        if (cell.row == 1) break;
        wchar_t* end = nullptr;
        CString number = text;
        number.Trim();
        number.Replace(L',', L'.');
        const double value = std::wcstod(number.GetString(), &end);
        if (number.IsEmpty() || end == nullptr || *end != L'\0') {
            invalidFormatMessage(pDX);
            return false;
        }
        if (value < 0 || value > 1000000) {
            CString low, high;
            low.Format(L"%d", 0);
            high.Format(L"%d", 1000000);
            rangeMessage(pDX, low, high);
            return false;
        }
        subs[index].height = value * heightFactor(1);
        break;
    }
    default: return true;
    }
    record.setSubVolumes(subs);
    setVal(record);
    return true;
}

void JnUiGRVSubVolumesGrid::updateValueFromGrid(CDataExchange* pDX) {
    if (!storeCell(pDX) && pDX != nullptr) pDX->Fail();
}

void JnUiGRVSubVolumesGrid::addSubVolumes() {
    QzUiPropertySheet* sheet = sheetAbove(this);
    if (sheet == nullptr) return;
    sheet->displayDialog(false);
    JnDbVolumeRoomData copy = getVal();
    JnUiAreasDialogManager::instance().selectSubVolumePolylines(copy);
    setVal(copy);
    sheet->displayDialog(true);
}

bool JnUiGRVSubVolumesGrid::afterInsertRowCol(const QzCellID& cell) {
    addSubVolumes();
    fillGrid();
    return QzUiGridProperty::afterInsertRowCol(cell);
}

bool JnUiGRVSubVolumesGrid::beforeDeleteRowCol(const QzCellID& cell) { return cell.row > 1; }

bool JnUiGRVSubVolumesGrid::afterNewSelection(const QzCellID& cell) {
    const bool result = QzUiGridProperty::afterNewSelection(cell);
    // Only a sub-volume that is in the drawing can be shown there.
    const INT_PTR index = subVolumeIndex(getVal(), cell.row);
    const bool showable = index >= 0 && getVal().subVolumes()[index].state != Sub::kNew;
    if (auto* page = dynamic_cast<JnUiGRVSubVolumesPage*>(getContainer()))
        page->setShowButton(showable, showable ? cell.row : -1);
    return result;
}

bool JnUiGRVSubVolumesGrid::afterDeleteRowCol(const QzCellID& cell) {
    JnDbVolumeRoomData record = getVal();
    const INT_PTR index = subVolumeIndex(record, cell.row);
    if (index >= 0) {
        QzArray<Sub> subs = record.subVolumes();
        subs[index].state = Sub::kDelete;
        record.setSubVolumes(subs);
        setVal(record);
    }
    if (auto* page = dynamic_cast<JnUiGRVSubVolumesPage*>(getContainer())) page->setShowButton(false, -1);
    return QzUiGridProperty::afterDeleteRowCol(cell);
}

void JnUiGRVSubVolumesGrid::getComboBoxItems(CStringArray& items) const {
    if (currentCell().col != 2) return;
    items.Add(L"+");
    items.Add(L"-");
}

// ---- page ------------------------------------------------------------------------

JnUiGRVSubVolumesPage::JnUiGRVSubVolumesPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                             UINT hostResourceId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    addProperty(new QzUiButton(1317, false));
    addProperty(new QzUiButton(1329, false));
    for (unsigned id : {kAllowance, kThickness}) {
        auto* edit = new QzUiDistPrecEdit(id);
        edit->setRangeLimits(0.0, 1000000.0);
        edit->setPrecision(3);
        addProperty(edit);
    }
    addProperty(new JnUiGRVSubVolumesGrid(kGrid));
    addProperty(new QzUiBitmapButton(kAdd, moduleName));
    addProperty(new QzUiBitmapButton(kShow, moduleName));
}

JnUiGRVSubVolumesPage::~JnUiGRVSubVolumesPage() = default;

void JnUiGRVSubVolumesPage::setShowButton(bool enabled, int row) {
    if (getProperty(kShow) == nullptr) return;
    mSelectedRow = row;
    enableProperty(kShow, enabled);
}

bool JnUiGRVSubVolumesPage::initialize() {
    auto* grid = dynamic_cast<JnUiGRVSubVolumesGrid*>(getProperty(kGrid));
    if (grid != nullptr && getProperty(kAllowance) != nullptr && getProperty(kThickness) != nullptr) {
        const bool fixed = grid->getVal().fixedFinishing();
        enableProperty(kThickness, fixed);
        enableProperty(kAllowance, !fixed);
    }
    if (auto* sheet = dynamic_cast<JnUiGRVPropertySheet*>(getContainer()); sheet != nullptr && sheet->isSolidMode()) {
        enableProperty(kAdd, false);
        enableProperty(kGrid, false);
    }
    setShowButton(false, -1);
    return true;
}

BOOL JnUiGRVSubVolumesPage::OnKillActive() {
    // An open cell editor is ended as by Enter; a refused value keeps the page.
    if (auto* grid = dynamic_cast<JnUiGRVSubVolumesGrid*>(getProperty(kGrid));
        grid != nullptr && grid->GetSafeHwnd() != nullptr && grid->GetDlgItem(QzUiGridCtrl::kEditorId) != nullptr)
        if (!grid->endInPlaceEdit(grid->currentCell(), 13)) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

void JnUiGRVSubVolumesPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    auto* grid = dynamic_cast<JnUiGRVSubVolumesGrid*>(getProperty(kGrid));
    if (id == kGrid && grid != nullptr) {
        JnDbVolumeRoomData copy = grid->getVal();
        QzArray<Sub> subs = copy.subVolumes();
        for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
            if (subs[i].height < 0) subs[i].height = -subs[i].height;
            if (subs[i].state != Sub::kNew && subs[i].state != Sub::kDelete) subs[i].state = Sub::kChanged;
        }
        copy.setSubVolumes(subs);
        grid->setVal(copy);
    } else if (id == kAdd && grid != nullptr && sheetAbove(grid) != nullptr) {
        grid->addSubVolumes();
    } else if (id == kShow && grid != nullptr) {
        if (QzUiPropertySheet* sheet = sheetAbove(grid)) {
            sheet->displayDialog(false);
            // False when the row shows no sub-volume of the drawing: there is nothing to highlight.
            (void)JnUiAreasDialogManager::instance().showSubVolume(grid->getVal(), mSelectedRow);
            sheet->displayDialog(true);
        }
    }
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

bool JnUiGRVSubVolumesPage::saveDialogSettings() {
    if (auto* grid = dynamic_cast<JnUiGRVSubVolumesGrid*>(getProperty(kGrid))) {
        grid->saveColumnSizesToReg(kGrid, L"GRV\\Dialog");
        if (grid->allowSorting()) grid->saveSortOrderToReg(kGrid, L"GRV\\Dialog");
    }
    return true;
}

bool JnUiGRVSubVolumesPage::restoreDialogSettings() {
    if (auto* grid = dynamic_cast<JnUiGRVSubVolumesGrid*>(getProperty(kGrid))) {
        grid->restoreColumnSizesFromReg(kGrid, L"GRV\\Dialog");
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kGrid, L"GRV\\Dialog");
    }
    return true;
}
