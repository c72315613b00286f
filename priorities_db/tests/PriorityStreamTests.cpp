// The priority model stream a model representation draws through: when it is put in front of the
// host stream, what it carries over and hands on, and how it is taken away again.
#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbMembers.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "kvdb/KvDbEntities.h"
#include <memory>
#include "testkit/RecordingStream.h"
#include "qelprofile/QelGeRing.h"
#include "kvdb/KvDbObject.h"
#include <algorithm>

struct PriorityStreamTest : PrioritiesTest {
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(ZevaDbRelManager::attach(db.get()), Korv::eOk);
        ASSERT_TRUE(queryIfPriorities()->isCutting());
    }
};

TEST_F(PriorityStreamTest, OnlyStreamsThatDrawForTheViewAreWrappedWhileCutting) {
    testkit::RecordingStream plain;
    EXPECT_EQ(wrapPriorityStream(nullptr, false), nullptr);
    EXPECT_EQ(wrapPriorityStream(&plain, true), &plain) << "nothing cuts what it draws";

    QelStreamIntersect intersect;
    QelStreamOSnapCache snaps;
    QelStreamKvGi special;
    special.setSpecialPurpose(true);
    for (QelStreamKorv* never : {static_cast<QelStreamKorv*>(&intersect), static_cast<QelStreamKorv*>(&snaps),
                                 static_cast<QelStreamKorv*>(&special)})
        EXPECT_EQ(wrapPriorityStream(never, false), never) << never->isA()->name();

    queryIfPriorities()->pushCutting(false);
    EXPECT_EQ(wrapPriorityStream(&plain, false), &plain) << "cutting pushed off";
    queryIfPriorities()->popCutting();

    QelStreamKorv* wrapper = wrapPriorityStream(&plain, false);
    ASSERT_NE(wrapper, &plain);
    EXPECT_NE(dynamic_cast<ZevaDbStreamPriorityModel*>(wrapper), nullptr);
    EXPECT_TRUE(dynamic_cast<ZevaDbStreamPriorityModel*>(wrapper)->cuttingBody().isNull());
    EXPECT_EQ(unwrapPriorityStream(wrapper), &plain);
    EXPECT_EQ(unwrapPriorityStream(&plain), &plain) << "a plain stream is no wrapper: nothing deleted";
    EXPECT_EQ(unwrapPriorityStream(nullptr), nullptr);
}

TEST_F(PriorityStreamTest, AWrapperHandsEachPrimitiveOnOnceAndCarriesTheStreamsState) {
    testkit::RecordingStream recording;
    QelDbWall wall;
    recording.pushObject(&wall);
    KvGeMatrix3d shift;
    shift.setToTranslation(KvGeVector3d(0, 0, 5));
    recording.pushTransform(shift);
    QelStreamKorv* wrapper = wrapPriorityStream(&recording, false);
    ASSERT_NE(wrapper, &recording);
    EXPECT_EQ(wrapper->currentObject(), &wall);
    EXPECT_TRUE(wrapper->currentTransform().isEqualTo(shift));
    EXPECT_TRUE(recording.primitives.empty()) << "the set-up reaches the given stream no second time";

    KvArray<KvGePoint3d> points;
    points.append(KvGePoint3d(0, 0, 0));
    points.append(KvGePoint3d(1, 0, 0));
    points.append(KvGePoint3d(1, 1, 0));
    wrapper->streamWcs(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0));
    wrapper->streamWcsCircle(KvGePoint3d(0, 0, 0), 1.0, KvGeVector3d(0, 0, 1));
    wrapper->streamPolyline(points, false);
    EXPECT_EQ(recording.primitives.size(), 4u) << "a line, a circle and the polyline's two segments";
    EXPECT_EQ(unwrapPriorityStream(wrapper), &recording);

    // A world-draw stream gets the world-draw wrapper with its traits.
    QelStreamKvGi worldDraw;
    worldDraw.setTraitsColor(3);
    int context = 0;
    worldDraw.setWorldDraw(&context);
    QelStreamKorv* kvgi = wrapPriorityStream(&worldDraw, false);
    auto* kvgiWrapper = dynamic_cast<ZevaDbStreamPriorityModelKvGi*>(kvgi);
    ASSERT_NE(kvgiWrapper, nullptr);
    EXPECT_EQ(kvgiWrapper->traitsColor(), 3);
    EXPECT_EQ(kvgiWrapper->worldDraw(), &context);
    EXPECT_FALSE(kvgiWrapper->isSpecialPurpose());
    EXPECT_EQ(unwrapPriorityStream(kvgi), &worldDraw);
}

