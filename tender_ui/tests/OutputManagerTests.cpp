// The output manager's tables and small services: outline numbers, rounding, option
// rows, the record factory, kind names and the unit factors of the working drawing.
#include <limits>
#include <set>
#include <string>

#include "TenderUiTestSupport.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"

namespace {

using Manager = JnUiGaebOutputManager;

TEST(TenderOutlineNumbers, EveryWidthAndTheNumbersTheAlphabetCannotCarry) {
    struct Case {
        int number, width;
        const wchar_t* text;
    } cases[] = {
        {7, 2, L"07"},
        {99, 2, L"99"},
        {100, 2, L"0A"},
        {151, 2, L"0z"},
        {152, 2, L"1A"},
        {200, 2, L"1w"},
        {567, 2, L"8z"},
        {568, 2, L"9A"},
        {620, 2, L"A0"},
        {1000, 2, L"G8"},
        {3843, 2, L"zz"},
        {0, 1, L"0"},
        {10, 1, L"A"},
        {61, 1, L"z"},
        {62, 1, L"0"},
        {63, 1, L"1"},
        {12, 4, L"0012"},
        {12345, 4, L"12345"},
        {151, 3, L"0z"},
        {7, 0, L"07"},
        // Beyond two characters and below zero: the decimal text, never a read past the alphabet.
        {3844, 2, L"3844"},
        {100000, 2, L"100000"},
        {-1, 2, L"-1"},
        {-5, 1, L"-5"},
        {-12, 4, L"-12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Manager::formatOutlineNumber(c.number, c.width), CString(c.text)) << c.number << "/" << c.width;
}

TEST(TenderOutlineNumbers, LevelsOfAnyWidthNumberWithoutCollisions) {
    // Width 2 numbers as the two-character level always did.
    for (int n = 0; n < 3844; n += 7)
        EXPECT_EQ(Manager::formatOutlineLevel(n, 2), Manager::formatOutlineNumber(n, 2)) << n;
    struct Case {
        int number, width;
        const wchar_t* text;
    } cases[] = {
        {5, 1, L"5"},      {61, 1, L"z"},     {7, 3, L"007"},      {999, 3, L"999"},    {1000, 3, L"00A"},
        {1051, 3, L"00z"}, {1052, 3, L"01A"}, {238327, 3, L"zzz"}, {238328, 3, L""},    {3844, 2, L""},
        {-1, 2, L""},      {12, 4, L"0012"},  {9999, 4, L"9999"},  {10000, 4, L"000A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Manager::formatOutlineLevel(c.number, c.width), CString(c.text)) << c.number << "/" << c.width;
    // Every number of three characters is different and three characters long.
    std::set<std::wstring> seen;
    for (int n = 0; n < 62 * 62 * 62; n += 13) {
        const CString text = Manager::formatOutlineLevel(n, 3);
        ASSERT_EQ(text.GetLength(), 3) << n;
        EXPECT_TRUE(seen.insert(text.GetString()).second) << n;
    }
    EXPECT_EQ(Manager::formatItemNumber(12, 4), CString(L"0012"));
    EXPECT_EQ(Manager::formatItemNumber(12345, 5), CString(L"12345"));
    EXPECT_EQ(Manager::formatItemNumber(12345, 4), CString());
}

TEST(TenderOutlineNumbers, BreakdownsThatHoldTheLargestNumbers) {
    using Breakdown = Manager::OutlineBreakdown;
    struct Case {
        const char* name;
        int largest[5];
        int item;
        int maxLength;
        bool fits;
        int levels[5];
        int itemWidth;
        int overflow;
    } cases[] = {
        {"usual", {21, 3, 40, 3843, 9}, 9999, 14, true, {1, 2, 2, 2, 2}, 4, -1},
        {"4,000 objects in a style", {1, 1, 1, 4001, 1}, 6, 14, true, {1, 1, 2, 3, 2}, 4, 3},
        {"12,000 positions", {1, 1, 1, 2, 1}, 12000, 14, true, {1, 1, 2, 2, 2}, 5, 5},
        {"both", {1, 1, 1, 4001, 1}, 12000, 14, true, {1, 1, 1, 3, 2}, 5, 3},
        {"too many for eight characters", {1, 1, 1, 4001, 1}, 6, 8, false, {}, 0, 3},
        {"no width holds it", {1, 1, 1, 1, 2147483647}, 1, 10, false, {}, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Breakdown b;
        b.levels[0] = 9; // left as it is on refusal
        int overflow = -7;
        EXPECT_EQ(Manager::chooseOutlineBreakdown(c.largest, c.item, b, c.maxLength, &overflow), c.fits);
        if (!c.fits) {
            EXPECT_EQ(b.levels[0], 9);
            EXPECT_EQ(overflow, c.overflow);
            continue;
        }
        for (int i = 0; i < 5; ++i) EXPECT_EQ(b.levels[i], c.levels[i]) << i;
        EXPECT_EQ(b.item, c.itemWidth);
        EXPECT_LE(b.levelLength() + b.item + 1, c.maxLength);
    }
}

TEST(TenderRounding, HalfAwayFromZeroAndClampedTo32Bits) {
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {2.4999, 2},
        {-0.5, -1},
        {0.0, 0},
        {2147483.647 * 1000.0, 2147483647},
        {2147483.648 * 1000.0, std::numeric_limits<int>::max()},
        {5e12, std::numeric_limits<int>::max()},
        {-5e12, std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Manager::roundToInt(c.value), c.expected) << c.value;
}

TEST(TenderOptionRows, KindsToRowsAndKindsWithoutRow) {
    const int rows[][2] = {{1, 0},   {16, 1},  {17, 2},  {9, 3},   {10, 4},  {11, 5},  {18, 6},
                           {2, 7},   {3, 8},   {4, 9},   {5, 9},   {23, 10}, {22, 11}, {6, 12},
                           {21, 13}, {7, 14},  {8, 15},  {12, 17}, {13, 18}, {19, 19}, {24, 20},
                           {25, 21}, {14, 22}, {15, 22}, {20, 22}, {0, 22},  {26, 22}, {-3, 22}};
    for (const auto& r : rows) EXPECT_EQ(Manager::getOptionIndex(zq::entityTypeOfFiled(r[0])), r[1]) << r[0];
    for (int kind = -5; kind < 40; ++kind)
        EXPECT_NE(Manager::getOptionIndex(zq::entityTypeOfFiled(kind)), 16) << "row 16 stays unused";
}

TEST(TenderRecordFactory, RecordsByKind) {
    for (int kind = -1; kind <= 30; ++kind) {
        std::unique_ptr<QzQuantitiesData> record(Manager::createQuantityData(zq::entityTypeOfFiled(kind)));
        const bool none = kind <= 0 || kind == 5 || kind == 14 || kind == 15 || kind == 20 || kind > 25;
        EXPECT_EQ(record == nullptr, none) << kind;
    }
    std::unique_ptr<QzQuantitiesData> roof(Manager::createQuantityData(QzQntEntityType::kCompositeRoof));
    EXPECT_NE(dynamic_cast<QzQntRoofData*>(roof.get()), nullptr) << "kind 7 has no row but a roof record";
    std::unique_ptr<QzQuantitiesData> wall(Manager::createQuantityData(QzQntEntityType::kWall));
    EXPECT_NE(dynamic_cast<QzQntWallData*>(wall.get()), nullptr);
}

class TenderOutputManagerTest : public gaebuitest::TenderHostTest {};

TEST_F(TenderOutputManagerTest, FactorsOfAMillimetreDrawingAndTheKindTable) {
    Manager fresh;
    EXPECT_EQ(fresh.getObjectKindName(QzQntEntityType::kWall), CString()) << "no names before initOutputData";
    EXPECT_EQ(fresh.lengthFactor(), 0.0);

    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    fresh.initOutputData();
    EXPECT_DOUBLE_EQ(fresh.lengthFactor(), 0.001);
    EXPECT_DOUBLE_EQ(fresh.areaFactor(), 1e-6);
    EXPECT_DOUBLE_EQ(fresh.volumeFactor(), 1e-9);
    ASSERT_EQ(fresh.kindCodes().GetSize(), 21);
    EXPECT_EQ(fresh.kindCodes()[2], QzQntEntityType::kRoofSlab);
    EXPECT_EQ(fresh.kindCodes()[15], QzQntEntityType::kMassGroup);
    EXPECT_EQ(fresh.getObjectKindName(QzQntEntityType::kWall),
              CString(gaebuitest::moduleText(L"ZevaGaebExportUi", 5007).c_str()));
    EXPECT_EQ(fresh.getObjectKindName(QzQntEntityType::kCompositeRoof), CString());

    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    fresh.initOutputData(); // the factors follow the drawing; the table is rebuilt, not doubled
    EXPECT_DOUBLE_EQ(fresh.lengthFactor(), 1.0);
    EXPECT_EQ(fresh.kindCodes().GetSize(), 21);
}

TEST_F(TenderOutputManagerTest, ProgressOnlyWithAMeterAndDescriptionTexts) {
    Manager fresh;
    fresh.beginProgress(3); // without a meter nothing happens
    fresh.stepProgress();
    fresh.endProgress();
    EXPECT_EQ(fresh.progress(), nullptr);
    // The bill names a roof's form as the take-off does; a code without a form is a free roof.
    const struct {
        int code;
        const wchar_t* name;
    } forms[] = {{1, L"Mansarddach"}, {2, L"Flachdach"}, {3, L"Satteldach"},  {4, L"Walmdach"},
                 {5, L"Pultdach"},    {9, L"Walmdach"},  {7, L"Freies Dach"}, {11, L"Freies Dach"}};
    for (const auto& f : forms) EXPECT_EQ(Manager::getRoofSubTypeText(f.code), CString(f.name)) << f.code;
    // The descriptions of doors, windows and openings name their shape, hardware, frame and kind
    // in the export's own texts; a custom shape (13) is named by its own outline's name.
    const struct {
        CString (*text)(int);
        int code;
        const wchar_t* name;
    } descriptions[] = {{Manager::getOpeningShapeText, 0, L"Rechteck"},
                        {Manager::getOpeningShapeText, 1, L"Rund"},
                        {Manager::getOpeningShapeText, 6, L"Trapez"},
                        {Manager::getOpeningShapeText, 7, L"Spitzbogen"},
                        {Manager::getOpeningShapeText, 10, L"Giebelfünfeck"},
                        {Manager::getOpeningShapeText, 12, L"Sechseck"},
                        {Manager::getOpeningShapeText, 13, L""},
                        {Manager::getOpeningShapeText, -1, L""},
                        {Manager::getDoorTypeText, 1, L"Drücker"},
                        {Manager::getDoorTypeText, 3, L"Griffstange"},
                        {Manager::getDoorTypeText, 0, L"Ohne"},
                        {Manager::getDoorSubTypeText, 0, L"Blockzarge"},
                        {Manager::getDoorSubTypeText, 2, L"Eckzarge"},
                        {Manager::getOpeningSubTypeText, 1, L"Wandöffnung"},
                        {Manager::getOpeningSubTypeText, 4, L"Wandschlitz"},
                        {Manager::getOpeningSubTypeText, 5, L"Wandnische"},
                        {Manager::getOpeningSubTypeText, 2, L"Nicht definiert"}};
    for (const auto& d : descriptions) EXPECT_EQ(d.text(d.code), CString(d.name)) << d.code << " " << d.name;
    EXPECT_EQ(Manager::getDoorSubTypeText(3), CString());
    EXPECT_EQ(Manager::getEntityClassText(KvDbObjectId()), Manager::getEntityClassText(KvDbObjectId()));
}

} // namespace
