// The room sheet's detail page: the fixed-reduction field over per-edge
// reductions (varies text, common value, a value typed over it), leaving the
// page with the field untouched, the reduction switches and the percent range.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreaRoomDetailPage.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "kvui/UiDriver.h"

namespace {

class RoomDetailPageTest : public areastest::AreasHostTest {
protected:
    static JnDbAreaRoomData room(std::initializer_list<double> edges) {
        JnDbAreaRoomData data;
        data.setRoomNo(L"R1.01");
        data.setIsFixedReduction(true);
        data.setIsGlobalFixedReduction(false);
        QzArray<double> values;
        for (double v : edges) values.Add(v);
        data.setFixedReductionByEdgesArray(values);
        data.resetModifiedFlag();
        return data;
    }
    // Opens the detail page, reads the field, runs `act` there and leaves the page for the first one.
    bool editOnDetailPage(JnDbAreaRoomData& data, std::wstring& shown,
                          const std::function<void(kvui::DialogDriver&)>& act, bool* left = nullptr) {
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070}, [&](kvui::DialogDriver& d) {
            ASSERT_TRUE(d.page(1));
            shown = d.text(1118);
            if (act) act(d);
            const bool leaving = d.page(0);
            if (left != nullptr) *left = leaving;
            if (leaving) d.ok();
            else d.cancel();
        });
        return JnUiAreasDialogManager::instance().editAreaRoom(data, 1);
    }
};

TEST_F(RoomDetailPageTest, DifferingEdgesShowTheVariesTextAndLeavingKeepsThem) {
    JnDbAreaRoomData data = room({10, 20});
    std::wstring shown;
    ASSERT_TRUE(editOnDetailPage(data, shown, nullptr));
    EXPECT_EQ(shown, std::wstring(zeva::areas::text(5078).GetString()));
    EXPECT_FALSE(data.isGlobalFixedReduction());
    ASSERT_EQ(data.fixedReductionByEdgesArray().GetSize(), 2);
    EXPECT_DOUBLE_EQ(data.fixedReductionByEdgesArray()[0], 10.0);
    EXPECT_DOUBLE_EQ(data.fixedReductionByEdgesArray()[1], 20.0);
}

// 12.5 mm per edge shows as 0.013 m: an untouched field is no new global 13 mm.
TEST_F(RoomDetailPageTest, ACommonValueShownRoundedStaysPerEdgeWhenUntouched) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    JnDbAreaRoomData data = room({12.5, 12.5, 12.5004});
    std::wstring shown;
    ASSERT_TRUE(editOnDetailPage(data, shown, nullptr));
    EXPECT_NE(shown.find(L"0.01"), std::wstring::npos) << "the common value in metres";
    EXPECT_EQ(shown.size(), 5u) << "three decimals";
    EXPECT_FALSE(data.isGlobalFixedReduction());
    ASSERT_EQ(data.fixedReductionByEdgesArray().GetSize(), 3);
    EXPECT_DOUBLE_EQ(data.fixedReductionByEdgesArray()[0], 12.5);
}

TEST_F(RoomDetailPageTest, AValueTypedOverThePerEdgeOnesBecomesGlobal) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    for (auto edges : {std::initializer_list<double>{10, 20}, std::initializer_list<double>{12.5, 12.5}}) {
        JnDbAreaRoomData data = room(edges);
        std::wstring shown;
        ASSERT_TRUE(editOnDetailPage(data, shown, [](kvui::DialogDriver& d) { d.edit(1118).type(L"0.02"); }));
        EXPECT_TRUE(data.isGlobalFixedReduction());
        EXPECT_DOUBLE_EQ(data.fixedReduction(), 20.0) << "0.02 m in the millimetre drawing";
    }
}

TEST_F(RoomDetailPageTest, ThePercentRangeKeepsTheUserOnThePage) {
    JnDbAreaRoomData data = room({10});
    data.setIsFixedReduction(false);
    data.resetModifiedFlag();
    const double before = data.propReduction();
    std::wstring message;
    // The field's focus loss and the page change both check the value.
    for (int i = 0; i < 2; ++i)
        kvui::UiDriver::instance().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            message = r.text;
            return IDOK;
        });
    std::wstring shown;
    bool left = true;
    EXPECT_FALSE(editOnDetailPage(
        data, shown, [](kvui::DialogDriver& d) { d.edit(1097).type(L"101"); }, &left));
    EXPECT_FALSE(left);
    EXPECT_NE(message.find(L"100"), std::wstring::npos) << message;
    EXPECT_DOUBLE_EQ(data.propReduction(), before) << "Cancel leaves the record";
}

TEST_F(RoomDetailPageTest, TheReductionKindSwitchesItsFields) {
    JnDbAreaRoomData data = room({10});
    std::wstring shown;
    struct Enabled {
        bool percent, fixed, perEdge;
    } asFixed{}, asProportional{};
    auto enabled = [](kvui::DialogDriver& d) {
        return Enabled{::IsWindowEnabled(d.control(1097)) != FALSE, ::IsWindowEnabled(d.control(1118)) != FALSE,
                       ::IsWindowEnabled(d.control(1388)) != FALSE};
    };
    ASSERT_TRUE(editOnDetailPage(data, shown, [&](kvui::DialogDriver& d) {
        asFixed = enabled(d);
        d.check(1043);
        asProportional = enabled(d);
    }));
    EXPECT_FALSE(asFixed.percent);
    EXPECT_TRUE(asFixed.fixed && asFixed.perEdge);
    EXPECT_TRUE(asProportional.percent);
    EXPECT_FALSE(asProportional.fixed || asProportional.perEdge);
    EXPECT_FALSE(data.isFixedReduction());
}

TEST_F(RoomDetailPageTest, EdgeValuesAgreeToThreeDecimals) {
    struct Case {
        std::initializer_list<double> values;
        bool differ;
    } cases[] = {{{}, false}, {{1.0}, false}, {{1.0, 1.0004}, false}, {{1.0, 1.0006}, true}, {{10, 20}, true}};
    for (const Case& c : cases) {
        QzArray<double> values;
        for (double v : c.values) values.Add(v);
        EXPECT_EQ(JnUiAreaRoomDetailPage::edgeValuesDiffer(values), c.differ) << values.GetSize();
    }
}

} // namespace
