// The roof slab in plan: the marker of an invalid slab, the cut contour and hatch at the cut
// plane, the parts below and above it, the hatching switch, and the defaults of new properties.
#include <cmath>
#include <memory>
#include <vector>

#include "PrioritiesTestUtil.h"
#include "RoofLinesCollectorStandIn.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/RecordingStream.h"
#include "volumod/Epsilon.h"

struct RoofSlabPlanRepTest : PrioritiesTest {
    std::unique_ptr<ZevaDbDispPropsRoofSlabPlan> props;
    ZevaDbDispRepRoofSlabPlan rep;
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        props.reset(new ZevaDbDispPropsRoofSlabPlan);
        ASSERT_EQ(props->subSetDatabaseDefaults(db.get()), Korv::eOk);
        ASSERT_EQ(rep.setOverriddenDispPropsDefaults(props.get()), Korv::eOk);
        props->setCutPlaneHeight(0.15);
        // the slab's one component drawn by neither line work nor hatch: what is drawn then comes
        // from the cut plane's steps alone (merged line work would cover it otherwise)
        ASSERT_EQ(props->familyComponent(QelDbDispPropsSlabPlan::kParts, 0)->setIsVisible(false), Korv::eOk);
        ASSERT_EQ(props->familyComponent(QelDbDispPropsSlabPlan::kHatches, 1)->setIsVisible(false), Korv::eOk);
    }
    QelDispCompEnt* edge(int role) { return props->familyComponent(QelDbDispPropsSlabPlan::kEdges, role); }
    // A flat roof slab over (0,0)..(5,4), 0.30 thick, not yet in the drawing.
    static QelDbRoofSlab* flatSlab() {
        auto* s = new QelDbRoofSlab;
        KvArray<KvGePoint2d> p;
        for (const auto& q : {KvGePoint2d(0, 0), KvGePoint2d(5, 0), KvGePoint2d(5, 4), KvGePoint2d(0, 4)}) p.append(q);
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(QelGeRing(p)), Korv::eOk);
        EXPECT_EQ(s->setOutline(outline), Korv::eOk);
        EXPECT_EQ(s->setThickness(0.3), Korv::eOk);
        return s;
    }
    // The flat slab at z = 2.00 in the drawing (an empty outline: invalid).
    KvDbObjectId slab(bool valid) {
        QelDbRoofSlab* s = valid ? flatSlab() : new QelDbRoofSlab;
        EXPECT_EQ(s->setLocation(KvGePoint3d(0, 0, 2.0)), Korv::eOk);
        return add(s);
    }
    bool drawOnce(KvDbObjectId id, QelStreamKorv& stream) {
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        QelDbRoofSlab* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(s, id, KvDb::kForRead), Korv::eOk);
        data->setEntity(s);
        data->setStream(&stream);
        data->setDispProps(props.get());
        stream.pushObject(s);
        bool drawn = false;
        if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
            drawn = rep.drawWithData(&stream, data.get());
            rep.postDraw(&stream, data.get());
        }
        stream.popObject();
        s->close();
        EXPECT_EQ(data->dispProps(), props.get()) << "the host's properties are back";
        EXPECT_EQ(stream.stackDepth(), 0);
        return drawn;
    }
    static std::vector<testkit::RecordedPrimitive> with(const testkit::RecordingStream& s, const std::string& kind,
                                                        const QelDispComp* c) {
        std::vector<testkit::RecordedPrimitive> out;
        for (const auto& p : s.ofKind(kind))
            if (p.dispComp == c) out.push_back(p);
        return out;
    }
};

TEST_F(RoofSlabPlanRepTest, AnInvalidSlabDrawsOnlyItsMarkerAndAnswersFalse) {
    const KvDbObjectId id = slab(false);
    testkit::RecordingStream stream;
    EXPECT_FALSE(drawOnce(id, stream));
    const auto circles = with(stream, "circle", edge(3));
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_DOUBLE_EQ(circles[0].radius, 10.0);
    const auto lines = with(stream, "line", edge(3));
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) EXPECT_NEAR(l.points[0].distanceTo(l.points[1]), 20.0, 1e-9);
    EXPECT_EQ(stream.primitives.size(), 3u);
}

