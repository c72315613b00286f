// The sub-areas grid and dialog of a building part: the wall layout with its
// host-wall widths and the user's rows shown as typed, the layouts of slabs,
// roof slabs and roofs, adding (names counted over all plies) and writing an
// edited cell back, and the column widths kept only on OK.
#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiBPQQntSubAreas.h"
#include "kvui/UiDriver.h"

namespace {

std::wstring subAreaText(unsigned id) { return qntuitest::moduleText(L"ZevaQuantitiesUi", id); }

template <class Record>
QzQntSubAreaData subArea(int code, int ply, const Record& record, int type = 1) {
    QzQntSubAreaData s;
    s.setSubEntity(code);
    s.setPly(static_cast<short>(ply));
    s.setType(type);
    s.setQuantities(&record);
    return s;
}

class SubAreasGridTest : public qntuitest::QuantitiesHostTest {
protected:
    // A grid of `kind` for `ply` bound to `record`, filled.
    std::unique_ptr<JnUiBPQSubAreasGrid> grid(int kind, int ply, const QzQntEntityData& record) {
        auto g = std::make_unique<JnUiBPQSubAreasGrid>(1138, ply);
        g->setElementKindFromName(subAreaText(static_cast<unsigned>(kind)).c_str());
        EXPECT_EQ(g->elementKind(), kind);
        g->setVal(record);
        g->updateGridFromValue();
        return g;
    }
    static std::wstring cell(JnUiBPQSubAreasGrid& g, int row, int col) {
        return g.itemText(QzCellID(row, col)).GetString();
    }
    static UINT editor(JnUiBPQSubAreasGrid& g, int row, int col) {
        QzCellData data;
        data.cell = QzCellID(row, col);
        data.mask = QzUiGridCtrl::maskEditType;
        (void)g.getItemData(&data);
        return data.item.editType;
    }
    // Types `text` into a cell the way an ended in-place edit writes it back.
    static void typeInto(JnUiBPQSubAreasGrid& g, int row, int col, const wchar_t* text) {
        g.setCurrentCell(QzCellID(row, col));
        (void)g.setItemText(QzCellID(row, col), text);
        g.updateValueFromGrid(nullptr);
    }
};

TEST_F(SubAreasGridTest, WallPlyRowsInAMillimetreDrawing) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    QzQntWallData wall;
    wall.mainIds.Add(3);
    for (double width : {115.0, 240.0}) {
        QzQntWallPlyData ply;
        ply.width = width;
        ply.area = 2.0e6;
        wall.plies.Add(ply);
    }
    QzQntFilingData door;
    door.width = 1010;
    QzQntWallData user;
    user.area = 12.5;
    QzQntEntityData record;
    record.setType(QzQntEntityType::kWall);
    record.addSubArea(subArea(5, 1, wall));
    record.addSubArea(subArea(1, -1, door));
    record.addSubArea(subArea(0, 1, user, 3));
    record.addSubArea(subArea(5, 0, wall)); // another ply: not shown
    auto g = grid(JnUiBPQSubAreasGrid::kWalls, 1, record);
    ASSERT_EQ(g->rows(), 4);
    ASSERT_EQ(g->columns(), 14);
    EXPECT_EQ(cell(*g, 1, 4), L"0.24");
    for (int col : {2, 3, 8, 9}) EXPECT_EQ(editor(*g, 1, col), 0u) << "the first row is not editable, column " << col;
    EXPECT_EQ(cell(*g, 2, 4), L"0.24") << "a door takes the width of its host wall's ply";
    EXPECT_EQ(cell(*g, 2, 5), L"1.01");
    EXPECT_EQ(cell(*g, 3, 8), L"12.50") << "a user's value is shown as typed";
    EXPECT_EQ(editor(*g, 3, 8), 1u);
    EXPECT_EQ(cell(*g, 3, 1), L"1");
    for (int col : {4, 5, 6, 7, 12}) EXPECT_EQ(cell(*g, 3, col), L"") << col;
    EXPECT_EQ(g->subAreaIndexOfRow(2), 2);
    EXPECT_EQ(g->subAreaIndexOfRow(3), 4) << "beyond the shown rows: the list's length";

    // Typing: a number is stored as typed, anything else keeps the value.
    typeInto(*g, 3, 8, L"abc");
    EXPECT_DOUBLE_EQ(dynamic_cast<const QzQntWallData*>(g->getVal().subAreaArray()[2].quantities())->area, 12.5);
    EXPECT_EQ(cell(*g, 3, 8), L"12.50") << "the grid shows the kept value again";
    typeInto(*g, 3, 8, L"7.25");
    EXPECT_DOUBLE_EQ(dynamic_cast<const QzQntWallData*>(g->getVal().subAreaArray()[2].quantities())->area, 7.25);
    typeInto(*g, 3, 9, subAreaText(1887).c_str());
    EXPECT_TRUE(g->getVal().subAreaArray()[2].vobArea(0));
}

