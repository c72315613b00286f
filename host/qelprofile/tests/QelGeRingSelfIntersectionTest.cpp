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
