// The object trees of the tender sheet over 100 to 10,000 objects with two materials each,
// ten objects to a style: filling the applied-materials page's object-materials grid fully
// expanded, and on the apply page's building-part tree filling it and expanding the branches
// that lead to ticked components. The counter "exponent" is the growth from the next
// smaller count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebObjectsTreeGrid.h"

namespace {

BenchHostSession& session() {
    static BenchHostSession s("tenderuiobjecttreebench", L"ZevaGaebExportUi");
    return s;
}

JnDbSelectionDataObjectType wallType(int objects) {
    JnDbSelectionDataObjectType type;
    type.setName(L"Wand");
    for (int first = 0; first < objects; first += 10) {
        JnDbSelectionDataStyle style;
        style.setName(L"Stil");
        for (int i = first; i < objects && i < first + 10; ++i) {
            JnDbSelectionDataObject object;
            object.setName(L"Wand");
            object.setType(1);
            JnDbSelectionDataComponent component;
            component.setName(L"Mauerwerk");
            for (const wchar_t* code : {L"012.100", L"012.200"}) {
                JnDbExtCatalogData m;
                m.setName(code);
                m.setCode(code);
                m.setState(i % 2 == 0 ? 4 : 0);
                m.setPrice(12.5);
                component.materialArray.Add(m);
            }
            component.setStatus(JnDbExtCatalogDataStatus::kSelected, i % 3 == 0, false);
            object.componentArray.Add(component);
            style.objectArray.Add(object);
        }
        type.styleArray.Add(style);
    }
    (void)type.calculateChildNumber(false);
    return type;
}

template <class Run>
double timed(Run&& run) {
    const auto begin = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_FillObjectMaterialsGrid(benchmark::State& state) {
    static std::map<double, double> seen;
    session();
    const int n = static_cast<int>(state.range(0));
    JnUiGaebObjectMaterialsTreeGrid grid(1033);
    grid.setVal(wallType(n));
    grid.fillGrid();
    (void)grid.expandAll();
    double seconds = 0;
    for (auto _ : state) {
        seconds = timed([&grid] { grid.fillGrid(); });
        if (grid.rows() != grid.nodeCount() + 1 || grid.rows() < 4 * n) throw std::runtime_error("rows missing");
    }
    countStepExponent(state, seen, n, seconds);
    state.SetComplexityN(n);
}

void BM_FillObjectsTree(benchmark::State& state) {
    static std::map<double, double> seen;
    session();
    const int n = static_cast<int>(state.range(0));
    JnDbSelectionData_ tree;
    tree.objectTypeArray.Add(wallType(n));
    JnUiGaebObjectsTreeGrid grid(1018);
    grid.setVal(tree);
    grid.fillGrid();
    (void)grid.expandAll();
    double seconds = 0;
    for (auto _ : state) {
        seconds = timed([&grid] { grid.fillGrid(); });
        if (grid.rows() < 4 * n) throw std::runtime_error("the tree is not expanded");
    }
    countStepExponent(state, seen, n, seconds);
    state.SetComplexityN(n);
}

void BM_ExpandTickedBranches(benchmark::State& state) {
    static std::map<double, double> seen;
    session();
    const int n = static_cast<int>(state.range(0));
    JnDbSelectionData_ tree;
    tree.objectTypeArray.Add(wallType(n));
    (void)tree.calculateSelectedChildNumber(false, false);
    double seconds = 0;
    for (auto _ : state) {
        JnUiGaebObjectsTreeGrid grid(1018);
        grid.setVal(tree);
        grid.fillGrid();
        seconds = timed([&grid] { grid.expandToSelected(); });
        if (grid.rememberedRows().IsEmpty()) throw std::runtime_error("nothing remembered");
    }
    countStepExponent(state, seen, n, seconds);
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_FillObjectMaterialsGrid)
    ->Apply([](benchmark::internal::Benchmark* b) { registerPartCountSeries({b}); })
    ->Iterations(1);
BENCHMARK(BM_FillObjectsTree)
    ->Apply([](benchmark::internal::Benchmark* b) { registerPartCountSeries({b}); })
    ->Iterations(1);
BENCHMARK(BM_ExpandTickedBranches)
    ->Apply([](benchmark::internal::Benchmark* b) { registerPartCountSeries({b}); })
    ->Iterations(1);

BENCHMARK_MAIN();
