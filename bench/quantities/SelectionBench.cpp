// doSelectionByCriteria with two criteria per type over N objects, half walls
// and half mass elements. Each object is opened a fixed number of times, so the
// work should grow linearly (exponent about 1); BM_CollectAndOpenTwice is the
// host work the selection cannot avoid, for the ratio.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelproject/QelProjectDrawings.h"

namespace {

JnBPProp criterion(int property, int comparison, double value) {
    JnBPProp p;
    p.property = JnBPProp::BPProperty(property);
    p.comparison = JnBPProp::BPOperator(comparison);
    p.valueType = JnBPProp::kDouble;
    p.value.doubleValue = value;
    return p;
}

JnBPProp noSourceFalse() {
    JnBPProp p;
    p.property = JnBPProp::BPProperty(14);
    p.valueType = JnBPProp::kBool;
    return p;
}

// A wall style of one component as wide as the wall (the wall adapter measures the style).
KvDbObjectId wallStyle(KvDbDatabase* db, const wchar_t* name, double width) {
    KvDbObjectId id;
    need(QelDbStyle::create(db, QelDbWallStyle::desc(), name, id));
    QelDbWallStyle* style = nullptr;
    need(kvdbOpenObject(style, id, KvDb::kForWrite));
    need(style->setWallComponents({{L"Mauerwerk", width, -width / 2, 0, L""}}));
    style->close();
    return id;
}

struct Scene {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::unique_ptr<ZevaDbSelection> selection;

    explicit Scene(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(qelproject::setLengthUnitFactor(db.get(), 1.0)); // sizes below are metres
        const KvDbObjectId styles[] = {wallStyle(db.get(), L"Dick", 0.24), wallStyle(db.get(), L"Duenn", 0.11)};
        QelDbWallStyle* thick = nullptr;
        QelDbWallStyle* thin = nullptr;
        need(kvdbOpenObject(thick, styles[0], KvDb::kForRead));
        need(kvdbOpenObject(thin, styles[1], KvDb::kForRead));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            KvDbEntity* e = nullptr;
            if (i % 2 == 0) {
                auto* wall = new QelDbWall;
                need(wall->set({0, double(i), 0}, {4, double(i), 0}, i % 4 == 0 ? 0.24 : 0.11, 2.75));
                e = wall;
            } else {
                auto* mass = new QelDbMassElem;
                need(mass->setBox(1.5, 2.5, 3.0));
                e = mass;
            }
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, e));
            need(e->setLayer(L"0"));
            if (auto* wall = QelDbWall::cast(e)) need(wall->applyStyle(i % 4 == 0 ? thick : thin));
            e->close();
        }
        ms->close();
        thick->close();
        thin->close();
        ZevaDbSelection::rxInit();
        selection.reset(new ZevaDbSelection);
        selection->setToStandard(db.get());
        QzArray<JnBPSelection> parts;
        JnBPSelection walls, masses;
        walls.bpType = 0;
        walls.propArray.Add(criterion(5, 3, 0.2));
        walls.propArray.Add(noSourceFalse());
        masses.bpType = 15;
        masses.propArray.Add(criterion(9, 3, 1.0));
        masses.propArray.Add(noSourceFalse());
        parts.Add(walls);
        parts.Add(masses);
        selection->setBuildPartsArray(parts);
    }
    ~Scene() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

void BM_SelectionByCriteria(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    JnDbSelectionManager& manager = JnDbSelectionManager::instance();
    INT_PTR selected = 0;
    for (auto _ : state) {
        QzArray<QzDbObjectId> ids;
        if (!manager.doSelectionByCriteria(ids, scene.selection.get())) state.SkipWithError("the selection failed");
        selected = ids.GetSize();
        benchmark::DoNotOptimize(selected);
    }
    // Walls wider than 0.2 (every other wall) and the mass elements (3.0 high).
    if (selected != (n + 3) / 4 + n / 2)
        state.SkipWithError(("unexpected selection " + std::to_string(selected)).c_str());
    state.SetComplexityN(n);
}
BENCHMARK(BM_SelectionByCriteria)->RangeMultiplier(10)->Range(100, 10000)->Complexity()->Unit(benchmark::kMillisecond);

// The floor under the selection: collecting the objects of both classes and
// opening each of them twice (once for its layer and story, once for its properties).
void BM_CollectAndOpenTwice(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    auto& manager = static_cast<JnDbSelectionManagerImp&>(JnDbSelectionManager::instance());
    for (auto _ : state) {
        int opened = 0;
        for (const wchar_t* name : {L"QelDbWall", L"QelDbMassElem"}) {
            QzArray<QzDbObjectId> ids;
            manager.getObjectsOfType(kvrxFindKvRxClass(name), ids);
            for (int pass = 0; pass < 2; ++pass)
                for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
                    KvDbObject* object = nullptr;
                    if (kvdbOpenObject(object, ids[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
                    ++opened;
                    object->close();
                }
        }
        benchmark::DoNotOptimize(opened);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_CollectAndOpenTwice)->RangeMultiplier(10)->Range(100, 10000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
