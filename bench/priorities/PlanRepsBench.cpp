// The plan representations: regenerating the plan of 100 to 10,000 walls, each crossed by a
// column of higher priority, through the wall plan representation (cutting references added and
// removed around each drawing; growth exponent per size step), and the priority plan stream's
// time for one clipped line over the number of its crossings with the clip profile (counter
// "per crossing").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "BenchHost.h"
#include "BenchModelSpace.h"
#include "BenchSetup.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"

namespace {

void loadModule() { static BenchHostSession session("planrepsbench", L"ZevaPrioritiesDb"); }

// Counts what reaches it, so that the drawing is not optimised away.
struct PlanBenchStream : QelStreamKorv {
    long primitives = 0;
    void streamWcs(const KvGePoint3d&, const KvGePoint3d&) override { ++primitives; }
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>&, const wchar_t*, double, double) override {
        ++primitives;
    }
    using QelStreamKorv::streamWcs;
};

void BM_WallPlanRegen(benchmark::State& state) {
    loadModule();
    const int n = static_cast<int>(state.range(0));
    static std::map<double, double> seen;
    KvDbDatabase db(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    need(db.setInsunits(6));
    need(static_cast<Korv::ErrorStatus>(ZevaDbAppPriorities::getApp()->initDwg() == KvRx::kRetOK ? 0 : 1));
    std::vector<KvDbObjectId> walls;
    KvDbObjectId wallStyle, columnStyle;
    need(QelDbStyle::create(&db, QelDbWallStyle::desc(), L"Wand", wallStyle));
    need(QelDbStyle::create(&db, QelDbMassElemStyle::desc(), L"Stuetze", columnStyle));
    {
        const KvEdCommandStack::Scope command(L"BENCH");
        for (int i = 0; i < n; ++i) {
            auto* w = new QelDbWall;
            need(w->set(KvGePoint3d(0, 2.0 * i, 0), KvGePoint3d(5, 2.0 * i, 0), 0.3, 2.5));
            need(w->setStyleId(wallStyle));
            const KvDbObjectId wallId = appendToModelSpace(db, w);
            auto* c = new QelDbMassElem;
            need(c->setBox(0.3, 0.3, 3.0));
            need(c->setLocation(KvGePoint3d(2.0, 2.0 * i - 0.15, 0)));
            need(c->setStyleId(columnStyle));
            const KvDbObjectId columnId = appendToModelSpace(db, c);
            need(ZevaDbRelManager::setObjPriority(wallId, 500));
            need(ZevaDbRelManager::setObjPriority(columnId, 80));
            walls.push_back(wallId);
        }
    }
    ZevaDbRelManager* rel = ZevaDbRelManager::get(&db, KvDb::kForRead);
    if (rel == nullptr) throw std::runtime_error("no relation engine");
    rel->processMessages(false);
    rel->close();
    const ZevaDbDispRepWallPlan rep;
    std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        PlanBenchStream stream;
        const auto start = std::chrono::steady_clock::now();
        for (const KvDbObjectId& id : walls) {
            QelDbWall* wall = nullptr;
            need(kvdbOpenObject(wall, id, KvDb::kForRead));
            std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
            data->setEntity(wall);
            data->setStream(&stream);
            data->setDispProps(props.get());
            stream.pushObject(wall);
            if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
                rep.draw(&stream, data.get());
                rep.postDraw(&stream, data.get());
            }
            stream.popObject();
            wall->close();
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        benchmark::DoNotOptimize(stream.primitives);
    }
    (void)ZevaDbAppPriorities::getApp()->exitDwg();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    countStepExponent(state, seen, n, total / static_cast<double>(runs));
    state.SetComplexityN(n);
}

// A comb profile of k teeth: a line along it crosses its boundary 2k times.
QelGeProfile comb(int k) {
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(0, 0));
    for (int i = 0; i < k; ++i) {
        pts.append(KvGePoint2d(2.0 * i, 2));
        pts.append(KvGePoint2d(2.0 * i + 1, 2));
        pts.append(KvGePoint2d(2.0 * i + 1, 0.5));
        pts.append(KvGePoint2d(2.0 * i + 2, 0.5));
    }
    pts.append(KvGePoint2d(2.0 * k, 0));
    QelGeProfile profile;
    need(profile.appendRing(QelGeRing(pts)));
    return profile;
}

void BM_PlanStreamClippedLine(benchmark::State& state) {
    loadModule();
    const int k = static_cast<int>(state.range(0));
    PlanBenchStream target;
    QelStreamKorv* plan = createPriorityPlanStream(&target, comb(k));
    double total = 0;
    long lines = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        plan->streamWcs(KvGePoint3d(-1, 1, 0), KvGePoint3d(2.0 * k + 1, 1, 0));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++lines;
    }
    benchmark::DoNotOptimize(target.primitives);
    (void)endPriorityPlanStream(plan);
    state.counters["per crossing"] = lines > 0 ? total / static_cast<double>(lines) / (2.0 * k) : 0;
    state.SetComplexityN(k);
}

void registerAll() {
    auto* regen = benchmark::RegisterBenchmark("BM_WallPlanRegen", BM_WallPlanRegen);
    addSizes(regen, {100, 1000, 10000}, 100);
    regen->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oN);
    auto* clipped = benchmark::RegisterBenchmark("BM_PlanStreamClippedLine", BM_PlanStreamClippedLine);
    addSizes(clipped, {4, 64, 1024}, 64);
    clipped->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}
const int gRegistered = (registerAll(), 0);

} // namespace

BENCHMARK_MAIN();
