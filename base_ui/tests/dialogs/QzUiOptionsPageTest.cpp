// The options sheet and its general page: the registered catalogue's default,
// what OK writes with and without the priorities user interface, the drawing
// unit written at once, its details and the scaling after a unit change, and
// forgetting the remembered answers.
#include <gtest/gtest.h>

#include <functional>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseUi/QzUiOptionsPage.h"
#include "ZevaBaseUi/QzUiOptionsPropSheet.h"
#include "ZevaBaseUi/QzUiTaskDialog.h"
#include "ZevaBaseUi/QzUiUnitsScaleDlg.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbVarsArchBase.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelAppServices.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelScaleInfo.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

namespace {

QzArray<CString> moduleList(std::initializer_list<const wchar_t*> names) {
    QzArray<CString> list;
    for (const wchar_t* n : names) list.Add(n);
    return list;
}

class OptionsTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        mSavedModules = ZevaDbApp::loadedUiModules();
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(mDb.get(), setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setLinearUnit(QelUnit::kMeter), Korv::eOk);
        setup->close();
    }
    void TearDown() override {
        ZevaDbApp::setLoadedUiModules(mSavedModules);
        FrameworkDialogFixture::TearDown();
    }
    int drawingUnit() {
        QelDbVarsDwgSetup* setup = nullptr;
        EXPECT_EQ(QelDbVarsDwgSetup::open(mDb.get(), setup, KvDb::kForRead), Korv::eOk);
        const int unit = setup ? setup->linearUnit() : -1;
        if (setup) setup->close();
        return unit;
    }
    bool autoUpdateRelated() {
        QelDbVarsArchBase* arch = nullptr;
        EXPECT_EQ(QelDbVarsArchBase::open(mDb.get(), arch, KvDb::kForRead), Korv::eOk);
        const bool on = arch && arch->autoUpdateRelated();
        if (arch) arch->close();
        return on;
    }
    INT_PTR runSheet(std::function<void(kvui::DialogDriver&)> act) {
        ui().expectDialogOfClass(L"#32770", act);
        QzUiOptionsPropSheet sheet(nullptr, 0, 10008);
        sheet.enableMruAndPreview(false);
        return sheet.DoModal();
    }
    // A wall style of two components: 0.24 wide at the baseline and 0.1 wide 0.24
    // left of it.
    KvDbObjectId makeWallStyle(const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(mDb.get(), QelDbWallStyle::desc(), name, id), Korv::eOk);
        QelDbWallStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        if (style) {
            QelWallComponent core, finish;
            core.name = L"Core";
            core.width = 0.24;
            finish.name = L"Finish";
            finish.width = 0.1;
            finish.edgeOffset = 0.24;
            EXPECT_EQ(style->setWallComponents({core, finish}), Korv::eOk);
            style->close();
        }
        return id;
    }
    std::vector<QelWallComponent> wallComponents(KvDbObjectId id) {
        QelDbWallStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
        if (!style) return {};
        std::vector<QelWallComponent> comps = style->wallComponents();
        style->close();
        return comps;
    }
    // One run of the sheet that picks the unit of `text` and confirms scaling.
    void switchUnit(unsigned text) {
        ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiUnitsScaleDlg::kTemplate)},
                          [](kvui::DialogDriver& d) { d.ok(); });
        EXPECT_EQ(runSheet([&](kvui::DialogDriver& d) {
                      d.select(QzUiOptionsPage::kUnitCombo, zeva::ui::text(text).GetString());
                      d.ok();
                  }),
                  IDOK);
    }
    QzArray<CString> mSavedModules;
};

TEST_F(OptionsTest, FirstStartWritesTheDefaultCatalogue) {
    EXPECT_EQ(stored(L"General", L"Catalog name"), CString(L"<missing>"));
    QzUiOptionsPage page(zeva::ui::kResourceModule, QzUiOptionsPage::kTemplate, 0);
    const CString written = stored(L"General", L"Catalog name");
    EXPECT_EQ(written.Right(32), CString(L"catalog\\Trelvo2020_Stile_Deu.dwg")) << written.GetString();
    EXPECT_EQ(page.initialUnit, QelUnit::kMeter);
    EXPECT_FALSE(page.useDrawingCatalog) << "no priorities service";
}

