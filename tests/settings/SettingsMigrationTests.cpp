// Every module's settings class migrates a drawing once and tells drawings apart by their
// serial numbers: a drawing made later in the storage, and so at the address, of a deleted one
// is migrated again as the new drawing it is.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "ZevaBaseDbTesting/MigratorStandIn.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaPlanesDb/ZevaDbVarsPlanes.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "ZevaShadowDb/ZevaDbVarsShadow.h"
#include "ZevaWindowDb/ZevaDbVarsWindow.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "testkit/HostFixture.h"

namespace {

struct SettingsClass {
    const wchar_t* module;     ///< the database module that registers it
    const char* migrationTest; ///< the migrator's export asked first on each migration
    void (*migrateVars)(KvDbDatabase*);
};

const SettingsClass kSettingsClasses[] = {
    {L"ZevaPlanesDb", "needVarsMigrationToPlanes", &ZevaDbVarsPlanes::migrateVars},
    {L"ZevaShadowDb", "needVarsMigrationToShadow", &ZevaDbVarsShadow::migrateVars},
    {L"ZevaRoofDb", "needVarsMigrationToRoof", &ZevaDbVarsRoof::migrateVars},
    {L"ZevaPrioritiesDb", "needVarsMigrationToPriorities", &ZevaDbVarsPriorities::migrateVars},
    {L"ZevaQuantitiesDb", "needVarsMigrationToAreasQuantities", &ZevaDbVarsAreasQuantities::migrateVars},
    {L"ZevaWindowDb", "needVarsMigrationToWindow", &ZevaDbVarsWindow::migrateVars},
    {L"ZevaGaebExportDb", "needVarsMigrationToGaebExport", &ZevaDbVarsGaebExport::migrateVars},
};

struct SettingsRuleBase : testkit::HostFixture {};
using SettingsRuleTest = testkit::WithMigratorStandIn<SettingsRuleBase>;

TEST_F(SettingsRuleTest, ADrawingAtTheAddressOfADeletedOneIsMigratedAgain) {
    // The migrator finds nothing to take over: each migration asks it once and stops there.
    answer(R"({"needMigration": {}})");
    for (const SettingsClass& c : kSettingsClasses) {
        SCOPED_TRACE(kv::toUtf8(c.module));
        ASSERT_TRUE(loadModule(c.module));
        c.migrateVars(nullptr);
        const int before = calls(c.migrationTest);
        ASSERT_GE(before, 0);

        // A drawing read without a document, migrated once however often it is asked.
        alignas(KvDbDatabase) unsigned char storage[sizeof(KvDbDatabase)];
        KvDbDatabase* first = new (storage) KvDbDatabase(true, true);
        c.migrateVars(first);
        c.migrateVars(first);
        EXPECT_EQ(calls(c.migrationTest), before + 1) << "the first drawing is migrated once";
        first->~KvDbDatabase();

        // Its successor in the same storage has the same address and a serial of its own.
        KvDbDatabase* second = new (storage) KvDbDatabase(true, true);
        ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
        c.migrateVars(second);
        EXPECT_EQ(calls(c.migrationTest), before + 2) << "the drawing at the same address is migrated";
        c.migrateVars(second);
        EXPECT_EQ(calls(c.migrationTest), before + 2);
        c.migrateVars(nullptr);
        second->~KvDbDatabase();
    }
}

} // namespace
