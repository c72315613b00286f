// Rooms beside a curved wall that ends on a joint of other walls (the corner of two outer walls,
// the inner corner of an L, the point where an inner wall meets an outer one): ZEVA_AREA_ROOM
// bounds each room by the faces the walls show there. The walls of the joint stay joined with
// each other and the curved wall stops at the face it comes in on, so no room takes in part of
// the joint's corner.
#include <cmath>
#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "kvmksample/SampleScene.h"

namespace {

struct Wall {
    double x0, y0, x1, y1, width;
};

struct Layout {
    const char* name;
    std::vector<Wall> walls;
    Wall arc;             // from the point on a wall's face to the joint; width 0.1
    const char* picks[2]; // a point in the room west of the arc, one in the room east of it
};

struct Case {
    const char* layout;
    double radius, bulge; // the bulge of a chord of 3.00 on that radius, either way
    double westArea, westPerimeter, eastArea, eastPerimeter;
};

class ArcJointRoomTest : public areastest::AreasHostTest {};

// Outer walls 0.30, inner walls and the curved wall 0.10, all 2.55 high. Each curved wall runs
// on a chord of 3.00 (1.80 across, 2.40 along) from a point on a wall to the joint; its bulge is
// tan(theta / 4) with sin(theta / 2) = 1.5 / r: r 3 theta 60 degrees, bulge tan 15 = 0.2679491924;
// r 8 theta 21.6140 degrees, bulge 0.0945887848 (positive: counter-clockwise, bowing east).
// By hand: the centre lies r cos(theta / 2) off the chord's middle; a face (r -+ 0.05) crosses
// the faces of the walls at its ends where the circle meets their lines; each room is the polygon
// of those crossings and the room's corners (shoelace) with the segment between the face's chord
// c and its arc, rho^2 / 2 (t - sin t) with t = 2 asin(c / (2 rho)), added on the centre's side
// and taken off on the other; the perimeter is the polygon's straight sides and the arc rho t.
//   outer corner: the 10 x 8 rectangle, an inner wall y = 5.6 across it, the arc from (8.2, 5.6)
//     to the north-east corner (10, 8); the rooms between y 5.65 and 7.85, x 0.15 .. 9.85.
//     r 3 east (centre (7.0215, 8.3588)): west face 2.95 from (8.1897, 5.65) to (9.85, 7.5208):
//     19.786971 + 0.468505 = 20.255476, 20.268916 + 2.583014 = 22.851930; east face 3.05 from
//     (8.4232, 5.65) to (9.85, 7.2177): 1.118367 - 0.270326 = 0.848041, 2.994458 + 2.164904.
//     r 3 west (centre (11.1785, 5.2412)): 3.05 from (8.1560, 5.65) to (9.5985, 7.85): 19.199885
//     - 0.528351 = 18.671534; 2.95 from (8.2569, 5.65) to (9.8014, 7.85): 1.805888 + 0.587187.
//     r 8 east (centre (2.8135, 11.5149)): 7.95 (8.1806, 5.65)-(9.85, 7.8148) 19.533023 + 0.216084;
//     8.05 (8.3277, 5.65)-(9.85, 7.6046) 1.487786 - 0.158553.
//     r 8 west (centre (15.3865, 2.0851)): 8.05 (8.1689, 5.65)-(9.7679, 7.85) 19.400421 - 0.210065;
//     7.95 (8.2806, 5.65)-(9.85, 7.7904) 1.679583 + 0.197641.
//   inner corner: the L (0,0) (10,0) (10,5) (6,5) (6,9) (0,9), an inner wall y = 2.6 across it,
//     the arc from (7.8, 2.6) to the L's inner corner (6, 5); the west room takes the wing (its
//     corner (5.85, 4.85)), the east one ends at x 9.85; both between y 2.65 and 4.85 at the arc.
//     r 3 east (centre (4.8215, 2.2412)): 2.95 (7.7431, 2.65)-(6.1986, 4.85) 37.805888 + 0.587187;
//     3.05 (7.8440, 2.65)-(6.4015, 4.85) 5.999885 - 0.528351.
//     r 3 west (centre (8.9785, 5.3588)): 3.05 (7.5768, 2.65)-(5.9712, 4.85) 37.372807 - 0.589076;
//     2.95 (7.8103, 2.65)-(6.0727, 4.85) 6.398750 + 0.670546.
//     r 8 east: 7.95 (7.7194, 2.65)-(6.0879, 4.85) 37.658046 + 0.217333; 8.05 (7.8311, 2.65)-
//     (6.2321, 4.85) 6.200421 - 0.210065. r 8 west: 8.05 (7.6723, 2.65)-(6.0191, 4.85) 37.530616
//     - 0.217665; 7.95 (7.8194, 2.65)-(6.1316, 4.85) 6.323888 + 0.225543.
//   T-joint: the 10 x 8 rectangle, an inner wall x = 5 running into the north wall at (5, 8), an
//     inner wall y = 5.6 east of it; the arc from (6.8, 5.6) to (5, 8); the rooms between x 5.05
//     and 9.85, y 5.65 and 7.85.
//     r 3 east (centre (3.8215, 5.2412)): 2.95 (6.7431, 5.65)-(5.1986, 7.85) 2.025888 + 0.587187;
//     3.05 (6.8440, 5.65)-(5.4015, 7.85) 8.199885 - 0.528351.
//     r 3 west (centre (7.9785, 8.3588)): 3.05 (6.5768, 5.65)-(5.05, 7.5064) 1.417197 - 0.398732;
//     2.95 (6.8103, 5.65)-(5.0727, 7.85) 8.598750 + 0.670546.
//     r 8 east: 7.95 (6.7194, 5.65)-(5.0879, 7.85) 1.878046 + 0.217333; 8.05 (6.8311, 5.65)-
//     (5.2321, 7.85) 8.400421 - 0.210065. r 8 west: 8.05 (6.6723, 5.65)-(5.05, 7.7902) 1.736097
//     - 0.202220; 7.95 (6.8194, 5.65)-(5.1316, 7.85) 8.523888 + 0.225543.
// Before the joints were mended the walls of the joint took their cut from the curved wall (the
// last wall met), so a room reached into the joint's corner.
TEST_F(ArcJointRoomTest, ARoomBesideACurvedWallEndingOnAJointStopsAtTheJointsFaces) {
    const std::vector<Wall> box = {{0, 0, 10, 0, 0.3}, {10, 0, 10, 8, 0.3}, {10, 8, 0, 8, 0.3}, {0, 8, 0, 0, 0.3}};
    std::vector<Wall> outer = box, tee = box;
    outer.push_back({0, 5.6, 10, 5.6, 0.1});
    tee.push_back({5, 0, 5, 8, 0.1});
    tee.push_back({5, 5.6, 10, 5.6, 0.1});
    const std::vector<Layout> layouts = {
        {"outer corner", outer, {8.2, 5.6, 10, 8, 0.1}, {"3,7", "9.6,6.2"}},
        {"inner corner",
         {{0, 0, 10, 0, 0.3},
          {10, 0, 10, 5, 0.3},
          {10, 5, 6, 5, 0.3},
          {6, 5, 6, 9, 0.3},
          {6, 9, 0, 9, 0.3},
          {0, 9, 0, 0, 0.3},
          {0, 2.6, 10, 2.6, 0.1}},
         {7.8, 2.6, 6, 5, 0.1},
         {"3,4", "9.5,3.2"}},
        {"T-joint", tee, {6.8, 5.6, 5, 8, 0.1}, {"5.3,6", "8,7"}},
    };
    const double b3 = 0.2679491924, b8 = 0.0945887848;
    const std::vector<Case> table = {
        {"outer corner", 3, b3, 20.255476, 22.851930, 0.848041, 5.159362},
        {"outer corner", 3, -b3, 18.671534, 22.374405, 2.393075, 6.632623},
        {"outer corner", 8, b8, 19.749107, 22.713173, 1.329233, 5.964320},
        {"outer corner", 8, -b8, 19.190355, 22.569569, 1.877224, 6.376394},
        {"inner corner", 3, b3, 38.393075, 26.632623, 5.471534, 10.374405},
        {"inner corner", 3, -b3, 36.783731, 26.271321, 7.069296, 10.938396},
        {"inner corner", 8, b8, 37.875379, 26.460016, 5.990355, 10.569569},
        {"inner corner", 8, -b8, 37.312951, 26.356986, 6.549431, 10.736066},
        {"T-joint", 3, b3, 2.613075, 6.832623, 7.671534, 12.374405},
        {"T-joint", 3, -b3, 1.018465, 5.853854, 9.269296, 12.938396},
        {"T-joint", 8, b8, 2.095379, 6.660016, 8.190355, 12.569569},
        {"T-joint", 8, -b8, 1.533877, 6.460815, 8.749431, 12.736066},
    };
    // At the origin, and turned 30 degrees about it and moved to (40, -25): the same figures.
    struct Place {
        const char* name;
        double turn, dx, dy;
    };
    for (const Place& place : {Place{"at the origin", 0, 0, 0}, Place{"turned and moved", 30, 40, -25}}) {
        const double c = std::cos(place.turn * M_PI / 180), s = std::sin(place.turn * M_PI / 180);
        const auto at = [&](double x, double y) {
            char text[64];
            snprintf(text, sizeof text, "%.10g %.10g", c * x - s * y + place.dx, s * x + c * y + place.dy);
            return std::string(text);
        };
        for (const Case& k : table) {
            const Layout* layout = nullptr;
            for (const Layout& l : layouts)
                if (std::string(l.name) == k.layout) layout = &l;
            ASSERT_NE(layout, nullptr);
            SCOPED_TRACE(std::string(place.name) + ", " + k.layout + ", r " + std::to_string(k.radius) +
                         (k.bulge > 0 ? " bowing east" : " bowing west"));
            std::string scene = "units metres\nstorey 0\n";
            for (const Wall& w : layout->walls)
                scene += "wall " + at(w.x0, w.y0) + " " + at(w.x1, w.y1) + " " + std::to_string(w.width) + " 2.55\n";
            const Wall& a = layout->arc;
            char bulge[32];
            snprintf(bulge, sizeof bulge, "%.10f", k.bulge);
            scene += "wall " + at(a.x0, a.y0) + " " + at(a.x1, a.y1) + " 0.1 2.55 " + bulge + "\n";
            run("@new\n");
            db = kvdbHostApplicationServices()->workingDatabase();
            ASSERT_EQ(db->setInsunits(6), Korv::eOk);
            kvsample::SceneResult built;
            ASSERT_EQ(kvsample::buildScene(db, scene, built), Korv::eOk) << built.error;
            std::string picks;
            for (const char* p : layout->picks) {
                double x = 0, y = 0;
                sscanf(p, "%lf,%lf", &x, &y);
                std::string q = at(x, y);
                q[q.find(' ')] = ',';
                picks += q + "\n";
            }
            run("ZEVA_AREA_ROOM\n" + picks + "\n");
            KvArray<KvDbObjectId> ids;
            QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false,
                                                          ids);
            ASSERT_EQ(ids.length(), 2) << kv::toUtf8(transcript());
            const double want[2][2] = {{k.westArea, k.westPerimeter}, {k.eastArea, k.eastPerimeter}};
            for (int i = 0; i < 2; ++i) {
                ZevaDbAreaRoom* room = nullptr;
                ASSERT_EQ(ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead), Korv::eOk);
                EXPECT_NEAR(room->unfinishedArea(), want[i][0], 1e-5) << layout->picks[i];
                EXPECT_NEAR(room->perimeter(), want[i][1], 1e-5) << layout->picks[i];
                room->close();
            }
        }
    }
}

} // namespace
