// The outside-catalogues command around the tender sheet, the sheet's pages and settings,
// and the main page's catalogue file.
#include <fstream>

#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/JnUiCmdGaebExport.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebHBOImportDialog.h"
#include "ZevaGaebExportUi/JnUiGaebPages.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"
#include "mfcx/CWnd.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportUi/JnUiGaebMatStyleGrid.h"

namespace {

class TenderSheetTest : public gaebuitest::TenderHostTest {
protected:
    void TearDown() override {
        (void)JnDbExtMaterialStyleManager::instance().closeExternalMaterialsCatalog(false);
        TenderHostTest::TearDown();
    }
    static void writeGeneral(const wchar_t* name, const wchar_t* value) {
        QzRegistry_ general(L"General", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(general.setString(name, value));
    }
    static CString storedStyle() {
        CString value;
        const QzRegistry_ gaeb(L"Gaeb_Export", KvDb::kForRead, CString(), false);
        (void)gaeb.getString(L"MaterialSelStyle", value, L"<none>");
        return value;
    }
    // A drawing file that opens as a catalogue, at C:\<name>.
    std::wstring catalogueFile(const wchar_t* name) {
        KvDbDatabase catalogue(true, true);
        const std::wstring path = std::wstring(L"C:\\") + name;
        EXPECT_EQ(catalogue.saveAs(path.c_str()), Korv::eOk);
        return path;
    }
    std::wstring* expectBox() {
        auto text = std::make_shared<std::wstring>();
        mBoxes.push_back(text);
        ui().expectMessageBox([text](const kvui::MessageBoxRequest& r) {
            *text = r.text;
            return IDOK;
        });
        return text.get();
    }
    static JnUiGaebPropSheet* tenderSheet(kvui::DialogDriver& d) {
        return dynamic_cast<JnUiGaebPropSheet*>(CWnd::FromHandlePermanent(d.window()));
    }
    std::vector<std::shared_ptr<std::wstring>> mBoxes;
};

TEST_F(TenderSheetTest, EmptyCatalogueFileWarnsShowsTheSheetAndCancelStoresNothing) {
    writeGeneral(L"GAEBExtCatalogPath", L"");
    const std::wstring* warning = expectBox();
    int pages = 0;
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&pages](kvui::DialogDriver& d) {
        JnUiGaebPropSheet* sheet = tenderSheet(d);
        ASSERT_NE(sheet, nullptr);
        pages = sheet->GetPageCount();
        EXPECT_EQ(JnUiGaebDialogManager::instance()->getMode(), 0);
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
    EXPECT_EQ(*warning, gaebuitest::moduleText(L"ZevaGaebExportUi", 4043));
    EXPECT_EQ(pages, 5);
    EXPECT_EQ(storedStyle(), CString(L"<none>")) << "cancelled: the settings are not stored";
    EXPECT_EQ(JnUiGaebDialogManager::instance()->getMode(), -1);
    EXPECT_EQ(JnDbExtMaterialStyleManager::instance().getExternalMaterialsCatalog(), nullptr);
}

TEST_F(TenderSheetTest, MissingCatalogueFileIsNamedThenWarned) {
    writeGeneral(L"GAEBExtCatalogPath", L"C:\\Kataloge\\fehlt.dwg");
    const std::wstring* missing = expectBox();
    const std::wstring* warning = expectBox();
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [](kvui::DialogDriver& d) { d.cancel(); });
    JnUiCmdGaebExport::externalCatalogs();
    EXPECT_EQ(*missing, gaebuitest::moduleText(L"ZevaGaebExportUi", 10013) + L"\nC:\\Kataloge\\fehlt.dwg");
    EXPECT_EQ(*warning, gaebuitest::moduleText(L"ZevaGaebExportUi", 4043));
}

TEST_F(TenderSheetTest, AnOpeningCatalogueShowsNoMessageAndOkStoresTheSettings) {
    const std::wstring path = catalogueFile(L"Katalog.dwg");
    writeGeneral(L"GAEBExtCatalogPath", path.c_str());
    bool open = false;
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&open](kvui::DialogDriver& d) {
        open = JnDbExtMaterialStyleManager::instance().getExternalMaterialsCatalog() != nullptr;
        EXPECT_EQ(d.text(1000), L"C:\\Katalog.dwg");
        d.ok();
    });
    JnUiCmdGaebExport::externalCatalogs();
    EXPECT_TRUE(open);
    EXPECT_EQ(storedStyle(), CString(L"Standard")) << "the sheet's settings were stored";
    EXPECT_EQ(JnDbExtMaterialStyleManager::instance().getExternalMaterialsCatalog(), nullptr)
        << "the command closes the catalogue after the sheet";
}

