// The building-part sheet and its main page: the pages with and without the
// tender export, the remembered placement, the body caches, the calculation the
// page opens with, the save question and the calculate button's double-click guard.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/GaebExportDouble.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "ZevaQuantitiesUi/JnUiBPQRangePage.h"
#include "ZevaQuantitiesUi/JnUiBPQuantitiesPage.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "kvbase/Clock.h"
#include "kvbase/WinPath.h"
#include "qelbase/QelResMgr.h"
#include "testkit/CompoundFile.h"
#include "kvwin/user.h"

namespace {

// The tender plug-in's page: one of the framework's pages with an id of its own.
class AppliedMaterialsPage : public QzUiPropertyPage {
public:
    AppliedMaterialsPage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1008) { setId(39690); }
    unsigned getHelpId() override { return 0; }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
};

class TenderWithPages : public testkit::GaebExportDouble {
public:
    void* createAppliedMaterialsPage(unsigned short mode) override {
        return mode == 2 ? static_cast<QzUiPropertyPage*>(new AppliedMaterialsPage()) : nullptr;
    }
};

JnDbQntCalculationManagerImp& calculations() {
    return dynamic_cast<JnDbQntCalculationManagerImp&>(JnDbQntCalculationManager::instance());
}

class BuildingPartSheetTest : public qntuitest::QuantitiesHostTest {
protected:
    void TearDown() override {
        ZevaDbApp::setLoadedUiModules(mLoadedBefore);
        unsetenv("KORVEX_FIXED_TIME");
        QuantitiesHostTest::TearDown();
    }
    // A stored calculation with the standard range and the given output.
    void storeCalculation(const wchar_t* name, const wchar_t* output, const wchar_t* description = L"") {
        JnDbQntBpCalculationData record;
        record.setName(name);
        record.setDescription(description);
        record.setRangeId(ZevaDictBuildPartsRange::getStandardStyle(db));
        record.setOutput(output);
        ASSERT_EQ(calculations().saveBpCalculation(record), Korv::eOk);
    }
    JnDbQntBpCalculationData stored(const wchar_t* name) {
        JnDbQntBpCalculationData record;
        record.setName(name);
        (void)calculations().getBpCalculationData(record);
        return record;
    }
    // Runs a sheet; `handler` works on it while it is shown.
    INT_PTR runSheet(JnUiQntPropSheet& sheet, std::function<void(kvui::DialogDriver&)> handler) {
        sheet.enableMruAndPreview(false);
        ui().expectDialog({L"ZevaQuantitiesUi", 1015}, std::move(handler));
        return sheet.DoModal();
    }
    QzArray<CString> mLoadedBefore = ZevaDbApp::loadedUiModules();
};

TEST_F(BuildingPartSheetTest, FivePagesOrSixWithTheTenderExport) {
    {
        JnUiQntPropSheet sheet(nullptr, 0, 0);
        EXPECT_EQ(sheet.GetPageCount(), 5);
        EXPECT_TRUE(QzDbCacheManager::instance().isActive()) << "the body caches are on while the sheet exists";
    }
    EXPECT_FALSE(QzDbCacheManager::instance().isActive());
    TenderWithPages tender;
    testkit::AttachedService<ZevaIfGaebExport> attached(L"ZevaDbVarsGaebExport", &tender);
    QzArray<CString> loaded = mLoadedBefore;
    loaded.Add(L"ZevaGaebExportUi");
    ZevaDbApp::setLoadedUiModules(loaded);
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    EXPECT_EQ(sheet.GetPageCount(), 6);
}

TEST_F(BuildingPartSheetTest, APageOpensOnTheStoredCalculationAndGivesItTheDefaultOutput) {
    storeCalculation(L"Standard", L"");
    storeCalculation(L"Rohbau", L"");
    {
        QzRegistry_ reg(L"BP_QUANTITIES", KvDb::kForWrite, L"BP_QUANTITIES", false);
        ASSERT_TRUE(reg.setString(L"Bp_Calculation", L"Abgerissen"));
    }
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    CString chosen;
    EXPECT_EQ(runSheet(sheet,
                       [&](kvui::DialogDriver& d) {
                           chosen = sheet.mainPage()->catalogGroup()->getSelectedName();
                           d.ok();
                       }),
              IDOK);
    EXPECT_EQ(chosen, CString(L"Standard")) << "a calculation that no longer exists gives the standard one";
    EXPECT_EQ(stored(L"Standard").output(), CString(L"Trelvo_Massen_Bauteile.xlt"));
    EXPECT_EQ(stored(L"Rohbau").output(), CString()) << "only the calculation the page opened on";
    QzRegistry_ reg(L"BP_QUANTITIES", KvDb::kForRead, L"BP_QUANTITIES", false);
    CString last, placement;
    EXPECT_TRUE(reg.getString(L"Bp_Calculation", last));
    EXPECT_EQ(last, CString(L"Standard")) << "OK stores the chosen calculation";
    QzRegistry_ dialogs(L"BP_Quantitities\\Dialog", KvDb::kForRead, CString(), false);
    EXPECT_TRUE(dialogs.getString(L"QntPropSheet Position", placement));
    EXPECT_FALSE(placement.IsEmpty());
}

