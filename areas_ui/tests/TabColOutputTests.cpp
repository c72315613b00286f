// The table-column output against the host's spreadsheet application: room blocks
// in both layouts, footers and totals on both sheets, negligible sub-areas, the
// sheets it adds and deletes, the failures it reports, and the cell functions of
// the template base it uses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "ForwardingDispatch.h"
#include "TemplateOutputTestSupport.h"
#include "ZevaAreasUi/JnOutputTabColTemplate.h"
#include "ZevaAreasUi/JnUiRoomShape.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvcom/dispatch.h"
#include "testkit/Workbooks.h"
#include "xlauto/xlauto.h"

namespace {

using templatetest::OpenWorkbook;
using templatetest::SheetCells;
using templatetest::subArea;

// Forwards every call to the application's object, but a get of one member answers nothing.
class WithoutMember : public areastest::ForwardingDispatch {
public:
    WithoutMember(IDispatch* inner, DISPID missing) : ForwardingDispatch(inner), mMissing(missing) {}
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                   UINT* argErr) override {
        if (id == mMissing) {
            if (result != nullptr) VariantInit(result);
            return S_OK;
        }
        return mInner->Invoke(id, riid, lcid, flags, params, result, info, argErr);
    }

private:
    DISPID mMissing;
};

class TabColTest : public templatetest::TemplateOutputTest {
protected:
    void TearDown() override {
        xlauto::quitAll();
        xlauto::setVersion(L"16.0");
        TemplateOutputTest::TearDown();
    }
    // The template's Windows path (written first).
    CString tabColTemplate(const std::string& name = "Tab.xlt", bool third = false, bool named = true) {
        templatetest::writeTabColTemplate(dir.native(name), third, named);
        return CString(dir.file(name).c_str());
    }
    void runOutput(const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups,
                   const CString& templatePath) {
        CString output = templatePath;
        JnOutputTabColTemplate out(templatePath, &output, rooms, groups);
        out.writeToWorkbook();
    }
    // Room 1.01: 4 × 5 at 100 % with the sub-area "Kamin" taken off at 50 %, 2 × 1.
    KvDbObjectId kaminRoom() {
        QzArray<templatetest::SubArea> subs;
        subs.Add(subArea(L"Kamin", '-', 50, 2, 1));
        return room(L"1.01", L"EG", 4, 5, subs, 100);
    }
    // The shape formula of the first ring of an entry's dissection.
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
    static std::wstring w(const CString& s) { return s.GetString(); }
    static std::wstring t(unsigned id) { return zeva::areas::text(id).GetString(); }
};

