// The key filter runs for every message of the host's loop: over a million messages it handles
// none of (mouse moves, paints, key-downs of other keys and key-ups), it should cost little more
// than a filter that looks at nothing. The "ratio" counter is its time over the empty filter's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "kvwin/user.h"

namespace {

constexpr int kMessages = 1000000;

std::vector<MSG> unhandledMessages() {
    std::vector<MSG> messages(kMessages);
    const UINT kinds[] = {WM_MOUSEMOVE, WM_PAINT, WM_KEYDOWN, WM_KEYUP, WM_TIMER};
    for (int i = 0; i < kMessages; ++i) {
        MSG& m = messages[static_cast<size_t>(i)];
        m.message = kinds[i % 5];
        // Key-downs of keys the filter leaves alone; the key-ups of F1 and Insert.
        m.wParam = m.message == WM_KEYDOWN ? static_cast<WPARAM>('A' + i % 26) : VK_F1;
    }
    return messages;
}

bool emptyFilter(MSG* message) { return message == nullptr; }

template <class Filter>
double secondsFor(std::vector<MSG>& messages, Filter filter) {
    const auto start = std::chrono::steady_clock::now();
    int handled = 0;
    for (MSG& m : messages) handled += filter(&m) ? 1 : 0;
    benchmark::DoNotOptimize(handled);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_KeyFilterOverAMillionUnhandledMessages(benchmark::State& state) {
    std::vector<MSG> messages = unhandledMessages();
    double filterTime = 0.0, emptyTime = 0.0;
    for (auto _ : state) {
        filterTime += secondsFor(messages, &zeva::priorities::filterKeyMessage);
        emptyTime += secondsFor(messages, &emptyFilter);
    }
    state.counters["ratio"] = emptyTime > 0.0 ? filterTime / emptyTime : 0.0;
}
BENCHMARK(BM_KeyFilterOverAMillionUnhandledMessages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
