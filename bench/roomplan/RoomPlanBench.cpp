// Regenerating the plan of the area rooms of a storey: n rooms of 4.74 x 3.44 m
// side by side, each with its stamp, drawn through the drawing's display system
// into a stream that keeps nothing (one iteration draws every room once). The
// module is loaded through the host's dynamic linker, as in a session.
// Counters: "perRoomMs" the time per room, "subtractMs" one subtraction of a
// stamp frame from a room outline (the cut-out under the stamp), "perRoomInSubtractions"
// their ratio, "exponent" the growth of the pass against the number of rooms
// from the previous size (1 linear, 2 quadratic).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "korvex/Host.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"

namespace {

constexpr double kRoomW = 4.74, kRoomH = 3.44, kGap = 0.5;

QelGeRing* rect(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(x0, y0), KvGePoint2d(x1, y0), KvGePoint2d(x1, y1), KvGePoint2d(x0, y1)})
        pts.append(p);
    return new QelGeRing(pts);
}

// The host with the module loaded, once per process.
struct Session {
    BenchHostSession host{"roomplanbench", L"ZevaQuantitiesDb"};
};

struct Storey {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> rooms;

    explicit Storey(int count) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        // The plan view of rooms in the display system (the module does not enter it yet).
        qeldisplay::registerDispRepClass(ZevaDbDispRepAreaRoom::desc(), ZevaDbAreaRoom::desc(), qeldisplay::kPlanView);
        need(QelDispRepManager::ensureDefaultDisplaySystem(db.get()));
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int k = 0; k < count; ++k) {
            const double x = (k % side) * (kRoomW + kGap), y = (k / side) * (kRoomH + kGap);
            auto* room = new ZevaDbAreaRoom;
            QelGeProfile outline;
            need(outline.appendRing(rect(x, y, x + kRoomW, y + kRoomH)));
            room->setProfile(outline);
            room->setStartPoint(KvGePoint2d(x + kRoomW / 2, y + kRoomH / 2));
            room->setRoomNumber(QelRmCString(std::to_wstring(k).c_str()));
            room->setDescription(L"Raum");
            room->setPropReduction(3.0);
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, room));
            room->close();
            rooms.push_back(id);
        }
        ms->close();
    }
    ~Storey() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

std::map<double, double>& secondsPerPass() {
    static std::map<double, double> m;
    return m;
}

void BM_RegenerateRoomPlans(benchmark::State& state) {
    static Session session;
    const int n = static_cast<int>(state.range(0));
    Storey storey(n);
    double seconds = 0;
    int drawn = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QelStreamKorv stream;
        stream.setDatabase(storey.db.get());
        for (const KvDbObjectId& id : storey.rooms) {
            ZevaDbAreaRoom* room = nullptr;
            need(ZevaDbAreaRoom::open(room, id, KvDb::kForRead));
            if (QelDispRepManager::drawThroughDispRep(room, &stream)) ++drawn;
            room->close();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (drawn == 0) state.SkipWithError("no room was drawn through a representation");
    const double perPass = seconds / static_cast<double>(state.iterations());

    // The reference: the stamp frame cut out of one room outline.
    QelGeProfile outline, frame;
    need(outline.appendRing(rect(0, 0, kRoomW, kRoomH)));
    need(frame.appendRing(rect(1.5, 1.2, 3.2, 2.2)));
    constexpr int kSubtractions = 200;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSubtractions; ++i) {
        std::unique_ptr<QelGeProfile> cut(outline.subtract(frame));
        benchmark::DoNotOptimize(cut.get());
    }
    const double perSubtraction =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kSubtractions;
    state.counters["rooms"] = n;
    state.counters["perRoomMs"] = 1000.0 * perPass / n;
    state.counters["subtractMs"] = 1000.0 * perSubtraction;
    state.counters["perRoomInSubtractions"] = perPass / n / perSubtraction;
    countStepExponent(state, secondsPerPass(), n, perPass);
    state.SetComplexityN(n);
}
BENCHMARK(BM_RegenerateRoomPlans)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
