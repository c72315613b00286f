// The contour engine over walls and virtual boundaries: the room ring at a point, its
// segments' objects, and the results for points in walls and for no objects at all.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ContourTestUtil.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"
#include "qelarch/QelBoundSpace.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

using ContourEngineTest = ContourTest;

TEST_F(ContourEngineTest, RoomInsideFourWallsNamesEveryWall) {
    const KvArray<KvDbObjectId> ids = box(4.74, 3.44);
    QelGeProfile room;
    ASSERT_EQ(roomAt(ids, 2.37, 1.72, room), QzGeContourEng::kContourOk);
    ASSERT_EQ(room.numRings(), 1);
    const QelGeRing& ring = *room.ringAt(0);
    EXPECT_NEAR(ring.area(), -14.40, 1e-9) << "the hole of the united walls runs clockwise";
    EXPECT_NEAR(perimeter(ring), 15.40, 1e-9);
    std::set<KvDbObjectId> expected;
    for (int i = 0; i < ids.length(); ++i) expected.insert(ids[i]);
    EXPECT_EQ(creators(ring), expected);
}

TEST_F(ContourEngineTest, PointInAWallOrNoObjects) {
    const KvArray<KvDbObjectId> ids = box(4.74, 3.44);
    QelGeProfile out;
    EXPECT_EQ(roomAt(ids, 2.37, 0.05, out), QzGeContourEng::kNoContour);
    EXPECT_EQ(roomAt(KvArray<KvDbObjectId>(), 1, 1, out), QzGeContourEng::kInvalidContour);
    EXPECT_EQ(out.numRings(), 0);
    // While not dirty, a room-mode run over the same objects keeps the previous results;
    // other objects are never answered from that cache.
    QzGeContourEng::setDirty(true);
    QzGeContourEng first(ids, false, true, true, false, false, false, true);
    QzGeContourEng::setDirty(false);
    QzGeContourEng reused(ids, false, true, true, false, false, false, true);
    EXPECT_EQ(reused.isValid(), QzGeContourEng::kContourOk);
    ASSERT_EQ(reused.getInsideRoomContour(out, KvGePoint3d(2.37, 1.72, 0), ZevaGeSegment2d::desc()),
              QzGeContourEng::kContourOk);
    EXPECT_NEAR(std::fabs(out.ringAt(0)->area()), 14.40, 1e-9);
    QzGeContourEng none(KvArray<KvDbObjectId>(), false, true, true, false, false, false, true);
    EXPECT_EQ(none.isValid(), QzGeContourEng::kInvalidContour);
    // The outline of one object, then of another while not dirty: the second object's.
    QzGeContourEng::setDirty(true);
    QzGeContourEng south(ids[0], false, false, false, false, false, KvDbObjectId());
    QzGeContourEng::setDirty(false);
    QzGeContourEng east(ids[1], false, false, false, false, false, KvDbObjectId());
    QelGeProfile outline;
    ASSERT_EQ(east.getExteriorContour(outline, ZevaGeSegment2d::desc()), QzGeContourEng::kContourOk);
    EXPECT_EQ(creators(*outline.ringAt(0)), std::set<KvDbObjectId>{ids[1]});
    QzGeContourEng::setDirty(true);
}

