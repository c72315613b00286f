// Copying n window styles from a catalogue file into a drawing in one bulk
// clone (copyStyles, reading the file included), against the host's own
// wblockCloneObjects of the same records from the same file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSetup.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "testkit/TempDir.h"

namespace {

struct Catalogue {
    testkit::TempDir folder{"zeva-copy-bench"};
    std::wstring path;
    QzArray<CString> names;
    explicit Catalogue(int n) {
        KvDbDatabase db(true, true);
        for (int i = 0; i < n; ++i) {
            const std::wstring name = L"Fenster " + std::to_wstring(i);
            KvDbObjectId id;
            need(QelDbStyle::create(&db, QelDbWindowStyle::desc(), name.c_str(), id));
            names.Add(name.c_str());
        }
        path = folder.file("catalog.dwg");
        need(db.saveAs(path.c_str()));
    }
};

void BM_CopyStyles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Catalogue catalogue(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(target.get());
        state.ResumeTiming();
        if (!QzUiStyleManager::instance().copyStyles(catalogue.path.c_str(), CString(), QelDbWindowStyle::desc(),
                                                     catalogue.names, KvDb::kDrcIgnore, true))
            state.SkipWithError("copyStyles failed");
        state.PauseTiming();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        target.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_HostWblockClone(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Catalogue catalogue(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<KvDbDatabase>(true, true);
        state.ResumeTiming();
        KvDbDatabase side(false, true);
        need(side.readDwgFile(catalogue.path.c_str(), KvDb::kForReadAndWriteNoShare, false, nullptr));
        QelDict from(qelarch::styleDictionaryName(QelDbWindowStyle::desc()), QelDbWindowStyle::desc(), &side);
        QelDict to(qelarch::styleDictionaryName(QelDbWindowStyle::desc()), QelDbWindowStyle::desc(), target.get());
        KvDbObjectIdArray ids;
        for (INT_PTR i = 0; i < catalogue.names.GetSize(); ++i) {
            KvDbObjectId id;
            need(from.getIdExact(catalogue.names[i].GetString(), id));
            ids.append(id);
        }
        KvDbObjectId owner;
        need(to.dictionaryId(owner, true));
        KvDbIdMapping map;
        need(map.setDestDb(target.get()));
        need(target->wblockCloneObjects(ids, owner, map, KvDb::kDrcIgnore, false));
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void styleCounts(benchmark::internal::Benchmark* b) {
    addSizes(b, {10, 32, 100, 316, 1000}, 32);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_CopyStyles)->Apply(styleCounts)->Complexity();
BENCHMARK(BM_HostWblockClone)->Apply(styleCounts)->Complexity();
BENCHMARK_MAIN();
