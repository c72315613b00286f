// The style import and export dialog over wall styles: the two lists'
// selections, the reserved style, imports with a kept name and their undo by
// Cancel, exports that mark the catalogue and the question on closing it, the
// side drawing refused as its own catalogue, the offered recent catalogues and
// no backup copy left behind by a catalogue chosen later.
#include <gtest/gtest.h>

#include <fstream>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseUi/QzUiCollisionDialog.h"
#include "ZevaBaseUi/QzUiImportExportDialog.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbStyles.h"

namespace {

using Dialog = QzUiImportExportDialog;

class ImportExportDialogTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        for (const wchar_t* name : {L"Aussen", L"Innen", L"Sfbmo383"}) style(mDb.get(), name, L"Zeichnung");
        writeCatalog();
        store(L"General", L"Catalog name", path("catalog.dwg").c_str());
    }
    static void style(KvDbDatabase* db, const wchar_t* name, const wchar_t* description) {
        KvDbObjectId id;
        ASSERT_EQ(QelDbStyle::create(db, QelDbWallStyle::desc(), name, id), Korv::eOk);
        KvDbObjectPointer<QelDbDictRecord> record(id, KvDb::kForWrite);
        ASSERT_EQ(record->setDescription(description), Korv::eOk);
    }
    void writeCatalog() {
        KvDbDatabase catalog(true, true);
        for (const wchar_t* name : {L"Beton", L"Innen", L"Sfbmo383"}) style(&catalog, name, L"Katalog");
        ASSERT_EQ(catalog.saveAs(path("catalog.dwg").c_str()), Korv::eOk);
    }
    std::wstring path(const char* name) const {
        std::wstring p = mFiles.file(name);
        for (wchar_t& c : p)
            if (c == L'/') c = L'\\';
        return p;
    }
    static std::vector<std::wstring> items(kvui::DialogDriver& d, int list) {
        std::vector<std::wstring> out;
        const HWND h = d.control(list);
        for (LRESULT i = 0; i < ::SendMessageW(h, LB_GETCOUNT, 0, 0); ++i) {
            wchar_t text[128] = {};
            ::SendMessageW(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    // The user selects these names in the list (added to what is selected).
    static void pick(kvui::DialogDriver& d, int list, std::initializer_list<const wchar_t*> names) {
        const HWND h = d.control(list);
        for (const wchar_t* name : names) {
            const LRESULT at =
                ::SendMessageW(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
            ASSERT_GE(at, 0) << kv::toUtf8(name);
            ::SendMessageW(h, LB_SETSEL, TRUE, at);
        }
        ::SendMessageW(d.window(), WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(h));
    }
    static int selected(kvui::DialogDriver& d, int list) {
        return static_cast<int>(::SendMessageW(d.control(list), LB_GETSELCOUNT, 0, 0));
    }
    CString description(const wchar_t* name) {
        KvDbObjectId id;
        if (!QzUiStyleManager::instance().getStyleId(QelDbWallStyle::desc(), name, id, nullptr)) return L"<none>";
        KvDbObjectPointer<QelDbDictRecord> record(id, KvDb::kForRead);
        return record.openStatus() == Korv::eOk ? CString(record->description().c_str()) : CString(L"<none>");
    }
    static std::vector<std::wstring> catalogStyles(const std::wstring& file) {
        QzArray<CString> names;
        (void)QzUiStyleManager::instance().getStyleNamesFromFile(file.c_str(), QelDbWallStyle::desc(), names);
        std::vector<std::wstring> out;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) out.push_back(names[i].GetString());
        return out;
    }
    INT_PTR run(const std::function<void(kvui::DialogDriver&)>& act, const CString& drawing = CString(),
                bool current = true) {
        ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(Dialog::kTemplate)}, act);
        Dialog dialog(QelDbWallStyle::desc(), nullptr, drawing, current);
        return dialog.DoModal();
    }
    void keepOnCollision() {
        ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiCollisionDialog::kTemplate)},
                          [](kvui::DialogDriver& c) { c.ok(); });
    }
    testkit::TempDir mFiles{"zeva-import-export"};
};

TEST_F(ImportExportDialogTest, SelectingInOneListClearsTheOtherAndTheReservedStyleIsNotInTheDrawingList) {
    run([&](kvui::DialogDriver& d) {
        EXPECT_EQ(items(d, Dialog::kDrawingList), (std::vector<std::wstring>{L"Aussen", L"Innen"}));
        const std::vector<std::wstring> catalog = items(d, Dialog::kCatalogList);
        EXPECT_NE(std::find(catalog.begin(), catalog.end(), L"Sfbmo383"), catalog.end());
        EXPECT_FALSE(::IsWindowEnabled(d.control(Dialog::kImportButton)));
        EXPECT_FALSE(::IsWindowEnabled(d.control(Dialog::kExportButton)));
        pick(d, Dialog::kDrawingList, {L"Aussen"});
        EXPECT_TRUE(::IsWindowEnabled(d.control(Dialog::kExportButton)));
        EXPECT_FALSE(::IsWindowEnabled(d.control(Dialog::kImportButton)));
        pick(d, Dialog::kCatalogList, {L"Beton"});
        EXPECT_EQ(selected(d, Dialog::kDrawingList), 0);
        EXPECT_TRUE(::IsWindowEnabled(d.control(Dialog::kImportButton)));
        EXPECT_FALSE(::IsWindowEnabled(d.control(Dialog::kExportButton)));
        d.cancel();
    });
}

