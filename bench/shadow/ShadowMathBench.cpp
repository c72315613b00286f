// Growth of the shadow library's phases with the number of polygons, per scene and light kind,
// and the depth of the shadow tree; the largest box grid checks that a deep tree is walked
// without overflowing the call stack.
#include "BenchSetup.h"
#include "ShadowState.h"
#include "ZevaShadowDbMath/ZevaShadowDbMath.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Face = std::vector<point3d>;
struct Object {
    std::vector<Face> faces;
    double box[6];
};

Object withBox(std::vector<Face> faces) {
    Object o{std::move(faces), {1e300, 1e300, 1e300, -1e300, -1e300, -1e300}};
    for (const Face& f : o.faces)
        for (const point3d& p : f) {
            const double v[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                o.box[k] = std::min(o.box[k], v[k]);
                o.box[k + 3] = std::max(o.box[k + 3], v[k]);
            }
        }
    return o;
}

// Rows of wall panels 1 wide and 3 high along x, facing −y, a row every 3 units.
std::vector<Object> facadeRows(int polygons, double& width) {
    const int perRow = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(polygons))));
    width = 1.5 * perRow;
    std::vector<Object> objects;
    for (int i = 0; i < polygons; ++i) {
        const double x = 1.5 * (i % perRow), y = 3.0 * (i / perRow);
        objects.push_back(withBox({{{x, y, 0}, {x + 1, y, 0}, {x + 1, y, 3}, {x, y, 3}}}));
    }
    return objects;
}

// Boxes 1 × 1 × 2 on a grid of pitch 2, six faces each, counter-clockwise seen from outside.
std::vector<Object> boxGrid(int polygons, double& width) {
    const int boxes = std::max(1, polygons / 6);
    const int perRow = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(boxes))));
    width = 2.0 * perRow;
    std::vector<Object> objects;
    for (int i = 0; i < boxes; ++i) {
        const double x = 2.0 * (i % perRow), y = 2.0 * (i / perRow), h = 2.0;
        const point3d a{x, y, 0.1}, b{x + 1, y, 0.1}, c{x + 1, y + 1, 0.1}, d{x, y + 1, 0.1};
        const point3d e{x, y, h}, f{x + 1, y, h}, g{x + 1, y + 1, h}, k{x, y + 1, h};
        objects.push_back(
            withBox({{a, d, c, b}, {e, f, g, k}, {a, b, f, e}, {b, c, g, f}, {c, d, k, g}, {d, a, e, k}}));
    }
    return objects;
}

struct Times {
    double intake = 0, prepare = 0, filter = 0, tree = 0, faces = 0;
    int depth = 0;
    double facePoints = 0; // the points of every face group the tree gave (its output's size)
    // Per polygon inserted: nodes the walk came to, side planes decided by the box or an earlier
    // answer, classifications by the points, splits and summary tests of runs of volumes.
    double nodes = 0, byBox = 0, byPoints = 0, splits = 0, summaries = 0;
};

int treeDepth(const TreeNode* root) {
    int deepest = 0;
    std::vector<std::pair<const TreeNode*, int>> stack;
    if (root) stack.push_back({root, 1});
    while (!stack.empty()) {
        auto [n, d] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, d);
        if (n->left) stack.push_back({n->left, d + 1});
        if (n->right) stack.push_back({n->right, d + 1});
    }
    return deepest;
}

double since(std::chrono::steady_clock::time_point& t) {
    const auto now = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(now - t).count();
    t = now;
    return s;
}

// One computation in the engine's order; light 0 parallel from −y above, 1 point, 2 spot.
Times compute(std::vector<Object> objects, double width, int light) {
    Times times;
    const double centre = width / 2;
    const double parallel[3] = {0, 1, -1}, point[3] = {centre, -10, 50}, spot[3] = {centre, centre, 100};
    const double target[3] = {centre, centre, 0};
    initVals(light, 1.0, 1, 0.0, light == 0 ? parallel : light == 1 ? point : spot, 1e5, target);
    if (light == 2) {
        const int n = 32;
        const double radius = 0.8 * width / 100.0 + 0.1, pi = 4 * std::atan(1.0);
        std::vector<double> ring;
        for (int i = 0; i <= n; ++i)
            ring.insert(ring.end(), {centre + radius * std::cos(2 * pi * (i % n) / n),
                                     centre + radius * std::sin(2 * pi * (i % n) / n), 99.0});
        createLightCone(ring.data(), n);
    }
    createXOYplane(0.0, 100.0);
    auto t = std::chrono::steady_clock::now();
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < objects.size(); ++i) order.push_back({distanceToLight(objects[i].box), i});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, i] : order)
        for (const Face& f : objects[i].faces) {
            PointNode* first = nullptr;
            PointNode** end = &first;
            for (const point3d& p : f) {
                *end = createPoints();
                *(*end)->point = p;
                end = &(*end)->next;
            }
            addPointsToTree(first);
        }
    times.intake = since(t);
    scaleAndCalcAngles();
    times.prepare = since(t);
    const int kept = filter(0);
    times.filter = since(t);
    if (kept > 0)
        while (createTree()) {}
    times.tree = since(t);
    const double inserted = std::max(kept, 1);
    const auto& w = zeva_shadow::g.walk;
    times.nodes = w.nodes / inserted, times.byBox = w.byBox / inserted, times.byPoints = w.byPoints / inserted;
    times.splits = w.splits / inserted, times.summaries = w.summaries / inserted;
    for (Polygon* group = getFaces(); group; group = group->next)
        if (group->first) deleteSegments(computeFaces(group->first));
    times.faces = since(t);
    // Out of the timed phases: a walk over the whole tree.
    times.depth = treeDepth(zeva_shadow::g.tree);
    for (const Polygon* group = getFaces(); group; group = group->next)
        for (const PointNode* p = group->first; p; p = p->next) ++times.facePoints;
    delVals();
    return times;
}

