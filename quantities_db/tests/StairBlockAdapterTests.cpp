// The stair adapter (query answers, the width measured from the flights, unconvertible
// answers, the stair record under its flag word) and the multi-view block adapter's texts;
// the stair and railing records' comparison.
#include <gtest/gtest.h>

#include <memory>

#include "AdapterTestUtil.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfMvBlock.h"
#include "ZevaQuantitiesDb/ZevaIfRailing.h"
#include "ZevaQuantitiesDb/ZevaIfStair.h"
#include "kvcom/oleauto.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelObjectNotes.h"
#include "qelbase/QelQuery.h"
#include "qelbase/QelRmCString.h"

namespace {

// A stair query that answers texts: what a host answers when a value cannot be had.
class TextStairQuery : public QelQueryQelDbStair {
public:
    KV_DECLARE_MEMBERS(TextStairQuery);
    Korv::ErrorStatus getValue(const KvDbObject*, int, VARIANT& value, QelUnitDesc&) override {
        VariantClear(&value);
        V_VT(&value) = VT_BSTR;
        V_BSTR(&value) = SysAllocString(L"viele");
        return Korv::eOk;
    }
};
KV_DEFINE_MEMBERS_CREATABLE(TextStairQuery, QelQueryQelDbStair, 0, 0, 0, nullptr, nullptr)

struct StairTest : AdapterTest {
    ZevaIfStair* adapter = ZevaIfStair::instance();
    KvDbObjectId style;
    void TearDown() override {
        adapter->setObject(nullptr);
        AdapterTest::TearDown();
    }
    // A straight stair 4.2 long and 1.0 wide of 16 risers of 0.175, of the style "Holztreppe".
    KvDbObjectId stair() {
        auto* s = new QelDbStair;
        EXPECT_EQ(s->setStraight(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 5.2, 0), 1.0, 16, 0.175), Korv::eOk);
        EXPECT_EQ(QelDbStyle::create(db.get(), QelDbStairStyle::desc(), L"Holztreppe", style), Korv::eOk);
        KvDbObjectPointer<QelDbStairStyle> st(style, KvDb::kForWrite);
        EXPECT_EQ(st->setDescription(L"gerade"), Korv::eOk);
        EXPECT_EQ(s->setStyleId(style), Korv::eOk);
        return add(s);
    }
    std::unique_ptr<QzQntStairData> record(KvDbObjectId id, uint64_t word1) {
        KvDbObjectPointer<KvDbObject> o(id, KvDb::kForRead);
        adapter->setObject(o.object());
        QzQuantitiesData* rec = nullptr;
        EXPECT_EQ(adapter->getQuantities(word1, 0, rec), Korv::eOk);
        adapter->setObject(nullptr);
        auto* stairRec = dynamic_cast<QzQntStairData*>(rec);
        EXPECT_NE(stairRec, nullptr);
        if (stairRec == nullptr) delete rec;
        return std::unique_ptr<QzQntStairData>(stairRec);
    }
};

TEST_F(StairTest, MeasuresComeFromTheStairQuery) {
    const KvDbObjectId id = stair();
    KvDbObjectPointer<KvDbObject> o(id, KvDb::kForRead);
    double v = -1;
    int steps = -1;
    EXPECT_EQ(adapter->getHeight(o, v), Korv::eOk);
    EXPECT_NEAR(v, 2.8, 1e-12);
    EXPECT_EQ(adapter->getSteps(o, steps), Korv::eOk);
    EXPECT_EQ(steps, 16);
    EXPECT_EQ(adapter->getRiserHeight(o, v), Korv::eOk);
    EXPECT_NEAR(v, 0.175, 1e-12);
    EXPECT_EQ(adapter->getTreadDepth(o, v), Korv::eOk);
    EXPECT_NEAR(v, 0.28, 1e-12);
    EXPECT_EQ(adapter->getWidth(o, v), Korv::eOk);
    EXPECT_NEAR(v, 1.0, 1e-12);
    EXPECT_EQ(adapter->getLength(o, v), Korv::eOk);
    EXPECT_NEAR(v, 4.2, 1e-12);
    QelRmCString text;
    EXPECT_EQ(adapter->getStyleName(o, text), Korv::eOk);
    EXPECT_STREQ(text, L"Holztreppe");
    EXPECT_EQ(adapter->getStyleDescription(o, text), Korv::eOk);
    EXPECT_STREQ(text, L"gerade");

    // Null objects and objects of another kind.
    EXPECT_EQ(adapter->getHeight(nullptr, v), Korv::eBadInput);
    EXPECT_EQ(adapter->getWidth(nullptr, v), Korv::eBadInput);
    EXPECT_EQ(adapter->getLength(nullptr, v), Korv::eBadInput);
    EXPECT_EQ(adapter->getStyleName(nullptr, text), Korv::eBadInput);
    EXPECT_EQ(adapter->getNotes(nullptr, text), Korv::eBadInput);
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    KvDbObjectPointer<KvDbObject> l(line, KvDb::kForRead);
    EXPECT_EQ(adapter->getLength(l, v), Korv::eWrongClass);
    EXPECT_EQ(adapter->getStyleDescription(l, text), Korv::eWrongClass);
    EXPECT_EQ(adapter->getHeight(l, v), Korv::eDataMissing) << "the stair query has no value for a line";
    EXPECT_EQ(v, 0.0);
}

