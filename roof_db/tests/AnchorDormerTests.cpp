// The anchors of a dormer to its host roof, roof slab and composite roof: placement on the face
// under the dormer, what the running command means for the offset, the grip-stretch list,
// filing and the faults built soundly.
#include <cmath>

#include "MasterRoofTestUtil.h"
#include "ZevaRoofDb/JnDbDormerGeometry.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "qelbase/QelEcsData.h"
#include "qelbase/QelScaleInfo.h"

namespace {
const KvGeTol kTight(1e-9, 1e-9);
} // namespace

struct AnchorDormerTest : MasterRoofTest {
    KvDbObjectId roof, dormer, anchor;

    /// A shed roof (rising along y) with a dormer anchored to it near (4, 2).
    void placeOnShed(KvGePoint3d at = KvGePoint3d(4, 2, 0)) {
        roof = addRoof(false);
        dormer = addDormer(at);
        anchorDormer<ZevaDbAnchorDormerToRoof>(
            [](ZevaDbAnchorDormerToRoof* a, const QelDbGeo* host) { EXPECT_EQ(a->initialize(host), Korv::eOk); });
        QelDbGeo* d = openFor<QelDbGeo>(dormer, KvDb::kForWrite);
        ASSERT_EQ(qel::setAnchoredLocation(d, at), Korv::eOk);
        d->close();
    }
    /// A composite roof with a dormer anchored to it at plan point `at`.
    void placeOnComposite(KvGePoint3d at = KvGePoint3d(1, 4, 0)) {
        roof = addCompositeRoof();
        dormer = addDormer(at);
        anchorDormer<ZevaDbAnchorDormerToComplexRoof>(
            [](ZevaDbAnchorDormerToComplexRoof* a, const QelDbGeo* host) { a->initialize(host); });
        QelDbGeo* d = openFor<QelDbGeo>(dormer, KvDb::kForWrite);
        ASSERT_EQ(qel::setAnchoredLocation(d, at), Korv::eOk);
        d->close();
    }
    template <class Anchor, class Init>
    void anchorDormer(Init init) {
        QelDbGeo* host = openFor<QelDbGeo>(roof);
        QelDbGeo* d = openFor<QelDbGeo>(dormer, KvDb::kForWrite);
        auto* a = new Anchor;
        init(a, host);
        EXPECT_EQ(a->setReferenceId(roof, QelDbAnchorToRef::kFollowReference), Korv::eOk);
        EXPECT_EQ(d->setAnchor(a), Korv::eOk);
        anchor = a->objectId();
        a->close();
        d->close();
        host->close();
    }
    KvGePoint3d start() {
        ZevaDbDormer* d = openFor<ZevaDbDormer>(dormer);
        const KvGePoint3d p = d->startPoint();
        d->close();
        return p;
    }
    double insertionHeight() {
        ZevaDbDormer* d = openFor<ZevaDbDormer>(dormer);
        const double h = d->insertionHeight();
        d->close();
        return h;
    }
    template <class A = ZevaDbAnchorDormerToRoof>
    KvGeVector3d offset() {
        A* a = openFor<A>(anchor);
        const KvGeVector3d v = a->offset();
        a->close();
        return v;
    }
    void transform(const KvDbObjectId& id, const KvGeMatrix3d& m) {
        KvDbEntity* e = openFor<KvDbEntity>(id, KvDb::kForWrite);
        EXPECT_EQ(e->transformBy(m), Korv::eOk);
        e->close();
    }
    /// The height of the shed roof's top surface above plan point (x, y).
    static double topAt(double y) { return y * std::tan(kSlope) + 0.2 / std::cos(kSlope); }
    static constexpr double kTilt = 20.0 * KvGe::kPi / 180.0;
    /// A roof slab tilted up along y about the x axis, with a dormer placed at plan (3, 2).
    void placeOnSlab() {
        roof = addSlab(KvGePoint3d::kOrigin);
        QelDbGeo* s = openFor<QelDbGeo>(roof, KvDb::kForWrite);
        ASSERT_EQ(s->setEcs(KvGeMatrix3d::rotation(kTilt, KvGeVector3d::kXAxis)), Korv::eOk);
        s->close();
        dormer = addDormer(KvGePoint3d(3, 2, 0));
        anchorDormer<ZevaDbAnchorDormerToRoofSlab>([](ZevaDbAnchorDormerToRoofSlab*, const QelDbGeo*) {});
        QelDbGeo* d = openFor<QelDbGeo>(dormer, KvDb::kForWrite);
        ASSERT_EQ(qel::setAnchoredLocation(d, KvGePoint3d(3, 2, 0)), Korv::eOk);
        d->close();
    }
    /// The slab's top plane height over plan point y (its first edge runs along x at y = 0).
    static double slabTopAt(double y) { return y * std::tan(kTilt) + 0.2 / std::cos(kTilt); }
};

