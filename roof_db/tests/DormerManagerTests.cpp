// The dormer manager: creating and finalising dormers with their elements, writing records group
// by group, rebuilding, reading dormers back, the preview objects and the grip-stretch list.
#include "DormerFixture.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "kvcore/KvEdCommandStack.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbQueries.h"
#include "qelbase/QelDict.h"

namespace {

using DormerManagerTest = DormerFixture;
using D = JnDbDormerData;

// The dormer open for write while the test runs.
struct OpenDormer {
    ZevaDbDormer* d = nullptr;
    OpenDormer(const KvDbObjectId& id, KvDb::OpenMode mode = KvDb::kForWrite) {
        EXPECT_EQ(ZevaDbDormer::open(d, id, mode), Korv::eOk);
    }
    ~OpenDormer() {
        if (d) d->close();
    }
};

bool isLive(const KvDbObjectId& id) { return !id.isNull() && !id.isErased(); }

} // namespace

TEST_F(DormerManagerTest, CreatingAndFinalisingBuildsRoofWallsAndWindow) {
    JnDbDormerData data;
    fillGable(data);
    const KvDbObjectId id = makeDormer(data);
    OpenDormer o(id, KvDb::kForRead);
    ASSERT_NE(o.d, nullptr);
    EXPECT_EQ(o.d->masterRoofId(), roofId);
    EXPECT_DOUBLE_EQ(o.d->length(), 2.0);
    // The depth the roof works out: where the eaves, 0.3 above the base line, reach the master
    // roof's top surface up the 30-degree face.
    EXPECT_NEAR(o.d->width(), 0.619615, 1e-6);
    EXPECT_DOUBLE_EQ(o.d->height(), 1.2);
    // The gable's eaves lie at its front elevation.
    EXPECT_DOUBLE_EQ(o.d->roofSideElevation(), 0.3);
    EXPECT_FALSE(o.d->isClockWise());
    EXPECT_TRUE(isLive(o.d->roofId()));
    ASSERT_EQ(o.d->wallIds().length(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(isLive(o.d->wallIds()[i]));
    ASSERT_EQ(o.d->windowIds().length(), 1);
    EXPECT_TRUE(isLive(o.d->windowIds()[0]));
    EXPECT_EQ(data.dormerId(), id);
    QelDbMassElem* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, o.d->roofId(), KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(QzDbDefinesManager::isComplexRoof(roof, true, false, false)) << "marked as a dormer roof";
    roof->close();
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);
    // The window stands in the dormer's front wall, anchored there.
    QelDbWindow* window = nullptr;
    ASSERT_EQ(kvdbOpenObject(window, o.d->windowIds()[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(window->wallId(), o.d->wallIds()[0]);
    window->close();
    EXPECT_EQ(JnDbDormerWindowAssemblyManager::instance().ownerObject(), nullptr);

    // On the roof's south face at the insertion height, and anchored there.
    const KvGePoint3d start = o.d->startPoint();
    EXPECT_TRUE(start.isEqualTo(KvGePoint3d(3.0, (0.5 - surfaceHeight(0.0)) / std::tan(std::atan(1.0) * 2 / 3), 0.5),
                                KvGeTol(1e-9, 1e-9)))
        << start.x << " " << start.y << " " << start.z;
    EXPECT_DOUBLE_EQ(o.d->insertionHeight(), 0.5);
    EXPECT_DOUBLE_EQ(data.masterRoofElevation(), 0.0);
    ZevaDbAnchorDormerToRoof* anchor = nullptr;
    ASSERT_EQ(ZevaDbAnchorDormerToRoof::open(anchor, o.d->anchorId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(anchor->referenceId(), roofId);
    const ZevaDormerAnchorState& placed = anchor->state();
    EXPECT_GE(placed.faceIndex, 0);
    EXPECT_TRUE((placed.anchorPoint + placed.offset).isEqualTo(start, KvGeTol(1e-9, 1e-9)));
    EXPECT_TRUE(placed.edgeDirection.isParallelTo(KvGeVector3d::kXAxis));
    EXPECT_NEAR(placed.slopeDirection.y, 1.0, 1e-9) << "up the south face";
    anchor->close();
}

TEST_F(DormerManagerTest, ADormerOnACompositeRoofIsAnchoredToTheFaceUnderIt) {
    JnDbDormerData data;
    fillGable(data);
    const KvDbObjectId composite = addCompositeRoof();
    data.setMasterRoofId(composite);
    // Across the left face, which rises from its eave at x = 0 (z = 1) to the ridge at x = 3.
    data.setFirstPoint(KvGePoint2d(1.0, 3.0));
    data.setSecondPoint(KvGePoint2d(1.0, 5.0));
    data.setInsertionHeight(1.5);
    data.setWallsDirection(KvGeVector2d(1, 0));
    const KvDbObjectId id = makeDormer(data);
    ASSERT_FALSE(id.isNull());
    OpenDormer o(id, KvDb::kForRead);
    ZevaDbAnchorDormerToComplexRoof* anchor = nullptr;
    ASSERT_EQ(ZevaDbAnchorDormerToComplexRoof::open(anchor, o.d->anchorId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(anchor->referenceId(), composite);
    const ZevaDormerAnchorState& placed = anchor->state();
    EXPECT_GE(placed.faceIndex, 0);
    EXPECT_TRUE(placed.anchorPoint.isEqualTo(KvGePoint3d(0, 5, 1), KvGeTol(1e-9, 1e-9))) << "the eave's middle";
    EXPECT_TRUE(placed.slopeDirection.isEqualTo(KvGeVector3d::kXAxis, KvGeTol(1e-9, 1e-9)));
    const KvGePoint3d start = o.d->startPoint();
    EXPECT_TRUE((placed.anchorPoint + placed.offset).isEqualTo(start, KvGeTol(1e-9, 1e-9)));
    EXPECT_NEAR(start.z, compositeTopAt(start.x), 1e-9) << "on the face";
    EXPECT_NEAR(start.z, 1.5, 1e-9) << "at the insertion height above the element";
    anchor->close();
}

TEST_F(DormerManagerTest, AMasterRoofOfAnotherClassOrNoDrawingLeavesNoDormer) {
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
    JnDbDormerData data;
    fillGable(data);
    data.setMasterRoofId(add(wall));
    ZevaDbDormer* dormer = nullptr;
    EXPECT_EQ(manager.createEntity(data, dormer), Korv::eBadInput);
    EXPECT_EQ(dormer, nullptr);
    EXPECT_FALSE(manager.updateDormerElements(dormer, data));
    EXPECT_EQ(JnDbCompRoofManager::instance().applyToEntity(1, 19, nullptr), Korv::eBadInput);
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(manager.createEntity(data, dormer), Korv::eNoDrawing);
    EXPECT_EQ(dormer, nullptr);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());

    // A base line beside the roof cannot be placed on it: the calculation's status, no dormer.
    JnDbDormerData beside;
    fillGable(beside);
    beside.setFirstPoint(KvGePoint2d(20.0, 20.0));
    beside.setSecondPoint(KvGePoint2d(22.0, 20.0));
    EXPECT_NE(manager.createEntity(beside, dormer), Korv::eOk);
    EXPECT_EQ(dormer, nullptr);
}

TEST_F(DormerManagerTest, ApplyChecksItsDormerAndAnEmptyMaskChangesNothing) {
    ZevaDbDormer* none = nullptr;
    JnDbDormerData data;
    EXPECT_EQ(manager.applyEntityData(none, data, false, false), Korv::eInvalidDrawing);
    const KvDbObjectId id = makeGable();
    {
        OpenDormer o(id, KvDb::kForRead);
        EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eNeedsWriteOpen);
    }
    OpenDormer o(id);
    resetCalls();
    data.setLength(7.0);
    data.resetModifiedFlag();
    EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eOk);
    EXPECT_DOUBLE_EQ(o.d->length(), 2.0);
    EXPECT_TRUE(walls.script.calls.empty());
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);
}

TEST_F(DormerManagerTest, TheLengthAloneChangesOnlyTheLengthAndTheFrontWallSwitchReappliesTheWalls) {
    const KvDbObjectId id = makeGable();
    OpenDormer o(id);
    JnDbDormerData data;
    read(o.d, data);
    resetCalls();
    // The roof is not rebuilt: its body keeps the old length's volume.
    const auto roofVolume = [&] {
        QelDbMassElem* roof = nullptr;
        EXPECT_EQ(kvdbOpenObject(roof, o.d->roofId(), KvDb::kForRead), Korv::eOk);
        Volumod::Body body;
        if (roof != nullptr) {
            (void)roof->bodyWorld(body);
            roof->close();
        }
        return body.volume();
    };
    const double before = roofVolume();
    EXPECT_GT(before, 0.0);
    data.setLength(2.5);
    EXPECT_EQ(data.state(), D::kLengthMod);
    EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eOk);
    EXPECT_DOUBLE_EQ(o.d->length(), 2.5);
    EXPECT_DOUBLE_EQ(o.d->height(), 1.2);
    EXPECT_EQ(walls.script.count("applyEntityData"), 0);
    EXPECT_DOUBLE_EQ(roofVolume(), before);

    data.setFrontWallIsDifferent(true);
    EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eOk);
    EXPECT_TRUE(o.d->frontWallIsDifferent());
    EXPECT_EQ(walls.script.count("applyEntityData"), 1);
    // At a length the gable no longer fits on the roof the walls cannot follow, and the caller
    // is told.
    data.setLength(3.5);
    data.setFrontWallIsDifferent(false);
    EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eBadInput);
    EXPECT_EQ(walls.script.count("applyEntityData"), 2);
}

TEST_F(DormerManagerTest, AnApplyRestoresTheContextItFound) {
    const KvDbObjectId id = makeGable();
    OpenDormer o(id);
    JnDbDormerData data;
    read(o.d, data);
    for (ZevaDbDormer::DormerContext found : {ZevaDbDormer::kContextNone, ZevaDbDormer::kContextRegenerating}) {
        ZevaDbDormer::setDormerContext(found);
        data.setLength(3.0 + found);
        EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eOk);
        EXPECT_EQ(ZevaDbDormer::dormerContext(), found);
    }
}

