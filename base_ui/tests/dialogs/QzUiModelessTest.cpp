// Worksheet and modeless dialogs beside the drawing: the keys that close them,
// the Escape that cancels the running command, drawing switching given back
// exactly once, the shared position, the keywords their buttons type.
#include <gtest/gtest.h>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseUi/JnUiDlgWorksheet.h"
#include "ZevaBaseUi/QzUiJigPrompt.h"
#include "ZevaBaseUi/QzUiModeless.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"

namespace {

constexpr const char* kSheets = "[dialog 1000]\ncaption = Blatt\nsize = 120, 60\n"
                                "control = IDOK, Button, BS_DEFPUSHBUTTON, 7, 40, 50, 14, OK\n"
                                "control = IDCANCEL, Button, 0, 60, 40, 50, 14, Abbrechen\n";

class Sheet : public JnUiDlgWorksheet {
public:
    Sheet() : JnUiDlgWorksheet(L"KvTestSheets", 1000, 0, nullptr, 0, false) {}
};

class ModalSheet : public JnUiDlgWorksheetModal {
public:
    ModalSheet() : JnUiDlgWorksheetModal(L"KvTestSheets", 1000, 0, nullptr, 0, false) {}
    bool saveDialogSettings() override {
        ++saves;
        return true;
    }
    int saves = 0;
};

class ModelessPalette : public QzUiModeless {
public:
    explicit ModelessPalette(QzUiJigPrompt* prompt = nullptr) : QzUiModeless(L"KvTestSheets", 1000, prompt, false) {}
    unsigned getHelpId() override { return 0; }
    using QzUiModeless::doButtonAction;
    using QzUiModeless::getKeywordFromStrings;
};

class DragPrompt : public QzUiJigPrompt {
public:
    DragPrompt() : QzUiJigPrompt(L"", L"Punkt", nullptr) {}
    void applyDataChanges() override {}
};

class ModelessTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        addResourceModule(L"KvTestSheets", kSheets);
        queue().clear();
        queue().endCommand();
        KvApDocManager& docs = KvApDocManager::instance();
        if (!docs.curDocument()) {
            ASSERT_EQ(docs.newDocument(mDoc), Korv::eOk);
        }
    }
    void TearDown() override {
        queue().clear();
        queue().endCommand();
        if (mDoc) (void)KvApDocManager::instance().closeDocument(mDoc);
        FrameworkDialogFixture::TearDown();
    }
    static kvcore::InputQueue& queue() { return kvcore::InputQueue::instance(); }
    static bool switching() { return KvApDocManager::instance().isDocumentActivationEnabled(); }
    static void key(CWnd& dialog, UINT vk) {
        MSG msg{dialog.GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
        EXPECT_TRUE(dialog.PreTranslateMessage(&msg));
    }
    KvApDocument* mDoc = nullptr;
};

TEST_F(ModelessTest, EnterClosesAModelessWorksheetAndCancelsTheCommand) {
    KvEdCommandStack::Scope running(L"TESTSHEET"); // what the Escape cancels
    {
        Sheet sheet;
        EXPECT_FALSE(switching());
        EXPECT_EQ(sheet.getHelpId(), 13000u);
        sheet.setIsModeless(true);
        ASSERT_TRUE(sheet.Create(1000, nullptr));
        key(sheet, VK_RETURN);
        EXPECT_TRUE(sheet.wasCanceled());
        kvcore::InputItem item;
        ASSERT_FALSE(queue().empty());
        ASSERT_TRUE(queue().next(item, L""));
        EXPECT_EQ(item.kind, kvcore::InputItem::kEscape);
    }
    EXPECT_TRUE(switching());

    {
        Sheet byCommand;
        byCommand.setIsModeless(true);
        ASSERT_TRUE(byCommand.Create(1000, nullptr));
        byCommand.setClosedByPrompt(true);
        byCommand.SendMessage(WM_CLOSE);
        EXPECT_FALSE(byCommand.wasCanceled());
        EXPECT_TRUE(queue().empty());
    }
    // A worksheet never shown gives drawing switching back when it goes.
    { Sheet never; }
    EXPECT_TRUE(switching());
}

TEST_F(ModelessTest, ModalWorksheetOkSavesTheSettingsTwice) {
    ui().expectDialog({L"KvTestSheets", 1000}, [](kvui::DialogDriver& d) { d.ok(); });
    ModalSheet sheet;
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.saves, 2);
    EXPECT_TRUE(sheet.DestroyWindow());
}

