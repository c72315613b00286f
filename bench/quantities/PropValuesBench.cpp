// getEntityPropValues of the property-set service: N walls, each carrying two
// property sets of four properties, all selected for walls. The work per wall
// should not grow with N (exponent about 1).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "qelproject/QelPropertySets.h"

namespace {

KvDbObjectId definition(KvDbDatabase* db, const wchar_t* name) {
    KvDbObjectId id;
    need(QelDbPropertySetDef::create(db, name, id));
    QelDbPropertySetDef* def = nullptr;
    need(kvdbOpenObject(def, id, KvDb::kForWrite));
    const QelPropertyDataType types[] = {QelPropertyDataType::kText, QelPropertyDataType::kReal,
                                         QelPropertyDataType::kInteger, QelPropertyDataType::kTrueFalse};
    const wchar_t* names[] = {L"Text", L"Zahl", L"Anzahl", L"Schalter"};
    for (int i = 0; i < 4; ++i) {
        QelPropertyDef p;
        p.name = names[i];
        p.dataType = types[i];
        p.defaultValue = i == 2 ? _variant_t(5L) : _variant_t();
        need(def->addPropertyDef(p));
    }
    def->close();
    return id;
}

struct Scene {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> walls;
    QzDbPropSetsRange range;

    explicit Scene(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        const KvDbObjectId defs[] = {definition(db.get(), L"A"), definition(db.get(), L"B")};
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            auto* wall = new QelDbWall;
            need(wall->set({0, double(i), 0}, {4, double(i), 0}, 0.24, 2.75));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, wall));
            for (const KvDbObjectId& def : defs) {
                KvDbObjectId setId;
                need(qelproject::attachPropertySet(wall, def, setId));
                QelDbPropertySet* set = nullptr;
                need(kvdbOpenObject(set, setId, KvDb::kForWrite));
                need(set->setValue(L"Text", _variant_t(L"C:\\\\Daten")));
                need(set->setValue(L"Zahl", _variant_t(i * 0.5)));
                need(set->setValue(L"Schalter", _variant_t(i % 2 == 0)));
                set->close();
            }
            wall->close();
            walls.push_back(id);
        }
        ms->close();
        JnDbPropSetsManager& service = JnDbPropSetsManager::instance();
        service.setDataUpdated(false);
        service.getProps(range, false);
        QzArray<int> all;
        for (int s = 0; s < 2; ++s) {
            all.Add(-1);
            for (int p = 0; p < 4; ++p) all.Add(p);
        }
        range.typeSelections[0] = all;
        service.setPropSetsData(range);
    }
    ~Scene() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

void BM_GetEntityPropValues(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    JnDbPropSetsManager& service = JnDbPropSetsManager::instance();
    if (scene.range.propSets.GetSize() != 2) state.SkipWithError("the range did not take both sets");
    INT_PTR read = 0;
    for (auto _ : state) {
        read = 0;
        for (const KvDbObjectId& id : scene.walls) {
            KvDbEntity* wall = nullptr;
            if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) continue;
            QzArray<QzPropSetData> values;
            if (service.getEntityPropValues(wall, values) == Korv::eOk) read += values.GetSize();
            wall->close();
        }
        benchmark::DoNotOptimize(read);
    }
    if (read != 2 * n) state.SkipWithError("values were lost");
    state.SetComplexityN(n);
}
BENCHMARK(BM_GetEntityPropValues)->RangeMultiplier(10)->Range(100, 10000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