TEST_F(AnchorDormerTest, ADormerIsPlacedOnTheTopOfTheFaceUnderIt) {
    placeOnShed();
    EXPECT_TRUE(start().isEqualTo(KvGePoint3d(4, 2, topAt(2)), kTight));
    ZevaDbAnchorDormerToRoof* a = openFor<ZevaDbAnchorDormerToRoof>(anchor);
    EXPECT_EQ(a->state().faceIndex, 0);
    // The axes follow the face: x along the eave, y up the slope.
    EXPECT_TRUE(a->state().edgeDirection.isEqualTo(KvGeVector3d::kXAxis, kTight));
    EXPECT_TRUE(a->state().slopeDirection.isEqualTo(KvGeVector3d::kYAxis, kTight));
    a->close();
    ZevaDbDormer* d = openFor<ZevaDbDormer>(dormer);
    EXPECT_TRUE(d->direction().isEqualTo(KvGeVector3d::kXAxis, kTight));
    d->close();
    EXPECT_NEAR(insertionHeight(), topAt(2), 1e-9) << "taken from the placed point";
}

TEST_F(AnchorDormerTest, MovingTheRoofAloneCarriesTheDormerAlong) {
    placeOnShed();
    const KvGePoint3d before = start();
    const KvGeVector3d offsetBefore = offset();
    const double heightBefore = insertionHeight();
    {
        KvEdCommandStack::Scope command(L"MOVE");
        kvcore::SelectionScope selection({roof});
        transform(roof, KvGeMatrix3d::translation(KvGeVector3d(1.0, 0.5, 0.0)));
    }
    EXPECT_TRUE(start().isEqualTo(before + KvGeVector3d(1.0, 0.5, 0.0), kTight));
    EXPECT_TRUE(offset().isEqualTo(offsetBefore, kTight));
    EXPECT_NEAR(insertionHeight(), heightBefore, 1e-9);
    // While the dormer passes its roof's notification on, it is put back onto the roof at its
    // insertion height above the roof's elevation.
    {
        KvEdCommandStack::Scope command(L"MOVE");
        kvcore::SelectionScope selection({roof});
        ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextNotifying);
        transform(roof, KvGeMatrix3d::translation(KvGeVector3d(-1.0, 0.0, 0.0)));
        ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextNone);
    }
    EXPECT_TRUE(start().isEqualTo(before + KvGeVector3d(0.0, 0.5, 0.0), KvGeTol(1e-6, 1e-6)));
    EXPECT_NEAR(insertionHeight(), heightBefore, 1e-9);
}

TEST_F(AnchorDormerTest, MovingTheDormerAloneReplacesItOnTheFaceWithANewOffset) {
    placeOnShed();
    const KvGePoint3d before = start();
    const KvGeVector3d offsetBefore = offset();
    {
        KvEdCommandStack::Scope command(L"_MOVE");
        kvcore::SelectionScope selection({dormer});
        transform(dormer, KvGeMatrix3d::translation(KvGeVector3d(0.5, 1.0, 0.0)));
    }
    // At anchor point + offset + translation, brought down onto the face.
    const KvGePoint3d expected(4.5, 3.0, topAt(3.0));
    EXPECT_TRUE(start().isEqualTo(expected, kTight));
    EXPECT_TRUE(offset().isEqualTo(offsetBefore + (expected - before), kTight));
    ZevaDbAnchorDormerToRoof* a = openFor<ZevaDbAnchorDormerToRoof>(anchor);
    EXPECT_FALSE(a->state().movedAlone);
    a->close();
}

TEST_F(AnchorDormerTest, MirroringRoofAndDormerLeavesTheRecordToTheMirror) {
    placeOnShed();
    ZevaDbDormer* d = openFor<ZevaDbDormer>(dormer);
    QelEcsData record(dormer, d->getEcs());
    d->close();
    record.setUpdatePending(true);
    ZevaDbAnchorDormerToRoof* a = openFor<ZevaDbAnchorDormerToRoof>(anchor, KvDb::kForWrite);
    {
        KvEdCommandStack::Scope command(L"MIRROR");
        kvcore::SelectionScope selection({roof, dormer});
        a->updateEcs(record);
    }
    EXPECT_FALSE(record.isAnnounced());
    EXPECT_FALSE(record.isChanged());
    EXPECT_TRUE(record.isUpdatePending());
    EXPECT_TRUE(a->state().mirrored);
    a->close();
}

