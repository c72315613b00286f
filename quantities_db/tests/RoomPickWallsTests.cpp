// A room picked by a point names the walls along its own sides: on a storey of rooms
// sharing their walls, drawn line by line, the union of the walls may carry one wall's
// name along a whole line of walls or lose a piece's name, and the room would then list a
// wall further along the line (or none) instead of its own. Its ring is the one the
// search among every bounding object gives there.
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "RoomCalcTestUtil.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"

struct RoomPickWallsTest : RoomCalcTest {
    /// Every bounding object of the storey, as the search among all takes them.
    KvArray<KvDbObjectId> bounding() const {
        KvArray<KvDbObjectId> all = objectsOf(QelDbWall::desc());
        all.append(objectsOf(QelDbCurtainWallLayout::desc()));
        return all;
    }

    /// Picks a room at the point and checks its ring against the one the search among
    /// every object gives there, corner for corner and from the same start. The room's
    /// bounding walls, and the walls its pieces name, must be those given, also after the
    /// room is recalculated; returns its area.
    double expectRoom(const KvGePoint2d& at, const std::set<KvDbObjectId>& walls) {
        QelGeProfile expected;
        EXPECT_EQ(roomAt(bounding(), at.x, at.y, expected), QzGeContourEng::kContourOk);
        if (expected.numRings() == 0) return -1;
        expected.ringAt(0)->setOrientation(true);

        QzGeContourEng::setDirty(true);
        JnDbAreaRoomData data;
        ZevaDbAreaRoom* room = nullptr;
        EXPECT_EQ(JnDbAreaRoomManager::instance().createAreaRoom(data, room, KvGePoint3d(at.x, at.y, 0), KvDbObjectId(),
                                                                 false),
                  Korv::eOk);
        if (room == nullptr) return -1;
        EXPECT_EQ(room->profile().numRings(), 1);
        const QelGeRing* got = room->profile().ringAt(0);
        const QelGeRing* want = expected.ringAt(0);
        EXPECT_EQ(got->numSegments(), want->numSegments());
        for (int i = 0; i < std::min(got->numSegments(), want->numSegments()); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got->segmentAt(i)->startPoint().x, want->segmentAt(i)->startPoint().x);
            EXPECT_EQ(got->segmentAt(i)->startPoint().y, want->segmentAt(i)->startPoint().y);
            EXPECT_EQ(got->segmentAt(i)->bulge(), want->segmentAt(i)->bulge());
        }
        KvArray<KvDbObjectId> listed;
        room->getRoomWalls(listed);
        std::set<KvDbObjectId> named;
        for (int i = 0; i < listed.length(); ++i) named.insert(listed[i]);
        EXPECT_EQ(named, walls);
        std::set<KvDbObjectId> bySegments = creators(*got);
        EXPECT_EQ(bySegments, walls);
        const double area = std::fabs(got->area());
        // Recalculated, the room keeps its outline and names the same walls.
        const KvDbObjectId id = add(room);
        ZevaDbAreaRoom* again = nullptr;
        EXPECT_EQ(ZevaDbAreaRoom::open(again, id, KvDb::kForWrite), Korv::eOk);
        if (again == nullptr) return -1;
        EXPECT_EQ(again->updateDirtyAreaRoom(false, false, false), Korv::eOk);
        EXPECT_NEAR(std::fabs(again->profile().ringAt(0)->area()), area, 1e-9);
        listed.setLogicalLength(0);
        again->getRoomWalls(listed);
        again->close();
        named.clear();
        for (int i = 0; i < listed.length(); ++i) named.insert(listed[i]);
        EXPECT_EQ(named, walls) << "after the recalculation";
        return area;
    }

    /// A room's own axes placed on the storey: its origin at (x, y), turned by `degrees`.
    struct Place {
        double x, y, degrees;
        KvGePoint3d at(double u, double v) const {
            const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
            return KvGePoint3d(x + c * u - s * v, y + s * u + c * v, 0);
        }
    };
    /// A wall 0.3 thick and 2.5 high between two points of the place.
    KvDbObjectId wallAt(const Place& place, double x0, double y0, double x1, double y1) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(place.at(x0, y0), place.at(x1, y1), 0.3, 2.5), Korv::eOk);
        return add(w);
    }
    /// A curtain wall 3.0 high with members 0.05 wide between two points of the place.
    KvDbObjectId curtainWallAt(const Place& place, double x0, double y0, double x1, double y1, double depth) {
        auto* cw = new QelDbCurtainWallLayout;
        EXPECT_EQ(cw->setBaseline(place.at(x0, y0), place.at(x1, y1)), Korv::eOk);
        EXPECT_EQ(cw->setDepth(depth), Korv::eOk);
        EXPECT_EQ(cw->setHeight(3.0), Korv::eOk);
        EXPECT_EQ(cw->setFrameWidth(0.05), Korv::eOk);
        return add(cw);
    }
    /// No piece of the outline round the storey's objects (the one the last room was cut from)
    /// belongs to no object.
    void expectEveryPieceHasAnObject() {
        ASSERT_NE(QzGeContourEng::contoursProfile(), nullptr);
        EXPECT_EQ(creators(*QzGeContourEng::contoursProfile()).count(KvDbObjectId()), 0u) << "a piece of no object";
    }
};

