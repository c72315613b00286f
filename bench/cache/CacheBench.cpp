// The object cache: getObjectsOfType for the wall class in a drawing of n walls
// with one attached reference holding n walls more, with the cache off (every
// query walks the drawing) and on (the first query fills the lists).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "BenchSetup.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbWall.h"
#include "testkit/TempDir.h"

namespace {

void addWalls(KvDbDatabase& db, int n) {
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
    for (int i = 0; i < n; ++i) {
        auto* w = new QelDbWall();
        double x = 5.0 * (i % 100), y = 5.0 * (i / 100);
        need(w->set({x, y, 0}, {x + 4, y, 0}, 0.3, 2.5));
        KvDbObjectId id;
        need(ms->appendKvDbEntity(id, w));
        w->close();
    }
    ms->close();
}

// One drawing per size, made once: n walls and a reference to a drawing of n walls.
struct Drawing {
    testkit::TempDir folder{"zevacachebench"};
    std::unique_ptr<KvDbDatabase> db;
    explicit Drawing(int n) {
        {
            KvDbDatabase ext(true, true);
            addWalls(ext, n);
            need(ext.saveAs(folder.file("ext.dwg").c_str()));
        }
        db.reset(new KvDbDatabase());
        db->setFilename(folder.file("host.dwg").c_str());
        addWalls(*db, n);
        KvDbObjectId blk;
        need(kvdbAttachXref(db.get(), folder.file("ext.dwg").c_str(), L"EXT", blk));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        auto* ref = new KvDbBlockReference({1000, 0, 0}, blk);
        need(ms->appendKvDbEntity(ref));
        ref->close();
        ms->close();
    }
};

Drawing& drawing(int n) {
    static std::map<int, std::unique_ptr<Drawing>> made;
    auto& d = made[n];
    if (!d) d.reset(new Drawing(n));
    kvdbHostApplicationServices()->setWorkingDatabase(d->db.get());
    ZevaDbApp::updateXRefsData();
    return *d;
}

void query(benchmark::State& state, bool cacheOn) {
    const int n = static_cast<int>(state.range(0));
    drawing(n);
    QzDbCacheManager& cache = QzDbCacheManager::instance();
    cache.setActive(cacheOn, true);
    KvArray<KvDbObjectId> ids;
    for (auto _ : state) {
        cache.getObjectsOfType(QelDbWall::desc(), true, true, true, true, false, ids);
        benchmark::DoNotOptimize(ids.length());
    }
    if (ids.length() != 2 * n) state.SkipWithError("wrong number of walls");
    cache.setActive(false, true);
    state.SetComplexityN(n);
}

void BM_CacheOff(benchmark::State& state) { query(state, false); }
void BM_CacheOn(benchmark::State& state) { query(state, true); }

} // namespace

BENCHMARK(BM_CacheOff)->RangeMultiplier(10)->Range(100, 10000)->Complexity();
BENCHMARK(BM_CacheOn)->RangeMultiplier(10)->Range(100, 10000)->Complexity();
BENCHMARK_MAIN();
