// Breaking and trimming lines at a fence among n lines of model space: each run's fence crosses
// ten other lines, so the time is the walk over model space and its intersections.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <stdexcept>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaUtilUi/JnUiLineCommands.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

BenchHostSession& session() {
    static BenchHostSession s("utiluitoolsbench", L"ZevaUtilUi");
    return s;
}

// n horizontal lines of length 10, one per unit of height.
void addLines(KvDbDatabase& db, long n) {
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db.modelSpaceId(), KvDb::kForWrite) != Korv::eOk)
        throw std::runtime_error("no model space");
    for (long i = 0; i < n; ++i) {
        auto* line =
            new KvDbLine(KvGePoint3d(0, static_cast<double>(i), 0), KvGePoint3d(10, static_cast<double>(i), 0));
        (void)space->appendKvDbEntity(line);
        line->close();
    }
    space->close();
}

void runFences(benchmark::State& state, bool trim, std::map<double, double>& seen) {
    session();
    const long n = static_cast<long>(state.range(0));
    KvDbDatabase db;
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    addLines(db, n);
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    double seconds = 0;
    long run = 0;
    for (auto _ : state) {
        // A fresh band of ten lines for each run.
        const double low = static_cast<double>((run * 10) % (n - 10)) - 0.5;
        ++run;
        input.point(KvGePoint3d(5, low, 0));
        input.point(KvGePoint3d(5, low + 10, 0));
        if (trim) input.point(KvGePoint3d(8, low + 5, 0));
        const auto start = std::chrono::steady_clock::now();
        if (trim) zeva::utilui::lines::trimLines();
        else zeva::utilui::lines::breakLines();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        input.endCommand();
    }
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    countStepExponent(state, seen, static_cast<double>(n), seconds / static_cast<double>(state.iterations()));
    state.SetComplexityN(n);
}

void BM_BreakFence(benchmark::State& state) {
    static std::map<double, double> seen;
    runFences(state, false, seen);
}

void BM_TrimFence(benchmark::State& state) {
    static std::map<double, double> seen;
    runFences(state, true, seen);
}

// The test run measures the two smaller sizes only.
const bool kRegistered = [] {
    for (auto* b : {benchmark::RegisterBenchmark("BM_BreakFence", BM_BreakFence),
                    benchmark::RegisterBenchmark("BM_TrimFence", BM_TrimFence)}) {
        addSizes(b, {1000, 10000, 100000}, 10000);
        b->Iterations(20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
