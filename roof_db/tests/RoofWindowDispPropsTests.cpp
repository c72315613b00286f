// The roof window's display properties: component colours, the copy onto a host window's
// properties (frame window and sash window), the section hatch's defaults in millimetre and inch
// drawings, the section's component list and the filing of both.
#include <any>

#include "RoofTestUtil.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelUnit.h"

struct RoofWindowDispPropsTest : RoofTest {
    void setUnit(int unit) {
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setLinearUnit(unit), Korv::eOk);
        setup->close();
    }
};

TEST_F(RoofWindowDispPropsTest, TheComponentsCarryTheRoofWindowColours) {
    ZevaDbDispPropsRoofWindow plan;
    ZevaDbDispPropsRoofWindowSection section;
    ASSERT_EQ(section.subSetDatabaseDefaults(db.get()), Korv::eOk);
    for (QelDbDispPropsWindow* props :
         {static_cast<QelDbDispPropsWindow*>(&plan), static_cast<QelDbDispPropsWindow*>(&section)}) {
        ASSERT_NE(props->findComponent(L"Frame"), nullptr);
        EXPECT_EQ(props->findComponent(L"Frame")->colorIndex(), 14);
        EXPECT_EQ(props->findComponent(L"Sash")->colorIndex(), 24);
        EXPECT_EQ(props->findComponent(L"Glass")->colorIndex(), 131);
    }
    // The section lists its hatch fourth.
    std::vector<std::wstring> names, baseNames;
    std::vector<QelDispComp*> comps, baseComps;
    section.getDisplayComponents(names, comps);
    section.QelDbDispPropsWindow::getDisplayComponents(baseNames, baseComps);
    ASSERT_EQ(comps.size(), baseComps.size() + 1);
    EXPECT_EQ(comps[3], section.hatch());
    EXPECT_EQ(names[3], section.hatch()->name());
    EXPECT_FALSE(names[3].empty()) << "named by the module's text";
}

TEST_F(RoofWindowDispPropsTest, TheSectionHatchIsOffAnsi31AndThirtyMillimetresApart) {
    struct Case {
        int unit;
        double scale;
    };
    for (const Case& c : {Case{QelUnit::kMillimeter, 30.0}, Case{QelUnit::kInch, 1.1811023622047243}}) {
        SCOPED_TRACE(c.unit);
        setUnit(c.unit);
        ZevaDbDispPropsRoofWindowSection section;
        ASSERT_EQ(section.subSetDatabaseDefaults(db.get()), Korv::eOk);
        const QelDispCompHatch* hatch = section.hatch();
        EXPECT_EQ(hatch->patternName(), L"ANSI31");
        EXPECT_EQ(hatch->patternType(), 1);
        EXPECT_FALSE(hatch->isVisible());
        EXPECT_EQ(hatch->patternScale(), c.scale);
        EXPECT_EQ(hatch->patternAngle(), 0.0);
    }
}

TEST_F(RoofWindowDispPropsTest, AppliedToTheFrameWindowOrTheSashWindow) {
    ZevaDbDispPropsRoofWindow source;
    ASSERT_EQ(source.findComponent(L"Sash")->setColorIndex(3), Korv::eOk);
    auto* muntins = new QelWindowMuntinsBlock;
    ASSERT_EQ(source.addMuntinsBlock(muntins), Korv::eOk);
    auto* block = new QelCustomWindowBlock;
    ASSERT_EQ(source.addCustomBlock(block), Korv::eOk);
    for (bool frameOnly : {true, false}) {
        SCOPED_TRACE(frameOnly);
        QelDbDispPropsWindow target;
        ASSERT_EQ(target.addMuntinsBlock(new QelWindowMuntinsBlock), Korv::eOk);
        ASSERT_EQ(source.applyTo(&target, frameOnly), Korv::eOk);
        EXPECT_EQ(target.findComponent(L"Sash")->colorIndex(), 3);
        EXPECT_EQ(target.findComponent(L"Frame")->isVisible(), frameOnly);
        EXPECT_EQ(target.findComponent(L"Sash")->isVisible(), !frameOnly);
        EXPECT_EQ(target.findComponent(L"Glass")->isVisible(), !frameOnly);
        EXPECT_EQ(target.numMuntinsBlocks(), frameOnly ? 0 : 1);
        EXPECT_EQ(target.numCustomBlocks(), frameOnly ? 0 : 1);
        if (!frameOnly) {
            EXPECT_NE(target.muntinsBlockAt(0), muntins) << "a copy of its own";
            EXPECT_NE(target.customBlockAt(0), block);
        }
    }
    EXPECT_TRUE(source.findComponent(L"Frame")->isVisible()) << "the source stays";
    EXPECT_EQ(source.applyTo(nullptr, false), Korv::eBadInput);
    QelDbDispPropsWindow other;
    EXPECT_EQ(source.copyFrom(&other), Korv::eBadInput);
}

TEST_F(RoofWindowDispPropsTest, FilingKeepsTheHatchAndRefusesNewerVersions) {
    setUnit(QelUnit::kMillimeter);
    ZevaDbDispPropsRoofWindowSection source;
    ASSERT_EQ(source.subSetDatabaseDefaults(db.get()), Korv::eOk);
    ASSERT_EQ(source.hatch()->setPatternScale(45.0), Korv::eOk);
    struct Case {
        short framework, version;
        Korv::ErrorStatus expected;
    };
    for (const Case& c : {Case{80, 1, Korv::eOk}, Case{25, 1, Korv::eOk}, Case{81, 1, Korv::eNewerVersion},
                          Case{80, 2, Korv::eNewerVersion}}) {
        SCOPED_TRACE(testing::Message() << c.framework << "/" << c.version);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(source.dwgOutFields(&tape), Korv::eOk);
        TapeFiler baseOnly(KvDb::kFileFiler);
        ASSERT_EQ(source.QelDbDispPropsWindow::dwgOutFields(&baseOnly), Korv::eOk);
        const size_t at = baseOnly.tape.size();
        tape.tape[at] = Korv::Int16(c.framework);
        tape.tape[at + 1] = Korv::Int16(c.version);
        if (c.framework == 25) tape.tape.insert(tape.tape.begin() + static_cast<long>(at + 1), std::any(true));
        ZevaDbDispPropsRoofWindowSection read;
        EXPECT_EQ(read.dwgInFields(&tape), c.expected);
        EXPECT_EQ(read.hatch()->patternScale(), c.expected == Korv::eOk ? 45.0 : 1.0);
        EXPECT_EQ(read.hatch()->patternName(), c.expected == Korv::eOk ? L"ANSI31" : L"SOLID");
    }
}
