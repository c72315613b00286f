// The roof service's dormer bodies of one roof: a hipped roof with 1, 10 and 100 gable dormers in
// a row along its eave, each body computed afresh (counter "exponent": the growth over the next
// smaller count), and the cached answer for 100 dormers over a computation (counter "ratio").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "BenchDrawing.h"
#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbRoof.h"

namespace {

constexpr double kSlope = 30.0 * 3.14159265358979323846 / 180.0;

void loadRoofModule() { static BenchHostSession session("roofservicebench", L"ZevaRoofDb"); }

// A metre drawing with a hipped roof 6 deep and n gable dormers 2 long and 1.5 deep on its south
// face, 3 apart, made through the dormer manager.
struct Drawing {
    KvDbDatabase db{true, true};
    KvDbObjectId roof;
    KvDbObjectIdArray dormers;
    explicit Drawing(int n) {
        loadRoofModule();
        setUpMetreDrawing(db);
        need(db.setInsunits(6));
        const double w = 6.0 * n + 8.0;
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
        auto* r = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        for (int i = 0; i < 4; ++i) edges[i].slope = kSlope;
        need(r->set({{0, 0}, {w, 0}, {w, 6}, {0, 6}}, edges, 0.0));
        need(ms->appendKvDbEntity(roof, r));
        r->close();
        ms->close();
        JnDbDormerManager& manager = JnDbDormerManager::instance();
        // Some base lines the dormer geometry refuses: such a dormer stays without elements (it
        // is not asked for) and the next place along the eave is tried.
        double x = 3.0;
        while (dormers.length() < n && x < w - 5.0) {
            JnDbDormerData data;
            data.setMasterRoofId(roof);
            data.setShape(ZevaDbDormer::kGable);
            data.setFirstPoint(KvGePoint2d(x, 0.5));
            data.setSecondPoint(KvGePoint2d(x + 2.0, 0.5));
            data.setInsertionHeight(0.5);
            data.setLength(2.0);
            data.setWallsDirection(KvGeVector2d(0, 1));
            data.setWidth(1.5);
            data.setHeight(1.2);
            JnDbDormerRoofData roofData = data.roofData();
            roofData.setSide1stAngle(kSlope);
            roofData.setFront1stAngle(kSlope);
            roofData.setFrontElevation(0.3);
            data.setRoofData(roofData);
            ZevaDbDormer* dormer = nullptr;
            need(manager.createEntity(data, dormer));
            need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, dormer));
            ms->close();
            if (manager.finalizeEntity(data, dormer) == Korv::eOk) {
                dormers.append(id);
                x += 3.0;
            } else {
                x += 0.5;
            }
            dormer->close();
        }
        if (dormers.length() < n) throw std::runtime_error("not enough dormers on the roof");
    }
    ~Drawing() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    // One call as the display representations make it; the number of bodies.
    INT_PTR bodies(ZevaIfDormex& service, bool bypassCache) {
        KvDbObject* r = nullptr;
        need(kvdbOpenObject(r, roof, KvDb::kForRead));
        QzArray<Volumod::Body> found;
        QzArray<bool> flags;
        (void)service.getDormerBodiesForObject(r, dormers, found, flags, true, true, bypassCache);
        r->close();
        return found.GetSize();
    }
};

ZevaIfDormex& service() {
    ZevaIfDormex* s = queryIfDormex();
    if (s == nullptr) throw std::runtime_error("no roof service");
    return *s;
}

std::map<double, double> gComputed;

void BM_DormerBodiesComputed(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Drawing drawing(n);
    ZevaIfDormex& s = service();
    s.setBodyCacheDisabled(true);
    if (drawing.bodies(s, true) != n) throw std::runtime_error("not one body per dormer");
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(drawing.bodies(s, true));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    state.SetComplexityN(n);
    countStepExponent(state, gComputed, n, seconds / static_cast<double>(runs));
}

void BM_DormerBodiesCached(benchmark::State& state) {
    const int n = smokeRun() ? 10 : 100;
    Drawing drawing(n);
    ZevaIfDormex& s = service();
    s.clearBodyCaches();
    s.setBodyCacheDisabled(false);
    const auto t0 = std::chrono::steady_clock::now();
    if (drawing.bodies(s, false) != n) throw std::runtime_error("not one body per dormer");
    const double computed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(drawing.bodies(s, false));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        ++runs;
    }
    s.clearBodyCaches();
    s.setBodyCacheDisabled(true);
    state.counters["computed_ms"] = computed * 1e3;
    state.counters["ratio"] = seconds / static_cast<double>(runs) / computed;
}

} // namespace

int main(int argc, char** argv) {
    auto* computed = benchmark::RegisterBenchmark("BM_DormerBodiesComputed", BM_DormerBodiesComputed);
    addSizes(computed, {1, 10, 100}, 10);
    computed->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    benchmark::RegisterBenchmark("BM_DormerBodiesCached", BM_DormerBodiesCached)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
