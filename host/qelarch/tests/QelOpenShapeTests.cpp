// Opening shapes (outlines, bodies, frames, holes in walls), door hands, gable mass
// elements and the opening values that were added to the opening base's filing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "QelArchTestSupport.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelOpenShape.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"
#include "volumod/Body.h"

namespace {
double arcSegmentArea(double chord, double rise) {
    // The circular segment over the chord with the given rise.
    const double r = (chord * chord / 4.0 + rise * rise) / (2.0 * rise);
    const double half = std::asin(chord / (2.0 * r));
    return r * r * half - (r - rise) * chord / 2.0;
}
} // namespace

TEST(QelOpenShape, OutlinesOfTheShapeCodes) {
    struct Case {
        int type;
        double rise;
        double area;
        double top;
    };
    const double W = 1.2, H = 1.5;
    const Case cases[] = {
        {QelOpenShape::kRectangular, 0.3, W * H, H}, // the rise does not shape a rectangle
        {QelOpenShape::kArchedTop, 0.3, W * (H - 0.3) + arcSegmentArea(W, 0.3), H},
        {QelOpenShape::kPeakPentagon, 0.0, W * H, H}, // no rise: the plain rectangle
        // The peak: the sides 1.2 high, two straight edges up to (0.6, 1.5): 1.2 x 1.2 + 1.2 x 0.3 / 2.
        {QelOpenShape::kPeakPentagon, 0.3, 1.44 + 0.18, H},
        {QelOpenShape::kPeakPentagon, H, W * H / 2.0, H}, // the rise of the whole height: the triangle
        {QelOpenShape::kOval, 0.0, 32.0 * std::sin(2.0 * M_PI / 64.0) * W * H / 4.0, H}, // 64 chords
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QelGeProfile p;
        ASSERT_EQ(QelOpenShape(c.type, W, H, c.rise, 0, 0).profile(p), Korv::eOk);
        EXPECT_NEAR(p.area(), c.area, 1e-9);
        KvGePoint2d lo, hi;
        p.getExtents(lo, hi);
        EXPECT_NEAR(lo.x, 0.0, 1e-9);
        EXPECT_NEAR(lo.y, 0.0, 1e-9);
        EXPECT_NEAR(hi.x, W, 1e-9);
        EXPECT_NEAR(hi.y, c.top, 1e-9);
    }
    QelGeProfile p;
    EXPECT_EQ(QelOpenShape(QelOpenShape::kArchedTop, W, H, H + 0.1, 0, 0).profile(p), Korv::eBadInput);
    EXPECT_EQ(QelOpenShape(QelOpenShape::kPeakPentagon, W, H, H + 0.1, 0, 0).profile(p), Korv::eBadInput);
    EXPECT_EQ(QelOpenShape(QelOpenShape::kPeakPentagon, W, H, -0.1, 0, 0).profile(p), Korv::eBadInput);
    // The peak's top is straight: no segment of its outline is an arc.
    ASSERT_EQ(QelOpenShape(QelOpenShape::kPeakPentagon, W, H, 0.3, 0, 0).profile(p), Korv::eOk);
    ASSERT_EQ(p.numRings(), 1);
    for (int i = 0; i < p.ringAt(0)->numSegments(); ++i) EXPECT_FALSE(p.ringAt(0)->segmentAt(i)->isArc()) << i;
    // Which codes are arcs and which take a rise.
    for (int code = 0; code < QelOpenShape::kLastShape; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(QelOpenShape::hasArchedTop(code), code == 5);
        EXPECT_EQ(QelOpenShape::hasRise(code), code == 5 || code == 6 || code == 7 || code == 10);
    }
    EXPECT_EQ(QelOpenShape(QelOpenShape::kRectangular, 0.0, H, 0, 0, 0).profile(p), Korv::eBadInput);
    EXPECT_EQ(QelOpenShape(QelOpenShape::kCustom, W, H, 0, 0, 0).profile(p), Korv::eBadInput);
    QelOpenShape custom(QelOpenShape::kCustom, W, H, 0, 0, 0);
    QelGeProfile def;
    ASSERT_EQ(def.appendRing(qelarchtest::rectRing(5, 5, 7, 6)), Korv::eOk);
    custom.setCustomProfile(def);
    ASSERT_EQ(custom.profile(p), Korv::eOk);
    EXPECT_NEAR(p.area(), W * H, 1e-9); // fitted to W x H at the origin
}

