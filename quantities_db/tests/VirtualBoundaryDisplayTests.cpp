// The display of virtual boundaries: the line in the boundary's colour,
// linetype and lineweight, its three grips, and the representation's filing.
#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "TapeFiler.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepVB.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "testkit/RecordingStream.h"

namespace {

struct VBDisplayTest : QntTest {
    KvDbObjectId vbId;
    void SetUp() override {
        QntTest::SetUp();
        setUpPlanDrawing();
        auto* vb = new ZevaDbVB(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 5));
        KvCmColor green;
        ASSERT_EQ(green.setColorIndex(3), Korv::eOk);
        vb->setTrueColor(green);
        vb->setLineWeight(50);
        vbId = add(vb);
    }
};

TEST_F(VBDisplayTest, OneLineAtTheStartsElevationWithThreeGrips) {
    ZevaDbVB* vb = nullptr;
    ASSERT_EQ(ZevaDbVB::open(vb, vbId, KvDb::kForWrite), Korv::eOk);
    testkit::RecordingStream s;
    ZevaDbDispRepVB rep;
    rep.draw(vb, &s, nullptr);
    const auto lines = s.ofKind("line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].points[0].isEqualTo(KvGePoint3d(0, 0, 0)));
    EXPECT_TRUE(lines[0].points[1].isEqualTo(KvGePoint3d(10, 0, 0)));
    EXPECT_EQ(lines[0].color, 3);
    EXPECT_EQ(lines[0].lineweight, 50);
    EXPECT_EQ(lines[0].linetype, vb->linetypeId());
    EXPECT_EQ(s.stackDepth(), 0);
    KvArray<KvGePoint3d> grips;
    KvArray<int> a, b;
    ASSERT_EQ(rep.getGripPoints(vb, grips, a, b), Korv::eOk);
    ASSERT_EQ(grips.length(), 3);
    EXPECT_TRUE(grips[1].isEqualTo(KvGePoint3d(10, 0, 0)));
    EXPECT_TRUE(grips[2].isEqualTo(KvGePoint3d(5, 0, 0)));
    KvArray<int> two, both;
    two.append(2);
    both.append(0);
    both.append(1);
    ASSERT_EQ(rep.moveGripPointsAt(vb, both, KvGeVector3d(1, 1, 0)), Korv::eOk);
    ASSERT_EQ(rep.moveGripPointsAt(vb, two, KvGeVector3d(0, 0, 0)), Korv::eOk);
    EXPECT_TRUE(vb->location().isEqualTo(KvGePoint3d(0, 0, 0))) << "two indices or a zero offset change nothing";
    ASSERT_EQ(rep.moveGripPointsAt(vb, two, KvGeVector3d(1, 1, 0)), Korv::eOk);
    EXPECT_TRUE(vb->location().isEqualTo(KvGePoint3d(1, 1, 0)));
    EXPECT_TRUE(vb->endPoint().isEqualTo(KvGePoint3d(11, 1, 5)));
    vb->close();
}

TEST_F(VBDisplayTest, OlderVersionsReadAndNewerOnesAreRefused) {
    ZevaDbDispRepVB written;
    TapeFiler base(KvDb::kFileFiler);
    ASSERT_EQ(written.QelDbDispRep::dwgOutFields(&base), Korv::eOk);
    TapeFiler old(KvDb::kFileFiler);
    old.tape = base.tape;
    old.writeInt16(25);
    old.writeBool(true);
    ZevaDbDispRepVB read;
    EXPECT_EQ(read.dwgInFields(&old), Korv::eOk);
    EXPECT_TRUE(old.tape.empty()) << "the extra bool was read";
    TapeFiler newer(KvDb::kFileFiler);
    newer.tape = base.tape;
    newer.writeInt16(81);
    EXPECT_EQ(read.dwgInFields(&newer), Korv::eNewerVersion);
}

} // namespace
