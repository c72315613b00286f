// "ZEVA_AREA_ROOM" on walls, its numbering and undo, the last-used settings it
// saves, the draw-order variable, renumbering, and where the stamp stands and breaks.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdGrips.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSortentsTable.h"
#include "kvdb/KvDbXref.h"
#include "kvui/UiDriver.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/RecordingStream.h"

namespace {

std::wstring roomText(unsigned id) {
    QelRmCString s;
    s.loadString(L"ZevaAreasUi", id);
    return s.GetString();
}

int sortents() {
    resbuf rb = {};
    return kvedGetVar(L"SORTENTS", &rb) == RTNORM ? rb.resval.rint : -1;
}

void setSortents(int value) {
    resbuf rb = {};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(kvedSetVar(L"SORTENTS", &rb), RTNORM);
}

class RoomCommandTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        wallBox(0, 0, 4, 3);
        setNextRoomNumber(L"R1.01");
    }
    void TearDown() override {
        setSortents(127);
        AreasHostTest::TearDown();
    }
    std::vector<KvDbObjectId> roomIds() {
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
        std::vector<KvDbObjectId> out;
        for (int i = 0; i < ids.length(); ++i) out.push_back(ids[i]);
        return out;
    }
    // The one room the script makes; null (and a failure naming the transcript) otherwise.
    KvDbObjectId roomMadeBy(const std::string& script) {
        const std::vector<KvDbObjectId> before = roomIds();
        run(script);
        const std::vector<KvDbObjectId> after = roomIds();
        EXPECT_EQ(after.size(), before.size() + 1) << kv::toUtf8(transcript());
        if (after.size() != before.size() + 1) return KvDbObjectId();
        KvDbObjectId made;
        for (const KvDbObjectId& id : after)
            if (std::find(before.begin(), before.end(), id) == before.end()) made = id;
        return made;
    }
    KvDbHandle polylineInPart;
    int entityCount() {
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return -1;
        int n = 0;
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        for (int i = 0; i < ids.length(); ++i) n += ids[i].isErased() ? 0 : 1;
        return n;
    }
};

TEST_F(RoomCommandTest, APickInsideTheWallsMakesOneRoomAndStepsTheNumber) {
    setSortents(0);
    run("ZEVA_AREA_ROOM\n2,1.5\n\n");
    const auto found = rooms();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
    EXPECT_EQ(found[0].number, L"R1.01");
    EXPECT_NEAR(found[0].unfinishedArea, 12.0, 1e-6);
    EXPECT_NEAR(found[0].perimeter, 14.0, 1e-6);
    EXPECT_EQ(nextRoomNumber(), L"R1.02");
    EXPECT_EQ(sortents(), 127);
    // The settings were saved as the last-used room settings.
    QzRegistry_ reg(CString(L"Areas_Room"), KvDb::kForRead, CString(), false);
    CString sector;
    EXPECT_TRUE(reg.getString(L"Sector", sector));
    EXPECT_STREQ(sector.GetString(), L"R");
}

TEST_F(RoomCommandTest, SortentsKeepsItsOtherBitsAndSetsTheLowSeven) {
    for (const auto& c : {std::pair<int, int>{131, 255}, {255, 255}}) {
        setSortents(c.first);
        run("ZEVA_AREA_ROOM\n2,1.5\n\n");
        EXPECT_EQ(sortents(), c.second) << c.first;
    }
}

// A point that misses: the command prints its message and asks again; a script ends at that
// point's line (the lines after it are never read), with the room made before it kept.
TEST_F(RoomCommandTest, APickOutsideEveryBoundaryKeepsTheNumberAndEndsTheScriptAtItsLine) {
    std::wstring error;
    EXPECT_FALSE(runScriptText("ZEVA_AREA_ROOM\n10,10\n2,1.5\n\n", &error));
    EXPECT_NE(error.find(L".kvs:2: command ZEVA_AREA_ROOM refused the answer \"10,10\" to "), std::wstring::npos)
        << kv::toUtf8(error);
    EXPECT_NE(error.find(L": " + std::wstring(roomText(4001))), std::wstring::npos) << kv::toUtf8(error);
    EXPECT_TRUE(rooms().empty());
    EXPECT_NE(transcript().find(roomText(4001)), std::wstring::npos);
    EXPECT_EQ(nextRoomNumber(), L"R1.01");
    EXPECT_FALSE(runScriptText("ZEVA_AREA_ROOM\n2,1.5\n10,10\n\n", &error));
    EXPECT_NE(error.find(L".kvs:3: command ZEVA_AREA_ROOM refused the answer \"10,10\""), std::wstring::npos)
        << kv::toUtf8(error);
    EXPECT_EQ(rooms().size(), 1u);
}

// With the automatic stamp off the room waits for its stamp point: a cancelled
// point adds no room and steps nothing; Enter is no answer (asked again: a
// script's Enter ends the run at its line, nothing added); a given one places
// the room with its stamp where it was given.
TEST_F(RoomCommandTest, WithoutTheAutomaticStampACancelledStampPointAddsNothing) {
    ASSERT_EQ(JnDbAreaRoomManager::instance().setAutomaticStamp(false), Korv::eOk);
    run("ZEVA_AREA_ROOM\n2,1.5\n^C\n\n");
    EXPECT_TRUE(rooms().empty()) << kv::toUtf8(transcript());
    EXPECT_EQ(nextRoomNumber(), L"R1.01");
    std::wstring said;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_ROOM\n2,1.5\n\n1,1\n\n", 3, L"ZEVA_AREA_ROOM",
                                 L"the prompt was asked again without taking it", &said))
        << kv::toUtf8(said);
    EXPECT_TRUE(rooms().empty()) << kv::toUtf8(transcript());
    EXPECT_EQ(nextRoomNumber(), L"R1.01");
    run("ZEVA_AREA_ROOM\n2,1.5\n1,1\n\n");
    const auto found = rooms();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
    EXPECT_EQ(found[0].number, L"R1.01");
    EXPECT_EQ(nextRoomNumber(), L"R1.02");
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomIds().front(), KvDb::kForRead), Korv::eOk);
    const KvGePoint2d stamp = room->startPoint() + room->positionOffset();
    room->close();
    EXPECT_TRUE(stamp.isEqualTo(KvGePoint2d(1, 1))) << stamp.x << "," << stamp.y;
    ASSERT_EQ(JnDbAreaRoomManager::instance().setAutomaticStamp(true), Korv::eOk);
}