TEST_F(RoomPickWallsTest, SampleHouseRoomNamesItsOuterWalls) {
    buildHouse();
    // As the house's take-off has it: one room inside the outer walls (0.3) on the 10 x 8
    // centre-line rectangle, (10 - 0.3) x (8 - 0.3), bounded by the four outer walls; the
    // picks on either side of the inner wall and near a corner find it.
    const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
    ASSERT_EQ(walls.length(), 4);
    const std::set<KvDbObjectId> outer{walls[0], walls[1], walls[2], walls[3]};
    for (const KvGePoint2d& at : {KvGePoint2d(3, 4), KvGePoint2d(8, 4), KvGePoint2d(9.8, 0.2)}) {
        SCOPED_TRACE(at.x);
        EXPECT_NEAR(expectRoom(at, outer), 9.7 * 7.7, 1e-9);
    }
}

// A storey of 6 x 5 cells sharing walls of 0.2, drawn line by line (first every wall along
// x, row after row, then those along y), cells 3.0 / 4.5 / 3.5 / 5.0 / 4.0 / 3.2 wide and
// 3.0 / 4.2 / 2.6 / 3.6 / 4.8 high. Row 2 is one corridor across the storey (no walls along
// y inside it); cells (3, 0), (4, 0) and (4, 1) make an L (the wall between (3, 0) and
// (4, 0) and the one between (4, 0) and (4, 1) left out); the storey's last cell of row 4
// has a curved east wall. The table places the storey at the origin and turned 30 degrees
// off it, both in one drawing.
TEST_F(RoomPickWallsTest, ConnectedStoreyRoomsNameTheWallsAlongTheirSides) {
    const std::vector<double> widths{3.0, 4.5, 3.5, 5.0, 4.0, 3.2}, heights{3.0, 4.2, 2.6, 3.6, 4.8};
    const int cols = 6, rows = 5;
    std::vector<double> xs{0}, ys{0};
    for (double w : widths) xs.push_back(xs.back() + w);
    for (double h : heights) ys.push_back(ys.back() + h);
    const struct { double x, y, degrees; } places[] = {{0, 0, 0}, {1250.5, -340.25, 30}};
    // Both storeys stand in one drawing, far apart: a pick on one must not reach the other.
    struct Pick {
        KvGePoint2d at;
        double area; ///< -1: not derived
        std::set<KvDbObjectId> walls;
    };
    std::vector<Pick> picks;
    for (const auto& place : places) {
        const double c = std::cos(place.degrees * M_PI / 180), s = std::sin(place.degrees * M_PI / 180);
        auto at = [&](double x, double y) { return KvGePoint2d(place.x + c * x - s * y, place.y + s * x + c * y); };
        auto wallAt = [&](double x0, double y0, double x1, double y1, double bulge = 0.0) {
            const KvGePoint2d a = at(x0, y0), b = at(x1, y1);
            auto* w = new QelDbWall;
            EXPECT_EQ(w->set(KvGePoint3d(a.x, a.y, 0), KvGePoint3d(b.x, b.y, 0), 0.2, 2.5, bulge), Korv::eOk);
            return add(w);
        };
        // along[r][k]: the wall on line y = ys[r] over cell k; across[r][k]: on x = xs[k] over row r.
        std::vector<std::vector<KvDbObjectId>> along(rows + 1, std::vector<KvDbObjectId>(cols)),
            across(rows, std::vector<KvDbObjectId>(cols + 1));
        for (int r = 0; r <= rows; ++r)
            for (int k = 0; k < cols; ++k)
                if (!(r == 4 && k == 0)) along[r][k] = wallAt(xs[k], ys[r], xs[k + 1], ys[r]);
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k <= cols; ++k) {
                const bool inside = k > 0 && k < cols;
                if ((r == 2 && inside) || (r == 4 && k == 1)) continue;
                across[r][k] = wallAt(xs[k], ys[r], xs[k], ys[r + 1], r == 4 && k == cols ? -0.2 : 0.0);
            }
        // A cell's room is its centre-line size less half a wall width (0.1) on each side,
        // bounded by the cell's four walls.
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < cols; ++k) {
                if ((r == 2 && k > 0) || (r == 4 && k <= 1)) continue; // the room of a cell before
                Pick pick{at((xs[k] + xs[k + 1]) / 2, (ys[r] + ys[r + 1]) / 2),
                          (widths[k] - 0.2) * (heights[r] - 0.2),
                          {along[r][k], along[r + 1][k], across[r][k], across[r][k + 1]}};
                // A side along several walls in line is one piece of the ring, named after
                // the wall at its middle.
                if (r == 2) {
                    // The corridor, 23.2 long, between the end walls; its long sides run over
                    // x 0.1 .. 23.1 along every wall of rows 2 and 3, each wall its own face.
                    pick.area = (23.2 - 0.2) * (2.6 - 0.2);
                    pick.walls = {across[2][0], across[2][cols]};
                    for (int c = 0; c < cols; ++c) pick.walls.insert({along[2][c], along[3][c]});
                }
                if (r == 3 && k == 0) {
                    // The L: x 0.1 .. 2.9 over y 9.9 .. 18.1, and x 2.9 .. 7.4 over y 13.5 .. 18.1.
                    // Its west side runs along the walls over rows 3 and 4, its north side along
                    // the walls over cells 0 and 1: each of them names its own face.
                    pick.area = 2.8 * 8.2 + 4.5 * 4.6;
                    pick.walls = {along[3][0], across[3][1], along[4][1],  across[4][2],
                                  along[5][0], along[5][1],  across[3][0], across[4][0]};
                }
                if (r == 4 && k == cols - 1) pick.area = -1; // the curved wall's cell
                picks.push_back(pick);
            }
    }
    for (size_t i = 0; i < picks.size(); ++i) {
        SCOPED_TRACE(i);
        const double area = expectRoom(picks[i].at, picks[i].walls);
        if (picks[i].area > 0) {
            EXPECT_NEAR(area, picks[i].area, 1e-6);
        }
    }
}

