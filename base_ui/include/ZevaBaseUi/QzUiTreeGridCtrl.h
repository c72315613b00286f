#pragma once
/// \file A grid whose rows form an outline: tree cells draw indentation,
/// connecting lines, a plus or minus box, an optional image and check box and
/// the text. The control keeps only the shape of the outline (one node per
/// data row); a derived grid supplies the child counts and fills the rows in
/// afterExpandCollapseTreeItem.
#include <functional>
#include <vector>

#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "mfcx/gdi.h"

/// One node of the outline; created and deleted only by the control.
struct KV_EXPORT QzTreeGridNode {
    int level = -1;                   // 0 top level, -1 only in the temporary root
    int indexInParent = -1;           // position among the parent's children
    int isLast = 0;                   // 1 for the last child of its parent
    int state = 0;                    // 0 leaf, 1 collapsed with children, 2 expanded
    QzTreeGridNode* parent = nullptr; // not owned

    /// Same level and index and, when both have a parent, equal parents.
    bool operator==(const QzTreeGridNode& other) const;
};

class KV_EXPORT QzUiTreeGridCtrl : public QzUiGridCtrl {
    DECLARE_DYNCREATE(QzUiTreeGridCtrl)
public:
    // Hook actions.
    enum TreeAction : unsigned {
        actionExpand = 1,
        actionCollapse = 2,
        actionExpandAll = 3,
        actionCollapseAll = 4,
        actionExpandSelected = 5,
        actionCollapseSelected = 6,
    };
    // Context-menu commands.
    enum TreeCommand : UINT { cmdExpandSel = 8, cmdCollapseSel = 9, cmdExpandAll = 10, cmdCollapseAll = 11 };
    // Images of the grid's list.
    static constexpr int kImageUnchecked = 18, kImageChecked = 19, kImageCollapsed = 20, kImageExpanded = 21;
    static constexpr int kIndent = 16;

    QzUiTreeGridCtrl();
    QzUiTreeGridCtrl(const CString& resourceModule, int rows, int columns, int fixedRows, int fixedColumns,
                     const CString& defaultColumnWidths, bool buttonKeepsText);
    ~QzUiTreeGridCtrl() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void setRowCount(int count, bool redraw = true) override;
    void setColumnCount(int count, bool redraw = true) override;
    bool setFixedRowCount(int count) override;
    bool setFixedColumnCount(int count) override;
    bool setItemState(const QzCellID& cell, UINT state) override;
    void beginInPlaceEdit(const QzCellID& cell, UINT key) override;
    void drawGrid(CDC* dc) override;
    bool drawFixedCell(CDC* dc, const QzCellID& cell, CRect rect, bool eraseBkgnd) override;
    bool drawCell(CDC* dc, const QzCellID& cell, CRect rect, bool eraseBkgnd) override;
    bool redrawCell(const QzCellID& cell, CDC* dc = nullptr) override;
    CSize textExtent(const CString& text, bool bold = false) override;
    CSize cellExtent(const QzCellID& cell, CDC* dc) override;
    bool getTextRect(const QzCellID& cell, RECT* rect) const override;
    void select(const QzCellID& cell) override;
    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override;

