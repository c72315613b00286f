// The anchors of a dormer's roof and walls to the dormer: walls kept on the dormer's base line,
// the dormer roof's offset scaled, and their filing.
#include "MasterRoofTestUtil.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "kvcore/KvEdCommandStack.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelEcsData.h"
#include "qelbase/QelScaleInfo.h"

namespace {
const KvGeTol kExact(1e-12, 1e-12);
} // namespace

struct AnchorElementTest : MasterRoofTest {
    KvDbObjectId dormer;
    void SetUp() override {
        MasterRoofTest::SetUp();
        dormer = addDormer(KvGePoint3d::kOrigin, 3.0); // base line (0,0,0)-(3,0,0)
    }
    KvDbObjectId addWall(const KvGePoint3d& s, const KvGePoint3d& e) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set(s, e, 0.2, 2.0), Korv::eOk);
        return add(wall);
    }
    /// Lets the anchor place the wall (closed, its record's update pending) and closes the anchor;
    /// whether the change was announced.
    bool follow(ZevaDbAnchorWallToDormer* a, const KvDbObjectId& wall) {
        QelDbWall* w = openFor<QelDbWall>(wall);
        QelEcsData record(wall, w->getEcs());
        w->close();
        record.setUpdatePending(true);
        a->updateEcs(record);
        a->close();
        return record.isAnnounced();
    }
    /// A wall anchor on the dormer with the offset's y; a node the dormer does not have, so
    /// that only the base-line rule acts.
    ZevaDbAnchorWallToDormer* wallAnchor(double y) {
        auto* a = new ZevaDbAnchorWallToDormer;
        EXPECT_EQ(a->setReferenceId(dormer), Korv::eOk);
        EXPECT_EQ(a->setIndex(99), Korv::eOk);
        EXPECT_EQ(a->setOffset(KvGeVector3d(0, y, 0)), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(db->addKvDbObject(id, a), Korv::eOk);
        return a;
    }
};

TEST_F(AnchorElementTest, WallsAreKeptOnTheDormersBaseLine) {
    struct Case {
        const char* what;
        KvGePoint3d s, e;
        double y;
        bool changes;
        KvGePoint3d s2, e2;
    };
    const KvGePoint3d o = KvGePoint3d::kOrigin, x3(3, 0, 0);
    for (const Case& c : {
             Case{"on the base line", o, x3, 0.1, false, o, x3},
             Case{"along it elsewhere", KvGePoint3d(0.5, 0.4, 0), KvGePoint3d(2, 0.4, 0), 0.1, true, o, x3},
             Case{"opposite, offset 1.5e-6", KvGePoint3d(2.5, 0.3, 0), KvGePoint3d(0.5, 0.3, 0), 1.5e-6, true, x3, o},
             Case{"opposite, reversed already", x3, o, 1e-6, false, x3, o},
             Case{"opposite, offset -5e-7", KvGePoint3d(2.5, 0.3, 0), KvGePoint3d(0.5, 0.3, 0), -5e-7, true,
                  KvGePoint3d(3, -1e-6, 0), KvGePoint3d(0, -1e-6, 0)},
             Case{"perpendicular", KvGePoint3d(0, 0, 0), KvGePoint3d(0, 2, 0), 0.0, false, KvGePoint3d(0, 0, 0),
                  KvGePoint3d(0, 2, 0)},
         }) {
        SCOPED_TRACE(c.what);
        const KvDbObjectId wall = addWall(c.s, c.e);
        EXPECT_EQ(follow(wallAnchor(c.y), wall), c.changes);
        QelDbWall* w = openFor<QelDbWall>(wall);
        EXPECT_TRUE(w->startPoint().isEqualTo(c.s2, kExact)) << w->startPoint().x << " " << w->startPoint().y;
        EXPECT_TRUE(w->endPoint().isEqualTo(c.e2, kExact)) << w->endPoint().x << " " << w->endPoint().y;
        w->close();
    }
}

