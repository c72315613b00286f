// The roof plan representation: face outlines edge by edge, the height lines made absolute by
// preDraw and drawn where the underside passes them, and the regions below them for the
// roof-line collector.
#include <cmath>
#include <memory>
#include <vector>

#include "PrioritiesTestUtil.h"
#include "RoofLinesCollectorStandIn.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qeldisplay/QelDispComp.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/RecordingStream.h"

namespace {
double roofRepArea(const std::vector<KvGePoint3d>& p) {
    double twice = 0.0;
    for (size_t i = 0; i < p.size(); ++i) twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::fabs(twice) / 2.0;
}

constexpr double kHalfPi = 1.5707963267948966;
} // namespace

struct RoofPlanRepTest : PrioritiesTest {
    std::unique_ptr<ZevaDbDispPropsRoof> props;
    ZevaDbDispRepRoofPlan rep;
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        props.reset(new ZevaDbDispPropsRoof);
        ASSERT_EQ(props->setToStandard(db.get()), Korv::eOk);
        ASSERT_EQ(rep.setOverriddenDispPropsDefaults(props.get()), Korv::eOk);
        props->setCutPlaneElevation(1.0);
        props->setSecondCutPlaneElevation(2.0);
        props->setElevationFromSlab(false);
        ASSERT_EQ(props->componentAt(0)->setColorIndex(1), Korv::eOk); // component A
        ASSERT_EQ(props->componentAt(1)->setColorIndex(3), Korv::eOk); // component B
    }
    // A roof over (0,0)..(w,d): edges with the slopes given (a right angle: a gable), plate `plate`.
    KvDbObjectId roof(double w, double d, std::vector<double> slopes, double plate) {
        auto* r = new QelDbRoof();
        std::vector<QelRoofEdge> edges(4);
        for (int i = 0; i < 4; ++i) {
            edges[i].slope = slopes[i] < kHalfPi ? slopes[i] : 0.0;
            edges[i].gable = slopes[i] >= kHalfPi;
        }
        EXPECT_EQ(r->set({{0, 0}, {w, 0}, {w, d}, {0, d}}, edges, plate), Korv::eOk);
        return add(r);
    }
    std::unique_ptr<QelDispRepTData> drawOnce(KvDbObjectId id, QelStreamKorv& stream) {
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        QelDbRoof* r = nullptr;
        EXPECT_EQ(kvdbOpenObject(r, id, KvDb::kForRead), Korv::eOk);
        data->setEntity(r);
        data->setStream(&stream);
        data->setDispProps(props.get());
        stream.pushObject(r);
        if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
            static_cast<const QelDbDispRep&>(rep).draw(&stream, data.get());
            rep.postDraw(&stream, data.get());
        }
        stream.popObject();
        r->close();
        return data;
    }
    // The lines of the face pass drawn in the colour (they carry a face's marker).
    static std::vector<testkit::RecordedPrimitive> faceLines(const testkit::RecordingStream& s, int color) {
        std::vector<testkit::RecordedPrimitive> out;
        for (const auto& l : s.ofKind("line"))
            if (l.color == color && l.marker > 0) out.push_back(l);
        return out;
    }
    // The lines drawn with a height-line component.
    static std::vector<testkit::RecordedPrimitive> heightLines(const testkit::RecordingStream& s,
                                                               const QelDispComp* c) {
        std::vector<testkit::RecordedPrimitive> out;
        for (const auto& l : s.ofKind("line"))
            if (l.dispComp == c) out.push_back(l);
        return out;
    }
};

