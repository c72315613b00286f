// The relation engine's work: filling the relation cache for grids of mass elements, each
// overlapping up to eight neighbours (growth exponent per size step; the cache pairs an object
// by walking every entry of the related class), and a wall's cutting body against the plain
// booleans it needs (ratio of the two times), and the cache filled for walls of two components.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "BenchHost.h"
#include "BenchModelSpace.h"
#include "BenchSetup.h"
#include "ZevaPrioritiesDb/JnDbPriorityBodyMgr.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"

namespace {

void loadModule() { static BenchHostSession session("relationsbench", L"ZevaPrioritiesDb"); }

// Boxes 1.2 wide at a pitch of 1: each overlaps its (up to) eight neighbours.
void addGrid(KvDbDatabase& db, int n, double z = 0.0) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        auto* box = new QelDbMassElem;
        need(box->setBox(1.2, 1.2, 1.0));
        need(box->setLocation(KvGePoint3d(i % side, i / side, z)));
        (void)appendToModelSpace(db, box);
    }
}

void BM_CacheAll(benchmark::State& state) {
    loadModule();
    const int n = static_cast<int>(state.range(0));
    static std::map<double, double> seen;
    KvDbDatabase db(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    need(static_cast<Korv::ErrorStatus>(ZevaDbAppPriorities::getApp()->initDwg() == KvRx::kRetOK ? 0 : 1));
    {
        const KvEdCommandStack::Scope command(L"BENCH"); // the grid is cached below, not as it is drawn
        addGrid(db, n);
    }
    ZevaDbRelManager* rel = ZevaDbRelManager::get(&db, KvDb::kForRead);
    if (rel == nullptr) throw std::runtime_error("no relation engine");
    rel->resetModified();
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        rel->clearCache();
        const auto start = std::chrono::steady_clock::now();
        rel->cacheAll();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    rel->close();
    (void)ZevaDbAppPriorities::getApp()->exitDwg();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    countStepExponent(state, seen, n, total / static_cast<double>(runs));
    state.SetComplexityN(n);
}

// Walls of two components (a wall of 0.175 and a facing of 0.115, 4 m long, in rows 1 m apart)
// under the relation cache as a drawing that opens fills it: every wall's extents, which need
// no union of its components.
void BM_CacheAllWalls(benchmark::State& state) {
    loadModule();
    const int n = static_cast<int>(state.range(0));
    static std::map<double, double> seen;
    KvDbDatabase db(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    need(static_cast<Korv::ErrorStatus>(ZevaDbAppPriorities::getApp()->initDwg() == KvRx::kRetOK ? 0 : 1));
    {
        const KvEdCommandStack::Scope command(L"BENCH");
        std::vector<QelWallComponent> layers(2);
        layers[0].edgeOffset = -0.145;
        layers[0].width = 0.175;
        layers[1].edgeOffset = 0.03;
        layers[1].width = 0.115;
        for (int i = 0; i < n; ++i) {
            auto* wall = new QelDbWall;
            const double x = 5.0 * (i % 100), y = static_cast<double>(i / 100);
            need(wall->set(KvGePoint3d(x, y, 0), KvGePoint3d(x + 4, y, 0), 0.29, 2.5));
            need(wall->setComponents(layers));
            (void)appendToModelSpace(db, wall);
        }
    }
    ZevaDbRelManager* rel = ZevaDbRelManager::get(&db, KvDb::kForRead);
    if (rel == nullptr) throw std::runtime_error("no relation engine");
    rel->resetModified();
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        rel->clearCache();
        const auto start = std::chrono::steady_clock::now();
        rel->cacheAll();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    rel->close();
    (void)ZevaDbAppPriorities::getApp()->exitDwg();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    countStepExponent(state, seen, n, total / static_cast<double>(runs));
    state.SetComplexityN(n);
}

// A wall under k boxes that cut it: the cutting body against k intersections (the overlap
// test) and k unions of the same bodies done directly, one after the other. The iteration's
// time holds both; the counters give each alone, and the exponent is the cutting body's own.
void BM_CuttingBodyOverItsBooleans(benchmark::State& state) {
    static std::map<double, double> seen;
    loadModule();
    const int k = static_cast<int>(state.range(0));
    KvDbDatabase db(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    need(static_cast<Korv::ErrorStatus>(ZevaDbAppPriorities::getApp()->initDwg() == KvRx::kRetOK ? 0 : 1));
    KvDbObjectId styleId;
    need(QelDbStyle::create(&db, QelDbWallStyle::desc(), L"Wand", styleId));
    auto* w = new QelDbWall;
    need(w->set(KvGePoint3d(0, 0.5, 0), KvGePoint3d(k + 1.0, 0.5, 0), 0.24, 3.0));
    need(w->setStyleId(styleId));
    const KvDbObjectId wallId = appendToModelSpace(db, w);
    std::vector<Volumod::Body> boxes;
    for (int i = 0; i < k; ++i) {
        auto* box = new QelDbMassElem;
        need(box->setBox(0.5, 1.0, 1.0));
        need(box->setLocation(KvGePoint3d(i + 0.5, 0, 1.0)));
        (void)appendToModelSpace(db, box);
        boxes.push_back(Volumod::Body::box(Volumod::Point3d(i + 0.5, 0, 1.0), Volumod::Vector3d(0.5, 1.0, 1.0)));
    }
    ZevaDbRelManager* rel = ZevaDbRelManager::get(&db, KvDb::kForRead);
    if (rel == nullptr) throw std::runtime_error("no relation engine");
    rel->processMessages(false);
    rel->close();
    QelDbWall* wall = nullptr;
    need(kvdbOpenObject(wall, wallId, KvDb::kForRead));
    Volumod::Body own;
    need(wall->bodyWorld(own));
    QzArray<Volumod::Body*> owns;
    owns.Add(&own);
    QzArray<KvRxClass*> none;
    double managed = 0, plain = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Volumod::Body result;
        JnDbPriorityBodyMgr::instance().getCuttingBody(wall, owns, result, none, true, CString());
        managed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        Volumod::Body direct;
        for (Volumod::Body& b : boxes) {
            Volumod::Body a = b.copy(), o = own.copy();
            benchmark::DoNotOptimize(a.boolOper(o, Volumod::kBoolOperIntersect));
            direct += b;
        }
        plain += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    wall->close();
    (void)ZevaDbAppPriorities::getApp()->exitDwg();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = plain > 0 ? managed / plain : 0;
    state.counters["cuttingMs"] = managed / runs * 1e3;
    state.counters["directMs"] = plain / runs * 1e3;
    countStepExponent(state, seen, k, managed / runs);
}

void registerAll() {
    auto* cache = benchmark::RegisterBenchmark("BM_CacheAll", BM_CacheAll);
    addSizes(cache, {100, 1000, 10000}, 100);
    cache->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oN);
    auto* walls = benchmark::RegisterBenchmark("BM_CacheAllWalls", BM_CacheAllWalls);
    addSizes(walls, {100, 1000, 4000}, 100);
    walls->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oN);
    auto* cutting = benchmark::RegisterBenchmark("BM_CuttingBodyOverItsBooleans", BM_CuttingBodyOverItsBooleans);
    addSizes(cutting, {4, 16, 64, 256}, 4);
    cutting->Unit(benchmark::kMillisecond);
}
const int gRegistered = (registerAll(), 0);

} // namespace

BENCHMARK_MAIN();
