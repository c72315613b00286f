#include <gtest/gtest.h>

#include <errno.h>

#include "kvbase/WriteFailure.h"
#include "kvbase/compat.h"
#include "kvbase/format.h"
#include "kvbase/strings.h"

TEST(Format, WideStringsAndMsvcSpecifiers) {
    struct Case {
        std::wstring got, want;
    };
    const Case cases[] = {
        {kv::format(L"%s %d", L"Raum", 3), L"Raum 3"},
        {kv::format(L"%S", "narrow"), L"narrow"},
        {kv::format(L"%I64d", int64_t(1) << 40), L"1099511627776"},
        {kv::format(L"%.2f", 12.345), L"12.35"},
        {kv::format(L"%ls|%5.1f", std::wstring(L"x").c_str(), 2.25), L"x|  2.2"},
        {kv::format(L"100%%"), L"100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Strings, Utf8AndUtf16RoundTrip) {
    const std::wstring s = L"Gr\u00f6\u00dfe \u20ac \U0001F600";
    EXPECT_EQ(kv::fromUtf8(kv::toUtf8(s)), s);
    EXPECT_EQ(kv::fromUtf16(kv::toUtf16(s)), s);
    EXPECT_EQ(kv::toUtf16(L"\U0001F600").size(), 2u);
    EXPECT_EQ(kv::fromUtf8("\xff"
                           "a"),
              L"\xFFFD"
              L"a");
}

// Bytes that are no UTF-8 become U+FFFD, so that reading and writing a text
// again gives what was read (and no NUL hides in an overlong form).
TEST(Strings, MalformedUtf8BecomesReplacementCharacters) {
    const struct {
        const char* bytes;
        std::wstring text;
    } cases[] = {
        {"a\xC0\x80"
         "b",
         L"a\xFFFD\xFFFD"
         L"b"},                                            // overlong NUL
        {"\xE0\x80\xAF", L"\xFFFD\xFFFD\xFFFD"},           // overlong '/'
        {"\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},           // a surrogate
        {"\xF4\x98\x98\x98", L"\xFFFD\xFFFD\xFFFD\xFFFD"}, // beyond U+10FFFF
        {"\xF4\x8F\xBF\xBF", L"\U0010FFFF"},               // the last character
        {"\xE2\x82", L"\xFFFD"},                           // cut off
    };
    for (const auto& c : cases) {
        const std::wstring got = kv::fromUtf8(c.bytes);
        EXPECT_EQ(got, c.text) << c.bytes;
        EXPECT_EQ(kv::fromUtf8(kv::toUtf8(got)), got) << c.bytes;
    }
}

TEST(Strings, TrimmedDropsWhiteSpaceAtBothEnds) {
    EXPECT_EQ(kv::trimmed(L" \t a b \r\n"), L"a b");
    EXPECT_EQ(kv::trimmed(L"   "), L"");
    EXPECT_EQ(kv::trimmed(L""), L"");
    EXPECT_EQ(kv::trimmed(L"x"), L"x");
}

TEST(Compat, SecureCopiesTruncateSafely) {
    wchar_t buf[4];
    EXPECT_EQ(wcscpy_s(buf, L"abc"), 0);
    EXPECT_STREQ(buf, L"abc");
    EXPECT_NE(wcscpy_s(buf, L"abcd"), 0);
    EXPECT_STREQ(buf, L"");
    EXPECT_EQ(_wcsicmp(L"ZevaBaseDb", L"zevabasedb"), 0);
}

#include "kvbase/transcript.h"

TEST(Transcript, KvutPrintfUsesWindowsSemantics) {
    kv::Transcript::instance().clear();
    kvutPrintf(L"\n%s (build %s) %d %S", L"Version", L"101", 7, "narrow");
    EXPECT_EQ(kv::Transcript::instance().text(), L"\nVersion (build 101) 7 narrow");
}

// A failed write names the file and the reason in the user's language; the reason follows the
// system error, without one the host status; each report counts once.
TEST(WriteFailure, TheMessageNamesTheFileAndTheReasonAndEachReportCounts) {
    const struct {
        int error;
        Korv::ErrorStatus status;
        const wchar_t* reason;
    } cases[] = {
        {EACCES, Korv::eFileAccess, L"Zugriff verweigert"},
        {EPERM, Korv::eFileAccess, L"Zugriff verweigert"},
        {EFBIG, Korv::eFileAccess, L"Die Datei überschreitet die zulässige Größe"},
        {ENOSPC, Korv::eFileAccess, L"Kein Speicherplatz mehr frei"},
        {ENAMETOOLONG, Korv::eFileAccess, L"Der Name ist zu lang"},
        {ENOENT, Korv::eFileAccess, L"Der Ordner besteht nicht"},
        {0, Korv::eIsDirectory, L"Der Pfad ist ein Ordner"},
        {0, Korv::eFileAccess, L"Schreibfehler"},
        {EBUSY, Korv::eFileAccess, L"Die Datei wird von einem anderen Programm verwendet"},
        {EXDEV, Korv::eFileAccess, L"Systemfehler 18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(kv::failedWriteMessage(L"C:\\out\\house.dxf", c.error, c.status),
                  std::wstring(L"C:\\out\\house.dxf konnte nicht geschrieben werden: ") + c.reason);
    }
    kv::resetFailedWrites();
    kv::Transcript::instance().clear();
    kv::noteWriteError(EACCES);
    kv::reportFailedWrite(L"C:\\ro\\a.dwg");
    kv::countFailedWrite();
    EXPECT_EQ(kv::failedWriteCount(), 2);
    EXPECT_EQ(kv::Transcript::instance().text(),
              L"\nC:\\ro\\a.dwg konnte nicht geschrieben werden: Zugriff verweigert\n");
    EXPECT_EQ(kv::lastWriteError(), 0) << "a report forgets the error it named";
    kv::resetFailedWrites();
    EXPECT_EQ(kv::failedWriteCount(), 0);
}

// A refused command's message stands on its own line and counts apart from the failed writes.
TEST(WriteFailure, ARefusedCommandIsPrintedAndCountedApart) {
    kv::resetFailedWrites();
    kv::resetRefusedCommands();
    kv::Transcript::instance().clear();
    kv::reportCommandRefused(L"Kein Schatten.");
    kv::reportCommandRefused(L"Wieder nicht.");
    EXPECT_EQ(kv::refusedCommandCount(), 2);
    EXPECT_EQ(kv::failedWriteCount(), 0);
    EXPECT_EQ(kv::Transcript::instance().text(), L"\nKein Schatten.\n\nWieder nicht.\n");
    kv::resetRefusedCommands();
    EXPECT_EQ(kv::refusedCommandCount(), 0);
}
