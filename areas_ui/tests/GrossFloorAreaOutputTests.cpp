// The gross-floor-area output against the host's spreadsheet application: one
// story's entry rows, totals and shares on both sheets, rooms' finishing deductions
// as construction area in both editions (also of references and other drawings), a
// derived list, a category the scheme has no column for, and the drawing without
// floor area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "TemplateOutputTestSupport.h"
#include "ZevaAreasUi/JnOutputGFADIN277Template.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbXref.h"
#include "xlauto/xlauto.h"
#include "kvbase/WinPath.h"
#include "testkit/TempDir.h"
#include "testkit/Workbooks.h"

namespace {

using templatetest::OpenWorkbook;
using templatetest::SheetCells;
using Plan = JnDbFloorPlanAreaDwgData;
using RoomEntry = JnDbFloorPlanAreaDwgDataNFA;

Plan plan(const wchar_t* number, wchar_t category, double area) {
    Plan p;
    p.name = number;
    p.remark = L"Teil";
    p.areaClass = category;
    p.area = area;
    p.story = L"EG";
    return p;
}

RoomEntry roomEntry(const wchar_t* number, wchar_t category, double area) {
    RoomEntry e;
    e.roomNumber = number;
    e.description = L"Raum|A";
    e.sector = category;
    e.area = area;
    e.level = L"EG";
    return e;
}

// The first `count` of the rooms 1 x 2.004 and 1 x 3.004 on "EG", their first corners at (x, y)
// and (x + 2, y), in `in`: they print 2.00 + 3.00 = 5.00, though 5.008 rounds to 5.01.
void netRooms(KvDbDatabase* in, double x, double y, int collectionType, int count = 2) {
    for (int k = 0; k < count; ++k) {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(xmltest::box(x + 2.0 * k, y, 1.0, k == 0 ? 2.004 : 3.004));
        r->setRoomNumber(k == 0 ? L"1" : L"2");
        r->setSector(L'a');
        r->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(collectionType));
        EXPECT_EQ(r->setLevel(L"EG"), Korv::eOk);
        (void)testkit::addEntity(in, r);
    }
}

class GrossFloorAreaTest : public templatetest::TemplateOutputTest {
protected:
    void TearDown() override {
        xlauto::quitAll();
        TemplateOutputTest::TearDown();
    }
    KvDbObjectId floorArea(const QzArray<Plan>& gfa, const QzArray<Plan>& cfa, const QzArray<RoomEntry>& nfa,
                           bool derivedCfa = false, bool withRoom = true) {
        if (withRoom) (void)room(L"9", L"EG");
        auto* f = new ZevaDbFloorArea;
        JnDbAreaFloorData::FloorArea g, c;
        g.dwgData = gfa;
        c.dwgData = cfa;
        c.byDifference = derivedCfa ? 1 : 0;
        JnDbAreaFloorData::FloorAreaNFA n;
        n.dwgData = nfa;
        f->setGFA(g);
        f->setCFA(c);
        f->setNFA(n);
        return testkit::addEntity(db, f);
    }
    // The template: sheet 1 with its marker in A4, sheet 2 with its marker in A2.
    CString gfaTemplate() {
        const std::string path = dir.native("GFA.xlt");
        lxw_workbook* wb = workbook_new(path.c_str());
        const std::string marker = templatetest::utf8(zeva::areas::text(8003));
        worksheet_write_string(workbook_add_worksheet(wb, "BGF"), 3, 0, marker.c_str(), nullptr);
        worksheet_write_string(workbook_add_worksheet(wb, "Anteile"), 1, 0, marker.c_str(), nullptr);
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return CString(dir.file("GFA.xlt").c_str());
    }
    bool runOutput() {
        JnOutputGFADIN277Template out(gfaTemplate(), L"C:\\x.xls");
        return out.run();
    }
    static std::wstring t(unsigned id) { return zeva::areas::text(id).GetString(); }
};