TEST_F(PriorityStreamTest, AForwardingStreamKeepsItsStateToItselfWhileOffAndAnswersFromTheWrappedOneWhileOn) {
    testkit::RecordingStream recording;
    {
        ZevaDbStreamForward forward(&recording);
        EXPECT_EQ(forward.wrappedStream(), &recording);
        forward.setForwarding(false);
        forward.streamWcs(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        forward.stream(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        forward.streamWcsArc(KvGePoint3d(0, 0, 0), 1.0, KvGeVector3d(0, 0, 1), KvGePoint3d(1, 0, 0),
                             KvGePoint3d(0, 1, 0));
        EXPECT_TRUE(recording.primitives.empty()) << "no output while off";
        forward.pushColor(3);
        EXPECT_EQ(forward.currentColor(), 3);
        EXPECT_EQ(recording.currentColor(), 256) << "a push while off stays on the wrapper";
        EXPECT_TRUE(forward.beginDisplayComponent(nullptr, KvDbObjectId(), 0));
        forward.endDisplayComponent(nullptr, KvDbObjectId());

        forward.setForwarding(true);
        EXPECT_EQ(forward.currentColor(), 256) << "queries answer from the wrapped stream";
        forward.pushColor(5);
        EXPECT_EQ(recording.currentColor(), 5);
        KvGeMatrix3d shift;
        shift.setToTranslation(KvGeVector3d(0, 0, 2));
        forward.pushTransform(shift);
        forward.stream(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        ASSERT_EQ(recording.primitives.size(), 1u) << "a local line arrives once, in world coordinates";
        EXPECT_TRUE(recording.primitives[0].points[1].isEqualTo(KvGePoint3d(1, 0, 2)));
        EXPECT_EQ(recording.primitives[0].color, 5);
        forward.popTransform();
        forward.popColor();
        forward.setForwarding(false);
        forward.popColor();
        EXPECT_EQ(forward.stackDepth(), 0);
    }
    EXPECT_EQ(recording.stackDepth(), 0) << "the wrapped stream is left as it was, and outlives the wrapper";

    ZevaDbStreamForward alone(nullptr);
    alone.pushColor(2);
    EXPECT_EQ(alone.currentColor(), 2) << "without a wrapped stream the own state answers";
    alone.streamWcs(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    alone.popColor();
}

// The representation key, the draw state, the plan switch, the labels, the display configuration and the
// materials reach the wrapped stream while forwarding and stay on the wrapper while off.
TEST_F(PriorityStreamTest, KeyDrawStatePlanSwitchLabelsConfigurationAndMaterialsAreForwardedWhileOn) {
    const QelDbDispRepConfig configuration;
    const KvDbObjectId material = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "forwarding" : "not forwarding");
        testkit::RecordingStream recording;
        ZevaDbStreamForward forward(&recording);
        forward.setForwarding(on);
        forward.pushDispRepKey(42);
        forward.pushDrawState(0);
        forward.setPlanDrawing(true);
        forward.streamObjectLabel(L"Mansard", 0);
        forward.pushDisplayConfiguration(&configuration);
        forward.pushMaterial(material);
        EXPECT_EQ(recording.currentDispRepKey(), on ? 42 : -1);
        EXPECT_EQ(recording.currentDrawState(), on ? 0 : -1);
        EXPECT_EQ(recording.isPlanDrawing(), on);
        EXPECT_EQ(recording.objectLabel(), on ? L"Mansard" : L"");
        EXPECT_EQ(recording.currentDisplayConfiguration(), on ? &configuration : nullptr);
        EXPECT_EQ(recording.currentMaterial(), on ? material : KvDbObjectId());
        // the wrapper's own state answers while off, the wrapped stream's while on
        EXPECT_EQ(forward.currentDispRepKey(), 42);
        EXPECT_EQ(forward.currentDrawState(), 0);
        EXPECT_TRUE(forward.isPlanDrawing());
        EXPECT_EQ(forward.currentDisplayConfiguration(), &configuration);
        EXPECT_EQ(forward.currentMaterial(), material);
        KvGeVector3d view;
        EXPECT_FALSE(forward.configurationViewDirection(view));
        forward.popMaterials(1);
        forward.popDisplayConfiguration();
        forward.popDispRepKey();
        forward.popDrawState();
        EXPECT_EQ(forward.stackDepth(), 0);
        EXPECT_EQ(recording.stackDepth(), 0);
    }
    QelStreamExtent extents;
    ZevaDbStreamForward onExtents(&extents);
    KvGeVector3d view;
    EXPECT_TRUE(onExtents.configurationViewDirection(view)) << "the wrapped extents stream answers";
}

TEST(ForwardingStreamClip, ClipBoundariesReachTheWrappedStreamOrStayOnTheWorldDrawStream) {
    KvGiClipBoundary square;
    square.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    testkit::RecordingStream recording;
    {
        ZevaDbStreamForward forward(&recording);
        forward.pushClipBoundary(&square);
        EXPECT_EQ(recording.clipStack().depth(), 1);
        forward.streamWcs(KvGePoint3d(-1, 0.5, 0), KvGePoint3d(2, 0.5, 0));
        ASSERT_EQ(recording.primitives.size(), 1u);
        EXPECT_EQ(recording.primitives[0].clipDepth, 1);
        EXPECT_TRUE(recording.primitives[0].points[0].isEqualTo(KvGePoint3d(0, 0.5, 0)));
        EXPECT_TRUE(recording.primitives[0].points[1].isEqualTo(KvGePoint3d(1, 0.5, 0)));
        forward.popClipBoundary();
        EXPECT_EQ(recording.clipStack().depth(), 0);
        forward.streamWcs(KvGePoint3d(-1, 0.5, 0), KvGePoint3d(2, 0.5, 0));
        ASSERT_EQ(recording.primitives.size(), 2u);
        EXPECT_TRUE(recording.primitives[1].points[0].isEqualTo(KvGePoint3d(-1, 0.5, 0))) << "popped: whole";

        forward.setForwarding(false);
        forward.pushClipBoundary(&square);
        EXPECT_EQ(recording.clipStack().depth(), 0) << "while off the boundary stays on the wrapper";
        forward.popClipBoundary();
    }
    EXPECT_EQ(recording.clipPushes(), 1);

    // The world-draw kind keeps its boundaries itself, as its interface does, and passes none on.
    QelStreamKvGi worldDraw;
    ZevaDbStreamPriorityModelKvGi kvgi(&worldDraw, false);
    kvgi.pushClipBoundary(&square);
    kvgi.pushClipBoundary(nullptr);
    EXPECT_EQ(kvgi.clipStack().depth(), 1);
    EXPECT_EQ(worldDraw.clipStack().depth(), 0);
    kvgi.popClipBoundary();
    kvgi.popClipBoundary();
    EXPECT_TRUE(kvgi.clipStack().empty()) << "a pop of none does nothing";
}

namespace {
Volumod::Body unitBox(double x0, double x1) {
    return Volumod::Body::box(Volumod::Point3d(x0, 0, 0), Volumod::Vector3d(x1 - x0, 1, 1));
}
} // namespace

TEST_F(PriorityStreamTest, BodiesLoseTheCuttingBodyAndWhatTheSectionPlanesTakeOnBothModelStreams) {
    const KvGePlane half(KvGePoint3d(0, 0, 0.5), KvGeVector3d(0, 0, 1));
    const struct {
        const char* what;
        double cutterFrom, cutterTo;
        bool section, forwarding;
        int failSections;
        double volume;
    } cases[] = {{"cut by the cutter", 0.5, 1.5, false, true, 0, 0.5},
                 {"and sectioned", 0.5, 1.5, true, true, 0, 0.25},
                 {"inside the cutter", -1.0, 2.0, false, true, 0, 0.0},
                 {"inside the cutter, forwarding off", -1.0, 2.0, false, false, 0, 0.0},
                 {"a failing section leaves the cut body", 0.5, 1.5, true, true, 1, 0.5},
                 {"nothing cuts it", 0.0, 0.0, false, true, 0, 1.0}};
    for (bool worldDraw : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (worldDraw ? " (world draw)" : ""));
            testkit::RecordingStream recording;
            QelStreamKvGi kvgi;
            std::unique_ptr<QelStreamKorv> stream;
            JnStreamPriority* priority = nullptr;
            if (worldDraw) {
                auto* s = new ZevaDbStreamPriorityModelKvGi(&kvgi, true);
                if (c.section) s->setSectionPlanes({half});
                priority = s;
                stream.reset(s);
            } else {
                auto* s = new ZevaDbStreamPriorityModel(&recording);
                if (c.section) s->setSectionPlanes({half});
                priority = s;
                stream.reset(s);
            }
            if (c.cutterTo > c.cutterFrom) priority->setCuttingBody(unitBox(c.cutterFrom, c.cutterTo));
            dynamic_cast<JnStreamForward*>(stream.get())->setForwarding(c.forwarding);
            const double epsBefore = Volumod::gEpsAbs;
            Volumod::testing::failNextSections(c.failSections);
            const Volumod::Body body = unitBox(0, 1);
            if (worldDraw) {
                // The world-draw stand-in draws nothing: collect what reaches it.
                QelStreamCollectBodies bodies;
                dynamic_cast<JnStreamForward*>(stream.get())->setWrapped(&bodies);
                stream->stream(body, nullptr);
                // An empty body draws nothing in the host.
                ASSERT_EQ(bodies.bodies().size(), c.volume > 0.0 ? 1u : 0u);
                if (c.volume > 0.0) {
                    EXPECT_NEAR(bodies.bodies()[0].volume(), c.volume, 1e-9);
                }
            } else {
                stream->stream(body, nullptr);
                const auto drawn = recording.ofKind("body");
                ASSERT_EQ(drawn.size(), c.volume > 0.0 ? 1u : 0u);
                if (c.volume > 0.0) {
                    EXPECT_NEAR(drawn[0].volume, c.volume, 1e-9);
                }
            }
            EXPECT_EQ(Volumod::gEpsAbs, epsBefore);
            EXPECT_EQ(Volumod::testing::pendingBooleanFailures(), 0);
            Volumod::testing::failNextSections(0);
        }
    }
}

