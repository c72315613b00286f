// The outside-catalogues command around the tender sheet, the sheet's pages and settings,
// and the main page's catalogue file.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvbase/WriteFailure.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelResMgr.h"
#include "qelproject/QelPropertySets.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvwin/kernel.h"
#include "kvwin/registry.h"
#include "ZevaGaebExportUi/JnUiCmdGaebExport.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebHBOImportDialog.h"
#include "ZevaGaebExportUi/JnUiGaebPages.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"
#include "ZevaGaebExportUi/QzUiGaebExportReactor.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "mfcx/CWnd.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportUi/JnUiGaebMatStyleGrid.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPage.h"
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsTreeGrid.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/ModelSpace.h"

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

// A host started again in one process: its quit released the catalogue connectors while the
// tender libraries stayed loaded, and the plug-in is loaded anew. The sheet works on the
// catalogue the settings name (it had none: the styles of no catalogue type were shown).
TEST_F(TenderSheetTest, AfterAQuitTheModulesLoadedAgainHaveTheirCatalogueConnectors) {
    ZevaUiAppGaebExport* app = ZevaUiAppGaebExport::getApp();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->reactor(), nullptr);
    app->reactor()->beginQuit();
    ASSERT_TRUE(unloadModule(L"ZevaGaebExportUi"));
    ASSERT_TRUE(loadModule(L"ZevaGaebExportUi"));
    writeGeneral(L"GAEBExtCatalogPath", catalogueFile(L"Katalog.dwg").c_str());
    int current = -2;
    bool hbo = false;
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&](kvui::DialogDriver& d) {
        JnDbExtCatalogsManager& catalogs = JnDbExtCatalogsManager::instance();
        current = catalogs.currentExtCatalog();
        hbo = catalogs.setExtCatalog(2) == Korv::eOk && catalogs.getCurrentExtCatalog() != nullptr;
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
    EXPECT_EQ(current, 0) << "the catalogue of the settings";
    EXPECT_TRUE(hbo) << "the product-catalogue program's connector";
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
        main->catalogFileChanged(); // the accepted file again: nothing happens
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
        int button; // 0: the close box
        int choice;
        INT_PTR result;
    } cases[] = {{10017, 0, IDOK}, {10019, 1, IDOK}, {0, -1, IDCANCEL}};
    for (const Case& c : cases) {
        ui().expectDialog({L"ZevaGaebExportUi", 10018}, [&c](kvui::DialogDriver& d) {
            if (c.button != 0) d.click(c.button);
            else d.closeBox();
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
        page->chooser()->combo()->setVal(L"Innen"); // as the user's choice in the combo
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

// ---- the applied-materials page of the full sheet on a drawing

namespace {

// The selection tree lists objects by style and a material under the plies it names, so the
// walls and the slab of these drawings get a style, and their materials a ply.
class AppliedSheetTest : public TenderSheetTest {
protected:
    KvDbObjectId style(KvRxClass* kind, const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db, kind, name, id), Korv::eOk);
        return id;
    }
    template <class T>
    void styled(const KvDbObjectId& object, const KvDbObjectId& styleId) {
        T* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, object, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(open->setStyleId(styleId), Korv::eOk);
        open->close();
    }
    KvDbObjectId wall(double y) {
        if (mWallStyle.isNull()) {
            mWallStyle = style(QelDbWallStyle::desc(), L"Aussenwand");
            QelDbWallStyle* s = nullptr;
            EXPECT_EQ(kvdbOpenObject(s, mWallStyle, KvDb::kForWrite), Korv::eOk);
            if (s != nullptr) {
                EXPECT_EQ(s->setWallComponents({{L"Mauerwerk", 0.3, 0.15, 21, L""}}), Korv::eOk);
                s->close();
            }
        }
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, y, 0), KvGePoint3d(5, y, 0), 0.3, 2.5), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db, w);
        styled<QelDbWall>(id, mWallStyle);
        return id;
    }
    KvDbObjectId mWallStyle;
    KvDbObjectId slab() {
        KvArray<KvGePoint2d> corners;
        for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(5, 0), KvGePoint2d(5, 4), KvGePoint2d(0, 4)})
            corners.append(p);
        auto* ring = new QelGeRing(corners);
        ring->setOrientation(true);
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(ring), Korv::eOk);
        auto* s = new QelDbSlab;
        EXPECT_EQ(s->setOutline(outline), Korv::eOk);
        EXPECT_EQ(s->setThickness(0.2), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db, s);
        styled<QelDbSlab>(id, style(QelDbSlabStyle::desc(), L"Decke"));
        return id;
    }
    // "Putz" at 100 EUR on the object's component of 0-based index `ply` (-1: the whole
    // object, -2: no ply at all), as the selection assigns it.
    // `name` in place of "Putz" gives a position of its own definition.
    void attachPutz(const KvDbObjectId& object, int ply, const wchar_t* plyName, int componentId,
                    KvDbObjectId* attached = nullptr, const wchar_t* name = L"Putz") {
        JnDbExtCatalogDataGroup m;
        m.setType(JnDbExtCatalogDataGroup::kPosition);
        m.setCatalogType(JnDbExtCatalogData::kDBD);
        m.setState(JnDbExtCatalogData::kOwn);
        m.setName(name);
        m.setCode(L"012.345");
        m.setPrice(100.0);
        m.setCurrency(L"EUR");
        JnDbMatId key;
        key.setApplySrc(JnDbMatId::kObjectSelection);
        key.setObjectType(QzDbDefinesManager::instance().objectFromKvDbObject(object, true));
        key.setCode(L"012.345");
        m.setMatId(key);
        JnDbDataPlies plies;
        if (ply >= -1) plies.addPly(ply, plyName, componentId);
        m.setPlies(plies);
        KvDbObjectId set;
        ASSERT_EQ(JnDbPropertySetManager::instance().setPropertySetDefinitionOnObject(object, m, set), Korv::eOk);
        if (attached != nullptr) *attached = set;
    }
    // Runs the full sheet, shows the applied-materials page and hands it to `check`.
    void onAppliedPage(const std::function<void(kvui::DialogDriver&, JnUiGaebAppliedMaterialsPage&)>& check) {
        writeGeneral(L"GAEBExtCatalogPath", catalogueFile(L"Katalog.dwg").c_str());
        ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&check](kvui::DialogDriver& d) {
            JnUiGaebPropSheet* sheet = tenderSheet(d);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(d.page(4));
            auto* page = dynamic_cast<JnUiGaebAppliedMaterialsPage*>(sheet->GetActivePage());
            ASSERT_NE(page, nullptr);
            check(d, *page);
            d.cancel();
        });
        JnUiCmdGaebExport::externalCatalogs();
    }
    static JnUiGaebObjectMaterialsTreeGrid& partsGrid(JnUiGaebAppliedMaterialsPage& page) {
        return *dynamic_cast<JnUiGaebObjectMaterialsTreeGrid*>(
            page.getProperty(JnUiGaebAppliedMaterialsPage::kObjectsGrid));
    }
    static CString typeName(int kind) { return QzDbDefinesManager::instance().objectName(kind); }
};

