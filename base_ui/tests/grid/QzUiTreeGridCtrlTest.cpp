// The tree grid: the outline's shape under expand and collapse, the whole-tree
// and selection commands, saved node states in memory and in the registry,
// box and check-box clicks and the context menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "GridTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiTreeGridCtrl.h"
#include "kvbase/strings.h"

using gridtest::GridFixture;

namespace {

// An outline given by child counts per path ("" the top level, "0" the first
// top-level node, "0.1" its second child ...). The after-hook refills the rows
// from the nodes as a real tree grid does.
class OutlineGrid : public QzUiTreeGridCtrl {
public:
    OutlineGrid() : QzUiTreeGridCtrl(CString(), 1, 2, 1, 0, CString(), true) {}
    std::map<std::string, unsigned> counts;
    std::vector<unsigned> actions;
    bool refuseBefore = false;

    std::string pathOf(QzTreeGridNode* n) const {
        if (!n || n->level < 0) return "";
        std::string path;
        const QzArray<QzTreeGridNode*> parents = getNodeParents(n);
        for (INT_PTR i = 0; i < parents.GetSize(); ++i) path += std::to_string(parents[i]->indexInParent) + ".";
        return path + std::to_string(n->indexInParent);
    }
    unsigned getTreeNodeChildCount(QzTreeGridNode* n) override {
        const auto it = counts.find(pathOf(n));
        return it == counts.end() ? 0 : it->second;
    }
    bool beforeExpandCollapseTreeItem(const QzCellID&, unsigned action) override {
        actions.push_back(action);
        return !refuseBefore;
    }
    bool afterExpandCollapseTreeItem(const QzCellID&, unsigned, bool restoring) override {
        if (!restoring) refill();
        return true;
    }
    void refill() {
        setRowCount(nodeCount() + fixedRows(), false);
        for (int i = 0; i < nodeCount(); ++i) {
            const QzCellID cell(fixedRows() + i, 0);
            setItemEditType(cell, editTreeItem);
            setItemText(cell, CString(pathOf(node(i)).c_str()));
            setItemState(cell, itemState(cell) | cellNoCheckBox);
        }
    }
    // The outline as paths, in display order.
    std::vector<std::string> shape() const {
        std::vector<std::string> out;
        for (int i = 0; i < nodeCount(); ++i) out.push_back(pathOf(node(i)));
        return out;
    }
    using QzUiTreeGridCtrl::getTreeNodeChildCount;
};

using Paths = std::vector<std::string>;

class TreeGridTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // Three top-level nodes; the first has two children, its first child two
        // grandchildren; the third has one child.
        mGrid.counts = {{"", 3}, {"0", 2}, {"0.0", 2}, {"2", 1}};
    }
    void top() {
        mGrid.expandTreeNode(-1, false);
        mGrid.refill();
    }
    OutlineGrid mGrid;
};

TEST_F(TreeGridTest, ExpandAndCollapseSingleNodes) {
    top();
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "1", "2"}));
    EXPECT_EQ(mGrid.expandTreeNode(0, false), 2);
    EXPECT_EQ(mGrid.expandTreeNode(0, false), 0) << "an expanded node gets no new children";
    EXPECT_EQ(mGrid.expandTreeNode(1, false), 2);
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "0.0", "0.0.0", "0.0.1", "0.1", "1", "2"}));
    EXPECT_EQ(mGrid.node(3)->isLast, 1);
    EXPECT_EQ(mGrid.node(2)->isLast, 0);

    // Collapsing removes grandchildren too and stops at the next sibling.
    EXPECT_EQ(mGrid.collapseTreeNode(0), 4);
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "1", "2"}));
    EXPECT_EQ(mGrid.node(0)->state, 1);
    EXPECT_EQ(mGrid.collapseTreeNode(0), -1) << "a collapsed node";
    EXPECT_EQ(mGrid.collapseTreeNode(7), -1);
    EXPECT_EQ(mGrid.expandTreeNode(3, false), -1);

    // A node without children ends in state 0 and adds nothing.
    EXPECT_EQ(mGrid.expandTreeNode(1, false), 0);
    EXPECT_EQ(mGrid.node(1)->state, 0);
    EXPECT_EQ(mGrid.collapseTreeNode(1), -1);

    EXPECT_EQ(mGrid.expandTreeNode(0, true), 4) << "recursive: children and grandchildren";
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "0.0", "0.0.0", "0.0.1", "0.1", "1", "2"}));
}

