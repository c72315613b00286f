// Editing existing contours: taking one object's segments out of a room outline (gaps
// joined or bridged), splicing a touching ring into another, comparing profiles.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ContourTestUtil.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelbase/QelGeTol.h"

namespace {

struct Seg {
    double x0, y0, x1, y1;
    int owner;          // index into the fixture's objects
    double bulge = 0.0; // an arc when not 0
};

struct ContourEditTest : ContourTest {
    KvDbObjectId objects[5]; // A, B, C, D, X: their ids only name segments
    KvDbObjectId replacement;
    void SetUp() override {
        ContourTest::SetUp();
        for (KvDbObjectId& id : objects) id = wall(0, 20, 1, 20);
        replacement = wall(0, 30, 1, 30);
    }
    QelGeProfile ringOf(const std::vector<Seg>& segs) const {
        auto ring = std::make_unique<QelGeRing>();
        for (const Seg& s : segs) {
            auto* seg = new ZevaGeSegment2d(2.5, objects[s.owner]);
            QelGeSegment2d shape(KvGePoint2d(s.x0, s.y0), KvGePoint2d(s.x1, s.y1), s.bulge);
            seg->setCurve(shape.releaseCurve());
            EXPECT_EQ(ring->appendSegment(seg), Korv::eOk);
        }
        QelGeProfile p;
        EXPECT_EQ(p.appendRing(ring.release()), Korv::eOk);
        return p;
    }
    void extract(QelGeProfile& p, int owner, bool keepGaps = false) const {
        QzGeContourEng eng(KvArray<KvDbObjectId>(), false, true, true, false, false, false, false);
        eng.extractEntitySegments(p, objects[owner], KvDbHandle(), QzArray<KvDbHandle>(), replacement, KvDbHandle(),
                                  QzArray<KvDbHandle>(), keepGaps);
    }
};

enum { A, B, C, D, X };

TEST_F(ContourEditTest, ExtractingAWallClosesTheRoomWithTheReplacement) {
    const KvArray<KvDbObjectId> ids = box(4.74, 3.44);
    QelGeProfile room;
    ASSERT_EQ(roomAt(ids, 2.37, 1.72, room), QzGeContourEng::kContourOk);
    QzGeContourEng eng(KvArray<KvDbObjectId>(), false, true, true, false, false, false, false);
    eng.extractEntitySegments(room, ids[1], KvDbHandle(), QzArray<KvDbHandle>(), replacement, KvDbHandle(),
                              QzArray<KvDbHandle>(), false);
    const QelGeRing& ring = *room.ringAt(0);
    ASSERT_EQ(ring.numSegments(), 4);
    EXPECT_TRUE(ring.isClosed());
    EXPECT_NEAR(ring.area(), -14.40, 1e-9);
    std::set<KvDbObjectId> expected{ids[0], ids[2], ids[3], replacement};
    EXPECT_EQ(creators(ring), expected) << "the east face now names the replacement";
    for (int i = 0; i < ring.numSegments(); ++i)
        if (creatorOf(ring.segmentAt(i)) == replacement) {
            EXPECT_NEAR(ring.segmentAt(i)->startPoint().x, 4.62, 1e-9);
            EXPECT_NEAR(ring.segmentAt(i)->length(), 3.20, 1e-9);
            auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring.segmentAt(i));
            EXPECT_EQ(seg->handle(), replacement.handle());
        }
}

