// dissect on outlines of n = 8 … 512 vertices, three families:
//   comb:   a base with (n - 3) / 4 teeth; one cut frees every tooth at once;
//   stairs: (n - 2) / 2 steps; every step is one more cut, so the cutting recurses
//           n / 2 deep (at 512 vertices the step limit stops it: counter ok = 0);
//   bays:   a rectangle whose upper side is n - 3 arcs in a row (circle segments only).
// The counters give the figures found and whether the dissection succeeded.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

QelGeProfile outline(const std::vector<KvGePoint2d>& pts, const std::vector<double>& bulges = {}) {
    KvArray<KvGePoint2d> p;
    KvArray<double> b;
    for (size_t i = 0; i < pts.size(); ++i) {
        p.append(pts[i]);
        b.append(i < bulges.size() ? bulges[i] : 0.0);
    }
    QelGeProfile prof;
    need(prof.appendRing(QelGeRing(p, b)));
    return prof;
}

QelGeProfile comb(int n) {
    const int teeth = (n - 3) / 4;
    std::vector<KvGePoint2d> pts{{0, 0}, {0.6 * teeth, 0}};
    for (int i = teeth; i > 0; --i) {
        const double x1 = 0.6 * i, x0 = x1 - 0.3;
        pts.push_back({x1, 1.0});
        pts.push_back({x1, 2.0});
        pts.push_back({x0, 2.0});
        pts.push_back({x0, 1.0});
    }
    pts.push_back({0, 1.0});
    return outline(pts);
}

QelGeProfile stairs(int n) {
    const int steps = (n - 2) / 2;
    std::vector<KvGePoint2d> pts{{0, 0}, {0.1 * steps, 0}};
    for (int i = steps; i > 0; --i) {
        pts.push_back({0.1 * i, 0.1 * (steps - i + 1)});
        pts.push_back({0.1 * (i - 1), 0.1 * (steps - i + 1)});
    }
    return outline(pts);
}

QelGeProfile bays(int n) {
    const int arcs = n - 3;
    std::vector<KvGePoint2d> pts{{0, 0}, {0.5 * arcs, 0}};
    std::vector<double> bulges{0, 0};
    for (int i = arcs; i > 0; --i) {
        pts.push_back({0.5 * i, 3.0});
        bulges.push_back(0.4);
    }
    pts.push_back({0, 3.0});
    bulges.push_back(0);
    return outline(pts, bulges);
}

template <QelGeProfile (*Make)(int)>
void BM_Dissect(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QelGeProfile room = Make(n);
    QelGeProfile figures;
    JnDbAreaDissection::JnDissectRet result = JnDbAreaDissection::kDissectOk;
    for (auto _ : state) {
        result = JnDbAreaDissection::dissectCopy(room, figures, false);
        benchmark::DoNotOptimize(figures.numRings());
    }
    state.counters["vertices"] = room.ringAt(0)->numSegments();
    state.counters["figures"] = figures.numRings();
    state.counters["ok"] = result == JnDbAreaDissection::kDissectOk;
    state.SetComplexityN(n);
}

BENCHMARK_TEMPLATE(BM_Dissect, comb)->RangeMultiplier(2)->Range(8, 512)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_TEMPLATE(BM_Dissect, stairs)->RangeMultiplier(2)->Range(8, 512)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_TEMPLATE(BM_Dissect, bays)->RangeMultiplier(2)->Range(8, 512)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
