// The openings of a room's walls: which doors open onto the room (the side their
// anchor names, their middle within the room's stretch of the wall) and the floor
// area each takes within its wall.
#include <iterator>
#include <memory>

#include "ContourTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnRoomOpeningHelper.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbAnchor.h"
#include "volumod/Body.h"

namespace {

struct RoomOpeningTest : StoryTest {
    // A 1.01 x 2.10 door at `offset` along the wall, facing its left or right side.
    KvDbObjectId door(const KvDbObjectId& wallId, double offset, bool facesLeft) {
        return anchored(new QelDbDoor, wallId, offset, facesLeft);
    }
    KvDbObjectId anchored(QelDbOpeningBase* d, const KvDbObjectId& wallId, double offset, bool facesLeft) {
        EXPECT_EQ(d->setSize(1.01, 2.10), Korv::eOk);
        const KvDbObjectId id = add(d);
        QelDbOpeningBase* opening = nullptr;
        QelDbWall* wall = nullptr;
        EXPECT_EQ(kvdbOpenObject(opening, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(opening->anchorTo(wall, offset, 0.0), Korv::eOk);
        wall->close();
        QelDbAnchor* anchor = nullptr;
        EXPECT_EQ(opening->openAnchor(anchor, KvDb::kForWrite), Korv::eOk);
        QelDbAnchorOpeningToWall::cast(anchor)->setFacesLeft(facesLeft);
        opening->closeAnchor(anchor);
        opening->close();
        return id;
    }
    static QzDbObjectId own(const KvDbObjectId& id) { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }
    // The south wall of a 4.74 x 3.44 room made inside its four walls.
    KvDbObjectId wallsWithRoom(KvDbObjectId& roomId) {
        const KvDbObjectId south = wall(0, 0, 4.74, 0);
        (void)wall(4.74, 0, 4.74, 3.44);
        (void)wall(4.74, 3.44, 0, 3.44);
        (void)wall(0, 3.44, 0, 0);
        ZevaDbAreaRoom* created = nullptr;
        JnDbAreaRoomData data;
        EXPECT_EQ(JnDbAreaRoomManager::instance().createAreaRoom(data, created, KvGePoint3d(2.37, 1.72, 0),
                                                                 KvDbObjectId(), true),
                  Korv::eOk);
        roomId = created != nullptr ? add(created) : KvDbObjectId();
        return south;
    }
};

// The threshold area counts the doors alone among the openings onto the room.
TEST_F(RoomOpeningTest, ThresholdAreaCountsTheDoorsAlone) {
    KvDbObjectId roomId;
    const KvDbObjectId south = wallsWithRoom(roomId);
    ASSERT_FALSE(roomId.isNull());
    (void)door(south, 1.0, true);
    (void)door(south, 3.7, false); // facing away
    (void)anchored(new QelDbWindow, south, 2.5, true);
    const JnRoomOpeningHelper helper;
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(helper.thresholdArea(room, own(roomId)), 1.01 * 0.24, 1e-6);
    EXPECT_NEAR(helper.openingsArea(room, own(roomId)), 2 * 1.01 * 0.24, 1e-6);
    room->close();
    EXPECT_EQ(helper.thresholdArea(nullptr, own(roomId)), 0.0);
}

TEST_F(RoomOpeningTest, DoorsOpenOntoTheRoomOnTheirSideWithinItsStretch) {
    // The south wall runs on 3 m west of the room.
    const KvDbObjectId south = wall(-3, 0, 4.74, 0);
    (void)wall(4.74, 0, 4.74, 3.44);
    (void)wall(4.74, 3.44, 0, 3.44);
    (void)wall(0, 3.44, 0, 0);
    const KvDbObjectId elsewhere = wall(0, 10, 4, 10);
    ZevaDbAreaRoom* created = nullptr;
    JnDbAreaRoomData data;
    ASSERT_EQ(
        JnDbAreaRoomManager::instance().createAreaRoom(data, created, KvGePoint3d(2.37, 1.72, 0), KvDbObjectId(), true),
        Korv::eOk);
    const KvDbObjectId roomId = add(created);

    struct Case {
        const char* what;
        KvDbObjectId wall;
        double offset;
        bool facesLeft, opensOntoRoom;
    };
    const Case cases[] = {
        {"on the room's side", south, 4.0, true, true},
        {"facing away", south, 6.0, false, false},
        {"beyond the room's stretch", south, 0.5, true, false},
        {"in a wall elsewhere", elsewhere, 1.0, true, false},
    };
    KvDbObjectId doors[4];
    for (int i = 0; i < 4; ++i) doors[i] = door(cases[i].wall, cases[i].offset, cases[i].facesLeft);

    const JnRoomOpeningHelper helper;
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(helper.openingsArea(room, own(roomId)), 1.01 * 0.24, 1e-6);
    room->close();

    for (int i = 0; i < 4; ++i) {
        QelDbDoor* d = nullptr;
        ASSERT_EQ(kvdbOpenObject(d, doors[i], KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(helper.openingArea(d), 1.01 * 0.24, 1e-6) << cases[i].what << ": the door within its wall";
        QzDbObjectId found;
        const Korv::ErrorStatus es = helper.findRoomOfOpening(d, own(doors[i]), found);
        d->close();
        EXPECT_EQ(es, cases[i].opensOntoRoom ? Korv::eOk : Korv::eNotApplicable) << cases[i].what;
        if (cases[i].opensOntoRoom) {
            EXPECT_EQ(found.getId(), roomId);
        }
    }

    // A window assembly tied to the south wall, facing the room.
    auto* assembly = new QelDbWindowAssembly;
    ASSERT_EQ(assembly->setBaseline(KvGePoint3d(3, 0, 0), KvGePoint3d(4, 0, 0)), Korv::eOk);
    ASSERT_EQ(assembly->setDepth(0.1), Korv::eOk);
    ASSERT_EQ(assembly->setHeight(2.0), Korv::eOk);
    const KvDbObjectId assemblyId = add(assembly);
    for (const bool facesLeft : {true, false}) {
        QelDbWindowAssembly* a = nullptr;
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(a, assemblyId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(kvdbOpenObject(w, south, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(qelarch::tieToWall(a, w), Korv::eOk);
        w->close();
        QelDbAnchor* anchor = nullptr;
        ASSERT_EQ(a->openAnchor(anchor, KvDb::kForWrite), Korv::eOk);
        QelDbAnchorOpeningToWall::cast(anchor)->setFacesLeft(facesLeft);
        a->closeAnchor(anchor);
        ASSERT_EQ(a->downgradeOpen(), Korv::eOk);
        QzDbObjectId found;
        EXPECT_EQ(helper.findRoomOfAssembly(a, own(assemblyId), found), facesLeft ? Korv::eOk : Korv::eNotApplicable);
        a->close();
    }

    // A wall listed twice among the bounding objects counts its openings once.
    appendOwnWall(roomId, south);
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(helper.openingsArea(room, own(roomId)), 1.01 * 0.24, 1e-6);
    room->close();

    // The side each door faces is filed with its anchor.
    const KvDbHandle roomHandle = roomId.handle(), onRoom = doors[0].handle(), away = doors[1].handle();
    saveAndReopen();
    KvDbObjectId reread;
    ASSERT_EQ(db->getKvDbObjectId(reread, false, roomHandle), Korv::eOk);
    ASSERT_EQ(ZevaDbAreaRoom::open(room, reread, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(helper.openingsArea(room, own(reread)), 1.01 * 0.24, 1e-6);
    room->close();
    for (const KvDbHandle& h : {onRoom, away}) {
        KvDbObjectId id;
        ASSERT_EQ(db->getKvDbObjectId(id, false, h), Korv::eOk);
        QelDbDoor* d = nullptr;
        ASSERT_EQ(kvdbOpenObject(d, id, KvDb::kForRead), Korv::eOk);
        QelDbAnchor* anchor = nullptr;
        ASSERT_EQ(d->openAnchor(anchor, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(QelDbAnchorOpeningToWall::cast(anchor)->facesLeft(), h == onRoom);
        d->closeAnchor(anchor);
        d->close();
    }
}

// Of two rooms beside a shared wall, an opening in it belongs to the one on its side; the
// rooms whose outline runs along another wall are passed over, and an opening in a wall
// no room runs along belongs to none.
TEST_F(RoomOpeningTest, TheRoomOfAnOpeningIsTheFirstOnItsSideAmongTheRoomsAlongItsWall) {
    const KvDbObjectId south = wall(0, 0, 4, 0);
    const KvDbObjectId shared = wall(4, 0, 4, 3); // running north: its left is the west room
    (void)wall(4, 3, 0, 3);
    (void)wall(0, 3, 0, 0);
    (void)wall(4, 0, 8, 0);
    (void)wall(8, 0, 8, 3);
    (void)wall(8, 3, 4, 3);
    const KvDbObjectId apart = wall(0, 10, 4, 10);
    auto room = [&](double x, double y) {
        ZevaDbAreaRoom* created = nullptr;
        JnDbAreaRoomData data;
        EXPECT_EQ(
            JnDbAreaRoomManager::instance().createAreaRoom(data, created, KvGePoint3d(x, y, 0), KvDbObjectId(), true),
            Korv::eOk);
        return created != nullptr ? add(created) : KvDbObjectId();
    };
    const KvDbObjectId west = room(2, 1.5), east = room(6, 1.5);
    ASSERT_FALSE(west.isNull());
    ASSERT_FALSE(east.isNull());

    struct Case {
        const char* what;
        KvDbObjectId wall;
        double offset;
        bool facesLeft;
        KvDbObjectId room; // null: none
    };
    const Case cases[] = {
        {"shared wall, facing west", shared, 1.5, true, west},
        {"shared wall, facing east", shared, 1.5, false, east},
        {"south wall of the west room, facing it", south, 2.0, true, west},
        {"south wall of the west room, facing out", south, 2.0, false, KvDbObjectId()},
        {"a wall no room runs along", apart, 2.0, true, KvDbObjectId()},
    };
    KvDbObjectId doors[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) doors[i] = door(cases[i].wall, cases[i].offset, cases[i].facesLeft);

    // The same rooms whether every room is looked at or only those filed under the door's
    // wall, also when a room was open elsewhere while the rooms were filed.
    JnRoomOpeningHelper::RoomsAlongWalls filed, filedWithoutEast;
    filed.build();
    {
        ZevaDbAreaRoom* held = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(held, east, KvDb::kForWrite), Korv::eOk);
        filedWithoutEast.build();
        held->close();
    }
    ASSERT_EQ(filed.rooms().GetSize(), 2);
    EXPECT_EQ(filed.candidates(apart).size(), 0u);
    EXPECT_EQ(filed.candidates(south).size(), 1u);
    EXPECT_EQ(filedWithoutEast.candidates(south).size(), 2u) << "the room that did not open is looked at";
    const struct {
        const char* how;
        const JnRoomOpeningHelper::RoomsAlongWalls* rooms;
    } ways[] = {{"every room", nullptr}, {"rooms filed by wall", &filed}, {"one room unfiled", &filedWithoutEast}};
    for (const auto& way : ways) {
        const JnRoomOpeningHelper helper(way.rooms);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            QelDbDoor* d = nullptr;
            ASSERT_EQ(kvdbOpenObject(d, doors[i], KvDb::kForRead), Korv::eOk);
            QzDbObjectId found;
            const Korv::ErrorStatus es = helper.findRoomOfOpening(d, own(doors[i]), found);
            d->close();
            EXPECT_EQ(es, c.room.isNull() ? Korv::eNotApplicable : Korv::eOk) << way.how << ": " << c.what;
            if (!c.room.isNull()) {
                EXPECT_EQ(found.getId(), c.room) << way.how << ": " << c.what;
            }
        }
    }
}

TEST_F(RoomOpeningTest, WallThicknessAndStretchAnswers) {
    const KvDbObjectId w = wall(0, 0, 4, 0, 0.30);
    QelDbWall* opened = nullptr;
    ASSERT_EQ(kvdbOpenObject(opened, w, KvDb::kForRead), Korv::eOk);
    const JnRoomOpeningHelper helper;
    EXPECT_NEAR(helper.wallThickness(opened), 0.30, 1e-12);
    KvGePoint3d s(7, 7, 0), e(7, 7, 0);
    EXPECT_EQ(helper.roomStretchAlongWall(QelGeProfile(), opened, own(w), s, e), Korv::eBadInput);
    QelGeProfile outline;
    ASSERT_EQ(helper.getWallOutline(opened, outline, false), Korv::eOk);
    EXPECT_NEAR(std::fabs(outline.area()), 4 * 0.30, 1e-6);
    EXPECT_EQ(helper.roomStretchAlongWall(outline, nullptr, own(w), s, e), Korv::eNothingThere);
    // Every segment of the wall's own outline names it: the stretch runs round it.
    ASSERT_EQ(helper.roomStretchAlongWall(outline, opened, own(w), s, e), Korv::eOk);
    EXPECT_FALSE(s.isEqualTo(KvGePoint3d(7, 7, 0)));
    EXPECT_TRUE(helper.isWithinStretch(KvGePoint3d(2, 0, 0), opened, KvGePoint3d(1, 0.15, 0), KvGePoint3d(3, 0.15, 0),
                                       KvGeMatrix3d()));
    EXPECT_FALSE(helper.isWithinStretch(KvGePoint3d(3.5, 0, 0), opened, KvGePoint3d(1, 0.15, 0),
                                        KvGePoint3d(3, 0.15, 0), KvGeMatrix3d()));
    bool left = false;
    helper.roomSideOfWall(opened, KvGePoint3d(1, 0.15, 0), KvGePoint3d(3, 0.15, 0), left, KvGeMatrix3d());
    EXPECT_TRUE(left);
    helper.roomSideOfWall(opened, KvGePoint3d(3, -0.15, 0), KvGePoint3d(1, -0.15, 0), left, KvGeMatrix3d());
    EXPECT_FALSE(left);
    opened->close();
}

TEST_F(RoomOpeningTest, CurvedWallSidesAndStretch) {
    // A half circle from (0, 0) to (4, 0) counter-clockwise round (2, 0), through (2, -2):
    // its left side is the inside of the circle.
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.24, 2.5, 1.0), Korv::eOk);
    const KvDbObjectId id = add(w);
    QelDbWall* curved = nullptr;
    ASSERT_EQ(kvdbOpenObject(curved, id, KvDb::kForRead), Korv::eOk);
    const JnRoomOpeningHelper helper;
    const KvGeMatrix3d none;
    bool left = false;
    helper.roomSideOfWall(curved, KvGePoint3d(0.5, -0.2, 0), KvGePoint3d(3.5, -0.2, 0), left, none);
    EXPECT_TRUE(left) << "a room inside the circle";
    helper.roomSideOfWall(curved, KvGePoint3d(-0.5, -0.2, 0), KvGePoint3d(4.5, -0.2, 0), left, none);
    EXPECT_FALSE(left) << "a room outside the circle";
    // Along the arc: the bottom of the circle lies between a quarter and three quarters.
    const KvGePoint3d quarter(2 - std::sqrt(2.0), -std::sqrt(2.0), 0),
        threeQuarters(2 + std::sqrt(2.0), -std::sqrt(2.0), 0);
    EXPECT_TRUE(helper.isWithinStretch(KvGePoint3d(2, -2.1, 0), curved, quarter, threeQuarters, none));
    EXPECT_FALSE(helper.isWithinStretch(KvGePoint3d(0.1, -0.5, 0), curved, quarter, threeQuarters, none));
    curved->close();
}

TEST_F(RoomOpeningTest, ARoomSeenThroughAReferenceFindsItsWallsOpenings) {
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    ZevaDbAreaRoom* created = nullptr;
    JnDbAreaRoomData data;
    ASSERT_EQ(
        JnDbAreaRoomManager::instance().createAreaRoom(data, created, KvGePoint3d(2.37, 1.72, 0), KvDbObjectId(), true),
        Korv::eOk);
    const KvDbObjectId ownRoom = add(created);
    const KvDbHandle roomHandle = ownRoom.handle();
    const KvDbHandle onRoom = door(walls[0], 1.0, true).handle(), away = door(walls[0], 3.0, false).handle();
    {
        // The room keeps its outline in its own coordinate system, turned and moved,
        // so that its own system and the reference's must be applied in order.
        const KvGeMatrix3d placed = KvGeMatrix3d::translation(KvGeVector3d(5, 0, 0)) *
                                    KvGeMatrix3d::rotation(M_PI / 6, KvGeVector3d::kZAxis, KvGePoint3d());
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, ownRoom, KvDb::kForWrite), Korv::eOk);
        QelGeProfile outline = room->profile();
        outline.transformBy(placed.inverse());
        room->setProfile(outline);
        ASSERT_EQ(room->setEcs(placed), Korv::eOk);
        room->close();
    }
    ASSERT_EQ(db->saveAs(file("part.dwg").c_str()), Korv::eOk);

    // A new drawing sees it turned by 90 degrees and moved by (20, 10).
    db.reset(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("part.dwg").c_str(), L"PART", block), Korv::eOk);
    auto* ref = new KvDbBlockReference({20, 10, 0}, block);
    ASSERT_EQ(ref->setRotation(M_PI / 2), Korv::eOk);
    const KvDbHandle insert = add(ref).handle();
    ZevaDbApp::updateXRefsData();
    KvDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(kvdbOpenObject(record, block, KvDb::kForRead), Korv::eOk);
    KvDbDatabase* part = record->xrefDatabase();
    record->close();
    ASSERT_NE(part, nullptr);
    auto seen = [&](const KvDbHandle& h) {
        KvDbObjectId id;
        EXPECT_EQ(part->getKvDbObjectId(id, false, h), Korv::eOk);
        return QzDbObjectId(id, insert, QzArray<KvDbHandle>());
    };

    const JnRoomOpeningHelper helper;
    const QzDbObjectId roomId = seen(roomHandle);
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId.getId(), KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(helper.openingsArea(room, roomId), 1.01 * 0.24, 1e-6);
    room->close();
    for (const KvDbHandle& h : {onRoom, away}) {
        const QzDbObjectId doorId = seen(h);
        QelDbDoor* d = nullptr;
        ASSERT_EQ(kvdbOpenObject(d, doorId.getId(), KvDb::kForRead), Korv::eOk);
        QzDbObjectId found;
        EXPECT_EQ(helper.findRoomOfOpening(d, doorId, found), h == onRoom ? Korv::eOk : Korv::eNotApplicable);
        d->close();
        if (h == onRoom) {
            EXPECT_EQ(found.getId(), roomId.getId());
            EXPECT_EQ(found.getXRefHandle(), insert);
        }
    }
}

TEST_F(RoomOpeningTest, CornerWindowIsPlacedByItsLegInTheCurrentWall) {
    // The south wall runs on 3 m west of the room and meets the east wall at (4.74, 0).
    const KvDbObjectId south = wall(-3, 0, 4.74, 0);
    const KvDbObjectId east = wall(4.74, 0, 4.74, 3.44);
    (void)wall(4.74, 3.44, 0, 3.44);
    (void)wall(0, 3.44, 0, 0);
    ZevaDbAreaRoom* created = nullptr;
    JnDbAreaRoomData data;
    ASSERT_EQ(
        JnDbAreaRoomManager::instance().createAreaRoom(data, created, KvGePoint3d(2.37, 1.72, 0), KvDbObjectId(), true),
        Korv::eOk);
    const KvDbObjectId roomId = add(created);

    // A 1.0 m leg in the south wall up to the corner, turning north into the east wall;
    // both directions point away from the corner along the legs.
    auto* w = new QelDbWindow;
    ASSERT_EQ(w->setSize(1.0, 1.5), Korv::eOk);
    const KvDbObjectId windowId = add(w);
    QelDbWall* southWall = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, windowId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(southWall, south, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->anchorTo(southWall, 6.74, 0.9), Korv::eOk);
    southWall->close();
    QelDbAnchor* anchor = nullptr;
    ASSERT_EQ(w->openAnchor(anchor, KvDb::kForWrite), Korv::eOk);
    QelDbAnchorOpeningToWall::cast(anchor)->setFacesLeft(true);
    w->closeAnchor(anchor);
    QelCornerWindowRecord corner;
    corner.currentWallId = south;
    corner.connectedWallId = east;
    corner.jointPoint = KvGePoint3d(1.0, 0, 0);
    corner.currentWallFlipped = true;
    corner.currentLegLength = 1.0;
    corner.connectedLegLength = 0.8;
    ASSERT_EQ(w->setCornerRecord(corner), Korv::eOk);
    ASSERT_EQ(w->downgradeOpen(), Korv::eOk);

    const JnRoomOpeningHelper helper;
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
    KvGePoint3d mid;
    bool bothWalls = false;
    // The middle of the leg on the south wall's baseline, not of the whole corner.
    ASSERT_TRUE(helper.cornerWindowMiddle(w, mid, bothWalls));
    EXPECT_TRUE(bothWalls);
    EXPECT_NEAR(mid.x, 4.24, 1e-6);
    EXPECT_NEAR(mid.y, 0.0, 1e-6);
    EXPECT_TRUE(helper.openingFacesRoom(w, own(windowId), room, own(roomId)));
    // A cut the modeler cannot make leaves no middle, and no answer but "no".
    Volumod::testing::failNextSections(1);
    EXPECT_FALSE(helper.cornerWindowMiddle(w, mid, bothWalls));
    Volumod::testing::failNextSections(1);
    EXPECT_FALSE(helper.openingFacesRoom(w, own(windowId), room, own(roomId)));

    // Without its connected wall the middle stays at the origin, which lies on the
    // end of the room's stretch, so the window no longer opens onto the room.
    ASSERT_EQ(w->upgradeOpen(), Korv::eOk);
    corner.connectedWallId = KvDbObjectId();
    ASSERT_EQ(w->setCornerRecord(corner), Korv::eOk);
    ASSERT_EQ(w->downgradeOpen(), Korv::eOk);
    ASSERT_TRUE(helper.cornerWindowMiddle(w, mid, bothWalls));
    EXPECT_FALSE(bothWalls);
    EXPECT_EQ(mid, KvGePoint3d(0, 0, 0));
    EXPECT_FALSE(helper.openingFacesRoom(w, own(windowId), room, own(roomId)));
    room->close();
    w->close();
}

} // namespace
