// The window settings object: defaults, the build stamp and history, filing of every class and
// object version, the proxy test and the exchange with the migrator module.
#include <cstdlib>
#include <fstream>

#include "WindowTestUtil.h"
#include "ZevaBaseDbTesting/MigratorStandIn.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaWindowDb/ZevaDbVarsWindow.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvwin/modules.h"

namespace {

using Vars = ZevaDbVarsWindow;
using WindowSettingsTest = WindowTest;

QzVarsVersionData entry(const wchar_t* year, const wchar_t* major, const wchar_t* minor, const wchar_t* build) {
    QzVarsVersionData e;
    e.symbolicVersion = year;
    e.majorVersion = major;
    e.minorVersion = minor;
    e.buildNumber = build;
    e.patchNumber = L"00";
    e.comment = L"VTRN";
    return e;
}

// Window settings as another build, or a damaged file, would file them: a stand-in class
// registered under the name "ZevaDbVarsWindow" while the module's own class is away.
class StandInVars : public QelDbVars {
public:
    static KvRxClass* standIn;
    static short framework, version;
    KvRxClass* isA() const override { return standIn; }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeInt16(framework);
        if (framework >= 20 && framework <= 29) f->writeBool(true); // the boolean such versions carry
        f->writeInt16(version);
        QzArray<QzVarsVersionData> history;
        history.Add(entry(L"2015", L"21", L"0", L"77"));
        ZevaDbApp::dwgOutFieldsVars(f, history, QzVarsMigrationData());
        f->writeUInt32(42);
        return f->filerStatus();
    }
};
KvRxClass* StandInVars::standIn = nullptr;
short StandInVars::framework = 80;
short StandInVars::version = 101;

// Files a stand-in settings object into a new drawing and reads it back (as the working
// drawing) with the module's class in place; the object read under the key out.
Korv::ErrorStatus writeStandInAndRead(WindowTest& t, const std::string& name, KvDbObject*& read) {
    read = nullptr;
    const std::wstring path = t.file(name);
    {
        Vars::rxUninit();
        StandInVars::standIn = newKvRxClass(
            L"ZevaDbVarsWindow", L"QelDbVars", 33, 0, 895, [] { return static_cast<KvRxObject*>(new StandInVars); },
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
    Vars::rxInit();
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

void setHistory(Vars* vars, std::initializer_list<QzVarsVersionData> entries) {
    QzArray<QzVarsVersionData> history;
    for (const QzVarsVersionData& e : entries) history.Add(e);
    vars->setMigrationData(QzVarsMigrationData(), history);
}

} // namespace

TEST_F(WindowSettingsTest, ANewDrawingGetsDefaultsAndEachBuildStampsOnce) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    Vars* vars = Vars::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->getVersion(), 101);
    EXPECT_EQ(vars->windowProjectionNumber(), 1u);
    QzArray<QzVarsVersionData> history;
    vars->getVersionHistory(history);
    EXPECT_EQ(history.GetSize(), 0);
    vars->close();

    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    ASSERT_NE(vars = Vars::get(KvDb::kForWrite), nullptr);
    vars->getVersionHistory(history);
    ASSERT_EQ(history.GetSize(), 1) << "the second save adds nothing";
    const wchar_t* stamp[6] = {L"2020", L"22", L"0", L"101", L"00", L"VTRN"};
    const CString* texts[6] = {&history[0].symbolicVersion, &history[0].majorVersion, &history[0].minorVersion,
                               &history[0].buildNumber,     &history[0].patchNumber,  &history[0].comment};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(std::wstring(texts[i]->GetString()), stamp[i]) << i;
    vars->cleanBuildHistory();
    vars->getVersionHistory(history);
    EXPECT_EQ(history.GetSize(), 0);
    vars->setBuild();
    vars->getVersionHistory(history);
    EXPECT_EQ(history.GetSize(), 1) << "after cleaning the build is stamped again";

    setHistory(vars, {entry(L"2019", L"21", L"0", L"99"), entry(L"2020", L"22", L"0", L"101")});
    QzArray<CString> builds;
    builds.Add(L"stale");
    vars->getBuildHistory(builds);
    ASSERT_EQ(builds.GetSize(), 2);
    EXPECT_EQ(std::wstring(builds[0].GetString()), L"99");
    EXPECT_EQ(std::wstring(builds[1].GetString()), L"101");
    vars->setWindowProjectionNumber(17);
    vars->close();

    saveAndReopen();
    ASSERT_NE(vars = Vars::get(KvDb::kForRead), nullptr);
    EXPECT_EQ(vars->windowProjectionNumber(), 17u) << "the number is filed";
    vars->getBuildHistory(builds);
    EXPECT_EQ(builds.GetSize(), 2);
    vars->close();
}

