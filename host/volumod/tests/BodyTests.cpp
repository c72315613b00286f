// Construction, topology, measures and queries of modeler bodies.
#include <gtest/gtest.h>

#include <volumod/Body.h>

#include "ModelerTestSupport.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace Volumod;

struct BodyTest : volumodtest::ModelerTest {};

namespace {

// Every edge's partner pairs back, runs the other way and lies on another face
// (bridges: on the same face).
void expectSymmetricPartners(const Body& b) {
    for (Face* f = b.faceList(); f; f = f->next()) {
        Edge* e = f->edgeLoop();
        int n = 0;
        do {
            ASSERT_NE(e->partner(), nullptr);
            EXPECT_EQ(e->partner()->partner(), e);
            EXPECT_TRUE(e->partner()->point().isEqual(e->endPoint()));
            EXPECT_TRUE(e->partner()->endPoint().isEqual(e->point()));
            if (e->isBridge()) {
                EXPECT_EQ(e->partner()->face(), f);
            } else {
                EXPECT_NE(e->partner()->face(), f);
            }
            EXPECT_EQ(e->next()->prev(), e);
            e = e->next();
            ++n;
        } while (e != f->edgeLoop());
        EXPECT_EQ(n, f->edgeCount());
    }
}

Body frameWithHole() {
    // A 4 x 4 x 1 slab with a 2 x 2 square hole through it: top and bottom faces have a hole.
    Body outer = Body::box(Point3d(0, 0, 0), Vector3d(4, 4, 1));
    Body hole = Body::box(Point3d(1, 1, -1), Vector3d(2, 2, 3));
    return outer - hole;
}

} // namespace

TEST_F(BodyTest, EmptyBodyIsNullAndInvalid) {
    Body b;
    EXPECT_TRUE(b.isNull());
    EXPECT_FALSE(b.isValid(-1));
    EXPECT_EQ(b.volume(), 0.0);
    EXPECT_TRUE(b.interval().isEmpty());
    EXPECT_EQ(b.contains(Point3d(0, 0, 0)), kPointOutside);
    EXPECT_FALSE(b.planeIntersectsBody(Plane(Point3d(0, 0, 0), Vector3d(0, 0, 1))));
    EXPECT_NO_THROW(b.section(Plane(Point3d(0, 0, 0), Vector3d(0, 0, 1)), true));
    EXPECT_TRUE(b.isNull());
}

TEST_F(BodyTest, PrimitivesHaveExpectedMeasures) {
    struct Case {
        const char* name;
        Body body;
        double volume;
        int faces;
    };
    const double n = 16, r = 1, h = 2;
    double prism = 0.5 * n * r * r * std::sin(kTwoPi / n) * h;
    Point3d tri[3] = {Point3d(0, 0, 0), Point3d(3, 0, 0), Point3d(0, 4, 0)};
    Case cases[] = {
        {"unit cube", Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)), 1.0, 6},
        {"negative size", Body::box(Point3d(1, 1, 1), Vector3d(-2, -3, -4)), 24.0, 6},
        {"cylinder 16", Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, h)), r, 16), prism, 18},
        {"triangle prism", Body::extrusion(tri, nullptr, 3, Vector3d(0, 0, 2)), 12.0, 5},
        {"prism wound against dir", Body::extrusion(tri, nullptr, 3, Vector3d(0, 0, -2)), 12.0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.body.isValid(-1));
        EXPECT_NEAR(c.body.volume(), c.volume, 1e-9);
        EXPECT_EQ(c.body.faceCount(), c.faces);
        expectSymmetricPartners(c.body);
        // Outward normals: the centroid lies behind every face.
        double a;
        Point3d centroid;
        c.body.massProperties(a, centroid);
        for (Face* f = c.body.faceList(); f; f = f->next()) EXPECT_LT(f->plane().dist(centroid), 0.0);
    }
}

TEST_F(BodyTest, ExtrusionApproximatesArcsByTheCallersCount) {
    // A half disc of radius 1: straight diameter plus a counter-clockwise arc.
    Point3d pts[2] = {Point3d(1, 0, 0), Point3d(-1, 0, 0)};
    PolygonVertexData arc(PolygonVertexData::kArc3d, Circle3d(pts[0], pts[1], Vector3d(0, 0, 1), 1.0, true), 2000);
    arc.bulge = 1.0;
    PolygonVertexData* data[2] = {&arc, nullptr};
    Body b = Body::extrusion(pts, data, 2, Vector3d(0, 0, 1));
    ASSERT_TRUE(b.isValid());
    EXPECT_NEAR(b.volume(), kPi / 2, 1e-5);
    EXPECT_EQ(b.faceCount(), 2 + 1000 + 1);
    // Chord edges between arc facets approximate a curved surface.
    int approx = 0;
    for (Face* f = b.faceList(); f; f = f->next()) {
        Edge* e = f->edgeLoop();
        do {
            approx += e->isApprox();
            e = e->next();
        } while (e != f->edgeLoop());
    }
    EXPECT_GT(approx, 0);
}

