// The layer standard: entries by key and by name, standard layers, layer states,
// unlocking, switching off by key and moving entities between layers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/kvdb.h"
#include "kvwin/registry.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"
#include "testkit/TempDir.h"

namespace {

QzDbLayerManager_& layers() { return QzDbLayerManager_::instance(); }

QelLayerKey key(const wchar_t* name, const wchar_t* layer, int color, const wchar_t* linetype = L"Continuous") {
    QelLayerKey k;
    EXPECT_EQ(k.setName(name), Korv::eOk);
    EXPECT_EQ(k.setLayerName(layer), Korv::eOk);
    KvCmColor c;
    EXPECT_EQ(c.setColorIndex(static_cast<unsigned short>(color)), Korv::eOk);
    EXPECT_EQ(k.setColor(c), Korv::eOk);
    EXPECT_EQ(k.setLinetype(linetype), Korv::eOk);
    EXPECT_EQ(k.setDescription(name), Korv::eOk);
    return k;
}

} // namespace

struct LayerTest : ::testing::Test {
    testkit::TempDir tmp{"zevalayers"};
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    void SetUp() override {
        kvwin::registrySetFolder(tmp.native("registry"));
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        // The drawing setup names "AIA(256)"; the drawing gets that style.
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForRead, true), Korv::eOk);
        setup->close();
        auto* style = new QelDbLayerKeyStyle();
        ASSERT_EQ(style->addKey(key(L"WALL", L"A-WALL", 3)), Korv::eOk);
        ASSERT_EQ(style->addKey(key(L"GROSSROOM", L"#-A-AREA-GROSS", 5, L"HIDDEN")), Korv::eOk);
        ASSERT_EQ(style->addKey(key(L"EMPTY", L"", 1)), Korv::eOk);
        ASSERT_EQ(style->addKey(key(L"ODD", L"A-ODD", 2, L"NOSUCHLINETYPE")), Korv::eOk);
        QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db.get());
        KvDbObjectId id;
        ASSERT_EQ(dict.addNewRecord(L"AIA(256)", style, id), Korv::eOk);
    }
    void TearDown() override { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    KvDbObjectId layer(const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(layers().getLayerId(id, name), Korv::eOk) << name;
        return id;
    }
    KvDbObjectId line(const wchar_t* layerName) {
        auto* l = new KvDbLine({0, 0, 0}, {1, 0, 0});
        EXPECT_EQ(l->setLayer(layerName), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, l), Korv::eOk);
        l->close();
        ms->close();
        return id;
    }
    bool off(const wchar_t* name) {
        KvDbObjectPointer<KvDbLayerTableRecord> r(layer(name), KvDb::kForRead);
        return r->isOff();
    }
};

TEST_F(LayerTest, EntriesByKeyAndByName) {
    QzDbLayerName wall(L"WALL", true, true);
    EXPECT_TRUE(wall.found());
    EXPECT_EQ(wall.layerName(), L"A-WALL");
    EXPECT_EQ(wall.color(), 3);
    QzDbLayerName missing(L"NOSUCHKEY", false, true);
    EXPECT_FALSE(missing.found());
    EXPECT_EQ(missing.layerKey(), L"NOSUCHKEY");
    EXPECT_EQ(missing.layerName(), L"0") << "the current layer's name";
    EXPECT_EQ(missing.color(), 7);
    EXPECT_EQ(missing.lineweight(), -3);
    EXPECT_TRUE(missing.plottable());
    EXPECT_EQ(QzDbUtils::getLayerByKey(L"NOSUCHKEY"), CString(L"0"));
    QzDbLayerName cleaned(L"GROSSROOM", false, true);
    EXPECT_EQ(cleaned.layerName(), L"A-AREA-GROSS") << "hashes, then leading dashes removed";
    QzDbLayerName byName(L"A-WALL", true, false);
    EXPECT_EQ(byName.layerKey(), L"WALL");
    QzDbLayerName unknownName(L"X", true, false);
    EXPECT_EQ(unknownName.layerKey(), L"");
}

