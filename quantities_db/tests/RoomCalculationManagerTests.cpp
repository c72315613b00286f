// The room calculation manager: defaults, settings, room body caches, the refurbishment
// test of a room, the helpers of room objects and the body records of bounding objects.
#include <cmath>

#include "RoomCalcTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbQntOutputRoomCalcManagerImp.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDrawingState.h"

TEST(RoomToleranceTest, ComparisonsUseTheFixedTolerance) {
    const double t = 1e-6;
    struct Case {
        const char* name;
        double a, b;
        bool equal, greater, less, greaterOrEqual, lessOrEqual;
    } cases[] = {
        {"same", 1.0, 1.0, true, false, false, true, true},
        {"inside the tolerance above", 1.0 + 0.5 * t, 1.0, true, false, false, true, true},
        {"inside the tolerance below", 1.0 - 0.5 * t, 1.0, true, false, false, true, true},
        {"beyond above", 1.0 + 2 * t, 1.0, false, true, false, true, false},
        {"beyond below", 1.0 - 2 * t, 1.0, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoomCalcManager::isEqualTol(c.a, c.b), c.equal);
        EXPECT_EQ(RoomCalcManager::isGreaterTol(c.a, c.b), c.greater);
        EXPECT_EQ(RoomCalcManager::isLessTol(c.a, c.b), c.less);
        EXPECT_EQ(RoomCalcManager::isGreaterOrEqualTol(c.a, c.b), c.greaterOrEqual);
        EXPECT_EQ(RoomCalcManager::isLessOrEqualTol(c.a, c.b), c.lessOrEqual);
    }
    // Within the tolerance the second value wins.
    EXPECT_EQ(RoomCalcManager::maxTol(1.0 + 0.5 * t, 1.0), 1.0);
    EXPECT_EQ(RoomCalcManager::maxTol(1.0 + 2 * t, 1.0), 1.0 + 2 * t);
    EXPECT_EQ(RoomCalcManager::minTol(1.0 - 0.5 * t, 1.0), 1.0);
    EXPECT_EQ(RoomCalcManager::minTol(1.0 - 2 * t, 1.0), 1.0 - 2 * t);
}

TEST_F(RoomCalcTest, NewManagerHoldsItsDefaults) {
    RoomManagerUnderTest manager;
    // The test drawing has no materials file: the name of "no material" stands alone.
    ASSERT_GE(manager.materialNames().GetSize(), 1);
    EXPECT_EQ(manager.defaultMaterial(), manager.materialNames()[0]);
    EXPECT_EQ(manager.defaultMaterial(), roomtest::moduleText(5044));
    EXPECT_FALSE(manager.roomCachesActive());
    EXPECT_FALSE(manager.recalculating());
    EXPECT_EQ(manager.roomContext().lowestWallTop, 4294967295.0);
    EXPECT_EQ(manager.roomContext().highestWallTop, -4294967295.0);
    EXPECT_EQ(manager.reservedOperation1(), Korv::eNotImplemented);
    EXPECT_EQ(manager.reservedOperation3(), Korv::eNotImplemented);
}

// The service object is the most derived class of the chain: the output manager,
// which carries the room side and the building-part side.
TEST_F(RoomCalcTest, TheServiceObjectHasTheRoomAndOutputSides) {
    JnDbQntCalculationManager::setFactory(nullptr);
    JnDbQntCalculationManager& service = JnDbQntCalculationManager::instance();
    EXPECT_NE(dynamic_cast<JnDbQntRoomCalculationManager*>(&service), nullptr);
    EXPECT_NE(dynamic_cast<JnDbQntOutputRoomCalcManagerImp*>(&service), nullptr);
}

TEST_F(RoomCalcTest, RoomSettingsNeedTheSettingsObject) {
    RoomManagerUnderTest manager;
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(manager.readRoomSettings(), Korv::eNothingThere);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setMinFloorSlabArea(0.4);
    vars->setFloorSlabArea(false);
    vars->close();
    EXPECT_EQ(manager.readRoomSettings(), Korv::eOk);
}

