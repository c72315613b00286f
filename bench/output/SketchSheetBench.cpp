// A DIN 277 sheet of n room blocks (100 to 3,162) as the form fills it through the spreadsheet
// application: each block of ten rows gets its sketch row's height and the sketch put at the
// top of the block's first row, and the workbook is saved. The counter "exponent" is the growth
// from the next smaller count; "placeMs" the heights, tops and pictures, "saveMs" the saving.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "kvbase/strings.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"
#include "xlauto/xlauto.h"

namespace {

_variant_t call(IDispatch* d, const wchar_t* name, WORD flags, std::vector<_variant_t> args = {}) {
    return kvcom::invokeByName(d, name, flags, args);
}

// A 3 x 2 bitmap of 24 bits, bottom-up.
void writeBmp(const std::string& path) {
    std::vector<unsigned char> b(54 + 12 * 2, 0);
    b[0] = 'B', b[1] = 'M';
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 3);
    put32(22, 2);
    b[26] = 1;
    b[28] = 24;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

void BM_SketchSheet(benchmark::State& state) {
    static std::map<double, double> seen;
    const int n = static_cast<int>(state.range(0));
    testkit::TempDir registry("sketchreg"), dir("sketchsheet");
    kvwin::registrySetFolder(registry.path);
    if (FAILED(CoInitialize(nullptr))) {
        state.SkipWithError("no COM");
        return;
    }
    xlauto::registerServer();
    writeBmp(dir.native("room.bmp"));
    const _bstr_t picture(dir.file("room.bmp").c_str());
    double place = 0, save = 0;
    for (auto _ : state) {
        CLSID clsid{};
        IDispatch* app = nullptr;
        if (CLSIDFromProgID(L"Excel.Application", &clsid) != S_OK ||
            CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&app)) != S_OK) {
            state.SkipWithError("no spreadsheet application");
            break;
        }
        const auto t0 = std::chrono::steady_clock::now();
        _variant_t books = call(app, L"Workbooks", DISPATCH_PROPERTYGET);
        _variant_t book = call(books.pdispVal, L"Add", DISPATCH_METHOD);
        _variant_t sheets = call(book.pdispVal, L"Sheets", DISPATCH_PROPERTYGET);
        _variant_t sheet = call(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(1L)});
        _variant_t shapes = call(sheet.pdispVal, L"Shapes", DISPATCH_PROPERTYGET);
        for (int i = 0; i < n; ++i) {
            const int first = 10 * i + 1;
            _variant_t sketchRow = call(sheet.pdispVal, L"Range", DISPATCH_PROPERTYGET,
                                        {_variant_t((L"F" + std::to_wstring(first + 9)).c_str()), vtMissing});
            (void)call(sketchRow.pdispVal, L"RowHeight", DISPATCH_PROPERTYPUT, {_variant_t(60.0 + (i % 7) / 3.0)});
            _variant_t cell = call(sheet.pdispVal, L"Range", DISPATCH_PROPERTYGET,
                                   {_variant_t((L"E" + std::to_wstring(first)).c_str()), vtMissing});
            const double top = static_cast<double>(call(cell.pdispVal, L"Top", DISPATCH_PROPERTYGET));
            const double left = static_cast<double>(call(cell.pdispVal, L"Left", DISPATCH_PROPERTYGET));
            (void)call(shapes.pdispVal, L"AddPicture", DISPATCH_METHOD,
                       {_variant_t(picture), _variant_t(0L), _variant_t(-1L), _variant_t(static_cast<float>(left)),
                        _variant_t(static_cast<float>(top)), _variant_t(90.0f), _variant_t(60.0f)});
        }
        const auto t1 = std::chrono::steady_clock::now();
        std::vector<std::string> written;
        std::wstring error;
        if (!xlauto::saveOpenWorkbooks(dir.native("out"), &written, &error)) state.SkipWithError("not saved");
        const auto t2 = std::chrono::steady_clock::now();
        place += std::chrono::duration<double>(t1 - t0).count();
        save += std::chrono::duration<double>(t2 - t1).count();
        app->Release();
        xlauto::quitAll();
    }
    CoUninitialize();
    const double runs = static_cast<double>(state.iterations());
    state.counters["placeMs"] = place / runs * 1e3;
    state.counters["saveMs"] = save / runs * 1e3;
    countStepExponent(state, seen, n, (place + save) / runs);
}

} // namespace

BENCHMARK(BM_SketchSheet)
    ->Apply([](benchmark::internal::Benchmark* b) {
        addSizes(b, {100, 316, 1000, 3162}, 100);
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
