// The room-side wall surfaces of the take-off house: each wall's face against the room
// with its openings, the VOB rule deciding which are deducted, equal windows listed under
// one sub-area, the wall's extent along the room boundary, a wall cut by a body modifier,
// a beam covering a wall, a plain opening without room number, and openings of
// an arc wall placed by their length along it.
#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "RoomCalcTestUtil.h"
#include <algorithm>
#include <map>
#include <cmath>
#include <memory>
#include <vector>

#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbAnchor.h"
#include "qelarch/QelDbWindow.h"
#include "ZevaQuantitiesDb/JnRoomOpeningHelper.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include <string>

namespace {

struct WallSurfaceTest : RoomCalcTest {
    RoomManagerUnderTest manager;
    QzDbObjectId roomId;
    void buildTakeOffHouse() {
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(db.get(), qnttest::sceneText("house-takeoff.scene"), result), Korv::eOk)
            << result.error;
        roomId = QzDbObjectId(addRoom(5, 4), KvDbHandle(), QzArray<KvDbHandle>());
        ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
        ASSERT_EQ(manager.prepareRoomContext(roomId), Korv::eOk);
    }
    // Gives the room this one sub-area.
    void setRoomSubArea(const JnDbAreaRoomData::SubAreaData& sub) {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId.getId(), KvDb::kForWrite), Korv::eOk);
        QzArray<JnDbAreaRoomData::SubAreaData> subs;
        subs.Add(sub);
        room->setSubAreas(subs);
        room->close();
    }
    // The floor slab of the room context measured as the room's floor, clipped to the room.
    QzQntSubEntityData measuredFloor() {
        QzQntSubEntityData record;
        record.setEntityId(manager.roomContext().floorSlabs[0]);
        record.setType(QzQntEntityType::kFloorSlab);
        record.setRoomObjType(zeva::kRoomFloorSide);
        const bool clip = true;
        EXPECT_EQ(manager.calculateSlabSurface(record, true, roomId, &clip), Korv::eOk);
        return record;
    }
    // The room objects of the walls, in the order of the room context's walls.
    QzArray<QzQntSubEntityData> walls() {
        QzArray<QzQntSubEntityData> out;
        EXPECT_EQ(manager.collectRoomSubEntities(roomId, 0x1, out), Korv::eOk);
        return out;
    }
};

// The records in the order of the walls in the scene (by their start points).
QzArray<QzQntSubEntityData> bySceneOrder(const QzArray<QzQntSubEntityData>& records) {
    const KvGePoint3d starts[4] = {{0, 0, 0}, {10, 0, 0}, {10, 8, 0}, {0, 8, 0}};
    QzArray<QzQntSubEntityData> out;
    for (const KvGePoint3d& start : starts)
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            QelDbWall* wall = nullptr;
            if (kvdbOpenObject(wall, records[i].entityId().getId(), KvDb::kForRead) != Korv::eOk) continue;
            const bool match = wall->startPoint().distanceTo(start) < 1e-9;
            wall->close();
            if (match) out.Add(records[i]);
        }
    return out;
}

const QzQntWallData* wallRecord(const QzQntSubEntityData& record) {
    return dynamic_cast<const QzQntWallData*>(record.quantities());
}

TEST_F(WallSurfaceTest, TakeOffHouseWallsUnderTheVobRule) {
    buildTakeOffHouse();
    const QzArray<QzQntSubEntityData> records = bySceneOrder(walls());
    ASSERT_EQ(records.GetSize(), 4);
    // South, east, north and west wall (as the scene makes them).
    const struct {
        double area, length;
        int deductions;
    } expected[4] = {{24.25, 9.70, 1}, {16.45, 7.70, 1}, {24.25, 9.70, 1}, {14.13, 7.70, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QzQntWallData* wall = wallRecord(records[i]);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(records[i].type(), QzQntEntityType::kWall);
        EXPECT_NEAR(wall->area, expected[i].area, 1e-6);
        EXPECT_NEAR(wall->height, 2.5, 1e-6);
        EXPECT_NEAR(wall->length, expected[i].length, 1e-6);
        const QzArray<QzQntSubAreaData>& subs = records[i].subAreaArray();
        ASSERT_EQ(subs.GetSize(), 1 + expected[i].deductions);
        EXPECT_EQ(subs[0].name(), roomtest::moduleText(2004)) << "the whole wall first";
        EXPECT_TRUE(records[i].description().Find(roomtest::moduleText(8054)) == 0);
    }
    // The opening of 1.56 and the door are under 2.5: not deducted; the window of 2.80 is.
    EXPECT_FALSE(records[0].subAreaArray()[1].vobArea(0));
    EXPECT_TRUE(records[1].subAreaArray()[1].vobArea(0));
    EXPECT_FALSE(records[2].subAreaArray()[1].vobArea(0));
    // The two equal windows of the west wall are one sub-area listing two numbers.
    const QzQntSubAreaData& windows = records[3].subAreaArray()[1];
    EXPECT_TRUE(windows.vobArea(0));
    EXPECT_EQ(windows.quantities()->mainIds.GetSize(), 2);
    EXPECT_NEAR(dynamic_cast<const QzQntFilingData*>(windows.quantities())->area, 2.56, 1e-6);
}

TEST_F(WallSurfaceTest, WithoutTheWallAreaSwitchEveryOpeningIsDeducted) {
    buildTakeOffHouse();
    manager.setRoomWallArea(false);
    const QzArray<QzQntSubEntityData> records = bySceneOrder(walls());
    ASSERT_EQ(records.GetSize(), 4);
    EXPECT_NEAR(wallRecord(records[0])->area, 24.25 - 1.56, 1e-6);
    EXPECT_TRUE(records[0].subAreaArray()[1].vobArea(0));
}

TEST_F(WallSurfaceTest, ExtentOfAWallOnTheOutline) {
    buildTakeOffHouse();
    const auto& context = manager.roomContext();
    KvGePoint3d a(-1, -1, -1), b(-1, -1, -1);
    double length = 0.0;
    ASSERT_EQ(manager.getWallExtentOnOutline(context.workingOutline, context.walls[0], a, b, length), Korv::eOk);
    EXPECT_NEAR(length, 9.70, 1e-6);
    EXPECT_NEAR(a.distanceTo(b), 9.70, 1e-6);
    EXPECT_EQ(manager.getWallExtentOnOutline(QelGeProfile(), context.walls[0], a, b, length), Korv::eBadInput);

    // An opening exactly at one end point is not between the two.
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, context.walls[0].getId(), KvDb::kForRead), Korv::eOk);
    const std::vector<KvDbObjectId> openings = wall->anchoredOpenings();
    ASSERT_EQ(openings.size(), 1u);
    KvDbEntity* opening = nullptr;
    ASSERT_EQ(kvdbOpenObject(opening, openings[0], KvDb::kForRead), Korv::eOk);
    const KvGeMatrix3d identity;
    EXPECT_TRUE(manager.isHostedObjectBetween(opening, wall, KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0), identity));
    std::unique_ptr<KvDbLine> line(QelDbOpeningBase::cast(opening)->planLine());
    ASSERT_NE(line, nullptr);
    const double mid = (line->startPoint().x + line->endPoint().x) / 2.0;
    EXPECT_FALSE(manager.isHostedObjectBetween(opening, wall, KvGePoint3d(mid, 0, 0), KvGePoint3d(10, 0, 0), identity));
    opening->close();
    wall->close();
}

