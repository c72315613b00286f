// The object-selection-style grid: the branches without the refurbishment service, ticks
// of kinds and their criteria, and the values of a property criterion.
#include <gtest/gtest.h>

#include "TenderUiTestSupport.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportUi/JnUiGaebObjSelStyleGrid.h"

namespace {

using SelGrid = JnUiGaebObjSelStyleGrid;
using SelStatus = JnDbExtCatalogDataStatus;

// A building-part kind "walls" with a length criterion and a whole-number criterion.
JnDbExtMatSelectionData criteria() {
    JnDbExtMatSelectionData data;
    JnDbSelectionDataBPProps kind;
    kind.setType(1);
    for (int k = 0; k < 2; ++k) {
        JnDbSelectionDataBPProp p;
        p.setName(k == 0 ? L"Länge" : L"Anzahl");
        p.setValueList(-1);
        p.valueKind = k == 0 ? JnBPProp::kKindDouble : JnBPProp::kKindInt32;
        if (k == 0) p.setDoubleValue(2.5);
        else p.setIntValue(3);
        kind.propArray.Add(p);
    }
    data.getObjectSelection().getBuildPartsArray().propsArray.Add(kind);
    return data;
}

class ObjSelStyleGridTest : public gaebuitest::TenderHostTest {
protected:
    // Expands the object selection down to the criteria; the rows of the kind and its two
    // criteria are returned.
    void open(SelGrid& grid, int& kindRow) {
        grid.setVal(criteria());
        grid.fillGrid();
        (void)grid.expandAll();
        grid.fillGrid();
        kindRow = -1;
        for (int row = 1; row < grid.rows(); ++row)
            if (grid.rowOf(grid.nodeOfRow(row)).kind != nullptr && grid.rowOf(grid.nodeOfRow(row)).depth == 2) kindRow = row;
    }
    void tick(SelGrid& grid, int row, bool on) {
        grid.setSelectedRange(row, 0, row, 2);
        const QzCellID cell(row, SelGrid::kCriterion);
        const UINT state = grid.itemState(cell);
        (void)grid.setItemState(cell, on ? (state | QzUiGridCtrl::cellChecked) : (state & ~QzUiGridCtrl::cellChecked));
        (void)grid.setCurrentCell(cell);
        CDataExchange dx(nullptr, TRUE);
        grid.readGrid(&dx);
    }
    bool type(SelGrid& grid, int row, const CString& text) {
        const QzCellID cell(row, SelGrid::kValue);
        (void)grid.setItemText(cell, text);
        (void)grid.setCurrentCell(cell);
        CDataExchange dx(nullptr, TRUE);
        try {
            grid.readGrid(&dx);
        } catch (CUserException&) {
            return false;
        }
        return true;
    }
    JnDbSelectionDataBPProps& kind(SelGrid& grid) { return grid.getVal().getObjectSelection().getBuildPartsArray().propsArray[0]; }
};

TEST_F(ObjSelStyleGridTest, WithoutRefurbishmentTheThirdListEditsTheBuildingParts) {
    ASSERT_FALSE(JnDbExtMatSelectionManager::instance().considerRefrbData()) << "no refurbishment service here";
    EXPECT_EQ(SelGrid::listOf(2), SelGrid::kBuildingParts);
    EXPECT_EQ(SelGrid::listOf(3), SelGrid::kNoList);
    SelGrid grid(1077);
    int kindRow = -1;
    open(grid, kindRow);
    ASSERT_GT(kindRow, 0);
    const SelGrid::Row parts = grid.rowOf(grid.nodeOfRow(kindRow)->parent);
    EXPECT_EQ(parts.list, SelGrid::kBuildingParts);
    EXPECT_EQ(grid.nodeOfRow(kindRow)->parent->indexInParent, 2);
}

TEST_F(ObjSelStyleGridTest, CriteriaTickTheirKindAndTheKindUnticksThem) {
    SelGrid grid(1077);
    int kindRow = -1;
    open(grid, kindRow);
    ASSERT_GT(kindRow, 0);
    const int lengthRow = kindRow + 1;
    EXPECT_EQ(grid.itemEditType(QzCellID(lengthRow, SelGrid::kOperator)), static_cast<UINT>(QzUiGridCtrl::editNone));
    EXPECT_EQ(grid.itemEditType(QzCellID(lengthRow, SelGrid::kValue)), static_cast<UINT>(QzUiGridCtrl::editNone));
    tick(grid, lengthRow, true);
    EXPECT_TRUE(kind(grid).getStatus().isModified(SelStatus::kSelected)) << "a ticked criterion ticks its kind";
    grid.fillGrid();
    EXPECT_EQ(grid.itemEditType(QzCellID(lengthRow, SelGrid::kValue)), static_cast<UINT>(QzUiGridCtrl::editText));
    tick(grid, kindRow, false);
    EXPECT_FALSE(kind(grid).propArray[0].getStatus().isModified(SelStatus::kSelected)) << "unticking the kind";
}

TEST_F(ObjSelStyleGridTest, LengthsChangeBeyondTheToleranceAndNumbersAreChecked) {
    SelGrid grid(1077);
    int kindRow = -1;
    open(grid, kindRow);
    ASSERT_GT(kindRow, 0);
    tick(grid, kindRow + 1, true);
    tick(grid, kindRow + 2, true);
    grid.fillGrid();
    const double before = kind(grid).propArray[0].doubleValue();
    QzCellData length;
    length.cell = QzCellID(kindRow + 1, SelGrid::kValue);
    length.mask = QzUiGridCtrl::maskDistValue;
    length.doubleValue = before + 1e-6;
    (void)grid.setItemData(&length);
    (void)grid.setCurrentCell(length.cell);
    CDataExchange dx(nullptr, TRUE);
    grid.readGrid(&dx);
    EXPECT_DOUBLE_EQ(kind(grid).propArray[0].doubleValue(), before) << "1e-6 is no change";
    length.doubleValue = before + 1e-3;
    (void)grid.setItemData(&length);
    grid.readGrid(&dx);
    EXPECT_NEAR(kind(grid).propArray[0].doubleValue(), before + 1e-3, 1e-9);

    EXPECT_FALSE(type(grid, kindRow + 2, L"abc"));
    EXPECT_EQ(kind(grid).propArray[1].intValue(), 3) << "unchanged";
    EXPECT_TRUE(type(grid, kindRow + 2, L"7"));
    EXPECT_EQ(kind(grid).propArray[1].intValue(), 7);
}

} // namespace
