/// \file The tree grid: an outline over the grid's data rows, expanded and
/// collapsed by box clicks, menu commands and saved node states.
#include "ZevaBaseUi/QzUiTreeGridCtrl.h"

#include <algorithm>
#include <vector>

#include "QzUiGridInternal.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiResources.h"

namespace {

enum : unsigned {
    kTextExpandAll = 10655,
    kTextCollapseAll = 10656,
    kTextExpandSelected = 10663,
    kTextCollapseSelected = 10664,
};

// Shows the wait cursor for the life of the object.
class TreeWaitCursor {
public:
    TreeWaitCursor() : mOld(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~TreeWaitCursor() { ::SetCursor(mOld); }
    TreeWaitCursor(const TreeWaitCursor&) = delete;
    TreeWaitCursor& operator=(const TreeWaitCursor&) = delete;

private:
    HCURSOR mOld;
};

bool treeImageSize(CImageList* list, int image, CSize& size) {
    if (!list || image < 0 || image >= list->GetImageCount()) return false;
    BITMAP info{};
    if (!::GetObjectW(list->image(image), sizeof(info), &info)) return false;
    size = CSize(info.bmWidth, info.bmHeight);
    return true;
}

CString treeNodeStateName(unsigned id) {
    CString name;
    name.Format(L"NodeState-%d", static_cast<int>(id));
    return name;
}

} // namespace

bool QzTreeGridNode::operator==(const QzTreeGridNode& other) const {
    if (level != other.level || indexInParent != other.indexInParent) return false;
    if (parent && other.parent) return *parent == *other.parent;
    return true;
}

IMPLEMENT_DYNCREATE(QzUiTreeGridCtrl, QzUiGridCtrl)

BEGIN_MESSAGE_MAP(QzUiTreeGridCtrl, QzUiGridCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(QzUiTreeGridCtrl::cmdExpandSel, OnExpandSel)
ON_COMMAND(QzUiTreeGridCtrl::cmdCollapseSel, OnCollapseSel)
ON_COMMAND(QzUiTreeGridCtrl::cmdExpandAll, OnExpandAll)
ON_COMMAND(QzUiTreeGridCtrl::cmdCollapseAll, OnCollapseAll)
END_MESSAGE_MAP()

QzUiTreeGridCtrl::QzUiTreeGridCtrl() : QzUiTreeGridCtrl(CString(), 0, 0, 0, 0, CString(), true) {}

QzUiTreeGridCtrl::QzUiTreeGridCtrl(const CString& resourceModule, int rows, int columns, int fixedRows,
                                   int fixedColumns, const CString& defaultColumnWidths, bool buttonKeepsText)
    : QzUiGridCtrl(resourceModule, rows, columns, fixedRows, fixedColumns, defaultColumnWidths, buttonKeepsText) {
    mTreePen.CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
}

QzUiTreeGridCtrl::~QzUiTreeGridCtrl() {
    clearTree(true, true);
    deleteSpareNodes();
    mTreePen.DeleteObject();
}

// ---- the outline

QzTreeGridNode* QzUiTreeGridCtrl::node(int index) const {
    return index >= 0 && index < nodeCount() ? mNodes[index] : nullptr;
}

void QzUiTreeGridCtrl::deleteNodes(QzArray<QzTreeGridNode*>& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
    list.RemoveAll();
}

QzTreeGridNode* QzUiTreeGridCtrl::newNode() {
    if (mSpareNodes.empty()) return new QzTreeGridNode;
    QzTreeGridNode* made = mSpareNodes.back();
    mSpareNodes.pop_back();
    *made = QzTreeGridNode();
    return made;
}

void QzUiTreeGridCtrl::releaseNode(QzTreeGridNode* gone) {
    if (gone) mSpareNodes.push_back(gone);
}

void QzUiTreeGridCtrl::deleteSpareNodes() {
    for (QzTreeGridNode* spare : mSpareNodes) delete spare;
    mSpareNodes.clear();
    mSpareNodes.shrink_to_fit();
}

unsigned QzUiTreeGridCtrl::getTreeNodeChildCount(QzTreeGridNode*) { return 0; }

void QzUiTreeGridCtrl::insertChildren(int index, QzTreeGridNode* parent, unsigned count) {
    if (count == 0) return;
    QzArray<QzTreeGridNode*> children;
    children.resizeExactly(static_cast<INT_PTR>(count));
    for (unsigned i = 0; i < count; ++i) {
        QzTreeGridNode* child = newNode();
        child->level = parent ? parent->level + 1 : 0;
        child->indexInParent = static_cast<int>(i);
        child->isLast = i + 1 == count ? 1 : 0;
        child->parent = parent;
        children[static_cast<INT_PTR>(i)] = child;
    }
    // One shift of the tail for all children, not one per child.
    mNodes.InsertAt(index, &children);
}

int QzUiTreeGridCtrl::expandTreeNode(int index, bool recursive) {
    if (index >= nodeCount()) return -1;
    if (index < 0) {
        clearTree(false, true);
        QzTreeGridNode root;
        root.indexInParent = 0;
        insertChildren(0, nullptr, getTreeNodeChildCount(&root));
        return 0;
    }
    QzTreeGridNode* current = mNodes[index];
    if (!current) return -1;
    int inserted = 0;
    if (current->state != 2) {
        const unsigned count = getTreeNodeChildCount(current);
        current->state = count >= 1 ? 2 : 0;
        insertChildren(index + 1, current, count);
        inserted = static_cast<int>(count);
    }
    if (recursive) {
        // Each child follows the previous child and the rows its expansion added.
        int position = index + 1;
        int added = 0;
        while (position < nodeCount() && mNodes[position]->parent == current) {
            const int result = expandTreeNode(position, true);
            const int grown = result > 0 ? result : 0;
            added += grown;
            position += 1 + grown;
            // Deeper rows already open below a child are skipped as well.
            while (position < nodeCount() && mNodes[position]->level > current->level + 1) ++position;
        }
        inserted += added;
    }
    return inserted;
}

int QzUiTreeGridCtrl::expandNodesWhere(const std::function<bool(int, QzTreeGridNode*)>& wanted) {
    // Expanding in place shifts the tail of the list once per node; the list
    // is rebuilt instead, each node followed by its old or new children.
    QzArray<QzTreeGridNode*> result;
    result.SetSize(0, std::max<INT_PTR>(mNodes.GetSize(), 64));
    std::vector<QzTreeGridNode*> pending;
    for (INT_PTR i = mNodes.GetSize(); i-- > 0;) pending.push_back(mNodes[i]);
    int inserted = 0;
    while (!pending.empty()) {
        QzTreeGridNode* at = pending.back();
        pending.pop_back();
        const int index = static_cast<int>(result.GetSize());
        result.Add(at);
        // Asked also of an open node, whose children follow it already.
        if (!wanted(index, at) || at->state == 2) continue;
        const unsigned count = getTreeNodeChildCount(at);
        at->state = count >= 1 ? 2 : 0;
        for (unsigned i = count; i-- > 0;) {
            QzTreeGridNode* child = newNode();
            child->level = at->level + 1;
            child->indexInParent = static_cast<int>(i);
            child->isLast = i + 1 == count ? 1 : 0;
            child->parent = at;
            pending.push_back(child);
        }
        inserted += static_cast<int>(count);
    }
    mNodes = std::move(result);
    return inserted;
}

int QzUiTreeGridCtrl::collapseTreeNode(int index, bool) {
    if (index < 0 || index >= nodeCount()) return -1;
    QzTreeGridNode* current = mNodes[index];
    if (!current || current->state != 2) return -1;
    current->state = getTreeNodeChildCount(current) >= 1 ? 1 : 0;
    int end = index + 1;
    while (end < nodeCount() && mNodes[end]->level > current->level) ++end;
    for (int i = index + 1; i < end; ++i) releaseNode(mNodes[i]);
    if (end > index + 1) mNodes.RemoveAt(index + 1, end - index - 1);
    return end - index - 1;
}

int QzUiTreeGridCtrl::findNode(const QzTreeGridNode* wanted) const {
    if (!wanted) return -1;
    for (int i = 0; i < nodeCount(); ++i)
        if (mNodes[i] && *mNodes[i] == *wanted) return i;
    return -1;
}

int QzUiTreeGridCtrl::findNode(const QzTreeGridNode* wanted, int start) const {
    if (!wanted) return -1;
    for (int i = std::max(start, 0); i < nodeCount(); ++i)
        if (mNodes[i] && mNodes[i]->level == wanted->level && mNodes[i]->indexInParent == wanted->indexInParent)
            return i;
    return -1;
}

QzArray<QzTreeGridNode*> QzUiTreeGridCtrl::getNodeParents(QzTreeGridNode* wanted) const {
    QzArray<QzTreeGridNode*> chain;
    if (!wanted) return chain;
    std::vector<QzTreeGridNode*> upwards;
    for (QzTreeGridNode* at = wanted; at->level > 0;) {
        at = at->parent;
        if (!at) return chain; // broken chain
        upwards.push_back(at);
    }
    for (auto it = upwards.rbegin(); it != upwards.rend(); ++it) chain.Add(*it);
    return chain;
}

bool QzUiTreeGridCtrl::beforeExpandCollapseTreeItem(const QzCellID&, unsigned) { return true; }
bool QzUiTreeGridCtrl::afterExpandCollapseTreeItem(const QzCellID&, unsigned, bool) { return true; }

void QzUiTreeGridCtrl::clearTree(bool clearSaved, bool redraw) {
    setRowCount(fixedRows(), redraw);
    for (INT_PTR i = 0; i < mNodes.GetSize(); ++i) releaseNode(mNodes[i]);
    mNodes.RemoveAll();
    if (clearSaved) {
        deleteNodes(mSavedNodes);
        deleteSpareNodes();
    }
    setIsModified(true);
}

int QzUiTreeGridCtrl::saveNodeState() {
    deleteNodes(mSavedNodes);
    for (int i = 0; i < nodeCount(); ++i)
        if (mNodes[i]->state == 2) mSavedNodes.Add(new QzTreeGridNode(*mNodes[i]));
    return 1;
}

int QzUiTreeGridCtrl::restoreNodeState() {
    if (mNodes.IsEmpty()) {
        expandTreeNode(-1, false);
        if (!afterExpandCollapseTreeItem(QzCellID(fixedRows() - 1, -1), actionExpand, true)) return 0;
    }
    int start = 0;
    for (INT_PTR i = 0; i < mSavedNodes.GetSize(); ++i) {
        const int found = findNode(mSavedNodes[i], start);
        if (found < 0) continue;
        start = found;
        expandTreeNode(found, false);
        if (!afterExpandCollapseTreeItem(QzCellID(fixedRows() + found, 0), actionExpand, true)) return 0;
    }
    return 1;
}

int QzUiTreeGridCtrl::updateTree(bool redraw) {
    TreeWaitCursor wait;
    saveNodeState();
    clearTree(false, redraw);
    restoreNodeState();
    return 1;
}

int QzUiTreeGridCtrl::getSelectedRows(QzArray<int>& rows, bool includeCurrent) {
    rows.RemoveAll();
    if (includeCurrent && currentCell().isValid() && isValid(currentCell())) rows.Add(currentCell().row - fixedRows());
    for (const auto& entry : selectedCellMap()) {
        const int index = entry.second.row - fixedRows();
        if (index >= 0 && !rows.contains(index)) rows.Add(index);
    }
    std::sort(rows.GetData(), rows.GetData() + rows.GetSize());
    return 1;
}

// ---- whole-tree operations

bool QzUiTreeGridCtrl::expandAll() {
    TreeWaitCursor wait;
    const QzCellID none(-1, -1);
    if (!beforeExpandCollapseTreeItem(none, actionExpandAll)) return false;
    // Every node opened in display order, the list rebuilt in one pass.
    (void)expandNodesWhere([](int, QzTreeGridNode*) { return true; });
    resetScrollBars();
    return afterExpandCollapseTreeItem(none, actionExpandAll, false);
}

bool QzUiTreeGridCtrl::collapseAll() {
    TreeWaitCursor wait;
    const QzCellID none(-1, -1);
    if (!beforeExpandCollapseTreeItem(none, actionCollapseAll)) return false;
    // Collapsing from the top keeps only the top level; done in one pass.
    QzArray<QzTreeGridNode*> kept;
    kept.SetSize(0, 64);
    for (int i = 0; i < nodeCount(); ++i) {
        QzTreeGridNode* at = mNodes[i];
        if (at->level == 0) {
            if (at->state == 2) at->state = getTreeNodeChildCount(at) >= 1 ? 1 : 0;
            kept.Add(at);
        } else {
            releaseNode(at);
        }
    }
    mNodes = std::move(kept);
    resetScrollBars();
    setRowCount(nodeCount() + fixedRows(), true);
    return afterExpandCollapseTreeItem(none, actionCollapseAll, false);
}

bool QzUiTreeGridCtrl::expandSelected() {
    TreeWaitCursor wait;
    const QzCellID none(-1, -1);
    if (!beforeExpandCollapseTreeItem(none, actionExpandSelected)) return false;
    QzArray<int> rows;
    getSelectedRows(rows, false);
    int shift = 0;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const int index = rows[i] + shift;
        if (index < 0 || index >= nodeCount()) continue;
        const int inserted = expandTreeNode(index, true);
        if (inserted > 0) shift += inserted;
    }
    resetScrollBars();
    resetSelectedRange();
    clearSelectedCells();
    return afterExpandCollapseTreeItem(none, actionExpandSelected, false);
}

bool QzUiTreeGridCtrl::collapseSelected() {
    TreeWaitCursor wait;
    const QzCellID none(-1, -1);
    if (!beforeExpandCollapseTreeItem(none, actionCollapseSelected)) return false;
    QzArray<int> rows;
    getSelectedRows(rows, false);
    for (INT_PTR i = rows.GetSize(); i-- > 0;)
        if (rows[i] >= 0 && rows[i] < nodeCount()) collapseTreeNode(rows[i]);
    resetScrollBars();
    resetSelectedRange();
    clearSelectedCells();
    setRowCount(nodeCount() + fixedRows(), true);
    return afterExpandCollapseTreeItem(none, actionCollapseSelected, false);
}

bool QzUiTreeGridCtrl::canExpand() {
    for (int i = 0; i < nodeCount(); ++i)
        if (mNodes[i]->state != 2 && getTreeNodeChildCount(mNodes[i]) > 0) return true;
    return false;
}

bool QzUiTreeGridCtrl::canCollapse() {
    for (int i = 0; i < nodeCount(); ++i)
        if (mNodes[i]->state == 2) return true;
    return false;
}

bool QzUiTreeGridCtrl::canExpandSel() {
    QzArray<int> rows;
    getSelectedRows(rows, false);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        QzTreeGridNode* at = node(rows[i]);
        if (at && at->state != 2 && getTreeNodeChildCount(at) > 0) return true;
    }
    return false;
}

