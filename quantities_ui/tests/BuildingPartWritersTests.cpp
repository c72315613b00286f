// The building-part sheet writers of walls, windows, window assemblies, slabs,
// roof slabs, stairs and solids: their rows, signs, VOB rules and totals as the
// report tables flush them.
#include <memory>
#include <string>
#include <vector>

#include "BuildingPartTestSupport.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbEntities.h"
#include "testkit/ModelSpace.h"

namespace {

using namespace bpqtest;

std::wstring ply(unsigned number, const wchar_t* name) {
    CString label;
    label.Format(uiText(8222).GetString(), number, name);
    return label.GetString();
}

class SheetWritersTest : public BuildingPartOutputTest {
protected:
    void SetUp() override {
        BuildingPartOutputTest::SetUp();
        output = std::make_unique<JnUiBPQOutput>(L"");
        output->setPrecisions(2, 2, 3);
    }
    void TearDown() override {
        output.reset();
        BuildingPartOutputTest::TearDown();
    }
    std::unique_ptr<JnUiBPQOutput> output;
};

QzAttrNode* wallSubArea(const wchar_t* name, std::initializer_list<QzAttrLeaf*> leaves) {
    return node(L"_SubArea", _variant_t(name), leaves);
}

TEST_F(SheetWritersTest, WallPliesSumUnderVobAndBreakDownTheTotals) {
    std::unique_ptr<QzAttrNode> tree(node(
        L"_Walls", _variant_t(L""),
        {node(
            L"_Story", _variant_t(L"EG"),
            {node(L"_Style", _variant_t(L"AW"),
                  {leaf(L"_Number", _variant_t(1L)),
                   node(L"_Ply", _variant_t(L"Putz"),
                        {wallSubArea(L"A", {leaf(L"_PlyIndex", _variant_t(short(0))),
                                            leaf(L"_Operator", _variant_t(false)), leaf(L"_VOBArea", _variant_t(true)),
                                            leaf(L"_Area", _variant_t(12.0)), leaf(L"_Material", _variant_t(L"Kalk")),
                                            leaf(L"_WPTotalPerPlies", _variant_t(30.0))}),
                         wallSubArea(L"B", {leaf(L"_Operator", _variant_t(true)), leaf(L"_VOBArea", _variant_t(true)),
                                            leaf(L"_Area", _variant_t(2.0)), leaf(L"_Material", _variant_t(L"Gips"))}),
                         wallSubArea(L"C", {leaf(L"_Operator", _variant_t(false)), leaf(L"_VOBArea", _variant_t(false)),
                                            leaf(L"_Area", _variant_t(1.0))})}),
                   node(L"_Ply", _variant_t(L"Dämmung"),
                        {wallSubArea(L"D", {leaf(L"_PlyIndex", _variant_t(short(1))), leaf(L"_Area", _variant_t(0.0)),
                                            leaf(L"_WPTotalPerPlies", _variant_t(20.0))}),
                         wallSubArea(L"E", {leaf(L"_Area", _variant_t(5.0))})}),
                   leaf(L"_WPTotalPerEnt", _variant_t(100.0))})})}));
    output->writeWallSheet(
        tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_Ply", L"_Material", L"_SubArea", L"_Operator",
                              L"_Area", L"_VOBArea", L"_WPTotalPerPlies", L"_WPTotalPerEnt", L"_TotalPriceCumulated"}));
    const Sheet s(*output, 8001);
    const std::wstring putz = ply(1, L"Putz"), daemmung = ply(2, L"Dämmung");
    // The wall row carries its first ply and sub-area.
    EXPECT_EQ(s(0, L"_Style"), L"AW");
    EXPECT_EQ(s(0, L"_Ply"), putz);
    EXPECT_EQ(s(0, L"_Material"), L"Kalk") << "the ply keeps its first sub-area's material";
    EXPECT_EQ(s(0, L"_TotalPriceCumulated"), dec(L"150")) << "100 per wall + 30 + 20 per ply";
    EXPECT_EQ(s(1, L"_Operator"), L"-");
    EXPECT_EQ(s(1, L"_Area"), dec(L"-2"));
    EXPECT_EQ(s(2, L"_VOBArea"), std::wstring(uiText(8193).GetString()));
    // What the sums leave out shows as adding nothing, so that the column adds up to them.
    EXPECT_EQ(s(2, L"_Area"), L"---") << "VOB leaves it out";
    EXPECT_EQ(s(3, L"_Ply"), daemmung);
    EXPECT_EQ(s(4, L"_Area"), L"---") << "the ply's first area of 0 stops its counting";

    const size_t style = s.find(L"_Style", uiText(8175).GetString());
    ASSERT_LT(style, s.rows.size());
    EXPECT_EQ(s(style, L"_Ply"), putz);
    EXPECT_EQ(s(style, L"_Area"), dec(L"10"));
    EXPECT_EQ(s(style, L"_Number"), L"1");
    EXPECT_EQ(s(style, L"_WPTotalPerEnt"), dec(L"100"));
    EXPECT_EQ(s(style, L"_TotalPriceCumulated"), dec(L"150"));
    EXPECT_EQ(s(style + 1, L"_Ply"), daemmung);
    EXPECT_EQ(s(style + 1, L"_Area"), dec(L"0"));
    EXPECT_EQ(s(style + 1, L"_WPTotalPerPlies"), dec(L"20"));
    EXPECT_EQ(s(style + 1, L"_Number"), L"") << "the level's figures sit on the block's first row";

    const size_t story = s.find(L"_Story", L"EG" + std::wstring(uiText(8165).GetString()));
    ASSERT_LT(story, s.rows.size());
    EXPECT_TRUE(s.rows[story].framed);
    EXPECT_EQ(s(story, L"_Ply"), L"AW " + putz);
    EXPECT_EQ(s(story, L"_Area"), dec(L"10"));
    EXPECT_EQ(s(story + 1, L"_Ply"), L"AW " + daemmung);
    const size_t sheetTotal = s.find(L"_Story", uiText(8166).GetString());
    ASSERT_EQ(sheetTotal, story + 2);
    EXPECT_TRUE(s.rows[sheetTotal].framed) << "the wall sheet's total is framed";
    EXPECT_EQ(s(sheetTotal, L"_Style"), std::wstring(uiText(8166).GetString()));
    EXPECT_EQ(s(sheetTotal, L"_Ply"), L"AW " + putz);
    EXPECT_EQ(s(sheetTotal, L"_TotalPriceCumulated"), dec(L"150"));

    // The standard sheet: its nine columns only, the same rows.
    const Sheet standard(*output, 8002);
    EXPECT_FALSE(standard.has(L"_SubArea"));
    EXPECT_TRUE(standard.has(L"_WPTotalPerEnt"));
    EXPECT_TRUE(standard.has(L"_ID")) << "not switched on, yet a standard column";
    ASSERT_EQ(standard.rows.size(), s.rows.size());
    EXPECT_EQ(standard(style, L"_Area"), dec(L"10"));
    EXPECT_TRUE(output->sheets().at(uiText(8002)).columnsToDelete.empty());
}

