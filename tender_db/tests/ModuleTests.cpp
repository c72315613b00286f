// The module: loading and unloading, its classes, the legacy names, per-drawing start-up
// and the tender service.
#include "ZevaBaseDb/ZevaIfDbGaeDbUiInterface.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseDbTesting/GaebUiDouble.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/ZevaDbExtMatSelection.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDbGaeReactor.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaIfGaebExportImp.h"
#include "GaebTestUtil.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxAppNameChange.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"
#include "kvrx/KvRxDynamicLinker.h"

namespace {

ZevaIfGaebExport* service() { return zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"); }

using ModuleTest = gaebtest::GaebTest;

// A material style as an earlier release filed it: the same data under the legacy class.
class OldStyle : public ZevaDbExtMaterialStyle {
public:
    static KvRxClass* oldClass;
    KvRxClass* isA() const override { return oldClass; }
};
KvRxClass* OldStyle::oldClass = nullptr;

TEST_F(ModuleTest, ClassesRegistryInfoAndUnload) {
    struct Row {
        const wchar_t* name;
        const wchar_t* dxf;
        const wchar_t* parent;
        int proxyFlags;
    };
    const Row rows[] = {
        {L"ZevaDbVarsGaebExport", L"ZEVADBVARSGAEBEXPORT", L"QelDbVars", 895},
        {L"ZevaDbExtMaterialStyle", L"ZEVADBEXTMATERIALSTYLE", L"QelDbDictRecord", 895},
        {L"ZevaDbExtMatSelection", L"ZEVADBEXTMATSELECTION", L"QelDbDictRecord", 895},
        {L"KEMU_JnDbExtMaterialStyle", L"KEMU_JNDBEXTMATERIALSTYLE", L"QelDbDictRecord", 0},
        {L"KEMU_JnDbExtMatSelection", L"KEMU_JNDBEXTMATSELECTION", L"QelDbDictRecord", 0},
    };
    for (const Row& r : rows) {
        KvRxClass* cls = kvrxFindKvRxClass(r.name);
        ASSERT_NE(cls, nullptr) << kv::toUtf8(r.name);
        EXPECT_EQ(std::wstring(cls->dxfName()), r.dxf);
        EXPECT_EQ(std::wstring(cls->parentName()), r.parent);
        EXPECT_EQ(cls->dwgVersion(), 33);
        EXPECT_EQ(cls->proxyFlags(), r.proxyFlags);
    }
    for (const wchar_t* name : {L"ZevaDictExtMaterialStyle", L"ZevaDictExtMatSelection", L"ZevaDbGaeReactor",
                                L"ZevaIfGaebExport", L"ZevaDbAppGaebExport"})
        EXPECT_NE(kvrxFindKvRxClass(name), nullptr) << kv::toUtf8(name);
    EXPECT_TRUE(std::wstring(kvrxFindKvRxClass(L"ZevaDbExtMaterialStyle")->appName())
                    .rfind(L"ZevaGaebExportDb|Product Desc: ", 0) == 0);

    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kOnCommandInvocation;
    ZevaDbAppGaebExport::getApp()->getRegistryInfo(group, reasons);
    EXPECT_EQ(std::wstring(group.GetString()), L"Trelvo Extensions");
    EXPECT_EQ(static_cast<int>(reasons), 9);
    QelRmCStringArray modules;
    ZevaDbAppGaebExport::getApp()->getRequiredModules(modules);
    ASSERT_EQ(modules.GetSize(), 8);
    EXPECT_EQ(std::wstring(modules[7].GetString()), L"ZevaQuantitiesDb");
    ASSERT_NE(service(), nullptr);

    ASSERT_TRUE(unloadModule(L"ZevaGaebExportDb"));
    EXPECT_EQ(service(), nullptr);
    for (const Row& r : rows) EXPECT_EQ(kvrxFindKvRxClass(r.name), nullptr) << kv::toUtf8(r.name);
    EXPECT_EQ(ZevaDbVarsGaebExport::desc(), nullptr);
    ASSERT_TRUE(loadModule(L"ZevaGaebExportDb")) << "and it starts again";
    EXPECT_NE(service(), nullptr);
}

TEST_F(ModuleTest, ASecondClassObjectUnderTheNameAbortsWithClassMismatch) {
    KvRxClass* own = ZevaDbExtMaterialStyle::desc();
    ASSERT_NE(own, nullptr);
    ZevaDbExtMaterialStyle::rxInit(); // the same object again: nothing happens
    EXPECT_EQ(ZevaDbExtMaterialStyle::desc(), own);
    kv::setAbortThrows(true);
    ZevaDbExtMaterialStyle::rxUninit();
    newKvRxClass(L"ZevaDbExtMaterialStyle", L"QelDbDictRecord", 0, 0, 0, nullptr, nullptr, nullptr);
    try {
        ZevaDbExtMaterialStyle::rxInit();
        ADD_FAILURE() << "no abort";
    } catch (const kv::HostAbort& abort) {
        EXPECT_NE(abort.message.find(L"Class mismatch"), std::wstring::npos);
    }
    deleteKvRxClass(kvrxFindKvRxClass(L"ZevaDbExtMaterialStyle"));
    ZevaDbExtMaterialStyle::rxInit();
    kvrxBuildClassHierarchy();
}

void renamedModule(const KvRxClass*, std::wstring& appName, int) { appName = L"ZevaGaebExportDbAlt"; }
void otherRename(const KvRxClass*, std::wstring& appName, int) { appName = L"Other"; }

TEST_F(ModuleTest, TheSecondRegistrationFormGivesTheAppNameCallback) {
    ZevaDbExtMatSelection::rxUninit();
    ZevaDbExtMatSelection::rxInit(&renamedModule);
    KvRxClass* cls = ZevaDbExtMatSelection::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(kvrxAppNameChange(cls), &renamedModule);
    EXPECT_EQ(kvrxAppNameForSave(cls, KvDb::kDHL_Current), L"ZevaGaebExportDbAlt");
    EXPECT_EQ(std::wstring(cls->dxfName()), L"ZEVADBEXTMATSELECTION") << "otherwise registered as the first form";
    EXPECT_EQ(cls->proxyFlags(), 895);
    ZevaDbExtMatSelection::rxInit(&otherRename); // registered already: nothing changes
    EXPECT_EQ(ZevaDbExtMatSelection::desc(), cls);
    EXPECT_EQ(kvrxAppNameChange(cls), &renamedModule);
    ZevaDbExtMatSelection::rxUninit();
    ZevaDbExtMatSelection::rxInit();
    kvrxBuildClassHierarchy();
    EXPECT_EQ(kvrxAppNameChange(ZevaDbExtMatSelection::desc()), nullptr) << "the first form gives none";
    EXPECT_TRUE(std::wstring(ZevaDbExtMatSelection::desc()->appName()).rfind(L"ZevaGaebExportDb|", 0) == 0);
}

TEST_F(ModuleTest, FiledRecordsAuditThroughTheHostAndScaleNothing) {
    const KvDbObjectId selectionId = ZevaDictExtMatSelection::getStandardStyle(db.get());
    const KvDbObjectId styleId = ZevaDictExtMaterialStyle::getStandardStyle(db.get(), 0);
    ASSERT_FALSE(selectionId.isNull());
    ASSERT_FALSE(styleId.isNull());
    ZevaDbExtMatSelection* selection = nullptr;
    ZevaDbExtMaterialStyle* style = nullptr;
    ASSERT_EQ(ZevaDbExtMatSelection::open(selection, selectionId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(ZevaDbExtMaterialStyle::open(style, styleId, KvDb::kForWrite), Korv::eOk);
    ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite, db.get());
    ASSERT_NE(vars, nullptr);

    KvDbAuditInfo info(true);
    EXPECT_EQ(selection->audit(&info), Korv::eOk);
    EXPECT_EQ(style->audit(&info), Korv::eOk);
    EXPECT_EQ(vars->audit(&info), Korv::eOk);
    EXPECT_EQ(info.numErrors(), 0);
    EXPECT_EQ(vars->audit(nullptr), Korv::eBadInput);
    ZevaDbExtMatSelection loose;
    EXPECT_EQ(loose.audit(&info), Korv::eNotInDatabase);

    const JnDbExtMatSelectionData tree = selection->getData();
    const JnDbExtMaterialStyleData data = style->getData();
    const QelScaleInfo toMillimetres(db.get(), QelUnit::kMeter, QelUnit::kMillimeter);
    ASSERT_TRUE(toMillimetres.isValid());
    EXPECT_EQ(selection->scaleBy(toMillimetres), Korv::eOk);
    EXPECT_EQ(style->scaleBy(toMillimetres), Korv::eOk);
    EXPECT_TRUE(selection->getData() == tree) << "nothing of a selection depends on lengths";
    EXPECT_EQ(style->getData().getMaterials().getChilds().GetSize(), data.getMaterials().getChilds().GetSize());
    vars->close();
    style->close();
    selection->close();
}

TEST_F(ModuleTest, AStyleFiledUnderTheLegacyNameOpensAsTheCurrentRecord) {
    OldStyle::oldClass = kvrxFindKvRxClass(L"KEMU_JnDbExtMaterialStyle");
    ASSERT_NE(OldStyle::oldClass, nullptr);
    auto* old = new OldStyle;
    old->styleData().setName(L"alt");
    old->styleData().getRoot().getChilds().Add(gaebtest::position(L"p", L"1"));
    // Filed straight into the dictionary: the framework's check of the record class
    // would refuse the old class, which an earlier release's drawing simply holds.
    ZevaDictExtMaterialStyle dict(db.get(), 0);
    KvDbObjectId dictId, id;
    ASSERT_EQ(dict.dictionaryId(dictId, true), Korv::eOk);
    KvDbDictionary* raw = nullptr;
    ASSERT_EQ(kvdbOpenObject(raw, dictId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(raw->setAt(L"Alt", old, id), Korv::eOk);
    old->close();
    raw->close();
    saveAndReopen("legacy.dwg");

    ZevaDictExtMaterialStyle back(db.get(), 0);
    ZevaDbExtMaterialStyle* style = nullptr;
    ASSERT_EQ(ZevaDbExtMaterialStyle::open(style, back.getAt(L"Alt"), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(style->isA(), ZevaDbExtMaterialStyle::desc());
    // The style's name is its key in the dictionary; the data's name is not filed.
    EXPECT_EQ(style->getStyleData().getRoot().getChilds().GetSize(), 1);
    style->close();
}

TEST_F(ModuleTest, StylesKeepTheirTreeThroughSaveAndReopen) {
    auto* style = new ZevaDbExtMaterialStyle;
    style->styleData().setCatalogType(2);
    style->styleData().getRoot() = gaebtest::group(L"root", {gaebtest::group(L"g", {gaebtest::position(L"p", L"x")})});
    style->styleData().getRoot().setCatalogType(2);
    ZevaDictExtMaterialStyle dict(db.get(), 2);
    KvDbObjectId id;
    ASSERT_EQ(dict.addNewRecord(L"Heinze", style, id), Korv::eOk);
    saveAndReopen();
    ZevaDbExtMaterialStyle* back = nullptr;
    ASSERT_EQ(
        ZevaDbExtMaterialStyle::open(back, ZevaDictExtMaterialStyle(db.get(), 2).getAt(L"Heinze"), KvDb::kForRead),
        Korv::eOk);
    const auto& root = back->getStyleData().getRoot();
    ASSERT_EQ(root.getChilds().GetSize(), 1);
    EXPECT_EQ(root.getChilds()[0].getChilds()[0].getName(), L"p");
    EXPECT_EQ(root.getChilds()[0].getChilds()[0].getCatalogType(), 2);
    back->close();
}

TEST_F(ModuleTest, PerDrawingStartUpAndProxySettings) {
    ZevaDbAppGaebExport* app = ZevaDbAppGaebExport::getApp();
    ASSERT_EQ(app->initDwg(), KvRx::kRetOK);
    ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr) << "made when missing";
    vars->close();
    ASSERT_NE(ZevaDbAppGaebExport::mpDatabaseReactor, nullptr);
    EXPECT_TRUE(ZevaDbAppGaebExport::mpDatabaseReactor->isAttachedTo(db.get()));
    ASSERT_EQ(app->saveDwg(), KvRx::kRetOK);
    vars = ZevaDbVarsGaebExport::get(KvDb::kForRead);
    QzArray<CString> builds;
    vars->getBuildHistory(builds);
    vars->close();
    EXPECT_EQ(builds.GetSize(), 1);
    ASSERT_EQ(app->exitDwg(), KvRx::kRetOK);
    EXPECT_FALSE(ZevaDbAppGaebExport::mpDatabaseReactor->isAttachedTo(db.get()));

    // Settings whose history names a newer release: nothing is reset or attached.
    vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    TapeFiler tape(KvDb::kFileFiler);
    ASSERT_EQ(vars->dwgOutFields(&tape), Korv::eOk);
    bool afterVersion = false, changed = false;
    for (auto& item : tape.tape) {
        if (item.type() == typeid(Korv::Int16) && std::any_cast<Korv::Int16>(item) == ZevaDbVarsGaebExport::kVersion)
            afterVersion = true;
        else if (afterVersion && !changed && item.type() == typeid(std::wstring)) {
            item = std::wstring(L"2099");
            changed = true;
        }
    }
    ASSERT_TRUE(changed);
    ASSERT_EQ(vars->dwgInFields(&tape), Korv::eOk);
    vars->close();
    EXPECT_TRUE(ZevaDbVarsGaebExport::getIsAProxy());
    ASSERT_EQ(app->initDwg(), KvRx::kRetOK);
    EXPECT_FALSE(ZevaDbAppGaebExport::mpDatabaseReactor->isAttachedTo(db.get())) << "no reactor on a proxy";
    ZevaDbAppGaebExport::mpDatabaseReactor->addEntry(KvDbObjectId(), KvDbObjectId(), JnDbDataPlies());
    ASSERT_EQ(app->exitDwg(), KvRx::kRetOK);
    EXPECT_EQ(ZevaDbAppGaebExport::mpDatabaseReactor->entryCount(), 1) << "exitDwg leaves the reactor alone";
}

TEST_F(ModuleTest, ServiceDefaultsWithoutUiAndItsOwnership) {
    auto* imp = dynamic_cast<ZevaIfGaebExportImp*>(service());
    ASSERT_NE(imp, nullptr);
    imp->runOutput();
    imp->setAppliedMaterialsPage(nullptr);
    EXPECT_EQ(imp->createAppliedMaterialsPage(2), nullptr);
    QzArray<CString> names, values;
    EXPECT_EQ(imp->getObjectPropertyData(KvDbObjectId(), 1, 2, names, values), Korv::eBadInput);
    EXPECT_EQ(imp->getRoomPropertySetData(nullptr, nullptr, nullptr, nullptr), Korv::eBadInput);
    EXPECT_EQ(imp->getRoomPageText(), L"");
    EXPECT_FALSE(imp->isRoomModelPropertySetDef(nullptr));

    int destroyed = 0;
    auto* first = new testkit::GaebUiDouble(&destroyed);
    imp->setUiInterface(first);
    imp->setUiInterface(first); // the same object again changes nothing
    EXPECT_EQ(destroyed, 0);
    imp->runOutput();
    EXPECT_EQ(first->runs, 1);
    EXPECT_EQ(imp->getRoomPageText(), L"page");
    imp->setUiInterface(new testkit::GaebUiDouble(&destroyed));
    EXPECT_EQ(destroyed, 1);
    imp->setUiInterface(nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(imp->getRoomPageText(), L"");
}

TEST_F(ModuleTest, DictionariesAndStyleCopies) {
    ZevaIfGaebExport* s = service();
    ASSERT_EQ(JnDbExtCatalogsManager::instance().currentExtCatalog(), -1);
    EXPECT_EQ(s->createDictStyle(ZevaDictExtMaterialStyle::desc(), db.get()), nullptr) << "no current catalogue";
    QelDict* selections = s->createDictStyle(ZevaDictExtMatSelection::desc(), nullptr);
    ASSERT_NE(selections, nullptr);
    EXPECT_EQ(selections->key(), L"JN_EXTERNALMATERIAL_SELECTION");
    EXPECT_EQ(selections->database(), db.get());
    delete selections;
    EXPECT_EQ(s->createDictStyle(ZevaDbVarsGaebExport::desc(), db.get()), nullptr);

    ZevaDbExtMatSelection selection;
    ZevaDbExtMaterialStyle style;
    EXPECT_EQ(s->copyFromStyle(ZevaDictExtMaterialStyle::desc(), &style, &selection), Korv::eWrongClass);
    for (int type : {-1, 0, 1, 2, 3})
        EXPECT_EQ(ZevaDictExtMaterialStyle(db.get(), type).key(),
                  ZevaDictExtMaterialStyle::mCatNames[type >= 0 && type <= 2 ? type : 0]);
}

TEST_F(ModuleTest, CatalogueSessionsAndRefusedTypes) {
    JnDbExtCatalogsManager& m = JnDbExtCatalogsManager::instance();
    EXPECT_EQ(m.setExtCatalog(-1), Korv::eOk) << "the current type";
    EXPECT_EQ(m.setExtCatalog(1), Korv::eNothingThere) << "no SIRADOS connector";
    EXPECT_EQ(m.setExtCatalog(3), Korv::eNothingThere);
    EXPECT_EQ(m.getCurrentExtCatalog(), nullptr);
    EXPECT_EQ(m.startExtCatalogSesion(1), Korv::eOk);
    EXPECT_EQ(m.currentExtCatalog(), -1);
    EXPECT_EQ(m.endExtCatalogSesion(true), Korv::eOk);
}

} // namespace

namespace {

// Without the stand-ins of not-yet-built modules, and with missing required modules treated
// as errors, the module loads: every module it requires is in the product.
struct StrictLoadTest : testkit::HostFixture {
    void SetUp() override {
        moduleStubs = false;
        HostFixture::SetUp();
    }
};

TEST_F(StrictLoadTest, EveryRequiredModuleIsInTheProductSoAStrictLoadSucceeds) {
    setStrictRequiredModules(true);
    EXPECT_TRUE(linker()->loadModule(L"ZevaGaebExportDb", false)) << kv::toUtf8(linker()->lastError());
    EXPECT_TRUE(linker()->isModuleLoaded(L"ZevaPlanesDb"));
    EXPECT_NE(zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"), nullptr);
}

} // namespace
