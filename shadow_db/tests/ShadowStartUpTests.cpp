// Start-up of the shadow module: its classes (with the older style name), the service, the
// geometry library's binding and release, and the settings object with its history, filing of
// newer data and migration.
#include <cstdlib>
#include <fstream>

#include "ShadowTestUtil.h"
#include "ZevaBaseDbTesting/MigratorStandIn.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfShadow.h"
#include "ZevaShadowDb/ZevaDbShadowStyle.h"
#include "ZevaShadowDb/ZevaDbVarsShadow.h"
#include "ZevaShadowDb/ZevaDictShadowStyle.h"
#include "ZevaShadowDb/ZevaShadowMathLibrary.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvrx/KvRxDictionary.h"
#include "kvwin/modules.h"

namespace {

using Vars = ZevaDbVarsShadow;
using ShadowStartUpTest = ShadowTest;

QzVarsVersionData entry(const wchar_t* year, const wchar_t* build) {
    QzVarsVersionData e;
    e.symbolicVersion = year;
    e.majorVersion = L"21";
    e.minorVersion = L"0";
    e.buildNumber = build;
    e.patchNumber = L"00";
    e.comment = L"VTRN";
    return e;
}

// Shadow settings as another build would file them: a stand-in class registered under the
// name "ZevaDbVarsShadow" while the module's own class is away.
class StandInVars : public QelDbVars {
public:
    static KvRxClass* standIn;
    static short framework, version;
    KvRxClass* isA() const override { return standIn; }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeInt16(framework);
        if (framework >= 20 && framework <= 29) f->writeBool(true); // the byte such layouts carry
        f->writeInt16(version);
        QzArray<QzVarsVersionData> history;
        history.Add(entry(L"2015", L"77"));
        ZevaDbApp::dwgOutFieldsVars(f, history, QzVarsMigrationData());
        return f->filerStatus();
    }
};
KvRxClass* StandInVars::standIn = nullptr;
short StandInVars::framework = 80;
short StandInVars::version = 101;

// Files a stand-in settings object into a new drawing and reads it back (as the working
// drawing) with the module's class in place; the object read under the key out.
Korv::ErrorStatus writeStandInAndRead(ShadowTest& t, KvDbObject*& read) {
    read = nullptr;
    const std::wstring path = t.file("vars.dwg");
    {
        Vars::rxUninit();
        StandInVars::standIn = newKvRxClass(
            L"ZevaDbVarsShadow", L"QelDbVars", 33, 0, 895, [] { return static_cast<KvRxObject*>(new StandInVars); },
            nullptr, nullptr);
        KvDbDatabase side;
        kvdbHostApplicationServices()->setWorkingDatabase(&side);
        KvDbObject* vars = nullptr;
        EXPECT_EQ(ZevaDbApp::getVarsObject(Vars::key(), &side, vars, StandInVars::standIn, KvDb::kForRead), Korv::eOk);
        if (vars) vars->close();
        kvdbHostApplicationServices()->setWorkingDatabase(t.db.get());
        EXPECT_EQ(side.saveAs(path.c_str()), Korv::eOk);
    }
    deleteKvRxClass(StandInVars::standIn);
    Vars::rxInit(nullptr);
    kvrxBuildClassHierarchy();
    std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
    Korv::ErrorStatus es = back->readDwgFile(path.c_str(), _SH_DENYNO);
    if (es != Korv::eOk) return es;
    kvdbHostApplicationServices()->setWorkingDatabase(back.get());
    t.db = std::move(back);
    KvDbDictionary* nod = nullptr;
    if ((es = t.db->getNamedObjectsDictionary(nod, KvDb::kForRead)) != Korv::eOk) return es;
    KvDbObject* sub = nullptr;
    es = nod->getAt(L"QEL_VARS", sub, KvDb::kForRead);
    nod->close();
    if (es != Korv::eOk) return es;
    es = KvDbDictionary::cast(sub)->getAt(Vars::key(), read, KvDb::kForRead);
    sub->close();
    return es;
}

} // namespace

TEST_F(ShadowStartUpTest, ClassesServiceAndLibraryAreThereWhileTheModuleIsLoaded) {
    for (const wchar_t* name :
         {L"ZevaDbVarsShadow", L"ZevaDbShadowStyle", L"ZevaDictShadowStyle", L"ZevaIfShadow", L"KEMU_JnDbShadowStyle"})
        EXPECT_NE(kvrxFindKvRxClass(name), nullptr) << kv::toUtf8(name);
    KvRxClass* legacy = kvrxFindKvRxClass(L"KEMU_JnDbShadowStyle");
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(std::wstring(legacy->dxfName()), L"KEMU_JNDBSHADOWSTYLE");
    KvRxObject* made = legacy->create();
    EXPECT_NE(ZevaDbShadowStyle::cast(made), nullptr) << "the older name builds a current style";
    delete made;
    EXPECT_EQ(std::wstring(ZevaDbShadowStyle::desc()->dxfName()), L"ZEVADBSHADOWSTYLE");
    EXPECT_EQ(std::wstring(Vars::desc()->dxfName()), L"ZEVADBVARSSHADOW");

    ZevaIfShadow* service = zevaQueryService<ZevaIfShadow>(L"ZevaDbVarsShadow");
    ASSERT_NE(service, nullptr);
    QelDict* dict = service->createDictStyle(nullptr, db.get());
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->key(), L"JN_SHADOW_STYLES");
    delete dict;
    // A target that is no shadow style, or another dictionary class: 46, nothing copied.
    ZevaDbShadowStyle source, target;
    EXPECT_EQ(service->copyFromStyle(ZevaDictShadowStyle::desc(), &source, nullptr), Korv::eWrongClass);
    EXPECT_EQ(service->copyFromStyle(ZevaDbShadowStyle::desc(), &source, &target), Korv::eWrongClass);

    ASSERT_NE(zs::shadowMath(), nullptr) << "the library is bound from the module's folder";
    EXPECT_NE(GetModuleHandleW(zs::kShadowMathFile), nullptr);
    ASSERT_TRUE(unloadModule(L"ZevaShadowDb"));
    EXPECT_EQ(GetModuleHandleW(zs::kShadowMathFile), nullptr) << "the module's load is released";
    EXPECT_EQ(kvrxFindKvRxClass(L"KEMU_JnDbShadowStyle"), nullptr);
}