TEST_F(BodyTest, FacesFromPointBuffersStitchIntoAClosedBody) {
    // A tetrahedron from four point-buffer faces.
    Point3d p[4] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1)};
    Body b;
    Point3d f0[3] = {p[0], p[2], p[1]}, f1[3] = {p[0], p[1], p[3]}, f2[3] = {p[1], p[2], p[3]},
            f3[3] = {p[0], p[3], p[2]};
    new Face(f0, 3, 0, true, &b);
    new Face(f1, 3, 0, true, &b);
    new Face(f2, 3, 0, true, &b);
    // Flag 1 reverses the order: this buffer is given the wrong way round.
    Point3d f3r[3] = {f3[2], f3[1], f3[0]};
    new Face(f3r, 3, 1, true, &b);
    EXPECT_FALSE(b.isValid());
    b.stitchFaces(false, false, false);
    EXPECT_TRUE(b.isValid());
    EXPECT_EQ(b.vertexCount(), 4);
    EXPECT_NEAR(b.volume(), 1.0 / 6, 1e-12);
    expectSymmetricPartners(b);
}

// Thousands of faces whose shared corners each come a little apart (within eps of one
// another, many of them on both sides of a wall of the index's cells) stitch into one
// vertex per corner: the look-up finds the earlier copy however the table has grown.
TEST_F(BodyTest, CornersWithinEpsStitchIntoOneVertexEach) {
    const int n = 24;
    const double eps = gEpsAbs;
    unsigned seed = 12345;
    auto jitter = [&] {
        seed = seed * 1103515245u + 12345u;
        return (static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0 - 0.5) * 0.5 * eps; // within +-eps/4
    };
    // Per side the outward normal's axis and sign, and two axes turning about it.
    struct Side {
        int axis, u, v;
        double at;
    };
    const Side sides[6] = {{0, 1, 2, 1}, {0, 2, 1, 0}, {1, 2, 0, 1}, {1, 0, 2, 0}, {2, 0, 1, 1}, {2, 1, 0, 0}};
    Body b;
    for (const Side& s : sides)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                Point3d q[4];
                const int du[4] = {0, 1, 1, 0}, dv[4] = {0, 0, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    double c[3];
                    c[s.axis] = s.at;
                    c[s.u] = static_cast<double>(i + du[k]) / n;
                    c[s.v] = static_cast<double>(j + dv[k]) / n;
                    q[k] = Point3d(0.37 + c[0] + jitter(), -2.11 + c[1] + jitter(), 5.03 + c[2] + jitter());
                }
                new Face(q, 4, 0, true, &b);
            }
    b.stitchFaces(false, false, false);
    EXPECT_EQ(b.vertexCount(), 6 * n * n + 2);
    EXPECT_TRUE(b.isValid());
    EXPECT_NEAR(b.volume(), 1.0, 1e-4);
    expectSymmetricPartners(b);
}

// Faces added to a built body (a box) and stitched to it: the added faces' own corners that
// meet the box's go, the box's stay. The unit box at the origin and the unit cube from x = 1
// to 2 as six point buffers of four corners each (24 corners): the 12 at x = 1 merge into the
// box's corners there, the 12 at x = 2 into 4. So 8 + 4 = 12 vertices, 6 + 6 faces, 48 edges,
// and two closed unit cubes enclose 1 + 1 = 2. The body keeps this through a move, a move
// assignment and a copy that outlives the body it was copied from.
TEST_F(BodyTest, FacesAddedToABuiltBodyAndStitchedKeepItsCornersThroughMovesAndCopies) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    const auto corner = [](int i) { return Point3d(1 + (i & 1), (i >> 1) & 1, (i >> 2) & 1); };
    const int sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
    for (const auto& s : sides) {
        Point3d q[4] = {corner(s[0]), corner(s[1]), corner(s[2]), corner(s[3])};
        new Face(q, 4, 0, true, &b);
    }
    EXPECT_EQ(b.vertexCount(), 8 + 24);
    b.stitchFaces(false, false, false);
    const auto expectTwoCubes = [](const Body& body) {
        EXPECT_EQ(body.vertexCount(), 12);
        EXPECT_EQ(body.faceCount(), 12);
        EXPECT_EQ(body.edgeCount(), 48);
        EXPECT_NEAR(body.volume(), 2.0, 1e-12);
        EXPECT_TRUE(body.interval().lower().isEqual(Point3d(0, 0, 0)));
        EXPECT_TRUE(body.interval().upper().isEqual(Point3d(2, 1, 1)));
    };
    expectTwoCubes(b);
    Body moved(std::move(b));
    EXPECT_TRUE(b.isNull());
    Body assigned = Body::box(Point3d(5, 5, 5), Vector3d(1, 1, 1));
    assigned = std::move(moved);
    expectTwoCubes(assigned);
    Body copy = assigned;
    assigned.init(true);
    EXPECT_TRUE(assigned.isNull());
    expectTwoCubes(copy);
    expectSymmetricPartners(copy);
}

