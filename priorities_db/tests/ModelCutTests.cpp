// Model representations that draw the host's bodies minus what objects of higher priority take.
#include <memory>
#include <stdexcept>
#include <vector>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaPrioritiesDb/JnDbPriorityBodyMgr.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/RecordingStream.h"

struct ModelCutTest : PrioritiesTest {
    KvDbObjectId slabId, columnId;
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
        auto* s = new QelDbSlab;
        KvArray<KvGePoint2d> pts;
        for (const auto& p : {KvGePoint2d(0, 0), KvGePoint2d(5, 0), KvGePoint2d(5, 4), KvGePoint2d(0, 4)})
            pts.append(p);
        QelGeProfile outline;
        ASSERT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
        ASSERT_EQ(s->setOutline(outline), Korv::eOk);
        ASSERT_EQ(s->setThickness(0.2), Korv::eOk);
        ASSERT_EQ(s->setStyleId(style(QelDbSlabStyle::desc(), L"Decke")), Korv::eOk);
        slabId = add(s);
        auto* c = new QelDbMassElem;
        ASSERT_EQ(c->setBox(0.3, 0.3, 3.0), Korv::eOk);
        ASSERT_EQ(c->setLocation(KvGePoint3d(2.0, 2.0, -1.0)), Korv::eOk);
        ASSERT_EQ(c->setStyleId(style(QelDbMassElemStyle::desc(), L"Stuetze")), Korv::eOk);
        columnId = add(c);
        ASSERT_EQ(ZevaDbRelManager::setObjPriority(slabId, 500), Korv::eOk);
        ASSERT_EQ(ZevaDbRelManager::setObjPriority(columnId, 80), Korv::eOk);
        ZevaDbRelManager* rel = ZevaDbRelManager::get(db.get(), KvDb::kForRead);
        ASSERT_NE(rel, nullptr);
        rel->processMessages(false);
        rel->close();
    }
    void TearDown() override {
        JnDbPriorityBodyMgr::instance().setCuttingBodyCache(false, true);
        PrioritiesTest::TearDown();
    }
    KvDbObjectId style(KvRxClass* cls, const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), cls, name, id), Korv::eOk);
        return id;
    }
};

TEST_F(ModelCutTest, ASlabIsDrawnWithoutTheColumnThroughItAndUncutWithoutAWrapper) {
    for (bool cutting : {true, false}) {
        SCOPED_TRACE(cutting ? "cutting" : "cutting off");
        if (!cutting) queryIfPriorities()->pushCutting(false);
        ZevaDbDispRepSlabModel rep;
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        QelDbSlab* slab = nullptr;
        ASSERT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForRead), Korv::eOk);
        testkit::RecordingStream recording;
        data->setEntity(slab);
        data->setStream(&recording);
        recording.pushObject(slab); // as the host does around an object's drawing
        static_cast<const QelDbDispRep&>(rep).draw(&recording, data.get());
        recording.popObject();
        slab->close();
        if (!cutting) queryIfPriorities()->popCutting();
        EXPECT_EQ(data->stream(), &recording) << "the transient data has its stream back";
        EXPECT_EQ(recording.stackDepth(), 0);
        const auto bodies = recording.ofKind("body");
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_NEAR(bodies[0].volume, cutting ? 4.0 - 0.3 * 0.3 * 0.2 : 4.0, 1e-6);
    }
}

namespace {
// A stream whose body output fails, as a host stream that runs out of resources.
struct ThrowingBodyStream : testkit::RecordingStream {
    void streamWcs(const Volumod::Body&, QelStreamColorToPropsMap*) override { throw std::runtime_error("full"); }
    using testkit::RecordingStream::streamWcs;
};
} // namespace

TEST_F(ModelCutTest, AFailingHostDrawingStillGivesTheTransientDataItsStreamBack) {
    ZevaDbDispRepSlabModel rep;
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    KvDbObjectPointer<QelDbSlab> slab(slabId, KvDb::kForRead);
    ThrowingBodyStream failing;
    data->setEntity(slab.object());
    data->setStream(&failing);
    failing.pushObject(slab.object());
    EXPECT_THROW(static_cast<const QelDbDispRep&>(rep).draw(&failing, data.get()), std::runtime_error);
    failing.popObject();
    EXPECT_EQ(data->stream(), &failing) << "the wrapper is gone, the caller's stream back";
}

namespace {
// A world-draw stream that keeps the volume of each body it is given.
struct VolumeKvGi : QelStreamKvGi {
    std::vector<double> volumes;
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap*) override { volumes.push_back(body.volume()); }
    using QelStreamKvGi::streamWcs;
};
} // namespace

TEST_F(ModelCutTest, ADormerWallIsSectionedByItsRoofsPlanesThroughAWorldDrawWrapperThatGoesAgain) {
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(10, 0, 0), KvGePoint3d(14, 0, 0), 0.3, 3.0), Korv::eOk);
    const KvDbObjectId wallId = add(w);
    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roofService);
    roofService.wallCuttingPlanes[wallId] = {KvGePlane(KvGePoint3d(0, 0, 2), KvGeVector3d(0, 0, 1))};

    ZevaDbDispRepWallModel rep;
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
    VolumeKvGi kvgi;
    data->setEntity(wall);
    data->setStream(&kvgi);
    kvgi.pushObject(wall);
    static_cast<const QelDbDispRep&>(rep).draw(&kvgi, data.get());
    kvgi.popObject();
    wall->close();
    EXPECT_EQ(data->stream(), &kvgi) << "the wrapper is gone";
    ASSERT_EQ(kvgi.volumes.size(), 1u);
    EXPECT_NEAR(kvgi.volumes[0], 4.0 * 0.3 * 2.0, 1e-6);
    EXPECT_EQ(kvgi.stackDepth(), 0);
}