TEST_F(DormerManagerTest, BaseLinePointsChooseStartAndTurningSenseByTheWallsDirection) {
    struct Case {
        KvGeVector2d walls;
        KvGePoint3d start;
        double dx;
        bool clockwise;
    };
    // The master roof's south face passes through height 3 along y = 0 (1 m from its eave), so
    // that its anchor keeps the dormer where the points put it.
    roofId = addRoof(0.0, KvGePoint3d(-3, -1, 3.0 - surfaceHeight(1.0)));
    for (const Case& c : {Case{{0, 1}, {0, 0, 3}, 1.0, false}, Case{{0, -1}, {2, 0, 3}, -1.0, true}}) {
        const KvDbObjectId id = makeGable();
        OpenDormer o(id);
        JnDbDormerData data;
        read(o.d, data);
        data.setWallsDirection(c.walls);
        data.setFirstPointTransf(KvGePoint3d(0, 0, 3));
        data.setSecondPointTransf(KvGePoint3d(2, 0, 3));
        EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eOk);
        const KvGePoint3d s = o.d->startPoint();
        EXPECT_NEAR(s.x, c.start.x, 1e-9);
        EXPECT_NEAR(s.y, c.start.y, 1e-9);
        EXPECT_NEAR(s.z, c.start.z, 1e-9);
        EXPECT_NEAR(o.d->direction().x, c.dx, 1e-9);
        EXPECT_NEAR(data.directionX().x, c.dx, 1e-9);
        EXPECT_EQ(o.d->isClockWise(), c.clockwise);
        EXPECT_DOUBLE_EQ(o.d->length(), 2.0);
        EXPECT_EQ(data.state(), D::kDirectionXMod) << "the record's direction was written";
    }
}

