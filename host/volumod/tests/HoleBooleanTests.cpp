// Booleans of bodies whose faces have holes (walls with openings, plates with
// through and blind holes), and the triangle meshes such faces turn into.
#include <gtest/gtest.h>

#include <volumod/Body.h>

#include "ModelerTestSupport.h"

#include <cmath>
#include <map>
#include <string>

using namespace Volumod;

struct HoleBooleanTest : volumodtest::ModelerTest {};

namespace {

using volumodtest::box;
using volumodtest::expectClosed;

// The mesh a boolean hands to the library: every directed edge once and
// paired with its reverse, and the triangles cover exactly the faces.
void expectSoundMesh(const Body& b) {
    std::vector<Point3d> pts;
    std::vector<int> tris;
    Volumod::testing::triangleMesh(b, pts, tris);
    std::map<std::pair<int, int>, int> edges;
    double area = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        for (int k = 0; k < 3; ++k) ++edges[{tris[i + k], tris[i + (k + 1) % 3]}];
        area += (pts[tris[i + 1]] - pts[tris[i]]).cross(pts[tris[i + 2]] - pts[tris[i]]).length() / 2;
    }
    int unpaired = 0;
    for (const auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1) ++unpaired;
    }
    EXPECT_EQ(unpaired, 0);
    double faceArea = 0;
    for (Face* f = b.faceList(); f; f = f->next()) faceArea += f->area();
    EXPECT_NEAR(area, faceArea, 1e-9);
}


} // namespace

TEST_F(HoleBooleanTest, BodiesWithOpenings) {
    // A 4 x 4 x 2 plate with a 1 x 1 through hole near a corner: the cut from
    // the hole to the nearest outer corner runs along the diagonal through
    // another corner of the hole.
    Body corner = box(0, 0, 0, 4, 4, 2) - box(0.5, 0.5, 0, 1, 1, 2);
    Body centred = box(0, 0, 0, 4, 4, 2) - box(1.5, 1.5, 0, 1, 1, 2);
    Body twoHoles = corner - box(2.5, 2.5, 0, 1, 1, 2);
    Body blind = box(0, 0, 0, 4, 4, 2) - box(1.5, 1.5, 1, 1, 1, 1);
    // A wall 4 long, 0.3 thick, 2.5 high with a window 1 x 1 at sill 0.5.
    Body wall = box(0, 0, 0, 4, 0.3, 2.5) - box(1, -1, 0.5, 1, 2, 1);
    struct Start {
        const char* name;
        const Body& body;
        double volume;
        int faces;
    } starts[] = {
        {"corner hole", corner, 30, 10}, {"centred hole", centred, 30, 10},   {"two holes", twoHoles, 28, 14},
        {"blind hole", blind, 31, 11},   {"wall with window", wall, 2.7, 10},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.name);
        EXPECT_NEAR(s.body.volume(), s.volume, 1e-9);
        EXPECT_EQ(s.body.faceCount(), s.faces);
        expectSoundMesh(s.body);
    }

    struct Case {
        const char* name;
        const Body& body;
        Body tool;
        double unite, subtract, intersect; // volumes
        int uniteFaces, subtractFaces, intersectFaces;
    } cases[] = {
        // Overlapping the plate's corner over its full height: the outline
        // becomes an eight- (unite) or six-sided (subtract) polygon.
        {"corner hole, overlapping box", corner, box(3, 3, 0, 2, 2, 2), 36, 28, 2, 14, 12, 6},
        {"centred hole, overlapping box", centred, box(3, 3, 0, 2, 2, 2), 36, 28, 2, 14, 12, 6},
        // Touching the side: tops, bottoms and the front merge.
        {"centred hole, touching side", centred, box(4, 0, 0, 2, 2, 2), 38, 30, 0, 12, 10, 0},
        // A cube on the top at a corner: its two outer sides merge with the plate's.
        {"centred hole, touching top", centred, box(0, 0, 2, 1, 1, 1), 31, 30, 0, 13, 10, 0},
        {"centred hole, disjoint", centred, box(10, 0, 0, 1, 1, 1), 31, 30, 0, 16, 10, 0},
        // A plug that fills the hole exactly.
        {"centred hole, plug", centred, box(1.5, 1.5, 0, 1, 1, 2), 32, 30, 0, 6, 10, 0},
        // A box over the hole's upper half: H ∩ box = [1,3]² x [1,2] minus the hole = 3.
        {"centred hole, box over the hole", centred, box(1, 1, 1, 2, 2, 2), 35, 27, 3, 16, 15, 10},
        // Hole 2 [2.5,3.5]² loses its part inside the box and becomes an L of six walls.
        {"two holes, overlapping box", twoHoles, box(3, 3, 0, 2, 2, 2), 34.5, 26.5, 1.5, 20, 16, 8},
        {"blind hole, overlapping box", blind, box(3, 3, 0, 2, 2, 2), 37, 29, 2, 15, 13, 6},
        // A second wall meeting the first at its end (an L corner).
        {"wall, corner wall", wall, box(3.7, 0, 0, 0.3, 4, 2.5), 5.475, 2.475, 0.225, 12, 10, 6},
        {"wall, box over its end", wall, box(3, -1, 0, 2, 2, 2), 10.1, 2.1, 0.6, 16, 12, 6},
        {"wall, stacked wall", wall, box(0, 0, 2.5, 4, 0.3, 1), 3.9, 2.7, 0, 10, 10, 0},
        // A bar through the window that touches none of its reveals.
        {"wall, bar through the window", wall, box(1.2, -1, 0.7, 0.5, 2, 0.5), 3.2, 2.7, 0, 16, 10, 0},
    };
    const BoolOperType ops[3] = {kBoolOperUnite, kBoolOperSubtract, kBoolOperIntersect};
    for (Case& c : cases) {
        const double volumes[3] = {c.unite, c.subtract, c.intersect};
        const int faces[3] = {c.uniteFaces, c.subtractFaces, c.intersectFaces};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(k));
            Body a = c.body.copy(), b = c.tool.copy();
            Body r;
            ASSERT_NO_THROW(r = a.boolOper(b, ops[k], true, nullptr, true));
            EXPECT_NEAR(r.volume(), volumes[k], 1e-9);
            EXPECT_EQ(r.faceCount(), faces[k]);
            if (!r.isNull()) {
                expectClosed(r);
                expectSoundMesh(r);
            }
        }
    }
}