// Prices and work-position quantities add up as the written workbook shows them. Two walls of
// one style, each priced 10/3 for itself and 10/3 for its ply, with 25/3 of the position
// "Putz" in all and in its ply; two decimals, half away from zero. By hand, each wall row
// shows 3.33 + 3.33 = 6.66 cumulated (unrounded 6.666... showed 6.67), 8.33 of the position;
// the style's, the storey's and the sheet's sums show 6.66 for the walls' own prices and for
// the plies', 13.32 cumulated (unrounded 13.33) and 16.66 of the position in all and per ply
// (unrounded 16.67). The table is written onto a worksheet and its cells are read back.
TEST_F(SheetWritersTest, PricesAndWorkPositionsAddUpAsTheWorkbookShowsThem) {
    auto db = [](unsigned id) { return std::wstring(JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", id)); };
    const std::wstring quantity = L"Putz|" + db(1024), perPly = L"Putz|" + db(1023);
    auto wall = [&](const wchar_t* id) {
        return node(
            L"_Style", _variant_t(L"AW"),
            {leaf(L"_Number", _variant_t(1L)), leaf(L"_ID", _variant_t(id)),
             leaf(L"_WPTotalPerEnt", _variant_t(10.0 / 3)), leaf(quantity.c_str(), _variant_t(25.0 / 3)),
             node(L"_Ply", _variant_t(L"Putz"),
                  {wallSubArea(L"A", {leaf(L"_PlyIndex", _variant_t(short(0))), leaf(L"_Operator", _variant_t(false)),
                                      leaf(L"_VOBArea", _variant_t(true)), leaf(L"_Area", _variant_t(12.0)),
                                      leaf(perPly.c_str(), _variant_t(25.0 / 3)),
                                      leaf(L"_WPTotalPerPlies", _variant_t(10.0 / 3))})}),
             node(L"_PropertySets", _variant_t(L"Putz"),
                  {leaf(db(1023).c_str(), _variant_t(L"0")), leaf(db(1024).c_str(), _variant_t(L"8.333333")),
                   leaf(db(1025).c_str(), _variant_t(L"3.333333"))})});
    };
    std::unique_ptr<QzAttrNode> tree(
        node(L"_Walls", _variant_t(L""), {node(L"_Story", _variant_t(L"EG"), {wall(L"1"), wall(L"2")})}));
    output->writeWallSheet(
        tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_ID", L"_Ply", L"_SubArea", L"_Operator", L"_Area",
                              L"_VOBArea", L"_WPTotalPerPlies", L"_WPTotalPerEnt", L"_TotalPriceCumulated"}));
    JnUiSheetEntry filled;
    filled.filled = true;
    QzUiTTable* table = output->sheetTable(uiText(8001), filled);
    RecordingSink rows;
    table->flush(rows);
    auto cell = [&](long long y, const std::wstring& key) {
        const std::map<long long, double> numbers = writtenNumbers(*table, key);
        return numbers.count(y) != 0 ? numbers.at(y) : 0.0;
    };
    auto text = [&](long long y, const wchar_t* key) {
        const auto& texts = rows.rows[y].texts;
        const auto it = texts.find(table->getColumnPosition(key) + 1);
        return it == texts.end() ? std::wstring() : it->second;
    };
    std::vector<long long> walls, sums;
    for (const auto& [y, written] : rows.rows) {
        if (y < rows.bodyFrom) continue;
        if (text(y, L"_ID") == L"1" || text(y, L"_ID") == L"2") walls.push_back(y);
        if (text(y, L"_Style") == uiText(8175).GetString() ||
            text(y, L"_Story") == L"EG" + std::wstring(uiText(8165)) || text(y, L"_Story") == uiText(8166).GetString())
            sums.push_back(y);
    }
    ASSERT_EQ(walls.size(), 2u);
    ASSERT_EQ(sums.size(), 3u) << "the style's, the storey's and the sheet's";
    const struct {
        std::wstring key;
        double row, sum;
    } columns[] = {{L"_WPTotalPerEnt", 3.33, 6.66},
                   {L"_WPTotalPerPlies", 3.33, 6.66},
                   {L"_TotalPriceCumulated", 6.66, 13.32},
                   {quantity, 8.33, 16.66},
                   {perPly, 8.33, 16.66}};
    (void)writtenNumbers(*table, L"_Area"); // the table written onto the worksheet
    for (const auto& c : columns) {
        EXPECT_EQ(std::wstring(_bstr_t(get(
                      JnUiTXLOutput::reference(at(table->getColumnPosition(c.key.c_str()) + 1, sums[0])).GetString(),
                      L"NumberFormat"))),
                  dec(L"0.00"))
            << "the column shows two decimals: " << c.key;
        double added = 0.0;
        for (long long y : walls) {
            EXPECT_NEAR(cell(y, c.key), c.row, 1e-9) << c.key << " row " << y;
            added += cell(y, c.key);
        }
        for (long long y : sums) {
            EXPECT_NEAR(cell(y, c.key), c.sum, 1e-9) << c.key << " sum row " << y;
            EXPECT_NEAR(cell(y, c.key), added, 1e-9) << c.key << ": the sum of its rows as shown";
        }
    }
    for (long long y : walls)
        EXPECT_NEAR(cell(y, L"_TotalPriceCumulated"), cell(y, L"_WPTotalPerEnt") + cell(y, L"_WPTotalPerPlies"), 1e-9)
            << "a wall's cumulated price is its own and its ply's as shown";
}

