// The shadow engine on generated boxes (solids on a grid, 1.5 × 2.5 × 3, 4 apart) under a
// distant light: the time of exploding the objects into polygons, of the library's tree and of
// posting the block, with the growth exponent of each phase from the next smaller count.
#include <benchmark/benchmark.h>

#include <map>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ShadowPhases.h"
#include "ZevaShadowDb/JnDbShadowEngine.h"
#include "ZevaShadowDb/ZevaShadowMathLibrary.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

using namespace shadowbench;

void loadModule() { static BenchHostSession session("shadowenginebench", L"ZevaShadowDb"); }

void BM_ShadowOfBoxes(benchmark::State& state) {
    loadModule();
    if (zs::shadowMath() == nullptr) {
        state.SkipWithError("the shadow library is not bound");
        return;
    }
    real = *zs::shadowMath();
    const zs::ShadowMathApi api = timingApi();
    const int n = static_cast<int>(state.range(0));
    static std::map<double, double> seen[3];
    double sums[3] = {0, 0, 0};
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KvDbDatabase db(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(&db);
        const KvArray<KvDbObjectId> ids = addBoxGrid(db, n);
        marks = Marks();
        state.ResumeTiming();
        JnDbShadowEngine engine;
        engine.setLibrary(&api);
        engine.setStyleData(new JnDbShadowStyleData(JnDbShadowStyleData::standard()));
        need(engine.builtUSVBSP(ids, {0, -1, 1}, {}, 0, 10));
        state.PauseTiming();
        sums[0] += seconds(marks.start, marks.tree);
        sums[1] += seconds(marks.tree, marks.post);
        sums[2] += seconds(marks.post, marks.end);
        ++runs;
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        state.ResumeTiming();
    }
    const char* const names[3] = {"explode", "library", "posting"};
    reportPhases(state, seen, n, sums, runs, names);
}

BENCHMARK(BM_ShadowOfBoxes)->Apply([](auto* b) {
    addSizes(b, {10, 32, 100, 316, 1000}, 32);
    b->ArgName("boxes")->Unit(benchmark::kMillisecond)->Iterations(1);
});

} // namespace

BENCHMARK_MAIN();