TEST_F(RoofPlanRepTest, AGableRoofDrawsEachFaceEdgeOnceAndAFacesSegmentOnlyWhereNoLineCoversIt) {
    const KvDbObjectId id = roof(10.0, 6.0, {0.5, kHalfPi, 0.5, kHalfPi}, 2.5);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first draw" : "second draw");
        testkit::RecordingStream stream;
        (void)drawOnce(id, stream);
        // The host's roof drawing outlines the roof at its eaves and gables (4 lines); the face
        // pass adds what lies inside: the ridge the two faces share, once.
        EXPECT_EQ(faceLines(stream, 1).size(), 1u) << "the ridge the two faces share once";
        std::vector<std::pair<KvGePoint3d, KvGePoint3d>> all;
        double length = 0;
        for (const auto& l : stream.ofKind("line"))
            if (l.color == 1) {
                all.emplace_back(l.points[0], l.points[1]);
                length += l.points[0].distanceTo(l.points[1]);
            }
        EXPECT_EQ(all.size(), 5u) << "two eaves, two gables and the ridge, each once";
        EXPECT_NEAR(length, 10 + 10 + 6 + 6 + 10, 1e-9);
        // Each face's segment is its eave, which the outline draws already: not drawn again.
        EXPECT_TRUE(faceLines(stream, 3).empty()) << "an eave drawn a second time as the face's segment";
        EXPECT_EQ(stream.stackDepth(), 0);
    }
    // component A off: no outlines, each face's segment (its eave) is the one line there, the
    // same on the next draw
    ASSERT_EQ(props->componentAt(0)->setIsVisible(false), Korv::eOk);
    for (int pass = 0; pass < 2; ++pass) {
        testkit::RecordingStream stream;
        (void)drawOnce(id, stream);
        EXPECT_TRUE(faceLines(stream, 1).empty());
        const auto segments = faceLines(stream, 3);
        ASSERT_EQ(segments.size(), 2u);
        EXPECT_NE(segments[0].marker, segments[1].marker);
        double length = 0;
        for (const auto& l : segments) length += l.points[0].distanceTo(l.points[1]);
        EXPECT_NEAR(length, 10 + 10, 1e-9) << "the two eaves";
    }
}

TEST_F(RoofPlanRepTest, PreDrawMakesTheHeightLinesAbsoluteFromTheLowestPlate) {
    const KvDbObjectId id = roof(10.0, 6.0, {0.5, kHalfPi, 0.5, kHalfPi}, 2.5);
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    QelDbRoof* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, id, KvDb::kForRead), Korv::eOk);
    testkit::RecordingStream stream;
    data->setEntity(r);
    data->setStream(&stream);
    data->setDispProps(props.get());
    ASSERT_EQ(rep.preDraw(&stream, data.get()), Korv::eOk);
    const auto* own = ZevaDispRepTDataRoofPlan::cast(data.get());
    ASSERT_NE(own, nullptr);
    EXPECT_NEAR(own->firstHeightLineElevation, 3.5, 1e-9);
    EXPECT_NEAR(own->secondHeightLineElevation, 4.5, 1e-9);
    EXPECT_EQ(own->secondHeightLineComponent, props->secondHeightLineProps());
    rep.postDraw(&stream, data.get());
    r->close();
}

TEST_F(RoofPlanRepTest, AShedFaceDrawsItsHeightLinesWhereTheUndersidePassesThem) {
    // eave along y = 0, 6.00 deep, the underside rising from 0 to 3.00
    const KvDbObjectId id = roof(10.0, 6.0, {std::atan(0.5), kHalfPi, kHalfPi, kHalfPi}, 0.0);
    testkit::RecordingStream stream;
    (void)drawOnce(id, stream);
    for (const auto& [component, y] : {std::pair<const QelDispComp*, double>{props->heightLineProps(), 2.0},
                                       std::pair<const QelDispComp*, double>{props->secondHeightLineProps(), 4.0}}) {
        const auto lines = heightLines(stream, component);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].points[0].y, y, 1e-6);
        EXPECT_NEAR(lines[0].points[1].y, y, 1e-6);
        EXPECT_NEAR(lines[0].points[0].distanceTo(lines[0].points[1]), 10.0, 1e-6);
    }
    EXPECT_EQ(stream.stackDepth(), 0);

    // bad input: another class of properties, no data at all
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    EXPECT_EQ(rep.drawHeightLines(data.get()), Korv::eDataMissing);
    QelDbRoof* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, id, KvDb::kForRead), Korv::eOk);
    QelDbDispPropsRoof plain;
    data->setEntity(r);
    data->setStream(&stream);
    data->setDispProps(&plain);
    EXPECT_EQ(rep.drawHeightLines(data.get()), Korv::eWrongClass);
    r->close();
}