TEST_F(LayerTest, CreatingPlainAndStandardLayers) {
    EXPECT_EQ(layers().createLayer(L"", L"", 1, L"", -3, L"", true, false, false, false, false),
              ZevaDb::eEmptyLayerName);
    ASSERT_EQ(layers().createLayer(L"P", L"plain", 2, L"NOSUCHTYPE", -3, L"", true, false, false, false, false),
              Korv::eOk);
    {
        KvDbObjectPointer<KvDbLayerTableRecord> p(layer(L"P"), KvDb::kForRead);
        EXPECT_EQ(p->linetypeObjectId(), db->continuousLinetype());
        EXPECT_EQ(p->colorIndex(), 2);
        EXPECT_EQ(p->description(), L"plain");
    }
    ASSERT_EQ(layers().createLayer(L"P", L"other", 4, L"", -3, L"", true, false, false, false, false), Korv::eOk);
    {
        KvDbObjectPointer<KvDbLayerTableRecord> p(layer(L"P"), KvDb::kForRead);
        EXPECT_EQ(p->colorIndex(), 2) << "an existing layer is left as it is";
    }
    ASSERT_EQ(layers().createStandardLayer(L"#-A-AREA-GROSS", nullptr), Korv::eOk);
    KvDbObjectPointer<KvDbLayerTableRecord> g(layer(L"#-A-AREA-GROSS"), KvDb::kForRead);
    EXPECT_EQ(g->colorIndex(), 5);
    CString lt;
    ASSERT_EQ(layers().getLinetypeName(g->linetypeObjectId(), lt), Korv::eOk);
    EXPECT_EQ(lt, CString(L"HIDDEN")) << "loaded from the linetype file";
    EXPECT_EQ(layers().createStandardLayer(L"", nullptr), Korv::eBadInput);
    // A linetype the file lacks (162) leaves the layer continuous.
    ASSERT_EQ(layers().createStandardLayer(L"A-ODD", nullptr), Korv::eOk);
    KvDbObjectPointer<KvDbLayerTableRecord> odd(layer(L"A-ODD"), KvDb::kForRead);
    EXPECT_EQ(odd->linetypeObjectId(), db->continuousLinetype());
    EXPECT_EQ(odd->colorIndex(), 2);
}

// The framework's query of the current layer: its states into the pointers given.
TEST_F(LayerTest, QueryOfTheCurrentLayerReportsItsStates) {
    ASSERT_EQ(layers().createLayer(L"Q", L"", 1, L"", -3, L"", true, true, false, false, true), Korv::eOk);
    ASSERT_EQ(layers().setCurrentLayer(layer(L"Q")), Korv::eOk);
    bool off = true, frozen = false, locked = false;
    EXPECT_EQ(layers().queryCurrentLayer(&off, &frozen, &locked, true), Korv::eOk);
    EXPECT_FALSE(off);
    EXPECT_TRUE(frozen);
    EXPECT_TRUE(locked);
    EXPECT_EQ(layers().queryCurrentLayer(nullptr, &frozen, nullptr, false), Korv::eOk) << "null pointers are skipped";
}

