// Numeric tolerances, small measures, arc sampling, projections, clean-up, ring sides
// and ring equality.

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "GeometryTestSupport.h"

#include <gtest/gtest.h>
#include <qelprofile/QelGeProfile.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {
using geomtest::arr;
using geomtest::kPi;
using geomtest::ring;
using G = QzDbGeometryUtils;
KvArray<KvGePoint3d> points(std::vector<KvGePoint3d> v) {
    KvArray<KvGePoint3d> a;
    for (auto& p : v) a.append(p);
    return a;
}

TEST(QzDbGeometryUtils, CompareAndCheckDouble) {
    EXPECT_EQ(G::compareDouble(1.0, 1.0000005, 7), 7);
    EXPECT_EQ(G::compareDouble(1.0, 1.00001, 0), -1);
    EXPECT_EQ(G::compareDouble(2.0, 1.0, 0), 1);
    struct Case {
        double in, out;
    };
    const Case cases[] = {{0.0000005, 0}, {2.9999995, 3}, {-2.9999995, -3}, {4.0000004, 4}, {2.5, 2.5}, {0, 0}};
    for (const auto& c : cases) {
        double v = c.in;
        G::checkDouble(v, 1e-6);
        EXPECT_EQ(v, c.out) << c.in;
    }
    KvGePoint3d p(2.9999995, 0.0000004, -0.0000001);
    G::checkEps(p, 1e-6);
    EXPECT_EQ(p.x, 2.9999995);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 0.0);
    KvGeMatrix3d m = KvGeMatrix3d::rotation(kPi / 2, KvGeVector3d::kZAxis);
    G::checkEps(m, 1e-6);
    for (auto& row : m.entry)
        for (double e : row) EXPECT_TRUE(e == 0.0 || e == 1.0 || e == -1.0) << e;
    KvArray<KvGePoint3d> pts = points({{0, 0, 0}});
    G::appendUniquePointToArray(pts, KvGePoint3d(5e-7, 0, 0));
    EXPECT_EQ(pts.length(), 1);
    G::appendUniquePointToArray(pts, KvGePoint3d(2e-6, 0, 0));
    EXPECT_EQ(pts.length(), 2);
}