namespace {
QelGeProfile planSquare(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint2d> pts;
    for (const auto& p : {KvGePoint2d(x0, y0), KvGePoint2d(x1, y0), KvGePoint2d(x1, y1), KvGePoint2d(x0, y1)})
        pts.append(p);
    QelGeProfile profile;
    EXPECT_EQ(profile.appendRing(QelGeRing(pts)), Korv::eOk);
    return profile;
}
double planLength(const std::vector<testkit::RecordedPrimitive>& lines) {
    double total = 0.0;
    for (const auto& l : lines) total += l.points[0].distanceTo(l.points[1]);
    return total;
}
} // namespace

TEST_F(PriorityStreamTest, APlanStreamDropsLineworkInsideItsProfileAndDrawsTheOutlineOnceForLinesAlongIt) {
    testkit::RecordingStream recording;
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), 0.2, 2.0), Korv::eOk);
    const KvDbObjectId id = add(wall);
    KvDbObjectPointer<QelDbWall> object(id, KvDb::kForRead);
    recording.pushObject(object.object());
    QelStreamKorv* plan = createPriorityPlanStream(&recording, planSquare(0, 0, 10, 10));
    ASSERT_NE(plan, &recording);
    EXPECT_EQ(plan->currentObject(), object.object()) << "drawn in the wrapped stream's context";

    plan->streamWcs(KvGePoint3d(-5, 5, 0), KvGePoint3d(15, 5, 0));
    auto lines = recording.ofKind("line");
    ASSERT_EQ(lines.size(), 2u) << "the inside piece is missing";
    EXPECT_TRUE(lines[0].points[0].isEqualTo(KvGePoint3d(-5, 5, 0)) &&
                lines[0].points[1].isEqualTo(KvGePoint3d(0, 5, 0)));
    EXPECT_TRUE(lines[1].points[0].isEqualTo(KvGePoint3d(10, 5, 0)) &&
                lines[1].points[1].isEqualTo(KvGePoint3d(15, 5, 0)));

    // Two lines along the boundary in colours 1 and 3: nothing now, the outline once at the pop.
    plan->pushObject(object.object());
    plan->pushColor(1);
    plan->streamWcs(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0));
    plan->popColor();
    plan->pushColor(3);
    plan->streamWcs(KvGePoint3d(10, 10, 0), KvGePoint3d(4, 10, 0));
    plan->popColor();
    EXPECT_EQ(recording.ofKind("line").size(), 2u);
    plan->popObject();
    lines = recording.ofKind("line");
    lines.erase(lines.begin(), lines.begin() + 2);
    EXPECT_NEAR(planLength(lines), 40.0, 1e-9) << "the four edges of the outline";
    for (const auto& l : lines) EXPECT_EQ(l.color, 3) << "the properties of the last boundary line";
    plan->streamWcs(KvGePoint3d(2, 2, 0), KvGePoint3d(3, 3, 0)); // inside: nothing
    EXPECT_EQ(endPriorityPlanStream(plan), &recording);
    EXPECT_EQ(recording.ofKind("line").size(), 2u + lines.size()) << "the outline is drawn once";
    recording.popObject();
    EXPECT_EQ(recording.stackDepth(), 0) << "what the plan stream took over is popped";
}