// States come back by switching off, locking and freezing only.
TEST_F(LayerTest, LayerStatesAreRestoredOneWay) {
    for (const wchar_t* n : {L"OFF", L"LOCKED", L"FROZEN"})
        ASSERT_EQ(layers().createLayer(n, L"", 1, L"", -3, L"", true, false, false, false, false), Korv::eOk);
    {
        KvDbObjectPointer<KvDbLayerTableRecord> a(layer(L"OFF"), KvDb::kForWrite);
        a->setIsOff(true);
        KvDbObjectPointer<KvDbLayerTableRecord> b(layer(L"LOCKED"), KvDb::kForWrite);
        b->setIsLocked(true);
        KvDbObjectPointer<KvDbLayerTableRecord> c(layer(L"FROZEN"), KvDb::kForWrite);
        ASSERT_EQ(c->setIsFrozen(true), Korv::eOk);
    }
    KvArray<KvDbObjectId> offIds, lockedIds, frozenIds;
    ASSERT_TRUE(layers().getLayerStates(offIds, lockedIds, frozenIds));
    ASSERT_EQ(offIds.length(), 1);
    ASSERT_EQ(lockedIds.length(), 1);
    ASSERT_EQ(frozenIds.length(), 1);
    {
        KvDbObjectPointer<KvDbLayerTableRecord> a(layer(L"OFF"), KvDb::kForWrite);
        a->setIsOff(false);
        KvDbObjectPointer<KvDbLayerTableRecord> b(layer(L"LOCKED"), KvDb::kForWrite);
        b->setIsLocked(false);
        b->setIsOff(true);
        KvDbObjectPointer<KvDbLayerTableRecord> c(layer(L"FROZEN"), KvDb::kForWrite);
        ASSERT_EQ(c->setIsFrozen(false), Korv::eOk);
    }
    EXPECT_TRUE(layers().restoreLayerStates(offIds, lockedIds, frozenIds));
    EXPECT_EQ(offIds.length() + lockedIds.length() + frozenIds.length(), 0);
    KvDbObjectPointer<KvDbLayerTableRecord> a(layer(L"OFF"), KvDb::kForRead);
    KvDbObjectPointer<KvDbLayerTableRecord> b(layer(L"LOCKED"), KvDb::kForRead);
    KvDbObjectPointer<KvDbLayerTableRecord> c(layer(L"FROZEN"), KvDb::kForRead);
    EXPECT_TRUE(a->isOff());
    EXPECT_TRUE(b->isLocked());
    EXPECT_TRUE(b->isOff()) << "locked again, not switched on";
    EXPECT_TRUE(c->isFrozen());
}

TEST_F(LayerTest, UnlockingPerDrawing) {
    EXPECT_EQ(layers().unlockAllLayers(false), Korv::eNotApplicable);
    ASSERT_EQ(layers().createLayer(L"L", L"", 1, L"", -3, L"", true, false, false, false, true), Korv::eOk);
    ASSERT_EQ(layers().unlockAllLayers(true), Korv::eOk);
    EXPECT_FALSE(KvDbObjectPointer<KvDbLayerTableRecord>(layer(L"L"), KvDb::kForRead)->isLocked());
    KvDbDatabase other(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&other);
    EXPECT_EQ(layers().unlockAllLayers(false), Korv::eNotApplicable) << "another drawing unlocked nothing";
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    ASSERT_EQ(layers().unlockAllLayers(false), Korv::eOk);
    EXPECT_TRUE(KvDbObjectPointer<KvDbLayerTableRecord>(layer(L"L"), KvDb::kForRead)->isLocked());
}

TEST_F(LayerTest, SwitchingOffByKey) {
    for (const wchar_t* n : {L"A-WALL", L"A-WALL-LOW", L"B-WALL", L"OTHER"})
        ASSERT_EQ(layers().createLayer(n, L"", 1, L"", -3, L"", true, false, false, false, false), Korv::eOk);
    ASSERT_EQ(layers().setLayersOffByKey(L"WALL", true), Korv::eOk);
    EXPECT_TRUE(off(L"A-WALL"));
    EXPECT_TRUE(off(L"A-WALL-LOW"));
    EXPECT_FALSE(off(L"B-WALL"));
    // A missing key or an empty layer name would match every layer: nothing changes.
    ASSERT_EQ(layers().setLayersOffByKey(L"NOSUCHKEY", true), Korv::eOk);
    ASSERT_EQ(layers().setLayersOffByKey(L"EMPTY", true), Korv::eOk);
    EXPECT_FALSE(off(L"OTHER"));
    EXPECT_FALSE(off(L"0"));
}

