// The profile engine: booleans with arcs against analytic areas, arcs kept as arcs,
// invariants, point location, offsets, validity and bad input.

#include <gtest/gtest.h>
#include <kvge/KvGePlane.h>
#include <qelprofile/QelGeProfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"

using namespace qelprofiletest;

namespace {
using KvGe::kPi;
const KvGeTol kTol(1e-5, 1e-6);

std::unique_ptr<QelGeProfile> profile(std::vector<QelGeRing*> rings) {
    auto p = std::make_unique<QelGeProfile>();
    for (auto* r : rings) {
        EXPECT_EQ(p->appendRing(r), Korv::eOk);
    }
    return p;
}

struct Circle {
    double cx, cy, r;
};

// Every arc of the profile lies on one of the source circles, exactly.
void expectArcsOnSources(const QelGeProfile& p, const std::vector<Circle>& sources, int minArcs) {
    int arcs = 0;
    for (int i = 0; i < p.numRings(); ++i)
        for (int k = 0; k < p.ringAt(i)->numSegments(); ++k) {
            const KvGeCircArc2d* a = p.ringAt(i)->segmentAt(k)->arc();
            if (!a) continue;
            ++arcs;
            bool found = false;
            for (auto& c : sources)
                if (std::fabs(a->center().x - c.cx) < 1e-9 && std::fabs(a->center().y - c.cy) < 1e-9 &&
                    std::fabs(a->radius() - c.r) < 1e-12)
                    found = true;
            EXPECT_TRUE(found) << "arc centre " << a->center().x << "," << a->center().y << " r " << a->radius();
        }
    EXPECT_GE(arcs, minArcs);
}

TEST(QelGeProfileBoolean, AreasWithArcsMatchAnalyticValues) {
    const double lens = 2 * std::acos(0.5) - 0.5 * std::sqrt(3.0); // two unit circles 1 apart
    const double bulgeTop = 0.25;                                  // room wall bulging out
    // Segment area of the curved wall: chord 4, bulge b → θ = 4 atan b, r = c/(2 sin(θ/2)).
    const double th = 4 * std::atan(bulgeTop), rr = 4.0 / (2 * std::sin(th / 2));
    const double wallSeg = 0.5 * rr * rr * (th - std::sin(th));
    const double wallCy = 3.0 - rr * std::cos(th / 2); // centre below the chord

    struct Case {
        std::string name;
        std::vector<QelGeRing*> a, b;
        QelGeProfile::BoolOp op;
        double area;
        std::vector<Circle> circles;
        int minArcs;
    };
    std::vector<Case> cases = {
        {"circles union",
         {circle(0, 0, 1)},
         {circle(1, 0, 1)},
         QelGeProfile::kUnion,
         2 * kPi - lens,
         {{0, 0, 1}, {1, 0, 1}},
         2},
        {"circles intersection",
         {circle(0, 0, 1)},
         {circle(1, 0, 1)},
         QelGeProfile::kIntersect,
         lens,
         {{0, 0, 1}, {1, 0, 1}},
         2},
        {"circles subtraction",
         {circle(0, 0, 1)},
         {circle(1, 0, 1)},
         QelGeProfile::kSubtract,
         kPi - lens,
         {{0, 0, 1}, {1, 0, 1}},
         2},
        {"curved wall, half cut off",
         {ring({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {0, 0, bulgeTop, 0})},
         {rect(2, -1, 6, 10)},
         QelGeProfile::kIntersect,
         (12 + wallSeg) / 2,
         {{2, wallCy, rr}},
         1},
        {"bay window",
         {rect(0, 0, 6, 4)},
         {circle(6, 2, 1.5)},
         QelGeProfile::kUnion,
         24 + kPi * 1.5 * 1.5 / 2,
         {{6, 2, 1.5}},
         1},
        {"hole touching the boundary",
         {rect(0, 0, 10, 10)},
         {circle(5, 1, 1)},
         QelGeProfile::kSubtract,
         100 - kPi,
         {{5, 1, 1}},
         1},
        {"disjoint intersection is null", {rect(0, 0, 1, 1)}, {rect(5, 5, 6, 6)}, QelGeProfile::kIntersect, 0, {}, 0},
        {"touching circles union",
         {circle(0, 0, 1)},
         {circle(2, 0, 1)},
         QelGeProfile::kUnion,
         2 * kPi,
         {{0, 0, 1}, {2, 0, 1}},
         2},
        {"touching circles meet in a point only",
         {circle(0, 0, 1)},
         {circle(2, 0, 1)},
         QelGeProfile::kIntersect,
         0,
         {},
         0},
        {"annulus", {circle(0, 0, 2)}, {circle(0, 0, 1)}, QelGeProfile::kSubtract, 3 * kPi, {{0, 0, 2}, {0, 0, 1}}, 4},
        {"identical circles", {circle(1, 1, 1)}, {circle(1, 1, 1)}, QelGeProfile::kUnion, kPi, {{1, 1, 1}}, 2},
        {"tangent arc and wall", {rect(0, 0, 4, 4)}, {circle(2, 5, 1)}, QelGeProfile::kUnion, 16 + kPi, {{2, 5, 1}}, 1},
        // Arcs beyond half a turn, either way round: a chord of 2 under an arc of 270°
        // (bulge tan 67.5° = 1 + √2) has r = 2 / (2 sin 135°) = √2 about (1, 1), and its
        // segment is ½ r² (θ − sin θ) = 3π/2 + 1. On a 4 × 1 slab sharing its chord the
        // union adds the two; cut out of an 8 × 8 square it leaves 64 less the segment.
        {"arc of three quarters on a slab",
         {ring({{0, 0}, {2, 0}}, {0, 1 + std::sqrt(2.0)})},
         {rect(-1, -1, 3, 0)},
         QelGeProfile::kUnion,
         5 + 1.5 * kPi,
         {{1, 1, std::sqrt(2.0)}},
         1},
        {"clockwise arc of three quarters cut out",
         {rect(-3, -3, 5, 5)},
         {ring({{0, 0}, {2, 0}}, {-(1 + std::sqrt(2.0)), 0})},
         QelGeProfile::kSubtract,
         64 - (1 + 1.5 * kPi),
         {{1, 1, std::sqrt(2.0)}},
         1},
    };
    // Every case as given and turned by a quarter about (3, 7): the same area, arcs on
    // the turned source circles.
    for (int turned = 0; turned < 2; ++turned) {
        for (auto& c : cases) {
            SCOPED_TRACE(c.name + std::string(turned ? " (turned)" : ""));
            auto a = profile({}), b = profile({});
            for (auto* r : c.a) (void)a->appendRing(*r);
            for (auto* r : c.b) (void)b->appendRing(*r);
            std::vector<Circle> circles = c.circles;
            if (turned) {
                KvGeMatrix3d m = KvGeMatrix3d::rotation(kPi / 2, KvGeVector3d::kZAxis, KvGePoint3d(3, 7, 0));
                a->transformBy(m);
                b->transformBy(m);
                for (auto& ci : circles) {
                    KvGePoint3d q = KvGePoint3d(ci.cx, ci.cy, 0).transformBy(m);
                    ci.cx = q.x;
                    ci.cy = q.y;
                }
            }
            std::unique_ptr<QelGeProfile> r(a->booleanOp(*b, c.op, kTol));
            if (c.area == 0) {
                EXPECT_EQ(r, nullptr);
                continue;
            }
            ASSERT_NE(r, nullptr);
            EXPECT_NEAR(r->area(), c.area, 1e-9 * c.area);
            for (int i = 0; i < r->numRings(); ++i) EXPECT_TRUE(r->ringAt(i)->isClosed(KvGeTol(1e-9, 1e-9)));
            expectArcsOnSources(*r, circles, c.minArcs);
        }
    }
    for (auto& c : cases) {
        for (auto* r : c.a) delete r;
        for (auto* r : c.b) delete r;
    }
}

TEST(QelGeProfileBoolean, RoomsSharingAWallMergeIntoOneOutline) {
    // Two rooms side by side, the second with a curved outer wall: the shared wall
    // vanishes and the collinear outer walls become single segments.
    auto a = profile({rect(0, 0, 4, 3)});
    auto b = profile({ring({{4, 0}, {8, 0}, {8, 3}, {4, 3}}, {0, 0.3, 0, 0})});
    std::unique_ptr<QelGeProfile> u(a->unite(*b, kTol));
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->numRings(), 1);
    EXPECT_EQ(u->ringAt(0)->numSegments(), 4);
    EXPECT_NEAR(u->area(), a->area() + b->area(), 1e-9);
}

// Outlines that only touch along an edge share no area: a room beside a room, a wall's end on
// another wall's face, a wall across the end of two; and along an arc: a wall whose end follows
// the inner face of a curved wall, the room inside that wall. Each pair is turned and moved off
// the origin, so the shared edges run slanted and far out. By hand, for every row and
// placement: A ∩ B is empty (no result), A ∪ B = |A| + |B|, A − B = A, B − A = B.
// The curved rows, in the frame before the turn: a straight wall 0.30 thick on y = 0 and a
// half-round wall on the circle r = 5 about the origin, 0.30 thick, joined into one outline B:
// the disc R = 5.15 above y = -0.15, less the room (the disc r = 4.85 above y = 0.15). A disc
// less the part below a chord at distance d from its centre is pi R^2 - (R^2 acos(d/R) -
// d sqrt(R^2 - d^2)); the part above a chord at distance d is R^2 acos(d/R) - d sqrt(R^2 - d^2).
// The parting wall A stands on the straight wall's face, x in [-0.15, 0.15], up to the curved
// wall's inner face, its end an arc of that circle: 0.30 x (yt - 0.15) with yt = sqrt(4.85^2 -
// 0.15^2), plus the segment the arc adds, r^2/2 (th - sin th) with th = 2 asin(0.15 / 4.85).
TEST(QelGeProfileBoolean, OutlinesTouchingAlongAnEdgeOrAnArcShareNoArea) {
    const double h = 0.15, ri = 4.85, ro = 5.15;
    const auto below = [](double r, double d) { return r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d); };
    const double yt = std::sqrt(ri * ri - h * h), th = 2 * std::asin(h / ri);
    const double xo = std::sqrt(ro * ro - h * h), xi = std::sqrt(ri * ri - h * h);
    const double sweepOuter = kPi + 2 * std::asin(h / ro), sweepInner = kPi - 2 * std::asin(h / ri);
    const double wall = 2 * h * (yt - h) + 0.5 * ri * ri * (th - std::sin(th));
    const double joined = kPi * ro * ro - below(ro, h) - below(ri, h);
    const double room = below(ri, h);
    const auto rectangle = [](double x0, double y0, double x1, double y1) {
        return std::vector<QelGeRing*>{rect(x0, y0, x1, y1)};
    };
    const auto curvedWalls = [&] {
        return std::vector<QelGeRing*>{ring({{-xo, -h}, {xo, -h}}, {0, std::tan(sweepOuter / 4)}),
                                       ring({{-xi, h}, {xi, h}}, {-std::tan(sweepInner / 4), 0})};
    };
    const struct {
        const char* name;
        std::vector<QelGeRing*> a, b;
        double areaA, areaB;
    } pairs[] = {
        {"rooms sharing a whole wall", rectangle(0, 0, 4, 3), rectangle(4, 0, 8, 3), 12, 12},
        {"a wall's end on the other's face", rectangle(0, 0, 6, 0.3), rectangle(6, -2, 6.3, 4), 1.8, 1.8},
        {"a wall's face along part of the other's", rectangle(0, 0, 6, 0.3), rectangle(2, 0.3, 2.3, 5), 1.8, 1.41},
        {"one above the other, offset", rectangle(0, 0, 5, 1.38), rectangle(-1.5, 1.38, 3.2, 4), 6.9, 12.314},
        {"a wall ending on a curved wall's inner face",
         {ring({{-h, h}, {h, h}, {h, yt}, {-h, yt}}, {0, 0, std::tan(th / 4), 0})},
         curvedWalls(),
         wall,
         joined},
        {"the room inside its curved walls",
         {ring({{-xi, h}, {xi, h}}, {0, std::tan(sweepInner / 4)})},
         curvedWalls(),
         room,
         joined},
    };
    const double turns[] = {0, 30, 63, 114, 156, -117, -40};
    const KvGeVector3d places[] = {{0, 0, 0}, {120, -45, 0}, {-2500, 1800, 0}, {3.5e5, 5.8e5, 0}};
    for (const auto& pair : pairs)
        for (const double degrees : turns)
            for (const KvGeVector3d& place : places) {
                SCOPED_TRACE(std::string(pair.name) + " turned " + std::to_string(degrees) + " at " +
                             std::to_string(place.x) + ", " + std::to_string(place.y));
                auto a = profile({}), b = profile({});
                for (auto* r : pair.a) (void)a->appendRing(*r);
                for (auto* r : pair.b) (void)b->appendRing(*r);
                const KvGeMatrix3d m = KvGeMatrix3d::translation(place) *
                                       KvGeMatrix3d::rotation(degrees * kPi / 180, KvGeVector3d::kZAxis);
                a->transformBy(m);
                b->transformBy(m);
                const double tol = 1e-9 * (1 + place.length());
                ASSERT_NEAR(a->area(), pair.areaA, tol);
                ASSERT_NEAR(std::fabs(b->area()), pair.areaB, tol);
                for (const bool aFirst : {true, false}) {
                    const QelGeProfile& first = aFirst ? *a : *b;
                    const QelGeProfile& second = aFirst ? *b : *a;
                    std::unique_ptr<QelGeProfile> common(first.intersect(second, kTol));
                    EXPECT_EQ(common, nullptr) << "an area of " << (common ? common->area() : 0.0);
                    std::unique_ptr<QelGeProfile> both(first.unite(second, kTol));
                    ASSERT_NE(both, nullptr);
                    EXPECT_NEAR(both->area(), pair.areaA + pair.areaB, tol);
                    std::unique_ptr<QelGeProfile> rest(first.subtract(second, kTol));
                    ASSERT_NE(rest, nullptr);
                    EXPECT_NEAR(rest->area(), aFirst ? pair.areaA : pair.areaB, tol);
                }
            }
    for (const auto& pair : pairs) {
        for (auto* r : pair.a) delete r;
        for (auto* r : pair.b) delete r;
    }
}

