// The symbol line's palette entries on the headless palette: what Turn, Adjust and Factor show
// and take, their two values, their category, values of the wrong type, other objects and a
// symbol line that is not in a drawing.
#include <gtest/gtest.h>

#include <memory>

#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilUi/JnUIOPMSymLine.h"
#include "kvcore/KvOpm.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelResMgr.h"
#include "UtilUiDrawingTest.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace symline_palette_tests {

std::wstring text(unsigned id) { return QelResMgr::getString(L"ZevaUtilUi", id); }

ZevaDbSymLine* newSymLine() {
    KvDbPolyline path;
    EXPECT_EQ(path.addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    EXPECT_EQ(path.addVertexAt(1, KvGePoint2d(10, 0)), Korv::eOk);
    ZevaDbSymLine* line = nullptr;
    ZevaDbSymLine::copyCurve(&path, line);
    return line;
}

class SymLinePaletteTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        if (HasFatalFailure()) return;
        ZevaDbSymLine* line = newSymLine();
        ASSERT_NE(line, nullptr);
        lineId = testkit::addEntity(db, line);
    }
    template <class F>
    void withLine(F f) {
        ZevaDbSymLine* line = nullptr;
        ASSERT_EQ(kvdbOpenObject(line, lineId, KvDb::kForRead), Korv::eOk);
        f(line);
        line->close();
    }
    static _variant_t i4(long v) { return _variant_t(v, VT_I4); }
    KvDbObjectId lineId;
};

TEST_F(SymLinePaletteTest, TurnAndAdjustShowZeroForASetFlagAndTakeAnyOtherValueThanOneAsSet) {
    kvopm::Palette palette;
    palette.select({lineId});
    const std::wstring turn = text(1062), adjust = text(1067);
    EXPECT_EQ(palette.value(turn).value.lVal, 1) << "a new symbol line's turn flag is clear";
    struct Case {
        _variant_t value;
        bool set;
    } cases[] = {{i4(0), true}, {i4(1), false}, {i4(5), true}, {_variant_t(L"1"), false}, {_variant_t(L"-3"), true}};
    for (const Case& c : cases) {
        ASSERT_EQ(palette.setValue(turn, c.value), kvopm::PaletteStatus::kOk);
        ASSERT_EQ(palette.setValue(adjust, c.value), kvopm::PaletteStatus::kOk);
        withLine([&](ZevaDbSymLine* line) {
            EXPECT_EQ(line->getTurn(), c.set);
            EXPECT_EQ(line->getAdjust(), c.set);
        });
        EXPECT_EQ(palette.value(turn).value.lVal, c.set ? 0 : 1);
    }
    // A text that is no number changes nothing.
    ASSERT_EQ(palette.setValue(turn, _variant_t(L"abc")), kvopm::PaletteStatus::kOk);
    withLine([](ZevaDbSymLine* line) { EXPECT_TRUE(line->getTurn()); });

    const auto values = palette.enumValues(turn);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].first, text(1065));
    EXPECT_EQ(values[1].first, text(1066));
    EXPECT_EQ(values[1].second.lVal, 1);
    EXPECT_TRUE(palette.enumValues(text(1069)).empty()) << "Factor has no values";
}

TEST_F(SymLinePaletteTest, FactorTakesPositiveNumbersAlsoTypedAsText) {
    kvopm::Palette palette;
    palette.select({lineId});
    const std::wstring factor = text(1069);
    ASSERT_EQ(palette.setValue(factor, _variant_t(2.5)), kvopm::PaletteStatus::kOk);
    for (const _variant_t& refused : {_variant_t(0.0), _variant_t(-2.0), _variant_t(L"abc"), _variant_t(L"-1")})
        ASSERT_EQ(palette.setValue(factor, refused), kvopm::PaletteStatus::kOk);
    withLine([](ZevaDbSymLine* line) { EXPECT_DOUBLE_EQ(line->getFactor(), 2.5); });
    ASSERT_EQ(palette.setValue(factor, _variant_t(L"4")), kvopm::PaletteStatus::kOk);
    EXPECT_DOUBLE_EQ(palette.value(factor).value.dblVal, 4);
}

TEST_F(SymLinePaletteTest, EntriesShowTheirCategoryAndLeaveOtherObjectsAlone) {
    kvopm::Palette palette;
    palette.select({lineId});
    EXPECT_EQ(palette.categories(), std::vector<std::wstring>{text(1064)});
    // The entries belong to symbol lines only; a plain polyline neither shows nor takes them.
    KvDbPolyline* plain = new KvDbPolyline;
    ASSERT_EQ(plain->addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(plain->addVertexAt(1, KvGePoint2d(1, 0)), Korv::eOk);
    const KvDbObjectId plainId = testkit::addEntity(db, plain);
    for (IDynamicProperty2* p : kvopm::propertiesOf(ZevaDbSymLine::className())) {
        auto* entry = dynamic_cast<JnUIOPMSymLineProperty*>(static_cast<CQelDynamicProperty*>(p));
        if (entry == nullptr) continue;
        EXPECT_EQ(entry->descriptors().category, 10204);
        EXPECT_EQ(entry->descriptors().categoryParent, 10031);
        EXPECT_EQ(entry->descriptors().categoryWeight, 275);
        EXPECT_EQ(entry->descriptors().categoryName, text(1064));
        VARTYPE type = VT_EMPTY;
        ASSERT_EQ(entry->GetCurrentValueType(&type), S_OK);
        EXPECT_EQ(type, entry->dispId() == JnUIOPMFactor::kDispId ? VT_R8 : VT_I4);
    }
    kvopm::Palette other;
    other.select({plainId});
    EXPECT_TRUE(other.properties().empty() || other.value(text(1069)).value.vt == VT_EMPTY);
}

TEST_F(SymLinePaletteTest, ASymbolLineOutsideADrawingIsReadSetAndGivenBack) {
    std::unique_ptr<ZevaDbSymLine> loose(newSymLine());
    ASSERT_TRUE(loose);
    kvopm::Palette palette;
    palette.selectMemoryObjects({loose.get()});
    EXPECT_EQ(palette.value(text(1062)).value.lVal, 1);
    ASSERT_EQ(palette.setValue(text(1062), i4(0)), kvopm::PaletteStatus::kOk);
    ASSERT_EQ(palette.setValue(text(1069), _variant_t(3.0)), kvopm::PaletteStatus::kOk);
    EXPECT_TRUE(loose->getTurn());
    EXPECT_DOUBLE_EQ(loose->getFactor(), 3);
    EXPECT_TRUE(loose->objectId().isNull()) << "still outside the drawing";
}

} // namespace symline_palette_tests
