// Dormer-wall sub-areas of a new area room: the contours the dormer walls enclose
// become "-" sub-areas, numbered from 1 and clipped to the room.
#include "ContourTestUtil.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"

namespace {
struct AreaRoomDormerTest : ContourTest {
    testkit::PlanesDouble planes;
    testkit::RoofDouble roof;
    std::unique_ptr<testkit::AttachedService<ZevaIfPlanes>> attachedPlanes;
    std::unique_ptr<testkit::AttachedService<ZevaIfDormex>> attachedRoof;
    std::unique_ptr<ZevaDbAreaRoom> room;
    KvArray<KvDbObjectId> roomWalls;

    void SetUp() override {
        ContourTest::SetUp();
        planes.top = 2.75;
        attachedPlanes = std::make_unique<testkit::AttachedService<ZevaIfPlanes>>(L"ZevaDbVarsPlanes", &planes);
        // Walls 0.24 m on a 4.74 x 3.44 centre-line rectangle: a room of 4.50 x 3.20.
        roomWalls = box(4.74, 3.44);
        JnDbAreaRoomData data;
        data.setIsFixedReduction(false);
        data.setPropReduction(0.0);
        data.setFixedReduction(0.01249);
        ZevaDbAreaRoom* made = nullptr;
        ASSERT_EQ(JnDbAreaRoomManager::instance().createAreaRoom(data, made, KvGePoint3d(2.37, 1.72, 0), KvDbObjectId(),
                                                                 true),
                  Korv::eOk);
        room.reset(made);
        attachedRoof = std::make_unique<testkit::AttachedService<ZevaIfDormex>>(L"ZevaDbVarsRoof", &roof);
    }
    void TearDown() override {
        room.reset();
        attachedRoof.reset();
        attachedPlanes.reset();
        ContourTest::TearDown();
    }
    // Four thin walls on a centre-line rectangle, listed by the roof service.
    // Their base lines at `z`.
    KvArray<KvDbObjectId> dormer(double x0, double y0, double x1, double y1, double z = 0.0) {
        KvArray<KvDbObjectId> ids;
        ids.append(wall(x0, y0, x1, y0, 0.1, z));
        ids.append(wall(x1, y0, x1, y1, 0.1, z));
        ids.append(wall(x1, y1, x0, y1, 0.1, z));
        ids.append(wall(x0, y1, x0, y0, 0.1, z));
        for (int i = 0; i < ids.length(); ++i) roof.dormerWalls.emplace_back(ids[i], KvGeMatrix3d());
        return ids;
    }
    void update() { JnDbAreaRoomManager::instance().updateAreaRoom(room.get()); }
};

TEST_F(AreaRoomDormerTest, TwoDormersGiveTwoNumberedSubAreas) {
    const KvArray<KvDbObjectId> first = dormer(1, 1, 2, 2);
    const KvArray<KvDbObjectId> second = dormer(3, 1, 4, 2);
    update();
    const QzArray<JnDbAreaRoomData::SubAreaData>& subs = room->subAreas();
    ASSERT_EQ(subs.GetSize(), 2);
    const KvArray<KvDbObjectId>* owners[] = {&first, &second};
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        const JnDbAreaRoomData::SubAreaData& sub = subs[i];
        SCOPED_TRACE(i);
        const CString number = i == 0 ? L" 1" : L" 2";
        EXPECT_TRUE(sub.name == CString(L"Dormer wall") + number || sub.name == CString(L"Gaubenwand") + number)
            << "the module's dormer-wall text and the running number";
        EXPECT_EQ(sub.sign, '-');
        EXPECT_EQ(sub.accountability, 100);
        EXPECT_EQ(sub.heightLimit, JnDbAreaRoomData::SubAreaData::kAbove150);
        EXPECT_TRUE(sub.isDormerSubArea);
        EXPECT_EQ(sub.refurbishClassification, 0);
        EXPECT_NEAR(sub.profile.area(), 1.1 * 1.1, 1e-6) << "the outline of the 0.1 m walls";
        ASSERT_EQ(sub.ids.length(), 4);
        for (int k = 0; k < sub.ids.length(); ++k) EXPECT_TRUE(owners[i]->contains(sub.ids[k])) << "its own walls";
        EXPECT_EQ(sub.handles.GetSize(), 4);
        EXPECT_EQ(sub.xRefIds.length(), 4);
        EXPECT_EQ(sub.xRefHandles.GetSize(), 4);
        EXPECT_EQ(sub.refPathArray.GetSize(), 4);
        ASSERT_EQ(sub.fixedReductionByEdgesArray.GetSize(), sub.profile.ringAt(0)->numSegments());
        for (INT_PTR e = 0; e < sub.fixedReductionByEdgesArray.GetSize(); ++e)
            EXPECT_DOUBLE_EQ(sub.fixedReductionByEdgesArray[e], 0.012);
    }
}

// A dormer's walls belong to the storey the dormer stands on. Over the room's storey (0, walls
// 2.5 high) a storey starts at 2.80; a dormer on its roof, its walls' base lines at 3.50, takes
// nothing off the room below, even where its walls reach down through it (the roof service
// answers them at the room's height); a dormer on the room's own storey still does, 1.1 x 1.1.
// Before, both were taken off.
TEST_F(AreaRoomDormerTest, ADormerOnAStoreyAboveTakesNothingOffTheRoomBelow) {
    (void)wall(-5, -5, -1, -5, 0.24, 2.8, 2.7);
    (void)dormer(1, 1, 2, 2, 3.5);
    const KvArray<KvDbObjectId> own = dormer(3, 1, 4, 2);
    update();
    const QzArray<JnDbAreaRoomData::SubAreaData>& subs = room->subAreas();
    ASSERT_EQ(subs.GetSize(), 1);
    EXPECT_NEAR(subs[0].profile.area(), 1.1 * 1.1, 1e-6);
    ASSERT_EQ(subs[0].ids.length(), 4);
    for (int k = 0; k < subs[0].ids.length(); ++k) EXPECT_TRUE(own.contains(subs[0].ids[k]));
}

