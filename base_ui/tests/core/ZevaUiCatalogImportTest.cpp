// Drawing set-up by the framework module: the layer standard, and the style
// catalogue's styles that a drawing made from a template lacks.
#include <fstream>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelScaleInfo.h"
#include "testkit/HostFixture.h"

namespace {

// A window style that counts how often it was asked to scale itself, and by what.
class ScaleProbeStyle : public QelDbWindowStyle {
public:
    KV_DECLARE_MEMBERS(ScaleProbeStyle);
    static int calls;
    static double factor;
    Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override {
        ++calls;
        factor = scale.scaleFactor();
        return Korv::eOk;
    }
};
int ScaleProbeStyle::calls = 0;
double ScaleProbeStyle::factor = 0.0;

} // namespace

KV_DEFINE_MEMBERS_CREATABLE(ScaleProbeStyle, QelDbWindowStyle, 0, 0, 0, nullptr, nullptr)

namespace {

constexpr int kMillimetres = 4;
constexpr int kMetres = 6;

class CatalogImportTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaQuantitiesDb"));
        ASSERT_TRUE(loadModule(L"ZevaBaseUi"));
        ScaleProbeStyle::rxInit();
        kvrxBuildClassHierarchy();
        ScaleProbeStyle::calls = 0;
        mPrevious = kvdbHostApplicationServices()->workingDatabase();
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(mPrevious);
        ScaleProbeStyle::rxUninit();
        HostFixture::TearDown();
    }

    static QelDict* dictOf(const wchar_t* className, KvDbDatabase* db) {
        return QzUiStyleManager::instance().getStyleDictionary(kvrxFindKvRxClass(className), db);
    }
    static QelDict* windowStyles(KvDbDatabase* db) {
        return QzUiStyleManager::instance().getStyleDictionary(QelDbWindowStyle::desc(), db);
    }
    static KvDbObjectId addRange(KvDbDatabase* db, const wchar_t* name) {
        std::unique_ptr<QelDict> dict(dictOf(L"ZevaDictBuildPartsRange", db));
        if (!dict) return KvDbObjectId();
        KvDbObjectId dictId;
        (void)dict->dictionaryId(dictId, true);
        if (dict->has(name)) return dict->getAt(name);
        auto* record = QelDbDictRecord::cast(kvrxFindKvRxClass(L"ZevaDbBuildPartsRange")->create());
        KvDbObjectId id;
        if (!record || dict->addNewRecord(name, record, id) != Korv::eOk) delete record;
        return id;
    }

    // A catalogue in millimetres with the ranges "Standard" and "Rohbau" and one
    // window style, named in the settings.
    std::wstring writeCatalog() {
        KvDbDatabase catalog(true, true);
        EXPECT_EQ(catalog.setInsunits(kMillimetres), Korv::eOk);
        EXPECT_FALSE(addRange(&catalog, L"Standard").isNull());
        EXPECT_FALSE(addRange(&catalog, L"Rohbau").isNull());
        std::unique_ptr<QelDict> windows(windowStyles(&catalog));
        KvDbObjectId id;
        auto* probe = new ScaleProbeStyle();
        EXPECT_EQ(windows->addNewRecord(L"Fenster 1", probe, id), Korv::eOk);
        const std::wstring path = tmp.file("catalog.dwg");
        EXPECT_EQ(catalog.saveAs(path.c_str()), Korv::eOk);
        setCatalog(path);
        return path;
    }
    static void setCatalog(const std::wstring& path) {
        QzRegistry_ reg(CString(L"General"), KvDb::kForWrite, CString(), false);
        EXPECT_TRUE(reg.setString(L"Catalog name", path.c_str()));
    }
    // A metre drawing of that name as the working drawing, with its own "Standard" range.
    std::unique_ptr<KvDbDatabase> target(const wchar_t* fileName, KvDbObjectId& standard) {
        auto db = std::make_unique<KvDbDatabase>(true, true);
        EXPECT_EQ(db->setInsunits(kMetres), Korv::eOk);
        db->setFilename(fileName);
        standard = addRange(db.get(), L"Standard");
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        return db;
    }
    static std::vector<std::wstring> rangeNames(KvDbDatabase* db) {
        std::unique_ptr<QelDict> dict(dictOf(L"ZevaDictBuildPartsRange", db));
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        if (dict) (void)dict->getNameList(names, ids);
        return names;
    }

    testkit::TempDir tmp{"catalog-import"};
    KvDbDatabase* mPrevious = nullptr;
};

