// The room take-off of generated houses (10 to 1,000 rooms): n houses in a row, each one
// room enclosed by four walls 0.30 x 2.50 on a 10 x 8 centre-line rectangle, standing on a
// slab, the area room between the inner faces. One iteration runs calculateRooms over every
// room (the room caches as the caller left them: off). The counters: "taken" the rooms
// listed, "perRoomMs" the time per room, "bodyMs" the modeler work a room strictly needs
// (the bodies of its four walls and its slab, a mean over repeated builds), "overModeler"
// the ratio of the two, and "exponent" the growth of the whole run against the number of
// rooms from the previous size (1 linear). BM_RoomSurfaces measures the room-side surfaces
// of the same rooms (walls, floor, ceiling), measured one by one in one room run, against the
// modeler work they strictly need; BM_RoomSurfacesWithOpenings the same with walls of two
// plies and two windows in each wall, BM_RoomSurfacesWithOpeningsOwnBodies those with each
// wall's room body made of its plies (its openings cut a second time, after the model body
// the slabs are sorted with), and BM_RoomSurfacesWithOpeningsCutPerPly those with the openings
// cut from each ply before the plies are united (the earlier ways, side by side).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

#include "BenchSetup.h"
#include "../../quantities_db/src/roomcalc/JnDbQntRoomBoundary.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

constexpr double kW = 10.0, kH = 8.0, kGap = 4.0;

struct Houses {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvArray<KvDbObjectId>> walls;
    std::vector<KvDbObjectId> slabs, rooms;

    // With `openings`, the walls have two plies (0.20 + 0.10) and two windows 2.00 x 1.40
    // each, as a user's houses have them.
    explicit Houses(int count, bool openings = false) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        KvDbBlockTableRecord* ms = nullptr;
        auto append = [&](KvDbEntity* e) {
            KvDbObjectId id;
            need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
            need(ms->appendKvDbEntity(id, e));
            e->close();
            ms->close();
            return id;
        };
        if (openings) {
            std::ostringstream scene;
            scene << "units metres\nmaterial M\nwallstyle W A=M:0.2 B=M:0.1\nwindowstyle F\n";
            for (int k = 0; k < count; ++k) {
                const double x = k * (kW + kGap);
                scene << "wall " << x << " 0 " << x + kW << " 0 0.3 2.5\n"
                      << "wall " << x + kW << " 0 " << x + kW << ' ' << kH << " 0.3 2.5\n"
                      << "wall " << x + kW << ' ' << kH << ' ' << x << ' ' << kH << " 0.3 2.5\n"
                      << "wall " << x << ' ' << kH << ' ' << x << " 0 0.3 2.5\n";
                for (int w = 1; w <= 4; ++w)
                    scene << "window " << 4 * k + w << " 1.0 0.9 2.0 1.4\n"
                          << "window " << 4 * k + w << " 5.0 0.9 2.0 1.4\n";
                scene << "slab -0.2 0.2 " << x - 0.15 << " -0.15 " << x + kW + 0.15 << " -0.15 " << x + kW + 0.15 << ' '
                      << kH + 0.15 << ' ' << x - 0.15 << ' ' << kH + 0.15 << '\n';
            }
            kvsample::SceneResult result;
            need(kvsample::buildScene(db.get(), scene.str(), result));
            need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead));
            const KvDbObjectIdArray ids = ms->entityIds();
            ms->close();
            KvArray<KvDbObjectId> four;
            for (int i = 0; i < ids.length(); ++i) {
                KvDbEntity* e = nullptr;
                need(kvdbOpenObject(e, ids[i], KvDb::kForRead));
                const bool wall = QelDbWall::cast(e) != nullptr, slab = QelDbSlab::cast(e) != nullptr;
                e->close();
                if (wall) four.append(ids[i]);
                if (slab) slabs.push_back(ids[i]);
                if (four.length() == 4) {
                    walls.push_back(four);
                    four = KvArray<KvDbObjectId>();
                }
            }
        }
        for (int k = 0; k < count && !openings; ++k) {
            const double x = k * (kW + kGap);
            KvArray<KvDbObjectId> ids;
            const KvGePoint3d corners[4] = {{x, 0, 0}, {x + kW, 0, 0}, {x + kW, kH, 0}, {x, kH, 0}};
            for (int c = 0; c < 4; ++c) {
                auto* w = new QelDbWall;
                need(w->set(corners[c], corners[(c + 1) % 4], 0.3, 2.5));
                ids.append(append(w));
            }
            walls.push_back(ids);
            auto* slab = new QelDbSlab;
            QelGeProfile outline;
            KvArray<KvGePoint2d> pts;
            pts.append(KvGePoint2d(x - 0.15, -0.15));
            pts.append(KvGePoint2d(x + kW + 0.15, -0.15));
            pts.append(KvGePoint2d(x + kW + 0.15, kH + 0.15));
            pts.append(KvGePoint2d(x - 0.15, kH + 0.15));
            need(outline.appendRing(new QelGeRing(pts)));
            need(slab->setOutline(outline));
            need(slab->setThickness(0.2));
            need(slab->setLocation(KvGePoint3d(0, 0, -0.2)));
            slabs.push_back(append(slab));
        }
        for (int k = 0; k < count; ++k) {
            QelGeProfile contour;
            QzGeContourEng::setDirty(true);
            const QzGeContourEng engine(walls[static_cast<size_t>(k)], true, true, true, false, false, false, true);
            if (engine.isValid() != QzGeContourEng::kContourOk ||
                engine.getInsideRoomContour(contour, KvGePoint3d(k * (kW + kGap) + kW / 2, kH / 2, 0),
                                            ZevaGeSegment2d::desc()) != QzGeContourEng::kContourOk)
                throw std::runtime_error("a house has no room contour");
            JnDbAreaRoomData data;
            ZevaDbAreaRoom* room = nullptr;
            need(JnDbAreaRoomManager::instance().createAreaRoomFromObject(data, room, *contour.ringAt(0)));
            rooms.push_back(append(room));
        }
    }
    ~Houses() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

