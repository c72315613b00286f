// The area-evaluation XML output of generated evaluations: n rooms (100 to 3,162) in
// room groups of 10, every group chosen. Counters: "exponent" the growth of collection
// plus writing against the number of rooms from the previous size, "openMs" the time
// of opening every room and reading its profile alone, and "overOpen" the ratio of the
// whole output to that.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "GroupedRoomsSetup.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/WinPath.h"
#include "kvcom/objbase.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeRing.h"

namespace {

std::map<double, double>& secondsPerOutput() {
    static std::map<double, double> m;
    return m;
}

void BM_AreaEvaluationXml(benchmark::State& state) {
    static BenchHostSession session("areaxmlbench", L"ZevaAreasUi");
    const int n = static_cast<int>(state.range(0));
    GroupedRooms evaluation(n);
    CoInitialize(nullptr);
    const std::wstring file = kv::WinPath::toWindows(session.dir.path + "/bench_Fla.xml");
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CString path(file.c_str());
        JnUiXMLOutput out(&path, 0, QzArray<AreaEvalData>(), evaluation.groups, QzArray<VolumeEvalData>(),
                          QzArray<VolumeEvalData>());
        if (out.write() != 0) state.SkipWithError("the file was not written");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perOutput = seconds / static_cast<double>(state.iterations());
    // Opening every room and reading its profile, the least any output must do.
    const auto t0 = std::chrono::steady_clock::now();
    double area = 0;
    for (const KvDbObjectId& id : evaluation.rooms) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) continue;
        area += room->profile().area();
        room->close();
    }
    const double open = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(area);
    CoUninitialize();
    state.counters["openMs"] = open * 1000.0;
    state.counters["overOpen"] = open > 0 ? perOutput / open : 0.0;
    countStepExponent(state, secondsPerOutput(), n, perOutput);
}

BENCHMARK(BM_AreaEvaluationXml)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 316, 1000, 3162}, 100);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
});

} // namespace

BENCHMARK_MAIN();
