// Rooms of buildings of several storeys: ZEVA_AREA_ROOM bounds a room by the walls of the
// storey at the drawing's working elevation (the host's ELEVATION, set by its command) or at
// the z of the picked point, and the room stands on that storey.
#include <cmath>
#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "qelarch/QelDbMassElem.h"
#include "kvmksample/SampleScene.h"

namespace {

// One storey of a house on the 10 x 8 centre-line outline (outer walls 0.30), standing on
// `base`, its walls 2.55 high: storeys are 2.75 from floor to floor, the test's story band.
std::string storey(double base, const std::string& innerWalls, const std::string& outline = "0 0 10 8",
                   double wallHeight = 2.55) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    sscanf(outline.c_str(), "%lf %lf %lf %lf", &x0, &y0, &x1, &y1);
    char text[512];
    snprintf(text, sizeof text,
             "storey %g\n"
             "wall %g %g %g %g 0.3 %g\nwall %g %g %g %g 0.3 %g\n"
             "wall %g %g %g %g 0.3 %g\nwall %g %g %g %g 0.3 %g\n",
             base, x0, y0, x1, y0, wallHeight, x1, y0, x1, y1, wallHeight, x1, y1, x0, y1, wallHeight, x0, y1, x0, y0,
             wallHeight);
    return text + innerWalls + "slab " + std::to_string(base + wallHeight) +
           " 0.2 -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15\n";
}

struct Pick {
    double elevation;  // the working elevation set before the pick (ELEVATION)
    std::string point; // the point typed (a z given picks on that storey)
    double area, perimeter, creation;
};

struct Building {
    const char* name;
    std::string scene;
    std::vector<Pick> picks;
};

class StoreyRoomTest : public areastest::AreasHostTest {};

// Hand figures: between the faces of the outer walls the outline is 9.70 x 7.70 (0.15 inside
// the centre lines 0..10, 0..8); an inner wall 0.10 thick takes 0.05 on each side.
//   ground floor, inner wall x = 6:  west 5.80 x 7.70 = 44.66, perimeter 2 (5.80 + 7.70) = 27.00;
//                                    east 3.80 x 7.70 = 29.26, perimeter 23.00.
//   first floor, inner wall y = 5:   south 9.70 x 4.80 = 46.56, perimeter 29.00;
//                                    north 9.70 x 2.80 = 27.16, perimeter 25.00.
//   second floor set back to the outline x 2..8 (no inner wall): 5.70 x 7.70 = 43.89,
//                                    perimeter 26.80; its walls cross the first floor's inner
//                                    wall in plan but not in height and must not cut it.
//   second floor with inner walls x = 3 and x = 7 (a storey of three rooms):
//                                    west 2.80 x 7.70 = 21.56 (perimeter 21.00), middle 3.90 x
//                                    7.70 = 30.03 (23.20), east 2.80 x 7.70 = 21.56.
//   first floor set back to x 0..8, inner wall y = 5: south 7.70 x 4.80 = 36.96 (25.00),
//                                    north 7.70 x 2.80 = 21.56 (21.00); above it an attic
//                                    on 5.50, knee walls 0.50 under a saddle roof: 7.70 x 7.70
//                                    = 59.29 (30.80).
TEST_F(StoreyRoomTest, EachStoreysRoomsAreBoundedByItsOwnWalls) {
    const std::string ground = storey(0, "wall 6 0 6 8 0.1 2.55\n");
    const std::string first = storey(2.75, "wall 0 5 10 5 0.1 2.55\n");
    std::string attic = storey(5.5, "", "0 0 8 8", 0.5);
    attic = attic.substr(0, attic.rfind("slab ")) +
            "roof 6.0 45 gable 45 gable -0.15 -0.15 8.15 -0.15 8.15 8.15 -0.15 8.15\n";
    const std::vector<Building> table = {
        {"one storey", ground, {{0, "3,4", 44.66, 27.0, 0}, {0, "8,4", 29.26, 23.0, 0}}},
        {"two storeys",
         ground + first,
         {{0, "3,4", 44.66, 27.0, 0},
          {0, "8,4", 29.26, 23.0, 0},
          {2.75, "3,2", 46.56, 29.0, 2.75},
          {2.75, "3,7", 27.16, 25.0, 2.75},
          // A point with its z picks on that storey whatever the working elevation.
          {0, "3,2,2.75", 46.56, 29.0, 2.75}}},
        {"three storeys, the top one set back",
         ground + first + storey(5.5, "", "2 0 8 8"),
         {{5.5, "5,4", 43.89, 26.8, 5.5}, {2.75, "5,2", 46.56, 29.0, 2.75}, {0, "3,4", 44.66, 27.0, 0}}},
        {"three storeys, other inner walls on each",
         ground + first + storey(5.5, "wall 3 0 3 8 0.1 2.55\nwall 7 0 7 8 0.1 2.55\n"),
         {{5.5, "1,4", 21.56, 21.0, 5.5},
          {5.5, "5,4", 30.03, 23.2, 5.5},
          {5.5, "9,4", 21.56, 21.0, 5.5},
          {2.75, "5,7", 27.16, 25.0, 2.75},
          {0, "8,4", 29.26, 23.0, 0}}},
        {"three storeys, the first floor set back, an attic under the roof",
         ground + storey(2.75, "wall 0 5 8 5 0.1 2.55\n", "0 0 8 8") + attic,
         {{5.5, "4,4", 59.29, 30.8, 5.5},
          {2.75, "3,2", 36.96, 25.0, 2.75},
          {2.75, "3,7", 21.56, 21.0, 2.75},
          {0, "8,4", 29.26, 23.0, 0}}},
    };
    for (const Building& b : table) {
        SCOPED_TRACE(b.name);
        run("@new\n");
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        kvsample::SceneResult built;
        ASSERT_EQ(kvsample::buildScene(db, "units metres\n" + b.scene, built), Korv::eOk) << built.error;
        setNextRoomNumber(L"R1.01");
        for (const Pick& p : b.picks) {
            char elevation[64];
            snprintf(elevation, sizeof elevation, "ELEVATION\n%g\n", p.elevation);
            run(std::string(elevation) + "ZEVA_AREA_ROOM\n" + p.point + "\n\n");
        }
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
        ASSERT_EQ(ids.length(), static_cast<int>(b.picks.size())) << kv::toUtf8(transcript());
        for (int i = 0; i < ids.length(); ++i) {
            const Pick& p = b.picks[static_cast<size_t>(i)];
            SCOPED_TRACE(p.point + " at " + std::to_string(p.elevation));
            ZevaDbAreaRoom* room = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead), Korv::eOk);
            EXPECT_NEAR(room->unfinishedArea(), p.area, 1e-6);
            EXPECT_NEAR(room->perimeter(), p.perimeter, 1e-6);
            // The room remembers the storey it was searched on and stands on it.
            EXPECT_NEAR(room->creationElevation(), p.creation, 1e-9);
            EXPECT_NEAR(room->location().z, p.creation, 1e-9);
            room->close();
        }
    }
}

