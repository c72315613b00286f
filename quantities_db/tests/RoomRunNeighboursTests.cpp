// The room take-off over several houses in one drawing: each room gets only the objects
// around it, and the next run sees what was added to the drawing after the last one.
#include <cwchar>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RoomCalcTestUtil.h"
#include "../src/roomcalc/JnDbQntRoomBoundary.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"

namespace {

std::set<KvDbObjectId> objectsOfKind(const QzRoomQntData& room, int kind) {
    std::set<KvDbObjectId> ids;
    if (const QzRoomQntTypeData* type = roomtest::kindIn(room, kind))
        for (INT_PTR i = 0; i < type->objects.GetSize(); ++i) ids.insert(type->objects[i].object);
    return ids;
}

// The sample house and a second one 20 m east of it, without a floor slab.
std::string secondHouseWithoutSlab() {
    return std::string(roomtest::houseScene()) +
           "wall 20 0 30 0 0.3 2.5\n"
           "wall 30 0 30 8 0.3 2.5\n"
           "wall 30 8 20 8 0.3 2.5\n"
           "wall 20 8 20 0 0.3 2.5\n"
           "roof 2.5 30 30 30 30 19.85 -0.15 30.15 -0.15 30.15 8.15 19.85 8.15\n";
}

// A record's figures as text: a wall's area, height, length and width, a slab's area, an
// opening's area, room-side reveal area and room number.
std::wstring figures(const QzQuantitiesData* q) {
    wchar_t text[160] = {0};
    if (const auto* wall = dynamic_cast<const QzQntWallData*>(q))
        std::swprintf(text, 160, L"wall %.6f %.6f %.6f %.6f", wall->area, wall->height, wall->length, wall->width);
    else if (const auto* slab = dynamic_cast<const QzQntSlabData*>(q))
        std::swprintf(text, 160, L"slab %.6f", slab->area);
    else if (const auto* filing = dynamic_cast<const QzQntFilingData*>(q))
        std::swprintf(text, 160, L"filing %.6f %.6f %d", filing->area, filing->roomRevealArea, filing->roomQntId);
    return std::wstring(text);
}

} // namespace

TEST_F(RoomCalcTest, EachRoomOfARunGetsItsOwnNeighboursAndTheNextRunSeesNewObjects) {
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), secondHouseWithoutSlab(), result), Korv::eOk) << result.error;
    const KvDbObjectId west = addRoom(5, 4, L"0.01"), east = addRoom(25, 4, L"0.02");
    const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc()), roofs = objectsOf(QelDbRoof::desc());
    const KvArray<KvDbObjectId> slabs = objectsOf(QelDbSlab::desc());
    ASSERT_EQ(walls.length(), 8);
    ASSERT_EQ(roofs.length(), 2);
    ASSERT_EQ(slabs.length(), 1);
    const std::set<KvDbObjectId> westWalls{walls[0], walls[1], walls[2], walls[3]};
    const std::set<KvDbObjectId> eastWalls{walls[4], walls[5], walls[6], walls[7]};

    RoomManagerUnderTest manager;
    KvDbObjectIdArray ids;
    ids.append(west);
    ids.append(east);
    QzArray<QzRoomQntData> out;
    ASSERT_EQ(manager.calculateRooms(ids, out, CString()), Korv::eOk);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_EQ(objectsOfKind(out[0], 1), westWalls);
    EXPECT_EQ(objectsOfKind(out[0], 2), std::set<KvDbObjectId>{slabs[0]});
    EXPECT_EQ(objectsOfKind(out[0], 3), std::set<KvDbObjectId>{roofs[0]});
    EXPECT_EQ(objectsOfKind(out[1], 1), eastWalls);
    EXPECT_EQ(roomtest::kindIn(out[1], 2), nullptr) << "the west house's slab lies beyond the east room";
    EXPECT_EQ(objectsOfKind(out[1], 3), std::set<KvDbObjectId>{roofs[1]});

    // The east house gets its slab; the next run finds it.
    auto* slab = new QelDbSlab;
    QelGeProfile outline;
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(19.85, -0.15), KvGePoint2d(30.15, -0.15), KvGePoint2d(30.15, 8.15),
                                 KvGePoint2d(19.85, 8.15)})
        corners.append(p);
    ASSERT_EQ(outline.appendRing(new QelGeRing(corners)), Korv::eOk);
    ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
    ASSERT_EQ(slab->setThickness(0.2), Korv::eOk);
    ASSERT_EQ(slab->setLocation(KvGePoint3d(0, 0, -0.2)), Korv::eOk);
    const KvDbObjectId eastSlab = add(slab);
    ASSERT_EQ(manager.calculateRooms(ids, out, CString()), Korv::eOk);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_EQ(objectsOfKind(out[1], 2), std::set<KvDbObjectId>{eastSlab});
    EXPECT_EQ(objectsOfKind(out[0], 2), std::set<KvDbObjectId>{slabs[0]});
}

