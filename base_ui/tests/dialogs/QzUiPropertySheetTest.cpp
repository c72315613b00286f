// The property sheet and page: the remembered last tab (also out of range or no
// number), the side panel against the centred button row, a cancelled sheet
// that leaves its pages alone, OK that stores the placement before the pages
// validate, help of the active page and the modified flags of named pages.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiMRUButton.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/dialogs.h"
#include "kvwin/headless.h"
#include "kvwin/registry.h"
#include "qelarch/QelDbStyles.h"
#include "testkit/TempDir.h"
#include "testkit/UiFixture.h"

#include "FrameworkDialogFixture.h"

namespace {

constexpr const wchar_t* kSheetModule = L"KvTestSheet";
constexpr const wchar_t* kSection = L"Areas\\Dialog";
constexpr const wchar_t* kValueName = L"KvTestSheet Position";
constexpr UINT kFirstPage = 200;
constexpr int kPageEdit = 1001;

class TestPage : public QzUiPropertyPage {
public:
    explicit TestPage(UINT templateId) : QzUiPropertyPage(kSheetModule, templateId) {
        addProperty(edit = new QzUiIntEdit(kPageEdit));
    }
    unsigned getHelpId() override { return getId() + 12000; }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
    QzUiIntEdit* edit = nullptr;
};

class TestSheet : public QzUiPropertySheet {
public:
    TestSheet(int pages, bool sidePanel, UINT resizeFlags = 0) : QzUiPropertySheet(nullptr, 0, 10008, resizeFlags) {
        enableMruAndPreview(sidePanel);
        if (sidePanel) addMRUButtons(QelDbWallStyle::desc());
        for (int i = 0; i < pages; ++i) {
            auto* page = new TestPage(kFirstPage + static_cast<UINT>(i));
            AddPage(page);
            addProperty(page);
        }
    }
    BOOL OnInitDialog() override {
        const BOOL result = QzUiPropertySheet::OnInitDialog();
        EnableSaveRestore(kSection, kValueName, 1);
        return result;
    }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
    TestPage* page(int index) { return static_cast<TestPage*>(GetPage(index)); }
};

class SheetTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        std::string pages;
        for (int i = 0; i < 4; ++i) {
            pages += "[dialog " + std::to_string(kFirstPage + i) + "]\ncaption = Seite " + std::to_string(i + 1) +
                     "\nsize = 180, 100\nstyle = WS_CHILD\n"
                     "control = 1001, Edit, WS_TABSTOP | WS_BORDER, 7, 7, 50, 14, \"\"\n";
        }
        pages += "[dialog 12026]\ncaption = Material\nsize = 180, 100\nstyle = WS_CHILD\n";
        addResourceModule(kSheetModule, pages);
    }
    static void store(const wchar_t* name, const wchar_t* text) { FrameworkDialogFixture::store(kSection, name, text); }
    static CString stored(const wchar_t* name) { return FrameworkDialogFixture::stored(kSection, name); }
    // Runs the sheet; `handler` answers it.
    void run(TestSheet& sheet, INT_PTR expected, std::function<void(kvui::DialogDriver&)> handler) {
        ui().expectDialog({kSheetModule, static_cast<int>(kFirstPage)}, std::move(handler));
        EXPECT_EQ(sheet.DoModal(), expected);
    }
    static int fieldCount(const CString& text) {
        int fields = 1;
        for (int i = 0; i < text.GetLength(); ++i) fields += text[i] == L',' ? 1 : 0;
        return fields;
    }
    static CRect clientRect(HWND parent, int id) {
        CRect rect;
        HWND control = ::GetDlgItem(parent, id);
        if (!control) return rect;
        ::GetWindowRect(control, &rect);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
};

TEST_F(SheetTest, TheLastTabIsKeptWithinThePages) {
    const std::pair<const wchar_t*, int> cases[] = {{L"5", 3}, {L"2", 2}, {L"-2", 0}, {L"abc", 0}};
    for (const auto& [text, active] : cases) {
        SCOPED_TRACE(testing::Message() << CString(text).GetString());
        store(L"KvTestSheet Position LastTab", text);
        TestSheet sheet(4, false);
        int shown = -1;
        run(sheet, IDCANCEL, [&](kvui::DialogDriver& d) {
            shown = sheet.GetActiveIndex();
            d.cancel();
        });
        EXPECT_EQ(shown, active);
    }
    // OK stores the selected tab.
    TestSheet sheet(4, false);
    run(sheet, IDOK, [&](kvui::DialogDriver& d) {
        EXPECT_TRUE(d.page(1));
        d.ok();
    });
    EXPECT_EQ(stored(L"KvTestSheet Position LastTab"), CString(L"1"));
    EXPECT_EQ(fieldCount(stored(kValueName)), 7);
}

