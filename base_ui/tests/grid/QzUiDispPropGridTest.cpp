// The display-properties grid: columns by mask, cells by component kind, the
// write-back of one edited cell with its refusals, and column widths kept by
// title in the registry.
#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiDispPropGrid.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"

using gridtest::GridFixture;

namespace {

class DispPropGridTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        ASSERT_TRUE(addResourceFile(zeva::ui::kResourceModule, ZEVA_BASEUI_KVR));
        mDb = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(mDb.get());
        ASSERT_EQ(QzDbLayerManager_::instance().getLayerId(mLayer0, L"0"), Korv::eOk);

        QzDispCompEntData plain(L"Linien");
        plain.layer = mLayer0;
        plain.linetypeScale = 2.0;
        mData.addData(&plain);
        QzDispCompEntData locked(L"Material");
        locked.layer = mLayer0;
        locked.byMaterialAllowed = true;
        locked.byMaterial = true;
        mData.addData(&locked);
        QzDispCompHatchData hatch(L"Schraffur");
        hatch.layer = mLayer0;
        hatch.patternType = 0;
        hatch.doubleHatch = true;
        hatch.spacing = 0.25;
        mData.addData(&hatch);
    }
    void TearDown() override {
        mGrid.reset();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        mDb.reset();
        GridFixture::TearDown();
    }
    QzUiDispPropGrid& load(int mask) {
        if (!mGrid) {
            mGrid = std::make_unique<QzUiDispPropGrid>(12131);
            place(*mGrid, 580, 200, 12131);
        }
        mGrid->setColumnMask(mask);
        mGrid->setVal(QzDbPropsDataPtr(&mData));
        mGrid->updateGridFromValue();
        return *mGrid;
    }
    // Writes one cell back as a finished edit does; false when the exchange failed.
    bool save(const QzCellID& cell) {
        mGrid->setCurrentCell(cell);
        CDataExchange saving(&mParent, TRUE);
        try {
            mGrid->updateValueFromGrid(&saving);
        } catch (CUserException&) {
            return false;
        }
        return true;
    }
    QzDispCompData* component(int index) {
        QzDispCompData* copy = nullptr;
        EXPECT_TRUE(mData.getDataAt(index, copy));
        mCopies.emplace_back(copy);
        return copy;
    }
    std::unique_ptr<KvDbDatabase> mDb;
    KvDbObjectId mLayer0;
    QzDbPropsData mData;
    std::unique_ptr<QzUiDispPropGrid> mGrid;
    std::vector<std::unique_ptr<QzDispCompData>> mCopies;
};

TEST_F(DispPropGridTest, ColumnsFollowTheMaskAndCellsTheComponent) {
    const struct { int mask, columns, layerColumn; } masks[] = {{0x0FF, 8, 3}, {0xFFF, 12, 3}, {0xFFB, 11, 2}};
    for (const auto& m : masks) {
        SCOPED_TRACE(m.mask);
        QzUiDispPropGrid& grid = load(m.mask);
        EXPECT_EQ(grid.columns(), m.columns);
        EXPECT_EQ(grid.rows(), 4);
        EXPECT_EQ(grid.columnOf(QzUiDispPropGrid::colLayer), m.layerColumn);
        EXPECT_EQ(grid.itemText(QzCellID(0, m.layerColumn)), zeva::ui::text(10540));
        EXPECT_EQ(grid.itemText(QzCellID(1, m.layerColumn)), CString(L"0"));
    }
    QzUiDispPropGrid& grid = load(0xFFF);
    // Row 2: the material decides, so its properties are read-only but the check boxes are not.
    EXPECT_EQ(grid.itemEditType(QzCellID(2, 3)), static_cast<UINT>(QzUiGridCtrl::editNone));
    EXPECT_EQ(grid.itemEditType(QzCellID(2, 6)), static_cast<UINT>(QzUiGridCtrl::editNone));
    EXPECT_EQ(grid.itemEditType(QzCellID(2, 1)), static_cast<UINT>(QzUiGridCtrl::editCheckBox));
    EXPECT_EQ(grid.itemEditType(QzCellID(2, 2)), static_cast<UINT>(QzUiGridCtrl::editCheckBox));
    EXPECT_EQ(grid.itemImage(QzCellID(2, 2)), 19);
    EXPECT_EQ(grid.itemEditType(QzCellID(1, 3)), static_cast<UINT>(QzUiGridCtrl::editComboBox));
    EXPECT_EQ(grid.itemImage(QzCellID(1, 2)), -1) << "not offered: no image, no coloured square";
    // Row 1, not a hatch: empty read-only hatch cells.
    for (int col = 8; col < 12; ++col) {
        EXPECT_TRUE(grid.itemText(QzCellID(1, col)).IsEmpty());
        EXPECT_EQ(grid.itemEditType(QzCellID(1, col)), static_cast<UINT>(QzUiGridCtrl::editNone));
    }
    // Row 3: a user-defined double hatch shows its name (5225) and its spacing.
    EXPECT_EQ(grid.itemText(QzCellID(3, 8)), QzDispCompHatchData::userDefinedDoubleLabel());
    QzCellData spacing;
    spacing.cell = QzCellID(3, 9);
    spacing.mask = QzUiGridCtrl::maskDistValue;
    ASSERT_TRUE(grid.getItemData(&spacing));
    EXPECT_NEAR(spacing.doubleValue, 0.25, 1e-9);
    {
        auto* single = static_cast<QzDispCompHatchData*>(component(2));
        single->doubleHatch = false;
        ASSERT_TRUE(mData.setDataAt(2, single));
        load(0xFFF);
        EXPECT_EQ(grid.itemText(QzCellID(3, 8)), QzDispCompHatchData::userDefinedLabel()) << "a single one (5224)";
        single->doubleHatch = true;
        ASSERT_TRUE(mData.setDataAt(2, single));
        load(0xFFF);
    }

    // The hatch switch toggles back to where it started.
    CString text = grid.itemText(QzCellID(3, 11));
    int image = grid.itemImage(QzCellID(3, 11));
    const CString firstText = text;
    const int firstImage = image;
    grid.getCheckBoxData(text, image);
    EXPECT_NE(image, firstImage);
    grid.getCheckBoxData(text, image);
    EXPECT_EQ(image, firstImage);
    EXPECT_EQ(text, firstText);
}