TEST_F(WallSurfaceTest, WallsOfAReferenceMeasureAsAtHomeAndKeepTheirFaceting) {
    // The take-off house with its room on its own, faceted coarser than the working drawing.
    {
        KvDbDatabase house(true, true);
        ASSERT_EQ(house.setInsunits(6), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(&house);
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(&house, qnttest::sceneText("house-takeoff.scene"), result), Korv::eOk);
        QelDbVarsFaceting* vars = nullptr;
        ASSERT_EQ(QelDbVarsFaceting::open(&house, vars, KvDb::kForWrite, true), Korv::eOk);
        ASSERT_EQ(vars->setDeviation(-1.0), Korv::eOk); // the segment count rules
        ASSERT_EQ(vars->setMaxSegments(16), Korv::eOk);
        vars->close();
        JnDbAreaRoomData data;
        data.setRoomNo(L"0.01");
        ZevaDbAreaRoom* created = nullptr;
        ASSERT_EQ(
            JnDbAreaRoomManager::instance().createAreaRoom(data, created, KvGePoint3d(5, 4, 0), KvDbObjectId(), false),
            Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, house.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId roomInHouse;
        ASSERT_EQ(ms->appendKvDbEntity(roomInHouse, created), Korv::eOk);
        created->close();
        ms->close();
        ASSERT_EQ(house.saveAs(file("house.dwg").c_str()), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    QelDbVarsFaceting* own = nullptr;
    ASSERT_EQ(QelDbVarsFaceting::open(db.get(), own, KvDb::kForWrite, true), Korv::eOk);
    own->close();
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("house.dwg").c_str(), L"HAUS", block), Korv::eOk);
    add(new KvDbBlockReference({0, 0, 0}, block));
    ZevaDbApp::updateXRefsData();

    QzArray<QzRoomQntData> rooms;
    ASSERT_EQ(manager.calculateRooms(KvDbObjectIdArray(), rooms, CString()), Korv::eOk);
    ASSERT_EQ(rooms.GetSize(), 1);
    roomId = manager.roomContext().room;
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    ASSERT_EQ(manager.prepareRoomContext(roomId), Korv::eOk);
    const QzArray<QzQntSubEntityData> records = walls();
    ASSERT_EQ(records.GetSize(), 4);
    std::vector<double> areas;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) areas.push_back(wallRecord(records[i])->area);
    std::sort(areas.begin(), areas.end());
    const double expected[4] = {14.13, 16.45, 24.25, 24.25};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(areas[i], expected[i], 1e-6);

    KvDbBlockTableRecord* reference = nullptr;
    ASSERT_EQ(kvdbOpenObject(reference, block, KvDb::kForRead), Korv::eOk);
    KvDbDatabase* houseDb = reference->xrefDatabase();
    reference->close();
    ASSERT_NE(houseDb, nullptr);
    QelDbVarsFaceting* vars = nullptr;
    ASSERT_EQ(QelDbVarsFaceting::open(houseDb, vars, KvDb::kForRead, false), Korv::eOk);
    EXPECT_EQ(vars->deviation(), -1.0) << "a deviation below 0 is put back too";
    EXPECT_EQ(vars->maxSegments(), 16);
    vars->close();

    // The reference's walls keep their opening switch, on or off, after being measured.
    for (const bool on : {false, true}) {
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            QelDbWall* wall = nullptr;
            ASSERT_EQ(kvdbOpenObject(wall, records[i].entityId().getId(), KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(wall->database(), houseDb);
            wall->setOpeningSwitch(on);
            wall->close();
        }
        EXPECT_EQ(walls().GetSize(), 4);
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            QelDbWall* wall = nullptr;
            ASSERT_EQ(kvdbOpenObject(wall, records[i].entityId().getId(), KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(wall->isOpeningSwitchOn(), on);
            wall->close();
        }
    }
}

struct ColumnCase {
    double top, area;
};
class ColumnInWallLine : public WallSurfaceTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ColumnInWallLine, AddsItsFacesAndSegments) {
    // A room 4.00 x 3.00 between 0 and 2.50, a column 0.30 x 0.30 against the south wall's
    // room face, standing 0.30 into the room, up to the room's top or short of it.
    const ColumnCase c = GetParam();
    kvsample::SceneResult result;
    const std::string scene = "units metres\n"
                              "wall -0.15 -0.15 4.15 -0.15 0.3 2.5\n"
                              "wall 4.15 -0.15 4.15 3.15 0.3 2.5\n"
                              "wall 4.15 3.15 -0.15 3.15 0.3 2.5\n"
                              "wall -0.15 3.15 -0.15 -0.15 0.3 2.5\n"
                              "column 2 0.15 0 " +
                              std::to_string(c.top) + " 0.3 0.3\n";
    ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    roomId = QzDbObjectId(addRoom(1, 2), KvDbHandle(), QzArray<KvDbHandle>());
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    ASSERT_EQ(manager.prepareRoomContext(roomId), Korv::eOk);
    const QzArray<QzQntSubEntityData> records = walls();
    ASSERT_EQ(records.GetSize(), 4);
    bool found = false;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const QzQntWallData* wall = wallRecord(records[i]);
        if (std::fabs(wall->length - 4.6) > 1e-6) continue;
        found = true;
        EXPECT_NEAR(wall->area, c.area, 1e-6);
        EXPECT_NEAR(wall->height, 2.5, 1e-6);
    }
    EXPECT_TRUE(found) << "the south wall with the column's three faces";
}

// Ending at 2.00: its faces 1.80, its top 0.09 and the wall behind it above 0.6 / 2.0 x 0.5.
INSTANTIATE_TEST_SUITE_P(Heights, ColumnInWallLine, ::testing::Values(ColumnCase{2.5, 11.5}, ColumnCase{2.0, 11.29}));

TEST_F(WallSurfaceTest, AColumnThroughASlabAddsItsFootingOnlyWhenItGivesWay) {
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), qnttest::sceneText("house-members.scene"), result), Korv::eOk);
    testkit::PrioritiesDouble priorities;
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
    const KvArray<KvDbObjectId> slabs = objectsOf(QelDbSlab::desc());
    const KvArray<KvDbObjectId> members = objectsOf(QelsDbMember::desc());
    ASSERT_EQ(slabs.length(), 2);
    KvDbObjectId columnId;
    for (int i = 0; i < members.length(); ++i)
        if (RoomCalcManager::isColumnMember(KvDbObjectPointer<QelsDbMember>(members[i], KvDb::kForRead).object()))
            columnId = members[i];
    ASSERT_FALSE(columnId.isNull());
    const QelGeProfile room = qnttest::rectProfile(0.15, 0.15, 9.85, 7.85);
    const struct {
        unsigned short slabPriority;
        double added;
    } cases[] = {{0, 0.0}, {200, 0.0576}};
    for (const auto& c : cases) {
        priorities.priorities[slabs[1]] = c.slabPriority;
        QzQntSubAreaData sub;
        sub.setEntityId(QzDbObjectId(columnId, KvDbHandle(), QzArray<KvDbHandle>()));
        ASSERT_EQ(manager.calculateSubArea(sub, L"Putz", true, false), Korv::eOk);
        KvDbObjectPointer<QelDbSlab> slab(slabs[1], KvDb::kForRead);
        double added = 99.0; // whatever the caller held: the section sets it
        EXPECT_EQ(manager.getColumnSectionInRoom(slab.object(), room, columnId, sub, added), Korv::eOk);
        EXPECT_NEAR(added, c.added, 1e-9) << c.slabPriority;
        const auto* column = dynamic_cast<const QzQntColumnData*>(sub.quantities());
        ASSERT_NE(column, nullptr);
        EXPECT_NEAR(column->footingArea, 0.0576, 1e-9);
    }
}

