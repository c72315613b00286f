// Booleans, sections, interference and their failure paths.
#include <gtest/gtest.h>

#include <volumod/Body.h>

#include "ModelerTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Volumod;

struct BooleanTest : volumodtest::ModelerTest {};

namespace {

using volumodtest::box;

// Closed, and no two vertices at one position.
void expectClosedWithDistinctVertices(const Body& b) {
    volumodtest::expectClosed(b);
    for (Vertex* v = b.vertexList(); v; v = v->next())
        for (Vertex* w = v->next(); w; w = w->next()) EXPECT_FALSE(v->point().isEqual(w->point(), 1e-9));
}

} // namespace

TEST_F(BooleanTest, VolumesAndFaceCounts) {
    Point3d tri[3] = {Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(0, 2, 0)};
    Body prism = Body::extrusion(tri, nullptr, 3, Vector3d(0, 0, 2));
    const int n = 12;
    Body cyl = Body::cylinder(Line3d(Point3d(1, 1, -1), Vector3d(0, 0, 4)), 0.5, n);
    double cylArea = 0.5 * n * 0.25 * std::sin(kTwoPi / n);
    struct Case {
        const char* name;
        Body a, b;
        BoolOperType op;
        double volume;
        int faces; // -1: not checked
    } cases[] = {
        {"overlapping boxes, unite", box(0, 0, 0, 2, 2, 2), box(1, 1, 1, 2, 2, 2), kBoolOperUnite, 15, 12},
        {"overlapping boxes, subtract", box(0, 0, 0, 2, 2, 2), box(1, 1, 1, 2, 2, 2), kBoolOperSubtract, 7, 9},
        {"overlapping boxes, intersect", box(0, 0, 0, 2, 2, 2), box(1, 1, 1, 2, 2, 2), kBoolOperIntersect, 1, 6},
        {"touching boxes, unite", box(0, 0, 0, 1, 1, 1), box(1, 0, 0, 1, 1, 1), kBoolOperUnite, 2, 6},
        {"touching boxes, subtract", box(0, 0, 0, 1, 1, 1), box(1, 0, 0, 1, 1, 1), kBoolOperSubtract, 1, 6},
        {"coplanar tops, unite", box(0, 0, 0, 2, 2, 1), box(1, 1, 0, 2, 2, 1), kBoolOperUnite, 7, 10},
        {"coplanar notch, subtract", box(0, 0, 0, 4, 1, 1), box(1, -1, 0, 1, 1.5, 1), kBoolOperSubtract, 3.5, 10},
        {"disjoint, unite", box(0, 0, 0, 1, 1, 1), box(5, 0, 0, 1, 1, 1), kBoolOperUnite, 2, 12},
        {"disjoint, subtract", box(0, 0, 0, 1, 1, 1), box(5, 0, 0, 1, 1, 1), kBoolOperSubtract, 1, 6},
        {"disjoint, intersect", box(0, 0, 0, 1, 1, 1), box(5, 0, 0, 1, 1, 1), kBoolOperIntersect, 0, 0},
        {"tool inside, subtract", box(0, 0, 0, 4, 4, 4), box(1, 1, 1, 1, 1, 1), kBoolOperSubtract, 63, 12},
        {"tool inside, unite", box(0, 0, 0, 4, 4, 4), box(1, 1, 1, 1, 1, 1), kBoolOperUnite, 64, 6},
        {"notch through a thin wall", box(0, 0, 0, 6, 0.3, 2.5), box(2, 0.1, -1, 1, 1, 5), kBoolOperSubtract, 4.0, 10},
        {"prism minus box", prism, box(1, -1, -1, 2, 4, 4), kBoolOperSubtract, 3, 6},
        {"box minus cylinder", box(0, 0, 0, 2, 2, 2), cyl, kBoolOperSubtract, 8 - 2 * cylArea, 6 + n},
        {"box with cylinder", box(0, 0, 0, 2, 2, 2), cyl, kBoolOperIntersect, 2 * cylArea, 2 + n},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body a0 = c.a.copy(), b0 = c.b.copy();
        Body r = c.a.boolOper(c.b, c.op, true, nullptr, true);
        EXPECT_NEAR(r.volume(), c.volume, 1e-9);
        if (c.faces >= 0) {
            EXPECT_EQ(r.faceCount(), c.faces);
        }
        if (!r.isNull()) expectClosedWithDistinctVertices(r);
        // The operands survive a successful boolean.
        EXPECT_NEAR(c.a.volume(), a0.volume(), 1e-12);
        EXPECT_NEAR(c.b.volume(), b0.volume(), 1e-12);
    }
}

TEST_F(BooleanTest, OperatorsAndEmptyOperands) {
    Body a = box(0, 0, 0, 2, 1, 1), b = box(1, 0, 0, 2, 1, 1), e;
    EXPECT_NEAR((a + b).volume(), 3, 1e-9);
    EXPECT_NEAR((a - b).volume(), 1, 1e-9);
    EXPECT_NEAR((a * b).volume(), 1, 1e-9);
    Body c = a;
    c += b;
    EXPECT_NEAR(c.volume(), 3, 1e-9);
    c -= b;
    EXPECT_NEAR(c.volume(), 1, 1e-9);
    c = a;
    c *= b;
    EXPECT_NEAR(c.volume(), 1, 1e-9);
    EXPECT_NEAR((a + e).volume(), 2, 1e-12);
    EXPECT_NEAR((e + a).volume(), 2, 1e-12);
    EXPECT_NEAR((a - e).volume(), 2, 1e-12);
    EXPECT_TRUE((e - a).isNull());
    EXPECT_TRUE((a * e).isNull());
    // The kind as a plain number, as callers write it.
    EXPECT_NEAR(a.boolOper(b, 1, true, nullptr, true).volume(), 1, 1e-9);
    EXPECT_THROW(a.boolOper(b, 7, true, nullptr, true), ErrorCode);
}

TEST_F(BooleanTest, FaceColoursAndAttributesSurvive) {
    Body a = box(0, 0, 0, 2, 2, 2), b = box(1, 1, 1, 2, 2, 2);
    auto* rb = reinterpret_cast<resbuf*>(0x42);
    volumodtest::markOrigins(a, b, rb);
    Body r = a - b;
    int fromA = 0, fromB = 0;
    volumodtest::countOrigins(r, rb, fromA, fromB);
    EXPECT_EQ(fromA, 6);
    EXPECT_EQ(fromB, 3);
}

TEST_F(BooleanTest, FailuresThrowAndKeepInputsWhenAsked) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        Body a = box(0, 0, 0, 2, 2, 2), b = box(1, 1, 1, 2, 2, 2);
        Volumod::testing::failNextBooleans(1);
        EXPECT_THROW(a.boolOper(b, kBoolOperSubtract, true, nullptr, keep), ErrorCode);
        EXPECT_EQ(a.isNull(), !keep);
        EXPECT_EQ(b.isNull(), !keep);
        if (keep) {
            EXPECT_NEAR(a.volume(), 8, 1e-12);
        }
        // The hook is used up.
        Body c = box(0, 0, 0, 2, 2, 2), d = box(1, 1, 1, 2, 2, 2);
        EXPECT_NO_THROW(c.boolOper(d, kBoolOperSubtract, true, nullptr, keep));
    }
    // An open body is refused.
    Body open = box(0, 0, 0, 1, 1, 1);
    Point3d tri[3] = {Point3d(5, 5, 5), Point3d(6, 5, 5), Point3d(5, 6, 5)};
    new Face(tri, 3, 0, true, &open);
    Body tool = box(0.5, 0.5, 0.5, 1, 1, 1);
    EXPECT_THROW(open.boolOper(tool, kBoolOperUnite, true, nullptr, true), ErrorCode);
    EXPECT_EQ(open.faceCount(), 7);
    // A body with a degenerate (zero-area) face is invalid and refused.
    Body flat;
    Point3d col[3] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(2, 0, 0)};
    new Face(col, 3, 0, true, &flat);
    EXPECT_FALSE(flat.isValid());
    EXPECT_THROW(box(0, 0, 0, 1, 1, 1).boolOper(flat, kBoolOperUnite, true, nullptr, true), ErrorCode);
    // A closed but self-intersecting body (two overlapping boxes stitched as one
    // shell): the library refuses every attempt; the operands stay as they were.
    Body twisted;
    for (const Body& part : {box(0, 0, 0, 2, 2, 2), box(1, 1, 1, 2, 2, 2)})
        for (Face* f = part.faceList(); f; f = f->next()) {
            std::vector<Point3d> p;
            Edge* e = f->edgeLoop();
            do {
                p.push_back(e->point());
                e = e->next();
            } while (e != f->edgeLoop());
            new Face(p.data(), static_cast<int>(p.size()), 0, true, &twisted);
        }
    twisted.stitchFaces();
    ASSERT_TRUE(twisted.isValid());
    Body cutter = box(0.5, 0.5, 0.5, 2, 2, 2);
    EXPECT_THROW(twisted.boolOper(cutter, kBoolOperSubtract, true, nullptr, true), ErrorCode);
    EXPECT_EQ(twisted.faceCount(), 12);
    EXPECT_THROW(twisted.section(Plane(Point3d(1.5, 1.5, 1.5), Vector3d(1, 1, 1)), true), ErrorCode);
    EXPECT_EQ(twisted.faceCount(), 12);
    // Operators throw as well and leave the target as it was.
    Body t = box(0, 0, 0, 2, 2, 2);
    Volumod::testing::failNextBooleans(1);
    EXPECT_THROW(t -= box(1, 1, 1, 2, 2, 2), ErrorCode);
    EXPECT_NEAR(t.volume(), 8, 1e-12);
}