// Hip roofs over regular polygons of n eaves (circumradius 10, off the origin, turned), every face
// at the slope tan a = 0.5, plate 3.00: the underside rises 0.5 per metre inwards from the eaves,
// so the height line h above the plate lies h / 0.5 inside every eave, on the polygon of apothem
// 10 cos(pi/n) - 2h: one segment per face, 2 (10 cos(pi/n) - 2h) tan(pi/n) long, its middle that
// apothem from the centre. n = 4: apothem 7.0711, lines at 5.0711 (10.1421 long) and 3.0711
// (6.1421); n = 7: 9.0097, at 7.0097 (6.7517) and 5.0097 (4.8250); n = 16: 9.8079, at 7.8079
// (3.1062) and 5.8079 (2.3106); n = 33: 9.9547, at 7.9547 (1.5169) and 5.9547 (1.1355).
TEST_F(RoofPlanRepTest, AHipRoofOfManyEavesDrawsOneHeightSegmentPerFaceInsideEveryEave) {
    const double pi = std::acos(-1.0);
    const KvGePoint3d centre(120.0, -40.0, 0.0);
    for (const int n : {4, 7, 16, 33}) {
        SCOPED_TRACE(n);
        std::vector<KvGePoint2d> points;
        for (int k = 0; k < n; ++k) {
            const double t = 0.3 + 2.0 * pi * k / n;
            points.emplace_back(centre.x + 10.0 * std::cos(t), centre.y + 10.0 * std::sin(t));
        }
        auto* r = new QelDbRoof();
        std::vector<QelRoofEdge> edges(static_cast<size_t>(n));
        for (QelRoofEdge& e : edges) e.slope = std::atan(0.5);
        ASSERT_EQ(r->set(points, edges, 3.0), Korv::eOk);
        const KvDbObjectId id = add(r);
        testkit::RecordingStream stream;
        (void)drawOnce(id, stream);
        for (const auto& [component, h] :
             {std::pair<const QelDispComp*, double>{props->heightLineProps(), 1.0},
              std::pair<const QelDispComp*, double>{props->secondHeightLineProps(), 2.0}}) {
            const double apothem = 10.0 * std::cos(pi / n) - 2.0 * h;
            const auto lines = heightLines(stream, component);
            ASSERT_EQ(lines.size(), static_cast<size_t>(n)) << h;
            for (const auto& l : lines) {
                EXPECT_NEAR(l.points[0].distanceTo(l.points[1]), 2.0 * apothem * std::tan(pi / n), 1e-6) << h;
                const KvGePoint3d middle((l.points[0].x + l.points[1].x) / 2, (l.points[0].y + l.points[1].y) / 2, 0);
                EXPECT_NEAR(std::hypot(middle.x - centre.x, middle.y - centre.y), apothem, 1e-6) << h;
            }
        }
    }
}

// A dormer across the first height line: the line meets the roof without the dormer's body with
// only its walls on top (narrower here) where the roof service gives one, else without its body.
TEST_F(RoofPlanRepTest, TheHeightLinesTakeTheDormersBodyWithItsWallsOnTopWhereThereIsOne) {
    testkit::RoofDouble roofs;
    const testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roofs);
    const KvDbObjectId id = roof(10.0, 6.0, {std::atan(0.5), kHalfPi, kHalfPi, kHalfPi}, 0.0);
    const KvDbObjectId dormer = add(new testkit::ZevaDbDormer());
    roofs.dormersOfRoof[id].push_back(dormer);
    roofs.cutBodies[dormer] = Volumod::Body::box({2, 1.5, -10}, {3, 1, 20}); // x 2..5 over y = 2
    const auto firstLineLength = [&] {
        testkit::RecordingStream stream;
        (void)drawOnce(id, stream);
        double total = 0.0;
        for (const auto& l : heightLines(stream, props->heightLineProps()))
            total += l.points[0].distanceTo(l.points[1]);
        return total;
    };
    EXPECT_NEAR(firstLineLength(), 7.0, 1e-6) << "no walls-on-top body: the dormer's own";
    roofs.wallsOnTopCutBodies[dormer] = Volumod::Body::box({2, 1.5, -10}, {1, 1, 20}); // x 2..3
    EXPECT_NEAR(firstLineLength(), 9.0, 1e-6);
    EXPECT_FALSE(roofs.wallsOnTop) << "the mode is switched off again";
}

