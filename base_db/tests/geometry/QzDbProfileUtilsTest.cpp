// Profiles from and to point lists, bulges, and operations on whole profiles.

#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "GeometryTestSupport.h"

#include <gtest/gtest.h>
#include <kvge/KvGeCircArc2d.h>
#include <kvge/KvGeEllipArc3d.h>
#include <qelprofile/QelGeProfile.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {
using geomtest::arr;
using geomtest::kPi;
using geomtest::ring;
using P = QzDbProfileUtils;

TEST(QzDbProfileUtils, Bulges) {
    KvGeCircArc2d quarter(KvGePoint2d(1, 0), KvGePoint2d(std::sqrt(0.5), std::sqrt(0.5)), KvGePoint2d(0, 1));
    double b = 0;
    EXPECT_EQ(P::getBulge(&quarter, b), Korv::eOk);
    EXPECT_NEAR(b, std::tan(kPi / 8), 1e-12);
    KvGeCircArc2d quarterCw(KvGePoint2d(0, 1), KvGePoint2d(std::sqrt(0.5), std::sqrt(0.5)), KvGePoint2d(1, 0));
    EXPECT_EQ(P::getBulge(&quarterCw, b), Korv::eOk);
    EXPECT_NEAR(b, -std::tan(kPi / 8), 1e-12);
    KvGeCircArc2d half(KvGePoint2d(1, 0), KvGePoint2d(0, 1), KvGePoint2d(-1, 0));
    (void)P::getBulge(&half, b);
    EXPECT_NEAR(b, 1, 1e-12);
    KvGeLineSeg2d line(KvGePoint2d(0, 0), KvGePoint2d(3, 1));
    (void)P::getBulge(&line, b);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(P::getBulge(nullptr, b), Korv::eNothingThere);
    KvGeLine2d unbounded;
    EXPECT_EQ(P::getBulge(&unbounded, b), Korv::eBadInput);

    KvGePoint3d p1(0, 0, 0), p2(2, 0, 0), a, c, d;
    (void)P::getCurvePoint(p1, p2, 0.0, a);
    (void)P::getCurvePoint(p1, p2, 0.5, c);
    (void)P::getCurvePoint(p1, p2, -0.5, d);
    EXPECT_TRUE(a.isEqualTo(c));
    EXPECT_TRUE(a.isEqualTo(KvGePoint3d(1, -1, 0))); // a counter-clockwise arc bulges right
    EXPECT_TRUE(d.isEqualTo(KvGePoint3d(1, 1, 0)));
}

TEST(QzDbProfileUtils, CreateProfileAndBack) {
    // Two half circles make a full circle, made counter-clockwise.
    KvArray<KvGePoint2d> pts = arr<KvGePoint2d>({{1, 0}, {-1, 0}, {1, 0}});
    KvArray<double> bul = arr<double>({-1, -1, 0});
    QelGeProfile* prof = nullptr;
    ASSERT_EQ(P::createProfile(pts, bul, prof), Korv::eOk);
    std::unique_ptr<QelGeProfile> hold(prof);
    ASSERT_EQ(prof->numRings(), 1);
    EXPECT_EQ(prof->ringAt(0)->numSegments(), 2);
    EXPECT_NEAR(prof->area(), kPi, 1e-12);

    KvArray<KvGePoint2d> poly = arr<KvGePoint2d>({{0, 0}, {0, 2}, {3, 2}, {3, 0}, {0, 0}});
    KvArray<double> none;
    QelGeProfile* p2 = nullptr;
    ASSERT_EQ(P::createProfile(poly, none, p2), Korv::eOk);
    std::unique_ptr<QelGeProfile> hold2(p2);
    EXPECT_EQ(p2->ringAt(0)->numSegments(), 4);
    EXPECT_NEAR(p2->area(), 6, 1e-12);

    std::unique_ptr<QelGeRing> r(ring({{0, 0}, {4, 0}, {4, 3}}, {0, 0.5, 0}));
    (void)r->removeSegmentAt(2); // a line and an arc
    KvArray<KvGePoint2d> vp;
    KvArray<double> vb;
    ASSERT_EQ(P::convertRingToVertices(r.get(), vp, vb), Korv::eOk);
    ASSERT_EQ(vp.length(), 3);
    EXPECT_TRUE(vp[2].isEqualTo(vp[0]));
    EXPECT_NEAR(vb[1], 0.5, 1e-12);
    EXPECT_EQ(vb[2], 0.0);
    QelGeRing empty;
    EXPECT_EQ(P::convertRingToVertices(&empty, vp, vb), Korv::eOk);
    EXPECT_TRUE(vp.isEmpty() && vb.isEmpty());
    EXPECT_EQ(P::convertRingToVertices(nullptr, vp, vb), Korv::eNothingThere);

    KvGeLineSeg2d e1(KvGePoint2d(0, 0), KvGePoint2d(2, 0));
    KvGeCircArc2d e2(KvGePoint2d(2, 0), KvGePoint2d(1, -1), KvGePoint2d(0, 0));
    KvArray<void*> curves = arr<void*>({&e1, &e2});
    KvArray<int> types = arr<int>({1, 2});
    ASSERT_EQ(P::convertHatchPathLoopsToPolylineLoops(curves, types, vp, vb), Korv::eOk);
    ASSERT_EQ(vp.length(), 3);
    EXPECT_NEAR(vb[1], -1, 1e-12); // runs back below the chord: clockwise
    KvArray<int> shortTypes = arr<int>({1});
    EXPECT_EQ(P::convertHatchPathLoopsToPolylineLoops(curves, shortTypes, vp, vb), Korv::eBadInput);
}