TEST_F(BooleanTest, SectionKeepsTheSideOppositeTheNormal) {
    struct Case {
        const char* name;
        Plane plane;
        double volume;
        double zmin, zmax;
    } cases[] = {
        {"normal up keeps below", Plane(Point3d(0, 0, 0.5), Vector3d(0, 0, 1)), 2, 0, 0.5},
        {"normal down keeps above", Plane(Point3d(0, 0, 0.5), Vector3d(0, 0, -1)), 2, 0.5, 1},
        {"plane above, body below it", Plane(Point3d(0, 0, 3), Vector3d(0, 0, 1)), 4, 0, 1},
        {"plane above, normal down", Plane(Point3d(0, 0, 3), Vector3d(0, 0, -1)), 0, 0, 0},
        {"plane grazing the top", Plane(Point3d(0, 0, 1), Vector3d(0, 0, 1)), 4, 0, 1},
        {"plane grazing the bottom, normal up", Plane(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 0, 0, 0},
        {"oblique", Plane(Point3d(1, 1, 0.5), Vector3d(1, 0, 1)), 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body b = box(0, 0, 0, 2, 2, 1);
        EXPECT_NO_THROW(b.section(c.plane, true));
        EXPECT_NEAR(b.volume(), c.volume, 1e-9);
        if (c.volume == 0) {
            EXPECT_TRUE(b.isNull());
            continue;
        }
        expectClosedWithDistinctVertices(b);
        EXPECT_NEAR(b.interval().lower().z, c.zmin, 1e-9);
        EXPECT_NEAR(b.interval().upper().z, c.zmax, 1e-9);
        // The cap lies in the plane with the plane's normal.
        if (b.planeIntersectsBody(c.plane)) ADD_FAILURE() << "part on the normal side left";
    }
    Body b = box(0, 0, 0, 2, 2, 1);
    Plane p(Point3d(0, 0, 0.5), Vector3d(0, 0, 1));
    b.section(p, true);
    Face* cap = nullptr;
    for (Face* f = b.faceList(); f; f = f->next())
        if (f->plane().isEqual(p)) cap = f;
    ASSERT_NE(cap, nullptr);
    EXPECT_NEAR(cap->area(), 4, 1e-9);
    EXPECT_EQ(b.faceCount(), 6);
}

TEST_F(BooleanTest, SectionFailureKeepsTheBody) {
    Body b = box(0, 0, 0, 2, 2, 1);
    Volumod::testing::failNextSections(1);
    EXPECT_THROW(b.section(Plane(Point3d(0, 0, 0.5), Vector3d(0, 0, 1)), true), ErrorCode);
    EXPECT_NEAR(b.volume(), 4, 1e-12);
}

TEST_F(BooleanTest, InterferenceKinds) {
    Body a = box(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(a.interfere(box(5, 0, 0, 1, 1, 1)), 0);
    EXPECT_EQ(a.interfere(box(1, 0, 0, 1, 1, 1)), 1);
    EXPECT_EQ(a.interfere(box(0.5, 0, 0, 1, 1, 1)), 2);
    EXPECT_EQ(box(0, 0, 0, 4, 4, 4).interfere(box(1, 1, 1, 1, 1, 1)), 2);
    EXPECT_EQ(box(1, 1, 1, 1, 1, 1).interfere(box(0, 0, 0, 4, 4, 4)), 2);
    EXPECT_EQ(a.interfere(Body()), 0);
}

// How many planes of the operands' faces hold the point (within tol).
int inputPlanesThrough(const Point3d& p, const Body& a, const Body& b, double tol) {
    int n = 0;
    for (const Body* body : {&a, &b})
        for (Face* f = body->faceList(); f; f = f->next())
            if (f->plane().absDist(p) <= tol) ++n;
    return n;
}

TEST_F(BooleanTest, TouchingPartsGiveExactResults) {
    // Unit boxes touching the unit box at the origin along an edge, at a vertex or
    // along a face. Edge and vertex contacts make results that are not manifold:
    // the union keeps the boxes as two lumps of one body. Every result vertex is a
    // corner of an operand, so it lies on three of their planes; volumes are exact.
    struct Contact {
        const char* name;
        Point3d corner; // of the second unit box
        bool face;
    } contacts[] = {
        {"edge along z", Point3d(1, 1, 0), false},    {"edge along x", Point3d(0, 1, 1), false},
        {"edge along y", Point3d(1, 0, 1), false},    {"edge along z, other side", Point3d(-1, 1, 0), false},
        {"half an edge", Point3d(1, 1, 0.5), false},  {"vertex", Point3d(1, 1, 1), false},
        {"vertex below", Point3d(-1, -1, -1), false}, {"vertex aside", Point3d(1, -1, 1), false},
        {"face x", Point3d(1, 0, 0), true},           {"face z", Point3d(0, 0, 1), true},
    };
    struct Op {
        BoolOperType type;
        double volume;
    } ops[] = {{kBoolOperUnite, 2}, {kBoolOperSubtract, 1}, {kBoolOperIntersect, 0}};
    const Transf3d turns[] = {Transf3d(), Transf3d::rotation(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), kPi / 6)};
    for (const Transf3d& turn : turns)
        for (const Contact& c : contacts)
            for (const Op& op : ops) {
                SCOPED_TRACE(std::string(c.name) + (turn.isIdentity() ? "" : ", turned 30 degrees") + ", op " +
                             std::to_string(static_cast<int>(op.type)));
                Body a = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
                Body b = Body::box(c.corner, Vector3d(1, 1, 1));
                a.transform(turn);
                b.transform(turn);
                Body r;
                ASSERT_NO_THROW(r = a.boolOper(b, op.type, true, nullptr, true));
                EXPECT_NEAR(r.volume(), op.volume, 1e-12);
                for (Vertex* v = r.vertexList(); v; v = v->next())
                    EXPECT_GE(inputPlanesThrough(v->point(), a, b, 1e-12), 3)
                        << v->point().x << " " << v->point().y << " " << v->point().z;
                if (op.volume == 0) {
                    EXPECT_TRUE(r.isNull());
                    continue;
                }
                EXPECT_TRUE(r.isValid());
                bool twoLumps = op.type == kBoolOperUnite && !c.face;
                EXPECT_EQ(r.faceCount(), twoLumps ? 12 : 6);
                std::vector<Body*> lumps = r.decomposeIntoLumps();
                EXPECT_EQ(lumps.size(), twoLumps ? 2u : 1u);
                for (Body* l : lumps) delete l;
            }
}

TEST_F(BooleanTest, BodiesOfTouchingLumpsTakeFurtherBooleans) {
    // Two boxes sharing an edge, then a tool through that edge: a quarter of the
    // tool's square lies in each box.
    Body r = box(0, 0, 0, 1, 1, 1) + box(1, 1, 0, 1, 1, 1);
    Body cut = r - box(0.5, 0.5, -1, 1, 1, 3);
    EXPECT_NEAR(cut.volume(), 1.5, 1e-12);
    EXPECT_TRUE(cut.isValid());
    Body joined = r + box(0.5, 0.5, 0, 1, 1, 1);
    EXPECT_NEAR(joined.volume(), 2.5, 1e-12);
    EXPECT_TRUE(joined.isValid());
}

TEST_F(BooleanTest, BodiesOfLumpsTouchingAtAVertexOrAlongAnEdgeTakeFurtherBooleans) {
    // Lumps meeting at one corner or along one edge: their triangles there make two fans, or
    // four triangles at one edge, which the corefinement cannot take; the exact path takes the
    // body apart into its lumps there. A tool round the shared place holds an eighth (a
    // quarter along the edge) of each lump, a small one inside the first lump keeps clear of
    // it. The hollow body is the corner body with a cavity in its first lump, away from every
    // tool. The results keep lumps that still touch apart, each valid.
    Body corner = box(0, 0, 0, 1, 1, 1) + box(1, 1, 1, 1, 1, 1);
    Body edge = box(0, 0, 0, 1, 1, 1) + box(1, 1, 0, 1, 1, 1);
    Body hollow = (box(0, 0, 0, 1, 1, 1) - box(0.1, 0.6, 0.6, 0.2, 0.2, 0.2)) + box(1, 1, 1, 1, 1, 1);
    ASSERT_NEAR(corner.volume(), 2, 1e-12);
    ASSERT_EQ(corner.vertexCount(), 15); // the corner is one vertex
    ASSERT_NEAR(edge.volume(), 2, 1e-12);
    ASSERT_NEAR(hollow.volume(), 2 - 0.008, 1e-12);
    Body roundCorner = box(0.5, 0.5, 0.5, 1, 1, 1), roundEdge = box(0.5, 0.5, 0, 1, 1, 1);
    Body inside = box(0.2, 0.2, 0.2, 0.3, 0.3, 0.3);
    struct Case {
        const char* name;
        Body& body;
        Body& tool;
        BoolOperType type;
        double volume;
        size_t shells; // its connected parts, cavities on their own
    } cases[] = {
        {"corner: round it, subtract", corner, roundCorner, kBoolOperSubtract, 1.75, 2},
        {"corner: round it, unite", corner, roundCorner, kBoolOperUnite, 2.75, 1},
        {"corner: round it, intersect", corner, roundCorner, kBoolOperIntersect, 0.25, 2},
        {"corner: clear of it, subtract", corner, inside, kBoolOperSubtract, 2 - 0.027, 3},
        {"corner: clear of it, intersect", corner, inside, kBoolOperIntersect, 0.027, 1},
        {"edge: round it, subtract", edge, roundEdge, kBoolOperSubtract, 1.5, 2},
        {"edge: round it, unite", edge, roundEdge, kBoolOperUnite, 2.5, 1},
        {"edge: round it, intersect", edge, roundEdge, kBoolOperIntersect, 0.5, 2},
        {"edge: clear of it, subtract", edge, inside, kBoolOperSubtract, 2 - 0.027, 3},
        {"edge: clear of it, intersect", edge, inside, kBoolOperIntersect, 0.027, 1},
        {"cavity: round the corner, subtract", hollow, roundCorner, kBoolOperSubtract, 1.75 - 0.008, 3},
        {"cavity: round the corner, unite", hollow, roundCorner, kBoolOperUnite, 2.75 - 0.008, 2},
        {"cavity: clear of the corner, subtract", hollow, inside, kBoolOperSubtract, 2 - 0.008 - 0.027, 4},
        {"cavity: clear of the corner, intersect", hollow, inside, kBoolOperIntersect, 0.027, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double bodyVolume = c.body.volume(), toolVolume = c.tool.volume();
        Body out;
        try {
            out = c.body.boolOper(c.tool, c.type, true, nullptr, true);
        } catch (ErrorCode e) {
            ADD_FAILURE() << "failed with " << e;
            continue;
        }
        EXPECT_NEAR(out.volume(), c.volume, 1e-12);
        EXPECT_TRUE(out.isValid());
        std::vector<Body*> lumps = out.decomposeIntoLumps();
        EXPECT_EQ(lumps.size(), c.shells) << "lumps that touch stay apart";
        for (Body* lump : lumps) {
            EXPECT_TRUE(lump->isValid());
            delete lump;
        }
        EXPECT_EQ(c.body.volume(), bodyVolume);
        EXPECT_EQ(c.tool.volume(), toolVolume);
    }
}

TEST_F(BooleanTest, ALumpTouchingItselfAlongAnEdgeGivesTheRightBodyOrFailsCleanly) {
    // Three boxes joined face to face into one lump that comes round to touch its first box
    // along an edge: taking the body apart into lumps leaves that one pinched, and the exact
    // path cannot take it. The boolean gives the right body or fails with its error and keeps
    // both operands, never a wrong body.
    Body ring = box(0, 0, 0, 1, 1, 1) + box(0, 0, 1, 2, 1, 1) + box(1, 1, 0, 1, 1, 2);
    ASSERT_NEAR(ring.volume(), 5, 1e-12);
    ASSERT_TRUE(ring.isValid());
    Body tool = box(0.2, 0.2, 0.2, 0.3, 0.3, 0.3);
    const std::pair<BoolOperType, double> cases[] = {
        {kBoolOperSubtract, 5 - 0.027}, {kBoolOperUnite, 5}, {kBoolOperIntersect, 0.027}};
    for (const auto& [type, volume] : cases) {
        SCOPED_TRACE(type);
        try {
            Body out = ring.boolOper(tool, type, true, nullptr, true);
            EXPECT_NEAR(out.volume(), volume, 1e-12);
            EXPECT_TRUE(out.isValid());
        } catch (ErrorCode e) {
            EXPECT_EQ(e, eBooleanFailed);
        }
        EXPECT_NEAR(ring.volume(), 5, 1e-12);
        EXPECT_NEAR(tool.volume(), 0.027, 1e-12);
    }
}

TEST_F(BooleanTest, NearlyCoincidentFacesAreSnapped) {
    // The tool's face lies 1e-9 off the body's face: within the modeler epsilon
    // the two are one, and the difference is a clean box.
    setEpsAbs(1e-6);
    Body a = box(0, 0, 0, 2, 1, 1);
    Body t = box(1, 0, 0, 1 + 1e-9, 1, 1);
    Body r = a - t;
    EXPECT_NEAR(r.volume(), 1, 1e-6);
    EXPECT_TRUE(r.isValid());
}

// A column exactly as thick as the wall, placed by a quarter turn and a shift: the turn's
// rounding leaves its side faces 1e-16 off the wall's, crossing them at a sliver. Asked to, the
// boolean puts those faces on the wall's and cuts the wall in two; by default it takes the tool
// as it stands. Faces it cannot make exactly coplanar, and a tool thinner than the tolerance
// across the shared plane, are left alone.
TEST_F(BooleanTest, FlushToolFacesSnapOntoTheBodyOnlyWhenAsked) {
    const double c = std::cos(1.5707963267948966), s = std::sin(1.5707963267948966);
    const double turn[4][4] = {{c, -s, 0, 3}, {s, c, 0, -4}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    Body wall = box(0, -0.15, 0, 5, 0.3, 2.5);
    Body column = box(3.85, 0.7, 0, 0.3, 0.3, 3.0);
    column.transform(Transf3d(turn));
    ASSERT_NE(column.interval().lower().y, -0.15) << "the fixture needs the rounding";
    const double rest = 5 * 0.3 * 2.5 - 0.3 * 0.3 * 2.5;

    BoolOptions snap;
    snap.snapNearlyCoincidentFaces = true;
    Body cut = wall.boolOper(column, kBoolOperSubtract, snap);
    expectClosedWithDistinctVertices(cut);
    EXPECT_NEAR(cut.volume(), rest, 1e-12);
    std::vector<Body*> lumps = cut.decomposeIntoLumps();
    EXPECT_EQ(lumps.size(), 2u) << "the wall in two";
    for (Body* lump : lumps) {
        EXPECT_TRUE(lump->isValid());
        for (Vertex* v = lump->vertexList(); v; v = v->next())
            EXPECT_TRUE(std::fabs(v->point().y) == 0.15) << "no sliver off the wall's faces";
        delete lump;
    }

    Body plain = wall.boolOper(column, kBoolOperSubtract);
    std::vector<Body*> plainLumps = plain.decomposeIntoLumps();
    EXPECT_EQ(plainLumps.size(), 1u) << "without the option the sliver joins the two parts";
    for (Body* lump : plainLumps) delete lump;

    // Wall and column turned together: the wall's planes hold its vertices only to their
    // rounding, so no projection can make the faces coplanar; the option must not tilt the
    // column's faces against the wall's, and the wall is in two at any turn (by 60 and 120
    // degrees a sheet of rounding thickness once joined the pieces along a face).
    for (const double degrees : {45.0, 60.0, 120.0}) {
        SCOPED_TRACE(::testing::Message() << "turned by " << degrees);
        const double a = degrees * kPi / 180, ca = std::cos(a), sa = std::sin(a);
        const double turned[4][4] = {{ca, -sa, 0, 1.3}, {sa, ca, 0, -0.7}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        Body turnedWall = box(0, -0.15, 0, 5, 0.3, 2.5);
        Body turnedColumn = box(2, -0.15, 0, 0.3, 0.3, 3.0);
        turnedWall.transform(Transf3d(turned));
        turnedColumn.transform(Transf3d(turned));
        Body turnedCut = turnedWall.boolOper(turnedColumn, kBoolOperSubtract, snap);
        EXPECT_TRUE(turnedCut.isValid());
        EXPECT_NEAR(turnedCut.volume(), rest, 1e-12);
        std::vector<Body*> turnedLumps = turnedCut.decomposeIntoLumps();
        EXPECT_EQ(turnedLumps.size(), 2u);
        for (Body* lump : turnedLumps) {
            EXPECT_TRUE(lump->isValid());
            EXPECT_GT(lump->volume(), 0.3 * 2.5 * 1.9);
            delete lump;
        }
        // Unions and intersections keep the tool's faces where they are (no face moved out).
        for (const BoolOperType other : {kBoolOperUnite, kBoolOperIntersect}) {
            Body asked = turnedWall.boolOper(turnedColumn, other, snap);
            Body plainOther = turnedWall.boolOper(turnedColumn, other);
            EXPECT_NEAR(asked.volume(), plainOther.volume(), 1e-12) << other;
            EXPECT_NEAR(asked.interval().upper().x, plainOther.interval().upper().x, 1e-12) << other;
            EXPECT_EQ(asked.faceCount(), plainOther.faceCount()) << other;
        }
    }

    // A tool as thin as the tolerance on the body's face would collapse onto it: the same
    // result as without the option.
    Body block = box(0, 0, 0, 2, 1, 1);
    Body skin = box(1, 0, 0, 0.5, 1e-6, 1);
    Body skinPlain = block.boolOper(skin, kBoolOperSubtract);
    Body skinSnap = block.boolOper(skin, kBoolOperSubtract, snap);
    EXPECT_EQ(skinSnap.volume(), skinPlain.volume());
    EXPECT_EQ(skinSnap.faceCount(), skinPlain.faceCount());
    EXPECT_EQ(skinSnap.isValid(), skinPlain.isValid());
}

// A sash against a frame's jamb, both turned off the axes: the sash's end face lies on the jamb's
// face from outside, its corners a rounding off the jamb's plane on either side, so the two faces
// cross at a sliver. Asked to snap, the union takes the sash's face a thousandth of the tolerance
// into the jamb (inside it, so nothing is added): no sheet of no thickness is left over part of
// the faces, and the next boolean on the result works (the figures to well within that push). In
// the turned frame: the jamb x 0..0.06 by y -0.05..0.05 by z 0..1.5, the sash x 0.06..0.5 by y
// -0.025..0.025 by z 0.06..1.44: 0.06 x 0.1 x 1.5 + 0.44 x 0.05 x 1.38 = 0.009 + 0.03036 =
// 0.03936; a box x 0.03..0.09 across the joint keeps 0.03 x 0.1 x 1.5 + 0.03 x 0.05 x 1.38 =
// 0.0045 + 0.00207 = 0.00657.
TEST_F(BooleanTest, AUnionAgainstATurnedFaceFromOutsideLeavesNoSheet) {
    setEpsAbs(1e-6);
    BoolOptions snap;
    snap.snapNearlyCoincidentFaces = true;
    // Turns at which the sheet was left (among many others); every turn is clear now.
    for (const double degrees : {13.0, 25.0, 48.0, 145.0, 193.0, 304.0}) {
        SCOPED_TRACE(::testing::Message() << "turned by " << degrees);
        const double a = degrees * kPi / 180, ca = std::cos(a), sa = std::sin(a);
        const double turned[4][4] = {{ca, -sa, 0, -50.0}, {sa, ca, 0, 20.0}, {0, 0, 1, 0.9}, {0, 0, 0, 1}};
        Body jamb = box(0, -0.05, 0, 0.06, 0.1, 1.5), sash = box(0.06, -0.025, 0.06, 0.44, 0.05, 1.38),
             across = box(0.03, -0.1, -1, 0.06, 0.2, 4);
        for (Body* b : {&jamb, &sash, &across}) b->transform(Transf3d(turned));
        Body both = jamb.boolOper(sash, kBoolOperUnite, snap);
        EXPECT_TRUE(both.isValid());
        EXPECT_NEAR(both.volume(), 0.03936, 1e-10);
        Body kept;
        EXPECT_NO_THROW(kept = both * across);
        EXPECT_NEAR(kept.volume(), 0.00657, 1e-10);
    }
}

// A cutter standing up through a tilted slab and ending on its underside (a dormer's opening
// trimmed by the roof face shifted down by its thickness): its bottom face lies on the slab's
// only to the rounding, and its sides are vertical, not square to it. Asked to, the boolean
// slides the bottom's corners down the vertical edges until the face stands 2 eps past the
// slab's, so the underside loses the hole and no face of the cutter stays on the slab's plane.
// Slab: the square 0..4 x 0..4 of its underside plane (30 degrees up along y), 0.2 thick along
// the plane's normal: volume 16 x 0.2 = 3.2. Cutter: the square 1..2 x 1..2 of that plane, raised
// vertically by 1.0 (past the top, 0.2 / cos 30 = 0.231 above). Every section of it parallel to
// the slab is that square moved, so each face of the slab loses 1.0 and the slab 1.0 x 0.2:
// underside 15, top 15, volume 3.0, and no other face on either plane.
TEST_F(BooleanTest, AFlushCutterWithSlantedSidesSlidesPastTheBodysFace) {
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    const auto onPlane = [&](double u, double v) { return Point3d(u + 0.3, v * c - 0.7, v * s + 2.5); };
    const Vector3d n(0, -s, c);
    const Point3d slabBase[4] = {onPlane(0, 0), onPlane(4, 0), onPlane(4, 4), onPlane(0, 4)};
    const Point3d cutBase[4] = {onPlane(1, 1), onPlane(2, 1), onPlane(2, 2), onPlane(1, 2)};
    Body slab = Body::extrusion(slabBase, nullptr, 4, n * 0.2);
    Body cutter = Body::extrusion(cutBase, nullptr, 4, Vector3d(0, 0, 1.0));
    BoolOptions snap;
    snap.snapNearlyCoincidentFaces = true;
    const Plane under(slabBase[0], -n), top(slabBase[0] + n * 0.2, n);
    const auto areasOn = [&](const Body& b, const Plane& p, double& along, double& against) {
        along = against = 0;
        for (Face* f = b.faceList(); f; f = f->next()) {
            if (!f->plane().isEqual(p, 1e-6) && !f->plane().isEqual(-p, 1e-6)) continue;
            (f->plane().normal().dot(p.normal()) > 0 ? along : against) += f->area();
        }
    };
    Body cut = slab.boolOper(cutter, kBoolOperSubtract, snap);
    EXPECT_TRUE(cut.isValid());
    EXPECT_NEAR(cut.volume(), 3.0, 1e-9);
    double along = 0, against = 0;
    areasOn(cut, under, along, against);
    EXPECT_NEAR(along, 15.0, 1e-9);
    EXPECT_EQ(against, 0.0) << "no face of the cutter left on the underside";
    areasOn(cut, top, along, against);
    EXPECT_NEAR(along, 15.0, 1e-9);
    EXPECT_EQ(against, 0.0);
    // Without the option the underside stays whole and the cutter's bottom a sheet on it.
    Body plain = slab.boolOper(cutter, kBoolOperSubtract);
    areasOn(plain, under, along, against);
    EXPECT_NEAR(along, 16.0, 1e-9) << "the fixture needs the rounding";
    EXPECT_NEAR(against, 1.0, 1e-9);
}

// A cutter ending on a roof face's underside where that face's corners and the cutter's corners
// on it give a distance of exactly 0.0 from its plane in floating point, though the plane is
// tilted and the points lie in it only to their rounding: projected onto that plane the cutter's
// bottom crossed the face at slivers, and the underside kept a sheet of no thickness over the
// hole (the whole bottom here). The cut must come out a sound solid at every place.
// The slab is a hip roof's face at 30 degrees: eave from (x0, 20) to (x0, 38) at z 3.0, ridge 4.5
// in from y 24.5 to 33.5, plumb thickness h = 0.2 / cos 30 = 0.230940; plan (18 + 9) / 2 x 4.5
// = 60.75: underside 60.75 / cos 30 = 70.148058, volume 60.75 h = 14.029612. The cutter stands
// plumb on the underside over 1.9 x 2 (plan 3.8) from x1: the underside falls to 56.95 / cos 30
// = 65.760196, the volume to 56.95 h = 13.152039. A plumb 1 x 1 box through the slab next (a
// roof window) takes 1 / cos 30 more: 55.95 / cos 30 = 64.605495, volume 55.95 h = 12.921099.
TEST_F(BooleanTest, ACutterEndingOnATiltedFaceLeavesNoSheetWhereItsCornersRoundOntoThePlane) {
    const double u = std::tan(kPi / 6), h = 0.2 / std::cos(kPi / 6);
    // A prism from its bottom loop (anticlockwise from above) straight up to the tops.
    const auto prism = [](const std::vector<Point3d>& bottom, const std::function<double(const Point3d&)>& top) {
        Body b;
        const int n = static_cast<int>(bottom.size());
        const std::vector<Point3d> down(bottom.rbegin(), bottom.rend());
        std::vector<Point3d> up;
        for (const Point3d& p : bottom) up.emplace_back(p.x, p.y, top(p));
        new Face(down.data(), n, 0, false, &b);
        new Face(up.data(), n, 0, false, &b);
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const Point3d side[4] = {bottom[i], bottom[j], up[j], up[i]};
            new Face(side, 4, 0, false, &b);
        }
        b.stitchFaces();
        return b;
    };
    BoolOptions snap;
    snap.snapNearlyCoincidentFaces = true;
    setEpsAbs(1e-10);
    // The eave and the cutter's low side: the first two left the sheet.
    const struct { double x0, x1; } rows[] = {{-34, -33.88}, {-30, -29.5}, {-34, -33}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "eave " << row.x0 << ", cutter from " << row.x1);
        const auto z = [&](double x) { return 3.0 + (x - row.x0) * u; };
        Body slab = prism({{row.x0, 20, 3.0},
                           {row.x0 + 4.5, 24.5, z(row.x0 + 4.5)},
                           {row.x0 + 4.5, 33.5, z(row.x0 + 4.5)},
                           {row.x0, 38, 3.0}},
                          [&](const Point3d& p) { return p.z + h; });
        Body cutter = prism({{row.x1, 29, z(row.x1)},
                             {row.x1 + 1.9, 29, z(row.x1 + 1.9)},
                             {row.x1 + 1.9, 31, z(row.x1 + 1.9)},
                             {row.x1, 31, z(row.x1)}},
                            [](const Point3d&) { return 6.0; });
        const Plane under = slab.faceList()->plane();
        const auto areasOn = [&](const Body& b, double& along, double& against) {
            along = against = 0;
            for (Face* f = b.faceList(); f; f = f->next())
                if (f->plane().isEqual(under, 1e-7)) along += f->area();
                else if (f->plane().isEqual(-under, 1e-7)) against += f->area();
        };
        double along = 0, against = 0;
        areasOn(slab, along, against);
        ASSERT_NEAR(along, 70.148058, 1e-6);
        ASSERT_NEAR(slab.volume(), 14.029612, 1e-6);
        Body cut = slab.boolOper(cutter, kBoolOperSubtract, snap);
        volumodtest::expectClosed(cut);
        areasOn(cut, along, against);
        EXPECT_NEAR(along, 65.760196, 1e-6);
        EXPECT_EQ(against, 0.0) << "a sheet of the cutter's bottom left on the underside";
        EXPECT_NEAR(cut.volume(), 13.152039, 1e-6);
        Body window = box(row.x0 + 2.5, 25, 0, 1, 1, 10);
        Body again = cut.boolOper(window, kBoolOperSubtract, snap);
        volumodtest::expectClosed(again);
        areasOn(again, along, against);
        EXPECT_NEAR(along, 64.605495, 1e-6);
        EXPECT_EQ(against, 0.0);
        EXPECT_NEAR(again.volume(), 12.921099, 1e-6);
    }
}

TEST_F(BooleanTest, BooleansOnTwoThreadsShareTheirSource) {
    // A worker thread unites copies of the same bodies while this thread does too.
    const Body a = box(0, 0, 0, 2, 2, 2), b = box(1, 1, 1, 2, 2, 2);
    double worker = 0, here = 0;
    std::thread t([&] {
        for (int i = 0; i < 20; ++i) worker = (a + b).volume();
    });
    for (int i = 0; i < 20; ++i) here = (a - b).volume();
    t.join();
    EXPECT_NEAR(worker, 15, 1e-9);
    EXPECT_NEAR(here, 7, 1e-9);
}

namespace {

// A sphere faceted by the hull of n points spread evenly (a Fibonacci lattice).
Body facetedSphere(const Point3d& c, double r, int n) {
    std::vector<Point3d> pts;
    const double golden = kPi * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < n; ++i) {
        double z = 1.0 - 2.0 * (i + 0.5) / n;
        double rho = std::sqrt(1.0 - z * z);
        pts.emplace_back(c.x + r * rho * std::cos(golden * i), c.y + r * rho * std::sin(golden * i), c.z + r * z);
    }
    return Body::convexHull(pts.data(), n);
}

} // namespace

TEST_F(BooleanTest, FinelyFacetedSolidsSplitWithoutLoss) {
    // Thousands of triangles meet along a curve: the three booleans rebuild
    // closed bodies whose volumes add up exactly (the cut surface is one).
    Body a = facetedSphere(Point3d(0, 0, 0), 1.0, 1000);
    Body b = facetedSphere(Point3d(0.6, 0.3, 0.2), 0.9, 900);
    ASSERT_GT(a.faceCount(), 1900);
    Body d = a - b, i = a * b, u = a + b;
    for (const Body* r : {&d, &i, &u}) expectClosedWithDistinctVertices(*r);
    const double va = a.volume(), vb = b.volume();
    EXPECT_NEAR(d.volume() + i.volume(), va, 1e-9 * va);
    EXPECT_NEAR(u.volume() + i.volume(), va + vb, 1e-9 * va);
    EXPECT_GT(i.volume(), 0.1);
}

namespace {

// Faces in order with their plane, colour and loop of points, each edge's
// partner as (face, position in its loop), and the vertices in order.
std::string structureOf(const Body& b) {
    std::vector<const Face*> faces;
    for (Face* f = b.faceList(); f; f = f->next()) faces.push_back(f);
    auto where = [&](const Edge* e) {
        for (size_t i = 0; i < faces.size(); ++i) {
            const Edge* s = faces[i]->edgeLoop();
            int k = 0;
            for (const Edge* x = s; x; x = x->next(), ++k) {
                if (x == e) return std::to_string(i) + "." + std::to_string(k);
                if (x->next() == s) break;
            }
        }
        return std::string("-");
    };
    std::string out;
    char buf[128];
    for (const Face* f : faces) {
        const Plane& p = f->plane();
        std::snprintf(buf, sizeof buf, "F %a %a %a %a c%d:", p.normal().x, p.normal().y, p.normal().z,
                      p.dist(Point3d(0, 0, 0)), static_cast<int>(f->color()));
        out += buf;
        const Edge* s = f->edgeLoop();
        for (const Edge* e = s; e; e = e->next()) {
            std::snprintf(buf, sizeof buf, " (%a %a %a)%s>", e->point().x, e->point().y, e->point().z,
                          e->isBridge() ? "b" : "");
            out += buf + where(e->partner());
            if (e->next() == s) break;
        }
        out += "\n";
    }
    for (Vertex* v = b.vertexList(); v; v = v->next()) {
        std::snprintf(buf, sizeof buf, "V %a %a %a\n", v->point().x, v->point().y, v->point().z);
        out += buf;
    }
    return out;
}

} // namespace

// A boolean's result is built with its lone triangles held compactly; the same
// faces given again as loops (one lump rebuilt) make the same body: faces,
// loops, partners and vertices in the same order. The counts and volumes are
// those the booleans gave before the triangles were held compactly.
TEST_F(BooleanTest, ResultsBuiltFromCompactTrianglesEqualThoseBuiltFromLoops) {
    // Spheres revolved from a half circle: quads, and triangles at the poles.
    auto sphere = [](const Point3d& c, double r, int n, int steps) {
        std::vector<Point3d> half;
        for (int i = 0; i <= n; ++i)
            half.emplace_back(c.x + r * std::sin(kPi * i / n), c.y, c.z - r * std::cos(kPi * i / n));
        half.front().x = half.back().x = c.x;
        return Body::endpointRevolution(half.data(), n + 1, kTwoPi, steps);
    };
    const Body sphereA = sphere(Point3d(0, 0, 0), 1.0, 16, 24);
    const Body sphereB = sphere(Point3d(0.6, 0.3, 0.2), 0.9, 15, 21);
    const Body hullA = facetedSphere(Point3d(0, 0, 0), 1.0, 400);
    const Body hullB = facetedSphere(Point3d(0.6, 0.3, 0.2), 0.9, 380);
    const Body prismA = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 2)), 1.0, 40);
    const Body prismB = Body::cylinder(Line3d(Point3d(0.5, -1.5, 1), Vector3d(0, 3, 0)), 0.8, 40);
    const Body wall = box(0, 0, 0, 5, 0.3, 2.5);
    const Body door = box(2.0, -1, 0.0, 1.0, 2.3, 2.1);
    const Body recess = box(0.5, -0.1, 0.8, 1.0, 0.3, 1.2); // the wall's front face gets a hole
    struct Case {
        const char* name;
        Body result;
        int faces, vertices;
        double volume;
    };
    Case cases[] = {
        {"sphere minus sphere", sphereA - sphereB, 463, 474, 2.4758512817966172},
        {"sphere plus sphere", sphereA + sphereB, 549, 560, 5.451253618950318},
        {"sphere minus prism", sphereA - prismB, 302, 320, 3.3078752708897738},
        {"prism minus prism", prismA - prismB, 94, 184, 3.4063164603899918},
        {"prism plus prism", prismA + prismB, 134, 264, 9.4133999179348553},
        {"wall minus door", wall - door, 10, 16, 3.12},
        {"wall minus recess", wall - recess, 11, 16, 3.51},
        {"hull minus hull", hullA - hullB, 951, 581, 2.481106302833925},
        {"hull of a sphere's points", sphereA.convexHull(), 384, 362, 4.1013196386167587},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.faceCount(), c.faces);
        EXPECT_EQ(c.result.vertexCount(), c.vertices);
        EXPECT_NEAR(c.result.volume(), c.volume, 1e-12 * c.volume);
        std::vector<Body*> lumps = c.result.decomposeIntoLumps();
        ASSERT_EQ(lumps.size(), 1u);
        EXPECT_EQ(structureOf(*lumps[0]), structureOf(c.result));
        for (Body* l : lumps) delete l;
    }
}

