// The material-style grid: the first row for the style, typed values into every selected
// editable row, the refusals, the currency conversion and the questions before removal.
#include <gtest/gtest.h>

#include "TenderUiTestSupport.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/JnUiGaebMatStyleGrid.h"
#include "kvui/UiDriver.h"

namespace {

using StyleGrid = JnUiGaebMatStyleGrid;

JnDbExtCatalogDataGroup stylePosition(const wchar_t* name, int state) {
    JnDbExtCatalogDataGroup p;
    p.setType(JnDbExtCatalogDataGroup::kPosition);
    p.setName(name);
    p.setCode(name);
    p.setState(state);
    p.setPrice(100.0);
    p.setCurrency(L"EUR");
    p.getStatus().setNoneModified();
    return p;
}

// Root: group "Putze" with "Kalk" (changed), "Gips" (as delivered) and "Lehm" (created).
// Rows: 1 the style, 2 Putze, 3 Kalk, 4 Gips, 5 Lehm.
JnDbExtCatalogDataGroup styleTree() {
    JnDbExtCatalogDataGroup root, group;
    root.setType(JnDbExtCatalogDataGroup::kGroup);
    group.setType(JnDbExtCatalogDataGroup::kGroup);
    group.setName(L"Putze");
    group.getChilds().Add(stylePosition(L"Kalk", 1));
    group.getChilds().Add(stylePosition(L"Gips", 0));
    group.getChilds().Add(stylePosition(L"Lehm", 2));
    root.getChilds().Add(group);
    return root;
}

class MatStyleGridTest : public gaebuitest::TenderHostTest {
protected:
    void fill(StyleGrid& grid) {
        grid.setVal(styleTree());
        grid.fillGrid();
        (void)grid.expandAll();
        grid.fillGrid();
    }
    bool type(StyleGrid& grid, int from, int to, int row, int col, const CString& text) {
        grid.setSelectedRange(from, 0, to, 10);
        const QzCellID cell(row, col);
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
    const JnDbExtCatalogDataGroup& at(StyleGrid& grid, int i) { return grid.getVal().getChilds()[0].getChilds()[i]; }
};

TEST_F(MatStyleGridTest, TheFirstRowStandsForTheStyleAndHasNoCells) {
    StyleGrid grid(1003);
    fill(grid);
    ASSERT_EQ(grid.rows(), 6);
    EXPECT_EQ(grid.columns(), 11);
    EXPECT_EQ(grid.getNodeData(grid.nodeOfRow(1)), nullptr);
    EXPECT_EQ(grid.itemImage(QzCellID(1, StyleGrid::kStatus)), -1);
    EXPECT_EQ(grid.itemEditType(QzCellID(1, StyleGrid::kDescription)), static_cast<UINT>(QzUiGridCtrl::editNone));
    EXPECT_TRUE(grid.itemText(QzCellID(1, StyleGrid::kName)).IsEmpty());
    EXPECT_EQ(grid.itemText(QzCellID(3, StyleGrid::kName)), CString(L"Kalk"));
    EXPECT_EQ(grid.itemImage(QzCellID(3, StyleGrid::kStatus)), 24);
    EXPECT_EQ(grid.itemImage(QzCellID(4, StyleGrid::kStatus)), 25);
    EXPECT_EQ(grid.itemImage(QzCellID(5, StyleGrid::kStatus)), 26);
    EXPECT_EQ(grid.itemEditType(QzCellID(4, StyleGrid::kPrice)), static_cast<UINT>(QzUiGridCtrl::editNone));
    EXPECT_EQ(grid.itemText(QzCellID(3, StyleGrid::kFormula)),
              CString(gaebuitest::moduleText(L"ZevaGaebExportDb", 1030).c_str()));
    grid.setSelectedRange(1, 0, 1, 10);
    grid.markSelection();
    EXPECT_TRUE(grid.getVal().getStatus().isModified(JnDbExtCatalogDataStatus::kSelected)) << "the root is marked";
}

TEST_F(MatStyleGridTest, TypedValuesGoIntoEverySelectedEditableRow) {
    StyleGrid grid(1003);
    fill(grid);
    EXPECT_TRUE(type(grid, 3, 5, 3, StyleGrid::kPrice, L"12,50"));
    EXPECT_DOUBLE_EQ(at(grid, 0).getPrice(), 12.5);
    EXPECT_DOUBLE_EQ(at(grid, 1).getPrice(), 100.0) << "as delivered: read-only";
    EXPECT_DOUBLE_EQ(at(grid, 2).getPrice(), 12.5);

    EXPECT_TRUE(type(grid, 3, 3, 3, StyleGrid::kDin, L"123456789"));
    EXPECT_EQ(at(grid, 0).getDINCode(), 23456789) << "the last eight characters";
    EXPECT_FALSE(type(grid, 3, 3, 3, StyleGrid::kPrice, L"-1"));
    EXPECT_FALSE(type(grid, 3, 3, 3, StyleGrid::kPrice, L"zwölf"));
    EXPECT_DOUBLE_EQ(at(grid, 0).getPrice(), 12.5);
    int warned = 0;
    ui().expectMessageBox([&warned](const kvui::MessageBoxRequest& r) {
        warned += r.text == gaebuitest::moduleText(L"ZevaGaebExportUi", 5350) ? 1 : 0;
        return IDOK;
    });
    EXPECT_FALSE(type(grid, 3, 3, 3, StyleGrid::kName, L"  ")) << "an empty name";
    EXPECT_EQ(warned, 1);
    EXPECT_EQ(at(grid, 0).getName(), CString(L"Kalk"));

    JnDbExtMaterialStyleManager::instance().readDefaults();
    double expected = 12.5;
    ASSERT_TRUE(JnDbExtMaterialStyleManager::instance().convertCurrency(L"EUR", L"CHF", expected));
    EXPECT_TRUE(type(grid, 3, 3, 3, StyleGrid::kCurrency, L"CHF Franken"));
    EXPECT_EQ(at(grid, 0).getCurrency(), CString(L"CHF"));
    EXPECT_DOUBLE_EQ(at(grid, 0).getPrice(), expected) << "converted and stored, not only relabelled";
}

TEST_F(MatStyleGridTest, CutAndDeleteAskFirst) {
    StyleGrid grid(1003);
    fill(grid);
    int asked = 0;
    for (int i = 0; i < 2; ++i)
        ui().expectMessageBox([&asked](const kvui::MessageBoxRequest&) {
            ++asked;
            return IDNO;
        });
    grid.setSelectedRange(3, 0, 3, 10);
    grid.markSelection();
    grid.OnDelete();
    grid.OnCut();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(grid.getVal().getChilds()[0].getChilds().GetSize(), 3) << "No keeps every entry";
    ui().expectMessageBox(IDYES);
    grid.deleteSelection();
    EXPECT_EQ(grid.getVal().getChilds()[0].getChilds().GetSize(), 2);
}

} // namespace
