// The member record and the service's writing of member records into host members: equality
// and the multiple-selection bits, the base curve's copies, the custom-block list, and which
// fields applyData writes in which case.
#include <gtest/gtest.h>

#include <memory>

#include "WindowTestUtil.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMembers.h"
#include "testkit/ModelSpace.h"

namespace {

struct MemberServiceTest : WindowTest {
    // A column member of the drawing, open for write.
    QelsDbMember* newMember(int type = QelsDbMember::kColumn) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(KvGePoint3d(5, 5, 0), KvGePoint3d(5, 5, 3), type), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db.get(), m);
        QelsDbMember* open = nullptr;
        EXPECT_EQ(kvdbOpenObject(open, id, KvDb::kForWrite), Korv::eOk);
        return open;
    }
    Korv::ErrorStatus apply(QelsDbMember* member, QzDbStrData& data) {
        KvDbObject* object = member;
        return QzDbStrManager::instance().applyData(object, &data);
    }
};

TEST_F(MemberServiceTest, RecordsCompareByTheirTolerancesAndMarkOnlyComparedFields) {
    QzDbStrData fresh;
    EXPECT_EQ(fresh.justification(), 5);
    EXPECT_EQ(fresh.state(), 0u);
    fresh.setRotation(0.5);
    EXPECT_EQ(fresh.roll(), 0.5);
    EXPECT_EQ(fresh.state(), QzDbStrData::kRollMod);

    const struct {
        void (*change)(QzDbStrData&);
        bool equal;
        uint64_t bit;
    } cases[] = {
        {[](QzDbStrData& d) { d.setStartPnt(KvGePoint3d(1, 0, 0)); }, false, 0},
        {[](QzDbStrData& d) { d.setHeight(2.0); }, false, 0},
        {[](QzDbStrData& d) { d.setRoll(0.1); }, false, 0},
        {[](QzDbStrData& d) { d.setRadius(1e-6); }, true, 0},
        {[](QzDbStrData& d) { d.setRadius(2e-6); }, false, QzDbStrData::kRadiusMod},
        {[](QzDbStrData& d) { d.setStartOffset(0.5); }, false, QzDbStrData::kStartOffsetMod},
        {[](QzDbStrData& d) { d.setJustComponents(2); }, false, QzDbStrData::kJustComponentsMod},
        {[](QzDbStrData& d) { d.setDescription(L"B"); }, false, QzDbStrData::kDescriptionMod},
        {[](QzDbStrData& d) { d.setGeomType(1); }, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bit << " " << c.equal);
        QzDbStrData a, b;
        c.change(b);
        EXPECT_EQ(a == b, c.equal);
        a.setMultipleSelState(QzDbData::kNotesMod);
        a.compare(b);
        EXPECT_EQ(a.multipleSelState(), c.bit | QzDbData::kNotesMod) << "bits only added";
    }
}

TEST_F(MemberServiceTest, BaseCurveCopiesAreOwnedByEachRecord) {
    QzDbStrData target;
    {
        QzDbStrData source;
        const KvDbLine line(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0));
        source.setBaseCurve(&line);
        target = source;
        ASSERT_NE(target.baseCurve(), nullptr);
        EXPECT_NE(target.baseCurve(), source.baseCurve());
    }
    KvGePoint3d end;
    ASSERT_EQ(target.baseCurve()->getEndPoint(end), Korv::eOk);
    EXPECT_EQ(end, KvGePoint3d(2, 0, 0)) << "the copy outlives its source";
    KvGeMatrix3d up;
    up.setToTranslation(KvGeVector3d(0, 0, 1));
    target.transformBaseCurve(up);
    ASSERT_EQ(target.baseCurve()->getEndPoint(end), Korv::eOk);
    EXPECT_EQ(end, KvGePoint3d(2, 0, 1));
    const QzDbStrData copy(target);
    ASSERT_NE(copy.baseCurve(), nullptr);
    target = QzDbStrData();
    EXPECT_EQ(target.baseCurve(), nullptr);
}

TEST_F(MemberServiceTest, CustomBlockListHoldsTheDrawingsUserBlocks) {
    QzDbStrData data;
    QzArray<QzDispCompCustomMemberBlockData*> blocks;
    blocks.Add(new QzDispCompCustomMemberBlockData(L"held"));
    EXPECT_EQ(data.getCustomBlocksArray(blocks, nullptr), 0) << "no user blocks";
    EXPECT_EQ(blocks.GetSize(), 1);
    const KvDbObjectId anchor = testkit::addBlock(*db, L"Anker");
    EXPECT_EQ(data.getCustomBlocksArray(blocks, db.get()), 2);
    ASSERT_EQ(blocks.GetSize(), 2);
    EXPECT_EQ(blocks[1]->block, anchor);
    EXPECT_EQ(blocks[1]->enumValue, 2) << "the drawing's defaults";
    for (auto* b : blocks) delete b;
    EXPECT_EQ(data.setToStandard(db.get()), Korv::eOk);
}

