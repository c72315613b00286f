// The free-attribute grids: new attributes up to 20, kinds chosen by text,
// edits of the header or number column ignored, and the indexes given back
// when the sheet is confirmed (deleted ones) or cancelled (new ones).
#include <gtest/gtest.h>

#include <algorithm>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFreeAttributesGrid.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"

namespace {

class FreeAttributesGridTest : public areastest::AreasHostTest {
protected:
    static bool recorded(int index, bool rooms) {
        QzArray<int>& list = ZevaDbAppQuantities::getApp()->freeAttrIndexes(rooms);
        for (int i = 0; i < list.GetSize(); ++i)
            if (list[i] == index) return true;
        return false;
    }
};

TEST_F(FreeAttributesGridTest, NewAttributesAreCappedAndKindsFollowTheirTexts) {
    ASSERT_NE(ZevaDbAppQuantities::getApp(), nullptr);
    JnUiFreeAttributesGrid grid;
    for (int i = 0; i < 21; ++i) grid.afterInsertRowCol(QzCellID(i + 1, -1));
    ASSERT_EQ(grid.getVal().GetSize(), JnUiFreeAttribGridBase::kMaxAttributes);
    EXPECT_EQ(grid.getVal()[0].kind, 0);
    EXPECT_TRUE(grid.getVal()[0].name.IsEmpty());
    grid.valueToGrid();
    EXPECT_EQ(grid.rows(), 21);
    EXPECT_EQ(std::wstring(grid.itemText(QzCellID(1, 3)).GetString()),
              std::wstring(zeva::areas::text(1877).GetString()));

    const struct {
        QzCellID cell;
        unsigned text;
        int kind;
    } cases[] = {{QzCellID(2, 3), 1878, 1},
                 {QzCellID(3, 3), 1888, 2},
                 {QzCellID(0, 3), 1878, 0},
                 {QzCellID(4, 0), 1878, 0},
                 {QzCellID(25, 3), 1878, 0}};
    for (const auto& c : cases) {
        if (c.cell.row < grid.rows()) grid.setItemText(c.cell, zeva::areas::text(c.text));
        grid.setCurrentCell(c.cell);
        grid.gridToValue();
        const int entry = std::max(0, std::min(c.cell.row - 1, 19));
        EXPECT_EQ(grid.getVal()[entry].kind, c.kind) << c.cell.row << "," << c.cell.col;
    }
    grid.rollbackIndexes();
}

TEST_F(FreeAttributesGridTest, IndexesGoBackOnConfirmationForDeletedAndOnCancelForNewOnes) {
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    ASSERT_NE(app, nullptr);
    // An attribute the room had before the sheet opened.
    JnDbAreaRoomData::FreeAttr own;
    ASSERT_EQ(app->generateFreeAttrIndex(own.index, true), Korv::eOk);
    {
        JnUiFreeAttributesGrid grid;
        grid.getVal().Add(own);
        (void)grid.afterDeleteRowCol(QzCellID(1, -1));
        EXPECT_EQ(grid.getVal().GetSize(), 0);
        EXPECT_TRUE(recorded(own.index, true)) << "not before the sheet is confirmed";
        grid.rollbackIndexes();
        EXPECT_TRUE(recorded(own.index, true)) << "a cancelled deletion keeps the index";
    }
    {
        JnUiFreeAttributesGrid grid;
        grid.getVal().Add(own);
        (void)grid.afterDeleteRowCol(QzCellID(1, -1));
        EXPECT_TRUE(grid.afterDeleteRowCol(QzCellID(3, -1))) << "a row without attribute";
        grid.commitIndexes();
        EXPECT_FALSE(recorded(own.index, true)) << "deleting the only attribute gives its index back";
    }
    {
        JnUiFreeAttributesGrid grid;
        grid.afterInsertRowCol(QzCellID(1, -1));
        ASSERT_EQ(grid.getVal().GetSize(), 1);
        const int added = grid.getVal()[0].index;
        EXPECT_TRUE(recorded(added, true));
        grid.rollbackIndexes();
        EXPECT_FALSE(recorded(added, true)) << "a cancelled new attribute leaves no index behind";
    }
}

} // namespace
