// Union and subtraction of room outlines with 5 arcs each (12, 50 and 200 rooms) against
// Clipper alone. Three sides are timed:
// - ours: the profile boolean, arcs kept as arcs;
// - "ratio": Clipper on the same chords, made once before the loop (same scale, same fill
//   rule), its polygon tree the output: what the arc handling costs on top of the library's
//   own work;
// - "ratio_full": what a caller of the plain library has to do with the same rooms to get a
//   profile back: the arcs made into chords and rounded, Clipper, and the result's polygons
//   built as a profile of straight segments.
//
// A side timed in the process of another finds the heap, the caches and the freed blocks the
// other left behind, so a change to one side moved the other's figure. Each side therefore runs
// in a fresh process of its own: it builds the same inputs (every side all of them), runs its
// operation a few times untimed, then times a series of runs and reports their medians, wall and
// processor time. Each iteration runs one process per side, the order turned from one iteration
// to the next; a figure is the median over iterations. No allocator setting is changed: each
// side meets the heap as a host's caller would. A side whose heap is handed back to the system
// after each run pays for taking it again in the next (see the faults counters); run with
// GLIBC_TUNABLES raising glibc.malloc.trim_threshold to compare the work alone.
//
// BM_PlainLibraryAgainstItself puts Clipper in our side's place: its ratios show the method's
// own error (1.00 when the sides measure alike).

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>
#include <qelprofile/QelGeProfile.h>
#include <sys/resource.h>
#include <time.h>

#include "BenchChild.h"
#include "BenchSetup.h"
#include "ProfileBoolean.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
const double kTol = 1e-5;
const double kUnit = kTol / 8;
const char kChildFlag[] = "--profile-side";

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
    size_t vertices = 0;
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

