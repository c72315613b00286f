/// \file The behaviour the three floor-area pages share.
#include "ZevaAreasUi/JnUiFloorPlanPage.h"

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"

namespace {
const wchar_t kFloorGridSection[] = L"Areas_FloorAreas\\Dialog";
} // namespace

JnUiFloorPlanPage::JnUiFloorPlanPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, const Ids& ids)
    : QzUiPropertyPage(moduleName, templateId, 0, resizeLayoutId), mIds(ids) {
    for (unsigned id : {ids.listRadio, ids.computedRadio}) {
        auto* radio = new QzUiButton(id, false);
        radio->setIgnoreClickFromKey(true);
        addProperty(radio);
    }
}

JnUiFloorPlanPage::~JnUiFloorPlanPage() = default;

int JnUiFloorPlanPage::radioValue(unsigned id) const {
    auto* radio = dynamic_cast<QzUiButton*>(getProperty(id));
    return radio != nullptr ? radio->getVal() : 0;
}

QzUiGridCtrl* JnUiFloorPlanPage::currentGrid() const { return dynamic_cast<QzUiGridCtrl*>(getProperty(mIds.grid)); }

void JnUiFloorPlanPage::enableControl(unsigned id, bool enable) {
    auto* window = dynamic_cast<CWnd*>(getProperty(id));
    if (window != nullptr && window->GetSafeHwnd()) window->EnableWindow(enable ? TRUE : FALSE);
}

bool JnUiFloorPlanPage::saveDialogSettings() {
    for (unsigned id : {mIds.grid, mIds.extGrid}) {
        auto* grid = dynamic_cast<QzUiGridCtrl*>(getProperty(id));
        if (grid == nullptr) continue;
        grid->saveColumnSizesToReg(id, kFloorGridSection);
        if (grid->allowSorting()) grid->saveSortOrderToReg(id, kFloorGridSection);
    }
    return true;
}

bool JnUiFloorPlanPage::restoreDialogSettings() {
    for (unsigned id : {mIds.grid, mIds.extGrid}) {
        auto* grid = dynamic_cast<QzUiGridCtrl*>(getProperty(id));
        if (grid == nullptr) continue;
        grid->restoreColumnSizesFromReg(id, kFloorGridSection);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(id, kFloorGridSection);
    }
    return true;
}

void JnUiFloorPlanPage::enableShowButton(bool enable, int row) {
    if (getProperty(mIds.show) == nullptr) return;
    mSelectedRow = row;
    enableControl(mIds.show, enable);
}

void JnUiFloorPlanPage::gridSelectionChanged(int firstRow, int lastRow, int firstColumn, int lastColumn, bool shows) {
    enableShowButton(firstRow == lastRow && firstColumn < lastColumn && shows, firstRow);
    if (GetSafeHwnd()) UpdateData(FALSE);
}

JnUiFloorPlanPage* JnUiFloorPlanPage::pageOf(const QzUiAbstractProperty* child) {
    for (QzUiCompositeProperty* c = child != nullptr ? child->getContainer() : nullptr; c != nullptr;
         c = c->getContainer())
        if (auto* page = dynamic_cast<JnUiFloorPlanPage*>(c)) return page;
    return nullptr;
}

bool JnUiFloorPlanPage::initialize() {
    enableShowButton(false, -1);
    const bool computed = radioValue(mIds.computedRadio) != 0;
    if (computed)
        for (unsigned pick : mIds.picks)
            if (pick != 0) enableControl(pick, false);
    if (QzUiGridCtrl* grid = currentGrid(); grid != nullptr && radioValue(mIds.computedRadio) == 1)
        grid->setAllowAddRows(false);
    return true;
}

void JnUiFloorPlanPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    (void)code;
    if (child == nullptr) return;
    const unsigned id = child->getId();
    QzUiGridCtrl* grid = currentGrid();
    // A click on the radio whose mode is in force already changes nothing.
    if (grid != nullptr && id == mIds.listRadio && grid->allowAddRows()) return;
    if (grid != nullptr && id == mIds.computedRadio && !grid->allowAddRows()) return;
    onChildChanged(id);
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, 0);
    // The sheet may have undone the click: the grid follows the radio as it is now.
    if (grid == nullptr) return;
    if (id == mIds.computedRadio && radioValue(mIds.computedRadio) == 1) grid->setAllowAddRows(false);
    if (id == mIds.listRadio && radioValue(mIds.computedRadio) == 0) grid->setAllowAddRows(true);
    if (GetSafeHwnd()) UpdateData(FALSE);
}
