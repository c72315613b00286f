/// \file The catalogue materials tree grid of the apply page.
#include "ZevaGaebExportUi/JnUiGaebMaterialsTreeGrid.h"

#include "materials/GaebMaterialDialogs.h"
#include "GaebObjectTreeCells.h"

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaGaebExportDb/JnDbSelectionData_.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"

namespace {
constexpr unsigned kTreeTextName = 5272, kTreeTextInfo = 5335, kTreeTextNoNode = 5347;
constexpr unsigned kTreeTextCode = 1015;
constexpr UINT kFormatLeft = 0xA24, kFormatRight = 0xA26;
constexpr UINT kMaskTreeCell = 0x5010E, kMaskTipCell = 0x5014E, kMaskCodeCell = 0x106, kMaskTitle = 0x6;

void writeCatalogueCell(JnUiGaebMaterialsTreeGrid& grid, int row, int col, UINT mask, UINT format, const CString& text,
                        UINT state, int image, UINT editType, const CString& tip = CString()) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = mask;
    cell.item.format = format;
    cell.item.text = text;
    cell.item.state = state;
    cell.item.image = image;
    cell.item.editType = editType;
    cell.item.tipText = tip;
    cell.item.param = JnUiGaebMaterialsTreeGrid::kTipLabelWidth;
    grid.fillItemData(&cell);
}

bool isGroupNode(const JnDbExtCatalogDataGroup* d) {
    return d != nullptr && d->getType() == JnDbExtCatalogDataGroup::kGroup;
}
} // namespace

BEGIN_MESSAGE_MAP(JnUiGaebMaterialsTreeGrid, QzUiTreeGridCtrl)
ON_COMMAND(JnUiGaebMaterialsTreeGrid::kShowMaterialObjects, OnShowMaterialObjects)
ON_COMMAND(JnUiGaebMaterialsTreeGrid::kShowObjectsWithoutMaterial, OnShowObjectsWithoutMaterial)
ON_COMMAND(JnUiGaebMaterialsTreeGrid::kShowObjectsWithMaterial, OnShowObjectsWithMaterial)
END_MESSAGE_MAP()

JnUiGaebMaterialsTreeGrid::JnUiGaebMaterialsTreeGrid(unsigned id)
    : QzUiTreeGridProperty<JnDbExtCatalogDataGroup>(L"ZevaGaebExportUi", id, 1, 1, 1, 0, CString(), true) {
    zeva::gaebui::setEditableFixedGrid(*this);
    setExtTitleTips(true);
    getVal().setType(JnDbExtCatalogDataGroup::kGroup);
    disableTrack();
    setUseDataChangedFlag(true);
}

CString JnUiGaebMaterialsTreeGrid::toolTipText(const JnDbExtCatalogData& node, bool group) {
    return zeva::gaebui::catalogueToolTip(node, group, false);
}

JnDbExtCatalogDataGroup* JnUiGaebMaterialsTreeGrid::getNodeData(QzTreeGridNode* node) {
    if (node == nullptr) return nullptr;
    JnDbExtCatalogDataGroup* d = &getVal();
    auto child = [](JnDbExtCatalogDataGroup* parent, int index) -> JnDbExtCatalogDataGroup* {
        if (parent == nullptr || index < 0 || index >= parent->getChilds().GetSize()) return nullptr;
        return &parent->getChilds()[index];
    };
    const QzArray<QzTreeGridNode*> parents = getNodeParents(node);
    for (INT_PTR i = 0; i < parents.GetSize(); ++i) d = child(d, parents[i] ? parents[i]->indexInParent : -1);
    return child(d, node->indexInParent);
}

unsigned JnUiGaebMaterialsTreeGrid::getTreeNodeChildCount(QzTreeGridNode* node) {
    if (node == nullptr) return 0;
    if (node->level < 0) return static_cast<unsigned>(getVal().getChilds().GetSize());
    const JnDbExtCatalogDataGroup* d = getNodeData(node);
    return d != nullptr ? static_cast<unsigned>(d->getChilds().GetSize()) : 0u;
}

void JnUiGaebMaterialsTreeGrid::fillGrid() {
    int n = nodeCount();
    if (n == 0) {
        (void)expandTreeNode(-1, false);
        n = nodeCount();
    }
    setRowCount(n + 1, true);
    (void)setFixedRowCount(1);
    setColumnCount(3, true);
    (void)setFixedColumnCount(1);
    setFixedColumn3D(false);

    const unsigned titles[3] = {kTreeTextName, kTreeTextInfo, kTreeTextCode};
    for (int col = 0; col < 3; ++col)
        writeCatalogueCell(*this, 0, col, kMaskTitle, 0,
                           col == 2 ? zeva::gaebui::dbText(titles[col]) : zeva::gaebui::text(titles[col]), 0, -1, 0);

    for (int i = 0; i < n; ++i) {
        QzTreeGridNode* rowNode = node(i);
        if (rowNode == nullptr) continue;
        const int row = fixedRows() + i;
        const JnDbExtCatalogDataGroup* d = getNodeData(rowNode);
        const bool group = isGroupNode(d);
        const bool ticked =
            (d != nullptr ? d->getStatus() : getVal().getStatus()).isModified(JnDbExtCatalogDataStatus::kSelected);
        const UINT state = ticked ? cellChecked : 0u;
        writeCatalogueCell(*this, row, 0, kMaskTreeCell, kFormatLeft,
                           d != nullptr ? d->getName() : zeva::gaebui::text(kTreeTextNoNode), state, -1, editTreeItem);
        writeCatalogueCell(*this, row, 1, kMaskTipCell, kFormatLeft, L" ", state | cellHasTip,
                           d != nullptr ? kInfoImage : -1, editNone, d != nullptr ? toolTipText(*d, group) : CString());
        writeCatalogueCell(*this, row, 2, kMaskCodeCell, kFormatRight,
                           d != nullptr && !group ? d->getUICode() : CString(), 0, -1, editNone);
    }
}