// A dormer body that leaves roof straight below its middle has not cut through: moved down a
// little it still does not, so the height line keeps its whole length; one that cuts through
// takes its part away.
TEST_F(RoofPlanRepTest, ADormerThatDoesNotCutThroughTheRoofLeavesTheHeightLineWhole) {
    testkit::RoofDouble roofs;
    const testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roofs);
    const KvDbObjectId id = roof(10.0, 6.0, {std::atan(0.5), kHalfPi, kHalfPi, kHalfPi}, 0.0);
    const KvDbObjectId dormer = add(new testkit::ZevaDbDormer());
    roofs.dormersOfRoof[id].push_back(dormer);
    const struct {
        const char* name;
        Volumod::Body body;
        double length;
    } cases[] = {
        // x 2..5, y 1.0..2.6, from z 0.95: over y = 2 (the line) it reaches below the underside,
        // but at its middle (y = 1.8, underside at 0.90) roof is left under it
        {"a pocket", Volumod::Body::box({2, 1.0, 0.95}, {3, 1.6, 20}), 10.0},
        {"through the roof", Volumod::Body::box({2, 1.0, -10}, {3, 1.6, 30}), 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        roofs.cutBodies[dormer] = c.body;
        testkit::RecordingStream stream;
        (void)drawOnce(id, stream);
        double total = 0.0;
        for (const auto& l : heightLines(stream, props->heightLineProps()))
            total += l.points[0].distanceTo(l.points[1]);
        EXPECT_NEAR(total, c.length, 1e-6);
    }
}

TEST_F(RoofPlanRepTest, TheCollectorGetsTheHeightsThenTheRegionsBelowThemInAscendingOrder) {
    ZevaUiRoofLinesCollector::rxInit();
    kvrxBuildClassHierarchy();
    const KvDbObjectId id = roof(10.0, 6.0, {std::atan(0.5), kHalfPi, kHalfPi, kHalfPi}, 0.0);
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "offsets reversed" : "offsets ascending");
        props->setCutPlaneElevation(reversed ? 2.0 : 1.0);
        props->setSecondCutPlaneElevation(reversed ? 1.0 : 2.0);
        ZevaUiRoofLinesCollector collector;
        (void)drawOnce(id, collector);
        ASSERT_EQ(collector.heights.size(), 2u);
        EXPECT_NEAR(collector.heights[0], 1.0, 1e-9);
        EXPECT_NEAR(collector.heights[1], 2.0, 1e-9);
        ASSERT_EQ(collector.polylines.size(), 2u) << "one face, two lines";
        EXPECT_NEAR(roofRepArea(collector.polylines[0].first), 20.0, 1e-6);
        EXPECT_NEAR(roofRepArea(collector.polylines[1].first), 40.0, 1e-6);
        for (const auto& [points, closed] : collector.polylines) EXPECT_TRUE(closed);
    }
}

TEST_F(RoofPlanRepTest, WithElevationFromSlabTheHeightLinesStartAtTheTopOfTheSlabBelow) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    // eave along y = 0, the underside rising from 0 by 0.5; a slab under it with its top at -0.50
    const KvDbObjectId id = roof(10.0, 6.0, {std::atan(0.5), kHalfPi, kHalfPi, kHalfPi}, 0.0);
    auto* below = new QelDbSlab;
    KvArray<KvGePoint2d> p;
    for (const auto& q : {KvGePoint2d(0, 0), KvGePoint2d(10, 0), KvGePoint2d(10, 6), KvGePoint2d(0, 6)}) p.append(q);
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(QelGeRing(p)), Korv::eOk);
    ASSERT_EQ(below->setOutline(outline), Korv::eOk);
    ASSERT_EQ(below->setThickness(0.2), Korv::eOk);
    ASSERT_EQ(below->setLocation(KvGePoint3d(0, 0, -0.7)), Korv::eOk);
    (void)add(below);
    ZevaDbElevManager* elev = ZevaDbElevManager::get(db.get(), KvDb::kForRead);
    ASSERT_NE(elev, nullptr);
    elev->processMessages();
    elev->close();
    props->setElevationFromSlab(true);
    testkit::RecordingStream stream;
    (void)drawOnce(id, stream);
    // 1.00 and 2.00 above the slab's top: z 0.50 and 1.50, not 1.00 and 2.00 above the plate
    for (const auto& [component, y] : {std::pair<const QelDispComp*, double>{props->heightLineProps(), 1.0},
                                       std::pair<const QelDispComp*, double>{props->secondHeightLineProps(), 3.0}}) {
        const auto lines = heightLines(stream, component);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].points[0].y, y, 1e-6);
        EXPECT_NEAR(lines[0].points[0].distanceTo(lines[0].points[1]), 10.0, 1e-6);
    }
}

