// The room-group sheet: the record into its pages and back, the number and
// global-reduction rules, Cancel; an existing group edited through the modify
// command, and the group prompt's properties keyword going on to the stamp point.
#include <gtest/gtest.h>

#include <algorithm>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/JnUiRoomGroupPropSheet.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdInput.h"
#include "kvbase/WinPath.h"
#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbEntity.h"
#include "kvcore/KvEdDisplay.h"
#include "kvui/UiDriver.h"
#include "qelbase/QelResMgr.h"
#include "testkit/TempDir.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"

namespace {

class RoomGroupSheetTest : public areastest::AreasHostTest {
protected:
    static JnDbAreaRoomGroupData group() {
        JnDbAreaRoomGroupData data;
        data.setRoomGroupNo(L"07");
        data.setDescription(L"Wohnung");
        JnDbAreaRoomGroupData::SubRoom member;
        member.number = L"R1.01";
        member.area = 12.0;
        QzArray<JnDbAreaRoomGroupData::SubRoom> members;
        members.Add(member);
        data.setSubRooms(members);
        data.resetModifiedFlag();
        return data;
    }
    void makeRoomsAndGroup() {
        wallBox(0, 0, 4, 3);
        setNextRoomNumber(L"R1.01");
        run("ZEVA_AREA_ROOM\n2,1.5\n\nZEVA_AREA_GROUP\nAuswahl\n@select class:ZevaDbAreaRoom\n4.5,5\n");
    }
    std::vector<std::wstring> groupDescriptions() {
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, false, false, ids);
        std::vector<std::wstring> out;
        for (int i = 0; i < ids.length(); ++i) {
            ZevaDbRoomGroup* g = nullptr;
            if (ZevaDbRoomGroup::open(g, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            out.push_back(g->description().GetString());
            g->close();
        }
        groupIds = ids;
        return out;
    }
    // The framework's modify command on the first group; false where the areas command is missing.
    bool modifyFirstGroup() {
        KvDbObjectIdArray selection;
        selection.append(groupIds[0]);
        int result = 0;
        auto* cmd = dynamic_cast<JnUiCmdAreas*>(ZevaUiAppAreas::getApp()->cmdObjects().front());
        return cmd != nullptr && cmd->modifyObjects(nullptr, selection, false, result);
    }
    KvArray<KvDbObjectId> groupIds;
};

TEST_F(RoomGroupSheetTest, TheSheetEditsTheRecordAndCancelLeavesIt) {
    for (bool ok : {false, true}) {
        JnDbAreaRoomGroupData data = group();
        int members = -1;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1028}, [&](kvui::DialogDriver& d) {
            d.edit(1181).type(L"A");
            d.edit(1106).type(L"Dachgeschoss");
            auto* sheet = [&]() -> JnUiRoomGroupPropSheet* {
                for (HWND w = d.window(); w != nullptr; w = ::GetParent(w))
                    if (auto* s = dynamic_cast<JnUiRoomGroupPropSheet*>(CWnd::FromHandlePermanent(w))) return s;
                return nullptr;
            }();
            ASSERT_NE(sheet, nullptr);
            auto* grid = dynamic_cast<JnUiSubRoomGrid*>(sheet->getProperty(1113));
            members = grid != nullptr ? static_cast<int>(grid->getVal().GetSize()) : -1;
            if (ok) d.ok();
            else d.cancel();
        });
        EXPECT_EQ(JnUiAreasDialogManager::instance().editRoomGroup(1, data), ok);
        EXPECT_EQ(members, 1);
        EXPECT_STREQ(data.roomGroupNo().GetString(), ok ? L"A1" : L"07") << "a number without a digit gets one";
        EXPECT_STREQ(data.description().GetString(), ok ? L"Dachgeschoss" : L"Wohnung");
        EXPECT_EQ(data.state() == 0, !ok);
    }
}

TEST_F(RoomGroupSheetTest, GlobalReductionPercentIsWholeOrMinusOne) {
    struct Case {
        bool on;
        double value, percent;
    } cases[] = {{false, 3.7, -1.0}, {true, 3.7, 3.0}, {true, 0.0, 0.0}, {true, 100.0, 100.0}};
    for (const Case& c : cases) {
        JnDbAreaRoomGroupData data = group();
        data.setIsGlobalReduction(c.on);
        data.setGlobalReduction(c.value);
        JnUiRoomGroupPropSheet sheet(nullptr);
        EXPECT_TRUE(sheet.setGroupData(data));
        EXPECT_DOUBLE_EQ(sheet.globalReductionPercent(), c.percent) << c.on << " " << c.value;
    }
}

