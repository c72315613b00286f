// The GAEB 2000 building-part bill for 100 to 10,000 wall records (two plies and one window
// each, every wall of its own size so that none merge). The counter "exponent" is the growth
// from the next smaller count; "writer_to_file" is the writer's time over the time the host
// file class takes to write the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "GaebBenchWalls.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportUi/JnUiGaeb2000Output.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/WinPath.h"
#include "kvrx/KvRxDictionary.h"
#include "mfcx/CFile.h"

namespace {

BenchHostSession& session() {
    static BenchHostSession s("gaeb2000bench", L"ZevaGaebExportUi");
    gaebBenchInstallAreas();
    return s;
}

void BM_Gaeb2000BuildingPartBill(benchmark::State& state) {
    static std::map<double, double> seen;
    session();
    const int n = static_cast<int>(state.range(0));
    const QzArray<QzQntEntityData> records = gaebBenchWalls(n);
    double seconds = 0, fileSeconds = 0;
    for (auto _ : state) {
        JnUiGaeb2000Output writer;
        writer.mode = 2;
        writer.settings.phase = L"D81";
        writer.settings.currency = L"EUR";
        for (int row = 0; row < JnUiGaebOutputManager::kOptionRows; ++row) writer.bpRangeFlags1.Add(0xFFFFFFFFu);
        const auto begin = std::chrono::steady_clock::now();
        writer.writeBuildingParts(records, L"C:\\Gaeb\\bill.p81");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (!writer.success) throw std::runtime_error("the bill was not written");

        // The same bytes through the host file class alone.
        std::ifstream in(kv::WinPath::toNative(L"C:\\Gaeb\\bill.p81"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const CString text(bytes.c_str());
        const auto fileBegin = std::chrono::steady_clock::now();
        KvCFile file(L"C:\\Gaeb\\copy.p81", CFile::modeCreate | CFile::modeWrite);
        file.setEncoding(KvCFile::kAnsi);
        file.writeText(text.GetString());
        file.Close();
        fileSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - fileBegin).count();
    }
    countStepExponent(state, seen, n, seconds);
    state.counters["writer_to_file"] = fileSeconds > 0 ? seconds / fileSeconds : 0;
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_Gaeb2000BuildingPartBill)
    ->Apply([](benchmark::internal::Benchmark* b) {
        addSizes(b, {100, 1000, 10000}, 100);
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
