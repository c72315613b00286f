// The wall adapter's measures in metre drawings: component bodies and their cache, plan
// curves, plies, width, height, volume, side faces and lengths of straight and curved walls,
// walls meeting at a T-junction and end to end, and tables bounded by the component numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "kvbase/strings.h"
#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdump/KvDump.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelRmCString.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGePolyline2d.h"
#include "qelprofile/QelGeSegment2d.h"
#include "volumod/Body.h"

namespace {

// Opens the protected measures to the tests.
struct WallMeasuresProbe : ZevaIfWall {
    using ZevaIfWall::getComponentPoints;
    using ZevaIfWall::getDirection;
    using ZevaIfWall::getArcAreaSweep;
    using ZevaIfWall::getLinearArea;
    using ZevaIfWall::getLinearAreaSweep;
    using ZevaIfWall::getPlyWidth;
    using ZevaIfWall::intoKvGeCurves;
};

// The priorities service showing walls with its own representation: its displayed-geometry
// cut keeps what lies below z = 1; with `refuse` the modeler refuses that cut.
struct CuttingPriorities : ZevaIfPriorities {
    bool refuse = false;
    bool hasPriorityModelRep(const KvDbObjectId& set, const KvRxClass* cls) override {
        return !set.isNull() && cls == QelDbWall::desc();
    }
    using ZevaIfPriorities::subtractCuttingBody;
    void subtractCuttingBody(const QelDbGeo*, QzArray<Volumod::Body*>& bodies, const QzArray<KvRxClass*>&,
                             const CString&) override {
        for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
            if (refuse) Volumod::testing::failNextSections(1);
            bodies[i]->section(Volumod::Plane(Volumod::Point3d(0, 0, 1), Volumod::Vector3d(0, 0, 1)));
        }
    }
};

// A wall adapter whose roofs cut at z = 2; with `refuse` the modeler refuses that cut.
struct RoofCutWall : ZevaIfWall {
    bool refuse = false;
    void updateDisplayedGeometryWithRoofs(QelDbWall*, QzArray<Volumod::Body*>& bodies) override {
        for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
            if (refuse) Volumod::testing::failNextSections(1);
            bodies[i]->section(Volumod::Plane(Volumod::Point3d(0, 0, 2), Volumod::Vector3d(0, 0, 1)));
        }
    }
};

void freeAll(QzArray<Volumod::Body*>& bodies) {
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) delete bodies[i];
    bodies.RemoveAll();
}

std::vector<int> numbersOf(const KvArray<int>& numbers) {
    std::vector<int> v;
    for (int i = 0; i < numbers.length(); ++i) v.push_back(numbers[i]);
    return v;
}

} // namespace

struct WallMeasuresTest : QntTest {
    ZevaIfWall* adapter = nullptr;
    QelDbWall* open = nullptr;

