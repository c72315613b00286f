// libFuzzer target for the resource module reader (qel::parseResourceText, the ".kvr" files):
// any bytes must give a module and a list of issues, never a crash, a hang or a leak.
//
// Build and run (clang), with the fuzz tree of kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz qelbaseResourceFuzz
//   build-fuzz/product/Bin/qelbaseResourceFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/qelbase/fuzz/seeds/resources and the modules' res/*/*.kvr; what a
// run finds, minimised, goes into the seeds (qelbaseResourceFuzzReplay replays them in every build).
#include <cstdint>
#include <string>
#include <vector>

#include "qelbase/QelResMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<qel::ResourceIssue> issues;
    const qel::ResourceModule module =
        qel::parseResourceText(std::string(reinterpret_cast<const char*>(data), size), &issues);
    (void)module;
    return 0;
}