// A body found valid remembers it; every change that can break it is seen again.
// An arc face from two points: the circular segment between the arc and its chord, the arc
// counter-clockwise about the face's normal and divided by the record's count per full turn.
TEST_F(BodyTest, ArcFacesFromTwoPoints) {
    const double s18 = std::sin(kTwoPi / 20);
    struct Case {
        const char* name;
        Point3d end;
        Vector3d normal;
        int flag, points;
        double area, normalZ;
    };
    for (const Case& c : {
             Case{"half circle", {-1, 0, 0}, {0, 0, 1}, 0, 11, 10 * s18 / 2, 1},
             Case{"three quarters", {0, -1, 0}, {0, 0, 1}, 0, 16, 15 * s18 / 2 + 0.5, 1},
             Case{"a quarter the other way round", {0, -1, 0}, {0, 0, -1}, 0, 6, 5 * s18 / 2 - 0.5, -1},
             Case{"reversed by flag 1", {-1, 0, 0}, {0, 0, 1}, 1, 11, 10 * s18 / 2, -1},
         }) {
        const Point3d ends[2] = {{1, 0, 0}, c.end};
        PolygonVertexData arc(PolygonVertexData::kArc3d, Circle3d(Point3d(0, 0, 0), Vector3d(0, 0, 1), 1.0), 20);
        PolygonVertexData* records[2] = {&arc, nullptr};
        Body owner;
        Face* face = new Face(ends, records, 2, c.normal, c.flag, true, &owner);
        ASSERT_NE(face->edgeLoop(), nullptr) << c.name;
        EXPECT_EQ(face->edgeCount(), c.points) << c.name;
        EXPECT_NEAR(face->area(), c.area, 1e-12) << c.name;
        EXPECT_NEAR(face->plane().normal().z, c.normalZ, 1e-12) << c.name;
        EXPECT_TRUE(face->edgeLoop()->point().isEqual(ends[0])) << c.name << ": the loop starts at the first point";
        int onCircle = 0;
        const Edge* e = face->edgeLoop();
        for (int i = 0; i < face->edgeCount(); ++i, e = e->next())
            onCircle += std::fabs(e->point().asVector().length() - 1.0) < 1e-12;
        EXPECT_EQ(onCircle, c.points) << c.name;
    }
}

TEST_F(BodyTest, ANewBodyKnowsItsValidityAsATestAfterwardsFindsIt) {
    // Bodies that come out of building answer at once; turning one inside out and back
    // changes nothing but makes it test itself again, and both answers must agree.
    Point3d slit[7] = {Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 2, 0), Point3d(1, 2, 0),
                       Point3d(1, 1, 0), Point3d(1, 2, 0), Point3d(0, 2, 0)};
    struct Case {
        const char* name;
        std::function<Body()> make;
        int valid; // -1: whatever the fresh test finds
    };
    const Case cases[] = {
        {"unit box", [] { return Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)); }, 1},
        {"box with faces below the tolerance", [] { return Body::box(Point3d(0, 0, 0), Vector3d(1e-7, 1e-7, 1e-7)); },
         0},
        {"flat box", [] { return Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 0)); }, 0},
        {"prism of 40 sides", [] { return Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 1.0, 40); }, 1},
        {"prism of an outline with a slit", [&] { return Body::extrusion(slit, nullptr, 7, Vector3d(0, 0, 1)); }, -1},
        {"faces with holes", [] { return frameWithHole(); }, 1},
        {"two boxes sharing an edge",
         [] { return Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)) + Body::box(Point3d(1, 1, 0), Vector3d(1, 1, 1)); },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body b;
        try {
            b = c.make();
        } catch (ErrorCode) {
            continue; // refused: nothing was built
        }
        const bool known = b.isValid();
        Body again(b);
        again.negate();
        again.negate();
        EXPECT_EQ(known, again.isValid());
        if (c.valid >= 0) {
            EXPECT_EQ(known, c.valid == 1);
        }
    }
}

