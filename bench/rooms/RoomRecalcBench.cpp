// Recalculating the area rooms of a storey grid: n rooms (10 to 10,000), each enclosed
// by four walls of its own, all recalculated as the room update queue does at the end of
// a command (the object cache active). One iteration recalculates every room. The
// counters: "perRoomMs" the time per room, "searchMs" one contour search over
// one room's walls (engine run and pick), "exponent" the growth of the whole pass
// against the number of rooms from the previous size (1 linear, 2 quadratic).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "BenchSetup.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

constexpr double kRoomW = 4.74, kRoomH = 3.44, kGap = 0.5;

struct Storey {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvArray<KvDbObjectId>> walls;
    std::vector<KvDbObjectId> rooms;
    int side = 1;

    explicit Storey(int count) : side(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))))) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        auto append = [&](KvDbEntity* e) {
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, e));
            e->close();
            return id;
        };
        for (int k = 0; k < count; ++k) {
            const double x = (k % side) * (kRoomW + kGap), y = (k / side) * (kRoomH + kGap);
            KvArray<KvDbObjectId> ids;
            const KvGePoint3d corners[4] = {
                {x, y, 0}, {x + kRoomW, y, 0}, {x + kRoomW, y + kRoomH, 0}, {x, y + kRoomH, 0}};
            for (int c = 0; c < 4; ++c) {
                auto* w = new QelDbWall;
                need(w->set(corners[c], corners[(c + 1) % 4], 0.24, 2.5));
                ids.append(append(w));
            }
            walls.push_back(ids);
        }
        ms->close();
        for (int k = 0; k < count; ++k) {
            QelGeProfile contour;
            const QzGeContourEng::Error found = search(k, contour);
            if (found != QzGeContourEng::kContourOk)
                throw std::runtime_error("a room has no contour: " + std::to_string(static_cast<int>(found)));
            JnDbAreaRoomData data;
            data.setPropReduction(3.0);
            ZevaDbAreaRoom* room = nullptr;
            need(JnDbAreaRoomManager::instance().createAreaRoomFromObject(data, room, *contour.ringAt(0)));
            need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
            rooms.push_back(append(room));
            ms->close();
        }
    }
    ~Storey() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }

    KvGePoint3d middle(int k) const {
        return KvGePoint3d((k % side) * (kRoomW + kGap) + kRoomW / 2, (k / side) * (kRoomH + kGap) + kRoomH / 2, 0);
    }
    QzGeContourEng::Error search(int k, QelGeProfile& out) const {
        QzGeContourEng::setDirty(true);
        const QzGeContourEng engine(walls[static_cast<size_t>(k)], true, true, true, false, false, false, true);
        if (engine.isValid() != QzGeContourEng::kContourOk) return engine.isValid();
        return engine.getInsideRoomContour(out, middle(k), ZevaGeSegment2d::desc());
    }
};

std::map<double, double>& secondsPerPass() {
    static std::map<double, double> m;
    return m;
}

void BM_RecalculateStoreyRooms(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ZevaGeSegment2d::rxInit();
    ZevaDbVB::rxInit();
    ZevaDbAreaRoom::rxInit();
    kvrxBuildClassHierarchy();
    QzGeContourEng::initContourEng(true);
    Storey storey(n);
    QzDbCacheManager::instance().setActive(true, true);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const ZevaDbAreaRoom::RecalculationPass pass;
        for (const KvDbObjectId& id : storey.rooms) {
            ZevaDbAreaRoom* room = nullptr;
            need(ZevaDbAreaRoom::open(room, id, KvDb::kForWrite));
            const Korv::ErrorStatus es = room->updateDirtyAreaRoom(false, true, false);
            const double area = room->unfinishedArea();
            room->close();
            if (es != Korv::eOk || std::fabs(area - 4.50 * 3.20) > 1e-6)
                state.SkipWithError("a room was not found again");
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    QzDbCacheManager::instance().setActive(false, true);
    const double perPass = seconds / static_cast<double>(state.iterations());
    const auto t0 = std::chrono::steady_clock::now();
    constexpr int kSearches = 20;
    for (int i = 0; i < kSearches; ++i) {
        QelGeProfile contour;
        benchmark::DoNotOptimize(storey.search(i % n, contour));
    }
    const double perSearch = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kSearches;
    state.counters["rooms"] = n;
    state.counters["perRoomMs"] = 1000.0 * perPass / n;
    state.counters["searchMs"] = 1000.0 * perSearch;
    countStepExponent(state, secondsPerPass(), n, perPass);
    state.SetComplexityN(n);
    QzGeContourEng::initContourEng(false);
}
} // namespace

int main(int argc, char** argv) {
    // The test run (KORVEX_TEST set) is a smoke test: up to 100 rooms (400 walls) only.
    auto* b = benchmark::RegisterBenchmark("BM_RecalculateStoreyRooms", BM_RecalculateStoreyRooms);
    addSizes(b, {10, 30, 100, 316, 1000, 3162, 10000}, 100);
    b->Complexity()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
