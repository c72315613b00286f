// Migration through the outside migrator module (its stand-in, scripted by JSON).
#include <fstream>

#include "StorageTestUtil.h"
#include "ZevaBaseDbTesting/MigratorStandIn.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvwin/modules.h"

namespace {
using MigratorTest = testkit::WithMigratorStandIn<StorageTest>;

TEST_F(MigratorTest, HistoryRecordAndFetchFunction) {
    answer(R"({"needMigration": {"Roof": true},
               "history": [["2010","21","0","55","00","OLD"], ["2015","21","5","77","01","MID"]],
               "persistentVersion": 3, "fromOptra": true, "fromSendral": false})");
    QzArray<QzVarsVersionData> history;
    QzVarsMigrationData m;
    FARPROC fetch = nullptr;
    ASSERT_TRUE(
        ZevaDbApp::needVarsMigration(db.get(), "needVarsMigrationToRoof", "getVarsDataRoof", history, m, fetch));
    ASSERT_EQ(history.GetSize(), 2);
    EXPECT_EQ(CString(L"MID"), history[1].comment);
    EXPECT_TRUE(m.lastVersion == history[1]);
    EXPECT_TRUE(m.migrated);
    EXPECT_TRUE(m.fromOptra);
    EXPECT_FALSE(m.fromSendral);
    EXPECT_EQ(m.persistentVersion, 3);
    EXPECT_NE(fetch, nullptr);
    EXPECT_FALSE(
        ZevaDbApp::needVarsMigration(db.get(), "needVarsMigrationToPlanes", "getVarsDataPlanes", history, m, fetch))
        << "no migration asked for that module";
    EXPECT_TRUE(ZevaDbApp::getMigrationToOldVarsFunc("setVarsDataRoof", fetch));
    EXPECT_NE(fetch, nullptr);
    EXPECT_TRUE(ZevaDbApp::getMigrationToOldVarsFunc("noSuchExport", fetch));
    EXPECT_EQ(fetch, nullptr);
}

TEST_F(MigratorTest, ListsOfDifferentLengthsChangeNothing) {
    answer(R"({"needMigration": {"Roof": true},
               "historyColumns": [["a","b"],["a","b"],["a","b"],["a","b"],["a","b"],["a"]]})");
    QzArray<QzVarsVersionData> history;
    history.Add(QzVarsVersionData::current());
    QzVarsMigrationData m;
    FARPROC fetch = nullptr;
    EXPECT_FALSE(
        ZevaDbApp::needVarsMigration(db.get(), "needVarsMigrationToRoof", "getVarsDataRoof", history, m, fetch));
    EXPECT_EQ(history.GetSize(), 1);
    EXPECT_FALSE(m.migrated);
    EXPECT_EQ(fetch, nullptr);

    answer(R"({"needMigration": {"Roof": true}, "history": []})");
    m.lastVersion = QzVarsVersionData::current();
    EXPECT_TRUE(
        ZevaDbApp::needVarsMigration(db.get(), "needVarsMigrationToRoof", "getVarsDataRoof", history, m, fetch));
    EXPECT_EQ(history.GetSize(), 0);
    EXPECT_TRUE(m.migrated);
    EXPECT_TRUE(m.lastVersion == QzVarsVersionData::current()) << "an empty history leaves lastVersion";
}

} // namespace