TEST_F(LayerTest, MovingEntitiesAndItsRefusals) {
    ASSERT_EQ(layers().createLayer(L"FROM", L"", 1, L"", -3, L"", true, false, false, false, false), Korv::eOk);
    ASSERT_EQ(layers().createLayer(L"EMPTYLAYER", L"", 1, L"", -3, L"", true, false, false, false, false), Korv::eOk);
    ASSERT_EQ(layers().createLayer(L"LOCKED", L"", 1, L"", -3, L"", true, false, false, false, true), Korv::eOk);
    KvDbObjectId a = line(L"FROM"), b = line(L"FROM");
    KvDbObjectId to;
    EXPECT_EQ(layers().moveEntitiesToLayer(L"NOSUCH", {}, L"TO", &to, false, nullptr, nullptr), Korv::eBadInput);
    EXPECT_EQ(layers().moveEntitiesToLayer(L"LOCKED", {}, L"TO", &to, false, nullptr, nullptr), Korv::eNotOwner);
    EXPECT_EQ(layers().moveEntitiesToLayer(L"FROM", {}, L"LOCKED", nullptr, false, nullptr, nullptr), Korv::eNotOwner);
    EXPECT_EQ(layers().moveEntitiesToLayer(L"EMPTYLAYER", {}, L"TO", &to, false, nullptr, nullptr), Korv::eKeyAbsent);
    KvArray<KvDbObjectId> moved;
    ASSERT_EQ(layers().moveEntitiesToLayer(L"FROM", {}, L"TO", &to, false, nullptr, &moved), Korv::eOk);
    EXPECT_EQ(moved.length(), 2);
    EXPECT_EQ(to, layer(L"TO")) << "made after the from-layer";
    KvArray<KvDbObjectId> onTo;
    KvDbObjectId toLayer = to;
    ASSERT_EQ(layers().getEntitiesOnLayer(onTo, toLayer, nullptr, 4, false), Korv::eOk);
    EXPECT_EQ(onTo.length(), 2);
    (void)a;
    (void)b;
}

TEST_F(LayerTest, LookUpsRenameEraseAndLinetypes) {
    ASSERT_EQ(layers().createLayer(L"R", L"", 1, L"", -3, L"", true, false, false, false, false), Korv::eOk);
    KvDbObjectId r = layer(L"R");
    ASSERT_EQ(layers().renameLayer(r, L"R2"), Korv::eOk);
    EXPECT_EQ(layer(L"R2"), r);
    EXPECT_EQ(layers().renameLayer(db->modelSpaceId(), L"X"), Korv::eBadInput);
    ASSERT_EQ(layers().eraseLayer(r), Korv::eOk);
    CString name;
    EXPECT_EQ(layers().getLayerName(r, name), Korv::eWasErased);
    EXPECT_EQ(layers().getLayerName(KvDbObjectId(), name), Korv::eNullId);
    KvDbObjectId none;
    EXPECT_EQ(layers().getLayerId(none, L"R"), Korv::eNullId);
    EXPECT_EQ(layers().getLinetypeId(none, L"Continuous", nullptr), Korv::eNoDrawing);
    KvDbObjectId hidden = QzDbUtils::getLineTypeId(db.get(), 0);
    ASSERT_FALSE(hidden.isNull());
    CString lt;
    ASSERT_EQ(layers().getLinetypeName(hidden, lt), Korv::eOk);
    EXPECT_TRUE(lt == L"VERDECKT" || lt == L"HIDDEN") << lt.GetString();
    CString key;
    KvDbBlockReference ref;
    EXPECT_TRUE(layers().getLayerKeyFor(&ref, key));
    EXPECT_EQ(key, CString(L"SHADOW"));
    KvDbLine plain;
    EXPECT_FALSE(layers().getLayerKeyFor(&plain, key));
}

