// The shared cell scheme of the apply page's object tree grids.
#include "GaebObjectTreeCells.h"

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialsColisionDlg.h"
#include "kvwin/user.h"

namespace zeva::gaebui {

namespace {
constexpr UINT kFormatLeft = 0xA24, kFormatRight = 0xA26, kFormatCentred = 1;
constexpr UINT kMaskNameCell = 0x40126, kMaskTipCell = 0x5014E, kMaskSourceCell = 0x50106, kMaskPlainCell = 0x106;
constexpr int kInfoImage = 22, kTipLabelWidth = 150;

const wchar_t* const kTipHead =
    L"<table bgcolor=infobackground><tr><td width=auto><h2>%s</h2><br><hr color=green><br><table border=1>";
const wchar_t* const kTipRow =
    L"<tr><td width=100 bgcolor=buttonface>%s</td><td width=auto bgcolor=window>%s</td></tr>";
const wchar_t* const kTipTail = L"</table></td></tr></table>";
const wchar_t* const kSourceTip = L"<table bgcolor=infobackground><tr><td>%s</td></tr></table>";

bool ticked(const JnDbTreeItem& item) { return item.getStatus().isModified(JnDbExtCatalogDataStatus::kSelected); }

void writeCell(QzUiTreeGridCtrl& grid, int row, int col, UINT mask, UINT format, const CString& text, UINT state,
               int image, UINT editType, COLORREF colour = CLR_DEFAULT, const CString& tip = CString()) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = mask;
    cell.item.format = format;
    cell.item.text = text;
    cell.item.state = state;
    cell.item.image = image;
    cell.item.editType = editType;
    cell.item.fgColour = colour;
    cell.item.tipText = tip;
    cell.item.param = kTipLabelWidth;
    (void)grid.setItemData(&cell);
}
} // namespace

void resolveConflicts(JnDbMatToEquivalentMatsPairs& pairs) {
    if (pairs.empty()) return;
    JnUiGaebMaterialsColisionDlg dialog(nullptr);
    dialog.setConflicts(pairs);
    (void)dialog.DoModal();
    pairs.clear();
}

QzArray<int> nodeIndexPath(const QzUiTreeGridCtrl& grid, QzTreeGridNode* node) {
    QzArray<int> path;
    if (node == nullptr) return path;
    const QzArray<QzTreeGridNode*> parents = grid.getNodeParents(node);
    if (parents.GetSize() != node->level) return path;  // the chain broke above the node
    for (INT_PTR i = 0; i < parents.GetSize(); ++i) path.Add(parents[i]->indexInParent);
    path.Add(node->indexInParent);
    return path;
}

CString catalogueToolTip(const JnDbExtCatalogData& node, bool group, bool workPosition) {
    CString tip;
    tip.Format(kTipHead, static_cast<const wchar_t*>(node.getName()));
    auto addRow = [&tip](unsigned label, const CString& value) {
        CString row;
        row.Format(kTipRow, static_cast<const wchar_t*>(dbText(label)), static_cast<const wchar_t*>(value));
        tip += row;
    };
    if (group) {
        addRow(1013, node.getDescription());
    } else {
        addRow(1005, QzUiUtils::currencyToString(node.getPrice(), false));
        addRow(1010, node.getCurrency());
        addRow(1012, node.getQuantityUnit());
        addRow(1011, node.getFormula().IsEmpty() ? dbText(1030) : node.getFormula());
        CString din;
        din.Format(L"%d", node.getDINCode());
        addRow(1029, din);
        const wchar_t* state = JnDbExtCatalogData::getStateName(node.getState());
        addRow(1001, CString(state != nullptr ? state : L""));
        if (workPosition) {
            CString path, source;
            (void)node.formatWPPath(path, source);
            addRow(1016, path);
        }
        addRow(1015, node.getUICode());
        addRow(1013, node.getDescription());
    }
    tip += kTipTail;
    return tip;
}

COLORREF ObjectTreeScheme::materialColour(const JnDbTreeItem& material) {
    const JnDbExtCatalogDataStatus& status = material.getStatus();
    if (status.isModified(JnDbExtCatalogDataStatus::kRemove)) return RGB(192, 192, 192);
    return status.isModified(JnDbExtCatalogDataStatus::kApplied) ? RGB(255, 0, 0) : RGB(0, 0, 255);
}