// The room sheet confirmed through ZEVA_MODIFY keeps a room on the storey it was made on: a room
// tied to no planes stays at its own elevation (it fell to the default bottom plane, 0.00, so
// the take-off measured an upper room against the ground floor's walls and slabs), one tied to
// them keeps its offset above its bottom plane. Three
// storeys of 2.75 (the second set back to x 2..8), one room each, hand figures as above:
// 44.66 / 27.00 on 0.00, 46.56 / 29.00 on 2.75, 43.89 / 26.80 on 5.50.
TEST_F(StoreyRoomTest, ARoomsSheetConfirmedKeepsTheRoomOnItsStorey) {
    const std::string scene =
        storey(0, "wall 6 0 6 8 0.1 2.55\n") + storey(2.75, "wall 0 5 10 5 0.1 2.55\n") + storey(5.5, "", "2 0 8 8");
    const std::vector<Pick> picks = {
        {0, "3,4", 44.66, 27.0, 0}, {2.75, "3,2", 46.56, 29.0, 2.75}, {5.5, "5,4", 43.89, 26.8, 5.5}};
    kvsample::SceneResult built;
    ASSERT_EQ(kvsample::buildScene(db, "units metres\n" + scene, built), Korv::eOk) << built.error;
    setNextRoomNumber(L"R1.01");
    for (const Pick& p : picks) {
        char elevation[64];
        snprintf(elevation, sizeof elevation, "ELEVATION\n%g\n", p.elevation);
        run(std::string(elevation) + "ZEVA_AREA_ROOM\n" + p.point + "\n\n");
    }
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
    ASSERT_EQ(ids.length(), static_cast<int>(picks.size())) << kv::toUtf8(transcript());
    // The room on 2.75 tied to the planes, 0.25 above its bottom plane on 2.50: it keeps that
    // offset (it stood on the plane itself, 2.50, before).
    planes.ties[ids[1]] = {2.50, 0.25};
    // Each room's sheet opened and confirmed, at a working elevation of another storey.
    run("ELEVATION\n0\n");
    for (int i = 1; i <= ids.length(); ++i)
        run("@pickfirst class:ZevaDbAreaRoom#" + std::to_string(i) +
            "\n@dialog ZevaAreasUi:11070 { ok }\nZEVA_MODIFY\n");
    for (int i = 0; i < ids.length(); ++i) {
        const Pick& p = picks[static_cast<size_t>(i)];
        SCOPED_TRACE(p.point + " at " + std::to_string(p.elevation));
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(room->location().z, p.creation, 1e-9);
        EXPECT_NEAR(room->creationElevation(), p.creation, 1e-9);
        EXPECT_NEAR(room->unfinishedArea(), p.area, 1e-6);
        EXPECT_NEAR(room->perimeter(), p.perimeter, 1e-6);
        room->close();
    }
}