TEST_F(TabColTest, UngroupedRoomBlockFooterAndSheetTotal) {
    const KvDbObjectId id = kaminRoom();
    const CString main = formulaOf(id, 0), kamin = formulaOf(id, 1);
    runOutput(list({entry(id, L"EG", L"1.01")}), {}, tabColTemplate());
    OpenWorkbook book;
    ASSERT_TRUE(book);
    EXPECT_EQ(book.sheetNames(), std::vector<std::wstring>{t(8027)}) << "the empty second sheet is deleted";
    SheetCells s(book.sheet(zeva::areas::text(8027)));
    EXPECT_EQ(s.text(L"A6"), t(8026));
    EXPECT_EQ(s.text(L"A7"), L"1.01");
    EXPECT_EQ(s.number(L"K7"), 18.0);
    EXPECT_EQ(s.text(L"D7"), t(1826));
    EXPECT_EQ(s.text(L"D8"), t(1825));
    const std::wstring plain = L"+ " + w(main);
    for (const wchar_t* c : {L"M7", L"P7", L"S7"}) EXPECT_EQ(s.text(c), L"1.") << c;
    for (const wchar_t* c : {L"N7", L"Q7", L"T7"}) EXPECT_EQ(s.text(c), plain) << c;
    for (const wchar_t* c : {L"O7", L"R7", L"U7"}) EXPECT_EQ(s.number(c), 20.0) << c;
    EXPECT_EQ(s.format(L"O7"), L"0,00");
    EXPECT_EQ(s.text(L"P8"), L"2.");
    EXPECT_EQ(s.text(L"Q8"), L"-0,50 * (" + w(kamin) + L")");
    EXPECT_EQ(s.number(L"R8"), -1.0);
    for (const wchar_t* c : {L"M8", L"N8", L"O8", L"S8", L"T8", L"U8"}) EXPECT_EQ(s.text(c), L"") << c;
    EXPECT_TRUE(s.framed(L"S8:U8"));
    EXPECT_EQ(s.line(L"T8", 7), -4142) << "no line inside the outline";
    // Room total, ungrouped footer and sheet total.
    EXPECT_EQ(s.text(L"N9"), t(8011));
    EXPECT_TRUE(s.bold(L"L9:U9"));
    const struct {
        const wchar_t* row;
        double o, r, u;
    } totals[] = {{L"9", 20, 19, 20}, {L"11", 20, 19, 20}, {L"13", 20, 19, 20}};
    for (const auto& row : totals) {
        EXPECT_EQ(s.number((std::wstring(L"O") + row.row).c_str()), row.o) << row.row;
        EXPECT_EQ(s.number((std::wstring(L"R") + row.row).c_str()), row.r) << row.row;
        EXPECT_EQ(s.number((std::wstring(L"U") + row.row).c_str()), row.u) << row.row;
    }
    EXPECT_EQ(s.text(L"A10"), t(8026));
    EXPECT_EQ(s.number(L"K11"), 18.0);
    EXPECT_EQ(s.text(L"J11"), t(8030));
    EXPECT_EQ(s.text(L"A12"), t(8025));
    EXPECT_EQ(s.number(L"K13"), 18.0);
    EXPECT_TRUE(s.framed(L"A12:U14")) << "the total's box reaches the row after it";

    // The saved file says the same.
    const std::vector<std::string> saved = testkit::saveWorkbooks(dir.native("out"));
    ASSERT_EQ(saved.size(), 1u);
    if (testkit::openpyxlPython().empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(testkit::readXlsx(saved[0], R"(
ws = wb.worksheets[0]
print(ws['A7'].value, ws['R8'].value, ws['R13'].value, ws['O7'].number_format, ws['N9'].font.b)
)"),
              "1.01 -1 19 0.00 True\n");
}

// With the areas rounded to steps (0.25, halves up) the room table prints the room as its stamp
// states it, its rows adding up to that figure: 4 x 5 with four additions 1.00 x 1.10 and a
// shaft 0.50 x 0.50 taken off is 20 + 4.40 - 0.25 = 24.15 (96.6 steps, 24.25). Each row on its
// own prints 20 + 4 x 1.00 - 0.25 = 23.75, two steps short; the first two additions (0.10 under
// each, a tie) print 1.25. In each of the three columns (area, weighted, unreduced) the rows are
// 20 / 1.25 / 1.25 / 1 / 1 / -0.25 and the room's total 24.25; before, 23.75.
TEST_F(TabColTest, RoundedToStepsTheRoomsRowsAddUpToTheFigureOfItsStamp) {
    areastest::roundAreasToSteps(0.25);
    if (HasFatalFailure()) return;
    QzArray<templatetest::SubArea> subs;
    for (int k = 0; k < 4; ++k) subs.Add(subArea(L"Erker", '+', 100, 1, 1.1));
    subs.Add(subArea(L"Schacht", '-', 100, 0.5, 0.5));
    const KvDbObjectId id = room(L"1.01", L"EG", 4, 5, subs, 100);
    runOutput(list({entry(id, L"EG", L"1.01")}), {}, tabColTemplate());
    OpenWorkbook book;
    ASSERT_TRUE(book);
    SheetCells s(book.sheet(zeva::areas::text(8027)));
    for (const wchar_t* col : {L"O", L"R", L"U"}) {
        SCOPED_TRACE(std::wstring(col));
        std::vector<double> rows;
        for (int r = 7; r < 13; ++r) rows.push_back(s.number((col + std::to_wstring(r)).c_str()));
        EXPECT_EQ(rows, std::vector<double>({20, 1.25, 1.25, 1, 1, -0.25}));
        EXPECT_EQ(s.number((col + std::wstring(L"13")).c_str()), 24.25) << "the room's total";
    }
    EXPECT_EQ(s.text(L"N13"), t(8011));

    // A room of 4 x 5.10 = 20.40 (20.50) less 3 %: its stamp rounds 19.788 once, 19.75, so the
    // reduction prints -0.75 in the area and the weighted column; before, -0.712 rounded on its
    // own printed -0.50 and the room 20.00.
    const KvDbObjectId reduced = room(L"1.02", L"EG", 4, 5.1, {}, 100);
    {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, reduced, KvDb::kForWrite), Korv::eOk);
        r->setIsFixedReduction(false);
        r->setPropReduction(3);
        r->close();
    }
    xlauto::quitAll();
    runOutput(list({entry(reduced, L"EG", L"1.02")}), {}, tabColTemplate("Tab2.xlt"));
    OpenWorkbook second;
    ASSERT_TRUE(second);
    SheetCells b(second.sheet(zeva::areas::text(8027)));
    for (const wchar_t* col : {L"O", L"R"}) {
        SCOPED_TRACE(std::wstring(col));
        EXPECT_EQ(b.number((col + std::wstring(L"7")).c_str()), 20.5);
        EXPECT_EQ(b.number((col + std::wstring(L"8")).c_str()), 20.5) << "the subtotal";
        EXPECT_EQ(b.number((col + std::wstring(L"9")).c_str()), -0.75) << "the reduction";
        EXPECT_EQ(b.number((col + std::wstring(L"10")).c_str()), 19.75) << "the stamp's figure";
    }
}