TEST_F(DormerManagerTest, ANewInsertionHeightPlacesTheSecondPointAlsoWhenTheFirstCannotBe) {
    const KvDbObjectId id = makeGable();
    OpenDormer o(id);
    JnDbDormerData data;
    read(o.d, data);
    // The first point beside the roof finds no surface; the second lies in the south face.
    data.setFirstPointTransf(KvGePoint3d(20, 20, 0));
    data.setSecondPointTransf(KvGePoint3d(5, 1, surfaceHeight(1.0)));
    data.resetModifiedFlag();
    data.setInsertionHeight(0.6);
    EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eOk);
    EXPECT_TRUE(data.firstPointTransf().isEqualTo(KvGePoint3d(20, 20, 0)));
    const KvGePoint3d second = data.secondPointTransf();
    EXPECT_NEAR(second.z, data.masterRoofElevation() + 0.6, 1e-9);
    EXPECT_NEAR(second.x, 5.0, 1e-9);
}

// A new insertion height moves each base point down the fall line of the south face (30 degrees,
// 0.2 thick: its top runs at z = y tan 30 + 0.2 / cos 30 = 0.57735 y + 0.23094) to that height, and
// only when it reaches it. Height 0.6: y = (0.6 - 0.23094) / 0.57735 = 0.63923 for both points.
// Height 0.1 lies below the eaves' 0.23094: the walk stops at the eaves (5, 0, 0.23094), and the
// points stay (the second point once took the eaves point, which tilted the base line).
TEST_F(DormerManagerTest, ANewInsertionHeightMovesEachPointOnlyWhereTheRoofReachesIt) {
    const struct {
        double height;
        bool moved;
    } cases[] = {{0.6, true}, {0.1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const KvDbObjectId id = makeGable();
        OpenDormer o(id);
        JnDbDormerData data;
        read(o.d, data);
        const KvGePoint3d first = data.firstPointTransf(), second = data.secondPointTransf();
        data.resetModifiedFlag();
        data.setInsertionHeight(c.height);
        EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eOk);
        const KvGePoint3d movedFirst(3.0, 0.63923, 0.6), movedSecond(5.0, 0.63923, 0.6);
        EXPECT_TRUE(data.firstPointTransf().isEqualTo(c.moved ? movedFirst : first, KvGeTol(1e-5, 1e-5)));
        EXPECT_TRUE(data.secondPointTransf().isEqualTo(c.moved ? movedSecond : second, KvGeTol(1e-5, 1e-5)))
            << data.secondPointTransf().x << " " << data.secondPointTransf().y << " " << data.secondPointTransf().z;
    }
}

