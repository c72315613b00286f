// Curves that store a sense of turning (bulged polylines, arcs, ellipse arcs) put through a
// mirror: they land where the mirror puts their points, keep their normal up and turn their
// sense instead.
#include <cmath>
#include <memory>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"

namespace {

// The middle of an arc in plan: half its counter-clockwise sweep from the start.
KvGePoint3d arcMiddle(const KvDbArc& arc) {
    double sweep = arc.endAngle() - arc.startAngle();
    while (sweep <= 0) sweep += 2 * M_PI;
    const double a = arc.startAngle() + sweep / 2;
    return arc.center() + KvGeVector3d(arc.radius() * std::cos(a), arc.radius() * std::sin(a), 0);
}

// The one arc a polyline explodes into, with its middle.
KvGePoint3d explodedArcMiddle(const KvDbCurve& curve) {
    KvArray<void*> parts;
    EXPECT_EQ(curve.explode(parts), Korv::eOk);
    KvGePoint3d middle(1e9, 1e9, 1e9);
    int arcs = 0;
    for (void* p : parts) {
        if (auto* arc = KvDbArc::cast(static_cast<KvDbEntity*>(p))) {
            middle = arcMiddle(*arc);
            ++arcs;
        }
        delete static_cast<KvDbEntity*>(p);
    }
    EXPECT_EQ(arcs, 1);
    return middle;
}

// The closed outline (2, 1) (6, 1) (6, 4) (2, 4), its first side a half circle of bulge 1.
const double kOutline[4][3] = {{2, 1, 1}, {6, 1, 0}, {6, 4, 0}, {2, 4, 0}};

// That outline as a lightweight polyline; `side` -1 holds it seen from below (normal -Z, x and the
// bulges mirrored in the polyline's own axes).
void fillOutline(KvDbPolyline& pl, double side = 1) {
    if (side < 0) {
        ASSERT_EQ(pl.setNormal(KvGeVector3d(0, 0, -1)), Korv::eOk);
    }
    for (const auto& c : kOutline)
        ASSERT_EQ(pl.addVertexAt(pl.numVerts(), KvGePoint2d(side * c[0], c[1]), side * c[2]), Korv::eOk);
    pl.setClosed(true);
}

// The outline as a 2D polyline (vertices objects of their own) at elevation z.
std::unique_ptr<KvDb2dPolyline> heavyOutline(double z) {
    KvArray<KvGePoint3d> points;
    KvArray<double> bulges;
    for (const auto& c : kOutline) {
        points.append(KvGePoint3d(c[0], c[1], z));
        bulges.append(c[2]);
    }
    return std::make_unique<KvDb2dPolyline>(KvDb::k2dSimplePoly, points, z, true, 0, 0, &bulges);
}

void expectNear(const KvGePoint3d& got, double x, double y, double z, const char* what) {
    EXPECT_NEAR(got.x, x, 1e-6) << what;
    EXPECT_NEAR(got.y, y, 1e-6) << what;
    EXPECT_NEAR(got.z, z, 1e-6) << what;
}

} // namespace

