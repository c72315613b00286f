// Union and subtraction of room outlines with 5 arcs each (12, 50 and 200 rooms). Each
// iteration also runs Clipper alone, twice:
// - "ratio": Clipper on the same chords, made once before the loop (same scale, same
//   fill rule), its polygon tree the output, its clean-up timed as ours is: what the arc
//   handling costs on top of the library's own work;
// - "ratio_full": what a caller of the plain library has to do with the same rooms to get
//   a profile back: the arcs made into chords and rounded, Clipper, and the result's
//   polygons built as a profile of straight segments, the library's clean-up included.

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>
#include <qelprofile/QelGeProfile.h>

#include "ProfileBoolean.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {
const double kTol = 1e-5;
const double kUnit = kTol / 8;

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

// The rounded chords of every ring of p, as Clipper paths.
void toPaths(const QelGeProfile& p, ClipperLib::Paths& out) {
    std::vector<KvGePoint2d> pts;
    for (int i = 0; i < p.numRings(); ++i) {
        qelprofile::linearise(*p.ringAt(i), kTol, pts);
        ClipperLib::Path path;
        path.reserve(pts.size());
        for (auto& q : pts)
            path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(q.x / kUnit)),
                              static_cast<ClipperLib::cInt>(std::llround(q.y / kUnit)));
        out.push_back(std::move(path));
    }
}

// The polygons of a Clipper tree as a profile of straight segments.
void appendContours(const ClipperLib::PolyNode& node, QelGeProfile& out) {
    for (const ClipperLib::PolyNode* child : node.Childs) {
        KvArray<KvGePoint2d> pts;
        for (const ClipperLib::IntPoint& q : child->Contour)
            pts.append(KvGePoint2d(static_cast<double>(q.X) * kUnit, static_cast<double>(q.Y) * kUnit));
        out.takeRing(new QelGeRing(pts));
        appendContours(*child, out);
    }
}

const int kSizes[] = {12, 50, 200};

// Every size's rooms, made together before the first run: a size's input then lies where it
// would lie in a run of that size alone, not among what the runs before it left behind.
const Input& input(int rooms) {
    static std::map<int, Input> inputs = [] {
        std::map<int, Input> all;
        for (int n : kSizes) {
            Input& r = all[n];
            for (int i = 0; i < n; ++i) (void)((i % 2 ? r.odd : r.even).appendRing(room(i)));
            toPaths(r.even, r.evenPaths);
            toPaths(r.odd, r.oddPaths);
        }
        return all;
    }();
    return inputs.at(rooms);
}

// The allocator defers part of the work of free: small blocks wait in fast bins until a
// larger request merges them. A timed side that frees much (Clipper's output records, a
// profile's segments) would leave that work to whoever allocates next, the other side. It is
// settled at the end of each timed side (glibc's mallopt merges the fast bins first) and
// after the outputs are dropped, untimed, so that each side pays for its own frees.
void settleFrees() {
#ifdef __GLIBC__
    (void)mallopt(M_MXFAST, static_cast<int>(64 * sizeof(size_t) / 4)); // glibc's own default
#endif
}

void run(benchmark::State& state, QelGeProfile::BoolOp op) {
    const Input& in = input(static_cast<int>(state.range(0)));
    KvGeTol tol(kTol, 1e-6);
    const ClipperLib::ClipType ct = op == QelGeProfile::kUnion ? ClipperLib::ctUnion : ClipperLib::ctDifference;
    double ours = 0, clipper = 0, full = 0;
    size_t vertices = in.evenPaths.size();
    for (const auto& p : in.evenPaths) vertices += p.size();
    for (const auto& p : in.oddPaths) vertices += p.size();
    for (auto _ : state) {
        std::unique_ptr<QelGeProfile> r;
        ClipperLib::PolyTree tree;
        std::unique_ptr<QelGeProfile> plain(new QelGeProfile());
        settleFrees();
        auto t0 = std::chrono::steady_clock::now();
        r.reset(in.even.booleanOp(in.odd, op, tol));
        settleFrees();
        auto t1 = std::chrono::steady_clock::now();
        {
            ClipperLib::Clipper c;
            c.AddPaths(in.evenPaths, ClipperLib::ptSubject, true);
            c.AddPaths(in.oddPaths, ClipperLib::ptClip, true);
            c.Execute(ct, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        }
        settleFrees();
        auto t2 = std::chrono::steady_clock::now();
        {
            ClipperLib::Paths evenPaths, oddPaths;
            toPaths(in.even, evenPaths);
            toPaths(in.odd, oddPaths);
            ClipperLib::Clipper fc;
            fc.AddPaths(evenPaths, ClipperLib::ptSubject, true);
            fc.AddPaths(oddPaths, ClipperLib::ptClip, true);
            ClipperLib::PolyTree ftree;
            fc.Execute(ct, ftree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            appendContours(ftree, *plain);
        }
        settleFrees();
        auto t3 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(r.get());
        benchmark::DoNotOptimize(tree.Total());
        benchmark::DoNotOptimize(plain.get());
        double o = std::chrono::duration<double>(t1 - t0).count();
        ours += o;
        clipper += std::chrono::duration<double>(t2 - t1).count();
        full += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(o);
        if (!r) state.SkipWithError("boolean gave no result");
    }
    const double n = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["clipper_ms"] = benchmark::Counter(1e3 * clipper / n);
    state.counters["full_ms"] = benchmark::Counter(1e3 * full / n);
    state.counters["ratio"] = clipper > 0 ? ours / clipper : 0;
    state.counters["ratio_full"] = full > 0 ? ours / full : 0;
    state.counters["vertices"] = static_cast<double>(vertices);
}

void BM_UnionOfRooms(benchmark::State& state) { run(state, QelGeProfile::kUnion); }
void BM_SubtractionOfRooms(benchmark::State& state) { run(state, QelGeProfile::kSubtract); }
} // namespace

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : kSizes) b->Arg(n);
}

BENCHMARK(BM_UnionOfRooms)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubtractionOfRooms)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