TEST_F(AnchorDormerTest, AChangedRoofModeRecomputesTheOffsetTwice) {
    placeOnShed();
    KvEdCommandStack::Scope command(L"MOVE");
    // The roof's change reaches the dormer: the first recomputation.
    QelDbRoof* r = openFor<QelDbRoof>(roof, KvDb::kForWrite);
    r->setMode(3);
    r->close();
    ZevaDbAnchorDormerToRoof* a = openFor<ZevaDbAnchorDormerToRoof>(anchor, KvDb::kForWrite);
    EXPECT_EQ(a->modeChangeCount(), 1);
    // A dormer displaced on the face: a recomputation takes the displaced point as its offset,
    // a kept offset puts it back.
    const KvGeVector3d displaced(0.0, 1.0, std::tan(kSlope));
    struct Step {
        int count;
        bool recomputed;
    };
    for (const Step& s : {Step{0, true}, Step{0, false}}) {
        const KvGeVector3d kept = a->offset();
        ZevaDbDormer* d = openFor<ZevaDbDormer>(dormer);
        QelEcsData record(dormer, KvGeMatrix3d::translation(displaced) * d->getEcs());
        d->close();
        record.setUpdatePending(true);
        a->updateEcs(record);
        EXPECT_EQ(a->modeChangeCount(), s.count);
        EXPECT_EQ(a->roofMode(), 3);
        EXPECT_EQ(a->offset().isEqualTo(kept + displaced, kTight), s.recomputed);
        EXPECT_EQ(a->offset().isEqualTo(kept, kTight), !s.recomputed);
    }
    a->close();
}

TEST_F(AnchorDormerTest, APointOutsideEveryFaceIsRefused) {
    for (const bool composite : {false, true}) {
        SCOPED_TRACE(composite ? "composite roof" : "roof");
        composite ? placeOnComposite() : placeOnShed();
        const KvGePoint3d before = start();
        QelDbGeo* d = openFor<QelDbGeo>(dormer, KvDb::kForWrite);
        EXPECT_EQ(static_cast<int>(qel::setAnchoredLocation(d, KvGePoint3d(50, 50, 0))), 155);
        d->close();
        EXPECT_TRUE(start().isEqualTo(before, kTight));
        // Inside the face the location is taken onto it.
        const KvGePoint3d inside = composite ? KvGePoint3d(4.5, 7, 0) : KvGePoint3d(7, 4, 0);
        d = openFor<QelDbGeo>(dormer, KvDb::kForWrite);
        EXPECT_EQ(qel::setAnchoredLocation(d, inside), Korv::eOk);
        d->close();
        const double z = composite ? compositeTopAt(inside.x) : topAt(inside.y);
        EXPECT_TRUE(start().isEqualTo(KvGePoint3d(inside.x, inside.y, z), kTight));
    }
}

