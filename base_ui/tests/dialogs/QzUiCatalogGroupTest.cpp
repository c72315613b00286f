// The style chooser group: descriptions follow the choice, saving under a new
// name strips the display marker, deleting asks and refuses standard names
// without asking the manager, import/export reports even a cancel, the varies
// state disables saving and deleting, and keynotes go to the group's drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../controls/ControlTestSupport.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiImportExportDialog.h"
#include "ZevaBaseUi/QzUiSaveDlg.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbStyles.h"

namespace {

constexpr unsigned kGroup = 900, kCombo = 901, kText = 902, kSaveAs = 903, kDelete = 904, kPort = 905, kNote = 906;

class CatalogGroupTest : public controltest::ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        ASSERT_TRUE(addResourceFile(zeva::ui::kResourceModule, ZEVA_BASEUI_KVR));
        mOuter = style(mDb.get(), L"Aussenwand", L"36,5 cm Mauerwerk");
        style(mDb.get(), L"Innenwand", L"11,5 cm");
    }
    static KvDbObjectId style(KvDbDatabase* db, const wchar_t* name, const wchar_t* description) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db, QelDbWallStyle::desc(), name, id), Korv::eOk);
        KvDbObjectPointer<QelDbDictRecord> record(id, KvDb::kForWrite);
        EXPECT_EQ(record->setDescription(description), Korv::eOk);
        return id;
    }
    QzUiCatalogGroup* group(unsigned importExport, unsigned keynote, KvDbDatabase* drawing = nullptr) {
        child(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_HASSTRINGS, kCombo, 10, 10, 150, 200);
        child(L"STATIC", 0, kText, 10, 40, 150, 20);
        child(L"BUTTON", 0, kSaveAs, 170, 10, 20, 20);
        child(L"BUTTON", 0, kDelete, 200, 10, 20, 20);
        if (importExport) child(L"BUTTON", 0, importExport, 230, 10, 20, 20);
        if (keynote) child(L"BUTTON", 0, keynote, 260, 10, 20, 20);
        auto* g = new QzUiCatalogGroup(kGroup, kCombo, kText, kSaveAs, kDelete, importExport, keynote,
                                       QelDbWallStyle::desc(), drawing, false);
        dynamic_cast<QzUiStyleCombo*>(g->getProperty(kCombo))->setVal(CString(L"Aussenwand"));
        return bind(g);
    }
    void click(unsigned id) {
        const HWND button = ::GetDlgItem(mRoot.GetSafeHwnd(), static_cast<int>(id));
        ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        ::SendMessageW(button, WM_LBUTTONUP, 0, 0);
    }
    std::vector<unsigned> codes() const {
        std::vector<unsigned> out;
        for (const auto& c : mRoot.changed)
            if (c.first == kGroup) out.push_back(c.second);
        return out;
    }
    KvDbObjectId mOuter;
};

TEST_F(CatalogGroupTest, ChoosingAndSavingUnderANewName) {
    QzUiCatalogGroup* g = group(0, 0);
    EXPECT_EQ(std::wstring(g->getSelectedDescription().GetString()), L"36,5 cm Mauerwerk");
    EXPECT_EQ(g->getSelectedId(), mOuter);
    auto* combo = dynamic_cast<QzUiStyleCombo*>(g->getProperty(kCombo));
    ASSERT_TRUE(controltest::selectItem(combo->GetSafeHwnd(), combo->FindStringExact(-1, L"Innenwand")));
    EXPECT_EQ(std::wstring(g->getSelectedName().GetString()), L"Innenwand");
    EXPECT_EQ(std::wstring(g->getSelectedDescription().GetString()), L"11,5 cm");
    EXPECT_EQ(codes(), std::vector<unsigned>{1});

    // Cancelled, nothing changes; accepted, the marker is gone.
    ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiSaveDlg::kTemplate)},
                      [](kvui::DialogDriver& d) { d.cancel(); });
    click(kSaveAs);
    EXPECT_EQ(codes().size(), 1u);
    ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiSaveDlg::kTemplate)}, [](kvui::DialogDriver& d) {
        const HWND name = d.control(QzUiSaveDlg::kNameCombo);
        ::SendMessageW(name, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SetWindowTextW(name, L"[x]Neuer Stil");
        d.ok();
    });
    click(kSaveAs);
    EXPECT_EQ(codes(), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(std::wstring(g->getSelectedName().GetString()), L"Neuer Stil");

    // A name without a style: the value and an empty description.
    EXPECT_TRUE(g->selectStyle(L"Gibt es nicht", false));
    EXPECT_TRUE(g->getSelectedDescription().IsEmpty());
    EXPECT_TRUE(g->getSelectedId().isNull());
}

