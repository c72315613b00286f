// Filling a group check combo box with 100 to 10,000 items in 10 groups, the
// members added round-robin over the groups (each insertion looks for its
// group's end), then checking every header with its group. The counter
// "exponent" is the growth from the next smaller size: 1 is linear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "../BenchSetup.h"
#include "ZevaBaseUi/QzUiGroupCheckComboBox.h"
#include "kvwin/controls.h"
#include "kvwin/windows.h"

namespace {

constexpr int kGroups = 10;

void BM_GroupCheckComboFill(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    static std::map<double, double> seen;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HWND parent =
            ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        QzUiGroupCheckComboBox combo(1001, nullptr);
        CWnd parentWnd;
        parentWnd.Attach(parent);
        combo.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &parentWnd, 1001);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int g = 1; g <= kGroups; ++g) combo.AddString(L"Gruppe", g);
        for (int i = kGroups; i < n; ++i) combo.AddString(L"Eintrag", 1 + i % kGroups);
        for (int g = 1; g <= kGroups; ++g) combo.SetCheck(combo.GetHeaderPos(g), true, true, false);
        combo.updateTitleText();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(combo.GetTitleText().GetLength());
        state.PauseTiming();
        combo.DestroyWindow();
        parentWnd.Detach();
        ::DestroyWindow(parent);
        state.ResumeTiming();
    }
    countStepExponent(state, seen, n, seconds / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_GroupCheckComboFill)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 1000, 10000}, 1000);
    b->Unit(benchmark::kMillisecond);
});

} // namespace

BENCHMARK_MAIN();
