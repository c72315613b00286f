// "ZEVA_SHADOW" as a user runs it, on 10 to 1,000 generated boxes (solids on a grid,
// 1.5 × 2.5 × 3, 4 apart): the shadow dialog answered with a distant light towards (0, -1, 1),
// every object selected. Besides the whole command, the time of exploding the objects, of the
// library's tree and of posting the block, each with its growth exponent from the next smaller
// count. BM_ShadowCommandOnHouses does the same on the road's generated buildings of 10 to 1,000
// rooms (houses of four walls with a window each), opened from a saved drawing.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>

#include "../quantities/HousesScene.h"
#include "BenchHost.h"
#include "BenchSetup.h"
#include "ShadowPhases.h"
#include "ZevaShadowDb/ZevaShadowMathLibrary.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

using namespace shadowbench;

BenchHostSession& session() {
    static BenchHostSession s("shadowcommandbench", L"ZevaShadowUi");
    return s;
}

// The command binds the library through the database module; its table is swapped for one that
// notes the boundaries and calls the library's own functions.
void installTimingApi() {
    static bool installed = false;
    if (installed) return;
    auto* bound = const_cast<zs::ShadowMathApi*>(zs::shadowMath());
    if (bound == nullptr) return;
    real = *bound;
    *bound = timingApi();
    installed = true;
}

bool runScript(const std::string& text) {
    const std::string path = session().dir.path + "/shadow.kvs";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    return session().host->runScript(path);
}

// Runs the command once per iteration on the drawing `prepare` makes (untimed), and reports
// the phases and the whole command for the size n.
template <typename Prepare>
void timeShadowCommand(benchmark::State& state, int n, std::map<double, double> (&seen)[4], Prepare prepare) {
    double sums[4] = {0, 0, 0, 0};
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!prepare()) return;
        marks = Marks();
        state.ResumeTiming();
        const Clock::time_point begin = Clock::now();
        const bool ran = runScript("@dialog ZevaShadowUi:1000 { set 1012 \"0\"; set 1015 \"-1\"; set 1016 \"1\"; ok }\n"
                                   "ZEVA_SHADOW\n@select all\n");
        const Clock::time_point done = Clock::now();
        state.PauseTiming();
        if (!ran || !marks.started) {
            state.SkipWithError("the command did not compute a shadow");
            return;
        }
        sums[0] += seconds(marks.start, marks.tree);
        sums[1] += seconds(marks.tree, marks.post);
        sums[2] += seconds(marks.post, marks.end);
        sums[3] += seconds(begin, done);
        ++runs;
        (void)runScript("@close\n");
        state.ResumeTiming();
    }
    const char* const names[4] = {"explode", "library", "posting", "command"};
    reportPhases(state, seen, n, sums, runs, names);
}

void BM_ShadowCommandOnBoxes(benchmark::State& state) {
    session();
    installTimingApi();
    if (zs::shadowMath() == nullptr) {
        state.SkipWithError("the shadow library is not bound");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    static std::map<double, double> seen[4];
    timeShadowCommand(state, n, seen, [&] {
        if (!runScript("@new\n")) {
            state.SkipWithError("no new drawing");
            return false;
        }
        (void)addBoxGrid(*kvdbHostApplicationServices()->workingDatabase(), n);
        return true;
    });
}

BENCHMARK(BM_ShadowCommandOnBoxes)->Apply([](auto* b) {
    addSizes(b, {10, 32, 100, 316, 1000}, 32);
    b->ArgName("boxes")->Unit(benchmark::kMillisecond)->Iterations(1);
});

void BM_ShadowCommandOnHouses(benchmark::State& state) {
    session();
    installTimingApi();
    if (zs::shadowMath() == nullptr) {
        state.SkipWithError("the shadow library is not bound");
        return;
    }
    const int rooms = static_cast<int>(state.range(0));
    const std::string name = "houses-" + std::to_string(rooms) + ".dwg";
    {
        Houses houses(kPartsPerHouse * rooms);
        need(houses.db->saveAs(session().dir.file(name).c_str()));
    }
    static std::map<double, double> seen[4];
    timeShadowCommand(state, rooms, seen, [&] {
        if (runScript("@open C:\\" + name + "\n")) return true;
        state.SkipWithError("the building did not open");
        return false;
    });
}

BENCHMARK(BM_ShadowCommandOnHouses)->Apply([](auto* b) {
    addSizes(b, {10, 32, 100, 316, 1000}, 10);
    b->ArgName("rooms")->Unit(benchmark::kMillisecond)->Iterations(1);
});

} // namespace

BENCHMARK_MAIN();
