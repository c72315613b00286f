// The planes manager over many walls: applying the visibility switches to every entity of the
// layouts, collecting the dialog's kinds, following a moved plane, and connecting one entity
// after the other with an undo group open, as picking rooms on one storey does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <vector>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbWall.h"

namespace {

using Manager = ZevaDbPlanesManager;

void loadPlanesModule() {
    static BenchHostSession session("planesbench", L"ZevaBaseDb");
    static bool loaded = [] {
        if (!KvRxDynamicLinker::instance()->loadModule(L"ZevaPlanesDb", false))
            throw std::runtime_error("the planes module did not load");
        return true;
    }();
    (void)loaded;
}

// A metre drawing with planes at 0 and 3 and n walls, every other one connected.
struct Drawing {
    KvDbDatabase db{true, true};
    Manager* manager = nullptr;
    explicit Drawing(int walls, bool connectAll = false) {
        loadPlanesModule();
        kvdbHostApplicationServices()->setWorkingDatabase(&db);
        need(db.setInsunits(6));
        need(Manager::attach(&db));
        need(Manager::open(manager, KvDb::kForWrite, &db));
        Manager::JnRefPlane p;
        manager->addPlane(p);
        p.elevation = 3.0;
        manager->addPlane(p);
        manager->setBottom(1);
        manager->setTop(2);
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < walls; ++i) {
            auto* w = new QelDbWall;
            need(w->set(KvGePoint3d(i, 0, 0), KvGePoint3d(i + 0.9, 0, 0), 0.24, 2.5));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, w));
            if ((connectAll || i % 2 == 0) && !manager->connect(w, Manager::kConnexTop))
                throw std::runtime_error("a wall did not connect");
            w->close();
        }
        ms->close();
    }
    ~Drawing() {
        if (manager) manager->close();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
};

std::map<double, double> gRefreshTimes, gDataTimes;

void BM_RefreshVisibility(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Drawing drawing(n);
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        drawing.manager->setUnconnectedVisible(Manager::kWall, runs % 2 != 0); // every run changes half
        const auto t0 = std::chrono::steady_clock::now();
        drawing.manager->refreshVisibility();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    state.SetComplexityN(n);
    countStepExponent(state, gRefreshTimes, n, seconds / static_cast<double>(runs));
}

void BM_GetVisibilityData(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Drawing drawing(n);
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        Manager::JnVizData data;
        const auto t0 = std::chrono::steady_clock::now();
        drawing.manager->getVisibilityData(data);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(data.connected.size());
        ++runs;
    }
    state.SetComplexityN(n);
    countStepExponent(state, gDataTimes, n, seconds / static_cast<double>(runs));
}

// The update of every connected wall after the top plane moved, against placing one wall
// directly (connect of a fresh wall) times the walls.
void BM_UpdateEntitiesConnectedTo(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Drawing drawing(n, true);
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        Manager::JnRefPlane top = drawing.manager->plane(2);
        top.elevation = runs % 2 == 0 ? 2.8 : 3.0;
        drawing.manager->modPlane(top);
        const auto t0 = std::chrono::steady_clock::now();
        drawing.manager->initUpdate();
        need(drawing.manager->updateEntitiesConnectedTo(1));
        need(drawing.manager->updateEntitiesConnectedTo(2));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    // One placement: a wall connected on its own.
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, drawing.db.modelSpaceId(), KvDb::kForWrite));
    const auto t0 = std::chrono::steady_clock::now();
    constexpr int kSingles = 200;
    for (int i = 0; i < kSingles; ++i) {
        auto* w = new QelDbWall;
        need(w->set(KvGePoint3d(-i - 1, 5, 0), KvGePoint3d(-i - 0.1, 5, 0), 0.24, 2.5));
        KvDbObjectId id;
        need(ms->appendKvDbEntity(id, w));
        (void)drawing.manager->connect(w, Manager::kConnexTop);
        w->close();
    }
    const double single = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kSingles;
    ms->close();
    state.counters["perWall"] = (seconds / static_cast<double>(runs) / n) / single;
}

std::map<double, double> gConnectTimes;

// The picks in one undo group; a function of its own, so that an instruction count can be
// taken of it alone (callgrind --toggle-collect).
[[gnu::noinline]] void connectEachInItsOwnOpen(KvDbDatabase& db, const std::vector<KvDbObjectId>& ids) {
    need(db.beginUndoGroup(L"picks"));
    for (const KvDbObjectId& id : ids) {
        Manager* manager = nullptr;
        need(Manager::open(manager, KvDb::kForWrite, &db));
        if (!manager->connect(id, Manager::kConnexTop)) throw std::runtime_error("a wall did not connect");
        manager->close();
    }
    need(db.endUndoGroup());
}

// 100 fresh walls connected to a storey of n connected walls, each in a write open of its own
// inside one undo group (as each picked room is), then undone: the time per connection should
// not grow with the walls already connected.
void BM_ConnectEachInItsOwnOpen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Drawing drawing(n, true);
    drawing.manager->close();
    drawing.manager = nullptr;
    drawing.db.setUndoRecording(true);
    constexpr int kPicks = 100;
    std::vector<KvDbObjectId> fresh;
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, drawing.db.modelSpaceId(), KvDb::kForWrite));
    for (int i = 0; i < kPicks; ++i) {
        auto* w = new QelDbWall;
        need(w->set(KvGePoint3d(-i - 1, 5, 0), KvGePoint3d(-i - 0.1, 5, 0), 0.24, 2.5));
        KvDbObjectId id;
        need(ms->appendKvDbEntity(id, w));
        w->close();
        fresh.push_back(id);
    }
    ms->close();
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        connectEachInItsOwnOpen(drawing.db, fresh);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        need(drawing.db.undo(1));
        ++runs;
    }
    state.SetComplexityN(n);
    countStepExponent(state, gConnectTimes, n, seconds / static_cast<double>(runs));
}

} // namespace

BENCHMARK(BM_ConnectEachInItsOwnOpen)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {1000, 3162, 10000, 31623}, 1000);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
});
BENCHMARK(BM_RefreshVisibility)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {1000, 10000, 100000}, 1000);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
});
BENCHMARK(BM_GetVisibilityData)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {1000, 10000, 100000}, 1000);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
});
BENCHMARK(BM_UpdateEntitiesConnectedTo)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {10000}, 1000);
    if (smokeRun()) b->Arg(1000);
    b->Unit(benchmark::kMillisecond);
});
BENCHMARK_MAIN();
