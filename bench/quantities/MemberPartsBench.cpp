// The building-part take-off of members, stairs, railings, multi-view blocks and 2D curves
// over generated rows of 100 to 10,000 parts: per group of five, a column, a beam, a stair, a
// railing and a closed polyline (every fifth group a multi-view block instead of the
// polyline). One iteration hands every part to the calculators of the run in their order
// (columns, beams, multi-view blocks, blocks, 2D elements, stairs, railings) and numbers the
// descriptions. "exponent" is the growth of the time against the number of parts from the
// previous size (1 linear). Under the test runner (KORVEX_TEST) only the small sizes run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "../../quantities_db/src/calc/JnDbQntCalculationChain.h"
#include "BenchSetup.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvmksample/SampleScene.h"

namespace {

struct PartRows {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    explicit PartRows(int parts) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        std::string scene = "units metres\n";
        for (int g = 0; g * 5 < parts; ++g) {
            const std::string x = std::to_string(g * 3), x1 = std::to_string(g * 3 + 2);
            scene += "column " + x + " 0 0 2.5 0.24 0.24\n";
            scene += "beam " + x + " 2 " + x1 + " 2 2.3 0.2 0.4\n";
            scene += "stair " + x + " 4 " + x + " 6 1.0 12 0.175\n";
            scene += "railing " + x + " 8 " + x1 + " 8 1.1\n";
            scene += g % 5 == 4 ? "mvblock Tisch " + x + " 10\n"
                                : "closedpline " + x + " 10 " + x1 + " 10 " + x1 + " 11 " + x + " 11\n";
        }
        kvsample::SceneResult result;
        need(kvsample::buildScene(db.get(), scene, result));
    }
    ~PartRows() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

std::map<double, double>& secondsPerRun() {
    static std::map<double, double> m;
    return m;
}

void BM_MemberPartsTakeOff(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PartRows rows(n);
    JnDbQntBpCalculationManager manager;
    need(manager.bindAdapters());
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, rows.db->modelSpaceId(), KvDb::kForRead));
    const KvDbObjectIdArray list = ms->entityIds();
    ms->close();
    double seconds = 0;
    INT_PTR taken = 0;
    for (auto _ : state) {
        JnDbQntCalculationManagerImp::EntityList entities, opened;
        QzArray<QzDbObjectId> ids;
        for (int i = 0; i < list.length(); ++i) {
            KvDbEntity* e = nullptr;
            need(kvdbOpenObject(e, list[i], KvDb::kForRead));
            entities.Add(e);
            opened.Add(e);
            ids.Add(QzDbObjectId(list[i], KvDbHandle(), QzArray<KvDbHandle>()));
        }
        uint64_t all = ~uint64_t(0);
        QzArray<QzQntEntityData> records;
        const auto t0 = std::chrono::steady_clock::now();
        (void)manager.calculateColumnQuantities(entities, ids, all, all, records, false, {});
        (void)manager.calculateBeamQuantities(entities, ids, all, all, records, false, {});
        (void)manager.calculateMvBlockQuantities(entities, ids, all, all, records);
        (void)manager.calculateBlockQuantities(entities, ids, all, all, records);
        (void)manager.calculate2dElementQuantities(entities, ids, all, all, records);
        (void)manager.calculateStairQuantities(entities, ids, all, all, records);
        (void)manager.calculateRailingQuantities(entities, ids, all, all, records);
        (void)manager.numberEntityDescriptions(records);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        taken = records.GetSize();
        for (INT_PTR i = 0; i < opened.GetSize(); ++i) opened[i]->close();
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["parts"] = static_cast<double>(list.length());
    state.counters["taken"] = static_cast<double>(taken);
    state.counters["msPerPart"] = 1000.0 * perRun / list.length();
    countStepExponent(state, secondsPerRun(), list.length(), perRun);
    state.SetComplexityN(list.length());
}

} // namespace

int main(int argc, char** argv) {
    // The settings class, which the module's start-up registers, makes the settings object.
    ZevaDbVarsAreasQuantities::rxInit();
    kvrxBuildClassHierarchy();
    registerPartCountSeries({benchmark::RegisterBenchmark("BM_MemberPartsTakeOff", BM_MemberPartsTakeOff)});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
