// Wall roof lines: the wall takes them as it takes floor lines, files them from its version 8,
// its body's top edge follows them (with a floor line too), and a roof gives a wall the line of
// its underside.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <vector>

#include "../src/QelArchInternal.h" // the plan cut the wall plan draws
#include "QelArchTestSupport.h"
#include "kvbase/strings.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelWallCutLine.h"
#include "qelarch/QelWallRoofLine.h"
#include "testkit/TapeFiler.h"

namespace {
const double kTan30 = std::tan(M_PI / 6.0);

// A cut line of the kind through the points (distance from the wall's start, height).
QelWallCutLine* lineThrough(QelWallCutLine::Kind kind, double base, double length,
                            const std::vector<std::pair<double, double>>& points) {
    auto* line = new QelWallCutLine(kind);
    EXPECT_EQ(line->initialize(base, length), Korv::eOk);
    for (size_t i = 0; i < points.size(); ++i) {
        const QelWallCutLineVertex v{points[i].first, QelWallCutLine::kFromStart, points[i].second,
                                     QelWallCutLine::kFromBaseLine};
        EXPECT_EQ(i < 2 ? line->setVertex(static_cast<int>(i), v) : line->insertVertexAt(static_cast<int>(i), v),
                  Korv::eOk);
    }
    return line;
}

std::vector<std::pair<double, double>> pointsOf(const QelWallCutLine& line) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < line.numEvaluatedPoints(); ++i) {
        double d = 0, h = 0;
        EXPECT_EQ(line.evaluatedPoint(i, d, h), Korv::eOk);
        points.emplace_back(d, h);
    }
    return points;
}

// The gable house's roof: plate 2.00 over -0.15..10.15 x -0.15..8.15, the south and north
// edges at the slope, the east and west edges gables.
std::unique_ptr<QelDbRoof> gableRoof(double slopeDegrees) {
    auto roof = std::make_unique<QelDbRoof>();
    QelRoofEdge sloped, gable;
    sloped.slope = slopeDegrees * M_PI / 180.0;
    gable.gable = true;
    EXPECT_EQ(
        roof->set({{-0.15, -0.15}, {10.15, -0.15}, {10.15, 8.15}, {-0.15, 8.15}}, {sloped, gable, sloped, gable}, 2.0),
        Korv::eOk);
    return roof;
}
} // namespace

