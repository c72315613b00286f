// Material-style records and their older streams, unique ids, and the outside-materials
// catalogue with its styles.
#include "GaebTestUtil.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/ZevaDbExtMatSelection.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostHooks.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "qelbase/QelStrObjIdList.h"
#include "testkit/FixedClock.h"

namespace {

using gaebtest::CountedTape;
using Manager = JnDbExtMaterialStyleManager;

struct StyleTest : gaebtest::GaebTest {
    Manager& m = Manager::instance();
    void TearDown() override {
        (void)JnDbExtCatalogsManager::instance().endExtCatalogSesion(true);
        GaebTest::TearDown();
    }
    /// A style record in the drawing, open for write.
    ZevaDbExtMaterialStyle* newStyle(const wchar_t* name) {
        ZevaDictExtMaterialStyle dict(db.get(), 0);
        auto* style = new ZevaDbExtMaterialStyle();
        KvDbObjectId id;
        EXPECT_EQ(dict.addNewRecord(name, style, id), Korv::eOk);
        ZevaDbExtMaterialStyle* open = nullptr;
        EXPECT_EQ(ZevaDbExtMaterialStyle::open(open, id, KvDb::kForWrite), Korv::eOk);
        return open;
    }
    /// Opens a catalogue session of a type with a connector (an earlier test may have
    /// released the connectors, leaving its own type current): the session's type.
    int session() {
        JnDbExtCatalogsManager& catalogs = JnDbExtCatalogsManager::instance();
        for (int type : {0, 2})
            if (catalogs.setExtCatalog(type) == Korv::eOk) return type;
        return catalogs.currentExtCatalog();
    }
};

TEST_F(StyleTest, StyleDataFlagsAndAssignment) {
    JnDbExtMaterialStyleData a;
    EXPECT_EQ(a.getCatalogType(), -1);
    a.setDescription(nullptr);
    EXPECT_EQ(a.modified(), 0) << "a null description changes nothing";
    a.setDescription(L"d");
    a.setCatalogType(2);
    EXPECT_EQ(a.modified(), JnDbExtMaterialStyleData::kDescription | JnDbExtMaterialStyleData::kCatalogType);
    JnDbExtMaterialStyleData b;
    b = a;
    EXPECT_EQ(b.modified(), 0) << "assignment leaves the target's bits";
    EXPECT_EQ(b.getDescription(), L"d");
    JnDbExtMaterialStyleData c(a);
    EXPECT_EQ(c.modified(), a.modified()) << "a copy takes them";
}

TEST_F(StyleTest, RecordRoundTripAndOldStreams) {
    ZevaDictExtMaterialStyle five(db.get(), 5);
    EXPECT_EQ(five.key(), L"JN_EXTERNALMATERIAL_STYLES_DBD");
    ZevaDbExtMaterialStyle* style = newStyle(L"S");
    JnDbExtMaterialStyleData data;
    data.setDescription(L"Mauerwerk");
    data.getMaterials() = gaebtest::group(L"", {gaebtest::group(L"F", {gaebtest::position(L"p", L"1")})});
    style->setData(data);
    CountedTape tape;
    ASSERT_EQ(style->dwgOutFields(&tape), Korv::eOk);
    style->setData(JnDbExtMaterialStyleData());
    ASSERT_EQ(style->dwgInFields(&tape), Korv::eOk);
    EXPECT_EQ(style->getData().getCatalogType(), 255) << "no catalogue is filed as 255 and stays 255";
    EXPECT_EQ(style->getData().getDescription(), L"Mauerwerk");
    ASSERT_EQ(style->getData().getMaterials().getChilds().GetSize(), 1);
    EXPECT_EQ(style->getData().getMaterials().getChilds()[0].getChilds()[0].getName(), L"p");

    // A flat stream of data version 3: a group with two positions, states, an object id.
    CountedTape old;
    ASSERT_EQ(style->dwgOutFields(&old), Korv::eOk);
    // Cut after the frame: framework fields, class version, data version.
    while (!old.tape.empty() && !(old.tape.back().type() == typeid(Korv::Int16) &&
                                  std::any_cast<Korv::Int16>(old.tape.back()) == ZevaDbExtMaterialStyle::kVersion))
        old.tape.pop_back();
    old.tape.back() = Korv::Int16(3);
    old.writeUInt8(1);
    old.writeString(L"alt");
    old.writeInt32(1);     // groups
    old.writeString(L"G"); // group name (no code below 4)
    old.writeInt32(2);     // positions
    for (int i = 0; i < 2; ++i) {
        for (const wchar_t* t : {L"n", L"c", L"EUR", L"Length"}) old.writeString(t);
        old.writeDouble(2.5);
        old.writeString(L"m");
        old.writeString(L"d");
        old.writeUInt8(static_cast<Korv::UInt8>(i));
    }
    old.writeHardOwnershipId(KvDbHardOwnershipId());
    ASSERT_EQ(style->dwgInFields(&old), Korv::eOk);
    EXPECT_TRUE(old.tape.empty()) << "the object id after the groups is read";
    const auto& groups = style->getData().getMaterials().getChilds();
    ASSERT_EQ(groups.GetSize(), 1);
    EXPECT_EQ(groups[0].getName(), L"G");
    EXPECT_EQ(groups[0].getCode(), L"");
    ASSERT_EQ(groups[0].getChilds().GetSize(), 2);
    EXPECT_EQ(groups[0].getChilds()[1].getState(), 1);
    EXPECT_EQ(groups[0].getChilds()[1].getCatalogType(), 1);

    // Newer versions and damaged counts change nothing.
    for (short version : {short(13)}) {
        CountedTape newer;
        ASSERT_EQ(style->dwgOutFields(&newer), Korv::eOk);
        for (auto& item : newer.tape)
            if (item.type() == typeid(Korv::Int16) &&
                std::any_cast<Korv::Int16>(item) == ZevaDbExtMaterialStyle::kVersion)
                item = Korv::Int16(version);
        EXPECT_EQ(style->dwgInFields(&newer), Korv::eNewerVersion);
    }
    CountedTape huge;
    ASSERT_EQ(style->dwgOutFields(&huge), Korv::eOk);
    while (!(huge.tape.back().type() == typeid(Korv::Int16) &&
             std::any_cast<Korv::Int16>(huge.tape.back()) == ZevaDbExtMaterialStyle::kVersion))
        huge.tape.pop_back();
    huge.tape.back() = Korv::Int16(2);
    huge.writeUInt8(0);
    huge.writeString(L"x");
    huge.writeInt32(2000000000);
    EXPECT_NE(style->dwgInFields(&huge), Korv::eOk);
    EXPECT_EQ(style->getData().getDescription(), L"alt") << "a damaged stream leaves the style";

    ZevaDbExtMatSelection other;
    EXPECT_EQ(style->copyFrom(&other), Korv::eBadInput);
    style->close();
}

TEST_F(StyleTest, UniqueIdsCountInTheCatalogue) {
    testkit::FixedClock clock("2024-05-01T10:00:00.123");
    EXPECT_EQ(m.generateUniqueId(0), L"") << "no catalogue open";
    openCatalogue();
    EXPECT_EQ(m.generateUniqueId(0), L"000001.240501100000123");
    EXPECT_EQ(m.generateUniqueId(0), L"000002.240501100000123");
    EXPECT_EQ(m.generateUniqueId(3), L"");
    ASSERT_EQ(m.closeExternalMaterialsCatalog(true), Korv::eOk);
    openCatalogue();
    EXPECT_EQ(m.generateUniqueId(0).Left(6), L"000003");
}

TEST_F(StyleTest, DefaultCatalogueName) {
    const CString folder = CString(ZevaDbAppGaebExport::getApp()->appFolder().c_str()) + L"Catalog\\";
    EXPECT_EQ(m.getDefaultMaterialsCatalogName(), folder + JnDbUtils::loadText(1022));
    QzRegistry_ registry(L"General", KvDb::kForWrite, CString(L"GAEB_EXPORT"), false);
    ASSERT_TRUE(registry.setString(L"GAEBExtCatalogPath", L"Z:\\anders\\k.dwg"));
    EXPECT_EQ(m.getDefaultMaterialsCatalogName(), folder + L"Z:\\anders\\k.dwg");
    ASSERT_TRUE(registry.setString(L"GAEBExtCatalogPath", (folder + L"k.dwg").GetString()));
    EXPECT_EQ(m.getDefaultMaterialsCatalogName(), folder + L"k.dwg");
}

TEST_F(StyleTest, ANewCatalogueFileAndItsStyles) {
    EXPECT_EQ(m.closeExternalMaterialsCatalog(false), Korv::eNoDrawing);
    const std::wstring path = file("Neu.dwg");
    openCatalogue("Neu.dwg");
    KvDbDatabase* catalog = m.getExternalMaterialsCatalog();
    ASSERT_NE(catalog, nullptr);
    for (int type = 0; type <= 2; ++type) {
        ZevaDictExtMaterialStyle dict(catalog, type);
        EXPECT_TRUE(dict.isPresent()) << type;
        EXPECT_FALSE(dict.getAt(L"Standard").isNull()) << type;
    }
    ASSERT_EQ(m.closeExternalMaterialsCatalog(false), Korv::eOk);
    {
        // Written without style dictionaries, with its own settings object.
        KvDbDatabase written(false, true);
        ASSERT_EQ(written.readDwgFile(path.c_str(), _SH_DENYNO), Korv::eOk);
        ZevaDictExtMaterialStyle dict(&written, 0);
        EXPECT_FALSE(dict.isPresent());
        ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::getInDatabase(KvDb::kForRead, &written);
        ASSERT_NE(vars, nullptr);
        vars->close();
    }

    openCatalogue("Neu.dwg");
    const int type = session();
    ASSERT_TRUE(type >= 0 && type <= 2);
    JnDbExtMaterialStyleData mauerwerk;
    mauerwerk.setName(L"Mauerwerk");
    mauerwerk.setCatalogType(type);
    mauerwerk.getMaterials() =
        gaebtest::group(L"", {gaebtest::group(L"F", {gaebtest::group(L"G", {gaebtest::position(L"p", L"1")})})});
    KvDbObjectId id;
    ASSERT_TRUE(m.createStyle(mauerwerk, id));
    EXPECT_FALSE(id.isNull());
    EXPECT_FALSE(m.createStyle(mauerwerk, id)) << "the name is taken";
    JnDbExtMaterialStyleData putz = mauerwerk;
    putz.setName(L"Putz");
    ASSERT_EQ(m.applyStyleData(L"Putz", putz), Korv::eOk);
    JnDbExtMaterialStyleData heinze = mauerwerk;
    heinze.setName(L"Dach");
    heinze.setCatalogType(type == 2 ? 0 : 2);
    ASSERT_EQ(m.applyStyleData(L"Dach", heinze), Korv::eOk);

    QelStrObjIdList list;
    ASSERT_EQ(m.getRecordList(list, false), Korv::eOk);
    EXPECT_EQ(list.length(), 3) << "Mauerwerk, Putz, Standard";
    ASSERT_EQ(m.getRecordList(list, true), Korv::eOk);
    EXPECT_EQ(list.length(), 6);
    ASSERT_EQ(m.deleteStyle(L"Putz"), Korv::eOk);
    EXPECT_EQ(m.deleteStyle(L"Putz"), Korv::eKeyAbsent);

    m.initExtMatCatalogCache();
    bool found = false;
    for (const JnDbExtMaterialStyleData& cached : m.getExtMatCatalogCache())
        if (cached.getName() == L"Mauerwerk") {
            found = true;
            EXPECT_EQ(cached.getMaterials().getChilds()[0].getChilds()[0].getChilds()[0].getWPSource(),
                      L"F\\G (Mauerwerk)");
        }
    EXPECT_TRUE(found);

    // Another process may read the open file, not write it.
    {
        KvDbDatabase reader(false, true);
        EXPECT_EQ(reader.readDwgFile(path.c_str(), _SH_DENYNO), Korv::eOk);
        EXPECT_NE(reader.saveAs(path.c_str()), Korv::eOk) << "the open catalogue is not written by others";
    }
    ASSERT_EQ(m.closeExternalMaterialsCatalog(true), Korv::eOk);
    openCatalogue("Neu.dwg");
    ASSERT_EQ(m.getRecordList(list, false), Korv::eOk);
    EXPECT_EQ(list.length(), 2) << "Mauerwerk and Standard after saving and reopening";
    JnDbExtMaterialStyleData back;
    ASSERT_EQ(m.getStyleData(L"Mauerwerk", back), Korv::eOk);
    EXPECT_EQ(back.getMaterials().getChilds().GetSize(), 1);
    EXPECT_EQ(m.getStyleData(L"Nichts", back), Korv::eKeyAbsent);
}

// Write opens of a material style: the first goes through, the second is refused, as when
// another writer takes the record in between.
int gStyleWriteOpens = 0;
Korv::ErrorStatus refuseTheSecondStyleWriteOpen(const KvDbObject* object) {
    if (ZevaDbExtMaterialStyle::cast(object) == nullptr) return Korv::eOk;
    return ++gStyleWriteOpens == 2 ? Korv::eLockViolation : Korv::eOk;
}

// A new style gets its data in the write open that proved its record writable, so a refusal of
// a later open cannot leave it empty. (The data once went in with a second open whose refusal
// was dropped: the style stood empty in the catalogue and its creation answered success.)
TEST_F(StyleTest, ANewStyleGetsItsDataWithTheWriteOpenThatProvedItWritable) {
    openCatalogue("Eins.dwg");
    const int type = session();
    JnDbExtMaterialStyleData mauerwerk;
    mauerwerk.setName(L"Mauerwerk");
    mauerwerk.setCatalogType(type);
    mauerwerk.getMaterials() =
        gaebtest::group(L"", {gaebtest::group(L"F", {gaebtest::group(L"G", {gaebtest::position(L"p", L"1")})})});
    gStyleWriteOpens = 0;
    kvdb::setObjectWriteOpenGuard(&refuseTheSecondStyleWriteOpen);
    KvDbObjectId id;
    const bool made = m.createStyle(mauerwerk, id);
    kvdb::setObjectWriteOpenGuard(nullptr);
    ASSERT_TRUE(made);
    JnDbExtMaterialStyleData back;
    ASSERT_EQ(m.getStyleData(L"Mauerwerk", back), Korv::eOk);
    ASSERT_EQ(back.getMaterials().getChilds().GetSize(), 1) << "the style holds its materials";
    EXPECT_EQ(std::wstring(back.getMaterials().getChilds()[0].getChilds()[0].getChilds()[0].getName().GetString()),
              L"p");
}

TEST_F(StyleTest, AnUnreadableCatalogue) {
    const std::string bad = tempDir() + "/kaputt.dwg";
    FILE* f = std::fopen(bad.c_str(), "wb");
    std::fputs("kein Katalog", f);
    std::fclose(f);
    EXPECT_EQ(m.openExternalMaterialsCatalog(file("kaputt.dwg").c_str()), Korv::eWrongFileFormat);
    EXPECT_EQ(m.getExternalMaterialsCatalog(), nullptr);
    QelStrObjIdList list;
    EXPECT_EQ(m.getRecordList(list, true), Korv::eNoDrawing);
}

} // namespace
