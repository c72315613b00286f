// Booleans of the modeler, per operation, and the ratio to the library's raw
// corefinement of the same triangle meshes (mesh building excluded on the raw
// side, conversions and face provenance included on ours). The ratio is the
// median over pairs run back to back, which the load of a shared machine sways least.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include <volumod/Body.h>

#include "BenchHeap.h"

using namespace Volumod;

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<K::Point_3>;

Mesh toMesh(const Body& b) {
    std::vector<Point3d> pts;
    std::vector<int> tris;
    testing::triangleMesh(b, pts, tris);
    Mesh m;
    std::vector<Mesh::Vertex_index> vs;
    for (const Point3d& p : pts) vs.push_back(m.add_vertex(K::Point_3(p.x, p.y, p.z)));
    for (size_t i = 0; i < tris.size(); i += 3) m.add_face(vs[tris[i]], vs[tris[i + 1]], vs[tris[i + 2]]);
    return m;
}

// One raw corefinement difference (or union) chain on copies of the meshes.
void rawRun(const Mesh& a, const std::vector<Mesh>& tools, bool unite) {
    Mesh cur = a;
    for (const Mesh& t : tools) {
        Mesh tool = t, out;
        if (unite) CGAL::Polygon_mesh_processing::corefine_and_compute_union(cur, tool, out);
        else CGAL::Polygon_mesh_processing::corefine_and_compute_difference(cur, tool, out);
        cur = std::move(out);
    }
    benchmark::DoNotOptimize(cur.number_of_faces());
}

// Ours and raw alternately, so that the load of the machine weighs on both alike.
struct Timing {
    double ours = 0, raw = 0; // median seconds per run of each
    double ratio = 0;         // median of the ratios of the pairs run back to back
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class Ours>
Timing interleaved(Ours ours, const Mesh& a, const std::vector<Mesh>& tools, bool unite, int reps) {
    std::vector<double> o, r, q;
    for (int i = 0; i < reps; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        ours();
        auto t1 = std::chrono::steady_clock::now();
        rawRun(a, tools, unite);
        auto t2 = std::chrono::steady_clock::now();
        o.push_back(std::chrono::duration<double>(t1 - t0).count());
        r.push_back(std::chrono::duration<double>(t2 - t1).count());
        q.push_back(o.back() / r.back());
    }
    return {median(o), median(r), median(q)};
}

Body wall() { return Body::box(Point3d(0, 0, 0), Vector3d(5, 0.3, 2.5)); }

std::vector<Body> openings() {
    return {Body::box(Point3d(0.5, -1, 0.8), Vector3d(1.0, 2.3, 1.2)),
            Body::box(Point3d(2.0, -1, 0.0), Vector3d(1.0, 2.3, 2.1)),
            Body::box(Point3d(3.5, -1, 0.8), Vector3d(1.0, 2.3, 1.2))};
}

void BM_WallMinusThreeOpenings(benchmark::State& state) {
    Body w = wall();
    std::vector<Body> ops = openings();
    for (auto _ : state) {
        Body r = w;
        for (const Body& o : ops) r -= o;
        benchmark::DoNotOptimize(r.faceCount());
    }
    // The raw side sees the same meshes: the wall after each step, each opening.
    Mesh wm = toMesh(w);
    std::vector<Mesh> tools;
    for (const Body& o : ops) tools.push_back(toMesh(o));
    Timing t = interleaved(
        [&] {
            Body r = w;
            for (const Body& o : ops) r -= o;
            benchmark::DoNotOptimize(r.faceCount());
        },
        wm, tools, false, 200);
    state.counters["ms_per_boolean"] = t.ours / 3 * 1e3;
    state.counters["raw_ms_per_boolean"] = t.raw / 3 * 1e3;
    state.counters["ratio_to_raw"] = t.ratio;
}
BENCHMARK(BM_WallMinusThreeOpenings)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_HundredFacesAgainstHundredFaces(benchmark::State& state) {
    // Two prisms of 98 sides (100 faces each), crossing each other.
    Body a = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 2)), 1.0, 98);
    Body b = Body::cylinder(Line3d(Point3d(0.5, -1.5, 1), Vector3d(0, 3, 0)), 0.8, 98);
    bool unite = state.range(0) == 0;
    for (auto _ : state) {
        Body r = unite ? a + b : a - b;
        benchmark::DoNotOptimize(r.faceCount());
    }
    Mesh am = toMesh(a);
    std::vector<Mesh> tools{toMesh(b)};
    Timing t = interleaved(
        [&] {
            Body r = unite ? a + b : a - b;
            benchmark::DoNotOptimize(r.faceCount());
        },
        am, tools, unite, 30);
    state.counters["ms_per_boolean"] = t.ours * 1e3;
    state.counters["raw_ms_per_boolean"] = t.raw * 1e3;
    state.counters["ratio_to_raw"] = t.ratio;
}
BENCHMARK(BM_HundredFacesAgainstHundredFaces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A sphere of radius r about c, faceted by the hull of about `faces` / 2 points
// spread evenly (a Fibonacci lattice): about `faces` triangles.
Body facetedSphere(const Point3d& c, double r, int faces) {
    int n = faces / 2 + 2;
    std::vector<Point3d> pts;
    pts.reserve(static_cast<size_t>(n));
    const double golden = kPi * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < n; ++i) {
        double z = 1.0 - 2.0 * (i + 0.5) / n;
        double rho = std::sqrt(1.0 - z * z);
        double a = golden * i;
        pts.emplace_back(c.x + r * rho * std::cos(a), c.y + r * rho * std::sin(a), c.z + r * z);
    }
    return Body::convexHull(pts.data(), n);
}