TEST_F(AppliedSheetTest, TheDrawingsWallsFillTheGridAndEditsSurviveATypeSwitch) {
    const KvDbObjectId w1 = wall(0);
    (void)wall(5);
    const KvDbObjectId s = slab();
    attachPutz(w1, 0, L"Mauerwerk", 21);
    attachPutz(s, -1, L"", 0);
    onAppliedPage([](kvui::DialogDriver&, JnUiGaebAppliedMaterialsPage& page) {
        JnUiGaebObjectMaterialsTreeGrid& grid = partsGrid(page);
        ASSERT_EQ(page.editedSelection().objectTypeArray.GetSize(), 2) << "walls and slabs";
        EXPECT_GT(grid.rows(), 1) << "filled while the page was being activated";
        EXPECT_EQ(grid.getVal().getName(), page.editedSelection().objectTypeArray[0].getName());
        EXPECT_FALSE(page.hasChanges());
        // Override flags alone are no change.
        grid.getVal().setStatus(JnDbExtCatalogDataStatus::kOverridden, true, true);
        EXPECT_FALSE(page.hasChanges()) << "override flags (status 8) do not count";

        const CString first = grid.getVal().getName();
        const CString second = page.editedSelection().objectTypeArray[1].getName();
        grid.getVal().styleArray[0].setName(L"Bearbeitet"); // an edit of the first type
        page.switchObjectType(second);
        EXPECT_EQ(grid.getVal().getName(), second);
        page.switchObjectType(first);
        EXPECT_EQ(grid.getVal().getName(), first);
        ASSERT_GT(grid.getVal().styleArray.GetSize(), 0);
        EXPECT_EQ(grid.getVal().styleArray[0].getName(), CString(L"Bearbeitet")) << "the first type's edit is kept";
        EXPECT_TRUE(page.hasChanges());
    });
}

