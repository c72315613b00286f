// The plan index of the room-bounding objects, and room recalculation through it: the
// index finds what lies near after objects are added, moved, erased and restored, and a
// storey recalculated through it gives the outlines a search among all objects gives.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ContourTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/QzDbSpatialIndex.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMembers.h"

namespace {

using IndexBox = QzDbSpatialIndex::Box;

struct SpatialIndexTest : ContourTest {
    QzDbSpatialIndex& index() {
        QzDbSpatialIndex* i = QzDbSpatialIndex::of(db.get());
        EXPECT_NE(i, nullptr);
        return *i;
    }
    bool finds(const IndexBox& box, const KvDbObjectId& id) {
        const std::vector<KvDbObjectId> viaIndex = index().objectsNear(box);
        return std::find(viaIndex.begin(), viaIndex.end(), id) != viaIndex.end();
    }
    void setWall(const KvDbObjectId& id, double x0, double y0, double x1, double y1) {
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(w->set(KvGePoint3d(x0, y0, 0), KvGePoint3d(x1, y1, 0), 0.24, 2.5), Korv::eOk);
        w->close();
    }
    void erase(const KvDbObjectId& id, bool erasing = true) {
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite, true), Korv::eOk);
        EXPECT_EQ(o->erase(erasing), Korv::eOk);
        o->close();
    }
    KvDbObjectId beam(double x, double y) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(KvGePoint3d(x, y, 1), KvGePoint3d(x + 4, y, 1), 0), Korv::eOk);
        return add(m);
    }
    // A new empty metre drawing as the working drawing.
    void freshDrawing() {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    }
};

TEST_F(SpatialIndexTest, FindsWallsNearABoxAfterTheyAreAddedMovedErasedAndRestored) {
    const KvDbObjectId a = wall(0, 0, 4, 0);
    EXPECT_TRUE(finds(IndexBox{1, -0.05, 1, -0.05}, a)); // inside the wall's width
    EXPECT_FALSE(finds(IndexBox{1, 1, 2, 2}, a));
    // Appended after the index was made.
    const KvDbObjectId b = wall(10, 10, 10, 14);
    EXPECT_TRUE(finds(IndexBox{9.9, 11, 9.9, 11}, b));
    EXPECT_EQ(index().size(), 2u);
    // Moved: found where it is, no longer where it was.
    setWall(a, 20, 0, 24, 0);
    EXPECT_FALSE(finds(IndexBox{0, -1, 4, 1}, a));
    EXPECT_TRUE(finds(IndexBox{22, 0, 22, 0}, a));
    IndexBox box;
    ASSERT_TRUE(index().boxOf(a, box));
    EXPECT_LT(box.x0, 20 - 0.12);
    EXPECT_GT(box.x1, 24 + 0.12);
    // Erased, then restored.
    erase(b);
    EXPECT_FALSE(finds(IndexBox{9, 9, 11, 15}, b));
    EXPECT_FALSE(index().boxOf(b, box));
    erase(b, false);
    EXPECT_TRUE(finds(IndexBox{9, 9, 11, 15}, b));
}