TEST_F(TreeGridTest, WholeTreeAndSelectedNodes) {
    top();
    ASSERT_TRUE(mGrid.expandAll());
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "0.0", "0.0.0", "0.0.1", "0.1", "1", "2", "2.0"}));
    EXPECT_EQ(mGrid.rows(), 9);
    EXPECT_FALSE(mGrid.canExpand());
    ASSERT_TRUE(mGrid.collapseAll());
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "1", "2"}));
    EXPECT_EQ(mGrid.rows(), 4);
    EXPECT_FALSE(mGrid.canCollapse());

    // Every selected row is expanded, recursively.
    QzArray<int> rows;
    mGrid.setSelectedRange(1, 0, 3, 1);
    mGrid.getSelectedRows(rows, false);
    EXPECT_EQ(rows.GetSize(), 3);
    ASSERT_TRUE(mGrid.expandSelected());
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "0.0", "0.0.0", "0.0.1", "0.1", "1", "2", "2.0"}));
    EXPECT_EQ(mGrid.selectedCount(), 0) << "the selection is reset";

    mGrid.setSelectedRange(1, 0, 2, 1);
    ASSERT_TRUE(mGrid.collapseSelected());
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "1", "2", "2.0"}));

    mGrid.refuseBefore = true;
    EXPECT_FALSE(mGrid.expandAll());
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "1", "2", "2.0"})) << "a veto changes nothing";
}

TEST_F(TreeGridTest, ExpandSelectedShiftsLaterRows) {
    mGrid.counts = {{"", 3}, {"0", 2}, {"2", 1}};
    top();
    mGrid.setCanMultiCellRange(true);
    QzMultiCellRange picked;
    picked.Add(1);
    picked.Add(3);
    mGrid.setSelectedMultiCellRange(picked);
    QzArray<int> rows;
    mGrid.getSelectedRows(rows, false);
    ASSERT_EQ(rows.GetSize(), 2);
    ASSERT_TRUE(mGrid.expandSelected());
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "0.0", "0.1", "1", "2", "2.0"}));
}

