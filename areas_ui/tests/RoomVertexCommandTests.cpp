// "ZEVA_AREA_ROOM_ADD_VERTEX": a vertex inserted into a manual room's contour,
// taken back with the keyword, the markers gone at the end; automatic rooms and points
// the contour cannot take refused; rooms turned and moved away from the drawing's axes.
#include <cmath>
#include <cstdio>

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
    static std::string handleOf(const KvDbObjectId& id) {
        wchar_t text[17] = {0};
        EXPECT_TRUE(id.handle().getIntoAsciiBuffer(text));
        return kv::toUtf8(text);
    }
    // A manual room on 80..84 x 0..3 with a half circle of radius 1.5 out of the east edge, made
    // with "Objekt" from a closed polyline.
    KvDbObjectId curvedRoom() {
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

// A point the outline cannot take is refused at its line with the reason, and the room keeps its
// outline: inside or outside the 4 x 3 room, on a corner it has already (no edge between two
// vertices), and on the half circle of the curved room (its outermost point (84 + 1.5, 1.5)). A
// point refused after one that went in leaves that one; either way no marker stays.
TEST_F(RoomVertexCommandTest, APointTheOutlineCannotTakeIsRefusedAtItsLineAndChangesNothing) {
    setManual();
    const KvDbObjectId curved = curvedRoom();
    ASSERT_FALSE(curved.isNull()) << kv::toUtf8(transcript());
    {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, curved, KvDb::kForWrite), Korv::eOk);
        r->setIsAutomatic(false);
        r->close();
    }
    auto shape = [](const KvDbObjectId& id, int& vertices, double& area) {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
        vertices = r->profile().ringAt(0)->numSegments();
        area = r->profile().area();
        r->close();
    };
    struct Case {
        const char* name;
        bool curved;
        const char* accepted; // a point taken before the refused one, or null
        const char* refused;
        unsigned text;
    };
    const Case cases[] = {
        {"inside", false, nullptr, "2,1.5", 4065},
        {"outside", false, nullptr, "6,1.5", 4065},
        {"on a corner", false, nullptr, "4,0", 4065},
        {"on the arc", true, nullptr, "85.5,1.5", 4066},
        {"after a point that went in", false, "1,0", "2,2", 4065},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const KvDbObjectId id = k.curved ? curved : room;
        int before = 0, after = 0;
        double areaBefore = 0, areaAfter = 0;
        shape(id, before, areaBefore);
        std::string script =
            "ZEVA_AREA_ROOM_ADD_VERTEX\n@pick h:" + handleOf(id) + " @ " + (k.curved ? "80,1.5" : "2,0") + ",0\n";
        if (k.accepted != nullptr) script += std::string(k.accepted) + "\n";
        script += std::string(k.refused) + "\n\n";
        const std::wstring refused = zeva::areas::text(k.text).GetString();
        std::wstring said;
        EXPECT_TRUE(
            runRefusedAnswer(script, k.accepted != nullptr ? 4 : 3, L"ZEVA_AREA_ROOM_ADD_VERTEX", refused, &said))
            << kv::toUtf8(said);
        EXPECT_NE(transcript().find(refused), std::wstring::npos) << kv::toUtf8(transcript());
        shape(id, after, areaAfter);
        EXPECT_EQ(after, before + (k.accepted != nullptr ? 1 : 0));
        EXPECT_NEAR(areaAfter, areaBefore, 1e-9);
        EXPECT_EQ(markers(), 0);
    }
}

