// Text styles: loading fonts (and the default font for one the host lacks),
// the font description and the fixed extents of the built-in metric font.
#include <cmath>

#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/KvGiTextStyle.h"

TEST(KvGiTextStyle, LoadingReportsItsResultInBits) {
    struct Case {
        const wchar_t* font;
        const wchar_t* bigFont;
        int result;
        bool defaultFont;
        const wchar_t* typeface;
    };
    for (const Case& c :
         {Case{L"arial.ttf", L"", KvGiTextStyle::kLoaded, false, L"Arial"},
          Case{L"Times", L"", KvGiTextStyle::kLoaded, false, L"Times New Roman"},
          Case{L"romans.shx", L"", KvGiTextStyle::kLoaded, false, L""},
          Case{L"", L"", KvGiTextStyle::kLoaded, true, L""},
          Case{L"nosuch.ttf", L"", KvGiTextStyle::kFontFailed, true, L""},
          Case{L"romans.shx", L"nosuch.shx", KvGiTextStyle::kLoaded | KvGiTextStyle::kBigFontFailed, false, L""}}) {
        KvGiTextStyle style(c.font, 2.5);
        style.setBigFontFileName(c.bigFont);
        EXPECT_EQ(style.loadStyleRec(), c.result) << c.font;
        EXPECT_EQ(style.usesDefaultFont(), c.defaultFont) << c.font;
        std::wstring typeface;
        bool bold = true, italic = true;
        int charset = -1, family = -1;
        const Korv::ErrorStatus es = style.font(typeface, bold, italic, charset, family);
        if ((c.result & KvGiTextStyle::kLoaded) == 0) {
            EXPECT_EQ(es, Korv::eBadInput) << c.font << ": no description of a font that failed";
            continue;
        }
        ASSERT_EQ(es, Korv::eOk);
        EXPECT_EQ(typeface, c.typeface) << c.font;
        EXPECT_FALSE(bold || italic);
    }
    KvGiTextStyle style(L"nosuch.ttf", 1.0);
    EXPECT_DOUBLE_EQ(style.extents(L"ab").x, 1.2) << "the default font still measures";
    style.setFont(L"Calibri", true, true);
    std::wstring typeface;
    bool bold = false, italic = false;
    int charset = 0, family = 0;
    ASSERT_EQ(style.font(typeface, bold, italic, charset, family), Korv::eOk);
    EXPECT_EQ(typeface, L"Calibri");
    EXPECT_TRUE(bold && italic && style.isBold() && style.isItalic());
}

TEST(KvGiTextStyle, ExtentsFollowTheMetricFont) {
    KvGiTextStyle style(L"arial.ttf", 2.0);
    struct Case {
        const wchar_t* text;
        bool penups, raw;
        double minX, minY, maxX, maxY;
    };
    for (const Case& c : {Case{L"m", true, true, 0, 0, 1.2, 2}, Case{L"m\u00B2", true, true, 0, 0, 2.0, 2},
                          Case{L"\u00B2", true, true, 0, 0.8, 0.8, 2}, Case{L"gy", true, true, 0, -0.6, 2.4, 2},
                          Case{L" a ", true, true, 0, 0, 3.6, 2}, Case{L" a ", false, true, 1.2, 0, 2.4, 2},
                          Case{L"%%d", true, true, 0, 0, 3.6, 2}, Case{L"%%d", true, false, 0, 0, 1.2, 2},
                          Case{L"", true, true, 0, 0, 0, 0}}) {
        KvGePoint2d lo, hi;
        style.extents(c.text, c.penups, c.raw, lo, hi);
        EXPECT_NEAR(lo.x, c.minX, 1e-12) << c.text;
        EXPECT_NEAR(lo.y, c.minY, 1e-12) << c.text;
        EXPECT_NEAR(hi.x, c.maxX, 1e-12) << c.text;
        EXPECT_NEAR(hi.y, c.maxY, 1e-12) << c.text;
    }
    style.setXScale(0.5);
    style.setTrackingPercent(2.0);
    EXPECT_NEAR(style.extents(L"ab").x, 2 * 0.6 * 2.0 * 0.5 * 2.0, 1e-12);
    style.setObliquingAngle(std::atan(0.25));
    EXPECT_NEAR(style.extents(L"ab").x, 2.4 + 0.5, 1e-12) << "slanted by size * tan(angle)";
    EXPECT_EQ(KvGiTextStyle::drawnText(L"50%%% %%p1%%u", false), L"50% \u00B11");
}

TEST(KvGiTextStyle, TextStyleRecordsLoadIntoStyles) {
    KvDbDatabase db(true, true);
    KvDbTextStyleTable* table = nullptr;
    ASSERT_EQ(db.getTextStyleTable(table, KvDb::kForWrite), Korv::eOk);
    auto* rec = new KvDbTextStyleTableRecord;
    ASSERT_EQ(rec->setName(L"Stamp"), Korv::eOk);
    ASSERT_EQ(rec->setFileName(L"verdana.ttf"), Korv::eOk);
    rec->setTextSize(0.3);
    rec->setXScale(0.8);
    KvDbObjectId id;
    ASSERT_EQ(table->add(id, rec), Korv::eOk);
    rec->close();
    table->close();
    KvGiTextStyle style;
    ASSERT_EQ(kvgiFromTextStyle(style, id), Korv::eOk);
    EXPECT_EQ(style.fileName(), L"verdana.ttf");
    EXPECT_EQ(style.textSize(), 0.3);
    EXPECT_EQ(style.xScale(), 0.8);
    EXPECT_TRUE(style.isLoaded());
    EXPECT_EQ(kvgiFromTextStyle(style, KvDbObjectId()), Korv::eNullId);
}
