// The settings section reader (units of stored lengths) and the imperial formatter.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelRegistrySection.h"
#include "qelbase/QelUnit.h"
#include "qelbase/QelUnitFormat.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"

namespace {
void setUnit(KvDbDatabase& db, int insunits) { ASSERT_EQ(db.setInsunits(insunits), Korv::eOk); }
} // namespace

// A registry of the test's own, in a temporary folder.
struct QelRegistrySectionTest : ::testing::Test {
    testkit::TempDir dir{"qelreg"};
    void SetUp() override { ::setenv("KORVEX_REGISTRY_DIR", dir.path.c_str(), 1); }
    void TearDown() override { ::unsetenv("KORVEX_REGISTRY_DIR"); }
};

TEST_F(QelRegistrySectionTest, StoredMillimetresAndInchesComeBackInDrawingUnits) {
    KvDbDatabase db;
    struct Case {
        int insunits;
        int imperial;
        double expected; // a stored 200 in drawing units
    };
    // mm, m, inch (the reader switched to inches: 200 stays 200), foot.
    const Case cases[] = {{4, 0, 200.0}, {6, 0, 0.2}, {1, 1, 200.0}, {2, 1, 200.0 / 12.0}};
    for (const Case& c : cases) {
        setUnit(db, c.insunits);
        QelRegistrySection section(&db, nullptr, L"AreaRoom\\DispProps");
        EXPECT_EQ(section.isImperial(), c.imperial) << c.insunits;
        if (section.isImperial() != 0) {
            ASSERT_TRUE(section.setUnitCode(QelUnit::kInch));
        }
        EXPECT_NEAR(section.readReal(L"TextHeight", 200.0), c.expected, 1e-12) << "default, " << c.insunits;
    }

    setUnit(db, 6); // metres
    QelRegistrySection section(&db, nullptr, L"AreaRoom\\DispProps");
    EXPECT_EQ(section.unitCode(), QelUnit::kMillimeter);
    EXPECT_FALSE(section.setUnitCode(0)) << "no length unit";
    ASSERT_TRUE(section.writeReal(L"HatchScale", 0.05)); // 50 mm stored
    EXPECT_NEAR(section.readReal(L"HatchScale", 30.0), 0.05, 1e-12);
    setUnit(db, 4);
    EXPECT_NEAR(QelRegistrySection(&db, nullptr, L"AreaRoom\\DispProps").readReal(L"HatchScale", 30.0), 50.0, 1e-9);
    EXPECT_NE(section.keyPath().find(L"AreaRoom\\DispProps"), std::wstring::npos);
}

TEST_F(QelRegistrySectionTest, ATextThatIsNoNumberKeepsTheDefault) {
    KvDbDatabase db;
    setUnit(db, 4);
    QelRegistrySection section(&db, nullptr, L"Texts");
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, section.keyPath().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const wchar_t text[] = L"abc";
    ASSERT_EQ(RegSetValueExW(key, L"TextHeight", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_DOUBLE_EQ(section.readReal(L"TextHeight", 250.0), 250.0);
}

TEST(QelUnitFormatTest, ImperialAreasAreSquareFeetAndLengthsFeetAndInches) {
    // A 120 x 120 in room: 14,400 square inches are 100 square feet (144 per square foot).
    EXPECT_EQ(qelbase::formatImperialArea(14400.0, QelUnit::kInch, 2), L"100.00");
    EXPECT_EQ(qelbase::formatImperialArea(100.0, QelUnit::kFoot, 1), L"100.0");
    EXPECT_EQ(qelbase::formatImperialArea(1.0, QelUnit::kMillimeter, 2), L"") << "not imperial";
    EXPECT_DOUBLE_EQ(qelbase::squareFeetPerSquareUnit(QelUnit::kInch) * 144.0, 1.0);
    EXPECT_EQ(qelbase::formatImperialLength(18.5, QelUnit::kInch, 1), L"1'-6 1/2\"");
    EXPECT_EQ(qelbase::formatImperialLength(1.5, QelUnit::kFoot, 0), L"1'-6\"");
    EXPECT_EQ(qelbase::formatImperialLength(1.0, QelUnit::kMeter, 2), L"");
}

TEST(QelDwgSetupUnitsTest, UnitSystemAreaUnitAndPrecisionsAreKeptAndFiled) {
    KvDbDatabase db;
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(&db, setup, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(setup->unitSystem(), 1);
    ASSERT_EQ(setup->setLinearUnit(QelUnit::kInch), Korv::eOk);
    EXPECT_EQ(setup->unitSystem(), 0);
    EXPECT_EQ(setup->unitCode(), QelUnit::kInch);
    EXPECT_EQ(setup->areaUnit(), 0);
    EXPECT_EQ(setup->lengthPrecision(), 2);
    EXPECT_EQ(setup->setAreaUnit(12), Korv::eBadInput);
    EXPECT_EQ(setup->setAreaPrecision(9), Korv::eBadInput);
    EXPECT_EQ(setup->setLengthPrecision(-1), Korv::eBadInput);
    ASSERT_EQ(setup->setAreaUnit(67), Korv::eOk);
    ASSERT_EQ(setup->setAreaPrecision(3), Korv::eOk);
    ASSERT_EQ(setup->setLengthPrecision(4), Korv::eOk);
    QelDbVarsDwgSetup copy;
    ASSERT_EQ(copy.KvDbObject::copyFrom(setup), Korv::eOk);
    setup->close();
    EXPECT_EQ(copy.areaUnit(), 67);
    EXPECT_EQ(copy.areaPrecision(), 3);
    EXPECT_EQ(copy.lengthPrecision(), 4);
}
