// Numbering and labelling n mass elements in one take-off run (the object cache
// active): every object gets its number and one label with its text. One
// iteration labels a fresh drawing. The counters: "perObjectMs" the time per
// object, "exponent" the growth against the previous size (1 linear, 2 quadratic).
// The labels are looked up through an index by identity for the run, and a write
// open of the model-space block (one per label appended) keeps only its list's
// length, so the run grows linearly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "BenchSetup.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"

namespace {

void registerClasses() {
    ZevaDbVarsAreasQuantities::rxInit();
    ZevaDbQntMText::rxInit();
    ZevaDbQuantityId::rxInit();
    ZevaDbAnchorQuantityIdToGeo::rxInit();
    ZevaDbAnchorQuantityIdToBlock::rxInit();
    kvrxBuildClassHierarchy();
}

std::map<double, double>& secondsPerRun() {
    static std::map<double, double> m;
    return m;
}

void BM_NumberAndLabel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    registerClasses();
    JnDbQuantityIdManager& ids = JnDbQuantityIdManager::instance();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        need(ids.ensureTextStyle());
        std::vector<KvDbObjectId> objects;
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            auto* e = new QelDbMassElem;
            need(e->setBox(1, 1, 1));
            need(e->setEcs(KvGeMatrix3d::translation(KvGeVector3d(2.0 * i, 0, 0))));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, e));
            e->close();
            objects.push_back(id);
        }
        ms->close();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        QzDbCacheManager::instance().setActive(true, true);
        for (const KvDbObjectId& id : objects) {
            KvDbEntity* e = nullptr;
            need(kvdbOpenObject(e, id, KvDb::kForRead));
            need(ids.createQuantityId(e, QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()), false));
            e->close();
        }
        QzDbCacheManager::instance().setActive(false, true);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        state.ResumeTiming();
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["objects"] = n;
    state.counters["perObjectMs"] = 1000.0 * perRun / n;
    countStepExponent(state, secondsPerRun(), n, perRun);
    state.SetComplexityN(n);
}

} // namespace

int main(int argc, char** argv) {
    auto* b = benchmark::RegisterBenchmark("BM_NumberAndLabel", BM_NumberAndLabel);
    registerPartCountSeries({b});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