TEST_F(RoomGroupSheetTest, AnExistingGroupIsEditedThroughTheModifyCommand) {
    makeRoomsAndGroup();
    ASSERT_EQ(groupDescriptions().size(), 1u) << kv::toUtf8(transcript());
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1028}, [](kvui::DialogDriver& d) {
        d.edit(1106).type(L"Loft");
        d.ok();
    });
    KvDbObjectIdArray selection;
    selection.append(groupIds[0]);
    int result = 0;
    auto* cmd = dynamic_cast<JnUiCmdAreas*>(ZevaUiAppAreas::getApp()->cmdObjects().front());
    ASSERT_NE(cmd, nullptr);
    EXPECT_TRUE(cmd->modifyObjects(nullptr, selection, false, result));
    ASSERT_EQ(groupDescriptions().size(), 1u);
    EXPECT_EQ(groupDescriptions()[0], L"Loft");
}

// The same edit while a reader holds the group from before the command: the group cannot be
// opened for write, so the description typed is lost; the command says so with the status and
// counts as refused, and the group keeps its description. With nothing held: "Loft", silently.
TEST_F(RoomGroupSheetTest, AGroupEditTheDrawingDoesNotTakeIsNamedAndCountedAsFailed) {
    makeRoomsAndGroup();
    ASSERT_EQ(groupDescriptions().size(), 1u) << kv::toUtf8(transcript());
    const std::wstring before = groupDescriptions()[0];
    const std::wstring lead = [] {
        const std::wstring format = zeva::areas::text(4055).GetString();
        return format.substr(0, format.find(L'%'));
    }();
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by a reader" : "nothing held");
        ZevaDbRoomGroup* reader = nullptr;
        if (held) {
            ASSERT_EQ(ZevaDbRoomGroup::open(reader, groupIds[0], KvDb::kForRead), Korv::eOk);
        }
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1028}, [](kvui::DialogDriver& d) {
            d.edit(1106).type(L"Loft");
            d.ok();
        });
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        KvDbObjectIdArray selection;
        selection.append(groupIds[0]);
        int result = 0;
        auto* cmd = dynamic_cast<JnUiCmdAreas*>(ZevaUiAppAreas::getApp()->cmdObjects().front());
        ASSERT_NE(cmd, nullptr);
        EXPECT_TRUE(cmd->modifyObjects(nullptr, selection, false, result));
        if (reader != nullptr) reader->close();
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(lead) != std::wstring::npos, held) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
        ASSERT_EQ(groupDescriptions().size(), 1u);
        EXPECT_EQ(groupDescriptions()[0], held ? before : L"Loft");
    }
}

// The group's style held open for write from before the command, so that the group's free
// attributes cannot be read from it (44): no sheet opens on a record without them, the command
// names the status and counts as refused, and the group keeps its description; with nothing held
// the sheet opens and "Loft" is written.
TEST_F(RoomGroupSheetTest, AGroupWhoseRecordCannotBeReadOpensNoSheet) {
    makeRoomsAndGroup();
    ASSERT_EQ(groupDescriptions().size(), 1u) << kv::toUtf8(transcript());
    const std::wstring before = groupDescriptions()[0];
    KvDbObjectId style;
    {
        ZevaDbRoomGroup* g = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(g, groupIds[0], KvDb::kForRead), Korv::eOk);
        style = g->styleId();
        g->close();
    }
    ASSERT_FALSE(style.isNull()) << "the group takes the standard style";
    CString unread;
    unread.Format(zeva::areas::text(4060).GetString(), 44, QelResMgr::statusText(Korv::eNeedsReadOpen));
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "style held for write" : "nothing held");
        KvDbObject* holder = nullptr;
        if (held) {
            ASSERT_EQ(kvdbOpenObject(holder, style, KvDb::kForWrite), Korv::eOk);
        }
        bool shown = false;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1028}, [&](kvui::DialogDriver& d) {
            shown = true;
            d.edit(1106).type(L"Loft");
            d.ok();
        });
        const size_t said = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        EXPECT_TRUE(modifyFirstGroup()) << "handled either way";
        if (holder != nullptr) holder->close();
        EXPECT_EQ(shown, !held);
        EXPECT_EQ(transcript().find(unread.GetString(), said) != std::wstring::npos, held) << kv::toUtf8(transcript());
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
        ASSERT_EQ(groupDescriptions().size(), 1u);
        EXPECT_EQ(groupDescriptions()[0], held ? before : L"Loft");
        kvui::UiDriver::instance().clearHandlers();
    }
}

