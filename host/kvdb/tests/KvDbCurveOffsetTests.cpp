// Offset curves of lines, arcs, circles and lightweight polylines: to the right of travel
// for a positive distance, the polyline's corners mitred, degenerate offsets refused.
#include <cmath>
#include <memory>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbCurveOffsets.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeTol.h"

namespace {
// The single offset curve (owned), or null when the call fails or gives another count.
template <class Curve>
std::unique_ptr<Curve> offsetOf(const KvDbCurve& curve, double d, Korv::ErrorStatus expected = Korv::eOk) {
    KvArray<void*> out;
    EXPECT_EQ(kvdbGetOffsetCurves(&curve, d, out), expected);
    if (expected != Korv::eOk) {
        EXPECT_EQ(out.length(), 0) << "nothing appended on failure";
        return nullptr;
    }
    EXPECT_EQ(out.length(), 1);
    std::unique_ptr<KvDbEntity> first(out.length() > 0 ? static_cast<KvDbEntity*>(out[0]) : nullptr);
    for (int i = 1; i < out.length(); ++i) delete static_cast<KvDbEntity*>(out[i]);
    Curve* c = Curve::cast(first.get());
    EXPECT_NE(c, nullptr);
    if (c != nullptr) (void)first.release();
    return std::unique_ptr<Curve>(c);
}

void expectVertex(const KvDbPolyline& pl, unsigned int i, double x, double y, double bulge) {
    KvGePoint2d p;
    double b = 0.0;
    ASSERT_EQ(pl.getPointAt(i, p), Korv::eOk);
    ASSERT_EQ(pl.getBulgeAt(i, b), Korv::eOk);
    EXPECT_NEAR(p.x, x, 1e-12) << "vertex " << i;
    EXPECT_NEAR(p.y, y, 1e-12) << "vertex " << i;
    EXPECT_NEAR(b, bulge, 1e-12) << "vertex " << i;
}
} // namespace

TEST(KvDbCurveOffsets, LinesArcsAndCirclesLieRightOfTravel) {
    const KvDbLine line(KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 1));
    auto right = offsetOf<KvDbLine>(line, 0.5);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->startPoint().isEqualTo(KvGePoint3d(0, -0.5, 1)));
    EXPECT_TRUE(right->endPoint().isEqualTo(KvGePoint3d(4, -0.5, 1)));
    auto left = offsetOf<KvDbLine>(line, -0.5);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->startPoint().isEqualTo(KvGePoint3d(0, 0.5, 1)));

    const KvDbArc arc(KvGePoint3d(1, 1, 0), 2.0, 0.0, KvGe::kPi / 2);
    auto outer = offsetOf<KvDbArc>(arc, 0.25);
    ASSERT_NE(outer, nullptr);
    EXPECT_DOUBLE_EQ(outer->radius(), 2.25);
    EXPECT_DOUBLE_EQ(outer->endAngle(), KvGe::kPi / 2);
    EXPECT_TRUE(outer->center().isEqualTo(KvGePoint3d(1, 1, 0)));
    EXPECT_DOUBLE_EQ(offsetOf<KvDbArc>(arc, -0.25)->radius(), 1.75);
    offsetOf<KvDbArc>(arc, -2.0, Korv::eNotApplicable);

    const KvDbCircle circle(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), 1.0);
    EXPECT_DOUBLE_EQ(offsetOf<KvDbCircle>(circle, 0.1)->radius(), 1.1);
    offsetOf<KvDbCircle>(circle, -1.5, Korv::eNotApplicable);

    // Refused: no curve, no distance, another plane, another class.
    KvArray<void*> out;
    EXPECT_EQ(kvdbGetOffsetCurves(nullptr, 1.0, out), Korv::eBadInput);
    EXPECT_EQ(kvdbGetOffsetCurves(&line, std::nan(""), out), Korv::eBadInput);
    const KvDbArc tilted(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
    EXPECT_EQ(kvdbGetOffsetCurves(&tilted, 0.1, out), Korv::eBadInput);
    const KvDbLine upright(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 3));
    EXPECT_EQ(kvdbGetOffsetCurves(&upright, 0.1, out), Korv::eBadInput) << "no direction in plan";
    KvDbEllipse ellipse;
    EXPECT_EQ(kvdbGetOffsetCurves(&ellipse, 0.1, out), Korv::eWrongClass);
    EXPECT_EQ(out.length(), 0);
}

TEST(KvDbCurveOffsets, PolylinesAreMitredAndKeepTheirArcs) {
    // An L of two straight segments, then a half circle turning back to the left,
    // tangent at (4, 2) (centre (3, 2), radius 1).
    KvDbPolyline pl;
    ASSERT_EQ(pl.addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(pl.addVertexAt(1, KvGePoint2d(4, 0)), Korv::eOk);
    ASSERT_EQ(pl.addVertexAt(2, KvGePoint2d(4, 2), 1.0), Korv::eOk);
    ASSERT_EQ(pl.addVertexAt(3, KvGePoint2d(2, 2)), Korv::eOk);
    ASSERT_EQ(pl.addVertexAt(4, KvGePoint2d(2, 2)), Korv::eOk); // no length: left out
    pl.setElevation(0.5);
    auto right = offsetOf<KvDbPolyline>(pl, 0.5);
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->numVerts(), 4u);
    expectVertex(*right, 0, 0, -0.5, 0);
    expectVertex(*right, 1, 4.5, -0.5, 0); // the corner's crossing
    expectVertex(*right, 2, 4.5, 2, 1.0);  // the arc turns counter-clockwise: outward, radius 1.5
    expectVertex(*right, 3, 1.5, 2, 0);
    EXPECT_DOUBLE_EQ(right->elevation(), 0.5);
    EXPECT_FALSE(right->isClosed());
    auto left = offsetOf<KvDbPolyline>(pl, -0.5);
    ASSERT_NE(left, nullptr);
    expectVertex(*left, 1, 3.5, 0.5, 0);
    expectVertex(*left, 2, 3.5, 2, 1.0);
    expectVertex(*left, 3, 2.5, 2, 0);
    // As far inside as the arc's radius: refused.
    offsetOf<KvDbPolyline>(pl, -1.0, Korv::eNotApplicable);

    // A closed square: every corner mitred, the closing one too.
    KvDbPolyline square;
    for (unsigned int i = 0; i < 4; ++i) {
        const double x = i == 1 || i == 2 ? 2.0 : 0.0, y = i >= 2 ? 2.0 : 0.0;
        ASSERT_EQ(square.addVertexAt(i, KvGePoint2d(x, y)), Korv::eOk);
    }
    square.setClosed(true);
    auto grown = offsetOf<KvDbPolyline>(square, -0.25); // counter-clockwise: left is inside
    ASSERT_NE(grown, nullptr);
    ASSERT_EQ(grown->numVerts(), 4u);
    expectVertex(*grown, 0, 0.25, 0.25, 0);
    expectVertex(*grown, 2, 1.75, 1.75, 0);
    EXPECT_TRUE(grown->isClosed());
    offsetOf<KvDbPolyline>(square, -1.5, Korv::eNotApplicable); // the sides turn round

    // A corner between a straight and an arc segment that no longer meet is refused.
    KvDbPolyline kink;
    ASSERT_EQ(kink.addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(kink.addVertexAt(1, KvGePoint2d(2, 0), 0.5), Korv::eOk);
    ASSERT_EQ(kink.addVertexAt(2, KvGePoint2d(2, 2)), Korv::eOk);
    offsetOf<KvDbPolyline>(kink, 0.1, Korv::eNotApplicable);
}
