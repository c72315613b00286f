// The style catalogue of the import and export dialog: its path, the backup copy
// that makes exports revocable, and the undo bracket around imports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "kvbase/WinPath.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/kvdb.h"
#include "kvwin/files.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "testkit/HostFixture.h"

namespace {

QzUiStyleManager& manager() { return QzUiStyleManager::instance(); }

std::string bytesOf(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool exists(const CString& path) { return GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES; }

class StyleCatalogTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
        mPrevious = kvdbHostApplicationServices()->workingDatabase();
        mWorking = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(mWorking.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(mPrevious);
        mWorking.reset();
        HostFixture::TearDown();
    }
    static KvDbObjectId windowStyle(KvDbDatabase* db, const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), name, id), Korv::eOk);
        return id;
    }
    static std::vector<std::wstring> windowStyles(KvDbDatabase* db) {
        std::unique_ptr<QelDict> dict(manager().getStyleDictionary(QelDbWindowStyle::desc(), db));
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        if (dict) (void)dict->getNameList(names, ids);
        return names;
    }
    CString catalog(std::initializer_list<const wchar_t*> names) {
        KvDbDatabase db(true, true);
        for (const wchar_t* n : names) windowStyle(&db, n);
        EXPECT_EQ(db.saveAs(tmp.file("catalog.dwg").c_str()), Korv::eOk);
        return tmp.file("catalog.dwg").c_str();
    }

    testkit::TempDir tmp{"style-catalog"};
    std::unique_ptr<KvDbDatabase> mWorking;
    KvDbDatabase* mPrevious = nullptr;
};

TEST_F(StyleCatalogTest, TheCataloguePathComesFromTheSettingsOrFromTheDrawing) {
    // Without a setting the value is composed once from the application folder and stored.
    ZevaUiAppBase* app = ZevaUiAppBase::getApp();
    ASSERT_NE(app, nullptr);
    const CString expected = CString(app->appFolder().c_str()) + L"catalog\\Trelvo2020_Stile_Deu.dwg";
    CString path;
    EXPECT_EQ(manager().getCatalogPath(path), exists(expected));
    EXPECT_EQ(path, expected);
    {
        QzRegistry_ reg(CString(L"General"), KvDb::kForRead, CString(), false);
        CString stored;
        ASSERT_TRUE(reg.getString(L"Catalog name", stored));
        EXPECT_EQ(stored, expected);
        // A stored path is used as it is, and tells whether the file is there.
    }
    {
        QzRegistry_ reg(CString(L"General"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(L"Catalog name", tmp.file("none.dwg").c_str()));
    }
    EXPECT_FALSE(manager().getCatalogPath(path));
    EXPECT_EQ(path, CString(tmp.file("none.dwg").c_str()));

    // A drawing that names its own catalogue: that path, without the registry.
    testkit::PrioritiesDouble priorities;
    testkit::AttachedService<ZevaIfPriorities> service(L"ZevaDbVarsPriorities", &priorities);
    priorities.version = 1;
    priorities.catalogIsFromDrawing = true;
    priorities.catalogName = catalog({L"A"}).GetString();
    EXPECT_TRUE(manager().getCatalogPath(path));
    EXPECT_EQ(path, CString(priorities.catalogName.c_str()));
    priorities.catalogName.clear();
    path = L"unchanged";
    EXPECT_FALSE(manager().getCatalogPath(path));
    EXPECT_EQ(path, CString(L"unchanged"));
}

TEST_F(StyleCatalogTest, ADrawingWithoutStylesOfTheKindListsNoneAndTakesAnExport) {
    const CString path = catalog({});
    QzArray<CString> listed;
    ASSERT_TRUE(manager().getStyleNamesFromFile(path, QelDbWindowStyle::desc(), listed));
    EXPECT_EQ(listed.GetSize(), 0);

    windowStyle(mWorking.get(), L"Neu");
    QzArray<CString> names;
    names.Add(L"Neu");
    ASSERT_TRUE(manager().openCatalogIE(path));
    ASSERT_TRUE(manager().copyStyles(CString(), path, QelDbWindowStyle::desc(), names, KvDb::kDrcIgnore, false));
    EXPECT_TRUE(manager().closeCatalogIE(true));
    ASSERT_TRUE(manager().getStyleNamesFromFile(path, QelDbWindowStyle::desc(), listed));
    ASSERT_EQ(listed.GetSize(), 1);
    EXPECT_EQ(listed[0], CString(L"Neu"));

    // A file that is not there still cannot be opened (the host says so).
    ui().expectMessageBox([](const kvui::MessageBoxRequest&) { return IDOK; });
    EXPECT_FALSE(manager().getStyleNamesFromFile(tmp.file("missing.dwg").c_str(), QelDbWindowStyle::desc(), listed));
}

TEST_F(StyleCatalogTest, BackupsRestoreOrKeepExportsAndNeverStayBehind) {
    const CString path = catalog({L"Fenster"});
    const std::string before = bytesOf(tmp.native("catalog.dwg"));
    const CString first = manager().backupPath();
    const CString folder = first.Left(first.ReverseFind(L'\\') + 1);
    // The folder is made when it is missing.
    (void)_wremove((folder + L"zeva_temp.kv$").GetString());
    std::filesystem::remove_all(kv::WinPath::toNative(folder.GetString()));

    ASSERT_TRUE(manager().openCatalogIE(path));
    EXPECT_EQ(manager().backupPath(), folder + L"zeva_temp.kv$");
    EXPECT_TRUE(exists(manager().backupPath()));
    // A second backup before the first was closed takes the next free name.
    const CString firstBackup = manager().backupPath();
    ASSERT_TRUE(manager().openCatalogIE(path));
    EXPECT_EQ(manager().backupPath(), folder + L"zeva_temp1.kv$");
    EXPECT_TRUE(manager().closeCatalogIE(true));
    EXPECT_FALSE(exists(folder + L"zeva_temp1.kv$"));
    (void)_wremove(firstBackup.GetString());

    // An export into the catalogue, rejected: the catalogue is as before.
    windowStyle(mWorking.get(), L"Neu");
    QzArray<CString> names;
    names.Add(L"Neu");
    ASSERT_TRUE(manager().openCatalogIE(path));
    ASSERT_TRUE(manager().copyStyles(CString(), path, QelDbWindowStyle::desc(), names, KvDb::kDrcIgnore, false));
    EXPECT_NE(bytesOf(tmp.native("catalog.dwg")), before);
    EXPECT_TRUE(manager().closeCatalogIE(false));
    EXPECT_EQ(bytesOf(tmp.native("catalog.dwg")), before);
    EXPECT_FALSE(exists(manager().backupPath()));

    // Kept: the exported style stays.
    ASSERT_TRUE(manager().openCatalogIE(path));
    ASSERT_TRUE(manager().copyStyles(CString(), path, QelDbWindowStyle::desc(), names, KvDb::kDrcIgnore, false));
    EXPECT_TRUE(manager().closeCatalogIE(true));
    EXPECT_FALSE(exists(manager().backupPath()));
    QzArray<CString> listed;
    listed.Add(L"vorher");
    ASSERT_TRUE(manager().getStyleNamesFromFile(path, QelDbWindowStyle::desc(), listed));
    ASSERT_EQ(listed.GetSize(), 3) << "the names are appended";
    EXPECT_EQ(listed[0], CString(L"vorher"));
    EXPECT_EQ(listed[2], CString(L"Neu"));

    // A backup that is gone cannot restore anything: the caller hears it.
    ASSERT_TRUE(manager().openCatalogIE(path));
    ASSERT_EQ(_wremove(manager().backupPath().GetString()), 0);
    int boxes = 0;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
        ++boxes;
        return IDOK;
    });
    EXPECT_FALSE(manager().closeCatalogIE(false));
    EXPECT_EQ(boxes, 1);

    // A catalogue that cannot be read is no catalogue to work on, and leaves no backup.
    ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
        ++boxes;
        return IDOK;
    });
    EXPECT_FALSE(manager().openCatalogIE(tmp.file("missing.dwg").c_str()));
    EXPECT_EQ(manager().catalogPath(), CString(tmp.file("missing.dwg").c_str()));
    EXPECT_FALSE(exists(manager().backupPath()));
}

