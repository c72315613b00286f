// Union and subtraction of 50 room outlines with 5 arcs each. Each iteration also
// runs Clipper alone on the same chords (same scale, same fill rule) and reports the
// ratio of the two times: what the arc handling costs on top of Clipper.

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>
#include <qelprofile/QelGeProfile.h>

#include "ProfileBoolean.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {
const double kTol = 1e-5;

// A 10 × 8 room with three extra vertices and five curved walls; rooms overlap their
// neighbours by 1 in x and y.
QelGeRing* room(int i) {
    double x = (i % 10) * 9.0, y = (i / 10) * 7.0;
    KvArray<KvGePoint2d> p;
    KvArray<double> b;
    const double pts[8][2] = {{0, 0}, {5, 0}, {10, 0}, {10, 4}, {10, 8}, {5, 8}, {0, 8}, {0, 4}};
    const double bulges[8] = {0.15, 0, -0.2, 0, 0.1, 0, -0.25, 0.3};
    for (int k = 0; k < 8; ++k) {
        p.append(KvGePoint2d(x + pts[k][0], y + pts[k][1]));
        b.append(bulges[k]);
    }
    return new QelGeRing(p, b);
}

struct Input {
    QelGeProfile even, odd;
    ClipperLib::Paths evenPaths, oddPaths;
};

const Input& input() {
    static Input in = [] {
        Input r;
        for (int i = 0; i < 50; ++i) (void)((i % 2 ? r.odd : r.even).appendRing(room(i)));
        const double unit = kTol / 8;
        auto toPaths = [unit](const QelGeProfile& p, ClipperLib::Paths& out) {
            for (int i = 0; i < p.numRings(); ++i) {
                std::vector<KvGePoint2d> pts;
                qelprofile::linearise(*p.ringAt(i), kTol, pts);
                ClipperLib::Path path;
                for (auto& q : pts)
                    path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(q.x / unit)),
                                      static_cast<ClipperLib::cInt>(std::llround(q.y / unit)));
                out.push_back(path);
            }
        };
        toPaths(r.even, r.evenPaths);
        toPaths(r.odd, r.oddPaths);
        return r;
    }();
    return in;
}

void run(benchmark::State& state, QelGeProfile::BoolOp op) {
    const Input& in = input();
    KvGeTol tol(kTol, 1e-6);
    double ours = 0, clipper = 0;
    size_t vertices = in.evenPaths.size();
    for (const auto& p : in.evenPaths) vertices += p.size();
    for (const auto& p : in.oddPaths) vertices += p.size();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<QelGeProfile> r(in.even.booleanOp(in.odd, op, tol));
        auto t1 = std::chrono::steady_clock::now();
        ClipperLib::Clipper c;
        c.AddPaths(in.evenPaths, ClipperLib::ptSubject, true);
        c.AddPaths(in.oddPaths, ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        c.Execute(op == QelGeProfile::kUnion ? ClipperLib::ctUnion : ClipperLib::ctDifference, tree,
                  ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(r.get());
        benchmark::DoNotOptimize(tree.Total());
        double o = std::chrono::duration<double>(t1 - t0).count();
        double k = std::chrono::duration<double>(t2 - t1).count();
        ours += o;
        clipper += k;
        state.SetIterationTime(o);
        if (!r) state.SkipWithError("boolean gave no result");
    }
    state.counters["clipper_ms"] = benchmark::Counter(1e3 * clipper / std::max<double>(1, state.iterations()));
    state.counters["ratio"] = clipper > 0 ? ours / clipper : 0;
    state.counters["vertices"] = static_cast<double>(vertices);
}

void BM_UnionOf50Rooms(benchmark::State& state) { run(state, QelGeProfile::kUnion); }
void BM_SubtractionOf50Rooms(benchmark::State& state) { run(state, QelGeProfile::kSubtract); }
} // namespace

BENCHMARK(BM_UnionOf50Rooms)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubtractionOf50Rooms)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