TEST_F(GrossFloorAreaTest, OneStoryRowsTotalsAndShares) {
    QzArray<Plan> gfa, cfa;
    QzArray<RoomEntry> nfa;
    nfa.Add(roomEntry(L"2", L'b', 10));
    nfa.Add(roomEntry(L"1", L'a', 25));
    cfa.Add(plan(L"K1", L'a', 8));
    gfa.Add(plan(L"B1", L'a', 43));
    (void)floorArea(gfa, cfa, nfa);
    kv::Transcript::instance().clear();
    ASSERT_TRUE(runOutput());
    EXPECT_NE(transcript().find(L"[wait cursor on]"), std::wstring::npos);
    EXPECT_NE(transcript().find(L"[wait cursor off]"), std::wstring::npos);
    OpenWorkbook book;
    ASSERT_TRUE(book);
    SheetCells one(book.sheet(L"BGF"));
    EXPECT_EQ(one.text(L"A10"), L"EG");
    EXPECT_EQ(one.text(L"B11"), L"1");
    EXPECT_EQ(one.text(L"C11"), L"Raum A");
    EXPECT_EQ(one.text(L"B12"), L"2");
    EXPECT_EQ(one.text(L"B13"), t(8032) + L"K1");
    EXPECT_EQ(one.text(L"B14"), t(8031) + L"B1");
    EXPECT_EQ(one.text(L"A15"), L"EG " + t(8021));
    const struct {
        const wchar_t* cell;
        double value;
    } totals[] = {{L"D16", 25}, {L"E16", 10}, {L"F16", 0},  {L"G16", 35}, {L"H16", 8},
                  {L"K16", 8},  {L"L16", 43}, {L"O16", 43}, {L"D11", 25}, {L"G11", 25}};
    for (const auto& c : totals) EXPECT_DOUBLE_EQ(one.number(c.cell), c.value) << c.cell;
    EXPECT_TRUE(one.bold(L"G16"));
    EXPECT_EQ(one.text(L"A18"), t(8011)) << "the next block starts after the closing row";
    EXPECT_DOUBLE_EQ(one.number(L"O19"), 43.0) << "the story line of the summary";

    SheetCells two(book.sheet(L"Anteile"));
    EXPECT_EQ(two.text(L"A8"), L"EG");
    EXPECT_DOUBLE_EQ(two.number(L"B9"), 25.0);
    EXPECT_DOUBLE_EQ(two.number(L"X9"), 43.0);
    EXPECT_EQ(two.text(L"C9"), t(1859));
    EXPECT_EQ(two.text(L"C10"), L"%");
    // Shares of BGF 43: 25 / 43, 10 / 43, 35 / 43, 8 / 43 in percent, held as the cell's
    // pattern shows them with the length precision's two decimals (58.1395..., 23.2558...,
    // 81.3953..., 18.6046...).
    EXPECT_DOUBLE_EQ(two.number(L"B10"), 58.14);
    EXPECT_DOUBLE_EQ(two.number(L"D10"), 23.26);
    EXPECT_DOUBLE_EQ(two.number(L"H10"), 81.40);
    EXPECT_DOUBLE_EQ(two.number(L"J10"), 18.60);
    EXPECT_DOUBLE_EQ(two.number(L"X10"), 100.0);
}

// A floor area drawn in a drawing without rooms is its story's: its rows stand under "EG" and
// add up to the story's totals (KGF 3 + 5 = 8 of the walls, BGF 43, NRF 43 - 8 = 35 derived).
TEST_F(GrossFloorAreaTest, AFloorAreaInADrawingWithoutRoomsIsItsStorysOwn) {
    QzArray<Plan> gfa, cfa;
    cfa.Add(plan(L"Wand2", L'a', 5));
    cfa.Add(plan(L"Wand1", L'a', 3));
    gfa.Add(plan(L"B1", L'a', 43));
    const KvDbObjectId id = floorArea(gfa, cfa, {}, false, false);
    ZevaDbFloorArea* f = nullptr;
    ASSERT_EQ(ZevaDbFloorArea::open(f, id, KvDb::kForWrite), Korv::eOk);
    JnDbAreaFloorData::FloorAreaNFA n = f->getNFA();
    n.byDifference = 1;
    f->setNFA(n);
    f->close();
    ASSERT_TRUE(runOutput());
    OpenWorkbook book;
    ASSERT_TRUE(book);
    SheetCells one(book.sheet(L"BGF"));
    EXPECT_EQ(one.text(L"A10"), L"EG");
    EXPECT_EQ(one.text(L"B11"), t(8032) + L"Wand2");
    EXPECT_EQ(one.text(L"B12"), t(8032) + L"Wand1");
    EXPECT_EQ(one.text(L"B13"), t(8031) + L"B1");
    EXPECT_DOUBLE_EQ(one.number(L"K11") + one.number(L"K12"), 8.0) << "the KGF rows";
    EXPECT_EQ(one.text(L"A15"), L"EG " + t(8021));
    EXPECT_DOUBLE_EQ(one.number(L"K16"), 8.0);
    EXPECT_DOUBLE_EQ(one.number(L"O16"), 43.0);
    EXPECT_DOUBLE_EQ(one.number(L"G14"), 35.0) << "the derived NRF row";
    EXPECT_DOUBLE_EQ(one.number(L"G16"), 35.0);
}

