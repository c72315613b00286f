// Booleans of the modeler, per operation, and the ratio to the library's raw
// corefinement of the same triangle meshes (mesh building excluded on the raw
// side, conversions and face provenance included on ours).
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

#include <chrono>
#include <utility>
#include <vector>

#include <volumod/Body.h>

using namespace Volumod;

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<K::Point_3>;

Mesh toMesh(const Body& b)
{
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
void rawRun(const Mesh& a, const std::vector<Mesh>& tools, bool unite)
{
    Mesh cur = a;
    for (const Mesh& t : tools) {
        Mesh tool = t, out;
        if (unite) CGAL::Polygon_mesh_processing::corefine_and_compute_union(cur, tool, out);
        else CGAL::Polygon_mesh_processing::corefine_and_compute_difference(cur, tool, out);
        cur = std::move(out);
    }
    benchmark::DoNotOptimize(cur.number_of_faces());
}

// Ours and raw alternately, so that the load of the machine weighs on both alike;
// seconds per run of each.
template <class Ours>
std::pair<double, double> interleaved(Ours ours, const Mesh& a, const std::vector<Mesh>& tools, bool unite, int reps)
{
    double o = 0, r = 0;
    for (int i = 0; i < reps; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        ours();
        auto t1 = std::chrono::steady_clock::now();
        rawRun(a, tools, unite);
        auto t2 = std::chrono::steady_clock::now();
        o += std::chrono::duration<double>(t1 - t0).count();
        r += std::chrono::duration<double>(t2 - t1).count();
    }
    return {o / reps, r / reps};
}

Body wall() { return Body::box(Point3d(0, 0, 0), Vector3d(5, 0.3, 2.5)); }

std::vector<Body> openings()
{
    return {Body::box(Point3d(0.5, -1, 0.8), Vector3d(1.0, 2.3, 1.2)),
            Body::box(Point3d(2.0, -1, 0.0), Vector3d(1.0, 2.3, 2.1)),
            Body::box(Point3d(3.5, -1, 0.8), Vector3d(1.0, 2.3, 1.2))};
}

void BM_WallMinusThreeOpenings(benchmark::State& state)
{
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
    auto [ours, raw] = interleaved(
        [&] {
            Body r = w;
            for (const Body& o : ops) r -= o;
            benchmark::DoNotOptimize(r.faceCount());
        },
        wm, tools, false, 200);
    state.counters["ms_per_boolean"] = ours / 3 * 1e3;
    state.counters["raw_ms_per_boolean"] = raw / 3 * 1e3;
    state.counters["ratio_to_raw"] = ours / raw;
}
BENCHMARK(BM_WallMinusThreeOpenings)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_HundredFacesAgainstHundredFaces(benchmark::State& state)
{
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
    auto [ours, raw] = interleaved(
        [&] {
            Body r = unite ? a + b : a - b;
            benchmark::DoNotOptimize(r.faceCount());
        },
        am, tools, unite, 30);
    state.counters["ms_per_boolean"] = ours * 1e3;
    state.counters["raw_ms_per_boolean"] = raw * 1e3;
    state.counters["ratio_to_raw"] = ours / raw;
}
BENCHMARK(BM_HundredFacesAgainstHundredFaces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlaneSection(benchmark::State& state)
{
    Body a = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 2)), 1.0, 98);
    Plane p(Point3d(0, 0, 1), Vector3d(0.2, 0.1, 1));
    for (auto _ : state) {
        Body r = a;
        r.section(p, true);
        benchmark::DoNotOptimize(r.faceCount());
    }
}
BENCHMARK(BM_PlaneSection)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
