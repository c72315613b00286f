// Further entity classes: heavy polylines with vertices, splines, solids and
// their sections, dimensions; file round trip and explode.
#include <cmath>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbXline.h"
#include "kvge/KvGePlane.h"

static void deleteAll(KvArray<void*>& parts) {
    for (void* p : parts) delete static_cast<KvDbEntity*>(p);
    parts.removeAll();
}

TEST(KvDbEntities2, HeavyPolylinesSplinesBodiesSurviveTheFile) {
    TempDir dir;
    KvDbObjectId p2, p3, sp, solid;
    {
        KvDbDatabase db;
        KvArray<KvGePoint3d> pts;
        pts.append(KvGePoint3d(0, 0, 0));
        pts.append(KvGePoint3d(4, 0, 0));
        pts.append(KvGePoint3d(4, 3, 0));
        KvArray<double> bulges;
        bulges.append(0);
        bulges.append(1);
        bulges.append(0);
        p2 = addEntity(&db, new KvDb2dPolyline(KvDb::k2dSimplePoly, pts, 2.0, false, 0, 0, &bulges));
        pts[2].z = 7;
        p3 = addEntity(&db, new KvDb3dPolyline(KvDb::k3dSimplePoly, pts, true));
        sp = addEntity(&db, new KvDbSpline(pts, 3, 0.01));
        auto* s = new KvDb3dSolid();
        EXPECT_EQ(s->setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 2, 2))), Korv::eOk);
        solid = addEntity(&db, s);
        ASSERT_EQ(db.saveAs(dir.file("e.kvd").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("e.kvd").c_str()), Korv::eOk);
    KvDbObjectPointer<KvDbBlockTableRecord> ms(back.modelSpaceId(), KvDb::kForRead);
    KvDbObjectIdArray ids = ms->entityIds();
    ASSERT_EQ(ids.length(), 4);

    KvDbObjectPointer<KvDb2dPolyline> pl(ids[0], KvDb::kForRead);
    ASSERT_TRUE(pl.object());
    EXPECT_EQ(pl->elevation(), 2.0);
    std::unique_ptr<KvDbObjectIterator> it(pl->vertexIterator());
    int n = 0;
    for (; !it->done(); it->step(), ++n) {
        KvDbObjectPointer<KvDb2dVertex> v(it->objectId(), KvDb::kForRead);
        ASSERT_TRUE(v.object());
        EXPECT_EQ(v->ownerId(), ids[0]);
        if (n == 1) {
            EXPECT_EQ(v->bulge(), 1.0);
        }
    }
    EXPECT_EQ(n, 3);
    KvArray<void*> parts;
    ASSERT_EQ(pl->explode(parts), Korv::eOk);
    ASSERT_EQ(parts.length(), 2);
    KvDbArc* arc = KvDbArc::cast(static_cast<KvDbEntity*>(parts[1]));
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->center().isEqualTo(KvGePoint3d(4, 1.5, 2)));
    deleteAll(parts);

    KvDbObjectPointer<KvDb3dPolyline> p3d(ids[1], KvDb::kForRead);
    EXPECT_TRUE(p3d->isClosed());
    ASSERT_EQ(p3d->explode(parts), Korv::eOk);
    EXPECT_EQ(parts.length(), 3);
    deleteAll(parts);

    KvDbObjectPointer<KvDbSpline> s(ids[2], KvDb::kForRead);
    EXPECT_EQ(s->numFitPoints(), 3);
    EXPECT_EQ(s->fitTolerance(), 0.01);
    EXPECT_EQ(s->explode(parts), Korv::eNotApplicable);

    KvDbObjectPointer<KvDb3dSolid> so(ids[3], KvDb::kForRead);
    ASSERT_FALSE(so->isNull());
    EXPECT_NEAR(so->body().volume(), 8.0, 1e-9);
    KvDbExtents ext;
    ASSERT_EQ(kvdbGetGeomExtents(so.object(), ext), Korv::eOk);
    EXPECT_TRUE(ext.maxPoint().isEqualTo(KvGePoint3d(2, 2, 2)));
    KvDbRegion* region = nullptr;
    ASSERT_EQ(so->getSection(KvGePlane(KvGePoint3d(0, 0, 1), KvGeVector3d(0, 0, 1)), region), Korv::eOk);
    double area = 0;
    EXPECT_EQ(region->getArea(area), Korv::eOk);
    EXPECT_NEAR(area, 4.0, 1e-9);
    ASSERT_EQ(region->explode(parts), Korv::eOk);
    EXPECT_EQ(parts.length(), 4);
    deleteAll(parts);
    delete region;
    EXPECT_EQ(so->getSection(KvGePlane(KvGePoint3d(0, 0, 5), KvGeVector3d(0, 0, 1)), region), Korv::eNotApplicable);
}

