// The collection of a window detail among n lines of model space: the lines lie one unit apart,
// each crossing the window's right edge, so every line the window meets is clipped. "Plies":
// n closed rectangles 10 x 1 stacked as the plies of walls, each sharing its long edges with
// its neighbours: the detail shows every shared edge once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <stdexcept>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaUtilUi/QzUiDetachManager.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

BenchHostSession& session() {
    static BenchHostSession s("utiluidetachbench", L"ZevaUtilUi");
    return s;
}

// n horizontal lines from (0, i) to (10, i).
void addDetachLines(KvDbDatabase& db, long n) {
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db.modelSpaceId(), KvDb::kForWrite) != Korv::eOk)
        throw std::runtime_error("no model space");
    for (long i = 0; i < n; ++i) {
        auto* line =
            new KvDbLine(KvGePoint3d(0, static_cast<double>(i), 0), KvGePoint3d(10, static_cast<double>(i), 0));
        line->setDatabaseDefaults(&db);
        (void)space->appendKvDbEntity(line);
        line->close();
    }
    space->close();
}

// n closed rectangles (0, i)-(10, i + 1).
void addDetachPlies(KvDbDatabase& db, long n) {
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db.modelSpaceId(), KvDb::kForWrite) != Korv::eOk)
        throw std::runtime_error("no model space");
    for (long i = 0; i < n; ++i) {
        auto* r = new KvDbPolyline;
        const double y = static_cast<double>(i);
        for (const KvGePoint2d& p :
             {KvGePoint2d(0, y), KvGePoint2d(10, y), KvGePoint2d(10, y + 1), KvGePoint2d(0, y + 1)})
            (void)r->addVertexAt(r->numVerts(), p);
        r->setClosed(true);
        r->setDatabaseDefaults(&db);
        (void)space->appendKvDbEntity(r);
        r->close();
    }
    space->close();
}

// `met` lines inside the window (all of them when 0); with `plies` the rectangles instead, all
// inside the window's height.
void runWindowDetail(benchmark::State& state, long met, std::map<double, double>& seen, bool plies = false) {
    session();
    const long n = static_cast<long>(state.range(0));
    if (!session().runScriptText("@new\n")) {
        state.SkipWithError("no drawing");
        return;
    }
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
    if (plies) addDetachPlies(*db, n);
    else addDetachLines(*db, n);
    const double top = plies ? static_cast<double>(n) + 0.5 : static_cast<double>(met > 0 ? met : n) - 0.5;
    QzUiDetachManager* manager = QzUiDetachManager::instance();
    double seconds = 0;
    std::size_t collected = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        (void)manager->detachByWindow(KvGePoint3d(-1, -0.5, 0), KvGePoint3d(5, top, 0), KvCmColor());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        collected = manager->entities.size();
    }
    manager->clearEntities();
    (void)session().runScriptText("@close\n");
    // Each line the window meets, and the outline; of the plies each left edge, each of the
    // n + 1 long edges once (cut at the window), and the outline.
    const std::size_t expected =
        plies ? static_cast<std::size_t>(2 * n + 2) : static_cast<std::size_t>(met > 0 ? met : n) + 1;
    if (collected != expected) {
        state.SkipWithError("the window's lines did not all reach the detail");
        return;
    }
    state.counters["entities"] = static_cast<double>(collected);
    countStepExponent(state, seen, static_cast<double>(n), seconds / static_cast<double>(state.iterations()));
    state.SetComplexityN(n);
}

void BM_DetachWindowOfAHundred(benchmark::State& state) {
    static std::map<double, double> seen;
    runWindowDetail(state, 100, seen);
}

void BM_DetachWindowOfPlies(benchmark::State& state) {
    static std::map<double, double> seen;
    runWindowDetail(state, 0, seen, true);
}

void BM_DetachWindowOfAll(benchmark::State& state) {
    static std::map<double, double> seen;
    runWindowDetail(state, 0, seen);
}

const bool kRegistered = [] {
    for (auto* b : {benchmark::RegisterBenchmark("BM_DetachWindowOfAHundred", BM_DetachWindowOfAHundred),
                    benchmark::RegisterBenchmark("BM_DetachWindowOfAll", BM_DetachWindowOfAll),
                    benchmark::RegisterBenchmark("BM_DetachWindowOfPlies", BM_DetachWindowOfPlies)}) {
        addSizes(b, {1000, 10000, 100000}, 1000);
        b->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
