// "ZEVA_AREA_ROOM_ADD_VERTEX": a vertex inserted into a manual room's contour,
// taken back with the keyword, the markers gone at the end; automatic rooms refused.
#include <cmath>

#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdGrips.h"
#include "kvdb/KvDbEntities.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

class RoomVertexCommandTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        room = roomIn4x3();
        ASSERT_FALSE(room.isNull());
        wchar_t text[17] = {0};
        ASSERT_TRUE(room.handle().getIntoAsciiBuffer(text));
        pick = "@pick h:" + kv::toUtf8(text) + " @ 2,0,0\n";
    }
    void setManual() {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, room, KvDb::kForWrite), Korv::eOk);
        r->setIsAutomatic(false);
        r->close();
    }
    int vertices() {
        ZevaDbAreaRoom* r = nullptr;
        if (ZevaDbAreaRoom::open(r, room, KvDb::kForRead) != Korv::eOk) return -1;
        const int n = r->profile().numRings() > 0 ? r->profile().ringAt(0)->numSegments() : -1;
        r->close();
        return n;
    }
    int markers() {
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(KvDbPoint::desc(), true, false, false, false, false, ids);
        int n = 0;
        for (int i = 0; i < ids.length(); ++i) n += ids[i].isErased() ? 0 : 1;
        return n;
    }
    KvDbObjectId room;
    std::string pick;
};

TEST_F(RoomVertexCommandTest, AVertexGoesInAndTheKeywordTakesItBack) {
    setManual();
    ASSERT_EQ(vertices(), 4);
    run("ZEVA_AREA_ROOM_ADD_VERTEX\n" + pick + "2,0\n\n");
    EXPECT_EQ(vertices(), 5) << kv::toUtf8(transcript());
    EXPECT_EQ(markers(), 0) << "the markers go at the end";
    const std::string undo = kv::toUtf8(zeva::areas::text(2005).GetString());
    run("ZEVA_AREA_ROOM_ADD_VERTEX\n" + pick + "4,1.5\n" + undo + "\n\n");
    EXPECT_EQ(vertices(), 5) << "the vertex of this run was taken back";
    EXPECT_EQ(markers(), 0);
}

// A script's pick of an automatic room ends the run at its line with the message.
TEST_F(RoomVertexCommandTest, AnAutomaticRoomIsRefused) {
    const std::wstring refused = zeva::areas::text(4021).GetString();
    std::wstring said;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_ROOM_ADD_VERTEX\n" + pick + "^C\n", 2, L"ZEVA_AREA_ROOM_ADD_VERTEX",
                                 refused, &said))
        << kv::toUtf8(said);
    EXPECT_NE(transcript().find(refused), std::wstring::npos) << kv::toUtf8(transcript());
    EXPECT_EQ(vertices(), 4);
}

// A vertex put into the south edge and taken back again leaves the outline's shape, so the stamp
// stays where it stood, by the rule the vertex grips follow (the start point moves as far as the
// outline's centre point moved): a room standing its stamp at its centre, one filed by an older
// drawing on its corner with an offset, and a room with a curved edge, which keeps its arc when
// the vertex goes out again. Figures by hand:
// - the 4 x 3 room: centre (2, 1.5), area 12;
// - filed on the corner (0, 0) with the offset (0.5, 0.5): the stamp at (0.5, 0.5);
// - 80..84 x 0..3 with a half circle of radius 1.5 out of the east edge: area 12 + 9 pi / 8,
//   centroid ((12 * 82 + 9 pi / 8 * (84 + 2 / pi)) / (12 + 9 pi / 8), 1.5).
TEST_F(RoomVertexCommandTest, AVertexPutInAndTakenBackLeavesTheStampWhereItStood) {
    const double bay = 9 * M_PI / 8;
    auto handleOf = [](const KvDbObjectId& id) {
        wchar_t text[17] = {0};
        EXPECT_TRUE(id.handle().getIntoAsciiBuffer(text));
        return kv::toUtf8(text);
    };
    auto curvedRoom = [&] {
        auto* pl = new KvDbPolyline;
        const KvGePoint2d corners[4] = {{80, 0}, {84, 0}, {84, 3}, {80, 3}};
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(pl->addVertexAt(i, corners[i], i == 1 ? 1.0 : 0.0), Korv::eOk);
        pl->setClosed(true);
        const std::string h = handleOf(testkit::addEntity(db, pl));
        run("ZEVA_AREA_ROOM\nObjekt\n@pick h:" + h + " @ 80,1.5,0\n^C\n\n");
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
        for (int i = 0; i < ids.length(); ++i)
            if (ids[i] != room) return ids[i];
        return KvDbObjectId();
    };
    struct Case {
        const char* name;
        bool curved;
        bool filedOnTheCorner;
        double x; // where the vertex goes into the south edge
        double area;
        KvGePoint2d stamp;
    };
    const Case cases[] = {
        {"stamp at the centre", false, false, 2, 12, {2, 1.5}},
        {"filed on the corner", false, true, 1, 12, {0.5, 0.5}},
        {"curved edge", true, false, 82, 12 + bay, {(12 * 82 + bay * (84 + 2 / M_PI)) / (12 + bay), 1.5}},
    };
    const std::string undo = kv::toUtf8(zeva::areas::text(2005).GetString());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const KvDbObjectId id = k.curved ? curvedRoom() : room;
        ASSERT_FALSE(id.isNull()) << kv::toUtf8(transcript());
        {
            ZevaDbAreaRoom* r = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForWrite), Korv::eOk);
            r->setIsAutomatic(false);
            if (k.filedOnTheCorner) {
                r->setStartPoint(KvGePoint2d(0, 0));
                r->setPositionOffset(KvGeVector2d(0.5, 0.5));
            }
            r->close();
        }
        int before = 0;
        {
            ZevaDbAreaRoom* r = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
            before = r->profile().ringAt(0)->numSegments();
            r->close();
        }
        auto check = [&](int vertices, const char* when) {
            KvArray<KvGePoint3d> grips;
            ASSERT_EQ(kvgrips::gripPoints(id, grips), Korv::eOk);
            ASSERT_GT(grips.length(), 0);
            EXPECT_NEAR(grips[0].x, k.stamp.x, 1e-9) << when;
            EXPECT_NEAR(grips[0].y, k.stamp.y, 1e-9) << when;
            ZevaDbAreaRoom* r = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(r->profile().ringAt(0)->numSegments(), vertices) << when;
            EXPECT_NEAR(r->profile().area(), k.area, 1e-9) << when;
            r->close();
        };
        const std::string pickIt = "@pick h:" + handleOf(id) + " @ " + std::to_string(k.x) + ",0,0\n";
        const std::string at = std::to_string(k.x) + ",0\n";
        run("ZEVA_AREA_ROOM_ADD_VERTEX\n" + pickIt + at + "\n");
        check(before + 1, "put in");
        run("ZEVA_AREA_ROOM_ADD_VERTEX\n" + pickIt + std::to_string(k.x + 0.5) + ",0\n" + undo + "\n\n");
        check(before + 1, "a second one put in and taken back");
    }
}

} // namespace
