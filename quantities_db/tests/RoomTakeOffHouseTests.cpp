// The room take-off of the sample house from end to end: the room context, the kinds of
// calculateRooms and the boundary lengths along the walls, in the drawing itself and
// with the house attached as an external reference.
#include <cmath>

#include "RoomCalcTestUtil.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"

namespace {

/// The room's kinds as calculateRooms gives them, checked against the sample house, and
/// the boundary lengths along its walls in kind order.
void expectHouseRoom(JnDbQntRoomCalculationManager& manager, const QzRoomQntData& room, const QzDbObjectId& roomId) {
    ASSERT_EQ(room.kinds.GetSize(), 4);
    const QzRoomQntTypeData* walls = roomtest::kindIn(room, 1);
    ASSERT_NE(walls, nullptr);
    ASSERT_EQ(walls->objects.GetSize(), 4);
    for (INT_PTR i = 0; i < 4; ++i) EXPECT_EQ(walls->objects[i].surfaces[0].text, roomtest::moduleText(5375));
    ASSERT_NE(roomtest::kindIn(room, 2), nullptr);
    ASSERT_EQ(roomtest::kindIn(room, 2)->objects.GetSize(), 1);
    ASSERT_NE(roomtest::kindIn(room, 3), nullptr);
    ASSERT_EQ(roomtest::kindIn(room, 3)->objects.GetSize(), 1);
    const QzRoomQntTypeData* floor = roomtest::kindIn(room, 4);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->objects[0].surfaces[0].text, roomtest::moduleText(5376));

    QelGeProfile contour;
    ASSERT_EQ(manager.getRoomBoundarySegments(roomId, &contour), Korv::eOk);
    const double expected[4] = {9.70, 7.70, 9.70, 7.70};
    for (INT_PTR i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QzDbObjectId& wallId = manager.roomContext().walls[i];
        KvDbEntity* wall = nullptr;
        ASSERT_EQ(kvdbOpenObject(wall, wallId.getId(), KvDb::kForRead), Korv::eOk);
        bool several = true;
        double area = -1, length = -1;
        EXPECT_EQ(manager.getRoomBoundaryLengthAlongObject(contour, wall, wallId, several, area, length), Korv::eOk);
        wall->close();
        EXPECT_NEAR(length, expected[i], 1e-6);
        EXPECT_FALSE(several);
    }
}

} // namespace

TEST_F(RoomCalcTest, SampleHouseRoomContextAndTakeOff) {
    buildHouse();
    const KvDbObjectId room = addRoom(5, 4);
    const QzDbObjectId roomId(room, KvDbHandle(), QzArray<KvDbHandle>());
    RoomManagerUnderTest manager;
    ASSERT_EQ(manager.prepareRoomContext(roomId), Korv::eOk);
    const auto& context = manager.roomContext();
    EXPECT_NEAR(context.baseElevation, 0.0, 1e-9);
    EXPECT_NEAR(context.topElevation, 2.5, 1e-9);
    EXPECT_NEAR(static_cast<KvGePlane>(context.topPlane).pointOnPlane().z, 2.5, 1e-9);
    ASSERT_EQ(context.floorSlabs.GetSize(), 1);
    EXPECT_EQ(context.floorSlabs[0].getId(), objectsOf(QelDbSlab::desc())[0]);
    ASSERT_EQ(context.roofs.GetSize(), 1);
    EXPECT_EQ(context.roofs[0].getId(), objectsOf(QelDbRoof::desc())[0]);

    KvDbObjectIdArray ids;
    ids.append(room);
    QzArray<QzRoomQntData> out;
    ASSERT_EQ(manager.calculateRooms(ids, out, CString()), Korv::eOk);
    ASSERT_EQ(out.GetSize(), 1);
    expectHouseRoom(manager, out[0], roomId);
}

TEST_F(RoomCalcTest, SampleHouseAsExternalReference) {
    // The house with its room saved on its own, attached to an empty drawing.
    {
        KvDbDatabase house(true, true);
        ASSERT_EQ(house.setInsunits(6), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(&house);
        buildHouse(&house);
        JnDbAreaRoomData data;
        data.setRoomNo(L"0.01");
        ZevaDbAreaRoom* created = nullptr;
        ASSERT_EQ(
            JnDbAreaRoomManager::instance().createAreaRoom(data, created, KvGePoint3d(5, 4, 0), KvDbObjectId(), false),
            Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, house.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId roomInHouse;
        ASSERT_EQ(ms->appendKvDbEntity(roomInHouse, created), Korv::eOk);
        created->close();
        ms->close();
        ASSERT_EQ(house.saveAs(file("house.dwg").c_str()), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("house.dwg").c_str(), L"HAUS", block), Korv::eOk);
    const KvDbObjectId insert = add(new KvDbBlockReference({0, 0, 0}, block));
    ZevaDbApp::updateXRefsData();

    kvdb::setStrictXrefWrites(true);
    RoomManagerUnderTest manager;
    const int before = entityCount();
    QzArray<QzRoomQntData> out;
    ASSERT_EQ(manager.calculateRooms(KvDbObjectIdArray(), out, CString()), Korv::eOk);
    kvdb::setStrictXrefWrites(false);
    EXPECT_EQ(entityCount(), before) << "no temporary copy is left";
    ASSERT_EQ(out.GetSize(), 1);
    // Walls seen through the reference carry the reference's handle (absolute data).
    const auto& walls = manager.roomContext().walls;
    ASSERT_EQ(walls.GetSize(), 4);
    for (INT_PTR i = 0; i < walls.GetSize(); ++i) {
        EXPECT_EQ(walls[i].getXRefHandle(), insert.handle());
        EXPECT_NE(walls[i].database(), db.get());
    }
    expectHouseRoom(manager, out[0], manager.roomContext().room);
}

// The room's own floor record carries the room's perimeter beside its area: the room
// bills, workbooks and exchange files read their perimeter from it.
TEST_F(RoomCalcTest, RoomFloorRecordCarriesThePerimeter) {
    buildHouse();
    const QzDbObjectId roomId(addRoom(5, 4), KvDbHandle(), QzArray<KvDbHandle>());
    RoomManagerUnderTest manager;
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    ASSERT_EQ(manager.prepareRoomContext(roomId), Korv::eOk);
    QzArray<QzQntSubEntityData> out;
    ASSERT_EQ(manager.collectRoomSubEntities(roomId, 0x8, out), Korv::eOk);
    const QzQntPLineData* floor = nullptr;
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        if (out[i].roomObjType() == zeva::kRoomOutline)
            floor = dynamic_cast<const QzQntPLineData*>(out[i].quantities());
    ASSERT_NE(floor, nullptr);
    EXPECT_NEAR(floor->area, 9.70 * 7.70, 1e-6);
    EXPECT_NEAR(floor->length, 2 * (9.70 + 7.70), 1e-6);
}