TEST_F(DormerManagerTest, ARebuildThatFindsOnlyTheHeightChangedDoesNothing) {
    const KvDbObjectId id = makeGable();
    OpenDormer o(id);
    JnDbDormerData data;
    read(o.d, data);
    data.setHeight(2.0);
    data.roofData().setSideElevation(o.d->roofSideElevation()); // the height alone differs
    data.recreateOnApply = true;
    ZevaDbDormer* same = o.d;
    EXPECT_EQ(manager.applyEntityData(same, data, false, false), Korv::eOk);
    EXPECT_EQ(same, o.d);
    EXPECT_DOUBLE_EQ(o.d->height(), 1.2);
    EXPECT_FALSE(data.recreateOnApply);
}

TEST_F(DormerManagerTest, ARebuildMakesTheNewDormerBeforeTheOldOneGoes) {
    const KvDbObjectId id = makeGable();
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForWrite), Korv::eOk);
    JnDbDormerData data;
    read(d, data);
    data.setLength(3.0);
    data.recreateOnApply = true;

    // The new dormer cannot be finished (a roof without side slope cannot be built): it goes,
    // the old one stays, and so does the request.
    JnDbDormerRoofData roof = data.roofData();
    const double slope = roof.side1stAngle();
    roof.setSide1stAngle(0.0);
    data.setRoofData(roof);
    ZevaDbDormer* target = d;
    EXPECT_EQ(static_cast<int>(manager.applyEntityData(target, data, false, false)), 10000);
    EXPECT_EQ(target, d);
    EXPECT_FALSE(d->isErased());
    EXPECT_TRUE(data.recreateOnApply);

    roof.setSide1stAngle(slope);
    data.setRoofData(roof);
    EXPECT_EQ(manager.applyEntityData(target, data, false, false), Korv::eOk);
    ASSERT_NE(target, d);
    EXPECT_FALSE(data.recreateOnApply);
    EXPECT_TRUE(id.isErased());
    EXPECT_DOUBLE_EQ(target->length(), 3.0);
    EXPECT_EQ(target->masterRoofId(), roofId);
    target->close();
}

TEST_F(DormerManagerTest, ARebuildWhoseNewDormerCannotBeMadeKeepsTheOldOne) {
    const KvDbObjectId id = makeGable();
    OpenDormer o(id);
    JnDbDormerData data;
    read(o.d, data);
    data.setLength(3.0);
    data.recreateOnApply = true;
    data.setMasterRoofId(KvDbObjectId());
    ZevaDbDormer* target = o.d;
    EXPECT_NE(manager.applyEntityData(target, data, false, false), Korv::eOk);
    EXPECT_EQ(target, o.d);
    EXPECT_FALSE(id.isErased());
    EXPECT_TRUE(data.recreateOnApply);
}

TEST_F(DormerManagerTest, FinalizingAnswersTheFailedUpgrade) {
    JnDbDormerData data;
    fillGable(data);
    ZevaDbDormer* dormer = nullptr;
    ASSERT_EQ(manager.createEntity(data, dormer), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(ms->appendKvDbEntity(id, dormer), Korv::eOk);
    ms->close();
    // A second reader holds the dormer while its walls are made: it cannot take the element ids.
    ZevaDbDormer* reader = nullptr;
    walls.script.actions["applyEntityData"] = [&] {
        EXPECT_EQ(ZevaDbDormer::open(reader, id, KvDb::kForRead), Korv::eOk);
    };
    const Korv::ErrorStatus es = manager.finalizeEntity(data, dormer);
    EXPECT_NE(es, Korv::eOk);
    EXPECT_TRUE(dormer->roofId().isNull()) << "the ids were not stored";
    EXPECT_FALSE(data.roofData().roofId().isNull());
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);
    if (reader) reader->close();
    dormer->close();
}

TEST_F(DormerManagerTest, SwitchingWindowsOffErasesTheWindow) {
    const KvDbObjectId id = makeGable();
    OpenDormer o(id);
    const KvDbObjectId window = o.d->windowIds()[0];
    JnDbDormerData data;
    read(o.d, data);
    data.setCreateWindows(false);
    data.setWindowData(data.windowData());
    EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eOk);
    EXPECT_TRUE(window.isErased());
    EXPECT_TRUE(data.windowsId().isEmpty());
    EXPECT_TRUE(o.d->windowIds().isEmpty());
    EXPECT_FALSE(o.d->createWindow());
}