TEST(KvDbEntities2, DimensionsExplodeIntoTheirLines) {
    KvDbAlignedDimension dim({0, 0, 0}, {3, 4, 0}, {0, 0, 0});
    EXPECT_NEAR(dim.measurement(), 5.0, 1e-12);
    KvDbRotatedDimension rot(0.0, {0, 0, 0}, {3, 4, 0}, {0, 6, 0});
    EXPECT_NEAR(rot.measurement(), 3.0, 1e-12);
    KvArray<void*> parts;
    ASSERT_EQ(rot.explode(parts), Korv::eOk);
    ASSERT_EQ(parts.length(), 3);
    KvDbLine* dl = KvDbLine::cast(static_cast<KvDbEntity*>(parts[2]));
    EXPECT_TRUE(dl->startPoint().isEqualTo(KvGePoint3d(0, 6, 0)));
    EXPECT_TRUE(dl->endPoint().isEqualTo(KvGePoint3d(3, 6, 0)));
    deleteAll(parts);
    KvDbFace face({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
    EXPECT_EQ(face.explode(parts), Korv::eNotApplicable);
}

// Ellipses and splines give their length through the curve protocol and the point at a
// distance along them; distances off the curve 7, kinds without a length (a ray) 1.
TEST(KvDbEntities2, EllipsesAndSplinesGiveThePointAtADistance) {
    const KvDbEllipse circle(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), KvGeVector3d(2, 0, 0), 1.0, 0.0,
                             3.141592653589793);
    double end = 0.0, length = 0.0;
    ASSERT_EQ(circle.getEndParam(end), Korv::eOk);
    ASSERT_EQ(circle.getDistAtParam(end, length), Korv::eOk);
    EXPECT_NEAR(length, 2.0 * 3.141592653589793, 1e-4);
    KvGePoint3d p;
    ASSERT_EQ(circle.getPointAtDist(length / 2.0, p), Korv::eOk);
    EXPECT_NEAR(p.x, 0.0, 1e-5);
    EXPECT_NEAR(p.y, 2.0, 1e-5);
    ASSERT_EQ(circle.getPointAtDist(length, p), Korv::eOk);
    EXPECT_NEAR(p.x, -2.0, 1e-9);
    EXPECT_EQ(circle.getPointAtDist(length + 0.1, p), Korv::eOutOfRange);
    EXPECT_EQ(circle.getPointAtDist(-0.1, p), Korv::eOutOfRange);

    KvArray<KvGePoint3d> fit;
    fit.append(KvGePoint3d(0, 0, 0));
    fit.append(KvGePoint3d(3, 0, 0));
    fit.append(KvGePoint3d(6, 0, 0));
    const KvDbSpline straight(fit, 3, 0.0);
    ASSERT_EQ(straight.getEndParam(end), Korv::eOk);
    ASSERT_EQ(straight.getDistAtParam(end, length), Korv::eOk);
    EXPECT_NEAR(length, 6.0, 1e-9);
    ASSERT_EQ(straight.getPointAtDist(4.5, p), Korv::eOk);
    EXPECT_TRUE(p.isEqualTo(KvGePoint3d(4.5, 0, 0)));

    const KvDbRay ray(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0));
    EXPECT_EQ(ray.getPointAtDist(0.5, p), Korv::eNotImplemented);
}

namespace {
constexpr double kHalfTurn = 3.141592653589793;
const double kRoot2 = std::sqrt(2.0);

void expectPoint(const KvGePoint3d& p, double x, double y, double z, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
    EXPECT_NEAR(p.z, z, 1e-9) << what;
}
} // namespace