TEST_F(BodyTest, ValidityIsTestedAgainAfterEachChange) {
    struct Case {
        const char* change;
        std::function<void(Body&)> apply;
        bool valid;
    };
    const Case cases[] = {
        {"one face turned", [](Body& b) { b.faceList()->negate(); }, false},
        {"shrunk below the tolerance", [](Body& b) { b.transform(Transf3d::scaling(1e-5, 1e-5, 1e-5)); }, false},
        {"a loose face added",
         [](Body& b) {
             Point3d q[3] = {Point3d(5, 5, 5), Point3d(6, 5, 5), Point3d(5, 6, 5)};
             new Face(q, 3, 0, true, &b);
         },
         false},
        {"a stricter tolerance", [](Body&) { setEpsAbs(0.5); }, false},
        {"turned inside out whole", [](Body& b) { b.negate(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        resetEpsilons();
        Body b = Body::box(Point3d(0, 0, 0), Vector3d(0.01, 0.01, 0.01));
        ASSERT_TRUE(b.isValid());
        Body copy(b), moved{Body(b)};
        c.apply(b);
        EXPECT_EQ(b.isValid(), c.valid);
        EXPECT_EQ(Body(b).isValid(), c.valid);
        // The copies made before the change keep their own answer.
        resetEpsilons();
        EXPECT_TRUE(copy.isValid());
        EXPECT_TRUE(moved.isValid());
    }
}

TEST_F(BodyTest, PointBufferRunningOutAndBackMakesBridges) {
    // Outer square A B C D, bridge A -> h1, hole h1..h4 (clockwise), bridge h1 -> A.
    Point3d buf[10] = {Point3d(0, 0, 0), Point3d(4, 0, 0), Point3d(4, 4, 0), Point3d(0, 4, 0), Point3d(0, 0, 0),
                       Point3d(1, 1, 0), Point3d(1, 3, 0), Point3d(3, 3, 0), Point3d(3, 1, 0), Point3d(1, 1, 0)};
    // Drop the repeated A and h1 at the ends of the runs: the buffer walks A..D, A, h1..h4, h1.
    Body b;
    Face* f = new Face(buf, 10, 0, false, &b);
    EXPECT_EQ(f->edgeCount(), 10);
    EXPECT_NEAR(f->area(), 12.0, 1e-12);
    int bridges = 0;
    Edge* e = f->edgeLoop();
    do {
        bridges += e->isBridge();
        e = e->next();
    } while (e != f->edgeLoop());
    EXPECT_EQ(bridges, 2);
    std::vector<std::vector<Edge*>> loops;
    EXPECT_EQ(f->extractAllLoops(loops), 2);
    EXPECT_EQ(loops[0].size(), 4u);
    EXPECT_EQ(loops[1].size(), 4u);
}

TEST_F(BodyTest, FaceWithHoleHasOneLoopInTheBridgeLayout) {
    Body b = frameWithHole();
    ASSERT_TRUE(b.isValid());
    EXPECT_NEAR(b.volume(), 12.0, 1e-9);
    EXPECT_EQ(b.faceCount(), 10);
    expectSymmetricPartners(b);
    int holed = 0;
    for (Face* f = b.faceList(); f; f = f->next()) {
        std::vector<std::vector<Edge*>> loops;
        int n = f->extractAllLoops(loops);
        if (n == 1) continue;
        ++holed;
        ASSERT_EQ(n, 2);
        EXPECT_NEAR(f->area(), 12.0, 1e-9);
        EXPECT_EQ(f->edgeCount(), 10);
        // Layout: four outer edges from A back to A, bridge A -> H, four hole edges, bridge H -> A.
        std::vector<Edge*> e;
        Edge* x = f->edgeLoop();
        do {
            e.push_back(x);
            x = x->next();
        } while (x != f->edgeLoop());
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(e[i]->isBridge()) << i;
        EXPECT_TRUE(e[4]->isBridge());
        for (int i = 5; i < 9; ++i) EXPECT_FALSE(e[i]->isBridge()) << i;
        EXPECT_TRUE(e[9]->isBridge());
        EXPECT_EQ(e[4]->vertex(), e[0]->vertex());
        EXPECT_EQ(e[5]->vertex(), e[9]->vertex());
        EXPECT_EQ(e[4]->partner(), e[9]);
        EXPECT_EQ(loops[0].size(), 4u);
        EXPECT_EQ(loops[1].size(), 4u);
        EXPECT_TRUE(f->isPointInside(Point3d(0.5, 0.5, f->edgeLoop()->point().z)));
        EXPECT_FALSE(f->isPointInside(Point3d(2, 2, f->edgeLoop()->point().z)));
    }
    EXPECT_EQ(holed, 2);
}

TEST_F(BodyTest, CopyIsDeepAndKeepsFaceAttributes) {
    Body a = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    auto* rb = reinterpret_cast<resbuf*>(0x1234);
    a.faceList()->setColor(5);
    a.faceList()->setAttribute(rb);
    Body c = a.copy();
    a.translate(Vector3d(10, 0, 0));
    EXPECT_NEAR(c.interval().lower().x, 0.0, 1e-12);
    EXPECT_EQ(c.faceList()->color(), 5);
    EXPECT_EQ(c.faceList()->attribute(), rb);
    expectSymmetricPartners(c);
    Body chained;
    c.setNext(&chained);
    Body d(c);
    EXPECT_EQ(d.next(), nullptr);
    c.init(true);
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(c.next(), nullptr);
}

TEST_F(BodyTest, TransformsKeepBodiesValid) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 2, 3));
    b.mirror(Plane(Point3d(0, 0, 0), Vector3d(1, 0, 0)));
    EXPECT_TRUE(b.isValid());
    EXPECT_NEAR(b.volume(), 6.0, 1e-12);
    EXPECT_NEAR(b.interval().lower().x, -1.0, 1e-12);
    Transf3d s = Transf3d::scaling(2, 1, 1);
    b.transform(s);
    EXPECT_NEAR(b.volume(), 12.0, 1e-12);
    b.rotate(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), kHalfPi);
    EXPECT_NEAR(b.volume(), 12.0, 1e-9);
    b.negate();
    EXPECT_TRUE(b.isNegated());
    EXPECT_NEAR(b.volume(), -12.0, 1e-9);
}

