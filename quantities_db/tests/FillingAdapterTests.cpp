// The filling adapter: opening, window and door records in their walls (sizes, face
// areas and removed volumes per wall component), depth and rise rules, the door hand,
// the exact-class record choice, and the drawing left as it was by the volume measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../src/adapters/QzAdapterMeasure.h"
#include "AdapterTestUtil.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfReveals.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/KvDbXref.h"
#include "kvdump/KvDump.h"
#include "qelarch/QelDoorDisplay.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelOpenShape.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Body.h"

namespace {
struct FillingTest : AdapterTest {
    ZevaIfFilling* adapter = ZevaIfFilling::instance();
    // The 3.0 wide window at the end of wall A turned into B as a corner window: its joint 3.0
    // along its own x (A's end), A's leg 3.0 and B's 2.6 long.
    void turnAtCorner(const KvDbObjectId& window, const KvDbObjectId& wallA, const KvDbObjectId& wallB) {
        KvDbObjectPointer<QelDbWindow> w(window, KvDb::kForWrite);
        QelCornerWindowRecord r;
        r.currentWallId = wallA;
        r.connectedWallId = wallB;
        r.jointPoint = KvGePoint3d(3.0, 0, 0);
        r.currentWallFlipped = true;
        r.currentLegLength = 3.0;
        r.connectedLegLength = 2.6;
        ASSERT_EQ(w->setCornerRecord(r), Korv::eOk);
    }
    void TearDown() override {
        adapter->setObject(nullptr);
        adapter->setBCalcFromOwner(true);
        AdapterTest::TearDown();
    }
    // The record of the object under the flag word (status checked).
    std::unique_ptr<QzQuantitiesData> record(KvDbObjectId id, unsigned long long flags) {
        KvDbObject* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
        adapter->setObject(o);
        QzQuantitiesData* rec = nullptr;
        EXPECT_EQ(adapter->getQuantities(flags, 0, rec, KvDbObjectId()), Korv::eOk);
        adapter->setObject(nullptr);
        o->close();
        return std::unique_ptr<QzQuantitiesData>(rec);
    }
    // The opening's removed volume of each of the two plies and in all against the figures by hand.
    void expectTwoPlyVolumes(KvDbObjectId opening, double mauer, double daemm, double relative = 1e-6) {
        KvDbObject* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, opening, KvDb::kForRead), Korv::eOk);
        QzArray<double> volumes;
        double total = 0.0;
        EXPECT_EQ(adapter->getVMRVolume(open, total, volumes), Korv::eOk);
        open->close();
        ASSERT_EQ(volumes.GetSize(), 2);
        EXPECT_NEAR(volumes[0], mauer, relative * mauer);
        EXPECT_NEAR(volumes[1], daemm, relative * daemm);
        EXPECT_NEAR(total, mauer + daemm, relative * (mauer + daemm));
    }
};

// By hand, what a ply of radii p .. q of a curved wall of radius r loses to an outline W wide splayed by `splay` over
// `depth` from the face y = s 0.18 (s = 1 the inner face): the opening's column at u off its middle (u < 0 left of it)
// is column(u) high (under the wall's top), x runs along its chord from the left jamb, y across towards the centre at
// (f, yc), f = r sin(W / 2r), yc = r cos(W / 2r). In front of the splay's start y0 = s (0.18 - depth) the hole widens
// by c(y) = splay max(0, s (y - y0)) / depth on either side. Taken on each circle of radius R through the ply and
// summed over the radii: the plan point (x, y) on the circle (y = yc - sqrt(R^2 - (x - f)^2)) holds the widened
// outline's column at u = |x - W/2| - c(y) off its middle on x's side of it (the middle's own where u <= 0), the circle
// lies in the hole from xL (x + c(y(x)) = 0) to xR (x - W - c(y(x)) = 0), both by bisection, and its arc element is R /
// sqrt(R^2 - (x - f)^2) dx (Simpson, 80,000 steps; over R 64 steps, split at the radius yc - y0 whose circle touches
// the start at x = f).
double splayedInRingByHand(double r, double W, const std::function<double(double)>& column, bool inner, double depth,
                           double splay, double p, double q) {
    auto simpson = [](double a, double b, int n, const std::function<double(double)>& g) {
        double sum = g(a) + g(b);
        for (int i = 1; i < n; ++i) sum += (i % 2 != 0 ? 4.0 : 2.0) * g(a + (b - a) * i / n);
        return sum * (b - a) / n / 3.0;
    };
    const double f = r * std::sin(W / (2 * r)), yc = r * std::cos(W / (2 * r)), s = inner ? 1.0 : -1.0,
                 y0 = s * (0.18 - depth);
    auto c = [&](double y) { return splay * std::max(0.0, s * (y - y0)) / depth; };
    auto onCircle = [&](double R) {
        auto y = [&](double x) { return yc - std::sqrt(R * R - (x - f) * (x - f)); };
        auto solve = [](const std::function<double(double)>& g, double lo, double hi) {
            for (int i = 0; i < 200; ++i) {
                const double m = (lo + hi) / 2;
                g(m) >= 0 ? hi = m : lo = m;
            }
            return (lo + hi) / 2;
        };
        const double xL = solve([&](double x) { return x + c(y(x)); }, -0.5, W / 2);
        const double xR = solve([&](double x) { return x - W - c(y(x)); }, W / 2, W + 0.5);
        return simpson(xL, xR, 80000, [&](double x) {
            const double a = std::min(W / 2, std::max(0.0, std::fabs(x - W / 2) - c(y(x))));
            return column(x < W / 2 ? -a : a) * R / std::sqrt(R * R - (x - f) * (x - f));
        });
    };
    const double touch = yc - y0;
    return touch > p && touch < q ? simpson(p, touch, 64, onCircle) + simpson(touch, q, 64, onCircle)
                                  : simpson(p, q, 64, onCircle);
}

// The curved wall of the tables: a quarter round of radius r about c from the angle `turn`,
// 0.36 thick on its base line, Mauer 0.24 on the inside (edge offset -0.06) and Daemm 0.12.
KvDbObjectId quarterRound(AdapterTest& t, const KvGePoint3d& c, double r, double turn) {
    auto* w = new QelDbWall;
    EXPECT_EQ(w->set(c + r * KvGeVector3d(std::cos(turn), std::sin(turn), 0),
                     c + r * KvGeVector3d(-std::sin(turn), std::cos(turn), 0), 0.36, 2.75, std::tan(M_PI / 8)),
              Korv::eOk);
    EXPECT_EQ(w->setComponents(adaptertest::mauerDaemm()), Korv::eOk);
    return t.add(w);
}

// The straight wall of the tables from `start` to `end`, 0.36 thick and `height` high, Mauer 0.24 on the
// left (edge offset -0.06: y -0.06 .. 0.18 across it) and Daemm 0.12 (y -0.18 .. -0.06).
KvDbObjectId straightTwoPlies(AdapterTest& t, const KvGePoint3d& start, const KvGePoint3d& end, double height) {
    auto* w = new QelDbWall;
    EXPECT_EQ(w->set(start, end, 0.36, height), Korv::eOk);
    EXPECT_EQ(w->setComponents(adaptertest::mauerDaemm()), Korv::eOk);
    return t.add(w);
}

TEST_F(FillingTest, OpeningRecordInOneAndInThreeComponentWalls) {
    const unsigned long long word = 0x40 | 0x80 | 0x100 | 0x200 | 0x2000 | 0x4000;
    const KvDbObjectId one = fill(new QelDbOpening, wall({0.30}), 1.26, 1.51);
    auto rec = record(one, word);
    auto* o = dynamic_cast<QzQntOpeningData*>(rec.get());
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->width, 1.26, 1e-9);
    EXPECT_NEAR(o->height, 1.51, 1e-9);
    EXPECT_NEAR(o->area, 1.9026, 1e-9);
    EXPECT_NEAR(o->circumference, 5.54, 1e-9);
    EXPECT_NEAR(o->wallDepth, 0.30, 1e-9);
    EXPECT_NEAR(o->volume, 0.57078, 1e-6);
    adaptertest::expectList(o->plyVolumes, {0.57078});
    adaptertest::expectList(o->plyFaceAreasA, {1.9026});
    adaptertest::expectList(o->plyFaceAreasB, {1.9026});
    EXPECT_EQ(o->shape, 0);

    const KvDbObjectId three = fill(new QelDbOpening, wall({0.115, 0.06, 0.175}), 1.26, 1.51);
    rec = record(three, word);
    o = dynamic_cast<QzQntOpeningData*>(rec.get());
    ASSERT_NE(o, nullptr);
    adaptertest::expectList(o->plyVolumes, {0.218799, 0.114156, 0.332955});
    adaptertest::expectList(o->plyFaceAreasA, {1.9026, 1.9026, 1.9026});
    EXPECT_NEAR(o->volume, 1.9026 * 0.35, 1e-6);

    // Without the wall-depth bit the depth is reset; without calculate-from-owner the
    // per-component volumes are dropped but the volume stays.
    adapter->setBCalcFromOwner(false);
    rec = record(one, 0x40);
    o = dynamic_cast<QzQntOpeningData*>(rec.get());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->wallDepth, 0.0);
    EXPECT_NEAR(o->volume, 0.57078, 1e-6);
    EXPECT_EQ(o->plyVolumes.GetSize(), 0);
}

TEST_F(FillingTest, WindowAndDoorDepthRiseAndHand) {
    const KvDbObjectId w30 = wall({0.30});
    const KvDbObjectId arched = style<QelDbWindowStyle>(L"Bogen", [](QelDbWindowStyle& s) {
        ASSERT_EQ(s.setShapeType(QelOpenShape::kArchedTop), Korv::eOk);
        ASSERT_EQ(s.setFrameDepth(0.07), Korv::eOk);
    });
    const KvDbObjectId plain = style<QelDbWindowStyle>(L"Rechteck", [](QelDbWindowStyle&) {});
    struct Case {
        KvDbObjectId style;
        double rise;
    };
    for (const Case& c : {Case{arched, 0.30}, Case{plain, 0.0}}) {
        auto* w = new QelDbWindow;
        ASSERT_EQ(w->setRise(0.30), Korv::eOk);
        const KvDbObjectId id = fill(w, w30, 1.0, 1.5);
        setStyle<QelDbWindow>(id, c.style);
        auto rec = record(id, 0x1000);
        auto* r = dynamic_cast<QzQntWindowData*>(rec.get());
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->depth, 0.30, 1e-9) << "a window always gets its wall's depth";
        EXPECT_NEAR(r->rise, c.rise, 1e-9);
    }

    const KvDbObjectId w24 = wall({0.24});
    for (bool follows : {false, true}) {
        const KvDbObjectId ds = style<QelDbDoorStyle>(follows ? L"T2" : L"T1", [&](QelDbDoorStyle& s) {
            ASSERT_EQ(s.setFrameDepth(0.08), Korv::eOk);
            ASSERT_EQ(s.setAutoAdjustFrameDepthToWallWidth(follows), Korv::eOk);
        });
        const KvDbObjectId door = fill(new QelDbDoor, w24, 1.01, 2.01, 3.0);
        setStyle<QelDbDoor>(door, ds);
        auto rec = record(door, 0x200000 | 0x1000000);
        auto* d = dynamic_cast<QzQntDoorData*>(rec.get());
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(d->depth, follows ? 0.24 : 0.08, 1e-9);
        EXPECT_EQ(d->styleName, follows ? L"T2" : L"T1");
        EXPECT_TRUE(d->stop) << "an unmirrored door opens to the right";
    }
    {
        // Without a style the door has the host's built-in frame, and the record its depth.
        const KvDbObjectId door = fill(new QelDbDoor, w24, 1.01, 2.01, 3.0);
        double expected = 0.0;
        QelDbDoor* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, door, KvDb::kForRead), Korv::eOk);
        (void)open->frameData(&expected);
        open->close();
        ASSERT_GT(expected, 0.0);
        auto rec = record(door, 0x200000 | 0x1000000);
        auto* d = dynamic_cast<QzQntDoorData*>(rec.get());
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(d->depth, expected, 1e-9);
    }

    // A mirrored door and a door of zero width open to the left.
    QelDbDoor mirrored, narrow;
    KvGeMatrix3d m;
    m.setCoordSystem(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0), KvGeVector3d(0, -1, 0), KvGeVector3d(0, 0, -1));
    ASSERT_EQ(mirrored.setEcs(m), Korv::eOk);
    QelRmCString hand;
    ASSERT_EQ(adapter->getDinLeftOrDinRight(&mirrored, hand), Korv::eOk);
    EXPECT_EQ(hand, L"Left");
    QelDbDoor plainDoor;
    ASSERT_EQ(adapter->getDinLeftOrDinRight(&plainDoor, hand), Korv::eOk);
    EXPECT_EQ(hand, L"Right");
    ASSERT_EQ(narrow.setSize(1.0, 2.0), Korv::eOk);
    KvGeMatrix3d flat;
    flat.setCoordSystem(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0), KvGeVector3d(1, 0, 0), KvGeVector3d(0, 0, 1));
    ASSERT_EQ(narrow.setEcs(flat), Korv::eOk); // degenerate plan turn
    ASSERT_EQ(adapter->getDinLeftOrDinRight(&narrow, hand), Korv::eOk);
    EXPECT_EQ(hand, L"Left");
    QelDbWindow window;
    EXPECT_EQ(adapter->getDinLeftOrDinRight(&window, hand), Korv::eWrongClass);
}

TEST_F(FillingTest, RecordClassFollowsTheExactObjectClass) {
    QzQntDoorData door;
    QzQntWindowData window;
    door.width = window.width = 1.0;
    const QzQuantitiesData* asWindow = &window;
    const QzQuantitiesData* asDoor = &door;
    EXPECT_FALSE(door.isEqual(asWindow));
    EXPECT_FALSE(window.isEqual(asDoor));
    QzQuantitiesData* copy = nullptr;
    door.clone(copy);
    std::unique_ptr<QzQuantitiesData> owned(copy);
    EXPECT_TRUE(door.isEqual(owned.get()));

    QzQuantitiesData* rec = nullptr;
    EXPECT_EQ(adapter->getQuantities(0, 0, rec, KvDbObjectId()), Korv::eDataMissing);
    QelDbWall w;
    adapter->setObject(&w);
    EXPECT_EQ(adapter->getQuantities(0, 0, rec, KvDbObjectId()), Korv::eWrongClass);
    EXPECT_EQ(rec, nullptr);
}

// The adapter never keeps an object that is gone: one outside any drawing when it is
// deleted, a drawing's with its drawing; an object it was pointed at before goes unnoticed.
TEST_F(FillingTest, ForgetsAnObjectThatIsGone) {
    auto first = std::make_unique<QelDbOpening>();
    auto second = std::make_unique<QelDbOpening>();
    adapter->setObject(first.get());
    adapter->setObject(second.get());
    first.reset();
    EXPECT_EQ(adapter->object(), second.get());
    second.reset();
    EXPECT_EQ(adapter->object(), nullptr);

    const KvDbObjectId o = fill(new QelDbOpening, wall({0.30}), 1.0, 1.0, 0.5);
    KvDbObject* opening = nullptr;
    ASSERT_EQ(kvdbOpenObject(opening, o, KvDb::kForRead), Korv::eOk);
    adapter->setObject(opening);
    opening->close();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();
    EXPECT_EQ(adapter->object(), nullptr);
    QzQuantitiesData* rec = nullptr;
    EXPECT_EQ(adapter->getQuantities(0, 0, rec, KvDbObjectId()), Korv::eDataMissing);
    EXPECT_EQ(rec, nullptr);
}

