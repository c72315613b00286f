// The reveal adapter's body of an opening whose jambs are shaped by end caps (only when the
// end caps carry reveal data), its position across the wall, the adding pieces of an end
// cap, and the outline of a corner window's leg in each of its two walls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AdapterTestUtil.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfReveals.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdump/KvDump.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "volumod/Body.h"

namespace {
// Opens the protected reveal work to the tests.
struct RevealBodyProbe : ZevaIfReveals {
    using ZevaIfReveals::getAddingBodyProfile;
    using ZevaIfReveals::getExtrusionRing;
    using ZevaIfReveals::setEndcapOffset;
};

QelGePolyline2d chainThrough(std::initializer_list<KvGePoint2d> pts) {
    QelGePolyline2d chain;
    const KvGePoint2d* prev = nullptr;
    for (const KvGePoint2d& p : pts) {
        if (prev != nullptr) {
            EXPECT_EQ(chain.appendSegment(new QelGeSegment2d(*prev, p)), Korv::eOk);
        }
        prev = &p;
    }
    return chain;
}

struct RevealBodyTest : AdapterTest {
    ZevaIfReveals* reveals = ZevaIfReveals::instance();
    KvDbObjectId wallId, openingId, anchorId, capId, openingCapId;

    // A wall 0.30 thick; its end cap (component 0) reaches 0.05 along the wall over the whole
    // thickness and is offset by -0.03: the jamb stands 0.03 into the opening.
    void SetUp() override {
        AdapterTest::SetUp();
        wallId = wall({0.30});
        ASSERT_EQ(QelDbEndcapStyle::create(db.get(), L"Anschlag", capId), Korv::eOk);
        QelDbEndcapStyle* cap = nullptr;
        ASSERT_EQ(kvdbOpenObject(cap, capId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(cap->setComponentProfile(0, chainThrough({{0, 0}, {0.05, 0}, {0.05, 0.3}, {0, 0.3}}), -0.03),
                  Korv::eOk);
        cap->close();
        ASSERT_EQ(QelDbOpeningEndcapStyle::create(db.get(), L"Leibung", openingCapId), Korv::eOk);
        QelDbOpeningEndcapStyle* sides = nullptr;
        ASSERT_EQ(kvdbOpenObject(sides, openingCapId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(sides->setSides(capId, 4), Korv::eOk);
        sides->close();
    }
    void TearDown() override {
        ZevaIfFilling::instance()->setOwnerId(KvDbObjectId());
        AdapterTest::TearDown();
    }
    // Anchors the filling (1.0 x 2.0 at offset 1.0, sill 0.9) with the end cap at both jambs.
    void place(QelDbOpeningBase* o) {
        openingId = fill(o, wallId, 1.0, 2.0);
        QelDbOpeningBase* opening = nullptr;
        ASSERT_EQ(kvdbOpenObject(opening, openingId, KvDb::kForRead), Korv::eOk);
        anchorId = opening->anchorId();
        opening->close();
        withAnchor([&](QelDbAnchorOpeningToWall& a) {
            a.setStartEndcapStyle(capId);
            a.setEndEndcapStyle(capId);
        });
    }
    template <class Change>
    void withAnchor(Change change) {
        QelDbAnchorOpeningToWall* a = nullptr;
        ASSERT_EQ(kvdbOpenObject(a, anchorId, KvDb::kForWrite), Korv::eOk);
        change(*a);
        a->close();
    }
    void markRevealData() {
        resbuf* items = kvutBuildList(70, 1, 0);
        ASSERT_EQ(QzVoDRecordManager::instance().setXRecord(capId, items, L"REVEALS_DATA"), Korv::eOk);
        kvutRelRb(items);
    }
    // The reveal body of the filling (the filling data taken first); the adding pieces'
    // volumes and ring indexes go to the lists when given (the pieces are deleted).
    bool body(Volumod::Body& out, bool position = true, std::vector<double>* pieceVolumes = nullptr,
              KvArray<int>* ringIndexes = nullptr) {
        QelDbOpeningBase* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, openingId, KvDb::kForRead), Korv::eOk);
        reveals->getFillingData(o);
        KvArray<double> thicknesses, offsets;
        thicknesses.append(0.30);
        offsets.append(-0.15);
        KvArray<void*> pieces;
        KvArray<int> indexes;
        const bool made = reveals->getRevealBodies(o, 0.30, thicknesses, offsets, out, pieces, indexes, position);
        o->close();
        for (int i = 0; i < pieces.length(); ++i) {
            if (pieceVolumes != nullptr) pieceVolumes->push_back(static_cast<Volumod::Body*>(pieces[i])->volume());
            delete static_cast<Volumod::Body*>(pieces[i]);
        }
        if (ringIndexes != nullptr) *ringIndexes = indexes;
        return made;
    }
};

TEST_F(RevealBodyTest, OnlyEndcapsWithRevealDataShapeTheBody) {
    place(new QelDbOpening);
    Volumod::Body b;
    EXPECT_FALSE(body(b)) << "the anchor names no opening end-cap style";
    EXPECT_TRUE(b.isNull());
    withAnchor([&](QelDbAnchorOpeningToWall& a) { a.setEndcapOverride(openingCapId); });
    EXPECT_FALSE(body(b)) << "the wall end-cap style carries no reveal data";
    EXPECT_TRUE(b.isNull());

    markRevealData();
    ASSERT_TRUE(body(b));
    // Ten wall widths deep; inside the wall the jambs and the head stand 0.03 into the
    // opening, the sill is not swept.
    EXPECT_NEAR(b.volume(), 1.0 * 2.0 * 3.0 - 0.30 * (1.0 * 2.0 - 0.94 * 1.97), 1e-6);
    const Volumod::Interval3d box = b.interval();
    EXPECT_NEAR(box.lower().x, 1.0, 1e-9);
    EXPECT_NEAR(box.upper().x, 2.0, 1e-9);
    EXPECT_NEAR(box.lower().y, -1.5, 1e-9) << "a plain opening is centred on the wall";
    EXPECT_NEAR(box.upper().y, 1.5, 1e-9);
    EXPECT_NEAR(box.lower().z, 0.9, 1e-9);
    EXPECT_NEAR(box.upper().z, 2.9, 1e-9);
    // Only the ending style named: the cross-sections come from the second profile.
    withAnchor([&](QelDbAnchorOpeningToWall& a) { a.setStartEndcapStyle(KvDbObjectId()); });
    ASSERT_TRUE(body(b));
    EXPECT_EQ(reveals->endcapProfile1()->numRings(), 0);
    EXPECT_EQ(reveals->endcapProfile2()->numRings(), 1);
    EXPECT_NEAR(b.volume(), 1.0 * 2.0 * 3.0 - 0.30 * (1.0 * 2.0 - 0.94 * 1.97), 1e-6);
    withAnchor([&](QelDbAnchorOpeningToWall& a) { a.setStartEndcapStyle(capId); });

    // The end-cap style id: read, cleared (then no reveals), written back.
    KvDbObjectId saved;
    EXPECT_EQ(reveals->getEndcapStyleId(anchorId, saved), Korv::eOk);
    EXPECT_EQ(saved, openingCapId);
    QelDbOpeningBase* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, openingId, KvDb::kForRead), Korv::eOk);
    reveals->resetRevealEndcaps(o);
    o->close();
    EXPECT_FALSE(body(b));
    EXPECT_EQ(reveals->setEndcapStyleId(anchorId, saved), Korv::eOk);
    const std::wstring restored = kvdump::dumpDatabase(db.get());
    EXPECT_TRUE(body(b));
    // The filling body clears and restores the id around its own use of the reveal bodies.
    ASSERT_EQ(kvdbOpenObject(o, openingId, KvDb::kForRead), Korv::eOk);
    ZevaIfFilling::instance()->setObject(o);
    Volumod::Body inWall;
    EXPECT_EQ(ZevaIfFilling::instance()->getBody(inWall), Korv::eOk);
    ZevaIfFilling::instance()->setObject(nullptr);
    o->close();
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), restored);

    KvDbObjectId none = saved;
    EXPECT_EQ(reveals->getEndcapStyleId(KvDbObjectId(), none), Korv::eOk);
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(reveals->setEndcapStyleId(KvDbObjectId(), saved), Korv::eOk);
    EXPECT_NE(reveals->getEndcapStyleId(wallId, none), Korv::eOk) << "the id of something that is no anchor";
    EXPECT_NE(reveals->setEndcapStyleId(wallId, saved), Korv::eOk);
}

