// Model representations that draw the host's bodies minus what objects of higher priority take.
#include <memory>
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
// A world-draw stream that keeps the volume of each body it is given.
struct VolumeKvGi : QelStreamKvGi {
    std::vector<double> volumes;
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap*) override {
        volumes.push_back(body.volume());
    }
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
