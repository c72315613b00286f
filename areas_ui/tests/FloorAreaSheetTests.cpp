// The floor-areas sheet: list and computed modes of the gross, construction
// and net floor areas, the confirmations of a switch, the lists of other
// drawings kept in step, the record written back after OK, and the totals of
// the older DIN 277 editions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "XmlTestSupport.h"
#include "ZevaAreasUi/JnUiAreaFloorStyleManager.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiExtFPGrid.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaAreasUi/JnUiFA_DispPropPage.h"
#include "ZevaAreasUi/JnUi_FA_DispPropsHatch.h"
#include "ZevaAreasUi/JnUiExtFPGridComposite.h"
#include "ZevaAreasUi/JnUiFloorAreaGrid.h"
#include "ZevaAreasUi/JnUiFloorAreasPropertySheet.h"
#include "ZevaAreasUi/JnUiFloorHatchDispPropGrid.h"
#include "ZevaAreasUi/JnUiGridTotalsComposite.h"
#include "ZevaAreasUi/JnUiNFACurrentFloorPlanGrid.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbEntities.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "korvex/Host.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvdb/KvDbXref.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "kvcore/KvEdFrame.h"
#include "kvui/UiDriver.h"
#include "testkit/TempDir.h"
#include "testkit/WindowPixels.h"

namespace {

class FloorAreaSheetTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(ZevaDbVarsAreasQuantities::kDin277_2005);
        vars->setAreaPrecision(2);
        vars->setUseAreaRounding(false);
        vars->close();
    }
    // The data of the drawing's only floor area; false, with the failure
    // reported, when there is not exactly one or it cannot be read.
    static bool onlyFloorData(JnDbAreaFloorData& data) {
        KvArray<KvDbObjectId> floors;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbFloorArea::desc(), true, false, false, false, false,
                                                      floors);
        EXPECT_EQ(floors.length(), 1);
        if (floors.length() != 1) return false;
        ZevaDbFloorArea* floor = nullptr;
        if (kvdbOpenObject(floor, floors[0], KvDb::kForRead) != Korv::eOk) {
            ADD_FAILURE() << "the floor area does not open";
            return false;
        }
        const bool read = JnDbAreaFloorManager::instance().getFloorData(floor, data) == Korv::eOk;
        floor->close();
        EXPECT_TRUE(read);
        return read;
    }
    static JnDbFloorPlanAreaDwgData plan(char sign, wchar_t kind, double area) {
        JnDbFloorPlanAreaDwgData e;
        e.sign = sign;
        e.areaClass = kind;
        e.area = area;
        return e;
    }
    // GFA rows 100 '+', 20 '-', 5 '+' and one CFA row of 15, all listed.
    static JnDbAreaFloorData houseRecord() {
        JnDbAreaFloorData d;
        d.getGFA().dwgData.Add(plan('+', L'a', 100));
        d.getGFA().dwgData.Add(plan('-', L'b', 20));
        d.getGFA().dwgData.Add(plan('+', L'a', 5));
        d.getCFA().dwgData.Add(plan('+', L'a', 15));
        return d;
    }
    static int radio(JnUiFloorAreasPropertySheet& s, unsigned id) {
        auto* b = dynamic_cast<QzUiButton*>(s.getProperty(id));
        return b != nullptr ? b->getVal() : -1;
    }
    // What a click on a mode radio leaves in the pair before the sheet hears of it.
    static void choose(JnUiFloorAreasPropertySheet& s, unsigned chosen, unsigned other) {
        dynamic_cast<QzUiButton*>(s.getProperty(chosen))->setVal(1);
        dynamic_cast<QzUiButton*>(s.getProperty(other))->setVal(0);
        s.childWasChanged(s.getProperty(chosen), 0);
    }
    template <class G>
    static G& grid(JnUiFloorAreasPropertySheet& s, unsigned id) {
        auto* g = dynamic_cast<G*>(s.getProperty(id));
        EXPECT_NE(g, nullptr) << id;
        return *g;
    }
    static double nfaArea(JnUiFloorAreasPropertySheet& s) {
        auto& g = grid<JnUiNFACurrentFloorPlanGrid>(s, 1309);
        return g.getVal().GetSize() == 1 ? g.getVal()[0].area : -1;
    }
};

TEST_F(FloorAreaSheetTest, ComputedNetAreaFollowsTheOtherTwoLists) {
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    EXPECT_TRUE(sheet.setData(houseRecord())) << "every control the record fills is there";
    EXPECT_EQ(radio(sheet, 1071), 1);
    choose(sheet, 1090, 1086); // empty room list: nothing to confirm
    EXPECT_NEAR(nfaArea(sheet), 70.0, 1e-9) << "100 - 20 + 5 - 15";
    EXPECT_EQ(std::wstring(grid<JnUiNFACurrentFloorPlanGrid>(sheet, 1309).getVal()[0].description.GetString()),
              std::wstring(zeva::areas::text(1865).GetString()));

    // One more construction floor plan of 5 (as a pick appends it).
    auto& cfa = grid<JnUiFloorAreaGrid>(sheet, 1308);
    cfa.getVal().Add(plan('+', L'a', 5));
    sheet.childWasChanged(&cfa, 1);
    EXPECT_NEAR(nfaArea(sheet), 65.0, 1e-9);

    JnDbAreaFloorData out;
    sheet.getData(out);
    EXPECT_EQ(out.getNFA().byDifference, 1);
    EXPECT_EQ(out.getGFA().byDifference, 0);
    EXPECT_EQ(out.getCFA().dwgData.GetSize(), 2);
    const uint64_t areas = JnDbAreaFloorData::kGFAMod | JnDbAreaFloorData::kCFAMod | JnDbAreaFloorData::kNFAMod;
    EXPECT_EQ(out.state() & areas, areas);
}

// A sign or an area category the list cannot take is refused on OK with a message naming it
// (before, the sheet stayed open without a word); the row keeps its value.
TEST_F(FloorAreaSheetTest, ASignOrCategoryTheListCannotTakeIsRefusedNamingIt) {
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    ASSERT_TRUE(sheet.setData(houseRecord()));
    auto& cfa = grid<JnUiFloorAreaGrid>(sheet, 1308);
    ASSERT_GE(cfa.getVal().GetSize(), 1);
    cfa.updateGridFromValue();
    const JnDbFloorPlanAreaDwgData before = cfa.getVal()[0];
    const struct {
        JnUiFloorAreaGrid::Field field;
        const wchar_t* text;
    } cases[] = {{JnUiFloorAreaGrid::kSign, L"x"},
                 {JnUiFloorAreaGrid::kSign, L"*"},
                 {JnUiFloorAreaGrid::kCategory, L"z"},
                 {JnUiFloorAreaGrid::kCategory, L"9"}};
    int tried = 0;
    for (const auto& c : cases) {
        const int column = cfa.columnOf(c.field);
        if (column < 0) continue; // a list without signs
        ++tried;
        const QzCellID cell(1, column);
        (void)cfa.setCurrentCell(cell);
        (void)cfa.setItemText(cell, c.text);
        std::wstring message;
        kvui::UiDriver::instance().expectMessageBox([&message](const kvui::MessageBoxRequest& r) {
            message = r.text;
            return IDOK;
        });
        CDataExchange exchange(kvedGetKorvFrame(), TRUE);
        EXPECT_FALSE(cfa.storeCell(&exchange)) << kv::toUtf8(c.text);
        EXPECT_NE(message.find(std::wstring(L"Der Wert ") + c.text + L" "), std::wstring::npos)
            << kv::toUtf8(c.text) << ": " << kv::toUtf8(message);
        EXPECT_EQ(cfa.getVal()[0].sign, before.sign) << kv::toUtf8(c.text);
        EXPECT_EQ(cfa.getVal()[0].areaClass, before.areaClass) << kv::toUtf8(c.text);
    }
    EXPECT_GE(tried, 2) << "the categories at least";
}

TEST_F(FloorAreaSheetTest, SecondComputedAreaIsRefusedAndADeclinedSwitchKeepsTheRows) {
    JnDbAreaFloorData d = houseRecord();
    d.getGFA().dwgData.RemoveAll();
    d.getGFA().byDifference = 1;
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    sheet.setData(d);
    ASSERT_EQ(radio(sheet, 1072), 1);

    std::wstring shown;
    kvui::UiDriver::instance().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        shown = r.text;
        return IDOK;
    });
    choose(sheet, 1074, 1078);
    EXPECT_EQ(shown, std::wstring(zeva::areas::text(4010).GetString()));
    EXPECT_EQ(radio(sheet, 1074), 0) << "the click is undone";
    EXPECT_EQ(radio(sheet, 1078), 1);
    EXPECT_EQ(grid<JnUiFloorAreaGrid>(sheet, 1308).getVal().GetSize(), 1);
    // The next change makes the computed gross row (an empty computed list gets one).
    sheet.childWasChanged(sheet.getProperty(1308), 0);
    ASSERT_EQ(grid<JnUiFloorAreaGrid>(sheet, 1098).getVal().GetSize(), 1);

    // Back to the gross list: the computed row would go, and No keeps it.
    kvui::UiDriver::instance().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        shown = r.text;
        return IDNO;
    });
    choose(sheet, 1071, 1072);
    EXPECT_EQ(shown, std::wstring(zeva::areas::text(4011).GetString()));
    EXPECT_EQ(radio(sheet, 1072), 1);
    EXPECT_EQ(radio(sheet, 1071), 0);
    ASSERT_EQ(grid<JnUiFloorAreaGrid>(sheet, 1098).getVal().GetSize(), 1);
    EXPECT_NEAR(grid<JnUiFloorAreaGrid>(sheet, 1098).getVal()[0].area, 15.0, 1e-9) << "CFA 15 + an empty NFA";
    EXPECT_TRUE(kvui::UiDriver::instance().pending().empty());
}

