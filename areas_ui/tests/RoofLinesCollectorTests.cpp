// The roof-line collector: closed lines alternate between the two line
// profiles, arcs between the two cut heights, and the zone around a point.
#include <gtest/gtest.h>

#include "ZevaAreasUi/ZevaUiRoofLinesCollector.h"
#include "kvge/KvGePoint2d.h"

namespace {

KvArray<KvGePoint3d> square(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint3d> pts;
    for (const KvGePoint3d& p :
         {KvGePoint3d(x0, y0, 0), KvGePoint3d(x1, y0, 0), KvGePoint3d(x1, y1, 0), KvGePoint3d(x0, y1, 0)})
        pts.append(p);
    return pts;
}

// Streaming a roof starts with the first line profile; without one, a line of a
// single point (the marker of a line the roof does not reach) switches to it.
void startWithTheFirstProfile(ZevaUiRoofLinesCollector& collector) {
    KvArray<KvGePoint3d> one;
    one.append(KvGePoint3d(0, 0, 0));
    collector.streamPolyline(one, false, 0);
}

TEST(RoofLinesCollectorTest, LinesAndHeightsAlternate) {
    ZevaUiRoofLinesCollector collector;
    startWithTheFirstProfile(collector);
    collector.streamPolyline(square(2, 2, 8, 8), true, 0);  // the first cut line (inner)
    collector.streamPolyline(square(1, 1, 9, 9), true, 0);  // the second (outer)
    collector.streamPolyline(square(0, 0, 1, 1), false, 0); // open: dropped
    collector.streamPolyline(square(0, 0, 1, 1), true, 1);  // another kind: dropped
    collector.streamArc(KvGePoint3d(0, 0, 1.0), 1, KvGeVector3d::kZAxis, 0, 1);
    collector.streamArc(KvGePoint3d(0, 0, 2.0), 1, KvGeVector3d::kZAxis, 0, 1);
    EXPECT_EQ(collector.firstLines().numRings(), 1);
    EXPECT_EQ(collector.secondLines().numRings(), 1);
    EXPECT_DOUBLE_EQ(collector.firstCutHeight(), 1.0);
    EXPECT_DOUBLE_EQ(collector.secondCutHeight(), 2.0);

    // Between the lines: the second line minus the first.
    QelGeProfile zone;
    collector.getRoofZone(KvGePoint2d(1.5, 5), zone);
    EXPECT_NEAR(zone.area(), 64.0 - 36.0, 1e-9);
    collector.getRoofZone(KvGePoint2d(2, 5), zone);
    EXPECT_TRUE(zone.isEmpty()) << "a point on a line";
}

TEST(RoofLinesCollectorTest, AShortLineAdvancesTheAlternation) {
    ZevaUiRoofLinesCollector collector;
    startWithTheFirstProfile(collector);
    collector.streamPolyline(square(2, 2, 8, 8), true, 0);
    KvArray<KvGePoint3d> one;
    one.append(KvGePoint3d(0, 0, 0));
    collector.streamPolyline(one, false, 0);
    collector.streamPolyline(square(3, 3, 7, 7), true, 0);
    EXPECT_EQ(collector.firstLines().numRings(), 2)
        << "the line after the marker goes to the first profile again";
    EXPECT_TRUE(collector.secondLines().isEmpty());
    QelGeProfile zone;
    collector.getRoofZone(KvGePoint2d(20, 20), zone);
    EXPECT_TRUE(zone.isEmpty()) << "outside every line and without an outline";
}

} // namespace