TEST_F(StairTest, AnswersThatAreNoNumbersCountAsNothing) {
    const KvDbObjectId id = stair();
    {
        // A width left to the flights: the longest straight flight boundary.
        KvDbObjectPointer<QelDbStair> s(id, KvDb::kForWrite);
        ASSERT_EQ(s->setWidth(0), Korv::eOk);
        QelGePolyline2d wide;
        ASSERT_EQ(wide.appendSegment(QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(1.25, 0))), Korv::eOk);
        ASSERT_EQ(s->setFlightBoundary(0, 0, &wide), Korv::eOk);
    }
    KvDbObjectPointer<KvDbObject> o(id, KvDb::kForRead);
    double v = -1;
    EXPECT_EQ(adapter->getWidth(o, v), Korv::eOk);
    EXPECT_NEAR(v, 1.25, 1e-12);

    TextStairQuery::rxInit();
    QelQueryRegistry* registry = QelQueryRegistry::instance();
    ASSERT_EQ(registry->registerQuery(TextStairQuery::desc()), Korv::eOk);
    struct Unregister {
        ~Unregister() { (void)QelQueryRegistry::instance()->unregisterQuery(TextStairQuery::desc()); }
    } unregister;
    int steps = -1;
    EXPECT_EQ(adapter->getSteps(o, steps), Korv::eOk);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(adapter->getHeight(o, v), Korv::eOk) << "risers that do not convert count as none";
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(adapter->getRiserHeight(o, v), Korv::eOk);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(adapter->getWidth(o, v), Korv::eOk);
    EXPECT_NEAR(v, 1.25, 1e-12) << "measured from the flights";
}

TEST_F(StairTest, RecordFollowsWordOne) {
    const KvDbObjectId id = stair();
    {
        KvDbObjectPointer<KvDbObject> o(id, KvDb::kForWrite);
        ASSERT_EQ(qelarch::setNotes(o, L"Kellertreppe"), Korv::eOk);
    }
    auto none = record(id, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none->styleName, L"Holztreppe") << "the style name whenever the style opens";
    EXPECT_STREQ(none->description, L"");
    EXPECT_EQ(none->height, 0.0);
    auto described = record(id, 0x8);
    EXPECT_STREQ(described->description, L"gerade");
    auto all = record(id, 0x200 | 0x80 | 0x100 | 0x2000 | 0x4 | 0x10 | 0x20 | 0x400);
    EXPECT_NEAR(all->length, 4.2, 1e-12);
    EXPECT_NEAR(all->width, 1.0, 1e-12);
    EXPECT_NEAR(all->height, 2.8, 1e-12);
    EXPECT_NEAR(all->floorArea, 4.2, 1e-12);
    EXPECT_EQ(all->steps, 16);
    EXPECT_NEAR(all->riserHeight, 0.175, 1e-12);
    EXPECT_NEAR(all->treadDepth, 0.28, 1e-12);
    EXPECT_STREQ(all->notes, L"Kellertreppe");

    QzQuantitiesData* rec = reinterpret_cast<QzQuantitiesData*>(1);
    adapter->setObject(nullptr);
    EXPECT_EQ(adapter->getQuantities(0xFFFF, 0, rec), Korv::eDataMissing);
    EXPECT_EQ(rec, nullptr);
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    KvDbObjectPointer<KvDbObject> l(line, KvDb::kForRead);
    adapter->setObject(l.object());
    EXPECT_EQ(adapter->getQuantities(0xFFFF, 0, rec), Korv::eWrongClass);
    EXPECT_EQ(rec, nullptr);
}