// The curves, before the mirror:
// - a closed polyline (2, 1) (6, 1) (6, 4) (2, 4), its first side a half circle of bulge 1
//   about (4, 1), r 2: counter-clockwise from (2, 1) it runs below the side, its middle at
//   (4, -1), the area 3 x 4 + pi 2² / 2 = 12 + 2 pi = 18.283185. The same outline as a 2D
//   polyline (vertices objects of their own) at elevation 1.5;
// - an arc about (3, 5), r 2, from 0 to 90 degrees: from (5, 5) to (3, 7), its middle at 45
//   degrees (3 + √2, 5 + √2), the area between it and its chord pi - 2 = 1.141593;
// - an ellipse arc about (5, 2), major axis (2, 0), ratio 0.5, from parameter 0 to pi / 2: from
//   (7, 2) to (5, 3), its middle at pi / 4 (5 + √2, 2 + √2 / 2), the area between it and its
//   chord pi 2 1 / 4 - 2 1 / 2 = pi / 2 - 1 = 0.570796.
// A mirror in the line through P at angle t sends p to P + R (p - P), R = [cos 2t, sin 2t;
// sin 2t, -cos 2t]. Through the origin at 30 degrees, R = [1/2, √3/2; √3/2, -1/2]: the polyline's
// middle (4, -1) goes to (2 - √3/2, 2√3 + 1/2) = (1.133975, 3.964102). Through (10, 4) at 30
// degrees: (4, -1) - P = (-6, -5) goes to (-3 - 2.5√3, 2.5 - 3√3), so (2.669873, 1.303848).
// The arcs' middles go where their middles' images are (the images of the old arcs), the arc's
// start is the image of its old end (7.562178, -0.901924 through the origin at 30 degrees), and
// every area stays. Unflipped bulges would put the half circle inside the outline: the area
// 12 - 2 pi = 5.716815 and its middle at the image of (4, 3).
TEST(KvDbMirror, MirroredCurvesKeepTheirArcsOnTheMirroredSide) {
    struct Row {
        const char* name;
        KvGePoint3d through;
        double degrees;
        KvGePoint2d polyline, arc, ellipse, arcStart;
    };
    const Row rows[] = {
        {"y = 0", {0, 0, 0}, 0, {4, 1}, {4.414214, -6.414214}, {6.414214, -2.707107}, {3, -7}},
        {"origin, 30°",
         {0, 0, 0},
         30,
         {1.133975, 3.964102},
         {7.761979, 0.615714},
         {5.551530, 4.201318},
         {7.562178, -0.901924}},
        {"x = 0", {0, 0, 0}, 90, {-4, -1}, {-4.414214, 6.414214}, {-6.414214, 2.707107}, {-3, 7}},
        {"y = 4", {10, 4, 0}, 0, {4, 9}, {4.414214, 1.585786}, {6.414214, 5.292893}, {3, 1}},
        {"(10, 4), 30°",
         {10, 4, 0},
         30,
         {2.669873, 1.303848},
         {9.297877, -2.044540},
         {7.087428, 1.541064},
         {9.098076, -3.562178}},
        {"x = 10", {10, 4, 0}, 90, {16, -1}, {15.585786, 6.414214}, {13.585786, 2.707107}, {17, 7}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double t = row.degrees * M_PI / 180.0;
        // The mirror plane stands upright on the line: its normal lies in plan across the line.
        const KvGeMatrix3d m =
            KvGeMatrix3d::mirroring(KvGePlane(row.through, KvGeVector3d(-std::sin(t), std::cos(t), 0)));

        KvDbPolyline pl;
        fillOutline(pl);
        ASSERT_EQ(pl.transformBy(m), Korv::eOk);
        double bulge = 0, area = 0;
        ASSERT_EQ(pl.getBulgeAt(0, bulge), Korv::eOk);
        EXPECT_EQ(bulge, -1.0);
        ASSERT_EQ(pl.getArea(area), Korv::eOk);
        EXPECT_NEAR(area, 12 + 2 * M_PI, 1e-9);
        EXPECT_EQ(pl.normal().z, 1.0);
        expectNear(explodedArcMiddle(pl), row.polyline.x, row.polyline.y, 0, "polyline");

        const std::unique_ptr<KvDb2dPolyline> heavy = heavyOutline(1.5);
        ASSERT_EQ(heavy->transformBy(m), Korv::eOk);
        expectNear(explodedArcMiddle(*heavy), row.polyline.x, row.polyline.y, 1.5, "2D polyline");

        KvDbArc arc(KvGePoint3d(3, 5, 0), 2, 0, M_PI / 2);
        ASSERT_EQ(arc.transformBy(m), Korv::eOk);
        expectNear(arcMiddle(arc), row.arc.x, row.arc.y, 0, "arc");
        KvGePoint3d start;
        ASSERT_EQ(arc.getStartPoint(start), Korv::eOk);
        expectNear(start, row.arcStart.x, row.arcStart.y, 0, "arc start");
        ASSERT_EQ(arc.getArea(area), Korv::eOk);
        EXPECT_NEAR(area, M_PI - 2, 1e-9);

        KvDbEllipse ellipse(KvGePoint3d(5, 2, 0), KvGeVector3d::kZAxis, KvGeVector3d(2, 0, 0), 0.5, 0, M_PI / 2);
        ASSERT_EQ(ellipse.transformBy(m), Korv::eOk);
        EXPECT_NEAR(ellipse.normal().z, 1.0, 1e-12) << "the normal stays up";
        EXPECT_NEAR(ellipse.endAngle() - ellipse.startAngle(), M_PI / 2, 1e-12);
        expectNear(ellipse.pointAt((ellipse.startAngle() + ellipse.endAngle()) / 2), row.ellipse.x, row.ellipse.y, 0,
                   "ellipse");
        ASSERT_EQ(ellipse.getArea(area), Korv::eOk);
        EXPECT_NEAR(area, M_PI / 2 - 1, 1e-6);
    }
}

// What is no mirror keeps every sense, and the polylines' planes move with the matrix: moved by
// (-3, 2, 2), the half circle's middle (4, -1) goes to (1, 1), the 2D polyline's plane from 1.5
// to 3.5. A polyline whose normal points down holds world (x, y, z) as (-x, y, -z) in its own
// axes: the outline above is (-2, 1) (-6, 1) (-6, 4) (-2, 4) there, its first side of bulge -1.
// It moves in the world: its first corner (2, 1, 0) to (-1, 3, 2), its area stays 12 + 2 pi.
TEST(KvDbMirror, AMoveKeepsTheSenseAndCarriesThePlanes) {
    const KvGeMatrix3d m = KvGeMatrix3d::translation(KvGeVector3d(-3, 2, 2));
    const std::unique_ptr<KvDb2dPolyline> heavy = heavyOutline(1.5);
    ASSERT_EQ(heavy->transformBy(m), Korv::eOk);
    EXPECT_EQ(heavy->elevation(), 3.5);
    expectNear(explodedArcMiddle(*heavy), 1, 1, 3.5, "2D polyline");

    // Seen from below: world (x, y, z) is (-x, y, -z) in the polyline's own axes.
    KvDbPolyline down;
    fillOutline(down, -1);
    ASSERT_EQ(down.transformBy(m), Korv::eOk);
    KvGePoint3d first;
    ASSERT_EQ(down.getPointAt(0, first), Korv::eOk);
    expectNear(first, -1, 3, 2, "first corner (2, 1, 0) moved");
    double area = 0;
    ASSERT_EQ(down.getArea(area), Korv::eOk);
    EXPECT_NEAR(area, 12 + 2 * M_PI, 1e-9);
}

// A reference turns its block over under a mirror: its X factor changes sign and its rotation
// points back along the mirrored X axis. The block holds the bulged outline above; the reference
// at (3, -2) turned 90 degrees puts the half circle's middle (4, -1) at (3, -2) + (1, 4) = (4, 2),
// its X axis along (0, 1). Mirrored in y = 0: the middle (4, -2), the X axis to (0, -1), so the
// rotation -90 + 180 = 90 degrees and X factor -1. Mirrored in the line through (10, 4) at 30
// degrees: (4, 2) - P = (-6, -2) goes to (-3 - √3, 1 - 3√3), the middle (5.267949, -0.196152); the
// X axis to R (0, 1) = (√3/2, -1/2) at -30 degrees, so the rotation 150 degrees. The exploded
// outline keeps its area 12 + 2 pi.
TEST(KvDbMirror, AMirroredReferenceExplodesIntoTheMirroredBlock) {
    struct Row {
        const char* name;
        KvGePoint3d through;
        double degrees, rotation;
        KvGePoint2d middle;
    };
    const Row rows[] = {
        {"y = 0", {0, 0, 0}, 0, 90, {4, -2}},
        {"(10, 4), 30°", {10, 4, 0}, 30, 150, {5.267949, -0.196152}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KvDbDatabase db;
        KvDbObjectId block;
        {
            KvDbObjectPointer<KvDbBlockTable> bt(db.blockTableId(), KvDb::kForWrite);
            auto* b = new KvDbBlockTableRecord();
            ASSERT_EQ(b->setName(L"ZEICHEN"), Korv::eOk);
            ASSERT_EQ(bt->add(block, b), Korv::eOk);
            b->close();
        }
        auto* outline = new KvDbPolyline;
        fillOutline(*outline);
        addEntity(&db, outline, block);
        KvDbBlockReference reference(KvGePoint3d(3, -2, 0), block);
        ASSERT_EQ(reference.setRotation(M_PI / 2), Korv::eOk);

        const double t = row.degrees * M_PI / 180.0;
        ASSERT_EQ(reference.transformBy(
                      KvGeMatrix3d::mirroring(KvGePlane(row.through, KvGeVector3d(-std::sin(t), std::cos(t), 0)))),
                  Korv::eOk);
        EXPECT_NEAR(reference.rotation(), row.rotation * M_PI / 180.0, 1e-12);
        EXPECT_EQ(reference.scaleFactors().sx, -1.0);
        EXPECT_EQ(reference.scaleFactors().sy, 1.0);

        KvArray<void*> parts;
        ASSERT_EQ(reference.explode(parts), Korv::eOk);
        ASSERT_EQ(parts.length(), 1);
        auto* piece = KvDbPolyline::cast(static_cast<KvDbEntity*>(parts[0]));
        ASSERT_NE(piece, nullptr);
        double area = 0;
        ASSERT_EQ(piece->getArea(area), Korv::eOk);
        EXPECT_NEAR(area, 12 + 2 * M_PI, 1e-9);
        expectNear(explodedArcMiddle(*piece), row.middle.x, row.middle.y, 0, "exploded outline");
        delete piece;
    }
}
