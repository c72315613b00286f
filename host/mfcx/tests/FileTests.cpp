#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "mfcx/CFile.h"
#include "testkit/TempDir.h"

namespace {

std::string readAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class FileTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("KORVEX_DRIVE_C", mDir.c_str(), 1); }
    void TearDown() override {
        ::unsetenv("KORVEX_DRIVE_C");
        mfcx::failNthFileWrite(0);
    }
    testkit::TempDir mTmp{"mfcx-file"};
    const std::string& mDir = mTmp.path;
};

TEST_F(FileTest, ModesAndExceptions) {
    {
        CFile f(L"C:\\a.bin", CFile::modeCreate | CFile::modeWrite);
        f.Write("abcdef", 6);
        EXPECT_EQ(f.GetLength(), 6u);
        f.Close();
    }
    {
        CFile f(L"C:\\A.BIN", CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate);
        f.SeekToEnd();
        f.Write("gh", 2);
        f.SeekToBegin();
        char buf[16];
        EXPECT_EQ(f.Read(buf, 16), 8u);
        EXPECT_EQ(f.GetFileName(), L"A.BIN");
        EXPECT_EQ(f.GetFileTitle(), L"A");
    }
    EXPECT_EQ(readAll(mDir + "/a.bin"), "abcdefgh");
    CFileException e;
    CFile g;
    EXPECT_FALSE(g.Open(L"C:\\missing\\x.bin", CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath); // the folder is missing
    try {
        CFile h(L"C:\\missing.bin", CFile::modeRead);
        FAIL() << "no exception";
    } catch (CFileException* ex) {
        EXPECT_EQ(ex->m_cause, CFileException::fileNotFound);
        wchar_t msg[128];
        EXPECT_TRUE(ex->GetErrorMessage(msg, 128));
        EXPECT_NE(std::wstring(msg).find(L"missing.bin"), std::wstring::npos);
        ex->Delete();
    }
    CFileStatus st;
    EXPECT_TRUE(CFile::GetStatus(L"C:\\a.bin", st));
    EXPECT_EQ(st.m_size, 8u);
    CFile::Rename(L"C:\\a.bin", L"C:\\b.bin");
    CFile::Remove(L"C:\\b.bin");
    try {
        CFile::Remove(L"C:\\b.bin");
        FAIL() << "no exception";
    } catch (CFileException* ex) {
        EXPECT_EQ(ex->m_cause, CFileException::fileNotFound);
        ex->Delete(); // the catcher owns a thrown exception
    }
}

TEST_F(FileTest, ShareModesFollowTheWindowsTable) {
    { CFile make(L"C:\\s.txt", CFile::modeCreate | CFile::modeWrite); }
    struct Case {
        UINT first, second;
        bool secondOpens;
    };
    const Case cases[] = {
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyWrite, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, false},
        {CFile::modeWrite | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyWrite, false},
        {CFile::modeWrite | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareCompat, CFile::modeRead | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone, false},
    };
    for (const auto& c : cases) {
        CFile first(L"C:\\s.txt", c.first);
        CFile second;
        CFileException e;
        EXPECT_EQ(second.Open(L"C:\\S.TXT", c.second, &e) != FALSE, c.secondOpens)
            << std::hex << c.first << " " << c.second;
        if (!c.secondOpens) {
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
        }
    }
    // a refused create does not truncate the file another open holds
    {
        CFile holder(L"C:\\s.txt", CFile::modeWrite | CFile::shareExclusive);
        holder.Write("keep", 4);
        holder.Flush();
        CFile other;
        EXPECT_FALSE(other.Open(L"C:\\s.txt", CFile::modeCreate | CFile::modeWrite));
        EXPECT_EQ(holder.GetLength(), 4u);
    }
    CFile again(L"C:\\s.txt", CFile::modeRead); // closed opens no longer count
}

TEST_F(FileTest, WriteFailureHookThrows) {
    CFile f(L"C:\\w.bin", CFile::modeCreate | CFile::modeWrite);
    mfcx::failNthFileWrite(2);
    f.Write("1", 1);
    try {
        f.Write("2", 1);
        FAIL() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        e->Delete();
    }
}

TEST_F(FileTest, StdioLinesInAnsi) {
    {
        CStdioFile f(L"C:\\t.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString(L"Stra\xDF"
                      L"e \x20AC\nzweite\n");
    }
    EXPECT_EQ(readAll(mDir + "/t.txt"), "Stra\xDF"
                                        "e \x80\r\nzweite\r\n");
    CStdioFile f(L"C:\\t.txt", CFile::modeRead | CFile::typeText);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, L"Stra\xDF"
                    L"e \x20AC");
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, L"zweite");
    EXPECT_FALSE(f.ReadString(line));
}

TEST_F(FileTest, FileFind) {
    for (const char* n : {"b.xsa", "a.xsa", "c.txt"}) std::ofstream(mDir + "/" + n) << "x";
    CFileFind ff;
    std::vector<std::wstring> names;
    BOOL more = ff.FindFile(L"C:\\*.XSA");
    while (more) {
        more = ff.FindNextFile();
        names.push_back(ff.GetFilePath().GetString());
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"C:\\a.xsa", L"C:\\b.xsa"}));
}