// A room turned 45 degrees with a short wall off its north side near the far corner,
// picked near the opposite corner: the short wall bounds the room too. Square 10 x 10 on the centre lines, walls 0.2,
// the short wall from (8, 10) to (8, 8) in the room's own axes; picked at (1, 1) near the opposite corner. Area: 9.8
// x 9.8 less the short wall's part in the room, 0.2 x (9.9 - 8): 96.04 - 0.38 = 95.66.
TEST_F(RoomPickWallsTest, ATurnedRoomTakesAWallNearItsFarCorner) {
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    auto at = [&](double x, double y) { return KvGePoint2d(c * x - s * y, s * x + c * y); };
    auto wallAt = [&](double x0, double y0, double x1, double y1) {
        const KvGePoint2d a = at(x0, y0), b = at(x1, y1);
        return wall(a.x, a.y, b.x, b.y, 0.2);
    };
    const std::set<KvDbObjectId> walls{wallAt(0, 0, 10, 0), wallAt(10, 0, 10, 10), wallAt(10, 10, 0, 10),
                                       wallAt(0, 10, 0, 0), wallAt(8, 10, 8, 8)};
    EXPECT_NEAR(expectRoom(at(1, 1), walls), 96.04 - 0.38, 1e-6);
}

// The picks of one room command keep the contour results between them (the engine left
// clean, as the room prompt leaves it): a wall drawn or erased between two picks is seen
// by the next one, and with nothing changed the next pick gives what a fresh search gives.
// Each case has a box 10 x 4 on the centre lines of its own (100 apart, one storey), walls
// 0.2, optionally split by a wall at x = 5: whole, the room is 9.8 x 3.8 = 37.24; split,
// either room is (5 - 0.2) x 3.8 = 18.24.
TEST_F(RoomPickWallsTest, AWallDrawnOrErasedBetweenPicksOfOneCommandIsSeen) {
    const struct {
        const char* what;
        bool splitBefore, splitAfter;
        double eastArea;
    } cases[] = {
        {"nothing changed", false, false, 37.24},
        {"a wall drawn", false, true, 18.24},
        {"a wall erased", true, false, 37.24},
    };
    double ox = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ox += 100;
        const double sides[][4] = {{0, 0, 10, 0}, {10, 0, 10, 4}, {10, 4, 0, 4}, {0, 4, 0, 0}};
        for (const auto& side : sides) (void)wall(ox + side[0], side[1], ox + side[2], side[3], 0.2);
        KvDbObjectId split = c.splitBefore ? wall(ox + 5, 0, ox + 5, 4, 0.2) : KvDbObjectId();
        auto pick = [ox](double x, bool first) {
            JnDbAreaRoomData data;
            ZevaDbAreaRoom* room = nullptr;
            EXPECT_EQ(JnDbAreaRoomManager::instance().createAreaRoom(data, room, KvGePoint3d(ox + x, 2, 0),
                                                                     KvDbObjectId(), first),
                      Korv::eOk);
            QzGeContourEng::setDirty(false);
            const double area = room != nullptr ? std::fabs(room->profile().ringAt(0)->area()) : -1;
            delete room;
            return area;
        };
        QzGeContourEng::setDirty(true);
        EXPECT_NEAR(pick(1, true), c.splitBefore ? 18.24 : 37.24, 1e-9);
        EXPECT_NEAR(pick(2, false), c.splitBefore ? 18.24 : 37.24, 1e-9) << "the same list again";
        if (c.splitAfter) split = wall(ox + 5, 0, ox + 5, 4, 0.2);
        if (c.splitBefore && !c.splitAfter) {
            QelDbWall* w = nullptr;
            ASSERT_EQ(kvdbOpenObject(w, split, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(w->erase(), Korv::eOk);
            w->close();
        }
        EXPECT_NEAR(pick(7.5, false), c.eastArea, 1e-9);
        EXPECT_NEAR(pick(8.5, false), c.eastArea, 1e-9) << "the same list again";
    }
    QzGeContourEng::setDirty(true);
}

// A room closed by a curtain wall whose ends meet the ends of two walls: the curtain wall's body
// goes round the corners' members, which lie on the walls' end faces outside the room. The room
// is bounded by the curtain wall's inner face as before, and every piece of its ring and of the
// outline round the storey belongs to a wall or the curtain wall: no piece of no object is left
// where a member lies on a wall's end face. Walls 0.3 thick, the curtain wall 0.10 deep on the
// north side at y = 4, at the origin and off it, turned 30 degrees far off it, drawn either way.
// Rectangle: walls on three sides of the centre-line rectangle 6 x 4, (6 - 0.3) x (4 - 0.15 -
// 0.05) = 5.7 x 3.8 = 21.66.
// Trapezoid: the side walls (0, 0)-(-1, 4) and (6, 0)-(7, 4) lean out, so the members are
// cut obliquely on the walls' end lines. A side's centre line x = 6 + y / 4 moved in by 0.15
// across it: x = 6 + y / 4 - 0.15 sqrt(17) / 4 = 6 + y / 4 - 0.1546165; the width at y is
// 6 + y / 2 - 0.309233, from the south wall's face y = 0.15 to the curtain wall's y = 3.95:
// 5.690767 x 3.8 + (3.95^2 - 0.15^2) / 4 = 21.624915 + 3.895 = 25.519915.
// A curtain wall as deep as the walls are thick, 0.30: the member's outer side runs on along the
// wall's outer face, one line in the outline round the storey; 5.7 x (4 - 0.15 - 0.15) = 21.09.
// Side walls running on 1.00 past the curtain wall, which then ends on their lengths: its band
// stops on their inner faces, so the room keeps the same corners and area (rectangle and trapezoid).
TEST_F(RoomPickWallsTest, ARoomClosedByACurtainWallAgainstWallEndsKeepsItsArea) {
    const struct {
        double x, y, degrees, lean, area;
        bool leftToRight;
        double depth, runOn;
    } places[] = {{0, 0, 0, 0, 21.66, false, 0.1, 0},
                  {0, 30, 0, 0, 21.66, true, 0.1, 0},
                  {-310.5, 125.25, 30, 0, 21.66, false, 0.1, 0},
                  {-290.5, 125.25, 30, 0, 21.66, true, 0.1, 0},
                  {100, 0, 0, 1, 25.519915, true, 0.1, 0},
                  {-250.5, 200, 30, 1, 25.519915, false, 0.1, 0},
                  {200, 0, 0, 0, 21.09, true, 0.3, 0},
                  {-150.5, 300, 30, 0, 21.09, false, 0.3, 0},
                  {400, 0, 0, 0, 21.66, true, 0.1, 1},
                  {-350.5, 400, 30, 0, 21.66, false, 0.1, 1},
                  {-450.5, 500, 30, 1, 25.519915, true, 0.1, 1}};
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place.x << ", " << place.y << " lean " << place.lean);
        const Place p{place.x, place.y, place.degrees};
        const double l = place.lean, top = 4 + place.runOn, lt = l * top / 4;
        const KvDbObjectId south = wallAt(p, 0, 0, 6, 0), east = wallAt(p, 6, 0, 6 + lt, top),
                           west = wallAt(p, -lt, top, 0, 0);
        const KvDbObjectId curtain = place.leftToRight ? curtainWallAt(p, -l, 4, 6 + l, 4, place.depth)
                                                       : curtainWallAt(p, 6 + l, 4, -l, 4, place.depth);
        const KvGePoint3d inside = p.at(3, 2);
        EXPECT_NEAR(expectRoom(KvGePoint2d(inside.x, inside.y), {south, east, west, curtain}), place.area, 1e-6);
        expectEveryPieceHasAnObject();
    }
}

