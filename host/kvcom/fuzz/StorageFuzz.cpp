// libFuzzer target for the compound-file reader (StgOpenStorage and its streams, as the
// template dialog reads a template's summary information): any bytes must give a storage
// whose streams read to their end, or the refusal STG_E_INVALIDHEADER, never a crash, a hang,
// a leak or memory the file does not pay for.
//
// Build and run (clang), as for kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz kvcomStorageFuzz
//   build-fuzz/product/Bin/kvcomStorageFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/kvcom/fuzz/seeds/storage; what a run finds, minimised, goes there
// too (kvcomStorageFuzzReplay replays the folder in every build).
#include <cstdint>
#include <cstdio>
#include <string>

#include "kvbase/strings.h"
#include "kvcom/storage.h"
#include "testkit/TempDir.h"

namespace {

// Reads a stream to its end in pieces, as a property-set reader walks it, then once more
// from a position seeked to; the bytes read never pass the size the stream gives.
void readWhole(IStream* stream) {
    ULONGLONG size = 0;
    if (stream->GetSize(&size) != S_OK) __builtin_trap();
    unsigned char buffer[4096];
    ULONGLONG total = 0;
    for (;;) {
        ULONG got = 0;
        const HRESULT hr = stream->Read(buffer, sizeof buffer, &got);
        if (FAILED(hr)) return; // a damaged stream ends the reading
        total += got;
        if (total > size) __builtin_trap();
        if (got < sizeof buffer) break;
    }
    ULONGLONG at = 0;
    if (stream->Seek(static_cast<LONGLONG>(size / 2), STREAM_SEEK_SET, &at) == S_OK) {
        ULONG got = 0;
        (void)stream->Read(buffer, sizeof buffer, &got);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Removed also when a finding ends the process.
    const std::string in = testkit::fuzzInputFile("kvcomstgfuzz", "in.ole", data, size);
    if (in.empty()) return 0;
    const std::wstring file = L"Z:" + kv::fromUtf8(in);
    const HRESULT kind = StgIsStorageFile(file.c_str());
    if (kind != S_OK && kind != S_FALSE) __builtin_trap(); // the file is there
    IStorage* storage = nullptr;
    const HRESULT hr = StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage);
    if (hr != S_OK) {
        if (storage != nullptr) __builtin_trap(); // a refusal hands out nothing
        char said[80];
        std::snprintf(said, sizeof said, "StgOpenStorage: 0x%08X%s", static_cast<unsigned>(hr),
                      hr == STG_E_INVALIDHEADER ? " (STG_E_INVALIDHEADER)" : "");
        testkit::fuzzRefused(said);
        return 0;
    }
    if (storage == nullptr) __builtin_trap();
    for (const wchar_t* name :
         {L"\005SummaryInformation", L"\005DocumentSummaryInformation", L"Contents", L"Workbook"}) {
        IStream* stream = nullptr;
        if (storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream) != S_OK) continue;
        readWhole(stream);
        stream->Release();
    }
    storage->Release();
    return 0;
}
