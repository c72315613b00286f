// The roof's body is its faces with their thickness, out over the eaves and verges, so that its
// volume is the faces' volume the take-off sums.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "QelArchTestSupport.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbRoof.h"
#include "volumod/Body.h"

namespace {

struct BodyCase {
    const char* name;
    std::vector<KvGePoint2d> outline;
    std::vector<double> pitches; // degrees; 90 a gable
    double overhang;
    double volume;     // by hand, see below
    double west, east; // the body's box in x: the outline moved out by the overhang
};

} // namespace

TEST(QelRoofBody, IsTheFacesWithTheirThicknessOutToTheEaves) {
    // Plate 2.8, thickness t = 0.2: a face of plan area A at pitch p holds t A / cos p
    // (1 / cos 40 = 1.305407, 1 / cos 60 = 2); k = tan 40 / tan 60 = 0.484454.
    // - hip 12 x 8 at 40: plan 96, 0.2 x 96 x 1.305407 = 25.063820; reaching out 0.5: 13 x 9 =
    //   117, 30.546531 (turned 30 degrees off the origin the same);
    // - saddle 10 x 6, gables east and west: plan 60, 15.664887; with overhang and verge 0.5:
    //   11 x 7 = 77, 20.103272;
    // - hip 12 x 8, long sides at 40, ends at 60: an end face reaches in to where the planes
    //   meet, x = y k (y from its eave), to 4k at the ridge: two triangles 2 x 8 x 4k / 2 =
    //   15.502541, the long faces 80.497459: 0.2 (80.497459 x 1.305407 + 15.502541 x 2) =
    //   27.217410; reaching out 0.5 (13 x 9): an end face from x = -0.5 in to x = y k, y from
    //   -0.5 to 8.5 (min(y, 8 - y)): 9 x 0.5 + k (2 x (16 - 0.25) / 2) = 4.5 + 15.75 k =
    //   12.130157 each, the long faces 117 - 24.260314: 0.2 (92.739686 x 1.305407 + 24.260314 x 2)
    //   = 33.916738;
    // - L 10 x 8 less a 4 x 4 notch at 40: plan 64, 16.709212; reaching out 0.5: 64 + 36 x 0.5 +
    //   (5 - 1) x 0.25 = 83 (five outer corners, one inner), 21.669759.
    // The turned hip's moved corners, (-0.5, -0.5) .. (12.5, 8.5) in its own axes, lie at
    // x = 80 + x cos 30 - y sin 30: west (-0.5, 8.5) 80 - 0.433013 - 4.25 = 75.316987, east
    // (12.5, -0.5) 80 + 10.825318 + 0.25 = 91.075318.
    const double a = M_PI / 6;
    const KvGePoint2d o(80, 10);
    auto turned = [&](double x, double y) {
        return KvGePoint2d(o.x + x * std::cos(a) - y * std::sin(a), o.y + x * std::sin(a) + y * std::cos(a));
    };
    const std::vector<KvGePoint2d> hip = {{30, 10}, {42, 10}, {42, 18}, {30, 18}};
    const std::vector<KvGePoint2d> saddle = {{60, 10}, {70, 10}, {70, 16}, {60, 16}};
    const std::vector<KvGePoint2d> ell = {{20, 10}, {30, 10}, {30, 14}, {26, 14}, {26, 18}, {20, 18}};
    const BodyCase cases[] = {
        {"hip", hip, {40, 40, 40, 40}, 0.0, 25.063820, 30, 42},
        {"hip out", hip, {40, 40, 40, 40}, 0.5, 30.546531, 29.5, 42.5},
        {"hip turned out",
         {turned(0, 0), turned(12, 0), turned(12, 8), turned(0, 8)},
         {40, 40, 40, 40},
         0.5,
         30.546531,
         75.316987,
         91.075318},
        {"saddle", saddle, {40, 90, 40, 90}, 0.0, 15.664887, 60, 70},
        {"saddle out", saddle, {40, 90, 40, 90}, 0.5, 20.103272, 59.5, 70.5},
        {"two pitches", hip, {40, 60, 40, 60}, 0.0, 27.217410, 30, 42},
        {"two pitches out", hip, {40, 60, 40, 60}, 0.5, 33.916738, 29.5, 42.5},
        {"L", ell, {40, 40, 40, 40, 40, 40}, 0.0, 16.709212, 20, 30},
        {"L out", ell, {40, 40, 40, 40, 40, 40}, 0.5, 21.669759, 19.5, 30.5},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QelRoofEdge> edges;
        for (double p : c.pitches) {
            QelRoofEdge e;
            e.gable = p >= 90;
            e.slope = e.gable ? 0.0 : p * M_PI / 180;
            e.overhang = c.overhang;
            edges.push_back(e);
        }
        QelDbRoof roof;
        ASSERT_EQ(roof.set(c.outline, edges, 2.8), Korv::eOk);
        Volumod::Body body;
        ASSERT_EQ(roof.bodyLocal(body), Korv::eOk);
        EXPECT_NEAR(body.volume(), c.volume, 1e-5);
        // The body reaches out to the eaves: its box is the moved outline's, its lowest point
        // the eave 0.5 tan p below the plate (the steepest face's).
        EXPECT_NEAR(body.interval().lower().x, c.west, 1e-6);
        EXPECT_NEAR(body.interval().upper().x, c.east, 1e-6);
        double steepest = 0;
        for (double p : c.pitches)
            if (p < 90) steepest = std::max(steepest, std::tan(p * M_PI / 180));
        EXPECT_NEAR(body.interval().lower().z, 2.8 - c.overhang * steepest, 1e-6);
    }
}

