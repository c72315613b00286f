// Dialog templates, the dialog manager, modal loops answered by a driver,
// message boxes, file dialogs, menus and resources.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"

using namespace kvwintest;

namespace {

const std::vector<std::wstring> kDemo = {
    L"caption = Raumdaten",
    L"size = 200, 150",
    L"font = 8",
    L"style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME",
    L"control = 1001, Edit, WS_TABSTOP | ES_AUTOHSCROLL, 7, 7, 50, 14, \"\"",
    L"control = 1002, Button, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 25, 80, 10, \"Tragend\"",
    L"control = 1003, ComboBox, CBS_DROPDOWNLIST | WS_TABSTOP, 7, 40, 80, 60, \"\"",
    L"control = IDOK, Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 130, 50, 14, \"OK\"",
    L"control = IDCANCEL, Button, WS_TABSTOP, 145, 130, 50, 14, \"Abbrechen\"",
};

struct DemoValues {
    std::wstring text;
    bool checked = false;
    int combo = -1;
};

INT_PTR demoProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_INITDIALOG) {
        SetWindowLongPtrW(h, DWLP_USER, l);
        for (const wchar_t* t : {L"Beton", L"Holz"})
            SendDlgItemMessageW(h, 1003, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        return TRUE;
    }
    if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        if (LOWORD(w) == IDOK) {
            auto* v = reinterpret_cast<DemoValues*>(GetWindowLongPtrW(h, DWLP_USER));
            wchar_t buf[32];
            GetDlgItemTextW(h, 1001, buf, 32);
            v->text = buf;
            v->checked = IsDlgButtonChecked(h, 1002) == BST_CHECKED;
            v->combo = static_cast<int>(SendDlgItemMessageW(h, 1003, CB_GETCURSEL, 0, 0));
        }
        EndDialog(h, LOWORD(w));
        return TRUE;
    }
    return FALSE;
}

kvwin::ModalAnswer answered() { return kvwin::ModalAnswer{kvwin::ModalOutcome::Answered}; }

} // namespace

TEST(KvwinDialogTemplate, ParsesTheGrammarAndConvertsDialogUnitsWithMulDiv) {
    kvwin::ResourceSection s;
    s.lines = kDemo;
    for (size_t i = 0; i < s.lines.size(); ++i) s.lineNumbers.push_back(static_cast<int>(i) + 2);
    kvwin::DialogTemplate t;
    std::vector<kvwin::TemplateIssue> issues;
    ASSERT_TRUE(kvwin::parseDialogTemplate(s, t, &issues)) << (issues.empty() ? "" : kv::toUtf8(issues[0].message));
    EXPECT_EQ(t.caption, L"Raumdaten");
    EXPECT_EQ(t.cx, 200);
    ASSERT_EQ(t.controls.size(), 5u);
    EXPECT_EQ(t.controls[3].id, IDOK);
    EXPECT_EQ(t.controls[1].text, L"Tragend");
    RECT px = kvwin::dialogUnitsToPixels(t.controls[0].units, t.fontSize);
    EXPECT_EQ(px.left, 11);
    EXPECT_EQ(px.top, 11);
    EXPECT_EQ(px.right - px.left, 75);
    EXPECT_EQ(px.bottom - px.top, 21);
    SIZE base = kvwin::dialogBaseUnits(8);
    EXPECT_EQ(base.cx, 6);
    EXPECT_EQ(base.cy, 12);
}