namespace {
// Keeps, at each line the host draws, which hatch components of the drawing's properties show.
struct HatchWatchStream : testkit::RecordingStream {
    const QelDispRepTData* data = nullptr;
    std::vector<std::vector<bool>> shown;
    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override {
        std::vector<bool> now;
        if (const auto* props = QelDbDispPropsSlabPlan::cast(data->dispProps()))
            for (int i = 0; i <= QelDbDispPropsSlabPlan::kMaxFamilyIndex; ++i)
                now.push_back(props->familyComponent(QelDbDispPropsSlabPlan::kHatches, i)->isVisible());
        shown.push_back(now);
        testkit::RecordingStream::streamWcs(start, end);
    }
    using testkit::RecordingStream::streamWcs;
};
} // namespace

TEST_F(ModelCutTest, TheSlabPlanHidesHatches1To20ForTheCallOnlyWhileTheDrawingHidesPlanHatching) {
    ZevaDbDispRepSlabPlan rep;
    std::unique_ptr<QelDbDispProps> created(rep.createNewDispProps());
    auto* own = QelDbDispPropsSlabPlan::cast(created.get());
    ASSERT_NE(own, nullptr);
    (void)own->familyComponent(QelDbDispPropsSlabPlan::kHatches, 0)->setIsVisible(true);
    for (int i = 1; i <= QelDbDispPropsSlabPlan::kMaxFamilyIndex; ++i)
        (void)own->familyComponent(QelDbDispPropsSlabPlan::kHatches, i)->setIsVisible(true);
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "switch on" : "switch off");
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
        setup->setHideRoofPlanHatching(hide);
        setup->close();
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        QelDbSlab* slab = nullptr;
        ASSERT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForRead), Korv::eOk);
        HatchWatchStream watch;
        watch.data = data.get();
        data->setEntity(slab);
        data->setStream(&watch);
        data->setDispProps(own);
        watch.pushObject(slab);
        static_cast<const QelDbDispRep&>(rep).draw(&watch, data.get());
        watch.popObject();
        slab->close();
        EXPECT_EQ(data->dispProps(), own) << "the host's properties are back";
        EXPECT_EQ(data->stream(), &watch);
        ASSERT_FALSE(watch.shown.empty()) << "the outline is drawn";
        ASSERT_EQ(watch.shown[0].size(), 21u);
        EXPECT_TRUE(watch.shown[0][0]) << "hatch 0 keeps its visibility";
        for (int i = 1; i <= 20; ++i) EXPECT_EQ(watch.shown[0][i], !hide) << "hatch " << i;
        for (int i = 0; i <= 20; ++i)
            EXPECT_TRUE(own->familyComponent(QelDbDispPropsSlabPlan::kHatches, i)->isVisible())
                << "the shared properties are untouched";
    }
}

TEST_F(ModelCutTest, NewSlabPlanPropertiesShowTheFirstPartAndEdgeAndTakeTheCutPlaneComponentsByMaterial) {
    ZevaDbDispRepSlabPlan rep;
    std::unique_ptr<QelDbDispProps> created(rep.createNewDispProps());
    auto* props = QelDbDispPropsSlabPlan::cast(created.get());
    ASSERT_NE(props, nullptr);
    using Plan = QelDbDispPropsSlabPlan;
    const QelDispCompEnt* hatch0 = props->familyComponent(Plan::kHatches, 0);
    EXPECT_FALSE(hatch0->isVisible());
    EXPECT_TRUE(hatch0->isByMaterial());
    for (int i = 1; i <= Plan::kMaxFamilyIndex; ++i)
        EXPECT_FALSE(props->familyComponent(Plan::kHatches, i)->isVisible());
    EXPECT_TRUE(props->aboveCutPlaneComponent()->isByMaterial());
    EXPECT_TRUE(props->belowCutPlaneComponent()->isByMaterial());
    EXPECT_FALSE(props->overheadComponent()->isVisible());
    EXPECT_FALSE(props->boundaryComponent()->isVisible());
    EXPECT_TRUE(props->familyComponent(Plan::kParts, 0)->isVisible());
    EXPECT_TRUE(props->familyComponent(Plan::kEdges, 0)->isVisible());
}

// New wall plan properties have no hatch at cleanups and the outline over cuts; properties that
// only get the representation's defaults back keep both switches as they are. Both draw the cut
// edges.
TEST_F(ModelCutTest, NewWallPlanPropertiesTurnTheTwoSwitchesWhichDefaultsGivenLaterLeaveAlone) {
    ZevaDbDispRepWallPlan rep;
    std::unique_ptr<QelDbDispProps> created(rep.createNewDispProps());
    const auto* props = QelDbDispPropsWallPlan::cast(created.get());
    ASSERT_NE(props, nullptr);
    EXPECT_FALSE(props->hatchAtCleanups());
    EXPECT_TRUE(props->outlineOverCuts());
    EXPECT_TRUE(props->drawsCutEdges());
    EXPECT_FALSE(QelDbDispPropsWallPlan().drawsCutEdges()) << "the host's own are off";

    QelDbDispPropsWallPlan existing;
    ASSERT_EQ(existing.setHatchAtCleanups(true), Korv::eOk);
    ASSERT_EQ(existing.setOutlineOverCuts(false), Korv::eOk);
    ASSERT_EQ(rep.setOverriddenDispPropsDefaults(&existing), Korv::eOk);
    EXPECT_TRUE(existing.hatchAtCleanups());
    EXPECT_FALSE(existing.outlineOverCuts());
    EXPECT_TRUE(existing.drawsCutEdges());
    EXPECT_EQ(rep.setOverriddenDispPropsDefaults(nullptr), Korv::eBadInput);
}
