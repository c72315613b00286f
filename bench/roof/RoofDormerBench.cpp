// Dormers on a shed roof: moving the roof with n dormers anchored to it (every dormer follows
// its face through its anchor), and the placement jig's frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "BenchDrawing.h"
#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerGeometry.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelEcsData.h"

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
        setUpMetreDrawing(db);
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
    if (std::fabs(drawing.lastDormer().x - before.x - 1.0) > 1e-9) throw std::runtime_error("the dormer stayed");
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

// The roof's own body, as the model, the shadow and LIST ask for it, with n dormers standing on
// it, against the body of its faces alone (whole:1, what every query cost before the openings
// came off). The roof stays unchanged, so from the second query on it is the kept cut body. The
// dormers are bare (no opening can be built for them), so a cut made anew costs the ask of the
// roof module and its walk over what stands on the roof, before any boolean; counters "volume"
// and "volume_faces" show the two bodies agree here.
void BM_HostRoofBody(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool whole = state.range(1) != 0;
    Drawing drawing(n);
    QelDbRoof* r = nullptr;
    need(kvdbOpenObject(r, drawing.roof, KvDb::kForRead));
    for (auto _ : state) {
        Volumod::Body body;
        need(whole ? r->bodyOfFaces(body) : r->bodyLocal(body));
        benchmark::DoNotOptimize(body);
    }
    Volumod::Body faces, cut;
    need(r->bodyOfFaces(faces));
    need(r->bodyLocal(cut));
    state.counters["volume_faces"] = faces.volume();
    state.counters["volume"] = cut.volume();
    r->close();
}
BENCHMARK(BM_HostRoofBody)
    ->ArgsProduct({{0, 1, 10, 100}, {0, 1}})
    ->ArgNames({"dormers", "whole"})
    ->Unit(benchmark::kMillisecond);

// The same query when the roof changed just before (opened for write and closed, which moves its
// stamp): the cut is made anew each time, with what it read noted and kept. Against
// BM_HostRoofBody/whole:0 of an unchanged roof, which hands out the kept body.
void BM_HostRoofBodyAfterAChange(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Drawing drawing(n);
    for (auto _ : state) {
        state.PauseTiming();
        { KvDbObjectPointer<QelDbRoof> touched(drawing.roof, KvDb::kForWrite); }
        state.ResumeTiming();
        KvDbObjectPointer<QelDbRoof> r(drawing.roof, KvDb::kForRead);
        Volumod::Body body;
        need(r->bodyLocal(body));
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_HostRoofBodyAfterAChange)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->ArgName("dormers")
    ->Unit(benchmark::kMillisecond);

// ---- the dormer roof's body on master roofs of 4, 40 and 400 faces ----

// A master roof of n faces (4, or about n: six for every box) whose face z = y (normal
// (0, -0.7071, 0.7071)) carries the dormer: a tetrahedron for 4, else the box [-5, 5] x [0, 10] x
// [-0.5, 0] turned 45 degrees about X with boxes beside it that add their faces.
Volumod::Body masterRoofOfFaces(int n) {
    const double s = std::sqrt(0.5);
    if (n <= 4) {
        const Volumod::Point3d p[] = {{-8, 0, 0}, {8, 0, 0}, {0, 10 * s, 10 * s}, {0, 5, -5}};
        return Volumod::Body::convexHull(p, 4);
    }
    Volumod::Body b = Volumod::Body::box(Volumod::Point3d(-5, 0, -0.5), Volumod::Vector3d(10, 10, 0.5));
    b.rotate(Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 0, 0)), std::atan(1.0));
    for (int k = 0; 6 * (k + 2) <= n + 5; ++k)
        b += Volumod::Body::box(Volumod::Point3d(20.0 + 2.0 * k, 0, 0), Volumod::Vector3d(1, 1, 1));
    return b;
}

struct DormerOnRoof {
    JnDbDormerData data;
    DormerOnRoof(int faces, ZevaDbDormer::DormerShape shape) {
        data.setShape(shape);
        data.setMasterRoofBody(masterRoofOfFaces(faces));
        const double s = std::sqrt(0.5);
        QzArray<Volumod::Face*> under;
        for (Volumod::Face* f = data.masterRoofBody().faceList(); f; f = f->next())
            if (f->plane().normal().isEqual(Volumod::Vector3d(0, -s, s), 1e-6)) under.Add(std::move(f));
        data.setSelectedFaces(under);
        data.setFirstPointTransf(KvGePoint3d(0, 0, 0));
        data.setSecondPointTransf(KvGePoint3d(2, 0, 0));
        data.setLength(2.0);
        data.setWallsOnTop(false);
        // The figures of the roof tests: 45 degrees, the front 1.2 above the base; sheds and
        // trapezoids rise less than the roof, hips have lower side eaves.
        JnDbDormerRoofData roof;
        const double q = std::atan(1.0);
        const bool slab = shape == ZevaDbDormer::kShaded || shape == ZevaDbDormer::kTrapezoid;
        roof.setFront1stAngle(slab ? 0.5 : shape == ZevaDbDormer::kGable ? q : 1.0);
        roof.setFront2ndAngle(0.6);
        roof.setSide1stAngle(q);
        roof.setSide2ndAngle(0.6);
        roof.setFrontElevation(1.2);
        roof.setSideElevation(shape == ZevaDbDormer::kDoubleHip ? 0.9 : shape == ZevaDbDormer::kGable ? 0.5 : 0.8);
        if (shape == ZevaDbDormer::kCompass) roof.setFrontExtention(0.2);
        data.setRoofData(roof);
    }
};

// One call of getDormerRoofBody; against it the modeler's own share: the master box cut by as
// many planes and united as often as the gable needs (eight sections, two unions).
void BM_DormerRoofBody(benchmark::State& state) {
    loadRoofModule();
    const auto shape = static_cast<ZevaDbDormer::DormerShape>(state.range(0));
    const int faces = static_cast<int>(state.range(1));
    DormerOnRoof dormer(faces, shape);
    JnDbDormerRoofManager& roofs = JnDbDormerRoofManager::instance();
    int failures = 0;
    for (auto _ : state) {
        Volumod::Body body;
        if (roofs.getDormerRoofBody(dormer.data, body) != Korv::eOk) ++failures;
        benchmark::DoNotOptimize(body);
    }
    state.counters["faces"] = dormer.data.masterRoofBody().faceCount();
    state.counters["failures"] = failures;
}
BENCHMARK(BM_DormerRoofBody)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {4, 40, 400}})
    ->ArgNames({"shape", "faces"})
    ->Unit(benchmark::kMillisecond);

void BM_DormerRoofModelerShare(benchmark::State& state) {
    const double s = std::sqrt(0.5);
    for (auto _ : state) {
        Volumod::Body box =
            Volumod::Body::box(Volumod::Point3d(-10005, -10005, -10005), Volumod::Vector3d(20010, 20010, 20010));
        for (int i = 0; i < 6; ++i)
            box.section(Volumod::Plane(Volumod::Point3d(0, 0, 2.0 + 0.1 * i), Volumod::Vector3d(i % 2 ? s : -s, 0, s)));
        Volumod::Body a = box.copy(), b = box.copy();
        a.section(Volumod::Plane(Volumod::Point3d(0, 0, 1.8), Volumod::Vector3d(s, 0, -s)));
        b.section(Volumod::Plane(Volumod::Point3d(0, 0, 1.8), Volumod::Vector3d(-s, 0, -s)));
        Volumod::Body u = a + b;
        benchmark::DoNotOptimize(u);
    }
}
BENCHMARK(BM_DormerRoofModelerShare)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
