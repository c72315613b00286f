// The style manager over the host's wall styles: name checks, deletion, names of
// external references and their cache, the system kinds without their modules,
// and reading a side drawing that is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfShadow.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "kvwin/files.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"
#include "testkit/UiFixture.h"

namespace {

QzUiStyleManager& styles() { return QzUiStyleManager::instance(); }

KvDbObjectId addStyle(KvDbDatabase* db, const wchar_t* name, KvRxClass* cls = QelDbWallStyle::desc()) {
    KvDbObjectId id;
    EXPECT_EQ(QelDbStyle::create(db, cls, name, id), Korv::eOk);
    return id;
}

QzArray<CString> list(std::initializer_list<const wchar_t*> names) {
    QzArray<CString> out;
    for (const wchar_t* n : names) out.Add(n);
    return out;
}

class StyleManagerTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        mHost.reset(new KvDbDatabase());
        mHost->setFilename(mFolder.file("host.dwg").c_str());
        kvdbHostApplicationServices()->setWorkingDatabase(mHost.get());
        styles().clearCaches();
    }
    void TearDown() override {
        styles().clearCaches();
        ZevaDbApp::deleteObjFromXRefsMap(ZevaDbApp::getCurDwgPathAndName());
        ZevaDbApp::deleteXRefsMap(ZevaDbApp::getCurDwgPathAndName());
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        mHost.reset();
        UiFixture::TearDown();
    }
    QzArray<CString> names(const KvRxClass* cls = QelDbWallStyle::desc()) {
        QzArray<CString> out;
        EXPECT_TRUE(styles().getStyleNames(cls, out, nullptr));
        return out;
    }
    static void addToModelSpace(KvDbDatabase* db, KvDbEntity* entity) {
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, entity), Korv::eOk);
        entity->close();
        ms->close();
    }
    // A reference drawing with wall styles, attached and inserted into the host drawing.
    void attachReference(std::initializer_list<const wchar_t*> styleNames) {
        {
            KvDbDatabase side(true, true);
            for (const wchar_t* n : styleNames) addStyle(&side, n);
            ASSERT_EQ(side.saveAs(mFolder.file("ref.dwg").c_str()), Korv::eOk);
        }
        KvDbObjectId block;
        ASSERT_EQ(kvdbAttachXref(mHost.get(), mFolder.file("ref.dwg").c_str(), L"REF", block), Korv::eOk);
        addToModelSpace(mHost.get(), new KvDbBlockReference({0, 0, 0}, block));
        ZevaDbApp::updateXRefsData();
    }

    testkit::TempDir mFolder{"zeva-styles"};
    std::unique_ptr<KvDbDatabase> mHost;
};

TEST(StyleNames, TheBackupCopyLivesInTheVersionsTemporaryFolder) {
    testkit::usePrivateTempFolder(); // asking for the path makes the folder
    wchar_t temp[200] = {};
    ASSERT_NE(::GetTempPathW(200, temp), 0u);
    EXPECT_EQ(std::wstring(styles().backupPath().GetString()),
              std::wstring(temp) + L"Zeva 2020 temp files\\zeva_temp.kv$");
}

TEST(StyleNames, RemoveNamePrefixTakesOnlyAWholeMarker) {
    const struct {
        const wchar_t* in;
        const wchar_t* out;
        bool removed;
    } cases[] = {
        {L"[x]Decke", L"Decke", true},     {L"[x]", L"", true},   {L"[xy]Decke", L"[xy]Decke", false},
        {L"ab]Decke", L"ab]Decke", false}, {L"[]", L"[]", false}, {L"", L"", false},
    };
    for (const auto& c : cases) {
        CString name = c.in;
        EXPECT_EQ(styles().removeNamePrefix(name), c.removed) << CString(c.in).GetString();
        EXPECT_EQ(std::wstring(name.GetString()), std::wstring(c.out));
    }
}

TEST(StyleNames, ValidNamesHaveNoReservedCharactersAndNoOuterBlanks) {
    const struct {
        const wchar_t* name;
        bool valid;
    } cases[] = {
        {L"Wand|A", false}, {L"Wand ", false}, {L"\tWand", false}, {L"Wand/A", false},
        {L"a<b", false},    {L"Wand A", true}, {L"", true},        {L"Außenwand 36,5", false},
    };
    for (const auto& c : cases) EXPECT_EQ(styles().isValidStyleName(c.name), c.valid) << CString(c.name).GetString();
}