TEST_F(RoomCommandTest, UndoTakesTheLastRoomBackAndItsNumber) {
    wallBox(5, 0, 9, 3);
    wallBox(10, 0, 14, 3);
    run("ZEVA_AREA_ROOM\n2,1.5\n7,1.5\n12,1.5\nZur\xC3\xBC"
        "ck\n12,1.5\n\n");
    const auto found = rooms();
    ASSERT_EQ(found.size(), 3u) << kv::toUtf8(transcript());
    std::vector<std::wstring> numbers;
    for (const auto& r : found) numbers.push_back(r.number);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::wstring>{L"R1.01", L"R1.02", L"R1.03"}));
    EXPECT_EQ(nextRoomNumber(), L"R1.04");
}

// Each room goes below the walls and the rooms before it, also when the moves of a
// command's picks are done as one; an undo in between takes its room out of the order.
TEST_F(RoomCommandTest, PickedRoomsLieBelowTheWallsNewestFirst) {
    wallBox(5, 0, 9, 3);
    wallBox(10, 0, 14, 3);
    run("ZEVA_AREA_ROOM\n2,1.5\n7,1.5\nZur\xC3\xBC"
        "ck\n12,1.5\n\n");
    const std::vector<KvDbObjectId> made = roomIds();
    ASSERT_EQ(made.size(), 2u) << kv::toUtf8(transcript());
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    const KvDbObjectId dictId = ms->extensionDictionary();
    ms->close();
    KvDbDictionary* dict = nullptr;
    ASSERT_EQ(kvdbOpenObject(dict, dictId, KvDb::kForRead), Korv::eOk);
    KvDbObject* entry = nullptr;
    ASSERT_EQ(dict->getAt(KvDbSortentsTable::dictionaryKey(), entry, KvDb::kForRead), Korv::eOk);
    dict->close();
    KvDbObjectIdArray order;
    ASSERT_NE(KvDbSortentsTable::cast(entry), nullptr);
    EXPECT_EQ(KvDbSortentsTable::cast(entry)->getFullDrawOrder(order), Korv::eOk);
    entry->close();
    std::vector<KvDbObjectId> expected{made[1], made[0]};
    expected.insert(expected.end(), walls.begin(), walls.end());
    EXPECT_EQ(std::vector<KvDbObjectId>(order.begin(), order.end()), expected);
}

TEST_F(RoomCommandTest, ARoomFollowsAMovedWallAtCommandEnd) {
    // South and north walls that run on past the east wall, so that the room
    // stays closed when the east wall moves.
    for (const KvDbObjectId& id : walls) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(e->erase(), Korv::eOk);
        e->close();
    }
    walls.clear();
    const double p[4][4] = {{-0.5, -0.1, 6, -0.1}, {6, 3.1, -0.5, 3.1}, {-0.1, 3.5, -0.1, -0.5}, {4.1, -0.5, 4.1, 3.5}};
    for (const auto& w : p) {
        auto* wall = new QelDbWall;
        ASSERT_EQ(wall->set(KvGePoint3d(w[0], w[1], 0), KvGePoint3d(w[2], w[3], 0), 0.2, 2.5), Korv::eOk);
        walls.push_back(testkit::addEntity(db, wall));
    }
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    ASSERT_EQ(manager.createGlobalAreasRecord(), Korv::eOk);
    ASSERT_EQ(manager.setRoomAutoUpdate(true), Korv::eOk);
    run("ZEVA_AREA_ROOM\n2,1.5\n\n");
    auto found = rooms();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
    ASSERT_NEAR(found[0].unfinishedArea, 12.0, 1e-6);
    wchar_t handle[17] = {0};
    ASSERT_TRUE(walls[3].handle().getIntoAsciiBuffer(handle));
    run("MOVE\n@select h:" + kv::toUtf8(handle) + "\n\n0,0\n0.5,0\n");
    found = rooms();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].unfinishedArea, 13.5, 1e-6) << kv::toUtf8(transcript());
}

TEST_F(RoomCommandTest, ADrawnOutlineMakesARoomAndIsErased) {
    const int before = entityCount();
    run("ZEVA_AREA_ROOM\nZeichnen\n20,0\n26,0\n26,4\n20,4\nSchlie\xC3\x9F"
        "en\n\n");
    const auto found = rooms();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
    EXPECT_NEAR(found[0].unfinishedArea, 24.0, 1e-6);
    EXPECT_EQ(entityCount(), before + 1) << "only the room stays; the outline is erased";
}

// The outline's prompt offers nothing after the start point, undo after the
// second point and close after the third; undo after the second point starts
// over from the start point, and Enter closes like the close keyword.
TEST_F(RoomCommandTest, TheOutlinePromptOffersUndoAndCloseAsTheOutlineGrows) {
    const int before = entityCount();
    run("ZEVA_AREA_ROOM\nZeichnen\n20,0\n26,0\nZur\xC3\xBC"
        "ck\n26,0\n26,4\n20,4\n\n\n");
    const std::wstring out = transcript();
    const std::wstring next = roomText(1012), undo = roomText(2005), close = roomText(2004);
    EXPECT_NE(out.find(next + L": "), std::wstring::npos) << kv::toUtf8(out);
    EXPECT_NE(out.find(next + L" [" + undo + L"]: "), std::wstring::npos) << kv::toUtf8(out);
    EXPECT_NE(out.find(next + L" [" + close + L"/" + undo + L"]: "), std::wstring::npos) << kv::toUtf8(out);
    const auto found = rooms();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(out);
    EXPECT_NEAR(found[0].unfinishedArea, 24.0, 1e-6);
    EXPECT_EQ(entityCount(), before + 1);
    // The outline shown while it is drawn goes again with a cancel.
    run("ZEVA_AREA_ROOM\nZeichnen\n30,0\n36,0\n36,4\n^C\n\n");
    EXPECT_EQ(entityCount(), before + 1) << kv::toUtf8(transcript());
}