bool QzUiTreeGridCtrl::canCollapseSel() {
    QzArray<int> rows;
    getSelectedRows(rows, false);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        QzTreeGridNode* at = node(rows[i]);
        if (at && at->state == 2) return true;
    }
    return false;
}

// ---- registry

void QzUiTreeGridCtrl::saveTreeNodeStateToReg(unsigned id, const CString& key) {
    QzRegistry_ registry(key, KvDb::kForWrite, CString(), false);
    saveNodeState();
    KvArray<int> pairs;
    for (INT_PTR i = 0; i < mSavedNodes.GetSize(); ++i) {
        pairs.append(mSavedNodes[i]->level);
        pairs.append(mSavedNodes[i]->indexInParent);
    }
    zeva::remembered(registry.setIntArray(treeNodeStateName(id).GetString(), pairs));
}

void QzUiTreeGridCtrl::restoreTreeNodeStateFromReg(unsigned id, const CString& key) {
    clearTree(true, true);
    expandTreeNode(-1, false);
    if (!afterExpandCollapseTreeItem(QzCellID(fixedRows() - 1, -1), actionExpand, true)) return;
    QzRegistry_ registry(key, KvDb::kForWrite, CString(), false);
    KvArray<int> pairs;
    if (!registry.getIntArray(treeNodeStateName(id).GetString(), pairs)) return;
    int start = 0;
    for (int i = 0; i + 1 < pairs.length(); i += 2) {
        QzTreeGridNode wanted;
        wanted.level = pairs[i];
        wanted.indexInParent = pairs[i + 1];
        const int found = findNode(&wanted, start);
        if (found < 0) continue;
        start = found;
        expandTreeNode(found, false);
        if (!afterExpandCollapseTreeItem(QzCellID(fixedRows() + found, 0), actionExpand, true)) return;
    }
}

