// The roof-line collector: closed lines alternate between the two line
// profiles, arcs between the two cut heights, and the zone around a point.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/ZevaUiRoofLinesCollector.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "kvge/KvGePoint2d.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDbTesting/CompositeRoofMark.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvdb/resbuf.h"
#include "qelprofile/QelGeRing.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/FloorSlab.h"

namespace {

KvArray<KvGePoint3d> square(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint3d> pts;
    for (const KvGePoint3d& p :
         {KvGePoint3d(x0, y0, 0), KvGePoint3d(x1, y0, 0), KvGePoint3d(x1, y1, 0), KvGePoint3d(x0, y1, 0)})
        pts.append(p);
    return pts;
}

// Marks the mass element as a composite roof: its property record's third value is 19.
void markCompositeRoof(const KvDbObjectId& id) { EXPECT_EQ(testkit::markCompositeRoof(id), Korv::eOk); }

// The roof zone at `at` of the object streamed alone through the view set, as the zone pick
// streams it; empty when the object does not open.
QelGeProfile zoneOfObject(const KvDbObjectId& id, const KvDbObjectId& set, const KvGePoint2d& at) {
    QelGeProfile zone;
    KvDbEntity* open = nullptr;
    EXPECT_EQ(kvdbOpenObject(open, id, KvDb::kForRead), Korv::eOk);
    if (open == nullptr) return zone;
    ZevaUiRoofLinesCollector collector;
    collector.pushDisplaySet(set);
    collector.stream(open, true);
    collector.popDisplaySet();
    open->close();
    collector.getRoofZone(at, zone);
    return zone;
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
    EXPECT_EQ(collector.firstLines().numRings(), 2) << "the line after the marker goes to the first profile again";
    EXPECT_TRUE(collector.secondLines().isEmpty());
    QelGeProfile zone;
    collector.getRoofZone(KvGePoint2d(20, 20), zone);
    EXPECT_TRUE(zone.isEmpty()) << "outside every line and without an outline";
}

// A dormer service for the hip roof below: a dormer on its south face whose own space reaches 1 m
// over 4..6 x 0..1 (where the roof stays under 1 m) and 2 m over 4.2..5.8 x 0..2 (where the roof
// stays under 2 m), as the roof module cuts a dormer's body at the two heights; at 2 m also a
// section 0.2..0.8 x 3..5 that meets no zone but the one under 1 m. No body reaches an eave.
class DormerSections : public ZevaIfDormex {
public:
    void getDormerSectionsAtHeight(const KvDbObject*, double& height, QzArray<QelGeProfile*>& sections,
                                   bool honourInterruptEave) override {
        sections.RemoveAll();
        if (honourInterruptEave) return;
        if (std::fabs(height - 1.0) < 1e-9) add(sections, 4, 0, 6, 1);
        if (std::fabs(height - 2.0) < 1e-9) {
            add(sections, 4.2, 0, 5.8, 2);
            add(sections, 0.2, 3, 0.8, 5);
        }
    }

private:
    static void add(QzArray<QelGeProfile*>& sections, double x0, double y0, double x1, double y1) {
        auto* section = new QelGeProfile;
        KvArray<KvGePoint2d> c;
        for (const KvGePoint2d& p :
             {KvGePoint2d(x0, y0), KvGePoint2d(x1, y0), KvGePoint2d(x1, y1), KvGePoint2d(x0, y1)})
            c.append(p);
        (void)section->appendRing(QelGeRing(c));
        sections.Add(section);
    }
};

// A hip roof streamed into the collector as the room manager streams it: its 2 m
// and 1 m height lines bound the zones around a point.
class RoofZoneTest : public areastest::AreasHostTest {
protected:
    // Outline 10 x 8 at plate height 0, every edge at 45 degrees: the roof is as
    // high as the distance to the nearest eave, the 2 m line bounds 2..8 x 2..6,
    // the 1 m line 1..9 x 1..7.
    void SetUp() override {
        AreasHostTest::SetUp();
        auto* roof = new QelDbRoof;
        QelRoofEdge slope;
        slope.slope = 0.7853981633974483;
        ASSERT_EQ(roof->set({{0, 0}, {10, 0}, {10, 8}, {0, 8}}, {slope, slope, slope, slope}, 0.0), Korv::eOk);
        roofId = testkit::addEntity(db, roof);
    }
    double zoneArea(ZevaUiRoofLinesCollector& collector, double x, double y) {
        KvDbObjectId set;
        EXPECT_EQ(QzDbUtils::getCurrentViewSet(set, db), Korv::eOk);
        QelDbRoof* roof = nullptr;
        EXPECT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
        if (roof == nullptr) return -1;
        collector.pushDisplaySet(set);
        collector.stream(roof, true);
        collector.popDisplaySet();
        roof->close();
        QelGeProfile zone;
        collector.getRoofZone(KvGePoint2d(x, y), zone);
        return zone.area();
    }
    // The roof's plan display properties in the current view set, open for write
    // (null when there are none).
    QelDbDispProps* openPlanProps() {
        KvDbObjectId setId, propsId;
        EXPECT_EQ(QzDbUtils::getCurrentViewSet(setId, db), Korv::eOk);
        QelDbDispRepSet* set = nullptr;
        if (kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) return nullptr;
        const KvDbObjectId repId = set->dispRepFor(QelDbRoof::desc());
        set->close();
        QelDbRoof* roof = nullptr;
        if (kvdbOpenObject(roof, roofId, KvDb::kForRead) != Korv::eOk) return nullptr;
        propsId = QelDispRepManager::dispPropsFor(roof, repId);
        roof->close();
        QelDbDispProps* props = nullptr;
        return kvdbOpenObject(props, propsId, KvDb::kForWrite) == Korv::eOk ? props : nullptr;
    }
    static int heightLinesIndex(const QelDbDispProps& props) {
        for (int i = 0; i < props.numComponents(); ++i)
            if (QelDispCompHeightLines::cast(props.componentAt(i)) != nullptr) return i;
        return -1;
    }
    KvDbObjectId roofId;
};

TEST_F(RoofZoneTest, TheHeightLinesOfARoofBoundItsZones) {
    ZevaUiRoofLinesCollector collector;
    EXPECT_NEAR(zoneArea(collector, 1.5, 4), 48.0 - 24.0, 1e-6) << "between the lines: the second minus the first";
    EXPECT_DOUBLE_EQ(collector.firstCutHeight(), 2.0);
    EXPECT_DOUBLE_EQ(collector.secondCutHeight(), 1.0);
    EXPECT_NEAR(zoneArea(collector, 5, 4), 24.0, 1e-6) << "inside the first line";
    EXPECT_NEAR(zoneArea(collector, 0.5, 4), 80.0 - 48.0, 1e-6) << "outside both: the outline minus the second";
    EXPECT_NEAR(zoneArea(collector, 1, 4), 0.0, 1e-12) << "on a line";
    EXPECT_NEAR(zoneArea(collector, 20, 4), 80.0 - 48.0, 1e-6) << "every point outside both lines is in that zone";
}

// The heights of the height-line component move the lines; properties without
// the component (as filed before it existed) draw at 2 m and 1 m.
TEST_F(RoofZoneTest, TheHeightLineComponentSetsTheHeights) {
    QelDbDispProps* props = openPlanProps();
    ASSERT_NE(props, nullptr);
    const int index = heightLinesIndex(*props);
    ASSERT_GE(index, 0) << "the roof's plan properties carry a height-line component";
    auto* lines = QelDispCompHeightLines::cast(props->componentAt(index));
    EXPECT_FALSE(lines->hasHeights()) << "new properties follow the drawing's units";
    ASSERT_EQ(lines->setHeights(1.0, 3.0), Korv::eOk) << "the lower given first";
    props->close();
    ZevaUiRoofLinesCollector moved;
    // The 3 m line bounds 3..7 x 3..5 (8 m2), the 1 m line 1..9 x 1..7 (48 m2).
    EXPECT_NEAR(zoneArea(moved, 5, 4), 8.0, 1e-6) << "inside the higher line";
    EXPECT_DOUBLE_EQ(moved.firstCutHeight(), 3.0) << "the higher line comes first";
    EXPECT_DOUBLE_EQ(moved.secondCutHeight(), 1.0);
    EXPECT_NEAR(zoneArea(moved, 2, 4), 48.0 - 8.0, 1e-6) << "between the lines";
    EXPECT_NEAR(zoneArea(moved, 0.5, 4), 80.0 - 48.0, 1e-6);
    ZevaUiRoofLinesCollector lowered;
    ASSERT_NE(props = openPlanProps(), nullptr);
    EXPECT_EQ(QelDispCompHeightLines::cast(props->componentAt(index))->setHeights(0.5, 1.5), Korv::eOk);
    props->close();
    EXPECT_NEAR(zoneArea(lowered, 5, 4), 7.0 * 5.0, 1e-6) << "the 1.5 m line bounds 1.5..8.5 x 1.5..6.5";
    EXPECT_DOUBLE_EQ(lowered.secondCutHeight(), 0.5);

    ASSERT_NE(props = openPlanProps(), nullptr);
    ASSERT_EQ(props->removeComponentAt(index), Korv::eOk);
    props->close();
    ZevaUiRoofLinesCollector older;
    EXPECT_NEAR(zoneArea(older, 5, 4), 24.0, 1e-6);
    EXPECT_DOUBLE_EQ(older.firstCutHeight(), 2.0);
    EXPECT_DOUBLE_EQ(older.secondCutHeight(), 1.0);
}

// The dormer lifts its floor into the zone above: over 2 m 24 + 1.6 x 2 = 27.2; 1 m to 2 m
// 48 - 24 = 24, + 2 x 1 (its space at 1 m) - 3.2 (at 2 m) = 22.8; under 1 m 80 - 48 = 32 - 2 =
// 30; the three still make the outline's 80. The stray section at 2 m meets the zone over 2 m
// nowhere and joins it not; it lies in the zone under 1 m, which only loses sections at 1 m.
TEST_F(RoofZoneTest, DormerSectionsLiftTheirFloorIntoTheZoneAboveOnlyWithTheRoofModule) {
    ZevaUiRoofLinesCollector collector;
    DormerSections dormers;
    {
        testkit::AttachedService<ZevaIfDormex> roofModule(L"ZevaDbVarsRoof", &dormers);
        EXPECT_NEAR(zoneArea(collector, 5, 4), 24.0 + 3.2, 1e-6) << "over 2 m";
        EXPECT_NEAR(zoneArea(collector, 1.5, 4), 24.0 + 2.0 - 3.2, 1e-6) << "1 m to 2 m";
        EXPECT_NEAR(zoneArea(collector, 0.5, 4), 32.0 - 2.0, 1e-6) << "under 1 m";
    }
    EXPECT_NEAR(zoneArea(collector, 1.5, 4), 24.0, 1e-6) << "no roof module, no correction";
}

// A roof lower than both lines draws each as a line of one point: no zone.
TEST_F(RoofZoneTest, ARoofBelowBothLinesHasNoZone) {
    QelDbRoof* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForWrite), Korv::eOk);
    QelRoofEdge slope;
    slope.slope = 0.17453292519943295; // 10 degrees: at most 0.71 m high
    EXPECT_EQ(roof->set({{0, 0}, {10, 0}, {10, 8}, {0, 8}}, {slope, slope, slope, slope}, 0.0), Korv::eOk);
    roof->close();
    ZevaUiRoofLinesCollector collector;
    EXPECT_NEAR(zoneArea(collector, 5, 4), 0.0, 1e-12);
    EXPECT_TRUE(collector.firstLines().isEmpty());
    EXPECT_TRUE(collector.secondLines().isEmpty());
    EXPECT_NEAR(collector.outline().area(), 80.0, 1e-9) << "the roof's edge loop";
}