// The shipped older form prints the columns its rows fill: three categories per kind, so the
// story rows run from A to O (NRF D-G, KGF H-K, BGF L-O) and the shares from A to Y, each sheet
// landscape and one page wide; read back from the written .xlsx.
TEST_F(GrossFloorAreaTest, TheShippedOlderFormPrintsTheColumnsItsRowsFill) {
    const char* product = std::getenv("KORVEX_PRODUCT_DIR");
    if (product == nullptr) GTEST_SKIP() << "KORVEX_PRODUCT_DIR is not set";
    if (testkit::openpyxlPython().empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    QzArray<Plan> gfa, cfa;
    QzArray<RoomEntry> nfa;
    nfa.Add(roomEntry(L"1", L'c', 25));
    cfa.Add(plan(L"K1", L'c', 8));
    gfa.Add(plan(L"B1", L'c', 33));
    (void)floorArea(gfa, cfa, nfa);
    const std::string shipped = std::string(product) + "/Projects/V+U Veredevozuri/F DIN277 BGF/DIN277_BGF.xlt";
    JnOutputGFADIN277Template out(CString(kv::WinPath::toWindows(shipped).c_str()), L"C:\\x.xls");
    ASSERT_TRUE(out.run());
    testkit::TempDir saved("gfa-print");
    const std::vector<std::string> written = testkit::saveWorkbooks(saved.native("out"));
    ASSERT_EQ(written.size(), 1u);
    const std::string read = testkit::readXlsx(written[0], R"(
from openpyxl.utils import get_column_letter
for ws in wb.worksheets:
    last = max(c.column for row in ws.iter_rows() for c in row if c.value is not None)
    # A page setup without fitToWidth fits to one page wide.
    print(ws.print_area, ws.page_setup.orientation, ws.page_setup.fitToWidth or 1, ws.page_setup.fitToHeight,
          ws.sheet_properties.pageSetUpPr.fitToPage, get_column_letter(last))
)");
    // The category c fills the last value columns: O on the rows' sheet, Y (its label) on the shares'.
    EXPECT_EQ(read, "['$A:$O'] landscape 1 0 True O\n['$A:$Y'] landscape 1 0 True Y\n");
}

// What a room's finishing deduction takes off its area lies in the finishing along the walls:
// it is listed as construction area, so that NRF + KGF = BGF.
TEST_F(GrossFloorAreaTest, TheRoomsFinishingDeductionCountsAsConstructionArea) {
    const KvDbObjectId id = room(L"1", L"EG", 10, 5);
    reduceProportionally(id, 3.0);
    QzArray<Plan> gfa, cfa;
    QzArray<RoomEntry> nfa;
    RoomEntry e = roomEntry(L"1", L'a', 50);
    e.roomId = id;
    nfa.Add(e);
    cfa.Add(plan(L"K1", L'a', 10));
    gfa.Add(plan(L"B1", L'a', 60));
    (void)floorArea(gfa, cfa, nfa);
    ASSERT_TRUE(runOutput());
    OpenWorkbook book;
    ASSERT_TRUE(book);
    SheetCells one(book.sheet(L"BGF"));
    EXPECT_EQ(one.text(L"B12"), t(8032) + t(8034));
    EXPECT_NEAR(one.number(L"H12"), 1.5, 1e-9);
    EXPECT_NEAR(one.number(L"G16"), 48.5, 1e-9) << "the room's area with its deduction";
    EXPECT_NEAR(one.number(L"K16"), 11.5, 1e-9) << "the walls and the finishing";
    EXPECT_NEAR(one.number(L"O16"), 60.0, 1e-9);
    EXPECT_NEAR(one.number(L"G16") + one.number(L"K16"), one.number(L"O16"), 1e-9);
}

// NRF + KGF = BGF in both editions' forms, also for deducted rooms seen through an external
// reference or listed by another drawing's floor area: their deductions join the
// construction area as the drawing's own does. A 10 x 5 room of the drawing and a 4 x 5 room
// of the reference, each 3 % off: NRF 48.50 + 19.40, KGF 10.00 + 1.50 + 0.60, BGF 80.00;
// the other drawing's 4 x 5 room, 3 % off, in a BGF of 20.00: NRF 19.40, KGF 0.60.
TEST_F(GrossFloorAreaTest, EveryEditionsFormBalancesWithDeductedRoomsOfAReferenceAndOfAnotherDrawing) {
    const struct {
        int collection;
        wchar_t sector;
        const wchar_t *finishing, *nfaTotal, *cfaTotal, *gfaTotal;
    } editions[] = {{0, L'a', L"H13", L"G17", L"K17", L"O17"}, {2, L'R', L"G13", L"F17", L"I17", L"L17"}};
    for (const auto& edition : editions) {
        SCOPED_TRACE(edition.collection);
        setVars(edition.collection, 0);
        const std::wstring file = dir.file("reference-" + std::to_string(edition.collection) + ".dwg");
        KvDbHandle referenced;
        {
            KvDbDatabase side(true, true);
            ASSERT_EQ(side.setInsunits(6), Korv::eOk);
            const KvDbObjectId id = room(L"2", L"EG", 4, 5, {}, 100, &side);
            reduceProportionally(id, 3.0);
            referenced = id.handle();
            ASSERT_EQ(side.saveAs(file.c_str()), Korv::eOk);
        }
        KvDbObjectId block;
        ASSERT_EQ(kvdbAttachXref(db, file.c_str(), (L"REF" + std::to_wstring(edition.collection)).c_str(), block),
                  Korv::eOk);
        const KvDbObjectId insert = testkit::addEntity(db, new KvDbBlockReference({30, 0, 0}, block));
        ZevaDbApp::updateXRefsData();
        const KvDbObjectId own = room(L"1", L"EG", 10, 5);
        reduceProportionally(own, 3.0);

        QzArray<Plan> gfa, cfa;
        QzArray<RoomEntry> nfa;
        RoomEntry mine = roomEntry(L"1", edition.sector, 50);
        mine.roomId = own;
        nfa.Add(mine);
        RoomEntry seen = roomEntry(L"2", edition.sector, 20);
        seen.xrefId = block;
        seen.xrefHandle = insert.handle();
        seen.roomHandle = referenced;
        nfa.Add(seen);
        cfa.Add(plan(L"K1", edition.sector, 10));
        gfa.Add(plan(L"B1", edition.sector, 80));
        const KvDbObjectId area = floorArea(gfa, cfa, nfa);
        // The other drawing, listed by the floor area's BGF.
        const std::wstring other = dir.file("other-" + std::to_string(edition.collection) + ".dwg");
        JnDbFloorPlanAreaExtData listed;
        listed.path = other.c_str();
        {
            KvDbDatabase side(true, true);
            ASSERT_EQ(side.setInsunits(6), Korv::eOk);
            // The drawing's settings go into a drawing with a file name (else into the working one).
            ASSERT_EQ(side.saveAs(other.c_str()), Korv::eOk);
            ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, &side);
            ASSERT_NE(vars, nullptr);
            vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(edition.collection));
            vars->close();
            const KvDbObjectId id = room(L"3", L"EG", 4, 5, {}, 100, &side);
            reduceProportionally(id, 3.0);
            auto* f = new ZevaDbFloorArea;
            JnDbAreaFloorData::FloorArea g;
            g.dwgData.Add(plan(L"B2", edition.sector, 20));
            f->setGFA(g);
            JnDbAreaFloorData::FloorAreaNFA n;
            RoomEntry e = roomEntry(L"3", edition.sector, 20);
            e.roomId = id;
            e.roomHandle = id.handle();
            n.dwgData.Add(e);
            f->setNFA(n);
            listed.floorAreaHandle = testkit::addEntity(&side, f).handle();
            ASSERT_EQ(side.saveAs(other.c_str()), Korv::eOk);
        }
        {
            ZevaDbFloorArea* f = nullptr;
            ASSERT_EQ(ZevaDbFloorArea::open(f, area, KvDb::kForWrite), Korv::eOk);
            JnDbAreaFloorData::FloorArea g = f->getGFA();
            g.extData.Add(listed);
            f->setGFA(g);
            f->close();
        }
        JnOutputGFADIN277Template out(gfaTemplate(), L"C:\\x.xls");
        ASSERT_TRUE(out.run());
        ASSERT_EQ(out.drawings().GetSize(), 2);
        // The grand totals over both drawings, by value index: each kind's categories, then its total.
        const int group = edition.collection == 2 ? 3 : 4;
        const double* totals = out.totals();
        EXPECT_NEAR(totals[group - 1], 48.5 + 19.4 + 19.4, 1e-9) << "NRF";
        EXPECT_NEAR(totals[2 * group - 1], 10 + 1.5 + 0.6 + 0.6, 1e-9) << "KGF";
        EXPECT_NEAR(totals[3 * group - 1], 100.0, 1e-9) << "BGF";
        EXPECT_NEAR(totals[group - 1] + totals[2 * group - 1], totals[3 * group - 1], 1e-9) << "NRF + KGF = BGF";
        {
            OpenWorkbook book;
            ASSERT_TRUE(book);
            SheetCells one(book.sheet(L"BGF"));
            EXPECT_EQ(one.text(L"B12"), L"2") << "the referenced room's row";
            EXPECT_EQ(one.text(L"B13"), t(8032) + t(8034));
            EXPECT_NEAR(one.number(edition.finishing), 1.5 + 0.6, 1e-9) << "both rooms' deductions";
            EXPECT_NEAR(one.number(edition.nfaTotal), 48.5 + 19.4, 1e-9);
            EXPECT_NEAR(one.number(edition.cfaTotal), 10 + 1.5 + 0.6, 1e-9);
            EXPECT_NEAR(one.number(edition.gfaTotal), 80.0, 1e-9);
            EXPECT_NEAR(one.number(edition.nfaTotal) + one.number(edition.cfaTotal), one.number(edition.gfaTotal), 1e-9)
                << "NRF + KGF = BGF";
        }
        xlauto::quitAll();
        for (const KvDbObjectId& id : {area, own, insert}) {
            KvDbObject* o = nullptr;
            ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(o->erase(), Korv::eOk);
            o->close();
        }
    }
}

