// Exactness of the profile booleans at their edge cases: near-tangent circles and
// cuts through arcs give closed, valid rings whose corners are the analytic
// meeting points and whose areas match the closed formulas.

#include <gtest/gtest.h>
#include <qelprofile/QelGeProfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ProfileTestSupport.h"

using namespace qelprofiletest;

namespace {
using KvGe::kPi;

std::unique_ptr<QelGeProfile> single(QelGeRing* r) {
    auto p = std::make_unique<QelGeProfile>();
    EXPECT_EQ(p->appendRing(r), Korv::eOk);
    return p;
}

// θ − sin θ without the loss of digits of the direct difference at small angles.
double thetaMinusSin(double th) {
    if (std::fabs(th) > 0.5) return th - std::sin(th);
    double th2 = th * th, term = th * th2 / 6.0, sum = 0;
    for (int k = 0; term != 0.0 && k < 12; ++k) {
        sum += term;
        term *= -th2 / ((2.0 * k + 4) * (2.0 * k + 5));
    }
    return sum;
}

// Area common to circles of radii r1 and r2 whose centres are d apart (they cross):
// the two circular segments cut off by the common chord.
double lensArea(double r1, double r2, double d) {
    double h = 0.5 / d * std::sqrt((-d + r1 + r2) * (d + r1 - r2) * (d - r1 + r2) * (d + r1 + r2));
    double a1 = (d * d + r1 * r1 - r2 * r2) / (2 * d), a2 = d - a1;
    double phi1 = 2 * std::atan2(h, a1), phi2 = 2 * std::atan2(h, a2);
    return 0.5 * r1 * r1 * thetaMinusSin(phi1) + 0.5 * r2 * r2 * thetaMinusSin(phi2);
}

// Every ring closed and valid; where the carrier changes between neighbouring
// segments, the shared point is one of the expected corners within tol.
void expectRingsAndCorners(const QelGeProfile& p, const std::vector<KvGePoint2d>& corners, double tol,
                           const KvGeTol& validity) {
    for (int i = 0; i < p.numRings(); ++i) {
        const QelGeRing* r = p.ringAt(i);
        EXPECT_TRUE(r->isClosed(validity)) << "ring " << i;
        EXPECT_TRUE(r->isValid(validity)) << "ring " << i;
        int n = r->numSegments();
        for (int k = 0; k < n; ++k) {
            const QelGeSegment2d* a = r->segmentAt((k + n - 1) % n);
            const QelGeSegment2d* b = r->segmentAt(k);
            EXPECT_LE(a->endPoint().distanceTo(b->startPoint()), validity.equalPoint()) << "gap before segment " << k;
            bool sameCarrier = a->arc() && b->arc() &&
                               a->arc()->center().isEqualTo(b->arc()->center(), KvGeTol(1e-12, 1e-12)) &&
                               a->arc()->radius() == b->arc()->radius();
            if (sameCarrier) continue;
            double best = 1e300;
            for (const auto& c : corners) best = std::min(best, c.distanceTo(b->startPoint()));
            EXPECT_LE(best, tol) << "corner " << b->startPoint().x << "," << b->startPoint().y;
        }
    }
}
} // namespace

TEST(QelGeProfileExact, CirclePairsOverASweepOfDistances) {
    const double r1 = 3, r2 = 2;
    const double distances[] = {1.5, 2.5, 4.0, 4.95, r1 + r2 - 1e-3, r1 + r2 - 1e-6};
    for (double t : {1e-10, 1e-5}) {
        const KvGeTol tol(t, 1e-6);
        for (double d : distances) {
            auto a = single(circle(0, 0, r1));
            auto b = single(circle(d, 0, r2));
            double lens = lensArea(r1, r2, d);
            double h = 0.5 / d * std::sqrt((-d + r1 + r2) * (d + r1 - r2) * (d - r1 + r2) * (d + r1 + r2));
            double x = (d * d + r1 * r1 - r2 * r2) / (2 * d);
            std::vector<KvGePoint2d> corners = {{x, h}, {x, -h}};
            struct Op {
                QelGeProfile::BoolOp op;
                double area;
            } ops[] = {{QelGeProfile::kIntersect, lens},
                       {QelGeProfile::kUnion, kPi * (r1 * r1 + r2 * r2) - lens},
                       {QelGeProfile::kSubtract, kPi * r1 * r1 - lens}};
            for (const Op& op : ops) {
                SCOPED_TRACE(::testing::Message() << "t " << t << ", d " << d << ", op " << static_cast<int>(op.op));
                std::unique_ptr<QelGeProfile> r(a->booleanOp(*b, op.op, tol));
                if (op.op == QelGeProfile::kIntersect && r1 + r2 - d < t) {
                    // Overlapping by less than the tolerance: the circles touch, nothing is common.
                    EXPECT_FALSE(r);
                    continue;
                }
                ASSERT_TRUE(r);
                EXPECT_NEAR(r->area(), op.area, 1e-9 * op.area);
                EXPECT_TRUE(r->isValid(tol));
                expectRingsAndCorners(*r, corners, t, tol);
            }
        }
    }
}