// Every code has an outline of its own, 1.20 wide and 1.50 high (rise 0.30 where the code takes
// one), its area and box by hand:
//   0 the rectangle 1.80; 1 the round window, the circle inscribed in 1.00 x 1.00 as 64 chords,
//   32 sin(2 pi / 64) 0.25 = 0.784137; 2 the half disc of radius min(0.60, 1.50) = 0.60 on the
//   sill, pi 0.36 / 2 = 0.565487, 0.60 high; 3 the quarter disc of radius min(1.20, 1.50), pi
//   1.44 / 4 = 1.130973, 1.20 high; 4 the oval's 64 chords 32 sin(2 pi / 64) 0.45 = 1.411447;
//   6 the trapezoid, 1.50 high at the left and 1.20 at the right, 1.20 (1.50 + 1.20) / 2 = 1.62
//   (rise 1.50: the right triangle 0.90); 8 and 9 the triangles 1.20 x 1.50 / 2 = 0.90; 10 the
//   peak 1.44 + 0.18 = 1.62; 11 the regular octagon scaled to the box, each corner cut by
//   1 / (2 + sqrt 2) of the side, 1.80 x 2 (sqrt 2 - 1) = 1.491169; 12 the hexagon, corners
//   1/4 in from the sides at the sill and head, 1.80 x 3 / 4 = 1.35; 14 the circle of diameter
//   min(1.20, 1.50) in the box's middle, pi 0.36 = 1.130973, from 0.15 to 1.35; 7 the pointed
//   arch, which rises at least half its width, at a rise of 0.90 (by hand in the test below).
// The hole's section is the outline with its arcs faceted at 32 chords per turn, the triangles
// r^2 sin(pi / 16) / 2 from the centre: the half disc 8 x 0.36 x 0.195090 = 0.561860, the
// quarter disc 4 x 1.44 x 0.195090 = 1.123720, the circle 16 x 0.36 x 0.195090 = 1.123720.
TEST(QelOpenShape, EveryCodeHasAnOutlineOfItsOwn) {
    struct Case {
        int type;
        double W, rise, area, lowY, highY;
        bool arcs;      // true circular arcs in the outline
        double section; // the hole's, its arcs faceted (0: the area)
        std::vector<int> codes;
    };
    const double H = 1.5;
    const Case cases[] = {
        {QelOpenShape::kRectangular, 1.2, 0.3, 1.8, 0.0, 1.5, false, 0, {6, 5, 7, 5}},
        {QelOpenShape::kRound, 1.0, 0.3, 0.784137, 0.0, 1.0, false, 0, {}},
        {QelOpenShape::kHalfRound, 1.2, 0.3, 0.565487, 0.0, 0.6, true, 0.561860, {6, 7}},
        {QelOpenShape::kQuarterRound, 1.2, 0.3, 1.130973, 0.0, 1.2, true, 1.123720, {6, 7, 5}},
        {QelOpenShape::kOval, 1.2, 0.3, 1.411447, 0.0, 1.5, false, 0, {}},
        {QelOpenShape::kTrapezoid, 1.2, 0.3, 1.62, 0.0, 1.5, false, 0, {6, 5, 7, 5}},
        {QelOpenShape::kTrapezoid, 1.2, 0.0, 1.8, 0.0, 1.5, false, 0, {6, 5, 7, 5}},
        {QelOpenShape::kTrapezoid, 1.2, 1.5, 0.9, 0.0, 1.5, false, 0, {6, 7, 5}},
        {QelOpenShape::kIsoscelesTriangle, 1.2, 0.3, 0.9, 0.0, 1.5, false, 0, {6, 7, 7}},
        {QelOpenShape::kRightTriangle, 1.2, 0.3, 0.9, 0.0, 1.5, false, 0, {6, 7, 5}},
        {QelOpenShape::kPeakPentagon, 1.2, 0.3, 1.62, 0.0, 1.5, false, 0, {6, 5, 7, 7, 5}},
        {QelOpenShape::kOctagon, 1.2, 0.3, 1.491169, 0.0, 1.5, false, 0, {6, 6, 5, 7, 7, 7, 5, 6}},
        {QelOpenShape::kHexagon, 1.2, 0.3, 1.35, 0.0, 1.5, false, 0, {6, 6, 7, 7, 7, 6}},
        {QelOpenShape::kCircle, 1.2, 0.3, 1.130973, 0.15, 1.35, true, 1.123720, {6, 7}},
        // The pointed arch rises at least half its width (its rows by hand in the test below).
        {QelOpenShape::kPointedArch, 1.2, 0.9, 1.500440, 0.0, 1.5, true, 1.493296, {6, 5, 7, 7, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.type << " rise " << c.rise);
        const double h = c.type == QelOpenShape::kRound ? 1.0 : H;
        QelGeProfile p;
        ASSERT_EQ(QelOpenShape(c.type, c.W, h, c.rise, 0, 0).profile(p), Korv::eOk);
        ASSERT_EQ(p.numRings(), 1);
        EXPECT_NEAR(p.area(), c.area, 1e-6);
        KvGePoint2d lo, hi;
        p.getExtents(lo, hi);
        EXPECT_NEAR(lo.x, 0.0, 1e-9);
        EXPECT_NEAR(hi.x, c.W, 1e-9);
        EXPECT_NEAR(lo.y, c.lowY, 1e-9);
        EXPECT_NEAR(hi.y, c.highY, 1e-9);
        const QelGeRing* ring = p.ringAt(0);
        bool arcs = false;
        std::vector<int> codes;
        for (int i = 0; i < ring->numSegments(); ++i) {
            arcs = arcs || ring->segmentAt(i)->isArc();
            codes.push_back(ring->segmentAt(i)->code());
        }
        EXPECT_EQ(arcs, c.arcs);
        if (!c.codes.empty()) {
            EXPECT_EQ(codes, c.codes);
        }
        // The hole is the outline through the wall: a body 0.30 deep holds its section 0.30 times.
        Volumod::Body b;
        ASSERT_EQ(QelOpenShape(c.type, c.W, h, c.rise, 0, 0).body(0.3, b), Korv::eOk);
        EXPECT_NEAR(b.volume(), 0.3 * (c.section > 0.0 ? c.section : c.area), 1e-6);
    }
    // A trapezoid refuses a rise above its height or below 0, as the peak does.
    QelGeProfile p;
    EXPECT_EQ(QelOpenShape(QelOpenShape::kTrapezoid, 1.2, H, H + 0.1, 0, 0).profile(p), Korv::eBadInput);
    EXPECT_EQ(QelOpenShape(QelOpenShape::kTrapezoid, 1.2, H, -0.1, 0, 0).profile(p), Korv::eBadInput);
}

// The pointed arch (code 7): the jambs up to s = H - rise, then two arcs of the radius
// r = ((W/2)^2 + rise^2) / W, centred on the springing line at (W - r, s) and (r, s), meeting at
// the apex (W/2, H); each sweeps t with tan t = rise / (r - W/2). Each arc's piece beside the
// middle is its sector less the triangle centre, (W/2, s), apex, so
//   area = W s + r^2 t - (r - W/2) rise, perimeter = W + 2 s + 2 r t.
// The hole's arcs are faceted at 32 chords a turn, n = ceil(16 t / pi) per arc, each chord
// leaving out the segment r^2 (t/n - sin(t/n)) / 2. By hand:
//   1.20 x 1.50, rise 0.90: r = (0.36 + 0.81) / 1.20 = 0.975, tan t = 0.90 / 0.375 = 12 / 5, t =
//     1.176005: area 0.72 + 0.950625 t - 0.3375 = 1.500440, perimeter 2.40 + 1.95 t = 4.693210;
//     n = 6: section 1.493296;
//   1.00 x 2.00, rise sqrt 3 / 2 (the equilateral arch, r = W = 1, t = pi / 3): area 1.133975 +
//     pi / 3 - sqrt 3 / 4 = 1.748159, perimeter 1.00 + 2.267949 + 2 pi / 3 = 5.362344; n = 6:
//     1.742851;
//   1.20 x 1.50, rise 0.60 (r = 0.60, t = pi / 2: the round arch on its jambs): 1.08 + 0.36 pi / 2
//     = 1.645487, perimeter 1.20 + 1.80 + 0.60 pi = 4.884956; n = 8: 1.641860;
//   1.00 x 1.50, rise 1.50 (no jambs; r = (0.25 + 2.25) / 1.00 = 2.5, tan t = 1.50 / 2.00 = 3 / 4,
//     t = 0.643501): 6.25 t - 3.00 = 1.021882, perimeter 1.00 + 5 t = 4.217506; n = 4: 1.004556.
// A rise below half the width (its arcs would climb above the apex) or above the height is
// refused; rise 0 is the rectangle.
TEST(QelOpenShape, APointedArchIsTwoArcsSpringingUprightFromItsJambs) {
    struct Case {
        double W, H, rise, area, perimeter, section;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {1.20, 1.50, 0.90, 1.500440, 4.693210, 1.493296, {6, 5, 7, 7, 5}},
        {1.00, 2.00, std::sqrt(3.0) / 2.0, 1.748159, 5.362344, 1.742851, {6, 5, 7, 7, 5}},
        {1.20, 1.50, 0.60, 1.645487, 4.884956, 1.641860, {6, 5, 7, 7, 5}},
        {1.00, 1.50, 1.50, 1.021882, 4.217506, 1.004556, {6, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H << " rise " << c.rise);
        QelGeProfile p;
        ASSERT_EQ(QelOpenShape(QelOpenShape::kPointedArch, c.W, c.H, c.rise, 0, 0).profile(p), Korv::eOk);
        ASSERT_EQ(p.numRings(), 1);
        EXPECT_NEAR(p.area(), c.area, 1e-6);
        KvGePoint2d lo, hi;
        p.getExtents(lo, hi);
        EXPECT_NEAR(lo.x, 0.0, 1e-9);
        EXPECT_NEAR(lo.y, 0.0, 1e-9);
        EXPECT_NEAR(hi.x, c.W, 1e-9);
        EXPECT_NEAR(hi.y, c.H, 1e-9);
        const QelGeRing* ring = p.ringAt(0);
        double perimeter = 0.0;
        std::vector<int> codes;
        bool apex = false;
        for (int i = 0; i < ring->numSegments(); ++i) {
            perimeter += ring->segmentAt(i)->length();
            codes.push_back(ring->segmentAt(i)->code());
            const KvGePoint2d a = ring->segmentAt(i)->startPoint();
            apex = apex || (std::fabs(a.x - c.W / 2.0) < 1e-12 && std::fabs(a.y - c.H) < 1e-12);
        }
        EXPECT_NEAR(perimeter, c.perimeter, 1e-6);
        EXPECT_EQ(codes, c.codes);
        EXPECT_TRUE(apex) << "the arcs meet at (W/2, H)";
        Volumod::Body b;
        ASSERT_EQ(QelOpenShape(QelOpenShape::kPointedArch, c.W, c.H, c.rise, 0, 0).body(0.3, b), Korv::eOk);
        EXPECT_NEAR(b.volume(), 0.3 * c.section, 1e-6);
    }
    QelGeProfile p;
    EXPECT_EQ(QelOpenShape(QelOpenShape::kPointedArch, 1.2, 1.5, 0.59, 0, 0).profile(p), Korv::eBadInput);
    EXPECT_EQ(QelOpenShape(QelOpenShape::kPointedArch, 1.2, 1.5, 1.6, 0, 0).profile(p), Korv::eBadInput);
    EXPECT_EQ(QelOpenShape(QelOpenShape::kPointedArch, 1.2, 1.5, -0.1, 0, 0).profile(p), Korv::eBadInput);
    ASSERT_EQ(QelOpenShape(QelOpenShape::kPointedArch, 1.2, 1.5, 0.0, 0, 0).profile(p), Korv::eOk);
    EXPECT_NEAR(p.area(), 1.80, 1e-12);
}

// The outline's segments carry their side: sill 6, head 7 (an arc too), jambs 5; a copy keeps them.
TEST(QelOpenShape, OutlineSegmentsCarryTheirSide) {
    struct Case {
        int type;
        double rise;
        std::vector<int> codes;
    };
    for (const Case& c :
         {Case{QelOpenShape::kRectangular, 0.0, {6, 5, 7, 5}}, Case{QelOpenShape::kArchedTop, 0.3, {6, 5, 7, 5}},
          Case{QelOpenShape::kArchedTop, 1.5, {6, 7}}, Case{QelOpenShape::kPeakPentagon, 0.3, {6, 5, 7, 7, 5}},
          Case{QelOpenShape::kPeakPentagon, 1.5, {6, 7, 7}}}) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.rise);
        QelGeProfile p;
        ASSERT_EQ(QelOpenShape(c.type, 1.2, 1.5, c.rise, 0, 0).profile(p), Korv::eOk);
        const QelGeProfile copy(p);
        std::vector<int> codes;
        for (int i = 0; i < copy.ringAt(0)->numSegments(); ++i) codes.push_back(copy.ringAt(0)->segmentAt(i)->code());
        EXPECT_EQ(codes, c.codes);
    }
    QelGeProfile oval;
    ASSERT_EQ(QelOpenShape(QelOpenShape::kOval, 1.2, 1.5, 0, 0, 0).profile(oval), Korv::eOk);
    for (int i = 0; i < oval.ringAt(0)->numSegments(); ++i) EXPECT_EQ(oval.ringAt(0)->segmentAt(i)->code(), 5);
}