TEST_F(StyleManagerTest, NamesIdsAndDescriptionsOfHostStyles) {
    const KvDbObjectId outer = addStyle(mHost.get(), L"Aussenwand");
    addStyle(mHost.get(), L"Innenwand");
    EXPECT_EQ(names(), list({L"Aussenwand", L"Innenwand"}));
    KvDbObjectId id;
    EXPECT_TRUE(styles().getStyleId(QelDbWallStyle::desc(), L"Aussenwand", id, nullptr));
    EXPECT_EQ(id, outer);
    // Names compare exactly.
    EXPECT_FALSE(styles().getStyleId(QelDbWallStyle::desc(), L"aussenwand", id, nullptr));
    CString name = L"unchanged";
    EXPECT_TRUE(styles().getStyleName(QelDbWallStyle::desc(), outer, name, nullptr));
    EXPECT_EQ(name, CString(L"Aussenwand"));

    {
        KvDbObjectPointer<QelDbStyle> style(outer, KvDb::kForWrite);
        ASSERT_EQ(style->setDescription(L"36,5 cm Mauerwerk"), Korv::eOk);
    }
    CString description;
    EXPECT_TRUE(styles().getStyleDescription(QelDbWallStyle::desc(), L"Aussenwand", description, nullptr));
    EXPECT_EQ(description, CString(L"36,5 cm Mauerwerk"));
    EXPECT_FALSE(styles().getStyleDescription(QelDbWallStyle::desc(), L"Fehlt", description, nullptr));

    // A style of another drawing leaves the name alone.
    KvDbDatabase other(true, true);
    const KvDbObjectId foreign = addStyle(&other, L"Fremd");
    name = L"unchanged";
    EXPECT_TRUE(styles().getStyleName(QelDbWallStyle::desc(), foreign, name, nullptr));
    EXPECT_EQ(name, CString(L"unchanged"));

    // A drawing without the dictionary has no names.
    QzArray<CString> none;
    EXPECT_FALSE(styles().getStyleNames(QelDbDoorStyle::desc(), none, nullptr));
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(StyleManagerTest, RenameNeedsTheOldNameAndAFreeNewOne) {
    const KvDbObjectId outer = addStyle(mHost.get(), L"Aussenwand");
    addStyle(mHost.get(), L"Innenwand");
    const KvRxClass* wall = QelDbWallStyle::desc();
    EXPECT_FALSE(styles().renameStyle(wall, L"", L"Neu", nullptr));
    EXPECT_FALSE(styles().renameStyle(wall, L"Fehlt", L"Neu", nullptr));
    EXPECT_FALSE(styles().renameStyle(wall, L"Aussenwand", L"Innenwand", nullptr));
    EXPECT_FALSE(styles().renameStyle(wall, L"Aussenwand", L"", nullptr));
    EXPECT_EQ(names(), list({L"Aussenwand", L"Innenwand"}));
    EXPECT_TRUE(styles().renameStyle(wall, L"Aussenwand", L"Fassade", nullptr));
    EXPECT_EQ(names(), list({L"Fassade", L"Innenwand"}));
    KvDbObjectId id;
    EXPECT_TRUE(styles().getStyleId(wall, L"Fassade", id, nullptr));
    EXPECT_EQ(id, outer);
}

TEST_F(StyleManagerTest, DeleteStyleRefusesTheStandardStyleAndStylesInUse) {
    addStyle(mHost.get(), L"Standard");
    const KvDbObjectId used = addStyle(mHost.get(), L"Aussenwand");
    addStyle(mHost.get(), L"Innenwand");
    auto* wall = new QelDbWall();
    ASSERT_EQ(wall->set({0, 0, 0}, {4, 0, 0}, 0.3, 2.5), Korv::eOk);
    ASSERT_EQ(wall->setStyleId(used), Korv::eOk);
    addToModelSpace(mHost.get(), wall);

    EXPECT_FALSE(styles().deleteStyle(QelDbWallStyle::desc(), L"Standard", nullptr));
    EXPECT_FALSE(styles().deleteStyle(QelDbWallStyle::desc(), L"Aussenwand", nullptr));
    EXPECT_FALSE(styles().deleteStyle(QelDbWallStyle::desc(), L"Fehlt", nullptr));
    EXPECT_FALSE(styles().deleteStyle(QelDbWallStyle::desc(), L"", nullptr));
    EXPECT_EQ(names(), list({L"Aussenwand", L"Innenwand", L"Standard"}));

    EXPECT_TRUE(styles().deleteStyle(QelDbWallStyle::desc(), L"Innenwand", nullptr));
    EXPECT_EQ(names(), list({L"Aussenwand", L"Standard"}));
}

TEST_F(StyleManagerTest, MemberStyleDeletionErasesOnlyMaterialsNoOtherStyleUses) {
    KvDbObjectId shared;
    KvDbObjectId own;
    ASSERT_EQ(QelDbMaterialDef::create(mHost.get(), L"Stahl", L"", shared), Korv::eOk);
    ASSERT_EQ(QelDbMaterialDef::create(mHost.get(), L"Holz", L"", own), Korv::eOk);
    const KvDbObjectId doomed = addStyle(mHost.get(), L"Traeger", QelsDbMemberStyle::desc());
    const KvDbObjectId kept = addStyle(mHost.get(), L"Stuetze", QelsDbMemberStyle::desc());
    {
        KvDbObjectPointer<QelDbStyle> style(doomed, KvDb::kForWrite);
        style->addComponent(L"Kern", shared);
        style->addComponent(L"Mantel", own);
    }
    {
        KvDbObjectPointer<QelDbStyle> style(kept, KvDb::kForWrite);
        style->addComponent(L"Kern", shared);
    }
    {
        // A style that cannot be opened for write stays, and so do its materials.
        KvDbObjectPointer<QelDbStyle> busy(doomed, KvDb::kForWrite);
        ASSERT_EQ(busy.openStatus(), Korv::eOk);
        EXPECT_FALSE(styles().deleteStyle(QelsDbMemberStyle::desc(), L"Traeger", nullptr));
    }
    EXPECT_FALSE(own.isErased());
    EXPECT_EQ(names(QelsDbMemberStyle::desc()), list({L"Stuetze", L"Traeger"}));

    EXPECT_TRUE(styles().deleteStyle(QelsDbMemberStyle::desc(), L"Traeger", nullptr));
    EXPECT_TRUE(doomed.isErased());
    EXPECT_TRUE(own.isErased());
    EXPECT_FALSE(shared.isErased());
    EXPECT_EQ(names(QelsDbMemberStyle::desc()), list({L"Stuetze"}));
}

TEST_F(StyleManagerTest, ReferenceNamesAreAddedAndReadOncePerClassUntilCleared) {
    addStyle(mHost.get(), L"Aussenwand");
    attachReference({L"Aussenwand", L"Innenwand"});
    QzArray<CString> found;
    EXPECT_TRUE(styles().getStyleNamesWithXRefs(QelDbWallStyle::desc(), found, nullptr));
    EXPECT_EQ(found, list({L"Aussenwand", L"Innenwand"}));
    ASSERT_EQ(found[1], CString(L"Innenwand"));

    // Without the file a new read would fail with a message: the cache spares it.
    ASSERT_EQ(std::remove(mFolder.native("ref.dwg").c_str()), 0);
    EXPECT_TRUE(styles().getStyleNamesWithXRefs(QelDbWallStyle::desc(), found, nullptr));
    EXPECT_EQ(found.GetSize(), 2);

    styles().clearCaches();
    int boxes = 0;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
        ++boxes;
        return IDOK;
    });
    EXPECT_TRUE(styles().getStyleNamesWithXRefs(QelDbWallStyle::desc(), found, nullptr));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(found, list({L"Aussenwand"}));
}