TEST_F(MemberServiceTest, ApplyDataRefusesWhatIsNoOpenMember) {
    QzDbStrData data;
    data.setHeight(2.0);
    KvDbObject* none = nullptr;
    EXPECT_EQ(QzDbStrManager::instance().applyData(none, &data), Korv::eBadInput);
    KvDbObject* space = nullptr;
    ASSERT_EQ(kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(QzDbStrManager::instance().applyData(space, &data), Korv::eWrongClass);
    space->close();
    QelsDbMember* member = newMember();
    const KvDbObjectId id = member->objectId();
    member->close();
    ASSERT_EQ(kvdbOpenObject(member, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(apply(member, data), Korv::eNeedsWriteOpen);
    EXPECT_EQ(data.state(), QzDbStrData::kHeightMod) << "the mask stays";
    member->close();
    EXPECT_EQ(&QzDbStrManager::instance(), &QzDbStrManager::instance());
}

TEST_F(MemberServiceTest, ApplyDataWritesTheMarkedFieldsOnly) {
    const KvGeTol before = KvGeContext::gTol;
    KvGeContext::gTol = KvGeTol(1e-3, 1e-3);
    QelsDbMember* member = newMember();
    // Nothing marked, or only fields no step writes: nothing changes, the mask is emptied.
    QzDbStrData nothing;
    EXPECT_EQ(apply(member, nothing), Korv::eOk);
    QzDbStrData described;
    described.setDescription(L"ignored");
    described.setRadius(0.3);
    EXPECT_EQ(apply(member, described), Korv::eOk);
    EXPECT_EQ(described.state(), 0u);
    EXPECT_EQ(member->endPoint(), KvGePoint3d(5, 5, 3));
    EXPECT_EQ(KvGeContext::gTol.equalPoint(), 1e-3) << "the tolerance is restored";

    // Type and height: the column stands on the start point with the height.
    QzDbStrData column;
    column.setType(QelsDbMember::kColumn);
    column.setStartPnt(KvGePoint3d(1, 2, 3));
    column.setHeight(2.5);
    column.setStartOffset(0.1);
    column.setRoll(0.25);
    column.setNotes(L"Achse B");
    column.setLayer(L"Stuetzen");
    EXPECT_EQ(apply(member, column), Korv::eOk);
    EXPECT_EQ(member->startPoint(), KvGePoint3d(1, 2, 3));
    EXPECT_TRUE(member->endPoint().isEqualTo(KvGePoint3d(1, 2, 5.5)));
    EXPECT_EQ(member->startOffset(), 0.1);
    EXPECT_EQ(member->roll(), 0.25);
    EXPECT_EQ(member->notes(), L"Achse B");
    EXPECT_EQ(column.state(), 0u) << "the layer was made and taken";
    KvDbObjectId layer;
    ASSERT_EQ(QzDbLayerManager_::instance().getLayerKeyStyleId(layer, L"Stuetzen"), Korv::eOk);
    EXPECT_EQ(member->layerId(), layer);
    member->close();
    KvGeContext::gTol = before;
}

TEST_F(MemberServiceTest, CurvedRecordsArePlacedAlongTheirCurveAndFailuresReported) {
    QelsDbMember* member = newMember(QelsDbMember::kBeam);
    // A plan arc of radius 2 about (0,0) from 0 to 90 degrees.
    const KvDbArc arc(KvGePoint3d(0, 0, 0), 2.0, 0.0, 3.14159265358979323846 / 2);
    QzDbStrData curved;
    curved.setGeomType(QzDbStrData::kArc);
    curved.setBaseCurve(&arc);
    curved.setNotes(L"Bogen"); // no point bit: a field written later brings the arc in all the same
    EXPECT_EQ(apply(member, curved), Korv::eOk);
    EXPECT_EQ(member->shapeType(), QelsDbMember::kCurved);
    EXPECT_TRUE(member->startPoint().isEqualTo(KvGePoint3d(2, 0, 0)));
    EXPECT_TRUE(member->endPoint().isEqualTo(KvGePoint3d(0, 2, 0)));
    EXPECT_NEAR(member->pathLength(), 3.14159265358979323846, 1e-9);

    // An arc the member cannot follow (standing up) is the result; the later fields are
    // still written.
    KvDbArc standing(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 1, 0), 2.0, 0.0, 3.14159265358979323846 / 2);
    QzDbStrData refused;
    refused.setGeomType(QzDbStrData::kArc);
    refused.setBaseCurve(&standing);
    refused.setStartOffset(0.2);
    refused.setEndOffset(0.3);
    EXPECT_EQ(apply(member, refused), Korv::eBadInput);
    EXPECT_EQ(member->startOffset(), 0.2);
    EXPECT_EQ(member->endOffset(), 0.3);
    EXPECT_TRUE(member->endPoint().isEqualTo(KvGePoint3d(0, 2, 0))) << "the member stays where it was";
    member->close();
}

} // namespace
