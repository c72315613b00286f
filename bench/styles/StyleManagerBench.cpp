// Listing wall-style names: the drawing's own, and with one attached reference
// drawing of as many styles, read each time (uncached) or taken from the cache.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BenchSetup.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbStyles.h"
#include "testkit/TempDir.h"

namespace {

void addStyles(KvDbDatabase* db, int count, const wchar_t* prefix) {
    for (int i = 0; i < count; ++i) {
        KvDbObjectId id;
        need(QelDbStyle::create(db, QelDbWallStyle::desc(), (prefix + std::to_wstring(i)).c_str(), id));
    }
}

// A working drawing of n styles, and with `withReference` an attached drawing of n
// styles of which half are the drawing's own names.
struct Scene {
    testkit::TempDir folder{"zeva-style-bench"};
    std::unique_ptr<KvDbDatabase> host{new KvDbDatabase()};
    Scene(int n, bool withReference) {
        host->setFilename(folder.file("host.dwg").c_str());
        kvdbHostApplicationServices()->setWorkingDatabase(host.get());
        addStyles(host.get(), n, L"Wand ");
        if (withReference) {
            {
                KvDbDatabase side(true, true);
                addStyles(&side, n / 2, L"Wand ");
                addStyles(&side, n - n / 2, L"Fremd ");
                need(side.saveAs(folder.file("ref.dwg").c_str()));
            }
            KvDbObjectId block;
            need(kvdbAttachXref(host.get(), folder.file("ref.dwg").c_str(), L"REF", block));
            KvDbBlockTableRecord* ms = nullptr;
            need(kvdbOpenObject(ms, host->modelSpaceId(), KvDb::kForWrite));
            KvDbObjectId refId;
            auto* reference = new KvDbBlockReference({0, 0, 0}, block);
            need(ms->appendKvDbEntity(refId, reference));
            reference->close();
            ms->close();
            ZevaDbApp::updateXRefsData();
        }
        QzUiStyleManager::instance().clearCaches();
    }
    ~Scene() {
        QzUiStyleManager::instance().clearCaches();
        ZevaDbApp::deleteObjFromXRefsMap(ZevaDbApp::getCurDwgPathAndName());
        ZevaDbApp::deleteXRefsMap(ZevaDbApp::getCurDwgPathAndName());
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
};

void BM_GetStyleNames(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), false);
    QzArray<CString> names;
    for (auto _ : state) {
        bool ok = QzUiStyleManager::instance().getStyleNames(QelDbWallStyle::desc(), names, nullptr);
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(state.range(0));
}

void BM_GetStyleNamesWithXRefsUncached(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), true);
    QzArray<CString> names;
    for (auto _ : state) {
        QzUiStyleManager::instance().clearCaches();
        bool ok = QzUiStyleManager::instance().getStyleNamesWithXRefs(QelDbWallStyle::desc(), names, nullptr);
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(state.range(0));
}

void BM_GetStyleNamesWithXRefsCached(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), true);
    QzArray<CString> names;
    (void)QzUiStyleManager::instance().getStyleNamesWithXRefs(QelDbWallStyle::desc(), names, nullptr);
    for (auto _ : state) {
        bool ok = QzUiStyleManager::instance().getStyleNamesWithXRefs(QelDbWallStyle::desc(), names, nullptr);
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(state.range(0));
}

// 10 to 10,000 styles; under the test runner (KORVEX_TEST) only up to 1,000, as
// building the largest drawings takes most of the run.
void styleCounts(benchmark::internal::Benchmark* b) {
    const int largest = std::getenv("KORVEX_TEST") ? 1000 : 10000;
    for (int n = 10; n <= largest; n *= 10) b->Arg(n);
}

} // namespace

BENCHMARK(BM_GetStyleNames)->Apply(styleCounts)->Complexity();
BENCHMARK(BM_GetStyleNamesWithXRefsUncached)->Apply(styleCounts)->Complexity();
BENCHMARK(BM_GetStyleNamesWithXRefsCached)->Apply(styleCounts)->Complexity();
BENCHMARK_MAIN();