TEST_F(RoomCommandTest, AClosedPolylineMakesARoomAndAnOpenOneIsRefused) {
    auto polyline = [&](bool closed) {
        auto* pl = new KvDbPolyline;
        const double pts[4][2] = {{30, 0}, {35, 0}, {35, 4}, {30, 4}};
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(pl->addVertexAt(i, KvGePoint2d(pts[i][0], pts[i][1])), Korv::eOk);
        pl->setClosed(closed);
        return testkit::addEntity(db, pl);
    };
    const KvDbObjectId open = polyline(false);
    const KvDbObjectId closed = polyline(true);
    wchar_t a[17] = {0}, b[17] = {0};
    ASSERT_TRUE(open.handle().getIntoAsciiBuffer(a));
    ASSERT_TRUE(closed.handle().getIntoAsciiBuffer(b));
    // The open one is refused: the script ends at its line with the message.
    std::wstring said;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_ROOM\nObjekt\n@pick h:" + kv::toUtf8(a) + " @ 30,2,0\n^C\n\n", 3,
                                 L"ZEVA_AREA_ROOM", roomText(4002), &said))
        << kv::toUtf8(said);
    EXPECT_NE(transcript().find(roomText(4002)), std::wstring::npos);
    EXPECT_TRUE(rooms().empty());
    run("ZEVA_AREA_ROOM\nObjekt\n@pick h:" + kv::toUtf8(b) + " @ 30,2,0\n^C\n\n");
    const auto found = rooms();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
    EXPECT_NEAR(found[0].unfinishedArea, 20.0, 1e-6);
    EXPECT_EQ(found[0].number, L"R1.01");
}

TEST_F(RoomCommandTest, ManualUpdateErasesARoomWhoseWallsAreGone) {
    run("ZEVA_AREA_ROOM\n2,1.5\n\n");
    ASSERT_EQ(rooms().size(), 1u);
    for (const KvDbObjectId& id : walls) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(e->erase(), Korv::eOk);
        e->close();
    }
    run("ZEVA_AREA_MANUAL_UPDATE\n@select class:ZevaDbAreaRoom\n");
    EXPECT_TRUE(rooms().empty()) << kv::toUtf8(transcript());
}

TEST_F(RoomCommandTest, BoundaryObjectsAreShownUntilTheAnswer) {
    run("ZEVA_AREA_HBO\n\n");
    EXPECT_NE(transcript().find(roomText(1062)), std::wstring::npos);
    EXPECT_TRUE(kvcore::displayRecord().highlighted.empty()) << "the highlight is taken off again";
}

TEST_F(RoomCommandTest, AssociativityManualAndAutomatic) {
    wallBox(5, 0, 9, 3);
    run("ZEVA_AREA_ROOM\n2,1.5\n7,1.5\n\n");
    ASSERT_EQ(rooms().size(), 2u);
    // Both rooms are automatic: made manual at once.
    run("ZEVA_AREA_ROOM_ASSOCIATIVITY\nManuell\n@select class:ZevaDbAreaRoom\n");
    EXPECT_NE(transcript().find(roomText(1047)), std::wstring::npos);
    // Only manual rooms now: 4040 and the selection again; a script's selection ends the run. The
    // selection asks with the command's own prompt, not the host's English one.
    std::wstring error;
    EXPECT_FALSE(runScriptText("ZEVA_AREA_ROOM_ASSOCIATIVITY\nManuell\n@select class:ZevaDbAreaRoom\n", &error));
    EXPECT_NE(
        error.find(L":3: command ZEVA_AREA_ROOM_ASSOCIATIVITY refused the answer \"[select class:ZevaDbAreaRoom]\" "
                   L"to \"" +
                   std::wstring(roomText(1056)) + L":\": " + std::wstring(roomText(4040))),
        std::wstring::npos)
        << kv::toUtf8(error);
    EXPECT_NE(transcript().find(roomText(4040)), std::wstring::npos);

    // Automatic, with the switch answered No: both rooms follow their walls again.
    run("ZEVA_AREA_ROOM_ASSOCIATIVITY\nAutomatisch\nRaumbegrenzendeR\xC3\xA4umeber\xC3\xBC"
        "cksichtigen\nNein\n"
        "@select class:ZevaDbAreaRoom\n");
    EXPECT_NE(transcript().find(roomText(1048)), std::wstring::npos) << kv::toUtf8(transcript());
    QzRegistry_ reg(CString(L"Areas_Room"), KvDb::kForRead, CString(), false);
    bool flag = true;
    reg.getBool(L"ConsiderBoundSpacesFlag4RAS", flag, CString(L"TRUE"));
    EXPECT_FALSE(flag);
    int automatic = 0;
    for (const auto& id : roomIds()) {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForRead), Korv::eOk);
        automatic += room->getIsAutomatic() && !room->considerBoundSpaces() ? 1 : 0;
        room->close();
    }
    EXPECT_EQ(automatic, 2);

    // A cancelled yes/no prompt leaves the object cache off.
    run("ZEVA_AREA_ROOM_ASSOCIATIVITY\nAutomatisch\nRaumbegrenzendeR\xC3\xA4umeber\xC3\xBC"
        "cksichtigen\n^C\n");
    EXPECT_FALSE(QzDbCacheManager::instance().isActive());
}

TEST_F(RoomCommandTest, SwitchesToggleAndGroupHatchingChoosesGroups) {
    JnDbAreaRoomManager& roomsManager = JnDbAreaRoomManager::instance();
    bool before = false, after = false;
    ASSERT_EQ(roomsManager.createGlobalAreasRecord(), Korv::eOk);
    (void)roomsManager.getAreasDissection(before);
    run("ZEVA_AREA_DISECTION\n");
    (void)roomsManager.getAreasDissection(after);
    EXPECT_NE(before, after);
    run("ZEVA_AREA_DISECTION\n");
    (void)roomsManager.getAreasDissection(after);
    EXPECT_EQ(before, after) << "twice restores the switch";

    // Floor-area hatching: switched, and a floor area of the model space redrawn.
    JnDbAreaFloorManager& floors = JnDbAreaFloorManager::instance();
    const KvDbObjectId floor = testkit::addEntity(db, new ZevaDbFloorArea);
    (void)floors.getFloorAreaHatching(before);
    run("ZEVA_AREA_FLOOR_HATCH\n");
    (void)floors.getFloorAreaHatching(after);
    EXPECT_NE(before, after);
    EXPECT_FALSE(floor.isErased());

    JnDbAreaRoomGroupManager& groups = JnDbAreaRoomGroupManager::instance();
    bool hatching = true;
    (void)groups.getGroupHatching(hatching);
    ASSERT_FALSE(hatching);
    run("ZEVA_ROOM_GROUP_HATCH\n\n"); // Enter: every group
    (void)groups.getGroupHatching(hatching);
    EXPECT_TRUE(hatching);
    run("ZEVA_ROOM_GROUP_HATCH\n");
    (void)groups.getGroupHatching(hatching);
    EXPECT_FALSE(hatching);
    EXPECT_NE(transcript().find(roomText(1006)), std::wstring::npos);
    run("ZEVA_ROOM_GROUP_HATCH\n^C\n");
    (void)groups.getGroupHatching(hatching);
    EXPECT_FALSE(hatching) << "a cancelled choice leaves the hatching off";
}

