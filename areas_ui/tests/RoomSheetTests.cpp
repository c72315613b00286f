// The room sheet: the record moved into the pages' controls and back, the
// multiple-selection marks, the main-area row of the sub-areas grid, the fixed
// reduction's units and rounding, and the main page's room-parameter table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreaRoomMainPage.h"
#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFreeAttributesGrid.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaAreasUi/JnUiRoomModeless.h"
#include "ZevaAreasUi/JnUiRoomPrompt.h"
#include "ZevaAreasUi/JnUiSubAreasPage.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvui/UiDriver.h"
#include "mfcx/CDialog.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelUnit.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"

namespace {

class RoomSheetTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        std::ofstream table(dir.native("rooms.txt"));
        table << "Bad,Sanitaer,100,NUF,7-Sonstige,(S),Fliesen\n"
                 "Flur,Verkehr,100,VF,9-Verkehr,(R),Estrich\n";
        table.close();
        QzRegistry_ reg(CString(L"General"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(L"Room parameters file", dir.file("rooms.txt").c_str()));
    }
    void setCollectionType(ZevaDbVarsAreasQuantities::CollectionType type) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(type);
        vars->close();
    }
    static JnDbAreaRoomData room() {
        JnDbAreaRoomData data;
        data.setRoomNo(L"R1.01");
        data.setDescription(L"K\u00fcche");
        data.setMainAreaName(L"Haupt");
        data.setArea(20.0);
        data.setLivingArea(19.4);
        JnDbAreaRoomData::SubAreaData sub;
        sub.name = L"T1";
        data.subAreas().Add(sub);
        data.resetModifiedFlag();
        return data;
    }
    testkit::TempDir dir{"roomsheet"};
};

TEST_F(RoomSheetTest, PagesFollowTheDrawingsEdition) {
    struct Case {
        ZevaDbVarsAreasQuantities::CollectionType type;
        unsigned mainPage;
        bool thirdSector, nfa;
    } cases[] = {{ZevaDbVarsAreasQuantities::kDin277_2016, 11070, false, false},
                 {ZevaDbVarsAreasQuantities::kDin277_2005, 1013, true, true},
                 {ZevaDbVarsAreasQuantities::kDin277_1987, 1013, true, true}};
    for (const Case& c : cases) {
        setCollectionType(c.type);
        JnUiAreaRoomPropSheet sheet(nullptr);
        EXPECT_NE(sheet.mainPage(), nullptr) << c.type;
        EXPECT_EQ(sheet.mainPageId(), c.mainPage);
        EXPECT_EQ(sheet.getProperty(1031) != nullptr, c.thirdSector);
        EXPECT_EQ(sheet.getProperty(1108) != nullptr, c.nfa);
        for (unsigned page : {1191u, 1023u, 1025u}) EXPECT_NE(sheet.getProperty(page), nullptr) << page;
    }
}

TEST_F(RoomSheetTest, MainAreaIsGridRowZeroAndLeavesItOnRead) {
    JnDbAreaRoomData data = room();
    data.setAccountability(80);
    data.setFixedReduction(12.34567);
    JnUiAreaRoomPropSheet sheet(nullptr);
    sheet.setRoomData(data);
    auto* grid = dynamic_cast<JnUiSubAreasGrid*>(sheet.getProperty(1114));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getVal().subAreas().GetSize(), 2);
    const JnDbAreaRoomData::SubAreaData& main = grid->getVal().subAreas()[0];
    EXPECT_STREQ(main.name.GetString(), L"Haupt");
    EXPECT_EQ(main.sign, '+');
    EXPECT_EQ(main.accountability, 80);
    EXPECT_DOUBLE_EQ(main.areaValue, 20.0);
    EXPECT_DOUBLE_EQ(main.livingAreaValue, 19.4);

    JnDbAreaRoomData out = room();
    EXPECT_TRUE(sheet.getRoomData(out));
    ASSERT_EQ(out.subAreas().GetSize(), 1);
    EXPECT_STREQ(out.subAreas()[0].name.GetString(), L"T1");
    EXPECT_STREQ(out.mainAreaName().GetString(), L"Haupt");
    EXPECT_EQ(out.accountability(), 80);
    EXPECT_DOUBLE_EQ(out.fixedReduction(), 12.346) << "back to the record with three decimals";
    EXPECT_NE(out.state() & JnDbAreaRoomData::kSubAreas, 0u);
    EXPECT_EQ(grid->getVal().subAreas().GetSize(), 1) << "row 0 is taken out of the grid's record";

    grid->getVal().subAreas().RemoveAll();
    JnDbAreaRoomData empty = room();
    EXPECT_FALSE(sheet.getRoomData(empty)) << "no row, no main area";
    EXPECT_STREQ(empty.subAreas()[0].name.GetString(), L"T1");
}

