// libFuzzer target for the linetype file reader (KvDbDatabase::loadLineTypeFile, the ".lin"
// files a user or a drawing's support folder brings): any bytes must load each named linetype
// or refuse it with a status, never a crash, a hang or a leak. A loaded linetype is in the
// table with finite dashes; a refusal is said with the status's text.
//
// Build and run (clang), as for kvdbDwgReaderFuzz:
//   ninja -C build-fuzz kvdbLinetypeFileFuzz
//   build-fuzz/product/Bin/kvdbLinetypeFileFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/kvdb/fuzz/seeds/linetypes; what a run finds, minimised, goes there
// too (kvdbLinetypeFileFuzzReplay replays the folder in every build).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "testkit/TempDir.h"

namespace {

// The names the file defines ("*NAME,description"), at most 8.
std::vector<std::wstring> definedNames(const std::string& text) {
    std::vector<std::wstring> names;
    size_t from = 0;
    while (from < text.size() && names.size() < 8) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::wstring line = kv::trimmed(kv::fromUtf8(text.substr(from, end - from)));
        if (!line.empty() && line[0] == L'*') {
            const std::wstring name = kv::trimmed(line.substr(1, line.find(L',') - 1));
            if (!name.empty()) names.push_back(name);
        }
        from = end + 1;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Removed also when a finding ends the process.
    const std::string in = testkit::fuzzInputFile("kvdblinfuzz", "in.lin", data, size);
    if (in.empty()) return 0;
    const std::wstring file = L"Z:" + kv::fromUtf8(in);
    KvDbDatabase db(true, true);
    for (const std::wstring& name : definedNames(std::string(reinterpret_cast<const char*>(data), size))) {
        const Korv::ErrorStatus es = db.loadLineTypeFile(name.c_str(), file.c_str());
        if (es == Korv::eDuplicateKey) continue; // defined twice in the file, or a standard one
        if (es != Korv::eOk) {
            testkit::fuzzRefused(kv::toUtf8(name) + ": " + kv::toUtf8(kvdbFileStatusText(es)));
            continue;
        }
        KvDbLinetypeTable* table = nullptr;
        if (db.getLinetypeTable(table, KvDb::kForRead) != Korv::eOk) __builtin_trap();
        KvDbLinetypeTableRecord* record = nullptr;
        const Korv::ErrorStatus got = table->getAt(name.c_str(), record, KvDb::kForRead);
        table->close();
        if (got != Korv::eOk) __builtin_trap(); // loaded, so it is there
        for (int i = 0; i < record->numDashes(); ++i)
            if (!std::isfinite(record->dashLengthAt(i))) __builtin_trap();
        record->close();
    }
    return 0;
}
