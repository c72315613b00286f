// Geometry library: conventions other code relies on (perpendicular vectors, angles,
// arcs from three points and bulges, intersections, matrices).

#include <gtest/gtest.h>
#include <kvge/KvGeSpline2d.h>
#include <kvge/kvge.h>

#include <cmath>

namespace {
const double kEps = 1e-12;

TEST(KvGeVector, PerpVectorFollowsTheArbitraryAxisRule) {
    // In the XY plane: turned +90° about Z.
    KvGeVector3d p = KvGeVector3d(2, 0, 0).perpVector();
    EXPECT_NEAR(p.x, 0, kEps);
    EXPECT_NEAR(p.y, 1, kEps);
    // Near the Z axis: Y × v.
    KvGeVector3d q = KvGeVector3d(0, 0, 1).perpVector();
    EXPECT_NEAR(q.x, 1, kEps);
    EXPECT_NEAR(q.y, 0, kEps);
    EXPECT_NEAR(KvGeVector2d(1, 0).perpVector().y, 1, kEps);
}

TEST(KvGeVector, AnglesAndTolerances) {
    EXPECT_NEAR(KvGeVector2d(0, -1).angle(), 1.5 * KvGe::kPi, kEps);
    EXPECT_NEAR(KvGeVector3d(1, 0, 0).angleTo(KvGeVector3d(0, -1, 0), KvGeVector3d::kZAxis), 1.5 * KvGe::kPi, kEps);
    KvGeTol tol(1e-5, 1e-6);
    EXPECT_TRUE(KvGeVector3d(1, 0, 0).isParallelTo(KvGeVector3d(-2, 1e-7, 0), tol));
    EXPECT_FALSE(KvGeVector3d(1, 0, 0).isCodirectionalTo(KvGeVector3d(-2, 0, 0), tol));
    EXPECT_TRUE(KvGePoint3d(0, 0, 0).isEqualTo(KvGePoint3d(8e-6, 0, 0), tol));
    EXPECT_FALSE(KvGePoint3d(0, 0, 0).isEqualTo(KvGePoint3d(2e-5, 0, 0), tol));
}

TEST(KvGeCircArc2d, ThreePointAndBulgeForms) {
    struct Case {
        KvGePoint2d s, m, e;
        bool cw;
        double bulge;
    };
    const Case cases[] = {
        {{1, 0}, {0, 1}, {-1, 0}, false, 1.0},
        {{1, 0}, {0, -1}, {-1, 0}, true, -1.0},
        {{1, 0}, {std::sqrt(0.5), std::sqrt(0.5)}, {0, 1}, false, std::tan(KvGe::kPi / 8)},
    };
    for (const auto& c : cases) {
        KvGeCircArc2d a(c.s, c.m, c.e);
        EXPECT_NEAR(a.radius(), 1, 1e-12);
        EXPECT_EQ(a.isClockWise(), c.cw);
        EXPECT_NEAR(a.bulge(), c.bulge, 1e-12);
        EXPECT_TRUE(a.startPoint().isEqualTo(c.s));
        EXPECT_TRUE(a.endPoint().isEqualTo(c.e));
        KvGeInterval iv;
        a.getInterval(iv);
        EXPECT_TRUE(a.evalPoint(iv.element()).isEqualTo(c.m, KvGeTol(1e-9, 1e-9)));
        KvGeCircArc2d b(c.s, c.e, c.bulge);
        EXPECT_TRUE(b.center().isEqualTo(a.center(), KvGeTol(1e-9, 1e-9)));
        EXPECT_EQ(b.isClockWise(), c.cw);
        // Reversal swaps the ends and keeps the point set.
        KvGeCircArc2d r(a);
        r.reverseParam();
        EXPECT_TRUE(r.startPoint().isEqualTo(c.e, KvGeTol(1e-9, 1e-9)));
        EXPECT_TRUE(r.endPoint().isEqualTo(c.s, KvGeTol(1e-9, 1e-9)));
        EXPECT_NEAR(r.bulge(), -c.bulge, 1e-12);
    }
    KvGeCircArc2d bad;
    EXPECT_FALSE(bad.set(KvGePoint2d(0, 0), KvGePoint2d(1, 0), KvGePoint2d(2, 0)));
}

TEST(KvGeCircArc2d, Intersections) {
    KvGeCircArc2d circle(KvGePoint2d(0, 0), 1.0);
    KvGeLineSeg2d seg(KvGePoint2d(-2, 0), KvGePoint2d(0, 0));
    int n = 0;
    KvGePoint2d p1, p2;
    EXPECT_TRUE(circle.intersectWith(seg, n, p1, p2));
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(p1.x, -1, kEps);
    KvGeLine2d tangent(KvGePoint2d(0, 1), KvGeVector2d(1, 0));
    EXPECT_TRUE(circle.intersectWith(tangent, n, p1, p2));
    EXPECT_EQ(n, 1);
    KvGeCircArc2d upper(KvGePoint2d(1, 0), KvGePoint2d(0, 1), KvGePoint2d(-1, 0));
    KvGeCircArc2d other(KvGePoint2d(1, 0), 1.0);
    EXPECT_TRUE(upper.intersectWith(other, n, p1, p2));
    ASSERT_EQ(n, 1); // the lower meeting point is not on the upper half
    EXPECT_NEAR(p1.x, 0.5, kEps);
    EXPECT_NEAR(p1.y, std::sqrt(0.75), kEps);
    KvGeLineSeg2d a(KvGePoint2d(0, 0), KvGePoint2d(2, 2)), b(KvGePoint2d(0, 2), KvGePoint2d(2, 0));
    KvGePoint2d x;
    EXPECT_TRUE(a.intersectWith(b, x));
    EXPECT_NEAR(x.x, 1, kEps);
}

TEST(KvGeMatrix3d, InverseAlignAndPlanes) {
    KvGeMatrix3d m =
        KvGeMatrix3d::rotation(0.3, KvGeVector3d(1, 2, 3), KvGePoint3d(4, 5, 6)) * KvGeMatrix3d::scaling(2.0);
    EXPECT_TRUE((m * m.inverse()).isEqualTo(KvGeMatrix3d::kIdentity, KvGeTol(1e-12, 1e-12)));
    EXPECT_NEAR(m.scale(), 2.0, 1e-12);
    KvGePlane plane(KvGePoint3d(1, 2, 3), KvGeVector3d(0, 0, 1));
    KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(plane);
    KvGePoint3d p = KvGePoint3d(0, 0, 0).transformBy(toWorld);
    EXPECT_TRUE(p.isEqualTo(KvGePoint3d(1, 2, 3)));
    KvGeMatrix3d mir = KvGeMatrix3d::mirroring(KvGePlane::kZXPlane);
    EXPECT_TRUE(KvGePoint3d(1, 2, 3).transformBy(mir).isEqualTo(KvGePoint3d(1, -2, 3)));
    KvGeMatrix3d proj = KvGeMatrix3d::projection(KvGePlane::kXYPlane, KvGeVector3d(1, 0, 1));
    EXPECT_TRUE(KvGePoint3d(0, 0, 2).transformBy(proj).isEqualTo(KvGePoint3d(-2, 0, 0)));
}

TEST(KvGeCurves, LinesArePlanar) {
    struct Case {
        const char* name;
        KvGePoint3d a, b;
        KvGeVector3d normal; // expected, up to sign
    } cases[] = {
        {"horizontal", KvGePoint3d(0, 0, 0), KvGePoint3d(20, 0, 0), KvGeVector3d(0, 0, 1)},
        {"horizontal, raised", KvGePoint3d(1, 1, 3), KvGePoint3d(1, 5, 3), KvGeVector3d(0, 0, 1)},
        {"sloped", KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 4), KvGeVector3d(-0.8, 0, 0.6)},
        {"vertical", KvGePoint3d(2, 2, 0), KvGePoint3d(2, 2, 5), KvGeVector3d(0, 1, 0).perpVector()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvGeLineSeg3d seg(c.a, c.b);
        KvGePlane plane;
        ASSERT_TRUE(seg.isPlanar(plane));
        EXPECT_TRUE(plane.isOn(c.a));
        EXPECT_TRUE(plane.isOn(c.b));
        EXPECT_TRUE(plane.normal().isParallelTo(c.normal, KvGeTol(1e-9, 1e-9)))
            << plane.normal().x << " " << plane.normal().y << " " << plane.normal().z;
        KvGeLine3d line(c.a, c.b - c.a);
        ASSERT_TRUE(line.isPlanar(plane));
        EXPECT_TRUE(plane.isOn(c.b));
    }
    // A segment without length has no plane.
    KvGePlane plane;
    EXPECT_FALSE(KvGeLineSeg3d(KvGePoint3d(1, 1, 1), KvGePoint3d(1, 1, 1)).isPlanar(plane));
}

TEST(KvGeCurves, LengthsSamplesAndTypes) {
    KvGeEllipArc3d e(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0), KvGeVector3d(0, 1, 0), 2.0, 1.0);
    EXPECT_NEAR(e.length(), 9.688448220547675, 1e-9);
    KvArray<KvGePoint3d> pts;
    e.getSamplePoints(7, pts);
    EXPECT_EQ(pts.length(), 7);
    KvGeCircArc3d arc(KvGePoint3d(1, 0, 0), KvGePoint3d(0, 1, 0), KvGePoint3d(-1, 0, 0));
    EXPECT_EQ(arc.type(), 11);
    EXPECT_NEAR(arc.length(), KvGe::kPi, 1e-12);
    EXPECT_EQ(KvGeLineSeg3d().type(), 23);
    EXPECT_EQ(KvGeLineSeg2d().type(), 22);
    EXPECT_EQ(KvGeCircArc2d().type(), 10);
    KvGeLineSeg3d l(KvGePoint3d(0, 1, -1), KvGePoint3d(0, 1, 1));
    int n = 0;
    KvGePoint3d q1, q2;
    KvGeCircArc3d c(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, 1.0);
    EXPECT_TRUE(c.intersectWith(l, n, q1, q2));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(q1.isEqualTo(KvGePoint3d(0, 1, 0)));
}
} // namespace

