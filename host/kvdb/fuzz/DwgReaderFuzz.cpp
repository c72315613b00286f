// libFuzzer target for the drawing-file reader: any bytes must give a status
// or a drawing, never a crash or a leak; a drawing that opens must save and
// reopen again.
//
// Build and run (clang):
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKV_BUILD_FUZZ=ON -DKV_BUILD_BENCH=OFF -DZEVA_BUILD_UI=OFF
// (KV_BUILD_FUZZ instruments every library, not only the harness.)
//   ninja -C build-fuzz kvdbDwgReaderFuzz
//   build-fuzz/product/Bin/kvdbDwgReaderFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with a few saved drawings (any file korvex or the tests write) and
// fuzz/seeds/dwg (files cut off after our magic), which kvdbDwgReaderFuzzReplay hands to the
// target in every build.
#include <stdlib.h>
#include <unistd.h>

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "testkit/TempDir.h"

// Removed also when a finding ends the process.
static std::string folder() {
    static testkit::WatchedTempDir f("kvdbfuzz");
    return f.path();
}

// Mutations rarely keep section checksums right; half of the inputs get their
// checksums repaired so that the mutated payloads reach the parsers behind them.
static void repairChecksums(std::vector<uint8_t>& b) {
    if (b.size() < 16 || std::memcmp(b.data(), "KVDWG", 5) != 0) return;
    size_t pos = 12;
    if (b.size() < pos + 4) return;
    uint32_t rel;
    std::memcpy(&rel, b.data() + pos, 4);
    pos += 4 + static_cast<size_t>(rel);
    while (pos + 17 <= b.size()) {
        uint64_t len;
        std::memcpy(&len, b.data() + pos + 4, 8);
        uint8_t flags = b[pos + 16];
        size_t payload = pos + 17 + ((flags & 1) ? 8 : 0);
        if (payload > b.size() || len > b.size() - payload) return;
        uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), b.data() + payload, static_cast<uInt>(len)));
        std::memcpy(b.data() + pos + 12, &crc, 4);
        pos = payload + static_cast<size_t>(len);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* raw, size_t rawSize) {
    std::vector<uint8_t> bytes(raw, raw + rawSize);
    if (rawSize > 0 && (raw[rawSize - 1] & 1)) repairChecksums(bytes);
    const uint8_t* data = bytes.data();
    size_t size = bytes.size();
    std::string native = folder() + "/in.dwg";
    FILE* f = std::fopen(native.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::wstring win = L"Z:" + kv::fromUtf8(native);
    KvDbDatabase db(false, true);
    if (db.readDwgFile(win.c_str(), _SH_DENYNO) != Korv::eOk) return 0;
    // What opened must survive a save and a second read.
    std::wstring out = L"Z:" + kv::fromUtf8(folder() + "/out.dwg");
    if (db.saveAs(out.c_str()) != Korv::eOk) return 0;
    KvDbDatabase back(false, true);
    if (back.readDwgFile(out.c_str(), _SH_DENYNO) != Korv::eOk) __builtin_trap();
    return 0;
}