// The floor slab of the take-off house with one room sub-area of 0.50 x 0.50 and no
// creating objects: a deduction in full subtracts, one at 50 % gives nothing, an
// addition adds. The slab also carries the floor area of the room's door passages.
TEST_F(WallSurfaceTest, FloorSlabTakesTheRoomsOwnSubAreasAndItsThreshold) {
    buildTakeOffHouse();
    ASSERT_EQ(manager.roomContext().floorSlabs.GetSize(), 1);
    const struct {
        char sign;
        unsigned short accountability;
        bool listed, subtract;
    } cases[] = {{'-', 100, true, true}, {'-', 50, false, false}, {'+', 50, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign + std::to_string(c.accountability));
        JnDbAreaRoomData::SubAreaData sub;
        sub.name = L"Estrich";
        sub.sign = c.sign;
        sub.accountability = c.accountability;
        sub.profile = qnttest::boxProfile(2, 2, 0.5, 0.5);
        setRoomSubArea(sub);
        const QzQntSubEntityData record = measuredFloor();
        const auto* slab = dynamic_cast<const QzQntSlabData*>(record.quantities());
        ASSERT_NE(slab, nullptr);
        const double change = c.listed ? (c.subtract ? -0.25 : 0.25) : 0.0;
        EXPECT_NEAR(slab->area, 74.69 + change, 1e-6) << "the VOB sum";
        const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
        INT_PTR found = -1;
        for (INT_PTR i = 0; i < subs.GetSize(); ++i)
            if (subs[i].entityId() == roomId) found = i;
        ASSERT_EQ(found >= 0, c.listed);
        if (c.listed) {
            const QzQntSubAreaData& sub = subs[found];
            EXPECT_EQ(sub.subEntity(), zeva::kSubAreaPolyline);
            EXPECT_EQ(sub.subtract(), c.subtract);
            EXPECT_EQ(sub.name(), CString(L"Estrich"));
            EXPECT_TRUE(sub.vobArea(0));
            const auto* pline = dynamic_cast<const QzQntPLineData*>(sub.quantities());
            ASSERT_NE(pline, nullptr);
            EXPECT_NEAR(pline->area, 0.25, 1e-9);
        }
        // The threshold area of the room (its doors' passages).
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId.getId(), KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(slab->thresholdArea, JnRoomOpeningHelper().thresholdArea(room, roomId), 1e-9);
        room->close();
    }
}

// A roof zone of the room sheet (a deduction in full of the lower clear-height class, made from
// the roof over the room) takes nothing off the floor slab: the floor runs on under the low
// roof (74.69). The same outline 0.50 x 0.50 = 0.25 in the upper class (a dormer's walls cut
// the floor away) or without an object (a chimney) is deducted: 74.69 - 0.25 = 74.44.
TEST_F(WallSurfaceTest, AFloorRunsOnUnderARoofZoneOfLowClearHeight) {
    buildTakeOffHouse();
    ASSERT_EQ(manager.roomContext().floorSlabs.GetSize(), 1);
    const KvArray<KvDbObjectId> roofs = objectsOf(QelDbRoof::desc());
    ASSERT_EQ(roofs.length(), 1);
    using Sub = JnDbAreaRoomData::SubAreaData;
    const struct {
        const char* what;
        Sub::HeightLimit height;
        bool fromRoof;
        double floor;
    } cases[] = {{"roof zone below 1.50", Sub::kBelow150, true, 74.69},
                 {"upper class under the roof", Sub::kAbove150, true, 74.44},
                 {"chimney, no object", Sub::kBelow150, false, 74.44}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sub sub;
        sub.name = L"Estrich";
        sub.sign = '-';
        sub.accountability = 100;
        sub.heightLimit = c.height;
        sub.profile = qnttest::boxProfile(2, 2, 0.5, 0.5);
        if (c.fromRoof) {
            sub.ids.append(roofs[0]);
            sub.setHandles();
            sub.xRefIds.append(KvDbObjectId());
            sub.xRefHandles.Add(KvDbHandle());
            sub.refPathArray.Add(QzArray<KvDbHandle>());
        }
        setRoomSubArea(sub);
        const QzQntSubEntityData record = measuredFloor();
        const auto* slab = dynamic_cast<const QzQntSlabData*>(record.quantities());
        ASSERT_NE(slab, nullptr);
        EXPECT_NEAR(slab->area, c.floor, 1e-6);
    }
}

// Floor sub-areas made from objects: one outlined by a wall is the wall's kind-12 row with the
// area and perimeter of its first ring; one made from a ring of another object's outline is
// not this slab's and is ignored.
TEST_F(WallSurfaceTest, FloorSubAreasMadeFromAWallOrAnotherOutlinesRing) {
    buildTakeOffHouse();
    ASSERT_EQ(manager.roomContext().floorSlabs.GetSize(), 1);
    const KvDbObjectId wallId = manager.roomContext().walls[0].getId();
    for (const int ring : {-1, 0}) {
        SCOPED_TRACE(ring);
        JnDbAreaRoomData::SubAreaData sub;
        sub.name = L"Sockel";
        sub.sign = '-';
        sub.accountability = 100;
        sub.index = ring;
        sub.profile = qnttest::boxProfile(2, 2, 0.5, 0.4);
        sub.ids.append(wallId);
        sub.setHandles();
        sub.xRefIds.append(KvDbObjectId());
        sub.xRefHandles.Add(KvDbHandle());
        sub.refPathArray.Add(QzArray<KvDbHandle>());
        setRoomSubArea(sub);
        const QzQntSubEntityData record = measuredFloor();
        const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
        const QzQntSubAreaData* fromWall = nullptr;
        for (INT_PTR i = 0; i < subs.GetSize(); ++i)
            if (subs[i].entityId().getId() == wallId) fromWall = &subs[i];
        ASSERT_EQ(fromWall != nullptr, ring == -1);
        if (fromWall == nullptr) continue;
        EXPECT_EQ(fromWall->subEntity(), zeva::kSubAreaRoom);
        EXPECT_TRUE(fromWall->subtract());
        const auto* pline = dynamic_cast<const QzQntPLineData*>(fromWall->quantities());
        ASSERT_NE(pline, nullptr);
        EXPECT_NEAR(pline->area, 0.2, 1e-9);
        EXPECT_NEAR(pline->length, 1.8, 1e-9);
    }
}

// A beam reaching into the ceiling slab is recorded there, not subtracting: its faces in the
// room beside and below it, less its face in the slab's plane.
struct SlabMemberManager : RoomManagerUnderTest {
    using JnDbQntRoomCalculationManager::mBodyMap;
};