// ---- grid overrides

BOOL QzUiTreeGridCtrl::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_RBUTTONDOWN && msg->hwnd == m_hWnd && IsWindowVisible()) {
        CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        ClientToScreen(&point);
        OnContextMenu(this, point);
    }
    return QzUiGridCtrl::PreTranslateMessage(msg);
}

void QzUiTreeGridCtrl::setRowCount(int count, bool redraw) {
    // A current cell in a removed row is let go first, so that the grid never
    // touches the removed cell.
    if (count >= 0 && count < rows() && currentCell().row >= count) setCurrentCell(QzCellID());
    QzUiGridCtrl::setRowCount(count, redraw);
}

void QzUiTreeGridCtrl::setColumnCount(int count, bool redraw) { QzUiGridCtrl::setColumnCount(count, redraw); }
bool QzUiTreeGridCtrl::setFixedRowCount(int count) { return QzUiGridCtrl::setFixedRowCount(count); }
bool QzUiTreeGridCtrl::setFixedColumnCount(int count) { return QzUiGridCtrl::setFixedColumnCount(count); }
bool QzUiTreeGridCtrl::setItemState(const QzCellID& cell, UINT state) {
    return QzUiGridCtrl::setItemState(cell, state);
}
void QzUiTreeGridCtrl::drawGrid(CDC* dc) { QzUiGridCtrl::drawGrid(dc); }
bool QzUiTreeGridCtrl::redrawCell(const QzCellID& cell, CDC* dc) { return QzUiGridCtrl::redrawCell(cell, dc); }
CSize QzUiTreeGridCtrl::textExtent(const CString& text, bool bold) { return QzUiGridCtrl::textExtent(text, bold); }
bool QzUiTreeGridCtrl::getTextRect(const QzCellID& cell, RECT* rect) const {
    return QzUiGridCtrl::getTextRect(cell, rect);
}
bool QzUiTreeGridCtrl::afterEndInPlaceEdit(const QzCellID&, UINT) { return true; }

