// libFuzzer target for the hatch pattern reader (readHatchPatternFile, the ".pat" files): any
// bytes must give the patterns read and a status, never a crash, a hang or a leak.
//
// Build and run (clang), as for kvdbDwgReaderFuzz:
//   ninja -C build-fuzz kvdbHatchPatternFuzz
//   build-fuzz/product/Bin/kvdbHatchPatternFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/kvdb/fuzz/seeds/patterns (the standard pattern file); what a run
// finds, minimised, goes there too (kvdbHatchPatternFuzzReplay replays the folder in every build).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "kvdb/KvDbEntity.h"
#include "testkit/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Removed also when a finding ends the process.
    const std::string in = testkit::fuzzInputFile("kvdbpatfuzz", "in.pat", data, size);
    if (in.empty()) return 0;
    std::vector<kvdb::HatchPatternDef> patterns;
    (void)kvdb::readHatchPatternFile(L"Z:" + kv::fromUtf8(in), patterns);
    return 0;
}