TEST_F(RoofSlabPlanRepTest, TheCutPlaneGivesTheContourAndHatchUnlessHatchingIsOff) {
    const KvDbObjectId id = slab(true);
    // the parts' line work off, so that nothing merged before covers the contour
    ASSERT_EQ(props->belowCutPlaneComponent()->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(props->aboveCutPlaneComponent()->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(edge(0)->setIsVisible(true), Korv::eOk);
    const QelDispComp* cutHatch = props->familyComponent(QelDbDispPropsSlabPlan::kHatches, 0);
    for (bool hatchingOff : {false, true}) {
        SCOPED_TRACE(hatchingOff ? "hatching off" : "hatching on");
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
        setup->setHideRoofPlanHatching(hatchingOff);
        setup->close();
        testkit::RecordingStream stream;
        EXPECT_TRUE(drawOnce(id, stream));
        const auto contour = with(stream, "line", edge(0));
        const auto hatches = with(stream, "hatch", cutHatch);
        if (hatchingOff) {
            EXPECT_TRUE(contour.empty());
            EXPECT_TRUE(stream.ofKind("hatch").empty());
            continue;
        }
        ASSERT_EQ(contour.size(), 4u);
        double total = 0.0;
        for (const auto& l : contour) total += l.points[0].distanceTo(l.points[1]);
        EXPECT_NEAR(total, 18.0, 1e-6);
        EXPECT_EQ(hatches.size(), 1u);
    }
}

// A dormer's cut body whose subtraction fails: standing off the slab's lower corner by less than
// 1e-8 it is moved onto the corner (and stays moved) and cut once more; farther off it is left out.
TEST_F(RoofSlabPlanRepTest, ADormerThatFailsToCutNextToTheLowerCornerIsMovedOntoItAndCutAgain) {
    const KvDbObjectId id = slab(true);
    ASSERT_EQ(props->belowCutPlaneComponent()->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(props->aboveCutPlaneComponent()->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(edge(0)->setIsVisible(true), Korv::eOk);
    struct Case {
        const char* what;
        double standOff;
        bool fail;
        double contour; // the cut face's outline: a 1 x 1 notch at the front edge adds 2
        bool moved;
    } cases[] = {
        {"cuts at once", 0.0, false, 20.0, false},
        {"fails 1e-9 off the corner: moved and cut", 1e-9, true, 20.0, true},
        {"fails 1e-3 off the corner: left out", 1e-3, true, 18.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Volumod::Body dormer = Volumod::Body::box({1, c.standOff, 2.0 + c.standOff}, {1, 1, 1.5});
        testkit::RecordingStream stream;
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        auto* own = ZevaDispRepTDataRoofSlabPlan::cast(data.get());
        ASSERT_NE(own, nullptr);
        KvDbObjectPointer<QelDbRoofSlab> s(id, KvDb::kForRead);
        data->setEntity(s.object());
        data->setStream(&stream);
        data->setDispProps(props.get());
        stream.pushObject(s.object());
        ASSERT_EQ(rep.preDraw(&stream, data.get()), Korv::eOk);
        own->dormerCutBodies.Add(dormer);
        Volumod::testing::failNextBooleans(c.fail ? 1 : 0);
        EXPECT_TRUE(rep.drawWithData(&stream, data.get()));
        Volumod::testing::failNextBooleans(0);
        const Volumod::Point3d low = own->dormerCutBodies[0].interval().low();
        rep.postDraw(&stream, data.get());
        stream.popObject();
        double total = 0.0;
        for (const auto& l : with(stream, "line", edge(0))) total += l.points[0].distanceTo(l.points[1]);
        EXPECT_NEAR(total, c.contour, 1e-6);
        EXPECT_NEAR(low.x, 1.0, 1e-12) << "the first coordinate is never moved";
        if (c.moved) {
            EXPECT_NEAR(low.y, 0.0, 1e-15);
            EXPECT_NEAR(low.z, 2.0, 1e-15);
        } else {
            EXPECT_NEAR(low.y, c.standOff, 1e-12);
        }
    }
}

TEST_F(RoofSlabPlanRepTest, ThePartsBelowAndAboveTheCutPlaneAreDrawnWithTheirComponents) {
    const KvDbObjectId id = slab(true);
    testkit::RecordingStream stream;
    EXPECT_TRUE(drawOnce(id, stream));
    EXPECT_FALSE(with(stream, "line", props->belowCutPlaneComponent()).empty());
    // above: its edges lie over the ones drawn below (and the cut contour), merged away in plan
    testkit::RecordingStream aboveOnly;
    ASSERT_EQ(props->belowCutPlaneComponent()->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(edge(0)->setIsVisible(false), Korv::eOk);
    EXPECT_TRUE(drawOnce(id, aboveOnly));
    EXPECT_FALSE(with(aboveOnly, "line", props->aboveCutPlaneComponent()).empty());
}

// The slab's base features and auxiliary bodies are drawn in slab coordinates under the slab's
// matrix, each with its own component, and not at all while that component is off.
TEST_F(RoofSlabPlanRepTest, TheBaseFeaturesAndAuxiliaryBodiesDrawWithTheirComponents) {
    const KvDbObjectId id = slab(true);
    {
        KvDbObjectPointer<QelDbRoofSlab> s(id, KvDb::kForWrite);
        ASSERT_EQ(s->addAuxiliaryBody(0, Volumod::Body::box({1, 1, 0.3}, {1, 1, 1})), Korv::eOk);
        ASSERT_EQ(s->addAuxiliaryBody(1, Volumod::Body::box({2, 1, 0.3}, {2, 1, 1})), Korv::eOk);
    }
    const QelDispCompEnt* first = props->firstBaseFeatureComponent();
    const QelDispCompEnt* second = props->secondBaseFeatureComponent();
    const QelDispCompEnt* firstBodies = props->firstAuxiliaryBodiesComponent();
    const QelDispCompEnt* secondBodies = props->secondAuxiliaryBodiesComponent();
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "components on" : "components off");
        for (int role = 4; role <= 7; ++role) ASSERT_EQ(edge(role)->setIsVisible(on), Korv::eOk);
        testkit::RecordingStream stream;
        EXPECT_TRUE(drawOnce(id, stream));
        const auto bodiesA = with(stream, "body", firstBodies);
        const auto bodiesB = with(stream, "body", secondBodies);
        const auto eave = with(stream, "line", first);
        const auto top = with(stream, "line", second);
        if (!on) {
            EXPECT_TRUE(bodiesA.empty() && bodiesB.empty() && eave.empty() && top.empty());
            continue;
        }
        ASSERT_EQ(bodiesA.size(), 1u);
        ASSERT_EQ(bodiesB.size(), 1u);
        EXPECT_NEAR(bodiesA[0].volume, 1.0, 1e-9);
        EXPECT_NEAR(bodiesB[0].volume, 2.0, 1e-9);
        for (const auto& p : bodiesA[0].points) EXPECT_GE(p.z, 2.3 - 1e-9) << "on the slab, in the world";
        ASSERT_EQ(eave.size(), 4u);
        ASSERT_EQ(top.size(), 4u);
        for (const auto& [lines, z] : {std::pair{eave, 2.0}, std::pair{top, 2.3}}) {
            double total = 0.0;
            for (const auto& l : lines) {
                EXPECT_NEAR(l.points[0].z, z, 1e-9);
                total += l.points[0].distanceTo(l.points[1]);
            }
            EXPECT_NEAR(total, 18.0, 1e-9);
        }
    }
}

// A component set by material draws with its material's plan line (only where it may be set by
// material, and not at all while that line is off); a component without material keeps its own.
TEST_F(RoofSlabPlanRepTest, AComponentSetByMaterialDrawsWithItsMaterialsPlanLine) {
    auto* materialProps = new QelDbDispPropsMaterial;
    auto* planLine = new QelDispCompEnt(L"Plan Linework");
    ASSERT_EQ(planLine->setColorIndex(4), Korv::eOk);
    ASSERT_EQ(materialProps->appendComponent(planLine), Korv::eOk);
    const KvDbObjectId material = addMaterial(L"Brick", materialProps);
    const KvDbObjectId id = slab(true);
    {
        KvDbObjectPointer<QelDbRoofSlab> s(id, KvDb::kForWrite);
        ASSERT_EQ(s->setSlabComponents({QelSlabComponent{L"Deck", 0.3, 0, L"Brick"}}), Korv::eOk);
    }
    ASSERT_EQ(props->belowCutPlaneComponent()->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(props->aboveCutPlaneComponent()->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(props->firstHeightLineProps()->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(props->secondHeightLineProps()->setIsVisible(false), Korv::eOk);
    QelDispCompEnt* linework = props->familyComponent(QelDbDispPropsSlabPlan::kParts, 0);
    ASSERT_EQ(linework->setIsVisible(true), Korv::eOk);
    ASSERT_EQ(linework->setColorIndex(1), Korv::eOk);
    ASSERT_EQ(linework->setIsByMaterial(true), Korv::eOk);
    const struct {
        const char* what;
        bool allowed, planLineOn;
        bool own, material; // lines drawn in the own colour, in the material's
    } cases[] = {
        {"by material", true, true, false, true},
        {"the material's plan line off", true, false, false, false},
        {"by material not allowed", false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(linework->setIsByMaterialAllowed(c.allowed), Korv::eOk);
        {
            KvDbObjectPointer<QelDbMaterialDef> definition(material, KvDb::kForRead);
            KvDbObjectPointer<QelDbDispPropsMaterial> line(definition->dispPropsId(), KvDb::kForWrite);
            ASSERT_EQ(line->componentAt(0)->setIsVisible(c.planLineOn), Korv::eOk);
        }
        testkit::RecordingStream stream;
        EXPECT_TRUE(drawOnce(id, stream));
        size_t own = 0, byMaterial = 0;
        for (const auto& l : stream.ofKind("line")) {
            own += l.color == 1 ? 1 : 0;
            byMaterial += l.color == 4 ? 1 : 0;
        }
        EXPECT_EQ(own > 0, c.own);
        EXPECT_EQ(byMaterial > 0, c.material);
    }
}

// The transient data's host part (the slab's matrices, id and component materials) is filled
// by the host's preDraw, and the own part keeps the distances.
TEST_F(RoofSlabPlanRepTest, TheTransientDataIsTheHostsRoofSlabDataWithTheDistances) {
    const KvDbObjectId id = slab(true);
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    auto* host = QelDispRepTDataRoofSlabPlan::cast(data.get());
    ASSERT_NE(host, nullptr);
    ASSERT_NE(ZevaDispRepTDataRoofSlabPlan::cast(data.get()), nullptr);
    EXPECT_TRUE(ZevaDispRepTDataRoofSlabPlan::desc()->isDerivedFrom(QelDispRepTDataRoofSlabPlan::desc()));
    props->setFirstHeightLine(1.25);
    KvDbObjectPointer<QelDbRoofSlab> s(id, KvDb::kForRead);
    testkit::RecordingStream stream;
    data->setEntity(s.object());
    data->setStream(&stream);
    data->setDispProps(props.get());
    ASSERT_EQ(rep.preDraw(&stream, data.get()), Korv::eOk);
    EXPECT_EQ(host->slabId(), id);
    EXPECT_TRUE(KvGePoint3d(0, 0, 0).transformBy(host->slabToWorld()).isEqualTo(KvGePoint3d(0, 0, 2.0)));
    EXPECT_EQ(host->componentMaterialIds().size(), 1u);
    EXPECT_DOUBLE_EQ(ZevaDispRepTDataRoofSlabPlan::cast(data.get())->firstHeightLineDistance, 1.25);
    rep.postDraw(&stream, data.get());
}

TEST_F(RoofSlabPlanRepTest, NewPropertiesTakeTheCutPlaneFromTheSettingsAndHiddenHeightLines) {
    ZevaDbDispPropsRoofSlabPlan fresh;
    ASSERT_EQ(fresh.subSetDatabaseDefaults(db.get()), Korv::eOk);
    ASSERT_EQ(rep.setOverriddenDispPropsDefaults(&fresh), Korv::eOk);
    EXPECT_NEAR(fresh.cutPlaneHeight(), 20.0, 1e-9);
    EXPECT_TRUE(fresh.overrideConfigCutPlane());
    EXPECT_TRUE(fresh.elevationFromSlab());
    for (const QelDispCompEnt* line : {fresh.firstHeightLineProps(), fresh.secondHeightLineProps()}) {
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->colorIndex(), 5);
        EXPECT_EQ(line->linetypeId(), QzDbUtils::getLineTypeId(db.get(), 0));
        EXPECT_DOUBLE_EQ(line->linetypeScale(), 2.0);
    }
}

namespace {
constexpr double kSlabRise = 0.4636476090008061; // atan(0.5)

// Counts the faces of the bodies it receives by their mark (resbuf code 70).
struct FaceMarkStream : testkit::RecordingStream {
    int marked[3] = {0, 0, 0};
    std::vector<KvDbObjectId> materials; // the component material of each body drawn
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) override {
        testkit::RecordingStream::streamWcs(body, map);
        materials.push_back(currentComponentMaterial());
        for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
            const resbuf* rb = f->attribute();
            const int mark = rb != nullptr && rb->restype == 70 ? rb->resval.rint : 0;
            if (mark >= 0 && mark <= 2) ++marked[mark];
        }
    }
};
} // namespace

// A roof slab over (0,0)..(5,6) in its own plane, 0.30 thick, at z = 2.50, rising along y by 1
// in 2: the underside reaches the height h at y = 2 (h - 2.50) in plan.
struct RoofSlabHeightLineTest : RoofSlabPlanRepTest {
    KvDbObjectId sloped(double overhang, int components = 1) {
        auto* s = new QelDbRoofSlab;
        KvArray<KvGePoint2d> p;
        for (const auto& q : {KvGePoint2d(0, 0), KvGePoint2d(5, 0), KvGePoint2d(5, 6), KvGePoint2d(0, 6)}) p.append(q);
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(QelGeRing(p)), Korv::eOk);
        EXPECT_EQ(s->setOutline(outline), Korv::eOk);
        EXPECT_EQ(s->setThickness(0.3), Korv::eOk);
        std::vector<QelSlabComponent> layers(static_cast<size_t>(components));
        for (int i = 0; i < components; ++i) {
            layers[static_cast<size_t>(i)].name = i == 0 ? L"Deck" : L"Layer";
            layers[static_cast<size_t>(i)].thickness = 0.3 / components;
            layers[static_cast<size_t>(i)].id = static_cast<Korv::UInt16>(i + 1);
        }
        EXPECT_EQ(s->setSlabComponents(layers), Korv::eOk);
        KvGeMatrix3d ecs = KvGeMatrix3d::rotation(kSlabRise, KvGeVector3d::kXAxis, KvGePoint3d::kOrigin);
        ecs = KvGeMatrix3d::translation(KvGeVector3d(0, 0, 2.5)) * ecs;
        EXPECT_EQ(s->setEcs(ecs), Korv::eOk);
        const KvDbObjectId id = add(s);
        if (overhang != 0.0) {
            KvDbObjectPointer<KvDbObject> object(id, KvDb::kForWrite);
            (void)QzDbUtils::registerQZApp(db.get());
            resbuf* chain = QzDbXdata::createQzChain();
            (void)QzDbXdata::writeDouble(chain, L"OVERHANG", overhang);
            EXPECT_EQ(object->setXData(chain), Korv::eOk);
            QzDbXdata::killChain(chain);
        }
        return id;
    }
    void SetUp() override {
        RoofSlabPlanRepTest::SetUp();
        props->setFirstHeightLine(1.0);
        props->setSecondHeightLine(2.0);
        props->setElevationFromSlab(false);
        props->setCutPlaneHeight(10.0); // above the slab: only the height lines matter here
    }
};

TEST_F(RoofSlabHeightLineTest, TheLinesLieWhereTheUndersideIsAtTheDistancesAboveTheLocationAndOverhang) {
    struct Case {
        const char* name;
        double overhang, first, second;
    };
    for (const Case& c : {Case{"no overhang", 0.0, 2.0, 4.0}, Case{"overhang 0.30", 0.3, 2.6, 4.6}}) {
        SCOPED_TRACE(c.name);
        const KvDbObjectId id = sloped(c.overhang);
        testkit::RecordingStream stream;
        EXPECT_TRUE(drawOnce(id, stream));
        for (const auto& [component, y] :
             {std::pair<const QelDispComp*, double>{props->firstHeightLineProps(), c.first},
              std::pair<const QelDispComp*, double>{props->secondHeightLineProps(), c.second}}) {
            const auto lines = with(stream, "line", component);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NEAR(lines[0].points[0].y, y, 1e-6);
            EXPECT_NEAR(lines[0].points[1].y, y, 1e-6);
            EXPECT_NEAR(lines[0].points[0].distanceTo(lines[0].points[1]), 5.0, 1e-6);
        }
    }
}

// A dormer cutting through the first height line: the lines are found on the slab without the
// cut bodies the dormers have with only their walls on top (narrower here), while the plan keeps
// the full cut; without such bodies the lines follow the plan's cut.
TEST_F(RoofSlabHeightLineTest, TheLinesTakeTheDormersCutWithTheirWallsOnTopWhereThereIsOne) {
    testkit::RoofDouble roofs;
    const testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roofs);
    const KvDbObjectId id = sloped(0.0);
    const KvDbObjectId dormer = add(new testkit::ZevaDbDormer());
    roofs.dormersOfRoof[id].push_back(dormer);
    roofs.dormerCutBodies[dormer] = Volumod::Body::box({1, 1.5, -10}, {2, 1, 20}); // x 1..3 over y = 2
    const auto firstLineLength = [&] {
        testkit::RecordingStream stream;
        EXPECT_TRUE(drawOnce(id, stream));
        double total = 0.0;
        for (const auto& l : with(stream, "line", props->firstHeightLineProps()))
            total += l.points[0].distanceTo(l.points[1]);
        return total;
    };
    EXPECT_NEAR(firstLineLength(), 3.0, 1e-6) << "no walls-on-top body: the plan's cut";
    roofs.wallsOnTopCutBodies[dormer] = Volumod::Body::box({1, 1.5, -10}, {1, 1, 20}); // x 1..2
    EXPECT_NEAR(firstLineLength(), 4.0, 1e-6);
    EXPECT_FALSE(roofs.wallsOnTop) << "the mode is switched off again";
}

TEST_F(RoofSlabHeightLineTest, TheCollectorGetsTheHeightsThenTheRegionsBelowThemAndEqualDistancesComeSecondFirst) {
    ZevaUiRoofLinesCollector::rxInit();
    kvrxBuildClassHierarchy();
    const KvDbObjectId id = sloped(0.0);
    {
        ZevaUiRoofLinesCollector collector;
        EXPECT_TRUE(drawOnce(id, collector));
        ASSERT_EQ(collector.heights.size(), 2u);
        EXPECT_NEAR(collector.heights[0], 3.5, 1e-9);
        EXPECT_NEAR(collector.heights[1], 4.5, 1e-9);
        ASSERT_EQ(collector.polylines.size(), 2u);
        double area[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const auto& p = collector.polylines[k].first;
            for (size_t i = 0; i < p.size(); ++i)
                area[k] += (p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y) / 2.0;
        }
        EXPECT_NEAR(std::fabs(area[0]), 5.0 * 2.0, 1e-6);
        EXPECT_NEAR(std::fabs(area[1]), 5.0 * 4.0, 1e-6);
    }
    // equal distances: the second line's component decides the first entry
    props->setSecondHeightLine(1.0);
    (void)props->firstHeightLineProps()->setIsVisible(false);
    ZevaUiRoofLinesCollector equal;
    EXPECT_TRUE(drawOnce(id, equal));
    ASSERT_EQ(equal.heights.size(), 1u);
    ASSERT_EQ(equal.polylines.size(), 2u);
    EXPECT_FALSE(equal.polylines[0].first.empty()) << "(second, first): the visible second comes first";
    EXPECT_TRUE(equal.polylines[1].first.empty());
}

TEST_F(RoofSlabHeightLineTest, BadInputAndNearlyEmptyBodiesGiveAClearStatus) {
    const KvDbObjectId id = sloped(0.0);
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    const Volumod::Body empty;
    EXPECT_EQ(rep.drawHeightLines(empty, empty, data.get()), Korv::eDataMissing);
    QelDbRoofSlab* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, id, KvDb::kForRead), Korv::eOk);
    testkit::RecordingStream stream;
    data->setEntity(s);
    data->setStream(&stream);
    QelDbDispPropsSlabPlan plain;
    data->setDispProps(&plain);
    EXPECT_EQ(rep.drawHeightLines(empty, empty, data.get()), Korv::eWrongClass);
    data->setDispProps(props.get());
    EXPECT_EQ(rep.drawHeightLines(empty, empty, data.get()), Korv::eModelerFailed);
    // the slab body only decides whether there is anything: 1.5e-6 counts as empty, 3e-6 not
    Volumod::Body real;
    ASSERT_EQ(s->bodyLocal(real), Korv::eOk);
    for (const auto& [volume, drawn] : {std::pair{1.5e-6, false}, std::pair{3e-6, true}}) {
        const double side = std::cbrt(volume);
        const Volumod::Body tiny = Volumod::Body::box({0, 0, 0}, {side, side, side});
        stream.clear();
        EXPECT_EQ(rep.drawHeightLines(tiny, real, data.get()), Korv::eOk);
        EXPECT_EQ(stream.ofKind("line").empty(), !drawn) << volume;
    }
    s->close();
}

TEST_F(RoofSlabHeightLineTest, TheModelDrawsTheComponentBodyWithItsHorizontalFacesMarked) {
    QelDbRoofSlab* s = flatSlab();
    // the component's material goes with the body's component
    KvDbObjectId brick;
    ASSERT_EQ(QelDbMaterialDef::create(db.get(), L"Brick", L"", brick), Korv::eOk);
    ASSERT_EQ(s->setSlabComponents({QelSlabComponent{L"Deck", 0.3, 0, L"Brick"}}), Korv::eOk);
    const KvDbObjectId id = add(s);
    ZevaDbDispRepRoofSlabModel model;
    QelDbDispPropsRoofSlabModel modelProps;
    std::unique_ptr<QelDispRepTData> data(model.createTransientData());
    QelDbRoofSlab* slabRead = nullptr;
    ASSERT_EQ(kvdbOpenObject(slabRead, id, KvDb::kForRead), Korv::eOk);
    FaceMarkStream stream;
    data->setEntity(slabRead);
    data->setStream(&stream);
    data->setDispProps(&modelProps);
    const double eps = Volumod::gEpsAbs;
    stream.pushObject(slabRead);
    static_cast<const QelDbDispRep&>(model).draw(&stream, data.get());
    stream.popObject();
    EXPECT_EQ(Volumod::gEpsAbs, eps) << "the modeler's epsilon is back";
    EXPECT_EQ(data->stream(), &stream);
    const auto bodies = stream.ofKind("body");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NEAR(bodies[0].volume, 6.0, 1e-6);
    EXPECT_EQ(stream.marked[1], 1) << "the top face";
    EXPECT_EQ(stream.marked[2], 1) << "the bottom face";
    EXPECT_EQ(stream.marked[0], 4) << "the side faces carry no mark";
    EXPECT_EQ(stream.materials, std::vector<KvDbObjectId>{brick}) << "drawn in the component's material";
    EXPECT_TRUE(stream.currentComponentMaterial().isNull());
    slabRead->close();
}

// The auxiliary bodies take the component of their list and position, or the first list's first
// where the host has none for them, each in its own material; then the two base features; with
// display properties of another class nothing is drawn and the stream comes back.
TEST_F(RoofSlabHeightLineTest, TheModelDrawsTheAuxiliaryBodiesAndBaseFeaturesWithTheirComponents) {
    QelDbRoofSlab* s = flatSlab();
    ASSERT_EQ(s->setLocation(KvGePoint3d(0, 0, 2.0)), Korv::eOk);
    KvDbObjectId brick;
    ASSERT_EQ(QelDbMaterialDef::create(db.get(), L"Brick", L"", brick), Korv::eOk);
    // volumes 1 to 3 in the first list, 4 to 6 in the second; the second body of each has no material
    for (int list = 0; list < 2; ++list)
        for (int j = 0; j < 3; ++j)
            ASSERT_EQ(s->addAuxiliaryBody(list, Volumod::Body::box({0, 0, 0.3}, {1.0 + 3 * list + j, 1, 1}),
                                          j == 1 ? L"" : L"Brick"),
                      Korv::eOk);
    const KvDbObjectId id = add(s);
    ZevaDbDispRepRoofSlabModel model;
    QelDbDispPropsRoofSlabModel modelProps;
    ASSERT_EQ(modelProps.slabComponent(0)->setIsVisible(false), Korv::eOk);
    auto drawWith = [&](const QelDbDispProps* given, FaceMarkStream& stream) {
        std::unique_ptr<QelDispRepTData> data(model.createTransientData());
        KvDbObjectPointer<QelDbRoofSlab> slabRead(id, KvDb::kForRead);
        data->setEntity(slabRead.object());
        data->setStream(&stream);
        data->setDispProps(given);
        stream.pushObject(slabRead.object());
        static_cast<const QelDbDispRep&>(model).draw(&stream, data.get());
        stream.popObject();
        EXPECT_EQ(data->stream(), &stream);
        EXPECT_EQ(stream.stackDepth(), 0);
    };
    FaceMarkStream stream;
    drawWith(&modelProps, stream);
    const auto bodies = stream.ofKind("body");
    ASSERT_EQ(bodies.size(), 6u);
    const QelDispComp* expected[] = {modelProps.firstAuxiliaryComponent(0),  modelProps.firstAuxiliaryComponent(1),
                                     modelProps.firstAuxiliaryComponent(0),  modelProps.secondAuxiliaryComponent(0),
                                     modelProps.secondAuxiliaryComponent(1), modelProps.firstAuxiliaryComponent(0)};
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bodies[i].volume, 1.0 + double(i), 1e-9);
        EXPECT_EQ(bodies[i].dispComp, expected[i]);
        EXPECT_EQ(stream.materials[i], i % 3 == 1 ? KvDbObjectId() : brick);
    }
    // the features after the bodies: the top outline (second), then the eave (first)
    const auto top = with(stream, "line", modelProps.secondBaseFeatureComponent());
    const auto eave = with(stream, "line", modelProps.firstBaseFeatureComponent());
    ASSERT_EQ(top.size(), 4u);
    ASSERT_EQ(eave.size(), 4u);
    EXPECT_NEAR(top[0].points[0].z, 2.3, 1e-9);
    EXPECT_NEAR(eave[0].points[0].z, 2.0, 1e-9);

    // an invisible component draws nothing of its own
    ASSERT_EQ(modelProps.firstAuxiliaryComponent(0)->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(modelProps.firstBaseFeatureComponent()->setIsVisible(false), Korv::eOk);
    FaceMarkStream fewer;
    drawWith(&modelProps, fewer);
    EXPECT_EQ(fewer.ofKind("body").size(), 3u) << "the three that take the first list's first";
    EXPECT_TRUE(with(fewer, "line", modelProps.firstBaseFeatureComponent()).empty());

    QelDbDispProps plain;
    ASSERT_EQ(plain.appendComponent(new QelDispCompEnt(L"Body", 1)), Korv::eOk);
    FaceMarkStream nothing;
    drawWith(&plain, nothing);
    EXPECT_TRUE(nothing.primitives.empty());
}