    void SetUp() override {
        QntTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        adapter = ZevaIfWall::instance();
        // The adapter is one for the process: a test before this one may have left its object
        // set, and that object is gone with the drawing it lived in.
        adapter->setObject(nullptr);
        adapter->setBodyCacheActive(false, true);
    }
    void TearDown() override {
        closeWall();
        adapter->setBodyCacheActive(false, true);
        adapter->setObject(nullptr);
        QntTest::TearDown();
    }
    KvDbObjectId style(const std::vector<QelWallComponent>& comps, const wchar_t* name = L"W") {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), name, id), Korv::eOk);
        QelDbWallStyle* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(s, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(s->setWallComponents(comps), Korv::eOk);
        s->close();
        return id;
    }
    KvDbObjectId wall(KvGePoint3d a, KvGePoint3d b, double width, double height, KvDbObjectId styleId,
                      double bulge = 0.0) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(a, b, width, height, bulge), Korv::eOk);
        const KvDbObjectId id = add(w);
        QelDbWall* ww = nullptr;
        QelDbWallStyle* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(ww, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(kvdbOpenObject(s, styleId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(ww->applyStyle(s), Korv::eOk);
        s->close();
        ww->close();
        return id;
    }
    // Two plies 0.175 (left) and 0.065 (right), baseline in the middle of 0.24.
    KvDbObjectId twoPlyStyle() {
        return style({{L"Mauerwerk", 0.175, -0.055, 0, L"Kalksandstein"}, {L"Putz", 0.065, -0.12, 0, L"Kalkputz"}},
                     L"Zweischalig");
    }
    void connectAll() { ASSERT_EQ(QelDbWall::recomputeCleanupOfBlock(db->modelSpaceId()), Korv::eOk); }
    QelDbWall* point(KvDbObjectId id) {
        closeWall();
        EXPECT_EQ(kvdbOpenObject(open, id, KvDb::kForRead), Korv::eOk);
        adapter->setObject(open);
        return open;
    }
    void closeWall() {
        if (open != nullptr) open->close();
        open = nullptr;
    }
};

TEST_F(WallMeasuresTest, ComponentBodiesCarryTheirComponentNumbersAndComeFromTheCacheAsCopies) {
    const KvDbObjectId s = style({{L"A", 0.1, 0.0, 0, L""}, {L"Luft", 0.0, -0.05, 0, L""}, {L"B", 0.1, -0.1, 0, L""}});
    point(wall({0, 0, 0}, {5, 0, 0}, 0.2, 2.5, s));
    adapter->setBodyCacheActive(true, true);
    QzArray<Volumod::Body*> first, second;
    KvArray<int> n1, n2;
    ASSERT_TRUE(adapter->componentsWithoutOpenings2(first, n1, false, true, true, true));
    EXPECT_EQ(numbersOf(n1), (std::vector<int>{0, 2})) << "a component without body is left out";
    const long long before = qelarch::testing::bodyQueryCount();
    ASSERT_TRUE(adapter->componentsWithoutOpenings2(second, n2, false, true, true, true));
    EXPECT_EQ(qelarch::testing::bodyQueryCount(), before) << "the second call asks the host nothing";
    EXPECT_EQ(numbersOf(n2), (std::vector<int>{0, 2}));
    freeAll(first);
    ASSERT_EQ(second.GetSize(), 2);
    EXPECT_NEAR(second[1]->volume(), 5 * 0.1 * 2.5, 1e-9) << "the cached copy outlives the first result";
    freeAll(second);

    // Switched off without clearing, the entries wait for the next time the cache is on.
    adapter->setBodyCacheActive(false, false);
    adapter->setBodyCacheActive(true, false);
    ASSERT_TRUE(adapter->componentsWithoutOpenings2(second, n2, false, true, true, true));
    EXPECT_EQ(qelarch::testing::bodyQueryCount(), before);
    freeAll(second);

    // Each variant and switch set has its own entry; all start from the same host bodies.
    for (bool flagR : {false, true}) {
        n1.removeAll();
        ASSERT_TRUE(adapter->componentsWithoutOpenings(first, n1, flagR, true, true));
        EXPECT_EQ(numbersOf(n1), (std::vector<int>{0, 2}));
        EXPECT_NEAR(first[0]->volume(), 1.25, 1e-9);
        freeAll(first);
    }
    n1.removeAll();
    ASSERT_TRUE(adapter->components(first, n1, false, false));
    EXPECT_EQ(numbersOf(n1), (std::vector<int>{0, 2}));
    KvGePoint3d lo(first[0]->interval().lower());
    EXPECT_NEAR(lo.y, 0.0, 1e-9) << "in world coordinates: component A spans y 0 .. 0.1";
    freeAll(first);
}

TEST_F(WallMeasuresTest, ComponentsRefuseAnAnchoredObjectThatIsNoOpeningAndHandBackEmptyLists) {
    const KvDbObjectId s = twoPlyStyle();
    const KvDbObjectId w = wall({0, 0, 0}, {6, 0, 0}, 0.24, 2.75, s);
    const KvDbObjectId slab = add(new QelDbSlab);
    {
        QelDbWall* ww = nullptr;
        ASSERT_EQ(kvdbOpenObject(ww, w, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ww->addOpening(slab), Korv::eOk);
        ww->close();
    }
    point(w);
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    EXPECT_FALSE(adapter->components(bodies, numbers, true, false));
    EXPECT_EQ(bodies.GetSize(), 0) << "the caller frees nothing twice";
    EXPECT_EQ(numbers.length(), 0);
    EXPECT_FALSE(adapter->simpleBody(bodies, numbers, true, false)) << "the room calculation's bodies alike";
    EXPECT_EQ(bodies.GetSize(), 0);
    EXPECT_EQ(numbers.length(), 0);
    adapter->setObject(nullptr);
    EXPECT_FALSE(adapter->componentsWithoutOpenings(bodies, numbers, false, false, false));
}

TEST_F(WallMeasuresTest, TwoPlyWallWidthHeightVolumeMaterialsAndPlies) {
    WallMeasuresProbe probe;
    const KvDbObjectId s = twoPlyStyle();
    QelDbWall* w = point(wall({0, 0, 0}, {6, 0, 0}, 0.24, 2.75, s));
    double width = 0, height = 0, volume = 0;
    EXPECT_EQ(adapter->getWidth(w, width), Korv::eOk);
    EXPECT_NEAR(width, 0.24, 1e-9);
    EXPECT_EQ(adapter->getHeight(w, false, height), Korv::eOk);
    EXPECT_NEAR(height, 2.75, 1e-9);
    EXPECT_EQ(adapter->getVolume(volume), Korv::eOk);
    EXPECT_NEAR(volume, 3.96, 1e-9);
    double table[ZevaIfWall::kMaxComponents] = {};
    EXPECT_EQ(adapter->getVolume(w, table, false), Korv::eOk);
    EXPECT_NEAR(table[0], 2.8875, 1e-9);
    EXPECT_NEAR(table[1], 1.0725, 1e-9);

    QzArray<double> left, right;
    EXPECT_EQ(adapter->getPlyOffsets(left, right), Korv::eOk);
    ASSERT_EQ(left.GetSize(), 2);
    EXPECT_NEAR(left[0], 0.0, 1e-9);
    EXPECT_NEAR(left[1], 0.175, 1e-9);
    EXPECT_NEAR(right[0], 0.065, 1e-9);
    EXPECT_NEAR(right[1], 0.0, 1e-9);
    probe.setObject(w);
    for (int c : {0, 1}) {
        double ply = 0;
        EXPECT_EQ(probe.getPlyWidth(w, nullptr, c, ply, true), Korv::eOk);
        EXPECT_NEAR(ply, c == 0 ? 0.175 : 0.065, 1e-9);
    }

    QelRmCString text;
    EXPECT_EQ(adapter->getMaterial(w, text), Korv::eOk);
    EXPECT_EQ(text, CString(L"Kalksandstein; Kalkputz"));

    // Bad objects: the statuses of each measure.
    EXPECT_EQ(adapter->getWidth(nullptr, width), Korv::eWrongClass);
    EXPECT_EQ(adapter->getHeight(nullptr, false, height), Korv::eBadInput);
    EXPECT_EQ(adapter->getVolume(nullptr, table, false), Korv::eBadInput);
    EXPECT_EQ(adapter->getMaterial(nullptr, text), Korv::eBadInput);
    adapter->setObject(nullptr);
    EXPECT_EQ(adapter->getPlyOffsets(left, right), Korv::eBadInput);
    EXPECT_EQ(adapter->getVolume(volume), Korv::eWrongClass);
}

TEST_F(WallMeasuresTest, ReplacingBodyModifierGivesThePlyItsWidth) {
    WallMeasuresProbe probe;
    const KvDbObjectId s = twoPlyStyle();
    const KvDbObjectId id = wall({0, 0, 0}, {6, 0, 0}, 0.24, 2.75, s);
    {
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
        const Volumod::Body thick = Volumod::Body::box(Volumod::Point3d(0, -0.3, 0), Volumod::Vector3d(6, 0.5, 2.75));
        ASSERT_EQ(w->addBodyModifier(QelBodyModifier::kReplace, w->components()[1].id, thick), Korv::eOk);
        w->close();
    }
    QelDbWall* w = point(id);
    probe.setObject(w);
    double ply = 0;
    EXPECT_EQ(probe.getPlyWidth(w, nullptr, 1, ply, true), Korv::eOk);
    EXPECT_NEAR(ply, 0.5, 1e-4) << "the extent is taken with ten times the modeler's epsilon";
    EXPECT_EQ(probe.getPlyWidth(w, nullptr, 1, ply, false), Korv::eOk);
    EXPECT_NEAR(ply, 0.065, 1e-9) << "without modifiers: the distance of the edges";
    EXPECT_EQ(probe.getPlyWidth(w, nullptr, 0, ply, true), Korv::eOk);
    EXPECT_NEAR(ply, 0.175, 1e-9) << "the modifier counts only for its own component";

    // The reshaped ply is measured by its extent and by face direction alone.
    double left[ZevaIfWall::kMaxComponents] = {}, middle[ZevaIfWall::kMaxComponents] = {},
           right[ZevaIfWall::kMaxComponents] = {};
    EXPECT_EQ(adapter->getLength(w, left, middle, right, false), Korv::eOk);
    EXPECT_NEAR(middle[1], 6.0, 1e-3) << "the extent is taken with ten times the modeler's epsilon";
    EXPECT_EQ(left[1], middle[1]);
    EXPECT_EQ(right[1], middle[1]);
    double t[8][ZevaIfWall::kMaxComponents] = {};
    EXPECT_EQ(adapter->getArea(w, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], false), Korv::eOk);
    EXPECT_NEAR(t[0][1], 6 * 2.75, 1e-6) << "the replacing body's +Y face";
    EXPECT_NEAR(t[5][1], 2.75, 1e-4);
    EXPECT_EQ(t[5][1], t[7][1]) << "one height for a swept ply";
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    ASSERT_TRUE(adapter->componentsWithoutOpenings(bodies, numbers, false, false, true));
    QzArray<Volumod::Face*> first, second;
    EXPECT_TRUE(adapter->getFacesSweeps(bodies[1], 1, first, second, true));
    EXPECT_EQ(first.GetSize(), 1);
    EXPECT_EQ(second.GetSize(), 1);
    freeAll(bodies);
}

// Wall B's start meets the middle of wall A: B stops at A's face; walls meeting end to end
// keep their full measures.
TEST_F(WallMeasuresTest, TJunctionTakesTheOverlapAndEndToEndTakesNothing) {
    const KvDbObjectId s = style({{L"Wall", 0.24, -0.12, 0, L""}});
    const KvDbObjectId a = wall({0, 0, 0}, {8, 0, 0}, 0.24, 2.75, s);
    const KvDbObjectId b = wall({3, 0, 0}, {3, 5, 0}, 0.24, 2.75, s);
    const KvDbObjectId c = wall({8, 0, 0}, {8, 4, 0}, 0.24, 2.75, s);
    connectAll();
    // The display configuration the roof cut asks for is made on first use; a drawing
    // that has been displayed has it already.
    (void)QelDispRepManager::currentConfiguration(db.get());
    const std::wstring before = kvdump::dumpDatabase(db.get());
    struct Case {
        KvDbObjectId id;
        double volume, length;
    };
    for (const Case& k :
         {Case{a, 8 * 0.24 * 2.75, 8.0}, Case{b, 4.88 * 0.24 * 2.75, 4.88}, Case{c, 4 * 0.24 * 2.75, 4.0}}) {
        QelDbWall* w = point(k.id);
        double table[ZevaIfWall::kMaxComponents] = {};
        EXPECT_EQ(adapter->getVolume(w, table, false), Korv::eOk);
        EXPECT_NEAR(table[0], k.volume, 1e-6);
        double left[ZevaIfWall::kMaxComponents] = {}, middle[ZevaIfWall::kMaxComponents] = {},
               right[ZevaIfWall::kMaxComponents] = {};
        EXPECT_EQ(adapter->getLength(w, left, middle, right, false), Korv::eOk);
        EXPECT_NEAR(left[0], k.length, 1e-6);
        EXPECT_NEAR(middle[0], k.length, 1e-6);
        EXPECT_NEAR(right[0], k.length, 1e-6);
        double length = 0;
        EXPECT_EQ(adapter->getMiddleLength(w, length, false, false), Korv::eOk);
        EXPECT_NEAR(length, k.length, 1e-6);
        double t[8][ZevaIfWall::kMaxComponents] = {};
        EXPECT_EQ(adapter->getArea(w, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], false), Korv::eOk);
        EXPECT_NEAR(t[0][0], k.length * 2.75, 1e-6) << "the side ends at the other wall's face";
        EXPECT_NEAR(t[2][0], k.length * 2.75, 1e-6);
    }
    closeWall();
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), before) << "clean-up switched off and back for the simple bodies";
    EXPECT_NEAR(5.28, 8 * 0.24 * 2.75, 1e-12);
    EXPECT_NEAR(3.2208, 4.88 * 0.24 * 2.75, 1e-12);
}

// The same T and corner as above, turned and moved into site coordinates: the length along the
// middle (the building-part records' length) is the one at the origin, 8, 5 - 0.12 = 4.88 and 4,
// wherever the walls stand; the cut that finds the middle runs through the wall's start point.
TEST_F(WallMeasuresTest, MiddleLengthsInSiteCoordinatesAreThoseAtTheOrigin) {
    const KvDbObjectId s = style({{L"Wall", 0.24, -0.12, 0, L""}});
    struct Place {
        double degrees, x, y;
    };
    const Place places[] = {{0, 0, 0},
                            {25, 2500, -1800},
                            {-40, 1000000, 1000000},
                            {0, 3500000, 5800000},
                            {30, 3500000, 5800000},
                            {73, 1000000, 5400000}};
    for (const Place& at : places) {
        SCOPED_TRACE(testing::Message() << at.degrees << " degrees at " << at.x << ", " << at.y);
        const double c = std::cos(at.degrees * Volumod::kPi / 180), n = std::sin(at.degrees * Volumod::kPi / 180);
        auto site = [&](double x, double y) { return KvGePoint3d(at.x + x * c - y * n, at.y + x * n + y * c, 0); };
        const KvDbObjectId a = wall(site(0, 0), site(8, 0), 0.24, 2.75, s);
        const KvDbObjectId b = wall(site(3, 0), site(3, 5), 0.24, 2.75, s);
        const KvDbObjectId d = wall(site(8, 0), site(8, 4), 0.24, 2.75, s);
        connectAll();
        const std::pair<KvDbObjectId, double> lengths[] = {{a, 8.0}, {b, 4.88}, {d, 4.0}};
        for (const auto& [id, expected] : lengths) {
            double length = 0;
            EXPECT_EQ(adapter->getMiddleLength(point(id), length, false, false), Korv::eOk);
            EXPECT_NEAR(length, expected, 1e-6);
        }
        closeWall();
        for (const KvDbObjectId& id : {a, b, d}) {
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(e->erase(), Korv::eOk);
            e->close();
        }
    }
}