namespace {
// The cutter a plug-in would hand the host: a plumb 1 x 1 prism over (35, 11) .. (36, 12), and
// what the roof's body is while it works.
double gBodyWhileCutting = -1;
void cutSquare(const QelDbGeo& roof, double, Volumod::Body& body) {
    Volumod::Body seen;
    if (roof.bodyLocal(seen) == Korv::eOk) gBodyWhileCutting = seen.volume();
    Volumod::Body square = Volumod::Body::box(Volumod::Point3d(35, 11, 0), Volumod::Vector3d(1, 1, 10));
    body = body.boolOper(square, Volumod::kBoolOperSubtract);
}
void refuse(const QelDbGeo&, double, Volumod::Body& body) {
    body.init(true);
    throw Volumod::eBooleanFailed;
}
} // namespace

TEST(QelRoofBody, LosesTheOpeningsItsCutterCutsAndIsWholeWithoutOne) {
    // Hip 12 x 8 at 40 over (30, 10), plate 2.8, t 0.2: 25.063820 (above). The square lies in the
    // south face (1 to 2 from its eave, where it spans x 32 .. 40), so it takes 1 x 0.2 / cos 40 =
    // 0.261081: 24.802739. While the cutter works the roof's body is its faces alone; a cutter
    // that fails leaves the body whole; without a cutter the body is the faces.
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& e : edges) e.slope = 40 * M_PI / 180;
    QelDbRoof roof;
    ASSERT_EQ(roof.set({{30, 10}, {42, 10}, {42, 18}, {30, 18}}, edges, 2.8), Korv::eOk);
    struct Row {
        const char* name;
        QelRoofOpeningCutter cutter;
        double volume;
    };
    const Row rows[] = {{"cut", &cutSquare, 24.802739}, {"refused", &refuse, 25.063820}, {"none", nullptr, 25.063820}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        qelarch::setRoofOpeningCutter(r.cutter);
        gBodyWhileCutting = -1;
        Volumod::Body body, faces;
        ASSERT_EQ(roof.bodyLocal(body), Korv::eOk);
        EXPECT_NEAR(body.volume(), r.volume, 1e-5);
        ASSERT_EQ(roof.bodyOfFaces(faces), Korv::eOk);
        EXPECT_NEAR(faces.volume(), 25.063820, 1e-5);
        if (r.cutter == &cutSquare) {
            EXPECT_NEAR(gBodyWhileCutting, 25.063820, 1e-5);
        }
    }
    qelarch::setRoofOpeningCutter(nullptr);
}