    /// A veto: false stops the change before anything moved.
    virtual bool beforeExpandCollapseTreeItem(const QzCellID& cell, unsigned action);
    /// Called after nodes changed; `restoring` is true while saved states are
    /// being re-applied (more changes follow). False stops the operation.
    virtual bool afterExpandCollapseTreeItem(const QzCellID& cell, unsigned action, bool restoring);
    virtual void clearTree(bool clearSaved, bool redraw);
    /// Copies the expanded nodes, in display order; 1.
    virtual int saveNodeState();
    /// Re-expands the saved nodes found at the same level and sibling position;
    /// 0 when a hook stopped it, else 1.
    virtual int restoreNodeState();
    /// Rebuilds the outline keeping the expanded nodes; 1.
    virtual int updateTree(bool redraw);
    /// Node indexes of the selected rows (and of the current cell when asked),
    /// ascending without repeats; 1.
    virtual int getSelectedRows(QzArray<int>& rows, bool includeCurrent);

protected:
    virtual bool drawCellTreeItem(CDC* dc, const QzCellID& cell, CRect rect, bool eraseBkgnd);

public:
    /// The expanded nodes as (level, index) pairs in the integer-array value
    /// "NodeState-<id>" below the key.
    virtual void saveTreeNodeStateToReg(unsigned id, const CString& key);
    /// Rebuilds the top level and re-expands the stored nodes; a value that
    /// cannot be read leaves the top level, pairs that match no node are skipped
    /// and a trailing single element is ignored.
    virtual void restoreTreeNodeStateFromReg(unsigned id, const CString& key);
    virtual bool isMenuExpandCollapse() { return mMenuExpandCollapse; }
    virtual void setMenuExpandCollapse(bool on) { mMenuExpandCollapse = on; }
    virtual bool expandAll();
    virtual bool collapseAll();
    virtual bool expandSelected();
    virtual bool collapseSelected();
    virtual bool canExpand();
    virtual bool canCollapse();
    virtual bool canExpandSel();
    virtual bool canCollapseSel();
    /// Top-level ancestor first, parent last; empty for a top-level node, null
    /// or a chain that breaks above level 0.
    virtual QzArray<QzTreeGridNode*> getNodeParents(QzTreeGridNode* node) const;

protected:
    /// How many children a node has (the temporary root: the top-level count).
    virtual unsigned getTreeNodeChildCount(QzTreeGridNode* node);

public:
    /// Inserts the node's children after it (index -1: rebuilds the top level);
    /// the rows inserted, 0 for an expanded node, -1 for an index outside the
    /// list. Calls no hook and leaves the row count.
    int expandTreeNode(int index, bool recursive);
    /// Visits the nodes in display order, children inserted on the way
    /// included, and expands one level each node for which `wanted(index, node)`
    /// holds; the index is the node's place in the list that results. The same
    /// outline as calling expandTreeNode(index, false) node by node while
    /// walking forward, built in one pass, so many expansions cost linear time.
    /// The rows inserted; calls no hook and leaves the row count.
    int expandNodesWhere(const std::function<bool(int, QzTreeGridNode*)>& wanted);
    /// Removes the deeper nodes that follow; how many, -1 for an index outside
    /// the list or a node that is not expanded.
    int collapseTreeNode(int index, bool unused = false);
    /// First node equal to `node`; -1 when none or null.
    int findNode(const QzTreeGridNode* node) const;
    /// First node from `start` with the same level and index (parents ignored).
    int findNode(const QzTreeGridNode* node, int start) const;
    bool createTreeItemCtrl(const QzCellID& cell, UINT key) { return false; }
    void getTreeItemData() const {}

    int nodeCount() const { return static_cast<int>(mNodes.GetSize()); }
    QzTreeGridNode* node(int index) const;
    /// The node of a grid row; null for fixed rows and rows without a node.
    QzTreeGridNode* nodeOfRow(int row) const { return node(row - fixedRows()); }
    int savedNodeCount() const { return static_cast<int>(mSavedNodes.GetSize()); }

    /// The plus or minus box of a tree cell at `level` (bounds inclusive).
    static CRect boxRect(const CRect& cell, int cellHeight, int level);
    /// The check box: behind the plus box, and behind the cell's image if any.
    static CRect checkBoxRect(const CRect& cell, int cellHeight, int level, bool hasImage);

    void OnExpandSel() { expandSelected(); }
    void OnCollapseSel() { collapseSelected(); }
    void OnExpandAll() { expandAll(); }
    void OnCollapseAll() { collapseAll(); }
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnContextMenu(CWnd* window, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void deleteNodes(QzArray<QzTreeGridNode*>& list);
    // Nodes of the outline come from the spare nodes that collapses left, so that
    // collapsing and expanding again costs no allocation per node; the spares go
    // with clearTree(true, ...) and the control.
    QzTreeGridNode* newNode();
    void releaseNode(QzTreeGridNode* node);
    void deleteSpareNodes();
    void insertChildren(int index, QzTreeGridNode* parent, unsigned count);
    bool treeCellHit(const QzCellID& cell, CPoint point);

    QzArray<QzTreeGridNode*> mNodes;
    QzArray<QzTreeGridNode*> mSavedNodes;
    std::vector<QzTreeGridNode*> mSpareNodes;
    CPen mTreePen;
    bool mMenuExpandCollapse = true;
};
