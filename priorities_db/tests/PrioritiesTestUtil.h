#pragma once
// Fixture of the priorities module's tests: the module loaded through the host's dynamic linker
// (so its entry point and registration run) and a fresh drawing as the working drawing, with
// save-and-reopen and the settings object at hand.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "ZevaBaseDbTesting/MigratorStandIn.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvwin/modules.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qeldisplay/QelDbDispProps.h"
#include "testkit/HostFixture.h"

struct PrioritiesTest : testkit::HostFixture {
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaPrioritiesDb"));
        ASSERT_NE(ZevaDbAppPriorities::getApp(), nullptr);
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        HostFixture::TearDown();
    }
    ZevaDbAppPriorities* app() const { return ZevaDbAppPriorities::getApp(); }
    std::wstring file(const std::string& name) const { return L"Z:" + kv::fromUtf8(tempDir() + "/" + name); }
    void saveAndReopen(const std::string& name = "reopen.dwg") {
        ASSERT_EQ(db->saveAs(file(name).c_str()), Korv::eOk);
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
        ASSERT_EQ(back->readDwgFile(file(name).c_str(), _SH_DENYNO), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(back.get());
        db = std::move(back);
    }
    /// Gives the working drawing's settings the version `version` the way the migrator records
    /// it for a drawing of the earlier product: an entry of 2009 without build, then the builds,
    /// the last one of 2010 marked "MIGRATED", the migration flag set and the number `version`.
    void setMigratedHistory(short version, std::initializer_list<const wchar_t*> builds) {
        QzArray<QzVarsVersionData> history;
        QzVarsVersionData first = QzVarsVersionData::current();
        first.symbolicVersion = L"2009";
        first.buildNumber = L"";
        history.Add(first);
        for (const wchar_t* b : builds) {
            QzVarsVersionData entry = QzVarsVersionData::current();
            entry.symbolicVersion = L"2009";
            entry.buildNumber = b;
            history.Add(entry);
        }
        history[history.GetSize() - 1].symbolicVersion = L"2010";
        history[history.GetSize() - 1].comment = L"MIGRATED";
        QzVarsMigrationData migration;
        migration.migrated = true;
        migration.persistentVersion = version;
        setHistory(history, migration);
    }
    void setHistory(const QzArray<QzVarsVersionData>& history, const QzVarsMigrationData& migration) {
        ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setMigrationData(migration, history);
        vars->close();
    }
    /// A material of that name drawn by `props` (filed here and closed); its id.
    KvDbObjectId addMaterial(const wchar_t* name, QelDbDispPropsMaterial* props) {
        KvDbObjectId propsId, material;
        EXPECT_EQ(db->addKvDbObject(propsId, props), Korv::eOk);
        props->close();
        EXPECT_EQ(QelDbMaterialDef::create(db.get(), name, L"", material), Korv::eOk);
        KvDbObjectPointer<QelDbMaterialDef> definition(material, KvDb::kForWrite);
        EXPECT_EQ(definition.openStatus(), Korv::eOk);
        if (definition.openStatus() == Korv::eOk) {
            EXPECT_EQ(definition->setDispPropsId(propsId), Korv::eOk);
        }
        return material;
    }
    /// Appends an entity to the model space and closes it.
    KvDbObjectId add(KvDbEntity* e) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
        e->close();
        ms->close();
        return id;
    }
};

/// With the migrator stand-in loaded and answering from a script (skipped when it is not built).
using PrioritiesMigrationTest = testkit::WithMigratorStandIn<PrioritiesTest>;
