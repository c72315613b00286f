#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "DriveCTest.h"
#include "kvwin/RegistryBatch.h"
#include "kvwin/registry.h"

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvwin::registrySetFolder(mDir);
        kvwin::registrySetMachineReadOnly(false);
    }
    void TearDown() override {
        kvwin::registrySetMachineReadOnly(false);
        kvwin::registryFailWrites(0);
        kvwin::registrySetFolder(std::string());
    }

    HKEY create(HKEY root, const wchar_t* path, REGSAM sam = KEY_ALL_ACCESS) {
        HKEY k = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, sam, nullptr, &k, nullptr), ERROR_SUCCESS) << path;
        return k;
    }
    static LSTATUS setText(HKEY k, const wchar_t* name, const std::wstring& v) {
        return RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                              static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
    }
    static std::wstring getText(HKEY k, const wchar_t* name, LSTATUS* st = nullptr) {
        wchar_t buf[256] = {};
        DWORD size = sizeof buf, type = 0;
        LSTATUS s = RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
        if (st) *st = s;
        return s == ERROR_SUCCESS ? std::wstring(buf) : std::wstring(L"<missing>");
    }

    testkit::TempDir mTmp{"kvwin-reg"};
    const std::string& mDir = mTmp.path;
};

TEST_F(RegistryTest, ValuesOfEveryTypeSurviveAReload) {
    HKEY k = create(HKEY_CURRENT_USER, L"SOFTWARE\\Veltrane\\Test");
    DWORD d = 0xDEADBEEF;
    uint64_t q = 0x0102030405060708ull;
    const BYTE bin[] = {0, 1, 0xFF};
    const wchar_t multi[] = L"a\0bc\0";
    ASSERT_EQ(setText(k, L"Layer standard", L"AIA(256) \"quoted\" \\ back"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, L"Bool", 0, REG_DWORD, reinterpret_cast<BYTE*>(&d), 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, L"Q", 0, REG_QWORD, reinterpret_cast<BYTE*>(&q), 8), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, L"Bin", 0, REG_BINARY, bin, 3), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, L"Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, nullptr, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(L"%X%"), 4 * sizeof(wchar_t)),
              ERROR_SUCCESS);
    RegCloseKey(k);

    kvwin::registrySetFolder(mDir); // drop memory, read the file again
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\VELTRANE\\test", 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(getText(k, L"layer STANDARD"), L"AIA(256) \"quoted\" \\ back");
    DWORD type = 0, size = 0;
    // size without buffer: REG_SZ counts sizeof(wchar_t) per character with the terminator
    ASSERT_EQ(RegQueryValueExW(k, L"Layer standard", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, (std::wstring(L"AIA(256) \"quoted\" \\ back").size() + 1) * sizeof(wchar_t));
    DWORD gotD = 0;
    size = 4;
    ASSERT_EQ(RegQueryValueExW(k, L"bool", nullptr, &type, reinterpret_cast<BYTE*>(&gotD), &size), ERROR_SUCCESS);
    EXPECT_EQ(gotD, d);
    uint64_t gotQ = 0;
    size = 8;
    ASSERT_EQ(RegQueryValueExW(k, L"Q", nullptr, &type, reinterpret_cast<BYTE*>(&gotQ), &size), ERROR_SUCCESS);
    EXPECT_EQ(gotQ, q);
    BYTE gotB[8] = {};
    size = sizeof gotB;
    ASSERT_EQ(RegQueryValueExW(k, L"Bin", nullptr, &type, gotB, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(gotB[2], 0xFF);
    wchar_t gotM[16] = {};
    size = sizeof gotM;
    ASSERT_EQ(RegQueryValueExW(k, L"Multi", nullptr, &type, reinterpret_cast<BYTE*>(gotM), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(std::wstring(gotM, size / sizeof(wchar_t)), std::wstring(L"a\0bc\0\0", 6));
    EXPECT_EQ(getText(k, L""), L"%X%");
    RegCloseKey(k);
    // Stored text is UTF-8 in a readable hive file.
    std::string hive = readFile(mDir + "/HKCU.reg");
    EXPECT_NE(hive.find("[HKEY_CURRENT_USER\\SOFTWARE\\Veltrane\\Test]"), std::string::npos);
    EXPECT_NE(hive.find("\"Bool\"=dword:deadbeef"), std::string::npos);
}

TEST_F(RegistryTest, QueryBufferProtocol) {
    HKEY k = create(HKEY_CURRENT_USER, L"Buf");
    ASSERT_EQ(setText(k, L"v", L"abcdef"), ERROR_SUCCESS);
    wchar_t small[3];
    DWORD size = sizeof small, type;
    EXPECT_EQ(RegQueryValueExW(k, L"v", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 7 * sizeof(wchar_t));
    EXPECT_EQ(RegQueryValueExW(k, L"none", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExW(k, L"v", nullptr, &type, reinterpret_cast<BYTE*>(small), nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(k);
}

TEST_F(RegistryTest, AccessRightsAreEnforced) {
    RegCloseKey(create(HKEY_CURRENT_USER, L"A\\B"));
    HKEY ro = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"A", 0, KEY_READ, &ro), ERROR_SUCCESS);
    struct Case {
        const char* what;
        LSTATUS got;
    };
    HKEY sub = nullptr;
    const Case cases[] = {
        {"set value", setText(ro, L"x", L"y")},
        {"delete value", RegDeleteValueW(ro, L"x")},
        {"create sub-key", RegCreateKeyExW(ro, L"New", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, ERROR_ACCESS_DENIED) << c.what;
    // opening an existing key through a read-only parent is fine
    EXPECT_EQ(RegCreateKeyExW(ro, L"B", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_SUCCESS);
    RegCloseKey(sub);
    HKEY wo = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"A", 0, KEY_SET_VALUE, &wo), ERROR_SUCCESS);
    EXPECT_EQ(setText(wo, L"x", L"y"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(wo, L"x", nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    DWORD n = 0;
    EXPECT_EQ(RegEnumKeyExW(wo, 0, nullptr, &n, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    RegCloseKey(wo);
    RegCloseKey(ro);
    EXPECT_EQ(RegCloseKey(ro), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, DeletingAKeyWithSubKeysFails) {
    RegCloseKey(create(HKEY_CURRENT_USER, L"Tree\\Branch\\Leaf"));
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Tree\\Branch"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Tree\\Branch\\Leaf\\"), ERROR_SUCCESS); // trailing backslash
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Tree\\Branch\\Leaf"), ERROR_FILE_NOT_FOUND);
    HKEY open = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Tree\\Branch", 0, KEY_READ, &open), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"TREE\\BRANCH"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(open, L"x", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    RegCloseKey(open);
}

TEST_F(RegistryTest, EnumerationAndInfo) {
    HKEY k = create(HKEY_CURRENT_USER, L"Enum");
    for (const wchar_t* s : {L"beta", L"Alpha", L"gamma"}) RegCloseKey(create(k, s));
    for (const wchar_t* v : {L"z", L"a", L"m"}) setText(k, v, L"1");
    std::vector<std::wstring> keys, values;
    for (DWORD i = 0;; ++i) {
        wchar_t name[16];
        DWORD n = 16;
        LSTATUS st = RegEnumKeyExW(k, i, name, &n, nullptr, nullptr, nullptr, nullptr);
        if (st == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(st, ERROR_SUCCESS);
        EXPECT_EQ(n, std::wcslen(name));
        keys.push_back(name);
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[16];
        DWORD n = 16;
        if (RegEnumValueW(k, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        values.push_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma"})); // sorted, spelling kept
    EXPECT_EQ(values, (std::vector<std::wstring>{L"z", L"a", L"m"}));          // in the order made
    wchar_t tiny[3];
    DWORD n = 3;
    EXPECT_EQ(RegEnumKeyExW(k, 0, tiny, &n, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    DWORD subKeys = 0, maxSub = 0, nValues = 0, maxValue = 0;
    ASSERT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &nValues, nullptr, &maxValue,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    EXPECT_EQ(maxSub, 5u);
    EXPECT_EQ(nValues, 3u);
    EXPECT_EQ(maxValue, 2 * sizeof(wchar_t));
    RegCloseKey(k);
}

TEST_F(RegistryTest, ClassesRootIsMachineSoftwareClasses) {
    HKEY k = create(HKEY_CLASSES_ROOT, L"Trelvo.Proxy");
    setText(k, L"", L"proxy");
    RegCloseKey(k);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\trelvo.proxy", 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(getText(k, nullptr), L"proxy");
    RegCloseKey(k);
}

TEST_F(RegistryTest, ReadOnlyMachineHiveRefusesChanges) {
    RegCloseKey(create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Existing"));
    kvwin::registrySetMachineReadOnly(true);
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\New", 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(k, nullptr);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Existing", 0, KEY_SET_VALUE, &k), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Existing"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Existing", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    // the user's hive stays writable
    RegCloseKey(create(HKEY_CURRENT_USER, L"StillWritable"));
}

TEST_F(RegistryTest, ValuesWrittenByAnotherProcessAreSeen) {
    HKEY k = create(HKEY_CURRENT_USER, L"Shared");
    ASSERT_EQ(setText(k, L"who", L"parent"), ERROR_SUCCESS);
    EXPECT_EQ(getText(k, L"who"), L"parent");
    pid_t pid = ::fork();
    if (pid == 0) {
        HKEY c = nullptr;
        int ok = RegOpenKeyExW(HKEY_CURRENT_USER, L"Shared", 0, KEY_ALL_ACCESS, &c) == ERROR_SUCCESS &&
                 setText(c, L"who", L"child") == ERROR_SUCCESS &&
                 RegCreateKeyExW(HKEY_CURRENT_USER, L"Shared\\FromChild", 0, nullptr, 0, KEY_READ, nullptr, &c,
                                 nullptr) == ERROR_SUCCESS;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(getText(k, L"who"), L"child");
    HKEY sub = nullptr;
    EXPECT_EQ(RegOpenKeyExW(k, L"FromChild", 0, KEY_READ, &sub), ERROR_SUCCESS);
    RegCloseKey(sub);
    // a change made now merges with the other process's changes
    ASSERT_EQ(setText(k, L"after", L"1"), ERROR_SUCCESS);
    kvwin::registrySetFolder(mDir);
    EXPECT_EQ(getText(k, L"who"), L"child");
    EXPECT_EQ(getText(k, L"after"), L"1");
    RegCloseKey(k);
}

TEST_F(RegistryTest, AFailedWriteLosesNothing) {
    HKEY k = create(HKEY_CURRENT_USER, L"Atomic");
    ASSERT_EQ(setText(k, L"kept", L"old"), ERROR_SUCCESS);
    std::string before = readFile(mDir + "/HKCU.reg");
    kvwin::registryFailWrites(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(setText(k, L"kept", L"new"), ERROR_CANTWRITE);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("konnte nicht geschrieben werden: Ein- oder Ausgabefehler; the registry change was dropped"),
              std::string::npos);
    EXPECT_EQ(readFile(mDir + "/HKCU.reg"), before);
    EXPECT_EQ(getText(k, L"kept"), L"old"); // memory holds what the disk holds
    EXPECT_FALSE(kvwin::registryLastProblem().empty());
    EXPECT_EQ(setText(k, L"kept", L"new"), ERROR_SUCCESS);
    EXPECT_EQ(getText(k, L"kept"), L"new");
    RegCloseKey(k);
}

TEST_F(RegistryTest, MalformedHiveIsKeptAsideWithAMessage) {
    const std::string bad = "KORVEX REGISTRY HIVE 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:zz\n";
    writeFile(mDir + "/HKCU.reg", bad);
    kvwin::registrySetFolder(mDir);
    testing::internal::CaptureStderr();
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"A", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("malformed (line 3"), std::string::npos) << err;
    EXPECT_NE(kvwin::registryLastProblem().find(L"HKCU.reg.bad"), std::wstring::npos);
    EXPECT_EQ(readFile(mDir + "/HKCU.reg.bad"), bad);
    // the empty hive works; writing it does not touch the kept file
    RegCloseKey(create(HKEY_CURRENT_USER, L"Fresh"));
    EXPECT_EQ(readFile(mDir + "/HKCU.reg.bad"), bad);
}

// A NUL byte inside a key or value name or a text makes what no call can
// reach and what would not be written back as read: the hive is damaged.
TEST_F(RegistryTest, NulInsideANameOrTextIsMalformed) {
    using namespace std::string_literals;
    const std::string lines[] = {
        "\"W\0ide\"=\"x\"\n"s,             // in a value name
        "\"x\"=\"a\0b\"\n"s,               // in a text
        "\"x\"=multi:\"a\",\"\0\"\n"s,     // in a list item
        "[HKEY_CURRENT_USER\\A\\B\0C]\n"s, // in a key name
    };
    for (const std::string& line : lines) {
        const std::string bad = "KORVEX REGISTRY HIVE 1\n[HKEY_CURRENT_USER\\A]\n" + line;
        writeFile(mDir + "/HKCU.reg", bad);
        kvwin::registrySetFolder(mDir);
        testing::internal::CaptureStderr();
        HKEY k = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"A", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("malformed (line 3: a NUL character in the line"), std::string::npos) << err;
        EXPECT_EQ(readFile(mDir + "/HKCU.reg.bad"), bad);
    }
}

// A list of texts ends at its first empty text, in a hive file as in the value's bytes: what
// the file read gives is what a change writes back and the next session reads.
TEST_F(RegistryTest, AListOfTextsEndsAtItsFirstEmptyTextAndIsWrittenBackSo) {
    writeFile(mDir + "/HKCU.reg", "KORVEX REGISTRY HIVE 1\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Zeva]\n"
                                  "\"List\"=multi:\"one\",\"\",\"two\"\n\"Empty\"=multi:\"\"\n");
    const auto texts = [](HKEY k, const wchar_t* name) {
        wchar_t got[32] = {};
        DWORD size = sizeof got, type = 0;
        EXPECT_EQ(RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(got), &size), ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
        return std::wstring(got, size / sizeof(wchar_t));
    };
    HKEY k = create(HKEY_CURRENT_USER, L"SOFTWARE\\Zeva");
    EXPECT_EQ(texts(k, L"List"), std::wstring(L"one\0\0", 5));
    EXPECT_EQ(texts(k, L"Empty"), std::wstring(L"\0", 1));
    ASSERT_EQ(setText(k, L"Changed", L"x"), ERROR_SUCCESS); // writes the hive back
    RegCloseKey(k);
    EXPECT_NE(readFile(mDir + "/HKCU.reg").find("\"List\"=multi:\"one\"\n"), std::string::npos);
    kvwin::registrySetFolder(mDir); // read the written file again
    k = create(HKEY_CURRENT_USER, L"SOFTWARE\\Zeva");
    EXPECT_EQ(texts(k, L"List"), std::wstring(L"one\0\0", 5));
    EXPECT_EQ(texts(k, L"Empty"), std::wstring(L"\0", 1));
    RegCloseKey(k);
}

TEST_F(RegistryTest, SeededHiveInWindowsExportForm) {
    writeFile(mDir + "/HKLM.reg", "Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Veltrane Plinthor\\82]\r\n"
                                  "\"ToolContentRoot\"=\"C:\\\\Content\\\\\"\r\n"
                                  "\"WheelScrollLines\"=dword:00000003\r\n"
                                  "\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n");
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Veltrane Plinthor\\82", 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(getText(k, L"ToolContentRoot"), L"C:\\Content\\");
    EXPECT_EQ(getText(k, L"Path"), L"%A%"); // UTF-16 bytes of an export
    RegCloseKey(k);
}

// A value set again to the type and data it has leaves the hive file as it is; a new value,
// a new type or new data writes it.
TEST_F(RegistryTest, AnUnchangedValueWritesNothing) {
    HKEY k = create(HKEY_CURRENT_USER, L"Same");
    ASSERT_EQ(setText(k, L"v", L"one"), ERROR_SUCCESS);
    const long long before = kvwin::registryHiveWrites();
    EXPECT_EQ(setText(k, L"V", L"one"), ERROR_SUCCESS); // names are case-insensitive
    RegCloseKey(create(HKEY_CURRENT_USER, L"Same"));    // the key is there already
    EXPECT_EQ(kvwin::registryHiveWrites(), before);
    EXPECT_EQ(setText(k, L"v", L"two"), ERROR_SUCCESS);
    EXPECT_EQ(kvwin::registryHiveWrites(), before + 1);
    const DWORD number = 2;
    EXPECT_EQ(RegSetValueExW(k, L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    EXPECT_EQ(kvwin::registryHiveWrites(), before + 2);
    RegCloseKey(k);
    kvwin::registrySetFolder(mDir);
    HKEY again = create(HKEY_CURRENT_USER, L"Same");
    DWORD got = 0, type = 0, size = sizeof got;
    ASSERT_EQ(RegQueryValueExW(again, L"v", nullptr, &type, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(got, 2u);
    RegCloseKey(again);
}

// Inside a batch every change is seen at once in this process, the file keeps what it had, and
// each changed hive is written once when the outermost batch ends; another process then reads
// every value, and what another process wrote during the batch stays beside the batch's changes.
TEST_F(RegistryTest, ABatchWritesEachChangedHiveOnceAtItsEnd) {
    HKEY k = create(HKEY_CURRENT_USER, L"Batch");
    ASSERT_EQ(setText(k, L"gone", L"x"), ERROR_SUCCESS);
    ASSERT_EQ(setText(k, L"kept", L"old"), ERROR_SUCCESS);
    const std::string before = readFile(mDir + "/HKCU.reg");
    const long long writes = kvwin::registryHiveWrites();
    {
        kvwin::RegistryBatch outer;
        {
            kvwin::RegistryBatch inner;
            for (int i = 0; i < 50; ++i)
                ASSERT_EQ(setText(k, (L"v" + std::to_wstring(i)).c_str(), std::to_wstring(i * i)), ERROR_SUCCESS);
        }
        HKEY sub = create(k, L"Sub");
        ASSERT_EQ(setText(sub, L"deep", L"yes"), ERROR_SUCCESS);
        RegCloseKey(sub);
        ASSERT_EQ(RegDeleteValueW(k, L"gone"), ERROR_SUCCESS);
        ASSERT_EQ(setText(k, L"kept", L"new"), ERROR_SUCCESS);
        EXPECT_EQ(getText(k, L"v49"), L"2401");
        EXPECT_EQ(getText(k, L"gone"), L"<missing>");
        EXPECT_EQ(readFile(mDir + "/HKCU.reg"), before) << "the file waits for the end of the batch";
        EXPECT_EQ(kvwin::registryHiveWrites(), writes);
        // Another process rewrites the hive meanwhile.
        writeFile(mDir + "/HKCU.reg", before + "[HKEY_CURRENT_USER\\Batch]\n\"other\"=\"child\"\n");
        EXPECT_EQ(getText(k, L"other"), L"child");
        EXPECT_EQ(getText(k, L"v7"), L"49") << "a re-read keeps the batch's changes";
    }
    EXPECT_EQ(kvwin::registryHiveWrites(), writes + 1);
    RegCloseKey(k);

    // A second process reads every value back from the file.
    pid_t pid = ::fork();
    if (pid == 0) {
        kvwin::registrySetFolder(mDir);
        HKEY c = nullptr, sub = nullptr;
        bool ok = RegOpenKeyExW(HKEY_CURRENT_USER, L"Batch", 0, KEY_READ, &c) == ERROR_SUCCESS;
        for (int i = 0; ok && i < 50; ++i)
            ok = getText(c, (L"v" + std::to_wstring(i)).c_str()) == std::to_wstring(i * i);
        ok = ok && getText(c, L"kept") == L"new" && getText(c, L"other") == L"child" &&
             getText(c, L"gone") == L"<missing>" && RegOpenKeyExW(c, L"Sub", 0, KEY_READ, &sub) == ERROR_SUCCESS &&
             getText(sub, L"deep") == L"yes";
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process reads every value";
}

// A batch whose hive cannot be written keeps the old file, says so and drops its changes, so
// that memory holds what the disk holds.
TEST_F(RegistryTest, ABatchThatCannotBeWrittenLosesNothingOfTheFile) {
    HKEY k = create(HKEY_CURRENT_USER, L"Atomic");
    ASSERT_EQ(setText(k, L"kept", L"old"), ERROR_SUCCESS);
    const std::string before = readFile(mDir + "/HKCU.reg");
    testing::internal::CaptureStderr();
    {
        kvwin::RegistryBatch batch;
        EXPECT_EQ(setText(k, L"kept", L"new"), ERROR_SUCCESS);
        EXPECT_EQ(setText(k, L"added", L"1"), ERROR_SUCCESS);
        kvwin::registryFailWrites(1);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("konnte nicht geschrieben werden: Ein- oder Ausgabefehler; the registry change was dropped"),
              std::string::npos)
        << err;
    EXPECT_EQ(readFile(mDir + "/HKCU.reg"), before);
    EXPECT_EQ(getText(k, L"kept"), L"old");
    EXPECT_EQ(getText(k, L"added"), L"<missing>");
    RegCloseKey(k);
}

} // namespace
