// The self-intersection test of rings: rings that meet themselves only in a vertex count as
// self-intersecting, just like crossing ones.
#include <gtest/gtest.h>

#include "qelprofile/QelGeRing.h"

TEST(QelGeRingSelfIntersection, TouchingVerticesCount) {
    struct Case {
        const char* what;
        std::vector<KvGePoint2d> points;
        bool expected;
    } cases[] = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, false},
        {"bow tie crossing", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true},
        {"two squares touching in a vertex", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}, true},
        {"vertex touching a segment", {{0, 0}, {4, 0}, {4, 2}, {2, 0}, {0, 2}}, true},
    };
    for (const Case& c : cases) {
        KvArray<KvGePoint2d> pts;
        for (const KvGePoint2d& p : c.points) pts.append(p);
        EXPECT_EQ(QelGeRing(pts).isSelfIntersecting(), c.expected) << c.what;
    }
}

TEST(QelGeRingSelfIntersection, FarSegmentsArcBulgesAndTheToleranceCount) {
    // A long saw-toothed top: the closing segment crosses a tooth in the middle of the
    // list; an arc's bulge, not its chord, reaches the opposite side; a vertex counts as
    // on a segment within the tolerance and not a little beyond it.
    auto saw = [](bool crossing) {
        std::vector<KvGePoint2d> p{{0, 0}, {10, 0}};
        for (int i = 40; i >= 0; --i) p.push_back({0.25 * i, i % 2 ? 5.0 : 4.5});
        if (crossing) p.push_back({5.1, 6});
        return p;
    };
    const double tol = KvGeContext::gTol.equalPoint();
    struct Case {
        const char* what;
        std::vector<KvGePoint2d> points;
        std::vector<double> bulges;
        bool expected;
    } cases[] = {
        {"saw-toothed top", saw(false), {}, false},
        {"closing segment across the teeth", saw(true), {}, true},
        {"arc bulging short of the far side", {{0, 0}, {10, 0}, {10, 4}, {0, 4}}, {-0.75, 0, 0, 0}, false},
        {"arc bulging across the far side", {{0, 0}, {10, 0}, {10, 4}, {0, 4}}, {-1, 0, 0, 0}, true},
        {"vertex on a segment within the tolerance", {{0, 0}, {4, 0}, {4, 2}, {2, tol / 4}, {0, 2}}, {}, true},
        {"vertex just above a segment", {{0, 0}, {4, 0}, {4, 2}, {2, 100 * tol}, {0, 2}}, {}, false},
    };
    for (const Case& c : cases) {
        KvArray<KvGePoint2d> pts;
        KvArray<double> bulges;
        for (size_t i = 0; i < c.points.size(); ++i) {
            pts.append(c.points[i]);
            bulges.append(i < c.bulges.size() ? c.bulges[i] : 0.0);
        }
        EXPECT_EQ(QelGeRing(pts, bulges).isSelfIntersecting(), c.expected) << c.what;
    }
}
