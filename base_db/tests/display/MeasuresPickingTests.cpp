// Body measures along paths, touch outlines, projections, edge picking, points
// on bodies and the height point search on roofs.
#include <cmath>
#include <memory>

#include "DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGePolyline3d.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

struct Measures : DisplayDrawing {};

// The space under a mono-pitch roof over x 0..10, y 0..4: z 5 at y 0 falling to z 3 at y 4.
Volumod::Body monoPitchRoof() {
    QelDbRoof roof;
    std::vector<QelRoofEdge> edges(4);
    for (auto& e : edges) e.gable = true;
    edges[2] = {std::atan(0.5), false};
    EXPECT_EQ(roof.set({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, edges, 3.0), Korv::eOk);
    Volumod::Body b;
    EXPECT_EQ(roof.bodyUnderFaces(b), Korv::eOk);
    return b;
}

Volumod::Face* roofFace(const Volumod::Body& b) {
    for (Volumod::Face* f = b.faceList(); f; f = f->next()) {
        const Volumod::Vector3d& n = f->plane().normal();
        if (n.z > 1e-6 && n.z < 1 - 1e-6) return f;
    }
    return nullptr;
}


TEST_F(Measures, LengthAndWidthAlongAStraightPath) {
    Volumod::Body box = boxBody(5, 1, 0, 10, 2, 3);
    KvGeLineSeg3d path(KvGePoint3d(0, 0, 0), KvGePoint3d(20, 0, 0));
    double length = -1, width = -1;
    ASSERT_EQ(QzDbBodyUtils::getBodyLengthWidth(box, &path, length, width, KvGeVector3d(0, 0, 1)), Korv::eOk);
    EXPECT_NEAR(width, 2.0, 1e-9);
    EXPECT_NEAR(length, 10.0, 1e-9);

    // A path that does not start at x = 0: outline and path are measured in one
    // frame, so the part of the path over the body (x 10..15) counts.
    KvGeLineSeg3d later(KvGePoint3d(10, 0, 0), KvGePoint3d(30, 0, 0));
    ASSERT_EQ(QzDbBodyUtils::getBodyLengthWidth(box, &later, length, width, KvGeVector3d(0, 0, 1)), Korv::eOk);
    EXPECT_NEAR(width, 2.0, 1e-9);
    EXPECT_NEAR(length, 5.0, 1e-9);

    // No path: 15; a path without a start point: 3; outputs untouched.
    length = width = 7;
    EXPECT_EQ(QzDbBodyUtils::getBodyLengthWidth(box, nullptr, length, width, KvGeVector3d(0, 0, 1)),
              Korv::eNothingThere);
    KvGeLine3d unbounded(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0));
    EXPECT_EQ(QzDbBodyUtils::getBodyLengthWidth(box, &unbounded, length, width, KvGeVector3d(0, 0, 1)),
              Korv::eBadInput);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(width, 7);
}

TEST_F(Measures, LengthAndWidthAlongAnArc) {
    // A curved wall filling the radii 9 to 11 over the quarter from (0, 10) to (-10, 0).
    QelDbWall wall;
    ASSERT_EQ(wall.set(KvGePoint3d(0, 10, 0), KvGePoint3d(-10, 0, 0), 2.0, 3.0, std::tan(M_PI / 8)), Korv::eOk);
    Volumod::Body body;
    ASSERT_EQ(wall.bodyWorld(body), Korv::eOk);
    std::unique_ptr<KvGeCircArc3d> path(wall.getBaselineArc());
    ASSERT_TRUE(path);
    double length = 0, width = 0;
    ASSERT_EQ(QzDbBodyUtils::getBodyLengthWidth(body, path.get(), length, width, KvGeVector3d(0, 0, 1)), Korv::eOk);
    EXPECT_NEAR(width, 2.0, 1e-6);
    EXPECT_NEAR(length, 5 * M_PI, 1e-6);
}