TEST_F(BooleanTest, OnlyBodiesBuiltFreeOfSelfIntersectionsSkipTheGuard) {
    const Body hullA = facetedSphere(Point3d(0, 0, 0), 1.0, 400);
    const Body hullB = facetedSphere(Point3d(0.6, 0.3, 0.2), 0.9, 380);
    const Point3d cube[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    // Of these 1,332 points' 2,660 hull triangles, two nearly coplanar ones make one face.
    const Body hullMerged = facetedSphere(Point3d(0, 0, 0), 1.0, 1332);
    ASSERT_LT(hullMerged.faceCount(), 2 * 1332 - 4);
    Body moved = box(0, 0, 0, 1, 1, 1);
    moved.translate(Vector3d(0, 0, 0));
    Body assigned;
    assigned = hullA;
    struct Case {
        const char* name;
        Body body;
        bool free;
    };
    Case kinds[] = {
        {"box", box(0, 0, 0, 1, 2, 3), true},
        {"hull of triangles", hullA, true},
        {"copy of a hull", hullA.copy(), true},
        {"hull assigned", assigned, true},
        {"hull with four-sided faces", Body::convexHull(cube, 8), true},
        {"hull of triangles and a merged face", hullMerged, true},
        {"prism", Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 2)), 1.0, 40), false},
        {"box moved by nothing", moved, false},
        {"boolean result", hullA - hullB, false},
        {"empty", Body(), false},
    };
    for (const Case& c : kinds) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.body.knownFreeOfSelfIntersections(), c.free);
    }
    // The unguarded booleans give what the guarded ones give, to the bit: each pair once as
    // built and once with its operands marked unknown by turning them inside out and back
    // (the same faces, loops and planes to the bit).
    auto unknown = [](const Body& b) {
        Body u = b;
        u.negate();
        u.negate();
        return u;
    };
    const Body boxA = box(0, 0, 0, 2, 2, 2), boxB = box(1, 0.5, -1, 2, 1, 4);
    struct Pair {
        const char* name;
        const Body& a;
        const Body& b;
    };
    const Body hullCube = Body::convexHull(cube, 8);
    Pair pairs[] = {{"hull and hull", hullA, hullB},
                    {"box and box", boxA, boxB},
                    {"hull and box", hullA, boxB},
                    {"hull of four-sided faces and hull", hullCube, hullB},
                    {"hull with a merged face and hull", hullMerged, hullB}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        const Body ua = unknown(p.a), ub = unknown(p.b);
        ASSERT_FALSE(ua.knownFreeOfSelfIntersections());
        EXPECT_EQ(structureOf(p.a - p.b), structureOf(ua - ub));
        EXPECT_EQ(structureOf(p.a + p.b), structureOf(ua + ub));
        EXPECT_EQ(structureOf(p.a * p.b), structureOf(ua * ub));
    }
}