TEST_F(WallMeasuresTest, CurvedWallSidesMiddleAndOuterCurve) {
    const double r = 3.0, phi = 2.0 * Volumod::kPi / 3.0;
    const KvDbObjectId s = style({{L"Wall", 0.36, -0.18, 0, L""}});
    QelDbWall* w = point(wall({r, 0, 0}, {r * std::cos(phi), r * std::sin(phi), 0}, 0.36, 2.5, s, std::tan(phi / 4)));
    double rightEdge = 0, leftEdge = 0;
    EXPECT_EQ(adapter->getLength(w, rightEdge, leftEdge), Korv::eOk);
    EXPECT_NEAR(rightEdge, 6.660, 1e-3) << "counter-clockwise: the right side is convex";
    EXPECT_NEAR(leftEdge, 5.906, 1e-3);
    double left[ZevaIfWall::kMaxComponents] = {}, middle[ZevaIfWall::kMaxComponents] = {},
           right[ZevaIfWall::kMaxComponents] = {};
    EXPECT_EQ(adapter->getLength(w, left, middle, right, false), Korv::eOk);
    EXPECT_NEAR(left[0], 6.660, 1e-3) << "convex";
    EXPECT_NEAR(right[0], 5.906, 1e-3) << "concave";
    EXPECT_NEAR(middle[0], 6.283, 1e-3);
    double length = 0;
    EXPECT_EQ(adapter->getMiddleLength(w, length, false, false), Korv::eOk);
    EXPECT_NEAR(length, 6.283, 1e-3);

    KvGeCircArc3d outer;
    ASSERT_EQ(adapter->getWallCurve(false, outer), Korv::eOk);
    EXPECT_NEAR(outer.radius(), 3.18, 1e-9);
    EXPECT_NEAR(outer.center().distanceTo(KvGePoint3d(0, 0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(outer.length(), 6.660, 1e-3);
    EXPECT_TRUE(outer.startPoint().isEqualTo(KvGePoint3d(3.18, 0, 0))) << "it begins at the outer edge's start";
    KvGeLineSeg3d line;
    EXPECT_EQ(adapter->getWallCurve(false, line), Korv::eWrongClass) << "an arc does not fit a line";

    // Both ends of a half circle point down, away from the arc.
    KvGeCircArc3d half(KvGePoint3d(1, 0, 0), KvGePoint3d(0, 1, 0), KvGePoint3d(-1, 0, 0));
    KvGeVector3d atStart, atEnd;
    ASSERT_EQ(WallMeasuresProbe::getDirection(half, atStart, atEnd), Korv::eOk);
    EXPECT_TRUE(atStart.isEqualTo(KvGeVector3d(0, -1, 0), KvGeTol(0.02, 0.02))) << "half a sample step off";
    EXPECT_TRUE(atEnd.isEqualTo(KvGeVector3d(0, -1, 0), KvGeTol(0.02, 0.02)));
}

TEST_F(WallMeasuresTest, WallCurveAndComponentPointsAreCachedAndStatusesSayWhy) {
    WallMeasuresProbe probe;
    const KvDbObjectId s = twoPlyStyle();
    KvGeLineSeg3d line;
    EXPECT_EQ(adapter->getWallCurve(true, line), Korv::eDataMissing) << "no object";
    auto* slab = new QelDbSlab;
    const KvDbObjectId slabId = add(slab);
    KvDbObject* slabOpen = nullptr;
    ASSERT_EQ(kvdbOpenObject(slabOpen, slabId, KvDb::kForRead), Korv::eOk);
    adapter->setObject(slabOpen);
    EXPECT_EQ(adapter->getWallCurve(true, line), Korv::eWrongClass);
    slabOpen->close();

    QelDbWall* w = point(wall({1, 1, 0}, {1, 7, 0}, 0.24, 2.75, s));
    adapter->setBodyCacheActive(true, true);
    ASSERT_EQ(adapter->getWallCurve(true, line), Korv::eOk);
    EXPECT_TRUE(line.startPoint().isEqualTo(KvGePoint3d(1 - 0.12, 1, 0))) << "the left side of a wall running +Y";
    EXPECT_TRUE(line.endPoint().isEqualTo(KvGePoint3d(1 - 0.12, 7, 0)));
    KvGeLineSeg3d again;
    ASSERT_EQ(adapter->getWallCurve(true, again), Korv::eOk);
    EXPECT_TRUE(again.isEqualTo(line));

    probe.setBodyCacheActive(true, true);
    KvGePoint2d a, b;
    ASSERT_EQ(probe.getComponentPoints(w, 1, true, a, b), Korv::eOk);
    EXPECT_TRUE(a.isEqualTo(KvGePoint2d(0, -0.055)));
    EXPECT_TRUE(b.isEqualTo(KvGePoint2d(6, -0.055)));
    ASSERT_EQ(probe.getComponentPoints(w, 0, false, a, b), Korv::eOk) << "from the table";
    EXPECT_TRUE(a.isEqualTo(KvGePoint2d(0, -0.055)));
    ASSERT_EQ(probe.getComponentPoints(w, 7, false, a, b), Korv::eOk) << "beyond the components";
    EXPECT_TRUE(a.isEqualTo(KvGePoint2d(0, 0)));
    EXPECT_EQ(probe.getComponentPoints(nullptr, 0, false, a, b), Korv::eNothingThere);
}

// A one-ply wall 6 m long, 0.24 m thick and 2.75 m high: by face direction each side is
// 6 x 2.75 = 16.5 m2, and so is the middle cut through it. When the modeler refuses that cut the
// sides are kept and the failure is passed on, so that the take-off names the missing middle area
// instead of writing 0 as if it were measured.
TEST_F(WallMeasuresTest, ASweptMiddleAreaTheModelerCannotCutIsPassedOnAsAFailure) {
    QelDbWall* w = point(wall({0, 0, 0}, {6, 0, 0}, 0.24, 2.75, style({{L"M", 0.24, -0.12, 0, L"M"}}, L"W1")));
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    ASSERT_TRUE(adapter->componentsWithoutOpenings(bodies, numbers, false, false, true));
    ASSERT_EQ(bodies.GetSize(), 1);
    struct Case {
        int failedSections;
        Korv::ErrorStatus status;
        double middle;
    } cases[] = {{0, Korv::eOk, 16.5}, {1, Korv::eModelerFailed, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failedSections);
        double left = -1, middle = -1, right = -1, height = -1;
        Volumod::testing::failNextSections(c.failedSections);
        EXPECT_EQ(WallMeasuresProbe::getLinearAreaSweep(w, bodies[0], left, middle, right, height), c.status);
        Volumod::testing::failNextSections(0);
        EXPECT_NEAR(left, 16.5, 1e-9);
        EXPECT_NEAR(right, 16.5, 1e-9);
        EXPECT_NEAR(middle, c.middle, 1e-9);
    }
    freeAll(bodies);
}

// A straight wall's component body whose sides lie on neither edge line nor parallel to it: a
// square of side sqrt(0.5) standing on its corners (x 2.5 to 3.5, y -0.5 to 0.5), 2.75 high, with
// the edge lines at y = +-0.6, beyond every vertex, so no cut is made beyond them. No face is
// found on the lines, so the body is measured by face direction: each side is the two faces
// turned that way, 2 x sqrt(0.5) x 2.75 = 3.88909 m2, the middle the cut along the diagonal at
// y = 0, 1 x 2.75 = 2.75 m2. A middle cut the modeler refuses keeps the sides and is passed on.
TEST_F(WallMeasuresTest, AStraightMeasureFallingBackOnTheSweepPassesOnItsRefusedMiddleCut) {
    WallMeasuresProbe probe;
    QelDbWall* w = point(wall({0, 0, 0}, {6, 0, 0}, 0.24, 2.75, style({{L"M", 0.24, -0.12, 0, L"M"}}, L"W1")));
    const Volumod::Point3d square[] = {{2.5, 0, 0}, {3, -0.5, 0}, {3.5, 0, 0}, {3, 0.5, 0}};
    const KvGeLineSeg3d leftEdge(KvGePoint3d(0, 0.6, 0), KvGePoint3d(6, 0.6, 0));
    const KvGeLineSeg3d rightEdge(KvGePoint3d(0, -0.6, 0), KvGePoint3d(6, -0.6, 0));
    const double side = 2.0 * std::sqrt(0.5) * 2.75;
    struct Case {
        int failedSections;
        Korv::ErrorStatus status;
        double middle;
    } cases[] = {{0, Korv::eOk, 2.75}, {1, Korv::eModelerFailed, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failedSections);
        Volumod::Body body = Volumod::Body::extrusion(square, nullptr, 4, Volumod::Vector3d(0, 0, 2.75));
        double left = -1, middle = -1, right = -1, lh = -1, mh = -1, rh = -1;
        Volumod::testing::failNextSections(c.failedSections);
        const Korv::ErrorStatus es =
            probe.getLinearArea(w, &body, leftEdge, rightEdge, left, middle, right, lh, mh, rh);
        Volumod::testing::failNextSections(0);
        EXPECT_EQ(es, c.status);
        EXPECT_NEAR(left, side, 1e-9);
        EXPECT_NEAR(right, side, 1e-9);
        EXPECT_NEAR(middle, c.middle, 1e-9);
        EXPECT_NEAR(mh, 2.75, 1e-4); // the body's box, with the modeler's margin
    }
}

// A one-ply wall 6 x 0.24 x 2.75 shown by a priorities representation that cuts it at z = 1:
// cut, each body variant holds 6 x 0.24 x 1 = 1.44 m3; with the roofs cutting at z = 2 first
// still 1.44. When the modeler refuses the displayed cut (or the roofs' cut) the variant fails
// with empty lists instead of handing out the uncut wall of 6 x 0.24 x 2.75 = 3.96 m3.
// Measures the modeler fails part-way: each is passed on as eModelerFailed and keeps what it
// had measured, so the take-off names the missing figure. Walls 6 m long and 2.75 m high: a
// straight ply's side, middle cut and length are 6 x 2.75 = 16.5 m2 and 6 m. The curved wall is
// a half circle of radius 3 (0.24 thick): its sides pi x 3.12 x 2.75 = 26.9549 m2 (outer) and
// pi x 2.88 x 2.75 = 24.8814 m2 (inner). The two-ply walls are 0.175 + 0.065 thick.
TEST_F(WallMeasuresTest, AMeasureTheModelerFailsPartWayIsPassedOnWithWhatItHadMeasured) {
    const KvDbObjectId two = twoPlyStyle();
    const KvDbObjectId curved =
        wall({0, 0, 0}, {6, 0, 0}, 0.24, 2.75, style({{L"M", 0.24, -0.12, 0, L"M"}}, L"W1"), 1.0);
    const KvDbObjectId plain = wall({0, 0, 20}, {6, 0, 20}, 0.24, 2.75, two);
    // Ply 0 replaced by a body of its own size, so it is measured by face direction alone.
    const KvDbObjectId swept = wall({0, 0, 40}, {6, 0, 40}, 0.24, 2.75, two);
    // Ply 1 (y -0.12 to -0.055) cut back to y -0.10: its right side is looked for on the body.
    const KvDbObjectId cutBack = wall({0, 0, 60}, {6, 0, 60}, 0.24, 2.75, two);
    // Ply 0 (y -0.055 to 0.12) with a box 2 x 0.10 x 2.75 added beyond its left side at x 2 to 4:
    // on the edge line the side keeps 6 x 2.75 - 2 x 2.75 = 11 m2, and the part cut off beyond
    // the line adds the box's face at y 0.22, 2 x 2.75 = 5.5 m2 (16.5 in all).
    const KvDbObjectId bulged = wall({0, 0, 80}, {6, 0, 80}, 0.24, 2.75, two);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, swept, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->addBodyModifier(QelBodyModifier::kReplace, w->components()[0].id,
                                 Volumod::Body::box(Volumod::Point3d(0, -0.055, 0), Volumod::Vector3d(6, 0.175, 2.75))),
              Korv::eOk);
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, cutBack, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->addBodyModifier(QelBodyModifier::kSubtract, w->components()[1].id,
                                 Volumod::Body::box(Volumod::Point3d(-1, -0.2, -1), Volumod::Vector3d(8, 0.1, 5))),
              Korv::eOk);
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, bulged, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->addBodyModifier(QelBodyModifier::kAdd, w->components()[0].id,
                                 Volumod::Body::box(Volumod::Point3d(2, 0.12, 0), Volumod::Vector3d(2, 0.1, 2.75))),
              Korv::eOk);
    w->close();

    using Figures = std::vector<double>;
    // The modeler's refusals, set just before the measure: `sections` sections and `queries`
    // body queries after it refuse.
    struct Refusals {
        int sections, queries;
        void arm() const {
            Volumod::testing::failNextSections(sections);
            Volumod::testing::failNextQueries(queries);
        }
    };
    // Left, middle and right of ply 0, then of ply 1 (the curved wall: the sides of its one body).
    const auto areas = [&](KvDbObjectId id, const Refusals& refuse, Figures& f) {
        double t[8][ZevaIfWall::kMaxComponents] = {};
        QelDbWall* at = point(id);
        refuse.arm();
        const Korv::ErrorStatus es = adapter->getArea(at, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], false);
        f = {t[0][0], t[1][0], t[2][0], t[0][1], t[1][1], t[2][1]};
        return es;
    };
    const auto lengths = [&](KvDbObjectId id, const Refusals& refuse, Figures& f) {
        double l[ZevaIfWall::kMaxComponents] = {}, m[ZevaIfWall::kMaxComponents] = {},
               r[ZevaIfWall::kMaxComponents] = {};
        QelDbWall* at = point(id);
        refuse.arm();
        const Korv::ErrorStatus es = adapter->getLength(at, l, m, r, false);
        f = {l[0], m[0], r[0], l[1], m[1], r[1]};
        return es;
    };
    const auto arcSweep = [&](KvDbObjectId id, const Refusals& refuse, Figures& f) {
        QelDbWall* arc = point(id);
        QzArray<Volumod::Body*> bodies;
        KvArray<int> numbers;
        double left = -1, middle = -1, right = -1, height = -1;
        Korv::ErrorStatus es = Korv::eBadInput;
        if (adapter->componentsWithoutOpenings(bodies, numbers, false, false, true) && bodies.GetSize() == 1) {
            refuse.arm();
            es = WallMeasuresProbe::getArcAreaSweep(arc, bodies[0], left, middle, right, height);
        }
        freeAll(bodies);
        f = {left, right};
        return es;
    };
    struct Row {
        const char* what;
        std::function<Korv::ErrorStatus(KvDbObjectId, const Refusals&, Figures&)> measure;
        KvDbObjectId wall;
        Refusals refuse;
        Figures figures;
    } rows[] = {
        {"the arc sweep's middle: one of its fifty cuts refused", arcSweep, curved, {1, 0}, {26.9549, 24.8814}},
        {"ply 0's swept middle refused; ply 1 measured after it",
         areas,
         swept,
         {1, 0},
         {16.5, 0, 16.5, 16.5, 16.5, 16.5}},
        {"ply 0's middle cut refused twice (the retry too)", areas, plain, {2, 0}, {16.5, 0, 16.5, 16.5, 16.5, 16.5}},
        {"ply 0's middle length: its cut refused twice", lengths, plain, {2, 0}, {6, 0, 6, 6, 6, 6}},
        {"ply 1's cut-back side not found on the body: ply 0 kept", lengths, cutBack, {0, 1}, {6, 6, 6, 0, 0, 0}},
        {"ply 0's cut beyond its left side refused twice (the retry too): 11 m2 on the line kept",
         areas,
         bulged,
         {2, 0},
         {11, 16.5, 16.5, 16.5, 16.5, 16.5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Figures f;
        const Korv::ErrorStatus es = row.measure(row.wall, row.refuse, f);
        Refusals{0, 0}.arm();
        EXPECT_EQ(es, Korv::eModelerFailed);
        ASSERT_EQ(f.size(), row.figures.size());
        for (size_t k = 0; k < f.size(); ++k) EXPECT_NEAR(f[k], row.figures[k], 1e-4) << k;
        // Measured again without a refusal, the status is eOk.
        EXPECT_EQ(row.measure(row.wall, Refusals{0, 0}, f), Korv::eOk);
    }
}

TEST_F(WallMeasuresTest, ACutTheModelerRefusesFailsTheWallsBodiesInsteadOfLeavingThemUncut) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    CuttingPriorities priorities;
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
    RoofCutWall roofCut;
    roofCut.setBodyCacheActive(false, true);
    QelDbWall* w = point(wall({0, 0, 0}, {6, 0, 0}, 0.24, 2.75, style({{L"M", 0.24, -0.12, 0, L"M"}}, L"W1")));
    roofCut.setObject(w);
    using Variant = bool (*)(ZevaIfWall&, QzArray<Volumod::Body*>&, KvArray<int>&);
    struct Case {
        const char* variant;
        Variant call;
        bool refuseDisplayed, refuseRoofs, ok;
    };
    const Variant components = [](ZevaIfWall& a, QzArray<Volumod::Body*>& b, KvArray<int>& n) {
        return a.components(b, n, false, true);
    };
    const Variant withoutOpenings = [](ZevaIfWall& a, QzArray<Volumod::Body*>& b, KvArray<int>& n) {
        return a.componentsWithoutOpenings(b, n, false, true, true);
    };
    const Variant withRoofs = [](ZevaIfWall& a, QzArray<Volumod::Body*>& b, KvArray<int>& n) {
        return a.componentsWithoutOpenings2(b, n, false, false, true, true);
    };
    const Variant simple = [](ZevaIfWall& a, QzArray<Volumod::Body*>& b, KvArray<int>& n) {
        return a.simpleBody(b, n, false, true);
    };
    const Variant andCutters = [](ZevaIfWall& a, QzArray<Volumod::Body*>& b, KvArray<int>& n) {
        QzArray<Volumod::Body*> cutters;
        const bool ok = a.simpleBodyAndCutters(b, n, cutters, false, true);
        freeAll(cutters);
        return ok;
    };
    const Case cases[] = {
        {"components", components, false, false, true},
        {"components", components, true, false, false},
        {"without openings", withoutOpenings, false, false, true},
        {"without openings", withoutOpenings, true, false, false},
        {"with roofs", withRoofs, false, false, true},
        {"with roofs", withRoofs, true, false, false},
        {"with roofs", withRoofs, false, true, false},
        {"simple body", simple, false, false, true},
        {"simple body", simple, true, false, false},
        {"simple body and cutters", andCutters, false, false, true},
        {"simple body and cutters", andCutters, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variant << " displayed " << c.refuseDisplayed << " roofs "
                                        << c.refuseRoofs);
        priorities.refuse = c.refuseDisplayed;
        roofCut.refuse = c.refuseRoofs;
        QzArray<Volumod::Body*> bodies;
        KvArray<int> numbers;
        const bool ok = c.call(roofCut, bodies, numbers);
        Volumod::testing::failNextSections(0);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            ASSERT_EQ(bodies.GetSize(), 1);
            EXPECT_NEAR(bodies[0]->volume(), 1.44, 1e-9);
        } else {
            EXPECT_EQ(bodies.GetSize(), 0);
            EXPECT_EQ(numbers.length(), 0);
        }
        freeAll(bodies);
    }
    roofCut.setObject(nullptr);
}

