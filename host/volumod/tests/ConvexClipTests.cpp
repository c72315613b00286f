// Sections and intersections of convex bodies (cut by clipping at planes) against the same
// operations through the library's subtraction, bodies that only look convex, and upright
// prisms of any plan cut at a level plane (their vertices moved into the plane).
#include <gtest/gtest.h>

#include <volumod/Body.h>

#include "ModelerTestSupport.h"
#include <volumod/Contact.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Volumod;

struct ConvexClipTest : volumodtest::ModelerTest {};

namespace {

using volumodtest::box;
using volumodtest::expectClosed;

Body turned(Body b, double angle) {
    b.rotate(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), angle);
    return b;
}

Body moved(Body b, const Vector3d& v) {
    b.translate(v);
    return b;
}

// A box far beyond the plane on its normal side, holding everything of `b` there.
Body beyond(const Body& b, const Plane& plane) {
    const double size = 4.0 * (b.interval().length() + 1.0);
    const Vector3d n = plane.normal(), u = n.perpVector().normal(), v = n.cross(u);
    const Point3d c = plane.project(b.interval().mid());
    Point3d corners[4] = {c + (u + v) * size, c + (v - u) * size, c - (u + v) * size, c + (u - v) * size};
    return Body::extrusion(corners, nullptr, 4, n * size);
}


double surface(const Body& b) {
    double area = 0;
    for (Face* f = b.faceList(); f; f = f->next()) area += f->area();
    return area;
}

// A prism over a star of n points at radius `outer` between n notches at radius `inner`.
Body star(int n, double outer, double inner, double height) {
    std::vector<Point3d> pts;
    for (int i = 0; i < 2 * n; ++i) {
        const double a = kPi * i / n, r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
    }
    return Body::extrusion(pts.data(), nullptr, 2 * n, Vector3d(0, 0, height));
}

// Whether two faces have the same plane, colour and loops, each loop the same corners in the
// same turn (from any corner) within tol.
bool sameFace(const Face& f, const Face& g, double tol) {
    if (!f.plane().isEqual(g.plane()) || f.color() != g.color()) return false;
    std::vector<std::vector<Edge*>> fl, gl;
    f.extractAllLoops(fl);
    g.extractAllLoops(gl);
    if (fl.size() != gl.size()) return false;
    for (size_t i = 0; i < fl.size(); ++i) {
        const size_t n = fl[i].size();
        if (gl[i].size() != n || n == 0) return false;
        size_t shift = 0;
        while (shift < n && fl[i][0]->point().dist(gl[i][shift]->point()) > tol) ++shift;
        if (shift == n) return false;
        for (size_t k = 0; k < n; ++k)
            if (fl[i][k]->point().dist(gl[i][(k + shift) % n]->point()) > tol) return false;
    }
    return true;
}

} // namespace