TEST_F(FloorAreaSheetTest, StoredRecordsThatCannotBeComputedNeverLoop) {
    // Two computed areas: the first stays computed, the other is shown as its list.
    JnDbAreaFloorData two = houseRecord();
    two.getGFA().byDifference = 1;
    two.getNFA().byDifference = 1;
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    sheet.setData(two);
    EXPECT_EQ(radio(sheet, 1072), 1);
    EXPECT_EQ(radio(sheet, 1090), 0);
    EXPECT_EQ(radio(sheet, 1086), 1);
    double v = 0;
    EXPECT_TRUE(sheet.computeGFA(v));
    EXPECT_NEAR(v, 15.0, 1e-9);

    // A mode the sheet does not know leaves both radios off; nothing computes from it.
    JnDbAreaFloorData odd = houseRecord();
    odd.getCFA().byDifference = 7;
    odd.getNFA().byDifference = 1;
    JnUiFloorAreasPropertySheet other(nullptr, 0, 10008);
    other.setData(odd);
    EXPECT_EQ(radio(other, 1078) + radio(other, 1074), 0);
    EXPECT_FALSE(other.computeCFA(v));
    EXPECT_FALSE(other.computeNFA(v)) << "needs the construction list";
    EXPECT_TRUE(other.computeGFA(v));
    EXPECT_NEAR(v, 85.0, 1e-9);
    other.childWasChanged(other.getProperty(1098), 0); // the refresh stops instead of recursing
}

TEST_F(FloorAreaSheetTest, OtherDrawingsStayInStepOnAllThreePages) {
    testkit::TempDir dir("floor-sheet");
    std::vector<std::wstring> files;
    for (const char* name : {"a.dwg", "b.dwg", "c.dwg"}) {
        files.push_back(dir.file(name));
        KvDbDatabase side(true, true);
        ASSERT_EQ(side.saveAs(files.back().c_str()), Korv::eOk);
    }
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    sheet.setData(JnDbAreaFloorData());
    auto& gfa = grid<JnUiExtFPGrid>(sheet, 1119);
    for (const std::wstring& f : files) {
        JnDbFloorPlanAreaExtData e;
        e.path = f.c_str();
        gfa.getVal().Add(e);
        sheet.childWasChanged(&gfa, 1);
    }
    for (unsigned id : {1120u, 1121u}) {
        auto& other = grid<JnUiExtFPGrid>(sheet, id);
        ASSERT_EQ(other.getVal().GetSize(), 3) << id;
        EXPECT_EQ(std::wstring(other.getVal()[2].path.GetString()), files[2]);
    }

    // Row 2 deleted on the net page goes on all pages, once.
    auto& nfa = grid<JnUiExtFPGrid>(sheet, 1121);
    nfa.afterDeleteRowCol(QzCellID(2, 0));
    EXPECT_EQ(nfa.lastDeletedRow(), 1);
    sheet.childWasChanged(&nfa, 2);
    sheet.childWasChanged(&nfa, 0); // a later edit of the same grid removes nothing more
    for (unsigned id : {1119u, 1120u, 1121u}) {
        auto& g = grid<JnUiExtFPGrid>(sheet, id);
        ASSERT_EQ(g.getVal().GetSize(), 2) << id;
        EXPECT_EQ(std::wstring(g.getVal()[1].path.GetString()), files[2]) << id;
    }
}

// A floor area edited through the framework's modify command and confirmed with OK while a
// reader holds it: the drawing cannot take the sheet's values (the write open refused), the
// command says so with the status and counts as refused; with nothing held it says nothing.
TEST_F(FloorAreaSheetTest, SheetValuesTheDrawingDoesNotTakeAreNamedAndCountedAsFailed) {
    const KvDbObjectId id = testkit::addEntity(db, new ZevaDbFloorArea);
    const std::wstring lead = [] {
        const std::wstring format = zeva::areas::text(4054).GetString();
        return format.substr(0, format.find(L'%'));
    }();
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by a reader" : "nothing held");
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        ZevaDbFloorArea* reader = nullptr;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, [&](kvui::DialogDriver& d) {
            if (held) {
                ASSERT_EQ(ZevaDbFloorArea::open(reader, id, KvDb::kForRead), Korv::eOk);
            }
            d.ok();
        });
        KvDbObjectIdArray selection;
        selection.append(id);
        int result = 0;
        auto* cmd = dynamic_cast<JnUiCmdAreas*>(ZevaUiAppAreas::getApp()->cmdObjects().front());
        ASSERT_NE(cmd, nullptr);
        EXPECT_TRUE(cmd->modifyObjects(nullptr, selection, false, result));
        if (reader != nullptr) reader->close();
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(lead) != std::wstring::npos, held) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
    }
}

TEST_F(FloorAreaSheetTest, SheetRunsWithoutApplyAndCentredButtonsAndOkWritesTheRecord) {
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    sheet.setData(houseRecord());
    sheet.enableMruAndPreview(false);
    bool hasApply = true;
    int okLeft = 0, cancelLeft = 0, helpLeft = 0, width = 0, sheetWidth = 0;
    std::wstring caption;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, [&](kvui::DialogDriver& d) {
        caption = d.caption();
        hasApply = GetDlgItem(d.window(), 12321) != nullptr;
        RECT s{}, ok{}, cancel{}, help{};
        GetWindowRect(d.window(), &s);
        GetWindowRect(GetDlgItem(d.window(), IDOK), &ok);
        GetWindowRect(GetDlgItem(d.window(), IDCANCEL), &cancel);
        GetWindowRect(GetDlgItem(d.window(), 9), &help);
        POINT origin{0, 0};
        ClientToScreen(d.window(), &origin); // the row is placed in client coordinates
        okLeft = ok.left - origin.x;
        cancelLeft = cancel.left - origin.x;
        helpLeft = help.left - origin.x;
        width = help.right - help.left;
        sheetWidth = s.right - s.left;
        EXPECT_TRUE(d.page(2));
        d.click(1090);
        d.ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(caption, std::wstring(zeva::areas::text(5036).GetString()));
    EXPECT_FALSE(hasApply);
    EXPECT_EQ(cancelLeft - okLeft, width);
    EXPECT_EQ(helpLeft - cancelLeft, width);
    EXPECT_LE(std::abs((okLeft + helpLeft + width) - sheetWidth), 1) << "the row sits in the middle";
    JnDbAreaFloorData out;
    sheet.getData(out);
    EXPECT_EQ(out.getNFA().byDifference, 1);
    ASSERT_EQ(out.getNFA().dwgData.GetSize(), 1);
    EXPECT_NEAR(out.getNFA().dwgData[0].area, 70.0, 1e-9);
}

// Every total under the grids of the three area pages has its caption: a static just left of
// it in the same row, naming it ("Summe:", the sector's "(a):" ... or "(R):", "(S):"), its text
// within its width; under both rule sets.
TEST_F(FloorAreaSheetTest, EveryTotalUnderTheGridsHasItsCaptionBesideIt) {
    struct RuleSet {
        ZevaDbVarsAreasQuantities::CollectionType collectionType;
        int firstPage;
        std::vector<std::vector<unsigned>> totals; // per page: the totals of both rows
        std::vector<std::wstring> names;           // the captions of one row, in order
    };
    const RuleSet sets[] = {
        {ZevaDbVarsAreasQuantities::kDin277_2005,
         1047,
         {{1092, 1096, 1099, 1102, 1122, 1177, 1196, 1200},
          {1132, 1136, 1137, 1138, 1139, 1140, 1141, 1142},
          {1095, 1117, 1100, 1101, 1104, 1107, 1089, 1093}},
         {L"Summe:", L"(a):", L"(b):", L"(c):"}},
        {ZevaDbVarsAreasQuantities::kDin277_2016,
         11072,
         {{1092, 1535, 1532, 1122, 1534, 1533},
          {1132, 1526, 1525, 1139, 1527, 1524},
          {1095, 1517, 1518, 1104, 1516, 1519}},
         {L"Summe:", L"(R):", L"(S):"}},
    };
    for (const RuleSet& set : sets) {
        SCOPED_TRACE(set.collectionType);
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(set.collectionType);
        vars->close();
        JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
        sheet.setData(houseRecord());
        sheet.enableMruAndPreview(false);
        int checked = 0;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", set.firstPage}, [&](kvui::DialogDriver& d) {
            for (size_t page = 0; page < set.totals.size(); ++page) {
                ASSERT_TRUE(d.page(static_cast<int>(page)));
                HWND pageWindow = sheet.GetActivePage()->GetSafeHwnd();
                const std::vector<unsigned>& ids = set.totals[page];
                for (size_t k = 0; k < ids.size(); ++k) {
                    SCOPED_TRACE(ids[k]);
                    HWND figure = GetDlgItem(pageWindow, static_cast<int>(ids[k]));
                    ASSERT_NE(figure, nullptr);
                    RECT f{};
                    GetWindowRect(figure, &f);
                    HWND caption = nullptr;
                    for (HWND c = GetWindow(pageWindow, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
                        RECT r{};
                        GetWindowRect(c, &r);
                        if (c != figure && IsWindowVisible(c) && r.top == f.top && r.right <= f.left &&
                            f.left - r.right <= 8)
                            caption = c;
                    }
                    ASSERT_NE(caption, nullptr) << "no caption beside the total";
                    wchar_t text[64] = {0};
                    GetWindowTextW(caption, text, 64);
                    EXPECT_EQ(std::wstring(text), set.names[k % set.names.size()]);
                    RECT client{};
                    GetClientRect(caption, &client);
                    EXPECT_LE(testkit::textExtent(caption), client.right) << "the caption's text fits";
                    ++checked;
                }
            }
            d.cancel();
        });
        (void)sheet.DoModal();
        EXPECT_EQ(checked, static_cast<int>(set.totals[0].size() * 3));
    }
}

