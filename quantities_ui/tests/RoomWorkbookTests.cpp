// The room workbook: the detail sheets' material walk and totals, the room
// records they leave, the summary built from them, and the template part.
#include <memory>
#include <string>
#include <vector>

#include "BuildingPartTestSupport.h"
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"
#include "ZevaQuantitiesUi/JnUiRoomOutput.h"
#include "testkit/Workbooks.h"

namespace {

using namespace bpqtest;

// One room group with its rooms; each room its number and items.
QzAttrNode* group(const wchar_t* name, const wchar_t* number, std::initializer_list<QzAttrLeaf*> rooms) {
    QzAttrNode* g = node(L"_RoomGroup", _variant_t(name), {leaf(L"_RoomGroupNumber", _variant_t(number))});
    for (QzAttrLeaf* r : rooms) g->addChild(r);
    return g;
}
QzAttrNode* room(const wchar_t* name, const wchar_t* number, std::initializer_list<QzAttrLeaf*> items,
                 int idNumber = 0) {
    QzAttrNode* r = new QzAttrNode();
    KvDbObjectId id;
    if (idNumber != 0) id = KvDbObjectId::fromOldId(idNumber);
    r->set(L"_Room", _variant_t(name), QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()));
    if (number != nullptr) r->addChild(leaf(L"_RoomNumber", _variant_t(number)));
    for (QzAttrLeaf* i : items) r->addChild(i);
    return r;
}
// A sub-area: material key and material, subtracted, counting, amount key and amount.
QzAttrNode* part(const wchar_t* materialKey, const wchar_t* material, bool subtract, bool counts,
                 const wchar_t* amountKey, double amount, std::initializer_list<QzAttrLeaf*> more = {}) {
    const std::wstring vob = std::wstring(amountKey) == L"_Length" ? L"_VOBLength" : L"_VOBArea";
    QzAttrNode* sa = node(std::wstring(amountKey) == L"_Length" ? L"_SubLength" : L"_SubArea", _variant_t(L"T"),
                          {leaf(materialKey, _variant_t(material)), leaf(L"_Operator", _variant_t(subtract)),
                           leaf(vob.c_str(), _variant_t(counts))});
    for (QzAttrLeaf* l : more) sa->addChild(l);
    sa->addChild(leaf(amountKey, _variant_t(amount)));
    return sa;
}
QzAttrNode* surface(const wchar_t* key, const wchar_t* name, std::initializer_list<QzAttrLeaf*> parts) {
    return node(key, _variant_t(name), parts);
}
std::unique_ptr<QzAttrNode> tree(const wchar_t* rootKey, std::initializer_list<QzAttrLeaf*> groups) {
    return std::unique_ptr<QzAttrNode>(node(rootKey, _variant_t(L""), groups));
}

using Entries = std::map<CString, double>;
Entries entries(const JnUiQntRoomMeasures::Entries& e) { return Entries(e.begin(), e.end()); }

class RoomWorkbookTest : public BuildingPartOutputTest {
protected:
    std::unique_ptr<JnUiRoomOutput> make(bool prices) {
        auto out = std::make_unique<JnUiRoomOutput>(L"", prices);
        out->setPrecisions(2, 2, 3);
        return out;
    }
    // The one living room of the example, on all four surface sheets.
    void livingRoom(JnUiRoomOutput& out) {
        auto walls =
            tree(L"_WallSurfaces", {group(L"Wohnen", L"1",
                                          {room(L"Wohn|zimmer", L"1.01",
                                                {node(L"_Style", _variant_t(L"Wand"),
                                                      {leaf(L"_Number", _variant_t(4L)),
                                                       part(L"_SurfaceMaterial", L"Putz", false, true, L"_Area", 45.0,
                                                            {leaf(L"_InnerReveal", _variant_t(0.0))})})})})});
        auto floors =
            tree(L"_FloorSurfaces",
                 {group(L"Wohnen", L"1",
                        {room(L"Wohn|zimmer", L"1.01",
                              {surface(L"_AreaName", L"Boden",
                                       {part(L"_FloorFinish", L"Parkett", false, true, L"_Area", 20.0)})})})});
        auto ceilings =
            tree(L"_SlabSurfaces",
                 {group(L"Wohnen", L"1",
                        {room(L"Wohn|zimmer", L"1.01",
                              {surface(L"_AreaName", L"Decke",
                                       {part(L"_SlabFinish", L"Anstrich", false, true, L"_Area", 20.0)})})})});
        auto around = tree(
            L"_Circumference",
            {group(L"Wohnen", L"1",
                   {room(L"Wohn|zimmer", L"1.01", {part(L"_Material", L"Sockel", false, true, L"_Length", 18.0)})})});
        out.writeWallSurfaces(walls.get());
        out.writeSlabSurfaces(ceilings.get());
        out.writeFloorSurfaces(floors.get());
        out.writeCircumference(around.get());
    }
};