// Expanding many nodes in one pass gives the outline, states, visit order and
// indices of a forward walk that expands node by node.
TEST_F(TreeGridTest, ExpandNodesWhereMatchesForwardWalk) {
    const struct {
        const char* name;
        std::vector<std::string> open; // opened before the pass
        std::vector<std::string> wanted;
    } cases[] = {
        {"none", {}, {}},
        {"top level only", {}, {"0", "1", "2"}},
        {"children opened on the way", {}, {"0", "0.0", "2"}},
        {"a leaf becomes state 0", {}, {"1", "0.1"}},
        {"a deep node without its parent", {}, {"0.0"}},
        {"an open node is asked, its children kept", {"0"}, {"0", "0.0"}},
        {"everything", {}, {"0", "0.0", "0.0.0", "0.0.1", "0.1", "1", "2", "2.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto prepare = [&c](OutlineGrid& g) {
            g.counts = {{"", 3}, {"0", 2}, {"0.0", 2}, {"2", 1}};
            g.expandTreeNode(-1, false);
            for (const std::string& path : c.open)
                for (int i = 0; i < g.nodeCount(); ++i)
                    if (g.pathOf(g.node(i)) == path) g.expandTreeNode(i, false);
        };
        auto isWanted = [&c](const std::string& path) {
            return std::find(c.wanted.begin(), c.wanted.end(), path) != c.wanted.end();
        };
        OutlineGrid walked;
        prepare(walked);
        std::vector<std::pair<int, std::string>> walkSeen;
        int walkInserted = 0;
        for (int i = 0; i < walked.nodeCount(); ++i) {
            const std::string path = walked.pathOf(walked.node(i));
            walkSeen.emplace_back(i, path);
            if (isWanted(path)) walkInserted += std::max(walked.expandTreeNode(i, false), 0);
        }
        OutlineGrid batch;
        prepare(batch);
        std::vector<std::pair<int, std::string>> batchSeen;
        const int batchInserted = batch.expandNodesWhere([&](int i, QzTreeGridNode* n) {
            batchSeen.emplace_back(i, batch.pathOf(n));
            return isWanted(batch.pathOf(n));
        });
        EXPECT_EQ(batch.shape(), walked.shape());
        EXPECT_EQ(batchSeen, walkSeen);
        EXPECT_EQ(batchInserted, walkInserted);
        for (int i = 0; i < walked.nodeCount(); ++i) {
            EXPECT_EQ(batch.node(i)->state, walked.node(i)->state) << walked.pathOf(walked.node(i));
            EXPECT_EQ(batch.node(i)->isLast, walked.node(i)->isLast) << walked.pathOf(walked.node(i));
        }
    }
}

// Nodes that a collapse let go are taken again by later expansions: after any
// sequence of collapses the grid shows the rows, states and parents of a grid
// that only expanded.
TEST_F(TreeGridTest, RowsAfterCollapsingAndExpandingAgainAreThoseOfAFreshGrid) {
    const std::map<std::string, unsigned> counts = {{"", 3}, {"0", 2}, {"0.0", 2}, {"2", 1}, {"2.0", 3}};
    const struct {
        const char* name;
        std::function<void(OutlineGrid&)> collapse;
    } cases[] = {
        {"collapse all", [](OutlineGrid& g) { g.collapseAll(); }},
        {"one node, then the rest",
         [](OutlineGrid& g) {
             g.collapseTreeNode(1);
             g.collapseAll();
         }},
        {"selected rows",
         [](OutlineGrid& g) {
             g.setSelectedRange(1, 0, g.rows() - 1, 1);
             g.collapseSelected();
         }},
        {"twice over",
         [](OutlineGrid& g) {
             g.collapseAll();
             g.expandAll();
             g.collapseTreeNode(0);
             g.collapseAll();
         }},
    };
    OutlineGrid fresh;
    fresh.counts = counts;
    fresh.expandTreeNode(-1, false);
    ASSERT_TRUE(fresh.expandAll());
    const auto rowsOf = [](const OutlineGrid& g) {
        std::vector<std::string> out;
        for (int row = g.fixedRows(); row < g.rows(); ++row) {
            const QzTreeGridNode* n = g.nodeOfRow(row);
            out.push_back(kv::toUtf8(g.itemText(QzCellID(row, 0)).GetString()) + " state " + std::to_string(n->state) +
                          " last " + std::to_string(n->isLast) + " parent " + g.pathOf(n->parent));
        }
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineGrid g;
        g.counts = counts;
        g.expandTreeNode(-1, false);
        ASSERT_TRUE(g.expandAll());
        c.collapse(g);
        EXPECT_EQ(g.shape(), (Paths{"0", "1", "2"}));
        for (int i = 0; i < g.nodeCount(); ++i) EXPECT_NE(g.node(i)->state, 2) << g.pathOf(g.node(i));
        g.refill();
        EXPECT_EQ(g.rows(), 4);
        ASSERT_TRUE(g.expandAll());
        EXPECT_EQ(g.shape(), fresh.shape());
        EXPECT_EQ(rowsOf(g), rowsOf(fresh));
        // One level again, from a node whose children were let go.
        g.collapseAll();
        EXPECT_EQ(g.expandTreeNode(2, false), 1);
        EXPECT_EQ(g.shape(), (Paths{"0", "1", "2", "2.0"}));
        EXPECT_EQ(g.node(3)->state, 0) << "a node taken again starts closed";
        EXPECT_EQ(g.node(3)->parent, g.node(2));
    }
}

// The ink of one colour in a rectangle, as rows of '#' and '.', cut to its bounding box.
std::vector<std::string> inkIn(const kvwin::Image& image, const CRect& r, COLORREF colour) {
    std::vector<std::string> rows;
    int left = r.right, right = -1;
    for (int y = r.top; y < r.bottom; ++y) {
        std::string row;
        for (int x = r.left; x < r.right; ++x) row += image.colorAt(x, y) == colour ? '#' : '.';
        const size_t first = row.find('#');
        if (first != std::string::npos) {
            left = std::min(left, r.left + static_cast<int>(first));
            right = std::max(right, r.left + static_cast<int>(row.rfind('#')));
        }
        if (first != std::string::npos || !rows.empty()) rows.push_back(row);
    }
    while (!rows.empty() && rows.back().find('#') == std::string::npos) rows.pop_back();
    for (std::string& row : rows)
        row = row.substr(static_cast<size_t>(left - r.left), static_cast<size_t>(right - left + 1));
    return rows;
}

// A tree cell's text has 4 pixels before and after it; a column too narrow for the
// text ends in "..." after the whole words that fit, as a list-view column does.
TEST_F(TreeGridTest, ATreeColumnShowsItsTextWholeOrEndsInAnEllipsisOnWholeWords) {
    mGrid.counts = {{"", 2}};
    place(mGrid, 600, 200);
    top();
    mGrid.setColumnWidth(1, 20);
    const QzCellID cell(1, 0), reference(2, 0);
    // The text starts 4 pixels behind the outline's 16-pixel box column (level 0, no
    // children) and ends 4 pixels before the column's last pixel, its grid line.
    const int around = 2 + QzUiTreeGridCtrl::kIndent + 4 + 4 + 1;
    // The grid's extent of a text holds its margins; an empty text's extent is only those.
    const auto width = [this](const wchar_t* text) {
        return static_cast<int>(mGrid.textExtent(text).cx - mGrid.textExtent(CString()).cx);
    };
    const auto inkOf = [this](const QzCellID& at) {
        const kvwin::Image image = kvwin::snapshot(mGrid.GetSafeHwnd());
        CRect rect;
        EXPECT_TRUE(mGrid.getCellRect(at, &rect));
        return inkIn(image, rect, mGrid.textColor());
    };
    const struct {
        const wchar_t* text;
        int room; // the pixels the column leaves for its text
        const wchar_t* shows;
    } cases[] = {
        {L"Außenwand Nord", width(L"Außenwand Nord"), L"Außenwand Nord"},          // just wide enough
        {L"Innenwand Treppenhaus", width(L"Innenwand Trepp..."), L"Innenwand..."}, // whole words only
        {L"Treppenhauswand", width(L"Treppen..."), L"Treppen..."},                 // a first word too long alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.text));
        mGrid.setItemText(reference, c.shows);
        mGrid.setColumnWidth(0, 500);
        const std::vector<std::string> expected = inkOf(reference);
        ASSERT_FALSE(expected.empty());
        mGrid.setItemText(cell, c.text);
        mGrid.setColumnWidth(0, c.room + around);
        EXPECT_EQ(inkOf(cell), expected);
    }
    // A column sized to its longest text shows it whole.
    mGrid.setItemText(cell, L"Innenwand Treppenhaus");
    mGrid.setItemText(reference, L"Wand");
    mGrid.setColumnWidth(0, 500);
    const std::vector<std::string> whole = inkOf(cell);
    ASSERT_TRUE(mGrid.autoSizeColumn(0));
    EXPECT_LT(mGrid.columnWidth(0), 500);
    EXPECT_EQ(inkOf(cell), whole);
}

TEST_F(TreeGridTest, NodeStatesInMemoryAndRegistry) {
    top();
    mGrid.expandTreeNode(0, true);
    mGrid.refill();
    mGrid.saveTreeNodeStateToReg(5, L"Trees");
    {
        QzRegistry_ reg(L"Trees", KvDb::kForRead, CString(), false);
        KvArray<int> pairs;
        ASSERT_TRUE(reg.getIntArray(L"NodeState-5", pairs));
        ASSERT_EQ(pairs.length(), 4);
        EXPECT_EQ(pairs[0], 0);
        EXPECT_EQ(pairs[1], 0);
        EXPECT_EQ(pairs[2], 1);
        EXPECT_EQ(pairs[3], 0);
    }
    mGrid.clearTree(true, true);
    mGrid.restoreTreeNodeStateFromReg(5, L"Trees");
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "0.0", "0.0.0", "0.0.1", "0.1", "1", "2"}));

    // An odd last element is ignored; a pair that matches nothing is skipped.
    {
        QzRegistry_ reg(L"Trees", KvDb::kForWrite, CString(), false);
        KvArray<int> pairs;
        for (int v : {0, 7, 0, 2, 1}) pairs.append(v);
        ASSERT_TRUE(reg.setIntArray(L"NodeState-6", pairs));
    }
    mGrid.restoreTreeNodeStateFromReg(6, L"Trees");
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "1", "2", "2.0"}));

    // Nothing expanded stores an empty array; an unreadable value restores the top level.
    mGrid.collapseAll();
    mGrid.saveTreeNodeStateToReg(7, L"Trees");
    {
        QzRegistry_ reg(L"Trees", KvDb::kForRead, CString(), false);
        CString stored = L"x";
        EXPECT_TRUE(reg.getString(L"NodeState-7", stored));
        EXPECT_EQ(stored, CString());
    }
    mGrid.restoreTreeNodeStateFromReg(8, L"Trees");
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "1", "2"}));

    // updateTree re-opens the nodes found at the same level and position after
    // the data changed ("0" and "0.0") and skips the one that is gone ("2").
    mGrid.expandAll();
    mGrid.counts = {{"", 2}, {"0", 1}, {"0.0", 1}, {"1", 3}};
    EXPECT_EQ(mGrid.updateTree(true), 1);
    mGrid.refill();
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "0.0", "0.0.0", "1"}));
}

