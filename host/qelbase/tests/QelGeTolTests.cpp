// Tolerances in metres held in a drawing's unit, and the conversion to metres.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelGeTol.h"
#include "testkit/TempDir.h"

TEST(QelGeTol, PointToleranceFollowsTheDrawingUnit) {
    struct Case {
        int insunits;  // 4 mm, 5 cm, 6 m, 1 inch
        double point;
        int mode;
        double factor;
    };
    for (const Case& k : {Case{4, 1e-3, 1, 1e-3}, Case{5, 1e-4, 1, 1e-2}, Case{6, 1e-6, 0, 1.0},
                          Case{1, 1e-6 / 0.0254, 1, 0.0254}}) {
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
        int insunits;  // 4 mm, 14 dm, 6 m, 0 none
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

    // A side drawing read from its file answers with its own unit.
    testkit::TempDir dir("qel-units");
    const std::wstring file = dir.file("side.dwg");
    {
        KvDbDatabase db(true, true);
        ASSERT_EQ(db.setInsunits(5), Korv::eOk);
        ASSERT_EQ(db.saveAs(file.c_str()), Korv::eOk);
    }
    KvDbDatabase side(false, true);
    ASSERT_EQ(side.readDwgFile(file.c_str()), Korv::eOk);
    EXPECT_EQ(QelUnit::areaScalingMode(&side), 1);
    EXPECT_NEAR(QelUnit::lengthFactor(&side, 2, 0, 0), 0.01, 1e-15);
}
