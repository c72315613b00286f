// libFuzzer target for scene files: any text must build a drawing or stop with
// eBadInput and "line N: ..." in the result, never crash, hang or leak.
//
// Build and run (clang), with the fuzz tree of kvdbDwgReaderFuzz
// (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz kvsampleSceneFuzz
//   build-fuzz/product/Bin/kvsampleSceneFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR samples/scenes support
// (libFuzzer takes every file of the seed folders; the scenes are the seeds).
#include <string>

#include "kvdb/KvDbDatabase.h"
#include "kvmksample/SampleScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult result;
    const Korv::ErrorStatus es =
        kvsample::buildScene(&db, std::string(reinterpret_cast<const char*>(data), size), result);
    // A scene that was built reports no error.
    if (es == Korv::eOk && !result.error.empty()) __builtin_trap();
    return 0;
}