TEST_F(RoomWorkbookTest, TheLivingRoomThroughAllSheetsAndItsSummary) {
    auto out = make(false);
    livingRoom(*out);
    ASSERT_EQ(out->roomRecords().size(), 1u) << "one record collects what every sheet met";
    const auto& [key, m] = *out->roomRecords().begin();
    EXPECT_EQ(key.roomName, CString(L"Wohn zimmer"));
    EXPECT_EQ(entries(m.wallEntries), (Entries{{L"Putz", 45.0}}));
    EXPECT_EQ(entries(m.floorEntries), (Entries{{L"Parkett", 20.0}}));
    EXPECT_EQ(entries(m.ceilingEntries), (Entries{{L"Anstrich", 20.0}}));
    EXPECT_EQ(entries(m.circumferenceEntries), (Entries{{L"Sockel", 18.0}}));
    EXPECT_EQ(entries(m.thresholdEntries), (Entries{{uiText(8328), 0.0}}));

    const Sheet floor(*out, 8224);
    EXPECT_EQ(floor(0, L"_RoomGroup"), L"Wohnen");
    EXPECT_EQ(floor(1, L"_RoomGroup"), L"Wohn zimmer");
    EXPECT_EQ(floor(1, L"_RoomGroupNumber"), L"1.01");
    const size_t roomTotal = floor.find(L"_AreaName", uiText(8304).GetString());
    ASSERT_LT(roomTotal, floor.rows.size());
    EXPECT_EQ(floor(roomTotal, L"_Area"), dec(L"20"));
    EXPECT_EQ(floor(roomTotal - 1, L"_FloorFinish"), L"Parkett");
    EXPECT_EQ(floor(1, L"_ThresholdArea"), L"---") << "no threshold leaf";
    const Sheet walls(*out, 8223);
    EXPECT_EQ(walls(walls.find(L"_Style", uiText(8301).GetString()), L"_Area"), dec(L"45"));
    EXPECT_EQ(walls(1, L"_RoomID"), L"---");

    out->buildTables();
    const Sheet summary(*out, 8228);
    // group header, room with one sub-row, group block (head + one row), grand block (head + one row)
    ASSERT_EQ(summary.rows.size(), 4u);
    EXPECT_EQ(summary(0, L"_RoomGroup"), L"Wohnen");
    EXPECT_EQ(summary(1, L"_RoomGroup"), L"Wohn zimmer");
    for (size_t row : {1u, 2u, 3u}) {
        EXPECT_EQ(summary(row, L"_WallSurfaces"), L"Putz") << row;
        EXPECT_EQ(summary(row, L"_WallSurfacesVal"), dec(L"45")) << row;
        EXPECT_EQ(summary(row, L"_FloorSurfaces"), L"Parkett") << row;
        EXPECT_EQ(summary(row, L"_FloorSurfacesVal"), dec(L"20")) << row;
        EXPECT_EQ(summary(row, L"_ThresholdArea"), std::wstring(uiText(8328).GetString())) << row;
        EXPECT_EQ(summary(row, L"_Area"), dec(L"0")) << row;
        EXPECT_EQ(summary(row, L"_SlabSurfaces"), L"Anstrich") << row;
        EXPECT_EQ(summary(row, L"_RoomCircumferenceVal"), dec(L"18")) << row;
    }
    EXPECT_EQ(summary(2, L"_RoomGroupNumber"), L"Wohnen") << "the group block bears the group's name";
    EXPECT_EQ(summary(3, L"_RoomGroupNumber"), std::wstring(uiText(8315).GetString()));
    EXPECT_TRUE(summary.rows[3].framed);
}