TEST_F(Measures, TouchOutlinesAndTouchLength) {
    Volumod::Body a = boxBody(0, 0, 0, 1, 1, 1), b = boxBody(1, 0, 0, 1, 1, 1);
    QzArray<KvGePlane> planes;
    QzArray<QelGeProfile*> outlines;
    ASSERT_EQ(QzDbBodyUtils::getBodyTouchIntersection(a, b, planes, outlines), Korv::eOk);
    ASSERT_EQ(planes.GetSize(), outlines.GetSize());
    bool shared = false;
    for (int i = 0; i < outlines.GetSize(); ++i) {
        if (std::fabs(std::fabs(planes[i].normal().x) - 1) < 1e-9 &&
            std::fabs(planes[i].signedDistanceTo(KvGePoint3d(1, 0, 0))) < 1e-9 &&
            std::fabs(outlines[i]->area() - 1.0) < 1e-9)
            shared = true;
        delete outlines[i];
    }
    EXPECT_TRUE(shared) << "the unit square of the face x = 1 with its plane";

    // An arc path in the XY plane through the contact: centre (11, 0.5), radius 10.
    // The contact (y 0..1 at x = 1) maps onto the arc between the angles of (1, 0) and (1, 1).
    KvGeCircArc3d path(KvGePoint3d(11, 0.5, 0), KvGeVector3d(0, 0, 1), 10.0);
    double length = 0;
    EXPECT_EQ(QzDbBodyUtils::getBodyTouchLength(a, b, &path, length), Korv::eOk);
    EXPECT_NEAR(length, 10 * 2 * std::atan(0.05), 1e-6);
    KvArray<KvGePoint3d> pts;
    for (auto p : {KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 1)})
        pts.append(p);
    KvGePolyline3d bent(pts);
    EXPECT_EQ(QzDbBodyUtils::getBodyTouchLength(a, b, &bent, length), Korv::eBadInput);
    EXPECT_EQ(QzDbBodyUtils::getBodyTouchLength(a, b, nullptr, length), Korv::eNothingThere);
}