TEST_F(OptionsTest, WithoutThePrioritiesUiOkWritesOnlyCatalogueAndCustomStyles) {
    ZevaDbApp::setLoadedUiModules(moduleList({L"ZevaBaseUi"}));
    store(L"General", L"Style ImportCustomStyles", L"1");
    const INT_PTR result = runSheet([&](kvui::DialogDriver& d) {
        EXPECT_FALSE(d.page(1)) << "one page only";
        d.check(QzUiOptionsPage::kCustomStylesCheck, false);
        d.check(QzUiOptionsPage::kSetupSwitchCheck, true);
        d.check(QzUiOptionsPage::kArchSwitchCheck, true);
        d.ok();
    });
    EXPECT_EQ(result, IDOK);
    QzRegistry_ general(L"General", KvDb::kForRead, CString(), false);
    bool importCustom = true;
    EXPECT_TRUE(general.getBool(L"Style ImportCustomStyles", importCustom, CString(L"1")));
    EXPECT_FALSE(importCustom);
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(mDb.get(), setup, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(setup->neverCleanupWalls()) << "the drawing switches are not written";
    setup->close();
    EXPECT_TRUE(autoUpdateRelated());
    takeUiFailures(); // the hidden page-1 probe
}

// The unit list offers inch, foot, millimetre, centimetre, decimetre and metre,
// in that order; each entry gives the drawing its unit.
TEST_F(OptionsTest, UnitListHoldsTheSixLengthUnitsInOrder) {
    ZevaDbApp::setLoadedUiModules(moduleList({L"ZevaBaseUi", L"ZevaPrioritiesUi"}));
    const int expected[] = {31, 30, 25, 24, 23, 2};
    std::vector<int> units;
    int count = 0;
    runSheet([&](kvui::DialogDriver& d) {
        count = static_cast<int>(::SendMessageW(d.control(QzUiOptionsPage::kUnitCombo), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            d.select(QzUiOptionsPage::kUnitCombo, i);
            units.push_back(drawingUnit());
        }
        d.cancel();
    });
    EXPECT_EQ(count, 6);
    EXPECT_EQ(units, std::vector<int>(std::begin(expected), std::end(expected)));
}

TEST_F(OptionsTest, UnitPickedAtOnceScaledOnOkAndForgottenAnswers) {
    ZevaDbApp::setLoadedUiModules(moduleList({L"ZevaBaseUi", L"ZevaPrioritiesUi"}));
    testkit::PrioritiesDouble priorities;
    priorities.version = 1;
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
    // A line of 2 m in model space.
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, mDb->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId lineId;
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0));
    ASSERT_EQ(ms->appendKvDbEntity(lineId, line), Korv::eOk);
    line->close();
    ms->close();

    int infos = 0;
    for (int i = 0; i < 2; ++i)
        ui().expectDialog({zeva::ui::kResourceModule, QzUiTaskDialog::kTemplateId}, [&](kvui::DialogDriver& d) {
            ++infos;
            d.click(QzUiTaskDialog::kLastButtonId);
        });
    ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiUnitsScaleDlg::kTemplate)},
                      [](kvui::DialogDriver& d) { d.ok(); });
    int unitDuring = 0;
    const INT_PTR result = runSheet([&](kvui::DialogDriver& d) {
        d.click(QzUiOptionsPage::kForgetAnswersButton);
        d.click(QzUiOptionsPage::kForgetAnswersButton);
        d.select(QzUiOptionsPage::kUnitCombo, zeva::ui::text(10630).GetString()); // millimetres
        unitDuring = drawingUnit();
        d.check(QzUiOptionsPage::kHideRepsCheck, true);
        EXPECT_EQ(::SendMessageW(d.control(QzUiOptionsPage::kArchSwitchCheck), BM_GETCHECK, 0, 0), BST_UNCHECKED)
            << "related objects are updated: shown unticked";
        d.check(QzUiOptionsPage::kArchSwitchCheck, true);
        d.ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(infos, 2) << "the information each time, nothing remembered";
    EXPECT_EQ(stored(L"General\\TaskDialogs", L"TaskWarning"), CString(L"<missing>"));
    EXPECT_EQ(unitDuring, QelUnit::kMillimeter) << "the drawing takes the unit at once";
    EXPECT_EQ(drawingUnit(), QelUnit::kMillimeter);
    KvDbLine* scaled = nullptr;
    ASSERT_EQ(kvdbOpenObject(scaled, lineId, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(scaled->endPoint().x, 2000.0, 1e-9) << "2 m became 2000 mm";
    scaled->close();
    EXPECT_TRUE(priorities.hideReps);
    EXPECT_FALSE(autoUpdateRelated()) << "the tick is written inverted";
    EXPECT_FALSE(priorities.catalogName.empty()) << "the registered path became the drawing's catalogue name";
}

TEST_F(OptionsTest, UnitChangeScalesTheStylesAndSwitchingBackRestoresThem) {
    ZevaDbApp::setLoadedUiModules(moduleList({L"ZevaBaseUi", L"ZevaPrioritiesUi"}));
    const KvDbObjectId wallStyle = makeWallStyle(L"Outer wall");
    // A member style whose end end-shape sits 0.05 m beside the axis, turned by 0.5.
    KvDbObjectId memberStyle;
    ASSERT_EQ(QelDbStyle::create(mDb.get(), QelsDbMemberStyle::desc(), L"Beam", memberStyle), Korv::eOk);
    {
        QelsDbMemberStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, memberStyle, KvDb::kForWrite), Korv::eOk);
        style->addMemberComponent(L"Web", KvDbObjectId(), KvDbObjectId());
        QelsMemberEndShape end;
        ASSERT_EQ(end.setOffset(KvGeVector2d(0.05, 0.0)), Korv::eOk);
        ASSERT_EQ(end.setFirstReal(0.5), Korv::eOk);
        ASSERT_EQ(end.setNodeId(1, QelsMemberNodeId::kFromEnd), Korv::eOk);
        ASSERT_EQ(style->setMemberEndShape(0, 1, end), Korv::eOk);
        style->close();
    }
    // (unit text, drawing unit after the run, core width, finish width, finish offset, end-shape offset)
    const struct {
        unsigned text;
        int unit;
        double core, finish, offset, endShape;
    } steps[] = {{10630, QelUnit::kMillimeter, 240.0, 100.0, 240.0, 50.0},
                 {10633, QelUnit::kMeter, 0.24, 0.1, 0.24, 0.05}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.unit);
        switchUnit(step.text);
        EXPECT_EQ(drawingUnit(), step.unit);
        const std::vector<QelWallComponent> comps = wallComponents(wallStyle);
        ASSERT_EQ(comps.size(), 2u);
        EXPECT_NEAR(comps[0].width, step.core, 1e-9);
        EXPECT_NEAR(comps[0].edgeOffset, 0.0, 1e-9);
        EXPECT_NEAR(comps[1].width, step.finish, 1e-9);
        EXPECT_NEAR(comps[1].edgeOffset, step.offset, 1e-9);
        EXPECT_EQ(comps[1].name, L"Finish") << "names stay";
        QelsDbMemberStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, memberStyle, KvDb::kForRead), Korv::eOk);
        const QelsMemberEndShape& end = style->memberComponent(0)->ends[1];
        EXPECT_NEAR(end.offset().x, step.endShape, 1e-9) << "the end-shape's offset is a length";
        EXPECT_EQ(end.firstReal(), 0.5) << "its values are none";
        EXPECT_EQ(end.secondReal(), 1.0);
        EXPECT_EQ(end.nodeId().index, 1);
        EXPECT_EQ(end.nodeId().relativeEnd, QelsMemberNodeId::kFromEnd);
        style->close();
    }
}