TEST_F(RoomCalcTest, RoomCachesKeepTheBodiesUntilSwitchedOff) {
    // Two lifetimes of the priorities service: each switch goes to the service attached
    // at that moment, none to one that was detached since.
    testkit::PrioritiesDouble priorities, later;
    buildHouse();
    RoomManagerUnderTest manager;
    const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
    ASSERT_EQ(walls.length(), 4);
    const QzDbObjectId wall(walls[0], KvDbHandle(), QzArray<KvDbHandle>());
    {
        testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
        EXPECT_EQ(manager.activateRoomBodyCaches(), Korv::eOk);
    }
    manager.createBoundingBodyRecord(wall);
    {
        testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &later);
        EXPECT_EQ(manager.activateRoomBodyCaches(), Korv::eOk);
        EXPECT_EQ(manager.bodyMap().size(), 1u) << "a second switch-on keeps the bodies";
        EXPECT_TRUE(manager.roomCachesActive());
        EXPECT_EQ(manager.deactivateRoomBodyCaches(), Korv::eOk);
    }
    EXPECT_TRUE(manager.bodyMap().empty());
    EXPECT_FALSE(manager.roomCachesActive());
    ASSERT_EQ(priorities.cacheSwitches.size(), 1u);
    EXPECT_EQ(priorities.cacheSwitches[0], std::make_pair(true, true));
    ASSERT_EQ(later.cacheSwitches.size(), 2u);
    EXPECT_EQ(later.cacheSwitches[1], std::make_pair(false, true));
}

TEST_F(RoomCalcTest, RefurbishmentClassificationOfARoom) {
    RoomManagerUnderTest manager;
    struct Case {
        ZevaDbAreaRoom::RefurbishClassification classification;
        bool ignoreDemolished, matches;
    } cases[] = {
        {ZevaDbAreaRoom::kRefurbishClass1, true, true},  {ZevaDbAreaRoom::kRefurbishClass1, false, false},
        {ZevaDbAreaRoom::kRefurbishClass2, true, false}, {ZevaDbAreaRoom::kRefurbishClass2, false, true},
        {ZevaDbAreaRoom::kUnclassified, true, false},    {ZevaDbAreaRoom::kUnclassified, false, false},
    };
    for (const Case& c : cases) {
        ZevaDbAreaRoom room;
        room.setRefurbishClassification(c.classification);
        EXPECT_EQ(manager.matchesRefurbishClassification(&room, c.ignoreDemolished), c.matches)
            << c.classification << " " << c.ignoreDemolished;
    }
    EXPECT_FALSE(manager.matchesRefurbishClassification(nullptr, true));
}

