// The shadow engine on generated boxes (solids on a grid, 1.5 × 2.5 × 3, 4 apart) under a
// distant light: the time of exploding the objects into polygons, of the library's tree and of
// posting the block, with the growth exponent of each phase from the next smaller count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaShadowDb/JnDbShadowEngine.h"
#include "ZevaShadowDb/ZevaShadowMathLibrary.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "volumod/Body.h"

namespace {

using Clock = std::chrono::steady_clock;

void loadModule() { static BenchHostSession session("shadowenginebench", L"ZevaShadowDb"); }

// The phase boundaries as the engine calls the library: the first polygon starts the explosion,
// scaleAndCalcAngles the tree, getFaces the posting, delVals ends it.
struct Marks {
    Clock::time_point start, tree, post, end;
    bool started = false;
};
Marks marks;
const zs::ShadowMathApi* real = nullptr;

zs::ShadowMathApi timingApi() {
    zs::ShadowMathApi api = *real;
    api.createPoints = [] {
        if (!marks.started) {
            marks.started = true;
            marks.start = Clock::now();
        }
        return real->createPoints();
    };
    api.scaleAndCalcAngles = [] {
        marks.tree = Clock::now();
        real->scaleAndCalcAngles();
    };
    api.getFaces = []() -> struct Polygon* {
        marks.post = Clock::now();
        return real->getFaces();
    };
    api.delVals = [] {
        marks.end = Clock::now();
        real->delVals();
    };
    return api;
}

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_ShadowOfBoxes(benchmark::State& state) {
    loadModule();
    real = zs::shadowMath();
    if (real == nullptr) {
        state.SkipWithError("the shadow library is not bound");
        return;
    }
    const zs::ShadowMathApi api = timingApi();
    const int n = static_cast<int>(state.range(0));
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    static std::map<double, double> seen[3];
    double sums[3] = {0, 0, 0};
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KvDbDatabase db(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(&db);
        KvArray<KvDbObjectId> ids;
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            auto* solid = new KvDb3dSolid;
            const Volumod::Point3d corner(4.0 * (i % side), 4.0 * (i / side), 0);
            need(solid->setBody(Volumod::Body::box(corner, Volumod::Vector3d(1.5, 2.5, 3))));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, solid));
            solid->close();
            ids.append(id);
        }
        ms->close();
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
    const char* names[3] = {"explode", "library", "posting"};
    for (int p = 0; p < 3; ++p) {
        const double each = sums[p] / std::max(runs, 1);
        countStepExponent(state, seen[p], n, std::max(each, 1e-9));
        state.counters[std::string(names[p]) + "_ms"] = each * 1e3;
        state.counters[std::string(names[p]) + "_exp"] = state.counters["exponent"];
    }
    state.counters.erase("exponent");
}

BENCHMARK(BM_ShadowOfBoxes)->Apply([](auto* b) {
    addSizes(b, {10, 32, 100, 316, 1000}, 32);
    b->ArgName("boxes")->Unit(benchmark::kMillisecond)->Iterations(1);
});

} // namespace

BENCHMARK_MAIN();
