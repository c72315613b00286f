// The room-parameter table's file format and the stepping of room numbers.
#include "ZevaAreasUi/JnUiRoomParameters.h"

#include <gtest/gtest.h>

#include "kvbase/strings.h"

namespace {

TEST(StepRoomNumberTest, StepsTheLastRunOfDigits) {
    struct Case {
        const wchar_t* in;
        bool down;
        const wchar_t* out;
    } cases[] = {
        {L"R-009", false, L"R-010"},
        {L"A0", false, L"A01"},
        {L"12a", false, L"13a"},
        {L"A10", true, L"A9"},
        {L"A011", true, L"A10"},
        {L"A1", true, L"A1"},
        {L"A0999", false, L"A01000"},
        {L"9", false, L"10"},
        {L"R99", false, L"R100"},
        {L"R1.01", false, L"R1.02"},
        {L"R1.09", false, L"R1.10"},
        {L"R1.1", true, L"R1.1"},
        {L"R99999999999999999999", false, L"R100000000000000000000"},
    };
    for (const Case& c : cases) {
        CString number = c.in;
        const CString result = stepRoomNumber(number, c.down);
        EXPECT_STREQ(result.GetString(), c.out) << kv::toUtf8(c.in);
        EXPECT_STREQ(number.GetString(), c.out) << "the input is replaced";
    }
}

TEST(StepRoomNumberTest, NoDigitGivesEmptyAndKeepsTheInput) {
    CString number = L"Raum";
    EXPECT_TRUE(stepRoomNumber(number, false).IsEmpty());
    EXPECT_STREQ(number.GetString(), L"Raum");
    EXPECT_TRUE(isRoomNumberDigit(L'0'));
    EXPECT_FALSE(isRoomNumberDigit(L'a'));
}

TEST(RoomParametersTest, RowsOf2016FileStopAtTheFirstMalformedRow) {
    const CString text = L"* Kommentar\n"
                         L"K\u00fcche,Wohnen,150,NUF,1-Wohnen und Aufenthalt,Regelfall (R),Fliesen\r\n"
                         L"Lager,Abstellraum,50,NUF,4-Lagern,(S),Estrich, geschliffen\n"
                         L"Flur,,100,NUF,x,(R),y\n"
                         L"Bad,Wohnen,100,NUF,x,(R),y\n";
    JnUiRoomParameters table(2, text);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_STREQ(table.descriptions[0].GetString(), L"K\u00fcche");
    EXPECT_STREQ(table.percentages[0].GetString(), L"100");
    EXPECT_STREQ(table.sectors[0].GetString(), L"R");
    EXPECT_TRUE(table.nfaDivisions[0].IsEmpty());
    EXPECT_STREQ(table.percentages[1].GetString(), L"50");
    EXPECT_STREQ(table.sectors[1].GetString(), L"S");
    EXPECT_STREQ(table.materialStyles[1].GetString(), L"Estrich, geschliffen");
}

TEST(RoomParametersTest, ColumnRules) {
    struct Case {
        int edition;
        const wchar_t* line;
        const wchar_t* percentage;
        const wchar_t* sector;
        const wchar_t* material;
    } cases[] = {
        {2, L"A,B,1000,C,D,Sonderfall (S),M", L"100", L"S", L"M"},
        {2, L"A,B,95,C,D,)R,M", L"95", L")R", L"M"},
        {2, L"A,B,95,C,D,R,M", L"95", L"R", L"M"},
        // Eight fields in a 2016 file: the sixth is the sector, the rest the material.
        {2, L"A,B,95,C,D,E,F,G", L"95", L"E", L"F,G"},
        {1, L"A,B,100,C,D,NF,b,M", L"100", L"b", L"M"},
    };
    for (const Case& c : cases) {
        JnUiRoomParameters table(c.edition, CString(c.line));
        ASSERT_EQ(table.rowCount(), 1) << kv::toUtf8(c.line);
        EXPECT_STREQ(table.percentages[0].GetString(), c.percentage) << kv::toUtf8(c.line);
        EXPECT_STREQ(table.sectors[0].GetString(), c.sector) << kv::toUtf8(c.line);
        EXPECT_STREQ(table.materialStyles[0].GetString(), c.material) << kv::toUtf8(c.line);
    }
}

TEST(RoomParametersTest, NoValidRowGivesTheBuiltInRow) {
    // A line of blanks and an asterisk is no comment: it has no comma and ends the reading.
    JnUiRoomParameters table(2, CString(L"  * not a comment\nA,B,100,C,D,(R),M\n"));
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_STREQ(table.descriptions[0].GetString(), L"STANDARD");
    EXPECT_STREQ(table.sectors[0].GetString(), L"R");
    EXPECT_TRUE(table.nfaDivisions[0].IsEmpty());
}

} // namespace
