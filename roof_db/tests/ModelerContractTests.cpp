// What the dormer and composite-roof geometry relies on of the solid modeler, checked against
// the modeler the module is built with: bodies as values, sections removing the side the normal
// points to (and keeping the body when they fail), booleans, primitives, topology in order,
// measures and tolerances.
#include <gtest/gtest.h>

#include <cmath>

#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {
using Volumod::Body;
using Volumod::Plane;
using Volumod::Point3d;
using Volumod::Vector3d;

Body unitCube() { return Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)); }
} // namespace

TEST(ModelerContract, BodiesAreValuesThatCopyAndEmpty) {
    Body empty;
    EXPECT_TRUE(empty.isNull());
    Body a = unitCube();
    Body b = a.copy();
    b.section(Plane(Point3d(0, 0, 0.5), Vector3d(0, 0, 1)));
    EXPECT_NEAR(a.volume(), 1.0, 1e-12);
    EXPECT_NEAR(b.volume(), 0.5, 1e-12);
    Body c;
    c = a;
    c.init(true);
    EXPECT_TRUE(c.isNull());
    EXPECT_TRUE(a.isValid(-1));
}

TEST(ModelerContract, SectionsRemoveTheSideTheNormalPointsTo) {
    Body a = unitCube();
    const Plane up(Point3d(0, 0, 0.25), Vector3d(0, 0, 1));
    EXPECT_TRUE(a.planeIntersectsBody(up));
    a.section(up, Volumod::keepInputBodiesWhenBooleanOperationsFail());
    EXPECT_NEAR(a.volume(), 0.25, 1e-12);
    EXPECT_NEAR(a.interval().upper().z, 0.25, 1e-12);
    // A plane that misses: the body stays whole on the kept side, goes on the other.
    Body whole = unitCube();
    const Plane above(Point3d(0, 0, 2), Vector3d(0, 0, 1));
    EXPECT_FALSE(whole.planeIntersectsBody(above));
    whole.section(above);
    EXPECT_NEAR(whole.volume(), 1.0, 1e-12);
    whole.section(Plane(Point3d(0, 0, 2), Vector3d(0, 0, -1)));
    EXPECT_TRUE(whole.isNull());
    // A refused cut throws and, with the keep-input switch, leaves the body as it was.
    Body kept = unitCube();
    Volumod::testing::failNextSections(1);
    EXPECT_THROW(
        kept.section(Plane(Point3d(0, 0, 0.5), Vector3d(0, 0, 1)), Volumod::keepInputBodiesWhenBooleanOperationsFail()),
        Volumod::ErrorCode);
    EXPECT_NEAR(kept.volume(), 1.0, 1e-12);
}

TEST(ModelerContract, BooleansAndPrimitives) {
    Body a = unitCube();
    Body b = Body::box(Point3d(0.5, 0, 0), Vector3d(1, 1, 1));
    EXPECT_NEAR(a.boolOper(b, Volumod::kBoolOperUnite).volume(), 1.5, 1e-9);
    EXPECT_NEAR((a + b).volume(), 1.5, 1e-9);
    Body c = a.copy();
    c -= b;
    EXPECT_NEAR(c.volume(), 0.5, 1e-9);
    Body d = a.copy();
    d += b;
    EXPECT_NEAR(d.volume(), 1.5, 1e-9);
    // A refused boolean throws; callers catch it.
    Volumod::testing::failNextBooleans(1);
    EXPECT_THROW((void)a.boolOper(b, Volumod::kBoolOperUnite), Volumod::ErrorCode);
    // A cylinder of n planar sides and two caps.
    const Body cyl = Body::cylinder(Volumod::Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 2)), 1.0, 12);
    EXPECT_EQ(cyl.faceCount(), 14);
    EXPECT_NEAR(cyl.volume(), 2 * 0.5 * 12 * std::sin(2 * Volumod::kPi / 12), 1e-9);
}

TEST(ModelerContract, TopologyMeasuresAndTolerances) {
    const Body a = unitCube();
    int faces = 0;
    for (const Volumod::Face* f = a.faceList(); f != nullptr; f = f->next()) {
        ++faces;
        // The loop closes; the plane's normal points out of the body.
        const Volumod::Edge* e = f->edgeLoop();
        int edges = 0;
        do {
            ++edges;
            e = e->next();
        } while (e != f->edgeLoop() && edges < 100);
        EXPECT_EQ(edges, f->edgeCount());
        EXPECT_NEAR(f->area(), 1.0, 1e-12);
        const Point3d inside(0.5, 0.5, 0.5);
        EXPECT_LT(f->plane().dist(inside), 0.0);
        double area = 0;
        Point3d centroid;
        f->massProperties(area, centroid);
        EXPECT_NEAR(f->plane().dist(centroid), 0.0, 1e-12);
    }
    EXPECT_EQ(faces, 6);
    EXPECT_EQ(a.contains(Point3d(0.5, 0.5, 0.5)), Volumod::kPointInside);
    EXPECT_EQ(a.contains(Point3d(2, 2, 2)), Volumod::kPointOutside);
    Volumod::Interval3d box = a.interval(10 * Volumod::gEpsAbs);
    EXPECT_NEAR(box.mid().x, 0.5, 1e-9);
    box.enlarge(10000);
    EXPECT_NEAR(box.lower().x, -10000, 1e-3);
    EXPECT_NEAR(Vector3d(0, 0, 1).angle(Vector3d(0, 0, -1)), Volumod::kPi, 1e-12);
    EXPECT_NEAR(Plane(Point3d(0, 0, 1), Vector3d(0, 0, 1)).project(Point3d(3, 4, 7)).z, 1.0, 1e-12);
    EXPECT_NEAR(Volumod::gEpsNorSqrd, Volumod::gEpsNor * Volumod::gEpsNor, 1e-30);
}
