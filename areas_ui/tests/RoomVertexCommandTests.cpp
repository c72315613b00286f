// "ZEVA_AREA_ROOM_ADD_VERTEX": a vertex inserted into a manual room's contour,
// taken back with the keyword, the markers gone at the end; automatic rooms refused.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "kvbase/strings.h"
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

} // namespace