void QzUiTreeGridCtrl::beginInPlaceEdit(const QzCellID& cell, UINT key) {
    if (isValid(cell) && itemEditType(cell) == editTreeItem) {
        // Tree cells have no editor; the owner still hears that an edit began.
        CRect rect;
        ensureVisible(cell);
        if (!isCellEditable(cell) || !isCellVisible(cell) || !getCellRect(cell, &rect)) return;
        sendMessageToParent(cell, static_cast<int>(LVN_BEGINLABELEDITW));
        createTreeItemCtrl(cell, key);
        return;
    }
    QzUiGridCtrl::beginInPlaceEdit(cell, key);
}

void QzUiTreeGridCtrl::select(const QzCellID& cell) {
    if (!isSelectable() || !isValid(cell)) return;
    const QzCellID anchor = selectionStartCell();
    const int lo = std::min(anchor.row, cell.row), hi = std::max(anchor.row, cell.row);
    const int left = std::min(anchor.col, cell.col), right = std::max(anchor.col, cell.col);
    const bool fixedRow = cell.row < fixedRows(), fixedCol = cell.col < fixedColumns();
    if (canMultiCellRange()) {
        if ((mouseMode() == 7 && !fixedRow) ||
            (mouseMode() == 9 && !fixedRow && !fixedCol && !selectedMultiCellRange().containsRow(cell.row)))
            setSelectedMultiCellRange(lo, hi, false);
        return;
    }
    // Whole rows over all columns: a tree's rows are its nodes.
    if (mouseMode() == 7) setSelectedRange(lo, 0, hi, columns() - 1, false);
    if (mouseMode() == 8 && !fixedCol) setSelectedRange(fixedRows(), left, rows() - 1, right, false);
    if (mouseMode() == 9 && !fixedRow && !fixedCol) setSelectedRange(lo, left, hi, right, false);
}

