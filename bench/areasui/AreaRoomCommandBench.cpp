// "ZEVA_AREA_ROOM" in a generated plan of n rooms (10 to 1,000), each enclosed by four
// walls of its own (connected 0), or on one connected storey: a grid of rooms sharing their
// walls, every wall joined to its neighbours (connected 1, up to 10,000 rooms). One room
// prompt picks once inside every room. Counters: "perPickMs"
// the time per pick, "firstPickMs" the prompt's first pick (what a user waits for on a
// large storey), "createMs" one room made by the room manager alone (the prompt's
// first pick, the contour caches cold), "pickOverCreate" their ratio, and "exponent" the
// growth of the whole command against the number of rooms from the previous size. The
// picks after the first reuse the contour cache the prompt keeps current between picks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaAreasUi/JnUiRoomPrompt.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "korvex/Host.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "qelarch/QelDbWall.h"
#include "testkit/TempDir.h"

namespace {

constexpr double kRoomW = 4.0, kRoomH = 3.0, kGap = 0.5;

// The host with the plug-in loaded and one story for the room search, once per process.
struct AreasSession {
    BenchHostSession session{"arearoombench", L"ZevaAreasUi"};
    testkit::PlanesDouble planes;
    std::unique_ptr<testkit::AttachedService<ZevaIfPlanes>> attached;
    AreasSession() {
        planes.top = 2.75;
        attached = std::make_unique<testkit::AttachedService<ZevaIfPlanes>>(L"ZevaDbVarsPlanes", &planes);
    }
    ~AreasSession() { attached.reset(); }
};

struct WalledPlan {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    int side = 1;
    bool grid = false;

    explicit WalledPlan(int count, bool connected = false)
        : side(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))))), grid(connected) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        if (connected) {
            // One wall per room side on the grid lines; rows of rooms fill up to `count`.
            const int rows = (count + side - 1) / side;
            auto wall = [&](KvGePoint3d a, KvGePoint3d b) {
                auto* w = new QelDbWall;
                need(w->set(a, b, 0.2, 2.5));
                KvDbObjectId id;
                need(ms->appendKvDbEntity(id, w));
                w->close();
            };
            for (int r = 0; r <= rows; ++r)
                for (int c = 0; c < side; ++c)
                    if ((r < rows && r * side + c < count) || (r > 0 && (r - 1) * side + c < count))
                        wall({c * kRoomW, r * kRoomH, 0}, {(c + 1) * kRoomW, r * kRoomH, 0});
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c <= side; ++c)
                    if ((c < side && r * side + c < count) || (c > 0 && r * side + c - 1 < count))
                        wall({c * kRoomW, r * kRoomH, 0}, {c * kRoomW, (r + 1) * kRoomH, 0});
            ms->close();
            return;
        }
        for (int k = 0; k < count; ++k) {
            const double x = (k % side) * (kRoomW + kGap), y = (k / side) * (kRoomH + kGap);
            const KvGePoint3d c[4] = {{x, y, 0}, {x + kRoomW, y, 0}, {x + kRoomW, y + kRoomH, 0}, {x, y + kRoomH, 0}};
            for (int i = 0; i < 4; ++i) {
                auto* w = new QelDbWall;
                need(w->set(c[i], c[(i + 1) % 4], 0.2, 2.5));
                KvDbObjectId id;
                need(ms->appendKvDbEntity(id, w));
                w->close();
            }
        }
        ms->close();
    }
    ~WalledPlan() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    KvGePoint3d middle(int k) const {
        const double gap = grid ? 0.0 : kGap;
        return KvGePoint3d((k % side) * (kRoomW + gap) + kRoomW / 2, (k / side) * (kRoomH + gap) + kRoomH / 2, 0);
    }
};

std::map<double, double>& secondsPerCommand(bool connected) {
    static std::map<double, double> m[2];
    return m[connected ? 1 : 0];
}

void BM_AreaRoomCommand(benchmark::State& state) {
    static AreasSession session;
    const int n = static_cast<int>(state.range(0));
    const bool connected = state.range(1) != 0;
    double seconds = 0, first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WalledPlan plan(n, connected);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        {
            JnUiRoomPrompt prompt;
            for (int k = 0; k < n; ++k) {
                if (!prompt.pickRoom(plan.middle(k))) state.SkipWithError("a room was not made");
                if (k == 0) first = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perCommand = seconds / static_cast<double>(state.iterations());

    // One room made by the manager alone, the caches cold as at a command's first pick.
    WalledPlan one(1);
    JnDbAreaRoomData data;
    ZevaDbAreaRoom* room = nullptr;
    QzGeContourEng::setDirty(true);
    const auto t0 = std::chrono::steady_clock::now();
    need(JnDbAreaRoomManager::instance().createAreaRoom(data, room, one.middle(0), KvDbObjectId(), true));
    const double create = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    delete room;

    state.counters["perPickMs"] = perCommand / n * 1000.0;
    state.counters["firstPickMs"] = first * 1000.0;
    state.counters["createMs"] = create * 1000.0;
    state.counters["pickOverCreate"] = create > 0 ? perCommand / n / create : 0.0;
    countStepExponent(state, secondsPerCommand(connected), n, perCommand);
}

BENCHMARK(BM_AreaRoomCommand)->Apply([](benchmark::internal::Benchmark* b) {
    for (int connected : {0, 1})
        for (int n : {10, 100, 316, 1000, 3162, 10000})
            if ((connected != 0 || n <= 1000) && (!smokeRun() || n <= 100)) b->Args({n, connected});
    b->ArgNames({"rooms", "connected"})->Unit(benchmark::kMillisecond)->Iterations(1);
});

} // namespace

BENCHMARK_MAIN();