TEST_F(RoomGroupSheetTest, ThePromptsPropertiesKeywordGoesOnToTheStampPoint) {
    wallBox(0, 0, 4, 3);
    setNextRoomNumber(L"R1.01");
    run("ZEVA_AREA_ROOM\n2,1.5\n\n");
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
    ASSERT_EQ(rooms.length(), 1);
    wchar_t handle[17] = {0};
    ASSERT_TRUE(rooms[0].handle().getIntoAsciiBuffer(handle));
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1028}, [](kvui::DialogDriver& d) {
        d.edit(1106).type(L"Atelier");
        d.ok();
    });
    const std::string properties = kv::toUtf8(zeva::areas::baseUiText(10205).GetString());
    run("ZEVA_AREA_GROUP\n@pick h:" + kv::toUtf8(handle) + " @ 1,1,0\n" + properties + "\n4.5,5\n^C\n");
    const std::vector<std::wstring> found = groupDescriptions();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
    EXPECT_EQ(found[0], L"Atelier");
}

// The members grid: living areas in the unit of the member's own drawing, with
// the drawing's area rounding; members that cannot be found white on red.
class SubRoomGridTest : public RoomGroupSheetTest {
protected:
    void setRounding(bool on, int type, double step) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setAreaPrecision(2);
        vars->setUseAreaRounding(on);
        vars->setAreaRoundingType(static_cast<ZevaDbVarsAreasQuantities::RoundingType>(type));
        vars->setAreaRoundingValue(step);
        vars->close();
    }
    static JnDbAreaRoomGroupData::SubRoom member(const wchar_t* number, double area, const std::wstring& path,
                                                 bool missing) {
        JnDbAreaRoomGroupData::SubRoom m;
        m.number = number;
        m.description = L"Raum";
        m.level = L"EG";
        m.area = area;
        m.xrefName = path.c_str();
        m.xrefMissing = missing;
        return m;
    }
    static std::wstring cell(const JnUiSubRoomGrid& grid, int row, int col) {
        return grid.itemText(QzCellID(row, col)).GetString();
    }
    static QzCellItem item(const JnUiSubRoomGrid& grid, int row, int col) {
        QzCellData data;
        data.cell = QzCellID(row, col);
        data.mask = QzUiGridCtrl::maskBkColour | QzUiGridCtrl::maskFgColour;
        EXPECT_TRUE(grid.getItemData(&data));
        return data.item;
    }
};