TEST(QelGeProfileExact, AnnulusHalvesAndQuarters) {
    const double ro = 5, ri = 3;
    for (double t : {1e-10, 1e-5}) {
        const KvGeTol tol(t, 1e-6);
        auto outer = single(circle(0, 0, ro));
        auto inner = single(circle(0, 0, ri));
        std::unique_ptr<QelGeProfile> annulus(outer->subtract(*inner, tol));
        ASSERT_TRUE(annulus);
        EXPECT_NEAR(annulus->area(), kPi * (ro * ro - ri * ri), 1e-9 * kPi * (ro * ro - ri * ri));
        struct Cut {
            const char* name;
            QelGeRing* window;
            double share;
            std::vector<KvGePoint2d> corners;
        } cuts[] = {
            {"right half", rect(0, -10, 10, 10), 0.5, {{0, ri}, {0, ro}, {0, -ri}, {0, -ro}}},
            {"upper half", rect(-10, 0, 10, 10), 0.5, {{ri, 0}, {ro, 0}, {-ri, 0}, {-ro, 0}}},
            {"first quarter", rect(0, 0, 10, 10), 0.25, {{ri, 0}, {ro, 0}, {0, ri}, {0, ro}}},
            {"third quarter", rect(-10, -10, 0, 0), 0.25, {{-ri, 0}, {-ro, 0}, {0, -ri}, {0, -ro}}},
        };
        const double q = std::sqrt(0.5);
        // A diagonal cut through both circles away from their vertices.
        Cut diagonal{"diagonal half",
                     ring({{0, 0}, {10, -10}, {10, 10}, {-10, 10}}),
                     0.5,
                     {{ri * q, -ri * q}, {ro * q, -ro * q}, {-ri * q, ri * q}, {-ro * q, ro * q}}};
        for (Cut& c : cuts) {
            SCOPED_TRACE(std::string(c.name) + ", t " + std::to_string(t));
            auto window = single(c.window);
            std::unique_ptr<QelGeProfile> piece(annulus->intersect(*window, tol));
            ASSERT_TRUE(piece);
            double expected = c.share * kPi * (ro * ro - ri * ri);
            EXPECT_NEAR(piece->area(), expected, 1e-9 * expected);
            expectRingsAndCorners(*piece, c.corners, 1e-9, tol);
        }
        {
            auto window = single(diagonal.window);
            std::unique_ptr<QelGeProfile> piece(annulus->intersect(*window, tol));
            ASSERT_TRUE(piece);
            EXPECT_NEAR(piece->area(), 8 * kPi, 8e-9 * kPi);
            expectRingsAndCorners(*piece, diagonal.corners, 1e-9, tol);
        }
        // The same cuts by lines (the right side is kept): halves by one, a quarter by two.
        std::unique_ptr<QelGeProfile> right(annulus->clipByLine({0, -10}, {0, 10}, tol));
        ASSERT_TRUE(right);
        EXPECT_NEAR(right->area(), 8 * kPi, 8e-9 * kPi);
        expectRingsAndCorners(*right, {{0, ri}, {0, ro}, {0, -ri}, {0, -ro}}, 1e-9, tol);
        std::unique_ptr<QelGeProfile> quarter(right->clipByLine({10, 0}, {-10, 0}, tol));
        ASSERT_TRUE(quarter);
        EXPECT_NEAR(quarter->area(), 4 * kPi, 4e-9 * kPi);
        expectRingsAndCorners(*quarter, {{ri, 0}, {ro, 0}, {0, ri}, {0, ro}}, 1e-9, tol);
    }
}