// The sub-areas grid shows a sub-area's area as the forms do, to the area
// precision (2) with an exact half away from zero: 1.00 x 1.545 as 1.55 (printf showed 1.54).
TEST_F(RoomSheetTest, SubAreasGridShowsAreasAsTheFormsRoundThem) {
    JnDbAreaRoomData data = room();
    JnDbAreaRoomData::SubAreaData& sub = data.subAreas()[0];
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(1, 1), KvGePoint2d(2, 1), KvGePoint2d(2, 2.545), KvGePoint2d(1, 2.545)})
        corners.append(p);
    ASSERT_EQ(sub.profile.appendRing(QelGeRing(corners)), Korv::eOk);
    sub.sign = '+';
    sub.accountability = 100;
    JnUiAreaRoomPropSheet sheet(nullptr);
    sheet.setRoomData(data);
    auto* grid = dynamic_cast<JnUiSubAreasGrid*>(sheet.getProperty(1114));
    ASSERT_NE(grid, nullptr);
    grid->valueToGrid();
    EXPECT_EQ(std::wstring(grid->itemText(QzCellID(2, 6)).GetString()), L"1.55");
}

TEST_F(RoomSheetTest, FixedReductionIsShownInTheDisplayUnitAndStoredBack) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing shows metres";
    JnDbAreaRoomData data = room();
    data.setFixedReduction(12.5);
    JnUiAreaRoomPropSheet sheet(nullptr);
    sheet.setRoomData(data);
    EXPECT_NEAR(sheet.fixedReductionData.value, 0.0125, 1e-12);
    JnDbAreaRoomData out = room();
    sheet.getRoomData(out);
    EXPECT_DOUBLE_EQ(out.fixedReduction(), 12.5);

    // A typed value reaches the grid's record in the drawing's unit, not the shown one.
    sheet.setRoomData(data);
    auto* fixed = dynamic_cast<QzUiButton*>(sheet.getProperty(1048));
    auto* field = dynamic_cast<QzUiDistEdit*>(sheet.getProperty(1118));
    auto* grid = dynamic_cast<JnUiSubAreasGrid*>(sheet.getProperty(1114));
    ASSERT_TRUE(fixed && field && grid);
    fixed->setVal(1);
    field->setVal(0.02);
    sheet.childWasChanged(field, 0);
    EXPECT_NEAR(grid->getVal().fixedReduction(), 20.0, 1e-9);
}

TEST_F(RoomSheetTest, PerEdgeReductionsOnlyForOneExistingRoom) {
    for (int mode : {0, 1, 2}) {
        JnUiAreasDialogManager::instance().editMode = mode;
        JnDbAreaRoomData data = room();
        JnUiAreaRoomPropSheet sheet(nullptr);
        sheet.setRoomData(data);
        EXPECT_EQ(sheet.editMode, mode);
        sheet.fixedReductionData.perEdgeValues.Add(20.0);
        sheet.getRoomData(data);
        EXPECT_EQ(data.fixedReductionByEdgesArray().GetSize(), mode == 1 ? 1 : 0) << mode;
    }
    JnUiAreasDialogManager::instance().editMode = 0;
}