TEST_F(SheetTest, WithoutTheSidePanelOkCancelAndHelpStandCentredInARow) {
    TestSheet sheet(2, false);
    run(sheet, IDCANCEL, [&](kvui::DialogDriver& d) {
        HWND h = d.window();
        EXPECT_EQ(::GetDlgItem(h, ID_APPLY_NOW), nullptr);
        CRect window;
        ::GetWindowRect(h, &window);
        const CRect ok = clientRect(h, IDOK);
        const int w = ok.Width();
        const int x0 = (window.Width() - 3 * w) / 2;
        EXPECT_EQ(ok.left, x0);
        EXPECT_EQ(clientRect(h, IDCANCEL).left, x0 + w);
        EXPECT_EQ(clientRect(h, IDHELP).left, x0 + 2 * w);
        EXPECT_EQ(clientRect(h, IDCANCEL).top, ok.top);
        EXPECT_EQ(::GetDlgItem(h, QzUiPropertySheet::kFirstMruButtonId), nullptr);
        d.cancel();
    });
}

TEST_F(SheetTest, TheSidePanelBringsItsButtonsAndEndsBelowThePage) {
    TestSheet sheet(2, true);
    run(sheet, IDCANCEL, [&](kvui::DialogDriver& d) {
        HWND h = d.window();
        EXPECT_EQ(::GetDlgItem(h, ID_APPLY_NOW), nullptr);
        for (UINT id = QzUiPropertySheet::kFirstMruButtonId; id <= QzUiPropertySheet::kLastMruButtonId; ++id)
            EXPECT_NE(::GetDlgItem(h, static_cast<int>(id)), nullptr) << id;
        // The buttons are bound: the collection's first name shows on the first place.
        auto* collection =
            dynamic_cast<QzUiMRUButtonCollection*>(sheet.getProperty(QzUiPropertySheet::kMruCollectionId));
        ASSERT_NE(collection, nullptr);
        ASSERT_NE(collection->add(L"Aussenwand"), nullptr);
        EXPECT_EQ(collection->getSelectedName(), CString(L"Aussenwand"));
        for (int id : {IDOK, IDCANCEL, IDHELP}) {
            HWND button = ::GetDlgItem(h, id);
            ASSERT_NE(button, nullptr) << id;
            // Right of the pages.
            EXPECT_GT(clientRect(h, id).left, clientRect(h, AFX_IDC_TAB_CONTROL).right) << id;
        }
        CRect window, page;
        ::GetWindowRect(h, &window);
        ::GetWindowRect(sheet.GetActivePage()->GetSafeHwnd(), &page);
        EXPECT_EQ(window.bottom, page.bottom + (page.left - window.left));
        d.cancel();
    });
}

