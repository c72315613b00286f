// Curtain walls and window assemblies as room boundaries: the room records the part of the
// elevation in front of it, between the ends of its stretch of the boundary and between
// the room's bottom and top.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RoomCalcTestUtil.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWindow.h"

namespace {

// The take-off house with its north wall replaced by a curtain wall on the same centre
// line, 0.30 deep and `height` high.
const char* const kThreeWalls = "units   metres\n"
                                "material  Mauerwerk\n"
                                "wallstyle Mauerwerk Mauerwerk=Mauerwerk\n"
                                "wall    0 0   10 0   0.3 2.5\n"
                                "wall    10 0  10 8   0.3 2.5\n"
                                "wall    0 8   0 0    0.3 2.5\n"
                                "slab    -0.2 0.2   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15\n";

struct RoomAssemblyTest : RoomCalcTest {
    RoomManagerUnderTest manager;
    QzDbObjectId roomId;
    KvDbObjectId curtainWall;
    void build(double height, bool ceiling = false, bool freeCurve = false, bool windowAssembly = false) {
        kvsample::SceneResult result;
        std::string scene = kThreeWalls;
        if (ceiling) scene += "slab    2.5 0.2   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15\n";
        ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
        QelDbGridAssembly* cw = nullptr;
        if (windowAssembly) cw = new QelDbWindowAssembly;
        else cw = new QelDbCurtainWallLayout;
        ASSERT_EQ(cw->setBaseline(KvGePoint3d(10, 8, 0), KvGePoint3d(0, 8, 0)), Korv::eOk);
        ASSERT_EQ(cw->setHeight(height), Korv::eOk);
        ASSERT_EQ(cw->setDepth(0.3), Korv::eOk);
        curtainWall = add(cw);
        if (freeCurve) {
            // The same line as a drawing entity the curtain wall runs along.
            const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(10, 8, 0), KvGePoint3d(0, 8, 0)));
            KvDbObjectPointer<QelDbGridAssembly> w(curtainWall, KvDb::kForWrite);
            ASSERT_EQ(w->setBaselineCurve(line), Korv::eOk);
            ASSERT_EQ(w->baselineType(), 2);
        }
        roomId = QzDbObjectId(addRoom(5, 4), KvDbHandle(), QzArray<KvDbHandle>());
        ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
        ASSERT_EQ(manager.prepareRoomContext(roomId), Korv::eOk);
    }
    const QzQntWallData* curtainRecord(QzArray<QzQntSubEntityData>& records,
                                       QzQntEntityType type = QzQntEntityType::kCurtainWall, unsigned text = 8142) {
        EXPECT_EQ(manager.collectRoomSubEntities(roomId, 0x1, records), Korv::eOk);
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            if (records[i].entityId().getId() == curtainWall) {
                EXPECT_EQ(records[i].type(), type);
                EXPECT_EQ(records[i].description().Find(roomtest::moduleText(text)), 0);
                return dynamic_cast<const QzQntWallData*>(records[i].quantities());
            }
        return nullptr;
    }
};

TEST_F(RoomAssemblyTest, CurtainWallGivesItsStretchUpToTheRoomsTop) {
    // Taller than the room under its ceiling: only the part from the floor to the ceiling
    // counts, and only along the room's 9.70 between the side walls' inner faces.
    build(3.0, true);
    ASSERT_NEAR(manager.roomContext().topElevation, 2.5, 1e-9);
    QzArray<QzQntSubEntityData> records;
    const QzQntWallData* r = curtainRecord(records);
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->width, 9.70, 1e-6);
    EXPECT_NEAR(r->height, 2.50, 1e-6);
    EXPECT_NEAR(r->area, 9.70 * 2.50, 1e-6);
}

TEST_F(RoomAssemblyTest, CurtainWallOnAFreeCurveGivesTheUnionOfItsStretches) {
    build(3.0, true, true);
    QzArray<QzQntSubEntityData> records;
    const QzQntWallData* r = curtainRecord(records);
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->width, 9.70, 1e-6);
    EXPECT_NEAR(r->height, 2.50, 1e-6);
    EXPECT_NEAR(r->area, 9.70 * 2.50, 1e-6);
}

TEST_F(RoomAssemblyTest, WindowAssemblyInTheRoomsBoundaryMeasuresAsACurtainWall) {
    build(3.0, true, false, true);
    QzArray<QzQntSubEntityData> records;
    const QzQntWallData* r = curtainRecord(records, QzQntEntityType::kWindowAssembly, 8143);
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->width, 9.70, 1e-6);
    EXPECT_NEAR(r->height, 2.50, 1e-6);
    EXPECT_NEAR(r->area, 9.70 * 2.50, 1e-6);
}

TEST_F(RoomAssemblyTest, CurtainWallLowerThanTheRoomKeepsItsHeight) {
    build(2.0);
    QzArray<QzQntSubEntityData> records;
    const QzQntWallData* r = curtainRecord(records);
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->height, 2.0, 1e-6);
    EXPECT_NEAR(r->area, 9.70 * 2.0, 1e-6);
}

} // namespace