TEST_F(GrossFloorAreaTest, DerivedRowAndUnknownCategory) {
    QzArray<Plan> gfa, cfa;
    QzArray<RoomEntry> nfa;
    nfa.Add(roomEntry(L"1", L'a', 25));
    nfa.Add(roomEntry(L"2", L'R', 5)); // a letter of the other rule set
    gfa.Add(plan(L"B1", L'a', 43));
    cfa.Add(plan(L"K1", L'a', 99));
    (void)floorArea(gfa, cfa, nfa, true);
    ASSERT_TRUE(runOutput());
    OpenWorkbook book;
    SheetCells one(book.sheet(L"BGF"));
    // Rows: NFA 1 and 2, GFA B1, the derived CFA row.
    EXPECT_DOUBLE_EQ(one.number(L"G12"), 5.0) << "counted in the kind's total";
    for (const wchar_t* c : {L"D12", L"E12", L"F12"}) EXPECT_DOUBLE_EQ(one.number(c), 0.0) << c;
    // The formula names the areas by their abbreviations, so that it prints whole in its column.
    EXPECT_EQ(one.text(L"B14"), L"KGF = BGF - NGF");
    EXPECT_DOUBLE_EQ(one.number(L"H14"), 43.0 - 30.0);
    EXPECT_DOUBLE_EQ(one.number(L"K14"), 13.0);
    EXPECT_DOUBLE_EQ(one.number(L"G16"), 30.0);
}