// A material on a layered object (the walls and the slab here) is listed under the
// components its plies name: one that names no ply is listed under none, one on ply 0
// under the whole object.
TEST_F(AppliedSheetTest, AMaterialOnALayeredObjectIsListedUnderThePliesItNames) {
    const KvDbObjectId layered = wall(0);
    const KvDbObjectId onPly = wall(5);
    const KvDbObjectId s = slab();
    attachPutz(layered, -2, L"", 0);
    attachPutz(onPly, 0, L"Mauerwerk", 21);
    attachPutz(s, -1, L"", 0);
    onAppliedPage([&](kvui::DialogDriver&, JnUiGaebAppliedMaterialsPage& page) {
        std::map<KvDbObjectId, std::vector<int>> listed; // object: the component indexes holding "Putz"
        for (const auto& type : page.editedSelection().objectTypeArray)
            for (const auto& style : type.styleArray)
                for (const auto& object : style.objectArray)
                    for (const auto& component : object.componentArray)
                        for (const auto& material : component.materialArray)
                            if (material.getName() == L"Putz") listed[object.getId()].push_back(component.getIndex());
        EXPECT_EQ(listed.count(layered), 0u) << "no component of the layered wall";
        EXPECT_EQ(listed[onPly], std::vector<int>{1}) << "the wall's first ply";
        EXPECT_EQ(listed[s], std::vector<int>{0}) << "the whole slab";
        EXPECT_EQ(listed.size(), 2u);
    });
}