namespace {
// Every naming of the stream in order: "context:" for the first operation, "label:" for the
// second.
struct NamingStream : testkit::RecordingStream {
    std::vector<std::wstring> names;
    void streamContextText(const wchar_t* text) override {
        testkit::RecordingStream::streamContextText(text);
        names.push_back(L"context:" + std::wstring(text != nullptr ? text : L""));
    }
    void streamObjectLabel(const wchar_t* text, int flags) override {
        testkit::RecordingStream::streamObjectLabel(text, flags);
        names.push_back(L"label:" + std::wstring(text != nullptr ? text : L""));
    }
};
} // namespace

// The model first names the stream after the object its properties are taken from (empty when
// that has no name), then with the component names 2, 5 and 1.
TEST_F(RoofSlabHeightLineTest, TheModelNamesTheStreamAfterThePropertiesSourceThenItsComponents) {
    const KvDbObjectId id = add(flatSlab());
    KvDbObjectId styleId;
    {
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        auto* record = new QelDbDictRecord;
        ASSERT_EQ(nod->setAt(L"ROOF_SLAB_STYLE", record, styleId), Korv::eOk);
        record->close();
        nod->close();
    }
    ZevaDbDispRepRoofSlabModel model;
    QelDbDispPropsRoofSlabModel props;
    std::vector<std::wstring> componentNames;
    std::vector<QelDispComp*> comps;
    props.getDisplayComponents(componentNames, comps);
    ASSERT_GT(componentNames.size(), 5u);
    for (const KvDbObjectId source : {styleId, KvDbObjectId()}) {
        SCOPED_TRACE(source.isNull() ? "no source" : "a style");
        NamingStream stream;
        std::unique_ptr<QelDispRepTData> data(model.createTransientData());
        KvDbObjectPointer<QelDbRoofSlab> slab(id, KvDb::kForRead);
        data->setEntity(slab.object());
        data->setStream(&stream);
        data->setDispProps(&props);
        data->setPropsSourceId(source);
        static_cast<const QelDbDispRep&>(model).draw(&stream, data.get());
        EXPECT_EQ(stream.names, (std::vector<std::wstring>{source.isNull() ? L"context:" : L"context:ROOF_SLAB_STYLE",
                                                           L"label:" + componentNames[2], L"label:" + componentNames[5],
                                                           L"label:" + componentNames[1]}));
        EXPECT_EQ(stream.stackDepth(), 0);
    }
}