TEST_F(FileTest, KvCFileEncodingsRoundTrip) {
    const std::wstring text = L"Ma\xDF \x20AC \x201E\x201C \x1F600\r\nZeile";
    struct Case {
        int kind;
        const char* bom;
        size_t bomLength;
        bool lossless;
    };
    const Case cases[] = {
        {KvCFile::kAnsi, "", 0, false},
        {KvCFile::kUtf8, "\xEF\xBB\xBF", 3, true},
        {KvCFile::kUtf16LE, "\xFF\xFE", 2, true},
        {KvCFile::kUtf16BE, "\xFE\xFF", 2, true},
    };
    for (const auto& c : cases) {
        {
            KvCFile f(L"C:\\e.txt", CFile::modeCreate | CFile::modeWrite);
            EXPECT_EQ(f.setEncoding(c.kind), KvCFile::kAnsi);
            EXPECT_EQ(f.writeBom(), c.bomLength > 0);
            EXPECT_FALSE(f.writeBom() && c.bomLength > 0); // only at position 0
            f.writeText(text.c_str());
        }
        std::string bytes = readAll(mDir + "/e.txt");
        EXPECT_EQ(bytes.substr(0, c.bomLength), std::string(c.bom, c.bomLength)) << c.kind;
        KvCFile r(L"C:\\e.txt", CFile::modeRead);
        EXPECT_EQ(r.encoding(), c.kind);
        wchar_t buf[64];
        UINT n = r.readChars(buf, 64);
        std::wstring got(buf, n);
        std::wstring want = c.lossless ? text : L"Ma\xDF \x20AC \x201E\x201C ?\r\nZeile";
        EXPECT_EQ(got, want) << c.kind;
    }
    // ANSI bytes of the host's characters, UTF-16 LE mark as the exchange files have it
    KvCFile f(L"C:\\x.xsa", CFile::modeCreate | CFile::modeWrite);
    f.setEncoding(3);
    EXPECT_TRUE(f.writeBom());
    f.writeText(L"A\t");
    f.Close();
    EXPECT_EQ(readAll(mDir + "/x.xsa"), std::string("\xFF\xFE"
                                                    "A\0\t\0",
                                                    6));
}

// A write buffer changes when bytes reach the file, never which: the same text
// through a small buffer (many flushes, a reservation at the flush mark) and
// without one gives the same bytes, also for characters beyond U+FFFF.
TEST_F(FileTest, KvCFileWriteBufferGivesTheSameBytes) {
    std::wstring text;
    for (int i = 0; i < 40; ++i) text += L"\xC4x\x1F600\t";
    for (int kind : {KvCFile::kAnsi, KvCFile::kUtf8, KvCFile::kUtf16LE, KvCFile::kUtf16BE}) {
        {
            KvCFile plain(L"C:\\plain.txt", CFile::modeCreate | CFile::modeWrite);
            plain.setEncoding(kind);
            (void)plain.writeBom();
            plain.writeText(text.c_str());
        }
        BYTE memory[21];
        {
            KvCFile buffered(L"C:\\buffered.txt", CFile::modeCreate | CFile::modeWrite);
            buffered.setEncoding(kind);
            (void)buffered.writeBom();
            buffered.setWriteBuffer(memory, sizeof(memory));
            buffered.writeText(text.c_str());
            EXPECT_GT(buffered.writeBufferUsed(), 0u) << "the tail waits in the buffer until the file closes";
            buffered.Close();
        }
        EXPECT_EQ(readAll(mDir + "/buffered.txt"), readAll(mDir + "/plain.txt")) << kind;
    }
    KvCFile f(L"C:\\pos.txt", CFile::modeCreate | CFile::modeWrite);
    f.setEncoding(KvCFile::kUtf16LE);
    f.writeText(L"\x1F600");
    f.setEncoding(KvCFile::kUtf32LE);
    EXPECT_FALSE(f.writeBom()) << "not at the start of the file";
    f.setEncoding(KvCFile::kAnsi);
    f.writeText(L"\xC4");
    f.Close();
    EXPECT_EQ(readAll(mDir + "/pos.txt"), std::string("\x3D\xD8\x00\xDE\xC4", 5));
    BYTE memory[32];
    KvCFile r(L"C:\\pos.txt", CFile::modeWrite);
    r.setWriteBuffer(memory, sizeof(memory));
    ASSERT_NE(r.reserveWriteBuffer(8), nullptr);
    EXPECT_EQ(r.reserveWriteBuffer(8), nullptr) << "one reservation at a time";
    r.commitWriteBuffer(3);
    EXPECT_EQ(r.writeBufferUsed(), 3u);
    EXPECT_EQ(r.reserveWriteBuffer(40), nullptr) << "more than is left";
    r.Abort();
}

TEST_F(FileTest, KvCFileMarksWithoutTextAndLineFolding) {
    {
        KvCFile f(L"C:\\u32.txt", CFile::modeCreate | CFile::modeWrite);
        f.setEncoding(KvCFile::kUtf32BE);
        EXPECT_TRUE(f.writeBom());
        f.writeText(L"ignored");
        BYTE b[8];
        EXPECT_EQ(f.encodeChar(L'A', b, 8), 0);
    }
    EXPECT_EQ(readAll(mDir + "/u32.txt"), std::string("\0\0\xFE\xFF", 4));
    {
        KvCFile r(L"C:\\u32.txt", CFile::modeRead);
        wchar_t c;
        EXPECT_FALSE(r.readChar(c)); // reads nothing
    }
    std::ofstream(mDir + "/crlf.txt", std::ios::binary) << "a\r\nb\\U+20ACc\\x";
    KvCFile r(L"C:\\crlf.txt", CFile::modeRead | CFile::shareDenyWrite);
    r.setFoldCrLf(true);
    r.setDecodeEscapes(true);
    wchar_t buf[32];
    UINT n = r.readChars(buf, 32);
    EXPECT_EQ(std::wstring(buf, n), L"a\nb\x20AC"
                                    L"c\\x");
    KvCFile plain(L"C:\\crlf.txt", CFile::modeRead | CFile::shareDenyWrite); // readers that deny writing coexist
    n = plain.readChars(buf, 32);
    EXPECT_EQ(std::wstring(buf, n), L"a\r\nb\\U+20ACc\\x");
}
} // namespace
