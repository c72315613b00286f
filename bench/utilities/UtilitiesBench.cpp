// The drawing utilities' segment connection: loose segments of closed squares and open zigzags
// in a grid, joined into rings and chains and handed out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaUtilDb/JnDbConnectSegments.h"
#include "ZevaUtilDb/QzDbDoubledObjManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObjectId.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

// n segments: half of them the sides of unit squares, half open zigzags of four segments, each
// figure in its own cell of a grid.
void addFigures(JnDbConnectSegments& c, long n) {
    const long figures = n / 4;
    long side = 1;
    while (side * side < figures) ++side;
    for (long f = 0; f < figures; ++f) {
        const double x = 3.0 * static_cast<double>(f % side), y = 3.0 * static_cast<double>(f / side);
        if (f % 2 == 0) {
            const KvGePoint3d corners[] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
            for (int i = 0; i < 4; ++i) c.addSegment(corners[i], corners[(i + 1) % 4], 0, KvDbObjectId());
        } else {
            for (int i = 0; i < 4; ++i)
                c.addSegment({x + 0.5 * i, y + (i % 2) * 0.5, 0}, {x + 0.5 * (i + 1), y + ((i + 1) % 2) * 0.5, 0}, 0,
                             KvDbObjectId());
        }
    }
}

void BM_ConnectSegments(benchmark::State& state) {
    const long n = static_cast<long>(state.range(0));
    long chains = 0;
    for (auto _ : state) {
        JnDbConnectSegments c(0.001, 1e-6, true);
        addFigures(c, n);
        c.run();
        KvArray<KvGePoint3d> points;
        QzArray<double> bulges;
        KvArray<KvDbObjectId> ids;
        chains = 0;
        for (bool first = true, more = true; more; first = false) {
            more = c.getNextSolution(points, bulges, ids, first);
            if (!points.isEmpty()) ++chains;
        }
        benchmark::DoNotOptimize(chains);
    }
    state.counters["chains"] = static_cast<double>(chains);
    state.SetComplexityN(n);
}
BENCHMARK(BM_ConnectSegments)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// n distinct lines on one layer (no doubles), 1 apart: only lines whose boxes meet are compared.
void BM_DoubledLines(benchmark::State& state) {
    static BenchHostSession session("utilitiesbench", L"ZevaUtilDb");
    const long n = static_cast<long>(state.range(0));
    KvDbDatabase db;
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db.modelSpaceId(), KvDb::kForWrite) != Korv::eOk)
        throw std::runtime_error("no model space");
    for (long i = 0; i < n; ++i) {
        auto* line = new KvDbLine(KvGePoint3d(static_cast<double>(i), 0, 0), KvGePoint3d(static_cast<double>(i), 1, 0));
        KvDbObjectId id;
        (void)space->appendKvDbEntity(id, line);
        line->close();
    }
    space->close();
    double seconds = 0;
    for (auto _ : state) {
        QzDbDoubledObjManager& manager = QzDbDoubledObjManager::instance();
        manager.addAllowedClass(KvDbLine::desc());
        int count = 0;
        const auto start = std::chrono::steady_clock::now();
        (void)manager.startChecking(L"Doubles", KvArray<KvDbObjectId>(), count);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        QzDbDoubledObjManager::killInstance();
        benchmark::DoNotOptimize(count);
    }
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    static std::map<double, double> seen;
    state.counters["per_line_us"] = seconds / static_cast<double>(state.iterations()) / static_cast<double>(n) * 1e6;
    countStepExponent(state, seen, static_cast<double>(n), seconds / static_cast<double>(state.iterations()));
    state.SetComplexityN(n);
}
BENCHMARK(BM_DoubledLines)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 800, 6400, 51200}, 800);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
});

} // namespace

BENCHMARK_MAIN();
