// The German roof plan's clip boundaries: the boundaries of n windows outside one roof, of one
// window outside k roofs (growth exponent per size step), and one wall's boundaries under a roof
// against the profile booleans and sections they need (ratio of the two times).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "BenchHost.h"
#include "BenchModelSpace.h"
#include "BenchSetup.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

void loadModule() { static BenchHostSession session("roofplanbench", L"ZevaPrioritiesDb"); }

JnDbRoofReprDataMgrImp& rep() { return static_cast<JnDbRoofReprDataMgrImp&>(JnDbRoofReprDataManager::instance()); }

QelGeProfile rect(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint2d> p;
    p.append(KvGePoint2d(x0, y0));
    p.append(KvGePoint2d(x1, y0));
    p.append(KvGePoint2d(x1, y1));
    p.append(KvGePoint2d(x0, y1));
    QelGeProfile out;
    need(out.appendRing(new QelGeRing(p)));
    return out;
}

// A flat roof slab 4 x 4 at (x, 0, 2.0) with its record (cut height 1.0).
KvDbObjectId roofSlab(KvDbDatabase& db, double x) {
    auto* s = new QelDbRoofSlab();
    need(s->setOutline(rect(0, 0, 4, 4)));
    need(s->setLocation(KvGePoint3d(x, 0, 2.0)));
    const KvDbObjectId id = appendToModelSpace(db, s);
    KvDbObjectIdArray ids;
    ids.append(id);
    ZevaDbDispPropsGermanRoofPlan props;
    need(rep().writeRoofRepData(ids, 1.0, &props));
    return id;
}

// Wall pieces standing in for windows: n short walls along y = 6, each a window's extents.
std::vector<KvDbObjectId> openings(KvDbDatabase& db, int n) {
    std::vector<KvDbObjectId> ids;
    for (int i = 0; i < n; ++i) {
        auto* w = new QelDbWall();
        need(w->set(KvGePoint3d(i * 1.5, 1.0, 0), KvGePoint3d(i * 1.5 + 1.0, 1.0, 0), 0.24, 1.2));
        ids.push_back(appendToModelSpace(db, w));
    }
    return ids;
}

// n windows against one roof (arg 0) or one window against k roofs (arg 1).
void BM_OpeningBoundaries(benchmark::State& state) {
    loadModule();
    const int n = static_cast<int>(state.range(0));
    const bool manyRoofs = state.range(1) != 0;
    static std::map<double, double> seenWindows, seenRoofs;
    KvDbDatabase db(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    for (int r = 0; r < (manyRoofs ? n : 1); ++r) (void)roofSlab(db, r * 5.0);
    const std::vector<KvDbObjectId> windows = openings(db, manyRoofs ? 1 : n);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        JnClipBoundaries roofs;
        JnRoofPlanPropsList props;
        (void)rep().getAllRoofClipBoundaries(roofs, props);
        rep().deleteObjectList(props);
        for (const KvDbObjectId& id : windows) {
            KvDbEntity* e = nullptr;
            need(kvdbOpenObject(e, id, KvDb::kForRead));
            JnClipBoundaries out;
            rep().computeClipBoundariesOutsideRoofs(e, roofs, out);
            benchmark::DoNotOptimize(out.GetSize());
            e->close();
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    countStepExponent(state, manyRoofs ? seenRoofs : seenWindows, n, total / runs);
    state.SetComplexityN(n);
}

// One wall under a roof: its boundaries against the section and the booleans they are made of.
void BM_WallBoundariesOverTheirBooleans(benchmark::State& state) {
    loadModule();
    KvDbDatabase db(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    (void)roofSlab(db, 0.0);
    auto* w = new QelDbWall();
    need(w->set(KvGePoint3d(-2, 2, 0), KvGePoint3d(6, 2, 0), 0.24, 2.5));
    const KvDbObjectId wallId = appendToModelSpace(db, w);
    QelDbWall* wall = nullptr;
    need(kvdbOpenObject(wall, wallId, KvDb::kForRead));
    Volumod::Body body;
    need(wall->bodyWorld(body));
    const QelGeProfile roofOutline = rect(0, 0, 4, 4);
    double managed = 0, plain = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        JnClipBoundaries normal, below, above, uncovered;
        JnRoofPlanPropsList bp, ap;
        QzArray<JnClipLines> lines;
        QzArray<QelDispCompEnt*> comps;
        (void)rep().computeWallClipBoundaries(wall, normal, below, above, uncovered, bp, ap, lines, comps);
        rep().deleteObjectList(bp);
        rep().deleteObjectList(ap);
        managed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        QelGeProfile section;
        (void)QelSectionTool::section(body, 3.0, section);
        std::vector<QelGeProfile> pieces;
        (void)wall->planGeometryPieces(pieces);
        if (!pieces.empty()) {
            std::unique_ptr<QelGeProfile> a(pieces[0].intersect(roofOutline)), b(pieces[0].subtract(roofOutline));
            benchmark::DoNotOptimize(a.get());
            benchmark::DoNotOptimize(b.get());
        }
        plain += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    wall->close();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    state.counters["ratio"] = plain > 0 ? managed / plain : 0;
}

void registerAll() {
    auto* windows = benchmark::RegisterBenchmark("BM_WindowBoundariesOneRoof", BM_OpeningBoundaries);
    for (int n : {10, 100, 1000}) windows->Args({n, 0});
    windows->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oN);
    auto* roofs = benchmark::RegisterBenchmark("BM_WindowBoundariesManyRoofs", BM_OpeningBoundaries);
    for (int n : {1, 10, 50}) roofs->Args({n, 1});
    roofs->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oN);
    benchmark::RegisterBenchmark("BM_WallBoundariesOverTheirBooleans", BM_WallBoundariesOverTheirBooleans)
        ->Unit(benchmark::kMillisecond);
}
const int gRegistered = (registerAll(), 0);

} // namespace

BENCHMARK_MAIN();