namespace {

// The blocks a long-running host leaves on its heap, freed in another order than taken:
// the library's allocations after it land elsewhere.
struct HeapNoise {
    std::vector<std::unique_ptr<char[]>> kept;
    explicit HeapNoise(unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 400; ++i) blocks.emplace_back(new char[16 + rng() % 4096]);
        for (size_t i = 0; i < blocks.size(); ++i)
            if (rng() % 3 == 0) kept.push_back(std::move(blocks[i]));
    }
};

// The same points in another order (a fixed shuffle per seed).
std::vector<Point3d> shuffled(std::vector<Point3d> pts, unsigned seed) {
    std::mt19937 rng(seed);
    for (size_t i = pts.size(); i > 1; --i) std::swap(pts[i - 1], pts[rng() % i]);
    return pts;
}

bool lexLess(const Point3d& a, const Point3d& b) {
    return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z);
}

// Every loop from its smallest vertex (by coordinates), the faces by their loops (so by
// their smallest vertex first), the vertex list in the order the faces first use them.
void expectHullOrder(const Body& b) {
    std::vector<const Vertex*> verts, used;
    for (Vertex* v = b.vertexList(); v; v = v->next()) verts.push_back(v);
    std::vector<const Vertex*> byPosition = verts;
    std::sort(byPosition.begin(), byPosition.end(),
              [](const Vertex* x, const Vertex* y) { return lexLess(x->point(), y->point()); });
    auto rank = [&](const Vertex* v) {
        return std::find(byPosition.begin(), byPosition.end(), v) - byPosition.begin();
    };
    std::vector<std::vector<long>> loops;
    for (Face* f = b.faceList(); f; f = f->next()) {
        std::vector<long> l;
        const Edge* e = f->edgeLoop();
        do {
            l.push_back(rank(e->vertex()));
            if (std::find(used.begin(), used.end(), e->vertex()) == used.end()) used.push_back(e->vertex());
            e = e->next();
        } while (e != f->edgeLoop());
        EXPECT_EQ(*std::min_element(l.begin(), l.end()), l.front());
        loops.push_back(std::move(l));
    }
    EXPECT_TRUE(std::is_sorted(loops.begin(), loops.end()));
    EXPECT_EQ(used, verts);
}

} // namespace