TEST_F(FloorAreaSheetTest, TheFloorAreaCommandStoresPickedGrossFloorPlansAndTheComputedNetArea) {
    auto* outline = new KvDbPolyline;
    const KvGePoint2d corners[4] = {{0, 0}, {11, 0}, {11, 9}, {0, 9}};
    for (unsigned i = 0; i < 4; ++i) ASSERT_EQ(outline->addVertexAt(i, corners[i]), Korv::eOk);
    outline->setClosed(true);
    const KvDbObjectId id = testkit::addEntity(db, outline);
    auto* open = new KvDbPolyline;
    for (unsigned i = 0; i < 3; ++i) ASSERT_EQ(open->addVertexAt(i, corners[i]), Korv::eOk);
    const KvDbObjectId openId = testkit::addEntity(db, open);
    wchar_t handle[32] = {0}, openHandle[32] = {0};
    id.handle().getIntoAsciiBuffer(handle);
    openId.handle().getIntoAsciiBuffer(openHandle);
    auto sheet = [](kvui::DialogDriver& d) {
        d.click(1073);
        EXPECT_TRUE(d.page(2));
        d.click(1090);
        d.ok();
    };
    // The open one is refused: the script ends at its line with the message.
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, sheet);
    std::wstring said;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_NETGROSS\n@pick h:" + kv::toUtf8(std::wstring(openHandle)) + "\n\n5,4\n", 2,
                                 L"ZEVA_AREA_NETGROSS", zeva::areas::text(4007).GetString(), &said))
        << kv::toUtf8(said);
    EXPECT_NE(transcript().find(zeva::areas::text(4007).GetString()), std::wstring::npos) << "the open one";
    // The picked outline and Enter, then the point the new floor area is placed at.
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, sheet);
    run("ZEVA_AREA_NETGROSS\n@pick h:" + kv::toUtf8(std::wstring(handle)) + "\n\n5,4\n");
    JnDbAreaFloorData data;
    ASSERT_TRUE(onlyFloorData(data));
    ASSERT_EQ(data.getGFA().dwgData.GetSize(), 1);
    EXPECT_EQ(std::wstring(data.getGFA().dwgData[0].name.GetString()),
              std::wstring(zeva::areas::text(5053).GetString()) + L"_1");
    EXPECT_NEAR(data.getGFA().dwgData[0].area, 99.0, 1e-9);
    EXPECT_EQ(data.getNFA().byDifference, 1);
    ASSERT_EQ(data.getNFA().dwgData.GetSize(), 1);
    EXPECT_NEAR(data.getNFA().dwgData[0].area, 99.0, 1e-9);
}

// Polylines picked twice number on; the contour pick makes a wall's plan
// outline a floor plan, refuses an open polyline alone and numbers its own polyline
// after those listed.
TEST_F(FloorAreaSheetTest, ConstructionFloorPlansArePickedAsPolylinesAndContoursAndNumberedOn) {
    auto polyline = [&](bool closed) {
        auto* outline = new KvDbPolyline;
        const KvGePoint2d corners[4] = {{0, 0}, {4, 0}, {4, 2.5}, {0, 2.5}};
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(outline->addVertexAt(i, corners[i]), Korv::eOk);
        outline->setClosed(closed);
        return testkit::addEntity(db, outline);
    };
    auto handle = [](const KvDbObjectId& id) { return kv::toUtf8(id.handle().ascii()); };
    const KvDbObjectId closedId = polyline(true), openId = polyline(false);
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 10, 0), KvGePoint3d(5, 10, 0), 0.2, 2.5), Korv::eOk);
    const KvDbObjectId wallId = testkit::addEntity(db, wall);
    // An open polyline alone is refused by the contour button's window selection: the script
    // ends at its line with the message.
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, [&](kvui::DialogDriver& d) {
        EXPECT_TRUE(d.page(1));
        d.click(1310);
        d.ok();
    });
    std::wstring said;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_NETGROSS\n@select h:" + handle(openId) + "\n5,4\n", 2,
                                 L"ZEVA_AREA_NETGROSS", zeva::areas::text(4009).GetString(), &said))
        << kv::toUtf8(said);
    EXPECT_NE(transcript().find(zeva::areas::text(4009).GetString()), std::wstring::npos);
    double shownTotal = -1;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, [&](kvui::DialogDriver& d) {
        d.click(1073);
        EXPECT_TRUE(d.page(1));
        d.click(1080); // the same outline twice: the second is numbered on
        d.click(1080);
        d.click(1310); // the wall and the closed one
        shownTotal = std::wcstod(d.text(1132).c_str(), nullptr);
        d.ok();
    });
    // Each pick of the polyline button ends with Enter.
    const std::string pick = "@pick h:" + handle(closedId) + "\n\n";
    run("ZEVA_AREA_NETGROSS\n" + pick + pick + pick + "@select h:" + handle(wallId) + ",h:" + handle(closedId) +
        "\n5,4\n");
    EXPECT_NEAR(shownTotal, 31.0, 1e-9) << "the totals follow the pick at once";
    JnDbAreaFloorData data;
    ASSERT_TRUE(onlyFloorData(data));
    const std::wstring prefix = std::wstring(zeva::areas::text(5011).GetString()) + L"_";
    const auto& plans = data.getCFA().dwgData;
    ASSERT_EQ(plans.GetSize(), 4);
    const std::wstring names[4] = {prefix + L"1", prefix + L"2",
                                   std::wstring(zeva::areas::text(5052).GetString()) + L"1", prefix + L"3"};
    const double areas[4] = {10, 10, 1, 10};
    for (INT_PTR i = 0; i < 4; ++i) {
        EXPECT_EQ(std::wstring(plans[i].name.GetString()), names[i]) << i;
        EXPECT_NEAR(plans[i].area, areas[i], 1e-9) << i;
    }
    EXPECT_EQ(plans[2].objectId, wallId);
    EXPECT_EQ(data.getGFA().dwgData.GetSize(), 1) << "the gross list has its own pick";
}

// What is highlighted while prompt 1024 waits, taken by the script command
// "@shown" that answers it; the highlight must be off again afterwards.
class FloorPlanShowTest : public FloorAreaSheetTest {
protected:
    void SetUp() override {
        FloorAreaSheetTest::SetUp();
        kvhost::registerScriptCommand(
            L"shown",
            [this](kvhost::Host&, const std::wstring&, std::wstring&) {
                shownIds = kvcore::displayRecord().highlighted;
                shownPaths = kvcore::highlightedPaths();
                ++answers;
                return true;
            },
            true);
        kvhost::registerScriptCommand(L"showplan", [this](kvhost::Host&, const std::wstring&, std::wstring&) {
            if (pendingShow) pendingShow();
            return true;
        });
    }
    void TearDown() override {
        kvhost::registerScriptCommand(L"shown", nullptr);
        kvhost::registerScriptCommand(L"showplan", nullptr);
        FloorAreaSheetTest::TearDown();
    }
    // Runs `show` as a script command whose prompt gets "@shown", a word (the
    // prompt asks again) and Enter.
    void showAndAnswer(std::function<void()> show) {
        shownIds.clear();
        shownPaths.clear();
        answers = 0;
        pendingShow = std::move(show);
        run("@showplan\n@shown\nweiter\n\n");
        EXPECT_EQ(answers, 1);
        EXPECT_TRUE(kvcore::displayRecord().highlighted.empty()) << "the highlight is off again";
        EXPECT_TRUE(kvcore::highlightedPaths().empty());
    }
    KvDbObjectId closedOutline(double x) {
        auto* outline = new KvDbPolyline;
        const KvGePoint2d corners[4] = {{x, 0}, {x + 4, 0}, {x + 4, 2.5}, {x, 2.5}};
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(outline->addVertexAt(i, corners[i]), Korv::eOk);
        outline->setClosed(true);
        return testkit::addEntity(db, outline);
    }
    std::vector<KvDbObjectId> shownIds;
    std::vector<KvDbFullSubentPath> shownPaths;
    int answers = 0;
    std::function<void()> pendingShow;
};