TEST_F(RoomWorkbookTest, FinishRulesOfTheFloorWallAndCeilingSheets) {
    for (const bool subtract : {true, false}) {
        auto out = make(false);
        auto floors = tree(L"_FloorSurfaces",
                           {group(L"G", L"1",
                                  {room(L"R", L"1",
                                        {surface(L"_AreaName", L"S",
                                                 {part(L"_FloorFinish", L"P", false, true, L"_Area", 20.0,
                                                       {leaf(L"_ThresholdArea", _variant_t(0.3))}),
                                                  part(L"_FloorFinish", L"F", subtract, true, L"_Area", 5.0)})})})});
        out->writeFloorSurfaces(floors.get());
        const JnUiQntRoomMeasures& m = out->roomRecords().begin()->second;
        EXPECT_EQ(entries(m.floorEntries), (Entries{{L"F", 5.0}, {L"P", subtract ? 15.0 : 20.0}})) << subtract;
        EXPECT_EQ(entries(m.thresholdEntries), (Entries{{uiText(8328), 0.3}}));
        const Sheet s(*out, 8224);
        EXPECT_EQ(s(2, L"_Area"), dec(subtract ? L"-5" : L"5")) << "B's own row";
        // The room's floor is the signed sum of its rows: 20 - 5 = 15, or 20 + 5 = 25.
        EXPECT_EQ(s(s.find(L"_AreaName", uiText(8304).GetString()), L"_Area"), dec(subtract ? L"15" : L"25"));
    }
    {
        auto out = make(false);
        auto walls =
            tree(L"_WallSurfaces", {group(L"G", L"1",
                                          {room(L"R", L"1",
                                                {node(L"_Style", _variant_t(L"W"),
                                                      {part(L"_SurfaceMaterial", L"P", false, true, L"_Area", 12.0),
                                                       part(L"_SurfaceMaterial", L"Q", true, true, L"_Area", 2.0),
                                                       part(L"_SurfaceMaterial", L"X,Y", false, true, L"_Area", 1.0),
                                                       part(L"_SurfaceMaterial", L"Z,", false, true, L"_Area", 1.0),
                                                       part(L"_SurfaceMaterial", L",V", false, true, L"_Area", 1.0),
                                                       part(L"_SurfaceMaterial", L"N", false, false, L"_Area", 7.0),
                                                       node(L"_SubArea", _variant_t(L"_WindowSurfaces"),
                                                            {leaf(L"_Area", _variant_t(3.5))})})})})});
        out->writeWallSurfaces(walls.get());
        const JnUiQntRoomMeasures& m = out->roomRecords().begin()->second;
        EXPECT_EQ(entries(m.wallEntries), (Entries{{L"", 1.0},
                                                   {L"N", 0.0},
                                                   {L"P", 10.0},
                                                   {L"Q", 2.0},
                                                   {L"V", 1.0},
                                                   {L"X", 1.0},
                                                   {L"Y", 1.0},
                                                   {L"Z", 1.0}}))
            << "whole areas per material of a list, a non-counting material at 0";
        EXPECT_DOUBLE_EQ(m.windowSurfaces, 3.5);
        const Sheet s(*out, 8223);
        // The room's walls are the signed sum of the counted rows, as the room XML and the bills
        // state them: 12 - 2 + 1 + 1 + 1 = 13 (N does not count).
        EXPECT_EQ(s(s.find(L"_Style", uiText(8301).GetString()), L"_Area"), dec(L"13"));
        EXPECT_EQ(s.find(L"_SubArea", L"_WindowSurfaces"), s.rows.size()) << "no row for the windows";
        EXPECT_NE(s.find(L"_VOBArea", uiText(8193).GetString()), s.rows.size());
        out->buildTables();
        EXPECT_EQ(out->roomRecords().begin()->second.wallEntries.count(uiText(8324)), 1u);
    }
    {
        // Two windows of 1.25 x 2.10 = 2.625 each: the walls sheet shows each as 2.63 at two
        // decimals, so the summary states 2.63 + 2.63 = 5.26, not the raw 5.25.
        auto out = make(false);
        auto window = [] {
            return node(L"_SubArea", _variant_t(L"_WindowSurfaces"), {leaf(L"_Area", _variant_t(2.625))});
        };
        auto walls =
            tree(L"_WallSurfaces", {group(L"G", L"1",
                                          {room(L"R", L"1",
                                                {node(L"_Style", _variant_t(L"W"),
                                                      {part(L"_SurfaceMaterial", L"P", false, true, L"_Area", 12.0),
                                                       window(), window()})})})});
        out->writeWallSurfaces(walls.get());
        EXPECT_DOUBLE_EQ(out->roomRecords().begin()->second.windowSurfaces, 5.26);
    }
    {
        auto out = make(false);
        auto ceilings =
            tree(L"_SlabSurfaces", {group(L"G", L"1",
                                          {room(L"R", L"1",
                                                {surface(L"_AreaName", L"D",
                                                         {part(L"_SlabFinish", L"A", false, true, L"_Area", 20.0),
                                                          part(L"_SlabFinish", L"B", true, true, L"_Area", 4.0)})})})});
        out->writeSlabSurfaces(ceilings.get());
        const JnUiQntRoomMeasures& m = out->roomRecords().begin()->second;
        EXPECT_EQ(entries(m.ceilingEntries), (Entries{{L"A", 16.0}, {L"B", 4.0}}));
        const Sheet s(*out, 8225);
        // The room's ceiling is the signed sum of its rows: 20 - 4 = 16.
        EXPECT_EQ(s(s.find(L"_AreaName", uiText(8307).GetString()), L"_Area"), dec(L"16"));
    }
}

