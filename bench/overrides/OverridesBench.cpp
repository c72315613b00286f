// cleanDispPropsOverrides on drawings of 100 to 10,000 walls, each with one
// object override of its plan representation: the walk over every framework
// object and its override list. The growth exponent is the slope of log(time)
// over log(walls) between the sizes; the fitted complexity is printed last.
// The pass touches about 1.3 KB per wall, so repeated passes over 1,000 walls
// run from the processor's caches and over 10,000 walls from memory; the cold
// series evicts the caches before each pass, as a clean-up meets a drawing once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSetup.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

// A drawing of n walls in a row, each overriding the plan representation.
std::unique_ptr<KvDbDatabase> drawing(int n) {
    auto db = std::make_unique<KvDbDatabase>();
    need(QelDispRepManager::ensureDefaultDisplaySystem(db.get()));
    const KvDbObjectId plan = QelDispRepManager::getDispRep(db.get(), L"QelDbDispRepWallPlan");
    QelDbDispProps props;
    need(props.appendComponent(new QelDispCompEnt(L"Outline", 1)));
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
    for (int i = 0; i < n; ++i) {
        auto* w = new QelDbWall();
        need(w->set({0, 2.0 * i, 0}, {6, 2.0 * i, 0}, 0.24, 2.75));
        need(ms->appendKvDbEntity(w));
        need(qeldisplay::setOverride(w, plan, props));
        w->close();
    }
    ms->close();
    return db;
}

void BM_CleanDispPropsOverrides(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<KvDbDatabase> db = drawing(n);
    for (auto _ : state) need(QzDbEntityUtils::cleanDispPropsOverrides(db.get()));
    state.SetComplexityN(n);
}

void BM_CleanDispPropsOverridesCold(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<KvDbDatabase> db = drawing(n);
    static std::vector<char> evict(64 << 20); // twice the largest last-level cache at hand
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < evict.size(); i += 64) evict[i] = static_cast<char>(evict[i] + 1);
        benchmark::DoNotOptimize(evict.data());
        state.ResumeTiming();
        need(QzDbEntityUtils::cleanDispPropsOverrides(db.get()));
    }
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_CleanDispPropsOverrides)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_CleanDispPropsOverridesCold)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_MAIN();
