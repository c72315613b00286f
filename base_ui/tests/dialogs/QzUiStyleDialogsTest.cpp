// The save, keynote and name collision dialogs run modally and answered by the
// UI driver: the sentinel name, the overwrite question, invalid names, the
// keynote look-up through a registered service and the collision choice.
#include <gtest/gtest.h>

#include <string>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseUi/JnUiRcpManager.h"
#include "ZevaBaseUi/QzUiCollisionDialog.h"
#include "ZevaBaseUi/QzUiDialogKeynotes.h"
#include "ZevaBaseUi/QzUiImportExportDialog.h"
#include "ZevaBaseUi/QzUiSaveDlg.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "kvwin/controls.h"
#include "qelarch/QelDbStyles.h"

namespace {

std::wstring itemText(HWND window) {
    wchar_t buffer[512] = {};
    ::GetWindowTextW(window, buffer, 512);
    return buffer;
}

std::vector<std::wstring> comboItems(HWND combo) {
    std::vector<std::wstring> out;
    const int n = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t buffer[512] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        out.emplace_back(buffer);
    }
    return out;
}

// The name as the user leaves it in the combo box's field.
void setName(kvui::DialogDriver& d, const wchar_t* text) {
    const HWND combo = d.control(QzUiSaveDlg::kNameCombo);
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SetWindowTextW(combo, text);
}

class StyleDialogsTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        for (const wchar_t* n : {L"Aussenwand", L"Sfbmo383"}) {
            KvDbObjectId id;
            ASSERT_EQ(QelDbStyle::create(mDb.get(), QelDbWallStyle::desc(), n, id), Korv::eOk);
        }
    }
    // Runs the save dialog; `act` types and answers; the result and the accepted name.
    std::pair<INT_PTR, std::wstring> runSave(const std::function<void(kvui::DialogDriver&)>& act) {
        ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiSaveDlg::kTemplate)}, act);
        QzUiSaveDlg dialog(QelDbWallStyle::desc(), nullptr, nullptr);
        dialog.setData(CString(L"Vorgabe"), CString(L"Text"));
        const INT_PTR result = dialog.DoModal();
        CString name, description;
        dialog.getData(name, description);
        return {result, name.GetString()};
    }
};

TEST_F(StyleDialogsTest, SaveDialogHidesTheSentinelButAsksBeforeOverwritingIt) {
    std::wstring question;
    auto run = runSave([&](kvui::DialogDriver& d) {
        const auto items = comboItems(d.control(QzUiSaveDlg::kNameCombo));
        EXPECT_EQ(items, (std::vector<std::wstring>{L"Aussenwand"}));
        setName(d, L"Sfbmo383");
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            question = r.text;
            EXPECT_EQ(r.type & 0xF, static_cast<UINT>(MB_YESNO));
            return IDYES;
        });
        d.ok();
    });
    EXPECT_EQ(run.first, IDOK);
    EXPECT_EQ(run.second, L"Sfbmo383");
    CString expected;
    expected.Format(zeva::ui::text(10421).GetString(), L"Sfbmo383");
    EXPECT_EQ(question, std::wstring(expected.GetString()));
}

TEST_F(StyleDialogsTest, SaveDialogRefusalsKeepItOpenWithTheirMessage) {
    auto run = runSave([&](kvui::DialogDriver& d) {
        const HWND message = d.control(QzUiSaveDlg::kMessageStatic);
        // Another letter case is another name: no question.
        setName(d, L"");
        d.ok();
        EXPECT_EQ(itemText(message), std::wstring(zeva::ui::text(10423).GetString()));
        setName(d, L"Wand/A");
        d.ok();
        EXPECT_EQ(itemText(message), std::wstring(zeva::ui::text(10440).GetString()));
        setName(d, L"Aussenwand");
        ui().expectMessageBox(IDNO);
        d.ok();
        EXPECT_EQ(itemText(message), L" ");
        setName(d, L"aussenwand");
        d.ok();
    });
    EXPECT_EQ(run.first, IDOK);
    EXPECT_EQ(run.second, L"aussenwand");

    // Cancel leaves what setData gave.
    run = runSave([&](kvui::DialogDriver& d) {
        setName(d, L"Neu");
        d.cancel();
    });
    EXPECT_EQ(run.first, IDCANCEL);
    EXPECT_EQ(run.second, L"Vorgabe");
}