// A room placed away from the drawing's axes takes the vertex where the user picks it and gives it
// back with "Zurück", whether ROTATE and MOVE carried its outline with its walls or its own
// coordinate system places it (as a drawing filed elsewhere keeps it): both stand on the 4 x 3
// room turned by 30 degrees about the origin and moved by (100, 50). By hand, with
// c = cos 30 = sqrt(3) / 2 and s = sin 30 = 1 / 2, the room's point (x, y) stands at
// (100 + x c - y s, 50 + x s + y c):
// - the south edge's middle (2, 0) at (100 + sqrt(3), 51), where a vertex grip then stands;
// - the stamp at the centre (2, 1.5): (100 + sqrt(3) - 0.75, 51 + 0.75 sqrt(3));
// - a second vertex at (3, 0), (100 + 1.5 sqrt(3), 51.5), taken back with "Zurück";
// - the point (2, 0) of the drawing lies on no edge of the room as it stands: refused.
TEST_F(RoomVertexCommandTest, ARoomTurnedAndMovedTakesTheVertexWhereItIsPicked) {
    setManual();
    const double r3 = std::sqrt(3.0);
    const KvGePoint2d middle(100 + r3, 51), stamp(100 + r3 - 0.75, 51 + 0.75 * r3), third(100 + 1.5 * r3, 51.5);
    const std::string undo = kv::toUtf8(zeva::areas::text(2005).GetString());
    auto point = [](const KvGePoint2d& p) {
        char text[64];
        std::snprintf(text, sizeof text, "%.12f,%.12f", p.x, p.y);
        return std::string(text);
    };
    QelGeProfile outline;
    KvGePoint2d start;
    {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, room, KvDb::kForRead), Korv::eOk);
        outline = r->profile();
        start = r->startPoint();
        r->close();
    }
    for (const bool ownSystem : {false, true}) {
        SCOPED_TRACE(ownSystem ? "its own coordinate system" : "ROTATE and MOVE with its walls");
        if (ownSystem) {
            // The 4 x 3 outline as it was, placed by the room's coordinate system alone.
            ZevaDbAreaRoom* r = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(r, room, KvDb::kForWrite), Korv::eOk);
            r->setProfile(outline);
            r->setStartPoint(start);
            ASSERT_EQ(r->setEcs(KvGeMatrix3d::translation(KvGeVector3d(100, 50, 0)) *
                                KvGeMatrix3d::rotation(M_PI / 6, KvGeVector3d(0, 0, 1), KvGePoint3d())),
                      Korv::eOk);
            r->close();
        } else {
            run("ROTATE\n@select class:ZevaDbAreaRoom,class:QelDbWall\n0,0\n30\n"
                "MOVE\n@select class:ZevaDbAreaRoom,class:QelDbWall\n0,0\n100,50\n");
        }
        const std::string pickIt = "@pick h:" + handleOf(room) + " @ " + point(middle) + ",0\n";
        const std::wstring noEdge = zeva::areas::text(4065).GetString();
        std::wstring said;
        EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_ROOM_ADD_VERTEX\n" + pickIt + "2,0\n\n", 3,
                                     L"ZEVA_AREA_ROOM_ADD_VERTEX", noEdge, &said))
            << kv::toUtf8(said);
        EXPECT_EQ(vertices(), 4);
        run("ZEVA_AREA_ROOM_ADD_VERTEX\n" + pickIt + point(middle) + "\n\n");
        run("ZEVA_AREA_ROOM_ADD_VERTEX\n" + pickIt + point(third) + "\n" + undo + "\n\n");
        EXPECT_EQ(vertices(), 5) << kv::toUtf8(transcript());
        EXPECT_EQ(markers(), 0);
        KvArray<KvGePoint3d> grips;
        ASSERT_EQ(kvgrips::gripPoints(room, grips), Korv::eOk);
        ASSERT_EQ(grips.length(), 6);
        EXPECT_NEAR(grips[0].x, stamp.x, 1e-9);
        EXPECT_NEAR(grips[0].y, stamp.y, 1e-9);
        int atMiddle = 0;
        for (int i = 1; i < grips.length(); ++i)
            atMiddle += KvGePoint2d(grips[i].x, grips[i].y).distanceTo(middle) < 1e-9 ? 1 : 0;
        EXPECT_EQ(atMiddle, 1) << "the vertex stands where it was picked";
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, room, KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(r->profile().area(), 12, 1e-9);
        r->close();
    }
}

} // namespace