// Arcs and circles in upright and tilted planes answer in world points: their ends, the point
// at a distance, the parameter of a point and their box. The plane's axes are the
// arbitrary-axis rule's: a normal N with |Nx|, |Ny| not both below 1/64 has x = Z × N, y = N × x.
//  - N = (1, 0, 0): x = (0, 1, 0), y = (0, 0, 1); the arc about (10, 20, 5), r 2, 0 .. 90°
//    starts at (10, 22, 5), ends at (10, 20, 7), is at 45° (length pi / 2 along) at
//    (10, 20 + sqrt 2, 5 + sqrt 2) and has the box of its ends.
//  - N = (0, -1, 0), the face of a south section: x = (1, 0, 0), y = (0, 0, 1); the half round
//    about (-300, 450, 3), r 1.5, runs from (-298.5, 450, 3) over (-300, 450, 4.5) to
//    (-301.5, 450, 3), length 1.5 pi, its box up to its crown.
//  - N = (0, 0.6, 0.8), a roof face at 36.87°: x = (-1, 0, 0), y = (0, -0.8, 0.6); the circle
//    about (5, 5, 5), r 1, reaches r sqrt(1 - n_i^2) along each axis: 1, 0.8, 0.6; a quarter
//    turn along (pi / 2) it is at c + y = (5, 4.2, 5.6).
//  - N = (0, 0, -1) in plan, x mirrored: the arc about (3, 4, 0), r 1, 315° .. 45° starts at
//    (3 - cos 315°, 4 + sin 315°) = (2.2929, 3.2929), ends at (2.2929, 4.7071) and passes
//    angle 0 at (2, 4): its box is (2, 3.2929) .. (2.2929, 4.7071), not out to x = 4.
TEST(KvDbEntities2, ArcsAndCirclesOutOfPlanAnswerInWorldPoints) {
    KvDbExtents ext;
    KvGePoint3d p;
    double param = 0.0, length = 0.0, end = 0.0;

    const KvDbArc side(KvGePoint3d(10, 20, 5), KvGeVector3d(1, 0, 0), 2.0, 0.0, kHalfTurn / 2);
    ASSERT_EQ(side.getStartPoint(p), Korv::eOk);
    expectPoint(p, 10, 22, 5, "side start");
    ASSERT_EQ(side.getEndPoint(p), Korv::eOk);
    expectPoint(p, 10, 20, 7, "side end");
    ASSERT_EQ(side.getPointAtDist(kHalfTurn / 2, p), Korv::eOk);
    expectPoint(p, 10, 20 + kRoot2, 5 + kRoot2, "side at 45 degrees");
    ASSERT_EQ(side.getParamAtPoint(KvGePoint3d(10, 20 + kRoot2, 5 + kRoot2), param, 1e-9), Korv::eOk);
    EXPECT_NEAR(param, kHalfTurn / 4, 1e-12);
    EXPECT_EQ(side.getParamAtPoint(KvGePoint3d(10 + kRoot2, 20 + kRoot2, 5), param, 1e-6), Korv::eBadInput)
        << "at the radius but off the arc's plane";
    ASSERT_EQ(side.getPointAtDist(kHalfTurn, p), Korv::eOk);
    expectPoint(p, 10, 20, 7, "side at its length");
    EXPECT_EQ(side.getPointAtDist(kHalfTurn + 0.01, p), Korv::eOutOfRange);
    ASSERT_EQ(kvdbGetGeomExtents(&side, ext), Korv::eOk);
    expectPoint(ext.minPoint(), 10, 20, 5, "side box min");
    expectPoint(ext.maxPoint(), 10, 22, 7, "side box max");

    const KvDbArc section(KvGePoint3d(-300, 450, 3), KvGeVector3d(0, -1, 0), 1.5, 0.0, kHalfTurn);
    ASSERT_EQ(section.getEndParam(end), Korv::eOk);
    ASSERT_EQ(section.getDistAtParam(end, length), Korv::eOk);
    EXPECT_NEAR(length, 1.5 * kHalfTurn, 1e-12);
    ASSERT_EQ(section.getPointAtDist(0.0, p), Korv::eOk);
    expectPoint(p, -298.5, 450, 3, "section start");
    ASSERT_EQ(section.getPointAtDist(length / 2, p), Korv::eOk);
    expectPoint(p, -300, 450, 4.5, "section crown");
    ASSERT_EQ(section.getPointAtDist(length, p), Korv::eOk);
    expectPoint(p, -301.5, 450, 3, "section end");
    ASSERT_EQ(kvdbGetGeomExtents(&section, ext), Korv::eOk);
    expectPoint(ext.minPoint(), -301.5, 450, 3, "section box min");
    expectPoint(ext.maxPoint(), -298.5, 450, 4.5, "section box max");

    const KvDbCircle roof(KvGePoint3d(5, 5, 5), KvGeVector3d(0, 0.6, 0.8), 1.0);
    ASSERT_EQ(roof.getPointAtDist(kHalfTurn / 2, p), Korv::eOk);
    expectPoint(p, 5, 4.2, 5.6, "roof circle a quarter along");
    ASSERT_EQ(roof.getParamAtPoint(KvGePoint3d(5, 4.2, 5.6), param, 1e-9), Korv::eOk);
    EXPECT_NEAR(param, kHalfTurn / 2, 1e-12);
    EXPECT_EQ(roof.getPointAtDist(2 * kHalfTurn + 0.01, p), Korv::eOutOfRange);
    ASSERT_EQ(kvdbGetGeomExtents(&roof, ext), Korv::eOk);
    expectPoint(ext.minPoint(), 4, 4.2, 4.4, "roof circle box min");
    expectPoint(ext.maxPoint(), 6, 5.8, 5.6, "roof circle box max");

    const double c45 = std::sqrt(0.5);
    const KvDbArc down(KvGePoint3d(3, 4, 0), KvGeVector3d(0, 0, -1), 1.0, 7 * kHalfTurn / 4, kHalfTurn / 4);
    ASSERT_EQ(down.getStartPoint(p), Korv::eOk);
    expectPoint(p, 3 - c45, 4 - c45, 0, "downward arc start");
    ASSERT_EQ(kvdbGetGeomExtents(&down, ext), Korv::eOk);
    expectPoint(ext.minPoint(), 2, 4 - c45, 0, "downward arc box min");
    expectPoint(ext.maxPoint(), 3 - c45, 4 + c45, 0, "downward arc box max");
    ASSERT_EQ(down.getPointAtDist(kHalfTurn / 4, p), Korv::eOk);
    expectPoint(p, 2, 4, 0, "downward arc at angle 0");
}