// The reference planes give a 3.00 band (the default storey height), but storeys are often
// lower or higher than that. Hand figures as above: ground floor inner wall x = 6 (44.66 /
// 27.00 and 29.26 / 23.00), first floor y = 5 (46.56 / 29.00, 27.16 / 25.00), second floor
// x = 3 and x = 7 (21.56 / 21.00, 30.03 / 23.20). Storey h floor to floor, the storeys on 0,
// h and 2h, either with walls h high standing on the walls below or walls h - 0.20 high under
// a 0.20 slab. A storey lower than the band (2.50, 2.75) has the next storey's walls start
// inside [base, base + 3.00): they stand where this storey's walls end (base + h, or base +
// h - 0.20), so they are not this storey's; were they taken, the ground floor's west room
// would be cut at y = 5 (5.80 x 4.80 = 27.84). A storey of 3.00 ends where the band does and
// one of 3.50 beyond it: the band alone already holds them.
TEST_F(StoreyRoomTest, EachStoreyHeightBoundsItsRoomsByItsOwnWalls) {
    planes.top = 3.0;
    for (const double h : {2.50, 2.75, 3.00, 3.50}) {
        for (const double slab : {0.0, 0.20}) {
            SCOPED_TRACE("storey " + std::to_string(h) + ", slab " + std::to_string(slab));
            const double walls = h - slab;
            const std::string scene =
                storey(0, "wall 6 0 6 8 0.1 " + std::to_string(walls) + "\n", "0 0 10 8", walls) +
                storey(h, "wall 0 5 10 5 0.1 " + std::to_string(walls) + "\n", "0 0 10 8", walls) +
                storey(2 * h,
                       "wall 3 0 3 8 0.1 " + std::to_string(walls) + "\nwall 7 0 7 8 0.1 " + std::to_string(walls) +
                           "\n",
                       "0 0 10 8", walls);
            const std::vector<Pick> picks = {{0, "3,4", 44.66, 27.0, 0},         {0, "8,4", 29.26, 23.0, 0},
                                             {h, "3,2", 46.56, 29.0, h},         {h, "3,7", 27.16, 25.0, h},
                                             {2 * h, "1,4", 21.56, 21.0, 2 * h}, {2 * h, "5,4", 30.03, 23.2, 2 * h}};
            run("@new\n");
            db = kvdbHostApplicationServices()->workingDatabase();
            ASSERT_EQ(db->setInsunits(6), Korv::eOk);
            kvsample::SceneResult built;
            ASSERT_EQ(kvsample::buildScene(db, "units metres\n" + scene, built), Korv::eOk) << built.error;
            for (const Pick& p : picks) {
                char elevation[64];
                snprintf(elevation, sizeof elevation, "ELEVATION\n%g\n", p.elevation);
                run(std::string(elevation) + "ZEVA_AREA_ROOM\n" + p.point + "\n\n");
            }
            KvArray<KvDbObjectId> ids;
            QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false,
                                                          ids);
            ASSERT_EQ(ids.length(), static_cast<int>(picks.size())) << kv::toUtf8(transcript());
            for (int i = 0; i < ids.length(); ++i) {
                const Pick& p = picks[static_cast<size_t>(i)];
                SCOPED_TRACE(p.point + " at " + std::to_string(p.elevation));
                ZevaDbAreaRoom* room = nullptr;
                ASSERT_EQ(ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead), Korv::eOk);
                EXPECT_NEAR(room->unfinishedArea(), p.area, 1e-6);
                EXPECT_NEAR(room->perimeter(), p.perimeter, 1e-6);
                EXPECT_NEAR(room->creationElevation(), p.creation, 1e-9);
                room->close();
            }
        }
    }
}