TEST(QelOpenShape, BodyIsTheOutlineAcrossTheWallAndTheFrameItsRing) {
    const QelOpenShape shape(QelOpenShape::kRectangular, 1.0, 2.0, 0, 0.1, 0.08);
    Volumod::Body b;
    ASSERT_EQ(shape.body(0.3, b), Korv::eOk);
    EXPECT_NEAR(b.volume(), 0.6, 1e-9);
    const Volumod::Interval3d box = b.interval();
    EXPECT_NEAR(box.lower().y, -0.15, 1e-9);
    EXPECT_NEAR(box.upper().y, 0.15, 1e-9);
    EXPECT_NEAR(box.upper().z, 2.0, 1e-9);
    Volumod::Body frame;
    ASSERT_EQ(shape.frameBody(frame), Korv::eOk);
    EXPECT_NEAR(frame.volume(), (2.0 - 0.8 * 1.8) * 0.08, 1e-9);
    EXPECT_EQ(shape.body(0.0, b), Korv::eBadInput);
}

TEST(QelOpenShape, ArchedWindowCutsItsOutlineThroughTheWall) {
    KvDbDatabase db(true, true);
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(&db, QelDbWindowStyle::desc(), L"Bogen", styleId), Korv::eOk);
    QelDbWindowStyle* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, styleId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(s->setShapeType(QelOpenShape::kArchedTop), Korv::eOk);
    s->close();
    QelDbWall* wall = new QelDbWall();
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
    const KvDbObjectId wallId = qelarchtest::append(db, wall);
    QelDbWindow* w = new QelDbWindow();
    ASSERT_EQ(w->setSize(1.2, 1.5), Korv::eOk);
    ASSERT_EQ(w->setRise(0.3), Korv::eOk);
    ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
    const KvDbObjectId wId = qelarchtest::append(db, w);
    ASSERT_EQ(kvdbOpenObject(w, wId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->anchorTo(wall, 1.0, 0.9), Korv::eOk);
    EXPECT_EQ(w->shapeCode(), QelOpenShape::kArchedTop);
    w->close();
    KvArray<void*> bodies;
    ASSERT_EQ(wall->getComponentBodies(bodies, false, false, false, true, false, false, false), Korv::eOk);
    wall->close();
    ASSERT_EQ(bodies.length(), 1);
    auto* b = static_cast<Volumod::Body*>(bodies[0]);
    const double hole = 1.2 * 1.2 + arcSegmentArea(1.2, 0.3);
    EXPECT_NEAR(b->volume(), (5.0 * 2.5 - hole) * 0.3, 5e-3); // the arc is faceted
    delete b;
}