TEST_F(SubAreasGridTest, RoofSlabSubAreasAreNamedOverAllPliesAndTheirSignSwitchesTheVobFlags) {
    QzQntEntityData record;
    record.setType(QzQntEntityType::kRoofSlab);
    for (int round = 0; round < 2; ++round) {
        auto g = grid(JnUiBPQSubAreasGrid::kRoofSlabs, round, record);
        (void)g->afterInsertRowCol(QzCellID(1, 0));
        if (round == 0) (void)g->afterInsertRowCol(QzCellID(2, 0));
        record = g->getVal();
    }
    const QzArray<QzQntSubAreaData>& added = record.subAreaArray();
    ASSERT_EQ(added.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::wstring(added[i].name().GetString()), subAreaText(1890) + std::to_wstring(i + 1));
        EXPECT_TRUE(added[i].vobArea(0) && added[i].vobVolume(0)) << "a new roof-slab sub-area counts";
    }
    EXPECT_EQ(added[2].ply(), 1);

    auto g = grid(JnUiBPQSubAreasGrid::kRoofSlabs, 0, record);
    typeInto(*g, 2, 3, L"i");
    EXPECT_FALSE(g->getVal().subAreaArray()[1].vobArea(0));
    EXPECT_FALSE(g->getVal().subAreaArray()[1].vobVolume(0));
    typeInto(*g, 2, 3, L"-");
    EXPECT_TRUE(g->getVal().subAreaArray()[1].subtract());
    typeInto(*g, 2, 3, L"+");
    EXPECT_TRUE(g->getVal().subAreaArray()[1].vobArea(0));
    EXPECT_FALSE(g->getVal().subAreaArray()[1].subtract());

    // The first data row is never deleted; deleting it still leaves the list whole.
    (void)g->afterDeleteRowCol(QzCellID(1, 0));
    EXPECT_EQ(g->getVal().subAreaArray().GetSize(), 3);
    (void)g->afterDeleteRowCol(QzCellID(2, 0));
    EXPECT_EQ(g->getVal().subAreaArray().GetSize(), 2) << "a user's sub-area goes";
}

TEST_F(SubAreasGridTest, RoofLengthsAndPiecesOfSlabs) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    QzQntRoofData gable, special;
    gable.shape = 3;
    gable.eaveLength = 4;
    special.shape = 6;
    QzQntEntityData roof;
    roof.addSubArea(subArea(9, -1, gable));
    roof.addSubArea(subArea(9, -1, special));
    auto g = grid(JnUiBPQSubAreasGrid::kRoofs, -1, roof);
    EXPECT_EQ(cell(*g, 1, 8), L"4.00");
    EXPECT_EQ(cell(*g, 1, 3), L"+") << "the first row";
    EXPECT_EQ(cell(*g, 2, 3), L"i");
    for (int col = 7; col <= 11; ++col) EXPECT_EQ(cell(*g, 2, col), L"---") << col;

    QzQntSlabData slab;
    QzQntSlabPlyData ply;
    ply.surface = 1;
    slab.plies.Add(ply);
    QzQntEntityData slabs;
    slabs.addSubArea(subArea(8, 0, slab, 1));
    slabs.addSubArea(subArea(8, 0, slab, 2));
    auto s = grid(JnUiBPQSubAreasGrid::kSlabs, 0, slabs);
    EXPECT_EQ(cell(*s, 1, 1), L"0");
    EXPECT_EQ(cell(*s, 2, 1), L"1") << "a recess without identifiers counts one piece";

    JnUiBPQSubAreasGrid other(1138, 0);
    other.setElementKindFromName(CString(subAreaText(5013).c_str()).MakeUpper());
    EXPECT_EQ(other.elementKind(), JnUiBPQSubAreasGrid::kNone) << "letter case counts";
}

TEST_F(SubAreasGridTest, ColumnWidthsAreKeptOnOkOnly) {
    QzQntEntityData record;
    record.setType(QzQntEntityType::kWall);
    const auto runDialog = [&](bool ok) {
        JnUiBPQQntSubAreas dialog(1009, 0, nullptr);
        dialog.subAreasGrid()->setVal(record);
        dialog.subAreasGrid()->setElementKindFromName(subAreaText(5007).c_str());
        ui().expectDialog({L"ZevaQuantitiesUi", 1009}, [ok](kvui::DialogDriver& d) { ok ? d.ok() : d.cancel(); });
        return dialog.DoModal();
    };
    const auto stored = [] {
        QzRegistry_ reg(L"BP_Quantitities\\Dialog", KvDb::kForRead, CString(), false);
        CString widths;
        return reg.getString(L"1138", widths);
    };
    EXPECT_EQ(runDialog(false), IDCANCEL);
    EXPECT_FALSE(stored()) << "Cancel stores no widths";
    EXPECT_EQ(runDialog(true), IDOK);
    EXPECT_TRUE(stored());
}

} // namespace