TEST_F(ContourEngineTest, ResultsGoWithTheirDrawing) {
    const KvArray<KvDbObjectId> ids = box(4.74, 3.44);
    QzGeContourEng room(ids, false, true, true, false, false, false, true);
    QzGeContourEng outline(ids[0], false, false, false, false, false, KvDbObjectId());
    ASSERT_GT(QzGeContourEng::contoursProfileForRoom()->numRings(), 0);
    ASSERT_GT(QzGeContourEng::contoursProfile()->numRings(), 0);
    QzGeContourEng::setDirty(false);
    // Another drawing's going leaves them.
    { KvDbDatabase other(true, true); }
    EXPECT_GT(QzGeContourEng::contoursProfileForRoom()->numRings(), 0);
    EXPECT_FALSE(QzGeContourEng::isDirty());
    db.reset(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    EXPECT_EQ(QzGeContourEng::contoursProfileForRoom()->numRings(), 0);
    EXPECT_EQ(QzGeContourEng::contoursProfile()->numRings(), 0);
    EXPECT_TRUE(QzGeContourEng::isDirty()) << "nothing of the old drawing is reused";
    // The new drawing's results are watched in turn.
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    const KvArray<KvDbObjectId> next = box(3.0, 3.0);
    QelGeProfile out;
    ASSERT_EQ(roomAt(next, 1.5, 1.5, out), QzGeContourEng::kContourOk);
    EXPECT_NEAR(std::fabs(out.ringAt(0)->area()), 2.76 * 2.76, 1e-9);
    db.reset();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(QzGeContourEng::contoursProfileForRoom()->numRings(), 0);
    db.reset(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(ContourEngineTest, VirtualBoundarySplitsAHall) {
    KvArray<KvDbObjectId> ids = box(4.74, 9.24);
    const KvDbObjectId vb = add(new ZevaDbVB(KvGePoint3d(0, 4.12, 0), KvGePoint3d(4.74, 4.12, 0)));
    ids.append(vb);
    struct Case {
        double y, area;
    };
    for (const Case& k : {Case{2.0, 4.50 * 3.99999}, Case{7.0, 4.50 * 4.99999}}) {
        QelGeProfile room;
        ASSERT_EQ(roomAt(ids, 2.37, k.y, room), QzGeContourEng::kContourOk) << k.y;
        EXPECT_NEAR(std::fabs(room.ringAt(0)->area()), k.area, 1e-7) << k.y;
        EXPECT_EQ(creators(*room.ringAt(0)).count(vb), 1u) << "the boundary's id is on the shared edge";
    }
}

TEST_F(ContourEngineTest, WallThatMayNotBoundIsLeftOutAndKept) {
    const KvArray<KvDbObjectId> ids = box(4.74, 3.44);
    KvDbObject* east = nullptr;
    ASSERT_EQ(kvdbOpenObject(east, ids[1], KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(qelSetBoundSpaces(east, false), Korv::eOk);
    east->close();
    QelDbWall* south = nullptr;
    ASSERT_EQ(kvdbOpenObject(south, ids[0], KvDb::kForRead), Korv::eOk);
    QzGeContourEng eng(KvArray<KvDbObjectId>(), false, true, true, false, false, false, false);
    QelGeProfile with, without;
    ASSERT_EQ(eng.getWallBaseContour(south, with), QzGeContourEng::kContourOk);
    QzGeContourEng::setConsiderBSflag(true);
    ASSERT_EQ(eng.getWallBaseContour(south, without), QzGeContourEng::kContourOk);
    QzGeContourEng::setConsiderBSflag(false);
    south->close();
    // Mitred at the east end with the east wall (its outer corner reaches 4.86), square
    // at the baseline's end without it.
    KvGePoint2d lo, hi;
    with.getExtents(lo, hi);
    EXPECT_NEAR(hi.x, 4.86, 1e-9);
    EXPECT_NEAR(lo.x, -0.12, 1e-9);
    without.getExtents(lo, hi);
    EXPECT_NEAR(hi.x, 4.74, 1e-9);
    EXPECT_NEAR(with.ringAt(0)->area(), 4.74 * 0.24, 1e-9);
    EXPECT_GT(with.ringAt(0)->area(), 0) << "wall rings run counter-clockwise";
    KvDbObject* back = nullptr;
    ASSERT_EQ(kvdbOpenObject(back, ids[1], KvDb::kForRead), Korv::eOk) << "the east wall is still there";
    back->close();
}

namespace {
KvDbPolyline* polyline(std::initializer_list<KvGePoint2d> pts, bool closed) {
    auto* p = new KvDbPolyline;
    unsigned i = 0;
    for (const KvGePoint2d& q : pts) EXPECT_EQ(p->addVertexAt(i++, q), Korv::eOk);
    p->setClosed(closed);
    p->setElevation(0.5);
    return p;
}
} // namespace

TEST_F(ContourEngineTest, PolylineOutlinesAndBadInput) {
    QzGeContourEng eng(KvArray<KvDbObjectId>(), false, true, true, false, false, false, false);
    struct Case {
        const char* name;
        std::unique_ptr<KvDbPolyline> pline;
        bool closeOpen, ccw;
        QzGeContourEng::Error expected;
        int segments;
        double area;
    };
    const KvGePoint2d a(0, 0), b(5.25, 0), c(5.25, 3.6), d(0, 3.6);
    Case cases[] = {
        {"closed, made counter-clockwise", std::unique_ptr<KvDbPolyline>(polyline({a, d, c, b}, true)), true, true,
         QzGeContourEng::kContourOk, 4, 18.9},
        {"clockwise wanted", std::unique_ptr<KvDbPolyline>(polyline({a, b, c, d}, true)), true, false,
         QzGeContourEng::kContourOk, 4, -18.9},
        {"open, closed by a line", std::unique_ptr<KvDbPolyline>(polyline({a, b, c, d}, false)), true, true,
         QzGeContourEng::kContourOk, 4, 18.9},
        {"open, left open", std::unique_ptr<KvDbPolyline>(polyline({a, b, c, d}, false)), false, true,
         QzGeContourEng::kContourOk, -1, 0},
        {"one vertex", std::unique_ptr<KvDbPolyline>(polyline({a}, true)), true, true,
         QzGeContourEng::kDegenerateGeometry, -1, 0},
        {"NaN vertex", std::unique_ptr<KvDbPolyline>(polyline({a, KvGePoint2d(std::nan(""), 1), c}, true)), true, true,
         QzGeContourEng::kDegenerateGeometry, -1, 0},
    };
    for (Case& k : cases) {
        QelGeProfile out;
        EXPECT_EQ(eng.getPolylineBaseContour(k.pline.get(), out, k.closeOpen, k.ccw), k.expected) << k.name;
        if (k.segments < 0) {
            EXPECT_EQ(out.numRings(), 0) << k.name;
            continue;
        }
        ASSERT_EQ(out.numRings(), 1) << k.name;
        EXPECT_EQ(out.ringAt(0)->numSegments(), k.segments) << k.name;
        EXPECT_NEAR(out.ringAt(0)->area(), k.area, 1e-9) << k.name;
        auto* seg = dynamic_cast<const ZevaGeSegment2d*>(out.ringAt(0)->segmentAt(0));
        ASSERT_NE(seg, nullptr);
        EXPECT_TRUE(seg->crtId().isNull()) << "polyline segments name no object";
        EXPECT_EQ(seg->height(), 0.5);
    }
    // A wall of no length is refused where it is made.
    QelDbWall zero;
    EXPECT_NE(zero.set(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 0), 0.24, 2.5), Korv::eOk);
}

namespace {
// The room ring a pick answers, found the plain way: the smallest ring of the room
// result holding the point, unless the point lies in an object's solid area.
int expectedRoomRing(const KvGePoint2d& p) {
    int best = -1;
    double bestArea = 1.7e308;
    for (int i = 0; i < QzGeContourEng::contoursProfileForRoom()->numRings(); ++i) {
        const QelGeRing* r = QzGeContourEng::contoursProfileForRoom()->ringAt(i);
        if (r->pointLocation(p) != QelGeRing::kInside) continue;
        if (std::fabs(r->area()) < bestArea) {
            bestArea = std::fabs(r->area());
            best = i;
        }
    }
    return best;
}

bool sameRing(const QelGeRing& a, const QelGeRing& b) {
    if (a.numSegments() != b.numSegments()) return false;
    for (int i = 0; i < a.numSegments(); ++i)
        if (!a.segmentAt(i)->startPoint().isEqualTo(b.segmentAt(i)->startPoint()) ||
            !a.segmentAt(i)->endPoint().isEqualTo(b.segmentAt(i)->endPoint()) ||
            (a.segmentAt(i)->arc() == nullptr) != (b.segmentAt(i)->arc() == nullptr))
            return false;
    return true;
}
} // namespace

// Picks in a plan of several rooms: rooms side by side sharing a wall, a room apart
// touching them at a corner, a round room of arc walls and a column standing in a room.
// Each pick answers the ring the whole result gives (the index only narrows the search),
// and a new run over other objects is never answered from the old run's rings.
// A house of four walls 0.3 thick whose south and north walls run the whole 11 m and whose east
// and west walls butt in between them (7.4 long): outside, each east or west face runs on in one
// line with the two end faces beside it (0.3 + 7.4 + 0.3). The exterior contour of a pick of one
// wall (clean-up off, as the take-off's contour pick asks) is the 11 x 8 rectangle, area 88, and
// names all four walls; before, each straight run kept only its first object, so the east and
// west walls were lost. Asked for the clean-up (the take-off run's own contour), the runs are
// merged: the same 88 in four segments. At the origin and, apart from it, turned 35 degrees about
// (40, 20).
TEST_F(ContourEngineTest, AnExteriorContourNamesEveryWallOfAStraightRun) {
    for (const double turn : {0.0, 35.0}) {
        SCOPED_TRACE(turn);
        const double c = std::cos(turn * M_PI / 180), s = std::sin(turn * M_PI / 180);
        const double ox = turn == 0 ? 0.0 : 40.0, oy = turn == 0 ? 0.0 : 20.0;
        const auto at = [&](double x, double y) { return std::make_pair(ox + c * x - s * y, oy + s * x + c * y); };
        const auto add = [&](double x0, double y0, double x1, double y1) {
            const auto a = at(x0, y0), b = at(x1, y1);
            return wall(a.first, a.second, b.first, b.second, 0.3, 0.0, 2.8);
        };
        const std::set<KvDbObjectId> walls{add(0, 0.15, 11, 0.15), add(10.85, 0.3, 10.85, 7.7), add(11, 7.85, 0, 7.85),
                                           add(0.15, 7.7, 0.15, 0.3)};
        for (const bool cleanup : {false, true}) {
            SCOPED_TRACE(cleanup);
            QzGeContourEng::setDirty(true);
            const QzGeContourEng engine(*walls.begin(), true, cleanup, false, false, true, KvDbObjectId());
            ASSERT_EQ(engine.isValid(), QzGeContourEng::kContourOk);
            QelGeProfile outline;
            ASSERT_EQ(engine.getExteriorContour(outline, ZevaGeSegment2d::desc()), QzGeContourEng::kContourOk);
            ASSERT_EQ(outline.numRings(), 1);
            EXPECT_NEAR(std::fabs(outline.ringAt(0)->area()), 88.0, 1e-6);
            EXPECT_NEAR(perimeter(*outline.ringAt(0)), 38.0, 1e-6);
            // Unmerged: south and north one segment each, east and west three (end face, side,
            // end face); merged: one a side.
            EXPECT_EQ(outline.ringAt(0)->numSegments(), cleanup ? 4 : 8);
            if (!cleanup) {
                EXPECT_EQ(creators(outline), walls);
            }
        }
    }
    QzGeContourEng::setDirty(true);
}

// A house whose north side is half a circle of three curved walls: a straight wall (-5.15, -0.15)
// to (5.15, -0.15), 0.3 thick (faces y -0.3 and 0), and on its north face the walls of centre-line
// radius 5, 0.3 thick, from 0 to 50, 50 to 110 and 110 to 180 degrees about the origin. The union
// makes the outer face r 5.15 one arc; the exterior contour of a pick of the straight wall
// (clean-up off) must name all four walls, each curved wall on its own stretch of the arc:
// 5.15 x 50, 60 and 70 degrees = 4.494223, 5.393067, 6.291912. The area is the half disc
// 5.15^2 pi / 2 = 41.661446 and the 10.3 x 0.3 strip under it, 44.751446. Drawn counter-clockwise
// and clockwise (the arcs then run the other way), about the origin (or 30 m east of it) and
// turned 35 degrees about (40, 20) (or 30 m east of that).
TEST_F(ContourEngineTest, AnExteriorContourNamesEveryCurvedWallOfAnArc) {
    const double stops[] = {0, 50, 110, 180};
    for (const double turn : {0.0, 35.0})
        for (const bool clockwise : {false, true}) {
            SCOPED_TRACE(std::to_string(turn) + (clockwise ? " clockwise" : " counter-clockwise"));
            const double c = std::cos(turn * M_PI / 180), s = std::sin(turn * M_PI / 180);
            // Each row stands apart from the others in the one drawing.
            const double ox = (turn == 0 ? 0.0 : 40.0) + (clockwise ? 30.0 : 0.0), oy = turn == 0 ? 0.0 : 20.0;
            const auto at = [&](double x, double y) { return KvGePoint3d(ox + c * x - s * y, oy + s * x + c * y, 0); };
            const auto place = [&](KvGePoint3d a, KvGePoint3d b, double bulge) {
                if (clockwise) std::swap(a, b), bulge = -bulge;
                auto* w = new QelDbWall;
                EXPECT_EQ(w->set(a, b, 0.3, 2.8, bulge), Korv::eOk);
                return add(w);
            };
            const KvDbObjectId straight = place(at(-5.15, -0.15), at(5.15, -0.15), 0);
            std::vector<KvDbObjectId> curved;
            for (int k = 0; k < 3; ++k) {
                const double a = stops[k] * M_PI / 180, b = stops[k + 1] * M_PI / 180;
                curved.push_back(place(at(5 * std::cos(a), 5 * std::sin(a)), at(5 * std::cos(b), 5 * std::sin(b)),
                                       std::tan((b - a) / 4)));
            }
            QzGeContourEng::setDirty(true);
            const QzGeContourEng engine(straight, true, false, false, false, true, KvDbObjectId());
            ASSERT_EQ(engine.isValid(), QzGeContourEng::kContourOk);
            QelGeProfile outline;
            ASSERT_EQ(engine.getExteriorContour(outline, ZevaGeSegment2d::desc()), QzGeContourEng::kContourOk);
            ASSERT_EQ(outline.numRings(), 1);
            const QelGeRing& ring = *outline.ringAt(0);
            EXPECT_NEAR(std::fabs(ring.area()), 44.751446, 1e-6);
            std::vector<double> along(3, 0.0);
            for (int i = 0; i < ring.numSegments(); ++i) {
                const auto* z = dynamic_cast<const ZevaGeSegment2d*>(ring.segmentAt(i));
                ASSERT_NE(z, nullptr);
                const auto k = std::find(curved.begin(), curved.end(), z->crtId()) - curved.begin();
                if (k < 3) {
                    EXPECT_TRUE(z->isArc()) << k;
                    along[static_cast<size_t>(k)] += z->length();
                }
            }
            EXPECT_NEAR(along[0], 4.494223, 1e-6);
            EXPECT_NEAR(along[1], 5.393067, 1e-6);
            EXPECT_NEAR(along[2], 6.291912, 1e-6);
            std::set<KvDbObjectId> walls(curved.begin(), curved.end());
            walls.insert(straight);
            EXPECT_EQ(creators(outline), walls);
        }
    QzGeContourEng::setDirty(true);
}

// Walls that overlap along the outline: the stretch two walls share is counted once, each wall is
// named for the length it covers alone and the shared stretch goes to one of them (the first); a
// wall that covers nothing alone is not named. The same along a line and along an arc. In a line:
// the 11 x 8 house of the test above with its south wall (x 0 to 11 on y 0.15) as two, 0 to 7 and
// 4 to 11, or with a second wall 3 to 6 lying in it; each south wall's length along the outline is
// its stretch of the south side and the end face it shows at the west or east side (0.3): partly,
// 7 + 0.3 (the share 4 to 7 to the first) and 4 + 0.3; lying in, 11 + 2 x 0.3 alone. Along an arc:
// the half-circle house above with its curved walls as two, 0 to 110 and 50 to 180 degrees, or one
// from 0 to 180 and a second from 60 to 100 lying in it (r 5.15 x the angle): partly, 110 and 70
// degrees = 9.887290 and 6.291912; lying in, 5.15 pi = 16.179202 alone. Curved walls overlapping
// partly on one circle made no outline at all before (each end lying in the other wall was cut as
// if it ran into a face of it), so the contour was the straight wall alone. The outline's area is
// the house's: 88 and 44.751446.
TEST_F(ContourEngineTest, OverlappingWallsAlongALineOrAnArcShareTheirStretchOnce) {
    const auto wallOf = [&](KvGePoint3d a, KvGePoint3d b, double bulge) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(a, b, 0.3, 2.8, bulge), Korv::eOk);
        return add(w);
    };
    struct Row {
        const char* name;
        bool arc;
        std::vector<std::array<double, 2>> spans; // x on the south side, or degrees on the arc
        std::vector<double> along;                // each span's wall along the outline
        double area;
    };
    const Row rows[] = {
        {"in a line, partly", false, {{0, 7}, {4, 11}}, {7.3, 4.3}, 88},
        {"in a line, one lying in the other", false, {{0, 11}, {3, 6}}, {11.6, 0}, 88},
        {"on an arc, partly", true, {{0, 110}, {50, 180}}, {9.887290, 6.291912}, 44.751446},
        {"on an arc, one lying in the other", true, {{0, 180}, {60, 100}}, {16.179202, 0}, 44.751446},
    };
    double ox = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ox += 40; // each house apart from the others in the one drawing
        const auto at = [&](double x, double y) { return KvGePoint3d(ox + x, y, 0); };
        std::vector<KvDbObjectId> spans;
        KvDbObjectId picked;
        if (row.arc) {
            picked = wallOf(at(-5.15, -0.15), at(5.15, -0.15), 0);
            for (const auto& span : row.spans) {
                const double a = span[0] * M_PI / 180, b = span[1] * M_PI / 180;
                spans.push_back(wallOf(at(5 * std::cos(a), 5 * std::sin(a)), at(5 * std::cos(b), 5 * std::sin(b)),
                                       std::tan((b - a) / 4)));
            }
        } else {
            for (const auto& span : row.spans) spans.push_back(wallOf(at(span[0], 0.15), at(span[1], 0.15), 0));
            picked = wallOf(at(10.85, 0.3), at(10.85, 7.7), 0);
            (void)wallOf(at(11, 7.85), at(0, 7.85), 0);
            (void)wallOf(at(0.15, 7.7), at(0.15, 0.3), 0);
        }
        QzGeContourEng::setDirty(true);
        const QzGeContourEng engine(picked, true, false, false, false, true, KvDbObjectId());
        ASSERT_EQ(engine.isValid(), QzGeContourEng::kContourOk);
        QelGeProfile outline;
        ASSERT_EQ(engine.getExteriorContour(outline, ZevaGeSegment2d::desc()), QzGeContourEng::kContourOk);
        ASSERT_EQ(outline.numRings(), 1);
        const QelGeRing& ring = *outline.ringAt(0);
        EXPECT_NEAR(std::fabs(ring.area()), row.area, 1e-6);
        std::vector<double> along(spans.size(), 0.0);
        for (int i = 0; i < ring.numSegments(); ++i) {
            const auto* z = dynamic_cast<const ZevaGeSegment2d*>(ring.segmentAt(i));
            ASSERT_NE(z, nullptr);
            const auto k = static_cast<size_t>(std::find(spans.begin(), spans.end(), z->crtId()) - spans.begin());
            if (k < spans.size()) along[k] += z->length();
        }
        for (size_t k = 0; k < spans.size(); ++k) EXPECT_NEAR(along[k], row.along[k], 1e-6) << k;
        EXPECT_EQ(creators(outline).count(spans[1]), row.along[1] > 0 ? 1u : 0u);
    }
    QzGeContourEng::setDirty(true);
}

// A curved wall with a shell lying on its outer face along the middle of its sweep: every wall
// is named for the stretch of the outline it covers, at every turn and far from the origin. The
// house: a curved wall about (65, 30) of centre-line radius 5, 0.3 thick, counter-clockwise from 0
// to 270 degrees; a straight wall (65, 25)-(69.85, 25) and one (70, 24.85)-(70, 30) closing the
// corner; the shell, centre-line radius 5.3 (faces 5.15 and 5.45), from 100 to 170 degrees. The
// outline runs along the curved wall's face r 5.15 from 0 to 100 and from 170 to 270 degrees,
// 5.15 x 200 deg = 17.976891; along the shell's face r 5.45 over 70 degrees and its two radial
// end faces, 5.45 x 70 deg + 2 x 0.3 = 7.258431; along y 24.85 from x 65 to 69.85, 4.85; and
// along the second straight wall's end face and x 70.15 from y 24.85 to 30, 0.3 + 5.15 = 5.45.
// With the runs merged, y 24.85 is one run from x 65 to 70.15 named after the first wall on it:
// 5.15 and 5.15.
// Turned, the union once named the curved wall's face from 170 to 270 degrees after the shell,
// since the shell's inner face lies on the same circle; turned 21 degrees, or 43 far out, it still
// did in both modes (8.988446 and 16.246877), the shell's last chords beside its corner crossing
// the wall's. With the corners written to 13 digits (a
// scene file), the shell lies a rounding off the curved wall's face: it was not found connected
// and was left out of the outline.
// Drawn a rounding off: the shell's circle about (65 + 0.8e-6 cos 135, 30 + 0.8e-6 sin 135) and
// its centre line at 5.3 + 0.5e-6, both within the 1e-6 the outlines are united at, while its
// inner corners lie 0.5e-6 + 0.8e-6 cos 35 = 1.155e-6 off the curved wall's face (no corner of
// either wall lies on the other's outline) and the bodies do not touch. The faces run along each
// other over 70 degrees: the shell is connected and united with the curved wall; before, it was
// left out (the outline 89.014668, the house without the shell), and the shell's face was chorded
// a grid step or two off the curved wall's and the two did not unite. The shell's outer face lies
// outside the drawn one by 0.5e-6 + 0.8e-6 cos(t - 135) over t from 100 to 170 degrees: its
// length grows by 0.5e-6 x 70 deg = 6e-7, the outline's area by 5.45 x (0.5e-6 x 1.221730 +
// 0.8e-6 x 2 sin 35) = 8.3e-6 (90.957220 -> 90.957228), and the steps of 1.155e-6 where the
// shell's end faces leave the curved wall's face go to one of the two: lengths within 3e-6. The
// curved wall's face from 170 to 270 degrees starts at the shell's corner, 1.155e-6 off its
// circle, and its arc may run up to 1.3e-6 outside the face: 5.15 x 100 deg x 1.3e-6 = 1.2e-5 on
// the area. That face is the curved wall's in both modes: with the runs merged it was once named
// after the shell (8.988446 and 16.246880), whose inner face ends at that corner and whose last
// chords cross the wall's beside it.
TEST_F(ContourEngineTest, AShellOnACurvedWallsFaceNamesEachWallForItsStretchAtEveryTurn) {
    struct Row {
        double turn, dx, dy;
        bool written; // the corners rounded to 13 digits, as a scene file gives them
        bool off;     // the shell drawn a rounding off the curved wall's circle
    };
    const Row rows[] = {{0, 0, 0, false, false},
                        {21, 0, 0, false, false},
                        {35, 3500, -1200, false, false},
                        {43, 3500000, 5800000, false, false},
                        {90, 0, 0, false, false},
                        {217, 0, 0, false, false},
                        {35, 3500000, 5800000, false, false},
                        {35, 3500, -1200, true, false},
                        {217, 0, 0, true, false},
                        {0, 0, 0, false, true},
                        {35, 3500, -1200, false, true},
                        {217, 0, 0, true, true},
                        {0, 3500000, 5800000, false, true},
                        {35, 3500000, 5800000, false, true},
                        {217, 3500000, 5800000, false, true}};
    const double asUnited[] = {4.85, 5.45, 17.976891, 7.258431}, merged[] = {5.15, 5.15, 17.976891, 7.258431};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.turn << " deg at (" << row.dx << ", " << row.dy << ")"
                                        << (row.written ? ", written to 13 digits" : "")
                                        << (row.off ? ", the shell a rounding off" : ""));
        db.reset(new KvDbDatabase(true, true));
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        const double c = std::cos(row.turn * M_PI / 180), s = std::sin(row.turn * M_PI / 180);
        const auto at = [&](double x, double y) {
            const auto digits = [&](double v) {
                char text[32];
                (void)std::snprintf(text, sizeof text, "%.13g", v);
                return row.written ? std::strtod(text, nullptr) : v;
            };
            return KvGePoint3d(digits(row.dx + c * x - s * y), digits(row.dy + s * x + c * y), 0);
        };
        const auto onCircle = [&](double r, double deg, double shift = 0) {
            const double x = shift * std::cos(135 * M_PI / 180), y = shift * std::sin(135 * M_PI / 180);
            return at(65 + x + r * std::cos(deg * M_PI / 180), 30 + y + r * std::sin(deg * M_PI / 180));
        };
        const auto wallOf = [&](KvGePoint3d a, KvGePoint3d b, double bulge) {
            auto* w = new QelDbWall;
            EXPECT_EQ(w->set(a, b, 0.3, 2.8, bulge), Korv::eOk);
            return add(w);
        };
        const double r = row.off ? 5.3 + 0.5e-6 : 5.3, shift = row.off ? 0.8e-6 : 0;
        const KvDbObjectId walls[] = {
            wallOf(at(65, 25), at(69.85, 25), 0), wallOf(at(70, 24.85), at(70, 30), 0),
            wallOf(onCircle(5, 0), onCircle(5, 270), std::tan(270 * M_PI / 180 / 4)),
            wallOf(onCircle(r, 100, shift), onCircle(r, 170, shift), std::tan(70 * M_PI / 180 / 4))};
        for (const bool cleanup : {true, false}) {
            SCOPED_TRACE(cleanup ? "runs merged" : "runs as united");
            QzGeContourEng::setDirty(true);
            const QzGeContourEng engine(walls[0], true, cleanup, false, false, true, KvDbObjectId());
            ASSERT_EQ(engine.isValid(), QzGeContourEng::kContourOk);
            QelGeProfile outline;
            ASSERT_EQ(engine.getExteriorContour(outline, ZevaGeSegment2d::desc()), QzGeContourEng::kContourOk);
            ASSERT_EQ(outline.numRings(), 1);
            double got[4] = {0, 0, 0, 0};
            for (int i = 0; i < outline.ringAt(0)->numSegments(); ++i) {
                const auto* z = dynamic_cast<const ZevaGeSegment2d*>(outline.ringAt(0)->segmentAt(i));
                ASSERT_NE(z, nullptr);
                const auto k = static_cast<size_t>(std::find(std::begin(walls), std::end(walls), z->crtId()) - walls);
                ASSERT_LT(k, 4u);
                got[k] += z->length();
            }
            const double* along = cleanup ? merged : asUnited;
            for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[k], along[k], row.off ? 3e-6 : 1e-6) << "wall " << k;
            EXPECT_EQ(creators(outline).size(), 4u);
            EXPECT_NEAR(std::fabs(outline.ringAt(0)->area()), row.off ? 90.957228 : 90.957220, row.off ? 1.2e-5 : 1e-6);
        }
    }
    QzGeContourEng::setDirty(true);
}