TEST_F(WallSurfaceTest, BeamsAgainstACeilingSlab) {
    SlabMemberManager manager;
    const char* scene = "units metres\n"
                        "wall 0 0 10 0 0.3 2.5\n"
                        "wall 10 0 10 8 0.3 2.5\n"
                        "wall 10 8 0 8 0.3 2.5\n"
                        "wall 0 8 0 0 0.3 2.5\n"
                        "slab 2.5 0.2 -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15\n"
                        "beam 2.5 2 7.5 2 2.4 0.2 0.4\n";
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    planes.top = 2.5; // the room ends under the slab
    // Members take their bodies from the model display, which a bare test drawing lacks:
    // their records hold the members' own solids.
    const KvArray<KvDbObjectId> members = objectsOf(QelsDbMember::desc());
    ASSERT_EQ(members.length(), 1);
    {
        JnDbQntRoomCalculationManager::JnBodyRecord record;
        QelDbGeo* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, members[0], KvDb::kForRead), Korv::eOk);
        record.objectClass = object->isA();
        ASSERT_EQ(object->bodyWorld(record.body), Korv::eOk);
        object->close();
        ASSERT_EQ(manager.getBodyExtents(record.body, record.lowerCorner, record.upperCorner), Korv::eOk);
        manager.mBodyMap[QzDbObjectId(members[0], KvDbHandle(), QzArray<KvDbHandle>())] = record;
    }
    const QzDbObjectId roomId(addRoom(5, 4), KvDbHandle(), QzArray<KvDbHandle>());
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    ASSERT_EQ(manager.prepareRoomContext(roomId), Korv::eOk);
    const auto& context = manager.roomContext();
    ASSERT_EQ(context.ceilingSlabs.GetSize(), 1);
    ASSERT_EQ(context.members.GetSize(), 1);
    QzQntSubEntityData record;
    record.setEntityId(context.ceilingSlabs[0]);
    record.setType(QzQntEntityType::kSlab);
    record.setRoomObjType(zeva::kRoomCeilingSide);
    const bool clip = true;
    ASSERT_EQ(manager.calculateSlabSurface(record, true, roomId, &clip), Korv::eOk);
    const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
    std::vector<const QzQntSubAreaData*> beams;
    for (INT_PTR i = 0; i < subs.GetSize(); ++i)
        if (subs[i].subEntity() == zeva::kSubAreaBeam) beams.push_back(&subs[i]);
    ASSERT_EQ(beams.size(), 1u);
    {
        KvDbObjectPointer<QelsDbMember> member(beams[0]->entityId().getId(), KvDb::kForRead);
        ASSERT_NE(member.object(), nullptr);
        EXPECT_NEAR(member.object()->startPoint().y, 2.0, 1e-9) << "the beam against the slab";
    }
    EXPECT_EQ(beams[0]->subtract(), false);
    const auto* beam = dynamic_cast<const QzQntBeamData*>(beams[0]->quantities());
    ASSERT_NE(beam, nullptr);
    // Below the slab's plane 2.2 to 2.5: the faces against the room, bottom 1.00, sides
    // 2 x 5.00 x 0.30 and ends 2 x 0.20 x 0.30, less its section in the plane, 1.00.
    EXPECT_NEAR(beam->area, 1.0 + 3.0 + 0.12 - 1.0, 1e-6);

    // Standing in the slab's plane: a member lying on it with a face gives that face; one
    // meeting it along an edge only (a wedge on its edge) is left out.
    const QzDbObjectId memberId(members[0], KvDbHandle(), QzArray<KvDbHandle>());
    const Volumod::Point3d wedge[3] = {{2.5, 2.0, 2.5}, {2.5, 2.2, 2.8}, {2.5, 1.8, 2.8}};
    const struct {
        Volumod::Body body;
        Korv::ErrorStatus status;
        double contact;
    } cases[] = {{Volumod::Body::box({2.5, 1.9, 2.5}, {5.0, 0.2, 0.3}), Korv::eOk, 1.0},
                 {Volumod::Body::extrusion(wedge, nullptr, 3, {5.0, 0.0, 0.0}), Korv::eInternalFailure, 0.0}};
    KvDbObjectPointer<QelDbGeo> slab(context.ceilingSlabs[0].getId(), KvDb::kForRead);
    ASSERT_NE(slab.object(), nullptr);
    for (const auto& c : cases) {
        JnDbQntRoomCalculationManager::JnBodyRecord& record = manager.mBodyMap[memberId];
        record.body = c.body.copy();
        ASSERT_EQ(manager.getBodyExtents(record.body, record.lowerCorner, record.upperCorner), Korv::eOk);
        QzQntSubAreaData sub;
        QzQntBeamData held;
        sub.setQuantities(&held);
        EXPECT_EQ(manager.getMemberSlabContactArea(memberId, slab.object(), context.ceilingSlabs[0], sub), c.status);
        if (c.status == Korv::eOk) {
            EXPECT_NEAR(dynamic_cast<const QzQntBeamData*>(sub.quantities())->area, c.contact, 1e-6);
        }
    }
    QzQntSubAreaData none;
    EXPECT_EQ(manager.getMemberSlabContactArea(memberId, nullptr, context.ceilingSlabs[0], none), Korv::eNothingThere);
}


// The holes of a ceiling slab that stays (state 1) are existing holes, unless a ring marker
// of the refurbishment module marks the ring as refurbished: then they are new.
// The record of the wall that starts at the point.
const QzQntSubEntityData* wallStartingAt(const QzArray<QzQntSubEntityData>& records, const KvGePoint3d& start) {
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        KvDbObjectPointer<QelDbWall> wall(records[i].entityId().getId(), KvDb::kForRead);
        if (wall.openStatus() == Korv::eOk && wall->startPoint().distanceTo(start) < 1e-9) return &records[i];
    }
    return nullptr;
}

TEST_F(WallSurfaceTest, ABodyModifierCuttingOffTheTopLowersTheRoomSideFace) {
    buildTakeOffHouse();
    const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
    KvDbObjectId south;
    for (int i = 0; i < walls.length() && south.isNull(); ++i) {
        KvDbObjectPointer<QelDbWall> wall(walls[i], KvDb::kForRead);
        if (wall->startPoint().distanceTo(KvGePoint3d(0, 0, 0)) < 1e-9) south = walls[i];
    }
    ASSERT_FALSE(south.isNull());
    {
        KvDbObjectPointer<QelDbWall> wall(south, KvDb::kForWrite);
        ASSERT_FALSE(wall->components().empty());
        // The top 0.50 of the wall, over its whole length and more than its width.
        const Volumod::Body cut = Volumod::Body::box(Volumod::Point3d(-1, -1, 2.0), Volumod::Vector3d(12, 2, 1));
        ASSERT_EQ(wall->addBodyModifier(QelBodyModifier::kSubtract, wall->components()[0].id, cut), Korv::eOk);
    }
    const QzArray<QzQntSubEntityData> records = this->walls();
    const QzQntSubEntityData* record = wallStartingAt(records, KvGePoint3d(0, 0, 0));
    ASSERT_NE(record, nullptr);
    const QzQntWallData* wall = wallRecord(*record);
    ASSERT_NE(wall, nullptr);
    EXPECT_NEAR(wall->height, 2.0, 1e-6) << "0.50 lower than the wall's 2.50";
    // The opening (1.20 x 1.30 from 0.90) reaches 0.20 above the cut: that part of it is
    // no longer in the wall, and the wall's area counts it as surface.
    EXPECT_NEAR(wall->area, 9.70 * 2.0 + 1.2 * 0.2, 1e-6);
    // The other walls keep their full height.
    const QzQntSubEntityData* east = wallStartingAt(records, KvGePoint3d(10, 0, 0));
    ASSERT_NE(east, nullptr);
    EXPECT_NEAR(wallRecord(*east)->height, 2.5, 1e-6);
}

