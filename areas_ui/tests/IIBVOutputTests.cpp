// The II. BV output against the host's spreadsheet application: its columns, the
// shape rows of a room with factors and signs, a room's fixed reduction, group
// sections on both sheets with the global reduction, and the order of the rooms.
#include <gtest/gtest.h>

#include "TemplateOutputTestSupport.h"
#include "ZevaAreasUi/JnOutput2BVTemplate.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "xlauto/xlauto.h"

namespace {

using templatetest::OpenWorkbook;
using templatetest::SheetCells;
using templatetest::subArea;

class IIBVTest : public templatetest::TemplateOutputTest {
protected:
    void TearDown() override {
        xlauto::quitAll();
        TemplateOutputTest::TearDown();
    }
    // Runs the output; the last column it found.
    int runOutput(const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups) {
        templatetest::writeTwoSheetTemplate(dir.native("BV.xlt"), 8001, 8002);
        CString path(dir.file("BV.xlt").c_str());
        CString output = path;
        JnOutput2BVTemplate out(path, &output, rooms, groups, nullptr);
        out.run();
        return out.lastColumn();
    }
    CString formulaOf(const KvDbObjectId& roomId, int entry) {
        ZevaDbAreaRoom* r = nullptr;
        EXPECT_EQ(ZevaDbAreaRoom::open(r, roomId, KvDb::kForRead), Korv::eOk);
        if (r == nullptr) return L"?";
        const QelGeProfile& p = entry == 0 ? r->dissectProfile() : r->subAreas()[entry - 1].dissectProfile;
        CString formula;
        double area = 0;
        (void)JnDbAreaDissection::getShapeFormula(db, *p.ringAt(0), formula, area);
        r->close();
        return formula;
    }
    KvDbObjectId halfOffRoom(const wchar_t* number) {
        QzArray<templatetest::SubArea> subs;
        subs.Add(subArea(L"Nische", '-', 50, 1, 2));
        return room(number, L"EG", 4, 5, subs, 100);
    }
    static std::wstring t(unsigned id) { return zeva::areas::text(id).GetString(); }
};

TEST_F(IIBVTest, ShapeRowsWithFactorsAndTheRoomTotal) {
    const KvDbObjectId id = halfOffRoom(L"1");
    const int last = runOutput(list({entry(id, L"EG", L"1")}), {});
    EXPECT_EQ(last, 9) << "no sketch, formulas shown: A to J";
    OpenWorkbook book;
    ASSERT_TRUE(book);
    SheetCells s(book.sheet(zeva::areas::text(8001)));
    EXPECT_EQ(s.text(L"A6"), t(8026));
    EXPECT_EQ(s.text(L"A7"), L"1");
    EXPECT_EQ(s.text(L"H7"), L"1.");
    EXPECT_EQ(s.text(L"I7"), L"+" + std::wstring(formulaOf(id, 0).GetString()));
    EXPECT_EQ(s.number(L"J7"), 20.0);
    EXPECT_EQ(s.text(L"G8"), L"Nische");
    EXPECT_EQ(s.text(L"H8"), L"2.");
    EXPECT_EQ(s.text(L"I8"), L"-0,50 * (" + std::wstring(formulaOf(id, 1).GetString()) + L")");
    EXPECT_EQ(s.number(L"J8"), -1.0);
    EXPECT_EQ(s.text(L"G9"), t(8011));
    EXPECT_EQ(s.number(L"J9"), 19.0);
    // The section footer and the sheet's totals per room type.
    EXPECT_EQ(s.text(L"C11"), L"Work");
    EXPECT_EQ(s.number(L"D11"), 19.0);
    EXPECT_EQ(s.text(L"F11"), L"(1 " + t(8024) + L")");
    EXPECT_EQ(s.number(L"J12"), 19.0);
    EXPECT_EQ(s.text(L"A13"), t(8025));
}

// One room, one living area in every file: a 4 x 5 room with two zones of 1.00 x 1.03 counted
// half. The room's total is its living area as the area evaluation and the stamp give it, each
// share taken of the zone's area as shown and the sum shown once: 20 - 2 x 1.03 / 2 = 18.97. Each
// zone's share, 0.515, shows -0.52, and the rows would add up to 18.96; so the first of the two
// (a tie) prints -0.51, and the rows add up to the total printed under them. The room type's line
// and the sheet's total carry the room's 18.97. With shape formulas (area column J) and with one
// row per entry (calculation type 1, area column H).
TEST_F(IIBVTest, ZonesCountedHalfPrintRowsThatAddUpToTheRoomsLivingArea) {
    for (const auto& [calculation, area] : {std::pair{0, L'J'}, std::pair{1, L'H'}}) {
        SCOPED_TRACE(calculation);
        setVars(0, calculation);
        QzArray<templatetest::SubArea> subs;
        subs.Add(subArea(L"Schräge Süd", '-', 50, 1, 1.03));
        subs.Add(subArea(L"Schräge Nord", '-', 50, 1, 1.03));
        const KvDbObjectId id = room(L"1", L"DG", 4, 5, subs, 100);
        runOutput(list({entry(id, L"DG", L"1")}), {});
        OpenWorkbook book;
        ASSERT_TRUE(book);
        SheetCells s(book.sheet(zeva::areas::text(8001)));
        const auto at = [&](int row) { return std::wstring(1, area) + std::to_wstring(row); };
        EXPECT_DOUBLE_EQ(s.number(at(7).c_str()), 20.0);
        EXPECT_DOUBLE_EQ(s.number(at(8).c_str()), -0.51) << "the cent the rows miss";
        EXPECT_DOUBLE_EQ(s.number(at(9).c_str()), -0.52) << "half of 1.03, shown";
        EXPECT_EQ(s.text(L"G10"), t(8011));
        EXPECT_DOUBLE_EQ(s.number(at(10).c_str()), 18.97) << "the room's living area";
        EXPECT_NEAR(s.number(at(7).c_str()) + s.number(at(8).c_str()) + s.number(at(9).c_str()), 18.97, 1e-9);
        EXPECT_DOUBLE_EQ(s.number(L"D12"), 18.97) << "the room type's sum";
        EXPECT_DOUBLE_EQ(s.number(at(16).c_str()), 18.97) << "the sheet's total";
        xlauto::quitAll(); // the next run's workbook is then the open one
    }
}

TEST_F(IIBVTest, GroupWithGlobalReductionOnTheSecondSheetAndNumbersAsText) {
    const KvDbObjectId a = halfOffRoom(L"2"), b = room(L"9", L"EG", 3, 3), c = room(L"10", L"EG", 3, 3);
    const KvDbObjectId g = group(L"W", L"EG", {a}, true, 10.0);
    ZevaDbRoomGroup* open = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(open, g, KvDb::kForRead), Korv::eOk);
    const double living = open->livingArea();
    open->close();
    runOutput(list({entry(a, L"EG", L"2"), entry(b, L"EG", L"9"), entry(c, L"EG", L"10")}),
              list({entry(g, L"EG", L"W")}));
    OpenWorkbook book;
    SheetCells second(book.sheet(zeva::areas::text(8002)));
    EXPECT_EQ(second.text(L"A6"), L"W");
    EXPECT_EQ(second.text(L"A7"), L"2");
    EXPECT_EQ(second.number(L"J9"), 19.0) << "the room total, unreduced";
    // Footer: heading, one room-type line, subtotal, reduction, reduced total.
    EXPECT_EQ(second.text(L"A10"), L"W");
    EXPECT_EQ(second.text(L"I12"), t(8014));
    EXPECT_EQ(second.number(L"J12"), 19.0);
    EXPECT_EQ(second.text(L"I13"), t(8015) + L" 10,00%");
    EXPECT_NEAR(second.number(L"J13"), living - 19.0, 1e-9);
    EXPECT_NEAR(second.number(L"J14"), living, 1e-9);
    // The ungrouped rooms on the first sheet; numbers sort as text, "10" before "9".
    SheetCells first(book.sheet(zeva::areas::text(8001)));
    EXPECT_EQ(first.text(L"A7"), L"10");
    EXPECT_EQ(first.text(L"A9"), L"9");
}