TEST_F(BodyTest, PointLocationCodes) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
    struct Case {
        Point3d p;
        PointInBodyLocation loc;
    } cases[] = {
        {Point3d(1, 1, 1), kPointInside}, {Point3d(3, 1, 1), kPointOutside},  {Point3d(1, 1, 2), kPointOnFace},
        {Point3d(1, 0, 0), kPointOnEdge}, {Point3d(2, 2, 2), kPointAtVertex},
    };
    for (const Case& c : cases) {
        Entity* e = nullptr;
        EXPECT_EQ(b.contains(c.p, e), c.loc) << c.p.x << " " << c.p.y << " " << c.p.z;
        if (c.loc == kPointOnFace) {
            EXPECT_NE(dynamic_cast<Face*>(e), nullptr);
        }
        if (c.loc == kPointOnEdge || c.loc == kPointAtVertex) {
            EXPECT_NE(dynamic_cast<Edge*>(e), nullptr);
        }
    }
}

TEST_F(BodyTest, RaysAndClosestPoints) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
    Entity* e = nullptr;
    Point3d hit;
    EXPECT_EQ(b.rayIntersection(Line3d(Point3d(0.5, 0.7, 5), Vector3d(0, 0, -1)), 1e-6, e, &hit),
              kRayEntersThroughFace);
    EXPECT_NEAR(hit.z, 2.0, 1e-12);
    EXPECT_EQ(b.rayIntersection(Line3d(Point3d(0.5, 0.7, 1), Vector3d(0, 0, 1)), 1e-6, e, &hit), kRayLeavesThroughFace);
    EXPECT_EQ(b.rayIntersection(Line3d(Point3d(5, 5, 5), Vector3d(0, 0, 1)), 1e-6, e), kRayMisses);
    EXPECT_TRUE(b.closestPointOnBody(Point3d(1, 1, 5)).isEqual(Point3d(1, 1, 2)));
    EXPECT_TRUE(b.closestPointOnBody(Point3d(5, 5, 5)).isEqual(Point3d(2, 2, 2)));
}