// The style catalogue: its key styles come into the drawing; styles the drawing
// has keep theirs; a missing or damaged catalogue is reported.
TEST_F(LayerTest, ImportingKeyStylesFromTheCatalogue) {
    {
        KvDbDatabase catalog(true, true);
        QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), &catalog);
        for (const wchar_t* name : {L"AIA(256)", L"DIN(276)"}) {
            auto* style = new QelDbLayerKeyStyle();
            ASSERT_EQ(style->addKey(key(L"WALL", L"Catalogue-Wall", 1)), Korv::eOk);
            KvDbObjectId id;
            ASSERT_EQ(dict.addNewRecord(name, style, id), Korv::eOk);
        }
        ASSERT_EQ(catalog.saveAs(tmp.file("catalog.dwg").c_str()), Korv::eOk);
    }
    QzRegistry_ reg(L"General", KvDb::kForWrite, CString(), false);
    ASSERT_TRUE(reg.setString(L"Catalog name", tmp.file("missing.dwg").c_str()));
    EXPECT_EQ(layers().importLayerKeyStyles(true), Korv::eBadInput);
    { std::ofstream(tmp.native("damaged.dwg")) << "not a drawing"; }
    ASSERT_TRUE(reg.setString(L"Catalog name", tmp.file("damaged.dwg").c_str()));
    EXPECT_NE(layers().importLayerKeyStyles(true), Korv::eOk) << "an unreadable catalogue is a failure";
    ASSERT_TRUE(reg.setString(L"Catalog name", tmp.file("catalog.dwg").c_str()));
    ASSERT_EQ(layers().importLayerKeyStyles(true), Korv::eOk);
    QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db.get());
    EXPECT_TRUE(dict.has(L"DIN(276)"));
    EXPECT_EQ(QzDbLayerName(L"WALL", true, true).layerName(), L"A-WALL") << "the drawing's own style is kept";
    EXPECT_EQ(layers().getLayerStandardName(), L"AIA(256)");
}

TEST_F(LayerTest, LayerStandardsFolderFromTheHostProfile) {
    EXPECT_EQ(layers().getLayerStandardsFolder(), L"") << "no profile folders, no root folder";
    ::mkdir(tmp.native("a").c_str(), 0755);
    ::mkdir(tmp.native("b").c_str(), 0755);
    std::ofstream(tmp.native("b/KorvLayerStandards.dwg")) << "x";
    std::wstring a = tmp.file("a"), b = tmp.file("b");
    std::wstring list = a + L";" + b;
    HKEY key = nullptr;
    std::wstring sub = std::wstring(QzRegistry_::get_key_QZ_KORVEX_VERSION_PATH()) + L"\\qelProfile\\Macros\\";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, L"CD_LAYERS", 0, REG_SZ, reinterpret_cast<const BYTE*>(list.c_str()),
                             static_cast<DWORD>((list.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(layers().getLayerStandardsFolder(), b + L"\\");
}

// The imperial linetype file has no German names: a German system loads the
// English linetype and gives it the German name.
TEST_F(LayerTest, HiddenLinetypeInTheSystemsLanguage) {
    ASSERT_EQ(db->setMeasurement(KvDb::kEnglish), Korv::eOk);
    bool german = QzRegistry_::get_current_language_abreviation().CompareNoCase(L"Deu") == 0;
    KvDbObjectId dotted = QzDbUtils::getLineTypeId(db.get(), 1);
    ASSERT_FALSE(dotted.isNull());
    CString name;
    ASSERT_EQ(layers().getLinetypeName(dotted, name), Korv::eOk);
    EXPECT_EQ(name, CString(german ? L"PUNKT" : L"DOT"));
    KvDbObjectId again = QzDbUtils::getLineTypeId(db.get(), 1);
    EXPECT_EQ(again, dotted) << "found the second time, not loaded again";
    EXPECT_TRUE(QzDbUtils::getLineTypeId(nullptr, 0).isNull());
}
