// The result grid of the building-part sheet over 100 to 10,000 wall records of
// three plies each (growth exponent per size step, expected near 1), and the
// building-part exchange file of the same records (time per written line).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiBPQQuantitiesGrid.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiQntXsaExport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

// The host with the plug-in loaded and a metre drawing, once per process.
struct QuantitiesSession {
    BenchHostSession session{"quantitiesuibench", L"ZevaQuantitiesUi"};
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    QuantitiesSession() {
        need(db->setInsunits(6));
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    ~QuantitiesSession() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

QuantitiesSession& session() {
    static QuantitiesSession s;
    return s;
}

QzArray<QzQntEntityData> walls(int count) {
    QzArray<QzQntEntityData> records;
    records.SetSize(0, count);
    for (int i = 0; i < count; ++i) {
        QzQntWallData record;
        record.styleName = L"Außenwand";
        record.mainIds.Add(static_cast<unsigned>(i + 1));
        for (int p = 0; p < 3; ++p) {
            QzQntWallPlyData ply;
            ply.material = p == 0 ? L"Mauerwerk" : p == 1 ? L"Dämmung" : L"Putz";
            ply.componentName = ply.material;
            ply.area = 10 + i % 7;
            ply.volume = 1.5;
            record.plies.Add(ply);
        }
        QzQntEntityData e;
        e.setType(QzQntEntityType::kWall);
        e.setDescription(L"Wand");
        e.setQuantities(&record);
        records.Add(e);
    }
    return records;
}

// Columns with three user sub-areas each; every element and sub-area has
// numbers of its own, so the writer's lists of numbers met grow with the file.
QzArray<QzQntEntityData> columnsWithSubAreas(int count) {
    QzArray<QzQntEntityData> records;
    records.SetSize(0, count);
    for (int i = 0; i < count; ++i) {
        QzQntColumnData column;
        column.styleName = L"Stütze";
        column.mainIds.Add(static_cast<unsigned>(4 * i + 1));
        QzQntEntityData e;
        e.setType(QzQntEntityType::kColumn);
        e.setQuantities(&column);
        for (int k = 0; k < 3; ++k) {
            QzQntStructureData user;
            user.area = 2.5 + k;
            user.mainIds.Add(static_cast<unsigned>(4 * i + 2 + k));
            QzQntSubAreaData s;
            s.setQuantities(&user);
            s.setVobArea(true, 0);
            e.addSubArea(s);
        }
        records.Add(e);
    }
    return records;
}

std::map<double, double> gFillSeen;
std::map<double, double> gLinesSeen;

void BM_GridFill(benchmark::State& state) {
    (void)session();
    const int count = static_cast<int>(state.range(0));
    const QzArray<QzQntEntityData> records = walls(count);
    JnUiBPQQuantitiesGrid grid(1098);
    grid.setVal(records);
    grid.setElementType(zeva::quantities::text(5007));
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        grid.fillGrid();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        benchmark::DoNotOptimize(grid.rows());
    }
    countStepExponent(state, gFillSeen, count, runs > 0 ? seconds / runs : 0);
    state.SetComplexityN(count);
}

void BM_XsaExport(benchmark::State& state) {
    (void)session();
    const int count = static_cast<int>(state.range(0));
    const QzArray<QzQntEntityData> records = walls(count);
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    JnUiQntXsaExport exporter(sheet);
    for (auto _ : state) {
        const CString text = exporter.text(records);
        benchmark::DoNotOptimize(text.GetLength());
    }
    // One line per ply: the time per line is the time per iteration over 3 × count.
    state.counters["lines"] = 3.0 * count;
    state.counters["per_line"] =
        benchmark::Counter(3.0 * count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(count);
}

// The line fields of every element and sub-area plus their formatting; the
// step exponent between sizes shows whether the numbers met are looked up in
// constant time.
void BM_XsaLineFields(benchmark::State& state) {
    (void)session();
    const int count = static_cast<int>(state.range(0));
    const QzArray<QzQntEntityData> records = columnsWithSubAreas(count);
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    JnUiQntXsaExport exporter(sheet);
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const CString text = exporter.text(records);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        benchmark::DoNotOptimize(text.GetLength());
    }
    countStepExponent(state, gLinesSeen, count, runs > 0 ? seconds / runs : 0);
    state.SetComplexityN(count);
}

BENCHMARK(BM_XsaLineFields)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {1000, 10000}, 1000);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
});
BENCHMARK(BM_GridFill)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 1000, 10000}, 100);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
});
BENCHMARK(BM_XsaExport)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 1000, 10000}, 100);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
});

} // namespace

BENCHMARK_MAIN();
