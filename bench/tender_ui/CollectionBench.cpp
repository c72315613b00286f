// Merging the building parts of a drawing for the tender writers (collectEntityMaterials)
// over 100 to 10,000 walls with one to three materials each. Every second wall repeats an
// earlier one (same area, same materials) and merges into it; the others stay groups of
// their own, so the number of groups grows with the drawing. Each new record is compared
// with the groups built so far: the counter "exponent" (growth from the next smaller count)
// shows the quadratic cost of that comparison. BM_MergeBuildingPartsWithDropped puts a record of
// a kind the tender drops (15, 20 in turn, each of its own size) behind every wall, as a drawing's other objects come
// between its walls: the records dropped after the merging are taken out in the same pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

BenchHostSession& session() {
    static BenchHostSession s("tenderuicollectionbench", L"ZevaGaebExportUi");
    return s;
}

// n objects with their wall records and one to three cached materials each.
struct PartDrawing {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    QzArray<QzQntEntityData> records;
    explicit PartDrawing(int n, bool withDropped = false) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        JnDbExtCatalogsManager::instance().objects().clear();
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            auto* line = new KvDbLine(KvGePoint3d(0, i, 0), KvGePoint3d(5, i, 0));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, line));
            line->close();
            const int shape = i % 2 == 0 ? i / 2 : i / 2 - (i / 2) % 2; // odd walls repeat an earlier one
            QzQntEntityData e;
            e.setType(QzQntEntityType::kWall);
            QzDbObjectId objectId;
            objectId.getId() = id;
            e.setEntityId(objectId);
            e.setDescription(L"Wand");
            QzQntWallData q;
            q.area = 10.0 + shape;
            q.mainIds.Add(static_cast<unsigned>(i));
            e.setQuantities(&q);
            records.Add(e);
            if (withDropped) {
                // Each of its own size, so that none merge and every one is dropped afterwards.
                QzQntEntityData other;
                other.setType(i % 2 == 0 ? QzQntEntityType::kMassGroup : QzQntEntityType::kVirtualBoundary);
                QzQntWallData size;
                size.area = 1.0 + i;
                size.mainIds.Add(static_cast<unsigned>(n + i));
                other.setQuantities(&size);
                records.Add(other);
            }
            JnDbDataCacheObject* cached = JnDbExtCatalogsManager::instance().objects().getObject(id);
            for (int m = 0; m <= shape % 3; ++m) {
                JnDbExtCatalogData data;
                JnDbMatId key;
                key.setApplySrc(JnDbMatId::kObjectSelection);
                key.setCode(m == 0 ? L"012.100" : m == 1 ? L"012.200" : L"012.300");
                data.setMatId(key);
                if (cached != nullptr) (void)cached->addMaterial(data, KvDbObjectId());
            }
        }
        ms->close();
    }
    ~PartDrawing() {
        JnDbExtCatalogsManager::instance().objects().clear();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
};

void merge(benchmark::State& state, bool withDropped, std::map<double, double>& seen) {
    session();
    const int n = static_cast<int>(state.range(0));
    PartDrawing drawing(n, withDropped);
    double seconds = 0;
    for (auto _ : state) {
        QzArray<QzQntEntityData> records = drawing.records;
        const auto begin = std::chrono::steady_clock::now();
        JnUiGaebOutputManager::instance()->collectEntityMaterials(records);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (records.GetSize() != (n + 1) / 2) throw std::runtime_error("the repeated walls did not merge");
    }
    countStepExponent(state, seen, n, seconds);
    state.SetComplexityN(n);
}

void BM_MergeBuildingParts(benchmark::State& state) {
    static std::map<double, double> seen;
    merge(state, false, seen);
}
void BM_MergeBuildingPartsWithDropped(benchmark::State& state) {
    static std::map<double, double> seen;
    merge(state, true, seen);
}

} // namespace

BENCHMARK(BM_MergeBuildingParts)
    ->Apply([](benchmark::internal::Benchmark* b) { registerPartCountSeries({b}); })
    ->Iterations(1);
BENCHMARK(BM_MergeBuildingPartsWithDropped)
    ->Apply([](benchmark::internal::Benchmark* b) { registerPartCountSeries({b}); })
    ->Iterations(1);

BENCHMARK_MAIN();