TEST_F(BodyTest, RaysStartingOnTheBoundary) {
    // A ray from a point of a face meets that face at its start, whichever way
    // it runs; one that starts just off the face (within tol) too.
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
    struct Case {
        const char* name;
        Point3d from;
        Vector3d dir;
        RayBodyIntersection kind;
        double z;       // hit height
        double normalZ; // of the face met (0: an edge is met)
    } cases[] = {
        {"on the top, down", Point3d(0.5, 0.7, 2), Vector3d(0, 0, -1), kRayEntersThroughFace, 2, 1},
        {"on the top, up", Point3d(0.5, 0.7, 2), Vector3d(0, 0, 1), kRayLeavesThroughFace, 2, 1},
        {"on the bottom, up", Point3d(0.5, 0.7, 0), Vector3d(0, 0, 1), kRayEntersThroughFace, 0, -1},
        {"just above the top, down", Point3d(0.5, 0.7, 2 + 5e-7), Vector3d(0, 0, -1), kRayEntersThroughFace, 2, 1},
        {"just above the top, up", Point3d(0.5, 0.7, 2 + 5e-7), Vector3d(0, 0, 1), kRayLeavesThroughFace, 2, 1},
        {"farther above the top, up", Point3d(0.5, 0.7, 2 + 1e-3), Vector3d(0, 0, 1), kRayMisses, 0, 0},
        {"inside, up", Point3d(0.5, 0.7, 1), Vector3d(0, 0, 1), kRayLeavesThroughFace, 2, 1},
        {"on a top edge, down", Point3d(0.5, 0, 2), Vector3d(0, 0, -1), kRayEntersThroughEdge, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* e = nullptr;
        Point3d hit(-9, -9, -9);
        RayBodyIntersection kind = b.rayIntersection(Line3d(c.from, c.dir), 1e-6, e, &hit);
        EXPECT_EQ(kind, c.kind);
        if (c.kind == kRayMisses) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        EXPECT_NEAR(hit.z, c.z, 1e-6);
        if (c.normalZ != 0) {
            auto* f = dynamic_cast<Face*>(e);
            ASSERT_NE(f, nullptr);
            EXPECT_NEAR(f->plane().normal().z, c.normalZ, 1e-12);
        } else {
            EXPECT_NE(dynamic_cast<Edge*>(e), nullptr);
        }
    }
    // A large tolerance does not turn misses into hits.
    Entity* e = nullptr;
    EXPECT_EQ(b.rayIntersection(Line3d(Point3d(5, 5, 5), Vector3d(0, 0, 1)), 2.0, e), kRayMisses);
}

TEST_F(BodyTest, QueryFailureHook) {
    Body b = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
    Entity* e = nullptr;
    Line3d ray(Point3d(1, 1, 5), Vector3d(0, 0, -1));
    // One query passes, the next two throw, then queries work again.
    Volumod::testing::failNextQueries(2, 1);
    EXPECT_EQ(b.contains(Point3d(1, 1, 1)), kPointInside);
    EXPECT_THROW(b.rayIntersection(ray, 1e-6, e), ErrorCode);
    EXPECT_THROW(b.closestPointOnBody(Point3d(1, 1, 5)), ErrorCode);
    EXPECT_EQ(b.rayIntersection(ray, 1e-6, e), kRayEntersThroughFace);
    EXPECT_TRUE(b.closestPointOnBody(Point3d(1, 1, 5)).isEqual(Point3d(1, 1, 2)));
    Volumod::testing::failNextQueries(1);
    EXPECT_THROW(b.contains(Point3d(1, 1, 1)), ErrorCode);
    EXPECT_EQ(b.contains(Point3d(1, 1, 1)), kPointInside);
}

TEST_F(BodyTest, HullLumpsAndSlices) {
    Body a = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    Body b = Body::box(Point3d(3, 0, 0), Vector3d(1, 1, 1));
    Body both = a + b;
    EXPECT_EQ(both.faceCount(), 12);
    std::vector<Body*> lumps = both.decomposeIntoLumps();
    ASSERT_EQ(lumps.size(), 2u);
    for (Body* l : lumps) {
        EXPECT_TRUE(l->isValid());
        EXPECT_NEAR(l->volume(), 1.0, 1e-12);
        delete l;
    }
    Body hull = both.convexHull();
    EXPECT_TRUE(hull.isValid());
    EXPECT_NEAR(hull.volume(), 4.0, 1e-9);
    EXPECT_EQ(hull.faceCount(), 6);
    EXPECT_EQ(a.slice(Plane(Point3d(0, 0, 0.5), Vector3d(0, 0, 1))).size(), 4u);
}

TEST_F(BodyTest, TriangulationAndHiddenLines) {
    Body b = frameWithHole();
    struct Tris : OutputTriangleCallback {
        double area = 0;
        int polygons = 0, diagonals = 0;
        void outputTriangle(Edge* e[], int n) override {
            ASSERT_TRUE(n == 3 || n == 4);
            ++polygons;
            for (int i = 1; i + 1 < n; ++i)
                area += (e[i]->point() - e[0]->point()).cross(e[i + 1]->point() - e[0]->point()).length() / 2;
            for (int i = 0; i < n; ++i) diagonals += e[i]->next()->vertex() != e[(i + 1) % n]->vertex();
        }
    } tris;
    b.triangulate(&tris);
    double surface;
    Point3d c;
    b.massProperties(surface, c);
    EXPECT_NEAR(tris.area, surface, 1e-9);
    // Eight side quads as they are, the two holed faces as triangles with diagonals.
    EXPECT_GT(tris.polygons, 8);
    EXPECT_GT(tris.diagonals, 0);
    EXPECT_NEAR(surface, 2 * 12 + 4 * 4 + 4 * 2, 1e-9);
    EXPECT_TRUE(c.isEqual(Point3d(2, 2, 0.5), 1e-9));

    struct Lines : OutputPolylineCallback {
        double length = 0;
        void outputPolyline(Edge* e[], const Point3d* p, const void*, int n, bool, bool draw) override {
            EXPECT_TRUE(draw);
            EXPECT_NE(e[0], nullptr);
            for (int i = 0; i + 1 < n; ++i) length += p[i].dist(p[i + 1]);
        }
    } lines;
    Body cube = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    // A view whose -Z points along (-1, -1.1, -1.2): rotate +Z onto (1, 1.1, 1.2).
    Vector3d z = Vector3d(1, 1.1, 1.2).normal();
    Vector3d axis = Vector3d(0, 0, 1).cross(z);
    Transf3d toWorld = Transf3d::rotation(Line3d(Point3d(), axis), std::acos(z.z));
    cube.hideDisplay(toWorld.inverse(), &lines, true, 0, nullptr);
    // Seen from beyond (1, 1, 1): the three edges at the origin are hidden.
    EXPECT_NEAR(lines.length, 9.0, 1e-9);
}

TEST_F(BodyTest, SweepsAndRevolutions) {
    // A unit square centred on the path's start, swept with mitred joints: the
    // volume is the profile area times the length of the path.
    Point3d sq[4] = {Point3d(0, -0.5, -0.5), Point3d(0, 0.5, -0.5), Point3d(0, 0.5, 0.5), Point3d(0, -0.5, 0.5)};
    Body profile;
    new Face(sq, 4, 0, true, &profile);
    std::vector<int> si, ei;
    Point3d open[3] = {Point3d(0, 0, 0), Point3d(5, 0, 0), Point3d(5, 5, 0)};
    Body l = Body::extrusionAlongPath(profile, Body(), open, nullptr, 3, false, true, Point3d::kNull, 1.0, 0.0,
                                      MorphingMap::kNull, false, si, ei);
    EXPECT_TRUE(l.isValid());
    EXPECT_NEAR(l.volume(), 10, 1e-9);
    EXPECT_EQ(l.faceCount(), 10);
    Point3d loop[4] = {Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(10, 10, 0), Point3d(0, 10, 0)};
    Body ring = Body::extrusionAlongPath(profile, Body(), loop, nullptr, 4, true, true, Point3d::kNull, 1.0, 0.0,
                                         MorphingMap::kNull, false, si, ei);
    EXPECT_TRUE(ring.isValid());
    EXPECT_NEAR(ring.volume(), 40, 1e-9);
    EXPECT_EQ(ring.faceCount(), 16);

    // Revolving a rectangle 1 x 2 whose end points lie on the z axis.
    Point3d half[4] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(1, 0, 2), Point3d(0, 0, 2)};
    Body full = Body::endpointRevolution(half, 4, kTwoPi, 64);
    EXPECT_TRUE(full.isValid());
    EXPECT_NEAR(full.volume(), 2 * 0.5 * 64 * std::sin(kTwoPi / 64), 1e-9);
    Body quarter = Body::endpointRevolution(half, 4, kHalfPi, 16);
    EXPECT_TRUE(quarter.isValid());
    EXPECT_NEAR(quarter.volume(), 2 * 0.5 * 16 * std::sin(kHalfPi / 16), 1e-9);
    double a;
    Point3d c;
    quarter.faceList()->massProperties(a, c);
    EXPECT_GT(a, 0);
}