TEST_F(FloorPlanShowTest, ManagerShowsThePlanOrItsSourceObjectsAlsoThroughAReference) {
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    const KvDbObjectId outline = closedOutline(0);
    showAndAnswer([&] { dialogs.showFloorAreaObject(outline, {}); });
    EXPECT_EQ(shownIds, std::vector<KvDbObjectId>{outline});

    // A gross plan from bounding objects shows those that are not erased; a polyline plan itself.
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 10, 0), KvGePoint3d(5, 10, 0), 0.2, 2.5), Korv::eOk);
    const KvDbObjectId wallId = testkit::addEntity(db, wall);
    const KvDbObjectId partA = closedOutline(10), partB = closedOutline(20);
    KvDbEntity* gone = nullptr;
    ASSERT_EQ(kvdbOpenObject(gone, partB, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(gone->erase(), Korv::eOk);
    gone->close();
    KvArray<KvDbObjectId> parts;
    parts.append(partA);
    parts.append(partB);
    showAndAnswer([&] { dialogs.showGrossFloorContour(parts, {}, wallId, {}); });
    EXPECT_EQ(shownIds, std::vector<KvDbObjectId>{partA});
    showAndAnswer([&] { dialogs.showGrossFloorContour(parts, {}, outline, {}); });
    EXPECT_EQ(shownIds, std::vector<KvDbObjectId>{outline});

    // Through an external reference: the reference's handle names its insert.
    {
        KvDbDatabase part(true, true);
        ASSERT_EQ(part.setInsunits(6), Korv::eOk);
        ASSERT_EQ(part.saveAs(L"C:\\plan-part.dwg"), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db, L"C:\\plan-part.dwg", L"PLANPART", block), Korv::eOk);
    const KvDbObjectId insert = testkit::addEntity(db, new KvDbBlockReference({100, 0, 0}, block));
    ZevaDbApp::updateXRefsData();
    QzArray<KvDbHandle> path;
    path.Add(insert.handle());
    showAndAnswer([&] { dialogs.showFloorAreaObject(partA, path); });
    EXPECT_TRUE(shownIds.empty());
    ASSERT_EQ(shownPaths.size(), 1u);
    EXPECT_EQ(shownPaths[0].objectIds, (std::vector<KvDbObjectId>{insert, partA}));
}

// The contour pick reaches into external references, also one attached inside
// another: such a plan carries the reference that holds its object, that
// reference's block and the references around it, counts in the totals, is
// stored with them and is shown through them. A plain block's wall is skipped.
TEST_F(FloorPlanShowTest, ContourPickTakesObjectsInsideReferencesWithTheirPath) {
    auto wallAt = [](double y) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set(KvGePoint3d(0, y, 0), KvGePoint3d(5, y, 0), 0.2, 2.5), Korv::eOk);
        return wall;
    };
    {
        KvDbDatabase inner(true, true);
        ASSERT_EQ(inner.setInsunits(6), Korv::eOk);
        (void)testkit::addEntity(&inner, wallAt(0));
        auto* outline = new KvDbPolyline;
        const KvGePoint2d corners[4] = {{0, 5}, {4, 5}, {4, 7.5}, {0, 7.5}};
        for (unsigned i = 0; i < 4; ++i) ASSERT_EQ(outline->addVertexAt(i, corners[i]), Korv::eOk);
        outline->setClosed(true);
        (void)testkit::addEntity(&inner, outline);
        ASSERT_EQ(inner.saveAs(L"C:\\contour-inner.dwg"), Korv::eOk);
        KvDbDatabase outer(true, true);
        ASSERT_EQ(outer.setInsunits(6), Korv::eOk);
        KvDbObjectId innerBlock;
        ASSERT_EQ(kvdbAttachXref(&outer, L"C:\\contour-inner.dwg", L"INNER", innerBlock), Korv::eOk);
        (void)testkit::addEntity(&outer, new KvDbBlockReference({0, 0, 0}, innerBlock));
        ASSERT_EQ(outer.saveAs(L"C:\\contour-outer.dwg"), Korv::eOk);
    }
    const KvDbObjectId ownWall = testkit::addEntity(db, wallAt(20));
    // A plain block with a wall of its own, inserted once.
    KvDbObjectId plainBlock;
    {
        KvDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
        auto* record = new KvDbBlockTableRecord;
        ASSERT_EQ(record->setName(L"Tisch"), Korv::eOk);
        ASSERT_EQ(table->add(plainBlock, record), Korv::eOk);
        record->close();
        table->close();
    }
    (void)testkit::addEntity(db, wallAt(30), plainBlock);
    (void)testkit::addEntity(db, new KvDbBlockReference({0, 0, 0}, plainBlock));
    KvDbObjectId outerBlock;
    ASSERT_EQ(kvdbAttachXref(db, L"C:\\contour-outer.dwg", L"OUTER", outerBlock), Korv::eOk);
    const KvDbObjectId outerInsert = testkit::addEntity(db, new KvDbBlockReference({100, 0, 0}, outerBlock));
    ZevaDbApp::updateXRefsData();
    auto entitiesOf = [](const KvDbObjectId& block) {
        KvDbBlockTableRecord* record = nullptr;
        EXPECT_EQ(kvdbOpenObject(record, block, KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray ids = record->entityIds();
        record->close();
        return ids;
    };
    const KvDbObjectIdArray inOuter = entitiesOf(outerBlock);
    ASSERT_EQ(inOuter.length(), 1);
    const KvDbObjectId innerInsert = inOuter[0];
    KvDbBlockReference* reference = nullptr;
    ASSERT_EQ(kvdbOpenObject(reference, innerInsert, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId innerBlock = reference->blockTableRecord();
    reference->close();
    const KvDbObjectIdArray inInner = entitiesOf(innerBlock);
    ASSERT_EQ(inInner.length(), 2);

    double shownTotal = -1;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, [&](kvui::DialogDriver& d) {
        d.click(1073);
        EXPECT_TRUE(d.page(1));
        d.click(1310); // straight to the window selection
        shownTotal = std::wcstod(d.text(1132).c_str(), nullptr);
        d.ok();
    });
    // The gross list's pick (1073) ends at once with Enter.
    run("ZEVA_AREA_NETGROSS\n\n@select all\n5,4\n");
    EXPECT_NEAR(shownTotal, 12.0, 1e-9) << "two walls of 1 and the outline of 10 count at once\n"
                                        << kv::toUtf8(transcript());
    JnDbAreaFloorData data;
    ASSERT_TRUE(onlyFloorData(data));
    const auto& plans = data.getCFA().dwgData;
    ASSERT_EQ(plans.GetSize(), 3) << "the plain block's wall is no plan";
    const std::wstring wallPrefix = zeva::areas::text(5052).GetString();
    const struct {
        KvDbObjectId id;
        std::wstring name;
        double area;
        bool nested;
    } expected[3] = {{ownWall, wallPrefix + L"1", 1, false},
                     {inInner[0], wallPrefix + L"2", 1, true},
                     {inInner[1], std::wstring(zeva::areas::text(5011).GetString()) + L"_1", 10, true}};
    for (INT_PTR i = 0; i < 3; ++i) {
        const JnDbFloorPlanAreaDwgData& p = plans[i];
        EXPECT_EQ(p.objectId, expected[i].id) << i;
        EXPECT_EQ(std::wstring(p.name.GetString()), expected[i].name) << i;
        EXPECT_NEAR(p.area, expected[i].area, 1e-9) << i;
        if (!expected[i].nested) {
            EXPECT_TRUE(p.xrefHandle.isNull()) << i;
            EXPECT_EQ(p.xrefPath.GetSize(), 0) << i;
            continue;
        }
        EXPECT_EQ(p.xrefHandle, innerInsert.handle()) << i;
        EXPECT_EQ(p.xrefId, innerBlock) << i;
        ASSERT_EQ(p.xrefPath.GetSize(), 1) << i;
        EXPECT_EQ(p.xrefPath[0], outerInsert.handle()) << i;
    }

    // The show takes the path the row carries: outer references first, then its holder.
    QzArray<KvDbHandle> path = plans[1].xrefPath;
    path.Add(plans[1].xrefHandle);
    showAndAnswer([&] { JnUiAreasDialogManager::instance().showFloorAreaObject(plans[1].objectId, path); });
    ASSERT_EQ(shownPaths.size(), 1u);
    EXPECT_EQ(shownPaths[0].objectIds, (std::vector<KvDbObjectId>{outerInsert, innerInsert, inInner[0]}));
}

// The show buttons follow a click on a whole row whose plan is stored, and
// show that row's plan with the sheet hidden.
TEST_F(FloorPlanShowTest, ShowButtonsFollowAStoredRowAndShowItsPlan) {
    const KvDbObjectId stored = closedOutline(0), fresh = closedOutline(10), gross = closedOutline(20);
    JnDbAreaFloorData data;
    for (const KvDbObjectId& id : {stored, fresh}) {
        JnDbFloorPlanAreaDwgData p = plan('+', L'a', 10);
        p.objectId = id;
        p.isSummed = id == stored; // a pick not yet written into the floor area has nothing to show
        data.getCFA().dwgData.Add(p);
    }
    JnDbFloorPlanAreaDwgData g = plan('+', L'a', 10);
    g.objectId = gross;
    g.isSummed = true;
    data.getGFA().dwgData.Add(g);
    const KvDbObjectId room = closedOutline(30);
    JnDbFloorPlanAreaDwgDataNFA taken;
    taken.roomId = room;
    taken.area = 10;
    data.getNFA().dwgData.Add(taken);
    auto clickRow = [](kvui::DialogDriver& d, int gridId, int row) {
        auto* grid = dynamic_cast<QzUiGridCtrl*>(CWnd::FromHandlePermanent(d.control(gridId)));
        ASSERT_NE(grid, nullptr);
        RECT cell{};
        ASSERT_TRUE(grid->getCellRect(QzCellID(row, 0), &cell));
        d.clickAt(gridId, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    };
    auto enabled = [](kvui::DialogDriver& d, int id) { return ::IsWindowEnabled(d.control(id)) != FALSE; };
    std::vector<KvDbObjectId> shownByPage[3];
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, [&](kvui::DialogDriver& d) {
        EXPECT_FALSE(enabled(d, 1062)) << "nothing selected yet";
        clickRow(d, 1098, 1);
        EXPECT_TRUE(enabled(d, 1062));
        d.click(1062); // answers "@shown", a word, Enter
        shownByPage[0] = shownIds;
        EXPECT_TRUE(d.page(1));
        clickRow(d, 1308, 2);
        EXPECT_FALSE(enabled(d, 1082)) << "a row not stored yet";
        clickRow(d, 1308, 1);
        EXPECT_TRUE(enabled(d, 1082));
        d.click(1082);
        shownByPage[1] = shownIds;
        EXPECT_TRUE(d.page(2));
        EXPECT_FALSE(enabled(d, 1085));
        clickRow(d, 1309, 1);
        EXPECT_TRUE(enabled(d, 1085)) << "a taken-over room can always be shown";
        d.click(1085);
        shownByPage[2] = shownIds;
        d.cancel();
    });
    pendingShow = [&] { (void)JnUiAreasDialogManager::instance().editFloorArea(1, data); };
    run("@showplan\n@shown\nweiter\n\n@shown\n\n@shown\n\n");
    EXPECT_EQ(answers, 3);
    EXPECT_TRUE(kvcore::displayRecord().highlighted.empty());
    EXPECT_EQ(shownByPage[0], std::vector<KvDbObjectId>{gross}) << "a polyline gross plan shows itself";
    EXPECT_EQ(shownByPage[1], std::vector<KvDbObjectId>{stored});
    EXPECT_EQ(shownByPage[2], std::vector<KvDbObjectId>{room});
}

// The display page names 16 components (13 under DIN 277 (2016)), the areas
// with the drawing's area unit as it is when the names are asked for.
TEST_F(FloorAreaSheetTest, DisplayPageNamesItsComponentsByEditionAndAreaUnit) {
    auto t = [](unsigned id) { return std::wstring(zeva::areas::text(id).GetString()); };
    auto setSuffix = [&](const wchar_t* suffix) {
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db, setup, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(setup->setAreaSuffix(suffix), Korv::eOk);
        setup->close();
    };
    const struct {
        ZevaDbVarsAreasQuantities::CollectionType type;
        const wchar_t* suffix;
        size_t count;
        std::wstring third, seventh, thirteenth;
    } cases[] = {
        {ZevaDbVarsAreasQuantities::kDin277_2005, L"qm", 16, t(1831) + L" qm", t(1832) + t(1866) + L" qm",
         t(1833) + t(1866) + L" qm"},
        {ZevaDbVarsAreasQuantities::kDin277_2005, L"m2", 16, t(1831) + L" m2", t(1832) + t(1866) + L" m2",
         t(1833) + t(1866) + L" m2"},
        {ZevaDbVarsAreasQuantities::kDin277_2016, L"m2", 13, t(1831) + L" m2", t(1832) + t(1895) + L" m2", t(1829)},
    };
    for (const auto& c : cases) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(c.type);
        vars->close();
        setSuffix(c.suffix);
        JnUiFA_DispPropPage page(L"ZevaAreasUi", 1054, 1532);
        EXPECT_EQ(page.getHelpId(), 11054u);
        QzArray<JnUiAreaDispPropsGridUsedComp> names;
        names.Add(JnUiAreaDispPropsGridUsedComp{});
        ASSERT_TRUE(page.getComponentNames(names));
        ASSERT_EQ(static_cast<size_t>(names.GetSize()), c.count) << "the list is emptied first";
        for (INT_PTR i = 0; i < names.GetSize(); ++i) EXPECT_EQ(names[i].index, i);
        EXPECT_EQ(std::wstring(names[1].name.GetString()), t(1832) + L"%");
        EXPECT_EQ(std::wstring(names[2].name.GetString()), c.third);
        EXPECT_EQ(std::wstring(names[6].name.GetString()), c.seventh);
        EXPECT_EQ(std::wstring(names[12].name.GetString()), c.thirteenth);
        EXPECT_EQ(std::wstring(names[names.GetSize() - 1].name.GetString()), t(1829));
    }
}

// The hatch dialog edits a copy: only OK after a change takes its hatch
// components back, the components before index 16 never.
TEST_F(FloorAreaSheetTest, HatchDialogTakesBackOnlyChangedHatchComponents) {
    QzDbPropsData data;
    for (int i = 0; i < JnUiFA_DispPropPage::kFirstHatch; ++i) {
        QzDispCompFieldTextData text(L"Text");
        data.addData(&text);
    }
    for (const wchar_t* name : {L"BGF", L"KGF"}) {
        QzDispCompHatchData hatch(name);
        hatch.scale = 1.0;
        data.addData(&hatch);
    }
    auto hatchScale = [&](int64_t index) {
        QzDispCompData* copy = nullptr;
        EXPECT_TRUE(data.getDataAt(index, copy));
        std::unique_ptr<QzDispCompData> owned(copy);
        auto* hatch = dynamic_cast<QzDispCompHatchData*>(owned.get());
        return hatch != nullptr ? hatch->scale : -1.0;
    };
    JnUiFA_DispPropPage page(L"ZevaAreasUi", 1054, 1532);
    std::wstring usageName2;
    {
        JnUi_FA_DispPropsHatch probe(nullptr);
        ASSERT_TRUE(probe.setPropsData(&data));
        usageName2 = probe.usageTypeName(2).GetString();
    }
    const struct {
        bool edit, ok, changed;
        double scale;
    } runs[] = {{false, true, false, 1.0}, {true, false, false, 1.0}, {true, true, true, 2.5}};
    for (const auto& r : runs) {
        kvui::UiDriver::instance().expectDialog(
            {L"ZevaAreasUi", JnUi_FA_DispPropsHatch::kTemplate}, [&](kvui::DialogDriver& d) {
                auto* grid = dynamic_cast<JnUiFloorHatchDispPropGrid*>(CWnd::FromHandlePermanent(d.control(1127)));
                ASSERT_NE(grid, nullptr);
                ASSERT_EQ(grid->usedComponents().GetSize(), 2);
                EXPECT_EQ(grid->usedComponents()[1].index, 17);
                // The rows are named after the usage types, the second hatch after the second one.
                EXPECT_EQ(std::wstring(grid->usedComponents()[1].name.GetString()), usageName2);
                if (r.edit) {
                    (void)grid->setCurrentCell(QzCellID(2, 5));
                    (void)grid->setItemText(QzCellID(2, 5), L"2.5");
                    EXPECT_TRUE(grid->storeCell(nullptr));
                    grid->getContainer()->childWasChanged(grid, 0);
                }
                r.ok ? d.ok() : d.cancel();
            });
        EXPECT_EQ(page.editHatches(&data), r.changed);
        EXPECT_DOUBLE_EQ(hatchScale(17), r.scale);
        EXPECT_DOUBLE_EQ(hatchScale(16), 1.0);
    }
    EXPECT_FALSE(page.editHatches(nullptr));
}

// Saving the display to the style writes the chosen name and description
// into the floor-area style of that name, made when it does not exist.
TEST_F(FloorAreaSheetTest, DisplayPageStoresTheChosenStyleByName) {
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    auto& page = grid<JnUiFA_DispPropPage>(sheet, 1054);
    QzUiCatalogGroup* group = page.catalogGroup();
    ASSERT_NE(group, nullptr);
    auto* combo = dynamic_cast<QzUiStyleCombo*>(group->getProperty(1182));
    auto* description = dynamic_cast<QzUiLeafProperty<CString>*>(group->getProperty(1185));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(description, nullptr);
    combo->setVal(L"Geschoss EG");
    description->setVal(L"Erdgeschoss");
    EXPECT_EQ(std::wstring(page.storeStyleData().GetString()), L"Geschoss EG");
    JnDbAreaFloorStyleData read;
    read.name = L"Geschoss EG";
    ASSERT_TRUE(JnUiAreaFloorStyleManager::instance()->getStyleData(read, nullptr));
    EXPECT_EQ(std::wstring(read.description.GetString()), L"Erdgeschoss");
    // Outside the floor-areas sheet nothing is written, the name still answered.
    JnUiFA_DispPropPage alone(L"ZevaAreasUi", 1054, 1532);
    EXPECT_TRUE(alone.storeStyleData().IsEmpty());
}

TEST_F(FloorAreaSheetTest, FloorAreaStylesAreCreatedByNameAndUpdatedAfterwards) {
    JnUiAreaFloorStyleManager& styles = *JnUiAreaFloorStyleManager::instance();
    JnDbAreaFloorStyleData empty{CString(), CString(L"x")};
    EXPECT_FALSE(styles.saveStyleData(empty)) << "an empty name";
    EXPECT_FALSE(styles.getStyleData(empty, nullptr));
    JnDbAreaFloorStyleData missing{CString(L"Nirgends"), CString(L"kept")};
    EXPECT_FALSE(styles.getStyleData(missing, nullptr));
    EXPECT_EQ(std::wstring(missing.description.GetString()), L"kept");

    ASSERT_TRUE(styles.saveStyleData({CString(L"Wohnung"), CString(L"erste")}));
    ASSERT_TRUE(styles.saveStyleData({CString(L"Wohnung"), CString(L"zweite")}));
    ZevaDictAreaFloorStyle dict(db);
    KvDbObjectId id;
    ASSERT_EQ(dict.getIdExact(L"Wohnung", id), Korv::eOk);
    JnDbAreaFloorStyleData read{CString(L"Wohnung"), CString()};
    ASSERT_TRUE(styles.getStyleData(read, nullptr));
    EXPECT_EQ(std::wstring(read.description.GetString()), L"zweite") << "the same style, updated";
}

TEST_F(FloorAreaSheetTest, HatchGridRowsInThreeGroupsAndItsRefusedAndConvertingEdits) {
    QzDbPropsData props;
    for (int i = 0; i < 19; ++i) {
        QzDispCompHatchData hatch(CString(L"Schraffur ") + CString(std::to_wstring(i).c_str()));
        hatch.patternType = i == 9 ? 3 : 1;
        hatch.patternName = i == 9 ? L"SOLIDFILL" : L"ANSI31";
        props.addData(&hatch);
    }
    JnUiFloorHatchDispPropGrid grid(1127);
    for (int i = 0; i < 19; ++i) {
        JnUiAreaDispPropsGridUsedComp used;
        used.index = i;
        used.name.Format(L"K%d", i);
        grid.usedComponents().Add(used);
    }
    grid.setVal(QzDbPropsDataPtr(&props));
    grid.updateGridFromValue();
    ASSERT_EQ(grid.rows(), 22);
    for (int row : {4, 11}) {
        EXPECT_TRUE(grid.itemText(QzCellID(row, 0)).IsEmpty()) << row;
        EXPECT_EQ(grid.itemBkColour(QzCellID(row, 0)), grid.bkColor()) << row;
        EXPECT_EQ(grid.componentOfRow(row), -1) << row;
    }
    EXPECT_EQ(std::wstring(grid.itemText(QzCellID(12, 0)).GetString()), L"K9") << "row 12 shows list index 9";
    EXPECT_EQ(std::wstring(grid.itemText(QzCellID(3, 0)).GetString()), L"K2");
    EXPECT_EQ(std::wstring(grid.itemText(QzCellID(5, 0)).GetString()), L"K3");
    const auto hatchOf = [&](int64_t index) {
        QzDispCompData* copy = nullptr;
        EXPECT_TRUE(props.getDataAt(index, copy));
        std::unique_ptr<QzDispCompData> owned(copy);
        return *dynamic_cast<QzDispCompHatchData*>(owned.get());
    };
    const struct {
        const wchar_t* text;
        bool taken;
    } scales[] = {{L"0", false}, {L"-1", false}, {L"x", false}, {L"2.5", true}};
    for (const auto& c : scales) {
        (void)grid.setCurrentCell(QzCellID(12, 5));
        (void)grid.setItemText(QzCellID(12, 5), c.text);
        EXPECT_EQ(grid.storeCell(nullptr), c.taken) << c.text;
    }
    EXPECT_DOUBLE_EQ(hatchOf(9).scale, 2.5);
    // "SOLIDFILL" keeps the solid type; another pattern makes it a pattern hatch.
    (void)grid.setCurrentCell(QzCellID(12, 4));
    (void)grid.setItemText(QzCellID(12, 4), L"SOLIDFILL");
    EXPECT_TRUE(grid.storeCell(nullptr));
    EXPECT_EQ(hatchOf(9).patternType, 3);
    (void)grid.setItemText(QzCellID(12, 4), L"ANSI37");
    EXPECT_TRUE(grid.storeCell(nullptr));
    EXPECT_EQ(hatchOf(9).patternType, 1);
    EXPECT_EQ(std::wstring(hatchOf(9).patternName.GetString()), L"ANSI37");
    // The check box toggles between the visible and hidden images.
    CString unused;
    int image = 3;
    grid.getCheckBoxData(unused, image);
    EXPECT_EQ(image, 2);
    grid.getCheckBoxData(unused, image);
    EXPECT_EQ(image, 3);
}

TEST_F(FloorAreaSheetTest, CurrentGridEditsItsTextColumnsButNeverReadsTheAreaBack) {
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    sheet.setData(houseRecord());
    auto& grid = FloorAreaSheetTest::grid<JnUiFloorAreaGrid>(sheet, 1098);
    grid.updateGridFromValue();
    ASSERT_EQ(grid.rows(), 4);
    EXPECT_EQ(std::wstring(grid.itemText(QzCellID(1, grid.columnOf(JnUiFloorAreaGrid::kArea))).GetString()), L"100.00");
    const struct {
        JnUiFloorAreaGrid::Field field;
        const wchar_t* text;
        bool taken;
    } edits[] = {{JnUiFloorAreaGrid::kSign, L"x", false},     {JnUiFloorAreaGrid::kSign, L"-", true},
                 {JnUiFloorAreaGrid::kCategory, L"R", false}, {JnUiFloorAreaGrid::kCategory, L"b", true},
                 {JnUiFloorAreaGrid::kName, L"Keller", true}, {JnUiFloorAreaGrid::kArea, L"12.5", true}};
    for (const auto& e : edits) {
        const QzCellID cell(1, grid.columnOf(e.field));
        (void)grid.setCurrentCell(cell);
        (void)grid.setItemText(cell, e.text);
        EXPECT_EQ(grid.storeCell(nullptr), e.taken) << e.text;
    }
    const JnDbFloorPlanAreaDwgData& first = grid.getVal()[0];
    EXPECT_EQ(first.sign, '-');
    EXPECT_EQ(first.areaClass, L'b');
    EXPECT_EQ(std::wstring(first.name.GetString()), L"Keller");
    EXPECT_DOUBLE_EQ(first.area, 100.0) << "the shown area is never read back";
    // A blank inserted row past the list: combo items and edits index nothing.
    grid.setRowCount(5, false);
    (void)grid.setCurrentCell(QzCellID(4, grid.columnOf(JnUiFloorAreaGrid::kStory)));
    CStringArray items;
    grid.getComboBoxItems(items);
    (void)grid.setItemText(QzCellID(4, grid.columnOf(JnUiFloorAreaGrid::kStory)), L"OG");
    EXPECT_TRUE(grid.storeCell(nullptr));
    EXPECT_EQ(grid.getVal().GetSize(), 3);
    (void)grid.setCurrentCell(QzCellID(1, grid.columnOf(JnUiFloorAreaGrid::kCategory)));
    items.RemoveAll();
    grid.getComboBoxItems(items);
    ASSERT_EQ(items.GetSize(), 3) << "a, b, c under DIN 277 (2005)";
}

// The floor-area grids show an area as the forms do, to the area precision (2) with an exact half
// away from zero: 1.545 as 1.55 and 2.295 as 2.30 (printf showed 1.54 and 2.29), 100 as 100.00;
// in the list of this drawing's floor plans and in that of the drawings' totals (this drawing's
// own row: the sum and the first area).
TEST_F(FloorAreaSheetTest, GridsShowAreasAsTheFormsRoundThem) {
    const struct {
        double area;
        const wchar_t* shown;
    } cases[] = {{1.545, L"1.55"}, {2.295, L"2.30"}, {100.0, L"100.00"}};
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    JnDbAreaFloorData record;
    for (const auto& c : cases) record.getGFA().dwgData.Add(plan('+', L'a', c.area));
    sheet.setData(record);
    auto& current = grid<JnUiFloorAreaGrid>(sheet, 1098);
    current.updateGridFromValue();
    auto& others = grid<JnUiExtFPGrid>(sheet, 1119);
    for (const auto& c : cases) {
        JnDbFloorPlanAreaExtData here; // the current drawing
        here.areaA = c.area;
        others.getVal().Add(here);
    }
    others.updateGridFromValue();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].area);
        const int row = i + 1;
        EXPECT_EQ(std::wstring(current.itemText(QzCellID(row, current.columnOf(JnUiFloorAreaGrid::kArea))).GetString()),
                  cases[i].shown);
        EXPECT_EQ(std::wstring(others.itemText(QzCellID(row, 2)).GetString()), cases[i].shown) << "the sum";
        EXPECT_EQ(std::wstring(others.itemText(QzCellID(row, 3)).GetString()), cases[i].shown) << "its first area";
    }
}

