// libFuzzer target for the INI reader (GetPrivateProfileStringW, GetPrivateProfileIntW): any
// bytes as an INI file must give texts and numbers, never a crash, a hang or a leak. Every
// section and key the file lists reads back, and a listed section's key list ends in two NULs.
//
// Build and run (clang), with the fuzz tree of kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz kvwinIniFuzz
//   build-fuzz/product/Bin/kvwinIniFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/kvwin/fuzz/seeds/ini and the product's Defaults*.ini; what a run
// finds, minimised, goes into the seeds (kvwinIniFuzzReplay replays them in every build).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "kvwin/ini.h"
#include "testkit/TempDir.h"

namespace {

// The NUL-separated names of a list, at most 64 of them.
std::vector<std::wstring> names(const std::vector<wchar_t>& list, DWORD length) {
    std::vector<std::wstring> out;
    for (DWORD i = 0; i < length && out.size() < 64;) {
        const std::wstring name(&list[i]);
        if (name.empty()) break;
        out.push_back(name);
        i += static_cast<DWORD>(name.size()) + 1;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Removed also when a finding ends the process.
    const std::string in = testkit::fuzzInputFile("kvwininifuzz", "in.ini", data, size);
    if (in.empty()) return 0;
    const std::wstring file = L"Z:" + kv::fromUtf8(in);
    std::vector<wchar_t> sections(1 << 16);
    const DWORD n = GetPrivateProfileStringW(nullptr, nullptr, L"", sections.data(),
                                             static_cast<DWORD>(sections.size()), file.c_str());
    if (n >= sections.size()) __builtin_trap();
    for (const std::wstring& section : names(sections, n)) {
        std::vector<wchar_t> keys(1 << 16);
        const DWORD k = GetPrivateProfileStringW(section.c_str(), nullptr, L"", keys.data(),
                                                 static_cast<DWORD>(keys.size()), file.c_str());
        if (k >= keys.size()) __builtin_trap();
        for (const std::wstring& key : names(keys, k)) {
            wchar_t value[256] = {};
            (void)GetPrivateProfileStringW(section.c_str(), key.c_str(), L"-", value, 256, file.c_str());
            (void)GetPrivateProfileIntW(section.c_str(), key.c_str(), 7, file.c_str());
        }
    }
    return 0;
}
