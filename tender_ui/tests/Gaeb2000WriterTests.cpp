// The GAEB 2000 writer: header and frame, positions, building-part sections with outline
// numbers and totals, wall items, catalogue positions and the file's lifecycle.
#include <sstream>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "GaebBillTestSupport.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportUi/JnUiGaeb2000Output.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/WinPath.h"
#include "kvrx/KvRxDictionary.h"
#include "kvwin/files.h"
#include "mfcx/CFile.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelDbWall.h"
#include "testkit/ModelSpace.h"

namespace {

using namespace gaebbilltest;

class Gaeb2000WriterTest : public GaebBillTest<JnUiGaeb2000Output> {
protected:
    // The building-part bill of `entities` into C:\g2k\bill.p81; the file's bytes.
    std::string writeBill(JnUiGaeb2000Output& w, const QzArray<QzQntEntityData>& entities) {
        GaebAreasScope areas(true);
        w.writeBuildingParts(entities, L"C:\\g2k\\bill.p81");
        return bytes(L"C:\\g2k\\bill.p81");
    }
    // The room bill (mode 3, `flags` the room range) of `calculation`'s rooms, all selected, with
    // `areas` as the areas service, into C:\g2k\rooms.p81; the file's bytes, empty when it failed.
    std::string writeRoomBill(JnDbQntRoomCalculationData& calculation, GaebRoomAreas& areas, int flags,
                              const wchar_t* path = L"C:\\g2k\\rooms.p81") {
        QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> selection;
        selection.Add(JnDbQntRoomCalculationData::QzQntRoomSelectionData());
        calculation.setSelection(selection);
        GaebAreasScope scope(true, &areas);
        auto w = writer(settings());
        w->mode = 3;
        w->roomRangeFlags = flags;
        w->writeRooms(calculation, path);
        if (!w->success) return std::string();
        return bytes(path);
    }
    // The quantities of the positions whose outline number starts with `oz`, in file order.
    static std::vector<std::string> quantities(const std::string& file, const std::string& oz) {
        std::vector<std::string> out;
        const std::string tag = "[OZ]" + oz;
        for (size_t p = file.find(tag); p != std::string::npos; p = file.find(tag, p + 1)) {
            const size_t m = file.find("[Menge]", p) + 7;
            out.push_back(file.substr(m, file.find("[end]", m) - m));
        }
        return out;
    }
    // The figures a section of sums states in its text ("Fläche: 25.000 m2" gives
    // "25.000"), the section found by its outline number `oz`; none when there is none.
    static std::vector<std::string> sums(const std::string& file, const std::string& oz) {
        std::vector<std::string> out;
        const size_t at = file.find("[OZ]" + oz + "[end]");
        if (at == std::string::npos) return out;
        const size_t from = file.find("[Bez]", at), to = file.find("[end]", from);
        std::stringstream lines(file.substr(from, to - from));
        std::string line;
        std::getline(lines, line); // the caption
        while (std::getline(lines, line)) {
            const size_t colon = line.rfind(": ");
            if (colon == std::string::npos) continue;
            std::string figure = line.substr(colon + 2);
            figure = figure.substr(0, figure.find(' '));
            if (figure.find('.') != std::string::npos) out.push_back(figure);
        }
        return out;
    }
    // The deduction words of the bill of the one wall `e`, in file order.
    std::vector<std::string> deductionWords(const QzQntEntityData& e) {
        QzArray<QzQntEntityData> walls;
        walls.Add(e);
        auto w = writer(settings());
        const std::string file = writeBill(*w, walls);
        const std::string label = "\r\n          " + uiText(5252) + ": ";
        std::vector<std::string> said;
        for (size_t p = file.find(label); p != std::string::npos; p = file.find(label, p + 1)) {
            const size_t from = p + label.size();
            said.push_back(file.substr(from, file.find("[end]", from) - from));
        }
        return said;
    }
    using Q = std::vector<std::string>;
};


TEST_F(Gaeb2000WriterTest, HeaderFrameAndEncoding) {
    QzArray<QzQntEntityData> walls;
    walls.Add(wallEntity(wallRecord({1}, 10, 2)));
    auto w = writer(settings());
    const std::string file = writeBill(*w, walls);
    EXPECT_TRUE(w->success);
    EXPECT_EQ(file.rfind("#begin[GAEB]\r\n #begin[GAEBInfo]\r\n  [Version]1.2[end]\r\n  [VersMon]3[end]\r\n  "
                         "[VersJahr]2002[end]\r\n  [Datum]05.03.2024[end]\r\n  [Uhrzeit]09:07[end]",
                         0),
              0u);
    for (const char* part : {"[Name]Neubau EFH[end]", "[Wae]EUR[end]", "[WaeBez]Euro[end]", "\r\n  [DP]81[end]",
                             "\r\n    [Name]2006-001[end]", "\r\n    [Datum]05.03.2024[end]", "[KurzLang]1[end]",
                             "[Typ]Position[end]\r\n     [Laenge]4[end]", "[Typ]Index[end]\r\n     [Laenge]1[end]"})
        EXPECT_NE(file.find(part), std::string::npos) << part;
    EXPECT_EQ(file.find("#begin[AG]"), std::string::npos);
    std::string lengths;
    for (size_t p = file.find("[Typ]LVStufe"); p != std::string::npos; p = file.find("[Typ]LVStufe", p + 1))
        lengths += file.substr(file.find("[Laenge]", p) + 8, 1);
    EXPECT_EQ(lengths, "12222");
    const std::string end = "\r\n  #end[LV]\r\n #end[Vergabe]\r\n#end[GAEB]";
    ASSERT_GE(file.size(), end.size());
    EXPECT_EQ(file.substr(file.size() - end.size()), end);
    EXPECT_EQ(file.find('\n', 0), file.find("\r\n") + 1) << "CRLF only";
    for (size_t p = file.find('\n'); p != std::string::npos; p = file.find('\n', p + 1)) ASSERT_EQ(file[p - 1], '\r');

    JnUiGaebOutputSettingsData owner = settings();
    owner.ownerAddress = true;
    owner.name1 = L"Bauherr";
    owner.currency = L"EUR";
    owner.projectName = L"Haus \x00e4 \x20ac";
    auto w2 = writer(owner);
    const std::string second = writeBill(*w2, walls);
    EXPECT_NE(second.find("\r\n  #begin[AG]\r\n   #begin[Adresse]\r\n    [Name1]Bauherr[end]"), std::string::npos);
    EXPECT_NE(second.find("\r\n    [Fax][end]\r\n    [Email][end]\r\n   #end[Adresse]\r\n  #end[AG]"),
              std::string::npos);
    EXPECT_NE(second.find("[Wae]EUR[end]\r\n  [WaeBez]EUR[end]"), std::string::npos);
    EXPECT_NE(second.find("[Name]Haus \xE4 \x80[end]"), std::string::npos);
}

TEST_F(Gaeb2000WriterTest, PositionsByTable) {
    struct Case {
        const wchar_t* name;
        double quantity;
        const wchar_t* unit;
        bool scale;
        int insunits;
        double unitPrice, totalPrice;
        const wchar_t* longText;
        std::string expected;
    } cases[] = {
        {L"unscaled metres", 12.3456, L"m", false, 6, 0, 0, L"", "[Menge]12.346[end]\r\n         [ME]m[end]\r\n"},
        {L"scaled square mm", 2500000, L"m2", true, 4, 0, 0, L"", "[Menge]2.500[end]"},
        {L"longer unit not scaled", 2, L"m3xyz", true, 4, 0, 0, L"",
         "[Menge]2.000[end]\r\n         [ME]" + uiText(5331) + "xy[end]"},
        {L"negative", -1.5, L"m", true, 6, 0, 0, L"", "[Menge]-1.500[end]"},
        {L"tiny total", 1, L"St", true, 6, 0, 2e-6, L"", "[EP]0.000[end]\r\n         [GB]0.00[end]"},
        {L"long text", 1, L"St", true, 6, 0, 0, L"a\nb", "[Langtext]a\r\n          b[end]"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        auto w = writer(settings());
        w->file = std::make_unique<KvCFile>(L"C:\\g2k\\pos.p81", CFile::modeCreate | CFile::modeWrite);
        w->subAreaOz = L"101010101";
        w->positionNumber = 1;
        w->writePosition(JnDbGAEBxmlItemData(L"Kurz", c.quantity, c.unit, c.longText, c.unitPrice, c.totalPrice), 1,
                         c.scale);
        w->file->Close();
        w->file.reset();
        const std::string file = bytes(L"C:\\g2k\\pos.p81");
        EXPECT_NE(file.find(c.expected), std::string::npos) << u8(c.name) << "\n" << file;
        EXPECT_EQ(file.rfind("\r\n        #begin[Position]\r\n         [OZ]1010101010001[end]", 0), 0u) << u8(c.name);
        EXPECT_TRUE(w->success);
        EXPECT_EQ(w->positionNumber, 2);
    }
    auto w = writer(settings());
    w->file = std::make_unique<KvCFile>(L"C:\\g2k\\pos.p81", CFile::modeCreate | CFile::modeWrite);
    w->writePosition(JnDbGAEBxmlItemData(L"Kurz", 1, L"m", L"", 0, 0), 0, true);
    w->file->Close();
    w->file.reset();
    EXPECT_EQ(bytes(L"C:\\g2k\\pos.p81"), "");
    EXPECT_FALSE(w->success);
}

TEST_F(Gaeb2000WriterTest, SectionsOutlineNumbersAndTotals) {
    QzQntWallData a = wallRecord({1}, 10, 2);
    QzQntWallData b = wallRecord({2, 3}, 5, 1);
    b.story = L"eg";
    QzArray<QzQntEntityData> walls;
    walls.Add(wallEntity(a, L"Wand A"));
    walls.Add(wallEntity(b, L"Wand B"));
    auto w = writer(settings(), 0);
    const std::string file = writeBill(*w, walls);
    // Option word 0: the whole-wall sections write only the pieces.
    EXPECT_EQ(quantities(file, "1010101010"), Q({"1.000"}));
    EXPECT_EQ(quantities(file, "1010102010"), Q({"2.000"}));
    EXPECT_EQ(sums(file, "1010103"), Q({"3.000"}));
    EXPECT_EQ(sums(file, "10102"), Q({"3.000"}));
    EXPECT_EQ(sums(file, "102"), Q({"3.000"}));

    auto all = writer(settings());
    const std::string full = writeBill(*all, walls);
    EXPECT_EQ(quantities(full, "1010102010"), Q({"10.000", "2.000"}));
    EXPECT_EQ(sums(full, "1010103"), Q({"20.000", "4.000", "3.000"}));
    EXPECT_EQ(sums(full, "102"), Q({"20.000", "4.000", "3.000"}));
    // EG and eg form one story group: the kind's second story-level section is its total. It
    // states the sums in its text, one line each, and holds no position: a bidder would price
    // each one a second time.
    const std::string kindTotalHead =
        "\r\n    #begin[LVBereich]\r\n     [OZ]102[end]\r\n     [Bez]" + uiText(5262) + uiText(5007) + "\r\n    ";
    const size_t kindTotal = full.find(kindTotalHead);
    ASSERT_NE(kindTotal, std::string::npos);
    EXPECT_NE(full.find(uiText(5021) + ": 20.000 m2\r\n     " + uiText(5022) + ": 4.000 m3\r\n     " + uiText(5026) +
                            ": 3.000 St[end]\r\n    #end[LVBereich]\r\n   #end[LVBereich]",
                        kindTotal),
              std::string::npos);
    EXPECT_EQ(full.find("#begin[Position]", kindTotal), std::string::npos);
    // Every position stands at the item level: its number fills all five levels and the item.
    size_t positions = 0;
    for (size_t p = full.find("[OZ]"); p != std::string::npos; p = full.find("[OZ]", p + 1)) {
        const std::string oz = full.substr(p + 4, full.find("[end]", p) - p - 4);
        EXPECT_EQ(oz.find(' '), std::string::npos) << oz;
        const bool position = full.compare(full.find("[end]", p) + 5, 18, "\r\n         [Menge]") == 0;
        if (position) {
            EXPECT_EQ(oz.size(), 13u) << oz;
            ++positions;
        }
    }
    size_t begun = 0;
    for (size_t p = full.find("#begin[Position]"); p != std::string::npos; p = full.find("#begin[Position]", p + 1))
        ++begun;
    EXPECT_EQ(positions, begun);
    EXPECT_GT(positions, 0u);
    // The whole-wall section carries the story line of its description.
    EXPECT_NE(file.find("[OZ]1010101[end]\r\n       [Bez]Wand A\r\n      \r\n       " + uiText(5046) + ": EG[end]"),
              std::string::npos);
}

// Each level's sum adds the figures the sections under it print, not the unrounded
// quantities: EG's style and storey 8.333 + 10.833 + 13.333 = 32.499 m2 and 3 x 0.333 =
// 0.999 m3 (unrounded 32.500 and 1.000), the kind 32.499 + 3.333 = 35.832 m2 and 1.332 m3
// (unrounded 35.833 and 1.333).
TEST_F(Gaeb2000WriterTest, EachSumAddsTheFiguresPrintedUnderIt) {
    auto w = writer(settings());
    const std::string file = writeBill(*w, thirdsWalls());
    EXPECT_EQ(quantities(file, "1010101010"), Q({"8.333", "0.333"}));
    EXPECT_EQ(quantities(file, "1010102010"), Q({"10.833", "0.333"}));
    EXPECT_EQ(quantities(file, "1010103010"), Q({"13.333", "0.333"}));
    EXPECT_EQ(quantities(file, "1020101010"), Q({"3.333", "0.333"}));
    const Q eg({"32.499", "0.999", "3.000"});
    EXPECT_EQ(sums(file, "1010104"), eg) << "EG's style";
    EXPECT_EQ(sums(file, "10102"), eg) << "EG";
    const Q og({"3.333", "0.333", "1.000"});
    EXPECT_EQ(sums(file, "1020102"), og) << "OG's style";
    EXPECT_EQ(sums(file, "10202"), og) << "OG";
    EXPECT_EQ(sums(file, "103"), Q({"35.832", "1.332", "4.000"})) << "the walls";
}

// A ply's sum adds the positions printed above it, each signed as its deduction line states; the
// whole wall states what its plies' sums add up to where its own figure is theirs added
// (deductedAndPliedWalls): wall A's ply and wall 13.333 - 3.334 = 9.999 m2 and 3.000 - 1.001 =
// 1.999 m3 (own 10.000 / 2.000), wall B's area its own 5.000, its volume 1.000 + 2.000 = 3.000 m3
// (own 3.001), the style 14.999 m2 / 4.999 m3.
TEST_F(Gaeb2000WriterTest, PlyAndWholeWallSumsAddThePositionsPrintedAboveThem) {
    auto w = writer(settings());
    const std::string file = writeBill(*w, deductedAndPliedWalls());
    EXPECT_EQ(quantities(file, "1010101010"), Q({"13.333", "3.000"}));
    EXPECT_EQ(quantities(file, "1010101020"), Q({"3.334", "1.001"}));
    EXPECT_EQ(sums(file, "101010103"), Q({"9.999", "1.999", "1.000"})) << "A's ply";
    EXPECT_EQ(sums(file, "101010201"), Q({"9.999", "1.999", "1.000"})) << "wall A";
    EXPECT_EQ(sums(file, "101010302"), Q({"5.000", "1.000", "1.000"})) << "B's first ply";
    EXPECT_EQ(sums(file, "101010402"), Q({"5.000", "2.000", "1.000"})) << "B's second ply";
    EXPECT_EQ(sums(file, "101010501"), Q({"5.000", "3.000", "1.000"})) << "wall B";
    EXPECT_EQ(sums(file, "1010106"), Q({"14.999", "4.999", "2.000"})) << "the style";
}

TEST_F(Gaeb2000WriterTest, IdentifierLinesAreUnsignedAndSkipALoneZero) {
    Gaeb2000WriterTest::writer(settings());
    JnUiGaeb2000Output w;
    QzQntWallData q;
    EXPECT_EQ(w.quantityIdText(&q), CString());
    q.mainIds.Add(0);
    EXPECT_EQ(w.quantityIdText(&q), CString());
    q.mainIds.RemoveAll();
    q.mainIds.Add(5);
    q.mainIds.Add(2147483648u);
    q.mainIds.Add(4294967295u);
    EXPECT_EQ(w.quantityIdText(&q), L"\n" + CString(gaebuitest::moduleText(L"ZevaGaebExportUi", 5323).c_str()) +
                                        L": 5, 2147483648, 4294967295\n");
}

TEST_F(Gaeb2000WriterTest, WallPlySectionsWholeWallAndTotals) {
    QzQntWallData wall = wallRecord({11, 12, 13}, 12.5, 3.0);
    wall.plies.Add(ply(L"Mauerwerk", 5.0, 0.24, 2.5, 12.5, 3.0));
    QzQntSubAreaData part = plyPart(wall);
    part.setName(L"Teil");
    ASSERT_TRUE(part.setVobAreaLength(1));
    ASSERT_TRUE(part.setVobVolumeLength(1));
    part.setVobArea(true, 0);
    part.setVobVolume(true, 0);
    QzQntSubAreaData own;
    own.setSubEntity(zeva::kSubAreaNone);
    own.setPly(0);
    QzQntWallData ownRecord = wallRecord({11}, 12.5, 3.0);
    own.setQuantities(&ownRecord);
    QzQntEntityData e = entity(QzQntEntityType::kWall, wall, L"Aussenwand");
    e.addSubArea(part);
    e.addSubArea(own);
    QzArray<QzQntEntityData> walls;
    walls.Add(e);

    auto w = writer(settings());
    const std::string file = writeBill(*w, walls);
    // Ply section: the ply part (SP), the own-record part (S0), then the ply itself (P).
    EXPECT_EQ(quantities(file, "1010101010"), Q({"37.500", "9.000"}));
    EXPECT_EQ(quantities(file, "1010101020"), Q({"12.500", "3.000"}));
    EXPECT_EQ(sums(file, "101010103"), Q({"37.500", "9.000", "3.000"}));
    // Whole wall (W), then the style total: sums in their sections' texts, the dimensions of
    // the ply part in its section's text.
    EXPECT_EQ(sums(file, "101010201"), Q({"37.500", "9.000", "3.000"}));
    EXPECT_EQ(sums(file, "1010103"), Q({"37.500", "9.000", "3.000"}));
    const std::string note = "[Langtext]" + uiText(5251) + ": " +
                             u8(CString(gaebuitest::moduleText(L"ZevaGaebExportDb", 5142).c_str())) + "\r\n          " +
                             uiText(5252) + ": " + uiText(5256) + "[end]";
    EXPECT_EQ(sums(file, "101010101"), Q({"5.000", "0.240", "2.500", "3.000"}));
    const size_t area = file.find("[OZ]1010101010001[end]");
    ASSERT_NE(area, std::string::npos);
    EXPECT_EQ(file.find(note, area), file.find("[Langtext]", area));

    auto off = writer(settings(), 0);
    const std::string cleared = writeBill(*off, walls);
    // Without area and volume the part's length is what is priced; the rest describes it.
    EXPECT_EQ(quantities(cleared, "1010101010"), Q({"5.000"}));
    EXPECT_EQ(sums(cleared, "101010101"), Q({"0.240", "2.500", "3.000"}));
    EXPECT_EQ(quantities(cleared, "1010101030"), Q());
    EXPECT_EQ(sums(cleared, "101010103"), Q({"3.000"}));
    EXPECT_EQ(sums(cleared, "101010201"), Q({"3.000"}));
}

// The deduction line of a part's note says what the totals do with it: a deduction counts only
// under its VOB flag, so one the flag leaves out (an opening of 1.56 below the VOB limit) is named
// as kept in the totals, not as deducted.
TEST_F(Gaeb2000WriterTest, TheDeductionLineSaysWhatTheTotalsDoWithThePart) {
    struct Case {
        bool subtract, vob;
        unsigned text;
    } cases[] = {{true, true, 5255}, {true, false, 5392}, {false, true, 5256}, {false, false, 5256}};
    for (const Case& c : cases) {
        QzQntWallData wall = wallRecord({1}, 15, 3.0);
        wall.plies.Add(ply(L"Mauerwerk", 6, 0.24, 2.5, 15, 3.6));
        QzQntWallData opening = wallRecord({2}, 1.56, 0.37);
        QzQntSubAreaData part;
        part.setSubEntity(zeva::kSubAreaNone);
        part.setPly(0);
        part.setSubtract(c.subtract);
        ASSERT_TRUE(part.setVobAreaLength(1));
        ASSERT_TRUE(part.setVobVolumeLength(1));
        part.setVobArea(c.vob, 0);
        part.setVobVolume(c.vob, 0);
        part.setQuantities(&opening);
        QzQntEntityData e = wallEntity(wall);
        e.addSubArea(part);
        const std::vector<std::string> said = deductionWords(e);
        // The wall's own ply part (added), then the opening's area and volume positions.
        ASSERT_EQ(said.size(), 4u);
        EXPECT_EQ(said[0], uiText(5256));
        EXPECT_EQ(std::vector<std::string>(said.begin() + 2, said.end()), std::vector<std::string>(2, uiText(c.text)))
            << c.subtract << c.vob;
    }
    EXPECT_EQ(uiText(5392), "nicht abgezogen (VOB)");
}

TEST_F(Gaeb2000WriterTest, FillingsInATwoPlyWall) {
    QzQntWallData wall = wallRecord({21, 22}, 10, 2);
    wall.plies.Add(ply(L"Tragschicht", 4, 0.175, 2.5, 10, 1.75));
    wall.plies.Add(ply(L"Putz", 4, 0.025, 2.5, 10, 0.25));
    QzQntWindowData window = plyWindow({31, 32}, 1.26, 1.51, {1.9026, 1.9026}, {0.332955, 0.047565});
    QzQntSubAreaData filling;
    filling.setSubEntity(zeva::kSubAreaOpening);
    filling.setQuantities(&window);
    QzQntEntityData e = entity(QzQntEntityType::kWall, wall);
    e.addSubArea(plyPart(wall));
    e.addSubArea(filling);
    QzArray<QzQntEntityData> walls;
    walls.Add(e);
    auto w = writer(settings());
    const std::string file = writeBill(*w, walls);
    // Ply 0 and ply 1 each: the ply part, the window, the ply.
    EXPECT_EQ(quantities(file, "1010101020"), Q({"3.805", "0.666"}));
    EXPECT_EQ(quantities(file, "1010102020"), Q({"3.805", "0.095"}));
    // The window's dimensions and pieces stand in its section's text (1.26 x 1.51, 2 pieces).
    EXPECT_EQ(sums(file, "101010102"), Q({"1.260", "0.175", "1.510", "2.000"}));
    // The whole-wall section states the W set only, no window, and holds no position.
    EXPECT_EQ(sums(file, "101010301").size(), 3u);
    EXPECT_EQ(quantities(file, "1010103010"), Q());
}

// A window in a wall of two plies: the take-off deducts its volume from the masonry ply only
// (VOB volume flags true, false: 1.51 x 1.26 x 0.24 = 0.457 m3 is over the limit, the same
// window in the 0.015 plaster ply, 0.029 m3, is not) and no area (flags false, false). Each
// ply's deduction line says what that ply's total does.
TEST_F(Gaeb2000WriterTest, AFillingsDeductionLineTakesTheFlagsOfThePlyItStandsIn) {
    QzQntWallData wall = wallRecord({21}, 33.6, 8.568);
    wall.plies.Add(ply(L"Mauerwerk", 12, 0.24, 2.8, 33.6, 8.064));
    wall.plies.Add(ply(L"Putz", 12, 0.015, 2.8, 33.6, 0.504));
    QzQntWindowData window = plyWindow({31}, 1.51, 1.26, {1.9026, 1.9026}, {0.456624, 0.028539});
    QzQntSubAreaData filling;
    filling.setSubEntity(zeva::kSubAreaOpening);
    filling.setSubtract(true);
    ASSERT_TRUE(filling.setVobAreaLength(2));
    ASSERT_TRUE(filling.setVobVolumeLength(2));
    filling.setVobArea(false, 0);
    filling.setVobArea(false, 1);
    filling.setVobVolume(true, 0);
    filling.setVobVolume(false, 1);
    filling.setQuantities(&window);
    QzQntEntityData e = entity(QzQntEntityType::kWall, wall);
    e.addSubArea(plyPart(wall));
    e.addSubArea(filling);
    const std::vector<std::string> said = deductionWords(e);
    // Per ply: the ply part's area and volume (added), then the window's area and volume.
    const std::string added = uiText(5256), taken = uiText(5255), kept = uiText(5392);
    EXPECT_EQ(said, std::vector<std::string>({added, added, kept, taken, added, added, kept, kept}));
}

TEST_F(Gaeb2000WriterTest, SlabAndRoofSlabItems) {
    QzQntSlabData slab;
    slab.mainIds.Add(1);
    slab.mainIds.Add(2);
    slab.story = L"EG";
    slab.circumference = 18;
    slab.sideArea = 3.6;
    slab.area = 20;
    slab.volume = 4;
    QzQntSlabPlyData sp;
    sp.thickness = 0.2;
    sp.circumference = 18;
    sp.sideArea = 3.6;
    sp.surface = 20;
    sp.volume = 4;
    slab.plies.Add(sp);
    QzQntSubAreaData part;
    part.setSubEntity(zeva::kSubAreaSlab);
    part.setPly(0);
    part.setQuantities(&slab);
    QzQntEntityData e = entity(QzQntEntityType::kSlab, slab, L"Decke");
    e.addSubArea(part);
    QzArray<QzQntEntityData> slabs;
    slabs.Add(e);
    auto w = writer(settings());
    const std::string file = writeBill(*w, slabs);
    EXPECT_EQ(quantities(file, "1010101010"), Q({"36.000", "7.200", "40.000", "8.000"}));
    EXPECT_EQ(sums(file, "101010102"), Q({"36.000", "7.200", "40.000", "8.000", "2.000"}));
    EXPECT_EQ(sums(file, "1010103"), Q({"36.000", "7.200", "40.000", "8.000", "2.000"}));
    auto off = writer(settings(), 0);
    EXPECT_EQ(quantities(writeBill(*off, slabs), "1010101010"), Q({"2.000"}));

    QzQntRoofSlabData roofSlab;
    roofSlab.mainIds.Add(5);
    QzQntRoofSlabPlyData rp;
    rp.thickness = 0.3;
    rp.angle = 35;
    rp.elevation = 6;
    rp.extension = 0.5;
    rp.ridgeHeight = 9;
    roofSlab.plies.Add(rp);
    for (const bool named : {true, false}) {
        QzQntSubAreaData ply;
        ply.setSubEntity(zeva::kSubAreaRoofSlab);
        ply.setPly(0);
        ply.setQuantities(&roofSlab);
        ply.setName(named ? CString(gaebuitest::moduleText(L"ZevaGaebExportUi", 5243).c_str()) : CString(L"Lage"));
        QzQntEntityData r = entity(QzQntEntityType::kRoofSlab, roofSlab, L"Dach");
        r.addSubArea(ply);
        QzArray<QzQntEntityData> roofSlabs;
        roofSlabs.Add(r);
        auto rw = writer(settings());
        // The pitch, elevation, overhang, ridge height, thickness and pieces describe the ply
        // in its section's text; its perimeter, areas and volume are priced.
        const Q plain({"0.300", "1.000"});
        Q geometry({"35.000", "6.000", "0.500", "9.000"});
        geometry.insert(geometry.end(), plain.begin(), plain.end());
        const std::string file = writeBill(*rw, roofSlabs);
        EXPECT_EQ(quantities(file, "1010101010"), Q({"0.000", "0.000", "0.000", "0.000", "0.000", "0.000"}));
        EXPECT_EQ(sums(file, "101010101"), named ? geometry : plain);
    }
}

TEST_F(Gaeb2000WriterTest, RoofItemsEdgesTotalsAndAShareOfOnePiece) {
    QzQntRoofData roof;
    for (unsigned id : {1u, 2u, 3u}) roof.mainIds.Add(id);
    roof.exteriorSurface = 10;
    roof.interiorSurface = 9;
    roof.volume = 2;
    roof.gableLength = 4;
    roof.eaveLength = 10;
    roof.ridgeLength = 5;
    QzQntSubAreaData share;
    share.setSubEntity(zeva::kSubAreaNone);
    share.setQuantities(&roof);
    QzQntEntityData e = entity(QzQntEntityType::kRoof, roof, L"Dach");
    e.addSubArea(share);
    QzArray<QzQntEntityData> roofs;
    roofs.Add(e);
    auto w = writer(settings());
    const std::string file = writeBill(*w, roofs);
    // The share: as stored, one piece.
    EXPECT_EQ(quantities(file, "1010101010"), Q({"10.000", "9.000", "2.000"}));
    // The whole roof: edges as stored, sums times three.
    EXPECT_EQ(sums(file, "101010102"), Q({"4.000", "10.000", "5.000", "30.000", "27.000", "6.000", "3.000"}));
    EXPECT_EQ(sums(file, "1010102"), Q({"12.000", "30.000", "15.000", "30.000", "27.000", "6.000", "3.000"}));
}

TEST_F(Gaeb2000WriterTest, ColumnWholeMemberAndBody) {
    QzQntColumnData column;
    for (unsigned id : {1u, 2u, 3u, 4u}) column.mainIds.Add(id);
    column.area = 2;
    column.width = 0.3;
    column.depth = 0.4;
    column.thickness = 0.1;
    column.height = 2.5;
    QzQntSubAreaData body;
    body.setSubEntity(zeva::kSubAreaColumn);
    body.setQuantities(&column);
    QzQntEntityData e = entity(QzQntEntityType::kColumn, column, L"Stuetze");
    e.addSubArea(body);
    QzArray<QzQntEntityData> columns;
    columns.Add(e);
    auto w = writer(settings(), 0);
    const std::string file = writeBill(*w, columns);
    // With switch word 0 the body still writes its four dimensions and the pieces.
    EXPECT_EQ(quantities(file, "1010101010"), Q({"4.000"}));
    auto all = writer(settings());
    const std::string full = writeBill(*all, columns);
    EXPECT_EQ(sums(full, "101010102"), Q({"0.000", "0.000", "8.000", "0.000", "4.000"}));
}

TEST_F(Gaeb2000WriterTest, WindowsPerObjectAndInTotals) {
    QzQntWindowData window;
    for (unsigned id : {1u, 2u, 3u}) window.mainIds.Add(id);
    window.width = 1.01;
    window.height = 1.26;
    window.circumference = 4.54;
    window.area = 1.2726;
    QzArray<QzQntEntityData> windows;
    windows.Add(entity(QzQntEntityType::kWindow, window, L"Fenster"));
    auto w = writer(settings());
    const std::string file = writeBill(*w, windows);
    EXPECT_EQ(quantities(file, "1010101010"), Q({"13.620", "3.818"}));
    EXPECT_EQ(sums(file, "1010102"), Q({"13.620", "3.818", "3.000"}));
}

// An opening of a wall without a style: the style group takes the kind's name (not an empty
// caption and a bare "Summe: "), and the depth beside the volume is the wall's, so that
// width x depth x height gives the volume shown.
TEST_F(Gaeb2000WriterTest, AStyleLessOpeningIsGroupedByItsKindAndShowsTheDepthOfItsVolume) {
    QzQntOpeningData opening;
    opening.mainIds.Add(7);
    opening.width = 1.2;
    opening.height = 1.3;
    opening.circumference = 5.0;
    opening.area = 1.56;
    opening.volume = 0.468;
    opening.wallDepth = 0.3;
    opening.story = L"EG";
    QzArray<QzQntEntityData> openings;
    openings.Add(entity(QzQntEntityType::kOpening, opening, L"Öffnung1"));
    auto w = writer(settings());
    const std::string file = writeBill(*w, openings);
    EXPECT_EQ(quantities(file, "1010101010"), Q({"5.000", "1.560", "0.468"}));
    const std::string kind = u8(JnUiGaebOutputManager::instance()->getObjectKindName(QzQntEntityType::kOpening));
    ASSERT_FALSE(kind.empty());
    EXPECT_NE(file.find("[OZ]10101[end]\r\n      [Bez]" + kind + "[end]"), std::string::npos);
    EXPECT_EQ(file.find("[Bez]" + uiText(5262) + "[end]"), std::string::npos) << "no total without its caption";
    EXPECT_NE(file.find("[Bez]" + uiText(5262) + kind + "\r\n"), std::string::npos);
    // Width, the wall's depth, height and rise stand in the opening's section text.
    EXPECT_EQ(sums(file, "101010101"), Q({"1.200", "0.300", "1.300", "0.000", "1.000"}));
}

TEST_F(Gaeb2000WriterTest, TwoDimensionalElementsAndSolids) {
    QzQnt2dElementsData hatch, area;
    hatch.length = 12.5;
    hatch.area = 6.25;
    hatch.mainIds.Add(5);
    area.length = 2.5;
    area.area = 1.25;
    area.mainIds.Add(6);
    area.mainIds.Add(7);
    for (QzQnt2dElementsData* e : {&hatch, &area}) {
        e->story = L"EG";
        e->styleName = L"Standard";
    }
    QzArray<QzQntEntityData> elements;
    elements.Add(entity(QzQntEntityType::k2dElement, hatch, L"Schraffur"));
    elements.Add(entity(QzQntEntityType::k2dElement, area, L"Flaeche"));
    auto w = writer(settings(), 0);
    const std::string file = writeBill(*w, elements);
    EXPECT_EQ(quantities(file, "1010101010"), Q({"6.250"}));
    EXPECT_EQ(quantities(file, "1010102010"), Q({"2.500"}));
    const Q totals({"17.500", "8.750", "3.000"});
    EXPECT_EQ(sums(file, "1010103"), totals);
    EXPECT_EQ(sums(file, "10102"), totals);
    EXPECT_EQ(sums(file, "102"), totals);
    // An object without sub-areas is its own only record: named as itself, not as a sum, its
    // length and pieces in its text.
    EXPECT_NE(file.find("\r\n        [Bez]Schraffur\r\n       \r\n        " + uiText(5323) + ": 5\r\n        " +
                        uiText(5031) + ": 12.500 m\r\n        " + uiText(5026) + ": 1.000 St[end]"),
              std::string::npos);

    QzQnt3dSolidData solid;
    solid.mainIds.Add(1);
    solid.surface = 4;
    QzArray<QzQntEntityData> solids;
    solids.Add(entity(QzQntEntityType::kMassElement, solid, L"Koerper"));
    auto noArea = writer(settings(), 0x2000);
    EXPECT_EQ(quantities(writeBill(*noArea, solids), "1010101010"), Q({"1.000"}));
    auto withArea = writer(settings(), 0x80000000u);
    EXPECT_EQ(quantities(writeBill(*withArea, solids), "1010101010"), Q({"4.000"}));

    QzQntMVBlockData block; // the multi-view block shares the block writer
    for (unsigned id : {1u, 2u, 3u, 4u}) block.mainIds.Add(id);
    QzArray<QzQntEntityData> blocks;
    blocks.Add(entity(QzQntEntityType::kMvBlock, block, L"Tisch"));
    auto bw = writer(settings());
    const std::string blockFile = writeBill(*bw, blocks);
    EXPECT_EQ(quantities(blockFile, "1010101010"), Q({"4.000"}));
    EXPECT_EQ(sums(blockFile, "1010102"), Q({"4.000"}));

    // Assemblies, railings and stairs: dimensions per object, sums, pieces; totals without dimensions.
    QzQntCurtainWallData curtain;
    curtain.mainIds.Add(1);
    curtain.mainIds.Add(2);
    curtain.width = 6;
    curtain.height = 3;
    curtain.circumference = 18;
    curtain.area = 18;
    QzQntStairData stair;
    stair.mainIds.Add(9);
    stair.length = 4;
    stair.steps = 16;
    stair.floorArea = 3.5;
    QzArray<QzQntEntityData> others;
    others.Add(entity(QzQntEntityType::kCurtainWall, curtain, L"Fassade"));
    others.Add(entity(QzQntEntityType::kStair, stair, L"Treppe"));
    auto ow = writer(settings());
    const std::string othersFile = writeBill(*ow, others);
    EXPECT_EQ(quantities(othersFile, "1010101010"), Q({"36.000", "36.000"}));
    EXPECT_EQ(sums(othersFile, "1010102"), Q({"36.000", "36.000", "2.000"}));
    EXPECT_EQ(quantities(othersFile, "2010101010"), Q({"16.000", "0.000", "0.000", "3.500"}));
    EXPECT_EQ(sums(othersFile, "201010101"), Q({"4.000", "0.000", "0.000", "1.000"})) << "the stair's dimensions";
}

TEST_F(Gaeb2000WriterTest, DescriptionsByOptionWordsAndARowPastTheTable) {
    auto w = writer(settings());
    QzQntWallData wall = wallRecord({1}, 1, 1);
    wall.notes = L"Achse A";
    const CString story = CString(gaebuitest::moduleText(L"ZevaGaebExportUi", 5046).c_str()) + L": EG\n";
    // Kind 15 has no row among the 22 the run fills: its words read as 0, leaving the story line.
    EXPECT_EQ(w->describeGroup(&wall, QzQntEntityType::kMassGroup), L"\n" + story);
    EXPECT_NE(w->describeGroup(&wall, QzQntEntityType::kWall).Find(L"Achse A"), -1);
    auto off = writer(settings(), 0);
    EXPECT_EQ(off->describeGroup(&wall, QzQntEntityType::kWall), L"\n" + story);
    QzQntBlockData block;
    EXPECT_EQ(off->describeGroup(&block, QzQntEntityType::kBlock), CString());
}

TEST_F(Gaeb2000WriterTest, BadInputWritesNoPositionAndNoCrash) {
    // Records of another class or none, an empty VOB list, a slab part naming no slab ply.
    QzQntWallData wall = wallRecord({1}, 10, 2);
    wall.plies.Add(ply(L"Mauerwerk", 4, 0.24, 2.5, 10, 2));
    QzQntSubAreaData wrongClass;
    wrongClass.setSubEntity(zeva::kSubAreaWall);
    QzQntRoofData roof;
    wrongClass.setQuantities(&roof);
    QzQntSubAreaData none;
    none.setSubEntity(zeva::kSubAreaOpening);
    QzQntSlabData slab;
    slab.mainIds.Add(9);
    slab.wallPlys.index = 7;
    QzQntSlabPlyWallPlyData share;
    share.length = 4;
    share.width = 0.2;
    share.area = 0.8;
    share.volume = 0.16;
    slab.wallPlys.plies.Add(share);
    QzQntSubAreaData slabPart;
    slabPart.setSubEntity(zeva::kSubAreaSlab);
    slabPart.setQuantities(&slab);
    QzQntEntityData e = entity(QzQntEntityType::kWall, wall);
    e.addSubArea(wrongClass);
    e.addSubArea(none);
    e.addSubArea(slabPart);
    QzArray<QzQntEntityData> walls;
    walls.Add(e);
    auto w = writer(settings());
    const std::string file = writeBill(*w, walls);
    // The parts of the wrong class and without record write no section: the slab share takes
    // the first number, though it names no slab ply; the notes read "no VOB".
    EXPECT_EQ(quantities(file, "1010101010"), Q({"0.800", "0.160"}));
    EXPECT_EQ(file.find("[OZ]1010101030"), std::string::npos);
    EXPECT_NE(file.find(": " + u8(CString(gaebuitest::moduleText(L"ZevaGaebExportDb", 5135).c_str())) + "\r\n"),
              std::string::npos);

    // Walls without sub-areas: a ply's record or the whole wall is then the wall's only record
    // and is priced (it used to be dropped, leaving empty totals). The first wall's ply holds
    // its figures, so its whole-wall section only states them; the style total adds both
    // walls: 10 + 1 = 11 m2, 2 + 1 = 3 m3, 2 pieces.
    QzArray<QzQntEntityData> bare;
    bare.Add(entity(QzQntEntityType::kWall, wall));
    bare.Add(entity(QzQntEntityType::kWall, wallRecord({2}, 1, 1)));
    auto w2 = writer(settings());
    const std::string totals = writeBill(*w2, bare);
    EXPECT_EQ(quantities(totals, "1010101010"), Q({"10.000", "2.000"}));
    EXPECT_EQ(quantities(totals, "1010102010"), Q());
    EXPECT_EQ(sums(totals, "101010201"), Q({"10.000", "2.000", "1.000"}));
    EXPECT_EQ(quantities(totals, "1010103010"), Q({"1.000", "1.000"}));
    EXPECT_EQ(sums(totals, "1010104"), Q({"11.000", "3.000", "2.000"}));
}

TEST_F(Gaeb2000WriterTest, FileLifecycle) {
    QzArray<QzQntEntityData> walls;
    walls.Add(wallEntity(wallRecord({1}, 10, 2)));
    {
        // Only kind-15 entities: no position, and an older file of that name is gone.
        std::ofstream(kv::WinPath::toNative(L"C:\\g2k\\bill.p81")) << "old";
        QzQntWallData q = wallRecord({1}, 1, 1);
        QzArray<QzQntEntityData> other;
        other.Add(entity(QzQntEntityType::kMassGroup, q));
        auto w = writer(settings());
        writeBill(*w, other);
        EXPECT_FALSE(w->success);
        EXPECT_FALSE(exists(L"C:\\g2k\\bill.p81"));
    }
    {
        auto w = writer(settings());
        GaebAreasScope areas(true);
        w->writeBuildingParts(walls, L"C:\\g2k\\new\\bill.p81");
        EXPECT_TRUE(w->success);
        EXPECT_TRUE(exists(L"C:\\g2k\\new\\bill.p81"));
        w->writeBuildingParts(walls, L"C:\\g2k\\a\\b\\bill.p81");
        EXPECT_FALSE(w->success);
        EXPECT_FALSE(exists(L"C:\\g2k\\a"));
        w->writeBuildingParts(QzArray<QzQntEntityData>(), L"C:\\g2k\\empty.p81");
        EXPECT_FALSE(w->success);
        EXPECT_FALSE(exists(L"C:\\g2k\\empty.p81"));
    }
    {
        auto w = writer(settings());
        GaebAreasScope none(false);
        w->writeBuildingParts(walls, L"C:\\g2k\\none.p81");
        EXPECT_FALSE(w->success);
        EXPECT_FALSE(exists(L"C:\\g2k\\none.p81"));
    }
    {
        // A write that fails after the first position leaves no partial file.
        auto w = writer(settings());
        GaebAreasScope areas(true);
        mfcx::failNthFileWrite(100); // inside the third position
        w->writeBuildingParts(walls, L"C:\\g2k\\broken.p81");
        mfcx::failNthFileWrite(0);
        EXPECT_FALSE(w->success);
        EXPECT_FALSE(exists(L"C:\\g2k\\broken.p81"));
    }
}

TEST_F(Gaeb2000WriterTest, CataloguePositionsPricedByPhase) {
    struct Case {
        double quantity, price;
        const wchar_t* phase;
        std::string menge, ep, gb; // empty ep: no price lines
    } cases[] = {
        {12.5, 12.34, L"D82", "12.500", "12.340", "154.25"},
        {100, 1.0004, L"D82", "100.000", "1.000", "100.00"},
        {0.0004, 1000, L"D82", "0.000", "1000.000", "0.00"},
        {2.5, -3, L"D82", "2.500", "", ""},
        {2.5, 3, L"D81", "2.500", "", ""},
    };
    for (const Case& c : cases) {
        auto w = writer(settings(c.phase));
        JnDbExtCatalogData m;
        m.setName(L"Innenputz");
        m.setQuantity(c.quantity);
        m.setQuantityUnit(L"m2");
        m.setPrice(c.price);
        w->cataloguePositions.Add(m);
        w->sectionOz[4] = L"1010102";
        w->file = std::make_unique<KvCFile>(L"C:\\g2k\\cat.p81", CFile::modeCreate | CFile::modeWrite);
        int number = 2;
        QzQntWallData record;
        w->writeCataloguePositions(number, CString(gaebuitest::moduleText(L"ZevaGaebExportUi", 5262).c_str()) + L"Wand",
                                   &record, -1);
        w->file->Close();
        w->file.reset();
        EXPECT_EQ(number, 3);
        const std::string file = bytes(L"C:\\g2k\\cat.p81");
        EXPECT_NE(file.find("[OZ]101010202[end]\r\n        [Bez]" + uiText(5242) + "Wand[end]"), std::string::npos)
            << file;
        EXPECT_NE(file.find("[OZ]1010102020001[end]\r\n         [Menge]" + c.menge + "[end]\r\n         [ME]" +
                            uiText(5330) + "[end]"),
                  std::string::npos)
            << file;
        if (c.ep.empty()) {
            EXPECT_EQ(file.find("[EP]"), std::string::npos) << c.price;
        } else {
            EXPECT_NE(file.find("[EP]" + c.ep + "[end]\r\n         [GB]" + c.gb + "[end]"), std::string::npos) << file;
        }
    }
}

TEST_F(Gaeb2000WriterTest, CatalogueMaterialsOfAWallAndItsPlies) {
    auto* wallObject = new QelDbWall;
    ASSERT_EQ(wallObject->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
    const KvDbObjectId id = testkit::addEntity(db, wallObject);
    ASSERT_TRUE(addInnenputz(id, 99, 12.34, {0, 2}, L"AREA"));

    QzQntWallData wall = wallRecord({1}, 12.5, 3);
    wall.objectId = id;
    wall.plies.Add(ply(L"Putz", 5, 0.015, 2.5, 12.5, 0.1875));
    wall.plies.Add(ply(L"Mauerwerk", 5, 0.24, 2.5, 12.5, 3));
    QzArray<QzQntEntityData> walls;
    walls.Add(wallEntity(wall, L"Aussenwand"));
    auto w = writer(settings(L"D82"));
    const std::string file = writeBill(*w, walls);
    // Ply sections (objects 1 and 2: ply part, ply) get none; the whole wall (plies 0)
    // gets it after its sub-area, with the quantity of its formula.
    EXPECT_EQ(quantities(file, "1010101030"), Q());
    EXPECT_EQ(quantities(file, "1010102030"), Q());
    EXPECT_EQ(quantities(file, "1010103020"), Q({"12.500"}));
    EXPECT_NE(file.find("[Bez]" + uiText(5242) + "Aussenwand[end]"), std::string::npos);
    EXPECT_NE(file.find("[EP]12.340[end]\r\n         [GB]154.25[end]"), std::string::npos);
    // The estimate holds its one priced position and the sections above it (kind, story,
    // style, whole wall, catalogue section), nothing unpriced and no section of sums; the
    // position has the number it has in the bill of quantities, where the wall's measured
    // quantities stand beside it.
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(file, "#begin[Position]"), 1u) << file;
    EXPECT_EQ(count(file, "#begin[LVBereich]"), 5u) << file;
    EXPECT_EQ(count(file, "#end[LVBereich]"), 5u);
    EXPECT_EQ(quantities(file, "1010103020001"), Q({"12.500"}));
    EXPECT_EQ(file.find("[OZ]102[end]"), std::string::npos) << "the kind's sums price nothing";
    auto plain = writer(settings(L"D81"));
    const std::string bill = writeBill(*plain, walls);
    EXPECT_EQ(quantities(bill, "1010103020001"), Q({"12.500"}));
    EXPECT_GT(count(bill, "#begin[Position]"), 1u);
    EXPECT_NE(bill.find("[OZ]102[end]"), std::string::npos);
}


class Gaeb2000RoomBillTest : public Gaeb2000WriterTest {
protected:
    std::string writeRooms(unsigned short flags, const wchar_t* description = L"Bad|WC") {
        const KvDbObjectId id = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
        GaebRoomAreas areas;
        areas.names.push_back({id, L"0.01", description});
        GaebAreasScope scope(true, &areas);
        auto w = writer(settings());
        w->mode = 3;
        w->roomRangeFlags = flags;
        w->writeRooms(roomCalculation({id}), L"C:\\g2k\\rooms.p81");
        mSuccess = w->success;
        return bytes(L"C:\\g2k\\rooms.p81");
    }
    bool mSuccess = false;
};

TEST_F(Gaeb2000RoomBillTest, SectionsItemsAndTotals) {
    const std::string file = writeRooms(31);
    EXPECT_TRUE(mSuccess);
    EXPECT_EQ(quantities(file, "1010101010"), Q({"10.000"}));
    EXPECT_EQ(quantities(file, "1010105010"), Q({"20.000", "0.200"}));
    EXPECT_EQ(quantities(file, "1010106010"), Q({"20.000"}));
    EXPECT_EQ(quantities(file, "1010107010"), Q({"18.000"})) << "the perimeter by the metre, not as one piece";
    // The floor's threshold (0.200) is summed under its own name after the floor area.
    const Q totals({"45.000", "20.000", "0.200", "20.000", "18.000", "0.000"});
    EXPECT_EQ(sums(file, "1010108"), totals);
    EXPECT_EQ(sums(file, "10102"), totals);
    EXPECT_EQ(sums(file, "102"), totals);
    EXPECT_NE(file.find("[Bez]0.01\r\n     \r\n      " + uiText(5019) + ": Bad WC[end]"), std::string::npos);
    // The area position of a surface carries its VOB and deduction lines.
    const size_t area = file.find("[OZ]1010101010001[end]");
    ASSERT_NE(area, std::string::npos);
    EXPECT_NE(file.find("[Langtext]" + uiText(5251) + ": ", area), std::string::npos);

    // With only the furnishing bit and no furnishing, only the sums would be left: a count of
    // 0 is nothing to price, so no bill is written.
    EXPECT_EQ(writeRooms(16), "");
    EXPECT_FALSE(mSuccess);

    // No room part switched on: no position, and the file is removed again.
    EXPECT_EQ(writeRooms(0), "");
    EXPECT_FALSE(mSuccess);
    EXPECT_FALSE(exists(L"C:\\g2k\\rooms.p81"));
}

// A sum states the sum of the figures it adds, each as the bill writes it (three decimals,
// half away from zero). Two rooms whose ceilings are 1.0004 and 2.0004 m2 are written 1.000
// and 2.000, so their bill sums 3.000 (the unrounded 3.0008 would be written 3.001); ceilings
// of 1.0015 and 2.0015 are written 1.002 and 2.002, summed 3.004 (unrounded 3.003); 1.0025
// and 2.0025, which a double holds a hair below the half, are written 1.003 and 2.003 (a plain
// "%.3f" gives 1.002), summed 3.006 (unrounded 3.005). The walls (10 + 12.5 + 10 + 12.5 = 45
// each) sum to 90 either way.
TEST_F(Gaeb2000RoomBillTest, ASumAddsTheFiguresItStatesAsWritten) {
    const struct {
        double first, second;
        std::string room1, room2, bill;
    } cases[] = {{1.0004, 2.0004, "1.000", "2.000", "3.000"},
                 {1.0015, 2.0015, "1.002", "2.002", "3.004"},
                 {1.0025, 2.0025, "1.003", "2.003", "3.006"}};
    for (const auto& c : cases) {
        GaebRoomAreas areas;
        JnDbQntRoomCalculationData calculation;
        const double ceilings[2] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) {
            const KvDbObjectId id = testkit::addEntity(db, new ZevaDbAreaRoom);
            areas.names.push_back({id, i == 0 ? L"0.01" : L"0.02", L"Raum"});
            QzQntRoomData record = roomRecord(id, ceilings[i]);
            calculation.setRoomAt(i, record);
        }
        const std::string file = writeRoomBill(calculation, areas, 1 | 4);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(quantities(file, "1010105010001"), Q({c.room1})) << "the first room's ceiling";
        EXPECT_EQ(quantities(file, "1010205010001"), Q({c.room2}));
        EXPECT_EQ(sums(file, "1010106"), Q({"45.000", c.room1})) << file;
        EXPECT_EQ(sums(file, "1010206"), Q({"45.000", c.room2}));
        EXPECT_EQ(sums(file, "10103"), Q({"90.000", c.bill}));
        EXPECT_EQ(sums(file, "102"), Q({"90.000", c.bill}));
    }
}

// A room's sum adds the area positions printed under it, with the sign their deduction line
// states, not the room parts' own areas. Two rooms of sub-areas (roomOfSubAreas): the wall
// prints 10.000, the window 1.001 (deducted under VOB) and the door 2.000 (kept by VOB), so
// the wall sum is 10.000 - 1.001 = 8.999, where the wall's own 8.9998 would be written 9.000;
// the ceiling prints 1.000 + 2.000 = 3.000, where its own 3.0008 would be written 3.001. The
// group and the bill add the two rooms: 17.998 and 6.000.
TEST_F(Gaeb2000RoomBillTest, ARoomsSumIsTheSumOfThePositionsPrintedUnderIt) {
    GaebRoomAreas areas;
    JnDbQntRoomCalculationData calculation;
    for (int i = 0; i < 2; ++i) {
        const KvDbObjectId id = testkit::addEntity(db, new ZevaDbAreaRoom);
        areas.names.push_back({id, i == 0 ? L"0.01" : L"0.02", L"Raum"});
        QzQntRoomData record = roomOfSubAreas(id);
        calculation.setRoomAt(i, record);
    }
    const std::string file = writeRoomBill(calculation, areas, 1 | 4);
    ASSERT_FALSE(file.empty());
    for (const std::string room : {"10101", "10102"}) {
        // The area of each sub-area of the wall; none has a reveal, so none states one.
        EXPECT_EQ(quantities(file, room + "01010"), Q({"10.000"})) << "the wall";
        EXPECT_EQ(quantities(file, room + "01020"), Q({"1.001"})) << "the window";
        EXPECT_EQ(quantities(file, room + "01030"), Q({"2.000"})) << "the door";
        EXPECT_EQ(quantities(file, room + "02010"), Q({"1.000"}));
        EXPECT_EQ(quantities(file, room + "02020"), Q({"2.000"}));
        EXPECT_EQ(sums(file, room + "03"), Q({"8.999", "3.000"})) << file;
    }
    EXPECT_EQ(sums(file, "10103"), Q({"17.998", "6.000"}));
    EXPECT_EQ(sums(file, "102"), Q({"17.998", "6.000"}));
}

// Equal polylines of one surface are one sub-area listing both numbers, as equal openings are:
// its position states both pieces, as the room workbook multiplies the row. The 4 x 5 m room
// (roomRecord) with a polyline of 1.25 m2 (2.50 m long) twice in its first wall and one of
// 0.5005 m2 twice in its ceiling, both deducted under VOB: the wall's position 2 x 1.25 = 2.500
// of 2 pieces, the ceiling's 2 x 0.5005 = 1.001 of 2 pieces; the room's walls
// 45 - 2.500 = 42.500, its ceiling 20 - 1.001 = 18.999 (one piece each: 43.750 and 19.500).
TEST_F(Gaeb2000RoomBillTest, MergedEqualPolylinesStateEveryPiece) {
    GaebRoomAreas areas;
    const KvDbObjectId id = testkit::addEntity(db, new ZevaDbAreaRoom);
    areas.names.push_back({id, L"0.01", L"Raum"});
    QzQntRoomData record = roomRecord(id);
    const struct {
        int face;
        double area, length;
        unsigned ids[2];
    } lines[] = {{0, 1.25, 2.5, {7, 8}}, {5, 0.5005, 0.0, {9, 10}}};
    for (const auto& line : lines) {
        QzQntPLineData pline;
        pline.area = line.area;
        pline.length = line.length;
        for (unsigned n : line.ids) pline.mainIds.Add(n);
        QzQntSubAreaData sub;
        sub.setSubEntity(zeva::kSubAreaPolyline);
        sub.setType(1);
        sub.setName(L"Nische");
        sub.setSubtract(true);
        ASSERT_TRUE(sub.setVobAreaLength(1));
        sub.setVobArea(true, 0);
        sub.setQuantities(&pline);
        record.faces[line.face].addSubArea(sub);
    }
    JnDbQntRoomCalculationData calculation;
    calculation.setRoomAt(0, record);
    const std::string file = writeRoomBill(calculation, areas, 1 | 4, L"C:\\g2k\\lines.p81");
    ASSERT_FALSE(file.empty());
    // Each polyline's position (the first wall's and the ceiling's second sub-area): its area and
    // the pieces its text states.
    for (const auto& [oz, area] : {std::make_pair("101010102", "2.500"), std::make_pair("101010502", "1.001")}) {
        EXPECT_EQ(quantities(file, std::string(oz) + "0"), Q({area})) << oz;
        const size_t at = file.find("[OZ]" + std::string(oz) + "[end]");
        ASSERT_NE(at, std::string::npos) << oz;
        const std::string text = file.substr(at, file.find("[Menge]", at) - at);
        EXPECT_NE(text.find("ckzahl: 2.000 St"), std::string::npos) << text;
    }
    EXPECT_EQ(sums(file, "1010106"), Q({"42.500", "18.999"})) << file;
}

// Each kind of position the room bill states is summed under its own name and unit, never
// added to another: two 4 x 5 m rooms (roomRecord: walls 10 + 12.5 + 10 + 12.5 = 45, floor 20
// with a threshold of 0.2, ceiling 20, perimeter 18 m), each with a window in its first wall of
// 1.0006 m2 that VOB deducts (written 1.001) and an inner reveal of 0.3334 and 0.6667 m2
// (written 0.333 and 0.667). A room states walls 45 - 1.001 = 43.999 m2, reveals 0.333 (0.667)
// m2, floor 20.000 m2, thresholds 0.200 m2, ceiling 20.000 m2, perimeter 18.000 m; the group
// and the bill 87.998, 1.000, 40.000, 0.400, 40.000 m2 and 36.000 m.
TEST_F(Gaeb2000RoomBillTest, EachKindOfPositionIsSummedUnderItsOwnNameAndUnit) {
    GaebRoomAreas areas;
    JnDbQntRoomCalculationData calculation;
    const double reveals[2] = {0.3334, 0.6667};
    for (int i = 0; i < 2; ++i) {
        const KvDbObjectId id = testkit::addEntity(db, new ZevaDbAreaRoom);
        areas.names.push_back({id, i == 0 ? L"0.01" : L"0.02", L"Raum"});
        QzQntRoomData record = roomWithRevealedWindow(id, reveals[i]);
        calculation.setRoomAt(i, record);
    }
    const std::string file = writeRoomBill(calculation, areas, 1 | 2 | 4 | 8);
    ASSERT_FALSE(file.empty());
    // The lines of a section of sums, each "name: figure unit".
    auto lines = [&](const std::string& oz) {
        std::vector<std::string> out;
        const size_t at = file.find("[OZ]" + oz + "[end]");
        if (at == std::string::npos) return out;
        const size_t from = file.find("[Bez]", at), to = file.find("[end]", from);
        std::stringstream text(file.substr(from, to - from));
        std::string line;
        std::getline(text, line);
        while (std::getline(text, line)) {
            line.erase(0, line.find_first_not_of(' '));
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) out.push_back(line);
        }
        return out;
    };
    auto stated = [&](const char* wall, const char* reveal, const char* floor, const char* threshold,
                      const char* ceiling, const char* perimeter) {
        return std::vector<std::string>{uiText(5313) + ": " + wall + " m2",    uiText(5023) + ": " + reveal + " m2",
                                        uiText(5314) + ": " + floor + " m2",   uiText(5068) + ": " + threshold + " m2",
                                        uiText(5315) + ": " + ceiling + " m2", uiText(5316) + ": " + perimeter + " m"};
    };
    EXPECT_EQ(quantities(file, "1010101020"), Q({"1.001", "0.333"})) << "the first room's window and its reveal";
    EXPECT_EQ(quantities(file, "1010201020"), Q({"1.001", "0.667"}));
    EXPECT_EQ(lines("1010108"), stated("43.999", "0.333", "20.000", "0.200", "20.000", "18.000")) << file;
    EXPECT_EQ(lines("1010208"), stated("43.999", "0.667", "20.000", "0.200", "20.000", "18.000"));
    EXPECT_EQ(lines("10103"), stated("87.998", "1.000", "40.000", "0.400", "40.000", "36.000"));
    EXPECT_EQ(lines("102"), stated("87.998", "1.000", "40.000", "0.400", "40.000", "36.000"));
}