TEST_F(WallSurfaceTest, APlainOpeningCarriesNoRoomNumber) {
    buildTakeOffHouse();
    // The south wall's opening turned to face the room (a door so turned opens onto it).
    for (const KvDbObjectId& id : objectsOf(QelDbOpening::desc())) {
        KvDbObjectPointer<QelDbOpening> opening(id, KvDb::kForWrite);
        QelDbAnchor* anchor = nullptr;
        ASSERT_EQ(opening->openAnchor(anchor, KvDb::kForWrite), Korv::eOk);
        QelDbAnchorOpeningToWall::cast(anchor)->setFacesLeft(true);
        opening->closeAnchor(anchor);
    }
    const QzArray<QzQntSubEntityData> records = bySceneOrder(walls());
    ASSERT_EQ(records.GetSize(), 4);
    // The plain opening faces the room but belongs to none.
    const QzQntSubAreaData& sub = records[0].subAreaArray()[1];
    const auto* opening = dynamic_cast<const QzQntFilingData*>(sub.quantities());
    ASSERT_NE(opening, nullptr);
    {
        KvDbObjectPointer<QelDbOpening> object(sub.entityId().getId(), KvDb::kForRead);
        ASSERT_EQ(object.openStatus(), Korv::eOk);
        QzDbObjectId faced;
        ASSERT_EQ(JnRoomOpeningHelper().findRoomOfOpening(object, sub.entityId(), faced), Korv::eOk);
        EXPECT_EQ(faced.getId(), roomId.getId()) << "the room it opens onto";
    }
    EXPECT_EQ(opening->roomQntId, 0);
}

// A beam along the room side of a wall covers it: the wall's record lists it with the
// covered area as its girthed area and the beam's length.
TEST_F(WallSurfaceTest, ABeamCoveringAWallIsRecordedWithItsLengthAndCoveredArea) {
    SlabMemberManager manager;
    const char* scene = "units metres\n"
                        "wall 0 0 10 0 0.3 2.5\n"
                        "wall 10 0 10 8 0.3 2.5\n"
                        "wall 10 8 0 8 0.3 2.5\n"
                        "wall 0 8 0 0 0.3 2.5\n"
                        "beam 1 0.25 9 0.25 1.5 0.2 0.4\n";
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    const KvArray<KvDbObjectId> members = objectsOf(QelsDbMember::desc());
    ASSERT_EQ(members.length(), 1);
    {
        JnDbQntRoomCalculationManager::JnBodyRecord record;
        QelDbGeo* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, members[0], KvDb::kForRead), Korv::eOk);
        record.objectClass = object->isA();
        ASSERT_EQ(object->bodyWorld(record.body), Korv::eOk);
        object->close();
        ASSERT_EQ(manager.getBodyExtents(record.body, record.lowerCorner, record.upperCorner), Korv::eOk);
        manager.mBodyMap[QzDbObjectId(members[0], KvDbHandle(), QzArray<KvDbHandle>())] = record;
    }
    const QzDbObjectId room(addRoom(5, 4), KvDbHandle(), QzArray<KvDbHandle>());
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    ASSERT_EQ(manager.prepareRoomContext(room), Korv::eOk);
    ASSERT_EQ(manager.roomContext().members.GetSize(), 1);
    QzArray<QzQntSubEntityData> records;
    ASSERT_EQ(manager.collectRoomSubEntities(room, 0x1, records), Korv::eOk);
    const QzQntSubEntityData* south = wallStartingAt(records, KvGePoint3d(0, 0, 0));
    ASSERT_NE(south, nullptr);
    const QzQntBeamData* beam = nullptr;
    for (INT_PTR i = 0; i < south->subAreaArray().GetSize() && beam == nullptr; ++i)
        if (south->subAreaArray()[i].subEntity() == zeva::kSubAreaBeam)
            beam = dynamic_cast<const QzQntBeamData*>(south->subAreaArray()[i].quantities());
    ASSERT_NE(beam, nullptr);
    EXPECT_NEAR(beam->length, 8.0, 1e-6);
    EXPECT_NEAR(beam->area, 8.0 * 0.4, 1e-3) << "the beam's face against the wall";
    // No other wall is covered.
    const QzQntSubEntityData* north = wallStartingAt(records, KvGePoint3d(10, 8, 0));
    ASSERT_NE(north, nullptr);
    for (INT_PTR i = 0; i < north->subAreaArray().GetSize(); ++i)
        EXPECT_NE(north->subAreaArray()[i].subEntity(), zeva::kSubAreaBeam);
}

