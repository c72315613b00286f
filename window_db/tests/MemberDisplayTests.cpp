// The member display properties' own settings: defaults, copies between the three records,
// and reading and writing host display properties of each member family.
#include <gtest/gtest.h>

#include <memory>

#include "WindowTestUtil.h"
#include "ZevaWindowDb/QzDbDispPropsMemberOther.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

struct MemberDisplayTest : WindowTest {};

TEST_F(MemberDisplayTest, NewAndClearedPlanRecordsOverrideWithElevationZero) {
    QzDbDispPropsMemberPlanOther plan;
    EXPECT_TRUE(plan.overrideConfigCutPlane());
    EXPECT_EQ(plan.cutPlaneElevation(), 0.0);
    EXPECT_FALSE(plan.trueCutBody());
    plan.setCutPlaneElevation(2.5);
    plan.setTrueCutBody(true);
    plan.setOverrideConfigCutPlane(false);
    EXPECT_EQ(plan.setDisableCustomBlocks(true), Korv::eOk);
    std::unique_ptr<QzDbAbstractNodeData> copy(plan.clone());
    auto* cloned = dynamic_cast<QzDbDispPropsMemberPlanOther*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->cutPlaneElevation(), 2.5);
    EXPECT_TRUE(cloned->disableCustomBlocks());
    plan.clear();
    EXPECT_TRUE(plan.overrideConfigCutPlane());
    EXPECT_EQ(plan.cutPlaneElevation(), 0.0);
    EXPECT_FALSE(plan.trueCutBody());
    EXPECT_FALSE(plan.disableCustomBlocks());

    // From a less derived record only the custom-blocks switch comes over.
    QzDbDispPropsMemberOther member;
    (void)member.setDisableCustomBlocks(true);
    cloned->copyFrom(&member);
    EXPECT_TRUE(cloned->disableCustomBlocks());
    EXPECT_EQ(cloned->cutPlaneElevation(), 2.5);
    EXPECT_FALSE(cloned->overrideConfigCutPlane());
}

TEST_F(MemberDisplayTest, ConfigurationCutPlaneIsReadAsElevationAndWrittenAsOwn) {
    auto plan = std::make_unique<QelsDbDispPropsMemberPlan>();
    ASSERT_EQ(plan->setFlags(QelsDbDispPropsMemberPlan::kConfigCutPlane | QelsDbDispPropsMemberPlan::kTrueCutBody),
              Korv::eOk);
    ASSERT_EQ(plan->setCutPlaneElevation(0.3), Korv::eOk);
    ASSERT_EQ(plan->setCustomBlocksDisabled(true), Korv::eOk);
    QzDbDispPropsMemberPlanOther record;
    record.getData(plan.get());
    const double configuration = QelDispRepManager::cutPlaneHeight(db.get());
    EXPECT_FALSE(record.overrideConfigCutPlane());
    EXPECT_DOUBLE_EQ(record.cutPlaneElevation(), configuration);
    EXPECT_TRUE(record.trueCutBody());
    EXPECT_TRUE(record.disableCustomBlocks());

    record.setTrueCutBody(false);
    QelDbDispProps* target = plan.get();
    record.applyData(target);
    EXPECT_DOUBLE_EQ(plan->cutPlaneElevation(), configuration) << "the elevation is written all the same";
    EXPECT_EQ(plan->flags(), QelsDbDispPropsMemberPlan::kConfigCutPlane);

    record.setOverrideConfigCutPlane(true);
    record.setCutPlaneElevation(1.2);
    record.applyData(target);
    EXPECT_EQ(plan->flags(), 0);
    QzDbDispPropsMemberPlanOther back;
    back.getData(plan.get());
    EXPECT_TRUE(back.overrideConfigCutPlane());
    EXPECT_DOUBLE_EQ(back.cutPlaneElevation(), 1.2);
}

TEST_F(MemberDisplayTest, SketchValuesOnlyOnSketchPropertiesAndOtherKindsSkipped) {
    auto sketch = std::make_unique<QelsDbDispPropsMemberPlanSketch>();
    ASSERT_EQ(sketch->setSketchFlag(true), Korv::eOk);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(sketch->setSketchValue(i, 0.5 * (i + 1)), Korv::eOk);
    EXPECT_EQ(sketch->setSketchValue(3, 1.0), Korv::eBadInput);
    QzDbDispPropsMemberPlanSketchOther record;
    record.getData(sketch.get());
    EXPECT_TRUE(record.sketchFlag());
    EXPECT_DOUBLE_EQ(record.sketchValue3(), 1.5);

    // On plan properties that are no sketch, only the plan fields are written.
    auto plan = std::make_unique<QelsDbDispPropsMemberPlan>();
    record.setCutPlaneElevation(0.9);
    QelDbDispProps* target = plan.get();
    record.applyData(target);
    EXPECT_DOUBLE_EQ(plan->cutPlaneElevation(), 0.9);
    auto other = std::make_unique<QzDbDispPropsMemberPlanSketchOther>();
    other->copyFrom(&record);
    EXPECT_DOUBLE_EQ(other->sketchValue2(), 1.0);
    other->clear();
    EXPECT_FALSE(other->sketchFlag());
    EXPECT_EQ(other->sketchValue1(), 0.0);

    // Properties of another kind change nothing.
    auto wall = std::make_unique<QelDbDispPropsWallPlan>();
    QzDbDispPropsMemberPlanSketchOther untouched;
    untouched.getData(wall.get());
    EXPECT_TRUE(untouched.overrideConfigCutPlane());
    EXPECT_FALSE(untouched.sketchFlag());
    QelDbDispProps* wallTarget = wall.get();
    untouched.applyData(wallTarget);
    untouched.getData(nullptr);
}

} // namespace