// A hull depends on its points alone: given in any order, after other allocations or
// other bodies, it is the same body to the bit (faces, loops, partners, vertices, volume),
// in the order of its geometry.
TEST_F(BooleanTest, HullsDependOnTheirPointsAlone) {
    std::vector<Point3d> cube;
    for (int i = 0; i < 8; ++i) cube.emplace_back(0.3 * (i & 1), 0.7 * ((i >> 1) & 1), 1.1 * ((i >> 2) & 1));
    std::vector<Point3d> withInterior = cube;
    for (int i = 0; i < 20; ++i) withInterior.emplace_back(0.01 + 0.014 * i, 0.05 + 0.03 * i, 0.9 - 0.04 * i);
    std::vector<Point3d> withFacePoints = cube;
    for (int i = 1; i < 4; ++i)
        for (int j = 1; j < 4; ++j) withFacePoints.emplace_back(0.3 * i / 4, 0.7 * j / 4, 1.1); // on the top
    withFacePoints.emplace_back(0.15, 0, 0);                                                    // on an edge
    // A tilted box: its faces' planes come from points that are not axis-aligned.
    std::vector<Point3d> tilted;
    for (const Point3d& p : cube)
        tilted.emplace_back(p.x * 0.8 - p.y * 0.6 + 2.0, p.x * 0.6 + p.y * 0.8 - 1.0, p.z + 0.3 * p.x);
    std::vector<Point3d> sphere;
    for (int i = 0; i < 60; ++i) {
        double z = 1.0 - 2.0 * (i + 0.5) / 60, rho = std::sqrt(1.0 - z * z), a = kPi * (3.0 - std::sqrt(5.0)) * i;
        sphere.emplace_back(rho * std::cos(a), rho * std::sin(a), z);
    }
    struct Case {
        const char* name;
        std::vector<Point3d> points;
        int faces, vertices;
        double volume;
    };
    const Case cases[] = {
        {"cube corners", cube, 6, 8, 0.3 * 0.7 * 1.1},
        {"tetrahedron", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 4, 4, 1.0 / 6},
        {"corners and interior points", withInterior, 6, 8, 0.3 * 0.7 * 1.1},
        {"corners and points on a face and an edge", withFacePoints, 6, 8, 0.3 * 0.7 * 1.1},
        {"tilted box", tilted, 6, 8, 0.3 * 0.7 * 1.1},
        {"points on a sphere", sphere, 116, 60, 3.7934479238561978},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Body ref = Body::convexHull(c.points.data(), static_cast<int>(c.points.size()));
        ASSERT_TRUE(ref.isValid());
        EXPECT_EQ(ref.faceCount(), c.faces);
        EXPECT_EQ(ref.vertexCount(), c.vertices);
        EXPECT_NEAR(ref.volume(), c.volume, 1e-12);
        expectHullOrder(ref);
        const std::string want = structureOf(ref);
        // 0: the same order, 1: reversed, then shuffled.
        for (unsigned seed = 0; seed <= 6; ++seed) {
            SCOPED_TRACE(seed);
            std::vector<Point3d> pts = seed == 0   ? c.points
                                       : seed == 1 ? std::vector<Point3d>(c.points.rbegin(), c.points.rend())
                                                   : shuffled(c.points, seed);
            HeapNoise noise(seed);
            // Other bodies first, some of them gone again.
            std::vector<Body> others;
            for (unsigned k = 0; k < seed; ++k)
                others.push_back(box(k, 0, 0, 1, 1 + k, 1) + box(k + 0.5, 0.5, 0.5, 1, 1, 1));
            if (seed % 2) others.erase(others.begin());
            const Body hull = Body::convexHull(pts.data(), static_cast<int>(pts.size()));
            EXPECT_EQ(structureOf(hull), want);
            EXPECT_EQ(hull.volume(), ref.volume());
        }
    }
}