TEST(StairRailingRecords, CompareWithinTheToleranceAndOnlyWithTheirOwnKind) {
    QzQntRailingData a, b;
    a.area = 5.5;
    b.area = 5.5 + 5e-7;
    EXPECT_TRUE(a.isEqual(&b));
    b.area = 5.5 + 2e-6;
    EXPECT_FALSE(a.isEqual(&b));
    QzQuantitiesData* copy = nullptr;
    a.clone(copy);
    std::unique_ptr<QzQuantitiesData> owned(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(a.isEqual(copy));
    QzQntStairData s, t;
    EXPECT_TRUE(s.isEqual(&t));
    EXPECT_FALSE(s.isEqual(&a)) << "another kind of record";
    t.steps = 3;
    EXPECT_FALSE(s.isEqual(&t));
    t.steps = 0;
    t.material = L"Holz";
    EXPECT_FALSE(s.isEqual(&t));
}

struct RailingTest : AdapterTest {
    ZevaIfRailing* adapter = ZevaIfRailing::instance();
    KvDbObjectId style;
    void SetUp() override {
        AdapterTest::SetUp();
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(db.get(), QelDbRailingStyle::desc(), L"Stab", style), Korv::eOk);
        KvDbObjectPointer<QelDbRailingStyle> s(style, KvDb::kForWrite);
        ASSERT_EQ(s->setPart(QelDbRailingStyle::kTopRail, true, 0.05, 1.1), Korv::eOk);
        ASSERT_EQ(s->setPart(QelDbRailingStyle::kPost, true, 0.08, 1.0), Korv::eOk);
        ASSERT_EQ(s->setDescription(L"Flachstahl"), Korv::eOk);
    }
    void TearDown() override {
        adapter->setObject(nullptr);
        AdapterTest::TearDown();
    }
    // A railing of the style along a path 5 long (none when `withPath` is off).
    KvDbObjectId railing(bool withPath = true) {
        auto* r = new QelDbRailing;
        if (withPath) {
            QelGePolyline2d path;
            EXPECT_EQ(path.appendSegment(QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(3, 0))), Korv::eOk);
            EXPECT_EQ(path.appendSegment(QelGeSegment2d(KvGePoint2d(3, 0), KvGePoint2d(3, 2))), Korv::eOk);
            EXPECT_EQ(r->setPath(path), Korv::eOk);
        }
        EXPECT_EQ(r->setStyleId(style), Korv::eOk);
        return add(r);
    }
    std::unique_ptr<QzQntRailingData> record(KvDbObjectId id, uint64_t word1) {
        KvDbObjectPointer<KvDbObject> o(id, KvDb::kForRead);
        adapter->setObject(o.object());
        QzQuantitiesData* rec = nullptr;
        EXPECT_EQ(adapter->getQuantities(word1, 0, rec), Korv::eOk);
        adapter->setObject(nullptr);
        auto* railingRec = dynamic_cast<QzQntRailingData*>(rec);
        if (railingRec == nullptr) delete rec;
        return std::unique_ptr<QzQntRailingData>(railingRec);
    }
};

TEST_F(RailingTest, AreaIsPathLengthTimesTheHeightTheStyleDraws) {
    const KvDbObjectId id = railing();
    auto areaOnly = record(id, 0x2000);
    ASSERT_NE(areaOnly, nullptr);
    EXPECT_NEAR(areaOnly->area, 5.5, 1e-9);
    EXPECT_EQ(areaOnly->length, 0.0);
    EXPECT_EQ(areaOnly->height, 0.0);
    EXPECT_STREQ(areaOnly->styleName, L"Stab");
    auto all = record(id, 0x2000 | 0x200 | 0x100 | 0x80 | 0x8);
    EXPECT_NEAR(all->length, 5.0, 1e-12);
    EXPECT_NEAR(all->height, 1.1, 1e-12);
    EXPECT_NEAR(all->area, all->length * all->height, 1e-12);
    EXPECT_NEAR(all->width, 0.08, 1e-12) << "the widest part that is on";
    EXPECT_STREQ(all->description, L"Flachstahl");
}