TEST_F(FloorAreaSheetTest, OtherDrawingWithoutFloorAreaIsRefusedAfterItsEditionIsCheckedAndAMovedDrawingIsMarked) {
    testkit::TempDir dir("floor-ext-add");
    const std::wstring empty = dir.file("empty.dwg");
    {
        // No floor area, but a room of another DIN 277 edition.
        KvDbDatabase side(true, true);
        auto* room = new ZevaDbAreaRoom;
        room->setCollectionType(ZevaDbAreaRoom::CollectionType(0));
        testkit::addEntity(&side, room);
        ASSERT_EQ(side.saveAs(empty.c_str()), Korv::eOk);
    }
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    sheet.setData(JnDbAreaFloorData());
    auto& gfa = grid<JnUiExtFPGrid>(sheet, 1119);
    std::wstring message;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, [&](kvui::DialogDriver& d) {
        // Message 5048 tells of a drawing without a floor area; one that cannot
        // be read is left out without it.
        kvui::UiDriver::instance().expectFile(empty);
        bool told = false;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1513}, [&](kvui::DialogDriver& notice) {
            told = message.empty();
            notice.ok();
        });
        kvui::UiDriver::instance().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            message = r.text;
            return IDOK;
        });
        EXPECT_TRUE(gfa.afterInsertRowCol(QzCellID(1, 0)));
        EXPECT_EQ(message, std::wstring(zeva::areas::text(5048).GetString()));
        EXPECT_TRUE(told) << "the edition notice comes first";
        kvui::UiDriver::instance().expectFile(dir.file("missing.dwg"));
        EXPECT_TRUE(gfa.afterInsertRowCol(QzCellID(1, 0)));
        d.cancel();
    });
    sheet.DoModal();
    EXPECT_EQ(gfa.getVal().GetSize(), 0) << "nothing added";

    // A listed drawing that is no longer there: "?" in the area cells, the path on dark red.
    JnDbFloorPlanAreaExtData gone;
    gone.path = dir.file("gone.dwg").c_str();
    gone.areaA = 12;
    JnDbFloorPlanAreaExtData here; // the current drawing
    here.areaA = 2.5;
    gfa.getVal().Add(gone);
    gfa.getVal().Add(here);
    gfa.updateGridFromValue();
    for (int col = 2; col < 6; ++col) EXPECT_EQ(std::wstring(gfa.itemText(QzCellID(1, col)).GetString()), L"?");
    EXPECT_EQ(gfa.itemBkColour(QzCellID(1, 1)), RGB(150, 0, 0));
    EXPECT_EQ(gfa.itemFgColour(QzCellID(1, 1)), RGB(255, 255, 255));
    EXPECT_EQ(std::wstring(gfa.itemText(QzCellID(2, 2)).GetString()), L"2.50");
    EXPECT_NE(gfa.itemBkColour(QzCellID(2, 1)), RGB(150, 0, 0));
    JnUiExtFPGridComposite& totals = *dynamic_cast<JnUiExtFPGridComposite*>(sheet.getProperty(1305));
    totals.updateTotals();
    auto* total = dynamic_cast<QzUiDistPrecStatic*>(sheet.getProperty(1122));
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->getVal(), 2.5, 1e-9) << "the missing drawing counts nothing";
}