TEST_F(RoomCommandTest, AClosedPolylineOfAReferenceMakesARoomThroughACopy) {
    {
        KvDbDatabase part(true, true);
        ASSERT_EQ(part.setInsunits(6), Korv::eOk);
        auto* pl = new KvDbPolyline;
        const double pts[4][2] = {{0, 0}, {5, 0}, {5, 4}, {0, 4}};
        for (unsigned i = 0; i < 4; ++i) ASSERT_EQ(pl->addVertexAt(i, KvGePoint2d(pts[i][0], pts[i][1])), Korv::eOk);
        pl->setClosed(true);
        polylineInPart = testkit::addEntity(&part, pl).handle();
        ASSERT_EQ(part.saveAs(L"C:\\part.dwg"), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db, L"C:\\part.dwg", L"PART", block), Korv::eOk);
    auto* ref = new KvDbBlockReference({100, 0, 0}, block);
    ASSERT_EQ(ref->setRotation(1.5707963267948966), Korv::eOk);
    const KvDbObjectId insert = testkit::addEntity(db, ref);
    const int before = entityCount();
    wchar_t a[17] = {0}, b[17] = {0};
    ASSERT_TRUE(polylineInPart.getIntoAsciiBuffer(a));
    ASSERT_TRUE(insert.handle().getIntoAsciiBuffer(b));
    run("ZEVA_AREA_ROOM\nObjekt\n@pick h:" + kv::toUtf8(a) + " in h:" + kv::toUtf8(b) + " @ 100,0,0\n^C\n\n");
    const auto found = rooms();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
    EXPECT_NEAR(found[0].unfinishedArea, 20.0, 1e-6);
    EXPECT_EQ(entityCount(), before + 1) << "the room only: the copy is erased";
    forEachRoom(KvDb::kForRead, [](ZevaDbAreaRoom& room) {
        KvGePoint2d lo, hi;
        room.profile().getExtents(lo, hi);
        EXPECT_NEAR(lo.x, 96, 1e-6);
        EXPECT_NEAR(hi.x, 100, 1e-6);
        EXPECT_NEAR(lo.y, 0, 1e-6);
        EXPECT_NEAR(hi.y, 5, 1e-6);
    });
}

TEST_F(RoomCommandTest, ACopiedGroupNamesTheCopiedRooms) {
    wallBox(5, 0, 9, 3);
    run("ZEVA_AREA_ROOM\n2,1.5\n7,1.5\n\nZEVA_AREA_GROUP\nAuswahl\n@select class:ZevaDbAreaRoom\n4.5,5\n");
    KvArray<KvDbObjectId> groups;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, false, false, groups);
    ASSERT_EQ(groups.length(), 1);
    const std::vector<KvDbObjectId> originalRooms = roomIds();
    run("COPY\n@select class:ZevaDbAreaRoom | class:ZevaDbRoomGroup\n\n0,0\n0,20\n\n");
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, false, false, groups);
    ASSERT_EQ(groups.length(), 2) << kv::toUtf8(transcript());
    const std::vector<KvDbObjectId> allRooms = roomIds();
    ASSERT_EQ(allRooms.size(), 4u);
    for (int g = 0; g < 2; ++g) {
        ZevaDbRoomGroup* group = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(group, groups[g], KvDb::kForRead), Korv::eOk);
        const bool copy = g == 1; // the copy follows the original in model space
        ASSERT_EQ(group->subRooms().GetSize(), 2);
        for (INT_PTR m = 0; m < 2; ++m) {
            const KvDbObjectId member = group->subRooms()[m].roomId;
            const bool original = std::find(originalRooms.begin(), originalRooms.end(), member) != originalRooms.end();
            EXPECT_EQ(original, !copy) << "group " << g << " member " << m;
            EXPECT_NE(std::find(allRooms.begin(), allRooms.end(), member), allRooms.end()) << "a room of the drawing";
        }
        group->close();
    }
}

TEST_F(RoomCommandTest, StoryAssignmentSetsTheLevelOfRoomsAndGroups) {
    wallBox(5, 0, 9, 3);
    run("ZEVA_AREA_ROOM\n2,1.5\n7,1.5\n\nZEVA_AREA_GROUP\nAuswahl\n@select class:ZevaDbAreaRoom\n4.5,5\n");
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1510}, [](kvui::DialogDriver& d) {
        d.combo(1354).type(L"Obergeschoss");
        d.ok();
    });
    run("ZEVA_AREA_STORY_ROOM\n@select class:ZevaDbAreaRoom | class:ZevaDbRoomGroup\n");
    int rooms = 0;
    for (const KvDbObjectId& id : roomIds()) {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(room->level(), L"Obergeschoss");
        room->close();
        ++rooms;
    }
    EXPECT_EQ(rooms, 2);
    KvArray<KvDbObjectId> groups;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, false, false, groups);
    ASSERT_EQ(groups.length(), 1);
    ZevaDbRoomGroup* group = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(group, groups[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(std::wstring(group->level()), L"Obergeschoss");
    group->close();
}

TEST_F(RoomCommandTest, RenumberingStepsByTheIncrement) {
    wallBox(5, 0, 9, 3);
    wallBox(10, 0, 14, 3);
    run("ZEVA_AREA_ROOM\n2,1.5\n7,1.5\n12,1.5\n\n");
    ASSERT_EQ(rooms().size(), 3u);
    struct Case {
        const wchar_t* start;
        const wchar_t* increment;
        std::vector<std::wstring> numbers;
    } cases[] = {
        {L"01", L"1", {L"01", L"02", L"03"}},
        {L"01", L"2", {L"01", L"03", L"05"}},
        {L"01", L"0", {L"01", L"01", L"01"}},
        {L"09", L"1", {L"09", L"10", L"11"}},
    };
    for (const Case& c : cases) {
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1547}, [&](kvui::DialogDriver& d) {
            d.edit(1470).type(c.start);
            d.edit(1472).type(c.increment);
            d.ok();
        });
        run("ZEVA_AREA_ROOM_RENUMBER\n@select class:ZevaDbAreaRoom\n");
        std::vector<std::wstring> numbers;
        for (const auto& r : rooms()) numbers.push_back(r.number);
        EXPECT_EQ(numbers, c.numbers) << kv::toUtf8(c.start) << " +" << kv::toUtf8(c.increment);
    }
}