TEST_F(TenderSheetTest, ATypedFileThatDoesNotOpenKeepsThePreviousCatalogue) {
    const std::wstring good = catalogueFile(L"Katalog.dwg");
    { std::ofstream(driveC() + "/kaputt.dwg") << "kein Katalog"; }
    writeGeneral(L"GAEBExtCatalogPath", good.c_str());
    const std::wstring* refusedBroken = expectBox();
    const std::wstring* refusedMissing = expectBox();
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [](kvui::DialogDriver& d) {
        JnUiGaebPropSheet* sheet = tenderSheet(d);
        ASSERT_NE(sheet, nullptr);
        auto* main = dynamic_cast<JnUiGaebMainPage*>(sheet->getProperty(1013));
        auto* file = dynamic_cast<QzUiLeafProperty<CString>*>(sheet->getProperty(1000));
        ASSERT_NE(main, nullptr);
        ASSERT_NE(file, nullptr);
        file->setVal(L"C:\\kaputt.dwg");
        main->catalogFileChanged();
        EXPECT_EQ(file->getVal(), CString(L"C:\\Katalog.dwg"));
        EXPECT_EQ(main->acceptedCatalogPath(), CString(L"C:\\Katalog.dwg"));
        EXPECT_NE(JnDbExtMaterialStyleManager::instance().getExternalMaterialsCatalog(), nullptr)
            << "the previous catalogue is open again";
        file->setVal(L"C:\\nirgends.dwg");
        main->catalogFileChanged();
        EXPECT_EQ(file->getVal(), CString(L"C:\\Katalog.dwg"));
        file->setVal(L"C:\\Katalog.dwg");
        main->catalogFileChanged();  // the accepted file again: nothing happens
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
    EXPECT_EQ(*refusedBroken, gaebuitest::moduleText(L"ZevaGaebExportUi", 4043));
    EXPECT_EQ(*refusedMissing, gaebuitest::moduleText(L"ZevaGaebExportUi", 4043));
}

// The browse button: a chosen file that does not open is refused with 4043 and the
// previous catalogue is open again; one that opens becomes the accepted catalogue.
TEST_F(TenderSheetTest, BrowsingRefusesAFileThatDoesNotOpenAndAcceptsOneThatDoes) {
    const std::wstring good = catalogueFile(L"Katalog.dwg");
    const std::wstring other = catalogueFile(L"Anderer.dwg");
    { std::ofstream(driveC() + "/kaputt.dwg") << "kein Katalog"; }
    writeGeneral(L"GAEBExtCatalogPath", good.c_str());
    const std::wstring* refused = expectBox();
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [this, &other](kvui::DialogDriver& d) {
        JnUiGaebPropSheet* sheet = tenderSheet(d);
        ASSERT_NE(sheet, nullptr);
        auto* main = dynamic_cast<JnUiGaebMainPage*>(sheet->getProperty(1013));
        ASSERT_NE(main, nullptr);
        ui().expectFile(L"C:\\kaputt.dwg");
        d.click(JnUiGaebMainPage::kBrowse);
        EXPECT_EQ(d.text(JnUiGaebMainPage::kCatalogFile), L"C:\\Katalog.dwg");
        EXPECT_EQ(main->acceptedCatalogPath(), CString(L"C:\\Katalog.dwg"));
        EXPECT_NE(JnDbExtMaterialStyleManager::instance().getExternalMaterialsCatalog(), nullptr)
            << "the previous catalogue is open again";
        ui().expectFile(other);
        d.click(JnUiGaebMainPage::kBrowse);
        EXPECT_EQ(d.text(JnUiGaebMainPage::kCatalogFile), other);
        EXPECT_EQ(main->acceptedCatalogPath(), CString(other.c_str()));
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
    EXPECT_EQ(*refused, gaebuitest::moduleText(L"ZevaGaebExportUi", 4043));
}

// The outside-catalogues sheet (mode 0) opens again on the page it was left on with OK.
TEST_F(TenderSheetTest, TheFullSheetReopensOnItsLastActivePage) {
    const std::wstring good = catalogueFile(L"Katalog.dwg");
    writeGeneral(L"GAEBExtCatalogPath", good.c_str());
    int reopenedOn = -1;
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [](kvui::DialogDriver& d) {
        ASSERT_TRUE(d.page(2));
        d.ok();
    });
    JnUiCmdGaebExport::externalCatalogs();
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&reopenedOn](kvui::DialogDriver& d) {
        JnUiGaebPropSheet* sheet = tenderSheet(d);
        ASSERT_NE(sheet, nullptr);
        reopenedOn = sheet->GetActiveIndex();
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
    EXPECT_EQ(reopenedOn, 2);
}

TEST_F(TenderSheetTest, TheSelectionSheetHasOnePageAndCancelWritesNothing) {
    ui().expectDialog({L"ZevaGaebExportUi", 1027}, [](kvui::DialogDriver& d) {
        JnUiGaebPropSheet* sheet = tenderSheet(d);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetPageCount(), 1);
        JnUiGaebSheetSettings settings;
        settings.appliedObjectFilter = L"Wände";
        EXPECT_FALSE(sheet->initFromSettings(settings));
        JnUiGaebSheetSettings read;
        EXPECT_FALSE(sheet->storeSettings(read));
        EXPECT_EQ(read.appliedObjectFilter, CString(L"Wände")) << "the filter goes through all the same";
        EXPECT_EQ(JnUiGaebDialogManager::instance()->getMode(), 1);
        d.cancel();
    });
    EXPECT_FALSE(JnUiGaebDialogManager::instance()->runTenderSheetForSelection());
    EXPECT_EQ(storedStyle(), CString(L"<none>"));
    EXPECT_EQ(JnUiGaebDialogManager::instance()->getMode(), -1);
}

} // namespace