TEST_F(RoomSheetTest, SeveralRoomsKeepDifferingDescriptionsUntilOneIsChosen) {
    const CString varies = zeva::areas::baseUiText(10571);
    ASSERT_FALSE(varies.IsEmpty());
    for (bool choose : {false, true}) {
        JnDbAreaRoomData data = room();
        data.setMultipleSelState(JnDbAreaRoomData::kDescription | JnDbAreaRoomData::kCollectionType |
                                 JnDbAreaRoomData::kSector);
        std::wstring shown;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070}, [&](kvui::DialogDriver& d) {
            shown = d.text(1036);
            if (choose) d.select(1036, std::wstring(L"Bad"));
            d.ok();
        });
        ASSERT_TRUE(JnUiAreasDialogManager::instance().editAreaRoom(data, 2));
        EXPECT_EQ(shown, std::wstring(varies.GetString()));
        EXPECT_EQ((data.multipleSelState() & JnDbAreaRoomData::kCollectionType), 0u) << "every room takes the edition";
        if (!choose) {
            EXPECT_NE(data.multipleSelState() & JnDbAreaRoomData::kDescription, 0u) << "each room keeps its own";
            EXPECT_NE(data.multipleSelState() & JnDbAreaRoomData::kSector, 0u) << "no sector chosen";
        } else {
            EXPECT_EQ(data.multipleSelState() & JnDbAreaRoomData::kDescription, 0u);
            EXPECT_STREQ(data.description().GetString(), L"Bad");
            EXPECT_STREQ(data.roomType().GetString(), L"Sanitaer") << "the description's table row";
            EXPECT_EQ(data.sector(), L'S');
            EXPECT_EQ(data.multipleSelState() & JnDbAreaRoomData::kSector, 0u);
        }
    }
}

TEST_F(RoomSheetTest, RoomNumberWithoutDigitGetsOne) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {{L"A", L"A1"}, {L"", L"1"}, {L"B12", L"B12"}, {L"1.0x", L"1.0x"}};
    for (const Case& c : cases) EXPECT_STREQ(JnUiAreaRoomMainPage::normaliseRoomNumber(c.in).GetString(), c.out);

    JnDbAreaRoomData data = room();
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070}, [&](kvui::DialogDriver& d) {
        d.edit(1024).type(L"A");
        d.ok();
    });
    ASSERT_TRUE(JnUiAreasDialogManager::instance().editAreaRoom(data, 1));
    EXPECT_STREQ(data.roomNo().GetString(), L"A1");
}

// An attribute added in the sheet keeps its index only when the sheet is confirmed.
TEST_F(RoomSheetTest, AttributeIndexesFollowOkAndCancel) {
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    ASSERT_NE(app, nullptr);
    auto recorded = [&](int index) {
        const QzArray<int>& list = app->freeAttrIndexes(true);
        return list.find(index) >= 0;
    };
    for (bool ok : {false, true}) {
        JnDbAreaRoomData data = room();
        int added = -1;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070}, [&](kvui::DialogDriver& d) {
            // The driver names the window of the page; the sheet is one of its owners.
            JnUiAreaRoomPropSheet* sheet = nullptr;
            for (HWND w = d.window(); w != nullptr && sheet == nullptr; w = ::GetParent(w))
                sheet = dynamic_cast<JnUiAreaRoomPropSheet*>(CWnd::FromHandlePermanent(w));
            ASSERT_NE(sheet, nullptr);
            auto* grid = sheet ? dynamic_cast<JnUiFreeAttributesGrid*>(sheet->getProperty(1152)) : nullptr;
            ASSERT_NE(grid, nullptr);
            // The detail page has no window yet: the row is added, nobody is told.
            (void)grid->afterInsertRowCol(QzCellID(1, -1));
            if (grid->getVal().GetSize() == 1) added = grid->getVal()[0].index;
            if (ok) d.ok();
            else d.cancel();
        });
        (void)JnUiAreasDialogManager::instance().editAreaRoom(data, 1);
        ASSERT_GE(added, 0);
        EXPECT_EQ(recorded(added), ok) << ok;
        if (ok) {
            EXPECT_EQ(data.freeAttributes().GetSize(), 1);
        }
    }
}

TEST_F(RoomSheetTest, CancelLeavesTheRecord) {
    JnDbAreaRoomData data = room();
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070}, [&](kvui::DialogDriver& d) {
        d.edit(1024).type(L"X9");
        d.cancel();
    });
    EXPECT_FALSE(JnUiAreasDialogManager::instance().editAreaRoom(data, 1));
    EXPECT_STREQ(data.roomNo().GetString(), L"R1.01");
    EXPECT_EQ(data.state(), 0u);
}

QelGeProfile rectangle(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint2d> points;
    points.append(KvGePoint2d(x0, y0));
    points.append(KvGePoint2d(x1, y0));
    points.append(KvGePoint2d(x1, y1));
    points.append(KvGePoint2d(x0, y1));
    QelGeProfile profile;
    EXPECT_EQ(profile.appendRing(QelGeRing(points)), Korv::eOk);
    return profile;
}