// A triangular room with a sharp corner, 15 degrees, where a curtain wall leaves a wall's end: the
// curtain wall stops on the wall's inner face, and the room's sharp corner lies where its inner
// face crosses that face. Walls 0.3 thick, the curtain wall 0.10 deep: the wall (0, 0)-(6, 0), the
// wall (6, 0)-(6, 6 tan 15), the curtain wall from (0, 0) to the second wall's end, drawn either
// way, at the origin and turned 30 degrees off it. The curtain wall's inner face is the line
// y cos 15 - x sin 15 = -0.05, of slope tan 15; it crosses y = 0.15 at x0 = (0.15 cos 15 + 0.05) /
// sin 15 = 0.752993. The room is the right triangle from there to the face x = 5.85:
// (5.85 - x0)^2 tan 15 / 2 = 5.097007^2 x 0.267949 / 2 = 3.480591.
TEST_F(RoomPickWallsTest, ARoomWithASharpCornerWhereACurtainWallLeavesAWallKeepsItsArea) {
    const struct {
        double x, y, degrees;
        bool fromCorner;
    } places[] = {{0, 0, 0, true}, {0, 20, 0, false}, {-210.5, 125.25, 30, true}, {-190.5, 125.25, 30, false}};
    const double t = std::tan(15 * M_PI / 180);
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place.x << ", " << place.y);
        const Place p{place.x, place.y, place.degrees};
        const KvDbObjectId south = wallAt(p, 0, 0, 6, 0), east = wallAt(p, 6, 0, 6, 6 * t);
        const KvDbObjectId curtain =
            place.fromCorner ? curtainWallAt(p, 0, 0, 6, 6 * t, 0.1) : curtainWallAt(p, 6, 6 * t, 0, 0, 0.1);
        const KvGePoint3d inside = p.at(4, 0.6);
        EXPECT_NEAR(expectRoom(KvGePoint2d(inside.x, inside.y), {south, east, curtain}), 3.480591, 1e-6);
        expectEveryPieceHasAnObject();
    }
}

