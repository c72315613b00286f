// Virtual room boundaries: line queries, editing pieces, filing, and the rule which
// objects may bound rooms.
#include <cmath>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbVBManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "kvdb/KvDbDictionary.h"
#include "qelarch/QelBoundSpace.h"
#include "qelarch/QelDbWall.h"

using VirtualBoundaryTest = QntTest;

namespace {
KvArray<double> params(std::initializer_list<double> values) {
    KvArray<double> out;
    for (double v : values) out.append(v);
    return out;
}
} // namespace

TEST_F(VirtualBoundaryTest, LineQueries) {
    ZevaDbVB vb(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0));
    struct Case {
        double dist;
        Korv::ErrorStatus es;
        double param;
    };
    for (const Case& k : {Case{5, Korv::eOk, 0.5}, Case{10, Korv::eOk, 1.0}, Case{10.0000005, Korv::eOk, 1.00000005},
                          Case{0, Korv::eBadInput, 0}, Case{10.00001, Korv::eBadInput, 0}}) {
        double t = -1;
        EXPECT_EQ(vb.getParamAtDist(k.dist, t), k.es) << k.dist;
        if (k.es == Korv::eOk) {
            EXPECT_NEAR(t, k.param, 1e-12) << k.dist;
        }
    }
    EXPECT_NEAR(vb.paramAtPoint(KvGePoint3d(12, 3, 0)), 1.2, 1e-12) << "off the segment";
    EXPECT_TRUE(vb.closestPointTo(KvGePoint3d(12, 3, 0)).isEqualTo(KvGePoint3d(10, 0, 0)));
    EXPECT_EQ(vb.extend(0.5), Korv::eBadInput);
    EXPECT_EQ(vb.extend(true, KvGePoint3d(-2, 1, 0)), Korv::eBadInput);
    EXPECT_TRUE(vb.location().isEqualTo(KvGePoint3d(0, 0, 0)));
    EXPECT_EQ(vb.extend(true, KvGePoint3d(-2, 0, 0)), Korv::eOk);
    EXPECT_NEAR(vb.length(), 12, 1e-12);
    // A line through the Z axis spans no plane with it: the horizontal plane is taken.
    KvGePlane plane;
    ASSERT_EQ(vb.getPlane(plane), Korv::eOk);
    EXPECT_TRUE(plane.normal().isParallelTo(KvGeVector3d(0, 0, 1)));
}

TEST_F(VirtualBoundaryTest, OffsetAndSplitCarryTheData) {
    auto* vb = new ZevaDbVB(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0));
    vb->setStory(L"EG");
    add(vb);
    const KvDbObjectId id = vb->objectId();
    ASSERT_EQ(ZevaDbVB::open(vb, id, KvDb::kForRead), Korv::eOk);
    KvArray<ZevaDbVB*> pieces;
    ASSERT_EQ(vb->getOffsetCurves(2.0, pieces), Korv::eOk);
    ASSERT_EQ(pieces.length(), 1);
    EXPECT_NEAR(pieces[0]->length(), 10, 1e-12);
    EXPECT_NEAR(std::fabs(pieces[0]->location().y), 2, 1e-12);
    EXPECT_EQ(pieces[0]->story(), L"EG");
    delete pieces[0];
    pieces.setLogicalLength(0);
    ASSERT_EQ(vb->getSplitCurves(params({0.25}), pieces), Korv::eOk);
    ASSERT_EQ(pieces.length(), 2);
    EXPECT_TRUE(pieces[0]->endPoint().isEqualTo(KvGePoint3d(2.5, 0, 0)));
    EXPECT_TRUE(pieces[1]->location().isEqualTo(KvGePoint3d(2.5, 0, 0)));
    for (auto* p : pieces) delete p;
    pieces.setLogicalLength(0);
    // Several parameters give consecutive pieces, not overlapping halves.
    ASSERT_EQ(vb->getSplitCurves(params({0.75, 0.25}), pieces), Korv::eOk);
    ASSERT_EQ(pieces.length(), 3);
    EXPECT_NEAR(pieces[0]->length() + pieces[1]->length() + pieces[2]->length(), 10, 1e-12);
    for (auto* p : pieces) delete p;
    vb->close();
}

