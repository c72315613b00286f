// Quantity records of N openings (100 to 10,000), ten to a wall, filled by the filling
// adapter with width, height, area with the face areas per wall component, circumference
// and the removed volume; beside it the host wall-body queries such a record strictly
// needs (the component bodies without openings once for the face areas, with and without
// the openings once each for the removed volume) and the booleans on them. The work per
// opening should not grow with N (exponent about 1): a record touches its own wall only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"

namespace {
constexpr int kPerWall = 10;

struct Scene {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> openings, walls;

    explicit Scene(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        for (int w = 0; w < (n + kPerWall - 1) / kPerWall; ++w) {
            auto* wall = new QelDbWall;
            need(wall->set({0, 3.0 * w, 0}, {2.0 * kPerWall + 1, 3.0 * w, 0}, 0.3, 2.75));
            KvDbBlockTableRecord* ms = nullptr;
            need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
            KvDbObjectId wallId;
            need(ms->appendKvDbEntity(wallId, wall));
            walls.push_back(wallId);
            for (int k = 0; k < kPerWall && static_cast<int>(openings.size()) < n; ++k) {
                auto* o = new QelDbOpening;
                need(o->setSize(1.0, 1.5));
                KvDbObjectId id;
                need(ms->appendKvDbEntity(id, o));
                need(o->anchorTo(wall, 1.0 + 2.0 * k, 0.9));
                o->close();
                openings.push_back(id);
            }
            ms->close();
            wall->close();
        }
    }
    ~Scene() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

void BM_FillingRecords(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    ZevaIfFilling* adapter = ZevaIfFilling::instance();
    const unsigned long long word = 0x40 | 0x80 | 0x100 | 0x200 | 0x2000 | 0x4000;
    for (auto _ : state) {
        for (const KvDbObjectId& id : scene.openings) {
            KvDbObject* o = nullptr;
            need(kvdbOpenObject(o, id, KvDb::kForRead));
            adapter->setObject(o);
            QzQuantitiesData* rec = nullptr;
            need(adapter->getQuantities(word, 0, rec, KvDbObjectId()));
            benchmark::DoNotOptimize(rec);
            delete rec;
            adapter->setObject(nullptr);
            o->close();
        }
    }
    state.SetComplexityN(state.range(0));
}

void freeBodies(KvArray<void*>& bodies) {
    for (int i = 0; i < bodies.length(); ++i) delete static_cast<Volumod::Body*>(bodies[i]);
}

// What one record strictly needs of the host per opening: the component bodies of its wall
// without openings (face areas) and with and without them (removed volume), the opening's
// hole and one intersection (its volume and faces give the removed volume and the face areas).
// The host cuts every opening anchored in the wall, so the body with this opening alone
// needs the wall's other openings erased for the time of the query.
void BM_HostQueriesPerRecord(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    auto setErased = [&](size_t keep, bool erased) {
        const size_t first = keep / kPerWall * kPerWall;
        for (size_t j = first; j < first + kPerWall && j < scene.openings.size(); ++j) {
            if (j == keep) continue;
            KvDbObject* other = nullptr;
            need(kvdbOpenObject(other, scene.openings[j], KvDb::kForWrite, true));
            need(other->erase(erased));
            other->close();
        }
    };
    for (auto _ : state) {
        for (size_t i = 0; i < scene.openings.size(); ++i) {
            QelDbWall* wall = nullptr;
            need(kvdbOpenObject(wall, scene.walls[i / kPerWall], KvDb::kForRead));
            KvArray<void*> plain, gross, net;
            need(wall->getComponentBodies(plain, false, false, false, false, false, true, false));
            need(wall->getComponentBodies(gross, false, false, false, false, false, true, false));
            const double width = wall->width();
            wall->close();
            setErased(i, true);
            need(kvdbOpenObject(wall, scene.walls[i / kPerWall], KvDb::kForRead));
            need(wall->getComponentBodies(net, false, false, false, true, false, true, false));
            wall->close();
            setErased(i, false);
            QelDbOpening* o = nullptr;
            need(kvdbOpenObject(o, scene.openings[i], KvDb::kForRead));
            Volumod::Body hole;
            need(o->holeInWall(width, -width / 2.0, width / 2.0, hole));
            o->close();
            Volumod::Body part(*static_cast<Volumod::Body*>(plain[0]));
            part *= hole;
            const double removed =
                static_cast<Volumod::Body*>(gross[0])->volume() - static_cast<Volumod::Body*>(net[0])->volume();
            if (std::fabs(removed - part.volume()) > 1e-6) state.SkipWithError("the body cut more than its opening");
            freeBodies(plain);
            freeBodies(gross);
            freeBodies(net);
        }
    }
    state.SetComplexityN(state.range(0));
}
} // namespace

int main(int argc, char** argv) {
    // The test run (KORVEX_TEST set) is a smoke test: the small sizes only.
    const int largest = std::getenv("KORVEX_TEST") != nullptr ? 100 : 10000;
    for (auto* b : {benchmark::RegisterBenchmark("BM_FillingRecords", BM_FillingRecords),
                    benchmark::RegisterBenchmark("BM_HostQueriesPerRecord", BM_HostQueriesPerRecord)})
        b->RangeMultiplier(10)->Range(largest == 100 ? 10 : 100, largest)->Unit(benchmark::kMillisecond)->Complexity();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
