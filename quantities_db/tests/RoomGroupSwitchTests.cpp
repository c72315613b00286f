// The room-group switches of a drawing: statuses without the global areas
// dictionary, the hatch selection, the rooms the group hatching draws and the
// look-up of stored room outlines by point.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"

namespace {
using SubRoom = JnDbAreaRoomGroupData::SubRoom;

struct RoomGroupSwitchTest : QntTest {
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    void TearDown() override {
        manager.setSelectedRooms({});
        QntTest::TearDown();
    }
    KvDbObjectId room() { return add(new ZevaDbAreaRoom); }
    KvDbObjectId group(std::initializer_list<KvDbObjectId> rooms, const wchar_t* path = nullptr) {
        auto* g = new ZevaDbRoomGroup;
        QzArray<SubRoom> members;
        for (const KvDbObjectId& id : rooms) {
            SubRoom m;
            m.roomId = id;
            m.handle = id.handle();
            if (path != nullptr) m.xrefName = path;
            members.Add(m);
        }
        g->setSubRooms(members);
        return add(g);
    }
    // (room, group) of every entry of the selected rooms list.
    std::vector<std::pair<KvDbObjectId, KvDbObjectId>> hatched() {
        std::vector<std::pair<KvDbObjectId, KvDbObjectId>> out;
        const QzArray<roomId_XRefHandle>& list = manager.selectedRooms();
        for (INT_PTR i = 0; i < list.GetSize(); ++i) out.emplace_back(list[i].roomId, list[i].groupId);
        return out;
    }
    void selectGroups(std::initializer_list<KvDbObjectId> groups) {
        QzArray<KvDbObjectId> ids, xrefIds;
        QzArray<KvDbHandle> handles, xrefHandles;
        QzArray<QzArray<KvDbHandle>> paths;
        for (const KvDbObjectId& g : groups) {
            ids.Add(g);
            xrefIds.Add(KvDbObjectId());
            handles.Add(g.handle());
            xrefHandles.Add(KvDbHandle());
            paths.Add(QzArray<KvDbHandle>());
        }
        ASSERT_EQ(manager.setSelHatchGroups(ids, xrefIds, handles, xrefHandles, paths), Korv::eOk);
        ASSERT_EQ(manager.setSelHatchAll(false), Korv::eOk);
    }
};
using Pairs = std::vector<std::pair<KvDbObjectId, KvDbObjectId>>;

TEST_F(RoomGroupSwitchTest, WithoutTheGlobalAreasDictionaryEverySwitchGives137AndAllGroupsAreHatched) {
    bool flag = true;
    QzArray<KvDbObjectId> ids;
    ids.Add(KvDbObjectId());
    QzArray<KvDbHandle> handles;
    QzArray<QzArray<KvDbHandle>> paths;
    const std::vector<std::function<Korv::ErrorStatus()>> operations = {
        [&] { return manager.getRoomGroupInfo(flag); },
        [&] { return manager.getGroupAutoUpdate(flag); },
        [&] { return manager.getGroupHatching(flag); },
        [&] { return manager.getSelHatchAll(flag); },
        [&] { return manager.getSelHatchGroups(ids); },
        [&] { return manager.getSelHatchGroupsXRefPath(handles, paths); },
        [&] { return manager.toggleRoomGroupInfo(); },
        [&] { return manager.setGroupAutoUpdate(true); },
        [&] { return manager.toggleGroupHatching(); },
        [&] { return manager.setSelHatchAll(true); },
        [&] { return manager.setSelHatchGroups(ids, ids, handles, handles, paths); },
    };
    for (size_t i = 0; i < operations.size(); ++i) EXPECT_EQ(operations[i](), Korv::eCannotAdd) << "operation " << i;
    EXPECT_TRUE(flag);
    EXPECT_EQ(ids.GetSize(), 1) << "out arguments stay as they were";
    ZevaDbGlobalAreasRecord* record = nullptr;
    EXPECT_EQ(manager.openGlobalAreasRecord(record, KvDb::kForRead, nullptr), Korv::eCannotAdd);
    EXPECT_FALSE(manager.hasGroupingAtPoint({0, 0}, {0, 0}));

    // Unreadable switches count as "hatch all".
    const KvDbObjectId r = room();
    const KvDbObjectId g = group({r});
    manager.updateAllRoomGroups(false);
    EXPECT_EQ(hatched(), (Pairs{{r, g}}));
    manager.updateAllRoomGroups(true);
    EXPECT_TRUE(hatched().empty());
}

TEST_F(RoomGroupSwitchTest, HatchSelectionAndTheRoomsEachHatchedGroupDraws) {
    ASSERT_EQ(JnDbAreaRoomManager::instance().createGlobalAreasRecord(), Korv::eOk);
    const KvDbObjectId only = room(), shared = room(), three = room(), elsewhere = room();
    const KvDbObjectId g1 = group({only, only, shared, three});
    const KvDbObjectId g2 = group({shared, three});
    const KvDbObjectId g3 = group({three});
    const KvDbObjectId inFile = group({elsewhere}, file("other.dwg").c_str());

    ASSERT_EQ(manager.setSelHatchAll(true), Korv::eOk);
    QzArray<KvDbObjectId> ids;
    ids.Add(g1);
    EXPECT_EQ(manager.getSelHatchGroups(ids), Korv::eDataMissing);
    EXPECT_EQ(ids.GetSize(), 1) << "untouched while all groups are hatched";

    // Hatching switched on computes the list: a room listed twice by one group
    // counts once, a room two groups share is in neither, a room of three groups
    // stays with the last, a member of another drawing file never counts.
    bool on = true;
    ASSERT_EQ(manager.getGroupHatching(on), Korv::eOk);
    ASSERT_FALSE(on);
    ASSERT_EQ(manager.toggleGroupHatching(), Korv::eOk);
    EXPECT_EQ(hatched(), (Pairs{{only, g1}, {three, g3}}));
    manager.setSelectedRooms({});
    ASSERT_EQ(manager.toggleGroupHatching(), Korv::eOk);
    EXPECT_TRUE(hatched().empty()) << "switching off leaves the list";

    selectGroups({g1, inFile});
    ids.RemoveAll();
    ASSERT_EQ(manager.getSelHatchGroups(ids), Korv::eOk);
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[1], inFile);
    manager.updateAllRoomGroups(false);
    EXPECT_EQ(hatched(), (Pairs{{only, g1}, {shared, g1}, {three, g1}}));

