// The room take-off of a room that nothing bounds: it still lists its own floor.
#include "RoomCalcTestUtil.h"

TEST_F(RoomCalcTest, ARoomWithoutBoundingObjectsStillListsItsOwnFloor) {
    buildHouse();
    const KvDbObjectId room = addRoom(5, 4, L"0.07", L"Lager");
    {
        // Drawn by hand: the room keeps its outline but no longer knows its walls.
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, room, KvDb::kForWrite), Korv::eOk);
        r->makeMeManual();
        r->close();
    }
    RoomManagerUnderTest manager;
    KvDbObjectIdArray ids;
    ids.append(room);
    QzArray<QzRoomQntData> out;
    ASSERT_EQ(manager.calculateRooms(ids, out, CString()), Korv::eOk);
    ASSERT_EQ(out.GetSize(), 1);
    ASSERT_EQ(out[0].kinds.GetSize(), 1) << "empty kinds are dropped";
    const QzRoomQntTypeData& floor = out[0].kinds[0];
    EXPECT_EQ(floor.kind, 4);
    ASSERT_EQ(floor.objects.GetSize(), 1);
    EXPECT_EQ(floor.objects[0].object, room);
    EXPECT_EQ(floor.objects[0].name, CString(L"0.07"));
    ASSERT_EQ(floor.objects[0].surfaces.GetSize(), 1);
    EXPECT_EQ(floor.objects[0].surfaces[0].text, roomtest::moduleText(5376));
    EXPECT_TRUE(floor.objects[0].surfaces[0].wholeObject);
}