// A boolean the corefinement refuses (its result is not manifold: parts touching along an
// edge) takes the exact path. Its result
// depends on the operands alone: built again after other bodies have come and gone and other
// booleans ran, it is the same body to the bit (faces, each with the colour of the operand
// face it comes from, loops, partners, vertices).
TEST_F(BooleanTest, ExactPathResultsDependOnTheirOperandsAlone) {
    // Every operand face its own colour: each result face shows which one it comes from.
    auto coloured = [](Body b, int first) {
        for (Face* f = b.faceList(); f; f = f->next()) f->setColor(static_cast<Color>(first++));
        return b;
    };
    const Transf3d tilt = Transf3d::rotation(Line3d(Point3d(1, 2, 0), Vector3d(1, 2, 3)), 0.7);
    auto turned = [&](Body b) {
        b.transform(tilt);
        return b;
    };
    struct Case {
        const char* name;
        std::function<Body()> run;
        double volume;
        size_t shells; // the bodies decomposeIntoLumps gives (a cavity's among them)
    };
    const Case cases[] = {
        {"boxes sharing an edge, united",
         [&] { return coloured(box(0, 0, 0, 1, 1, 1), 1) + coloured(box(1, 1, 0, 1, 2, 1), 11); }, 3, 2},
        {"boxes sharing an edge, tilted, united",
         [&] { return turned(coloured(box(0, 0, 0, 1, 1, 1), 1)) + turned(coloured(box(1, 1, 0, 2, 1, 1), 11)); }, 3,
         2},
        {"a slab minus two quarters, leaving two blocks on one edge",
         [&] {
             Body r = coloured(box(0, 0, 0, 2, 2, 1), 1) - coloured(box(1, 0, -1, 1, 1, 3), 11);
             return r - coloured(box(0, 1, -1, 1, 1, 3), 21);
         },
         2, 2},
        {"a cup, a block on its rim's edge and a lid, united",
         [&] {
             Body cup = coloured(box(0, 0, 0, 3, 3, 3), 1) - coloured(box(1, 1, 1, 1, 1, 2), 11);
             return cup + coloured(box(3, 3, 0, 1, 1, 3), 21) + coloured(box(0, 0, 3, 3, 3, 1), 31);
         },
         36 - 2 + 3, 3},
    };
    std::vector<std::string> want;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body r;
        ASSERT_NO_THROW(r = c.run());
        ASSERT_TRUE(r.isValid());
        EXPECT_NEAR(r.volume(), c.volume, 1e-9);
        std::vector<Body*> lumps = r.decomposeIntoLumps();
        EXPECT_EQ(lumps.size(), c.shells);
        for (Body* l : lumps) delete l;
        want.push_back(structureOf(r));
    }
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        // The heap and the entity pools churned: blocks and bodies taken and given back in
        // a scrambled order, booleans of other bodies in between.
        HeapNoise noise(seed);
        std::mt19937 rng(seed);
        std::vector<Body> others;
        for (unsigned k = 0; k < 40 * seed; ++k) {
            const double x = 0.1 * (rng() % 50), y = 0.1 * (rng() % 50);
            others.push_back(box(x, y, 0, 1, 1, 1) + box(x + 0.5, y + 0.3, 0.4, 1, 1, 1));
            if (rng() % 3 == 0) others.erase(others.begin() + static_cast<long>(rng() % others.size()));
        }
        others.push_back(facetedSphere(Point3d(0, 0, 0), 1.0, 200) - facetedSphere(Point3d(0.5, 0.2, 0.1), 0.8, 150));
        std::vector<Body> kept;
        for (size_t k = 0; k < others.size(); ++k)
            if (rng() % 2) kept.push_back(std::move(others[k]));
        others.clear();
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            EXPECT_EQ(structureOf(cases[i].run()), want[i]);
        }
    }
}

// A splayed frustum on a straight prism, cut along the plane of each slanted face: the
// plane runs on through the prism and meets its face at the frustum's edge, where the
// library leaves a triangle within eps of that edge. It goes with the vertex it held; the
// body stays closed whichever face cuts first, the prism losing a wedge of 0.1 x 0.15 / 2.
TEST_F(BooleanTest, SectionAlongAFacesPlaneLeavesNoSliver) {
    const Point3d corners[] = {{0.5, 0, 0.5},    {1.5, 0, 0.5},    {1.5, 0, 1.5},    {0.5, 0, 1.5},
                               {0.4, 0.15, 0.4}, {1.6, 0.15, 0.4}, {1.6, 0.15, 1.6}, {0.4, 0.15, 1.6}};
    Body splayed = Body::convexHull(corners, 8);
    splayed += box(0.5, -0.15, 0.5, 1.0, 0.15, 1.0);
    const double whole = 0.15 + 0.15 * (1.0 + 1.44 + 1.2) / 3, wedge = 0.1 * 0.15 / 2;
    ASSERT_NEAR(splayed.volume(), whole, 1e-12);
    int cuts = 0;
    for (Face* f = splayed.faceList(); f; f = f->next()) {
        if (std::fabs(f->plane().normal().y) < 0.1 || std::fabs(f->plane().normal().y) > 0.9) continue;
        SCOPED_TRACE(cuts);
        Body cut(splayed);
        cut.section(f->plane(), true);
        expectClosedWithDistinctVertices(cut);
        EXPECT_NEAR(cut.volume(), whole - wedge, 1e-12);
        ++cuts;
    }
    EXPECT_EQ(cuts, 4);
}

