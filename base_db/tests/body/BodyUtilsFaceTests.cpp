// Face matching and classification, contours, face sections, vertex data and
// lifted bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "../../src/body/BodyUtilsInternal.h"
#include "BodyTestSupport.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "qelprofile/QelGeRing.h"

using Volumod::Body;
using Volumod::Face;
using Volumod::Point3d;
using Volumod::Vector3d;

namespace {

struct BodyUtilsFaces : ::testing::Test {
    void SetUp() override { Volumod::resetEpsilons(); }
    void TearDown() override { Volumod::resetEpsilons(); }
};

// A gable prism along y, 2 long: base 0..4 in x, ridge at x = 9/8 so that the
// slopes are 3 and 4 long and the sloped faces have areas 6 and 8.
Body gable() {
    Point3d outline[3] = {Point3d(0, 0, 0), Point3d(4, 0, 0), Point3d(1.125, 0, std::sqrt(9 - 1.125 * 1.125))};
    return Body::extrusion(outline, nullptr, 3, Vector3d(0, 2, 0));
}


TEST_F(BodyUtilsFaces, FacesFaceToFace) {
    Body a = boxBody(0, 0, 0, 1, 1, 1), b = boxBody(1, 0, 0, 1, 1, 1), c = boxBody(1, 0.5, 0, 1, 1, 1);
    KvArray<void*> freeFaces, contact;
    ASSERT_TRUE(QzDbBodyUtils::getFaces(&a, &b, freeFaces, contact));
    ASSERT_EQ(contact.length(), 1);
    EXPECT_EQ(static_cast<Face*>(contact[0])->body(), &b);
    EXPECT_TRUE(static_cast<Face*>(contact[0])->plane().normal().isEqual(Vector3d(-1, 0, 0)));
    EXPECT_EQ(freeFaces.length(), 5);
    ASSERT_TRUE(QzDbBodyUtils::getFaces(&a, &c, freeFaces, contact));
    EXPECT_EQ(contact.length(), 0);
    EXPECT_EQ(freeFaces.length(), 6);
    EXPECT_FALSE(QzDbBodyUtils::getFaces(nullptr, &b, freeFaces, contact));
    EXPECT_TRUE(freeFaces.isEmpty());

    KvArray<void*> none, interior;
    EXPECT_EQ(QzDbBodyUtils::getInteriorFaces(a, none, interior), Korv::eBadInput);
    EXPECT_EQ(QzDbBodyUtils::getInteriorFaces(static_cast<Face*>(nullptr), none, interior), Korv::eBadInput);
    bool inside = true;
    EXPECT_EQ(QzDbBodyUtils::isInsideFace(a.faceList(), inside), Korv::eOk);
    EXPECT_FALSE(inside);
    EXPECT_EQ(QzDbBodyUtils::isInsideFace(nullptr, inside), Korv::eBadInput);
}

TEST_F(BodyUtilsFaces, InteriorFacesOfAFlatBox) {
    // Exterior = the top: the four sides touch it, only the bottom is interior.
    Body b = boxBody(0, 0, 0, 2, 2, 1);
    KvArray<void*> ext, interior;
    ext.append(faceWithNormal(b, Vector3d(0, 0, 1)));
    EXPECT_EQ(QzDbBodyUtils::getInteriorFaces(b, ext, interior), Korv::eOk);
    ASSERT_EQ(interior.length(), 1);
    EXPECT_EQ(interior[0], faceWithNormal(b, Vector3d(0, 0, -1)));
    EXPECT_EQ(QzDbBodyUtils::getInteriorFaces(b.faceList(), ext, interior), Korv::eOk);
    EXPECT_EQ(interior.length(), 1);
}

TEST_F(BodyUtilsFaces, AdjacentFacesWithinTwoMillionths) {
    // Exterior: the top of a 2 x 2 x 1 box. A separate triangle with an edge whose
    // line passes d from the top's corners counts as adjacent for d up to 2e-6.
    for (double d : {1.5e-6, 3e-6}) {
        Body b = boxBody(0, 0, 0, 2, 2, 1);
        Point3d tri[3] = {Point3d(-1, -d, 1), Point3d(0.5, -1, 0.5), Point3d(3, -d, 1)};
        Face* extra = new Face(tri, 3, 0, true, &b);
        KvArray<void*> ext, interior;
        ext.append(faceWithNormal(b, Vector3d(0, 0, 1)));
        ASSERT_EQ(QzDbBodyUtils::getInteriorFaces(b.faceList(), ext, interior), Korv::eOk);
        EXPECT_EQ(interior.contains(extra), d > 2e-6) << d;
    }
}

TEST_F(BodyUtilsFaces, ExteriorFaces) {
    KvArray<void*> faces;
    // Gable prism with unequal slopes: the larger sloped face.
    Body g = gable();
    ASSERT_EQ(g.faceCount(), 5);
    ASSERT_EQ(QzDbBodyUtils::getExteriorFaces(g, faces, false), Korv::eOk);
    ASSERT_EQ(faces.length(), 1);
    Face* big = static_cast<Face*>(faces[0]);
    EXPECT_GT(big->plane().normal().x, 0); // the long slope faces +x
    EXPECT_NEAR(big->area(), 8, 1e-9);

    // Flat box: the top; a normal of exactly +Z counts as level, so keeping level
    // faces lists it as level face and as candidate.
    Body flat = boxBody(0, 0, 0, 3, 3, 1);
    ASSERT_EQ(QzDbBodyUtils::getExteriorFaces(flat, faces, false), Korv::eOk);
    ASSERT_EQ(faces.length(), 1);
    EXPECT_EQ(faces[0], faceWithNormal(flat, Vector3d(0, 0, 1)));
    ASSERT_EQ(QzDbBodyUtils::getExteriorFaces(flat, faces, true), Korv::eOk);
    EXPECT_EQ(faces.length(), 2);
    EXPECT_EQ(faces[0], faces[1]);

    // Invalid and empty bodies.
    EXPECT_EQ(QzDbBodyUtils::getExteriorFaces(Body(), faces, false), Korv::eBadInput);
    EXPECT_TRUE(faces.isEmpty());
    Body open = boxBody(0, 0, 0, 1, 1, 1);
    Point3d tri[3] = {Point3d(5, 5, 5), Point3d(6, 5, 5), Point3d(5, 6, 5)};
    new Face(tri, 3, 0, true, &open);
    EXPECT_EQ(QzDbBodyUtils::getExteriorFaces(open, faces, false), Korv::eBadInput);
    EXPECT_EQ(QzDbBodyUtils::getExteriorFaces(boxBody(0, 0, 0, 1e-3, 1e-3, 1e-3), faces, false), Korv::eBadInput);
}

TEST_F(BodyUtilsFaces, WallSides) {
    // A straight wall along +x: S1 = perp(+x) = (0, 1, 0).
    KvGeVector3d s1 = KvGeVector3d(1, 0, 0).perpVector(), s2 = -s1;
    Body wall = boxBody(0, 0, 0, 6, 0.3, 2.5);
    KvArray<void*> side1, side2;
    QzBodyInternal::linearFacesBySide(&wall, s1, s2, side1, side2);
    EXPECT_EQ(side1.length(), 1);
    EXPECT_EQ(side2.length(), 1);

    // A notch in side 1 (y = 0.3 side), full height: the two side-1 pieces and
    // the three faces lining the notch go to side 1.
    Body notched = wall - boxBody(2, 0.1, -1, 1, 1, 5);
    side1.removeAll();
    side2.removeAll();
    ASSERT_EQ(QzBodyInternal::concavFacesBySide(&notched, s1, s2, side1, side2), Korv::eOk);
    EXPECT_EQ(side1.length(), 5);
    EXPECT_EQ(side2.length(), 1);
}

TEST_F(BodyUtilsFaces, ArcFacesOfACurvedWall) {
    // A quarter ring between radius 4.7 and 5 round the origin, 3 high, its arcs
    // in 10 facets each.
    const double t = std::tan(Volumod::kPi / 8);
    Point3d pts[4] = {Point3d(4.7, 0, 0), Point3d(5, 0, 0), Point3d(0, 5, 0), Point3d(0, 4.7, 0)};
    Volumod::PolygonVertexData outer(Volumod::PolygonVertexData::kArc3d,
                                     Volumod::Circle3d(Point3d(0, 0, 0), Vector3d(0, 0, 1), 5), 40);
    outer.bulge = t;
    Volumod::PolygonVertexData inner(Volumod::PolygonVertexData::kArc3d,
                                     Volumod::Circle3d(Point3d(0, 0, 0), Vector3d(0, 0, 1), 4.7), 40);
    inner.bulge = -t;
    Volumod::PolygonVertexData* data[4] = {nullptr, &outer, nullptr, &inner};
    Body wall = Body::extrusion(pts, data, 4, Vector3d(0, 0, 3));
    ASSERT_TRUE(wall.isValid());
    ASSERT_EQ(wall.faceCount(), 2 + 2 + 10 + 10);
    KvArray<void*> first, arcs;
    EXPECT_EQ(QzDbBodyUtils::getArcFaces(&wall, KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0), KvGeTol(1e-6, 1e-6), first,
                                         arcs),
              Korv::eOk);
    EXPECT_EQ(arcs.length(), 10);
    for (int i = 0; i < arcs.length(); ++i) {
        Face* f = static_cast<Face*>(arcs[i]);
        Point3d c = f->interval().mid();
        EXPECT_GT(f->plane().normal().dot(Vector3d(c.x, c.y, 0)), 0); // facing away from the centre
    }
    EXPECT_TRUE(first.isEmpty());
}