TEST_F(StyleManagerTest, ACorruptReferenceDrawingIsReportedAndLeftOut) {
    addStyle(mHost.get(), L"Aussenwand");
    attachReference({L"Innenwand"});
    {
        std::FILE* file = std::fopen(mFolder.native("ref.dwg").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("no drawing at all", file);
        std::fclose(file);
    }
    std::wstring shown;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& request) {
        shown = request.text;
        return IDOK;
    });
    QzArray<CString> found;
    EXPECT_TRUE(styles().getStyleNamesWithXRefs(QelDbWallStyle::desc(), found, nullptr));
    EXPECT_EQ(found, list({L"Aussenwand"}));
    EXPECT_EQ(shown.rfind(L"Cannot open file: ", 0), 0u) << kv::toUtf8(shown);
    EXPECT_EQ(names(), list({L"Aussenwand"})) << "the drawing is unchanged";
}

TEST_F(StyleManagerTest, BlockNamesTakeTheReferencesUserBlocksButNotTheReferenceBlocks) {
    testkit::addBlock(*mHost, L"Tisch");
    {
        KvDbDatabase side(true, true);
        testkit::addBlock(side, L"Bank");
        testkit::addBlock(side, L"Tisch");
        ASSERT_EQ(side.saveAs(mFolder.file("ref.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId reference;
    ASSERT_EQ(kvdbAttachXref(mHost.get(), mFolder.file("ref.dwg").c_str(), L"REF", reference), Korv::eOk);
    addToModelSpace(mHost.get(), new KvDbBlockReference({0, 0, 0}, reference));
    ZevaDbApp::updateXRefsData();

    KvDbObjectIdArray ids;
    QzArray<CString> found;
    EXPECT_TRUE(styles().getBlockNames(ids, found, false));
    EXPECT_EQ(found, list({L"Tisch", L"REF"}));
    EXPECT_EQ(ids.length(), 2);

    EXPECT_TRUE(styles().getBlockNames(ids, found, true));
    EXPECT_EQ(found, list({L"Tisch", L"Bank"}));
    ASSERT_EQ(ids.length(), 3);
    EXPECT_TRUE(ids[2].isNull()) << "the reference drawing is gone after the call";

    // Kept until the caches are cleared.
    ASSERT_EQ(std::remove(mFolder.native("ref.dwg").c_str()), 0);
    EXPECT_TRUE(styles().getBlockNames(ids, found, true));
    EXPECT_EQ(found, list({L"Tisch", L"Bank"}));
}

TEST_F(StyleManagerTest, SystemKindsNeedTheirModulesService) {
    KvRxClass* shadowDict = kvrxFindKvRxClass(L"ZevaDictShadowStyle");
    bool created = false;
    if (!shadowDict) {
        shadowDict = newKvRxClass(L"ZevaDictShadowStyle", L"KvRxObject", 0, 0, 0, nullptr, nullptr, nullptr);
        created = true;
    }
    EXPECT_EQ(styles().getStyleDictionary(shadowDict, nullptr), nullptr);

    struct ShadowDouble : ZevaIfShadow {
        QelDict* createDictStyle(const KvRxClass* cls, KvDbDatabase* db) override {
            return new QelDict(L"ZEVA_SHADOW_STYLES", const_cast<KvRxClass*>(cls), db);
        }
    } service;
    {
        testkit::AttachedService<ZevaIfShadow> attached(L"ZevaDbVarsShadow", &service);
        std::unique_ptr<QelDict> dict(styles().getStyleDictionary(shadowDict, nullptr));
        EXPECT_NE(dict, nullptr);
    }
    EXPECT_EQ(styles().getStyleDictionary(shadowDict, nullptr), nullptr);
    EXPECT_EQ(styles().getStyleDictionary(nullptr, nullptr), nullptr);
    if (created) deleteKvRxClass(shadowDict);
}

TEST_F(StyleManagerTest, AMissingDrawingFileIsReportedWithPathAndStatusText) {
    const CString path = mFolder.file("fehlt.dwg").c_str();
    kvui::MessageBoxRequest shown;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& request) {
        shown = request;
        return IDOK;
    });
    KvDbDatabase side(false, true);
    const Korv::ErrorStatus status = zeva::ui::readDrawingFile(&side, path, KvDb::kForReadAndWriteNoShare);
    EXPECT_EQ(status, Korv::eAlreadyOpen);
    EXPECT_EQ(shown.text, std::wstring(L"File not found: \n") + path.GetString() + L"\nError status: " +
                              korvErrorStatusText(status));
    EXPECT_EQ(shown.type & 0xF, static_cast<UINT>(MB_OK));
    EXPECT_EQ(zeva::ui::readDrawingFile(nullptr, path, KvDb::kForReadAndWriteNoShare), Korv::eBadInput);
}

} // namespace
