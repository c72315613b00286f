// The take-off and wall changes on generated houses of about 100 to 10,000 building parts
// whose drawing went through the module's per-drawing set-up, so that the relation graph
// is live (rooms, room groups and floor areas listen to the walls): every wall or opening
// modified asks the graph for its listeners. BM_TakeOffNumbersLiveGraph times the first
// take-off of a fresh drawing, which numbers every part; BM_WallChangesLiveGraph modifies
// every wall once. The "exponent" counter is the growth from the next smaller size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "../../quantities_db/src/calc/JnDbQntCalculationChain.h"
#include "BenchHost.h"
#include "BenchSetup.h"
#include "HousesScene.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "qelbase/QelObjRelGraph.h"

namespace {

BenchHostSession& session() {
    static BenchHostSession s("livegraphbench", L"ZevaQuantitiesDb");
    return s;
}

// Houses whose drawing the module has set up.
struct LiveHouses : Houses {
    explicit LiveHouses(int n) : Houses(n) {
        ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
        if (app == nullptr || app->initDwg() != KvRx::kRetOK) throw std::runtime_error("no per-drawing set-up");
        // Floor areas listen to walls from the set-up on: the graph is live.
        QelObjRelGraph* graph = QelObjRelGraph::graphOf(db.get());
        if (graph == nullptr || graph->classRelationFlags(kvrxFindKvRxClass(L"ZevaDbFloorArea"), QelDbWall::desc()) < 0)
            throw std::runtime_error("the relation graph is not live");
    }
};

void BM_TakeOffNumbersLiveGraph(benchmark::State& state) {
    (void)session();
    static std::map<double, double> seen;
    double seconds = 0;
    int parts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto houses = std::make_unique<LiveHouses>(static_cast<int>(state.range(0)));
        parts = houses->parts;
        JnDbQntBpCalculationManager manager;
        QzArray<QzQntEntityData> records;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        need(manager.collectEntitiesByStandardSelection(records));
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (records.GetSize() < static_cast<INT_PTR>(houses->walls.size()))
            state.SkipWithError("the walls were not measured");
        state.PauseTiming();
        houses.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(parts);
    state.counters["parts"] = parts;
    countStepExponent(state, seen, parts, seconds);
}

void BM_WallChangesLiveGraph(benchmark::State& state) {
    (void)session();
    static std::map<double, double> seen;
    LiveHouses houses(static_cast<int>(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const KvDbObjectId& id : houses.walls) {
            QelDbWall* wall = nullptr;
            need(kvdbOpenObject(wall, id, KvDb::kForWrite));
            wall->assertWriteEnabled();
            wall->close(); // modified: the graph looks for the wall's listeners
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetComplexityN(houses.parts);
    state.counters["parts"] = houses.parts;
    countStepExponent(state, seen, houses.parts, seconds);
}

} // namespace

int main(int argc, char** argv) {
    for (auto* b : {benchmark::RegisterBenchmark("BM_TakeOffNumbersLiveGraph", BM_TakeOffNumbersLiveGraph),
                    benchmark::RegisterBenchmark("BM_WallChangesLiveGraph", BM_WallChangesLiveGraph)}) {
        addSizes(b, {100, 316, 1000, 3162, 10000}, 316);
        b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
