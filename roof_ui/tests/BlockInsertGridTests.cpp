// The placement grid of a roof window's custom block: what it shows of the record and what
// an edited cell writes back into it.
#include "RoofCommandTestSupport.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaRoofUi/JnUiBlockInsertGrid.h"
#include "kvui/UiDriver.h"

namespace {

class BlockInsertGridTest : public roofuitest::RoofCommandTest {
protected:
    QzDispCompCustomWindowBlockData block{L"Sims"};
    JnUiBlockInsertGrid grid{2119};
    CWnd parent;

    void show() {
        grid.setVal(QzDispCompEntDataPtr(&block));
        grid.updateGridFromValue();
    }
    // Types `text` into the cell and writes it back as a finished edit does; false when refused.
    bool edit(int row, int col, const CString& text) {
        (void)grid.setCurrentCell(QzCellID(row, col));
        EXPECT_TRUE(grid.setItemText(QzCellID(row, col), text));
        CDataExchange saving(&parent, TRUE);
        try {
            grid.updateValueFromGrid(&saving);
        } catch (CUserException&) {
            return false;
        }
        return true;
    }
    std::wstring cell(int row, int col) const { return grid.itemText(QzCellID(row, col)).GetString(); }
};

TEST_F(BlockInsertGridTest, ARecordWithoutBlockShowsOnlyTheHeaderAndOneWithABlockItsPlacement) {
    show();
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(cell(0, 0), roofText(1909));

    block.block = addLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)); // any id will do
    block.values[1] = 4;
    block.vector = KvGeVector3d(0.25, 0, -1.5);
    block.flags[2] = true;
    show();
    ASSERT_EQ(grid.rows(), 4);
    EXPECT_EQ(cell(1, 0), roofText(1903));
    EXPECT_EQ(cell(1, 1), roofText(2010)) << "X starts centred";
    EXPECT_EQ(cell(1, 2), roofText(1915));
    EXPECT_EQ(cell(1, 3), roofText(1916));
    EXPECT_NE(cell(2, 1).find(L"0.25"), std::wstring::npos) << kv::toUtf8(cell(2, 1));
    EXPECT_NE(cell(2, 3).find(L"-1.5"), std::wstring::npos) << kv::toUtf8(cell(2, 3));
    // A set flag reads as the grid's own checked text, which its check-box editing toggles.
    EXPECT_EQ(grid.itemText(QzCellID(3, 3)), zeva::ui::text(10535));
    EXPECT_EQ(grid.itemImage(QzCellID(3, 3)), 1);
    EXPECT_EQ(grid.itemText(QzCellID(3, 1)), zeva::ui::text(10536));
    EXPECT_EQ(grid.itemImage(QzCellID(3, 1)), 0);
    EXPECT_EQ(grid.itemEditType(QzCellID(1, 2)), QzUiGridCtrl::editComboBox);
    EXPECT_EQ(grid.itemEditType(QzCellID(3, 2)), QzUiGridCtrl::editCheckBox);
    EXPECT_EQ(grid.itemEditType(QzCellID(2, 0)), QzUiGridCtrl::editNone);
}

TEST_F(BlockInsertGridTest, EachAxisOffersItsAlignmentsAndOutOfRangeValuesShowNothing) {
    const struct {
        int col;
        unsigned texts[3];
    } axes[] = {{1, {2009, 2010, 2011}}, {2, {1914, 2010, 1915}}, {3, {1916, 1917, 1918}}};
    for (const auto& axis : axes) {
        (void)grid.setCurrentCell(QzCellID(1, axis.col));
        CStringArray items;
        grid.getComboBoxItems(items);
        ASSERT_EQ(items.GetSize(), 3) << axis.col;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(std::wstring(items[i].GetString()), roofText(axis.texts[i]));
    }
    (void)grid.setCurrentCell(QzCellID(2, 1));
    CStringArray none;
    grid.getComboBoxItems(none);
    EXPECT_EQ(none.GetSize(), 0) << "only the alignment row has a list";
    EXPECT_TRUE(JnUiBlockInsertGrid::alignmentText(8).IsEmpty());
    EXPECT_TRUE(JnUiBlockInsertGrid::alignmentText(-1).IsEmpty());
    EXPECT_EQ(JnUiBlockInsertGrid::alignmentOf(L"anything"), 0);
}

TEST_F(BlockInsertGridTest, EditedCellsWriteTheirAxisAndAnUnreadableDistanceChangesNothing) {
    block.block = addLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    show();
    ASSERT_TRUE(edit(1, 2, roofText(2010).c_str()));
    EXPECT_EQ(block.values[1], 2) << "centre on Y";
    ASSERT_TRUE(edit(2, 3, L"-0.5"));
    EXPECT_NEAR(block.vector.z, -0.5, 1e-9);
    ASSERT_TRUE(edit(3, 1, zeva::ui::text(10535)));
    EXPECT_TRUE(block.flags[0]);
    ASSERT_TRUE(edit(3, 1, zeva::ui::text(10536)));
    EXPECT_FALSE(block.flags[0]);

    EXPECT_FALSE(edit(2, 1, L"abc"));
    EXPECT_NEAR(block.vector.x, 0.0, 1e-12);
    EXPECT_NEAR(block.vector.z, -0.5, 1e-9);

    // Another kind of record is neither shown nor written.
    QzDispCompEntData plain(L"Linie");
    grid.setVal(QzDispCompEntDataPtr(&plain));
    grid.updateGridFromValue();
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_TRUE(edit(1, 1, roofText(2011).c_str()));
}

} // namespace