TEST_F(BuildingPartSheetTest, TheSaveQuestionStoresReloadsOrStays) {
    storeCalculation(L"Standard", L"Alt.xlt", L"vorher");
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    runSheet(sheet, [&](kvui::DialogDriver& d) {
        JnUiBPQMainPage* page = sheet.mainPage();
        ASSERT_NE(page, nullptr);
        QzUiStringStatic* description = page->catalogGroup()->description();
        description->setVal(L"nachher");
        page->setModified(true);
        ui().expectMessageBox(IDCANCEL);
        EXPECT_EQ(page->askSaveChanges(), 2);
        EXPECT_TRUE(page->isModified());
        EXPECT_EQ(description->getVal(), CString(L"nachher")) << "Cancel keeps the edits";

        ui().expectMessageBox(IDNO);
        EXPECT_EQ(page->askSaveChanges(), 7);
        EXPECT_FALSE(page->isModified());
        EXPECT_EQ(description->getVal(), CString(L"vorher")) << "No loads the stored calculation again";

        description->setVal(L"neu");
        page->setModified(true);
        ui().expectMessageBox(IDYES);
        EXPECT_EQ(page->askSaveChanges(), 6);
        EXPECT_FALSE(page->isModified());
        d.cancel();
    });
    EXPECT_EQ(stored(L"Standard").description(), CString(L"neu"));
}

// A calculation the drawing does not take (its record held open by another writer: a second
// write open answers 72): the default output the opening page gives it, and Yes to the save
// question, each name the calculation and the status in a box and on the command line and count
// as refused; the question then keeps the edits as Cancel does (2), and the stored calculation
// keeps its description and its empty output.
TEST_F(BuildingPartSheetTest, ACalculationTheDrawingDoesNotTakeIsNamedCountedAndKeepsTheEdits) {
    storeCalculation(L"Standard", L"", L"vorher");
    ZevaDbQntBpCalculation* holder = nullptr;
    ASSERT_EQ(ZevaDbQntBpCalculation::open(holder, ZevaDictQntBpCalculation(db).getAt(L"Standard"), KvDb::kForWrite),
              Korv::eOk);
    CString said;
    said.Format(zeva::quantities::text(4043).GetString(), L"Standard",
                (L"Status 72: " + std::wstring(QelResMgr::statusText(Korv::eAlreadyWriteOpen))).c_str());
    std::vector<std::wstring> boxes;
    const auto collect = [&boxes](const kvui::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    };
    const size_t shown = transcript().size();
    const int refusedBefore = kv::refusedCommandCount();
    ui().expectMessageBox(collect); // the default output at the page's start
    int answer = 0;
    bool modified = false;
    CString kept;
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    runSheet(sheet, [&](kvui::DialogDriver& d) {
        JnUiBPQMainPage* page = sheet.mainPage();
        ASSERT_NE(page, nullptr);
        page->catalogGroup()->description()->setVal(L"nachher");
        page->setModified(true);
        ui().expectMessageBox(IDYES);
        ui().expectMessageBox(collect);
        answer = page->askSaveChanges();
        modified = page->isModified();
        kept = page->catalogGroup()->description()->getVal();
        d.cancel();
    });
    holder->close();
    EXPECT_EQ(boxes, (std::vector<std::wstring>{said.GetString(), said.GetString()}));
    EXPECT_NE(transcript().find(said.GetString(), shown), std::wstring::npos) << kv::toUtf8(transcript().substr(shown));
    EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 2);
    EXPECT_EQ(answer, 2) << "as Cancel";
    EXPECT_TRUE(modified);
    EXPECT_EQ(kept, CString(L"nachher"));
    EXPECT_EQ(stored(L"Standard").description(), CString(L"vorher"));
    EXPECT_EQ(stored(L"Standard").output(), CString());
}

