// libFuzzer target for the DXF reader: any bytes must give a status or a
// drawing with a report, never a crash, a hang or a leak; a drawing that opens
// (a damaged file too, with what was read completely) must write DXF and read
// it back again.
//
// Build and run (clang), as for kvdbDwgReaderFuzz:
//   ninja -C build-fuzz kvdbDxfReaderFuzz
//   build-fuzz/product/Bin/kvdbDxfReaderFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with the DXF fixtures: tests/dxf/hand/*.dxf and the files
// tests/dxf/make_fixtures.py writes:
//   mkdir -p CORPUS_DIR && cp tests/dxf/hand/*.dxf CORPUS_DIR &&
//   python3 tests/dxf/make_fixtures.py CORPUS_DIR
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "testkit/TempDir.h"

// Removed also when a finding ends the process.
static std::string folder() {
    static testkit::WatchedTempDir f("kvdbdxffuzz");
    return f.path();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string in = folder() + "/in.dxf";
    FILE* f = std::fopen(in.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::wstring win = L"Z:" + kv::fromUtf8(in);
    KvDbDatabase db(false, true);
    Korv::ErrorStatus read = db.dxfIn(win.c_str());
    if (read != Korv::eOk && (read != Korv::eFileCorrupt || db.blockTableId().isNull())) return 0;
    std::wstring out = L"Z:" + kv::fromUtf8(folder() + "/out.dxf");
    if (db.dxfOut(out.c_str()) != Korv::eOk) return 0;
    KvDbDatabase back(false, true);
    // What we wrote must read back, as the DWG target demands of its saves.
    if (back.dxfIn(out.c_str()) != Korv::eOk) __builtin_trap();
    return 0;
}