// A dormer moved alone where no face is under it stays where MOVE put it; moved alone again, it
// starts from there and not from its place before. Shed roof 10 x 6 rising along y from plate 0
// (top at y tan 30 + 0.2 / cos 30): from (5, 3) by (6, 0) to (11, 3), past the east end at 10;
// then by (-4, 1) to (7, 4), top at 4 tan 30 + 0.2 / cos 30 = 2.5403 (from the old place it
// would land on (1, 4)). Composite roof 6 x 10 (top 1 + x up to the ridge at x = 3, 7 - x after
// it): from (1, 4) by (0, 8) to (1, 12), past the end at y = 10; then by (3.5, -3) to (4.5, 9) on
// the east face, top 7 - 4.5 = 2.5 (from the old place it would land on (4.5, 1)). On both the
// anchor point + offset is the landing point. Roof slab 8 x 5 tilted 20 degrees up along y from
// elevation 0 (top at y tan 20 + 0.2 / cos 20, its top's plan from x = 0 to 8): the dormer keeps
// its insertion height 0.5, so it stands where the top is at 0.5, at
// y0 = (0.5 - 0.2 / cos 20) / tan 20 = 0.28716 / 0.36397 = 0.7890; from (3, y0) by (6, 0) to
// (9, y0), past the east edge at 8; then by (-4, 1) it is looked for at (5, y0 + 1), where the
// offset is taken onto the top, at 0.5 + tan 20 = 0.8640, and the dormer, keeping its height,
// comes down the slope to (5, y0, 0.5). From the old place it would be looked for at
// (3, 2) + (-4, 1) = (-1, 3), off the slab, stay at (5, y0 + 1, 0.5) and keep the old offset.
TEST_F(AnchorDormerTest, ADormerNoFaceTookMovesOnFromWhereItStands) {
    enum Host { kShed, kComposite, kSlab };
    struct Case {
        Host host;
        KvGePoint3d at;
        KvGeVector3d off, back;
        KvGePoint3d landed, anchored;
    };
    const double y0 = (0.5 - 0.2 / std::cos(kTilt)) / std::tan(kTilt);
    for (const Case& c :
         {Case{kShed, {5, 3, 0}, {6, 0, 0}, {-4, 1, 0}, {7, 4, topAt(4.0)}, {7, 4, topAt(4.0)}},
          Case{kComposite, {1, 4, 0}, {0, 8, 0}, {3.5, -3, 0}, {4.5, 9, 2.5}, {4.5, 9, 2.5}},
          Case{kSlab, {3, 2, 0}, {6, 0, 0}, {-4, 1, 0}, {5, y0, 0.5}, {5, y0 + 1, 0.5 + std::tan(kTilt)}}}) {
        SCOPED_TRACE(c.host == kShed ? "roof" : c.host == kComposite ? "composite roof" : "roof slab");
        if (c.host == kShed) placeOnShed(c.at);
        if (c.host == kComposite) placeOnComposite(c.at);
        if (c.host == kSlab) placeOnSlab();
        const KvGePoint3d before = start();
        for (const KvGeVector3d& by : {c.off, c.back}) {
            KvEdCommandStack::Scope command(L"MOVE");
            kvcore::SelectionScope selection({dormer});
            transform(dormer, KvGeMatrix3d::translation(by));
            if (by == c.off) {
                EXPECT_TRUE(start().isEqualTo(before + by, kTight)) << "left where MOVE put it";
            }
        }
        EXPECT_TRUE(start().isEqualTo(c.landed, kTight)) << start().x << " " << start().y << " " << start().z;
        // The offset is taken there.
        const auto placedAt = [&](auto* a) {
            const KvGePoint3d p = a->state().anchorPoint + a->state().offset;
            a->close();
            return p;
        };
        const KvGePoint3d onAnchor = c.host == kComposite ? placedAt(openFor<ZevaDbAnchorDormerToComplexRoof>(anchor))
                                     : c.host == kSlab    ? placedAt(openFor<ZevaDbAnchorDormerToRoofSlab>(anchor))
                                                          : placedAt(openFor<ZevaDbAnchorDormerToRoof>(anchor));
        EXPECT_TRUE(onAnchor.isEqualTo(c.anchored, kTight)) << onAnchor.x << " " << onAnchor.y << " " << onAnchor.z;
    }
}

TEST_F(AnchorDormerTest, FaceOutlinesKeepTheirFaceNumbersAndLeaveFlatRoofsOut) {
    const KvDbObjectId shed = addRoof(false), hip = addRoof(true, KvGePoint3d(20, 0, 0));
    auto* flat = new QelDbRoof;
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& e : edges) e.gable = true;
    ASSERT_EQ(flat->set({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, edges, 1.0), Korv::eOk);
    const KvDbObjectId flatId = add(flat);
    struct Case {
        KvDbObjectId id;
        std::vector<int> faces;
    };
    for (const Case& c : {Case{shed, {0}}, Case{hip, {0, 1, 2, 3}}, Case{flatId, {}}}) {
        QelDbGeo* geo = openFor<QelDbGeo>(c.id);
        QelGeProfile profile;
        ZevaDbAnchorDormerToRoof::faceProfiles(geo, profile);
        geo->close();
        ASSERT_EQ(profile.numRings(), static_cast<int>(c.faces.size()));
        for (int i = 0; i < profile.numRings(); ++i) EXPECT_EQ(profile.ringAt(i)->id(), c.faces[i]);
    }
    // Nothing to place a dormer on: the placement search fails.
    roof = flatId;
    dormer = addDormer(KvGePoint3d(1, 1, 1));
    anchorDormer<ZevaDbAnchorDormerToRoof>([](ZevaDbAnchorDormerToRoof*, const QelDbGeo*) {});
    QelDbGeo* d = openFor<QelDbGeo>(dormer, KvDb::kForWrite);
    EXPECT_EQ(static_cast<int>(qel::setAnchoredLocation(d, KvGePoint3d(2, 2, 1))), 155);
    d->close();
    // A host that is no roof is refused by initialize.
    ZevaDbAnchorDormerToRoof a;
    QelDbGeo* wallLike = openFor<QelDbGeo>(dormer);
    EXPECT_EQ(static_cast<int>(a.initialize(wallLike)), 2);
    wallLike->close();
}

TEST_F(AnchorDormerTest, AHorizontalFaceIsNotRaisedByTheThickness) {
    // The lift divides by the sine of the face's angle to Z, which is 0 on a horizontal face.
    EXPECT_EQ(ZevaDbAnchorDormerToRoof::thicknessLift(0.2, KvGeVector3d(0, 0, -1)), 0.0);
    EXPECT_EQ(ZevaDbAnchorDormerToRoof::thicknessLift(0.2, KvGeVector3d(0, 0, 1)), 0.0);
    const KvGeVector3d down(0.0, std::sin(kSlope), -std::cos(kSlope));
    EXPECT_NEAR(ZevaDbAnchorDormerToRoof::thicknessLift(0.2, down), 0.2 / std::sin(kSlope), 1e-12);
}