// A room's perimeter adds the lengths printed under it, each once as its position states
// it: 3.333 + 4.333 = 7.666 m, where counting the first part's two quantity numbers gave
// 2 x 3.333 + 4.333 = 10.999; the two rooms' group and bill 15.332.
TEST_F(Gaeb2000RoomBillTest, ARoomsPerimeterIsTheSumOfTheLengthsPrintedUnderIt) {
    GaebRoomAreas areas;
    JnDbQntRoomCalculationData calculation;
    for (int i = 0; i < 2; ++i) {
        const KvDbObjectId id = testkit::addEntity(db, new ZevaDbAreaRoom);
        areas.names.push_back({id, i == 0 ? L"0.01" : L"0.02", L"Raum"});
        QzQntRoomData record = roomOfPerimeters(id);
        calculation.setRoomAt(i, record);
    }
    const std::string file = writeRoomBill(calculation, areas, 8);
    ASSERT_FALSE(file.empty());
    for (const std::string room : {"10101", "10102"}) {
        EXPECT_EQ(quantities(file, room + "01010"), Q({"3.333"})) << file;
        EXPECT_EQ(quantities(file, room + "01020"), Q({"4.333"}));
        EXPECT_EQ(sums(file, room + "02"), Q({"7.666"}));
    }
    EXPECT_EQ(sums(file, "10103"), Q({"15.332"}));
    EXPECT_EQ(sums(file, "102"), Q({"15.332"}));
}