// The sheet's pages list the positions of every set they can read; a set they cannot is
// named when the sheet closes, with the drawing, the set and its object (class and handle) and
// the status, then their count, and the command counts as refused. Two walls carry "Putz"; the
// second one's set is damaged in each row: its definition erased (80, the set named by its
// handle) or its work-position record cut before its items (3, the set named by its
// definition and handle). The second wall's position is "Kalkputz", of a definition of its own,
// so that the first wall's "Putz" stays whole and is listed in every row. Each row's walls are
// erased after it.
TEST_F(AppliedSheetTest, ASetThePagesCannotReadIsNamedWhenTheSheetCloses) {
    enum class Damage { kNone, kDefinitionGone, kRecordCut };
    const struct {
        const char* what;
        Damage damage;
        int status;
    } rows[] = {
        {"both sets whole", Damage::kNone, 0},
        {"its definition erased", Damage::kDefinitionGone, 80},
        {"its work-position record cut short", Damage::kRecordCut, 3},
    };
    db->setFilename(L"C:\\Plans\\House.dwg");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const KvDbObjectId whole = wall(0), damaged = wall(5);
        attachPutz(whole, 0, L"Mauerwerk", 21);
        KvDbObjectId set, definition;
        attachPutz(damaged, 0, L"Mauerwerk", 21, &set, L"Kalkputz");
        {
            QelDbPropertySet* open = nullptr;
            ASSERT_EQ(kvdbOpenObject(open, set, KvDb::kForRead), Korv::eOk);
            definition = open->propertySetDef();
            open->close();
        }
        std::wstring definitionName;
        ASSERT_EQ(QelDict::recordName(definition, definitionName), Korv::eOk);
        if (r.damage == Damage::kDefinitionGone) {
            KvDbObject* def = nullptr;
            ASSERT_EQ(kvdbOpenObject(def, definition, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(def->erase(), Korv::eOk);
            def->close();
        } else if (r.damage == Damage::kRecordCut) {
            QzVoDRecordManager& records = QzVoDRecordManager::instance();
            resbuf* tail = nullptr;
            ASSERT_EQ(records.appendInt16(tail, 6), Korv::eOk);
            resbuf* head = tail;
            ASSERT_EQ(records.appendInt8(tail, 0), Korv::eOk);
            const Korv::ErrorStatus es = records.setXRecordAt(set, 0, head, L"QZ_WORK_POSITION");
            kvutRelRb(head);
            ASSERT_EQ(es, Korv::eOk);
        }
        std::map<KvDbObjectId, int> listed; // object: how often "Putz" is listed under it
        writeGeneral(L"GAEBExtCatalogPath", catalogueFile(L"Katalog.dwg").c_str());
        ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&](kvui::DialogDriver& d) {
            JnUiGaebPropSheet* sheet = tenderSheet(d);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(d.page(4));
            auto* page = dynamic_cast<JnUiGaebAppliedMaterialsPage*>(sheet->GetActivePage());
            ASSERT_NE(page, nullptr);
            for (const auto& type : page->editedSelection().objectTypeArray)
                for (const auto& style : type.styleArray)
                    for (const auto& object : style.objectArray)
                        for (const auto& component : object.componentArray)
                            for (const auto& material : component.materialArray)
                                if (material.getName() == L"Putz" || material.getName() == L"Kalkputz")
                                    ++listed[object.getId()];
            d.cancel();
        });
        const size_t mark = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        std::wstring said;
        ASSERT_TRUE(runScriptText("ZEVA_GAEB_EXTERNAL_CATALOGS\n", &said)) << kv::toUtf8(said);
        const std::wstring printed = transcript().substr(mark);
        for (const KvDbObjectId& id : {whole, damaged}) {
            KvDbObject* object = nullptr;
            ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(object->erase(), Korv::eOk);
            object->close();
        }
        EXPECT_EQ(listed[whole], 1);
        EXPECT_EQ(listed[damaged], r.damage == Damage::kNone ? 1 : 0);
        const std::wstring format = gaebuitest::moduleText(L"ZevaGaebExportUi", 4071);
        if (r.damage == Damage::kNone) {
            EXPECT_EQ(printed.find(format.substr(0, format.find(L'%'))), std::wstring::npos) << kv::toUtf8(printed);
            EXPECT_EQ(kv::refusedCommandCount(), refusedBefore);
            continue;
        }
        const auto hex = [](const KvDbObjectId& id) {
            wchar_t text[32];
            swprintf(text, 32, L"%llX", static_cast<unsigned long long>(id.handle().value()));
            return std::wstring(text);
        };
        const std::wstring handle = hex(set);
        const std::wstring setName =
            r.damage == Damage::kRecordCut ? L"\"" + definitionName + L"\" (" + handle + L")" : handle;
        CString line;
        line.Format(format.c_str(), L"C:\\Plans\\House.dwg", setName.c_str(), (L"QelDbWall " + hex(damaged)).c_str(),
                    r.status, QelResMgr::statusText(static_cast<Korv::ErrorStatus>(r.status)));
        EXPECT_NE(printed.find(L"\n" + std::wstring(line.GetString()) + L"\n"), std::wstring::npos)
            << kv::toUtf8(printed);
        EXPECT_EQ(printed.find(format.substr(0, format.find(L'%'))), printed.rfind(format.substr(0, format.find(L'%'))))
            << "one line for the one set";
        CString count;
        count.Format(gaebuitest::moduleText(L"ZevaGaebExportUi", 4070).c_str(), 1);
        EXPECT_NE(printed.find(count.GetString()), std::wstring::npos) << kv::toUtf8(printed);
        EXPECT_EQ(kv::refusedCommandCount(), refusedBefore + 1);
    }
}

} // namespace