TEST_F(AnchorDormerTest, ScalingRotatingAndPlacingPassThroughTheOffset) {
    placeOnShed();
    ZevaDbAnchorDormerToRoof* a = openFor<ZevaDbAnchorDormerToRoof>(anchor, KvDb::kForWrite);
    a->setOffset(KvGeVector3d(1, 2, 0.5));
    QelScaleInfo info(db.get(), 6, 6);
    info.setTransform(KvGeMatrix3d::scaling(2.0));
    for (const wchar_t* command : {L"MOVE", L"SCALE"}) {
        // SCALE with the roof: the offset grows with it.
        kvcore::SelectionScope selection({roof, dormer});
        KvEdCommandStack::Scope scope(command);
        ASSERT_EQ(a->scaleBy(info), Korv::eOk);
    }
    EXPECT_TRUE(a->offset().isEqualTo(KvGeVector3d(4, 8, 2), kTight));
    {
        // SCALE of the dormer alone: its place was found from where the scaling took it, and the
        // offset stays as that place gave it.
        kvcore::SelectionScope selection({dormer});
        KvEdCommandStack::Scope scope(L"SCALE");
        ASSERT_EQ(a->scaleBy(info), Korv::eOk);
    }
    EXPECT_TRUE(a->offset().isEqualTo(KvGeVector3d(4, 8, 2), kTight));
    info.setUnitOnly(true);
    ASSERT_EQ(a->scaleBy(info), Korv::eOk);
    EXPECT_TRUE(a->offset().isEqualTo(KvGeVector3d(4, 8, 2), kTight)) << "a unit change of one unit";

    // A quarter turn (radians) turns both offsets about Z.
    ZevaDbDormer* d = openFor<ZevaDbDormer>(dormer);
    QelEcsData record(dormer, d->getEcs());
    d->close();
    ASSERT_EQ(a->setRotation(KvGe::kHalfPi, record), Korv::eOk);
    EXPECT_TRUE(a->offset().isEqualTo(KvGeVector3d(-8, 4, 2), kTight));
    EXPECT_TRUE(record.isChanged());
    KvDbObjectIdArray ids;
    ASSERT_EQ(a->getReferencedObjects(ids), Korv::eOk);
    EXPECT_TRUE(ids.contains(roof));
    a->close();
}

TEST_F(AnchorDormerTest, TheFiledFieldsComeBackAndNewerVersionsStayProxies) {
    placeOnShed();
    {
        ZevaDbAnchorDormerToRoof* a = openFor<ZevaDbAnchorDormerToRoof>(anchor, KvDb::kForWrite);
        a->setOffset(KvGeVector3d(0.25, 1.5, 0.75));
        a->close();
        QelDbRoof* r = openFor<QelDbRoof>(roof, KvDb::kForWrite);
        r->setMode(2);
        r->close();
    }
    ZevaDbAnchorDormerToRoof* a = openFor<ZevaDbAnchorDormerToRoof>(anchor);
    const KvGeVector3d filed = a->offset();
    const int mode = a->roofMode();
    a->close();
    saveAndReopen("anchor.dwg");
    a = openFor<ZevaDbAnchorDormerToRoof>(anchor.isNull() ? anchor : [&] {
        KvDbObjectId id;
        EXPECT_EQ(db->getKvDbObjectId(id, false, anchor.handle()), Korv::eOk);
        return id;
    }());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->state().faceIndex, 0);
    EXPECT_TRUE(a->offset().isEqualTo(filed, kTight));
    EXPECT_EQ(a->roofMode(), mode);
    // The typed open tells a null id and another class.
    ZevaDbAnchorDormerToRoof* other = nullptr;
    EXPECT_EQ(ZevaDbAnchorDormerToRoof::open(other, KvDbObjectId(), KvDb::kForRead), Korv::eNullId);
    EXPECT_EQ(static_cast<int>(ZevaDbAnchorDormerToRoof::open(other, db->modelSpaceId(), KvDb::kForRead)), 46);
    // Copying takes the filed fields.
    ZevaDbAnchorDormerToRoof copy;
    EXPECT_EQ(static_cast<int>(copy.copyFrom(nullptr)), 3);
    ASSERT_EQ(copy.copyFrom(a), Korv::eOk);
    EXPECT_TRUE(copy.offset().isEqualTo(filed, kTight));
    a->close();
    // DXF: nothing of their own for a file, and no object from DXF groups alone.
    KvDbDxfFiler out(db.get());
    EXPECT_EQ(copy.dxfOutFields(&out), Korv::eNotApplicable);
    EXPECT_TRUE(out.items().empty());
    KvDbDxfFiler in(db.get());
    EXPECT_EQ(static_cast<int>(copy.dxfInFields(&in)), 52);
}

