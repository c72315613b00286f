// The priority model stream a model representation draws through: when it is put in front of the
// host stream, what it carries over and hands on, and how it is taken away again.
#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "qelarch/QelDbWall.h"
#include "testkit/RecordingStream.h"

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
