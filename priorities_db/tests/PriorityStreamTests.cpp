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