// Whether a slab touches the walls is answered once per run, not once per session: a slab
// shrunk away from the walls between two runs is no longer the room's floor slab.
TEST_F(RoomCalcTest, ASlabShrunkAwayFromTheWallsLeavesTheRoomInTheNextRun) {
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), secondHouseWithoutSlab(), result), Korv::eOk) << result.error;
    const KvDbObjectId west = addRoom(5, 4, L"0.01");
    const KvArray<KvDbObjectId> slabs = objectsOf(QelDbSlab::desc());
    ASSERT_EQ(slabs.length(), 1);

    RoomManagerUnderTest manager;
    KvDbObjectIdArray ids;
    ids.append(west);
    QzArray<QzRoomQntData> out;
    ASSERT_EQ(manager.calculateRooms(ids, out, CString()), Korv::eOk);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(objectsOfKind(out[0], 2), std::set<KvDbObjectId>{slabs[0]});

    QelDbSlab* slab = nullptr;
    ASSERT_EQ(kvdbOpenObject(slab, slabs[0], KvDb::kForWrite), Korv::eOk);
    QelGeProfile inside;
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(3, 3), KvGePoint2d(7, 3), KvGePoint2d(7, 5), KvGePoint2d(3, 5)})
        corners.append(p);
    ASSERT_EQ(inside.appendRing(new QelGeRing(corners)), Korv::eOk);
    const Korv::ErrorStatus shrunk = slab->setOutline(inside);
    slab->close();
    ASSERT_EQ(shrunk, Korv::eOk);
    ASSERT_EQ(manager.calculateRooms(ids, out, CString()), Korv::eOk);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(roomtest::kindIn(out[0], 2), nullptr) << "the shrunk slab no longer touches the walls";
}

// Within a run a room looks only at objects whose plan extents can reach its own: a slab
// under every house still reaches the last room, a slab over one house only that one.
TEST_F(RoomCalcTest, AWideSlabReachesEveryRoomOfARunAndANarrowOneOnlyItsOwn) {
    std::string scene = "units metres\n";
    for (int k = 0; k < 3; ++k) {
        const std::string x0 = std::to_string(20 * k), x1 = std::to_string(20 * k + 10);
        scene += "wall " + x0 + " 0 " + x1 + " 0 0.3 2.5\n";
        scene += "wall " + x1 + " 0 " + x1 + " 8 0.3 2.5\n";
        scene += "wall " + x1 + " 8 " + x0 + " 8 0.3 2.5\n";
        scene += "wall " + x0 + " 8 " + x0 + " 0 0.3 2.5\n";
    }
    scene += "slab -0.2 0.2 -0.15 -0.15 50.15 -0.15 50.15 8.15 -0.15 8.15\n";  // under all three
    scene += "slab 2.5 0.2 19.85 -0.15 30.15 -0.15 30.15 8.15 19.85 8.15\n";   // over the middle one
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    KvDbObjectIdArray ids;
    for (int k = 0; k < 3; ++k) ids.append(addRoom(20 * k + 5, 4, (L"0.0" + std::to_wstring(k + 1)).c_str()));
    const KvArray<KvDbObjectId> slabs = objectsOf(QelDbSlab::desc());
    ASSERT_EQ(slabs.length(), 2);

    RoomManagerUnderTest manager;
    QzArray<QzRoomQntData> out;
    ASSERT_EQ(manager.calculateRooms(ids, out, CString()), Korv::eOk);
    ASSERT_EQ(out.GetSize(), 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(objectsOfKind(out[k], 2), std::set<KvDbObjectId>{slabs[0]});
        EXPECT_EQ(objectsOfKind(out[k], 3).count(slabs[1]), k == 1 ? 1u : 0u);
    }
}

