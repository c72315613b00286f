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
#include "qelarch/QelDbWindow.h"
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
    return std::string(roomtest::houseScene()) + "wall 20 0 30 0 0.3 2.5\n"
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
    for (const KvGePoint2d& p :
         {KvGePoint2d(19.85, -0.15), KvGePoint2d(30.15, -0.15), KvGePoint2d(30.15, 8.15), KvGePoint2d(19.85, 8.15)})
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
    scene += "slab -0.2 0.2 -0.15 -0.15 50.15 -0.15 50.15 8.15 -0.15 8.15\n"; // under all three
    scene += "slab 2.5 0.2 19.85 -0.15 30.15 -0.15 30.15 8.15 19.85 8.15\n";  // over the middle one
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
    scene += "slab 2.5 0.2 19.85 -0.15 50.15 -0.15 50.15 8.15 19.85 8.15\n"; // over the two eastern houses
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
                                   std::to_wstring(faces[i].roomObjType()) + L" " + faces[i].surface().GetString() +
                                   L" " + faces[i].description().GetString() + L" " +
                                   std::to_wstring(faces[i].subAreaArray().GetSize()));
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
                                              std::map<KvDbObjectId, std::vector<std::wstring>>& wallFigures,
                                              bool shareModelBodies = false) {
    qntroom::testing::cutOpeningsPerPly(perPly);
    qntroom::testing::shareModelBodies(shareModelBodies);
    RoomManagerUnderTest manager;
    EXPECT_EQ(manager.activateBodyCaches(), Korv::eOk);
    // The drawing's own limits, in its units, as the calculation reads them.
    EXPECT_EQ(manager.readRoomSettings(), Korv::eOk);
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
    qntroom::testing::shareModelBodies(true);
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
        // Each wall's plies fill its width and the walls are shown by the host's model
        // representation: the model body the slabs were sorted with, its openings cut once,
        // is the room's wall body, and no ply is asked for at all.
        const long long shared = qntroom::testing::modelBodiesShared(), queries = qelarch::testing::bodyQueryCount();
        EXPECT_EQ(measureWithOpenings(rooms, false, wallFigures, true), perPly);
        EXPECT_EQ(qntroom::testing::modelBodiesShared() - shared, 8);
        EXPECT_EQ(qelarch::testing::bodyQueryCount() - queries, 0);
        expectWallsOfHousesWithOpenings(walls, wallFigures);
    }
}