// A piece on a wall of the finish P (12): deducted or added, of another finish, of none (empty)
// or left at the name that stands for none. By hand, (finishes, the room's walls):
//   Q deducted 1.5:        P 12 - 1.5 = 10.5, Q 1.5;  walls 12 - 1.5 = 10.5
//   Q added 1.5:           P 12, Q 1.5;               walls 12 + 1.5 = 13.5
//   none deducted 1.5:     P 10.5, no row of its own; walls 10.5
//   none added 1.5:        P 12, no row of its own;   walls 13.5
// A wall whose own finish is that name keeps it as its finish: it leads, 12 - 1.5 = 10.5.
TEST_F(RoomWorkbookTest, APieceOfAnotherFinishOrOfNoneOnAWall) {
    const std::wstring none = JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 5044).GetString();
    const struct {
        std::wstring wall, piece;
        bool subtract;
        Entries finishes;
        const wchar_t* walls;
    } cases[] = {
        {L"P", L"Q", true, {{L"P", 10.5}, {L"Q", 1.5}}, L"10.5"},
        {L"P", L"Q", false, {{L"P", 12.0}, {L"Q", 1.5}}, L"13.5"},
        {L"P", L"", true, {{L"P", 10.5}}, L"10.5"},
        {L"P", none, true, {{L"P", 10.5}}, L"10.5"},
        {L"P", none, false, {{L"P", 12.0}}, L"13.5"},
        {none, none, true, {{none.c_str(), 10.5}}, L"10.5"},
    };
    for (const auto& c : cases) {
        const std::string what = "piece " + std::to_string(&c - cases);
        auto out = make(false);
        auto walls = tree(
            L"_WallSurfaces",
            {group(L"G", L"1",
                   {room(L"R", L"1",
                         {node(L"_Style", _variant_t(L"W"),
                               {part(L"_SurfaceMaterial", c.wall.c_str(), false, true, L"_Area", 12.0),
                                part(L"_SurfaceMaterial", c.piece.c_str(), c.subtract, true, L"_Area", 1.5)})})})});
        out->writeWallSurfaces(walls.get());
        EXPECT_EQ(entries(out->roomRecords().begin()->second.wallEntries), c.finishes) << what;
        const Sheet s(*out, 8223);
        EXPECT_EQ(s(s.find(L"_Style", uiText(8301).GetString()), L"_Area"), dec(c.walls)) << what;
    }
}

// The same pieces on a floor, a ceiling and a perimeter of the finish P (12, a length on the
// perimeter), each deducted (the case a hand piece gives) or added. By hand, (finishes, room sum):
//   Q deducted 1.5:     P 12 - 1.5 = 10.5, Q 1.5;  room 12 - 1.5 = 10.5
//   Q added 1.5:        P 12, Q 1.5;               room 12 + 1.5 = 13.5
//   none deducted 1.5:  P 10.5, no row of its own; room 10.5
//   none added 1.5:     P 12, no row of its own;   room 13.5
// (A piece left at the name for none stood as its own finish of 1.5 and the room at 12.)
TEST_F(RoomWorkbookTest, APieceOfAnotherFinishOrOfNoneOnAFloorCeilingOrPerimeter) {
    const std::wstring none = JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 5044).GetString();
    const struct {
        std::wstring piece;
        bool subtract;
        Entries finishes;
        const wchar_t* room;
    } cases[] = {
        {L"Q", true, {{L"P", 10.5}, {L"Q", 1.5}}, L"10.5"},
        {L"Q", false, {{L"P", 12.0}, {L"Q", 1.5}}, L"13.5"},
        {none, true, {{L"P", 10.5}}, L"10.5"},
        {none, false, {{L"P", 12.0}}, L"13.5"},
    };
    for (const auto& c : cases) {
        const std::string what = "piece " + std::to_string(&c - cases);
        auto out = make(false);
        const wchar_t* piece = c.piece.c_str();
        auto floors = tree(L"_FloorSurfaces",
                           {group(L"G", L"1",
                                  {room(L"R", L"1",
                                        {surface(L"_AreaName", L"S",
                                                 {part(L"_FloorFinish", L"P", false, true, L"_Area", 12.0),
                                                  part(L"_FloorFinish", piece, c.subtract, true, L"_Area", 1.5)})})})});
        auto ceilings =
            tree(L"_SlabSurfaces",
                 {group(L"G", L"1",
                        {room(L"R", L"1",
                              {surface(L"_AreaName", L"D",
                                       {part(L"_SlabFinish", L"P", false, true, L"_Area", 12.0),
                                        part(L"_SlabFinish", piece, c.subtract, true, L"_Area", 1.5)})})})});
        auto around =
            tree(L"_Circumference", {group(L"G", L"1",
                                           {room(L"R", L"1",
                                                 {part(L"_Material", L"P", false, true, L"_Length", 12.0),
                                                  part(L"_Material", piece, c.subtract, true, L"_Length", 1.5)})})});
        out->writeFloorSurfaces(floors.get());
        out->writeSlabSurfaces(ceilings.get());
        out->writeCircumference(around.get());
        const JnUiQntRoomMeasures& m = out->roomRecords().begin()->second;
        EXPECT_EQ(entries(m.floorEntries), c.finishes) << what;
        EXPECT_EQ(entries(m.ceilingEntries), c.finishes) << what;
        EXPECT_EQ(entries(m.circumferenceEntries), c.finishes) << what;
        const Sheet f(*out, 8224), d(*out, 8225), u(*out, 8226);
        EXPECT_EQ(f(f.find(L"_AreaName", uiText(8304).GetString()), L"_Area"), dec(c.room)) << what << " floor";
        EXPECT_EQ(d(d.find(L"_AreaName", uiText(8307).GetString()), L"_Area"), dec(c.room)) << what << " ceiling";
        EXPECT_EQ(u(u.find(L"_Number", uiText(8310).GetString()), L"_Length"), dec(c.room)) << what << " perimeter";
    }
}

