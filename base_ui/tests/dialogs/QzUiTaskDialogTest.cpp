// The task dialog: remembered answers (and stored texts that are no answer),
// answers by button set when a button or the close box ends it, the hidden
// check box and the layout that grows with the texts up to the content limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiTaskDialog.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/controls.h"
#include "kvwin/dialogs.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"
#include "testkit/UiFixture.h"

#include "FrameworkDialogFixture.h"

namespace {

constexpr const wchar_t* kName = L"KvTestUeberschreiben";

class TaskDialogTest : public FrameworkDialogFixture {
protected:
    void expectTaskDialog(std::function<void(kvui::DialogDriver&)> handler) {
        ui().expectDialog({zeva::ui::kResourceModule, QzUiTaskDialog::kTemplateId}, std::move(handler));
    }
    static unsigned show(unsigned style, bool remember, const CString& content = L"Der Stil ist schon vorhanden.",
                         const CString& instruction = L"Stil überschreiben?") {
        return QzUiTaskDialog::ShowDialog(nullptr, L"Trelvo", instruction, content, kName, CString(), 0, style,
                                          remember);
    }
    static CString stored() { return FrameworkDialogFixture::stored(L"General\\TaskDialogs", kName); }
    static void store(const wchar_t* text) { FrameworkDialogFixture::store(L"General\\TaskDialogs", kName, text); }
    static CRect rectOf(HWND dialog, int id) {
        CRect rect;
        ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
        return rect;
    }
};

TEST_F(TaskDialogTest, ATickedAnswerIsRememberedPerUnitAndReturnedWithoutADialog) {
    expectTaskDialog([](kvui::DialogDriver& d) {
        EXPECT_EQ(d.caption(), L"Trelvo");
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(d.window(), QzUiTaskDialog::kRememberId)));
        d.check(QzUiTaskDialog::kRememberId);
        d.click(QzUiTaskDialog::kSecondButtonId);
    });
    EXPECT_EQ(show(35, true), static_cast<unsigned>(IDNO));
    EXPECT_EQ(stored(), CString(L"7"));
    // Kept below the metric unit key.
    HKEY key = nullptr;
    const std::wstring path = std::wstring(QzRegistry_::get_key_QZ_OPTRA_PATH()) + L"\\General\\TaskDialogs\\UNIT_MM";
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    if (key) RegCloseKey(key);

    // The UI driver fails on any dialog now.
    EXPECT_EQ(show(35, true), static_cast<unsigned>(IDNO));
    // Without remembering the dialog shows again.
    expectTaskDialog([](kvui::DialogDriver& d) { d.click(QzUiTaskDialog::kFirstButtonId); });
    EXPECT_EQ(show(35, false), static_cast<unsigned>(IDYES));
}

TEST_F(TaskDialogTest, HelpNeedsAFileAndAContext) {
    kvwin::clearHelpCalls();
    for (unsigned long context : {0ul, 77ul}) {
        expectTaskDialog([](kvui::DialogDriver& d) {
            ::SendMessageW(d.window(), WM_HELP, 0, 0);
            d.click(QzUiTaskDialog::kLastButtonId);
        });
        EXPECT_EQ(QzUiTaskDialog::ShowDialog(nullptr, L"Trelvo", L"Hinweis", L"Text", kName, L"TrelvoAreas.chm",
                                             context, 64, false),
                  static_cast<unsigned>(IDOK));
    }
    const auto calls = kvwin::helpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, std::wstring(ZevaDbApp::helpPath().GetString()) + L"TrelvoAreas.chm");
    EXPECT_EQ(calls[0].command, 15u);
    EXPECT_EQ(calls[0].contextId, 77u);
}

TEST_F(TaskDialogTest, StoredTextsThatAreNoAnswerShowTheDialog) {
    for (const wchar_t* text : {L"-1", L"abc", L"", L"7x"}) {
        SCOPED_TRACE(testing::Message() << CString(text).GetString());
        store(text);
        expectTaskDialog([](kvui::DialogDriver& d) { d.click(QzUiTaskDialog::kLastButtonId); });
        EXPECT_EQ(show(4, true), static_cast<unsigned>(IDNO));
    }
    store(L"42"); // a number is returned as stored, answer or not
    EXPECT_EQ(show(4, true), 42u);
}

TEST_F(TaskDialogTest, ClosingTheWindowAnswersTheLastColumnAndRemembersNothing) {
    expectTaskDialog([](kvui::DialogDriver& d) {
        d.check(QzUiTaskDialog::kRememberId);
        d.closeBox();
    });
    EXPECT_EQ(show(2, true), static_cast<unsigned>(IDIGNORE));
    EXPECT_EQ(stored(), CString(L"<missing>"));
}

