// The building-part sheet writers of walls, windows, window assemblies, slabs,
// roof slabs, stairs and solids: their rows, signs, VOB rules and totals as the
// report tables flush them.
#include <memory>
#include <string>
#include <vector>

#include "BuildingPartTestSupport.h"
#include "kvbase/WinPath.h"

namespace {

using namespace bpqtest;

// The flushed rows of one sheet, read by column key.
class Sheet {
public:
    Sheet(JnUiBPQOutput& output, unsigned sheetId, long long bodyFrom = 3) {
        JnUiSheetEntry filled;
        filled.filled = true;
        mTable = output.sheetTable(uiText(sheetId), filled);
        RecordingSink sink;
        sink.bodyFrom = bodyFrom;
        mTable->flush(sink);
        rows = sink.body();
    }
    std::wstring operator()(size_t row, const wchar_t* key) const {
        const long long x = mTable->getColumnPosition(key) + 1;
        const auto& texts = rows.at(row).texts;
        return texts.count(x) ? texts.at(x) : L"";
    }
    bool has(const wchar_t* key) const { return mTable->getColumnPosition(key) >= 0; }
    // The first row whose cell under `key` reads `text`, or rows.size().
    size_t find(const wchar_t* key, const std::wstring& text) const {
        for (size_t i = 0; i < rows.size(); ++i)
            if ((*this)(i, key) == text) return i;
        return rows.size();
    }
    std::vector<RecordingSink::Written> rows;

private:
    QzUiTTable* mTable = nullptr;
};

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
        {node(L"_Story", _variant_t(L"EG"),
              {node(L"_Style", _variant_t(L"AW"),
                    {leaf(L"_Number", _variant_t(1L)),
                     node(L"_Ply", _variant_t(L"Putz"),
                          {wallSubArea(L"A", {leaf(L"_PlyIndex", _variant_t(short(0))), leaf(L"_Operator", _variant_t(false)),
                                              leaf(L"_VOBArea", _variant_t(true)), leaf(L"_Area", _variant_t(12.0)),
                                              leaf(L"_Material", _variant_t(L"Kalk")),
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
    output->writeWallSheet(tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_Ply", L"_Material", L"_SubArea",
                                                 L"_Operator", L"_Area", L"_VOBArea", L"_WPTotalPerPlies",
                                                 L"_WPTotalPerEnt", L"_TotalPriceCumulated"}));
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
    EXPECT_EQ(s(3, L"_Ply"), daemmung);
    EXPECT_EQ(s(4, L"_Area"), dec(L"5")) << "shown, though the ply's first area of 0 stops its counting";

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

TEST_F(SheetWritersTest, SlabSubAreasSignVobAndUnmeasuredParts) {
    auto sa = [](const wchar_t* name, std::initializer_list<QzAttrLeaf*> leaves) { return wallSubArea(name, leaves); };
    std::unique_ptr<QzAttrNode> tree(node(
        L"_Slabs", _variant_t(L""),
        {node(L"_Story", _variant_t(L"EG"),
              {node(L"_Style", _variant_t(L"Decke"),
                    {leaf(L"_Description", _variant_t(L"")),
                     node(L"_Ply", _variant_t(L"Beton"),
                          {sa(L"SA1", {leaf(L"_PlyIndex", _variant_t(short(0))), leaf(L"_Material", _variant_t(L"C25")),
                                       leaf(L"_ID", _variant_t(L"1")), leaf(L"_Operator", _variant_t(false)),
                                       leaf(L"_Thickness", _variant_t(0.2)), leaf(L"_VOBSurface", _variant_t(true)),
                                       leaf(L"_Surface", _variant_t(20.0)), leaf(L"_VOBVolume", _variant_t(true)),
                                       leaf(L"_Volume", _variant_t(4.0)), leaf(L"_SideArea", _variant_t(3.6)),
                                       leaf(L"_Circumference", _variant_t(18.0)),
                                       leaf(L"_WPTotalPerPlies", _variant_t(50.0))}),
                           sa(L"SA2", {leaf(L"_ID", _variant_t(L"2")), leaf(L"_Operator", _variant_t(true)),
                                       leaf(L"_VOBSurface", _variant_t(true)), leaf(L"_Surface", _variant_t(2.5)),
                                       leaf(L"_VOBVolume", _variant_t(false)), leaf(L"_Volume", _variant_t(0.5)),
                                       leaf(L"_SideArea", _variant_t(1.2)), leaf(L"_Circumference", _variant_t(6.0))}),
                           sa(L"SA3", {leaf(L"_ID", _variant_t(L"")), leaf(L"_Thickness", _variant_t(0.2)),
                                       leaf(L"_SideArea", _variant_t(9.0)), leaf(L"_Circumference", _variant_t(9.0))})}),
                     leaf(L"_Number", _variant_t(1L))})})}));
    output->writeSlabSheet(tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_Ply", L"_Material", L"_SubArea",
                                                 L"_Operator", L"_Thickness", L"_Surface", L"_VOBSurface", L"_Volume",
                                                 L"_VOBVolume", L"_SideArea", L"_Circumference", L"_WPTotalPerPlies",
                                                 L"_TotalPriceCumulated"}));
    const Sheet s(*output, 8013);
    const std::wstring yes = uiText(8192).GetString(), no = uiText(8193).GetString();
    EXPECT_EQ(s(0, L"_Ply"), ply(1, L"Beton"));
    EXPECT_EQ(s(0, L"_Material"), L"C25");
    EXPECT_EQ(s(1, L"_Material"), L"") << "the material stands on the ply row only";
    EXPECT_EQ(s(1, L"_Operator"), L"-");
    EXPECT_EQ(s(1, L"_Surface"), dec(L"-2.5"));
    EXPECT_EQ(s(1, L"_VOBSurface"), yes);
    EXPECT_EQ(s(1, L"_Volume"), dec(L"-0.5"));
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

TEST_F(SheetWritersTest, RoofSlabPricesCountOnlyForMeasuredSubAreas) {
    std::unique_ptr<QzAttrNode> tree(node(
        L"_RoofSlabs", _variant_t(L""),
        {node(L"_Story", _variant_t(L"DG"),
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
    output->writeRoofSlabSheet(tree.get(), switches({L"_Story", L"_Style", L"_Angle", L"_Ply", L"_SubArea", L"_Thickness",
                                                     L"_Surface", L"_SideArea", L"_Circumference", L"_WPTotalPerPlies",
                                                     L"_WPTotalPerEnt", L"_TotalPriceCumulated"}));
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
    const std::wstring putz = L"Putz|" + std::wstring(JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 1024).GetString());
    std::unique_ptr<QzAttrNode> tree(node(
        L"_Windows", _variant_t(L""),
        {node(L"_Story", _variant_t(L"EG"),
              {node(L"_Style", _variant_t(L"F2"),
                    {leaf(L"_Sketch", _variant_t(400L)), leaf(L"_Number", _variant_t(3L)), leaf(L"_Area", _variant_t(4.5)),
                     leaf(L"_Circumference", _variant_t(15.0)), leaf(L"_WPTotalPerEnt", _variant_t(30.0)),
                     leaf(putz.c_str(), _variant_t(30.0)),
                     node(L"_PropertySets", _variant_t(L"Putz"),
                          {leaf(JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 1024), _variant_t(L"1"))})}),
               node(L"_Style", _variant_t(L"F1"),
                    {leaf(L"_Sketch", _variant_t(401L)), leaf(L"_Number", _variant_t(1L)), leaf(L"_Area", _variant_t(1.2)),
                     leaf(L"_Circumference", _variant_t(4.4))})})}));
    output->writeWindowSheet(tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_Sketch", L"_Area",
                                                   L"_Circumference", L"_WPTotalPerEnt"}),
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
        return node(L"_Style", _variant_t(style), {leaf(L"_Type", _variant_t(shape)), leaf(L"_Number", _variant_t(1L)),
                                                   leaf(L"_Rise", _variant_t(0.5)), leaf(L"_Volume", _variant_t(2.0))});
    };
    std::unique_ptr<QzAttrNode> solids(node(L"_Solids", _variant_t(L""),
                                            {node(L"_Story", _variant_t(L"EG"),
                                                  {solid(L"K3", 3), solid(L"K14", 14), solid(L"", 15)})}));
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

} // namespace
