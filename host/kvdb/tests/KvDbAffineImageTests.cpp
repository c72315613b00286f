// Curves put through matrices that do not keep their shape (uneven scales, shears) and curves
// whose normal points down: each lands as the exact image of its points.
#include <cmath>
#include <memory>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGeEllipArc2d.h"

namespace {

KvGePoint3d apply(const KvGeMatrix3d& m, const KvGePoint3d& p) { return m * p; }

// A matrix in plan: p -> (a p.x + b p.y + tx, c p.x + d p.y + ty, p.z).
KvGeMatrix3d plan(double a, double b, double c, double d, double tx, double ty) {
    KvGeMatrix3d m;
    m(0, 0) = a;
    m(0, 1) = b;
    m(1, 0) = c;
    m(1, 1) = d;
    m(0, 3) = tx;
    m(1, 3) = ty;
    return m;
}

void expectPoint(const KvGePoint3d& got, const KvGePoint3d& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

} // namespace

// Each row puts a curve through a plan matrix M and states the image's axes by hand from its
// quadratic form: a curve x^T Q x = 1 becomes Q' = M^-T Q M^-1, the half-axes are 1 / √λ of Q''s
// eigenvalues, the major axis along the eigenvector of the smaller one.
// - The ellipse about the origin, major (√2, √2), ratio 0.5, 0 … π/2: Q = [0.625 -0.375; -0.375
//   0.625]. Under diag(2, 1): Q' = [0.15625 -0.1875; -0.1875 0.625], λ = (0.78125 ∓ 0.600293) / 2
//   = 0.0904785 / 0.6907715: half-axis 3.324506, ratio 0.361914, at 19.3299 degrees. Turned 30
//   degrees and moved to (10, 25): 49.3299 degrees. Under diag(-1, 3) (a mirror) at (-4, 2):
//   Q' = [0.625 0.125; 0.125 0.069444]: 4.844157, 0.255691, 102.1139 degrees.
// - The unit circle about (1, 0) sheared by [1 1; 0 1]: Q' = [1 -1; -1 2], λ = (3 ∓ √5) / 2, so
//   the half-axes are the golden ratio 1.618034 and 0.618034 (ratio 0.381966), the major axis at
//   atan(0.618034) = 31.7175 degrees, the centre at (1, 0).
// - The arc about (5, 5) r 2 from 0 to 90 degrees under diag(2, 1): the elliptical arc about
//   (10, 5), half-axes 4 along x and 2 along y.
// The ends and the parameters' halfway point are the images of the old ones (an affine map keeps
// the parameters' halfway point); a mirror runs the image from the old end's image to the old
// start's, still anticlockwise about its normal, which stays up.
TEST(KvDbAffineImage, CurvesUnderUnevenScalesAndShearsBecomeTheExactEllipse) {
    const double h = std::sqrt(2.0);
    const double t30 = M_PI / 6;
    struct Row {
        const char* name;
        int curve; // 0 the ellipse, 1 the circle, 2 the arc
        KvGeMatrix3d m;
        KvGePoint3d centre;
        double axis, ratio, degrees;
    };
    const Row rows[] = {
        {"ellipse, (2, 1)", 0, plan(2, 0, 0, 1, 0, 0), {0, 0, 0}, 3.324506, 0.361914, 19.3299},
        {"ellipse, (2, 1) turned 30°",
         0,
         plan(2 * std::cos(t30), -std::sin(t30), 2 * std::sin(t30), std::cos(t30), 10, 25),
         {10, 25, 0},
         3.324506,
         0.361914,
         49.3299},
        {"ellipse, (-1, 3)", 0, plan(-1, 0, 0, 3, -4, 2), {-4, 2, 0}, 4.844157, 0.255691, 102.1139},
        {"circle, sheared", 1, plan(1, 1, 0, 1, 0, 0), {1, 0, 0}, 1.618034, 0.381966, 31.7175},
        {"arc, (2, 1)", 2, plan(2, 0, 0, 1, 0, 0), {10, 5, 0}, 4, 0.5, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<KvDbCurve> curve;
        KvGePoint3d from, halfway, to;
        if (row.curve == 0) {
            curve = std::make_unique<KvDbEllipse>(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, KvGeVector3d(h, h, 0),
                                                  0.5, 0.0, M_PI / 2);
            from = {h, h, 0};
            halfway = {0.5, 1.5, 0}; // (√2, √2) cos 45° + (-√2/2, √2/2) sin 45°
            to = {-h / 2, h / 2, 0};
        } else if (row.curve == 1) {
            curve = std::make_unique<KvDbCircle>(KvGePoint3d(1, 0, 0), KvGeVector3d::kZAxis, 1.0);
        } else {
            curve = std::make_unique<KvDbArc>(KvGePoint3d(5, 5, 0), 2.0, 0.0, M_PI / 2);
            from = {7, 5, 0};
            halfway = {5 + h, 5 + h, 0};
            to = {5, 7, 0};
        }
        if (row.curve != 0) {
            // A circle or an arc cannot hold the image and refuses, unchanged.
            EXPECT_EQ(curve->transformBy(row.m), Korv::eNotApplicable);
            if (const KvDbCircle* c = KvDbCircle::cast(curve.get())) {
                EXPECT_EQ(c->radius(), 1.0) << "refused, unchanged";
            } else {
                KvGePoint3d start;
                ASSERT_EQ(curve->getStartPoint(start), Korv::eOk);
                expectPoint(start, KvGePoint3d(7, 5, 0), "refused, unchanged");
            }
        }
        KvDbEntity* copy = nullptr;
        ASSERT_EQ(curve->getTransformedCopy(row.m, copy), Korv::eOk);
        std::unique_ptr<KvDbEntity> owned(copy);
        const KvDbEllipse* image = KvDbEllipse::cast(copy);
        ASSERT_NE(image, nullptr);
        expectPoint(image->center(), row.centre, "centre");
        EXPECT_NEAR(image->majorAxis().length(), row.axis, 1e-6);
        EXPECT_NEAR(image->radiusRatio(), row.ratio, 1e-6);
        double degrees = std::atan2(image->majorAxis().y, image->majorAxis().x) * 180 / M_PI;
        if (degrees < -1e-6) degrees += 180;
        if (degrees > 180 - 1e-6) degrees -= 180;
        EXPECT_NEAR(degrees, row.degrees, 1e-4);
        EXPECT_TRUE(image->normal().isEqualTo(KvGeVector3d::kZAxis)) << "normal up";
        if (row.curve == 1) {
            EXPECT_TRUE(image->isClosed());
            continue;
        }
        const bool mirror = row.m.det() < 0;
        const double sweep = image->endAngle() - image->startAngle();
        EXPECT_NEAR(sweep, M_PI / 2, 1e-12);
        expectPoint(image->pointAt(image->startAngle()), apply(row.m, mirror ? to : from), "start");
        expectPoint(image->pointAt(image->startAngle() + sweep / 2), apply(row.m, halfway), "halfway");
        expectPoint(image->pointAt(image->endAngle()), apply(row.m, mirror ? from : to), "end");
    }

    // An even scale keeps a circle a circle, r 1 to r 2.
    const KvDbCircle circle(KvGePoint3d(1, 0, 0), KvGeVector3d::kZAxis, 1.0);
    KvDbEntity* copy = nullptr;
    ASSERT_EQ(circle.getTransformedCopy(KvGeMatrix3d::scaling(2.0, KvGePoint3d::kOrigin), copy), Korv::eOk);
    std::unique_ptr<KvDbEntity> owned(copy);
    ASSERT_NE(KvDbCircle::cast(copy), nullptr);
    EXPECT_NEAR(KvDbCircle::cast(copy)->radius(), 2.0, 1e-12);
}

// Polylines seen from below (normal -Z) hold world (x, y, z) as (-x, y, -z) in their own axes, and
// a bulge turns as seen along the normal. The world outline (2, 1) (6, 1) (6, 4) (2, 4) at z 1.5,
// its first side the half circle about (4, 1) below it (middle (4, -1), r 2), is (-2, 1) (-6, 1)
// (-6, 4) (-2, 4), bulge -1, elevation -1.5 in those axes. Exploded, both kinds of polyline give
// their pieces in the world: the arc through (4, -1, 1.5); the 2D polyline's corners lie at
// (2, 1, 1.5) … Moved by (10, 5) the arc's middle goes to (14, 4, 1.5); mirrored in x = 0 to
// (-4, -1, 1.5), the normal still down.
TEST(KvDbAffineImage, PolylinesSeenFromBelowLieWhereTheirNormalPutsThem) {
    const KvGeMatrix3d moves[] = {KvGeMatrix3d(), KvGeMatrix3d::translation(KvGeVector3d(10, 5, 0)),
                                  KvGeMatrix3d::mirroring(KvGePlane(KvGePoint3d::kOrigin, KvGeVector3d::kXAxis))};
    const KvGePoint3d middles[] = {{4, -1, 1.5}, {14, 4, 1.5}, {-4, -1, 1.5}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        KvArray<KvGePoint3d> points;
        KvArray<double> bulges;
        const double outline[4][3] = {{-2, 1, -1}, {-6, 1, 0}, {-6, 4, 0}, {-2, 4, 0}};
        auto light = std::make_unique<KvDbPolyline>();
        for (const auto& c : outline) {
            points.append(KvGePoint3d(c[0], c[1], -1.5));
            bulges.append(c[2]);
            ASSERT_EQ(light->addVertexAt(light->numVerts(), KvGePoint2d(c[0], c[1]), c[2]), Korv::eOk);
        }
        light->setClosed(true);
        light->setElevation(-1.5);
        ASSERT_EQ(light->setNormal(KvGeVector3d(0, 0, -1)), Korv::eOk);
        auto heavy = std::make_unique<KvDb2dPolyline>(KvDb::k2dSimplePoly, points, -1.5, true, 0, 0, &bulges);
        ASSERT_EQ(heavy->setNormal(KvGeVector3d(0, 0, -1)), Korv::eOk);
        for (KvDbCurve* curve : {static_cast<KvDbCurve*>(light.get()), static_cast<KvDbCurve*>(heavy.get())}) {
            ASSERT_EQ(curve->transformBy(moves[k]), Korv::eOk);
            KvArray<void*> parts;
            ASSERT_EQ(curve->explode(parts), Korv::eOk);
            ASSERT_EQ(parts.length(), 4);
            auto* arc = KvDbArc::cast(static_cast<KvDbEntity*>(parts[0]));
            ASSERT_NE(arc, nullptr);
            double sweep = arc->endAngle() - arc->startAngle();
            if (sweep <= 0) sweep += 2 * M_PI;
            const double a = arc->startAngle() + sweep / 2;
            const double side = arc->normal().z < 0 ? -1.0 : 1.0;
            expectPoint(KvGePoint3d(arc->center().x + side * arc->radius() * std::cos(a),
                                    arc->center().y + arc->radius() * std::sin(a), arc->center().z),
                        middles[k], "the half circle's middle");
            for (void* p : parts) delete static_cast<KvDbEntity*>(p);
        }
        EXPECT_TRUE(heavy->normal().isEqualTo(KvGeVector3d(0, 0, -1))) << "normal still down";
        KvGePoint3d first;
        ASSERT_EQ(heavy->getStartPoint(first), Korv::eOk);
        expectPoint(first, apply(moves[k], KvGePoint3d(2, 1, 1.5)), "the 2D polyline's first corner");
    }
}

// A hatch of straight loops under a shear [1 1; 0 1] moved by (3, 1): the square (0, 0)-(1, 1)
// becomes the parallelogram (3, 1) (4, 1) (5, 2) (4, 2); the user-defined lines, level and 0.25
// apart (offset (0, 0.25)), stay level, and their offset becomes (0.25, 0.25): 0.25 along and
// still 0.25 across, from the base (3, 1). So the evaluated lines are the rows y = 1, 1.25, 1.5
// and 1.75 across the parallelogram (the top row y = 2 only touches it), x from y + 2 to y + 3.
// A copy keeps the lines; a second, even move (turned 90 degrees) carries them on: at 90 degrees,
// offset still (0.25, 0.25).
TEST(KvDbAffineImage, AStraightHatchUnderAShearTakesItsPatternLinesWithIt) {
    auto square = [](double bulge) {
        auto* h = new KvDbHatch;
        KvArray<KvGePoint2d> pts;
        KvArray<double> bulges;
        for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(1, 0), KvGePoint2d(1, 1), KvGePoint2d(0, 1)})
            pts.append(p), bulges.append(0.0);
        bulges[0] = bulge;
        EXPECT_EQ(h->appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline, pts, bulges), Korv::eOk);
        EXPECT_EQ(h->setPattern(KvDbHatchDefs::kUserDefined, L"_USER"), Korv::eOk);
        EXPECT_EQ(h->setPatternSpace(0.25), Korv::eOk);
        return std::unique_ptr<KvDbHatch>(h);
    };
    const KvGeMatrix3d shear = plan(1, 1, 0, 1, 3, 1);
    std::unique_ptr<KvDbHatch> hatch = square(0.0);
    ASSERT_EQ(hatch->transformBy(shear), Korv::eOk);
    int type = 0;
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    ASSERT_EQ(hatch->getLoopAt(0, type, pts, bulges), Korv::eOk);
    const KvGePoint2d corners[] = {{3, 1}, {4, 1}, {5, 2}, {4, 2}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pts[i].isEqualTo(corners[i])) << i;
    auto expectLines = [](const KvDbHatch& h, double angle, const char* what) {
        ASSERT_EQ(h.ownPatternLines().size(), 1u) << what;
        const kvdb::HatchFamily& l = h.ownPatternLines()[0];
        EXPECT_NEAR(l.angle, angle, 1e-9) << what;
        EXPECT_NEAR(l.offsetX, 0.25, 1e-12) << what;
        EXPECT_NEAR(l.offsetY, 0.25, 1e-12) << what;
    };
    expectLines(*hatch, 0.0, "sheared");
    EXPECT_NEAR(hatch->ownPatternLines()[0].baseX, 3, 1e-12);
    EXPECT_NEAR(hatch->ownPatternLines()[0].baseY, 1, 1e-12);
    ASSERT_EQ(hatch->evaluateHatch(), Korv::eOk);
    ASSERT_EQ(hatch->numHatchLines(), 4);
    for (int i = 0; i < 4; ++i) {
        KvGePoint2d a, b;
        ASSERT_EQ(hatch->getHatchLineDataAt(i, a, b), Korv::eOk);
        const double y = 1 + 0.25 * i;
        EXPECT_TRUE(KvGePoint2d(std::min(a.x, b.x), a.y).isEqualTo(KvGePoint2d(y + 2, y))) << i;
        EXPECT_TRUE(KvGePoint2d(std::max(a.x, b.x), b.y).isEqualTo(KvGePoint2d(y + 3, y))) << i;
    }

    std::unique_ptr<KvDbHatch> copy(KvDbHatch::cast(hatch->clone()));
    ASSERT_NE(copy, nullptr);
    expectLines(*copy, 0.0, "copied");
    ASSERT_EQ(copy->transformBy(plan(0, -1, 1, 0, 0, 0)), Korv::eOk);
    expectLines(*copy, 90.0, "turned");
}