// A curved wall standing on a straight wall's face with its end faces a few 1e-7 above it, as a
// snap leaves them: the drawing takes a corner within its tolerance (1e-6) of a face as touching
// it, and so must the room and the outline. The house: a straight wall (-4, 0)-(4, 0), 0.3 thick
// (north face y 0.15), and a half circle of centre-line radius 3 about (0, 0.15 + d), 0.3 thick,
// counter-clockwise from 0 to 180 degrees: its end faces lie on y 0.15 + d from x 2.85 to 3.15 and
// from -3.15 to -2.85. Within the tolerance the room is the half disc inside r 2.85, down to the
// line through the curved wall's inner corners: pi x 2.85^2 / 2 = 12.758793; the face between them
// is the straight wall's, d off it. The exterior contour of the straight wall takes the curved wall
// in (its corners lie within the tolerance of the face) and runs round both: the straight wall
// 8 x 0.3 = 2.4, the half disc r 3.15, pi x 3.15^2 / 2 = 15.586229, and the strip the face is led
// up to the corners by, 6.3 d, with the slants from (4, 0.15) to (3.15, 0.15 + d) and its mirror,
// 0.85 d: 17.986229 + 7.15 d. At 2e-6 the walls are apart: no room is closed, and near the origin
// the contour is the straight wall alone, 2.4. Before, corners were led onto a face only within
// two grid steps (2.5e-7): from 3e-7 on the room stayed open, though the walls were found joined.
// At the origin and, turned 30 degrees, at (3,500,000, 5,800,000).
TEST_F(ContourEngineTest, ACurvedWallsEndFacesWithinTheToleranceOfAFaceCloseTheRoom) {
    struct Row {
        double d, turn, dx, dy;
    };
    const Row rows[] = {{3e-7, 0, 0, 0},
                        {5e-7, 0, 0, 0},
                        {9e-7, 0, 0, 0},
                        {2e-6, 0, 0, 0},
                        {3e-7, 30, 3500000, 5800000},
                        {5e-7, 30, 3500000, 5800000},
                        {9e-7, 30, 3500000, 5800000},
                        {2e-6, 30, 3500000, 5800000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "end faces " << row.d << " above the face, turned " << row.turn << " at ("
                                        << row.dx << ", " << row.dy << ")");
        db.reset(new KvDbDatabase(true, true));
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        const double c = std::cos(row.turn * M_PI / 180), s = std::sin(row.turn * M_PI / 180);
        const auto at = [&](double x, double y) {
            return KvGePoint3d(row.dx + c * x - s * y, row.dy + s * x + c * y, 0);
        };
        const auto wallOf = [&](KvGePoint3d a, KvGePoint3d b, double bulge) {
            auto* w = new QelDbWall;
            EXPECT_EQ(w->set(a, b, 0.3, 2.8, bulge), Korv::eOk);
            return add(w);
        };
        KvArray<KvDbObjectId> ids;
        ids.append(wallOf(at(-4, 0), at(4, 0), 0));
        ids.append(wallOf(at(3, 0.15 + row.d), at(-3, 0.15 + row.d), 1.0));
        const bool within = row.d <= 1e-6;
        const KvGePoint3d in = at(0, 1.5);
        QelGeProfile room;
        const QzGeContourEng::Error e = roomAt(ids, in.x, in.y, room);
        if (within) {
            EXPECT_EQ(e, QzGeContourEng::kContourOk);
            EXPECT_EQ(room.numRings(), 1);
            if (room.numRings() == 1) {
                EXPECT_NEAR(std::fabs(room.ringAt(0)->area()), M_PI * 2.85 * 2.85 / 2, 1e-6);
                EXPECT_EQ(creators(room), std::set<KvDbObjectId>({ids[0], ids[1]}));
            }
        } else {
            EXPECT_EQ(e, QzGeContourEng::kNoContour);
        }
        QzGeContourEng::setDirty(true);
        const QzGeContourEng engine(ids[0], true, true, false, false, true, KvDbObjectId());
        ASSERT_EQ(engine.isValid(), QzGeContourEng::kContourOk);
        QelGeProfile outline;
        ASSERT_EQ(engine.getExteriorContour(outline, ZevaGeSegment2d::desc()), QzGeContourEng::kContourOk);
        ASSERT_EQ(outline.numRings(), 1);
        // Far out the modeler finds the bodies of walls 2e-6 apart touching, so the pick takes the
        // curved wall in though the outlines are not united: that row's contour is not asserted.
        if (within || row.dx == 0) {
            EXPECT_NEAR(std::fabs(outline.ringAt(0)->area()),
                        within ? 2.4 + M_PI * 3.15 * 3.15 / 2 + 7.15 * row.d : 2.4, 1e-7);
        }
    }
    QzGeContourEng::setDirty(true);
}

