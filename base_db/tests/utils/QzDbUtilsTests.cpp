// Database utilities: rounding, units, transactions, names, text styles,
// layers, arcs and the current view set.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cwchar>
#include <iomanip>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/kvdb.h"
#include "kvge/KvGeCircArc3d.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelRmCString.h"
#include "qeldisplay/QelDispRepManager.h"

struct UtilsTest : ::testing::Test {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    void SetUp() override { kvdbHostApplicationServices()->setWorkingDatabase(db.get()); }
    void TearDown() override { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

// A read into a record with defaults: only "there is nothing" lets the defaults stand; an open
// the drawing refused, an erased object, one of another class or no memory must reach the caller.
TEST(ZevaUnlessMissing, NothingThereKeepsTheDefaultsAndEveryFailedReadIsPassedOn) {
    const struct {
        Korv::ErrorStatus read, passed;
    } rows[] = {
        {Korv::eOk, Korv::eOk},
        {Korv::eKeyAbsent, Korv::eOk},
        {Korv::eNothingThere, Korv::eOk},
        {Korv::eNullId, Korv::eOk},
        {Korv::eNeedsReadOpen, Korv::eNeedsReadOpen},
        {Korv::eCannotRead, Korv::eCannotRead},
        {Korv::eWasErased, Korv::eWasErased},
        {Korv::eNotInDatabase, Korv::eNotInDatabase},
        {Korv::eWrongClass, Korv::eWrongClass},
        {Korv::eBadInput, Korv::eBadInput},
        {Korv::eOutOfMemory, Korv::eOutOfMemory},
        {Korv::eNotFound, Korv::eNotFound},
        {ZevaDb::eTableNotOpened, ZevaDb::eTableNotOpened},
        // 137 is a failure here too: besides "the object has no extension dictionary" it answers
        // no drawing, an id that is not valid and a write that found nothing to write into. A
        // caller whose reader means only the first lets it through by name.
        {Korv::eCannotAdd, Korv::eCannotAdd},
    };
    for (const auto& row : rows) EXPECT_EQ(zeva::unlessMissing(row.read), row.passed) << row.read;
    static_assert(zeva::unlessMissing(Korv::eKeyAbsent) == Korv::eOk);
}

// Steps that go on past a failure answer with the first one: a later failure, or a later
// success, must not hide it.
TEST(ZevaKeepFirstFailure, TheFirstFailureOfARunStands) {
    const struct {
        std::vector<Korv::ErrorStatus> steps;
        Korv::ErrorStatus answer;
    } rows[] = {
        {{}, Korv::eOk},
        {{Korv::eOk, Korv::eOk}, Korv::eOk},
        {{Korv::eOk, Korv::eWasErased, Korv::eOk}, Korv::eWasErased},
        {{Korv::eWrongClass, Korv::eCannotRead}, Korv::eWrongClass},
    };
    for (const auto& row : rows) {
        Korv::ErrorStatus first = Korv::eOk;
        for (Korv::ErrorStatus es : row.steps) zeva::keepFirstFailure(first, es);
        EXPECT_EQ(first, row.answer) << row.steps.size();
    }
}

TEST(QzDbUtilsRound, StepsModesAndDecimals) {
    // Sixteen decimals show the multiple of the step as the double holds it.
    struct Case {
        unsigned short mode;
        double step, value, expected;
    } cases[] = {
        {3, 0.05, 4.3749, 4.35}, {2, 0.05, 4.3510, 4.40},   {1, 0.05, 4.399, 4.35}, {3, 0.5, 1.25, 1.5},
        {3, 0.5, 1.2, 1.0},      {2, 0.5, 1.2, 1.5},        {1, 0.5, 1.4, 1.0},     {3, 0.5, -1.25, -1.0},
        {2, 0, 1.23, 1.23},      {2, 0.05, -4.3510, -4.35},
    };
    for (const Case& c : cases) {
        QelRmCString text;
        ASSERT_EQ(QzDbUtils::round(c.mode, c.step, c.value, text), Korv::eOk);
        CString s = text;
        int dot = s.Find(L'.');
        ASSERT_GE(dot, 0);
        EXPECT_EQ(s.GetLength() - dot - 1, 16) << c.mode << " " << c.value;
        EXPECT_NEAR(std::wcstod(s.GetString(), nullptr), c.expected, 1e-12) << c.mode << " " << c.value;
    }
    QelRmCString text;
    ASSERT_EQ(QzDbUtils::round(0, 2, 3.14159, text), Korv::eOk);
    EXPECT_STREQ(text.GetString(), L"3.14") << "mode 0: the step is the decimal count";
}

TEST(QzDbUtilsRound, ExactMultiplesStayOnTheirStep) {
    // Quotients like 1.2 / 0.2 come out a hair off a whole number; an exact
    // multiple must still truncate, ceil and round to itself, and an exact
    // half step must round up.
    struct Case {
        unsigned short mode;
        double step, value, expected;
    } cases[] = {
        {1, 0.2, 1.2, 1.2},           {2, 0.2, 1.2, 1.2},    {3, 0.2, 1.2, 1.2},     {1, 0.1, 0.3, 0.3},
        {2, 0.1, 0.3, 0.3},           {1, 0.1, 0.7, 0.7},    {2, 0.1, 0.7, 0.7},     {1, 0.2, 0.6, 0.6},
        {2, 0.2, 0.6, 0.6},           {1, 0.25, 0.75, 0.75}, {2, 0.25, 2.25, 2.25},  {1, 0.05, 0.35, 0.35},
        {2, 0.05, 0.35, 0.35},        {1, 0.05, 1.15, 1.15}, {1, 0.2, -1.2, -1.2},   {2, 0.1, -0.7, -0.7},
        {3, 0.2, 0.3, 0.4},           {3, 0.1, 0.35, 0.4},   {3, 0.05, 0.125, 0.15}, {1, 0.2, 1.19999999999, 1.0},
        {2, 0.2, 1.20000000001, 1.4},
    };
    for (const Case& c : cases) {
        QelRmCString text;
        ASSERT_EQ(QzDbUtils::round(c.mode, c.step, c.value, text), Korv::eOk);
        EXPECT_NEAR(std::wcstod(CString(text).GetString(), nullptr), c.expected, 1e-12)
            << c.mode << " " << c.step << " " << c.value;
    }
}

// A negative figure (a deduction, a difference) in steps: "down" and "up" keep their meaning on
// the signed value (towards zero and towards the larger value, both towards zero below it), and
// "half up" goes to the nearest step, a half upwards. Truncating first and then asking whether the
// signed rest reached a half put every negative value on the step towards zero: -0.712 at 0.25 is
// 2.848 steps below zero and came out -0.50. Each row gives the multiple k of the step by hand for
// modes 1 (down), 2 (up) and 3 (half up) of the positive value, and k for half up of its negative;
// down and up of the negative are -(down) (the same step towards zero); every result exactly
// k x step and never "-0". Exact multiples whose quotient is an ulp off a whole (0.35 / 0.05 =
// 6.999...), halves an ulp short (0.125 / 0.05 = 2.4999...) and noise below the eleventh decimal
// count as the step or the half they are; a miss in the eleventh decimal does not.
TEST(QzDbUtilsRound, ToStepsANegativeValueGoesToTheNearestStepHalvesUp) {
    struct Row {
        double step, value;
        double down, up, halfUp, negativeHalfUp;
    } rows[] = {
        {0.25, 0.712, 2, 3, 3, -3},           // 2.848 steps: -0.712 half up is -0.75
        {0.25, 0.6, 2, 3, 2, -2},             // 2.4
        {0.25, 0.625, 2, 3, 3, -2},           // 2.5, the half: -0.625 goes up to -0.50
        {0.25, 0.75, 3, 3, 3, -3},            // exact
        {0.25, 0.7500000000001, 3, 3, 3, -3}, // noise below 11 decimals
        {0.25, 2.25, 9, 9, 9, -9},            // exact
        {0.05, 4.3749, 87, 88, 87, -87},      // 87.498
        {0.05, 0.35, 7, 7, 7, -7},            // 6.999... by the quotient
        {0.05, 1.15, 23, 23, 23, -23},        // 22.999...
        {0.05, 0.125, 2, 3, 3, -2},           // 2.4999..., the half
        {0.1, 0.3, 3, 3, 3, -3},              // 2.999...
        {0.1, 0.7, 7, 7, 7, -7},              // 6.999...
        {0.1, 0.35, 3, 4, 4, -3},             // 3.4999..., the half
        {0.1, 0.34, 3, 4, 3, -3},             // 3.4
        {0.1, 0.36, 3, 4, 4, -4},             // 3.6
        {0.5, 1.25, 2, 3, 3, -2},             // 2.5: -1.25 gives -1.0
        {0.5, 1.2, 2, 3, 2, -2},              // 2.4
        {0.5, 1.4, 2, 3, 3, -3},              // 2.8
        {0.5, 0.2, 0, 1, 0, 0},               // below one step: 0, not -0
        {0.5, 0.3, 0, 1, 1, -1},              // 0.6 of a step
        {0.2, 1.19999999999, 5, 6, 6, -6},    // 5.99999999995: the eleventh decimal counts
        {0.2, 1.20000000001, 6, 7, 6, -6},    // 6.00000000005
    };
    for (const Row& r : rows) {
        const double positive[3] = {r.down, r.up, r.halfUp};
        const double negative[3] = {-r.down, -r.down, r.negativeHalfUp};
        for (int mode = 1; mode <= 3; ++mode) {
            double got = 0.0, gotNegative = 0.0;
            ASSERT_EQ(QzDbUtils::roundToStep(mode, r.step, r.value, got), Korv::eOk);
            ASSERT_EQ(QzDbUtils::roundToStep(mode, r.step, -r.value, gotNegative), Korv::eOk);
            EXPECT_EQ(got, positive[mode - 1] * r.step)
                << "mode " << mode << " step " << r.step << " value " << r.value;
            EXPECT_EQ(gotNegative, negative[mode - 1] * r.step + 0.0)
                << "mode " << mode << " step " << r.step << " value " << -r.value;
            EXPECT_FALSE(std::signbit(gotNegative) && gotNegative == 0.0) << "-0 for " << -r.value;
        }
    }
    // Any other mode rounds towards zero; a step of 0 keeps the value.
    double got = 0.0;
    ASSERT_EQ(QzDbUtils::roundToStep(7, 0.25, -0.712, got), Korv::eOk);
    EXPECT_EQ(got, -2 * 0.25);
    ASSERT_EQ(QzDbUtils::roundToStep(3, 0.0, -0.712, got), Korv::eOk);
    EXPECT_EQ(got, -0.712);
}

// A figure as the files show it: half away from zero, and a measure that is a half but for the
// digits its coordinates leave far from the origin (5.70 x 2.55 = 14.535 a few 1e-10 short at
// (3500000, 5800000)) rounds as the half, within 1e-8 of itself and at most a thousandth of a
// step; what lies further from the half rounds as it lies.
TEST(QzDbUtilsShownValue, HalvesAndMeasuresWithinTheirDigitsOfAHalf) {
    const struct {
        double value;
        int decimals;
        double shown;
    } rows[] = {
        {5.70 * 2.55, 2, 14.54},           // the binary product, 14.534999999999998
        {14.535 - 3e-10, 2, 14.54},        // the same wall far out
        {14.535 + 3e-10, 2, 14.54},        //
        {24.735 - 5e-10, 2, 24.74},        // 9.70 x 2.55
        {-(14.535 - 3e-10), 2, -14.54},    // a deduction: away from zero
        {79.965 - 4e-9, 2, 79.97},         // a sum of such walls
        {2.1365 - 1e-9, 3, 2.137},         // three decimals of a bill
        {14.535 - 1e-6, 2, 14.53},         // 7e-8 of itself short: below the half
        {14.5349, 2, 14.53},               //
        {14.5351, 2, 14.54},               //
        {123456.785 - 1e-6, 2, 123456.79}, // 8e-12 of itself, but a thousandth of a step
        {123456.7849, 2, 123456.78},       // a hundredth of a step short: no measure's noise
        {1.2345678904, 9, 1.234567890},    // nine decimals: the thousandth of a step holds
        {1.23456789049, 9, 1.234567890},   //
        {0.0, 2, 0.0},                     //
        {-0.004, 2, 0.0},                  // no "-0"
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << row.value << " to " << row.decimals);
        EXPECT_EQ(QzDbUtils::shownValue(row.value, row.decimals), row.shown);
    }
    EXPECT_FALSE(std::signbit(QzDbUtils::shownValue(-0.004, 2)));
    EXPECT_EQ(QzDbUtils::shownValue(1.23456789015, 10), 1.23456789015) << "more decimals than shown: as given";
}

TEST(QzDbUtilsRound, DecimalsLocaleAndRefusals) {
    QelRmCString text(L"kept");
    setenv("KORVEX_LOCALE", "de-DE", 1);
    ASSERT_EQ(QzDbUtils::round(2.9, 3.14159, text, true), Korv::eOk);
    EXPECT_STREQ(text.GetString(), L"3,14");
    setenv("KORVEX_LOCALE", "en-US", 1);
    ASSERT_EQ(QzDbUtils::round(2.0, 3.14159, text, true), Korv::eOk);
    EXPECT_STREQ(text.GetString(), L"3.14");
    unsetenv("KORVEX_LOCALE");
    ASSERT_EQ(QzDbUtils::round(2.0, 3.14159, text, false), Korv::eOk);
    EXPECT_STREQ(text.GetString(), L"3.14");
    double d = 0;
    ASSERT_EQ(QzDbUtils::round(1.0, 2.46, d), Korv::eOk);
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_EQ(QzDbUtils::round(17.0, 1.0, text, false), Korv::eBadInput) << "more than 16 decimals";
    EXPECT_EQ(QzDbUtils::round(-1.0, 1.0, text, false), Korv::eBadInput);
    EXPECT_STREQ(text.GetString(), L"3.14");
}

TEST_F(UtilsTest, MetresIntoDrawingUnits) {
    struct Case {
        int insunits;
        double expected;
    } cases[] = {{6, 2.75}, {5, 275.0}, {4, 2750.0}};
    for (const Case& c : cases) {
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        double v = 2.75;
        QzDbUtils::transfFromMetersInDWGUnit(v);
        EXPECT_DOUBLE_EQ(v, c.expected) << c.insunits;
    }
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    double v = 2.75;
    QzDbUtils::transfFromMetersInDWGUnit(v);
    EXPECT_DOUBLE_EQ(v, 2.75);
}

TEST_F(UtilsTest, OnlyTheOutermostCallerStartsATransaction) {
    EXPECT_EQ(QzDbUtils::endTransaction(Korv::eOk), ZevaDb::eNoActiveTransaction);
    ASSERT_EQ(QzDbUtils::startTransaction(nullptr), Korv::eOk);
    EXPECT_EQ(QzDbUtils::startTransaction(nullptr), Korv::eDataMissing);
    EXPECT_EQ(db->transactionManager()->numActiveTransactions(), 1);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(QzDbUtils::openTrans(obj, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    EXPECT_NE(obj, nullptr);
    EXPECT_EQ(QzDbUtils::endTransaction(Korv::eOk), Korv::eOk);
    EXPECT_EQ(db->transactionManager()->numActiveTransactions(), 0);
    // A failed status aborts: the layer made inside the transaction goes again.
    ASSERT_EQ(QzDbUtils::startTransaction(nullptr), Korv::eOk);
    KvDbLayerTable* lt = nullptr;
    ASSERT_EQ(db->getLayerTable(lt, KvDb::kForWrite), Korv::eOk);
    auto* rec = new KvDbLayerTableRecord();
    ASSERT_EQ(rec->setName(L"TMP"), Korv::eOk);
    ASSERT_EQ(lt->add(rec), Korv::eOk);
    rec->close();
    lt->close();
    EXPECT_EQ(QzDbUtils::endTransaction(Korv::eBadInput), Korv::eOk);
    ASSERT_EQ(db->getLayerTable(lt, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(lt->has(L"TMP"));
    lt->close();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(QzDbUtils::startTransaction(nullptr), Korv::eNoDrawing);
    EXPECT_EQ(QzDbUtils::endTransaction(Korv::eOk), Korv::eNoDrawing);
    EXPECT_EQ(QzDbUtils::openTrans(obj, KvDbObjectId(), KvDb::kForRead), Korv::eNoDrawing);
}

TEST_F(UtilsTest, NamesTextStylesAndApplication) {
    CString name(L"a/b:c,d=e?f*g<h>i\\j|k\"l");
    QzDbUtils::makeStrRecordNameValid(name);
    EXPECT_STREQ(name.GetString(), L"a_b_c_d_e_f_g_h_i_j_k_l");
    QzArray<CString> styles;
    styles.Add(L"first");
    ASSERT_EQ(QzDbUtils::getStyleTextFromDwg(styles), Korv::eOk);
    ASSERT_GE(styles.GetSize(), 2) << "appended, not replaced";
    EXPECT_STREQ(styles[0].GetString(), L"first");
    KvDbObjectId id;
    ASSERT_EQ(QzDbUtils::getStyleTextIdFromDwg(styles[1], id), Korv::eOk);
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(QzDbUtils::getStyleTextIdFromDwg(L"NoSuchStyle", id), Korv::eKeyAbsent);
    ASSERT_EQ(QzDbUtils::registerQZApp(db.get()), Korv::eOk);
    ASSERT_EQ(QzDbUtils::registerQZApp(db.get()), Korv::eOk);
    KvDbRegAppTable* apps = nullptr;
    ASSERT_EQ(db->getRegAppTable(apps, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(apps->has(L"ZintarelXData"));
    apps->close();
    EXPECT_EQ(QzDbUtils::registerQZApp(nullptr), Korv::eNoDrawing);
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(QzDbUtils::getStyleTextFromDwg(styles), Korv::eBadInput);
    EXPECT_EQ(QzDbUtils::getStyleTextIdFromDwg(L"x", id), ZevaDb::eTableNotOpened);
}

TEST_F(UtilsTest, LayerVisibility) {
    KvDbObjectId layer0 = db->clayer();
    EXPECT_TRUE(QzDbUtils::isLayerVisible(db.get(), layer0));
    {
        KvDbObjectPointer<KvDbLayerTableRecord> l(layer0, KvDb::kForWrite);
        l->setIsOff(true);
    }
    EXPECT_FALSE(QzDbUtils::isLayerVisible(db.get(), layer0));
    EXPECT_TRUE(QzDbUtils::isLayerVisible(db.get(), KvDbObjectId())) << "cannot be opened";
    EXPECT_FALSE(QzDbUtils::isLayerVisible(db.get(), db->modelSpaceId())) << "no layer";
    EXPECT_FALSE(QzDbUtils::isLayerVisible(nullptr, layer0));
}

TEST(QzDbUtilsArcs, OrientationOfArcsAndWalls) {
    // Counter-clockwise from (1,0) over (0,1) to (-1,0): the middle lies left of the chord.
    KvGeCircArc3d ccw({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    KvGeCircArc3d cw({-1, 0, 0}, {0, 1, 0}, {1, 0, 0});
    bool a = false, b = true;
    ASSERT_EQ(QzDbUtils::isClockwise(ccw, a), Korv::eOk);
    ASSERT_EQ(QzDbUtils::isClockwise(cw, b), Korv::eOk);
    EXPECT_NE(a, b);
    QelDbWall straight;
    ASSERT_EQ(straight.set({0, 0, 0}, {4, 0, 0}, 0.3, 2.5), Korv::eOk);
    EXPECT_EQ(QzDbUtils::isClockwise(&straight, a), Korv::eNotApplicable);
    EXPECT_EQ(QzDbUtils::isClockwise(static_cast<QelDbWall*>(nullptr), a), Korv::eBadInput);
    QelDbWall curved;
    ASSERT_EQ(curved.set({0, 0, 0}, {4, 0, 0}, 0.3, 2.5, 0.5), Korv::eOk);
    bool c = false;
    ASSERT_EQ(QzDbUtils::isClockwise(&curved, c), Korv::eOk);
    QelDbWall reversed;
    ASSERT_EQ(reversed.set({0, 0, 0}, {4, 0, 0}, 0.3, 2.5, -0.5), Korv::eOk);
    bool d = c;
    ASSERT_EQ(QzDbUtils::isClockwise(&reversed, d), Korv::eOk);
    EXPECT_NE(c, d);
}

TEST_F(UtilsTest, CurrentViewSetFollowsTheViewDirection) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    KvDbObjectId set;
    QelDispRepManager::setCurrentViewDirection({0, 0, 1});
    ASSERT_EQ(QzDbUtils::getCurrentViewSet(set), Korv::eOk);
    EXPECT_EQ(set, QelDispRepManager::getDisplaySet(db.get(), L"Plan"));
    QelDispRepManager::setCurrentViewDirection({1, 1, 1});
    ASSERT_EQ(QzDbUtils::getCurrentViewSet(set, db.get()), Korv::eOk);
    EXPECT_EQ(set, QelDispRepManager::getDisplaySet(db.get(), L"Model"));
    QelDispRepManager::setCurrentViewDirection({0, 0, 1});
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(QzDbUtils::getCurrentViewSet(set), Korv::eNothingThere);
    EXPECT_TRUE(set.isNull());
}

TEST(QzDbUtilsColor, ColoursSurviveTextAndBack) {
    KvCmColor rgb;
    rgb.setRGB(10, 20, 30);
    KvCmColor byBlock;
    byBlock.setByBlock();
    KvCmColor index;
    ASSERT_EQ(index.setColorIndex(200), Korv::eOk);
    for (const KvCmColor* c : {&rgb, &byBlock, &index}) {
        CString text;
        ASSERT_TRUE(QzDbUtils::KvCmColorToString(*c, text));
        KvCmColor back;
        ASSERT_TRUE(QzDbUtils::stringToKvCmColor(text, back)) << text.GetString();
        EXPECT_TRUE(back == *c) << text.GetString();
    }
    CString text;
    ASSERT_TRUE(QzDbUtils::KvCmColorToString(rgb, text));
    EXPECT_STREQ(text.GetString(), L"4$-62$10$20$30") << "signed byte values";
}

// Malformed texts change nothing: non-numeric fields, values outside a byte,
// more values than the buffer holds, bytes the colour reader refuses.
TEST(QzDbUtilsColor, BadTextsAreRefused) {
    std::wstring many = L"1";
    for (int i = 0; i < 300; ++i) many += L"$1";
    const wchar_t* bad[] = {L"12$x$$-300", L"4$-62$10$20$300", L"4$-62$10$20$-129", L"4$-62$1a$20$30",
                            L"",           L"-1$-62",          L"4$-62$10$20",      many.c_str(),
                            L"1$5"};
    for (const wchar_t* t : bad) {
        KvCmColor c;
        c.setRGB(1, 2, 3);
        EXPECT_FALSE(QzDbUtils::stringToKvCmColor(CString(t), c)) << t;
        EXPECT_EQ(c.red(), 1) << t;
        EXPECT_EQ(c.blue(), 3) << t;
    }
    std::vector<uint8_t> bytes;
    int count = -1;
    ASSERT_TRUE(QzDbUtils::colorStringToBytes(L"7", bytes, count)) << "one byte, no separator";
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(QzDbUtils::colorStringToBytes(L"255$-128", bytes, count));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{255, 128}));
}

TEST(QzDbUtilsColor, TextStaysWithinTheBytes) {
    CString text(L"kept");
    EXPECT_FALSE(QzDbUtils::colorBytesToString({-3, 1}, text)) << "a negative first byte";
    EXPECT_FALSE(QzDbUtils::colorBytesToString({}, text));
    EXPECT_STREQ(text.GetString(), L"kept");
    ASSERT_TRUE(QzDbUtils::colorBytesToString({9, 1, 2}, text)) << "first byte beyond the bytes given";
    EXPECT_STREQ(text.GetString(), L"9$1$2");
    ASSERT_TRUE(QzDbUtils::colorBytesToString({1, -61, 7, 7}, text)) << "first byte bounds the count";
    EXPECT_STREQ(text.GetString(), L"1$-61");
}
