// The room export of N automatic rooms spread over E elevations (N / E rooms per
// elevation, the same plan on every elevation, so rooms of different elevations
// overlap): without log, stamps, display or materials, each room becomes a space.
// The overlapping-rooms check compares rooms of different elevations only, and only
// those whose plan extents meet. Counter "exponent": the growth of the time against
// N from the previous size with the same E (1 linear).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/JnDbExportManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

QelGeProfile box(double x, double y) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p :
         {KvGePoint2d(x, y), KvGePoint2d(x + 4, y), KvGePoint2d(x + 4, y + 3), KvGePoint2d(x, y + 3)})
        pts.append(p);
    QelGeProfile profile;
    need(profile.appendRing(QelGeRing(pts, KvArray<double>())));
    return profile;
}

void registerExportClasses() {
    ZevaDbAreaRoom::rxInit();
    ZevaDbRoomGroup::rxInit();
    ZevaDbVarsAreasQuantities::rxInit();
    ZevaDbAreaRoomStyle::rxInit();
    ZevaDictAreaRoomStyle::rxInit();
}

struct ExportScene {
    std::unique_ptr<KvDbDatabase> db;
    ExportScene(int rooms, int elevations) {
        registerExportClasses();
        db.reset(new KvDbDatabase(true, true));
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        const int perLevel = rooms / elevations;
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perLevel))));
        for (int i = 0; i < rooms; ++i) {
            const int level = i / perLevel, k = i % perLevel;
            auto* room = new ZevaDbAreaRoom;
            room->setProfile(box(5.0 * (k % columns), 4.0 * (k / columns)));
            room->setIsAutomatic(true);
            need(room->setLocation(KvGePoint3d(0, 0, 3.0 * level)));
            need(ms->appendKvDbEntity(room));
            room->close();
        }
        ms->close();
    }
    ~ExportScene() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

std::map<int, double>& exportSeconds() {
    static std::map<int, double> seconds;
    return seconds;
}

void BM_RoomExport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), elevations = static_cast<int>(state.range(1));
    ExportScene scene(n, elevations);
    JnDbExportOptions options;
    options.material = 2;
    options.display = 1;
    options.stampRoom = 1;
    options.stampGroup = 1;
    int runs = 0, result = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        result = JnDbExportManager::instance()->exportAreas(&options);
        ++runs;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    JnDbExportState counts;
    JnDbExportManager::instance()->prepareExport(&counts);
    if (result != 0 || counts.spaces != n) state.SkipWithError("the export did not make one space per room");
    auto& all = exportSeconds();
    const int key = n * 100 + elevations;
    all[key] = seconds;
    const int previous = (n / 10) * 100 + elevations;
    if (all.count(previous) != 0) state.counters["exponent"] = std::log(seconds / all[previous]) / std::log(10.0);
}

void exportSizes(benchmark::internal::Benchmark* b) {
    const bool smoke = smokeRun();
    for (int n : {10, 100, 1000})
        for (int e : {1, 10})
            if (!smoke || n <= 100) b->Args({n, e});
}
BENCHMARK(BM_RoomExport)->Apply(exportSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