namespace {

// The outside catalogue of the session (DBD) is not installed in this host: adding from it
// warns and leaves the style as it was.
TEST_F(TenderSheetTest, AddingFromACatalogueThatIsNotInstalledWarnsAndChangesNothing) {
    writeGeneral(L"GAEBExtCatalogPath", catalogueFile(L"Stile.dwg").c_str());
    bool ran = false;
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [this, &ran](kvui::DialogDriver& d) {
        ASSERT_EQ(JnDbExtMaterialStyleManager::instance().applyStyleData(L"Aussen", styleWith(L"Aussen", 10.0)),
                  Korv::eOk);
        ASSERT_TRUE(d.page(1));
        auto* page = dynamic_cast<JnUiGaebMatStylePage*>(tenderSheet(d)->getProperty(1023));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->rescanStyles());
        ASSERT_TRUE(page->loadStyle(L"Aussen", false));
        const JnDbExtCatalogDataGroup before = page->grid()->getVal();
        const std::wstring* warning = expectBox();
        d.click(1004);
        EXPECT_EQ(*warning, gaebuitest::moduleText(L"ZevaGaebExportUi", 4055));
        EXPECT_TRUE(page->grid()->getVal() == before);
        EXPECT_FALSE(page->isModified());
        ran = true;
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
    EXPECT_TRUE(ran);
}


// With DBD installed (the in-process double of the proxy server answering from a folder),
// an edit the user cancels in the catalogue (515) adds nothing and, outside HBO, says nothing.
TEST_F(TenderSheetTest, ACancelledEditInTheDbdCatalogueAddsNothingAndSaysNothing) {
    const std::string fake = driveC() + "/dbd";
    ::mkdir(fake.c_str(), 0755);
    ::setenv("KORVEX_FAKE_DBD", fake.c_str(), 1);
    std::ofstream(fake + "/ProductList.xml") << "<ProductList><Product><GUID>{session}</GUID></Product></ProductList>";
    std::ofstream(fake + "/Edit.xml") << "<Edit UserAbort=\"Yes\"/>";
    const char* product = std::getenv("KORVEX_PRODUCT_DIR");
    const std::wstring server =
        kv::WinPath::toWindows(std::string(product ? product : "") + "/Bin/GaebProxyServerDouble.dll");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{BCCE5BEC-1FA7-443D-96AF-B137114D2635}\\InprocServer32", 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                             static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
    wchar_t folder[260] = {};
    ::GetWindowsDirectoryW(folder, 260);
    const std::string windows = kv::WinPath::toNative(std::wstring(folder));
    for (size_t p = 1; (p = windows.find('/', p)) != std::string::npos; ++p)
        ::mkdir(windows.substr(0, p).c_str(), 0755);
    ::mkdir(windows.c_str(), 0755);
    std::ofstream(windows + "/dbdui.redirect.dll") << "library";

    writeGeneral(L"GAEBExtCatalogPath", catalogueFile(L"Stile.dwg").c_str());
    int boxes = 0;
    ui().expectMessageBox([&boxes](const kvui::MessageBoxRequest&) {
        ++boxes;
        return IDOK;
    });
    bool ran = false;
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&](kvui::DialogDriver& d) {
        ASSERT_EQ(JnDbExtMaterialStyleManager::instance().applyStyleData(L"Aussen", styleWith(L"Aussen", 10.0)),
                  Korv::eOk);
        ASSERT_TRUE(d.page(1));
        auto* page = dynamic_cast<JnUiGaebMatStylePage*>(tenderSheet(d)->getProperty(1023));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->rescanStyles());
        ASSERT_TRUE(page->loadStyle(L"Aussen", false));
        const JnDbExtCatalogDataGroup before = page->grid()->getVal();
        d.click(1004);
        EXPECT_TRUE(page->grid()->getVal() == before);
        EXPECT_FALSE(page->isModified());
        ran = true;
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
    ui().clearHandlers();
    ::unsetenv("KORVEX_FAKE_DBD");
    EXPECT_TRUE(ran);
    EXPECT_EQ(boxes, 0);
    std::ifstream requests(fake + "/requests.log");
    const std::string log((std::istreambuf_iterator<char>(requests)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("<Edit/>"), std::string::npos) << "the catalogue was asked: " << log;
}

} // namespace