// Room 5 x 4 at 100 % with 3 % proportional reduction and a deducted 2 x 4
// sub-area counting 50 %.
TEST_F(RoomSheetTest, SubAreasGridShowsRecomputedAreasAndStoresCheckedEdits) {
    JnDbAreaRoomData data = room();
    data.setMainAreaProfile(rectangle(0, 0, 5, 4));
    data.setAccountability(100);
    data.setPropReduction(3.0);
    data.subAreas().RemoveAll();
    JnDbAreaRoomData::SubAreaData sub;
    sub.name = L"T1";
    sub.sign = '-';
    sub.accountability = 50;
    sub.profile = rectangle(0, 0, 2, 4);
    sub.isStored = true;
    data.subAreas().Add(sub);
    JnUiAreaRoomPropSheet sheet(nullptr);
    sheet.setRoomData(data);
    auto* grid = dynamic_cast<JnUiSubAreasGrid*>(sheet.getProperty(1114));
    ASSERT_NE(grid, nullptr);
    auto cell = [&](int row, int col) { return std::wstring(grid->itemText(QzCellID(row, col)).GetString()); };

    grid->valueToGrid();
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(cell(1, 6), L"20.00");
    EXPECT_EQ(cell(1, 5), L"19.40");
    EXPECT_EQ(cell(2, 6), L"8.00");
    EXPECT_EQ(cell(2, 5), L"3.88");
    EXPECT_EQ(cell(2, 2), L"-");
    EXPECT_EQ(cell(2, 4), L"<1.5 m");

    grid->getVal().setIsFixedReduction(true);
    grid->getVal().setIsGlobalFixedReduction(true);
    grid->getVal().setFixedReduction(0.015);
    grid->valueToGrid();
    EXPECT_EQ(cell(1, 6), L"20.00");
    EXPECT_EQ(cell(1, 5), L"19.73");
    // Outside unit mode 1 the areas follow the drawing setup's area unit.
    auto setAreaUnit = [&](int code) {
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db, setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setAreaUnit(code), Korv::eOk);
        setup->close();
    };
    setAreaUnit(QelUnit::kSquareDecimeter);
    grid->valueToGrid();
    EXPECT_EQ(cell(1, 6), L"2000.00");
    setAreaUnit(0);
    grid->valueToGrid();
    EXPECT_EQ(cell(1, 6), L"20.00");

    const struct {
        const wchar_t* text;
        bool stored;
        int percent;
        bool named; // the refusal names the value given
    } percentages[] = {{L"300", false, 50, false}, {L"0", true, 0, false},     {L"100", true, 100, false},
                       {L"-1", false, 100, false}, {L"abc", false, 100, true}, {L"50%", false, 100, true},
                       {L"", false, 100, false}};
    for (const auto& p : percentages) {
        grid->setItemText(QzCellID(2, 3), p.text);
        grid->setCurrentCell(QzCellID(2, 3));
        // A refused percentage is told with the range 0 ... 100 (the exchange's window shows it).
        std::wstring message;
        if (!p.stored)
            kvui::UiDriver::instance().expectMessageBox([&message](const kvui::MessageBoxRequest& r) {
                message = r.text;
                return IDOK;
            });
        CDataExchange exchange(kvedGetKorvFrame(), TRUE);
        EXPECT_EQ(grid->gridToValue(&exchange), p.stored) << p.text;
        EXPECT_EQ(grid->getVal().subAreas()[1].accountability, p.percent) << p.text;
        if (p.named) {
            EXPECT_NE(message.find(std::wstring(L"Der Wert ") + p.text + L" "), std::wstring::npos)
                << kv::toUtf8(message);
        } else if (!p.stored) {
            EXPECT_FALSE(message.empty()) << "refused without a word: " << kv::toUtf8(p.text);
        }
        if (!p.stored && !p.named && *p.text != L'\0') {
            EXPECT_NE(message.find(L"0"), std::wstring::npos) << kv::toUtf8(message);
            EXPECT_NE(message.find(L"100"), std::wstring::npos) << kv::toUtf8(message);
        }
    }
    grid->setItemText(QzCellID(1, 3), L"80");
    grid->setCurrentCell(QzCellID(1, 3));
    EXPECT_TRUE(grid->gridToValue(nullptr));
    EXPECT_EQ(grid->getVal().accountability(), 80) << "the main area's percentage is the room's";
    grid->setItemText(QzCellID(2, 2), L"x");
    grid->setCurrentCell(QzCellID(2, 2));
    EXPECT_TRUE(grid->gridToValue(nullptr));
    EXPECT_EQ(grid->getVal().subAreas()[1].sign, '+') << "an unknown sign adds";

    // Deleting the main area's row changes nothing; a placeholder row neither.
    for (int row : {1, 7}) {
        EXPECT_TRUE(grid->afterDeleteRowCol(QzCellID(row, -1)));
        EXPECT_EQ(grid->getVal().subAreas().GetSize(), 2) << row;
    }
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_TRUE(grid->afterDeleteRowCol(QzCellID(2, -1)));
    EXPECT_EQ(grid->getVal().subAreas().GetSize(), 1);
}

