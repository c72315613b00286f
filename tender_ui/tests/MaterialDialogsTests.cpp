// The catalogue materials tree grid (ticks, tool-tips, context menu), the description
// dialog and the conflict dialog.
#include <gtest/gtest.h>

#include "TenderUiTestSupport.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaGaebExportUi/JnUiGaebMatDescDialog.h"
#include "ZevaGaebExportUi/JnUiGaebManualSelDlg.h"
#include "ZevaGaebExportUi/JnUiGaebMatFormDialog.h"
#include "kvdb/KvDbEntity.h"
#include "testkit/ModelSpace.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialsColisionDlg.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialsTreeGrid.h"
#include "kvui/UiDriver.h"

namespace {

using Status = JnDbExtCatalogDataStatus;

JnDbExtCatalogDataGroup catalogueNode(const wchar_t* name, int type) {
    JnDbExtCatalogDataGroup n;
    n.setName(name);
    n.setType(type);
    n.getStatus().setNoneModified();
    return n;
}

// Root: group "Mauerwerk" (materials "KS 17,5", "KS 24"), group "Putz" (material "Kalk"),
// top-level material "Beton".
JnDbExtCatalogDataGroup sampleCatalogue() {
    JnDbExtCatalogDataGroup root = catalogueNode(L"", 1);
    JnDbExtCatalogDataGroup walls = catalogueNode(L"Mauerwerk", 1);
    walls.setDescription(L"Wände");
    walls.getChilds().Add(catalogueNode(L"KS 17,5", 0));
    walls.getChilds().Add(catalogueNode(L"KS 24", 0));
    JnDbExtCatalogDataGroup plaster = catalogueNode(L"Putz", 1);
    plaster.getChilds().Add(catalogueNode(L"Kalk", 0));
    root.getChilds().Add(walls);
    root.getChilds().Add(plaster);
    JnDbExtCatalogDataGroup concrete = catalogueNode(L"Beton", 0);
    concrete.setUICode(L"330.1");
    root.getChilds().Add(concrete);
    return root;
}

bool ticked(const JnDbExtCatalogData& d) { return d.getStatus().isModified(Status::kSelected); }

class MaterialDialogsTest : public gaebuitest::TenderHostTest {
protected:
    // A grid with the sample catalogue, every node expanded.
    void fillExpanded(JnUiGaebMaterialsTreeGrid& grid) {
        grid.setVal(sampleCatalogue());
        grid.fillGrid();
        (void)grid.expandAll();
        grid.fillGrid();
    }
    // Ticks or unticks the check box of a row and applies it as the save exchange does.
    void tick(JnUiGaebMaterialsTreeGrid& grid, int row, bool on, int col = 0) {
        const QzCellID cell(row, col);
        const UINT state = grid.itemState(cell);
        (void)grid.setItemState(cell, on ? (state | QzUiGridCtrl::cellChecked) : (state & ~QzUiGridCtrl::cellChecked));
        (void)grid.setCurrentCell(cell);
        CDataExchange dx(nullptr, TRUE);
        grid.readGrid(&dx);
    }
};

TEST_F(MaterialDialogsTest, TreeGridShowsNodesToolTipsAndCodes) {
    JnUiGaebMaterialsTreeGrid grid(1017);
    grid.setVal(JnDbExtCatalogDataGroup());
    grid.fillGrid();
    EXPECT_EQ(grid.rows(), 1) << "an empty catalogue has only the title row";

    fillExpanded(grid);
    // Mauerwerk, KS 17,5, KS 24, Putz, Kalk, Beton
    ASSERT_EQ(grid.rows(), 7);
    EXPECT_EQ(grid.itemText(QzCellID(2, 0)), CString(L"KS 17,5"));
    EXPECT_EQ(grid.itemEditType(QzCellID(2, 0)), static_cast<UINT>(QzUiGridCtrl::editTreeItem));
    EXPECT_EQ(grid.itemImage(QzCellID(2, 1)), JnUiGaebMaterialsTreeGrid::kInfoImage);
    EXPECT_EQ(grid.itemText(QzCellID(6, 2)), CString(L"330.1"));
    EXPECT_TRUE(grid.itemText(QzCellID(1, 2)).IsEmpty()) << "a group shows no code";

    // A replaced value: rebuilt keeping the expanded nodes, or from the top level only.
    grid.rebuildTree(true, false);
    EXPECT_EQ(grid.rows(), 7);
    grid.rebuildTree(false, false);
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.itemText(QzCellID(3, 0)), CString(L"Beton"));
    fillExpanded(grid);