// Every printed sum is the sum of the printed amounts above it: each amount is held as its
// column shows it (two decimals, half away from zero) and the sums add those. Ceilings of two
// rooms, derived by hand:
//   room 1: 1.004 + 1.004          -> 1.00 + 1.00        = 2.00 (unrounded 2.008 would print 2.01)
//   room 2: 1.006 + 1.006 - 0.125  -> 1.01 + 1.01 - 0.13 = 1.89 (2.675 - 0.125 = 1.887; 0.125 is a
//           half and goes away from zero)
//   group and sheet: 2.00 + 1.89 = 3.89 (unrounded 3.895 would print 3.90)
// The perimeter sheet rounds its lengths alike: 10.005 + 7.994 -> 10.01 + 7.99 = 18.00 (17.999
// unrounded), and the summary takes the rounded room sums: 2.00, 1.89 and 3.89.
TEST_F(RoomWorkbookTest, APrintedSumIsTheSumOfItsPrintedParts) {
    auto out = make(false);
    auto ceilings =
        tree(L"_SlabSurfaces", {group(L"G", L"1",
                                      {room(L"R1", L"1.01",
                                            {surface(L"_AreaName", L"D",
                                                     {part(L"_SlabFinish", L"A", false, true, L"_Area", 1.004),
                                                      part(L"_SlabFinish", L"A", false, true, L"_Area", 1.004)})}),
                                       room(L"R2", L"1.02",
                                            {surface(L"_AreaName", L"D",
                                                     {part(L"_SlabFinish", L"A", false, true, L"_Area", 1.006),
                                                      part(L"_SlabFinish", L"A", false, true, L"_Area", 1.006),
                                                      part(L"_SlabFinish", L"A", true, true, L"_Area", 0.125)})})})});
    auto around = tree(L"_Circumference", {group(L"G", L"1",
                                                 {room(L"R1", L"1.01",
                                                       {part(L"_Material", L"S", false, true, L"_Length", 10.005),
                                                        part(L"_Material", L"S", false, true, L"_Length", 7.994)})})});
    out->writeSlabSurfaces(ceilings.get());
    out->writeCircumference(around.get());

    const Sheet s(*out, 8225);
    std::vector<std::wstring> parts, roomSums, groupSums, sheetSums;
    for (size_t row = 0; row < s.rows.size(); ++row) {
        const std::wstring label = s(row, L"_AreaName");
        if (s(row, L"_SubArea") == L"T") parts.push_back(s(row, L"_Area"));
        if (label == uiText(8307).GetString()) roomSums.push_back(s(row, L"_Area"));
        if (label == uiText(8308).GetString()) groupSums.push_back(s(row, L"_Area"));
        if (label == uiText(8309).GetString()) sheetSums.push_back(s(row, L"_Area"));
    }
    EXPECT_EQ(parts, (std::vector<std::wstring>{dec(L"1"), dec(L"1"), dec(L"1.01"), dec(L"1.01"), dec(L"-0.13")}));
    EXPECT_EQ(roomSums, (std::vector<std::wstring>{dec(L"2"), dec(L"1.89")}));
    EXPECT_EQ(groupSums, (std::vector<std::wstring>{dec(L"3.89")}));
    EXPECT_EQ(sheetSums, (std::vector<std::wstring>{dec(L"3.89")}));

    const Sheet c(*out, 8226);
    EXPECT_EQ(c(c.find(L"_Number", uiText(8310).GetString()), L"_Length"), dec(L"18"));
    EXPECT_NE(c.find(L"_Length", dec(L"10.01")), c.rows.size());
    EXPECT_NE(c.find(L"_Length", dec(L"7.99")), c.rows.size());

    out->buildTables();
    const Sheet summary(*out, 8228);
    std::vector<std::wstring> ceilingSums;
    for (size_t row = 0; row < summary.rows.size(); ++row)
        if (!summary(row, L"_SlabSurfacesVal").empty()) ceilingSums.push_back(summary(row, L"_SlabSurfacesVal"));
    EXPECT_EQ(ceilingSums, (std::vector<std::wstring>{dec(L"2"), dec(L"1.89"), dec(L"3.89"), dec(L"3.89")}));
}

