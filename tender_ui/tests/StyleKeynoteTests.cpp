// Keynotes on the tender sheet's style pages (material styles, object-selection styles):
// the chooser's keynote button asks the framework's keynote service, the page is marked
// modified and saving attaches the keynote to the style; a keynote file the service
// cannot read leaves the framework's message and the style as it was. And the apply
// and applied-materials pages show picture buttons.
#include <functional>
#include <string>

#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/JnUiRcpManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiDialogKeynotes.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "ZevaGaebExportUi/JnUiCmdGaebExport.h"
#include "ZevaGaebExportUi/JnUiGaebMatStylePage.h"
#include "ZevaGaebExportUi/JnUiGaebObjSelStylePage.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbObject.h"
#include "mfcx/CWnd.h"
#include "qelbase/QelDbGeo.h"

namespace {

// The keynote service: "05.200 Beton" from its file, or nothing when the file cannot be read.
class Keynotes : public JnUiRcpManager {
public:
    int getKeynoteText(const CString& keynote, long&, CString& text) override {
        if (!readable || keynote != L"05.200") return 1;
        text = L"Beton";
        return 0;
    }
    bool selectKeynote(const CString&, CString& chosen, CString& text) override {
        ++picks;
        if (!readable) return false;
        chosen = L"05.200";
        text = L"Beton";
        return true;
    }
    bool readable = true;
    int picks = 0;
};

std::wstring windowText(HWND window) {
    wchar_t buffer[256] = {};
    ::GetWindowTextW(window, buffer, 256);
    return buffer;
}

// One style page of the sheet: where it is, its keynote button and its style records.
struct StylePageCase {
    const char* name;
    int pageIndex;
    unsigned pageId;
    int keynoteButton;
    const KvRxClass* styleClass;
    bool inCatalogue; // the styles live in the outside catalogue, not in the drawing
};

class StyleKeynoteTest : public gaebuitest::TenderHostTest {
protected:
    void SetUp() override {
        TenderHostTest::SetUp();
        ZevaUiApp::setRcpManager(&service);
        {
            KvDbDatabase catalogue(true, true);
            ASSERT_EQ(catalogue.saveAs(L"C:\\Stile.dwg"), Korv::eOk);
        }
        QzRegistry_ general(L"General", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(general.setString(L"GAEBExtCatalogPath", L"C:\\Stile.dwg"));
    }
    void TearDown() override {
        ZevaUiApp::setRcpManager(nullptr);
        (void)JnDbExtMaterialStyleManager::instance().closeExternalMaterialsCatalog(false);
        TenderHostTest::TearDown();
    }
    // Made for each test: the style classes are registered anew with each load of the tender
    // modules, so a class kept from an earlier test of the program is a freed one.
    static std::vector<StylePageCase> pages() {
        return {
            {"material styles", 1, 1023, JnUiGaebMatStylePage::kKeynote, ZevaDictExtMaterialStyle::desc(), true},
            {"object-selection styles", 2, 1024, JnUiGaebObjSelStylePage::kKeynote, ZevaDictExtMatSelection::desc(),
             false},
        };
    }
    // The style "Aussen" (with `keynote`, when given) on the case's page, shown; `act`
    // works the open page.
    void onStyle(const StylePageCase& c, const std::function<void(kvui::DialogDriver&, QzUiPropertyPage&)>& act,
                 const wchar_t* keynote = nullptr) {
        bool ran = false;
        ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&](kvui::DialogDriver& d) {
            ASSERT_TRUE(d.page(c.pageIndex));
            auto* sheet = dynamic_cast<JnUiGaebPropSheet*>(CWnd::FromHandlePermanent(d.window()));
            ASSERT_NE(sheet, nullptr);
            if (auto* materials = dynamic_cast<JnUiGaebMatStylePage*>(sheet->getProperty(c.pageId))) {
                JnDbExtMaterialStyleData style;
                style.setName(L"Aussen");
                ASSERT_EQ(JnDbExtMaterialStyleManager::instance().applyStyleData(L"Aussen", style), Korv::eOk);
                if (keynote) {
                    ASSERT_NO_FATAL_FAILURE(setStoredKeynote(c, keynote));
                }
                ASSERT_TRUE(materials->rescanStyles());
                ASSERT_TRUE(materials->loadStyle(L"Aussen", false));
                act(d, *materials);
            } else if (auto* selection = dynamic_cast<JnUiGaebObjSelStylePage*>(sheet->getProperty(c.pageId))) {
                JnDbExtMatSelectionData style;
                style.setStyleName(L"Aussen");
                ASSERT_EQ(JnDbExtMatSelectionManager::instance().applyStyleData(style), Korv::eOk);
                if (keynote) {
                    ASSERT_NO_FATAL_FAILURE(setStoredKeynote(c, keynote));
                }
                ASSERT_TRUE(selection->rescanStyles());
                ASSERT_TRUE(selection->loadStyle(L"Aussen"));
                act(d, *selection);
            } else {
                FAIL() << "no page " << c.pageId;
            }
            ran = true;
            d.cancel();
        });
        JnUiCmdGaebExport::externalCatalogs();
        EXPECT_TRUE(ran);
    }
    static KvDbDatabase* drawingOf(const StylePageCase& c) {
        return c.inCatalogue ? JnDbExtMaterialStyleManager::instance().getExternalMaterialsCatalog() : nullptr;
    }
    // The keynote the style "Aussen" carries in the drawing.
    static std::wstring storedKeynote(const StylePageCase& c) {
        KvDbObjectId id;
        if (!QzUiStyleManager::instance().getStyleId(c.styleClass, L"Aussen", id, drawingOf(c))) return L"<none>";
        KvDbObjectPointer<QelDbDictRecord> style(id, KvDb::kForRead);
        std::wstring keynote, text;
        if (style.openStatus() != Korv::eOk || style->getKeynote(keynote, text) != Korv::eOk) return L"<none>";
        return keynote;
    }
    static void setStoredKeynote(const StylePageCase& c, const wchar_t* keynote) {
        KvDbObjectId id;
        ASSERT_TRUE(QzUiStyleManager::instance().getStyleId(c.styleClass, L"Aussen", id, drawingOf(c)));
        KvDbObjectPointer<QelDbDictRecord> style(id, KvDb::kForWrite);
        ASSERT_EQ(style.openStatus(), Korv::eOk);
        ASSERT_EQ(style->setKeynote(keynote), Korv::eOk);
    }
    static void save(QzUiPropertyPage& page) {
        if (auto* materials = dynamic_cast<JnUiGaebMatStylePage*>(&page)) (void)materials->saveStyle();
        if (auto* selection = dynamic_cast<JnUiGaebObjSelStylePage*>(&page)) (void)selection->saveStyle();
    }
    Keynotes service;
};

