// Filing n entries into one dictionary, one write open per entry: the way style
// dictionaries grow as a command makes style after style. Each open keeps the
// dictionary's state for cancel, transactions and undo, so the series shows
// whether an open costs the same however many entries the dictionary holds.
// BM_AddEntryPerOpen runs without an undo group, BM_AddEntryPerOpenInUndoGroup
// inside one, as a command does (the group keeps the state of its first open).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSetup.h"
#include "kvdb/kvdb.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXrecord.h"

namespace {

KvDbObjectId newDictionary(KvDbDatabase* db) {
    KvDbDictionary* nod = nullptr;
    need(db->getNamedObjectsDictionary(nod, KvDb::kForWrite));
    auto* dict = new KvDbDictionary();
    KvDbObjectId id;
    need(nod->setAt(L"BENCH_ENTRIES", dict, id));
    dict->close();
    nod->close();
    return id;
}

void addEntries(KvDbObjectId dictId, int n) {
    for (int i = 0; i < n; ++i) {
        KvDbDictionary* dict = nullptr;
        need(kvdbOpenObject(dict, dictId, KvDb::kForWrite));
        auto* record = new KvDbXrecord();
        need(dict->setAt((L"Entry " + std::to_wstring(i)).c_str(), record));
        record->close();
        dict->close();
    }
}

void run(benchmark::State& state, bool inUndoGroup) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<KvDbDatabase>();
        const KvDbObjectId dictId = newDictionary(db.get());
        if (inUndoGroup) need(db->beginUndoGroup(L"BENCH"));
        state.ResumeTiming();
        addEntries(dictId, n);
        state.PauseTiming();
        if (inUndoGroup) need(db->endUndoGroup());
        db.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_AddEntryPerOpen(benchmark::State& state) { run(state, false); }
void BM_AddEntryPerOpenInUndoGroup(benchmark::State& state) { run(state, true); }

void sizes(benchmark::internal::Benchmark* b) {
    addSizes(b, {1000, 3162, 10000}, 1000);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}
BENCHMARK(BM_AddEntryPerOpen)->Apply(sizes);
BENCHMARK(BM_AddEntryPerOpenInUndoGroup)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
