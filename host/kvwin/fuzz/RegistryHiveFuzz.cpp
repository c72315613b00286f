// libFuzzer target for the registry's hive files: any bytes as HKCU.reg must
// load (or be set aside as malformed, the hive starting empty), never crash,
// hang or leak; a hive that loaded must be written back, after a change, as one
// that loads again with the same keys and values.
//
// Build and run (clang), with the fuzz tree of kvdbDwgReaderFuzz
// (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz kvwinRegistryHiveFuzz
//   build-fuzz/product/Bin/kvwinRegistryHiveFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
//   host/kvwin/fuzz/seeds
// The seeds are hives as the registry writes them (every value type, escapes,
// nested keys). The registry reports each malformed hive on stderr.
#include <cstdio>
#include <string>
#include <vector>

#include "kvwin/registry.h"
#include "testkit/TempDir.h"

namespace {

// Removed also when a finding ends the process.
testkit::WatchedTempDir& folder() {
    static testkit::WatchedTempDir f("kvregfuzz");
    return f;
}

// Every key below `key` with its values, in the registry's order.
void dump(HKEY key, std::wstring& out, int depth) {
    if (depth > 64) return;
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD nameLen = 512, type = 0, bytes = 0;
        if (RegEnumValueW(key, i, name, &nameLen, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) break;
        std::vector<BYTE> data(bytes + 1);
        DWORD got = bytes;
        if (RegQueryValueExW(key, name, nullptr, &type, data.data(), &got) != ERROR_SUCCESS) __builtin_trap();
        out += std::wstring(name, nameLen) + L"=" + std::to_wstring(type) + L":";
        for (DWORD b = 0; b < got; ++b)
            out += static_cast<wchar_t>(L'a' + (data[b] & 15)), out += static_cast<wchar_t>(L'a' + (data[b] >> 4));
        out += L"\n";
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD len = 512;
        if (RegEnumKeyExW(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        out += L"[" + std::wstring(name, len) + L"]\n";
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) __builtin_trap();
        dump(sub, out, depth + 1);
        RegCloseKey(sub);
        out += L"[..]\n";
    }
}

std::wstring dumpHive() {
    std::wstring out;
    dump(HKEY_CURRENT_USER, out, 0);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string hive = folder().native("HKCU.reg");
    FILE* f = std::fopen(hive.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    kvwin::registrySetFolder(folder().path());
    const std::wstring before = dumpHive();
    if (!kvwin::registryLastProblem().empty()) return 0; // set aside as malformed
    // A change writes the whole hive back; read afresh, it holds what it held.
    HKEY probe = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"FuzzProbe", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &probe, nullptr) !=
        ERROR_SUCCESS)
        return 0;
    RegCloseKey(probe);
    kvwin::registrySetFolder(folder().path());
    if (RegDeleteKeyW(HKEY_CURRENT_USER, L"FuzzProbe") != ERROR_SUCCESS) __builtin_trap();
    if (!kvwin::registryLastProblem().empty() || dumpHive() != before) __builtin_trap();
    return 0;
}
