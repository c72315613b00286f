// The property-set manager's definition cache: look-ups of every material among 1,000
// to 100,000 cached definitions in the cache, against the same look-ups in an ordered
// map of the same keys (goal: at most twice the map's time; the counter "ratio" gives a
// run's time against the map's run of the same size). The cache's ordered list alone
// (the indexed list the object cache uses too) runs beside them for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "ZevaGaebExportDb/JnDbDataCacheDefinitions.h"
#include "kvbase/format.h"

namespace {

std::vector<JnDbDataCacheDefinition> keys(int n) {
    std::vector<JnDbDataCacheDefinition> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // A mixed order: a multiplier prime to n walks every key once.
        const long long k = (static_cast<long long>(i) * 7919) % n;
        JnDbDataCacheDefinition& e = out[static_cast<size_t>(i)];
        e.mMatId.setCode(kv::format(L"%09lld", k).c_str());
        e.mMatId.setApplySrc(JnDbMatId::kObjectSelection);
        e.mMatId.setObjectType(41);
        e.mName = kv::format(L"Position %lld", k).c_str();
        e.mCatalogType = 0;
        e.mDrawing = 1;
    }
    return out;
}

struct Less {
    bool operator()(const JnDbDataCacheDefinition* a, const JnDbDataCacheDefinition* b) const { return *a < *b; }
};

std::map<int, double>& mapSeconds() {
    static std::map<int, double> seconds;
    return seconds;
}

void BM_DefinitionCacheMap(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<JnDbDataCacheDefinition> entries = keys(n);
    std::map<const JnDbDataCacheDefinition*, int, Less> map;
    for (int i = 0; i < n; ++i) map.emplace(&entries[static_cast<size_t>(i)], i);
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        int found = 0;
        for (const JnDbDataCacheDefinition& e : entries) found += map.count(&e) != 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    mapSeconds()[n] = seconds / static_cast<double>(state.iterations());
}

void reportRatio(benchmark::State& state, int n, double seconds) {
    const double mine = seconds / static_cast<double>(state.iterations());
    const auto map = mapSeconds().find(n);
    if (map != mapSeconds().end() && map->second > 0) state.counters["ratio"] = mine / map->second;
}

/// Times finding every entry in `cache` (a list or the cache, filled with copies of the entries).
template <class Cache>
void lookUpAll(benchmark::State& state, Cache& cache) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<JnDbDataCacheDefinition> entries = keys(n);
    for (const JnDbDataCacheDefinition& e : entries) cache.insert(new JnDbDataCacheDefinition(e));
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        int found = 0;
        for (const JnDbDataCacheDefinition& e : entries) found += cache.find(e) != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(found);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    reportRatio(state, n, seconds);
}

void BM_DefinitionCacheList(benchmark::State& state) {
    JnFastList<JnDbDataCacheDefinition> list(true, 0);
    lookUpAll(state, list);
}

void BM_DefinitionCache(benchmark::State& state) {
    JnDbDataCacheDefinitions cache;
    lookUpAll(state, cache);
}

BENCHMARK(BM_DefinitionCacheMap)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefinitionCacheList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefinitionCache)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
