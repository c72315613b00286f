// The roof windows' cut bodies: getRoofWindowCutBodies for 10, 100 and 1,000 roof windows on one
// host roof (a millimetre drawing, 45 degrees, 200 thick). Counter "exponent": the growth over the
// next smaller size (goal: at most 1.1, each window's body is its own).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbAnchor.h"

namespace {

void loadRoofModule() { static BenchHostSession session("roofwindowbench", L"ZevaRoofDb"); }

constexpr double kSlope = 0.78539816339744831;

// A roof w x 5000 whose south edge slopes at 45 degrees, and n roof windows on a grid over its
// face, each tied to it, with a window style of frame depth 100.
struct Drawing {
    KvDbDatabase db{true, true};
    KvDbObjectIdArray windows;
    explicit Drawing(int count) {
        loadRoofModule();
        kvdbHostApplicationServices()->setWorkingDatabase(&db);
        KvDbObjectId style;
        need(QelDbStyle::create(&db, QelDbWindowStyle::desc(), L"Roof", style));
        QelDbWindowStyle* s = nullptr;
        need(kvdbOpenObject(s, style, KvDb::kForWrite));
        need(s->setFrameDepth(100.0));
        s->close();
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
        auto* roof = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        edges[0].slope = kSlope;
        for (int i = 1; i < 4; ++i) edges[i].gable = true;
        need(
            roof->set({{0, 0}, {1000.0 * columns + 1000, 0}, {1000.0 * columns + 1000, 5000}, {0, 5000}}, edges, 2500));
        need(roof->setThickness(200.0));
        KvDbObjectId roofId;
        need(ms->appendKvDbEntity(roofId, roof));
        roof->close();
        const double r = std::sqrt(0.5);
        for (int i = 0; i < count; ++i) {
            auto* w = new ZevaDbRoofWindow;
            KvGeMatrix3d m;
            const KvGePoint3d at(1000.0 * (i % columns), 2000.0 * (i / columns) / columns, 2500.0);
            m.setCoordSystem(at, KvGeVector3d(1, 0, 0), KvGeVector3d(0, r, -r), KvGeVector3d(0, r, r));
            need(w->setEcs(m));
            need(w->setStyleId(style));
            need(w->setWidth(780.0));
            need(w->setHeight(1400.0));
            w->setOpLowSide(static_cast<short>(i % 2));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, w));
            auto* anchor = new QelDbAnchorToRef;
            need(anchor->setReferenceId(roofId, QelDbAnchorToRef::kFollowReference));
            need(w->setAnchor(anchor));
            anchor->close();
            w->close();
            windows.append(id);
        }
        ms->close();
    }
    ~Drawing() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

std::map<double, double> gSeen;

void BM_RoofWindowCutBodies(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Drawing drawing(count);
    double seconds = 0;
    long runs = 0;
    int bodies = 0;
    for (auto _ : state) {
        QzArray<Volumod::Body> out;
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ZevaDbRoofWindow::getRoofWindowCutBodies(drawing.windows, 200.0, out));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        bodies = static_cast<int>(out.GetSize());
    }
    if (bodies != count) throw std::runtime_error("a roof window made no cut body");
    state.SetComplexityN(count);
    state.counters["bodies"] = bodies;
    countStepExponent(state, gSeen, count, seconds / static_cast<double>(runs));
}

} // namespace

int main(int argc, char** argv) {
    auto* b = benchmark::RegisterBenchmark("BM_RoofWindowCutBodies", BM_RoofWindowCutBodies);
    addSizes(b, {10, 100, 1000}, 100);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
