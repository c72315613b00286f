// The roof settings object: defaults, the build stamp, the effective version, filing of every
// class version, DXF filing and the migration of drawings of the earlier product.
#include <cstdlib>
#include <fstream>

#include "RoofTestUtil.h"
#include "ZevaBaseDbTesting/MigratorStandIn.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvwin/modules.h"

namespace {

using Vars = ZevaDbVarsRoof;
using RoofSettingsTest = RoofTest;

QzVarsVersionData entry(const wchar_t* year, const wchar_t* build, const wchar_t* comment) {
    QzVarsVersionData e;
    e.symbolicVersion = year;
    e.majorVersion = L"21";
    e.minorVersion = L"0";
    e.buildNumber = build;
    e.patchNumber = L"00";
    e.comment = comment;
    return e;
}

// Roof settings as another build, or a damaged file, would file them: a stand-in class
// registered under the name "ZevaDbVarsRoof" while the module's own class is away.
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
        history.Add(entry(L"2015", L"77", L"VTRN"));
        ZevaDbApp::dwgOutFieldsVars(f, history, QzVarsMigrationData());
        f->writeSoftPointerId(KvDbSoftPointerId());
        f->writeBool(false);
        return f->filerStatus();
    }
};
KvRxClass* StandInVars::standIn = nullptr;
short StandInVars::framework = 80;
short StandInVars::version = 101;

// Files a stand-in settings object into a new drawing and reads it back (as the working
// drawing) with the module's class in place; the object read under the key out.
Korv::ErrorStatus writeStandInAndRead(RoofTest& t, const std::string& name, KvDbObject*& read) {
    read = nullptr;
    const std::wstring path = t.file(name);
    {
        Vars::rxUninit();
        StandInVars::standIn = newKvRxClass(
            L"ZevaDbVarsRoof", L"QelDbVars", 33, 0, 895, [] { return static_cast<KvRxObject*>(new StandInVars); },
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

} // namespace

TEST_F(RoofSettingsTest, ANewDrawingGetsDefaultsAndEachBuildStampsOnce) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    Vars* vars = Vars::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->classVersion(), 101);
    EXPECT_EQ(vars->getVersion(), 101);
    QzArray<QzVarsVersionData> history;
    vars->getVersionHistory(history);
    EXPECT_EQ(history.GetSize(), 0);
    EXPECT_TRUE(vars->rwBlockId().isNull());
    EXPECT_TRUE(vars->showDormerRectangle());
    vars->close();

    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    saveAndReopen();
    ASSERT_NE(vars = Vars::get(KvDb::kForRead), nullptr);
    vars->getVersionHistory(history);
    ASSERT_EQ(history.GetSize(), 1) << "the second save adds nothing";
    const wchar_t* stamp[6] = {L"2020", L"22", L"0", L"101", L"00", L"VTRN"};
    const CString* texts[6] = {&history[0].symbolicVersion, &history[0].majorVersion, &history[0].minorVersion,
                               &history[0].buildNumber,     &history[0].patchNumber,  &history[0].comment};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(std::wstring(texts[i]->GetString()), stamp[i]) << i;
    QzArray<CString> builds;
    vars->getBuildHistory(builds);
    ASSERT_EQ(builds.GetSize(), 1);
    EXPECT_EQ(std::wstring(builds[0].GetString()), L"101");
    vars->close();

    // A history that ends with another build gains one entry.
    ASSERT_NE(vars = Vars::get(KvDb::kForWrite), nullptr);
    history.Add(entry(L"2019", L"90", L"VTRN"));
    vars->setMigrationData(QzVarsMigrationData(), history);
    vars->close();
    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    ASSERT_NE(vars = Vars::get(KvDb::kForRead), nullptr);
    vars->getVersionHistory(history);
    EXPECT_EQ(history.GetSize(), 3);
    vars->close();
}

TEST_F(RoofSettingsTest, SettingsKeepTheirFieldsThroughASave) {
    const KvDbObjectId block = db->modelSpaceId();
    Vars* vars = Vars::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setRwBlockId(block);
    vars->setShowDormerRectangle(false);
    vars->close();
    const KvDbHandle handle = block.handle();
    saveAndReopen();
    ASSERT_NE(vars = Vars::get(KvDb::kForRead), nullptr);
    EXPECT_EQ(vars->rwBlockId().handle(), handle);
    EXPECT_FALSE(vars->showDormerRectangle());
    vars->close();
}

TEST_F(RoofSettingsTest, GetVersionAnswersTheMigratedValueOnlyForAMigratedHistory) {
    Vars* vars = Vars::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    QzArray<QzVarsVersionData> history;
    history.Add(entry(L"2009", L"40", L"VTRN"));
    history.Add(entry(L"2010", L"55", L"MIGRATED"));
    QzVarsMigrationData data;
    data.migrated = true;
    data.persistentVersion = 36;
    struct Case {
        bool migrated;
        short value;
        const wchar_t* before;
        int expected;
    };
    for (const Case& c : {Case{true, 36, L"2009", 36}, Case{false, 36, L"2009", 101}, Case{true, 0, L"2009", 101},
                          Case{true, 36, L"2011", 101}, Case{true, 36, L"2010", 36}}) {
        data.migrated = c.migrated;
        data.persistentVersion = c.value;
        history[0].symbolicVersion = c.before;
        vars->setMigrationData(data, history);
        EXPECT_EQ(vars->getVersion(), c.expected) << c.migrated << " " << c.value << " " << kv::toUtf8(c.before);
    }
    vars->close();
}