// Rooms measured one by one give the same surfaces in a room run (the neighbours of each
// class found once for all rooms) as without one (the drawing walked for every room).
TEST_F(RoomCalcTest, RoomsMeasuredOneByOneGiveTheSameSurfacesInARoomRunAsWithout) {
    std::string scene = std::string(roomtest::houseScene());
    for (int k = 1; k < 3; ++k) {
        const std::string x0 = std::to_string(20 * k), x1 = std::to_string(20 * k + 10);
        scene += "wall " + x0 + " 0 " + x1 + " 0 0.3 2.5\n";
        scene += "wall " + x1 + " 0 " + x1 + " 8 0.3 2.5\n";
        scene += "wall " + x1 + " 8 " + x0 + " 8 0.3 2.5\n";
        scene += "wall " + x0 + " 8 " + x0 + " 0 0.3 2.5\n";
    }
    scene += "slab 2.5 0.2 19.85 -0.15 50.15 -0.15 50.15 8.15 19.85 8.15\n";  // over the two eastern houses
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    std::vector<QzDbObjectId> rooms;
    for (int k = 0; k < 3; ++k)
        rooms.emplace_back(addRoom(20 * k + 5, 4, (L"0.0" + std::to_wstring(k + 1)).c_str()), KvDbHandle(),
                           QzArray<KvDbHandle>());
    auto measure = [&rooms](bool inRun) {
        RoomManagerUnderTest manager;
        std::unique_ptr<JnDbQntRoomCalculationManager::RoomRun> run;
        if (inRun) run = std::make_unique<JnDbQntRoomCalculationManager::RoomRun>(manager);
        std::vector<std::wstring> surfaces;
        for (const QzDbObjectId& room : rooms) {
            EXPECT_EQ(manager.prepareRoomContext(room), Korv::eOk);
            QzArray<QzQntSubEntityData> faces;
            EXPECT_EQ(manager.collectRoomSubEntities(room, 0xF, faces), Korv::eOk);
            for (INT_PTR i = 0; i < faces.GetSize(); ++i)
                surfaces.push_back(faces[i].entityId().getId().handle().ascii() + L" " +
                                   std::to_wstring(faces[i].roomObjType()) + L" " +
                                   faces[i].surface().GetString() + L" " + faces[i].description().GetString() +
                                   L" " + std::to_wstring(faces[i].subAreaArray().GetSize()));
            surfaces.emplace_back(L"--");
        }
        return surfaces;
    };
    const std::vector<std::wstring> without = measure(false);
    EXPECT_EQ(measure(true), without);
    EXPECT_GT(without.size(), 12u) << "every room has its walls, floor and ceiling surfaces";
}

// The room calculation the tender bills are made of measures every room in one room run with
// the body caches on (the walls' bodies, the labels and each class's objects found once): the
// quantities are those of rooms measured one by one without either. Three houses in a row,
// each wall with a window, a floor slab under all of them: walls of 10 m and 8 m by 2.50 m.
TEST_F(RoomCalcTest, RoomsMeasuredWithTheBodyCachesInARoomRunGiveTheSameQuantities) {
    std::string scene = "units metres\nmaterial M\nwallstyle W M=M\nwindowstyle F\n";
    for (int k = 0; k < 3; ++k) {
        const double x = 15.0 * k;
        scene += "wall " + std::to_string(x) + " 0 " + std::to_string(x + 10) + " 0 0.3 2.5\n";
        scene += "wall " + std::to_string(x + 10) + " 0 " + std::to_string(x + 10) + " 8 0.3 2.5\n";
        scene += "wall " + std::to_string(x + 10) + " 8 " + std::to_string(x) + " 8 0.3 2.5\n";
        scene += "wall " + std::to_string(x) + " 8 " + std::to_string(x) + " 0 0.3 2.5\n";
        for (int w = 1; w <= 4; ++w) scene += "window " + std::to_string(4 * k + w) + " 3.0 0.9 2.0 1.4\n";
    }
    scene += "slab -0.2 0.2 -0.15 -0.15 40.15 -0.15 40.15 8.15 -0.15 8.15\n";
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    std::vector<QzDbObjectId> rooms;
    for (int k = 0; k < 3; ++k)
        rooms.emplace_back(addRoom(15.0 * k + 5, 4, (L"0.0" + std::to_wstring(k + 1)).c_str()), KvDbHandle(),
                           QzArray<KvDbHandle>());
    auto measure = [&](bool cached) {
        RoomManagerUnderTest manager;
        if (cached) {
            EXPECT_EQ(manager.activateBodyCaches(), Korv::eOk);
        }
        std::vector<std::wstring> quantities;
        {
            std::unique_ptr<JnDbQntRoomCalculationManager::RoomRun> run;
            if (cached) run = std::make_unique<JnDbQntRoomCalculationManager::RoomRun>(manager);
            for (const QzDbObjectId& room : rooms) {
                EXPECT_EQ(manager.prepareRoomContext(room), Korv::eOk);
                QzArray<QzQntSubEntityData> faces;
                EXPECT_EQ(manager.collectRoomSubEntities(room, 0xF, faces), Korv::eOk);
                for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
                    quantities.push_back(faces[i].entityId().getId().handle().ascii() + L" " +
                                         faces[i].description().GetString() + L" " + figures(faces[i].quantities()));
                    for (INT_PTR s = 0; s < faces[i].subAreaArray().GetSize(); ++s)
                        quantities.push_back(L"  " + figures(faces[i].subAreaArray()[s].quantities()));
                }
                quantities.emplace_back(L"--");
            }
        }
        if (cached) {
            EXPECT_EQ(manager.deactivateBodyCaches(), Korv::eOk);
        }
        return quantities;
    };
    const std::vector<std::wstring> oneByOne = measure(false);
    EXPECT_EQ(measure(true), oneByOne);
    // Each room: four walls, each with its window, the floor and the ceiling surface.
    int windows = 0;
    for (const std::wstring& line : oneByOne) windows += line.rfind(L"  filing 2.800000", 0) == 0 ? 1 : 0;
    EXPECT_EQ(windows, 12) << "every window 2.00 x 1.40 = 2.80 m2 on its wall";
}

