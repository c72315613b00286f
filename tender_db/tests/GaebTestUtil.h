#pragma once
// Fixture of the tender module's tests: the module loaded through the dynamic linker
// (with its required modules) and a fresh working drawing, with save-and-reopen, and
// small builders of catalogue trees.
#include <memory>
#include <string>

#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/ZevaDbAppGaebExport.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelResMgr.h"
#include "testkit/HostFixture.h"

namespace gaebtest {

struct GaebTest : testkit::HostFixture {
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaGaebExportDb"));
        ASSERT_NE(ZevaDbAppGaebExport::getApp(), nullptr);
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        // A catalogue a test left open goes without saving.
        (void)JnDbExtMaterialStyleManager::instance().closeExternalMaterialsCatalog(false);
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        HostFixture::TearDown();
    }
    /// A text of the module's resource module.
    static std::wstring resourceText(unsigned id) {
        std::wstring text;
        QelResMgr::loadString(L"ZevaGaebExportDb", id, text);
        return text;
    }
    /// Opens (making it) the outside-materials catalogue of the test: unique ids count in it.
    void openCatalogue(const std::string& name = "Katalog.dwg") {
        ASSERT_EQ(JnDbExtMaterialStyleManager::instance().openExternalMaterialsCatalog(file(name).c_str()), Korv::eOk);
    }
    std::wstring file(const std::string& name) const { return L"Z:" + kv::fromUtf8(tempDir() + "/" + name); }
    void saveAndReopen(const std::string& name = "reopen.dwg") {
        ASSERT_EQ(db->saveAs(file(name).c_str()), Korv::eOk);
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
        ASSERT_EQ(back->readDwgFile(file(name).c_str(), _SH_DENYNO), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(back.get());
        db = std::move(back);
    }
};

/// A tape that reports what is left on it as the data left to read.
struct CountedTape : TapeFiler {
    explicit CountedTape(KvDb::FilerType type = KvDb::kFileFiler) : TapeFiler(type) {}
    uint64_t bytesLeft() const override { return tape.size(); }
};

inline JnDbExtCatalogDataGroup position(const wchar_t* name, const wchar_t* code, int state = 0, double price = 0,
                                        int catalog = 0) {
    JnDbExtCatalogDataGroup p;
    p.setType(JnDbExtCatalogDataGroup::kPosition);
    p.setCatalogType(catalog);
    p.setName(name);
    p.setCode(code);
    p.setState(state);
    p.setPrice(price);
    return p;
}

inline JnDbExtCatalogDataGroup group(const wchar_t* name,
                                     std::initializer_list<JnDbExtCatalogDataGroup> children = {}) {
    JnDbExtCatalogDataGroup g;
    g.setType(JnDbExtCatalogDataGroup::kGroup);
    g.setName(name);
    for (const auto& c : children) g.getChilds().Add(c);
    return g;
}

inline void tick(JnDbExtCatalogDataGroup& entry) {
    entry.getStatus().setModified(JnDbExtCatalogDataStatus::kSelected, true);
}

} // namespace gaebtest
