// The area dissection: room outlines cut into figures whose formulas add up to the
// outline's area, the figures' formulas, the cutting by a line, and the failures.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "kvge/KvGeTol.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace ad = JnDbAreaDissection;

namespace {

struct Pt {
    double x, y, bulge;
};

QelGeRing ring(const std::vector<Pt>& pts) {
    KvArray<KvGePoint2d> p;
    KvArray<double> b;
    for (const Pt& q : pts) {
        p.append(KvGePoint2d(q.x, q.y));
        b.append(q.bulge);
    }
    return QelGeRing(p, b);
}

QelGeProfile profile(const std::vector<std::vector<Pt>>& rings) {
    QelGeProfile prof;
    for (const auto& r : rings) EXPECT_EQ(prof.appendRing(ring(r)), Korv::eOk);
    return prof;
}

std::vector<Pt> rectPoints(double x0, double y0, double x1, double y1) {
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

std::vector<Pt> reversed(std::vector<Pt> pts) {
    std::vector<Pt> out(pts.rbegin(), pts.rend());
    return out;
}

// The room of 4.20 × 3.60 with a semicircular bay of r = 1.20 in the middle of its upper
// long side: bulge 1 bays out, bulge -1 cuts in.
std::vector<Pt> bayRoom(double bulge) {
    return {{0, 0, 0}, {4.2, 0, 0}, {4.2, 3.6, 0}, {3.3, 3.6, bulge}, {0.9, 3.6, 0}, {0, 3.6, 0}};
}

// A staircase of n steps of 0.1 × 0.1 m on a 0.1 m deep base.
std::vector<Pt> stairs(int n) {
    std::vector<Pt> pts{{0, 0, 0}, {0.1 * n, 0, 0}};
    for (int i = n; i > 0; --i) {
        pts.push_back({0.1 * i, 0.1 * (n - i + 1), 0});
        pts.push_back({0.1 * (i - 1), 0.1 * (n - i + 1), 0});
    }
    pts.pop_back();
    pts.push_back({0, 0.1 * n, 0});
    return pts;
}

// The user locale of the stand-in host is read from KORVEX_LOCALE at every call.
struct DissectionTest : QntTest {
    std::string oldLocale;
    bool hadLocale = false;
    void SetUp() override {
        QntTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk); // a metre drawing
        if (const char* old = std::getenv("KORVEX_LOCALE")) {
            hadLocale = true;
            oldLocale = old;
        }
        setenv("KORVEX_LOCALE", "de-DE", 1); // a comma locale
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setLengthPrecision(2);
        vars->close();
    }
    void TearDown() override {
        if (hadLocale) setenv("KORVEX_LOCALE", oldLocale.c_str(), 1);
        else unsetenv("KORVEX_LOCALE");
        QntTest::TearDown();
    }
    struct Figure {
        std::wstring formula;
        double area;
        int segments;
    };
    std::vector<Figure> figures(const QelGeProfile& dissection) {
        std::vector<Figure> out;
        for (int i = 0; i < dissection.numRings(); ++i) {
            CString formula;
            double area = 0;
            EXPECT_TRUE(ad::getShapeFormula(db.get(), *dissection.ringAt(i), formula, area)) << "figure " << i;
            out.push_back({formula.GetString(), area, dissection.ringAt(i)->numSegments()});
        }
        return out;
    }
};

double sum(const std::vector<DissectionTest::Figure>& figs) {
    double s = 0;
    for (const auto& f : figs) s += f.area;
    return s;
}

TEST_F(DissectionTest, OutlinesAreCutIntoFiguresWhoseAreasAddUp) {
    const double quarter = std::tan(KvGe::kPi / 8); // the bulge of a 90° arc
    struct Case {
        const char* name;
        QelGeProfile outline;
        double area;
        std::vector<double> figureAreas; // in the order the figures come
        std::wstring firstFormula;       // empty: not checked
    };
    const Case cases[] = {
        {"L-shape",
         profile({{{0, 0, 0}, {5.5, 0, 0}, {5.5, 2.5, 0}, {2.5, 2.5, 0}, {2.5, 4, 0}, {0, 4, 0}}}),
         17.5,
         {3.75, 13.75},
         L""},
        {"trapezoid",
         profile({{{0, 0, 0}, {5, 0, 0}, {4, 2.5, 0}, {1, 2.5, 0}}}),
         10.0,
         {10.0},
         L"(5,00 + 3,00) * 2,50 / 2"},
        {"right triangle", profile({{{0, 0, 0}, {3.6, 0, 0}, {0, 2.5, 0}}}), 4.5, {4.5}, L"(3,60 * 2,50) / 2"},
        {"bay outwards", profile({bayRoom(1)}), 15.12 + 0.72 * KvGe::kPi, {0.72 * KvGe::kPi, 15.12}, L""},
        {"bay inwards", profile({bayRoom(-1)}), 15.12 - 0.72 * KvGe::kPi, {-0.72 * KvGe::kPi, 15.12}, L""},
        {"90° segment",
         profile({{{1.5, 0, quarter}, {0, 1.5, 0}}}),
         2.25 * (KvGe::kPi / 2 - 1) / 2,
         {2.25 * (KvGe::kPi / 2 - 1) / 2},
         // At two decimals the formula works out to 0.65 where the figure is 0.642146.
         L"1,500 * 1,500 * (2,356/1,500 - sin(2,356/1,500)) / 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.outline.area(), c.area, 1e-12);
        QelGeProfile dissection;
        ASSERT_EQ(ad::dissectCopy(c.outline, dissection, false), ad::kDissectOk);
        const auto figs = figures(dissection);
        ASSERT_EQ(figs.size(), c.figureAreas.size());
        for (size_t i = 0; i < figs.size(); ++i) EXPECT_NEAR(figs[i].area, c.figureAreas[i], 1e-9) << i;
        EXPECT_NEAR(sum(figs), c.area, 1e-9 * c.area);
        if (!c.firstFormula.empty()) {
            EXPECT_EQ(figs[0].formula, c.firstFormula);
        }
    }
}

// Columns in a room, free and against a wall, and a column inside a bay: the bay's arc is
// halved so that no circle segment holds the column, and the figures still add up.
TEST_F(DissectionTest, RoomsWithHolesAddUp) {
    struct Case {
        const char* name;
        QelGeProfile outline;
        int circleSegments;
    };
    const Case cases[] = {
        {"free column", profile({rectPoints(0, 0, 4.5, 3.2), reversed(rectPoints(2, 1, 2.3, 1.3))}), 0},
        {"column against a wall", profile({rectPoints(0, 0, 4.5, 3.2), reversed(rectPoints(2, 0, 2.3, 0.3))}), 0},
        {"column touching a corner", profile({rectPoints(0, 0, 4.5, 3.2), reversed(rectPoints(4.2, 2.9, 4.5, 3.2))}),
         0},
        {"column in the bay", profile({bayRoom(1), reversed(rectPoints(2.0, 3.65, 2.2, 3.85))}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QelGeProfile dissection;
        ASSERT_EQ(ad::dissectCopy(c.outline, dissection, false), ad::kDissectOk);
        const auto figs = figures(dissection);
        int segments = 0;
        for (const auto& f : figs) segments += f.segments == 2;
        EXPECT_EQ(segments, c.circleSegments);
        EXPECT_NEAR(sum(figs), c.outline.area(), 1e-9 * c.outline.area());
    }
}

TEST_F(DissectionTest, RectangleAndItsTriangulation) {
    const QelGeProfile room = profile({rectPoints(0, 0, 4, 3)});
    QelGeProfile dissection;
    ASSERT_EQ(ad::dissectCopy(room, dissection, false), ad::kDissectOk);
    ASSERT_EQ(dissection.numRings(), 1);
    EXPECT_EQ(figures(dissection)[0].formula, L"4,00 * 3,00");

    ASSERT_EQ(ad::dissectCopy(room, dissection, true), ad::kDissectOk);
    ASSERT_EQ(dissection.numRings(), 2);
    for (int i = 0; i < 2; ++i) {
        const QelGeRing& t = *dissection.ringAt(i);
        EXPECT_EQ(t.numSegments(), 3);
        EXPECT_NEAR(t.area(), 6.0, 1e-12); // counter-clockwise halves along one diagonal
    }
    EXPECT_NEAR(sum(figures(dissection)), 12.0, 1e-12);
}

// The failures: nothing is dissected, the caller's tolerance comes back on every path.
TEST_F(DissectionTest, FailuresLeaveTheCallersToleranceAndNoFigures) {
    const double nan = std::nan("");
    QelGeProfile radiusZero = profile({rectPoints(0, 0, 4, 3)});
    radiusZero.ringAt(0)->segmentAt(2)->setCurve(new KvGeCircArc2d(KvGePoint2d(2, 3), 0.0, 0.0, KvGe::kPi));
    struct Case {
        const char* name;
        QelGeProfile outline;
        ad::JnDissectRet expected;
    };
    const Case cases[] = {
        {"crossing outline", profile({{{0, 0, 0}, {4, 3, 0}, {4, 0, 0}, {0, 3, 0}}}), ad::kDissectSelfIntersecting},
        {"outline touching itself", profile({{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {2, 0, 0}, {0, 3, 0}}}),
         ad::kDissectSelfIntersecting},
        {"one vertex", profile({{{1, 1, 0}}}), ad::kDissectInvalidInput},
        {"arc of radius 0", radiusZero, ad::kDissectInvalidInput},
        {"NaN coordinate", profile({{{0, 0, 0}, {4, 0, 0}, {4, nan, 0}, {0, 3, 0}}}), ad::kDissectInvalidInput},
        {"too many steps", profile({stairs(300)}), ad::kDissectTooManySteps},
        // Figures that miss or overshoot the profile's area: an outline running clockwise
        // gives no figure; a hole outside its outline is no part of any figure.
        {"clockwise outline", profile({reversed(rectPoints(0, 0, 4, 4))}), ad::kDissectAreaMismatch},
        {"hole outside", profile({rectPoints(0, 0, 4, 4), reversed(rectPoints(5, 0, 6, 1))}), ad::kDissectAreaMismatch},
    };
    const KvGeTol saved = KvGeContext::gTol;
    KvGeContext::gTol = KvGeTol(2.5e-10, 3.5e-12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QelGeProfile dissection = profile({rectPoints(10, 10, 11, 11)}); // the caller's earlier content
        QelGeProfile work(c.outline);
        EXPECT_EQ(ad::dissect(work, dissection, false), c.expected);
        EXPECT_EQ(KvGeContext::gTol.equalPoint(), 2.5e-10);
        EXPECT_EQ(KvGeContext::gTol.equalVector(), 3.5e-12);
        if (c.expected == ad::kDissectSelfIntersecting || c.expected == ad::kDissectInvalidInput) {
            EXPECT_EQ(dissection.numRings(), 1); // untouched
        }
        QelGeProfile fresh;
        EXPECT_EQ(ad::dissectCopy(c.outline, fresh, false), c.expected);
        EXPECT_EQ(fresh.numRings(), 0);
    }
    QelGeProfile room = profile({bayRoom(-1)}), dissection; // and on success
    EXPECT_EQ(ad::dissect(room, dissection, true), ad::kDissectOk);
    EXPECT_EQ(KvGeContext::gTol.equalPoint(), 2.5e-10);
    EXPECT_EQ(KvGeContext::gTol.equalVector(), 3.5e-12);
    KvGeContext::gTol = saved;
}

TEST_F(DissectionTest, EmptyProfile) {
    QelGeProfile empty, dissection;
    EXPECT_EQ(ad::dissect(empty, dissection, false), ad::kDissectOk);
    EXPECT_EQ(dissection.numRings(), 0);
    EXPECT_EQ(ad::doRecursiveTrapezoidation(empty, dissection), ad::kDissectNoCut);
}

TEST_F(DissectionTest, FiguresAndTheirFormulas) {
    struct Case {
        const char* name;
        std::vector<Pt> pts;
        ad::JnDissectShape shape;
        std::wstring formula;
        double area;
    };
    const Case cases[] = {
        {"square", rectPoints(0, 0, 4, 4), ad::kShapeSquare, L"4,00 * 4,00", 16},
        {"rectangle", rectPoints(0, 0, 5, 2), ad::kShapeRectangle, L"5,00 * 2,00", 10},
        {"right triangle, legs first",
         {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}},
         ad::kShapeRightTriangle,
         L"(3,00 * 4,00) / 2",
         6},
        {"right triangle, legs second",
         {{3, 4, 0}, {0, 0, 0}, {3, 0, 0}},
         ad::kShapeRightTriangle,
         L"(3,00 * 4,00) / 2",
         6},
        {"triangle", {{0, 0, 0}, {6, 0, 0}, {1, 2, 0}}, ad::kShapeTriangle, L"(6,00 * 2,00) / 2", 6},
        {"trapezoid, long side first",
         {{0, 0, 0}, {6, 0, 0}, {5, 2, 0}, {1, 2, 0}},
         ad::kShapeTrapezoid,
         L"(6,00 + 4,00) * 2,00 / 2",
         10},
        {"trapezoid, short side first",
         {{1, 2, 0}, {0, 0, 0}, {6, 0, 0}, {5, 2, 0}},
         ad::kShapeTrapezoid,
         L"(6,00 + 4,00) * 2,00 / 2",
         10},
        {"rhombus", {{0, 0, 0}, {4, 3, 0}, {8, 0, 0}, {4, -3, 0}}, ad::kShapeRhombus, L"(8,00 * 6,00) / 2", 24},
        // Sides whose lengths differ in the last bits: no rhombus.
        {"rhombus off by a bit",
         {{0, 0, 0}, {4, 3, 0}, {8, 0, 0}, {4, -3.000000000000002, 0}},
         ad::kShapeParallelogram,
         L"5,00 * 4,80",
         24},
        // Strongly skewed: the height lies between the lines of the long sides, not
        // between the sides as segments (those are √10 apart).
        {"skewed parallelogram",
         {{0, 0, 0}, {10, 0, 0}, {13, 1, 0}, {3, 1, 0}},
         ad::kShapeParallelogram,
         L"10,00 * 1,00",
         10},
        {"half disc",
         {{2, 0, 1}, {-2, 0, 0}},
         ad::kShapeCircleSegment,
         L"2,00 * 2,00 * (6,28/2,00 - sin(6,28/2,00)) / 2",
         2 * KvGe::kPi},
        {"half disc, clockwise",
         {{-2, 0, -1}, {2, 0, 0}},
         ad::kShapeCircleSegment,
         L"2,00 * 2,00 * (6,28/2,00 - sin(6,28/2,00)) / 2",
         -2 * KvGe::kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QelGeRing r = ring(c.pts);
        ad::JnDissectShape shape = ad::kShapeNone;
        double first = 0, second = 0, third = 0;
        KvGeLineSeg2d s1, s2, s3;
        EXPECT_TRUE(ad::shapeDetector(r, shape, first, second, third, s1, s2, s3));
        EXPECT_EQ(shape, c.shape);
        CString formula;
        double area = 0;
        EXPECT_TRUE(ad::getShapeFormula(db.get(), r, formula, area));
        EXPECT_EQ(std::wstring(formula.GetString()), c.formula);
        EXPECT_NEAR(area, c.area, 1e-12);
        EXPECT_NEAR(std::fabs(area), std::fabs(r.area()), 1e-12);
    }
    // No parallel sides: not a known figure, still measured as a trapezoid on sides 1 and 3.
    const QelGeRing quad = ring({{0, 0, 0}, {6, 0, 0}, {5, 3, 0}, {1, 2, 0}});
    EXPECT_FALSE(ad::isKnownShape(quad));
    int longer = -1, shorter = -1;
    ad::getParallelSegments(quad, longer, shorter);
    EXPECT_EQ(longer, 1);
    EXPECT_EQ(shorter, 3);
    // Five sides are no figure.
    CString formula;
    double area = 7;
    EXPECT_FALSE(
        ad::getShapeFormula(db.get(), ring({{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 2, 0}, {0, 2, 0}}), formula, area));
    EXPECT_EQ(std::wstring(formula.GetString()), L"0,00 * 0,00");
    EXPECT_EQ(area, 0.0);
}

// The segment by a curved wall's face of r = 6.325 between two outer walls' faces 5.70 apart
// reads the same wherever the room stands: t = 2 asin(2.85 / r) = 0.934859, the arc r t =
// 5.912981, the area r^2 / 2 (t - sin t) = 2.607237, shown 2.61. At two decimals 6,33 and 5,91
// give 2.6015 (2.60), so three are printed: 6,325 and 5,913 give 2.6073 (2.61). Far from the
// origin the radius came out a hair short of its half, 6,32 and 5,91 gave 2.6053 (2.61), and the
// formula stopped at two decimals.
TEST_F(DissectionTest, ACircleSegmentsFormulaReadsTheSameWhereverItStands) {
    const double r = 6.325, t = 2 * std::asin(2.85 / r), bulge = std::tan(t / 4);
    struct Place {
        double degrees, x, y;
    };
    const Place places[] = {{0, 0, 0},
                            {30, 40, -25},
                            {25, 2500, -1800},
                            {0, 3500000, 5800000},
                            {30, 3500000, 5800000},
                            {25, 3500000, 5400000},
                            {-40, 1000000, 1000000},
                            {73, 1000000, 5400000},
                            {90, 3500000.25, 5800000.75},
                            {-117, 2500000, 5600000}};
    for (const Place& at : places) {
        SCOPED_TRACE(testing::Message() << at.degrees << " degrees at " << at.x << ", " << at.y);
        const double c = std::cos(at.degrees * KvGe::kPi / 180), n = std::sin(at.degrees * KvGe::kPi / 180);
        const auto site = [&](double x, double y, double b) {
            return Pt{at.x + x * c - y * n, at.y + x * n + y * c, b};
        };
        CString formula;
        double area = 0;
        EXPECT_TRUE(ad::getShapeFormula(db.get(), ring({site(0, 0, bulge), site(0, 5.7, 0)}), formula, area));
        EXPECT_EQ(std::wstring(formula.GetString()), L"6,325 * 6,325 * (5,913/6,325 - sin(5,913/6,325)) / 2");
        EXPECT_NEAR(std::fabs(area), 2.607237, 1e-6);
    }
}

// In a millimetre drawing the setup converts lengths to metres.
TEST_F(DissectionTest, FormulaInAConvertedDrawing) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    CString formula;
    double area = 0;
    ASSERT_TRUE(ad::getShapeFormula(db.get(), ring(rectPoints(0, 0, 4000, 3000)), formula, area));
    EXPECT_EQ(std::wstring(formula.GetString()), L"4,00 * 3,00");
    EXPECT_NEAR(area, 12.0, 1e-12);
}

TEST_F(DissectionTest, SplittingByALine) {
    const QelGeProfile square = profile({rectPoints(0, 0, 10, 10)});
    QelGeProfile left, right;
    ad::splitProfile(square, KvGeLine2d(KvGePoint2d(4, 0), KvGePoint2d(4, 1)), left, right, false);
    ASSERT_EQ(left.numRings(), 1);
    ASSERT_EQ(right.numRings(), 1);
    EXPECT_EQ(left.ringAt(0)->numSegments(), 4);
    EXPECT_EQ(right.ringAt(0)->numSegments(), 4);
    EXPECT_NEAR(left.area(), 40, 1e-9);
    EXPECT_NEAR(right.area(), 60, 1e-9);

    // Whole to one side: a line along an edge, and a line missing the profile's box.
    struct Case {
        KvGeLine2d line;
        bool toLeft;
    };
    const Case cases[] = {
        {KvGeLine2d(KvGePoint2d(0, 0), KvGePoint2d(10, 0)), true},
        {KvGeLine2d(KvGePoint2d(0, 10), KvGePoint2d(10, 10)), false},
        {KvGeLine2d(KvGePoint2d(100, 0), KvGePoint2d(100, 1)), true},
        {KvGeLine2d(KvGePoint2d(100, 1), KvGePoint2d(100, 0)), false},
    };
    for (const Case& c : cases) {
        QelGeProfile l, r;
        ad::splitProfile(square, c.line, l, r, false);
        EXPECT_EQ(l.numRings(), c.toLeft ? 1 : 0);
        EXPECT_EQ(r.numRings(), c.toLeft ? 0 : 1);
    }
    // A vertex within 0.000001 of a line lies on it.
    const QelGeProfile near = profile({{{0, 0, 0}, {10, 0.0000005, 0}, {10, 10, 0}, {0, 10, 0}}});
    EXPECT_EQ(ad::profileLocation(near, KvGeLine2d(KvGePoint2d(0, 0), KvGePoint2d(1, 0))), 1);
}

TEST_F(DissectionTest, RingRepairs) {
    // A hole touching the outline at a vertex becomes part of the outline, which runs
    // round the hole and back to the touching point.
    QelGeProfile touching = profile({rectPoints(0, 0, 4, 4), std::vector<Pt>{{1, 0, 0}, {2, 1, 0}, {3, 0.5, 0}}});
    ad::joinIntersectingRings(touching);
    ASSERT_EQ(touching.numRings(), 1);
    EXPECT_EQ(touching.ringAt(0)->numSegments(), 8);
    EXPECT_NEAR(touching.area(), 16 - 0.75, 1e-12);

    // An outline touching itself at a reflex vertex inside another side splits in two.
    QelGeProfile pinched = profile({{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 0, 0}, {0, 4, 0}}});
    KvGeContext::gTol = KvGeTol(0.00001, 0.00001);
    ad::splitSelfIntersectingRing(pinched);
    KvGeContext::gTol = KvGeTol();
    ASSERT_EQ(pinched.numRings(), 2);
    EXPECT_NEAR(pinched.ringAt(0)->area(), 4, 1e-12);
    EXPECT_NEAR(pinched.ringAt(1)->area(), 4, 1e-12);

    // Overlapping holes are merged and taken from the outline.
    QelGeProfile overlapping =
        profile({rectPoints(0, 0, 4, 4), reversed(rectPoints(1, 1, 2, 2)), reversed(rectPoints(1.5, 1, 2.5, 2))});
    ad::joinHoles(overlapping);
    EXPECT_NEAR(overlapping.area(), 16 - 1.5, 1e-9);
    QelGeProfile dissection;
    QelGeProfile again =
        profile({rectPoints(0, 0, 4, 4), reversed(rectPoints(1, 1, 2, 2)), reversed(rectPoints(1.5, 1, 2.5, 2))});
    ASSERT_EQ(ad::dissect(again, dissection, false), ad::kDissectOk);
    EXPECT_NEAR(sum(figures(dissection)), 14.5, 1e-9);
}

} // namespace
