// The muntins block record through the host block and its filing: every field
// comes back, the four counts as counts, and blocks filed while the counts
// were switches still read.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "qeldisplay/QelDispComp.h"

namespace {

QzDispCompWindowMuntinsBlockData filledRecord(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
    QzDispCompWindowMuntinsBlockData r(L"M2");
    r.patternMode = 2;
    r.topPanePattern = QelWindowMuntinsBlock::kTopPaneHubSpokes;
    r.litesPattern = QelMuntinsBlock::kLitesDiamond;
    r.hubStyle = QelMuntinsBlock::kHubClosed;
    r.patternCount = a;
    r.litesCountA = b;
    r.litesCountB = c;
    r.topPaneCount = d;
    r.muntinWidth = 0.025;
    r.muntinDepth = 0.03;
    r.firstOption = true;
    r.secondOption = false;
    r.setBlockName(L"SPROSSE");
    r.muntinRadius = 0.15;
    return r;
}

void expectSameFields(const QzDispCompWindowMuntinsBlockData& a, const QzDispCompWindowMuntinsBlockData& b) {
    EXPECT_EQ(a.patternMode, b.patternMode);
    EXPECT_EQ(a.topPanePattern, b.topPanePattern);
    EXPECT_EQ(a.litesPattern, b.litesPattern);
    EXPECT_EQ(a.hubStyle, b.hubStyle);
    EXPECT_EQ(a.patternCount, b.patternCount);
    EXPECT_EQ(a.litesCountA, b.litesCountA);
    EXPECT_EQ(a.litesCountB, b.litesCountB);
    EXPECT_EQ(a.topPaneCount, b.topPaneCount);
    EXPECT_DOUBLE_EQ(a.muntinWidth, b.muntinWidth);
    EXPECT_DOUBLE_EQ(a.muntinDepth, b.muntinDepth);
    EXPECT_EQ(a.firstOption, b.firstOption);
    EXPECT_EQ(a.secondOption, b.secondOption);
    EXPECT_STREQ(a.blockName(), b.blockName());
    EXPECT_DOUBLE_EQ(a.muntinRadius, b.muntinRadius);
}

} // namespace

TEST(MuntinsBlockDataTest, CountsAndEveryFieldSurviveWriteAndRead) {
    struct Counts {
        unsigned char a, b, c, d;
    };
    // 2 and more used to come back as 1; 0 and the 8-bit limit mark the ends.
    for (const Counts& n : {Counts{2, 2, 2, 2}, Counts{0, 7, 100, 1}, Counts{255, 0, 3, 100}}) {
        SCOPED_TRACE(testing::Message() << int(n.a) << "/" << int(n.b) << "/" << int(n.c) << "/" << int(n.d));
        const QzDispCompWindowMuntinsBlockData record = filledRecord(n.a, n.b, n.c, n.d);
        QelWindowMuntinsBlock block(L"M2");
        ASSERT_EQ(record.setDispComp(block), Korv::eOk);
        TapeFiler tape(KvDb::kFileFiler);
        block.dwgOut(&tape);
        QelWindowMuntinsBlock filedBack;
        filedBack.dwgIn(&tape);
        EXPECT_EQ(tape.filerStatus(), Korv::eOk);
        EXPECT_TRUE(tape.tape.empty());
        QzDispCompWindowMuntinsBlockData readBack(L"M2");
        readBack = filedBack;
        expectSameFields(record, readBack);
        // A copy of the record keeps them as well.
        std::unique_ptr<QzDispCompData> copy(record.clone());
        expectSameFields(record, *static_cast<QzDispCompWindowMuntinsBlockData*>(copy.get()));
    }
}

TEST(MuntinsBlockDataTest, BlocksFiledWithSwitchesReadAsCountsZeroAndOne) {
    // The layout drawings hold from before the counts: four switches in their place.
    TapeFiler tape(KvDb::kFileFiler);
    QelMuntinsBlock base(L"Alt");
    ASSERT_EQ(base.setLightsHigh(2), Korv::eOk);
    base.dwgOut(&tape);
    for (int v : {1, 3, 0}) tape.writeInt32(v);
    for (bool b : {true, false, true, true}) tape.writeBool(b);
    tape.writeDouble(0.04);
    tape.writeDouble(0.05);
    tape.writeBool(true);
    tape.writeBool(true);
    tape.writeString(L"ALT");
    tape.writeDouble(0.2);

    QelWindowMuntinsBlock block;
    block.dwgIn(&tape);
    EXPECT_EQ(tape.filerStatus(), Korv::eOk);
    EXPECT_TRUE(tape.tape.empty());
    QzDispCompWindowMuntinsBlockData r;
    r = block;
    EXPECT_EQ(r.patternMode, 1);
    EXPECT_EQ(r.topPanePattern, 2);
    EXPECT_EQ(r.litesPattern, 3);
    EXPECT_EQ(r.patternCount, 1);
    EXPECT_EQ(r.litesCountA, 0);
    EXPECT_EQ(r.litesCountB, 1);
    EXPECT_EQ(r.topPaneCount, 1);
    EXPECT_DOUBLE_EQ(r.muntinDepth, 0.05);
    EXPECT_TRUE(r.firstOption && r.secondOption);
    EXPECT_STREQ(r.blockName(), L"ALT");
    EXPECT_DOUBLE_EQ(r.muntinRadius, 0.2);
    EXPECT_TRUE(block.isClearHubCenter());
    EXPECT_FALSE(block.isHubExtended());
}

// The custom window block's pane binding (mode and pane number) goes into the host block, is
// filed with it and comes back, also past 127 where the host keeps the number in 8 signed bits.
TEST(CustomWindowBlockDataTest, PaneBindingSurvivesWriteAndRead) {
    for (const auto& [mode, number] : {std::pair<int, unsigned char>{4, 3}, {3, 1}, {4, 200}}) {
        QzDispCompCustomWindowBlockData record(L"Sill");
        record.placementMode = mode;
        record.placementCount = number;
        record.flags[5] = true;
        QelCustomWindowBlock block;
        ASSERT_EQ(record.setDispComp(block), Korv::eOk);
        TapeFiler tape(KvDb::kFileFiler);
        block.dwgOut(&tape);
        QelCustomWindowBlock filedBack;
        filedBack.dwgIn(&tape);
        QzDispCompCustomWindowBlockData readBack(L"Sill");
        readBack = filedBack;
        EXPECT_EQ(readBack.placementMode, mode);
        EXPECT_EQ(readBack.placementCount, number);
        EXPECT_TRUE(readBack.flags[5]);
        std::unique_ptr<QzDispCompData> copy(record.clone());
        EXPECT_EQ(static_cast<QzDispCompCustomWindowBlockData*>(copy.get())->placementCount, number);
    }
}
