// libFuzzer target for the settings XML reader (QelDbXmlSettingsFiller): any bytes as a
// configuration file must load or answer a status, and a loaded file must answer path steps
// and reads with statuses, never a crash, a hang or a leak.
//
// Build and run (clang), with the fuzz tree of kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz qelprojectSettingsXmlFuzz
//   build-fuzz/product/Bin/qelprojectSettingsXmlFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/qelproject/fuzz/seeds/settings; what a run finds, minimised, goes
// there too (qelprojectSettingsXmlFuzzReplay replays the folder in every build).
#include <cstdint>
#include <cstdio>
#include <string>

#include "kvbase/strings.h"
#include "qelproject/QelDbXmlSettingsFiller.h"
#include "testkit/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Removed also when a finding ends the process.
    const std::string in = testkit::fuzzInputFile("qelsettingsfuzz", "conf.xml", data, size);
    if (in.empty()) return 0;
    const std::wstring path = L"Z:" + kv::fromUtf8(in);
    // Any module owns the file: the reader only needs one.
    static int owner = 0;
    QelDbXmlSettingsFiller filler(path.c_str(), reinterpret_cast<HMODULE>(&owner));
    if (filler.load() != Korv::eOk) return 0;
    std::wstring value;
    for (const wchar_t* step : {L"//Configuration", L"//Item[@UID = \"101\"]", L"//*"}) {
        (void)filler.clearPath();
        if (filler.pushPath(step) != Korv::eOk) continue;
        (void)filler.readText(L"Value", value);
        if (filler.pushPath(L"/Property") == Korv::eOk) (void)filler.readText(L"Value", value);
        (void)filler.popPath();
    }
    return 0;
}