// A rational quadratic with weights 1, √2/2, 1 on (1, 0), (1, 1), (0, 1) is the quarter of the unit
// circle: every point at distance 1, the middle at (√2/2, √2/2), the tangent there along (-1, 1),
// and ∫ P × P' = twice the quarter disc, π/2. Under the uneven scale (2, 1) + (3, 4) it is the quarter of the ellipse
// about (3, 4) with half-axes 2 and 1: sweeping about (3, 4) gives π (twice π/2 · 2 · 1 / 2). A cubic that is not
// rational with knots 0 0 0 0 1 1 1 1 is its Bézier: the middle (P0 + 3 P1 + 3 P2 + P3) / 8.
// Reversed, a spline runs the other way over the same points.
TEST(KvGeSpline2d, RationalAndPolynomialSplinesGiveTheirExactPointsAndAreas) {
    const double h = std::sqrt(0.5);
    KvGeSpline2d quarter(2, {0, 0, 0, 1, 1, 1}, {{1, 0}, {1, 1}, {0, 1}}, {1, h, 1});
    ASSERT_TRUE(quarter.isValid());
    for (int i = 0; i <= 10; ++i) EXPECT_NEAR(quarter.evalPoint(i / 10.0).asVector().length(), 1.0, 1e-12) << i;
    EXPECT_TRUE(quarter.evalPoint(0.5).isEqualTo(KvGePoint2d(h, h)));
    const KvGeVector2d t = quarter.tangentAt(0.5);
    EXPECT_NEAR(t.x + t.y, 0.0, 1e-12);
    EXPECT_LT(t.x, 0.0);
    EXPECT_NEAR(quarter.sweptArea2(), M_PI / 2, 1e-9);
    KvGeMatrix2d scale;
    scale.entry[0][0] = 2;
    scale.entry[1][1] = 1;
    scale.entry[0][2] = 3;
    scale.entry[1][2] = 4;
    KvGeSpline2d ellipse(quarter);
    ellipse.transformBy(scale);
    EXPECT_TRUE(ellipse.evalPoint(0.5).isEqualTo(KvGePoint2d(3 + 2 * h, 4 + h)));
    // About the origin the sweep adds the triangle fan from the origin: twice (3, 4) × (chord).
    const KvGeVector2d c(3, 4), chord = ellipse.evalPoint(1).asVector() - ellipse.evalPoint(0).asVector();
    EXPECT_NEAR(ellipse.sweptArea2() - (c.x * chord.y - c.y * chord.x), M_PI, 1e-9);
    KvGeSpline2d cubic(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 3}, {3, 3}, {4, 0}});
    EXPECT_TRUE(cubic.evalPoint(0.5).isEqualTo(KvGePoint2d(2, 2.25)));
    KvGeSpline2d back(cubic);
    back.reverseParam();
    EXPECT_TRUE(back.evalPoint(0.25).isEqualTo(cubic.evalPoint(0.75)));
    EXPECT_NEAR(back.sweptArea2(), -cubic.sweptArea2(), 1e-12);
    EXPECT_FALSE(KvGeSpline2d(2, {0, 0, 1, 0, 1, 1}, {{1, 0}, {1, 1}, {0, 1}}).isValid()) << "falling knots";
    EXPECT_FALSE(KvGeSpline2d(2, {0, 0, 0, 1, 1, 1}, {{1, 0}, {1, 1}, {0, 1}}, {1, 0, 1}).isValid()) << "weight 0";
}
