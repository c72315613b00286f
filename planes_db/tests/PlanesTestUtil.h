#pragma once
// Fixture of the planes module's tests: the module loaded through the host's dynamic linker (so
// its entry point and registration run) and a fresh metre drawing as the working drawing, with
// its planes manager attached, and save-and-reopen.
#include <memory>
#include <string>

#include "ZevaPlanesDb/ZevaDbAppPlanes.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "testkit/HostFixture.h"

struct PlanesTest : testkit::HostFixture {
    using Manager = ZevaDbPlanesManager;
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaPlanesDb"));
        ASSERT_NE(ZevaDbAppPlanes::getApp(), nullptr);
        db.reset(new KvDbDatabase());
        ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        HostFixture::TearDown();
    }
    std::wstring file(const std::string& name) const { return L"Z:" + kv::fromUtf8(tempDir() + "/" + name); }
    /// Saves the working drawing and reads it back as the new working drawing.
    void saveAndReopen(const std::string& name = "reopen.dwg") {
        ASSERT_EQ(db->saveAs(file(name).c_str()), Korv::eOk);
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
        ASSERT_EQ(back->readDwgFile(file(name).c_str(), _SH_DENYNO), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(back.get());
        db = std::move(back);
    }
    /// The working drawing's manager open in `mode` (attached first when missing); the test closes it.
    Manager* manager(KvDb::OpenMode mode = KvDb::kForWrite) {
        Manager* m = nullptr;
        if (Manager::open(m, mode, db.get()) != Korv::eOk) {
            (void)Manager::attach(db.get());
            EXPECT_EQ(Manager::open(m, mode, db.get()), Korv::eOk);
        }
        return m;
    }
    static Manager::JnRefPlane plane(double elevation, const wchar_t* name = L"") {
        Manager::JnRefPlane p;
        p.elevation = elevation;
        p.name = name;
        return p;
    }
};

/// The narrow text a manager operation raised, empty when it raised none.
template <class F>
std::string raisedText(F f) {
    try {
        f();
    } catch (const char* text) { return text; }
    return {};
}