TEST(ViewTransforms, RightAndIsometricViewsAreRotationsLookingAtTheOrigin) {
    using Volumod::Transf3d;
    const Volumod::Vector3d x = Transf3d::kRightView * Volumod::Vector3d(0, 1, 0);
    const Volumod::Vector3d up = Transf3d::kRightView * Volumod::Vector3d(0, 0, 1);
    const Volumod::Vector3d toViewer = Transf3d::kRightView * Volumod::Vector3d(1, 0, 0);
    EXPECT_NEAR(x.x, 1, 1e-12);
    EXPECT_NEAR(up.y, 1, 1e-12);
    EXPECT_NEAR(toViewer.z, 1, 1e-12);
    const double s = 1 / std::sqrt(3.0);
    const Volumod::Vector3d iso = Transf3d::kIsometricView * Volumod::Vector3d(s, s, s);
    EXPECT_NEAR(iso.z, 1, 1e-12);
    EXPECT_GT((Transf3d::kIsometricView * Volumod::Vector3d(0, 0, 1)).y, 0.5);
    EXPECT_NEAR(Transf3d::kRightView.det(), 1, 1e-12);
    EXPECT_NEAR(Transf3d::kIsometricView.det(), 1, 1e-12);
}

TEST(TriangulationWithEdges, TypeOneHandsEveryEdgeOnceWithoutBridges) {
    // A frame with a hole: the 24 edges of both boxes; the bridges of the two
    // holed faces are left out.
    Body b = frameWithHole();
    struct Both : OutputTriangleCallback, OutputPolylineCallback {
        int polygons = 0, lines = 0, bridges = 0;
        double length = 0;
        void outputTriangle(Edge*[], int) override { ++polygons; }
        void outputPolyline(Edge* e[], const Point3d* p, const void*, int n, bool closed, bool draw) override {
            ASSERT_EQ(n, 2);
            EXPECT_FALSE(closed);
            EXPECT_TRUE(draw);
            ++lines;
            bridges += e[0]->isBridge();
            length += p[0].dist(p[1]);
        }
    } both;
    b.triangulate(&both, 0, false);
    EXPECT_EQ(both.lines, 0); // type 0: polygons only
    b.triangulate(&both, 1, false);
    EXPECT_GT(both.polygons, 0);
    EXPECT_GE(both.lines, 24);
    EXPECT_NEAR(both.length, 2 * 16 + 4 + 2 * 8 + 4, 1e-9); // outer and hole rings, verticals
    EXPECT_EQ(both.bridges, 0);
}

TEST_F(BodyTest, ExtrusionWithAPlaneNormalTakesEitherWindingAndRefusesOtherPlanes) {
    const Point3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Point3d reversed[4] = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    for (const Vector3d& normal : {Vector3d(0, 0, 1), Vector3d(0, 0, -1)}) {
        EXPECT_NEAR(Body::extrusion(square, nullptr, 4, normal, Vector3d(0, 0, 2)).volume(), 2.0, 1e-12);
        EXPECT_NEAR(Body::extrusion(reversed, nullptr, 4, normal, Vector3d(0, 0, 2)).volume(), 2.0, 1e-12);
    }
    EXPECT_THROW(Body::extrusion(square, nullptr, 4, Vector3d(1, 0, 0), Vector3d(0, 0, 2)), ErrorCode);
    EXPECT_THROW(Body::extrusion(square, nullptr, 4, Vector3d(0, 0, 0), Vector3d(0, 0, 2)), ErrorCode);
    // A mirrored body keeps a positive volume: mirroring reverses the faces' orientation.
    Body box = Body::box(Point3d(0, 0, 0), Vector3d(1, 2, 3));
    box.mirror(Plane(Point3d(0, 0, 0), Vector3d(1, 0, 0)));
    EXPECT_NEAR(box.volume(), 6.0, 1e-12);
    EXPECT_NEAR(Plane(Point3d(0, 0, 1), Vector3d(0, 0, 1)).absDist(Point3d(5, 5, -1)), 2.0, 1e-12);
}

