// The plan representations with height lines: a hip roof of n eaves (4 to 64) drawn through the
// roof plan representation (face outlines and both height lines), and a prism of n sides (8 to
// 512) drawn through the mass-element plan X representation (cut lines, hatch, the parts below
// and above the cut plane), over a regular polygon and over a star (every other corner drawn in,
// no convex body); growth exponent per size step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "BenchHost.h"
#include "BenchModelSpace.h"
#include "BenchSetup.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

void loadHeightLineModule() { static BenchHostSession session("heightlinesbench", L"ZevaPrioritiesDb"); }

// A stream that takes the representations' own primitives and only counts them.
struct HeightLineBenchStream : QelStreamKorv {
    long primitives = 0;
    bool leavesDrawingToHost() const override { return false; }
    void streamWcs(const KvGePoint3d&, const KvGePoint3d&) override { ++primitives; }
    void streamWcs(const Volumod::Body&, QelStreamColorToPropsMap*) override { ++primitives; }
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>&, const wchar_t*, double, double) override {
        ++primitives;
    }
};

std::vector<KvGePoint2d> polygon(int n, double radius) {
    std::vector<KvGePoint2d> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / n;
        points.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return points;
}

// Runs preDraw, draw and postDraw as the host does; the time of the runs.
double drawRuns(benchmark::State& state, const QelDbDispRep& rep, KvDbObjectId id, const QelDbDispProps* props) {
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        KvDbEntity* e = nullptr;
        need(kvdbOpenObject(e, id, KvDb::kForRead));
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        HeightLineBenchStream stream;
        data->setEntity(e);
        data->setStream(&stream);
        data->setDispProps(props);
        stream.pushObject(e);
        if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
            rep.draw(&stream, data.get());
            rep.postDraw(&stream, data.get());
        }
        stream.popObject();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        benchmark::DoNotOptimize(stream.primitives);
        e->close();
    }
    return runs > 0 ? total / runs : 0.0;
}

void BM_RoofPlanWithHeightLines(benchmark::State& state) {
    loadHeightLineModule();
    const int n = static_cast<int>(state.range(0));
    static std::map<double, double> seen;
    KvDbDatabase db(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    need(db.setInsunits(6));
    auto* roof = new QelDbRoof();
    std::vector<QelRoofEdge> edges(n);
    for (QelRoofEdge& e : edges) e.slope = 0.6;
    need(roof->set(polygon(n, 10.0), edges, 2.5));
    const KvDbObjectId id = appendToModelSpace(db, roof);
    ZevaDbDispRepRoofPlan rep;
    ZevaDbDispPropsRoof props;
    need(props.setToStandard(&db));
    need(rep.setOverriddenDispPropsDefaults(&props));
    props.setElevationFromSlab(false);
    const double seconds = drawRuns(state, rep, id, &props);
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    countStepExponent(state, seen, n, seconds);
    state.SetComplexityN(n);
}
BENCHMARK(BM_RoofPlanWithHeightLines)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// The plan of a prism over n corners at radius 3, every other one at `inner` (3: a regular polygon).
void massElementPlanX(benchmark::State& state, std::map<double, double>& seen, double inner) {
    loadHeightLineModule();
    const int n = static_cast<int>(state.range(0));
    KvDbDatabase db(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    need(db.setInsunits(6));
    KvArray<KvGePoint2d> points;
    const std::vector<KvGePoint2d> outer = polygon(n, 3.0), drawnIn = polygon(n, inner);
    for (int i = 0; i < n; ++i) points.append(i % 2 == 0 ? outer[i] : drawnIn[i]);
    QelGeProfile profile;
    need(profile.appendRing(new QelGeRing(points)));
    auto* mass = new QelDbMassElem();
    need(mass->setExtrusion(profile, 2.0));
    const KvDbObjectId id = appendToModelSpace(db, mass);
    ZevaDbDispRepMassElemPlanX rep;
    std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
    auto* own = ZevaDbDispPropsMassElemPlanX::cast(props.get());
    own->setCutPlaneHeight(1.0);
    (void)own->cutPlaneProps()->setIsVisible(true);
    const double seconds = drawRuns(state, rep, id, own);
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    countStepExponent(state, seen, n, seconds);
    state.SetComplexityN(n);
}

void BM_MassElementPlanX(benchmark::State& state) {
    static std::map<double, double> seen;
    massElementPlanX(state, seen, 3.0);
}
BENCHMARK(BM_MassElementPlanX)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_MassElementPlanXStar(benchmark::State& state) {
    static std::map<double, double> seen;
    massElementPlanX(state, seen, 2.5);
}
BENCHMARK(BM_MassElementPlanXStar)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