namespace {
// A cutter whose opening is read from another object of the drawing: a plumb prism 1 deep over
// the line's length, from its start point (a line that cannot be read cuts nothing).
KvDbObjectId gStanding;
int gCuts = 0;
void cutAlongLine(const QelDbGeo&, double, Volumod::Body& body) {
    ++gCuts;
    KvDbObjectPointer<KvDbLine> line(gStanding, KvDb::kForRead);
    if (line.openStatus() != Korv::eOk) return;
    const KvGePoint3d s = line->startPoint(), e = line->endPoint();
    Volumod::Body prism = Volumod::Body::box(Volumod::Point3d(s.x, s.y, 0), Volumod::Vector3d(e.x - s.x, 1, 10));
    body = body.boolOper(prism, Volumod::kBoolOperSubtract);
}
} // namespace

TEST(QelRoofBody, TheCutBodyIsKeptWhileTheRoofAndWhatTheCutReadStandStill) {
    // The hip of the test above in a drawing; the line from (35, 11) to (36, 11) makes its 1 x 1
    // hole (24.802739), shortened to end at 35.5 a 0.5 x 1 one (0.5 x 0.261081 off: 24.933280),
    // erased none (25.063820). A query that finds the body kept does not call the cutter.
    KvDbDatabase db;
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& e : edges) e.slope = 40 * M_PI / 180;
    auto* made = new QelDbRoof;
    ASSERT_EQ(made->set({{30, 10}, {42, 10}, {42, 18}, {30, 18}}, edges, 2.8), Korv::eOk);
    const KvDbObjectId roof = qelarchtest::append(db, made);
    gStanding = qelarchtest::append(db, new KvDbLine(KvGePoint3d(35, 11, 0), KvGePoint3d(36, 11, 0)));
    const KvDbObjectId bystander = qelarchtest::append(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    qelarch::setRoofOpeningCutter(&cutAlongLine);
    KvDbLine* held = nullptr;
    struct Step {
        const char* what;
        std::function<void()> before;
        int cuts; // cutter calls of the query
        double volume;
    };
    const auto changeLine = [](const KvDbObjectId& id, double endX) {
        KvDbObjectPointer<KvDbLine> line(id, KvDb::kForWrite);
        EXPECT_EQ(line->setEndPoint(KvGePoint3d(endX, line->endPoint().y, 0)), Korv::eOk);
    };
    const Step steps[] = {
        {"first query", [] {}, 1, 24.802739},
        {"asked again", [] {}, 0, 24.802739},
        {"an object the cut does not read changed", [&] { changeLine(bystander, 2); }, 0, 24.802739},
        {"the line shortened", [&] { changeLine(gStanding, 35.5); }, 1, 24.933280},
        {"asked again", [] {}, 0, 24.933280},
        {"the roof opened for write and closed", [&] { KvDbObjectPointer<QelDbRoof> r(roof, KvDb::kForWrite); }, 1,
         24.933280},
        {"another object held open for write",
         [&] { ASSERT_EQ(kvdbOpenObject(held, bystander, KvDb::kForWrite), Korv::eOk); }, 0, 24.933280},
        {"the line changed while that is open", [&] { changeLine(gStanding, 36); }, 1, 24.802739},
        {"asked again while it is open: nothing was kept", [] {}, 1, 24.802739},
        {"closed: still nothing kept", [&] { held->close(); }, 1, 24.802739},
        {"asked again", [] {}, 0, 24.802739},
        {"the line erased",
         [&] {
             KvDbObjectPointer<KvDbLine> line(gStanding, KvDb::kForWrite);
             EXPECT_EQ(line->erase(), Korv::eOk);
         },
         1, 25.063820},
        {"the cutter handed over again", [] { qelarch::setRoofOpeningCutter(&cutAlongLine); }, 1, 25.063820},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        const int cutsBefore = gCuts;
        KvDbObjectPointer<QelDbRoof> r(roof, KvDb::kForRead);
        ASSERT_EQ(r.openStatus(), Korv::eOk);
        Volumod::Body body;
        ASSERT_EQ(r->bodyLocal(body), Korv::eOk);
        EXPECT_NEAR(body.volume(), step.volume, 1e-5);
        EXPECT_EQ(gCuts - cutsBefore, step.cuts);
    }
    qelarch::setRoofOpeningCutter(nullptr);
}