TEST_F(FloorAreaSheetTest, TakenOverRoomsAreSortedByNumberAsTextAndTotalledBySector) {
    const struct {
        const wchar_t* number;
        double x;
    } rooms[] = {{L"10", 0}, {L"2", 10}, {L"1", 20}};
    for (const auto& r : rooms) {
        wallBox(r.x, 0, r.x + 4, 3);
        setNextRoomNumber(r.number);
        run("ZEVA_AREA_ROOM\n" + std::to_string(r.x + 2) + ",1.5\n\n");
    }
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    sheet.setData(JnDbAreaFloorData());
    auto* page = dynamic_cast<QzUiCompositeProperty*>(sheet.getProperty(1052));
    ASSERT_NE(page, nullptr);
    page->childWasChanged(sheet.getProperty(1087), 0);
    auto& g = grid<JnUiNFACurrentFloorPlanGrid>(sheet, 1309);
    ASSERT_EQ(g.getVal().GetSize(), 3) << kv::toUtf8(transcript());
    std::vector<std::wstring> order;
    for (int i = 0; i < 3; ++i) order.push_back(g.getVal()[i].roomNumber.GetString());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"1", L"10", L"2"}));
    auto* total = dynamic_cast<QzUiDistPrecStatic*>(sheet.getProperty(1095));
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->getVal(), 36.0, 1e-6) << "three rooms of 4 x 3";
}