TEST_F(StyleKeynoteTest, TheKeynoteButtonAttachesTheServicesKeynoteAndMarksThePageModified) {
    for (const StylePageCase& c : pages()) {
        SCOPED_TRACE(c.name);
        onStyle(c, [&](kvui::DialogDriver& d, QzUiPropertyPage& page) {
            EXPECT_FALSE(page.isModified());
            ui().expectDialog({L"ZevaBaseUi", static_cast<int>(QzUiDialogKeynotes::kTemplate)},
                              [](kvui::DialogDriver& k) {
                                  k.click(QzUiDialogKeynotes::kBrowseButton);
                                  EXPECT_EQ(windowText(k.control(QzUiDialogKeynotes::kTextStatic)), L"Beton");
                                  k.ok();
                              });
            d.click(c.keynoteButton);
            EXPECT_TRUE(page.isModified());
            EXPECT_EQ(storedKeynote(c), L"") << "nothing is written before the page saves";
            save(page);
            EXPECT_FALSE(page.isModified());
            EXPECT_EQ(storedKeynote(c), L"05.200");
        });
    }
    EXPECT_EQ(service.picks, 2);
}

TEST_F(StyleKeynoteTest, AKeynoteFileThatCannotBeReadShowsTheFrameworksMessageAndKeepsTheStyle) {
    service.readable = false;
    for (const StylePageCase& c : pages()) {
        SCOPED_TRACE(c.name);
        const auto act = [&](kvui::DialogDriver& d, QzUiPropertyPage& page) {
            ui().expectDialog({L"ZevaBaseUi", static_cast<int>(QzUiDialogKeynotes::kTemplate)},
                              [](kvui::DialogDriver& k) {
                                  EXPECT_EQ(windowText(k.control(QzUiDialogKeynotes::kTextStatic)),
                                            gaebuitest::moduleText(L"ZevaBaseUi", 10447));
                                  k.click(QzUiDialogKeynotes::kBrowseButton);
                                  k.ok();
                              });
            d.click(c.keynoteButton);
            EXPECT_FALSE(page.isModified());
            save(page);
            EXPECT_EQ(storedKeynote(c), L"04.100");
        };
        onStyle(c, act, L"04.100");
    }
}