TEST(QelGeProfileExact, CrossingsOfLinesWithCircles) {
    // A circle of radius 5 from two bulged segments, crossed by y = 3 and by x = 3,
    // with probes of every length from just past the circle to far beyond it.
    std::unique_ptr<QelGeRing> c(circle(0, 0, 5));
    struct Probe {
        KvGePoint2d a, b;
        KvGePoint2d first, second;
    } probes[] = {
        {{-10, 3}, {10, 3}, {-4, 3}, {4, 3}},   {{-1e6, 3}, {1e6, 3}, {-4, 3}, {4, 3}},
        {{-2e7, 3}, {2e7, 3}, {-4, 3}, {4, 3}}, {{3, -10}, {3, 10}, {3, -4}, {3, 4}},
        {{3, -1e7}, {3, 1e7}, {3, -4}, {3, 4}}, {{10, 3}, {-10, 3}, {4, 3}, {-4, 3}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(::testing::Message() << p.a.x << "," << p.a.y << " -> " << p.b.x << "," << p.b.y);
        KvArray<KvGePoint2d> xs;
        ASSERT_EQ(c->crossings(QelGeSegment2d(p.a, p.b), xs), 2);
        EXPECT_LE(xs[0].distanceTo(p.first), 1e-9);
        EXPECT_LE(xs[1].distanceTo(p.second), 1e-9);
    }
}

// A band bounded by two arcs (a curved wall 0.6 thick on a circle of radius 13 about (5, 12),
// from -115 to -65 degrees), the parts left of x = 0.5 and right of x = 9.5 cut off, and the
// band less those parts: the middle is left, one ring of the band's area less the two ends'. The
// ends carry the band's arcs a rounding apart from the band's own, so the subtraction meets
// stretches of arc that both operands bound: what lies between them has no area and must not
// come back as a whole circle (a ring of pi r^2 per stretch, each seen as a region of its own).
TEST(QelGeProfileExact, ABandLessPartsCutFromItKeepsOnlyWhatIsBetween) {
    const KvGePoint2d c(5, 12);
    const double a0 = -115 * kPi / 180, a1 = -65 * kPi / 180, bulge = std::tan((a1 - a0) / 4);
    const auto at = [&](double r, double a) { return KvGePoint2d(c.x + r * std::cos(a), c.y + r * std::sin(a)); };
    for (const double r : {12.7, 13.0}) {
        const double ri = r - 0.3, ro = r + 0.3;
        auto band = single(ring({at(ro, a0), at(ro, a1), at(ri, a1), at(ri, a0)}, {bulge, 0, -bulge, 0}));
        // Sector area of the band: (ro^2 - ri^2) / 2 * sweep.
        const double whole = (ro * ro - ri * ri) / 2 * (a1 - a0);
        auto middle = single(rect(0.5, -5, 9.5, 5));
        std::unique_ptr<QelGeProfile> ends(band->subtract(*middle));
        ASSERT_NE(ends, nullptr);
        ASSERT_EQ(ends->numRings(), 2);
        const double endsArea = std::fabs(ends->area());
        std::unique_ptr<QelGeProfile> left(band->subtract(*ends));
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->numRings(), 1) << "r " << r;
        EXPECT_NEAR(left->area(), whole - endsArea, 1e-6) << "r " << r;
        std::unique_ptr<QelGeProfile> inMiddle(band->intersect(*middle));
        ASSERT_NE(inMiddle, nullptr);
        EXPECT_NEAR(left->area(), inMiddle->area(), 1e-6) << "r " << r;
    }
}

// An inner wall T-joined to an outer wall: the inner wall's end lies on the outer wall's inner
// face. In the frame of the walls the outer wall is 10 × 0.15 from the origin and the inner wall
// 0.10 × 7.70 standing on its face at x 5.95..6.05; turned by every angle from 0 to 90 degrees in
// steps of 5 and moved off the origin, the union is one ring of 10 × 0.15 + 0.10 × 7.70 = 2.27
// with the eight corners of the T. Turned, the inner wall's end corners lie on a slanted face,
// between the points of the booleans' grid: the two walls must still join, not come back as
// two rings that touch nowhere.
TEST(QelGeProfileExact, AnInnerWallJoinedToAnOuterWallsFaceUnitesAtEveryTurn) {
    for (const KvGePoint2d& off : {KvGePoint2d(0, 0), KvGePoint2d(25.3, 12.7)}) {
        for (int deg = 0; deg <= 90; deg += 5) {
            const double a = deg * kPi / 180, ca = std::cos(a), sa = std::sin(a);
            const auto at = [&](double x, double y) {
                return KvGePoint2d(off.x + x * ca - y * sa, off.y + x * sa + y * ca);
            };
            auto outer = single(ring({at(0, 0), at(10, 0), at(10, 0.15), at(0, 0.15)}));
            auto inner = single(ring({at(5.95, 0.15), at(6.05, 0.15), at(6.05, 7.85), at(5.95, 7.85)}));
            const std::vector<KvGePoint2d> corners{at(0, 0),       at(10, 0),      at(10, 0.15),   at(6.05, 0.15),
                                                   at(6.05, 7.85), at(5.95, 7.85), at(5.95, 0.15), at(0, 0.15)};
            for (const bool innerFirst : {false, true}) {
                std::unique_ptr<QelGeProfile> u(innerFirst ? inner->unite(*outer) : outer->unite(*inner));
                ASSERT_NE(u, nullptr) << deg << "°";
                ASSERT_EQ(u->numRings(), 1) << deg << "° off " << off.x << " inner first " << innerFirst;
                EXPECT_NEAR(std::fabs(u->area()), 2.27, 1e-9) << deg << "°";
                EXPECT_EQ(u->ringAt(0)->numSegments(), 8) << deg << "°";
                expectRingsAndCorners(*u, corners, 1e-9, KvGeContext::gTol);
            }
        }
    }
}