// The palette beside the room prompt writes each change into the prompt's record.
// The define button appends what the user draws as a sub-area that takes
// away in full with the room's uniform reduction on each of its edges; the show
// button is offered for one whole row of a dissected sub-area only.
TEST_F(RoomSheetTest, SubAreasPageButtonsDefineInTheDrawingAndOfferTheShowForADissectedRow) {
    JnDbAreaRoomData data = room();
    data.setMainAreaProfile(rectangle(0, 0, 5, 4));
    data.setFixedReduction(0.25);
    data.subAreas()[0].profile = rectangle(0, 0, 1, 1);
    data.subAreas()[0].dissectProfile = rectangle(0, 0, 1, 1);
    data.subAreas()[0].isStored = true;
    JnUiAreaRoomPropSheet sheet(nullptr);
    sheet.setRoomData(data);
    auto* grid = dynamic_cast<JnUiSubAreasGrid*>(sheet.getProperty(1114));
    ASSERT_NE(grid, nullptr);
    auto* page = dynamic_cast<JnUiSubAreasPage*>(grid->getContainer());
    ASSERT_NE(page, nullptr);
    const INT_PTR listed = grid->getVal().subAreas().GetSize();

    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    input.type(QzUiUtils::formatStr4QelUiPr(zeva::areas::text(2019)).GetString());
    for (const wchar_t* corner : {L"0,0", L"4,0", L"0,3"}) input.type(corner);
    input.enter(); // closes the outline
    input.enter(); // ends the definition
    page->childWasChanged(page->getProperty(1301), 0);
    const QzArray<JnDbAreaRoomData::SubAreaData>& list = grid->getVal().subAreas();
    ASSERT_EQ(list.GetSize(), listed + 1) << kv::toUtf8(transcript());
    const JnDbAreaRoomData::SubAreaData& added = list[listed];
    EXPECT_EQ(added.sign, '-');
    EXPECT_EQ(added.accountability, 100);
    EXPECT_EQ(added.heightLimit, JnDbAreaRoomData::SubAreaData::kAbove150);
    ASSERT_EQ(added.fixedReductionByEdgesArray.GetSize(), 3);
    for (INT_PTR e = 0; e < 3; ++e) EXPECT_NEAR(added.fixedReductionByEdgesArray[e], 0.25, 1e-12);

    const struct {
        const char* what;
        QzCellRange range;
        bool offered;
    } cases[] = {
        {"a whole row of a dissected sub-area", {2, 0, 2, 6}, true},
        {"one cell of it", {2, 1, 2, 1}, false},
        {"the main area", {1, 0, 1, 6}, false},
        {"the sub-area just defined", {static_cast<int>(listed) + 2, 0, static_cast<int>(listed) + 2, 6}, false},
        {"two rows", {2, 0, 3, 6}, false}};
    grid->valueToGrid();
    for (const auto& c : cases) {
        grid->setSelectedRange(c.range);
        EXPECT_EQ(grid->applySelectionRule(), c.offered) << c.what;
        EXPECT_EQ(page->selectedRow, c.range.minRow) << c.what;
    }
}

