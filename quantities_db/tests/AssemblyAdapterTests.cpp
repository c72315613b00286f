// The grid-assembly adapter's quantities: the curtain wall's elevation contour and record,
// a window assembly measured against the wall that holds it and without one, and the
// contour cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "AdapterTestUtil.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "volumod/Body.h"

namespace {
struct AssemblyTest : AdapterTest {
    ZevaIfAssembly* adapter = ZevaIfAssembly::instance();
    void TearDown() override {
        adapter->setObject(nullptr);
        adapter->setDataCacheActive(false, true);
        AdapterTest::TearDown();
    }
    std::unique_ptr<QzQuantitiesData> record(KvDbObjectId id, unsigned long long flags) {
        KvDbObject* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
        adapter->setObject(o);
        QzQuantitiesData* rec = nullptr;
        EXPECT_EQ(adapter->getQuantities(flags, 0, rec), Korv::eOk);
        adapter->setObject(nullptr);
        o->close();
        return std::unique_ptr<QzQuantitiesData>(rec);
    }
    KvDbObjectId curtainWall(double L, double H) {
        auto* cw = new QelDbCurtainWallLayout;
        EXPECT_EQ(cw->setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(L, 0, 0)), Korv::eOk);
        EXPECT_EQ(cw->setHeight(H), Korv::eOk);
        return add(cw);
    }
    // A window assembly L x H at 1.0 along the wall (none: free standing).
    KvDbObjectId windowAssembly(KvDbObjectId wallId, double L, double H) {
        auto* a = new QelDbWindowAssembly;
        EXPECT_EQ(a->setBaseline(KvGePoint3d(1.0, 0, 0.5), KvGePoint3d(1.0 + L, 0, 0.5)), Korv::eOk);
        EXPECT_EQ(a->setHeight(H), Korv::eOk);
        EXPECT_EQ(a->setDepth(0.1), Korv::eOk);
        const KvDbObjectId id = add(a);
        if (wallId.isNull()) return id;
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(kvdbOpenObject(a, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(qelarch::tieToWall(a, w), Korv::eOk);
        a->close();
        w->close();
        return id;
    }
};

TEST_F(AssemblyTest, StraightCurtainWallContourAndRecord) {
    const KvDbObjectId id = curtainWall(4.20, 2.75);
    QelDbCurtainWallLayout* cw = nullptr;
    ASSERT_EQ(kvdbOpenObject(cw, id, KvDb::kForRead), Korv::eOk);
    QelGeProfile contour;
    adapter->getAssemblyContour(cw, contour);
    cw->close();
    ASSERT_EQ(contour.numRings(), 1);
    const QelGeRing* ring = contour.ringAt(0);
    ASSERT_EQ(ring->numSegments(), 4);
    const KvGePoint2d expected[] = {{0, 2.75}, {4.20, 2.75}, {4.20, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ring->segmentAt(i)->startPoint().x, expected[i].x, 1e-9);
        EXPECT_NEAR(ring->segmentAt(i)->startPoint().y, expected[i].y, 1e-9);
    }

    auto rec = record(id, 0x2000 | 0x200 | 0x100 | 0x4000);
    auto* r = dynamic_cast<QzQntCurtainWallData*>(rec.get());
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->area, 11.55, 1e-9);
    EXPECT_NEAR(r->width, 4.20, 1e-9);
    EXPECT_NEAR(r->height, 2.75, 1e-9);
    EXPECT_NEAR(r->circumference, 13.90, 1e-9);
    rec = record(id, 0x80);
    EXPECT_EQ(dynamic_cast<QzQntCurtainWallData*>(rec.get())->width, 0.0) << "curtain walls take 0x200 only";

    // A top cut line replaces the straight top edge.
    ASSERT_EQ(kvdbOpenObject(cw, id, KvDb::kForWrite), Korv::eOk);
    const QelWallCutLine gable({{0, 2.75}, {2.10, 3.75}, {4.20, 2.75}});
    ASSERT_EQ(cw->setCutLine(true, &gable), Korv::eOk);
    cw->close();
    rec = record(id, 0x2000 | 0x100);
    EXPECT_NEAR(dynamic_cast<QzQntCurtainWallData*>(rec.get())->area, 11.55 + 2.10, 1e-9);
    EXPECT_NEAR(dynamic_cast<QzQntCurtainWallData*>(rec.get())->height, 3.75, 1e-9);
}

TEST_F(AssemblyTest, WindowAssemblyInItsWallAndWithoutOne) {
    const unsigned long long word = 0x2000 | 0x80 | 0x100;
    const KvDbObjectId inWall = windowAssembly(wall({0.175, 0.065}), 2.40, 2.20);
    auto rec = record(inWall, word);
    auto* r = dynamic_cast<QzQntWindowAssemblyData*>(rec.get());
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->area, 5.28, 1e-9);
    EXPECT_NEAR(r->width, 2.40, 1e-9);
    adaptertest::expectList(r->intersectionAreasA, {5.28, 5.28});
    adaptertest::expectList(r->intersectionAreasB, {5.28, 5.28});
    EXPECT_EQ(r->areas.GetSize(), 0);
    adaptertest::expectList(r->volumes, {0.924, 0.3432});
    EXPECT_NEAR(r->depth, 0.24, 1e-9);