// A beam bent along a curved wall's room side covers it on the arc. The beam's and the wall's
// bodies facet the arc each by its own chords, so their faces never share a plane; the covered
// area is the wall face's arc under the beam times the beam's depth, the length the beam's
// axis arc. Walls 0.3 wide, beams 0.2 wide with their outer face on the wall's inner face:
//   A  half round r 5 about (0, 0), beam axis r 4.75 from 30 to 150 degrees (bulge tan 30) at
//      1.5, 0.4 deep: area 4.85 x 2 pi / 3 x 0.4 = 4.0631265, length 4.75 x 2 pi / 3 = 9.948377.
//   B  half round r 3 about (40, 20), beam axis r 2.75 from 45 to 135 degrees (bulge tan 22.5) at
//      2.0, 0.3 deep: area 2.85 x pi / 2 x 0.3 = 1.3430309, length 2.75 x pi / 2 = 4.319690.
//   C  the convex side: a 22 x 10 rectangle (54, 30)-(76, 40) with a half round r 5 about
//      (65, 30) standing on its south wall, the beam's axis r 5.25 from 30 to 150 degrees at 1.5,
//      0.4 deep, its inner face on the wall's outer face r 5.15: area 5.15 x 2 pi / 3 x 0.4 =
//      4.3144539, length 5.25 x 2 pi / 3 = 10.995574.
// The straight wall the half round stands on is not covered.
TEST_F(WallSurfaceTest, ABeamAlongACurvedWallCoversItOnTheArc) {
    SlabMemberManager manager;
    const char* scene = "units metres\n"
                        "wall -5 0 5 0 0.3 2.5\n"
                        "wall 5 0 -5 0 0.3 2.5 1\n"
                        "arcbeam 4.113620667976084 2.375 -4.113620667976084 2.375 1.5 0.2 0.4 0.5773502691896257\n"
                        "wall 37 20 43 20 0.3 2.5\n"
                        "wall 43 20 37 20 0.3 2.5 1\n"
                        "arcbeam 41.944543648263006 21.944543648263006 38.055456351736994 21.944543648263006 2 "
                        "0.2 0.3 0.41421356237309503\n"
                        "wall 54 30 76 30 0.3 2.5\n"
                        "wall 76 30 76 40 0.3 2.5\n"
                        "wall 76 40 54 40 0.3 2.5\n"
                        "wall 54 40 54 30 0.3 2.5\n"
                        "wall 70 30 60 30 0.3 2.5 1\n"
                        "arcbeam 69.546633369868303 32.625 60.453366630131697 32.625 1.5 0.2 0.4 0.5773502691896257\n";
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    const KvArray<KvDbObjectId> members = objectsOf(QelsDbMember::desc());
    ASSERT_EQ(members.length(), 3);
    for (int m = 0; m < members.length(); ++m) {
        JnDbQntRoomCalculationManager::JnBodyRecord record;
        QelDbGeo* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, members[m], KvDb::kForRead), Korv::eOk);
        record.objectClass = object->isA();
        ASSERT_EQ(object->bodyWorld(record.body), Korv::eOk);
        object->close();
        ASSERT_EQ(manager.getBodyExtents(record.body, record.lowerCorner, record.upperCorner), Korv::eOk);
        manager.mBodyMap[QzDbObjectId(members[m], KvDbHandle(), QzArray<KvDbHandle>())] = record;
    }
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    const struct {
        const char* name;
        KvGePoint3d pick, arcStart, straightStart;
        double area, length;
    } cases[] = {
        {"A", {0, 2, 0}, {5, 0, 0}, {-5, 0, 0}, 4.0631265, 9.948377},
        {"B", {40, 21, 0}, {43, 20, 0}, {37, 20, 0}, 1.3430309, 4.319690},
        {"C", {55, 38, 0}, {70, 30, 0}, {54, 30, 0}, 4.3144539, 10.995574},
    };
    const auto beamOf = [](const QzQntSubEntityData& wall) -> const QzQntBeamData* {
        for (INT_PTR i = 0; i < wall.subAreaArray().GetSize(); ++i)
            if (wall.subAreaArray()[i].subEntity() == zeva::kSubAreaBeam)
                return dynamic_cast<const QzQntBeamData*>(wall.subAreaArray()[i].quantities());
        return nullptr;
    };
    for (const auto& c : cases) {
        const QzDbObjectId room(addRoom(c.pick.x, c.pick.y), KvDbHandle(), QzArray<KvDbHandle>());
        ASSERT_FALSE(room.getId().isNull()) << c.name;
        ASSERT_EQ(manager.prepareRoomContext(room), Korv::eOk) << c.name;
        QzArray<QzQntSubEntityData> records;
        ASSERT_EQ(manager.collectRoomSubEntities(room, 0x1, records), Korv::eOk) << c.name;
        const QzQntSubEntityData* curved = wallStartingAt(records, c.arcStart);
        const QzQntSubEntityData* straight = wallStartingAt(records, c.straightStart);
        ASSERT_NE(curved, nullptr) << c.name;
        ASSERT_NE(straight, nullptr) << c.name;
        const QzQntBeamData* beam = beamOf(*curved);
        ASSERT_NE(beam, nullptr) << c.name << ": the beam covers the curved wall";
        EXPECT_NEAR(beam->area, c.area, 1e-6) << c.name;
        EXPECT_NEAR(beam->length, c.length, 1e-6) << c.name;
        EXPECT_EQ(beamOf(*straight), nullptr) << c.name;
    }
}

// An arc wall of radius 5 swept through 270 degrees: its openings are placed by their
// length along the arc, not by their projection onto the chord (which folds back).
TEST_F(WallSurfaceTest, OpeningsOfAnArcWallBelongToTheStretchTheyLieOn) {
    auto* wall = new QelDbWall();
    const double pi = std::acos(-1.0);
    ASSERT_EQ(wall->set(KvGePoint3d(5, 0, 0), KvGePoint3d(0, -5, 0), 0.3, 2.5, std::tan(1.5 * pi / 4.0)), Korv::eOk);
    const KvDbObjectId wallId = add(wall);
    const auto onArc = [](double degrees, double radius = 5.0) {
        const double a = degrees * std::acos(-1.0) / 180.0;
        return KvGePoint3d(radius * std::cos(a), radius * std::sin(a), 0.0);
    };
    // A door whose left edge stands at the angle, running along the arc's tangent.
    const auto doorAt = [&](double degrees) {
        auto* door = new QelDbDoor();
        EXPECT_EQ(door->setSize(0.9, 2.0), Korv::eOk);
        const double a = degrees * pi / 180.0;
        const KvGeVector3d x(-std::sin(a), std::cos(a), 0.0), z(0, 0, 1);
        KvGeMatrix3d ecs;
        ecs.setCoordSystem(onArc(degrees), x, z.crossProduct(x), z);
        EXPECT_EQ(door->setEcs(ecs), Korv::eOk);
        return add(door);
    };
    const KvDbObjectId first = doorAt(45.0), second = doorAt(200.0);
    // The room stretches: 0 to 135 degrees and 135 to 270 degrees (on the wall's inner face).
    const KvGePoint3d p0 = onArc(0.0, 4.85), p135 = onArc(135.0, 4.85), p270 = onArc(270.0, 4.85);
    const struct {
        KvDbObjectId door;
        bool inFirst, inSecond;
    } cases[] = {{first, true, false}, {second, false, true}};
    KvDbObjectPointer<QelDbWall> openWall(wallId, KvDb::kForRead);
    for (const auto& c : cases) {
        KvDbObjectPointer<KvDbEntity> door(c.door, KvDb::kForRead);
        ASSERT_EQ(door.openStatus(), Korv::eOk);
        const KvGeMatrix3d identity;
        EXPECT_EQ(manager.isHostedObjectBetween(door, openWall, p0, p135, identity), c.inFirst);
        EXPECT_EQ(manager.isHostedObjectBetween(door, openWall, p270, p135, identity), c.inSecond);
    }
    // A wall is no hosted object.
    EXPECT_FALSE(manager.isHostedObjectBetween(openWall, openWall, p0, p270, KvGeMatrix3d()));
}

