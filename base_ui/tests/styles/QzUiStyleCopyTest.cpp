// Copying styles between drawings (replace by data copy, bulk clones, unit
// scaling of styles and their custom blocks) and the style catalogue's backup
// copy and undo bracket.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbCloneRefusal.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/kvdb.h"
#include "kvrx/KvRxDictionary.h"
#include "kvwin/files.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"
#include "volumod/Body.h"

namespace {

constexpr int kCopyMillimetres = 4;
constexpr int kCopyMetres = 6;

QzUiStyleManager& copier() { return QzUiStyleManager::instance(); }

QzArray<CString> nameList(std::initializer_list<const wchar_t*> names) {
    QzArray<CString> out;
    for (const wchar_t* n : names) out.Add(n);
    return out;
}

std::string fileBytes(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class StyleCopyTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaQuantitiesDb"));
        ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
        mPrevious = kvdbHostApplicationServices()->workingDatabase();
        mWorking = std::make_unique<KvDbDatabase>(true, true);
        mWorking->setFilename(L"C:\\Projekte\\Haus.dwg");
        kvdbHostApplicationServices()->setWorkingDatabase(mWorking.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(mPrevious);
        mWorking.reset();
        HostFixture::TearDown();
    }

    static KvDbObjectId windowStyle(KvDbDatabase* db, const wchar_t* name, const wchar_t* description) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), name, id), Korv::eOk);
        KvDbObjectPointer<QelDbDictRecord> style(id, KvDb::kForWrite);
        EXPECT_EQ(style->setDescription(description), Korv::eOk);
        return id;
    }
    static std::wstring descriptionOf(KvDbObjectId id) {
        KvDbObjectPointer<QelDbDictRecord> style(id, KvDb::kForRead);
        return style.openStatus() == Korv::eOk ? style->description() : L"(not open)";
    }
    static std::unique_ptr<QelDict> dictOf(const KvRxClass* cls, KvDbDatabase* db) {
        return std::unique_ptr<QelDict>(copier().getStyleDictionary(cls, db));
    }
    static std::vector<std::wstring> namesIn(const KvRxClass* cls, KvDbDatabase* db) {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        if (auto dict = dictOf(cls, db)) (void)dict->getNameList(names, ids);
        return names;
    }
    static KvDbObjectId addRecord(const wchar_t* className, const wchar_t* recordClass, KvDbDatabase* db,
                                  const wchar_t* name) {
        auto dict = dictOf(kvrxFindKvRxClass(className), db);
        if (!dict) return KvDbObjectId();
        KvDbObjectId dictId;
        (void)dict->dictionaryId(dictId, true);
        auto* record = QelDbDictRecord::cast(kvrxFindKvRxClass(recordClass)->create());
        KvDbObjectId id;
        if (!record || dict->addNewRecord(name, record, id) != Korv::eOk) delete record;
        return id;
    }
    std::string save(KvDbDatabase& db, const char* file) {
        const std::string native = tmp.native(file);
        EXPECT_EQ(db.saveAs(tmp.file(file).c_str()), Korv::eOk);
        return native;
    }
    static KvDbObjectId block(KvDbDatabase* db, const wchar_t* name) { return testkit::addBlock(*db, name); }
    static KvDbObjectId append(KvDbObjectId blockId, KvDbEntity* entity) {
        KvDbObjectPointer<KvDbBlockTableRecord> block(blockId, KvDb::kForWrite);
        KvDbObjectId id;
        EXPECT_EQ(block->appendKvDbEntity(id, entity), Korv::eOk);
        entity->close();
        return id;
    }
    // The style shows the blocks through a custom window block component of its own display properties.
    static void showBlocks(KvDbObjectId styleId, std::initializer_list<KvDbObjectId> blocks) {
        KvDbObjectPointer<QelDbDictRecord> style(styleId, KvDb::kForWrite);
        auto* props = new QelDbDispPropsWindow();
        for (KvDbObjectId b : blocks) {
            auto* component = new QelCustomWindowBlock(L"Fluegel");
            EXPECT_EQ(component->setBlockId(b), Korv::eOk);
            EXPECT_EQ(props->addCustomBlock(component), Korv::eOk);
        }
        KvDbObjectId propsId;
        ASSERT_EQ(qeldisplay::storeOverrideDispProps(style.object(), props, propsId), Korv::eOk);
        auto* record = new QelDbDispPropsOverride;
        ASSERT_EQ(record->setDispPropsId(propsId), Korv::eOk);
        ASSERT_EQ(qeldisplay::appendDispPropsOverride(style.object(), record), Korv::eOk);
    }
    static KvDbObjectId blockNamed(KvDbDatabase* db, const wchar_t* name) {
        KvDbBlockTable* table = nullptr;
        KvDbObjectId id;
        if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return id;
        (void)table->getAt(name, id);
        table->close();
        return id;
    }
    static KvDbObjectIdArray entitiesOf(KvDbObjectId blockId) {
        KvDbObjectPointer<KvDbBlockTableRecord> block(blockId, KvDb::kForRead);
        return block.openStatus() == Korv::eOk ? block->entityIds() : KvDbObjectIdArray();
    }

    testkit::TempDir tmp{"style-copy"};
    std::unique_ptr<KvDbDatabase> mWorking;
    KvDbDatabase* mPrevious = nullptr;
};