TEST_F(SheetWritersTest, SlabSubAreasSignVobAndUnmeasuredParts) {
    auto sa = [](const wchar_t* name, std::initializer_list<QzAttrLeaf*> leaves) { return wallSubArea(name, leaves); };
    std::unique_ptr<QzAttrNode> tree(node(
        L"_Slabs", _variant_t(L""),
        {node(
            L"_Story", _variant_t(L"EG"),
            {node(L"_Style", _variant_t(L"Decke"),
                  {leaf(L"_Description", _variant_t(L"")),
                   node(L"_Ply", _variant_t(L"Beton"),
                        {sa(L"SA1",
                            {leaf(L"_PlyIndex", _variant_t(short(0))), leaf(L"_Material", _variant_t(L"C25")),
                             leaf(L"_ID", _variant_t(L"1")), leaf(L"_Operator", _variant_t(false)),
                             leaf(L"_Thickness", _variant_t(0.2)), leaf(L"_VOBSurface", _variant_t(true)),
                             leaf(L"_Surface", _variant_t(20.0)), leaf(L"_VOBVolume", _variant_t(true)),
                             leaf(L"_Volume", _variant_t(4.0)), leaf(L"_SideArea", _variant_t(3.6)),
                             leaf(L"_Circumference", _variant_t(18.0)), leaf(L"_WPTotalPerPlies", _variant_t(50.0))}),
                         sa(L"SA2", {leaf(L"_ID", _variant_t(L"2")), leaf(L"_Operator", _variant_t(true)),
                                     leaf(L"_VOBSurface", _variant_t(true)), leaf(L"_Surface", _variant_t(2.5)),
                                     leaf(L"_VOBVolume", _variant_t(false)), leaf(L"_Volume", _variant_t(0.5)),
                                     leaf(L"_SideArea", _variant_t(1.2)), leaf(L"_Circumference", _variant_t(6.0))}),
                         sa(L"SA3", {leaf(L"_ID", _variant_t(L"")), leaf(L"_Thickness", _variant_t(0.2)),
                                     leaf(L"_SideArea", _variant_t(9.0)), leaf(L"_Circumference", _variant_t(9.0))})}),
                   leaf(L"_Number", _variant_t(1L))})})}));
    output->writeSlabSheet(tree.get(),
                           switches({L"_Story", L"_Style", L"_Number", L"_Ply", L"_Material", L"_SubArea", L"_Operator",
                                     L"_Thickness", L"_Surface", L"_VOBSurface", L"_Volume", L"_VOBVolume",
                                     L"_SideArea", L"_Circumference", L"_WPTotalPerPlies", L"_TotalPriceCumulated"}));
    const Sheet s(*output, 8013);
    const std::wstring yes = uiText(8192).GetString(), no = uiText(8193).GetString();
    EXPECT_EQ(s(0, L"_Ply"), ply(1, L"Beton"));
    EXPECT_EQ(s(0, L"_Material"), L"C25");
    EXPECT_EQ(s(1, L"_Material"), L"") << "the material stands on the ply row only";
    EXPECT_EQ(s(1, L"_Operator"), L"-");
    EXPECT_EQ(s(1, L"_Surface"), dec(L"-2.5"));
    EXPECT_EQ(s(1, L"_VOBSurface"), yes);
    EXPECT_EQ(s(1, L"_Volume"), L"---") << "VOB does not deduct it: the volume column adds up without it";
    EXPECT_EQ(s(1, L"_VOBVolume"), no);
    EXPECT_EQ(s(1, L"_SideArea"), dec(L"1.2")) << "side areas keep their sign";
    for (const wchar_t* key : {L"_Thickness", L"_SideArea", L"_Circumference"}) EXPECT_EQ(s(2, key), L"---") << key;

    const size_t group = s.find(L"_Style", uiText(8168).GetString());
    ASSERT_LT(group, s.rows.size());
    EXPECT_EQ(s(group, L"_Ply"), ply(1, L"Beton"));
    EXPECT_EQ(s(group, L"_Surface"), dec(L"17.5"));
    EXPECT_EQ(s(group, L"_Volume"), dec(L"4"));
    EXPECT_EQ(s(group, L"_SideArea"), dec(L"4.8"));
    EXPECT_EQ(s(group, L"_Circumference"), dec(L"24"));
    EXPECT_EQ(s(group, L"_WPTotalPerPlies"), dec(L"50"));
    EXPECT_EQ(s(group, L"_TotalPriceCumulated"), dec(L"50"));
    const size_t sheetTotal = s.find(L"_Story", uiText(8166).GetString());
    ASSERT_LT(sheetTotal, s.rows.size());
    EXPECT_FALSE(s.rows[sheetTotal].framed);
    EXPECT_EQ(s(sheetTotal, L"_Surface"), dec(L"17.5"));
}

// A slab ply's sums add its parts rounded to the drawing's decimals, however few decimals more
// than those a part has: the body 7 x 5.0008 = 35.0056 less the hole 1.5 x 2.0015 = 3.00225; rims
// 2 (7 + 5.0008) = 24.0016 and 2 (1.5 + 2.0015) = 7.003, the Estrich 0.05 sides 1.20008 and
// 0.35015. At two decimals 35.01 - 3.00 = 32.01 (held as they were: 32.00335), rim 24.00 + 7.00 =
// 31.00, side 1.20 + 0.35 = 1.55; at three 35.006 - 3.002 = 32.004, 24.002 + 7.003 = 31.005 and
// 1.200 + 0.350 = 1.550.
TEST_F(SheetWritersTest, SlabPlySumsAddTheirPartsRoundedToTheDrawingsDecimals) {
    struct Case {
        double decimals;
        const wchar_t *surface, *rim, *side;
    };
    const Case cases[] = {{2, L"32.01", L"31", L"1.55"}, {3, L"32.004", L"31.005", L"1.55"}};
    for (const Case& c : cases) {
        auto part = [](const wchar_t* name, const wchar_t* id, bool hole, double surface, double rim, double side) {
            return wallSubArea(name, {leaf(L"_ID", _variant_t(id)), leaf(L"_Operator", _variant_t(hole)),
                                      leaf(L"_VOBSurface", _variant_t(true)), leaf(L"_Surface", _variant_t(surface)),
                                      leaf(L"_SideArea", _variant_t(side)), leaf(L"_Circumference", _variant_t(rim))});
        };
        std::unique_ptr<QzAttrNode> tree(node(L"_Slabs", _variant_t(L""),
                                              {node(L"_Story", _variant_t(L"EG"),
                                                    {node(L"_Style", _variant_t(L"D"),
                                                          {leaf(L"_Description", _variant_t(L"")),
                                                           node(L"_Ply", _variant_t(L"Estrich"),
                                                                {part(L"SA1", L"1", false, 35.0056, 24.0016, 1.20008),
                                                                 part(L"SA2", L"2", true, 3.00225, 7.003, 0.35015)}),
                                                           leaf(L"_Number", _variant_t(1L))})})}));
        JnUiBPQOutput out(L"");
        out.setPrecisions(c.decimals, c.decimals, c.decimals);
        out.writeSlabSheet(tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_Ply", L"_SubArea", L"_Operator",
                                                 L"_Surface", L"_VOBSurface", L"_SideArea", L"_Circumference"}));
        const Sheet s(out, 8013);
        const size_t total = s.find(L"_Story", uiText(8166).GetString());
        ASSERT_LT(total, s.rows.size()) << c.decimals;
        EXPECT_EQ(s(total, L"_Surface"), dec(c.surface)) << c.decimals;
        EXPECT_EQ(s(total, L"_Circumference"), dec(c.rim)) << c.decimals;
        EXPECT_EQ(s(total, L"_SideArea"), dec(c.side)) << c.decimals;
    }
}

