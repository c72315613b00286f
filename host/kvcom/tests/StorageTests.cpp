// Compound files: a file written by libgsf's MS-OLE writer is recognised and its
// streams read; other files are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvcom/storage.h"
#include "testkit/CompoundFile.h"
#include "testkit/TempDir.h"

namespace {

TEST(CompoundFile, StreamsOfAFileWrittenByAnOleWriterAreRead) {
    testkit::TempDir tmp("kvcom-storage");
    const std::string path = tmp.path + "/doc.ole";
    ASSERT_TRUE(testkit::writeCompoundFile(path, "\005SummaryInformation", "abcdefghij"));
    const std::wstring wpath = kv::WinPath::toWindows(path);
    EXPECT_EQ(StgIsStorageFile(wpath.c_str()), S_OK);
    IStorage* storage = nullptr;
    ASSERT_EQ(StgOpenStorage(wpath.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage), S_OK);
    IStream* stream = nullptr;
    EXPECT_EQ(storage->OpenStream(L"Missing", nullptr, STGM_READ, 0, &stream), STG_E_FILENOTFOUND);
    ASSERT_EQ(storage->OpenStream(L"\005SummaryInformation", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream),
              S_OK);
    ULONGLONG size = 0;
    ASSERT_EQ(stream->GetSize(&size), S_OK);
    EXPECT_EQ(size, 10u);
    char buf[16] = {0};
    ULONG read = 0;
    ASSERT_EQ(stream->Seek(3, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream->Read(buf, 4, &read), S_OK);
    EXPECT_EQ(std::string(buf, read), "defg");
    EXPECT_EQ(stream->Read(buf, 10, &read), S_FALSE) << "only three bytes were left";
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_SET, nullptr), STG_E_INVALIDPOINTER);
    stream->Release();
    storage->Release();

    // Plain and truncated files and missing files.
    const std::string plain = tmp.path + "/plain.txt";
    std::ofstream(plain) << "no compound file";
    EXPECT_EQ(StgIsStorageFile(kv::WinPath::toWindows(plain).c_str()), S_FALSE);
    EXPECT_EQ(StgIsStorageFile(L"/nowhere/at/all"), STG_E_FILENOTFOUND);
    const std::string cut = tmp.path + "/cut.ole";
    {
        std::ifstream in(path, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(cut, std::ios::binary) << all.substr(0, 300);
    }
    EXPECT_EQ(StgIsStorageFile(kv::WinPath::toWindows(cut).c_str()), S_OK) << "the signature is there";
    storage = nullptr;
    const HRESULT hr = StgOpenStorage(kv::WinPath::toWindows(cut).c_str(), nullptr, STGM_READ, nullptr, 0, &storage);
    EXPECT_EQ(hr, STG_E_INVALIDHEADER);
    EXPECT_EQ(storage, nullptr);
    EXPECT_EQ(StgOpenStorage(kv::WinPath::toWindows(plain).c_str(), nullptr, STGM_READ, nullptr, 0, &storage),
              STG_E_INVALIDHEADER);
}

} // namespace