TEST_F(TaskDialogTest, ButtonSetsAnswerByTheButtonThatEndedTheDialog) {
    struct Case {
        unsigned style;
        int pressed;
        unsigned answer;
    };
    const Case cases[] = {
        {0, QzUiTaskDialog::kLastButtonId, IDOK},
        {1, QzUiTaskDialog::kSecondButtonId, IDOK},
        {1, 0, IDCANCEL},
        {2, QzUiTaskDialog::kFirstButtonId, IDABORT},
        {2, QzUiTaskDialog::kSecondButtonId, IDRETRY},
        {2, 0, IDIGNORE},
        {3, QzUiTaskDialog::kFirstButtonId, IDYES},
        {3, QzUiTaskDialog::kLastButtonId, IDCANCEL},
        {4, QzUiTaskDialog::kSecondButtonId, IDYES},
        {5, QzUiTaskDialog::kSecondButtonId, IDRETRY},
        {5, 0, IDCANCEL},
        {7, QzUiTaskDialog::kFirstButtonId, IDCANCEL},
        {48 + 4, QzUiTaskDialog::kLastButtonId, IDNO},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QzUiTaskDialog::answerFor(c.style, c.pressed), c.answer) << c.style << " " << c.pressed;

    // The captions and the visible buttons of a set; sets above 5 keep the template's.
    expectTaskDialog([](kvui::DialogDriver& d) {
        HWND h = d.window();
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, QzUiTaskDialog::kFirstButtonId)));
        wchar_t text[64] = {};
        ::GetWindowTextW(::GetDlgItem(h, QzUiTaskDialog::kSecondButtonId), text, 64);
        EXPECT_EQ(CString(text), zeva::ui::text(10683));
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(h, QzUiTaskDialog::kSecondButtonId));
        d.click(QzUiTaskDialog::kLastButtonId);
    });
    EXPECT_EQ(show(4, false), static_cast<unsigned>(IDNO));
    expectTaskDialog([](kvui::DialogDriver& d) {
        for (int id = QzUiTaskDialog::kFirstButtonId; id <= QzUiTaskDialog::kLastButtonId; ++id)
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(d.window(), id))) << id;
        d.click(QzUiTaskDialog::kFirstButtonId);
    });
    EXPECT_EQ(show(9, false), static_cast<unsigned>(IDCANCEL));
}

TEST_F(TaskDialogTest, TheLayoutGrowsWithTheTextsUpToTheContentLimit) {
    CString longContent;
    for (int i = 0; i < 60; ++i) longContent += L"Eine Zeile des Inhalts\n";
    int withBox = 0;
    expectTaskDialog([&](kvui::DialogDriver& d) {
        HWND h = d.window();
        EXPECT_EQ(rectOf(h, QzUiTaskDialog::kContentId).Height(), 300);
        EXPECT_NE(::GetWindowLongW(::GetDlgItem(h, QzUiTaskDialog::kContentId), GWL_STYLE) & WS_VSCROLL, 0);
        EXPECT_EQ(rectOf(h, QzUiTaskDialog::kMainInstructionId).Width(), 150); // one word
        // The buttons stay on one row below the content.
        const CRect first = rectOf(h, QzUiTaskDialog::kFirstButtonId);
        EXPECT_EQ(first.top, rectOf(h, QzUiTaskDialog::kLastButtonId).top);
        EXPECT_GE(first.top, rectOf(h, QzUiTaskDialog::kContentId).bottom);
        CRect window;
        ::GetWindowRect(h, &window);
        withBox = window.Height();
        d.click(QzUiTaskDialog::kFirstButtonId);
    });
    EXPECT_EQ(show(3, true, longContent, L"Überschreiben?"), static_cast<unsigned>(IDYES));

    // Without remembering the check box is hidden and the dialog shorter by its height.
    int withoutBox = 0;
    int boxHeight = 0;
    expectTaskDialog([&](kvui::DialogDriver& d) {
        HWND h = d.window();
        HWND box = ::GetDlgItem(h, QzUiTaskDialog::kRememberId);
        EXPECT_FALSE(::IsWindowVisible(box));
        boxHeight = rectOf(h, QzUiTaskDialog::kRememberId).Height();
        CRect window;
        ::GetWindowRect(h, &window);
        withoutBox = window.Height();
        d.click(QzUiTaskDialog::kFirstButtonId);
    });
    EXPECT_EQ(show(3, false, longContent, L"Überschreiben?"), static_cast<unsigned>(IDYES));
    EXPECT_EQ(withBox - withoutBox, boxHeight);
}

} // namespace