// Where a new room's stamp stands: at its outline's centre point, the centroid where that has
// room around it (at least half the clearance of the best point), else the point farthest from
// the outline; never the outline's first vertex nor the picked point. Read back as the stamp's
// grip (start point + offset, in the drawing). The figures, by hand:
// - rectangle 0..4 x 0..3 (the fixture's walls), picked at 1,1: its centroid (2, 1.5).
// - off the origin, drawn 100..106 x 50..54: (103, 52).
// - turned 30 degrees, 4 x 2 drawn from (20, 0) (c = cos 30, s = 0.5): (20 + 2c - s, 2s + c) =
//   (21.2320508, 1.8660254).
// - L, arms 2 wide, drawn 40..46 x 0..2 and 40..42 x 0..6: its centroid (42.2, 2.2) lies in the
//   notch, so the point of most clearance is in the corner square on its diagonal, as far from
//   the outer sides as from the inner corner (42, 2): t = sqrt(2) (2 - t), t = 2 (2 - sqrt 2) =
//   1.1715729 > 1 (half an arm): (41.1715729, 1.1715729), found on the search grid to its last
//   step (6 / 4096 = 0.0015).
// - U 60..68 x 0..6 with the notch 63..65 x 4..6: area 44, centroid y (48 * 3 - 4 * 5) / 44 =
//   31 / 11; its clearance 4 - 31/11 = 1.18 is more than half the best (2, under the notch):
//   (64, 2.8181818).
// - curved bay: 80..84 x 0..3 and a half circle of radius 1.5 beyond x = 84 (a polyline picked
//   as the outline): area 12 + 9 pi / 8, centroid x (12 * 82 + 9 pi / 8 * (84 + 2 / pi)) /
//   (12 + 9 pi / 8) = 82.5998718, y 1.5, with the clearance 1.5 of the best point: (82.5998718,
//   1.5).
TEST_F(RoomCommandTest, ANewRoomsStampStandsAtItsOutlinesCentrePoint) {
    const double c = std::cos(M_PI / 6);
    auto polyline = [&](const std::vector<KvGePoint3d>& vertices) {
        auto* pl = new KvDbPolyline;
        for (unsigned i = 0; i < vertices.size(); ++i)
            EXPECT_EQ(pl->addVertexAt(i, KvGePoint2d(vertices[i].x, vertices[i].y), vertices[i].z), Korv::eOk);
        pl->setClosed(true);
        wchar_t handle[17] = {0};
        EXPECT_TRUE(testkit::addEntity(db, pl).handle().getIntoAsciiBuffer(handle));
        return kv::toUtf8(handle);
    };
    struct Case {
        const char* name;
        std::function<std::string()> script;
        KvGePoint2d stamp;
        double tol;
    };
    const std::string drawn = "ZEVA_AREA_ROOM\nZeichnen\n";
    const Case cases[] = {
        {"rectangle", [] { return std::string("ZEVA_AREA_ROOM\n1,1\n\n"); }, {2, 1.5}, 1e-9},
        {"off the origin", [&] { return drawn + "100,50\n106,50\n106,54\n100,54\n\n\n"; }, {103, 52}, 1e-9},
        {"turned",
         [&] { return drawn + "20,0\n23.4641016151,2\n22.4641016151,3.7320508076\n19,1.7320508076\n\n\n"; },
         {20 + 2 * c - 0.5, 1 + c},
         1e-6},
        {"L",
         [&] { return drawn + "40,0\n46,0\n46,2\n42,2\n42,6\n40,6\n\n\n"; },
         {40 + 2 * (2 - std::sqrt(2.0)), 2 * (2 - std::sqrt(2.0))},
         6.0 / 4096},
        {"U", [&] { return drawn + "60,0\n68,0\n68,6\n65,6\n65,4\n63,4\n63,6\n60,6\n\n\n"; }, {64, 31.0 / 11}, 1e-9},
        {"curved bay",
         [&] {
             // Each vertex with the bulge of the edge it starts (z): the east edge a half circle out.
             const std::string h = polyline({{80, 0, 0}, {84, 0, 1}, {84, 3, 0}, {80, 3, 0}});
             return "ZEVA_AREA_ROOM\nObjekt\n@pick h:" + h + " @ 80,1.5,0\n^C\n\n";
         },
         {(12 * 82 + 9 * M_PI / 8 * (84 + 2 / M_PI)) / (12 + 9 * M_PI / 8), 1.5},
         1e-9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const KvDbObjectId made = roomMadeBy(k.script());
        ASSERT_FALSE(made.isNull());
        KvArray<KvGePoint3d> grips;
        ASSERT_EQ(kvgrips::gripPoints(made, grips), Korv::eOk);
        ASSERT_GT(grips.length(), 0);
        EXPECT_NEAR(grips[0].x, k.stamp.x, k.tol);
        EXPECT_NEAR(grips[0].y, k.stamp.y, k.tol);
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, made, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(room->positionOffset().isZeroLength()) << "the stamp stands on the start point";
        room->close();
    }
}

// A room made from selected walls (a ring, no point picked) stands its stamp and its insertion
// point at the centre (2, 1.5) of the 4 x 3 room. Its stamp dragged by its grip by (1, 0.5) keeps
// that offset when the east wall moves 0.5 m in and the room follows: the outline 3.5 x 3 has its
// centre at (1.75, 1.5), the stamp at (2.75, 2).
TEST_F(RoomCommandTest, ARoomFromSelectedWallsStandsItsStampInsideAndADraggedStampKeepsItsOffset) {
    run("ZEVA_AREA_ROOM\nAuswahl\n@select class:QelDbWall\n\n");
    const std::vector<KvDbObjectId> ids = roomIds();
    ASSERT_EQ(ids.size(), 1u) << kv::toUtf8(transcript());
    auto stamp = [&] {
        KvArray<KvGePoint3d> grips;
        EXPECT_EQ(kvgrips::gripPoints(ids[0], grips), Korv::eOk);
        return grips.length() > 0 ? KvGePoint2d(grips[0].x, grips[0].y) : KvGePoint2d(-1e9, -1e9);
    };
    auto expectAt = [](const KvGePoint2d& p, double x, double y, const char* what) {
        EXPECT_NEAR(p.x, x, 1e-9) << what;
        EXPECT_NEAR(p.y, y, 1e-9) << what;
    };
    expectAt(stamp(), 2, 1.5, "made");
    {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, ids[0], KvDb::kForRead), Korv::eOk);
        expectAt(room->insertPoint(), 2, 1.5, "insertion point");
        room->close();
    }
    KvArray<int> stampGrip;
    stampGrip.append(0);
    ASSERT_EQ(kvgrips::moveGripPoints(ids[0], stampGrip, KvGeVector3d(1, 0.5, 0)), Korv::eOk);
    expectAt(stamp(), 3, 2, "dragged");
    wchar_t handle[17] = {0};
    ASSERT_TRUE(walls[1].handle().getIntoAsciiBuffer(handle));
    run("MOVE\n@select h:" + kv::toUtf8(handle) + "\n\n0,0\n-0.5,0\n");
    run("ZEVA_AREA_MANUAL_UPDATE\n@select class:ZevaDbAreaRoom\n");
    ASSERT_EQ(rooms().size(), 1u);
    EXPECT_NEAR(rooms()[0].unfinishedArea, 10.5, 1e-6) << kv::toUtf8(transcript());
    expectAt(stamp(), 2.75, 2, "after the wall moved");
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, ids[0], KvDb::kForRead), Korv::eOk);
    expectAt(KvGePoint2d() + room->positionOffset(), 1, 0.5, "offset");
    room->close();
}

