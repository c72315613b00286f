// Structural members and grid assemblies: bodies, plan outlines, bad input and filing;
// and the plan section's interruptions by crossing walls and openings. Expected numbers are
// worked out by hand from the geometry rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelWallSection.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"
#include "qelprofile/QelGeRing.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"
#include "testkit/RecordingStream.h"
#include "testkit/TempDir.h"

#include "QelArchTestSupport.h"

namespace {

using KvGe::kPi;
using qelarchtest::addWall;
using qelarchtest::append;
using qelarchtest::worldVolume;

// Areas of the rings of the wall's single component.
std::vector<double> sectionAreas(KvDbObjectId id, const QelWallSectionOptions& options = {}) {
    QelDbWall* w = nullptr;
    EXPECT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    QelWallSection section;
    EXPECT_EQ(qelWallPlanSection(w, options, section), Korv::eOk);
    w->close();
    std::vector<double> areas;
    if (section.components.size() != 1) return areas;
    for (int i = 0; i < section.components[0].profile.numRings(); ++i)
        areas.push_back(section.components[0].profile.ringAt(i)->area());
    std::sort(areas.begin(), areas.end());
    return areas;
}

// A window assembly 2.4 long, 0.1 deep and 2.2 high from (1, 0, 0.5) along x, its grid a
// cell 1.2 wide and the given second cell.
KvDbObjectId twoCellAssembly(KvDbDatabase& db, const KvGePoint2d& lower, const KvGePoint2d& upper) {
    auto* a = new QelDbWindowAssembly;
    EXPECT_EQ(a->setBaseline(KvGePoint3d(1, 0, 0.5), KvGePoint3d(3.4, 0, 0.5)), Korv::eOk);
    EXPECT_EQ(a->setHeight(2.2), Korv::eOk);
    EXPECT_EQ(a->setDepth(0.1), Korv::eOk);
    QelGridCell left, second;
    left.upper = KvGePoint2d(1.2, 2.2);
    second.lower = lower;
    second.upper = upper;
    EXPECT_EQ(a->setCells({left, second}), Korv::eOk);
    return append(db, a);
}

// A drawing with a member style "S" and node shapes filed by name, each the polygon given
// (its plan detail); components are added to the style, then a column 3 long stands on it.
struct MemberLoft {
    KvDbDatabase db{true, true};
    KvDbObjectId styleId;
    MemberLoft() { EXPECT_EQ(QelDbStyle::create(&db, QelsDbMemberStyle::desc(), L"S", styleId), Korv::eOk); }
    KvDbObjectId shape(const wchar_t* name, const std::vector<KvGePoint2d>& corners) {
        return shape(name, std::vector<std::vector<KvGePoint2d>>{corners});
    }
    // A shape of several rings: the outline first, then its holes.
    KvDbObjectId shape(const wchar_t* name, const std::vector<std::vector<KvGePoint2d>>& rings) {
        QelGeProfile profile;
        for (const std::vector<KvGePoint2d>& corners : rings) {
            KvArray<KvGePoint2d> pts;
            for (const KvGePoint2d& p : corners) pts.append(p);
            EXPECT_EQ(profile.appendRing(QelGeRing(pts)), Korv::eOk);
        }
        auto* node = new QelsDbMemberNodeShape;
        EXPECT_EQ(node->setProfile(2, profile), Korv::eOk);
        KvDbObjectId id;
        QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), &db);
        EXPECT_EQ(shapes.addNewRecord(name, node, id), Korv::eOk);
        return id;
    }
    KvDbObjectId rectangle(const wchar_t* name, double w, double d) {
        return shape(name, {{-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, d / 2}, {-w / 2, d / 2}});
    }
    // A component between the two shapes, each end at (offset, relative end) with its 2D offset.
    void component(KvDbObjectId start, KvDbObjectId end, double startOffset = 0.0, int startEnd = 0,
                   double endOffset = 0.0, int endEnd = 0, const KvGeVector2d& shift = KvGeVector2d()) {
        QelsDbMemberStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
        style->addMemberComponent(L"c", start, end);
        const int k = style->numMemberComponents() - 1;
        for (int which : {0, 1}) {
            QelsMemberEndShape e = style->memberComponent(k)->ends[which];
            EXPECT_EQ(e.setNodeId(0, which == 0 ? startEnd : endEnd), Korv::eOk);
            EXPECT_EQ(e.setOffset(shift), Korv::eOk);
            EXPECT_EQ(style->setMemberEndShape(k, which, e), Korv::eOk);
        }
        EXPECT_EQ(style->setMemberComponentOffsets(k, startOffset, endOffset), Korv::eOk);
        style->close();
    }
    // The column's body in its own coordinates (x, y the style's, z up from the start).
    Volumod::Body body() {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 3), QelsDbMember::kColumn), Korv::eOk);
        EXPECT_EQ(m->setStyleId(styleId), Korv::eOk);
        const KvDbObjectId id = append(db, m);
        QelsDbMember* member = nullptr;
        Volumod::Body b;
        EXPECT_EQ(kvdbOpenObject(member, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(member->bodyLocal(b), Korv::eOk);
        member->close();
        return b;
    }
};

} // namespace