TEST_F(CatalogImportTest, ADrawingFromATemplateTakesOnlyTheStylesItLacksScaledOnce) {
    testkit::RoofDouble roof; // window styles travel when the roof service is there
    testkit::AttachedService<ZevaIfDormex> roofService(L"ZevaDbVarsRoof", &roof);
    writeCatalog();
    KvDbObjectId standard;
    auto db = target(L"C:\\Vorlagen\\Haus.dwt", standard);
    ZevaUiAppBase* app = ZevaUiAppBase::getApp();
    ASSERT_NE(app, nullptr);

    ASSERT_EQ(app->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(rangeNames(db.get()), (std::vector<std::wstring>{L"Rohbau", L"Standard"}));
    std::unique_ptr<QelDict> ranges(dictOf(L"ZevaDictBuildPartsRange", db.get()));
    EXPECT_EQ(ranges->getAt(L"Standard"), standard) << "the drawing's own range stays";
    std::unique_ptr<QelDict> windows(windowStyles(db.get()));
    EXPECT_TRUE(windows->has(L"Fenster 1"));
    EXPECT_EQ(ScaleProbeStyle::calls, 1) << "each cloned record is scaled once";
    EXPECT_DOUBLE_EQ(ScaleProbeStyle::factor, 0.001);

    // Set up again, the drawing has every style: nothing is copied or scaled.
    ASSERT_EQ(app->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(rangeNames(db.get()).size(), 2u);
    EXPECT_EQ(ScaleProbeStyle::calls, 1);
}

TEST_F(CatalogImportTest, DrawingsAndCataloguesThatTakeNothing) {
    writeCatalog();
    ZevaUiAppBase* app = ZevaUiAppBase::getApp();
    KvDbObjectId standard;
    {
        auto db = target(L"C:\\Projekte\\Haus.dwg", standard);
        ASSERT_EQ(app->initDwg(), KvRx::kRetOK);
        EXPECT_EQ(rangeNames(db.get()), std::vector<std::wstring>{L"Standard"}) << "a .dwg receives nothing";
    }
    {
        auto db = target(L"C:\\Vorlagen\\Haus.DWT", standard);
        ASSERT_EQ(app->initDwg(), KvRx::kRetOK);
        EXPECT_EQ(rangeNames(db.get()).size(), 1u) << "the template test compares exactly";
    }
    std::ofstream(tmp.native("damaged.dwg")) << "not a drawing";
    for (const char* file : {"missing.dwg", "damaged.dwg"}) {
        setCatalog(tmp.file(file));
        auto db = target(L"C:\\Vorlagen\\Haus.dwt", standard);
        ASSERT_EQ(app->initDwg(), KvRx::kRetOK) << file;
        EXPECT_EQ(rangeNames(db.get()).size(), 1u) << file;
    }
    EXPECT_EQ(ScaleProbeStyle::calls, 0);
}

TEST_F(CatalogImportTest, AnEmptyLayerStandardBecomesTheDefaultAndTheDrawingsKeyStyle) {
    // A drawing without priorities settings takes the system's standard.
    static testkit::PrioritiesDouble priorities;
    static testkit::AttachedService<ZevaIfPriorities> service(L"ZevaDbVarsPriorities", &priorities);
    {
        QzRegistry_ reg(CString(L"General"), KvDb::kForWrite, CString(L"GENERAL"), false);
        ASSERT_TRUE(reg.setString(L"Layer standard", L""));
    }
    KvDbObjectId standard;
    auto db = target(L"C:\\Projekte\\Neu.dwg", standard);
    ASSERT_EQ(ZevaUiAppBase::getApp()->initDwg(), KvRx::kRetOK);
    QzRegistry_ reg(CString(L"General"), KvDb::kForRead, CString(L"GENERAL"), false);
    CString name;
    ASSERT_TRUE(reg.getString(L"Layer standard", name));
    EXPECT_EQ(name, CString(L"AIA(256)"));
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForRead, true), Korv::eOk);
    EXPECT_EQ(setup->layerKeyStyleName(), L"AIA(256)");
    setup->close();
}

} // namespace
