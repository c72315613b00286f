// Applying a reveal to the wall style of every wall in a drawing of n walls with
// two openings each: one end-cap pair is written per wall and class, and every
// wall's step lists the openings of the style across all walls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "ZevaBaseDb/JnDbWindowManager.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"

namespace {

// A working drawing of n walls of one two-layer style, each with two openings.
struct Scene {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    KvDbObjectIdArray openings;
    explicit Scene(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        auto* style = new QelDbLayeredWallStyle;
        need(style->setLayers({{L"Mauerwerk", 0.0}, {L"Putz", 0.02}}));
        KvDbObjectId styleId;
        need(QelDict(L"QEL_WALL_STYLES", QelDbWallStyle::desc(), db.get()).addNewRecord(L"S", style, styleId));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            auto* wall = new QelDbWall;
            need(wall->set(KvGePoint3d(0, 3.0 * i, 0), KvGePoint3d(5, 3.0 * i, 0), 0.3, 2.5));
            need(wall->setStyleId(styleId));
            KvDbObjectId wallId;
            need(ms->appendKvDbEntity(wallId, wall));
            for (double at : {1.0, 3.0}) {
                auto* opening = new QelDbOpening;
                need(opening->setSize(1.0, 1.2));
                KvDbObjectId id;
                need(ms->appendKvDbEntity(id, opening));
                need(opening->anchorTo(wall, at, 0.9));
                need(qelarch::tieToWall(opening, wall));
                opening->close();
                openings.append(id);
            }
            wall->close();
        }
        ms->close();
    }
    ~Scene() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

int endcapStyles(KvDbDatabase* db) {
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    need(QelDict(qelarch::endcapStylesDictionary(), nullptr, db).getNameList(names, ids));
    return static_cast<int>(names.size());
}

void BM_ApplyRevealsPerWallStyle(benchmark::State& state) {
    JnDbRevealsData d;
    d.quoin = JnDbRevealsData::kQuoin1;
    d.finish = JnDbRevealsData::kFinish1;
    d.distance2 = 0.03;
    d.distance5 = 0.02;
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        int perStyle = 0;
        need(JnDbWindowManager::instance().applyRevealsData(d, scene->openings, perStyle));
        state.PauseTiming();
        written = endcapStyles(scene->db.get());
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["endcap_styles"] = written;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ApplyRevealsPerWallStyle)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