// A half disc hatched (the loop (0, 0) to (4, 0) with bulge 1, the half circle about (2, 0) of
// radius 2 through (2, -2), and the line back) under matrices that bend its arc: the arc becomes
// the exact elliptical arc, the loop one of edges. Its area is the half disc's 2 pi times |det|;
// the arc's middle (2, -2) goes where the matrix puts it; the half-axes are the circle's 2 times
// the matrix's singular values.
//   (2, 1) moved by (10, 5): middle (14, 3), half-axes 4 and 2 (ratio 0.5), area 4 pi.
//   The shear [1 1; 0 1] moved by (3, 1): middle (2 - 2 + 3, -2 + 1) = (3, -1); the singular values
//   of the shear are sqrt((3 +/- sqrt 5) / 2) = 1.618034 and 0.618034: half-axes 3.236068 and
//   1.236068 (ratio 0.381966), area 2 pi (a shear keeps areas).
//   The mirror (-1, 3): middle (-2, -6), half-axes 6 (along y) and 2 (ratio 1/3), area 6 pi.
// A copy (filed and read back) keeps the elliptical arc.
TEST(KvDbAffineImage, AHatchWithArcsUnderAnUnevenScaleOrAShearTakesTheirExactEllipses) {
    struct Row {
        const char* name;
        KvGeMatrix3d m;
        KvGePoint2d middle;
        double major, ratio, area;
    };
    const Row rows[] = {
        {"scaled (2, 1)", plan(2, 0, 0, 1, 10, 5), {14, 3}, 4.0, 0.5, 4 * M_PI},
        {"sheared", plan(1, 1, 0, 1, 3, 1), {3, -1}, 3.236068, 0.381966, 2 * M_PI},
        {"mirrored (-1, 3)", plan(-1, 0, 0, 3, 0, 0), {-2, -6}, 6.0, 1.0 / 3.0, 6 * M_PI},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KvDbHatch hatch;
        KvArray<KvGePoint2d> pts;
        KvArray<double> bulges;
        pts.append(KvGePoint2d(0, 0)), bulges.append(1.0);
        pts.append(KvGePoint2d(4, 0)), bulges.append(0.0);
        ASSERT_EQ(hatch.appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline, pts, bulges), Korv::eOk);
        ASSERT_EQ(hatch.transformBy(row.m), Korv::eOk);
        std::unique_ptr<KvDbHatch> copy(KvDbHatch::cast(hatch.clone()));
        ASSERT_NE(copy, nullptr);
        for (const KvDbHatch* h : {&hatch, copy.get()}) {
            int type = 0;
            KvArray<void*> edges;
            KvArray<int> kinds;
            ASSERT_EQ(h->getLoopAt(0, type, edges, kinds), Korv::eOk);
            ASSERT_EQ(kinds.length(), 2);
            ASSERT_EQ(kinds[0], KvDbHatchDefs::kEllArc);
            EXPECT_EQ(kinds[1], KvDbHatchDefs::kLine);
            const auto* arc = static_cast<const KvGeEllipArc2d*>(edges[0]);
            EXPECT_TRUE(arc->evalPoint((arc->startAng() + arc->endAng()) / 2).isEqualTo(row.middle));
            KvGeVector2d major;
            double ratio = 0, shift = 0;
            bool clockwise = false;
            arc->principalAxes(major, ratio, clockwise, shift);
            EXPECT_NEAR(major.length(), row.major, 1e-6);
            EXPECT_NEAR(ratio, row.ratio, 1e-6);
            double area = 0;
            ASSERT_EQ(h->getArea(area), Korv::eOk);
            EXPECT_NEAR(area, row.area, 1e-9);
        }
    }
}