TEST_F(PriorityStreamTest, PlanArcsAreCutIntoArcsAndHatchesToTheProfileWhichStandsInWhereTheyMiss) {
    testkit::RecordingStream recording;
    QelStreamKorv* plan = createPriorityPlanStream(&recording, planSquare(0, 0, 10, 10));
    plan->streamWcsArc(KvGePoint3d(0, 5, 0), 2.0, KvGeVector3d(0, 0, 1), KvGePoint3d(2, 5, 0), KvGePoint3d(-2, 5, 0));
    const auto arcs = recording.ofKind("arc");
    ASSERT_EQ(arcs.size(), 1u) << "the outside half, as an arc";
    EXPECT_TRUE(arcs[0].points[1].isEqualTo(KvGePoint3d(0, 7, 0))) << arcs[0].points[1].x << "," << arcs[0].points[1].y;
    EXPECT_TRUE(arcs[0].points[2].isEqualTo(KvGePoint3d(-2, 5, 0)));
    EXPECT_NEAR(arcs[0].radius, 2.0, 1e-12);
    EXPECT_TRUE(recording.ofKind("line").empty()) << "never chords";

    plan->streamHatch(planSquare(20, 20, 25, 25), L"SOLID", 1.0, 0.0, 0.0);
    plan->streamHatch(planSquare(5, 5, 15, 15), L"SOLID", 1.0, 0.0, 0.0);
    const auto hatches = recording.ofKind("hatch");
    ASSERT_EQ(hatches.size(), 2u);
    KvGePoint3d lo(1e9, 1e9, 0), hi(-1e9, -1e9, 0);
    for (const auto& p : hatches[0].points) {
        lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), 0);
        hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), 0);
    }
    EXPECT_TRUE(lo.isEqualTo(KvGePoint3d(0, 0, 0)) && hi.isEqualTo(KvGePoint3d(10, 10, 0))) << "the clip square";
    for (const auto& p : hatches[1].points) EXPECT_TRUE(p.x >= 5 - 1e-9 && p.x <= 10 + 1e-9 && p.y <= 10 + 1e-9);
    EXPECT_EQ(endPriorityPlanStream(plan), &recording);

    // An empty profile passes everything; extents get lines transformed and unclipped.
    plan = createPriorityPlanStream(&recording, QelGeProfile());
    plan->streamWcs(KvGePoint3d(-5, 5, 0), KvGePoint3d(15, 5, 0));
    EXPECT_EQ(recording.ofKind("line").size(), 1u);
    EXPECT_EQ(endPriorityPlanStream(plan), &recording);
    QelStreamExtent extent;
    extent.pushTransform(KvGeMatrix3d::translation(KvGeVector3d(100, 0, 0)));
    plan = createPriorityPlanStream(&extent, planSquare(0, 0, 10, 10));
    plan->streamWcs(KvGePoint3d(-5, 5, 0), KvGePoint3d(15, 5, 0));
    EXPECT_EQ(endPriorityPlanStream(plan), &extent);
    extent.popTransform();
    EXPECT_NEAR(extent.minPoint().x, 95.0, 1e-9);
    EXPECT_NEAR(extent.maxPoint().x, 115.0, 1e-9);

    EXPECT_EQ(createPriorityPlanStream(nullptr, QelGeProfile()), nullptr);
    EXPECT_EQ(endPriorityPlanStream(nullptr), nullptr);
    QelStreamIntersect intersect;
    EXPECT_EQ(createPriorityPlanStream(&intersect, planSquare(0, 0, 1, 1)), &intersect);
    EXPECT_EQ(endPriorityPlanStream(&recording), &recording);
    ZevaDbStreamPriorityPlan lone;
    EXPECT_EQ(lone.saveProps(nullptr), Korv::eNothingThere);
    EXPECT_EQ(lone.pushProps(nullptr), Korv::eNothingThere);
}

