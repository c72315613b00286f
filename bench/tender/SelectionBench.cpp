// The tender database's selection engine and selection tree over 100 to 10,000 walls:
// - a selection style with one width criterion evaluated (half of the walls selected);
// - one position assigned to every wall of a selection tree and written (apply).
// The counter "exponent" is the growth from the next smaller count; the goal is at most 1.1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"

namespace {

// The host with the tender module loaded, once per process.
BenchHostSession& session() {
    static BenchHostSession s("tenderselectionbench", L"ZevaGaebExportDb");
    return s;
}

// A drawing of n walls on one layer, every second one 0.24 wide, and a style that
// selects walls of width 0.24 on that layer.
struct WallDrawing {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    explicit WallDrawing(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        KvDbLayerTable* layers = nullptr;
        need(db->getLayerTable(layers, KvDb::kForWrite));
        auto* layer = new KvDbLayerTableRecord;
        need(layer->setName(L"A-Wall"));
        KvDbObjectId layerId;
        need(layers->add(layerId, layer));
        layer->close();
        layers->close();
        KvDbObjectId wallStyle;
        need(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Ziegel", wallStyle));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            auto* w = new QelDbWall;
            const double y = 3.0 * i;
            need(w->set(KvGePoint3d(0, y, 0), KvGePoint3d(5, y, 0), i % 2 == 0 ? 0.24 : 0.365, 2.5));
            need(w->setLayer(layerId));
            need(w->setStyleId(wallStyle));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, w));
            w->close();
        }
        ms->close();
        JnDbExtMatSelectionData style;
        style.setStyleName(L"Mauerwerk 24");
        JnDbSelectionDataObjects& c = style.getObjectSelection();
        JnDbSelectionDataString story, onLayer;
        story.setName(JnDbExtMatSelectionManager::storyText());
        onLayer.setName(L"A-Wall");
        c.getStoryArray().stringArray.Add(story);
        c.getLayerArray().stringArray.Add(onLayer);
        c.getRefurbishClassificationArray().setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
        JnDbSelectionDataBPProps walls;
        walls.setType(41);
        JnDbSelectionDataBPProp width;
        width.property = 5;
        width.valueKind = JnDbSelectionCriterion::kKindDouble;
        width.setDoubleValue(0.24);
        walls.propArray.Add(width);
        c.getBuildPartsArray().propsArray.Add(walls);
        need(JnDbExtMatSelectionManager::instance().applyStyleData(style));
    }
    ~WallDrawing() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

void BM_SelectionByCriteria(benchmark::State& state) {
    static std::map<double, double> seen;
    session();
    const int n = static_cast<int>(state.range(0));
    WallDrawing drawing(n);
    double seconds = 0;
    for (auto _ : state) {
        KvDbObjectIdArray ids;
        QzArray<int> kinds;
        const auto begin = std::chrono::steady_clock::now();
        need(JnDbExtMatSelectionManager::instance().doSelectionByCriteria(L"Mauerwerk 24", ids, kinds, 1));
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (ids.length() != (n + 1) / 2) throw std::runtime_error("the selection missed walls");
    }
    countStepExponent(state, seen, n, seconds);
    state.SetComplexityN(n);
}

void BM_ApplyMaterials(benchmark::State& state) {
    static std::map<double, double> seen;
    session();
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WallDrawing drawing(n);
        JnDbExtCatalogsManager::instance().objects().clear();
        JnDbPropertySetManager::instance().cleanMaterialDefinitionCache();
        QzDbObjectIdManager::instance().resetIds();
        JnDbSelectionData_ branch;
        branch.init(nullptr, nullptr);
        for (INT_PTR t = 0; t < branch.objectTypeArray.GetSize(); ++t)
            for (INT_PTR s = 0; s < branch.objectTypeArray[t].styleArray.GetSize(); ++s)
                for (INT_PTR e = 0; e < branch.objectTypeArray[t].styleArray[s].objectArray.GetSize(); ++e) {
                    JnDbSelectionDataObject& entry = branch.objectTypeArray[t].styleArray[s].objectArray[e];
                    if (entry.componentArray.GetSize() > 0)
                        entry.componentArray[0].setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
                }
        QzArray<JnDbExtCatalogData> source;
        JnDbExtCatalogData position;
        position.setCatalogType(0);
        position.setName(L"Mauerwerk");
        position.setCode(L"012.345");
        position.setQuantityUnit(L"m2");
        position.setFormula(L"AREA");
        source.Add(position);
        JnDbMatToEquivalentMatsPairs pairs;
        need(branch.assign(source, pairs));
        if (branch.objectTypeArray.GetSize() == 0) throw std::runtime_error("no walls in the tree");
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        need(branch.apply());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    countStepExponent(state, seen, n, seconds);
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_ApplyMaterials)
    ->Apply([](benchmark::internal::Benchmark* b) { registerPartCountSeries({b}); })
    ->Iterations(1);
BENCHMARK(BM_SelectionByCriteria)->Apply([](benchmark::internal::Benchmark* b) { registerPartCountSeries({b}); });

BENCHMARK_MAIN();