TEST_F(BuildingPartSheetTest, ACalculateClickRightAfterEnablingIsDropped) {
    setenv("KORVEX_FIXED_TIME", "2024-05-01T10:00:00", 1);
    JnUiBPQMainPage page;
    EXPECT_TRUE(page.enableCalculate(true));
    kv::Clock::advance(100);
    EXPECT_FALSE(page.enableCalculate(false)) << "0.1 s after enabling";
    kv::Clock::advance(150);
    EXPECT_TRUE(page.enableCalculate(false));
}

} // namespace

namespace {

TEST_F(BuildingPartSheetTest, TheQuantitiesPageOpensOnWallsWithTheShowButtonOff) {
    storeCalculation(L"Standard", L"");
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    runSheet(sheet, [&](kvui::DialogDriver& d) {
        // Main, the selection page of the mode, range, quantities.
        ASSERT_TRUE(d.page(3));
        JnUiBPQuantitiesPage* page = sheet.quantitiesPage();
        ASSERT_NE(page, nullptr);
        auto* types = dynamic_cast<QzUiStringComboBox*>(page->getProperty(1037));
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->GetCount(), 17) << "no refurbishment module";
        EXPECT_EQ(types->getVal(), CString(qntuitest::moduleText(L"ZevaQuantitiesUi", 5007).c_str()));
        HWND button = ::GetDlgItem(page->GetSafeHwnd(), 1044);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(::IsWindowEnabled(button));
        d.cancel();
    });
}

} // namespace

namespace {

TEST_F(BuildingPartSheetTest, CheckingThePropertySetColumnAsksForSetsAndCancelLeavesItOff) {
    storeCalculation(L"Standard", L"");
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    runSheet(sheet, [&](kvui::DialogDriver& d) {
        ASSERT_TRUE(d.page(2));
        JnUiBPQRangePage* page = sheet.rangePage();
        ASSERT_NE(page, nullptr);
        auto* columns = dynamic_cast<JnUiCheckListBoxEx*>(page->getProperty(1030));
        ASSERT_NE(columns, nullptr);
        ASSERT_EQ(columns->getVal().GetSize(), 15) << "the walls' columns";
        QzArray<bool> checked(columns->getVal());
        checked[14] = true;
        columns->setVal(checked);
        ui().expectDialog({L"ZevaQuantitiesUi", 1405}, [](kvui::DialogDriver& sets) { sets.cancel(); });
        page->childWasChanged(columns, 2);
        EXPECT_FALSE(columns->getVal()[14]) << "no property sets chosen: the column stays off";
        EXPECT_FALSE(page->columnChecks(0)[14]);
        d.cancel();
    });
}

} // namespace

namespace {

// The output's description: the Comments of a compound-file template's summary
// information; a template of the newer zip format has none and reads as text 4005.
TEST_F(BuildingPartSheetTest, TheOutputDescriptionReadsTheTemplatesComments) {
    const CString folder(L"\\QntTemplates-descriptions\\");
    const std::string native =
        kv::WinPath::toNative((zeva::quantities::applicationParentFolder() + folder).GetString());
    std::filesystem::create_directories(native);
    ASSERT_TRUE(
        testkit::writeCompoundFile(native + "/Massen.xlt", "\005SummaryInformation",
                                   testkit::summaryInformation({{2, testkit::textProperty("Titel")},
                                                                {6, testkit::textProperty("Massen je Bauteil")}})));
    std::ofstream(native + "/Massen.xltx", std::ios::binary) << std::string("PK\x03\x04", 4) << std::string(60, '\0');
    {
        QzRegistry_ reg(L"BP_QUANTITIES", KvDb::kForWrite, L"BP_QUANTITIES", false);
        ASSERT_TRUE(reg.setString(L"Bp_Qnt", folder));
    }
    struct Case {
        const wchar_t* output;
        std::wstring description;
    } cases[] = {
        {L"Massen.xlt", L"Massen je Bauteil"},
        {L"Massen.xltx", qntuitest::moduleText(L"ZevaQuantitiesUi", 4005)},
        {L"Fehlt.xlt", qntuitest::moduleText(L"ZevaQuantitiesUi", 4005)},
    };
    for (const Case& c : cases) {
        storeCalculation(L"Standard", c.output);
        JnUiQntPropSheet sheet(nullptr, 0, 0);
        runSheet(sheet, [&](kvui::DialogDriver& d) {
            JnUiBPQMainPage* page = sheet.mainPage();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(std::wstring(page->outputDescription().GetString()), c.description) << c.output;
            d.cancel();
        });
    }
    std::filesystem::remove_all(native);
}

} // namespace
