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
#include "qelbase/QelDbVarsDwgSetup.h"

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
    INT_PTR runSheet(std::function<void(kvui::DialogDriver&)> act) {
        ui().expectDialogOfClass(L"#32770", act);
        QzUiOptionsPropSheet sheet(nullptr, 0, 10008);
        sheet.enableMruAndPreview(false);
        return sheet.DoModal();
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
    takeUiFailures();  // the hidden page-1 probe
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
        d.select(QzUiOptionsPage::kUnitCombo, zeva::ui::text(10630).GetString());  // millimetres
        unitDuring = drawingUnit();
        d.check(QzUiOptionsPage::kHideRepsCheck, true);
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
    EXPECT_TRUE(priorities.hideQELReps);
    EXPECT_FALSE(priorities.catalogName.empty()) << "the registered path became the drawing's catalogue name";
}

} // namespace