// The perimeter cell holds the figure it prints, and the sums add those: three rooms of
// 1.004 x 1 have 4.008 each (4.01 printed), their sum 12.03; the raw 4.008 added up to 12.024,
// which printed 12.02 under three rows of 4.01.
TEST_F(TabColTest, PerimetersAreStoredAsPrintedAndAddUpToTheirSum) {
    QzArray<AreaEvalData> rooms;
    for (const wchar_t* number : {L"1.01", L"1.02", L"1.03"})
        rooms.Add(entry(room(number, L"EG", 1.004, 1, {}, 100), L"EG", number));
    runOutput(rooms, {}, tabColTemplate());
    OpenWorkbook book;
    ASSERT_TRUE(book);
    SheetCells s(book.sheet(zeva::areas::text(8027)));
    for (const wchar_t* cell : {L"A7", L"A9", L"A11"}) ASSERT_FALSE(s.text(cell).empty()) << cell;
    for (const wchar_t* cell : {L"K7", L"K9", L"K11"}) EXPECT_EQ(s.number(cell), 4.01) << cell;
    EXPECT_EQ(s.text(L"J14"), t(8030));
    EXPECT_EQ(s.number(L"K14"), 12.03) << "the rooms' sum";
    EXPECT_EQ(s.number(L"K16"), 12.03) << "the sheet's total";
}

TEST_F(TabColTest, ShortLayoutDeletesThreeColumns) {
    setVars(0, 1);
    const KvDbObjectId id = kaminRoom();
    runOutput(list({entry(id, L"EG", L"1.01")}), {}, tabColTemplate());
    OpenWorkbook book;
    SheetCells s(book.sheet(zeva::areas::text(8027)));
    for (const wchar_t* c : {L"N7", L"P7", L"R7"}) EXPECT_EQ(s.number(c), 20.0) << c;
    EXPECT_EQ(s.number(L"P8"), -1.0);
    EXPECT_EQ(s.text(L"N8"), L"");
    EXPECT_TRUE(s.framed(L"Q8:R8"));
    EXPECT_EQ(s.number(L"N9"), 20.0);
    EXPECT_EQ(s.number(L"P9"), 19.0);
    EXPECT_EQ(s.number(L"R9"), 20.0);
    EXPECT_EQ(s.text(L"S9"), L"") << "nothing right of R";
    EXPECT_EQ(s.text(L"Q9"), t(8011));
}

TEST_F(TabColTest, NegligibleSubAreasAreLeftOut) {
    const struct {
        double negligible;
        double weighted;
        int totalRow;
    } cases[] = {{1.5, 20.0, 8}, {0.5, 19.0, 9}};
    for (const auto& c : cases) {
        setVars(0, 0, true, c.negligible);
        const KvDbObjectId id = kaminRoom();
        runOutput(list({entry(id, L"EG", L"1.01")}), {}, tabColTemplate());
        OpenWorkbook book;
        SheetCells s(book.sheet(zeva::areas::text(8027)));
        const std::wstring r = std::to_wstring(c.totalRow);
        EXPECT_EQ(s.text((L"N" + r).c_str()), t(8011)) << c.negligible;
        EXPECT_EQ(s.number((L"R" + r).c_str()), c.weighted) << c.negligible;
        EXPECT_EQ(s.number((L"O" + r).c_str()), 20.0) << "the main area is never left out";
        xlauto::quitAll();
    }
}