TEST_F(TreeGridTest, NodeEqualityAndParents) {
    top();
    mGrid.expandAll();
    QzTreeGridNode probe;
    probe.level = 1;
    probe.indexInParent = 0;
    EXPECT_EQ(mGrid.findNode(&probe), 1) << "without a parent: level and index alone";
    EXPECT_EQ(mGrid.findNode(&probe, 2), 7) << "from a start index";
    EXPECT_EQ(mGrid.findNode(nullptr), -1);
    probe.parent = mGrid.node(6);
    EXPECT_EQ(mGrid.findNode(&probe), 7) << "with a parent the parents must match";
    EXPECT_EQ(mGrid.getNodeParents(mGrid.node(2)).GetSize(), 2);
    EXPECT_EQ(mGrid.getNodeParents(mGrid.node(0)).GetSize(), 0);
    QzTreeGridNode orphan;
    orphan.level = 2;
    EXPECT_EQ(mGrid.getNodeParents(&orphan).GetSize(), 0) << "a broken chain";
}

TEST_F(TreeGridTest, BoxAndCheckBoxClicks) {
    // A level-1 cell at left 100, top 40, height 20.
    const CRect cell(100, 40, 200, 59);
    const CRect box = QzUiTreeGridCtrl::boxRect(cell, 20, 1);
    EXPECT_EQ(box, CRect(118, 42, 134, 58));
    EXPECT_EQ(QzUiTreeGridCtrl::checkBoxRect(cell, 20, 1, false).left, 134);
    EXPECT_EQ(QzUiTreeGridCtrl::checkBoxRect(cell, 20, 1, true).left, 150);

    place(mGrid, 400, 300);
    mGrid.setColumnWidth(0, 200);
    top();
    for (int row = 0; row < mGrid.rows(); ++row) mGrid.setRowHeight(row, 20);
    CRect first;
    ASSERT_TRUE(mGrid.getCellRect(QzCellID(1, 0), &first));
    const CRect hit = QzUiTreeGridCtrl::boxRect(first, 20, 0);
    mGrid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.left, hit.top));
    mGrid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(hit.left, hit.top));
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "0.0", "0.1", "1", "2"})) << "the box's corner is inside";
    EXPECT_EQ(mGrid.rows(), 6);
    mGrid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.left, hit.bottom));
    mGrid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(hit.left, hit.bottom));
    EXPECT_EQ(mGrid.shape(), (Paths{"0", "1", "2"})) << "bounds included";

    // The check box of row 2 ("1"): toggled by a click, not at all with cellNoCheckBox.
    const QzCellID second(2, 0);
    mGrid.setItemState(second, mGrid.itemState(second) & ~QzUiGridCtrl::cellNoCheckBox);
    CRect rect;
    ASSERT_TRUE(mGrid.getCellRect(second, &rect));
    const CRect check = QzUiTreeGridCtrl::checkBoxRect(rect, 20, 0, false);
    mGrid.setIsModified(false);
    mGrid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(check.left + 5, check.top + 5));
    mGrid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(check.left + 5, check.top + 5));
    EXPECT_TRUE(mGrid.itemState(second) & QzUiGridCtrl::cellChecked);
    EXPECT_TRUE(mGrid.isModified());
    EXPECT_EQ(mGrid.currentCell(), second);
    ASSERT_TRUE(mGrid.getCellRect(QzCellID(3, 0), &rect));
    const CPoint none = QzUiTreeGridCtrl::checkBoxRect(rect, 20, 0, false).CenterPoint();
    mGrid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(none.x, none.y));
    mGrid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(none.x, none.y));
    EXPECT_FALSE(mGrid.itemState(QzCellID(3, 0)) & QzUiGridCtrl::cellChecked) << "no check box";
    mGrid.DestroyWindow();
}