// The same T-join onto a curved wall: a half-round outer wall between radii 6 and 6.3 about c
// (from a0 to a0 + 180 degrees) and an inner wall 0.10 wide standing radially at a0 + m, its end
// following the curved wall's inner face. Its end corners lie on that face at the angles m ± δ,
// sin δ = 0.05 / 6; from the chord between them (6 cos δ from c) it runs 4.00 towards c. The
// union is one ring: the band's sector (6.3² − 6²) / 2 · π = 1.85 · π plus the inner wall's
// 0.10 × 4.00 = 0.40 and the circular segment its end cuts off the circle, 6² / 2 · (2δ − sin 2δ);
// eight segments (the band's four, its inner face split by the wall's three sides). The wall's
// end lies on the face's circle, but its own circle, from two points 0.10 apart and a bulge, is
// off by more than the tolerance: the stretch both bound must not come back as rings of no area
// (turned and moved off the origin, some positions gave up to twenty).
TEST(QelGeProfileExact, AnInnerWallJoinedToACurvedWallsFaceUnitesAtEveryTurn) {
    const double ri = 6, ro = 6.3, w = 0.10, len = 4, delta = std::asin(w / 2 / ri);
    const double area = (ro * ro - ri * ri) / 2 * kPi + w * len + ri * ri / 2 * (2 * delta - std::sin(2 * delta));
    for (const KvGePoint2d& c : {KvGePoint2d(0, 0), KvGePoint2d(25.3, 12.7), KvGePoint2d(-7.5, 31)}) {
        for (int deg = 0; deg < 360; deg += 15) {
            for (const int m : {40, 90, 133}) {
                const double a0 = deg * kPi / 180, am = a0 + m * kPi / 180;
                const auto at = [&](double r, double a) {
                    return KvGePoint2d(c.x + r * std::cos(a), c.y + r * std::sin(a));
                };
                const KvGePoint2d p1 = at(ri, am - delta), p2 = at(ri, am + delta);
                const KvGePoint2d u(std::cos(am) * len, std::sin(am) * len);
                const KvGePoint2d q2(p2.x - u.x, p2.y - u.y), q1(p1.x - u.x, p1.y - u.y);
                auto band =
                    single(ring({at(ro, a0), at(ro, a0 + kPi), at(ri, a0 + kPi), at(ri, a0)}, {1.0, 0, -1.0, 0}));
                auto inner = single(ring({p1, p2, q2, q1}, {std::tan(delta / 2), 0, 0, 0}));
                const std::vector<KvGePoint2d> corners{
                    at(ro, a0), at(ro, a0 + kPi), at(ri, a0 + kPi), at(ri, a0), p1, p2, q1, q2};
                for (const bool innerFirst : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << deg << "° wall at " << m << "° about " << c.x << "," << c.y
                                                      << (innerFirst ? " inner first" : ""));
                    std::unique_ptr<QelGeProfile> un(innerFirst ? inner->unite(*band) : band->unite(*inner));
                    ASSERT_NE(un, nullptr);
                    ASSERT_EQ(un->numRings(), 1);
                    EXPECT_NEAR(std::fabs(un->area()), area, 1e-9);
                    EXPECT_EQ(un->ringAt(0)->numSegments(), 8);
                    expectRingsAndCorners(*un, corners, 1e-9, KvGeContext::gTol);
                }
            }
        }
    }
}

