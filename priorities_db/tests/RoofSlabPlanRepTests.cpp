// The roof slab in plan: the marker of an invalid slab, the cut contour and hatch at the cut
// plane, the parts below and above it, the hatching switch, and the defaults of new properties.
#include <cmath>
#include <memory>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDispComp.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/RecordingStream.h"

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
        ASSERT_EQ(props->familyComponent(QelDbDispPropsSlabPlan::kHatches, 1)->setIsVisible(false),
                  Korv::eOk);
    }
    QelDispCompEnt* edge(int role) { return props->familyComponent(QelDbDispPropsSlabPlan::kEdges, role); }
    // A flat roof slab over (0,0)..(5,4), 0.30 thick, at z = 2.00 (empty outline: invalid).
    KvDbObjectId slab(bool valid) {
        auto* s = new QelDbRoofSlab;
        if (valid) {
            KvArray<KvGePoint2d> p;
            for (const auto& q : {KvGePoint2d(0, 0), KvGePoint2d(5, 0), KvGePoint2d(5, 4), KvGePoint2d(0, 4)})
                p.append(q);
            QelGeProfile outline;
            EXPECT_EQ(outline.appendRing(QelGeRing(p)), Korv::eOk);
            EXPECT_EQ(s->setOutline(outline), Korv::eOk);
            EXPECT_EQ(s->setThickness(0.3), Korv::eOk);
        }
        EXPECT_EQ(s->setLocation(KvGePoint3d(0, 0, 2.0)), Korv::eOk);
        return add(s);
    }
    bool drawOnce(KvDbObjectId id, testkit::RecordingStream& stream) {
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
    static std::vector<testkit::RecordedPrimitive> with(const testkit::RecordingStream& s,
                                                        const std::string& kind, const QelDispComp* c) {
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
