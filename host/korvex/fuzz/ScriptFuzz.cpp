// libFuzzer target for .kvs scripts: any text run as a script in a started host
// must end with success or an error naming file and line, never crash, hang or
// leak. The script reader, the script commands' argument parsing (@pick,
// @select, @dialog, @ucs ...) and the command line with its prompts run for
// real on drawings in memory; what would reach outside the process is stood in
// for: @load, @unload, @open, @save, @saveas and @xlsave accept their arguments
// and do nothing, the reference commands (XREF, -XREF, XATTACH) are removed,
// and the registry and drive C: are folders of the fuzz run.
//
// Build and run (clang), with the fuzz tree of kvdbDwgReaderFuzz
// (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz korvexScriptFuzz
//   build-fuzz/product/Bin/korvexScriptFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR samples
// (libFuzzer takes every file of the seed folders; the sample scripts are the seeds). The
// scripts of host/korvex/fuzz/seeds and what a run found, minimised, are replayed by
// korvexScriptFuzzReplay in every build.
#include <cstdio>
#include <filesystem>
#include <string>

#include "korvex/Host.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "testkit/TempDir.h"

namespace {

// Removed also when a finding ends the process.
testkit::WatchedTempDir& folder() {
    static testkit::WatchedTempDir f("kvsfuzz");
    return f;
}

kvhost::Host& host() {
    static kvhost::Host* h = [] {
        std::filesystem::create_directories(folder().native("c"));
        std::filesystem::create_directories(folder().native("registry"));
        kvhost::Options o;
        o.productDir = KV_PRODUCT_DIR;
        o.registryDir = folder().native("registry");
        o.drives = {{L'C', folder().native("c")}};
        o.echo = false;
        auto* made = new kvhost::Host(o);
        if (!made->start()) __builtin_trap();
        const auto accept = [](kvhost::Host&, const std::wstring&, std::wstring&) { return true; };
        for (const wchar_t* outside : {L"load", L"unload", L"open", L"save", L"saveas", L"xlsave"})
            if (kvhost::hasScriptCommand(outside)) kvhost::registerScriptCommand(outside, accept);
        for (const wchar_t* outside : {L"External References", L"-XREF", L"XATTACH"})
            (void)KvEdCommandStack::instance().removeCmd(L"KORVEX_HOST", outside);
        return made;
    }();
    return *h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvhost::Host& h = host();
    const std::string script = folder().native("in.kvs");
    FILE* f = std::fopen(script.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (!h.runScript(script) && h.error().find(L"in.kvs") == std::wstring::npos) __builtin_trap();
    // The next script starts without drawings and with an empty transcript.
    KvApDocManager* dm = kvDocManager();
    for (KvApDocument* doc : dm->documents()) {
        (void)dm->setCurDocument(doc);
        (void)dm->closeDocument(doc);
    }
    kv::Transcript::instance().clear();
    return 0;
}
