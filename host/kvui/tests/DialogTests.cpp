// Dialogs driven the way a user drives them: template dialogs with data
// exchange and validation, property sheets, message boxes, file dialogs, menus,
// a grid cell typed over through its in-place editor, and what the driver does with dialogs
// nobody answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "kvbase/HostAssertion.h"
#include "kvbase/strings.h"
#include "kvui/QelRmDialogs.h"
#include "mfcx/controls.h"
#include "mfcx/module.h"
#include "testkit/TempDir.h"
#include "testkit/UiFixture.h"

namespace {

// The demo dialog's template (the KvUiDemo module's resources) with a test
// class over it that logs the messages of the check box.
class DemoDialog : public QelRmCDialog {
public:
    explicit DemoDialog(int extraControl = 0) : QelRmCDialog(L"KvUiDemo", 100), m_extra(extraControl) {}
    int number = 5, checked = 0, material = 0, row = -1, tab = 0;
    CString path;
    std::vector<std::wstring> log;

    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->hwnd == ::GetDlgItem(m_hWnd, 1002) && (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP))
            log.push_back(msg->message == WM_LBUTTONDOWN ? L"pre down" : L"pre up");
        return QelRmCDialog::PreTranslateMessage(msg);
    }

protected:
    BOOL OnInitDialog() override {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(1003));
        for (const wchar_t* t : {L"Wand", L"Decke", L"Boden"}) combo->AddString(t);
        CDataExchange dx(this, FALSE);
        DDX_Control(&dx, 1004, m_list);
        DDX_Control(&dx, 1005, m_tree);
        DDX_Control(&dx, 1006, m_tabs);
        m_list.InsertColumn(0, L"Raum", LVCFMT_LEFT, 90);
        for (int i = 0; i < 3; ++i) m_list.InsertItem(i, (L"Raum " + std::to_wstring(i + 1)).c_str());
        HTREEITEM eg = m_tree.InsertItem(L"EG");
        m_tree.InsertItem(L"Raum 1", eg);
        m_tree.Expand(eg, TVE_EXPAND);
        for (const wchar_t* t : {L"Allgemein", L"Maße", L"Material"}) m_tabs.InsertItem(m_tabs.GetItemCount(), t);
        return QelRmCDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 1001, number);
        DDV_MinMaxInt(dx, number, 1, 99);
        DDX_Check(dx, 1002, checked);
        DDX_CBIndex(dx, 1003, material);
        if (m_extra) DDX_Check(dx, m_extra, checked);
        if (dx->m_bSaveAndValidate) {
            row = m_list.GetSelectionMark();
            HTREEITEM sel = m_tree.GetSelectedItem();
            path = sel ? m_tree.GetPath(sel) : CString();
            tab = m_tabs.GetCurSel();
        }
    }
    void OnChecked() { log.push_back(L"BN_CLICKED"); }
    DECLARE_MESSAGE_MAP()

private:
    int m_extra;
    CListCtrl m_list;
    CTreeCtrl m_tree;
    CTabCtrl m_tabs;
};

BEGIN_MESSAGE_MAP(DemoDialog, QelRmCDialog)
ON_BN_CLICKED(1002, OnChecked)
END_MESSAGE_MAP()

class DialogTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(addResourceFile(L"KvUiDemo", KVUI_DEMO_KVR));
    }
};

TEST_F(DialogTest, TemplateUnitsBecomePixels) {
    ui().expectDialog({L"KvUiDemo", 100}, [](kvui::DialogDriver& d) {
        RECT r{};
        ::GetWindowRect(d.control(1001), &r);
        ::ScreenToClient(d.window(), reinterpret_cast<POINT*>(&r.left));
        ::ScreenToClient(d.window(), reinterpret_cast<POINT*>(&r.right));
        EXPECT_EQ(r.left, 11);
        EXPECT_EQ(r.top, 11);
        EXPECT_EQ(r.right - r.left, 75);
        EXPECT_EQ(r.bottom - r.top, 21);
        d.cancel();
    });
    DemoDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, HandlerFillsEveryControlThroughUserInput) {
    ui().expectDialog({L"KvUiDemo", 100}, [](kvui::DialogDriver& d) {
        d.type(1001, L"42").click(1002).select(1003, 1).select(1004, 1).select(1005, L"EG/Raum 1").select(1006, 2);
        EXPECT_EQ(d.selectedPath(1005), L"EG/Raum 1");
        EXPECT_EQ(d.selection(1003), 1);
        d.ok();
    });
    DemoDialog dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.number, 42);
    EXPECT_EQ(dlg.checked, 1);
    EXPECT_EQ(dlg.material, 1);
    EXPECT_EQ(dlg.row, 1);
    EXPECT_EQ(std::wstring(dlg.path.GetString()), L"EG/Raum 1");
    EXPECT_EQ(dlg.tab, 2);
    // The mouse passed the dialog's PreTranslateMessage before the click was notified.
    EXPECT_EQ(dlg.log, (std::vector<std::wstring>{L"pre down", L"pre up", L"BN_CLICKED"}));
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the dialog's window is gone after DoModal";
}

