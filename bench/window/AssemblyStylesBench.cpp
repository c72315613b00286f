// Writing the nested-grid record into a window-assembly style and reading it back, for grids of
// n cell assignments each filled by a nested grid (its default cell holds one of ten infills).
// The writer finds host assignments by id through an index, so both directions grow linearly.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSetup.h"
#include "ZevaWindowDb/QzDbAssemblyBaseManager.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbStyles.h"

namespace {

using Data = QzDbAssembliesStyleData;
using Grid = Data::QzDbGridAssemblyDefData;
using Cell = Grid::QzDbNgCellAssData;

struct Scene {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    Data record;
    explicit Scene(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        record.setToStandard(db.get());
        Data::QzDbCompSetData::QzDbAssInfill infill = record.components.infills[0];
        record.components.infills.RemoveAll();
        for (unsigned short i = 0; i < 10; ++i) {
            infill.id = static_cast<unsigned short>(100 + i);
            record.components.infills.Add(infill);
        }
        Cell cell;
        cell.setToStandard(db.get());
        cell.kind = Cell::kNestedGrid;
        Grid nested;
        nested.setToStandard(db.get());
        cell.nestedGrids().Add(nested);
        record.grid.cellAssignments.resizeExactly(n);
        for (int i = 0; i < n; ++i) {
            record.grid.cellAssignments[i] = cell;
            record.grid.cellAssignments[i].position.setForIndex(i + 1);
            record.grid.cellAssignments[i].nestedGrids()[0].defaultCell.infillId =
                static_cast<unsigned short>(100 + i % 10);
        }
    }
    ~Scene() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

void BM_WriteAssemblyStyle(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    QelDbWindowAssemblyStyle style;
    for (auto _ : state) {
        Data data(scene.record);
        need(QzDbAssemblyBaseManager::instance().applyBaseStyleData(&style, data));
        benchmark::DoNotOptimize(style.gridDefinition());
    }
    state.SetComplexityN(state.range(0));
}

void BM_ReadAssemblyStyle(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    QelDbWindowAssemblyStyle style;
    Data written(scene.record);
    need(QzDbAssemblyBaseManager::instance().applyBaseStyleData(&style, written));
    for (auto _ : state) {
        Data data;
        data.setToStandard(scene.db.get());
        need(QzDbAssemblyBaseManager::instance().getBaseStyleData(&style, data));
        benchmark::DoNotOptimize(data.grid.cellAssignments.GetSize());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_WriteAssemblyStyle)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oAuto);
BENCHMARK(BM_ReadAssemblyStyle)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oAuto);
BENCHMARK_MAIN();