    JnDbExtCatalogDataGroup material = catalogueNode(L"KS", 0);
    const CString materialTip = JnUiGaebMaterialsTreeGrid::toolTipText(material, false);
    const CString groupTip = JnUiGaebMaterialsTreeGrid::toolTipText(grid.getVal().getChilds()[0], true);
    auto rowsOf = [](const CString& tip) {
        int n = 0;
        for (int p = tip.Find(L"<tr><td width=100"); p >= 0; p = tip.Find(L"<tr><td width=100", p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(rowsOf(groupTip), 1);
    EXPECT_EQ(rowsOf(materialTip), 8);
    EXPECT_GE(groupTip.Find(L"Wände"), 0);
    EXPECT_GE(materialTip.Find(gaebuitest::moduleText(L"ZevaGaebExportDb", 1030).c_str()), 0)
        << "an empty formula shows the no-formula text";
}

TEST_F(MaterialDialogsTest, TickingAGroupMarksItsSubtreeAndGroupsAboveFollow) {
    JnUiGaebMaterialsTreeGrid grid(1017);
    fillExpanded(grid);
    const JnDbExtCatalogDataGroup& root = grid.getVal();
    const JnDbExtCatalogDataGroup& walls = root.getChilds()[0];

    tick(grid, 1, true); // the group Mauerwerk
    EXPECT_TRUE(ticked(walls));
    EXPECT_TRUE(ticked(walls.getChilds()[0]));
    EXPECT_TRUE(ticked(walls.getChilds()[1]));
    EXPECT_FALSE(ticked(root.getChilds()[1])) << "a sibling group is untouched";

    tick(grid, 2, false); // one material below: the group above loses its tick
    EXPECT_FALSE(ticked(walls.getChilds()[0]));
    EXPECT_FALSE(ticked(walls));
    tick(grid, 2, true); // ticked again: every node below has a flag, the group follows
    EXPECT_TRUE(ticked(walls));

    tick(grid, 1, false);
    EXPECT_FALSE(ticked(walls.getChilds()[1]));

    // Column 1 or 2 and the title row touch no flag.
    const JnDbExtCatalogDataGroup before = grid.getVal();
    tick(grid, 6, true, 1);
    tick(grid, 6, true, 2);
    tick(grid, 0, true);
    EXPECT_FALSE(ticked(grid.getVal().getChilds()[2]));
    EXPECT_TRUE(grid.getVal() == before);

    tick(grid, 6, true); // a top-level material changes only itself
    EXPECT_TRUE(ticked(grid.getVal().getChilds()[2]));
    EXPECT_FALSE(ticked(grid.getVal().getChilds()[0]));
}

TEST_F(MaterialDialogsTest, ContextMenuGreysTheMaterialCommandUnlessOneMaterialRow) {
    JnUiGaebMaterialsTreeGrid grid(1017);
    fillExpanded(grid);
    struct Case {
        int fromRow, toRow;
        bool materialEnabled;
    } cases[] = {{2, 2, true}, {2, 3, false}, {1, 1, false}};
    for (const Case& c : cases) {
        grid.setSelectedRange(c.fromRow, 0, c.toRow, 2);
        UINT states[3] = {~0u, ~0u, ~0u};
        ui().expectMenu([&states](HMENU menu) {
            for (UINT id = 12; id <= 14; ++id) states[id - 12] = GetMenuState(menu, id, MF_BYCOMMAND);
            return 0u;
        });
        grid.OnContextMenu(&grid, CPoint(5, 5));
        EXPECT_EQ((states[0] & MF_GRAYED) == 0, c.materialEnabled) << c.fromRow << "-" << c.toRow;
        EXPECT_EQ(states[1] & MF_GRAYED, 0u);
        EXPECT_EQ(states[2] & MF_GRAYED, 0u);
    }
}

TEST_F(MaterialDialogsTest, DescriptionDialogReturnsTheEditUnlessReadOnlyOrCancelled) {
    struct Case {
        bool readOnly;
        bool ok;
        const wchar_t* expected;
    } cases[] = {{false, true, L"Neu"}, {true, true, L"Alt"}, {false, false, L"Alt"}};
    for (const Case& c : cases) {
        ui().expectDialog({L"ZevaGaebExportUi", 10004}, [&c](kvui::DialogDriver& d) {
            EXPECT_EQ(d.edit(10003).text(), L"Alt");
            d.type(10003, L"Neu");
            if (c.ok) d.ok();
            else d.cancel();
        });
        JnUiGaebMatDescDialog dialog;
        dialog.setDescription(L"Alt", c.readOnly);
        (void)dialog.DoModal();
        EXPECT_EQ(dialog.getDescription(), CString(c.expected)) << c.readOnly << c.ok;
    }
}

// A material in place with key, plies and hand-edit flag, and equivalents by name.
struct ConflictFixture {
    JnDbExtCatalogData inPlace;
    std::vector<JnDbExtCatalogData> equivalents;
    ConflictFixture(std::initializer_list<const wchar_t*> names) {
        inPlace.setName(L"Alt");
        inPlace.setPrice(10);
        inPlace.getStatus().setNoneModified();
        inPlace.getStatus().setModified(Status::kBit16, true);
        JnDbMatId key;
        key.setCode(L"K-1");
        inPlace.setMatId(key);
        JnDbDataPlies plies;
        plies.addPly(0, L"Putz", 7);
        inPlace.setPlies(plies);
        double price = 20;
        for (const wchar_t* n : names) {
            JnDbExtCatalogData e;
            e.setName(n);
            e.setPrice(price++);
            equivalents.push_back(e);
        }
    }
    JnUiGaebConflictList list() {
        JnDbMatToEquivalentMatsPair pair;
        pair.material = &inPlace;
        for (JnDbExtCatalogData& e : equivalents) pair.equivalents.Add(&e);
        return {pair};
    }
};

TEST_F(MaterialDialogsTest, ConflictGridCellsAndUniqueComboItems) {
    ConflictFixture one({L"Putz"});
    ConflictFixture three({L"Putz", L"Putz", L"Putz"});
    ui().expectDialog({L"ZevaGaebExportUi", 10008}, [](kvui::DialogDriver& d) {
        auto* dialog = dynamic_cast<JnUiGaebMaterialsColisionDlg*>(CWnd::FromHandle(d.window()));
        ASSERT_NE(dialog, nullptr);
        auto* grid = dynamic_cast<JnUiGaebMaterialsColisionGrid*>(dialog->getProperty(1089));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->rows(), 3);
        EXPECT_EQ(grid->itemEditType(QzCellID(1, 0)), 0u) << "one equivalent: a plain cell";
        EXPECT_EQ(grid->itemEditType(QzCellID(2, 0)), static_cast<UINT>(QzUiGridCtrl::editDropList));
        CStringArray items;
        grid->replacementItems(2, items);
        ASSERT_EQ(items.GetSize(), 3);
        EXPECT_EQ(items[0], CString(L"Putz"));
        EXPECT_EQ(items[1], CString(L"Putz "));
        EXPECT_EQ(items[2], CString(L"Putz  "));
        // Choosing the third item by its text (no combo left open) picks equivalent 2.
        (void)grid->setItemText(QzCellID(2, 0), L"Putz  ");
        (void)grid->setCurrentCell(QzCellID(2, 0));
        (void)grid->afterEndInPlaceEdit(QzCellID(2, 0), VK_RETURN);
        EXPECT_EQ(grid->chosen()[1], 2);
        // A text that is no item keeps the previous choice.
        (void)grid->setItemText(QzCellID(2, 0), L"Lehm");
        (void)grid->afterEndInPlaceEdit(QzCellID(2, 0), VK_RETURN);
        EXPECT_EQ(grid->chosen()[1], 2);
        d.cancel();
    });
    JnUiGaebConflictList list = one.list();
    list.splice(list.end(), three.list());
    JnUiGaebMaterialsColisionDlg dialog;
    dialog.setConflicts(list);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(three.inPlace.getName(), CString(L"Alt")) << "Cancel changes nothing";
    EXPECT_DOUBLE_EQ(one.inPlace.getPrice(), 10);
}

TEST_F(MaterialDialogsTest, LinkedMaterialsMakeOneConflictRowAndOkResolvesBoth) {
    ConflictFixture first({L"Neu"});
    ConflictFixture second({L"Neu"});
    first.inPlace.addAlias(&second.inPlace);
    JnUiGaebConflictList list = first.list();
    list.splice(list.end(), second.list());
    ui().expectDialog({L"ZevaGaebExportUi", 10008}, [](kvui::DialogDriver& d) {
        auto* dialog = dynamic_cast<JnUiGaebMaterialsColisionDlg*>(CWnd::FromHandle(d.window()));
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->conflicts().size(), 1u);
        auto* grid = dynamic_cast<JnUiGaebMaterialsColisionGrid*>(dialog->getProperty(1089));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->rows(), 2);
        d.ok();
    });
    JnUiGaebMaterialsColisionDlg dialog;
    dialog.setConflicts(list);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(first.inPlace.getName(), CString(L"Neu"));
    EXPECT_EQ(second.inPlace.getName(), CString(L"Neu"));
}