CSize QzUiTreeGridCtrl::cellExtent(const QzCellID& cell, CDC* dc) {
    CSize extent = QzUiGridCtrl::cellExtent(cell, dc);
    if (cell.row > 0 && isValid(cell) && itemEditType(cell) == editTreeItem) {
        if (QzTreeGridNode* at = nodeOfRow(cell.row)) {
            extent.cx += at->level * kIndent + 18;
            if (itemImage(cell) >= 0) extent.cx += kIndent;
            if (!(itemState(cell) & cellNoCheckBox)) extent.cx += kIndent;
        }
    }
    return extent;
}

// ---- mouse

CRect QzUiTreeGridCtrl::boxRect(const CRect& cell, int cellHeight, int level) {
    const int left = cell.left + level * kIndent + 2;
    const int top = cell.top + (cellHeight - 15) / 2;
    return CRect(left, top, left + 16, top + 16);
}

CRect QzUiTreeGridCtrl::checkBoxRect(const CRect& cell, int cellHeight, int level, bool hasImage) {
    const int left = cell.left + level * kIndent + 18 + (hasImage ? kIndent : 0);
    const int top = cell.top + (cellHeight - 15) / 2;
    return CRect(left, top, left + 16, top + 16);
}

namespace {
bool treeInside(const CRect& r, CPoint p) { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; }
} // namespace

