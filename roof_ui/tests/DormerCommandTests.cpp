// The dormer commands: the dormer status texts, the default reveals, the
// dormer-rectangle switch and the body cache around the dormer placement.
#include "RoofUiTestSupport.h"
#include "ZevaBaseDb/QzDbFillingStyleData.h"

namespace {

using DormerCommandTest = roofuitest::RoofUiHostTest;
using roofuitest::moduleText;

TEST_F(DormerCommandTest, EveryDormerStatusHasItsTextAndOthersNone) {
    struct Row {
        int status;
        unsigned text;
    };
    const Row rows[] = {{10000, 4017}, {10001, 4018}, {10002, 4019}, {10004, 4021}, {10005, 4022}, {10006, 4023},
                        {10007, 4024}, {10008, 4025}, {10009, 4048}, {10010, 4030}, {10011, 4031}, {10012, 4026},
                        {10013, 4032}, {10014, 4033}, {10015, 4034}, {10016, 4027}, {10017, 4035}, {10018, 4028},
                        {10019, 4036}, {10020, 4029}, {10021, 4037}, {10022, 4038}, {10023, 4039}};
    for (const Row& r : rows) {
        const std::wstring expected = moduleText(L"ZevaRoofDb", r.text);
        EXPECT_FALSE(expected.empty()) << r.text;
        EXPECT_EQ(std::wstring(zeva::roofui::getDormerErrorText(r.status).GetString()), expected) << r.status;
    }
    for (int none : {10003, 9999, 10024, 0, -1}) EXPECT_TRUE(zeva::roofui::getDormerErrorText(none).IsEmpty()) << none;
}

TEST_F(DormerCommandTest, DefaultRevealsGiveDimensionsOnly) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
    JnDbRevealsData reveals;
    reveals.side = JnDbRevealsData::kSide2;
    reveals.distance7 = 9.0;
    zeva::roofui::readDefaultReveals(reveals);
    EXPECT_EQ(reveals.side, JnDbRevealsData::kSide0);
    EXPECT_EQ(reveals.bevel, JnDbRevealsData::kBevel0);
    EXPECT_EQ(reveals.quoin, JnDbRevealsData::kQuoin0);
    EXPECT_EQ(reveals.finish, JnDbRevealsData::kFinish1);
    // Millimetres in the settings, metres in the drawing.
    const double expected[] = {0.05, 0.065, 0.115, 0.065, 0.115, 0.01};
    const double read[] = {reveals.distance1, reveals.distance2, reveals.distance3,
                           reveals.distance4, reveals.distance5, reveals.distance6};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(read[i], expected[i], 1e-9) << i;
    EXPECT_DOUBLE_EQ(reveals.distance7, 0.0) << "the record was reset first";
    EXPECT_DOUBLE_EQ(reveals.angle, 45.0) << "an angle is no length";
}

TEST_F(DormerCommandTest, TheRectangleSwitchTwiceRestoresItAndReportsTheStateBefore) {
    ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForRead, db);
    ASSERT_NE(vars, nullptr);
    const bool before = vars->showDormerRectangle();
    vars->close();
    const std::wstring on = moduleText(L"ZevaRoofUi", 1023);
    const std::wstring off = moduleText(L"ZevaRoofUi", 1022);
    ASSERT_NE(on, off);

    run("ZEVA_DORMERREC\n");
    vars = ZevaDbVarsRoof::get(KvDb::kForRead, db);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->showDormerRectangle(), !before);
    vars->close();
    EXPECT_EQ(count(before ? on : off), 1);

    run("ZEVA_DORMERREC\n");
    vars = ZevaDbVarsRoof::get(KvDb::kForRead, db);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->showDormerRectangle(), before);
    vars->close();
    EXPECT_EQ(count(on), 1);
    EXPECT_EQ(count(off), 1);
}

TEST_F(DormerCommandTest, ThePlacementRunsWithTheBodyCacheOffAndLeavesItOn) {
    attachCountingService();
    run("ZEVA_DORMER\n\n"); // Enter at the roof prompt ends the placement
    EXPECT_EQ(mCounting.disabled, (std::vector<bool>{true, false}));
}

} // namespace
