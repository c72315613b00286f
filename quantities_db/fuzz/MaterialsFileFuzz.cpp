// libFuzzer target for the materials file of the room surfaces (a support text file the user
// may edit: "key,name,name|group|…" lines, ANSI, UTF-8 or UTF-16 by its byte-order mark): any
// bytes must give the groups of a key and the list of every name, or the module's message that
// the file or a line of it cannot be read, never a crash, a hang or a leak. The module runs in a
// host of its own, started at the first input (the replay test's, or the fuzzer's).
//
// Build and run (clang), as for kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz ZevaQuantitiesDbMaterialsFileFuzz
//   build-fuzz/product/Bin/ZevaQuantitiesDbMaterialsFileFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with quantities_db/fuzz/seeds/materials and the product's Trelvo_Materialien.txt;
// what a run finds, minimised, goes into the seeds (ZevaQuantitiesDbMaterialsFileFuzzReplay
// replays them in every build).
#include <cstdint>
#include <fstream>
#include <string>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "testkit/HostFixture.h"

namespace {

// The host with the quantities module loaded, for the whole process.
class ModuleHost : public testkit::HostFixture {
public:
    bool start() {
        SetUp();
        return loadModule(L"ZevaQuantitiesDb");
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
    const std::string native = host->folder() + "/materials.txt";
    {
        std::ofstream out(native, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return 0;
    }
    const std::wstring path = L"Z:" + kv::fromUtf8(native);
    QzRegistry_ general(L"General", KvDb::kForWrite, L"", false);
    if (!general.setString(L"Materials file", path.c_str())) __builtin_trap();
    kv::Transcript::instance().clear();
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    CString groups[4];
    (void)manager.getMaterial(L"Tiles", groups[0], groups[1], groups[2], groups[3]);
    QzArray<CString> names;
    (void)manager.readMaterials(names, true);
    // The module names the file when it or a line of it cannot be read.
    const std::wstring said = kv::Transcript::instance().text();
    const size_t at = said.find(path);
    if (at != std::wstring::npos) {
        const size_t from = said.rfind(L'\n', at);
        const size_t to = said.find(L'\n', at);
        testkit::fuzzRefused(kv::toUtf8(said.substr(from == std::wstring::npos ? 0 : from + 1,
                                                    to == std::wstring::npos ? std::wstring::npos : to - from - 1)));
    }
    return 0;
}