TEST_F(DormerManagerTest, ReadingADormerWhoseWindowWasErasedMarksItAndTakesTheStandardStyle) {
    const KvDbObjectId id = makeGable();
    OpenDormer o(id, KvDb::kForRead);
    ASSERT_EQ(QzDbEntityUtils::eraseObject(o.d->windowIds()[0], true), Korv::eOk);
    JnDbDormerData data;
    read(o.d, data);
    EXPECT_TRUE(data.wasModified());
    QelDict styles(L"QEL_WINDOW_STYLES", QelDbWindowStyle::desc(), QelDbWindowStyle::desc(), true, db.get());
    EXPECT_FALSE(data.windowData().styleId().isNull());
    EXPECT_EQ(data.windowData().styleId(), styles.standardEntryId());
    EXPECT_EQ(data.state(), 0u);
}

TEST_F(DormerManagerTest, AnErasedRoofIsMadeAgainWhenTheRecordAsksForIt) {
    const KvDbObjectId id = makeGable();
    OpenDormer o(id);
    const KvDbObjectId roof = o.d->roofId();
    ASSERT_EQ(QzDbEntityUtils::eraseObject(roof, true), Korv::eOk);
    JnDbDormerData data;
    read(o.d, data);
    EXPECT_TRUE(data.wasModified());
    data.setRecreateFlag(true);
    data.setRoofData(data.roofData());
    EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eOk);
    EXPECT_NE(o.d->roofId(), roof);
    EXPECT_TRUE(isLive(o.d->roofId()));
}

TEST_F(DormerManagerTest, ReadingDuringARegenerationLeavesWidthRoofAndWindowMarked) {
    const KvDbObjectId id = makeGable();
    OpenDormer o(id, KvDb::kForRead);
    JnDbDormerData data;
    ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextRegenerating);
    read(o.d, data);
    EXPECT_EQ(data.state(), 0x41800u);
    ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextNone);
    read(o.d, data);
    EXPECT_EQ(data.state(), 0u);
    EXPECT_EQ(data.wallsId(), o.d->wallIds());
    EXPECT_EQ(data.shape(), ZevaDbDormer::kGable);
    EXPECT_DOUBLE_EQ(data.length(), 2.0);
}

TEST_F(DormerManagerTest, ARegenerationWhoseCalculationFailsKeepsTheDormersWidth) {
    // The calculation works the width out; without the master roof it cannot, and the width
    // the regeneration writes back is the dormer's own.
    const KvDbObjectId id = makeGable();
    OpenDormer o(id);
    const double width = o.d->width();
    ASSERT_GT(width, 0.0);
    ASSERT_EQ(QzDbEntityUtils::eraseObject(roofId, true), Korv::eOk);
    JnDbDormerData data;
    ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextRegenerating);
    read(o.d, data);
    EXPECT_DOUBLE_EQ(data.width(), width);
    data.setState(D::kWidthMod);
    EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eOk);
    EXPECT_DOUBLE_EQ(o.d->width(), width);
}

TEST_F(DormerManagerTest, TheDormerDialogReadsTheWindowDefaultsForADormerWithoutWindow) {
    JnDbDormerData made;
    fillGable(made);
    made.setCreateWindows(false);
    const KvDbObjectId id = makeDormer(made);
    OpenDormer o(id, KvDb::kForRead);
    ASSERT_TRUE(o.d->windowIds().isEmpty());
    for (const wchar_t* command : {L"ZEVA_MODIFY", L"ZEVA_DORMER", L"zeva_modify", L"MOVE"}) {
        SCOPED_TRACE(kv::toUtf8(command));
        KvEdCommandStack::Scope running(command);
        JnDbDormerData data;
        read(o.d, data);
        const bool dialog = std::wstring(command).rfind(L"ZEVA_", 0) == 0;
        EXPECT_NEAR(data.windowData().parapetHeight(), dialog ? 0.885 : 0.2, 1e-9) << "else the record's default";
    }
}

TEST_F(DormerManagerTest, WindowDefaultsWithoutRegistryValues) {
    auto& imp = static_cast<JnDbDormerManagerImp&>(manager);
    JnDbDormerWindowAssemblyData w;
    EXPECT_TRUE(imp.initWindowDataFromReg(w));
    EXPECT_NEAR(w.parapetHeight(), 0.885, 1e-9);
    EXPECT_NEAR(w.length(), 1.01, 1e-9);
    EXPECT_NEAR(w.height(), 1.25, 1e-9);
    EXPECT_NEAR(w.rise(), 0.75, 1e-9);
    EXPECT_NEAR(w.frameDistance(), 0.125, 1e-9);
    QelDict styles(L"QEL_WINDOW_STYLES", QelDbWindowStyle::desc(), QelDbWindowStyle::desc(), true, db.get());
    EXPECT_EQ(w.styleId(), styles.standardEntryId()) << "the named style is not in the drawing";
    EXPECT_TRUE(w.endcapStyleId().isNull());
}

