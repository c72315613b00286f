// libFuzzer target for the work positions file of the bills (a support text file the user may
// edit: the sections *PARAMETERS, *CURRENCIES, *QUANTITY UNITS and *FORMULAS): any bytes must give
// the translations, currencies, units and formulas it holds, or the module's message naming the
// file and the first line at fault, never a crash, a hang or a leak. The module runs in a host of
// its own, started at the first input (the replay test's, or the fuzzer's).
//
// Build and run (clang), as for kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz ZevaGaebExportDbWorkPositionsFuzz
//   build-fuzz/product/Bin/ZevaGaebExportDbWorkPositionsFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with tender_db/fuzz/seeds/positions; what a run finds, minimised, goes there too
// (ZevaGaebExportDbWorkPositionsFuzzReplay replays them in every build).
#include <cstdint>
#include <fstream>
#include <string>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "testkit/HostFixture.h"

namespace {

// The host with the bills module loaded, for the whole process.
class ModuleHost : public testkit::HostFixture {
public:
    bool start() {
        SetUp();
        return loadModule(L"ZevaGaebExportDb");
    }
    void TestBody() override {}
    std::string folder() const { return tempDir(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ModuleHost* host = [] {
        auto* h = new ModuleHost; // lives as long as the process
        return h->start() ? h : nullptr;
    }();
    if (host == nullptr) __builtin_trap();
    // The messages of one input go with it: the transcript of a run of millions would grow without end.
    kv::Transcript::instance().clear();
    const std::string native = host->folder() + "/positions.txt";
    {
        std::ofstream out(native, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return 0;
    }
    QzRegistry_ general(L"General", KvDb::kForWrite, CString(), false);
    if (!general.setString(L"Work Positions file", (L"Z:" + kv::fromUtf8(native)).c_str())) __builtin_trap();
    JnDbExtMaterialStyleManager& manager = JnDbExtMaterialStyleManager::instance();
    manager.readDefaults();
    (void)manager.getDefCurrencies();
    if (!manager.defaultsDamage().IsEmpty()) testkit::fuzzRefused(kv::toUtf8(manager.defaultsDamage().GetString()));
    return 0;
}