TEST_F(FillingTest, VolumeMeasureLeavesTheDrawingAsItWas) {
    const KvDbObjectId w = wall({0.30});
    const KvDbObjectId a = fill(new QelDbOpening, w, 1.0, 1.0, 0.5);
    const KvDbObjectId b = fill(new QelDbWindow, w, 1.5, 1.0, 3.0);
    const std::wstring before = kvdump::dumpDatabase(db.get());
    for (int fail : {0, 1, 2}) {
        SCOPED_TRACE(fail);
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, a, KvDb::kForRead), Korv::eOk);
        double total = -1.0;
        QzArray<double> volumes;
        qelarch::testing::failNthBodyQuery(fail);
        EXPECT_EQ(adapter->getVMRVolume(o, total, volumes), Korv::eOk);
        qelarch::testing::failNthBodyQuery(0);
        o->close();
        if (fail == 0) {
            EXPECT_NEAR(total, 0.30, 1e-6) << "only this opening's hole, not the window's";
        } else {
            EXPECT_EQ(volumes.GetSize(), 0) << "a failed body query gives no list";
        }
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
    }
    KvDbObject* other = nullptr;
    ASSERT_EQ(kvdbOpenObject(other, b, KvDb::kForRead), Korv::eOk) << "the window is not erased";
    other->close();

    // The body in the wall leaves the anchor's end-cap override as it was.
    QelDbOpening* op = nullptr;
    ASSERT_EQ(kvdbOpenObject(op, a, KvDb::kForRead), Korv::eOk);
    QelDbAnchorOpeningToWall* anchor = nullptr;
    ASSERT_EQ(kvdbOpenObject(anchor, op->anchorId(), KvDb::kForWrite), Korv::eOk);
    anchor->setEndcapOverride(w);
    anchor->close();
    const std::wstring withOverride = kvdump::dumpDatabase(db.get());
    adapter->setObject(op);
    Volumod::Body body;
    EXPECT_EQ(adapter->getBody(body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 1.0 * 1.0 * 4 * 0.30, 1e-9) << "four wall thicknesses deep";
    adapter->setObject(nullptr);
    op->close();
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), withOverride);

    // A filling without an anchor: no wall, total 0, empty list, status 0.
    const KvDbObjectId loose = fill(new QelDbOpening, KvDbObjectId(), 1.0, 1.0);
    KvDbObject* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, loose, KvDb::kForRead), Korv::eOk);
    double total = -1.0;
    QzArray<double> volumes;
    EXPECT_EQ(adapter->getVMRVolume(o, total, volumes), Korv::eOk);
    EXPECT_EQ(total, 0.0);
    EXPECT_EQ(volumes.GetSize(), 0);
    double depth = -1.0;
    EXPECT_EQ(adapter->getWallDepth(QelDbOpeningBase::cast(o), depth), Korv::eDataMissing);
    EXPECT_EQ(depth, 0.0);
    o->close();
}

TEST_F(FillingTest, DoorFrameTypeFromThePlanDisplayProperties) {
    const KvDbObjectId ds =
        style<QelDbDoorStyle>(L"Tuer", [](QelDbDoorStyle& s) { ASSERT_EQ(s.setDescription(L"Innentuer"), Korv::eOk); });
    const KvDbObjectId door = fill(new QelDbDoor, wall({0.24}), 1.0, 2.0);
    setStyle<QelDbDoor>(door, ds);
    const unsigned long long word = 0x20000 | 0x8 | 0x8000 | 0x10000;

    // A drawing without the Plan 50 representation: no frame type, the rest is measured.
    ASSERT_TRUE(QelDispRepManager::getDispRep(db.get(), QelDbDispRepDoorPlan50::desc()).isNull());
    auto rec = record(door, word);
    auto* d = dynamic_cast<QzQntDoorData*>(rec.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->frameType, 0);
    EXPECT_EQ(d->description, L"Innentuer") << "the branch goes on after the frame type";
    EXPECT_EQ(d->hardware, 0);
    EXPECT_FALSE(qzadapters::lastDiagnostic().empty());

    // The representation's defaults, then the door's own override with setting 1 (type 2).
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    const KvDbObjectId rep = QelDispRepManager::getDispRep(db.get(), QelDbDispRepDoorPlan50::desc());
    ASSERT_FALSE(rep.isNull());
    rec = record(door, word);
    EXPECT_EQ(dynamic_cast<QzQntDoorData*>(rec.get())->frameType, 0);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, door, KvDb::kForWrite), Korv::eOk);
    QelDbDispPropsDoorPlan50 props;
    ASSERT_EQ(props.setFrameSetting(1), Korv::eOk);
    EXPECT_EQ(props.setFrameSetting(3), Korv::eBadInput);
    ASSERT_EQ(qeldisplay::setOverride(e, rep, props), Korv::eOk);
    KvDbObjectId own;
    ASSERT_TRUE(adapter->getPlan50DispProps(e, db.get(), own));
    e->close();
    KvDbObjectId found;
    ASSERT_TRUE(adapter->getPlan50DispProps(nullptr, db.get(), found));
    EXPECT_NE(found, own) << "without an object: the defaults";
    rec = record(door, word);
    EXPECT_EQ(dynamic_cast<QzQntDoorData*>(rec.get())->frameType, 2);
}

// Opens the reveal cross-section work to the tests.
struct FillingRevealProbe : ZevaIfReveals {
    using ZevaIfReveals::getCutBodyModelingProfiles;
    using ZevaIfReveals::getEndcapProfiles;
    using ZevaIfReveals::getSweepPath;
    using ZevaIfReveals::setEndcapMode;
    using ZevaIfReveals::setEndcapOffset;
};

// A new adapter starts without state (the shared one keeps what earlier callers left it);
// the reveal and filling adapters keep their owners and objects apart.
TEST(RevealAdapter, StartsWithoutStateAndKeepsItsOwnerAndObject) {
    ASSERT_EQ(ZevaIfReveals::instance(), ZevaIfReveals::instance());
    FillingRevealProbe reveals;
    EXPECT_EQ(reveals.endcapProfile1(), nullptr);
    EXPECT_EQ(reveals.endcapProfile2(), nullptr);
    EXPECT_EQ(reveals.shapeObject(), nullptr);
    EXPECT_EQ(reveals.shape(), 0);
    EXPECT_TRUE(reveals.profileId().isNull());
    EXPECT_EQ(reveals.offset(), 0.0);
    EXPECT_EQ(reveals.endcapOffset(), 0.0);
    EXPECT_EQ(reveals.endcapMode(), 2);
    EXPECT_TRUE(reveals.ownerId().isNull());
    EXPECT_EQ(reveals.object(), nullptr);
    QelDbOpening opening;
    ZevaIfFilling* filling = ZevaIfFilling::instance();
    const KvDbObjectId fillingOwner = filling->ownerId();
    reveals.setObject(&opening);
    EXPECT_EQ(reveals.object(), &opening);
    EXPECT_EQ(filling->ownerId(), fillingOwner) << "each adapter keeps its own members";
}

QelGeProfile rectangleProfile(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(x0, y0));
    pts.append(KvGePoint2d(x1, y0));
    pts.append(KvGePoint2d(x1, y1));
    pts.append(KvGePoint2d(x0, y1));
    QelGeProfile p;
    EXPECT_EQ(p.appendRing(new QelGeRing(pts)), Korv::eOk);
    return p;
}

TEST(RevealAdapter, SweepPathsOverARectangle) {
    FillingRevealProbe probe;
    const QelGeProfile outline = rectangleProfile(0, 0, 1.2, 1.5);
    KvArray<KvGePoint3d> path;
    QzArray<Volumod::PolygonVertexData*> data;
    int count = 0;
    probe.setEndcapMode(1);
    ASSERT_TRUE(probe.getSweepPath(outline, path, data, count));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(data.GetSize(), 4);
    const KvGePoint3d open[] = {{1.2, 0, 0}, {1.2, 1.5, 0}, {0, 1.5, 0}, {0, 0, 0}};
    ASSERT_EQ(path.length(), 4) << "up one side, across the top, down the other; not the sill";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(path[i].isEqualTo(open[i])) << i;
    probe.setEndcapMode(2);
    ASSERT_TRUE(probe.getSweepPath(outline, path, data, count));
    ASSERT_EQ(path.length(), 5);
    EXPECT_TRUE(path[0].isEqualTo(KvGePoint3d(0.6, 0, 0))) << "closed, from the middle of the first side";
    probe.setEndcapMode(3);
    EXPECT_FALSE(probe.getSweepPath(outline, path, data, count));
    EXPECT_EQ(path.length(), 0);
    EXPECT_EQ(data.GetSize(), 0);
}

TEST(RevealAdapter, EndcapOffsetCutsTheStripRightOfTheJambMirrored) {
    FillingRevealProbe probe;
    KvArray<double> thicknesses, offsets;
    std::unique_ptr<QelGeProfile> cut, add;
    QelGeProfile profile = rectangleProfile(-0.10, 0.0, 0.0, 0.30);
    probe.setEndcapOffset(-0.03);
    ASSERT_TRUE(probe.getCutBodyModelingProfiles(profile, 0.30, thicknesses, offsets, cut, add));
    ASSERT_NE(cut, nullptr);
    EXPECT_NEAR(std::fabs(cut->area()), 0.03 * 0.30, 1e-9);
    KvGePoint2d lo, hi;
    cut->getExtents(lo, hi);
    EXPECT_NEAR(lo.x, -0.03, 1e-9) << "mirrored about the Y axis";
    EXPECT_NEAR(hi.x, 0.0, 1e-9);
    EXPECT_TRUE(add == nullptr || add->isEmpty()) << "the profile fills the strip left of x = 0";

    // An offset between -1e-5 and 0 moves nothing and cuts nothing; an empty profile fails.
    profile = rectangleProfile(-0.10, 0.0, 0.0, 0.30);
    probe.setEndcapOffset(-5e-6);
    EXPECT_TRUE(probe.getCutBodyModelingProfiles(profile, 0.30, thicknesses, offsets, cut, add));
    EXPECT_EQ(cut, nullptr);
    QelGeProfile empty;
    EXPECT_FALSE(probe.getCutBodyModelingProfiles(empty, 0.30, thicknesses, offsets, cut, add));
    probe.setEndcapOffset(0.0);
}

TEST_F(FillingTest, EndcapProfilesOfTheCappedComponents) {
    const KvDbObjectId id = fill(new QelDbOpening, wall({0.1, 0.1, 0.1}), 1.0, 1.0);
    FillingRevealProbe probe;
    KvArray<double> thicknesses, offsets;
    for (int i = 0; i < 3; ++i) {
        thicknesses.append(0.1);
        offsets.append(0.1 * i);
    }
    QelGeProfile first, second;
    QelDbOpening* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(probe.getEndcapProfiles(o, 0.3, thicknesses, offsets, first, second)) << "no end-cap style";
    EXPECT_TRUE(first.isEmpty());
    EXPECT_TRUE(second.isEmpty());
    const KvDbObjectId anchorId = o->anchorId();
    o->close();

    KvDbObjectId capId;
    ASSERT_EQ(QelDbEndcapStyle::create(db.get(), L"Anschlag", capId), Korv::eOk);
    QelDbEndcapStyle* cap = nullptr;
    ASSERT_EQ(kvdbOpenObject(cap, capId, KvDb::kForWrite), Korv::eOk);
    QelGePolyline2d chain;
    ASSERT_EQ(chain.appendSegment(new QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(-0.05, 0))), Korv::eOk);
    ASSERT_EQ(chain.appendSegment(new QelGeSegment2d(KvGePoint2d(-0.05, 0), KvGePoint2d(-0.05, 0.1))), Korv::eOk);
    ASSERT_EQ(cap->setComponentProfile(0, chain, -0.02), Korv::eOk);
    ASSERT_EQ(cap->setComponentProfile(2, chain, -0.02), Korv::eOk);
    cap->close();
    QelDbAnchorOpeningToWall* anchor = nullptr;
    ASSERT_EQ(kvdbOpenObject(anchor, anchorId, KvDb::kForWrite), Korv::eOk);
    anchor->setStartEndcapStyle(capId);
    anchor->setEndEndcapStyle(capId);
    anchor->close();
    ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(probe.getEndcapProfiles(o, 0.3, thicknesses, offsets, first, second));
    o->close();
    ASSERT_EQ(first.numRings(), 2) << "components 0 and 2 of three";
    EXPECT_EQ(second.numRings(), 2) << "the same style at both ends";
    KvGePoint2d lo, hi;
    first.getExtents(lo, hi);
    EXPECT_NEAR(hi.y, 0.3, 1e-9) << "the third component's ring sits at its offset";
    EXPECT_EQ(probe.endcapMode(), 1);
    EXPECT_NEAR(probe.endcapOffset(), -0.02, 1e-12);
}

TEST_F(FillingTest, AWindowSeenThroughAReferenceTakesItsStyleFromTheReferencedDrawing) {
    KvDbHandle windowHandle;
    {
        KvDbDatabase part(true, true);
        KvDbObjectId styleId;
        ASSERT_EQ(QelDbStyle::create(&part, QelDbWindowStyle::desc(), L"Sprossenfenster", styleId), Korv::eOk);
        auto* w = new QelDbWindow;
        ASSERT_EQ(w->setSize(1.0, 1.2), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(ms->appendKvDbEntity(id, w), Korv::eOk);
        ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
        w->close();
        ms->close();
        windowHandle = id.handle();
        ASSERT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("part.dwg").c_str(), L"PART", block), Korv::eOk);
    const KvDbObjectId reference = add(new KvDbBlockReference({0, 0, 0}, block));
    KvDbBlockTableRecord* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, block, KvDb::kForRead), Korv::eOk);
    KvDbDatabase* xdb = def->xrefDatabase();
    def->close();
    ASSERT_NE(xdb, nullptr);
    KvDbObjectId windowId;
    ASSERT_EQ(xdb->getKvDbObjectId(windowId, false, windowHandle), Korv::eOk);
    // Through the reference, and with an id that is no reference (the window's own drawing).
    for (const KvDbObjectId& through : {reference, windowId}) {
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, windowId, KvDb::kForRead), Korv::eOk);
        adapter->setObject(o);
        QzQuantitiesData* raw = nullptr;
        EXPECT_EQ(adapter->getQuantities(0x80 | 0x100, 0, raw, through), Korv::eOk);
        adapter->setObject(nullptr);
        o->close();
        std::unique_ptr<QzQuantitiesData> rec(raw);
        auto* window = dynamic_cast<QzQntWindowData*>(rec.get());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(window->styleName)), L"Sprossenfenster");
        EXPECT_NEAR(window->width, 1.0, 1e-9);
        EXPECT_NEAR(window->height, 1.2, 1e-9);
    }
}

