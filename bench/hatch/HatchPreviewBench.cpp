// One page of the hatch pattern dialog: twenty previews of dense patterns from
// the shipped standard file (at small scales, so that the coarsening and the
// limit of drawn lines come into play) prepared and painted. Reports the time
// per page and the most lines one preview drew (at most 7,500).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ZevaBaseUi/QzUiPreviewHatch.h"
#include "kvdb/KvDbEntity.h"
#include "kvwin/headless.h"
#include "kvwin/windows.h"

namespace {

struct Page {
    Page() {
        parent.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 420, 340), nullptr, 0);
        for (int k = 0; k < 20; ++k) {
            const int x = 5 + (k % 5) * 82, y = 5 + (k / 5) * 82;
            CWnd placeholder;
            placeholder.CreateEx(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, CRect(x, y, x + 80, y + 80), &parent,
                                 100 + k);
            placeholder.Detach();
            buttons.push_back(std::make_unique<QzUiPreviewHatch>(&parent, 100 + k, CString(), 0.0, true));
        }
    }
    ~Page() {
        buttons.clear();
        parent.DestroyWindow();
    }
    CWnd parent;
    std::vector<std::unique_ptr<QzUiPreviewHatch>> buttons;
};

void BM_DensePage(benchmark::State& state) {
    Page page;
    const wchar_t* names[] = {L"ANSI31", L"NET", L"DOTS", L"AR-CONC", L"SAND"};
    int most = 0;
    long long total = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < page.buttons.size(); ++k) {
            CString name = names[k % 5];
            const double scale = 0.02 + 0.01 * static_cast<double>(k / 5);
            page.buttons[k]->setPreviewPattern(name, scale, true);
        }
        const kvwin::Image image = kvwin::snapshot(page.parent.GetSafeHwnd());
        benchmark::DoNotOptimize(image);
        for (const auto& b : page.buttons) {
            most = std::max(most, b->drawnLines());
            total += b->drawnLines();
        }
    }
    state.counters["most lines per preview"] = most;
    state.counters["lines per page"] =
        static_cast<double>(total) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

} // namespace

BENCHMARK(BM_DensePage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