// The cases on a roof slab (the slab and its dormer are the base fixture's `placeOnSlab`).
struct AnchorDormerSlabTest : AnchorDormerTest {};

TEST_F(AnchorDormerSlabTest, ADormerOnASlabTakesTheSlabsFirstEdgeAndKeepsItsHeight) {
    placeOnSlab();
    ZevaDbAnchorDormerToRoofSlab* a = openFor<ZevaDbAnchorDormerToRoofSlab>(anchor);
    EXPECT_TRUE(a->state().edgeDirection.isEqualTo(KvGeVector3d::kXAxis, kTight));
    EXPECT_TRUE(a->state().slopeDirection.isEqualTo(KvGeVector3d::kYAxis, kTight));
    EXPECT_NEAR(a->slabRotation(), 0.0, 1e-12);
    a->close();
    ZevaDbDormer* d = openFor<ZevaDbDormer>(dormer);
    EXPECT_TRUE(d->direction().isEqualTo(KvGeVector3d::kXAxis, kTight));
    d->close();
    const KvGePoint3d placed = start();
    EXPECT_NEAR(placed.x, 3.0, 1e-9);

    // "ROTATE" of the slab turns the offset by the slab's turn since it was last seen.
    const KvGeVector3d before = offset<ZevaDbAnchorDormerToRoofSlab>();
    {
        KvEdCommandStack::Scope command(L"ROTATE");
        kvcore::SelectionScope selection({roof, dormer});
        transform(roof, KvGeMatrix3d::rotation(0.5, KvGeVector3d::kZAxis));
    }
    a = openFor<ZevaDbAnchorDormerToRoofSlab>(anchor);
    EXPECT_NEAR(a->slabRotation(), 0.5, 1e-9);
    KvGeVector3d turned = before;
    turned.rotateBy(0.5, KvGeVector3d::kZAxis);
    EXPECT_TRUE(a->offset().isEqualTo(turned, KvGeTol(1e-9, 1e-9)));
    a->close();
}

TEST_F(AnchorDormerSlabTest, APointOffTheSlabIsRefusedAndMirroringWithTheSlabIsTheMirrorsBusiness) {
    placeOnSlab();
    QelDbGeo* d = openFor<QelDbGeo>(dormer, KvDb::kForWrite);
    EXPECT_EQ(static_cast<int>(qel::setAnchoredLocation(d, KvGePoint3d(30, 30, 0))), 155);
    d->close();
    ZevaDbAnchorDormerToRoofSlab* a = openFor<ZevaDbAnchorDormerToRoofSlab>(anchor, KvDb::kForWrite);
    d = openFor<QelDbGeo>(dormer);
    QelEcsData record(dormer, d->getEcs());
    d->close();
    record.setUpdatePending(true);
    {
        KvEdCommandStack::Scope command(L"_MIRROR");
        kvcore::SelectionScope selection({roof, dormer});
        a->updateEcs(record);
    }
    EXPECT_FALSE(record.isAnnounced());
    EXPECT_TRUE(a->state().mirrored);
    // The next other command recomputes the offset once.
    a->updateEcs(record);
    EXPECT_FALSE(a->state().mirrored);
    EXPECT_FALSE(a->state().recomputeOffset) << "used up by that placement";
    EXPECT_TRUE(record.isChanged());
    a->close();
}