TEST_F(RoomWorkbookTest, SummaryRowsOrderAndCaptions) {
    for (const bool prices : {false, true}) {
        auto out = make(prices);
        auto walls = tree(L"_WallSurfaces",
                          {group(L"G", L"1",
                                 {room(L"R", L"9",
                                       {node(L"_Style", _variant_t(L"W"),
                                             {part(L"_SurfaceMaterial", L"P", false, true, L"_Area", 1.0),
                                              part(L"_SurfaceMaterial", L"Q", false, true, L"_Area", 1.0),
                                              leaf(L"_TotalPriceCumulated", _variant_t(7.0))})}),
                                  room(L"S", L"10",
                                       {node(L"_Style", _variant_t(L"W"),
                                             {part(L"_SurfaceMaterial", L"P", false, true, L"_Area", 1.0)})})})});
        auto floors = tree(
            L"_FloorSurfaces",
            {group(L"G", L"1",
                   {room(L"R", L"9",
                         {surface(L"_AreaName", L"B", {part(L"_FloorFinish", L"F", false, true, L"_Area", 2.0)})})})});
        out->writeWallSurfaces(walls.get());
        out->writeFloorSurfaces(floors.get());
        out->buildTables();
        const Sheet s(*out, 8228);
        const unsigned captions[3] = {prices ? 8299u : 8246u, prices ? 8329u : 8247u, prices ? 8327u : 8248u};
        EXPECT_EQ(s.has(L"_WallSurfacesVal"), true);
        JnUiSheetEntry filled;
        filled.filled = true;
        QzUiTTable* table = out->sheetTable(uiText(8228), filled);
        EXPECT_EQ(table->getColumn(L"_WallSurfacesVal")->getLabelLook(), uiText(captions[0]));
        EXPECT_EQ(table->getColumn(L"_RoomCircumferenceVal")->getLabelLook(), uiText(captions[1]));
        EXPECT_EQ(table->getColumn(L"_FurnishingObjectsVal")->getLabelLook(), uiText(captions[2]));
        // "10" comes before "9": S is the first room.
        ASSERT_GE(s.rows.size(), 3u);
        EXPECT_EQ(s(1, L"_RoomGroup"), L"S");
        const size_t r = s.find(L"_RoomGroup", L"R");
        ASSERT_LT(r, s.rows.size());
        EXPECT_EQ(s(r, L"_WallSurfaces"), L"P");
        EXPECT_EQ(s(r + 1, L"_WallSurfaces"), L"Q");
        EXPECT_EQ(s(r, L"_FloorSurfaces"), L"F");
        if (prices) {
            EXPECT_EQ(s(r + 2, L"_WallSurfaces"), std::wstring(uiText(8298).GetString()))
                << "the price on the last row";
            EXPECT_EQ(s(r + 2, L"_WallSurfacesVal"), dec(L"7"));
            EXPECT_EQ(s(r + 1, L"_FloorSurfaces"), L"") << "the floor price sits on the last row too";
            EXPECT_EQ(s(r + 2, L"_FloorSurfaces"), std::wstring(uiText(8298).GetString()));
        } else {
            EXPECT_EQ(s(r + 2, L"_RoomGroup"), L"") << "no third sub-row without prices";
        }
    }
    // Rooms without numbers in one group: two records ordered by identity.
    auto out = make(false);
    auto walls = tree(
        L"_WallSurfaces",
        {group(L"G", L"1",
               {room(L"B", nullptr,
                     {node(L"_Style", _variant_t(L"W"), {part(L"_SurfaceMaterial", L"P", false, true, L"_Area", 1.0)})},
                     2),
                room(L"A", nullptr,
                     {node(L"_Style", _variant_t(L"W"), {part(L"_SurfaceMaterial", L"P", false, true, L"_Area", 1.0)})},
                     1)})});
    out->writeWallSurfaces(walls.get());
    ASSERT_EQ(out->roomRecords().size(), 2u);
    EXPECT_EQ(out->roomRecords().begin()->first.roomName, CString(L"A"));
}

