// The 2D contour engine on an n x n grid of rooms, each enclosed by four walls of its
// own (4 n^2 walls): one search = a fresh computation over all walls plus the pick of
// one room. The counter "exponent" is the growth of the time per search against the
// number of walls from the previous grid size (1 linear, 2 quadratic).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/QzGeContour2dEng.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

constexpr double kRoomW = 4.74, kRoomH = 3.44, kGap = 0.5;

struct Grid {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    KvArray<KvDbObjectId> ids;

    explicit Grid(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        auto wall = [&](double x0, double y0, double x1, double y1) {
            auto* w = new QelDbWall;
            need(w->set(KvGePoint3d(x0, y0, 0), KvGePoint3d(x1, y1, 0), 0.24, 2.5));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, w));
            w->close();
            ids.append(id);
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double x = i * (kRoomW + kGap), y = j * (kRoomH + kGap);
                wall(x, y, x + kRoomW, y);
                wall(x + kRoomW, y, x + kRoomW, y + kRoomH);
                wall(x + kRoomW, y + kRoomH, x, y + kRoomH);
                wall(x, y + kRoomH, x, y);
            }
        ms->close();
    }
    ~Grid() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

std::map<int, double>& secondsPerSearch() {
    static std::map<int, double> m;
    return m;
}

void BM_Contour2dRoomGrid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ZevaGeSegment2d::rxInit();
    QzGeContour2dEng::initContour2dEng(true);
    Grid grid(n);
    const KvGePoint3d pick((n / 2) * (kRoomW + kGap) + kRoomW / 2, (n / 2) * (kRoomH + kGap) + kRoomH / 2, 0);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QzGeContour2dEng::setDirty(true);
        QzGeContour2dEng eng(grid.ids, true);
        QelGeProfile room;
        if (eng.getInsideRoomContour(room, pick, ZevaGeSegment2d::desc()) != QzGeContourEng::kContourOk ||
            std::fabs(std::fabs(room.ringAt(0)->area()) - 4.50 * 3.20) > 1e-6)
            state.SkipWithError("the picked room was not found");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double walls = grid.ids.length();
    const double perSearch = seconds / static_cast<double>(state.iterations());
    auto& m = secondsPerSearch();
    auto prev = m.lower_bound(n);
    state.counters["walls"] = walls;
    state.counters["exponent"] = 0;
    if (prev != m.begin()) {
        --prev;
        const double prevWalls = 4.0 * prev->first * prev->first;
        state.counters["exponent"] = std::log(perSearch / prev->second) / std::log(walls / prevWalls);
    }
    m[n] = perSearch;
    state.SetComplexityN(static_cast<benchmark::IterationCount>(walls));
    QzGeContour2dEng::initContour2dEng(false);
}
BENCHMARK(BM_Contour2dRoomGrid)->Arg(3)->Arg(6)->Arg(12)->Arg(20)->Arg(30)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