TEST_F(SheetWritersTest, RoofSlabPricesCountOnlyForMeasuredSubAreas) {
    std::unique_ptr<QzAttrNode> tree(node(
        L"_RoofSlabs", _variant_t(L""),
        {node(
            L"_Story", _variant_t(L"DG"),
            {node(L"_Style", _variant_t(L"Dach"),
                  {leaf(L"_WPTotalPerEnt", _variant_t(40.0)),
                   node(L"_Ply", _variant_t(L"Sparren"),
                        {wallSubArea(L"S1", {leaf(L"_ID", _variant_t(L"1")), leaf(L"_Angle", _variant_t(30.0)),
                                             leaf(L"_Surface", _variant_t(8.0)), leaf(L"_SideArea", _variant_t(2.0)),
                                             leaf(L"_WPTotalPerPlies", _variant_t(25.0))}),
                         wallSubArea(L"S0", {leaf(L"_ID", _variant_t(L"0")), leaf(L"_Angle", _variant_t(45.0)),
                                             leaf(L"_Operator", _variant_t(true)), leaf(L"_Thickness", _variant_t(0.2)),
                                             leaf(L"_Surface", _variant_t(1.0)), leaf(L"_SideArea", _variant_t(2.0)),
                                             leaf(L"_Circumference", _variant_t(3.0)),
                                             leaf(L"_WPTotalPerPlies", _variant_t(10.0))})})})})}));
    output->writeRoofSlabSheet(tree.get(), switches({L"_Story", L"_Style", L"_Angle", L"_Ply", L"_SubArea",
                                                     L"_Thickness", L"_Surface", L"_SideArea", L"_Circumference",
                                                     L"_WPTotalPerPlies", L"_WPTotalPerEnt", L"_TotalPriceCumulated"}));
    const Sheet s(*output, 8022);
    EXPECT_EQ(s(0, L"_TotalPriceCumulated"), dec(L"65"));
    EXPECT_EQ(s(0, L"_Angle"), dec(L"30")) << "the slab row shows its first sub-area's geometry";
    EXPECT_EQ(s(0, L"_Ply"), ply(1, L"Sparren")) << "numbered by its index from 0 among the slab's children";
    for (const wchar_t* key : {L"_Thickness", L"_SideArea", L"_Circumference", L"_WPTotalPerPlies"})
        EXPECT_EQ(s(1, key), L"---") << key;
    EXPECT_EQ(s(1, L"_Surface"), dec(L"-1"));
    const size_t group = s.find(L"_Style", uiText(8295).GetString());
    ASSERT_LT(group, s.rows.size());
    EXPECT_EQ(s(group, L"_Surface"), dec(L"7"));
    EXPECT_EQ(s(group, L"_SideArea"), dec(L"2"));
    EXPECT_EQ(s(group, L"_WPTotalPerPlies"), dec(L"25"));
    EXPECT_EQ(s(group, L"_TotalPriceCumulated"), dec(L"65"));
}

TEST_F(SheetWritersTest, WindowsGroupUnframedWithPricedSubtotalsAndSketchPaths) {
    const std::wstring putz =
        L"Putz|" + std::wstring(JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 1024).GetString());
    std::unique_ptr<QzAttrNode> tree(
        node(L"_Windows", _variant_t(L""),
             {node(L"_Story", _variant_t(L"EG"),
                   {node(L"_Style", _variant_t(L"F2"),
                         {leaf(L"_Sketch", _variant_t(400L)), leaf(L"_Number", _variant_t(3L)),
                          leaf(L"_Area", _variant_t(4.5)), leaf(L"_Circumference", _variant_t(15.0)),
                          leaf(L"_WPTotalPerEnt", _variant_t(30.0)), leaf(putz.c_str(), _variant_t(30.0)),
                          node(L"_PropertySets", _variant_t(L"Putz"),
                               {leaf(JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 1024), _variant_t(L"1"))})}),
                    node(L"_Style", _variant_t(L"F1"),
                         {leaf(L"_Sketch", _variant_t(401L)), leaf(L"_Number", _variant_t(1L)),
                          leaf(L"_Area", _variant_t(1.2)), leaf(L"_Circumference", _variant_t(4.4))})})}));
    output->writeWindowSheet(
        tree.get(),
        switches({L"_Story", L"_Style", L"_Number", L"_Sketch", L"_Area", L"_Circumference", L"_WPTotalPerEnt"}),
        nullptr);
    const Sheet s(*output, 8003, 4);
    const std::wstring cwd = mDirectory;
    // F1, its subtotal, F2, its subtotal, story subtotal, sheet total
    ASSERT_EQ(s.rows.size(), 6u);
    EXPECT_EQ(s(0, L"_Style"), L"F1");
    EXPECT_EQ(s(0, L"_Sketch"), cwd + L"\\101.bmp");
    EXPECT_EQ(s(0, L"_WPTotalPerEnt"), L"");
    EXPECT_EQ(s(1, L"_Style"), std::wstring(uiText(8171).GetString()));
    EXPECT_EQ(s(1, L"_Circumference"), dec(L"4.4"));
    EXPECT_EQ(s(1, L"_WPTotalPerEnt"), dec(L"0")) << "subtotals always carry the price sum";
    EXPECT_EQ(s(3, L"_WPTotalPerEnt"), dec(L"30"));
    EXPECT_EQ(s(3, putz.c_str()), dec(L"30")) << "the work-position sum of the group";
    EXPECT_EQ(s(4, L"_Number"), L"4");
    EXPECT_EQ(s(4, L"_Area"), dec(L"5.7"));
    EXPECT_EQ(s(4, L"_Circumference"), dec(L"19.4"));
    EXPECT_TRUE(s.rows[4].framed && s.rows[4].bold);
    EXPECT_FALSE(s.rows[5].framed);
    EXPECT_EQ(s(5, L"_WPTotalPerEnt"), dec(L"30"));
    for (size_t i : {0u, 2u}) EXPECT_FALSE(s.rows[i].framed) << "window rows are not framed";
    EXPECT_EQ(output->sketchPaths().size(), 2u);
    EXPECT_EQ(s(2, L"_Sketch"), cwd + L"\\100.bmp") << "400 in base 20";
}