TEST_F(ContourEditTest, GapsAreJoinedBridgedOrLeft) {
    struct Case {
        const char* what;
        std::vector<Seg> ring;
        bool keepGaps;
        int segments;
        double area;     // of the closed result; NaN when a gap stays
        int bridgeOwner; // owner of the inserted segment: -1 none, 5 the replacement
        KvGePoint2d bridgeStart;
    };
    const double open = std::nan("");
    // A 3 x 1 rectangle, counter-clockwise; X sits between two pieces of its south side.
    const std::vector<Seg> sameWall = {{0, 0, 1, 0, A}, {1, 0, 2, 0, X}, {2, 0, 3, 0, A},
                                       {3, 0, 3, 1, B}, {3, 1, 0, 1, B}, {0, 1, 0, 0, B}};
    std::vector<Seg> twoWalls = sameWall;
    twoWalls[2].owner = C;
    // A 4 x 3 rectangle whose south-east corner is a notch of X.
    const std::vector<Seg> notch = {{0, 0, 3.7, 0, A}, {3.7, 0, 3.7, 0.3, X}, {3.7, 0.3, 4, 0.3, X},
                                    {4, 0.3, 4, 3, B}, {4, 3, 0, 3, C},       {0, 3, 0, 0, D}};
    std::vector<Seg> notchCw;
    for (auto it = notch.rbegin(); it != notch.rend(); ++it)
        notchCw.push_back({it->x1, it->y1, it->x0, it->y0, it->owner});
    // An arc next to the gap.
    const std::vector<Seg> withArc = {
        {0, 0, 2, 0, A}, {2, 0, 3, 0, X}, {3, 0, 3, 2, B, 0.4}, {3, 2, 0, 2, C}, {0, 2, 0, 0, D}};
    Case cases[] = {
        {"collinear pieces of one wall join", sameWall, false, 4, 3.0, -1, {}},
        {"collinear pieces of two walls are bridged", twoWalls, false, 6, 3.0, 5, {1, 0}},
        {"keeping gaps bridges even one wall's pieces", sameWall, true, 6, 3.0, A, {1, 0}},
        {"perpendicular neighbours meet at their corner", notch, false, 4, 12.0, -1, {}},
        {"the same notch run clockwise is bridged", notchCw, false, 5, -(12.0 - 0.09 / 2), 5, {4, 0.3}},
        {"a gap next to an arc stays", withArc, false, 4, open, -1, {}},
    };
    for (Case& k : cases) {
        QelGeProfile p = ringOf(k.ring);
        extract(p, X, k.keepGaps);
        const QelGeRing& r = *p.ringAt(0);
        EXPECT_EQ(r.numSegments(), k.segments) << k.what;
        EXPECT_EQ(r.isClosed(), !std::isnan(k.area)) << k.what;
        if (!std::isnan(k.area)) {
            EXPECT_NEAR(r.area(), k.area, 1e-9) << k.what;
        }
        EXPECT_EQ(creators(r).count(objects[X]), 0u) << k.what;
        if (k.bridgeOwner < 0) continue;
        const KvDbObjectId want = k.bridgeOwner == 5 ? replacement : objects[k.bridgeOwner];
        int bridges = 0;
        for (int i = 0; i < r.numSegments(); ++i)
            if (r.segmentAt(i)->startPoint().isEqualTo(k.bridgeStart)) {
                ++bridges;
                EXPECT_EQ(creatorOf(r.segmentAt(i)), want) << k.what;
            }
        EXPECT_EQ(bridges, 1) << k.what;
    }
}

TEST_F(ContourEditTest, SplicingRingsAndComparingProfiles) {
    QzGeContourEng eng(KvArray<KvDbObjectId>(), false, true, true, false, false, false, false);
    struct Case {
        const char* what;
        std::vector<Seg> r1;
        int segments;
        double area;
    } cases[] = {
        // A triangle below the square whose apex lies inside the square's south side: the side
        // is split there and the triangle runs in.
        {"vertex inside a side", {{2, 0, 1, -1, B}, {1, -1, 3, -1, B}, {3, -1, 2, 0, B}}, 8, 17.0},
        // The triangle's apex is the square's first vertex: spliced in before that side, so the
        // chain stays closed.
        {"vertex at a side's start", {{0, 0, -1, -1, B}, {-1, -1, 1, -1, B}, {1, -1, 0, 0, B}}, 7, 17.0},
    };
    const std::vector<Seg> square = {{0, 0, 4, 0, A}, {4, 0, 4, 4, A}, {4, 4, 0, 4, A}, {0, 4, 0, 0, A}};
    for (Case& k : cases) {
        QelGeProfile p = ringOf(square);
        QelGeProfile second = ringOf(k.r1);
        p.appendRings(second);
        eng.joinIntersectingRings(p);
        ASSERT_EQ(p.numRings(), 1) << k.what;
        EXPECT_EQ(p.ringAt(0)->numSegments(), k.segments) << k.what;
        EXPECT_TRUE(p.ringAt(0)->isClosed()) << k.what;
        EXPECT_NEAR(p.ringAt(0)->area(), k.area, 1e-9) << k.what;
    }

    const QelGeTol tol(0.00001, 0.000001, db.get());
    QelGeProfile two = ringOf(square);
    QelGeProfile far = ringOf({{10, 0, 11, 0, B}, {11, 0, 11, 1, B}, {11, 1, 10, 0, B}});
    two.appendRings(far);
    QelGeProfile swapped = ringOf({{10, 0, 11, 0, B}, {11, 0, 11, 1, B}, {11, 1, 10, 0, B}});
    QelGeProfile sq = ringOf(square);
    swapped.appendRings(sq);
    EXPECT_TRUE(QzGeContourEng::equalProfiles(two, two, tol));
    EXPECT_TRUE(QzGeContourEng::equalProfiles(two, swapped, tol)) << "rings in another order";
    QelGeProfile moved = ringOf({{0, 0, 4, 0, A}, {4, 0, 4, 4, A}, {4, 4, 0, 4.5, A}, {0, 4.5, 0, 0, A}});
    QelGeProfile one = ringOf(square);
    EXPECT_FALSE(QzGeContourEng::equalProfiles(one, moved, tol));
    EXPECT_FALSE(QzGeContourEng::equalProfiles(one, two, tol)) << "another number of rings";
}

} // namespace
