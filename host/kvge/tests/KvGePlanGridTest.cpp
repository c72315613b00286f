// The plan index of boxes: what it finds is exactly what a look at every box finds, after
// boxes are added, moved and erased, for boxes of any size and at the cells' borders.

#include <gtest/gtest.h>
#include <kvge/KvGePlanGrid.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace {
using GridBox = KvGePlanGrid::Box;

std::vector<std::uint64_t> everyBoxMeeting(const std::map<std::uint64_t, GridBox>& boxes, const GridBox& q) {
    std::vector<std::uint64_t> out;
    for (const auto& e : boxes)
        if (e.second.meets(q)) out.push_back(e.first);
    return out;
}

std::vector<std::uint64_t> sorted(std::vector<std::uint64_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(KvGePlanGrid, FindsWhatALookAtEveryBoxFindsAfterAddsMovesAndErasures) {
    std::mt19937 rng(40);
    std::uniform_real_distribution<double> pos(-500.0, 500.0), exponent(-6.0, 3.0);
    auto randomBox = [&] {
        const double x = pos(rng), y = pos(rng);
        // From micrometres to a kilometre, so that boxes span one cell or thousands.
        return GridBox{x, y, x + std::pow(10.0, exponent(rng)), y + std::pow(10.0, exponent(rng))};
    };
    KvGePlanGrid grid;
    std::map<std::uint64_t, GridBox> boxes;
    for (std::uint64_t k = 0; k < 2000; ++k) {
        boxes[k] = randomBox();
        grid.insert(k, boxes[k]);
    }
    for (std::uint64_t k = 0; k < 2000; k += 3) { // moved
        boxes[k] = randomBox();
        grid.insert(k, boxes[k]);
    }
    for (std::uint64_t k = 1; k < 2000; k += 7) { // erased
        EXPECT_TRUE(grid.erase(k));
        boxes.erase(k);
    }
    EXPECT_FALSE(grid.erase(1));
    EXPECT_EQ(grid.size(), boxes.size());
    for (int i = 0; i < 300; ++i) {
        const GridBox q = randomBox();
        EXPECT_EQ(sorted(grid.query(q)), everyBoxMeeting(boxes, q)) << "query " << i;
    }
    grid.clear();
    EXPECT_TRUE(grid.query(GridBox{-1e9, -1e9, 1e9, 1e9}).empty());
}

TEST(KvGePlanGrid, BoxesAtCellBordersAndBoxesSpanningManyCellsAreFound) {
    KvGePlanGrid grid;
    // Unit boxes on the borders of the unit cells, and one long thin box crossing
    // thousands of them.
    grid.insert(1, GridBox{4.0, 4.0, 5.0, 5.0});
    grid.insert(2, GridBox{3.0, 4.0, 4.0, 5.0});
    grid.insert(3, GridBox{-1.0, -1.0, 0.0, 0.0});
    grid.insert(4, GridBox{-5000.0, 2.5, 5000.0, 2.5});
    // Touching counts, on either side of a border.
    EXPECT_EQ(sorted(grid.query(GridBox{4.0, 4.0, 4.0, 4.0})), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(sorted(grid.query(GridBox{0.0, 0.0, 0.0, 0.0})), (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(sorted(grid.query(GridBox{5.0 + 1e-12, 5.0 + 1e-12, 6.0, 6.0})), (std::vector<std::uint64_t>{}));
    EXPECT_EQ(sorted(grid.query(GridBox{4999.0, 2.0, 4999.5, 3.0})), (std::vector<std::uint64_t>{4}));
    EXPECT_EQ(sorted(grid.query(GridBox{-3.0, -3.0, 10.0, 10.0})), (std::vector<std::uint64_t>{1, 2, 3, 4}));
    // Moved off the border: found only where it is now.
    grid.insert(1, GridBox{40.0, 40.0, 41.0, 41.0});
    EXPECT_EQ(sorted(grid.query(GridBox{4.0, 4.0, 4.5, 4.5})), (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(sorted(grid.query(GridBox{40.5, 40.5, 40.5, 40.5})), (std::vector<std::uint64_t>{1}));
    ASSERT_NE(grid.boxOf(1), nullptr);
    EXPECT_EQ(grid.boxOf(1)->x0, 40.0);
    EXPECT_EQ(grid.boxOf(9), nullptr);
}

TEST(KvGePlanGrid, BoxesThatAreNotFiniteLeaveTheDecisionToTheCaller) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    KvGePlanGrid grid;
    grid.insert(1, GridBox{0, 0, 1, 1});
    grid.insert(2, GridBox{nan, 0, 1, 1});
    grid.insert(3, GridBox{0, 0, inf, 1});
    grid.insert(4, GridBox{1e300, 1e300, 1e300, 1e300}); // far out: still placed
    EXPECT_EQ(sorted(grid.query(GridBox{5, 5, 6, 6})), (std::vector<std::uint64_t>{2, 3}));
    EXPECT_EQ(sorted(grid.query(GridBox{0.5, 0.5, 0.5, 0.5})), (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(sorted(grid.query(GridBox{1e300, 1e300, 1e300, 1e300})), (std::vector<std::uint64_t>{2, 3, 4}));
    EXPECT_EQ(sorted(grid.query(GridBox{nan, 0, 1, 1})), (std::vector<std::uint64_t>{1, 2, 3, 4}));
    EXPECT_TRUE(grid.erase(2));
    EXPECT_EQ(sorted(grid.query(GridBox{5, 5, 6, 6})), (std::vector<std::uint64_t>{3}));
}
} // namespace
