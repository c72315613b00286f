// The wall adapter's quantity records with the body cache on, as a calculation run asks
// for them: N separate walls of two plies (0.175 and 0.065), each with one opening, every
// flag of the first word set. The work per wall should not grow with N (exponent about 1).
// BM_HostQueriesOfWalls does only what a record strictly needs of the host and the
// modeler per wall: the component bodies once, their union and one cut; the ratio of the
// two times is the adapter's overhead.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"

namespace {

struct Scene {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> walls;

    explicit Scene(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        KvDbObjectId styleId;
        need(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Zweischalig", styleId));
        QelDbWallStyle* style = nullptr;
        need(kvdbOpenObject(style, styleId, KvDb::kForWrite));
        need(style->setWallComponents(
            {{L"Mauerwerk", 0.175, -0.055, 0, L"Kalksandstein"}, {L"Putz", 0.065, -0.12, 0, L"Kalkputz"}}));
        need(style->downgradeOpen());
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            auto* wall = new QelDbWall;
            need(wall->set({0, 2.0 * i, 0}, {6, 2.0 * i, 0}, 0.24, 2.75));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, wall));
            need(wall->applyStyle(style));
            auto* opening = new QelDbOpening;
            need(opening->setSize(1.0, 2.0));
            KvDbObjectId openingId;
            need(ms->appendKvDbEntity(openingId, opening));
            need(opening->anchorTo(wall, 2.0, 0.0));
            opening->close();
            wall->close();
            walls.push_back(id);
        }
        ms->close();
        style->close();
    }
    ~Scene() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

void BM_WallRecords(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    ZevaIfWall* adapter = ZevaIfWall::instance();
    double volume = 0.0;
    for (auto _ : state) {
        adapter->setBodyCacheActive(true, true);
        volume = 0.0;
        for (const KvDbObjectId& id : scene.walls) {
            QelDbWall* wall = nullptr;
            if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) continue;
            adapter->setObject(wall);
            QzQuantitiesData* record = nullptr;
            if (adapter->getQuantities(~uint64_t(0), 0, record, true, QzArray<uint16_t>()) == Korv::eOk)
                volume += static_cast<QzQntWallData*>(record)->volume;
            delete record;
            wall->close();
        }
        adapter->setObject(nullptr);
        adapter->setBodyCacheActive(false, true);
        benchmark::DoNotOptimize(volume);
    }
    if (volume < n * 3.9) state.SkipWithError("records were not measured");
    state.SetComplexityN(n);
}

void BM_HostQueriesOfWalls(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    double volume = 0.0;
    for (auto _ : state) {
        volume = 0.0;
        for (const KvDbObjectId& id : scene.walls) {
            QelDbWall* wall = nullptr;
            if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) continue;
            KvArray<void*> bodies;
            if (wall->getComponentBodies(bodies, false, true, false, false, false, true, true) == Korv::eOk) {
                Volumod::Body all;
                for (int k = 0; k < bodies.length(); ++k) {
                    auto* b = static_cast<Volumod::Body*>(bodies[k]);
                    if (b != nullptr) all = all.isNull() ? *b : all + *b;
                    delete b;
                }
                volume += all.volume();
                all.section(Volumod::Plane(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 1, 0)));
            }
            wall->close();
        }
        benchmark::DoNotOptimize(volume);
    }
    state.SetComplexityN(n);
}

BENCHMARK(BM_WallRecords)->RangeMultiplier(10)->Range(100, 10000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostQueriesOfWalls)->RangeMultiplier(10)->Range(100, 10000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
