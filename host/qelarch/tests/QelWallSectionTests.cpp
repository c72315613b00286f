// Plan sections of walls: square ends, L joins mitred, T joins stopping at the face,
// and the touching-walls query. Expected outlines are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelWallSection.h"
#include "qelprofile/QelGeRing.h"

#include "QelArchTestSupport.h"

namespace {

using qelarchtest::addWall;

// The section's single ring in wall coordinates, with its extents.
struct Outline {
    double area = 0;
    KvGePoint2d lo, hi;
};

Outline outlineOf(KvDbObjectId id) {
    Outline o;
    QelDbWall* w = nullptr;
    EXPECT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    QelWallSection section;
    EXPECT_EQ(qelWallPlanSection(w, section), Korv::eOk);
    w->close();
    EXPECT_EQ(section.components.size(), 1u);
    if (section.components.empty()) return o;
    const QelGeProfile& p = section.components[0].profile;
    o.area = p.ringAt(0)->area();
    p.getExtents(o.lo, o.hi);
    return o;
}

} // namespace

TEST(QelWallSection, JoinsWithoutOverlapOrGap) {
    KvDbDatabase db(true, true);
    const KvDbObjectId a = addWall(db, 0, 0, 4, 0, 0.2);
    Outline alone = outlineOf(a);
    EXPECT_NEAR(alone.area, 0.8, 1e-12);
    EXPECT_NEAR(alone.lo.x, 0, 1e-12);
    EXPECT_NEAR(alone.lo.y, -0.1, 1e-12);
    // L: a wall up from A's start mitres both on the corner's diagonal.
    const KvDbObjectId b = addWall(db, 0, 0, 0, 3, 0.2);
    Outline la = outlineOf(a), lb = outlineOf(b);
    EXPECT_NEAR(la.lo.x, -0.1, 1e-12) << "outer corner";
    EXPECT_NEAR(la.area, (4.1 + 3.9) / 2 * 0.2, 1e-12);
    EXPECT_NEAR(lb.area, (3.1 + 2.9) / 2 * 0.2, 1e-12);
    // T: a wall standing on A's middle stops at A's face (y = 0.1).
    const KvDbObjectId c = addWall(db, 2, 0, 2, 3, 0.2);
    Outline tc = outlineOf(c);
    EXPECT_NEAR(tc.lo.x, 0.1, 1e-12);
    EXPECT_NEAR(tc.area, 2.9 * 0.2, 1e-12);
    EXPECT_NEAR(outlineOf(a).area, la.area, 1e-12) << "the through wall keeps its outline";
    KvDbObjectIdArray touching;
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, a, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(qelWallConnections(w, touching), Korv::eOk);
    w->close();
    EXPECT_EQ(touching.length(), 2);
    QelWallSection none;
    EXPECT_EQ(qelWallPlanSection(nullptr, none), Korv::eBadInput);
}

// Two curved walls on one circle (centre-line radius 5 about the origin, 0.3 thick) overlapping
// from 50 to 110 degrees: the first from 0 to 110, the second from 50 to 180. Each end lying in the
// other wall runs along its baseline, into neither face, and stays radial, as walls in line keep
// square ends: each section is its whole band, (5.15^2 - 4.85^2) / 2 x the angle = 1.5 x 110 and
// 130 degrees = 2.879793 and 3.403392 (before, both ends were cut on a face of the other and no
// section was made).
TEST(QelWallSection, CurvedWallsOverlappingOnOneCircleKeepTheirRadialEnds) {
    KvDbDatabase db(true, true);
    const auto curved = [&](double from, double to) {
        const double a = from * M_PI / 180, b = to * M_PI / 180;
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(5 * std::cos(a), 5 * std::sin(a), 0),
                         KvGePoint3d(5 * std::cos(b), 5 * std::sin(b), 0), 0.3, 2.5, std::tan((b - a) / 4)),
                  Korv::eOk);
        return qelarchtest::append(db, w);
    };
    const KvDbObjectId first = curved(0, 110), second = curved(50, 180);
    EXPECT_NEAR(std::fabs(outlineOf(first).area), 1.5 * 110 * M_PI / 180, 1e-9);
    EXPECT_NEAR(std::fabs(outlineOf(second).area), 1.5 * 130 * M_PI / 180, 1e-9);
}

namespace {
KvDbObjectIdArray connectionsOf(KvDbObjectId id) {
    KvDbObjectIdArray touching;
    QelDbWall* w = nullptr;
    EXPECT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(qelWallConnections(w, touching), Korv::eOk);
    w->close();
    return touching;
}
void moveWall(KvDbObjectId id, double x0, double y0, double x1, double y1) {
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(w->set(KvGePoint3d(x0, y0, 0), KvGePoint3d(x1, y1, 0), 0.2, 2.5), Korv::eOk);
    w->close();
}
void eraseWall(KvDbObjectId id, bool erasing) {
    KvDbObject* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite, true), Korv::eOk);
    EXPECT_EQ(o->erase(erasing), Korv::eOk);
    o->close();
}
} // namespace

