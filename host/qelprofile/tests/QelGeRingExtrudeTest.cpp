// The prism of one ring, its point test and its centroid.
#include <gtest/gtest.h>

#include <kvge/KvGeVector3d.h>
#include <qelprofile/QelGeProfileExtrude.h>
#include <qelprofile/QelGeRing.h>
#include <volumod/Body.h>

TEST(QelGeRingExtrude, PrismAlongAnyDirectionAndBothSides) {
    KvArray<KvGePoint2d> p;
    for (KvGePoint2d q : {KvGePoint2d(0, 0), KvGePoint2d(0, 2), KvGePoint2d(3, 2), KvGePoint2d(3, 0)})
        p.append(q);  // clockwise: either orientation makes the same prism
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