TEST(QelGeProfileBoolean, NearlyCoincidentArcsStayArcs) {
    // Two circles 5e-6 apart in radius (below the tolerance): the union is one circle
    // made of arcs of the two sources, its area between the two.
    auto a = profile({circle(0, 0, 1)}), b = profile({circle(0, 0, 1 + 5e-6)});
    std::unique_ptr<QelGeProfile> r(a->unite(*b, kTol));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->numRings(), 1);
    EXPECT_GE(r->area(), kPi - 1e-9);
    EXPECT_LE(r->area(), kPi * (1 + 5e-6) * (1 + 5e-6) + 1e-9);
    expectArcsOnSources(*r, {{0, 0, 1}, {0, 0, 1 + 5e-6}}, 2);
}

TEST(QelGeProfileBoolean, BadInputGivesNull) {
    auto a = profile({rect(0, 0, 2, 2)});
    auto b = profile({rect(1, 1, 3, 3)});
    QelGeProfile empty;
    EXPECT_EQ(a->unite(*b, KvGeTol(0.0, 1e-6)), nullptr); // zero tolerance
    EXPECT_EQ(empty.intersect(*a, kTol), nullptr);
    std::unique_ptr<QelGeProfile> u(a->unite(empty, kTol));
    ASSERT_NE(u, nullptr);
    EXPECT_NEAR(u->area(), 4, 1e-12);
    // A self-intersecting bow tie and a ring of zero-length segments do not crash.
    auto bow = profile({ring({{0, 0}, {2, 2}, {2, 0}, {0, 2}})});
    EXPECT_FALSE(bow->isValid(kTol));
    std::unique_ptr<QelGeProfile> x(bow->unite(*a, kTol));
    ASSERT_NE(x, nullptr);
    // A single full-circle segment, zero-length pieces and a point at infinity.
    auto* whole = new QelGeRing();
    (void)whole->appendSegment(new QelGeSegment2d(new KvGeCircArc2d(KvGePoint2d(1, 1), 0.5)));
    auto single = profile({whole});
    EXPECT_FALSE(single->isValid(kTol));
    std::unique_ptr<QelGeProfile> s1(single->intersect(*a, kTol));
    ASSERT_NE(s1, nullptr);
    EXPECT_NEAR(s1->area(), kPi / 4, 1e-9);
    auto stutter = profile({ring({{0, 0}, {0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}})});
    EXPECT_FALSE(stutter->isValid(kTol));
    std::unique_ptr<QelGeProfile> s2(stutter->unite(*b, kTol));
    ASSERT_NE(s2, nullptr);
    EXPECT_NEAR(s2->area(), 7, 1e-9);
    auto wild = profile({ring({{0, 0}, {std::nan(""), 0}, {2, 2}})});
    EXPECT_EQ(std::unique_ptr<QelGeProfile>(wild->unite(*a, kTol)), nullptr);
    auto dots = profile({ring({{1, 1}, {1, 1}, {1, 1}})});
    EXPECT_FALSE(dots->isValid(kTol));
    std::unique_ptr<QelGeProfile> y(dots->intersect(*a, kTol));
    EXPECT_EQ(y, nullptr);
}