TEST_F(DormerManagerTest, GripStretchListKeepsOrderWithoutDoublesAndStylesNeedAName) {
    KvDbObjectId a = addRoof(1.0), b = addRoof(2.0);
    KvArray<KvDbObjectId> first, second, out;
    first.append(b);
    first.append(a);
    second.append(a);
    manager.addGripStretchedEntities(first);
    manager.addGripStretchedEntities(second);
    out.append(roofId);
    manager.getGripStretchedEntities(out);
    ASSERT_EQ(out.length(), 2);
    EXPECT_EQ(out[0], b);
    EXPECT_EQ(out[1], a);
    manager.resetGripStretchedEntities();
    manager.getGripStretchedEntities(out);
    EXPECT_TRUE(out.isEmpty());

    KvDbObjectId id, style;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWindowStyle::desc(), L"Gaube", style), Korv::eOk);
    EXPECT_TRUE(manager.getStyleIdFromName(QelDbWindowStyle::desc(), QelRmCString(L"Gaube"), id));
    EXPECT_EQ(id, style);
    EXPECT_FALSE(manager.getStyleIdFromName(QelDbWindowStyle::desc(), QelRmCString(L"GAUBE"), id));
    EXPECT_FALSE(manager.getStyleIdFromName(QelDbWindowStyle::desc(), QelRmCString(L""), id));
    EXPECT_FALSE(manager.getStyleIdFromName(QelDbWall::desc(), QelRmCString(L"Standard"), id));
}

TEST_F(DormerManagerTest, ThePreviewRemovesItsObjectsAndOnlyTheStylesItMade) {
    KvDbObjectId own;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWindowStyle::desc(), L"Taken from the drawing", own), Korv::eOk);
    // A gable dormer wants shape 10: a style of another shape gets a dormer copy when the record
    // sizes the window from the wall; a style that fits is used as it is, size adjusted or not.
    struct Case {
        int styleShape;
        bool adjustSize;
        bool copyMade;
    };
    for (const Case& c : {Case{0, false, false}, Case{10, true, false}, Case{0, true, true}}) {
        SCOPED_TRACE(c.styleShape * 10 + c.adjustSize);
        QelDbWindowStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, own, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(style->setShapeType(c.styleShape), Korv::eOk);
        style->close();
        JnDbDormerData data;
        fillGable(data);
        data.windowData().setStyleId(own);
        data.windowData().setAdjustSize(c.adjustSize);
        ZevaDbDormer* dormer = nullptr;
        KvArray<KvDbObject*> objects;
        double ridge = 0, edge = 0, width = 0;
        ASSERT_EQ(manager.generateEntities(data, dormer, objects, ridge, edge, width), Korv::eOk);
        // The roof works out the preview's depth, so the side walls stand behind the front wall.
        ASSERT_EQ(objects.length(), 5) << "roof, front wall, side walls, window";
        EXPECT_NE(QelDbWall::cast(objects[1]), nullptr);
        KvDbObjectIdArray ids;
        for (int i = 0; i < objects.length(); ++i) ids.append(objects[i]->objectId());
        const KvDbObjectId used = QelDbGeo::cast(objects[objects.length() - 1])->styleId();
        EXPECT_EQ(used != own, c.copyMade);
        const KvDbObjectId dormerId = dormer->objectId();
        CPaintDC dc(nullptr);
        CRect rect(0, 0, 100, 100);
        QelRmCString text;
        (void)manager.drawPlanPreview(data, dormer, objects, dc, rect, 0, text);
        for (int i = 0; i < ids.length(); ++i) EXPECT_TRUE(ids[i].isErased());
        EXPECT_TRUE(dormerId.isErased());
        EXPECT_EQ(used.isErased(), c.copyMade) << "only the copy the preview made goes";
        EXPECT_FALSE(own.isErased());
    }
}

TEST_F(DormerManagerTest, TheDescriptionIsTheDormersOwnAndSurvivesSaveAndUndo) {
    JnDbDormerData made;
    fillGable(made);
    made.setDescription(QelRmCString(L"South dormer"));
    ASSERT_FALSE(makeDormer(made).isNull());
    saveAndReopen("dormer-description.dwg");
    KvDbObjectIdArray dormers;
    ASSERT_EQ(qelbase::getAllObjectsOfClass(ZevaDbDormer::desc(), dormers), Korv::eOk);
    ASSERT_EQ(dormers.length(), 1);
    const KvDbObjectId id = dormers[0];
    db->setUndoRecording(true);
    {
        OpenDormer o(id, KvDb::kForRead);
        EXPECT_EQ(o.d->description(), L"South dormer");
        JnDbDormerData data;
        read(o.d, data);
        EXPECT_STREQ(data.description().GetString(), L"South dormer");
    }
    ASSERT_EQ(db->beginUndoGroup(L"TEST"), Korv::eOk);
    {
        OpenDormer o(id);
        JnDbDormerData data;
        read(o.d, data);
        data.resetModifiedFlag();
        data.setDescription(QelRmCString(L"Changed"));
        EXPECT_EQ(data.state(), D::kDescriptionMod);
        resetCalls();
        EXPECT_EQ(manager.applyEntityData(o.d, data, false, false), Korv::eOk);
        EXPECT_EQ(o.d->description(), L"Changed");
        EXPECT_DOUBLE_EQ(o.d->length(), 2.0) << "the description step alone";
        EXPECT_TRUE(walls.script.calls.empty());
    }
    ASSERT_EQ(db->endUndoGroup(), Korv::eOk);
    ASSERT_EQ(db->undo(), Korv::eOk);
    OpenDormer o(id, KvDb::kForRead);
    EXPECT_EQ(o.d->description(), L"South dormer");
}