TEST_F(SpatialIndexTest, ALongWallAndWallsOnTheBordersOfTheIndexCellsAreFoundFromEitherSide) {
    // Power-of-two coordinates are where the index's cells meet.
    const KvDbObjectId longWall = wall(-512, 3, 512, 3);
    std::vector<KvDbObjectId> border;
    for (double x : {-8.0, 0.0, 8.0, 16.0, 64.0}) border.push_back(wall(x, -4, x, 4));
    for (double x : {-400.0, -7.9, 0.1, 300.0, 511.0}) EXPECT_TRUE(finds(IndexBox{x, 3, x + 0.01, 3}, longWall)) << x;
    EXPECT_FALSE(finds(IndexBox{0, 4, 1, 5}, longWall));
    // A wall's box: its baseline grown by its width (0.24) at least.
    const double sides[] = {-0.3, 0.3};
    for (size_t i = 0; i < border.size(); ++i) {
        const double x = std::vector<double>{-8.0, 0.0, 8.0, 16.0, 64.0}[i];
        for (double d : sides) EXPECT_EQ(finds(IndexBox{x + d, -1, x + d, 1}, border[i]), false) << x << " " << d;
        for (double d : {-0.2, 0.2}) EXPECT_TRUE(finds(IndexBox{x + d, -1, x + d, 1}, border[i])) << x << " " << d;
        EXPECT_TRUE(finds(IndexBox{x + 0.2, 4.1, x + 1, 4.5}, border[i])) << x; // meeting its box's corner only
    }
    // Every wall found is one whose box meets the query, and every such wall is found.
    const IndexBox q{-10, -5, 10, 5};
    std::vector<KvDbObjectId> expected;
    for (const KvDbObjectId& id : {longWall, border[0], border[1], border[2], border[3], border[4]}) {
        IndexBox b;
        ASSERT_TRUE(index().boxOf(id, b));
        if (b.meets(q)) expected.push_back(id);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(index().objectsNear(q), expected);
    EXPECT_EQ(expected.size(), 4u);
}

TEST_F(SpatialIndexTest, AWallJoinedLaterHoldsItsNewOutlineAndOtherBoundingObjectsAreCounted) {
    const KvDbObjectId a = wall(0, 0, 10, 0);
    EXPECT_EQ(index().size(), 1u);
    // A wall meeting its end at a sharp angle: the mitre of the join reaches beyond the
    // first wall's own end and width.
    (void)wall(10, 0, 0, 1.5);
    QelGeProfile outline;
    {
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, a, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(QzGeContourEng::getWallBaseContour(w, outline, false), QzGeContourEng::kContourOk);
        w->close();
    }
    KvGePoint2d lo, hi;
    outline.getExtents(lo, hi);
    ASSERT_GT(hi.x, 10.5);
    IndexBox box;
    ASSERT_TRUE(index().boxOf(a, box));
    EXPECT_LE(box.x0, lo.x);
    EXPECT_LE(box.y0, lo.y);
    EXPECT_GE(box.x1, hi.x);
    EXPECT_GE(box.y1, hi.y);

    EXPECT_EQ(index().countedObjects(), 0u);
    const KvDbObjectId m = beam(50, 50);
    EXPECT_EQ(index().countedObjects(), 1u);
    EXPECT_FALSE(finds(IndexBox{49, 49, 55, 51}, m)); // counted, not placed
    erase(m);
    EXPECT_EQ(index().countedObjects(), 0u);
}

// What a recalculated room shows: its area, its outline and which walls bound it (by
// the order the walls were made in).
struct RoomResult {
    double area = 0;
    std::string outline;
    std::vector<int> walls;
    bool operator==(const RoomResult& o) const { return area == o.area && outline == o.outline && walls == o.walls; }
};

// A storey of rooms sharing walls, an L-shaped room with a free-standing wall in it, a
// room whose wall moves outward (beyond the region searched first) and one whose
// wall moves inward; every room recalculated against every bounding object of the
// drawing, with a beam far away when `withBeam` (then all objects are searched).
std::vector<RoomResult> recalculatedStorey(SpatialIndexTest& t, bool withBeam) {
    std::vector<KvDbObjectId> walls;
    auto w = [&](double x0, double y0, double x1, double y1) { walls.push_back(t.wall(x0, y0, x1, y1)); };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= 2; ++j) w(4.0 * i, 3.0 * j, 4.0 * (i + 1), 3.0 * j);
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; j < 2; ++j) w(4.0 * i, 3.0 * j, 4.0 * i, 3.0 * (j + 1));
    const double L[][2] = {{20, 0}, {28, 0}, {28, 3}, {24, 3}, {24, 6}, {20, 6}};
    for (int k = 0; k < 6; ++k) w(L[k][0], L[k][1], L[(k + 1) % 6][0], L[(k + 1) % 6][1]);
    w(21, 1, 22.5, 1); // free-standing, inside the L
    for (double x : {40.0, 50.0}) {
        w(x, 0, x + 4, 0);
        w(x + 4, 0, x + 4, 3);
        w(x + 4, 3, x, 3);
        w(x, 3, x, 0);
    }
    if (withBeam) (void)t.beam(100, 100);
    std::vector<KvDbObjectId> rooms;
    const double at[][2] = {{2, 1.5}, {6, 1.5}, {10, 4.5}, {21, 4.5}, {42, 1.5}, {52, 1.5}};
    KvArray<KvDbObjectId> all;
    for (const KvDbObjectId& id : walls) all.append(id);
    for (const auto& p : at) {
        QelGeProfile contour;
        EXPECT_EQ(SpatialIndexTest::roomAt(all, p[0], p[1], contour), QzGeContourEng::kContourOk);
        JnDbAreaRoomData data;
        data.setPropReduction(0.0);
        ZevaDbAreaRoom* made = nullptr;
        if (contour.numRings() > 0) {
            EXPECT_EQ(JnDbAreaRoomManager::instance().createAreaRoomFromObject(data, made, *contour.ringAt(0)),
                      Korv::eOk);
        }
        rooms.push_back(made != nullptr ? t.add(made) : KvDbObjectId());
    }
    const size_t first = walls.size() - 8;
    t.setWall(walls[first + 1], 47, 0, 47, 3); // east wall of the room at 40 out of its region
    t.setWall(walls[first], 40, 0, 47, 0);
    t.setWall(walls[first + 2], 47, 3, 40, 3);
    t.setWall(walls[first + 5], 53, 0, 53, 3); // east wall of the room at 50 inward

    std::vector<RoomResult> out;
    const ZevaDbAreaRoom::RecalculationPass pass;
    for (const KvDbObjectId& id : rooms) {
        ZevaDbAreaRoom* r = nullptr;
        RoomResult res;
        if (ZevaDbAreaRoom::open(r, id, KvDb::kForWrite) != Korv::eOk) {
            out.push_back(res);
            continue;
        }
        EXPECT_EQ(r->updateDirtyAreaRoom(true, false, false), Korv::eOk);
        res.area = r->unfinishedArea();
        for (int k = 0; k < r->profile().numRings(); ++k) {
            const QelGeRing* ring = r->profile().ringAt(k);
            for (int s = 0; s < ring->numSegments(); ++s) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "(%.12g %.12g)", ring->segmentAt(s)->startPoint().x,
                              ring->segmentAt(s)->startPoint().y);
                res.outline += buf;
            }
            res.outline += ";";
        }
        KvArray<KvDbObjectId> bounding;
        r->getRoomWalls(bounding);
        for (int k = 0; k < bounding.length(); ++k)
            res.walls.push_back(static_cast<int>(std::find(walls.begin(), walls.end(), bounding[k]) - walls.begin()));
        std::sort(res.walls.begin(), res.walls.end());
        r->close();
        out.push_back(res);
    }
    return out;
}