// ---- adding from the product-catalogue program (HBO) on the material-style page

namespace {

// The program is the stand-in `hbo_fake.py`, started by the connector on the port the host
// maps 50001 to; its settings file says what a transfer answers.
class HboAddTest : public TenderSheetTest {
protected:
    void SetUp() override {
        TenderSheetTest::SetUp();
        mPort = freePort();
        ::setenv("KORVEX_LOOPBACK_PORTMAP", ("50001=" + std::to_string(mPort)).c_str(), 1);
        mSettings = driveC() + "/hbo.json";
        ::setenv("KORVEX_FAKE_HBO", mSettings.c_str(), 1);
        const char* product = std::getenv("KORVEX_PRODUCT_DIR");
        mProgram = kv::WinPath::toWindows(std::string(product ? product : "") + "/Bin/fakes/hbo_fake.py");
    }
    void TearDown() override {
        // A program the connector started is ended with the connector's session.
        JnDbExtCatalogsManager& catalogs = JnDbExtCatalogsManager::instance();
        if (catalogs.setExtCatalog(2) == Korv::eOk && catalogs.getCurrentExtCatalog() != nullptr)
            (void)catalogs.getCurrentExtCatalog()->endSession();
        (void)waitFor([this] { return !listening(); });
        ::unsetenv("KORVEX_LOOPBACK_PORTMAP");
        ::unsetenv("KORVEX_FAKE_HBO");
        TenderSheetTest::TearDown();
    }
    static int freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        (void)::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
        ::close(fd);
        return ntohs(a.sin_port);
    }
    bool listening() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(mPort));
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return up;
    }
    static bool waitFor(const std::function<bool()>& condition) {
        for (int waited = 0; waited < 10000 && !condition(); waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return condition();
    }
    // The installation file naming `program` and what a transfer answers.
    void install(const std::wstring& program, const char* reply) {
        std::ofstream(mSettings) << "{\"reply\": \"" << reply << "\"}";
        wchar_t folder[260] = {};
        ::GetWindowsDirectoryW(folder, 260);
        const std::string native = kv::WinPath::toNative(std::wstring(folder));
        for (size_t p = 1; (p = native.find('/', p)) != std::string::npos; ++p)
            ::mkdir(native.substr(0, p).c_str(), 0755);
        ::mkdir(native.c_str(), 0755);
        std::ofstream(native + "/bdbtrans.ini") << "[ProgrammPfad]\r\nBDBProgPfad=" << kv::toUtf8(program) << "\r\n";
    }
    // Clicks "add from the catalogue" on the style "Aussen" with HBO as the outside
    // catalogue; the import dialog is answered with `choice` (0: its close box), waiting
    // for the program first when `waitForProgram`. Hands the page to `check` afterwards.
    void addFromHbo(int choice, bool waitForProgram, const std::function<void(JnUiGaebMatStylePage&, bool)>& check) {
        writeGeneral(L"GAEBExtCatalogPath", catalogueFile(L"Stile.dwg").c_str());
        bool ran = false;
        ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&](kvui::DialogDriver& d) {
            ASSERT_EQ(JnDbExtCatalogsManager::instance().setExtCatalog(2), Korv::eOk);
            JnDbExtMaterialStyleData style = styleWith(L"Aussen", 10.0);
            style.setCatalogType(2); // the styles of each outside catalogue are kept apart
            ASSERT_EQ(JnDbExtMaterialStyleManager::instance().applyStyleData(L"Aussen", style), Korv::eOk);
            ASSERT_TRUE(d.page(1));
            auto* page = dynamic_cast<JnUiGaebMatStylePage*>(tenderSheet(d)->getProperty(1023));
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(page->rescanStyles());
            ASSERT_TRUE(page->loadStyle(L"Aussen", false));
            const JnDbExtCatalogDataGroup before = page->grid()->getVal();
            ASSERT_EQ(before.getChilds().GetSize(), 1);
            ui().expectDialog({L"ZevaGaebExportUi", 10018}, [&](kvui::DialogDriver& import) {
                if (waitForProgram) {
                    EXPECT_TRUE(waitFor([this] { return listening(); })) << "the program comes up";
                }
                if (choice != 0) import.click(choice);
                else import.closeBox();
            });
            d.click(1004);
            check(*page, !(page->grid()->getVal() == before));
            ran = true;
            d.cancel();
        });
        JnUiCmdGaebExport::externalCatalogs();
        EXPECT_TRUE(ran);
    }
    std::wstring mProgram;

    // `program` false: the installation names a program that is not there.
    void expectOneWarning(bool program, const char* reply, unsigned message, bool captioned) {
        install(program ? mProgram : std::wstring(L"C:\\BauOffice\\fehlt.exe"), reply);
        kvui::MessageBoxRequest shown;
        int boxes = 0;
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            shown = r;
            ++boxes;
            return IDOK;
        });
        addFromHbo(10017, program, [](JnUiGaebMatStylePage& page, bool changed) {
            EXPECT_FALSE(changed);
            EXPECT_FALSE(page.isModified());
        });
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(shown.text, gaebuitest::moduleText(L"ZevaGaebExportUi", message));
        if (captioned) {
            EXPECT_EQ(shown.caption, gaebuitest::moduleText(L"ZevaBaseUi", 10611));
        } else {
            EXPECT_NE(shown.caption, gaebuitest::moduleText(L"ZevaBaseUi", 10611)) << "the system's caption";
        }
    }

private:
    int mPort = 0;
    std::string mSettings;
};

TEST_F(HboAddTest, TransferredPositionsAreAddedAndAClosedImportDialogAddsNothing) {
    install(mProgram, "gaeb");
    addFromHbo(0, true, [](JnUiGaebMatStylePage& page, bool changed) {
        EXPECT_FALSE(changed) << "no choice: nothing added, no message";
        EXPECT_FALSE(page.isModified());
    });
    addFromHbo(10017, true, [](JnUiGaebMatStylePage& page, bool changed) {
        EXPECT_TRUE(changed);
        EXPECT_TRUE(page.isModified());
        EXPECT_GT(page.grid()->getVal().getChilds().GetSize(), 1) << "the program's groups beside the style's position";
    });
}

// One warning and nothing added: the transfer cancelled in the program (515, with the
// sheet's caption), or a program that cannot be reached (2, with the system's caption).
// Each case in a process of its own: the connector reads its installation once.
TEST_F(HboAddTest, ATransferCancelledInTheProgramIsNamed) { expectOneWarning(true, "cancel", 4062, true); }

TEST_F(HboAddTest, AProgramThatCannotBeReachedIsNamed) { expectOneWarning(false, "gaeb", 4050, false); }

} // namespace
