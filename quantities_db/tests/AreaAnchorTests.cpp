// Anchors of area objects: labels that follow their room or boundary, an
// entity kept at an offset from its reference, and their filing.
#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelEcsData.h"
#include "qelprofile/QelGeRing.h"

namespace {

KvGeMatrix3d moved(double x, double y) {
    KvGeMatrix3d m;
    m.setToTranslation(KvGeVector3d(x, y, 0));
    return m;
}

struct AreaAnchorTest : QntTest {
    KvDbObjectId roomId;
    void SetUp() override {
        QntTest::SetUp();
        auto* room = new ZevaDbAreaRoom();
        room->setProfile(qnttest::boxProfile(0, 0, 4, 2));
        roomId = add(room);
    }
    /// A label in the drawing, anchored by `anchor` (taken over).
    KvDbObjectId anchoredLabel(QelDbAnchor* anchor) {
        KvDbObjectId label = add(new ZevaDbQuantityId());
        QelDbGeo* geo = nullptr;
        EXPECT_EQ(kvdbOpenObject(geo, label, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(geo->setAnchor(anchor), Korv::eOk);
        anchor->close();
        geo->close();
        return label;
    }
    KvGePoint3d locationOf(const KvDbObjectId& id) {
        QelDbGeo* geo = nullptr;
        EXPECT_EQ(kvdbOpenObject(geo, id, KvDb::kForRead), Korv::eOk);
        const KvGePoint3d p = geo->location();
        geo->close();
        return p;
    }
    void setEcs(const KvDbObjectId& id, const KvGeMatrix3d& m) {
        QelDbGeo* geo = nullptr;
        ASSERT_EQ(kvdbOpenObject(geo, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(geo->setEcs(m), Korv::eOk);
        geo->close();
    }
};

TEST_F(AreaAnchorTest, QuantityLabelFollowsItsRoom) {
    auto* anchor = new ZevaDbAnchorQuantityIdToGeo();
    ASSERT_EQ(anchor->setCurveId(roomId), Korv::eOk);
    const KvDbObjectId label = anchoredLabel(anchor);
    ASSERT_EQ(qel::updateAnchoredEcs(label), Korv::eOk);
    const KvGePoint3d before = locationOf(label);
    EXPECT_TRUE(before.isEqualTo(KvGePoint3d(2, 1, 0))) << before.x << "," << before.y;

    setEcs(roomId, moved(10, 5));
    ASSERT_EQ(qel::updateAnchoredEcs(label), Korv::eOk);
    EXPECT_TRUE(locationOf(label).isEqualTo(KvGePoint3d(12, 6, 0)));
}

TEST_F(AreaAnchorTest, SurfaceLabelSitsAtTheMiddleOfItsEdgeOrStays) {
    auto* anchor = new ZevaDbAnchorSurfaceIdToRoom();
    ASSERT_EQ(anchor->setCurveId(roomId), Korv::eOk);
    EXPECT_EQ(anchor->segmentIndex(), -1);
    const KvDbObjectId label = anchoredLabel(anchor);
    setEcs(label, moved(7, 7));
    ASSERT_EQ(qel::updateAnchoredEcs(label), Korv::eOk); // index -1: stays
    EXPECT_TRUE(locationOf(label).isEqualTo(KvGePoint3d(7, 7, 0)));

    for (auto [index, x, y] : {std::tuple{0, 2.0, 0.0}, {1, 4.0, 1.0}, {4, 4.0, 1.0}}) {
        QelDbGeo* geo = nullptr;
        ASSERT_EQ(kvdbOpenObject(geo, label, KvDb::kForRead), Korv::eOk);
        ZevaDbAnchorSurfaceIdToRoom* a = nullptr;
        QelDbAnchor* base = nullptr;
        ASSERT_EQ(geo->openAnchor(base, KvDb::kForWrite), Korv::eOk);
        geo->close();
        a = ZevaDbAnchorSurfaceIdToRoom::cast(base);
        ASSERT_NE(a, nullptr);
        a->setSegmentIndex(index);
        a->close();
        ASSERT_EQ(qel::updateAnchoredEcs(label), Korv::eOk);
        // Index 4 is one past the last edge: the label keeps its last place.
        EXPECT_TRUE(locationOf(label).isEqualTo(KvGePoint3d(x, y, 0))) << index;
    }
}

TEST_F(AreaAnchorTest, EntityAnchorKeepsItsOffsetWhateverTheRotation) {
    KvDbObjectId reference = add(new ZevaDbQuantityId());
    KvGeMatrix3d turned;
    turned.setToRotation(1.0, KvGeVector3d::kZAxis);
    turned(0, 3) = 10.0;
    setEcs(reference, turned);
    auto* anchor = new ZevaDbAnchorEnt(KvGeVector3d(1, 2, 0));
    ASSERT_EQ(anchor->setReferenceId(reference), Korv::eOk);
    const KvDbObjectId element = anchoredLabel(anchor);
    ASSERT_EQ(qel::updateAnchoredEcs(element), Korv::eOk);
    EXPECT_TRUE(locationOf(element).isEqualTo(KvGePoint3d(11, 2, 0)));

    ZevaDbAnchorEnt copy;
    EXPECT_EQ(copy.copyFrom(nullptr), Korv::eBadInput);
    ZevaDbAnchorEnt source(KvGeVector3d(3, 4, 5));
    EXPECT_EQ(copy.copyFrom(&source), Korv::eOk);
    EXPECT_TRUE(copy.offset().isEqualTo(KvGeVector3d(3, 4, 5)));
}

TEST_F(AreaAnchorTest, BlockLabelGoesToTheInsertionPointOnlyWhenItMoved) {
    auto* insert = new KvDbBlockReference();
    ASSERT_EQ(insert->setPosition(KvGePoint3d(5, 6, 0)), Korv::eOk);
    const KvDbObjectId insertId = add(insert);
    auto* anchor = new ZevaDbAnchorQuantityIdToBlock();
    ASSERT_EQ(anchor->setReferenceId(insertId), Korv::eOk);
    const KvDbObjectId label = anchoredLabel(anchor);
    ASSERT_EQ(qel::updateAnchoredEcs(label), Korv::eOk);
    EXPECT_TRUE(locationOf(label).isEqualTo(KvGePoint3d(5, 6, 0)));
    // Not moved: the label is not even opened for a change.
    QelDbGeo* geo = nullptr;
    ASSERT_EQ(kvdbOpenObject(geo, label, KvDb::kForRead), Korv::eOk);
    const KvGeMatrix3d before = geo->getEcs();
    geo->close();
    ASSERT_EQ(qel::updateAnchoredEcs(label), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(geo, label, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(geo->getEcs().isEqualTo(before));
    geo->close();
}

TEST_F(AreaAnchorTest, VirtualBoundaryLabelAtItsMidpointAndAnchorsSurviveReopening) {
    auto* vb = new ZevaDbVB();
    ASSERT_EQ(vb->setEcs(moved(2, 2)), Korv::eOk);
    vb->setEndPoint(KvGePoint3d(6, 4, 0));
    const KvDbObjectId vbId = add(vb);
    auto* anchor = new ZevaDbAnchorQuantityIdToGeo();
    ASSERT_EQ(anchor->setCurveId(vbId), Korv::eOk);
    const KvDbObjectId vbLabel = anchoredLabel(anchor);
    ASSERT_EQ(qel::updateAnchoredEcs(vbLabel), Korv::eOk);
    EXPECT_TRUE(locationOf(vbLabel).isEqualTo(KvGePoint3d(4, 3, 0)));

    auto* surface = new ZevaDbAnchorSurfaceIdToRoom();
    ASSERT_EQ(surface->setCurveId(roomId), Korv::eOk);
    surface->setSegmentIndex(2);
    const KvDbObjectId surfaceLabel = anchoredLabel(surface);
    auto* ent = new ZevaDbAnchorEnt(KvGeVector3d(1, 2, 3));
    ASSERT_EQ(ent->setReferenceId(roomId), Korv::eOk);
    const KvDbObjectId element = anchoredLabel(ent);
    const KvDbHandle surfaceHandle = surfaceLabel.handle(), elementHandle = element.handle();

    saveAndReopen();
    auto anchorOf = [&](const KvDbHandle& h) {
        KvDbObjectId id;
        EXPECT_EQ(db->getKvDbObjectId(id, false, h), Korv::eOk);
        QelDbGeo* geo = nullptr;
        EXPECT_EQ(kvdbOpenObject(geo, id, KvDb::kForRead), Korv::eOk);
        QelDbAnchor* a = nullptr;
        EXPECT_EQ(geo->openAnchor(a, KvDb::kForRead), Korv::eOk);
        geo->close();
        return a;
    };
    QelDbAnchor* a = anchorOf(surfaceHandle);
    ASSERT_NE(ZevaDbAnchorSurfaceIdToRoom::cast(a), nullptr);
    EXPECT_EQ(ZevaDbAnchorSurfaceIdToRoom::cast(a)->segmentIndex(), 2);
    EXPECT_FALSE(ZevaDbAnchorSurfaceIdToRoom::cast(a)->curveId().isNull());
    a->close();
    a = anchorOf(elementHandle);
    ASSERT_NE(ZevaDbAnchorEnt::cast(a), nullptr);
    EXPECT_TRUE(ZevaDbAnchorEnt::cast(a)->offset().isEqualTo(KvGeVector3d(1, 2, 3)));
    a->close();
}

TEST_F(AreaAnchorTest, VolumeRoomGroupTurnsItsOtherMembersWithTheFirst) {
    auto element = [this](double x) {
        auto* m = new QelDbMassElem();
        EXPECT_EQ(m->setBox(1, 1, 1), Korv::eOk);
        const KvDbObjectId id = add(m);
        setEcs(id, moved(x, 0));
        return id;
    };
    const KvDbObjectId first = element(0), second = element(3);
    auto* g = new QelDbMassGroup();
    EXPECT_EQ(g->addMember(first, 0), Korv::eOk);
    EXPECT_EQ(g->addMember(second, 0), Korv::eOk);
    const KvDbObjectId group = add(g);
    // The areas module's volume-room record makes the group a volume room.
    static const int kCodes[] = {40, 290, 1, 1, 40, 40, 290, 40, 290, 290, 290};
    resbuf* chain = nullptr;
    resbuf* tail = nullptr;
    for (int code : kCodes) {
        resbuf* rb = kvutNewRb(code);
        if (code == 1) rb->resval.rstring = kvutNewString(L"x");
        (tail ? tail->rbnext : chain) = rb;
        tail = rb;
    }
    ASSERT_EQ(QzVoDRecordManager::instance().setXRecordAt(group, 0, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(chain);
    KvGeMatrix3d turned;
    turned.setToRotation(M_PI / 2, KvGeVector3d::kZAxis);
    turned(0, 3) = 10.0;
    setEcs(group, turned);

    auto* anchor = new ZevaDbAnchorEnt(KvGeVector3d(0, 0, 0));
    ASSERT_EQ(anchor->setReferenceId(group), Korv::eOk);
    QelDbGeo* geo = nullptr;
    ASSERT_EQ(kvdbOpenObject(geo, first, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(geo->setAnchor(anchor), Korv::eOk);
    anchor->close();
    geo->close();

    auto ecsOf = [](const KvDbObjectId& id) {
        QelDbGeo* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
        const KvGeMatrix3d m = o->getEcs();
        o->close();
        return m;
    };
    ASSERT_EQ(qel::updateAnchoredEcs(first), Korv::eOk);
    KvGeMatrix3d expected = turned;
    EXPECT_TRUE(ecsOf(first).isEqualTo(expected)) << "the first member takes the group's system";
    expected(0, 3) = 10.0;
    expected(1, 3) = 3.0; // 3 east of the first member, turned by 90 degrees
    EXPECT_TRUE(ecsOf(second).isEqualTo(expected)) << locationOf(second).x << "," << locationOf(second).y;

    // Equal systems: the other members stay where they are.
    setEcs(second, moved(50, 50));
    ASSERT_EQ(qel::updateAnchoredEcs(first), Korv::eOk);
    EXPECT_TRUE(locationOf(second).isEqualTo(KvGePoint3d(50, 50, 0)));
    EXPECT_TRUE(ecsOf(first).isEqualTo(turned));
}

TEST_F(AreaAnchorTest, MemberAndSlabLabelsSitAtTheirReferencePoints) {
    auto* member = new QelsDbMember();
    ASSERT_EQ(member->set(KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 1), 0), Korv::eOk);
    const KvDbObjectId memberId = add(member);
    auto* slab = new QelDbSlab();
    ASSERT_EQ(slab->setOutline(qnttest::boxProfile(0, 0, 4, 2)), Korv::eOk);
    const KvDbObjectId slabId = add(slab);
    setEcs(slabId, moved(10, 0));
    const struct {
        KvDbObjectId object;
        KvGePoint3d at;
    } cases[] = {{memberId, {2, 0, 1}}, {slabId, {12, 1, 0}}};
    for (const auto& c : cases) {
        auto* anchor = new ZevaDbAnchorQuantityIdToGeo();
        ASSERT_EQ(anchor->setCurveId(c.object), Korv::eOk);
        const KvDbObjectId label = anchoredLabel(anchor);
        ASSERT_EQ(qel::updateAnchoredEcs(label), Korv::eOk);
        const KvGePoint3d p = locationOf(label);
        EXPECT_TRUE(p.isEqualTo(c.at)) << p.x << "," << p.y << "," << p.z;
    }
}

} // namespace
