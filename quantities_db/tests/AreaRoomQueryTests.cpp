// The area-room query through the framework's query service: property names,
// texts, converted areas and lengths, free attributes and reductions.
#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoomQuery.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelQuery.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUnit.h"
#include "qelprofile/QelGeRing.h"

namespace {

struct Value {
    VARIANT v;
    Value() { VariantInit(&v); }
    ~Value() { VariantClear(&v); }
    std::wstring text() const { return v.vt == VT_BSTR ? std::wstring(v.bstrVal) : L"<not a text>"; }
};

std::wstring resource(unsigned id) {
    std::wstring text;
    QelResMgr::loadString(L"ZevaQuantitiesDb", id, text);
    return text;
}

struct AreaRoomQueryTest : QntTest {
    KvDbObjectId roomId;
    void SetUp() override {
        QntTest::SetUp();
        setUnit(QelUnit::kMillimeter);
        KvArray<KvGePoint2d> pts;
        for (auto [x, y] : {std::pair{0.0, 0.0}, {4500.0, 0.0}, {4500.0, 3200.0}, {0.0, 3200.0}})
            pts.append(KvGePoint2d(x, y));
        QelGeProfile profile;
        ASSERT_EQ(profile.appendRing(QelGeRing(pts)), Korv::eOk);
        auto* room = new ZevaDbAreaRoom();
        room->setProfile(profile);
        room->setIsFixedReduction(false);
        room->setPropReduction(0);
        room->setAccountability(100);
        room->setDescription(L"Living|Dining|Kitchen");
        room->setSector(L'R');
        QzArray<ZevaDbAreaRoom::FreeAttr> attributes;
        ZevaDbAreaRoom::FreeAttr a;
        a.name = L"A";
        a.value = L"B";
        attributes.Add(a);
        attributes.Add(a);
        room->setFreeAttributes(attributes);
        roomId = add(room);
    }
    void setUnit(int unit) {
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setLinearUnit(unit), Korv::eOk);
        setup->close();
    }
    template <class F>
    void withRoom(KvDb::OpenMode mode, F f) {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, mode), Korv::eOk);
        f(room);
        room->close();
    }
    /// Through the query service, as a framework client asks.
    Korv::ErrorStatus ask(int number, Value& value, QelUnitDesc& unit) {
        Korv::ErrorStatus es = Korv::eNotImplemented;
        withRoom(KvDb::kForRead, [&](ZevaDbAreaRoom* room) {
            es = QelQueryRegistry::instance()->getValue(room, number, value.v, unit);
        });
        return es;
    }
};

TEST_F(AreaRoomQueryTest, AreasAndLengthsAnswerInMetres) {
    Value v;
    QelUnitDesc unit;
    ASSERT_EQ(ask(503, v, unit), Korv::eOk);
    EXPECT_EQ(v.v.vt, VT_R8);
    EXPECT_NEAR(v.v.dblVal, 14.4, 1e-9);
    EXPECT_EQ(unit, QelUnitDesc(2, 1));
    ASSERT_EQ(ask(504, v, unit), Korv::eOk);
    EXPECT_NEAR(v.v.dblVal, 14.4, 1e-9);
    ASSERT_EQ(ask(505, v, unit), Korv::eOk);
    EXPECT_NEAR(v.v.dblVal, 15.4, 1e-9);

    // A metre drawing needs no conversion and still answers in metres.
    setUnit(QelUnit::kMeter);
    ASSERT_EQ(ask(505, v, unit), Korv::eOk);
    EXPECT_NEAR(v.v.dblVal, 15400.0, 1e-6);
    EXPECT_EQ(unit, QelUnitDesc(2, 1));
}

TEST_F(AreaRoomQueryTest, TextsAndFreeAttributes) {
    Value v;
    QelUnitDesc unit(7, 7);
    ASSERT_EQ(ask(501, v, unit), Korv::eOk);
    EXPECT_EQ(v.text(), L"Living Dining Kitchen");
    EXPECT_EQ(unit, QelUnitDesc(0, 1));
    ASSERT_EQ(ask(509, v, unit), Korv::eOk);
    EXPECT_EQ(v.text(), L"R");
    ASSERT_EQ(ask(513, v, unit), Korv::eOk);
    EXPECT_EQ(v.text(), L"A B");
    ASSERT_EQ(ask(515, v, unit), Korv::eOk);
    EXPECT_EQ(v.text(), L"");
    ASSERT_EQ(ask(536, v, unit), Korv::eOk);
    EXPECT_EQ(v.v.vt, VT_I2);
    EXPECT_EQ(v.v.iVal, 100);
}

TEST_F(AreaRoomQueryTest, ReductionAndItsKind) {
    Value v;
    QelUnitDesc unit;
    withRoom(KvDb::kForWrite, [](ZevaDbAreaRoom* r) { r->setPropReduction(10); });
    ASSERT_EQ(ask(538, v, unit), Korv::eOk);
    EXPECT_EQ(v.v.dblVal, 10.0);
    EXPECT_EQ(unit, QelUnitDesc(0, 1));
    ASSERT_EQ(ask(539, v, unit), Korv::eOk);
    EXPECT_EQ(v.text(), resource(5221));

    withRoom(KvDb::kForWrite, [](ZevaDbAreaRoom* r) {
        r->setIsFixedReduction(true);
        r->setIsGlobalFixedReduction(true);
        r->setFixedReduction(20);
    });
    ASSERT_EQ(ask(538, v, unit), Korv::eOk);
    EXPECT_NEAR(v.v.dblVal, 0.02, 1e-12);
    EXPECT_EQ(unit, QelUnitDesc(2, 1));
    ASSERT_EQ(ask(539, v, unit), Korv::eOk);
    EXPECT_EQ(v.text(), resource(5222) + L" " + resource(8221));

    withRoom(KvDb::kForWrite, [](ZevaDbAreaRoom* r) { r->setIsGlobalFixedReduction(false); });
    ASSERT_EQ(ask(538, v, unit), Korv::eOk);
    EXPECT_EQ(v.text(), resource(5223));
}

TEST_F(AreaRoomQueryTest, RegistrationNamesAndRefusals) {
    ZevaDbAreaRoomQuery query;
    ASSERT_EQ(query.initProperties(), Korv::eOk);
    EXPECT_EQ(query.properties().size(), 40u);
    EXPECT_EQ(query.properties().at(500), resource(9002));
    EXPECT_EQ(query.properties().at(514), resource(9014) + L" 2");

    Value v;
    QelUnitDesc unit;
    // Outside the range: the base query's answer.
    withRoom(KvDb::kForRead, [&](ZevaDbAreaRoom* room) {
        EXPECT_EQ(query.getValue(room, 540, v.v, unit), Korv::eDataMissing);
    });
    // Another object inside the range; no query at all applies to it.
    KvDbLine line;
    EXPECT_EQ(query.getValue(&line, 503, v.v, unit), Korv::eNothingThere);
    EXPECT_EQ(QelQueryRegistry::instance()->getValue(&line, 503, v.v, unit), Korv::eNothingThere);
}

} // namespace
