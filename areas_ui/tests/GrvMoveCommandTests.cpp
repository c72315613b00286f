// "ZEVA_AREA_GRV_MOVE": a selected volume room moves by the two points the user
// gives; other objects of the selection stay.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMassElem.h"

namespace {

class GrvMoveCommandTest : public areastest::AreasHostTest {
protected:
    static double roomX(const KvDbObjectId& id) {
        QelDbMassGroup* group = nullptr;
        if (kvdbOpenObject(group, id, KvDb::kForRead) != Korv::eOk) return -1e9;
        const double x = group->location().x;
        group->close();
        return x;
    }
    static double lineX(const KvDbObjectId& id) {
        KvDbLine* line = nullptr;
        if (kvdbOpenObject(line, id, KvDb::kForRead) != Korv::eOk) return -1e9;
        const double x = line->startPoint().x;
        line->close();
        return x;
    }
    static std::string handle(const KvDbObjectId& id) {
        wchar_t text[17] = {0};
        EXPECT_TRUE(id.handle().getIntoAsciiBuffer(text));
        return kv::toUtf8(text);
    }
};

TEST_F(GrvMoveCommandTest, TheVolumeRoomMovesByTheTwoPoints) {
    const KvDbObjectId room = volumeRoom4x3();
    ASSERT_FALSE(room.isNull());
    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 10, 0), KvGePoint3d(1, 10, 0)));
    const double roomBefore = roomX(room), lineBefore = lineX(line);
    run("ZEVA_AREA_GRV_MOVE\n@select h:" + handle(room) + ",h:" + handle(line) + "\n0,0\n5,0\n");
    EXPECT_NEAR(roomX(room), roomBefore + 5.0, 1e-9) << kv::toUtf8(transcript());
    EXPECT_NEAR(lineX(line), lineBefore, 1e-9) << "only volume rooms are moved";
}

} // namespace