// A freeform roof (a mass element marked as one, kind 19) over the edited room
// 0..4 x 0..3, streamed into the collector: its outline is the room's.
class FreeformRoofTest : public RoofZoneTest {
protected:
    void SetUp() override {
        RoofZoneTest::SetUp();
        attached = std::make_unique<testkit::AttachedService<ZevaIfDormex>>(L"ZevaDbVarsRoof", &roofModule);
        const KvDbObjectId roomId = roomIn4x3();
        ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
        JnUiAreasDialogManager::instance().setEditedRoom(room);
        auto* element = new QelDbMassElem;
        ASSERT_EQ(element->setBox(4, 3, 2), Korv::eOk);
        const KvDbObjectId elementId = testkit::addEntity(db, element);
        markCompositeRoof(elementId);
        KvDbObjectId set;
        ASSERT_EQ(QzDbUtils::getCurrentViewSet(set, db), Korv::eOk);
        QelDbMassElem* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, elementId, KvDb::kForRead), Korv::eOk);
        collector.pushDisplaySet(set);
        collector.stream(open, true);
        collector.popDisplaySet();
        open->close();
        ASSERT_NEAR(collector.outline().area(), 12.0, 1e-9) << "the edited room";
    }
    void TearDown() override {
        JnUiAreasDialogManager::instance().setEditedRoom(nullptr);
        if (room != nullptr) room->close();
        attached.reset();
        RoofZoneTest::TearDown();
    }
    static KvArray<KvGePoint3d> line(std::initializer_list<KvGePoint2d> points) {
        KvArray<KvGePoint3d> out;
        for (const KvGePoint2d& p : points) out.append(KvGePoint3d(p.x, p.y, 0));
        return out;
    }
    testkit::RoofDouble roofModule;
    std::unique_ptr<testkit::AttachedService<ZevaIfDormex>> attached;
    ZevaDbAreaRoom* room = nullptr;
    ZevaUiRoofLinesCollector collector;
};