TEST_F(DialogTest, AControlThatAnotherControlHoldsIsFoundAndClicked) {
    HWND button = nullptr;
    ui().expectDialog({L"KvUiDemo", 100}, [&button](kvui::DialogDriver& d) {
        // A list that carries a row's button as its own child, as a "..." button on a row.
        button = d.control(1002);
        ::SetParent(button, d.control(1004));
        ASSERT_EQ(::GetDlgItem(d.window(), 1002), nullptr);
        EXPECT_EQ(d.control(1002), button);
        d.click(1002);
        EXPECT_EQ(::SendMessageW(button, BM_GETCHECK, 0, 0), BST_CHECKED);
        d.cancel();
    });
    DemoDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_NE(button, nullptr);
    EXPECT_TRUE(ui().failures().empty());
}

TEST_F(DialogTest, RangeValidationKeepsTheDialogOpenWithTheTextSelected) {
    ui().expectDialog({L"KvUiDemo", 100}, [this](kvui::DialogDriver& d) {
        ui().expectMessageBox(IDOK);
        d.type(1001, L"150").ok();
        ASSERT_FALSE(d.ended());
        EXPECT_EQ(::GetFocus(), d.control(1001));
        DWORD start = 0, end = 0;
        ::SendMessageW(d.control(1001), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 3u);
        d.type(1001, L"15").ok();
    });
    DemoDialog dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.number, 15);
    EXPECT_NE(transcript().find(L"zwischen 1 und 99"), std::wstring::npos);
}

TEST_F(DialogTest, CancelEscapeAndCloseBoxLeaveTheValue) {
    const std::vector<std::function<void(kvui::DialogDriver&)>> ways = {
        [](kvui::DialogDriver& d) { d.type(1001, L"77").cancel(); },
        [](kvui::DialogDriver& d) { d.type(1001, L"77").key(VK_ESCAPE); },
        [](kvui::DialogDriver& d) { d.type(1001, L"77").closeBox(); }};
    for (size_t i = 0; i < ways.size(); ++i) {
        ui().expectDialog({L"KvUiDemo", 100}, ways[i]);
        DemoDialog dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "way " << i;
        EXPECT_EQ(dlg.number, 5) << "way " << i;
    }
}

TEST_F(DialogTest, OwnerDrawnButtonPaintsIntoPixels) {
    class Field : public CButton {
        void DrawItem(LPDRAWITEMSTRUCT dis) override {
            CDC* dc = CDC::FromHandle(dis->hDC);
            CRect r(dis->rcItem);
            dc->FillSolidRect(&r, RGB(0, 0, 0));
            r.DeflateRect(1, 1);
            dc->FillSolidRect(&r, RGB(0, 128, 255));
        }
    };
    Field field;
    std::string png = tempDir() + "/button.png";
    ui().expectDialog({L"KvUiDemo", 100}, [&](kvui::DialogDriver& d) {
        ASSERT_TRUE(field.SubclassWindow(d.control(1007)));
        // 27 x 13 units at (7, 100): 40.5 x 19.5 px, 41 x 20 (its corners would make it 40 wide).
        kvwin::Image img = kvwin::snapshot(d.control(1007));
        ASSERT_EQ(img.width, 41);
        ASSERT_EQ(img.height, 20);
        RECT all{0, 0, 41, 20};
        EXPECT_EQ(testkit::countColor(img, all, RGB(0, 128, 255)), 39 * 18);
        EXPECT_EQ(testkit::countColor(img, all, RGB(0, 0, 0)), 41 * 20 - 39 * 18);
        EXPECT_EQ(testkit::colorAt(img, 20, 10), RGB(0, 128, 255));
        EXPECT_EQ(testkit::colorAt(img, 0, 0), RGB(0, 0, 0));
        ASSERT_EQ(kvwin::savePng(img, png), kvwin::ImageStatus::Ok);
        kvwin::Image back;
        ASSERT_EQ(kvwin::loadPng(png, back), kvwin::ImageStatus::Ok);
        EXPECT_TRUE(back == img);
        d.cancel();
    });
    DemoDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// ---- property sheets ---------------------------------------------------------------


const char* kSheetModule = R"(
[dialog 200]
caption = Allgemein
size = 150, 80
style = WS_CHILD
control = 2001, Edit, WS_TABSTOP, 7, 7, 50, 14, ""
[dialog 201]
caption = Maße
size = 150, 80
style = WS_CHILD
control = 2101, Edit, WS_TABSTOP, 7, 7, 50, 14, ""
[dialog 202]
caption = Material
size = 150, 80
style = WS_CHILD
control = 2201, Edit, WS_TABSTOP, 7, 7, 50, 14, ""
)";