bool QzUiTreeGridCtrl::treeCellHit(const QzCellID& cell, CPoint point) {
    QzTreeGridNode* at = nodeOfRow(cell.row);
    CRect rect;
    if (!at || !getCellRect(cell, &rect)) return false;
    const int height = rowHeight(cell.row);
    bool handled = false;
    if (treeInside(boxRect(rect, height, at->level), point) && getTreeNodeChildCount(at) > 0) {
        handled = true;
        const int index = cell.row - fixedRows();
        TreeWaitCursor wait;
        if (at->state == 2) {
            if (!beforeExpandCollapseTreeItem(cell, actionCollapse)) return true;
            collapseTreeNode(index);
            resetScrollBars();
            if (!afterExpandCollapseTreeItem(cell, actionCollapse, false)) return true;
        } else {
            if (!beforeExpandCollapseTreeItem(cell, actionExpand)) return true;
            expandTreeNode(index, false);
            resetScrollBars();
            if (!afterExpandCollapseTreeItem(cell, actionExpand, false)) return true;
        }
        setRowCount(nodeCount() + fixedRows(), true);
        Invalidate();
    }
    // The row may have gone with a collapse above it; look again.
    if (!isValid(cell) || nodeOfRow(cell.row) != at) return handled;
    const UINT state = itemState(cell);
    if (!(state & cellNoCheckBox) && treeInside(checkBoxRect(rect, height, at->level, itemImage(cell) >= 0), point)) {
        handled = true;
        setItemState(cell, state ^ cellChecked);
        setCurrentCell(cell);
        setIsModified(true);
        if (!afterEndInPlaceEdit(currentCell(), 0)) return true;
        redrawCell(cell);
    }
    return handled;
}

