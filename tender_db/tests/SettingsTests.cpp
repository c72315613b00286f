// The tender settings object: defaults, build stamp, filing frame and old streams,
// DXF and the migration in both directions.
#include <fstream>

#include "GaebTestUtil.h"
#include "ZevaBaseDbTesting/MigratorStandIn.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvwin/modules.h"
#include "qelbase/QelRmCString.h"

namespace {

using gaebtest::CountedTape;

struct SettingsTest : gaebtest::GaebTest {
    ZevaDbVarsGaebExport* vars(KvDb::OpenMode mode = KvDb::kForWrite) {
        ZevaDbVarsGaebExport* v = ZevaDbVarsGaebExport::get(mode, db.get());
        EXPECT_NE(v, nullptr);
        return v;
    }
};

std::vector<std::wstring> texts(const QzArray<CString>& list) {
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out.emplace_back(list[i].GetString());
    return out;
}

TEST_F(SettingsTest, ANewObjectHasTheDefaultsAndSetToStandardKeepsTheClientTexts) {
    ZevaDbVarsGaebExport* v = vars();
    EXPECT_EQ(texts(v->getGAOgaebInfo()), (std::vector<std::wstring>{L"D82", L"", L"EUR Euro", L"0", L"XML", L"0"}));
    const std::vector<std::wstring> owner = texts(v->getGAOownerInfo());
    ASSERT_EQ(owner.size(), 12u);
    for (size_t i = 0; i < owner.size(); ++i) EXPECT_EQ(owner[i], i == 0 || i == 5 ? L"__" : L"") << i;
    EXPECT_TRUE(v->getAutoRefreshSelection());
    EXPECT_EQ(v->getExtMatSelection().length(), 0);
    EXPECT_EQ(v->getVersion(), 101);
    QzArray<QzVarsVersionData> history;
    v->getVersionHistory(history);
    EXPECT_EQ(history.GetSize(), 0);
    QelRmCString name;
    v->displayName(name);
    EXPECT_EQ(CString(L"ZevaDbVarsGaebExport"), name);

    QzArray<CString> filled;
    for (int i = 0; i < 14; ++i) filled.Add(CString(std::to_wstring(i).c_str()));
    v->setGAOownerInfo(filled);
    v->setAutoRefreshSelection(false);
    ASSERT_EQ(v->setToStandard(db.get()), Korv::eOk);
    const std::vector<std::wstring> kept = texts(v->getGAOownerInfo());
    EXPECT_EQ(kept,
              (std::vector<std::wstring>{L"__", L"1", L"2", L"3", L"4", L"__", L"6", L"7", L"8", L"9", L"10", L"11"}));
    EXPECT_TRUE(v->getAutoRefreshSelection());
    v->close();
}

TEST_F(SettingsTest, SetBuildAddsTheRunningBuildOnce) {
    ZevaDbVarsGaebExport* v = vars();
    v->setBuild();
    v->setBuild();
    QzArray<QzVarsVersionData> history;
    v->getVersionHistory(history);
    ASSERT_EQ(history.GetSize(), 1);
    EXPECT_EQ(CString(L"2020"), history[0].symbolicVersion);
    EXPECT_EQ(CString(L"22"), history[0].majorVersion);
    EXPECT_EQ(CString(L"0"), history[0].minorVersion);
    EXPECT_EQ(CString(L"101"), history[0].buildNumber);
    EXPECT_EQ(CString(L"00"), history[0].patchNumber);
    EXPECT_EQ(CString(L"VTRN"), history[0].comment);
    v->close();
}

/// The object filed to a tape, the class and data versions (the two 16-bit items
/// after the framework base's) replaced as asked.
CountedTape filedWith(ZevaDbVarsGaebExport* v, short classVersion, short dataVersion, bool extraBool = false) {
    CountedTape tape;
    EXPECT_EQ(v->dwgOutFields(&tape), Korv::eOk);
    for (size_t i = 0; i + 1 < tape.tape.size(); ++i) {
        if (tape.tape[i].type() == typeid(Korv::Int16) && std::any_cast<Korv::Int16>(tape.tape[i]) == 80 &&
            std::any_cast<Korv::Int16>(tape.tape[i + 1]) == 101) {
            tape.tape[i] = Korv::Int16(classVersion);
            tape.tape[i + 1] = Korv::Int16(dataVersion);
            if (extraBool) tape.tape.insert(tape.tape.begin() + static_cast<long>(i) + 1, std::any(true));
            break;
        }
    }
    return tape;
}

TEST_F(SettingsTest, OldAndNewerStreams) {
    ZevaDbVarsGaebExport* v = vars();
    QzArray<CString> owner;
    owner.Add(L"A");
    owner.Add(L"B");
    owner.Add(L"C");
    v->setGAOownerInfo(owner);
    v->setAutoRefreshSelection(false);

    CountedTape same = filedWith(v, 80, 101);
    ASSERT_EQ(v->dwgInFields(&same), Korv::eOk);
    EXPECT_EQ(texts(v->getGAOownerInfo()), (std::vector<std::wstring>{L"A", L"B", L"C"})) << "short lists stay short";
    EXPECT_FALSE(v->getAutoRefreshSelection());
    EXPECT_TRUE(same.tape.empty());

    CountedTape old = filedWith(v, 25, 57, true);
    ASSERT_EQ(v->dwgInFields(&old), Korv::eOk) << "class version 25 carries one boolean";
    EXPECT_TRUE(old.tape.empty());
    EXPECT_EQ(v->getVersion(), 57);
    EXPECT_EQ(v->qelVersion(), 25);

    CountedTape newer = filedWith(v, 80, 102);
    EXPECT_EQ(v->dwgInFields(&newer), Korv::eNewerVersion);
    CountedTape newerClass = filedWith(v, 81, 101);
    EXPECT_EQ(v->dwgInFields(&newerClass), Korv::eNewerVersion);
    EXPECT_EQ(v->getVersion(), 57) << "a refused stream changes nothing";
    v->close();
}

TEST_F(SettingsTest, DamagedStreamsStopAtTheFirstErrorWithoutHugeLists) {
    ZevaDbVarsGaebExport* v = vars();
    CountedTape good = filedWith(v, 80, 101);
    // A huge count in place of the output settings' count.
    for (auto& item : good.tape)
        if (item.type() == typeid(Korv::UInt16)) {
            item = Korv::UInt16(65000);
            break;
        }
    EXPECT_NE(v->dwgInFields(&good), Korv::eOk);
    EXPECT_EQ(texts(v->getGAOgaebInfo()).size(), 6u) << "the object keeps its values";

    CountedTape cut = filedWith(v, 80, 101);
    cut.tape.resize(cut.tape.size() - 3);
    EXPECT_NE(v->dwgInFields(&cut), Korv::eOk);
    EXPECT_EQ(texts(v->getGAOownerInfo()).size(), 12u);
    v->close();
}

TEST_F(SettingsTest, DxfCarriesNoOwnFields) {
    ZevaDbVarsGaebExport* v = vars();
    KvDbDxfFiler file(db.get());
    EXPECT_EQ(v->dxfOutFields(&file), Korv::eNotApplicable) << "kept in a DXF file by its filed data";
    EXPECT_TRUE(file.items().empty());
    KvDbDxfFiler in(db.get());
    ZevaDbVarsGaebExport fresh;
    EXPECT_EQ(fresh.dxfInFields(&in), Korv::eWrongDatabase);
    EXPECT_EQ(in.filerStatus(), Korv::eWrongDatabase);
    v->close();
}

TEST_F(SettingsTest, TypedOpen) {
    ZevaDbVarsGaebExport* out = nullptr;
    EXPECT_EQ(ZevaDbVarsGaebExport::open(out, KvDbObjectId(), KvDb::kForRead), Korv::eNullId);
    EXPECT_EQ(ZevaDbVarsGaebExport::open(out, db->namedObjectsDictionaryId(), KvDb::kForRead), Korv::eWrongClass);
    EXPECT_EQ(out, nullptr);
    ZevaDbVarsGaebExport* v = vars(KvDb::kForRead);
    const KvDbObjectId id = v->objectId();
    v->close();
    ASSERT_EQ(ZevaDbVarsGaebExport::open(out, id, KvDb::kForRead), Korv::eOk);
    out->close();
}

struct SettingsMigrationTest : testkit::WithMigratorStandIn<SettingsTest> {
    // Each test starts with no drawing marked as migrated.
    void SetUp() override {
        WithMigratorStandIn::SetUp();
        if (module) ZevaDbVarsGaebExport::migrateVars(nullptr);
    }
    void TearDown() override {
        ZevaDbVarsGaebExport::migrateVars(nullptr);
        WithMigratorStandIn::TearDown();
    }
};

TEST_F(SettingsMigrationTest, BothWaysAndOncePerDrawing) {
    answer(R"({"needMigration": {"GaebExport": true}, "data": {"GaebExport": true},
               "history": [["2015","21","5","77","01","OLD"]],
               "gaebExport": {"gaebInfo": ["D81","Haus","CHF Franken","1","2000","1"], "ownerInfo": ["X","Y","Z"],
                              "refresh": false}})");
    ZevaDbVarsGaebExport::migrateFromOldVars(db.get());
    ZevaDbVarsGaebExport* v = vars(KvDb::kForRead);
    EXPECT_EQ(texts(v->getGAOgaebInfo()),
              (std::vector<std::wstring>{L"D81", L"Haus", L"CHF Franken", L"1", L"2000", L"1"}));
    EXPECT_EQ(texts(v->getGAOownerInfo()), (std::vector<std::wstring>{L"X", L"Y", L"Z"}));
    EXPECT_FALSE(v->getAutoRefreshSelection());
    QzArray<CString> builds;
    v->getBuildHistory(builds);
    ASSERT_EQ(builds.GetSize(), 1);
    EXPECT_EQ(CString(L"77"), builds[0]);
    v->close();

    ZevaDbVarsGaebExport::migrateToOldVars(db.get());
    auto phase = reinterpret_cast<const wchar_t* (*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "kvFakeMigratorLastGaebPhase")));
    EXPECT_STREQ(phase(), L"D81");

    const int before = calls("getVarsDataGaebExport");
    ZevaDbVarsGaebExport::migrateVars(db.get());
    ZevaDbVarsGaebExport::migrateVars(db.get());
    EXPECT_EQ(calls("getVarsDataGaebExport"), before + 1) << "once per drawing";
    // A new drawing, possibly at the address of the old one, is migrated again.
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    ZevaDbVarsGaebExport::migrateVars(db.get());
    EXPECT_EQ(calls("getVarsDataGaebExport"), before + 2);
    ZevaDbVarsGaebExport::migrateVars(nullptr);
    ZevaDbVarsGaebExport::migrateVars(db.get());
    EXPECT_EQ(calls("getVarsDataGaebExport"), before + 3) << "null forgets the drawing";
}

} // namespace
