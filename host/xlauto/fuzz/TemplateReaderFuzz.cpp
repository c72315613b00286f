// libFuzzer target for the spreadsheet template reader (the zip package, then
// its workbook, relationship, shared-string, style and sheet XML parts): any
// bytes opened as a template must give an automation error or a workbook whose
// dump can be made, never a crash, a hang or a leak.
//
// Build and run (clang), with the fuzz tree of kvdbDwgReaderFuzz
// (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz xlautoTemplateReaderFuzz
//   build-fuzz/product/Bin/xlautoTemplateReaderFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with the product's templates (made by the build from
// support/templates/*.json):
//   mkdir -p CORPUS_DIR && find build-fuzz/product/Templates -name '*.xlt' -exec cp {} CORPUS_DIR \;
// and host/xlauto/fuzz/seeds (a template, a cut one, a text), which
// xlautoTemplateReaderFuzzReplay replays in every build with what a run found, minimised.
#include <cstdio>
#include <string>

#include "kvbase/strings.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"
#include "xlauto/xlauto.h"

namespace {

// Removed also when a finding ends the process.
testkit::WatchedTempDir& folder() {
    static testkit::WatchedTempDir f("xlfuzz");
    return f;
}

// The application, made once: registering the server writes the registry,
// which lives in the fuzz folder.
IDispatch* application() {
    static IDispatch* app = [] {
        kvwin::registrySetFolder(folder().path());
        (void)CoInitialize(nullptr);
        xlauto::registerServer();
        CLSID clsid{};
        IDispatch* d = nullptr;
        if (CLSIDFromProgID(L"Excel.Application", &clsid) != S_OK ||
            CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&d)) != S_OK)
            __builtin_trap();
        return d;
    }();
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IDispatch* app = application();
    const std::string in = folder().native("in.xlt");
    FILE* f = std::fopen(in.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    _variant_t books = kvcom::invokeByName(app, L"Workbooks", DISPATCH_PROPERTYGET, {});
    try {
        (void)kvcom::invokeByName(books.pdispVal, L"Open", DISPATCH_METHOD,
                                  {_variant_t(folder().file("in.xlt").c_str())});
        // What opened must be readable as a whole: every cell's value (formulas
        // evaluated) and format.
        (void)xlauto::dumpOpenWorkbooks();
    } catch (const _com_error&) {}
    (void)kvcom::invokeByName(books.pdispVal, L"Close", DISPATCH_METHOD, {});
    return 0;
}
