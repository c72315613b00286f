// The style list of the parametric assembly dialog and palette filled through the
// parametric-only filter: every window-assembly style name of the drawing looked up and
// asked whether it is parametric, for 100 to 10,000 styles (one of them the standard
// parametric style). Counters: "exponent" the growth against the number of styles from the
// previous size, "overNamesOnly" the ratio of the filtered fill to reading the names alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "ZevaWindowUi/JnUiParamWDADialog.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbOpeningStyles.h"

namespace {

struct FilterSession {
    BenchHostSession base{"windowuifilterbench", L"ZevaWindowUi"};
    std::unique_ptr<KvDbDatabase> db;
    int styles = 0;
    FilterSession() {
        db = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        KvDbObjectId made;
        need(JnDbAssemblyStyleManager::instance().getParametricStandardStyle(made));
    }
    ~FilterSession() {
        zeva::window::onlyParametricStyles() = false;
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }
    void grow(int n) {
        for (; styles < n; ++styles) {
            KvDbObjectId id;
            need(QelDbStyle::create(db.get(), QelDbWindowAssemblyStyle::desc(),
                                    (L"Band " + std::to_wstring(styles)).c_str(), id));
        }
        QzUiStyleManager::instance().clearCaches();
    }
};

std::map<double, double>& secondsPerFill() {
    static std::map<double, double> m;
    return m;
}

void BM_ParametricStyleListFill(benchmark::State& state) {
    static FilterSession session;
    const int n = static_cast<int>(state.range(0));
    session.grow(n);
    zeva::window::onlyParametricStyles() = true;
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    double seconds = 0;
    int kept = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QzArray<CString> names;
        (void)styles.getStyleNames(QelDbWindowAssemblyStyle::desc(), names, nullptr);
        kept = 0;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) kept += zeva::window::isParametricStyleName(names[i]) ? 1 : 0;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perFill = seconds / static_cast<double>(state.iterations());
    if (kept != 1) state.SkipWithError("the filter did not keep exactly the standard parametric style");
    const auto t0 = std::chrono::steady_clock::now();
    QzArray<CString> names;
    (void)styles.getStyleNames(QelDbWindowAssemblyStyle::desc(), names, nullptr);
    const double namesOnly = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["overNamesOnly"] = namesOnly > 0 ? perFill / namesOnly : 0.0;
    countStepExponent(state, secondsPerFill(), n, perFill);
}
BENCHMARK(BM_ParametricStyleListFill)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 1000, 10000}, 100);
    b->Unit(benchmark::kMillisecond)->Iterations(3);
});

} // namespace
BENCHMARK_MAIN();