// The classes and the contour engine a room calculation needs.
void startRoomEngines() {
    ZevaGeSegment2d::rxInit();
    ZevaDbVB::rxInit();
    ZevaDbAreaRoom::rxInit();
    kvrxBuildClassHierarchy();
    QzGeContourEng::initContourEng(true);
}

std::map<double, double>& secondsPerRun() {
    static std::map<double, double> m;
    return m;
}

void BM_RoomTakeOff(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    startRoomEngines();
    Houses houses(n);
    JnDbQntRoomCalculationStandIn manager;
    double seconds = 0;
    INT_PTR taken = 0;
    for (auto _ : state) {
        QzArray<QzRoomQntData> out;
        const auto t0 = std::chrono::steady_clock::now();
        (void)manager.calculateRooms(KvDbObjectIdArray(), out, CString());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        taken = out.GetSize();
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    // The modeler work a room needs: the bodies of its walls and its slab, averaged over the
    // first ten houses built ten times each (one cold build is too short to time).
    constexpr int kRepeats = 10;
    const int sampled = std::min(n, 10);
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < kRepeats; ++r)
        for (int k = 0; k < sampled; ++k) {
            for (const KvDbObjectId& id : houses.walls[static_cast<size_t>(k)]) {
                Volumod::Body body;
                benchmark::DoNotOptimize(QzDbBodyUtils::getBody(id, body, false));
            }
            Volumod::Body slab;
            benchmark::DoNotOptimize(QzDbBodyUtils::getBody(houses.slabs[static_cast<size_t>(k)], slab, false));
        }
    const double bodySeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / (kRepeats * sampled);
    state.counters["rooms"] = n;
    // Rooms the take-off listed (every room once its context is prepared).
    state.counters["taken"] = static_cast<double>(taken);
    state.counters["perRoomMs"] = 1000.0 * perRun / n;
    state.counters["bodyMs"] = 1000.0 * bodySeconds;
    state.counters["overModeler"] = bodySeconds > 0 ? (perRun / n) / bodySeconds : 0.0;
    countStepExponent(state, secondsPerRun(), n, perRun);
    state.SetComplexityN(n);
    QzGeContourEng::initContourEng(false);
}
std::map<double, double>& surfaceSecondsPerRun() {
    static std::map<double, double> m;
    return m;
}