TEST_F(SheetWritersTest, WindowAssembliesOfTheSecondKindShowNoRise) {
    auto assembly = [](const wchar_t* style, bool second, double rise) {
        return node(L"_Style", _variant_t(style),
                    {leaf(L"_Type", _variant_t(second)), leaf(L"_Number", _variant_t(1L)),
                     leaf(L"_Rise", _variant_t(rise)), leaf(L"_Area", _variant_t(2.0))});
    };
    std::unique_ptr<QzAttrNode> tree(node(L"_WindowAssemblies", _variant_t(L""),
                                          {node(L"_Story", _variant_t(L"EG"), {assembly(L"E1", false, 0.9)}),
                                           node(L"_Story", _variant_t(L"EG"), {assembly(L"E1 (Tür)", true, 0.0)})}));
    output->writeWindowAssemblySheet(tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_Rise", L"_Area"}),
                                     nullptr);
    const Sheet s(*output, 8064);
    // EG+E1, subtotal, EG+E1 (Tür), subtotal, one EG subtotal, sheet total
    ASSERT_EQ(s.rows.size(), 6u);
    EXPECT_EQ(s(0, L"_Rise"), dec(L"0.9"));
    EXPECT_TRUE(s.rows[0].framed) << "window-assembly rows are framed";
    EXPECT_EQ(s(2, L"_Style"), L"E1 (Tür)");
    EXPECT_EQ(s(2, L"_Rise"), L"---");
    EXPECT_EQ(s(3, L"_Style"), std::wstring(uiText(8265).GetString()));
    EXPECT_EQ(s(4, L"_Number"), L"2") << "the two EG nodes share one story subtotal";
    EXPECT_EQ(s(5, L"_Number"), L"2") << "each record counted once in the sheet total";
    EXPECT_EQ(s(5, L"_Area"), dec(L"4"));
}

TEST_F(SheetWritersTest, StairsAndSolids) {
    auto stair = [](const wchar_t* style, long n) {
        return node(L"_Style", _variant_t(style), {leaf(L"_Number", _variant_t(n)), leaf(L"_Area", _variant_t(1.5))});
    };
    std::unique_ptr<QzAttrNode> stairs(
        node(L"_Stairs", _variant_t(L""),
             {node(L"_Story", _variant_t(L"EG"), {stair(L"a", 1), stair(L"B", 1), stair(L"B", 2), stair(L"B", 1)})}));
    output->writeStairSheet(stairs.get(), switches({L"_Story", L"_Style", L"_Number", L"_Area"}));
    const Sheet s(*output, 8021);
    ASSERT_EQ(s.rows.size(), 8u);
    EXPECT_EQ(s(0, L"_Style"), L"B") << "upper case before lower case";
    EXPECT_EQ(s(3, L"_Style"), std::wstring(uiText(8276).GetString()));
    EXPECT_EQ(s(3, L"_Number"), L"4");
    EXPECT_EQ(s(3, L"_Area"), dec(L"4.5"));
    EXPECT_EQ(s(4, L"_Style"), L"a");
    EXPECT_TRUE(s.rows[0].framed);
    EXPECT_TRUE(s.rows[6].framed && s.rows[6].bold) << "story subtotal";
    EXPECT_TRUE(s.rows[7].framed) << "the stair sheet's total is framed";

    auto solid = [](const wchar_t* style, short shape) {
        return node(L"_Style", _variant_t(style),
                    {leaf(L"_Type", _variant_t(shape)), leaf(L"_Number", _variant_t(1L)),
                     leaf(L"_Rise", _variant_t(0.5)), leaf(L"_Volume", _variant_t(2.0))});
    };
    std::unique_ptr<QzAttrNode> solids(
        node(L"_Solids", _variant_t(L""),
             {node(L"_Story", _variant_t(L"EG"), {solid(L"K3", 3), solid(L"K14", 14), solid(L"", 15)})}));
    output->writeSolidSheet(solids.get(), switches({L"_Story", L"_Style", L"_Type", L"_Rise", L"_Volume"}));
    const Sheet k(*output, 8016);
    // "" sorts first: unlisted shape, "---" as style and rise
    EXPECT_EQ(k(0, L"_Style"), L"---");
    EXPECT_EQ(k(0, L"_Type"), std::wstring(uiText(8266).GetString()));
    EXPECT_EQ(k(0, L"_Rise"), L"---");
    EXPECT_EQ(k(1, L"_Style"), std::wstring(uiText(8290).GetString()));
    EXPECT_EQ(k(2, L"_Type"), std::wstring(JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 8363).GetString()));
    EXPECT_EQ(k(2, L"_Rise"), dec(L"0.5"));
    EXPECT_EQ(k(4, L"_Type"), std::wstring(uiText(8179).GetString()));
    EXPECT_FALSE(k.rows[4].framed);
    EXPECT_EQ(k(k.rows.size() - 1, L"_Volume"), dec(L"6"));
}