TEST_F(RevealBodyTest, WindowsSitWhereTheirFrameSitsAcrossTheWall) {
    const KvDbObjectId styleId = style<QelDbWindowStyle>(L"Fenster", [](QelDbWindowStyle& s) {
        EXPECT_EQ(s.setFrameWidth(0.05), Korv::eOk);
        EXPECT_EQ(s.setFrameDepth(0.08), Korv::eOk);
    });
    auto* window = new QelDbWindow;
    place(window);
    setStyle<QelDbWindow>(openingId, styleId);
    withAnchor([&](QelDbAnchorOpeningToWall& a) { a.setEndcapOverride(openingCapId); });
    markRevealData();
    struct Case {
        const char* what;
        bool follows, flipped;
        QelDbAnchorOpeningToWall::Position position;
        double middleY;
    } cases[] = {
        {"placed 0.04 off the middle", false, false, {0.04, 0, 0}, -0.04},
        {"centred: the offset counts negated", false, false, {0.04, 2, 1}, 0.04},
        {"flipped across the wall", false, true, {0.04, 0, 0}, 0.08 - 0.30 + 0.04},
        {"the frame follows the wall", true, false, {0.04, 0, 0}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QelDbWindowStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, styleId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(s->setAutoAdjustFrameDepthToWallWidth(c.follows), Korv::eOk);
        s->close();
        withAnchor([&](QelDbAnchorOpeningToWall& a) {
            a.setPosition(c.position);
            a.setFlips(false, c.flipped);
        });
        Volumod::Body b;
        ASSERT_TRUE(body(b));
        const Volumod::Interval3d box = b.interval();
        EXPECT_NEAR((box.lower().y + box.upper().y) / 2.0, c.middleY, 1e-9);
        EXPECT_NEAR(box.lower().x, 1.05, 1e-9) << "the clear opening: moved by one frame width";
        Volumod::Body unplaced;
        ASSERT_TRUE(body(unplaced, false));
        EXPECT_NEAR(unplaced.interval().lower().x, 1.0, 1e-9);
    }
}

TEST(RevealCrossSections, AddingPiecesKeepTheirComponentAndTinyRingsGiveNoFace) {
    RevealBodyProbe probe;
    // Component 0 stays between the heights of its first and last point; component 1 turns
    // back below its first point by 0.02 over 0.04.
    QelGeProfile endcaps;
    KvArray<KvGePoint2d> plain, turning;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(0.05, 0), KvGePoint2d(0.05, 0.1), KvGePoint2d(0, 0.1)})
        plain.append(p);
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0.12), KvGePoint2d(0.04, 0.12), KvGePoint2d(0.04, 0.1),
                                 KvGePoint2d(0.08, 0.1), KvGePoint2d(0.08, 0.3), KvGePoint2d(0, 0.3)})
        turning.append(p);
    ASSERT_EQ(endcaps.appendRing(new QelGeRing(plain)), Korv::eOk);
    ASSERT_EQ(endcaps.appendRing(new QelGeRing(turning)), Korv::eOk);
    QelGeProfile pieces;
    KvArray<int> indexes;
    KvArray<double> ratios;
    probe.setEndcapOffset(0.0);
    probe.getAddingBodyProfile(endcaps, pieces, indexes, ratios, true);
    ASSERT_EQ(pieces.numRings(), 1);
    ASSERT_EQ(indexes.length(), 1);
    EXPECT_EQ(indexes[0], 1);
    EXPECT_NEAR(std::fabs(pieces.ringAt(0)->area()), 0.04 * 0.02, 1e-9);
    KvGePoint2d lo, hi;
    pieces.getExtents(lo, hi);
    EXPECT_GE(lo.x, -1e-9) << "mirrored about the Y axis";

    // A cross-section becomes a face across the path; one of area below 1e-5 does not.
    Volumod::Body face;
    const QelGeProfile square = [] {
        QelGeProfile p;
        KvArray<KvGePoint2d> pts;
        for (const KvGePoint2d& q :
             {KvGePoint2d(-0.03, 0), KvGePoint2d(0, 0), KvGePoint2d(0, 0.3), KvGePoint2d(-0.03, 0.3)})
            pts.append(q);
        EXPECT_EQ(p.appendRing(new QelGeRing(pts)), Korv::eOk);
        return p;
    }();
    ASSERT_TRUE(probe.getExtrusionRing(*square.ringAt(0), 0.3, 0.0, KvGePoint3d(1, 0, 0), KvGeVector3d(0, 1, 0), face));
    ASSERT_EQ(face.faceCount(), 1);
    EXPECT_NEAR(face.faceList()->area(), 0.03 * 0.3, 1e-9);
    EXPECT_NEAR(face.faceList()->plane().normal().y, 1.0, 1e-9) << "facing along the path";
    EXPECT_NEAR(face.faceList()->plane().dist(Volumod::Point3d(1, 0, 0)), 0.0, 1e-9) << "at the path's start";
    QelGeProfile tiny;
    KvArray<KvGePoint2d> t;
    for (const KvGePoint2d& q : {KvGePoint2d(0, 0), KvGePoint2d(0.001, 0), KvGePoint2d(0.001, 0.001)}) t.append(q);
    ASSERT_EQ(tiny.appendRing(new QelGeRing(t)), Korv::eOk);
    EXPECT_FALSE(probe.getExtrusionRing(*tiny.ringAt(0), 0.3, 0.0, KvGePoint3d(), KvGeVector3d(0, 1, 0), face));
    EXPECT_TRUE(face.isNull());
    EXPECT_FALSE(probe.getExtrusionRing(*square.ringAt(0), 0.3, 0.0, KvGePoint3d(), KvGeVector3d(0, 0, 0), face));
}