// The same houses with the room-side surfaces measured: per room its context and every
// wall, floor and ceiling surface (contact faces against the room prism, openings, holes).
void roomSurfaces(benchmark::State& state, bool openings, std::map<double, double>& secondsPerSize) {
    const int n = static_cast<int>(state.range(0));
    startRoomEngines();
    Houses houses(n, openings);
    JnDbQntRoomCalculationStandIn manager;
    double seconds = 0;
    INT_PTR surfaces = 0;
    for (auto _ : state) {
        surfaces = 0;
        const auto t0 = std::chrono::steady_clock::now();
        const JnDbQntRoomCalculationManager::RoomRun run(manager);
        for (const KvDbObjectId& room : houses.rooms) {
            const QzDbObjectId id(room, KvDbHandle(), QzArray<KvDbHandle>());
            if (manager.prepareRoomContext(id) != Korv::eOk) continue;
            QzArray<QzQntSubEntityData> faces;
            if (manager.collectRoomSubEntities(id, 0xF, faces) == Korv::eOk) surfaces += faces.GetSize();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    // The modeler work a room's surfaces strictly need: its wall bodies and slab (as above),
    // the room prism, and per wall the union with the room prism's faces intersected.
    constexpr int kRepeats = 5;
    const int sampled = std::min(n, 10);
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < kRepeats; ++r)
        for (int k = 0; k < sampled; ++k) {
            Volumod::Body prism = Volumod::Body::box(Volumod::Point3d(k * (kW + kGap) + 0.15, 0.15, 0),
                                                     Volumod::Vector3d(kW - 0.3, kH - 0.3, 2.5));
            for (const KvDbObjectId& id : houses.walls[static_cast<size_t>(k)]) {
                Volumod::Body body;
                benchmark::DoNotOptimize(QzDbBodyUtils::getBody(id, body, false));
                Volumod::Body united = body.copy();
                united += prism;
                benchmark::DoNotOptimize(united.faceCount());
            }
            Volumod::Body slab;
            benchmark::DoNotOptimize(QzDbBodyUtils::getBody(houses.slabs[static_cast<size_t>(k)], slab, false));
        }
    const double modelerSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / (kRepeats * sampled);
    state.counters["rooms"] = n;
    state.counters["surfaces"] = static_cast<double>(surfaces);
    state.counters["perRoomMs"] = 1000.0 * perRun / n;
    state.counters["modelerMs"] = 1000.0 * modelerSeconds;
    state.counters["overModeler"] = modelerSeconds > 0 ? (perRun / n) / modelerSeconds : 0.0;
    countStepExponent(state, secondsPerSize, n, perRun);
    state.SetComplexityN(n);
    QzGeContourEng::initContourEng(false);
}
void BM_RoomSurfaces(benchmark::State& state) { roomSurfaces(state, false, surfaceSecondsPerRun()); }
// Walls of two plies with two windows each: the openings are cut out of every ply.
void BM_RoomSurfacesWithOpenings(benchmark::State& state) {
    static std::map<double, double> m;
    roomSurfaces(state, true, m);
}
// The same with each wall's room body made of its plies, its openings cut once from them: as
// the room calculation did before the model body, its openings cut already, served it.
void BM_RoomSurfacesWithOpeningsOwnBodies(benchmark::State& state) {
    static std::map<double, double> m;
    qntroom::testing::shareModelBodies(false);
    roomSurfaces(state, true, m);
    qntroom::testing::shareModelBodies(true);
}
// The same with the openings cut from each ply and the holed plies united, as the room
// calculation did before it cut them once from the united plies.
void BM_RoomSurfacesWithOpeningsCutPerPly(benchmark::State& state) {
    static std::map<double, double> m;
    qntroom::testing::cutOpeningsPerPly(true);
    qntroom::testing::shareModelBodies(false);
    roomSurfaces(state, true, m);
    qntroom::testing::shareModelBodies(true);
    qntroom::testing::cutOpeningsPerPly(false);
}

// 10 to 1,000 rooms; the test run (KORVEX_TEST set) is a smoke test and takes up to 100.
const bool registered = [] {
    auto* b = benchmark::RegisterBenchmark("BM_RoomTakeOff", BM_RoomTakeOff);
    addSizes(b, {10, 32, 100, 316, 1000}, 100);
    b->Complexity()->Unit(benchmark::kMillisecond);
    auto* surfaces = benchmark::RegisterBenchmark("BM_RoomSurfaces", BM_RoomSurfaces);
    addSizes(surfaces, {10, 32, 100, 316, 1000}, 32);
    surfaces->Complexity()->Unit(benchmark::kMillisecond);
    // One room run per size: a second run on the unchanged drawing finds the model bodies kept
    // from the first (the drawing's change count has not moved) and measures little else.
    for (auto [name, function] :
         {std::pair{"BM_RoomSurfacesWithOpenings", BM_RoomSurfacesWithOpenings},
          std::pair{"BM_RoomSurfacesWithOpeningsOwnBodies", BM_RoomSurfacesWithOpeningsOwnBodies},
          std::pair{"BM_RoomSurfacesWithOpeningsCutPerPly", BM_RoomSurfacesWithOpeningsCutPerPly}}) {
        auto* b = benchmark::RegisterBenchmark(name, function);
        addSizes(b, {10, 32, 100, 316, 1000}, 32);
        b->Iterations(1)->Complexity()->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