TEST_F(VirtualBoundaryTest, FilingKeepsStoryEndAndColour) {
    auto* vb = new ZevaDbVB(KvGePoint3d(1, 2, 0), KvGePoint3d(5, 2, 0));
    vb->setStory(L"OG 1");
    KvCmColor red;
    red.setRGB(200, 10, 10);
    vb->setTrueColor(red);
    const KvDbHandle h = add(vb).handle();
    saveAndReopen();
    KvDbObjectId id;
    ASSERT_EQ(db->getKvDbObjectId(id, false, h), Korv::eOk);
    ZevaDbVB* back = nullptr;
    ASSERT_EQ(ZevaDbVB::open(back, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(back->story(), L"OG 1");
    EXPECT_TRUE(back->endPoint().isEqualTo(KvGePoint3d(5, 2, 0)));
    EXPECT_TRUE(back->location().isEqualTo(KvGePoint3d(1, 2, 0)));
    EXPECT_EQ(back->trueColor(), red);
    back->close();
    ZevaDbVB* none = nullptr;
    EXPECT_EQ(ZevaDbVB::open(none, KvDbObjectId(), KvDb::kForRead), Korv::eNullId);
    EXPECT_EQ(ZevaDbVB::open(none, db->modelSpaceId(), KvDb::kForRead), Korv::eWrongClass);
}

TEST_F(VirtualBoundaryTest, BoundingRule) {
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.24, 2.5), Korv::eOk);
    const KvDbObjectId wallId = add(wall);
    const KvDbObjectId vbId = add(new ZevaDbVB(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)));
    // Two inserts standing for nested references.
    const KvDbObjectId outer = add(new KvDbLine(KvGePoint3d(), KvGePoint3d(1, 0, 0)));
    const KvDbObjectId inner = add(new KvDbLine(KvGePoint3d(), KvGePoint3d(1, 0, 0)));
    KvArray<KvDbObjectId> both;
    both.append(outer);
    both.append(inner);
    EXPECT_TRUE(QzGeContourEng::canBoundSpaces(wallId));
    EXPECT_TRUE(QzGeContourEng::canBoundSpaces(vbId));
    EXPECT_TRUE(QzGeContourEng::canBoundSpaces(vbId, &both));
    EXPECT_FALSE(QzGeContourEng::canBoundSpaces(KvDbObjectId()));
    auto setBound = [](KvDbObjectId id, bool on) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(qelSetBoundSpaces(obj, on), Korv::eOk);
        obj->close();
    };
    setBound(wallId, false);
    EXPECT_FALSE(QzGeContourEng::canBoundSpaces(wallId));
    EXPECT_FALSE(QzGeContourEng::canBoundSpaces(wallId, &both));
    EXPECT_TRUE(QzGeContourEng::canBoundSpaces(vbId)) << "a boundary of the drawing always bounds";
    for (KvDbObjectId forbidding : {outer, inner}) {
        setBound(forbidding, false);
        EXPECT_FALSE(QzGeContourEng::canBoundSpaces(vbId, &both));
        setBound(forbidding, true);
    }
    EXPECT_TRUE(QzGeContourEng::canBoundSpaces(vbId, &both));
}

TEST_F(VirtualBoundaryTest, RecordAndManager) {
    JnDbVBManager* manager = JnDbVBManager::instance();
    JnDbVBData data;
    data.setStartPoint(KvGePoint3d(0, 0, 0));
    data.setEndPoint(KvGePoint3d(3, 0, 0));
    data.setStory(L"EG");
    ZevaDbVB* vb = nullptr;
    ASSERT_EQ(manager->createVB(data, vb), Korv::eOk);
    EXPECT_EQ(data.state(), 0u);
    EXPECT_EQ(vb->story(), L"EG");
    EXPECT_EQ(vb->linetypeScale(), 1.0);
    // Only the marked field is applied.
    JnDbVBData endOnly;
    endOnly.setEndPoint(KvGePoint3d(5, 0, 0));
    ASSERT_EQ(manager->setVBData(endOnly, vb), Korv::eOk);
    EXPECT_EQ(endOnly.state(), 0u);
    EXPECT_TRUE(vb->endPoint().isEqualTo(KvGePoint3d(5, 0, 0)));
    EXPECT_EQ(vb->story(), L"EG");
    EXPECT_EQ(manager->setVBData(endOnly, nullptr), Korv::eBadInput);
    const KvDbObjectId first = add(vb);
    JnDbVBData other;
    other.setStartPoint(KvGePoint3d(0, 1, 0));
    other.setEndPoint(KvGePoint3d(3, 1, 0));
    other.setStory(L"OG");
    ZevaDbVB* vb2 = nullptr;
    ASSERT_EQ(manager->createVB(other, vb2), Korv::eOk);
    const KvDbObjectId second = add(vb2);
    KvArray<KvDbObjectId> ids;
    ids.append(first);
    ids.append(second);
    ids.append(db->modelSpaceId());
    QzArray<JnDbVBData> records;
    EXPECT_EQ(manager->getVBDataById(ids, records), Korv::eWrongClass);
    ASSERT_EQ(records.GetSize(), 2);
    EXPECT_FALSE(manager->isEqual(records)) << "the stories differ";
    records[1].setStory(L"EG");
    EXPECT_TRUE(manager->isEqual(records)) << "points are not compared";
    EXPECT_FALSE(records[1].equals(records[0], true));
    records[1].setLineType(QelRmCString(records[0].lineType().IsEmpty() ? L"x" : L""));
    EXPECT_FALSE(manager->isEqual(records));
}
