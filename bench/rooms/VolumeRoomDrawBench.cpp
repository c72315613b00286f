// Drawing volume rooms in the model view: n houses (1 to 1,000) in a row, each a volume room
// 10 x 8, 5.00 high, with or without a 45-degree hip roof over it (plate 0.50, 0.20 thick).
// One iteration draws every room's model representation once, as a regeneration does. Under
// a roof a draw finds the roofs over the room and cuts its main volume by them (the body is
// shown as the forms count it); the cut is kept while the room and the roofs over it stay
// unchanged. After one untimed pass, "changed" 0 draws the same drawing again; 1 touches the
// first house's roof before each pass (untimed), so that its room's cut is made anew and the
// other houses' kept cuts stand; 2 draws a drawing just built (up to 1,000 houses), so every
// cut is made, as at the first regeneration of a drawing opened. The counter "perDrawMs" (time
// per room drawn) of the roofed series against the plain one is the cut's share; "exponent" the
// growth of the whole pass against the number of houses from the previous size (1 linear, 2
// quadratic).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "BenchHost.h"
#include "BenchModelSpace.h"
#include "BenchSetup.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepVolumeRoom.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

constexpr double kSpacing = 20.0;

struct VolumeDrawSession {
    BenchHostSession session{"volumedrawbench", L"ZevaQuantitiesDb"};
};

VolumeDrawSession& drawSession() {
    static VolumeDrawSession s;
    return s;
}

struct Houses {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> rooms, roofs;

    KvDbObjectId add(KvDbEntity* e) { return appendToModelSpace(*db, e); }

    Houses(int count, bool roofed) {
        (void)drawSession();
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        need(QelDispRepManager::ensureDefaultDisplaySystem(db.get()));
        for (int k = 0; k < count; ++k) {
            const double x = k * kSpacing;
            if (roofed) {
                auto* roof = new QelDbRoof;
                std::vector<QelRoofEdge> edges(4);
                for (QelRoofEdge& edge : edges) edge.slope = std::atan(1.0);
                need(roof->set({{x, 0}, {x + 10, 0}, {x + 10, 8}, {x, 8}}, edges, 0.5));
                need(roof->setThickness(0.2));
                roofs.push_back(add(roof));
            }
            auto* outline = new KvDbPolyline;
            const KvGePoint2d corners[4] = {{x, 0}, {x + 10, 0}, {x + 10, 8}, {x, 8}};
            for (unsigned i = 0; i < 4; ++i) need(outline->addVertexAt(i, corners[i]));
            outline->setClosed(true);
            JnDbVolumeRoomData data;
            data.setHeight(5.0);
            QelDbMassGroup* group = nullptr;
            need(JnDbVolumeRoomManager::instance()->createVolumeRoomFromObject(data, group, add(outline),
                                                                               KvGeMatrix3d()));
            rooms.push_back(group->objectId());
            group->close();
        }
    }
    ~Houses() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

void BM_DrawVolumeRooms(benchmark::State& state) {
    static std::map<double, double> seen[2][3];
    const int count = static_cast<int>(state.range(0));
    const bool roofed = state.range(1) != 0, changed = state.range(2) == 1, first = state.range(2) == 2;
    std::unique_ptr<Houses> houses(new Houses(count, roofed));
    ZevaDbDispRepVolumeRoomModel rep;
    std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
    QelStreamKorv stream;
    const auto pass = [&] {
        for (const KvDbObjectId& id : houses->rooms) {
            QelDbMassGroup* group = nullptr;
            need(kvdbOpenObject(group, id, KvDb::kForRead));
            std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
            data->setEntity(group);
            data->setStream(&stream);
            data->setDispProps(props.get());
            if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
                rep.draw(&stream, data.get());
                rep.postDraw(&stream, data.get());
            }
            group->close();
        }
    };
    // A roof touched (opened for write and closed): the drawing tells every kept cut it changed.
    const auto touchRoof = [&] {
        if (houses->roofs.empty()) return;
        QelDbRoof* roof = nullptr;
        need(kvdbOpenObject(roof, houses->roofs.front(), KvDb::kForWrite));
        need(roof->setThickness(0.2));
        roof->close();
    };
    if (!first) pass();
    double seconds = 0.0;
    bool drawn = false;
    for (auto _ : state) {
        if (changed) touchRoof();
        if (first && drawn) {
            houses.reset();
            houses.reset(new Houses(count, roofed));
        }
        drawn = true;
        const auto start = std::chrono::steady_clock::now();
        pass();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perPass = seconds / static_cast<double>(state.iterations());
    state.counters["perDrawMs"] = 1000.0 * perPass / count;
    countStepExponent(state, seen[roofed ? 1 : 0][state.range(2)], count, perPass);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int roofed : {0, 1})
        for (int changed : {0, 1, 2})
            for (int n : {1, 10, 100, 1000})
                if ((!smokeRun() || n <= 10) && (roofed || !changed) && (n < 1000 || changed == 2))
                    b->Args({n, roofed, changed});
    b->ArgNames({"houses", "roofed", "changed"})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_DrawVolumeRooms)->Apply(sizes);

BENCHMARK_MAIN();
