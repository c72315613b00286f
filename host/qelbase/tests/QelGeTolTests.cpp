// Tolerances in metres held in a drawing's unit, and the conversion to metres.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelGeTol.h"
#include "qelbase/QelUnit.h"
#include "testkit/TempDir.h"

TEST(QelGeTol, PointToleranceFollowsTheDrawingUnit) {
    struct Case {
        int insunits; // 4 mm, 5 cm, 6 m, 1 inch
        double point;
        int mode;
        double factor;
    };
    for (const Case& k :
         {Case{4, 1e-3, 1, 1e-3}, Case{5, 1e-4, 1, 1e-2}, Case{6, 1e-6, 0, 1.0}, Case{1, 1e-6 / 0.0254, 1, 0.0254}}) {
        KvDbDatabase db(true, true);
        ASSERT_EQ(db.setInsunits(k.insunits), Korv::eOk);
        const QelGeTol tol(1e-6, 1e-6, &db);
        EXPECT_NEAR(tol.equalPoint(), k.point, k.point * 1e-12) << k.insunits;
        EXPECT_EQ(tol.equalVector(), 1e-6);
        int mode = -1;
        double factor = 0;
        ASSERT_EQ(QelUnit::conversionToMeters(&db, mode, factor), Korv::eOk);
        EXPECT_EQ(mode, k.mode) << k.insunits;
        EXPECT_NEAR(factor, k.factor, 1e-15) << k.insunits;
    }
    EXPECT_EQ(QelGeTol(1e-5, 1e-6, nullptr).equalPoint(), 1e-5) << "no drawing: metres";
    int mode = -1;
    double factor = 0;
    EXPECT_EQ(QelUnit::conversionToMeters(nullptr, mode, factor), Korv::eNoDrawing);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(factor, 1.0);
}

TEST(QelGeTol, UnitModeAndLengthFactorBothWays) {
    struct Case {
        int insunits; // 4 mm, 14 dm, 6 m, 0 none
        int mode;
        double toShown;
    };
    for (const Case& k : {Case{4, 1, 1e-3}, Case{14, 1, 0.1}, Case{6, 0, 1.0}, Case{0, 0, 1.0}}) {
        KvDbDatabase db(true, true);
        ASSERT_EQ(db.setInsunits(k.insunits), Korv::eOk);
        EXPECT_EQ(QelUnit::unitMode(&db), k.mode) << k.insunits;
        EXPECT_EQ(QelUnit::areaScalingMode(&db), k.mode) << k.insunits;
        const double there = QelUnit::lengthFactor(&db, 2, 0, 0), back = QelUnit::lengthFactor(&db, 2, 0, 1);
        EXPECT_NEAR(there, k.toShown, 1e-15) << k.insunits;
        EXPECT_NEAR(12.5 * there * back, 12.5, 1e-12) << "one direction undoes the other";
        EXPECT_EQ(QelUnit::lengthFactor(&db, 25, 0, 0), 1.0) << "only kind 2";
        EXPECT_EQ(QelUnit::lengthFactor(&db, 2, 1, 0), 1.0) << "only variant 0";
    }
    EXPECT_EQ(QelUnit::unitMode(nullptr), 0);
    EXPECT_EQ(QelUnit::lengthFactor(nullptr, 2, 0, 1), 1.0);

    // A side drawing read from its file answers with its own unit, area unit and suffix.
    testkit::TempDir dir("qel-units");
    const std::wstring file = dir.file("side.dwg");
    {
        KvDbDatabase db(true, true);
        ASSERT_EQ(db.setInsunits(5), Korv::eOk);
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(&db, setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setAreaUnit(QelUnit::kSquareDecimeter), Korv::eOk);
        ASSERT_EQ(setup->setAreaSuffix(L"dm2"), Korv::eOk);
        setup->close();
        ASSERT_EQ(db.saveAs(file.c_str()), Korv::eOk);
    }
    KvDbDatabase side(false, true);
    ASSERT_EQ(side.readDwgFile(file.c_str()), Korv::eOk);
    EXPECT_EQ(QelUnit::unitMode(&side), 1);
    EXPECT_EQ(QelUnit::areaScalingMode(&side), 1);
    EXPECT_NEAR(QelUnit::lengthFactor(&side, 2, 0, 0), 0.01, 1e-15);
    EXPECT_NEAR(QelUnit::lengthFactor(&side, 2, 0, 1), 100.0, 1e-12);
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(&side, setup, KvDb::kForRead, false), Korv::eOk);
    EXPECT_NEAR(setup->convertArea(20000.0), 200.0, 1e-9) << "20000 cm2 are 200 dm2";
    EXPECT_EQ(setup->areaSuffix(), L"dm2");
    setup->close();
}

// The drawing setup's own area conversion: from square drawing units into its
// area unit (0 keeps the value), through square metres.
TEST(QelGeTol, TheSetupConvertsAreasIntoItsAreaUnit) {
    struct Case {
        int insunits; // 6 m, 4 mm, 0 none, 1 inch
        int areaUnit;
        double stored, shown;
    };
    for (const Case& k : {Case{6, 0, 12.5, 12.5}, Case{6, QelUnit::kSquareMeter, 12.5, 12.5},
                          Case{6, QelUnit::kSquareCentimeter, 2.0, 20000.0},
                          Case{6, QelUnit::kSquareFoot, 0.09290304, 1.0}, Case{4, QelUnit::kSquareMeter, 2.5e6, 2.5},
                          Case{4, 0, 2.5e6, 2.5e6}, Case{4, QelUnit::kSquareMillimeter, 7.0, 7.0},
                          Case{0, QelUnit::kSquareDecimeter, 1.0, 100.0}, Case{1, QelUnit::kSquareFoot, 144.0, 1.0},
                          Case{1, QelUnit::kSquareYard, 1296.0, 1.0}, Case{1, QelUnit::kSquareInch, 3.0, 3.0}}) {
        KvDbDatabase db(true, true);
        ASSERT_EQ(db.setInsunits(k.insunits), Korv::eOk);
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(&db, setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setAreaUnit(k.areaUnit), Korv::eOk);
        EXPECT_NEAR(setup->convertArea(k.stored), k.shown, k.shown * 1e-12) << k.insunits << " " << k.areaUnit;
        EXPECT_EQ(setup->areaSuffix(), L"m2") << "the suffix is the setup's own text";
        setup->close();
    }
    EXPECT_EQ(QelUnit::squareMetersPerUnit(QelUnit::kMeter), 0.0) << "a length unit is no area unit";
}