TEST_F(HoleBooleanTest, FacesWithHolesKeepOneLoopWithBridges) {
    Body twoHoles = box(0, 0, 0, 4, 4, 2) - box(0.5, 0.5, 0, 1, 1, 2) - box(2.5, 2.5, 0, 1, 1, 2);
    int holed = 0;
    for (Face* f = twoHoles.faceList(); f; f = f->next()) {
        std::vector<std::vector<Edge*>> loops;
        int n = f->extractAllLoops(loops);
        if (n == 1) continue;
        ++holed;
        EXPECT_EQ(n, 3);
        // 4 outer + 2 x 4 hole edges + 2 bridges per hole, in one loop.
        EXPECT_EQ(f->edgeCount(), 16);
        EXPECT_NEAR(f->area(), 14, 1e-9);
    }
    EXPECT_EQ(holed, 2);
}

TEST_F(HoleBooleanTest, SectionsAndInterferenceOfBodiesWithHoles) {
    Body corner = box(0, 0, 0, 4, 4, 2) - box(0.5, 0.5, 0, 1, 1, 2);
    // The lower half: the cap at z = 1 has the hole too.
    Body lower = corner.copy();
    lower.section(Plane(Point3d(0, 0, 1), Vector3d(0, 0, 1)), true);
    EXPECT_NEAR(lower.volume(), 15, 1e-9);
    EXPECT_EQ(lower.faceCount(), 10);
    expectClosed(lower);
    expectSoundMesh(lower);
    // A plug in the hole touches; a bar through the hole and the plate overlaps;
    // a box inside the hole without touching is apart.
    EXPECT_EQ(corner.interfere(box(0.5, 0.5, 0, 1, 1, 2)), 1);
    EXPECT_EQ(corner.interfere(box(0, 0.9, 0.5, 3, 0.2, 0.2)), 2);
    EXPECT_EQ(corner.interfere(box(0.7, 0.7, 0.5, 0.6, 0.6, 1)), 0);
    // A point in the hole is outside; one in the plate beside it inside.
    EXPECT_EQ(corner.contains(Point3d(1, 1, 1)), kPointOutside);
    EXPECT_EQ(corner.contains(Point3d(2, 1, 1)), kPointInside);
}
