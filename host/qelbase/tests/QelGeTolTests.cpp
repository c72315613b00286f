// Tolerances in metres held in a drawing's unit, and the conversion to metres.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelGeTol.h"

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
