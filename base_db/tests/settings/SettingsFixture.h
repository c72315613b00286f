#pragma once
// A test's own settings world: a registry folder, a folder that stands for the
// framework module's folder (with "de-DE" and the defaults files the test
// writes), and optionally a working drawing of a given measurement and unit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "ZevaBaseDb/QzRegistry.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"

namespace settingstest {

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The module's record reports a file in `folder` (native), so the settings
// code finds its language folders and defaults files there.
inline void placeModuleIn(const std::string& folder) {
    HMODULE m = GetModuleHandleW(L"ZevaBaseDb.mox");
    ASSERT_NE(m, nullptr);
    std::wstring win = kv::WinPath::toWindows(folder + "/ZevaBaseDb.mox");
    ASSERT_TRUE(kvwin::setModuleFileName(m, win.c_str()));
}

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kvwin::registrySetFolder(mRegistry.path);
        ::mkdir(mModuleDir.native("de-DE").c_str(), 0755);
        placeModuleIn(mModuleDir.path);
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        delete mDb;
        mDb = nullptr;
        kvwin::registryFailWrites(0);
        kvwin::registrySetFolder(std::string());
    }

    // A working drawing: measurement 0 imperial / 1 metric; insertion units
    // (1 inch, 4 mm, 6 m ...).
    void useDrawing(int measurement, int insunits) {
        if (!mDb) mDb = new KvDbDatabase(true, true);
        EXPECT_EQ(mDb->setMeasurement(measurement == 0 ? KvDb::kEnglish : KvDb::kMetric), Korv::eOk);
        EXPECT_EQ(mDb->setInsunits(insunits), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(mDb);
    }

    void writeDefaults(const char* file, const std::string& text) { writeBytes(mModuleDir.native(file), text); }

    // The raw REG_SZ text of a value below the product key; "<missing>" when absent.
    static std::wstring stored(const std::wstring& keyPath, const wchar_t* name) {
        HKEY k = nullptr;
        std::wstring full = std::wstring(QzRegistry_::get_key_QZ_OPTRA_PATH()) + keyPath;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return L"<no key>";
        wchar_t buf[1024] = {};
        DWORD size = sizeof buf, type = 0;
        LSTATUS st = RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(k);
        return st == ERROR_SUCCESS ? std::wstring(buf) : std::wstring(L"<missing>");
    }
    static bool keyExists(const std::wstring& pathBelowHkcu) {
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, pathBelowHkcu.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
        RegCloseKey(k);
        return true;
    }

    testkit::TempDir mRegistry{"zeva-settings-reg"};
    testkit::TempDir mModuleDir{"zeva-settings-bin"};
    KvDbDatabase* mDb = nullptr;
};

} // namespace settingstest