TEST_F(RoofSlabHeightLineTest, WithElevationFromSlabTheLinesStartAtTheTopOfTheSlabBelow) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    const KvDbObjectId id = sloped(0.3); // the overhang no longer counts
    auto* below = new QelDbSlab;
    KvArray<KvGePoint2d> p;
    for (const auto& q : {KvGePoint2d(0, 0), KvGePoint2d(5, 0), KvGePoint2d(5, 6), KvGePoint2d(0, 6)}) p.append(q);
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(QelGeRing(p)), Korv::eOk);
    ASSERT_EQ(below->setOutline(outline), Korv::eOk);
    ASSERT_EQ(below->setThickness(0.2), Korv::eOk);
    ASSERT_EQ(below->setLocation(KvGePoint3d(0, 0, 1.8)), Korv::eOk); // top 2.00
    (void)add(below);
    ZevaDbElevManager* elev = ZevaDbElevManager::get(db.get(), KvDb::kForRead);
    ASSERT_NE(elev, nullptr);
    elev->processMessages();
    elev->close();
    props->setElevationFromSlab(true);
    testkit::RecordingStream stream;
    EXPECT_TRUE(drawOnce(id, stream));
    // z 3.00 and 4.00 on an underside rising by 0.5 from 2.50
    for (const auto& [component, y] : {std::pair<const QelDispComp*, double>{props->firstHeightLineProps(), 1.0},
                                       std::pair<const QelDispComp*, double>{props->secondHeightLineProps(), 3.0}}) {
        const auto lines = with(stream, "line", component);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].points[0].y, y, 1e-6);
        EXPECT_NEAR(lines[0].points[0].distanceTo(lines[0].points[1]), 5.0, 1e-6);
    }
}