    // Rooms being moved in a group's grips count as well.
    QzArray<roomId_XRefHandle> extra;
    extra.Add({shared, g2, KvDbHandle(), {}});
    manager.updateRoomGroups(extra);
    EXPECT_EQ(hatched(), (Pairs{{only, g1}, {three, g1}}));

    bool info = true;
    ASSERT_EQ(manager.getRoomGroupInfo(info), Korv::eOk);
    ASSERT_EQ(manager.toggleRoomGroupInfo(), Korv::eOk);
    bool back = info;
    ASSERT_EQ(manager.getRoomGroupInfo(back), Korv::eOk);
    EXPECT_NE(back, info);
}

TEST_F(RoomGroupSwitchTest, AGroupingIsFoundAtAPointOnlyNearItsCentroid) {
    ASSERT_EQ(JnDbAreaRoomManager::instance().createGlobalAreasRecord(), Korv::eOk);
    const KvDbObjectId r = room();
    {
        ZevaDbAreasGroupingManager* groupings = nullptr;
        ASSERT_EQ(manager.openGroupingManager(groupings, KvDb::kForWrite), Korv::eOk);
        std::unique_ptr<QelGeRing> ring(qnttest::rectRing(0, 0, 4, 2));
        groupings->setGrouping(r, KvDbObjectId(), QzArray<KvDbHandle>(), *ring);
        groupings->close();
    }
    const struct {
        KvGePoint2d pick, reference;
        bool found;
    } cases[] = {
        {{1, 1}, {2, 1}, true},         {{1, 1}, {2 + 0.8e-5, 1 - 0.8e-5}, true},
        {{1, 1}, {2 + 3e-5, 1}, false}, {{1, 1}, {2, 1 + 3e-5}, false},
        {{9, 9}, {2, 1}, false}, // no outline under the pick point
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.hasGroupingAtPoint(c.pick, c.reference), c.found)
            << c.reference.x << ", " << c.reference.y << " picked at " << c.pick.x;
}

} // namespace