// A price sum adds the prices as the written workbook shows them (two decimals, half away from
// zero). Every priced wall surface and object costs 10/3, shown 3.33. Walls: room 1.01 has
// two wall styles, room 1.02 one, so the rooms' sums are 6.66 (unrounded 6.666... showed 6.67)
// and 3.33, the group's and the sheet's 9.99 (unrounded 10.00). Furnishing: room 1.01 holds a
// chair and a table, 1.02 a chair: rooms 6.66 and 3.33, the group's and the sheet's chairs
// 6.66 and table 3.33, their sums 9.99. The sheets are written and their cells read back.
TEST_F(RoomWorkbookTest, APriceSumAddsThePricesAsShown) {
    auto out = make(true);
    const double price = 10.0 / 3;
    auto style = [&](const wchar_t* name) {
        return node(L"_Style", _variant_t(name),
                    {part(L"_SurfaceMaterial", L"Putz", false, true, L"_Area", 1.0),
                     leaf(L"_TotalPriceCumulated", _variant_t(price))});
    };
    auto walls = tree(
        L"_WallSurfaces",
        {group(L"G", L"1", {room(L"A", L"1.01", {style(L"W1"), style(L"W2")}), room(L"B", L"1.02", {style(L"W1")})})});
    out->writeWallSurfaces(walls.get());
    auto object = [&](const wchar_t* name) {
        return node(L"_Name", _variant_t(name),
                    {leaf(L"_Number", _variant_t(1L)), leaf(L"_TotalPriceCumulated", _variant_t(price))});
    };
    auto furnishing = tree(L"_FurnishingObjects", {group(L"G", L"1",
                                                         {room(L"A", L"1.01", {object(L"Stuhl"), object(L"Tisch")}),
                                                          room(L"B", L"1.02", {object(L"Stuhl")})})});
    out->writeFurnishingObjects(furnishing.get());
    JnUiSheetEntry filled;
    filled.filled = true;
    auto prices = [&](unsigned sheetId) {
        std::vector<double> figures;
        for (const auto& [y, v] : writtenNumbers(*out->sheetTable(uiText(sheetId), filled), L"_TotalPriceCumulated"))
            figures.push_back(v);
        return figures;
    };
    auto expectFigures = [](const std::vector<double>& got, const std::vector<double>& want, const char* what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " #" << i;
    };
    // Per room its styles and its sum; then the group's and the sheet's sums.
    expectFigures(prices(8223), {3.33, 3.33, 6.66, 3.33, 3.33, 9.99, 9.99}, "walls");
    // Per room its objects and its sum; the group's sum and objects, the sheet's sum and objects.
    expectFigures(prices(8227), {3.33, 3.33, 6.66, 3.33, 3.33, 9.99, 6.66, 3.33, 9.99, 6.66, 3.33}, "furnishing");
    EXPECT_NEAR(out->roomRecords().begin()->second.furnishingEntries.at(uiText(8298)), 6.66, 1e-9)
        << "the summary's room price is the room's sum as shown";
}

TEST_F(RoomWorkbookTest, FurnishingAndCircumference) {
    auto out = make(true);
    auto object = [](const wchar_t* name, long n, double price) {
        return node(L"_Name", _variant_t(name),
                    {leaf(L"_Number", _variant_t(n)), leaf(L"_TotalPriceCumulated", _variant_t(price))});
    };
    auto furnishing =
        tree(L"_FurnishingObjects",
             {group(L"G", L"1", {room(L"R", L"1", {object(L"Stuhl", 2, 10.0), object(L"Stuhl", 3, 5.0)})})});
    out->writeFurnishingObjects(furnishing.get());
    EXPECT_EQ(entries(out->roomRecords().begin()->second.furnishingEntries),
              (Entries{{L"Stuhl", 5.0}, {uiText(8298), 15.0}}));
    const Sheet s(*out, 8227);
    // header, room + Stuhl, Stuhl, room total, group head + sums row, Stuhl, grand head + sums, Stuhl
    ASSERT_EQ(s.rows.size(), 8u);
    EXPECT_EQ(s(1, L"_Name"), L"Stuhl");
    EXPECT_EQ(s(2, L"_Name"), L"Stuhl") << "two rows for two objects of one name";
    EXPECT_EQ(s(3, L"_Name"), std::wstring(uiText(8313).GetString()));
    EXPECT_EQ(s(3, L"_Number"), L"5");
    EXPECT_EQ(s(4, L"_Name"), L"") << "the group sums row has no label";
    EXPECT_EQ(s(4, L"_Number"), L"5");
    EXPECT_EQ(s(5, L"_Name"), L"Stuhl");
    EXPECT_EQ(s(6, L"_Number"), L"5");

    auto around =
        tree(L"_Circumference", {group(L"G", L"1",
                                       {room(L"R", L"1",
                                             {part(L"_Material", L"", false, true, L"_Length", 2.0),
                                              part(L"_Material", L"Sockel", false, true, L"_Length", 10.0),
                                              part(L"_Material", L"Leiste", false, true, L"_Length", 3.0)})})});
    out->writeCircumference(around.get());
    EXPECT_EQ(entries(out->roomRecords().begin()->second.circumferenceEntries),
              (Entries{{L"Leiste", 3.0}, {L"Sockel", 10.0}, {uiText(8298), 0.0}}))
        << "the leading material is the first one given";
    const Sheet c(*out, 8226);
    EXPECT_EQ(c(c.find(L"_Number", uiText(8310).GetString()), L"_Length"), dec(L"15"))
        << "the room's perimeter adds all its counted lengths: 2 + 10 + 3";
}