TEST_F(RevealBodyTest, CornerWindowLegInEachOfItsWalls) {
    // Wall A along X to (6, 0), wall B from there along Y; the window sits at the end of A
    // (1.2 of it there) and turns 0.9 into B.
    auto* b = new QelDbWall;
    ASSERT_EQ(b->set(KvGePoint3d(6, 0, 0), KvGePoint3d(6, 6, 0), 0.30, 2.75), Korv::eOk);
    const KvDbObjectId wallB = add(b);
    const KvDbObjectId id = fill(new QelDbWindow, wallId, 1.2, 1.5, 4.8);
    QelDbWindow* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
    QelCornerWindowRecord r;
    r.currentWallId = wallId;
    r.connectedWallId = wallB;
    r.jointPoint = KvGePoint3d(1.2, 0, 0);
    r.currentWallFlipped = true;
    r.currentLegLength = 1.2;
    r.connectedLegLength = 0.9;
    ASSERT_EQ(w->setCornerRecord(r), Korv::eOk);
    w->close();

    ZevaIfFilling* filling = ZevaIfFilling::instance();
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    // The body is 1.2 deep (four wall thicknesses) and as long as the leg in the owner wall;
    // the plane halving the corner takes the triangle 0.6 x 0.6 beyond it off the leg, in
    // the connected wall after the turn. Without an owner wall the window's area is both legs',
    // (1.2 + 0.9) x 1.5; its width stays the host's, the first leg.
    struct Case {
        KvDbObjectId owner;
        double width, area, volume, bodyStartX, bodyEndX;
    } cases[] = {{KvDbObjectId(), 1.2, 2.1 * 1.5, 1.2 * 1.2 * 1.5, 4.8, 6.0},
                 {wallId, 1.2, 1.2 * 1.5, (1.2 * 1.2 - 0.18) * 1.5, 4.8, 6.0},
                 {wallB, 0.9, 0.9 * 1.5, (0.9 * 1.2 - 0.18) * 1.5, 0.0, 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        filling->setOwnerId(c.owner);
        filling->setOwnerLocation(KvGePoint3d(6, 0, 0.9));
        double width = 0.0, area = 0.0;
        EXPECT_EQ(filling->getWidth(w, width), Korv::eOk);
        EXPECT_NEAR(width, c.width, 1e-9);
        EXPECT_EQ(filling->getArea(w, area), Korv::eOk);
        EXPECT_NEAR(area, c.area, 1e-9);
        filling->setObject(w);
        Volumod::Body leg;
        EXPECT_EQ(filling->getBody(leg), Korv::eOk);
        filling->setObject(nullptr);
        EXPECT_NEAR(leg.volume(), c.volume, 1e-9);
        EXPECT_NEAR(leg.interval().lower().x, c.bodyStartX, 1e-9) << "in the owner wall's coordinates";
        EXPECT_NEAR(leg.interval().upper().x, c.bodyEndX, 1e-9);
    }
    // The faces the leg takes on its walls, each up to the mitre (the corner is open past the joint
    // on the outer side): in A 1.2 + 0.15 on the -Y face and 1.2 - 0.15 on the +Y face; in B 0.9 +
    // 0.15 on the +X face (from B's end) and 0.9 - 0.15 on the -X face.
    struct Sides {
        KvDbObjectId owner;
        std::vector<double> left, right;
    } sides[] = {{wallId, {1.05 * 1.5}, {1.35 * 1.5}}, {wallB, {0.75 * 1.5}, {1.05 * 1.5}}};
    for (const Sides& c : sides) {
        filling->setOwnerId(c.owner);
        filling->setObject(w);
        QzArray<double> left, right;
        EXPECT_EQ(filling->getArea(left, right), Korv::eOk);
        filling->setObject(nullptr);
        adaptertest::expectList(left, c.left);
        adaptertest::expectList(right, c.right);
    }
    // A leg of no length in the connected wall takes nothing of it.
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
    r.connectedLegLength = 0.0;
    ASSERT_EQ(w->setCornerRecord(r), Korv::eOk);
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    filling->setOwnerId(wallB);
    filling->setObject(w);
    {
        Volumod::Body none;
        EXPECT_EQ(filling->getBody(none), Korv::eOk);
        EXPECT_TRUE(none.isNull());
        QzArray<double> left, right;
        EXPECT_EQ(filling->getArea(left, right), Korv::eOk);
        adaptertest::expectList(left, {0.0});
        adaptertest::expectList(right, {0.0});
    }
    filling->setObject(nullptr);
    r.connectedLegLength = 0.9;

    // A wall of the corner that cannot be found: the whole window.
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
    r.connectedWallId = openingCapId;
    ASSERT_EQ(w->setCornerRecord(r), Korv::eOk);
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    double width = 0.0;
    EXPECT_EQ(filling->getWidth(w, width), Korv::eOk);
    EXPECT_NEAR(width, 1.2, 1e-9);
    w->close();
}

TEST_F(RevealBodyTest, AddingPiecesComeBackOneByOneWithTheirComponent) {
    // The end cap turns back below the height it starts at: one adding piece 0.04 x 0.02.
    QelDbEndcapStyle* cap = nullptr;
    ASSERT_EQ(kvdbOpenObject(cap, capId, KvDb::kForWrite), Korv::eOk);
    cap->removeAllProfiles();
    ASSERT_EQ(cap->setComponentProfile(
                  0, chainThrough({{0, 0.02}, {0.04, 0.02}, {0.04, 0}, {0.08, 0}, {0.08, 0.3}, {0, 0.3}}), 0.0),
              Korv::eOk);
    cap->close();
    place(new QelDbOpening);
    withAnchor([&](QelDbAnchorOpeningToWall& a) { a.setEndcapOverride(openingCapId); });
    markRevealData();
    Volumod::Body b;
    std::vector<double> pieces;
    KvArray<int> indexes;
    ASSERT_TRUE(body(b, true, &pieces, &indexes));
    ASSERT_EQ(indexes.length(), 1);
    EXPECT_EQ(indexes[0], 0) << "the piece of component 0";
    ASSERT_EQ(pieces.size(), 1u);
    // Swept along the jambs and the head (5.0 long) 0 to 0.04 outside the outline, with
    // mitred corners; the strip the end cap leaves free 0.04 to 0.08 outside is added too.
    const double piece0 = 0.02 * (5.0 * 0.04 + 2 * 0.04 * 0.04);
    const double strip = 0.02 * (5.0 * 0.04 + 2 * (0.08 * 0.08 - 0.04 * 0.04));
    EXPECT_NEAR(pieces[0], piece0, 1e-9);
    EXPECT_NEAR(b.volume(), 1.0 * 2.0 * 3.0 + piece0 + strip, 1e-9) << "the piece and the strip united into the body";
}

} // namespace