TEST(BuildingPartLines, SplitLines) {
    const std::pair<const wchar_t*, std::vector<CString>> cases[] = {
        {L"", {}}, {L"a\n", {L"a"}}, {L"a\n\nb", {L"a", L"", L"b"}}, {L"a\r\nb", {L"a\r", L"b"}}, {L"one", {L"one"}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(JnUiBPQOutput::splitLines(text), lines) << text;
}

TEST_F(SheetWritersTest, BlockRecordsSpreadTheirComponentsAndAttributesOverSubRows) {
    const std::wstring heading = uiText(8286).GetString();
    const std::wstring names = L"Rahmen\n" + heading + L"\nFlügel";
    std::unique_ptr<QzAttrNode> tree(
        node(L"_Blocks", _variant_t(L""),
             {node(L"_Block", _variant_t(L"Tisch"),
                   {leaf(L"_Number", _variant_t(2L)), leaf(L"_DtlCompName", _variant_t(names.c_str())),
                    leaf(L"_DtlCompValue", _variant_t(L"Holz\nStahl")), leaf(L"_AttTag", _variant_t(L"A\nB\nC")),
                    leaf(L"_AttValue", _variant_t(L"1")), leaf(L"_WPTotalPerEnt", _variant_t(5.0))}),
              node(L"_Block", _variant_t(L"Stuhl"),
                   {leaf(L"_Number", _variant_t(3L)), leaf(L"_DtlCompName", _variant_t(L"Sitz")),
                    leaf(L"_DtlCompValue", _variant_t(L"x\ny")), leaf(L"_AttTag", _variant_t(L"T\n"))})}));
    output->writeBlockSheet(tree.get(), switches({L"_Block", L"_Number", L"_DtlCompName", L"_DtlCompValue", L"_AttTag",
                                                  L"_AttValue", L"_WPTotalPerEnt"}));
    const Sheet s(*output, 8018);
    // Tisch with three component rows, then three attribute rows; Stuhl with one
    // attribute row; the total.
    ASSERT_EQ(s.rows.size(), 6u + 1u + 1u);
    EXPECT_EQ(s(0, L"_Block"), L"Tisch");
    EXPECT_EQ(s(0, L"_DtlCompName"), L"Rahmen");
    EXPECT_EQ(s(0, L"_DtlCompValue"), L"Holz");
    EXPECT_EQ(s(1, L"_DtlCompName"), heading);
    EXPECT_TRUE(s.rows[1].bold) << "a heading line is bold";
    EXPECT_EQ(s(1, L"_DtlCompValue"), L"Stahl") << "values fill the name rows line by line";
    EXPECT_EQ(s(2, L"_DtlCompName"), L"Flügel");
    EXPECT_EQ(s(2, L"_DtlCompValue"), L"") << "the third name has no value";
    EXPECT_EQ(s(3, L"_AttTag"), L"A");
    EXPECT_EQ(s(3, L"_AttValue"), L"1");
    EXPECT_EQ(s(4, L"_AttValue"), L" ");
    EXPECT_EQ(s(5, L"_AttValue"), L" ");
    EXPECT_EQ(s(6, L"_Block"), L"Stuhl");
    EXPECT_EQ(s(6, L"_DtlCompName"), L"Sitz") << "a one-line name stays in the record row";
    EXPECT_EQ(s(6, L"_DtlCompValue"), L"") << "value lines without name rows are passed over";
    EXPECT_EQ(s(6, L"_AttTag"), L"T") << "a single attribute gets a sub-row, no empty one after the line feed";
    EXPECT_EQ(s(7, L"_Block"), std::wstring(uiText(8162).GetString()));
    EXPECT_EQ(s(7, L"_Number"), L"5");
    EXPECT_EQ(s(7, L"_WPTotalPerEnt"), dec(L"5"));
    EXPECT_TRUE(s.has(L"_FreeNotes"));
    EXPECT_EQ(output->sheets().at(uiText(8018)).columnsToDelete.size(), 2u)
        << "_ID, _AttPrompt; no letter for the notes";
}

TEST_F(SheetWritersTest, DetailElementsInCodeOrderWithoutUnknownTypes) {
    auto element = [](short code, long n, double length) {
        return node(L"_Type", _variant_t(code),
                    {leaf(L"_Number", _variant_t(n)), leaf(L"_Length", _variant_t(length))});
    };
    std::unique_ptr<QzAttrNode> tree(
        node(L"_Elements", _variant_t(L""),
             {element(3, 1, 1.0), element(0, 2, 2.0), element(3, 3, 3.0), element(1, 4, 4.0), element(6, 5, 5.0)}));
    output->writeElementSheet(tree.get(), switches({L"_Type", L"_Number", L"_Length"}));
    const Sheet s(*output, 8019);
    ASSERT_EQ(s.rows.size(), 5u);
    const unsigned labels[] = {8256, 8257, 8259, 8259};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(s(i, L"_Type"), std::wstring(uiText(labels[i]).GetString())) << i;
    EXPECT_EQ(s(4, L"_Number"), L"10") << "code 6 left out";
    EXPECT_EQ(s(4, L"_Length"), dec(L"10"));
}

// The total adds the lengths as the rows show them (the workbook's cell rounds them the same
// way): 10/3, 13/3 and 16/3 at two decimals show 3.33, 4.33 and 5.33, which add up to 12.99
// (the unrounded lengths add up to 13.00); lengths of a few decimals more than the precision are
// rounded too, as the building-part XML states them (0.175 + 1.2 + 2.0001: 0.18 + 1.20 + 2.00 =
// 3.38); -2/3 and 2/3 show -0.67 and 0.67 (half away from zero), leaving 0.1 + 0.2 as 0.3.
TEST_F(SheetWritersTest, DetailElementsTotalTheirLengthsAsShown) {
    struct Case {
        double lengths[3];
        const wchar_t* total;
    };
    const Case cases[] = {
        {{10.0 / 3.0, 13.0 / 3.0, 16.0 / 3.0}, L"12.99"},
        {{0.175, 1.2, 2.0001}, L"3.38"},
        {{-2.0 / 3.0, 0.1 + 0.2, 2.0 / 3.0}, L"0.3"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QzAttrNode> tree(
            node(L"_Elements", _variant_t(L""),
                 {node(L"_Type", _variant_t(short(0)),
                       {leaf(L"_Number", _variant_t(1L)), leaf(L"_Length", _variant_t(c.lengths[0]))}),
                  node(L"_Type", _variant_t(short(1)),
                       {leaf(L"_Number", _variant_t(1L)), leaf(L"_Length", _variant_t(c.lengths[1]))}),
                  node(L"_Type", _variant_t(short(3)),
                       {leaf(L"_Number", _variant_t(1L)), leaf(L"_Length", _variant_t(c.lengths[2]))})}));
        JnUiBPQOutput out(L"");
        out.setPrecisions(2, 2, 3);
        out.writeElementSheet(tree.get(), switches({L"_Type", L"_Number", L"_Length"}));
        const Sheet s(out, 8019);
        ASSERT_EQ(s.rows.size(), 4u) << c.total;
        EXPECT_EQ(s(3, L"_Length"), dec(c.total));
    }
}

TEST_F(SheetWritersTest, MultiViewBlocksByStoryWithAttributeRows) {
    std::unique_ptr<QzAttrNode> tree(
        node(L"_MVBlocks", _variant_t(L""),
             {node(L"_Story", _variant_t(L"EG"),
                   {node(L"_MVBlock", _variant_t(L"Sofa"),
                         {leaf(L"_Number", _variant_t(1L)), leaf(L"_AttTag", _variant_t(L"a\nb\nc")),
                          leaf(L"_AttValue", _variant_t(L"1\n2"))}),
                    node(L"_MVBlock", _variant_t(L"Bett"), {leaf(L"_Number", _variant_t(2L))})}),
              node(L"_Story", _variant_t(L"_Unconnected"),
                   {node(L"_MVBlock", _variant_t(L"Bett"), {leaf(L"_Number", _variant_t(1L))})})}));
    output->writeMultiViewBlockSheet(tree.get(),
                                     switches({L"_Story", L"_MVBlock", L"_Number", L"_AttTag", L"_AttValue"}));
    const Sheet s(*output, 8017);
    const std::wstring unconnected =
        uiText(JnDbAreaStoryManager::instance().getUseVmrStory() ? 8191 : 8279).GetString();
    // EG+Bett, Sofa+a, b, c, EG total, unconnected+Bett, its total, sheet total
    ASSERT_EQ(s.rows.size(), 8u);
    EXPECT_EQ(s(0, L"_MVBlock"), L"Bett");
    EXPECT_FALSE(s.rows[1].framed) << "record rows are not framed";
    EXPECT_EQ(s(3, L"_AttValue"), L" ");
    EXPECT_EQ(s(4, L"_Story"), L"EG" + std::wstring(uiText(8165).GetString()));
    EXPECT_TRUE(s.rows[4].framed);
    EXPECT_EQ(s(4, L"_Number"), L"3");
    EXPECT_EQ(s(5, L"_Story"), unconnected);
    EXPECT_EQ(s(7, L"_Number"), L"4");
    EXPECT_FALSE(s.rows[7].framed);
}

TEST_F(SheetWritersTest, OpeningsGroupByShapeTextAndDecorateWithTheService) {
    auto opening = [](short shape, short recess, KvDbObjectId id = KvDbObjectId()) {
        auto* n = new QzAttrNode();
        n->set(L"_Shape", _variant_t(shape), QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()));
        n->addChild(leaf(L"_Number", _variant_t(1L)));
        n->addChild(leaf(L"_RecessType", _variant_t(recess)));
        n->addChild(leaf(L"_Area", _variant_t(1.0)));
        return n;
    };
    const JnUiRangeInfoList columns = switches({L"_Story", L"_Shape", L"_Number", L"_RecessType", L"_Area"});
    {
        std::unique_ptr<QzAttrNode> tree(
            node(L"_Openings", _variant_t(L""),
                 {node(L"_Story", _variant_t(L"EG"), {opening(2, 2), opening(10, 3), opening(1, -1), opening(0, 1)})}));
        output->writeOpeningSheet(tree.get(), columns);
        const Sheet s(*output, 8007);
        const unsigned order[] = {8194, 8195, 8204, 8196}; // codes 0, 1, 10, 2
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(s(2 * i, L"_Shape"), std::wstring(uiText(order[i]).GetString())) << i;
            EXPECT_EQ(s(2 * i + 1, L"_Shape"), std::wstring(uiText(8170).GetString())) << i;
            EXPECT_FALSE(s.rows[2 * i].framed);
        }
        EXPECT_EQ(s(0, L"_RecessType"), std::wstring(uiText(8210).GetString()));
        EXPECT_EQ(s(2, L"_RecessType"), L"");
        EXPECT_EQ(s(4, L"_RecessType"), L"???");
        EXPECT_EQ(s(6, L"_RecessType"), L"???");
    }
    // With the service: prefix or suffix by the state's flag, the reuse mark last.
    const KvDbObjectId existing =
        testkit::appendToModelSpace(*db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    const KvDbObjectId demolished =
        testkit::appendToModelSpace(*db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0)));
    testkit::RefurbishDouble refurbish;
    refurbish.states[existing] = 1;
    refurbish.states[demolished] = 0;
    refurbish.reused.insert(demolished);
    refurbish.labels.prefixFirst[0] = true; // existing: prefix
    refurbish.labels.prefix[0] = L"B-";
    refurbish.labels.suffix[0] = L"-unused";
    refurbish.labels.prefix[1] = L"unused-";
    refurbish.labels.suffix[1] = L" (A)";
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    std::unique_ptr<QzAttrNode> tree(
        node(L"_Openings", _variant_t(L""),
             {node(L"_Story", _variant_t(L"EG"), {opening(0, 0, existing), opening(0, 0, demolished)})}));
    output->writeOpeningSheet(tree.get(), switches({L"_Story", L"_Shape", L"_Number", L"_RefurbishState"}));
    const Sheet s(*output, 8007);
    const std::wstring rectangle = uiText(8194).GetString();
    const std::wstring mark = JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 8252).GetString();
    EXPECT_TRUE(s.has(L"_RefurbishState")) << "with the service the column is there";
    EXPECT_EQ(s(0, L"_Shape"), L"B-" + rectangle) << "the first opening opens its group whatever its decoration";
    EXPECT_EQ(s(1, L"_Shape"), std::wstring(uiText(8170).GetString()));
    EXPECT_EQ(s(2, L"_Shape"), rectangle + L" (A)" + mark);
}

