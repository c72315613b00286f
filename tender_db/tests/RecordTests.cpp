// Tender records: the flag masks, plies, formula parameters and the helpers.
#include <gtest/gtest.h>

#include "ZevaGaebExportDb/JnDbDataParameters.h"
#include "ZevaGaebExportDb/JnDbDataPlies.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "GaebTestUtil.h"
#include "mfcx/controls.h"
#include "mfcx/gdi.h"

namespace {

TEST(JnDbDataMasks, SwitchSetAndAllModified) {
    struct Case {
        int before, from, to, after;
    };
    for (const Case& c : {Case{0, 1, 2, 0}, Case{1, 1, 2, 2}, Case{3, 1, 2, 2}, Case{4, 3, 8, 4}}) {
        JnDbData d;
        d.setModified(c.before, true);
        d.switchModified(c.from, c.to);
        EXPECT_EQ(d.modified(), c.after) << c.before;
    }
    JnDbData d;
    d.setModified(7, true);
    d.setModified(6, false);
    EXPECT_EQ(d.modified(), 1);
    EXPECT_TRUE(JnDbData().isAllModified());

    JnDbExtCatalogDataStatus status;
    EXPECT_FALSE(status.isAllModified()) << "0 against 63";
    status.setAllModified();
    EXPECT_TRUE(status.isAllModified());
    JnDbData other;
    other.setAllModified(5);
    EXPECT_TRUE(other == JnDbData()) << "the all-fields mask is not compared";
}

TEST(JnDbDataMasks, ACopiedTreeIsIndependentOfItsSource) {
    using gaebtest::group;
    using gaebtest::position;
    JnDbExtCatalogDataGroup source = group(L"root", {group(L"a", {group(L"b", {position(L"p", L"1")})})});
    JnDbExtCatalogDataGroup copy(source);
    copy.getChilds()[0].getChilds()[0].getChilds()[0].setName(L"changed");
    EXPECT_EQ(source.getChilds()[0].getChilds()[0].getChilds()[0].getName(), L"p");
    JnDbExtCatalogDataGroup assigned;
    assigned = source;
    assigned.getChilds()[0].getChilds()[0].setName(L"x");
    EXPECT_EQ(source.getChilds()[0].getChilds()[0].getName(), L"b");
}

TEST(JnDbDataPliesTest, TextFormAndParsing) {
    JnDbDataPlies plies;
    plies.addPly(0, L"Putz", 7);
    EXPECT_EQ(plies.getPliesAsString(), L"1 (Putz)");
    plies.addPly(2, L"Mauerwerk", 9);
    EXPECT_EQ(plies.getPliesAsString(), L"1 (Putz), 3 (Mauerwerk)");
    plies.removePly(5);
    EXPECT_EQ(plies.getPlies().GetSize(), 2) << "a component that is not listed";
    plies.removePly(0);
    EXPECT_EQ(plies.getPliesAsString(), L"3 (Mauerwerk)");

    JnDbDataPlies parsed;
    parsed.setPliesAsString(L"1 (Putz (alt)), 12 (Dämmung)");
    ASSERT_EQ(parsed.getPlies().GetSize(), 2);
    EXPECT_EQ(parsed.getPlies()[1], 12);
    EXPECT_EQ(parsed.getPlyNames()[0], L"Putz (alt)") << "a \")\" not followed by \", \" stays in the name";
    EXPECT_EQ(parsed.getPlyIds().GetSize(), 0);

    JnDbDataPlies open;
    open.setPliesAsString(L"2 (Ziegel");
    ASSERT_EQ(open.getPlyNames().GetSize(), 1);
    EXPECT_EQ(open.getPlyNames()[0], L"Ziegel");

    JnDbDataPlies plain;
    plain.setPliesAsString(L"ohne Klammer");
    EXPECT_EQ(plain.getPlies().GetSize(), 0);
    EXPECT_EQ(plain.getPliesAsString(), L"ohne Klammer");
}

TEST(JnDbDataPliesTest, CompareAndSincronizeAgainstTheStyle) {
    JnDbDataPlies mine, style;
    mine.addPly(0, L"Putz", 1);
    mine.addPly(1, L"Ziegel", 2);
    style.addPly(0, L"Putz", 1);
    style.addPly(1, L"Ziegel", 2);
    QzArray<int> codes;
    bool changed = true;
    EXPECT_EQ(mine.compare(style, codes, changed), Korv::eOk);
    EXPECT_FALSE(changed);
    EXPECT_EQ(codes.GetSize(), 0);

    JnDbDataPlies renamed;
    renamed.addPly(0, L"Kalkputz", 1);
    JnDbDataPlies one;
    one.addPly(0, L"Putz", 1);
    EXPECT_EQ(one.compare(renamed, codes, changed), Korv::eOk);
    ASSERT_EQ(codes.GetSize(), 1);
    EXPECT_EQ(codes[0], 3);

    // The style now has the brick first and no plaster.
    JnDbDataPlies current;
    current.addPly(0, L"Ziegel neu", 2);
    EXPECT_EQ(mine.sincronize(current, changed), Korv::eOk);
    EXPECT_TRUE(changed);
    EXPECT_EQ(mine.getPliesAsString(), L"1 (Ziegel neu)");
}

TEST(JnDbDataParametersTest, CollectedVaryingParametersKeepTheirValues) {
    auto list = [](double value) {
        JnDbDataParameters p;
        JnDbDataParameters::JnDbParamData d;
        d.mName = L"h";
        d.mValue = value;
        p.add(d);
        return p;
    };
    JnDbDataParameters a = list(1), b = list(2), collected;
    a.colectParams(collected);
    b.colectParams(collected);
    ASSERT_EQ(collected.getVaries().GetSize(), 1);
    EXPECT_TRUE(collected.getVaries()[0]);
    a.setParamValues(collected);
    b.setParamValues(collected);
    EXPECT_EQ(a.getParams()[0].mValue, 1);
    EXPECT_EQ(b.getParams()[0].mValue, 2);

    JnDbDataParameters same;
    a.colectParams(same);
    JnDbDataParameters target = list(5);
    target.setParamValues(same);
    EXPECT_EQ(target.getParams()[0].mValue, 1) << "a value that does not vary is handed on";
}

TEST(JnDbUtilsTest, Base64) {
    struct Case {
        const wchar_t* in;
        const char* out;
    };
    for (const Case& c : {Case{L"SGVsbG8=", "Hello"}, Case{L"QQ==", "A"}, Case{L"SGVsbG8=X", "Hello"}, Case{L"", ""},
                          Case{L"QUJD", "ABC"}}) {
        CString result;
        EXPECT_EQ(JnDbUtils::decodeBase64(CString(c.in), result), Korv::eOk);
        EXPECT_EQ(std::wstring(result.GetString()), kv::fromUtf8(c.out)) << kv::toUtf8(c.in);
    }
    // UTF-8 bytes come back unchanged as bytes; as ANSI text they are two characters each.
    EXPECT_EQ(JnDbUtils::decodeBase64Bytes(CString(L"w6Q=")), "\xC3\xA4");
    EXPECT_EQ(JnDbUtils::decodeBase64('+'), 62);
    EXPECT_EQ(JnDbUtils::decodeBase64('*'), 255);
}

TEST(JnDbUtilsTest, HeinzeCodesNumbersAndTables) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    for (const Case& c : {Case{L"ab.cd.0001200034", L"ab,cd,12,34"}, Case{L"12 34 56", L"12,34,56"},
                          Case{L"ab.cd.0000000001", L"ab,cd,,1"}, Case{L"ab", L"ab"}}) {
        CString code(c.in);
        JnDbUtils::formatHBOCode(code);
        EXPECT_EQ(std::wstring(code.GetString()), c.out) << kv::toUtf8(c.in);
    }
    EXPECT_EQ(JnDbUtils::stringToLong(L"12ab"), 12);
    EXPECT_EQ(JnDbUtils::stringToLong(nullptr), 0);
    EXPECT_DOUBLE_EQ(JnDbUtils::stringToDouble(L"12.5"), 12.5);
    EXPECT_EQ(JnDbUtils::stringToDouble(nullptr), 0.0);
    CString target;
    JnDbUtils::addStrToStr(L"a", target, true);
    JnDbUtils::addStrToStr(L"b", target, true);
    JnDbUtils::addStrToStr(nullptr, target, false);
    JnDbUtils::addStrToStr(L"c", target, false);
    EXPECT_EQ(target, L"a.b,c");
    EXPECT_STREQ(JnDbUtils::getString(JnDbUtils::kCancel), L"CANCEL");
    EXPECT_EQ(JnDbUtils::getString(10), nullptr);
    EXPECT_EQ(JnDbUtils::getDefaultsIniKey(-1), nullptr);
    CString text(L"keep");
    EXPECT_FALSE(JnDbUtils::getRoomQuantityType(0, text, true));
    EXPECT_FALSE(JnDbUtils::getRoomQuantityType(6, text, true));
    EXPECT_EQ(text, L"keep");
    EXPECT_TRUE(JnDbUtils::getRoomQuantityType(6, text, false));
}

} // namespace

namespace {

TEST(JnDbUtilsTest, ListScrollBarCoversTheWidestItem) {
    JnDbUtils::updateListScrollBar(nullptr);
    HWND h =
        CreateWindowExW(0, WC_LISTBOXW, L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    CListBox list;
    list.Attach(h);
    JnDbUtils::updateListScrollBar(&list);
    EXPECT_EQ(list.GetHorizontalExtent(), 0) << "an empty list";
    list.AddString(L"kurz");
    list.AddString(L"eine deutlich längere Position");
    JnDbUtils::updateListScrollBar(&list);
    CDC* dc = list.GetDC();
    CFont* old = dc->SelectObject(list.GetFont());
    TEXTMETRICW tm{};
    dc->GetTextMetrics(&tm);
    const int expected = static_cast<int>(dc->GetTextExtent(CString(L"eine deutlich längere Position")).cx) +
                         4 * static_cast<int>(tm.tmAveCharWidth);
    dc->SelectObject(old);
    list.ReleaseDC(dc);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_EQ(list.GetHorizontalExtent(), expected);
    EXPECT_NE(GetWindowLongW(h, GWL_STYLE) & WS_HSCROLL, 0);
    list.Detach();
    DestroyWindow(h);
}

} // namespace