namespace {

// An entity's place in the walk over the faces and their loops: faces by their number,
// edges (bridges counted too) by theirs; -1 for none.
int walkPosition(const Body& b, const Entity* entity) {
    int face = 0, edge = 0;
    for (Face* f = b.faceList(); f; f = f->next(), ++face) {
        if (f == entity) return 100000 + face;
        Edge* e0 = f->edgeLoop();
        if (!e0) continue;
        Edge* e = e0;
        do {
            if (e == entity) return edge;
            ++edge;
            e = e->next();
        } while (e != e0);
    }
    return -1;
}

} // namespace

// Points located by the faces' boxes answer as the walk over every face answers (a fresh copy's
// first question, which walks): at vertices, half and twice the tolerance off them, on edges and
// beside them, on faces and a little off, inside and outside, for prisms of 7 and 64 sides, a
// box with a box taken out of it (faces with holes) and a turned prism, before and after a change.
TEST_F(BodyTest, PointsLocatedByBoxesAnswerAsTheWalkOverEveryFace) {
    const double eps = gEpsAbs;
    std::vector<std::pair<const char*, Body>> bodies;
    bodies.emplace_back("prism of 7", Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 3.0, 7));
    bodies.emplace_back("prism of 64", Body::cylinder(Line3d(Point3d(1, 2, 0), Vector3d(0, 0, 1)), 3.0, 64));
    Body holed = Body::box(Point3d(0, 0, 0), Vector3d(4, 4, 4));
    holed -= Body::box(Point3d(1, 1, -1), Vector3d(2, 2, 6));
    bodies.emplace_back("box with a hole", std::move(holed));
    Body turned = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(1, 1, 1)), 2.0, 12);
    bodies.emplace_back("turned prism", std::move(turned));
    int asked = 0, onBoundary = 0;
    for (auto& [name, body] : bodies) {
        for (int round = 0; round < 2; ++round) {
            if (round == 1) body.transform(Transf3d::translation(Vector3d(0.5, -0.25, 0.125))); // a change
            std::vector<Point3d> points;
            for (Face* f = body.faceList(); f; f = f->next()) {
                Edge* e0 = f->edgeLoop();
                Point3d sum(0, 0, 0);
                int n = 0;
                Edge* e = e0;
                do {
                    const Point3d a = e->point(), b = e->endPoint();
                    const Vector3d off = f->plane().normal();
                    points.push_back(a);
                    for (double k : {0.5, 2.0}) points.push_back(a + off * (k * eps));
                    const Point3d mid = a + (b - a) * 0.37;
                    points.push_back(mid);
                    for (double k : {0.5, 2.0, -0.5}) points.push_back(mid + off * (k * eps));
                    sum = sum + a.asVector();
                    ++n;
                    e = e->next();
                } while (e != e0);
                const Point3d centre(sum.x / n, sum.y / n, sum.z / n);
                for (double k : {0.0, 0.5, 2.0, -3.0, -100.0})
                    points.push_back(centre + f->plane().normal() * (k * eps));
            }
            points.push_back(Point3d(100, 100, 100));
            for (const Point3d& p : points) {
                Entity* got = nullptr;
                const PointInBodyLocation loc = body.contains(p, got);
                Body fresh(body);
                Entity* walked = nullptr;
                const PointInBodyLocation plain = fresh.contains(p, walked);
                EXPECT_EQ(loc, plain) << name << " at " << p.x << " " << p.y << " " << p.z;
                EXPECT_EQ(walkPosition(body, got), walkPosition(fresh, walked))
                    << name << " at " << p.x << " " << p.y << " " << p.z;
                ++asked;
                onBoundary += plain == kPointAtVertex || plain == kPointOnEdge || plain == kPointOnFace;
            }
        }
    }
    EXPECT_GT(asked, 1000);
    EXPECT_GT(onBoundary, asked / 2);
}

TEST_F(BodyTest, ErrorCodesHaveAnEnglishAndAGermanText) {
    struct Case {
        int code;
        const wchar_t* english;
        const wchar_t* german;
    } cases[] = {
        {eOk, L"no error", L"kein Fehler"},
        {eInvalidInput, L"invalid input", L"ungültige Eingabe"},
        {eBooleanFailed, L"boolean operation failed", L"boolesche Operation fehlgeschlagen"},
        {eSectionFailed, L"section failed", L"Schnitt fehlgeschlagen"},
        {eNotImplemented, L"not implemented", L"nicht umgesetzt"},
        {eInjectedFailure, L"injected failure", L"herbeigeführter Fehler"},
        {99, L"unknown error", L"unbekannter Fehler"},
    };
    for (const Case& c : cases) {
        const auto code = static_cast<ErrorCode>(c.code);
        EXPECT_STREQ(errorCodeText(code), c.english) << c.code;
        EXPECT_STREQ(errorCodeText(code, false), c.english) << c.code;
        EXPECT_STREQ(errorCodeText(code, true), c.german) << c.code;
    }
    // A code added to the enum without a German text would fall to the unknown one.
    for (int code = eOk; code <= eInjectedFailure; ++code)
        EXPECT_STRNE(errorCodeText(static_cast<ErrorCode>(code), true), L"unbekannter Fehler") << code;
}