    const KvDbObjectId alone = windowAssembly(KvDbObjectId(), 2.40, 2.20);
    rec = record(alone, word);
    r = dynamic_cast<QzQntWindowAssemblyData*>(rec.get());
    ASSERT_NE(r, nullptr);
    adaptertest::expectList(r->intersectionAreasA, {5.28});
    adaptertest::expectList(r->intersectionAreasB, {5.28});
    EXPECT_EQ(r->depth, 0.0);
    EXPECT_EQ(r->volumes.GetSize(), 0);

    QzQuantitiesData* none = nullptr;
    QelDbWall foreign;
    adapter->setObject(&foreign);
    EXPECT_EQ(adapter->getQuantities(word, 0, none), Korv::eWrongClass);
    EXPECT_EQ(none, nullptr);
}

// An assembly in a curved wall stands on the arc as a window does: its left edge on the baseline
// (radius r) at the arc length 1.00, its plane along the chord to the point 1.20 further on, so its
// jambs are the planes x = 0 and x = 1.20 square to that chord. The chord is 2 r sin(0.6 / r), and the
// centre stands on its bisector, at f = r sin(0.6 / r) along it. A face of radius R between the jambs
// is the arc from -f to 1.20 - f across the centre: R (asin(f / R) + asin((1.20 - f) / R)) long, and
// the hole takes that x 1.40 off it. A ply between the radii R1 and R2 loses the integral of that
// over R: with G(a, R) = R^2 / 2 asin(a / R) + a / 2 sqrt(R^2 - a^2) (d/dR G = R asin(a / R)),
// 1.40 (G(f, R) + G(1.20 - f, R)) from R1 to R2. E.g. r 5.70: f = 0.598893, the Mauer's faces
// R 5.52 / 5.76 lose 1.683326 / 1.683053 and the Mauer 0.403965. The wall is 0.36 thick, one ply
// through it (R r - 0.18 .. r + 0.18) or Mauer 0.24 inside and Daemm 0.12 outside (R r - 0.18 ..
// r + 0.06 .. r + 0.18); the first side of a curved ply is its outer (convex) one. The assembly does
// not cut its wall (its hole setting is off), so nothing lines a reveal.
TEST_F(AssemblyTest, AnAssemblyInACurvedWallStandsOnTheArcAndTakesItsPlysFacesOnTheirCircles) {
    const double w = 1.20, h = 1.40;
    auto G = [](double a, double R) { return R * R / 2 * std::asin(a / R) + a / 2 * std::sqrt(R * R - a * a); };
    struct Place {
        double x, y, turn;
    };
    const std::vector<Place> places{
        {0.0, 0.0, 30.0}, {3500000.0, 5800000.0, 30.0}, {0.0, 0.0, 120.0}, {3500000.0, 5800000.0, 120.0}};
    KvDbObjectId style;
    int n = 0;
    for (double r : {2.0, 5.7, 12.0})
        for (double sweep : {90.0, 180.0})
            for (const Place& at : places) {
                const int plies = 1 + n % 2;
                SCOPED_TRACE(testing::Message() << "r " << r << ", " << sweep << " degrees, " << plies << " plies at ("
                                                << at.x << ", " << at.y << ") turned " << at.turn);
                const KvGePoint3d c(at.x + 40.0 * n, at.y - 30.0 * n, 0.0);
                ++n;
                const double a0 = at.turn * M_PI / 180, a1 = (at.turn + sweep) * M_PI / 180;
                auto* wall = new QelDbWall;
                ASSERT_EQ(wall->set(c + r * KvGeVector3d(std::cos(a0), std::sin(a0), 0),
                                    c + r * KvGeVector3d(std::cos(a1), std::sin(a1), 0), 0.36, 2.75,
                                    std::tan(sweep * M_PI / 720)),
                          Korv::eOk);
                std::vector<QelWallComponent> comps(static_cast<size_t>(plies));
                comps[0].name = L"Mauer";
                comps[0].width = plies == 1 ? 0.36 : 0.24;
                comps[0].edgeOffset = plies == 1 ? -0.18 : -0.06;
                comps[0].id = 1;
                if (plies == 2) {
                    comps[1].name = L"Daemm";
                    comps[1].width = 0.12;
                    comps[1].edgeOffset = -0.18;
                    comps[1].id = 2;
                }
                ASSERT_EQ(wall->setComponents(comps), Korv::eOk);
                if (style.isNull()) {
                    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Rund", style), Korv::eOk);
                }
                ASSERT_EQ(wall->setStyleId(style), Korv::eOk);
                const KvDbObjectId wallId = add(wall);
                const KvDbObjectId id = windowAssembly(KvDbObjectId(), w, h);
                QelDbWindowAssembly* a = nullptr;
                ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
                ASSERT_EQ(kvdbOpenObject(a, id, KvDb::kForWrite), Korv::eOk);
                ASSERT_EQ(a->anchorTo(wall, 1.0, 0.5), Korv::eOk);
                // On the arc: its start on the baseline at 1.00 / r from the wall's start, its
                // end 1.20 along the chord towards the point 2.20 / r from it.
                const KvGeMatrix3d ecs = a->getEcs();
                const KvGePoint3d start = ecs * KvGePoint3d(0, 0, 0), end = ecs * KvGePoint3d(w, 0, 0);
                const double s0 = a0 + 1.0 / r, s1 = a0 + 2.2 / r;
                const KvGePoint3d p0 = c + r * KvGeVector3d(std::cos(s0), std::sin(s0), 0);
                const KvGePoint3d p1 = c + r * KvGeVector3d(std::cos(s1), std::sin(s1), 0);
                EXPECT_NEAR(start.distanceTo(p0 + KvGeVector3d(0, 0, 0.5)), 0.0, 1e-6);
                EXPECT_NEAR(end.distanceTo(p0 + (p1 - p0).normal() * w + KvGeVector3d(0, 0, 0.5)), 0.0, 1e-6);
                a->close();
                wall->close();

                auto rec = record(id, 0x2000 | 0x80 | 0x100);
                auto* q = dynamic_cast<QzQntWindowAssemblyData*>(rec.get());
                ASSERT_NE(q, nullptr);
                const double f = r * std::sin(w / (2 * r));
                auto face = [&](double R) { return R * (std::asin(f / R) + std::asin((w - f) / R)) * h; };
                auto volume = [&](double R1, double R2) {
                    return h * (G(f, R2) + G(w - f, R2) - G(f, R1) - G(w - f, R1));
                };
                if (plies == 1) {
                    adaptertest::expectList(q->intersectionAreasA, {face(r + 0.18)});
                    adaptertest::expectList(q->intersectionAreasB, {face(r - 0.18)});
                    adaptertest::expectList(q->volumes, {volume(r - 0.18, r + 0.18)});
                } else {
                    adaptertest::expectList(q->intersectionAreasA, {face(r + 0.06), face(r + 0.18)});
                    adaptertest::expectList(q->intersectionAreasB, {face(r - 0.18), face(r + 0.06)});
                    adaptertest::expectList(q->volumes, {volume(r - 0.18, r + 0.06), volume(r + 0.06, r + 0.18)});
                }
                EXPECT_NEAR(q->area, w * h, 1e-9);
            }
}

