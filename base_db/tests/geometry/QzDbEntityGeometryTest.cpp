// Entities against profiles: clipping, polylines and hatch loops as rings, polyline
// points, and equality of entities.

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "GeometryTestSupport.h"

#include <gtest/gtest.h>
#include <kvdb/KvDbDatabase.h>
#include <kvdb/KvDbEntity.h>
#include <kvdb/KvDbHostApplicationServices.h>
#include <qelprofile/QelGeProfile.h>
#include <volumod/Epsilon.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {
using G = QzDbGeometryUtils;
using P = QzDbProfileUtils;
using geomtest::arr;
using geomtest::kPi;
std::unique_ptr<QelGeProfile> profileOf(std::vector<KvGePoint2d> pts) {
    KvArray<KvGePoint2d> p;
    for (auto& q : pts) p.append(q);
    auto* r = new QelGeRing(p);
    r->setOrientation(true);
    auto prof = std::make_unique<QelGeProfile>();
    (void)prof->appendRing(r);
    return prof;
}
std::unique_ptr<QelGeProfile> square() { return profileOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }
// A U open at the top: arms x 0..3 and 7..10, joined below y = 3.
std::unique_ptr<QelGeProfile> uShape() {
    return profileOf({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}});
}
KvDbPolyline* polyline(std::vector<KvGePoint2d> pts, std::vector<double> bulges, bool closed) {
    auto* pl = new KvDbPolyline();
    for (size_t i = 0; i < pts.size(); ++i)
        (void)pl->addVertexAt(static_cast<unsigned>(i), pts[i], i < bulges.size() ? bulges[i] : 0.0);
    pl->setClosed(closed);
    return pl;
}
void freeAll(KvArray<void*>& list) {
    for (void* p : list) delete static_cast<KvDbEntity*>(p);
    list.removeAll();
}