TEST_F(FillingTest, DuringATakeOffTheVolumeComesFromTheCachedWallAndTheFillingsOwnHole) {
    const KvDbObjectId w = wall({0.10, 0.20});
    const KvDbObjectId a = fill(new QelDbOpening, w, 1.0, 1.0, 0.5);
    const KvDbObjectId b = fill(new QelDbWindow, w, 1.5, 1.0, 3.0);
    QzDbCacheManager& cache = QzDbCacheManager::instance();
    cache.setActive(true, true);
    ZevaIfWall::instance()->setBodyCacheActive(true, true);
    long long queries = 0;
    for (int round = 0; round < 2; ++round) {
        if (round == 1) queries = qelarch::testing::bodyQueryCount();
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, a, KvDb::kForRead), Korv::eOk);
        double total = -1.0;
        QzArray<double> volumes;
        EXPECT_EQ(adapter->getVMRVolume(o, total, volumes), Korv::eOk);
        o->close();
        EXPECT_NEAR(total, 0.30, 1e-6) << "only this opening's hole, round " << round;
        adaptertest::expectList(volumes, {0.10, 0.20});
    }
    EXPECT_EQ(qelarch::testing::bodyQueryCount(), queries) << "measured again, the wall comes from the body cache";
    // Nothing was copied into the temporary wall, the real wall keeps both fillings and
    // the window was never erased.
    KvDbObjectId tmpWall;
    ASSERT_EQ(cache.getTmpObjectFor(w, tmpWall), Korv::eOk);
    QelDbWall* copyWall = nullptr;
    ASSERT_EQ(kvdbOpenObject(copyWall, tmpWall, KvDb::kForRead), Korv::eOk);
    for (const KvDbObjectId& id : copyWall->openings()) {
        QelDbOpeningBase* listed = nullptr;
        if (kvdbOpenObject(listed, id, KvDb::kForRead) != Korv::eOk) continue;
        EXPECT_NE(listed->wallId(), tmpWall) << "no filling stays anchored in the temporary wall";
        listed->close();
    }
    copyWall->close();
    QelDbWall* real = nullptr;
    ASSERT_EQ(kvdbOpenObject(real, w, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(real->openings().size(), 2u);
    real->close();
    KvDbObject* window = nullptr;
    ASSERT_EQ(kvdbOpenObject(window, b, KvDb::kForRead), Korv::eOk);
    window->close();
    ZevaIfWall::instance()->setBodyCacheActive(false, true);
    cache.setActive(false, true);
}

struct FacePairProbe : ZevaIfFilling {
    using ZevaIfFilling::getIntersectionFaces;
    using ZevaIfFilling::sideAreasByFaces;
};

TEST_F(FillingTest, FacePairsOfTwoBodiesAndTheSideAreasOfAHoleInACurvedWall) {
    // Two boxes touching on the plane x = 2 (faces of opposite orientation), the second
    // reaching 1.0 of the first's 3.0 in Y and 0.5 of its 2.0 in Z: one pair, overlap 0.5.
    Volumod::Body a = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 3, 2));
    Volumod::Body b = Volumod::Body::box(Volumod::Point3d(2, 2, 1.5), Volumod::Vector3d(1, 4, 4));
    FacePairProbe probe;
    QzArray<Volumod::Face*> fa, fb;
    QzArray<QelGeProfile*> overlaps;
    ASSERT_EQ(probe.getIntersectionFaces(&a, &b, fa, fb, overlaps), Korv::eOk);
    ASSERT_EQ(overlaps.GetSize(), 1);
    EXPECT_NEAR(overlaps[0]->area(), 0.5, 1e-9);
    EXPECT_NEAR(fa[0]->plane().normal().x, 1.0, 1e-12);
    EXPECT_NEAR(fb[0]->plane().normal().x, -1.0, 1e-12);
    delete overlaps[0];
    // Apart by 0.1 they share no plane; a null body is refused.
    b.transform(Volumod::Transf3d(KvGeMatrix3d::translation(KvGeVector3d(0.1, 0, 0))));
    ASSERT_EQ(probe.getIntersectionFaces(&a, &b, fa, fb, overlaps), Korv::eOk);
    EXPECT_EQ(overlaps.GetSize(), 0);
    EXPECT_EQ(probe.getIntersectionFaces(&a, nullptr, fa, fb, overlaps), Korv::eBadInput);

    // A hole 0.60 wide and 1.20 high straight through a quarter-circle wall (centre radius
    // 4.15, 0.30 thick, 18 facets of 5 degrees, the curved walls' 71 per turn) at 45 degrees,
    // where two facets meet. Each side is taken on its arc, as the wall's own sides are, with or
    // without a wall style: the jambs are the planes 0.30 either side of the radial line at 45
    // degrees, meeting the face's circle of radius R asin(0.30 / R) off that line, so the side
    // is 1.20 x 2 R asin(0.30 / R): outer (convex, left) R = 4.30: 1.20 x 8.60 x asin(0.30 / 4.30)
    // = 0.720585; inner R = 4.00: 1.20 x 8.00 x asin(0.075) = 0.720677. (The two flat facets would
    // give 0.72 / cos(pi/72) = 0.720686 on both sides, the arc of neither.)
    const double outer = 1.20 * 8.60 * std::asin(0.30 / 4.30), inner = 1.20 * 8.00 * std::asin(0.075);
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Mauerwerk 30", styleId), Korv::eOk);
    for (const bool styled : {false, true}) {
        SCOPED_TRACE(styled ? "wall style without components" : "no wall style");
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(4.15, 0, 0), KvGePoint3d(0, 4.15, 0), 0.30, 2.75, std::tan(M_PI / 8.0)),
                  Korv::eOk);
        const KvDbObjectId curved = add(w);
        if (styled) {
            QelDbWall* edit = nullptr;
            QelDbWallStyle* style = nullptr;
            ASSERT_EQ(kvdbOpenObject(edit, curved, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(edit->applyStyle(style), Korv::eOk);
            style->close();
            edit->close();
        }
        Volumod::Body hole = Volumod::Body::box(Volumod::Point3d(-0.5, -0.3, 0.9), Volumod::Vector3d(1.0, 0.6, 1.2));
        const double c = std::cos(M_PI / 4.0) * 4.15;
        KvGeMatrix3d place = KvGeMatrix3d::translation(KvGeVector3d(c, c, 0)) *
                             KvGeMatrix3d::rotation(M_PI / 4.0, KvGeVector3d(0, 0, 1), KvGePoint3d());
        QelDbWall* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, curved, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(open->styleId().isNull(), !styled);
        ASSERT_EQ(open->components().size(), 1u);
        {
            // The one ply spans the wall and is faceted as its body: the same corners, the same
            // volume (18 x 0.5 x (4.30^2 - 4.00^2) sin(5 deg) x 2.75).
            Volumod::Body own;
            ASSERT_EQ(open->bodyLocal(own), Korv::eOk);
            KvArray<void*> plies;
            ASSERT_EQ(open->getComponentBodies(plies, false, false, false, false, false, true, false), Korv::eOk);
            ASSERT_EQ(plies.length(), 1);
            std::unique_ptr<Volumod::Body> ply(static_cast<Volumod::Body*>(plies[0]));
            ASSERT_NE(ply, nullptr);
            const double volume = 9.0 * (4.30 * 4.30 - 4.00 * 4.00) * std::sin(M_PI / 36.0) * 2.75;
            EXPECT_NEAR(own.volume(), volume, 1e-9);
            EXPECT_NEAR(ply->volume(), volume, 1e-9);
            EXPECT_DOUBLE_EQ(ply->interval().lower().x, own.interval().lower().x);
            EXPECT_DOUBLE_EQ(ply->interval().upper().y, own.interval().upper().y);
        }
        hole.transform(Volumod::Transf3d(open->getEcs().inverse() * place));
        QzArray<double> left, right;
        EXPECT_EQ(probe.sideAreasByFaces(open, hole, left, right), Korv::eOk);
        open->close();
        ASSERT_EQ(left.GetSize(), 1);
        ASSERT_EQ(right.GetSize(), 1);
        EXPECT_NEAR(left[0], outer, 1e-6);
        EXPECT_NEAR(right[0], inner, 1e-6);
    }
}

// Openings of each outline in quarter-round walls of two plies off the origin: each face of
// each ply loses the opening's outline unrolled on that face's circle. By hand: the hole is a
// prism across the wall square to the chord of the opening's arc on the centre line (radius r,
// the opening W wide from 1.00 along it), its elevation x from the opening's left edge on that
// chord. The chord's midpoint, x = f = r sin(W / 2r), is the foot of the wall's axis; a point
// x across meets the circle of radius R at the arc length R asin((x - f) / R), so an outline
// h(x) high over x (its sill at 0) takes A(R) = int_0^W h(x) R / sqrt(R^2 - (x - f)^2) dx off
// the face of radius R (Simpson's rule below, in x = W/2 (1 - cos t) so that the arcs' ends are
// smooth). The outlines, W x H:
//   half round 1.20 x 1.50 (rise 0.60): h = 0.90 + sqrt(0.36 - (x - 0.60)^2)
//   segment arch 1.20 x 1.50 (rise 0.25): the arc through (0, 1.25), (0.60, 1.50), (1.20, 1.25),
//     radius (0.36 + 0.0625) / 0.50 = 0.845, centre 0.655 up: h = 0.655 + sqrt(0.845^2 - (x - 0.60)^2)
//   oval 1.20 x 1.50: the ellipse itself, h = 1.50 sqrt(1 - (x - 0.60)^2 / 0.36) (the modeler's
//     hole is a 64-gon, 0.16 % short: r 2 on the Mauer's inner face R 1.82 1.433772, the 64-gon 1.431437)
//   custom 1.00 x 1.50: a rectangle whose upper right corner is a quarter round of radius 0.50
//     about (0.50, 1.00): h = 1.50 left of 0.50, 1.00 + sqrt(0.25 - (x - 0.50)^2) right of it
// The style lays Mauer 0.24 then Daemm 0.12 from the wall's left; counter-clockwise the left is
// the inside: Mauer spans r - 0.18 .. r + 0.06, Daemm r + 0.06 .. r + 0.18. E.g. the half round
// at r 5.70 on the Mauer's inner face R 5.52, f = 5.70 sin(0.6 / 5.70) = 0.598894:
// A = 1.648464, where the modeler's hole (its arch as chords) gave 1.645110. The adapter's first
// side of a curved ply is its convex one. The ply's volume loses int_R1^R2 A(R) dR over its
// radii: the half round at r 5.70 takes 0.395601 of the Mauer (0.394729 on its arch's chords);
// the custom outline's hole is the outline too (the wall used to cut its 1.00 x 1.50 box).
// Splayed by 0.10 (from the inner face through the wall at r 2, from the outer one 0.12 deep at r 5.70), each
// face still loses A(R): the splay widens the hole towards its face, but that is the reveals', and a face deducts
// the opening's outline (its volumes are another table's).
TEST_F(FillingTest, OpeningsOfEveryOutlineInACurvedWallTakeTheirOutlineOffEachFaceOnItsArc) {
    struct Shape {
        int code;
        double width, height, rise;
        std::function<double(double)> h;
        KvDbObjectId outline; // an outline of one's own
        bool prism = false;   // one the host cuts as a plain prism, splayed or not (it is not convex)
    };
    const KvDbObjectId outlineId = adaptertest::roundCornerOutline(db.get(), L"Eckbogen", 1.5);
    const KvDbObjectId hollowId = adaptertest::ownOutline(
        db.get(), L"Hohlbogen", {KvGePoint2d(0, 0), KvGePoint2d(1.0, 0), KvGePoint2d(1.0, 1.5), KvGePoint2d(0, 1.5)},
        {0.0, 0.0, -0.5, 0.0});
    const std::vector<Shape> shapes{
        {QelOpenShape::kArchedTop, 1.2, 1.5, 0.6,
         [](double x) { return 0.9 + std::sqrt(std::max(0.0, 0.36 - (x - 0.6) * (x - 0.6))); }},
        {QelOpenShape::kArchedTop, 1.2, 1.5, 0.25,
         [](double x) { return 0.655 + std::sqrt(std::max(0.0, 0.845 * 0.845 - (x - 0.6) * (x - 0.6))); }},
        {QelOpenShape::kOval, 1.2, 1.5, 0.0,
         [](double x) { return 1.5 * std::sqrt(std::max(0.0, 1.0 - (x - 0.6) * (x - 0.6) / 0.36)); }},
        {QelOpenShape::kCustom, 1.0, 1.5, 0.0,
         [](double x) { return x <= 0.5 ? 1.5 : 1.0 + std::sqrt(std::max(0.0, 0.25 - (x - 0.5) * (x - 0.5))); },
         outlineId},
        {QelOpenShape::kCustom, 1.0, 1.5, 0.0,
         [](double x) { return 1.875 - std::sqrt(std::max(0.0, 0.390625 - (x - 0.5) * (x - 0.5))); }, hollowId, true},
    };
    int n = 0;
    for (const auto& [r, splayed] :
         std::vector<std::pair<double, bool>>{{2.0, false}, {5.7, false}, {20.0, false}, {2.0, true}, {5.7, true}}) {
        for (const Shape& s : shapes) {
            SCOPED_TRACE(testing::Message() << "r " << r << ", shape " << s.code << (splayed ? ", splayed" : ""));
            const KvGePoint3d c(12.5 + 60.0 * n, -7.25 - 45.0 * n, 0.0);
            ++n;
            // The quarter round from the angle 0: from c + (r, 0) to c + (0, r).
            const KvDbObjectId wallId = quarterRound(*this, c, r, 0.0);
            auto* o = new QelDbOpening;
            ASSERT_EQ(o->setOwnShapeType(s.code), Korv::eOk);
            ASSERT_EQ(o->setRise(s.rise), Korv::eOk);
            if (s.code == QelOpenShape::kCustom) o->setOwnProfileId(s.outline);
            if (splayed) {
                ASSERT_EQ(o->setSplay(0.10, r < 3.0, r < 3.0 ? 0.0 : 0.12), Korv::eOk);
            }
            const KvDbObjectId opening = fill(o, wallId, s.width, s.height, 1.0);
            const double f = r * std::sin(s.width / (2 * r));
            auto hand = [&](double R) {
                const int steps = 4000;
                double sum = 0.0;
                for (int i = 0; i <= steps; ++i) {
                    const double t = M_PI * i / steps, x = s.width / 2 * (1 - std::cos(t));
                    const double dx = s.width / 2 * std::sin(t);
                    const double weight = i == 0 || i == steps ? 1.0 : (i % 2 != 0 ? 4.0 : 2.0);
                    sum += weight * s.h(x) * R / std::sqrt(R * R - (x - f) * (x - f)) * dx;
                }
                return sum * M_PI / steps / 3.0;
            };
            KvDbObject* open = nullptr;
            ASSERT_EQ(kvdbOpenObject(open, opening, KvDb::kForRead), Korv::eOk);
            adapter->setObject(open);
            QzArray<double> left, right, volumes;
            double total = 0.0;
            EXPECT_EQ(adapter->getArea(left, right), Korv::eOk);
            EXPECT_EQ(adapter->getVMRVolume(open, total, volumes), Korv::eOk);
            adapter->setObject(nullptr);
            open->close();
            // Each ply loses the integral of A over its radii (Simpson's rule, 20 steps).
            auto volume = [&](double r1, double r2) {
                double sum = 0.0;
                for (int i = 0; i <= 20; ++i)
                    sum += (i == 0 || i == 20 ? 1.0 : (i % 2 != 0 ? 4.0 : 2.0)) * hand(r1 + (r2 - r1) * i / 20);
                return sum * (r2 - r1) / 60.0;
            };
            ASSERT_EQ(volumes.GetSize(), 2);
            // The wall's hole of a custom outline is that outline, as the shapes' are. A splayed outline loses
            // its outline widened by the splay, taken circle by circle: e.g. the half round at r 2, Mauer 0.455139,
            // Daemm 0.205494 (the modeler's chords 0.454174, 0.205030); the oval at r 5.7, 0.340015, 0.189828
            // (0.339470, 0.189571); the custom outline (its columns h(x - c) right of the middle, 1.50 high
            // left of it, widened to the left) at r 2, 0.405151, 0.181227 (0.404822, 0.181068), at r 5.7
            // 0.347584, 0.191058 (0.347282, 0.190914). An outline that is not convex (a box 1.00 x 1.50 whose head
            // is an arc hanging 0.25 into it: radius (0.25 + 0.0625) / 0.50 = 0.625 about (0.50, 1.875), h = 1.875 -
            // sqrt(0.390625 - (x - 0.50)^2)) is cut as a plain prism, splay or none, and loses that prism on its arcs.
            if (!splayed || s.prism) {
                EXPECT_NEAR(volumes[0], volume(r - 0.18, r + 0.06), 1e-6);
                EXPECT_NEAR(volumes[1], volume(r + 0.06, r + 0.18), 1e-6);
                EXPECT_NEAR(total, volume(r - 0.18, r + 0.18), 1e-6);
            } else {
                auto column = [&](double u) { return s.h(s.width / 2 + u); };
                const double depth = r < 3.0 ? 0.36 : 0.12;
                const double mauer = splayedInRingByHand(r, s.width, column, r < 3.0, depth, 0.10, r - 0.18, r + 0.06),
                             daemm = splayedInRingByHand(r, s.width, column, r < 3.0, depth, 0.10, r + 0.06, r + 0.18);
                EXPECT_NEAR(volumes[0], mauer, 1e-6 * mauer);
                EXPECT_NEAR(volumes[1], daemm, 1e-6 * daemm);
                EXPECT_NEAR(total, mauer + daemm, 1e-6 * (mauer + daemm));
            }
            ASSERT_EQ(left.GetSize(), 2);
            ASSERT_EQ(right.GetSize(), 2);
            EXPECT_NEAR(left[0], hand(r + 0.06), 1e-6);
            EXPECT_NEAR(right[0], hand(r - 0.18), 1e-6);
            EXPECT_NEAR(left[1], hand(r + 0.18), 1e-6);
            EXPECT_NEAR(right[1], hand(r + 0.06), 1e-6);
        }
    }
}

} // namespace

