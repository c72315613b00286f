// Dormers on a shed roof: moving the roof with n dormers anchored to it (every dormer follows
// its face through its anchor), and the placement jig's frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaRoofDb/JnDbDormerGeometry.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelEcsData.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

constexpr double kSlope = 30.0 * 3.14159265358979323846 / 180.0;

// The roof module loaded into the host, once for the process.
void loadRoofModule() { static BenchHostSession session("roofbench", L"ZevaRoofDb"); }

// A metre drawing with a shed roof (w x 6, rising along y) and n dormers on a grid over its face.
struct Drawing {
    KvDbDatabase db{true, true};
    KvDbObjectId roof;
    explicit Drawing(int dormers) {
        loadRoofModule();
        kvdbHostApplicationServices()->setWorkingDatabase(&db);
        need(QelDispRepManager::ensureDefaultDisplaySystem(&db));
        QelDbVarsDwgSetup* setup = nullptr;
        need(QelDbVarsDwgSetup::open(&db, setup, KvDb::kForWrite));
        need(setup->setLinearUnit(QelUnit::kMeter));
        setup->close();
        need(db.setInsunits(6));
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(dormers))));
        const double w = 2.0 * columns + 2.0;
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
        auto* r = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        for (int i = 0; i < 4; ++i) {
            edges[i].slope = kSlope;
            edges[i].gable = i != 0;
        }
        need(r->set({{0, 0}, {w, 0}, {w, 6}, {0, 6}}, edges, 0.0));
        need(ms->appendKvDbEntity(roof, r));
        r->close();
        need(kvdbOpenObject(r, roof, KvDb::kForRead));
        for (int i = 0; i < dormers; ++i) {
            const KvGePoint3d at(1.0 + 2.0 * (i % columns), 1.0 + 4.0 * (i / columns) / columns, 0.0);
            auto* d = new ZevaDbDormer;
            // A bare dormer: following the roof regenerates no walls or window of its own.
            d->setCreateWalls(false);
            need(d->setLocation(at));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, d));
            auto* a = new ZevaDbAnchorDormerToRoof;
            need(a->initialize(r));
            need(a->setReferenceId(roof, QelDbAnchorToRef::kFollowReference));
            need(d->setAnchor(a));
            a->close();
            need(qel::setAnchoredLocation(d, at));
            d->close();
        }
        r->close();
        ms->close();
    }
    ~Drawing() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    /// Where the last dormer starts.
    KvGePoint3d lastDormer() {
        KvDbObjectIdArray ids;
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForRead));
        KvDbObjectId last;
        KvDbBlockTableRecordIterator* it = nullptr;
        need(ms->newIterator(it));
        for (; !it->done(); it->step()) need(it->getEntityId(last));
        delete it;
        ms->close();
        ZevaDbDormer* d = nullptr;
        need(ZevaDbDormer::open(d, last, KvDb::kForRead));
        const KvGePoint3d p = d->startPoint();
        d->close();
        return p;
    }
    void move(double dx) {
        QelDbRoof* r = nullptr;
        need(kvdbOpenObject(r, roof, KvDb::kForWrite));
        need(r->transformBy(KvGeMatrix3d::translation(KvGeVector3d(dx, 0, 0))));
        r->close(); // the close tells every dormer, which follows its face
    }
};

std::map<double, double> gMoveTimes;

void BM_MoveRoofWithDormers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Drawing drawing(n);
    KvEdCommandStack::Scope command(L"MOVE");
    kvcore::SelectionScope selection({drawing.roof});
    // The dormers do follow.
    const KvGePoint3d before = drawing.lastDormer();
    drawing.move(1.0);
    if (std::fabs(drawing.lastDormer().x - before.x - 1.0) > 1e-9)
        throw std::runtime_error("the dormer stayed");
    drawing.move(-1.0);
    double seconds = 0;
    long moves = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        drawing.move(moves % 2 == 0 ? 1.0 : -1.0); // there and back, so that the drawing stays put
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++moves;
    }
    state.SetComplexityN(n);
    countStepExponent(state, gMoveTimes, n, seconds / static_cast<double>(moves));
}
BENCHMARK(BM_MoveRoofWithDormers)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// A jig drags a new dormer's first point over the roof: the first frame takes the roof's body
// into the record, the later ones reuse it. Counter "ratio": a later frame over the first.
void BM_JigFrames(benchmark::State& state) {
    Drawing drawing(0);
    auto frame = [&](JnDbDormerData& data, double x) {
        data.setFirstPoint(KvGePoint2d(x, 2.0));
        data.setSecondPoint(KvGePoint2d(x + 1.0, 2.0));
        need(JnDbDormerGeometry::getJiglerCalculation(data, true));
    };
    auto fresh = [&] {
        JnDbDormerData data;
        data.setMasterRoofId(drawing.roof);
        data.setPickFirstPoint(true);
        data.setInsertionHeight(1.0);
        return data;
    };
    // The first frame, timed over fresh records.
    constexpr int kFirstFrames = 20;
    double first = 0;
    for (int i = 0; i < kFirstFrames; ++i) {
        JnDbDormerData data = fresh();
        const auto t0 = std::chrono::steady_clock::now();
        frame(data, 1.0 + 0.01 * i);
        first += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    first /= kFirstFrames;
    JnDbDormerData data = fresh();
    frame(data, 1.0);
    double later = 0;
    long frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame(data, 1.0 + 0.001 * static_cast<double>(frames % 1000));
        later += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    state.counters["first_us"] = first * 1e6;
    state.counters["later_us"] = later / static_cast<double>(frames) * 1e6;
    state.counters["ratio"] = later / static_cast<double>(frames) / first;
}
BENCHMARK(BM_JigFrames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