TEST(QelWallRoofLine, AWallTakesAValidRoofLineOnlyAndFilesItFromVersion8) {
    QelDbWall wall;
    ASSERT_EQ(wall.set(KvGePoint3d(0, 0, 0), KvGePoint3d(8, 0, 0), 0.3, 4.4), Korv::eOk);
    std::unique_ptr<QelWallCutLine> floor(lineThrough(QelWallCutLine::kFloorLine, 4.4, 8.0, {{0, 0}, {8, 0}}));
    EXPECT_EQ(wall.setRoofLine(floor.get()), Korv::eBadInput) << "a floor line";
    std::unique_ptr<QelWallCutLine> off(lineThrough(QelWallCutLine::kRoofLine, 4.4, 8.0, {{0, 2}, {8.5, 2}}));
    EXPECT_EQ(wall.setRoofLine(off.get()), Korv::eBadInput) << "a vertex beyond the end";
    std::unique_ptr<QelWallCutLine> one(new QelWallCutLine(QelWallCutLine::kRoofLine));
    EXPECT_EQ(wall.setRoofLine(one.get()), Korv::eBadInput) << "no vertices";
    ASSERT_EQ(wall.setRoofLine(lineThrough(QelWallCutLine::kRoofLine, 4.4, 8.0, {{0, 2.0}, {8, 2.0}, {4, 4.3}})),
              Korv::eOk);

    testkit::TapeFiler filer(KvDb::kFileFiler);
    ASSERT_EQ(wall.dwgOutFields(&filer), Korv::eOk);
    const testkit::TapeFiler::Tape written = filer.tape;
    QelDbWall read;
    ASSERT_EQ(read.dwgInFields(&filer), Korv::eOk);
    EXPECT_TRUE(filer.tape.empty());
    ASSERT_NE(read.roofLine(), nullptr);
    EXPECT_EQ(read.roofLine()->kind(), QelWallCutLine::kRoofLine);
    EXPECT_EQ(pointsOf(*read.roofLine()), (std::vector<std::pair<double, double>>{{0, 2.0}, {8, 2.0}, {4, 4.3}}));
    EXPECT_EQ(read.floorLine(), nullptr);

    // The same wall as version 7 filed it: no roof line after the body parts (the line's flag,
    // base height, length, count and three vertices of four items each).
    filer.tape = written;
    auto version = std::find_if(filer.tape.begin(), filer.tape.end(), [](const std::any& item) {
        return item.type() == typeid(Korv::Int16) && std::any_cast<Korv::Int16>(item) == 8;
    });
    ASSERT_NE(version, filer.tape.end());
    *version = Korv::Int16(7);
    for (int i = 0; i < 4 + 3 * 4; ++i) filer.tape.pop_back();
    QelDbWall older;
    ASSERT_EQ(older.setRoofLine(lineThrough(QelWallCutLine::kRoofLine, 4.4, 8.0, {{0, 1}, {8, 1}})), Korv::eOk);
    ASSERT_EQ(older.dwgInFields(&filer), Korv::eOk);
    EXPECT_TRUE(filer.tape.empty());
    EXPECT_EQ(older.roofLine(), nullptr) << "an older wall has none, whatever the object held before";
    Volumod::Body body;
    ASSERT_EQ(older.bodyLocal(body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 8.0 * 0.3 * 4.4, 1e-9);
}

// A wall 8.00 x 0.30 x 4.40 with a roof line and a floor line: the body is the elevation swept
// over 0.30. Figures by hand (areas of the elevation):
//  - gable: eaves 2 + 0.15 tan 30 = 2.086603 at both ends, ridge 2 + 4.15 tan 30 = 4.396004 in
//    the middle: 8 x 2.086603 + 8 x (4.396004 - 2.086603) / 2 = 16.692820 + 9.237604 = 25.930424;
//  - the same over a floor line climbing from 0 to 1 along the wall: less 8 x 1 / 2 = 21.930424;
//  - a step where the wall leaves the roof: 2 up to 3 over 5, then the wall's own 4.40 over the
//    last 3: 5 x 2.5 + 3 x 4.4 = 25.70;
//  - a line that rises above the base height: 0..8 at 5.00: 8 x 5 = 40;
//  - a line that does not reach the end, and one below the floor line, leave the box whole (as a
//    floor line that gives no body): 8 x 4.40 = 35.20.
TEST(QelWallRoofLine, TheBodysTopEdgeRunsThroughTheRoofLineAboveTheFloorLine) {
    const double e = 2 + 0.15 * kTan30, r = 2 + 4.15 * kTan30;
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> roof, floor;
        double area;
    } cases[] = {
        {"gable", {{0, e}, {4, r}, {8, e}}, {}, 25.930424},
        {"gable over a floor line", {{0, e}, {4, r}, {8, e}}, {{0, 0}, {8, 1}}, 21.930424},
        {"a step", {{0, 2}, {5, 3}, {5, 4.4}, {8, 4.4}}, {}, 25.70},
        {"above the base height", {{0, 5}, {8, 5}}, {}, 40.0},
        {"short of the end", {{0, 2}, {7, 2}}, {}, 35.20},
        {"below the floor line", {{0, 0.5}, {8, 0.5}}, {{0, 0}, {8, 1}}, 35.20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QelDbWall wall;
        ASSERT_EQ(wall.set(KvGePoint3d(0, 0, 0), KvGePoint3d(8, 0, 0), 0.3, 4.4), Korv::eOk);
        ASSERT_EQ(wall.setRoofLine(lineThrough(QelWallCutLine::kRoofLine, 4.4, 8.0, c.roof)), Korv::eOk);
        if (!c.floor.empty()) {
            ASSERT_EQ(wall.setFloorLine(lineThrough(QelWallCutLine::kFloorLine, 4.4, 8.0, c.floor)), Korv::eOk);
        }
        Volumod::Body body;
        ASSERT_EQ(wall.bodyLocal(body), Korv::eOk);
        EXPECT_NEAR(body.volume(), 0.3 * c.area, 1e-6);
    }
}

// The roof line a roof gives a wall, above its middle line (heights above the wall's base):
//  - the west gable wall (0, 8) -> (0, 0) under 30 degrees: the eaves lie on the outline 0.15
//    beyond the wall's ends, 2 + 0.15 tan 30 = 2.086603 at both ends, the ridge y = 4 at
//    2 + 4.15 tan 30 = 4.396004;
//  - the same under 45 degrees: 2.15 at the ends, 6.15 at the ridge;
//  - a wall 2.50 high on y = 2 from x = 5 to 13, under 45 degrees: the south face at 2 + 2.15 =
//    4.15 up to the verge x = 10.15 (5.15 along), then the wall's own 2.50;
//  - a wall 0.20 wide left of its base line (justification 0) on (0, 1) -> (8, 1) under 30
//    degrees: its middle line y = 1.1 lies 1.25 inside the eave, 2 + 1.25 tan 30 = 2.721688.
TEST(QelWallRoofLine, ARoofGivesTheWallItsUndersideAboveTheMiddleLine) {
    struct Case {
        const char* what;
        double slope;
        KvGePoint3d start, end;
        double width, height;
        int justification;
        std::vector<std::pair<double, double>> points;
    } cases[] = {
        {"gable wall 30", 30, {0, 8, 0}, {0, 0, 0}, 0.3, 4.4, 1, {{0, 2.086603}, {4, 4.396004}, {8, 2.086603}}},
        {"gable wall 45", 45, {0, 8, 0}, {0, 0, 0}, 0.3, 4.4, 1, {{0, 2.15}, {4, 6.15}, {8, 2.15}}},
        {"out past the verge",
         45,
         {5, 2, 0},
         {13, 2, 0},
         0.3,
         2.5,
         1,
         {{0, 4.15}, {5.15, 4.15}, {5.15, 2.5}, {8, 2.5}}},
        {"left of its base line", 30, {0, 1, 0}, {8, 1, 0}, 0.2, 2.5, 0, {{0, 2.721688}, {8, 2.721688}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QelDbRoof> roof = gableRoof(c.slope);
        QelDbWall wall;
        ASSERT_EQ(wall.set(c.start, c.end, c.width, c.height), Korv::eOk);
        ASSERT_EQ(wall.setJustification(c.justification), Korv::eOk);
        std::unique_ptr<QelWallCutLine> line;
        std::wstring why;
        ASSERT_EQ(qelarch::roofLineUnder(wall, *roof, line, why), Korv::eOk) << kv::toUtf8(why);
        ASSERT_NE(line, nullptr);
        const auto points = pointsOf(*line);
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].first, c.points[i].first, 1e-6) << i;
            EXPECT_NEAR(points[i].second, c.points[i].second, 1e-6) << i;
        }
        EXPECT_EQ(wall.setRoofLine(line.release()), Korv::eOk);
    }
}