namespace {
// A splayed or rebated opening 1.00 x 1.50 at 1.00 along a curved wall of radius r, its
// hole as the host cuts it: across the wall square to the opening's chord (x along the chord
// from the left jamb, y across towards the centre, which stands at (f, yc), f = r sin(W / 2r),
// yc = r cos(W / 2r)); the wall's faces are the circles y = yc - sqrt(R^2 - (x - f)^2). The
// Mauer spans R = r - 0.18 .. r + 0.06, the Daemm r + 0.06 .. r + 0.18; the outline's faces
// stand at y = -0.18 and 0.18.
// - Splay 0.10 from the face y = s 0.18 (s = 1 the inner face, -1 the outer) over the depth d
//   (0.36 through the wall): the jambs stand out by c(y) = 0.10 max(0, s (y - y0)) / d,
//   y0 = s (0.18 - d), beyond that at x = 0 and W. A circle of radius R runs inside from xL
//   (x + c(y(x)) = 0) to xR (x - W - c(y(x)) = 0), each found by bisection: its arc there is
//   R (asin((xR - f) / R) - asin((xL - f) / R)), the same at every height.
// - Rebate 0.05 wide, 0.12 deep from the face y = s 0.18 on the jambs, the sill (3 sides) and
//   the head (4): from y = s 0.06 out past the face's circle the hole stands 0.05 inside those
//   sides. A circle lies in that zone (inner: y >= 0.06) where |x - f| >= q = sqrt(R^2 -
//   (yc - 0.06)^2) (everywhere below yc - 0.06), (outer: y <= -0.06) where |x - f| <= p =
//   sqrt(R^2 - (yc + 0.06)^2) (nowhere below yc + 0.06); over the heights between
//   the narrowed sides (1.40 with four, 1.45 with three) it loses the zone's stretches within
//   0.05 of the jambs, over the rest (0.10, 0.05) the whole zone.
// Each ply loses those arcs, weighted by their heights, integrated over its radii (Simpson,
// 4000 steps). E.g. r 5.70, splay through the wall: Mauer 0.410078, Daemm 0.186357, where the
// faceted measure took 0.410069 and 0.186356; rebate from the inner face at r 2: Mauer
// 0.339092 (faceted 0.333489). Straight walls keep their figures.
TEST_F(FillingTest, SplayedAndRebatedOpeningsInACurvedWallTakeEachPlysPartOnItsCircles) {
    struct Row {
        double r, turn;
        bool rebate, inner;
        double depth;
        int sides;
    };
    std::vector<Row> rows;
    const std::vector<double> radii{2.0, 5.7, 20.0};
    for (size_t i = 0; i < radii.size(); ++i) {
        const double turn = 0.6 + 1.7 * static_cast<double>(i);
        rows.push_back({radii[i], turn, false, true, 0.36, 0});
        rows.push_back({radii[i], turn + 0.9, false, false, 0.12, 0});
        rows.push_back({radii[i], turn + 1.8, true, true, 0.12, 4});
        rows.push_back({radii[i], turn + 2.7, true, false, 0.12, 3});
    }
    const double W = 1.0, H = 1.5;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "r " << row.r << (row.rebate ? " rebate" : " splay")
                                        << (row.inner ? " inner" : " outer"));
        const KvGePoint3d c(12.5 + 60.0 * n, -7.25 - 45.0 * n, 0.0);
        ++n;
        const KvDbObjectId wallId = quarterRound(*this, c, row.r, row.turn);
        auto* o = new QelDbOpening;
        if (row.rebate) ASSERT_EQ(o->setRebate(0.05, row.depth, row.inner, row.sides), Korv::eOk);
        else ASSERT_EQ(o->setSplay(0.10, row.inner, row.depth < 0.36 ? row.depth : 0.0), Korv::eOk);
        const KvDbObjectId opening = fill(o, wallId, W, H, 1.0);
        const double r = row.r, f = r * std::sin(W / (2 * r)), yc = r * std::cos(W / (2 * r));
        const double s = row.inner ? 1.0 : -1.0;
        auto arc = [&](double R, double a, double b) {
            return b > a ? R * (std::asin((b - f) / R) - std::asin((a - f) / R)) : 0.0;
        };
        // The arc of radius R inside the hole, weighted by the heights it holds there.
        auto weighted = [&](double R) {
            if (!row.rebate) {
                const double y0 = s * (0.18 - row.depth);
                auto y = [&](double x) { return yc - std::sqrt(R * R - (x - f) * (x - f)); };
                auto c = [&](double x) { return 0.10 * std::max(0.0, s * (y(x) - y0)) / row.depth; };
                // The first root of the rising g in [lo, hi].
                auto solve = [](auto g, double lo, double hi) {
                    for (int i = 0; i < 200; ++i) {
                        const double m = (lo + hi) / 2;
                        g(m) >= 0 ? hi = m : lo = m;
                    }
                    return (lo + hi) / 2;
                };
                const double xL = solve([&](double x) { return x + c(x); }, -0.5, 0.0);
                const double xR = solve([&](double x) { return x - W - c(x); }, W, W + 0.5);
                return H * arc(R, xL, xR);
            }
            // The zone y >= 0.06 (inner) or y <= -0.06 (outer).
            const double q = row.inner && R > yc - 0.06 ? std::sqrt(R * R - (yc - 0.06) * (yc - 0.06)) : 0.0;
            if (!row.inner && R <= yc + 0.06) return H * arc(R, 0.0, W);
            const double p = row.inner ? R : std::sqrt(R * R - (yc + 0.06) * (yc + 0.06));
            // The zone's stretches within [from, to].
            auto zone = [&](double from, double to) {
                return arc(R, std::max(from, f - p), std::min(to, f - q)) +
                       arc(R, std::max(from, f + q), std::min(to, f + p));
            };
            const double whole = arc(R, 0.0, W), band = H - 0.05 * (row.sides - 2);
            return band * (whole - zone(0.0, 0.05) - zone(0.95, W)) + (H - band) * (whole - zone(0.0, W));
        };
        auto volume = [&](double r1, double r2) {
            const int steps = 4000;
            double sum = 0.0;
            for (int i = 0; i <= steps; ++i)
                sum += (i == 0 || i == steps ? 1.0 : (i % 2 != 0 ? 4.0 : 2.0)) * weighted(r1 + (r2 - r1) * i / steps);
            return sum * (r2 - r1) / steps / 3.0;
        };
        expectTwoPlyVolumes(opening, volume(r - 0.18, r + 0.06), volume(r + 0.06, r + 0.18));
    }
}
// A leaning outline of one's own with an arc, splayed 0.10 over the whole depth, in quarter rounds of r 5.7 and 2.0
// off the origin: the parallelogram (0,0) (0.4,0) (1.0,1.2) (0.6,1.2), its top bulged 0.5 (chord 0.4, radius 0.25,
// sagitta 0.10, its centre at (0.8, 1.05)), and its mirror image x -> 1.0 - x. The hole is the outline's sum with the
// stretch -c(y) .. c(y) along the wall, so at the height z and the depth y it runs from a(z) - c(y) to b(z) + c(y):
// a(z) = 0.5 z, b(z) = 0.4 + 0.5 z up to 1.2, above it 0.8 -+ sqrt(0.0625 - (z - 1.05)^2); c(y) = 0.10 (s y + 0.18)
// / 0.36 grows towards the splayed face (s = 1 inner). In the opening's axes the centre is at (f, yc), f = r sin(W/2r),
// yc = r cos(W/2r); the line at y holds of that run what lies between the ply's radii (exact), and the midpoint rule
// sums it over 0 <= z <= 1.3 and the wall's depth. The modeler cuts the arc as chords: measured on its hole the plies
// came out about 5e-4 low (Mauer 0.161367 for 0.161448 at r 5.7). By hand (Mauer, Daemm): r 5.7 inner 0.161448,
// 0.064996; mirrored outer 0.145262, 0.088084; r 2.0 outer 0.150426, 0.090553; mirrored inner 0.158626, 0.063563.
TEST_F(FillingTest, SplayedLeaningOutlinesOfOnesOwnWithAnArcInACurvedWallTakeTheirTrueOutline) {
    struct Row {
        double r, turn;
        bool mirrored, inner;
    };
    const std::vector<Row> rows{
        {5.7, 0.4, false, true}, {5.7, 2.2, true, false}, {2.0, 0.6, false, false}, {2.0, 5.1, true, true}};
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "r " << row.r << (row.mirrored ? " mirrored" : "")
                                        << (row.inner ? " inner" : " outer"));
        const auto x = [&](double v) { return row.mirrored ? 1.0 - v : v; };
        const KvDbObjectId outlineId = adaptertest::ownOutline(
            db.get(),
            (std::wstring(row.mirrored ? L"Schraeg links " : L"Schraeg rechts ") + std::to_wstring(n)).c_str(),
            {KvGePoint2d(x(0.0), 0), KvGePoint2d(x(0.4), 0), KvGePoint2d(x(1.0), 1.2), KvGePoint2d(x(0.6), 1.2)},
            {0.0, 0.0, row.mirrored ? -0.5 : 0.5, 0.0});
        const KvGePoint3d c(-31.5 + 55.0 * n, 18.25 - 40.0 * n, 0.0);
        ++n;
        const KvDbObjectId wallId = quarterRound(*this, c, row.r, row.turn);
        auto* o = new QelDbOpening;
        ASSERT_EQ(o->setOwnShapeType(QelOpenShape::kCustom), Korv::eOk);
        o->setOwnProfileId(outlineId);
        ASSERT_EQ(o->setSplay(0.10, row.inner, 0.0), Korv::eOk);
        const double W = 1.0, H = 1.3, r = row.r;
        const KvDbObjectId opening = fill(o, wallId, W, H, 1.0);
        const double f = r * std::sin(W / (2 * r)), yc = r * std::cos(W / (2 * r)), s = row.inner ? 1.0 : -1.0;
        auto volume = [&](double r1, double r2) {
            const int nz = 2600, ny = 2400;
            double sum = 0.0;
            for (int i = 0; i < nz; ++i) {
                const double z = H * (i + 0.5) / nz;
                double a = 0.5 * z, b = 0.4 + 0.5 * z;
                if (z > 1.2) {
                    const double h = std::sqrt(std::max(0.0, 0.0625 - (z - 1.05) * (z - 1.05)));
                    a = 0.8 - h, b = 0.8 + h;
                }
                if (row.mirrored) std::tie(a, b) = std::make_pair(1.0 - b, 1.0 - a);
                for (int j = 0; j < ny; ++j) {
                    const double y = -0.25 + 0.5 * (j + 0.5) / ny, cy = 0.10 * std::max(0.0, s * y + 0.18) / 0.36;
                    const double d2 = (y - yc) * (y - yc);
                    // The run [lo, hi] within |x - f| <= sqrt(R^2 - d2) for R = r2, less that for R = r1.
                    auto within = [&](double R) {
                        if (R * R <= d2) return 0.0;
                        const double e = std::sqrt(R * R - d2);
                        return std::max(0.0, std::min(b + cy, f + e) - std::max(a - cy, f - e));
                    };
                    sum += within(r2) - within(r1);
                }
            }
            return sum * (H / nz) * (0.5 / ny);
        };
        // The midpoint rule's own error is a few millionths; the chords' shortfall some five ten-thousandths.
        expectTwoPlyVolumes(opening, volume(r - 0.18, r + 0.06), volume(r + 0.06, r + 0.18), 1e-4);
    }
}
// A window's outline is the one its shape code gives, as is the hole it cuts: a profile definition
// counts only for the custom code. Windows on a sill of 0.90 in the straight wall of two plies
// (Mauer 0.24, Daemm 0.12), near the origin and far out along a slanted wall. Under a gable (code
// 10) the outline is W x (H - rise) with two straight edges up to the peak in the middle:
//   area W (H - rise) + W rise / 2, perimeter W + 2 (H - rise) + 2 sqrt((W / 2)^2 + rise^2),
// nothing faceted, so each ply's section is the area; the record keeps the rise.
// - custom code with the gable outline (0,0) (1.80,0) (1.80,0.86) (0.90,1.76) (0,0.86) on its style,
//   1.80 x 1.76: 1.548 + 0.81 = 2.358, perimeter 1.80 + 1.72 + 2 sqrt(0.81 + 0.81) = 6.065584;
//   a profile shape has no rise: 0;
// - code 10, 1.80 x 1.76, rise 0.90, with that outline left on its style and without: the same
//   2.358 and 6.065584 from the code alone, rise 0.90;
// - code 10, 2.80 x 2.26, rise 1.40: 2.80 x 0.86 + 2.80 x 1.40 / 2 = 2.408 + 1.96 = 4.368,
//   perimeter 2.80 + 1.72 + 2 sqrt(1.96 + 1.96) = 8.479798;
// - code 10, 1.00 x 2.00, rise 2.00 (no sides: the triangle): 1.00 x 2.00 / 2 = 1.00, perimeter
//   1.00 + 2 sqrt(0.25 + 4) = 5.123106;
// - code 5 (the arch), 1.80 x 1.76, rise 0.90: the half circle of radius 0.90 on the sides,
//   1.548 + pi 0.81 / 2 = 2.820345, perimeter 1.80 + 1.72 + pi 0.90 = 6.347434; the hole's arc is
//   faceted at 16 chords over the half turn: 1.548 + 8 x 0.81 sin(pi / 16) = 2.812184.
// Every other code, 1.20 x 1.50 with a rise of 0.30 (recorded only where the code takes one):
// - 0 the rectangle: 1.80, perimeter 5.40;
// - 1 the round window, the ellipse in the box (a = 0.75, b = 0.60, h = (0.15 / 1.35)^2): pi a b
//   = 1.413717, perimeter pi (a + b) sum binomial(1/2, n)^2 h^n = 4.254250; each ply loses the
//   ellipse's prism, as the oval's;
// - 2 the half disc of radius 0.60 on the sill: pi 0.36 / 2 = 0.565487, perimeter 1.20 + 0.60 pi =
//   3.084956; 3 the quarter disc of radius 1.20: pi 1.44 / 4 = 1.130973, perimeter 2.40 + 0.60 pi =
//   4.284956; 14 the circle of radius 0.60: pi 0.36 = 1.130973, perimeter 1.20 pi = 3.769911; the
//   holes' arcs faceted at 32 chords a turn, triangles r^2 sin(pi / 16) / 2 from the centre:
//   0.561860, 1.123720, 1.123720;
// - 6 the trapezoid, 1.50 high at the left and 1.20 at the right: 1.20 (1.50 + 1.20) / 2 = 1.62,
//   perimeter 1.20 + 1.50 + 1.20 + sqrt(1.44 + 0.09) = 5.136932, rise 0.30 (not an arc: the hole
//   takes the area as it is);
// - 8 the isosceles triangle: 0.90, perimeter 1.20 + 2 sqrt(0.36 + 2.25) = 4.431099; 9 the right
//   triangle: 0.90, perimeter 1.20 + 1.50 + sqrt(1.44 + 2.25) = 4.620937;
// - 11 the octagon, corners cut by cx = 1.20 / (2 + sqrt 2) = 0.351472 and cz = 1.50 / (2 + sqrt 2)
//   = 0.439340: 1.80 - 2 cx cz = 1.491169, perimeter 2 (1.20 - 2 cx) + 2 (1.50 - 2 cz) + 4 sqrt(cx^2
//   + cz^2) = 4.487271; 12 the hexagon, corners 0.30 in at sill and head: 1.80 x 3 / 4 = 1.35,
//   perimeter 2 x 0.60 + 4 sqrt(0.09 + 0.5625) = 4.431099.
// The pointed arch (7), two arcs of r = ((W/2)^2 + rise^2) / W springing upright from the jambs at
// s = H - rise and meeting at (W/2, H), each over t with tan t = rise / (r - W/2): area W s + r^2 t
// - (r - W/2) rise, perimeter W + 2 s + 2 r t, the hole's arcs at 32 chords a turn (n = ceil(16 t /
// pi) each, every chord short of its arc by r^2 (t/n - sin(t/n)) / 2):
// - 1.20 x 1.50, rise 0.90: r 0.975, t = atan(12 / 5) = 1.176005: 1.500440, 4.693210, n 6: 1.493296;
// - 1.00 x 2.00, rise sqrt 3 / 2 (equilateral: r 1, t pi / 3): 1.748159, 5.362344, n 6: 1.742851;
// the rise recorded.
// The ply volumes are the section x 0.24 and x 0.12.
TEST_F(FillingTest, AWindowsOutlineAndItsHoleFollowItsShapeCode) {
    const KvDbObjectId gable = adaptertest::ownOutline(
        db.get(), L"Giebelfenster",
        {KvGePoint2d(0, 0), KvGePoint2d(1.8, 0), KvGePoint2d(1.8, 0.86), KvGePoint2d(0.9, 1.76), KvGePoint2d(0, 0.86)},
        {0.0, 0.0, 0.0, 0.0, 0.0});
    struct Row {
        const wchar_t* name;
        int shape;
        bool outline;
        double W, H, rise, area, perimeter, section, recorded;
    };
    const int kPeak = QelOpenShape::kPeakPentagon;
    const Row rows[] = {
        {L"G13", QelOpenShape::kCustom, true, 1.80, 1.76, 0.90, 2.358, 6.065584, 2.358, 0.0},
        {L"G10", kPeak, true, 1.80, 1.76, 0.90, 2.358, 6.065584, 2.358, 0.90},
        {L"B10", kPeak, false, 1.80, 1.76, 0.90, 2.358, 6.065584, 2.358, 0.90},
        {L"W10", kPeak, false, 2.80, 2.26, 1.40, 4.368, 8.479798, 4.368, 1.40},
        {L"T10", kPeak, false, 1.00, 2.00, 2.00, 1.00, 5.123106, 1.00, 2.00},
        {L"A5", QelOpenShape::kArchedTop, false, 1.80, 1.76, 0.90, 2.820345, 6.347434, 2.812184, 0.90},
        {L"R0", QelOpenShape::kRectangular, false, 1.20, 1.50, 0.30, 1.80, 5.40, 1.80, 0.0},
        {L"R1", QelOpenShape::kRound, false, 1.20, 1.50, 0.30, 1.413717, 4.254250, 1.413717, 0.0},
        {L"R2", QelOpenShape::kHalfRound, false, 1.20, 1.50, 0.30, 0.565487, 3.084956, 0.561860, 0.0},
        {L"R3", QelOpenShape::kQuarterRound, false, 1.20, 1.50, 0.30, 1.130973, 4.284956, 1.123720, 0.0},
        {L"R6", QelOpenShape::kTrapezoid, false, 1.20, 1.50, 0.30, 1.62, 5.136932, 1.62, 0.30},
        {L"R8", QelOpenShape::kIsoscelesTriangle, false, 1.20, 1.50, 0.30, 0.90, 4.431099, 0.90, 0.0},
        {L"R9", QelOpenShape::kRightTriangle, false, 1.20, 1.50, 0.30, 0.90, 4.620937, 0.90, 0.0},
        {L"R11", QelOpenShape::kOctagon, false, 1.20, 1.50, 0.30, 1.491169, 4.487271, 1.491169, 0.0},
        {L"R12", QelOpenShape::kHexagon, false, 1.20, 1.50, 0.30, 1.35, 4.431099, 1.35, 0.0},
        {L"R14", QelOpenShape::kCircle, false, 1.20, 1.50, 0.30, 1.130973, 3.769911, 1.123720, 0.0},
        {L"P7", QelOpenShape::kPointedArch, false, 1.20, 1.50, 0.90, 1.500440, 4.693210, 1.493296, 0.90},
        {L"E7", QelOpenShape::kPointedArch, false, 1.00, 2.00, std::sqrt(3.0) / 2.0, 1.748159, 5.362344, 1.742851,
         std::sqrt(3.0) / 2.0}};
    const std::pair<KvGePoint3d, KvGePoint3d> walls[] = {{{0, 0, 0}, {6, 0, 0}},
                                                         {{3500000, 5800000, 0}, {3500004.242641, 5800004.242641, 0}}};
    for (const auto& [start, end] : walls) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message()
                         << "shape " << row.shape << (row.outline ? " with" : " without") << " an outline, " << row.W
                         << " x " << row.H << " rise " << row.rise << ", from x " << start.x);
            const std::wstring name = std::wstring(row.name) + (start.x > 0 ? L" fern" : L"");
            const KvDbObjectId st = style<QelDbWindowStyle>(name.c_str(), [&](QelDbWindowStyle& s) {
                ASSERT_EQ(s.setShapeType(row.shape), Korv::eOk);
                if (row.outline) s.setProfileId(gable);
            });
            const KvDbObjectId wallId = straightTwoPlies(*this, start, end, 3.50);
            auto* w = new QelDbWindow;
            ASSERT_EQ(w->setRise(row.rise), Korv::eOk);
            const KvDbObjectId id = fill(w, wallId, row.W, row.H, 1.5);
            setStyle<QelDbWindow>(id, st);
            KvDbObject* open = nullptr;
            ASSERT_EQ(kvdbOpenObject(open, id, KvDb::kForRead), Korv::eOk);
            double area = 0.0;
            EXPECT_EQ(adapter->getArea(open, area), Korv::eOk);
            adapter->setObject(open);
            QzArray<double> left, right, volumes;
            EXPECT_EQ(adapter->getArea(left, right, &volumes), Korv::eOk);
            adapter->setObject(nullptr);
            open->close();
            EXPECT_NEAR(area, row.area, 1e-6);
            ASSERT_EQ(left.GetSize(), 2);
            ASSERT_EQ(right.GetSize(), 2);
            ASSERT_EQ(volumes.GetSize(), 2);
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(left[k], row.area, 1e-6) << "ply " << k;
                EXPECT_NEAR(right[k], row.area, 1e-6) << "ply " << k;
            }
            EXPECT_NEAR(volumes[0], row.section * 0.24, 1e-6);
            EXPECT_NEAR(volumes[1], row.section * 0.12, 1e-6);
            // The take-off's record: area, perimeter and rise.
            const auto rec = record(id, 0x1000 | 0x2000 | 0x4000);
            const auto* filing = dynamic_cast<const QzQntFilingData*>(rec.get());
            ASSERT_NE(filing, nullptr);
            EXPECT_NEAR(filing->area, row.area, 1e-6);
            EXPECT_NEAR(filing->circumference, row.perimeter, 1e-6);
            EXPECT_NEAR(filing->rise, row.recorded, 1e-12);
        }
    }
}