TEST(KvwinDialogTemplate, AControlGetsItsExactSizeWhereverItStands) {
    // 41 x 13 units are 61.5 x 19.5 px: 62 x 20. At (7, 7) the corners round to 11 and 72 (61
    // apart), at (8, 8) to 12 and 74 (62 apart); the size must not depend on the place.
    MemoryResources res;
    res.sections[L"|dialog 100"] = {L"size = 120, 60", L"control = 1001, Edit, 0, 7, 7, 41, 13, \"\"",
                                    L"control = 1002, Edit, 0, 60, 30, 41, 13, \"\""};
    kvwin::DialogTemplate t;
    ASSERT_TRUE(kvwin::findDialogTemplate(L"", 100, t));
    HWND dlg = kvwin::createDialogFromTemplate(
        t, nullptr, nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_TRUE(dlg);
    POINT o{0, 0};
    ClientToScreen(dlg, &o);
    const struct {
        int id;
        POINT at;
    } cases[] = {{1001, {11, 11}}, {1002, {90, 45}}};
    for (const auto& c : cases) {
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, c.id), &r);
        EXPECT_EQ(r.left - o.x, c.at.x) << c.id;
        EXPECT_EQ(r.top - o.y, c.at.y) << c.id;
        EXPECT_EQ(r.right - r.left, 62) << c.id;
        EXPECT_EQ(r.bottom - r.top, 20) << c.id;
    }
    DestroyWindow(dlg);
}

TEST(KvwinDialogTemplate, ReportsEachFaultWithItsLine) {
    struct Case {
        std::wstring line;
        std::wstring message;
    };
    const Case cases[] = {
        {L"control = 1005, Edit, 0, 7, 7, 50, \"zu kurz\"", L"malformed control line"},
        {L"control = 1005, NoSuchCtrl, 0, 7, 7, 50, 14, \"\"", L"unknown class NoSuchCtrl"},
        {L"control = 1001, Edit, 0, 7, 7, 50, 14, \"\"", L"duplicate control id 1001"},
        {L"control = 1005, Edit, ES_NOSUCH, 7, 7, 50, 14, \"\"", L"unknown style ES_NOSUCH"},
        {L"colour = red", L"unknown key colour"},
        {L"size = 200", L"malformed size"},
    };
    for (const Case& c : cases) {
        kvwin::ResourceSection s;
        s.lines = {L"size = 100, 50", L"control = 1001, Edit, 0, 7, 7, 50, 14, \"\"", c.line};
        s.lineNumbers = {10, 11, 12};
        kvwin::DialogTemplate t;
        std::vector<kvwin::TemplateIssue> issues;
        EXPECT_FALSE(kvwin::parseDialogTemplate(s, t, &issues)) << kv::toUtf8(c.line);
        ASSERT_FALSE(issues.empty());
        EXPECT_EQ(issues[0].line, 12);
        EXPECT_NE(issues[0].message.find(c.message), std::wstring::npos) << kv::toUtf8(issues[0].message);
    }
    // A custom class is known once the template declares it.
    kvwin::ResourceSection s;
    s.lines = {L"size = 100, 50", L"classes = QzUiGridCtrl", L"control = 1114, QzUiGridCtrl, 0, 7, 7, 50, 14, \"\""};
    s.lineNumbers = {2, 3, 4};
    kvwin::DialogTemplate t;
    EXPECT_TRUE(kvwin::parseDialogTemplate(s, t, nullptr));
}

class DialogRun : public ::testing::Test {
protected:
    MemoryResources res;
    void SetUp() override {
        res.sections[L"|dialog 100"] = kDemo;
        res.sections[L"KvTest|dialog 100"] = kDemo;
        kv::Transcript::instance().clear();
    }
    void TearDown() override { kvwin::pumpMessages(); }
};