namespace {
// Every figure of a result in one number: the rings in order, each segment's kind, ends and (for
// an arc) centre, radius and sense, by their bits. Printed in full when it differs.
struct Digest {
    uint64_t h = 1469598103934665603ULL;
    std::string text;
    void add(double v) {
        uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        for (int i = 0; i < 8; ++i) h = (h ^ ((b >> (8 * i)) & 0xFF)) * 1099511628211ULL;
        char s[32];
        std::snprintf(s, sizeof s, " %a", v);
        text += s;
    }
};

Digest digestOf(const QelGeProfile* p) {
    Digest d;
    if (!p) return d;
    d.add(p->numRings());
    for (int i = 0; i < p->numRings(); ++i) {
        const QelGeRing* r = p->ringAt(i);
        d.add(r->numSegments());
        for (int k = 0; k < r->numSegments(); ++k) {
            const QelGeSegment2d* s = r->segmentAt(k);
            d.text += "\n ";
            d.add(s->arc() ? 1 : 0);
            d.add(s->startPoint().x);
            d.add(s->startPoint().y);
            d.add(s->endPoint().x);
            d.add(s->endPoint().y);
            if (const KvGeCircArc2d* a = s->arc()) {
                d.add(a->center().x);
                d.add(a->center().y);
                d.add(a->radius());
                d.add(a->isClockWise() ? 1 : 0);
            }
        }
        d.text += "\n";
    }
    return d;
}

// Rooms of 10 × 8 on a grid of 9 × 7 (each overlaps its neighbours by 1), three extra corners and
// five curved walls each, the first at o.
std::unique_ptr<QelGeProfile> rooms(const KvGePoint2d& o, int count, int parity, int perRow) {
    auto p = std::make_unique<QelGeProfile>();
    const double pts[8][2] = {{0, 0}, {5, 0}, {10, 0}, {10, 4}, {10, 8}, {5, 8}, {0, 8}, {0, 4}};
    const std::vector<double> bulges = {0.15, 0, -0.2, 0, 0.1, 0, -0.25, 0.3};
    for (int i = parity; i < count; i += 2) {
        const double x = o.x + (i % perRow) * 9.0, y = o.y + (i / perRow) * 7.0;
        std::vector<KvGePoint2d> q;
        for (auto& c : pts) q.emplace_back(x + c[0], y + c[1]);
        EXPECT_EQ(p->appendRing(ring(q, bulges)), Korv::eOk);
    }
    return p;
}

std::unique_ptr<QelGeProfile> of(std::vector<QelGeRing*> rs) {
    auto p = std::make_unique<QelGeProfile>();
    for (auto* r : rs) EXPECT_EQ(p->appendRing(r), Korv::eOk);
    return p;
}

// Three rings with shallow arcs either way, two of them in the first operand: where a union
// keeps some chords of an arc, the sources of its vertices must still be found.
std::unique_ptr<QelGeProfile> shallowArcsA() {
    return of({ring({{4.0308956297845153, 8.1427127542425008},
                     {2.8958928966848392, 10.093905232606526},
                     {0.54894394556434056, 8.4331900184512172},
                     {1.1401496376219522, 6.0791343669713385},
                     {3.8437542582498221, 6.1558376322949613}},
                    {-0.0023999734504925154, 0, 0, 0, 0}),
               ring({{6.1152143464001849, 2.2281065996341836},
                     {3.6772382685951279, 4.4448215258969928},
                     {0.52948960950169077, 3.5589857767599948},
                     {0.90985038428867915, 1.5196355658675866},
                     {2.763842678039159, -0.97355259382582249},
                     {5.5107135941371936, 0.35130542291606925}},
                    {0, 0, -1.1015904142340049, 0, 0, 0.010499200798649078})});
}

std::unique_ptr<QelGeProfile> shallowArcsB() {
    return of({ring({{8.6620545052847078, 4.8218886088446338},
                     {6.6602944498127403, 6.5878540011641098},
                     {3.8172141441270009, 5.1361985989161196},
                     {4.6639777036083245, 2.3613951744267254},
                     {8.1127458773659189, 1.6362537674235336}},
                    {-0.038340541611621461, 0.0085221631751861929, 0.31535732308646891, -0.015778282819718582,
                     -0.016938584058611927})});
}

} // namespace

