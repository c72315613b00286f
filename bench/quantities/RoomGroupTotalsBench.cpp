// Totals of a room group whose N members lie in F other drawing files (N / F
// rooms per file), N from 100 to 10,000 (the test run, KORVEX_TEST set, stops at
// 316): each file is read once per computation, however many members it holds.
// Counters: "exponent" is the growth of the time against N from the next
// smaller size with the same number of files (1 linear), "readsPerFile" the
// file reads per distinct file (1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <iterator>
#include <memory>
#include <utility>

#include "BenchSetup.h"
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
#include "testkit/TempDir.h"

namespace {

QelGeProfile square(double x) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(x, 0), KvGePoint2d(x + 4, 0), KvGePoint2d(x + 4, 3), KvGePoint2d(x, 3)})
        pts.append(p);
    QelGeProfile profile;
    need(profile.appendRing(QelGeRing(pts, KvArray<double>())));
    return profile;
}

void registerClasses() {
    ZevaDbAreaRoom::rxInit();
    ZevaDbRoomGroup::rxInit();
    ZevaDbVarsAreasQuantities::rxInit();
    ZevaDbAreaRoomGroupStyle::rxInit();
    ZevaDictAreaRoomGroupStyle::rxInit();
}

struct Scene {
    testkit::TempDir dir{"groupbench"};
    std::unique_ptr<KvDbDatabase> host;
    KvDbObjectId group;

    Scene(int members, int files) {
        registerClasses();
        host.reset(new KvDbDatabase(true, true));
        kvdbHostApplicationServices()->setWorkingDatabase(host.get());
        QzArray<JnDbAreaRoomGroupData::SubRoom> list;
        for (int f = 0; f < files; ++f) {
            const std::wstring path = dir.file("rooms" + std::to_string(f) + ".kvd");
            KvDbDatabase part(true, true);
            KvDbBlockTableRecord* ms = nullptr;
            need(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite));
            for (int i = f; i < members; i += files) {
                auto* room = new ZevaDbAreaRoom;
                room->setProfile(square(5.0 * i));
                KvDbObjectId id;
                need(ms->appendKvDbEntity(id, room));
                JnDbAreaRoomGroupData::SubRoom m;
                m.xrefName = path.c_str();
                m.handle = id.handle();
                list.Add(m);
                room->close();
            }
            ms->close();
            need(part.saveAs(path.c_str()));
        }
        auto* g = new ZevaDbRoomGroup;
        g->setSubRooms(list);
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, host->modelSpaceId(), KvDb::kForWrite));
        need(ms->appendKvDbEntity(group, g));
        g->close();
        ms->close();
    }
    ~Scene() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

// The seconds of one computation by (files, members).
std::map<std::pair<int, int>, double>& secondsPerRun() {
    static std::map<std::pair<int, int>, double> seconds;
    return seconds;
}

void BM_RoomGroupTotals(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), files = static_cast<int>(state.range(1));
    Scene scene(n, files);
    double area = 0.0;
    long long reads = 0;
    int runs = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ZevaDbRoomGroup* g = nullptr;
        need(kvdbOpenObject(g, scene.group, KvDb::kForWrite));
        const long long before = ZevaDbRoomGroup::fileReads();
        g->updateData();
        reads = ZevaDbRoomGroup::fileReads() - before;
        area = g->area();
        g->close();
        ++runs;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    if (std::fabs(area - 12.0 * n) > 1e-6) state.SkipWithError("wrong total");
    state.counters["readsPerFile"] = static_cast<double>(reads) / files;
    auto& all = secondsPerRun();
    all[{files, n}] = seconds;
    // Growth against the next smaller member count with the same number of files.
    const auto previous = all.lower_bound({files, n});
    if (previous != all.begin() && std::prev(previous)->first.first == files) {
        const auto& [key, before] = *std::prev(previous);
        state.counters["exponent"] = std::log(seconds / before) / std::log(double(n) / key.second);
    }
}

void memberCounts(benchmark::internal::Benchmark* b) {
    const bool smoke = smokeRun();
    for (int files : {1, 10})
        for (int n : {100, 316, 1000, 3162, 10000})
            if (!smoke || n <= 316) b->Args({n, files});
}
BENCHMARK(BM_RoomGroupTotals)->Apply(memberCounts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