TEST_F(Gaeb2000RoomBillTest, RoomGroupsInSelectionOrderEachListingItsRooms) {
    GaebRoomAreas areas;
    const JnDbQntRoomCalculationData calculation = roomGroupScene(areas);
    GaebAreasScope scope(true, &areas);
    auto w = writer(settings());
    w->mode = 3;
    w->roomRangeFlags = 31;
    w->writeRooms(calculation, L"C:\\g2k\\groups.p81");
    ASSERT_TRUE(w->success);
    const std::string file = bytes(L"C:\\g2k\\groups.p81");
    auto caption = [&](const std::string& oz) {
        const size_t at = file.find("[OZ]" + oz + "[end]");
        if (at == std::string::npos) return std::string("<none>");
        const size_t bez = file.find("[Bez]", at) + 5;
        return file.substr(bez, std::min(file.find("[end]", bez), file.find('\r', bez)) - bez);
    };
    // Groups in selection order; a group that takes no room gets no section.
    EXPECT_EQ(caption("101"), "G2");
    EXPECT_EQ(caption("10101"), "B");
    EXPECT_EQ(caption("10102"), "C");
    EXPECT_EQ(caption("102"), "G1");
    EXPECT_EQ(caption("10201"), "A");
    EXPECT_EQ(caption("10202"), "B") << "a room of two groups is listed in both";
    EXPECT_EQ(caption("103"), uiText(5327));
    EXPECT_EQ(caption("10301"), "D");
    EXPECT_EQ(file.find("[Bez]G3"), std::string::npos);
    // Group totals hold their rooms; the bill total counts the room of two groups twice (the
    // thresholds, 0.2 a room, under their own name after the floors).
    EXPECT_EQ(sums(file, "10103"), Q({"90.000", "40.000", "0.400", "40.000", "36.000", "0.000"}));
    EXPECT_EQ(sums(file, "10203"), Q({"90.000", "40.000", "0.400", "40.000", "36.000", "0.000"}));
    EXPECT_EQ(sums(file, "10302"), Q({"45.000", "20.000", "0.200", "20.000", "18.000", "0.000"}));
    EXPECT_EQ(sums(file, "104"), Q({"225.000", "100.000", "1.000", "100.000", "90.000", "0.000"}));
}