// The adapter never keeps an object that is gone: one outside any drawing when it is
// deleted, a drawing's with its drawing; an object it was pointed at before goes unnoticed.
TEST_F(AssemblyTest, ForgetsAnObjectThatIsGone) {
    auto first = std::make_unique<QelDbCurtainWallLayout>();
    auto second = std::make_unique<QelDbWindowAssembly>();
    double width = -1.0;
    adapter->setObject(first.get());
    adapter->setObject(second.get());
    first.reset();
    EXPECT_NE(adapter->getFrameWidth(width), Korv::eNothingThere) << "still on the second object";
    second.reset();
    EXPECT_EQ(adapter->getFrameWidth(width), Korv::eNothingThere);

    const KvDbObjectId id = curtainWall(4.20, 2.75);
    KvDbObject* cw = nullptr;
    ASSERT_EQ(kvdbOpenObject(cw, id, KvDb::kForRead), Korv::eOk);
    adapter->setObject(cw);
    cw->close();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();
    EXPECT_EQ(adapter->getFrameWidth(width), Korv::eNothingThere);
    QzQuantitiesData* rec = nullptr;
    EXPECT_EQ(adapter->getQuantities(0x2000, 0, rec), Korv::eWrongClass) << "no object is not an assembly";
    EXPECT_EQ(rec, nullptr);
}

TEST_F(AssemblyTest, ContourCacheAnswersACopyUntilCleared) {
    const KvDbObjectId id = curtainWall(5.0, 3.0);
    QelDbCurtainWallLayout* cw = nullptr;
    ASSERT_EQ(kvdbOpenObject(cw, id, KvDb::kForWrite), Korv::eOk);
    adapter->setDataCacheActive(true, true);
    QelGeProfile first;
    adapter->getAssemblyContour(cw, first);
    first.removeAllRings(); // the caller empties its result
    ASSERT_EQ(cw->setHeight(4.0), Korv::eOk);
    QelGeProfile second;
    adapter->getAssemblyContour(cw, second);
    EXPECT_NEAR(std::fabs(second.area()), 15.0, 1e-9) << "no refresh while the cache is on";
    adapter->setDataCacheActive(false, false);
    adapter->getAssemblyContour(cw, second);
    EXPECT_NEAR(std::fabs(second.area()), 20.0, 1e-9);
    adapter->setDataCacheActive(true, false);
    adapter->getAssemblyContour(cw, second);
    EXPECT_NEAR(std::fabs(second.area()), 15.0, 1e-9) << "entries kept while off";
    cw->close();

    // Each adapter class keeps its own object.
    QelDbWall w;
    ZevaIfWall::instance()->setObject(&w);
    EXPECT_EQ(ZevaIfAssembly::instance(), adapter);
    QzQuantitiesData* rec = nullptr;
    EXPECT_EQ(adapter->getQuantities(0, 0, rec), Korv::eWrongClass) << "the assembly adapter has no object";
    ZevaIfWall::instance()->setObject(nullptr);
}