namespace {

// Two houses of walls 0.30 wide (the style's plies centred on 10 x 8 centre lines), 2.50
// high, on one slab; in each, the first wall (10 m) has two windows 2.00 x 1.40, the second
// (8 m) one window 1.20 x 1.00, the third (10 m) a door 1.00 x 2.10 from the floor, the
// fourth none.
std::string housesWithOpenings(const std::string& plies) {
    std::string scene = "units metres\nmaterial M\nwallstyle W " + plies + "\nwindowstyle F\ndoorstyle T\n";
    for (int k = 0; k < 2; ++k) {
        const std::string x0 = std::to_string(15 * k), x1 = std::to_string(15 * k + 10);
        scene += "wall " + x0 + " 0 " + x1 + " 0 0.3 2.5\n";
        scene += "wall " + x1 + " 0 " + x1 + " 8 0.3 2.5\n";
        scene += "wall " + x1 + " 8 " + x0 + " 8 0.3 2.5\n";
        scene += "wall " + x0 + " 8 " + x0 + " 0 0.3 2.5\n";
        const std::string first = std::to_string(4 * k + 1), second = std::to_string(4 * k + 2),
                          third = std::to_string(4 * k + 3);
        scene += "window " + first + " 1.0 0.9 2.0 1.4\nwindow " + first + " 5.0 0.9 2.0 1.4\n";
        scene += "window " + second + " 3.0 1.0 1.2 1.0\n";
        scene += "door " + third + " 4.0 0 1.0 2.1\n";
    }
    return scene + "slab -0.2 0.2 -0.15 -0.15 25.15 -0.15 25.15 8.15 -0.15 8.15\n";
}

// The figures of every room surface of the rooms, measured in one room run with the body
// caches, the openings cut from each ply or once from the united plies; `wallFigures` gets
// each wall's record and sub-areas.
std::vector<std::wstring> measureWithOpenings(const std::vector<QzDbObjectId>& rooms, bool perPly,
                                              std::map<KvDbObjectId, std::vector<std::wstring>>& wallFigures) {
    qntroom::testing::cutOpeningsPerPly(perPly);
    RoomManagerUnderTest manager;
    EXPECT_EQ(manager.activateBodyCaches(), Korv::eOk);
    std::vector<std::wstring> quantities;
    wallFigures.clear();
    {
        const JnDbQntRoomCalculationManager::RoomRun run(manager);
        for (const QzDbObjectId& room : rooms) {
            EXPECT_EQ(manager.prepareRoomContext(room), Korv::eOk);
            QzArray<QzQntSubEntityData> faces;
            EXPECT_EQ(manager.collectRoomSubEntities(room, 0xF, faces), Korv::eOk);
            for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
                std::vector<std::wstring>& own = wallFigures[faces[i].entityId().getId()];
                own.push_back(figures(faces[i].quantities()));
                for (INT_PTR s = 0; s < faces[i].subAreaArray().GetSize(); ++s)
                    own.push_back(L"  " + figures(faces[i].subAreaArray()[s].quantities()));
                quantities.insert(quantities.end(), own.end() - 1 - faces[i].subAreaArray().GetSize(), own.end());
            }
            quantities.emplace_back(L"--");
        }
    }
    EXPECT_EQ(manager.deactivateBodyCaches(), Korv::eOk);
    qntroom::testing::cutOpeningsPerPly(false);
    return quantities;
}

