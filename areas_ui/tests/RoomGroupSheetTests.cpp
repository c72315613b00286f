// The room-group sheet: the record into its pages and back, the number and
// global-reduction rules, Cancel; an existing group edited through the modify
// command, and the group prompt's properties keyword going on to the stamp point.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/JnUiRoomGroupPropSheet.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"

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
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, false,
                                                      false, ids);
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
                    if (auto* s = dynamic_cast<JnUiRoomGroupPropSheet*>(CWnd::FromHandlePermanent(w)))
                        return s;
                return nullptr;
            }();
            ASSERT_NE(sheet, nullptr);
            auto* grid = dynamic_cast<JnUiSubRoomGrid*>(sheet->getProperty(1113));
            members = grid != nullptr ? static_cast<int>(grid->getVal().GetSize()) : -1;
            if (ok)
                d.ok();
            else
                d.cancel();
        });
        EXPECT_EQ(JnUiAreasDialogManager::instance().editRoomGroup(1, data), ok);
        EXPECT_EQ(members, 1);
        EXPECT_STREQ(data.roomGroupNo().GetString(), ok ? L"A1" : L"07")
            << "a number without a digit gets one";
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

TEST_F(RoomGroupSheetTest, ThePromptsPropertiesKeywordGoesOnToTheStampPoint) {
    wallBox(0, 0, 4, 3);
    setNextRoomNumber(L"R1.01");
    run("ZEVA_AREA_ROOM\n2,1.5\n\n");
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false,
                                                  rooms);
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

} // namespace
