// The deductions of the take-off house's walls as measured: each wall's sub-area of
// its opening, window or door carries one piece's own area and its volume in the
// wall, and the net values are the wall face less, per piece, exactly the deductions
// whose VOB flags are set; a filling counts from the VOB limits on (2.5 m2, 0.5 m3).
#include <cmath>

#include <gtest/gtest.h>

#include "../src/calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "kvmksample/SampleScene.h"

namespace {

struct Lists {
    QzArray<double> areas, volumes;
};

// The wall rows of a take-off by the standard selection.
void collectWallRows(JnDbQntBpCalculationManager& manager, QzArray<QzQntEntityData>& records) {
    ASSERT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
    for (INT_PTR r = records.GetSize() - 1; r >= 0; --r)
        if (records[r].type() != QzQntEntityType::kWall) records.RemoveAt(r);
}

} // namespace

TEST_F(QntTest, TakeOffHouseDeductionsCarryTheirOwnFiguresAndOnlyFlaggedOnesCount) {
    kvsample::SceneResult built;
    ASSERT_EQ(kvsample::buildScene(db.get(), qnttest::sceneText("house-takeoff.scene"), built), Korv::eOk)
        << built.error;
    JnDbQntBpCalculationManager manager;
    QzArray<QzQntEntityData> records;
    collectWallRows(manager, records);
    ASSERT_EQ(records.GetSize(), 4);

    // South opening 1.20 x 1.30, east window 2.00 x 1.40, north door 0.885 x 2.01, two west
    // windows 1.60 x 1.60; every wall 0.30 thick.
    const struct {
        const char* wall;
        double area, volume;
        int pieces;
    } deduction[] = {{"south", 1.56, 0.468, 1},
                     {"east", 2.80, 0.84, 1},
                     {"north", 0.885 * 2.01, 0.533655, 1},
                     {"west", 2.56, 0.768, 2}};
    for (INT_PTR r = 0; r < 4; ++r) {
        SCOPED_TRACE(deduction[r].wall);
        const QzQntEntityData& e = records[r];
        ASSERT_EQ(e.subAreaArray().GetSize(), 2);
        const auto* face = dynamic_cast<const QzQntWallData*>(e.subAreaArray()[0].quantities());
        ASSERT_NE(face, nullptr);
        Lists cut;
        QzQntSubAreaData sub = e.subAreaArray()[1];
        ASSERT_EQ(manager.getSubAreaQuantityLists(sub, QzQntEntityType::kWall, cut.areas, cut.volumes), Korv::eOk);
        ASSERT_EQ(cut.areas.GetSize(), 1);
        ASSERT_EQ(cut.volumes.GetSize(), 1);
        EXPECT_NEAR(cut.areas[0], deduction[r].area, 1e-6);
        EXPECT_NEAR(cut.volumes[0], deduction[r].volume, 1e-6);

        EXPECT_TRUE(sub.subtract());
        ASSERT_NE(sub.quantities(), nullptr);
        const int pieces = static_cast<int>(sub.quantities()->mainIds.GetSize());
        EXPECT_EQ(pieces, deduction[r].pieces);
        const auto* net = dynamic_cast<const QzQntWallData*>(e.quantities());
        ASSERT_NE(net, nullptr);
        EXPECT_NEAR(net->area, face->area - (sub.vobArea(0) ? pieces * cut.areas[0] : 0.0), 1e-6);
        EXPECT_NEAR(net->volume, face->volume - (sub.vobVolume(0) ? pieces * cut.volumes[0] : 0.0), 1e-6);
    }
}

TEST_F(QntTest, VobLimitsCountAFillingFromTheLimitOn) {
    // One wall 8.00 x 2.50 of 0.30 and one of 0.25 with windows of 2.50 and 2.40 m2, and
    // of 2.00 m2 (0.50 m3 in the thinner wall): from 2.5 m2 and 0.5 m3 on a window counts.
    kvsample::SceneResult built;
    ASSERT_EQ(kvsample::buildScene(db.get(),
                                   "units metres\nmaterial M\nwallstyle W M=M\nwindowstyle F\n"
                                   "wall 0 0 8 0 0.30 2.5\nwall 0 5 8 5 0.25 2.5\n"
                                   "window 1 0.5 0.9 2.0 1.25\nwindow 1 4.0 0.9 1.6 1.5\n"
                                   "window 2 1.0 0.9 2.0 1.0\n",
                                   built),
              Korv::eOk)
        << built.error;
    JnDbQntBpCalculationManager manager;
    QzArray<QzQntEntityData> records;
    collectWallRows(manager, records);
    ASSERT_EQ(records.GetSize(), 2);

    const struct {
        double area, volume;
        bool vobArea, vobVolume;
    } expected[] = {{2.5, 0.75, true, true}, {2.4, 0.72, false, true}, {2.0, 0.5, false, true}};
    int seen = 0;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        for (INT_PTR s = 1; s < records[r].subAreaArray().GetSize(); ++s) {
            QzQntSubAreaData sub = records[r].subAreaArray()[s];
            Lists cut;
            ASSERT_EQ(manager.getSubAreaQuantityLists(sub, QzQntEntityType::kWall, cut.areas, cut.volumes), Korv::eOk);
            ASSERT_EQ(cut.areas.GetSize(), 1);
            for (const auto& e : expected) {
                if (std::fabs(cut.areas[0] - e.area) > 1e-6) continue;
                SCOPED_TRACE(e.area);
                ++seen;
                EXPECT_NEAR(cut.volumes[0], e.volume, 1e-6);
                EXPECT_EQ(sub.vobArea(0), e.vobArea);
                EXPECT_EQ(sub.vobVolume(0), e.vobVolume);
            }
        }
    }
    EXPECT_EQ(seen, 3);
}
