#pragma once
// Fixture of the dormer and dormer-manager tests: a hip roof as master roof, dormers made through
// the manager with the real managers, the wall manager's calls recorded (WallManagerRecorder.h)
// and the record reset between tests.
#include <cmath>

#include "RoofTestUtil.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "WallManagerRecorder.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelUnit.h"

struct DormerFixture : RoofTest {
    JnDbDormerManager& manager = JnDbDormerManager::instance();
    JnDbDormerRoofManager& roofs = JnDbDormerRoofManager::instance();
    RecordingWallManager& walls = RecordingWallManager::current();
    JnDbDormerWindowAssemblyManager& windows = JnDbDormerWindowAssemblyManager::instance();
    KvDbObjectId roofId;

    void SetUp() override {
        RoofTest::SetUp();
        resetDoubles();
        metreUnits();
        roofId = addRoof(0.0);
    }
    /// The working drawing in metres.
    void metreUnits() {
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setLinearUnit(QelUnit::kMeter), Korv::eOk);
        setup->close();
    }
    void TearDown() override {
        resetDoubles();
        manager.resetGripStretchedEntities();
        ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextNone);
        RoofTest::TearDown();
    }
    void resetDoubles() {
        walls.script.reset();
        walls.failAfterApplying = false;
    }
    void resetCalls() { walls.script.calls.clear(); }
    /// A hipped 10 x 6 roof at the plate height, 30 degrees, 0.2 thick, its outline from `at`.
    KvDbObjectId addRoof(double plate, const KvGePoint3d& at = KvGePoint3d::kOrigin) {
        auto* roof = new QelDbRoof;
        const QelRoofEdge sloped{std::atan(1.0) * 2 / 3, false};
        EXPECT_EQ(roof->set({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {sloped, sloped, sloped, sloped}, plate), Korv::eOk);
        EXPECT_EQ(roof->setLocation(at), Korv::eOk);
        return add(roof);
    }
    /// The height of such a roof's top surface above its plate at plan distance `d` from an eave.
    static double surfaceHeight(double d) {
        const double slope = std::atan(1.0) * 2 / 3;
        return d * std::tan(slope) + 0.2 / std::cos(slope);
    }
    /// The record of a gable dormer on the roof: base (3, 0.5)-(5, 0.5), height 1.2, width 1.5,
    /// walls and a window.
    // Records are filled in place: a copy keeps its own width (the record's copy rule).
    void fillGable(JnDbDormerData& data) const {
        data.setMasterRoofId(roofId);
        data.setShape(ZevaDbDormer::kGable);
        // The plan points picked; the dormer calculation places them on the roof.
        data.setFirstPoint(KvGePoint2d(3.0, 0.5));
        data.setSecondPoint(KvGePoint2d(5.0, 0.5));
        data.setInsertionHeight(0.5); // a new dormer's default: its base line lies 0.5 above the eave
        data.setLength(2.0);          // the dormer calculation's answer for these points
        data.setWallsDirection(KvGeVector2d(0, 1));
        data.setWidth(1.5);
        data.setHeight(1.2);
        // A roof of 30 degrees on both sides and at the front, its eaves 0.3 above the base (a
        // gable's eaves lie at its front elevation), low enough to stay under the roof's top.
        JnDbDormerRoofData roof = data.roofData();
        roof.setSide1stAngle(std::atan(1.0) * 2 / 3);
        roof.setFront1stAngle(std::atan(1.0) * 2 / 3);
        roof.setFrontElevation(0.3);
        data.setRoofData(roof);
        data.setCreateWindows(true);
    }
    /// Creates, files and finalises a dormer from the record; closed.
    KvDbObjectId makeDormer(JnDbDormerData& data) {
        ZevaDbDormer* dormer = nullptr;
        EXPECT_EQ(manager.createEntity(data, dormer), Korv::eOk);
        if (dormer == nullptr) return KvDbObjectId();
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, dormer), Korv::eOk);
        ms->close();
        EXPECT_EQ(manager.finalizeEntity(data, dormer), Korv::eOk);
        dormer->close();
        return id;
    }
    KvDbObjectId makeGable() {
        JnDbDormerData data;
        fillGable(data);
        return makeDormer(data);
    }
    /// A new working drawing in metres with the master roof and a gable dormer on it.
    KvDbObjectId gableInNewDrawing() {
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        metreUnits();
        roofId = addRoof(0.0);
        return makeGable();
    }
    /// The record of a filed dormer, as the manager reads it.
    void read(ZevaDbDormer* dormer, JnDbDormerData& data) {
        const ZevaDbDormer* d = dormer;
        EXPECT_EQ(manager.getEntityData(d, data, nullptr), Korv::eOk);
    }
};
