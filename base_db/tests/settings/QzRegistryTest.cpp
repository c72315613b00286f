// Settings access: key layout, key creation and removal, language abbreviation,
// host keys and the direct defaults read.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "SettingsFixture.h"
#include "kvbase/strings.h"

using settingstest::SettingsFixture;

namespace {

const std::wstring kProduct = L"SOFTWARE\\Veltrane\\Trelvo Extensions\\R22\\Deu2020\\";

class QzRegistryTest : public SettingsFixture {};

TEST_F(QzRegistryTest, KeyLayoutFollowsLanguageAndMeasurement) {
    EXPECT_EQ(QzRegistry_::get_current_language_abreviation(), L"Deu");
    EXPECT_EQ(std::wstring(QzRegistry_::get_key_QZ_OPTRA_PATH()), kProduct);
    struct Case {
        int measurement;
        const wchar_t* section;
        std::wstring key;
    };
    const Case cases[] = {
        {-1, L"General", kProduct + L"General\\UNIT_MM"}, // no drawing: metric
        {1, L"General", kProduct + L"General\\UNIT_MM"},
        {0, L"General", kProduct + L"General\\UNIT_IN"},
        {0, L"General\\TaskDialogs", kProduct + L"General\\TaskDialogs\\UNIT_IN"},
        {1, L"RoofRepresentation\\WallsProps", kProduct + L"RoofRepresentation\\WallsProps\\UNIT_MM"},
    };
    for (const auto& c : cases) {
        if (c.measurement >= 0) useDrawing(c.measurement, c.measurement ? 4 : 1);
        QzRegistry_ reg(c.section, KvDb::kForWrite, L"", false);
        EXPECT_TRUE(reg.setString(L"probe", L"x")) << kv::toUtf8(c.key);
        EXPECT_TRUE(keyExists(c.key)) << kv::toUtf8(c.key);
    }
}

TEST_F(QzRegistryTest, OpeningForReadCreatesEveryLevel) {
    EXPECT_FALSE(keyExists(kProduct + L"Shadow"));
    {
        QzRegistry_ reg(L"Shadow\\Data", KvDb::kForRead, L"", false);
        CString v;
        EXPECT_FALSE(reg.getString(L"missing", v));
        EXPECT_FALSE(reg.setString(L"x", L"read-only object")); // no right to set values
    }
    EXPECT_TRUE(keyExists(kProduct + L"Shadow\\Data\\UNIT_MM"));
    EXPECT_EQ(stored(L"Shadow\\Data\\UNIT_MM", L"x"), L"<missing>");
}

TEST_F(QzRegistryTest, RemoveSubkeysEmptiesTheWholeTreeButKeepsTheKey) {
    {
        QzRegistry_ reg(L"Areas_Room", KvDb::kForWrite, L"AREAS_ROOM", false);
        reg.setString(L"top", L"1");
    }
    {
        QzRegistry_ deep(L"Areas_Room\\UNIT_MM\\Dialog\\Deeper", KvDb::kForWrite, L"", false);
        deep.setString(L"v", L"1");
        QzRegistry_ side(L"Areas_Room\\UNIT_MM\\Side", KvDb::kForWrite, L"", false);
        side.setLong(L"n", 4L);
    }
    QzRegistry_ reg(L"Areas_Room", KvDb::kForWrite, L"AREAS_ROOM", false);
    EXPECT_TRUE(reg.removeSubkeys());
    const std::wstring key = kProduct + L"Areas_Room\\UNIT_MM";
    EXPECT_TRUE(keyExists(key));
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD subKeys = 9, values = 9;
    RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(k);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, 0u);
}

TEST_F(QzRegistryTest, WithoutAKeyReadsUseDefaultsAndWritesFail) {
    writeDefaults("DefaultsIso.ini", "[GENERAL]\nLayer=AIA(256)\n");
    kvwin::registryFailWrites(1000); // the key path cannot be created
    QzRegistry_ reg(L"Nowhere", KvDb::kForWrite, L"GENERAL", false);
    kvwin::registryFailWrites(0);
    CString v;
    EXPECT_FALSE(reg.getString(L"Layer", v));
    EXPECT_TRUE(reg.getString(L"Layer", v, L"x"));
    EXPECT_EQ(v, L"AIA(256)");
    EXPECT_FALSE(reg.setString(L"Layer", L"y"));
    EXPECT_FALSE(reg.setBool(L"b", true));
    EXPECT_FALSE(reg.removeSubkeys());
}