TEST_F(SubRoomGridTest, LivingAreasAreShownInTheUnitOfTheMembersDrawing) {
    testkit::TempDir dir("subroom-grid");
    const std::wstring millimetres = dir.file("mm.dwg");
    {
        KvDbDatabase side(true, true);
        ASSERT_EQ(side.setInsunits(4), Korv::eOk);
        ASSERT_EQ(side.saveAs(millimetres.c_str()), Korv::eOk);
    }
    setRounding(false, 0, 0.0);
    struct Case {
        const char* what;
        int insunits; // of the current drawing
        double area;
        std::wstring path;
        const wchar_t* shown;
    } cases[] = {
        {"a metre drawing as stored", 6, 12.0, L"", L"12.00"},
        {"a millimetre drawing in square metres", 4, 12.0e6, L"", L"12.00"},
        {"the member's own millimetre drawing", 6, 8.0e6, millimetres, L"8.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        JnUiSubRoomGrid grid;
        QzArray<JnDbAreaRoomGroupData::SubRoom> members;
        members.Add(member(L"R1", c.area, c.path, false));
        grid.getVal() = members;
        grid.updateGridFromValue();
        EXPECT_EQ(cell(grid, 1, 3), c.shown);
        EXPECT_EQ(cell(grid, 1, 2), L"Raum");
        EXPECT_EQ(cell(grid, 1, 4), L"EG");
        const std::wstring unit = c.insunits == 4 ? zeva::areas::qntDbText(8222).GetString() : L"";
        if (!unit.empty()) {
            EXPECT_EQ(cell(grid, 0, 3), std::wstring(zeva::areas::text(1856).GetString()) + L" " + unit);
        }
    }

    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    setRounding(true, 2, 0.5);
    JnUiSubRoomGrid rounded;
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    members.Add(member(L"R1", 12.1, L"", false));
    rounded.getVal() = members;
    rounded.updateGridFromValue();
    EXPECT_DOUBLE_EQ(std::wcstod(cell(rounded, 1, 3).c_str(), nullptr), 12.5) << "rounded up to the step";
}

TEST_F(SubRoomGridTest, MembersThatCannotBeFoundStayAndShowWhiteOnRed) {
    testkit::TempDir dir("subroom-missing");
    const std::wstring gone = dir.file("gone.dwg");
    JnUiSubRoomGrid grid;
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    members.Add(member(L"R1", 12.0, L"", false));
    members.Add(member(L"R2", 5.0, L"C:\\Plaene\\Nachbar.dwg", true));
    members.Add(member(L"R3", 5.0, gone, false)); // not readable now
    grid.getVal() = members;
    grid.updateGridFromValue();
    EXPECT_EQ(grid.getVal().GetSize(), 3) << "nothing is dropped";
    const COLORREF red = RGB(150, 0, 0), white = RGB(255, 255, 255);
    for (int row : {2, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(grid, row, 1), row == 2 ? L"R2" : L"R3") << "the number shown normally";
        EXPECT_NE(item(grid, row, 1).bkColour, red);
        EXPECT_EQ(cell(grid, row, 2), std::wstring(zeva::areas::text(5059).GetString()));
        EXPECT_EQ(cell(grid, row, 3), L"?");
        EXPECT_EQ(cell(grid, row, 4), L"?");
        EXPECT_EQ(cell(grid, row, 5), row == 2 ? std::wstring(L"C:\\Plaene\\Nachbar.dwg") : gone);
        for (int col = 2; col <= 5; ++col) {
            EXPECT_EQ(item(grid, row, col).bkColour, red) << col;
            EXPECT_EQ(item(grid, row, col).fgColour, white) << col;
        }
    }
    EXPECT_EQ(cell(grid, 1, 3), L"12.00");
    EXPECT_NE(item(grid, 1, 3).bkColour, red) << "a found member keeps its colours";
}

TEST_F(SubRoomGridTest, DeletingAMemberRowRemovesItAndMarksTheGroupsRooms) {
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    JnUiSubRoomPage page(L"ZevaAreasUi", 1033, 1526);
    EXPECT_EQ(page.selectedRow, 0);
    EXPECT_TRUE(page.initialize());
    EXPECT_EQ(page.selectedRow, -1);
    auto* grid = dynamic_cast<JnUiSubRoomGrid*>(page.getProperty(1113));
    ASSERT_NE(grid, nullptr);
    for (const wchar_t* n : {L"R1", L"R2", L"R3"}) grid->getVal().Add(member(n, 10.0, L"", false));
    grid->updateGridFromValue();

    struct Case {
        const char* what;
        int row;
        std::vector<std::wstring> left;
        bool marked;
    } cases[] = {
        {"the header row", 0, {L"R1", L"R2", L"R3"}, false},
        {"a row past the members", 4, {L"R1", L"R2", L"R3"}, false},
        {"the second member", 2, {L"R1", L"R3"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.setRoomAdded(false);
        dialogs.groupRoomsChanged = 0;
        EXPECT_TRUE(grid->afterDeleteRowCol(QzCellID(c.row, 0)));
        std::vector<std::wstring> left;
        for (INT_PTR i = 0; i < grid->getVal().GetSize(); ++i) left.push_back(grid->getVal()[i].number.GetString());
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(dialogs.roomAdded(), c.marked);
        EXPECT_EQ(dialogs.groupRoomsChanged != 0, c.marked);
        EXPECT_EQ(grid->rows(), static_cast<int>(c.left.size()) + 1);
    }
    EXPECT_EQ(page.selectedRow, 1);
    EXPECT_EQ(cell(*grid, 2, 1), L"R3");

    // Outside its page the grid still removes the member but reports nothing done.
    JnUiSubRoomGrid loose;
    loose.getVal().Add(member(L"R9", 1.0, L"", false));
    loose.updateGridFromValue();
    EXPECT_FALSE(loose.afterDeleteRowCol(QzCellID(1, 0)));
    EXPECT_EQ(loose.getVal().GetSize(), 0);
    dialogs.setRoomAdded(false);
    dialogs.groupRoomsChanged = 0;
}

TEST_F(SubRoomGridTest, MemberColumnWidthsAreKeptInTheRoomSection) {
    const auto stored = [](const wchar_t* section) {
        QzRegistry_ reg(section, KvDb::kForRead, CString(), false);
        CString widths;
        return reg.getString(L"1113", widths) ? std::wstring(widths.GetString()) : std::wstring();
    };
    JnUiSubRoomPage page(L"ZevaAreasUi", 1033, 1526);
    auto* grid = dynamic_cast<JnUiSubRoomGrid*>(page.getProperty(1113));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->setColumnWidth(2, 187));
    EXPECT_TRUE(page.saveDialogSettings());
    EXPECT_NE(stored(L"Areas_Room\\Dialog").find(L"187"), std::wstring::npos)
        << kv::toUtf8(stored(L"Areas_Room\\Dialog"));
    EXPECT_EQ(stored(L"Areas_RoomGroup\\Dialog"), L"") << "not in the group section";

    JnUiSubRoomPage again(L"ZevaAreasUi", 1033, 1526);
    auto* restored = dynamic_cast<JnUiSubRoomGrid*>(again.getProperty(1113));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(again.restoreDialogSettings());
    EXPECT_EQ(restored->columnWidth(2), 187);
}

TEST_F(SubRoomGridTest, TheShowButtonIsOfferedForOneWholeRowOfAnAreaRoomOfThisDrawing) {
    JnUiSubRoomPage page(L"ZevaAreasUi", 1033, 1526);
    auto* grid = dynamic_cast<JnUiSubRoomGrid*>(page.getProperty(1113));
    ASSERT_NE(grid, nullptr);
    JnDbAreaRoomGroupData::SubRoom room = member(L"R1", 10.0, L"", false), group = member(L"G1", 20.0, L"", false),
                                   other = member(L"R2", 5.0, L"C:\\Plaene\\Nachbar.dwg", false);
    room.isAreaRoom = true;
    other.isAreaRoom = true;
    for (const auto& m : {room, group, other}) grid->getVal().Add(m);
    grid->updateGridFromValue();
    const struct {
        const char* what;
        QzCellRange range;
        bool offered;
    } cases[] = {{"a whole row of a room", {1, 0, 1, 5}, true},
                 {"one cell", {1, 2, 1, 2}, false},
                 {"two rows", {1, 0, 2, 5}, false},
                 {"a room group", {2, 0, 2, 5}, false},
                 {"a room of another drawing", {3, 0, 3, 5}, false},
                 {"the header", {0, 0, 0, 5}, false}};
    for (const auto& c : cases) {
        grid->setSelectedRange(c.range);
        EXPECT_EQ(grid->applySelectionRule(), c.offered) << c.what;
        EXPECT_EQ(page.selectedRow, c.range.minRow) << c.what;
    }
}

TEST_F(RoomGroupSheetTest, PickedMembersTakeTheGivenReductionAndRepeatsAreReported) {
    wallBox(0, 0, 4, 3);
    setNextRoomNumber(L"R1.01");
    run("ZEVA_AREA_ROOM\n2,1.5\n\n");
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    for (double reduction : {10.0, -1.0}) {
        dialogs.setRoomAdded(false);
        QzArray<JnDbAreaRoomGroupData::SubRoom> members;
        kvcore::InputQueue::instance().selectClass(L"ZevaDbAreaRoom");
        dialogs.selectSubRooms(members, &reduction);
        ASSERT_EQ(members.GetSize(), 1) << kv::toUtf8(transcript());
        EXPECT_TRUE(members[0].isAreaRoom);
        EXPECT_TRUE(dialogs.roomAdded());
        EXPECT_STREQ(members[0].number.GetString(), L"R1.01");
        if (reduction > 0) EXPECT_NEAR(members[0].area, 12.0 * 0.9, 1e-9) << "the outline less 10 %";
        else EXPECT_GT(members[0].area, 0.0);
        // The same room again is reported and not added twice.
        kvcore::InputQueue::instance().selectClass(L"ZevaDbAreaRoom");
        dialogs.selectSubRooms(members, &reduction);
        EXPECT_EQ(members.GetSize(), 1);
        // 4019 after the room's number and description.
        const std::wstring refused = zeva::areas::text(4019).GetString();
        EXPECT_NE(transcript().find(refused.substr(refused.rfind(L"%s") + 2)), std::wstring::npos);
    }
    dialogs.setRoomAdded(false);
}

TEST_F(RoomGroupSheetTest, MembersPickedInAnotherDrawingKeepItsPathAndItsReferenceGoesAgain) {
    const KvDbObjectId room = roomIn4x3();
    ASSERT_FALSE(room.isNull());
    const CString path = kv::WinPath::toWindows(tempDir() + "/nachbar.dwg").c_str();
    ASSERT_EQ(db->saveAs(path.GetString()), Korv::eOk);
    // The working drawing goes on as another file (a drawing never attaches itself).
    ASSERT_EQ(db->saveAs(kv::WinPath::toWindows(tempDir() + "/haus.dwg").c_str()), Korv::eOk);
    // The user picks the room of the file shown alone, then ends with Enter.
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    kvui::UiDriver::instance().expectMessageBox(IDOK);
    input.pick(room, KvGePoint3d(2, 1.5, 0));
    input.enter();
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    JnUiAreasDialogManager::instance().selectSubRoomsFromDrawing(path, members, -1.0);
    ASSERT_EQ(members.GetSize(), 1) << kv::toUtf8(transcript());
    EXPECT_STREQ(members[0].xrefName.GetString(), path.GetString());
    EXPECT_EQ(members[0].handle, room.handle());
    EXPECT_TRUE(members[0].isAreaRoom);
    EXPECT_STREQ(members[0].number.GetString(), L"R1.01");
    EXPECT_NE(kvedXrefDetach(L"XRef"), Korv::eOk) << "the reference is gone again";
    // A file that cannot be read adds nothing and asks nothing.
    JnUiAreasDialogManager::instance().selectSubRoomsFromDrawing(L"C:\\fehlt\\nichts.dwg", members, -1.0);
    EXPECT_EQ(members.GetSize(), 1);
}

TEST_F(RoomGroupSheetTest, TheShownMemberIsTheOneOfTheSheetsRowUntilEnter) {
    const std::vector<KvDbObjectId> rooms = twoRooms();
    ASSERT_EQ(rooms.size(), 2u);
    // The held group's list: row 1 is the second room.
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    JnDbAreaRoomGroupData::SubRoom second;
    second.roomId = rooms[1];
    second.handle = rooms[1].handle();
    members.Add(second);
    const KvDbObjectId groupId = testkit::addEntity(db, new ZevaDbRoomGroup);
    ZevaDbRoomGroup* group = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(group, groupId, KvDb::kForWrite), Korv::eOk);
    group->setSubRooms(members);
    JnUiAreasDialogManager::instance().setEditedRoomGroup(group);
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    std::vector<KvDbObjectId> whileAsked;
    bool fed = false;
    input.setFeeder([&] {
        if (fed) return false;
        fed = true;
        whileAsked = kvcore::displayRecord().highlighted;
        input.enter();
        return true;
    });
    JnUiAreasDialogManager::instance().showSubRoom(1);
    input.setFeeder(nullptr);
    EXPECT_TRUE(fed) << "the member stays highlighted until the prompt is answered";
    EXPECT_NE(std::find(whileAsked.begin(), whileAsked.end(), rooms[1]), whileAsked.end());
    EXPECT_EQ(std::find(whileAsked.begin(), whileAsked.end(), rooms[0]), whileAsked.end());
    const std::vector<KvDbObjectId>& after = kvcore::displayRecord().highlighted;
    EXPECT_EQ(std::find(after.begin(), after.end(), rooms[1]), after.end()) << "the highlight goes again";
    // The sheet's list may differ from the stored one: its row 1 is shown.
    QzArray<JnDbAreaRoomGroupData::SubRoom> sheetList;
    JnDbAreaRoomGroupData::SubRoom first;
    first.roomId = rooms[0];
    first.handle = rooms[0].handle();
    sheetList.Add(first);
    fed = false;
    input.setFeeder([&] {
        if (fed) return false;
        fed = true;
        whileAsked = kvcore::displayRecord().highlighted;
        input.enter();
        return true;
    });
    JnUiAreasDialogManager::instance().showSubRoom(1, sheetList);
    input.setFeeder(nullptr);
    EXPECT_NE(std::find(whileAsked.begin(), whileAsked.end(), rooms[0]), whileAsked.end());
    EXPECT_EQ(std::find(whileAsked.begin(), whileAsked.end(), rooms[1]), whileAsked.end());
    // A row outside the list shows nothing and asks nothing.
    JnUiAreasDialogManager::instance().showSubRoom(2);
    if (ZevaDbRoomGroup* held = JnUiAreasDialogManager::instance().editedRoomGroup()) held->close();
    JnUiAreasDialogManager::instance().setEditedRoomGroup(nullptr);
}

} // namespace
