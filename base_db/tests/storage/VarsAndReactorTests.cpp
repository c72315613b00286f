// Settings objects with version history and migration record, the
// suppression stack and the recording database reactor.
#include "StorageTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbReactor.h"
#include "kvdb/KvDbXrecord.h"
#include "qelbase/QelDbVars.h"
#include "qelbase/QelUnit.h"

// A settings object of the framework: a length with a standard value in the
// drawing's unit, its version history and migration record.
class TestVars : public QelDbVars {
public:
    KV_DECLARE_MEMBERS(TestVars);
    double eaveHeight = 0;
    int standardCalls = 0;
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData migration;
    Korv::ErrorStatus setToStandard(KvDbDatabase* db) override {
        ++standardCalls;
        eaveHeight = 2.5 * QelUnit::unitsPerMeter(QelUnit::linearUnitOf(db));
        return Korv::eOk;
    }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeInt16(1);
        f->writeDouble(eaveHeight);
        ZevaDbApp::dwgOutFieldsVars(f, history, migration);
        return f->filerStatus();
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* f) override {
        if (Korv::ErrorStatus es = QelDbVars::dwgInFields(f); es != Korv::eOk) return es;
        int16_t version = 0;
        f->readInt16(&version);
        f->readDouble(&eaveHeight);
        ZevaDbApp::dwgInFieldsVars(f, history, migration);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(TestVars, QelDbVars, 0, 0, 0, nullptr, nullptr)
class OtherVars : public TestVars {
public:
    KV_DECLARE_MEMBERS(OtherVars);
};
KV_DEFINE_MEMBERS_CREATABLE(OtherVars, TestVars, 0, 0, 0, nullptr, nullptr)

namespace {
struct VarsTest : StorageTest {
    void SetUp() override {
        StorageTest::SetUp();
        qelbase::initFrameworkClasses();
        TestVars::rxInit();
        OtherVars::rxInit();
        kvrxBuildClassHierarchy();
    }
};

TEST_F(VarsTest, CreatedReplacedWhenErasedAndClassChecked) {
    KvDbObject* o = nullptr;
    ASSERT_EQ(ZevaDbApp::getVarsObject(L"ZEVA_VARS_ROOF", nullptr, o, TestVars::desc(), KvDb::kForRead), Korv::eOk);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->isReadEnabled());
    EXPECT_FALSE(o->isWriteEnabled());
    KvDbObjectId first = o->objectId();
    o->close();
    KvDbDictionary* nod = nullptr;
    EXPECT_EQ(db->getNamedObjectsDictionary(nod), Korv::eOk);
    EXPECT_TRUE(nod->has(L"QEL_VARS"));
    nod->close();

    ASSERT_EQ(ZevaDbApp::getVarsObject(L"ZEVA_VARS_ROOF", db.get(), o, TestVars::desc(), KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(o->objectId(), first) << "the same object again";
    EXPECT_EQ(o->erase(), Korv::eOk);
    o->close();
    ASSERT_EQ(ZevaDbApp::getVarsObject(L"ZEVA_VARS_ROOF", nullptr, o, TestVars::desc(), KvDb::kForRead), Korv::eOk);
    EXPECT_NE(o->objectId(), first) << "an erased entry is replaced";
    o->close();

    EXPECT_EQ(ZevaDbApp::getVarsObject(L"ZEVA_VARS_ROOF", nullptr, o, OtherVars::desc(), KvDb::kForRead),
              Korv::eWrongClass)
        << "a subclass is not the class asked for";
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(ZevaDbApp::getVarsObject(nullptr, nullptr, o, TestVars::desc(), KvDb::kForRead),
              Korv::eKeyOrClassMissing);
    EXPECT_EQ(ZevaDbApp::getVarsObject(L"K", nullptr, o, nullptr, KvDb::kForRead), Korv::eKeyOrClassMissing);
    EXPECT_EQ(ZevaDbApp::getVarsObject(L"K", nullptr, o, KvDbObject::desc(), KvDb::kForRead), Korv::eNothingThere)
        << "a class without creation function yields no object";
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(ZevaDbApp::getVarsObject(L"K", nullptr, o, TestVars::desc(), KvDb::kForRead), Korv::eNoDrawing);
}

TEST_F(VarsTest, ANewSettingsObjectCarriesItsStandardValuesAndTheBaseFieldsThroughSaveAndReopen) {
    KvDbObject* o = nullptr;
    ASSERT_EQ(db->setInsunits(4), Korv::eOk); // millimetres
    ASSERT_EQ(ZevaDbApp::getVarsObject(L"ZEVA_VARS_ROOF", nullptr, o, TestVars::desc(), KvDb::kForRead), Korv::eOk);
    TestVars* v = TestVars::cast(o);
    EXPECT_EQ(v->standardCalls, 1);
    EXPECT_DOUBLE_EQ(v->eaveHeight, 2500.0) << "the standard value, in the drawing's millimetres";
    EXPECT_EQ(v->linearUnit(), QelUnit::kMillimeter);
    EXPECT_EQ(v->createdByRelease(), L"Korvex R24");
    o->close();
    saveAndReopen();
    ASSERT_EQ(db->setInsunits(6), Korv::eOk); // the drawing changes to metres later
    ASSERT_EQ(ZevaDbApp::getVarsObject(L"ZEVA_VARS_ROOF", nullptr, o, TestVars::desc(), KvDb::kForRead), Korv::eOk);
    v = TestVars::cast(o);
    EXPECT_EQ(v->standardCalls, 0) << "an existing object keeps its values";
    EXPECT_DOUBLE_EQ(v->eaveHeight, 2500.0);
    EXPECT_EQ(v->linearUnit(), QelUnit::kMillimeter) << "the unit its lengths were set in";
    EXPECT_EQ(v->createdByRelease(), L"Korvex R24");
    o->close();
}

TEST_F(VarsTest, HistoryAndMigrationRecordSurviveSaveAndReopen) {
    KvDbObject* o = nullptr;
    ASSERT_EQ(ZevaDbApp::getVarsObject(L"ZEVA_VARS_WINDOW", nullptr, o, TestVars::desc(), KvDb::kForWrite), Korv::eOk);
    TestVars* v = TestVars::cast(o);
    QzVarsVersionData old;
    old.symbolicVersion = L"2018";
    old.majorVersion = L"21";
    old.comment = L"Ä";
    v->history.Add(old);
    v->history.Add(QzVarsVersionData::current());
    v->migration.migrated = true;
    v->migration.fromSendral = true;
    v->migration.lastVersion = old;
    v->migration.persistentVersion = -3;
    v->assertWriteEnabled();
    QzArray<QzVarsVersionData> history(v->history);
    QzVarsMigrationData migration = v->migration;
    o->close();
    saveAndReopen();
    ASSERT_EQ(ZevaDbApp::getVarsObject(L"ZEVA_VARS_WINDOW", nullptr, o, TestVars::desc(), KvDb::kForRead), Korv::eOk);
    v = TestVars::cast(o);
    ASSERT_EQ(v->history.GetSize(), 2);
    EXPECT_TRUE(v->history[0] == history[0]);
    EXPECT_TRUE(v->history[1] == history[1]);
    EXPECT_TRUE(v->migration == migration);
    o->close();
}

TEST_F(VarsTest, ProxiesAndFutureDrawingsAreForeign) {
    KvDbObject* o = nullptr;
    ASSERT_EQ(ZevaDbApp::getVarsObject(L"ZEVA_VARS_SHADOW", nullptr, o, TestVars::desc(), KvDb::kForRead), Korv::eOk);
    o->close();
    EXPECT_FALSE(ZevaDbApp::isVarsAProxy(L"ZEVA_VARS_SHADOW", db.get(), o));
    ASSERT_NE(o, nullptr) << "the object is handed out open for read";
    o->close();
    saveAndReopen();
    TestVars::rxUninit();
    OtherVars::rxUninit();
    saveAndReopen();
    EXPECT_TRUE(ZevaDbApp::isVarsAProxy(L"ZEVA_VARS_SHADOW", db.get(), o)) << "a settings object of a missing class";
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(ZevaDbApp::getVarsObject(L"ZEVA_VARS_SHADOW", nullptr, o, TestVars::desc(), KvDb::kForRead),
              Korv::eKeyOrClassMissing)
        << "the class is gone";
    db->setOriginalFileVersion(static_cast<KvDb::DwgVersion>(KvDb::kDHL_Current + 1));
    EXPECT_TRUE(ZevaDbApp::isVarsAProxy(L"ANY", db.get(), o));
}

TEST(ZevaDbVersions, NewerReleasesCompareNumerically) {
    struct Case {
        const wchar_t *sym, *major, *minor;
        bool newer;
    } cases[] = {{L"2021", L"0", L"0", true},   {L"2020", L"23", L"0", true},   {L"2020", L"22", L"1", true},
                 {L"2020", L"22", L"0", false}, {L"2019", L"99", L"9", false},  {L"2020", L"3", L"0", false},
                 {L"2020", L"100", L"0", true}, {L"2020", L"022", L"0", false}, {L"2020", L"22b", L"0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::toUtf8(std::wstring(c.sym) + L"." + c.major + L"." + c.minor));
        QzVarsVersionData v;
        v.symbolicVersion = c.sym;
        v.majorVersion = c.major;
        v.minorVersion = c.minor;
        v.buildNumber = L"999";
        EXPECT_EQ(ZevaDbApp::isProxyByVersion(v), c.newer);
    }
}

TEST(ZevaDbMigration, WithoutMigratorNothingIsMigrated) {
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData m;
    FARPROC fetch = nullptr;
    EXPECT_FALSE(
        ZevaDbApp::needVarsMigration(nullptr, "needVarsMigrationToRoof", "getVarsDataRoof", history, m, fetch));
    EXPECT_FALSE(m.migrated);
    EXPECT_FALSE(ZevaDbApp::getMigrationToOldVarsFunc("setVarsDataRoof", fetch));
}

TEST(ZevaDbSuppression, TopOfTheStackDecides) {
    ZevaDbApp::clearSuppressNotificationStack();
    EXPECT_FALSE(ZevaDbApp::isNotificationSuppressed());
    ZevaDbApp::pushSuppressNotification(true);
    ZevaDbApp::pushSuppressNotification(false);
    EXPECT_FALSE(ZevaDbApp::isNotificationSuppressed());
    ZevaDbApp::popSuppressNotification();
    EXPECT_TRUE(ZevaDbApp::isNotificationSuppressed());
    ZevaDbApp::popSuppressNotification();
    EXPECT_FALSE(ZevaDbApp::isNotificationSuppressed());
    ZevaDbApp::popSuppressNotification();
    EXPECT_EQ(ZevaDbApp::mSupressNotificationStack.GetSize(), 0) << "pop on an empty stack is ignored";
    ZevaDbApp::pushSuppressNotification(true);
    ZevaDbApp::clearSuppressNotificationStack();
    EXPECT_FALSE(ZevaDbApp::isNotificationSuppressed());
}

int gErasedCalls = 0;
void onErased() { ++gErasedCalls; }

TEST_F(StorageTest, ReactorRecordsAppendsChangesAndErasures) {
    ZevaDbReactorInstance holder;
    holder.setFunctionMsgObjErased(&onErased);
    EXPECT_EQ(holder.createDatabaseReactor(nullptr), Korv::eBadInput);
    ASSERT_EQ(holder.createDatabaseReactor(db.get()), Korv::eOk);
    EXPECT_EQ(holder.createDatabaseReactor(db.get()), ZevaDb::eReactorExists);
    EXPECT_EQ(holder.reactor()->eraseCallback, nullptr) << "a callback set before the reactor is not kept";
    holder.setFunctionMsgObjErased(&onErased);
    gErasedCalls = 0;

    KvDbDictionary* nod = nullptr;
    EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbXrecord* x = new KvDbXrecord();
    KvDbObjectId id;
    EXPECT_EQ(nod->setAt(L"X", x, id), Korv::eOk);
    x->close();
    nod->close();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kvdbOpenObject(x, id, KvDb::kForWrite), Korv::eOk);
        resbuf* rb = kvutBuildList(70, i, 0);
        EXPECT_EQ(x->setFromRbChain(rb), Korv::eOk);
        kvutRelRb(rb);
        x->close();
    }
    KvDbObject* o = nullptr;
    EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(o->erase(), Korv::eOk);
    EXPECT_EQ(o->erase(false), Korv::eOk);
    o->close();
    KvArray<KvDbObjectId> ids;
    EXPECT_EQ(holder.getLastObjectsAppended(ids, false), Korv::eOk);
    EXPECT_EQ(ids.length(), 1);
    EXPECT_EQ(holder.getObjectsModified(ids, false), Korv::eOk);
    EXPECT_EQ(ids.length(), 2) << "the dictionary and the xrecord, each once";
    EXPECT_EQ(holder.getObjectsErased(ids, true), Korv::eOk);
    EXPECT_EQ(ids.length(), 2) << "erasure and un-erasure";
    EXPECT_EQ(gErasedCalls, 2);
    EXPECT_EQ(holder.getLastObjectsAppended(ids, false), Korv::eOk);
    EXPECT_EQ(ids.length(), 0) << "a reset empties all three lists";
    EXPECT_EQ(holder.eraseDatabaseReactor(), Korv::eOk);
    EXPECT_EQ(holder.eraseDatabaseReactor(), Korv::eNothingThere);
    ids.append(id);
    EXPECT_EQ(holder.getObjectsErased(ids, false), Korv::eNothingThere);
    EXPECT_EQ(ids.length(), 1);
}

// The holder must not outlive its drawing's reactor list, nor the drawing its holder.
TEST_F(StorageTest, ReactorHolderAndDatabaseGoInEitherOrder) {
    {
        ZevaDbReactorInstance holder;
        ASSERT_EQ(holder.createDatabaseReactor(db.get()), Korv::eOk);
    }
    EXPECT_TRUE(db->reactors().empty()) << "the destructor detaches the reactor";
    ZevaDbReactorInstance holder;
    {
        KvDbDatabase side(true, true);
        ASSERT_EQ(holder.createDatabaseReactor(&side), Korv::eOk);
    }
    EXPECT_EQ(holder.database(), nullptr) << "goodbye drops the database";
    EXPECT_EQ(holder.eraseDatabaseReactor(), Korv::eOk);
    EXPECT_EQ(holder.createDatabaseReactor(db.get()), Korv::eOk);
}

} // namespace
