// The host body queries a wall record needs, in drawings of 100, 1000 and 10000
// walls (two components, one opening each, every fourth wall meeting its
// neighbour's middle): 100 walls spread over the drawing are asked per iteration,
// so the time per query shows whether a query grows with the drawing (it should
// not: connections are filed, openings are listed on the wall). The quantity
// adapters' benchmark compares its own time with these queries.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "BenchHeap.h"
#include "BenchSetup.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"

namespace {

struct Scene {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    std::vector<KvDbObjectId> walls;
    explicit Scene(int n) {
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            // Rows of walls along x; every fourth one is a short wall standing on the previous one's middle.
            const double y = 3.0 * (i / 4), x = 7.0 * (i % 4);
            auto* wall = new QelDbWall;
            if (i % 4 == 3) need(wall->set(KvGePoint3d(x - 4.5, y, 0), KvGePoint3d(x - 4.5, y + 2.0, 0), 0.24, 2.75));
            else need(wall->set(KvGePoint3d(x, y, 0), KvGePoint3d(x + 6, y, 0), 0.24, 2.75));
            need(wall->setComponents({{L"Brick", 0.175, -0.055}, {L"Insulation", 0.065, -0.12}}));
            KvDbObjectId wallId;
            need(ms->appendKvDbEntity(wallId, wall));
            auto* opening = new QelDbOpening;
            need(opening->setSize(1.0, 1.2));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, opening));
            if (i % 4 != 3) need(opening->anchorTo(wall, 2.0, 0.9));
            opening->close();
            wall->close();
            walls.push_back(wallId);
        }
        ms->close();
        need(QelDbWall::recomputeCleanupOfBlock(db->modelSpaceId()));
    }
};

Scene& scene(int n) {
    static std::map<int, std::unique_ptr<Scene>> scenes;
    auto& s = scenes[n];
    if (!s) s.reset(new Scene(n));
    return *s;
}

// Component bodies with the openings cut, clean-up and modifiers applied, and the shrink-wrap body.
void BM_WallBodyQueries(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    const size_t step = std::max<size_t>(1, s.walls.size() / 100);
    int queries = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < s.walls.size(); i += step) {
            QelDbWall* wall = nullptr;
            need(kvdbOpenObject(wall, s.walls[i], KvDb::kForRead));
            KvArray<void*> bodies;
            need(wall->getComponentBodies(bodies, true, true, true, true, false, true, false));
            for (int k = 0; k < bodies.length(); ++k) delete static_cast<Volumod::Body*>(bodies[k]);
            Volumod::Body wrap;
            need(wall->getShrinkWrapBody(wrap, false, false, false, false, false));
            benchmark::DoNotOptimize(wrap.faceCount());
            wall->close();
            ++queries;
        }
    }
    state.counters["perWall"] = benchmark::Counter(queries, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WallBodyQueries)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The face model of a hip roof over a regular polygon of n edges, worked out afresh.
void BM_RoofFaces(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<KvGePoint2d> pts;
    for (int i = 0; i < n; ++i) pts.emplace_back(10 * std::cos(2 * M_PI * i / n), 10 * std::sin(2 * M_PI * i / n));
    std::vector<QelRoofEdge> edges(static_cast<size_t>(n), QelRoofEdge{0.5, false});
    for (auto _ : state) {
        QelDbRoof roof;
        need(roof.set(pts, edges, 0.0));
        benchmark::DoNotOptimize(roof.numRoofFaces());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RoofFaces)->Arg(4)->Arg(64)->Arg(256)->Arg(1024)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

// The roof's indexes of 1,024 eaves pass glibc's trim threshold: the heap stays grown, so that
// the kernel's refaulting of it does not grow with the roof.
int main(int argc, char** argv) { return runOnGrownHeap(argc, argv); }