// An arc in an upright plane keeps its plane through a move, a turn and a mirror (before, the
// plan rule read its ends as plan points and laid it flat).
//  - moved by (100, -50, 3): ends (110, -28, 8) and (110, -30, 10), normal and angles kept;
//  - turned 90° about Z through the origin: centre (-20, 10, 5), ends (-22, 10, 5) and
//    (-20, 10, 7), normal (0, 1, 0), whose x axis is (-1, 0, 0) and y axis (0, 0, 1): angles
//    0 and 90° again;
//  - mirrored in x = 0: centre (-10, 20, 5), normal (-1, 0, 0) with x = (0, -1, 0),
//    y = (0, 0, 1); start and end swap so it still runs counter-clockwise: from (-10, 20, 7)
//    at 90° to (-10, 22, 5) at 180°, its middle the mirror image (-10, 20 + sqrt 2, 5 + sqrt 2).
TEST(KvDbEntities2, ArcsInUprightPlanesKeepTheirPlaneThroughMovesTurnsAndMirrors) {
    struct Case {
        const char* what;
        KvGeMatrix3d m;
        KvGePoint3d start, end, middle;
        KvGeVector3d normal;
    };
    const Case cases[] = {
        {"move", KvGeMatrix3d::translation(KvGeVector3d(100, -50, 3)), KvGePoint3d(110, -28, 8),
         KvGePoint3d(110, -30, 10), KvGePoint3d(110, -30 + kRoot2, 8 + kRoot2), KvGeVector3d(1, 0, 0)},
        {"turn", KvGeMatrix3d::rotation(kHalfTurn / 2, KvGeVector3d(0, 0, 1), KvGePoint3d(0, 0, 0)),
         KvGePoint3d(-22, 10, 5), KvGePoint3d(-20, 10, 7), KvGePoint3d(-20 - kRoot2, 10, 5 + kRoot2),
         KvGeVector3d(0, 1, 0)},
        {"mirror", KvGeMatrix3d::mirroring(KvGePlane(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0))),
         KvGePoint3d(-10, 20, 7), KvGePoint3d(-10, 22, 5), KvGePoint3d(-10, 20 + kRoot2, 5 + kRoot2),
         KvGeVector3d(-1, 0, 0)},
    };
    for (const Case& c : cases) {
        KvDbArc arc(KvGePoint3d(10, 20, 5), KvGeVector3d(1, 0, 0), 2.0, 0.0, kHalfTurn / 2);
        ASSERT_EQ(arc.transformBy(c.m), Korv::eOk) << c.what;
        KvGePoint3d p;
        ASSERT_EQ(arc.getStartPoint(p), Korv::eOk);
        expectPoint(p, c.start.x, c.start.y, c.start.z, c.what);
        ASSERT_EQ(arc.getEndPoint(p), Korv::eOk);
        expectPoint(p, c.end.x, c.end.y, c.end.z, c.what);
        ASSERT_EQ(arc.getPointAtDist(kHalfTurn / 2, p), Korv::eOk);
        expectPoint(p, c.middle.x, c.middle.y, c.middle.z, c.what);
        EXPECT_TRUE(arc.normal().isEqualTo(c.normal)) << c.what;
        EXPECT_NEAR(arc.radius(), 2.0, 1e-12) << c.what;
    }
}