// A freeform roof's line that runs across its outline (the edited room) is closed
// along the outline: its region is the outline without the part right of the line.
TEST_F(FreeformRoofTest, ALineAcrossTheOutlineIsClosedAlongIt) {
    collector.streamPolyline(line({{1, 0}, {2, 3}}), true, 0);
    EXPECT_NEAR(collector.firstLines().area(), 12.0 - 7.5, 1e-6) << "west of the line from (1, 0) to (2, 3)";
    collector.streamPolyline(line({{2, 3}, {1, 0}}), true, 0);
    EXPECT_NEAR(collector.secondLines().area(), 7.5, 1e-6) << "the same line the other way: east of it";
}

// Lines of three or more points that do not close by themselves (straight with
// a middle point, bent so that the way back crosses them, crossing themselves):
// closed along the outline, the collected line is the outline without the part
// right of the line. A line whose largest gap is not the way back is turned so that
// it is. Every accepted line goes to the other profile than the one before.
TEST_F(FreeformRoofTest, OpenLinesOfSeveralPointsAreClosedAlongTheOutline) {
    struct Case {
        const char* what;
        std::initializer_list<KvGePoint2d> points;
        double collected; // outline 12 minus the part right of the line
    };
    const Case cases[] = {
        {"straight with a middle point", {{1, 0}, {1.5, 1.5}, {2, 3}}, 12.0 - 7.5},
        {"the same, its largest gap inside the list", {{1.5, 1.5}, {2, 3}, {1, 0}}, 12.0 - 7.5},
        {"a step: (1,0) (1,1) (2,2) (2,3), east of it 3 + 2.5 + 2", {{1, 0}, {1, 1}, {2, 2}, {2, 3}}, 12.0 - 7.5},
        {"along y = 1 from west to east: the south strip goes", {{0, 1}, {2, 1}, {4, 1}}, 12.0 - 4.0},
        // The ring (0,1) (1,2) (3,0.5) (4,1) (4,0) (0,0) by the shoelace formula: 4.75.
        {"crossing its way back", {{0, 1}, {1, 2}, {3, 0.5}, {4, 1}}, 12.0 - 4.75},
    };
    int k = 0;
    for (const Case& c : cases) {
        collector.streamPolyline(line(c.points), true, 0);
        const QelGeProfile& target = k++ % 2 == 0 ? collector.firstLines() : collector.secondLines();
        EXPECT_NEAR(target.area(), c.collected, 1e-6) << c.what;
        EXPECT_EQ(target.numRings(), 1) << c.what;
    }
}