// Convex pieces of one roof body, each its part beyond one of six planes, overlap and meet along
// the body's edges, where the library's exact result has flat triangles (a corner on the opposite
// edge). Such a union was once an open body reported as done: an edge split on one side only.
TEST_F(BooleanTest, PiecesOfOneBodyMeetingAlongLinesUniteIntoASolid) {
    setEpsAbs(1e-5);
    const Point3d piece0[] = {
        Point3d(3.8267949192431114, 15.350100000000001, 3.4000000000000004),
        Point3d(4.0267949192431107, 15.350100000000001, 3.7464101615137748),
        Point3d(4.9999999999999982, 15.350100000000001, 4.3082903768654761),
        Point3d(5.1999999999999984, 15.350100000000001, 4.1928203230275507),
        Point3d(4.9999999999999982, 1.3160254037844359, 4.3082903768654761),
        Point3d(4.0267949192431107, 0.34282032302754928, 3.7464101615137748),
        Point3d(3.8267949192431114, 0.14282032302754999, 3.4000000000000004),
        Point3d(5.1999999999999984, 1.1160254037844357, 4.1928203230275507),
        Point3d(4.4267949192431111, 0.34282032302754856, 3.7464101615137744),
    };
    const Point3d piece1[] = {
        Point3d(3.8267949192431114, 15.350100000000001, 3.4000000000000004),
        Point3d(4.0267949192431107, 15.350100000000001, 3.7464101615137748),
        Point3d(4.3732050807568879, 15.350100000000001, 3.9464101615137763),
        Point3d(4, 15.350100000000001, 3.2999999999999998),
        Point3d(4.0267949192431107, 0.34282032302754928, 3.7464101615137748),
        Point3d(4.3732050807568879, 0.6892304845413264, 3.9464101615137763),
        Point3d(3.8267949192431114, 0.14282032302754999, 3.4000000000000004),
        Point3d(4.2577350269189624, 0.34282032302754883, 3.7464101615137748),
        Point3d(4.0577350269189632, 0.14282032302754968, 3.4000000000000004),
        Point3d(4, 0.31602540378443822, 3.2999999999999998),
    };
    const Point3d piece2[] = {
        Point3d(4.7999999999999989, 15.350100000000001, 4.1928203230275516),
        Point3d(4.9999999999999982, 15.350100000000001, 4.3082903768654761),
        Point3d(5.9732050807568893, 15.350100000000001, 3.746410161513773),
        Point3d(6.1732050807568886, 15.350100000000001, 3.3999999999999999),
        Point3d(4.9999999999999982, 1.3160254037844359, 4.3082903768654761),
        Point3d(4.7999999999999989, 1.116025403784437, 4.1928203230275516),
        Point3d(5.9732050807568893, 0.34282032302754573, 3.746410161513773),
        Point3d(6.1732050807568886, 0.14282032302754677, 3.3999999999999995),
        Point3d(5.5732050807568907, 0.34282032302754645, 3.7464101615137735),
    };
    const Point3d piece3[] = {
        Point3d(5.626794919243113, 15.350100000000001, 3.9464101615137737),
        Point3d(5.9732050807568893, 15.350100000000001, 3.746410161513773),
        Point3d(6.1732050807568886, 15.350100000000001, 3.3999999999999999),
        Point3d(6.0000000000000009, 15.350100000000001, 3.2999999999999998),
        Point3d(5.626794919243113, 0.68923048454132141, 3.9464101615137737),
        Point3d(5.9732050807568893, 0.34282032302754573, 3.746410161513773),
        Point3d(6.1732050807568886, 0.14282032302754677, 3.3999999999999995),
        Point3d(5.7422649730810384, 0.34282032302754617, 3.746410161513773),
        Point3d(5.9422649730810377, 0.14282032302754707, 3.3999999999999995),
        Point3d(6.0000000000000009, 0.316025403784435, 3.2999999999999994),
    };
    const Point3d piece4[] = {
        Point3d(4.9999999999999982, 1.3160254037844359, 4.3082903768654761),
        Point3d(4.9999999999999982, 1.7160254037844371, 4.3082903768654761),
        Point3d(4.0267949192431107, 0.74282032302755141, 3.7464101615137748),
        Point3d(4.0267949192431107, 0.34282032302754928, 3.7464101615137748),
        Point3d(3.8267949192431114, 0.14282032302754999, 3.4000000000000004),
        Point3d(5.9732050807568893, 0.34282032302754573, 3.746410161513773),
        Point3d(5.9732050807568893, 0.74282032302754786, 3.746410161513773),
        Point3d(6.1732050807568886, 0.14282032302754677, 3.3999999999999995),
    };
    const Point3d piece5[] = {
        Point3d(4.0267949192431107, 0.57376043070340188, 3.7464101615137748),
        Point3d(4.0267949192431107, 0.34282032302754928, 3.7464101615137748),
        Point3d(4.3732050807568887, 0.68923048454132707, 3.9464101615137768),
        Point3d(3.8267949192431114, 0.14282032302754999, 3.4000000000000004),
        Point3d(3.8267949192431114, 0.37376043070340081, 3.4000000000000004),
        Point3d(5.6267949192431077, 0.68923048454132729, 3.9464101615137768),
        Point3d(5.9732050807568893, 0.34282032302754573, 3.746410161513773),
        Point3d(5.9732050807568893, 0.5737604307034001, 3.746410161513773),
        Point3d(6.1732050807568886, 0.14282032302754677, 3.3999999999999995),
        Point3d(6.1732050807568886, 0.37376043070340081, 3.3999999999999995),
        Point3d(4, 0.31602540378443833, 3.2999999999999998),
        Point3d(5.9999999999999982, 0.31602540378443722, 3.299999999999998),
    };
    const std::pair<const Point3d*, int> corners[] = {
        {piece0, static_cast<int>(std::size(piece0))}, {piece1, static_cast<int>(std::size(piece1))},
        {piece2, static_cast<int>(std::size(piece2))}, {piece3, static_cast<int>(std::size(piece3))},
        {piece4, static_cast<int>(std::size(piece4))}, {piece5, static_cast<int>(std::size(piece5))}};
    std::vector<Body> pieces;
    for (const auto& [points, n] : corners) pieces.push_back(Body::convexHull(points, n));
    // Each union is a closed solid that takes the next one.
    struct Order {
        std::vector<size_t> pieces;
    };
    for (const Order& order : {Order{{0, 1}}, Order{{5, 4, 3}}}) {
        Body united;
        double sum = 0;
        for (const size_t k : order.pieces) {
            SCOPED_TRACE(::testing::Message() << "pieces from " << order.pieces.front() << ", piece " << k);
            const Body& piece = pieces[k];
            ASSERT_TRUE(piece.isValid());
            const double before = united.isNull() ? 0.0 : united.volume();
            ASSERT_NO_THROW(united = united + piece);
            volumodtest::expectClosed(united);
            EXPECT_GE(united.volume(), std::max(before, piece.volume()) - 1e-9);
            EXPECT_LE(united.volume(), before + piece.volume() + 1e-9);
            sum += piece.volume();
        }
        EXPECT_LT(united.volume(), sum);
    }
}

namespace {

// A body of planar faces given by their corners, each loop turning outward.
Body bodyOfFaces(const std::vector<std::vector<Point3d>>& faces) {
    Body b;
    for (const std::vector<Point3d>& f : faces) new Face(f.data(), static_cast<int>(f.size()), 0, true, &b);
    b.stitchFaces(false, false, false);
    return b;
}

} // namespace