// The booleans' results, recorded from the engine as it stood before its inner loops were made
// faster: every figure must stay the same to the last bit. The shapes lie off the origin and carry
// arcs either way round, arcs beyond half a turn, full circles, arcs whose chords reach the cap
// per turn, corners on another ring's slanted edge, shared arcs and holes; the rooms are the
// profile benchmark's, fewer of them, so its chord walk and prefetching run on real sizes.
TEST(QelGeProfileExact, ResultsStayTheSameToTheLastBit) {
    const KvGePoint2d o(1234.5, -678.25);
    const auto at = [&](double x, double y) { return KvGePoint2d(o.x + x, o.y + y); };
    const auto circ = [&](double x, double y, double r) { return circle(o.x + x, o.y + y, r); };
    // A slanted wall 0.2 thick at atan(3/4) and a wall whose end corners lie on its face.
    const double cs = 0.8, sn = 0.6;
    const auto slant = [&](double u, double v) { return at(u * cs - v * sn, u * sn + v * cs); };
    struct Case {
        const char* name;
        std::function<QelGeProfile*()> run;
        uint64_t digest;
    };
    auto bench = [&](QelGeProfile::BoolOp op, double tol, int count, int perRow = 4) {
        return [=, &o]() {
            auto even = rooms(o, count, 0, perRow), odd = rooms(o, count, 1, perRow);
            return even->booleanOp(*odd, op, KvGeTol(tol, 1e-6));
        };
    };
    auto pair = [](std::function<std::unique_ptr<QelGeProfile>()> a, std::function<std::unique_ptr<QelGeProfile>()> b,
                   QelGeProfile::BoolOp op) { return [=]() { return a()->booleanOp(*b(), op, KvGeTol(1e-5, 1e-6)); }; };
    const std::vector<Case> cases = {
        {"rooms united", bench(QelGeProfile::kUnion, 1e-5, 12), 0x48877415b2d232bfULL},
        {"rooms less rooms", bench(QelGeProfile::kSubtract, 1e-5, 12), 0xb7c84bad1ec41704ULL},
        {"rooms across rooms", bench(QelGeProfile::kIntersect, 1e-5, 12), 0x07afacf927b302bcULL},
        {"rooms united at a coarse tolerance", bench(QelGeProfile::kUnion, 1e-3, 12), 0x48877415b2d232bfULL},
        // The large drawings: rooms on rows of ten, the union one ring with holes, the difference
        // many pieces; every buffer the engine keeps or gives back is met at these sizes.
        {"50 rooms on rows of ten united", bench(QelGeProfile::kUnion, 1e-5, 50, 10), 0xadf6d50e88dfa249ULL},
        {"25 of 50 rooms less the others", bench(QelGeProfile::kSubtract, 1e-5, 50, 10), 0x2580c01ebb8d63bbULL},
        {"200 rooms on rows of ten united", bench(QelGeProfile::kUnion, 1e-5, 200, 10), 0x6b66b848ffec410aULL},
        {"100 of 200 rooms less the others", bench(QelGeProfile::kSubtract, 1e-5, 200, 10), 0xa0766e57db7aafb9ULL},
        {"crossing circles united",
         pair([&] { return of({circ(0, 0, 1.7)}); }, [&] { return of({circ(1.1, 0.4, 2.3)}); }, QelGeProfile::kUnion),
         0xe8b9a7672ccfe1d2ULL},
        {"crossing circles, the lens",
         pair([&] { return of({circ(0, 0, 1.7)}); }, [&] { return of({circ(1.1, 0.4, 2.3)}); },
              QelGeProfile::kIntersect),
         0x56d67c5291ace70eULL},
        {"annulus",
         pair([&] { return of({circ(0, 0, 2)}); }, [&] { return of({circ(0, 0, 1)}); }, QelGeProfile::kSubtract),
         0x2ebd6dba075b673bULL},
        {"three quarters of a circle on a slab",
         pair(
             [&] {
                 return of({ring({at(0, 0), at(2, 0)}, {0, 1 + std::sqrt(2.0)})});
             },
             [&] { return of({rect(o.x - 1, o.y - 1, o.x + 3, o.y)}); }, QelGeProfile::kUnion),
         0xfe6e8d4c46c52912ULL},
        {"clockwise three quarters cut out",
         pair([&] { return of({rect(o.x - 3, o.y - 3, o.x + 5, o.y + 5)}); },
              [&] {
                  return of({ring({at(0, 0), at(2, 0)}, {-(1 + std::sqrt(2.0)), 0})});
              },
              QelGeProfile::kSubtract),
         0x3cc8306b2b6b24c6ULL},
        {"flat arc of radius 50 (chords at the cap) across a slab",
         pair(
             [&] {
                 return of({ring({at(0, 0), at(20, 0), at(20, 3), at(0, 3)}, {0, 0, 0.05, 0})});
             },
             [&] { return of({rect(o.x + 5, o.y + 1, o.x + 12, o.y + 9)}); }, QelGeProfile::kSubtract),
         0xdabe65be4e68ea2aULL},
        {"rooms sharing a curved wall",
         pair(
             [&] {
                 return of({ring({at(0, 0), at(4, 0), at(4, 3), at(0, 3)}, {0, 0.3, 0, 0})});
             },
             [&] {
                 return of({ring({at(4, 0), at(8, 0), at(8, 3), at(4, 3)}, {0, 0, 0, 0.3})});
             },
             QelGeProfile::kUnion),
         0x412d8cf96a6e82eaULL},
        {"a wall ending on a slanted wall's face",
         pair(
             [&] {
                 return of({ring({slant(0, 0), slant(10, 0), slant(10, 0.2), slant(0, 0.2)})});
             },
             [&] {
                 return of({ring({slant(4.9, 0.2), slant(5.1, 0.2), slant(5.1, 6), slant(4.9, 6)})});
             },
             QelGeProfile::kUnion),
         0xb1cc35ee2ea75312ULL},
        {"a curved frame less a disc in its hole and one across it",
         pair(
             [&] {
                 return of({ring({at(0, 0), at(12, 0), at(12, 9), at(0, 9)}, {0.2, 0, -0.1, 0}),
                            ring({at(2, 2), at(2, 7), at(10, 7), at(10, 2)}, {0, 0.15, 0, 0})});
             },
             [&] {
                 return of({circ(6, 4.5, 1.5), circ(11.5, 4.5, 1.2)});
             },
             QelGeProfile::kSubtract),
         0xa1b0f5ec5dc9981cULL},
        // Ends of radius 0.002 at a tolerance of 0.001 take four chords a half turn (each turning
        // by π/4), so their runs' turns are summed edge by edge, not from the ends' directions.
        // The slot's corner (0.01, 0) lies within the tolerance of the block's side x 0.009 (by
        // 2e-14), so that side is led through it: recorded again when corners within the
        // tolerance of a straight side, not only within two grid units, were first led onto it.
        {"a slot with round ends at a coarse tolerance less a block across one end",
         [&]() -> QelGeProfile* {
             auto slot = of({ring({at(0, 0), at(0.01, 0), at(0.01, 0.004), at(0, 0.004)}, {0, 1, 0, 1})});
             auto block = of({rect(o.x + 0.009, o.y - 0.003, o.x + 0.02, o.y + 0.0015)});
             return slot->booleanOp(*block, QelGeProfile::kSubtract, KvGeTol(1e-3, 1e-6));
         },
         0x83ef134572a5abb6ULL},
        // Where the result keeps some chords of an arc, their sources must still be looked up
        // (the vertices otherwise find every source they lie near), however few lie in the box
        // the result's other vertices leave: shallow arcs either way, two rings of one operand.
        {"three rings with shallow arcs united at a tolerance of 0.0001",
         [&]() -> QelGeProfile* {
             auto a = shallowArcsA();
             auto b = shallowArcsB();
             return a->booleanOp(*b, QelGeProfile::kUnion, KvGeTol(1e-4, 1e-6));
         },
         0x0230fcf3e0489b38ULL},
        // A bar narrower than one chord across a disc: each of its ends is a piece of the arc
        // between two crossings, no vertex of either operand on it, so its source is found from
        // the crossings alone; the far blocks bring the sources past those tried one by one.
        {"a bar narrower than a chord across a disc beside far blocks",
         [&]() -> QelGeProfile* {
             auto disc = of({circ(0, 0, 2)});
             for (int k = 0; k < 10; ++k)
                 EXPECT_EQ(disc->appendRing(rect(o.x + 40.0 + 3 * k, o.y - 30.0, o.x + 41.0 + 3 * k, o.y - 28.0)),
                           Korv::eOk);
             auto bar = of({rect(o.x + 0.3, o.y - 3, o.x + 0.302, o.y + 3)});
             return disc->booleanOp(*bar, QelGeProfile::kIntersect, KvGeTol(1e-5, 1e-6));
         },
         0xc3108ca1d137366eULL},
        {"a room offset inwards",
         [&]() {
             auto r = rooms(o, 1, 0, 4);
             return r->offset(0.35, KvGeTol(1e-5, 1e-6));
         },
         0x6ba042e8ce7196d2ULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QelGeProfile> r(c.run());
        ASSERT_NE(r, nullptr);
        const Digest d = digestOf(r.get());
        EXPECT_EQ(d.h, c.digest) << std::hex << "0x" << d.h << "ULL\n" << (d.text.size() < 1500 ? d.text : "");
    }
}

// Where a union keeps few of its operands' vertices, the arcs with no vertex of the result near
// them are passed over when the result's vertices are given their sources. Small discs inside one
// operand, gone in the union, make most of the vertices vanish (about 4,150 given, 440 kept) and
// must change nothing: the rings with shallow arcs around them keep some chords of arcs beside
// other sources, whose vertices must still find the sources they were made from. Both digests are
// the one the engine gave for these rings before it passed over any arc.
TEST(QelGeProfileExact, ArcsKeepTheirSourcesWhereTheUnionDropsMostVertices) {
    const auto unionWithDiscs = [](int discsASide) {
        auto a = shallowArcsA();
        auto b = shallowArcsB();
        // Discs of radius 0.05 on a grid of 0.2 from (6, 3.5), well inside b's ring.
        for (int i = 0; i < discsASide; ++i)
            for (int j = 0; j < discsASide; ++j)
                EXPECT_EQ(b->appendRing(circle(6.0 + 0.2 * i, 3.5 + 0.2 * j, 0.05)), Korv::eOk);
        std::unique_ptr<QelGeProfile> r(a->booleanOp(*b, QelGeProfile::kUnion, KvGeTol(1e-4, 1e-6)));
        EXPECT_NE(r, nullptr);
        return digestOf(r.get());
    };
    for (int discs : {0, 6}) {
        SCOPED_TRACE(discs);
        const Digest d = unionWithDiscs(discs);
        EXPECT_EQ(d.h, 0x0230fcf3e0489b38ULL) << std::hex << "0x" << d.h << "ULL\n"
                                              << (d.text.size() < 3000 ? d.text : "");
    }
}

// A corner of the subtracted ring placed exactly on a vertex of the arc's chords, at several
// chords along the arc: where the cut leaves the arc there, the result's corner is that corner
// itself, to the last bit, not a meeting point computed near it. The arc (from (0, 0) to (10, 0),
// bulge 0.3, dipping 0.3 · 5 = 1.5 below its chord: radius 10 (1 + 0.3²) / (4 · 0.3) = 9.0833,
// sweep 4 atan 0.3 = 1.16594, centre (5, 9.0833 − 1.5) = (5, 7.5833)) is made of
// ⌈sweep / (2 acos(1 − t / (4 r)))⌉ chords for t = 1e-5: 2 acos(1 − 2.752e-7) = 1.4838e-3, and
// 1.16594 / 1.4838e-3 = 785.8 → 786 chords; chord vertex j lies at the start angle plus
// j · sweep / 786 about the centre.
TEST(QelGeProfileExact, ACornerOnAChordVertexOfAnArcStaysTheCutsCorner) {
    const double t = 1e-5;
    auto a = single(ring({{0, 0}, {10, 0}, {10, 8}, {0, 8}}, {0.3, 0, 0, 0}));
    const KvGeCircArc2d* arc = a->ringAt(0)->segmentAt(0)->arc();
    ASSERT_NE(arc, nullptr);
    const double r = arc->radius(), sweep = arc->sweep();
    const int k = static_cast<int>(std::ceil(sweep / (2 * std::acos(1 - t / 4 / r))));
    ASSERT_EQ(k, 786);
    EXPECT_NEAR(arc->center().y, 7.5833, 1e-4);
    const KvGePoint2d c = arc->center();
    const double sa = (KvGePoint2d(0, 0) - c).angle(), dir = arc->isClockWise() ? -1.0 : 1.0;
    for (int j : {111, 333, 500, 777}) {
        SCOPED_TRACE(j);
        const double th = sa + dir * sweep * j / k;
        const KvGePoint2d p(c.x + r * std::cos(th), c.y + r * std::sin(th));
        // From p into the room, then out through the arc beside p, and back to p from below.
        auto b = single(ring({p, {p.x + 1, p.y - 3}, {5, 4}}));
        std::unique_ptr<QelGeProfile> res(a->booleanOp(*b, QelGeProfile::kSubtract, KvGeTol(t, 1e-6)));
        ASSERT_NE(res, nullptr);
        int exact = 0;
        for (int i = 0; i < res->numRings(); ++i)
            for (int s = 0; s < res->ringAt(i)->numSegments(); ++s) {
                const KvGePoint2d q = res->ringAt(i)->segmentAt(s)->startPoint();
                if (q.x == p.x && q.y == p.y) ++exact;
            }
        EXPECT_EQ(exact, 1);
    }
}

// A thread keeps the engine's buffers from one operation to the next. Whatever ran before on
// the thread (a larger operation, a smaller one, the same one) must not show in a result: each
// operation's bits are those it gives on a thread that has run nothing else.
TEST(QelGeProfileExact, AnOperationGivesTheSameBitsWhateverRanBeforeOnItsThread) {
    const KvGePoint2d o(-321.75, 88.5);
    const auto bench = [&](QelGeProfile::BoolOp op, double tol, int count) {
        return [=, &o]() {
            auto even = rooms(o, count, 0, 5), odd = rooms(o, count, 1, 5);
            return digestOf(std::unique_ptr<QelGeProfile>(even->booleanOp(*odd, op, KvGeTol(tol, 1e-6))).get()).h;
        };
    };
    const auto circles = [&](QelGeProfile::BoolOp op) {
        return [=, &o]() {
            auto a = of({circle(o.x, o.y, 1.7)}), b = of({circle(o.x + 1.1, o.y + 0.4, 2.3)});
            return digestOf(std::unique_ptr<QelGeProfile>(a->booleanOp(*b, op, KvGeTol(1e-5, 1e-6))).get()).h;
        };
    };
    // Large and small tables, growing and shrinking between one operation and the next.
    const std::vector<std::function<uint64_t()>> runs = {
        bench(QelGeProfile::kUnion, 1e-5, 40),   circles(QelGeProfile::kIntersect),
        bench(QelGeProfile::kSubtract, 1e-5, 6), bench(QelGeProfile::kUnion, 1e-4, 60),
        circles(QelGeProfile::kUnion),           bench(QelGeProfile::kSubtract, 1e-5, 40),
    };
    std::vector<uint64_t> alone(runs.size()), inTurn(runs.size()), again(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) std::thread([&, i] { alone[i] = runs[i](); }).join();
    std::thread([&] {
        for (size_t i = 0; i < runs.size(); ++i) inTurn[i] = runs[i]();
        for (size_t i = runs.size(); i-- > 0;) again[i] = runs[i]();
    }).join();
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(alone[i], Digest().h); // not empty
        EXPECT_EQ(inTurn[i], alone[i]);
        EXPECT_EQ(again[i], alone[i]);
    }
}
