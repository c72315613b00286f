// The building-part take-off by the standard selection over generated houses of about
// 100, 316, 1,000, 3,162 and 10,000 building parts (houses of four walls 10 x 8, each wall
// with one window 2.00 x 1.40 that is deducted). The time per part should not grow with N
// (growth exponent about 1: compare the times of two sizes). BM_ModelerWorkOfTakeOff does
// only the modeler work a wall record strictly needs: the wall's body with its openings
// cut and each opening's body; the ratio of the two times per part is the take-off's
// overhead over that work ("msPerPart" of each; the take-off's first run on the fresh
// drawing, which also numbers the parts, is "firstRunMsPerPart"). Under the test runner
// (KORVEX_TEST) only the two smallest sizes run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../quantities_db/src/calc/JnDbQntCalculationChain.h"
#include "BenchSetup.h"
#include "HousesScene.h"
#include "WallRowsModelerWork.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"

namespace {

void BM_TakeOffOfHouses(benchmark::State& state) {
    Houses houses(static_cast<int>(state.range(0)));
    JnDbQntBpCalculationManager manager;
    double area = 0.0;
    auto run = [&]() {
        QzArray<QzQntEntityData> records;
        need(manager.collectEntitiesByStandardSelection(records));
        area = 0.0;
        for (INT_PTR r = 0; r < records.GetSize(); ++r)
            if (auto* wall = dynamic_cast<const QzQntWallData*>(records[r].quantities())) area += wall->area;
        benchmark::DoNotOptimize(area);
    };
    // The first run on a fresh drawing also numbers every part; it is timed on its own, so
    // that every size measures the same repeated run (large sizes get a single iteration).
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const double firstSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long long queriesBefore = qelarch::testing::bodyQueryCount();
    for (auto _ : state) run();
    // 78.8 m2 of wall area per house: 90 m2 less four windows of 2.8 m2.
    if (std::abs(area - 78.8 * static_cast<double>(houses.walls.size()) / 4.0) > 1e-3)
        state.SkipWithError(("the walls were not measured: " + std::to_string(area)).c_str());
    state.SetComplexityN(houses.parts);
    state.counters["parts"] = houses.parts;
    state.counters["firstRunMsPerPart"] = 1000.0 * firstSeconds / houses.parts;
    state.counters["msPerPart"] = benchmark::Counter(
        houses.parts * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // How often a run asks the host for a wall's bodies instead of the adapters' caches.
    state.counters["wallBodyQueriesPerPart"] = static_cast<double>(qelarch::testing::bodyQueryCount() - queriesBefore) /
                                               (static_cast<double>(state.iterations()) * houses.parts);
}

void BM_ModelerWorkOfTakeOff(benchmark::State& state) {
    Houses houses(static_cast<int>(state.range(0)));
    double volume = 0.0;
    for (auto _ : state) {
        volume = wallRowsModelerWork(houses.walls, houses.windows);
        benchmark::DoNotOptimize(volume);
    }
    state.SetComplexityN(houses.parts);
    state.counters["parts"] = houses.parts;
    state.counters["msPerPart"] = benchmark::Counter(
        houses.parts * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

int main(int argc, char** argv) {
    // The settings class, which the module's start-up registers, makes the settings object.
    ZevaDbVarsAreasQuantities::rxInit();
    kvrxBuildClassHierarchy();
    registerPartCountSeries({benchmark::RegisterBenchmark("BM_TakeOffOfHouses", BM_TakeOffOfHouses),
                             benchmark::RegisterBenchmark("BM_ModelerWorkOfTakeOff", BM_ModelerWorkOfTakeOff)});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