TEST(QzDbGeometryUtils, SmallMeasures) {
    EXPECT_EQ(G::area({0, 0}, {2, 0}, {0, 1}), 2);
    EXPECT_EQ(G::area({0, 0}, {1, 0}, {0, 0.5}), 0);
    EXPECT_EQ(G::area({0, 0}, {0, 1}, {2, 0}), -2);
    KvArray<KvGePoint3d> sq = points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_TRUE(G::area3d(sq).isEqualTo(KvGeVector3d(0, 0, 2)));
    sq.reverse();
    EXPECT_TRUE(G::area3d(sq).isEqualTo(KvGeVector3d(0, 0, -2)));
    EXPECT_DOUBLE_EQ(G::circleRadiusFromBulge({0, 0, 0}, {2, 0, 0}, 1), 1);
    EXPECT_DOUBLE_EQ(G::circleRadiusFromBulge({0, 0, 0}, {2, 0, 0}, -1), -1);

    // isUp decides by the real cross product in every direction; walking in −Y a point
    // 0.4 to the right of the walker's x is on the left (the truncated area said no).
    struct Up {
        KvGePoint2d a, b, c;
        bool up;
    };
    const Up ups[] = {
        {{0, 0}, {0, -1}, {1, -0.5}, true},     {{0, 0}, {0, -1}, {0.4, -0.5}, true},
        {{0, 0}, {0, -1}, {-0.4, -0.5}, false}, {{0, 0}, {1, 0}, {0.5, 0.3}, true},
        {{0, 0}, {1, 0}, {0.5, -0.3}, false},   {{0, 0}, {1, 0}, {2, 0}, false},
    };
    for (const auto& u : ups) EXPECT_EQ(G::isUp(u.a, u.b, u.c), u.up) << u.c.x << "," << u.c.y;

    KvGeVector3d dir(1, 0, 0);
    KvGePoint3d o(3, 4, 0);
    EXPECT_EQ(G::getPointSide(dir, o, o + KvGeVector3d(0, 1, 0)), G::kLeft);
    EXPECT_EQ(G::getPointSide(dir, o, o + KvGeVector3d(0, -1, 0)), G::kRight);
    EXPECT_EQ(G::getPointSide(dir, o, o + KvGeVector3d(-1, 0, 0)), G::kBehind);
    EXPECT_EQ(G::getPointSide(dir, o, o + KvGeVector3d(1, 0, 0)), G::kLeft);

    int f = -1, s = -1;
    EXPECT_EQ(G::getPointsLength(points({{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {2, 0, 0}}), f, s), Korv::eOk);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(G::getPointsLength(points({{0, 0, 0}}), f, s), Korv::eBadInput);
}

TEST(QzDbGeometryUtils, ArcSampling) {
    struct Case {
        double sweepDeg;
        int minCount;
        int expected;
    };
    const Case cases[] = {{180, 0, 20}, {90, 3, 10}, {360, 0, 40}, {5, 3, 3}, {10, 0, 0}};
    for (const auto& c : cases) {
        double sw = c.sweepDeg * kPi / 180;
        KvGeCircArc2d a2(KvGePoint2d(1, 1), 2.0, 0.3, 0.3 + sw);
        KvArray<KvGePoint2d> p2;
        EXPECT_EQ(G::getArcSegments(a2, p2, c.minCount), Korv::eOk);
        EXPECT_EQ(p2.length(), c.expected) << c.sweepDeg;
        KvGeCircArc3d a3(KvGePoint3d(0, 0, 1), KvGeVector3d::kZAxis, KvGeVector3d::kXAxis, 2.0, 0.0, sw);
        KvArray<KvGePoint3d> p3;
        (void)G::getArcSegments(a3, p3, c.minCount);
        EXPECT_EQ(p3.length(), c.expected) << c.sweepDeg;
        if (c.expected >= 2) {
            EXPECT_TRUE(p3.first().isEqualTo(a3.startPoint()));
            EXPECT_TRUE(p3.last().isEqualTo(a3.endPoint(), KvGeTol(1e-9, 1e-9)));
        }
    }
    KvGeEllipArc3d e(KvGePoint3d(0, 0, 0), KvGeVector3d::kXAxis, KvGeVector3d::kYAxis, 3, 1);
    KvArray<KvGePoint3d> pe;
    (void)G::getArcSegments(e, pe, 0);
    EXPECT_EQ(pe.length(), 40);
}

TEST(QzDbGeometryUtils, ProjectionsSortAndTransforms) {
    KvGePoint3d p(2, 3, 0);
    EXPECT_EQ(G::pointFromWCSToXYPlane(p, KvGePlane::kXYPlane), Korv::eOk);
    EXPECT_TRUE(p.isEqualTo(KvGePoint3d(-2, 3, 0))); // x negated, as callers expect
    KvGePoint3d off(2, 3, 1);
    EXPECT_EQ(G::pointFromWCSToXYPlane(off, KvGePlane::kXYPlane), Korv::eBadInput);
    EXPECT_TRUE(off.isEqualTo(KvGePoint3d(2, 3, 1)));

    KvGePoint3d out;
    (void)G::projectOnCurve(KvGeCircArc3d(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, 2.0), KvGePoint3d(3, 4, 0), out);
    EXPECT_TRUE(out.isEqualTo(KvGePoint3d(1.2, 1.6, 0), KvGeTol(1e-12, 1e-12)));
    (void)G::projectOnCurve(KvGeLineSeg3d(KvGePoint3d(0, 1, 0), KvGePoint3d(5, 1, 0)), KvGePoint3d(2, 7, 3), out);
    EXPECT_TRUE(out.isEqualTo(KvGePoint3d(2, 1, 3)));

    KvArray<KvGePoint3d> pts = points({{5, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    G::sortPnts(KvGePoint3d::kOrigin, true, pts);
    EXPECT_EQ(pts[0].x, 1);
    EXPECT_EQ(pts[1].x, 3);
    EXPECT_EQ(pts[2].x, 5);
    KvArray<KvGePoint3d> close = points({{1, 0, 0}, {0, 1 - 5e-7, 0}});
    G::sortPnts(KvGePoint3d::kOrigin, true, close);
    EXPECT_EQ(close[0].x, 1); // within 1e-6: order kept

    KvGeMatrix3d m = KvGeMatrix3d::scaling(2.0);
    m.setTranslation(KvGeVector3d(4, 0, 0));
    G::normalize(m);
    KvGeMatrix3d expect = KvGeMatrix3d::translation(KvGeVector3d(2, 0, 0));
    EXPECT_TRUE(m.isEqualTo(expect));

    QelGeSegment2d* first = new QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(4, 0));
    QelGeSegment2d* keep = first;
    QelGeSegment2d* second = nullptr;
    G::splitSegment(0.5, first, second);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->endPoint().isEqualTo(KvGePoint2d(2, 0)));
    EXPECT_TRUE(second->startPoint().isEqualTo(KvGePoint2d(2, 0)));
    delete first;
    delete second;
    delete keep;
}

TEST(QzDbGeometryUtils, CleanColinearElements) {
    struct Case {
        std::string name;
        std::vector<KvGePoint3d> in;
        int left;
    };
    const std::vector<Case> cases = {
        {"straight corner", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, 4},
        {"doubled point", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 4},
        {"three collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2},
        {"two equal", {{1, 1, 0}, {1, 1, 0}}, 1},
        {"one", {{1, 1, 0}}, 1},
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KvArray<KvGePoint3d> pts = points(c.in);
        EXPECT_EQ(G::cleanColinearElements(pts), c.left);
        EXPECT_EQ(pts.length(), c.left);
    }
    KvArray<KvGePoint3d> pts = points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    (void)G::cleanColinearElements(pts);
    for (const auto& p : pts) EXPECT_FALSE(p.isEqualTo(KvGePoint3d(1, 0, 0)));
}

TEST(QzDbGeometryUtils, KillZeroLengthSegmentsKeepsRingsClosed) {
    QelGeProfile prof;
    (void)prof.appendRing(ring({{0, 0}, {1, 0}, {1 + 5e-6, 0}, {1 + 5e-6, 1}, {0, 1}}));
    G::killZeroLengthSegments(prof, 1e-5);
    ASSERT_EQ(prof.ringAt(0)->numSegments(), 4);
    EXPECT_TRUE(prof.ringAt(0)->isClosed(KvGeTol(1e-12, 1e-12)));
}

TEST(QzDbGeometryUtils, JoinCocircularSegments) {
    // Half a circle of radius 1 as six chords, closed by the diameter.
    std::vector<KvGePoint2d> pts;
    for (int k = 0; k <= 6; ++k) pts.emplace_back(std::cos(kPi * k / 6), std::sin(kPi * k / 6));
    std::unique_ptr<QelGeRing> half(ring(pts));
    EXPECT_EQ(G::joinCocircularSegments(*half), Korv::eOk);
    ASSERT_EQ(half->numSegments(), 2);
    int arcs = 0;
    for (int i = 0; i < 2; ++i)
        if (const KvGeCircArc2d* a = half->segmentAt(i)->arc()) {
            ++arcs;
            EXPECT_NEAR(a->radius(), 1, 1e-9);
            EXPECT_NEAR(a->sweep(), kPi, 1e-9);
        }
    EXPECT_EQ(arcs, 1);
    // A 2 × 1 rectangle: its corners are concyclic, so three sides become one arc.
    std::unique_ptr<QelGeRing> rect(ring({{0, 0}, {2, 0}, {2, 1}, {0, 1}}));
    EXPECT_EQ(G::joinCocircularSegments(*rect), Korv::eOk);
    ASSERT_EQ(rect->numSegments(), 2);
    EXPECT_TRUE(rect->segmentAt(0)->isArc());
    EXPECT_TRUE(rect->segmentAt(0)->startPoint().isEqualTo(KvGePoint2d(0, 0)));
    EXPECT_TRUE(rect->segmentAt(0)->endPoint().isEqualTo(KvGePoint2d(0, 1)));
    EXPECT_TRUE(rect->segmentAt(1)->isLine());
    // Two segments: nothing to do.
    std::unique_ptr<QelGeRing> two(ring({{1, 0}, {-1, 0}}, {1, 1}));
    EXPECT_EQ(G::joinCocircularSegments(*two), Korv::eOk);
    EXPECT_EQ(two->numSegments(), 2);
}

TEST(QzDbGeometryUtils, SegmentSides) {
    KvArray<int> b, t, l, r;
    // Clockwise 2 × 1 opening: left up, top, right down, bottom.
    std::unique_ptr<QelGeRing> rect(ring({{0, 0}, {0, 1}, {2, 1}, {2, 0}}));
    EXPECT_TRUE(G::getSegmentIndexesBySides(rect.get(), b, t, l, r));
    EXPECT_EQ(b, arr<int>({3}));
    EXPECT_EQ(t, arr<int>({1}));
    EXPECT_EQ(l, arr<int>({0}));
    EXPECT_EQ(r, arr<int>({2}));
    // The top as an arch rising to (1, 2): second pass puts it on the top.
    std::unique_ptr<QelGeRing> arch(ring({{0, 0}, {0, 1}, {2, 1}, {2, 0}}, {0, -1, 0, 0}));
    EXPECT_TRUE(G::getSegmentIndexesBySides(arch.get(), b, t, l, r));
    EXPECT_EQ(b, arr<int>({3}));
    EXPECT_EQ(t, arr<int>({1}));
    EXPECT_EQ(l, arr<int>({0}));
    EXPECT_EQ(r, arr<int>({2}));
    std::unique_ptr<QelGeRing> flat(ring({{0, 0}, {2, 0}, {2, 5e-6}, {0, 5e-6}}));
    EXPECT_FALSE(G::getSegmentIndexesBySides(flat.get(), b, t, l, r));
    EXPECT_TRUE(b.isEmpty() && t.isEmpty() && l.isEmpty() && r.isEmpty());
    KvArray<int> keep = arr<int>({7});
    std::unique_ptr<QelGeRing> one(ring({{0, 0}, {1, 0}}));
    (void)one->removeSegmentAt(1);
    EXPECT_FALSE(G::getSegmentIndexesBySides(one.get(), keep, t, l, r));
    EXPECT_EQ(keep, arr<int>({7}));
    EXPECT_FALSE(G::getSegmentIndexesBySides(nullptr, keep, t, l, r));

    QelGeProfile prof;
    (void)prof.appendRing(ring({{3, 1}, {5, 1}, {5, 4}, {3, 4}}));
    KvGePoint2d lo, hi;
    G::getExtentTranslateToOrigin(prof, lo, hi);
    EXPECT_TRUE(lo.isEqualTo(KvGePoint2d(0, -3)));
    EXPECT_TRUE(hi.isEqualTo(KvGePoint2d(2, 0)));
    G::getExtentTranslateToOrigin(prof, lo, hi); // already there: unchanged
    EXPECT_TRUE(lo.isEqualTo(KvGePoint2d(0, -3)));
}

TEST(QzDbGeometryUtils, RingAndProfileEquality) {
    std::unique_ptr<QelGeRing> a(ring({{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    std::unique_ptr<QelGeRing> shifted(ring({{4, 3}, {0, 3}, {0, 0}, {4, 0}}));
    std::unique_ptr<QelGeRing> reversed(ring({{0, 0}, {0, 3}, {4, 3}, {4, 0}}));
    std::unique_ptr<QelGeRing> near(ring({{0, 8e-6}, {4, 0}, {4, 3}, {0, 3}}));
    std::unique_ptr<QelGeRing> curved(ring({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {0, 0.3, 0, 0}));
    EXPECT_TRUE(G::equalRings(*a, *shifted));
    EXPECT_FALSE(G::equalRings(*a, *reversed));
    EXPECT_TRUE(G::equalRings(*a, *near));
    EXPECT_TRUE(G::equalRings(*a, *curved)); // segment kinds are not compared
    QelGeProfile p1, p2, e1, e2;
    (void)p1.appendRing(*a);
    (void)p1.appendRing(*reversed);
    (void)p2.appendRing(*reversed);
    (void)p2.appendRing(*a);
    EXPECT_FALSE(G::equalProfiles(p1, p2));
    EXPECT_TRUE(G::equalProfiles(e1, e2));
    EXPECT_TRUE(G::equalProfiles(p1, p1));
}
} // namespace
