// expandAll and collapseAll of a tree grid whose outline has ten children per
// node, for 1,000 to 100,000 nodes in all. The rows are left to the grid's
// own count (the after-hook of a real grid refills them); the reported
// complexity is the growth of the outline operations themselves.
#include <benchmark/benchmark.h>

#include "ZevaBaseUi/QzUiTreeGridCtrl.h"

namespace {

// Ten children per node down to the depth that gives about `total` nodes.
class WideTree : public QzUiTreeGridCtrl {
public:
    explicit WideTree(int depth) : QzUiTreeGridCtrl(CString(), 1, 1, 1, 0, CString(), true), mDepth(depth) {}

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* node) override { return node->level + 1 < mDepth ? 10u : 0u; }

private:
    int mDepth;
};

int depthFor(int64_t total) {
    int depth = 1;
    for (int64_t n = 10; n < total; n *= 10) ++depth;
    return depth;
}

void BM_ExpandAll(benchmark::State& state) {
    WideTree tree(depthFor(state.range(0)));
    int64_t nodes = 0;
    for (auto _ : state) {
        tree.expandTreeNode(-1, false);
        tree.expandAll();
        nodes = tree.nodeCount();
        state.PauseTiming();
        tree.clearTree(true, false);
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.SetComplexityN(nodes);
}

void BM_CollapseAll(benchmark::State& state) {
    WideTree tree(depthFor(state.range(0)));
    int64_t nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tree.expandTreeNode(-1, false);
        tree.expandAll();
        nodes = tree.nodeCount();
        state.ResumeTiming();
        tree.collapseAll();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.SetComplexityN(nodes);
}

} // namespace

BENCHMARK(BM_ExpandAll)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(BM_CollapseAll)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK_MAIN();