// Oval openings on a sill of 0.90 in straight walls of two plies (Mauer 0.24, Daemm 0.12), 3.50 high, along every
// direction and off the origin: the opening's area is the ellipse's pi a b, its perimeter pi (a + b) sum binomial(1/2,
// n)^2 h^n with h = ((a - b) / (a + b))^2, each ply's face deducts the ellipse and the ply loses its prism. By hand:
//   1.75 x 2.00: h = 0.004444, area 2.748894, perimeter 5.897033 (the 64 chords of the shape's
//     outline: 2.744480)
//   0.60 x 2.40: h = 0.36, area 1.130973, perimeter 5.147053 (1.129157)
//   2.00 x 1.20: h = 0.0625, area 1.884956, perimeter 5.105400 (1.881929)
// The ply volumes: area x 0.24 and area x 0.12.
TEST_F(FillingTest, OvalOpeningsInStraightWallsAreMeasuredAsTheirEllipse) {
    struct Row {
        KvGePoint3d start, end;
        double width, height, area, perimeter;
    };
    const std::vector<Row> rows{
        {{12.5, -7.25, 0}, {18.5, -7.25, 0}, 1.75, 2.0, 2.748894, 5.897033},
        {{-3.0, 40.0, 3.0}, {-3.0, 46.0, 3.0}, 0.6, 2.4, 1.130973, 5.147053},
        {{80.0, 20.0, 0}, {74.0, 20.0, 0}, 2.0, 1.2, 1.884956, 5.105400},
        {{30.0, 30.0, 0}, {34.242641, 25.757359, 0}, 1.75, 2.0, 2.748894, 5.897033},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "from (" << row.start.x << ", " << row.start.y << "), " << row.width << " x "
                                        << row.height);
        const KvDbObjectId wallId = straightTwoPlies(*this, row.start, row.end, 3.50);
        auto* o = new QelDbOpening;
        ASSERT_EQ(o->setOwnShapeType(QelOpenShape::kOval), Korv::eOk);
        const KvDbObjectId opening = fill(o, wallId, row.width, row.height, 1.5);
        KvDbObject* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, opening, KvDb::kForRead), Korv::eOk);
        double area = 0.0, perimeter = 0.0, total = 0.0;
        EXPECT_EQ(adapter->getArea(open, area), Korv::eOk);
        EXPECT_EQ(adapter->getPerimeter(open, perimeter), Korv::eOk);
        adapter->setObject(open);
        QzArray<double> left, right, volumes, vmr;
        EXPECT_EQ(adapter->getArea(left, right, &volumes), Korv::eOk);
        EXPECT_EQ(adapter->getVMRVolume(open, total, vmr), Korv::eOk);
        adapter->setObject(nullptr);
        open->close();
        EXPECT_NEAR(area, row.area, 1e-6);
        EXPECT_NEAR(perimeter, row.perimeter, 1e-6);
        ASSERT_EQ(left.GetSize(), 2);
        ASSERT_EQ(right.GetSize(), 2);
        ASSERT_EQ(volumes.GetSize(), 2);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(left[k], row.area, 1e-6) << "ply " << k;
            EXPECT_NEAR(right[k], row.area, 1e-6) << "ply " << k;
        }
        EXPECT_NEAR(volumes[0], row.area * 0.24, 1e-6);
        EXPECT_NEAR(volumes[1], row.area * 0.12, 1e-6);
        ASSERT_EQ(vmr.GetSize(), 2);
        EXPECT_NEAR(vmr[0], row.area * 0.24, 1e-6);
        EXPECT_NEAR(vmr[1], row.area * 0.12, 1e-6);
        EXPECT_NEAR(total, row.area * 0.36, 1e-6);
    }
}

// Splayed arches and ovals on a sill of 0.90 in straight walls of two plies (Mauer y -0.06 .. 0.18, Daemm
// -0.18 .. -0.06 across the wall), 3.50 high, in every direction and off the origin. The splay 0.10 from the face
// y = s 0.18 over the depth d (0.36 through the wall) widens the outline on either side along the wall by
// c(y) = 0.10 max(0, s (y - y0)) / d, y0 = s (0.18 - d). A section of the convex outline (area A, height H) widened
// so is A + 2cH, so a ply from a to b loses A (b - a) + 2H 0.10 / d J, J the integral of max(0, s (y - y0)) over
// [a, b]. Outlines 1.00 x 1.50: half round A = 1 + pi / 8 = 1.392699; segment of rise 0.20 (circle 0.725)
// A = 1.30 + 0.725^2 acos(0.525 / 0.725) - 0.525 x 0.5 = 1.437507; oval 1.20 x 1.50 A = pi 0.6 0.75 = 1.413717.
// E.g. half round, s = 1 through the wall: Mauer J = (0.36^2 - 0.12^2) / 2 = 0.0576, 1.392699 x 0.24 + 3 x 0.277778
// x 0.0576 = 0.382248; Daemm J = 0.0072, 0.167124 + 0.006 = 0.173124. The modeler's hole has the curve as chords
// (half round 0.18 % short in area: Mauer 0.381643, Daemm 0.172822 before).
// Each ply's two faces lose the outline's true area A: the splay widens the hole towards its face, but that is
// the reveals' (lined on their own), and a face deducts the opening's outline, as a splayed rectangle's faces do.
// The modeler's chords took 1.390181 (half round), 1.435099 (segment) and 1.411447 (oval) before.
TEST_F(FillingTest, SplayedArchesAndOvalsInStraightWallsLoseTheirTrueOutlineFromEachPly) {
    struct Row {
        KvGePoint3d start, end;
        int shape;
        double width, rise, area;
        bool inner;
        double depth;
    };
    const std::vector<Row> rows{
        {{12.5, -7.25, 0}, {18.5, -7.25, 0}, QelOpenShape::kArchedTop, 1.0, 0.5, 1.392699, true, 0.36},
        {{-3.0, 40.0, 3.0}, {-3.0, 46.0, 3.0}, QelOpenShape::kArchedTop, 1.0, 0.2, 1.437507, false, 0.36},
        {{80.0, 20.0, 0}, {74.0, 20.0, 0}, QelOpenShape::kOval, 1.2, 0.0, 1.413717, true, 0.12},
        {{30.0, 30.0, 0}, {34.242641, 25.757359, 0}, QelOpenShape::kArchedTop, 1.0, 0.5, 1.392699, false, 0.24},
        {{-20.0, -5.0, 0}, {-20.0, -11.0, 0}, QelOpenShape::kOval, 1.2, 0.0, 1.413717, false, 0.36},
        {{5.0, 60.0, 0}, {10.196152, 63.0, 0}, QelOpenShape::kArchedTop, 1.0, 0.2, 1.437507, true, 0.30},
    };
    const double H = 1.5;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n++ << ", shape " << row.shape);
        const KvDbObjectId wallId = straightTwoPlies(*this, row.start, row.end, 3.50);
        auto* o = new QelDbOpening;
        ASSERT_EQ(o->setOwnShapeType(row.shape), Korv::eOk);
        if (row.rise > 0.0) {
            ASSERT_EQ(o->setRise(row.rise), Korv::eOk);
        }
        ASSERT_EQ(o->setSplay(0.10, row.inner, row.depth < 0.36 ? row.depth : 0.0), Korv::eOk);
        const KvDbObjectId opening = fill(o, wallId, row.width, H, 1.5);
        {
            KvDbObjectPointer<KvDbObject> open(opening, KvDb::kForRead);
            ASSERT_EQ(open.openStatus(), Korv::eOk);
            QzArray<double> left, right;
            adapter->setObject(open.object());
            EXPECT_EQ(adapter->getArea(left, right), Korv::eOk);
            adapter->setObject(nullptr);
            adaptertest::expectList(left, {row.area, row.area});
            adaptertest::expectList(right, {row.area, row.area});
        }
        const double s = row.inner ? 1.0 : -1.0, y0 = s * (0.18 - row.depth);
        auto ramp = [&](double y) { return std::max(0.0, s * (y - y0)) * std::max(0.0, s * (y - y0)) / 2.0; };
        auto lost = [&](double a, double b) {
            return row.area * (b - a) + 2.0 * H * 0.10 / row.depth * s * (ramp(b) - ramp(a));
        };
        const double mauerV = lost(-0.06, 0.18), daemmV = lost(-0.18, -0.06);
        expectTwoPlyVolumes(opening, mauerV, daemmV);
    }
}

// Plain arches and outlines of one's own with arcs in straight walls, in several directions off the origin:
// each face of each ply loses the outline itself and each ply its prism, not the chords the modeler cuts the
// curve with. By hand (F(R, u) as in the table below): the half round 1.20 x 1.50 (radius 0.60 over jambs
// 0.90) 1.20 x 0.90 + pi 0.36 / 2 = 1.645487 (the modeler's chords 1.641860); the segment arch 1.20 x 1.50 of
// rise 0.25 (circle 0.845 about 0.595 below the springing) 1.50 + 2 (F(0.845, 0.60) - 0.595 x 0.60) =
// 1.706781; the outline of one's own 1.00 x 1.50 with its upper right corner a quarter round of 0.50:
// 1.50 - 0.25 + pi / 16 = 1.446350. The Mauer (0.24) loses 0.24 A, the Daemm (0.12) 0.12 A: e.g. the half
// round 0.394917 and 0.197458.
TEST_F(FillingTest, PlainArchesAndOwnOutlinesInStraightWallsLoseTheirTrueOutline) {
    const KvDbObjectId outlineId = adaptertest::roundCornerOutline(db.get(), L"Eckbogen", 1.5);
    struct Row {
        KvGePoint3d start, end;
        int shape;
        double width, rise, area;
        bool window = false;
    };
    const std::vector<Row> rows{
        {{12.5, -7.25, 0}, {18.5, -7.25, 0}, QelOpenShape::kArchedTop, 1.2, 0.6, 1.645487},
        {{-3.0, 40.0, 3.0}, {-3.0, 46.0, 3.0}, QelOpenShape::kArchedTop, 1.2, 0.25, 1.706781},
        {{30.0, 30.0, 0}, {25.757359, 34.242641, 0}, QelOpenShape::kCustom, 1.0, 0.0, 1.446350},
        {{-20.0, -5.0, 0}, {-14.803848, -8.0, 0}, QelOpenShape::kArchedTop, 1.2, 0.6, 1.645487, true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n++ << ", shape " << row.shape);
        const KvDbObjectId wallId = straightTwoPlies(*this, row.start, row.end, 3.50);
        QelDbOpeningBase* o = nullptr;
        if (row.window) {
            const KvDbObjectId st = style<QelDbWindowStyle>(L"Rundfenster", [&](QelDbWindowStyle& w) {
                ASSERT_EQ(w.setFrameWidth(0.05), Korv::eOk);
                ASSERT_EQ(w.setFrameDepth(0.10), Korv::eOk);
                ASSERT_EQ(w.setShapeType(row.shape), Korv::eOk);
            });
            o = new QelDbWindow;
            ASSERT_EQ(o->setStyleId(st), Korv::eOk);
        } else {
            auto* plain = new QelDbOpening;
            ASSERT_EQ(plain->setOwnShapeType(row.shape), Korv::eOk);
            if (row.shape == QelOpenShape::kCustom) plain->setOwnProfileId(outlineId);
            o = plain;
        }
        if (row.rise > 0.0) {
            ASSERT_EQ(o->setRise(row.rise), Korv::eOk);
        }
        const KvDbObjectId opening = fill(o, wallId, row.width, 1.5, 1.5);
        {
            KvDbObjectPointer<KvDbObject> open(opening, KvDb::kForRead);
            ASSERT_EQ(open.openStatus(), Korv::eOk);
            QzArray<double> left, right;
            adapter->setObject(open.object());
            EXPECT_EQ(adapter->getArea(left, right), Korv::eOk);
            adapter->setObject(nullptr);
            adaptertest::expectList(left, {row.area, row.area});
            adaptertest::expectList(right, {row.area, row.area});
        }
        expectTwoPlyVolumes(opening, 0.24 * row.area, 0.12 * row.area);
    }
}

} // namespace