class Page : public QelRmCPropertyPage {
public:
    Page(UINT id, int control) : QelRmCPropertyPage(L"KvUiSheet", id), m_control(control) {}
    CString value;
    int exchanges = 0;
    bool refuseLeave = false;
    BOOL OnKillActive() override { return refuseLeave ? FALSE : QelRmCPropertyPage::OnKillActive(); }

protected:
    void DoDataExchange(CDataExchange* dx) override {
        if (dx->m_bSaveAndValidate) ++exchanges;
        DDX_Text(dx, m_control, value);
    }

private:
    int m_control;
};

TEST_F(DialogTest, SheetCreatesPagesWhenShownAndExchangesOnlyTheirData) {
    addResourceModule(L"KvUiSheet", kSheetModule);
    Page p0(200, 2001), p1(201, 2101), p2(202, 2201), extra(201, 2101);
    QelRmCPropertySheet sheet(L"KvUiSheet", L"Eigenschaften");
    sheet.AddPage(&p0);
    sheet.AddPage(&p1);
    sheet.AddPage(&p2);
    ui().expectDialog({L"KvUiSheet", 200}, [&](kvui::DialogDriver& d) {
        EXPECT_NE(p0.m_hWnd, nullptr);
        EXPECT_EQ(p1.m_hWnd, nullptr);
        EXPECT_EQ(p2.m_hWnd, nullptr);
        d.type(2001, L"Wand");
        EXPECT_TRUE(d.page(2));
        EXPECT_NE(p2.m_hWnd, nullptr);
        EXPECT_EQ(p1.m_hWnd, nullptr);
        d.type(2201, L"Beton");
        p2.refuseLeave = true;
        EXPECT_FALSE(d.page(0)) << "OnKillActive returning 0 keeps the page";
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        EXPECT_EQ(sheet.refusedPageChanges(), 1);
        p2.refuseLeave = false;
        // A page added and one removed while the sheet is open.
        sheet.RemovePage(&p1);
        EXPECT_EQ(sheet.GetPageCount(), 2);
        sheet.AddPage(&extra);
        EXPECT_EQ(::SendMessageW(d.control(12320), TCM_GETITEMCOUNT, 0, 0), 3);
        EXPECT_TRUE(d.page(2));
        EXPECT_NE(extra.m_hWnd, nullptr);
        d.ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(std::wstring(p0.value.GetString()), L"Wand");
    EXPECT_EQ(std::wstring(p2.value.GetString()), L"Beton");
    EXPECT_EQ(p1.exchanges, 0) << "a page never shown exchanges nothing";
    EXPECT_EQ(p1.m_hWnd, nullptr);
    EXPECT_NE(transcript().find(L"was refused"), std::wstring::npos);
}

// A page taken out of an open sheet and added again under a title of its own
// (PSP_USETITLE) becomes the last tab with that title; without the flag the
// template's caption stays.
TEST_F(DialogTest, APageAddedAgainToAnOpenSheetShowsItsOwnTitle) {
    addResourceModule(L"KvUiSheet", kSheetModule);
    Page p0(200, 2001), p1(201, 2101), p2(202, 2201);
    QelRmCPropertySheet sheet(L"KvUiSheet", L"Auswertung");
    for (Page* p : {&p0, &p1, &p2}) sheet.AddPage(p);
    auto tabText = [](HWND tabs, int index) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        ::SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return std::wstring(text);
    };
    ui().expectDialog({L"KvUiSheet", 200}, [&](kvui::DialogDriver& d) {
        const HWND tabs = d.control(12320);
        const struct {
            Page* page;
            const wchar_t* title; // null: no use-title flag
            std::vector<std::wstring> tabs;
        } steps[] = {
            {&p1, L"Wohnfl\u00e4chen", {L"Allgemein", L"Material", L"Wohnfl\u00e4chen"}},
            {&p0, nullptr, {L"Material", L"Wohnfl\u00e4chen", L"Allgemein"}},
            {&p1, L"Nutzfl\u00e4chen", {L"Material", L"Allgemein", L"Nutzfl\u00e4chen"}},
        };
        for (const auto& step : steps) {
            sheet.RemovePage(step.page);
            EXPECT_EQ(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
            step.page->m_psp.dwFlags &= ~static_cast<DWORD>(PSP_USETITLE);
            if (step.title) {
                step.page->m_psp.pszTitle = step.title;
                step.page->m_psp.dwFlags |= PSP_USETITLE;
            }
            sheet.AddPage(step.page);
            EXPECT_EQ(sheet.GetPageIndex(step.page), 2);
            ASSERT_EQ(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(tabText(tabs, i), step.tabs[static_cast<size_t>(i)]) << i;
        }
        EXPECT_TRUE(d.page(2));
        EXPECT_NE(p1.m_hWnd, nullptr) << "the re-added page opens on its tab";
        d.ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
}

// ---- boxes, files, menus ----------------------------------------------------------------

TEST_F(DialogTest, MessageBoxFileDialogAndMenuAreAnswered) {
    ui().expectMessageBox(IDNO);
    EXPECT_EQ(::MessageBoxW(nullptr, L"Räume speichern?", L"Korvex", MB_YESNOCANCEL), IDNO);
    EXPECT_NE(transcript().find(L"Räume speichern?"), std::wstring::npos);

    kvui::FileRequest seen;
    ui().expectFile([&](const kvui::FileRequest& r) {
        seen = r;
        return std::optional<std::wstring>(LR"(C:\out\EG)");
    });
    CFileDialog save(FALSE, L"xml", L"Raum", OFN_OVERWRITEPROMPT, L"XML-Dateien (*.xml)|*.xml||");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(std::wstring(save.GetPathName().GetString()), LR"(C:\out\EG.xml)");
    EXPECT_EQ(seen.proposed, L"Raum");
    EXPECT_EQ(seen.filter, L"XML-Dateien (*.xml)|*.xml");
    EXPECT_TRUE(seen.save);
    EXPECT_EQ(seen.flags, static_cast<DWORD>(OFN_OVERWRITEPROMPT));
    ui().expectFileCancel();
    CFileDialog again(FALSE, L"xml", L"Raum");
    EXPECT_EQ(again.DoModal(), IDCANCEL);

    // A menu answered 1033 sends WM_COMMAND 1033 to its owner.
    class Owner : public CWnd {
    public:
        UINT command = 0;
        BOOL OnCommand(WPARAM w, LPARAM) override {
            command = LOWORD(w);
            return TRUE;
        }
    } owner;
    ASSERT_TRUE(owner.CreateEx(0, L"Static", L"Besitzer", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1033, L"Raum teilen");
    ui().expectMenu(1033);
    menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner);
    kvwin::pumpMessages();
    EXPECT_EQ(owner.command, 1033u);
    owner.DestroyWindow();
}

// ---- bad input ----------------------------------------------------------------------------


// A save dialog with OFN_OVERWRITEPROMPT asks before it names an existing file:
// "No" keeps the dialog open for another name. Open dialogs, saves without the
// flag and new files ask nothing.
TEST_F(DialogTest, ASaveOverAnExistingFileAsksBeforeReplacing) {
    testkit::TempDir dir("kvui-save");
    { std::ofstream(dir.native("EG.xml")) << "<x/>"; }
    const std::wstring existing = dir.file("EG.xml"), fresh = dir.file("OG.xml");
    const struct {
        BOOL open;
        DWORD flags;
        std::vector<std::wstring> answers; // the file dialog's answers in turn
        std::vector<int> boxes;            // the replace question's answers in turn
        std::wstring chosen;               // empty: cancelled
    } cases[] = {
        {FALSE, OFN_OVERWRITEPROMPT, {existing}, {IDYES}, existing},
        {FALSE, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, {existing, fresh}, {IDNO}, fresh},
        {FALSE, OFN_OVERWRITEPROMPT, {existing, existing}, {IDNO, IDNO}, L""},
        {FALSE, OFN_OVERWRITEPROMPT, {fresh}, {}, fresh},
        {FALSE, 0, {existing}, {}, existing},
        {TRUE, OFN_OVERWRITEPROMPT, {existing}, {}, existing},
    };
    for (const auto& c : cases) {
        for (const std::wstring& a : c.answers) ui().expectFile(a);
        if (c.chosen.empty()) ui().expectFileCancel();
        std::vector<std::wstring> questions;
        for (int answer : c.boxes)
            ui().expectMessageBox([&questions, answer](const kvui::MessageBoxRequest& r) {
                questions.push_back(r.text);
                return answer;
            });
        CFileDialog dialog(c.open, L"xml", L"EG", c.flags, L"XML-Dateien (*.xml)|*.xml||");
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(result, c.chosen.empty() ? IDCANCEL : IDOK) << kv::toUtf8(c.chosen);
        if (!c.chosen.empty()) {
            EXPECT_EQ(std::wstring(dialog.GetPathName().GetString()), c.chosen);
        }
        ASSERT_EQ(questions.size(), c.boxes.size());
        for (const std::wstring& q : questions)
            EXPECT_EQ(q, L"EG.xml ist bereits vorhanden.\nM\u00f6chten Sie sie ersetzen?");
        EXPECT_TRUE(ui().pending().empty());
    }
}

TEST_F(DialogTest, ExchangeWithAMissingControlIsAHostAssertion) {
    DemoDialog dlg(1099);
    try {
        dlg.DoModal();
        ADD_FAILURE() << "no assertion";
    } catch (const kv::HostAssertion& e) {
        EXPECT_STREQ(e.what(), "dialog KvUiDemo:100 has no control 1099");
    }
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the half-made dialog is gone";
}

TEST_F(DialogTest, UnansweredDialogsFailNamingTheDialog) {
    // A missing template.
    QelRmCDialog missing(L"KvUiDemo", 999);
    EXPECT_EQ(missing.DoModal(), -1);
    // No handler matches: the policy "fail" names the dialog and a snapshot.
    DemoDialog a;
    EXPECT_EQ(a.DoModal(), -1);
    std::vector<std::wstring> f = takeUiFailures();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NE(f[0].find(L"KvUiDemo:100 \"UI-Demo\": no handler matches"), std::wstring::npos) << kv::toUtf8(f[0]);
    EXPECT_NE(f[0].find(L"snapshot"), std::wstring::npos);
    // A handler that returns without ending its dialog.
    ui().expectDialog({L"KvUiDemo", 100}, [](kvui::DialogDriver& d) { d.type(1001, L"3"); });
    DemoDialog b;
    EXPECT_EQ(b.DoModal(), -1);
    f = takeUiFailures();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NE(f[0].find(L"returned without ending it"), std::wstring::npos);
    // Waiting for a window that never comes ends at the virtual time limit.
    ui().expectDialog({L"KvUiDemo", 100}, [](kvui::DialogDriver& d) {
        EXPECT_FALSE(d.waitFor([] { return ::FindWindowW(nullptr, L"Nie") != nullptr; }, L"the window \"Nie\""));
        d.cancel();
    });
    DemoDialog c;
    EXPECT_EQ(c.DoModal(), IDCANCEL);
    f = takeUiFailures();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NE(f[0].find(L"10 s of virtual time"), std::wstring::npos);
    // Under "cancel" the dialog is cancelled and the run goes on.
    ui().setPolicy(kvui::UiPolicy::Cancel);
    DemoDialog e;
    EXPECT_EQ(e.DoModal(), IDCANCEL);
    EXPECT_TRUE(takeUiFailures().empty());
}

TEST_F(DialogTest, HandlersMatchByWindowClassAndByCaption) {
    ui().expectDialogWithCaption(L"Anderer Titel", [](kvui::DialogDriver& d) { d.ok(); });
    ui().expectDialogOfClass(L"#32770", [](kvui::DialogDriver& d) {
        d.edit(1001).type(L"8");
        d.combo(1003).select(L"Boden");
        d.ok();
    });
    DemoDialog a;
    EXPECT_EQ(a.DoModal(), IDOK) << "the class handler answers; the caption handler waits for its dialog";
    EXPECT_EQ(a.number, 8);
    EXPECT_EQ(a.material, 2);
    EXPECT_EQ(ui().pending(), std::vector<std::wstring>{L"dialog \"Anderer Titel\""});
    ui().clearHandlers();
}

TEST_F(DialogTest, CheckClicksOnlyWhenTheStateDiffersAndBoxesWithoutHandlerFail) {
    ui().expectDialog({L"KvUiDemo", 100},
                      [](kvui::DialogDriver& d) { d.check(1002, true).check(1002, true).check(1002, false).ok(); });
    DemoDialog dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(std::count(dlg.log.begin(), dlg.log.end(), std::wstring(L"BN_CLICKED")), 2);
    EXPECT_EQ(dlg.checked, 0);

    // A message box nobody answers fails under "fail"; a standing answer answers it.
    EXPECT_NE(::MessageBoxW(nullptr, L"Unerwartet", L"Korvex", MB_YESNO), IDYES);
    std::vector<std::wstring> f = takeUiFailures();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NE(f[0].find(L"Unerwartet"), std::wstring::npos);
    mfcx::setMessageBoxAnswer(IDYES);
    EXPECT_EQ(AfxMessageBox(L"Weiter?", MB_YESNO), IDYES);
    mfcx::setMessageBoxAnswer(0);
    EXPECT_TRUE(takeUiFailures().empty());
}

// A grid stand-in: two cells 20 pixels high, each with a text; a click on a cell opens an edit
// over it with the cell's text, and Enter in the edit stores its text and closes it.
std::wstring gridCells[2];
int gridEditRow = -1;
WNDPROC gridEditBase = nullptr;

LRESULT CALLBACK gridCellEditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (m == WM_KEYDOWN && w == VK_RETURN) {
        wchar_t text[32] = {};
        ::GetWindowTextW(h, text, 32);
        gridCells[gridEditRow] = text;
        ::DestroyWindow(h);
        return 0;
    }
    return ::CallWindowProcW(gridEditBase, h, m, w, l);
}

LRESULT CALLBACK gridStandInProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONDOWN) {
        const int row = HIWORD(l) / 20;
        if (row < 2) {
            gridEditRow = row;
            HWND edit = ::CreateWindowExW(0, L"EDIT", gridCells[row].c_str(), WS_CHILD | WS_VISIBLE, 0, row * 20, 100,
                                          20, h, reinterpret_cast<HMENU>(1), nullptr, nullptr);
            gridEditBase = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gridCellEditProc)));
            ::SetFocus(edit);
        } else {
            ::SetFocus(h);
        }
        return 0;
    }
    return ::DefWindowProcW(h, m, w, l);
}

