// The prism of one ring, its point test and its centroid.
#include <gtest/gtest.h>

#include <cmath>

#include <kvge/KvGeVector3d.h>
#include <qelprofile/QelGeProfileExtrude.h>
#include <qelprofile/QelGeRing.h>
#include <volumod/Body.h>

TEST(QelGeRingExtrude, PrismAlongAnyDirectionAndBothSides) {
    KvArray<KvGePoint2d> p;
    for (KvGePoint2d q : {KvGePoint2d(0, 0), KvGePoint2d(0, 2), KvGePoint2d(3, 2), KvGePoint2d(3, 0)})
        p.append(q); // clockwise: either orientation makes the same prism
    const QelGeRing ring(p);
    Volumod::Body b;
    ASSERT_EQ(qelprofile::extrudeRing(ring, KvGeVector3d(0, 0, 4), 128, false, b), Korv::eOk);
    EXPECT_NEAR(b.volume(), 24.0, 1e-9);
    EXPECT_NEAR(b.interval().upper().z, 4.0, 1e-12);
    ASSERT_EQ(qelprofile::extrudeRing(ring, KvGeVector3d(0, 0, 4), 128, true, b), Korv::eOk);
    EXPECT_NEAR(b.volume(), 48.0, 1e-9);
    EXPECT_NEAR(b.interval().lower().z, -4.0, 1e-12);
    EXPECT_EQ(qelprofile::extrudeRing(ring, KvGeVector3d(0, 0, 0), 128, false, b), Korv::eBadInput);
    EXPECT_TRUE(b.isNull());
    // The point test and the centroid the muntin code reads.
    EXPECT_EQ(ring.pointLocation(KvGePoint2d(1, 1)), QelGeRing::kInside);
    EXPECT_NE(ring.pointLocation(KvGePoint2d(3, 1)), QelGeRing::kOutside);
    EXPECT_NEAR(ring.centroid().x, 1.5, 1e-12);
    EXPECT_NEAR(ring.centroid().y, 1.0, 1e-12);
}

TEST(QelGeRingExtrude, FacetingGivenAsDeviationAndMaximum) {
    // A circle of radius 1 from two half-circle arcs (bulge 1 each).
    KvArray<KvGePoint2d> p;
    p.append(KvGePoint2d(1, 0));
    p.append(KvGePoint2d(-1, 0));
    KvArray<double> bulges;
    bulges.append(1.0);
    bulges.append(1.0);
    const QelGeRing circle(p, bulges);
    const double kPi = 3.14159265358979323846;
    const auto polygonArea = [kPi](int n) { return 0.5 * n * std::sin(2.0 * kPi / n); };
    Volumod::Body b;
    // Deviation 0 takes the maximum: 128 chords per turn.
    ASSERT_EQ(qelprofile::extrudeRing(circle, KvGeVector3d(0, 0, 2), 0.0, 128, false, b), Korv::eOk);
    EXPECT_NEAR(b.volume(), 2.0 * polygonArea(128), 1e-9);
    // A coarse deviation: 1 - cos(pi / 8) <= d gives 8 chords per turn.
    ASSERT_EQ(qelprofile::extrudeRing(circle, KvGeVector3d(0, 0, 2), 1.0 - std::cos(kPi / 8), 128, false, b),
              Korv::eOk);
    EXPECT_NEAR(b.volume(), 2.0 * polygonArea(8), 1e-9);
    EXPECT_EQ(qelprofile::extrudeRing(circle, KvGeVector3d(0, 0, 2), 0.0, 0, false, b), Korv::eBadInput);
    EXPECT_TRUE(b.isNull());
}