// A material style the catalogue does not let the page write (held open by a reader) is named
// with the status, counts as refused, and the page keeps its edits; once the reader lets go,
// the same save writes it.
TEST_F(StyleKeynoteTest, AMaterialStyleTheCatalogueRefusesIsNamedAndThePageKeepsItsEdits) {
    const StylePageCase c = pages()[0];
    const std::wstring format = gaebuitest::moduleText(L"ZevaGaebExportUi", 4066);
    const std::wstring lead = format.substr(0, format.find(L'%'));
    onStyle(c, [&](kvui::DialogDriver&, QzUiPropertyPage& page) {
        auto& materials = dynamic_cast<JnUiGaebMatStylePage&>(page);
        KvDbObjectId id;
        ASSERT_TRUE(QzUiStyleManager::instance().getStyleId(c.styleClass, L"Aussen", id, drawingOf(c)));
        page.setModified(true);
        const int refusedBefore = kv::refusedCommandCount();
        {
            KvDbObjectPointer<QelDbDictRecord> reader(id, KvDb::kForRead);
            ASSERT_EQ(reader.openStatus(), Korv::eOk);
            EXPECT_EQ(materials.saveStyle(), CString());
        }
        EXPECT_TRUE(page.isModified());
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 1);
        EXPECT_EQ(count(lead + L"Aussen"), 1) << kv::toUtf8(transcript());

        EXPECT_EQ(materials.saveStyle(), CString(L"Aussen"));
        EXPECT_FALSE(page.isModified());
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 1);
    });
}

TEST_F(StyleKeynoteTest, TheApplyAndAppliedMaterialsPagesShowPictureButtons) {
    const struct {
        int pageIndex;
        unsigned pageId;
        std::vector<unsigned> buttons;
    } cases[] = {{3, 1025, {1021, 1022, 1024}}, {4, 1027, {1044}}};
    bool ran = false;
    ui().expectDialog({L"ZevaGaebExportUi", 1013}, [&](kvui::DialogDriver& d) {
        auto* sheet = dynamic_cast<JnUiGaebPropSheet*>(CWnd::FromHandlePermanent(d.window()));
        ASSERT_NE(sheet, nullptr);
        for (const auto& c : cases) {
            ASSERT_TRUE(d.page(c.pageIndex));
            auto* page = dynamic_cast<QzUiCompositeProperty*>(sheet->getProperty(c.pageId));
            ASSERT_NE(page, nullptr) << c.pageId;
            for (unsigned id : c.buttons) {
                auto* button = dynamic_cast<QzUiBitmapButton*>(page->getProperty(id));
                ASSERT_NE(button, nullptr) << id;
                EXPECT_GT(button->CalcBitmapSize().cx, 0) << "button " << id << " shows its picture";
                EXPECT_EQ(button->GetStyle() & 0xFu, static_cast<DWORD>(BS_OWNERDRAW)) << id;
            }
        }
        ran = true;
        d.cancel();
    });
    JnUiCmdGaebExport::externalCatalogs();
    EXPECT_TRUE(ran);
}

} // namespace