namespace {
// Rebated arches and ovals, and arches and ovals the wall's top cuts, on a sill of 0.90: each ply loses the
// hole on its true outline. A rebate w wide on its sides (2 the jambs, 3 the sill too, 4 the head too) and d
// deep from the face y = s 0.18 (s = 1 for the second face, -1 the first) narrows the outline in front of its
// step (y = s (0.18 - d), towards that face) to the outline moved in by w from each of those sides, the
// moved copies intersected; behind the step the hole is the whole outline. The wall's top at T above the
// sill cuts the outline there. With F(R, u) = (u sqrt(R^2 - u^2) + R^2 asin(u / R)) / 2 (the area under
// the circle of radius R from 0 to u), in outline coordinates (u across from the middle, heights over the
// sill), by hand:
//   half round 1.20 x 1.50 (R 0.60, springing 0.90): whole 1.20 x 0.90 + pi 0.36 / 2 = 1.645487; moved in by
//     0.06 from the jambs the two circles' lens above the springing: 1.08 x 0.90 + 2 (F(R, R) - F(R, 0.06))
//     = 1.465607; from 4 sides the sill rises by 0.06 and the head copy, 0.06 lower, binds where
//     sqrt(R^2 - u^2) - w < sqrt(R^2 - (u + w)^2), i.e. u < u* = (-w + sqrt(2 R^2 - w^2)) / 2 = 0.393202:
//     1.08 x 0.84 + 2 (F(R, u*) - 0.06 u* + F(R, R) - F(R, u* + 0.06)) = 1.374548; cut by the top 0.40
//     above the springing: 1.08 + 2 F(R, 0.40) = 1.521587
//   segment arch 1.20 x 1.50 of rise 0.25 (circle 0.845 about k = 0.595 below the springing at 1.25): whole
//     1.50 + 2 (F(0.845, 0.60) - F(0.845, 0) - k 0.60) = 1.706781; 3 sides of 0.05: 1.10 x 1.20 + 2
//     (F(0.845, 0.60) - F(0.845, 0.05) - k 0.55) = 1.501831; cut 0.15 above the springing (where the circle
//     is c = sqrt(0.845^2 - 0.745^2) = 0.398748 off the middle) and rebated on 2 sides of 0.05: whole
//     1.50 + 2 (0.15 c + F(0.845, 0.60) - F(0.845, c) - k (0.60 - c)) = 1.652952, narrowed 1.512952
//   oval 1.20 x 1.50 (a 0.60, b 0.75): whole pi a b = 1.413717; 2 sides of 0.04: 4 b / a (F(a, a) - F(a, 0.04))
//     = 1.293806; cut 0.35 above its middle: 2 a / b (F(b, 0.35) - F(b, -b)) = 1.111072
// Straight walls of two plies (Mauer y -0.06 .. 0.18, Daemm -0.18 .. -0.06) in several directions off the
// origin: a ply loses whole x (its depth behind the step) + narrowed x (its depth in front). E.g. the half
// round from the second face 0.12 deep: Mauer 1.645487 x 0.12 + 1.465607 x 0.12 = 0.373331 (the modeler's
// chords 0.372615), Daemm 1.645487 x 0.12 = 0.197458 (0.197026). A splayed hole the top cuts (splay 0.10 over
// the depth d from the face): its section is the outline widened along the wall by c(y) on either side, for a
// convex outline A + 2cH with A and H the area and height below the top; e.g. the half round splayed through
// the wall from the second face, cut at 1.30: Mauer 1.521587 x 0.24 + 2 x 1.30 x 0.10 / 0.36 x (0.36^2 -
// 0.12^2) / 2 = 0.406781, Daemm 1.521587 x 0.12 + 2 x 1.30 x 0.10 / 0.36 x 0.12^2 / 2 = 0.187790.
// Curved walls (the quarter round of the table above: x along the opening's chord from its left jamb, y
// across towards the centre at (f, yc); a ply of radii p .. q holds the line across the wall at x from
// yc - sqrt(q^2 - (x - f)^2) to yc - sqrt(p^2 - (x - f)^2)): by the sector rule each column of the outline
// at x loses that line's stretch in front of the step times the narrowed outline's height there plus its
// stretch behind times the whole outline's height, summed over x (Simpson, 200,000 steps). A splayed hole the
// top of a curved wall cuts is taken circle by circle instead (`splayedInRingByHand`, column(u) under T): e.g.
// the half round 1.20 x 2.00 at r 2, splayed 0.10 through the wall from the inner face and cut 1.85 above its
// sill: Mauer 0.597537, Daemm 0.270738 (the modeler's chords 0.597001, 0.270482); the oval 1.20 x 2.00 at r
// 5.7, 0.12 deep from the outer face: 0.437844, 0.242868 (0.437247, 0.242588).
// Rebated on one face and splayed from the other (the step lies behind the splay's start): the narrowed outline
// in front of the step, the whole one up to the splay's start, the widened one beyond. Straight: e.g. the half
// round rebated 0.06 on the jambs 0.12 deep from the second face, splayed 0.10 over 0.18 from the first: Mauer
// 1.645487 x 0.12 + 1.465607 x 0.12 + 2 x 1.50 x 0.10 / 0.18 x 0.06^2 / 2 = 0.376331 (the modeler's chords
// 0.375489), Daemm 1.645487 x 0.12 + 2 x 1.50 x 0.10 / 0.18 x (0.18^2 - 0.06^2) / 2 = 0.221458 (0.221023); the
// oval rebated 0.04 on the jambs 0.12 deep from the first face, splayed 0.10 over 0.12 from the second: Mauer
// 1.413717 x 0.24 + 2 x 1.50 x 0.10 / 0.12 x 0.12^2 / 2 = 0.357292 (0.356747), Daemm 1.293806 x 0.12 = 0.155257
// (0.154997). Curved: the splayed hole by hand less the whole outline's columns in front of the step plus the
// narrowed one's; e.g. that half round at r 2 (the splay from the outer face): Mauer 0.385417, Daemm 0.224152
// (0.384609, 0.223754).
// Outlines of the user's own take the same rule: 1.00 x H, the upper right corner a quarter round of 0.50 about
// (0.50, H - 0.50), so h(x) = H for x <= 0.50 and H - 0.50 + sqrt(0.25 - (x - 0.50)^2) beyond; h never rises to
// the right, so the copies moved in by w from the jambs leave the column h(x + w) over w .. 1 - w. By hand:
//   whole H - 0.25 + pi / 16: 1.946350 (H 2.00), 1.446350 (H 1.50)
//   2 sides of w: int_2w^1 h = whole - 2w H: 1.946350 - 0.24 = 1.706350 (w 0.06, H 2.00), 1.446350 - 0.18 = 1.266350
//   cut at T = H - 0.50 + t (here 2.60 - 0.90 = 1.70, t 0.20): the arc reaches T at u* = sqrt(0.25 - t^2) =
//     0.458258 right of 0.50: 0.50 T + u* T + (0.50 - u*) (H - 0.50) + F(0.5, 0.5) - F(0.5, u*) = 1.697265
//   cut and narrowed from 3 sides of 0.05: the columns h(x + w) - w under T over w .. 1 - w: 1.697265 - 2 x 0.05 x
//     1.70 - 0.05 x 0.90 = 1.482265
// e.g. H 2.00 rebated 0.06 from the second face 0.12 deep: Mauer 1.946350 x 0.12 + 1.706350 x 0.12 = 0.438324,
// Daemm 0.233562; splayed 0.10 through the wall from the second face, cut at 1.70: Mauer 1.697265 x 0.24 + 2 x 1.70
// x 0.10 / 0.36 x (0.36^2 - 0.12^2) / 2 = 0.461744. In curved walls the columns h(x) (narrowed h(x + w), under the
// top 1.85) go into the sector rule and the circle-by-circle model as the arches' do.
TEST_F(FillingTest, RebatedArchesAndOvalsAndThoseTheWallsTopCutsLoseTheirTrueOutlineFromEachPly) {
    struct Outline {
        int shape;
        double width, height, rise;
    };
    struct Cut {
        int sides; // a rebate's, 0 for none
        double width, depth;
        bool second;
        double splay; // 0 for none; over the depth from the face
        // With a rebate too the splay stands on the other face, over this depth (0: through the rest of the wall).
        double splayDepth = 0.0;
    };
    struct Row {
        KvGePoint3d start, end; // a straight wall's ends, a curved wall's centre
        double r, wallHeight;   // r 0 for a straight wall
        Outline outline;
        Cut cut;
        double whole, narrowed; // straight walls: the areas by hand
        bool window = false;    // a window of the outline (its frame 0.05 wide and 0.10 deep)
    };
    const int kArch = QelOpenShape::kArchedTop, kSegment = QelOpenShape::kArchedTop, kOval = QelOpenShape::kOval,
              kOwn = QelOpenShape::kCustom;
    const KvGePoint3d none;
    const std::vector<Row> rows{
        {{12.5, -7.25, 0},
         {18.5, -7.25, 0},
         0,
         3.5,
         {kArch, 1.2, 1.5, 0.6},
         {2, 0.06, 0.12, true, 0},
         1.645487,
         1.465607},
        {{-3, 40, 3}, {-3, 46, 3}, 0, 3.5, {kSegment, 1.2, 1.5, 0.25}, {3, 0.05, 0.24, false, 0}, 1.706781, 1.501831},
        {{80, 20, 0}, {74, 20, 0}, 0, 3.5, {kOval, 1.2, 1.5, 0}, {2, 0.04, 0.12, true, 0}, 1.413717, 1.293806},
        {{30, 30, 0},
         {34.242641, 25.757359, 0},
         0,
         3.5,
         {kArch, 1.2, 1.5, 0.6},
         {4, 0.06, 0.12, false, 0},
         1.645487,
         1.374548},
        {{-20, -5, 0}, {-20, -11, 0}, 0, 2.2, {kArch, 1.2, 1.5, 0.6}, {0, 0, 0, false, 0}, 1.521587, 0},
        {{5, 60, 0}, {10.196152, 63, 0}, 0, 2.0, {kOval, 1.2, 1.5, 0}, {0, 0, 0, false, 0}, 1.111072, 0},
        {{40, -30, 0},
         {35.757359, -34.242641, 0},
         0,
         2.3,
         {kSegment, 1.2, 1.5, 0.25},
         {2, 0.05, 0.12, true, 0},
         1.652952,
         1.512952},
        {{112.5, -7.25, 0}, none, 2.0, 2.75, {kArch, 1.2, 1.5, 0.6}, {2, 0.06, 0.12, true, 0}, 0, 0},
        {{172.5, -52.25, 0}, none, 5.7, 2.75, {kOval, 1.2, 2.0, 0}, {0, 0, 0, false, 0}, 0, 0},
        {{232.5, -97.25, 0}, none, 5.7, 2.75, {kSegment, 1.2, 2.0, 0.25}, {3, 0.05, 0.12, false, 0}, 0, 0},
        {{292.5, -142.25, 0}, none, 2.0, 2.75, {kOval, 1.0, 1.5, 0}, {2, 0.04, 0.24, false, 0}, 0, 0},
        // Splayed 0.10 and cut by the top: through the wall from the second face, 0.12 deep from the first.
        {{-60, 10, 0},
         {-55.757359, 14.242641, 0},
         0,
         2.2,
         {kArch, 1.2, 1.5, 0.6},
         {0, 0, 0.36, true, 0.1},
         1.521587,
         0},
        {{60, -60, 0}, {60, -66, 0}, 0, 2.0, {kOval, 1.2, 1.5, 0}, {0, 0, 0.12, false, 0.1}, 1.111072, 0},
        {{412.5, -232.25, 0}, none, 5.7, 2.75, {kOval, 1.2, 1.5, 0}, {3, 0.05, 0.12, true, 0}, 0, 0},
        {{472.5, -277.25, 0}, none, 2.0, 2.75, {kOval, 1.0, 1.5, 0}, {4, 0.04, 0.24, false, 0}, 0, 0},
        // Windows lose what the plain openings of their outline lose.
        {{-12.5, 7.25, 0},
         {-18.5, 7.25, 0},
         0,
         3.5,
         {kArch, 1.2, 1.5, 0.6},
         {2, 0.06, 0.12, true, 0},
         1.645487,
         1.465607,
         true},
        {{352.5, -187.25, 0}, none, 5.7, 2.75, {kOval, 1.2, 2.0, 0}, {0, 0, 0, false, 0}, 0, 0, true},
        // Splayed and cut by the top of a curved wall: through the wall from the inner face, 0.12 deep from the
        // outer, 0.24 deep from the inner, 0.30 deep from the outer (0.08 wide).
        {{532.5, -322.25, 0}, none, 2.0, 2.75, {kArch, 1.2, 2.0, 0.6}, {0, 0, 0.36, true, 0.1}, 0, 0},
        {{-92.5, 322.25, 0}, none, 5.7, 2.75, {kOval, 1.2, 2.0, 0}, {0, 0, 0.12, false, 0.1}, 0, 0},
        {{-152.5, 277.25, 0}, none, 5.7, 2.75, {kSegment, 1.2, 2.0, 0.25}, {0, 0, 0.24, true, 0.1}, 0, 0},
        {{-212.5, -232.25, 0}, none, 2.0, 2.75, {kOval, 1.0, 2.0, 0}, {0, 0, 0.30, false, 0.08}, 0, 0},
        // Rebated on one face and splayed from the other: below the top and cut by it, straight and curved.
        {{-40, 70, 0},
         {-34, 70, 0},
         0,
         3.5,
         {kArch, 1.2, 1.5, 0.6},
         {2, 0.06, 0.12, true, 0.1, 0.18},
         1.645487,
         1.465607},
        {{90, 90, 0},
         {85.757359, 94.242641, 0},
         0,
         2.3,
         {kSegment, 1.2, 1.5, 0.25},
         {2, 0.05, 0.12, true, 0.1, 0.20},
         1.652952,
         1.512952},
        {{-70, -70, 0},
         {-70, -64, 0},
         0,
         3.5,
         {kOval, 1.2, 1.5, 0},
         {2, 0.04, 0.12, false, 0.1, 0.12},
         1.413717,
         1.293806},
        {{592.5, 367.25, 0}, none, 2.0, 2.75, {kArch, 1.2, 1.5, 0.6}, {2, 0.06, 0.12, true, 0.1, 0.18}, 0, 0},
        {{-272.5, 412.25, 0}, none, 5.7, 2.75, {kOval, 1.2, 2.0, 0}, {3, 0.05, 0.10, false, 0.08, 0.24}, 0, 0},
        // Outlines of the user's own (1.00 wide, the upper right corner a quarter round of 0.50): rebated, cut by
        // the top, splayed, rebated and splayed; straight and curved.
        {{25, 95, 0},
         {29.242641, 99.242641, 0},
         0,
         3.5,
         {kOwn, 1.0, 2.0, 0},
         {2, 0.06, 0.12, true, 0},
         1.946350,
         1.706350},
        {{-45, -95, 0}, {-45, -101, 0}, 0, 2.6, {kOwn, 1.0, 2.0, 0}, {3, 0.05, 0.24, false, 0}, 1.697265, 1.482265},
        {{140, 15, 0}, {134, 15, 0}, 0, 2.6, {kOwn, 1.0, 2.0, 0}, {0, 0, 0.36, true, 0.1}, 1.697265, 0},
        {{-110, 35, 0},
         {-104.803848, 38, 0},
         0,
         3.5,
         {kOwn, 1.0, 1.5, 0},
         {2, 0.06, 0.12, true, 0.1, 0.18},
         1.446350,
         1.266350},
        {{652.5, -412.25, 0}, none, 2.0, 2.75, {kOwn, 1.0, 1.5, 0}, {2, 0.06, 0.12, true, 0}, 0, 0},
        {{-332.5, -457.25, 0}, none, 5.7, 2.75, {kOwn, 1.0, 2.0, 0}, {3, 0.05, 0.12, false, 0}, 0, 0},
        {{712.5, 502.25, 0}, none, 20.0, 2.75, {kOwn, 1.0, 2.0, 0}, {0, 0, 0, false, 0}, 0, 0},
        {{-392.5, 547.25, 0}, none, 2.0, 2.75, {kOwn, 1.0, 2.0, 0}, {0, 0, 0.36, true, 0.1}, 0, 0},
        {{772.5, -592.25, 0}, none, 5.7, 2.75, {kOwn, 1.0, 1.5, 0}, {2, 0.05, 0.10, false, 0.08, 0.24}, 0, 0},
    };
    // The outlines of the user's own, H high: h(x) = H left of 0.50, H - 0.50 + sqrt(0.25 - (x - 0.50)^2) right of it.
    std::map<double, KvDbObjectId> own;
    for (const double H : {1.5, 2.0})
        own[H] = adaptertest::roundCornerOutline(db.get(), H < 1.75 ? L"Eckbogen 1.5" : L"Eckbogen 2.0", H);
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << ", shape " << row.outline.shape << ", sides "
                                        << row.cut.sides);
        const double turn = 0.6 + 1.3 * n++;
        KvDbObjectId wallId;
        if (row.r > 0.0) {
            wallId = quarterRound(*this, row.start, row.r, turn);
        } else {
            wallId = straightTwoPlies(*this, row.start, row.end, row.wallHeight);
        }
        QelDbOpeningBase* o = nullptr;
        if (row.window) {
            const KvDbObjectId st =
                style<QelDbWindowStyle>((L"Fenster " + std::to_wstring(n)).c_str(), [&](QelDbWindowStyle& w) {
                    ASSERT_EQ(w.setFrameWidth(0.05), Korv::eOk);
                    ASSERT_EQ(w.setFrameDepth(0.10), Korv::eOk);
                    ASSERT_EQ(w.setShapeType(row.outline.shape), Korv::eOk);
                });
            o = new QelDbWindow;
            ASSERT_EQ(o->setStyleId(st), Korv::eOk);
        } else {
            auto* plain = new QelDbOpening;
            ASSERT_EQ(plain->setOwnShapeType(row.outline.shape), Korv::eOk);
            if (row.outline.shape == kOwn) plain->setOwnProfileId(own[row.outline.height]);
            o = plain;
        }
        if (row.outline.rise > 0.0) {
            ASSERT_EQ(o->setRise(row.outline.rise), Korv::eOk);
        }
        if (row.cut.sides > 0) {
            ASSERT_EQ(o->setRebate(row.cut.width, row.cut.depth, row.cut.second, row.cut.sides), Korv::eOk);
        }
        // The splay's face and depth: a rebated hole's splay stands on the other face.
        const bool both = row.cut.sides > 0 && row.cut.splay > 0.0, splaySecond = both != row.cut.second;
        const double splayDepth = both ? row.cut.splayDepth : row.cut.depth;
        if (row.cut.splay > 0.0) {
            ASSERT_EQ(o->setSplay(row.cut.splay, splaySecond, splayDepth < 0.36 ? splayDepth : 0.0), Korv::eOk);
        }
        const KvDbObjectId opening = fill(o, wallId, row.outline.width, row.outline.height, 1.0);
        // The step, and which side of it lies in front (towards the rebate's face).
        const double s = row.cut.second ? 1.0 : -1.0, step = s * (0.18 - row.cut.depth);
        auto inFront = [&](double a, double b) { // the stretch of [a, b] in front of the step
            if (row.cut.sides == 0) return 0.0;
            return row.cut.second ? std::max(0.0, b - std::max(a, step)) : std::max(0.0, std::min(b, step) - a);
        };
        double mauer = 0.0, daemm = 0.0;
        if (!(row.r > 0.0)) {
            // A splayed hole's section is the outline widened by c(y) on either side, its area A + 2cH below
            // the top (H the outline's height there, up to T = wall height - 0.90): with the splay starting at
            // y0 = s (0.18 - d), c = 0.10 max(0, s (y - y0)) / d, and over [a, b] 2H 0.10 / d s (ramp(b) -
            // ramp(a)), ramp(y) = max(0, s (y - y0))^2 / 2.
            // A rebated one adds the narrowed outline's stretch in front of the step.
            const double H = std::min(row.outline.height, row.wallHeight - 0.9), t = splaySecond ? 1.0 : -1.0,
                         y0 = t * (0.18 - splayDepth);
            auto ramp = [&](double y) { return std::pow(std::max(0.0, t * (y - y0)), 2) / 2.0; };
            auto lost = [&](double a, double b) {
                const double front = inFront(a, b);
                double v = row.whole * (b - a - front) + row.narrowed * front;
                if (row.cut.splay > 0.0) v += 2.0 * H * row.cut.splay / splayDepth * t * (ramp(b) - ramp(a));
                return v;
            };
            mauer = lost(-0.06, 0.18);
            daemm = lost(-0.18, -0.06);
        } else {
            const double r = row.r, W = row.outline.width, H = row.outline.height, f = r * std::sin(W / (2 * r)),
                         yc = r * std::cos(W / (2 * r)), T = row.wallHeight - 0.9;
            const bool oval = row.outline.shape == kOval, mine = row.outline.shape == kOwn;
            const double rho = oval ? 0.0 : (W * W / 4 + row.outline.rise * row.outline.rise) / (2 * row.outline.rise),
                         k = rho - row.outline.rise, zs = H - row.outline.rise;
            // The outline's foot and head at u off its middle.
            auto foot = [&](double u) {
                return oval ? H / 2 * (1 - std::sqrt(std::max(0.0, 1 - u * u / (W * W / 4)))) : 0.0;
            };
            auto head = [&](double u) {
                return oval ? H / 2 * (1 + std::sqrt(std::max(0.0, 1 - u * u / (W * W / 4))))
                            : zs + std::sqrt(std::max(0.0, rho * rho - u * u)) - k;
            };
            // The same at x along the chord; the outline of one's own is no mirror image.
            auto footAt = [&](double x) { return mine ? 0.0 : foot(std::min(std::fabs(x - W / 2), W / 2)); };
            auto headAt = [&](double x) {
                if (mine) return x <= 0.5 ? H : H - 0.5 + std::sqrt(std::max(0.0, 0.25 - (x - 0.5) * (x - 0.5)));
                return head(std::min(std::fabs(x - W / 2), W / 2));
            };
            // The narrowed outline's column at x, under T: the copies moved in from the jambs (the outline at
            // x -+ w) bound it, the raised sill's copy (3 sides) at the foot + w, the lowered head's (4) at the
            // head - w. On the jambs themselves (the ends of the sum) it stands whole.
            auto column = [&](double x, double w, int sides) {
                double lo = std::max(footAt(x - w), footAt(x + w)), hi = std::min(headAt(x - w), headAt(x + w));
                if (sides >= 3) lo = std::max(lo, footAt(x) + w);
                if (sides >= 4) hi = std::min(hi, headAt(x) - w);
                return std::max(0.0, std::min(hi, T) - lo);
            };
            // The line across the ring [p, q] at x within the stretch [ya, yb].
            auto line = [&](double x, double p, double q, double ya, double yb) {
                const double u = x - f, near = yc - std::sqrt(q * q - u * u), far = yc - std::sqrt(p * p - u * u);
                return std::max(0.0, std::min(far, yb) - std::max(near, ya));
            };
            auto simpson = [](double a, double b, const std::function<double(double)>& g) {
                const int steps = 200000;
                double sum = g(a) + g(b);
                for (int i = 1; i < steps; ++i) sum += (i % 2 != 0 ? 4.0 : 2.0) * g(a + (b - a) * i / steps);
                return sum * (b - a) / steps / 3.0;
            };
            const double big = 1e3, fa = row.cut.second ? step : -big, fb = row.cut.second ? big : step;
            const double ba = row.cut.sides == 0 ? -big : (row.cut.second ? -big : step),
                         bb = row.cut.sides == 0 ? big : (row.cut.second ? step : big);
            // A hole rebated and splayed: the splayed hole less, in front of the step, the whole outline's
            // columns and plus the narrowed one's (the step lies behind the splay's start).
            auto lost = [&](double p, double q) {
                double v = 0.0;
                if (row.cut.splay > 0.0)
                    v = splayedInRingByHand(
                        r, W,
                        [&](double u) { return std::max(0.0, std::min(headAt(W / 2 + u), T) - footAt(W / 2 + u)); },
                        splaySecond, splayDepth, row.cut.splay, p, q);
                else v = simpson(0.0, W, [&](double x) { return column(x, 0.0, 0) * line(x, p, q, ba, bb); });
                if (row.cut.sides > 0)
                    v += simpson(row.cut.width, W - row.cut.width, [&](double x) {
                        return column(x, row.cut.width, row.cut.sides) * line(x, p, q, fa, fb);
                    });
                if (both) v -= simpson(0.0, W, [&](double x) { return column(x, 0.0, 0) * line(x, p, q, fa, fb); });
                return v;
            };
            mauer = lost(r - 0.18, r + 0.06);
            daemm = lost(r + 0.06, r + 0.18);
        }
        expectTwoPlyVolumes(opening, mauer, daemm);
    }
}
} // namespace