// End to end: a half circle of radius 5 walled in, its diameter walled and a wall from
// the centre to the top splitting it into two rooms, one door anchored in each stretch of
// the arc wall by its length along the arc. Each room's arc-wall face lists its own door.
TEST_F(WallSurfaceTest, EachRoomOfAnArcWallGetsTheDoorOfItsOwnStretch) {
    auto* arc = new QelDbWall();
    ASSERT_EQ(arc->set(KvGePoint3d(5, 0, 0), KvGePoint3d(-5, 0, 0), 0.3, 2.5, 1.0), Korv::eOk);
    const KvDbObjectId arcId = add(arc);
    for (const auto& ends : {std::pair<KvGePoint3d, KvGePoint3d>{{-5, 0, 0}, {5, 0, 0}}, {{0, 0, 0}, {0, 5, 0}}}) {
        auto* wall = new QelDbWall();
        ASSERT_EQ(wall->set(ends.first, ends.second, 0.3, 2.5), Korv::eOk);
        add(wall);
    }
    // Left edges 3.00 (34 degrees, east room) and 11.00 (126 degrees, west room) along the arc.
    std::vector<KvDbObjectId> doors;
    for (double offset : {3.0, 11.0}) {
        auto* door = new QelDbDoor();
        ASSERT_EQ(door->setSize(0.9, 2.0), Korv::eOk);
        const KvDbObjectId id = add(door);
        KvDbObjectPointer<QelDbDoor> open(id, KvDb::kForWrite);
        KvDbObjectPointer<QelDbWall> wall(arcId, KvDb::kForWrite);
        ASSERT_EQ(open->anchorTo(wall, offset, 0.0), Korv::eOk);
        const double a = (offset + 0.45) / 5.0;
        KvGeVector3d x, y, z;
        open->getAxes(x, y, z);
        const KvGePoint3d middle = open->location() + x * 0.45;
        EXPECT_NEAR(middle.distanceTo(KvGePoint3d(5 * std::cos(a), 5 * std::sin(a), 0)), 0.0, 0.03)
            << "the door stands on the arc";
        doors.push_back(id);
    }
    {
        // The doors cut the arc wall.
        KvDbObjectPointer<QelDbWall> wall(arcId, KvDb::kForRead);
        Volumod::Body gross, cut;
        ASSERT_EQ(wall->grossBodyLocal(gross), Korv::eOk);
        ASSERT_EQ(wall->bodyLocal(cut), Korv::eOk);
        EXPECT_NEAR(gross.volume() - cut.volume(), 2 * 0.9 * 2.0 * 0.3, 0.02);
    }
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    const struct {
        double x;
        KvDbObjectId door;
    } rooms[] = {{2.0, doors[0]}, {-2.0, doors[1]}};
    for (const auto& r : rooms) {
        const QzDbObjectId room(addRoom(r.x, 2.0), KvDbHandle(), QzArray<KvDbHandle>());
        ASSERT_FALSE(room.getId().isNull());
        ASSERT_EQ(manager.prepareRoomContext(room), Korv::eOk);
        QzArray<QzQntSubEntityData> records;
        ASSERT_EQ(manager.collectRoomSubEntities(room, 0x1, records), Korv::eOk);
        std::vector<KvDbObjectId> found;
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            if (records[i].entityId().getId() != arcId) continue;
            for (INT_PTR k = 0; k < records[i].subAreaArray().GetSize(); ++k) {
                const KvDbObjectId sub = records[i].subAreaArray()[k].entityId().getId();
                if (std::find(doors.begin(), doors.end(), sub) != doors.end()) found.push_back(sub);
            }
        }
        ASSERT_EQ(found.size(), 1u) << "room at x " << r.x;
        EXPECT_EQ(found[0], r.door) << "room at x " << r.x;
    }
}

// A room 10 x 6 on its walls' centre lines (0.30 thick, 2.50 high) split by a curved wall from
// (6, 0) to (6, 6), bulge 0.25: sagitta 0.75, radius 6.375 about (0.375, 3), bowing east. Its
// faces r = 6.325 (west, the concave side, towards the centre) and R = 6.425 end on the outer
// walls' faces y = 0.15 and 5.85, 2.85 off the centre's line: arcs of 2 r asin(2.85 / r) =
// 5.912981 and 5.905718, at 2.50 14.782453 and 14.764295. (The concave face once took the outer
// walls' faces too: they start on its circle and face it, so they passed for its facets.)
TEST_F(WallSurfaceTest, TheFacesOfACurvedWallEndAtTheWallsItMeets) {
    auto* arc = new QelDbWall();
    ASSERT_EQ(arc->set(KvGePoint3d(6, 0, 0), KvGePoint3d(6, 6, 0), 0.1, 2.5, 0.25), Korv::eOk);
    const KvDbObjectId arcId = add(arc);
    const KvGePoint3d corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
    for (int i = 0; i < 4; ++i) {
        auto* wall = new QelDbWall();
        ASSERT_EQ(wall->set(corners[i], corners[(i + 1) % 4], 0.3, 2.5), Korv::eOk);
        add(wall);
    }
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    const struct { double x, area; } rooms[] = {{3.0, 14.782453}, {9.0, 14.764295}};
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.x);
        const QzDbObjectId room(addRoom(r.x, 3.0), KvDbHandle(), QzArray<KvDbHandle>());
        ASSERT_FALSE(room.getId().isNull());
        ASSERT_EQ(manager.prepareRoomContext(room), Korv::eOk);
        QzArray<QzQntSubEntityData> records;
        ASSERT_EQ(manager.collectRoomSubEntities(room, 0x1, records), Korv::eOk);
        const QzQntWallData* face = nullptr;
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            if (records[i].entityId().getId() == arcId) face = wallRecord(records[i]);
        ASSERT_NE(face, nullptr);
        EXPECT_NEAR(face->area, r.area, 1e-3);
        EXPECT_NEAR(face->height, 2.5, 1e-6);
    }
}

// A window round the corner at a wall's end counts by the middle of its leg in that wall.
TEST_F(WallSurfaceTest, ACornerWindowCountsByItsLegInTheWall) {
    auto* wall = new QelDbWall();
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0), 0.3, 2.5), Korv::eOk);
    const KvDbObjectId wallId = add(wall);
    auto* window = new QelDbWindow();
    ASSERT_EQ(window->setSize(3.0, 1.2), Korv::eOk);
    ASSERT_EQ(window->setEcs(KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0))), Korv::eOk);
    QelCornerWindowRecord corner;
    corner.currentWallId = corner.connectedWallId = wallId;
    corner.jointPoint = KvGePoint3d(0, 0, 0); // at the wall's end
    corner.currentLegLength = 2.0;
    ASSERT_EQ(window->setCornerRecord(corner), Korv::eOk);
    const KvDbObjectId windowId = add(window);
    KvDbObjectPointer<QelDbWall> openWall(wallId, KvDb::kForRead);
    KvDbObjectPointer<KvDbEntity> openWindow(windowId, KvDb::kForRead);
    const KvGeMatrix3d identity;
    // The leg runs from 10 back to 8: its middle lies at 9.
    EXPECT_TRUE(
        manager.isHostedObjectBetween(openWindow, openWall, KvGePoint3d(5, 0, 0), KvGePoint3d(9.5, 0, 0), identity));
    EXPECT_FALSE(
        manager.isHostedObjectBetween(openWindow, openWall, KvGePoint3d(9.5, 0, 0), KvGePoint3d(10, 0, 0), identity));
}