TEST_F(BodyUtilsFaces, FaceContoursAndBridges) {
    // A..D, bridge A -> h1, hole h1..h4, bridge h1 -> A.
    Point3d buf[10] = {Point3d(0, 0, 0), Point3d(4, 0, 0), Point3d(4, 4, 0), Point3d(0, 4, 0), Point3d(0, 0, 0),
                       Point3d(1, 1, 0), Point3d(1, 3, 0), Point3d(3, 3, 0), Point3d(3, 1, 0), Point3d(1, 1, 0)};
    Body b;
    Face* f = new Face(buf, 10, 0, false, &b);
    std::list<std::vector<KvGePoint3d>> contours;
    QzDbBodyUtils::getFaceContours(f, contours);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(contours.front().size(), 4u);
    EXPECT_TRUE(contours.front()[0].isEqualTo(KvGePoint3d(1, 1, 0)));
    EXPECT_EQ(contours.back().size(), 4u);
    EXPECT_TRUE(contours.back()[0].isEqualTo(KvGePoint3d(0, 0, 0)));

    // Two holes reached from the loop's start vertex (the modeler's layout).
    Body frame = boxBody(0, 0, 0, 6, 3, 1) - boxBody(1, 1, -1, 1, 1, 3) - boxBody(4, 1, -1, 1, 1, 3);
    Face* top = faceWithNormal(frame, Vector3d(0, 0, 1));
    ASSERT_NE(top, nullptr);
    contours.clear();
    QzDbBodyUtils::getFaceContours(top, contours);
    ASSERT_EQ(contours.size(), 3u);
    for (auto& c : contours) EXPECT_EQ(c.size(), 4u);
}