TEST_F(GrossFloorAreaTest, NoFloorAreaTellsTheUserAndOpensNothing) {
    kvui::MessageBoxRequest seen;
    ui().expectMessageBox([&seen](const kvui::MessageBoxRequest& r) {
        seen = r;
        return IDOK;
    });
    JnOutputGFADIN277Template out(gfaTemplate(), L"C:\\x.xls");
    EXPECT_FALSE(out.run());
    EXPECT_EQ(seen.text, t(5048));
    EXPECT_EQ(seen.caption, t(5047));
    EXPECT_EQ(seen.owner, nullptr);
    EXPECT_TRUE(xlauto::openWorkbookNames().empty());
}

} // namespace

// A story whose net area is computed as BGF - KGF gives it the rooms' printed figures, as the net
// floor area form does, and KGF prints what the BGF leaves. Rooms 1 x 2.004 and 1 x 3.004 print
// 2.00 and 3.00 (5.00), though 5.008 rounds to 5.01; BGF 10 measured, KGF 10 - 5.008 = 4.992
// (4.99): before, NRF 10.00 - 4.99 = 5.01 against the rooms' 5.00. Now NRF 5.00, KGF 10.00 - 5.00
// = 5.00 (the one wall row takes the cent), beside the origin and in surveyor's coordinates.
// Rooms that cover the story only in part (one room, 2.00 of 5.01) leave the computed figures.
namespace {

struct ComputedNetCase {
    const char* name;
    double x, y;
    bool bothRooms;
    double nrf, kgf;
};

// The case's name, so that the test's name is the same in every build.
void PrintTo(const ComputedNetCase& c, std::ostream* os) { *os << c.name; }

class GrossFloorAreaNetTest : public GrossFloorAreaTest, public ::testing::WithParamInterface<ComputedNetCase> {};

TEST_P(GrossFloorAreaNetTest, AComputedNetAreaIsTheRoomsPrintedFiguresAndConstructionTakesTheRest) {
    const ComputedNetCase& c = GetParam();
    netRooms(db, c.x, c.y, collectionType, c.bothRooms ? 2 : 1);
    QzArray<Plan> gfa, cfa;
    cfa.Add(plan(L"Wand1", L'a', 4.992));
    gfa.Add(plan(L"B1", L'a', 10.0));
    const KvDbObjectId id = floorArea(gfa, cfa, {}, false, false);
    ZevaDbFloorArea* f = nullptr;
    ASSERT_EQ(ZevaDbFloorArea::open(f, id, KvDb::kForWrite), Korv::eOk);
    JnDbAreaFloorData::FloorAreaNFA n = f->getNFA();
    n.byDifference = 1;
    f->setNFA(n);
    f->close();
    ASSERT_TRUE(runOutput());
    OpenWorkbook book;
    ASSERT_TRUE(book);
    SheetCells one(book.sheet(L"BGF"));
    // Rows: the wall (11), the outline (12), the computed NRF (13); the story's totals (15).
    EXPECT_DOUBLE_EQ(one.number(L"K11"), c.kgf) << "the wall row";
    EXPECT_DOUBLE_EQ(one.number(L"G13"), c.nrf) << "the computed NRF row";
    EXPECT_DOUBLE_EQ(one.number(L"G15"), c.nrf);
    EXPECT_DOUBLE_EQ(one.number(L"K15"), c.kgf);
    EXPECT_DOUBLE_EQ(one.number(L"O15"), 10.0);
}

INSTANTIATE_TEST_SUITE_P(Sites, GrossFloorAreaNetTest,
                         ::testing::Values(ComputedNetCase{"Origin", 0, 0, true, 5.00, 5.00},
                                           ComputedNetCase{"FarOut", 3500000, 5800000, true, 5.00, 5.00},
                                           ComputedNetCase{"FarOutOneRoom", 3500000, 5800000, false, 5.01, 4.99}),
                         [](const ::testing::TestParamInfo<ComputedNetCase>& info) { return info.param.name; });

} // namespace