// The cut pass outlines each face with the dormers' cut bodies taken out, from the faces of what
// is left in the face's plane, each edge once:
// - a shed face 10 x 6 (one face, three gables) cut through by a dormer over x 4..6 across its
//   whole depth falls into two pieces, outlined as the rectangles 0..4 and 6..10 by 0..6;
// - a gable roof 10 x 6 (ridge at y 3) whose south face a dormer notches over x 4..6 up to y 2.5
//   outlines the south face with the notch (8 edges) and the untouched north face as its ring,
//   the ridge they share drawn once (3 edges more).
// A dormer whose body does not cut (its flag false) leaves the faces whole and outlines, in a pass
// of its own before them, the face parts inside it:
// - over x 4..6, y 1..3 on the shed face: that rectangle, and the face's ring 0..10 by 0..6;
// - over x 4..6, y 2..4 across the gable roof's ridge: the parts 4..6 by 2..3 and 3..4 with their
//   shared edge on the ridge once (7 edges), then both faces' rings (7 edges).
TEST_F(RoofPlanRepTest, ADormerCutsItsOutlineOutOfTheFacesItCrossesOrOutlinesItsOverlap) {
    testkit::RoofDouble roofs;
    const testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roofs);
    using Edge = std::pair<KvGePoint2d, KvGePoint2d>;
    const auto ring = [](std::vector<KvGePoint2d> p) {
        std::vector<Edge> edges;
        for (size_t i = 0; i < p.size(); ++i) edges.emplace_back(p[i], p[(i + 1) % p.size()]);
        return edges;
    };
    struct Case {
        const char* name;
        std::vector<double> slopes;
        Volumod::Body dormer;
        std::vector<Edge> edges;
        bool cuts = true;
    };
    std::vector<Edge> twoPieces = ring({{0, 0}, {4, 0}, {4, 6}, {0, 6}});
    for (const Edge& e : ring({{6, 0}, {10, 0}, {10, 6}, {6, 6}})) twoPieces.push_back(e);
    std::vector<Edge> notched = ring({{0, 0}, {4, 0}, {4, 2.5}, {6, 2.5}, {6, 0}, {10, 0}, {10, 3}, {0, 3}});
    for (const Edge& e : std::vector<Edge>{{{10, 3}, {10, 6}}, {{10, 6}, {0, 6}}, {{0, 6}, {0, 3}}})
        notched.push_back(e);
    std::vector<Edge> inShed = ring({{4, 1}, {6, 1}, {6, 3}, {4, 3}});
    for (const Edge& e : ring({{0, 0}, {10, 0}, {10, 6}, {0, 6}})) inShed.push_back(e);
    std::vector<Edge> overRidge = ring({{4, 2}, {6, 2}, {6, 3}, {4, 3}});
    for (const Edge& e : std::vector<Edge>{{{6, 3}, {6, 4}}, {{6, 4}, {4, 4}}, {{4, 4}, {4, 3}}})
        overRidge.push_back(e);
    for (const Edge& e : ring({{0, 0}, {10, 0}, {10, 3}, {0, 3}})) overRidge.push_back(e);
    for (const Edge& e : std::vector<Edge>{{{10, 3}, {10, 6}}, {{10, 6}, {0, 6}}, {{0, 6}, {0, 3}}})
        overRidge.push_back(e);
    const Case cases[] = {
        {"a shed face in two",
         {std::atan(0.5), kHalfPi, kHalfPi, kHalfPi},
         Volumod::Body::box({4, -1, -10}, {2, 8, 30}),
         twoPieces},
        {"a notch in the south face",
         {std::atan(0.5), kHalfPi, std::atan(0.5), kHalfPi},
         Volumod::Body::box({4, -1, -10}, {2, 3.5, 30}),
         notched},
        {"an uncut dormer inside the shed face",
         {std::atan(0.5), kHalfPi, kHalfPi, kHalfPi},
         Volumod::Body::box({4, 1, -10}, {2, 2, 30}),
         inShed,
         false},
        {"an uncut dormer across the ridge",
         {std::atan(0.5), kHalfPi, std::atan(0.5), kHalfPi},
         Volumod::Body::box({4, 2, -10}, {2, 2, 30}),
         overRidge,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KvDbObjectId id = roof(10.0, 6.0, c.slopes, 0.0);
        const KvDbObjectId dormer = add(new testkit::ZevaDbDormer());
        roofs.dormersOfRoof[id].push_back(dormer);
        roofs.cutBodies[dormer] = c.dormer;
        if (!c.cuts) roofs.uncutDormers.insert(dormer);
        testkit::RecordingStream stream;
        (void)drawOnce(id, stream);
        const auto drawn = faceLines(stream, 1);
        EXPECT_EQ(drawn.size(), c.edges.size());
        for (const Edge& e : c.edges) {
            int found = 0;
            for (const auto& l : drawn) {
                const KvGePoint2d p(l.points[0].x, l.points[0].y), q(l.points[1].x, l.points[1].y);
                if ((p.isEqualTo(e.first) && q.isEqualTo(e.second)) || (p.isEqualTo(e.second) && q.isEqualTo(e.first)))
                    ++found;
            }
            EXPECT_EQ(found, 1) << "(" << e.first.x << ", " << e.first.y << ") to (" << e.second.x << ", " << e.second.y
                                << ")";
        }
    }
}

