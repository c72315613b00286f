// The totals of the floor-area grid of other drawings for 1 to 64 listed
// drawings: every update reads each drawing from its file. Counters: "exponent"
// the growth against the number of drawings from the previous size, "unitsOnlyMs"
// reading the same drawings' unit settings alone, and "overUnitsOnly" the ratio
// of an update to that. And the current drawing's floor-area grid filled from
// 10 to 10,000 entries and totalled again: "exponent" as above, "overOnePass" the
// ratio of one fill and totalling to one plain pass summing the entries.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaAreasUi/JnUiExtFPGrid.h"
#include "ZevaAreasUi/JnUiExtFPGridComposite_2016.h"
#include "ZevaAreasUi/JnUiFloorAreaGrid.h"
#include "ZevaAreasUi/JnUiGridTotalsComposite_2016.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

struct FloorTotalsSession {
    BenchHostSession base{"floortotalsbench", L"ZevaAreasUi"};
    std::unique_ptr<KvDbDatabase> current;
    std::vector<std::wstring> files;
    FloorTotalsSession() {
        current = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(current.get());
        for (int i = 0; i < 64; ++i) {
            KvDbDatabase side(true, true);
            need(side.setInsunits(i % 2 == 0 ? 5 : 6));
            files.push_back(base.dir.file("side" + std::to_string(i) + ".dwg"));
            need(side.saveAs(files.back().c_str()));
        }
    }
    ~FloorTotalsSession() {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        current.reset();
    }
};

std::map<double, double>& secondsPerUpdate() {
    static std::map<double, double> m;
    return m;
}

void BM_ExtFloorAreaTotals(benchmark::State& state) {
    static FloorTotalsSession session;
    const int n = static_cast<int>(state.range(0));
    JnUiExtFPGridComposite_2016 composite(1305, 1119, 1122, 1534, 1533);
    auto* grid = dynamic_cast<JnUiExtFPGrid*>(composite.getProperty(1119));
    for (int i = 0; i < n; ++i) {
        JnDbFloorPlanAreaExtData e;
        e.path = session.files[static_cast<size_t>(i)].c_str();
        e.areaR = 100.0 + i;
        e.areaS = 10.0;
        grid->getVal().Add(e);
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        composite.updateTotals();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perUpdate = seconds / static_cast<double>(state.iterations());
    // The same drawings' unit settings read alone.
    const auto t0 = std::chrono::steady_clock::now();
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        KvDbDatabase side(false, true);
        if (side.readDwgFile(session.files[static_cast<size_t>(i)].c_str()) != Korv::eOk) continue;
        sum += QelUnit::lengthFactor(&side, 2, 0, 0) + QelUnit::areaScalingMode(&side);
    }
    const double unitsOnly = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(sum);
    state.counters["unitsOnlyMs"] = unitsOnly * 1000.0;
    state.counters["overUnitsOnly"] = unitsOnly > 0 ? perUpdate / unitsOnly : 0.0;
    countStepExponent(state, secondsPerUpdate(), n, perUpdate);
}
BENCHMARK(BM_ExtFloorAreaTotals)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {1, 4, 16, 64}, 4);
    b->Unit(benchmark::kMillisecond)->Iterations(3);
});

std::map<double, double>& secondsPerFill() {
    static std::map<double, double> m;
    return m;
}

void BM_CurrentFloorAreaGridFillAndTotals(benchmark::State& state) {
    static FloorTotalsSession session;
    const int n = static_cast<int>(state.range(0));
    JnUiGridTotalsComposite_2016 composite(1303, 1098, 1092, 1535, 1532, 1);
    auto* grid = dynamic_cast<JnUiFloorAreaGrid*>(composite.getProperty(1098));
    QzArray<JnDbFloorPlanAreaDwgData> list;
    for (int i = 0; i < n; ++i) {
        JnDbFloorPlanAreaDwgData e;
        e.name.Format(L"BGF_%d", i + 1);
        e.sign = i % 5 == 0 ? '-' : '+';
        e.areaClass = i % 2 == 0 ? L'R' : L'S';
        e.area = 10.0 + i % 7;
        list.Add(e);
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        grid->setVal(list);
        grid->updateGridFromValue();
        composite.updateTotals();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perFill = seconds / static_cast<double>(state.iterations());
    // One plain pass over the same entries, summing them by sign.
    const auto t0 = std::chrono::steady_clock::now();
    double sum = 0;
    for (int r = 0; r < 100; ++r)
        for (INT_PTR i = 0; i < list.GetSize(); ++i) sum += list[i].sign == '-' ? -list[i].area : list[i].area;
    const double onePass = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 100.0;
    benchmark::DoNotOptimize(sum);
    state.counters["overOnePass"] = onePass > 0 ? perFill / onePass : 0.0;
    countStepExponent(state, secondsPerFill(), n, perFill);
}
BENCHMARK(BM_CurrentFloorAreaGridFillAndTotals)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {10, 100, 1000, 10000}, 100);
    b->Unit(benchmark::kMillisecond)->Iterations(5);
});

} // namespace
BENCHMARK_MAIN();