// Objects on a locked layer are scaled as well and the layer is locked again; an
// object placed by axis components takes its anchor's offsets along, and the
// anchor keeps them through a save and reopen.
TEST_F(OptionsTest, UnitChangeScalesLockedObjectsAndTheirAnchorsOnce) {
    ZevaDbApp::setLoadedUiModules(moduleList({L"ZevaBaseUi", L"ZevaPrioritiesUi"}));
    testkit::AreasDouble areas;
    testkit::AttachedService<ZevaIfAreas> attached(L"ZevaDbVarsAreasQuantities", &areas);
    const KvDbObjectId locked = testkit::addLayer(*mDb, L"Fixed", true);
    const KvDbObjectId lineId = testkit::addEntity(mDb.get(), new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0)));
    auto* newMass = new QelDbMassElem();
    ASSERT_EQ(newMass->setBox(1, 2, 3), Korv::eOk);
    const KvDbObjectId massId = testkit::addEntity(mDb.get(), newMass);
    QelDbMassElem* mass = nullptr;
    ASSERT_EQ(kvdbOpenObject(mass, massId, KvDb::kForWrite), Korv::eOk);
    auto* anchor = new QelDbAnchorEntToCurve();
    ASSERT_EQ(anchor->setComponent(0, 0.5), Korv::eOk);
    ASSERT_EQ(anchor->setComponent(2, 1.25), Korv::eOk);
    ASSERT_EQ(anchor->setCurveId(lineId), Korv::eOk);
    ASSERT_EQ(mass->setAnchor(anchor), Korv::eOk);
    anchor->close();
    ASSERT_EQ(mass->setLayer(locked), Korv::eOk);
    mass->close();

    switchUnit(10630); // millimetres

    EXPECT_TRUE(testkit::isLayerLocked(locked)) << "locked again after the run";
    EXPECT_EQ(areas.scaleVarsCalls, 1);
    EXPECT_DOUBLE_EQ(areas.lastScaleFactor, 1000.0);
    testkit::TempDir dir("optionsscale");
    ASSERT_EQ(mDb->saveAs(dir.file("scaled.dwg").c_str()), Korv::eOk);
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("scaled.dwg").c_str()), Korv::eOk);
    KvDbObjectId backMass;
    ASSERT_EQ(back.getKvDbObjectId(backMass, false, massId.handle()), Korv::eOk);
    QelDbMassElem* m = nullptr;
    ASSERT_EQ(kvdbOpenObject(m, backMass, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(m->depth(), 2000.0, 1e-9) << "an object on a locked layer";
    QelDbAnchor* a = nullptr;
    ASSERT_EQ(m->openAnchor(a, KvDb::kForRead), Korv::eOk);
    auto* axes = QelDbAnchorEntToCurve::cast(a);
    ASSERT_NE(axes, nullptr);
    ASSERT_NE(axes->xComponent(), nullptr);
    EXPECT_NEAR(axes->xComponent()->offset(), 500.0, 1e-9) << "scaled once";
    EXPECT_EQ(axes->yComponent(), nullptr) << "an absent component stays absent";
    ASSERT_NE(axes->zComponent(), nullptr);
    EXPECT_NEAR(axes->zComponent()->offset(), 1250.0, 1e-9);
    EXPECT_EQ(axes->curveId().handle(), lineId.handle());
    m->closeAnchor(a);
    m->close();
    KvDbObjectId backLine;
    ASSERT_EQ(back.getKvDbObjectId(backLine, false, lineId.handle()), Korv::eOk);
    KvDbLine* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, backLine, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(line->endPoint().x, 2000.0, 1e-9) << "plain entities scale with the objects";
    line->close();
}

// With the scale box cleared nothing is scaled; without the host's object
// collection the run stops before the styles and the area settings. The unit
// changes either way.
TEST_F(OptionsTest, UnitChangesWithoutScalingWhenTheBoxIsClearedOrTheCollectionIsMissing) {
    ZevaDbApp::setLoadedUiModules(moduleList({L"ZevaBaseUi", L"ZevaPrioritiesUi"}));
    const struct {
        const char* what;
        bool scaleBox, services;
    } cases[] = {{"box cleared", false, true}, {"no object collection", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::AreasDouble areas;
        testkit::AttachedService<ZevaIfAreas> attached(L"ZevaDbVarsAreasQuantities", &areas);
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(mDb.get(), setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setLinearUnit(QelUnit::kMeter), Korv::eOk);
        setup->close();
        const KvDbObjectId wallStyle = makeWallStyle(c.scaleBox ? L"Outer wall" : L"Inner wall");
        const KvDbObjectId lineId =
            testkit::addEntity(mDb.get(), new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0)));
        ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiUnitsScaleDlg::kTemplate)},
                          [&](kvui::DialogDriver& d) {
                              d.check(QzUiUnitsScaleDlg::kScaleCheck, c.scaleBox);
                              d.ok();
                          });
        QelAppServices::setAvailable(c.services);
        const INT_PTR result = runSheet([&](kvui::DialogDriver& d) {
            d.select(QzUiOptionsPage::kUnitCombo, zeva::ui::text(10630).GetString());
            d.ok();
        });
        QelAppServices::setAvailable(true);
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(drawingUnit(), QelUnit::kMillimeter);
        KvDbLine* line = nullptr;
        ASSERT_EQ(kvdbOpenObject(line, lineId, KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(line->endPoint().x, 2.0, 1e-12);
        line->close();
        EXPECT_NEAR(wallComponents(wallStyle).at(0).width, 0.24, 1e-12) << "no style scaled";
        EXPECT_EQ(areas.scaleVarsCalls, 0) << "nor the area settings";
    }
}