// A window under a gable (code 10) cuts its peaked outline exactly, and a drawing filed with it
// reads it so: 1.80 x 1.76, rise 0.90, on a sill of 0.60 (the peak at 2.36, below the top) in the
// wall 5 x 2.50 x 0.30 (3.75): the hole 1.80 x 0.86 + 1.80 x 0.90 / 2 = 2.358 m2 takes 2.358 x
// 0.30 = 0.7074, the wall keeps 3.0426 (an arc of that rise would take 2.82 x 0.30).
TEST(QelOpenShape, PeakedWindowCutsItsOutlineAndIsReadSo) {
    testkit::TempDir dir;
    KvDbHandle wallH;
    auto wallVolume = [](QelDbWall* wall) {
        KvArray<void*> bodies;
        EXPECT_EQ(wall->getComponentBodies(bodies, false, false, false, true, false, false, false), Korv::eOk);
        double v = 0.0;
        for (int i = 0; i < bodies.length(); ++i) {
            v += static_cast<Volumod::Body*>(bodies[i])->volume();
            delete static_cast<Volumod::Body*>(bodies[i]);
        }
        return v;
    };
    const double kept = 5.0 * 2.5 * 0.3 - (1.8 * 0.86 + 1.8 * 0.9 / 2.0) * 0.3;
    {
        KvDbDatabase db(true, true);
        KvDbObjectId styleId;
        ASSERT_EQ(QelDbStyle::create(&db, QelDbWindowStyle::desc(), L"Giebel", styleId), Korv::eOk);
        QelDbWindowStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, styleId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setShapeType(QelOpenShape::kPeakPentagon), Korv::eOk);
        s->close();
        QelDbWall* wall = new QelDbWall();
        ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
        const KvDbObjectId wallId = qelarchtest::append(db, wall);
        wallH = wallId.handle();
        QelDbWindow* w = new QelDbWindow();
        ASSERT_EQ(w->setSize(1.8, 1.76), Korv::eOk);
        ASSERT_EQ(w->setRise(0.9), Korv::eOk);
        ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
        const KvDbObjectId wId = qelarchtest::append(db, w);
        ASSERT_EQ(kvdbOpenObject(w, wId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(w->anchorTo(wall, 1.0, 0.6), Korv::eOk);
        w->close();
        EXPECT_NEAR(wallVolume(wall), kept, 1e-9); // straight edges: nothing is faceted
        wall->close();
        ASSERT_EQ(db.saveAs(dir.file("peak.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("peak.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, wallH), Korv::eOk);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, id, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(wallVolume(wall), kept, 1e-9);
    wall->close();
}

// A custom outline cuts itself, not its W x H box: the pentagon (0,0) (1,0) (1,1) (0.5,1.5)
// (0,1) of area 1.25, fitted to 1.20 x 1.80 (x 1.2, z 1.2), holds 1.25 * 1.44 = 1.80 m2 and
// takes 1.80 * 0.30 = 0.54 of the wall 5 x 0.30 x 2.50 (3.75), through a plain opening's own
// definition and through a window style's; splayed 0.10 through the wall it takes 0.10 * 1.80
// * 0.30 more (the outline's height times the splay times the depth), 0.594; a custom code
// without a definition cuts the box, 1.20 * 1.80 * 0.30 = 0.648.
TEST(QelOpeningBase, ACustomOutlineCutsItsOwnShapeThroughTheWall) {
    KvDbDatabase db(true, true);
    QelGeProfile pentagon;
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    for (const KvGePoint2d& p :
         {KvGePoint2d(0, 0), KvGePoint2d(1, 0), KvGePoint2d(1, 1), KvGePoint2d(0.5, 1.5), KvGePoint2d(0, 1)}) {
        pts.append(p);
        bulges.append(0.0);
    }
    ASSERT_EQ(pentagon.appendRing(new QelGeRing(pts, bulges)), Korv::eOk);
    KvDbObjectId outlineId;
    ASSERT_EQ(QelDbProfileDef::create(&db, L"Giebel", pentagon, outlineId), Korv::eOk);
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(&db, QelDbWindowStyle::desc(), L"Giebelfenster", styleId), Korv::eOk);
    {
        QelDbWindowStyle* st = nullptr;
        ASSERT_EQ(kvdbOpenObject(st, styleId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(st->setShapeType(QelOpenShape::kCustom), Korv::eOk);
        st->setProfileId(outlineId);
        st->close();
    }
    struct Case {
        const char* what;
        bool window, definition;
        double splay, removed;
    };
    for (const Case& c : {Case{"opening", false, true, 0.0, 0.54}, Case{"window", true, true, 0.0, 0.54},
                          Case{"splayed", false, true, 0.10, 0.594}, Case{"no definition", false, false, 0.0, 0.648}}) {
        SCOPED_TRACE(c.what);
        QelDbWall* wall = new QelDbWall();
        ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
        const KvDbObjectId wallId = qelarchtest::append(db, wall);
        QelDbOpeningBase* o = nullptr;
        if (c.window) {
            auto* w = new QelDbWindow();
            ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
            o = w;
        } else {
            auto* plain = new QelDbOpening();
            ASSERT_EQ(plain->setOwnShapeType(QelOpenShape::kCustom), Korv::eOk);
            if (c.definition) plain->setOwnProfileId(outlineId);
            o = plain;
        }
        ASSERT_EQ(o->setSize(1.2, 1.8), Korv::eOk);
        ASSERT_EQ(o->setSplay(c.splay, true), Korv::eOk);
        const KvDbObjectId oId = qelarchtest::append(db, o);
        ASSERT_EQ(kvdbOpenObject(o, oId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(o->anchorTo(wall, 1.0, 0.3), Korv::eOk);
        o->close();
        KvArray<void*> bodies;
        ASSERT_EQ(wall->getComponentBodies(bodies, false, false, false, true, false, false, false), Korv::eOk);
        Volumod::Body whole;
        ASSERT_EQ(wall->bodyLocal(whole), Korv::eOk);
        wall->close();
        ASSERT_EQ(bodies.length(), 1);
        auto* b = static_cast<Volumod::Body*>(bodies[0]);
        EXPECT_NEAR(b->volume(), 3.75 - c.removed, 1e-9);
        EXPECT_NEAR(whole.volume(), 3.75 - c.removed, 1e-9);
        delete b;
    }
}

// A splayed opening's hole has the outline on the plain face and is wider by the splay at
// each jamb on the other face: within the wall (0.30, faces at -0.15 and 0.15) the hole takes
// h * 0.30 * (w + splay), whichever face is splayed; head and sill stay level.
TEST(QelOpeningBase, SplayedHoleWidensTheJambsTowardsTheSplayedFace) {
    KvDbDatabase db(true, true);
    QelDbWall* wall = new QelDbWall();
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
    const KvDbObjectId wallId = qelarchtest::append(db, wall);
    QelDbOpening* o = new QelDbOpening();
    ASSERT_EQ(o->setSize(1.2, 1.3), Korv::eOk);
    EXPECT_EQ(o->setSplay(-0.1, true), Korv::eBadInput);
    EXPECT_EQ(o->setSplay(std::nan(""), true), Korv::eBadInput);
    const KvDbObjectId oId = qelarchtest::append(db, o);
    ASSERT_EQ(kvdbOpenObject(o, oId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(o->anchorTo(wall, 1.0, 0.9), Korv::eOk);
    o->close();
    wall->close();
    struct Case {
        double splay;
        bool second;
        double yWide; // the face where the hole is widest
    };
    for (const Case& c :
         {Case{0.0, true, 0.15}, Case{0.10, true, 0.15}, Case{0.10, false, -0.15}, Case{0.25, false, -0.15}}) {
        SCOPED_TRACE(c.splay);
        SCOPED_TRACE(c.second);
        ASSERT_EQ(kvdbOpenObject(o, oId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(o->setSplay(c.splay, c.second), Korv::eOk);
        o->close();
        ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
        KvArray<void*> bodies;
        ASSERT_EQ(wall->getComponentBodies(bodies, false, false, false, true, false, false, false), Korv::eOk);
        Volumod::Body hole;
        ASSERT_EQ(kvdbOpenObject(o, oId, KvDb::kForRead), Korv::eOk);
        ASSERT_EQ(wall->openingCutter(o, hole), Korv::eOk);
        o->close();
        wall->close();
        ASSERT_EQ(bodies.length(), 1);
        auto* b = static_cast<Volumod::Body*>(bodies[0]);
        EXPECT_NEAR(b->volume(), 5.0 * 2.5 * 0.3 - 1.3 * 0.3 * (1.2 + c.splay), 1e-9);
        delete b;
        // The hole's section on each face: the outline, widened by the splay on one side.
        for (double y : {-0.15, 0.15}) {
            Volumod::Body slab = Volumod::Body::box(Volumod::Point3d(0, y - 1e-4, 0), Volumod::Vector3d(5, 2e-4, 2.5));
            slab *= hole;
            const double w = 1.2 + (y == c.yWide ? 2 * c.splay : 0.0);
            EXPECT_NEAR(slab.volume(), w * 1.3 * 2e-4, 1e-7) << y;
        }
    }
}

// Every outline splays, through the whole wall or over a depth from the splayed face: at
// every depth the outline is widened along the wall by the same amount on both sides (every
// outline point keeps its height, head and sill stay level), growing from nothing where the
// splay starts to the splay at each side on the splayed face. So a cross-section of the hole
// has the outline's area A plus 2 c H (H the outline's height, c the widening there), and the
// splayed hole takes s H D more of the wall than the straight one (s the splay, D its depth).
TEST(QelOpeningBase, EveryOutlineSplaysOverItsDepthWithHeadAndSillLevel) {
    KvDbDatabase db(true, true);
    struct Case {
        int shape;
        double rise, splay;
        bool second;
        double depth, D; // as set, and as it acts
    };
    const Case cases[] = {
        {QelOpenShape::kRectangular, 0.0, 0.10, true, 0.12, 0.12},
        {QelOpenShape::kArchedTop, 0.3, 0.10, true, 0.0, 0.30},   // 10 chords, the top a vertex
        {QelOpenShape::kArchedTop, 0.6, 0.05, false, 0.2, 0.2},   // a half circle on the jambs
        {QelOpenShape::kArchedTop, 0.24, 0.08, false, 0.5, 0.30}, // deeper than the wall: all of it
        {QelOpenShape::kOval, 0.0, 0.10, true, 0.06, 0.06},
    };
    const double W = 1.2, H = 1.5, x0 = 1.0, z0 = 0.9, span = 0.3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " rise " << c.rise << " depth " << c.depth);
        QelDbWall* wall = new QelDbWall();
        ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
        const KvDbObjectId wallId = qelarchtest::append(db, wall);
        QelDbOpening* o = new QelDbOpening();
        ASSERT_EQ(o->setSize(W, H), Korv::eOk);
        ASSERT_EQ(o->setOwnShapeType(c.shape), Korv::eOk);
        ASSERT_EQ(o->setRise(c.rise), Korv::eOk);
        const KvDbObjectId oId = qelarchtest::append(db, o);
        ASSERT_EQ(kvdbOpenObject(o, oId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(o->anchorTo(wall, x0, z0), Korv::eOk);
        EXPECT_EQ(o->setSplay(0.1, true, -0.01), Korv::eBadInput);
        EXPECT_EQ(o->setSplay(0.1, true, std::nan("")), Korv::eBadInput);
        o->close();
        wall->close();
        auto measure = [&](double splay, Volumod::Body& hole) {
            EXPECT_EQ(kvdbOpenObject(o, oId, KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(o->setSplay(splay, c.second, c.depth), Korv::eOk);
            o->close();
            EXPECT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
            KvArray<void*> bodies;
            EXPECT_EQ(wall->getComponentBodies(bodies, false, false, false, true, false, false, false), Korv::eOk);
            EXPECT_EQ(kvdbOpenObject(o, oId, KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(wall->openingCutter(o, hole), Korv::eOk);
            o->close();
            wall->close();
            double v = 0.0;
            for (int i = 0; i < bodies.length(); ++i) {
                v += static_cast<Volumod::Body*>(bodies[i])->volume();
                delete static_cast<Volumod::Body*>(bodies[i]);
            }
            return v;
        };
        Volumod::Body straight, splayed;
        const double removedStraight = 5.0 * 2.5 * span - measure(0.0, straight);
        const double removedSplayed = 5.0 * 2.5 * span - measure(c.splay, splayed);
        const double A = removedStraight / span; // the faceted outline's area
        EXPECT_NEAR(removedSplayed - removedStraight, c.splay * H * c.D, 1e-9);
        // Sections: on the plain face and where the splay starts the outline; on the splayed face
        // the outline widened by the splay at each side, as high as the outline.
        const double splayedFace = c.second ? 0.15 : -0.15, out = c.second ? 1.0 : -1.0;
        struct Section {
            double y, widening;
        };
        for (const Section& sec : {Section{-splayedFace, 0.0}, Section{splayedFace - out * (c.D + 1e-3), 0.0},
                                   Section{splayedFace, c.splay}, Section{splayedFace - out * c.D / 2, c.splay / 2}}) {
            SCOPED_TRACE(sec.y);
            Volumod::Body slab =
                Volumod::Body::box(Volumod::Point3d(0, sec.y - 1e-4, 0), Volumod::Vector3d(5, 2e-4, 2.5));
            slab *= splayed;
            EXPECT_NEAR(slab.volume() / 2e-4, A + 2 * sec.widening * H, 1e-4);
            const Volumod::Interval3d box = slab.interval();
            EXPECT_NEAR(box.lower().z, z0, 1e-9);
            EXPECT_NEAR(box.upper().z, z0 + H, 1e-9);
            EXPECT_NEAR(box.lower().x, x0 - sec.widening, 2e-4); // the slab's own depth
            EXPECT_NEAR(box.upper().x, x0 + W + sec.widening, 2e-4);
        }
    }
}

// A rebate leaves the wall standing inside the outline by its width over its depth from its
// face: at the jambs (2 sides), the jambs and the sill (3), every side (4). Within the wall the
// hole then takes t (W H - (W - 2r)(H - r_sill - r_head)) less than the straight one. It is
// left out where it would meet the splay or close the outline.
TEST(QelOpeningBase, RebateNarrowsTheHoleOverItsDepth) {
    KvDbDatabase db(true, true);
    const double W = 1.2, H = 1.5, span = 0.3, gross = 5.0 * 2.5 * span;
    struct Case {
        double width, depth;
        bool second;
        int sides;
        double splay;
        bool splaySecond;
        double splayDepth, removed;
    };
    const double straight = W * H * span;
    const Case cases[] = {
        {0.05, 0.10, false, 4, 0.0, false, 0.0, straight - 0.10 * (W * H - 1.1 * 1.4)},
        {0.05, 0.10, true, 3, 0.0, false, 0.0, straight - 0.10 * (W * H - 1.1 * 1.45)},
        {0.05, 0.06, true, 2, 0.0, false, 0.0, straight - 0.06 * 2 * 0.05 * H},
        {0.05, 0.5, true, 2, 0.0, false, 0.0, straight - span * 2 * 0.05 * H}, // through the wall
        {0.05, 0.10, false, 4, 0.10, true, 0.12, straight + 0.10 * H * 0.12 - 0.10 * (W * H - 1.1 * 1.4)},
        {0.05, 0.10, true, 4, 0.10, true, 0.12, straight + 0.10 * H * 0.12},  // meets the splay: none
        {0.05, 0.20, false, 4, 0.10, true, 0.12, straight + 0.10 * H * 0.12}, // meets it inside
        {0.60, 0.10, false, 2, 0.0, false, 0.0, straight},                    // closes the outline
        {0.05, 0.0, false, 4, 0.0, false, 0.0, straight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.depth << " " << c.second << " " << c.sides << " "
                                        << c.splay);
        QelDbWall* wall = new QelDbWall();
        ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), span, 2.5), Korv::eOk);
        const KvDbObjectId wallId = qelarchtest::append(db, wall);
        QelDbOpening* o = new QelDbOpening();
        ASSERT_EQ(o->setSize(W, H), Korv::eOk);
        EXPECT_EQ(o->setRebate(-0.01, 0.1, true), Korv::eBadInput);
        EXPECT_EQ(o->setRebate(0.05, std::nan(""), true), Korv::eBadInput);
        EXPECT_EQ(o->setRebate(0.05, 0.1, true, 5), Korv::eBadInput);
        ASSERT_EQ(o->setRebate(c.width, c.depth, c.second, c.sides), Korv::eOk);
        ASSERT_EQ(o->setSplay(c.splay, c.splaySecond, c.splayDepth), Korv::eOk);
        const KvDbObjectId oId = qelarchtest::append(db, o);
        ASSERT_EQ(kvdbOpenObject(o, oId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(o->anchorTo(wall, 1.0, 0.9), Korv::eOk);
        o->close();
        KvArray<void*> bodies;
        ASSERT_EQ(wall->getComponentBodies(bodies, false, false, false, true, false, false, false), Korv::eOk);
        wall->close();
        ASSERT_EQ(bodies.length(), 1);
        auto* b = static_cast<Volumod::Body*>(bodies[0]);
        EXPECT_NEAR(gross - b->volume(), c.removed, 1e-9);
        delete b;
    }
}

TEST(QelOpeningBase, SplayAndRebateScaleWithTheOpening) {
    KvDbDatabase db(true, true);
    QelDbOpening* o = new QelDbOpening();
    ASSERT_EQ(o->setSize(1.2, 1.3), Korv::eOk);
    ASSERT_EQ(o->setSplay(0.1, false, 0.12), Korv::eOk);
    ASSERT_EQ(o->setRebate(0.05, 0.06, true, 2), Korv::eOk);
    const KvDbObjectId id = qelarchtest::append(db, o);
    ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(o->scaleBy(QelScaleInfo(&db, QelUnit::kMeter, QelUnit::kMillimeter)), Korv::eOk);
    EXPECT_NEAR(o->splay(), 100.0, 1e-9);
    EXPECT_NEAR(o->splayDepth(), 120.0, 1e-9);
    EXPECT_NEAR(o->rebateWidth(), 50.0, 1e-9);
    EXPECT_NEAR(o->rebateDepth(), 60.0, 1e-9);
    EXPECT_FALSE(o->splayOnSecondFace());
    EXPECT_TRUE(o->rebateOnSecondFace());
    EXPECT_EQ(o->rebateSides(), 2);
    o->close();
}

TEST(QelDoor, MirroredWhenItsAxesTurnClockwiseInPlan) {
    QelDbDoor door;
    EXPECT_FALSE(door.isMirrored());
    KvGeMatrix3d m;
    m.setCoordSystem(KvGePoint3d(1, 2, 0), KvGeVector3d(0, 1, 0), KvGeVector3d(1, 0, 0), KvGeVector3d(0, 0, -1));
    ASSERT_EQ(door.setEcs(m), Korv::eOk);
    EXPECT_TRUE(door.isMirrored());
}

TEST(QelMassElem, GablePrismAndItsQueries) {
    QelDbMassElem e;
    EXPECT_EQ(e.setGable(2.0, 3.0, 4.0, 4.5), Korv::eBadInput);
    ASSERT_EQ(e.setGable(2.0, 3.0, 4.0, 1.0), Korv::eOk);
    EXPECT_EQ(e.shape(), QelDbMassElem::kGable);
    EXPECT_DOUBLE_EQ(e.rise(), 1.0);
    EXPECT_DOUBLE_EQ(e.radius(), 0.0);
    Volumod::Body b;
    ASSERT_EQ(e.bodyLocal(b), Korv::eOk);
    EXPECT_NEAR(b.volume(), (2.0 * 3.0 + 2.0 * 1.0 / 2.0) * 3.0, 1e-9);
    ASSERT_EQ(e.setCylinder(0.5, 2.0), Korv::eOk);
    EXPECT_DOUBLE_EQ(e.radius(), 0.5);
    EXPECT_DOUBLE_EQ(e.rise(), 0.0);
    EXPECT_NEAR(e.xAxis().x, 1.0, 1e-12);
    EXPECT_NEAR(e.yAxis().y, 1.0, 1e-12);
}

TEST(QelOpeningBase, NewValuesSurviveSaveAndReopen) {
    testkit::TempDir dir;
    KvDbHandle openingH, doorH, groupH, elemH;
    {
        KvDbDatabase db(true, true);
        QelDbOpening* o = new QelDbOpening();
        ASSERT_EQ(o->setOwnShapeType(QelOpenShape::kArchedTop), Korv::eOk);
        EXPECT_EQ(o->setOwnShapeType(15), Korv::eBadInput);
        ASSERT_EQ(o->setRise(0.25), Korv::eOk);
        ASSERT_EQ(o->setSplay(0.12, false, 0.08), Korv::eOk);
        ASSERT_EQ(o->setRebate(0.04, 0.06, true, 3), Korv::eOk);
        openingH = qelarchtest::append(db, o).handle();
        QelDbDoor* d = new QelDbDoor();
        ASSERT_EQ(d->setMeasuredToFrameOutside(true), Korv::eOk);
        doorH = qelarchtest::append(db, d).handle();
        QelDbMassElem* e = new QelDbMassElem();
        ASSERT_EQ(e->setGable(1, 2, 3, 0.5), Korv::eOk);
        const KvDbObjectId elemId = qelarchtest::append(db, e);
        elemH = elemId.handle();
        QelDbMassGroup* g = new QelDbMassGroup();
        ASSERT_EQ(g->addMember(elemId, QelDbMassGroup::kAdd), Korv::eOk);
        g->setDescription(L"Anbau");
        groupH = qelarchtest::append(db, g).handle();
        ASSERT_EQ(db.saveAs(dir.file("openings.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("openings.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, openingH), Korv::eOk);
    QelDbOpening* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(o->shapeCode(), QelOpenShape::kArchedTop);
    EXPECT_DOUBLE_EQ(o->rise(), 0.25);
    EXPECT_DOUBLE_EQ(o->splay(), 0.12);
    EXPECT_FALSE(o->splayOnSecondFace());
    EXPECT_DOUBLE_EQ(o->splayDepth(), 0.08);
    EXPECT_DOUBLE_EQ(o->rebateWidth(), 0.04);
    EXPECT_DOUBLE_EQ(o->rebateDepth(), 0.06);
    EXPECT_TRUE(o->rebateOnSecondFace());
    EXPECT_EQ(o->rebateSides(), 3);
    o->close();
    ASSERT_EQ(db.getKvDbObjectId(id, false, doorH), Korv::eOk);
    QelDbDoor* d = nullptr;
    ASSERT_EQ(kvdbOpenObject(d, id, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(d->measuredToFrameOutside());
    d->close();
    ASSERT_EQ(db.getKvDbObjectId(id, false, elemH), Korv::eOk);
    QelDbMassElem* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(e->rise(), 0.5);
    e->close();
    ASSERT_EQ(db.getKvDbObjectId(id, false, groupH), Korv::eOk);
    QelDbMassGroup* g = nullptr;
    ASSERT_EQ(kvdbOpenObject(g, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(g->elementCount(), 1);
    EXPECT_EQ(g->description(), L"Anbau");
    g->close();
}

TEST(QelOpeningAnchor, EndcapStylesFlipsAndPositionSurviveSaveAndAreCopied) {
    testkit::TempDir dir;
    KvDbHandle anchorH;
    KvDbObjectId capId;
    {
        KvDbDatabase db(true, true);
        QelDbWall* wall = new QelDbWall();
        ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
        const KvDbObjectId wallId = qelarchtest::append(db, wall);
        const KvDbObjectId id = qelarchtest::append(db, new QelDbOpening());
        ASSERT_EQ(QelDbEndcapStyle::create(&db, L"Anschlag", capId), Korv::eOk);
        QelDbOpening* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(o->anchorTo(wall, 1.0, 0.9), Korv::eOk);
        wall->close();
        QelDbAnchorOpeningToWall* a = nullptr;
        ASSERT_EQ(kvdbOpenObject(a, o->anchorId(), KvDb::kForWrite), Korv::eOk);
        o->close();
        a->setStartEndcapStyle(capId);
        a->setFlips(true, false);
        a->setPosition({0.05, 0, 0});
        anchorH = a->objectId().handle();
        QelDbAnchorOpeningToWall copy;
        copy.copyValuesFrom(a);
        EXPECT_EQ(copy.startEndcapStyle(), capId);
        EXPECT_TRUE(copy.flipX());
        EXPECT_TRUE(copy.wallId().isNull()) << "the copy is pointed at its own wall later";
        a->close();
        ASSERT_EQ(db.saveAs(dir.file("anchor.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("anchor.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, anchorH), Korv::eOk);
    QelDbAnchorOpeningToWall* a = nullptr;
    ASSERT_EQ(kvdbOpenObject(a, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(a->startEndcapStyle().handle(), capId.handle());
    EXPECT_TRUE(a->endEndcapStyle().isNull());
    EXPECT_TRUE(a->flipX());
    EXPECT_FALSE(a->flipY());
    EXPECT_DOUBLE_EQ(a->position().offset, 0.05);
    EXPECT_EQ(a->position().mode, 0);
    a->close();
}