TEST_F(SheetTest, ASheetWithoutItsPanelTemplateKeepsItsButtons) {
    class NoPanel : public QzUiPropertySheet {
    public:
        NoPanel() : QzUiPropertySheet(nullptr, 0, 10999) {
            auto* page = new TestPage(kFirstPage);
            AddPage(page);
            addProperty(page);
        }
        void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
    } sheet;
    ui().expectDialog({kSheetModule, static_cast<int>(kFirstPage)}, [&](kvui::DialogDriver& d) {
        for (int id : {IDOK, IDCANCEL, IDHELP}) EXPECT_NE(::GetDlgItem(d.window(), id), nullptr) << id;
        d.cancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(SheetTest, PagesOfACancelledSheetKeepTheirControls) {
    TestSheet sheet(2, false);
    sheet.page(0)->edit->setVal(7);
    run(sheet, IDCANCEL, [&](kvui::DialogDriver& d) {
        TestPage* page = sheet.page(0);
        d.type(kPageEdit, L"abc");
        MSG press{::GetDlgItem(d.window(), IDCANCEL), WM_LBUTTONDOWN, 0, 0, 0, {0, 0}};
        (void)sheet.PreTranslateMessage(&press);
        ASSERT_TRUE(sheet.isCancelled());
        EXPECT_FALSE(page->UpdateData(TRUE));
        EXPECT_FALSE(page->UpdateData(FALSE));
        CString text;
        page->edit->GetWindowText(text);
        EXPECT_EQ(text, CString(L"abc"));
        d.cancel();
    });
    EXPECT_EQ(sheet.page(0)->edit->getVal(), 7);
    EXPECT_FALSE(sheet.isOKPressed());
    EXPECT_EQ(stored(kValueName), CString(L"<missing>"));
}

TEST_F(SheetTest, OkStoresThePlacementEvenWhenAPageRefusesToClose) {
    TestSheet sheet(2, false);
    bool refused = false;
    run(sheet, IDCANCEL, [&](kvui::DialogDriver& d) {
        // Put into the field without typing, so that only the sheet's OK validates it.
        QzUiIntEdit* edit = sheet.page(0)->edit;
        edit->SetWindowText(L"abc");
        edit->setModified(false);
        // The active page's refusal is the sheet's refusal.
        ui().expectMessageBox(IDOK);
        EXPECT_FALSE(sheet.UpdateData(TRUE));
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& request) {
            refused = request.text == zeva::ui::text(10404).GetString();
            return IDOK;
        });
        d.ok();
        EXPECT_TRUE(::IsWindowVisible(d.window()));
        edit->setModified(false);
        d.cancel();
    });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(sheet.isOKPressed());
    EXPECT_EQ(fieldCount(stored(kValueName)), 7);
}

TEST_F(SheetTest, AStoredPlacementTooSmallForThePageIsIgnoredTabAndAll) {
    store(kValueName, L"10,10,60,40,1,0,-11");
    store(L"KvTestSheet Position LastTab", L"1");
    TestSheet sheet(2, true);
    run(sheet, IDCANCEL, [&](kvui::DialogDriver& d) {
        CRect window;
        ::GetWindowRect(d.window(), &window);
        EXPECT_NE(window.Width(), 50);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        d.cancel();
    });
}

TEST_F(SheetTest, HelpFollowsTheActivePage) {
    kvwin::clearHelpCalls();
    TestSheet sheet(3, true);
    run(sheet, IDCANCEL, [&](kvui::DialogDriver& d) {
        EXPECT_TRUE(d.page(2));
        d.click(IDHELP);
        ::SendMessageW(d.window(), WM_HELP, 0, 0);
        d.cancel();
    });
    const auto calls = kvwin::helpCalls();
    ASSERT_EQ(calls.size(), 2u);
    const std::wstring file =
        std::wstring(ZevaDbApp::helpPath().GetString()) + QzUiUtils::getHelpFileNameBase().GetString();
    for (const auto& call : calls) {
        EXPECT_EQ(call.file, file);
        EXPECT_EQ(call.command, 15u);
        EXPECT_EQ(call.contextId, 12000u + kFirstPage + 2);
    }
}

TEST_F(SheetTest, EnablePageSwitchesOnlyBoundControlsAndAResizableSheetGetsASizingFrame) {
    TestSheet sheet(1, false);
    CRect fixedClient;
    run(sheet, IDCANCEL, [&](kvui::DialogDriver& d) {
        TestPage* page = sheet.page(0);
        HWND unbound = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 70, 7, 40, 14, page->GetSafeHwnd(),
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(1500)), nullptr, nullptr);
        page->enablePage(false);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page->GetSafeHwnd(), kPageEdit)));
        EXPECT_TRUE(::IsWindowEnabled(unbound));
        page->enablePage(true);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page->GetSafeHwnd(), kPageEdit)));
        EXPECT_EQ(::GetWindowLongW(d.window(), GWL_STYLE) & WS_THICKFRAME, 0);
        ::GetClientRect(d.window(), &fixedClient);
        d.cancel();
    });

    TestSheet resizable(1, false, QzUiResizeManager::kHorizontal | QzUiResizeManager::kVertical);
    run(resizable, IDCANCEL, [&](kvui::DialogDriver& d) {
        const LONG style = ::GetWindowLongW(d.window(), GWL_STYLE);
        EXPECT_NE(style & WS_THICKFRAME, 0);
        EXPECT_EQ(style & DS_MODALFRAME, 0);
        CRect client;
        ::GetClientRect(d.window(), &client);
        EXPECT_EQ(client.Size(), fixedClient.Size()) << "the frame grows around the same client area";
        d.cancel();
    });
}

TEST_F(SheetTest, NamedPagesAnswerForTheirModifiedFlags) {
    TestSheet plain(1, true);
    EXPECT_FALSE(plain.isMaterialPageModified());
    plain.setMaterialPageModified(true); // no such page: nothing happens
    EXPECT_FALSE(plain.isMaterialPageModified());
    EXPECT_FALSE(plain.isDispPropsModified());
    EXPECT_EQ(plain.getMaterialData(), nullptr);

    auto* material = new TestPage(QzUiPropertySheet::kMaterialPageId);
    plain.AddPage(material);
    plain.addProperty(material);
    plain.setMaterialPageModified(true);
    EXPECT_TRUE(plain.isMaterialPageModified());
    EXPECT_TRUE(material->isModified());
    EXPECT_FALSE(plain.isDispPropsModified());
}

} // namespace