TEST_F(WallMeasuresTest, FacesAreSortedBySideAgainstTheComponentEdgesOrByDirection) {
    const KvDbObjectId s = twoPlyStyle();
    point(wall({0, 0, 0}, {6, 0, 0}, 0.24, 2.75, s));
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    ASSERT_TRUE(adapter->componentsWithoutOpenings(bodies, numbers, false, false, true));
    ASSERT_EQ(bodies.GetSize(), 2);
    QzArray<Volumod::Face*> faces, first, second;
    for (Volumod::Face* f = bodies[0]->faceList(); f != nullptr; f = f->next()) faces.Add(f);
    for (Volumod::Face* f = bodies[1]->faceList(); f != nullptr; f = f->next()) faces.Add(f);
    // Component 0's own side faces only; component 1's left face looks left too but does not
    // hold component 0's left edge.
    EXPECT_EQ(adapter->getFaces(faces, 0, first, second), Korv::eOk);
    ASSERT_EQ(first.GetSize(), 1);
    ASSERT_EQ(second.GetSize(), 1);
    EXPECT_NEAR(first[0]->plane().dist(Volumod::Point3d(0, 0.12, 0)), 0.0, 1e-9);
    EXPECT_NEAR(second[0]->plane().dist(Volumod::Point3d(0, -0.055, 0)), 0.0, 1e-9);
    EXPECT_EQ(adapter->getFaces(faces, 2, first, second), Korv::eBadInput);

    EXPECT_FALSE(adapter->getFacesSweeps(bodies[0], 0, first, second, true)) << "not swept: the caller falls back";
    EXPECT_EQ(first.GetSize() + second.GetSize(), 0);
    EXPECT_TRUE(adapter->getFacesSweeps(bodies[0], 0, first, second, false));
    EXPECT_EQ(first.GetSize(), 1) << "top, bottom and ends go to neither side";
    EXPECT_EQ(second.GetSize(), 1);
    EXPECT_NEAR(bodies[0]->volume(), 6 * 0.175 * 2.75, 1e-9) << "the body is put back";
    EXPECT_NEAR(bodies[0]->interval().lower().y, -0.055, 1e-9);
    freeAll(bodies);
}