TEST_F(Measures, TouchLengthAlongStraightPaths) {
    // A wall x 0..10 (y 0..0.3) and a slab against its side y = 0.3 over x 2..6.
    Volumod::Body wall = boxBody(0, 0, 0, 10, 0.3, 3), slab = boxBody(2, 0.3, 0, 4, 2, 0.2);
    struct Case {
        const char* name;
        KvGePoint3d from, to;
        double length;
    } cases[] = {
        {"along the wall's baseline", KvGePoint3d(0, 0.15, 0), KvGePoint3d(20, 0.15, 0), 4.0},
        {"raised and shifted", KvGePoint3d(-5, 7, 9), KvGePoint3d(15, 7, 9), 4.0},
        {"ending inside the contact", KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 2.0},
        // Direction (0.8, 0, 0.6): the contact's corners (2, 0) and (6, 0.2) in x-z
        // lie at 1.6 and 4.92 along it.
        {"sloped in x-z", KvGePoint3d(0, 0, 0), KvGePoint3d(8, 0, 6), 3.32},
        {"across the wall", KvGePoint3d(5, -1, 0), KvGePoint3d(5, 9, 0), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvGeLineSeg3d path(c.from, c.to);
        double length = -1;
        EXPECT_EQ(QzDbBodyUtils::getBodyTouchLength(wall, slab, &path, length), Korv::eOk);
        EXPECT_NEAR(length, c.length, 1e-6);
    }
}

TEST_F(Measures, ProjectionsOntoAPlane) {
    Volumod::Body box = boxBody(0, 0, 0, 2, 3, 1);
    QelGeProfile profile;
    ASSERT_TRUE(QzDbBodyUtils::getBodyProjection2(box, profile, KvGePlane::kXYPlane));
    ASSERT_EQ(profile.numRings(), 1) << "side faces flatten to nothing, the bottom repeats the top";
    EXPECT_NEAR(profile.ringAt(0)->area(), 6.0, 1e-9);
    ASSERT_TRUE(QzDbBodyUtils::getBodyProjection(box, profile, KvGePlane::kXYPlane));
    int full = 0;
    for (int i = 0; i < profile.numRings(); ++i)
        if (std::fabs(profile.ringAt(i)->area() - 6.0) < 1e-9) ++full;
    EXPECT_EQ(full, 1);
    Volumod::Body empty;
    EXPECT_FALSE(QzDbBodyUtils::getBodyProjection(empty, profile, KvGePlane::kXYPlane));
    EXPECT_FALSE(QzDbBodyUtils::getBodyProjection2(empty, profile, KvGePlane::kXYPlane));
}

TEST_F(Measures, PointsOnBodies) {
    Volumod::Body box = boxBody(0, 0, 0, 2, 2, 1);
    Volumod::Face* top = faceWithNormal(box, Volumod::Vector3d(0, 0, 1));
    KvGePoint3d point;
    Volumod::Face* face = nullptr;
    // On a face: the pick itself and that face.
    ASSERT_EQ(QzDbBodyUtils::getPointOnEntity(&box, KvGePoint3d(1, 1, 1), point, face, KvGeVector3d(0, 0, -1)),
              Korv::eOk);
    EXPECT_TRUE(point.isEqualTo(KvGePoint3d(1, 1, 1)));
    EXPECT_EQ(face, top);
    // On the bottom edge y = 0: the pick stays; the face is the one a vertical ray from just inside meets.
    ASSERT_EQ(QzDbBodyUtils::getPointOnEntity(&box, KvGePoint3d(1, 0, 0), point, face, KvGeVector3d(0, 0, -1)),
              Korv::eOk);
    EXPECT_TRUE(point.isEqualTo(KvGePoint3d(1, 0, 0)));
    EXPECT_EQ(face, top);
    // Beside the body looking up (and with the current view direction (0, 0, 1)):
    // the ray between the extremes misses, the one aimed at the body's closest
    // point meets its top edge y = 2.
    for (KvGeVector3d dir : {KvGeVector3d(0, 0, 1), KvGeVector3d(0, 0, 0)}) {
        face = nullptr;
        ASSERT_EQ(QzDbBodyUtils::getPointOnEntity(&box, KvGePoint3d(0.5, 5, 7), point, face, dir), Korv::eOk);
        EXPECT_TRUE(point.isEqualTo(KvGePoint3d(0.5, 2, 1))) << point.x << " " << point.y << " " << point.z;
        EXPECT_NE(face, nullptr);
    }
    // Above the box looking up: the extremes lie at the levels of the top and
    // bottom faces; the ray starts on the top face and meets it there.
    face = nullptr;
    ASSERT_EQ(QzDbBodyUtils::getPointOnEntity(&box, KvGePoint3d(1.5, 0.5, 9), point, face, KvGeVector3d(0, 0, 1)),
              Korv::eOk);
    EXPECT_TRUE(point.isEqualTo(KvGePoint3d(1.5, 0.5, 1))) << point.x << " " << point.y << " " << point.z;
    EXPECT_EQ(face, top);
    // Below it looking down: the ray starts on the bottom face.
    ASSERT_EQ(QzDbBodyUtils::getPointOnEntity(&box, KvGePoint3d(1.5, 0.5, -9), point, face, KvGeVector3d(0, 0, -1)),
              Korv::eOk);
    EXPECT_TRUE(point.isEqualTo(KvGePoint3d(1.5, 0.5, 0))) << point.x << " " << point.y << " " << point.z;
    EXPECT_EQ(face, faceWithNormal(box, Volumod::Vector3d(0, 0, -1)));
    Volumod::Body empty;
    EXPECT_EQ(QzDbBodyUtils::getPointOnEntity(&empty, KvGePoint3d(0, 0, 0), point, face, KvGeVector3d(0, 0, 1)),
              Korv::eBadInput);
    EXPECT_EQ(QzDbBodyUtils::getPointOnEntity(nullptr, KvGePoint3d(0, 0, 0), point, face, KvGeVector3d(0, 0, 1)),
              Korv::eBadInput);
    // The first hit of a ray.
    Volumod::Line3d ray(Volumod::Point3d(1, 1, 5), Volumod::Vector3d(0, 0, -1));
    Volumod::Point3d hit;
    Volumod::Entity* ent = nullptr;
    EXPECT_EQ(QzDbBodyUtils::intersect(ray, box, hit, ent, face), Korv::eOk);
    EXPECT_EQ(face, top);
    EXPECT_NEAR(hit.z, 1.0, 1e-12);
    Volumod::Line3d miss(Volumod::Point3d(9, 9, 5), Volumod::Vector3d(0, 0, -1));
    EXPECT_EQ(QzDbBodyUtils::intersect(miss, box, hit, ent, face), Korv::eNothingThere);
    EXPECT_EQ(face, nullptr);
}

TEST_F(Measures, ModelerFailuresWhilePickingGiveStatuses) {
    Volumod::Body box = boxBody(0, 0, 0, 2, 2, 1);
    KvGePoint3d point(-1, -1, -1);
    Volumod::Face* face = nullptr;
    struct Case {
        const char* name;
        KvGePoint3d pick;
        int after, fail; // queries that still work, then queries that throw
        Korv::ErrorStatus status;
    } cases[] = {
        {"point location fails", KvGePoint3d(1, 1, 1), 0, 1, Korv::eBadInput},
        // The ray fails inside intersect (nothing hit), then the closest point throws.
        {"ray and closest point fail", KvGePoint3d(1, 1, 5), 1, 2, Korv::eBadInput},
        // On an edge a failed ray leaves the edge's own face: still a result.
        {"ray from just inside an edge fails", KvGePoint3d(1, 0, 0), 1, 1, Korv::eOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        face = nullptr;
        Volumod::testing::failNextQueries(c.fail, c.after);
        Korv::ErrorStatus es = QzDbBodyUtils::getPointOnEntity(&box, c.pick, point, face, KvGeVector3d(0, 0, 1));
        Volumod::testing::failNextQueries(0);
        EXPECT_EQ(es, c.status);
        if (c.status == Korv::eOk) {
            EXPECT_NE(face, nullptr);
        }
    }
    // intersect reports a throwing ray as 3 with nothing hit.
    Volumod::testing::failNextQueries(1);
    Volumod::Line3d ray(Volumod::Point3d(1, 1, 5), Volumod::Vector3d(0, 0, -1));
    Volumod::Point3d hit;
    Volumod::Entity* ent = reinterpret_cast<Volumod::Entity*>(0x1);
    EXPECT_EQ(QzDbBodyUtils::intersect(ray, box, hit, ent, face), Korv::eBadInput);
    EXPECT_EQ(ent, nullptr);
    EXPECT_EQ(face, nullptr);
    Volumod::testing::failNextQueries(0);
    // The box is untouched and answers again.
    EXPECT_EQ(QzDbBodyUtils::getPointOnEntity(&box, KvGePoint3d(1, 1, 5), point, face, KvGeVector3d(0, 0, 1)),
              Korv::eOk);
    EXPECT_NEAR(point.z, 1.0, 1e-9);
}

TEST_F(Measures, PickedEdgesAndHiddenEdges) {
    Volumod::Body box = boxBody(0, 0, 0, 1, 1, 1);
    Volumod::Face* top = faceWithNormal(box, Volumod::Vector3d(0, 0, 1));
    KvGeMatrix3d view; // plan view: x and y of the world
    short edge = -1;
    KvGePoint3d start, end;
    // A pick box of 0.2 round the middle of the edge y = 0 of the top face.
    ASSERT_EQ(QzDbBodyUtils::getPickedEdge(KvGePoint3d(0.5, 0, 1), view, 0.2, top, edge, start, end), Korv::eOk);
    ASSERT_GE(edge, 0);
    Volumod::Edge* e = top->edgeLoop();
    for (int i = 0; i < edge; ++i) e = e->next();
    EXPECT_NEAR(e->point().y, 0.0, 1e-12);
    EXPECT_NEAR(e->endPoint().y, 0.0, 1e-12);
    // Equal distances: start is the edge's second point.
    EXPECT_TRUE(start.isEqualTo(KvGePoint3d(e->endPoint().x, 0, 1)));
    EXPECT_TRUE(end.isEqualTo(KvGePoint3d(e->point().x, 0, 1)));
    // Nearer to one end: that end is the start.
    ASSERT_EQ(QzDbBodyUtils::getPickedEdge(KvGePoint3d(0.2, 0, 1), view, 0.2, top, edge, start, end), Korv::eOk);
    EXPECT_NEAR(start.x, 0.0, 1e-12);
    // A face lying wholly inside the pick box: no edge crosses its boundary.
    EXPECT_EQ(QzDbBodyUtils::getPickedEdge(KvGePoint3d(0.5, 0.5, 1), view, 10.0, top, edge, start, end),
              Korv::eBadInput);
    EXPECT_EQ(QzDbBodyUtils::getPickedEdge(KvGePoint3d(0.5, 0.5, 1), view, 0.2, static_cast<Volumod::Face*>(nullptr),
                                           edge, start, end),
              Korv::eBadInput);

    short bi = -1, fi = -1;
    ASSERT_EQ(QzDbBodyUtils::getPickedEdge(KvGePoint3d(0.5, 0, 1), view, 0.2, box, bi, fi, edge, start, end),
              Korv::eOk);
    EXPECT_EQ(bi, 0);
    int colour = 99;
    ASSERT_EQ(QzDbBodyUtils::setEdgeInvisible(KvGePoint3d(0.5, 0, 1), view, 0.2, box, bi, fi, edge, colour, start, end),
              Korv::eOk);
    EXPECT_EQ(colour, 0);
    ASSERT_EQ(QzDbBodyUtils::setEdgeInvisible(KvGePoint3d(0.5, 0, 1), view, 0.2, box, bi, fi, edge, colour, start, end),
              Korv::eOk);
    EXPECT_EQ(colour, -1) << "an edge hidden already reports -1";
    Volumod::Body empty;
    EXPECT_EQ(QzDbBodyUtils::setEdgeInvisible(KvGePoint3d(0, 0, 0), view, 0.2, empty, bi, fi, edge, colour, start, end),
              Korv::eBadInput);
}

TEST_F(Measures, HeightPointOnAMonoPitchRoof) {
    Volumod::Body roof = monoPitchRoof();
    ASSERT_FALSE(roof.isNull());
    Volumod::Face* face = roofFace(roof);
    ASSERT_NE(face, nullptr);
    QzArray<Volumod::Face*> visited;
    KvGePoint3d result;
    ASSERT_EQ(QzDbBodyUtils::getBodyPoint(face, roof, KvGePoint3d(5, 2, 4), 3.5, result, visited, false, false, false),
              Korv::eOk);
    EXPECT_NEAR(result.x, 5.0, 1e-6);
    EXPECT_NEAR(result.y, 3.0, 1e-6);
    EXPECT_NEAR(result.z, 3.5, 1e-6);
    ASSERT_EQ(visited.GetSize(), 1);
    EXPECT_EQ(visited[0], face);

    // The height of the face's lowest edge: the low crossing itself; the result
    // may be the start point itself.
    visited.RemoveAll();
    KvGePoint3d p(5, 2, 4);
    ASSERT_EQ(QzDbBodyUtils::getBodyPoint(face, roof, p, 3.0, p, visited, true, false, false), Korv::eOk);
    EXPECT_NEAR(p.y, 4.0, 1e-6);
    EXPECT_NEAR(p.z, 3.0, 1e-6);

    // Beyond every face: a documented status, the result untouched.
    visited.RemoveAll();
    result.set(-1, -1, -1);
    Korv::ErrorStatus es =
        QzDbBodyUtils::getBodyPoint(face, roof, KvGePoint3d(5, 2, 4), 9.0, result, visited, false, false, false);
    EXPECT_NE(es, Korv::eOk);
    EXPECT_TRUE(es == Korv::eBadInput || es == ZevaDb::eStoppedAtSteepFace) << es;
    if (es == Korv::eBadInput) {
        EXPECT_EQ(result.x, -1);
    }
    // No face and a vertical line that misses the body: the status of intersect.
    visited.RemoveAll();
    EXPECT_EQ(
        QzDbBodyUtils::getBodyPoint(nullptr, roof, KvGePoint3d(50, 50, 0), 3.5, result, visited, false, false, false),
        Korv::eNothingThere);
}

TEST_F(Measures, HeightPointWalksOntoTheNextFace) {
    // A roof with a break along y = 2: z 5 at y 0 to 4.5 at y 2 (flat part), then
    // down to z 3 at y 4 (steep part), 10 long in x.
    Volumod::Point3d section[] = {{0, 0, 0}, {0, 4, 0}, {0, 4, 3}, {0, 2, 4.5}, {0, 0, 5}};
    Volumod::Body roof = Volumod::Body::extrusion(section, nullptr, 5, Volumod::Vector3d(10, 0, 0));
    ASSERT_TRUE(roof.isValid(-1));
    Volumod::Face* flatPart = nullptr;
    Volumod::Face* steepPart = nullptr;
    for (Volumod::Face* f = roof.faceList(); f; f = f->next()) {
        const Volumod::Vector3d& n = f->plane().normal();
        if (n.z > 0 && n.y > 0) (n.z > 0.9 ? flatPart : steepPart) = f;
    }
    ASSERT_NE(flatPart, nullptr);
    ASSERT_NE(steepPart, nullptr);
    QzArray<Volumod::Face*> visited;
    KvGePoint3d result;
    // From z 4.75 on the flat part down to 3.75, which lies on the steep part at y 3.
    ASSERT_EQ(QzDbBodyUtils::getBodyPoint(flatPart, roof, KvGePoint3d(5, 1, 4.75), 3.75, result, visited, false, false,
                                          false),
              Korv::eOk);
    EXPECT_NEAR(result.y, 3.0, 1e-6);
    EXPECT_NEAR(result.z, 3.75, 1e-6);
    ASSERT_EQ(visited.GetSize(), 2);
    EXPECT_EQ(visited[0], flatPart);
    EXPECT_EQ(visited[1], steepPart);
}

TEST_F(Measures, HeightPointWalkThatRunsOutOfPasses) {
    // A sheet of two sloped faces that send the walk to each other: A (z = y,
    // y 0..4, facing down) and B above it (z = 0.1 y + 5, y 0..3, facing up).
    // Walking up A past its high end, the ray against A's normal meets B; up B
    // past its high end, the ray against B's normal meets A again. A vertical
    // reference face X (normal +x) heads the visited list, so with cross ridges
    // neither A nor B is added and the walk goes on until its passes (one per
    // face of the body) run out, far below the height asked for.
    Volumod::Body sheet;
    Volumod::Point3d a[] = {{0, 0, 0}, {0, 4, 4}, {10, 4, 4}, {10, 0, 0}};
    Volumod::Point3d b[] = {{0, 0, 5}, {10, 0, 5}, {10, 3, 5.3}, {0, 3, 5.3}};
    Volumod::Point3d x[] = {{-5, 0, 0}, {-5, 1, 0}, {-5, 1, 1}, {-5, 0, 1}};
    auto* faceA = new Volumod::Face(a, 4, 0, false, &sheet);
    auto* faceB = new Volumod::Face(b, 4, 0, false, &sheet);
    auto* faceX = new Volumod::Face(x, 4, 0, false, &sheet);
    ASSERT_EQ(sheet.faceCount(), 3);
    ASSERT_LT(faceA->plane().normal().z, 0);
    ASSERT_GT(faceB->plane().normal().z, 0);
    ASSERT_NEAR(faceX->plane().normal().x, 1.0, 1e-12);

    QzArray<Volumod::Face*> visited;
    visited.Add(faceX);
    KvGePoint3d result(-1, -1, -1);
    EXPECT_EQ(
        QzDbBodyUtils::getBodyPoint(faceA, sheet, KvGePoint3d(5, 2, 2), 100.0, result, visited, false, true, false),
        Korv::eBadInput);
    EXPECT_TRUE(result.isEqualTo(KvGePoint3d(-1, -1, -1))) << "no result is written";
    EXPECT_EQ(visited.GetSize(), 1);
}

TEST_F(Measures, EmptyBodiesGiveStatusesNotCrashes) {
    Volumod::Body empty;
    KvGeLineSeg3d path(KvGePoint3d(0, 0, 0), KvGePoint3d(20, 0, 0));
    double length = -1, width = -1;
    Korv::ErrorStatus es = QzDbBodyUtils::getBodyLengthWidth(empty, &path, length, width, KvGeVector3d(0, 0, 1));
    EXPECT_TRUE(std::isfinite(width));
    EXPECT_EQ(length, 0.0);
    EXPECT_TRUE(es == Korv::eOk || es == Korv::eBadInput) << es;
    QzArray<KvGePlane> planes;
    QzArray<QelGeProfile*> outlines;
    EXPECT_EQ(QzDbBodyUtils::getBodyTouchIntersection(empty, boxBody(0, 0, 0, 1, 1, 1), planes, outlines), Korv::eOk);
    EXPECT_EQ(outlines.GetSize(), 0);
    KvGeCircArc3d arc(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), 5.0);
    EXPECT_EQ(QzDbBodyUtils::getBodyTouchLength(empty, empty, &arc, length), Korv::eOk);
    EXPECT_EQ(length, 0.0);
    QzArray<Volumod::Face*> visited;
    KvGePoint3d result;
    EXPECT_NE(
        QzDbBodyUtils::getBodyPoint(nullptr, empty, KvGePoint3d(0, 0, 0), 1.0, result, visited, false, false, false),
        Korv::eOk);
    Volumod::Line3d ray(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 0, 1));
    Volumod::Point3d hit;
    Volumod::Entity* ent = nullptr;
    Volumod::Face* face = nullptr;
    EXPECT_EQ(QzDbBodyUtils::intersect(ray, empty, hit, ent, face), Korv::eNothingThere);
    short bi, fi, ei;
    KvGePoint3d s, e;
    EXPECT_EQ(QzDbBodyUtils::getPickedEdge(KvGePoint3d(0, 0, 0), KvGeMatrix3d(), 1.0, empty, bi, fi, ei, s, e),
              Korv::eBadInput);
}

} // namespace