TEST_F(RoomWorkbookTest, UnfilledSheetsGoAndTheHeaderTakesTheCalculationName) {
    auto out = make(false);
    auto empty = tree(L"_WallSurfaces", {});
    out->writeWallSurfaces(empty.get());
    for (unsigned id : JnUiRoomOutput::sheetTextIds()) EXPECT_FALSE(out->sheets().at(uiText(id)).filled) << id;
    out->buildTables();
    EXPECT_TRUE(out->sheets().at(uiText(8228)).filled) << "the summary is always there";
    EXPECT_FALSE(out->sheets().at(uiText(8223)).filled);

    put(L"A3", JnUiQuantitiesOutput::moduleText(L"ZevaBaseUi", 10801).GetString());
    out->setDocumentTexts(L"Haus.dwg", L"Standard", L"2 Räume", L"Bereich");
    JnUiSheetEntry filled;
    filled.filled = true;
    out->writeTemplateOutput(sheet(), out->sheetTable(uiText(8228), filled));
    EXPECT_TRUE(out->failedSheets().empty());
    const wchar_t* expected[4][2] = {
        {L"C3", L"Haus.dwg"}, {L"C4", L"Standard"}, {L"C5", L"2 Räume"}, {L"C6", L"Bereich"}};
    for (const auto& [ref, text] : expected) EXPECT_EQ(std::wstring(_bstr_t(get(ref, L"Value"))), text) << ref;
}

TEST_F(RoomWorkbookTest, TheRoomTemplateKeepsTheFilledSheets) {
    const CString path = zeva::quantities::applicationParentFolder() +
                         L"\\Projects\\V+U Veredevozuri\\M Raummassen\\Trelvo_Massen_R\u00e4ume.xlt";
    JnUiRoomOutput out(path, true);
    out.setPrecisions(2, 2, 3);
    out.setDocumentTexts(L"Haus.dwg", L"Standard", L"1 Raum", L"Bereich");
    livingRoom(out);
    ASSERT_TRUE(out.writeToWorkbook());
    EXPECT_TRUE(out.failedSheets().empty());
    _variant_t book = call(app(), L"ActiveWorkbook");
    _variant_t sheets = call(book.pdispVal, L"Sheets");
    EXPECT_EQ(long(call(sheets.pdispVal, L"Count")), 5L) << "the furnishing sheet had nothing";
    _variant_t summary = call(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(uiText(8228).GetString())});
    _variant_t c4 = call(summary.pdispVal, L"Range", DISPATCH_PROPERTYGET, {_variant_t(L"C4"), vtMissing});
    EXPECT_EQ(std::wstring(_bstr_t(call(c4.pdispVal, L"Value"))), L"Standard");
    _variant_t c11 = call(summary.pdispVal, L"Range", DISPATCH_PROPERTYGET, {_variant_t(L"C11"), vtMissing});
    EXPECT_EQ(std::wstring(_bstr_t(call(c11.pdispVal, L"Value"))), L"Putz") << "the room's first sub-row";
}

TEST_F(RoomWorkbookTest, BlankFurnishingCellsAndTheIdRule) {
    auto out = make(false);
    auto walls = tree(
        L"_WallSurfaces",
        {group(L"G", L"1",
               {room(L"R", L"1",
                     {node(L"_Style", _variant_t(L"W"),
                           {part(L"_SurfaceMaterial", L"A", false, true, L"_Area", 1.0, {leaf(L"_ID", _variant_t(0L))}),
                            part(L"_SurfaceMaterial", L"B", false, true, L"_Area", 1.0,
                                 {leaf(L"_ID", _variant_t(L"3, 4"))}),
                            part(L"_SurfaceMaterial", L"C", false, true, L"_Area", 1.0, {leaf(L"_ID", _variant_t(7L))}),
                            part(L"_SurfaceMaterial", L"D", false, true, L"_Area", 1.0)})})})});
    auto furnishing = tree(L"_FurnishingObjects",
                           {group(L"G", L"1",
                                  {room(L"R", L"1",
                                        {node(L"_Name", _variant_t(L"Stuhl"), {leaf(L"_Number", _variant_t(1L))}),
                                         node(L"_Name", _variant_t(L"Tisch"), {leaf(L"_Number", _variant_t(1L))})})})});
    out->writeWallSurfaces(walls.get());
    out->writeFurnishingObjects(furnishing.get());
    const Sheet w(*out, 8223);
    EXPECT_EQ(w(1, L"_ID"), L"") << "a single id of 0 shows nothing";
    EXPECT_EQ(w(2, L"_ID"), L"3, 4");
    EXPECT_EQ(w(3, L"_ID"), L"7");
    out->buildTables();
    const Sheet s(*out, 8228);
    // group header, then the room with four sub-rows
    EXPECT_EQ(s(1, L"_FurnishingObjects"), L"Stuhl");
    EXPECT_EQ(s(2, L"_FurnishingObjects"), L"Tisch");
    for (size_t row : {3u, 4u}) {
        EXPECT_EQ(s(row, L"_FurnishingObjects"), L" ") << row;
        EXPECT_EQ(s(row, L"_FurnishingObjectsVal"), L" ") << row;
    }
    EXPECT_EQ(s(4, L"_WallSurfaces"), L"D");
}

} // namespace
