#pragma once
// Fixture of the utilities module's tests: the module loaded through the host's dynamic linker
// (so its entry point and registration run) and a fresh drawing as the working drawing, with
// save-and-reopen and model-space appends at hand.
#include <memory>
#include <string>

#include "ZevaUtilDb/ZevaDbAppD2utilities.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "testkit/HostFixture.h"

struct UtilTest : testkit::HostFixture {
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaUtilDb"));
        ASSERT_NE(ZevaDbAppD2utilities::getApp(), nullptr);
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        HostFixture::TearDown();
    }
    ZevaDbAppD2utilities* app() const { return ZevaDbAppD2utilities::getApp(); }
    std::wstring file(const std::string& name) const { return L"Z:" + kv::fromUtf8(tempDir() + "/" + name); }
    void saveAndReopen(const std::string& name = "reopen.dwg") {
        ASSERT_EQ(db->saveAs(file(name).c_str()), Korv::eOk);
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
        ASSERT_EQ(back->readDwgFile(file(name).c_str(), _SH_DENYNO), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(back.get());
        db = std::move(back);
    }
    /// Appends an entity to a block (the model space by default) and closes it.
    KvDbObjectId add(KvDbEntity* e, KvDbObjectId block = KvDbObjectId()) {
        KvDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(kvdbOpenObject(space, block.isNull() ? db->modelSpaceId() : block, KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(space->appendKvDbEntity(id, e), Korv::eOk);
        e->close();
        space->close();
        return id;
    }
};