TEST_F(WindowSettingsTest, FilingOfEveryVersionAndOfNewerData) {
    struct Case {
        short framework, version;
        bool current; // read as the module's object (else kept as a proxy: 301)
    };
    for (const Case& c : {Case{80, 101, true}, Case{80, 1, true}, Case{25, 101, true}, Case{20, 100, true},
                          Case{80, 102, false}, Case{81, 101, false}}) {
        StandInVars::framework = c.framework;
        StandInVars::version = c.version;
        KvDbObject* read = nullptr;
        ASSERT_EQ(writeStandInAndRead(*this, "vars.dwg", read), Korv::eOk) << c.framework << "/" << c.version;
        ASSERT_NE(read, nullptr);
        Vars* vars = Vars::cast(read);
        EXPECT_EQ(vars != nullptr, c.current) << c.framework << "/" << c.version;
        if (vars != nullptr) {
            EXPECT_EQ(vars->getVersion(), c.version);
            EXPECT_EQ(vars->windowProjectionNumber(), 42u) << "the fields after the head: " << c.framework;
            QzArray<CString> builds;
            vars->getBuildHistory(builds);
            ASSERT_EQ(builds.GetSize(), 1);
            EXPECT_EQ(std::wstring(builds[0].GetString()), L"77");
        }
        read->close();
        EXPECT_EQ(Vars::getIsAProxy(), !c.current);
    }
    StandInVars::framework = 80;
    StandInVars::version = 101;
}

TEST_F(WindowSettingsTest, AProxyIsAnsweredForTheHistoryOfANewerBuild) {
    struct Case {
        QzVarsVersionData last;
        bool proxy;
    };
    for (const Case& c :
         {Case{entry(L"2021", L"22", L"0", L"5"), true}, Case{entry(L"2020", L"23", L"0", L"5"), true},
          Case{entry(L"2020", L"22", L"1", L"5"), true}, Case{entry(L"2020", L"22", L"0", L"101"), false},
          Case{entry(L"2019", L"30", L"9", L"5"), false}}) {
        Vars* vars = Vars::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        setHistory(vars, {entry(L"2010", L"21", L"0", L"1"), c.last});
        vars->close();
        EXPECT_EQ(Vars::getIsAProxy(), c.proxy) << kv::toUtf8(c.last.symbolicVersion.GetString());
    }
    Vars* vars = Vars::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->cleanBuildHistory();
    vars->close();
    EXPECT_FALSE(Vars::getIsAProxy()) << "an empty history is this build's";
}

TEST_F(WindowSettingsTest, DxfCarriesNoWindowSettings) {
    Vars fresh;
    KvDbDxfFiler out(db.get());
    EXPECT_EQ(fresh.dxfOutFields(&out), Korv::eNotImplemented) << "a DXF file leaves the object out";
    EXPECT_TRUE(out.items().empty());
    KvDbDxfFiler in(db.get());
    EXPECT_EQ(static_cast<int>(fresh.dxfInFields(&in)), 52);
    EXPECT_FALSE(in.errorMessage().empty());
}

using WindowMigrationTest = testkit::WithMigratorStandIn<WindowTest>;

TEST_F(WindowMigrationTest, TheMigratorsNumberAndHistoryAreTakenAndHandedBack) {
    answer(R"({"needMigration": {"Window": true}, "data": {"Window": true},
               "history": [["2009","21","0","40","00","VTRN"], ["2010","21","0","55","00","MIGRATED"]],
               "persistentVersion": 36, "window": {"projectionNumber": 7}})");
    Vars::migrateVars(nullptr);
    const int before = calls("getVarsDataWindow");
    Vars::migrateVars(db.get());
    Vars::migrateVars(db.get());
    EXPECT_EQ(calls("getVarsDataWindow"), before + 1) << "migrated once per drawing";
    Vars* vars = Vars::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->windowProjectionNumber(), 7u);
    QzArray<CString> builds;
    vars->getBuildHistory(builds);
    ASSERT_EQ(builds.GetSize(), 2);
    EXPECT_EQ(std::wstring(builds[1].GetString()), L"55");
    EXPECT_TRUE(vars->migrationData().migrated);
    vars->close();

    // A false answer of the data function changes nothing.
    answer(R"({"needMigration": {"Window": true}, "data": {"Window": false}, "window": {"projectionNumber": 9}})");
    Vars::migrateFromOldVars(db.get());
    ASSERT_NE(vars = Vars::get(KvDb::kForWrite), nullptr);
    EXPECT_EQ(vars->windowProjectionNumber(), 7u);
    vars->setWindowProjectionNumber(12);
    vars->close();
    Vars::migrateToOldVars(db.get());
    unsigned handed = 0;
    ASSERT_TRUE(fn<bool (*)(unsigned*)>("kvFakeMigratorLastWindow")(&handed));
    EXPECT_EQ(handed, 12u);
}

TEST_F(WindowMigrationTest, WithoutASettingsObjectNothingIsHandedBack) {
    const int before = calls("setVarsDataWindow");
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    Vars::migrateToOldVars(nullptr);
    EXPECT_EQ(calls("setVarsDataWindow"), before) << "no drawing, no settings object";
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(WindowSettingsTest, AMigratorWithoutAnswersMigratesNothing) {
    Vars::migrateFromOldVars(db.get());
    Vars::migrateToOldVars(db.get());
    Vars* vars = Vars::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->windowProjectionNumber(), 1u);
    vars->close();
}

TEST_F(WindowSettingsTest, TypedOpensRefuseNullIdsAndOtherClasses) {
    Vars* vars = nullptr;
    EXPECT_EQ(Vars::open(vars, KvDbObjectId(), KvDb::kForRead), Korv::eNullId);
    EXPECT_EQ(Vars::open(vars, db->modelSpaceId(), KvDb::kForRead), Korv::eWrongClass);
    EXPECT_EQ(vars, nullptr);
    Vars* made = Vars::get(KvDb::kForRead);
    ASSERT_NE(made, nullptr);
    const KvDbObjectId id = made->objectId();
    made->close();
    ASSERT_EQ(Vars::open(vars, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(vars->windowProjectionNumber(), 1u);
    vars->close();
}