TEST(QelGeRing, AreaInvariants) {
    // A room with a curved wall: translation and a quarter turn keep the area,
    // reversal flips its sign.
    std::unique_ptr<QelGeRing> r(ring({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {0, -0.3, 0.4, 0}));
    double a = r->area();
    struct Case {
        const char* name;
        KvGeMatrix3d m;
    };
    const Case cases[] = {
        {"translation", KvGeMatrix3d::translation(KvGeVector3d(1e3, -2e3, 0))},
        {"quarter turn", KvGeMatrix3d::rotation(kPi / 2, KvGeVector3d::kZAxis, KvGePoint3d(7, 3, 0))},
        {"mirror and back",
         KvGeMatrix3d::mirroring(KvGePlane::kYZPlane) * KvGeMatrix3d::mirroring(KvGePlane::kYZPlane)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QelGeRing t(*r);
        t.transformBy(c.m);
        EXPECT_NEAR(t.area(), a, 1e-9 * std::fabs(a));
    }
    QelGeRing m(*r);
    m.transformBy(KvGeMatrix3d::mirroring(KvGePlane::kYZPlane));
    EXPECT_NEAR(m.area(), -a, 1e-9 * std::fabs(a));
    QelGeRing rev(*r);
    rev.reverse();
    EXPECT_NEAR(rev.area(), -a, 1e-12);
    EXPECT_TRUE(rev.isClosed(kTol));
}

TEST(QelGeRing, PointLocationCodes) {
    std::unique_ptr<QelGeRing> r(ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {0, 0.5, 0, 0}));
    auto p = profile({rect(0, 0, 10, 10), ring({{2, 2}, {2, 4}, {4, 4}, {4, 2}})}); // hole
    struct Case {
        KvGePoint2d pt;
        int ring;
        int prof;
    };
    const Case cases[] = {
        {{1, 1}, QelGeRing::kInside, QelGeProfile::kInside},
        {{4.3, 2}, QelGeRing::kInside, QelGeProfile::kInside}, // inside the bulge
        {{0, 0}, QelGeRing::kOnVertex, QelGeProfile::kOnBoundary},
        {{2, 0}, QelGeRing::kOnSegment, QelGeProfile::kOnBoundary},
        {{3, 3}, QelGeRing::kInside, QelGeProfile::kOutside}, // in the hole
        {{-1, 1}, QelGeRing::kOutside, QelGeProfile::kOutside},
        {{3, 2}, QelGeRing::kInside, QelGeProfile::kOnBoundary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pt.x) + "," + std::to_string(c.pt.y));
        EXPECT_EQ(r->pointLocation(c.pt, kTol), c.ring);
        EXPECT_EQ(p->pointLocation(c.pt, kTol), c.prof);
    }
}