TEST_F(TabColTest, GroupWithGlobalReductionOnTheSecondSheet) {
    const KvDbObjectId id = kaminRoom();
    const KvDbObjectId g = group(L"W1", L"EG", {id}, true, 10.0);
    ZevaDbRoomGroup* open = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(open, g, KvDb::kForRead), Korv::eOk);
    const double groupArea = open->area(), groupLiving = open->livingArea();
    open->close();
    ASSERT_NEAR(groupArea, 18.0, 1e-9) << "the group's own area after its reduction";
    runOutput(list({entry(id, L"EG", L"1.01")}), list({entry(g, L"EG", L"W1")}), tabColTemplate());
    OpenWorkbook book;
    ASSERT_TRUE(book);
    EXPECT_EQ(book.sheetNames(), std::vector<std::wstring>{t(8028)}) << "every room was used: the first sheet goes";
    SheetCells s(book.sheet(zeva::areas::text(8028)));
    EXPECT_EQ(s.text(L"A6"), L"W1");
    EXPECT_EQ(s.text(L"A7"), L"1.01");
    EXPECT_EQ(s.text(L"A10"), L"W1");
    // Subtotal of the rooms, then the difference to the group's own figures.
    EXPECT_EQ(s.text(L"N11"), t(8014));
    EXPECT_EQ(s.number(L"O11"), 20.0);
    EXPECT_EQ(s.text(L"Q11"), t(8014));
    EXPECT_EQ(s.number(L"R11"), 19.0);
    // The group's 10 % is taken of its rooms' main areas (20 - 2 = 18), and the text says so.
    EXPECT_EQ(s.text(L"N12"), t(8015) + L" 10,00% " + t(8078));
    EXPECT_EQ(s.text(L"N12"), L"Abzug 10,00% der Hauptflächen");
    EXPECT_NEAR(s.number(L"O12"), groupArea - 20.0, 1e-9);
    EXPECT_NEAR(s.number(L"R12"), groupLiving - 19.0, 1e-9);
    for (const wchar_t* row : {L"13", L"15"}) {
        EXPECT_NEAR(s.number((std::wstring(L"O") + row).c_str()), groupArea, 1e-9) << row;
        EXPECT_NEAR(s.number((std::wstring(L"R") + row).c_str()), groupLiving, 1e-9) << row;
        EXPECT_NEAR(s.number((std::wstring(L"U") + row).c_str()), 20.0, 1e-9) << row;
    }
    EXPECT_EQ(s.text(L"A14"), t(8025));
}

// A room with a proportional reduction: its reduction rows are the same in a metre
// and in a millimetre drawing (the room keeps its areas in drawing units).
TEST_F(TabColTest, ReductionRowsOfAMillimetreDrawingAreThoseOfAMetreDrawing) {
    std::vector<std::vector<double>> runs;
    for (const double unit : {1.0, 1000.0}) {
        SCOPED_TRACE(unit);
        ASSERT_EQ(db->setInsunits(unit == 1.0 ? 6 : 4), Korv::eOk);
        const KvDbObjectId id = room(unit == 1.0 ? L"M" : L"MM", L"EG", 4 * unit, 5 * unit);
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForWrite), Korv::eOk);
        r->setPropReduction(10);
        r->close();
        runOutput(list({entry(id, L"EG", unit == 1.0 ? L"M" : L"MM")}), {}, tabColTemplate());
        OpenWorkbook book;
        ASSERT_TRUE(book);
        SheetCells s(book.sheet(zeva::areas::text(8027)));
        EXPECT_EQ(s.text(L"N8"), t(8014)) << "the subtotal row";
        EXPECT_EQ(s.text(L"N9"), L"Abzug 10,00% der Hauptfläche") << "the reduction row names what it is taken of";
        std::vector<double> values;
        for (const wchar_t* column : {L"O", L"R", L"U"})
            for (int row = 7; row <= 10; ++row)
                values.push_back(s.number((std::wstring(column) + std::to_wstring(row)).c_str()));
        EXPECT_NEAR(values[2], -2.0, 1e-9) << "the reduction row: 10 % of 20 m2";
        EXPECT_NEAR(values[3], 18.0, 1e-9) << "the room total";
        runs.push_back(values);
        xlauto::quitAll();
    }
    ASSERT_EQ(runs.size(), 2u);
    for (size_t i = 0; i < runs[0].size(); ++i) EXPECT_NEAR(runs[1][i], runs[0][i], 1e-6) << i;
}