// Tables are indexed by component number and bounded: a component without body leaves its
// entry alone, components beyond the table are not measured.
TEST_F(WallMeasuresTest, PerComponentTablesFollowComponentNumbersAndStopAtTheirSize) {
    std::vector<QelWallComponent> comps;
    for (int i = 0; i < ZevaIfWall::kMaxComponents + 2; ++i)
        comps.push_back({L"C" + std::to_wstring(i), i == 1 ? 0.0 : 0.01, -0.12 + 0.01 * i, 0, L""});
    QelDbWall* w = point(wall({0, 0, 0}, {2, 0, 0}, 0.24, 2.0, style(comps)));
    double volumes[ZevaIfWall::kMaxComponents + 1] = {};
    volumes[1] = -1.0;
    volumes[ZevaIfWall::kMaxComponents] = -7.0;
    EXPECT_EQ(adapter->getVolume(w, volumes, false), Korv::eOk);
    EXPECT_NEAR(volumes[0], 2 * 0.01 * 2.0, 1e-9);
    EXPECT_EQ(volumes[1], -1.0) << "no body: no entry";
    EXPECT_NEAR(volumes[2], 2 * 0.01 * 2.0, 1e-9) << "component 2 at its own entry";
    EXPECT_EQ(volumes[ZevaIfWall::kMaxComponents], -7.0) << "nothing written past the table";
    double left[ZevaIfWall::kMaxComponents + 1] = {}, middle[ZevaIfWall::kMaxComponents + 1] = {},
                                             right[ZevaIfWall::kMaxComponents + 1] = {};
    middle[ZevaIfWall::kMaxComponents] = -7.0;
    EXPECT_EQ(adapter->getLength(w, left, middle, right, false), Korv::eOk);
    EXPECT_NEAR(middle[2], 2.0, 1e-6);
    EXPECT_EQ(middle[1], 0.0);
    EXPECT_EQ(middle[ZevaIfWall::kMaxComponents], -7.0);
    double total = 0;
    EXPECT_EQ(adapter->getVolume(total), Korv::eOk);
    EXPECT_NEAR(total, (ZevaIfWall::kMaxComponents - 1) * 2 * 0.01 * 2.0, 1e-9) << "measured up to the bound";
}

namespace {
std::unique_ptr<QzQuantitiesData> wallQuantities(ZevaIfWall* adapter, uint64_t word1, Korv::ErrorStatus& es,
                                                 bool noFilter = false, std::vector<uint16_t> states = {}) {
    QzQuantitiesData* record = nullptr;
    QzArray<uint16_t> list;
    for (uint16_t s : states) list.Add(s);
    es = adapter->getQuantities(word1, 0, record, noFilter, list);
    return std::unique_ptr<QzQuantitiesData>(record);
}
} // namespace

TEST_F(WallMeasuresTest, TwoPlyWallRecordUnderTheFlagWords) {
    const KvDbObjectId s = twoPlyStyle();
    point(wall({0, 0, 0}, {6, 0, 0}, 0.24, 2.75, s));
    Korv::ErrorStatus es = Korv::eOk;
    auto record = wallQuantities(adapter, 0x2000 | 0x40 | 0x8, es);
    ASSERT_EQ(es, Korv::eOk);
    auto* w = dynamic_cast<QzQntWallData*>(record.get());
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(w->area, 16.50, 1e-6);
    EXPECT_NEAR(w->volume, 3.96, 1e-6);
    EXPECT_NEAR(w->length, 6.00, 1e-6);
    EXPECT_NEAR(w->width, 0.24, 1e-6);
    EXPECT_NEAR(w->height, 2.75, 1e-6);
    EXPECT_EQ(w->styleName, CString(L"Zweischalig"));
    EXPECT_EQ(w->material, CString(L"Kalksandstein; Kalkputz"));
    ASSERT_EQ(w->plies.GetSize(), 2);
    const double volumes[2] = {2.8875, 1.0725}, fronts[2] = {0.48125, 0.17875}, widths[2] = {0.175, 0.065};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QzQntWallPlyData& ply = w->plies[i];
        EXPECT_EQ(ply.index, i);
        EXPECT_NEAR(ply.volume, volumes[i], 1e-6);
        EXPECT_NEAR(ply.areaSideA, 16.50, 1e-6);
        EXPECT_NEAR(ply.areaSideB, 16.50, 1e-6);
        EXPECT_NEAR(ply.area, 16.50, 1e-6) << "the cut half-way through the ply";
        EXPECT_NEAR(ply.frontAreaStart, fronts[i], 1e-6);
        EXPECT_NEAR(ply.frontAreaEnd, fronts[i], 1e-6);
        EXPECT_NEAR(ply.width, widths[i], 1e-6);
        EXPECT_NEAR(ply.lengthSideA, 6.0, 1e-6);
        EXPECT_NEAR(ply.heightSideB, 2.75, 1e-6);
    }
    EXPECT_EQ(w->plies[1].componentName, CString(L"Putz"));
    EXPECT_EQ(w->plies[1].material, CString(L"Kalkputz"));

    // Word 1 = 0: no area and no volume; the rest is filled all the same.
    record = wallQuantities(adapter, 0, es);
    w = dynamic_cast<QzQntWallData*>(record.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->area, 0.0);
    EXPECT_EQ(w->volume, 0.0);
    EXPECT_EQ(w->styleName, CString(L"Zweischalig"));
    EXPECT_NEAR(w->width, 0.24, 1e-6);
    EXPECT_NEAR(w->height, 2.75, 1e-6);
    EXPECT_NEAR(w->length, 6.0, 1e-6);
    EXPECT_FALSE(w->material.IsEmpty());
    EXPECT_EQ(w->plies.GetSize(), 2);

    // Without measuring from the wall itself, area and length are the calculation's.
    adapter->setBCalcFromOwner(false);
    record = wallQuantities(adapter, 0x2000, es);
    adapter->setBCalcFromOwner(true);
    EXPECT_EQ(static_cast<QzQntWallData*>(record.get())->area, 0.0);
    EXPECT_EQ(static_cast<QzQntWallData*>(record.get())->length, 0.0);

    double middle = 0;
    EXPECT_EQ(adapter->getMiddleArea(open, middle, false, false), Korv::eOk);
    EXPECT_NEAR(middle, 16.50, 1e-6);

    // No wall: a record the caller deletes, and status 46; the whole-wall side area: 335.
    adapter->setObject(nullptr);
    record = wallQuantities(adapter, 0x2000, es);
    EXPECT_EQ(es, Korv::eWrongClass);
    EXPECT_NE(record, nullptr);
    double area = 0, height = 0;
    EXPECT_EQ(adapter->getArea(area, height, true, false), Korv::eDataMissing);
}

// A three-ply wall in refurbishment mode 1 whose style lists component 1.
// A wall whose style has no components has the host's one component, named in English:
// its ply takes the module's word for a wall; a named component keeps its name, and so does
// a style's one material component without a width (single-layer masonry).
TEST_F(WallMeasuresTest, TheHostsDefaultComponentIsNamedInTheModulesLanguage) {
    const KvDbObjectId plainId = wall({0, 0, 0}, {4, 0, 0}, 0.3, 2.5, style({}, L"Ohne Schichten"));
    const KvDbObjectId namedId = wall({0, 5, 0}, {4, 5, 0}, 0.3, 2.5, style({{L"Kern", 0.3, -0.15, 0, L""}}, L"K"));
    const KvDbObjectId masonryStyle = style({}, L"Mauerwerk");
    {
        KvDbObjectId material;
        ASSERT_EQ(QelDbMaterialDef::create(db.get(), L"Mauerwerk", L"", material), Korv::eOk);
        QelDbWallStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, masonryStyle, KvDb::kForWrite), Korv::eOk);
        s->addComponent(L"Mauerwerk", material);
        s->close();
    }
    const KvDbObjectId masonryId = wall({0, 10, 0}, {4, 10, 0}, 0.3, 2.5, masonryStyle);
    const struct {
        KvDbObjectId id;
        std::wstring name;
    } cases[] = {{plainId, qnttest::moduleText(8054)}, {namedId, L"Kern"}, {masonryId, L"Mauerwerk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.name));
        point(c.id);
        Korv::ErrorStatus es = Korv::eOk;
        auto record = wallQuantities(adapter, 0x2000 | 0x40, es);
        ASSERT_EQ(es, Korv::eOk);
        auto* w = dynamic_cast<QzQntWallData*>(record.get());
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->plies.GetSize(), 1);
        EXPECT_EQ(std::wstring(w->plies[0].componentName.GetString()), c.name);
    }
}

