// Segment connection: loose lines and arcs joined into rings and chains with one bulge and
// source id per point pair, near ends bridged, short pieces replaced by their corner.

#include <algorithm>
#include <map>
#include <cmath>
#include <vector>

#include "UtilTestUtil.h"
#include "ZevaUtilDb/JnDbConnectSegments.h"
#include "kvdb/KvDbEntities.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "gtest/gtest.h"
#include "kvdb/KvDbObjectId.h"

namespace {

struct Chain {
    std::vector<KvGePoint3d> points;
    std::vector<double> bulges;
    std::vector<KvDbObjectId> ids;
};

std::vector<Chain> solve(JnDbConnectSegments& c) {
    c.run();
    std::vector<Chain> chains;
    bool more = true;
    for (bool first = true; more; first = false) {
        KvArray<KvGePoint3d> pts;
        QzArray<double> bulges;
        KvArray<KvDbObjectId> ids;
        more = c.getNextSolution(pts, bulges, ids, first);
        if (pts.isEmpty()) break;
        Chain chain;
        for (const KvGePoint3d& p : pts) chain.points.push_back(p);
        for (INT_PTR i = 0; i < bulges.GetSize(); ++i) chain.bulges.push_back(bulges[i]);
        for (const KvDbObjectId& id : ids) chain.ids.push_back(id);
        chains.push_back(chain);
    }
    return chains;
}

KvGePoint3d P(double x, double y) { return KvGePoint3d(x, y, 0); }

} // namespace

// Source ids are those of real points in the working drawing, one per number asked for.
struct ConnectSegments : UtilTest {
    std::map<unsigned, KvDbObjectId> made;
    KvDbObjectId idOf(unsigned n) {
        auto it = made.find(n);
        if (it == made.end()) it = made.emplace(n, add(new KvDbPoint(KvGePoint3d(n, 0, 0)))).first;
        return it->second;
    }
};

TEST_F(ConnectSegments, TwoLinesInEitherOrderGiveOneChainOfThreePoints) {
    for (bool reversed : {false, true}) {
        JnDbConnectSegments c;
        if (reversed) {
            c.addSegment(P(1, 0), P(2, 1), 0, idOf(2));
            c.addSegment(P(0, 0), P(1, 0), 0, idOf(1));
        } else {
            c.addSegment(P(0, 0), P(1, 0), 0, idOf(1));
            c.addSegment(P(1, 0), P(2, 1), 0, idOf(2));
        }
        const auto chains = solve(c);
        ASSERT_EQ(chains.size(), 1u) << reversed;
        ASSERT_EQ(chains[0].points.size(), 3u);
        EXPECT_TRUE(chains[0].points[1].isEqualTo(P(1, 0)));
        EXPECT_EQ(chains[0].bulges.size(), 2u);
        EXPECT_EQ(chains[0].ids.size(), 2u);
    }
}

TEST_F(ConnectSegments, AClosedSquareGivesOneRingWithABulgeAndIdPerSide) {
    JnDbConnectSegments c(0.001, 1e-6, true);
    const KvGePoint3d corners[] = {P(0, 0), P(4, 0), P(4, 3), P(0, 3)};
    for (unsigned i = 0; i < 4; ++i) c.addSegment(corners[i], corners[(i + 1) % 4], 0, idOf(10 + i));
    const auto chains = solve(c);
    ASSERT_EQ(chains.size(), 1u);
    ASSERT_EQ(chains[0].points.size(), 5u);
    EXPECT_TRUE(chains[0].points.front().isEqualTo(chains[0].points.back()));
    EXPECT_EQ(chains[0].bulges.size(), 4u);
    ASSERT_EQ(chains[0].ids.size(), 4u);
    // Going round (0,0) (0,3) (4,3) (4,0): the sides 13, 12, 11, 10.
    for (size_t i = 0; i < 4; ++i) {
        const KvDbObjectId side = chains[0].ids[i];
        EXPECT_TRUE(side == idOf(10) || side == idOf(11) || side == idOf(12) || side == idOf(13)) << i;
        EXPECT_NE(side, chains[0].ids[(i + 1) % 4]);
    }
}

TEST_F(ConnectSegments, ArcsEndToEndKeepTheirBulgesInPairOrderNegatedAgainstTheirDirection) {
    JnDbConnectSegments c;
    // Half circles of radius 0.5 along +X; the middle one stored backwards.
    c.addSegment(P(0, 0), P(1, 0), 1, idOf(1));
    c.addSegment(P(2, 0), P(1, 0), -1, idOf(2));
    c.addSegment(P(2, 0), P(3, 0), 1, idOf(3));
    const auto chains = solve(c);
    ASSERT_EQ(chains.size(), 1u);
    const Chain& chain = chains[0];
    ASSERT_EQ(chain.points.size(), 4u);
    ASSERT_EQ(chain.bulges.size(), 3u);
    const bool forward = chain.points.front().isEqualTo(P(0, 0));
    const double sign = forward ? 1 : -1;
    EXPECT_EQ(chain.bulges[0], sign * 1);
    EXPECT_EQ(chain.bulges[1], sign * 1) << "the stored -1 runs against the chain";
    EXPECT_EQ(chain.bulges[2], sign * 1);
    EXPECT_EQ(chain.ids[0], forward ? idOf(1) : idOf(3));
    EXPECT_EQ(chain.ids[1], idOf(2));
}