template <std::vector<Object> (*Scene)(int, double&)>
void phases(benchmark::State& state) {
    static std::map<double, double> seen[3][5];
    const int light = static_cast<int>(state.range(1));
    double width = 0;
    const std::vector<Object> objects = Scene(static_cast<int>(state.range(0)), width);
    Times sum;
    int runs = 0;
    for (auto _ : state) {
        const Times t = compute(objects, width, light);
        sum.intake += t.intake, sum.prepare += t.prepare, sum.filter += t.filter, sum.tree += t.tree,
            sum.faces += t.faces, sum.depth = t.depth, sum.facePoints = t.facePoints;
        sum.nodes = t.nodes, sum.byBox = t.byBox, sum.byPoints = t.byPoints, sum.splits = t.splits,
        sum.summaries = t.summaries;
        ++runs;
    }
    const double n = static_cast<double>(state.range(0));
    const double each[5] = {sum.intake / runs, sum.prepare / runs, sum.filter / runs, sum.tree / runs,
                            sum.faces / runs};
    const char* names[5] = {"intake", "scaleAndCalcAngles", "filter", "createTree", "computeFaces"};
    for (int p = 0; p < 5; ++p) {
        countStepExponent(state, seen[light][p], n, std::max(each[p], 1e-9));
        state.counters[std::string(names[p]) + "_ms"] = each[p] * 1e3;
        state.counters[std::string(names[p]) + "_exp"] = state.counters["exponent"];
    }
    state.counters.erase("exponent");
    state.counters["treeDepth"] = sum.depth;
    state.counters["facePoints"] = sum.facePoints;
    state.counters["nodesPerPolygon"] = sum.nodes;
    state.counters["byBoxPerPolygon"] = sum.byBox;
    state.counters["byPointsPerPolygon"] = sum.byPoints;
    state.counters["splitsPerPolygon"] = sum.splits;
    state.counters["summariesPerPolygon"] = sum.summaries;
}

// `pointLargest` bounds the sizes under a point light, whose shadows grow faster than the
// scene: facade rows at 31,623 polygons take 3 GB there, at 100,000 about 13 GB.
void sizes(benchmark::internal::Benchmark* b, std::initializer_list<int> counts, int pointLargest = 1 << 30) {
    for (int light : {0, 1, 2})
        for (int n : counts)
            if ((!smokeRun() || n <= 250) && (light != 1 || n <= pointLargest)) b->Args({n, light});
    b->ArgNames({"polygons", "light"})->Unit(benchmark::kMillisecond)->Iterations(1);
}

// computeFaces alone on one face group of n rooms' shadows: rectangles 1 × 0.8 in rows, 0.7 apart,
// so that neighbours overlap along collinear edges, every fifth a hair (1e-7) off its row. With
// walk set, every pair of edges is compared, as the library first did.
void BM_ComputeFacesOnRooms(benchmark::State& state) {
    static std::map<double, double> seen[2];
    const int rooms = static_cast<int>(state.range(0));
    const bool walk = state.range(1) != 0;
    const int perRow = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(rooms))));
    const double down[3] = {0.0, 0.0, -1.0}, none[3] = {0, 0, 0};
    size_t edges = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        initVals(0, 1.0, 1, 0.0, down, 1e5, none);
        zeva_shadow::g.walkAllEdgePairs = walk;
        PointNode* first = nullptr;
        PointNode** end = &first;
        for (int i = 0; i < rooms; ++i) {
            const double x = 0.7 * (i % perRow), y = 1.0 * (i / perRow) + (i % 5 == 0 ? 1e-7 : 0.0);
            const point3d ring[5] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 0.8, 0}, {x, y + 0.8, 0}, {x, y, 0}};
            for (const point3d& p : ring) {
                *end = createPoints();
                *(*end)->point = p;
                end = &(*end)->next;
            }
        }
        state.ResumeTiming();
        auto t = std::chrono::steady_clock::now();
        Segment* head = computeFaces(first);
        seconds += since(t);
        state.PauseTiming();
        edges = 0;
        for (Segment* e = head->next; e; e = e->next) ++edges;
        deleteSegments(head);
        zeva_shadow::freeList(first);
        zeva_shadow::g.walkAllEdgePairs = false;
        delVals();
        state.ResumeTiming();
    }
    countStepExponent(state, seen[walk ? 1 : 0], rooms, std::max(seconds, 1e-9));
    state.counters["edges"] = static_cast<double>(edges);
}
BENCHMARK(BM_ComputeFacesOnRooms)->Apply([](auto* b) {
    for (int walk : {0, 1})
        for (int n : {250, 1000, 4000, 16000})
            if (n <= (smokeRun() ? 250 : walk ? 1000 : 16000)) b->Args({n, walk});
    b->ArgNames({"rooms", "walk"})->Unit(benchmark::kMillisecond)->Iterations(1);
});

BENCHMARK_TEMPLATE(phases, facadeRows)->Apply([](auto* b) {
    sizes(b, {250, 1000, 4000, 16000, 31623, 100000}, 31623);
});
BENCHMARK_TEMPLATE(phases, boxGrid)->Apply([](auto* b) { sizes(b, {250, 1000, 4000, 16000, 64000}); });

} // namespace

BENCHMARK_MAIN();