// A gross volume made from an outline on a storey of a building of several storeys is offered
// that storey's height, floor to floor: up to the floor of the storey above (the lowest wall
// standing at or above the top of the storey's walls); the top storey is as high as the story
// band (the reference planes, 3.00 here). A height typed in the sheet is taken, and a drawing
// of one storey keeps the remembered height. Each volume is made by picking the outer face of
// the storey's south wall at the storey's working elevation.
//   storeys h = 2.50, 2.75, 3.50 floor to floor on 0, h, 2h, walls h - 0.20 under 0.20 slabs:
//   ground and first floor h (the next floor's walls start at h and 2h, above the walls' tops
//   h - 0.20 and 2h - 0.20), the second floor 3.00 (the band);
//   walls h high standing on the walls below (no slab): the same;
//   one storey of 2.30 walls: the remembered height, whatever the walls;
//   three storeys of 2.75 with 3.20 typed on the first floor: 2.75, 3.20, 3.00.
TEST_F(StoreyRoomTest, AGrossVolumeOnAStoreyIsOfferedTheStoreysHeight) {
    planes.top = 3.0;
    struct Case {
        std::string name, scene;
        int storeys;
        std::string typed; // typed into the first floor's sheet
        std::vector<double> heights;
    };
    const auto building = [](double h, double slab, int storeys) {
        std::string scene;
        const double walls = h - slab;
        for (int k = 0; k < storeys; ++k) {
            scene += storey(k * h, "", "0 0 10 8", walls);
            if (slab == 0.0) scene = scene.substr(0, scene.rfind("slab "));
        }
        return scene;
    };
    JnDbVolumeRoomData remembered;
    ASSERT_TRUE(JnUiAreasDialogManager::instance().loadGRVSettings(remembered));
    std::vector<Case> table = {{"one storey", building(2.5, 0.2, 1), 1, "", {remembered.height()}}};
    for (const double h : {2.50, 2.75, 3.50})
        for (const double slab : {0.20, 0.0})
            table.push_back({"storeys of " + std::to_string(h) + ", slab " + std::to_string(slab),
                             building(h, slab, 3),
                             3,
                             "",
                             {h, h, 3.0}});
    table.push_back({"a typed height", building(2.75, 0.2, 3), 3, "3.20", {2.75, 3.20, 3.0}});
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        run("@new\n");
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        kvsample::SceneResult built;
        ASSERT_EQ(kvsample::buildScene(db, "units metres\n" + c.scene, built), Korv::eOk) << built.error;
        const double h = c.storeys > 1 ? c.heights[0] : 0.0;
        for (int k = 0; k < c.storeys; ++k) {
            const std::string answers = k == 1 && !c.typed.empty() ? "set 2135 \"" + c.typed + "\"; ok" : "ok";
            char lines[256];
            snprintf(lines, sizeof lines,
                     "ELEVATION\n%g\n@dialog ZevaAreasUi:11068 { %s }\nZEVA_AREA_GRV\n"
                     "@pick class:QelDbWall#%d @ 5,-0.15\n",
                     k * h, answers.c_str(), 4 * k + 1);
            run(lines);
        }
        KvArray<KvDbObjectId> groups;
        QzDbCacheManager::instance().getObjectsOfType(QelDbMassGroup::desc(), true, false, false, false, false, groups);
        std::vector<double> heights;
        for (int i = 0; i < groups.length(); ++i) {
            QelDbMassGroup* group = nullptr;
            ASSERT_EQ(kvdbOpenObject(group, groups[i], KvDb::kForRead), Korv::eOk);
            JnDbVolumeRoomData data;
            EXPECT_EQ(JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, data), Korv::eOk);
            group->close();
            heights.push_back(std::round(data.height() * 1e6) / 1e6);
        }
        EXPECT_EQ(heights, c.heights) << kv::toUtf8(transcript());
    }
}

// ELEVATION is the drawing's own setting: it is saved with the drawing, a new drawing starts
// at 0, and the command refuses what is not a number and keeps the value on Enter. A script whose
// answer is refused ends at that line, the value unchanged.
TEST_F(StoreyRoomTest, TheWorkingElevationIsTheDrawingsAndItsCommandSetsIt) {
    run("ELEVATION\n2.75\n");
    EXPECT_DOUBLE_EQ(db->elevation(), 2.75);
    run("ELEVATION\n\n");
    EXPECT_DOUBLE_EQ(db->elevation(), 2.75);
    std::wstring error;
    EXPECT_FALSE(runScriptText("ELEVATION\nhigh\n-1.5\n", &error));
    EXPECT_NE(error.find(L":2: command ELEVATION refused the answer \"high\""), std::wstring::npos)
        << kv::toUtf8(error);
    EXPECT_NE(error.find(L"Requires numeric value."), std::wstring::npos) << kv::toUtf8(error);
    EXPECT_DOUBLE_EQ(db->elevation(), 2.75);
    EXPECT_NE(transcript().find(L"Enter new value for ELEVATION <2.7500>"), std::wstring::npos);
    run("ELEVATION\n-1.5\n");
    EXPECT_DOUBLE_EQ(db->elevation(), -1.5);
    run("@new\n");
    EXPECT_DOUBLE_EQ(kvdbHostApplicationServices()->workingDatabase()->elevation(), 0.0);
}

} // namespace