TEST_F(AnchorDormerTest, TheCommandTellsAMoveOfTheDormerAloneFromOneWithItsRoof) {
    placeOnShed();
    struct Case {
        const wchar_t* command;
        bool withRoof;
        bool movedAlone, mirrored;
    };
    const KvGeMatrix3d mirror = KvGeMatrix3d::mirroring(KvGePlane(KvGePoint3d(5, 0, 0), KvGeVector3d::kXAxis));
    for (const Case& c :
         {Case{L"MOVE", true, false, false}, Case{L"MOVE", false, true, false}, Case{L"_COPY", true, false, false},
          Case{L"COPY", false, true, false}, Case{L"GRIP_MOVE", false, true, false},
          Case{L"MIRROR", false, true, false}, Case{L"MIRROR", true, false, true}}) {
        SCOPED_TRACE(testing::Message() << kv::toUtf8(c.command) << " with roof " << c.withRoof);
        ZevaDbAnchorDormerToRoof* a = openFor<ZevaDbAnchorDormerToRoof>(anchor, KvDb::kForWrite);
        const KvGeVector3d offsetBefore = a->offset();
        ZevaDbDormer* d = openFor<ZevaDbDormer>(dormer);
        QelEcsData record(dormer, d->getEcs());
        d->close();
        const bool mirroring = std::wstring(c.command) == L"MIRROR";
        {
            KvEdCommandStack::Scope command(c.command);
            kvcore::SelectionScope selection(c.withRoof ? std::vector<KvDbObjectId>{roof, dormer}
                                                        : std::vector<KvDbObjectId>{dormer});
            ASSERT_EQ(a->transformBy(mirroring ? mirror : KvGeMatrix3d::translation(KvGeVector3d(0, 1, 0)), record),
                      Korv::eOk);
        }
        EXPECT_EQ(a->state().movedAlone, c.movedAlone);
        EXPECT_EQ(a->state().mirrored, c.mirrored);
        EXPECT_TRUE(record.isUpdatePending()) << "the placement follows";
        KvGeVector3d expected = offsetBefore;
        if (c.mirrored) expected.transformBy(mirror);
        EXPECT_TRUE(a->offset().isEqualTo(expected, kTight));
        a->setOffset(offsetBefore);
        a->close();
    }
}

using AnchorDormerComplexRoofTest = AnchorDormerTest;