// The net floor area's room grid under the older editions and DIN 277 (2016):
// its columns and headers, areas and fixed reductions in the drawing setup's
// units, and a room reduced by edges shown as one text of its main area's and
// sub-areas' values.
TEST_F(FloorAreaSheetTest, NetAreaRoomGridShowsEveryColumnInTheDrawingSetupsUnits) {
    using zeva::areas::text;
    const struct {
        ZevaDbVarsAreasQuantities::CollectionType type;
        int insunits;
        double perMetre; // drawing units per shown metre
        int columns;
    } cases[] = {{ZevaDbVarsAreasQuantities::kDin277_2005, 6, 1, 10},
                 {ZevaDbVarsAreasQuantities::kDin277_2016, 4, 1000, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.insunits);
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(c.type);
        vars->setLengthPrecision(2);
        vars->close();
        const bool din2016 = c.type == ZevaDbVarsAreasQuantities::kDin277_2016;
        const double k = c.perMetre;
        JnDbFloorPlanAreaDwgDataNFA fixed;
        fixed.roomNumber = L"1.01";
        fixed.description = L"Flur";
        fixed.sector = din2016 ? L'R' : L'a';
        fixed.usageType = L"NF 1";
        fixed.detailedUsage = L"Wohnen";
        fixed.NFADivision = L"HNF";
        fixed.area = 12.5 * k * k;
        fixed.fixedReduction = 0.02 * k;
        JnDbFloorPlanAreaDwgDataNFA byEdges = fixed;
        byEdges.fixedReduction = 0;
        byEdges.isGlobalFixedReduction = false;
        byEdges.fixedReductionByEdges.Add(0.5 * k);
        byEdges.fixedReductionByEdges.Add(0.25 * k);
        JnDbFloorPlanAreaDwgDataNFA::subArea sub;
        sub.name = L"S";
        sub.edgeValues.Add(0.1 * k);
        byEdges.subAreas.Add(sub);
        JnDbFloorPlanAreaDwgDataNFA proportional = fixed;
        proportional.fixedReduction = 0;
        proportional.propReduction = 3;
        JnDbAreaFloorData d;
        for (const auto& room : {fixed, byEdges, proportional}) d.getNFA().dwgData.Add(room);

        JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
        sheet.setData(d);
        auto& g = grid<JnUiNFACurrentFloorPlanGrid>(sheet, 1309);
        g.updateGridFromValue();
        ASSERT_EQ(g.columns(), c.columns);
        ASSERT_EQ(g.rows(), 4);
        auto cell = [&](int row, int col) { return std::wstring(g.itemText(QzCellID(row, col)).GetString()); };
        const int last = c.columns - 1;
        const std::wstring lengthUnit =
            c.insunits == 6 ? L"In." : std::wstring(zeva::areas::qntDbText(8221).GetString());
        EXPECT_EQ(cell(0, 4), din2016 ? L"(R) (S)" : L"a b c");
        EXPECT_EQ(cell(0, 6), std::wstring(text(din2016 ? 5117 : 5042).GetString()));
        EXPECT_EQ(cell(0, last - 1), std::wstring(text(5043).GetString()));
        EXPECT_EQ(cell(0, last), std::wstring((text(5044) + L" ").GetString()) + lengthUnit);
        const std::wstring areaHeader = (text(din2016 ? 1894 : 1833) + L" ").GetString();
        EXPECT_EQ(cell(0, 3).substr(0, areaHeader.size()), areaHeader);
        if (din2016) {
            EXPECT_EQ(cell(0, 3), areaHeader + zeva::areas::qntDbText(8222).GetString());
        } else {
            EXPECT_EQ(cell(0, 7), std::wstring(text(1821).GetString()));
        }

        const std::vector<std::wstring> first = {L"1",    L"1.01",  L"Flur", L"12.50", din2016 ? L"R" : L"a",
                                                 L"NF 1", L"Wohnen"};
        for (int col = 0; col < 7; ++col) EXPECT_EQ(cell(1, col), first[col]) << col;
        if (!din2016) {
            EXPECT_EQ(cell(1, 7), L"HNF");
        }
        EXPECT_EQ(cell(1, last - 1), L"0.00");
        EXPECT_EQ(cell(1, last), L"0.02");
        EXPECT_EQ(cell(2, last), std::wstring(text(5049).GetString()) + L": 1: 0.50, 2: 0.25; S: 1: 0.10; ");
        EXPECT_EQ(cell(3, last - 1), L"3.00");
        EXPECT_EQ(cell(3, last), L"0.00");
        for (int col = 0; col < c.columns; ++col) EXPECT_EQ(g.itemEditType(QzCellID(1, col)), 0u) << col;
    }
}

// Number and description carry the story where the room's style adds it to
// them, each on its own switch.
TEST_F(FloorAreaSheetTest, NetAreaRoomGridPutsTheStoryBeforeNumberAndName) {
    auto* r = new ZevaDbAreaRoom;
    r->setProfile(xmltest::box(0, 0, 4, 5));
    ASSERT_EQ(r->setLevel(L"EG"), Korv::eOk);
    const KvDbObjectId roomId = testkit::addEntity(db, r);
    JnDbFloorPlanAreaDwgDataNFA room;
    room.roomId = roomId;
    room.level = L"EG";
    room.roomNumber = L"1.01";
    room.description = L"Flur";
    JnDbAreaFloorData d;
    d.getNFA().dwgData.Add(room);
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    sheet.setData(d);
    auto& g = grid<JnUiNFACurrentFloorPlanGrid>(sheet, 1309);
    const struct {
        bool toName, toNumber;
        const wchar_t *number, *description;
    } cases[] = {
        {false, true, L"EG-1.01", L"Flur"}, {true, false, L"1.01", L"EG-Flur"}, {false, false, L"1.01", L"Flur"}};
    for (const auto& c : cases) {
        xmltest::setStoryNaming(db, roomId, c.toName, c.toNumber);
        g.updateGridFromValue();
        EXPECT_EQ(std::wstring(g.itemText(QzCellID(1, 1)).GetString()), c.number);
        EXPECT_EQ(std::wstring(g.itemText(QzCellID(1, 2)).GetString()), c.description);
    }
}

// The settings' area rounding decides the area column: down, up and to the
// nearest step.
TEST_F(FloorAreaSheetTest, NetAreaRoomGridRoundsTheAreaAsTheSettingsSay) {
    const struct {
        ZevaDbVarsAreasQuantities::RoundingType type;
        double area;
        const wchar_t* shown;
    } cases[] = {{ZevaDbVarsAreasQuantities::kRoundDown, 12.4, L"12.00"},
                 {ZevaDbVarsAreasQuantities::kRoundUp, 12.1, L"12.50"},
                 {ZevaDbVarsAreasQuantities::kRoundNearest, 12.3, L"12.50"},
                 {ZevaDbVarsAreasQuantities::kRoundNearest, 12.2, L"12.00"}};
    for (const auto& c : cases) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setUseAreaRounding(true);
        vars->setAreaRoundingType(c.type);
        vars->setAreaRoundingValue(0.5);
        vars->close();
        JnDbFloorPlanAreaDwgDataNFA room;
        room.area = c.area;
        JnDbAreaFloorData d;
        d.getNFA().dwgData.Add(room);
        JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
        sheet.setData(d);
        auto& g = grid<JnUiNFACurrentFloorPlanGrid>(sheet, 1309);
        g.updateGridFromValue();
        EXPECT_EQ(std::wstring(g.itemText(QzCellID(1, 3)).GetString()), c.shown) << c.area;
    }
}