TEST_F(PriorityStreamTest, AMembersProjectionBecomesItsPositiveRingsUnitedThenItsNegativeOnes) {
    QelGeProfile projection = planSquare(0, 0, 4, 4);
    projection.appendRings(planSquare(2, 2, 6, 6));
    QelGeProfile hole = planSquare(1, 1, 2, 2);
    hole.reverse();
    projection.appendRings(hole);
    ZevaDbDispRepMemberPlan::normalizeProjection(projection);
    ASSERT_EQ(projection.numRings(), 2);
    EXPECT_NEAR(projection.ringAt(0)->area(), 28.0, 1e-9) << "one united ring";
    EXPECT_NEAR(projection.ringAt(1)->area(), -1.0, 1e-9) << "then the negative";
}

// New member plan properties show every component's hatch and the four whole-member lines, take
// the component lines from the material and cut at the configuration's cut plane; properties
// that only get the defaults back take the cut plane too.
TEST_F(PriorityStreamTest, NewMemberPlanPropertiesShowTheComponentHatchesAndCutAtTheConfigurationsPlane) {
    ZevaDbDispRepMemberPlan rep;
    std::unique_ptr<QelDbDispProps> created(rep.createNewDispProps());
    const auto* props = QelsDbDispPropsMemberPlan::cast(created.get());
    ASSERT_NE(props, nullptr);
    int pairs = 0;
    for (; props->componentHatch(pairs) != nullptr; ++pairs) {
        EXPECT_TRUE(props->componentHatch(pairs)->isVisible()) << pairs;
        EXPECT_TRUE(props->componentEnt(pairs)->isByMaterial()) << pairs;
    }
    EXPECT_EQ(pairs, QelsDbDispPropsMemberPlan::kMaxMemberComponents);
    for (int k = 0; k < QelsDbDispPropsMemberPlan::kMemberLines; ++k)
        EXPECT_TRUE(props->memberLine(k)->isVisible()) << k;
    EXPECT_TRUE(props->usesConfigCutPlane());
    const QelsDbDispPropsMemberPlan host;
    EXPECT_FALSE(host.componentHatch(0)->isVisible()) << "the host's own stay hidden";
    EXPECT_FALSE(host.usesConfigCutPlane());

    QelsDbDispPropsMemberPlan existing;
    ASSERT_EQ(existing.setCutPlaneElevation(0.4), Korv::eOk);
    ASSERT_EQ(rep.setOverriddenDispPropsDefaults(&existing), Korv::eOk);
    EXPECT_TRUE(existing.usesConfigCutPlane());
    EXPECT_FALSE(existing.componentHatch(0)->isVisible()) << "only new properties show the hatches";
    EXPECT_EQ(rep.setOverriddenDispPropsDefaults(nullptr), Korv::eBadInput);
    QelDbDispProps plain;
    EXPECT_EQ(rep.setOverriddenDispPropsDefaults(&plain), Korv::eOk) << "other properties get the host's";
}

