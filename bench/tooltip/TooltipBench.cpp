// Measuring plus painting a rich tooltip whose text is a table of N rows (a
// heading, then a bordered table of a label cell and a bold value cell per
// row, as the plug-ins build them), for N = 10 to 1,000. Each pass reads the markup once and the painting pass reuses
// the measured lines, so the time should grow about linearly: the counter
// "exponent" is the growth from the next smaller size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

#include "BenchSetup.h"
#include "ZevaBaseUi/QzUiExtToolTipHTMLDrawer.h"

namespace {

std::wstring rows(int n) {
    std::wstring text = L"<h2>Raumbuch</h2><br><table border=1>";
    for (int i = 0; i < n; ++i)
        text += L"<tr><td width=100 bgcolor=buttonface>Raum " + std::to_wstring(i + 1) +
                L"</td><td width=auto bgcolor=window><b>" + std::to_wstring(10 + i % 37) + L",5 m2</b>" +
                (i % 5 == 0 ? L"<font color=#ff0000> neu</font>" : L"") + L"</td></tr>";
    return text + L"</table>";
}

std::map<double, double>& seen() {
    static std::map<double, double> s;
    return s;
}

void BM_TooltipMeasureAndPaint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::wstring text = rows(n);
    HDC dc = CreateCompatibleDC(nullptr);
    QzUiExtToolTipHTMLDrawer drawer;
    drawer.SetMaxWidth(400);
    SIZE size{0, 0};
    drawer.PrepareOutput(dc, text.c_str(), size);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, size.cx, size.cy);
    HGDIOBJ old = SelectObject(dc, bitmap);
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        drawer.PrepareOutput(dc, text.c_str(), size);
        drawer.DrawPreparedOutput(dc, RECT{0, 0, size.cx, size.cy});
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        benchmark::DoNotOptimize(size);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    state.SetComplexityN(n);
    state.counters["rows"] = n;
    state.counters["tableRows"] =
        drawer.tables().empty() ? 0.0 : static_cast<double>(drawer.tables()[0].rowHeights.size());
    countStepExponent(state, seen(), n, runs > 0 ? seconds / static_cast<double>(runs) : 0.0);
}

BENCHMARK(BM_TooltipMeasureAndPaint)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {10, 32, 100, 316, 1000}, 32);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
});

} // namespace

BENCHMARK_MAIN();