// A sub-area drawn in the drawing through the room sheet (ZEVA_MODIFY, sub-area page, "Zeichnen")
// stands its stamp at its own outline's centre point, as rooms do, not on its first vertex. Each
// room is drawn around its sub-area; the sub-area's stamp grip follows the room's stamp and its
// vertices. Figures by hand:
// - rectangle 101..103 x 51..52.5: its centroid (102, 51.75);
// - turned 30 degrees with the room (c = cos 30, s = 1/2): the sub-area 0.5..2.5 x 0.5..1.5 in
//   the frame of (20, 0), centre (1.5, 1) in that frame, (20 + 1.5c - s, 1.5s + c) in the drawing;
// - right triangle (201, 1) (204, 1) (201, 4): centroid (202, 2), 1 from both legs and
//   1/sqrt 2 = 0.71 from the long side, more than half the in-circle's radius 3 - 3/sqrt 2 = 0.88;
// - L with arms 2 wide, 300..306 x 0..6: its centroid (302.2, 2.2) lies in the notch; the point
//   farthest from the outline lies on the corner square's diagonal at t with t = sqrt 2 (2 - t),
//   (300 + 2 (2 - sqrt 2), 2 (2 - sqrt 2)), to the grid's last step 6/4096.
TEST_F(RoomCommandTest, ASubAreaDrawnThroughTheRoomSheetStandsItsStampAtItsOwnCentrePoint) {
    const double c = std::cos(M_PI / 6);
    struct Case {
        const char* name;
        const char* room;
        const char* subArea;
        KvGePoint2d stamp;
        double tol;
    };
    const Case cases[] = {
        {"rectangle off the origin",
         "100,50\n106,50\n106,54\n100,54\n",
         "101,51\n103,51\n103,52.5\n101,52.5\n",
         {102, 51.75},
         1e-9},
        {"turned",
         "20,0\n23.4641016151,2\n22.4641016151,3.7320508076\n19,1.7320508076\n",
         "20.1830127019,0.6830127019\n21.9150635095,1.6830127019\n21.4150635095,2.5490381057\n"
         "19.6830127019,1.5490381057\n",
         {20 + 1.5 * c - 0.5, 0.75 + c},
         1e-6},
        {"triangle", "200,0\n206,0\n206,6\n200,6\n", "201,1\n204,1\n201,4\n", {202, 2}, 1e-9},
        {"L",
         "300,0\n307,0\n307,7\n300,7\n",
         "300,0\n306,0\n306,2\n302,2\n302,6\n300,6\n",
         {300 + 2 * (2 - std::sqrt(2.0)), 2 * (2 - std::sqrt(2.0))},
         6.0 / 4096},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<KvDbObjectId> before = roomIds();
        run(std::string("ZEVA_AREA_ROOM\nZeichnen\n") + k.room + "\n\n");
        const std::vector<KvDbObjectId> after = roomIds();
        ASSERT_EQ(after.size(), before.size() + 1) << kv::toUtf8(transcript());
        KvDbObjectId made;
        for (const KvDbObjectId& id : after)
            if (std::find(before.begin(), before.end(), id) == before.end()) made = id;
        wchar_t handle[17] = {0};
        ASSERT_TRUE(made.handle().getIntoAsciiBuffer(handle));
        run("@pickfirst h:" + kv::toUtf8(handle) + "\n@dialog ZevaAreasUi:11070 { page 2; click 1301; ok }\n" +
            "ZEVA_MODIFY\nZeichnen\n" + k.subArea + "\n\n");
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, made, KvDb::kForRead), Korv::eOk);
        const int subAreas = static_cast<int>(room->subAreas().GetSize());
        const bool noOffset = subAreas == 1 && room->subAreas()[0].positionOffset.isZeroLength();
        const int mainVertices = room->profile().ringAt(0)->numSegments();
        room->close();
        ASSERT_EQ(subAreas, 1) << kv::toUtf8(transcript());
        EXPECT_TRUE(noOffset);
        // The grips: the room's stamp, its vertices, then the sub-area's stamp.
        KvArray<KvGePoint3d> grips;
        ASSERT_EQ(kvgrips::gripPoints(made, grips), Korv::eOk);
        ASSERT_GT(grips.length(), mainVertices + 1);
        EXPECT_NEAR(grips[mainVertices + 1].x, k.stamp.x, k.tol);
        EXPECT_NEAR(grips[mainVertices + 1].y, k.stamp.y, k.tol);
    }
}