// A roof slab's height lines start at the floor it covers, as a roof's start at the storey it
// stands on: the top of the highest slab under it (plan boxes overlapping, the top not above the
// roof slab's lowest underside point); without one, its location. The roof slab: a shed face over
// 0..10 x 0..8, its underside z = 0.50 + y (45 degrees), located at its eave (0, 0, 0.50). The
// zone at (5, 0.25) is the strip below the 1 m line, which lies where 0.50 + y = base + 1:
// 10 x (base + 0.50), between y = 0 and the line.
TEST_F(RoofZoneTest, ARoofSlabsLinesStartAtTheFloorItCovers) {
    struct Floor {
        double x0, x1, top;
    };
    struct Case {
        const char* what;
        std::vector<Floor> floors;
        double zone;
    };
    const Case cases[] = {
        {"no slab: from the location 0.50, the line at y = 1.00", {}, 10.0},
        {"a floor under it, top 0.00: the line at y = 0.50", {{-0.15, 10.15, 0.0}}, 5.0},
        {"a floor beside it only: from the location", {{20.0, 30.0, 0.0}}, 10.0},
        {"a slab above its eave (top 0.60): not its floor", {{-0.15, 10.15, 0.6}}, 10.0},
        {"two floors under it, tops 0.00 and 0.30: the higher, the line at y = 0.80",
         {{-0.15, 10.15, 0.0}, {2.0, 12.0, 0.3}},
         8.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<KvDbObjectId> made;
        for (const Floor& f : c.floors) {
            made.push_back(testkit::addFloorSlab(
                *db,
                {KvGePoint2d(f.x0, -0.15), KvGePoint2d(f.x1, -0.15), KvGePoint2d(f.x1, 8.15), KvGePoint2d(f.x0, 8.15)},
                0.2, f.top - 0.2));
        }
        auto* slab = new QelDbRoofSlab;
        ASSERT_EQ(slab->setLocation(KvGePoint3d(0, 0, 0.5)), Korv::eOk);
        KvArray<KvGePoint3d> face;
        for (const KvGePoint3d& p :
             {KvGePoint3d(0, 0, 0.5), KvGePoint3d(10, 0, 0.5), KvGePoint3d(10, 8, 8.5), KvGePoint3d(0, 8, 8.5)})
            face.append(p);
        ASSERT_EQ(slab->setOutline(face, KvGeVector3d(0, 0, 1), true), Korv::eOk);
        made.push_back(testkit::addEntity(db, slab));
        KvDbObjectId set;
        ASSERT_EQ(QzDbUtils::getCurrentViewSet(set, db), Korv::eOk);
        EXPECT_NEAR(zoneOfObject(made.back(), set, KvGePoint2d(5, 0.25)).area(), c.zone, 1e-6);
        for (const KvDbObjectId& id : made) {
            KvDbObject* object = nullptr;
            ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(object->erase(), Korv::eOk);
            object->close();
        }
    }
}

// A composite roof over the attic of a hip-roofed house: the hip roof over the outline -0.15..11.15
// x -0.15..9.15, every face at 45 degrees from its eaves at 6.30 and 0.20 thick, joined in one
// solid with a garage's hip roof beside it (14..17 x 0..3, 30 degrees, eaves at 2.50). The attic
// floor's top is 5.70 (slab -0.15..11.15 x -0.15..9.15, 0.20 thick), the room 0.15..10.85 x
// 0.15..8.85 = 10.70 x 8.70 = 93.09. The lines start at the attic floor, not at the solid's
// location nor at the garage's eaves below it: the underside is 6.30 + d at the distance d from
// the eave outline, 1 m over the floor at d = 0.40 (10.50 x 8.50 = 89.25), 2 m at d = 1.40
// (8.50 x 6.50 = 55.25). So the zone below 1 m is 93.09 - 89.25 = 3.84, the one from 1 m to 2 m
// 89.25 - 55.25 = 34.00 and the one above 2 m 55.25: each zone its own, wherever the house stands.
class CompositeRoofZoneTest : public areastest::AreasHostTest,
                              public ::testing::WithParamInterface<std::pair<double, double>> {
protected:
    // A roof of one slope on every edge; with `gables`, the second and fourth edges are gables.
    static Volumod::Body hipRoof(const std::vector<KvGePoint2d>& outline, double degrees, double plate,
                                 bool gables = false) {
        QelDbRoof roof;
        QelRoofEdge edge;
        edge.slope = degrees * 3.141592653589793 / 180.0;
        std::vector<QelRoofEdge> edges(outline.size(), edge);
        for (size_t i = 1; gables && i < edges.size(); i += 2) edges[i].gable = true;
        Volumod::Body body;
        EXPECT_EQ(roof.set(outline, edges, plate), Korv::eOk);
        EXPECT_EQ(roof.bodyWorld(body), Korv::eOk);
        return body;
    }
    // The zone's area at each point (the room's plan coordinates turned by `turn` degrees and
    // moved by x0, y0).
    std::vector<double> zones(double x0, double y0, const std::vector<KvGePoint2d>& points, bool gables = false,
                              double turn = 0.0) {
        std::vector<double> areas;
        const double c = std::cos(turn * 3.141592653589793 / 180.0), s = std::sin(turn * 3.141592653589793 / 180.0);
        auto at = [&](double x, double y) { return KvGePoint2d(x0 + x * c - y * s, y0 + x * s + y * c); };
        {
            // The walls 0.2 thick whose inner faces enclose 0.15..10.85 x 0.15..8.85, turned.
            const double q[5][2] = {{0.05, 0.05}, {10.95, 0.05}, {10.95, 8.95}, {0.05, 8.95}, {0.05, 0.05}};
            for (int i = 0; i < 4; ++i) {
                auto* wall = new QelDbWall;
                const KvGePoint2d a = at(q[i][0], q[i][1]), b = at(q[i + 1][0], q[i + 1][1]);
                EXPECT_EQ(wall->set(KvGePoint3d(a.x, a.y, 0), KvGePoint3d(b.x, b.y, 0), 0.2, 2.5), Korv::eOk);
                walls.push_back(testkit::addEntity(db, wall));
            }
        }
        setNextRoomNumber(L"R2.01");
        run("ZEVA_AREA_ROOM\n" + std::to_string(at(5.0, 4.0).x) + "," + std::to_string(at(5.0, 4.0).y) + "\n\n");
        KvArray<KvDbObjectId> rooms;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
        ZevaDbAreaRoom* room = nullptr;
        if (rooms.length() != 1 || ZevaDbAreaRoom::open(room, rooms[0], KvDb::kForRead) != Korv::eOk) {
            ADD_FAILURE() << "no room";
            return areas;
        }
        testkit::addFloorSlab(*db, {at(-0.15, -0.15), at(11.15, -0.15), at(11.15, 9.15), at(-0.15, 9.15)}, 0.2, 5.5);
        Volumod::Body solid = hipRoof({{-0.15, -0.15}, {11.15, -0.15}, {11.15, 9.15}, {-0.15, 9.15}}, 45, 6.3, gables) +
                              hipRoof({{14, 0}, {17, 0}, {17, 3}, {14, 3}}, 30, 2.5);
        solid.transform(Volumod::Transf3d::rotation(
            Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 0, 1)), turn * 3.141592653589793 / 180.0));
        // Placed as the join places it: at its plan centre on the first roof's eaves.
        const KvGePoint2d middle = at(8.5, 4.5);
        const KvGePoint3d centre(middle.x, middle.y, 6.3);
        solid.translate(Volumod::Vector3d(x0 - centre.x, y0 - centre.y, -centre.z));
        auto* element = new QelDbMassElem;
        EXPECT_EQ(element->setLocation(centre), Korv::eOk);
        EXPECT_EQ(element->setBody(solid), Korv::eOk);
        const KvDbObjectId elementId = testkit::addEntity(db, element);
        markCompositeRoof(elementId);
        testkit::RoofDouble roofModule;
        testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roofModule);
        JnUiAreasDialogManager::instance().setEditedRoom(room);
        KvDbObjectId set;
        EXPECT_EQ(QzDbUtils::getCurrentViewSet(set, db), Korv::eOk);
        for (const KvGePoint2d& p : points) {
            const QelGeProfile zone = zoneOfObject(elementId, set, at(p.x, p.y));
            // Closed at the drawing's own tolerance where the house stands, as the pick takes it:
            // worked out beside the origin, the zone's corners must still meet once moved back.
            EXPECT_TRUE(zone.isValid()) << "the zone at " << p.x << ", " << p.y;
            areas.push_back(zone.area());
        }
        JnUiAreasDialogManager::instance().setEditedRoom(nullptr);
        room->close();
        return areas;
    }
};