// Each component of the member's style is the ruled solid between its start and end shapes at
// its stations along the axis. The shapes' corners are matched round their outlines, whatever
// corner each starts at and however many each has, so the sides neither twist nor fold.
TEST(QelsDbMember, StyleComponentsLoftBetweenTheirEndShapes) {
    struct Case {
        const char* what;
        std::vector<KvGePoint2d> start, end;
        double volume;
    };
    const auto square = [](double r) { return std::vector<KvGePoint2d>{{-r, -r}, {r, -r}, {r, r}, {-r, r}}; };
    // The square with a corner at the middle of each side that `sides` names (0 bottom, 1 right,
    // 2 top, 3 left).
    const auto splitSquare = [](double r, std::vector<int> sides) {
        const KvGePoint2d corners[4] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
        std::vector<KvGePoint2d> out;
        for (int i = 0; i < 4; ++i) {
            out.push_back(corners[i]);
            if (std::find(sides.begin(), sides.end(), i) != sides.end())
                out.push_back(corners[i] + (corners[(i + 1) % 4] - corners[i]) / 2.0);
        }
        return out;
    };
    const auto startingAt = [](std::vector<KvGePoint2d> ring, int k) {
        std::rotate(ring.begin(), ring.begin() + k, ring.end());
        return ring;
    };
    const std::vector<KvGePoint2d> wide{{-0.2, -0.1}, {0.2, -0.1}, {0.2, 0.1}, {-0.2, 0.1}};
    const std::vector<KvGePoint2d> half{{-0.1, -0.05}, {0.1, -0.05}, {0.1, 0.05}, {-0.1, 0.05}};
    // A square of side 0.3 to one of 0.6 over 3: the frustum h/3 (A0 + A1 + sqrt(A0 A1)).
    const double squareFrustum = (0.09 + 0.36 + 0.18);
    const Case cases[] = {
        {"one rectangle at both ends: the prism", wide, wide, 0.4 * 0.2 * 3},
        // h/3 (A0 + A1 + sqrt(A0 A1)) with A0 0.08, A1 0.02.
        {"a rectangle to one half its size: the frustum", wide, half, 0.14},
        // The prismatoid h/6 (A0 + 4 Am + A1), its middle section 0.3 x 0.3.
        {"a wide to a deep rectangle",
         wide,
         {{-0.1, -0.2}, {0.1, -0.2}, {0.1, 0.2}, {-0.1, 0.2}},
         0.5 * (0.08 + 0.36 + 0.08)},
        {"either winding", wide, {{-0.1, 0.05}, {0.1, 0.05}, {0.1, -0.05}, {-0.1, -0.05}}, 0.14},
        {"another start corner", wide, startingAt(half, 2), 0.14},
        {"a repeated corner",
         wide,
         {{-0.1, -0.05}, {0.1, -0.05}, {0.1, -0.05}, {0.1, 0.05}, {-0.1, 0.05}, {-0.1, -0.05}},
         0.14},
        {"4 to 8 corners", square(0.15), splitSquare(0.3, {0, 1, 2, 3}), squareFrustum},
        {"6 to 8 corners", splitSquare(0.15, {1, 3}), startingAt(splitSquare(0.3, {0, 1, 2, 3}), 3), squareFrustum},
        {"8 to 6 corners", splitSquare(0.3, {0, 1, 2, 3}), splitSquare(0.15, {0, 2}), squareFrustum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemberLoft drawing;
        const KvDbObjectId a = drawing.shape(L"A", c.start), b = drawing.shape(L"B", c.end);
        drawing.component(a, c.start == c.end ? a : b);
        const Volumod::Body body = drawing.body();
        EXPECT_TRUE(body.isValid()) << "closed";
        EXPECT_NEAR(body.volume(), c.volume, 1e-9);
        const Volumod::Interval3d box = body.interval();
        EXPECT_NEAR(box.low().z, 0.0, 1e-12);
        EXPECT_NEAR(box.high().z, 3.0, 1e-12) << "a new component runs the member's whole length";
    }
}

// Holes loft like outlines when both ends have them: each hole of the end with fewer holes
// runs to the nearest hole of the other; a hole without a partner is closed, so the body stays
// one closed solid.
TEST(QelsDbMember, StyleComponentsLoftTheirHolesBetweenDifferentEndShapes) {
    using Rings = std::vector<std::vector<KvGePoint2d>>;
    const auto rect = [](double cx, double cy, double w, double d) {
        return std::vector<KvGePoint2d>{
            {cx - w / 2, cy - d / 2}, {cx + w / 2, cy - d / 2}, {cx + w / 2, cy + d / 2}, {cx - w / 2, cy + d / 2}};
    };
    const auto hole = [&](double cx, double cy, double w, double d) { // clockwise, as a profile's holes
        std::vector<KvGePoint2d> r = rect(cx, cy, w, d);
        std::reverse(r.begin(), r.end());
        return r;
    };
    struct Case {
        const char* what;
        Rings start, end;
        double volume;
        // Where a 0.1 cube at the start face must be all material (a closed hole), if anywhere.
        const KvGePoint2d* solidAt;
    };
    const KvGePoint2d leftHole(-0.5, 0.0);
    const Case cases[] = {
        {"one holed shape at both ends: the prism",
         {rect(0, 0, 0.4, 0.2), hole(0, 0, 0.2, 0.1)},
         {rect(0, 0, 0.4, 0.2), hole(0, 0, 0.2, 0.1)},
         (0.08 - 0.02) * 3,
         nullptr},
        // Two frustums, h/3 (A0 + A1 + sqrt(A0 A1)): 0.14 less 0.035.
        {"a holed rectangle to one half its size",
         {rect(0, 0, 0.4, 0.2), hole(0, 0, 0.2, 0.1)},
         {rect(0, 0, 0.2, 0.1), hole(0, 0, 0.1, 0.05)},
         0.14 - 0.035,
         nullptr},
        // The end's one hole takes the start's right hole (its nearest): a frustum of 0.07 out
        // of the 2 x 1 prism; the left hole has no partner and is closed.
        {"two holes to one",
         {rect(0, 0, 2, 1), hole(-0.5, 0, 0.2, 0.2), hole(0.5, 0, 0.2, 0.2)},
         {rect(0, 0, 2, 1), hole(0.5, 0, 0.1, 0.1)},
         6.0 - 0.07,
         &leftHole},
        {"one hole to two, the other way round",
         {rect(0, 0, 2, 1), hole(0.5, 0, 0.1, 0.1)},
         {rect(0, 0, 2, 1), hole(-0.5, 0, 0.2, 0.2), hole(0.5, 0, 0.2, 0.2)},
         6.0 - 0.07,
         nullptr},
        {"a holed shape to one without holes",
         {rect(0, 0, 2, 1), hole(-0.5, 0, 0.2, 0.2)},
         {rect(0, 0, 2, 1)},
         6.0,
         &leftHole},
        // Frustums 0.6 to 1.2 less 0.1 to 0.2 over 3, the outline's 4 corners to 8 and the hole
        // starting at another corner.
        {"a holed square to one twice its size, 4 to 8 corners",
         {rect(0, 0, 0.6, 0.6), hole(0, 0, 0.1, 0.1)},
         {{{-0.6, -0.6}, {0, -0.6}, {0.6, -0.6}, {0.6, 0}, {0.6, 0.6}, {0, 0.6}, {-0.6, 0.6}, {-0.6, 0}},
          {{0.1, -0.1}, {-0.1, -0.1}, {-0.1, 0.1}, {0.1, 0.1}}},
         2.52 - 0.07,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemberLoft drawing;
        const KvDbObjectId a = drawing.shape(L"A", c.start), b = drawing.shape(L"B", c.end);
        drawing.component(a, c.start == c.end ? a : b);
        const Volumod::Body body = drawing.body();
        EXPECT_TRUE(body.isValid()) << "closed";
        EXPECT_NEAR(body.volume(), c.volume, 1e-9);
        std::vector<Volumod::Body*> lumps = body.decomposeIntoLumps();
        EXPECT_EQ(lumps.size(), 1u);
        for (Volumod::Body* lump : lumps) delete lump;
        if (c.solidAt) {
            Volumod::Body probe = Volumod::Body::box(Volumod::Point3d(c.solidAt->x - 0.05, c.solidAt->y - 0.05, 0.0),
                                                     Volumod::Vector3d(0.1, 0.1, 0.1));
            probe *= body;
            EXPECT_NEAR(probe.volume(), 0.001, 1e-9) << "an unpaired hole is closed";
        }
    }
}

// A console growing out of its shaft: the shaft square (its left side split where the console
// will meet it, 6 corners) lofts into the outline of shaft and console (8 corners). The corners
// both share rise straight and the split side spreads over the console's three sides, so the
// piece unites with the shaft below and the console's prism above into one closed solid.
TEST(QelsDbMember, AConsoleGrowsOutOfItsShaftAndUnitesWithTheNeighbouringPieces) {
    MemberLoft drawing;
    const KvDbObjectId shaft = drawing.rectangle(L"Shaft", 0.2, 0.2);
    const KvDbObjectId split =
        drawing.shape(L"Split", {{-0.1, 0.1}, {-0.1, 0.075}, {-0.1, -0.075}, {-0.1, -0.1}, {0.1, -0.1}, {0.1, 0.1}});
    const KvDbObjectId console = drawing.shape(L"Console", {{-0.45, -0.075},
                                                            {-0.1, -0.075},
                                                            {-0.1, -0.1},
                                                            {0.1, -0.1},
                                                            {0.1, 0.1},
                                                            {-0.1, 0.1},
                                                            {-0.1, 0.075},
                                                            {-0.45, 0.075}});
    drawing.component(shaft, shaft, 0.0, 0, 0.5, 0);
    drawing.component(split, console, 0.5, 0, 0.75, 0);
    drawing.component(console, console, 0.75, 0, 1.0, 0);
    const Volumod::Body body = drawing.body();
    ASSERT_FALSE(body.isNull()) << "the pieces unite";
    EXPECT_TRUE(body.isValid());
    std::vector<Volumod::Body*> lumps = body.decomposeIntoLumps();
    EXPECT_EQ(lumps.size(), 1u);
    for (Volumod::Body* lump : lumps) delete lump;
    // The loft: the shaft's 0.2 x 0.2 over 0.25 and the console wedge, whose section grows
    // quadratically (h/6 (A0 + 4 Am + A1)). The split side's points at the console corners'
    // shares 7/17 and 10/17 of its way lie at y = +-(0.075 - 0.15 x 7/17); half-way up the
    // wedge is a trapezoid 0.175 wide between 0.15 and twice the mean of 0.075 and that.
    const double y1 = 0.075 - 0.15 * 7.0 / 17.0;
    const double middle = 0.175 * (0.15 + (0.075 + y1)) / 2.0;
    const double wedge = 0.25 / 6.0 * (4.0 * middle + 0.35 * 0.15);
    const double prisms = 0.04 * 0.5 + (0.04 + 0.35 * 0.15) * 0.25;
    EXPECT_NEAR(body.volume(), prisms + 0.04 * 0.25 + wedge, 1e-9);
}

// Components lie at their own stations (from the start, or zero and negative from the end) and
// 2D offsets; each gives its own piece. A style without components, or whose components give
// no solid, keeps the body it had: the section's box, or the first shape swept.
TEST(QelsDbMember, StyleComponentsArePiecesAtTheirStations) {
    MemberLoft drawing;
    const KvDbObjectId r = drawing.rectangle(L"R", 0.4, 0.2);
    EXPECT_NEAR(drawing.body().volume(), 0.3 * 0.3 * 3, 1e-12) << "no components: the box";
    drawing.component(r, r, 1.0, 0, 1.0, 0);           // no length: left out
    drawing.component(KvDbObjectId(), KvDbObjectId()); // no shapes: left out
    EXPECT_NEAR(drawing.body().volume(), 0.4 * 0.2 * 3, 1e-12) << "no piece: the first shape swept";
    drawing.component(r, r, 0.0, 0, 1.0, 0);
    drawing.component(r, r, 2.0, 0, -0.5, 1, KvGeVector2d(1, 0));
    const Volumod::Body body = drawing.body();
    EXPECT_NEAR(body.volume(), 0.08 * 1.0 + 0.08 * 0.5, 1e-9);
    std::vector<Volumod::Body*> lumps = body.decomposeIntoLumps();
    ASSERT_EQ(lumps.size(), 2u);
    std::sort(lumps.begin(), lumps.end(),
              [](Volumod::Body* x, Volumod::Body* y) { return x->interval().low().z < y->interval().low().z; });
    EXPECT_NEAR(lumps[0]->interval().high().z, 1.0, 1e-12);
    EXPECT_NEAR(lumps[1]->interval().low().z, 2.0, 1e-12);
    EXPECT_NEAR(lumps[1]->interval().high().z, 2.5, 1e-12) << "0.5 before the end";
    EXPECT_NEAR(lumps[1]->interval().low().x, 0.8, 1e-12) << "shifted by its end-shapes' offset";
    for (Volumod::Body* lump : lumps) delete lump;
}

TEST(QelsDbMember, ColumnBodyAndPlanOutline) {
    QelsDbMember column;
    ASSERT_EQ(column.set(KvGePoint3d(2, 3, 0.5), KvGePoint3d(2, 3, 3.0), QelsDbMember::kColumn), Korv::eOk);
    ASSERT_EQ(column.setSection(0.3, 0.2), Korv::eOk);
    EXPECT_NEAR(worldVolume(&column), 0.3 * 0.2 * 2.5, 1e-12);
    QelGeProfile plan;
    ASSERT_EQ(column.planOutline(plan), Korv::eOk);
    ASSERT_EQ(plan.numRings(), 1);
    EXPECT_NEAR(plan.area(), 0.06, 1e-12) << "counter-clockwise";
    KvGePoint2d lo, hi;
    plan.getExtents(lo, hi);
    EXPECT_NEAR(lo.x, 1.85, 1e-12) << "width along world X for a vertical member";
    EXPECT_NEAR(hi.y, 3.1, 1e-12);

    // A beam along X: width horizontal, depth vertical; it has no plan outline.
    QelsDbMember beam;
    ASSERT_EQ(beam.set(KvGePoint3d(0, 0, 3), KvGePoint3d(4, 0, 3), QelsDbMember::kBeam), Korv::eOk);
    ASSERT_EQ(beam.setSection(0.2, 0.4), Korv::eOk);
    Volumod::Body b;
    ASSERT_EQ(beam.bodyWorld(b), Korv::eOk);
    EXPECT_NEAR(b.volume(), 4 * 0.2 * 0.4, 1e-12);
    EXPECT_EQ(beam.planOutline(plan), Korv::eNotApplicable);
    EXPECT_EQ(plan.numRings(), 0);

    // Moving the member moves its axis.
    ASSERT_EQ(column.transformBy(KvGeMatrix3d::translation(KvGeVector3d(1, 0, 0))), Korv::eOk);
    EXPECT_EQ(column.startPoint(), KvGePoint3d(3, 3, 0.5));
}

// A curved member's path is the arc through the middle bulge x length / 2 off the chord
// along its x; its body is the cross-section swept along the arc's chords.
TEST(QelsDbMember, ACurvedMemberRunsAlongItsArc) {
    QelsDbMember m;
    ASSERT_EQ(m.set(KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 1), QelsDbMember::kBeam), Korv::eOk);
    EXPECT_EQ(m.setBulge(0.5), Korv::eBadInput) << "a straight member does not bend";
    ASSERT_EQ(m.set(KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 1), QelsDbMember::kBeam, QelsDbMember::kCurved), Korv::eOk);
    EXPECT_EQ(m.setBulge(1.5), Korv::eBadInput);
    EXPECT_EQ(m.setBulge(std::numeric_limits<double>::infinity()), Korv::eBadInput);
    ASSERT_EQ(m.setSection(0.2, 0.4), Korv::eOk);
    ASSERT_EQ(m.setBulge(1.0), Korv::eOk); // a half circle of radius 2 bending towards +y
    EXPECT_NEAR(m.pathLength(), 2.0 * kPi, 1e-12);
    std::vector<KvGeCurve3d*> curves;
    ASSERT_EQ(m.getPathCurves(0.0, 0.0, 0, curves), Korv::eOk);
    ASSERT_EQ(curves.size(), 1u);
    std::unique_ptr<KvGeCurve3d> path(curves[0]);
    const auto* arc = dynamic_cast<const KvGeCircArc3d*>(path.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->center().isEqualTo(KvGePoint3d(2, 0, 1)));
    EXPECT_NEAR(arc->radius(), 2.0, 1e-12);
    KvArray<KvGePoint3d> samples;
    arc->getSamplePoints(3, samples);
    ASSERT_EQ(samples.length(), 3);
    EXPECT_TRUE(samples[1].isEqualTo(KvGePoint3d(2, 2, 1)));
    Volumod::Body body;
    ASSERT_EQ(m.bodyWorld(body), Korv::eOk);
    const double chords = body.volume() / 0.08;
    EXPECT_NEAR(chords, 2.0 * kPi, 0.002 * 2.0 * kPi) << "the arc's length within the faceting";
    EXPECT_LE(chords, 2.0 * kPi);
    EXPECT_NEAR(body.interval().upper().y, 2.1, 1e-3) << "the outer face at radius 2.1";
    // Made straight again, it forgets its bend.
    ASSERT_EQ(m.set(KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 1), QelsDbMember::kBeam), Korv::eOk);
    EXPECT_EQ(m.bulge(), 0.0);
}