TEST_F(AssemblyTest, CustomGridGivesLengthAndHeight) {
    struct Case {
        std::vector<std::vector<KvGePoint2d>> cells;
        bool custom;
        double length, height;
    };
    const Case cases[] = {
        {{{{0, 0}, {1, 0}}, {{1, 0.0005}, {2, 0}}}, true, 2.0, 2.0}, // a degenerate side takes the other's
        {{{{0, 0}, {0.0004, 0.0005}}}, false, 0.0, 0.0},
        {{}, false, 0.0, 0.0}, // a regular grid
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const KvDbObjectId styleId = style<QelDbWindowAssemblyStyle>(
            (L"Raster" + std::to_wstring(n++)).c_str(),
            [&](QelDbWindowAssemblyStyle& s) { ASSERT_EQ(s.setCustomGridCells(c.cells), Korv::eOk); });
        const KvDbObjectId id = windowAssembly(KvDbObjectId(), 2.40, 2.20);
        setStyle<QelDbWindowAssembly>(id, styleId);
        QelDbWindowAssembly* a = nullptr;
        ASSERT_EQ(kvdbOpenObject(a, id, KvDb::kForRead), Korv::eOk);
        const QelDbGridAssembly* grid = a;
        double h = -1.0, l = -1.0;
        EXPECT_EQ(adapter->isCustomGrid(grid, a->styleId(), h, l), c.custom);
        double length = 0.0, height = 0.0;
        EXPECT_EQ(adapter->getLength(a, length), Korv::eOk);
        EXPECT_EQ(adapter->getHeight(a, height), Korv::eOk);
        a->close();
        EXPECT_NEAR(length, c.custom ? c.length : 2.40, 1e-9);
        EXPECT_NEAR(height, c.custom ? c.height : 2.20, 1e-9);
    }
}