TEST(QelWallRoofLine, AWallNoRoofLiesAboveOrThatTheRoofComesDownToIsRefused) {
    const std::unique_ptr<QelDbRoof> roof = gableRoof(30);
    struct Case {
        const char* what;
        KvGePoint3d start, end;
        double bulge;
        Korv::ErrorStatus status;
    } cases[] = {
        {"beside the house", {20, 0, 0}, {24, 0, 0}, 0.0, Korv::eKeyAbsent},
        {"standing above the eave", {0, 0, 3}, {10, 0, 3}, 0.0, Korv::eBadInput},
        {"curved", {0, 0, 0}, {10, 0, 0}, 0.2, Korv::eBadInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QelDbWall wall;
        ASSERT_EQ(wall.set(c.start, c.end, 0.3, 2.0, c.bulge), Korv::eOk);
        std::unique_ptr<QelWallCutLine> line;
        std::wstring why;
        EXPECT_EQ(qelarch::roofLineUnder(wall, *roof, line, why), c.status);
        EXPECT_EQ(line, nullptr);
        EXPECT_FALSE(why.empty());
    }
}

// The west gable wall (0, 8) -> (0, 0), 0.30 x 4.40, joined at (0, 0) with the south wall along
// y = x, follows the 30-degree roof's underside (2.086603 at its ends, 4.396004 at y = 4). Plan
// cuts, by hand:
//  - at 1.00, below the whole line, the plan is the one without the line: the band 0.30 x 8.00
//    with the mitre's triangles taken off and added alike, 2.40;
//  - at 4.00 the line lies above the plane only where 2.086603 + d tan 30 > 4 on either side of
//    the ridge, d > 1.913397 / tan 30 = 3.314102 from either end: 2 x (4 - 3.314102) = 1.371797
//    long, x 0.30 = 0.411539; without the line the whole band, 2.40.
TEST(QelWallRoofLine, ThePlanOfAJoinedWallChangesOnlyWhereTheCutPlaneIsAboveTheLine) {
    KvDbDatabase db;
    (void)qelarchtest::addWall(db, 0, 0, 10, 0, 0.3);
    auto* gable = new QelDbWall;
    ASSERT_EQ(gable->set(KvGePoint3d(0, 8, 0), KvGePoint3d(0, 0, 0), 0.3, 4.4), Korv::eOk);
    const KvDbObjectId id = qelarchtest::append(db, gable);
    struct Case {
        double cutHeight;
        bool withLine;
        double area;
    } cases[] = {{1.0, false, 2.40}, {1.0, true, 2.40}, {4.0, false, 2.40}, {4.0, true, 0.411539}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cut " << c.cutHeight << (c.withLine ? " with" : " without") << " the line");
        QelDbWall* wall = nullptr;
        ASSERT_EQ(kvdbOpenObject(wall, id, KvDb::kForWrite), Korv::eOk);
        std::unique_ptr<QelDbRoof> roof = gableRoof(30);
        std::unique_ptr<QelWallCutLine> line;
        std::wstring why;
        ASSERT_EQ(qelarch::roofLineUnder(*wall, *roof, line, why), Korv::eOk);
        ASSERT_EQ(wall->setRoofLine(c.withLine ? line.release() : nullptr), Korv::eOk);
        QelGeProfile cut;
        double z = 0.0;
        ASSERT_TRUE(qelarch::planCut(*wall, c.cutHeight, cut, z));
        wall->close();
        EXPECT_NEAR(std::fabs(cut.area()), c.area, 1e-6);
    }
}
