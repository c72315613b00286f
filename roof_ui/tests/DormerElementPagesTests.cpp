// The walls and window pages of the dormer sheet: what each grid row shows and offers in
// each state of its record, what typed values do to the record (and which are refused), the
// front wall's starting elevation, and the reveals and end-caps buttons of the window page.
#include <memory>

#include "RoofGridTestSupport.h"
#include "RoofUiTestSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofUi/JnUiDormerElementPages.h"
#include "ZevaRoofUi/JnUiDormerPropertySheet.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRevealsDlg.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelStyleSupport.h"

namespace {

using roofuitest::roofUiText;
using roofuitest::distText;

constexpr UINT kNone = 0, kBox = 1, kCombo = 5;

class DormerElementPagesTest : public roofuitest::RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
        mode(0);
    }
    void TearDown() override {
        mode(0);
        RoofUiHostTest::TearDown();
    }
    static void mode(int m) { JnUiDormexDialogManager::instance().setEditMode(m); }

    KvDbObjectId addStyle(const KvRxClass* cls, const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db, const_cast<KvRxClass*>(cls), name, id), Korv::eOk);
        return id;
    }
    KvDbObjectId addWallStyle(const wchar_t* name, const std::vector<QelWallComponent>& comps) {
        const KvDbObjectId id = addStyle(QelDbWallStyle::desc(), name);
        QelDbWallStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        if (style != nullptr) {
            EXPECT_EQ(style->setWallComponents(comps), Korv::eOk);
            style->close();
        }
        return id;
    }
    template <class Style>
    KvDbObjectId addShapedStyle(const wchar_t* name, int shape) {
        const KvDbObjectId id = addStyle(Style::desc(), name);
        Style* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        if (style != nullptr) {
            EXPECT_EQ(style->setShapeType(shape), Korv::eOk);
            style->close();
        }
        return id;
    }

    template <class Grid>
    static std::wstring cell(Grid& g, int row, int col = 1) {
        return g.itemText(QzCellID(row, col)).GetString();
    }
    template <class Grid>
    static UINT editor(Grid& g, int row) {
        return g.itemEditType(QzCellID(row, 1));
    }
    template <class Grid>
    bool type(Grid& g, int row, const std::wstring& text) {
        return roofuitest::typeIntoGrid(g, QzCellID(row, 1), text, shown);
    }
    std::wstring lastMessage() const { return shown.empty() ? std::wstring() : shown.back(); }

    std::vector<std::wstring> shown;
};

// ---- the wall grid ------------------------------------------------------------------------------

TEST_F(DormerElementPagesTest, WallsThatDisagreeShowTheVariesTextInEveryRow) {
    JnDbDormerWallData w;
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 9, 10})
        w.setDataDifference(static_cast<JnDbDormerWallData::DataDifference>(kind), true);
    mode(1);
    JnUiDormerWallGrid grid(JnUiDormerWallPage::kSideWalls);
    grid.setElevationEditable(true);
    grid.setVal(w);
    grid.updateGridFromValue();
    EXPECT_EQ(grid.rows(), 10);
    for (int row = 1; row <= 9; ++row) EXPECT_EQ(cell(grid, row), roofUiText(1851)) << row;
    EXPECT_EQ(editor(grid, 2), kNone) << "the styles disagree: no base width to edit";
    EXPECT_FALSE(grid.baseWidthEditable());
    EXPECT_EQ(cell(grid, 1, 0), roofUiText(1833));
    EXPECT_EQ(cell(grid, 9, 0), roofUiText(1911));
    // A setter clears its mark: the style row shows a name again.
    EXPECT_TRUE(type(grid, 1, L"Standard"));
    EXPECT_EQ(cell(grid, 1), L"Standard");
}

TEST_F(DormerElementPagesTest, CleanUpOffMakesItsRowsReadOnlyUntilSwitchedOn) {
    JnDbDormerWallData w;
    w.setDoCleanup(false);
    JnUiDormerWallGrid grid(JnUiDormerWallPage::kSideWalls);
    grid.setVal(w);
    grid.updateGridFromValue();
    for (int row : {4, 6, 7}) EXPECT_EQ(editor(grid, row), kNone) << row;
    EXPECT_EQ(editor(grid, 5), kCombo);
    ASSERT_TRUE(type(grid, 5, roofUiText(1844)));
    EXPECT_TRUE(grid.getVal().doCleanup());
    EXPECT_EQ(editor(grid, 4), kCombo);
    EXPECT_EQ(editor(grid, 6), kBox);
    EXPECT_EQ(editor(grid, 7), kCombo);
    // A clean-up group name that names nothing takes the drawing's standard group.
    ASSERT_TRUE(type(grid, 7, L"Nowhere"));
    EXPECT_EQ(grid.getVal().cleanupGroup(), qelarch::standardStyleId(db, QelDbCleanupGroupDef::desc()));
    EXPECT_FALSE(type(grid, 6, L"-1")) << "a negative radius";
    EXPECT_FALSE(type(grid, 6, L"")) << "an empty radius";
}