// A 4 x 3 room with a fixed reduction on every side, as the net-floor-area form
// takes it: 0.50 counts the reduced area of 6.00, 2.00 leaves nothing and counts 0.
TEST_F(IIBVTest, AFixedReductionCountsTheReducedAreaAndNothingWhenNoneIsLeft) {
    for (auto [reduction, expected] : {std::pair{0.5, 6.0}, {2.0, 0.0}}) {
        SCOPED_TRACE(reduction);
        const KvDbObjectId id = room(L"1", L"EG", 4, 3);
        reduceOnEverySide(id, reduction);
        runOutput(list({entry(id, L"EG", L"1")}), {});
        OpenWorkbook book;
        ASSERT_TRUE(book);
        SheetCells s(book.sheet(zeva::areas::text(8001)));
        EXPECT_EQ(s.text(L"A7"), L"1");
        EXPECT_NEAR(s.number(L"J7"), expected, 1e-9) << "the reduced shape";
        EXPECT_EQ(s.text(L"G8"), t(8011));
        EXPECT_NEAR(s.number(L"J8"), expected, 1e-9) << "the room total";
        EXPECT_NEAR(s.number(L"D10"), expected, 1e-9) << "the room type's sum";
        EXPECT_NEAR(s.number(L"J11"), expected, 1e-9) << "the sheet's total";
        xlauto::quitAll(); // the next run's workbook is then the open one
    }
}

TEST_F(IIBVTest, WithoutApplicationNothingIsShown) {
    testkit::DwgManagerDouble manager;
    xlauto::unregisterProgId();
    (void)runOutput(list({entry(room(L"1", L"EG"), L"EG", L"1")}), {});
    xlauto::registerServer();
    EXPECT_TRUE(manager.messages.empty());
    EXPECT_TRUE(xlauto::openWorkbookNames().empty());
}

TEST_F(IIBVTest, SketchBesideTheRoomAddsTheMissingHeight) {
    setVars(0, 0, false, 0.0, true);
    const KvDbObjectId id = room(L"1", L"EG");
    EXPECT_EQ(runOutput(list({entry(id, L"EG", L"1")}), {}), 10) << "the sketch column G stays";
    OpenWorkbook book;
    SheetCells s(book.sheet(zeva::areas::text(8001)));
    EXPECT_EQ(s.text(L"H7"), L"Main Area");
    EXPECT_EQ(s.number(L"K8"), 20.0) << "the room total";
    // Two rows of 15 points beside a picture of 95: one more row of 95 - 30 + 5 points.
    const _variant_t height = JnXl::get(s.range(L"A9").get(), JnXl::disp::RowHeight);
    EXPECT_DOUBLE_EQ(static_cast<double>(height), 70.0);
    EXPECT_TRUE(s.framed(L"G7:G9"));
    EXPECT_EQ(s.text(L"A10"), t(8026)) << "the footer below the extra row";
}

} // namespace
