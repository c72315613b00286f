#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "kvbase/Clock.h"
#include "kvbase/KvArray.h"
#include "kvbase/WinPath.h"
#include "kvbase/codepage.h"
#include "testkit/TempDir.h"

TEST(CodePage, Cp1252HighBytes) {
    struct Case {
        unsigned char byte;
        wchar_t ch;
    };
    const Case cases[] = {
        {0x80, L'\x20AC'}, {0x84, L'\x201E'}, {0x93, L'\x201C'}, {0x9F, L'\x0178'},
        {0x81, L'\x0081'}, {0xE4, L'\xE4'},   {0xDF, L'\xDF'},   {0x41, L'A'},
    };
    for (const auto& c : cases) {
        std::string b(1, static_cast<char>(c.byte));
        EXPECT_EQ(kv::decodeCodePage(1252, b), std::wstring(1, c.ch)) << int(c.byte);
        EXPECT_EQ(kv::encodeCodePage(1252, std::wstring(1, c.ch)), b) << int(c.byte);
    }
}

TEST(CodePage, ReplacementAndOtherPages) {
    bool used = false;
    EXPECT_EQ(kv::encodeCodePage(1252, L"a\x0100z", '?', &used), "a?z");
    EXPECT_TRUE(used);
    EXPECT_EQ(kv::encodeCodePage(28591, L"\x20AC\xE4"), "?\xE4");
    EXPECT_EQ(kv::decodeCodePage(28591, "\x80"), L"\x0080");
    // 850 is the OEM page: umlauts and box drawing
    EXPECT_EQ(kv::decodeCodePage(850, "\x84\x94\x81\xE1\xC4"), L"\xE4\xF6\xFC\xDF\x2500");
    EXPECT_EQ(kv::encodeCodePage(850, L"\xC4\xD6\xDC"), "\x8E\x99\x9A");
    EXPECT_EQ(kv::encodeCodePage(65001, L"\x20AC"), "\xE2\x82\xAC");
    EXPECT_EQ(kv::decodeCodePage(65001, "\xE2\x82\xAC"), L"\x20AC");
}

class WinPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("KORVEX_DRIVE_C", mRoot.c_str(), 1);
        ::mkdir((mRoot + "/Projects").c_str(), 0755);
        ::mkdir((mRoot + "/Projects/Gaeb").c_str(), 0755);
        std::ofstream(mRoot + "/Projects/Gaeb/Out.X84") << "x";
    }
    void TearDown() override { ::unsetenv("KORVEX_DRIVE_C"); }
    testkit::TempDir mTmp{"kvbase-test"};
    const std::string& mRoot = mTmp.path;
};

