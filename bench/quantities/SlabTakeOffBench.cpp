// The building-part take-off by the standard selection over generated houses of the slab
// take-off (house-parts.scene in a grid: four walls standing 0.20 deep in a floor slab with a
// stair hole, an opening, a hip roof 0.20 thick and a column through the slab; walls 200,
// slab 100 and columns 50 in display priority) of about 100, 316, 1,000, 3,162 and 10,000
// building parts. The time per part should not grow with N (growth exponent: compare the
// times of two sizes).
//
// BM_ModelerWorkOfSlabTakeOff does only the modeler work the take-off's rows strictly need,
// and nothing else:
// - slab rows: per slab its body, one temporary body and one subtraction per hole, and one
//   intersection per column;
// - per wall and slab that overlap: one interference test (the wall's body against the slab
//   with its hole, as the search for each wall's slabs tests them) and one intersection (with
//   the slab's body without holes, the ply body the contact is measured on);
// - roof rows: per roof its face bodies and sections;
// - wall rows (the take-off lists the walls too): per wall its body with the openings cut,
//   and per opening its body, as the wall take-off's own benchmark counts them.
// The ratio of the two times per part ("msPerPart") is the take-off's overhead over that
// work; the take-off's first run on the fresh drawing ("firstRunMsPerPart") builds every
// body, while its repeated runs find them in the caches of the unchanged drawing. Under the
// test runner (KORVEX_TEST) only the two smallest sizes run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../quantities_db/src/calc/JnDbQntCalculationChain.h"
#include "BenchSetup.h"
#include "WallRowsModelerWork.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"

namespace {

constexpr int kPartsPerHouse = 8; // four walls, an opening, a slab, a roof, a column

// Display priorities by object kind: walls above slabs above columns.
struct KindPriorities : ZevaIfPriorities {
    std::map<KvDbObjectId, unsigned short> table;
    unsigned short objPriority(const KvDbObjectId& id) override {
        const auto it = table.find(id);
        return it != table.end() ? it->second : 0;
    }
    unsigned short objPriority(const KvDbObject* object) override {
        return object != nullptr ? objPriority(object->objectId()) : 0;
    }
};

struct Houses {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> walls, slabs, roofs, columns, openings;
    KindPriorities priorities;
    int parts = 0;

    explicit Houses(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        std::ostringstream scene;
        scene << "units metres\nmaterial M\nwallstyle W M=M\n";
        const int houses = std::max(1, (n + kPartsPerHouse / 2) / kPartsPerHouse);
        for (int k = 0; k < houses; ++k) {
            const double x = 15.0 * (k % 40), y = 12.0 * (k / 40);
            scene << "wall " << x << ' ' << y << ' ' << x + 10 << ' ' << y << " 0.3 2.5\n"
                  << "wall " << x + 10 << ' ' << y << ' ' << x + 10 << ' ' << y + 8 << " 0.3 2.5\n"
                  << "wall " << x + 10 << ' ' << y + 8 << ' ' << x << ' ' << y + 8 << " 0.3 2.5\n"
                  << "wall " << x << ' ' << y + 8 << ' ' << x << ' ' << y << " 0.3 2.5\n"
                  << "opening " << 4 * k + 1 << " 4.0 0.9 1.2 1.3\n"
                  << "slab -0.2 0.4 " << x - 0.15 << ' ' << y - 0.15 << ' ' << x + 10.15 << ' ' << y - 0.15 << ' '
                  << x + 10.15 << ' ' << y + 8.15 << ' ' << x - 0.15 << ' ' << y + 8.15 << '\n'
                  << "hole " << x + 1 << ' ' << y + 5.5 << ' ' << x + 3.6 << ' ' << y + 5.5 << ' ' << x + 3.6 << ' '
                  << y + 6.6 << ' ' << x + 1 << ' ' << y + 6.6 << '\n'
                  << "roof 2.5 30 30 30 30 " << x - 0.15 << ' ' << y - 0.15 << ' ' << x + 10.15 << ' ' << y - 0.15
                  << ' ' << x + 10.15 << ' ' << y + 8.15 << ' ' << x - 0.15 << ' ' << y + 8.15 << " thickness 0.2\n";
        }
        kvsample::SceneResult result;
        need(kvsample::buildScene(db.get(), scene.str(), result));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int k = 0; k < houses; ++k) {
            const double x = 15.0 * (k % 40) + 5, y = 12.0 * (k / 40) + 4;
            auto* column = new QelsDbMember;
            need(column->set(KvGePoint3d(x, y, -0.2), KvGePoint3d(x, y, 2.5), QelsDbMember::kColumn));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, column));
            column->close();
        }
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        parts = result.walls + result.openings + result.slabs + result.roofs + houses;
        for (int i = 0; i < ids.length(); ++i) {
            KvDbEntity* e = nullptr;
            need(kvdbOpenObject(e, ids[i], KvDb::kForRead));
            if (QelDbWall::cast(e) != nullptr) walls.push_back(ids[i]), priorities.table[ids[i]] = 200;
            else if (QelDbSlab::cast(e) != nullptr) slabs.push_back(ids[i]), priorities.table[ids[i]] = 100;
            else if (QelDbRoof::cast(e) != nullptr) roofs.push_back(ids[i]);
            else if (QelsDbMember::cast(e) != nullptr) columns.push_back(ids[i]), priorities.table[ids[i]] = 50;
            else if (QelDbOpeningBase::cast(e) != nullptr) openings.push_back(ids[i]);
            e->close();
        }
    }
    ~Houses() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