// A hip roof on a T of eaves, 30 degrees all round: where the ridges and valleys meet, the
// faces' rings may hold two corners a rounding error apart; that is no line. The outline, in
// its own frame, (3.7,-0.3) (8.3,-0.3) (8.3,5.7) (12.3,5.7) (12.3,10.3) (-0.3,10.3) (-0.3,5.7)
// (3.7,5.7): the stem 4.6 wide, the bar 4.6 deep, so every ridge lies 2.3 inside its eaves.
// Inside the eaves the face pass draws the stem's two hips to (6, 2), its ridge (6, 2)-(6, 8),
// the two valleys from the inner corners to (6, 8), the bar's ridge (2, 8)-(10, 8) and its four
// end hips: eight lines of 2.3 sqrt 2 at 45 degrees in plan, 6 + 8 of ridges, 40.021523 in all.
TEST_F(RoofPlanRepTest, AHipRoofOnATDrawsEveryLineInsideItsEavesOnceAndNoneWithoutLength) {
    const double pi = std::acos(-1.0);
    const std::vector<KvGePoint2d> local{{3.7, -0.3},  {8.3, -0.3},  {8.3, 5.7},  {12.3, 5.7},
                                         {12.3, 10.3}, {-0.3, 10.3}, {-0.3, 5.7}, {3.7, 5.7}};
    struct Place {
        double degrees, dx, dy;
    };
    for (const Place& at : {Place{0, 0, 0}, Place{30, 250, -130}, Place{-30, -4800.5, 3600.25}}) {
        SCOPED_TRACE(at.degrees);
        const double c = std::cos(at.degrees * pi / 180), s = std::sin(at.degrees * pi / 180);
        std::vector<KvGePoint2d> points;
        for (const KvGePoint2d& p : local) points.emplace_back(c * p.x - s * p.y + at.dx, s * p.x + c * p.y + at.dy);
        auto* r = new QelDbRoof();
        std::vector<QelRoofEdge> edges(local.size());
        for (QelRoofEdge& e : edges) e.slope = pi / 6;
        ASSERT_EQ(r->set(points, edges, 2.5), Korv::eOk);
        const KvDbObjectId id = add(r);
        testkit::RecordingStream stream;
        (void)drawOnce(id, stream);
        double length = 0;
        int shortLines = 0;
        for (const auto& l : faceLines(stream, 1)) {
            const double d = std::hypot(l.points[1].x - l.points[0].x, l.points[1].y - l.points[0].y);
            length += d;
            if (d < 1e-3) ++shortLines;
        }
        EXPECT_EQ(shortLines, 0) << "a line without length where the ridges meet";
        EXPECT_NEAR(length, 8 * 2.3 * std::sqrt(2.0) + 14, 1e-5);
    }
}