TEST_F(RoofSettingsTest, FilingOfEveryVersionAndOfNewerData) {
    struct Case {
        short framework, version;
        bool current; // read as the module's object (else kept as a proxy)
    };
    for (const Case& c :
         {Case{80, 101, true}, Case{80, 1, true}, Case{25, 101, true}, Case{80, 102, false}, Case{81, 101, false}}) {
        StandInVars::framework = c.framework;
        StandInVars::version = c.version;
        KvDbObject* read = nullptr;
        ASSERT_EQ(writeStandInAndRead(*this, "vars.dwg", read), Korv::eOk) << c.framework << "/" << c.version;
        ASSERT_NE(read, nullptr);
        Vars* vars = Vars::cast(read);
        EXPECT_EQ(vars != nullptr, c.current) << c.framework << "/" << c.version;
        if (vars != nullptr) {
            EXPECT_EQ(vars->classVersion(), c.version);
            EXPECT_FALSE(vars->showDormerRectangle()) << "the fields after the head are read: " << c.framework;
            QzArray<QzVarsVersionData> history;
            vars->getVersionHistory(history);
            ASSERT_EQ(history.GetSize(), 1);
            EXPECT_EQ(std::wstring(history[0].buildNumber.GetString()), L"77");
        }
        read->close();
        EXPECT_EQ(Vars::getIsAProxy(), !c.current);
    }
    StandInVars::framework = 80;
    StandInVars::version = 101;
}

TEST_F(RoofSettingsTest, ADrawingOfANewerBuildIsLeftAlone) {
    Vars* vars = Vars::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    QzArray<QzVarsVersionData> history;
    history.Add(entry(L"2030", L"900", L"VTRN"));
    vars->setMigrationData(QzVarsMigrationData(), history);
    vars->close();
    EXPECT_TRUE(Vars::getIsAProxy());
}

TEST_F(RoofSettingsTest, DxfFilingCarriesOnlyTheFiledData) {
    Vars* vars = Vars::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setShowDormerRectangle(false);
    vars->close();
    ASSERT_EQ(db->dxfOut(file("vars.dxf").c_str()), Korv::eOk);
    KvDbDatabase back(false);
    ASSERT_EQ(back.dxfIn(file("vars.dxf").c_str()), Korv::eOk);
    ASSERT_NE(vars = Vars::get(KvDb::kForRead, &back), nullptr);
    EXPECT_FALSE(vars->showDormerRectangle()) << "the object travels in the DXF file with its filed data";
    vars->close();
    // The filing itself: no groups for a file (the filed data keeps the fields), and no object
    // is made from DXF groups alone (52 with a message).
    Vars fresh;
    KvDbDxfFiler out(db.get());
    EXPECT_EQ(fresh.dxfOutFields(&out), Korv::eNotApplicable);
    EXPECT_TRUE(out.items().empty());
    KvDbDxfFiler in(db.get());
    EXPECT_EQ(static_cast<int>(fresh.dxfInFields(&in)), 52);
    EXPECT_FALSE(in.errorMessage().empty());
}

using RoofMigrationTest = testkit::WithMigratorStandIn<RoofTest>;

TEST_F(RoofMigrationTest, MigrateVarsMigratesADrawingOnceWithTheMigratorsValues) {
    answer(R"({"needMigration": {"Roof": true}, "data": {"Roof": true},
               "history": [["2009","21","0","40","00","VTRN"], ["2010","21","0","55","00","MIGRATED"]],
               "persistentVersion": 36, "roof": {"showDormerRectangle": false}})");
    Vars::migrateVars(nullptr);
    const int before = calls("getVarsDataRoof");
    Vars::migrateVars(db.get());
    Vars::migrateVars(db.get());
    EXPECT_EQ(calls("getVarsDataRoof"), before + 1) << "migrated once";
    EXPECT_EQ(Vars::lastMigratedSerial(), db->serialNumber());
    Vars* vars = Vars::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_FALSE(vars->showDormerRectangle());
    EXPECT_EQ(vars->getVersion(), 36);
    vars->close();
    ASSERT_EQ(app()->exitDwg(), KvRx::kRetOK);
    EXPECT_EQ(Vars::lastMigratedSerial(), 0u) << "a new drawing at the same address is migrated again";

    // A false answer of the data function changes nothing.
    answer(R"({"needMigration": {"Roof": true}, "data": {"Roof": false}, "roof": {"showDormerRectangle": true}})");
    Vars::migrateFromOldVars(db.get());
    ASSERT_NE(vars = Vars::get(KvDb::kForRead), nullptr);
    EXPECT_FALSE(vars->showDormerRectangle());
    vars->close();
    const int setCalls = calls("setVarsDataRoof");
    Vars::migrateToOldVars(db.get());
    EXPECT_EQ(calls("setVarsDataRoof"), setCalls + 1);
}