TEST_F(DialogRun, ADriverAnswersThroughClicksAndKeys) {
    HWND seen = nullptr;
    RECT editRect{};
    FunctionDriver driver([&](kvwin::ModalRequest& r) {
        EXPECT_EQ(r.kind, kvwin::ModalKind::Dialog);
        EXPECT_EQ(r.templateId, 100);
        EXPECT_EQ(r.caption, L"Raumdaten");
        seen = r.window;
        HWND edit = GetDlgItem(r.window, 1001);
        GetWindowRect(edit, &editRect);
        POINT o{0, 0};
        ClientToScreen(r.window, &o);
        OffsetRect(&editRect, -o.x, -o.y);
        kvwin::postClick(edit);
        kvwin::postChars(L"42");
        kvwin::postClick(GetDlgItem(r.window, 1002));
        EXPECT_TRUE(kvwin::postSelect(GetDlgItem(r.window, 1003), 1));
        kvwin::pumpMessages();
        kvwin::postClick(GetDlgItem(r.window, IDOK));
        kvwin::pumpMessages();
        return answered();
    });
    DemoValues v;
    INT_PTR result = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, demoProc, reinterpret_cast<LPARAM>(&v));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(v.text, L"42");
    EXPECT_TRUE(v.checked);
    EXPECT_EQ(v.combo, 1);
    EXPECT_EQ(editRect.left, 11);
    EXPECT_EQ(editRect.top, 11);
    EXPECT_EQ(editRect.right - editRect.left, 75);
    EXPECT_EQ(editRect.bottom - editRect.top, 21);
    EXPECT_FALSE(IsWindow(seen)) << "DialogBoxParamW destroys its dialog";
}

TEST_F(DialogRun, TabMovesThroughTheControlsAndEnterPressesTheDefaultButton) {
    std::vector<int> order;
    FunctionDriver driver([&](kvwin::ModalRequest& r) {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1001) << "the first tab stop has the focus";
        for (int i = 0; i < 5; ++i) {
            kvwin::postKey(VK_TAB);
            kvwin::pumpMessages();
            order.push_back(GetDlgCtrlID(GetFocus()));
        }
        kvwin::postKey(VK_RETURN);
        kvwin::pumpMessages();
        return answered();
    });
    DemoValues v;
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, demoProc, reinterpret_cast<LPARAM>(&v)), IDOK);
    EXPECT_EQ(order, (std::vector<int>{1002, 1003, IDOK, IDCANCEL, 1001}));
}

TEST_F(DialogRun, EscapeAndTheCloseBoxCancel) {
    for (int way = 0; way < 2; ++way) {
        FunctionDriver driver([&](kvwin::ModalRequest& r) {
            if (way == 0) kvwin::postKey(VK_ESCAPE);
            else PostMessageW(r.window, WM_SYSCOMMAND, SC_CLOSE, 0);
            kvwin::pumpMessages();
            return answered();
        });
        DemoValues v;
        v.text = L"alt";
        EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, demoProc, reinterpret_cast<LPARAM>(&v)),
                  IDCANCEL);
        EXPECT_EQ(v.text, L"alt");
    }
}

TEST_F(DialogRun, UnansweredDialogsEndWithMinusOneAndSayWhy) {
    // No driver at all.
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, demoProc, 0), -1);
    EXPECT_NE(kv::Transcript::instance().text().find(L":100 \"Raumdaten\" was not answered"), std::wstring::npos);
    {
        // A handler that returns without ending the dialog.
        FunctionDriver driver([](kvwin::ModalRequest&) { return answered(); });
        DemoValues v;
        EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, demoProc, reinterpret_cast<LPARAM>(&v)), -1);
        EXPECT_NE(kv::Transcript::instance().text().find(L"was not ended by its handler"), std::wstring::npos);
        // The cancel policy sends IDCANCEL.
        driver.fn = [](kvwin::ModalRequest&) { return kvwin::ModalAnswer{kvwin::ModalOutcome::Cancelled}; };
        EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, demoProc, reinterpret_cast<LPARAM>(&v)),
                  IDCANCEL);
    }
    // A missing template.
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, demoProc, 0), -1);
    EXPECT_NE(kv::Transcript::instance().text().find(L":999 has no template"), std::wstring::npos);
    // A malformed template names the line.
    res.sections[L"|dialog 101"] = {L"size = 10, 10", L"control = 5, Edit, 0, 1, 2"};
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(101), nullptr, demoProc, 0), -1);
    EXPECT_NE(kv::Transcript::instance().text().find(L"line 3: malformed control line"), std::wstring::npos);
}