// Lines and polylines give the point at a distance, bulged segments along their arc, in the
// polyline's plane.
//  - plan: (0, 0) - (4, 0), bulge 1 to (4, 4) (a half round about (4, 2) through (6, 2)),
//    then to (0, 4): length 4 + 2 pi + 4; 4 + pi along is (6, 2), 4 + 2 pi + 1 along (3, 4).
//  - normal (0, -1, 0), elevation 2: own (x, y) is world (x, -2, y); the same first segments with
//    bulge -1 turn clockwise through own (2, 2): world (2, -2, 2) at 4 + pi.
TEST(KvDbEntities2, LinesAndPolylinesGiveThePointAtADistance) {
    KvGePoint3d p;
    const KvDbLine line(KvGePoint3d(1, 2, 3), KvGePoint3d(4, 6, 3));
    ASSERT_EQ(line.getPointAtDist(2.5, p), Korv::eOk);
    expectPoint(p, 2.5, 4, 3, "line half way");
    ASSERT_EQ(line.getPointAtDist(5.0, p), Korv::eOk);
    expectPoint(p, 4, 6, 3, "line end");
    EXPECT_EQ(line.getPointAtDist(5.01, p), Korv::eOutOfRange);
    EXPECT_EQ(line.getPointAtDist(-0.01, p), Korv::eOutOfRange);

    KvDbPolyline plan;
    ASSERT_EQ(plan.addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(plan.addVertexAt(1, KvGePoint2d(4, 0), 1.0), Korv::eOk);
    ASSERT_EQ(plan.addVertexAt(2, KvGePoint2d(4, 4)), Korv::eOk);
    ASSERT_EQ(plan.addVertexAt(3, KvGePoint2d(0, 4)), Korv::eOk);
    ASSERT_EQ(plan.getPointAtDist(4 + kHalfTurn, p), Korv::eOk);
    expectPoint(p, 6, 2, 0, "plan polyline on its arc");
    ASSERT_EQ(plan.getPointAtDist(4 + 2 * kHalfTurn + 1, p), Korv::eOk);
    expectPoint(p, 3, 4, 0, "plan polyline on its last side");
    ASSERT_EQ(plan.getPointAtDist(8 + 2 * kHalfTurn, p), Korv::eOk);
    expectPoint(p, 0, 4, 0, "plan polyline end");
    EXPECT_EQ(plan.getPointAtDist(8 + 2 * kHalfTurn + 0.01, p), Korv::eOutOfRange);

    KvDbPolyline upright;
    ASSERT_EQ(upright.addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(upright.addVertexAt(1, KvGePoint2d(4, 0), -1.0), Korv::eOk);
    ASSERT_EQ(upright.addVertexAt(2, KvGePoint2d(4, 4)), Korv::eOk);
    ASSERT_EQ(upright.setNormal(KvGeVector3d(0, -1, 0)), Korv::eOk);
    upright.setElevation(2.0);
    ASSERT_EQ(upright.getPointAtDist(1.0, p), Korv::eOk);
    expectPoint(p, 1, -2, 0, "upright polyline on its first side");
    ASSERT_EQ(upright.getPointAtDist(4 + kHalfTurn, p), Korv::eOk);
    expectPoint(p, 2, -2, 2, "upright polyline on its clockwise arc");
}

TEST(KvDbEntities2, ShapesFramesAndRasterImagesSurviveTheFileAndBodiesGripAtTheirMiddle) {
    TempDir dir;
    {
        KvDbDatabase db;
        auto* shape = new KvDbShape(KvGePoint3d(1, 2, 3), 0.5, 0.25, 0.8);
        EXPECT_EQ(shape->setOblique(0.1), Korv::eOk);
        EXPECT_EQ(shape->setThickness(2), Korv::eOk);
        EXPECT_EQ(shape->setShapeNumber(132), Korv::eOk);
        EXPECT_EQ(shape->setNormal(KvGeVector3d(0, 0, 0)), Korv::eBadInput);
        addEntity(&db, shape);
        addEntity(&db, new KvDbFcf(L"%%v0.1", KvGePoint3d(4, 5, 6), KvGeVector3d(0, 0, 1), KvGeVector3d(0, 1, 0)));
        auto* image = new KvDbRasterImage;
        EXPECT_EQ(image->setOrientation(KvGePoint3d(1, 1, 0), KvGeVector3d(2, 0, 0), KvGeVector3d(4, 0, 0)),
                  Korv::eBadInput)
            << "parallel edges";
        EXPECT_EQ(image->setOrientation(KvGePoint3d(1, 1, 0), KvGeVector3d(2, 0, 0), KvGeVector3d(0, 4, 0)), Korv::eOk);
        KvArray<KvGePoint2d> clip;
        clip.append(KvGePoint2d(0, 0));
        clip.append(KvGePoint2d(0.5, 0));
        EXPECT_EQ(image->setClipBoundary(clip), Korv::eBadInput) << "two points";
        clip.append(KvGePoint2d(0.5, 0.5));
        EXPECT_EQ(image->setClipBoundary(clip), Korv::eOk);
        addEntity(&db, image);
        ASSERT_EQ(db.saveAs(dir.file("s.kvd").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("s.kvd").c_str()), Korv::eOk);
    KvDbObjectPointer<KvDbBlockTableRecord> ms(back.modelSpaceId(), KvDb::kForRead);
    const KvDbObjectIdArray ids = ms->entityIds();
    ASSERT_EQ(ids.length(), 3);
    KvDbObjectPointer<KvDbShape> shape(ids[0], KvDb::kForRead);
    ASSERT_TRUE(shape.object());
    EXPECT_TRUE(shape->position().isEqualTo(KvGePoint3d(1, 2, 3)));
    EXPECT_EQ(shape->size(), 0.5);
    EXPECT_EQ(shape->rotation(), 0.25);
    EXPECT_EQ(shape->widthFactor(), 0.8);
    EXPECT_EQ(shape->oblique(), 0.1);
    EXPECT_EQ(shape->thickness(), 2.0);
    EXPECT_EQ(shape->shapeNumber(), 132);
    KvDbObjectPointer<KvDbFcf> fcf(ids[1], KvDb::kForRead);
    ASSERT_TRUE(fcf.object());
    EXPECT_STREQ(fcf->text(), L"%%v0.1");
    EXPECT_TRUE(fcf->location().isEqualTo(KvGePoint3d(4, 5, 6)));
    EXPECT_TRUE(fcf->direction().isEqualTo(KvGeVector3d(0, 1, 0)));
    KvDbObjectPointer<KvDbRasterImage> image(ids[2], KvDb::kForRead);
    ASSERT_TRUE(image.object());
    KvArray<KvGePoint3d> vertices;
    ASSERT_EQ(image->getVertices(vertices), Korv::eOk);
    ASSERT_EQ(vertices.length(), 4) << "the clip polygon, closed";
    EXPECT_TRUE(vertices[1].isEqualTo(KvGePoint3d(2, 1, 0)));
    EXPECT_TRUE(vertices[2].isEqualTo(KvGePoint3d(2, 3, 0)));
    EXPECT_TRUE(vertices[3].isEqualTo(vertices[0]));

    KvDb3dSolid solid, none;
    ASSERT_EQ(solid.setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 4, 6))), Korv::eOk);
    KvArray<KvGePoint3d> grips;
    KvArray<int> modes, geomIds;
    ASSERT_EQ(solid.getGripPoints(grips, modes, geomIds), Korv::eOk);
    ASSERT_EQ(grips.length(), 1);
    EXPECT_TRUE(grips[0].isEqualTo(KvGePoint3d(1, 2, 3)));
    EXPECT_EQ(modes.length(), 1);
    EXPECT_EQ(geomIds.length(), 1);
    ASSERT_EQ(none.getGripPoints(grips, modes, geomIds), Korv::eOk);
    EXPECT_EQ(grips.length(), 1) << "an empty body adds no grip";
}
