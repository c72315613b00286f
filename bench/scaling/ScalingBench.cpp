// Scaling a drawing of n walls, each with one override of its plan
// representation, between metres and millimetres (there and back per
// iteration, so that the numbers stay put).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchDrawing.h"
#include "BenchSetup.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

struct Drawing {
    KvDbDatabase db{true, true};
    explicit Drawing(int walls) {
        setUpMetreDrawing(db);
        const KvDbObjectId rep = QelDispRepManager::getDispRep(&db, L"QelDbDispRepWallPlan");
        QelDbDispProps props;
        auto* hatch = new QelDispCompHatch();
        need(hatch->setPatternType(0));
        need(props.appendComponent(hatch));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < walls; ++i) {
            auto* w = new QelDbWall();
            need(w->set({i * 1.0, 0, 0}, {i * 1.0, 5.0, 0}, 0.24, 2.75));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, w));
            need(qeldisplay::setOverride(w, rep, props));
            w->close();
        }
        ms->close();
    }
    ~Drawing() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

void BM_ScaleDrawing(benchmark::State& state) {
    Drawing drawing(static_cast<int>(state.range(0)));
    const QelScaleInfo there(&drawing.db, QelUnit::kMeter, QelUnit::kMillimeter);
    const QelScaleInfo back(&drawing.db, QelUnit::kMillimeter, QelUnit::kMeter);
    for (auto _ : state) {
        QzDbEntityUtils::scaleBlockTable(there, &drawing.db, false);
        QzDbEntityUtils::scaleBlockTable(back, &drawing.db, false);
    }
    state.SetComplexityN(state.range(0));
}

// Under the test runner a smoke run: up to 1,000 walls.
const long kLargest = std::getenv("KORVEX_TEST") ? 1000 : 10000;
BENCHMARK(BM_ScaleDrawing)->RangeMultiplier(10)->Range(100, kLargest)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