TEST_F(DormerElementPagesTest, BaseWidthIsEditableOnlyForStylesThatUseIt) {
    const KvDbObjectId fixed =
        addWallStyle(L"Fixed", {{L"Outer", 175, 0, 0, L""}, {L"Core", 100, 175, 0, L""}, {L"Inner", 25, 275, 0, L""}});
    const KvDbObjectId byBase = addWallStyle(L"ByBase", {{L"Core", 0, 0, 0, L""}});
    JnDbDormerWallData w;
    w.setWallStyleId(fixed);
    w.setBaseWidth(240);
    JnUiDormerWallGrid grid(JnUiDormerWallPage::kSideWalls);
    grid.setVal(w);
    grid.updateGridFromValue();
    EXPECT_EQ(cell(grid, 1), L"Fixed");
    EXPECT_EQ(cell(grid, 2), distText(300)) << "the summed component widths";
    EXPECT_EQ(editor(grid, 2), kNone);
    EXPECT_TRUE(type(grid, 2, L"500"));
    EXPECT_DOUBLE_EQ(grid.getVal().baseWidth(), 240) << "not read back";

    ASSERT_TRUE(type(grid, 1, L"ByBase"));
    EXPECT_EQ(grid.getVal().wallStyleId(), byBase);
    EXPECT_EQ(cell(grid, 2), distText(240));
    EXPECT_EQ(editor(grid, 2), kBox);
    EXPECT_TRUE(type(grid, 2, L"365"));
    EXPECT_DOUBLE_EQ(grid.getVal().baseWidth(), 365);
    EXPECT_FALSE(type(grid, 2, L"-1"));
    EXPECT_DOUBLE_EQ(grid.getVal().baseWidth(), 365);

    // An unknown style name falls back to the standard wall style.
    ASSERT_TRUE(type(grid, 1, L"Nowhere"));
    EXPECT_EQ(grid.getVal().wallStyleId(), QelDbWallStyle::standardStyleId(db));
}