TEST_F(RoofSlabHeightLineTest, ComponentsFromTheTwentiethOnDrawWithTheLastComponentPosition) {
    // 25 layers of the sloped slab: in plan each layer's edges lie apart, so every body's
    // linework is there to count.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(props->familyComponent(QelDbDispPropsSlabPlan::kParts, i)->setIsVisible(true), Korv::eOk);
        ASSERT_EQ(props->familyComponent(QelDbDispPropsSlabPlan::kHatches, i + 1)->setIsVisible(false), Korv::eOk);
    }
    ASSERT_EQ(props->belowCutPlaneComponent()->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(props->aboveCutPlaneComponent()->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(props->firstHeightLineProps()->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(props->secondHeightLineProps()->setIsVisible(false), Korv::eOk);
    const KvDbObjectId id = sloped(0.0, 25);
    testkit::RecordingStream stream;
    EXPECT_TRUE(drawOnce(id, stream));
    const size_t one = with(stream, "line", props->familyComponent(QelDbDispPropsSlabPlan::kParts, 18)).size();
    const size_t last = with(stream, "line", props->familyComponent(QelDbDispPropsSlabPlan::kParts, 19)).size();
    ASSERT_GT(one, 0u);
    EXPECT_GE(last, 6 * one) << "layers 19 to 24 all draw with position 19";
}

// The bottom outline of the part above the cut plane, for the flat slab from z 2.00 (bottom) to
// 2.30: the cut plane c below the bottom leaves the whole slab above it, so the bottom face's four
// edges (5 + 4 + 5 + 4 = 18) are its outline, unless both ends of an edge lie on the cut plane,
// where the cut contour draws them: a plane at the bottom (c = 0) or a hair of 1.5e-6 under it
// counts as on it; 1e-5 under it does not.
TEST_F(RoofSlabPlanRepTest, TheBottomOutlineLeavesOutTheEdgesOnTheCutPlaneAndAHairBesideIt) {
    const KvDbObjectId id = slab(true);
    ASSERT_EQ(edge(2)->setIsVisible(true), Korv::eOk);
    props->setOverrideConfigCutPlane(true);
    const struct {
        const char* name;
        double below;
        size_t lines;
        double length;
    } cases[] = {{"on the bottom", 0.0, 0, 0.0}, {"a hair under it", 1.5e-6, 0, 0.0}, {"1e-5 under it", 1e-5, 4, 18.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        props->setCutPlaneHeight(-c.below);
        testkit::RecordingStream stream;
        (void)drawOnce(id, stream);
        const auto outline = with(stream, "line", edge(2));
        EXPECT_EQ(outline.size(), c.lines);
        double total = 0.0;
        for (const auto& l : outline) {
            total += l.points[0].distanceTo(l.points[1]);
            EXPECT_NEAR(l.points[0].z, 2.0, 1e-9);
        }
        EXPECT_NEAR(total, c.length, 1e-6);
    }
}
