// DXF out and in of a drawing of 10,000 lines, and a deep clone of them into
// another drawing, in objects per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "BenchSetup.h"
#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "testkit/TempDir.h"

namespace {

const int kObjects = 10000;

std::wstring tempFile(const char* name) {
    static testkit::TempDir folder("kvdbdxfbench");
    return folder.file(name);
}

std::unique_ptr<KvDbDatabase> buildDrawing(KvDbObjectIdArray* ids = nullptr) {
    std::unique_ptr<KvDbDatabase> db(new KvDbDatabase(true, true));
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
    for (int i = 0; i < kObjects; ++i) {
        KvDbLine* line = new KvDbLine(KvGePoint3d(i, 0, 0), KvGePoint3d(i, 1, 0));
        KvDbObjectId id;
        need(ms->appendKvDbEntity(id, line));
        line->close();
        if (ids) ids->append(id);
    }
    ms->close();
    return db;
}

void BM_DxfOut(benchmark::State& state) {
    auto db = buildDrawing();
    std::wstring file = tempFile("out.dxf");
    for (auto _ : state) benchmark::DoNotOptimize(db->dxfOut(file.c_str()));
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DxfOut)->Unit(benchmark::kMillisecond);

void BM_DxfIn(benchmark::State& state) {
    std::wstring file = tempFile("in.dxf");
    need(buildDrawing()->dxfOut(file.c_str()));
    for (auto _ : state) {
        KvDbDatabase db(false, true);
        benchmark::DoNotOptimize(db.dxfIn(file.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DxfIn)->Unit(benchmark::kMillisecond);

void BM_DeepCloneBetweenDrawings(benchmark::State& state) {
    KvDbObjectIdArray ids;
    auto src = buildDrawing(&ids);
    for (auto _ : state) {
        KvDbDatabase dst(true, true);
        KvDbIdMapping map;
        benchmark::DoNotOptimize(dst.deepCloneObjects(ids, dst.modelSpaceId(), map));
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DeepCloneBetweenDrawings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