TEST_F(StyleCopyTest, ReplacingByDataCopyKeepsTheStylesIdentityAndLeavesNoTemporaryClone) {
    KvDbDatabase catalog(true, true);
    windowStyle(&catalog, L"Fenster", L"aus dem Katalog");
    windowStyle(&catalog, L"Nur im Katalog", L"neu");
    const std::string catalogFile = save(catalog, "catalog.dwg");
    const std::string before = fileBytes(catalogFile);
    const KvDbObjectId mine = windowStyle(mWorking.get(), L"Fenster", L"eigene");
    // A user's style that happens to carry the temporary name is never taken for the clone.
    const KvDbObjectId users = windowStyle(mWorking.get(), L"ZevaTmpStyle", L"vom Benutzer");

    const CString from = tmp.file("catalog.dwg").c_str();
    // "Nur im Katalog" has no style to replace: its clone must go again, and the
    // source entry must get its name back so that "Fenster" clones its own style.
    QzArray<CString> names = nameList({L"Nur im Katalog", L"Fenster"});
    EXPECT_TRUE(copier().copyStyles(from, CString(), QelDbWindowStyle::desc(), names, KvDb::kDrcReplace, false));
    KvDbObjectId id;
    ASSERT_TRUE(copier().getStyleId(QelDbWindowStyle::desc(), L"Fenster", id, nullptr));
    EXPECT_EQ(id, mine) << "the style keeps its identity";
    EXPECT_EQ(descriptionOf(mine), L"aus dem Katalog");
    EXPECT_EQ(namesIn(QelDbWindowStyle::desc(), mWorking.get()),
              (std::vector<std::wstring>{L"Fenster", L"ZevaTmpStyle"}));
    EXPECT_EQ(descriptionOf(users), L"vom Benutzer");
    EXPECT_EQ(fileBytes(catalogFile), before) << "the catalogue file is not touched";

    // A name the catalogue lacks, given last, makes the copy fail; an empty list reads nothing.
    names = nameList({L"Fenster", L"Fehlt"});
    EXPECT_FALSE(copier().copyStyles(from, CString(), QelDbWindowStyle::desc(), names, KvDb::kDrcReplace, false));
    QzArray<CString> none;
    EXPECT_FALSE(copier().copyStyles(tmp.file("missing.dwg").c_str(), CString(), QelDbWindowStyle::desc(), none,
                                     KvDb::kDrcIgnore, false));
}

TEST_F(StyleCopyTest, ARoomStyleReplacedByDataCopyKeepsItsId) {
    KvDbDatabase catalog(true, true);
    addRecord(L"ZevaDictAreaRoomStyle", L"ZevaDbAreaRoomStyle", &catalog, L"Buero");
    save(catalog, "rooms.dwg");
    const KvDbObjectId mine = addRecord(L"ZevaDictAreaRoomStyle", L"ZevaDbAreaRoomStyle", mWorking.get(), L"Buero");
    ASSERT_FALSE(mine.isNull());
    const KvRxClass* rooms = kvrxFindKvRxClass(L"ZevaDictAreaRoomStyle");
    QzArray<CString> names = nameList({L"Buero"});
    EXPECT_TRUE(copier().copyStyles(tmp.file("rooms.dwg").c_str(), CString(), rooms, names, KvDb::kDrcReplace, false));
    KvDbObjectId id;
    ASSERT_TRUE(copier().getStyleId(rooms, L"Buero", id, nullptr));
    EXPECT_EQ(id, mine);
    EXPECT_EQ(namesIn(rooms, mWorking.get()), std::vector<std::wstring>{L"Buero"});
}