// Sections: across a bent member's arc at any of its points (its tangent there), or across
// its chord at an end, give the cross-section; across the chord elsewhere nothing. A level
// member cut by a horizontal plane gives its plan section: the half circle of radius 2 and
// width 0.2 the ring between the radii 1.9 and 2.1 (its half annulus), a straight one the
// band along it; above the section, or on a sloping member, nothing.
TEST(QelsDbMember, SectionsAcrossThePathAndInPlan) {
    QelsDbMember m;
    ASSERT_EQ(m.set(KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 1), QelsDbMember::kBeam, QelsDbMember::kCurved), Korv::eOk);
    ASSERT_EQ(m.setSection(0.2, 0.4), Korv::eOk);
    ASSERT_EQ(m.setBulge(1.0), Korv::eOk);
    const KvGePoint3d quarter(2.0 - 2.0 * std::cos(kPi / 4.0), 2.0 * std::sin(kPi / 4.0), 1.0);
    KvGeVector3d tangent;
    ASSERT_TRUE(m.tangentAt(quarter, tangent));
    EXPECT_TRUE(tangent.isParallelTo(KvGeVector3d(1, 1, 0)));
    EXPECT_FALSE(m.tangentAt(KvGePoint3d(2, 0, 1), tangent)) << "the centre is off the path";
    struct Case {
        const char* what;
        KvGePoint3d point;
        KvGeVector3d normal;
        Korv::ErrorStatus status;
        double area;
    } cases[] = {
        {"across the arc a quarter along", quarter, KvGeVector3d(1, 1, 0), Korv::eOk, 0.08},
        {"across the arc at its start", KvGePoint3d(0, 0, 1), KvGeVector3d(0, 1, 0), Korv::eOk, 0.08},
        {"across the chord at the end", KvGePoint3d(4, 0, 1), KvGeVector3d(1, 0, 0), Korv::eOk, 0.08},
        {"across the chord a quarter along", quarter, KvGeVector3d(1, 0, 0), Korv::eNotApplicable, 0.0},
        {"in plan through the axis", KvGePoint3d(0, 0, 1), KvGeVector3d(0, 0, 1), Korv::eOk,
         kPi / 2.0 * (2.1 * 2.1 - 1.9 * 1.9)},
        {"in plan near the top", KvGePoint3d(9, 9, 1.19), KvGeVector3d(0, 0, -1), Korv::eOk,
         kPi / 2.0 * (2.1 * 2.1 - 1.9 * 1.9)},
        {"in plan above it", KvGePoint3d(0, 0, 1.25), KvGeVector3d(0, 0, 1), Korv::eNotApplicable, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QelGeProfile* raw = nullptr;
        EXPECT_EQ(m.section(c.point, c.normal, raw), c.status);
        std::unique_ptr<QelGeProfile> section(raw);
        EXPECT_EQ(section != nullptr, c.status == Korv::eOk);
        if (section != nullptr) {
            EXPECT_NEAR(section->area(), c.area, 1e-9);
        }
    }
    QelGeProfile plan;
    ASSERT_EQ(m.planSection(0.0, plan), Korv::eOk);
    KvGePoint2d lo, hi;
    plan.getExtents(lo, hi);
    EXPECT_NEAR(hi.y, 2.1, 1e-9) << "the outer arc exact, relative to the start";
    EXPECT_NEAR(lo.x, -0.1, 1e-9);
    EXPECT_NEAR(hi.x, 4.1, 1e-9);
    ASSERT_EQ(m.setBulge(-1.0), Korv::eOk); // the same half circle on the other side
    ASSERT_EQ(m.planSection(0.0, plan), Korv::eOk);
    plan.getExtents(lo, hi);
    EXPECT_NEAR(lo.y, -2.1, 1e-9);
    EXPECT_NEAR(hi.y, 0.0, 1e-9);
    EXPECT_NEAR(plan.area(), kPi / 2.0 * (2.1 * 2.1 - 1.9 * 1.9), 1e-9);

    ASSERT_EQ(m.set(KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 1), QelsDbMember::kBeam), Korv::eOk);
    ASSERT_EQ(m.planSection(0.1, plan), Korv::eOk);
    EXPECT_NEAR(plan.area(), 4.0 * 0.2, 1e-9);
    ASSERT_EQ(m.set(KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 2), QelsDbMember::kBrace), Korv::eOk);
    QelGeProfile* none = nullptr;
    EXPECT_EQ(m.section(KvGePoint3d(0, 0, 1), KvGeVector3d(0, 0, 1), none), Korv::eNotApplicable) << "sloping";
    EXPECT_EQ(none, nullptr);
}

