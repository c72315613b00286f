// GetDlgItem and message dispatch among 100 to 10,000 child windows. After the
// runs the growth exponent per look-up is printed: log(t(10000) / t(100)) /
// log(100), near 0 when a look-up does not depend on the number of children.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "kvwin/windows.h"

namespace {

LRESULT countingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) return static_cast<LRESULT>(w) + 1;
    return DefWindowProcW(h, m, w, l);
}

// A parent with `n` child controls, ids 1000 … 1000 + n - 1.
struct Family {
    HWND parent = nullptr;
    explicit Family(int n) {
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = countingProc;
            wc.lpszClassName = L"KvBenchWindow";
            RegisterClassExW(&wc);
            registered = true;
        }
        parent =
            CreateWindowExW(0, L"KvBenchWindow", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        for (int i = 0; i < n; ++i)
            CreateWindowExW(0, L"KvBenchWindow", L"", WS_CHILD, i % 700, i % 500, 20, 10, parent,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(1000 + i)), nullptr, nullptr);
    }
    ~Family() { DestroyWindow(parent); }
};

// Ids visited in a scattered order, so no cache of the last look-up helps.
std::vector<int> scatteredIds(int n) {
    std::vector<int> ids;
    for (int i = 0; i < 1024; ++i) ids.push_back(1000 + static_cast<int>((static_cast<int64_t>(i) * 7919) % n));
    return ids;
}

void BM_GetDlgItem(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Family f(n);
    auto ids = scatteredIds(n);
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetDlgItem(f.parent, ids[k++ & 1023]));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DispatchToChild(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Family f(n);
    auto ids = scatteredIds(n);
    std::vector<HWND> targets;
    for (int id : ids) targets.push_back(GetDlgItem(f.parent, id));
    size_t k = 0;
    for (auto _ : state) {
        MSG m{targets[k++ & 1023], WM_USER, 1, 0, 0, {}};
        benchmark::DoNotOptimize(DispatchMessageW(&m));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_GetDlgItem)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_DispatchToChild)->Arg(100)->Arg(1000)->Arg(10000);

// Collects the time per iteration of each run to print the growth exponents.
class ExponentReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<int64_t, double>> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            size_t slash = name.find('/');
            if (slash == std::string::npos || r.iterations == 0) continue;
            times[name.substr(0, slash)][std::stoll(name.substr(slash + 1))] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ExponentReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [name, byN] : reporter.times) {
        auto lo = byN.find(100), hi = byN.find(10000);
        if (lo == byN.end() || hi == byN.end() || lo->second <= 0) continue;
        double exponent = std::log(hi->second / lo->second) / std::log(100.0);
        std::printf("growth exponent %s (100 -> 10000 children): %.3f\n", name.c_str(), exponent);
    }
    benchmark::Shutdown();
    return 0;
}