TEST_F(DormerElementPagesTest, ChoiceRowsTurnTextsBackIntoCodes) {
    JnUiDormerWallGrid grid(JnUiDormerWallPage::kSideWalls);
    JnDbDormerWallData w;
    w.setDoCleanup(true);
    w.setGraphlinePosition(JnDbDormerWallData::kGraphline0);
    grid.setVal(w);
    grid.updateGridFromValue();
    const struct {
        int row;
        std::wstring text;
        int justify, graphline;
    } cases[] = {{3, roofUiText(1811), 3, 0},
                 {3, roofUiText(1809), 1, 0},
                 {3, L"left ", 0, 0},
                 {4, roofUiText(1813), 0, 1},
                 {4, L"elsewhere", 0, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(type(grid, c.row, c.text));
        EXPECT_EQ(static_cast<int>(grid.getVal().justifyType()), c.justify) << c.row;
        EXPECT_EQ(static_cast<int>(grid.getVal().graphlinePosition()), c.graphline) << c.row;
    }
    ASSERT_TRUE(type(grid, 9, roofUiText(1844)));
    EXPECT_TRUE(grid.getVal().wallIsReversed());
    ASSERT_TRUE(type(grid, 9, L"yes"));
    EXPECT_FALSE(grid.getVal().wallIsReversed()) << "compared with case";
}

TEST_F(DormerElementPagesTest, WallElevationFollowsTheModeAndTheSheetsLimit) {
    JnDbDormerWallData w;
    w.setWallElevation(750);
    JnUiDormerWallGrid loose(JnUiDormerWallPage::kSideWalls);
    loose.setVal(w);
    loose.setElevationEditable(true);
    loose.updateGridFromValue();
    EXPECT_EQ(cell(loose, 8), distText(750)) << "mode 0 shows the elevation";
    EXPECT_EQ(editor(loose, 8), kNone);
    EXPECT_FALSE(loose.elevationEditable()) << "cleared while placing";

    mode(1);
    loose.updateGridFromValue();
    EXPECT_EQ(cell(loose, 8), L"") << "mode 1 without the flag";
    EXPECT_EQ(editor(loose, 8), kNone);

    JnUiDormerPropertySheet sheet(nullptr, 0);
    auto* page = dynamic_cast<JnUiDormerWallPage*>(sheet.getProperty(1016));
    ASSERT_NE(page, nullptr);
    auto* grid = dynamic_cast<JnUiDormerWallGrid*>(page->getProperty(JnUiDormerWallPage::kSideWalls));
    ASSERT_NE(grid, nullptr);
    sheet.setWallElevationLimit(0.0);
    grid->setVal(w);
    grid->setElevationEditable(true);
    grid->updateGridFromValue();
    EXPECT_EQ(editor(*grid, 8), kBox);
    EXPECT_TRUE(type(*grid, 8, L"0.00001"));
    EXPECT_DOUBLE_EQ(grid->getVal().wallElevation(), 0.00001);
    EXPECT_FALSE(type(*grid, 8, L"0.00002"));
    EXPECT_EQ(lastMessage(), roofUiText(4017));
    EXPECT_DOUBLE_EQ(grid->getVal().wallElevation(), 0.00001);
    EXPECT_TRUE(type(*grid, 8, L"-40")) << "a negative elevation passes";
    EXPECT_DOUBLE_EQ(grid->getVal().wallElevation(), -40);
}

TEST_F(DormerElementPagesTest, TickingFrontWallDiffersGivesItAStartingElevation) {
    JnUiDormerWallPage page;
    auto* create = dynamic_cast<QzUiButton*>(page.getProperty(JnUiDormerWallPage::kCreateWalls));
    auto* differs = dynamic_cast<QzUiButton*>(page.getProperty(JnUiDormerWallPage::kFrontDifferent));
    auto* side = dynamic_cast<JnUiDormerWallGrid*>(page.getProperty(JnUiDormerWallPage::kSideWalls));
    auto* front = dynamic_cast<JnUiDormerWallGrid*>(page.getProperty(JnUiDormerWallPage::kFrontWall));
    ASSERT_TRUE(create && differs && side && front);
    create->setVal(1);
    differs->setVal(1);
    JnDbDormerWallData sides;
    sides.setWallElevation(320);
    side->setVal(sides);

    side->setElevationEditable(true);
    page.childWasChanged(differs, 0);
    EXPECT_DOUBLE_EQ(front->getVal().wallElevation(), 320) << "the side walls' elevation";

    // Otherwise the drawing's elevation, which is in drawing units already: 250 mm stay 250.
    side->setElevationEditable(false);
    ASSERT_EQ(QzUiUtils::setElevation(250.0), RTNORM);
    page.childWasChanged(differs, 0);
    EXPECT_DOUBLE_EQ(front->getVal().wallElevation(), 250);
    ASSERT_EQ(QzUiUtils::setElevation(0.0), RTNORM);

    differs->setVal(0);
    JnDbDormerWallData kept = front->getVal();
    kept.setWallElevation(99);
    front->setVal(kept);
    page.childWasChanged(differs, 0);
    EXPECT_DOUBLE_EQ(front->getVal().wallElevation(), 99) << "unticked: nothing copied";
}

// ---- the window grid ----------------------------------------------------------------------------

TEST_F(DormerElementPagesTest, AnAssemblyStyleWithAnOutlineFixesTheSize) {
    const KvDbObjectId band = addStyle(QelDbWindowAssemblyStyle::desc(), L"Band");
    {
        auto shape = std::make_unique<QelAssemblyCustomShape>();
        QelAssemblyShapeElement element;
        ASSERT_EQ(element.curve.appendSegment(QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(1200, 1400), 0.0)),
                  Korv::eOk);
        shape->elements().push_back(element);
        QelDbWindowAssemblyStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, band, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setCustomShapeData(std::move(shape)), Korv::eOk);
        s->close();
    }
    JnDbDormerWindowAssemblyData w;
    w.setBuildingPart(static_cast<JnDbDormerWindowAssemblyData::BuildingType>(2));
    w.setStyleId(band);
    w.setAdjustSize(true);
    JnUiDormerWindowGrid grid(JnUiDormerWindowPage::kGrid);
    grid.setVal(w);
    grid.updateGridFromValue();
    EXPECT_TRUE(grid.fixedSizeStyle());
    EXPECT_DOUBLE_EQ(grid.getVal().length(), 1200);
    EXPECT_DOUBLE_EQ(grid.getVal().height(), 1400);
    EXPECT_FALSE(grid.getVal().adjustSize());
    EXPECT_EQ(cell(grid, 1), roofUiText(1807));
    EXPECT_EQ(cell(grid, 2), L"Band");
    EXPECT_EQ(cell(grid, 3), L"");
    EXPECT_EQ(editor(grid, 3), kNone);
    for (int row = 5; row <= 8; ++row) EXPECT_EQ(editor(grid, row), kNone) << row;
    EXPECT_EQ(cell(grid, 6), distText(1200));
    EXPECT_EQ(cell(grid, 6, 0), L"D - " + roofUiText(1841));
}