TEST_F(ModelessTest, TheHostAsksModelessWindowsWhetherToKeepTheFocus) {
    ModelessPalette palette;
    ASSERT_TRUE(palette.Create(1000, kvedGetKorvFrame()));
    palette.ShowWindow(SW_SHOW);
    palette.setKeepFocus(false);
    EXPECT_FALSE(kvedReturnFocusToCommandLine());
    EXPECT_EQ(::GetFocus(), kvedGetKorvDockCmdLine()->GetSafeHwnd());
    palette.SetFocus();
    palette.setKeepFocus(true);
    EXPECT_TRUE(kvedReturnFocusToCommandLine());
    EXPECT_EQ(::GetFocus(), palette.GetSafeHwnd());
}

TEST_F(ModelessTest, PalettesShareOnePositionKeptInsideTheScreen) {
    store(L"General\\Dialogs", L"ModelessLeft", L"-50");
    store(L"General\\Dialogs", L"ModelessTop", L"30");
    CRect client;
    kvedGetKorvFrame()->GetClientRect(&client);
    kvedGetKorvFrame()->ClientToScreen(&client);
    {
        ModelessPalette palette;
        palette.EnableSaveRestoreFlags(L"Areas\\Palette", false, true);
        ASSERT_TRUE(palette.Create(1000, kvedGetKorvFrame()));
        CRect r;
        palette.GetWindowRect(&r);
        EXPECT_EQ(r.left, std::max(0L, static_cast<long>(client.left - 50)));
        EXPECT_EQ(r.top, client.top + 30);
        palette.MoveWindow(client.left + 40, client.top + 20, r.Width(), r.Height());
    }
    EXPECT_EQ(stored(L"General\\Dialogs", L"ModelessLeft"), CString(L"40"));
    EXPECT_EQ(stored(L"General\\Dialogs", L"ModelessTop"), CString(L"20"));
    QzRegistry_ flags(L"AREAS\\PALETTE", KvDb::kForRead, CString(), false);
    bool rolledUp = true;
    ASSERT_TRUE(flags.getBool(L"RolledUp", rolledUp, L"1"));
    EXPECT_FALSE(rolledUp) << "a palette never rolls up";
    EXPECT_TRUE(switching());
}

TEST_F(ModelessTest, ButtonsTypeTheirKeywordAndKeysEndThePrompt) {
    struct Case {
        const wchar_t* text;
        const wchar_t* keyword;
    };
    const Case cases[] = {{L"Pick point", L"Pick"}, {L"select Room", L"Room"}, {L"abc def", L"def"},
                          {L"abc ", L"abc"},        {L"einzeln", L"einzeln"},  {L"a b c", L"c"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(ModelessPalette::getKeywordFromStrings(c.text).GetString()), c.keyword) << c.text;

    KvEdCommandStack::Scope running(L"TESTPALETTE"); // the prompt the keyword goes to
    ModelessPalette palette;
    ASSERT_TRUE(palette.Create(1000, kvedGetKorvFrame()));
    palette.doButtonAction(10202);
    EXPECT_TRUE(palette.keepFocus());
    kvcore::InputItem item;
    ASSERT_TRUE(queue().next(item, L""));
    EXPECT_EQ(item.kind, kvcore::InputItem::kText);
    EXPECT_EQ(item.text, std::wstring(zeva::ui::text(10202).Left(2).GetString()));
    EXPECT_FALSE(item.echoed) << "sent without echo";
    EXPECT_TRUE(queue().empty()) << "the line feed ends the input";

    // Enter without prompt marks the dialog closed; with a prompt, the prompt's escape flag.
    key(palette, VK_RETURN);
    EXPECT_TRUE(palette.modelessWasClosed());
    DragPrompt prompt;
    ModelessPalette withPrompt(&prompt);
    ASSERT_TRUE(withPrompt.Create(1000, kvedGetKorvFrame()));
    withPrompt.SetFocus();
    key(withPrompt, VK_ESCAPE);
    EXPECT_TRUE(prompt.escape());
    EXPECT_FALSE(withPrompt.modelessWasClosed());
    ASSERT_NE(kvedGetKorvDockCmdLine(), nullptr);
    EXPECT_EQ(::GetFocus(), kvedGetKorvDockCmdLine()->GetSafeHwnd()) << "closed: the command line has the focus";
    EXPECT_FALSE(withPrompt.keepFocus());
}

} // namespace
