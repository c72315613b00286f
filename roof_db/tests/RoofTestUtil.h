#pragma once
// Fixture of the roof module's tests: the module loaded through the host's dynamic linker (so
// its entry point and registration run) and a fresh drawing as the working drawing, with
// save-and-reopen.
#include <memory>
#include <string>

#include "ZevaRoofDb/ZevaDbAppDormex.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "testkit/HostFixture.h"

struct RoofTest : testkit::HostFixture {
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaRoofDb"));
        ASSERT_NE(ZevaDbAppDormex::getApp(), nullptr);
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        HostFixture::TearDown();
    }
    ZevaDbAppDormex* app() const { return ZevaDbAppDormex::getApp(); }
    std::wstring file(const std::string& name) const {
        return L"Z:" + kv::fromUtf8(tempDir() + "/" + name);
    }
    /// Saves the working drawing and reads it back as the new working drawing.
    void saveAndReopen(const std::string& name = "reopen.dwg") {
        ASSERT_EQ(db->saveAs(file(name).c_str()), Korv::eOk);
        reopen(name);
    }
    void reopen(const std::string& name) {
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
        ASSERT_EQ(back->readDwgFile(file(name).c_str(), _SH_DENYNO), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(back.get());
        db = std::move(back);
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
