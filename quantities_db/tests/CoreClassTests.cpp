// The module's anchors on the framework's anchors, and the further display
// data of area rooms.
#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaDbDispPropsAreaRoomOther.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

using CoreClassTest = QntTest;

TEST_F(CoreClassTest, AnchorsAreTheFrameworksAnchorsAndKeepTheirDataThroughASave) {
    ZevaDbAnchorEnt ent;
    ZevaDbAnchorQuantityIdToBlock block;
    ZevaDbAnchorQuantityIdToGeo geo;
    ZevaDbAnchorSurfaceIdToRoom surface;
    EXPECT_TRUE(ent.isKindOf(QelDbAnchorToRef::desc()));
    EXPECT_TRUE(block.isKindOf(QelDbAnchorToRef::desc()));
    EXPECT_TRUE(geo.isKindOf(QelDbAnchorEntToCurve::desc()));
    EXPECT_TRUE(surface.isKindOf(QelDbAnchorEntToCurve::desc()));
    EXPECT_EQ(std::wstring(ZevaDbAnchorEnt::className()), L"ZevaDbAnchorEnt");
    EXPECT_EQ(ZevaDbAnchorEnt::cast(&ent), &ent);
    EXPECT_EQ(ZevaDbAnchorEnt::cast(&block), nullptr);

    // A room anchored to a wall-like reference keeps the reference through a save.
    const KvDbObjectId reference = add(new ZevaDbVB);
    const KvDbObjectId roomId = add(new ZevaDbAreaRoom);
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(kvdbOpenObject(room, roomId, KvDb::kForWrite), Korv::eOk);
    auto* anchor = new ZevaDbAnchorEnt;
    ASSERT_EQ(room->setAnchor(anchor), Korv::eOk);
    ASSERT_EQ(anchor->setReferenceId(reference), Korv::eOk);
    anchor->close();
    room->close();
    const KvDbHandle roomHandle = roomId.handle(), refHandle = reference.handle();
    saveAndReopen();
    KvDbObjectId back, refBack;
    ASSERT_EQ(db->getKvDbObjectId(back, false, roomHandle), Korv::eOk);
    ASSERT_EQ(db->getKvDbObjectId(refBack, false, refHandle), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(room, back, KvDb::kForRead), Korv::eOk);
    QelDbAnchor* reread = nullptr;
    ASSERT_EQ(room->openAnchor(reread, KvDb::kForRead), Korv::eOk);
    ASSERT_NE(ZevaDbAnchorEnt::cast(reread), nullptr);
    EXPECT_EQ(ZevaDbAnchorEnt::cast(reread)->referenceId(), refBack);
    room->closeAnchor(reread);
    room->close();
}

TEST_F(CoreClassTest, FurtherRoomDisplayDataReadsWritesCopiesAndClears) {
    auto* props = new ZevaDbDispPropsAreaRoom;
    KvDbObjectId id;
    ASSERT_EQ(db->addKvDbObject(id, props), Korv::eOk);
    props->setNoHatchBelowTextFlag(true);
    props->close();

    ZevaDbDispPropsAreaRoomOther other;
    QelDbDispProps* opened = nullptr;
    ASSERT_EQ(kvdbOpenObject(opened, id, KvDb::kForRead), Korv::eOk);
    other.getData(opened);
    EXPECT_TRUE(other.noHatchBelowText());
    other.setNoHatchBelowTextFlag(false);
    other.applyData(opened); // open for read only: nothing written
    EXPECT_TRUE(ZevaDbDispPropsAreaRoom::cast(opened)->noHatchBelowText());
    ASSERT_EQ(opened->upgradeOpen(), Korv::eOk);
    other.applyData(opened);
    EXPECT_FALSE(ZevaDbDispPropsAreaRoom::cast(opened)->noHatchBelowText());
    opened->close();

    other.setNoHatchBelowTextFlag(true);
    ASSERT_EQ(other.setDisableCustomBlocks(true), Korv::eOk);
    std::unique_ptr<QzDbAbstractNodeData> copy(other.clone());
    auto* typed = dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(typed->noHatchBelowText());
    EXPECT_TRUE(typed->disableCustomBlocks());
    typed->clear();
    EXPECT_FALSE(typed->noHatchBelowText());
    EXPECT_FALSE(typed->disableCustomBlocks());
    EXPECT_TRUE(other.noHatchBelowText()) << "the copy is separate";
}
