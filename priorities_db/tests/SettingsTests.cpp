// The priorities settings: relations read from one mask, the migration to and from the earlier
// product through the migrator, and a drawing migrated again after it was closed.
#include <cstdlib>
#include <fstream>
#include <string>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "kvwin/modules.h"

using Vars = ZevaDbVarsPriorities;

TEST_F(PrioritiesTest, ARelationIsReadFromTheMaskOfTheClassNamedFirstAndTheStairFromTheOther) {
    Vars* vars = Vars::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setPrioWall(1 << 5);
    vars->setPrioSlab(1 << 6);
    struct Case {
        int a, b;
        bool off;
    };
    for (const Case& c : {Case{0, 5, true}, Case{5, 0, false}, Case{6, 2, true}, Case{2, 6, true}, Case{0, 6, false},
                          Case{6, 0, false}, Case{6, 6, false}, Case{2, 5, false}})
        EXPECT_EQ(vars->getRelation(c.a, c.b), c.off) << c.a << "," << c.b;
    vars->close();
    ZevaIfPriorities* service = queryIfPriorities();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->isWallMassElemRelationOff());
}

TEST_F(PrioritiesMigrationTest, TheMigratorsValuesAreStoredAndHandedBackAndAReopenedDrawingMigratesAgain) {
    answer(R"({"needMigration": {"Priorities": true}, "data": {"Priorities": true},
               "history": [["2009","21","0","40","00","VTRN"], ["2010","21","0","55","00","MIGRATED"]],
               "persistentVersion": 3,
               "priorities": {"ignoreAll": false, "masks": [32,0,64,0,0,4], "german": true, "hide": false}})");
    Vars::migrateVars(nullptr);
    Vars::migrateFromOldVars(db.get());
    Vars* vars = Vars::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_FALSE(vars->prioIgnoreAll());
    const int expected[6] = {32, 0, 64, 0, 0, 4};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(vars->mask(i), expected[i]) << i;
    EXPECT_TRUE(vars->IsGermanRepOn());
    EXPECT_FALSE(vars->hideQELReps());
    vars->close();

    const int before = calls("setVarsDataPriorities");
    Vars::migrateToOldVars(db.get());
    EXPECT_EQ(calls("setVarsDataPriorities"), before + 1);
    bool ignoreAll = true, german = false, hide = true;
    int masks[6] = {};
    ASSERT_TRUE(
        fn<bool (*)(bool*, int*, bool*, bool*)>("kvFakeMigratorLastPriorities")(&ignoreAll, masks, &german, &hide));
    EXPECT_FALSE(ignoreAll);
    EXPECT_TRUE(german);
    EXPECT_FALSE(hide);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(masks[i], expected[i]) << i;

    // A change through the service is handed over as well.
    unsigned int changed[6] = {0, 0, 0, 0, 0, 8};
    queryIfPriorities()->setPrioritySettings(true, changed);
    ASSERT_TRUE(
        fn<bool (*)(bool*, int*, bool*, bool*)>("kvFakeMigratorLastPriorities")(&ignoreAll, masks, &german, &hide));
    EXPECT_TRUE(ignoreAll);
    EXPECT_EQ(masks[5], 8);

    // The drawing is migrated once; after its end a drawing at the same address is migrated anew.
    Vars::migrateVars(nullptr);
    const int fetched = calls("getVarsDataPriorities");
    Vars::migrateVars(db.get());
    Vars::migrateVars(db.get());
    EXPECT_EQ(calls("getVarsDataPriorities"), fetched + 1) << "once per drawing";
    ASSERT_EQ(app()->exitDwg(), KvRx::kRetOK);
    Vars::migrateVars(db.get());
    EXPECT_EQ(calls("getVarsDataPriorities"), fetched + 2) << "forgotten at the drawing's end";
}

TEST_F(PrioritiesTest, WithoutTheMigratorNothingIsHandedBack) {
    Vars::migrateToOldVars(db.get()); // no migrator module: no call, no failure
    Vars* vars = Vars::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->mask(0), 0);
    vars->close();
}