TEST_F(DormerElementPagesTest, TheRiseRowIsLiveOnlyForShapesWithARise) {
    JnUiDormerWindowGrid grid(JnUiDormerWindowPage::kGrid);
    for (int shape = 0; shape <= 12; ++shape) {
        JnDbDormerWindowAssemblyData w;
        w.setBuildingPart(JnDbDormerWindowAssemblyData::kWindow);
        w.setAdjustSize(false);
        w.setRise(300);
        w.setStyleId(addShapedStyle<QelDbWindowStyle>((L"Shape" + std::to_wstring(shape)).c_str(), shape));
        grid.setVal(w);
        grid.updateGridFromValue();
        const bool live = shape == 5 || shape == 6 || shape == 7 || shape == 10;
        EXPECT_EQ(grid.riseActive(), live) << shape;
        EXPECT_EQ(editor(grid, 8), live ? kBox : kNone) << shape;
        EXPECT_EQ(cell(grid, 8), live ? distText(300) : L"") << shape;
        EXPECT_TRUE(type(grid, 8, L"450"));
        EXPECT_DOUBLE_EQ(grid.getVal().rise(), live ? 450 : 300) << shape;
    }
}

TEST_F(DormerElementPagesTest, SizeAdjustmentSwapsTheDistanceRows) {
    JnDbDormerWindowAssemblyData w;
    w.setBuildingPart(JnDbDormerWindowAssemblyData::kWindow);
    w.setAdjustSize(true);
    w.setParapetHeight(885);
    w.setDistFromTop(100);
    JnUiDormerWindowGrid grid(JnUiDormerWindowPage::kGrid);
    grid.setVal(w);
    grid.updateGridFromValue();
    EXPECT_EQ(cell(grid, 6, 0), L"A - " + roofUiText(1837));
    EXPECT_EQ(cell(grid, 7, 0), L"B - " + roofUiText(1838));
    EXPECT_EQ(cell(grid, 8, 0), L"C - " + roofUiText(1839));
    EXPECT_EQ(editor(grid, 3), kCombo);
    EXPECT_EQ(cell(grid, 4), L"") << "placing: no parapet height";
    EXPECT_FALSE(type(grid, 6, L"-5")) << "a negative distance";
    EXPECT_TRUE(type(grid, 6, L"120"));
    EXPECT_DOUBLE_EQ(grid.getVal().distFromTop(), 120);
    mode(1);
    grid.updateGridFromValue();
    EXPECT_EQ(cell(grid, 4), distText(885));
    EXPECT_EQ(editor(grid, 4), kNone);

    ASSERT_TRUE(type(grid, 5, roofUiText(1845)));
    EXPECT_FALSE(grid.getVal().adjustSize());
    EXPECT_EQ(cell(grid, 3), L"");
    EXPECT_EQ(editor(grid, 4), kBox);
    EXPECT_TRUE(type(grid, 4, L"-200")) << "a negative parapet height passes";
    EXPECT_DOUBLE_EQ(grid.getVal().parapetHeight(), -200);
    EXPECT_TRUE(type(grid, 9, L"-10")) << "a negative frame distance passes";
    EXPECT_DOUBLE_EQ(grid.getVal().frameDistance(), -10);
    EXPECT_FALSE(type(grid, 6, L"-1010")) << "a negative width";
}