TEST_F(StyleCopyTest, StylesFromAMetreCatalogueAreScaledWithTheirNewCustomBlocks) {
    KvDbDatabase catalog(true, true);
    ASSERT_EQ(catalog.setInsunits(kCopyMetres), Korv::eOk);
    const KvDbObjectId leaf = block(&catalog, L"FLUEGEL");
    append(leaf, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    auto* cube = new QelDbMassElem();
    ASSERT_EQ(cube->setBody(Volumod::Body::box(Volumod::Point3d(2, 0, 0), Volumod::Vector3d(1, 1, 1))), Korv::eOk);
    append(leaf, cube);
    const KvDbObjectId kept = block(&catalog, L"GRIFF");
    append(kept, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0)));
    showBlocks(windowStyle(&catalog, L"Fenster 1", L""), {leaf, kept});
    windowStyle(&catalog, L"Fenster 2", L"");
    save(catalog, "metres.dwg");

    ASSERT_EQ(mWorking->setInsunits(kCopyMillimetres), Korv::eOk);
    const KvDbObjectId own = block(mWorking.get(), L"GRIFF");
    append(own, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0)));

    QzArray<CString> names = nameList({L"Fenster 1", L"Fenster 2"});
    ASSERT_TRUE(copier().copyStyles(tmp.file("metres.dwg").c_str(), CString(), QelDbWindowStyle::desc(), names,
                                    KvDb::kDrcIgnore, false));
    EXPECT_EQ(namesIn(QelDbWindowStyle::desc(), mWorking.get()),
              (std::vector<std::wstring>{L"Fenster 1", L"Fenster 2"}));
    const KvDbObjectId copied = blockNamed(mWorking.get(), L"FLUEGEL");
    ASSERT_FALSE(copied.isNull()) << "the custom block came with its style";
    const KvDbObjectIdArray inside = entitiesOf(copied);
    ASSERT_EQ(inside.length(), 2);
    {
        KvDbObjectPointer<KvDbLine> line(inside[0], KvDb::kForRead);
        ASSERT_EQ(line.openStatus(), Korv::eOk);
        EXPECT_NEAR(line->endPoint().x, 1000.0, 1e-9);
        EXPECT_NEAR(line->startPoint().distanceTo(KvGePoint3d::kOrigin), 0.0, 1e-9);
    }
    {
        KvDbObjectPointer<QelDbMassElem> mass(inside[1], KvDb::kForRead);
        ASSERT_EQ(mass.openStatus(), Korv::eOk);
        EXPECT_NEAR(mass->location().x, 2500.0, 1e-6);
        EXPECT_NEAR(mass->location().y, 500.0, 1e-6);
        EXPECT_NEAR(mass->location().z, 0.0, 1e-6);
        Volumod::Body world;
        ASSERT_EQ(mass->bodyLocal(world), Korv::eOk);
        world.transform(Volumod::Transf3d(mass->getEcs()));
        double area = 0;
        Volumod::Point3d centroid;
        double volume = 0;
        world.massProperties(area, centroid, &volume);
        EXPECT_NEAR(volume, 1e9, 1e3) << "a 1 m cube in cubic millimetres";
        EXPECT_NEAR(centroid.z, 500.0, 1e-6);
    }
    const KvDbObjectIdArray ownInside = entitiesOf(own);
    ASSERT_EQ(ownInside.length(), 1);
    KvDbObjectPointer<KvDbLine> ownLine(ownInside[0], KvDb::kForRead);
    EXPECT_NEAR(ownLine->endPoint().x, 5.0, 1e-12) << "a block the drawing already had stays as it is";
}

TEST_F(StyleCopyTest, AFailedBulkCloneFailsTheCopyThoughTheSaveSucceeds) {
    KvDbDatabase catalog(true, true);
    save(catalog, "bulk.dwg");
    windowStyle(mWorking.get(), L"A", L"a");
    const KvDbObjectId refusedId = windowStyle(mWorking.get(), L"B", L"b");
    const CString to = tmp.file("bulk.dwg").c_str();
    QzArray<CString> names = nameList({L"A", L"B"});
    kvdb::setCloneRefusal([&](const KvDbObjectId& id) { return id == refusedId; });
    const bool copied = copier().copyStyles(CString(), to, QelDbWindowStyle::desc(), names, KvDb::kDrcIgnore, false);
    kvdb::setCloneRefusal(nullptr);
    EXPECT_FALSE(copied) << "the clone failed, whatever the save answered";
    {
        KvDbDatabase back(false, true);
        ASSERT_EQ(back.readDwgFile(to.GetString(), KvDb::kForReadAndAllShare, false, nullptr), Korv::eOk);
        EXPECT_EQ(namesIn(QelDbWindowStyle::desc(), &back), std::vector<std::wstring>{L"A"})
            << "the save still ran with what was copied";
    }

    // The same copy without refusal succeeds.
    EXPECT_TRUE(copier().copyStyles(CString(), to, QelDbWindowStyle::desc(), names, KvDb::kDrcIgnore, false));
}