TEST_F(RoomSheetTest, PaletteWritesEachChangeIntoThePromptsRecord) {
    JnUiRoomPrompt prompt;
    JnUiRoomModeless* palette = prompt.palette();
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(palette->GetSafeHwnd(), nullptr);
    JnDbAreaRoomData& data = prompt.roomData();
    kvui::DialogDriver d(palette->GetSafeHwnd(), kvui::UiDriver::instance());
    EXPECT_NE(d.control(1508), nullptr);
    EXPECT_EQ(palette->getProperty(1322), nullptr) << "DIN 277 (2016) has the cases R and S only";

    const std::pair<const wchar_t*, const wchar_t*> numbers[] = {{L"Office", L"Office1"}, {L"B12", L"B12"}};
    for (const auto& n : numbers) {
        d.edit(1169).type(n.first);
        d.click(2147); // the focus leaves the number
        EXPECT_STREQ(data.roomNo().GetString(), n.second);
    }
    d.select(1179, std::wstring(L"Flur"));
    EXPECT_STREQ(data.roomType().GetString(), L"Verkehr");
    EXPECT_EQ(data.sector(), L'R');
    d.select(1179, std::wstring(L"Bad"));
    EXPECT_STREQ(data.description().GetString(), L"Bad");
    EXPECT_STREQ(data.roomType().GetString(), L"Sanitaer");
    EXPECT_EQ(data.accountability(), 100);
    EXPECT_EQ(data.sector(), L'S');
    EXPECT_EQ(d.checked(1509), 1);
    EXPECT_EQ(palette->currentParameterRow, 0);

    // "100" twice in the table, then the fixed entries once each.
    const int percentages = static_cast<int>(SendMessageW(d.control(1180), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(percentages, 3);

    // A typed name is a row of its own past the table; the other values stay.
    d.setText(1179, L"Lounge");
    d.sendCommand(1179, CBN_KILLFOCUS);
    EXPECT_STREQ(data.description().GetString(), L"Lounge");
    EXPECT_STREQ(data.roomType().GetString(), L"Sanitaer");
    EXPECT_EQ(palette->currentParameterRow, 2);

    data.setSector(L'a');
    palette->updateControls();
    EXPECT_EQ(d.checked(1508) + d.checked(1509), 0) << "no case button for a letter of another edition";

    prompt.setEscape(true);
    d.edit(1169).type(L"Z7");
    d.click(2147); // the focus leaves the number
    EXPECT_STREQ(data.roomNo().GetString(), L"B12") << "an ended prompt takes no more changes";
}
} // namespace

namespace {

TEST_F(RoomSheetTest, TheSettingsKeywordFitsTheSectorAndFindsTheRowOfEveryValue) {
    // Two rows of one name: only the percentage tells them apart.
    std::ofstream table(dir.native("rooms.txt"));
    table << "Bad,Sanitaer,100,NUF,7-Sonstige,(S),Fliesen\n"
             "Bad,Sanitaer,50,NUF,7-Sonstige,(S),Fliesen\n";
    table.close();
    const struct {
        ZevaDbVarsAreasQuantities::CollectionType type;
        int sheet;
        wchar_t before, shown;
        bool confirm;
    } cases[] = {{ZevaDbVarsAreasQuantities::kDin277_2016, 11070, L'b', L'R', true},
                 {ZevaDbVarsAreasQuantities::kDin277_2005, 1013, L'S', L'a', false}};
    for (const auto& c : cases) {
        setCollectionType(c.type);
        JnUiRoomPrompt prompt;
        prompt.roomData().setSector(c.before);
        wchar_t sector = 0;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", c.sheet}, [&](kvui::DialogDriver& d) {
            sector = prompt.roomData().sector();
            if (!c.confirm) {
                d.cancel();
                return;
            }
            d.select(1036, std::wstring(L"Bad"));
            d.select(1026, std::wstring(L"50"));
            d.ok();
        });
        EXPECT_EQ(prompt.onSettings(nullptr), JnUiRoomPrompt::kAgain);
        EXPECT_EQ(sector, c.shown) << "the sheet shows a sector of the drawing's edition";
        if (!c.confirm) continue;
        EXPECT_EQ(prompt.roomData().accountability(), 50);
        ASSERT_NE(prompt.palette(), nullptr);
        EXPECT_EQ(prompt.palette()->currentParameterRow, 1) << "the row of the name and the percentage";
    }
}

} // namespace