TEST_F(DispPropGridTest, EditedCellsAreWrittenBackAndBadValuesRefused) {
    QzUiDispPropGrid& grid = load(0xFFF);
    std::vector<std::wstring> messages;
    for (int i = 0; i < 2; ++i)
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            messages.push_back(r.text);
            return IDOK;
        });
    grid.setItemText(QzCellID(1, 6), L"0");
    EXPECT_FALSE(save(QzCellID(1, 6)));
    grid.setItemText(QzCellID(1, 6), L"-1");
    EXPECT_FALSE(save(QzCellID(1, 6)));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0], messages[1]) << "no-null, then no-negative";
    EXPECT_NEAR(static_cast<QzDispCompEntData*>(component(0))->linetypeScale, 2.0, 1e-12) << "unchanged";

    grid.setItemText(QzCellID(1, 6), L"3");
    EXPECT_TRUE(save(QzCellID(1, 6)));
    EXPECT_NEAR(static_cast<QzDispCompEntData*>(component(0))->linetypeScale, 3.0, 1e-12);

    // An unknown layer or linetype name keeps the component's layer or linetype.
    grid.setItemText(QzCellID(1, 3), L"no such layer");
    EXPECT_TRUE(save(QzCellID(1, 3)));
    EXPECT_EQ(static_cast<QzDispCompEntData*>(component(0))->layer, mLayer0);
    const int linetypeColumn = grid.columnOf(QzUiDispPropGrid::colLinetype);
    grid.setItemText(QzCellID(1, linetypeColumn), L"Continuous");
    EXPECT_TRUE(save(QzCellID(1, linetypeColumn)));
    const KvDbObjectId linetype = static_cast<QzDispCompEntData*>(component(0))->linetype;
    EXPECT_FALSE(linetype.isNull());
    grid.setItemText(QzCellID(1, linetypeColumn), L"no such linetype");
    EXPECT_TRUE(save(QzCellID(1, linetypeColumn)));
    EXPECT_EQ(static_cast<QzDispCompEntData*>(component(0))->linetype, linetype);

    // Another pattern name turns a user-defined hatch into a pattern; the column then edits its scale.
    grid.setItemText(QzCellID(3, 8), L"ANSI31");
    EXPECT_TRUE(save(QzCellID(3, 8)));
    auto* hatch = static_cast<QzDispCompHatchData*>(component(2));
    EXPECT_EQ(hatch->patternType, 1);
    EXPECT_EQ(CString(hatch->patternName.GetString()), CString(L"ANSI31"));
    grid.setItemText(QzCellID(3, 9), L"4");
    EXPECT_TRUE(save(QzCellID(3, 9)));
    hatch = static_cast<QzDispCompHatchData*>(component(2));
    EXPECT_NEAR(hatch->scale, 4.0, 1e-12);
    EXPECT_NEAR(hatch->spacing, 0.25, 1e-12);
}

TEST_F(DispPropGridTest, WidthsStoredByTitleSurviveAnEntityOnlyUse) {
    QzUiDispPropGrid& grid = load(0xFFF);
    grid.restoreColumnSizesFromReg(12131, L"BaseUi\\Dialog");
    grid.setColumnWidth(9, 77);
    grid.saveColumnSizesToReg(12131, L"BaseUi\\Dialog");
    load(0x0FF);
    grid.saveColumnSizesToReg(12131, L"BaseUi\\Dialog");
    QzArray<CString> stored;
    {
        QzRegistry_ reg(L"BaseUi\\Dialog", KvDb::kForRead, CString(), false);
        ASSERT_TRUE(reg.getStringArray(L"12131", stored));
    }
    const INT_PTR at = stored.find(zeva::ui::text(10546));
    ASSERT_GE(at, 0) << "the hatch scale column's entry is still there";
    EXPECT_EQ(stored[at + 1], CString(L"77"));
    load(0xFFF);
    EXPECT_EQ(grid.columnWidth(9), 77) << "a changed mask restores the widths by title";

    // A stored list cut after a title gets the width appended, never read past its end.
    {
        QzRegistry_ reg(L"BaseUi\\Other", KvDb::kForWrite, CString(), false);
        QzArray<CString> cut;
        cut.Add(grid.itemText(QzCellID(0, 0)));
        ASSERT_TRUE(reg.setStringArray(L"12131", cut));
    }
    grid.saveColumnSizesToReg(12131, L"BaseUi\\Other");
    QzRegistry_ reg(L"BaseUi\\Other", KvDb::kForRead, CString(), false);
    stored.RemoveAll();
    ASSERT_TRUE(reg.getStringArray(L"12131", stored));
    EXPECT_EQ(stored.GetSize(), 2 * grid.columns());
}

} // namespace