TEST_F(StyleCopyTest, DisplaySetsClonedWithAStyleGoMaterialRepresentationsStay) {
    KvDbDatabase catalog(true, true);
    const KvDbObjectId source = windowStyle(&catalog, L"Fenster", L"aus dem Katalog");
    KvDbObjectId sourceXdict;
    {
        KvDbObjectPointer<QelDbDictRecord> style(source, KvDb::kForWrite);
        ASSERT_EQ(style->createExtensionDictionary(), Korv::eOk);
        sourceXdict = style->extensionDictionary();
    }
    {
        KvDbObjectPointer<KvDbDictionary> xdict(sourceXdict, KvDb::kForWrite);
        KvDbObjectId id;
        auto* set = new QelDbDispRepSet;
        ASSERT_EQ(xdict->setAt(L"Satz", set, id), Korv::eOk);
        set->close();
        auto* material = new QelDbDispRepMaterial;
        ASSERT_EQ(xdict->setAt(L"Material", material, id), Korv::eOk);
        material->close();
    }
    save(catalog, "sets.dwg");
    QzArray<CString> names = nameList({L"Fenster"});
    ASSERT_TRUE(copier().copyStyles(tmp.file("sets.dwg").c_str(), CString(), QelDbWindowStyle::desc(), names,
                                    KvDb::kDrcIgnore, false));
    KvDbObjectId copied;
    ASSERT_TRUE(copier().getStyleId(QelDbWindowStyle::desc(), L"Fenster", copied, nullptr));
    KvDbObjectId xdictId;
    {
        KvDbObjectPointer<QelDbDictRecord> style(copied, KvDb::kForRead);
        xdictId = style->extensionDictionary();
    }
    KvDbObjectPointer<KvDbDictionary> xdict(xdictId, KvDb::kForRead);
    ASSERT_EQ(xdict.openStatus(), Korv::eOk) << "the style came with its extension dictionary";
    KvDbObjectId set, material;
    (void)xdict->getAt(L"Satz", set); // gone: no entry, or an erased one
    EXPECT_TRUE(set.isNull() || set.isErased()) << "a representation set never travels with a style";
    ASSERT_EQ(xdict->getAt(L"Material", material), Korv::eOk);
    EXPECT_FALSE(material.isErased());
}

TEST_F(StyleCopyTest, ExportWithReplaceWritesTheCatalogueAndASaveFailureIsReported) {
    KvDbDatabase catalog(true, true);
    windowStyle(&catalog, L"Fenster", L"alt");
    save(catalog, "export.dwg");
    windowStyle(mWorking.get(), L"Fenster", L"aus der Zeichnung");
    const CString to = tmp.file("export.dwg").c_str();
    QzArray<CString> names = nameList({L"Fenster"});
    ASSERT_TRUE(copier().copyStyles(CString(), to, QelDbWindowStyle::desc(), names, KvDb::kDrcReplace, false));
    {
        KvDbDatabase back(false, true);
        ASSERT_EQ(back.readDwgFile(to.GetString(), KvDb::kForReadAndAllShare, false, nullptr), Korv::eOk);
        auto dict = dictOf(QelDbWindowStyle::desc(), &back);
        EXPECT_EQ(descriptionOf(dict->getAt(L"Fenster")), L"aus der Zeichnung");
        EXPECT_EQ(namesIn(QelDbWindowStyle::desc(), &back), std::vector<std::wstring>{L"Fenster"});
    }
    // A catalogue another drawing holds without shared writing cannot be taken
    // for the export: the user is told once, the copy fails, the file stays.
    const std::string before = fileBytes(tmp.native("export.dwg"));
    KvDbDatabase holder(false, true);
    ASSERT_EQ(holder.readDwgFile(to.GetString(), KvDb::kForReadAndWriteNoShare, false, nullptr), Korv::eOk);
    int boxes = 0;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& request) {
        ++boxes;
        EXPECT_NE(request.text.find(to.GetString()), std::wstring::npos) << kv::toUtf8(request.text).c_str();
        return IDOK;
    });
    EXPECT_FALSE(copier().copyStyles(CString(), to, QelDbWindowStyle::desc(), names, KvDb::kDrcReplace, false));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(fileBytes(tmp.native("export.dwg")), before);
}

} // namespace
