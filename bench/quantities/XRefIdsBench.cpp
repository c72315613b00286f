// updateXRefIds of the settings object: N evaluated rooms that all lie in one
// attached drawing are found again through the reference's block and their
// handles, N from 100 to 10,000 (the test run stops at 316). The per-record
// work should not grow with N (exponent about 1).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "testkit/TempDir.h"

namespace {

struct Scene {
    testkit::TempDir dir{"qntbench"};
    std::unique_ptr<KvDbDatabase> host;
    KvDbObjectId block;
    std::vector<KvDbHandle> handles;

    explicit Scene(int n) {
        {
            KvDbDatabase part(true, true);
            KvDbBlockTableRecord* ms = nullptr;
            need(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite));
            for (int i = 0; i < n; ++i) {
                auto* line = new KvDbLine({double(i), 0, 0}, {double(i), 1, 0});
                KvDbObjectId id;
                need(ms->appendKvDbEntity(id, line));
                handles.push_back(id.handle());
                line->close();
            }
            ms->close();
            need(part.saveAs(dir.file("part.kvd").c_str()));
        }
        host.reset(new KvDbDatabase(true, true));
        need(kvdbAttachXref(host.get(), dir.file("part.kvd").c_str(), L"PART", block));
        kvdbHostApplicationServices()->setWorkingDatabase(host.get());
    }
    ~Scene() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

void BM_UpdateXRefIds(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    ZevaDbVarsAreasQuantities vars;
    QzArray<ZevaDbVarsAreasQuantities::localAreaEval> rooms;
    for (int i = 0; i < n; ++i) {
        ZevaDbVarsAreasQuantities::localAreaEval e;
        e.xrefId = scene.block;
        e.handle = scene.handles[static_cast<size_t>(i)];
        e.xrefHandle = KvDbHandle(0x4711);
        rooms.Add(e);
    }
    vars.setRoomsForAreaEval(rooms);
    for (auto _ : state) {
        vars.updateXRefIds();
        benchmark::DoNotOptimize(vars.roomsForAreaEval().GetSize());
    }
    if (vars.roomsForAreaEval().GetSize() != n) state.SkipWithError("records were lost");
    state.SetComplexityN(n);
}
BENCHMARK(BM_UpdateXRefIds)->Apply([](benchmark::internal::Benchmark* b) { registerPartCountSeries({b}); });

} // namespace

BENCHMARK_MAIN();
