// The last values of the reveals dialog and the parametric assembly palette:
// defaults of a fresh profile, units, and what is written.
#include <gtest/gtest.h>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "ZevaWindowUi/JnUiWindowDialogManager.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "testkit/HostFixture.h"

namespace {

class WindowSettingsTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
    }
    JnUiWindowDialogManager& manager() { return JnUiWindowDialogManager::instance(); }
    // The text stored under `section` (in its unit sub-key, "UNIT_MM" in metric
    // drawings) as it is, without unit conversion.
    static CString stored(const wchar_t* section, const wchar_t* name) {
        QzRegistry_ reg(CString(section), KvDb::kForRead, CString(), false);
        CString text;
        (void)reg.getString(name, text);
        return text;
    }
    static void store(const wchar_t* section, const wchar_t* name, const wchar_t* text) {
        QzRegistry_ reg(CString(section), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(name, text));
    }
    KvDbDatabase* db = nullptr;
};

TEST_F(WindowSettingsTest, AFreshProfileTakesTheDefaultsOfTheTable) {
    JnDbRevealsData data;
    data.side = JnDbRevealsData::kSide2;
    manager().getRevealsData(data);
    const double dims[] = {data.distance1, data.distance2, data.distance3,
                           data.distance4, data.distance5, data.distance6};
    const double expected[] = {50, 65, 115, 65, 115, 10};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(dims[i], expected[i]) << "dimension " << char('A' + i);
    EXPECT_DOUBLE_EQ(data.angle, 45.0);
    EXPECT_FALSE(data.useAngle);
    EXPECT_EQ(data.quoin, JnDbRevealsData::kQuoin0);
    EXPECT_EQ(data.bevel, JnDbRevealsData::kBevel0);
    EXPECT_EQ(data.finish, JnDbRevealsData::kFinish0);
    EXPECT_EQ(data.side, JnDbRevealsData::kSide0) << "the stored default, not the reset value 1";
    EXPECT_EQ(data.distance7, 0.0);
    int applyTo = 0;
    manager().getRevealsApplyTo(applyTo);
    EXPECT_EQ(applyTo, 1);
}

TEST_F(WindowSettingsTest, LengthsAreStoredInMillimetresAndTheRestAsItIs) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
    JnDbRevealsData data;
    manager().getRevealsData(data);
    EXPECT_NEAR(data.distance1, 0.05, 1e-12);
    EXPECT_NEAR(data.distance6, 0.01, 1e-12);
    EXPECT_DOUBLE_EQ(data.angle, 45.0) << "degrees are not converted";

    data.distance2 = 0.08;
    data.angle = 30.0;
    data.useAngle = true;
    data.quoin = JnDbRevealsData::kQuoin1;
    data.bevel = JnDbRevealsData::kBevel2;
    data.finish = JnDbRevealsData::kFinish1;
    data.side = JnDbRevealsData::kSide2;
    manager().setRevealsData(data);
    manager().setRevealsApplyTo(3);
    EXPECT_NEAR(std::wcstod(stored(L"Window\\Reveals", L"B").GetString(), nullptr), 80.0, 1e-9);
    EXPECT_NEAR(std::wcstod(stored(L"Window\\Reveals", L"Alpha").GetString(), nullptr), 30.0, 1e-9);
    EXPECT_STREQ(stored(L"Window\\Reveals", L"Reveal_sides").GetString(), L"2");

    JnDbRevealsData back;
    manager().getRevealsData(back);
    EXPECT_EQ(back, data);
    int applyTo = 0;
    manager().getRevealsApplyTo(applyTo);
    EXPECT_EQ(applyTo, 3);

    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    manager().getRevealsData(back);
    EXPECT_NEAR(back.distance2, 80.0, 1e-9) << "the same value in a millimetre drawing";
}

TEST_F(WindowSettingsTest, AValueThatIsNoNumberGivesNoCrashAndNoUnreadField) {
    store(L"Window\\Reveals", L"Reveal_quoin", L"zwei");
    store(L"Window\\Reveals", L"Alpha", L"steil");
    JnDbRevealsData data;
    manager().getRevealsData(data);
    EXPECT_GE(data.quoin, 0);
    EXPECT_LE(data.quoin, 2);
    EXPECT_DOUBLE_EQ(data.distance1, 50.0) << "the other values are read as usual";
}

TEST_F(WindowSettingsTest, AnEmptyStyleNameReadsAsTheStandardParametricStyle) {
    CString standard;
    ASSERT_EQ(JnDbAssemblyStyleManager::getStandardParametricStyleName(standard), Korv::eOk);
    EXPECT_STREQ(standard.GetString(), L"Standard_Parametrisch");

    bool only = true;
    CString name;
    manager().getParamWDASettings(only, name);
    EXPECT_FALSE(only);
    EXPECT_EQ(name, standard);

    manager().setParamWDASettings(true, L"Zweiflügelig");
    manager().getParamWDASettings(only, name);
    EXPECT_TRUE(only);
    EXPECT_STREQ(name.GetString(), L"Zweiflügelig");

    manager().setParamWDASettings(false, nullptr);
    EXPECT_TRUE(stored(L"Window\\ParamWDA", L"ParametricStyleName").IsEmpty());
    manager().getParamWDASettings(only, name);
    EXPECT_FALSE(only);
    EXPECT_EQ(name, standard);

    store(L"Window\\ParamWDA", L"OnlyParametricStyles", L"2");
    manager().getParamWDASettings(only, name);
    EXPECT_FALSE(only) << "a switch is on only for 1";
}

} // namespace
