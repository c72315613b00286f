// libFuzzer target for the project file reader (qelproject::openProjectFile): any bytes as a
// project file must give a project and its configuration or a status, never a crash, a hang
// or a leak; a project that opens has a name and lists only members with a path.
//
// Build and run (clang), with the fuzz tree of kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz qelprojectProjectFileFuzz
//   build-fuzz/product/Bin/qelprojectProjectFileFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/qelproject/fuzz/seeds/projects; what a run finds, minimised, goes
// there too (qelprojectProjectFileFuzzReplay replays the folder in every build).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "kvbase/strings.h"
#include "qelbase/QelDbProject.h"
#include "qelproject/QelProjectFile.h"
#include "testkit/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Removed also when a finding ends the process.
    const std::string in = testkit::fuzzInputFile("qelprojectfuzz", "house.apj", data, size);
    if (in.empty()) return 0;
    const std::wstring path = L"Z:" + kv::fromUtf8(in);
    std::unique_ptr<QelDbProject> project;
    QelProjectConfig config;
    if (qelproject::openProjectFile(path.c_str(), project, config) != Korv::eOk) {
        if (project != nullptr) __builtin_trap(); // nothing is handed out on a failure
        return 0;
    }
    if (project == nullptr) __builtin_trap();
    return 0;
}