TEST_F(PriorityStreamTest, AMemberInPlanIsDrawnThroughItsOutlineOnceAndWithoutHatchWhileTheDrawingHidesHatching) {
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 3), QelsDbMember::kColumn), Korv::eOk);
    ASSERT_EQ(column->setSection(0.3, 0.3), Korv::eOk);
    const KvDbObjectId id = add(column);
    ZevaDbDispRepMemberPlan rep;
    QelsDbDispPropsMemberPlan props;
    ASSERT_EQ(props.appendComponent(new QelDispCompEnt(L"Outline", 256)), Korv::eOk);
    ASSERT_EQ(props.appendComponent(new QelDispCompHatch(L"Hatch", 256)), Korv::eOk);
    for (int i = 0; props.componentHatch(i) != nullptr; ++i)
        ASSERT_EQ(props.componentHatch(i)->setIsVisible(true), Korv::eOk);
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hatching hidden" : "hatching shown");
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
        setup->setHideRoofPlanHatching(hide);
        setup->close();
        // Notes, at each line drawn, how many per-component hatches the properties in use show.
        struct HatchCountingStream : testkit::RecordingStream {
            const QelDispRepTData* data = nullptr;
            std::vector<int> shownHatches;
            void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override {
                int shown = 0;
                if (const auto* p = QelsDbDispPropsMemberPlan::cast(data->dispProps()))
                    for (int i = 0; p->componentHatch(i) != nullptr; ++i) shown += p->componentHatch(i)->isVisible();
                shownHatches.push_back(shown);
                testkit::RecordingStream::streamWcs(start, end);
            }
        } recording;
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        recording.data = data.get();
        KvDbObjectPointer<QelsDbMember> member(id, KvDb::kForRead);
        data->setEntity(member.object());
        data->setStream(&recording);
        data->setDispProps(&props);
        recording.pushObject(member.object());
        static_cast<const QelDbDispRep&>(rep).draw(&recording, data.get());
        recording.popObject();
        EXPECT_EQ(data->stream(), &recording);
        EXPECT_EQ(data->dispProps(), &props);
        EXPECT_NEAR(planLength(recording.ofKind("line")), 1.2, 1e-6) << "the outline once";
        EXPECT_EQ(recording.ofKind("hatch").size(), hide ? 0u : 1u);
        ASSERT_FALSE(recording.shownHatches.empty());
        for (int shown : recording.shownHatches)
            EXPECT_EQ(shown, hide ? 0 : QelsDbDispPropsMemberPlan::kMaxMemberComponents) << "per-component hatches";
        EXPECT_TRUE(props.componentAt(1)->isVisible());
        EXPECT_TRUE(props.componentHatch(0)->isVisible()) << "the host's properties are left as they were";
        EXPECT_EQ(recording.stackDepth(), 0);
    }
}

