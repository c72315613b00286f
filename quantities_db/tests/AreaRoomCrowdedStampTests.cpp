// A room stamp whose display properties and room data do not fit each other: more
// free attributes than free fields, and fields sharing one display order. The
// regeneration still draws the stamp, shows each attribute that has a field and,
// for a shared order, the text of the later field.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/RecordingStream.h"

namespace {

struct CrowdedStampTest : QntTest {
    KvDbObjectId room;
    void SetUp() override {
        QntTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(setUpPlanDrawing());
        auto* r = new ZevaDbAreaRoom;
        QelGeProfile outline;
        ASSERT_EQ(outline.appendRing(qnttest::rectRing(0, 0, 5.8, 7.7)), Korv::eOk);
        r->setProfile(outline);
        r->setStartPoint(outline.startPoint());
        r->setPositionOffset(KvGeVector2d(2.9, 3.85));
        r->setRoomNumber(L"0.01");
        r->setDescription(L"Wohnen");
        r->setAccountability(100);
        r->setCollectionType(ZevaDbAreaRoom::kDin277_2016);
        room = add(r);
    }
    KvDbObjectId propsId() { return qnttest::roomDispProps(db.get(), room); }
    std::vector<std::wstring> stampTexts() {
        ZevaDbAreaRoom* r = nullptr;
        EXPECT_EQ(ZevaDbAreaRoom::open(r, room, KvDb::kForRead), Korv::eOk);
        if (r == nullptr) return {};
        testkit::RecordingStream stream;
        EXPECT_TRUE(QelDispRepManager::drawThroughDispRep(r, &stream));
        r->close();
        EXPECT_EQ(stream.stackDepth(), 0);
        std::vector<std::wstring> out;
        for (const auto& p : stream.ofKind("text"))
            if (p.marker == 0) out.push_back(p.text);
        return out;
    }
    static int count(const std::vector<std::wstring>& texts, const std::wstring& text) {
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
};

TEST_F(CrowdedStampTest, MoreFreeAttributesThanFieldsAndSharedOrdersStillDraw) {
    const KvDbObjectId props = propsId();
    ASSERT_FALSE(props.isNull());
    // Every free field visible; the room carries five attributes more than there are fields.
    int freeFields = 0;
    {
        ZevaDbDispPropsAreaRoom* p = nullptr;
        ASSERT_EQ(ZevaDbDispPropsAreaRoom::open(p, props, KvDb::kForWrite), Korv::eOk);
        for (int i = 0; i < p->fieldCount(); ++i) ASSERT_EQ(p->fieldPropsAt(i)->setIsVisible(true), Korv::eOk);
        freeFields = p->freeAttrCount();
        p->close();
    }
    ASSERT_GT(freeFields, 0);
    {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, room, KvDb::kForWrite), Korv::eOk);
        QzArray<ZevaDbAreaRoom::FreeAttr> attrs;
        for (int i = 0; i < freeFields + 5; ++i) {
            ZevaDbAreaRoom::FreeAttr a;
            a.name.Format(L"A%d", i);
            a.value = L"x";
            attrs.Add(a);
        }
        r->setFreeAttributes(attrs);
        r->close();
    }
    std::vector<std::wstring> texts = stampTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(count(texts, L"A0 x"), 1);
    EXPECT_EQ(count(texts, L"A" + std::to_wstring(freeFields + 4) + L" x"), 0) << "no field, not shown";

    // The name field takes the number's order: the later field's text stands there.
    {
        ZevaDbDispPropsAreaRoom* p = nullptr;
        ASSERT_EQ(ZevaDbDispPropsAreaRoom::open(p, props, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(p->fieldPropsAt(1)->setOrder(p->fieldPropsAt(0)->order()), Korv::eOk);
        p->close();
    }
    texts = stampTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(count(texts, L"0.01"), 0);
    EXPECT_GE(count(texts, L"Wohnen"), 1);
    EXPECT_EQ(count(texts, L"A0 x"), 1) << "the other fields keep their places";
}

} // namespace