TEST_F(WinPathTest, MapsWindowsFormToNative) {
    struct Case {
        const wchar_t* win;
        std::string native;
    };
    const Case cases[] = {
        {L"C:\\Projects\\Gaeb\\Out.X84", mRoot + "/Projects/Gaeb/Out.X84"},
        {L"c:/projects/GAEB/out.x84", mRoot + "/Projects/Gaeb/Out.X84"},    // case-insensitive lookup
        {L"\\Projects\\Gaeb\\", mRoot + "/Projects/Gaeb/"},                 // rooted without drive: C:
        {L"C:\\projects\\new\\File.txt", mRoot + "/Projects/new/File.txt"}, // missing parts stay as given
        {L"C:\\Projects\\..\\Projects\\.\\Gaeb", mRoot + "/Projects/Gaeb"},
        {L"Z:\\etc\\hostname", "/etc/hostname"},
        {L"C:\\", mRoot + "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::WinPath::toNative(c.win), c.native);
}

// A name that is not there as given is matched without regard to case: plain names and
// names with other characters, the first by byte order of several, none of another length.
TEST_F(WinPathTest, NamesAreLookedUpWithoutRegardToCase) {
    for (const char* name : {"Case.txt", "CASE.txt",
                             "Gr\xC3\xB6\xC3\x9F"
                             "e.txt"})
        std::ofstream(mRoot + "/Projects/" + name) << "x";
    struct Case {
        const wchar_t* win;
        std::string native;
    };
    const Case cases[] = {
        {L"C:\\Projects\\Case.txt", mRoot + "/Projects/Case.txt"},
        {L"C:\\Projects\\case.TXT", mRoot + "/Projects/CASE.txt"},
        {L"C:\\Projects\\gR\xF6\xDF"
         L"E.TXT",
         mRoot + "/Projects/Gr\xC3\xB6\xC3\x9F"
                 "e.txt"},
        {L"C:\\Projects\\case.tx", mRoot + "/Projects/case.tx"},
        {L"C:\\Projects\\cases.txt", mRoot + "/Projects/cases.txt"},
        // A folder looked up without regard to case, then a name there as given.
        {L"c:\\PROJECTS\\Case.txt", mRoot + "/Projects/Case.txt"},
        // Only the file, only a folder in the middle, or only the name of a file not yet made
        // differs from what is there.
        {L"C:\\Projects\\Gaeb\\out.x84", mRoot + "/Projects/Gaeb/Out.X84"},
        {L"C:\\Projects\\gaeb\\Out.X84", mRoot + "/Projects/Gaeb/Out.X84"},
        {L"C:\\PROJECTS\\gaeb\\New.x84", mRoot + "/Projects/Gaeb/New.x84"},
        {L"C:\\Projects\\Gaeb\\New.x84", mRoot + "/Projects/Gaeb/New.x84"},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::WinPath::toNative(c.win), c.native) << kv::toUtf8(c.win);
}

TEST_F(WinPathTest, MapsNativeBackToWindowsForm) {
    EXPECT_EQ(kv::WinPath::toWindows(mRoot + "/Projects/Gaeb/Out.X84"), L"C:\\Projects\\Gaeb\\Out.X84");
    EXPECT_EQ(kv::WinPath::toWindows(mRoot), L"C:\\");
    EXPECT_EQ(kv::WinPath::toWindows("/usr/lib/"), L"Z:\\usr\\lib\\");
    EXPECT_EQ(kv::WinPath::folderOf(L"C:\\a\\b.txt"), L"C:\\a\\");
    EXPECT_EQ(kv::WinPath::fileNameOf(L"C:\\a\\b.txt"), L"b.txt");
}

TEST(ClockTest, FixedTimeWithMillisecondsAndVirtualAdvance) {
    ::setenv("KORVEX_FIXED_TIME", "2024-05-01T10:00:00.250", 1);
    kv::DateTime t = kv::Clock::now();
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 5);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 10);
    EXPECT_EQ(t.millisecond, 250);
    EXPECT_EQ(t.dayOfWeek, 3); // a Wednesday
    int64_t before = kv::processMillis();
    kv::Clock::advance(1000);
    EXPECT_EQ(kv::processMillis() - before, 1000);
    EXPECT_EQ(kv::Clock::now().second, 1);
    ::unsetenv("KORVEX_FIXED_TIME");
    kv::DateTime bad;
    EXPECT_FALSE(kv::Clock::parse("2024-05-01 10:00", bad));
    EXPECT_GE(kv::Clock::now().year, 2024);
}

TEST(KvArrayTest, EditingAndSearch) {
    KvArray<int> a;
    for (int i : {5, 6, 7}) a.append(i);
    a.insertAt(0, 4).removeAt(2);
    EXPECT_EQ(a.length(), 3);
    EXPECT_EQ(a[1], 5);
    EXPECT_EQ(a.find(7), 2);
    EXPECT_TRUE(a.contains(4));
    EXPECT_FALSE(a.contains(4, 1));
    a.setLogicalLength(5);
    EXPECT_EQ(a.last(), 0);
}

#include "kvbase/crt.h"

TEST(Crt, SecurePrintfAndNumberTexts) {
    wchar_t buf[8];
    EXPECT_EQ(swprintf_s(buf, L"%s%d", L"ab", 12), 4);
    EXPECT_EQ(std::wstring(buf), L"ab12");
    EXPECT_EQ(swprintf_s(buf, 8, L"%S", "narrow!!"), -1); // does not fit: empty
    EXPECT_EQ(buf[0], L'\0');
    EXPECT_EQ(_snwprintf_s(buf, _TRUNCATE, L"%s", L"truncated"), -1);
    EXPECT_EQ(std::wstring(buf), L"truncat");
    EXPECT_EQ(_snwprintf_s(buf, 3, L"%d", 12345), 3);
    EXPECT_EQ(std::wstring(buf), L"123");
    wchar_t n[72];
    EXPECT_EQ(std::wstring(_ui64tow(399, n, 20)), L"jj");
    EXPECT_EQ(std::wstring(_i64tow(-42, n, 10)), L"-42");
    EXPECT_EQ(std::wstring(_itow(-1, n, 16)), L"ffffffff");
    EXPECT_EQ(std::wstring(_ui64tow(0, n, 2)), L"0");
    EXPECT_EQ(_itow_s(123, n, 3, 10), 34); // ERANGE
}
