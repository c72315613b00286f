// Further entity classes: heavy polylines with vertices, splines, solids and
// their sections, dimensions; file round trip and explode.
#include <cmath>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"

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
// distance along them; other curves do not answer the point (1), distances off the curve 7.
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

    const KvDbLine line(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    EXPECT_EQ(line.getPointAtDist(0.5, p), Korv::eNotImplemented);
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