namespace {

// Takes the lines handed on, as given.
struct PlanLineCollector : QelStreamKorv {
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> lines;
    void streamWcs(const KvGePoint3d& a, const KvGePoint3d& b) override { lines.push_back({a, b}); }
    using QelStreamKorv::streamWcs;
};

struct PlanPiece {
    KvGePoint2d a, b;
};

// A line clipped the plain way: the crossings with every edge sorted in by insertion (a point
// within 1e-6 of the parameter of one taken before dropped), each piece located by the profile
// at its middle and, when not inside, tested against every edge for lying on it.
std::vector<PlanPiece> plainClip(const QelGeProfile& clip, const KvGePoint2d& a, const KvGePoint2d& b, bool& along) {
    const KvGeVector2d dir = b - a;
    const double length2 = dir.dotProduct(dir);
    std::vector<KvGePoint2d> points;
    const QelGeSegment2d line(a, b);
    for (int r = clip.numRings() - 1; r >= 0; --r)
        for (int i = clip.ringAt(r)->numSegments() - 1; i >= 0; --i) {
            KvGePoint2d p, q;
            const int n = line.intersectWith(*clip.ringAt(r)->segmentAt(i), p, q);
            if (n >= 1) points.push_back(p);
            if (n >= 2) points.push_back(q);
        }
    points.push_back(a);
    points.push_back(b);
    std::vector<std::pair<double, KvGePoint2d>> sorted;
    for (auto p = points.rbegin(); p != points.rend(); ++p) {
        const double t = (*p - a).dotProduct(dir) / length2;
        auto at = sorted.begin();
        bool dropped = false;
        for (; at != sorted.end(); ++at) {
            if (std::fabs(at->first - t) <= 1e-6) {
                dropped = true;
                break;
            }
            if (at->first > t + 1e-6) break;
        }
        if (!dropped) sorted.insert(at, {t, *p});
    }
    KvGeTol fine;
    fine.setEqualPoint(1e-6);
    fine.setEqualVector(1e-6);
    std::vector<PlanPiece> out;
    along = false;
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const KvGePoint2d& p = sorted[i].second;
        const KvGePoint2d& q = sorted[i + 1].second;
        if (clip.pointLocation(KvGePoint2d(0.5 * (p.x + q.x), 0.5 * (p.y + q.y))) == QelGeProfile::kInside) continue;
        bool onEdge = false;
        for (int r = 0; r < clip.numRings() && !onEdge; ++r)
            for (int k = 0; k < clip.ringAt(r)->numSegments() && !onEdge; ++k) {
                const QelGeSegment2d* e = clip.ringAt(r)->segmentAt(k);
                const KvGePoint2d s = e->startPoint(), t = e->endPoint();
                onEdge = (s.isEqualTo(p) && t.isEqualTo(q)) || (s.isEqualTo(q) && t.isEqualTo(p)) ||
                         (e->isLine() && e->isOn(p, fine) && e->isOn(q, fine));
            }
        if (onEdge) along = true;
        else out.push_back({p, q});
    }
    return out;
}

QelGeRing planRing(std::initializer_list<KvGePoint2d> points, std::initializer_list<double> bulges = {}) {
    KvArray<KvGePoint2d> p;
    for (const KvGePoint2d& q : points) p.append(q);
    if (bulges.size() == 0) return QelGeRing(p);
    KvArray<double> b;
    for (double v : bulges) b.append(v);
    return QelGeRing(p, b);
}

// A comb of k teeth of alternating widths (0.5 and 1, gaps of 1) on a base of height 0.5.
QelGeProfile planComb(int k) {
    KvArray<KvGePoint2d> pts;
    double x = 0.0;
    pts.append(KvGePoint2d(x, 0));
    for (int i = 0; i < k; ++i) {
        const double width = i % 2 == 0 ? 0.5 : 1.0;
        pts.append(KvGePoint2d(x, 2));
        pts.append(KvGePoint2d(x + width, 2));
        pts.append(KvGePoint2d(x + width, 0.5));
        x += width + 1.0;
        pts.append(KvGePoint2d(x, 0.5));
    }
    pts.append(KvGePoint2d(x, 0));
    QelGeProfile profile;
    EXPECT_EQ(profile.appendRing(QelGeRing(pts)), Korv::eOk);
    return profile;
}

} // namespace