namespace {
HWND gInnerActive = nullptr;
INT_PTR outerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND && LOWORD(w) == 1002) {
        // The check box opens a nested dialog, answered by the same driver.
        INT_PTR inner = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), h, demoProc, GetWindowLongPtrW(h, DWLP_USER));
        gInnerActive = GetActiveWindow();
        SetDlgItemTextW(h, 1001, inner == IDOK ? L"innen ok" : L"innen nicht");
        return TRUE;
    }
    if (m == WM_COMMAND && LOWORD(w) == IDOK) {
        EndDialog(h, IDOK);
        return TRUE;
    }
    if (m == WM_INITDIALOG) {
        SetWindowLongPtrW(h, DWLP_USER, l);
        return TRUE;
    }
    return FALSE;
}
} // namespace

TEST_F(DialogRun, NestedDialogsTakeTheirHandlersInTurnAndActivationReturns) {
    std::vector<HWND> asked;
    HWND outerEdit = nullptr;
    std::wstring outerText;
    FunctionDriver driver([&](kvwin::ModalRequest& r) {
        asked.push_back(r.window);
        if (asked.size() == 1) {
            outerEdit = GetDlgItem(r.window, 1001);
            kvwin::postClick(GetDlgItem(r.window, 1002));
            kvwin::pumpMessages();
            EXPECT_EQ(gInnerActive, r.window) << "the outer dialog is active again";
            wchar_t buf[32];
            GetWindowTextW(outerEdit, buf, 32);
            outerText = buf;
        }
        kvwin::postClick(GetDlgItem(r.window, IDOK));
        kvwin::pumpMessages();
        return answered();
    });
    DemoValues v;
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, outerProc, reinterpret_cast<LPARAM>(&v)), IDOK);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0], asked[1]);
    EXPECT_EQ(outerText, L"innen ok");
}

namespace {
INT_PTR selfDestroyingProc(HWND h, UINT m, WPARAM w, LPARAM) {
    if (m == WM_COMMAND && LOWORD(w) == 1002) {
        DestroyWindow(h); // instead of EndDialog
        return TRUE;
    }
    return m == WM_INITDIALOG ? TRUE : FALSE;
}
} // namespace

TEST_F(DialogRun, ADialogDestroyedByItsOwnHandlerEndsTheLoopWithoutACrash) {
    FunctionDriver driver([&](kvwin::ModalRequest& r) {
        kvwin::postClick(GetDlgItem(r.window, 1002));
        kvwin::postClick(GetDlgItem(r.window, IDOK)); // its target is gone when it is read
        kvwin::pumpMessages();
        return answered();
    });
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, selfDestroyingProc, 0), -1);
    MSG m{};
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "messages for destroyed windows are dropped";
}