TEST_F(WallMeasuresTest, PlyRecordsFollowTheRefurbishmentFilter) {
    const KvDbObjectId s =
        style({{L"A", 0.08, 0.04, 0, L""}, {L"B", 0.08, -0.04, 0, L""}, {L"C", 0.08, -0.12, 0, L""}});
    const KvDbObjectId w = wall({0, 0, 0}, {3, 0, 0}, 0.24, 2.5, s);
    point(w);
    testkit::RefurbishDouble refurbish;
    refurbish.componentLists[s] = {1};
    refurbish.modes[w] = 1;
    struct Case {
        std::vector<uint16_t> states;
        std::vector<int> plies;
    };
    Korv::ErrorStatus es = Korv::eOk;
    auto plies = [&](bool noFilter, const std::vector<uint16_t>& states) {
        auto record = wallQuantities(adapter, 0, es, noFilter, states);
        std::vector<int> v;
        for (INT_PTR i = 0; i < static_cast<QzQntWallData*>(record.get())->plies.GetSize(); ++i)
            v.push_back(static_cast<QzQntWallData*>(record.get())->plies[i].index);
        return v;
    };
    EXPECT_EQ(plies(false, {2}), (std::vector<int>{0, 1, 2})) << "no service: every ply";
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    for (const Case& c : {Case{{2}, {1}}, Case{{0}, {0, 2}}, Case{{0, 2}, {0, 1, 2}}, Case{{}, {}}})
        EXPECT_EQ(plies(false, c.states), c.plies) << c.states.size();
    EXPECT_EQ(plies(true, {}), (std::vector<int>{0, 1, 2})) << "the caller switches the filter off";
}

TEST_F(WallMeasuresTest, CurvedWallAreasSortConvexAndConcave) {
    const double r = 3.0, phi = 2.0 * Volumod::kPi / 3.0, h = 2.5;
    const KvDbObjectId s = style({{L"Wall", 0.36, -0.18, 0, L""}});
    QelDbWall* w = point(wall({r, 0, 0}, {r * std::cos(phi), r * std::sin(phi), 0}, 0.36, h, s, std::tan(phi / 4)));
    double t[8][ZevaIfWall::kMaxComponents] = {};
    EXPECT_EQ(adapter->getArea(w, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], false), Korv::eOk);
    // The body is faceted (its facets' plan lengths are chords), yet each side is measured on
    // its arc: 3.18 x 2pi/3 x 2.5 = 16.6504, 2.82 x 2pi/3 x 2.5 = 14.7655; the middle at 3.00
    // 15.7080; the volume (3.18^2 - 2.82^2) / 2 x 2pi/3 x 2.5 = 5.6549.
    EXPECT_NEAR(t[0][0], 3.18 * phi * h, 1e-4 * t[0][0]) << "convex";
    EXPECT_NEAR(t[2][0], 2.82 * phi * h, 1e-4 * t[2][0]) << "concave";
    EXPECT_NEAR(t[1][0], 3.0 * phi * h, 1e-4 * t[1][0]) << "middle";
    double volume = 0;
    EXPECT_EQ(adapter->getVolume(volume), Korv::eOk);
    EXPECT_NEAR(volume, (3.18 * 3.18 - 2.82 * 2.82) / 2 * phi * h, 1e-4 * volume);
    EXPECT_NEAR(t[3][0], 0.36 * h, 1e-6) << "start front";
    EXPECT_NEAR(t[4][0], 0.36 * h, 1e-6) << "end front";
    EXPECT_NEAR(t[5][0], h, 1e-9);
    double middle = 0, convex = 0, concave = 0, height = 0;
    EXPECT_EQ(adapter->getArea(convex, height, true, false), Korv::eOk);
    EXPECT_EQ(adapter->getArea(concave, height, false, false), Korv::eOk);
    EXPECT_NEAR(convex, t[0][0], 1e-6) << "the whole wall's left side is the convex one";
    EXPECT_NEAR(concave, t[2][0], 1e-6);
    EXPECT_EQ(adapter->getMiddleArea(w, middle, false, false), Korv::eOk);
    EXPECT_NEAR(middle, (convex + concave) / 2, 1e-9);
}

// A wall whose only ply lies left of the baseline: the cut along the baseline leaves one
// side empty, so the height is taken at the body's centroid.
TEST_F(WallMeasuresTest, HeightFallsBackToTheCentroidWhenTheBaselineCutMissesTheBody) {
    QelDbWall* w = point(wall({0, 0, 0}, {4, 0, 0}, 0.2, 2.4, style({{L"Links", 0.2, 0.0, 0, L""}})));
    double height = 0;
    EXPECT_EQ(adapter->getHeight(w, false, height), Korv::eOk);
    EXPECT_NEAR(height, 2.4, 1e-9);
}

// A curved wall of another drawing (an external reference's) is measured without clean-up;
// the switch comes back and that drawing is as it was.
TEST_F(WallMeasuresTest, CurvedWallOfAnotherDrawingGetsItsCleanUpBack) {
    std::unique_ptr<KvDbDatabase> other(new KvDbDatabase());
    ASSERT_EQ(other->setInsunits(6), Korv::eOk);
    KvDbObjectId styleId, wallId;
    ASSERT_EQ(QelDbStyle::create(other.get(), QelDbWallStyle::desc(), L"Bogen", styleId), Korv::eOk);
    {
        QelDbWallStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, styleId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setWallComponents({{L"Wall", 0.3, -0.15, 0, L""}}), Korv::eOk);
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set({4, 0, 0}, {0, 4, 0}, 0.3, 2.5, std::tan(Volumod::kPi / 8)), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, other->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ms->appendKvDbEntity(wallId, w), Korv::eOk);
        ASSERT_EQ(w->applyStyle(s), Korv::eOk);
        w->close();
        ms->close();
        s->close();
    }
    const std::wstring before = kvdump::dumpDatabase(other.get());
    QelDbWall* w = point(wallId);
    Korv::ErrorStatus es = Korv::eOk;
    auto record = wallQuantities(adapter, 0x40, es);
    EXPECT_EQ(es, Korv::eOk);
    EXPECT_NEAR(static_cast<QzQntWallData*>(record.get())->volume, 0.3 * 2.5 * 4 * Volumod::kPi / 2, 0.05);
    EXPECT_FALSE(w->isCleanupOff());
    EXPECT_FALSE(w->isWriteEnabled()) << "the caller's read open is kept";
    closeWall();
    EXPECT_EQ(kvdump::dumpDatabase(other.get()), before);
}

TEST(WallCurves, PolylineSegmentsBecomeLinesAndArcsAtZeroHeight) {
    QelGePolyline2d polyline;
    ASSERT_EQ(polyline.appendSegment(QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(2, 0))), Korv::eOk);
    ASSERT_EQ(polyline.appendSegment(QelGeSegment2d(KvGePoint2d(2, 0), KvGePoint2d(2, 2), 1.0)), Korv::eOk);
    QzArray<KvGeLineSeg3d> lines;
    QzArray<KvGeCircArc3d> arcs;
    arcs.Add(KvGeCircArc3d());
    WallMeasuresProbe::intoKvGeCurves(&polyline, lines, arcs);
    ASSERT_EQ(lines.GetSize(), 1);
    ASSERT_EQ(arcs.GetSize(), 1) << "the lists are emptied first";
    EXPECT_TRUE(lines[0].endPoint().isEqualTo(KvGePoint3d(2, 0, 0)));
    EXPECT_NEAR(arcs[0].radius(), 1.0, 1e-9);
    EXPECT_TRUE(arcs[0].endPoint().isEqualTo(KvGePoint3d(2, 2, 0)) ||
                arcs[0].startPoint().isEqualTo(KvGePoint3d(2, 2, 0)));
    WallMeasuresProbe::intoKvGeCurves(nullptr, lines, arcs);
    EXPECT_EQ(lines.GetSize() + arcs.GetSize(), 0);
}