TEST_F(TreeGridTest, ContextMenuEntries) {
    place(mGrid, 400, 300);
    top();
    std::vector<UINT> ids;
    std::vector<bool> greyed;
    auto record = [&](HMENU menu) -> UINT {
        ids.clear();
        greyed.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            ids.push_back(::GetMenuItemID(menu, i));
            greyed.push_back((::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0);
        }
        return QzUiTreeGridCtrl::cmdExpandAll;
    };
    ui().expectMenu(record);
    mGrid.OnContextMenu(&mGrid, CPoint(10, 10));
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], 8u);
    EXPECT_EQ(ids[3], 11u);
    EXPECT_TRUE(greyed[0]) << "nothing selected";
    EXPECT_FALSE(greyed[2]) << "something to expand";
    EXPECT_TRUE(greyed[3]) << "nothing to collapse";
    EXPECT_EQ(mGrid.nodeCount(), 8) << "the chosen command ran";

    // Without the entries and without grid commands no menu is shown at all.
    mGrid.setMenuExpandCollapse(false);
    mGrid.OnContextMenu(&mGrid, CPoint(10, 10));
    EXPECT_EQ(mGrid.contextMenu(), nullptr);

    // With grid commands the menu holds only the grid's entries.
    mGrid.setAllowAddRows(true);
    ids.clear();
    ui().expectMenu(record);
    mGrid.OnContextMenu(&mGrid, CPoint(10, 10));
    ASSERT_FALSE(ids.empty());
    for (UINT id : ids) EXPECT_TRUE(id < 8 || id > 11) << id;
    mGrid.DestroyWindow();
}

} // namespace