TEST(QzDbProfileUtils, JoinAndSplit) {
    QelGeProfile two;
    (void)two.appendRing(ring({{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    (void)two.appendRing(ring({{1, 1}, {3, 1}, {3, 3}, {1, 3}}));
    P::joinRings(two);
    ASSERT_EQ(two.numRings(), 1);
    EXPECT_NEAR(two.area(), 7, 1e-9);

    QelGeProfile holed;
    (void)holed.appendRing(ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    (void)holed.appendRing(ring({{2, 2}, {2, 4}, {4, 4}, {4, 2}}));
    P::joinRings(holed);
    ASSERT_EQ(holed.numRings(), 1); // the hole is filled in
    EXPECT_NEAR(holed.area(), 100, 1e-9);

    QelGeProfile mixed;
    (void)mixed.appendRing(ring({{20, 0}, {21, 0}, {21, 1}, {20, 1}}));
    (void)mixed.appendRing(ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    (void)mixed.appendRing(ring({{2, 2}, {2, 4}, {4, 4}, {4, 2}}));
    QzArray<QelGeProfile*> parts;
    EXPECT_TRUE(P::splitProfile(&mixed, parts));
    ASSERT_EQ(parts.GetSize(), 2);
    EXPECT_EQ(parts[0]->numRings(), 1);
    EXPECT_EQ(parts[1]->numRings(), 2);
    EXPECT_LT(parts[1]->ringAt(1)->area(), 0);
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) delete parts[i];
    EXPECT_FALSE(P::splitProfile(nullptr, parts));
}

TEST(QzDbProfileUtils, OffsetNonuniform) {
    QelGeProfile sq;
    (void)sq.appendRing(ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    QzArray<double> d;
    for (int i = 0; i < 4; ++i) d.Add(1.0);
    // Stored outward distances, negated: the outline grows by 1 on every side.
    std::unique_ptr<QelGeProfile> grown(P::offsetNonuniform(&sq, d, true));
    ASSERT_NE(grown, nullptr);
    EXPECT_NEAR(grown->area(), 36, 1e-9);
    std::unique_ptr<QelGeProfile> shrunk(P::offsetNonuniform(&sq, d, false));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_NEAR(shrunk->area(), 4, 1e-9);
    // One edge only: the bottom moves out by 2.
    QzArray<double> one;
    one.Add(2.0);
    one.Add(0.0);
    one.Add(0.0);
    one.Add(0.0);
    std::unique_ptr<QelGeProfile> bottom(P::offsetNonuniform(&sq, one, true));
    ASSERT_NE(bottom, nullptr);
    EXPECT_NEAR(bottom->area(), 24, 1e-9);
    EXPECT_EQ(P::offsetNonuniform(nullptr, d, true), nullptr);
    QelGeProfile bad;
    (void)bad.appendRing(ring({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
    EXPECT_EQ(P::offsetNonuniform(&bad, d, true), nullptr);
}
} // namespace