TEST_P(CompositeRoofZoneTest, EachZoneUnderTheAtticsCompositeRoofIsItsOwn) {
    // Below 1 m on the south face (0.35 from the eave outline), 1 m to 2 m on the east face
    // (0.95 from it), above 2 m in the middle, below 1 m on the north face.
    const std::vector<KvGePoint2d> points = {{5.5, 0.2}, {10.2, 4.5}, {5.5, 4.5}, {5.5, 8.8}};
    const std::vector<double> expected = {3.84, 34.00, 55.25, 3.84};
    const std::vector<double> got = zones(GetParam().first, GetParam().second, points);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6) << "point " << i;
}

// The same attic under the house's roof with gables east and west (slopes on the south and north
// eaves only), joined with the garage's: the underside is 6.30 + d at the distance d from the
// nearer of the two eaves, so the zones are bands the length of the room, 10.70: below 1 m y
// 0.15..0.25 and 8.75..8.85, 2 x 0.10 x 10.70 = 2.14; 1 m to 2 m y 0.25..1.25 and 7.75..8.75, 2 x
// 1.00 x 10.70 = 21.40; above 2 m y 1.25..7.75, 6.50 x 10.70 = 69.55 (93.09 in all). The joined
// solid is open at the gables: its section at a height is two strips, one per slope, and the
// largest of them was taken for the line. The whole attic (walls, floor, roofs and picks) is
// turned 35 degrees about the site's point: the zones do not change.
TEST_P(CompositeRoofZoneTest, EachZoneUnderAGableCompositeRoofIsItsOwnBand) {
    // Below 1 m on the south and the north slope, 1 m to 2 m on each, above 2 m in the middle and
    // near a gable.
    const std::vector<KvGePoint2d> points = {{5.5, 0.2}, {5.5, 8.8}, {2.0, 0.8}, {9.0, 8.2}, {5.5, 4.5}, {0.3, 4.5}};
    const std::vector<double> expected = {1.07, 1.07, 10.70, 10.70, 69.55, 69.55};
    const std::vector<double> got = zones(GetParam().first, GetParam().second, points, true, 35.0);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6) << "point " << i;
}

// Beside the origin and in surveyor's coordinates.
INSTANTIATE_TEST_SUITE_P(Sites, CompositeRoofZoneTest,
                         ::testing::Values(std::pair{0.0, 0.0}, std::pair{3500000.0, 5800000.0},
                                           std::pair{1000000.0, 5400000.0}));

} // namespace
