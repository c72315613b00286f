// Body chains, copies and face outlines.
#include <gtest/gtest.h>
#include <memory>
#include <utility>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

using Volumod::Body;
using Volumod::Face;
using Volumod::Point3d;
using Volumod::Vector3d;

namespace {

// The unit box with its lowest corner at (x, 0, 0).
Body unitBoxAt(double x) { return Body::box(Point3d(x, 0, 0), Vector3d(1, 1, 1)); }

// A heap chain of n unit boxes at x = 0, 2, 4 ...
Body* chain(int n) {
    Body* first = nullptr;
    for (int i = n - 1; i >= 0; --i) {
        Body* b = new Body(unitBoxAt(2.0 * i));
        b->setNext(first);
        first = b;
    }
    return first;
}

void ringPoints(const QelGeRing* r, KvArray<KvGePoint2d>& pts) {
    KvArray<double> bulges;
    r->getVertices(pts, bulges);
}

} // namespace

TEST(BodyUtilsChains, CountAddressCopyDelete) {
    Body* c = chain(3);
    EXPECT_EQ(QzDbBodyUtils::countBodies(*c), 3);
    EXPECT_EQ(QzDbBodyUtils::getBodyAt(c, 1), c);
    EXPECT_EQ(QzDbBodyUtils::getBodyAt(c, 3), c->next()->next());
    EXPECT_EQ(QzDbBodyUtils::getBodyAt(c, 4), nullptr);
    EXPECT_EQ(QzDbBodyUtils::getBodyAt(c, 0), nullptr);

    Body dest(unitBoxAt(10));
    dest.setNext(chain(2));
    EXPECT_EQ(QzDbBodyUtils::copyBody(*c, dest), 3);
    EXPECT_EQ(QzDbBodyUtils::countBodies(dest), 3);
    EXPECT_NEAR(dest.next()->next()->interval().lower().x, 4, 1e-12);
    EXPECT_NE(dest.next(), c->next());
    EXPECT_EQ(QzDbBodyUtils::deleteBodies(dest.next()), 2);
    dest.setNext(nullptr);

    Body two;
    EXPECT_EQ(QzDbBodyUtils::copyNumBodies(2, *c, two), 2);
    EXPECT_EQ(QzDbBodyUtils::countBodies(two), 2);
    QzDbBodyUtils::deleteBodies(two.next());
    two.setNext(nullptr);
    EXPECT_EQ(QzDbBodyUtils::copyNumBodies(0, *c, two), 0);
    EXPECT_FALSE(two.isNull());

    Body empty, target(unitBoxAt(0));
    EXPECT_EQ(QzDbBodyUtils::copyBody(empty, target), 0);
    EXPECT_TRUE(target.isNull());

    QzArray<Body*> list;
    list.Add(c);
    list.Add(chain(2));
    QzDbBodyUtils::cleanupComponents(list);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(QzDbBodyUtils::deleteBodies(nullptr), 0);
}

TEST(BodyUtilsChains, FaceOutlines) {
    // B..A, bridge B -> h1, hole h1..h4, bridge h1 -> B, in the z = 0 plane.
    Point3d buf[10] = {Point3d(4, 0, 0), Point3d(4, 4, 0), Point3d(0, 4, 0), Point3d(0, 0, 0), Point3d(4, 0, 0),
                       Point3d(3, 1, 0), Point3d(1, 1, 0), Point3d(1, 3, 0), Point3d(3, 3, 0), Point3d(3, 1, 0)};
    Body b;
    Face* f = new Face(buf, 10, 0, false, &b);
    QelGeProfile split;
    QzDbBodyUtils::bodyFaceToProfile(f, KvGePoint3d(0, 0, 0), split, true, false, nullptr);
    ASSERT_EQ(split.numRings(), 2);
    EXPECT_EQ(split.ringAt(0)->numSegments(), 4);
    EXPECT_EQ(split.ringAt(1)->numSegments(), 4);
    // The outer boundary counter-clockwise, the hole clockwise: the outline covers 16 - 4.
    EXPECT_NEAR(split.ringAt(0)->area(), 16, 1e-9);
    EXPECT_NEAR(split.ringAt(1)->area(), -4, 1e-9);
    EXPECT_NEAR(split.area(), 12, 1e-9);
    // Seen from the other side (the reversed normal mirrors the outline) the roles stay.
    KvGeVector3d down(0, 0, -1);
    QelGeProfile mirrored;
    QzDbBodyUtils::bodyFaceToProfile(f, KvGePoint3d(2, 2, 0), mirrored, true, false, &down);
    ASSERT_EQ(mirrored.numRings(), 2);
    EXPECT_NEAR(mirrored.ringAt(0)->area(), 16, 1e-9);
    EXPECT_NEAR(mirrored.ringAt(1)->area(), -4, 1e-9);
    // A square lying in the hole does not overlap the face's outline; one over the rim does
    // only where it covers the face.
    for (auto [x0, expected] : {std::pair<double, double>{1.5, 0.0}, {0.5, 0.5}}) {
        Point3d sq[4] = {Point3d(x0, 1.5, 0), Point3d(x0 + 1, 1.5, 0), Point3d(x0 + 1, 2.5, 0), Point3d(x0, 2.5, 0)};
        Body other;
        QelGeProfile square;
        QzDbBodyUtils::bodyFaceToProfile(new Face(sq, 4, 0, false, &other), KvGePoint3d(0, 0, 0), square, true, false,
                                         nullptr);
        std::unique_ptr<QelGeProfile> overlap(split.intersect(square));
        EXPECT_NEAR(overlap ? overlap->area() : 0.0, expected, 1e-9) << x0;
    }

    QelGeProfile whole;
    QzDbBodyUtils::bodyFaceToProfile(f, KvGePoint3d(0, 0, 0), whole, false, false, nullptr);
    ASSERT_EQ(whole.numRings(), 1);
    EXPECT_EQ(whole.ringAt(0)->numSegments(), 10);

    // A face at height 3 with the origin off its plane: world x and y.
    Body cube = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 3));
    Face* top = nullptr;
    for (Face* g = cube.faceList(); g; g = g->next())
        if (g->plane().normal().z > 0.5) top = g;
    QelGeProfile world;
    QzDbBodyUtils::bodyFaceToProfile(top, KvGePoint3d(0, 0, 0), world, true, true, nullptr);
    ASSERT_EQ(world.numRings(), 1);
    KvArray<KvGePoint2d> pts;
    ringPoints(world.ringAt(0), pts);
    for (int i = 0; i < pts.length(); ++i) {
        EXPECT_TRUE(std::fabs(pts[i].x) < 1e-12 || std::fabs(pts[i].x - 2) < 1e-12);
        EXPECT_TRUE(std::fabs(pts[i].y) < 1e-12 || std::fabs(pts[i].y - 2) < 1e-12);
    }

    // Without holes, in the face's own frame: also for a vertical face.
    for (Face* g = cube.faceList(); g; g = g->next()) {
        QelGeProfile own;
        QzDbBodyUtils::bodyFaceWithoutHolesToProfile(g, own);
        ASSERT_EQ(own.numRings(), 1);
        EXPECT_NEAR(std::fabs(own.ringAt(0)->area()), g->area(), 1e-9);
    }
    QelGeProfile none;
    QzDbBodyUtils::bodyFaceToProfile(nullptr, KvGePoint3d(), none, true, true, nullptr);
    QzDbBodyUtils::bodyFaceWithoutHolesToProfile(nullptr, none);
    EXPECT_EQ(none.numRings(), 0);
}