TEST_F(QzRegistryTest, HostKeys) {
    std::wstring root = QzRegistry_::get_key_QZ_KORVEX_VERSION_PATH();
    ASSERT_NE(root.find(L'\\'), std::wstring::npos);
    EXPECT_EQ(std::wstring(QzRegistry_::get_key_QZ_KORVEX_PATH()), root.substr(0, root.rfind(L'\\')));
    // The host's current profile: a key of its own below the user's product key.
    HKEY profile = QzRegistry_::openCurrentProfileRegistryKey(0x2001F);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(RegSetValueExW(profile, L"Probe", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1"), 2 * sizeof(wchar_t)),
              ERROR_SUCCESS);
    RegCloseKey(profile);
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kvdbHostApplicationServices()->getCurrentProfileRegistryKey(), 0,
                            KEY_READ, &again),
              ERROR_SUCCESS);
    RegCloseKey(again);
}

TEST_F(QzRegistryTest, DirectIniReadFollowsTheCurrentDrawing) {
    writeDefaults("DefaultsIso.ini", "[GENERAL]\nName=metric\nLong=" + std::string(100, 'x') + "\n");
    writeDefaults("Defaults.ini", "[GENERAL]\nName=imperial\n");
    CString result = L"unchanged";
    EXPECT_EQ(QzRegistry_::getStringFromIniFile(L"GENERAL", L"Name", L"", result), 6u);
    EXPECT_EQ(result, L"metric");
    EXPECT_EQ(QzRegistry_::getStringFromIniFile(L"GENERAL", L"Long", L"", result), 63u); // 64-character buffer
    result = L"unchanged";
    EXPECT_EQ(QzRegistry_::getStringFromIniFile(L"GENERAL", L"None", L"", result), 0u);
    EXPECT_EQ(result, L"unchanged");
    EXPECT_EQ(QzRegistry_::getStringFromIniFile(L"GENERAL", L"None", L"dflt", result), 4u);
    EXPECT_EQ(result, L"dflt");
    useDrawing(0, 1);
    EXPECT_EQ(QzRegistry_::getStringFromIniFile(L"GENERAL", L"Name", L"", result), 8u);
    EXPECT_EQ(result, L"imperial");
}

// The abbreviation is computed once per process, so each case runs in a fresh
// process of this test program that only runs the probe below.
TEST(QzRegistryLanguage, AbbreviationFromTheFoldersBesideTheModule) {
    struct Case {
        bool de, en, deAsFile;
        const char* want;
    };
    const Case cases[] = {
        {true, true, false, "Deu"},
        {false, true, false, "Eng"},
        {false, false, false, "Neu"},
        {true, false, true, "Deu"}, // an entry named de-DE, not only a folder
    };
    for (const auto& c : cases) {
        testkit::TempDir tmp("zeva-settings-lang");
        const std::string& dir = tmp.path;
        if (c.de && !c.deAsFile) ::mkdir((dir + "/de-DE").c_str(), 0755);
        if (c.deAsFile) settingstest::writeBytes(dir + "/de-DE", "");
        if (c.en) ::mkdir((dir + "/en-US").c_str(), 0755);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("ZEVA_LANGUAGE_PROBE_DIR", dir.c_str(), 1);
            ::setenv("ZEVA_LANGUAGE_PROBE_WANT", c.want, 1);
            ::execl("/proc/self/exe", "probe", "--gtest_filter=QzRegistryLanguageProbe.*", static_cast<char*>(nullptr));
            ::_exit(3);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.want;
    }
}

TEST(QzRegistryLanguageProbe, InAFreshProcess) {
    const char* dir = std::getenv("ZEVA_LANGUAGE_PROBE_DIR");
    const char* want = std::getenv("ZEVA_LANGUAGE_PROBE_WANT");
    if (!dir || !want) GTEST_SKIP() << "run by QzRegistryLanguage";
    settingstest::placeModuleIn(dir);
    EXPECT_EQ(QzRegistry_::get_current_language_abreviation(), CString(want));
    EXPECT_EQ(std::wstring(QzRegistry_::get_key_QZ_OPTRA_PATH()),
              L"SOFTWARE\\Veltrane\\Trelvo Extensions\\R22\\" + kv::fromUtf8(want) + L"2020\\");
}

} // namespace
