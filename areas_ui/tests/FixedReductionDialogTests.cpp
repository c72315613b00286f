// The fixed reduction by edges: per-edge values shown in the drawing's shown
// unit, one typed value for every selected edge, the range check, the rounding
// of the main area's values, the areas switched in the combo, and Cancel.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreaRoomSRDialog.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "kvui/UiDriver.h"
#include "mfcx/CDialog.h"
#include "qelbase/QelGeTol.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

QelGeProfile square() {
    KvArray<KvGePoint2d> points;
    for (const auto& p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 4), KvGePoint2d(0, 4)}) points.append(p);
    QelGeProfile profile;
    EXPECT_EQ(profile.appendRing(QelGeRing(points)), Korv::eOk);
    return profile;
}

class FixedReductionDialogTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        JnUiAreasDialogManager::instance().editMode = 1;
        profile = square();
        data.mainAreaProfile = &profile;
        JnDbAreaRoomData::SubAreaData main, sub;
        main.name = L"Haupt";
        sub.name = L"T1";
        sub.profile = square();
        data.subAreas.Add(main);
        data.subAreas.Add(sub);
    }
    void TearDown() override {
        JnUiAreasDialogManager::instance().editMode = 0;
        AreasHostTest::TearDown();
    }
    static QzArray<double> values(std::initializer_list<double> list) {
        QzArray<double> out;
        for (double v : list) out.Add(v);
        return out;
    }
    // The dialog behind the driven window.
    static JnUiAreaRoomSRDialog* dialogOf(kvui::DialogDriver& d) {
        return dynamic_cast<JnUiAreaRoomSRDialog*>(CWnd::FromHandlePermanent(d.window()));
    }
    static JnUiAreaRoomSRGrid* gridOf(kvui::DialogDriver& d) {
        JnUiAreaRoomSRDialog* dialog = dialogOf(d);
        return dialog ? dynamic_cast<JnUiAreaRoomSRGrid*>(dialog->getProperty(1392)) : nullptr;
    }
    // Types `text` into the value column with the rows selected.
    static bool typeInto(JnUiAreaRoomSRGrid& grid, const QzMultiCellRange& rows, const wchar_t* text,
                         CWnd* dialog = nullptr) {
        grid.setSelectedMultiCellRange(rows);
        (void)grid.setCurrentCell(QzCellID(rows[0], 1));
        QzCellData cell;
        cell.cell = QzCellID(rows[0], 1);
        cell.mask = QzUiGridCtrl::maskText;
        cell.item.text = text;
        (void)grid.setItemData(&cell);
        CDataExchange exchange(dialog, TRUE);
        return grid.gridToValue(dialog != nullptr ? &exchange : nullptr);
    }
    QelGeProfile profile;
    JnUiFixedReductionData data;
};

TEST_F(FixedReductionDialogTest, RowsShowTheValuesInTheShownUnit) {
    ASSERT_EQ(db->setInsunits(14), Korv::eOk);
    ASSERT_DOUBLE_EQ(QelUnit::lengthFactor(db, 2, 0, 0), 0.1) << "decimetres shown in metres";
    data.perEdgeValues = values({15, 20});
    std::vector<std::wstring> cells;
    bool byEdgesEnabled = false, valueEnabled = true;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1066}, [&](kvui::DialogDriver& d) {
        JnUiAreaRoomSRGrid* grid = gridOf(d);
        ASSERT_NE(grid, nullptr);
        for (int row = 0; row < grid->rows(); ++row)
            for (int col = 0; col < 2; ++col) cells.push_back(grid->itemText(QzCellID(row, col)).GetString());
        byEdgesEnabled = ::IsWindowEnabled(d.control(1390)) != FALSE;
        valueEnabled = ::IsWindowEnabled(d.control(1391)) != FALSE;
        d.cancel();
    });
    const JnUiFixedReductionData before = data;
    EXPECT_FALSE(JnUiAreasDialogManager::instance().editFixedReduction(data));
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[2], L"1");
    EXPECT_EQ(cells[3], L"1.500");
    EXPECT_EQ(cells[4], L"2");
    EXPECT_EQ(cells[5], L"2.000");
    EXPECT_TRUE(byEdgesEnabled);
    EXPECT_FALSE(valueEnabled) << "per-edge editing: the global value is off";
    EXPECT_EQ(data.perEdgeValues.GetSize(), before.perEdgeValues.GetSize());
    EXPECT_DOUBLE_EQ(data.perEdgeValues[1], 20.0) << "Cancel leaves the record";
}