void ObjectTreeScheme::fill(QzUiTreeGridCtrl& grid, const Resolve& resolve) const {
    int n = grid.nodeCount();
    if (n == 0) {
        (void)grid.expandTreeNode(-1, false);
        n = grid.nodeCount();
    }
    (void)grid.setFixedRowCount(1);
    (void)grid.setRowCount(n + 1, true);
    (void)grid.setFixedColumnCount(1);
    grid.setFixedColumn3D(false);
    (void)grid.setColumnCount(4, true);

    const CString titles[4] = {text(5273), text(5335), dbText(1016), dbText(1015)};
    for (int col = 0; col < 4; ++col) writeCell(grid, 0, col, QzUiGridCtrl::maskText | QzUiGridCtrl::maskFormat, 0,
                                                titles[col], 0, -1, 0);

    const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    for (int i = 0; i < n; ++i) {
        QzTreeGridNode* node = grid.node(i);
        if (node == nullptr) continue;
        const int row = grid.fixedRows() + i;
        const ObjectTreeItem found = resolve(node);
        const bool tickable = node->level >= mTickLevel;
        const bool material = node->level == mMaterialLevel && found.material != nullptr;
        UINT state = QzUiGridCtrl::cellNoCheckBox;
        if (tickable) state = found.item != nullptr && ticked(*found.item) ? QzUiGridCtrl::cellChecked : 0u;
        const COLORREF colour = material ? materialColour(*found.material) : windowText;
        writeCell(grid, row, 0, kMaskNameCell, kFormatLeft, found.name != nullptr ? *found.name : CString(), state, -1,
                  QzUiGridCtrl::editTreeItem, colour);
        if (material) {
            const JnDbExtCatalogData& m = *found.material;
            writeCell(grid, row, 1, kMaskTipCell, kFormatCentred, L" ", state | QzUiGridCtrl::cellHasTip, kInfoImage,
                      QzUiGridCtrl::editNone, CLR_DEFAULT, catalogueToolTip(m, false, true));
            CString path, source, sourceTip;
            (void)m.formatWPPath(path, source);
            sourceTip.Format(kSourceTip, static_cast<const wchar_t*>(path));
            writeCell(grid, row, 2, kMaskSourceCell, kFormatLeft, source, QzUiGridCtrl::cellHasTip, -1,
                      QzUiGridCtrl::editNone, CLR_DEFAULT, sourceTip);
            writeCell(grid, row, 3, kMaskPlainCell, kFormatRight, m.getUICode(), 0, -1, QzUiGridCtrl::editNone);
        } else {
            writeCell(grid, row, 1, kMaskTipCell, kFormatCentred, L" ", state, -1, QzUiGridCtrl::editNone);
            writeCell(grid, row, 2, kMaskPlainCell, kFormatLeft, CString(), 0, -1, QzUiGridCtrl::editNone);
            writeCell(grid, row, 3, kMaskPlainCell, kFormatRight, CString(), 0, -1, QzUiGridCtrl::editNone);
        }
    }
}

bool ObjectTreeScheme::read(QzUiTreeGridCtrl& grid, const Resolve& resolve) const {
    const QzCellID cell = grid.currentCell();
    if (cell.row <= 0 || cell.col != 0) return true;
    QzCellData data;
    data.cell = cell;
    data.mask = QzUiGridCtrl::maskStateMerge;
    if (!grid.getItemData(&data)) return false;
    const bool on = (data.item.state & QzUiGridCtrl::cellChecked) != 0;
    QzArray<int> rows;
    (void)grid.getSelectedRows(rows, true);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        QzTreeGridNode* node = grid.node(rows[i]);
        if (node == nullptr || node->level < mTickLevel || node->level > mMaterialLevel) continue;
        const ObjectTreeItem found = resolve(node);
        if (found.item != nullptr) found.item->setStatus(JnDbExtCatalogDataStatus::kSelected, on, false);
    }
    return true;
}

void ObjectTreeScheme::expandTicked(QzUiTreeGridCtrl& grid, QzArray<int>& remembered, const Resolve& resolve) const {
    remembered.RemoveAll();
    int n = grid.nodeCount();
    for (int i = 0; i < n; ++i) {
        QzTreeGridNode* node = grid.node(i);
        if (node == nullptr || node->level >= mMaterialLevel) continue;
        const ObjectTreeItem found = resolve(node);
        if (found.item == nullptr) continue;
        if (node->level < mTickLevel) {
            if (found.item->getSelectedChildNumber() > 0) {
                remembered.Add(i);
                const int inserted = grid.expandTreeNode(i, false);
                if (inserted > 0) n += inserted;
            }
        } else if (ticked(*found.item)) {
            remembered.Add(i);
        }
    }
}

void ObjectTreeScheme::reexpand(QzUiTreeGridCtrl& grid, const QzArray<int>& remembered) {
    for (INT_PTR i = remembered.GetSize() - 1; i >= 0; --i) (void)grid.expandTreeNode(remembered[i], false);
}

} // namespace zeva::gaebui