// A whole row of the computed net floor area leaves the show button off; the
// same click in the room list turns it on.
TEST_F(FloorAreaSheetTest, NetAreaShowButtonFollowsAWholeRowOnlyInTheRoomList) {
    for (const int computed : {1, 0}) {
        JnDbAreaFloorData d = houseRecord();
        d.getNFA().byDifference = computed;
        // A stored computed area keeps its one computed row.
        JnDbFloorPlanAreaDwgDataNFA room;
        room.area = computed != 0 ? 70 : 10;
        d.getNFA().dwgData.Add(room);
        bool enabled = !computed;
        int rows = 0;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, [&](kvui::DialogDriver& dd) {
            EXPECT_TRUE(dd.page(2));
            auto* g = dynamic_cast<QzUiGridCtrl*>(CWnd::FromHandlePermanent(dd.control(1309)));
            ASSERT_NE(g, nullptr);
            rows = g->rows();
            RECT cell{};
            ASSERT_TRUE(g->getCellRect(QzCellID(1, 0), &cell));
            dd.clickAt(1309, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
            enabled = ::IsWindowEnabled(dd.control(1085)) != FALSE;
            dd.cancel();
        });
        (void)JnUiAreasDialogManager::instance().editFloorArea(1, d);
        EXPECT_EQ(rows, 2) << computed;
        EXPECT_EQ(enabled, computed == 0) << computed;
    }
}

// Outside the floor-areas sheet the grid shows its header and empty rows; a
// deleted row leaves the list, and the last one gone without a page answers false.
TEST_F(FloorAreaSheetTest, NetAreaRoomGridOutsideTheSheetFillsNoRowButStillDeletes) {
    JnUiNFACurrentFloorPlanGrid g(1309, 10);
    JnDbFloorPlanAreaDwgDataNFA room;
    room.roomNumber = L"1";
    g.getVal().Add(room);
    room.roomNumber = L"2";
    g.getVal().Add(room);
    g.updateGridFromValue();
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.itemText(QzCellID(0, 0)), zeva::areas::text(1850));
    EXPECT_TRUE(g.itemText(QzCellID(1, 1)).IsEmpty());
    EXPECT_TRUE(g.afterDeleteRowCol(QzCellID(1, 0)));
    ASSERT_EQ(g.getVal().GetSize(), 1);
    EXPECT_EQ(std::wstring(g.getVal()[0].roomNumber.GetString()), L"2");
    EXPECT_FALSE(g.afterDeleteRowCol(QzCellID(1, 0)));
    EXPECT_EQ(g.getVal().GetSize(), 0);
}

TEST_F(FloorAreaSheetTest, ManagerStartsANewFloorAreaAsListsAndCancelLeavesTheRecord) {
    JnDbAreaFloorData d = houseRecord();
    d.getGFA().byDifference = 1;
    d.resetModifiedFlag();
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, [](kvui::DialogDriver& dd) { dd.cancel(); });
    EXPECT_FALSE(JnUiAreasDialogManager::instance().editFloorArea(1, d));
    EXPECT_EQ(d.state(), 0u) << "Cancel writes nothing back";
    EXPECT_EQ(d.getGFA().byDifference, 1);

    int gross = -1;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1047}, [&](kvui::DialogDriver& dd) {
        gross = dd.checked(1072);
        dd.ok();
    });
    EXPECT_TRUE(JnUiAreasDialogManager::instance().editFloorArea(0, d));
    EXPECT_EQ(gross, 0) << "a new floor area starts with lists";
    EXPECT_EQ(d.getGFA().byDifference, 0);
    EXPECT_EQ(d.getGFA().dwgData.GetSize(), 3);
}

// ---- totals by the older categories ----

class OlderTotalsTest : public FloorAreaSheetTest {
protected:
    static double shown(QzUiCompositeProperty& c, unsigned id) {
        auto* s = dynamic_cast<QzUiDistPrecStatic*>(c.getProperty(id));
        return s != nullptr ? s->getVal() : -999;
    }
};

TEST_F(OlderTotalsTest, CurrentDrawingSumsBySignAndCategory) {
    struct Case {
        std::vector<JnDbFloorPlanAreaDwgData> rows;
        double t, a, b, c;
    };
    const Case cases[] = {
        {{plan('+', L'a', 100), plan('-', L'b', 20), plan('+', L'a', 5)}, 85, 105, -20, 0},
        {{plan('+', L'R', 40), plan('+', L'c', 2)}, 42, 0, 0, 2},
        {{}, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        JnUiGridTotalsComposite gfa(1303, 1098, 1092, 1096, 1099, 1102, 1);
        auto* g = dynamic_cast<JnUiFloorAreaGrid*>(gfa.getProperty(1098));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->columns(), 7);
        for (const auto& r : k.rows) g->getVal().Add(r);
        gfa.childWasChanged(g, 0);
        EXPECT_NEAR(shown(gfa, 1092), k.t, 1e-9);
        EXPECT_NEAR(shown(gfa, 1096), k.a, 1e-9);
        EXPECT_NEAR(shown(gfa, 1099), k.b, 1e-9);
        EXPECT_NEAR(shown(gfa, 1102), k.c, 1e-9);
    }
}

TEST_F(OlderTotalsTest, CentimetreDrawingShowsSquareMetresAndEmptyOtherDrawingsShowZeros) {
    ASSERT_EQ(db->setInsunits(5), Korv::eOk);
    JnUiGridTotalsComposite cfa(1304, 1308, 1132, 1136, 1137, 1138, 0);
    auto* g = dynamic_cast<JnUiFloorAreaGrid*>(cfa.getProperty(1308));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->columns(), 6);
    g->getVal().Add(plan('+', L'a', 250000));
    cfa.updateTotals();
    EXPECT_NEAR(shown(cfa, 1132), 25.0, 1e-9);
    EXPECT_NEAR(shown(cfa, 1136), 25.0, 1e-9);

    JnUiExtFPGridComposite ext(1306, 1120, 1139, 1140, 1141, 1142);
    auto* eg = dynamic_cast<JnUiExtFPGrid*>(ext.getProperty(1120));
    ASSERT_NE(eg, nullptr);
    JnDbFloorPlanAreaExtData e;
    e.areaA = 3;
    e.areaC = 1;
    eg->getVal().Add(e); // the current drawing
    ext.updateTotals();
    EXPECT_NEAR(shown(ext, 1139), 0.0004, 1e-12) << "4 cm² in square metres";
    eg->afterDeleteRowCol(QzCellID(1, 0));
    ext.updateTotals();
    for (unsigned id : {1139u, 1140u, 1141u, 1142u}) EXPECT_EQ(shown(ext, id), 0.0) << id;
}

} // namespace

namespace {

TEST_F(FloorAreaSheetTest, OtherDrawingsGridNamesItsColumnsWithTheUnitAndKeepsTypedAreasInTheStoredUnit) {
    ASSERT_EQ(db->setInsunits(5), Korv::eOk); // centimetres: the cells show square metres
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    sheet.setData(JnDbAreaFloorData());
    auto& gfa = grid<JnUiExtFPGrid>(sheet, 1119);
    ASSERT_EQ(gfa.columns(), 6) << "DIN 277 (2005): a, b and c";
    // The unit as the floor-area grid of the page writes it in its area header.
    auto& plans = grid<JnUiFloorAreaGrid>(sheet, 1098);
    const CString areaHeader = plans.itemText(QzCellID(0, plans.columnOf(JnUiFloorAreaGrid::kArea)));
    const CString unit = areaHeader.Mid(zeva::areas::text(1860).GetLength() + 1);
    const CString headers[6] = {zeva::areas::text(1850),
                                zeva::areas::text(1857),
                                zeva::areas::text(1860) + L" " + unit,
                                L"a " + unit,
                                L"b " + unit,
                                L"c " + unit};
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(std::wstring(gfa.itemText(QzCellID(0, col)).GetString()), headers[col].GetString()) << col;
    EXPECT_FALSE(unit.IsEmpty());

    JnDbFloorPlanAreaExtData here; // the current drawing
    here.areaA = 125000;
    here.areaB = 12345; // 1.2345 m², shown rounded
    gfa.getVal().Add(here);
    gfa.updateGridFromValue();
    EXPECT_EQ(std::wstring(gfa.itemText(QzCellID(1, 3)).GetString()), L"12.50");
    const struct {
        int col;
        const wchar_t* text;
        double a, b;
    } edits[] = {
        {3, L"20.25", 202500, 12345}, // typed in square metres, stored in square centimetres
        {4, L"1.23", 202500, 12345},  // the shown text unchanged: the stored value does not drift
        {4, L"abc", 202500, 12345},   // no number: nothing changes
        {2, L"99", 202500, 12345},    // the total is never read back
    };
    for (const auto& e : edits) {
        if (e.col == 4 && std::wstring(e.text) == L"1.23") {
            ASSERT_EQ(std::wstring(gfa.itemText(QzCellID(1, 4)).GetString()), L"1.23");
        }
        (void)gfa.setCurrentCell(QzCellID(1, e.col));
        (void)gfa.setItemText(QzCellID(1, e.col), e.text);
        gfa.updateValueFromGrid(nullptr);
        EXPECT_NEAR(gfa.getVal()[0].areaA, e.a, 1e-6) << kv::toUtf8(e.text);
        EXPECT_NEAR(gfa.getVal()[0].areaB, e.b, 1e-6) << kv::toUtf8(e.text);
    }
    // Shown again as typed.
    gfa.updateGridFromValue();
    EXPECT_EQ(std::wstring(gfa.itemText(QzCellID(1, 3)).GetString()), L"20.25");
    EXPECT_EQ(std::wstring(gfa.itemText(QzCellID(1, 2)).GetString()), L"21.48");
}

} // namespace