// The walls' plan index follows the drawing: connections after walls are appended, moved
// away and back, erased and restored come in block order, as a walk of the block gives them.
TEST(QelWallSection, ConnectionsFollowMovedErasedAndRestoredWallsInBlockOrder) {
    KvDbDatabase db(true, true);
    const KvDbObjectId far = addWall(db, 100, 100, 104, 100, 0.2);
    const KvDbObjectId a = addWall(db, 0, 0, 4, 0, 0.2);
    EXPECT_EQ(connectionsOf(a).length(), 0);
    const KvDbObjectId d = addWall(db, 4, 0, 4, 3, 0.2); // appended after the index was made
    const KvDbObjectId c = addWall(db, 0, 0, 0, 3, 0.2);
    KvDbObjectIdArray got = connectionsOf(a);
    ASSERT_EQ(got.length(), 2);
    EXPECT_EQ(got[0], d);
    EXPECT_EQ(got[1], c);
    // The far wall moved onto A's middle (a T), then away again.
    moveWall(far, 2, 0, 2, 3);
    got = connectionsOf(a);
    ASSERT_EQ(got.length(), 3);
    EXPECT_EQ(got[0], far) << "first in the block";
    moveWall(far, 100, 100, 104, 100);
    EXPECT_EQ(connectionsOf(a).length(), 2);
    eraseWall(d, true);
    got = connectionsOf(a);
    ASSERT_EQ(got.length(), 1);
    EXPECT_EQ(got[0], c);
    eraseWall(d, false);
    got = connectionsOf(a);
    ASSERT_EQ(got.length(), 2);
    EXPECT_EQ(got[0], d);
    // A crossing wall earlier in the block cuts the later one; the later one does not cut it.
    const KvDbObjectId x = addWall(db, 1, -1, 1, 1, 0.2);
    EXPECT_NEAR(outlineOf(x).area, 0.9 * 0.2, 1e-12) << "one of two pieces either side of A";
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, a, KvDb::kForRead), Korv::eOk);
    QelWallSection section;
    EXPECT_EQ(qelWallPlanSection(w, section), Korv::eOk);
    w->close();
    ASSERT_EQ(section.components.size(), 1u);
    EXPECT_EQ(section.components[0].profile.numRings(), 1);
}

// Walls of another storey neither join nor cut: a wall A (0,0)-(4,0), 0.20 thick, 2.50 high on
// 0.00, with a wall B (0,0)-(0,3) from its start (an L in plan) and a wall C (2,-1)-(2,1) across
// its middle (an X in plan), both 2.50 high on another storey: standing on A's top (2.50), over a
// slab's gap (2.75) or below A (-2.50, their tops on A's base). Each section is that of the wall
// drawn alone, square ends on its baseline's length: A 4.00 x 0.20 = 0.80 from x 0, B 3.00 x 0.20
// = 0.60, C 2.00 x 0.20 = 0.40, and no wall is connected to another. B on 1.00 meets A in height
// and mitres with it: A reaches out to x -0.10 at the outer corner, (4.10 + 3.90) / 2 x 0.20 = 0.80.
TEST(QelWallSection, WallsOfAnotherStoreyNeitherJoinNorCut) {
    const auto wallOn = [](KvDbDatabase& db, double x0, double y0, double x1, double y1, double z) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(x0, y0, z), KvGePoint3d(x1, y1, z), 0.2, 2.5), Korv::eOk);
        return qelarchtest::append(db, w);
    };
    for (double z : {2.5, 2.75, -2.5}) {
        SCOPED_TRACE(z);
        KvDbDatabase db(true, true);
        const KvDbObjectId a = addWall(db, 0, 0, 4, 0, 0.2);
        const KvDbObjectId b = wallOn(db, 0, 0, 0, 3, z), c = wallOn(db, 2, -1, 2, 1, z);
        const struct {
            KvDbObjectId id;
            double area, length;
        } rows[] = {{a, 0.8, 4.0}, {b, 0.6, 3.0}, {c, 0.4, 2.0}};
        for (const auto& r : rows) {
            const Outline o = outlineOf(r.id);
            EXPECT_NEAR(std::fabs(o.area), r.area, 1e-12);
            EXPECT_NEAR(o.lo.x, 0, 1e-12);
            EXPECT_NEAR(o.hi.x, r.length, 1e-12);
            EXPECT_EQ(connectionsOf(r.id).length(), 0);
        }
    }
    KvDbDatabase db(true, true);
    const KvDbObjectId a = addWall(db, 0, 0, 4, 0, 0.2);
    wallOn(db, 0, 0, 0, 3, 1.0);
    const Outline joined = outlineOf(a);
    EXPECT_NEAR(joined.lo.x, -0.1, 1e-12);
    EXPECT_NEAR(std::fabs(joined.area), 0.8, 1e-12);
    EXPECT_EQ(connectionsOf(a).length(), 1);
}