TEST(QelsDbMember, BadInputIsRefusedAndKeepsTheMember) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QelsDbMember m;
    ASSERT_EQ(m.set(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 2), QelsDbMember::kColumn), Korv::eOk);
    struct Case {
        const char* what;
        KvGePoint3d s, e;
        int type;
    } cases[] = {
        {"zero length", {1, 1, 0}, {1, 1, 0}, QelsDbMember::kColumn},
        {"NaN coordinate", {nan, 0, 0}, {0, 0, 1}, QelsDbMember::kColumn},
        {"unknown type", {0, 0, 0}, {0, 0, 1}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(m.set(c.s, c.e, c.type), Korv::eBadInput) << c.what;
    EXPECT_EQ(m.setSection(0, 0.3), Korv::eBadInput);
    EXPECT_EQ(m.setSection(0.3, nan), Korv::eBadInput);
    EXPECT_EQ(m.endPoint(), KvGePoint3d(0, 0, 2));
    EXPECT_NEAR(m.sectionWidth(), 0.3, 0);
}

TEST(QelsDbMember, PlacementsByDirectionArcAndPolyline) {
    QelsDbMember m;
    // A beam along +X with its y given as +Y: the direction wins over the axis rule (x = y x z).
    ASSERT_EQ(m.set(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), QelsDbMember::kBeam, KvGeVector3d(0, 1, 0)), Korv::eOk);
    const KvGeMatrix3d ecs = m.getEcs();
    KvGePoint3d origin;
    KvGeVector3d x, y, z;
    ecs.getCoordSystem(origin, x, y, z);
    EXPECT_TRUE(y.isEqualTo(KvGeVector3d(0, 1, 0)));
    EXPECT_TRUE(x.isEqualTo(KvGeVector3d(0, 0, -1)));
    EXPECT_EQ(m.set(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), QelsDbMember::kBeam, KvGeVector3d(3, 0, 0)),
              Korv::eBadInput)
        << "a direction along the axis";
    EXPECT_EQ(m.set(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), QelsDbMember::kBeam, KvGeVector3d(0, 0, 0)),
              Korv::eBadInput);
    EXPECT_TRUE(m.yDirection().isEqualTo(KvGeVector3d(0, 1, 0))) << "a refused placement keeps the direction";

    // A plan arc of radius 1 from (1,0) through (0,1) to (-1,0): a half circle; the member's x
    // is Z x -X = -Y and the middle lies at +Y, so the bulge is -1.
    ASSERT_EQ(m.setArc(KvGePoint3d(1, 0, 0), KvGePoint3d(0, 1, 0), KvGePoint3d(-1, 0, 0), KvGeVector3d(0, 0, 1),
                       QelsDbMember::kBeam),
              Korv::eOk);
    EXPECT_EQ(m.shapeType(), QelsDbMember::kCurved);
    EXPECT_NEAR(m.bulge(), -1.0, 1e-12);
    EXPECT_NEAR(m.pathLength(), kPi, 1e-9);
    const struct {
        KvGePoint3d middle;
        KvGeVector3d normal;
    } refused[] = {
        {{0, 0, 0}, {0, 0, 1}},   // on the chord
        {{0, 1, 0}, {1, 0, 0}},   // a normal along the chord
        {{0, 0, 1}, {0, 1, 0}},   // bent upwards: off the member's z-x plane
        {{0, 1.5, 0}, {0, 0, 1}}, // more than a half circle
        {{0, 1, 0}, {0, 0, 0}},
    };
    for (const auto& r : refused)
        EXPECT_EQ(m.setArc(KvGePoint3d(1, 0, 0), r.middle, KvGePoint3d(-1, 0, 0), r.normal, QelsDbMember::kBeam),
                  Korv::eBadInput);
    EXPECT_NEAR(m.bulge(), -1.0, 1e-12) << "refused arcs keep the member";

    // A polyline of one counter-clockwise arc bends the member through it; more vertices
    // give the chord from the first to the last.
    KvDbPolyline arc;
    ASSERT_EQ(arc.addVertexAt(0, KvGePoint2d(0, 0), 0.5), Korv::eOk);
    ASSERT_EQ(arc.addVertexAt(1, KvGePoint2d(4, 0)), Korv::eOk);
    ASSERT_EQ(m.setAlongPolyline(arc, KvGeVector3d(0, 0, 1), QelsDbMember::kBeam), Korv::eOk);
    // The middle lies below the chord (y = -1); the member's x is +Y: bulge -0.5.
    EXPECT_NEAR(m.bulge(), -0.5, 1e-12);
    KvDbPolyline three;
    for (unsigned i = 0; i < 3; ++i) ASSERT_EQ(three.addVertexAt(i, KvGePoint2d(i, i % 2)), Korv::eOk);
    ASSERT_EQ(m.setAlongPolyline(three, KvGeVector3d(0, 0, 1), QelsDbMember::kBeam), Korv::eOk);
    EXPECT_EQ(m.shapeType(), QelsDbMember::kStraight);
    EXPECT_EQ(m.endPoint(), KvGePoint3d(2, 0, 0));
    KvDbPolyline single;
    ASSERT_EQ(single.addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    EXPECT_EQ(m.setAlongPolyline(single, KvGeVector3d(0, 0, 1), QelsDbMember::kBeam), Korv::eBadInput);
}

