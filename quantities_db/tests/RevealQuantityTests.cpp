// The reveal areas of openings: a plain opening in a wall of two components (split at the
// wall's middle, per component), the wall record's totals and plies, the cases that give
// no reveals, and the drawing left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AdapterTestUtil.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfReveals.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdump/KvDump.h"
#include "kvge/KvGeVector2d.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "volumod/Body.h"

namespace {

using adaptertest::expectList;

struct RevealTest : AdapterTest {
    ZevaIfReveals* reveals = ZevaIfReveals::instance();
    // A wall 0.30 wide along X, centred: component 0 of 0.24 on the left (+Y), component 1 of 0.06.
    KvDbObjectId twoPlyWall() {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(6, 0, 0), 0.30, 2.75), Korv::eOk);
        QelWallComponent left, right;
        left.name = L"Mauerwerk";
        left.width = 0.24;
        left.edgeOffset = -0.09;
        left.id = 1;
        right.name = L"Putz";
        right.width = 0.06;
        right.edgeOffset = -0.15;
        right.id = 2;
        EXPECT_EQ(w->setComponents({left, right}), Korv::eOk);
        KvDbObjectId style;
        EXPECT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Zweischalig", style), Korv::eOk);
        EXPECT_EQ(w->setStyleId(style), Korv::eOk);
        return add(w);
    }
    // Gives the opening's anchor an opening end-cap style whose sides are as given.
    void endcaps(KvDbObjectId opening, KvDbObjectId firstSide = KvDbObjectId()) {
        KvDbObjectId style;
        ASSERT_EQ(QelDbOpeningEndcapStyle::create(db.get(), L"Leibung", style), Korv::eOk);
        if (!firstSide.isNull()) {
            KvDbObjectPointer<QelDbOpeningEndcapStyle> s(style, KvDb::kForWrite);
            ASSERT_EQ(s->setSideStyle(QelDbOpeningEndcapStyle::kLeftJamb, firstSide), Korv::eOk);
        }
        KvDbObjectPointer<QelDbOpeningBase> o(opening, KvDb::kForRead);
        ASSERT_EQ(reveals->setEndcapStyleId(o->anchorId(), style), Korv::eOk);
    }
    void measure(KvDbObjectId opening, QzArray<double>& inner, QzArray<double>& outer) {
        KvDbObjectPointer<QelDbOpeningBase> o(opening, KvDb::kForRead);
        ASSERT_EQ(o.openStatus(), Korv::eOk);
        reveals->getReveals(o, inner, outer);
    }
};

TEST_F(RevealTest, PlainOpeningSplitAtTheWallsMiddlePerComponent) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId opening = fill(new QelDbOpening, wallId, 1.20, 1.30);
    endcaps(opening);
    const std::wstring before = kvdump::dumpDatabase(db.get());
    QzArray<double> inner, outer;
    measure(opening, inner, outer);
    expectList(inner, {0.45, 0.30});
    expectList(outer, {0.75, 0.00});
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), before) << "measuring leaves the drawing as it was";

    // A modeler that fails on the way gives no reveals and still leaves the drawing as it was.
    for (int n : {1, 2, 3}) {
        Volumod::testing::failNextBooleans(n);
        QzArray<double> in, out;
        measure(opening, in, out);
        Volumod::testing::failNextBooleans(0);
        EXPECT_EQ(in.GetSize(), out.GetSize()) << n;
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before) << "after a failure at boolean " << n;
    }
    // A wall body query that throws gives no reveals and leaves the drawing as it was.
    {
        qelarch::testing::failNthBodyQuery(1);
        QzArray<double> in, out;
        measure(opening, in, out);
        qelarch::testing::failNthBodyQuery(0);
        EXPECT_EQ(in.GetSize(), 0);
        EXPECT_EQ(out.GetSize(), 0);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before) << "after a failed wall body query";
    }

    // The wall record: totals and plies.
    KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
    ZevaIfWall* adapter = ZevaIfWall::instance();
    adapter->setObject(wall.object());
    QzQuantitiesData* data = nullptr;
    ASSERT_EQ(adapter->getQuantities(0x10 | 0x20, 0, data, true, QzArray<uint16_t>()), Korv::eOk);
    adapter->setObject(nullptr);
    std::unique_ptr<QzQuantitiesData> owned(data);
    auto* record = dynamic_cast<QzQntWallData*>(data);
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->innerReveals, 0.75, 1e-6);
    EXPECT_NEAR(record->outerReveals, 0.75, 1e-6);
    ASSERT_EQ(record->plies.GetSize(), 2);
    EXPECT_NEAR(record->plies[0].innerReveal, 0.45, 1e-6);
    EXPECT_NEAR(record->plies[0].outerReveal, 0.75, 1e-6);
    EXPECT_NEAR(record->plies[1].innerReveal, 0.30, 1e-6);
    EXPECT_NEAR(record->plies[1].outerReveal, 0.00, 1e-6);
}