TEST_F(ImportExportDialogTest, AKeptNameStillImportsTheOthersAndCancelUndoesTheImport) {
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        run([&](kvui::DialogDriver& d) {
            pick(d, Dialog::kCatalogList, {L"Beton", L"Innen"});
            keepOnCollision();
            d.click(Dialog::kImportButton);
            EXPECT_EQ(items(d, Dialog::kDrawingList), (std::vector<std::wstring>{L"Aussen", L"Beton", L"Innen"}));
            EXPECT_EQ(description(L"Innen"), CString(L"Zeichnung")) << "the kept style is the drawing's";
            ok ? d.ok() : d.cancel();
        });
        EXPECT_EQ(description(L"Beton"), ok ? CString(L"Katalog") : CString(L"<none>"))
            << "Cancel rolls the import back";
    }
    EXPECT_EQ(QzUiStyleManager::instance().openUndoMarks(), 0);
}

TEST_F(ImportExportDialogTest, AnExportMarksTheCatalogueAndClosingAsksWhetherToDiscardIt) {
    const std::vector<std::wstring> before = catalogStyles(path("catalog.dwg"));
    for (int answer : {IDCANCEL, IDYES}) {
        SCOPED_TRACE(answer);
        int asked = 0;
        run([&](kvui::DialogDriver& d) {
            pick(d, Dialog::kDrawingList, {L"Aussen", L"Innen"});
            keepOnCollision();
            d.click(Dialog::kExportButton);
            const std::vector<std::wstring> catalog = items(d, Dialog::kCatalogList);
            EXPECT_NE(std::find(catalog.begin(), catalog.end(), L"Aussen"), catalog.end());
            auto* dialog = dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(d.window()));
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isCatalogModified()) << "also with the kept name";
            ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
                ++asked;
                return answer;
            });
            d.ok();
            if (answer == IDCANCEL) {
                EXPECT_FALSE(d.ended()) << "the dialog stays";
                ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
                    ++asked;
                    return IDYES;
                });
                d.cancel();
            }
        });
        EXPECT_GE(asked, 1);
        EXPECT_EQ(catalogStyles(path("catalog.dwg")), before) << "the exports were discarded";
    }
}

TEST_F(ImportExportDialogTest, TheSideDrawingIsRefusedAsItsOwnCatalogue) {
    const std::wstring side = path("side.dwg");
    {
        QzRegistry_ settings(L"GaebExport", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(settings.setString(L"GAEBImpExpCatPath", path("catalog.dwg").c_str()));
    }
    run(
        [&](kvui::DialogDriver& d) {
            auto* dialog = dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(d.window()));
            ASSERT_NE(dialog, nullptr);
            std::wstring message;
            ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
                message = box.text;
                return IDOK;
            });
            ui().expectFile(side);
            d.click(Dialog::kBrowseButton);
            EXPECT_NE(message.find(L"side.dwg"), std::wstring::npos) << "10425 names the file";
            EXPECT_EQ(std::wstring(dialog->getExternalCatalog().GetString()), path("catalog.dwg"));
            EXPECT_EQ(items(d, Dialog::kCatalogList).size(), 3u) << "the previous catalogue stays";
            d.cancel();
        },
        side.c_str(), false);
}

TEST_F(ImportExportDialogTest, RecentCataloguesOfMissingFilesAreNotOfferedAndNoBackupStaysBehind) {
    {
        QzRegistry_ settings(L"General\\Dialogs\\ImpExp", KvDb::kForWrite, CString(), false);
        QzArray<CString> paths;
        paths.Add(path("gone.dwg").c_str());
        paths.Add(path("catalog.dwg").c_str());
        ASSERT_TRUE(settings.setStringArray(L"MRU", paths));
    }
    store(L"General", L"Catalog name", L"");
    run([&](kvui::DialogDriver& d) {
        const HWND combo = d.control(Dialog::kPathCombo);
        EXPECT_EQ(::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(path("gone.dwg").c_str())),
                  CB_ERR);
        EXPECT_GE(::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(path("catalog.dwg").c_str())),
                  0);
        EXPECT_FALSE(::IsWindowEnabled(combo)) << "started without a catalogue path";
        ui().expectFile(path("catalog.dwg"));
        d.click(Dialog::kBrowseButton);
        EXPECT_EQ(items(d, Dialog::kCatalogList).size(), 3u);
        EXPECT_TRUE(::IsWindowEnabled(combo));
        d.ok();
    });
    const CString backup = QzUiStyleManager::instance().backupPath();
    EXPECT_EQ(::GetFileAttributesW(backup.GetString()), INVALID_FILE_ATTRIBUTES) << "the backup copy was removed";
    QzRegistry_ settings(L"GaebExport", KvDb::kForRead, CString(), false);
    CString saved;
    ASSERT_TRUE(settings.getString(L"GAEBImpExpCatPath", saved));
    EXPECT_EQ(std::wstring(saved.GetString()), path("catalog.dwg"));
}

} // namespace