class FakeKeynotes : public JnUiRcpManager {
public:
    int getKeynoteText(const CString& keynote, long&, CString& text) override {
        ++lookups;
        if (keynote != L"04.100") return 1;
        text = L"Mauerwerk";
        return 0;
    }
    bool selectKeynote(const CString&, CString& chosen, CString& text) override {
        chosen = L"05.200";
        text = L"Beton";
        return true;
    }
    int lookups = 0;
};

TEST_F(StyleDialogsTest, KeynoteDialogLooksUpEmptyTextsAtOnceAndReportsUnknownOnes) {
    FakeKeynotes service;
    ZevaUiApp::setRcpManager(&service);
    const auto runWith = [&](const wchar_t* keynote, const std::function<void(kvui::DialogDriver&)>& act,
                             INT_PTR expected) {
        ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiDialogKeynotes::kTemplate)}, act);
        auto dialog = std::make_unique<QzUiDialogKeynotes>(nullptr);
        dialog->setKeynoteData(CString(keynote), CString());
        EXPECT_EQ(dialog->DoModal(), expected);
        return dialog;
    };
    auto found = runWith(
        L"04.100",
        [](kvui::DialogDriver& d) {
            EXPECT_EQ(itemText(d.control(QzUiDialogKeynotes::kTextStatic)), L"Mauerwerk");
            d.ok();
        },
        IDOK);
    EXPECT_TRUE(found->isKeynoteChanged());
    CString keynote, text;
    found->getKeynoteData(keynote, text);
    EXPECT_EQ(std::wstring(text.GetString()), L"Mauerwerk");

    auto unknown = runWith(
        L"99",
        [](kvui::DialogDriver& d) {
            EXPECT_EQ(itemText(d.control(QzUiDialogKeynotes::kTextStatic)),
                      std::wstring(zeva::ui::text(10447).GetString()));
            d.click(QzUiDialogKeynotes::kBrowseButton);
            EXPECT_EQ(itemText(d.control(QzUiDialogKeynotes::kTextStatic)), L"Beton");
            d.ok();
        },
        IDOK);
    unknown->getKeynoteData(keynote, text);
    EXPECT_EQ(std::wstring(keynote.GetString()), L"05.200");

    // An empty keynote looks nothing up.
    service.lookups = 0;
    auto empty = runWith(
        L"", [](kvui::DialogDriver& d) { d.cancel(); }, IDCANCEL);
    EXPECT_EQ(service.lookups, 0);
    empty->getKeynoteData(keynote, text);
    EXPECT_TRUE(keynote.IsEmpty());
    ZevaUiApp::setRcpManager(nullptr);
}

TEST_F(StyleDialogsTest, CollisionDialogListsTheNamesAndGivesTheChoice) {
    QzArray<CString> names;
    names.Add(CString(L"Aussenwand"));
    names.Add(CString(L"Innenwand"));
    const auto run = [&](const QzArray<CString>& list, const std::function<void(kvui::DialogDriver&)>& act) {
        ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiCollisionDialog::kTemplate)}, act);
        QzUiCollisionDialog dialog(list, nullptr);
        const INT_PTR result = dialog.DoModal();
        return std::make_pair(result, dialog.getChoice());
    };
    auto untouched = run(names, [](kvui::DialogDriver& d) {
        EXPECT_EQ(::SendMessageW(d.control(QzUiCollisionDialog::kNameList), LB_GETCOUNT, 0, 0), 2);
        d.ok();
    });
    EXPECT_EQ(untouched, std::make_pair(static_cast<INT_PTR>(IDOK), 0));
    auto renamed = run(names, [](kvui::DialogDriver& d) {
        d.click(QzUiCollisionDialog::kFirstChoice + 2);
        d.ok();
    });
    EXPECT_EQ(renamed, std::make_pair(static_cast<INT_PTR>(IDOK), 2));
    auto empty = run(QzArray<CString>(), [](kvui::DialogDriver& d) {
        EXPECT_EQ(::SendMessageW(d.control(QzUiCollisionDialog::kNameList), LB_GETCOUNT, 0, 0), 0);
        d.cancel();
    });
    EXPECT_EQ(empty.first, IDCANCEL);
}

TEST_F(StyleDialogsTest, ImportExportDialogRunsModallyOnItsTemplate) {
    ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiImportExportDialog::kTemplate)},
                      [](kvui::DialogDriver& d) { d.cancel(); });
    // The product's catalogue may hold no wall styles: the dialog then says it cannot list them.
    ui().expectMessageBox(IDOK);
    QzUiImportExportDialog dialog(QelDbWallStyle::desc(), nullptr, CString(), true);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ui().clearHandlers();
    EXPECT_EQ(dialog.getHelpId(), 22000u);
}

} // namespace
