/// \file The manual selection dialog of an object-selection style.
#include "ZevaGaebExportUi/JnUiGaebManualSelDlg.h"

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "materials/GaebMaterialDialogs.h"

namespace {
constexpr int kManualEntries = 1; // object entries, as opposed to style entries
} // namespace

JnUiGaebManualSelGrid::JnUiGaebManualSelGrid(unsigned id)
    : QzUiGridProperty<JnDbSelectionData_>(L"ZevaGaebExportUi", id, 1, 1, 1, 0, CString(), true) {
    setEditable(false);
    setAllowAddRows(false);
    setAllowAddColumns(false);
    setRowResize(true);
    setColumnResize(true);
}

void JnUiGaebManualSelGrid::fillGrid() {
    (void)setFixedRowCount(1);
    JnDbSelectionData_ tree = getVal();
    const INT_PTR n = tree.objectTypeArray.GetSize();
    setRowCount(static_cast<int>(n) + 1, true);
    (void)setFixedColumnCount(0);
    setFixedColumn3D(false);
    setColumnCount(2, true);
    const unsigned titles[2] = {5324, 5325};
    for (int col = 0; col < 2; ++col) {
        QzCellData cell;
        cell.cell = QzCellID(0, col);
        cell.mask = maskFormat | maskText;
        cell.item.text = zeva::gaebui::text(titles[col]);
        fillItemData(&cell);
    }
    for (INT_PTR i = 0; i < n; ++i) {
        JnDbSelectionDataObjectType& type = tree.objectTypeArray[i];
        const int row = static_cast<int>(i) + 1;
        QzCellData name;
        name.cell = QzCellID(row, 0);
        name.mask = maskFormat | maskText | maskEditType;
        name.item.text = type.getName();
        fillItemData(&name);
        KvDbObjectIdArray ids;
        QzArray<int> kinds;
        type.getAllEntities(ids, kinds, kManualEntries);
        QzCellData count;
        count.cell = QzCellID(row, 1);
        count.mask = maskFormat | maskIntValue | maskEditType;
        count.intValue = ids.length();
        fillItemData(&count);
    }
}

JnUiGaebManualSelDlg::JnUiGaebManualSelDlg(CWnd* parent)
    : QzUiDialog(L"ZevaGaebExportUi", kTemplate, parent, 3, false, false, 0, 0, false, kResizeLayout) {
    addProperty(new QzUiStringStatic(kCount));
    addProperty(new QzUiBitmapButton(kAdd));
    addProperty(new QzUiBitmapButton(kRemoveAll));
    addProperty(new JnUiGaebManualSelGrid(kGrid));
}

void JnUiGaebManualSelDlg::updateObjectCount() {
    auto* count = zeva::gaebui::childControl<QzUiStringStatic>(*this, kCount);
    if (count == nullptr) return;
    KvDbObjectIdArray ids;
    QzArray<int> kinds;
    // Only a tree of another kind than styles or manual entries answers a failure, and it lists none.
    (void)mData.getAllEntities(ids, kinds, kManualEntries);
    CString text;
    text.Format(L"%d", ids.length());
    count->setVal(text);
}

void JnUiGaebManualSelDlg::resetObjectCount() {
    if (auto* count = zeva::gaebui::childControl<QzUiStringStatic>(*this, kCount)) count->setVal(L"0");
}

void JnUiGaebManualSelDlg::showWorkingCopy() {
    if (auto* grid = zeva::gaebui::childControl<JnUiGaebManualSelGrid>(*this, kGrid)) grid->setVal(mData);
}

BOOL JnUiGaebManualSelDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    loadQZIcon();
    updateObjectCount();
    showWorkingCopy();
    EnableSaveRestore(zeva::gaebui::kDialogSection, L"GaebManualSelectionDialog Position");
    UpdateData(FALSE);
    return TRUE;
}

void JnUiGaebManualSelDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    const unsigned id = child != nullptr ? child->getId() : 0u;
    if (id == kAdd) {
        KvDbObjectIdArray ids;
        displayDialog(false);
        JnUiGaebDialogManager::instance()->selectObjects(ids);
        displayDialog(true);
        (void)mData.addManualEntities(ids);
        updateObjectCount();
        showWorkingCopy();
        UpdateData(FALSE);
    } else if (id == kRemoveAll) {
        (void)mData.deleteManualEntities();
        resetObjectCount();
        showWorkingCopy();
        UpdateData(FALSE);
    }
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}

bool JnUiGaebManualSelDlg::saveDialogSettings() {
    zeva::gaebui::keepGridLayout(zeva::gaebui::childControl<JnUiGaebManualSelGrid>(*this, kGrid), kGrid, false);
    return true;
}

bool JnUiGaebManualSelDlg::restoreDialogSettings() {
    zeva::gaebui::keepGridLayout(zeva::gaebui::childControl<JnUiGaebManualSelGrid>(*this, kGrid), kGrid, true);
    return true;
}
