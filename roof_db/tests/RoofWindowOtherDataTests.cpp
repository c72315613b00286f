// The other-data records of opening and roof-window display properties: reading, writing,
// clearing and copying, and the 8-bit opening percentage.
#include <memory>

#include "RoofTestUtil.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindowOther.h"
#include "qeldisplay/QelDbDispProps.h"

// The module loaded: the record tells the roof-window properties by their run-time classes.
struct RoofWindowOtherDataTest : RoofTest {};

namespace {
ZevaDbDispPropsRoofWindowOther allSet() {
    ZevaDbDispPropsRoofWindowOther r;
    EXPECT_EQ(r.setDisableCustomBlocks(true), Korv::eOk);
    EXPECT_EQ(r.setRespectContainerCutPlane(true), Korv::eOk);
    EXPECT_EQ(r.setOverrideOpeningPercent(true), Korv::eOk);
    EXPECT_EQ(r.setOpeningPctOverride(70), Korv::eOk);
    EXPECT_EQ(r.setDisableMuntins(true), Korv::eOk);
    return r;
}
} // namespace

TEST_F(RoofWindowOtherDataTest, TheOpeningPercentageKeepsItsWholePercentInEightBits) {
    struct Case {
        double stored;
        int read;
    };
    for (const Case& c : {Case{37.9, 37}, Case{255.7, 255}, Case{300.0, 44}, Case{0.0, 0}}) {
        SCOPED_TRACE(c.stored);
        ZevaDbDispPropsRoofWindowSection section;
        ASSERT_EQ(section.setOpeningPercentage(c.stored), Korv::eOk);
        ZevaDbDispPropsRoofWindowOther record;
        record.getData(&section);
        EXPECT_EQ(record.openingPctOverride(), c.read);
        ZevaDbDispPropsRoofWindow plan;
        QelDbDispProps* target = &plan;
        record.applyData(target);
        EXPECT_EQ(plan.openingPercentage(), static_cast<double>(c.read));
    }
}

TEST_F(RoofWindowOtherDataTest, ReadWriteClearAndCopyTakeWhatApplies) {
    // Every field goes into roof-window properties and comes back from the section's.
    const ZevaDbDispPropsRoofWindowOther set = allSet();
    ZevaDbDispPropsRoofWindowSection section;
    QelDbDispProps* target = &section;
    set.applyData(target);
    EXPECT_TRUE(section.customBlocksDisabled());
    EXPECT_TRUE(section.respectsContainerCutPlane());
    EXPECT_TRUE(section.overridesOpeningPercentage());
    EXPECT_EQ(section.openingPercentage(), 70.0);
    EXPECT_TRUE(section.muntinsDisabled());
    ZevaDbDispPropsRoofWindowOther back;
    back.getData(&section);
    EXPECT_TRUE(back.disableCustomBlocks() && back.respectContainerCutPlane() && back.overrideOpeningPercent() &&
                back.disableMuntins());
    EXPECT_EQ(back.openingPctOverride(), 70);

    // From a host window's properties only the two opening fields.
    QelDbDispPropsWindow host;
    ASSERT_EQ(host.setCustomBlocksDisabled(true), Korv::eOk);
    ASSERT_EQ(host.setMuntinsDisabled(true), Korv::eOk);
    ASSERT_EQ(host.setOpeningPercentage(50), Korv::eOk);
    ZevaDbDispPropsRoofWindowOther fromHost;
    fromHost.getData(&host);
    EXPECT_TRUE(fromHost.disableCustomBlocks());
    EXPECT_FALSE(fromHost.disableMuntins());
    EXPECT_EQ(fromHost.openingPctOverride(), 0);

    // Properties of an unrelated kind are left alone.
    QelDbDispProps plain;
    QelDbDispProps* unrelated = &plain;
    set.applyData(unrelated);
    EXPECT_EQ(unrelated, &plain);

    // Clearing resets all five; a plain record copies its switch only; clones are whole.
    ZevaDbDispPropsRoofWindowOther cleared = allSet();
    cleared.clear();
    EXPECT_FALSE(cleared.disableCustomBlocks() || cleared.respectContainerCutPlane() ||
                 cleared.overrideOpeningPercent() || cleared.disableMuntins());
    EXPECT_EQ(cleared.openingPctOverride(), 0);
    ZevaDbDispPropsOpeningBaseOther opening;
    ASSERT_EQ(opening.setDisableCustomBlocks(true), Korv::eOk);
    ASSERT_EQ(opening.setRespectContainerCutPlane(true), Korv::eOk);
    cleared.copyFrom(&opening);
    EXPECT_TRUE(cleared.disableCustomBlocks() && cleared.respectContainerCutPlane());
    EXPECT_FALSE(cleared.overrideOpeningPercent());
    std::unique_ptr<QzDbAbstractNodeData> clone(set.clone());
    const auto* copy = dynamic_cast<const ZevaDbDispPropsRoofWindowOther*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->openingPctOverride(), 70);
    EXPECT_TRUE(copy->respectContainerCutPlane());
}