TEST_F(ConnectSegments, ATJunctionGivesAChainThroughItAndASingleSegment) {
    JnDbConnectSegments c;
    c.addSegment(P(0, 0), P(1, 0), 0, idOf(1));
    c.addSegment(P(1, 0), P(2, 0), 0, idOf(2));
    c.addSegment(P(1, 0), P(1, 1), 0, idOf(3));
    const auto chains = solve(c);
    ASSERT_EQ(chains.size(), 2u);
    std::vector<size_t> sizes = {chains[0].points.size(), chains[1].points.size()};
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 3}));
}

TEST_F(ConnectSegments, NearEndsOfCrossingLinesAreBridgedAndReplacedByTheCrossing) {
    JnDbConnectSegments c(0.01, 1e-6, true);
    // Two lines that would meet at (1, 0); their ends stop 0.004 apart on either side.
    c.addSegment(P(0, 0), P(0.997, 0), 0, idOf(1));
    c.addSegment(P(1, 0.003), P(1, 1), 0, idOf(2));
    const auto chains = solve(c);
    ASSERT_EQ(chains.size(), 1u);
    const Chain& chain = chains[0];
    ASSERT_EQ(chain.points.size(), 3u);
    EXPECT_NEAR(chain.points[1].x, 1, 1e-9);
    EXPECT_NEAR(chain.points[1].y, 0, 1e-9);
    EXPECT_EQ(chain.bulges.size(), 2u);
}

// The bridged corner of the test above at places off the origin, on both sides of the axes and with
// its near ends on either side of a multiple of the tolerance (x 2.997 | 3.0), among a column of 200
// unit lines on x 50.3 (points of one x, every one within the tolerance of none): each corner is one
// chain of three points through the crossing (x0 + 1, y0); the column's lines stay 200 chains.
TEST_F(ConnectSegments, NearEndsAreBridgedWhereverTheyLieAmongManyPoints) {
    JnDbConnectSegments c(0.01, 1e-6, true);
    const KvGePoint3d corners[] = {P(-7.5, 3.25), P(2.0, -40.0), P(1999.0, 1999.0), P(-0.5, -0.5)};
    unsigned id = 0;
    for (const KvGePoint3d& o : corners) {
        c.addSegment(P(o.x, o.y), P(o.x + 0.997, o.y), 0, idOf(++id));
        c.addSegment(P(o.x + 1, o.y + 0.003), P(o.x + 1, o.y + 1), 0, idOf(++id));
    }
    for (int k = 0; k < 200; ++k) c.addSegment(P(50.3, 2.0 * k), P(50.3, 2.0 * k + 1), 0, idOf(++id));
    const auto chains = solve(c);
    ASSERT_EQ(chains.size(), 204u);
    int bridged = 0;
    for (const Chain& chain : chains) {
        if (chain.points.size() != 3) continue;
        ++bridged;
        const KvGePoint3d& m = chain.points[1];
        bool atACorner = false;
        for (const KvGePoint3d& o : corners)
            atACorner = atACorner || (std::fabs(m.x - (o.x + 1)) < 1e-9 && std::fabs(m.y - o.y) < 1e-9);
        EXPECT_TRUE(atACorner) << m.x << " " << m.y;
    }
    EXPECT_EQ(bridged, 4);
}

TEST_F(ConnectSegments, CollinearLinesWithAGapStayTwoChains) {
    JnDbConnectSegments c(0.01, 1e-6, true);
    c.addSegment(P(0, 0), P(1, 0), 0, idOf(1));
    c.addSegment(P(1.005, 0), P(2, 0), 0, idOf(2));
    EXPECT_EQ(solve(c).size(), 2u);
}

TEST_F(ConnectSegments, ASegmentAddedTwiceServesTwoChainsAndTheCursorStartsAgain) {
    JnDbConnectSegments c;
    c.addSegment(P(0, 0), P(1, 0), 0, idOf(1));
    c.addSegment(P(1, 0), P(0, 0), 0, idOf(1));
    EXPECT_EQ(c.nodesCount(), 2);
    const auto chains = solve(c);
    EXPECT_EQ(chains.size(), 2u);
    KvArray<KvGePoint3d> pts;
    QzArray<double> bulges;
    KvArray<KvDbObjectId> ids;
    EXPECT_TRUE(c.getNextSolution(pts, bulges, ids, true)) << "first starts again";
    EXPECT_FALSE(c.getNextSolution(pts, bulges, ids, false)) << "the last one is filled and answers false";
    EXPECT_EQ(pts.length(), 2);
    EXPECT_FALSE(c.getNextSolution(pts, bulges, ids, false));
    EXPECT_TRUE(pts.isEmpty());
}

TEST_F(ConnectSegments, ProgressStaysWithinItsBudget) {
    QzProgressMeter meter;
    meter.start(L"", 0, 100);
    JnDbConnectSegments c;
    for (int i = 0; i < 50; ++i) c.addSegment(P(i, 0), P(i + 1, 0), 0, idOf(1));
    c.set(100, &meter, 0.001, 1e-6);
    const auto chains = solve(c);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0].points.size(), 51u);
    EXPECT_GT(meter.position(), 0);
    EXPECT_LE(meter.position(), 100);
}