// A text at (2, 1), 0.5 high, turned 10 degrees, under matrices in plan. By hand:
// - turned 30 degrees about (1, 1): at (1 + cos 30, 1 + sin 30) = (1.866025, 1.5), turned 40
//   degrees, as high;
// - scaled by 2 about the origin, then moved by (100, -50): at (104, -48), 1.0 high, turned 10;
// - moved by (3, 4): at (5, 5), the figures to the bit;
// - mirrored about x = 0: at (-2, 1), its rotation, height and normal as they were;
// - scaled (2, 1): at (4, 1), the same.
TEST(KvDbAffineImage, ATextTurnsAndScalesWithAnEvenMatrixAndOnlyMovesOtherwise) {
    const double deg = M_PI / 180;
    const KvGeVector3d z(0, 0, 1);
    const struct {
        const char* what;
        KvGeMatrix3d m;
        KvGePoint3d at;
        double rotation, height;
    } cases[] = {
        {"turned",
         KvGeMatrix3d::rotation(30 * deg, z, KvGePoint3d(1, 1, 0)),
         {1 + std::cos(30 * deg), 1.5, 0},
         40,
         0.5},
        {"scaled and moved",
         KvGeMatrix3d::translation(KvGeVector3d(100, -50, 0)) * KvGeMatrix3d::scaling(2),
         {104, -48, 0},
         10,
         1.0},
        {"moved", KvGeMatrix3d::translation(KvGeVector3d(3, 4, 0)), {5, 5, 0}, 10, 0.5},
        {"mirrored", plan(-1, 0, 0, 1, 0, 0), {-2, 1, 0}, 10, 0.5},
        {"scaled unevenly", plan(2, 0, 0, 1, 0, 0), {4, 1, 0}, 10, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KvDbText text(KvGePoint3d(2, 1, 0), L"A", KvDbObjectId(), 0.5, 10 * deg);
        ASSERT_EQ(text.transformBy(c.m), Korv::eOk);
        expectPoint(text.position(), c.at, "position");
        EXPECT_NEAR(text.rotation(), c.rotation * deg, 1e-12);
        EXPECT_NEAR(text.height(), c.height, 1e-12);
        expectPoint(KvGePoint3d::kOrigin + text.normal(), KvGePoint3d(0, 0, 1), "normal");
    }
    KvDbText moved(KvGePoint3d(2, 1, 0), L"A", KvDbObjectId(), 0.5, 10 * deg);
    ASSERT_EQ(moved.transformBy(KvGeMatrix3d::translation(KvGeVector3d(3, 4, 0))), Korv::eOk);
    EXPECT_EQ(moved.rotation(), 10 * deg) << "a move keeps the rotation to the bit";
    EXPECT_EQ(moved.height(), 0.5);
}