TEST_F(Gaeb2000RoomBillTest, SubAreaDescriptionPrintsIdentifiersUnsigned) {
    JnUiGaeb2000Output w;
    QzQntFilingData record;
    record.mainIds.Add(7);
    record.mainIds.Add(3000000000u);
    QzQntSubAreaData subArea;
    subArea.setSubEntity(zeva::kSubAreaOpening);
    subArea.setSurface(L"Fliesen");
    subArea.setQuantities(&record);
    EXPECT_EQ(w.describeRoomSubArea(subArea, 1),
              L"\n" + CString(gaebuitest::moduleText(L"ZevaGaebExportUi", 5323).c_str()) + L": 7, 3000000000\n" +
                  CString(gaebuitest::moduleText(L"ZevaGaebExportUi", 5257).c_str()) + L": Fliesen\n");
    subArea.setSubEntity(zeva::kSubAreaPolyline); // a polyline never gets the identifier line
    EXPECT_EQ(w.describeRoomSubArea(subArea, 5).Find(L"3000000000"), -1);
}

TEST_F(Gaeb2000WriterTest, OutlineNumbersOfACrowdedStyleGroupFitTheirLevels) {
    // 4,000 walls of one story and one style.
    QzArray<QzQntEntityData> walls;
    for (unsigned i = 1; i <= 4000; ++i) walls.Add(wallEntity(wallRecord({i}, 10 + i, 2))); // unequal: not merged
    auto w = writer(settings());
    const std::string file = writeBill(*w, walls);
    ASSERT_TRUE(w->success);
    // The declared levels and the position: each section number ends where a level ends,
    // each position number is as long as all levels and the position together.
    std::vector<int> ends;
    int levels = 0, position = 0;
    const std::string level = "[Typ]LVStufe[end]";
    for (size_t p = file.find(level); p != std::string::npos; p = file.find(level, p + 1)) {
        const size_t l = file.find("[Laenge]", p) + 8;
        levels += std::stoi(file.substr(l));
        ends.push_back(levels);
    }
    const size_t item = file.find("[Typ]Position[end]");
    ASSERT_NE(item, std::string::npos);
    position = std::stoi(file.substr(file.find("[Laenge]", item) + 8));
    ASSERT_EQ(ends.size(), 5u);
    EXPECT_LE(levels + position + 1, 14) << "the whole number, index included";
    EXPECT_GE(ends[3] - ends[2], 3) << "the objects of the style group need three characters";
    size_t sections = 0, positions = 0;
    for (size_t p = file.find("[OZ]"); p != std::string::npos; p = file.find("[OZ]", p + 1)) {
        std::string oz = file.substr(p + 4, file.find("[end]", p) - p - 4);
        const bool isPosition = file.rfind("#begin[Position]", p) > file.rfind("#begin[LVBereich]", p) &&
                                file.rfind("#begin[Position]", p) != std::string::npos;
        if (isPosition) {
            EXPECT_EQ(oz.size(), static_cast<size_t>(levels + position)) << oz;
            ++positions;
        } else {
            EXPECT_NE(std::find(ends.begin(), ends.end(), static_cast<int>(oz.size())), ends.end()) << oz;
            ++sections;
        }
        EXPECT_EQ(oz.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz "),
                  std::string::npos)
            << oz;
    }
    EXPECT_GT(sections, 8000u);
    EXPECT_GT(positions, 4000u);
}

} // namespace
