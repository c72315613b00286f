// The area-room and room-group queries through the framework's query service: property names,
// texts, converted areas and lengths, free attributes and reductions.
#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoomQuery.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroupQuery.h"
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
    EXPECT_EQ(v.text(), qnttest::moduleText(5221));

    withRoom(KvDb::kForWrite, [](ZevaDbAreaRoom* r) {
        r->setIsFixedReduction(true);
        r->setIsGlobalFixedReduction(true);
        r->setFixedReduction(20);
    });
    ASSERT_EQ(ask(538, v, unit), Korv::eOk);
    EXPECT_NEAR(v.v.dblVal, 0.02, 1e-12);
    EXPECT_EQ(unit, QelUnitDesc(2, 1));
    ASSERT_EQ(ask(539, v, unit), Korv::eOk);
    EXPECT_EQ(v.text(), qnttest::moduleText(5222) + L" " + qnttest::moduleText(8221));

    withRoom(KvDb::kForWrite, [](ZevaDbAreaRoom* r) { r->setIsGlobalFixedReduction(false); });
    ASSERT_EQ(ask(538, v, unit), Korv::eOk);
    EXPECT_EQ(v.text(), qnttest::moduleText(5223));
}

TEST_F(AreaRoomQueryTest, RegistrationNamesAndRefusals) {
    ZevaDbAreaRoomQuery query;
    ASSERT_EQ(query.initProperties(), Korv::eOk);
    EXPECT_EQ(query.properties().size(), 40u);
    EXPECT_EQ(query.properties().at(500), qnttest::moduleText(9002));
    EXPECT_EQ(query.properties().at(514), qnttest::moduleText(9014) + L" 2");

    Value v;
    QelUnitDesc unit;
    // Outside the range: the base query's answer.
    withRoom(KvDb::kForRead,
             [&](ZevaDbAreaRoom* room) { EXPECT_EQ(query.getValue(room, 540, v.v, unit), Korv::eDataMissing); });
    // Another object inside the range; no query at all applies to it.
    KvDbLine line;
    EXPECT_EQ(query.getValue(&line, 503, v.v, unit), Korv::eNothingThere);
    EXPECT_EQ(QelQueryRegistry::instance()->getValue(&line, 503, v.v, unit), Korv::eNothingThere);
}

TEST_F(AreaRoomQueryTest, RoomGroupValuesAndNames) {
    auto* g = new ZevaDbRoomGroup;
    g->setRoomGroupNumber(L"W1");
    g->setDescription(L"Wohnung EG");
    QzArray<JnDbAreaRoomGroupData::FreeAttr> attributes;
    JnDbAreaRoomGroupData::FreeAttr a;
    a.name = L"Haus";
    a.value = L"A";
    attributes.Add(a);
    g->setFreeAttributes(attributes);
    g->setArea(72.4416e6);
    g->setLivingArea(71.70e6);
    g->setUnfinishedArea(73.92e6);
    g->setPerimeter(50000.0);
    const KvDbObjectId id = add(g);

    ZevaDbRoomGroup* group = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(group, id, KvDb::kForRead), Korv::eOk);
    const std::wstring story = group->level();
    const QelUnitDesc text(0, 1), metres(2, 1);
    struct Case {
        int id;
        const wchar_t* text; // null: a number
        double number;
        QelUnitDesc unit;
    };
    const Case cases[] = {
        {600, L"W1", 0, text},           {601, L"Wohnung EG", 0, text}, {602, nullptr, 71.70, metres},
        {603, nullptr, 72.4416, metres}, {604, nullptr, 73.92, metres}, {605, nullptr, 50.0, metres},
        {606, L"Haus A", 0, text},       {607, L"", 0, text},           {625, L"", 0, text},
        {626, story.c_str(), 0, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Value v;
        QelUnitDesc unit(7, 7);
        ASSERT_EQ(QelQueryRegistry::instance()->getValue(group, c.id, v.v, unit), Korv::eOk);
        EXPECT_EQ(unit, c.unit);
        if (c.text != nullptr) {
            EXPECT_EQ(v.text(), c.text);
        } else {
            ASSERT_EQ(v.v.vt, VT_R8);
            EXPECT_NEAR(v.v.dblVal, c.number, 1e-9);
        }
    }

    // Names: 27 properties, the attributes numbered 1 to 20.
    ZevaDbRoomGroupQuery query;
    ASSERT_EQ(query.initProperties(), Korv::eOk);
    int own = 0;
    for (const auto& [number, name] : query.properties()) own += number >= 600 && number <= 626 ? 1 : 0;
    EXPECT_EQ(own, 27);
    EXPECT_EQ(query.properties().at(600), qnttest::moduleText(9015));
    EXPECT_EQ(query.properties().at(605), qnttest::moduleText(9020));
    EXPECT_EQ(query.properties().at(606), qnttest::moduleText(9021) + L" 1");
    EXPECT_EQ(query.properties().at(625), qnttest::moduleText(9021) + L" 20");
    EXPECT_EQ(query.properties().at(626), qnttest::moduleText(9023));
    EXPECT_FALSE(qnttest::moduleText(9023).empty());

    // A malformed attribute position, a number outside the range, another object.
    Value v;
    QelUnitDesc unit;
    EXPECT_EQ(query.getValue(group, 627, v.v, unit), Korv::eDataMissing);
    group->close();
    KvDbLine line;
    EXPECT_EQ(query.getValue(&line, 603, v.v, unit), Korv::eNothingThere);
    EXPECT_EQ(QelQueryRegistry::instance()->getValue(&line, 603, v.v, unit), Korv::eNothingThere);
}

} // namespace