void build(int rooms, Input& in) {
    for (int i = 0; i < rooms; ++i) (void)((i % 2 ? in.odd : in.even).appendRing(room(i)));
    toPaths(in.even, in.evenPaths);
    toPaths(in.odd, in.oddPaths);
    in.vertices = in.evenPaths.size() + in.oddPaths.size();
    for (const auto& p : in.evenPaths) in.vertices += p.size();
    for (const auto& p : in.oddPaths) in.vertices += p.size();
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

enum Side { kOurs, kPlain, kFull, kSides };
const char* const kSideNames[kSides] = {"ours", "plain", "full"};

// One run of a side; its output is handed back to be dropped after the clock stopped. False
// when the side gave no result.
struct Output {
    std::unique_ptr<QelGeProfile> profile;
    ClipperLib::PolyTree tree;
};
bool runSide(Side side, const Input& in, bool subtract, Output& out) {
    const ClipperLib::ClipType ct = subtract ? ClipperLib::ctDifference : ClipperLib::ctUnion;
    switch (side) {
    case kOurs:
        out.profile.reset(
            in.even.booleanOp(in.odd, subtract ? QelGeProfile::kSubtract : QelGeProfile::kUnion, KvGeTol(kTol, 1e-6)));
        return out.profile != nullptr;
    case kPlain: {
        ClipperLib::Clipper c;
        c.AddPaths(in.evenPaths, ClipperLib::ptSubject, true);
        c.AddPaths(in.oddPaths, ClipperLib::ptClip, true);
        return c.Execute(ct, out.tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero) && out.tree.Total() > 0;
    }
    case kFull: {
        ClipperLib::Paths evenPaths, oddPaths;
        toPaths(in.even, evenPaths);
        toPaths(in.odd, oddPaths);
        ClipperLib::Clipper c;
        c.AddPaths(evenPaths, ClipperLib::ptSubject, true);
        c.AddPaths(oddPaths, ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        if (!c.Execute(ct, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) return false;
        out.profile.reset(new QelGeProfile());
        appendContours(tree, *out.profile);
        return out.profile->numRings() > 0;
    }
    default: return false;
    }
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double threadFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_minflt + u.ru_majflt);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// The child: one side on one size, `warm` runs untimed, then `runs` timed. Prints the medians of
// the timed runs: seconds of wall and of processor time, page faults; exit status 1 when a run
// failed.
int sideChild(Side side, bool subtract, int rooms, int warm, int runs) {
    Input in;
    build(rooms, in);
    std::vector<double> wall, cpu, faults;
    for (int i = 0; i < warm + runs; ++i) {
        Output out;
        const double f0 = threadFaults();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuSeconds();
        const bool ok = runSide(side, in, subtract, out);
        const double c1 = threadCpuSeconds();
        const auto t1 = std::chrono::steady_clock::now();
        const double f1 = threadFaults();
        benchmark::DoNotOptimize(out.profile.get());
        benchmark::DoNotOptimize(out.tree.Total());
        if (!ok) return 1;
        if (i < warm) continue;
        wall.push_back(std::chrono::duration<double>(t1 - t0).count());
        cpu.push_back(c1 - c0);
        faults.push_back(f1 - f0);
    }
    std::printf("%.9f %.9f %.1f\n", median(wall), median(cpu), median(faults));
    return 0;
}

struct Measured {
    double wall = 0, cpu = 0, faults = 0;
};

bool runChild(Side side, bool subtract, int rooms, int warm, int runs, Measured& m) {
    std::string text;
    if (!runSelfAsChild({kChildFlag, kSideNames[side], subtract ? "subtract" : "union", std::to_string(rooms),
                         std::to_string(warm), std::to_string(runs)},
                        text))
        return false;
    return std::sscanf(text.c_str(), "%lf %lf %lf", &m.wall, &m.cpu, &m.faults) == 3;
}

// Timed runs a child makes: about a fifth of a second of our side's work at each size.
int runsFor(int rooms) { return smokeRun() ? 2 : std::max(5, 480 / rooms); }

// `first` takes our side's place (Clipper itself for the method's own check).
void compare(benchmark::State& state, Side first, bool subtract) {
    const int rooms = static_cast<int>(state.range(0));
    const int warm = smokeRun() ? 1 : 3, runs = runsFor(rooms);
    const Side sides[kSides] = {first, kPlain, kFull};
    std::vector<double> wall[kSides], cpu[kSides], faults[kSides];
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < kSides; ++k) {
            const int s = (turn + k) % kSides;
            Measured m;
            if (!runChild(sides[s], subtract, rooms, warm, runs, m)) {
                state.SkipWithError("a side's process failed");
                return;
            }
            wall[s].push_back(m.wall);
            cpu[s].push_back(m.cpu);
            faults[s].push_back(m.faults);
            if (s == 0) state.SetIterationTime(m.wall);
        }
        ++turn;
    }
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const double w[kSides] = {median(wall[0]), median(wall[1]), median(wall[2])};
    const double c[kSides] = {median(cpu[0]), median(cpu[1]), median(cpu[2])};
    state.counters["ours_ms"] = 1e3 * w[0];
    state.counters["clipper_ms"] = 1e3 * w[1];
    state.counters["full_ms"] = 1e3 * w[2];
    state.counters["ratio"] = ratio(w[0], w[1]);
    state.counters["ratio_full"] = ratio(w[0], w[2]);
    state.counters["ratio_cpu"] = ratio(c[0], c[1]);
    state.counters["ratio_full_cpu"] = ratio(c[0], c[2]);
    // Page faults a run: where a side's heap is given back to the system after each run and
    // taken again in the next, that costs it time the other sides may not pay.
    state.counters["ours_faults"] = median(faults[0]);
    state.counters["clipper_faults"] = median(faults[1]);
    Input in;
    build(rooms, in);
    state.counters["vertices"] = static_cast<double>(in.vertices);
}

void registerAll() {
    struct Entry {
        const char* name;
        Side first;
        bool subtract;
    };
    const Entry entries[] = {{"BM_UnionOfRooms", kOurs, false},
                             {"BM_SubtractionOfRooms", kOurs, true},
                             {"BM_PlainLibraryAgainstItself/union", kPlain, false},
                             {"BM_PlainLibraryAgainstItself/subtraction", kPlain, true}};
    for (const Entry& e : entries) {
        auto* b = benchmark::RegisterBenchmark(e.name, [e](benchmark::State& s) { compare(s, e.first, e.subtract); });
        addSizes(b, {12, 50, 200}, 200);
        // Each side first, second and last as often as the others.
        b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(smokeRun() ? 1 : 6);
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::strcmp(argv[1], kChildFlag) == 0) {
        int side = 0;
        while (side < kSides && std::strcmp(argv[2], kSideNames[side]) != 0) ++side;
        const int rooms = std::atoi(argv[4]), warm = std::atoi(argv[5]), runs = std::atoi(argv[6]);
        if (side == kSides || rooms <= 0 || warm < 0 || runs <= 0) return 1;
        return sideChild(static_cast<Side>(side), std::strcmp(argv[3], "subtract") == 0, rooms, warm, runs);
    }
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
