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
        p.valueKind = k == 0 ? JnDbSelectionCriterion::kKindDouble : JnDbSelectionCriterion::kKindInt32;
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
            if (grid.rowOf(grid.nodeOfRow(row)).kind != nullptr && grid.rowOf(grid.nodeOfRow(row)).depth == 2)
                kindRow = row;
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
    JnDbSelectionDataBPProps& kind(SelGrid& grid) {
        return grid.getVal().getObjectSelection().getBuildPartsArray().propsArray[0];
    }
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

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/JnUiCmdGaebExport.h"
#include "ZevaGaebExportUi/JnUiGaebObjSelStylePage.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"
#include "kvui/UiDriver.h"
#include "mfcx/CWnd.h"

namespace {

TEST_F(ObjSelStyleGridTest, KindsOfAbsentModulesAreHiddenAndPutBackWithTheirTicks) {
    const JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    if (engine.considerAreasData() && engine.considerDormexData() && engine.considerRefrbData())
        GTEST_SKIP() << "every module present";
    JnDbSelectionData_ stored;
    for (int kind : {1, 2, 65, 66, 67, 72}) {
        JnDbSelectionDataObjectType type;
        type.setType(kind);
        type.setStatus(JnDbExtCatalogDataStatus::kSelected, kind == 67 || kind == 66, false);
        stored.objectTypeArray.Add(type);
    }
    JnDbSelectionData_ shown = stored;
    JnUiGaebObjSelStylePage::filterObjectTypes(shown);
    bool hidden67 = true;
    for (INT_PTR i = 0; i < shown.objectTypeArray.GetSize(); ++i)
        hidden67 = hidden67 && !(shown.objectTypeArray[i].getType() == 67 && !engine.considerAreasData());
    EXPECT_TRUE(hidden67);
    EXPECT_LT(shown.objectTypeArray.GetSize(), stored.objectTypeArray.GetSize());
    EXPECT_EQ(shown.objectTypeArray[0].getType(), 1) << "kinds of the system stay";
    JnUiGaebObjSelStylePage::restoreObjectTypes(shown, stored);
    ASSERT_EQ(shown.objectTypeArray.GetSize(), stored.objectTypeArray.GetSize());
    for (INT_PTR i = 0; i < stored.objectTypeArray.GetSize(); ++i) {
        EXPECT_EQ(shown.objectTypeArray[i].getType(), stored.objectTypeArray[i].getType()) << i;
        EXPECT_EQ(shown.objectTypeArray[i].getStatus().isModified(JnDbExtCatalogDataStatus::kSelected),
                  stored.objectTypeArray[i].getStatus().isModified(JnDbExtCatalogDataStatus::kSelected))
            << "the stored ticks come back";
    }
}

} // namespace

