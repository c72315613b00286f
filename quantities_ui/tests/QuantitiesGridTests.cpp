// The result grid: ply rows of walls, numbers and descriptions, decimals, roofs
// with their solids and shapes without lengths, description edits that reach
// every record of the quantity id, records without quantities, stored widths.
#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiBPQQuantitiesGrid.h"

namespace {

std::wstring gridText(unsigned id) { return qntuitest::moduleText(L"ZevaQuantitiesUi", id); }

QzQntEntityData wallWithPlies(int plies, unsigned id, const wchar_t* description) {
    QzQntWallData record;
    record.mainIds.Add(id);
    for (int i = 0; i < plies; ++i) {
        QzQntWallPlyData ply;
        ply.componentName.Format(L"Schicht%d", i);
        ply.area = 2;
        record.plies.Add(ply);
    }
    QzQntEntityData e;
    e.setType(QzQntEntityType::kWall);
    e.setDescription(description);
    e.setQuantities(&record);
    return e;
}

QzQntEntityData roof(int shape, unsigned id) {
    QzQntRoofData record;
    record.mainIds.Add(id);
    record.shape = shape;
    record.eaveLength = 3;
    record.exteriorSurface = 5;
    QzQntEntityData e;
    e.setType(QzQntEntityType::kRoof);
    e.setQuantities(&record);
    return e;
}

class QuantitiesGridTest : public qntuitest::QuantitiesHostTest {
protected:
    void SetUp() override {
        QuantitiesHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing: the values as they are";
    }
    std::wstring text(int row, int col) { return grid.itemText(QzCellID(row, col)).GetString(); }
    void show(const QzArray<QzQntEntityData>& records, int type) {
        grid.setVal(records);
        grid.setElementType(gridText(static_cast<unsigned>(type)).c_str());
        grid.fillGrid();
    }
    JnUiBPQQuantitiesGrid grid{1098};
};

TEST_F(QuantitiesGridTest, WallPliesAreRowsOfTheirWall) {
    QzArray<QzQntEntityData> records;
    records.Add(wallWithPlies(3, 11, L"Außenwand"));
    records.Add(wallWithPlies(0, 12, L"leer"));
    show(records, 5007);
    ASSERT_EQ(grid.rows(), 4);
    ASSERT_EQ(grid.columns(), 9);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(text(row, 0), L"1") << row;
        EXPECT_EQ(text(row, 1), row == 1 ? L"Außenwand" : L"") << row;
        EXPECT_EQ(grid.cellItem(QzCellID(row, 1))->editType, row == 1 ? 1u : 0u) << row;
        EXPECT_EQ(text(row, 8), L"11");
    }
    EXPECT_EQ(text(1, 2), gridText(1891) + L" 1: Schicht0");
    EXPECT_EQ(text(1, 4), L"2.00") << "always the precision's decimals";
    EXPECT_EQ(text(0, 3), L"...");
}

TEST_F(QuantitiesGridTest, RoofsThenTheirSolidsAndNoLengthsForShapesSixAndTen) {
    QzArray<QzQntEntityData> records;
    records.Add(roof(10, 1));
    records.Add(roof(2, 2));
    QzQnt3dSolidData solid;
    solid.mainIds.Add(3);
    solid.volume = 4;
    QzQntEntityData e;
    e.setType(QzQntEntityType::kCompositeRoof);
    e.setDescription(L"Dachkörper");
    e.setQuantities(&solid);
    records.InsertAt(0, e);
    show(records, 5014);
    ASSERT_EQ(grid.rows(), 4);
    for (int col = 6; col <= 10; ++col) EXPECT_EQ(text(1, col), L"---") << col;
    EXPECT_EQ(text(1, 3), L"5.00") << "the surfaces of a roof without lengths are shown";
    EXPECT_EQ(text(2, 7), L"3.00");
    EXPECT_EQ(text(3, 0), L"3");
    EXPECT_EQ(text(3, 1), L"Dachkörper");
    EXPECT_EQ(text(3, 5), L"4.00");
    EXPECT_EQ(text(3, 7), L"") << "a solid has no lengths";
    EXPECT_EQ(text(3, 11), L"3");
    EXPECT_EQ(grid.recordOfRow(3)->type(), QzQntEntityType::kCompositeRoof);
}

TEST_F(QuantitiesGridTest, ADescriptionEditReachesEveryRecordOfTheQuantityId) {
    QzArray<QzQntEntityData> records;
    records.Add(wallWithPlies(1, 5, L"a"));
    records.Add(wallWithPlies(1, 6, L"b"));
    records.Add(wallWithPlies(1, 5, L"c"));
    show(records, 5007);
    (void)grid.setCurrentCell(QzCellID(1, 1));
    ASSERT_TRUE(grid.setItemText(QzCellID(1, 1), L"neu"));
    EXPECT_TRUE(grid.afterEndInPlaceEdit(QzCellID(1, 1), 0));
    const QzArray<QzQntEntityData>& after = grid.getVal();
    EXPECT_EQ(after[0].description(), CString(L"neu"));
    EXPECT_EQ(after[1].description(), CString(L"b"));
    EXPECT_EQ(after[2].description(), CString(L"neu"));
}

TEST_F(QuantitiesGridTest, ARecordWithoutQuantitiesShowsEmptyCells) {
    QzArray<QzQntEntityData> records;
    QzQntEntityData bare;
    bare.setType(QzQntEntityType::kColumn);
    bare.setDescription(L"Stütze");
    records.Add(bare);
    show(records, 5011);
    ASSERT_EQ(grid.rows(), 2);
    EXPECT_EQ(text(1, 1), L"Stütze");
    EXPECT_EQ(text(1, 4), L"");
    EXPECT_EQ(text(1, 7), L"");
}

TEST_F(QuantitiesGridTest, WidthsAreStoredAtTheFirstRestoreAndSavedFromTheThirdFill) {
    QzArray<QzQntEntityData> records;
    records.Add(wallWithPlies(1, 5, L"a"));
    show(records, 5007);
    QzArray<CString> stored;
    {
        QzRegistry_ reg(L"BP_Quantitities\\Dialog", KvDb::kForRead, CString(), false);
        ASSERT_TRUE(reg.getStringArray(L"1098", stored)) << "the first restore stores the sized widths";
    }
    ASSERT_EQ(stored.GetSize(), 18);
    EXPECT_EQ(std::wstring(stored[0].GetString()), gridText(1801));
    grid.fillGrid();
    ASSERT_TRUE(grid.setColumnWidth(0, 77));
    ASSERT_EQ(grid.columnWidth(0), 77);
    grid.fillGrid(); // the third fill of walls saves before it restores
    QzRegistry_ reg(L"BP_Quantitities\\Dialog", KvDb::kForRead, CString(), false);
    stored.RemoveAll();
    ASSERT_TRUE(reg.getStringArray(L"1098", stored));
    ASSERT_EQ(stored.GetSize(), 18) << "one pair per header text";
    EXPECT_EQ(stored[1], CString(L"77"));
    EXPECT_EQ(grid.columnWidth(0), 77);
}

} // namespace