TEST(QelsDbMember, OffsetsRollJustificationsAndNotesReopen) {
    testkit::TempDir dir;
    KvDbHandle h;
    {
        KvDbDatabase db(true, true);
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->justification(), 5);
        EXPECT_EQ(m->set(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 3), QelsDbMember::kColumn, KvGeVector3d(1, 0, 0)),
                  Korv::eOk);
        EXPECT_EQ(m->setStartOffset(0.1), Korv::eOk);
        EXPECT_EQ(m->setEndOffset(-0.2), Korv::eOk);
        EXPECT_EQ(m->setStartOffset(std::numeric_limits<double>::infinity()), Korv::eBadInput);
        EXPECT_EQ(m->setRoll(kPi / 2), Korv::eOk);
        EXPECT_EQ(m->setRoll(std::numeric_limits<double>::quiet_NaN()), Korv::eBadInput);
        EXPECT_EQ(m->setJustCrossSection(2), Korv::eOk);
        EXPECT_EQ(m->setJustComponents(1), Korv::eOk);
        EXPECT_EQ(m->setJustification(7), Korv::eOk);
        EXPECT_EQ(m->setNotes(L"Stütze A"), Korv::eOk);
        EXPECT_TRUE(m->controllingObjectId().isNull());
        h = append(db, m).handle();
        ASSERT_EQ(db.saveAs(dir.file("member.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("member.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, h), Korv::eOk);
    QelsDbMember* m = nullptr;
    ASSERT_EQ(kvdbOpenObject(m, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(m->startOffset(), 0.1);
    EXPECT_EQ(m->endOffset(), -0.2);
    EXPECT_EQ(m->roll(), kPi / 2);
    EXPECT_EQ(m->justCrossSection(), 2);
    EXPECT_EQ(m->justComponents(), 1);
    EXPECT_EQ(m->justification(), 7);
    EXPECT_EQ(m->notes(), L"Stütze A");
    // y given as +X, turned by a quarter about +Z: the member's y points to +Y.
    KvGePoint3d origin;
    KvGeVector3d x, y, z;
    m->getEcs().getCoordSystem(origin, x, y, z);
    EXPECT_TRUE(y.isEqualTo(KvGeVector3d(0, 1, 0))) << y.x << " " << y.y << " " << y.z;
    m->close();
}

TEST(QelDbGridAssembly, OutlinesAndBodies) {
    // Straight curtain-wall unit: 2.0 long, 0.1 deep, 2.5 high.
    QelDbCurtainWallUnit unit;
    ASSERT_EQ(unit.setBaseline(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 3, 0)), Korv::eOk);
    ASSERT_EQ(unit.setDepth(0.1), Korv::eOk);
    ASSERT_EQ(unit.setHeight(2.5), Korv::eOk);
    EXPECT_EQ(unit.baselineType(), 0);
    QelGeProfile plan;
    ASSERT_EQ(unit.planOutline(plan), Korv::eOk);
    EXPECT_NEAR(plan.area(), 0.2, 1e-12);
    KvGePoint2d lo, hi;
    plan.getExtents(lo, hi);
    EXPECT_NEAR(lo.x, 0.95, 1e-12);
    EXPECT_NEAR(hi.y, 3.0, 1e-12);
    EXPECT_NEAR(worldVolume(&unit), 0.5, 1e-12);
    EXPECT_EQ(unit.setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), 0.5), Korv::eBadInput)
        << "only curtain-wall layouts run on arcs";
    QelDbWindowAssembly window;
    EXPECT_EQ(window.setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), 0.5), Korv::eBadInput);
    EXPECT_EQ(window.setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 5)), Korv::eBadInput) << "no length in plan";

    // A half-circle curtain wall of radius 2 (bulge 1), 0.2 deep: a half annulus exact in
    // plan, faceted in the body.
    QelDbCurtainWallLayout cw;
    ASSERT_EQ(cw.setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 1.0), Korv::eOk);
    ASSERT_EQ(cw.setDepth(0.2), Korv::eOk);
    ASSERT_EQ(cw.setHeight(3.0), Korv::eOk);
    EXPECT_EQ(cw.baselineType(), 1);
    ASSERT_EQ(cw.planOutline(plan), Korv::eOk);
    const double halfAnnulus = kPi / 2 * (2.1 * 2.1 - 1.9 * 1.9);
    EXPECT_NEAR(plan.area(), halfAnnulus, 1e-9);
    plan.getExtents(lo, hi);
    EXPECT_NEAR(lo.y, -2.1, 1e-9) << "a positive bulge runs counter-clockwise, right of the chord";
    EXPECT_NEAR(worldVolume(&cw), 3.0 * halfAnnulus, 3.0 * halfAnnulus * 0.01);
}

