// UI utilities: locale numbers (de-DE and en-US), drawing-unit texts, name
// checks, natural order, rounding and the status bar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "../UiTestSupport.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvcore/KvEdSysVars.h"
#include "kvwin/headless.h"
#include "kvwin/windows.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelResMgr.h"
#include "testkit/UiFixture.h"

namespace {

using uitest::Locale;

TEST(UiUtilsLocale, NumbersFollowTheUserLocale) {
    {
        Locale de("de-DE");
        EXPECT_EQ(QzUiUtils::doubleToString(98765.4), CString(L"98.765,40"));
        EXPECT_EQ(QzUiUtils::doubleToString(-3.0), CString(L"-3,00"));
        EXPECT_DOUBLE_EQ(QzUiUtils::stringToDouble(L"2,75"), 2.75);
        EXPECT_DOUBLE_EQ(QzUiUtils::stringToDouble(L"1.234,5"), 1234.5);
        EXPECT_DOUBLE_EQ(QzUiUtils::stringToDouble(L"abc"), 0.0);
        EXPECT_TRUE(QzUiUtils::isDoubleForLocale(L"1.234,5"));
        EXPECT_TRUE(QzUiUtils::isDoubleForLocale(L""));
        EXPECT_FALSE(QzUiUtils::isDoubleForLocale(L"-1"));
        EXPECT_FALSE(QzUiUtils::isIntForLocale(L"1,5"));
        CString pattern;
        EXPECT_EQ(QzUiUtils::formatPattern(3, pattern), Korv::eOk);
        EXPECT_EQ(pattern, CString(L"0,000"));
        EXPECT_EQ(QzUiUtils::formatPattern(0, pattern), Korv::eOk);
        EXPECT_EQ(pattern, CString(L"0"));
        EXPECT_EQ(QzUiUtils::formatPattern(2.5, pattern), Korv::eOk);
        EXPECT_EQ(pattern, CString(L"0,000"));
        EXPECT_DOUBLE_EQ(QzUiUtils::currencyToDouble(QzUiUtils::currencyToString(1234.5, true)), 1234.5);
    }
    {
        Locale en("en-US");
        EXPECT_EQ(QzUiUtils::doubleToString(98765.4), CString(L"98,765.40"));
        EXPECT_DOUBLE_EQ(QzUiUtils::stringToDouble(L"1,234.5"), 1234.5);
        EXPECT_TRUE(QzUiUtils::isIntForLocale(L"1,234"));
    }
}

TEST(UiUtilsLocale, RoundTruncatesOneDecimalFurtherAndKeepsLongResults) {
    Locale de("de-DE");
    CString text;
    EXPECT_TRUE(QzUiUtils::round(2, 1.005, text, false));
    EXPECT_EQ(text, CString(L"1.00"));
    EXPECT_TRUE(QzUiUtils::round(2, 2.346, text, true));
    EXPECT_EQ(text, CString(L"2,35"));
    // Results longer than the old fixed buffers are kept whole.
    QelRmCString big;
    EXPECT_TRUE(QzUiUtils::round(2, 1e300, big, false));
    EXPECT_EQ(big.GetLength(), 301 + 3);
}

TEST(UiUtils, CountDecimals) {
    const struct {
        double value;
        int decimals;
    } cases[] = {{2.5, 1}, {3.0, 0}, {0.1234567, 6}, {0.1000001, 1}, {-1.25, 2}};
    for (const auto& c : cases) EXPECT_EQ(QzUiUtils::countDecimals(c.value), c.decimals) << c.value;
}

TEST(UiUtils, NaturalComparisonAndOrder) {
    EXPECT_LT(QzUiUtils::stringCmp(L"Wall 9", L"Wall 10"), 0);
    EXPECT_EQ(QzUiUtils::stringCmp(L"Wall 10", L"Wall 010"), 0);
    EXPECT_GT(QzUiUtils::stringCmp(L"B1", L"A2"), 0);
    EXPECT_LT(QzUiUtils::stringCmp(L"Level 3a", L"Level 3b"), 0);
    QzArray<CString> list;
    list.Add(L"b");
    list.Add(L"A");
    list.Add(L"a");
    QzUiUtils::order(list);
    EXPECT_EQ(list[0], CString(L"A"));
    EXPECT_EQ(list[1], CString(L"a"));
    EXPECT_EQ(list[2], CString(L"b"));
}

TEST(UiUtils, IdentifiersAndKeywords) {
    EXPECT_EQ(CString(QzUiUtils::createAllrightId(L"W", 42)), CString(L"0000W0000000042"));
    EXPECT_EQ(CString(QzUiUtils::createAllrightId(L"A", 2147483647)), CString(L"0000A2147483647"));
    EXPECT_TRUE(QzUiUtils::createAllrightId(L"A", 0).IsEmpty());
    EXPECT_EQ(QzUiUtils::formatStr4QelUiPr(L"Wall_type A"), CString(L"WalltypeA"));
    EXPECT_TRUE(QzUiUtils::fuzzeq(1.0, 1.0 + 1e-7));
    EXPECT_FALSE(QzUiUtils::fuzzeq(1.0, 1.0 + 1e-5));
}

TEST(UiUtils, DistancesAndAnglesInDrawingUnits) {
    CString text = L"keep";
    EXPECT_TRUE(QzUiUtils::distToString(12.5, text, 2, 2));
    EXPECT_EQ(text, CString(L"12.50"));
    EXPECT_TRUE(QzUiUtils::distToString(18.5, text, 2, 4));
    EXPECT_EQ(text, CString(L"1'-6 1/2\""));
    EXPECT_TRUE(QzUiUtils::distToString(18.5, text, 2, 3));
    EXPECT_EQ(text, CString(L"1'-6.50\""));
    EXPECT_TRUE(QzUiUtils::distToString(1234.5, text, 2, 1));
    EXPECT_EQ(text, CString(L"1.23E+03"));
    text = L"keep";
    EXPECT_FALSE(QzUiUtils::distToString(1.0, text, 2, 9));
    EXPECT_EQ(text, CString(L"keep"));

    double value = -1;
    EXPECT_TRUE(QzUiUtils::stringToDist(L" 2.75 ", value, 2));
    EXPECT_DOUBLE_EQ(value, 2.75);
    EXPECT_TRUE(QzUiUtils::stringToDist(L"1'-6 1/2\"", value, 4));
    EXPECT_DOUBLE_EQ(value, 18.5);
    value = 7;
    EXPECT_FALSE(QzUiUtils::stringToDist(L"7kg", value, 2));
    EXPECT_FALSE(QzUiUtils::stringToDist(L"", value, 2));
    EXPECT_EQ(value, 7);

    const double quarter = std::atan(1.0);
    EXPECT_TRUE(QzUiUtils::angToString(quarter, text));
    EXPECT_EQ(text, CString(L"45"));
    EXPECT_TRUE(QzUiUtils::stringToAng(L"45", value));
    EXPECT_NEAR(value, quarter, 1e-12);
    EXPECT_TRUE(QzUiUtils::stringToAng(L"45d30'", value));
    EXPECT_NEAR(value, 45.5 * quarter / 45.0, 1e-12);
    EXPECT_FALSE(QzUiUtils::stringToAng(L"north", value));
}

TEST(UiUtils, StatusBarJoinsTheTextsOfAllKeysInOrder) {
    EXPECT_TRUE(QzUiUtils::setStatusBarString(L"UtilsTestA", L"first"));
    EXPECT_TRUE(QzUiUtils::setStatusBarString(L"UtilsTestB", L"second"));
    EXPECT_TRUE(QzUiUtils::setStatusBarString(L"UtilsTestA", L"again"));
    resbuf rb{};
    ASSERT_EQ(kvedGetVar(L"MODEMACRO", &rb), RTNORM);
    ASSERT_EQ(rb.restype, RTSTR);
    const CString shown = rb.resval.rstring;
    kvutDelString(rb.resval.rstring);
    EXPECT_EQ(shown, CString(L"again - second"));
}

TEST(UiUtils, HelpOpensTheBaseHelpFileAtTheContext) {
    kvwin::clearHelpCalls();
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(QzUiUtils::doHelp(L"ignored", 12067, window));
    const auto calls = kvwin::helpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, 15u);
    EXPECT_EQ(calls[0].contextId, 12067u);
    const std::wstring expected = std::wstring(ZevaDbApp::helpPath().GetString()) + L"Trelvo.chm";
    EXPECT_EQ(calls[0].file, expected);
    DestroyWindow(window);
}