// Curved walls at their joints, each ply measured by hand. The take-off's rule: walls meeting end
// to end (an L, at an angle or at a tangent) are measured each to the joint point on its centre
// line, uncut; a wall whose end runs into another wall's face between its ends (a T) stops at that
// face; crossing walls (an X) are both measured whole. All walls 2.50 high; the two-ply style lays
// Mauer 0.24 then Daemm 0.12 from the wall's left, centred (Mauer y -0.06 .. 0.18, Daemm
// -0.18 .. -0.06); the one-ply style is 0.24 centred. The curved walls are quarter rounds
// counter-clockwise about (0, 0) of r 4 from (4, 0) to (0, 4): their left is the centre's side, so
// Mauer spans r 3.82 .. 4.06 and Daemm 4.06 .. 4.18, the one ply 3.88 .. 4.12. A ply between R1 < R2
// over the angle t: volume (R2^2 - R1^2) / 2 t h, convex side R2 t h, concave R1 t h, its middle
// (R1 + R2) / 2 t h and its length (R1 + R2) / 2 t.
//   L at a right angle, (0, 4)-(0, 9) two-ply, and L at the tangent, (0, 4)-(-5, 4): the curved
//   wall whole, Mauer 3.713363 / 15.943583 / 15.001105 / 15.472344 / 6.188938, Daemm 1.941504 /
//   16.414822 / 15.943583 / 16.179202 / 6.471681; the straight one 5 long: 3.0 and 1.5, 12.5. The
//   same L with a one-ply straight wall 0.24 (two thicknesses): 5 x 0.24 x 2.5 = 3.0, 12.5.
//   T, one ply (0.24) from r 4 at 45 degrees straight out to r 7 onto the two-ply curved wall: it
//   stops at the outer face R = 4.18. Across it (y -0.12 .. 0.12) it runs from sqrt(R^2 - y^2) to 7:
//   plan 7 x 0.24 - (a sqrt(R^2 - a^2) + R^2 asin(a / R)) (a = 0.12) = 0.676938, volume 1.692345;
//   each side 7 - sqrt(R^2 - a^2) = 2.821723 long, 7.054307; the middle 7 - 4.18 = 2.82, 7.05.
//   T, the one-ply curved wall's start on a two-ply straight wall (-2, 0)-(10, 0): it stops at that
//   wall's left face y = 0.18, at the angle asin(0.18 / R) on each radius R: volume
//   h (pi/4 (R2^2 - R1^2) - [R^2/2 asin(a/R) + a/2 sqrt(R^2 - a^2)] from R1 to R2) (a = 0.18)
//   = 3.661875; convex 4.12 (pi/2 - asin(0.18 / 4.12)) h = 15.729059, concave 14.786563, the middle
//   on r 4 15.257811, 6.103125 long. The straight wall keeps its 12 x 0.36.
//   X: a one-ply straight wall (1.5, 1.5)-(4.5, 4.5) through the one-ply curved wall: both whole,
//   3.769911 / 16.179202 / 15.236724 / 15.707963 / 6.283185 and 2.545584 / 10.606602 (4.242641).
//   T of a curved wall onto the curved face: a one-ply wall (0.24) on the circle about C = (5, 0) of
//   r 3, which meets the circle r 4 about (0, 0) square at P = (3.2, 2.4) (3-4-5), clockwise from P
//   to (5, 3) (angle atan(3/4) about C, its convex side left): it stops at the two-ply wall's outer
//   face R = 4.18. On its radius q about C the point at the angle u from C's x axis lies R from
//   (0, 0) where cos u = (R^2 - 25 - q^2) / 10q, so the side q runs L(q) = q (u(q) - pi/2):
//   L(3.12) = 1.829205, L(2.88) = 1.675054, the middle L(3) = 1.750399 (its sides' mean 1.752130 is
//   1e-3 off: the cut meets the arcs at a slant); areas x 2.5: convex 4.573013, concave 4.187636,
//   middle 4.375997; volume 2.5 x the integral of L(q) dq from 2.88 to 3.12 (Simpson, 2,000 steps)
//   = 1.050585. (Its wall lies outside r 3.82, so the two-ply wall's inner face takes nothing.)
// The wall's own record takes the same joints: its two sides are the outer faces of the components
// on the wall's edges (on a curved wall its right first: the convex one of a wall turning left,
// the concave one of the clockwise wall onto the curved face), its middle area is that of the middle
// surface (on a curved wall the sides' mean where nothing cuts it at a slant), its edges' lengths
// run along its outer sides and its middle length along its middle, each to the joint:
//   the two-ply curved wall whole 16.414822 / 15.001105 / 15.707963, its right (convex) edge
//   4.18 pi/2 = 6.565929, its left 6.000442, its middle 6.283185; the straight walls of the L's
//   12.5 three times and 5 three times; the T onto the curved face 7.054307 twice, 7.05, 2.821723
//   twice and 2.82; the curved T 15.729059 / 14.786563 / 15.257811, right 15.729059 / 2.5 =
//   6.291624, left 5.914625, middle 6.103125; the straight wall through 30 and 12; the X whole,
//   16.179202 / 15.236724 / 15.707963 / 6.471681 / 6.094690 / 6.283185 and 10.606602 / 4.242641;
//   the curved wall onto the curved face 4.187636 / 4.573013 / 4.375997, its left (convex) edge
//   1.829205, its right 1.675054, its middle 1.750399.
// At the origin, far off (3,500,000, 5,800,000) and turned there by 30 degrees.
// One place a test, so that each stays short under the sanitizers.
struct CurvedJointsTest : WallMeasuresTest {
    void measureJointsAt(double degrees, double atX, double atY);
    // The curved T of the table: one ply 0.24 from (4, 0) to (0, 4) about (0, 0), its start on
    // the two-ply wall (-2, 0)-(10, 0); returns the curved wall, connected.
    KvDbObjectId curvedTee() {
        const KvDbObjectId two = style({{L"Mauer", 0.24, -0.06, 0, L"A"}, {L"Daemm", 0.12, -0.18, 0, L"B"}}, L"W2");
        const KvDbObjectId one = style({{L"M", 0.24, -0.12, 0, L"M"}}, L"W1");
        (void)wall({-2, 0, 0}, {10, 0, 0}, 0.36, 2.5, two);
        const KvDbObjectId tee = wall({4, 0, 0}, {0, 4, 0}, 0.24, 2.5, one, std::tan(Volumod::kPi / 8));
        connectAll();
        return tee;
    }
    // Every boolean of the modeler refused while it lives.
    struct Refusing {
        Refusing() { Volumod::testing::failNextBooleans(1000000); }
        ~Refusing() { Volumod::testing::failNextBooleans(0); }
    };
};

TEST_F(CurvedJointsTest, CurvedWallsAtLTAndXJointsAreMeasuredOnTheirArcsToTheirJointsAtTheOrigin) {
    measureJointsAt(0, 0, 0);
}

TEST_F(CurvedJointsTest, CurvedWallsAtLTAndXJointsAreMeasuredOnTheirArcsToTheirJointsFarOff) {
    measureJointsAt(0, 3500000, 5800000);
}

TEST_F(CurvedJointsTest, CurvedWallsAtLTAndXJointsAreMeasuredOnTheirArcsToTheirJointsTurnedFarOff) {
    measureJointsAt(30, 3500000, 5800000);
}

// The same table at the origin with the caches on, as a take-off run has them: each wall's cut at
// the walls it runs into is made once and read back by its other measures, with the same figures.
TEST_F(CurvedJointsTest, CurvedWallsAtLTAndXJointsAreMeasuredAsWellWhileTheCachesAreOn) {
    adapter->setBodyCacheActive(true, true);
    measureJointsAt(0, 0, 0);
    adapter->setBodyCacheActive(false, true);
}