TEST_F(MaterialDialogsTest, ConflictOkReplacesKeepingKeyPliesAndHandFlagUnlessKept) {
    struct Case {
        bool keep;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        ConflictFixture f({L"Neu", L"Neuer"});
        ui().expectDialog({L"ZevaGaebExportUi", 10008}, [&c](kvui::DialogDriver& d) {
            auto* dialog = dynamic_cast<JnUiGaebMaterialsColisionDlg*>(CWnd::FromHandle(d.window()));
            ASSERT_NE(dialog, nullptr);
            auto* grid = dynamic_cast<JnUiGaebMaterialsColisionGrid*>(dialog->getProperty(1089));
            ASSERT_NE(grid, nullptr);
            grid->chosen()[0] = 1;
            (void)grid->setItemText(QzCellID(1, 6),
                                    gaebuitest::moduleText(L"ZevaGaebExportUi", c.keep ? 5343 : 5344).c_str());
            (void)grid->setCurrentCell(QzCellID(1, 6));
            (void)grid->afterEndInPlaceEdit(QzCellID(1, 6), VK_RETURN);
            d.ok();
        });
        JnUiGaebMaterialsColisionDlg dialog;
        dialog.setConflicts(f.list());
        EXPECT_EQ(dialog.DoModal(), IDOK);
        if (c.keep) {
            EXPECT_EQ(f.inPlace.getName(), CString(L"Alt"));
            continue;
        }
        EXPECT_EQ(f.inPlace.getName(), CString(L"Neuer"));
        EXPECT_DOUBLE_EQ(f.inPlace.getPrice(), 21);
        EXPECT_EQ(f.inPlace.getMatId().getCode(), CString(L"K-1"));
        EXPECT_EQ(f.inPlace.getPlies().getPlies().GetSize(), 1);
        EXPECT_TRUE(f.inPlace.getStatus().isModified(Status::kBit16));
        EXPECT_TRUE(f.inPlace.getStatus().isModified(Status::kApplied));
    }
}

} // namespace

