// The 2D contour engine on an n x n grid of rooms, each enclosed by four walls of its
// own (4 n^2 walls): one search = a fresh computation over all walls plus the pick of
// one room. The counter "exponent" is the growth of the time per search against the
// number of walls from the previous grid size (1 linear, 2 quadratic). The same grid
// drawn as closed polylines sharing their edges measures the engine's own graph and
// tracing without the host's wall sections.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/QzGeContour2dEng.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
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

    Grid(int n, bool polylines) {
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
        auto outline = [&](double x, double y) {
            auto* p = new KvDbPolyline;
            unsigned k = 0;
            for (const KvGePoint2d& q :
                 {KvGePoint2d(x, y), KvGePoint2d(x + 4.5, y), KvGePoint2d(x + 4.5, y + 3.2), KvGePoint2d(x, y + 3.2)})
                need(p->addVertexAt(k++, q));
            p->setClosed(true);
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, p));
            p->close();
            ids.append(id);
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (polylines) {
                    outline(i * 4.5, j * 3.2);
                    continue;
                }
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

std::map<double, double>& secondsPerSearch(bool polylines) {
    static std::map<double, double> m[2];
    return m[polylines ? 1 : 0];
}

void searchGrid(benchmark::State& state, bool polylines) {
    const int n = static_cast<int>(state.range(0));
    ZevaGeSegment2d::rxInit();
    QzGeContour2dEng::initContour2dEng(true);
    Grid grid(n, polylines);
    const KvGePoint3d pick =
        polylines ? KvGePoint3d((n / 2) * 4.5 + 2.25, (n / 2) * 3.2 + 1.6, 0)
                  : KvGePoint3d((n / 2) * (kRoomW + kGap) + kRoomW / 2, (n / 2) * (kRoomH + kGap) + kRoomH / 2, 0);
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
    const double walls = polylines ? 4.0 * grid.ids.length() : grid.ids.length();
    const double perSearch = seconds / static_cast<double>(state.iterations());
    state.counters[polylines ? "edges" : "walls"] = walls;
    countStepExponent(state, secondsPerSearch(polylines), walls, perSearch);
    state.SetComplexityN(static_cast<benchmark::IterationCount>(walls));
    QzGeContour2dEng::initContour2dEng(false);
}
void BM_Contour2dRoomGrid(benchmark::State& state) { searchGrid(state, false); }
void BM_Contour2dPolylineGrid(benchmark::State& state) { searchGrid(state, true); }

} // namespace

int main(int argc, char** argv) {
    // Grids of 5 x 5 to 50 x 50 rooms: 100 to 10,000 walls (or polyline edges). The test
    // run (KORVEX_TEST set) is a smoke test: up to 8 x 8 rooms (256 walls) only.
    for (auto* b : {benchmark::RegisterBenchmark("BM_Contour2dRoomGrid", BM_Contour2dRoomGrid),
                    benchmark::RegisterBenchmark("BM_Contour2dPolylineGrid", BM_Contour2dPolylineGrid)}) {
        addSizes(b, {5, 8, 16, 28, 50}, 8);
        b->Complexity()->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
