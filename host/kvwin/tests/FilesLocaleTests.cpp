#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "DriveCTest.h"
#include "kvwin/files.h"
#include "kvwin/locale.h"

namespace {

class FilesTest : public DriveCTest {
protected:
    FilesTest() : DriveCTest("files") {}
};

TEST_F(FilesTest, CreateWriteReadCopyMoveDelete) {
    ASSERT_TRUE(CreateDirectoryW(L"C:\\Out", nullptr));
    EXPECT_FALSE(CreateDirectoryW(L"C:\\out", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE h = CreateFileW(L"C:\\out\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello", 5, &n, nullptr));
    EXPECT_EQ(n, 5u);
    CloseHandle(h);
    EXPECT_EQ(readFile(mDir + "/Out/a.txt"), "hello");
    EXPECT_EQ(GetFileAttributesW(L"C:\\OUT"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    ASSERT_TRUE(CopyFileW(L"C:\\Out\\A.TXT", L"C:\\Out\\b.txt", TRUE));
    EXPECT_FALSE(CopyFileW(L"C:\\Out\\a.txt", L"C:\\Out\\b.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_FALSE(MoveFileExW(L"C:\\Out\\a.txt", L"C:\\Out\\b.txt", 0));
    ASSERT_TRUE(MoveFileExW(L"C:\\Out\\a.txt", L"C:\\Out\\b.txt", MOVEFILE_REPLACE_EXISTING));
    h = CreateFileW(L"C:\\Out\\b.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char buf[16] = {};
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "hello");
    EXPECT_EQ(GetFileSize(h, nullptr), 5u);
    CloseHandle(h);
    EXPECT_EQ(CreateFileW(L"C:\\nowhere\\x.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    ASSERT_TRUE(DeleteFileW(L"C:\\Out\\b.txt"));
    EXPECT_FALSE(DeleteFileW(L"C:\\Out\\b.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, SharingAcrossHandles) {
    HANDLE w = CreateFileW(L"C:\\x.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(w, INVALID_HANDLE_VALUE);
    // deny-write read of a file open for writing fails; deny-none read works
    EXPECT_EQ(CreateFileW(L"C:\\x.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    HANDLE r =
        CreateFileW(L"C:\\x.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(r, INVALID_HANDLE_VALUE);
    // a second writer is refused: the first shares only reading
    EXPECT_EQ(CreateFileW(L"C:\\x.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr),
              INVALID_HANDLE_VALUE);
    CloseHandle(r);
    CloseHandle(w);
    HANDLE again = CreateFileW(L"C:\\x.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

TEST_F(FilesTest, FindFilesWithWildcardsSorted) {
    ::mkdir((mDir + "/out").c_str(), 0755);
    for (const char* n : {"b.X84", "A.x84", "c.txt", "noext"}) writeFile(mDir + "/out/" + n, "x");
    auto find = [](const wchar_t* pattern) {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW d;
        HANDLE h = FindFirstFileW(pattern, &d);
        if (h == INVALID_HANDLE_VALUE) return names;
        do names.push_back(d.cFileName);
        while (FindNextFileW(h, &d));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        FindClose(h);
        return names;
    };
    using V = std::vector<std::wstring>;
    EXPECT_EQ(find(L"C:\\OUT\\*.x84"), (V{L"A.x84", L"b.X84"}));
    EXPECT_EQ(find(L"C:\\out\\?.txt"), (V{L"c.txt"}));
    EXPECT_EQ(find(L"C:\\out\\*.*"), (V{L".", L"..", L"A.x84", L"b.X84", L"c.txt", L"noext"}));
    EXPECT_EQ(find(L"C:\\out"), (V{L"out"})); // a folder without wildcard is found
    EXPECT_EQ(find(L"C:\\out\\"), V{});       // with a trailing backslash it is not
    EXPECT_EQ(find(L"C:\\out\\*.dwg"), V{});
}

TEST_F(FilesTest, TempNamesAndWfopen) {
    wchar_t tmp[MAX_PATH];
    DWORD n = GetTempPathW(MAX_PATH, tmp);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(tmp[n - 1], L'\\');
    wchar_t name[MAX_PATH];
    ::mkdir((mDir + "/t").c_str(), 0755);
    UINT u = GetTempFileNameW(L"C:\\t", L"qzx-long", 0, name);
    ASSERT_NE(u, 0u);
    std::wstring s = name;
    EXPECT_EQ(s.rfind(L"C:\\t\\qzx", 0), 0u);
    EXPECT_EQ(s.substr(s.size() - 4), L".TMP");
    EXPECT_NE(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES); // the file was made
    FILE* f = _wfopen(L"C:\\T\\w.txt", L"wt, ccs=UTF-8");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    EXPECT_EQ(readFile(mDir + "/t/w.txt"), "x");
    EXPECT_EQ(_waccess(L"C:\\t\\w.txt", 0), 0);
    struct _stat64 st;
    ASSERT_EQ(_wstat64(L"c:\\T\\W.TXT", &st), 0) << "Windows-form, case-blind";
    EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFREG);
    EXPECT_EQ(st.st_mode & (_S_IREAD | _S_IWRITE), _S_IREAD | _S_IWRITE);
    EXPECT_EQ(st.st_size, 1);
    EXPECT_GT(st.st_mtime, 0);
    ASSERT_EQ(_wstat64(L"C:\\t", &st), 0);
    EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFDIR);
    EXPECT_EQ(_wstat64(L"C:\\t\\w.txt\\", &st), -1) << "a file named as a folder";
    EXPECT_EQ(_wstat64(L"C:\\t\\none.txt", &st), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_wremove(L"C:\\t\\w.txt"), 0);
    EXPECT_EQ(_waccess(L"C:\\t\\w.txt", 0), -1);
}

TEST(Locale, UserLocaleIsReadAtEveryCall) {
    struct Case {
        const char* locale;
        LCTYPE type;
        std::wstring want;
    };
    const Case cases[] = {
        {"de-DE", LOCALE_SDECIMAL, L","},          {"de-DE", LOCALE_STHOUSAND, L"."},
        {"de-DE", LOCALE_SABBREVLANGNAME, L"DEU"}, {"de-DE", LOCALE_SCURRENCY, L"\x20AC"},
        {"de-DE", LOCALE_SGROUPING, L"3;0"},       {"en-US", LOCALE_SDECIMAL, L"."},
        {"en-US", LOCALE_SABBREVLANGNAME, L"ENU"}, {"en-US", LOCALE_IMEASURE, L"1"},
        {nullptr, LOCALE_SDECIMAL, L","}, // default de-DE
    };
    for (const auto& c : cases) {
        if (c.locale) ::setenv("KORVEX_LOCALE", c.locale, 1);
        else ::unsetenv("KORVEX_LOCALE");
        wchar_t buf[16];
        int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, c.type, buf, 16);
        EXPECT_EQ(n, static_cast<int>(c.want.size() + 1));
        EXPECT_EQ(std::wstring(buf), c.want) << (c.locale ? c.locale : "default") << " " << c.type;
        EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, c.type, nullptr, 0), n);
    }
    ::setenv("KORVEX_LOCALE", "en-US", 1);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
    ::unsetenv("KORVEX_LOCALE");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0407);
    wchar_t one[1];
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, one, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(Locale, CodePageConversions) {
    EXPECT_EQ(GetACP(), 1252u);
    wchar_t w[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80\x84", -1, w, 8), 3);
    EXPECT_EQ(std::wstring(w), L"\x20AC\x201E");
    EXPECT_EQ(MultiByteToWideChar(CP_OEMCP, 0, "\x8E", 1, w, 8), 1);
    EXPECT_EQ(w[0], L'\xC4');
    char b[8] = {};
    BOOL used = FALSE;
    EXPECT_EQ(WideCharToMultiByte(1252, 0, L"\x20AC\x0101", 2, b, 8, nullptr, &used), 2);
    EXPECT_EQ(std::string(b, 2), "\x80?");
    EXPECT_TRUE(used);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\xE4", -1, nullptr, 0, nullptr, nullptr), 3);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\xE4", -1, b, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

} // namespace

#include "kvwin/kernel.h"

namespace {

TEST(Locale, NumberAndCurrencyFormats) {
    auto number = [](const char* locale, const wchar_t* value, const NUMBERFMTW* fmt = nullptr) {
        ::setenv("KORVEX_LOCALE", locale, 1);
        int need = GetNumberFormatW(LOCALE_USER_DEFAULT, 0, value, fmt, nullptr, 0);
        std::wstring out(static_cast<size_t>(need > 0 ? need : 1), L'#');
        int n = GetNumberFormatW(LOCALE_USER_DEFAULT, 0, value, fmt, &out[0], need);
        EXPECT_EQ(n, need);
        return std::wstring(out.c_str());
    };
    EXPECT_EQ(number("de-DE", L"1234.5"), L"1.234,50");
    EXPECT_EQ(number("de-DE", L"-1234567.005"), L"-1.234.567,01"); // half away from zero
    EXPECT_EQ(number("de-DE", L".999"), L"1,00");
    EXPECT_EQ(number("de-DE", L"-0.001"), L"0,00");
    EXPECT_EQ(number("en-US", L"1234.5"), L"1,234.50");
    wchar_t sepD[] = L",", sepT[] = L"";
    NUMBERFMTW f{3, 0, 0, sepD, sepT, 0};
    EXPECT_EQ(number("de-DE", L"-0.5", &f), L"(,500)");
    EXPECT_EQ(GetNumberFormatW(LOCALE_USER_DEFAULT, 0, L"12a", nullptr, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    auto currency = [](const char* locale, const wchar_t* value, const CURRENCYFMTW* fmt = nullptr) {
        ::setenv("KORVEX_LOCALE", locale, 1);
        wchar_t buf[64];
        int n = GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, value, fmt, buf, 64);
        return n ? std::wstring(buf) : std::wstring(L"<failed>");
    };
    EXPECT_EQ(currency("de-DE", L"1234.5"), L"1.234,50 \x20AC");
    EXPECT_EQ(currency("de-DE", L"-3"), L"-3,00 \x20AC");
    EXPECT_EQ(currency("en-US", L"-3"), L"($3.00)");
    wchar_t d[] = L",", t[] = L".", none[] = L"";
    CURRENCYFMTW c{2, 1, 3, d, t, 8, 3, none};
    EXPECT_EQ(currency("de-DE", L"1234.5", &c), L"1.234,50"); // empty symbol, no space
    ::unsetenv("KORVEX_LOCALE");
}

TEST(Kernel, TimeUserAndMessages) {
    ::setenv("KORVEX_FIXED_TIME", "2024-05-01T10:00:00.125", 1);
    SYSTEMTIME st;
    GetLocalTime(&st);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wHour, 10);
    EXPECT_EQ(st.wMilliseconds, 125);
    EXPECT_EQ(st.wDayOfWeek, 3);
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wDay, 1);
    EXPECT_EQ(back.wMilliseconds, 125);
    DWORD before = GetTickCount();
    Sleep(500); // a fixed clock advances instead of sleeping
    EXPECT_EQ(GetTickCount() - before, 500u);
    ::unsetenv("KORVEX_FIXED_TIME");

    ::setenv("KORVEX_USER", "planer", 1);
    wchar_t name[4];
    DWORD n = 4;
    EXPECT_FALSE(GetUserNameW(name, &n));
    EXPECT_EQ(n, 7u);
    wchar_t big[16];
    n = 16;
    ASSERT_TRUE(GetUserNameW(big, &n));
    EXPECT_EQ(std::wstring(big), L"planer");
    ::unsetenv("KORVEX_USER");

    OSVERSIONINFOW v{};
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionExW(&v));
    EXPECT_GE(v.dwMajorVersion * 10 + v.dwMinorVersion, 61u);

    wchar_t* text = nullptr;
    ASSERT_GT(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, 0x80070005u, 0,
                             reinterpret_cast<LPWSTR>(&text), 0, nullptr),
              0u);
    EXPECT_EQ(std::wstring(text), L"Access is denied.\r\n");
    LocalFree(text);
    wchar_t buf[64];
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 12345, 0, buf, 64, nullptr), 0u);
}

} // namespace