TEST_F(RevealTest, AWindowsRevealsLeaveItsFrameOut) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId frame = style<QelDbWindowStyle>(L"Fenster", [](QelDbWindowStyle& st) {
        ASSERT_EQ(st.setFrameWidth(0.05), Korv::eOk);
        ASSERT_EQ(st.setFrameDepth(0.10), Korv::eOk);
        ASSERT_EQ(st.setSashWidth(0.05), Korv::eOk);
    });
    auto* w = new QelDbWindow;
    ASSERT_EQ(w->setStyleId(frame), Korv::eOk);
    const KvDbObjectId window = fill(w, wallId, 1.20, 1.30);
    endcaps(window);
    const std::wstring before = kvdump::dumpDatabase(db.get());
    QzArray<double> inner, outer;
    measure(window, inner, outer);
    ASSERT_EQ(inner.GetSize(), 2);
    ASSERT_EQ(outer.GetSize(), 2);
    const double all = inner[0] + inner[1] + outer[0] + outer[1];
    EXPECT_GT(all, 0.0);
    EXPECT_NEAR(all, 5.0 * (0.30 - 0.10), 1e-6) << "the lining less the 0.10 deep frame";
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
}

TEST_F(RevealTest, ShapeBodiesOfADoorWithoutTheFrameFlagAndOfAPlainOpening) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId frame = style<QelDbDoorStyle>(L"Tuer", [](QelDbDoorStyle& st) {
        ASSERT_EQ(st.setFrameWidth(0.05), Korv::eOk);
        ASSERT_EQ(st.setFrameDepth(0.10), Korv::eOk);
    });
    auto* d = new QelDbDoor;
    ASSERT_EQ(d->setStyleId(frame), Korv::eOk);
    const KvDbObjectId door = fill(d, wallId, 0.885, 2.01);
    const KvDbObjectId plain = fill(new QelDbOpening, wallId, 1.20, 1.30, 3.0);
    auto size = [&](KvDbObjectId id, bool withPosition) {
        Volumod::Body body;
        EXPECT_EQ(reveals->getShapeBody(id, body, wallId, withPosition), Korv::eOk);
        const Volumod::Interval3d box = body.interval();
        return std::pair<double, double>(box.upper().x - box.lower().x, box.upper().z - box.lower().z);
    };
    auto [cw, ch] = size(door, false);
    EXPECT_NEAR(cw, 0.885, 1e-9);
    EXPECT_NEAR(ch, 1.96, 1e-9) << "the clear door loses one frame width of height";
    auto [ow, oh] = size(door, true);
    EXPECT_NEAR(ow, 0.985, 1e-9);
    EXPECT_NEAR(oh, 2.06, 1e-9);
    for (bool withPosition : {false, true}) {
        auto [pw, ph] = size(plain, withPosition);
        EXPECT_NEAR(pw, 1.20, 1e-9);
        EXPECT_NEAR(ph, 1.30, 1e-9);
    }
    Volumod::Body none;
    EXPECT_EQ(reveals->getShapeBody(KvDbObjectId(), none, wallId, false), Korv::eNullId);
}