namespace {
// A corner window measured as a whole (no owner wall): both legs, each its own outline at its own
// length, unfolded at the joint, where the two jambs stand on one line and the glass turns over
// the shorter: area A1 + A2, perimeter P1 + P2 - 2 h0 (h0 the shorter jamb at the joint).
//   Rectangle 3.0 x 1.5, the joint at its end, 2.6 into B: 4.5 + 3.9 = 8.4; (9.0 + 8.2) - 2 x 1.5 =
//     14.2, the unfolded 5.6 x 1.5 rectangle's 2 x 5.6 + 2 x 1.5.
//   Trapezoid (code 6) 2.0 x 1.6, rise 0.5, its head falling from 1.6 at x 0 to 1.1 at x W, the
//   joint at its start (x 0), 2.2 into B: W (1.6 - 0.25) = 2.70 + 2.97 = 5.67; (2.0 + 1.6 + 1.1 +
//     sqrt(2.0^2 + 0.5^2)) + (2.2 + 1.6 + 1.1 + sqrt(2.2^2 + 0.5^2)) - 2 x 1.6 = 6.761553 +
//     7.156103 - 3.2 = 10.717656 (the joint's jamb the high one, 1.6, not the 1.1 at the far end).
// With the connected wall gone the window is its first leg alone, as the host builds it: 4.5 / 9.0
// and 2.70 / 6.761553.
TEST_F(FillingTest, ACornerWindowAsAWholeStatesBothLegsUnfolded) {
    struct Row {
        const wchar_t* style;
        int shape;
        double rise, width, height, leg, area, perimeter, firstArea, firstPerimeter;
        bool jointAtEnd;
    };
    const Row rows[] = {
        {L"Eck Rechteck", QelOpenShape::kRectangular, 0.0, 3.0, 1.5, 2.6, 8.4, 14.2, 4.5, 9.0, true},
        {L"Eck Trapez", QelOpenShape::kTrapezoid, 0.5, 2.0, 1.6, 2.2, 5.67, 10.717656, 2.70, 6.761553, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shape);
        auto wall = [&](const KvGePoint3d& s, const KvGePoint3d& e) {
            auto* w = new QelDbWall;
            EXPECT_EQ(w->set(s, e, 0.30, 2.75), Korv::eOk);
            return add(w);
        };
        // At the end: A (0, 0)-(8, 0), B on from (8, 0); at the start: B ends at A's start (0, 0).
        const KvDbObjectId wallA = wall({0, 0, 0}, {8, 0, 0});
        const KvDbObjectId wallB = row.jointAtEnd ? wall({8, 0, 0}, {8, 6, 0}) : wall({0, 6, 0}, {0, 0, 0});
        const KvDbObjectId st = style<QelDbWindowStyle>(row.style, [&](QelDbWindowStyle& s) {
            ASSERT_EQ(s.setShapeType(static_cast<QelOpenShape::ShapeType>(row.shape)), Korv::eOk);
        });
        auto* window = new QelDbWindow;
        ASSERT_EQ(window->setRise(row.rise), Korv::eOk);
        const KvDbObjectId id = fill(window, wallA, row.width, row.height, row.jointAtEnd ? 8.0 - row.width : 0.0);
        setStyle<QelDbWindow>(id, st);
        {
            KvDbObjectPointer<QelDbWindow> w(id, KvDb::kForWrite);
            QelCornerWindowRecord r;
            r.currentWallId = wallA;
            r.connectedWallId = wallB;
            r.jointPoint = KvGePoint3d(row.jointAtEnd ? row.width : 0.0, 0, 0);
            r.currentWallFlipped = row.jointAtEnd;
            r.connectedWallFlipped = !row.jointAtEnd;
            r.currentLegLength = row.width;
            r.connectedLegLength = row.leg;
            ASSERT_EQ(w->setCornerRecord(r), Korv::eOk);
        }
        auto measure = [&](double& area, double& perimeter) {
            KvDbObject* open = nullptr;
            ASSERT_EQ(kvdbOpenObject(open, id, KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(adapter->getArea(open, area), Korv::eOk);
            EXPECT_EQ(adapter->getPerimeter(open, perimeter), Korv::eOk);
            open->close();
        };
        double area = 0.0, perimeter = 0.0;
        measure(area, perimeter);
        EXPECT_NEAR(area, row.area, 1e-6);
        EXPECT_NEAR(perimeter, row.perimeter, 1e-6);
        {
            KvDbObjectPointer<QelDbWall> b(wallB, KvDb::kForWrite);
            ASSERT_EQ(b->erase(), Korv::eOk);
        }
        measure(area, perimeter);
        EXPECT_NEAR(area, row.firstArea, 1e-6) << "the connected wall gone";
        EXPECT_NEAR(perimeter, row.firstPerimeter, 1e-6) << "the connected wall gone";
    }
}
} // namespace

namespace {
// A half-disc corner window (code 2: the radius min(W / 2, H) on the sill) round the corner of two
// walls 0.30 thick, one ply each, mitred through their inner and outer corners: A 8 long ends where
// B (6 long, square to it) starts; the window 3.0 x 1.5 on 0.90 at the end of A turns 2.6 into B.
// On each wall's outer face the leg shows its whole outline, pi r^2 / 2 (r 1.5 in A, 1.3 in B:
// 3.534292 / 2.654646); on the inner face the mitre takes off the strip 0.15 next to the corner,
// the half of the circle's segment of height 0.15, (r^2 acos((r - 0.15) / r) - (r - 0.15) sqrt(2 r
// 0.15 - 0.15^2)) / 2 = 0.066067 / 0.061358, leaving 3.468225 / 2.593288. The inner face is the
// walls' left (A runs along +x with the room on +y, B along +y with it on -x). Before, the inner
// faces were the modeler's chords (32 a turn) of the cut hole, 3.448659 / 2.578840, and B's outer
// face too, 2.637621. At the origin and turned 30 degrees far out.
// Each leg's volume is its outline through the wall, cut at the plane halving the corner: on the
// outer half of the wall the cut lies beyond the joint (the whole outline), on the inner half at
// the depth s from the baseline it takes off the half segment of height s next to the corner,
// seg(s) = int_{r-s}^{r} sqrt(r^2 - u^2) du. So V = 0.30 pi r^2 / 2 - int_0^0.15 seg(s) ds, and
// swapping the order, int_0^c seg = int_{r-c}^{r} sqrt(r^2 - u^2) (u - r + c) du = (r^2 - (r -
// c)^2)^(3/2) / 3 - (r - c) seg(c): 0.093172 - 1.35 x 0.066067 = 0.003981 (r 1.5), 0.003700 (r
// 1.3); V 1.060288 - 0.003981 = 1.056306 in A, 0.796394 - 0.003700 = 0.792693 in B, the window
// 1.848999 in all. Before, A took the whole chorded prism and B nothing.
TEST_F(FillingTest, AHalfDiscCornerWindowsLegsTakeTheirTrueOutlineOnEachFace) {
    for (const auto& [at, degrees] : {std::pair<KvGePoint3d, double>{{0, 0, 0}, 0.0}, {{3500000, 5800000, 0}, 30.0}}) {
        SCOPED_TRACE(degrees);
        const double a = degrees * M_PI / 180.0;
        const KvGeVector3d x(std::cos(a), std::sin(a), 0), y(-std::sin(a), std::cos(a), 0);
        auto wall = [&](const KvGePoint3d& s, const KvGePoint3d& e) {
            auto* w = new QelDbWall;
            EXPECT_EQ(w->set(s, e, 0.30, 2.75), Korv::eOk);
            return add(w);
        };
        const KvDbObjectId wallA = wall(at, at + x * 8.0), wallB = wall(at + x * 8.0, at + x * 8.0 + y * 6.0);
        const KvDbObjectId st =
            style<QelDbWindowStyle>(degrees > 0 ? L"Halbrund fern" : L"Halbrund", [](QelDbWindowStyle& s) {
                ASSERT_EQ(s.setShapeType(QelOpenShape::kHalfRound), Korv::eOk);
            });
        const KvDbObjectId id = fill(new QelDbWindow, wallA, 3.0, 1.5, 5.0);
        setStyle<QelDbWindow>(id, st);
        turnAtCorner(id, wallA, wallB);
        struct Leg {
            KvDbObjectId owner;
            double inner, outer, volume;
        } legs[] = {{wallA, 3.468225, 3.534292, 1.056306},
                    {wallB, 2.593288, 2.654646, 0.792693},
                    {KvDbObjectId(), 0.0, 0.0, 1.848999}};
        for (const Leg& leg : legs) {
            KvDbObject* open = nullptr;
            ASSERT_EQ(kvdbOpenObject(open, id, KvDb::kForRead), Korv::eOk);
            adapter->setOwnerId(leg.owner);
            adapter->setOwnerLocation(at + x * 8.0 + KvGeVector3d(0, 0, 0.9));
            adapter->setObject(open);
            QzArray<double> left, right, plies;
            if (!leg.owner.isNull()) {
                EXPECT_EQ(adapter->getArea(left, right), Korv::eOk);
            }
            double volume = 0.0;
            EXPECT_EQ(adapter->getVMRVolume(open, volume, plies), Korv::eOk);
            adapter->setObject(nullptr);
            adapter->setOwnerId(KvDbObjectId());
            open->close();
            EXPECT_NEAR(volume, leg.volume, 1e-6);
            ASSERT_EQ(plies.GetSize(), 1);
            EXPECT_NEAR(plies[0], leg.volume, 1e-6);
            if (leg.owner.isNull()) continue;
            ASSERT_EQ(left.GetSize(), 1);
            ASSERT_EQ(right.GetSize(), 1);
            EXPECT_NEAR(left[0], leg.inner, 1e-6);
            EXPECT_NEAR(right[0], leg.outer, 1e-6);
        }
        // Splayed 0.10 on the inner face (the second of both walls) through the wall, at the free jamb
        // only: at the depth t from the outer face the free jamb stands out by 0.10 t / 0.30, every
        // point keeping its height, which adds that times the outline's height r (the mitre stays
        // 0.15 at most from the joint, short of the top at the leg's middle): 0.10 r 0.30 / 2 =
        // 0.0225 (r 1.5) and 0.0195 (r 1.3), A 1.078806, B 0.812193, the window 1.890999.
        {
            KvDbObjectPointer<QelDbWindow> w(id, KvDb::kForWrite);
            ASSERT_EQ(w->setSplay(0.10, true), Korv::eOk);
        }
        for (const auto& [owner, want] :
             {std::pair<KvDbObjectId, double>{wallA, 1.078806}, {wallB, 0.812193}, {KvDbObjectId(), 1.890999}}) {
            KvDbObject* open = nullptr;
            ASSERT_EQ(kvdbOpenObject(open, id, KvDb::kForRead), Korv::eOk);
            adapter->setOwnerId(owner);
            adapter->setOwnerLocation(at + x * 8.0 + KvGeVector3d(0, 0, 0.9));
            adapter->setObject(open);
            QzArray<double> plies;
            double volume = 0.0;
            EXPECT_EQ(adapter->getVMRVolume(open, volume, plies), Korv::eOk);
            adapter->setObject(nullptr);
            adapter->setOwnerId(KvDbObjectId());
            open->close();
            EXPECT_NEAR(volume, want, 1e-6) << "splayed";
        }
    }
}
} // namespace

namespace {
// A rectangular corner window 3.0 x 1.5 on 0.90 round the corner of two walls of two plies
// (straightTwoPlies: Mauer y -0.06 .. 0.18 on the room's side, Daemm -0.18 .. -0.06): A (0, 0)-(8, 0)
// ends where B (8, 0)-(8, 6) starts, the window at the end of A turns 2.6 into B. The plane halving
// the corner runs from the joint through the inner corner (7.82, 0.18) and the outer (8.18, -0.18):
// at the depth y on the room's side the leg ends y short of the joint, on the other side it runs on
// |y| past it to the mitre (the corner is open between sill and head, no post of wall is left). So a
// leg L long takes 1.5 (0.12 L + (0.18^2 - 0.06^2) / 2) = 1.5 (0.12 L + 0.0144) of the Daemm and
// 1.5 (0.24 L - 0.18^2 / 2 + 0.06^2 / 2) = 1.5 (0.24 L - 0.0144) of the Mauer: A (L 3.0) 0.5616 and
// 1.0584, B (L 2.6) 0.4896 and 0.9144, each leg 1.5 x 0.36 L, the window 3.024. Each ply is its own
// figure: a split at the wrong depth moves the mitre's 0.0216 between them. (With the post left
// standing, 0.54 / 1.0557 and 0.468 / 0.9117.) Both walls' second faces (+y) are the corner's inner side, so the
// window's faces are the same in either wall. A splay or a rebate stands at the leg's free jamb only (at the joint the
// glass turns):
// - splayed 0.10 on the second face through the whole wall: at y the free jamb stands out by
//   c = 0.10 (y + 0.18) / 0.36, adding 1.5 int c: 1.5 x 0.10 / 0.36 x 0.12^2 / 2 = 0.003 to each
//   Daemm and 1.5 x 0.10 / 0.36 x (0.36^2 - 0.12^2) / 2 = 0.024 to each Mauer: A 1.0824 / 0.5646, B
//   0.9384 / 0.4926, the window 3.078;
// - rebated 0.05 from 4 sides over 0.06 from the first face (y -0.18 .. -0.12, in the Daemm, where
//   the leg stands whole): the outline there (L - 0.05) x (1.5 - 0.10), the wall keeping the ring
//   1.5 L 0.06 - 1.4 (L - 0.05) 0.06 (A 0.27 - 0.2478 = 0.0222, B 0.234 - 0.2142 = 0.0198) up to the
//   joint; past it the corner is open whole: the Daemm A 0.5616 - 0.0222 = 0.5394, B 0.4896 - 0.0198 =
//   0.4698, the window 2.982;
// - rebated 0.05 at the jamb only (2 sides) over 0.06 from the second face (y 0.12 .. 0.18, in the
//   Mauer, where the mitre cuts the leg too): there the leg is 0.05 shorter, the Mauer loses
//   1.5 x 0.05 x 0.06 = 0.0045: A 1.0539, B 0.9099, the window 3.015.
// The plain leg's faces, 1.5 (L - y) at the face y: the Mauer's second (y 0.18) and first (-0.06),
// A 4.23 / 4.59, B 3.63 / 3.99; the Daemm's second (-0.06) and first (-0.18), A 4.59 / 4.77, B 3.99 /
// 4.17 (with the hole stopping at the joint, every face off the room's side 1.5 L: 4.5 and 3.9).
TEST_F(FillingTest, ARectangularCornerWindowsLegsTakeTheMitredOutlineFromEachPly) {
    const KvDbObjectId wallA = straightTwoPlies(*this, {0, 0, 0}, {8, 0, 0}, 2.75),
                       wallB = straightTwoPlies(*this, {8, 0, 0}, {8, 6, 0}, 2.75);
    const KvDbObjectId id = fill(new QelDbWindow, wallA, 3.0, 1.5, 5.0);
    turnAtCorner(id, wallA, wallB);
    struct Case {
        const char* name;
        double splay, rebateWidth, rebateDepth;
        bool onSecond;
        int sides;
        std::vector<double> a, b;
        double window;
    } cases[] = {
        {"plain", 0.0, 0.0, 0.0, false, 4, {1.0584, 0.5616}, {0.9144, 0.4896}, 3.024},
        {"splayed", 0.10, 0.0, 0.0, true, 4, {1.0824, 0.5646}, {0.9384, 0.4926}, 3.078},
        {"rebated outside", 0.0, 0.05, 0.06, false, 4, {1.0584, 0.5394}, {0.9144, 0.4698}, 2.982},
        {"rebated at the mitre", 0.0, 0.05, 0.06, true, 2, {1.0539, 0.5616}, {0.9099, 0.4896}, 3.015},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            KvDbObjectPointer<QelDbWindow> w(id, KvDb::kForWrite);
            ASSERT_EQ(w->setSplay(c.splay, c.onSecond), Korv::eOk);
            ASSERT_EQ(w->setRebate(c.rebateWidth, c.rebateDepth, c.onSecond, c.sides), Korv::eOk);
        }
        const std::pair<KvDbObjectId, std::vector<double>> legs[] = {
            {wallA, c.a}, {wallB, c.b}, {KvDbObjectId(), {c.window}}};
        for (const auto& [owner, want] : legs) {
            KvDbObject* open = nullptr;
            ASSERT_EQ(kvdbOpenObject(open, id, KvDb::kForRead), Korv::eOk);
            adapter->setOwnerId(owner);
            adapter->setOwnerLocation(KvGePoint3d(8, 0, 0.9));
            adapter->setObject(open);
            QzArray<double> plies, second, first;
            double volume = 0.0;
            EXPECT_EQ(adapter->getVMRVolume(open, volume, plies), Korv::eOk);
            const bool faces = !owner.isNull() && c.splay == 0.0 && c.rebateWidth == 0.0;
            if (faces) {
                EXPECT_EQ(adapter->getArea(second, first), Korv::eOk);
            }
            adapter->setObject(nullptr);
            adapter->setOwnerId(KvDbObjectId());
            open->close();
            if (faces) {
                // Mauer second / first, Daemm second / first, by hand above.
                const std::vector<double> byHand = owner == wallA ? std::vector<double>{4.23, 4.59, 4.59, 4.77}
                                                                  : std::vector<double>{3.63, 3.99, 3.99, 4.17};
                ASSERT_EQ(second.GetSize(), 2);
                ASSERT_EQ(first.GetSize(), 2);
                EXPECT_NEAR(second[0], byHand[0], 1e-9);
                EXPECT_NEAR(first[0], byHand[1], 1e-9);
                EXPECT_NEAR(second[1], byHand[2], 1e-9);
                EXPECT_NEAR(first[1], byHand[3], 1e-9);
            }
            double sum = 0.0;
            ASSERT_EQ(plies.GetSize(), static_cast<INT_PTR>(want.size()));
            for (size_t k = 0; k < want.size(); ++k) {
                EXPECT_NEAR(plies[static_cast<INT_PTR>(k)], want[k], 1e-9) << k;
                sum += want[k];
            }
            EXPECT_NEAR(volume, sum, 1e-9);
        }
    }
}
// The same corner (walls of two plies, the 3.0 x 1.5 window on 0.90 turning 2.6 into B) where the
// take-off cannot measure the leg on its outline alone and cuts the modeler's body instead: each
// leg must still lose what the host's wall body loses, the open corner past the joint included,
// and each face what the straight path gives it, 1.5 (L - y) at the face depth y.
// - a body modifier on A's Mauer far from the window (a box 0.5 long through the wall at x 1.0 ..
//   1.5, below the sill): the figures of the plain leg above, A 1.0584 / 0.5616 (1.5 x 0.36 x 3.0 =
//   1.62), B 0.9144 / 0.4896 (1.5 x 0.36 x 2.6 = 1.404), faces A 4.23 / 4.59 / 4.59 / 4.77 and B
//   3.63 / 3.99 / 3.99 / 4.17;
// - walls 2.00 high, lower than the window's head (2.40): the hole stands 2.00 - 0.90 = 1.10 high,
//   every figure 1.1 / 1.5 of the plain one: A 1.1 (0.72 - 0.0144) = 0.77616 and 1.1 (0.36 +
//   0.0144) = 0.41184 (1.1 x 0.36 x 3.0 = 1.188), B 1.1 x 0.6096 = 0.67056 and 1.1 x 0.3264 =
//   0.35904 (1.0296); faces 1.1 (L - y): A 3.102 / 3.366 / 3.366 / 3.498, B 2.662 / 2.926 / 2.926 /
//   3.058. The faces the wall's top cuts keep the part past the joint on the outer side, which
//   the hole's own faces alone do not show (there 1.1 L, A 3.3 and B 2.86).
// The body loss is the host's wall body with the window's hole switched off less with it. The old
// cut stopped the leg at the joint: t u / 8 x the hole's height less (A 1.5 x 0.0162 = 0.0243).
TEST_F(FillingTest, ACornerWindowsLegMeasuredOnTheModelersBodyLosesWhatTheWallBodyLoses) {
    struct Row {
        const char* name;
        double wallHeight;
        bool modifier;
        std::vector<double> a, b, facesA, facesB;
    } rows[] = {
        {"body modifier",
         2.75,
         true,
         {1.0584, 0.5616},
         {0.9144, 0.4896},
         {4.23, 4.59, 4.59, 4.77},
         {3.63, 3.99, 3.99, 4.17}},
        {"wall below the head",
         2.0,
         false,
         {0.77616, 0.41184},
         {0.67056, 0.35904},
         {3.102, 3.366, 3.366, 3.498},
         {2.662, 2.926, 2.926, 3.058}},
    };
    KvGePoint3d at(40, 30, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        at += KvGeVector3d(20, 0, 0);
        const KvDbObjectId wallA = straightTwoPlies(*this, at, at + KvGeVector3d(8, 0, 0), row.wallHeight),
                           wallB = straightTwoPlies(*this, at + KvGeVector3d(8, 0, 0), at + KvGeVector3d(8, 6, 0),
                                                    row.wallHeight);
        if (row.modifier) {
            KvDbObjectPointer<QelDbWall> w(wallA, KvDb::kForWrite);
            ASSERT_EQ(w->addBodyModifier(
                          QelBodyModifier::kSubtract, 1,
                          Volumod::Body::box(Volumod::Point3d(1.0, -1.0, 0.2), Volumod::Vector3d(0.5, 2.0, 0.4))),
                      Korv::eOk);
        }
        const KvDbObjectId id = fill(new QelDbWindow, wallA, 3.0, 1.5, 5.0);
        turnAtCorner(id, wallA, wallB);
        {
            KvDbObjectPointer<QelDbWall> w(wallB, KvDb::kForWrite);
            ASSERT_EQ(w->addOpening(id), Korv::eOk);
        }
        for (const auto& [owner, plies, faces] :
             {std::tuple{wallA, row.a, row.facesA}, std::tuple{wallB, row.b, row.facesB}}) {
            // What the host's body of the wall loses to the window.
            double lost = 0.0;
            {
                KvDbObjectPointer<QelDbWall> w(owner, KvDb::kForWrite);
                Volumod::Body with, without;
                ASSERT_EQ(w->bodyLocal(with), Korv::eOk);
                w->setOpeningSwitch(false);
                ASSERT_EQ(w->bodyLocal(without), Korv::eOk);
                w->setOpeningSwitch(true);
                lost = without.volume() - with.volume();
            }
            KvDbObject* open = nullptr;
            ASSERT_EQ(kvdbOpenObject(open, id, KvDb::kForRead), Korv::eOk);
            adapter->setOwnerId(owner);
            adapter->setOwnerLocation(at + KvGeVector3d(8, 0, 0.9));
            adapter->setObject(open);
            QzArray<double> volumes, second, first;
            double volume = 0.0;
            EXPECT_EQ(adapter->getVMRVolume(open, volume, volumes), Korv::eOk);
            EXPECT_EQ(adapter->getArea(second, first), Korv::eOk);
            adapter->setObject(nullptr);
            adapter->setOwnerId(KvDbObjectId());
            open->close();
            EXPECT_NEAR(volume, plies[0] + plies[1], 1e-9);
            EXPECT_NEAR(volume, lost, 1e-9) << "the wall body's loss";
            ASSERT_EQ(volumes.GetSize(), 2);
            EXPECT_NEAR(volumes[0], plies[0], 1e-9);
            EXPECT_NEAR(volumes[1], plies[1], 1e-9);
            // Mauer second / first, Daemm second / first.
            ASSERT_EQ(second.GetSize(), 2);
            ASSERT_EQ(first.GetSize(), 2);
            EXPECT_NEAR(second[0], faces[0], 1e-9);
            EXPECT_NEAR(first[0], faces[1], 1e-9);
            EXPECT_NEAR(second[1], faces[2], 1e-9);
            EXPECT_NEAR(first[1], faces[3], 1e-9);
        }
    }
}
} // namespace