// The same story read from another drawing, whose floor area the working drawing's lists: the
// computed NRF is the rooms of that drawing as printed, 2.00 + 3.00 = 5.00, and the wall row prints
// what its BGF leaves, 10.00 - 5.00 = 5.00. Before, a floor area of another drawing kept BGF - KGF,
// 10.00 - 4.99 = 5.01 (its rooms were not looked at). The working drawing's own story (BGF 20, KGF
// 4, no rooms) keeps its computed 16.00. Beside the origin and in surveyor's coordinates.
namespace {

TEST_F(GrossFloorAreaTest, AComputedNetAreaOfAnotherDrawingIsThatDrawingsRoomsPrintedFigures) {
    const struct {
        const char* name;
        double x, y;
    } sites[] = {{"origin", 0, 0}, {"far", 3500000, 5800000}};
    for (const auto& site : sites) {
        SCOPED_TRACE(site.name);
        const std::wstring other = dir.file(std::string("other-") + site.name + ".dwg");
        JnDbFloorPlanAreaExtData listed;
        listed.path = other.c_str();
        {
            KvDbDatabase side(true, true);
            ASSERT_EQ(side.setInsunits(6), Korv::eOk);
            ASSERT_EQ(side.saveAs(other.c_str()), Korv::eOk);
            ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, &side);
            ASSERT_NE(vars, nullptr);
            vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(collectionType));
            vars->close();
            netRooms(&side, site.x, site.y, collectionType);
            auto* f = new ZevaDbFloorArea;
            JnDbAreaFloorData::FloorArea g, c;
            g.dwgData.Add(plan(L"B2", L'a', 10.0));
            c.dwgData.Add(plan(L"Wand2", L'a', 4.992));
            JnDbAreaFloorData::FloorAreaNFA n;
            n.byDifference = 1;
            f->setGFA(g);
            f->setCFA(c);
            f->setNFA(n);
            listed.floorAreaHandle = testkit::addEntity(&side, f).handle();
            ASSERT_EQ(side.saveAs(other.c_str()), Korv::eOk);
        }
        QzArray<Plan> gfa, cfa;
        cfa.Add(plan(L"Wand1", L'a', 4.0));
        gfa.Add(plan(L"B1", L'a', 20.0));
        const KvDbObjectId area = floorArea(gfa, cfa, {}, false, false);
        {
            ZevaDbFloorArea* f = nullptr;
            ASSERT_EQ(ZevaDbFloorArea::open(f, area, KvDb::kForWrite), Korv::eOk);
            JnDbAreaFloorData::FloorAreaNFA n = f->getNFA();
            n.byDifference = 1;
            f->setNFA(n);
            JnDbAreaFloorData::FloorArea g = f->getGFA();
            g.extData.Add(listed);
            f->setGFA(g);
            f->close();
        }
        ASSERT_TRUE(runOutput());
        {
            OpenWorkbook book;
            ASSERT_TRUE(book);
            SheetCells one(book.sheet(L"BGF"));
            // Each drawing's block: its rows, then the story's label and the totals under it.
            int wall = 0;
            std::vector<int> totals;
            for (int row = 1; row < 80; ++row) {
                const std::wstring r = std::to_wstring(row);
                if (one.text((L"B" + r).c_str()) == t(8032) + L"Wand2") wall = row;
                if (one.text((L"A" + r).c_str()) == L"EG " + t(8021)) totals.push_back(row + 1);
            }
            ASSERT_NE(wall, 0) << "the other drawing's wall row";
            ASSERT_EQ(totals.size(), 2u) << "one story in each drawing";
            EXPECT_DOUBLE_EQ(one.number((L"K" + std::to_wstring(wall)).c_str()), 5.0) << "its wall row";
            const std::wstring mine = std::to_wstring(totals[0]), theirs = std::to_wstring(totals[1]);
            EXPECT_DOUBLE_EQ(one.number((L"G" + theirs).c_str()), 5.0) << "NRF, the other drawing's rooms";
            EXPECT_DOUBLE_EQ(one.number((L"K" + theirs).c_str()), 5.0) << "KGF";
            EXPECT_DOUBLE_EQ(one.number((L"O" + theirs).c_str()), 10.0) << "BGF";
            EXPECT_DOUBLE_EQ(one.number((L"G" + mine).c_str()), 16.0) << "the working drawing's computed NRF";
            EXPECT_DOUBLE_EQ(one.number((L"K" + mine).c_str()), 4.0);
        }
        xlauto::quitAll();
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, area, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(o->erase(), Korv::eOk);
        o->close();
    }
}

} // namespace