TEST(QelGeRing, OffsetSignConvention) {
    struct Case {
        const char* name;
        bool ccw;
        double d;
        double area;
    };
    const Case cases[] = {
        {"ccw inwards", true, 1.0, 4.0},
        {"ccw outwards", true, -1.0, 36.0},
        {"cw hole grows: the filled area shrinks as well", false, 1.0, -36.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QelGeRing> r(rect(0, 0, 4, 4));
        if (!c.ccw) r->reverse();
        KvArray<QelGeRing*> out;
        ASSERT_TRUE(r->offset(c.d, out, kTol));
        ASSERT_EQ(out.length(), 1);
        EXPECT_NEAR(out[0]->area(), c.area, 1e-9);
        delete out[0];
    }
    // An arc changes radius: a circle of radius 2 offset inwards by 0.5.
    std::unique_ptr<QelGeRing> c(circle(0, 0, 2));
    KvArray<QelGeRing*> out;
    ASSERT_TRUE(c->offset(0.5, out, kTol));
    ASSERT_EQ(out.length(), 1);
    EXPECT_NEAR(out[0]->area(), kPi * 1.5 * 1.5, 1e-9);
    delete out[0];
    // A rounded rectangle: lines meet their arcs tangentially, before and after.
    const double r = 1, w = 6, h = 4, t = std::tan(kPi / 8);
    std::unique_ptr<QelGeRing> rounded(ring(
        {{r, 0}, {w - r, 0}, {w, r}, {w, h - r}, {w - r, h}, {r, h}, {0, h - r}, {0, r}}, {0, t, 0, t, 0, t, 0, t}));
    auto roundedArea = [](double W, double H, double R) { return W * H - (4 - kPi) * R * R; };
    EXPECT_NEAR(rounded->area(), roundedArea(w, h, r), 1e-12);
    struct Grow {
        double d;
        double area;
        int arcs;
    };
    const Grow grows[] = {{-1.0, roundedArea(w + 2, h + 2, r + 1), 4}, {0.5, roundedArea(w - 1, h - 1, r - 0.5), 4}};
    for (const auto& g : grows) {
        SCOPED_TRACE(g.d);
        out.removeAll();
        ASSERT_TRUE(rounded->offset(g.d, out, kTol));
        ASSERT_EQ(out.length(), 1);
        EXPECT_NEAR(out[0]->area(), g.area, 1e-9);
        int arcs = 0;
        for (int i = 0; i < out[0]->numSegments(); ++i) arcs += out[0]->segmentAt(i)->isArc() ? 1 : 0;
        EXPECT_EQ(arcs, g.arcs);
        delete out[0];
    }
    // Offsetting away everything gives nothing.
    out.removeAll();
    std::unique_ptr<QelGeRing> sq(rect(0, 0, 1, 1));
    EXPECT_FALSE(sq->offset(2.0, out, kTol));
}

TEST(QelGeRing, ValidityRelationsAndCleanUp) {
    std::unique_ptr<QelGeRing> big(rect(0, 0, 10, 10)), small(rect(2, 2, 3, 3)), far(rect(20, 0, 21, 1)),
        cross(rect(5, 5, 15, 6));
    EXPECT_EQ(small->relationTo(*big, kTol), QelGeRing::kRelInside);
    EXPECT_EQ(big->relationTo(*small, kTol), QelGeRing::kRelContains);
    EXPECT_EQ(far->relationTo(*big, kTol), QelGeRing::kRelDisjoint);
    EXPECT_EQ(cross->relationTo(*big, kTol), QelGeRing::kRelIntersecting);
    QelGeRing rev(*big);
    rev.reverse();
    rev.restartAt(KvGePoint2d(10, 10), kTol);
    EXPECT_EQ(rev.relationTo(*big, kTol), QelGeRing::kRelCoincidentReversed);
    EXPECT_EQ(big->relationTo(*big, kTol), QelGeRing::kRelCoincident);

    // Collinear pieces and a tiny segment are cleaned away.
    std::unique_ptr<QelGeRing> messy(ring({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 1 + 1e-7}, {2, 2}, {0, 2}}));
    EXPECT_TRUE(messy->isValid(KvGeTol(1e-9, 1e-9)));
    messy->cleanUp(kTol);
    EXPECT_EQ(messy->numSegments(), 4);
    EXPECT_NEAR(messy->area(), 4, 1e-6);
    EXPECT_TRUE(messy->isClosed(kTol));

    std::unique_ptr<QelGeRing> one(ring({{0, 0}, {1, 0}}));
    EXPECT_EQ(one->removeSegmentAt(1), Korv::eOk);
    EXPECT_FALSE(one->isValid(kTol));
    QelGeRing none;
    EXPECT_FALSE(none.isValid(kTol));
    EXPECT_EQ(none.pointLocation(KvGePoint2d(0, 0), kTol), QelGeRing::kOutside);
}

