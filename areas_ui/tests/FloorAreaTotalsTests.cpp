// DIN 277 (2016) totals of the floor-area grids: signed sums by kind for the
// current drawing, rounded once; other drawings read from their files, scaled
// by their own units and rounded after every entry; unreadable files left out.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiExtFPGrid.h"
#include "ZevaAreasUi/JnUiExtFPGridComposite_2016.h"
#include "ZevaAreasUi/JnUiFloorAreaGrid.h"
#include "ZevaAreasUi/JnUiGridTotalsComposite_2016.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "testkit/TempDir.h"

namespace {

class FloorAreaTotalsTest : public areastest::AreasHostTest {
protected:
    void setRounding(bool on, int type, double step) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setAreaPrecision(2);
        vars->setUseAreaRounding(on);
        vars->setAreaRoundingType(static_cast<ZevaDbVarsAreasQuantities::RoundingType>(type));
        vars->setAreaRoundingValue(step);
        vars->close();
    }
    static double counter(QzUiCompositeProperty& c, unsigned int id) {
        auto* s = dynamic_cast<QzUiDistPrecStatic*>(c.getProperty(id));
        return s != nullptr ? s->getVal() : -1.0;
    }
    // A side drawing in the given insertion units, saved to a file.
    static std::wstring sideDrawing(const testkit::TempDir& dir, const char* name, int insunits) {
        const std::wstring file = dir.file(name);
        KvDbDatabase side(true, true);
        EXPECT_EQ(side.setInsunits(insunits), Korv::eOk);
        EXPECT_EQ(side.saveAs(file.c_str()), Korv::eOk);
        return file;
    }
};

JnDbFloorPlanAreaDwgData entry(char sign, wchar_t kind, double area) {
    JnDbFloorPlanAreaDwgData e;
    e.sign = sign;
    e.areaClass = kind;
    e.area = area;
    return e;
}

TEST_F(FloorAreaTotalsTest, CurrentDrawingSumsBySignAndKind) {
    setRounding(false, 0, 0.25);
    JnUiGridTotalsComposite_2016 gfa(1303, 1098, 1092, 1535, 1532, 1);
    auto* grid = dynamic_cast<JnUiFloorAreaGrid*>(gfa.getProperty(1098));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columns(), 7) << "with the sign column";
    EXPECT_TRUE(gfa.initialize());
    EXPECT_EQ(counter(gfa, 1092), 0.0) << "an empty list shows 0";
    grid->getVal().Add(entry('+', L'R', 120.50));
    grid->getVal().Add(entry('+', L'S', 12.00));
    grid->getVal().Add(entry('-', L'R', 4.25));
    grid->getVal().Add(entry('+', L'a', 3.00));
    gfa.childWasChanged(grid, 0);
    EXPECT_NEAR(counter(gfa, 1092), 131.25, 1e-9);
    EXPECT_NEAR(counter(gfa, 1535), 116.25, 1e-9);
    EXPECT_NEAR(counter(gfa, 1532), 12.00, 1e-9);

    JnUiGridTotalsComposite_2016 cfa(1304, 1308, 1132, 1526, 1525, 0);
    EXPECT_EQ(dynamic_cast<JnUiFloorAreaGrid*>(cfa.getProperty(1308))->columns(), 6) << "no sign column";
}

TEST_F(FloorAreaTotalsTest, OtherDrawingsRoundRunningSumsScaleByTheirUnitsAndSkipUnreadableFiles) {
    setRounding(true, 2, 0.5); // round up to steps of 0.5
    testkit::TempDir dir("floor-ext");
    const std::wstring metres = sideDrawing(dir, "metres.dwg", 6);
    JnUiExtFPGridComposite_2016 ext(1305, 1119, 1122, 1534, 1533);
    auto* grid = dynamic_cast<JnUiExtFPGrid*>(ext.getProperty(1119));
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < 2; ++i) {
        JnDbFloorPlanAreaExtData e;
        e.path = metres.c_str();
        e.areaR = 10.1;
        grid->getVal().Add(e);
    }
    ext.updateTotals();
    EXPECT_NEAR(counter(ext, 1534), 21.0, 1e-9) << "10.5 after the first entry, 20.6 up to 21.0";
    EXPECT_NEAR(counter(ext, 1122), 21.0, 1e-9);
    EXPECT_NEAR(counter(ext, 1533), 0.0, 1e-9);

    setRounding(false, 0, 0.25);
    JnUiExtFPGridComposite_2016 scaled(1307, 1121, 1104, 1516, 1519);
    auto* list = dynamic_cast<JnUiExtFPGrid*>(scaled.getProperty(1121));
    JnDbFloorPlanAreaExtData cm;
    cm.path = sideDrawing(dir, "centimetres.dwg", 5).c_str();
    cm.areaR = 200000;
    JnDbFloorPlanAreaExtData missing;
    missing.path = dir.file("missing.dwg").c_str();
    missing.areaR = 99;
    list->getVal().Add(cm);
    list->getVal().Add(missing);
    scaled.updateTotals();
    EXPECT_NEAR(counter(scaled, 1516), 20.0, 1e-9) << "f = 0.01, unreadable file left out";
    EXPECT_NEAR(counter(scaled, 1104), 20.0, 1e-9);
    list->getVal().RemoveAll();
    scaled.updateTotals();
    EXPECT_EQ(counter(scaled, 1104), 0.0) << "an emptied list shows 0";
}

} // namespace