void JnUiGaebMaterialsTreeGrid::readGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row <= 0 || cell.col != 0) return;
    QzCellData data;
    data.cell = cell;
    data.mask = maskStateMerge;
    if (!getItemData(&data)) {
        invalidFormatMessage(pDX);
        pDX->Fail();
        return;
    }
    const bool ticked = (data.item.state & cellChecked) != 0;
    QzTreeGridNode* rowNode = nodeOfRow(cell.row);
    if (rowNode == nullptr) return;
    JnDbExtCatalogDataGroup* d = getNodeData(rowNode);
    if (d == nullptr) return;
    d->setStatus(JnDbExtCatalogDataStatus::kSelected, ticked, isGroupNode(d));
    if (rowNode->parent == nullptr) return;

    // Re-evaluate the groups above bottom-up: a group stays ticked only when no node
    // below it is without any status flag.
    static QzArray<JnDbExtCatalogData> scratch;
    if (d->getChilds().GetSize() == 0) {
        rowNode = rowNode->parent;
        d = getNodeData(rowNode);
    }
    while (d != nullptr) {
        d->setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
        const bool emptyBelow = d->getMaterialsByStatus(0, scratch) != Korv::eOk;
        scratch.RemoveAll();
        d->setStatus(JnDbExtCatalogDataStatus::kSelected, !emptyBelow, false);
        rowNode = rowNode->parent;
        d = getNodeData(rowNode);
    }
}

bool JnUiGaebMaterialsTreeGrid::afterExpandCollapseTreeItem(const QzCellID&, unsigned, bool restoring) {
    if (!restoring) fillGrid();
    return true;
}

void JnUiGaebMaterialsTreeGrid::OnContextMenu(CWnd* window, CPoint point) {
    QzUiTreeGridCtrl::OnContextMenu(window, point);
    CMenu* menu = contextMenu();
    if (menu == nullptr) return;
    if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
    QzArray<int> rows;
    // The answer is the count; the rows themselves are in `rows`.
    (void)getSelectedRows(rows, false);
    if (rows.GetSize() > 0) {
        int r = rows[0];
        // A selection past the last node falls back to the first row.
        if (r < 0 || r >= nodeCount()) r = 0;
        const bool group = isGroupNode(getNodeData(node(r)));
        const bool single = rows.GetSize() == 1 && !group;
        menu->AppendMenu(MF_STRING | (single ? 0u : static_cast<UINT>(MF_DISABLED | MF_GRAYED)), kShowMaterialObjects,
                         zeva::gaebui::text(5310));
        menu->AppendMenu(MF_STRING, kShowObjectsWithoutMaterial, zeva::gaebui::text(5311));
        menu->AppendMenu(MF_STRING, kShowObjectsWithMaterial, zeva::gaebui::text(5312));
    }
    menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

template <class Collect>
void JnUiGaebMaterialsTreeGrid::isolateWithSheetHidden(unsigned prompt, Collect&& collect) {
    QzUiCompositeProperty* page = getContainer();
    auto* sheet = dynamic_cast<JnUiGaebPropSheet*>(page != nullptr ? page->getContainer() : nullptr);
    if (sheet == nullptr) return;
    sheet->displayDialog(false);
    JnDbSelectionData_ selection;
    selection.init(nullptr, nullptr);
    KvDbObjectIdArray ids;
    if (collect(selection, ids)) JnUiGaebDialogManager::instance()->isolateObjects(ids, zeva::gaebui::text(prompt));
    sheet->displayDialog(true);
}

void JnUiGaebMaterialsTreeGrid::OnShowMaterialObjects() {
    QzArray<int> rows;
    // The answer is the count; the rows themselves are in `rows`.
    (void)getSelectedRows(rows, false);
    if (rows.GetSize() != 1) return;
    const JnDbExtCatalogDataGroup* d = getNodeData(node(rows[0]));
    isolateWithSheetHidden(5310, [d](JnDbSelectionData_& selection, KvDbObjectIdArray& ids) {
        if (d == nullptr) return false;
        // Always 0: the list is the answer.
        (void)selection.getAllEntities(ids, static_cast<const JnDbExtCatalogData&>(*d));
        return true;
    });
}

void JnUiGaebMaterialsTreeGrid::OnShowObjectsWithoutMaterial() {
    isolateWithSheetHidden(5311, [](JnDbSelectionData_& selection, KvDbObjectIdArray& ids) {
        // Always 0: the list is the answer.
        (void)selection.getAllEntities(ids, true);
        return true;
    });
}

void JnUiGaebMaterialsTreeGrid::OnShowObjectsWithMaterial() {
    isolateWithSheetHidden(5312, [](JnDbSelectionData_& selection, KvDbObjectIdArray& ids) {
        // Always 0: the list is the answer.
        (void)selection.getAllEntities(ids, false);
        return true;
    });
}