TEST_F(RoomCalcTest, ShapeClassesAndColumns) {
    auto* straight = new QelDbWall;
    ASSERT_EQ(straight->set({0, 0, 0}, {4, 0, 0}, 0.3, 2.5), Korv::eOk);
    auto* curved = new QelDbWall;
    ASSERT_EQ(curved->set({0, 2, 0}, {4, 2, 0}, 0.3, 2.5, 0.4), Korv::eOk);
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set({6, 0, 0}, {6, 0, 2.5}, QelsDbMember::kColumn), Korv::eOk);
    auto* beam = new QelsDbMember;
    ASSERT_EQ(beam->set({6, 1, 2.5}, {8, 1, 2.5}, QelsDbMember::kBeam), Korv::eOk);
    auto* curtain = new QelDbCurtainWallLayout;
    ASSERT_EQ(curtain->setBaseline({10, 0, 0}, {14, 0, 0}), Korv::eOk);
    KvDbObjectId curtainStyle;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbCurtainWallLayoutStyle::desc(), L"Fassade", curtainStyle), Korv::eOk);
    ASSERT_EQ(curtain->setStyleId(curtainStyle), Korv::eOk);
    auto* arcCurtain = new QelDbCurtainWallLayout;
    ASSERT_EQ(arcCurtain->setBaseline({10, 5, 0}, {14, 5, 0}, 0.3), Korv::eOk);
    ASSERT_EQ(arcCurtain->setStyleId(curtainStyle), Korv::eOk);
    auto* baseline = new KvDbPolyline;
    ASSERT_EQ(baseline->addVertexAt(0, KvGePoint2d(10, 7), 0.5), Korv::eOk);
    ASSERT_EQ(baseline->addVertexAt(1, KvGePoint2d(14, 7)), Korv::eOk);
    auto* freeCurtain = new QelDbCurtainWallLayout;
    ASSERT_EQ(freeCurtain->setBaselineCurve(add(baseline)), Korv::eOk);
    ASSERT_EQ(freeCurtain->setStyleId(curtainStyle), Korv::eOk);
    auto* unstyled = new QelDbCurtainWallLayout;
    ASSERT_EQ(unstyled->setBaseline({10, 9, 0}, {14, 9, 0}), Korv::eOk);
    KvDbObjectId gridStyle, plainStyle;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWindowAssemblyStyle::desc(), L"Raster", gridStyle), Korv::eOk);
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWindowAssemblyStyle::desc(), L"Einfach", plainStyle), Korv::eOk);
    {
        QelDbWindowAssemblyStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, gridStyle, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(style->setCustomGridCells({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}), Korv::eOk);
        style->close();
    }
    auto* gridAssembly = new QelDbWindowAssembly;
    ASSERT_EQ(gridAssembly->setBaseline({20, 0, 0}, {22, 0, 0}), Korv::eOk);
    ASSERT_EQ(gridAssembly->setStyleId(gridStyle), Korv::eOk);
    auto* plainAssembly = new QelDbWindowAssembly;
    ASSERT_EQ(plainAssembly->setBaseline({20, 3, 0}, {22, 3, 0}), Korv::eOk);
    ASSERT_EQ(plainAssembly->setStyleId(plainStyle), Korv::eOk);
    auto* slab = new QelDbSlab;

    struct Case {
        const char* name;
        KvDbEntity* object;
        int shapeClass;
        bool column;
    } cases[] = {
        {"straight wall", straight, 1, false},
        {"curved wall", curved, 2, false},
        {"column", column, 0, true},
        {"beam", beam, 0, false},
        {"curtain wall", curtain, 1, false},
        {"arc curtain wall", arcCurtain, 2, false},
        {"free-curve curtain wall", freeCurtain, 3, false},
        {"curtain wall without style", unstyled, 0, false},
        {"custom-grid assembly", gridAssembly, 4, false},
        {"window assembly", plainAssembly, 0, false},
        {"slab", slab, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KvDbObjectId id = add(c.object);
        KvDbObject* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(RoomCalcManager::getBoundaryShapeClass(object), c.shapeClass);
        EXPECT_EQ(RoomCalcManager::isColumnMember(object), c.column);
        object->close();
    }
    EXPECT_EQ(RoomCalcManager::getBoundaryShapeClass(nullptr), 0);
    EXPECT_FALSE(RoomCalcManager::isColumnMember(nullptr));

    QzQntSubEntityData record;
    record.setSubtract(true);
    record.setCalculationType(2);
    RoomCalcManager::setSubEntityDefaults(record);
    EXPECT_FALSE(record.subtract());
    EXPECT_EQ(record.calculationType(), 1);
}