// The sizes whose take-off measured wrongly, with the first message of each; main then fails
// the program.
std::map<long, std::string> slabRunFailures;

// Reports a run whose take-off measured wrongly. State::SkipWithError is no way out here: the
// benchmark library (1.7) crashes when it fits the growth of a family one of whose runs was
// skipped. So the run is labelled, the message goes to stderr once and main fails the program.
void noteSlabRunFailure(benchmark::State& state, const std::string& message) {
    const long n = static_cast<long>(state.range(0));
    const auto inserted = slabRunFailures.emplace(n, message);
    if (inserted.second) std::fprintf(stderr, "BM_SlabTakeOffOfHouses/%ld: %s\n", n, message.c_str());
    state.SetLabel("FAILED: " + inserted.first->second);
}

void BM_SlabTakeOffOfHouses(benchmark::State& state) {
    // The library calls a run again with more iterations while it is too short to time; a size
    // that failed once is not built and measured again.
    const auto failed = slabRunFailures.find(static_cast<long>(state.range(0)));
    if (failed != slabRunFailures.end()) {
        noteSlabRunFailure(state, failed->second);
        state.SetComplexityN(state.range(0));
        for (auto _ : state) {}
        return;
    }
    Houses houses(static_cast<int>(state.range(0)));
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &houses.priorities);
    JnDbQntBpCalculationManager manager;
    auto run = [&]() {
        QzArray<QzQntEntityData> records;
        need(manager.collectEntitiesByStandardSelection(records));
        double area = 0.0;
        for (INT_PTR r = 0; r < records.GetSize(); ++r)
            if (records[r].type() == QzQntEntityType::kSlab)
                if (auto* slab = dynamic_cast<const QzQntSlabData*>(records[r].quantities())) area += slab->area;
        benchmark::DoNotOptimize(area);
        return area;
    };
    // 82.63 m2 of net slab area per house: 85.49 m2 less the stair hole.
    const double expected = 82.63 * static_cast<double>(houses.slabs.size());
    // The first run on the fresh drawing builds every body and numbers every part; later runs
    // find the bodies of the unchanged drawing in the caches. It is timed on its own and is
    // the run to hold against the modeler work.
    const auto t0 = std::chrono::steady_clock::now();
    double area = run();
    const double firstSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetComplexityN(houses.parts);
    if (std::abs(area - expected) > 1e-3) {
        // Nothing worth timing, but the library requires the timed loop to be passed through.
        noteSlabRunFailure(state, "the first run did not measure the slabs: " + std::to_string(area));
        for (auto _ : state) {}
        return;
    }
    for (auto _ : state) area = run();
    if (std::abs(area - expected) > 1e-3) {
        noteSlabRunFailure(state, "the slabs were not measured: " + std::to_string(area));
        return;
    }
    state.counters["parts"] = houses.parts;
    state.counters["firstRunMsPerPart"] = 1000.0 * firstSeconds / houses.parts;
    state.counters["msPerPart"] = benchmark::Counter(
        houses.parts * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ModelerWorkOfSlabTakeOff(benchmark::State& state) {
    Houses houses(static_cast<int>(state.range(0)));
    double volume = 0.0;
    for (auto _ : state) {
        volume = 0.0;
        for (size_t s = 0; s < houses.slabs.size(); ++s) {
            QelDbSlab* slab = nullptr;
            need(kvdbOpenObject(slab, houses.slabs[s], KvDb::kForRead));
            Volumod::Body whole;
            if (slab->getShrinkWrapBody(whole, false, false, false, false, false) == Korv::eOk) {
                // The hole: a temporary body without it and one subtraction.
                std::unique_ptr<QelDbSlab> copy(slab->copyNotInDrawing());
                Volumod::Body withHole;
                if (copy != nullptr && copy->getShrinkWrapBody(withHole, false, false, false, false, true) == Korv::eOk)
                    volume += whole.boolOper(withHole, Volumod::kBoolOperSubtract).volume();
                // The column: one intersection.
                QelsDbMember* column = nullptr;
                need(kvdbOpenObject(column, houses.columns[s], KvDb::kForRead));
                Volumod::Body columnBody;
                if (column->bodyWorld(columnBody) == Korv::eOk) {
                    columnBody.transform(Volumod::Transf3d(slab->getEcs().inverse()));
                    volume += withHole.boolOper(columnBody, Volumod::kBoolOperIntersect).volume();
                }
                column->close();
                // The four walls standing in it: one interference test (against the slab as it
                // is, hole and all) and one intersection each (with the slab's ply body, which
                // the contact is measured on without the holes).
                Volumod::Body placed(withHole), placedWhole(whole);
                placed.transform(Volumod::Transf3d(slab->getEcs()));
                placedWhole.transform(Volumod::Transf3d(slab->getEcs()));
                for (size_t w = 4 * s; w < 4 * s + 4 && w < houses.walls.size(); ++w) {
                    QelDbWall* wall = nullptr;
                    need(kvdbOpenObject(wall, houses.walls[w], KvDb::kForRead));
                    Volumod::Body wallBody;
                    if (wall->bodyWorld(wallBody) == Korv::eOk && wallBody.interfere(placed) == 2)
                        volume += placedWhole.boolOper(wallBody, Volumod::kBoolOperIntersect).volume();
                    wall->close();
                }
            }
            slab->close();
        }
        // The wall rows: each wall's body with its openings cut, and each opening's body.
        volume += wallRowsModelerWork(houses.walls, houses.openings);
        for (const KvDbObjectId& id : houses.roofs) {
            QelDbRoof* roof = nullptr;
            need(kvdbOpenObject(roof, id, KvDb::kForRead));
            for (const QelRoofFaceGeometry& face : roof->roofFaces()) {
                Volumod::Body body;
                if (face.buildBody(body) == 1) volume += body.volume();
                for (int k = 0; k < 2; ++k)
                    if (const QelRoofSection* section = face.section(k)) volume += section->baseHeight();
            }
            roof->close();
        }
        benchmark::DoNotOptimize(volume);
    }
    state.SetComplexityN(houses.parts);
    state.counters["parts"] = houses.parts;
    state.counters["msPerPart"] = benchmark::Counter(
        houses.parts * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

int main(int argc, char** argv) {
    ZevaDbVarsAreasQuantities::rxInit();
    kvrxBuildClassHierarchy();
    registerPartCountSeries({benchmark::RegisterBenchmark("BM_SlabTakeOffOfHouses", BM_SlabTakeOffOfHouses),
                             benchmark::RegisterBenchmark("BM_ModelerWorkOfSlabTakeOff", BM_ModelerWorkOfSlabTakeOff)});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!slabRunFailures.empty()) {
        std::fprintf(stderr, "the slab take-off measured wrongly in %zu of its sizes\n", slabRunFailures.size());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
