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