TEST_F(RoomCalcTest, BodyRecordsOfWallsSlabsAndRoofs) {
    buildHouse();
    RoomManagerUnderTest manager;
    const QzArray<KvDbHandle> noPath;
    const QzDbObjectId wall(objectsOf(QelDbWall::desc())[0], KvDbHandle(), noPath);
    const QzDbObjectId slab(objectsOf(QelDbSlab::desc())[0], KvDbHandle(), noPath);
    const QzDbObjectId roof(objectsOf(QelDbRoof::desc())[0], KvDbHandle(), noPath);
    manager.createBoundingBodyRecord(wall);
    manager.createBoundingBodyRecord(slab);
    manager.createBoundingBodyRecord(roof);
    ASSERT_EQ(manager.bodyMap().size(), 3u);

    const RoomCalcManager::JnBodyRecord& w = manager.bodyMap().at(wall);
    EXPECT_EQ(w.objectClass, QelDbWall::desc());
    EXPECT_EQ(w.shapeClass, 1);
    EXPECT_NEAR(w.size, 2.5, 1e-9) << "a wall's base height";
    EXPECT_NEAR(w.lowerCorner.z, 0.0, 1e-9);
    EXPECT_NEAR(w.upperCorner.z, 2.5, 1e-9);
    EXPECT_NEAR(w.lowerCorner.y, -0.15, 1e-9) << "the south wall's outer face";
    EXPECT_FALSE(w.body.isNull());
    EXPECT_TRUE(w.secondBody.isNull());

    const RoomCalcManager::JnBodyRecord& s = manager.bodyMap().at(slab);
    EXPECT_NEAR(s.size, 0.2, 1e-9) << "a slab's thickness";
    EXPECT_NEAR(s.slope, 0.0, 1e-9);
    EXPECT_NEAR(s.upperCorner.z, 0.0, 1e-9);
    EXPECT_NEAR(s.lowerCorner.z, -0.2, 1e-9);
    // The face planes: n.p + d = 0 with n up, so d = -z.
    EXPECT_NEAR(static_cast<KvGePlane>(s.topPlane).pointOnPlane().z, 0.0, 1e-9);
    EXPECT_NEAR(static_cast<KvGePlane>(s.bottomPlane).pointOnPlane().z, -0.2, 1e-9);

    const RoomCalcManager::JnBodyRecord& r = manager.bodyMap().at(roof);
    EXPECT_EQ(r.objectClass, QelDbRoof::desc());
    EXPECT_EQ(r.size, 0.0);
    EXPECT_FALSE(r.body.isNull());
    EXPECT_GT(r.upperCorner.z, 2.5) << "the roof rises above the wall tops";
}

TEST_F(RoomCalcTest, BodyRecordOfAReferencedObjectIsMeasuredOnATemporaryCopy) {
    KvDbHandle handles[4];
    saveWallRing(file("walls.dwg"), handles);
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("walls.dwg").c_str(), L"WALLS", block), Korv::eOk);
    auto* ref = new KvDbBlockReference({20, 10, 0}, block);
    const KvDbObjectId insert = add(ref);
    ZevaDbApp::updateXRefsData();
    KvDbBlockTableRecord* definition = nullptr;
    ASSERT_EQ(kvdbOpenObject(definition, block, KvDb::kForRead), Korv::eOk);
    KvDbDatabase* walls = definition->xrefDatabase();
    definition->close();
    ASSERT_NE(walls, nullptr);
    KvDbObjectId south;
    ASSERT_EQ(walls->getKvDbObjectId(south, false, handles[0]), Korv::eOk);
    QzArray<KvDbHandle> noPath;
    const QzDbObjectId id(south, insert.handle(), noPath);

    RoomManagerUnderTest manager;
    const int before = entityCount();
    manager.createBoundingBodyRecord(id);
    EXPECT_EQ(entityCount(), before) << "the temporary copy is erased";
    ASSERT_EQ(manager.bodyMap().count(id), 1u) << "stored under the referenced object";
    const RoomCalcManager::JnBodyRecord& record = manager.bodyMap().at(id);
    EXPECT_NEAR(record.lowerCorner.y, 10 - 0.12, 1e-6) << "moved with the reference";
    EXPECT_NEAR(record.lowerCorner.x, 20, 0.13);
}

TEST_F(RoomCalcTest, MemberRecordMarksTheMemberModified) {
    auto* beam = new QelsDbMember;
    ASSERT_EQ(beam->set({0, 0, 2.5}, {4, 0, 2.5}, QelsDbMember::kBeam), Korv::eOk);
    const KvDbObjectId id = add(beam);
    QelDrawingState* state = QelDrawingState::of(db.get());
    ASSERT_NE(state, nullptr);
    ASSERT_FALSE(state->isActive());

    RoomManagerUnderTest manager;
    manager.createBoundingBodyRecord(QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()));
    ASSERT_EQ(state->marked().size(), 1u);
    EXPECT_EQ(state->marked()[0], id);
    EXPECT_FALSE(state->isActive()) << "switched off again";
    EXPECT_EQ(manager.bodyMap().size(), 1u);

    state->activate();
    manager.createBoundingBodyRecord(QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()));
    EXPECT_TRUE(state->isActive()) << "left on when it was on";
    state->deactivate();

    // An object that does not open gets no record.
    RoomManagerUnderTest other;
    other.createBoundingBodyRecord(QzDbObjectId());
    EXPECT_TRUE(other.bodyMap().empty());
}