TEST_F(SheetWritersTest, RailingStoryTotalsAreComplexButTheLast) {
    auto railing = [](const wchar_t* style) {
        return node(L"_Style", _variant_t(style), {leaf(L"_Number", _variant_t(1L)), leaf(L"_Area", _variant_t(2.0))});
    };
    std::unique_ptr<QzAttrNode> tree(
        node(L"_Railings", _variant_t(L""),
             {node(L"_Story", _variant_t(L"EG"), {railing(L"G")}), node(L"_Story", _variant_t(L"OG"), {railing(L"G")}),
              node(L"_Story", _variant_t(L"DG"), {railing(L"G")})}));
    output->writeRailingSheet(tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_Area"}));
    const Sheet s(*output, 8020);
    // per story: railing, style total, story total; then the sheet total
    ASSERT_EQ(s.rows.size(), 10u);
    EXPECT_EQ(s(1, L"_Style"), std::wstring(uiText(8275).GetString()));
    for (size_t i : {2u, 5u}) {
        EXPECT_TRUE(s.rows[i].framed) << i;
        EXPECT_FALSE(s.rows[i].bold) << "a plain complex row " << i;
    }
    EXPECT_TRUE(s.rows[8].framed && s.rows[8].bold) << "the last story total is a footnote row";
    EXPECT_TRUE(s.rows[9].framed) << "the railing sheet's total is framed";
    EXPECT_EQ(s(9, L"_Number"), L"3");
    EXPECT_EQ(s(9, L"_Area"), dec(L"6"));
}

// Each roof form is named as the form it is, the hip roof of the sample house (code 9) among
// them: the row label of a roof and of its group is the form's name, never another form's.
TEST_F(SheetWritersTest, EachRoofFormIsNamedAsTheFormItIs) {
    const struct {
        short code;
        const wchar_t* name;
    } forms[] = {{1, L"Mansarddach"}, {2, L"Flachdach"},  {3, L"Satteldach"},
                 {4, L"Walmdach"},    {5, L"Pultdach"},   {8, L"Einseitig geneigtes Dach"},
                 {9, L"Walmdach"},    {10, L"Gaubendach"}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.code);
        std::unique_ptr<QzAttrNode> tree(
            node(L"_Roofs", _variant_t(L""),
                 {node(L"_Shape", _variant_t(f.code),
                       {node(L"_SubArea", _variant_t(L"F"), {leaf(L"_ExteriorSurface", _variant_t(20.0))})})}));
        output->writeRoofSheet(tree.get(), switches({L"_Shape", L"_ExteriorSurface"}));
        const Sheet s(*output, 8015);
        ASSERT_GE(s.rows.size(), 1u);
        EXPECT_EQ(s(0, L"_Shape"), f.name);
        for (const wchar_t* other : {L"Tonnendach", L"Mansarddach"})
            if (std::wstring(f.name) != other) {
                for (size_t r = 0; r < s.rows.size(); ++r) EXPECT_NE(s(r, L"_Shape"), other) << r;
            }
    }
}