TEST_F(DormerElementPagesTest, TheTypeRowResetsTheStyleAndUnknownStylesTakeTheStandard) {
    const KvDbObjectId arched = addShapedStyle<QelDbWindowStyle>(L"Arched", 6);
    JnDbDormerWindowAssemblyData w;
    w.setBuildingPart(JnDbDormerWindowAssemblyData::kWindow);
    w.setStyleId(arched);
    JnUiDormerWindowGrid grid(JnUiDormerWindowPage::kGrid);
    grid.setVal(w);
    grid.updateGridFromValue();
    EXPECT_EQ(cell(grid, 2), L"Arched");
    const KvDbObjectId standardWindow = qelarch::standardStyleId(db, QelDbWindowStyle::desc());
    ASSERT_TRUE(type(grid, 1, roofUiText(1806)));
    EXPECT_EQ(grid.getVal().styleId(), standardWindow) << "even when the type stayed";
    ASSERT_TRUE(type(grid, 2, L"Arched"));
    EXPECT_EQ(grid.getVal().styleId(), arched);
    ASSERT_TRUE(type(grid, 2, L"Nowhere"));
    EXPECT_EQ(grid.getVal().styleId(), standardWindow);
    ASSERT_TRUE(type(grid, 1, roofUiText(1807)));
    EXPECT_EQ(static_cast<int>(grid.getVal().buildingPart()), 2);
    EXPECT_EQ(grid.getVal().styleId(), qelarch::standardStyleId(db, QelDbWindowAssemblyStyle::desc()));

    // A record whose style names none of its kind is given the standard one when filled.
    JnDbDormerWindowAssemblyData stray;
    stray.setBuildingPart(JnDbDormerWindowAssemblyData::kWindow);
    stray.setStyleId(KvDbObjectId());
    grid.setVal(stray);
    grid.updateGridFromValue();
    EXPECT_EQ(grid.getVal().styleId(), standardWindow);
    EXPECT_EQ(cell(grid, 2), L"Standard");
}

// ---- the window page's buttons ------------------------------------------------------------------

TEST_F(DormerElementPagesTest, ConfirmedRevealsClearTheEndCapAndTheFrameDistance) {
    KvDbObjectId cap;
    ASSERT_EQ(QelDbOpeningEndcapStyle::create(db, L"Cap", cap), Korv::eOk);
    JnDbDormerData d;
    d.setCreateWalls(true);
    d.setCreateWindows(true);
    JnDbDormerWindowAssemblyData w = d.windowData();
    w.setBuildingPart(JnDbDormerWindowAssemblyData::kWindow);
    w.setEndcapStyleId(cap);
    w.setFrameDistance(125);
    JnDbRevealsData reveals;
    reveals.distance2 = 20; // B and C are live with a quoin
    reveals.distance3 = 30;
    reveals.distance7 = 7.5;
    reveals.distance8 = 8.5;
    w.setRevealsData(reveals);
    d.setWindowData(w);

    struct Case {
        int quoin;
        bool endcapsLive;
    } cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        JnUiDormerPropertySheet sheet(nullptr, 0);
        ASSERT_TRUE(sheet.setDormerData(d));
        bool endcapsLive = !c.endcapsLive;
        std::wstring frameDistance = L"?";
        ui().expectDialog({L"ZevaRoofUi", 1006}, [&](kvui::DialogDriver& r) {
            r.select(JnUiRevealsDlg::kQuoin, c.quoin);
            r.ok();
        });
        ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
            ASSERT_TRUE(dlg.page(3));
            dlg.click(JnUiDormerWindowPage::kReveals);
            endcapsLive = ::IsWindowEnabled(dlg.control(JnUiDormerWindowPage::kEndcaps)) != FALSE;
            auto* grid = dynamic_cast<JnUiDormerWindowGrid*>(sheet.getProperty(JnUiDormerWindowPage::kGrid));
            if (grid != nullptr) frameDistance = cell(*grid, 9);
            dlg.ok();
        });
        (void)sheet.DoModal();
        JnDbDormerData after;
        ASSERT_TRUE(sheet.getDormerData(after));
        const JnDbDormerWindowAssemblyData& got = after.windowData();
        EXPECT_TRUE(got.endcapStyleId().isNull()) << c.quoin;
        EXPECT_EQ(static_cast<int>(got.revealsData().quoin), c.quoin);
        EXPECT_DOUBLE_EQ(got.revealsData().distance7, 7.5) << "kept through the dialog";
        EXPECT_DOUBLE_EQ(got.revealsData().distance8, 8.5);
        EXPECT_EQ(endcapsLive, c.endcapsLive) << c.quoin;
        EXPECT_EQ(frameDistance, c.quoin == 0 ? distText(125) : L"") << c.quoin;
    }
}

} // namespace
