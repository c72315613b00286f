// libFuzzer target for the type library reader (LoadTypeLib, the ".tlb" files a server
// registers): any bytes must give a library whose every entry answers, or the refusal
// TYPE_E_CANTLOADLIBRARY, never a crash, a hang or a leak.
//
// Build and run (clang), as for kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz kvcomTypeLibFuzz
//   build-fuzz/product/Bin/kvcomTypeLibFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/kvcom/fuzz/seeds/typelibs; what a run finds, minimised, goes there
// too (kvcomTypeLibFuzzReplay replays the folder in every build).
#include <cstdint>
#include <cstdio>
#include <string>

#include "kvbase/strings.h"
#include "kvcom/typelib.h"
#include "testkit/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Removed also when a finding ends the process.
    const std::string in = testkit::fuzzInputFile("kvcomtlbfuzz", "in.tlb", data, size);
    if (in.empty()) return 0;
    const std::wstring file = L"Z:" + kv::fromUtf8(in);
    ITypeLib* lib = nullptr;
    const HRESULT hr = LoadTypeLib(file.c_str(), &lib);
    if (FAILED(hr)) {
        if (lib != nullptr) __builtin_trap(); // a refusal hands out nothing
        char said[80];
        std::snprintf(said, sizeof said, "LoadTypeLib: 0x%08X%s", static_cast<unsigned>(hr),
                      hr == TYPE_E_CANTLOADLIBRARY ? " (TYPE_E_CANTLOADLIBRARY)" : "");
        testkit::fuzzRefused(said);
        return 0;
    }
    if (lib == nullptr) __builtin_trap();
    TLIBATTR* attr = nullptr;
    if (SUCCEEDED(lib->GetLibAttr(&attr)) && attr != nullptr) lib->ReleaseTLibAttr(attr);
    const UINT count = lib->GetTypeInfoCount();
    for (INT i = -1; i < static_cast<INT>(count) && i < 256; ++i) {
        BSTR name = nullptr, doc = nullptr, help = nullptr;
        DWORD context = 0;
        (void)lib->GetDocumentation(i, &name, &doc, &context, &help);
        SysFreeString(name);
        SysFreeString(doc);
        SysFreeString(help);
    }
    lib->Release();
    return 0;
}