// convertProfileToPoly works on the host's working drawing.
struct WorkingDrawing {
    KvDbDatabase db;
    WorkingDrawing() { kvdbHostApplicationServices()->setWorkingDatabase(&db); }
    ~WorkingDrawing() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

TEST(QzDbProfileClip, Lines) {
    auto sq = square();
    auto u = uShape();
    struct Case {
        const char* name;
        QelGeProfile* profile;
        KvGePoint3d s, e;
        Korv::ErrorStatus status;
        std::vector<std::pair<double, double>> xs; // pieces as x ranges at y = 5
    };
    const Case cases[] = {
        {"inside", sq.get(), {1, 5, 0}, {9, 5, 0}, Korv::eOk, {{1, 9}}},
        {"crossing once", sq.get(), {5, 5, 0}, {15, 5, 0}, Korv::eOk, {{5, 10}}},
        {"outside", sq.get(), {12, 5, 0}, {15, 5, 0}, Korv::eBadInput, {{12, 15}}},
        {"leaves and re-enters", u.get(), {-1, 5, 0}, {11, 5, 0}, Korv::eOk, {{0, 3}, {7, 10}}},
        {"backwards through the U", u.get(), {11, 5, 0}, {-1, 5, 0}, Korv::eOk, {{10, 7}, {3, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KvDbLine* line = new KvDbLine(c.s, c.e);
        (void)line->setColorIndex(3);
        KvArray<void*> more;
        EXPECT_EQ(P::clipLine(line, c.profile, more), c.status);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(more.length() + 1, static_cast<int>(c.xs.size()));
        for (size_t k = 0; k < c.xs.size(); ++k) {
            const KvDbLine* l = k == 0 ? line : static_cast<KvDbLine*>(more[static_cast<int>(k) - 1]);
            EXPECT_NEAR(l->startPoint().x, c.xs[k].first, 1e-9);
            EXPECT_NEAR(l->endPoint().x, c.xs[k].second, 1e-9);
            EXPECT_NEAR(l->startPoint().y, 5, 1e-9);
            EXPECT_EQ(l->colorIndex(), 3);
        }
        delete line;
        freeAll(more);
    }
}

TEST(QzDbProfileClip, LinesEndExactlyOnCurvedOutlines) {
    // A circle of radius 5 about the origin from two bulged segments; the crossings of
    // y = 3 and x = 3 with it lie at ±4.
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(5, 0));
    pts.append(KvGePoint2d(-5, 0));
    KvArray<double> bulges;
    bulges.append(1.0);
    bulges.append(1.0);
    QelGeProfile circle;
    ASSERT_EQ(circle.appendRing(new QelGeRing(pts, bulges)), Korv::eOk);
    struct Case {
        KvGePoint3d s, e, first, second;
    } cases[] = {
        {{-10, 3, 0}, {10, 3, 0}, {-4, 3, 0}, {4, 3, 0}},
        {{10, 3, 0}, {-10, 3, 0}, {4, 3, 0}, {-4, 3, 0}},
        {{3, -10, 0}, {3, 10, 0}, {3, -4, 0}, {3, 4, 0}},
        {{0, 3, 0}, {10, 3, 0}, {0, 3, 0}, {4, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.s.x << "," << c.s.y << " -> " << c.e.x << "," << c.e.y);
        KvDbLine* line = new KvDbLine(c.s, c.e);
        KvArray<void*> more;
        EXPECT_EQ(P::clipLine(line, &circle, more), Korv::eOk);
        EXPECT_TRUE(more.isEmpty());
        EXPECT_LE(line->startPoint().distanceTo(c.first), 1e-9);
        EXPECT_LE(line->endPoint().distanceTo(c.second), 1e-9);
        delete line;
        freeAll(more);
    }
}

// A line along the boundary's edge that runs past the boundary's corner (a roof's hip along the
// side of its south strip, on to the ridge) ends at that corner: a hip roof of 30 degrees, eaves
// (39.35, 24.35)-(48.65, 31.65), cut 0.20 above its plate, 0.20 / tan 30 = 0.346410 inside the
// eaves; the south strip between the eave and the cut, its south-east hip from the eave's corner
// (48.65, 24.35) past the cut's (48.303590, 24.696410) on to the ridge's end (45, 28). Near the
// origin and at (3,500,000, 5,800,000) with the figures the roof's regions have there, a few
// ulps off: the probe along the edge missed the corner and the line ended 4e-4 past it.
TEST(QzDbProfileClip, ALineAlongTheBoundaryEndsAtItsCorner) {
    const double w = 0.2 / std::tan(M_PI / 6);
    struct Row {
        KvGePoint2d strip[4], from, to, corner;
    };
    const Row rows[] = {
        {{{39.35 + w, 24.35 + w}, {39.35, 24.35}, {48.65, 24.35}, {48.65 - w, 24.35 + w}},
         {48.65, 24.35},
         {45.0, 28.0},
         {48.65 - w, 24.35 + w}},
        {{{3500039.6964101614, 5800024.6964101614},
          {3500039.3500000001, 5800024.3499999996},
          {3500048.6499999999, 5800024.3499999996},
          {3500048.3035898404, 5800024.6964101605}},
         {3500048.6499999999, 5800024.3500000015},
         {3500045.0000000005, 5800028},
         {3500048.65 - w, 5800024.35 + w}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.from.x << ", " << row.from.y);
        auto strip = profileOf({row.strip[0], row.strip[1], row.strip[2], row.strip[3]});
        KvDbLine* line = new KvDbLine(KvGePoint3d(row.from.x, row.from.y, 0), KvGePoint3d(row.to.x, row.to.y, 0));
        KvArray<void*> more;
        EXPECT_EQ(P::clipLine(line, strip.get(), more), Korv::eOk);
        EXPECT_TRUE(more.isEmpty());
        EXPECT_LE(line->startPoint().convert2d().distanceTo(row.from), 1e-6);
        EXPECT_LE(line->endPoint().convert2d().distanceTo(row.corner), 1e-6);
        delete line;
        freeAll(more);
    }
}

TEST(QzDbProfileClip, ArcsAndOtherClasses) {
    auto sq = square();
    KvArray<void*> more;
    KvDbArc* inside = new KvDbArc(KvGePoint3d(5, 5, 0), 2.0, 0.25, 2.0);
    EXPECT_EQ(P::clipArc(inside, sq.get(), more), Korv::eOk);
    EXPECT_NEAR(inside->startAngle(), 0.25, 1e-9);
    EXPECT_NEAR(inside->endAngle(), 2.0, 1e-9);
    EXPECT_TRUE(inside->normal().isEqualTo(KvGeVector3d::kZAxis));
    EXPECT_TRUE(more.isEmpty());
    delete inside;
    // A half circle about (10, 5) from −90° to 90° is cut at x = 10: nothing of its
    // right half is inside ... the arc lies wholly right of the square's edge.
    KvDbArc* out = new KvDbArc(KvGePoint3d(10, 5, 0), 2.0, -kPi / 2 + 0.1, kPi / 2 - 0.1);
    EXPECT_EQ(P::clipArc(out, sq.get(), more), Korv::eBadInput);
    delete out;
    // A circle's arc centred on the square's corner keeps its quarter inside.
    KvDbArc* corner = new KvDbArc(KvGePoint3d(10, 10, 0), 2.0, 0.5, 5.0);
    EXPECT_EQ(P::clipArc(corner, sq.get(), more), Korv::eOk);
    EXPECT_NEAR(corner->startAngle(), kPi, 1e-9);
    EXPECT_NEAR(corner->endAngle(), 1.5 * kPi, 1e-9);
    delete corner;

    // An arc over the U leaves the left arm and re-enters through the right one: both
    // pieces are kept, the second as a new arc.
    auto u = uShape();
    KvDbArc* over = new KvDbArc(KvGePoint3d(5, 0, 0), 6.0, kPi / 6, 5 * kPi / 6);
    EXPECT_EQ(P::clipArc(over, u.get(), more), Korv::eOk);
    ASSERT_EQ(more.length(), 1);
    auto* second = static_cast<KvDbArc*>(more[0]);
    // Pieces in order from the arc's start: the right arm (x 7 … 10), then the left (x 0 … 3).
    EXPECT_NEAR(over->startAngle(), std::acos(5.0 / 6.0), 1e-9);
    EXPECT_NEAR(over->endAngle(), std::acos(2.0 / 6.0), 1e-9);
    EXPECT_NEAR(second->startAngle(), std::acos(-2.0 / 6.0), 1e-9);
    EXPECT_NEAR(second->endAngle(), std::acos(-5.0 / 6.0), 1e-9);
    delete over;
    freeAll(more);

    KvDbEntity* circle = new KvDbCircle(KvGePoint3d(50, 50, 0), KvGeVector3d::kZAxis, 1.0);
    KvDbEntity* keep = circle;
    EXPECT_EQ(P::clipEntity(circle, sq.get(), more), Korv::eOk);
    EXPECT_EQ(circle, keep);
    delete circle;

    // A null profile: 3 for the clipped classes, 0 for the others.
    KvDbEntity* l = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 0));
    EXPECT_EQ(P::clipEntity(l, nullptr, more), Korv::eBadInput);
    delete l;
    KvDbEntity* c = new KvDbCircle(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, 1.0);
    EXPECT_EQ(P::clipEntity(c, nullptr, more), Korv::eOk);
    delete c;
    KvDbEntity* none = nullptr;
    EXPECT_EQ(P::clipEntity(none, sq.get(), more), Korv::eBadInput);
}

TEST(QzDbProfileClip, Polylines) {
    WorkingDrawing wd;
    auto sq = square();
    auto u = uShape();
    KvArray<void*> more;
    // An open polyline is line work: it keeps what lies inside of each segment and stays open
    // (closed by a chord, it would draw a line the object never drew).
    struct OpenCase {
        const char* name;
        QelGeProfile* profile;
        std::vector<KvGePoint2d> points;
        std::vector<double> bulges;
        std::vector<std::vector<KvGePoint2d>> pieces; // vertices of each polyline kept, in order
        std::vector<double> keptBulges;               // of the first piece's segments
    };
    const OpenCase open[] = {
        // (-5,0)-(5,0)-(5,10) in the square 0..10: (0,0)-(5,0)-(5,10), 15 long.
        {"a corner entering the square", sq.get(), {{-5, 0}, {5, 0}, {5, 10}}, {}, {{{0, 0}, {5, 0}, {5, 10}}}, {0, 0}},
        // y = 5 across the U (arms x 0..3 and 7..10 above y 3): two runs, each a polyline.
        {"across the U's arms", u.get(), {{-1, 5}, {5, 5}, {11, 5}}, {}, {{{0, 5}, {3, 5}}, {{7, 5}, {10, 5}}}, {0}},
        // A half circle of radius 5 about (5,0) from (10,0) to (0,0) (bulge 1, counter-clockwise):
        // inside the square whole, one segment of the same bulge.
        {"a half circle inside", sq.get(), {{10, 0}, {0, 0}}, {1.0}, {{{10, 0}, {0, 0}}}, {1.0}},
    };
    for (const OpenCase& c : open) {
        SCOPED_TRACE(c.name);
        KvDbPolyline* pl = polyline(c.points, c.bulges, false);
        ASSERT_EQ(P::clipPolyline(pl, c.profile, more), Korv::eOk);
        ASSERT_EQ(static_cast<size_t>(more.length()) + 1, c.pieces.size());
        for (size_t k = 0; k < c.pieces.size(); ++k) {
            const KvDbPolyline* piece = k == 0 ? pl : static_cast<KvDbPolyline*>(more[static_cast<int>(k) - 1]);
            EXPECT_FALSE(piece->isClosed());
            ASSERT_EQ(piece->numVerts(), c.pieces[k].size());
            for (unsigned v = 0; v < piece->numVerts(); ++v) {
                KvGePoint2d p;
                (void)piece->getPointAt(v, p);
                EXPECT_NEAR(p.x, c.pieces[k][v].x, 1e-6) << k << " " << v;
                EXPECT_NEAR(p.y, c.pieces[k][v].y, 1e-6) << k << " " << v;
            }
        }
        for (unsigned v = 0; v < c.keptBulges.size(); ++v) {
            double bulge = 0.0;
            (void)pl->getBulgeAt(v, bulge);
            EXPECT_NEAR(bulge, c.keptBulges[v], 1e-6) << v;
        }
        delete pl;
        freeAll(more);
    }
    KvDbPolyline* outside = polyline({{20, 0}, {30, 0}}, {}, false);
    EXPECT_EQ(P::clipPolyline(outside, sq.get(), more), Korv::eBadInput) << "nothing inside";
    EXPECT_EQ(outside->numVerts(), 2u);
    delete outside;
    // A band across the U falls into two pieces: the second is a new polyline.
    KvDbPolyline* band = polyline({{-1, 4}, {11, 4}, {11, 6}, {-1, 6}}, {}, true);
    KvCmColor trueColour;
    trueColour.setRGB(12, 200, 77);
    band->setColor(trueColour);
    EXPECT_EQ(P::clipPolyline(band, u.get(), more), Korv::eOk);
    ASSERT_EQ(more.length(), 1);
    // The new piece keeps the true colour, not its nearest index.
    EXPECT_TRUE(static_cast<KvDbPolyline*>(more[0])->color() == trueColour);
    delete band;
    freeAll(more);
    KvDbPolyline* away = polyline({{20, 20}, {21, 20}, {21, 21}}, {}, true);
    EXPECT_EQ(P::clipPolyline(away, sq.get(), more), Korv::eBadInput);
    EXPECT_EQ(away->numVerts(), 3u);
    delete away;
}

TEST(QzDbProfileClip, Hatches) {
    auto sq = square();
    auto u = uShape();
    KvArray<void*> more;
    KvDbHatch* h = new KvDbHatch();
    (void)h->appendLoop(KvDbHatchDefs::kPolyline, arr<KvGePoint2d>({{1, 1}, {4, 1}, {4, 4}, {1, 4}}),
                        KvArray<double>());
    (void)h->appendLoop(KvDbHatchDefs::kPolyline, arr<KvGePoint2d>({{20, 1}, {24, 1}, {24, 4}}), KvArray<double>());
    EXPECT_EQ(P::clipHatch(h, sq.get(), more), Korv::eOk);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->numLoops(), 1);
    // Across the U: both arms, two loops.
    KvDbHatch* across = new KvDbHatch();
    (void)across->appendLoop(KvDbHatchDefs::kPolyline, arr<KvGePoint2d>({{-1, 4}, {11, 4}, {11, 6}, {-1, 6}}),
                             KvArray<double>());
    EXPECT_EQ(P::clipHatch(across, u.get(), more), Korv::eOk);
    EXPECT_EQ(across->numLoops(), 2);
    EXPECT_TRUE(more.isEmpty());
    KvDbHatch* gone = new KvDbHatch();
    (void)gone->appendLoop(KvDbHatchDefs::kPolyline, arr<KvGePoint2d>({{20, 1}, {24, 1}, {24, 4}}), KvArray<double>());
    EXPECT_EQ(P::clipHatch(gone, sq.get(), more), Korv::eBadInput);
    EXPECT_EQ(gone, nullptr);
    delete h;
    delete across;
}

TEST(QzDbProfileUtils, PolylinesAndHatchLoopsAsRings) {
    std::unique_ptr<KvDbPolyline> open(polyline({{0, 0}, {2, 0}, {2, 2}}, {0, 0.5, 0}, false));
    QelGeRing r1;
    EXPECT_TRUE(P::dbPolylineToRing(*open, r1));
    EXPECT_EQ(r1.numSegments(), 2);
    EXPECT_TRUE(r1.segmentAt(1)->isArc());
    open->setClosed(true);
    QelGeRing r2;
    EXPECT_TRUE(P::dbPolylineToRing(*open, r2));
    EXPECT_EQ(r2.numSegments(), 3);

    KvDbHatch h;
    (void)h.appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline,
                       arr<KvGePoint2d>({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), KvArray<double>());
    KvGeLineSeg2d e1(KvGePoint2d(2, 2), KvGePoint2d(4, 2));
    KvGeCircArc2d e2(KvGePoint2d(4, 2), KvGePoint2d(3, 3), KvGePoint2d(2, 2));
    (void)h.appendLoop(KvDbHatchDefs::kDefault, arr<void*>({&e1, &e2}), arr<int>({1, 2}));
    QzArray<QelGeProfile*> profiles;
    P::convertHatchLoopsToProfiles(&h, profiles);
    ASSERT_EQ(profiles.GetSize(), 2);
    EXPECT_NEAR(profiles[0]->area(), 100, 1e-9);
    EXPECT_NEAR(profiles[1]->area(), kPi / 2, 1e-9); // made counter-clockwise
    P::convertProfilesToHatchLoops(&h, profiles);
    ASSERT_EQ(h.numLoops(), 2);
    EXPECT_EQ(h.loopTypeAt(0), KvDbHatchDefs::kPolyline);
    EXPECT_EQ(h.loopTypeAt(1), KvDbHatchDefs::kPolyline);
    for (INT_PTR i = 0; i < profiles.GetSize(); ++i) delete profiles[i];
}

TEST(QzDbGeometryUtils, ProfilesAsPolylinesAndPolylinePoints) {
    KvGePoint2d pts[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    QelGeProfile prof;
    auto* outer = new QelGeRing(arr<KvGePoint2d>({pts[0], pts[1], pts[2], pts[3]}), arr<double>({0, 0.4, 0, 0}));
    (void)prof.appendRing(outer);
    (void)prof.appendRing(new QelGeRing(arr<KvGePoint2d>({{1, 1}, {1, 2}, {2, 2}, {2, 1}})));
    QzArray<KvDbPolyline*> polys;
    G::convertProfileToPoly(&prof, polys);
    EXPECT_EQ(polys.GetSize(), 0); // no working drawing
    {
        WorkingDrawing wd;
        G::convertProfileToPoly(&prof, polys);
    }
    ASSERT_EQ(polys.GetSize(), 2);
    EXPECT_TRUE(polys[0]->isClosed());
    double b = 0;
    (void)polys[0]->getBulgeAt(1, b);
    EXPECT_NEAR(b, 0.4, 1e-12);
    EXPECT_EQ(polys[1]->numVerts(), 4u);
    for (INT_PTR i = 0; i < polys.GetSize(); ++i) delete polys[i];

    std::unique_ptr<KvDbPolyline> sq(polyline({pts[0], pts[1], pts[2], pts[3]}, {}, true));
    KvArray<KvGePoint3d> out;
    G::plineToVertexData(sq.get(), out);
    EXPECT_EQ(out.length(), 5);
    (void)sq->setBulgeAt(1, 0.3);
    G::plineToVertexData(sq.get(), out);
    EXPECT_EQ(out.length(), 24);
    KvDbLine notPoly;
    G::plineToVertexData(&notPoly, out);
    EXPECT_TRUE(out.isEmpty());

    std::unique_ptr<KvDbPolyline> q(polyline({{1, 0}, {0, 1}}, {std::tan(kPi / 8)}, false));
    EXPECT_EQ(G::removePolylineArcs(*q), Korv::eOk);
    EXPECT_EQ(q->numVerts(), 10u); // nine samples of the quarter circle, then its end
    EXPECT_FALSE(q->hasBulges());
    KvGePoint2d p5;
    (void)q->getPointAt(5, p5);
    EXPECT_NEAR(p5.x * p5.x + p5.y * p5.y, 1, 1e-12);
    unsigned before = sq->numVerts();
    (void)sq->setBulgeAt(1, 0.0);
    EXPECT_EQ(G::removePolylineArcs(*sq), Korv::eOk);
    EXPECT_EQ(sq->numVerts(), before);

    std::unique_ptr<KvDbPolyline> gap(polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1.5e-6}}, {}, false));
    EXPECT_TRUE(G::isClosed(gap.get()));
    std::unique_ptr<KvDbPolyline> gap2(polyline({{0, 0}, {1, 0}, {1, 1}, {0, 3e-6}}, {}, false));
    EXPECT_FALSE(G::isClosed(gap2.get()));
    EXPECT_FALSE(G::isClosed(nullptr));

    std::unique_ptr<KvDbPolyline> flat(polyline({{1, 2}, {3, 4}}, {}, false));
    EXPECT_EQ(G::projectPoly(flat.get(), 2.5, KvGePlane(KvGePoint3d(0, 0, 7), KvGeVector3d::kZAxis)), Korv::eOk);
    EXPECT_DOUBLE_EQ(flat->elevation(), 2.5);
    EXPECT_EQ(G::projectPoly(nullptr, 0, KvGePlane::kXYPlane), Korv::eNothingThere);
}