TEST_F(TabColTest, AStaleMemberEndsNeitherItsGroupNorTheSheet) {
    const KvDbObjectId a = room(L"1", L"EG", 2, 2), b = room(L"2", L"EG", 3, 3), gone = room(L"3", L"EG");
    const KvDbObjectId g1 = group(L"A", L"EG", {a, gone}), g2 = group(L"B", L"EG", {b});
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(obj->erase(), Korv::eOk);
    obj->close();
    runOutput({}, list({entry(g1, L"EG", L"A"), entry(g2, L"EG", L"B")}), tabColTemplate());
    OpenWorkbook book;
    SheetCells s(book.sheet(zeva::areas::text(8027)));
    // A: heading 6, room 7-8, footer 9-10; B: heading 11, room 12-13, footer 14-15; total 16-17.
    EXPECT_EQ(s.text(L"A6"), L"A");
    EXPECT_EQ(s.text(L"A7"), L"1");
    EXPECT_EQ(s.text(L"A11"), L"B");
    EXPECT_EQ(s.text(L"A12"), L"2");
    EXPECT_EQ(s.text(L"A16"), t(8025));
    EXPECT_DOUBLE_EQ(s.number(L"O17"), 13.0);
}

TEST_F(TabColTest, SheetsAreAddedWhenMissingAndTheLastStays) {
    const KvDbObjectId id = kaminRoom();
    {
        // Without the named sheets both are added; without their marker nothing can be
        // written, and the first write below no head row is reported.
        testkit::DwgManagerDouble manager;
        testing::internal::CaptureStdout();
        runOutput(list({entry(id, L"EG", L"1.01")}), {}, tabColTemplate("Plain.xlt", false, false));
        const std::string out = testing::internal::GetCapturedStdout();
        OpenWorkbook book;
        const std::vector<std::wstring> names = book.sheetNames();
        for (unsigned name : {8027u, 8028u}) EXPECT_NE(std::find(names.begin(), names.end(), t(name)), names.end());
        EXPECT_NE(out.find("Oops - hit an error!"), std::string::npos);
        EXPECT_EQ(manager.messages.size(), 1u);
    }
    xlauto::quitAll();
    // Nothing to write: the two-sheet template keeps one sheet, the three-sheet one loses both.
    const struct {
        bool third;
        std::vector<std::wstring> left;
    } cases[] = {{false, {t(8027)}}, {true, {L"Hinweise"}}};
    for (const auto& c : cases) {
        runOutput({}, {}, tabColTemplate(c.third ? "Three.xlt" : "Two.xlt", c.third));
        OpenWorkbook book;
        EXPECT_EQ(book.sheetNames(), c.left) << c.third;
        xlauto::quitAll();
    }
}