// A room drawn far from the origin, at (3,500,000, 5,800,000), stands its stamp where the same
// room near the origin does, turned or not, and its stamp is drawn and found there: the stamp
// point, every text of the stamp relative to it, and the stamp outline that room groups find
// by its middle. Far out the centroid of an outline taken on its site coordinates sums products
// of about 2e13 that cancel, so the point landed metres off (and the stamp's middle no longer
// matched its outline). Each room is given by its corners from its first one, turned about
// it; the stamp by hand, from the first corner before the turn:
// - rectangle 6 x 4: its centroid (3, 2);
// - U 8 x 6 with a notch 2 wide and 2 deep in the north side: area 48 - 4 = 44, centroid
//   x 4 by symmetry, y (48 * 3 - 4 * 5) / 44 = 124 / 44 = 31 / 11, which lies inside.
TEST_F(RoomCommandTest, ARoomFarFromTheOriginStandsAndDrawsItsStampAsNearTheOrigin) {
    struct Shape {
        const char* name;
        std::vector<KvGePoint2d> corners;
        KvGePoint2d stamp;
    };
    const Shape shapes[] = {
        {"rectangle", {{0, 0}, {6, 0}, {6, 4}, {0, 4}}, {3, 2}},
        {"U", {{0, 0}, {8, 0}, {8, 6}, {5, 6}, {5, 4}, {3, 4}, {3, 6}, {0, 6}}, {4, 31.0 / 11}},
    };
    struct Site {
        const char* name;
        KvGePoint2d at;
    };
    const Site sites[] = {{"near", {20, 10}}, {"far", {3500020, 5800010}}};
    struct Drawn {
        KvGePoint2d stamp;
        std::vector<std::pair<std::wstring, KvGePoint2d>> texts; // relative to the stamp point
    };
    int row = 0;
    for (const Shape& shape : shapes)
        for (const double degrees : {0.0, 35.0}) {
            const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
            auto turned = [&](const KvGePoint2d& p) { return KvGeVector2d(p.x * c - p.y * s, p.x * s + p.y * c); };
            std::vector<Drawn> drawn;
            for (const Site& site : sites) {
                SCOPED_TRACE(std::string(shape.name) + " turned " + std::to_string(degrees) + " " + site.name);
                // Each row on its own ground, 30 m east of the one before.
                const KvGePoint2d base = site.at + KvGeVector2d(30.0 * row, 0);
                std::string script = "ZEVA_AREA_ROOM\nZeichnen\n";
                char line[96];
                for (const KvGePoint2d& p : shape.corners) {
                    const KvGePoint2d q = base + turned(p);
                    std::snprintf(line, sizeof line, "%.9f,%.9f\n", q.x, q.y);
                    script += line;
                }
                const KvDbObjectId made = roomMadeBy(script + "\n\n");
                ASSERT_FALSE(made.isNull());
                KvArray<KvGePoint3d> grips;
                ASSERT_EQ(kvgrips::gripPoints(made, grips), Korv::eOk);
                ASSERT_GT(grips.length(), 0);
                Drawn d;
                d.stamp = KvGePoint2d(grips[0].x, grips[0].y);
                const KvGePoint2d expected = base + turned(shape.stamp);
                EXPECT_NEAR(d.stamp.x, expected.x, 1e-6);
                EXPECT_NEAR(d.stamp.y, expected.y, 1e-6);

                ZevaDbAreaRoom* room = nullptr;
                ASSERT_EQ(ZevaDbAreaRoom::open(room, made, KvDb::kForRead), Korv::eOk);
                testkit::RecordingStream stream;
                const bool shown = QelDispRepManager::drawThroughDispRep(room, &stream);
                room->close();
                ASSERT_TRUE(shown);
                for (const auto& t : stream.ofKind("text"))
                    if (!t.points.empty())
                        d.texts.emplace_back(t.text,
                                             KvGePoint2d() + (KvGePoint2d(t.points[0].x, t.points[0].y) - d.stamp));
                EXPECT_FALSE(d.texts.empty());
                // The stamp outline kept by that drawing is found at the stamp point by its middle.
                EXPECT_TRUE(JnDbAreaRoomGroupManager::instance().hasGroupingAtPoint(d.stamp, d.stamp));
                drawn.push_back(d);
            }
            ++row;
            ASSERT_EQ(drawn.size(), 2u);
            SCOPED_TRACE(std::string(shape.name) + " turned " + std::to_string(degrees));
            // The same texts in the same order (the room number steps from row to row).
            ASSERT_EQ(drawn[1].texts.size(), drawn[0].texts.size());
            for (size_t i = 0; i < drawn[0].texts.size(); ++i) {
                EXPECT_NEAR(drawn[1].texts[i].second.x, drawn[0].texts[i].second.x, 1e-6) << i;
                EXPECT_NEAR(drawn[1].texts[i].second.y, drawn[0].texts[i].second.y, 1e-6) << i;
            }
        }
}

// A room picked inside a round house with one square corner: curved walls of centre-line radius
// 5, 0.3 thick (inner face r 4.85), from 0 to 270 degrees about the house's centre, as one wall of
// 270 degrees or as two of 200 and 70; the corner they leave closed by (0, -5)-(4.85, -5) and
// (5, -5.15)-(5, 0), 0.3 thick (inner faces y -4.85 and x 4.85). The room is three quarters of the
// disc r 4.85 and the square 4.85 x 4.85: 0.75 pi 4.85^2 + 4.85^2 = 78.946085, its perimeter
// 4.85 x 3 pi / 2 + 2 x 4.85 = 32.555087. Its outline names every wall on the stretch it bounds:
// the curved ones r 4.85 x their angle (22.855087; 16.929694 and 5.925393), the straight ones 4.85
// each. Near the origin and turned 35 degrees at (3,500,000, 5,800,000).
TEST_F(RoomCommandTest, ARoomInsideWallsOfMoreThanHalfATurnNamesEachOnItsStretch) {
    int row = 0;
    for (const bool far : {false, true})
        for (const auto& stops : {std::vector<double>{0, 270}, std::vector<double>{0, 200, 270}}) {
            SCOPED_TRACE(testing::Message()
                         << (far ? "far out, turned" : "near") << ", " << stops.size() - 1 << " curved walls");
            const double turn = far ? 35.0 : 0.0, c = std::cos(turn * M_PI / 180), s = std::sin(turn * M_PI / 180);
            // Each row on its own ground, 30 m east of the one before.
            const double ox = (far ? 3500000.0 : 0.0) + 20.0 + 30.0 * row++, oy = (far ? 5800000.0 : 0.0) + 20.0;
            const auto at = [&](double x, double y) { return KvGePoint3d(ox + c * x - s * y, oy + s * x + c * y, 0); };
            const std::vector<KvDbObjectId> walls = roundHouse(stops, at);
            std::vector<double> along{4.85, 4.85};
            for (size_t k = 0; k + 1 < stops.size(); ++k)
                along.push_back(4.85 * (stops[k + 1] - stops[k]) * M_PI / 180);
            char pick[96];
            const KvGePoint3d inside = at(-2, 2);
            std::snprintf(pick, sizeof pick, "ZEVA_AREA_ROOM\n%.9f,%.9f\n\n", inside.x, inside.y);
            const KvDbObjectId made = roomMadeBy(pick);
            ASSERT_FALSE(made.isNull());
            ZevaDbAreaRoom* room = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(room, made, KvDb::kForRead), Korv::eOk);
            EXPECT_NEAR(room->unfinishedArea(), 78.946085, 1e-6);
            EXPECT_NEAR(room->perimeter(), 32.555087, 1e-6);
            std::vector<double> found(walls.size(), 0.0);
            const QelGeRing* ring = room->profile().ringAt(0);
            for (int i = 0; ring != nullptr && i < ring->numSegments(); ++i) {
                const auto* edge = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
                const auto k =
                    edge == nullptr
                        ? walls.size()
                        : static_cast<size_t>(std::find(walls.begin(), walls.end(), edge->crtId()) - walls.begin());
                EXPECT_LT(k, walls.size()) << "edge " << i << " names no wall of the house";
                if (k < walls.size()) found[k] += ring->segmentAt(i)->length();
            }
            room->close();
            for (size_t k = 0; k < walls.size(); ++k) EXPECT_NEAR(found[k], along[k], 1e-6) << "wall " << k;
        }
}