TEST_F(SheetWritersTest, RoofsShowGeometryInTheirFirstSubAreaAndNoEdgesForShapes6And10) {
    auto roof = [](short shape, std::initializer_list<QzAttrLeaf*> subAreas) {
        auto* n = node(L"_Shape", _variant_t(shape), {leaf(L"_WPTotalPerEnt", _variant_t(10.0))});
        for (QzAttrLeaf* sa : subAreas) n->addChild(sa);
        return n;
    };
    auto sa = [](bool subtract, double eave, double angle, double surface) {
        return node(L"_SubArea", _variant_t(L"F"),
                    {leaf(L"_Operator", _variant_t(subtract)), leaf(L"_Angle", _variant_t(angle)),
                     leaf(L"_EaveLength", _variant_t(eave)), leaf(L"_Extension", _variant_t(0.5)),
                     leaf(L"_ExteriorSurface", _variant_t(surface))});
    };
    std::unique_ptr<QzAttrNode> tree(node(
        L"_Roofs", _variant_t(L""),
        {roof(6, {sa(false, 4.0, 30.0, 20.0)}), roof(2, {sa(false, 10.0, 45.0, 50.0), sa(true, 3.0, 45.0, 5.0)})}));
    output->writeRoofSheet(tree.get(), switches({L"_Shape", L"_Operator", L"_Angle", L"_Extension", L"_EaveLength",
                                                 L"_ExteriorSurface", L"_WPTotalPerEnt"}));
    const Sheet s(*output, 8015);
    // roof 2 + its first sub-area, the second, group total, roof 6, group total, all shapes
    ASSERT_EQ(s.rows.size(), 6u);
    EXPECT_EQ(s(0, L"_Shape"), L"Flachdach") << "sorted by shape code";
    EXPECT_TRUE(s.rows[0].framed);
    EXPECT_EQ(s(0, L"_EaveLength"), dec(L"10"));
    EXPECT_EQ(s(1, L"_Operator"), L"-");
    EXPECT_EQ(s(1, L"_ExteriorSurface"), dec(L"-5"));
    for (const wchar_t* key : {L"_Angle", L"_Extension", L"_EaveLength"}) EXPECT_EQ(s(1, key), L"---") << key;
    EXPECT_EQ(s(2, L"_Shape"), std::wstring(uiText(8173).GetString()));
    EXPECT_EQ(s(2, L"_EaveLength"), dec(L"10"));
    EXPECT_EQ(s(2, L"_ExteriorSurface"), dec(L"45"));
    EXPECT_EQ(s(3, L"_EaveLength"), L"---");
    EXPECT_EQ(s(3, L"_Extension"), L"---");
    EXPECT_EQ(s(3, L"_Angle"), dec(L"30"));
    EXPECT_EQ(s(4, L"_EaveLength"), L"") << "a group of shape 6 has no edge-length cells";
    EXPECT_EQ(s(5, L"_Shape"), std::wstring(uiText(8174).GetString()));
    EXPECT_TRUE(s.rows[5].framed);
    EXPECT_EQ(s(5, L"_EaveLength"), dec(L"10"));
    EXPECT_EQ(s(5, L"_ExteriorSurface"), dec(L"65"));
    EXPECT_EQ(s(5, L"_WPTotalPerEnt"), dec(L"20"));
}

} // namespace