namespace {

// A window of the size anchored in the wall at the offset along it and the sill, wherever that
// puts it (the scene only places openings within their walls).
KvDbObjectId anchorWindow(RoomCalcTest& test, const KvDbObjectId& wallId, double offset, double sill, double width,
                          double height) {
    auto* window = new QelDbWindow;
    EXPECT_EQ(window->setSize(width, height), Korv::eOk);
    const KvDbObjectId id = test.add(window);
    QelDbWindow* opened = nullptr;
    QelDbWall* wall = nullptr;
    EXPECT_EQ(kvdbOpenObject(opened, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
    if (opened != nullptr && wall != nullptr) {
        EXPECT_EQ(opened->anchorTo(wall, offset, sill), Korv::eOk);
    }
    if (wall != nullptr) wall->close();
    if (opened != nullptr) opened->close();
    return id;
}

} // namespace

// The house of walls 0.30 wide of two plies (0.20 + 0.10) and 2.50 high on 10 x 8 centre lines,
// the room 9.70 x 7.70 between the inner faces; one window in each wall, three of them where the
// modeler, not the quick test of the cutter's centre, decides whether and what they cut. Each
// wall's record: its face against the room with the holes cut, the whole-wall sub-area that
// face with each listed opening's own area given back, and the wall area deducting openings
// over 2.50 m2.
// - South (10 m), window 2.00 x 1.40 at 3.00, sill 0.90, well inside: face 24.25 - 2.80 = 21.45,
//   whole 24.25, the window 2.80 deducted: 21.45.
// - East (8 m), window 1.20 x 1.00 whose underside lies half a tolerance (0.5e-5 m) below the
//   wall's top: the cutter only touches, nothing is cut (a sliver cut would take 6e-6 off):
//   face 7.70 x 2.50 = 19.25; the window stands on the wall's stretch and is listed, 1.20 given
//   back: 20.45, not deducted.
// - North (10 m), window 2.00 x 1.40 at 9.00, half beyond the wall's end, its cutter's centre
//   in the end face: it cuts the face from 9.00 to the west wall's inner face at 9.85, 0.85 x
//   1.40 = 1.19: 24.25 - 1.19 = 23.06; its centre (10.00) lies beyond the room's stretch (0.15
//   to 9.85), so it is not listed: 23.06, whole 23.06.
// - West (8 m), window 1.20 x 1.00 at sill 2.00, through the wall's top, its cutter's centre
//   in the top face: it cuts 1.20 x 0.50 = 0.60: face 18.65; listed with its own 1.20 (the
//   whole-wall sub-area gives back every listed opening's area): 19.85, not deducted.
// The same drawing in millimetres gives the areas x 1e6 (the tolerance and the limit of 2.50
// m2 in the drawing's units); the openings are cut once from the united plies, or the model
// body serves, with the same figures.
TEST_F(RoomCalcTest, OpeningsAtAWallsSurfacesAreCutAsTheModelerDecidesInMetresAndInMillimetres) {
    struct Units {
        const char* name;
        double scale;
    };
    struct Expected {
        double wall, whole, opening; // opening 0: none listed
    };
    const Expected expected[4] = {
        {21.45, 24.25, 2.80}, {20.45, 20.45, 1.20}, {23.06, 23.06, 0.0}, {19.85, 19.85, 1.20}};
    for (const Units& u : {Units{"metres", 1.0}, Units{"millimetres", 1000.0}}) {
        SCOPED_TRACE(u.name);
        TearDown();
        SetUp();
        const double k = u.scale;
        auto at = [k](double v) { return std::to_string(v * k); };
        std::string scene = std::string("units ") + u.name + "\nmaterial M\nwallstyle W A=M:" + at(0.2) +
                            " B=M:" + at(0.1) + "\nwindowstyle F\n";
        const double corners[4][4] = {{0, 0, 10, 0}, {10, 0, 10, 8}, {10, 8, 0, 8}, {0, 8, 0, 0}};
        for (const auto& c : corners)
            scene += "wall " + at(c[0]) + " " + at(c[1]) + " " + at(c[2]) + " " + at(c[3]) + " " + at(0.3) + " " +
                     at(2.5) + "\n";
        scene += "window 1 " + at(3.0) + " " + at(0.9) + " " + at(2.0) + " " + at(1.4) + "\n";
        scene += "slab " + at(-0.2) + " " + at(0.2) + " " + at(-0.15) + " " + at(-0.15) + " " + at(10.15) + " " +
                 at(-0.15) + " " + at(10.15) + " " + at(8.15) + " " + at(-0.15) + " " + at(8.15) + "\n";
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
        const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
        ASSERT_EQ(walls.length(), 4);
        anchorWindow(*this, walls[1], 3.0 * k, (2.5 - 0.5e-5) * k, 1.2 * k, 1.0 * k);
        anchorWindow(*this, walls[2], 9.0 * k, 0.9 * k, 2.0 * k, 1.4 * k);
        anchorWindow(*this, walls[3], 3.0 * k, 2.0 * k, 1.2 * k, 1.0 * k);
        const std::vector<QzDbObjectId> rooms{QzDbObjectId(addRoom(5 * k, 4 * k), KvDbHandle(), QzArray<KvDbHandle>())};
        std::map<KvDbObjectId, std::vector<std::wstring>> wallFigures;
        for (bool share : {false, true}) {
            SCOPED_TRACE(share ? "the model body serves" : "cut once from the united plies");
            (void)measureWithOpenings(rooms, false, wallFigures, share);
            for (int w = 0; w < 4; ++w) {
                SCOPED_TRACE(w);
                const auto own = wallFigures.find(walls[w]);
                ASSERT_TRUE(own != wallFigures.end() && own->second.size() >= 2);
                double wall = 0.0, whole = 0.0, opening = 0.0;
                ASSERT_EQ(std::swscanf(own->second[0].c_str(), L"wall %lf", &wall), 1) << own->second[0];
                ASSERT_EQ(std::swscanf(own->second[1].c_str(), L" filing %lf", &whole), 1) << own->second[1];
                const size_t openings = own->second.size() - 2;
                ASSERT_EQ(openings, expected[w].opening > 0.0 ? 1u : 0u);
                if (openings == 1) {
                    ASSERT_EQ(std::swscanf(own->second[2].c_str(), L" filing %lf", &opening), 1) << own->second[2];
                }
                const double area = k * k, tol = 1e-6 * area;
                EXPECT_NEAR(wall, expected[w].wall * area, tol);
                EXPECT_NEAR(whole, expected[w].whole * area, tol);
                EXPECT_NEAR(opening, expected[w].opening * area, tol);
            }
        }
    }
}

// The first house of `housesWithOpenings` with one ply over the whole width of 0.30, but the
// west wall's ply narrowed to 0.20: from 0.15 right of its base line to 0.05 left of it, the
// room's side. Its model body (0.30 wide) is not its room body: the room runs to the ply's face
// 0.10 short of the model body's face (from the model body it would measure 0). The room is
// 10 - 0.15 - 0.05 = 9.80 long: south 9.80 x 2.50 = 24.50 less its windows 2 x 2.80 (deducted)
// = 18.90, east 7.70 x 2.50 = 19.25 with its 1.20, north 24.50 with the door's 2.10, west 19.25
// from its ply. The three other walls take their model bodies, the west wall its ply, in a
// room run with the model bodies shared as without.
TEST_F(RoomCalcTest, AWallWhosePlyLeavesPartOfItsWidthIsMeasuredByItsPlyNotByItsModelBody) {
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db.get(), housesWithOpenings("A=M:0.3"), result), Korv::eOk) << result.error;
    const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
    ASSERT_GE(walls.length(), 4);
    {
        QelDbWall* wall = nullptr;
        ASSERT_EQ(kvdbOpenObject(wall, walls[3], KvDb::kForWrite), Korv::eOk);
        std::vector<QelWallComponent> plies = wall->components();
        ASSERT_EQ(plies.size(), 1u);
        ASSERT_NEAR(plies[0].edgeOffset, -0.15, 1e-12);
        plies[0].width = 0.2;
        const Korv::ErrorStatus narrowed = wall->setComponents(plies);
        wall->close();
        ASSERT_EQ(narrowed, Korv::eOk);
    }
    const std::vector<QzDbObjectId> rooms{QzDbObjectId(addRoom(5, 4), KvDbHandle(), QzArray<KvDbHandle>())};
    const double areas[4] = {18.90, 19.25, 24.50, 19.25};
    std::map<KvDbObjectId, std::vector<std::wstring>> wallFigures;
    for (bool share : {false, true}) {
        SCOPED_TRACE(share ? "model bodies shared" : "every wall by its plies");
        const long long shared = qntroom::testing::modelBodiesShared();
        (void)measureWithOpenings(rooms, false, wallFigures, share);
        EXPECT_EQ(qntroom::testing::modelBodiesShared() - shared, share ? 3 : 0);
        for (int w = 0; w < 4; ++w) {
            SCOPED_TRACE(w);
            const auto own = wallFigures.find(walls[w]);
            ASSERT_TRUE(own != wallFigures.end() && !own->second.empty());
            double area = 0.0;
            ASSERT_EQ(std::swscanf(own->second[0].c_str(), L"wall %lf", &area), 1) << own->second[0];
            EXPECT_NEAR(area, areas[w], 1e-6);
        }
    }
}
