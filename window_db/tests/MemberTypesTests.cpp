// The parametric column types: capitel, console, polygonal and Y columns, their outlines, the
// consoles each count puts on the shaft, and the values each engine refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "MemberTestUtil.h"
#include "ZevaWindowDb/QzStructureType.h"
#include "kvge/KvGeTol.h"

namespace {

struct MemberTypesTest : MemberTest {
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    QzStructureType engines;
    // Whether the body holds the point (inside or on it).
    bool holds(const Volumod::Point3d& p) const { return body.contains(p) != Volumod::kPointOutside; }
};

TEST_F(MemberTypesTest, EnginesWithoutTheirRecordAnswer15) {
    EXPECT_EQ(engines.columnEngineCapitel(1, body, outline, bulges), Korv::eNothingThere);
    EXPECT_EQ(engines.columnEngineConsole(1, body, outline, bulges), Korv::eNothingThere);
    EXPECT_EQ(engines.columnEnginePolygonal(1, body, outline, bulges), Korv::eNothingThere);
    EXPECT_EQ(engines.columnEngineY(1, body, outline, bulges), Korv::eNothingThere);
}

TEST_F(MemberTypesTest, PolygonalColumnStandsOnItsRegularPolygon) {
    QzTypePolygonalData pentagon;
    EXPECT_EQ(pentagon.sideCount, 5);
    EXPECT_DOUBLE_EQ(pentagon.radius, 0.25);
    engines.polygonalData = &pentagon;
    ASSERT_EQ(engines.columnEnginePolygonal(1.0, body, outline, bulges), Korv::eOk);
    ASSERT_EQ(outline.length(), 5);
    for (int k = 0; k < 5; ++k) {
        const double a = k * 2 * KvGe::kPi / 5;
        EXPECT_TRUE(outline[k].isEqualTo(KvGePoint3d(0.25 * std::cos(a), 0.25 * std::sin(a), 0))) << k;
        EXPECT_EQ(bulges[k], 0.0);
    }
    EXPECT_NEAR(body.volume(), 0.148603, 1e-6);
    for (int16_t sides : {0, 2}) {
        pentagon.sideCount = sides;
        EXPECT_EQ(engines.columnEnginePolygonal(1.0, body, outline, bulges), Korv::eBadInput) << sides;
    }
}

TEST_F(MemberTypesTest, CapitelFlankWidensFromTheShaftToItsHeight) {
    QzTypeCapitelData capitel;
    EXPECT_NEAR(capitel.angle, KvGe::kPi / 12, 1e-15);
    engines.capitelData = &capitel;
    const double x = 2 * capitel.height;
    ASSERT_EQ(engines.columnEngineCapitel(x, body, outline, bulges), Korv::eOk);
    ASSERT_EQ(outline.length(), 20);
    EXPECT_TRUE(outline[0].isEqualTo(KvGePoint3d(0.075, 0, 0)));
    const Volumod::Interval3d box = body.interval();
    EXPECT_NEAR(box.upper().z, 0.5, 1e-9);
    EXPECT_NEAR(box.upper().x, 0.25, 1e-9);
    // The shaft up to z 0.325, the flank from there to the top.
    EXPECT_TRUE(holds({0.07, 0, 0.32}));
    EXPECT_FALSE(holds({0.09, 0, 0.32}));
    EXPECT_TRUE(holds({0.24, 0, 0.499}));

    // Angle 0: a straight cone; its volume is the cylinder and the frustum.
    capitel.angle = 0.0;
    ASSERT_EQ(engines.columnEngineCapitel(x, body, outline, bulges), Korv::eOk);
    const double R = 0.075, H = 0.25, flank = H - R;
    const double exact = KvGe::kPi * R * R * (x - flank) + KvGe::kPi * flank / 3 * (R * R + R * H + H * H);
    EXPECT_NEAR(body.volume(), exact, exact * 0.02) << "20 facets";

    const struct {
        double angle, height, radius;
        Korv::ErrorStatus status;
    } refused[] = {
        {0.1, 0.075, 0.075, Korv::eModelerFailed}, // height not above the radius
        {0.1, 0.05, 0.075, Korv::eModelerFailed},
        {-0.1, 0.25, 0.075, Korv::eBadInput},
        {KvGe::kHalfPi + 0.01, 0.25, 0.075, Korv::eBadInput},
    };
    for (const auto& r : refused) {
        capitel.angle = r.angle, capitel.height = r.height, capitel.radius = r.radius;
        EXPECT_EQ(engines.columnEngineCapitel(2 * r.height, body, outline, bulges), r.status) << r.angle;
    }
}

TEST_F(MemberTypesTest, ConsolesSitOnTheFacesTheCountNames) {
    QzTypeConsoleData console;
    engines.consoleData = &console;
    const double x = console.upperOffset + console.lowerTop + console.upperFaceHeight + 1;
    const double d = console.depth, w = console.width;
    // Points just outside the middle of each face, at a lower console's height.
    const double z = console.lowerTop - 0.1;
    const Volumod::Point3d faces[4] = {
        {-d / 2 - 0.05, 0, z}, {d / 2 + 0.05, 0, z}, {0, -w / 2 - 0.05, z}, {0, w / 2 + 0.05, z}};
    const struct {
        int16_t count;
        bool on[4];
    } cases[] = {{1, {true, false, false, false}}, {0, {true, false, false, false}}, {5, {true, false, false, false}},
                 {2, {true, true, false, false}},  {3, {true, true, true, false}},   {4, {true, true, true, true}}};
    for (const auto& c : cases) {
        console.count = c.count;
        ASSERT_EQ(engines.columnEngineConsole(x, body, outline, bulges), Korv::eOk) << c.count;
        for (int f = 0; f < 4; ++f) EXPECT_EQ(holds(faces[f]), c.on[f]) << "count " << c.count << " face " << f;
        ASSERT_EQ(outline.length(), 4);
        EXPECT_TRUE(outline[0].isEqualTo(KvGePoint3d(-d / 2, w / 2, 0)));
    }
    // Without an upper projection the upper consoles are left out, the lower ones stay.
    console.count = 1;
    console.upperProjection = 0.0;
    ASSERT_EQ(engines.columnEngineConsole(x, body, outline, bulges), Korv::eOk);
    EXPECT_FALSE(holds({-d / 2 - 0.05, 0, x - console.upperOffset - 0.05}));
    EXPECT_TRUE(holds(faces[0]));
    console.lowerFaceHeight = 1.1; // above lowerTop 1.0
    EXPECT_EQ(engines.columnEngineConsole(x, body, outline, bulges), Korv::eBadInput);
}

TEST_F(MemberTypesTest, YColumnForksIntoTwoArmsOrIsRefused) {
    QzTypeYData fork;
    engines.yData = &fork;
    const double x = fork.armHeight + fork.transitionHeight + 1;
    ASSERT_EQ(engines.columnEngineY(x, body, outline, bulges), Korv::eOk);
    ASSERT_EQ(outline.length(), 4);
    EXPECT_TRUE(outline[1].isEqualTo(KvGePoint3d(0.075, -0.075, 0)));
    const double reach = fork.armHeight * std::tan(fork.angle / 2);
    EXPECT_TRUE(holds({reach, 0, x - 0.001})) << "the right arm's top";
    EXPECT_TRUE(holds({-reach, 0, x - 0.001}));
    EXPECT_FALSE(holds({0, 0, x - 0.01})) << "between the arms";
    EXPECT_TRUE(holds({0, 0, 0.5})) << "the shaft";

    const struct {
        double shaftWidth, angle, armHeight;
    } refused[] = {{1.4, KvGe::kPi / 6, 2.05},
                   {0.15, 0.0, 2.05},
                   {0.15, KvGe::kPi / 6, 0.0},
                   {0.15, -0.1, 2.05},
                   {0.15, KvGe::kPi + 0.1, 2.05}};
    for (const auto& r : refused) {
        fork.shaftWidth = r.shaftWidth, fork.angle = r.angle, fork.armHeight = r.armHeight;
        EXPECT_EQ(engines.columnEngineY(x, body, outline, bulges), Korv::eBadInput) << r.shaftWidth << " " << r.angle;
    }
}

} // namespace
