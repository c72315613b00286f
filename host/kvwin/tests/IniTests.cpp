#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DriveCTest.h"
#include "kvbase/WinPath.h"
#include "kvwin/ini.h"

namespace {

class IniTest : public DriveCTest {
protected:
    IniTest() : DriveCTest("ini") {}

    std::wstring read(const wchar_t* file, const wchar_t* section, const wchar_t* key, const wchar_t* def,
                      DWORD size = 64, DWORD* count = nullptr) {
        std::wstring buf(size, L'#');
        DWORD n = GetPrivateProfileStringW(section, key, def, &buf[0], size, file);
        if (count) *count = n;
        return std::wstring(buf.c_str());
    }
};

TEST_F(IniTest, WindowsLookupSemantics) {
    // \x84 and \x80 are 1252 bytes: the file is ANSI
    writeFile(mDir + "/Defaults.ini",
              "; comment\r\n[GENERAL]\r\nLayer = AIA(256)\r\nLAYER=second wins never\r\nQuoted=\"  padded  \"\r\n"
              "Single='x'\r\nText=\x84quoted\x93 \x80\r\nEmpty=\r\n[general]\r\nOther=in duplicate section\r\n");
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* def;
        std::wstring want;
    };
    const Case cases[] = {
        {L"general", L"layer", L"x", L"AIA(256)"},    // case-insensitive, first duplicate wins
        {L"GENERAL", L"Quoted", L"x", L"  padded  "}, // quotes removed, inner blanks kept
        {L"GENERAL", L"Single", L"x", L"x"},
        {L"GENERAL", L"Text", L"x", L"\x201Equoted\x201C \x20AC"},
        {L"GENERAL", L"Empty", L"x", L""},
        {L"GENERAL", L"Missing", L"def", L"def"},
        {L"GENERAL", L"Missing", L"def  ", L"def"}, // trailing blanks of the default dropped
        {L"GENERAL", L"Missing", nullptr, L""},
        {L"NOPE", L"Layer", L"fallback", L"fallback"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(L"C:\\Defaults.ini", c.section, c.key, c.def), c.want) << c.key;
    EXPECT_EQ(read(L"C:\\missing.ini", L"GENERAL", L"Layer", L"dflt"), L"dflt");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(IniTest, BufferSizeIsHonoured) {
    std::string longValue(100, 'v');
    writeFile(mDir + "/b.ini", "[S]\nK=" + longValue + "\nShort=abc\n");
    DWORD n = 0;
    EXPECT_EQ(read(L"C:\\b.ini", L"S", L"K", L"", 64, &n), std::wstring(63, L'v'));
    EXPECT_EQ(n, 63u);
    EXPECT_EQ(read(L"C:\\b.ini", L"S", L"Short", L"", 64, &n), L"abc");
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(read(L"C:\\b.ini", L"S", L"Missing", L"defaultlong", 5, &n), L"defa");
    EXPECT_EQ(n, 4u);
    // key list of a section, double-null terminated
    wchar_t list[32];
    n = GetPrivateProfileStringW(L"S", nullptr, L"", list, 32, L"C:\\b.ini");
    EXPECT_EQ(std::wstring(list, n), std::wstring(L"K\0Short\0", 8));
    EXPECT_EQ(list[n], L'\0');
}

TEST_F(IniTest, Utf16FileAndIntegers) {
    std::u16string text = u"\xFEFF[Zahlen]\r\nBreite=250 mm\r\nNeg=-5\r\nName=Stra\u00DFe\r\n";
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    writeFile(mDir + "/u.ini", bytes);
    EXPECT_EQ(GetPrivateProfileIntW(L"zahlen", L"breite", 7, L"C:\\u.ini"), 250u);
    EXPECT_EQ(GetPrivateProfileIntW(L"zahlen", L"Neg", 7, L"C:\\u.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileIntW(L"zahlen", L"none", 7, L"C:\\u.ini"), 7u);
    EXPECT_EQ(read(L"C:\\u.ini", L"Zahlen", L"Name", L""), L"Stra\xDF"
                                                           L"e");
    // writing keeps UTF-16
    ASSERT_TRUE(WritePrivateProfileStringW(L"Zahlen", L"Neu", L"\x20AC", L"C:\\u.ini"));
    std::string after = readFile(mDir + "/u.ini");
    EXPECT_EQ(after.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(read(L"C:\\u.ini", L"Zahlen", L"Neu", L""), L"\x20AC");
}

TEST_F(IniTest, WritingReplacesAddsAndDeletes) {
    writeFile(mDir + "/w.ini", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    const wchar_t* f = L"C:\\w.ini";
    ASSERT_TRUE(WritePrivateProfileStringW(L"a", L"X", L"10", f));
    ASSERT_TRUE(WritePrivateProfileStringW(L"A", L"z", L"3", f));
    ASSERT_TRUE(WritePrivateProfileStringW(L"C", L"n", L"\x20AC", f));
    ASSERT_TRUE(WritePrivateProfileStringW(L"B", L"y", nullptr, f));
    EXPECT_EQ(readFile(mDir + "/w.ini"), "[A]\r\nX=10\r\nz=3\r\n\r\n[B]\r\n[C]\r\nn=\x80\r\n");
    ASSERT_TRUE(WritePrivateProfileStringW(L"A", nullptr, nullptr, f));
    EXPECT_EQ(read(f, L"A", L"z", L"gone"), L"gone");
    EXPECT_FALSE(WritePrivateProfileStringW(L"A", L"k", L"v", L"C:\\no\\such\\folder\\x.ini"));
}

TEST_F(IniTest, MalformedLineGivesAMessageAndAStatus) {
    writeFile(mDir + "/m.ini", "[Good]\nk=v\n[Broken\nq=1\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(L"C:\\m.ini", L"Good", L"k", L""), L"v");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 3: section header without ']'"), std::string::npos) << err;
    // the line under the broken header still belongs to [Good]
    EXPECT_EQ(read(L"C:\\m.ini", L"Good", L"q", L""), L"1");
}

} // namespace