TEST_F(RailingTest, WidthOfTheStylePartsAndFailures) {
    const KvDbObjectId id = railing();
    auto widthOf = [&]() {
        KvDbObjectPointer<KvDbObject> o(id, KvDb::kForRead);
        double w = -1;
        EXPECT_EQ(adapter->getWidth(o, w), Korv::eOk);
        return w;
    };
    {
        KvDbObjectPointer<QelDbRailingStyle> s(style, KvDb::kForWrite);
        for (int part = 0; part < QelDbRailingStyle::kNumParts; ++part)
            ASSERT_EQ(s->setPart(part, false, 0.1 * (part + 1), 1.0), Korv::eOk);
    }
    EXPECT_EQ(widthOf(), 0.0) << "six parts off";
    {
        KvDbObjectPointer<QelDbRailingStyle> s(style, KvDb::kForWrite);
        ASSERT_EQ(s->setPart(QelDbRailingStyle::kHandrail, true, 0.2, 1.0), Korv::eOk);
    }
    EXPECT_EQ(widthOf(), 0.0) << "the second rail counts only when the first is on";
    {
        KvDbObjectPointer<QelDbRailingStyle> s(style, KvDb::kForWrite);
        ASSERT_EQ(s->setPart(QelDbRailingStyle::kTopRail, true, 0.05, 1.0), Korv::eOk);
    }
    EXPECT_NEAR(widthOf(), 0.2, 1e-12);

    // No path: 15 and the output is left alone; no working drawing: 124.
    const KvDbObjectId bare = railing(false);
    KvDbObjectPointer<KvDbObject> o(bare, KvDb::kForRead);
    double length = 7.0;
    EXPECT_EQ(adapter->getLength(o, length), Korv::eNothingThere);
    EXPECT_EQ(length, 7.0);
    QelRmCString text;
    EXPECT_EQ(adapter->getStyleName(o, text), Korv::eOk);
    EXPECT_STREQ(text, L"Stab");
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(adapter->getStyleName(o, text), Korv::eNoDrawing);
    EXPECT_STREQ(text, L"");
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    EXPECT_EQ(adapter->getStyleName(nullptr, text), Korv::eBadInput);
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    KvDbObjectPointer<KvDbObject> l(line, KvDb::kForRead);
    EXPECT_EQ(adapter->getLength(l, length), Korv::eWrongClass);
    EXPECT_EQ(adapter->getHeight(l, length), Korv::eWrongClass);
    adapter->setObject(l.object());
    QzQuantitiesData* rec = nullptr;
    EXPECT_EQ(adapter->getQuantities(0xFFFF, 0, rec), Korv::eWrongClass);
    EXPECT_EQ(rec, nullptr);
    adapter->setObject(nullptr);
    EXPECT_EQ(adapter->getQuantities(0xFFFF, 0, rec), Korv::eDataMissing);
}

using MvBlockTest = AdapterTest;

TEST_F(MvBlockTest, TextsOfTheDefinitionAndTheNotes) {
    ZevaIfMvBlock* adapter = ZevaIfMvBlock::instance();
    KvDbObjectId plain, described;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbMvBlockDef::desc(), L"Stuhl", plain), Korv::eOk);
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbMvBlockDef::desc(), L"Tisch", described), Korv::eOk);
    {
        KvDbObjectPointer<QelDbMvBlockDef> d(described, KvDb::kForWrite);
        ASSERT_EQ(d->setDescription(L"Esstisch"), Korv::eOk);
    }
    auto* r1 = new QelDbMvBlockRef;
    ASSERT_EQ(r1->setDefinitionId(described), Korv::eOk);
    const KvDbObjectId tisch = add(r1);
    auto* r2 = new QelDbMvBlockRef;
    ASSERT_EQ(r2->setDefinitionId(plain), Korv::eOk);
    const KvDbObjectId stuhl = add(r2);
    {
        KvDbObjectPointer<KvDbObject> o(tisch, KvDb::kForWrite);
        ASSERT_EQ(qelarch::setNotes(o, L"Eiche"), Korv::eOk);
    }
    QelRmCString text;
    {
        KvDbObjectPointer<KvDbObject> o(tisch, KvDb::kForRead);
        EXPECT_EQ(adapter->getStyleName(o, text), Korv::eOk);
        EXPECT_STREQ(text, L"Tisch");
        EXPECT_EQ(adapter->getStyleDescription(o, text), Korv::eOk);
        EXPECT_STREQ(text, L"Esstisch");
        EXPECT_EQ(adapter->getNotes(o, text), Korv::eOk);
        EXPECT_STREQ(text, L"Eiche");
    }
    KvDbObjectPointer<KvDbObject> o(stuhl, KvDb::kForRead);
    text = L"alt";
    EXPECT_EQ(adapter->getStyleDescription(o, text), Korv::eOk) << "a definition without description";
    EXPECT_STREQ(text, L"");

    // A plain block reference is another kind: 46 and empty texts; null objects 3.
    const KvDbObjectId ref = add(new KvDbBlockReference(KvGePoint3d(0, 0, 0), db->modelSpaceId()));
    KvDbObjectPointer<KvDbObject> r(ref, KvDb::kForRead);
    text = L"alt";
    EXPECT_EQ(adapter->getStyleName(r, text), Korv::eWrongClass);
    EXPECT_STREQ(text, L"");
    text = L"alt";
    EXPECT_EQ(adapter->getStyleDescription(r, text), Korv::eWrongClass);
    EXPECT_STREQ(text, L"");
    EXPECT_EQ(adapter->getStyleName(nullptr, text), Korv::eBadInput);
    EXPECT_EQ(adapter->getStyleDescription(nullptr, text), Korv::eBadInput);
}

} // namespace