TEST_F(OptionsTest, StyleScalingLeavesClassesWithoutStylesAlone) {
    const KvDbObjectId wallStyle = makeWallStyle(L"Outer wall");
    QzUiOptionsPage page(zeva::ui::kResourceModule, QzUiOptionsPage::kTemplate, 0);
    const QelScaleInfo toMillimetres(mDb.get(), QelUnit::kMeter, QelUnit::kMillimeter);
    // A class the host does not know, a class without a style dictionary, a style
    // class whose dictionary the drawing lacks, and a dictionary whose records
    // hold no lengths: nothing happens and nothing fails.
    page.scaleStyleDictionary(nullptr, toMillimetres, mDb.get());
    page.scaleStyleDictionary(QelDbWall::desc(), toMillimetres, mDb.get());
    page.scaleStyleDictionary(QelDbSlabStyle::desc(), toMillimetres, mDb.get());
    page.scaleStyleDictionary(QelDbLayerKeyStyle::desc(), toMillimetres, mDb.get());
    page.scaleStyleDictionary(QelDbWallStyle::desc(), toMillimetres, nullptr);
    EXPECT_NEAR(wallComponents(wallStyle).at(0).width, 0.24, 1e-12);
    page.scaleStyleDictionary(QelDbWallStyle::desc(), toMillimetres, mDb.get());
    EXPECT_NEAR(wallComponents(wallStyle).at(0).width, 240.0, 1e-9) << "scaled once";
}

} // namespace