// The room lies between the inner faces: 9.70 x 7.70. Each wall's first sub-area is the whole
// wall, its room-side contact with the holes cut plus its openings given back: 9.70 x 2.50 =
// 24.25 for the long walls and 7.70 x 2.50 = 19.25 for the short ones (holes not cut would
// add their areas: 24.25 + 2 x 2.80 = 29.85 on the first wall); the two equal windows make
// one sub-area. The wall's area deducts only openings over 2.50 m2: 24.25 - 2 x 2.80 = 18.65
// on the first wall, the others keep 19.25 and 24.25 (1.20 and 2.10 stay in).
void expectWallsOfHousesWithOpenings(const KvArray<KvDbObjectId>& walls,
                                     const std::map<KvDbObjectId, std::vector<std::wstring>>& wallFigures) {
    ASSERT_EQ(walls.length(), 8);
    const double areas[4] = {18.65, 19.25, 24.25, 19.25};
    const std::vector<std::wstring> openings[4] = {{L"  filing 24.25000", L"  filing 2.800000"},
                                                   {L"  filing 19.25000", L"  filing 1.200000"},
                                                   {L"  filing 24.25000", L"  filing 2.100000"},
                                                   {L"  filing 19.25000"}};
    for (int w = 0; w < 8; ++w) {
        SCOPED_TRACE(w);
        const auto own = wallFigures.find(walls[w]);
        ASSERT_TRUE(own != wallFigures.end() && !own->second.empty());
        wchar_t area[32] = {0};
        std::swprintf(area, 32, L"wall %.6f ", areas[w % 4]);
        EXPECT_EQ(own->second[0].rfind(area, 0), 0u) << own->second[0];
        std::vector<std::wstring> found;
        for (size_t s = 1; s < own->second.size(); ++s)
            if (own->second[s].rfind(L"  filing", 0) == 0) found.push_back(own->second[s].substr(0, 17));
        EXPECT_EQ(found, openings[w % 4]);
    }
}

} // namespace

// The room calculation cuts each opening once out of the wall's united plies; cutting it out
// of every ply and uniting the holed plies, as before, gives the same quantities, for walls
// of two plies (0.20 + 0.10), for walls whose united plies the modeler refuses (those are
// measured by plies again), and for walls of one ply (0.30, measured by plies: cutting once
// saves them nothing). The figures as derived above.
TEST_F(RoomCalcTest, OpeningsCutOnceFromTheUnitedPliesGiveTheQuantitiesOfOpeningsCutFromEachPly) {
    struct Case {
        const char* plies;
        bool unitedPliesFail;
    };
    const Case cases[] = {{"A=M:0.2 B=M:0.1", false}, {"A=M:0.2 B=M:0.1", true}, {"A=M:0.3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plies) + (c.unitedPliesFail ? ", united plies refused" : ""));
        // A drawing of its own for each case.
        TearDown();
        SetUp();
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(db.get(), housesWithOpenings(c.plies), result), Korv::eOk) << result.error;
        ASSERT_EQ(result.windows, 6);
        ASSERT_EQ(result.doors, 2);
        std::vector<QzDbObjectId> rooms;
        for (int k = 0; k < 2; ++k)
            rooms.emplace_back(addRoom(15.0 * k + 5, 4, (L"0.0" + std::to_wstring(k + 1)).c_str()), KvDbHandle(),
                               QzArray<KvDbHandle>());
        const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
        std::map<KvDbObjectId, std::vector<std::wstring>> wallFigures;
        const long long before = qelarch::testing::bodyQueryCount();
        const std::vector<std::wstring> perPly = measureWithOpenings(rooms, true, wallFigures);
        const long long perPlyQueries = qelarch::testing::bodyQueryCount() - before;
        if (c.unitedPliesFail) qntroom::testing::failUnitedPlies(1000);
        const std::vector<std::wstring> once = measureWithOpenings(rooms, false, wallFigures);
        qntroom::testing::failUnitedPlies(0);
        const long long onceQueries = qelarch::testing::bodyQueryCount() - before - perPlyQueries;
        EXPECT_EQ(once, perPly);
        // One host body query per wall in either way (the room run keeps it): the plies with
        // the openings cut, or the plies alone whose openings are cut once.
        EXPECT_EQ(perPlyQueries, 8);
        if (!c.unitedPliesFail) {
            EXPECT_EQ(onceQueries, 8);
        }
        expectWallsOfHousesWithOpenings(walls, wallFigures);
    }
}