TEST(UiUtils, InitCommandQuietsTheCommandLine) {
    QzUiUtils::initCommand();
    resbuf rb{};
    ASSERT_EQ(kvedGetVar(L"CMDECHO", &rb), RTNORM);
    EXPECT_EQ(rb.resval.rint, 0);
    ASSERT_EQ(kvedGetVar(L"MENUECHO", &rb), RTNORM);
    EXPECT_EQ(rb.resval.rint, 3);
}

class UiUtilsNames : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        QelResMgr::setLanguage(L"en-US");
        QelResMgr::flush();
    }
    void TearDown() override {
        QelResMgr::setLanguage(L"de-DE");
        QelResMgr::flush();
        UiFixture::TearDown();
    }
};

TEST_F(UiUtilsNames, NameCheckTrimsAndNamesTheFault) {
    CString name = L" Wall";
    EXPECT_FALSE(QzUiUtils::checkValidName(nullptr, name, false));
    EXPECT_EQ(name, CString(L"Wall"));
    name = L"Wall A";
    EXPECT_TRUE(QzUiUtils::checkValidName(nullptr, name, true));

    std::vector<std::wstring> shown;
    auto record = [&](const kvui::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return IDOK;
    };
    ui().expectMessageBox(record);
    ui().expectMessageBox(record);
    name = L"Wall;1";
    EXPECT_FALSE(QzUiUtils::checkValidName(nullptr, name, true));
    name = L"";
    EXPECT_FALSE(QzUiUtils::checkValidName(nullptr, name, true));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], L"The name must not contain any of these characters: /\\|:`\";,*=?<>");
    EXPECT_EQ(shown[1], L"Please enter a name.");
    EXPECT_EQ(CString(QzUiUtils::getHelpFileNameBase()), CString(L"Trelvo_en.chm"));
    EXPECT_EQ(QzUiUtils::getMultipleSelectionString(), CString(L"*varies*"));
}

} // namespace
