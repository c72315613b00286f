// Stairs: the straight stair's path, flight and outline, the stair query's answers,
// filing and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kvdb/KvDbDatabase.h"
#include "qelarch/QelDbStair.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"

#include "QelArchTestSupport.h"

namespace {

VARIANT ask(const QelDbStair& s, int number, Korv::ErrorStatus& es) {
    VARIANT v;
    VariantInit(&v);
    QelQuery* q = nullptr;
    es = QelQueryRegistry::instance()->getQuery(QelQueryQelDbStair::desc(), q);
    if (es != Korv::eOk) return v;
    QelUnitDesc unit;
    es = q->getValue(&s, number, v, unit);
    delete q;
    return v;
}

// The outline keeps a boundary's arc: the stair 2 wide from (2, 1) to (2, 5) is the rectangle
// x 1 to 3, y 1 to 5 (area 8); its first boundary bent into the half circle of radius 1 about
// (2, 1) through (2, 0) adds π / 2, exactly, since the ring's arc stays an arc.
TEST(QelDbStair, ThePlanOutlineKeepsTheArcsOfItsBoundaries) {
    QelDbStair s;
    ASSERT_EQ(s.setStraight(KvGePoint3d(2, 1, 0), KvGePoint3d(2, 5, 0), 2.0, 16, 0.175), Korv::eOk);
    QelGePolyline2d arc;
    ASSERT_EQ(arc.appendSegment(QelGeSegment2d(KvGePoint2d(1, 1), KvGePoint2d(3, 1), 1.0)), Korv::eOk);
    ASSERT_EQ(s.setFlightBoundary(0, 0, &arc), Korv::eOk);
    QelGeProfile outline;
    ASSERT_EQ(s.planOutline(outline), Korv::eOk);
    ASSERT_EQ(outline.numRings(), 1);
    EXPECT_NEAR(outline.area(), 8 + M_PI / 2, 1e-12);
    int arcs = 0;
    for (int i = 0; i < outline.ringAt(0)->numSegments(); ++i) arcs += outline.ringAt(0)->segmentAt(i)->isArc();
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(outline.ringAt(0)->numSegments(), 4) << "the arc, the two sides and the last edge";
    EXPECT_TRUE(outline.ringAt(0)->isClosed());
}

TEST(QelDbStair, StraightStairAnswersItsQueryAndReopens) {
    QelDbStair s;
    ASSERT_EQ(s.setStraight(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 5.2, 0), 1.0, 16, 0.175), Korv::eOk);
    ASSERT_NE(s.path().polyline(), nullptr);
    EXPECT_NEAR(s.path().polyline()->length(), 4.2, 1e-12);
    EXPECT_NEAR(s.treadDepth(), 0.28, 1e-12) << "the path over risers - 1";
    ASSERT_EQ(s.numFlights(), 1);
    ASSERT_NE(s.flightBoundary(0, 1), nullptr);
    EXPECT_NEAR(s.flightBoundary(0, 1)->length(), 1.0, 1e-12) << "the last edge across the path";
    EXPECT_EQ(s.flightBoundary(0, 2), nullptr);
    QelGeProfile outline;
    ASSERT_EQ(s.planOutline(outline), Korv::eOk);
    EXPECT_NEAR(outline.area(), 4.2, 1e-12);

    Korv::ErrorStatus es = Korv::eOk;
    VARIANT v = ask(s, 507, es);
    EXPECT_EQ(es, Korv::eOk);
    EXPECT_EQ(V_VT(&v), VT_I4);
    EXPECT_EQ(V_I4(&v), 16);
    for (auto [number, expected] : {std::pair<int, double>{500, 1.0}, {505, 0.175}, {506, 0.28}}) {
        v = ask(s, number, es);
        EXPECT_EQ(es, Korv::eOk);
        ASSERT_EQ(V_VT(&v), VT_R8) << number;
        EXPECT_NEAR(V_R8(&v), expected, 1e-12) << number;
    }
    ASSERT_EQ(s.setWidth(0), Korv::eOk);
    v = ask(s, 500, es);
    EXPECT_EQ(V_VT(&v), VT_EMPTY) << "a width left to the flights has no value";
    ask(s, 501, es);
    EXPECT_EQ(es, Korv::eDataMissing);

    // Filing keeps every field, missing boundaries too.
    ASSERT_EQ(s.setFlightBoundary(0, 0, nullptr), Korv::eOk);
    testkit::TempDir dir;
    KvDbHandle h;
    {
        KvDbDatabase db(true, true);
        auto* copy = new QelDbStair;
        ASSERT_EQ(copy->copyFrom(&s), Korv::eOk);
        h = qelarchtest::append(db, copy).handle();
        ASSERT_EQ(db.saveAs(dir.file("stair.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("stair.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, h), Korv::eOk);
    KvDbObjectPointer<QelDbStair> r(id, KvDb::kForRead);
    ASSERT_EQ(r.openStatus(), Korv::eOk);
    EXPECT_EQ(r->risers(), 16);
    EXPECT_EQ(r->riserHeight(), 0.175);
    EXPECT_EQ(r->width(), 0.0);
    EXPECT_EQ(r->flightBoundary(0, 0), nullptr);
    ASSERT_NE(r->flightBoundary(0, 1), nullptr);
    EXPECT_NEAR(r->flightBoundary(0, 1)->length(), 1.0, 1e-12);
    EXPECT_EQ(r->planOutline(outline), Korv::eBadInput) << "no flight with both boundaries";
}

TEST(QelDbStair, BadInputIsRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QelDbStair s;
    const KvGePoint3d a(0, 0, 0), b(0, 3, 0);
    EXPECT_EQ(s.setStraight(a, a, 1, 10, 0.17), Korv::eBadInput);
    EXPECT_EQ(s.setStraight(a, b, 0, 10, 0.17), Korv::eBadInput);
    EXPECT_EQ(s.setStraight(a, b, 1, 0, 0.17), Korv::eBadInput);
    EXPECT_EQ(s.setStraight(a, b, 1, 10, nan), Korv::eBadInput);
    EXPECT_EQ(s.path().polyline(), nullptr) << "nothing changed";
    EXPECT_EQ(s.setWidth(-1), Korv::eBadInput);
    EXPECT_EQ(s.setFlightBoundary(0, 0, nullptr), Korv::eInvalidIndex);
    QelQuery* q = nullptr;
    ASSERT_EQ(QelQueryRegistry::instance()->getQuery(QelQueryQelDbStair::desc(), q), Korv::eOk);
    VARIANT v;
    VariantInit(&v);
    QelUnitDesc unit;
    EXPECT_EQ(q->getValue(nullptr, 500, v, unit), Korv::eDataMissing);
    delete q;
    EXPECT_EQ(QelQueryRegistry::instance()->getQuery(nullptr, q), Korv::eNothingThere);
}

} // namespace