namespace {

class SelectionStylePageTest : public gaebuitest::TenderHostTest {
protected:
    void TearDown() override {
        (void)JnDbExtMaterialStyleManager::instance().closeExternalMaterialsCatalog(false);
        TenderHostTest::TearDown();
    }
    // A catalogue drawing with the selection styles "Aussenwände" and "Decken".
    void prepareStyles() {
        {
            KvDbDatabase catalogue(true, true);
            ASSERT_EQ(catalogue.saveAs(L"C:\\Auswahl.dwg"), Korv::eOk);
        }
        {
            QzRegistry_ general(L"General", KvDb::kForWrite, CString(), false);
            ASSERT_TRUE(general.setString(L"GAEBExtCatalogPath", L"C:\\Auswahl.dwg"));
        }
        for (const wchar_t* name : {L"Aussenwände", L"Decken"}) {
            JnDbExtMatSelectionData style;
            style.setStyleName(name);
            ASSERT_EQ(JnDbExtMatSelectionManager::instance().applyStyleData(style), Korv::eOk);
        }
    }
    // The style page of an opened tender sheet.
    static JnUiGaebObjSelStylePage* stylePage(kvui::DialogDriver& d) {
        if (!d.page(2)) return nullptr;
        auto* sheet = dynamic_cast<JnUiGaebPropSheet*>(CWnd::FromHandlePermanent(d.window()));
        return sheet != nullptr ? dynamic_cast<JnUiGaebObjSelStylePage*>(sheet->getProperty(1024)) : nullptr;
    }
};

TEST_F(SelectionStylePageTest, CancelWhileChoosingKeepsTheEditsAndDeletingAsksNothing) {
    ASSERT_NO_FATAL_FAILURE(prepareStyles());
    bool ran = false;
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [this, &ran](kvui::DialogDriver& d) {
        ASSERT_TRUE(d.page(2));
        auto* sheet = dynamic_cast<JnUiGaebPropSheet*>(CWnd::FromHandlePermanent(d.window()));
        ASSERT_NE(sheet, nullptr);
        auto* page = dynamic_cast<JnUiGaebObjSelStylePage*>(sheet->getProperty(1024));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->rescanStyles());
        ASSERT_TRUE(page->loadStyle(L"Aussenwände"));
        page->setModified(true);
        int asked = 0;
        ui().expectMessageBox([&asked](const kvui::MessageBoxRequest&) {
            ++asked;
            return IDCANCEL;
        });
        page->chooser()->combo()->setVal(L"Decken"); // the user's choice
        page->childWasChanged(page->chooser(), QzUiCatalogGroup::kSelectionChanged);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(page->chooser()->getSelectedName(), CString(L"Aussenwände"))
            << "Cancel keeps the style and its edits";
        EXPECT_TRUE(page->isModified());

        ASSERT_TRUE(page->deleteStyle(L"Aussenwände"));
        EXPECT_EQ(asked, 1) << "the deleted style's edits are not offered for saving";
        EXPECT_FALSE(page->isModified());
        ran = true;
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
    EXPECT_TRUE(ran);
}

TEST_F(SelectionStylePageTest, ColumnWidthsAndExpandedNodesPersistUnderTheDialogKey) {
    ASSERT_NO_FATAL_FAILURE(prepareStyles());
    int expanded = -1;
    bool ran = false;
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&](kvui::DialogDriver& d) {
        JnUiGaebObjSelStylePage* page = stylePage(d);
        ASSERT_NE(page, nullptr);
        JnUiGaebObjSelStyleGrid* grid = page->grid();
        ASSERT_NE(grid, nullptr);
        for (int i = 0; i < grid->nodeCount() && expanded < 0; ++i)
            if (grid->expandTreeNode(i, false) > 0) expanded = i;
        ASSERT_GE(expanded, 0) << "no node with children to expand";
        grid->fillGrid();
        ASSERT_TRUE(grid->setColumnWidth(0, 123));
        ASSERT_TRUE(page->saveDialogSettings());
        ran = true;
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
    ASSERT_TRUE(ran);

    QzRegistry_ dialog(L"Gaeb_Export\\Dialog", KvDb::kForRead, CString(), false);
    KvArray<int> widths, states;
    ASSERT_TRUE(dialog.getIntArray(L"1077", widths));
    ASSERT_GT(widths.length(), 0);
    EXPECT_EQ(widths[0], 123);
    ASSERT_TRUE(dialog.getIntArray(L"NodeState-1077", states));
    EXPECT_GE(states.length(), 2) << "level and index of the expanded node";

    ran = false;
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&](kvui::DialogDriver& d) {
        JnUiGaebObjSelStylePage* page = stylePage(d);
        ASSERT_NE(page, nullptr);
        JnUiGaebObjSelStyleGrid* grid = page->grid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columnWidth(0), 123) << "the column width comes back";
        ASSERT_GT(grid->nodeCount(), expanded);
        EXPECT_EQ(grid->node(expanded)->state, 2) << "the expanded node comes back open";
        ran = true;
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
    EXPECT_TRUE(ran);
}

} // namespace