void QzUiTreeGridCtrl::OnLButtonDown(UINT flags, CPoint point) {
    const QzCellID cell = cellFromPt(point);
    QzUiGridCtrl::OnLButtonDown(flags, point);
    if (isValid(cell) && !isCellFixed(cell) && itemEditType(cell) == editTreeItem) treeCellHit(cell, point);
}

void QzUiTreeGridCtrl::OnLButtonDblClk(UINT, CPoint point) {
    // Only auto-sizing; a tree never starts an edit on a double click.
    const QzCellID cell = cellFromPt(point);
    if (!isValid(cell)) return;
    POINT origin{};
    if (!getCellOrigin(cell, &origin)) return;
    if (mouseOverColumnResizeArea(point)) {
        int col = cell.col;
        if (point.x - origin.x <= 3) {
            if (col == topleftNonFixedCell().col) col = fixedColumns();
            col -= 1;
        }
        if (col >= 0) autoSizeColumn(col);
    } else if (mouseOverRowResizeArea(point)) {
        int row = cell.row;
        if (point.y - origin.y <= 3) {
            if (row == topleftNonFixedCell().row) row = fixedRows();
            row -= 1;
        }
        if (row >= 0) autoSizeRow(row);
    }
    Invalidate();
}

void QzUiTreeGridCtrl::OnContextMenu(CWnd*, CPoint point) {
    CMenu* menu = buildContextMenu();
    if (mMenuExpandCollapse) {
        if (!menu) {
            menu = new CMenu;
            menu->CreatePopupMenu();
            // Handed to the grid, which frees the last menu it built.
            replaceContextMenu(menu);
        } else if (menu->GetMenuItemCount() > 0) {
            menu->AppendMenu(MF_SEPARATOR);
        }
        const UINT greyed = MF_DISABLED | MF_GRAYED;
        menu->AppendMenu(MF_STRING | (canExpandSel() ? 0 : greyed), cmdExpandSel, zeva::ui::text(kTextExpandSelected));
        menu->AppendMenu(MF_STRING | (canCollapseSel() ? 0 : greyed), cmdCollapseSel,
                         zeva::ui::text(kTextCollapseSelected));
        menu->AppendMenu(MF_STRING | (canExpand() ? 0 : greyed), cmdExpandAll, zeva::ui::text(kTextExpandAll));
        menu->AppendMenu(MF_STRING | (canCollapse() ? 0 : greyed), cmdCollapseAll, zeva::ui::text(kTextCollapseAll));
        // A grid that adds its own commands tracks the menu itself.
        if (trackContextMenu()) menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
        return;
    }
    if (menu && trackContextMenu()) menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ---- drawing

bool QzUiTreeGridCtrl::drawFixedCell(CDC* dc, const QzCellID& cell, CRect rect, bool eraseBkgnd) {
    if (isValid(cell) && itemEditType(cell) == editTreeItem) return drawCellTreeItem(dc, cell, rect, eraseBkgnd);
    return QzUiGridCtrl::drawFixedCell(dc, cell, rect, eraseBkgnd);
}

bool QzUiTreeGridCtrl::drawCell(CDC* dc, const QzCellID& cell, CRect rect, bool eraseBkgnd) {
    if (isValid(cell) && itemEditType(cell) == editTreeItem) return drawCellTreeItem(dc, cell, rect, eraseBkgnd);
    return QzUiGridCtrl::drawCell(dc, cell, rect, eraseBkgnd);
}

bool QzUiTreeGridCtrl::drawCellTreeItem(CDC* dc, const QzCellID& cell, CRect rect, bool) {
    QzCellData data;
    data.cell = cell;
    data.mask = maskState | maskFormat | maskText | maskImage | maskBkColour | maskFgColour;
    if (!getItemData(&data)) return false;
    // Fixed cells are drawn without their state bits.
    const UINT state = isCellFixed(cell) ? 0 : data.item.state;
    COLORREF background, foreground, lines;
    if (state & cellSelected) {
        background = ::GetSysColor(COLOR_HIGHLIGHT);
        foreground = lines = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else {
        background = data.item.bkColour != CLR_DEFAULT ? data.item.bkColour : textBkColor();
        foreground = data.item.fgColour != CLR_DEFAULT ? data.item.fgColour : textColor();
        lines = ::GetSysColor(COLOR_BTNSHADOW);
    }
    const int saved = dc->SaveDC();
    mTreePen.DeleteObject();
    mTreePen.CreatePen(PS_SOLID, 1, lines);
    CPen* oldPen = dc->SelectObject(&mTreePen);
    CFont font;
    font.CreateFontIndirect(itemFont(cell));
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(rect, background);

    QzTreeGridNode* at = nodeOfRow(cell.row);
    if (!at) {
        dc->SelectObject(oldPen);
        dc->RestoreDC(saved);
        return false;
    }
    const int height = rect.Height();
    auto lineX = [&rect](int level) { return rect.left + level * kIndent + 10; };
    const QzArray<QzTreeGridNode*> parents = getNodeParents(at);
    for (INT_PTR i = 0; i < parents.GetSize(); ++i) {
        if (parents[i]->isLast) continue;
        dc->MoveTo(lineX(parents[i]->level), rect.top);
        dc->LineTo(lineX(parents[i]->level), rect.bottom);
    }
    const int x = lineX(at->level);
    const int middle = rect.top + height / 2;
    if (nodeCount() > 0 && at != mNodes[0]) {
        dc->MoveTo(x, rect.top);
        dc->LineTo(x, at->isLast ? middle : rect.bottom);
        dc->MoveTo(x, middle);
        dc->LineTo(x + 12, middle);
    } else if (!at->isLast) {
        dc->MoveTo(x, middle);
        dc->LineTo(x, rect.bottom);
    }

    CImageList* images = imageList();
    int offset = at->level * kIndent + 2;
    CSize size;
    if (getTreeNodeChildCount(at) > 0 && treeImageSize(images, kImageExpanded, size)) {
        const int image = at->state == 2 ? kImageExpanded : kImageCollapsed;
        images->Draw(dc, image, CPoint(rect.left + offset, rect.top + (height - size.cy + 1) / 2), 0);
        offset += size.cx + 1;
    } else {
        offset += kIndent;
    }
    if (treeImageSize(images, data.item.image, size)) {
        images->Draw(dc, data.item.image, CPoint(rect.left + offset, rect.top + (height - (size.cy + 1)) / 2), 0);
        offset += size.cx + 1;
    }
    if (!(state & cellNoCheckBox) || isCellFixed(cell)) {
        const int image = (state & cellChecked) ? kImageChecked : kImageUnchecked;
        if (treeImageSize(images, image, size)) {
            images->Draw(dc, image, CPoint(rect.left + offset, rect.top + (height - (size.cy + 1)) / 2), 0);
            offset += size.cx + 1;
        }
    }
    dc->SelectObject(oldPen);
    dc->SetTextColor(foreground);
    // A text too wide for the 4-pixel margins ends in "..." after the whole words that
    // fit, as list-view columns end: the host's text drawing shortens it.
    CRect textRect(rect.left + offset + 4, rect.top, rect.right - 4, rect.bottom);
    UINT format = data.item.format | DT_WORD_ELLIPSIS;
    if (!(format & DT_WORDBREAK)) format |= DT_SINGLELINE;
    dc->DrawText(data.item.text, textRect, format & ~static_cast<UINT>(DT_END_ELLIPSIS));
    dc->RestoreDC(saved);
    return true;
}
