// The deductions of the take-off house's walls as measured: each wall's sub-area of
// its opening, window or door carries one piece's own area and its volume in the
// wall, and the net values are the wall face less, per piece, exactly the deductions
// whose VOB flags are set.
#include <gtest/gtest.h>

#include "../calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "kvmksample/SampleScene.h"

namespace {

struct Lists {
    QzArray<double> areas, volumes;
};

} // namespace

TEST_F(QntTest, TakeOffHouseDeductionsCarryTheirOwnFiguresAndOnlyFlaggedOnesCount) {
    kvsample::SceneResult built;
    ASSERT_EQ(kvsample::buildScene(db.get(), qnttest::sceneText("house-takeoff.scene"), built), Korv::eOk)
        << built.error;
    JnDbQntBpCalculationManager manager;
    QzArray<QzQntEntityData> records;
    ASSERT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
    for (INT_PTR r = records.GetSize() - 1; r >= 0; --r)
        if (records[r].type() != 1) records.RemoveAt(r);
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
        ASSERT_EQ(manager.getSubAreaQuantityLists(sub, 1, cut.areas, cut.volumes), Korv::eOk);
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