TEST_F(FixedReductionDialogTest, ATypedValueGoesToTheSelectedEdgesOnly) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "millimetres shown in metres: factor 0.001";
    data.perEdgeValues = values({10, 10, 10});
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1066}, [&](kvui::DialogDriver& d) {
        JnUiAreaRoomSRGrid* grid = gridOf(d);
        ASSERT_NE(grid, nullptr);
        QzMultiCellRange rows;
        rows.Add(1);
        rows.Add(3);
        EXPECT_TRUE(typeInto(*grid, rows, L"0.02"));
        d.ok();
    });
    ASSERT_TRUE(JnUiAreasDialogManager::instance().editFixedReduction(data));
    ASSERT_EQ(data.perEdgeValues.GetSize(), 3);
    EXPECT_DOUBLE_EQ(data.perEdgeValues[0], 20.0);
    EXPECT_DOUBLE_EQ(data.perEdgeValues[1], 10.0);
    EXPECT_DOUBLE_EQ(data.perEdgeValues[2], 20.0);
    EXPECT_FALSE(data.global);
}

TEST_F(FixedReductionDialogTest, AValueOutOfRangeIsRefusedWithItsBounds) {
    data.perEdgeValues = values({1, 2});
    std::wstring message;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1066}, [&](kvui::DialogDriver& d) {
        JnUiAreaRoomSRGrid* grid = gridOf(d);
        ASSERT_NE(grid, nullptr);
        kvui::UiDriver::instance().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            message = r.text;
            return IDOK;
        });
        QzMultiCellRange rows;
        rows.Add(2);
        EXPECT_FALSE(typeInto(*grid, rows, L"2000000", dialogOf(d)));
        EXPECT_DOUBLE_EQ(grid->getVal()[1], 2.0);
        d.cancel();
    });
    (void)JnUiAreasDialogManager::instance().editFixedReduction(data);
    EXPECT_NE(message.find(L"-1000000"), std::wstring::npos) << message;
    EXPECT_NE(message.find(L"1000000"), std::wstring::npos);
}

TEST_F(FixedReductionDialogTest, MainAreaValuesComeBackRoundedAndASubAreasAsShown) {
    data.perEdgeValues = values({1.23456});
    data.subAreas[1].fixedReductionByEdgesArray = values({1.23456, 2});
    std::wstring subAreaFirstRow;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1066}, [&](kvui::DialogDriver& d) {
        d.select(1007, std::wstring(L"T1"));
        JnUiAreaRoomSRGrid* grid = gridOf(d);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->rows(), 3) << "the sub-area's two edges";
        EXPECT_EQ(dialogOf(d)->currentProfile, &dialogOf(d)->reductionData.subAreas[1].profile);
        subAreaFirstRow = grid->itemText(QzCellID(1, 1)).GetString();
        d.ok();
    });
    ASSERT_TRUE(JnUiAreasDialogManager::instance().editFixedReduction(data));
    EXPECT_EQ(subAreaFirstRow, L"1.235");
    ASSERT_EQ(data.perEdgeValues.GetSize(), 1);
    EXPECT_DOUBLE_EQ(data.perEdgeValues[0], 1.235);
    ASSERT_EQ(data.subAreas[1].fixedReductionByEdgesArray.GetSize(), 2);
    EXPECT_DOUBLE_EQ(data.subAreas[1].fixedReductionByEdgesArray[0], 1.23456) << "a sub-area's values stay unrounded";
}

TEST_F(FixedReductionDialogTest, ANewRoomOffersOnlyTheGlobalValueAndSeveralRoomsStartEmpty) {
    data.perEdgeValues = values({5, 6});
    for (int mode : {0, 2}) {
        JnUiAreasDialogManager::instance().editMode = mode;
        bool byEdgesEnabled = true;
        int rows = -1;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1066}, [&](kvui::DialogDriver& d) {
            byEdgesEnabled = ::IsWindowEnabled(d.control(1390)) != FALSE;
            rows = gridOf(d) ? gridOf(d)->rows() : -1;
            d.check(1389);
            EXPECT_TRUE(::IsWindowEnabled(d.control(1391)));
            EXPECT_FALSE(::IsWindowEnabled(d.control(1392)));
            EXPECT_FALSE(::IsWindowEnabled(d.control(1007)));
            d.ok();
        });
        JnUiFixedReductionData edited = data;
        ASSERT_TRUE(JnUiAreasDialogManager::instance().editFixedReduction(edited)) << mode;
        EXPECT_EQ(byEdgesEnabled, mode != 0) << mode;
        EXPECT_EQ(rows, 1) << "no edges shown before an area is chosen";
        EXPECT_TRUE(edited.global);
    }
}

} // namespace