TEST_F(ConvexClipTest, SectionsMatchTheLibrarysSubtraction) {
    Point3d corners[4] = {Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(0, 2, 0), Point3d(0, 0, 2)};
    struct Case {
        const char* name;
        Body body;
        Plane plane;
        int faces;
    } cases[] = {
        {"box across", box(0, 0, 0, 2, 3, 4), Plane(Point3d(0.5, 0, 0), Vector3d(1, 0, 0)), 6},
        {"box through two opposite edges", box(0, 0, 0, 2, 2, 1), Plane(Point3d(2, 0, 0), Vector3d(1, 1, 0)), 5},
        {"box through three corners", box(0, 0, 0, 1, 1, 1), Plane(Point3d(1, 0, 0), Vector3d(1, 1, 1)), 4},
        {"box keeping a corner off", box(0, 0, 0, 1, 1, 1), Plane(Point3d(1, 1, 0.5), Vector3d(1, 1, 1)), 7},
        {"turned box, oblique", turned(box(-1, -1, 0, 2, 2, 3), 0.3), Plane(Point3d(0, 0, 1), Vector3d(0.2, 0.1, 1)),
         6},
        {"prism of 12 sides", Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 3)), 1.0, 12),
         Plane(Point3d(0, 0, 1.5), Vector3d(0.3, 0, 1)), 14},
        {"tetrahedron", Body::convexHull(corners, 4), Plane(Point3d(0.5, 0, 0), Vector3d(1, 0, 0)), 5},
        // Past the size up to which convex bodies were once told apart by testing every vertex
        // against every face: the plane meets all 512 sides between z = 1.2 and 1.8, the top goes.
        {"prism of 512 sides", Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 3)), 1.0, 512),
         Plane(Point3d(0, 0, 1.5), Vector3d(0.3, 0, 1)), 514},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body cut = c.body;
        ASSERT_NO_THROW(cut.section(c.plane, true));
        expectClosed(cut);
        EXPECT_EQ(cut.faceCount(), c.faces);
        const Body reference = c.body - beyond(c.body, c.plane);
        EXPECT_NEAR(cut.volume(), reference.volume(), 1e-9);
        EXPECT_NEAR(surface(cut), surface(reference), 1e-9);
        EXPECT_FALSE(cut.planeIntersectsBody(c.plane)) << "a part on the normal side is left";
        // The cap: in the plane, with its normal, colour 0 and no attribute.
        int caps = 0;
        for (Face* f = cut.faceList(); f; f = f->next())
            if (f->plane().isEqual(c.plane)) {
                ++caps;
                EXPECT_EQ(f->color(), kNoColor);
                EXPECT_EQ(f->attribute(), nullptr);
            }
        EXPECT_EQ(caps, 1);
        // Clipped, not through the library: the cap comes last.
        Face* last = cut.faceList();
        while (last != nullptr && last->next() != nullptr) last = last->next();
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(last->plane().isEqual(c.plane));
    }
}

TEST_F(ConvexClipTest, FacesKeepTheirAppearanceAndIntersectionCapsTakeTheToolsFace) {
    Body a = box(0, 0, 0, 2, 2, 2), b = box(1, 1, 1, 2, 2, 2);
    auto* rb = reinterpret_cast<resbuf*>(0x42);
    volumodtest::markOrigins(a, b, rb);
    const Body r = a * b;
    EXPECT_NEAR(r.volume(), 1, 1e-12);
    int fromA = 0, fromB = 0;
    volumodtest::countOrigins(r, rb, fromA, fromB);
    EXPECT_EQ(fromA, 3);
    EXPECT_EQ(fromB, 3);
    Body cut = a;
    cut.section(Plane(Point3d(1, 0, 0), Vector3d(1, 0, 0)), true);
    int coloured = 0;
    for (Face* f = cut.faceList(); f; f = f->next()) coloured += f->color() == 1 ? 1 : 0;
    EXPECT_EQ(coloured, 5);

    // The faces keep their order and the cap comes last.
    Body numbered = box(0, 0, 0, 2, 2, 2);
    int colour = 1;
    for (Face* f = numbered.faceList(); f; f = f->next()) f->setColor(colour++);
    numbered.section(Plane(Point3d(0, 0, 1), Vector3d(0, 0, 1)), true);
    std::vector<int> order;
    for (Face* f = numbered.faceList(); f; f = f->next()) order.push_back(f->color());
    ASSERT_EQ(order.size(), 6u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end() - 1)) << "input order kept";
    EXPECT_EQ(order.back(), kNoColor) << "the cap last";
}

TEST_F(ConvexClipTest, IntersectionsMatchTheLibrarysSubtraction) {
    struct Case {
        const char* name;
        Body a, b;
        double volume; // < 0: the library's figure
    } cases[] = {
        {"overlapping boxes", box(0, 0, 0, 2, 2, 2), box(1, 0.5, -1, 2, 1, 2), 1},
        {"box inside box", box(0, 0, 0, 4, 4, 4), box(1, 1, 1, 1, 1, 1), 1},
        {"touching faces", box(0, 0, 0, 1, 1, 1), box(1, 0, 0, 1, 1, 1), 0},
        {"sharing a face plane", box(0, 0, 0, 2, 1, 1), box(1, 0, 0, 2, 1, 1), 1},
        {"turned square on square", box(-1, -1, 0, 2, 2, 1), turned(box(-1, -1, -1, 2, 2, 3), 0.7853981633974483), -1},
        {"prism and box", Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 3)), 1.0, 12), box(0, -2, 1, 2, 4, 4),
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Body r = c.a * c.b;
        const double expected = c.volume >= 0 ? c.volume : c.a.volume() - (c.a - c.b).volume();
        EXPECT_NEAR(r.volume(), expected, 1e-9);
        if (expected == 0) {
            EXPECT_TRUE(r.isNull());
            EXPECT_EQ(c.a.interfere(c.b), 1);
            continue;
        }
        expectClosed(r);
        EXPECT_EQ(c.a.interfere(c.b), 2);
    }
}

