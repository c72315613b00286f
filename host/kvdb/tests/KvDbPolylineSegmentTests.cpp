// Segments of the lightweight polyline: kinds, line and arc geometry, length, area, its plane.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"

namespace {
struct V {
    double x, y, bulge;
};
KvDbPolyline* makePolyline(std::initializer_list<V> verts, bool closed) {
    auto* p = new KvDbPolyline();
    unsigned int i = 0;
    for (const V& v : verts) EXPECT_EQ(p->addVertexAt(i++, KvGePoint2d(v.x, v.y), v.bulge), Korv::eOk);
    p->setClosed(closed);
    return p;
}
} // namespace

TEST(KvDbPolylineSegments, KindsOfSegmentsAndTheirGeometry) {
    std::unique_ptr<KvDbPolyline> empty(makePolyline({}, false));
    EXPECT_EQ(empty->segType(0), KvDbPolyline::kEmpty);
    std::unique_ptr<KvDbPolyline> point(makePolyline({{1, 1, 0}}, false));
    EXPECT_EQ(point->segType(0), KvDbPolyline::kPoint);

    // A line 3 long, a half circle of radius 2 turning left, a repeated vertex.
    std::unique_ptr<KvDbPolyline> p(makePolyline({{0, 0, 0}, {3, 0, 1}, {3, 4, 0}, {3, 4, 0}}, false));
    EXPECT_EQ(p->segType(0), KvDbPolyline::kLine);
    EXPECT_EQ(p->segType(1), KvDbPolyline::kArc);
    EXPECT_EQ(p->segType(2), KvDbPolyline::kCoincident);
    EXPECT_EQ(p->segType(3), KvDbPolyline::kEmpty); // past the last segment of an open polyline

    KvGeLineSeg2d line;
    ASSERT_EQ(p->getLineSegAt(0, line), Korv::eOk);
    EXPECT_TRUE(line.endPoint().isEqualTo(KvGePoint2d(3, 0)));
    EXPECT_EQ(p->getLineSegAt(1, line), Korv::eNotApplicable);
    EXPECT_EQ(p->getLineSegAt(3, line), Korv::eOutOfRange);
    EXPECT_TRUE(line.endPoint().isEqualTo(KvGePoint2d(3, 0))); // unchanged by the failures

    KvGeCircArc2d arc;
    ASSERT_EQ(p->getArcSegAt(1, arc), Korv::eOk);
    EXPECT_NEAR(arc.radius(), 2.0, 1e-12);
    EXPECT_TRUE(arc.center().isEqualTo(KvGePoint2d(3, 2), KvGeTol(1e-9, 1e-9)));
    EXPECT_TRUE(arc.startPoint().isEqualTo(KvGePoint2d(3, 0), KvGeTol(1e-9, 1e-9)));
    EXPECT_TRUE(arc.endPoint().isEqualTo(KvGePoint2d(3, 4), KvGeTol(1e-9, 1e-9)));
    EXPECT_EQ(p->getArcSegAt(0, arc), Korv::eNotApplicable);

    // The arc's length between the parameters of its end points, either way round.
    const double s = arc.paramOf(arc.startPoint()), e = arc.paramOf(arc.endPoint());
    EXPECT_NEAR(arc.length(s, e), 2.0 * M_PI, 1e-9);
    EXPECT_NEAR(arc.length(e, s), 2.0 * M_PI, 1e-9);

    double length = 0, area = -1;
    ASSERT_EQ(p->getLength(length), Korv::eOk);
    EXPECT_NEAR(length, 3.0 + 2.0 * M_PI, 1e-9);
    // A clockwise arc (negative bulge) runs on the left of its chord.
    std::unique_ptr<KvDbPolyline> cw(makePolyline({{0, 0, -1}, {0, 4, 0}}, false));
    ASSERT_EQ(cw->getArcSegAt(0, arc), Korv::eOk);
    EXPECT_TRUE(arc.isClockWise());
    EXPECT_TRUE(
        arc.evalPoint(0.5 * (arc.startAng() + arc.endAng())).isEqualTo(KvGePoint2d(-2, 2), KvGeTol(1e-9, 1e-9)));
    ASSERT_EQ(point->getArea(area), Korv::eOk);
    EXPECT_EQ(area, 0.0);
}