TEST_F(ShadowStartUpTest, ANewDrawingGetsTheSettingsAndEachBuildStampsOnce) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObject* sub = nullptr;
    ASSERT_EQ(nod->getAt(L"QEL_VARS", sub, KvDb::kForRead), Korv::eOk);
    nod->close();
    KvDbObjectId id;
    EXPECT_EQ(KvDbDictionary::cast(sub)->getAt(L"ZEVA_VARS_SHADOW", id), Korv::eOk);
    sub->close();

    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    saveAndReopen();
    Vars* vars = Vars::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->getVersion(), 101);
    QzArray<QzVarsVersionData> history;
    vars->getVersionHistory(history);
    ASSERT_EQ(history.GetSize(), 1) << "the second save adds nothing";
    const wchar_t* stamp[6] = {L"2020", L"22", L"0", L"101", L"00", L"VTRN"};
    const CString* texts[6] = {&history[0].symbolicVersion, &history[0].majorVersion, &history[0].minorVersion,
                               &history[0].buildNumber,     &history[0].patchNumber,  &history[0].comment};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(std::wstring(texts[i]->GetString()), stamp[i]) << i;
    vars->close();

    // A history that ends with another build gains this one.
    ASSERT_NE(vars = Vars::get(KvDb::kForWrite), nullptr);
    history.Add(entry(L"2019", L"90"));
    vars->setMigrationData(QzVarsMigrationData(), history);
    vars->close();
    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    ASSERT_NE(vars = Vars::get(KvDb::kForRead), nullptr);
    vars->getVersionHistory(history);
    ASSERT_EQ(history.GetSize(), 3);
    EXPECT_EQ(std::wstring(history[2].buildNumber.GetString()), L"101");
    vars->close();
}

TEST_F(ShadowStartUpTest, NewerSettingsStayAProxyAndOlderLayoutsAreRead) {
    struct Case {
        short framework, version;
        bool current; // read as the module's object (else kept as a proxy)
    };
    for (const Case& c : {Case{80, 101, true}, Case{25, 101, true}, Case{80, 102, false}, Case{81, 101, false}}) {
        StandInVars::framework = c.framework;
        StandInVars::version = c.version;
        KvDbObject* read = nullptr;
        ASSERT_EQ(writeStandInAndRead(*this, read), Korv::eOk) << c.framework << "/" << c.version;
        ASSERT_NE(read, nullptr);
        Vars* vars = Vars::cast(read);
        EXPECT_EQ(vars != nullptr, c.current) << c.framework << "/" << c.version;
        if (vars != nullptr) {
            QzArray<QzVarsVersionData> history;
            vars->getVersionHistory(history);
            ASSERT_EQ(history.GetSize(), 1) << "the history after the head is read: " << c.framework;
            EXPECT_EQ(std::wstring(history[0].buildNumber.GetString()), L"77");
        }
        read->close();
        EXPECT_EQ(Vars::getIsAProxy(), !c.current);
    }
    // A proxy is written back unchanged: saved and read again it is still newer data.
    StandInVars::framework = 81;
    KvDbObject* read = nullptr;
    ASSERT_EQ(writeStandInAndRead(*this, read), Korv::eOk);
    read->close();
    saveAndReopen("proxy.dwg");
    EXPECT_TRUE(Vars::getIsAProxy());
}

using ShadowMigrationTest = testkit::WithMigratorStandIn<ShadowStartUpTest>;

TEST_F(ShadowMigrationTest, MigrateVarsMigratesADrawingOnce) {
    answer(R"({"needMigration": {"Shadow": true}, "data": {"Shadow": true},
        "history": [["2010","21","0","55","00","MIGRATED"]], "persistentVersion": 3})");
    Vars::migrateVars(nullptr);
    const int before = calls("getVarsDataShadow");
    Vars::migrateVars(db.get());
    Vars::migrateVars(db.get());
    EXPECT_EQ(calls("getVarsDataShadow"), before + 1) << "migrated once";
    Vars* vars = Vars::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    QzArray<QzVarsVersionData> history;
    vars->getVersionHistory(history);
    ASSERT_EQ(history.GetSize(), 1);
    EXPECT_EQ(std::wstring(history[0].comment.GetString()), L"MIGRATED");
    vars->close();
    const int setCalls = calls("setVarsDataShadow");
    Vars::migrateToOldVars(db.get());
    EXPECT_EQ(calls("setVarsDataShadow"), setCalls + 1);
}