TEST_F(SpatialIndexTest, AStoreyRecalculatedThroughTheIndexGivesWhatASearchAmongAllObjectsGives) {
    const std::vector<RoomResult> viaIndex = recalculatedStorey(*this, false);
    freshDrawing();
    const std::vector<RoomResult> all = recalculatedStorey(*this, true);
    ASSERT_EQ(viaIndex.size(), all.size());
    for (size_t i = 0; i < viaIndex.size(); ++i) {
        EXPECT_EQ(viaIndex[i].area, all[i].area) << "room " << i;
        EXPECT_EQ(viaIndex[i].outline, all[i].outline) << "room " << i;
        EXPECT_EQ(viaIndex[i].walls, all[i].walls) << "room " << i;
    }
    // The areas themselves: inner faces 0.12 inside the centre lines.
    EXPECT_NEAR(viaIndex[0].area, 3.76 * 2.76, 1e-9);
    EXPECT_NEAR(viaIndex[1].area, 3.76 * 2.76, 1e-9);
    EXPECT_NEAR(viaIndex[2].area, 3.76 * 2.76, 1e-9);
    EXPECT_GT(viaIndex[3].area, 7.76 * 2.76 + 3.76 * 3.0 - 0.5); // the L, a free-standing wall in it
    EXPECT_LT(viaIndex[3].area, 7.76 * 2.76 + 3.76 * 3.0 + 1e-9);
    EXPECT_NEAR(viaIndex[4].area, 6.76 * 2.76, 1e-9);
    EXPECT_NEAR(viaIndex[5].area, 2.76 * 2.76, 1e-9);
}

} // namespace