TEST_F(TabColTest, FailuresAreReportedAndShownAndAlertsComeBack) {
    const KvDbObjectId id = kaminRoom();
    testkit::DwgManagerDouble manager;
    // A template that does not exist: the dump on standard output and a message.
    {
        OpenWorkbook running; // starts the application, alerts off as a user may have them
        JnXl::put(running.application(), JnXl::disp::DisplayAlerts, _variant_t(false));
        testing::internal::CaptureStdout();
        runOutput(list({entry(id, L"EG")}), {}, CString(dir.file("missing.xlt").c_str()));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind("Oops - hit an error!\n\tCode = ", 0), 0u) << out;
        ASSERT_EQ(manager.messages.size(), 1u);
        EXPECT_EQ(manager.messages[0].rfind(t(37201), 0), 0u);
        EXPECT_NE(manager.messages[0].find(L"missing.xlt"), std::wstring::npos) << "the template is named";
        EXPECT_FALSE(static_cast<bool>(JnXl::get(running.application(), JnXl::disp::DisplayAlerts)));
        EXPECT_TRUE(xlauto::openWorkbookNames().empty()) << "nothing half-written";
    }
    // A run that deletes sheets puts the user's alerts back as they were.
    {
        OpenWorkbook running;
        JnXl::put(running.application(), JnXl::disp::DisplayAlerts, _variant_t(false));
        runOutput(list({entry(id, L"EG")}), {}, tabColTemplate());
        EXPECT_FALSE(static_cast<bool>(JnXl::get(running.application(), JnXl::disp::DisplayAlerts)));
    }
    xlauto::quitAll();
    // No application: nothing written, the user is told.
    manager.messages.clear();
    xlauto::unregisterProgId();
    runOutput(list({entry(id, L"EG")}), {}, tabColTemplate());
    xlauto::registerServer();
    ASSERT_EQ(manager.messages.size(), 1u);
    EXPECT_EQ(manager.messages[0], t(37200));
    EXPECT_TRUE(xlauto::openWorkbookNames().empty());
}

// A group of a drawing file that can no longer be read is left out when the groups
// are collected (every side drawing is read once per run, so the writing steps never
// meet it again); the other groups are written.
TEST_F(TabColTest, AGroupOfAnUnreadableDrawingIsLeftOutAndTheOthersWritten) {
    const KvDbObjectId id = kaminRoom();
    const KvDbObjectId g = group(L"W1", L"EG", {id});
    AreaEvalData lost = entry(KvDbObjectId(), L"EG", L"W0");
    lost.xrefName = CString(dir.file("moved.dwg").c_str());
    lost.handle = KvDbHandle(0x4711);
    testkit::DwgManagerDouble manager;
    runOutput(list({entry(id, L"EG", L"1.01")}), list({lost, entry(g, L"EG", L"W1")}), tabColTemplate());
    OpenWorkbook book;
    ASSERT_TRUE(book);
    SheetCells s(book.sheet(zeva::areas::text(8027)));
    EXPECT_EQ(s.text(L"A6"), L"W1");
    EXPECT_EQ(s.text(L"A7"), L"1.01");
    EXPECT_TRUE(manager.messages.empty());
}

// The base's cell functions on a sheet of the running application.
class TemplateCellsTest : public TabColTest {
protected:
    void SetUp() override {
        TabColTest::SetUp();
        app = JnXl::attachApplication();
        ASSERT_TRUE(app);
        const JnXl::Ref books = JnXl::object(app.get(), JnXl::disp::Workbooks);
        const JnXl::Ref book = JnXl::object(books.get(), JnXl::disp::Add, {}, DISPATCH_METHOD);
        const JnXl::Ref sheets = JnXl::object(book.get(), JnXl::disp::Sheets);
        sheet = JnXl::object(sheets.get(), JnXl::disp::Item, {_variant_t(1L)});
    }
    void TearDown() override {
        sheet.reset();
        app.reset();
        TabColTest::TearDown();
    }
    JnXl::Ref app, sheet;
};

TEST_F(TemplateCellsTest, NumbersGetTheirFormatBeforeTheValue) {
    const struct {
        short type;
        double step, value, written;
        const wchar_t* format;
    } cases[] = {
        {2, 0.5, 10.1, 10.5, L"0,00"},
        {1, 0.5, 10.1, 10.0, L"0,00"},
        {3, 0.5, 10.25, 10.5, L"0,00"},
        {3, 0.5, 10.2, 10.0, L"0,00"},
        // Without rounding the cell holds the value as its pattern shows it, half away from
        // zero (a spreadsheet's sum of such cells is then the sum of the printed figures).
        {0, 2, 10.123, 10.12, L"0,00"},
        {0, 0, 10.123, 10.0, L"0"},
        {0, 2, 0.625, 0.63, L"0,00"},
        {0, 2, -0.625, -0.63, L"0,00"},
        {0, 2, 2.675, 2.68, L"0,00"},
        {3, 0.05, 2.40000000000001, 2.4, L"0,00"},
    };
    SheetCells s(sheet);
    for (const auto& c : cases) {
        EXPECT_EQ(setExcelCellNumber(sheet.get(), L"B2", c.value, c.step, c.type), 0);
        EXPECT_DOUBLE_EQ(s.number(L"B2"), c.written) << c.type << " " << c.value;
        EXPECT_EQ(s.format(L"B2"), c.format) << c.type << " " << c.value;
    }
}

