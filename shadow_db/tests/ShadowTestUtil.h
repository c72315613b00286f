#pragma once
// Fixture of the shadow module's tests: the module loaded through the host's dynamic linker (so
// its entry point and registration run) and a fresh drawing as the working drawing, with
// save-and-reopen.
#include <memory>
#include <string>

#include "ZevaShadowDb/ZevaDbAppShadow.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "testkit/HostFixture.h"

struct ShadowTest : testkit::HostFixture {
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaShadowDb"));
        ASSERT_NE(ZevaDbAppShadow::getApp(), nullptr);
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        HostFixture::TearDown();
    }
    ZevaDbAppShadow* app() const { return ZevaDbAppShadow::getApp(); }
    std::wstring file(const std::string& name) const { return L"Z:" + kv::fromUtf8(tempDir() + "/" + name); }
    /// Saves the working drawing and reads it back as the new working drawing.
    void saveAndReopen(const std::string& name = "reopen.dwg") {
        ASSERT_EQ(db->saveAs(file(name).c_str()), Korv::eOk);
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
        ASSERT_EQ(back->readDwgFile(file(name).c_str(), _SH_DENYNO), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(back.get());
        db = std::move(back);
    }
};