TEST_F(BodyUtilsFaces, IntersectionPointsOfFaceAndPlane) {
    // A roof face sloping at 45 degrees, a horizontal plane through its middle.
    Point3d roof[4] = {Point3d(0, 0, 0), Point3d(0, 4, 0), Point3d(-2, 4, 2), Point3d(-2, 0, 2)};
    Body b;
    Face* f = new Face(roof, 4, 0, true, &b);
    KvGeTol tol(1e-6, 1e-6);
    KvArray<KvGePoint3d> pts;
    EXPECT_TRUE(
        QzDbGeometryUtils::getIntersectionPnts(f, KvGePlane(KvGePoint3d(0, 0, 1), KvGeVector3d(0, 0, 1)), tol, pts));
    ASSERT_EQ(pts.length(), 2);
    EXPECT_NEAR(pts[0].x, -1, 1e-12);
    EXPECT_NEAR(pts[1].x, -1, 1e-12);
    Body w = boxBody(0, 0, 0, 1, 1, 1);
    Face* side = faceWithNormal(w, Vector3d(1, 0, 0));
    EXPECT_FALSE(QzDbGeometryUtils::getIntersectionPnts(side, KvGePlane(KvGePoint3d(0, 0, 0.5), KvGeVector3d(0, 0, 1)),
                                                        tol, pts));
    EXPECT_FALSE(QzDbGeometryUtils::getIntersectionPnts(
        faceWithNormal(w, Vector3d(0, 0, 1)), KvGePlane(KvGePoint3d(0, 0, 0.5), KvGeVector3d(0, 0, 1)), tol, pts));
    EXPECT_TRUE(pts.isEmpty());
    EXPECT_FALSE(QzDbGeometryUtils::getIntersectionPnts(nullptr, KvGePlane(), tol, pts));

    // A U-shaped sloped face crossed four times: the points come back in order along the line.
    Point3d u[8] = {Point3d(0, 0, 0), Point3d(6, 0, 0), Point3d(6, 2, 2), Point3d(4, 2, 2),
                    Point3d(4, 1, 1), Point3d(2, 1, 1), Point3d(2, 2, 2), Point3d(0, 2, 2)};
    Body ub;
    Face* uf = new Face(u, 8, 0, true, &ub);
    ASSERT_TRUE(
        QzDbGeometryUtils::getIntersectionPnts(uf, KvGePlane(KvGePoint3d(0, 0, 1.5), KvGeVector3d(0, 0, 1)), tol, pts));
    ASSERT_EQ(pts.length(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(pts[i].x, 2.0 * i, 1e-9);
}

TEST_F(BodyUtilsFaces, RingToVertexData) {
    KvArray<KvGePoint2d> square;
    for (auto p : {KvGePoint2d(0, 0), KvGePoint2d(2, 0), KvGePoint2d(2, 2), KvGePoint2d(0, 2)}) square.append(p);
    QelGeRing ring(square);
    KvArray<KvGePoint3d> pts;
    QzArray<Volumod::PolygonVertexData*> data;
    int count = 0;
    KvGePoint3d lastEnd;
    QzDbGeometryUtils::ringToVertexData(ring, pts, data, count, lastEnd, 20);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(pts.length(), 4);
    ASSERT_EQ(data.GetSize(), 4);
    for (INT_PTR i = 0; i < data.GetSize(); ++i) EXPECT_EQ(data[i], nullptr);
    EXPECT_TRUE(lastEnd.isEqualTo(KvGePoint3d(0, 0, 0)));

    // A half disc: the arc record makes the modeler's extrusion round.
    KvArray<KvGePoint2d> half;
    half.append(KvGePoint2d(1, 0));
    half.append(KvGePoint2d(-1, 0));
    KvArray<double> bulges;
    bulges.append(1.0);
    bulges.append(0.0);
    QelGeRing disc(half, bulges);
    pts.removeAll();
    QzArray<Volumod::PolygonVertexData*> arcs;
    QzDbGeometryUtils::ringToVertexData(disc, pts, arcs, count, lastEnd, 200);
    ASSERT_EQ(arcs.GetSize(), 2);
    ASSERT_NE(arcs[0], nullptr);
    EXPECT_EQ(arcs[1], nullptr);
    std::vector<Point3d> vp{Point3d(pts[0]), Point3d(pts[1])};
    Body b = Body::extrusion(vp.data(), arcs.GetData(), 2, Vector3d(0, 0, 1));
    EXPECT_NEAR(b.volume(), Volumod::kPi / 2, 1e-3);
    QzDbGeometryUtils::cleanUpVertexDataPtrArray(arcs);
    EXPECT_EQ(arcs.GetSize(), 2);
}

TEST_F(BodyUtilsFaces, LiftedBodies) {
    Body cube = boxBody(0, 0, 0, 1, 1, 1);
    Body r;
    ASSERT_TRUE(QzDbBodyUtils::getLiftedBody(cube, r, 2));
    EXPECT_TRUE(r.isValid());
    EXPECT_NEAR(r.volume(), 2, 1e-9);
    EXPECT_NEAR(r.interval().lower().z, 0, 1e-12);
    EXPECT_NEAR(r.interval().upper().z, 2, 1e-12);
    EXPECT_EQ(r.faceCount(), 6);

    ASSERT_TRUE(QzDbBodyUtils::getLiftedBody(cube, r, -2, KvGeVector3d(0, 0, 1)));
    EXPECT_TRUE(r.isValid());
    EXPECT_NEAR(r.volume(), 2, 1e-9);
    EXPECT_NEAR(r.interval().upper().z, 0, 1e-12);

    // Collinear boundary points stay in one side face.
    Point3d bottom[5] = {Point3d(0, 0, 0), Point3d(0, 2, 0), Point3d(2, 2, 0), Point3d(2, 0, 0), Point3d(1, 0, 0)};
    Body slab = Body::extrusion(bottom, nullptr, 5, Vector3d(0, 0, 1));
    ASSERT_TRUE(QzDbBodyUtils::getLiftedBody(slab, r, 3));
    EXPECT_NEAR(r.volume(), 12, 1e-9);

    // A face with a hole: the walls follow the hole too.
    Body frame = boxBody(0, 0, 0, 4, 4, 1) - boxBody(1, 1, -1, 2, 2, 3);
    ASSERT_TRUE(QzDbBodyUtils::getLiftedBody(frame, r, 2));
    EXPECT_TRUE(r.isValid());
    EXPECT_NEAR(r.volume(), 24, 1e-9);

    // Two holes in one face.
    Body twoHoles = boxBody(0, 0, 0, 6, 3, 1) - boxBody(1, 1, -1, 1, 1, 3) - boxBody(4, 1, -1, 1, 1, 3);
    ASSERT_TRUE(QzDbBodyUtils::getLiftedBody(twoHoles, r, 2));
    EXPECT_TRUE(r.isValid());
    EXPECT_NEAR(r.volume(), 32, 1e-9);

    // A pitched slab (its underside tilted): the prism follows the tilt at bottom and top.
    Point3d section[4] = {Point3d(0, 0, 0), Point3d(4, 0, 2), Point3d(4, 0, 2.5), Point3d(0, 0, 0.5)};
    Body pitched = Body::extrusion(section, nullptr, 4, Vector3d(0, 3, 0));
    ASSERT_TRUE(QzDbBodyUtils::getLiftedBody(pitched, r, 1));
    EXPECT_TRUE(r.isValid());
    EXPECT_NEAR(r.volume(), 4 * 3 * 1, 1e-9);
    EXPECT_NEAR(r.interval().lower().z, 0, 1e-12);
    EXPECT_NEAR(r.interval().upper().z, 3, 1e-12);

    // Two separate downward faces: the union of two prisms.
    Body two = boxBody(0, 0, 0, 1, 1, 1) + boxBody(3, 0, 0, 1, 1, 1);
    ASSERT_TRUE(QzDbBodyUtils::getLiftedBody(two, r, 1));
    EXPECT_NEAR(r.volume(), 2, 1e-9);
    Volumod::testing::failNextBooleans(1);
    ASSERT_TRUE(QzDbBodyUtils::getLiftedBody(two, r, 1));
    EXPECT_NEAR(r.volume(), 1, 1e-9);

    // Empty source, and a source with no face looking against the direction.
    EXPECT_FALSE(QzDbBodyUtils::getLiftedBody(Body(), r, 1));
    EXPECT_TRUE(r.isNull());
    Body up;
    Point3d roof[4] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(1, 1, 0), Point3d(0, 1, 0)};
    new Face(roof, 4, 0, true, &up);
    EXPECT_FALSE(QzDbBodyUtils::getLiftedBody(up, r, 1));
    EXPECT_TRUE(r.isNull());
}

} // namespace