namespace {

TEST_F(TenderSheetTest, ImportChoiceByButtonAndNoneWhenClosed) {
    struct Case {
        int button;  // 0: the close box
        int choice;
        INT_PTR result;
    } cases[] = {{10017, 0, IDOK}, {10019, 1, IDOK}, {0, -1, IDCANCEL}};
    for (const Case& c : cases) {
        ui().expectDialog({L"ZevaGaebExportUi", 10018}, [&c](kvui::DialogDriver& d) {
            if (c.button != 0)
                d.click(c.button);
            else
                d.closeBox();
        });
        JnUiGaebHBOImportDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.result) << c.button;
        EXPECT_EQ(dialog.getChoice(), c.choice) << c.button;
    }
}

namespace {
JnDbExtMaterialStyleData styleWith(const wchar_t* name, double price) {
    JnDbExtMaterialStyleData data;
    data.setName(name);
    data.setCatalogType(0);
    JnDbExtCatalogDataGroup root, position;
    root.setType(JnDbExtCatalogDataGroup::kGroup);
    position.setType(JnDbExtCatalogDataGroup::kPosition);
    position.setName(L"Kalk");
    position.setCode(L"K");
    position.setState(2);
    position.setPrice(price);
    root.getChilds().Add(position);
    data.setMaterials(root);
    return data;
}
double firstPrice(const wchar_t* style) {
    JnDbExtMaterialStyleData data;
    if (JnDbExtMaterialStyleManager::instance().getStyleData(style, data) != Korv::eOk) return -1;
    return data.getMaterials().getChilds().GetSize() > 0 ? data.getMaterials().getChilds()[0].getPrice() : -2;
}
} // namespace

TEST_F(TenderSheetTest, TheMaterialStylePageStoresEditsUnderTheStyleLeftAndDeletingLoadsTheFirst) {
    writeGeneral(L"GAEBExtCatalogPath", catalogueFile(L"Stile.dwg").c_str());
    int questions = 0;
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [this, &questions](kvui::DialogDriver& d) {
        JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
        ASSERT_NE(styles.getExternalMaterialsCatalog(), nullptr);
        ASSERT_EQ(styles.applyStyleData(L"Aussen", styleWith(L"Aussen", 10.0)), Korv::eOk);
        ASSERT_EQ(styles.applyStyleData(L"Innen", styleWith(L"Innen", 20.0)), Korv::eOk);
        ASSERT_TRUE(d.page(1));
        JnUiGaebPropSheet* sheet = tenderSheet(d);
        auto* page = dynamic_cast<JnUiGaebMatStylePage*>(sheet->getProperty(1023));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->rescanStyles());
        page->loadStyle(L"Aussen", false);
        ASSERT_EQ(page->grid()->getVal().getChilds().GetSize(), 1);
        page->grid()->getVal().getChilds()[0].setPrice(11.0);
        page->setModified(true);

        // Another style chosen: Yes stores the edits under the style that was left.
        ui().expectMessageBox([&questions](const kvui::MessageBoxRequest&) {
            ++questions;
            return IDYES;
        });
        page->chooser()->combo()->setVal(L"Innen");  // as the user's choice in the combo
        page->childWasChanged(page->chooser(), QzUiCatalogGroup::kSelectionChanged);
        EXPECT_EQ(questions, 1);
        EXPECT_DOUBLE_EQ(firstPrice(L"Aussen"), 11.0);
        EXPECT_DOUBLE_EQ(firstPrice(L"Innen"), 20.0);
        EXPECT_DOUBLE_EQ(page->grid()->getVal().getChilds()[0].getPrice(), 20.0) << "the chosen style is shown";

        // Deleting a style with edits pending asks nothing and brings nothing back.
        page->grid()->getVal().getChilds()[0].setPrice(99.0);
        page->setModified(true);
        ASSERT_TRUE(page->removeStyle(L"Innen"));
        EXPECT_EQ(questions, 1);
        EXPECT_FALSE(page->isModified());
        EXPECT_DOUBLE_EQ(firstPrice(L"Aussen"), 11.0) << "the first style is not overwritten";
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
}

} // namespace