// A wall 0.30 thick (y from -0.15 to 0.15) and 1.50 high whose hole, 1.00 wide and reaching the
// wall's top from 0.50, is straight on the -y half and splays to 1.20 wide on the +y half: the
// splayed zone's area goes to the splay's side. (The hole is a notch so that no wall face has
// an inner loop.)
TEST_F(RevealTest, SplayedOpeningGivesItsSplayToItsSide) {
    using Volumod::Point3d;
    const Volumod::Body straightPart = Volumod::Body::box(Point3d(0.5, -0.15, 0.5), Volumod::Vector3d(1.0, 0.15, 1.0));
    const Point3d splayCorners[] = {{0.5, 0, 0.5},    {1.5, 0, 0.5},    {1.5, 0, 1.5},    {0.5, 0, 1.5},
                                    {0.4, 0.15, 0.5}, {1.6, 0.15, 0.5}, {1.6, 0.15, 1.5}, {0.4, 0.15, 1.5}};
    Volumod::Body hole = Volumod::Body::convexHull(splayCorners, 8);
    hole += straightPart;
    Volumod::Body wall = Volumod::Body::box(Point3d(0, -0.15, 0), Volumod::Vector3d(2.0, 0.30, 1.5));
    wall -= hole;
    const double splay = 0.15 * (1.0 + 1.2) / 2 + 2 * std::hypot(0.1, 0.15);  // sill and two jambs
    const double straight = 3 * 0.15;
    struct Case {
        double outerY;
        double inner, outer;
    };
    for (const Case& c : {Case{1.0, straight, splay}, Case{-1.0, splay, straight}}) {
        SCOPED_TRACE(c.outerY);
        Volumod::Body shape = Volumod::Body::box(Point3d(0.5, -0.3, 0.5), Volumod::Vector3d(1.0, 0.6, 1.0));
        QzArray<double> inner, outer;
        ASSERT_EQ(reveals->getOpeningReveal({&wall}, hole, shape, 4, KvGeVector2d(0, c.outerY), KvGePoint3d(1, 0, 1), inner,
                                            outer),
                  Korv::eOk);
        expectList(inner, {c.inner});
        expectList(outer, {c.outer});
    }
    // The straight prism as the hole: split at the middle, half on each side.
    Volumod::Body prism = Volumod::Body::box(Point3d(0.5, -0.15, 0.5), Volumod::Vector3d(1.0, 0.30, 1.0));
    Volumod::Body plain = Volumod::Body::box(Point3d(0, -0.15, 0), Volumod::Vector3d(2.0, 0.30, 1.5));
    plain -= prism;
    Volumod::Body shape = Volumod::Body::box(Point3d(0.5, -0.3, 0.5), Volumod::Vector3d(1.0, 0.6, 1.0));
    QzArray<double> inner, outer;
    ASSERT_EQ(reveals->getOpeningReveal({&plain}, prism, shape, 4, KvGeVector2d(0, 1), KvGePoint3d(1, 0, 1), inner, outer),
              Korv::eOk);
    expectList(inner, {0.45});
    expectList(outer, {0.45});
}

// A hole the wall closes round on every side: the wall's faces have the hole as an inner loop,
// and the hole's own end faces, lying in that loop, touch no wall surface. Straight and
// splayed as above.
TEST_F(RevealTest, AFaceLyingInTheWallFacesHoleIsNoReveal) {
    using Volumod::Point3d;
    const Volumod::Body prism = Volumod::Body::box(Point3d(0.5, -0.15, 0.5), Volumod::Vector3d(1.0, 0.30, 1.0));
    const Point3d splayCorners[] = {{0.5, 0, 0.5},    {1.5, 0, 0.5},    {1.5, 0, 1.5},    {0.5, 0, 1.5},
                                    {0.4, 0.15, 0.4}, {1.6, 0.15, 0.4}, {1.6, 0.15, 1.6}, {0.4, 0.15, 1.6}};
    Volumod::Body splayed = Volumod::Body::convexHull(splayCorners, 8);
    splayed += Volumod::Body::box(Point3d(0.5, -0.15, 0.5), Volumod::Vector3d(1.0, 0.15, 1.0));
    const double straightHalf = 4 * 1.0 * 0.15;
    const double splay = 4 * (1.0 + 1.2) / 2 * std::hypot(0.1, 0.15);  // four slanted trapezoids
    struct Case {
        const Volumod::Body* hole;
        double inner, outer;
    };
    for (const Case& c : {Case{&prism, straightHalf, straightHalf}, Case{&splayed, straightHalf, splay}}) {
        SCOPED_TRACE(c.hole == &prism ? "straight" : "splayed");
        Volumod::Body wall = Volumod::Body::box(Point3d(0, -0.15, 0), Volumod::Vector3d(2.0, 0.30, 2.0));
        wall -= *c.hole;
        Volumod::Body shape = Volumod::Body::box(Point3d(0.5, -0.3, 0.5), Volumod::Vector3d(1.0, 0.6, 1.0));
        QzArray<double> inner, outer;
        ASSERT_EQ(reveals->getOpeningReveal({&wall}, *c.hole, shape, 4, KvGeVector2d(0, 1), KvGePoint3d(1, 0, 1),
                                            inner, outer),
                  Korv::eOk);
        expectList(inner, {c.inner});
        expectList(outer, {c.outer});
    }
}