// The plan stream's clipping against the plain clipping on a table of profiles (combs, a square
// with a hole, two overlapping squares, a ring with arcs, a star) and lines through them:
// across teeth, along edges, through corners, from and to the boundary, either way round, and
// slanting ones at random positions. The lines handed on and whether a piece ran along the
// boundary are to be the same to the last bit.
TEST_F(PriorityStreamTest, APlanStreamClipsLinesAsThePlainClippingDoes) {
    std::vector<std::pair<const char*, QelGeProfile>> profiles;
    profiles.emplace_back("comb of 1", planComb(1));
    profiles.emplace_back("comb of 16", planComb(16));
    {
        QelGeProfile holed;
        EXPECT_EQ(holed.appendRing(planRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}})), Korv::eOk);
        EXPECT_EQ(holed.appendRing(planRing({{3, 3}, {3, 7}, {7, 7}, {7, 3}})), Korv::eOk);
        profiles.emplace_back("square with a hole", holed);
        QelGeProfile twice;
        EXPECT_EQ(twice.appendRing(planRing({{0, 0}, {6, 0}, {6, 6}, {0, 6}})), Korv::eOk);
        EXPECT_EQ(twice.appendRing(planRing({{3, 3}, {9, 3}, {9, 9}, {3, 9}})), Korv::eOk);
        profiles.emplace_back("two overlapping squares", twice);
        QelGeProfile arcs;
        EXPECT_EQ(arcs.appendRing(planRing({{0, 0}, {8, 0}, {8, 4}, {0, 4}}, {0, 0.6, 0, -0.4})), Korv::eOk);
        profiles.emplace_back("a ring with arcs", arcs);
        KvArray<KvGePoint2d> star;
        for (int i = 0; i < 14; ++i) {
            const double r = i % 2 == 0 ? 5.0 : 2.0, angle = 2.0 * M_PI * i / 14.0 + 0.1;
            star.append(KvGePoint2d(5 + r * std::cos(angle), 5 + r * std::sin(angle)));
        }
        QelGeProfile starred;
        EXPECT_EQ(starred.appendRing(QelGeRing(star)), Korv::eOk);
        profiles.emplace_back("a star", starred);
    }
    std::vector<std::pair<KvGePoint2d, KvGePoint2d>> lines = {
        {{-1, 1}, {33, 1}},   {{33, 1}, {-1, 1}},        {{-1, 0.5}, {33, 0.5}},   {{-1, 2}, {33, 2}},
        {{-1, 0}, {33, 0}},   {{0, -1}, {0, 11}},        {{1, -1}, {1, 11}},       {{-2, -2}, {12, 12}},
        {{0, 0}, {10, 10}},   {{3, 3}, {7, 3}},          {{3, 5}, {12, 5}},        {{-1, 3}, {11, 3}},
        {{-1, 6}, {11, 6}},   {{4, -1}, {4, 12}},        {{0, 2}, {8, 2}},         {{-1, 4.6}, {9, 4.6}},
        {{2, 2}, {2.5, 2.5}}, {{-1, 0.25}, {1.5, 0.25}}, {{5, 5}, {5, 5.0000001}},
    };
    uint64_t state = 5;
    const auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < 40; ++i)
        lines.push_back({{-2 + 14 * next(), -2 + 14 * next()}, {-2 + 14 * next(), -2 + 14 * next()}});
    int drawn = 0, alongSeen = 0;
    for (const auto& [name, profile] : profiles) {
        for (const auto& [a, b] : lines) {
            SCOPED_TRACE(std::string(name) + ", line " + std::to_string(a.x) + "," + std::to_string(a.y) + " to " +
                         std::to_string(b.x) + "," + std::to_string(b.y));
            bool along = false;
            const std::vector<PlanPiece> plain = plainClip(profile, a, b, along);
            PlanLineCollector collector;
            QelStreamKorv* stream = createPriorityPlanStream(&collector, profile);
            auto* plan = dynamic_cast<ZevaDbStreamPriorityPlan*>(stream);
            ASSERT_NE(plan, nullptr);
            plan->streamWcs(KvGePoint3d(a.x, a.y, 0), KvGePoint3d(b.x, b.y, 0));
            EXPECT_EQ(plan->savedProps().isSet, along);
            const auto lines = collector.lines;
            (void)endPriorityPlanStream(stream);
            ASSERT_EQ(lines.size(), plain.size());
            for (size_t i = 0; i < plain.size(); ++i) {
                EXPECT_EQ(lines[i].first.x, plain[i].a.x);
                EXPECT_EQ(lines[i].first.y, plain[i].a.y);
                EXPECT_EQ(lines[i].second.x, plain[i].b.x);
                EXPECT_EQ(lines[i].second.y, plain[i].b.y);
            }
            drawn += static_cast<int>(plain.size());
            alongSeen += along;
        }
    }
    EXPECT_GT(drawn, 300);
    EXPECT_GT(alongSeen, 5);
}
