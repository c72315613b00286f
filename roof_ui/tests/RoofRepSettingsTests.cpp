// The roof representation's settings, dialog and grid against the priorities double: the
// last values with their defaults and fallbacks, what the grid shows and refuses, and the
// two-step choice of roofs and the objects under them.
#include <memory>

#include "RoofCommandTestSupport.h"
#include "RoofGridTestSupport.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRoofRepDlg.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

namespace {

using roofuitest::moduleText;

std::wstring repText(unsigned id) { return moduleText(L"ZevaRoofUi", id); }

// What the test command saw of the two-step selection.
struct SelectionSeen {
    bool result = true;
    KvDbObjectIdArray roofs, objects;
};
SelectionSeen gSelectionSeen;
void selectForTest() {
    gSelectionSeen = SelectionSeen();
    gSelectionSeen.result =
        JnUiDormexDialogManager::instance().selectRoofRepObjects(gSelectionSeen.roofs, gSelectionSeen.objects);
}

class RoofRepSettingsTest : public roofuitest::RoofCommandTest {
protected:
    void SetUp() override {
        RoofCommandTest::SetUp();
        roofuitest::clearRoofRepSettings();
        attached = std::make_unique<testkit::AttachedService<ZevaIfPriorities>>(L"ZevaDbVarsPriorities", &priorities);
    }
    void TearDown() override {
        attached.reset();
        roofuitest::clearRoofRepSettings();
        (void)KvEdCommandStack::instance().removeGroup(L"ROOFREP_TEST");
        RoofCommandTest::TearDown();
    }
    std::unique_ptr<QelDispComp> component(const JnUiRoofRepSettings& s, int index) {
        QelDispComp* comp = nullptr;
        EXPECT_TRUE(priorities.getDataAt(s.dispProps, index, comp)) << index;
        return std::unique_ptr<QelDispComp>(comp);
    }
    std::wstring linetypeName(const KvDbObjectId& id) {
        CString name;
        (void)QzDbLayerManager_::instance().getLinetypeName(id, name);
        return name.GetString();
    }
    bool hasLinetype(const wchar_t* name) {
        KvDbObjectId id;
        return QzDbLayerManager_::instance().getLinetypeId(id, name, db) == Korv::eOk && !id.isNull();
    }

    testkit::PrioritiesDouble priorities;
    std::unique_ptr<testkit::AttachedService<ZevaIfPriorities>> attached;
};

TEST_F(RoofRepSettingsTest, NothingStoredGivesTheDefaults) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
    ASSERT_FALSE(hasLinetype(L"HIDDEN") || hasLinetype(L"VERDECKT")) << "loaded by the settings";
    JnUiRoofRepSettings s(priorities);
    ASSERT_TRUE(JnUiDormexDialogManager::instance().loadRoofRepSettings(s));
    EXPECT_DOUBLE_EQ(s.cutPlaneHeight, 1000);
    EXPECT_TRUE(s.elevationFromSlab);
    const KvDbObjectId hidden = QzDbUtils::getLineTypeId(db, 0), dotted = QzDbUtils::getLineTypeId(db, 1);
    ASSERT_FALSE(hidden.isNull());
    EXPECT_TRUE(hasLinetype(L"HIDDEN") || hasLinetype(L"VERDECKT"));
    const struct {
        int index;
        bool visible;
        double scale;
        KvDbObjectId linetype;
    } lines[] = {{0, true, 2, hidden},   {2, true, 2, hidden},   {4, true, 1, db->continuousLinetype()},
                 {5, true, 0.5, dotted}, {7, true, 1.5, dotted}, {8, true, 1.5, dotted}};
    for (const auto& c : lines) {
        const auto comp = component(s, c.index);
        EXPECT_EQ(comp->isVisible(), c.visible) << c.index;
        EXPECT_DOUBLE_EQ(comp->linetypeScale(), c.scale) << c.index;
        EXPECT_EQ(comp->linetypeId(), c.linetype) << c.index;
        EXPECT_EQ(comp->lineWeight(), -2) << c.index;
    }
    for (int hatchOnly : {1, 6}) EXPECT_FALSE(component(s, hatchOnly)->isVisible()) << hatchOnly;
    const auto roofHatch = component(s, 3);
    const auto* hatch = QelDispCompHatch::cast(roofHatch.get());
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(hatch->isVisible());
    EXPECT_EQ(hatch->patternName(), L"ANSI31");
    EXPECT_NEAR(hatch->patternAngle(), 0.785398, 1e-6);
    EXPECT_DOUBLE_EQ(hatch->patternScale(), 50);
    EXPECT_TRUE(hatch->isOrientedToObject());
    EXPECT_DOUBLE_EQ(hatch->linetypeScale(), 1);
    EXPECT_EQ(hatch->lineWeight(), -2);
    EXPECT_EQ(hatch->linetypeId(), db->continuousLinetype());
}