TEST(QzDbGeometryUtils, EntityEquality) {
    KvDbLine a(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 1, 0)), b(KvGePoint3d(5, 1, 0), KvGePoint3d(0, 0, 0));
    EXPECT_TRUE(G::equalLines(a, b));
    (void)b.setNormal(KvGeVector3d(0, 1, 0));
    EXPECT_FALSE(G::equalLines(a, b));

    struct Case {
        const char* name;
        double dy;
        bool closedB;
        bool equal;
    };
    const Case cases[] = {
        {"same, one closed", 0, true, true},
        {"8e-6 apart", 8e-6, false, true},
        {"2e-5 apart", 2e-5, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KvDbPolyline> p(polyline({{0, 0}, {3, 0}, {3, 2}}, {0, 0.2, 0}, false));
        std::unique_ptr<KvDbPolyline> q(polyline({{0, 0}, {3, c.dy}, {3, 2}}, {0, 0.2, 0}, c.closedB));
        EXPECT_EQ(G::equalPolylines(*p, *q), c.equal);
    }
    std::unique_ptr<KvDbPolyline> asPoly(polyline({{0, 0}, {5, 1}}, {}, false));
    EXPECT_FALSE(G::equalCurves(a, *asPoly));
    KvDbCircle c1(KvGePoint3d(1, 1, 0), KvGeVector3d::kZAxis, 2), c2(KvGePoint3d(1, 1, 0), KvGeVector3d::kZAxis, 2);
    EXPECT_TRUE(G::equalCurves(c1, c2));
    KvDbArc arc1(KvGePoint3d(0, 0, 0), 1, 0, 1), arc2(KvGePoint3d(0, 0, 0), 1, 0, 1 + 2e-5);
    EXPECT_TRUE(G::equalCurves(arc1, arc1));
    {
        QzTolerance scope;
        EXPECT_FALSE(G::equalArcs(arc1, arc2));
    }

    KvDbHatch h1, h2;
    for (KvDbHatch* h : {&h1, &h2})
        (void)h->appendLoop(KvDbHatchDefs::kPolyline, arr<KvGePoint2d>({{0, 0}, {2, 0}, {2, 2}}),
                            arr<double>({0, 0.5, 0}));
    (void)h2.setPattern(KvDbHatchDefs::kPreDefined, L"ANSI31");
    (void)h2.setPatternScale(3.0);
    EXPECT_TRUE(G::equalHatches(h1, h2));
    KvGeLineSeg2d e(KvGePoint2d(0, 0), KvGePoint2d(1, 0));
    (void)h2.appendLoop(KvDbHatchDefs::kDefault, arr<void*>({&e}), arr<int>({1}));
    EXPECT_FALSE(G::equalHatches(h1, h2));
}
} // namespace