// The boolean sweep: a faceted sphere minus another (shifted and turned, so no
// facets coincide) and a prism minus another crossing it, at the size given in
// faces per operand; ours against the library's raw corefinement of the same
// meshes, in one run. Under the test runner (KORVEX_TEST) only the small sizes run.
void BM_BooleanSweep(benchmark::State& state) {
    const bool sphere = state.range(0) == 0;
    const int faces = static_cast<int>(state.range(1));
    Body a, b;
    if (sphere) {
        a = facetedSphere(Point3d(0, 0, 0), 1.0, faces);
        b = facetedSphere(Point3d(0.6, 0.3, 0.2), 0.9, faces);
    } else {
        a = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 2)), 1.0, faces - 2);
        b = Body::cylinder(Line3d(Point3d(0.5, -1.5, 1), Vector3d(0, 3, 0)), 0.8, faces - 2);
    }
    double once = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Body r = a - b;
        benchmark::DoNotOptimize(r.faceCount());
        once = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Mesh am = toMesh(a);
    std::vector<Mesh> tools{toMesh(b)};
    // As many pairs as fit in about twelve seconds (at least three, at most sixty): the median of
    // a few pairs sways with the load of a shared machine. One under the test runner.
    const bool smoke = std::getenv("KORVEX_TEST") != nullptr;
    int reps = smoke ? 1 : std::clamp(static_cast<int>(6.0 / std::max(once, 1e-6)), 3, 60);
    Timing t = interleaved(
        [&] {
            Body r = a - b;
            benchmark::DoNotOptimize(r.faceCount());
        },
        am, tools, false, reps);
    state.counters["faces"] = a.faceCount();
    state.counters["pairs"] = reps;
    state.counters["ms_per_boolean"] = t.ours * 1e3;
    state.counters["raw_ms_per_boolean"] = t.raw * 1e3;
    state.counters["ratio_to_raw"] = t.ratio;
}

void sweepSizes(benchmark::internal::Benchmark* b) {
    const bool small = std::getenv("KORVEX_TEST") != nullptr;
    for (int shape : {0, 1})
        for (int faces : {100, 1000, 10000, 50000})
            if (!small || faces <= 1000) b->Args({shape, faces});
}
BENCHMARK(BM_BooleanSweep)
    ->Apply(sweepSizes)
    ->ArgNames({"prism", "faces"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PlaneSection(benchmark::State& state) {
    Body a = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 2)), 1.0, 98);
    Plane p(Point3d(0, 0, 1), Vector3d(0.2, 0.1, 1));
    for (auto _ : state) {
        Body r = a;
        r.section(p, true);
        benchmark::DoNotOptimize(r.faceCount());
    }
}
BENCHMARK(BM_PlaneSection)->Unit(benchmark::kMillisecond);

// The plan cut of the wall with its three openings at 1.0 (through both windows and the door):
// its cap read off the body (arg 1) against the section's boolean (arg 0); `faces` is the cap's
// pieces (4 either way).
void BM_WallPlanCap(benchmark::State& state) {
    Body w = wall();
    for (const Body& o : openings()) w -= o;
    const bool readOff = state.range(0) == 1;
    size_t faces = 0;
    for (auto _ : state) {
        if (readOff) {
            std::vector<std::vector<std::vector<Point3d>>> caps;
            if (!w.levelSectionCap(1.0, caps)) {
                state.SkipWithError("the cap was not read off the body");
                return;
            }
            faces = caps.size();
        } else {
            Body r = w;
            r.section(Plane(Point3d(0, 0, 1.0), Vector3d(0, 0, 1)), true);
            faces = 0;
            for (Face* f = r.faceList(); f; f = f->next())
                faces += f->plane().normal().z > 1.0 - 1e-9 && f->plane().absDist(Point3d(0, 0, 1.0)) < 1e-7 ? 1 : 0;
        }
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_WallPlanCap)->Arg(0)->Arg(1)->ArgName("readOff")->Unit(benchmark::kMicrosecond);

// The points a mass element's plan asks about, one per side of an n-gon prism (the middle of
// the side at the cut height), located on the one body: time per point.
void BM_PointsOnPrismSides(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Body prism = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 2)), 3.0, n);
    std::vector<Point3d> points;
    for (Face* f = prism.faceList(); f; f = f->next()) {
        if (std::fabs(f->plane().normal().z) > 0.5) continue;
        Edge* e = f->edgeLoop();
        const Point3d a = e->point(), b = e->next()->point(), c = e->next()->next()->point();
        points.push_back(Point3d((a.x + c.x) / 2, (a.y + c.y) / 2, (a.z + c.z) / 2));
        (void)b;
    }
    for (auto _ : state)
        for (const Point3d& p : points) benchmark::DoNotOptimize(prism.contains(p));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
    state.counters["perPoint"] =
        benchmark::Counter(static_cast<double>(points.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PointsOnPrismSides)->Arg(8)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace

// Both sides run on a heap that stays grown: with glibc's trim after every boolean the
// kernel's work went to whichever side ran after a trim (at 1,000 faces it doubled either
// side's time, by turns).
int main(int argc, char** argv) { return runOnGrownHeap(argc, argv); }