TEST_F(ConvexClipTest, BodiesThatAreNotOneConvexShellAreStillCutRight) {
    // A hollow cube passes every face-plane test; an L-shape does not.
    const Body hollow = box(0, 0, 0, 3, 3, 3) - box(1, 1, 1, 1, 1, 1);
    const Body ell = box(0, 0, 0, 2, 1, 1) + box(0, 0, 0, 1, 2, 1);
    struct Case {
        const char* name;
        Body body;
        Plane plane;
        double volume;
    } cases[] = {
        {"hollow cube in half", hollow, Plane(Point3d(1.5, 0, 0), Vector3d(1, 0, 0)), 13},
        {"L-shape", ell, Plane(Point3d(0.5, 0, 0), Vector3d(1, 0, 0)), 1},
        // 150 points at radius 2 between 150 notches at radius 1, 1 high, cut at z = 0.5: the
        // star's area is 150 kites of 2·1·sin(π/150) each, so 300·sin(π/150), times 0.5.
        {"star of 150 points", star(150, 2.0, 1.0, 1.0), Plane(Point3d(0, 0, 0.5), Vector3d(0, 0, 1)),
         150.0 * std::sin(kPi / 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body cut = c.body;
        ASSERT_NO_THROW(cut.section(c.plane, true));
        EXPECT_NEAR(cut.volume(), c.volume, 1e-9);
        expectClosed(cut);
    }
    EXPECT_NEAR((hollow * box(0.5, 0.5, 0.5, 2, 2, 2)).volume(), 7, 1e-9);
}

// Prisms standing upright, of any plan, cut at a level plane: the part opposite the normal by
// hand, no vertex added, and face by face what the library's subtraction gives (planes, corners
// and appearance, the cap in the plane with none). Figures: the star as above (area 300·sin(π/150), 1 high); the
// square ring 4 × 4 less 2 × 2, 3 high (area 12); the L of 2 × 1 and 1 × 2 overlapping in 1 × 1
// (area 3), 1 high. Faces: the sides, the level face kept and the cap (the ring's with its hole).
TEST_F(ConvexClipTest, UprightPrismsAreCutAtALevelPlaneByMovingTheirVertices) {
    const double starArea = 300.0 * std::sin(kPi / 150);
    const Body ring = box(0, 0, 0, 4, 4, 3) - box(1, 1, -1, 2, 2, 5);
    const Body ell = box(0, 0, 0, 2, 1, 1) + box(0, 0, 0, 1, 2, 1);
    struct Case {
        const char* name;
        Body body;
        Plane plane;
        double volume;
        int faces;
    } cases[] = {
        {"star, the part below 0.5", star(150, 2.0, 1.0, 1.0), Plane(Point3d(0, 0, 0.5), Vector3d(0, 0, 1)),
         starArea * 0.5, 302},
        {"star, the part above 0.25", star(150, 2.0, 1.0, 1.0), Plane(Point3d(0, 0, 0.25), Vector3d(0, 0, -1)),
         starArea * 0.75, 302},
        {"ring, the part below 1", ring, Plane(Point3d(0, 0, 1), Vector3d(0, 0, 1)), 12, 10},
        {"ring, the part above 1", ring, Plane(Point3d(0, 0, 1), Vector3d(0, 0, -1)), 24, 10},
        {"L, the part below 0.25", ell, Plane(Point3d(0, 0, 0.25), Vector3d(0, 0, 1)), 0.75, 8},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Face* f = c.body.faceList(); f; f = f->next()) f->setColor(3);
        Body cut = c.body;
        ASSERT_NO_THROW(cut.section(c.plane, true));
        expectClosed(cut);
        EXPECT_NEAR(cut.volume(), c.volume, 1e-9);
        EXPECT_EQ(cut.faceCount(), c.faces);
        EXPECT_EQ(cut.vertexCount(), c.body.vertexCount());
        const Body reference = c.body - beyond(c.body, c.plane);
        EXPECT_NEAR(cut.volume(), reference.volume(), 1e-9);
        EXPECT_NEAR(surface(cut), surface(reference), 1e-9);
        // Face by face what the library gives: for each face one of the reference's with the same
        // plane, colour and corners (where the library rounds a corner by a last bit the faces
        // may come in another order).
        ASSERT_EQ(reference.faceCount(), cut.faceCount());
        std::vector<Face*> unmatched;
        for (Face* g = reference.faceList(); g; g = g->next()) unmatched.push_back(g);
        int caps = 0;
        for (Face* f = cut.faceList(); f; f = f->next()) {
            const bool cap = f->plane().isEqual(c.plane);
            caps += cap ? 1 : 0;
            EXPECT_EQ(f->color(), cap ? kNoColor : 3);
            auto same =
                std::find_if(unmatched.begin(), unmatched.end(), [&](Face* g) { return sameFace(*f, *g, 1e-9); });
            ASSERT_NE(same, unmatched.end()) << "a face the library does not give";
            unmatched.erase(same);
        }
        EXPECT_EQ(caps, 1);
    }
}

// Bodies that look like prisms but are none, cut at a level plane: still right, by hand. The
// star leaning over by 0.3 along x for each unit of height (no edge plumb: a shear keeps the
// volume, 300·sin(π/150) per unit of height); a step of 2 × 1 × 1 with 1 × 1 × 1 on it (three
// levels), the part below 1.5: 2 + 0.5.
TEST_F(ConvexClipTest, BodiesThatOnlyLookUprightAreStillCutRight) {
    std::vector<Point3d> pts;
    for (int i = 0; i < 300; ++i) {
        const double a = kPi * i / 150, r = i % 2 == 0 ? 2.0 : 1.0;
        pts.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
    }
    const Body leaning = Body::extrusion(pts.data(), nullptr, 300, Vector3d(0.3, 0, 1));
    const Body step = box(0, 0, 0, 2, 1, 1) + box(0, 0, 0, 1, 1, 2);
    struct Case {
        const char* name;
        Body body;
        double z, volume;
    } cases[] = {
        {"leaning star", leaning, 0.5, 150.0 * std::sin(kPi / 150)},
        {"step", step, 1.5, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body cut = c.body;
        ASSERT_NO_THROW(cut.section(Plane(Point3d(0, 0, c.z), Vector3d(0, 0, 1)), true));
        expectClosed(cut);
        EXPECT_NEAR(cut.volume(), c.volume, 1e-9);
    }
}

// The cap of walls with openings (upright, on more than two levels) read off the body: the same
// corners, loops and faces, bit for bit and in the same order, as the section's boolean gives, and
// the area by hand. Wall 6 × 0.24 × 3 (area of the plain cut 1.44):
// - a window 1.2 wide from x 1 (sill 0.9, head 2.1), cut at 1: 1.44 − 1.2·0.24 = 1.152, two pieces;
// - the same turned 30° about the origin and moved to (1250, −340, 3), cut at 4: 1.152;
// - a door 0.9 wide from x 4 down through the floor and a window above the cut (1.5 … 2.5): 1.224;
// - a ring 5 × 4 less 4.5 × 3.5 (walls 0.25 thick), a window in it above the cut: 20 − 15.75 = 4.25,
//   one face with its hole; with a second window at the cut through the wall at y 0 (0.25 × 1): 4.0;
// - an L of two walls (6 × 0.24 and 0.24 × 4 from the corner), turned 135°, a window in each across
//   the cut: 1.44 + 0.24·3.76 − 2·0.24·1.0 = 1.8624.
// - a wall mitred at both ends (6 long outside, 5.52 inside, 0.24 thick), the window across the cut:
//   (6 + 5.52)/2·0.24 − 1.2·0.24 = 1.0944;
// - a curved wall of 8 chords over 60° (radii 5 and 4.7), a window through it above the cut: the
//   cut is the whole faceted sector, ½·8·(5² − 4.7²)·sin(7.5°) = 11.64·sin(7.5°).
// Declined: a cut on the sill (left to the section), a plain box (two levels, cut as a prism), a
// wall whose window has a leaning jamb.
TEST_F(ConvexClipTest, TheCapOfAWallWithOpeningsIsReadOffItsBodyAsTheSectionGivesIt) {
    const Body wall = box(0, 0, 0, 6, 0.24, 3);
    const Body window = box(1, -1, 0.9, 1.2, 2.24, 1.2);
    const Body cutWall = wall - window;
    const Body turnedWall = moved(turned(cutWall, kPi / 6), Vector3d(1250, -340, 3));
    const Body doorWall = wall - box(4, -1, -1, 0.9, 2.24, 3.1) - box(1, -1, 1.5, 1.2, 2.24, 1.0);
    const Body ring = box(0, 0, 0, 5, 4, 3) - box(0.25, 0.25, -1, 4.5, 3.5, 5) - box(1, 3, 1.5, 1, 2, 1);
    const Body ringCut = ring - box(3, -1, 0.5, 1, 2, 1);
    const Body ell = turned(box(0, 0, 0, 6, 0.24, 3) + box(0, 0.24, 0, 0.24, 3.76, 3) - box(2, -1, 0.5, 1, 2, 1.5) -
                                box(-1, 2, 0.6, 2, 1, 1.5),
                            3 * kPi / 4);
    std::vector<Point3d> leaning{{1, -1, 0.9}, {2.2, -1, 0.9}, {2.3, -1, 2.1}, {1, -1, 2.1}};
    const Body leaningWall = wall - Body::extrusion(leaning.data(), nullptr, 4, Vector3d(0, 2.24, 0));
    std::vector<Point3d> mitred{{0, 0, 0}, {6, 0, 0}, {5.76, 0.24, 0}, {0.24, 0.24, 0}};
    const Body mitredWall = Body::extrusion(mitred.data(), nullptr, 4, Vector3d(0, 0, 3)) - window;
    std::vector<Point3d> sector;
    for (int i = 0; i <= 8; ++i) sector.emplace_back(5 * std::cos(kPi / 24 * i), 5 * std::sin(kPi / 24 * i), 0);
    for (int i = 8; i >= 0; --i) sector.emplace_back(4.7 * std::cos(kPi / 24 * i), 4.7 * std::sin(kPi / 24 * i), 0);
    const Body curvedWall =
        Body::extrusion(sector.data(), nullptr, static_cast<int>(sector.size()), Vector3d(0, 0, 3)) -
        box(3, 2, 1.5, 1, 1.5, 1);
    struct Case {
        const char* name;
        const Body& body;
        double h, area;
        size_t faces, loops; // 0 faces: declined
    } cases[] = {
        {"window across the cut", cutWall, 1.0, 1.152, 2, 2},
        {"turned and moved", turnedWall, 4.0, 1.152, 2, 2},
        {"door and a window above", doorWall, 1.0, 1.224, 2, 2},
        {"ring, a window above", ring, 1.0, 4.25, 1, 2},
        {"ring, a window across", ringCut, 1.0, 4.0, 1, 1},
        {"L of two walls turned", ell, 1.0, 1.8624, 3, 3},
        {"mitred wall", mitredWall, 1.0, 1.0944, 2, 2},
        {"curved wall, a window above", curvedWall, 1.0, 11.64 * std::sin(kPi / 24), 1, 1},
        {"cut on the sill", cutWall, 0.9, 0, 0, 0},
        {"plain box", wall, 1.0, 0, 0, 0},
        {"leaning jamb", leaningWall, 1.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::vector<Point3d>>> caps;
        const bool read = c.body.levelSectionCap(c.h, caps);
        ASSERT_EQ(read, c.faces > 0);
        if (!read) continue;
        double area = 0;
        size_t loops = 0;
        for (const auto& face : caps)
            for (const auto& loop : face) {
                ++loops;
                for (size_t i = 0; i < loop.size(); ++i) {
                    const Point3d &a = loop[i], &b = loop[(i + 1) % loop.size()];
                    area += (a.x * b.y - b.x * a.y) / 2;
                }
            }
        EXPECT_NEAR(area, c.area, 1e-9);
        EXPECT_EQ(caps.size(), c.faces);
        EXPECT_EQ(loops, c.loops);
        // The section's own cap, face by face and loop by loop.
        Body below = c.body;
        ASSERT_NO_THROW(below.section(Plane(Point3d(0, 0, c.h), Vector3d(0, 0, 1)), true));
        size_t face = 0;
        for (Face* f = below.faceList(); f; f = f->next()) {
            if (f->plane().normal().z < 1.0 - 1e-9 || std::fabs(f->plane().dist(Point3d(0, 0, c.h))) > 1e-7) continue;
            ASSERT_LT(face, caps.size());
            std::vector<std::vector<Edge*>> edges;
            f->extractAllLoops(edges);
            ASSERT_EQ(edges.size(), caps[face].size());
            for (size_t l = 0; l < edges.size(); ++l) {
                ASSERT_EQ(edges[l].size(), caps[face][l].size()) << "face " << face << " loop " << l;
                for (size_t i = 0; i < edges[l].size(); ++i) {
                    EXPECT_EQ(edges[l][i]->point().x, caps[face][l][i].x);
                    EXPECT_EQ(edges[l][i]->point().y, caps[face][l][i].y);
                }
            }
            ++face;
        }
        EXPECT_EQ(face, caps.size());
    }
}

// Two tetrahedra whose nearest features are crossing edges: A's top edge runs along x at
// z = 0, B's bottom edge along y at z = gap. Only the cross product of the two edges (z)
// separates them; no face normal does.
Body tetraA() {
    const Point3d p[4] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, -1}, {0, 1, -1}};
    return Body::convexHull(p, 4);
}
Body tetraB(double gap) {
    const Point3d p[4] = {{0, -1, gap}, {0, 1, gap}, {-1, 0, gap + 1}, {1, 0, gap + 1}};
    return Body::convexHull(p, 4);
}

TEST_F(ConvexClipTest, MeetsAnswersWhetherInterferenceIsOneOrTwo) {
    const Body ell = box(0, 0, 0, 2, 1, 1) + box(0, 0, 0, 1, 2, 1);
    struct Case {
        const char* name;
        Body a, b;
        int interference;
    } cases[] = {
        {"apart", box(0, 0, 0, 1, 1, 1), box(5, 0, 0, 1, 1, 1), 0},
        {"a gap between", box(0, 0, 0, 1, 1, 1), box(1.5, 0, 0, 1, 1, 1), 0},
        {"touching faces", box(0, 0, 0, 1, 1, 1), box(1, 0, 0, 1, 1, 1), 1},
        {"overlapping", box(0, 0, 0, 1, 1, 1), box(0.5, 0, 0, 1, 1, 1), 2},
        {"one inside the other", box(0, 0, 0, 4, 4, 4), box(1, 1, 1, 1, 1, 1), 2},
        {"the other inside the one", box(1, 1, 1, 1, 1, 1), box(0, 0, 0, 4, 4, 4), 2},
        {"in the notch of an L, apart", ell, box(1.5, 1.5, 0, 0.4, 0.4, 1), 0},
        {"standing on an L", ell, box(0, 0, 1, 2, 2, 1), 1},
        {"empty", box(0, 0, 0, 1, 1, 1), Body(), 0},
        {"crossing edges, apart", tetraA(), tetraB(0.1), 0},
        {"crossing edges, within the tolerance", tetraA(), tetraB(1e-8), 1},
        {"crossing edges touching", tetraA(), tetraB(0), 1},
        {"crossing edges overlapping", tetraA(), tetraB(-0.1), 2},
        {"turned box at a corner, apart", box(0, 0, 0, 1, 1, 1),
         moved(turned(box(0, 0, 0, 1, 1, 1), M_PI / 4), Vector3d(1.807, -0.207, 0)), 0},
        {"turned box at a corner, overlapping", box(0, 0, 0, 1, 1, 1),
         moved(turned(box(0, 0, 0, 1, 1, 1), M_PI / 4), Vector3d(1.607, -0.207, 0)), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.interfere(c.b), c.interference);
        EXPECT_EQ(meets(c.a, c.b), c.interference != 0);
        EXPECT_EQ(meets(c.b, c.a), c.interference != 0);
    }
    // No boolean is run: failures injected into booleans do not reach it.
    Volumod::testing::failNextBooleans(1);
    EXPECT_TRUE(meets(box(0, 0, 0, 1, 1, 1), box(0.5, 0, 0, 1, 1, 1)));
    EXPECT_EQ(Volumod::testing::pendingBooleanFailures(), 1);
    Volumod::testing::failNextBooleans(0);
}
