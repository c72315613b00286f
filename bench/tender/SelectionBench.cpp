// The tender database's selection engine: a selection style with one width criterion on
// walls evaluated against 100 to 10,000 walls (half of them selected). The counter
// "exponent" is the growth from the next smaller count; the goal is at most 1.1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "BenchSetup.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "korvex/Host.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "qelarch/QelDbWall.h"
#include "testkit/TempDir.h"

namespace {

// The host with the tender module loaded, once per process.
struct TenderSession {
    testkit::TempDir dir{"tenderselectionbench"};
    std::unique_ptr<kvhost::Host> host;
    TenderSession() {
        kvhost::Options options;
        options.registryDir = dir.path + "/registry";
        options.drives.emplace_back(L'C', dir.path);
        options.echo = false;
        host = std::make_unique<kvhost::Host>(options);
        if (!host->start()) throw std::runtime_error("the host did not start");
        if (!KvRxDynamicLinker::instance()->loadModule(L"ZevaGaebExportDb", false))
            throw std::runtime_error("the tender module did not load");
    }
    ~TenderSession() { host->shutdown(); }
};

TenderSession& session() {
    static TenderSession s;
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
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            auto* w = new QelDbWall;
            const double y = 3.0 * i;
            need(w->set(KvGePoint3d(0, y, 0), KvGePoint3d(5, y, 0), i % 2 == 0 ? 0.24 : 0.365, 2.5));
            need(w->setLayer(layerId));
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
        width.valueKind = JnBPProp::kKindDouble;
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

} // namespace

BENCHMARK(BM_SelectionByCriteria)->Apply([](benchmark::internal::Benchmark* b) { registerPartCountSeries({b}); });

BENCHMARK_MAIN();
