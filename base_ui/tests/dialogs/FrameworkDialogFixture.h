#pragma once
// Tests of the framework's dialogs: a UI driver, the framework's own resource
// module read from the source tree, settings in a temporary registry and a
// metric working drawing.
#include <memory>
#include <string>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"
#include "testkit/UiFixture.h"

class FrameworkDialogFixture : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        kvwin::registrySetFolder(mRegistry.path);
        ASSERT_TRUE(addResourceFile(zeva::ui::kResourceModule, ZEVA_BASEUI_KVR));
        mDb = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(mDb.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        mDb.reset();
        kvwin::registrySetFolder(std::string());
        UiFixture::TearDown();
    }
    // A setting below the working drawing's unit key.
    static void store(const wchar_t* section, const wchar_t* name, const wchar_t* text) {
        QzRegistry_ registry(section, KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(registry.setString(name, text));
    }
    // The setting's text; "<missing>" when there is none.
    static CString stored(const wchar_t* section, const wchar_t* name) {
        QzRegistry_ registry(section, KvDb::kForRead, CString(), false);
        CString text;
        return registry.getString(name, text) ? text : CString(L"<missing>");
    }

    testkit::TempDir mRegistry{"zeva-dialog-reg"};
    std::unique_ptr<KvDbDatabase> mDb;
};