// A room whose south side runs along two walls in one line (0 -> 2, 2 -> 4 on y 0, walls 0.3
// thick): its ring is 3.7 x 2.7 (area 9.99, perimeter 12.8) and names all five walls; the south
// side is two segments, x 0.15 .. 2 and 2 .. 3.85, one a wall. Turned 35 degrees about the
// origin and moved to (40, 20): the same.
TEST_F(ContourEngineTest, ARoomRingNamesEveryWallOfAStraightRun) {
    for (const double turn : {0.0, 35.0}) {
        SCOPED_TRACE(turn);
        const double c = std::cos(turn * M_PI / 180), s = std::sin(turn * M_PI / 180);
        const double ox = turn == 0 ? 0.0 : 40.0, oy = turn == 0 ? 0.0 : 20.0;
        const auto at = [&](double x, double y) { return std::make_pair(ox + c * x - s * y, oy + s * x + c * y); };
        KvArray<KvDbObjectId> ids;
        std::set<KvDbObjectId> walls;
        const double corners[][2] = {{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}};
        for (int i = 0; i < 5; ++i) {
            const auto a = at(corners[i][0], corners[i][1]), b = at(corners[(i + 1) % 5][0], corners[(i + 1) % 5][1]);
            ids.append(wall(a.first, a.second, b.first, b.second, 0.3, 0.0, 2.5));
            walls.insert(ids.last());
        }
        const auto in = at(2, 1.5);
        QelGeProfile room;
        ASSERT_EQ(roomAt(ids, in.first, in.second, room), QzGeContourEng::kContourOk);
        ASSERT_EQ(room.numRings(), 1);
        EXPECT_NEAR(std::fabs(room.ringAt(0)->area()), 3.7 * 2.7, 1e-9);
        EXPECT_NEAR(perimeter(*room.ringAt(0)), 12.8, 1e-9);
        EXPECT_EQ(room.ringAt(0)->numSegments(), 5);
        EXPECT_EQ(creators(room), walls);
    }
    QzGeContourEng::setDirty(true);
}