// The room-bounded contour: the rectangle between the two points along the baseline and
// the room's bottom and top, whatever the order of the points, in the assembly's own
// drawing or carried into the room's.
TEST_F(AssemblyTest, RoomContourBetweenTwoPointsAndTwoHeights) {
    const KvDbObjectId id = curtainWall(6.0, 3.0);
    QelDbCurtainWallLayout* cw = nullptr;
    ASSERT_EQ(kvdbOpenObject(cw, id, KvDb::kForRead), Korv::eOk);
    adapter->setObject(cw);
    struct Case {
        const char* what;
        KvGePoint3d p1, p2;
        double bottom, top;
        KvGeMatrix3d xform;
        double x0, y0, x1, y1;
    };
    const KvGeMatrix3d up = KvGeMatrix3d::translation(KvGeVector3d(10.0, 0.0, 1.0));
    const Case cases[] = {
        {"in order", {1, 0.3, 0}, {4, -0.2, 1.5}, 0.5, 2.5, KvGeMatrix3d(), 1, 0.5, 4, 2.5},
        {"reversed", {4, -0.2, 0}, {1, 0.3, 0}, 0.5, 2.5, KvGeMatrix3d(), 1, 0.5, 4, 2.5},
        {"whole", {0, 0, 0}, {0, 0, 0}, 0.0, 0.0, KvGeMatrix3d(), 0, 0, 6, 3},
        {"whole length, bounded height", {2, 0, 0}, {2, 0, 0}, 1.0, 2.0, KvGeMatrix3d(), 0, 1, 6, 2},
        {"room above the assembly's base", {11, 0, 0}, {14, 0, 0}, 1.5, 3.5, up, 1, 0.5, 4, 2.5},
        {"top above the contour", {1, 0, 0}, {4, 0, 0}, 0.5, 9.0, KvGeMatrix3d(), 1, 0.5, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QelGeProfile contour;
        ASSERT_EQ(adapter->getAssemblyContour(c.bottom, c.top, c.p1, c.p2, contour, c.xform), Korv::eOk);
        KvGePoint2d lo, hi;
        contour.getExtents(lo, hi);
        EXPECT_NEAR(lo.x, c.x0, 1e-9);
        EXPECT_NEAR(lo.y, c.y0, 1e-9);
        EXPECT_NEAR(hi.x, c.x1, 1e-9);
        EXPECT_NEAR(hi.y, c.y1, 1e-9);
        double area = 0, height = 0, width = 0;
        ASSERT_EQ(adapter->getRoomParameters(c.bottom, c.top, c.p1, c.p2, area, height, width, c.xform), Korv::eOk);
        EXPECT_NEAR(area, (c.x1 - c.x0) * (c.y1 - c.y0), 1e-9);
        EXPECT_NEAR(height, c.y1 - c.y0, 1e-9);
        EXPECT_NEAR(width, c.x1 - c.x0, 1e-9);
    }
    adapter->setObject(nullptr);
    cw->close();

    // Statuses: no object, a curtain-wall unit, another class.
    QelGeProfile contour;
    double area = -1, height = -1, width = -1;
    EXPECT_EQ(adapter->getAssemblyContour(0, 0, {}, {}, contour, KvGeMatrix3d()), Korv::eNothingThere);
    QelDbCurtainWallUnit unit;
    adapter->setObject(&unit);
    EXPECT_EQ(adapter->getRoomParameters(0, 0, {}, {}, area, height, width, KvGeMatrix3d()), Korv::eWrongClass);
    QelDbWall wallObject;
    adapter->setObject(&wallObject);
    EXPECT_EQ(adapter->getAssemblyContour(0, 0, {}, {}, contour, KvGeMatrix3d()), Korv::eWrongClass);
    adapter->setObject(nullptr);
}

// An arc baseline: a point on the arc's radius is measured along the arc; one closer to the
// centre than half the radius falls back to the arc's start (first point) or end (second).
TEST_F(AssemblyTest, RoomContourOnAnArcBaseline) {
    auto* cw = new QelDbCurtainWallLayout;
    // A half circle of radius 2 from (0, 0) to (4, 0), running through (2, -2).
    ASSERT_EQ(cw->setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 1.0), Korv::eOk);
    ASSERT_EQ(cw->setHeight(3.0), Korv::eOk);
    const KvDbObjectId id = add(cw);
    ASSERT_EQ(kvdbOpenObject(cw, id, KvDb::kForRead), Korv::eOk);
    adapter->setObject(cw);
    const double quarter = 3.14159265358979323846; // a quarter of the circle of radius 2
    struct Case {
        const char* what;
        KvGePoint3d p1, p2;
        double x0, x1;
    };
    const Case cases[] = {
        {"start to the middle", {-1, 0.5, 0}, {2, -3, 0}, 0, quarter},
        {"middle to the end", {2, -3, 0}, {5, 0.1, 0}, quarter, 2 * quarter},
        {"near the centre falls back", {2.2, 0.1, 0}, {2, -2.5, 0}, 0, quarter},
        {"second near the centre falls back to the end", {-1, 0, 0}, {2.1, 0.2, 0}, 0, 2 * quarter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QelGeProfile contour;
        ASSERT_EQ(adapter->getAssemblyContour(0, 0, c.p1, c.p2, contour, KvGeMatrix3d()), Korv::eOk);
        KvGePoint2d lo, hi;
        contour.getExtents(lo, hi);
        EXPECT_NEAR(lo.x, c.x0, 1e-9);
        EXPECT_NEAR(hi.x, c.x1, 1e-9);
        EXPECT_NEAR(hi.y - lo.y, 3.0, 1e-9);
    }
    adapter->setObject(nullptr);
    cw->close();
}

// Offset and frame width come from the assembly's frame members: none without a style
// that opens (status 0 all the same).
TEST_F(AssemblyTest, OffsetAndFrameWidthNeedAStyle) {
    const KvDbObjectId id = windowAssembly(KvDbObjectId(), 2.40, 2.20);
    QelDbWindowAssembly* a = nullptr;
    ASSERT_EQ(kvdbOpenObject(a, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(a->setFrameWidth(0.07), Korv::eOk);
    adapter->setObject(a);
    double offset = -1, frame = -1;
    EXPECT_EQ(adapter->getOffset(a, offset), Korv::eOk);
    EXPECT_EQ(offset, 0.0);
    EXPECT_EQ(adapter->getFrameWidth(frame), Korv::eOk);
    EXPECT_EQ(frame, 0.0);
    a->close();
    setStyle<QelDbWindowAssembly>(id, style<QelDbWindowAssemblyStyle>(L"Fenster", [](QelDbWindowAssemblyStyle&) {}));
    ASSERT_EQ(kvdbOpenObject(a, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(adapter->getOffset(a, offset), Korv::eOk);
    EXPECT_NEAR(offset, 0.05, 1e-12);
    EXPECT_EQ(adapter->getFrameWidth(frame), Korv::eOk);
    EXPECT_NEAR(frame, 0.07, 1e-12);
    EXPECT_EQ(adapter->getOffset(nullptr, offset), Korv::eBadInput);
    adapter->setObject(nullptr);
    a->close();
}

// With a frame layout of its own the assembly is measured by its members: the offset is
// half the widest member's width, unless a member lies half its depth up (that one then);
// the frame width is the first edge's member that is not excluded. The edges' element
// definitions name the style's frame definitions (depth, width).
TEST_F(AssemblyTest, OffsetAndFrameWidthFromTheFrameLayout) {
    const KvDbObjectId id = curtainWall(6.0, 3.0);
    setStyle<QelDbCurtainWallLayout>(id, style<QelDbWindowAssemblyStyle>(L"Pfosten", [](QelDbWindowAssemblyStyle& st) {
                                         ASSERT_EQ(st.setDefinitions({{L"Riegel", 0}, {L"Pfosten", 1}, {L"Leer", -1}},
                                                                     {{L"Schmal", 0.06, 0.05}, {L"Breit", 0.12, 0.08}}),
                                                   Korv::eOk);
                                     }));
    auto layout = [&](const std::vector<QelGridFrameEdge>& edges) {
        KvDbObjectPointer<QelDbCurtainWallLayout> cw(id, KvDb::kForWrite);
        ASSERT_EQ(cw->setFrameEdges(edges), Korv::eOk);
    };
    struct Case {
        const char* what;
        std::vector<QelGridFrameEdge> edges;
        double offset, frameWidth;
        Korv::ErrorStatus frameStatus;
    } cases[] = {
        {"the widest member, the excluded one left out",
         {{{0, 0}, {0, 3}, 1, true}, {{0, 0}, {6, 0}, 0, false}, {{3, 0}, {3, 3}, 1, false}},
         0.04,
         0.05,
         Korv::eOk},
        {"a member half its depth up ends the search",
         {{{0, 0.03}, {6, 0.03}, 0, false}, {{3, 0}, {3, 3}, 1, false}},
         0.025,
         0.05,
         Korv::eOk},
        {"only one end half its depth up does not",
         {{{0, 0.03}, {6, 0.5}, 0, false}, {{3, 0}, {3, 3}, 1, false}},
         0.04,
         0.05,
         Korv::eOk},
        {"an arc whose ends lie half its depth up ends it too (its ends count, not its bulge)",
         {{{0, 0.03}, {6, 0.03}, 0, false, 0.3}, {{3, 0}, {3, 3}, 1, false}},
         0.025,
         0.05,
         Korv::eOk},
        {"an arc edge first gives the frame width",
         {{{0, 0}, {3, 1.5}, 1, false, -0.4}, {{3, 0}, {3, 3}, 0, false}},
         0.04,
         0.08,
         Korv::eOk},
        {"the first edge has no member",
         {{{0, 0}, {6, 0}, 2, false}, {{3, 0}, {3, 3}, 1, false}},
         0.04,
         0.0,
         Korv::eDataMissing},
        {"no member at all: the least offset", {{{0, 0}, {6, 0}, -1, false}}, 1e-5, 0.0, Korv::eDataMissing},
        {"every edge excluded", {{{0, 0}, {6, 0}, 1, true}}, 1e-5, 0.0, Korv::eDataMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout(c.edges);
        KvDbObjectPointer<QelDbCurtainWallLayout> cw(id, KvDb::kForRead);
        adapter->setObject(cw.object());
        double offset = -1, frame = -1;
        EXPECT_EQ(adapter->getOffset(cw.object(), offset), Korv::eOk);
        EXPECT_NEAR(offset, c.offset, 1e-12);
        EXPECT_EQ(adapter->getFrameWidth(frame), c.frameStatus);
        EXPECT_NEAR(frame, c.frameWidth, 1e-12);
        adapter->setObject(nullptr);
    }
}

// The cells that hold an infill or a panel are closed by plates 0.001 thick standing on the
// baseline, the outline's y upwards; cells merged away or open add nothing. Each plate here
// reaches 0.5 above the curtain wall (6 x 3, 0.1 deep), so what it adds shows. The infill is
// an opening, so its cell (2 x 3 in the wall) is open in the host's body and its whole plate
// (2 x 3.5) counts.
TEST_F(AssemblyTest, CellsWithAnInfillOrAPanelAreClosedByPlates) {
    const KvDbObjectId id = curtainWall(6.0, 3.0);
    {
        KvDbObjectPointer<QelDbCurtainWallLayout> cw(id, KvDb::kForWrite);
        ASSERT_EQ(cw->setDepth(0.1), Korv::eOk);
    }
    const KvDbObjectId infill = add(new QelDbOpening);
    auto cell = [](double x0, double x1, bool inGrid, bool panel, KvDbObjectId fill = KvDbObjectId()) {
        QelGridCell c;
        c.inGrid = inGrid;
        c.panel = panel;
        c.lower = KvGePoint2d(x0, 0.0);
        c.upper = KvGePoint2d(x1, 3.5);
        c.infillId = fill;
        return c;
    };
    QelGridCell clockwise = cell(4.0, 5.0, true, true);
    clockwise.outline = {{4.0, 0.0}, {4.0, 3.5}, {5.0, 3.5}, {5.0, 0.0}}; // its own outline, not its bounds
    clockwise.upper = KvGePoint2d(5.0, 3.0);
    // A cell under an arc edge: a half circle of radius 0.5 on its top at 3, above the wall.
    QelGridCell arched = cell(4.0, 5.0, true, true);
    arched.outline = {{4.0, 0.0}, {5.0, 0.0}, {5.0, 3.0}, {4.0, 3.0}};
    arched.outlineBulges = {0.0, 0.0, 1.0, 0.0};
    struct Case {
        const char* what;
        std::vector<QelGridCell> cells;
        double added;
    } cases[] = {
        {"none", {}, 0.0},
        {"a panel and an infill",
         {cell(0, 1, true, true), cell(1, 3, true, false, infill)},
         1 * 0.5 * 0.001 - 2 * 3 * 0.1 + 2 * 3.5 * 0.001},
        {"open or merged away", {cell(0, 1, true, false), cell(1, 3, false, true, infill)}, 0.0},
        {"by its own outline, either way round", {clockwise}, 0.5 * 0.001},
        {"an arc side", {arched}, M_PI * 0.5 * 0.5 / 2.0 * 0.001},
    };
    Volumod::Body plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            KvDbObjectPointer<QelDbCurtainWallLayout> cw(id, KvDb::kForWrite);
            ASSERT_EQ(cw->setCells(c.cells), Korv::eOk);
        }
        KvDbObjectPointer<QelDbCurtainWallLayout> cw(id, KvDb::kForRead);
        adapter->setObject(cw.object());
        Volumod::Body body;
        ASSERT_EQ(adapter->getBodyWithoutHoles(body), Korv::eOk);
        adapter->setObject(nullptr);
        EXPECT_NEAR(body.volume(), 6.0 * 0.1 * 3.0 + c.added, 1e-9 + 1e-3 * std::fabs(c.added)) << "arcs faceted";
        if (c.added > 0.0) {
            EXPECT_NEAR(body.interval().upper().z, 3.5, 1e-9) << "the outline's y is the height";
            EXPECT_NEAR(body.interval().upper().y, 0.05, 1e-9) << "the plate stands on the baseline";
        }
    }
}

// A door placed in a cell of a window assembly (2.4 x 2.2, 0.1 deep): the host's body is open
// in the cell (1.0 x 2.0 on the base), so its section at half height falls apart into the
// parts left and right of the door; the body without holes closes the cell with its plate
// and is cut as one ring again, 1.0 x 0.001 wider, and so is the room contour engine's base
// contour of the assembly.
TEST_F(AssemblyTest, ADoorInACellIsOpenInTheBodyAndClosedByItsPlate) {
    const KvDbObjectId id = windowAssembly(KvDbObjectId(), 2.4, 2.2);
    const KvDbObjectId doorId = add(new QelDbDoor);
    {
        KvDbObjectPointer<QelDbWindowAssembly> a(id, KvDb::kForWrite);
        QelGridCell left, door;
        left.upper = KvGePoint2d(1.2, 2.2);
        door.lower = KvGePoint2d(1.2, 0.0);
        door.upper = KvGePoint2d(2.2, 2.0);
        ASSERT_EQ(a->setCells({left, door}), Korv::eOk);
        KvDbObjectPointer<QelDbDoor> d(doorId, KvDb::kForWrite);
        ASSERT_EQ(qelarch::placeInCell(d.object(), a.object(), 1), Korv::eOk);
    }
    auto sectionAreas = [](const Volumod::Body& body) {
        QelGeProfile cut;
        EXPECT_EQ(QelSectionTool::section(body, 0.5 + 1.1, cut), Korv::eOk);
        std::vector<double> areas;
        for (int i = 0; i < cut.numRings(); ++i) areas.push_back(std::fabs(cut.ringAt(i)->area()));
        std::sort(areas.begin(), areas.end());
        return areas;
    };
    KvDbObjectPointer<QelDbWindowAssembly> a(id, KvDb::kForRead);
    Volumod::Body own;
    ASSERT_EQ(a->bodyWorld(own), Korv::eOk);
    EXPECT_NEAR(own.volume(), 2.4 * 0.1 * 2.2 - 1.0 * 2.0 * 0.1, 1e-9);
    const std::vector<double> apart = sectionAreas(own);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_NEAR(apart[0], 0.2 * 0.1, 1e-9);
    EXPECT_NEAR(apart[1], 1.2 * 0.1, 1e-9);
    adapter->setObject(a.object());
    Volumod::Body closed;
    ASSERT_EQ(adapter->getBodyWithoutHoles(closed), Korv::eOk);
    adapter->setObject(nullptr);
    EXPECT_NEAR(closed.volume(), own.volume() + 1.0 * 2.0 * 0.001, 1e-9);
    const std::vector<double> one = sectionAreas(closed);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0], 0.2 * 0.1 + 1.2 * 0.1 + 1.0 * 0.001, 1e-9);
    // The room contour engine's base contour of the assembly runs across the door: one ring.
    const QzGeContourEng engine(KvDbObjectId(), false, true, false, false, false, KvDbObjectId());
    QelGeProfile base;
    ASSERT_EQ(engine.getAssemblyBaseContour(a.object(), base), QzGeContourEng::kContourOk);
    ASSERT_EQ(base.numRings(), 1);
    EXPECT_NEAR(std::fabs(base.ringAt(0)->area()), 0.2 * 0.1 + 1.2 * 0.1 + 1.0 * 0.001, 1e-6) << "points rounded";
    KvGePoint2d lo, hi;
    base.getExtents(lo, hi);
    EXPECT_NEAR(lo.x, 1.0, 1e-6);
    EXPECT_NEAR(hi.x, 3.4, 1e-6);
}

// The plan outline of a curtain wall is the band between its baseline's offsets at plus and
// minus the offset (here half of 0.24: no frame layout), arcs exact: each band's area is its
// centre line's length times 0.24; a circle gives its two halves.
TEST_F(AssemblyTest, PlanOutlineBetweenTheOffsetsOfTheBaseline) {
    const KvDbObjectId plain = style<QelDbWindowAssemblyStyle>(L"Glas", [](QelDbWindowAssemblyStyle&) {});
    auto onCurve = [&](KvDbEntity* curve) {
        const KvDbObjectId curveId = add(curve);
        auto* cw = new QelDbCurtainWallLayout;
        EXPECT_EQ(cw->setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), Korv::eOk);
        EXPECT_EQ(cw->setBaselineCurve(curveId), Korv::eOk);
        EXPECT_EQ(cw->setDepth(0.24), Korv::eOk);
        EXPECT_EQ(cw->setStyleId(plain), Korv::eOk);
        return add(cw);
    };
    auto onBaseline = [&](double bulge, bool styled) {
        auto* cw = new QelDbCurtainWallLayout;
        EXPECT_EQ(cw->setBaseline(KvGePoint3d(1, 1, 0), KvGePoint3d(5, 1, 0), bulge), Korv::eOk);
        EXPECT_EQ(cw->setDepth(0.24), Korv::eOk);
        if (styled) {
            EXPECT_EQ(cw->setStyleId(plain), Korv::eOk);
        }
        return add(cw);
    };
    auto* l = new KvDbPolyline;
    EXPECT_EQ(l->addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    EXPECT_EQ(l->addVertexAt(1, KvGePoint2d(4, 0)), Korv::eOk);
    EXPECT_EQ(l->addVertexAt(2, KvGePoint2d(4, 3)), Korv::eOk);
    const double pi = KvGe::kPi;
    struct Case {
        const char* what;
        KvDbObjectId id;
        int rings;
        double area;
    } cases[] = {
        {"straight", onBaseline(0.0, true), 1, 4.0 * 0.24},
        {"half circle over the chord", onBaseline(1.0, true), 1, pi * 2.0 * 0.24},
        {"half circle without a style: its own depth", onBaseline(1.0, false), 1, pi * 2.0 * 0.24},
        {"line", onCurve(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 5, 0))), 1, 5.0 * 0.24},
        {"arc", onCurve(new KvDbArc(KvGePoint3d(0, 0, 0), 3.0, 0.0, pi / 2)), 1, 3.0 * pi / 2 * 0.24},
        {"circle", onCurve(new KvDbCircle(KvGePoint3d(2, 2, 0), KvGeVector3d::kZAxis, 2.0)), 2, 2 * pi * 2.0 * 0.24},
        {"polyline mitred at its corner", onCurve(l), 1, 7.0 * 0.24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvDbObjectPointer<QelDbCurtainWallLayout> cw(c.id, KvDb::kForRead);
        QelGeProfile outline;
        ASSERT_EQ(adapter->getAssemblyProfile(cw.object(), outline), Korv::eOk);
        ASSERT_EQ(outline.numRings(), c.rings);
        double area = 0.0;
        for (int r = 0; r < outline.numRings(); ++r) area += std::fabs(outline.ringAt(r)->area());
        EXPECT_NEAR(area, c.area, 1e-9);
    }
    // The straight band in the drawing: from the baseline 0.12 to either side.
    {
        KvDbObjectPointer<QelDbCurtainWallLayout> cw(cases[0].id, KvDb::kForRead);
        QelGeProfile outline;
        ASSERT_EQ(adapter->getAssemblyProfile(cw.object(), outline), Korv::eOk);
        KvGePoint2d lo, hi;
        outline.getExtents(lo, hi);
        EXPECT_TRUE(lo.isEqualTo(KvGePoint2d(1, 0.88)));
        EXPECT_TRUE(hi.isEqualTo(KvGePoint2d(5, 1.12)));
    }

    // Nothing and status 0: a window assembly, a curtain-wall unit, a curve class without
    // offsets. Refused: no assembly, a curve that is gone, an arc too tight for the band.
    QelDbWindowAssembly window;
    QelDbCurtainWallUnit unit;
    QelGeProfile outline;
    EXPECT_EQ(adapter->getAssemblyProfile(&window, outline), Korv::eOk);
    EXPECT_EQ(adapter->getAssemblyProfile(&unit, outline), Korv::eOk);
    auto* spline = new KvDbSpline;
    KvArray<KvGePoint3d> fit;
    for (const KvGePoint3d& p : {KvGePoint3d(0, 0, 0), KvGePoint3d(2, 1, 0), KvGePoint3d(4, 0, 0)}) fit.append(p);
    EXPECT_EQ(spline->setFitData(fit, 3, 0.0), Korv::eOk);
    const KvDbObjectId splineWall = onCurve(spline);
    {
        KvDbObjectPointer<QelDbCurtainWallLayout> cw(splineWall, KvDb::kForRead);
        EXPECT_EQ(adapter->getAssemblyProfile(cw.object(), outline), Korv::eOk);
    }
    EXPECT_EQ(outline.numRings(), 0);
    EXPECT_EQ(adapter->getAssemblyProfile(nullptr, outline), Korv::eBadInput);
    const KvDbObjectId tight = onCurve(new KvDbArc(KvGePoint3d(0, 0, 0), 0.1, 0.0, pi));
    {
        KvDbObjectPointer<QelDbCurtainWallLayout> cw(tight, KvDb::kForRead);
        EXPECT_EQ(adapter->getAssemblyProfile(cw.object(), outline), Korv::eDataMissing);
        KvDbObjectPointer<KvDbCurve> curve(cw->baselineCurveId(), KvDb::kForWrite);
        ASSERT_EQ(curve->erase(), Korv::eOk);
    }
    KvDbObjectPointer<QelDbCurtainWallLayout> cw(tight, KvDb::kForRead);
    EXPECT_EQ(adapter->getAssemblyProfile(cw.object(), outline), Korv::eDataMissing) << "the curve is gone";
    EXPECT_EQ(outline.numRings(), 0);
}

} // namespace