TEST(QelGeProfile, CentroidAndCentrePoint) {
    // An L-shape: its centroid lies outside the shape near the inner corner.
    auto l = profile({ring({{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}})});
    KvGePoint2d c = l->centroid();
    double a1 = 10, a2 = 9; // bottom bar 10×1, left bar 1×9
    EXPECT_NEAR(c.x, (a1 * 5 + a2 * 0.5) / (a1 + a2), 1e-12);
    EXPECT_NEAR(c.y, (a1 * 0.5 + a2 * 5.5) / (a1 + a2), 1e-12);
    KvGePoint2d p;
    ASSERT_TRUE(l->centerPoint(p, kTol));
    EXPECT_EQ(l->pointLocation(p, kTol), QelGeProfile::kInside);
    // A square: the centre point is its centroid, which stays put.
    auto sq = profile({rect(0, 0, 4, 4)});
    ASSERT_TRUE(sq->centerPoint(p, kTol));
    EXPECT_NEAR(p.x, 2, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    // A half disc: centroid 4r/(3π) above the diameter.
    auto half = profile({ring({{1, 0}, {-1, 0}}, {1.0, 0.0})});
    EXPECT_NEAR(half->centroid().y, 4 / (3 * kPi), 1e-12);
    QelGeProfile empty;
    EXPECT_FALSE(empty.centerPoint(p, kTol));
}

// The centre point is the point of the search grids (64 x 64 over the extents, then two finer
// 8 x 8 grids about the best cell) inside the profile and farthest from its boundary, unless the
// centroid lies inside with at least half that margin. The reference below searches the plain
// way (every grid point located, then measured); the profile's own search must find the same
// point to the last bit, on shapes whose centroid lies outside (L, U), in a hole (a frame), on
// an arc edge (half disc) and whose centre point is the centroid (square).
TEST(QelGeProfile, TheCentrePointIsTheFarthestInsidePointOfItsSearchGrids) {
    const auto reference = [](const QelGeProfile& pr) {
        const auto distance = [&](const KvGePoint2d& p) {
            double d = 1e300;
            for (int i = 0; i < pr.numRings(); ++i) d = std::min(d, pr.ringAt(i)->distanceTo(p));
            return d;
        };
        KvGePoint2d lo, hi;
        pr.getExtents(lo, hi);
        const KvGePoint2d c = pr.centroid();
        KvGePoint2d best = c;
        double bestD = -1;
        const auto consider = [&](const KvGePoint2d& p) {
            if (pr.pointLocation(p, kTol) != QelGeProfile::kInside) return;
            const double d = distance(p);
            if (d > bestD) {
                bestD = d;
                best = p;
            }
        };
        const double w = hi.x - lo.x, h = hi.y - lo.y;
        for (int iy = 0; iy < 64; ++iy)
            for (int ix = 0; ix < 64; ++ix)
                consider(KvGePoint2d(lo.x + w * (ix + 0.5) / 64, lo.y + h * (iy + 0.5) / 64));
        double cw = w / 64, ch = h / 64;
        for (int level = 0; level < 2; ++level) {
            const KvGePoint2d centre = best;
            for (int iy = 0; iy < 8; ++iy)
                for (int ix = 0; ix < 8; ++ix)
                    consider(
                        KvGePoint2d(centre.x - cw / 2 + cw * (ix + 0.5) / 8, centre.y - ch / 2 + ch * (iy + 0.5) / 8));
            cw /= 8;
            ch /= 8;
        }
        if (pr.pointLocation(c, kTol) == QelGeProfile::kInside && distance(c) >= 0.5 * bestD) return c;
        return best;
    };
    const auto hole = [](QelGeRing* r) {
        r->reverse();
        return r;
    };
    struct Case {
        const char* name;
        std::unique_ptr<QelGeProfile> shape;
    };
    Case cases[] = {
        {"L", profile({ring({{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}})})},
        {"U turned and off the origin", profile({ring({{1000, 2000},
                                                       {1006, 2000},
                                                       {1006, 2005},
                                                       {1005, 2005},
                                                       {1005, 2001},
                                                       {1001, 2001},
                                                       {1001, 2005},
                                                       {1000, 2005}})})},
        {"frame", profile({rect(0, 0, 6, 4), hole(rect(1, 1, 4, 3))})},
        {"half disc", profile({ring({{1, 0}, {-1, 0}}, {1.0, 0.0})})},
        {"square", profile({rect(-3, -3, 4, 4)})},
    };
    for (const Case& c : cases) {
        KvGePoint2d p;
        ASSERT_TRUE(c.shape->centerPoint(p, kTol)) << c.name;
        const KvGePoint2d want = reference(*c.shape);
        EXPECT_EQ(p.x, want.x) << c.name;
        EXPECT_EQ(p.y, want.y) << c.name;
        EXPECT_EQ(c.shape->pointLocation(p, kTol), QelGeProfile::kInside) << c.name;
    }
}

TEST(QelGeProfile, ClipByDirectedLineKeepsTheRightSide) {
    auto sq = profile({rect(0, 0, 4, 4)});
    std::unique_ptr<QelGeProfile> r(sq->clipByLine(KvGePoint2d(1, 0), KvGePoint2d(1, 4), kTol));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->area(), 12, 1e-9); // x from 1 to 4
    KvGePoint2d lo, hi;
    r->getExtents(lo, hi);
    EXPECT_NEAR(lo.x, 1, 1e-12);
    QelGeProfile *right = nullptr, *left = nullptr;
    ASSERT_TRUE(sq->splitByLine(KvGePoint2d(0, 1), KvGePoint2d(4, 1), right, left, kTol));
    ASSERT_TRUE(right && left);
    EXPECT_NEAR(right->area(), 4, 1e-9);
    EXPECT_NEAR(left->area(), 12, 1e-9);
    delete right;
    delete left;
}