TEST(QelDbGridAssembly, MembersAndAssembliesReopenWithEveryField) {
    testkit::TempDir dir;
    KvDbHandle memberH, cwH;
    {
        KvDbDatabase db(true, true);
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(KvGePoint3d(1, 2, 0), KvGePoint3d(4, 2, 0.5), QelsDbMember::kBrace, QelsDbMember::kCurved),
                  Korv::eOk);
        EXPECT_EQ(m->setSection(0.12, 0.34), Korv::eOk);
        EXPECT_EQ(m->setBulge(0.25), Korv::eOk);
        memberH = append(db, m).handle();
        auto* cw = new QelDbCurtainWallLayout;
        EXPECT_EQ(cw->setBaseline(KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 1), -0.5), Korv::eOk);
        EXPECT_EQ(cw->setDepth(0.15), Korv::eOk);
        EXPECT_EQ(cw->setFrameWidth(0.06), Korv::eOk);
        EXPECT_EQ(cw->setHeight(2.75), Korv::eOk);
        // The frame layout and the cells; bad ones are refused and change nothing.
        const std::vector<QelGridFrameEdge> edges = {{{0, 0}, {4, 0}, 1, false, 0.25}, {{2, 0}, {2, 2.75}, -1, true}};
        ASSERT_EQ(cw->setFrameEdges(edges), Korv::eOk);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        EXPECT_EQ(cw->setFrameEdges({{{1, 1}, {1, 1}, 0, false}}), Korv::eBadInput) << "no length";
        EXPECT_EQ(cw->setFrameEdges({{{0, 0}, {nan, 0}, 0, false}}), Korv::eBadInput);
        EXPECT_EQ(cw->setFrameEdges({{{0, 0}, {4, 0}, -2, false}}), Korv::eBadInput);
        EXPECT_EQ(cw->setFrameEdges({{{0, 0}, {4, 0}, 0, false, nan}}), Korv::eBadInput)
            << "a bulge that is not finite";
        QelGridCell panel, infill;
        panel.panel = true;
        panel.lower = KvGePoint2d(0, 0);
        panel.upper = KvGePoint2d(2, 2.75);
        infill.inGrid = false;
        infill.outline = {{2, 0}, {4, 0}, {4, 2.75}, {2, 2.75}};
        infill.outlineBulges = {0.0, 0.0, 0.5, 0.0}; // an arc at the top
        infill.lower = KvGePoint2d(2, 0);
        infill.upper = KvGePoint2d(4, 2.75);
        infill.infillId = append(db, new QelsDbMember);
        QelGridCell bad = panel;
        bad.lower = KvGePoint2d(3, 0); // right of its upper corner
        EXPECT_EQ(cw->setCells({bad}), Korv::eBadInput);
        bad = panel;
        bad.outline = {{0, 0}, {1, 1}};
        EXPECT_EQ(cw->setCells({bad}), Korv::eBadInput) << "an outline of two points";
        bad = infill;
        bad.outlineBulges = {0.5};
        EXPECT_EQ(cw->setCells({bad}), Korv::eBadInput) << "not one bulge per side";
        bad.outlineBulges = {0.0, nan, 0.0, 0.0};
        EXPECT_EQ(cw->setCells({bad}), Korv::eBadInput) << "a bulge that is not finite";
        ASSERT_EQ(cw->setCells({panel, infill}), Korv::eOk);
        EXPECT_EQ(cw->frameEdges().size(), 2u);
        cwH = append(db, cw).handle();
        ASSERT_EQ(db.saveAs(dir.file("members.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("members.dwg").c_str()), Korv::eOk);
    EXPECT_EQ(db.numberOfProxies(), 0);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, memberH), Korv::eOk);
    QelsDbMember* m = nullptr;
    ASSERT_EQ(kvdbOpenObject(m, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(m->startPoint(), KvGePoint3d(1, 2, 0));
    EXPECT_EQ(m->endPoint(), KvGePoint3d(4, 2, 0.5));
    EXPECT_EQ(m->memberType(), QelsDbMember::kBrace);
    EXPECT_EQ(m->shapeType(), QelsDbMember::kCurved);
    EXPECT_EQ(m->sectionWidth(), 0.12);
    EXPECT_EQ(m->sectionDepth(), 0.34);
    EXPECT_EQ(m->bulge(), 0.25);
    m->close();
    ASSERT_EQ(db.getKvDbObjectId(id, false, cwH), Korv::eOk);
    QelDbCurtainWallLayout* cw = nullptr;
    ASSERT_EQ(kvdbOpenObject(cw, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(cw->startPoint(), KvGePoint3d(0, 0, 1));
    EXPECT_TRUE(cw->endPoint().isEqualTo(KvGePoint3d(4, 0, 1)));
    EXPECT_EQ(cw->bulge(), -0.5);
    EXPECT_EQ(cw->depth(), 0.15);
    EXPECT_EQ(cw->frameWidth(), 0.06);
    EXPECT_EQ(cw->height(), 2.75);
    const std::vector<QelGridFrameEdge>& edges = cw->frameEdges();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].end, KvGePoint2d(4, 0));
    EXPECT_EQ(edges[0].elementDef, 1);
    EXPECT_FALSE(edges[0].excluded);
    EXPECT_EQ(edges[0].bulge, 0.25);
    EXPECT_EQ(edges[1].bulge, 0.0);
    EXPECT_EQ(edges[1].start, KvGePoint2d(2, 0));
    EXPECT_EQ(edges[1].end, KvGePoint2d(2, 2.75));
    EXPECT_EQ(edges[1].elementDef, -1);
    EXPECT_TRUE(edges[1].excluded);
    const std::vector<QelGridCell>& cells = cw->cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells[0].inGrid);
    EXPECT_TRUE(cells[0].panel);
    EXPECT_TRUE(cells[0].outline.empty());
    EXPECT_EQ(cells[0].upper, KvGePoint2d(2, 2.75));
    EXPECT_TRUE(cells[0].infillId.isNull());
    EXPECT_FALSE(cells[1].inGrid);
    EXPECT_FALSE(cells[1].panel);
    ASSERT_EQ(cells[1].outline.size(), 4u);
    EXPECT_EQ(cells[1].outline[2], KvGePoint2d(4, 2.75));
    EXPECT_EQ(cells[1].outlineBulges, (std::vector<double>{0.0, 0.0, 0.5, 0.0}));
    EXPECT_TRUE(cells[0].outlineBulges.empty());
    EXPECT_EQ(cells[1].lower, KvGePoint2d(2, 0));
    QelsDbMember* held = nullptr;
    EXPECT_EQ(kvdbOpenObject(held, cells[1].infillId, KvDb::kForRead), Korv::eOk) << "the infill id is kept";
    if (held != nullptr) held->close();
    cw->close();
}

// An arc edge is the circular arc from its start to its end by its bulge, and a cell's side
// bulges shape its ring; a unit change scales the points and keeps the bulges (an arc keeps
// its angle).
TEST(QelDbGridAssembly, ArcEdgesAndArcSidedCellsScaleWithTheAssembly) {
    const QelGridFrameEdge arc{{0, 0}, {2, 0}, 0, false, 1.0};
    std::unique_ptr<KvGeCurve2d> curve(arc.curve());
    ASSERT_NE(curve, nullptr);
    ASSERT_TRUE(curve->isKindOf(KvGe::kCircArc2d));
    const auto* circle = static_cast<const KvGeCircArc2d*>(curve.get());
    EXPECT_NEAR(circle->radius(), 1.0, 1e-12) << "a half circle on the chord";
    EXPECT_TRUE(circle->center().isEqualTo(KvGePoint2d(1, 0)));
    std::unique_ptr<KvGeCurve2d> line(QelGridFrameEdge{{0, 0}, {2, 0}, 0, false}.curve());
    EXPECT_TRUE(line->isKindOf(KvGe::kLineSeg2d));

    QelGridCell cell;
    cell.outline = {{0, 0}, {2, 0}, {2, 3}, {0, 3}};
    cell.outlineBulges = {0.0, 0.0, 1.0, 0.0}; // a half circle on the top
    cell.upper = KvGePoint2d(2, 4);
    EXPECT_NEAR(cell.outlineRing().area(), 6.0 + kPi / 2.0, 1e-9);
    QelGridCell clockwise = cell;
    clockwise.outline = {{0, 3}, {2, 3}, {2, 0}, {0, 0}};
    clockwise.outlineBulges = {-1.0, 0.0, 0.0, 0.0};
    EXPECT_NEAR(clockwise.outlineRing().area(), 6.0 + kPi / 2.0, 1e-9) << "turned counter-clockwise";

    KvDbDatabase db(true, true);
    auto* cw = new QelDbCurtainWallLayout;
    ASSERT_EQ(cw->setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)), Korv::eOk);
    ASSERT_EQ(cw->setFrameEdges({arc}), Korv::eOk);
    ASSERT_EQ(cw->setCells({cell}), Korv::eOk);
    const KvDbObjectId id = append(db, cw);
    KvDbObjectPointer<QelDbCurtainWallLayout> o(id, KvDb::kForWrite);
    ASSERT_EQ(o->scaleBy(QelScaleInfo(&db, QelUnit::kMeter, QelUnit::kMillimeter)), Korv::eOk);
    EXPECT_EQ(o->frameEdges()[0].end, KvGePoint2d(2000, 0));
    EXPECT_EQ(o->frameEdges()[0].bulge, 1.0);
    EXPECT_EQ(o->cells()[0].outline[2], KvGePoint2d(2000, 3000));
    EXPECT_EQ(o->cells()[0].outlineBulges, cell.outlineBulges);
    EXPECT_NEAR(o->cells()[0].outlineRing().area(), (6.0 + kPi / 2.0) * 1e6, 1e-3);
}

// A window placed in a cell of an assembly tied to a wall: anchored to the assembly as its
// reference, held by the cell, standing at the cell's corner, and listed after the assembly
// among the wall's anchored openings.
TEST(QelDbGridAssembly, AWindowInACellIsHeldByTheCellAndFollowsTheAssemblyInItsWall) {
    KvDbDatabase db(true, true);
    const KvDbObjectId wallId = addWall(db, 0, 0, 6, 0, 0.3);
    const KvDbObjectId plain = append(db, new QelDbOpening);
    const KvDbObjectId assemblyId = twoCellAssembly(db, KvGePoint2d(1.2, 0.4), KvGePoint2d(2.4, 2.2));
    {
        KvDbObjectPointer<QelDbWall> w(wallId, KvDb::kForWrite);
        KvDbObjectPointer<QelDbWindowAssembly> o(assemblyId, KvDb::kForWrite);
        ASSERT_EQ(qelarch::tieToWall(o.object(), w.object()), Korv::eOk);
        KvDbObjectPointer<QelDbOpening> p(plain, KvDb::kForWrite);
        ASSERT_EQ(p->anchorTo(w.object(), 4.0, 0.9), Korv::eOk);
    }
    const KvDbObjectId windowId = append(db, new QelDbWindow);
    {
        KvDbObjectPointer<QelDbWindow> w(windowId, KvDb::kForWrite);
        KvDbObjectPointer<QelDbWindowAssembly> o(assemblyId, KvDb::kForWrite);
        EXPECT_EQ(qelarch::placeInCell(w.object(), o.object(), 2), Korv::eBadInput) << "no third cell";
        EXPECT_EQ(qelarch::placeInCell(nullptr, o.object(), 0), Korv::eBadInput);
        QelDbWindow loose;
        EXPECT_EQ(qelarch::placeInCell(&loose, o.object(), 0), Korv::eNotInDatabase);
        ASSERT_EQ(qelarch::placeInCell(w.object(), o.object(), 1), Korv::eOk);
        EXPECT_EQ(o->cells()[1].infillId, windowId);
        EXPECT_TRUE(o->cells()[0].infillId.isNull());
        EXPECT_TRUE((w->getEcs() * KvGePoint3d(0, 0, 0)).isEqualTo(KvGePoint3d(2.2, 0, 0.9))) << "the cell's corner";
    }
    KvDbObjectPointer<QelDbWall> w(wallId, KvDb::kForRead);
    EXPECT_EQ(w->anchoredOpenings(), (std::vector<KvDbObjectId>{assemblyId, windowId, plain}));
    struct Case {
        KvDbObjectId id;
        bool inCell;
    } cases[] = {{windowId, true}, {plain, false}, {assemblyId, false}};
    for (const Case& c : cases) {
        KvDbObjectPointer<QelDbGeo> g(c.id, KvDb::kForRead);
        bool inCell = !c.inCell;
        EXPECT_EQ(qelarch::isInGridCell(g.object(), inCell), Korv::eOk);
        EXPECT_EQ(inCell, c.inCell);
    }
}