namespace {

JnDbExtCatalogDataGroup position(const wchar_t* formula, int state,
                                 std::initializer_list<JnDbDataParameters::JnDbParamData> params) {
    JnDbExtCatalogDataGroup p;
    p.setType(JnDbExtCatalogDataGroup::kPosition);
    p.setName(L"Pos");
    p.setFormula(formula);
    p.setState(state);
    JnDbDataParameters list;
    for (const auto& param : params) list.add(param);
    p.setFormParams(list);
    return p;
}

JnDbDataParameters::JnDbParamData param(const wchar_t* name, double value, bool automatic = false) {
    JnDbDataParameters::JnDbParamData p;
    p.mName = name;
    p.mValue = value;
    p.mbUndefined = automatic;
    return p;
}

// Runs the formula dialog on `materials`; `act` works inside it.
template <class Act>
INT_PTR runFormulaDialog(kvui::UiDriver& ui, JnUiGaebMatFormDialog& dialog, Act act) {
    ui.expectDialog({L"ZevaGaebExportUi", 10009}, [&dialog, &act](kvui::DialogDriver& d) {
        auto* formulas = dynamic_cast<QzUiStringComboBox*>(dialog.getProperty(10010));
        auto* grid = dynamic_cast<JnUiGaebMatParametersGrid*>(dialog.getProperty(10014));
        ASSERT_NE(formulas, nullptr);
        ASSERT_NE(grid, nullptr);
        act(d, *formulas, *grid);
    });
    return dialog.DoModal();
}

void chooseFormula(JnUiGaebMatFormDialog& dialog, QzUiStringComboBox& formulas, const CString& text) {
    formulas.setVal(text);
    dialog.childWasChanged(&formulas, 0);
}

TEST_F(MaterialDialogsTest, DifferingFormulasOpenWithTheVariesEntryUntilAFormulaIsChosen) {
    const CString varies = gaebuitest::moduleText(L"ZevaGaebExportUi", 5354).c_str();
    const CString noFormula = gaebuitest::moduleText(L"ZevaGaebExportDb", 1030).c_str();
    QzArray<JnDbExtCatalogDataGroup> handed;
    handed.Add(position(L"L*B", 1, {param(L"L", 2), param(L"B", 3)}));
    handed.Add(position(L"L*H", 1, {param(L"L", 4), param(L"H", 5)}));
    JnUiGaebMatFormDialog dialog;
    dialog.setMaterials(handed, false, false);
    EXPECT_EQ(
        runFormulaDialog(ui(), dialog,
                         [&](kvui::DialogDriver& d, QzUiStringComboBox& formulas, JnUiGaebMatParametersGrid& grid) {
                             CString first;
                             formulas.GetLBText(0, first);
                             EXPECT_EQ(first, varies);
                             EXPECT_EQ(formulas.getVal(), varies);
                             // L differs between the two positions; B and H come from one each.
                             ASSERT_EQ(grid.rows(), 4);
                             EXPECT_EQ(grid.itemText(QzCellID(1, 2)), varies);

                             chooseFormula(dialog, formulas, L"L*B");
                             EXPECT_EQ(formulas.FindStringExact(-1, varies), CB_ERR) << "the varies entry went";
                             ASSERT_EQ(grid.rows(), 3) << "both copies now have L and B";

                             chooseFormula(dialog, formulas, noFormula);
                             EXPECT_EQ(grid.rows(), 1) << "no formula, no parameters";
                             d.ok();
                         }),
        IDOK);
    QzArray<JnDbExtCatalogDataGroup> result;
    dialog.getMaterials(result);
    ASSERT_EQ(result.GetSize(), 2);
    for (INT_PTR i = 0; i < 2; ++i) {
        EXPECT_TRUE(result[i].getFormula().IsEmpty());
        EXPECT_EQ(result[i].getFormParams().getParams().GetSize(), 0);
    }
}

TEST_F(MaterialDialogsTest, FormulaDialogValuesAutomaticAndReadOnly) {
    struct Case {
        bool gridReadOnly;
        const wchar_t* typed;
        double expected;
    } cases[] = {{false, L"2.5", 2.5}, {false, L"zwei", 2.0}, {true, L"7", 2.0}};
    for (const Case& c : cases) {
        QzArray<JnDbExtCatalogDataGroup> handed;
        handed.Add(position(L"A*L", 0, {param(L"A", 0, true), param(L"L", 2)}));
        JnUiGaebMatFormDialog dialog;
        dialog.setMaterials(handed, false, c.gridReadOnly);
        EXPECT_EQ(
            runFormulaDialog(ui(), dialog,
                             [&](kvui::DialogDriver& d, QzUiStringComboBox& formulas, JnUiGaebMatParametersGrid& grid) {
                                 // A copy as delivered by the catalogue keeps its formula at OK.
                                 chooseFormula(dialog, formulas, L"A*L*3");
                                 ASSERT_EQ(grid.rows(), 3);
                                 EXPECT_EQ(grid.itemText(QzCellID(1, 2)),
                                           CString(gaebuitest::moduleText(L"ZevaGaebExportUi", 5355).c_str()));
                                 EXPECT_EQ(grid.itemEditType(QzCellID(1, 2)), 0u) << "automatic: no editor";
                                 EXPECT_EQ(grid.itemEditType(QzCellID(2, 2)), c.gridReadOnly ? 0u : 1u);
                                 (void)grid.setItemText(QzCellID(2, 2), c.typed);
                                 (void)grid.setCurrentCell(QzCellID(2, 2));
                                 dialog.UpdateData(TRUE);
                                 d.ok();
                             }),
            IDOK);
        QzArray<JnDbExtCatalogDataGroup> result;
        dialog.getMaterials(result);
        ASSERT_EQ(result.GetSize(), 1);
        EXPECT_EQ(result[0].getFormula(), CString(L"A*L"));
        ASSERT_EQ(result[0].getFormParams().getParams().GetSize(), 2);
        EXPECT_DOUBLE_EQ(result[0].getFormParams().getParams()[1].mValue, c.expected) << c.typed;
    }
}

} // namespace