void CurvedJointsTest::measureJointsAt(double degrees, double atX, double atY) {
    const KvDbObjectId two = style({{L"Mauer", 0.24, -0.06, 0, L"A"}, {L"Daemm", 0.12, -0.18, 0, L"B"}}, L"W2");
    const KvDbObjectId one = style({{L"M", 0.24, -0.12, 0, L"M"}}, L"W1");
    const double q = std::tan(Volumod::kPi / 8), s = std::sqrt(0.5);
    struct Ply {
        double volume, convex, concave, middle, length, rel;
    };
    // The wall's own record: its two sides (a straight wall's left first, a curved wall's right,
    // the side its arc's reversed tangent turns to), its middle area, the lengths of its right
    // and left edges and its middle length.
    struct Record {
        double first, second, middle, rightEdge, leftEdge, middleLength;
    };
    struct Wall {
        double x0, y0, x1, y1, width;
        bool twoPlies;
        double bulge;
        std::vector<Ply> plies;
        Record record;
    };
    const Ply mauer{3.713363, 15.943583, 15.001105, 15.472344, 6.188938, 1e-4},
        daemm{1.941504, 16.414822, 15.943583, 16.179202, 6.471681, 1e-4},
        onePly{3.769911, 16.179202, 15.236724, 15.707963, 6.283185, 1e-4};
    const Record five{12.5, 12.5, 12.5, 5, 5, 5};
    const Wall curvedTwo{
        4, 0, 0, 4, 0.36, true, q, {mauer, daemm}, {16.414822, 15.001105, 15.707963, 6.565929, 6.000442, 6.283185}};
    const Wall straightFive{
        0, 4, 0, 9, 0.36, true, 0, {{3.0, 12.5, 12.5, 12.5, 5.0, 1e-4}, {1.5, 12.5, 12.5, 12.5, 5.0, 1e-4}}, five};
    const Wall thinFive{0, 4, 0, 9, 0.24, false, 0, {{3.0, 12.5, 12.5, 12.5, 5.0, 1e-4}}, five};
    Wall tangentFive = straightFive;
    tangentFive.x1 = -5;
    tangentFive.y1 = 4;
    // The straight wall's end stands on the curved face's facets (up to some 3.5 mm inside
    // the arc over 0.24): its figures there are within 2e-3. Its middle (7.05, 2.82) is not
    // checked: the cut half-way through it finds no face on the facets yet.
    const Wall tee{4 * s,
                   4 * s,
                   7 * s,
                   7 * s,
                   0.24,
                   false,
                   0,
                   {{1.692345, 7.054307, 7.054307, 7.05, 2.82, 1e-4}},
                   {7.054307, 7.054307, 7.05, 2.821723, 2.821723, 2.82}};
    const Wall through{-2,
                       0,
                       10,
                       0,
                       0.36,
                       true,
                       0,
                       {{7.2, 30, 30, 30, 12, 1e-4}, {3.6, 30, 30, 30, 12, 1e-4}},
                       {30, 30, 30, 12, 12, 12}};
    const Wall curvedTee{4,
                         0,
                         0,
                         4,
                         0.24,
                         false,
                         q,
                         {{3.661875, 15.729059, 14.786563, 15.257811, 6.103125, 1e-4}},
                         {15.729059, 14.786563, 15.257811, 6.291624, 5.914625, 6.103125}};
    const Wall curvedOne{
        4, 0, 0, 4, 0.24, false, q, {onePly}, {16.179202, 15.236724, 15.707963, 6.471681, 6.094690, 6.283185}};
    const Wall crossing{1.5,
                        1.5,
                        4.5,
                        4.5,
                        0.24,
                        false,
                        0,
                        {{2.545584, 10.606602, 10.606602, 10.606602, 4.242641, 1e-4}},
                        {10.606602, 10.606602, 10.606602, 4.242641, 4.242641, 4.242641}};
    const Wall curvedOnto{3.2,
                          2.4,
                          5,
                          3,
                          0.24,
                          false,
                          -std::tan(std::atan(0.75) / 4),
                          {{1.050585, 4.573013, 4.187636, 4.375997, 1.750399, 1e-4}},
                          {4.187636, 4.573013, 4.375997, 1.675054, 1.829205, 1.750399}};
    const std::vector<std::pair<const char*, std::vector<Wall>>> joints = {
        {"L at a right angle", {curvedTwo, straightFive}},
        {"L at the tangent", {curvedTwo, tangentFive}},
        {"L of two thicknesses", {curvedTwo, thinFive}},
        {"T onto the curved face", {curvedTwo, tee}},
        {"T of the curved wall", {through, curvedTee}},
        {"X", {curvedOne, crossing}},
        {"T of a curved wall onto the curved face", {curvedTwo, curvedOnto}}};
    const struct { double degrees, x, y; } at{degrees, atX, atY};
    {
        const double c = std::cos(at.degrees * Volumod::kPi / 180), n = std::sin(at.degrees * Volumod::kPi / 180);
        auto site = [&](double x, double y) { return KvGePoint3d(at.x + x * c - y * n, at.y + x * n + y * c, 0); };
        for (const auto& [name, walls] : joints) {
            SCOPED_TRACE(testing::Message() << name << ", " << at.degrees << " degrees at " << at.x << ", " << at.y);
            std::vector<KvDbObjectId> ids;
            for (const Wall& w : walls)
                ids.push_back(wall(site(w.x0, w.y0), site(w.x1, w.y1), w.width, 2.5, w.twoPlies ? two : one, w.bulge));
            connectAll();
            for (size_t k = 0; k < walls.size(); ++k) {
                point(ids[k]);
                Korv::ErrorStatus es = Korv::eOk;
                auto record = wallQuantities(adapter, 0x2000 | 0x40, es);
                ASSERT_EQ(es, Korv::eOk);
                auto* d = dynamic_cast<QzQntWallData*>(record.get());
                ASSERT_NE(d, nullptr);
                ASSERT_EQ(d->plies.GetSize(), static_cast<INT_PTR>(walls[k].plies.size()));
                for (size_t i = 0; i < walls[k].plies.size(); ++i) {
                    SCOPED_TRACE(testing::Message() << "wall " << k << ", ply " << i);
                    const Ply& want = walls[k].plies[i];
                    const QzQntWallPlyData& got = d->plies[static_cast<INT_PTR>(i)];
                    const double rel = want.rel;
                    EXPECT_NEAR(got.volume, want.volume, rel * want.volume);
                    EXPECT_NEAR(got.areaSideA, want.convex, rel * want.convex);
                    EXPECT_NEAR(got.areaSideB, want.concave, rel * want.concave);
                    if (want.middle < 0) continue;
                    EXPECT_NEAR(got.area, want.middle, rel * want.middle);
                    EXPECT_NEAR(got.length, want.length, rel * want.length);
                }
                const Record& want = walls[k].record;
                Record got{};
                double height = 0;
                EXPECT_EQ(adapter->getArea(got.first, height, true, false), Korv::eOk);
                EXPECT_EQ(adapter->getArea(got.second, height, false, false), Korv::eOk);
                EXPECT_EQ(adapter->getMiddleArea(open, got.middle, false, false), Korv::eOk);
                EXPECT_EQ(adapter->getLength(open, got.rightEdge, got.leftEdge), Korv::eOk);
                EXPECT_EQ(adapter->getMiddleLength(open, got.middleLength, false, false), Korv::eOk);
                SCOPED_TRACE(testing::Message() << "wall " << k << "'s record");
                EXPECT_NEAR(got.first, want.first, 1e-4 * want.first);
                EXPECT_NEAR(got.second, want.second, 1e-4 * want.second);
                EXPECT_NEAR(got.middle, want.middle, 1e-4 * want.middle);
                EXPECT_NEAR(got.rightEdge, want.rightEdge, 1e-4 * want.rightEdge);
                EXPECT_NEAR(got.leftEdge, want.leftEdge, 1e-4 * want.leftEdge);
                EXPECT_NEAR(got.middleLength, want.middleLength, 1e-4 * want.middleLength);
            }
            closeWall();
            for (const KvDbObjectId& id : ids) {
                KvDbEntity* e = nullptr;
                ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
                ASSERT_EQ(e->erase(), Korv::eOk);
                e->close();
            }
        }
    }
}

// The record asks a curved wall at a T for its middle area and then for its middle length; while
// a take-off's caches are on, the length is taken from the bodies the area trimmed at the joint
// and united. The curved T of the table above (one ply 0.24 from (4, 0) to (0, 4) about (0, 0),
// its start on the two-ply wall (-2, 0)-(10, 0)): middle 15.257811 on r 4, 6.103125 long. With
// every boolean refused after the area, the cached length keeps its figure; with the caches off
// the length trims again and the refused cut says so.
TEST_F(CurvedJointsTest, ATeesMiddleLengthTakesTheBodiesItsMiddleAreaTrimmedWhileTheCacheIsOn) {
    const KvDbObjectId tee = curvedTee();
    for (const bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "caches on" : "caches off");
        adapter->setBodyCacheActive(cached, true);
        point(tee);
        double area = 0, length = 0;
        EXPECT_EQ(adapter->getMiddleArea(open, area, false, false), Korv::eOk);
        EXPECT_NEAR(area, 15.257811, 1e-4 * 15.257811);
        const Refusing refusing;
        const Korv::ErrorStatus es = adapter->getMiddleLength(open, length, false, false);
        if (cached) {
            EXPECT_EQ(es, Korv::eOk);
            EXPECT_NEAR(length, 6.103125, 1e-4 * 6.103125);
        } else {
            EXPECT_EQ(es, Korv::eModelerFailed);
        }
    }
    adapter->setBodyCacheActive(false, true);
}

// While the caches are on, the measures of a wall's record read the one cut made at its joint. The
// curved T of the table above (one ply 0.24 from (4, 0) to (0, 4) about (0, 0), its start on the
// two-ply wall (-2, 0)-(10, 0)): convex side 15.729059, concave 14.786563. After the first side,
// with every boolean refused, the second still stands cut at the joint (whole it would be
// 15.236724); with the caches off it is cut again, and the refused cut leaves it whole.
TEST_F(CurvedJointsTest, WhileTheCachesAreOnATeesSecondSideReadsTheCutItsFirstMade) {
    const KvDbObjectId tee = curvedTee();
    for (const bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "caches on" : "caches off");
        adapter->setBodyCacheActive(cached, true);
        point(tee);
        double convex = 0, concave = 0, height = 0;
        EXPECT_EQ(adapter->getArea(convex, height, true, false), Korv::eOk);
        EXPECT_NEAR(convex, 15.729059, 1e-4 * 15.729059);
        const Refusing refusing;
        (void)adapter->getArea(concave, height, false, false); // refused booleans are seen in the figure
        EXPECT_NEAR(concave, cached ? 14.786563 : 15.236724, 1e-4 * 15.236724);
    }
    adapter->setBodyCacheActive(false, true);
}

// The walls a take-off looks at are kept while the drawing stands still; a change between two
// take-offs is seen. The one-ply straight wall (4, 4)/sqrt2 - (7, 7)/sqrt2 beside the straight
// two-ply wall (4, 0)-(0, 4) (its end at x + y = 5.657, off that wall) is measured whole: 3 x 0.24
// x 2.5 = 1.8, each side 7.5. Made a quarter round of r 4 about (0, 0), the other wall's outer face
// R = 4.18 stops it as in the T above: 1.692345, each side 7.054307.
TEST_F(WallMeasuresTest, WallMadeCurvedBetweenTwoTakeOffsStopsTheWallRunningIntoIt) {
    const KvDbObjectId two = style({{L"Mauer", 0.24, -0.06, 0, L"A"}, {L"Daemm", 0.12, -0.18, 0, L"B"}}, L"W2");
    const KvDbObjectId one = style({{L"M", 0.24, -0.12, 0, L"M"}}, L"W1");
    const double s = std::sqrt(0.5);
    const KvDbObjectId other = wall({4, 0, 0}, {0, 4, 0}, 0.36, 2.5, two);
    const KvDbObjectId tee = wall({4 * s, 4 * s, 0}, {7 * s, 7 * s, 0}, 0.24, 2.5, one);
    auto measure = [&](double volume, double side) {
        // The other wall first, as a take-off of the drawing meets it.
        for (const KvDbObjectId& id : {other, tee}) {
            point(id);
            Korv::ErrorStatus es = Korv::eOk;
            auto record = wallQuantities(adapter, 0x2000 | 0x40, es);
            ASSERT_EQ(es, Korv::eOk);
            if (id != tee) continue;
            auto* d = dynamic_cast<QzQntWallData*>(record.get());
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(d->plies.GetSize(), 1);
            EXPECT_NEAR(d->plies[0].volume, volume, 1e-4 * volume);
            EXPECT_NEAR(d->plies[0].areaSideA, side, 1e-4 * side);
            EXPECT_NEAR(d->plies[0].areaSideB, side, 1e-4 * side);
        }
        closeWall();
    };
    connectAll();
    {
        SCOPED_TRACE("both straight");
        measure(1.8, 7.5);
    }
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, other, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->set({4, 0, 0}, {0, 4, 0}, 0.36, 2.5, std::tan(Volumod::kPi / 8)), Korv::eOk);
    w->close();
    connectAll();
    {
        SCOPED_TRACE("the other wall curved");
        measure(1.692345, 7.054307);
    }
}
