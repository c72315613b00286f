// The tender database's object-material cache and catalogue-tree filing:
// - materials of one object inserted in a mixed order, each found and each removed
//   again, for 1,000 to 100,000 materials (the counter "exponent" is the growth from
//   the next smaller size; the goal is n log n, an exponent near 1.1);
// - a catalogue tree of 10,000 positions in 100 groups written and read in its filed form.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <vector>

#include "BenchSetup.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "kvbase/format.h"

namespace {

std::vector<JnDbMatId> keys(int n) {
    std::vector<JnDbMatId> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // A mixed order: a multiplier prime to n walks every key once.
        const long long k = (static_cast<long long>(i) * 7919) % n;
        out[static_cast<size_t>(i)].setCode(kv::format(L"%09lld", k).c_str());
        out[static_cast<size_t>(i)].setApplySrc(JnDbMatId::kObjectSelection);
    }
    return out;
}

void BM_CacheMaterials(benchmark::State& state) {
    static std::map<double, double> seen;
    const int n = static_cast<int>(state.range(0));
    const std::vector<JnDbMatId> ids = keys(n);
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        JnFastList<JnDbDataCacheMaterial> list;
        std::vector<JnDbDataCacheMaterial*> made;
        made.reserve(ids.size());
        for (const JnDbMatId& id : ids) {
            auto* m = new JnDbDataCacheMaterial;
            m->mData.setMatId(id);
            list.insert(m);
            made.push_back(m);
        }
        JnDbDataCacheMaterial probe;
        for (const JnDbMatId& id : ids) {
            probe.mData.setMatId(id);
            benchmark::DoNotOptimize(list.find(probe));
        }
        const auto removing = std::chrono::steady_clock::now();
        for (JnDbDataCacheMaterial* m : made) {
            list.remove(m);
            delete m;
        }
        const auto end = std::chrono::steady_clock::now();
        seconds = std::chrono::duration<double>(end - begin).count();
        state.counters["removeShare"] = std::chrono::duration<double>(end - removing).count() / seconds;
    }
    state.SetComplexityN(n);
    countStepExponent(state, seen, n, seconds);
}
BENCHMARK(BM_CacheMaterials)
    ->Apply([](benchmark::internal::Benchmark* b) {
        addSizes(b, {1000, 10000, 100000}, 1000);
    })
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// The list alone, with small elements: its own growth apart from the memory the cache's
// records take.
struct Key : JnFastListNode<Key> {
    long long k = 0;
    bool operator<(const Key& o) const { return k < o.k; }
    bool operator>(const Key& o) const { return k > o.k; }
    bool operator==(const Key& o) const { return k == o.k; }
};

void BM_FastListKeys(benchmark::State& state) {
    static std::map<double, double> seen;
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        JnFastList<Key> list;
        std::vector<Key> made(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            made[static_cast<size_t>(i)].k = (static_cast<long long>(i) * 7919) % n;
            list.insert(&made[static_cast<size_t>(i)]);
        }
        Key probe;
        for (int i = 0; i < n; ++i) {
            probe.k = i;
            benchmark::DoNotOptimize(list.find(probe));
        }
        for (Key& k : made) list.remove(&k);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.SetComplexityN(n);
    countStepExponent(state, seen, n, seconds);
}
BENCHMARK(BM_FastListKeys)
    ->Apply([](benchmark::internal::Benchmark* b) {
        addSizes(b, {1000, 10000, 100000}, 1000);
    })
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

JnDbExtCatalogDataGroup tree(int positions) {
    JnDbExtCatalogDataGroup root;
    root.setType(JnDbExtCatalogDataGroup::kGroup);
    root.setCatalogType(0);
    const int groups = 100;
    for (int g = 0; g < groups; ++g) {
        JnDbExtCatalogDataGroup group;
        group.setType(JnDbExtCatalogDataGroup::kGroup);
        group.setName(kv::format(L"Gruppe %d", g).c_str());
        for (int p = 0; p < positions / groups; ++p) {
            JnDbExtCatalogDataGroup pos;
            pos.setType(JnDbExtCatalogDataGroup::kPosition);
            pos.setName(L"Mauerwerk aus Hochlochziegeln");
            pos.setCode(kv::format(L"K,%d,%d", g, p).c_str());
            pos.setCurrency(L"EUR");
            pos.setFormula(L"A*h");
            pos.setPrice(48.5);
            pos.setDescription(L"Dünnbettmörtel, 36,5 cm");
            pos.setInternalCode(kv::format(L"%06d.2412181000000", g * 1000 + p).c_str());
            group.getChilds().Add(std::move(pos));
        }
        root.getChilds().Add(std::move(group));
    }
    return root;
}

void BM_CatalogueTreeFiling(benchmark::State& state) {
    const JnDbExtCatalogDataGroup source = tree(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TapeFiler tape(KvDb::kFileFiler);
        need(source.dwgOutFields(&tape, 12));
        JnDbExtCatalogDataGroup back;
        need(back.dwgInFields(&tape, 12));
        benchmark::DoNotOptimize(back.getChilds().GetSize());
    }
}
BENCHMARK(BM_CatalogueTreeFiling)
    ->Apply([](benchmark::internal::Benchmark* b) {
        addSizes(b, {1000, 10000}, 1000);
    })
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