TEST(KvwinModal, MessageBoxAsksTheDriverAndWritesTheText) {
    kv::Transcript::instance().clear();
    EXPECT_EQ(MessageBoxW(nullptr, L"Speichern?", L"Demo", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO)
        << "without a driver: the default button";
    std::wstring asked;
    FunctionDriver driver([&](kvwin::ModalRequest& r) {
        EXPECT_EQ(r.kind, kvwin::ModalKind::MessageBox);
        asked = r.text;
        kvwin::ModalAnswer a = answered();
        a.result = IDNO;
        return a;
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"Wand löschen?", nullptr, MB_YESNOCANCEL), 7);
    EXPECT_EQ(asked, L"Wand löschen?");
    EXPECT_NE(kv::Transcript::instance().text().find(L"[message box] Korvex: Wand löschen?"), std::wstring::npos);
    EXPECT_EQ(MessageBoxW(nullptr, L"Nur OK", nullptr, MB_OK), 0) << "IDNO is not a button of an OK box";
}

TEST(KvwinModal, SaveDialogAppendsTheDefaultExtension) {
    std::wstring proposed, filter;
    FunctionDriver driver([&](kvwin::ModalRequest& r) {
        EXPECT_EQ(r.kind, kvwin::ModalKind::FileSave);
        proposed = r.file->lpstrFile;
        for (auto& [name, pattern] : kvwin::fileFilters(*r.file)) filter += name + L"|" + pattern + L"|";
        kvwin::ModalAnswer a = answered();
        a.fileName = LR"(C:\out\EG)";
        return a;
    });
    wchar_t file[MAX_PATH] = L"Raum";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = L"XML-Dateien (*.xml)\0*.xml\0Alle Dateien\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = L"xml";
    ASSERT_TRUE(GetSaveFileNameW(&ofn));
    EXPECT_STREQ(file, LR"(C:\out\EG.xml)");
    EXPECT_EQ(ofn.nFileOffset, 7);
    EXPECT_EQ(proposed, L"Raum");
    EXPECT_EQ(filter, L"XML-Dateien (*.xml)|*.xml|Alle Dateien|*.*|");
    driver.fn = [](kvwin::ModalRequest&) { return kvwin::ModalAnswer{kvwin::ModalOutcome::Cancelled}; };
    EXPECT_FALSE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // A buffer too small fails without writing past it.
    driver.fn = [](kvwin::ModalRequest&) {
        kvwin::ModalAnswer a = answered();
        a.fileName = LR"(C:\a\very\long\name.xml)";
        return a;
    };
    wchar_t small[8] = L"x";
    ofn.lpstrFile = small;
    ofn.nMaxFile = 8;
    EXPECT_FALSE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
}

namespace {
std::vector<WPARAM> gCommands;
LRESULT ownerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND) gCommands.push_back(w);
    return DefWindowProcW(h, m, w, l);
}
} // namespace

TEST(KvwinModal, MenuAnswerSendsTheCommandToItsOwner) {
    MemoryResources res;
    res.sections[L"|menu 7"] = {L"popup = Bearbeiten", L"item = 1033, &Öffnen", L"item = 1034, Löschen, grayed",
                                L"separator", L"end"};
    HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(7));
    ASSERT_TRUE(bar);
    HMENU popup = GetSubMenu(bar, 0);
    ASSERT_TRUE(popup);
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    EXPECT_EQ(GetMenuState(popup, 1034, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ownerProc;
    wc.lpszClassName = L"KvTestMenuOwner";
    RegisterClassExW(&wc);
    HWND owner =
        CreateWindowExW(0, L"KvTestMenuOwner", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    UINT answer = 1033;
    FunctionDriver driver([&](kvwin::ModalRequest& r) {
        EXPECT_EQ(r.kind, kvwin::ModalKind::Menu);
        kvwin::ModalAnswer a = answered();
        a.command = answer;
        return a;
    });
    gCommands.clear();
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 0, 0, 0, owner, nullptr));
    ASSERT_EQ(gCommands.size(), 1u);
    EXPECT_EQ(LOWORD(gCommands[0]), 1033);
    answer = 1034;
    EXPECT_FALSE(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, owner, nullptr)) << "a grayed item cannot be chosen";
    DestroyMenu(bar);
    DestroyWindow(owner);
}

TEST(KvwinResources, ResizeLayoutsAreUtf16AndHelpCallsAreRecorded) {
    MemoryResources res;
    res.sections[L"|resize 3"] = {L"1001 = x", L"Ä"};
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(3), L"RESIZE");
    ASSERT_TRUE(r);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, r)));
    std::wstring text = L"1001 = x\r\nÄ";
    ASSERT_EQ(SizeofResource(nullptr, r), text.size() * 2);
    EXPECT_EQ(bytes[0], '1');
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[text.size() * 2 - 2], 0xC4);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(4), L"RESIZE"), nullptr);

    kvwin::clearHelpCalls();
    EXPECT_TRUE(HtmlHelpW(nullptr, L"Zeva.chm", HH_HELP_CONTEXT, 20115));
    ASSERT_EQ(kvwin::helpCalls().size(), 1u);
    EXPECT_EQ(kvwin::helpCalls()[0].file, L"Zeva.chm");
    EXPECT_EQ(kvwin::helpCalls()[0].contextId, 20115u);
}