TEST_F(RoofRepSettingsTest, SavedValuesComeBackAndUnknownLinetypesTakeTheFallback) {
    JnUiRoofRepSettings s(priorities);
    ASSERT_TRUE(JnUiDormexDialogManager::instance().loadRoofRepSettings(s));
    s.cutPlaneHeight = 2.4;
    s.elevationFromSlab = false;
    {
        auto walls = component(s, 0);
        (void)walls->setIsVisible(false);
        (void)walls->setLinetypeScale(3.5);
        (void)walls->setLineWeight(35);
        KvCmColor red;
        (void)red.setColorIndex(1);
        (void)walls->setColor(red);
        (void)walls->setLinetypeId(db->continuousLinetype());
        ASSERT_TRUE(priorities.setDataAt(s.dispProps, 0, walls.get()));
        auto roof = component(s, 3);
        auto* hatch = QelDispCompHatch::cast(roof.get());
        (void)hatch->setPatternName(L"BRICK");
        (void)hatch->setPatternAngle(0.5);
        (void)hatch->setPatternScale(0.02);
        (void)hatch->setIsOrientedToObject(false);
        ASSERT_TRUE(priorities.setDataAt(s.dispProps, 3, roof.get()));
        auto wallHatch = component(s, 1);
        (void)wallHatch->setIsVisible(true);
        ASSERT_TRUE(priorities.setDataAt(s.dispProps, 1, wallHatch.get()));
    }
    ASSERT_TRUE(JnUiDormexDialogManager::instance().saveRoofRepSettings(s));

    JnUiRoofRepSettings back(priorities);
    ASSERT_TRUE(JnUiDormexDialogManager::instance().loadRoofRepSettings(back));
    EXPECT_DOUBLE_EQ(back.cutPlaneHeight, 2.4);
    EXPECT_FALSE(back.elevationFromSlab);
    const auto walls = component(back, 0);
    EXPECT_FALSE(walls->isVisible());
    EXPECT_DOUBLE_EQ(walls->linetypeScale(), 3.5);
    EXPECT_EQ(walls->lineWeight(), 35);
    EXPECT_EQ(walls->colorIndex(), 1);
    EXPECT_EQ(walls->linetypeId(), db->continuousLinetype());
    EXPECT_TRUE(component(back, 1)->isVisible());
    const auto roof = component(back, 3);
    const auto* hatch = QelDispCompHatch::cast(roof.get());
    EXPECT_EQ(hatch->patternName(), L"BRICK");
    EXPECT_NEAR(hatch->patternAngle(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(hatch->patternScale(), 0.02);
    EXPECT_FALSE(hatch->isOrientedToObject()) << "written as HatchOrientation, read as hatchOrientation";

    {
        QzRegistry_ above(L"RoofRepresentation\\WallAboveProps", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(above.setString(L"Linetype", L"NOSUCHLINE"));
    }
    JnUiRoofRepSettings fallback(priorities);
    ASSERT_TRUE(JnUiDormexDialogManager::instance().loadRoofRepSettings(fallback));
    EXPECT_EQ(component(fallback, 5)->linetypeId(), QzDbUtils::getLineTypeId(db, 1)) << "the dotted fallback";
}

TEST_F(RoofRepSettingsTest, WithoutThePrioritiesServiceNothingIsReadOrWritten) {
    JnUiRoofRepSettings s(priorities);
    s.cutPlaneHeight = 7.0;
    attached.reset();
    KvRxClass* vars = kvrxFindKvRxClass(L"ZevaDbVarsPriorities");
    KvRxObject* saved =
        vars != nullptr && ZevaIfPriorities::desc() != nullptr ? vars->delX(ZevaIfPriorities::desc()) : nullptr;
    EXPECT_FALSE(JnUiDormexDialogManager::instance().loadRoofRepSettings(s));
    EXPECT_DOUBLE_EQ(s.cutPlaneHeight, 7.0);
    EXPECT_FALSE(JnUiDormexDialogManager::instance().saveRoofRepSettings(s));
    if (saved != nullptr) (void)vars->addX(ZevaIfPriorities::desc(), saved);
    attached = std::make_unique<testkit::AttachedService<ZevaIfPriorities>>(L"ZevaDbVarsPriorities", &priorities);
    JnUiRoofRepSettings fresh(priorities);
    ASSERT_TRUE(JnUiDormexDialogManager::instance().loadRoofRepSettings(fresh));
    EXPECT_DOUBLE_EQ(fresh.cutPlaneHeight, 1.0) << "nothing was stored: 1000 mm in a metre drawing";
}

// ---- the grid -----------------------------------------------------------------------------------

class RoofRepGridTest : public RoofRepSettingsTest {
protected:
    bool type(JnUiRoofRepGrid& g, int row, int col, const wchar_t* text) {
        return roofuitest::typeIntoGrid(g, QzCellID(row, col), text, shown);
    }
    std::vector<std::wstring> shown;
};

TEST_F(RoofRepGridTest, RowsShowWhatTheirComponentHasAndScalesMustBePositive) {
    JnUiRoofRepSettings s(priorities);
    ASSERT_TRUE(JnUiDormexDialogManager::instance().loadRoofRepSettings(s));
    JnUiRoofRepGrid grid(JnUiRoofRepDlg::kGrid);
    grid.setVal(s.dispProps);
    grid.updateGridFromValue();
    ASSERT_EQ(grid.rows(), 10);
    EXPECT_EQ(std::wstring(grid.itemText(QzCellID(1, 0)).GetString()), priorities.getCompNameAt(s.dispProps, 0));
    for (int row = 1; row <= 9; ++row) {
        const int index = row - 1;
        for (int col = 2; col <= 9; ++col) {
            const bool live = col <= 5 ? index != 1 && index != 6 : index == 3;
            EXPECT_EQ(grid.itemText(QzCellID(row, col)) == L"-", !live) << row << "," << col;
            EXPECT_EQ(grid.itemEditType(QzCellID(row, col)) != 0, live) << row << "," << col;
        }
    }
    EXPECT_EQ(std::wstring(grid.itemText(QzCellID(4, 6)).GetString()), L"ANSI31");
    EXPECT_EQ(grid.itemImage(QzCellID(1, 1)), 3);
    EXPECT_EQ(grid.itemImage(QzCellID(2, 1)), 2);
    EXPECT_EQ(grid.itemImage(QzCellID(4, 9)), 5);

    for (const auto& [col, text] :
         {std::pair<int, const wchar_t*>{4, L"0"}, {4, L"-1"}, {4, L"x"}, {7, L"0"}, {7, L"-1"}}) {
        EXPECT_FALSE(type(grid, col == 4 ? 1 : 4, col, text)) << col << kv::toUtf8(text);
    }
    EXPECT_EQ(shown.size(), 5u);
    EXPECT_DOUBLE_EQ(component(s, 0)->linetypeScale(), 2) << "kept";
    EXPECT_TRUE(type(grid, 4, 7, L"25"));
    EXPECT_DOUBLE_EQ(QelDispCompHatch::cast(component(s, 3).get())->patternScale(), 25);

    // A click on a visibility cell toggles its picture; once saved the component follows.
    CString text;
    int image = grid.itemImage(QzCellID(1, 1));
    (void)grid.setCurrentCell(QzCellID(1, 1));
    grid.getCheckBoxData(text, image);
    EXPECT_EQ(image, 2);
    grid.getCheckBoxData(text, image);
    EXPECT_EQ(image, 3);
    image = 2;
    (void)grid.setItemImage(QzCellID(1, 1), image);
    EXPECT_TRUE(type(grid, 1, 1, L""));
    EXPECT_FALSE(component(s, 0)->isVisible());
    image = 5;
    grid.getCheckBoxData(text, image);
    EXPECT_EQ(image, 4);
    EXPECT_EQ(std::wstring(text.GetString()), moduleText(L"ZevaBaseUi", 10570));
}

// ---- the dialog and the two selections ----------------------------------------------------------

TEST_F(RoofRepSettingsTest, TheDialogCountsTheChosenObjectsAndClearsThem) {
    const KvDbObjectId roof = addGable(KvGePoint3d(0, 0, 3));
    const KvDbObjectId mass = addPlainMassElement();
    std::vector<KvDbObjectId> walls;
    for (int i = 0; i < 3; ++i) walls.push_back(testkit::addEntity(db, new QelDbWall));
    const std::wstring objectsText = repText(5024);
    std::wstring opened, counted, cleared;
    bool clearOff = false, clearOnAfterSelect = false, clearOffAfterClear = false;
    ui().expectDialog({L"ZevaRoofUi", 1018}, [&](kvui::DialogDriver& d) {
        opened = d.text(JnUiRoofRepDlg::kCount);
        clearOff = ::IsWindowEnabled(d.control(JnUiRoofRepDlg::kClear)) == FALSE;
        d.click(JnUiRoofRepDlg::kSelect);
        counted = d.text(JnUiRoofRepDlg::kCount);
        clearOnAfterSelect = ::IsWindowEnabled(d.control(JnUiRoofRepDlg::kClear)) != FALSE;
        d.click(JnUiRoofRepDlg::kClear);
        cleared = d.text(JnUiRoofRepDlg::kCount);
        clearOffAfterClear = ::IsWindowEnabled(d.control(JnUiRoofRepDlg::kClear)) == FALSE;
        d.cancel();
    });
    run("ZEVA_ROOFREP\n@select h:" + handle(roof) + "\n\n@select h:" + handle(walls[0]) + ",h:" + handle(walls[1]) +
        ",h:" + handle(walls[2]) + "\n\n");
    EXPECT_EQ(opened, L"0" + objectsText);
    EXPECT_TRUE(clearOff);
    EXPECT_EQ(counted, L"3" + objectsText);
    EXPECT_TRUE(clearOnAfterSelect);
    EXPECT_EQ(cleared, L"0" + objectsText);
    EXPECT_TRUE(clearOffAfterClear);

    // A plain mass element is no roof: said and asked again, and a script's selection ends the run
    // at its line (before, the next line answered the prompt).
    ui().expectDialog({L"ZevaRoofUi", 1018}, [&](kvui::DialogDriver& d) {
        d.click(JnUiRoofRepDlg::kSelect);
        counted = d.text(JnUiRoofRepDlg::kCount);
        d.cancel();
    });
    std::wstring error;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_ROOFREP\n@select h:" + handle(mass) + "\n\n@select h:" + handle(roof) + "\n\n",
                                 2, L"ZEVA_ROOFREP", repText(4015), &error))
        << kv::toUtf8(error);
    EXPECT_EQ(count(repText(4015)), 1) << "the plain mass element is no roof";
    EXPECT_EQ(counted, L"0" + objectsText);
}

TEST_F(RoofRepSettingsTest, CancellingTheSecondPromptKeepsTheRoofs) {
    ASSERT_EQ(KvEdCommandStack::instance().addCommand(L"ROOFREP_TEST", L"ROOFREPSELECT", L"ROOFREPSELECT", KvEd::kModal,
                                                      &selectForTest),
              Korv::eOk);
    const KvDbObjectId roof = addGable(KvGePoint3d(0, 0, 3));
    const KvDbObjectId wall = testkit::addEntity(db, new QelDbWall);
    run("ROOFREPSELECT\n@select h:" + handle(roof) + "\n\n^C\n");
    EXPECT_FALSE(gSelectionSeen.result);
    ASSERT_EQ(gSelectionSeen.roofs.length(), 1);
    EXPECT_EQ(gSelectionSeen.roofs[0], roof);
    EXPECT_TRUE(gSelectionSeen.objects.isEmpty());

    run("ROOFREPSELECT\n^C\n");
    EXPECT_FALSE(gSelectionSeen.result) << "the roof prompt cancelled";
    EXPECT_TRUE(gSelectionSeen.roofs.isEmpty());

    run("ROOFREPSELECT\n@select h:" + handle(roof) + "\n\n@select h:" + handle(wall) + "\n\n");
    EXPECT_TRUE(gSelectionSeen.result);
    ASSERT_EQ(gSelectionSeen.objects.length(), 1);
    EXPECT_EQ(gSelectionSeen.objects[0], wall);
}

} // namespace