// A door, window or opening in a cell takes the cell out of the assembly's body: the
// assembly 2.4 long, 0.1 deep and 2.2 high loses the cell 1.0 x 2.0 standing on its base
// (0.528 - 0.2), and its section at half height falls into the parts left and right of
// the cell (1.2 x 0.1 and 0.2 x 0.1). A cell merged away, or holding no opening, stays
// closed; on an arc baseline the cell is the band's piece between its x bounds along the arc.
TEST(QelDbGridAssembly, AnOpeningInACellTakesTheCellOutOfTheBody) {
    KvDbDatabase db(true, true);
    const KvDbObjectId assemblyId = twoCellAssembly(db, KvGePoint2d(1.2, 0.0), KvGePoint2d(2.2, 2.0));
    EXPECT_NEAR(worldVolume(assemblyId), 2.4 * 0.1 * 2.2, 1e-9) << "no opening in a cell yet";
    const KvDbObjectId doorId = append(db, new QelDbDoor);
    const KvDbObjectId member = append(db, new QelsDbMember);
    {
        KvDbObjectPointer<QelDbDoor> d(doorId, KvDb::kForWrite);
        KvDbObjectPointer<QelDbWindowAssembly> o(assemblyId, KvDb::kForWrite);
        ASSERT_EQ(qelarch::placeInCell(d.object(), o.object(), 1), Korv::eOk);
        EXPECT_NEAR(worldVolume(o.object()), 0.528 - 1.0 * 2.0 * 0.1, 1e-9) << "the door open for write";
    }
    EXPECT_NEAR(worldVolume(assemblyId), 0.528 - 1.0 * 2.0 * 0.1, 1e-9);
    {
        KvDbObjectPointer<QelDbWindowAssembly> o(assemblyId, KvDb::kForRead);
        Volumod::Body body;
        ASSERT_EQ(o->bodyWorld(body), Korv::eOk);
        QelGeProfile cut;
        ASSERT_EQ(QelSectionTool::section(body, 1.5, cut), Korv::eOk);
        std::vector<double> areas;
        for (int i = 0; i < cut.numRings(); ++i) areas.push_back(std::fabs(cut.ringAt(i)->area()));
        std::sort(areas.begin(), areas.end());
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_NEAR(areas[0], 0.2 * 0.1, 1e-9);
        EXPECT_NEAR(areas[1], 1.2 * 0.1, 1e-9);
    }
    struct Case {
        const char* what;
        bool inGrid;
        KvDbObjectId infill;
    } closed[] = {{"merged away", false, doorId}, {"holding a member", true, member}, {"empty", true, KvDbObjectId()}};
    for (const Case& c : closed) {
        SCOPED_TRACE(c.what);
        {
            KvDbObjectPointer<QelDbWindowAssembly> o(assemblyId, KvDb::kForWrite);
            std::vector<QelGridCell> cells = o->cells();
            cells[1].inGrid = c.inGrid;
            cells[1].infillId = c.infill;
            ASSERT_EQ(o->setCells(cells), Korv::eOk);
        }
        EXPECT_NEAR(worldVolume(assemblyId), 0.528, 1e-9);
    }

    // A curtain wall on a half circle of radius 2 (bulge 1), 0.1 deep and 3 high; the cell
    // runs 1 to 2 along the arc and 0.5 to 2 up: 1 x 0.1 x 1.5 within the faceting.
    auto* cw = new QelDbCurtainWallLayout;
    ASSERT_EQ(cw->setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 1.0), Korv::eOk);
    ASSERT_EQ(cw->setHeight(3.0), Korv::eOk);
    ASSERT_EQ(cw->setDepth(0.1), Korv::eOk);
    QelGridCell onArc;
    onArc.lower = KvGePoint2d(1.0, 0.5);
    onArc.upper = KvGePoint2d(2.0, 2.0);
    ASSERT_EQ(cw->setCells({onArc}), Korv::eOk);
    const KvDbObjectId cwId = append(db, cw);
    const double whole = worldVolume(cwId);
    EXPECT_NEAR(whole, kPi * 2.0 * 0.1 * 3.0, 0.01 * whole);
    const KvDbObjectId windowId = append(db, new QelDbWindow);
    {
        KvDbObjectPointer<QelDbWindow> w(windowId, KvDb::kForWrite);
        KvDbObjectPointer<QelDbCurtainWallLayout> o(cwId, KvDb::kForWrite);
        ASSERT_EQ(qelarch::placeInCell(w.object(), o.object(), 0), Korv::eOk);
    }
    EXPECT_NEAR(whole - worldVolume(cwId), 1.0 * 0.1 * 1.5, 0.01 * 0.15);
    KvDbObjectPointer<QelDbCurtainWallLayout> o(cwId, KvDb::kForRead);
    Volumod::Body hole;
    ASSERT_EQ(o->cellHoleLocal(onArc, hole), Korv::eOk);
    // The cell starts a quarter of a radian along the arc from the start (0, 0) round the
    // centre (2, 0), the arc running below the chord.
    const KvGePoint3d middle(2.0 - 2.0 * std::cos(0.75), -2.0 * std::sin(0.75), 1.25);
    EXPECT_EQ(hole.contains(Volumod::Point3d(middle.x, middle.y, middle.z)), Volumod::kPointInside);
}