TEST_F(AreaRoomDormerTest, ADormerBeyondTheRoomIsClipped) {
    // The room's walls go (the room keeps its outline), so that nothing joins the dormer's walls.
    for (int i = 0; i < roomWalls.length(); ++i) {
        KvDbObject* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, roomWalls[i], KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(w->erase(), Korv::eOk);
        w->close();
    }
    (void)dormer(4, 2.5, 5.5, 3.5);
    update();
    ASSERT_EQ(room->subAreas().GetSize(), 1);
    // The walls' outline 3.95..5.55 x 2.45..3.55 inside the room's 4.62 x 3.32 corner.
    const QelGeProfile& clipped = room->subAreas()[0].profile;
    EXPECT_NEAR(clipped.area(), (4.62 - 3.95) * (3.32 - 2.45), 1e-6);
    EXPECT_EQ(room->subAreas()[0].fixedReductionByEdgesArray.GetSize(), clipped.ringAt(0)->numSegments());
}

TEST_F(AreaRoomDormerTest, NothingToTakeLeavesTheSubAreasAlone) {
    JnDbAreaRoomData::SubAreaData own;
    own.name = L"Stairwell";
    QzArray<JnDbAreaRoomData::SubAreaData> before;
    before.Add(own);
    room->setSubAreas(before);
    update(); // no dormer walls at all
    EXPECT_EQ(room->subAreas().GetSize(), 1);
    // Only the room's own walls are listed as dormer walls: left out, nothing made.
    for (int i = 0; i < roomWalls.length(); ++i) roof.dormerWalls.emplace_back(roomWalls[i], KvGeMatrix3d());
    update();
    ASSERT_EQ(room->subAreas().GetSize(), 1);
    EXPECT_EQ(room->subAreas()[0].name, CString(L"Stairwell"));
    attachedRoof.reset();
    (void)dormer(1, 1, 2, 2);
    update(); // no roof module
    EXPECT_EQ(room->subAreas().GetSize(), 1);
    JnDbAreaRoomManager::instance().updateAreaRoom(nullptr);
}

TEST_F(AreaRoomDormerTest, TheRoomsWallsAmongTheDormerWallsAreLeftOut) {
    const KvArray<KvDbObjectId> walls = dormer(1, 1, 2, 2);
    for (int i = 0; i < roomWalls.length(); ++i) roof.dormerWalls.emplace_back(roomWalls[i], KvGeMatrix3d());
    const int before = static_cast<int>(room->subAreas().GetSize());
    update();
    ASSERT_EQ(room->subAreas().GetSize(), before + 1);
    const JnDbAreaRoomData::SubAreaData& sub = room->subAreas()[0];
    EXPECT_EQ(sub.ids.length(), 4);
    for (int k = 0; k < sub.ids.length(); ++k) EXPECT_TRUE(walls.contains(sub.ids[k]));
    update();
    EXPECT_EQ(room->subAreas().GetSize(), 1) << "a new room's dormer sub-areas are replaced, not added";
}

// The recalculation's own step, reached as the recalculation reaches it.
struct RecalculatedRoom : ZevaDbAreaRoom {
    using ZevaDbAreaRoom::updateDormerWallsSubArea;
};

TEST_F(AreaRoomDormerTest, RecalculationAddsOnlyNewDormersAndNumbersOn) {
    auto* recalculated = new RecalculatedRoom;
    ZevaDbAreaRoom* made = recalculated;
    JnDbAreaRoomData data;
    ASSERT_EQ(
        JnDbAreaRoomManager::instance().createAreaRoom(data, made, KvGePoint3d(2.37, 1.72, 0), KvDbObjectId(), true),
        Korv::eOk);
    room.reset(made);
    JnDbAreaRoomData::SubAreaData own;
    own.name = L"Stairwell";
    QzArray<JnDbAreaRoomData::SubAreaData> before;
    before.Add(own);
    room->setSubAreas(before);

    const KvArray<KvDbObjectId> first = dormer(1, 1, 2, 2);
    recalculated->updateDormerWallsSubArea();
    ASSERT_EQ(room->subAreas().GetSize(), 2);
    EXPECT_EQ(room->subAreas()[0].name, CString(L"Stairwell")) << "kept";
    const CString firstName = room->subAreas()[1].name;
    EXPECT_EQ(firstName.Right(2), CString(L" 1"));
    recalculated->updateDormerWallsSubArea();
    EXPECT_EQ(room->subAreas().GetSize(), 2) << "walls a sub-area lists take no part again";

    (void)dormer(3, 1, 4, 2);
    recalculated->updateDormerWallsSubArea();
    ASSERT_EQ(room->subAreas().GetSize(), 3);
    EXPECT_EQ(room->subAreas()[1].name, firstName);
    EXPECT_EQ(room->subAreas()[2].name, firstName.Left(firstName.GetLength() - 1) + L"2") << "numbering goes on";
    EXPECT_EQ(room->subAreas()[2].ids.length(), 4);
    for (int k = 0; k < room->subAreas()[2].ids.length(); ++k) EXPECT_FALSE(first.contains(room->subAreas()[2].ids[k]));
}

} // namespace
