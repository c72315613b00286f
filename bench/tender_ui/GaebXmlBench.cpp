// The GAEB DA XML building-part bill for 100 to 10,000 wall records (two plies and one
// window each). The counter "exponent" is the growth from the next smaller count;
// "writer_to_serialise" is the writer's time over the time libxml2 takes to serialise the
// finished tree (the written file, read back) into a buffer; "collection_share" the part of
// the writer's time that the output manager's merging of the records takes; "walk_exponent"
// and "walk_to_serialise" the same for the writer without that merging.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <map>
#include <stdexcept>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "GaebBenchWalls.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/JnUiGaebXMLOutput.h"
#include "kvbase/WinPath.h"

namespace {

BenchHostSession& session() {
    static BenchHostSession s("gaebxmlbench", L"ZevaGaebExportUi");
    gaebBenchInstallAreas();
    return s;
}

void BM_GaebXmlBuildingPartBill(benchmark::State& state) {
    static std::map<double, double> seen, seenWalk;
    session();
    CoInitialize(nullptr);
    const int n = static_cast<int>(state.range(0));
    const QzArray<QzQntEntityData> records = gaebBenchWalls(n);
    double seconds = 0, serialiseSeconds = 0, collectSeconds = 0;
    for (auto _ : state) {
        JnUiGaebXMLOutput writer;
        writer.mode = 2;
        writer.settings.phase = L"D81";
        writer.settings.currency = L"EUR";
        for (int row = 0; row < JnUiGaebOutputManager::kOptionRows; ++row) writer.bpRangeFlags1.Add(0xFFFFFFFFu);
        const auto begin = std::chrono::steady_clock::now();
        writer.writeBuildingParts(records, L"C:\\Gaeb\\bill.x81");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (!writer.success) throw std::runtime_error("the bill was not written");

        QzArray<QzQntEntityData> copy = records;
        const auto collectBegin = std::chrono::steady_clock::now();
        JnUiGaebOutputManager::instance()->collectEntityMaterials(copy);
        collectSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - collectBegin).count();

        xmlDocPtr tree = xmlReadFile(kv::WinPath::toNative(L"C:\\Gaeb\\bill.x81").c_str(), nullptr, XML_PARSE_NONET);
        if (tree == nullptr) throw std::runtime_error("the bill does not parse");
        const auto serialiseBegin = std::chrono::steady_clock::now();
        xmlChar* text = nullptr;
        int size = 0;
        xmlDocDumpMemoryEnc(tree, &text, &size, "UTF-8");
        serialiseSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - serialiseBegin).count();
        benchmark::DoNotOptimize(size);
        xmlFree(text);
        xmlFreeDoc(tree);
    }
    CoUninitialize();
    const double walk = seconds - collectSeconds;
    countStepExponent(state, seenWalk, n, walk);
    state.counters["walk_exponent"] = state.counters["exponent"];
    state.counters["walk_to_serialise"] = serialiseSeconds > 0 ? walk / serialiseSeconds : 0;
    countStepExponent(state, seen, n, seconds);
    state.counters["writer_to_serialise"] = serialiseSeconds > 0 ? seconds / serialiseSeconds : 0;
    state.counters["collection_share"] = seconds > 0 ? collectSeconds / seconds : 0;
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_GaebXmlBuildingPartBill)
    ->Apply([](benchmark::internal::Benchmark* b) {
        addSizes(b, {100, 1000, 10000}, 100);
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