// The same wall with a rebated hole: 1.20 wide on the -y half, 1.00 on the +y half, its shape
// the 1.20 prism. The rebate's surfaces (two jambs of 0.15 and two steps of 0.10) go to the side
// the rebate stands on; with fewer than 4 reveal sides the sill in front of the rebate joins them.
TEST_F(RevealTest, RebatedOpeningGivesItsQuoinToItsSide) {
    using Volumod::Point3d;
    Volumod::Body hole = Volumod::Body::box(Point3d(0.4, -0.15, 0.5), Volumod::Vector3d(1.2, 0.15, 1.0));
    hole += Volumod::Body::box(Point3d(0.5, 0, 0.5), Volumod::Vector3d(1.0, 0.15, 1.0));
    Volumod::Body wall = Volumod::Body::box(Point3d(0, -0.15, 0), Volumod::Vector3d(2.0, 0.30, 1.5));
    wall -= hole;
    const double quoin = 2 * 0.15 + 2 * 0.10, straight = 2 * 0.15 + 0.33, sill = 1.0 * 0.15;
    struct Case {
        double outerY;
        unsigned sides;
        double inner, outer;
    };
    for (const Case& c : {Case{1.0, 4, straight, quoin}, Case{-1.0, 4, quoin, straight},
                          Case{1.0, 2, straight - sill, quoin + sill}}) {
        SCOPED_TRACE(testing::Message() << c.outerY << " " << c.sides);
        // The prism reaches above the wall, so that the rebate's tops are no wall surface it touches.
        Volumod::Body shape = Volumod::Body::box(Point3d(0.4, -0.3, 0.5), Volumod::Vector3d(1.2, 0.6, 1.1));
        QzArray<double> inner, outer;
        ASSERT_EQ(reveals->getOpeningReveal({&wall}, hole, shape, c.sides, KvGeVector2d(0, c.outerY),
                                            KvGePoint3d(1, 0, 1), inner, outer),
                  Korv::eOk);
        expectList(inner, {c.inner});
        expectList(outer, {c.outer});
    }
}

TEST_F(RevealTest, NoEndcapStyleDifferentJambsOrNoOpeningGiveNoReveals) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId bare = fill(new QelDbOpening, wallId, 1.0, 1.0, 0.5);
    QzArray<double> inner, outer;
    measure(bare, inner, outer);
    EXPECT_EQ(inner.GetSize(), 0) << "no opening end-cap style";
    EXPECT_EQ(outer.GetSize(), 0);

    KvDbObjectId wallCap;
    ASSERT_EQ(QelDbEndcapStyle::create(db.get(), L"Anschlag", wallCap), Korv::eOk);
    const KvDbObjectId odd = fill(new QelDbOpening, wallId, 1.0, 1.0, 3.0);
    endcaps(odd, wallCap);
    measure(odd, inner, outer);
    EXPECT_EQ(inner.GetSize(), 0) << "the first two end caps differ";
    unsigned sides = 9;
    EXPECT_EQ(reveals->getRevealSides(sides, KvDbObjectId()), Korv::eNullId);
    EXPECT_EQ(sides, 0u);

    inner.Add(1.0);
    reveals->getReveals(nullptr, inner, outer);
    EXPECT_EQ(inner.GetSize(), 0) << "a null opening empties the lists";
}

} // namespace
