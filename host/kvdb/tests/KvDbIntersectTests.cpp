// A line meeting lines, arcs, circles and polylines in the three modes of extension, and a
// layout viewport's frozen layers.
#include "KvDbTestUtil.h"
#include "kvdb/KvDbViewport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<KvGePoint3d> meet(const KvDbEntity& a, const KvDbEntity& b, KvDb::Intersect mode) {
    KvArray<KvGePoint3d> pts;
    EXPECT_EQ(a.intersectWith(&b, mode, pts), Korv::eOk);
    std::vector<KvGePoint3d> out;
    for (int i = 0; i < pts.length(); ++i) out.push_back(pts[i]);
    return out;
}

TEST(KvDbIntersect, LinesMeetWithinTheirEndsUnlessExtended) {
    KvDbLine l(KvGePoint3d(0, 0, 0), KvGePoint3d(8, 0, 0));
    KvDbLine m(KvGePoint3d(10, -5, 0), KvGePoint3d(10, 5, 0));
    EXPECT_TRUE(meet(l, m, KvDb::kOnBothOperands).empty());
    const auto extended = meet(l, m, KvDb::kExtendThis);
    ASSERT_EQ(extended.size(), 1u);
    EXPECT_TRUE(extended[0].isEqualTo(KvGePoint3d(10, 0, 0)));
    KvDbLine short_(KvGePoint3d(10, 1, 0), KvGePoint3d(10, 5, 0));
    EXPECT_TRUE(meet(l, short_, KvDb::kExtendThis).empty()) << "the argument is not extended";
    EXPECT_EQ(meet(l, short_, KvDb::kExtendBoth).size(), 1u);
    KvDbLine parallel(KvGePoint3d(0, 1, 0), KvGePoint3d(8, 1, 0));
    EXPECT_TRUE(meet(l, parallel, KvDb::kExtendBoth).empty());
    // The roles swap when the line is the argument.
    EXPECT_EQ(meet(m, l, KvDb::kExtendArg).size(), 1u);
}

TEST(KvDbIntersect, ArcsCirclesAndPolylinesAreMetAlongTheLine) {
    KvDbLine l(KvGePoint3d(-5, 0, 0), KvGePoint3d(5, 0, 0));
    KvDbCircle circle(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), 2);
    const auto two = meet(l, circle, KvDb::kOnBothOperands);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(two[0].isEqualTo(KvGePoint3d(-2, 0, 0))) << "ordered along the line";
    KvDbArc upper(KvGePoint3d(0, 0, 0), 2, 0.1, kPi - 0.1);
    EXPECT_TRUE(meet(l, upper, KvDb::kOnBothOperands).empty());
    EXPECT_EQ(meet(l, upper, KvDb::kExtendArg).size(), 2u) << "the full circle";
    KvDbPolyline poly;
    ASSERT_EQ(poly.addVertexAt(0, KvGePoint2d(-1, -1)), Korv::eOk);
    // Then a counter-clockwise half circle from (1,1) to (3,1) about (2,1), which dips to (2,0).
    ASSERT_EQ(poly.addVertexAt(1, KvGePoint2d(1, 1), 1.0), Korv::eOk);
    ASSERT_EQ(poly.addVertexAt(2, KvGePoint2d(3, 1)), Korv::eOk);
    const auto hits = meet(l, poly, KvDb::kOnBothOperands);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].x, 0, 1e-9) << "the straight first segment through the origin";
    EXPECT_NEAR(hits[1].x, 2, 1e-6) << "the arc touching the line: an arc, never its chord";
    KvDbPoint point(KvGePoint3d(0, 0, 0));
    KvArray<KvGePoint3d> none;
    EXPECT_EQ(circle.intersectWith(&point, KvDb::kOnBothOperands, none), Korv::eNotApplicable);
}

TEST(KvDbViewportEntity, FrozenLayersAreKeptOnceAndThawed) {
    KvDbViewport vp;
    EXPECT_EQ(vp.number(), 1);
    EXPECT_EQ(vp.setNumber(0), Korv::eBadInput);
    ASSERT_EQ(vp.setNumber(3), Korv::eOk);
    KvDbDatabase db(true, true);
    const KvDbObjectId layer = db.clayer();
    KvDbObjectIdArray layers;
    layers.append(layer);
    layers.append(layer);
    layers.append(KvDbObjectId());
    ASSERT_EQ(vp.freezeLayersInViewport(layers), Korv::eOk);
    KvDbObjectIdArray frozen;
    ASSERT_EQ(vp.getFrozenLayerList(frozen), Korv::eOk);
    EXPECT_EQ(frozen.length(), 1);
    EXPECT_TRUE(vp.isLayerFrozenInViewport(layer));
    ASSERT_EQ(vp.thawLayersInViewport(layers), Korv::eOk);
    EXPECT_FALSE(vp.isLayerFrozenInViewport(layer));
}

} // namespace