TEST(QelWallSectionCuts, CrossingWallsAndOpenings) {
    KvDbDatabase db(true, true);
    // X: B (later) is interrupted by A's faces; A runs through. The outlines add up to the
    // union: 10 x 0.2 + 6 x 0.2 - 0.2 x 0.2.
    const KvDbObjectId a = addWall(db, 0, 0, 10, 0, 0.2);
    const KvDbObjectId b = addWall(db, 5, -3, 5, 3, 0.2);
    std::vector<double> ra = sectionAreas(a), rb = sectionAreas(b);
    ASSERT_EQ(ra.size(), 1u);
    EXPECT_NEAR(ra[0], 2.0, 1e-9);
    ASSERT_EQ(rb.size(), 2u);
    EXPECT_NEAR(rb[0], 2.9 * 0.2, 1e-9);
    EXPECT_NEAR(rb[1], 2.9 * 0.2, 1e-9);

    // Openings: a door (sill 0) and a window (sill 0.9) in a free wall 6 long.
    const KvDbObjectId w = addWall(db, 0, 10, 6, 10, 0.24);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, w, KvDb::kForWrite), Korv::eOk);
    const double openings[2][4] = {{1.0, 0.0, 0.9, 2.1}, {3.0, 0.9, 1.5, 1.2}}; // offset, sill, width, height
    for (const double* s : openings) {
        auto* o = new QelDbOpening;
        EXPECT_EQ(o->setSize(s[2], s[3]), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(ms->appendKvDbEntity(o), Korv::eOk);
        ms->close();
        EXPECT_EQ(o->anchorTo(wall, s[0], s[1]), Korv::eOk);
        o->close();
    }
    wall->close();
    struct Case {
        const char* what;
        QelWallSectionOptions options;
        std::vector<double> areas;
    } cases[] = {
        {"room outlines: openings do not cut", {}, {6 * 0.24}},
        {"at the base only the door cuts", {0.0, true}, {1.0 * 0.24, 4.1 * 0.24}},
        {"at 1 m door and window cut", {1.0, true}, {1.0 * 0.24, 1.1 * 0.24, 1.5 * 0.24}},
        {"at 2.2 m nothing spans the cut", {2.2, true}, {6 * 0.24}},
    };
    for (const Case& c : cases) {
        std::vector<double> got = sectionAreas(w, c.options);
        std::vector<double> want = c.areas;
        std::sort(want.begin(), want.end());
        ASSERT_EQ(got.size(), want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << c.what;
    }
}

TEST(QelWallConnections, StackedWallsAreNotConnectedAndMovedWallsKeepTheirShape) {
    KvDbDatabase db(true, true);
    const KvDbObjectId a = addWall(db, 0, 0, 4, 0, 0.2);
    auto* upper = new QelDbWall; // same baseline, standing on a
    ASSERT_EQ(upper->set(KvGePoint3d(0, 0, 2.5), KvGePoint3d(4, 0, 2.5), 0.2, 2.5), Korv::eOk);
    const KvDbObjectId up = append(db, upper);
    const KvDbObjectId b = addWall(db, 4, 0, 4, 3, 0.2);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, a, KvDb::kForRead), Korv::eOk);
    KvDbObjectIdArray connected;
    ASSERT_EQ(qelWallConnections(w, connected), Korv::eOk);
    w->close();
    ASSERT_EQ(connected.length(), 1);
    EXPECT_EQ(connected[0], b) << "the wall on top is not connected";
    (void)up;

    // Mirrored about the Y axis: the baseline moves, a left component goes right.
    ASSERT_EQ(kvdbOpenObject(w, b, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->setComponents({{L"Outer", 0.15, 0.05}}), Korv::eOk);
    KvGeMatrix3d mirror;
    mirror(0, 0) = -1;
    ASSERT_EQ(w->transformBy(mirror), Korv::eOk);
    EXPECT_EQ(w->startPoint(), KvGePoint3d(-4, 0, 0));
    EXPECT_EQ(w->endPoint(), KvGePoint3d(-4, 3, 0));
    EXPECT_NEAR(w->components()[0].edgeOffset, -0.2, 1e-12);
    EXPECT_TRUE(w->location().isEqualTo(KvGePoint3d(-4, 0, 0)));
    w->close();
}

TEST(QelsDbMember, MemberConnectionsAreKeptOnceInJoiningOrder) {
    KvDbDatabase db;
    auto add = [&](double x) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(KvGePoint3d(x, 0, 0), KvGePoint3d(x, 0, 3), QelsDbMember::kColumn), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, m), Korv::eOk);
        ms->close();
        m->close();
        return id;
    };
    const KvDbObjectId a = add(0), b = add(2), c = add(4);
    QelsDbMember *ma = nullptr, *mb = nullptr, *mc = nullptr;
    ASSERT_EQ(kvdbOpenObject(mb, b, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(mc, c, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(ma, a, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(ma->connectToMember(mb), Korv::eNeedsWriteOpen);
    ASSERT_EQ(ma->upgradeOpen(), Korv::eOk);
    EXPECT_EQ(ma->connectToMember(nullptr), Korv::eBadInput);
    EXPECT_EQ(ma->connectToMember(ma), Korv::eBadInput);
    EXPECT_EQ(ma->connectToMember(mc), Korv::eOk);
    EXPECT_EQ(ma->connectToMember(mb), Korv::eOk);
    EXPECT_EQ(ma->connectToMember(mc), Korv::eOk);
    EXPECT_EQ(ma->memberConnections(), (std::vector<KvDbObjectId>{c, b}));
    ma->close();
    mb->close();
    mc->close();

    // Filed with the member: a saved drawing reopens with the joins in their order.
    testkit::TempDir dir;
    ASSERT_EQ(db.saveAs(dir.file("joined.dwg").c_str()), Korv::eOk);
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("joined.dwg").c_str()), Korv::eOk);
    const auto reopened = [&](const KvDbObjectId& id) {
        KvDbObjectId there;
        EXPECT_EQ(back.getKvDbObjectId(there, false, id.handle()), Korv::eOk);
        return there;
    };
    QelsDbMember* joined = nullptr;
    ASSERT_EQ(kvdbOpenObject(joined, reopened(a), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(joined->memberConnections(), (std::vector<KvDbObjectId>{reopened(c), reopened(b)}));
    joined->close();
    ASSERT_EQ(kvdbOpenObject(joined, reopened(b), KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(joined->memberConnections().empty());
    joined->close();
}

// The member plan draws each style component's part of the cut with the component's own line and
// hatch; a member whose style gives one solid is drawn as its component 0.
TEST(QelsDbMember, ThePlanDrawsEachComponentsPartOfTheCutWithItsOwnLineAndHatch) {
    MemberLoft loft;
    const KvDbObjectId wide = loft.rectangle(L"wide", 0.3, 0.2), narrow = loft.rectangle(L"narrow", 0.1, 0.1);
    loft.component(wide, wide);
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 3), QelsDbMember::kColumn), Korv::eOk);
    ASSERT_EQ(column->setStyleId(loft.styleId), Korv::eOk);
    const KvDbObjectId id = append(loft.db, column);
    QelsDbDispPropsMemberPlan props;
    ASSERT_EQ(props.setCutPlaneElevation(1.0), Korv::eOk);
    ASSERT_EQ(props.componentEnt(1)->setColorIndex(3), Korv::eOk);
    ASSERT_EQ(props.componentHatch(1)->setIsVisible(true), Korv::eOk);
    // Per component: the boundary length drawn with its line, and whether a hatch came with its hatch.
    auto draw = [&](double(&length)[2], bool(&hatched)[2]) {
        KvDbObjectPointer<QelsDbMember> member(id, KvDb::kForRead);
        testkit::RecordingStream plan;
        QelsDbDispRepMemberPlan().draw(member.object(), &plan, &props);
        EXPECT_EQ(plan.stackDepth(), 0);
        for (int j = 0; j < 2; ++j) length[j] = 0.0, hatched[j] = false;
        for (const auto& line : plan.ofKind("line")) {
            const int j = line.dispComp == props.componentEnt(0) ? 0 : 1;
            EXPECT_EQ(line.dispComp, props.componentEnt(j));
            EXPECT_EQ(line.color, j == 0 ? 256 : 3);
            EXPECT_NEAR(line.points[0].z, 1.0, 1e-12);
            length[j] += line.points[0].distanceTo(line.points[1]);
        }
        for (const auto& hatch : plan.ofKind("hatch")) {
            const int j = hatch.dispComp == props.componentHatch(0) ? 0 : 1;
            EXPECT_EQ(hatch.dispComp, props.componentHatch(j));
            EXPECT_EQ(hatch.component, 20 + j);
            hatched[j] = true;
        }
    };
    double length[2];
    bool hatched[2];
    draw(length, hatched);
    EXPECT_NEAR(length[0], 1.0, 1e-6) << "one solid: component 0";
    EXPECT_NEAR(length[1], 0.0, 1e-12);
    EXPECT_FALSE(hatched[0]) << "its hatch is hidden as made";

    // A second component beside the first (0.15 .. 0.25 across x) is drawn with its own line and hatch.
    loft.component(narrow, narrow, 0.0, 0, 0.0, 0, KvGeVector2d(0.2, 0.0));
    draw(length, hatched);
    EXPECT_NEAR(length[0], 1.0, 1e-6);
    EXPECT_NEAR(length[1], 0.4, 1e-6);
    EXPECT_FALSE(hatched[0]);
    EXPECT_TRUE(hatched[1]);
}