// A wall on the base line whose base line was given a tilted normal, and a curved wall along it
// elsewhere, are set anew: start and end from the dormer, the Z axis as the normal, straight.
TEST_F(AnchorElementTest, AWallGetsTheZAxisAndAStraightBaseLine) {
    for (const bool curved : {false, true}) {
        SCOPED_TRACE(curved ? "curved" : "tilted normal");
        auto* made = new QelDbWall;
        if (curved) {
            ASSERT_EQ(made->set(KvGePoint3d(0.5, 0.4, 0), KvGePoint3d(2, 0.4, 0), 0.2, 2.0, 0.25), Korv::eOk);
        } else {
            ASSERT_EQ(made->setBaseLine(KvGePoint3d::kOrigin, KvGePoint3d(3, 0, 0), KvGeVector3d(0, 0.6, 0.8)),
                      Korv::eOk);
        }
        const KvDbObjectId wall = add(made);
        EXPECT_TRUE(follow(wallAnchor(0.1), wall));
        QelDbWall* w = openFor<QelDbWall>(wall);
        EXPECT_TRUE(w->startPoint().isEqualTo(KvGePoint3d::kOrigin, kExact));
        EXPECT_TRUE(w->endPoint().isEqualTo(KvGePoint3d(3, 0, 0), kExact));
        EXPECT_TRUE(w->normal().isEqualTo(KvGeVector3d::kZAxis, kExact));
        EXPECT_EQ(w->bulge(), 0.0);
        w->close();
    }
}

TEST_F(AnchorElementTest, AWallOpenForWriteIsSetInPlaceAndANonWallOwnerIsLeftAlone) {
    const KvDbObjectId wall = addWall(KvGePoint3d(1, 1, 0), KvGePoint3d(2, 1, 0));
    ZevaDbAnchorWallToDormer* a = wallAnchor(0.1);
    QelDbWall* w = openFor<QelDbWall>(wall, KvDb::kForWrite);
    QelEcsData record(wall, w->getEcs());
    a->updateEcs(record);
    EXPECT_TRUE(w->startPoint().isEqualTo(KvGePoint3d::kOrigin, kExact));
    EXPECT_TRUE(w->endPoint().isEqualTo(KvGePoint3d(3, 0, 0), kExact));
    w->close();
    // The dormer itself as the owner: no wall, nothing happens.
    ZevaDbDormer* d = openFor<ZevaDbDormer>(dormer);
    QelEcsData notAWall(dormer, d->getEcs());
    d->close();
    a->updateEcs(notAWall);
    EXPECT_FALSE(notAWall.isAnnounced());
    a->close();
}

TEST_F(AnchorElementTest, ScalingDoublesTheDormerRoofsOffsetWhateverTheCommand) {
    auto* roofAnchor = new ZevaDbAnchorRoofToDormer;
    KvDbObjectId id;
    ASSERT_EQ(db->addKvDbObject(id, roofAnchor), Korv::eOk);
    ASSERT_EQ(roofAnchor->setOffset(KvGeVector3d(0.5, 1.0, 0.25)), Korv::eOk);
    ZevaDbAnchorWallToDormer* wall = wallAnchor(0.1);
    QelScaleInfo info(db.get(), 6, 6);
    info.setTransform(KvGeMatrix3d::scaling(2.0));
    {
        KvEdCommandStack::Scope command(L"SCALE");
        ASSERT_EQ(roofAnchor->scaleBy(info), Korv::eOk);
        ASSERT_EQ(wall->scaleBy(info), Korv::eOk);
    }
    EXPECT_TRUE(roofAnchor->offset().isEqualTo(KvGeVector3d(1.0, 2.0, 0.5), kExact));
    EXPECT_TRUE(wall->offset().isEqualTo(KvGeVector3d(0, 0.1, 0), kExact)) << "left to the framework";
    ASSERT_EQ(roofAnchor->scaleBy(info), Korv::eOk);
    EXPECT_TRUE(roofAnchor->offset().isEqualTo(KvGeVector3d(2.0, 4.0, 1.0), kExact));
    EXPECT_STREQ(roofAnchor->displayName(), L"RoofToDormer Anchor");
    EXPECT_STREQ(wall->displayName(), L"WallToDormer Anchor");
    roofAnchor->close();
    wall->close();
}