TEST_F(DialogTest, AGridCellIsTypedOverThroughTheEditorTheClickOpens) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = gridStandInProc;
    wc.lpszClassName = L"KvTestCellGrid";
    ASSERT_NE(::RegisterClassW(&wc), 0);
    gridCells[0] = gridCells[1] = L"1.10";
    ui().expectDialog({L"KvUiDemo", 100}, [](kvui::DialogDriver& d) {
        ASSERT_NE(::CreateWindowExW(0, L"KvTestCellGrid", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 60, d.window(),
                                    reinterpret_cast<HMENU>(1099), nullptr, nullptr),
                  nullptr);
        d.editCell(1099, POINT{50, 30}, L"1.18");
        d.editCell(1099, POINT{50, 50}, L"9"); // below the cells: no editor opens
        d.cancel();
    });
    DemoDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(gridCells[1], L"1.18") << "the old text typed over, stored by Enter";
    EXPECT_EQ(gridCells[0], L"1.10");
    const std::vector<std::wstring> f = takeUiFailures();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NE(f[0].find(L"no in-place editor opened at 50,50 of control 1099"), std::wstring::npos) << kv::toUtf8(f[0]);
    ::UnregisterClassW(L"KvTestCellGrid", nullptr);
}

} // namespace

// Escape held down by the driver answers the asynchronous key-state polls for so many polls,
// then the key is up again; other keys stay as they are.
TEST(UiDriverKeys, EscapeHeldForPolls) {
    kvui::UiDriver driver;
    EXPECT_GE(GetAsyncKeyState(VK_ESCAPE), 0);
    driver.holdEscape(2);
    EXPECT_GE(GetAsyncKeyState(VK_RETURN), 0);
    EXPECT_LT(GetAsyncKeyState(VK_ESCAPE), 0);
    EXPECT_LT(GetAsyncKeyState(VK_ESCAPE), 0);
    EXPECT_GE(GetAsyncKeyState(VK_ESCAPE), 0);
    driver.holdEscape(5);
    driver.holdEscape(0);
    EXPECT_GE(GetAsyncKeyState(VK_ESCAPE), 0);
}