TEST_F(StyleCatalogTest, TheUndoBracketEndsOnTheDrawingItWasStartedOn) {
    const CString path = catalog({L"Aus dem Katalog"});
    QzArray<CString> names;
    names.Add(L"Aus dem Katalog");
    // An object older than the import, picked first: the undo gives the selection up.
    KvDbObjectId picked;
    {
        KvDbObjectPointer<KvDbBlockTableRecord> space(mWorking->modelSpaceId(), KvDb::kForWrite);
        ASSERT_EQ(space.openStatus(), Korv::eOk);
        auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        ASSERT_EQ(space->appendKvDbEntity(picked, line), Korv::eOk);
        line->close();
    }
    ASSERT_TRUE(manager().markForUndoIE());
    ASSERT_TRUE(manager().copyStyles(path, CString(), QelDbWindowStyle::desc(), names, KvDb::kDrcIgnore, false));
    EXPECT_EQ(windowStyles(mWorking.get()), std::vector<std::wstring>{L"Aus dem Katalog"});
    EXPECT_EQ(manager().openUndoMarks(), 1);

    KvApDocument* doc = nullptr; // the pick-first set belongs to the current document
    ASSERT_EQ(KvApDocManager::instance().newDocument(doc), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(mWorking.get());
    kvcore::setPickFirst({picked});
    ASSERT_EQ(kvcore::pickFirst(), std::vector<KvDbObjectId>{picked});

    // Another drawing became current meanwhile: the import is still undone where it happened.
    KvDbDatabase other(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&other);
    EXPECT_TRUE(manager().endCopyStylesIE(true));
    kvdbHostApplicationServices()->setWorkingDatabase(mWorking.get());
    EXPECT_EQ(manager().openUndoMarks(), 0);
    EXPECT_TRUE(windowStyles(mWorking.get()).empty());
    EXPECT_EQ(other.transactionManager()->numActiveTransactions(), 0);
    EXPECT_TRUE(kvcore::pickFirst().empty()) << "the undo empties the pick-first set";

    // Kept imports stay.
    ASSERT_TRUE(manager().markForUndoIE());
    ASSERT_TRUE(manager().markForUndoIE());
    ASSERT_TRUE(manager().copyStyles(path, CString(), QelDbWindowStyle::desc(), names, KvDb::kDrcIgnore, false));
    kvcore::setPickFirst({picked});
    EXPECT_TRUE(manager().endCopyStylesIE(false));
    EXPECT_EQ(kvcore::pickFirst(), std::vector<KvDbObjectId>{picked}) << "kept imports keep the selection";
    kvcore::setPickFirst({});
    EXPECT_EQ(KvApDocManager::instance().closeDocument(doc), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(mWorking.get());
    EXPECT_EQ(manager().openUndoMarks(), 0);
    EXPECT_EQ(windowStyles(mWorking.get()), std::vector<std::wstring>{L"Aus dem Katalog"});
    EXPECT_EQ(mWorking->transactionManager()->numActiveTransactions(), 0);
}

} // namespace