// A long name stands in the stamp as the name itself breaks it: the stamp's only rule for it is
// that "|" starts a new line, and every field follows it (the number here), measured on the lines
// it is drawn on. The stamp sets no width of its own and wraps nothing, so the frame is as wide as
// its widest line. Figures: the fields 0.2 high, a character 0.6 heights (0.12) wide, the frame a
// tenth wider than the widest line; the name's 91 characters whole: 10.92 -> 12.012; broken after
// its 45th: 45 and 46 characters, 5.52 -> 6.072; the number broken after the same 45 characters
// before "1.01" beside it keeps that width (measured whole with its "|", its 50 characters gave
// 6.6). Every other line is shorter. A line is measured 1.38 times its height, 0.2, or 0.26 with a
// letter below the line (the name's lines and the number's first have one each, "1.01" and "7"
// none), and the frame is a tenth higher: against the name broken in two (number 0.2, name 0.26 +
// 0.26), the name whole takes 0.26 less, 1.1 * 1.38 * -0.26 = -0.39468, and the number on two
// lines (0.26 + 0.2) 0.26 more, 0.39468 (measured as one line it gave 0.06 more, 0.09108).
TEST_F(RoomCommandTest, ALongNameBreaksInItsStampWhereTheNameSaysSo) {
    const std::string first = "Wohn- und Esszimmer mit offener Kueche, Speis";
    const std::string second = "ekammer und Zugang zur Terrasse im Erdgeschoss";
    ASSERT_EQ(first.size() + second.size(), 91u);
    wallBox(5, 0, 9, 3);
    wallBox(10, 0, 14, 3);
    struct Case {
        const char* name;
        std::string typed, number;
        double x; // a point in the room
        std::vector<std::wstring> lines;
        double frameWidth, moreHeight; // the height beyond the "broken at |" row's
    };
    const Case cases[] = {
        {"broken at |", first + "|" + second, "7", 7, {kv::fromUtf8(first), kv::fromUtf8(second)}, 1.1 * 46 * 0.12, 0},
        {"whole", first + second, "7", 2, {kv::fromUtf8(first + second)}, 1.1 * 91 * 0.12, 1.1 * 1.38 * -0.26},
        {"the number broken at |",
         first + "|" + second,
         first + "|1.01",
         12,
         {kv::fromUtf8(first), L"1.01"},
         1.1 * 46 * 0.12,
         1.1 * 1.38 * 0.26},
    };
    double brokenHeight = 0.0;
    struct TextKeeper : QelStreamKorv {
        std::vector<std::wstring> texts;
        void streamWcsText(const KvGePoint3d&, const wchar_t* text, double, const KvGeVector3d&) override {
            texts.emplace_back(text != nullptr ? text : L"");
        }
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<KvDbObjectId> before = roomIds();
        run("ZEVA_AREA_ROOM\n@window \"Flächenraum\" { set 1169 \"" + k.number + "\"; set 1179 \"" + k.typed +
            "\" }\n" + std::to_string(k.x) + ",1.5\n\n");
        const std::vector<KvDbObjectId> after = roomIds();
        ASSERT_EQ(after.size(), before.size() + 1) << kv::toUtf8(transcript());
        KvDbObjectId made;
        for (const KvDbObjectId& id : after)
            if (std::find(before.begin(), before.end(), id) == before.end()) made = id;
        TextKeeper stream;
        stream.setDatabase(db);
        {
            ZevaDbAreaRoom* room = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(room, made, KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(room->description().GetString(), kv::fromUtf8(k.typed));
            EXPECT_TRUE(QelDispRepManager::drawThroughDispRep(room, &stream));
            room->close();
        }
        auto line = std::search(stream.texts.begin(), stream.texts.end(), k.lines.begin(), k.lines.end());
        EXPECT_NE(line, stream.texts.end()) << "the name's lines, one after the other";
        for (const std::wstring& text : stream.texts)
            EXPECT_EQ(text.find(L'|'), std::wstring::npos) << kv::toUtf8(text);
        // The frame the draw keeps for the room's stamp.
        ZevaDbAreasGroupingManager* groupings = nullptr;
        ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForRead), Korv::eOk);
        QelGeRing frame;
        const bool kept = groupings->findGrouping(made, KvDbObjectId(), QzArray<KvDbHandle>(), frame);
        groupings->close();
        ASSERT_TRUE(kept);
        KvGePoint2d lo, hi;
        frame.getExtents(lo, hi);
        EXPECT_NEAR(hi.x - lo.x, k.frameWidth, 1e-9);
        if (k.moreHeight == 0.0) brokenHeight = hi.y - lo.y;
        else EXPECT_NEAR(hi.y - lo.y - brokenHeight, k.moreHeight, 1e-9);
    }
}

} // namespace