TEST(QelGeRing, SegmentCrossingsAndExtents) {
    std::unique_ptr<QelGeRing> c(circle(0, 0, 1));
    QelGeSegment2d s(KvGePoint2d(-2, 0), KvGePoint2d(2, 0));
    KvArray<KvGePoint2d> pts;
    EXPECT_EQ(c->crossings(s, pts, kTol), 2);
    EXPECT_NEAR(pts[0].x, -1, 1e-12);
    EXPECT_NEAR(pts[1].x, 1, 1e-12);
    KvGePoint2d lo, hi;
    c->getExtents(lo, hi);
    EXPECT_NEAR(lo.y, -1, 1e-12);
    EXPECT_NEAR(hi.y, 1, 1e-12);
}
} // namespace

TEST(QelGeProfileNormalize, LargestRingFirstCounterClockwiseHolesClockwise) {
    QelGeProfile p;
    KvArray<KvGePoint2d> hole, outer, flat;
    for (const KvGePoint2d& q : {KvGePoint2d(1, 1), KvGePoint2d(2, 1), KvGePoint2d(2, 2), KvGePoint2d(1, 2)})
        hole.append(q);
    for (const KvGePoint2d& q : {KvGePoint2d(0, 0), KvGePoint2d(0, 5), KvGePoint2d(5, 5), KvGePoint2d(5, 0)})
        outer.append(q);
    for (const KvGePoint2d& q : {KvGePoint2d(7, 0), KvGePoint2d(8, 0), KvGePoint2d(9, 0)}) flat.append(q);
    ASSERT_EQ(p.appendRing(QelGeRing(hole)), Korv::eOk);
    ASSERT_EQ(p.appendRing(QelGeRing(outer)), Korv::eOk);
    ASSERT_EQ(p.appendRing(QelGeRing(flat)), Korv::eOk);
    p.update();
    p.normalize(true);
    ASSERT_EQ(p.numRings(), 2);
    EXPECT_NEAR(p.ringAt(0)->area(), 25.0, 1e-9);
    EXPECT_NEAR(p.ringAt(1)->area(), -1.0, 1e-9);
    EXPECT_NEAR(p.area(), 24.0, 1e-9);
}
