// The wall-thickness rule of a stored calculation whose range asks for it (and the
// older rule set): a wall or ply no thicker than the minimum wall width, within 1e-6,
// counts by area and loses its volume; a thicker one counts by volume and loses its area.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../src/calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvmksample/SampleScene.h"

namespace {

struct WallThicknessRuleTest : QntTest {
    /// Builds the scene, switches the older rule set on and runs a stored calculation of
    /// every part whose range sets every bit, the thickness rule's included.
    void run(const std::string& scene, QzArray<QzQntEntityData>& records) {
        kvsample::SceneResult built;
        ASSERT_EQ(kvsample::buildScene(db.get(), scene, built), Korv::eOk) << built.error;
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setVOB2006(false);
        vars->close();

        JnDbQntBpCalculationManager manager;
        auto* range = new ZevaDbBuildPartsRange;
        QzArray<unsigned int> words;
        for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t) words.Add(~0u);
        range->setRangeArray(words);
        range->setSecondRangeArray(words);
        KvDbObjectId rangeId, selectionId;
        ASSERT_EQ(ZevaDictBuildPartsRange(db.get()).addNewRecord(L"Mit Dickenregel", range, rangeId), Korv::eOk);
        range->close();
        auto* selection = new ZevaDbSelection;
        selection->setToStandard(db.get());
        ASSERT_EQ(ZevaDictSelection(db.get()).addNewRecord(L"Alles", selection, selectionId), Korv::eOk);
        selection->close();
        JnDbQntBpCalculationData data;
        data.setName(L"Dicken");
        data.setRangeId(rangeId);
        data.setSelectionId(selectionId);
        data.setManual(true);
        ASSERT_EQ(manager.saveBpCalculation(data), Korv::eOk);
        ASSERT_EQ(manager.collectEntitiesOfCalculation(ZevaDictQntBpCalculation(db.get()).getAt(L"Dicken"), records),
                  Korv::eOk);
        for (INT_PTR r = records.GetSize() - 1; r >= 0; --r)
            if (records[r].type() != QzQntEntityType::kWall) records.RemoveAt(r);
    }
    static const QzQntWallData& wall(const QzQntEntityData& e) {
        return *dynamic_cast<const QzQntWallData*>(e.quantities());
    }
};

TEST_F(WallThicknessRuleTest, WallsAtTheMinimumWidthCountByAreaThickerOnesByVolume) {
    // Walls 4.00 x 2.50, one apart; the minimum wall width is 0.175.
    const struct {
        double width;
        bool byArea;
    } cases[] = {{0.115, true}, {0.175, true}, {0.1750005, true}, {0.176, false}, {0.24, false}};
    std::ostringstream scene;
    scene.precision(10);
    scene << "units metres\nmaterial M\nwallstyle W M=M\n";
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        scene << "wall 0 " << i << " 4 " << i << " " << cases[i].width << " 2.5\n";
    QzArray<QzQntEntityData> records;
    run(scene.str(), records);
    ASSERT_EQ(records.GetSize(), static_cast<INT_PTR>(sizeof cases / sizeof cases[0]));
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        SCOPED_TRACE(cases[r].width);
        const QzQntWallData& w = wall(records[r]);
        EXPECT_NEAR(w.area, cases[r].byArea ? 10.0 : 0.0, 1e-6);
        EXPECT_NEAR(w.volume, cases[r].byArea ? 0.0 : 10.0 * cases[r].width, 1e-6);
    }
}

TEST_F(WallThicknessRuleTest, EachPlyFollowsTheRuleByItsOwnWidth) {
    // A 0.36 wall of a 0.24 and a 0.12 ply: the wall and its thick ply count by volume,
    // the thin ply by area.
    QzArray<QzQntEntityData> records;
    run("units metres\nmaterial M\nwallstyle D A=M:0.24 B=M:0.12\nwall 0 0 4 0 0.36 2.5\n", records);
    ASSERT_EQ(records.GetSize(), 1);
    const QzQntWallData& w = wall(records[0]);
    EXPECT_EQ(w.area, 0.0);
    EXPECT_NEAR(w.volume, 3.6, 1e-6);
    ASSERT_EQ(w.plies.GetSize(), 2);
    EXPECT_EQ(w.plies[0].area, 0.0);
    EXPECT_NEAR(w.plies[0].volume, 2.4, 1e-6);
    EXPECT_NEAR(w.plies[1].area, 10.0, 1e-6);
    EXPECT_EQ(w.plies[1].volume, 0.0);
}

} // namespace