// A triangular room whose corner lies in an L of walls where a curtain wall ends: the curtain wall
// stops on the first wall faces its band meets, round the L's inner corner, and the room is
// bounded by its face as by a band ending square at the corner point. Walls 0.3 thick, the L
// (0, 0)-(6, 0) and (0, 0)-(0, 6) (the second outside the room), the wall (6, 0)-(6, 6), the curtain
// wall 0.10 deep from the L's corner to (6, 6), drawn either way, at the origin and turned 30
// degrees off it. Its face towards the room, y = x - 0.05 sqrt 2, crosses the face y = 0.15 at
// x0 = 0.15 + 0.05 sqrt 2 = 0.220711 and x = 5.85 at 5.85 - 0.05 sqrt 2: the right triangle with
// legs 5.85 - x0 = 5.629289, (5.85 - x0)^2 / 2 = 15.844449.
TEST_F(RoomPickWallsTest, ARoomWithACornerWhereACurtainWallEndsInAnLOfWallsKeepsItsArea) {
    const struct {
        double x, y, degrees;
        bool fromCorner;
    } places[] = {{0, 0, 0, true}, {0, 20, 0, false}, {-210.5, 125.25, 30, true}, {-190.5, 125.25, 30, false}};
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place.x << ", " << place.y);
        const Place p{place.x, place.y, place.degrees};
        const KvDbObjectId south = wallAt(p, 0, 0, 6, 0), east = wallAt(p, 6, 0, 6, 6);
        (void)wallAt(p, 0, 0, 0, 6);
        const KvDbObjectId curtain =
            place.fromCorner ? curtainWallAt(p, 0, 0, 6, 6, 0.1) : curtainWallAt(p, 6, 6, 0, 0, 0.1);
        const KvGePoint3d inside = p.at(4, 1);
        EXPECT_NEAR(expectRoom(KvGePoint2d(inside.x, inside.y), {south, east, curtain}), 15.844449, 1e-6);
        expectEveryPieceHasAnObject();
    }
}
