// The faceting rule of arcs, a ring's vertex list at a faceting and the extrusion
// by (deviation, maximum segments).
#include <gtest/gtest.h>

#include <qelprofile/QelGeFaceting.h>
#include <qelprofile/QelGeProfile.h>
#include <qelprofile/QelGeProfileExtrude.h>
#include <qelprofile/QelGeRing.h>
#include <volumod/Body.h>

#include <cmath>
#include <limits>

namespace {

// A stadium 4 x 2 with half circles of radius 1 round (0, 1) and (4, 1).
QelGeRing stadium() {
    KvArray<KvGePoint2d> p;
    KvArray<double> b;
    for (KvGePoint2d q : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 2), KvGePoint2d(0, 2)}) p.append(q);
    for (double x : {0.0, 1.0, 0.0, 1.0}) b.append(x);
    return QelGeRing(p, b);
}

} // namespace

TEST(QelGeFaceting, ChordsPerTurnFollowTheDeviationRule) {
    using qelprofile::chordsPerTurn;
    using qelprofile::deviationForChords;
    struct Case {
        const char* name;
        double deviation;
        int maxSegments;
        int chords;
    } cases[] = {
        {"negative takes the maximum", -1.0, 128, 128},
        {"negative, small maximum", -1.0, 32, 32},
        {"not a number takes the maximum", std::numeric_limits<double>::quiet_NaN(), 64, 64},
        {"zero takes the maximum", 0.0, 128, 128},
        {"exactly the deviation of 32", deviationForChords(32), 128, 32},
        {"exactly the deviation of 20", deviationForChords(20), 128, 20},
        {"a little coarser than 20 is still 20", deviationForChords(20) * 1.0001, 128, 20},
        {"a little finer than 20 needs 21", deviationForChords(20) * 0.9999, 128, 21},
        {"20000 is capped", deviationForChords(20000), 128, 128},
        {"20000 under a large cap", deviationForChords(20000), 30000, 20000},
        {"2 and more: one chord per turn", 2.5, 128, 1},
        {"a maximum below 1 counts as 1", -1.0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chordsPerTurn(c.deviation, c.maxSegments), c.chords);
    }
    EXPECT_DOUBLE_EQ(deviationForChords(4), 1.0 - std::cos(qelprofile::kFacetAngle / 4));
}

TEST(QelGeFaceting, RingVerticesSampleArcsAtTheDeviation) {
    const QelGeRing ring = stadium();
    KvArray<KvGePoint2d> pts;
    // 16 chords per turn: 8 per half circle, so 7 inner points on each arc.
    qelprofile::ringVertices(ring, qelprofile::deviationForChords(16), pts);
    ASSERT_EQ(pts.length(), 4 + 2 * 7);
    EXPECT_TRUE(pts[0].isEqualTo(KvGePoint2d(0, 0)));
    for (int i = 0; i < pts.length(); ++i) {
        const KvGePoint2d& p = pts[i];
        if (p.x > 4.0 + 1e-12) {
            EXPECT_NEAR(std::hypot(p.x - 4.0, p.y - 1.0), 1.0, 1e-12);
        }
        if (p.x < -1e-12) {
            EXPECT_NEAR(std::hypot(p.x, p.y - 1.0), 1.0, 1e-12);
        }
    }
    // A negative deviation takes the maximum: 2 x (maximum / 2) chords for the arcs.
    qelprofile::ringVertices(ring, -1.0, pts, 8);
    EXPECT_EQ(pts.length(), 4 + 2 * 3);
    // A ring of lines keeps exactly its corners.
    KvArray<KvGePoint2d> square;
    for (KvGePoint2d q : {KvGePoint2d(0, 0), KvGePoint2d(1, 0), KvGePoint2d(1, 1), KvGePoint2d(0, 1)}) square.append(q);
    qelprofile::ringVertices(QelGeRing(square), 1e-6, pts);
    EXPECT_EQ(pts.length(), 4);
}

TEST(QelGeFaceting, ExtrusionByDeviationAndMaximum) {
    QelGeProfile p;
    ASSERT_EQ(p.appendRing(new QelGeRing(stadium())), Korv::eOk);
    Volumod::Body standard, at16, explicit128;
    // The standard (−1, 128) is 128 chords per turn.
    ASSERT_EQ(qelprofile::extrudeProfile(p, 2.0, standard), Korv::eOk);
    ASSERT_EQ(qelprofile::extrudeProfile(p, 2.0, 128, explicit128), Korv::eOk);
    EXPECT_NEAR(standard.volume(), explicit128.volume(), 1e-12);
    EXPECT_EQ(standard.faceCount(), 2 + 2 + 128);
    // A deviation of 16 chords per turn under the standard maximum.
    ASSERT_EQ(qelprofile::extrudeProfile(p, 2.0, at16, qelprofile::deviationForChords(16)), Korv::eOk);
    EXPECT_EQ(at16.faceCount(), 2 + 2 + 16);
    Volumod::Body bad;
    EXPECT_EQ(qelprofile::extrudeProfile(p, 2.0, bad, -1.0, 0), Korv::eBadInput);
    EXPECT_TRUE(bad.isNull());
}