TEST_F(DormerManagerTest, TheSummaryListsDescriptionLengthAndHeightAfterTheFrameworksEntries) {
    JnDbDormerData made;
    fillGable(made);
    made.setDescription(QelRmCString(L"North"));
    const KvDbObjectId id = makeDormer(made);
    OpenDormer o(id, KvDb::kForRead);
    QelDbGeo::SummaryInfo entries;
    o.d->summaryInfo(entries);
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0].first, L"Layer");
    EXPECT_EQ(entries[0].second, o.d->layer());
    EXPECT_EQ(entries[1], (std::pair<std::wstring, std::wstring>(L"Description", L"North")));
    EXPECT_EQ(entries[2].first, L"Length");
    EXPECT_EQ(entries[2].second, QelDbGeo::lengthText(2.0));
    EXPECT_EQ(entries[3].first, L"Height");
    EXPECT_EQ(entries[3].second, QelDbGeo::lengthText(1.2));
    EXPECT_NE(entries[2].second, entries[3].second);
}

TEST_F(DormerManagerTest, ThePreviewRemovesAnAssemblysMembersWithIt) {
    JnDbDormerData data;
    fillGable(data);
    data.windowData().setBuildingPart(JnDbDormerWindowAssemblyData::kWindowAssembly);
    ZevaDbDormer* dormer = nullptr;
    KvArray<KvDbObject*> objects;
    double ridge = 0, edge = 0, width = 0;
    ASSERT_EQ(manager.generateEntities(data, dormer, objects, ridge, edge, width), Korv::eOk);
    ASSERT_EQ(objects.length(), 5) << "roof, front wall, side walls, assembly";
    auto* assembly = QelDbWindowAssembly::cast(objects[4]);
    ASSERT_NE(assembly, nullptr);
    // A window standing in the assembly's one cell.
    ASSERT_EQ(assembly->upgradeOpen(), Korv::eOk);
    QelGridCell cell;
    cell.upper = KvGePoint2d(0.5, 0.5);
    ASSERT_EQ(assembly->setCells({cell}), Korv::eOk);
    auto* member = new QelDbWindow;
    KvDbObjectId memberId;
    {
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ms->appendKvDbEntity(memberId, member), Korv::eOk);
        ms->close();
    }
    ASSERT_EQ(qelarch::placeInCell(member, assembly, 0), Korv::eOk);
    member->close();
    ASSERT_EQ(assembly->cells()[0].infillId, memberId);
    const KvDbObjectId assemblyId = assembly->objectId();
    CPaintDC dc(nullptr);
    CRect rect(0, 0, 100, 100);
    QelRmCString text;
    (void)manager.drawPlanPreview(data, dormer, objects, dc, rect, 0, text);
    EXPECT_TRUE(assemblyId.isErased());
    EXPECT_TRUE(memberId.isErased()) << "the assembly's member goes with it";
}