TEST_F(ContourEngineTest, PicksAnswerTheRingOfTheWholeResult) {
    KvArray<KvDbObjectId> ids = box(4.74, 3.44); // room A
    ids.append(wall(4.74, 0, 9.48, 0));          // room B east of A,
    ids.append(wall(9.48, 0, 9.48, 3.44));       // sharing A's east wall
    ids.append(wall(9.48, 3.44, 4.74, 3.44));
    for (const KvDbObjectId& id : {wall(9.72, 3.68, 12.72, 3.68), wall(12.72, 3.68, 12.72, 6.68),
                                   wall(12.72, 6.68, 9.72, 6.68), wall(9.72, 6.68, 9.72, 3.68)})
        ids.append(id); // room C touching B's corner
    auto* north = new QelDbWall;
    ASSERT_EQ(north->set(KvGePoint3d(20, 0, 0), KvGePoint3d(14, 0, 0), 0.24, 2.5, 1.0), Korv::eOk);
    auto* south = new QelDbWall;
    ASSERT_EQ(south->set(KvGePoint3d(14, 0, 0), KvGePoint3d(20, 0, 0), 0.24, 2.5, 1.0), Korv::eOk);
    ids.append(add(north)); // round room D
    ids.append(add(south));
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set(KvGePoint3d(7, 1.7, 0), KvGePoint3d(7, 1.7, 2.5), QelsDbMember::kColumn), Korv::eOk);
    ASSERT_EQ(column->setSection(0.3, 0.3), Korv::eOk);
    ids.append(add(column)); // in room B

    QzGeContourEng::setDirty(true);
    QzGeContourEng eng(ids, false, true, true, false, false, false, true);
    ASSERT_EQ(eng.isValid(), QzGeContourEng::kContourOk);
    // `solid`: the point lies in an object's solid area, so no room answers; elsewhere
    // the whole result's smallest ring holding the point (none far away; the outline
    // of A and B for a point on a room ring's edge, as that ring does not hold it).
    struct Pick {
        const char* name;
        double x, y;
        bool solid;
    };
    const Pick picks[] = {
        {"room A", 2.37, 1.72, false},
        {"room B beside the column", 5.5, 1.0, false},
        {"in the column", 7.0, 1.7, true},
        {"room C", 11.2, 5.2, false},
        {"round room D", 17.0, 0.3, false},
        {"in the shared wall", 4.74, 1.72, true},
        {"on the inner face of A's west wall", 0.12, 1.72, false},
        {"between B and C, outside every room", 9.6, 3.56, false},
        {"far away", 100, 100, false},
    };
    for (const Pick& k : picks) {
        QelGeProfile out;
        const QzGeContourEng::Error e =
            eng.getInsideRoomContour(out, KvGePoint3d(k.x, k.y, 0), ZevaGeSegment2d::desc());
        const int want = k.solid ? -1 : expectedRoomRing(KvGePoint2d(k.x, k.y));
        if (want < 0) {
            EXPECT_EQ(e, QzGeContourEng::kNoContour) << k.name;
            continue;
        }
        ASSERT_EQ(e, QzGeContourEng::kContourOk) << k.name;
        ASSERT_EQ(out.numRings(), 1) << k.name;
        EXPECT_TRUE(sameRing(*out.ringAt(0), *QzGeContourEng::contoursProfileForRoom()->ringAt(want))) << k.name;
    }
    EXPECT_LT(expectedRoomRing(KvGePoint2d(100, 100)), 0);
    EXPECT_GE(expectedRoomRing(KvGePoint2d(0.12, 1.72)), 0);
    QelGeProfile b;
    ASSERT_EQ(eng.getInsideRoomContour(b, KvGePoint3d(5.5, 1.0, 0), ZevaGeSegment2d::desc()),
              QzGeContourEng::kContourOk);
    EXPECT_NEAR(std::fabs(b.ringAt(0)->area()), 4.50 * 3.20, 1e-9) << "the column stands apart from the room ring";

    // Room A alone, then the same room moved: as many rings in both runs, and the second
    // run's picks are never answered from the first run's rings.
    KvArray<KvDbObjectId> roomA;
    for (int i = 0; i < 4; ++i) roomA.append(ids[i]);
    QzGeContourEng::setDirty(true);
    QzGeContourEng alone(roomA, false, true, true, false, false, false, true);
    QelGeProfile first;
    ASSERT_EQ(alone.getInsideRoomContour(first, KvGePoint3d(2.37, 1.72, 0), ZevaGeSegment2d::desc()),
              QzGeContourEng::kContourOk);
    const int rings = QzGeContourEng::contoursProfileForRoom()->numRings();
    const KvArray<KvDbObjectId> moved = [&] {
        KvArray<KvDbObjectId> out;
        out.append(wall(30, 0, 34.74, 0));
        out.append(wall(34.74, 0, 34.74, 3.44));
        out.append(wall(34.74, 3.44, 30, 3.44));
        out.append(wall(30, 3.44, 30, 0));
        return out;
    }();
    QzGeContourEng::setDirty(true);
    QzGeContourEng next(moved, false, true, true, false, false, false, true);
    ASSERT_EQ(QzGeContourEng::contoursProfileForRoom()->numRings(), rings);
    QelGeProfile out;
    EXPECT_EQ(next.getInsideRoomContour(out, KvGePoint3d(2.37, 1.72, 0), ZevaGeSegment2d::desc()),
              QzGeContourEng::kNoContour);
    ASSERT_EQ(next.getInsideRoomContour(out, KvGePoint3d(32.37, 1.72, 0), ZevaGeSegment2d::desc()),
              QzGeContourEng::kContourOk);
    EXPECT_NEAR(std::fabs(out.ringAt(0)->area()), 14.40, 1e-9);
}

