// Clip boundaries in the streams that draw: what a hatch keeps of its region, and what the
// world-draw stream hands its context of lines, arcs, circles and hatches under a boundary.
#include <gtest/gtest.h>

#include <cmath>

#include "qelbase/KvGiClipBoundary.h"
#include "qelbase/QelStreamKvGi.h"

namespace {

KvGiClipBoundary rectangle(double x0, double y0, double x1, double y1) {
    KvGiClipBoundary b;
    b.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return b;
}

std::vector<KvGePoint3d> loop(std::initializer_list<KvGePoint2d> corners, double z = 0.0) {
    std::vector<KvGePoint3d> out;
    for (const KvGePoint2d& p : corners) out.emplace_back(p.x, p.y, z);
    return out;
}

// The signed area of the loops together (holes run the other way and count negative).
double areaOf(const std::vector<std::vector<KvGePoint3d>>& loops) {
    double sum = 0.0;
    for (const auto& l : loops)
        for (size_t i = 0; i < l.size(); ++i) {
            const KvGePoint3d& a = l[i];
            const KvGePoint3d& b = l[(i + 1) % l.size()];
            sum += a.x * b.y - b.x * a.y;
        }
    return sum / 2.0;
}

} // namespace

// The hatch 4 x 4 at the origin (with the hole 1..3 x 1..3 where named) under boundaries:
// - x 1..3 across it: 2 x 4 = 8;
// - x 0..2 over the holed hatch: 2 x 4 minus the hole's part 1 x 2 = 6;
// - two nested boundaries x 1..3 and y 2..9: 2 x 2 = 4;
// - a boundary beside it (x 10..12): nothing; no boundary: the hatch, 16.
TEST(KvGiClipStack, AHatchKeepsTheRegionEveryBoundaryKeeps) {
    const auto square = loop({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    const auto hole = loop({{1, 1}, {1, 3}, {3, 3}, {3, 1}});
    struct Case {
        const char* name;
        std::vector<KvGiClipBoundary> boundaries;
        bool holed;
        double area;
        int loops;
    } cases[] = {
        {"across", {rectangle(1, -1, 3, 5)}, false, 8.0, 1},
        {"over the hole", {rectangle(0, -1, 2, 5)}, true, 6.0, 1},
        {"nested", {rectangle(1, -1, 3, 5), rectangle(-5, 2, 9, 9)}, false, 4.0, 1},
        {"beside", {rectangle(10, 0, 12, 4)}, false, 0.0, 0},
        {"none", {}, false, 16.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvGiClipStack stack;
        for (const KvGiClipBoundary& b : c.boundaries) stack.push(b);
        std::vector<std::vector<KvGePoint3d>> hatch = {square};
        if (c.holed) hatch.push_back(hole);
        const auto kept = stack.clipLoops(hatch);
        EXPECT_EQ(static_cast<int>(kept.size()), c.loops);
        EXPECT_NEAR(std::fabs(areaOf(kept)), c.area, 1e-9);
        for (const auto& l : kept)
            for (const KvGePoint3d& p : l) {
                EXPECT_GE(p.x, -1e-9);
                EXPECT_LE(p.x, 4 + 1e-9);
                EXPECT_NEAR(p.z, 0.0, 1e-12) << "the hatch stays in its plane";
            }
    }
    // A hatch at z 2 before a front plane at z 1 is left out whole; behind it, kept.
    KvGiClipBoundary front = rectangle(-10, -10, 10, 10);
    front.clippingFront = true;
    front.frontClipZ = 1.0;
    KvGiClipStack planes;
    planes.push(front);
    EXPECT_TRUE(planes.clipLoops({loop({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 2.0)}).empty());
    EXPECT_NEAR(areaOf(planes.clipLoops({loop({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 0.5)})), 16.0, 1e-9);
}

namespace {
// What the world-draw context receives.
struct WorldDrawRecord : QelStreamKvGi {
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> lines, arcs;
    int circles = 0;
    std::vector<std::vector<std::vector<KvGePoint3d>>> hatches;

protected:
    void worldLine(const KvGePoint3d& a, const KvGePoint3d& b) override { lines.emplace_back(a, b); }
    void worldCircle(const KvGePoint3d&, double, const KvGeVector3d&) override { ++circles; }
    void worldArc(const KvGePoint3d&, double, const KvGeVector3d&, const KvGePoint3d& s,
                  const KvGePoint3d& e) override {
        arcs.emplace_back(s, e);
    }
    void worldHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t*, double, double) override {
        hatches.push_back(loops);
    }
};
} // namespace

// Under the unit square: the line y 0.5 from x -1 to 2 keeps x 0 to 1; the circle about (1, 0.5)
// of radius 0.5 keeps its left half, counter-clockwise from (1, 1) to (1, 0); the polyline
// (-1, 0.5), (0.5, 0.5), (0.5, 3) keeps (0, 0.5)-(0.5, 0.5) and (0.5, 0.5)-(0.5, 1); the hatch 2 x 2
// at the origin keeps the square, 1. Popped, the line reaches the context whole.
TEST(QelStreamKvGi, TheWorldDrawContextGetsWhatThePushedBoundariesKeep) {
    WorldDrawRecord stream;
    KvGiClipBoundary square = rectangle(0, 0, 1, 1);
    stream.pushClipBoundary(&square);
    stream.pushClipBoundary(nullptr);
    EXPECT_EQ(stream.clipStack().depth(), 1) << "a null boundary is ignored";
    stream.streamWcs(KvGePoint3d(-1, 0.5, 0), KvGePoint3d(2, 0.5, 0));
    ASSERT_EQ(stream.lines.size(), 1u);
    EXPECT_TRUE(stream.lines[0].first.isEqualTo(KvGePoint3d(0, 0.5, 0)));
    EXPECT_TRUE(stream.lines[0].second.isEqualTo(KvGePoint3d(1, 0.5, 0)));

    stream.streamWcsCircle(KvGePoint3d(1, 0.5, 0), 0.5, KvGeVector3d(0, 0, 1));
    EXPECT_EQ(stream.circles, 0);
    ASSERT_EQ(stream.arcs.size(), 1u);
    EXPECT_TRUE(stream.arcs[0].first.isEqualTo(KvGePoint3d(1, 1, 0)));
    EXPECT_TRUE(stream.arcs[0].second.isEqualTo(KvGePoint3d(1, 0, 0)));

    KvArray<KvGePoint3d> polyline;
    for (const KvGePoint3d& p : {KvGePoint3d(-1, 0.5, 0), KvGePoint3d(0.5, 0.5, 0), KvGePoint3d(0.5, 3, 0)})
        polyline.append(p);
    stream.lines.clear();
    stream.streamWcsPolyline(polyline, false, 0);
    ASSERT_EQ(stream.lines.size(), 2u);
    EXPECT_TRUE(stream.lines[0].first.isEqualTo(KvGePoint3d(0, 0.5, 0)));
    EXPECT_TRUE(stream.lines[1].second.isEqualTo(KvGePoint3d(0.5, 1, 0)));

    stream.streamWcsHatch({loop({{0, 0}, {2, 0}, {2, 2}, {0, 2}})}, L"SOLID", 1.0, 0.0);
    ASSERT_EQ(stream.hatches.size(), 1u);
    EXPECT_NEAR(std::fabs(areaOf(stream.hatches[0])), 1.0, 1e-9);
    stream.streamWcsHatch({loop({{5, 5}, {6, 5}, {6, 6}, {5, 6}})}, L"SOLID", 1.0, 0.0);
    EXPECT_EQ(stream.hatches.size(), 1u) << "a hatch outside the boundary reaches nothing";

    stream.popClipBoundary();
    stream.popClipBoundary();
    EXPECT_TRUE(stream.clipStack().empty()) << "a pop of none does nothing";
    stream.lines.clear();
    stream.streamWcs(KvGePoint3d(-1, 0.5, 0), KvGePoint3d(2, 0.5, 0));
    ASSERT_EQ(stream.lines.size(), 1u);
    EXPECT_TRUE(stream.lines[0].first.isEqualTo(KvGePoint3d(-1, 0.5, 0)));
    stream.streamWcsCircle(KvGePoint3d(1, 0.5, 0), 0.5, KvGeVector3d(0, 0, 1));
    EXPECT_EQ(stream.circles, 1);
}
