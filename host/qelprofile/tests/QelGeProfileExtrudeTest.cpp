// Extrusion of profiles into bodies at a given faceting of arcs.
#include <gtest/gtest.h>

#include <qelprofile/QelGeProfile.h>
#include <qelprofile/QelGeProfileExtrude.h>
#include <qelprofile/QelGeRing.h>
#include <volumod/Body.h>

#include <cmath>

#include "ProfileTestSupport.h"

using qelprofiletest::ring;

namespace {

// Area of the polygon inscribed in a half circle of radius r with n chords.
double halfCircle(double r, int n) { return 0.5 * r * r * n * std::sin(M_PI / n); }

} // namespace

TEST(QelGeProfileExtrude, VolumesAtAGivenFaceting) {
    // A stadium: 4 x 2 with half circles of radius 1 at both ends.
    auto stadium = [] { return ring({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {0, 1, 0, 1}); };
    // A circular hole of radius 0.5 round (2, 1), clockwise (two half circles).
    auto hole = [] { return ring({{2.5, 1}, {1.5, 1}}, {-1, -1}); };
    // An island in the hole: a square 0.2 x 0.2.
    auto island = [] { return ring({{1.9, 0.9}, {2.1, 0.9}, {2.1, 1.1}, {1.9, 1.1}}, {0, 0, 0, 0}); };
    struct Case {
        const char* name;
        int chordsPerTurn;
        bool withHole, withIsland;
        double area; // of the faceted cross-section
        int faces;
    } cases[] = {
        // n chords per half turn = ceil(chordsPerTurn / 2).
        {"16 per turn", 16, false, false, 8 + 2 * halfCircle(1, 8), 2 + 2 + 2 * 8},
        {"64 per turn", 64, false, false, 8 + 2 * halfCircle(1, 32), 2 + 2 + 2 * 32},
        {"5 per turn (3 per half)", 5, false, false, 8 + 2 * halfCircle(1, 3), 2 + 2 + 2 * 3},
        {"1 per turn (2 per arc at least)", 1, false, false, 8 + 2 * halfCircle(1, 2), 2 + 2 + 2 * 2},
        {"16 per turn with a hole", 16, true, false, 8 + 2 * halfCircle(1, 8) - 2 * halfCircle(0.5, 8),
         2 + 2 + 2 * 8 + 16},
        {"16 per turn with a hole and an island", 16, true, true,
         8 + 2 * halfCircle(1, 8) - 2 * halfCircle(0.5, 8) + 0.04, 2 + 2 + 2 * 8 + 16 + 4 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QelGeProfile p;
        // Rings in any order: the island first, the outer last.
        if (c.withIsland) {
            EXPECT_EQ(p.appendRing(island()), Korv::eOk);
        }
        if (c.withHole) {
            EXPECT_EQ(p.appendRing(hole()), Korv::eOk);
        }
        EXPECT_EQ(p.appendRing(stadium()), Korv::eOk);
        Volumod::Body body;
        ASSERT_EQ(qelprofile::extrudeProfile(p, 3.0, c.chordsPerTurn, body), Korv::eOk);
        EXPECT_TRUE(body.isValid());
        EXPECT_NEAR(body.volume(), 3.0 * c.area, 1e-9);
        EXPECT_EQ(body.faceCount(), c.faces);
        Volumod::Interval3d box = body.interval();
        EXPECT_NEAR(box.lower().z, 0.0, 1e-12);
        EXPECT_NEAR(box.upper().z, 3.0, 1e-12);
    }
    // The finer the faceting, the nearer the exact area of the profile.
    QelGeProfile p;
    EXPECT_EQ(p.appendRing(stadium()), Korv::eOk);
    Volumod::Body fine;
    ASSERT_EQ(qelprofile::extrudeProfile(p, 1.0, 2048, fine), Korv::eOk);
    EXPECT_NEAR(fine.volume(), p.area(), 1e-5);
}

TEST(QelGeProfileExtrude, BadInputGivesAnEmptyBody) {
    QelGeProfile square, empty;
    EXPECT_EQ(square.appendRing(ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 0, 0})), Korv::eOk);
    Volumod::Body body = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
    EXPECT_EQ(qelprofile::extrudeProfile(empty, 1.0, 16, body), Korv::eBadInput);
    EXPECT_TRUE(body.isNull());
    EXPECT_EQ(qelprofile::extrudeProfile(square, 0.0, 16, body), Korv::eBadInput);
    EXPECT_EQ(qelprofile::extrudeProfile(square, -1.0, 16, body), Korv::eBadInput);
    EXPECT_EQ(qelprofile::extrudeProfile(square, NAN, 16, body), Korv::eBadInput);
    EXPECT_EQ(qelprofile::extrudeProfile(square, 1.0, 0, body), Korv::eBadInput);
    EXPECT_TRUE(body.isNull());
    // Only a hole: nothing solid.
    QelGeProfile onlyHole;
    EXPECT_EQ(onlyHole.appendRing(ring({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 0, 0, 0})), Korv::eOk);
    EXPECT_EQ(qelprofile::extrudeProfile(onlyHole, 1.0, 16, body), Korv::eBadInput);
    // The modeler failing: 153 and an empty body.
    QelGeProfile twoRings;
    EXPECT_EQ(twoRings.appendRing(ring({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {0, 0, 0, 0})), Korv::eOk);
    EXPECT_EQ(twoRings.appendRing(ring({{1, 1}, {3, 1}, {3, 3}, {1, 3}}, {0, 0, 0, 0})), Korv::eOk);
    Volumod::testing::failNextBooleans(1);
    EXPECT_EQ(qelprofile::extrudeProfile(twoRings, 1.0, 16, body), Korv::eModelerFailed);
    Volumod::testing::failNextBooleans(0);
    EXPECT_TRUE(body.isNull());
    ASSERT_EQ(qelprofile::extrudeProfile(twoRings, 1.0, 16, body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 7.0, 1e-9);
}

TEST(QelGeProfileExtrude, ResizedProfileBodyAlongZAboutItsReferencePoint) {
    QelGeProfile p;
    ASSERT_EQ(p.appendRing(ring({{1, 1}, {3, 1}, {3, 2}, {1, 2}})), Korv::eOk);
    EXPECT_TRUE(p.referencePoint().isEqualTo(KvGePoint2d(2, 1.5)));
    ASSERT_EQ(p.resize(0.4, 0.2), Korv::eOk);
    KvGePoint2d lo, hi;
    p.getExtents(lo, hi);
    EXPECT_TRUE(lo.isEqualTo(KvGePoint2d(1, 1))) << "scaled about the lower-left corner";
    EXPECT_TRUE(hi.isEqualTo(KvGePoint2d(1.4, 1.2)));
    EXPECT_EQ(p.resize(0.0, 1.0), Korv::eBadInput);
    EXPECT_EQ(QelGeProfile().resize(1.0, 1.0), Korv::eBadInput);
    EXPECT_TRUE(QelGeProfile().referencePoint().isEqualTo(KvGePoint2d(0, 0)));

    Volumod::Body body;
    ASSERT_EQ(qelprofile::profileBody(p, KvGeVector3d(0, 0, 2), -1.0, 128, false, body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 0.16, 1e-12);
    ASSERT_EQ(qelprofile::profileBody(p, KvGeVector3d(0, 0, -2), -1.0, 128, false, body), Korv::eOk);
    EXPECT_NEAR(body.interval().lower().z, -2.0, 1e-12);
    EXPECT_EQ(qelprofile::profileBody(p, KvGeVector3d(1, 0, 2), -1.0, 128, false, body), Korv::eBadInput);
    EXPECT_TRUE(body.isNull());
}