namespace {
// Every ring of a profile as text: its segments in order, exact ends, arcs marked, and
// the object each segment names.
std::multiset<std::string> ringTexts(const QelGeProfile& p) {
    std::multiset<std::string> out;
    for (int r = 0; r < p.numRings(); ++r) {
        std::string text;
        for (int i = 0; i < p.ringAt(r)->numSegments(); ++i) {
            const QelGeSegment2d* s = p.ringAt(r)->segmentAt(i);
            auto* z = dynamic_cast<const ZevaGeSegment2d*>(s);
            char b[160];
            std::snprintf(b, sizeof b, "(%.17g,%.17g)-(%.17g,%.17g)#%llu%s ", s->startPoint().x, s->startPoint().y,
                          s->endPoint().x, s->endPoint().y,
                          z ? static_cast<unsigned long long>(z->crtId().handle()) : 0ull, s->arc() ? "a" : "");
            text += b;
        }
        out.insert(text);
    }
    return out;
}
} // namespace

// The room result of plans of many objects against uniting the outlines one after the
// other with everything before (in identifier order), as the result is defined: the same
// rings, each with the same start, segments and objects. Disjoint rooms as a pick plan
// lays them out, rooms sharing walls made in a mixed order, arc walls, columns in rooms,
// and virtual boundaries.
TEST_F(ContourEngineTest, RoomResultEqualsUnitingOneAfterTheOther) {
    struct Plan {
        const char* name;
        int rows, cols;
        bool apart, mixed, arcs, columns, boundaries;
        int missing = 0; ///< rooms apart left out of the last row
    };
    const Plan plans[] = {
        {"ten rooms apart, the last row part full", 3, 4, true, false, false, false, false, 2},
        {"twelve rooms apart", 3, 4, true, false, false, false, false},
        {"rooms apart made in a mixed order", 5, 2, true, true, false, false, false},
        {"rooms sharing walls", 3, 3, false, false, false, false, false},
        {"rooms sharing walls made in a mixed order", 2, 4, false, true, false, false, false},
        {"arc walls on two sides", 2, 2, false, false, true, false, false},
        {"a column in every room", 2, 3, false, false, false, true, false},
        {"virtual boundaries splitting rooms", 2, 2, false, true, false, false, true},
    };
    for (const Plan& plan : plans) {
        SCOPED_TRACE(plan.name);
        db.reset(new KvDbDatabase(true, true));
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        struct Item {
            double x0, y0, x1, y1, bulge;
            int kind; // 0 wall, 1 boundary, 2 column
        };
        std::vector<Item> items;
        const int R = plan.rows, C = plan.cols;
        if (plan.apart) {
            const int n = R * C - plan.missing;
            for (int k = 0; k < n; ++k) {
                const double x = (k % C) * 4.5, y = (k / C) * 3.5;
                items.push_back({x, y, x + 4, y, 0, 0});
                items.push_back({x + 4, y, x + 4, y + 3, 0, 0});
                items.push_back({x + 4, y + 3, x, y + 3, 0, 0});
                items.push_back({x, y + 3, x, y, 0, 0});
            }
        } else {
            for (int r = 0; r <= R; ++r)
                for (int c = 0; c < C; ++c) items.push_back({c * 4.0, r * 3.0, c * 4.0 + 4, r * 3.0, 0, 0});
            for (int c = 0; c <= C; ++c)
                for (int r = 0; r < R; ++r) items.push_back({c * 4.0, r * 3.0, c * 4.0, r * 3.0 + 3, 0, 0});
        }
        if (plan.arcs) {
            items.push_back({0, 0, C * 4.0, 0, 0.3, 0});
            items.push_back({C * 4.0, R * 3.0, 0, R * 3.0, -0.2, 0});
        }
        for (int k = 0; k < R * C; ++k) {
            const double x = (k % C) * 4.0, y = (k / C) * 3.0;
            if (plan.columns) items.push_back({x + 2, y + 1.5, 0, 0, 0, 2});
            if (plan.boundaries) items.push_back({x + 1, y, x + 1, y + 3, 0, 1});
        }
        if (plan.mixed) {
            std::mt19937 rng(9);
            std::shuffle(items.begin(), items.end(), rng);
        }
        KvArray<KvDbObjectId> ids;
        for (const Item& it : items) {
            if (it.kind == 1) {
                ids.append(add(new ZevaDbVB(KvGePoint3d(it.x0, it.y0, 0), KvGePoint3d(it.x1, it.y1, 0))));
            } else if (it.kind == 2) {
                auto* m = new QelsDbMember;
                ASSERT_EQ(m->set(KvGePoint3d(it.x0, it.y0, 0), KvGePoint3d(it.x0, it.y0, 2.5), QelsDbMember::kColumn),
                          Korv::eOk);
                ASSERT_EQ(m->setSection(0.3, 0.3), Korv::eOk);
                ids.append(add(m));
            } else {
                auto* w = new QelDbWall;
                ASSERT_EQ(w->set(KvGePoint3d(it.x0, it.y0, 0), KvGePoint3d(it.x1, it.y1, 0), 0.24, 2.5, it.bulge),
                          Korv::eOk);
                ids.append(add(w));
            }
        }
        QzGeContourEng::setDirty(true);
        QzGeContourEng eng(ids, false, true, true, false, false, false, true);
        ASSERT_EQ(eng.isValid(), QzGeContourEng::kContourOk);

        // One after the other, in identifier order, with the whole result each time.
        std::set<KvDbObjectId> order;
        for (int i = 0; i < ids.length(); ++i) order.insert(ids[i]);
        const QelGeTol tol(0.000001, 0.000001, db.get());
        const KvGeTol fine(1e-10, 1e-10);
        QelGeProfile expected;
        for (const KvDbObjectId& id : order) {
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
            QelGeProfile p;
            bool strip = false;
            if (auto* w = QelDbWall::cast(e)) {
                EXPECT_EQ(QzGeContourEng::getWallBaseContour(w, p, false), QzGeContourEng::kContourOk);
            } else if (auto* m = QelsDbMember::cast(e)) {
                EXPECT_EQ(eng.getColumnContour(m, p), QzGeContourEng::kContourOk);
            } else {
                strip = true;
                EXPECT_EQ(eng.getBoundaryContour(static_cast<ZevaDbVB*>(e), p), QzGeContourEng::kContourOk);
            }
            e->close();
            if (expected.numRings() == 0) {
                expected = p;
                continue;
            }
            std::unique_ptr<QelGeProfile> u(expected.unite(p, tol));
            KvGePoint2d c;
            if (u && strip && p.centerPoint(c) && u->pointLocation(c) == QelGeProfile::kInside) u.reset();
            if (!u) u.reset(expected.unite(p, fine));
            ASSERT_TRUE(u);
            expected = *u;
        }
        expected.cleanUp();
        QzDbGeometryUtils::killZeroLengthSegments(expected, 0.0001);
        // The room result then splits each straight run where the object changes along it:
        // merged again, its runs are the union's.
        QelGeProfile merged(*QzGeContourEng::contoursProfileForRoom());
        merged.mergeCollinear();
        expected.mergeCollinear();
        EXPECT_EQ(ringTexts(merged), ringTexts(expected));
    }
}