// A roof body less the wedge cut from it by six planes: the wedge's faces lie on the roof's only
// to the rounding of the cuts, the corefinement refuses, and the exact path's result once held,
// beside the right shell, the wedge again as a shell turned inward, taking its volume a second
// time (a valid body of a quarter of the volume). A true cavity the exact path carries stays.
TEST_F(BooleanTest, TheExactPathKeepsOnlyTheCavitiesThatLieInsideTheResult) {
    setEpsAbs(1e-5);
    const std::vector<std::vector<Point3d>> roofFaces = {
        {{5.0, 0.9577583430036842, 4.034778126215265},
         {5.0, 2.1083136929501993, 4.034778126215265},
         {3.9786619965076575, 1.4644469586056275, 3.6630414938191818},
         {3.9786619965076575, 0.31389160865911503, 3.6630414938191818}},
        {{3.8267949192431123, 0.14282032302755, 3.4000000000000012},
         {3.969059892324148, 0.28508529610858613, 3.646410161513774},
         {3.9786619965076575, 0.31389160865911503, 3.6630414938191818},
         {3.9786619965076575, 1.4644469586056275, 3.6630414938191818},
         {3.8267949192431123, 1.008845726811991, 3.4000000000000012}},
        {{5.0, 2.1083136929501993, 4.034778126215265},
         {5.0, 0.9577583430036842, 4.034778126215265},
         {6.0213380034923425, 0.31389160865911503, 3.6630414938191818},
         {6.0213380034923425, 1.4644469586056275, 3.6630414938191818}},
        {{6.0213380034923425, 1.4644469586056275, 3.6630414938191818},
         {6.0213380034923425, 0.31389160865911503, 3.6630414938191818},
         {6.0309401076758515, 0.28508529610858613, 3.646410161513774},
         {6.173205080756888, 0.14282032302754905, 3.399999999999999},
         {6.173205080756888, 1.0088457268119857, 3.399999999999999}},
        {{6.0309401076758515, 0.28508529610858613, 3.646410161513774},
         {6.0213380034923425, 0.31389160865911503, 3.6630414938191818},
         {5.0, 0.9577583430036842, 4.034778126215265},
         {3.9786619965076575, 0.31389160865911503, 3.6630414938191818},
         {3.969059892324148, 0.28508529610858613, 3.646410161513774}},
        {{6.173205080756888, 0.14282032302754905, 3.399999999999999},
         {6.0309401076758515, 0.28508529610858613, 3.646410161513774},
         {3.969059892324148, 0.28508529610858613, 3.646410161513774},
         {3.8267949192431123, 0.14282032302755, 3.4000000000000012}},
        {{3.8267949192431123, 0.14282032302755, 3.4000000000000012},
         {3.8267949192431123, 1.008845726811991, 3.4000000000000012},
         {4.259807621135332, 0.5758330249197708, 3.1500000000000004}},
        {{6.173205080756888, 1.0088457268119857, 3.399999999999999},
         {6.173205080756888, 0.14282032302754905, 3.399999999999999},
         {5.740192378864666, 0.5758330249197692, 3.1499999999999995}},
        {{5.740192378864666, 0.5758330249197692, 3.1499999999999995},
         {6.173205080756888, 0.14282032302754905, 3.399999999999999},
         {3.8267949192431123, 0.14282032302755, 3.4000000000000012},
         {4.259807621135332, 0.5758330249197708, 3.1500000000000004}},
        {{6.173205080756888, 1.0088457268119857, 3.399999999999999},
         {5.740192378864666, 0.5758330249197692, 3.1499999999999995},
         {4.259807621135332, 0.5758330249197708, 3.1500000000000004},
         {3.8267949192431123, 1.008845726811991, 3.4000000000000012},
         {3.9786619965076575, 1.4644469586056275, 3.6630414938191818},
         {5.0, 2.1083136929501993, 4.034778126215265},
         {6.0213380034923425, 1.4644469586056275, 3.6630414938191818}},
    };
    const std::vector<std::vector<Point3d>> wedgeFaces = {
        {{4.000000000000001, 0.8356406460551025, 3.3000000000000007},
         {4.259807621135332, 0.5758330249197708, 3.1500000000000004},
         {4.000000000000001, 0.31602540378443866, 3.3000000000000007}},
        {{6.0, 0.31602540378443633, 3.3},
         {5.740192378864666, 0.5758330249197692, 3.1499999999999995},
         {6.0, 0.8356406460550998, 3.3}},
        {{5.740192378864666, 0.5758330249197692, 3.1499999999999995},
         {6.0, 0.31602540378443633, 3.3},
         {4.000000000000001, 0.31602540378443866, 3.3000000000000007},
         {4.259807621135332, 0.5758330249197708, 3.1500000000000004}},
        {{6.0, 0.8356406460550998, 3.3},
         {5.740192378864666, 0.5758330249197692, 3.1499999999999995},
         {4.259807621135332, 0.5758330249197708, 3.1500000000000004},
         {4.000000000000001, 0.8356406460551025, 3.3000000000000007},
         {4.115470053837925, 1.1820508075688765, 3.5},
         {5.0, 1.7396716989074463, 3.821942571720082},
         {5.884529946162075, 1.182050807568877, 3.500000000000001}},
        {{5.0, 0.989116348960932, 3.8219425717200814},
         {5.0, 1.7396716989074463, 3.821942571720082},
         {4.115470053837925, 1.1820508075688765, 3.5},
         {4.115470053837925, 0.43149545762236285, 3.4999999999999996}},
        {{4.000000000000001, 0.8356406460551025, 3.3000000000000007},
         {4.000000000000001, 0.31602540378443866, 3.3000000000000007},
         {4.115470053837925, 0.43149545762236285, 3.4999999999999996},
         {4.115470053837925, 1.1820508075688765, 3.5}},
        {{5.884529946162075, 1.182050807568877, 3.500000000000001},
         {5.0, 1.7396716989074463, 3.821942571720082},
         {5.0, 0.989116348960932, 3.8219425717200814},
         {5.8845299461620755, 0.4314954576223641, 3.5000000000000004}},
        {{6.0, 0.31602540378443633, 3.3},
         {6.0, 0.8356406460550998, 3.3},
         {5.884529946162075, 1.182050807568877, 3.500000000000001},
         {5.8845299461620755, 0.4314954576223641, 3.5000000000000004}},
        {{4.115470053837925, 0.43149545762236285, 3.4999999999999996},
         {5.8845299461620755, 0.4314954576223641, 3.5000000000000004},
         {5.0, 0.989116348960932, 3.8219425717200814}},
        {{4.000000000000001, 0.31602540378443866, 3.3000000000000007},
         {6.0, 0.31602540378443633, 3.3},
         {5.8845299461620755, 0.4314954576223641, 3.5000000000000004},
         {4.115470053837925, 0.43149545762236285, 3.4999999999999996}},
    };
    Body roof = bodyOfFaces(roofFaces), wedge = bodyOfFaces(wedgeFaces);
    ASSERT_TRUE(roof.isValid());
    ASSERT_TRUE(wedge.isValid());
    Body rest;
    ASSERT_NO_THROW(rest = roof - wedge);
    volumodtest::expectClosed(rest);
    EXPECT_NEAR(rest.volume(), roof.volume() - wedge.volume(), 1e-6 * roof.volume());

    // A cup and a block touching its rim along an edge only (lumps of one body, no manifold),
    // closed by a lid: the union takes the exact path, and the cavity it closes is the result's.
    resetEpsilons();
    Body cup = box(0, 0, 0, 3, 3, 3) - box(1, 1, 1, 1, 1, 2);
    Body cupAndBlock;
    ASSERT_NO_THROW(cupAndBlock = cup + box(3, 3, 0, 1, 1, 3));
    ASSERT_NEAR(cupAndBlock.volume(), 28, 1e-9);
    Body closed;
    ASSERT_NO_THROW(closed = cupAndBlock + box(0, 0, 3, 3, 3, 1));
    EXPECT_TRUE(closed.isValid());
    EXPECT_NEAR(closed.volume(), 36 - 2 + 3, 1e-9);
    EXPECT_EQ(closed.contains(Point3d(1.5, 1.5, 2)), kPointOutside) << "the cavity";
    EXPECT_EQ(closed.contains(Point3d(0.5, 0.5, 2)), kPointInside);
}

// A prism 65536 long whose short front is notched 0.12 deep over x 3..5, one front corner
// 5e-12 off the line of the others (the opening of a dormer whose front wall stands at the eave,
// notched by the front wall, reaching far behind it). Its faces used to fall into slivers along
// that line, and every section of it failed. Kept under z = x - 1.88 (z 0..2): the height
// h(x) = min(2, x - 1.88), over the strips 2.88..3 and 5..5.12 of depth L and 3..5 of depth
// L + 0.12:
//   2.88..3: (1.12^2 - 1^2) / 2 = 0.1272;  3..5: (2^2 - 1.12^2) / 2 + 2 x 1.12 = 3.6128;
//   5..5.12: 2 x 0.12 = 0.24;  V = 3.98 L + 0.12 x 3.6128 = 260833.713536 for L = 65536.
TEST_F(BooleanTest, SectionOfALongPrismWithANotchedFront) {
    const double L = 65536.0;
    const Point3d p[8] = {Point3d(5.12, 5e-12, 0), Point3d(5, 0, 0),    Point3d(5, -0.12, 0), Point3d(3, -0.12, 0),
                          Point3d(3, 0, 0),        Point3d(2.88, 0, 0), Point3d(2.88, L, 0),  Point3d(5.12, L, 0)};
    const Body prism = Body::extrusion(p, nullptr, 8, Vector3d(0, 0, 2));
    ASSERT_EQ(prism.faceCount(), 10);
    Body cut(prism);
    ASSERT_NO_THROW(cut.section(Plane(Point3d(1.88, 0, 0), Vector3d(-1, 0, 1))));
    volumodtest::expectClosed(cut);
    EXPECT_NEAR(cut.volume(), 3.98 * L + 0.12 * 3.6128, 1e-3);
    // The other way round the same plane keeps the rest: 2 x (2.24 L + 0.24) in all.
    Body rest(prism);
    ASSERT_NO_THROW(rest.section(Plane(Point3d(1.88, 0, 0), Vector3d(1, 0, -1))));
    EXPECT_NEAR(cut.volume() + rest.volume(), 2.0 * (2.24 * L + 0.24), 1e-3);
}

// The results of booleans through the library's corefinement, recorded from the modeler as it
// stood before turning the library's triangles back into a body was made faster: every face,
// loop, partner and vertex, in order and to the last bit (one number of them all, the whole text
// printed when it differs). Faceted spheres of the benchmark's kind crossing each other off the
// origin, their union and their common part, a wall less three openings and two crossing prisms.
// The finer spheres' library results hold flat triangles: their neighbours go through the split.
TEST_F(BooleanTest, CorefinedResultsStayTheSameToTheLastBit) {
    const Point3d o(12.5, -7.25, 3.0);
    const auto at = [&](double x, double y, double z) { return Point3d(o.x + x, o.y + y, o.z + z); };
    const Body s1 = facetedSphere(at(0, 0, 0), 1.0, 600), s2 = facetedSphere(at(0.6, 0.3, 0.2), 0.9, 570);
    const Body p1 = Body::cylinder(Line3d(at(0, 0, 0), Vector3d(0, 0, 2)), 1.0, 98);
    const Body p2 = Body::cylinder(Line3d(at(0.5, -1.5, 1), Vector3d(0, 3, 0)), 0.8, 98);
    const Body f1 = facetedSphere(at(0, 0, 0), 1.0, 1000), f2 = facetedSphere(at(0.6, 0.3, 0.2), 0.9, 900);
    Body wall = box(o.x, o.y, o.z, 5, 0.3, 2.5);
    for (const double x : {0.5, 2.0, 3.5}) wall -= box(o.x + x, o.y - 1, o.z + (x == 2.0 ? 0.0 : 0.8), 1.0, 2.3, 1.2);
    struct Case {
        const char* name;
        Body result;
        uint64_t digest;
    };
    const Case cases[] = {
        {"sphere less sphere", s1 - s2, 0xef24495e3d8ca9d3ULL},
        {"spheres united", s1 + s2, 0x9d1a11fb22474e4fULL},
        {"what two spheres share", s1 * s2, 0x220acc324a4b77abULL},
        {"a wall less three openings", wall, 0xb59b58bfbdaa9493ULL},
        {"prism less a crossing prism", p1 - p2, 0xa7ec87bf0126120eULL},
        {"finer spheres, one less the other", f1 - f2, 0x96b483d2dcf73ab7ULL},
        {"what finer spheres share", f1 * f2, 0x3eb61f282122cb74ULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.result.isValid());
        const std::string s = structureOf(c.result);
        uint64_t h = 1469598103934665603ULL;
        for (const unsigned char ch : s) h = (h ^ ch) * 1099511628211ULL;
        EXPECT_EQ(h, c.digest) << std::hex << "0x" << h << "ULL\n" << (s.size() < 4000 ? s : std::string());
    }
}