TEST(KvDbPolylineSegments, AreaWithArcsOutwardAndInwardInBothDirections) {
    const double half = 0.5 * M_PI * 1.0; // half circle of radius 1 on a side 2 long
    struct Case {
        const char* what;
        std::initializer_list<V> verts;
        double area;
    } cases[] = {
        {"square ccw", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 4.0},
        {"square cw", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, 4.0},
        // The bottom side as an outward half circle (ccw ring, bulge +1: arc to the right).
        {"ccw outward arc", {{0, 0, 1}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 4.0 + half},
        {"ccw inward arc", {{0, 0, -1}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 4.0 - half},
        {"cw outward arc", {{0, 0, -1}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, 4.0 + half},
        // The closing segment's bulge belongs to the last vertex.
        {"closing arc", {{0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 1}}, 4.0 + half},
    };
    for (const Case& c : cases) {
        std::unique_ptr<KvDbPolyline> p(makePolyline(c.verts, true));
        double area = 0;
        ASSERT_EQ(p->getArea(area), Korv::eOk) << c.what;
        EXPECT_NEAR(area, c.area, 1e-9) << c.what;
    }
    // Open: the closing chord is straight whatever the last bulge says; the circle
    // of two half arcs is closed and measures pi r^2.
    std::unique_ptr<KvDbPolyline> open(makePolyline({{0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 1}}, false));
    double area = 0;
    ASSERT_EQ(open->getArea(area), Korv::eOk);
    EXPECT_NEAR(area, 4.0, 1e-9);
    std::unique_ptr<KvDbPolyline> circle(makePolyline({{-1, 0, 1}, {1, 0, 1}}, true));
    ASSERT_EQ(circle->getArea(area), Korv::eOk);
    EXPECT_NEAR(area, M_PI, 1e-9);
    double length = 0;
    ASSERT_EQ(circle->getLength(length), Korv::eOk);
    EXPECT_NEAR(length, 2.0 * M_PI, 1e-9);
}

// A polyline's vertices lie in the axes of its normal (the arbitrary-axis rule) at the elevation:
// every world answer (vertices, ends, parameters of points, pieces, extents, moves and turns)
// puts them there, in plan and in upright and tilted planes, off the origin. The world points by
// hand, ax and ay the plane's axes, e the elevation along the normal n:
//   n (1, 0, 0): ax = Z x n = (0, 1, 0), ay = n x ax = (0, 0, 1): (x, y) -> (e, x, y).
//   n (0, 1, 0): ax = (-1, 0, 0), ay = (0, 0, 1): (x, y) -> (-x, e, y).
//   n (0.6, 0.8, 0): ax = (-0.8, 0.6, 0), ay = (0, 0, 1): (5, 2) at 10 -> (-4 + 6, 3 + 8, 2).
//   n (0, -0.6, 0.8) (tilted): ax = Z x n / 0.6 = (1, 0, 0), ay = n x ax = (0, 0.8, 0.6):
//     (3, 5) at 5 -> (3, 4 - 3, 3 + 4), (8, 10) -> (8, 8 - 3, 6 + 4).
//   n (0, 0, 1): the world's x and y at z = e; n (0, 0, -1): ax = Y x n = (-1, 0, 0): (-x, y, -e).
TEST(KvDbPolylineSegments, VerticesPiecesAndParametersLieInThePlaneOfTheNormal) {
    struct Case {
        const char* what;
        KvGeVector3d normal;
        double elevation;
        std::vector<KvGePoint2d> own;
        std::vector<KvGePoint3d> world;
    } cases[] = {
        {"facing x", {1, 0, 0}, 7, {{2, 0}, {6, 3}, {10, 0}}, {{7, 2, 0}, {7, 6, 3}, {7, 10, 0}}},
        {"facing y", {0, 1, 0}, -4, {{-30, 1}, {-25, 4}}, {{30, -4, 1}, {25, -4, 4}}},
        {"diagonal", {0.6, 0.8, 0}, 10, {{5, 2}, {0, 3}}, {{2, 11, 2}, {6, 8, 3}}},
        {"tilted", {0, -0.6, 0.8}, 5, {{3, 5}, {8, 10}}, {{3, 1, 7}, {8, 5, 10}}},
        {"in plan", {0, 0, 1}, 2.5, {{1, 2}, {4, 6}, {9, 6}}, {{1, 2, 2.5}, {4, 6, 2.5}, {9, 6, 2.5}}},
        {"in plan, down", {0, 0, -1}, 3, {{-10, 2}, {-14, 5}}, {{10, 2, -3}, {14, 5, -3}}},
    };
    const auto make = [](const Case& c) {
        auto p = std::make_unique<KvDbPolyline>();
        for (const KvGePoint2d& v : c.own) EXPECT_EQ(p->addVertexAt(p->numVerts(), v), Korv::eOk);
        EXPECT_EQ(p->setNormal(c.normal), Korv::eOk);
        p->setElevation(c.elevation);
        return p;
    };
    const auto near = [](const KvGePoint3d& a, const KvGePoint3d& b) { return a.distanceTo(b) < 1e-9; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<KvDbPolyline> p = make(c);
        const size_t n = c.world.size();
        for (unsigned i = 0; i < n; ++i) {
            KvGePoint3d at;
            ASSERT_EQ(p->getPointAt(i, at), Korv::eOk);
            EXPECT_TRUE(near(at, c.world[i])) << i << ": " << at.x << ", " << at.y << ", " << at.z;
        }
        KvGePoint3d start, end;
        ASSERT_EQ(p->getStartPoint(start), Korv::eOk);
        ASSERT_EQ(p->getEndPoint(end), Korv::eOk);
        EXPECT_TRUE(near(start, c.world.front()));
        EXPECT_TRUE(near(end, c.world.back()));
        // Parameters of world points: the first segment's middle, the last vertex; a point 0.01
        // off the plane is off the polyline.
        const KvGePoint3d middle = c.world[0] + (c.world[1] - c.world[0]) * 0.5;
        double param = -1;
        ASSERT_EQ(p->getParamAtPoint(middle, param, 1e-6), Korv::eOk);
        EXPECT_NEAR(param, 0.5, 1e-9);
        ASSERT_EQ(p->getParamAtPoint(c.world.back(), param, 1e-6), Korv::eOk);
        EXPECT_NEAR(param, static_cast<double>(n - 1), 1e-9);
        EXPECT_EQ(p->getParamAtPoint(middle + c.normal.normal() * 0.01, param, 1e-6), Korv::eBadInput);
        // The pieces run between the world points, the extents are their box.
        KvArray<void*> pieces;
        ASSERT_EQ(p->explode(pieces), Korv::eOk);
        ASSERT_EQ(pieces.length(), static_cast<int>(n - 1));
        KvGePoint3d low = c.world[0], high = c.world[0];
        for (unsigned i = 0; i + 1 < n; ++i) {
            std::unique_ptr<KvDbEntity> piece(static_cast<KvDbEntity*>(pieces[static_cast<int>(i)]));
            const KvDbLine* line = KvDbLine::cast(piece.get());
            ASSERT_NE(line, nullptr);
            EXPECT_TRUE(near(line->startPoint(), c.world[i]));
            EXPECT_TRUE(near(line->endPoint(), c.world[i + 1]));
            const KvGePoint3d& q = c.world[i + 1];
            low.set(std::min(low.x, q.x), std::min(low.y, q.y), std::min(low.z, q.z));
            high.set(std::max(high.x, q.x), std::max(high.y, q.y), std::max(high.z, q.z));
        }
        KvDbExtents box;
        ASSERT_EQ(kvdbGetGeomExtents(p.get(), box), Korv::eOk);
        EXPECT_TRUE(near(box.minPoint(), low));
        EXPECT_TRUE(near(box.maxPoint(), high));
        // Moved, turned about z off the origin, stood up about x, mirrored: the vertices are the
        // world points through the matrix.
        const KvGeMatrix3d matrices[] = {
            KvGeMatrix3d::translation({1, -2, 0.5}),
            KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d::kZAxis, {3, 4, 0}),
            KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d::kXAxis),
            KvGeMatrix3d::mirroring(KvGePlane(KvGePoint3d(5, 0, 0), KvGeVector3d::kXAxis)),
        };
        for (const KvGeMatrix3d& m : matrices) {
            std::unique_ptr<KvDbPolyline> moved = make(c);
            ASSERT_EQ(moved->transformBy(m), Korv::eOk);
            for (unsigned i = 0; i < n; ++i) {
                KvGePoint3d at;
                ASSERT_EQ(moved->getPointAt(i, at), Korv::eOk);
                EXPECT_TRUE(near(at, m * c.world[i])) << i << ": " << at.x << ", " << at.y << ", " << at.z;
            }
        }
    }
    // A polyline in plan stays in plan with its normal through a mirror in plan; its arcs turn.
    std::unique_ptr<KvDbPolyline> arc(makePolyline({{0, 0, 1}, {2, 0, 0}}, false));
    ASSERT_EQ(arc->transformBy(KvGeMatrix3d::mirroring(KvGePlane(KvGePoint3d(5, 0, 0), KvGeVector3d::kXAxis))),
              Korv::eOk);
    EXPECT_TRUE(arc->normal().isEqualTo(KvGeVector3d::kZAxis));
    double bulge = 0;
    ASSERT_EQ(arc->getBulgeAt(0, bulge), Korv::eOk);
    EXPECT_EQ(bulge, -1.0);
    KvGePoint2d first;
    ASSERT_EQ(arc->getPointAt(0, first), Korv::eOk);
    EXPECT_TRUE(first.isEqualTo(KvGePoint2d(10, 0)));
}
