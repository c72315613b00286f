// The priorities module's work per drawing: renaming representation keys of the earlier
// product, the second display-system set-up that finds everything in place, and the slab-top
// search of the elevation cache.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaPrioritiesDb/JnDbElevationCache.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

void loadModule() { static BenchHostSession session("prioritiesbench", L"ZevaPrioritiesDb"); }

ZevaDbAppPriorities* app() { return ZevaDbAppPriorities::getApp(); }

KvDbDictionary* named(KvDbDatabase* db, const wchar_t* key) {
    KvDbDictionary* nod = nullptr;
    need(db->getNamedObjectsDictionary(nod, KvDb::kForRead));
    KvDbObject* obj = nullptr;
    need(nod->getAt(key, obj, KvDb::kForWrite));
    nod->close();
    return KvDbDictionary::cast(obj);
}

// n representation entries: three quarters under current keys, a quarter under keys of the
// earlier product (half of those taken by a current entry, so that one goes).
void BM_RenameDictEntries(benchmark::State& state) {
    loadModule();
    const int n = static_cast<int>(state.range(0));
    static std::map<double, double> seen;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KvDbDatabase db(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(&db);
        need(QelDispRepManager::ensureDefaultDisplaySystem(&db));
        ZevaDbApp::fillViewSets(&db);
        KvDbDictionary* reps = named(&db, L"QEL_DISP_REPS");
        for (int i = 0; i < n; ++i) {
            const bool legacy = i % 4 == 0;
            const std::wstring rest = L"DbDispRepWallPlan$" + std::to_wstring(i / (legacy && i % 8 == 0 ? 1 : 2));
            const std::wstring key = (legacy ? L"KEMU_Jn" : L"Zeva") + rest + (legacy ? L"" : L"x");
            auto* rep = new ZevaDbDispRepWallPlan;
            if (reps->has(key.c_str()) || reps->setAt(key.c_str(), rep) != Korv::eOk) {
                delete rep;
                continue;
            }
            rep->close();
        }
        reps->close();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        app()->renameDictEntries(&db);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        state.ResumeTiming();
    }
    countStepExponent(state, seen, n, total / runs);
    state.SetComplexityN(n);
}

// The second set-up of a drawing with n scale sets of the plan set: nothing is made or switched.
void BM_SecondUpdateDisplaySystem(benchmark::State& state) {
    loadModule();
    const int n = static_cast<int>(state.range(0));
    static std::map<double, double> seen;
    KvDbDatabase db(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    need(QelDispRepManager::ensureDefaultDisplaySystem(&db));
    ZevaDbApp::fillViewSets(&db);
    const std::wstring plan = L"Grundriss";
    for (int i = 1; i < n; ++i) {
        KvDbObjectId id;
        const std::wstring suffix = i <= 3 ? std::wstring(i == 1   ? L" 1-100"
                                                          : i == 2 ? L" 1-200"
                                                                   : L" 1-500")
                                           : L" extra " + std::to_wstring(i);
        need(QelDispRepManager::cloneDictRecord(&db, L"QEL_DISP_REP_SETS", plan.c_str(), (plan + suffix).c_str(), id));
    }
    app()->updateDisplaySystem();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        app()->updateDisplaySystem();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    countStepExponent(state, seen, n, total / runs);
    state.SetComplexityN(n);
}

// The search for a roof paired with two slabs in a cache of n records (the search reads the
// records of the pairs only, so the time does not grow with the cache).
void BM_ClosestSlabTop(benchmark::State& state) {
    loadModule();
    const int n = static_cast<int>(state.range(0));
    static std::map<double, double> seen;
    KvDbDatabase db(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    JnDbElevationCache cache;
    (void)cache.addRelation(QelDbSlab::desc(), QelDbRoof::desc());
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
    KvDbObjectId roof;
    for (int i = 0; i < n; ++i) {
        const bool isRoof = i % 2 == 0;
        KvDbEntity* e = isRoof ? static_cast<KvDbEntity*>(new QelDbRoof) : new QelDbSlab;
        KvDbObjectId id;
        need(ms->appendKvDbEntity(id, e));
        e->close();
        JnDbElevationRecord r;
        r.isRoof = isRoof;
        r.isSlab = !isRoof;
        r.elevation = 0.1 * i;
        (*cache.findClassRecords(isRoof ? QelDbRoof::desc() : QelDbSlab::desc()))[id] = r;
        if (i == 0) roof = id;
        // The searched roof stands on two slabs; the rest of the cache has records only.
        if (!isRoof && i < 4) cache.relationPairs(QelDbSlab::desc(), QelDbRoof::desc())->insert(JnDbIdPair(roof, id));
    }
    ms->close();
    KvDbObject* object = nullptr;
    need(kvdbOpenObject(object, roof, KvDb::kForRead));
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double elevation = 0;
        benchmark::DoNotOptimize(cache.closestSlabTopElevation(object, elevation));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    object->close();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    countStepExponent(state, seen, n, total / static_cast<double>(runs));
    state.SetComplexityN(n);
}

void registerAll() {
    auto* rename = benchmark::RegisterBenchmark("BM_RenameDictEntries", BM_RenameDictEntries);
    addSizes(rename, {100, 1000, 10000}, 100);
    rename->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    auto* second = benchmark::RegisterBenchmark("BM_SecondUpdateDisplaySystem", BM_SecondUpdateDisplaySystem);
    addSizes(second, {1, 10, 100}, 10);
    second->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    auto* search = benchmark::RegisterBenchmark("BM_ClosestSlabTop", BM_ClosestSlabTop);
    addSizes(search, {100, 1000, 10000}, 100);
    search->Unit(benchmark::kMicrosecond)->Complexity(benchmark::o1);
}
const int gRegistered = (registerAll(), 0);

} // namespace

BENCHMARK_MAIN();