// A window counts on a stretch of its wall by the middle of its plan outline wherever the wall
// stands: at the origin, at a site coordinate of millions of metres, and turned there. The wall
// runs 10 m from its start P along d, the window 1.00 wide stands 4.00 from P, so its middle
// lies 4.50 along (its plan line's middle, taken as built). The stretch 4.40 .. 4.60 holds it,
// 4.60 .. 10.00 does not. Far out the middle was once taken metres off the window (the outline's
// centroid summed products of the site coordinates), and the window lost its stretch.
TEST_F(WallSurfaceTest, AWindowCountsOnItsStretchFarFromTheOrigin) {
    struct Site {
        double x, y, degrees;
    };
    for (const Site& site : {Site{0, 0, 0}, Site{3500000, 5800000, 0}, Site{3500000, 5800000, 35}}) {
        SCOPED_TRACE(testing::Message() << site.x << ", " << site.y << " turned " << site.degrees);
        const double a = site.degrees * M_PI / 180.0;
        const KvGePoint3d p(site.x, site.y, 0);
        const KvGeVector3d d(std::cos(a), std::sin(a), 0);
        auto* wall = new QelDbWall();
        ASSERT_EQ(wall->set(p, p + d * 10.0, 0.3, 2.5), Korv::eOk);
        const KvDbObjectId wallId = add(wall);
        auto* window = new QelDbWindow();
        ASSERT_EQ(window->setSize(1.0, 1.2), Korv::eOk);
        ASSERT_EQ(window->setEcs(KvGeMatrix3d::translation(p + d * 4.0 - KvGePoint3d::kOrigin) *
                                 KvGeMatrix3d::rotation(a, KvGeVector3d::kZAxis, KvGePoint3d::kOrigin)),
                  Korv::eOk);
        const KvDbObjectId windowId = add(window);
        KvDbObjectPointer<QelDbWall> openWall(wallId, KvDb::kForRead);
        KvDbObjectPointer<KvDbEntity> openWindow(windowId, KvDb::kForRead);
        std::unique_ptr<KvDbLine> line(QelDbOpeningBase::cast(openWindow.object())->planLine());
        ASSERT_NE(line, nullptr);
        const KvGePoint3d mid = line->startPoint() + (line->endPoint() - line->startPoint()) / 2.0;
        EXPECT_NEAR(mid.distanceTo(p), 4.5, 1e-6);
        const KvGeMatrix3d identity;
        EXPECT_TRUE(manager.isHostedObjectBetween(openWindow, openWall, p + d * 4.4, p + d * 4.6, identity));
        EXPECT_FALSE(manager.isHostedObjectBetween(openWindow, openWall, p + d * 4.6, p + d * 10.0, identity));
    }
}

TEST_F(WallSurfaceTest, CeilingHolesMarkedAsRefurbishedAreNew) {
    const char* scene = "units metres\n"
                        "wall 0 0 10 0 0.3 2.5\n"
                        "wall 10 0 10 8 0.3 2.5\n"
                        "wall 10 8 0 8 0.3 2.5\n"
                        "wall 0 8 0 0 0.3 2.5\n"
                        "slab 2.5 0.2 -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15\n"
                        "hole 2 2  3 2  3 3  2 3\n"
                        "hole 5 2  6 2  6 3  5 3\n";
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    planes.top = 2.5; // the room ends under the slab
    const KvArray<KvDbObjectId> slabs = objectsOf(QelDbSlab::desc());
    ASSERT_EQ(slabs.length(), 1);
    int markedRing = -1;
    {
        KvDbObjectPointer<QelDbSlab> slab(slabs[0], KvDb::kForRead);
        markedRing = slab->ringNumber(2);
    }
    const QzDbObjectId room(addRoom(5, 4), KvDbHandle(), QzArray<KvDbHandle>());
    auto* mass = new QelDbMassElem;
    ASSERT_EQ(mass->setBox(0.2, 0.2, 0.2), Korv::eOk);
    const KvDbObjectId marker = add(mass);
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    ASSERT_EQ(manager.prepareRoomContext(room), Korv::eOk);
    // The service is attached once the room's context stands, so that only the slab's own
    // surface asks it.
    testkit::RefurbishDouble refurbish;
    refurbish.states[slabs[0]] = 1;
    refurbish.ringMarkers[marker] = {slabs[0], markedRing};
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    const QzDbObjectId slabId(slabs[0], KvDbHandle(), QzArray<KvDbHandle>());
    QzArray<int> rings;
    manager.collectRefurbishedSlabRings(slabId, rings);
    ASSERT_EQ(rings.GetSize(), 1);
    EXPECT_EQ(rings[0], markedRing);

    ASSERT_EQ(manager.roomContext().ceilingSlabs.GetSize(), 1);
    QzQntSubEntityData record;
    record.setEntityId(manager.roomContext().ceilingSlabs[0]);
    record.setType(QzQntEntityType::kSlab);
    record.setRoomObjType(zeva::kRoomCeilingSide);
    const bool clip = true;
    ASSERT_EQ(manager.calculateSlabSurface(record, true, room, &clip), Korv::eOk);
    std::map<int, short> classes; // by ply
    const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
    for (INT_PTR i = 0; i < subs.GetSize(); ++i)
        if (subs[i].subEntity() == zeva::kSubAreaPolyline && subs[i].ply() > 0)
            classes[subs[i].ply()] = subs[i].refType();
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[1], 1) << "an existing hole";
    EXPECT_EQ(classes[2], 2) << "the marked hole is new";
}


// A roof under a ceiling slab's plane: the ceiling lists, not subtracting, the roof's area
// under its plane inside the room (as the room's stored entries measure it); the floor slab,
// under which no roof lies, lists none.
TEST_F(WallSurfaceTest, RoofsInTheSlabPlaneAreListedWithTheSlab) {
    const char* scene = "units metres\n"
                        "wall 0 0 10 0 0.3 2.5\n"
                        "wall 10 0 10 8 0.3 2.5\n"
                        "wall 10 8 0 8 0.3 2.5\n"
                        "wall 0 8 0 0 0.3 2.5\n"
                        "slab -0.2 0.2 -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15\n"
                        "slab 3.0 0.2 -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15\n"
                        "roof 2.5  30 30 30 30   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15\n";
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    planes.top = 2.5;
    const QzDbObjectId room(addRoom(5, 4), KvDbHandle(), QzArray<KvDbHandle>());
    ASSERT_EQ(manager.readRoomSettings(), Korv::eOk);
    ASSERT_EQ(manager.prepareRoomContext(room), Korv::eOk);
    const auto& context = manager.roomContext();
    ASSERT_EQ(context.roofs.GetSize(), 1);
    auto roofAreas = [&](const QzDbObjectId& slab, int kind) {
        QzQntSubEntityData record;
        record.setEntityId(slab);
        record.setType(QzQntEntityType::kSlab);
        record.setRoomObjType(static_cast<short>(kind));
        const bool clip = true;
        EXPECT_EQ(manager.calculateSlabSurface(record, true, room, &clip), Korv::eOk);
        std::vector<double> areas;
        for (INT_PTR i = 0; i < record.subAreaArray().GetSize(); ++i) {
            const QzQntSubAreaData& sub = record.subAreaArray()[i];
            if (sub.name() != roomtest::moduleText(8072)) continue;
            EXPECT_EQ(sub.entityId(), context.roofs[0]);
            EXPECT_FALSE(sub.subtract());
            const auto* r = dynamic_cast<const QzQntPLineData*>(sub.quantities());
            areas.push_back(r != nullptr ? r->area : -1.0);
        }
        return areas;
    };
    ASSERT_EQ(context.ceilingSlabs.GetSize(), 1);
    const std::vector<double> ceiling = roofAreas(context.ceilingSlabs[0], 3);
    ASSERT_EQ(ceiling.size(), 1u);
    double expected = 0.0;
    {
        KvDbObjectPointer<KvDbEntity> slab(context.ceilingSlabs[0].getId(), KvDb::kForRead);
        ASSERT_EQ(manager.getRoofAreaInSlabPlane(slab.object(), context.ceilingSlabs[0], context.roofs[0], expected),
                  Korv::eOk);
    }
    EXPECT_GT(expected, 1.0);
    EXPECT_NEAR(ceiling[0], expected, 1e-9);
    ASSERT_EQ(context.floorSlabs.GetSize(), 1);
    EXPECT_TRUE(roofAreas(context.floorSlabs[0], 2).empty());
}

} // namespace