TEST_F(TemplateCellsTest, FramesHaveNoInnerLines) {
    SheetCells s(sheet);
    JnOutputTemplate::frameRange(sheet.get(), 1, 1, 1, 1);
    EXPECT_TRUE(s.framed(L"B1"));
    JnOutputTemplate::frameRange(sheet.get(), 1, 2, 3, 4);
    EXPECT_TRUE(s.framed(L"B2:D4"));
    EXPECT_EQ(s.line(L"C3", 7), -4142);
    EXPECT_EQ(s.line(L"C3", 8), -4142);
    JnOutputTemplate::setCellBorders(sheet.get(), 5, 5);
    EXPECT_TRUE(s.framed(L"F5"));
}

TEST_F(TemplateCellsTest, DrawingHeaderNextToItsMarker) {
    const KvDbObjectId a = room(L"1", L"EG"), b = room(L"2", L"EG");
    const KvDbObjectId g = group(L"G", L"OG", {a});
    CString output;
    JnOutputTabColTemplate out(L"C:\\t.xlt", &output, list({entry(a, L"EG"), entry(b, L"EG")}),
                               list({entry(g, L"OG")}));
    out.writeDrawingHeader(sheet.get());
    SheetCells s(sheet);
    EXPECT_EQ(s.text(L"B1"), L"") << "no marker, nothing written";
    JnXl::put(s.range(L"A3").get(), JnXl::disp::Value, _variant_t(zeva::areas::text(8003).GetString()));
    out.writeDrawingHeader(sheet.get());
    EXPECT_EQ(s.text(L"B3"), w(ZevaDbApp::getCurDwgPathAndName()));
    EXPECT_EQ(s.text(L"B4"), L"EG, OG");
    EXPECT_EQ(s.format(L"B4"), L"@");
}

TEST_F(TemplateCellsTest, PicturesBelowTheRowsAbove) {
    const KvDbObjectId r = room(L"1", L"EG");
    const std::string picture = dir.native("room.wmf");
    ASSERT_EQ(writeRoomShapeMetafile(r, kv::WinPath::toWindows(picture).c_str(), nullptr, false, 0.0), 0);
    const CString file(kv::WinPath::toWindows(picture).c_str());
    auto last = [&](const wchar_t* member) {
        const JnXl::Ref shapes = JnXl::object(sheet.get(), JnXl::disp::Shapes);
        const long n = static_cast<long>(kvcom::invokeByName(shapes.get(), L"Count", DISPATCH_PROPERTYGET));
        const JnXl::Ref p = JnXl::object(shapes.get(), JnXl::disp::Item, {_variant_t(n)});
        return static_cast<double>(kvcom::invokeByName(p.get(), member, DISPATCH_PROPERTYGET));
    };
    EXPECT_DOUBLE_EQ(JnOutputTemplate::insertRoomPicture(file, L'a', 1, sheet.get()), 95.0);
    EXPECT_DOUBLE_EQ(last(L"Left"), 2.0);
    EXPECT_DOUBLE_EQ(last(L"Top"), 2.0);
    EXPECT_DOUBLE_EQ(JnOutputTemplate::insertRoomPicture(file, L'A', 600, sheet.get()), 95.0);
    EXPECT_DOUBLE_EQ(last(L"Top"), 599 * 15.0 + 2.0);
    EXPECT_EQ(JnOutputTemplate::insertRoomPicture(file, L'1', 1, sheet.get()), 0.0);
    // A sheet that has no shape collection takes no picture, and says so.
    auto* bare = new WithoutMember(sheet.get(), JnXl::disp::Shapes);
    EXPECT_EQ(JnOutputTemplate::insertRoomPicture(file, L'B', 3, bare), -1.0);
    bare->Release();
    xlauto::setVersion(L"12.0");
    EXPECT_DOUBLE_EQ(JnOutputTemplate::insertPicture(file, L'C', 2, sheet.get()), 95.0);
}

} // namespace
