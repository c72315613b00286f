// The conversion job record and the explode's class lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "testkit/HostFixture.h"

namespace {

class ConversionJobTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaUtilUi"));
    }
};

TEST_F(ConversionJobTest, AJobOfAModeWritesTheDrawingFormatOf2018) {
    ZevaUiConversionJob job(3);
    EXPECT_EQ(job.settings.mode, 3);
    EXPECT_EQ(job.settings.saveFormat, 64);
    EXPECT_EQ(job.outputKind, ZevaUiConversionJob::kDxfOrSelection);
    EXPECT_FALSE(job.settings.buildingPartsToBlocks);
    EXPECT_TRUE(job.thawedLayers.empty());
}

TEST_F(ConversionJobTest, TheClassListsAreRefilledEachRunAndARegionStaysCopiedAfterOneRemoval) {
    ZevaUiConversionJob::resetClassSets();
    const std::vector<std::wstring>& copied = ZevaUiConversionJob::copiedClasses();
    ASSERT_EQ(copied.size(), 36u) << "34 fixed names and the two raster image classes the host has";
    EXPECT_EQ(copied.front(), L"KvDbFace");
    EXPECT_EQ(copied.back(), L"KvDbRasterImageDef");
    EXPECT_EQ(ZevaUiConversionJob::dimensionClasses().size(), 7u);

    ZevaUiConversionJob::removeCopiedClass(L"KvDbRegion");
    EXPECT_TRUE(ZevaUiConversionJob::isCopiedClass(L"KvDbRegion", false));
    ZevaUiConversionJob::removeCopiedClass(L"KvDbRegion");
    EXPECT_FALSE(ZevaUiConversionJob::isCopiedClass(L"KvDbRegion", false));
    ZevaUiConversionJob::removeCopiedClass(L"KvDbLine");
    EXPECT_FALSE(ZevaUiConversionJob::isCopiedClass(L"KvDbLine", false));

    EXPECT_FALSE(ZevaUiConversionJob::isCopiedClass(L"KvDbRotatedDimension", false));
    EXPECT_TRUE(ZevaUiConversionJob::isCopiedClass(L"KvDbRotatedDimension", true));
    EXPECT_FALSE(ZevaUiConversionJob::isCopiedClass(L"kvdbline", true)) << "exact names";
    EXPECT_FALSE(ZevaUiConversionJob::isCopiedClass(L"QelDbWall", true));

    ZevaUiConversionJob::resetClassSets();
    EXPECT_TRUE(ZevaUiConversionJob::isCopiedClass(L"KvDbLine", false)) << "the next run starts afresh";
    EXPECT_EQ(std::count(copied.begin(), copied.end(), L"KvDbRegion"), 2);
}

} // namespace
