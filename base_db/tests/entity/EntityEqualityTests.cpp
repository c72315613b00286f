// Equality of 2D and 3D polylines, splines and multilines, and the vertex
// data of heavy polylines.
#include <gtest/gtest.h>

#include <memory>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "kvdb/kvdb.h"

namespace {
KvArray<KvGePoint3d> pts(std::initializer_list<KvGePoint3d> l) {
    KvArray<KvGePoint3d> a;
    for (const KvGePoint3d& p : l) a.append(p);
    return a;
}
KvDbObjectId add(KvDbDatabase& db, KvDbEntity* e) {
    KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForWrite);
    KvDbObjectId id;
    EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
    e->close();
    return id;
}
} // namespace

TEST(EntityEquality, TwoDPolylinesWalkTheirVertices) {
    KvDbDatabase db;
    auto square = pts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    KvDbObjectId a = add(db, new KvDb2dPolyline(KvDb::k2dSimplePoly, square, 0, false));
    KvDbObjectId b = add(db, new KvDb2dPolyline(KvDb::k2dSimplePoly, square, 0, true)); // closed: not compared
    auto moved = square;
    moved[2].x += 8e-6;
    KvDbObjectId near = add(db, new KvDb2dPolyline(KvDb::k2dSimplePoly, moved, 0, false));
    moved[2].x += 2e-5;
    KvDbObjectId far = add(db, new KvDb2dPolyline(KvDb::k2dSimplePoly, moved, 0, false));
    KvDbObjectId shorter = add(db, new KvDb2dPolyline(KvDb::k2dSimplePoly, pts({{0, 0, 0}, {1, 0, 0}}), 0, false));
    KvDbObjectId higher = add(db, new KvDb2dPolyline(KvDb::k2dSimplePoly, square, 1.0, false));

    KvDbObjectPointer<KvDb2dPolyline> pa(a, KvDb::kForRead);
    struct {
        KvDbObjectId other;
        bool equal;
    } cases[] = {{b, true}, {near, true}, {far, false}, {shorter, false}, {higher, false}};
    for (auto& c : cases) {
        KvDbObjectPointer<KvDb2dPolyline> pb(c.other, KvDb::kForRead);
        EXPECT_EQ(QzDbGeometryUtils::equal2dPolylines(*pa, *pb), c.equal);
        EXPECT_EQ(QzDbGeometryUtils::equalCurves(*pa, *pb), c.equal);
    }
    // Vertices are closed again after the walk.
    KvDbObjectPointer<KvDb2dPolyline> pb(b, KvDb::kForRead);
    std::unique_ptr<KvDbObjectIterator> it(pb->vertexIterator());
    KvDbObjectPointer<KvDb2dVertex> v(it->objectId(), KvDb::kForWrite);
    EXPECT_EQ(v.openStatus(), Korv::eOk);
}

TEST(EntityEquality, ThreeDPolylinesSplinesAndMultilines) {
    KvDbDatabase db;
    auto p = pts({{0, 0, 0}, {1, 0, 1}, {1, 1, 2}});
    KvDbObjectId a = add(db, new KvDb3dPolyline(KvDb::k3dSimplePoly, p));
    KvDbObjectId b = add(db, new KvDb3dPolyline(KvDb::k3dSimplePoly, p, true));
    KvDbObjectId c = add(db, new KvDb3dPolyline(KvDb::k3dQuadSplinePoly, p));
    KvDbObjectPointer<KvDb3dPolyline> pa(a, KvDb::kForRead), pb(b, KvDb::kForRead), pc(c, KvDb::kForRead);
    EXPECT_TRUE(QzDbGeometryUtils::equal3dPolylines(*pa, *pb));
    EXPECT_FALSE(QzDbGeometryUtils::equal3dPolylines(*pa, *pc));

    KvDbSpline null1, null2;
    EXPECT_TRUE(QzDbGeometryUtils::equalSplines(null1, null2));
    KvDbSpline s2(p, 2), s3(p, 3), s3b(p, 3);
    EXPECT_FALSE(QzDbGeometryUtils::equalSplines(s2, s3));
    EXPECT_TRUE(QzDbGeometryUtils::equalSplines(s3, s3b));
    EXPECT_FALSE(QzDbGeometryUtils::equalSplines(s3, null1));
    KvArray<double> knots, weights;
    for (double k : {0., 0., 0., 1., 1., 1.}) knots.append(k);
    for (double w : {1., 2., 1.}) weights.append(w);
    KvDbSpline n1(2, true, false, false, p, knots, weights), n2(2, true, false, false, p, knots, weights);
    EXPECT_TRUE(QzDbGeometryUtils::equalSplines(n1, n2));
    weights[1] = 3;
    KvDbSpline n3(2, true, false, false, p, knots, weights);
    EXPECT_FALSE(QzDbGeometryUtils::equalSplines(n1, n3));

    KvDbMline m1, m2;
    for (KvDbMline* m : {&m1, &m2}) {
        EXPECT_EQ(m->appendSeg({0, 0, 0}), Korv::eOk);
        EXPECT_EQ(m->appendSeg({5, 0, 0}), Korv::eOk);
    }
    EXPECT_TRUE(QzDbGeometryUtils::equalMlines(m1, m2));
    EXPECT_EQ(m2.setStyle(db.layerTableId()), Korv::eOk);
    EXPECT_FALSE(QzDbGeometryUtils::equalMlines(m1, m2)) << "different styles";
}

TEST(EntityEquality, VertexDataOfHeavyPolylines) {
    KvDbDatabase db;
    KvDbObjectId a =
        add(db, new KvDb2dPolyline(KvDb::k2dSimplePoly, pts({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}), 3.0, true));
    KvDbObjectId planar =
        add(db, new KvDb3dPolyline(KvDb::k3dSimplePoly, pts({{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}})));
    KvDbObjectId skew =
        add(db, new KvDb3dPolyline(KvDb::k3dSimplePoly, pts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}})));
    KvDbObjectId line = add(db, new KvDb3dPolyline(KvDb::k3dSimplePoly, pts({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}})));
    struct {
        KvDbObjectId id;
        int count;
    } cases[] = {{a, 3}, {planar, 4}, {skew, 0}, {line, 0}};
    for (auto& c : cases) {
        KvDbObjectPointer<KvDbEntity> e(c.id, KvDb::kForRead);
        KvArray<KvGePoint3d> out;
        QzDbGeometryUtils::plineToVertexData(e.object(), out);
        EXPECT_EQ(out.length(), c.count);
        if (c.id == a) {
            EXPECT_TRUE(out[2].isEqualTo(KvGePoint3d(2, 2, 3)));
        }
    }
}