TEST_F(AnchorDormerComplexRoofTest, ADormerSitsOnTheUpperFaceUnderItWithItsAxesFromTheEave) {
    struct Case {
        KvGePoint3d at;
        KvGeVector3d edge, slope;
        KvGePoint3d anchorPoint; // the middle of the face's eave
    };
    for (const Case& c : {Case{KvGePoint3d(1, 4, 0), -KvGeVector3d::kYAxis, KvGeVector3d::kXAxis, {0, 5, 1}},
                          Case{KvGePoint3d(5, 4, 0), KvGeVector3d::kYAxis, -KvGeVector3d::kXAxis, {6, 5, 1}}}) {
        SCOPED_TRACE(c.at.x);
        placeOnComposite(c.at);
        const KvGePoint3d placed(c.at.x, c.at.y, compositeTopAt(c.at.x));
        EXPECT_TRUE(start().isEqualTo(placed, kTight)) << start().x << " " << start().y << " " << start().z;
        ZevaDbAnchorDormerToComplexRoof* a = openFor<ZevaDbAnchorDormerToComplexRoof>(anchor);
        EXPECT_GE(a->faceIndex(), 0);
        EXPECT_TRUE(a->state().edgeDirection.isEqualTo(c.edge, kTight));
        EXPECT_TRUE(a->state().slopeDirection.isEqualTo(c.slope, kTight));
        EXPECT_TRUE(a->state().anchorPoint.isEqualTo(c.anchorPoint, kTight));
        EXPECT_TRUE(a->offset().isEqualTo(placed - c.anchorPoint, kTight));
        a->close();
        ZevaDbDormer* d = openFor<ZevaDbDormer>(dormer);
        EXPECT_TRUE(d->direction().isEqualTo(c.edge, kTight));
        d->close();
        EXPECT_NEAR(insertionHeight(), placed.z, 1e-9) << "above the element's location";
    }
    // The two faces are told apart by their outlines.
    QelDbGeo* host = openFor<QelDbGeo>(roof);
    QelGeProfile profile;
    ZevaDbAnchorDormerToComplexRoof::faceProfiles(host, profile);
    host->close();
    ASSERT_EQ(profile.numRings(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(profile.ringAt(i)->id(), i);
        EXPECT_NE(profile.ringAt(i)->pointLocation(KvGePoint2d(1, 4)) == QelGeRing::kOutside,
                  profile.ringAt(i)->pointLocation(KvGePoint2d(5, 4)) == QelGeRing::kOutside);
    }
    // Another host has no faces to offer.
    dormer = addDormer(KvGePoint3d(1, 1, 0));
    QelDbGeo* other = openFor<QelDbGeo>(dormer);
    ZevaDbAnchorDormerToComplexRoof::faceProfiles(other, profile);
    other->close();
    EXPECT_TRUE(profile.isEmpty());
}

TEST_F(AnchorDormerComplexRoofTest, MovingTheRoofCarriesTheDormerAndMovingTheDormerReplacesIt) {
    placeOnComposite();
    const KvGePoint3d before = start();
    const KvGeVector3d offsetBefore = offset<ZevaDbAnchorDormerToComplexRoof>();
    const double heightBefore = insertionHeight();
    {
        KvEdCommandStack::Scope command(L"MOVE");
        kvcore::SelectionScope selection({roof});
        transform(roof, KvGeMatrix3d::translation(KvGeVector3d(1.0, 0.5, 0.25)));
    }
    const KvGePoint3d moved = before + KvGeVector3d(1.0, 0.5, 0.25);
    EXPECT_TRUE(start().isEqualTo(moved, kTight));
    EXPECT_TRUE(offset<ZevaDbAnchorDormerToComplexRoof>().isEqualTo(offsetBefore, kTight));
    EXPECT_NEAR(insertionHeight(), heightBefore, 1e-9);

    // The dormer moved alone lands on the face under anchor point + offset + translation.
    {
        KvEdCommandStack::Scope command(L"_MOVE");
        kvcore::SelectionScope selection({dormer});
        transform(dormer, KvGeMatrix3d::translation(KvGeVector3d(0.5, 1.0, 0.0)));
    }
    const KvGePoint3d expected(moved.x + 0.5, moved.y + 1.0, 0.25 + compositeTopAt(1.5));
    EXPECT_TRUE(start().isEqualTo(expected, kTight)) << start().x << " " << start().y << " " << start().z;
    EXPECT_TRUE(offset<ZevaDbAnchorDormerToComplexRoof>().isEqualTo(offsetBefore + (expected - moved), kTight));
    ZevaDbAnchorDormerToComplexRoof* a = openFor<ZevaDbAnchorDormerToComplexRoof>(anchor);
    EXPECT_FALSE(a->state().movedAlone);
    EXPECT_FALSE(a->state().keepOffset) << "used up by the placement";
    a->close();
}

TEST_F(AnchorDormerComplexRoofTest, ScalingScalesTheOffset) {
    placeOnComposite();
    ZevaDbAnchorDormerToComplexRoof* a = openFor<ZevaDbAnchorDormerToComplexRoof>(anchor, KvDb::kForWrite);
    a->setOffset(KvGeVector3d(1, 2, 0.5));
    QelScaleInfo info(db.get(), 6, 6);
    info.setTransform(KvGeMatrix3d::scaling(2.0));
    {
        kvcore::SelectionScope selection({roof, dormer});
        KvEdCommandStack::Scope scope(L"SCALE");
        ASSERT_EQ(a->scaleBy(info), Korv::eOk);
    }
    EXPECT_TRUE(a->offset().isEqualTo(KvGeVector3d(2, 4, 1), kTight)) << "scaled with its roof";
    {
        kvcore::SelectionScope selection({dormer});
        KvEdCommandStack::Scope scope(L"SCALE");
        ASSERT_EQ(a->scaleBy(info), Korv::eOk);
    }
    EXPECT_TRUE(a->offset().isEqualTo(KvGeVector3d(2, 4, 1), kTight)) << "scaled alone";
    KvDbObjectIdArray ids;
    ASSERT_EQ(a->getReferencedObjects(ids), Korv::eOk);
    EXPECT_TRUE(ids.contains(roof));
    a->close();
}

TEST_F(AnchorDormerSlabTest, AGripDragOfTheRoofListsTheDraggedObjectsOnceInTheirOrder) {
    JnDbDormerManager& manager = JnDbDormerManager::instance();
    for (int host = 0; host < 3; ++host) {
        SCOPED_TRACE(host);
        manager.resetGripStretchedEntities();
        if (host == 0) placeOnShed();
        if (host == 1) placeOnSlab();
        if (host == 2) placeOnComposite();
        const KvGePoint3d before = start();
        for (int drag = 0; drag < 2; ++drag) {
            KvEdCommandStack::Scope command(L"GRIP_MOVE");
            kvcore::SelectionScope selection({dormer, roof});
            kvcore::GripDragScope dragging;
            transform(roof, KvGeMatrix3d::translation(KvGeVector3d(0.5, 0.0, 0.0)));
        }
        KvArray<KvDbObjectId> listed;
        manager.getGripStretchedEntities(listed);
        ASSERT_EQ(listed.length(), 2);
        EXPECT_EQ(listed[0], dormer);
        EXPECT_EQ(listed[1], roof);
        EXPECT_TRUE(start().isEqualTo(before + KvGeVector3d(1.0, 0.0, 0.0), KvGeTol(1e-6, 1e-6)))
            << "the dormer follows the dragged roof";
    }
    // Without a grip drag nothing is listed.
    manager.resetGripStretchedEntities();
    {
        KvEdCommandStack::Scope command(L"MOVE");
        kvcore::SelectionScope selection({dormer, roof});
        transform(roof, KvGeMatrix3d::translation(KvGeVector3d(0.5, 0.0, 0.0)));
    }
    KvArray<KvDbObjectId> listed;
    manager.getGripStretchedEntities(listed);
    EXPECT_EQ(listed.length(), 0);
    manager.resetGripStretchedEntities();
}