TEST_F(CatalogGroupTest, DeletingAsksAndRefusesStandardNamesWithoutTheManager) {
    QzUiCatalogGroup* g = group(0, 0);
    ui().expectMessageBox(IDNO);
    click(kDelete);
    EXPECT_TRUE(codes().empty());
    EXPECT_FALSE(g->getSelectedId().isNull());

    // A name the container declares standard is refused after the question.
    QzArray<CString> standard;
    standard.Add(L"Aussenwand");
    g->setStandardStyleNames(standard);
    std::wstring refusal;
    ui().expectMessageBox(IDYES);
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        refusal = r.text;
        return IDOK;
    });
    click(kDelete);
    EXPECT_EQ(refusal, std::wstring(zeva::ui::text(10420).GetString()));
    EXPECT_TRUE(codes().empty());
    EXPECT_FALSE(g->getSelectedId().isNull()) << "the style stays";

    g->setStandardStyleNames(QzArray<CString>());
    ui().expectMessageBox(IDYES);
    click(kDelete);
    EXPECT_EQ(codes(), std::vector<unsigned>{3});
    EXPECT_TRUE(g->getSelectedId().isNull());
}

TEST_F(CatalogGroupTest, ImportExportReportsACancelAndTheVariesStateBlocksSaving) {
    QzUiCatalogGroup* g = group(kPort, 0);
    ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiImportExportDialog::kTemplate)},
                      [](kvui::DialogDriver& d) { d.cancel(); });
    // The product's catalogue may hold no wall styles: the dialog then says it cannot list them.
    ui().expectMessageBox(IDOK);
    click(kPort);
    ui().clearHandlers();
    EXPECT_EQ(codes(), std::vector<unsigned>{4});

    g->enableMultiSelectMode(true);
    auto* combo = dynamic_cast<QzUiStyleCombo*>(g->getProperty(kCombo));
    combo->setMultiSelect();
    g->checkMultiSelection();
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(mRoot.GetSafeHwnd(), kSaveAs)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(mRoot.GetSafeHwnd(), kDelete)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(mRoot.GetSafeHwnd(), kPort)));
    combo->resetMultiSelect();
    g->checkMultiSelection();
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(mRoot.GetSafeHwnd(), kSaveAs)));
}

TEST_F(CatalogGroupTest, KeynotesAreReadAndWrittenInTheGroupsDrawing) {
    KvDbDatabase other(true, true);
    const KvDbObjectId there = style(&other, L"Aussenwand", L"dort");
    {
        KvDbObjectPointer<QelDbDictRecord> record(there, KvDb::kForWrite);
        ASSERT_EQ(record->setKeynote(L"04 20 00", L"Mauerwerk"), Korv::eOk);
    }
    // No keynote service: no button, yet the keynote is read and written.
    QzUiCatalogGroup* g = group(0, kNote, &other);
    EXPECT_EQ(g->getProperty(kNote), nullptr);
    EXPECT_EQ(std::wstring(g->getKeynote().GetString()), L"04 20 00");
    EXPECT_EQ(std::wstring(g->getKeynoteText().GetString()), L"Mauerwerk");

    // Written back to the group's drawing, not to the working drawing's style of that name.
    ASSERT_EQ(kvdbHostApplicationServices()->workingDatabase(), mDb.get());
    {
        KvDbObjectPointer<QelDbDictRecord> record(there, KvDb::kForWrite);
        ASSERT_EQ(record->setKeynote(L"", nullptr), Korv::eOk);
    }
    g->setKeynoteToCurrentStyle(L"Aussenwand");
    std::wstring keynote, text;
    {
        KvDbObjectPointer<QelDbDictRecord> record(there, KvDb::kForRead);
        ASSERT_EQ(record->getKeynote(keynote, text), Korv::eOk);
    }
    EXPECT_EQ(keynote, L"04 20 00");
    {
        KvDbObjectPointer<QelDbDictRecord> record(mOuter, KvDb::kForRead);
        ASSERT_EQ(record->getKeynote(keynote, text), Korv::eOk);
    }
    EXPECT_TRUE(keynote.empty()) << "the working drawing's style of that name is not touched";
}

} // namespace