namespace {

// A selection tree with the kinds "Wände" (two objects picked by hand) and "Decken" (one).
JnDbSelectionData_ manualTree(KvDbDatabase* db) {
    JnDbSelectionData_ tree;
    tree.setSelectionDataType(kSelectionStyles); // the tree of an object-selection style
    const wchar_t* names[2] = {L"Wände", L"Decken"};
    for (int k = 0; k < 2; ++k) {
        JnDbSelectionDataObjectType type;
        type.setName(names[k]);
        type.styleArray.Add(JnDbSelectionDataStyle());
        for (int i = 0; i < 2 - k; ++i)
            type.addEntity(testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, i, 0))));
        tree.objectTypeArray.Add(type);
    }
    return tree;
}

TEST_F(MaterialDialogsTest, ManualSelectionCountsAndRemoveAllOnTheCopyOnly) {
    const JnDbSelectionData_ owner = manualTree(db);
    struct Case {
        bool removeAll, ok;
        int typesLeft;
        const wchar_t* total;
    } cases[] = {{true, true, 2, L"0"}, {true, false, 2, L"0"}, {false, true, 2, L"3"}};
    for (const Case& c : cases) {
        JnUiGaebManualSelDlg dialog;
        dialog.setSelectionData(owner, nullptr);
        ui().expectDialog({L"ZevaGaebExportUi", 10006}, [&](kvui::DialogDriver& d) {
            auto* grid = dynamic_cast<JnUiGaebManualSelGrid*>(dialog.getProperty(1078));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->rows(), 3);
            EXPECT_EQ(grid->itemText(QzCellID(1, 0)), CString(L"Wände"));
            EXPECT_EQ(grid->itemText(QzCellID(1, 1)), CString(L"2"));
            EXPECT_EQ(grid->itemText(QzCellID(2, 1)), CString(L"1"));
            EXPECT_EQ(d.edit(1076).text(), L"3");
            if (c.removeAll) {
                d.click(2050);
                EXPECT_EQ(d.edit(1076).text(), L"0");
                EXPECT_EQ(grid->itemText(QzCellID(1, 1)), CString(L"0"));
                EXPECT_EQ(grid->itemText(QzCellID(2, 1)), CString(L"0"));
            }
            if (c.ok) d.ok();
            else d.cancel();
        });
        EXPECT_EQ(dialog.DoModal(), c.ok ? IDOK : IDCANCEL);
        JnDbSelectionData_ result;
        ASSERT_TRUE(dialog.getSelectionData(result));
        KvDbObjectIdArray ids;
        QzArray<int> kinds;
        (void)result.getAllEntities(ids, kinds, 1);
        EXPECT_EQ(CString(std::to_wstring(ids.length()).c_str()), CString(c.total)) << c.removeAll << c.ok;
        EXPECT_EQ(result.objectTypeArray.GetSize(), c.typesLeft);
    }
    // The owner's tree is never touched by the dialog.
    KvDbObjectIdArray ids;
    QzArray<int> kinds;
    JnDbSelectionData_ ownerCopy = owner;
    (void)ownerCopy.getAllEntities(ids, kinds, 1);
    EXPECT_EQ(ids.length(), 3);

    JnUiGaebManualSelDlg empty;
    ui().expectDialog({L"ZevaGaebExportUi", 10006}, [&empty](kvui::DialogDriver& d) {
        auto* grid = dynamic_cast<JnUiGaebManualSelGrid*>(empty.getProperty(1078));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->rows(), 1) << "no object types: the title row only";
        d.cancel();
    });
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
}

} // namespace