namespace {
// The process's tolerances, put back when the test that sets its own ends.
struct KeepGeometryTolerances {
    const double point = KvGeContext::gTol.equalPoint(), vector = KvGeContext::gTol.equalVector(),
                 eps = Volumod::gEpsAbs;
    ~KeepGeometryTolerances() {
        KvGeContext::gTol.setEqualPoint(point);
        KvGeContext::gTol.setEqualVector(vector);
        Volumod::setEpsAbs(eps);
    }
};

TEST(QzTolerance, ScopesForDrawingsInOtherUnits) {
    const KeepGeometryTolerances keep;
    KvGeContext::gTol.setEqualPoint(2.5e-10);
    KvGeContext::gTol.setEqualVector(3.5e-12);
    Volumod::setEpsAbs(4.5e-7);
    KvDbDatabase mm, metres;
    (void)mm.setInsunits(4);
    (void)metres.setInsunits(6);
    struct Case {
        const char* name;
        KvDbDatabase* db;
        KvDbDatabase* working;
        double point, vector, eps;
    };
    const Case cases[] = {
        // Scaled to millimetres; the modeler epsilon once more by the same factor.
        {"millimetre drawing, no working drawing", &mm, nullptr, 1e-2, 1e-3, 1e-2},
        {"metre drawing is its own working drawing", &metres, &metres, 1e-5, 1e-6, 1e-5},
        {"metre drawing while a millimetre drawing works", &metres, &mm, 1e-5, 1e-6, 1e-2},
        {"no drawing while a millimetre drawing works", nullptr, &mm, 1e-5, 1e-6, 1e-2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvdbHostApplicationServices()->setWorkingDatabase(c.working);
        {
            QzTolerance scope(c.db, 1e-5, 1e-6, 1e-5);
            EXPECT_NEAR(KvGeContext::gTol.equalPoint(), c.point, c.point * 1e-12);
            EXPECT_NEAR(KvGeContext::gTol.equalVector(), c.vector, c.vector * 1e-12);
            EXPECT_NEAR(Volumod::gEpsAbs, c.eps, c.eps * 1e-12);
        }
        EXPECT_EQ(KvGeContext::gTol.equalPoint(), 2.5e-10);
        EXPECT_EQ(KvGeContext::gTol.equalVector(), 3.5e-12);
        EXPECT_EQ(Volumod::gEpsAbs, 4.5e-7);
    }
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
}
} // namespace
