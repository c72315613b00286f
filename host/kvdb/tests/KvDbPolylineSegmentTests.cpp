// Segments of the lightweight polyline: kinds, line and arc geometry, length, area.
#include <cmath>
#include <memory>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"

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