namespace {
// The fixture's roof joined with a second roof over its east part, a little lower: the new
// composite roof, and the two old roofs in `oldIds`.
KvDbObjectId joinWithASecondRoof(DormerFixture& f, KvArray<KvDbObjectId>& oldIds) {
    const KvDbObjectId second = f.addRoof(-0.3, KvGePoint3d(6, 3, 0));
    JnDbCompRoofManager& compRoofs = JnDbCompRoofManager::instance();
    QelDbMassElem* element = nullptr;
    EXPECT_EQ(compRoofs.createEntity(element), QzDbFreeformData::eOk);
    const KvDbObjectId composite = f.add(element);
    EXPECT_EQ(kvdbOpenObject(element, composite, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(compRoofs.completeRoof(element, f.roofId, second), QzDbFreeformData::eOk);
    element->close();
    oldIds.append(f.roofId);
    oldIds.append(second);
    return composite;
}
} // namespace

TEST_F(DormerManagerTest, JoinedRoofsHandTheirDormerToTheCompositeRoofWhichRebuildsIt) {
    JnDbCompRoofManager& compRoofs = JnDbCompRoofManager::instance();
    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &roofService);
    {
        const KvDbObjectId id = makeGable();
        KvDbObjectId oldRoof;
        {
            OpenDormer o(id, KvDb::kForRead);
            oldRoof = o.d->roofId();
        }
        ASSERT_TRUE(isLive(oldRoof));
        KvArray<KvDbObjectId> oldIds, newIds;
        const KvDbObjectId composite = joinWithASecondRoof(*this, oldIds);
        roofService.dormersOfRoof[roofId] = {id};
        newIds.append(composite);
        resetCalls();
        EXPECT_EQ(compRoofs.transferAnchoredObjects(oldIds, newIds), Korv::eOk);
        EXPECT_GE(walls.script.count("applyEntityData"), 1) << "the walls rebuilt with the dormer";
        // The dormer now stands on the composite roof, rebuilt against it with every field changed.
        OpenDormer o(id, KvDb::kForRead);
        ASSERT_NE(o.d, nullptr) << "the dormer fits the joined roof and stays";
        EXPECT_EQ(o.d->masterRoofId(), composite);
        EXPECT_EQ(o.d->roofId(), oldRoof) << "its roof element is built again in place";
        ASSERT_EQ(o.d->wallIds().length(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(isLive(o.d->wallIds()[i])) << i;
    }
}

// A dormer that cannot be rebuilt on the joined roof (its walls are refused) is erased, and the
// transfer says so.
TEST_F(DormerManagerTest, ADormerThatNoLongerFitsTheJoinedRoofIsErased) {
    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &roofService);
    const KvDbObjectId id = makeGable();
    KvArray<KvDbObjectId> oldIds, newIds;
    newIds.append(joinWithASecondRoof(*this, oldIds));
    roofService.dormersOfRoof[roofId] = {id};
    resetCalls();
    walls.script.answers["applyEntityData"] = Korv::eNotApplicable;
    EXPECT_EQ(JnDbCompRoofManager::instance().transferAnchoredObjects(oldIds, newIds), Korv::eBadInput);
    EXPECT_EQ(walls.script.count("applyEntityData"), 1);
    EXPECT_TRUE(id.isErased());
}

// The wall manager failing while a dormer is written: the failure is the answer, and the walls
// and the dormer's wall list stay as they were, whether the manager failed at once, after erasing
// the side walls (gable to round) or after making them (round back to gable).
TEST_F(DormerManagerTest, AWallUpdateThatFailsIsPassedUpAndLeavesTheWallsAsTheyWere) {
    const KvDbObjectId id = makeGable();
    KvArray<KvDbObjectId> gableWalls;
    {
        OpenDormer o(id, KvDb::kForRead);
        gableWalls = o.d->wallIds();
    }
    ASSERT_EQ(gableWalls.length(), 3);
    const auto apply = [&](ZevaDbDormer::DormerShape shape, bool failing, bool atOnce) {
        walls.failAfterApplying = failing && !atOnce;
        if (failing && atOnce) walls.script.answers["applyEntityData"] = Korv::eNotApplicable;
        OpenDormer o(id);
        JnDbDormerData data;
        read(o.d, data);
        data.setShape(shape);
        data.markAllModified();
        const Korv::ErrorStatus es = manager.applyEntityData(o.d, data, false, false);
        resetDoubles();
        return std::make_pair(es, o.d->wallIds());
    };
    for (bool atOnce : {true, false}) {
        const auto [es, ids] = apply(ZevaDbDormer::kRound, true, atOnce);
        EXPECT_NE(es, Korv::eOk) << atOnce;
        ASSERT_EQ(ids.length(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ids[i], gableWalls[i]) << atOnce << " " << i;
            EXPECT_TRUE(isLive(gableWalls[i])) << atOnce << " " << i << ": erased and restored";
        }
    }
    // Round for good: the side walls go. Back to gable, failing after making them: they go again.
    const auto [roundStatus, roundWalls] = apply(ZevaDbDormer::kRound, false, false);
    ASSERT_EQ(roundStatus, Korv::eOk);
    ASSERT_EQ(roundWalls.length(), 3);
    EXPECT_TRUE(roundWalls[1].isNull());
    const auto [es, ids] = apply(ZevaDbDormer::kGable, true, false);
    EXPECT_NE(es, Korv::eOk);
    ASSERT_EQ(ids.length(), 3);
    EXPECT_EQ(ids[0], roundWalls[0]);
    EXPECT_TRUE(ids[1].isNull());
    EXPECT_TRUE(ids[2].isNull());
    int liveWalls = 0;
    for (const KvDbObjectId& object : db->allObjectIds()) {
        QelDbWall* wall = nullptr;
        if (!object.isErased() && kvdbOpenObject(wall, object, KvDb::kForRead) == Korv::eOk) {
            ++liveWalls;
            wall->close();
        }
    }
    EXPECT_EQ(liveWalls, 1) << "only the front wall: the walls made on the way are gone";
}
